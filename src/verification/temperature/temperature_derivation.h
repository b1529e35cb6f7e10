#pragma once
// The derivations of the temperature indicator and display modules: every figure their buttons
// write (a point's electrical value, an allowance, an error, a mean, a hysteresis, a largest
// error), worked from the record as it is about to be stored by the same functions the buttons
// call (indicator_math.h, analog_math.h, digital_display_math.h, analog_display_math.h).
//
// - a figure the button writes from what the record holds is that value (a blank stored there
//   stands for a figure not worked yet: a record saved to go on later is never held back);
// - a figure beside a reading still to be taken (blank) must be blank: no result stands for a
//   reading nobody took; a largest error while any reading of its page is still to be taken too;
// - a figure whose fields (range, class, graduation, correction e) are blank, no number or
//   without a reference table is left out: nothing can be said of it.
#include "derivation.h"
#include "indicator_math.h"
#include "reftables.h"

#include <optional>

namespace tempderive {

using derivation::Figures;
using derivation::StoredRecord;

// The figures of one button of one page: each the value the button writes at its place, or an
// empty value where the place must be blank.
class FigureList {
public:
    FigureList(Figures *out, const QString &button, const QString &page);
    void cell(const QString &table, int row, const QString &column, const QString &value);
    void field(const QString &column, const QString &value);

private:
    Figures *out_;
    QString button_, page_;
};

// The electrical value (mV or Ω) of a temperature as 检定点设定 writes it beside a point: the
// graduation's shipped reference value at "0.000". No value when nothing can be said (the
// graduation blank, unknown or without a table, the temperature no number); an empty text
// when the temperature lies beyond the table (no electrical value stands beside it).
std::optional<QString> ElectricalValue(const QString &graduation, const QString &temperature);
// The same for a temperature given as a number.
std::optional<QString> ElectricalValueAt(const QString &graduation, double temperature);

// The graduation's shipped table as the computations read it, when it has one; no value for a
// graduation blank, unknown or without a table (a lookup on it would tell the operator so).
std::optional<ReferenceRows> TableOf(const QString &graduation);

// The correction e as the computations read it (a number); no value while it is blank or no
// number (the computations refuse then, naming the field).
std::optional<double> CorrectionE(const StoredRecord &record);

// The correction of the digital modules (e added on the electrical side of the graduation), as
// their computations make it; no value while e is blank or no number, or is not 0 and the
// graduation has no table.
std::optional<indicator::Correction> ElectricalCorrection(const StoredRecord &record);

// A point written by 检定点设定: at the record's value format, and the number it stands for.
QString PointAtFormat(double point, const QString &format, double *written);

} // namespace tempderive

namespace indicator {
// JJG 617: the allowance (参数计算), the points' electrical values of the method shown, its
// errors, resolutions and largest error, and the set-point check's allowances and errors.
derivation::Figures DeriveSzwd(const derivation::StoredRecord &record);
} // namespace indicator

namespace display {
// JJF 1664, digital: the allowance, the points' electrical values, the means, errors and the
// largest error of the nominal electrical value method.
derivation::Figures DeriveWdsz(const derivation::StoredRecord &record);
// JJF 1664, analog: the allowances, the points' electrical values, the deviation method's means
// and errors with the graduation's value at each error, or the full-range errors in mV/Ω and ℃.
derivation::Figures DeriveWdmn(const derivation::StoredRecord &record);
} // namespace display

namespace analog {
// JJG 951: the allowances, the points' electrical values, the errors, hysteresis and largest
// figures of the indication method shown, and the on-off allowances and errors.
derivation::Figures DeriveMnwd(const derivation::StoredRecord &record);
// What the analog display works alike: the allowances 参数计算 writes (zdyxwc, yxwc), and the
// electrical values 检定点设定 writes beside the full-range scale points or the deviation marks.
void AllowanceFigures(const derivation::StoredRecord &record, derivation::Figures *out);
void PointValueFigures(const derivation::StoredRecord &record, bool fullRange, derivation::Figures *out);
} // namespace analog
