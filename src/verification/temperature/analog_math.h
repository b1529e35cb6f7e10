#pragma once
// The computations of the analog (pointer) temperature indicator modules, apart from their
// grids and windows: the nominal electrical value of a temperature through the graduation's
// reference table, the allowed basic error and hysteresis from the accuracy class, and the
// deviation-indication, full-range-indication and on-off rules over the rows of szwd_submn1,
// szwd_submn3 and szwd_sub2 and over the grids' cell texts.
//
// Everything here is plain: no widget, no message box. A rule that stops on bad input returns
// an indicator::Outcome whose message is the text the operator sees.
//
// Shared conventions:
// - a reading the computation needs is never blank: the first blank one stops it with a message
//   naming the cell (NeededReadings), before anything is written;
// - other cells are read with LineCellNumber: blank counts 0, a number is its value, anything
//   else stops the computation at its cell, named and quoted, before anything is written (so a
//   typo loses no earlier result);
// - "largest magnitude" compares values rounded to 10 decimals; the first one wins a tie;
// - results are texts formatted with the record's ValueFormat unless a function says otherwise.
#include "indicator_math.h"
#include "needed_readings.h"
#include "reftables.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace analog {

using indicator::Outcome;

// --- nominal electrical value ref(T) ---------------------------------------------------------

// A graduation's reference table as the one checked lookup reads it (tests pass small ones).
using TableRow = ReferenceRows;

// The shipped reference table of a graduation ("OO_" + code for thermocouples, "OZ_" + code
// otherwise). An unknown graduation or one without a table is told by the lookup itself when
// a row is first read.
TableRow ShippedTable(const indicator::Sensor &sensor);

// ref(T) through the one checked lookup (LookUpReferenceValue): a temperature whose rows the
// table lacks fails with the lookup's refusal naming it and the graduation; the value is never
// taken as 0. A table that could not be read fails with an empty message (the operator has
// been told).
Outcome NominalValue(const TableRow &row, double t, double *value);

// --- where the cells lie ----------------------------------------------------------------------
// A refusal about a cell points at it in the analog indicator's grids, so the operator finds it
// current. Deviation grid (advs1): nine rows per scale line, the set value in column 0 over the
// nine, each mark in column 1 over its three rows, the rising readings in column 3 (rows 0-5)
// and the falling ones in column 4 (rows 3-8); the computation writes each band's nominal
// electrical value in column 2, the errors in column 5 and the line's hysteresis in 6.
// Full-range grid (advs3): three rows per scale line, the scale value in column 0, the rising
// readings in column 2 and the falling in 3, the errors in 4 and the hysteresis in 5.
inline constexpr int kSetValueColumn = 0;
inline constexpr int kMarkColumn = 1;
inline constexpr int kDeviationElectricColumn = 2;
inline constexpr int kDeviationRisingColumn = 3;
inline constexpr int kDeviationFallingColumn = 4;
inline constexpr int kDeviationErrorColumn = 5;
inline constexpr int kDeviationHysteresisColumn = 6;
inline constexpr int kFullRangeRisingColumn = 2;
inline constexpr int kFullRangeFallingColumn = 3;
inline constexpr int kFullRangeErrorColumn = 4;
inline constexpr int kFullRangeHysteresisColumn = 5;

// --- cells --------------------------------------------------------------------------------------

// A refusal at the cell `offset` rows below the first grid row of a line (a scale line, a set
// value), in `column`; in words only when the line is unplaced (lineRow -1).
Outcome LineCellRefusal(const QString &text, int lineRow, int offset, int column);
// A cell of a line: blank reads 0 (NeededCells tells a blank needed reading first); a number is
// its value; any other text ("2O5", "２０５", "205,0") is refused at its cell, named by `name`
// as the grid's description names it and quoting the text (gridtexts::NotANumberMessage), so it
// never counts 0 in an error or lies saved as one.
Outcome LineCellNumber(const QString &text, const QString &name, double *value, int lineRow, int offset, int column);

// The words naming the cells of a line that are not readings: its set value or scale value by
// the line's place in the grid ("第2条刻度线的“设定值”"), a deviation mark by its set value
// and band ("设定值 100.0 的第1个“偏差值”").
QString LineValueName(int line, const QString &what);
QString MarkName(const QString &setValue, int band);

// The readings a computation needs (NeededReadings), each with its cell, so the first blank one
// is refused at its cell.
class NeededCells {
public:
    void need(const QString &text, const ReadingPlace &place, int lineRow, int offset, int column);
    bool complete() const { return needed_.complete(); }
    // The message naming the first blank reading, at its cell.
    Outcome refusal() const;

private:
    NeededReadings needed_;
    bool placed_ = false;
    int lineRow_ = -1, offset_ = 0, column_ = -1;
};

// The value of largest magnitude among the non-blank texts, formatted; "0" in the format when
// there is none. Texts must be numbers (the caller has written them).
QString LargestMagnitudeText(const QStringList &texts, const QString &format);

// --- allowed errors ---------------------------------------------------------------------------

struct AllowedErrors {
    QString basic;      // zdyxwc: "±" + a × 0.01 × span
    QString hysteresis; // yxwc:   "±" + a × 0.005 × span
};
// lc0, lc1, resolution and class must be given, lc0, lc1 and class numbers; the numbers in
// general format.
Outcome ComputeAllowedErrors(const QString &lc0, const QString &lc1, const QString &resolution,
                             const QString &accuracyClass, AllowedErrors *out);

// --- calibrator steps ---------------------------------------------------------------------------

// One step of a run, the framework's planned step: the row (scale line or set point) it
// belongs to, the column that receives the reading, the stroke label, the value the calibrator
// outputs first and the mark the pointer is to reach (the same value unless the run searches
// from a neighbouring mark).
using AnalogStep = PlannedStep;

// --- deviation indication (szwd_submn1) --------------------------------------------------------

// One scale line (set value) with its three deviation marks.
struct DeviationRow {
    QString bzz;
    QString pc[3];  // pc1..pc3
    QString dlz[3]; // dlz1..dlz3
    QString xz1[6]; // xz11..xz16
    QString xz2[6]; // xz21..xz26
    QString wc[9];  // wc1..wc9
    QString hcwc;
    // The member of a szwd_submn1 column, or nullptr.
    QString *field(const QString &column);
};

// The order of the marks pc1, pc2, pc3: "+d", "0", "-d" or "-d", "0", "+d".
enum class MarkOrder { PlusFirst, MinusFirst };

// New scale lines: bzz = the point (general format); the marks with d's text as typed; each
// dlz the nominal value at bzz + mark, formatted "0.000" as the grid shows it. Fails on the first temperature the
// table lacks, with no rows made.
Outcome DeviationRows(const QList<double> &points, double d, const QString &dText, MarkOrder order,
                      const TableRow &table, QList<DeviationRow> *rows);

// The run of the deviation tab with three cycles: per cycle, per scale line, bzz (rising, mark
// 0), bzz + pc1 (rising), bzz (falling, mark 0), bzz − pc1 (falling), into xz14/xz11/xz21/xz24
// of cycle 1, xz15/xz12/xz22/xz25 of cycle 2, xz16/xz13/xz23/xz26 of cycle 3. 12 steps per
// scale line; values formatted.
// A set value or mark that is not a number stops with a message.
Outcome DeviationSteps(const QList<DeviationRow> &rows, const QString &format, QList<AnalogStep> *steps);

// The grid cells of one scale line (nine rows: mark pc1 rows 0-2, pc2 rows 3-5, pc3 rows 6-8);
// row: the line's first grid row (-1: unplaced, a refusal names the cell in words only).
struct DeviationCells {
    QString bzz;
    QString pc[3];
    QString rising[9];  // column 3 rows 0-8 ("/" rows are never read)
    QString falling[9]; // column 4 rows 0-8
    int row = -1;
};
struct DeviationResult {
    QStringList errors;      // 9 per scale line, formatted
    QStringList hysteresis;  // 1 per scale line, formatted
    QString maxError;        // sjzdwc
    QString maxHysteresis;   // lmd
};
// A blank reading or a cell that is no number stops at its cell.
// Rising rows 0-5: error = (s + p) − (rising + e); falling rows 3-8: (s + p) − (falling + e),
// rows 6-8 take it, rows 3-5 only when its magnitude exceeds the rising one; hysteresis = the
// largest |falling − rising| over rows 3-5. Summary over all scale lines, 0 when there is none.
Outcome ComputeDeviationErrors(const QList<DeviationCells> &cells, double e, const QString &format,
                               DeviationResult *result);
// Which cells of the deviation grid hold numbers (each scale line's readings, placed by the
// lines as the grid shows them), named as the computation names them; a save refuses other
// text there in the computation's words.
gridtexts::NumberCells DeviationNumberCells(const QList<DeviationCells> &cells);

// --- full-range indication (szwd_submn3) ---------------------------------------------------------

struct FullRangeRow {
    QString bzz, dlz;
    QString xz1[3]; // xz11..xz13
    QString xz2[3]; // xz21..xz23
    QString wc[3];  // wc1..wc3
    QString hcwc;
    QString *field(const QString &column);
};

// New scale lines: bzz = the point (formatted "0.0" by the dialog), dlz = ref(bzz) at "0.000"
// as the grid shows it.
Outcome FullRangeRows(const QList<double> &points, const TableRow &table, QList<FullRangeRow> *rows);

// Three cycles: rising over the scale lines in ascending order into "xz1" + n, then falling in
// descending order into "xz2" + n. 6 steps per scale line; values formatted.
QList<AnalogStep> FullRangeSteps(const QList<FullRangeRow> &rows, const QString &format);

struct FullRangeCells {
    QString bzz;
    QString rising[3];  // column 2, cycles 1-3
    QString falling[3]; // column 3, cycles 1-3
    int row = -1;       // the line's first grid row (-1: unplaced)
};
struct FullRangeResult {
    QStringList errors;     // 3 per scale line, formatted
    QStringList hysteresis; // 1 per scale line, formatted, signed
    QString maxError;       // sjzdwc, signed
    QString maxHysteresis;  // lmd, signed
};
// A blank reading or a cell that is no number stops at its cell.
// Error of a cycle = t − (u + e), unless |t − (w + e)| is larger (rising wins a tie);
// hysteresis = the signed (u + e) − (w + e) of largest magnitude over the cycles, from 0.
Outcome ComputeFullRangeErrors(const QList<FullRangeCells> &cells, double e, const QString &format,
                               FullRangeResult *result);
// Which cells of the full-range grid hold numbers (each scale point's readings), as above.
gridtexts::NumberCells FullRangeNumberCells(const QList<FullRangeCells> &cells);

// --- on-off control (szwd_sub2) -------------------------------------------------------------------

// The rows and steps are those of the digital modules (indicator::SetPointRow, SetPointSteps).
// Column 3 = allowedBasic as stored; column 4 = (q1 + q2) / 2 − s; column 5 = class × 0.005 ×
// span in general format (class = its digits, sign and point); column 6 = |q1 − q2|. A blank
// range limit or a class without digits fails with a message; a blank switching value or a cell
// that is no number stops at its cell of the set-point grid.
Outcome ComputeOnOffErrors(const QList<indicator::SetPointCells> &cells, const QString &allowedBasic,
                           const QString &lc0, const QString &lc1, const QString &accuracyClass,
                           const QString &format, indicator::SetPointResult *result);
} // namespace analog
