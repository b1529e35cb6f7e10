#pragma once
// What the oracles of the four temperature indicator and display modules share, written from
// the regulations' descriptions and the reference-table rules, never from the program's
// computations: the graduation's reference table read straight from the database (value at a
// temperature by linear interpolation between whole degrees, temperature at a value between
// the rows around it), the allowance texts, and how a figure stands against the readings it is
// worked from:
// - every reading a point's figure needs given: the figure as the formulas give it;
// - a reading it needs still blank (a reading is never taken as 0): the figure blank;
// - the point complete but a reading of another point of its page still blank (the page's
//   computation cannot run, so nothing was written since): blank or that figure;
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

// How a figure stands against its readings (above).
enum class Stand { Value, BlankOrValue, Blank };

// Collects the figures of a record.
class Figures {
public:
    explicit Figures(const oracle::Stored &stored) : stored_(stored) {}
    void cell(const QString &table, int row, const QString &column, const QString &value, Stand stand);
    void field(const QString &column, const QString &value, Stand stand);
    oracle::Figures all() const { return out_; }

private:
    QString stood(const QString &stored, const QString &value, Stand stand) const;
    const oracle::Stored &stored_;
    oracle::Figures out_;
};

// The record's value format: its "精度" (scz8), "0.00" while blank.
QString ValueFormat(const oracle::Stored &stored);
// A number, or a blank text (nothing).
inline bool Given(const QString &text) { return !text.trimmed().isEmpty(); }
// |a| > |b| at 10 decimals.
bool Larger(double a, double b);
// The range limits, both numbers with the upper above the lower.
bool Range(const oracle::Stored &stored, double *lower, double *upper);

} // namespace temporacle
