#pragma once
// The computations of the aneroid barometer and barograph module, apart from its editor: the
// temperature coefficient from its two-row grid, the points of the indication test, and the
// indication columns.
//
// Both grids have 2 header rows. Temperature-coefficient grid (two data rows, 6 columns):
// 0 指示值, 1 修正值, 2 气压值, 3 温度值, 4 气压示值, 5 气压差值. Indication grid (9 columns):
// 0 指示值 (the point), 1 修正值, 2 气压值 of the standard, 3 温度值, 4 气压示值,
// 5 温度系数修正值, 6 气压值 of the instrument, 7 气压差值, 8 气压差值平均值 (typed).
#include "barometer_cells.h"
#include "derivation.h"

#include <QList>
#include <QString>

namespace barometers {

inline const QString kAneroidDjlx = QStringLiteral("空盒气压表/计");
inline const QString kBarograph = QStringLiteral("空盒气压计");
inline const QString kBarometer = QStringLiteral("空盒气压表");

constexpr int kAneroidHeaderRows = 2;
constexpr int kIndicationColumns = 9;

// The basis text every new record (and copy) takes.
inline const QString kAneroidBasis = QStringLiteral("《JJG 272-2007 空盒气压表和空盒气压计》");

constexpr int kCoefficientColumns = 6;

// The memory names of the indication rows (szwd_subyljd1) and the temperature test's rows
// (szwd_subyljd4), and their stored columns in the grids' column order.
inline const QString kIndicationRows = QStringLiteral("r_temp");
inline const QString kCoefficientRows = QStringLiteral("r_temp4");
QStringList IndicationStoredColumns();
QStringList CoefficientStoredColumns();

// The indication grid of the indication rows (kIndicationColumns texts each): the two title
// rows, then the rows with every non-blank value in the format (scz2), the point included; one
// empty data row when there are none. The grid is built afresh, so nothing shown before stays.
// Which cells of the two grids hold numbers, named as their computations name them: of the
// temperature coefficient grid the standard's correction, pressure and temperature and the
// barometer's reading; of the indication grid the standard's reading and correction, the
// temperature and the barometer's reading.
gridtexts::NumberCells CoefficientNumberCells();
gridtexts::NumberCells IndicationNumberCells();

Grid RenderIndicationGrid(const Grid &rows, const QString &format);

// The temperature-coefficient grid: the two title rows and always two data rows from the first
// two rows, column 0 as stored, the others in the format.
Grid RenderCoefficientGrid(const Grid &rows, const QString &format);

// Number format of the temperature-coefficient results: xh1, "0.00" when blank.
QString AneroidValueFormat(const QString &xh1);

// The fields "温系计算" writes; fbl stays empty when the two temperatures are equal.
struct CoefficientResult {
    QString sz6;  // t2 − t1
    QString scz0; // Δp2 − Δp1
    QString fbl;  // (Δp2 − Δp1) / (t2 − t1)
};

// "温系计算": lc0 and lc1 must be numbers ("“量程下限”中的“x”不是有效的数字！", first page). For each of
// the two data rows Δp = 气压值 + 修正值 − 气压示值 goes into 气压差值 in the format; then sz6,
// scz0 and fbl. Cells 1 to 4 of both rows are needed (blank or no number stops at the cell).
// Equal temperatures write sz6 and scz0 and stop with a message, leaving the stored
// coefficient as it is.
// One row of "温系计算": its temperature and pressure difference (returned unrounded), the
// difference written into 气压差值 in the format. A cell blank or no number stops.
Outcome CoefficientRow(Grid *grid, int r, const QString &format, double *temperature, double *difference);

Outcome TemperatureCoefficient(const QString &lc0, const QString &lc1, Grid *grid, const QString &format,
                               CoefficientResult *result);

// Points of a barograph: 960, 990, 1010, 1030, 1050 when lc1 > 960, else 870, 900, 920, 940,
// 960; lc0 plays no part.
QList<double> BarographPoints(double lc1);

// Points of a barometer with step s (> 0): lc0 + s, lc0 + 2s, ...; 1010 inserted when it lies
// strictly between two of them, the later ones counted on from 1010; none above lc1; lc1
// follows a last point that lies less than s below it; at most 100 candidates (1010 is none).
QList<double> BarometerPoints(double lc0, double lc1, int step);

// "检定点设定": the checks in order (range filled and numbers, the instrument kind scz6, the
// step bcfs of a barometer: "请选择间隔点！"), then the points of the kind, ascending.
Outcome AneroidPoints(const QString &lc0, const QString &lc1, const QString &lcdw, const QString &scz6,
                      const QString &bcfs, QList<double> *points);

// The indication rows of new points: the point's shortest text in 指示值, every other cell
// blank, so no reading typed for earlier points stays beside a new one.
Grid IndicationRowsFromPoints(const QList<double> &points);

// Whether any data row of the indication grid holds something besides its 指示值: setting the
// points again then asks before the readings go.
bool IndicationHasReadings(const Grid &grid);

// "误差计算" of the indication page with the coefficient fbl ("请先检定温度系数！" when blank):
// for each data row with a 指示值 p0, with correction c, temperature t and reading r:
// 气压值 p0 + c, 温度系数修正值 t × k, 气压值 r + t × k, 气压差值 (p0 + c) − (r + t × k), in
// the format; 气压差值平均值 is left as typed. A needed cell that is blank or no number stops
// there; rows before keep their results.
// One row of "误差计算" with the coefficient k, its four results written in the format. A cell
// blank or no number stops.
Outcome IndicationRow(Grid *grid, int r, double k, const QString &format);

Outcome IndicationErrors(const QString &fbl, Grid *grid, const QString &format);

// Every figure the two computations write, from the record as stored: of the temperature test
// each row's 气压差值 and then sz6, scz0 and fbl (blank while a row cannot be worked, fbl also
// while the temperatures are equal), in the result format xh1; of the
// indication test each point's 气压值, 温度系数修正值, 气压值 and 气压差值 in the grid format
// scz2, with the coefficient as the record holds it (blank without one, or beside a reading
// blank or no number). The points are the standard's indications, set by 检定点设定 and typed
// over by the operator, and the mean difference is typed: neither is a figure.
derivation::Figures DeriveAneroid(const derivation::StoredRecord &record);

} // namespace barometers
