#pragma once
// The computations of the gas reducer module, apart from its editor: for each of the reducer's
// two gauges (the high-pressure gauge on the inlet, grid advs4, and the low-pressure gauge on
// the outlet, grid advs2) the allowed error of the class, and the hysteresis, tap shift and
// indication error of its reading grid; the range text of a gauge and the check of the
// high-pressure hysteresis column, which the save stores as a number.
//
// Both grids (Grid, two header rows, 6 columns): 0 the standard pressure, 1 and 2 the readings
// after tapping on the rising and falling stroke, 3 and 4 the pointer movement on tapping
// (rising, falling), 5 the hysteresis of the row. Conventions as in pressure_math.h.
#include "pressure_math.h"

#include <QString>
#include <QStringList>

namespace pressure {

inline const QString kGasReducer = QStringLiteral("气体减压器");

constexpr int kReducerHeaderRows = 2;
constexpr int kReducerColumns = 6;
constexpr int kReducerHysteresisColumn = 5;

enum class ReducerGauge { High, Low };

// The class percentages of both gauges: "2.5级" 2.5, "4.0级" 4 (the allowance is |upper −
// lower| × percentage / 100); another class is refused ("请选择准确度等级！").
const gridtexts::ClassTable<double> &ReducerClassTable();
QStringList ReducerClasses(); // "2.5级", "4.0级"
// The memory-table columns of each gauge's grid columns 0 to 5: the high-pressure gauge's
// (szwd_subyljd4) and the low-pressure gauge's (szwd_subyljd1).
QStringList ReducerHighColumns();
QStringList ReducerLowColumns();
QString ReducerBasis();       // the basis text a new record or a copy starts with

// The range text of a gauge: "(" + lower + "～" + upper + ")", without the unit (fbl of the
// high gauge, lc of the low gauge).
QString ReducerRangeText(const QString &lower, const QString &upper);

// The record fields of one gauge's computation.
struct ReducerFields {
    ReducerGauge gauge = ReducerGauge::High;
    QString scz2;         // resolution: the number format, "0.00" when blank
    QString sfsj;         // class of both gauges
    QString lower, upper; // the gauge's limits: high sz6 and scz0, low lc0 and lc1
    QString lcdw;         // unit of both gauges
};
// The record columns of a gauge's limits.
QString ReducerLowerField(ReducerGauge gauge); // "sz6" or "lc0"
QString ReducerUpperField(ReducerGauge gauge); // "scz0" or "lc1"
// The fields of a gauge as its computations read them.
ReducerFields ReducerFieldsFrom(ReducerGauge gauge, const derivation::FieldText &text);

// "检定点设定" of a gauge before its dialog: the limits and the unit filled
// ("请输入正确的量程下限和上限，以及量程单位"), the limits numbers ("“量程下限”中的“x”不是有效的数字！"),
// each naming the gauge's own field; the first page only for the unit, which stands there.
Outcome CheckReducerPointSetting(const ReducerFields &fields);

// What "误差计算" of a gauge writes: the allowed error (high sz7, low scz6) and the
// hysteresis |H| (tszd1, ljrlwd1), tap shift T (tszd2, tszd9) and indication error D (scz4,
// tszd5), each in the format.
struct ReducerResult {
    QString allowed;
    QString hysteresis, tapShift, indicationError;
    int points = 0; // the rows worked (0: the grid holds no point)
};

// "误差计算" of a gauge on its grid as shown. Checks in order: class ("请选择准确度等级！"),
// the limits filled and numbers ("“量程下限”中的“x”不是有效的数字！" naming the limit), a span other
// than 0 ("请输入正确的量程信息！"); then result->allowed = "±" + allowance. Each row from row 2
// with a standard value S, readings A↑, A↓ and tap movements T↑, T↓ (all four needed: a blank
// one stops naming its cell): B = (A↑ + T↑) − (A↓ + T↓), |B| into column 5; H the B of largest
// magnitude, T the largest of T↑ then T↓, D the largest of S − (A↑ + T↑), S − (A↓ + T↓),
// S − A↑, S − A↓, all starting at 0 and replaced only by a strictly larger magnitude (the
// earlier row and candidate win a tie). A stop in the rows leaves the allowance and the rows
// before it written and the three results as the caller passed them.
Outcome ComputeReducerErrors(const ReducerFields &fields, Grid *readings, ReducerResult *result);

// The high-pressure grid after a change of the resolution: the cells as shown (typed readings
// and computed hysteresis included, so nothing typed is lost), column 0 as it stands, every
// number of columns 1 to 5 padded to the new format but never rounded (general form when it is
// blank), other text as it stands.
Grid ReducerHighGridInFormat(const Grid &shown, const QString &scz2);

// The record's derivation (derivation.h): what 误差计算 of each gauge writes, worked from the
// record as stored by the same computation: each row's hysteresis (blank beside a missing
// reading), and once every row of the gauge has its readings the allowed error and the three
// results (left out while the gauge holds no point, a point lacks a reading or the class or
// limits give no allowance).
derivation::Figures DeriveReducer(const derivation::StoredRecord &record);

// Before the save: the hysteresis column of the high-pressure grid (stored as a number) must
// hold numbers or nothing in every row with a standard value.
Outcome CheckReducerHighGrid(const Grid &readings);
// Which cells of the high-pressure gauge's grid hold numbers (the standard pressure, the
// readings, the tap changes and the hysteresis), named as the computation names them.
gridtexts::NumberCells ReducerNumberCells();

} // namespace pressure
