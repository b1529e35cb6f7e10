#pragma once
// The computations of the pressure transmitter module, apart from its editor: the allowances
// of a class, the test points with the transmitter's expected output, the errors and
// hysteresis of the reading grid with the results and failed items, and the output range text.
//
// The reading grid advs4 (Grid, three header rows): column 0 the nominal pressure, 1 the
// expected output, 2 + 2c and 3 + 2c the rising and falling readings of cycle c (0 to 2),
// 8 the error and 9 the hysteresis of the point. Conventions as in pressure_math.h; a
// computation that stops has written nothing.
#include "derivation.h"
#include "pressure_math.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace pressure {

constexpr int kTransmitterColumns = 10;
constexpr int kTransmitterErrorColumn = 8;
constexpr int kTransmitterHysteresisColumn = 9;

// A class's maximum permissible error and its hysteresis limit at first verification, both in
// percent of the output span.
struct TransmitterClass {
    double mpe = 0;
    double firstLimit = 0;
};
// "0.05级" {0.05, 0.04} … "2.5级" {2.5, 2.0}; another class is refused ("请选择准确度等级！").
const gridtexts::ClassTable<TransmitterClass> &TransmitterClassTable();
QStringList TransmitterClasses();    // "0.05级" … "2.5级"
QStringList TransmitterCategories(); // "首次检定", "后续检定", "使用中检查"
QStringList TransmitterOutputUnits(); // "mA", "V", "kPa"

// The maximum permissible error and the hysteresis limit of a class over an output span, in
// the output unit: class percentage × span / 100; the limit is 0.8 × MPE at first verification
// (category "首次检定"), else the MPE.
struct TransmitterAllowance {
    double mpe = 0;
    double hysteresis = 0;
};
TransmitterAllowance TransmitterAllowanceOf(const TransmitterClass &percent, const QString &sz0, double outputSpan);

// The output range text scz7 from scz4, scz5 and the unit scz6: "(4～20)mA".
QString OutputRangeText(const QString &scz4, const QString &scz5, const QString &scz6);

// --- points -----------------------------------------------------------------------------------

struct TransmitterRange {
    QString lc0, lc1, lcdw;   // pressure range and unit
    QString scz4, scz5, scz6; // output range and unit
};

// "检定点设定" before its dialog: the cycle count (CheckCycleCount), the pressure range
// (CheckRange: lc1 above lc0, points are proposed upwards), then the output range: blank
// "请输入正确的输出量程下限和上限，以及量程单位", not a number "“输出下限”中的“x”不是有效的数字！", equal
// limits (no output span) "“输出上限”与“输出下限”相同，请输入正确的输出量程！", all on the first page.
// The output may run downwards (a reverse-acting transmitter, 20 to 4 mA).
Outcome CheckTransmitterPointSetting(int cycleCount, const TransmitterRange &range);

// One row of the point table: the point (bzz) and its expected output (dlz), both in general
// number form at full precision: (bzz − lc0) × (scz5 − scz4) / (lc1 − lc0) + scz4.
struct TransmitterPoint {
    QString bzz;
    QString dlz;
};
// The rows for the points the dialog confirmed, in its order, after the checks above.
Outcome TransmitterPoints(const TransmitterRange &range, const QList<double> &points,
                          QList<TransmitterPoint> *rows);

// --- errors -------------------------------------------------------------------------------------

struct TransmitterFields {
    int cycleCount = 0;
    QString sz0;              // category
    QString scz2;             // resolution (must be chosen)
    QString sfsj;             // class
    QString lc0, lc1, lcdw;   // pressure range and unit
    QString scz4, scz5, scz6; // output range and unit
    QString xh1;              // value format (ValueFormat)
    QString zdyxwc;           // static-pressure result, "不合格" adds its line
    QString lmd, scz3;        // static-pressure allowance and error, quoted in that line
};

// The fields of a record as its computations read them (cycleCount left to the caller).
TransmitterFields TransmitterFieldsFrom(const derivation::FieldText &text);

// The fields "误差计算" writes; bhgxm holds one line per failed item, each ended by "\r\n".
struct TransmitterResult {
    QString fbl;  // "±" MPE
    QString sz5;  // hysteresis limit
    QString scz0; // largest error (signed)
    QString sz6;
    QString scz1; // largest hysteresis
    QString sz7;
    QString bhgxm;
};

// One data row of the reading grid as "误差计算" works it: its grid row, its expected output in
// the value format (empty when its pressure is no number) and, when every reading of the chosen
// cycles is a number, its error and hysteresis (unrounded).
struct TransmitterRowWork {
    int row = 0;
    QString expected;
    bool worked = false;
    double error = 0;
    double hysteresis = 0;
};
// Every data row with a nominal pressure, worked as far as its cells allow, against the ranges
// given (or, with `asWritten`, against the expected output its column 1 holds); *stop is the
// first refusal "误差计算" meets in them in the grid's order (a pressure or a reading that is
// blank or no number, at its cell), ok when none.
QList<TransmitterRowWork> WorkTransmitterRows(const Grid &readings, int cycleCount, const TransmitterRange &range,
                                              const QString &valueFormat, Outcome *stop, bool asWritten = false);

// "误差计算" on the grid as shown. Checks in order: cycle count, category
// ("请选择基本信息中的类别（电动/气动）！"), resolution ("请选择分辨力!"), class
// ("请选择准确度等级！", also for a class the table does not hold), the pressure range and the
// output range (blank, no number or no span, with the messages of
// CheckTransmitterPointSetting). Then each data row with a nominal pressure: the pressure and
// the readings of the chosen cycles must be numbers (a blank reading is not 0, "超量程" is no
// reading: either stops naming the cell); cells of later cycles are not read. The expected
// output of a row is worked afresh from its pressure and the ranges as they stand, as
// "检定点设定" works it, and written to column 1 in the value format: a range changed after the
// points were set gives the expected outputs of the new range, never errors against the old
// one. The errors are taken against the expected output as written. The point's error starts at 0 and is replaced by
// up − E, then down − E, cycle after cycle, only by a strictly larger magnitude (the earlier
// wins a tie, the sign goes with it); its hysteresis is the largest |up − down|. The largest
// error and hysteresis over the points likewise (the earlier point wins a tie). An error or
// hysteresis equal to its allowance passes. Columns 1, 8 and 9 and *result are written only
// when nothing stopped.
Outcome ComputeTransmitterErrors(const TransmitterFields &fields, Grid *readings, TransmitterResult *result);
// Which cells of the reading grid hold numbers (the actual pressure, the expected output and
// every cycle's readings), named as the computation names them.
gridtexts::NumberCells TransmitterNumberCells();

// The module's derivation (derivation.h): from the stored ranges, class, category, formats,
// cycles and readings, every figure "误差计算" writes: each point's expected output dlz (by
// "误差计算" when it can run, else "检定点设定"; from any two pressure limits and two output
// limits that differ), error xz211 and hysteresis hcwc (against that output, or the one written
// where the ranges give none; blank beside a reading not there), the allowances fbl and sz5, and
// the largest values, results and failed items (blank until every point's readings are there).
derivation::Figures DeriveTransmitter(const derivation::StoredRecord &record);

} // namespace pressure

namespace pressure {

// The basis document a transmitter record takes from its device type (jdff) while it is new or
// copied; "" for a type the table does not know (yjwj then stays as it is).
QString TransmitterBasisOf(const QString &jdff);

} // namespace pressure
