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

#include <QList>
#include <QString>

namespace barometers {

inline const QString kDigitalDjlx = QStringLiteral("数字式气压计");

constexpr int kDigitalHeaderRows = 3;
constexpr int kDigitalColumns = 20;
constexpr int kDigitalPointColumn = 19;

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
// the report format (blank format: general form), bzz included; one empty data row when there
// are none.
Grid DigitalRenderGrid(const Grid &rows, const QString &unit, const QString &format);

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
Outcome DigitalErrors(const QString &sfsj, const QString &lc0, const QString &lc1, Grid *grid,
                      const QString &format, DigitalResult *result);

} // namespace barometers
