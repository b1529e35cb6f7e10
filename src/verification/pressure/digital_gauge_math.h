#pragma once
// The computations of the digital pressure gauge module, apart from its editor: the maximum
// permissible error of a class, the row results of the reading grid and the five judged items
// of a record (indication error, hysteresis, period stability, static-pressure zero, zero
// drift) with their allowances and failed items.
//
// The reading grid advs4 (Grid, four header rows, 13 columns): 0 the standard value; 1 and 2
// the period-stability indications, 3 and 4 their errors (typed); 5 and 6 the first cycle's
// up- and down-stroke indications, 7 and 8 the second cycle's; 9 the largest error, 10 the
// largest hysteresis, 11 and 12 the up- and down-stroke means. Conventions as in
// pressure_math.h.
#include "pressure_math.h"

#include <QString>
#include <QStringList>

namespace pressure {

inline const QString kDigitalGauge = QStringLiteral("数字压力计");

constexpr int kDigitalHeaderRows = 4;
constexpr int kDigitalColumns = 13;
constexpr int kDigitalErrorColumn = 9;

// The memory-table columns of advs4's grid columns 0 to 12 (szwd_subyljd4).
QStringList DigitalGridColumns();

QStringList DigitalGaugeClasses(); // "0.1级", "0.2级", "0.5级", "1.0级", "1.6级"
QString DigitalGaugeBasis();       // the basis text a new record or a copy starts with

// MPE = span × class percentage / 100 (multiplied first), the percentage from the class table
// ("0.1级" 0.1 … "1.6级" 1.6; another class is refused, "请选择准确度等级！").
double DigitalGaugeMpe(double percent, double span);

// The record fields the allowance and the verdict read.
struct DigitalGaugeFields {
    QString sz0;            // resolution: the number format of every computed cell
    QString sfsj;           // class
    QString lc0, lc1, lcdw; // range and unit
    QString zdyxwc;         // static-pressure zero result, typed ("不合格" adds its line)
    QString scz3;           // static-pressure zero error, typed, quoted in that line
    QString scz9;           // zero drift, typed
};

// The fields of a record as its computations read them.
DigitalGaugeFields DigitalGaugeFieldsFrom(const derivation::FieldText &text);

// jddj = "±" + MPE in general form + unit ("±0.04MPa"). Checks in order: class, lc0, lc1,
// unit, the limits as numbers and a span other than 0 ("请输入正确的量程信息！").
Outcome ComputeDigitalAllowedError(const DigitalGaugeFields &fields, QString *jddj);

// "误差计算": the resolution sz0 must be chosen ("请选择分辨力！"). Each row from row 4 with a
// standard value S: the first cycle U1, D1 must be numbers; the second cycle U2, D2 is
// either blank in both cells (not measured: it counts as S, so it adds no error, and the
// means copy the first cycle's texts) or a number in both (one filled and the other blank
// stops naming the blank one). Column 9 the error of largest magnitude, starting with
// D1 − S, replaced by U1 − S only when strictly larger (the down stroke wins a tie), then by
// U2 − S and D2 − S only when strictly larger; column 10 the larger of |U1 − D1| and
// |U2 − D2|; columns 11 and 12 the means of the up and down strokes. The editor runs
// DeriveDigitalGaugeVerdict afterwards.
Outcome ComputeDigitalGaugeErrors(const QString &sz0, Grid *readings);

// What "获取" writes; bhgxm holds one line per failed item, each ended by "\r\n". Numbers in
// general form.
struct DigitalGaugeResult {
    QString scz0, sz6, fbl;       // indication error, result, "±" MPE
    QString scz1, sz7, sz5;       // hysteresis, result, MPE
    QString scz2, sz3, xszbdl;    // period stability, result, MPE
    QString lmd;                  // static-pressure zero allowance: MPE
    QString scz9;                 // zero drift: "0" when it was blank
    QString ljrlwd1, ljrlwd2;     // zero-drift result, MPE / 2
    QString bhgxm;
};

// "获取" on the grid as it stands (the row results are not recomputed). Checks in order:
// resolution ("请选择分辨力!"), class, lc0, lc1, the limits as numbers and a span other than 0
// ("请输入正确的量程信息！"). Each item takes the value of largest magnitude over the data
// rows (column 9; column 10; columns 3 then 4 of each row), starting from 0 and replaced only
// by a strictly larger magnitude; blank cells take no part, text that is no number stops
// naming its cell. A value equal to its allowance passes. Static-pressure zero "不合格" adds
// its line with the typed error; the zero drift (blank counts as 0, other text stops naming
// scz9) is judged against MPE / 2. *result is written only when nothing stopped.
Outcome DeriveDigitalGaugeVerdict(const DigitalGaugeFields &fields, const Grid &readings, DigitalGaugeResult *result);

// The record's derivation (derivation.h): what 计算 (jddj), 误差计算 (columns 9 to 12 of each
// point) and 获取 (the five items, their allowances and failed items, a blank zero drift as 0)
// write, worked from the record as stored by the functions those buttons call. The results of
// 获取 are left out while no point has its readings (nothing is judged then).
derivation::Figures DeriveDigitalGauge(const derivation::StoredRecord &record);

// Before the save: the largest errors (column 9, stored as numbers) must be numbers or blank.
Outcome CheckDigitalGaugeGrid(const Grid &readings);
// Which cells of the reading grid hold numbers (the standard value, the readings, the
// stability values and the errors the verdict reads), named as the computation names them.
gridtexts::NumberCells DigitalGaugeNumberCells();

} // namespace pressure
