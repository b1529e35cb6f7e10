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

#include <functional>
#include <optional>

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

// One whole-degree row of a reference table: its value, or nullopt when the table has no row
// for that temperature. `failed` is set when the table could not be read at all (the user has
// been told: unknown graduation, no table, failed statement).
using ReferenceRowReader = std::function<std::optional<double>(qint64 temp, bool *failed)>;

// A table as the checked lookup reads it, with the graduation that refusals name.
struct ReferenceRows {
    QString graduation; // "K", "Pt100"
    ReferenceRowReader row;
};

// The shipped table of a graduation ("OO_" + graduation for thermocouples, "OZ_" + graduation
// otherwise), named by its list spelling.
ReferenceRows ShippedReferenceRows(const QString &graduation, bool thermocouple);

// The outcome of the checked lookup of a value.
struct ReferenceTableResult {
    enum Status { Found, Outside, Failed };
    Status status = Failed;
    double value = 0;   // only when Found
    QString refusal;    // Outside: the text the user is shown; Failed: empty (already told)
    // Outside: the temperature and the graduation the refusal names.
    double temperature = 0;
    QString graduation;
    bool found() const { return status == Found; }
    // Outside: the refusal with what the caller cannot do instead of the nominal value ("无法计算
    // 实际误差"), so each window says its own consequence; otherwise `refusal`.
    QString refusalSaying(const QString &consequence) const;
};

// Every refusal of a figure beyond a graduation's table names the figure and the graduation:
// subject + "超出了 " + graduation + " 分度表的范围，" + consequence + "！". The subject ends with
// the space it needs before "超出了" ("温度 1400℃ ").
QString BeyondTableMessage(const QString &subject, const QString &graduation, const QString &consequence);

// "温度 1400℃ 超出了 K 分度表的范围，无法计算标称电量值！", or another consequence.
QString OutsideTableMessage(double t, const QString &graduation,
                            const QString &consequence = QStringLiteral("无法计算标称电量值"));

// The one checked lookup of a value at temperature t (℃): rows n = ⌊t⌋ and n + 1 of the table,
// v(n) + (v(n + 1) − v(n)) × (t − n); row n + 1 is not needed at a whole degree (t is first
// rounded to 10 decimals, so 40.1 + 19.9 lands on 60). A row the table lacks is never read as 0:
// the temperature lies beyond the table and the lookup is refused, naming t and the graduation.
ReferenceTableResult LookUpReferenceValue(const ReferenceRows &rows, double t);
ReferenceTableResult LookUpReferenceValue(const QString &graduation, bool thermocouple, double t);

// The same lookup for callers that only take a number: a temperature beyond the table is shown
// to the user (its refusal) like every other failure; then `ok` is false and 0 returned.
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

// A value (mV or Ω) beyond a graduation's table: "电量值 400Ω 超出了 Pt100 分度表的范围，" +
// consequence + "！".
QString ValueBeyondTableMessage(double x, const QString &graduation, bool thermocouple, const QString &consequence);

// What a caller shows beside a temperature that ReferenceTableTemperature clamped to the
// table's end: "电量值 400Ω 超出了 Pt100 分度表的范围，温度取分度表的端点 850℃！"
QString ClampedTemperatureMessage(double x, const QString &graduation, bool thermocouple, double t);
