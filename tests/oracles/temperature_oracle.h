#pragma once
// What the oracles of the four temperature indicator and display modules share, written from
// the regulations' descriptions and the reference-table rules, never from the program's
// computations: the graduation's reference table read straight from the database (value at a
// temperature by linear interpolation between whole degrees, temperature at a value between
// the rows around it), the allowance texts, and how a figure stands against the readings it is
// worked from:
// - every reading a point's figure needs given: the figure as the formulas give it (a blank
//   stored there is a figure not worked yet, oracle::Expected::blankStands);
// - a reading it needs still blank (a reading is never taken as 0): the figure blank; a
//   largest figure of a page while any of its readings is still blank: blank too;
// - a field it needs blank or no number, a graduation without a table: nothing is said.
#include "oracle.h"

#include <optional>

namespace temporacle {

// A graduation's table ("OO_" + code for a "热电偶" graduation, "OZ_" + code otherwise), as the
// database holds it; invalid when the graduation is blank or the database has no such table.
class Graduation {
public:
    explicit Graduation(const QString &fdh);
    bool valid() const { return !table_.isEmpty(); }
    // v(n) + (v(n + 1) − v(n)) × (t − n), n the whole degree below t; nothing when a row it needs
    // is missing (a temperature beyond the table has no value).
    std::optional<double> value(double t) const;
    // The temperature at x between the last row whose v ≤ x and the first whose v > x; nothing
    // beyond the table.
    std::optional<double> temperature(double x) const;
    // The temperature t moved by e on the electrical side: temperature(value(t) + e); t itself
    // for e = 0.
    std::optional<double> corrected(double t, double e) const;

private:
    std::optional<double> row(qint64 temp) const;
    QString table_;
};

// Written as the allowance texts are: up to 15 significant digits, no trailing zeros.
QString General(double value);

// Collects the figures of a record: each the value the formulas give at its place, or an empty
// value where the place must be blank.
class Figures {
public:
    void cell(const QString &table, int row, const QString &column, const QString &value);
    void field(const QString &column, const QString &value);
    oracle::Figures all() const { return out_; }

private:
    oracle::Figures out_;
};

// The record's value format: its "精度" (scz8), "0.00" while blank.
QString ValueFormat(const oracle::Stored &stored);
// A number, or a blank text (nothing).
inline bool Given(const QString &text) { return !text.trimmed().isEmpty(); }
using oracle::Larger;
// The range limits, both numbers with the upper above the lower.
bool Range(const oracle::Stored &stored, double *lower, double *upper);

// The allowance of the digital modules' 参数计算 (yxwc): "±" + a × 0.01 × span + resolution in
// the resolution mode ("按分辨力计算"), else "±" + class × 0.01 × span; nothing while the mode
// or an input is blank or no number.
std::optional<QString> DigitalAllowance(const oracle::Stored &stored);
// The allowances of the analog modules' 参数计算: zdyxwc "±" + a % of the span and yxwc half of
// it (range, resolution and class given; the resolution enters no formula).
void AnalogAllowances(const oracle::Stored &stored, Figures *out);
// The electrical value beside each point of a table (pointColumn into dlz): the graduation's
// value at the point, "0.000"; blank beyond the table.
void PointValues(const oracle::Stored &stored, const Graduation &graduation, const QString &table,
                 const QString &pointColumn, Figures *out);
// The electrical values beside the marks of the analog modules' deviation rows (dlz1..dlz3):
// the graduation's value at the set value moved by the mark (pc1..pc3).
void MarkValues(const oracle::Stored &stored, const Graduation &graduation, const QString &table, Figures *out);

// The set-point rows of the on-off check (sdd, qhz1 the upper and qhz2 the lower switching
// value): the allowances given beside each (wc, yxwc), the set-point error (qhz1 + qhz2) / 2 −
// sdd (sjmaxz1) and the switching difference |qhz1 − qhz2| (sjmaxz2).
void SwitchingFigures(const oracle::Stored &stored, const QString &table, const QString &allowedError,
                      const QString &allowedSwitching, const QString &format, Figures *out);

} // namespace temporacle
