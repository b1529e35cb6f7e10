#pragma once
// The computations of the pressure-gauge module (ordinary gauges, duplex gauges, precision
// gauges and the set points of electric-contact gauges), apart from its editor: the device-type
// rules, the allowed error of a class, the errors of each reading grid, the results and failed
// items of a record, and the set points of a control mode.
//
// Everything here is plain: no widget, no database, no message box. The reading grids travel
// as their cell texts (Grid: row by row, header rows included, so a row and column here are
// the grid's own). A rule that stops on bad input returns an Outcome whose message is the text
// the operator sees and which names the field or the cell to point at.
//
// Shared conventions:
// - A blank reading is not a reading of 0: a computation that needs a cell stops at the first
//   blank one and names it. A "—" where a rule allows it stands for the standard value.
// - A cell text that is no number stops the computation with a message quoting it; rows
//   computed before it keep their new results, the rows after it stay as they were.
// - "Largest magnitude", ties and limits compare values rounded to 10 decimals
//   (CompareDecimal); a later value replaces the kept one only when strictly larger, unless a
//   function says otherwise.
// - Computed cells are written with the record's ValueFormat; allowances and values in the
//   failed-item lines in general number form (GeneralNumberText).
#include "derivation.h"
#include "grid_texts.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace pressure {

// The reading grids and the outcome of a rule are the ones every family's computations share.
using gridtexts::Grid;
using gridtexts::Outcome;

// --- device types, classes, verdict items -----------------------------------------------------

inline const QString kOrdinaryGauge = QStringLiteral("普通压力表");
// The test pages of the pressure-gauge editor.
inline const QString kIndicationPage = QStringLiteral("示值检定");
inline const QString kSetPointPage = QStringLiteral("电接点压力表设定点偏差、切换差");
inline const QString kPrecisionGauge = QStringLiteral("精密压力表");

QStringList DeviceTypes();      // "普通压力表", "精密压力表" (items of jdff)
QStringList ListDeviceTypes();  // "全部", "普通压力表", "精密压力表" (the list window's filter)
QStringList VerdictItems();     // "符合精度要求", "不符合精度要求", "合格", "不合格"
QStringList InitialClassList(); // "1.0", "1.6(1.5)", "2.5", "4.0": before a device type applies

// What choosing a device type (jdff, any text) does to the record and the editor.
struct MethodRule {
    QString basis;            // default yjwj; empty leaves yjwj as it is
    bool setsLayout = false;  // the class list, grids and controls below apply (the two gauge types)
    bool precision = false;   // advs4 and the cycles shown, szsg and sz0 disabled; else advs1, both enabled
    QStringList classes;      // the class list when setsLayout
};
MethodRule ApplyMethodRule(const QString &jdff);

// Number format of every grid value and computed value: xh1, "0.00" when blank.
using gridtexts::ValueFormat;

// --- allowed errors ----------------------------------------------------------------------------

// The class text as the allowance table knows it (shared with the other families).
using gridtexts::CompleteClassText;

// Percentages of the span for a (completed) class text: the maximum permissible error that
// ComputeAllowedError writes, the lower allowance A (points up to 90 % of the span) and the
// upper allowance B. A class the table does not hold is refused ("请选择准确度等级！").
struct ClassPercent {
    double mpe = 0;
    double lower = 0;
    double upper = 0;
};
const gridtexts::ClassTable<ClassPercent> &GaugeClassTable();

// The record fields the checks and allowances read.
struct GaugeFields {
    QString jdff;                // device type
    QString sz0;                 // stop pin
    QString sfsj;                // accuracy class
    QString lc0, lc1, lcdw;      // range and unit
    QString jddj;                // maximum permissible error text ("±0.04MPa")
    bool stopPinEnabled = true;  // the stop-pin box is enabled (ordinary gauge or no device type)
};

// The fields of a record as its computations read them (stopPinEnabled left to the caller).
GaugeFields GaugeFieldsFrom(const derivation::FieldText &text);

// jddj = "±" + class percentage × |lc1 − lc0| / 100 + unit ("±0.04MPa"). Checks in order, each
// with its message and field: device type, stop pin of an ordinary gauge, then the class (one
// the table does not hold is refused like a blank one), lc0, lc1, unit, lc0/lc1 numbers and a
// span other than 0 (gridtexts::CheckClassAndRange).
Outcome ComputeAllowedError(const GaugeFields &fields, QString *jddj);

// --- reading grids -------------------------------------------------------------------------------

// advs1 (ordinary gauges): 9 columns, 2 header rows; single pointer one row a point, duplex two
// (red pointer, black pointer). advs4 (precision gauges): 4n + 4 columns for n cycles, 3
// header rows, one row a point. advs2 (set points): 7 columns, 2 header rows.
constexpr int kOrdinaryHeaderRows = 2;
constexpr int kPrecisionHeaderRows = 3;
constexpr int kSetPointHeaderRows = 2;
constexpr int kOrdinaryColumns = 9;
constexpr int kSetPointColumns = 7;
constexpr int PrecisionColumns(int cycles) { return 4 * cycles + 4; }
// The cycles a precision grid of that many columns holds: 1, 2 when wider than 11, 3 when
// wider than 15.
int PrecisionCycles(int columnCount);

// Which cells of each grid hold numbers, named as its computations name them (the
// computations read the cells through these names, the save refuses through them): advs1 the
// standard value, the readings and tap displacements ("—" kept) and the error and hysteresis
// the verdict reads; advs4 the standard value, the readings, the tap displacements ("—"
// kept), the hysteresis and the error; advs2 the set point, the switching values, the
// deviations and the differential.
gridtexts::NumberCells OrdinaryNumberCells(bool duplex);
gridtexts::NumberCells PrecisionNumberCells(int columnCount);
gridtexts::NumberCells SetPointNumberCells();

enum class GaugeLayout { SinglePointer, Duplex, Precision };

// "误差计算" of the indication page, on the grid shown (advs1 for SinglePointer and Duplex,
// advs4 for Precision), writing each point's errors with the format:
// - single pointer, each row from row 2: error U − S, or D − S when strictly larger in
//   magnitude (a tie keeps the rising one) into column 6, hysteresis |U − D| into column 7;
//   the tap displacements (columns 4, 5) must be numbers, blank or "—". A row without a
//   standard value and without readings is no point and stays as it is.
// - duplex, each row pair (red pointer, black pointer): the largest of U−S, D−S, U'−S, D'−S
//   (the earlier wins a tie) into column 6, the larger hysteresis of the two pointers into 7,
//   the larger pointer difference of the two directions into 8; an empty pair is skipped.
// - precision, each row from row 3 with a standard value: the largest error (the falling one
//   wins a tie with the rising one of cycle 1, later ones must be strictly larger) into the
//   last column, the mean of the readings into the one before, the largest hysteresis into the
//   third from the end.
// "—" stands for the standard value in the readings of advs1 only.
Outcome ComputeErrors(GaugeLayout layout, Grid *readings, const QString &format);

// "误差计算" of the set-point page: for each row from row 2 with a set point S, with U and D
// the upper and lower switching values: U − S, D − S, |U − D| into columns 3 to 5 and
// "不合格" into column 6 when any of them exceeds the allowance in magnitude, else "合格". The
// allowance is the number jddj holds once every character but "+", "-", "." and digits is
// dropped ("±0.04MPa" gives 0.04).
Outcome ComputeSetPointErrors(Grid *setPoints, const QString &jddj, const gridtexts::QuantityForm &form,
                              const QString &format);

// --- results of a record ("获取") -----------------------------------------------------------------

struct VerdictInput {
    GaugeFields fields;
    GaugeLayout layout = GaugeLayout::SinglePointer;
    Grid readings;       // advs1 or advs4, as the layout says
    Grid setPoints;      // advs2
    gridtexts::QuantityForm jddjForm; // how jddj writes the set points' allowance (its unit: lcdw)
    QString zdyxwc;      // the record's zero-error result and value, kept when no zero point
    QString scz3;        //   has an error
    QString format;      // the value format (xh1; "0.00" when blank)
};

// The fields "获取" writes; bhgxm holds one line per failed item, each ended by "\r\n".
struct VerdictResult {
    QString zdyxwc, scz3; // zero error: result, value
    bool zeroJudged = false; // a zero point decided them (else they are the record's own)
    QString scz0, sz6;    // indication error: value, result
    QString scz1, sz7;    // hysteresis: value, result
    QString scz2, sz3;    // tap displacement: value, result
    QString bhgxm;        // failed items
};

// Results and failed items, judged from the readings of every point as 误差计算 works them
// (never from the computed cells, so a grid not computed or computed from other readings is
// judged as it reads): each value unrounded against its allowance, written as the grid shows it
// (the format's text of a computed value, a typed tap padded to the format, never rounded).
// Allowances from the class (completed with "级" as ComputeAllowedError does): A for points
// with X / |lc1 − lc0| ≤ 0.9, B above (precision gauges: A for errors and hysteresis); tap
// displacements against B, blank or "—" ones skipped (a duplex point's black-pointer taps
// included). The failed-set-point line comes from the last set point that fails as its
// switching values and jddj give it (set points without both switching values take no part).
// The checks (stop pin when enabled, class, lc0, lc1, numbers, span not 0) stop before
// anything is derived; so does a point whose reading is missing or no number (named at its
// cell), a grid without points (NoPointsMessage) and a set-point allowance that cannot be read
// where a set point needs it. *result is written only on success.
Outcome DeriveVerdict(const VerdictInput &input, VerdictResult *result);
QString NoPointsMessage();

// The record's derivation (derivation.h): what 计算 (jddj), 误差计算 of the indication page (the
// computed cells of each point of the grid the device type shows), 误差计算 of the set-point
// page (deviations, differential, result of each set point) and 获取 (the results and failed
// items) write, worked from the record as stored by the functions those buttons call.
derivation::Figures DerivePressureGauge(const derivation::StoredRecord &record);

// --- points ---------------------------------------------------------------------------------------

// The range checks of the point setting (shared with the other families).
using gridtexts::CheckRange;

// "检定点设定" of the indication page before its dialog: the cycles sz4 must be given
// ("请选择或输入检定次数！"), then CheckRange.
Outcome CheckPointSetting(const QString &sz4, const QString &lc0, const QString &lc1, const QString &lcdw);

// The set points of a control mode bcfs on the range, as texts in general form (the sdd
// values), after CheckRange: quarter, half and three quarters of the span above lc0 as the
// mode asks; none for a mode not known.
Outcome GenerateSetPoints(const QString &bcfs, const QString &lc0, const QString &lc1, const QString &lcdw,
                          QStringList *points);
QStringList ControlModes(); // the four items of bcfs

} // namespace pressure
