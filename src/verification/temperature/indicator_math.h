#pragma once
// The computations of the temperature indicator-controller and display modules, apart from
// their grids: the sensor named by a graduation, the e-correction through the reference
// tables, the allowed error, and the three test methods (nominal electrical value,
// transition point, set point) as step tables and error rules over the grids' cell texts.
// The editors only render and read the grids; everything a rule decides is here.
#include "grid_texts.h"
#include "process_run.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace indicator {

// The sensor of a graduation text as the calibrator names its output types: "热电偶 K" is a
// thermocouple of code "K", "热电阻 Pt100" a resistance thermometer of code "Pt100".
struct Sensor {
    QString kind;      // the first three characters: "热电偶" or "热电阻" (column xh1)
    QString code;      // the text from the fifth character on: "K", "Pt100" (column xh2)
    bool thermocouple = false;
};
Sensor SensorOf(const QString &graduation);

// Number format of every test value: the record's precision text, "0.00" when blank.
using gridtexts::ValueFormat;

// A computation that stops on bad input says why through the framework's outcome, which the
// editors show with ShowRefusal: the field it names (a record column) or the grid cell of the
// reading it names comes forward. An empty message: a table lookup has told the operator.
using Outcome = gridtexts::Outcome;

// Where the readings lie in the family's grids, so a refusal names the cell itself.
// Nominal grid (advs1): 2 title rows, two rows per point; w11/w21 (cycle I/II up) on the first
// row, w12/w22 (down) on the second, cycle I in column 3 and cycle II in column 4.
inline constexpr int kNominalTitleRows = 2;
// Transition grid (advs3): 3 title rows, four rows per point (A1, A2, A1', A2'); cycle I in
// column 3, cycle II in column 6.
inline constexpr int kTransitionTitleRows = 3;
// The cell of reading k (w11, w12, w21, w22) of point i of the nominal grid.
Outcome NominalReadingRefusal(const QString &text, int point, int reading);
// The cell of input [transition][cycle] of point i of the transition grid.
Outcome TransitionReadingRefusal(const QString &text, int point, int transition, int cycle);
// The upper (0) or lower (1) switching value of set point i (1 title row; columns 1 and 2).
Outcome SetPointReadingRefusal(const QString &text, int setPoint, int which);

// A typed input of a rule, the record column it is typed into and the label it is shown under.
struct Input {
    QString text;
    const char *column;
    const char16_t *label = u"";
};
// The first blank input is asked for with `missing`, naming its field.
Outcome AskForBlank(std::initializer_list<Input> inputs, const QString &missing, bool firstPage = false);
// The range of an allowance and one more number typed into `other` (a class, a coefficient),
// each a number as its field holds it ("1.0级" or "1.O" is none): the limits first, then the
// other, each refused at its field by gridtexts::ReadFieldNumber (named by its label, the text
// quoted); then the span (lc1 above lc0).
Outcome ReadRangeAnd(const QString &lc0, const QString &lc1, const Input &other, bool firstPage, double *low,
                     double *high, double *value);

// The range limits of an allowance: both numbers (else refused naming the limit and quoting
// it) with the upper above the lower (else "请输入正确的量程信息！" naming lc1); an allowance is
// a share of lc1 − lc0 and the points run from lc0 up. The framework's span rule, ascending.
Outcome ReadAscendingSpan(const QString &lc0, const QString &lc1, bool firstPage, double *low, double *high);

// Converts a temperature through the sensor's reference table: the value is moved by e (mV
// or Ω) on the electrical side. e = 0 leaves the value as it is and reads no table.
class Correction {
public:
    // What a lookup found: the value, nothing because the temperature or value lies beyond
    // the table, or nothing because the table could not be read (the lookup has told the
    // operator).
    enum class Lookup { Found, Outside, Failed };
    // Lookups default to the shipped reference tables, checked (a temperature the table lacks
    // is never read as 0); tests may give their own, with the graduation their refusals name.
    using ToValue = std::function<Lookup(double t, double *x)>;
    using ToTemperature = std::function<Lookup(double x, double *t)>;

    Correction(const Sensor &sensor, double e);
    Correction(double e, const QString &graduation, ToValue toValue, ToTemperature toTemperature);

    double e() const { return e_; }
    // False when the reading or the reading moved by e lies beyond the table (`message`
    // names the reading and the graduation) or the table could not be read (`message` empty:
    // the lookup has told the operator).
    bool apply(double t, double *corrected, QString *message = nullptr) const;

private:
    double e_ = 0;
    QString graduation_; // as the graduation list spells it ("K", "Pt100")
    ToValue toValue_;
    ToTemperature toTemperature_;
};

// --- allowed error ---------------------------------------------------------------------
inline const QString kByResolution = QStringLiteral("按分辨力计算");
inline const QString kByClass = QStringLiteral("按精度（精确度）计算");

struct AllowedErrorInput {
    QString mode; // kByResolution, kByClass (any other text counts as the class mode)
    QString lc0, lc1, resolution, coefficient, accuracyClass;
};
// "±" + a × 0.01 × span + resolution (resolution mode) or "±" + class × 0.01 × span.
Outcome ComputeAllowedError(const AllowedErrorInput &in, QString *text);

// --- a run of the calibrator -------------------------------------------------------------
// One step, the framework's planned step: the point's row, the reading field it fills, the
// stroke label and the value the calibrator outputs (the point formatted with the record's
// value format); the run window's steps come from RunStepTable.
using RunStep = PlannedStep;

// --- nominal electrical value method ------------------------------------------------------
struct NominalRow {
    QString jdd, dlz, xz1, xz2, w11, w12, w21, w22, tzz, wc;
    QString *reading(const QString &field);
};
// Rows for new points: electrical value from the reference table, strokes named, and "-"
// where no reading is taken (no up stroke at the lowest point, no down stroke at the highest).
QList<NominalRow> NominalRows(const QList<double> &points, const std::function<double(double)> &referenceValue,
                              const QString &format);
// Cycle I up, cycle I down, cycle II up, cycle II down, skipping the "-" readings.
QList<RunStep> NominalSteps(const QList<NominalRow> &rows, const QString &format);

// The grid cells of one point: the point and its four readings (w11, w12, w21, w22).
struct NominalCells {
    QString point;
    QString readings[4];
};
// The blank-reading check of the nominal grids: the first blank reading that is not "-",
// named by its point and names[k] of its reading (w11, w12, w21, w22).
Outcome CheckNominalReadings(const QList<NominalCells> &cells, const QString (&names)[4]);
struct NominalResult {
    QStringList errors; // one per point, formatted
    QString maxError;   // the record's actual maximum error, formatted
};
// The numbers of the nominal grid's cells ([point, w11, w12, w21, w22] per point), once
// CheckNominalReadings has found every reading entered: a blank or "-" point counts 0, a
// reading "-" counts the point. Any other text that is not a number stops at its cell, named
// and quoted ("第1个检定点的“Ⅰ 上行程”中的“2O5”不是有效的数字！"), before anything is computed; then each reading is moved by
// the correction e (a reading beyond the table stops, named).
Outcome NominalValues(const QList<NominalCells> &cells, const QString (&names)[4], const Correction &correction,
                      QList<std::array<double, 5>> *values);
// Which cells of the three grids hold numbers (points, standard values, readings, inputs, set
// points and switching values), as the computations read them; a save refuses any other text
// there at its cell in the computations' words, naming the cell and quoting the text.
gridtexts::NumberCells NominalNumberCells();
gridtexts::NumberCells TransitionNumberCells();
gridtexts::NumberCells SetPointNumberCells();
// A cell of set point i's row of the set-point grid (column 0 the set point, 1 and 2 the
// switching values): a number, else refused at its cell, named as SetPointNumberCells names it
// and quoting the text.
Outcome SetPointCellNumber(const QString &text, int setPoint, int column, double *value);
// A blank reading is no reading: the first one stops the computation, named. "-" counts the
// point; the error of a point is its deviation of largest magnitude (the first one wins
// ties). Any other text that is not a number stops the computation before anything is
// computed.
Outcome ComputeNominalErrors(const QList<NominalCells> &cells, const Correction &correction,
                             const QString &format, NominalResult *result);

// --- transition-point method ---------------------------------------------------------------
struct TransitionRow {
    QString xsz, dlz;
    QString zhd[4];
    QString bzd[4][2]; // [A1, A2, A1', A2'][cycle I, cycle II]
    QString fa1, fb1, fa2, fb2;
    QString wc[4];
    QString *field(const QString &name); // "bzd11" .. "bzd42"
};
QList<TransitionRow> TransitionRows(const QList<double> &points,
                                    const std::function<double(double)> &referenceValue,
                                    const QString &format);
QList<RunStep> TransitionSteps(const QList<TransitionRow> &rows, const QString &format);

struct TransitionCells {
    QString point;
    QString inputs[4][2]; // [A1, A2, A1', A2'][cycle I, cycle II]
};
struct TransitionPointResult {
    QString resolution[2][2]; // [cycle I, II][|A1-A2|, |A1'-A2'|]
    QString errors[4];
};
struct TransitionResult {
    QList<TransitionPointResult> points; // the points computed, in order
    QString maxError;                    // empty when a point stopped the computation
};
// Every value must be a number; the first point with a blank input (named) or one that is not
// a number stops the computation with the points before it kept. The error at each transition is x − A of the cycle of larger magnitude
// (cycle II on a tie).
Outcome ComputeTransitionErrors(const QList<TransitionCells> &cells, const Correction &correction,
                                const QString &format, TransitionResult *result);

// --- set-point check ------------------------------------------------------------------------
struct SetPointRow {
    QString sdd, qhz1, qhz2, wc, sjmaxz1, yxwc, sjmaxz2;
};
QList<RunStep> SetPointSteps(const QList<SetPointRow> &rows, const QString &format);

struct SetPointCells {
    QString setPoint, upper, lower; // a blank set point: no row; blank switching values: not taken
};
// The switching values of every row with a set point are needed; the first blank one, named.
Outcome CheckSwitchingReadings(const QList<SetPointCells> &cells);
struct SetPointResult {
    QString allowedError;    // "±" + a × 0.01 × span + resolution
    QString allowedSwitching; // a × 0.01 × span
    QStringList setPointErrors;
    QStringList switchingDifferences;
};
// Rows whose set point is blank are skipped (their entries are empty).
Outcome ComputeSetPointErrors(const QList<SetPointCells> &cells, const QString &lc0, const QString &lc1,
                              const QString &resolution, const QString &coefficient, const QString &format,
                              SetPointResult *result);

// The shared rule of the maximum errors: the value of largest magnitude, a later one
// replacing the kept one only when strictly larger (compared as decimals); 0 when empty.
double LargestMagnitude(const QList<double> &values);

} // namespace indicator
