#pragma once
// The computations of the power distributor module, apart from its editor: the range a unit
// implies and the range texts, the allowed error of a class, the test points and the detail
// rows they give, the transposed reading grid built from and read back into the detail rows,
// the errors of each point and the results of a record.
//
// A power distributor maps a 4 to 20 mA input linearly onto its output range (mA or V). Each
// loop is tested at five inputs, up and down. The reading grid is transposed: a point is a
// column (3 to 7), a reading kind a row: per loop the upward and downward readings, the error
// and the hysteresis (rows 1 to 4 for the first loop, 5 to 8 for the second).
//
// Plain functions: no widget, no database, no message box. Grids and stopping rules are the
// framework's (gridtexts::Grid, gridtexts::Outcome). Conventions:
// - A blank reading is not a reading of 0: a computation that needs it stops and names it.
// - A reading that is not a number ("超量程" from the run, a typed word) stays in its cell as
//   it is; a computation that needs it stops and names it.
// - "—" in a reading marks a point not tested in that loop: the run skips it, the error
//   computation leaves that point's results blank, and the results take no part of it.
// - Ties and limits compare values rounded to 10 decimals (CompareDecimal).
#include "derivation.h"
#include "grid_texts.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace distributor {

using gridtexts::Grid;
using gridtexts::Outcome;

inline const QString kDjlx = QStringLiteral("配电器检定");
// A reading holding this marks a point the run leaves out.
inline const QString kNotTested = QStringLiteral("—");

constexpr int kPointCount = 5;       // points per loop and stroke
constexpr int kFirstPointColumn = 3; // grid columns 3 to 7 are the points
constexpr int kGridColumns = 8;
constexpr int kRowsPerLoop = 2 * kPointCount; // detail rows of one loop: up, then down

// The fixed inputs of the five point columns, in mA ("4" ... "20"), whatever the points are.
QStringList PointInputs();

// Names a grid cell the way the operator finds it: the loop, the input and the row's caption
// ("回路1在输入8mA处的“正行程”").
QString CellName(int row, int column);
// Which cells of the reading grid hold numbers: each loop's readings up and down ("—" for a
// point not tested), its errors and hysteresis values at every point, named by CellName.
gridtexts::NumberCells NumberCells();

// Number format of the test values: sz0, "0.000" when blank.
QString ValueFormat(const QString &sz0);

// --- range ----------------------------------------------------------------------------------

// What choosing a unit does: the range ends 1 and 5 for "V", 4 and 20 otherwise, and the
// bracketed range text "(1～5)V".
struct UnitRange {
    QString lc0, lc1, lc;
};
UnitRange RangeForUnit(const QString &unit);

// The range text while an end is typed: lc0 + "～" + lc1 + unit, without brackets.
QString RangeText(const QString &lc0, const QString &lc1, const QString &unit);

// --- allowed error ----------------------------------------------------------------------------

struct Fields {
    QString sfsj;          // accuracy class ("0.5级"; "0.5" means the same)
    QString lc0, lc1, lcdw; // output range and unit
};

// The class percentages: "0.1级" 0.1 … "2.5级" 2.5 (a class typed without "级" is completed
// first); another class is refused ("请选择准确度等级！").
const gridtexts::ClassTable<double> &ClassTable();

// The allowance: the span |lc1 − lc0| × class percentage / 100, a quarter of it for unit "V".
double Allowance(double percent, double span, const QString &unit);

// "计算" beside the maximum permissible error: jddj = "±" + allowance + unit. Checks in order,
// each naming its field: unit, then gridtexts::CheckClassAndRange (class, lc0, lc1 blank, both
// ends numbers with a span other than 0: "请输入正确的量程信息！").
Outcome ComputeAllowedError(const Fields &fields, QString *jddj);

// --- detail rows and points --------------------------------------------------------------------

// One row of szwd_subyljd4 as the distributor uses it.
struct ReadingRow {
    QString bzz;   // theoretical output of the point, in the unit
    QString xz111; // output reading as recorded or typed
    QString xz112; // input current in mA
    QString wc;    // error (downward rows)
    QString hcwc;  // hysteresis (downward rows)
    bool operator==(const ReadingRow &) const = default;
};
using ReadingRows = QList<ReadingRow>;

// The points the point dialog proposes for the range: five from lc0 to lc1 in equal quarters
// (lc1 itself last), with the dialog's negative-side points in front when lc0 < 0. The range
// checks of the point setting run first.
Outcome ProposePoints(const QString &lc0, const QString &lc1, const QString &lcdw, int negativeCount,
                      QList<double> *points);

// The points the dialog confirmed, each replaced by the exact output of its input, lc0 + k ×
// (lc1 − lc0) / 4 for k = 0..4, where it is that output as the dialog's mask shows it: the
// dialog shows and keeps its points rounded (0.625 V as 0.63), the expected value of an input
// keeps full precision. A point the operator changed stays as given; any other count of points
// is returned as it is.
QList<double> ExactPoints(const QList<double> &points, double lc0, double lc1, const QString &mask);

// The detail rows of the confirmed points: per loop one upward row per point (bzz the point's
// shortest text, xz112 the point × 4 for unit "V", × 1 otherwise), then the downward rows in
// reverse order; the second loop repeats them. The grid holds exactly five points a loop:
// none, or any other count (a negative lc0 adds points), is refused.
Outcome RowsFromPoints(const QList<double> &points, const QString &unit, int loops, ReadingRows *rows);

// --- reading grid ----------------------------------------------------------------------------------

// The grid's cells and, beside them, the theoretical value of each point column (5 texts,
// from the first loop's upward rows).
struct ReadingGrid {
    Grid cells;
    QStringList theoretical;
};

// The grid of loops (1 or 2): 5 or 9 rows, the headings, and the readings of the rows that the
// detail rows hold. Readings and errors that are numbers are padded to the format, never
// rounded (gridtexts::PaddedValue), others as they are; hysteresis as stored.
ReadingGrid RenderGrid(const ReadingRows &rows, int loops, const QString &unit, const QString &format);

// The detail rows from the grid: per loop the upward rows of columns 3 to 7, then the
// downward rows of columns 7 to 3; xz112 is the column's input.
ReadingRows ReadGrid(const ReadingGrid &grid);

// The theoretical output at each of the five inputs (4 … 20 mA), from the output range the
// distributor maps them onto: lc0 + k × (lc1 − lc0) / 4, lc1 itself last, in the shortest
// number form. Blank ends stop ("请输入量程下限！", "请输入量程上限！"), ends that are no numbers
// or give no span stop as gridtexts::ReadSpan says, each on the first page.
Outcome TheoreticalValues(const QString &lc0, const QString &lc1, QStringList *values);

// What a point of a loop gives: not tested ("—" in a reading), missing (a reading blank or no
// number; `missing` is the refusal naming that cell, the upward reading first), or worked from
// its theoretical value t: e_up = t − up, e_down = t − down, the error e_up when strictly larger
// in magnitude, else e_down (a tie takes e_down), and the hysteresis |e_up − e_down|, unrounded.
struct PointWork {
    enum State { NotTested, Missing, Worked } state = Missing;
    Outcome missing;
    double error = 0;
    double hysteresis = 0;
};
// Every point of the grid's loops against the theoretical values given, loop by loop
// (index loop × 5 + k).
QList<PointWork> WorkPoints(const Grid &cells, const QStringList &theoretical);

// "误差计算": the points' theoretical values worked afresh from the range (TheoreticalValues,
// into grid->theoretical), then each point's error and hysteresis (WorkPoints) written with the
// format into the loop's error and hysteresis rows; a point not tested gets blank results.
// Stops, having written nothing: the range's refusals; a point whose points were never set
// (no theoretical value beside the grid: "请先设定检定点"); a missing reading, at its cell.
Outcome ComputeErrors(const Fields &fields, ReadingGrid *grid, const QString &format);

// The fields "获取" writes.
struct Verdict {
    QString scz0, sz6; // measurement error of the largest magnitude (signed), result
    QString scz1, sz7; // largest hysteresis, result
    QString bhgxm;     // one line per value over the allowance, each ended by "\r\n"
};

// The results of the worked points of `loops` loops against the allowance a (in the unit): the
// error of the largest magnitude g (signed; a later point replaces it only when strictly larger)
// and the largest hysteresis h, each written with the format, "合格" when |g| ≤ a (h ≤ a), and a
// failed-items line per value over a, per point in order: the errors of the loops, then their
// hysteresis values ("测量误差允许:±a unit，实测:e unit;", "回程误差允许:a unit，实测:h unit;", a
// in the shortest number form, e and h with the format, or in full where the format would show
// them within a). Judged on the unrounded values, never on the format's rounding. No worked
// point gives 0 and "合格".
Verdict Judge(const QList<PointWork> &points, int loops, double allowance, const QString &unit, const QString &format);

// "获取": the results and failed items judged from the readings, as "误差计算" works them
// (never from error cells, which may be blank or rounded coarser than the allowance). Checks in
// order, each naming its field on the first page: class, lc0, lc1, the ends numbers with a span
// other than 0; then, per point, points set and its readings there (as ComputeErrors stops).
Outcome DeriveVerdict(const Fields &fields, const ReadingGrid &grid, const QString &format, Verdict *verdict);

// The module's derivation: every figure of the stored record its buttons write, from the range,
// unit, class, format and readings stored beside them (derivation.h). The points' theoretical
// values (bzz, by "误差计算" when it can run, else "检定点设定") and inputs (xz112, by
// "检定点设定"), the allowance jddj ("计算"), each point's error and hysteresis ("误差计算": against
// the range's theoretical value, or the point as set where the range gives none; blank beside a
// point not tested, a missing reading or points never set, and on the upward rows), and the
// results and failed items ("获取"; blank until every point's readings are there).
derivation::Figures Derive(const derivation::StoredRecord &record);

// --- run -----------------------------------------------------------------------------------------------

// One step of the run: the detail row it reads for, the input to source, the reading handed
// in (the row's current reading, blank when never recorded), the theoretical output and the
// label "第一回路 上行程" ... "第二回路 下行程".
struct RunStep {
    int row = 0; // index into the detail rows
    QString input;
    QString reading;
    QString theoretical;
    QString label;
};

// The steps of "误差检定", group by group (first loop up, down, second loop up, down when the
// rows hold more than fifteen), each point in grid order; a row whose reading is "—" gives no
// step. None without rows.
QList<RunStep> BuildRunSteps(const ReadingRows &rows);

// After a run closed with OK: each step's reading back into the row it was built from.
void ApplyRunReadings(const QList<RunStep> &steps, ReadingRows *rows);

} // namespace distributor
