#pragma once
// The computations of the process recorder module, apart from its editor: the allowances from
// the permissible-error table, the point layout of the reading grid (an indication part and a
// recording part of five blocks each), the steps of the indication, recording and alarm runs
// and their readings, and the errors, hysteresis and alarm results.
//
// Reading grid: 7 columns, rows 0 and 1 the header; each part has five blocks of three rows,
// one block a point (indication from row 2, recording from row 17). Column 1 holds the point
// in the block's first row, 2 its nominal electrical value, 3 the three upward readings, 4
// the three downward readings, 5 the basic error and 6 the hysteresis (first row each). A
// reading "—" marks a stroke that is not taken at that point: the upward strokes of the first
// point and the downward strokes of the last; it stands for the point in the computations.
//
// Alarm grid: 7 columns, row 0 the header, one row a set point: set point, upper and lower
// switching value, set-point error allowance, actual set-point error, switching-difference
// allowance, actual switching difference.
#include "derivation.h"
#include "instrument_cells.h"
#include "process_run.h"
#include "run_series.h"
#include "signal_names.h"

#include <QList>
#include <QString>

namespace recorder {

using transmitters::Grid;
using transmitters::Outcome;
using transmitters::ReferenceValue;

inline const QString kDigital = QStringLiteral("数字指示");
inline const QString kAnalog = QStringLiteral("模拟指示");
// A stroke not taken at a point.
inline const QString kNoStroke = QStringLiteral("—");

using transmitters::ValueFormat;

// --- allowances -----------------------------------------------------------------------------

// A row of the permissible-error table gygcwc: device type, class text, and the permissible
// errors of indication and recording in percent of the span.
struct AllowanceRow {
    QString lx;
    QString jddj;
    double zs = 0;
    double jl = 0;
};

struct AllowanceFields {
    QString lc0, lc1; // range
    QString sfsj;     // first verification: "是" or "否"
    QString jddj;     // accuracy class
    QString jdff;     // device type
};

// What "计算" writes: the allowances of indication and recording ("±" + value) and their
// hysteresis allowances (plain numbers), all in general number form.
struct Allowances {
    QString zdyxwc, bd0, lmd, bd1;
};

// The checks in order, each with its message (and the first page), lc1 above lc0 among them
// ("请输入正确的量程信息！" naming lc1), then the table row whose
// type and class texts equal the record's; without one "系统无法自动计算，请手工输入！" and
// nothing is written. With span = lc1 − lc0: zdyxwc ±zs·span/100, bd0 ±jl·span/100; a first
// verification takes lmd = zs·span/200 and bd1 = zs·span/100, a later one lmd = zs·span·0.008
// and bd1 = jl·span·0.008.
Outcome ComputeRecorderAllowances(const AllowanceFields &fields, const QList<AllowanceRow> &table,
                                  Allowances *allowances);

// --- points -----------------------------------------------------------------------------------

constexpr int kMaxPartPoints = 5;
constexpr int kReadingRows = 32;
constexpr int kReadingColumns = 7;
constexpr int kAlarmColumns = 7;
enum class Part { Indication, Recording };
// The first grid row of block k (0 to 4) of a part.
constexpr int BlockRow(Part part, int k) { return (part == Part::Indication ? 2 : 17) + 3 * k; }

// One point of a part (a row of r_temp or r_temp3).
struct RecorderPoint : transmitters::StrokeReadings {
    QString bzz, dlz;
    QString wc, hcwc;
};

// The range fields the point settings check.
struct RangeFields {
    QString lc0, lc1, lcdw;
    QString fdh;
    bool compensationShown = false; // a thermocouple graduation
    QString bcfs;
};
// "检定点设定" of both pages before its dialog: range given, numbers, lc1 above lc0
// ("请输入正确的量程信息！"), graduation, compensation.
Outcome CheckPointSetting(const RangeFields &fields);

// The rows of a part for the confirmed points: bzz the point in general form, dlz the
// graduation's reference value (none without a lookup: an electrical signal), "—" in the
// upward readings of the first point and the downward readings of the last (a single point
// gets all six). A part holds five points: more are refused and nothing changes.
Outcome ReadingPoints(const QList<double> &points, const ReferenceValue &referenceValue,
                      QList<RecorderPoint> *rows);

// A set point (a row of r_temp1 and of the alarm grid).
struct AlarmRow {
    QString sdd, qhz1, qhz2, wc, sjmaxz1, yxwc, sjmaxz2;
};
// The rows of the confirmed set points, sdd in general form.
QList<AlarmRow> AlarmPoints(const QList<double> &points);

// --- runs -----------------------------------------------------------------------------------------

// How the run window is prepared for a recorder run: the 24 V loop for a graduation naming
// "24V"; the search mode for an analog instrument (the operator moves the output until the
// pointer stands on the mark) and always for the alarm run, which also starts each step
// offset from its set point.
struct RunSettings {
    bool loopPower = false;
    bool searchMode = false;
    bool autoOffset = false;
};
RunSettings RecorderRunSettings(const QString &fdh, const QString &jdff, bool alarm);

// Six series over the points of a part: upward first to last, downward last to first, three
// times; a point gets no step in an upward series when its xz11 is "—" and none in a downward
// series when its xz12 is "—". Each step outputs the point (bzz) and carries the reading its
// field holds (the run window keeps it aside).
StepTable ReadingSteps(const QList<RecorderPoint> &rows);

// The recorded values of a finished reading run into the fields the steps name, as typed (a
// kept step: the field as it was). A blank value stays blank (no reading); one that is not a number refuses the run's readings,
// naming the step, and the rows stay as they were; so does a step table that does not belong
// to these rows.
Outcome ApplyReadingRun(const StepTable &steps, QList<RecorderPoint> *rows);

// Two steps a set point, in order: "上切换" (bzd1) then "下切换" (bzd2), each outputting the set
// point formatted, with the switching value its row holds. A set point that is not a number
// stops, named.
Outcome AlarmSteps(const QList<AlarmRow> &rows, const QString &format, StepTable *steps);

// The switching values of a finished alarm run: qhz1 from the first step of a set point, qhz2
// from the second, formatted (a kept step: as it was). Blank stays blank; a value that is no number refuses all.
Outcome ApplyAlarmRun(const StepTable &steps, const QString &format, QList<AlarmRow> *rows);

// --- errors -----------------------------------------------------------------------------------------

// The part results, read back from the formatted cells, in general number form.
struct ReadingSummary {
    QString sjzdwc; // indication: basic error of largest magnitude (the earlier block wins a tie)
    QString sz7;    // indication: largest hysteresis
    QString xszbdl; // recording: basic error of largest magnitude
    QString sz6;    // recording: largest hysteresis
};

// "误差计算" of the reading page over all ten blocks. For a block with a point p: the basic
// error is the deviation p − reading of largest magnitude, taken in the order xz11, xz21, xz31,
// xz12, xz22, xz32, a later one replacing only when strictly larger; the hysteresis is
// |(xz11 − xz12) + (xz21 − xz22) + (xz31 − xz32)| / 3; "—" counts as p. A block without a
// point shows 0 in both. A blank reading or a cell that is no number stops the computation,
// named, before any cell changes. With a lookup (a sensor graduation), each point's electrical
// value (column 2) is worked afresh from the point and the graduation as they stand, as the
// points' setting works it ("0.000" on the indication part, general form on the recording
// part): a graduation changed after the points were set never leaves the old values beside the
// errors, and an electrical signal (no lookup) leaves none; a lookup that fails stops the
// computation (the lookup has told the operator).
Outcome ComputeReadingErrors(const QString &format, Grid *grid, ReadingSummary *summary,
                             const ReferenceValue &referenceValue = {});
// Which cells of the reading grid hold numbers (every point and the readings under it) and of
// the alarm grid (every set point and its switching values), named as the computations name
// them (the grid given: the names read its points).
gridtexts::NumberCells ReadingNumberCellsOf(const Grid &grid);
gridtexts::NumberCells AlarmNumberCellsOf(const Grid &grid);

struct AlarmFields {
    QString jdff;   // device type
    QString fbl;    // scale length, mm
    QString zdyxwc; // indication allowance ("±0.5", "±0.5℃")
    // How the allowance is written: its "±" and the record's unit (the field's description).
    gridtexts::QuantityForm allowanceForm;
};

// "误差计算" of the alarm page, for each row with a set point s and switching values u, l:
// actual set-point error (u + l)/2 − s and switching difference |u − l|, formatted; the
// allowances from MPE (the number in zdyxwc): "±" + MPE and MPE for a digital instrument or a
// scale longer than 140 mm, otherwise "±" + 2·MPE and 1.5·MPE. A blank switching value or a
// cell that is no number stops, named, before any cell changes.
Outcome ComputeAlarmErrors(const AlarmFields &fields, const QString &format, Grid *grid);

// --- the pieces the computations and the record's derivation share ---------------------------------

// A point's nominal electrical value as each part writes it: "0.000" on the indication part, the
// general form on the recording part.
QString ElectricalValueText(Part part, double value);
// A point's basic error and hysteresis, unrounded, from the point and its six readings
// (readings[0..2] xz11, xz21, xz31; [3..5] xz12, xz22, xz32; a "—" already read as the point).
void BlockErrors(double p, const double (&readings)[6], double *error, double *hysteresis);
// A part's largest basic error (by magnitude, the earlier block winning a tie) and largest
// hysteresis, read from the texts the cells show, from 0.
struct PartLargest {
    double error = 0;
    double hysteresis = 0;
    void take(const QString &errorText, const QString &hysteresisText);
};
// The set-point and switching-difference allowances of the alarm page, from the device type,
// the scale length and the indication allowance, refused at the field that does not read.
struct AlarmAllowances {
    QString setPoint;  // "±" + value
    QString switching; // value
};
Outcome ReadAlarmAllowances(const AlarmFields &fields, AlarmAllowances *allowances);
// A set point's actual set-point error and switching difference, formatted.
struct AlarmActuals {
    QString setPointError;
    QString switchingDifference;
};
AlarmActuals AlarmActualsOf(double setPoint, double upper, double lower, const QString &format);

// --- the record's derived figures -----------------------------------------------------------------

// What the derivation reads besides the record: the graduation's reference values (none for an
// electrical signal; ok false: nothing is said of the point), the form of the indication allowance
// with the record's range unit, and the rows of the permissible-error table for the record's
// device type and class.
struct DerivationInputs {
    ReferenceValue referenceValue;
    gridtexts::QuantityForm allowanceForm;
    QList<AllowanceRow> allowanceRows;
};
// Every figure "检定点设定", "误差计算" and "计算" derive, from the record as it is to be stored:
// - the allowances zdyxwc, bd0, lmd, bd1 ("计算") when the table has the record's row (else they
//   are typed by hand, and nothing is said), blank while the range does not run upwards;
// - on both parts (r_temp, r_temp3), each point's electrical value dlz (blank for an electrical
//   signal, a graduation without a table or a point beyond it), written by "误差计算" once any
//   reading is typed, by "检定点设定" before; each point's basic error and hysteresis (wc, hcwc)
//   and the part results sjzdwc, sz7, xszbdl, sz6, worked only while every point of both parts
//   has its six readings (numbers or "—") and its electrical value, as the computation refuses
//   otherwise: then every one of them is blank;
// - on the alarm page (r_temp1), each set point's allowances and actual values (wc, sjmaxz1,
//   yxwc, sjmaxz2) once the allowance fields read, blank while a switching value is blank.
// A figure whose inputs are not given or not numbers (a point, reading or range typed as no
// number, a blank range) is left out.
derivation::Figures DeriveFigures(const derivation::StoredRecord &record, const DerivationInputs &inputs);

} // namespace recorder
