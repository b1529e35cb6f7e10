#pragma once
// The computations of the digital barometer module, apart from its editor: the test points of
// a range, the maximum permissible error of a class, and the averages, corrected indication
// errors, hysteresis and results of the reading grid.
//
// The reading grid (advs4) has 3 header rows and 20 columns; a data row is one point:
// column 0 the serial number, 1 to 8 the readings of standard and barometer for two pressure
// cycles (b11, q11, b12, q12, b21, q21, b22, q22: rising then falling per cycle), 9 bavg,
// 10 bc (correction of the standard), 11 qavg, 12 qc (height-difference correction), 13 qavg1,
// 14 qavg2, 15 qhc, 16 qwc, 17 qwdx, 18 qxzz, 19 bzz (the point, hidden).
#include "barometer_cells.h"
#include "derivation.h"

#include <QList>
#include <QString>

namespace barometers {

inline const QString kDigitalDjlx = QStringLiteral("数字式气压计");

constexpr int kDigitalHeaderRows = 3;
constexpr int kDigitalColumns = 20;
constexpr int kDigitalPointColumn = 19;
// The columns 误差计算 writes (the means, the errors, the hysteresis and the larger error).
inline const QList<int> kDigitalResultColumns{9, 11, 13, 14, 15, 16};

// The memory name of the reading rows, and their stored columns in the grid's order from
// column 1 (the serial number of column 0 is not stored).
inline const QString kDigitalRows = QStringLiteral("r_qyj");
QStringList DigitalStoredColumns();

// The six points the point dialog proposes (both counts 6, rounded up to tens except the
// upper limit, two decimals), after the range checks of the point setting.
// Which cells of the reading grid hold numbers (both cycles' standard and barometer readings
// and the two corrections), named as the computation names them.
gridtexts::NumberCells DigitalNumberCells();
Outcome DigitalPoints(const QString &lc0, const QString &lc1, const QString &lcdw, QList<double> *points);

// The data rows of the confirmed points: serial number, b11 and bzz the point's shortest text.
Grid DigitalRowsFromPoints(const QList<double> &points);

// The basis text (yjwj) a new record takes for its device type (jdff), by exact text; empty
// leaves yjwj as it is.
QString DigitalMethodBasis(const QString &jdff);

// The reading grid of the reading rows (each kDigitalColumns texts; column 0 is renumbered):
// the three header rows with the unit, then one row a reading row, every non-blank value in
// the report format (blank format: general form), bzz included, the columns 误差计算 writes in
// the result format it writes them in; one empty data row when there are none. A redraw (the
// report format changed) pads every value, never rounds one away.
Grid DigitalRenderGrid(const Grid &rows, const QString &unit, const QString &format, const QString &resultFormat,
                       bool redraw);

// Maximum permissible error in hPa of a class text, by exact match ("0.02级" 0.2); another
// class, typed into the free box, is refused ("请选择准确度等级！").
const gridtexts::ClassTable<double> &DigitalClassTable();

struct DigitalResult {
    QString fbl;  // "±" + E in "0.0"; written once the checks pass
    QString scz0; // largest hysteresis in the format; only when every row went through
};

// "误差计算": checks the class (blank or not in the table: "请选择准确度等级！") and the range numbers
// ("“量程下限”中的“x”不是有效的数字！", first page); then, for each row with a serial number: bavg and
// qavg the means of the four readings, blank corrections written 0, the rising and falling
// errors q − b − bc + qc averaged over the cycles (qavg1, qavg2), qhc the larger |q up − q
// down| of the cycles, qwc the mean error of larger magnitude (qavg2 on a tie), all in the
// format; scz0 the largest qhc. A reading that is blank or no number stops at its cell; the
// rows before keep their results.
// One point of "误差计算": the row's means, errors, hysteresis (returned, unrounded) and larger
// error written in the format, blank corrections written 0. A reading blank or no number stops.
Outcome DigitalPointErrors(Grid *grid, int r, const QString &format, double *hysteresis);

Outcome DigitalErrors(const QString &sfsj, const QString &lc0, const QString &lc1, Grid *grid,
                      const QString &format, DigitalResult *result);

// Every figure 误差计算 writes, from the record as stored: the allowance fbl of the class (blank
// without one of the table's classes), each point's results (blank beside a reading that is
// blank or no number), and the largest hysteresis scz0 once every point is worked, all in the
// result format xh1 ("0.00" when blank). The points are the operator's (the dialog lets them
// be edited) and the corrections, stability and indication correction are typed: none is a
// figure.
derivation::Figures DeriveDigital(const derivation::StoredRecord &record);

} // namespace barometers
