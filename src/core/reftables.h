#pragma once
// Thermocouple and resistance-thermometer reference tables: the fixed list of graduations
// the program knows, the table behind each, and the two lookups that convert between a
// temperature and its electrical value (mV for thermocouples, Ω for resistance
// thermometers) through the shipped tables "OO_" + graduation and "OZ_" + graduation.
//
// A graduation reaches SQL only through this list: a typed or stored graduation that is not
// in it, or one for which no authoritative table is shipped, is refused with a message and
// never becomes part of a statement.
#include <QString>
#include <QStringList>

struct GraduationInfo {
    QString name;      // the spelling used for the table: "K", "Wre5-26", "Pt100", "BA1"
    bool thermocouple; // true: "OO_" table in mV; false: "OZ_" table in Ω
    bool hasTable;     // false where no authoritative figures exist, so nothing is shipped
};

// Every graduation offered by the calibrators' signal lists, thermocouples first.
const QList<GraduationInfo> &KnownGraduations();

// The list entry for a graduation as callers have it: the signal name without its
// "热电偶 "/"热电阻 " prefix. Letter case, "_" for "-" and the short spellings of the
// signal lists ("WR5-26" for "Wre5-26", "Ba1" for "BA1") are accepted. Null when unknown.
const GraduationInfo *FindGraduation(const QString &graduation, bool thermocouple);

// The shipped table's name ("OO_K", "OZ_Pt100"), or empty when the graduation is unknown
// or has no table. Silent, so callers can test before a run of lookups.
QString ReferenceTableName(const QString &graduation, bool thermocouple);

// The graduation part of a signal name: "热电偶 K" gives "K" (the text after the kind word
// and its space); a name without the kind word is returned trimmed.
QString GraduationOfSignal(const QString &signalName);

// The value at temperature t (℃): rows floor(t) and floor(t) + 1 of the table, linearly
// interpolated; a missing row reads as 0. On an unknown graduation, one without a table or a
// failed statement the user is told once, `ok` is set false and 0 is returned.
double ReferenceTableValue(const QString &graduation, bool thermocouple, double t, bool *ok = nullptr);

// The value of the row of a whole temperature, for callers that must know whether the table
// has that row: `found` is false (and 0 returned) when it has none. Failures as for
// ReferenceTableValue.
double ReferenceTableRow(const QString &graduation, bool thermocouple, qint64 temp, bool *found, bool *ok = nullptr);

// The temperature at value x: interpolated between the last row whose value is ≤ x and the
// first row whose value is > x; beyond the table the first or last row's temperature (no
// extrapolation), with `inside` set false. Failures as for ReferenceTableValue.
double ReferenceTableTemperature(const QString &graduation, bool thermocouple, double x, bool *ok = nullptr,
                                 bool *inside = nullptr);
