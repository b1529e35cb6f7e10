/*
 * Converts between temperatures and thermocouple or resistance-thermometer values by reading
 * whole-degree rows from database tables and interpolating linearly between neighbours. Both
 * directions pass through beginLookup, which turns a graduation into a quoted table name built
 * from the fixed list. Temperature to value runs through LookUpReferenceValue, which fetches rows
 * by a reader function and so does not depend on where they come from; value to temperature asks
 * the database for the two rows around the value. A table that cannot be read and a row that is
 * missing are kept apart all the way up, because only the second still needs a message.
 */
#include "reftables.h"

#include "dblink.h"
#include "numtext.h"
#include "publicfun.h"

#include <QLoggingCategory>
#include <QSqlQuery>

#include <cmath>

Q_LOGGING_CATEGORY(lcRefTables, "reftables", QtWarningMsg)

namespace {

// The graduations of the signal lists. Tables exist for the ITS-90 thermocouples, the
// W5Re/W26Re thermocouple and the IEC 60751 platinum sensors (any R0 scales the same
// function). W3Re/W25Re, copper and the old BA/G graduations have no authoritative
// reference figures here, so they have no table rather than an invented one.
const QList<GraduationInfo> kGraduations = {
    {QStringLiteral("S"), true, true},
    {QStringLiteral("R"), true, true},
    {QStringLiteral("B"), true, true},
    {QStringLiteral("K"), true, true},
    {QStringLiteral("N"), true, true},
    {QStringLiteral("E"), true, true},
    {QStringLiteral("J"), true, true},
    {QStringLiteral("T"), true, true},
    {QStringLiteral("Wre3-25"), true, false},
    {QStringLiteral("Wre5-26"), true, true},
    {QStringLiteral("Pt10"), false, true},
    {QStringLiteral("Pt50"), false, true},
    {QStringLiteral("Pt100"), false, true},
    {QStringLiteral("Pt200"), false, true},
    {QStringLiteral("Pt400"), false, true},
    {QStringLiteral("Pt500"), false, true},
    {QStringLiteral("Pt1000"), false, true},
    {QStringLiteral("Cu50"), false, false},
    {QStringLiteral("Cu100"), false, false},
    {QStringLiteral("BA1"), false, false},
    {QStringLiteral("BA2"), false, false},
    {QStringLiteral("BA3"), false, false},
    {QStringLiteral("G"), false, false},
};

// One spelling for comparison: upper case, "_" read as "-" (the thermal handbook forms
// table names that way), and the signal lists' "WR" for the tungsten-rhenium "Wre".
QString normalised(const QString &graduation)
{
    // Both the caller's text and the list names go through here, so the result is only a
    // comparison key, never a table name. "wr5_26" becomes "WR5_26", then "WR5-26", then
    // "WRE5-26", which is also what "Wre5-26" gives.
    QString key = graduation.trimmed().toUpper();
    key.replace(QLatin1Char('_'), QLatin1Char('-'));
    if (key.startsWith(QLatin1String("WR")) && !key.startsWith(QLatin1String("WRE")))
        key.insert(2, QLatin1Char('E'));
    return key;
}

QString kindWord(bool thermocouple)
{
    return thermocouple ? QStringLiteral("热电偶") : QStringLiteral("热电阻");
}

// The quoted table name, or empty after telling the user why there is none.
QString tableForLookup(const QString &graduation, bool thermocouple)
{
    const GraduationInfo *info = FindGraduation(graduation, thermocouple);
    if (!info) {
        qCWarning(lcRefTables) << "unknown graduation" << graduation << thermocouple;
        // Both texts go into one arg() call: chained calls would replace a "%1" typed inside the
        // graduation as well.
        ShowInfo(QStringLiteral("未知的%1分度号“%2”，无法换算！").arg(kindWord(thermocouple), graduation.trimmed()));
        return QString();
    }
    if (!info->hasTable) {
        ShowInfo(QStringLiteral("%1分度号“%2”没有分度表，无法换算！").arg(kindWord(thermocouple), info->name));
        return QString();
    }
    // The name is built from the list's spelling, not from the argument, so "k" and "K" reach the
    // same table.
    return QuoteIdentifier(ReferenceTableName(info->name, thermocouple));
}

// The start of both lookups: the quoted table, or empty (with `ok` false) when there is
// none or the number to look up is not finite.
QString beginLookup(const QString &graduation, bool thermocouple, double input, bool *ok)
{
    // Cleared before anything can fail, so each early return of the callers leaves it false; they
    // set it true only once their queries have succeeded.
    if (ok)
        *ok = false;
    const QString table = tableForLookup(graduation, thermocouple);
    if (table.isEmpty())
        return QString();
    if (!std::isfinite(input)) {
        qCWarning(lcRefTables) << "cannot look up a value that is not a number" << input;
        return QString();
    }
    return table;
}

// Reads one row's pair (temp, v) by the statement; false only when the statement failed.
bool readRow(const QString &statement, const QVariant &param, bool &found, double &temp, double &value)
{
    // When the query succeeds without a row, only `found` changes; temp and value keep what the
    // caller put in them.
    QSqlQuery query(dm->ADOC);
    if (!dm->OpenQuery(query, statement, {param}))
        return false;
    found = query.next();
    if (found) {
        temp = query.value(0).toDouble();
        value = query.value(1).toDouble();
    }
    return true;
}

} // namespace

const QList<GraduationInfo> &KnownGraduations()
{
    return kGraduations;
}

// The kind must match too: "K" asked for as a resistance thermometer gives null. The pointer leads
// into the constant list, so it stays valid and must not be deleted.
const GraduationInfo *FindGraduation(const QString &graduation, bool thermocouple)
{
    const QString key = normalised(graduation);
    for (const GraduationInfo &info : kGraduations)
        if (info.thermocouple == thermocouple && normalised(info.name) == key)
            return &info;
    return nullptr;
}

QString ReferenceTableName(const QString &graduation, bool thermocouple)
{
    const GraduationInfo *info = FindGraduation(graduation, thermocouple);
    if (!info || !info->hasTable)
        return QString();
    return (thermocouple ? QStringLiteral("OO_") : QStringLiteral("OZ_")) + info->name;
}

QString GraduationOfSignal(const QString &signalName)
{
    QString text = signalName.trimmed();
    for (const QString &word : {QStringLiteral("热电偶"), QStringLiteral("热电阻")})
        if (text.startsWith(word))
            return text.mid(word.size()).trimmed();
    return text;
}

ReferenceRows ShippedReferenceRows(const QString &graduation, bool thermocouple)
{
    const GraduationInfo *info = FindGraduation(graduation, thermocouple);
    ReferenceRows rows;
    rows.graduation = info ? info->name : graduation.trimmed();
    // The reader captures its arguments by value, so it can outlive this call. Each call looks the
    // graduation up again and runs one query, which makes two queries for an interpolated value.
    rows.row = [graduation, thermocouple](qint64 temp, bool *failed) -> std::optional<double> {
        bool found = false, ok = false;
        const double value = ReferenceTableRow(graduation, thermocouple, temp, &found, &ok);
        *failed = !ok;
        // Both cases give nullopt; only `failed` tells an unreadable table from a row that is not
        // there.
        if (!ok || !found)
            return std::nullopt;
        return value;
    };
    return rows;
}

QString BeyondTableMessage(const QString &subject, const QString &graduation, const QString &consequence)
{
    return subject + QStringLiteral("超出了 ") + graduation + QStringLiteral(" 分度表的范围，") + consequence
           + QStringLiteral("！");
}

QString OutsideTableMessage(double t, const QString &graduation, const QString &consequence)
{
    return BeyondTableMessage(QStringLiteral("温度 %1℃ ").arg(GeneralNumberText(t)), graduation, consequence);
}

QString ReferenceTableResult::refusalSaying(const QString &consequence) const
{
    // The sentence is rebuilt from the stored temperature and graduation rather than edited, so
    // only the consequence differs from `refusal`.
    return status == Outside ? OutsideTableMessage(temperature, graduation, consequence) : refusal;
}

ReferenceTableResult LookUpReferenceValue(const ReferenceRows &rows, double t)
{
    // Starts as Failed with an empty refusal, so returning it untouched after a reader failure is
    // already the right answer.
    ReferenceTableResult result;
    // A sum like 40.1 + 19.9 must land on its whole degree, not just below it.
    t = RoundDecimal(t, 10);
    // floor, not truncation, keeps the fraction between 0 and 1 below zero: -0.5 gives n = -1 and
    // a fraction of 0.5, between rows -1 and 0.
    const double n = std::floor(t);
    const auto outside = [&] {
        result.status = ReferenceTableResult::Outside;
        result.temperature = t;
        result.graduation = rows.graduation;
        result.refusal = OutsideTableMessage(t, rows.graduation);
        return result;
    };
    // Far outside every table (and never a whole number of a 64-bit row) there is no row.
    constexpr double kNoTableBeyond = 1e6;
    // Must come before the casts to qint64, which are undefined for infinities, NaN and numbers
    // too large for the type.
    if (!std::isfinite(t) || std::fabs(n) > kNoTableBeyond)
        return outside();
    bool failed = false;
    const std::optional<double> low = rows.row(qint64(n), &failed);
    if (failed)
        return result;
    if (!low)
        return outside();
    // Lets the table's last row answer for its own temperature, though no row follows it; any
    // fraction above that row is refused below.
    if (t == n) {
        result.status = ReferenceTableResult::Found;
        result.value = *low;
        return result;
    }
    const std::optional<double> high = rows.row(qint64(n) + 1, &failed);
    if (failed)
        return result;
    if (!high)
        return outside();
    result.status = ReferenceTableResult::Found;
    // With 2.0 in row 25 and 3.0 in row 26, 25.4 gives 2.0 + 1.0 × 0.4 = 2.4.
    result.value = *low + (*high - *low) * (t - n);
    return result;
}

ReferenceTableResult LookUpReferenceValue(const QString &graduation, bool thermocouple, double t)
{
    return LookUpReferenceValue(ShippedReferenceRows(graduation, thermocouple), t);
}

double ReferenceTableValue(const QString &graduation, bool thermocouple, double t, bool *ok)
{
    const ReferenceTableResult v = LookUpReferenceValue(graduation, thermocouple, t);
    if (ok)
        *ok = v.found();
    // Only Outside is shown here; a Failed lookup has been reported further down, and its refusal
    // is empty.
    if (v.status == ReferenceTableResult::Outside)
        ShowInfo(v.refusal);
    return v.found() ? v.value : 0;
}

double ReferenceTableRow(const QString &graduation, bool thermocouple, qint64 temp, bool *found, bool *ok)
{
    *found = false;
    const QString table = beginLookup(graduation, thermocouple, double(temp), ok);
    if (table.isEmpty())
        return 0;
    double t = 0, value = 0;
    if (!readRow(QStringLiteral("select temp, v from %1 where temp=?").arg(table), temp, *found, t, value))
        return 0;
    if (ok)
        *ok = true;
    // A missing row is a successful read: `ok` is true and `found` false, so a returned 0 means
    // nothing until both are checked.
    return *found ? value : 0;
}

double ReferenceTableTemperature(const QString &graduation, bool thermocouple, double x, bool *ok, bool *inside)
{
    if (inside)
        *inside = false;
    const QString table = beginLookup(graduation, thermocouple, x, ok);
    if (table.isEmpty())
        return 0;
    bool lowFound = false, highFound = false;
    double t0 = 0, x0 = 0, t1 = 0, x1 = 0;
    // The lower neighbour is the highest temperature whose value does not exceed x; the query
    // below takes the lowest temperature whose value does. An x equal to a row's value therefore
    // picks that row as the lower one.
    if (!readRow(QStringLiteral("select temp, v from %1 where v<=? order by temp desc limit 1").arg(table), x,
                 lowFound, t0, x0))
        return 0;
    if (!readRow(QStringLiteral("select temp, v from %1 where v>? order by temp limit 1").arg(table), x,
                 highFound, t1, x1))
        return 0;
    if (ok)
        *ok = true;
    // The last row's own value is inside; anything past it or below the first row is not.
    if (inside)
        *inside = lowFound && (highFound || x == x0);
    // Past the last row its temperature is returned. An empty table finds neither row and gives 0,
    // with `ok` true and `inside` false.
    if (!highFound)
        return lowFound ? t0 : 0;
    if (!lowFound)
        return t1;
    // The queries guarantee x0 ≤ x < x1, so the divisor is never zero. Rows 20 → 1.0 and 21 → 1.5
    // with x = 1.2 give 20 + 1 / 0.5 × 0.2 = 20.4.
    return t0 + (t1 - t0) / (x1 - x0) * (x - x0);
}

QString ValueBeyondTableMessage(double x, const QString &graduation, bool thermocouple, const QString &consequence)
{
    // The message uses the list's spelling; an unknown graduation is shown trimmed, as given.
    const GraduationInfo *info = FindGraduation(graduation, thermocouple);
    return BeyondTableMessage(
        QStringLiteral("电量值 %1%2 ").arg(GeneralNumberText(x), thermocouple ? QStringLiteral("mV") : QStringLiteral("Ω")),
        info ? info->name : graduation.trimmed(), consequence);
}

QString ClampedTemperatureMessage(double x, const QString &graduation, bool thermocouple, double t)
{
    return ValueBeyondTableMessage(x, graduation, thermocouple,
                                   QStringLiteral("温度取分度表的端点 %1℃").arg(GeneralNumberText(t)));
}
