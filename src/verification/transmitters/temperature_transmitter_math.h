#pragma once
// The computations of the temperature transmitter module (transmitters without sensor), apart
// from its editor: the output ranges, the test points with their theoretical outputs and
// reference values, the steps of a run and their readings, and the errors of the readings
// grid.
//
// The readings grid is transposed: one column per test point (columns 3 to 9, so at most
// seven points), one row per quantity (rows 0 to 11, see the k-constants below).
#include "derivation.h"
#include "instrument_cells.h"
#include "process_run.h"
#include "run_series.h"
#include "signal_names.h"

#include <QList>
#include <QString>

namespace transmitter {

using transmitters::Grid;
using transmitters::Outcome;

// --- output range -------------------------------------------------------------------------

// A choice of the output range list: the unit (xszbdl) and the limits (fbl, yxwc) it writes.
struct OutputRange {
    QString choice;
    QString unit;
    QString low;
    QString high;
};
// "4-20 mA", "0-10 mA", "1-5 V", in list order.
const QList<OutputRange> &OutputRanges();
// The range of a choice text; null for a text not in the list.
const OutputRange *FindOutputRange(const QString &choice);

// Number format of the readings copied back from a run (bd0): "0.0000" for "mA", otherwise
// "0.000000".
QString ReadingFormat(const QString &outputUnit);

using transmitters::ValueFormat;

// --- points --------------------------------------------------------------------------------

constexpr int kFirstPointColumn = 3;
constexpr int kMaxPoints = 7;
constexpr int kGridRows = 12;
constexpr int kGridColumns = kFirstPointColumn + kMaxPoints;
// Rows of the readings grid.
constexpr int kPointRow = 0;        // bzz
constexpr int kReferenceRow = 1;    // dlz
constexpr int kTheoreticalRow = 2;  // llz
constexpr int kFirstReadingRow = 3; // xz11, xz12, xz21, xz22, xz31, xz32
constexpr int kMeanRow = 9;         // xavg
constexpr int kDeviationRow = 10;   // xpt, s/√n
constexpr int kErrorRow = 11;       // wc

// The record fields the point setting reads.
struct PointFields {
    QString jddj;                    // accuracy class
    QString lc0, lc1, lcdw;          // input range (℃)
    QString fbl, yxwc, xszbdl;       // output range and its unit
    QString fdh;                     // graduation
    bool compensationShown = false;  // the cold-junction combo shows (a thermocouple)
    QString bcfs;                    // cold-junction mode
};

// "检定点设定" before its dialog: the checks in order, each with its message (the input range
// must run upwards, lc1 above lc0: "请输入正确的量程信息！"; the output range either way), then
// the number of points proposed: 7 when the class is below 0.2, otherwise 5 (0.2 itself gives 5).
Outcome CheckPointSetting(const PointFields &fields, int *pointCount);

// One test point (a row of r_temp, a column of the grid).
struct PointRow : transmitters::StrokeReadings {
    QString bzz, dlz, llz;
    QString xavg, xpt, wc;
};

using transmitters::ReferenceValue;

// The rows of the points the operator confirmed, after CheckPointSetting: bzz the point, dlz
// the graduation's reference value there, llz the theoretical output by linear mapping of the
// input range onto the output range ("0.0000" for mA, "0.000000" otherwise; blank when both
// output limits are 0 or equal). More points than the grid holds are refused, as is an input
// range of no span.
Outcome SetPoints(const PointFields &fields, const QList<double> &points, const ReferenceValue &referenceValue,
                  QList<PointRow> *rows);

// --- run --------------------------------------------------------------------------------------

// The measuring signal code of the run: "1" for a voltage output, for mA "4" on the binary
// family and "9" otherwise.
QString MeasureSignalCode(const QString &outputUnit, bool binaryFamily);

// Six series over the points: rising 1..N, falling N..1, three times (6 × N steps), each with
// the point formatted "0.00" as value and point, the reading the point's field holds (the run
// window keeps it aside), the reading field and stroke.
StepTable RunSteps(const QList<PointRow> &rows);

// The readings of a finished run back into the rows: every step's reading, as a number
// formatted with bd0, into the field it names of its point; a kept step's reading stays as the
// record holds it. A reading taken with "读取" is
// already the absolute value of the measurement; a typed one keeps its sign. A blank reading stays blank (it
// is no reading); one that is not a number refuses the whole run, naming the step, and the
// rows stay as they were.
Outcome ApplyRunReadings(const StepTable &steps, const QString &bd0, QList<PointRow> *rows);

// --- errors -------------------------------------------------------------------------------------

struct RangeFields {
    QString lc0, lc1, fbl, yxwc;
};
// The ranges as numbers, read and checked as "误差计算" reads them: every limit a number (refused
// at its field, quoted), the input range running upwards, the output limits apart.
struct Ranges {
    double lc0 = 0, lc1 = 0, low = 0, high = 0;
};
Outcome ReadRanges(const RangeFields &range, Ranges *ranges);
// A point's theoretical output, the linear mapping of the input range onto the output range,
// written with the value format.
QString TheoreticalOutput(const Ranges &ranges, double point, const QString &format);
// A point's results from its six readings and its theoretical output as written (the error is
// worked from that text): mean (÷ 6), s/√6 with s the sample deviation (÷ 5), and the error
// mean − L with its ℃ equivalent through k = (lc1 − lc0) / (yxwc − fbl).
struct ReadingResults {
    QString xavg, xpt, wc;
};
ReadingResults ResultsOf(const Ranges &ranges, const QString &theoretical, const double (&readings)[6],
                         const QString &format);

// "误差计算": for every point column (row 0 not blank) from left to right, the point's
// electrical value (row 1, through referenceValue when there is one, else blank: an electrical
// signal has none) and its theoretical output
// L (row 2, the linear mapping of SetPoints) worked afresh from the point and the ranges as they
// stand and shown in the value format from the exact values (a range, a graduation or a format
// changed after the points were set gives the figures of the new ones); then from L as shown and
// the six readings: mean (÷ 6) into row 9, the error mean − L with its ℃ equivalent through
// k = (lc1 − lc0) / (yxwc − fbl) into row 11 (error, "\r(", e × k "0.00", "℃)"), s/√6 with s
// the sample deviation (÷ 5) into row 10. Range fields that are no numbers, an input range not
// running upwards and equal output limits stop, as does a needed cell that is blank or no
// number (named) and a failed lookup; a computation that stops writes no cell.
Outcome ComputeErrors(const RangeFields &range, const QString &format, const ReferenceValue &referenceValue,
                      Grid *grid);
// Which cells of the reading grid hold numbers: in every column with a point, the expected
// output and the six readings, named by the point as the computation names them (the grid
// given: the names read its points).
gridtexts::NumberCells ReadingNumberCells(const Grid &grid);

// --- the record's derived figures ---------------------------------------------------------------

// Every figure "检定点设定" and "误差计算" derive, from the record as it is to be stored (r_temp,
// lc0, lc1, fbl, yxwc, scz8) and the graduation's reference values (referenceValue: none for an
// electrical signal; ok false: a temperature beyond the table, or no table): for every point (a
// row whose bzz is a number) its reference value dlz and theoretical output llz at the value
// format, and its mean, s/√n and error as ComputeErrors writes them. What the buttons would
// refuse to write must be blank: the results while a point's readings are not all there (a
// reading not taken is no 0, the computation asks for it), a reference value the table does not
// give (and then every result), a theoretical output and the results of limits the computation
// refuses (an input range not running upwards, equal output limits). Limits that are not all
// numbers, or a reading typed as no number (保存 refuses it at its cell), leave out what they
// would give. The points' values are written by "误差计算" once any reading is typed, by
// "检定点设定" before (the computation asks for every reading first).
derivation::Figures DeriveFigures(const derivation::StoredRecord &record, const ReferenceValue &referenceValue);

} // namespace transmitter
