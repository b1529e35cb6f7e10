// The steam and water table lookups. The bracketing rows are the row with the largest id
// whose key is at or below the value and the row with the smallest id whose key is above it;
// the value always enters the statement as a parameter. Table and column names come from a
// fixed list or from the table's own column list, and are quoted.
#include "steam_tables.h"

#include "dblink.h"

#include <QLoggingCategory>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <optional>
#include <vector>

Q_LOGGING_CATEGORY(lcSteam, "properties.steam", QtWarningMsg)

namespace steamtables {
namespace {

// Superheated tables cover these limits.
constexpr double kSuperheatedMinT = 150, kSuperheatedMaxT = 590; // ℃
constexpr double kSuperheatedMinP = 0.1, kSuperheatedMaxP = 21.5; // MPa
// Columns of grzqmd are 20 ℃ apart.
constexpr double kDensityColumnStep = 20;
// Water above this pressure comes from the 1.6 MPa table.
constexpr double kWaterTableSwitch = 1.0; // MPa

struct Row {
    double key = 0;
    double value = 0;
};

// The row at or below (above = false) or above (above = true) the value.
std::optional<Row> bracketRow(Tdm &data, QSqlDatabase db, const QString &table, const QString &key,
                              const QString &column, double value, bool above)
{
    QSqlQuery q(db);
    data.SqlText = QStringLiteral("select %1, %2 from %3 where %1 %4 ? order by id %5 limit 1")
                       .arg(QuoteIdentifier(key), QuoteIdentifier(column), QuoteIdentifier(table), above ? QStringLiteral(">") : QStringLiteral("<="),
                            above ? QStringLiteral("asc") : QStringLiteral("desc"));
    if (!data.OpenQuery(q, data.SqlText, {value}) || !q.next())
        return std::nullopt;
    return Row{q.value(0).toDouble(), q.value(1).toDouble()};
}

// Saturated steam: the table with its key and value columns, on its connection.
struct Saturated {
    QSqlDatabase db;
    QString table;
    QString pressureColumn;
    QString valueColumn;
};

Saturated enthalpyTable(Tdm &data) { return {data.ADOC, QStringLiteral("bhzqbh"), QStringLiteral("yl"), QStringLiteral("bh")}; }
Saturated densityTable(Tdm &data) { return {data.adoccopy, QStringLiteral("bhzqmd17"), QStringLiteral("p"), QStringLiteral("md")}; }

// By temperature: the rows are 1 ℃ apart, so the weight is t − t_low. A temperature beyond the
// last row takes that row's value and is not `inTable`.
std::optional<double> saturatedByTemperature(Tdm &data, const Saturated &s, const QString &column, double t,
                                             bool *inTable)
{
    *inTable = false;
    const auto low = bracketRow(data, s.db, s.table, QStringLiteral("t"), column, t, false);
    if (!low)
        return std::nullopt;
    const auto high = bracketRow(data, s.db, s.table, QStringLiteral("t"), column, t, true);
    *inTable = high || t == low->key;
    const double highValue = high ? high->value : low->value;
    return low->value + (highValue - low->value) * (t - low->key);
}

double saturatedByPressure(Tdm &data, const Saturated &s, double p, bool *inTable)
{
    *inTable = false;
    const auto low = bracketRow(data, s.db, s.table, s.pressureColumn, s.valueColumn, p, false);
    if (!low)
        return 0;
    const auto high = bracketRow(data, s.db, s.table, s.pressureColumn, s.valueColumn, p, true);
    *inTable = high || p == low->key;
    if (!high || high->key == low->key)
        return low->value;
    return low->value + (high->value - low->value) * (p - low->key) / (high->key - low->key);
}

// A superheated table read whole: its key columns with the value each stands for, and its
// row keys, both in table order.
struct Grid {
    QStringList columns;
    std::vector<double> columnKeys;
    QStringList rowKeyTexts;
    std::vector<double> rowKeys;
};

bool readGrid(Tdm &data, const QString &table, const QString &rowKey, const QString &orderBy, Grid &grid,
              bool (*columnKey)(const QString &, double &))
{
    data.SqlText = QStringLiteral("select * from %1 order by %2").arg(QuoteIdentifier(table), QuoteIdentifier(orderBy));
    if (!data.OpenQuery(data.q_show, data.SqlText))
        return false;
    const QSqlRecord rec = data.q_show.record();
    for (int i = 0; i < rec.count(); ++i) {
        double key = 0;
        const QString name = rec.fieldName(i);
        if (name != rowKey && Tdm::IsSafeIdentifier(name) && columnKey(name, key)) {
            grid.columns << name;
            grid.columnKeys.push_back(key);
        }
    }
    while (data.q_show.next()) {
        grid.rowKeyTexts << data.q_show.value(rowKey).toString();
        grid.rowKeys.push_back(data.q_show.value(rowKey).toDouble());
    }
    data.q_show.finish();
    return true;
}


std::optional<double> cell(Tdm &data, const QString &table, const QString &column, const QString &rowKey,
                           const QVariant &rowValue)
{
    data.SqlText = QStringLiteral("select %1 from %2 where %3 = ?").arg(QuoteIdentifier(column), QuoteIdentifier(table), QuoteIdentifier(rowKey));
    if (!data.OpenQuery(data.q_show, data.SqlText, {rowValue}) || !data.q_show.next())
        return std::nullopt;
    const double v = data.q_show.value(0).toDouble();
    data.q_show.finish();
    return v;
}

bool densityColumnKey(const QString &name, double &t)
{
    if (!name.contains(QLatin1Char('t')))
        return false;
    bool ok = false;
    t = name.mid(1).toDouble(&ok);
    return ok;
}

bool inSuperheatedRange(double p, double t)
{
    return t >= kSuperheatedMinT && t <= kSuperheatedMaxT && p >= kSuperheatedMinP && p <= kSuperheatedMaxP;
}

double superheatedEnthalpy(Tdm &data, double p, double t)
{
    if (!inSuperheatedRange(p, t))
        return 0;
    const Saturated sat = enthalpyTable(data);
    bool inTable = false;
    const auto hSat = saturatedByTemperature(data, sat, QStringLiteral("bh"), t, &inTable);
    const auto pSat = saturatedByTemperature(data, sat, QStringLiteral("yl"), t, &inTable);
    if (!hSat || !pSat)
        return 0;
    Grid g;
    if (!readGrid(data, QStringLiteral("grzqbh"), QStringLiteral("t"), QStringLiteral("t"), g, ColumnPressure))
        return 0;
    int pl, ph, tl, th;
    if (!BracketIndexes(g.columnKeys, p, pl, ph) || !BracketIndexes(g.rowKeys, t, tl, th))
        return 0;
    double pLow = g.columnKeys[pl], pHigh = g.columnKeys[ph];
    const double tLow = g.rowKeys[tl], tHigh = g.rowKeys[th];
    const auto c = [&](int column, int row) { return cell(data, QStringLiteral("grzqbh"), g.columns[column], QStringLiteral("t"), g.rowKeys[row]); };
    const auto lowLow = c(pl, tl), highLow = c(ph, tl), lowHigh = c(pl, th), highHigh = c(ph, th);
    if (!lowLow || !highLow || !lowHigh || !highHigh)
        return 0;
    double hLow = *lowLow, hHigh = *highLow;
    // A temperature listed twice brackets with two rows of one temperature: no interval.
    if (tHigh != tLow) {
        hLow = *lowLow + (*lowHigh - *lowLow) * (t - tLow) / (tHigh - tLow);
        hHigh = *highLow + (*highHigh - *highLow) * (t - tLow) / (tHigh - tLow);
    }
    // The upper pressure column is in the liquid at this temperature: below the saturation
    // pressure the saturation point closes the bracket, above it the liquid column stands alone.
    const int aboveSaturation = (pLow > *pSat) + (pHigh > *pSat);
    if (aboveSaturation == 1) {
        if (p <= *pSat) {
            pHigh = *pSat;
            hHigh = *hSat;
        } else {
            pLow = pHigh;
        }
    }
    if (pHigh == pLow)
        return hHigh;
    return hLow + (hHigh - hLow) * (p - pLow) / (pHigh - pLow);
}

double superheatedDensity(Tdm &data, double p, double t)
{
    if (!inSuperheatedRange(p, t))
        return 0;
    Grid g;
    if (!readGrid(data, QStringLiteral("grzqmd"), QStringLiteral("yl"), QStringLiteral("yl"), g, densityColumnKey))
        return 0;
    int pl, ph, tl, th;
    if (!BracketIndexes(g.rowKeys, p, pl, ph) || !BracketIndexes(g.columnKeys, t, tl, th))
        return 0;
    const double pLow = g.rowKeys[pl], pHigh = g.rowKeys[ph];
    const double tLow = g.columnKeys[tl];
    const auto c = [&](int column, int row) { return cell(data, QStringLiteral("grzqmd"), g.columns[column], QStringLiteral("yl"), g.rowKeyTexts[row]); };
    const auto lowLow = c(tl, pl), lowHigh = c(th, pl), highLow = c(tl, ph), highHigh = c(th, ph);
    if (!lowLow || !highLow || !lowHigh || !highHigh)
        return 0;
    const double dLow = *lowLow + (t - tLow) * (*lowHigh - *lowLow) / kDensityColumnStep;
    const double dHigh = *highLow + (t - tLow) * (*highHigh - *highLow) / kDensityColumnStep;
    if (pHigh == pLow)
        return dHigh;
    return dLow + (dHigh - dLow) * (p - pLow) / (pHigh - pLow);
}

// The whole degree selects the rows; a temperature whose whole degree lies beyond the last row
// takes that row's value and is not `inTable`.
double water(Tdm &data, double p, double t, const QString &column, bool *inTable)
{
    *inTable = false;
    if (!std::isfinite(p) || !std::isfinite(t))
        return 0;
    const QString table = p > kWaterTableSwitch ? QStringLiteral("smd16") : QStringLiteral("smd06");
    const double whole = std::floor(t);
    const auto low = bracketRow(data, data.ADOC, table, QStringLiteral("t"), column, whole, false);
    if (!low)
        return 0;
    const auto high = bracketRow(data, data.ADOC, table, QStringLiteral("t"), column, whole, true);
    *inTable = high || whole == low->key;
    const double highValue = high ? high->value : low->value;
    return low->value + (highValue - low->value) * (t - low->key);
}

double steam(Tdm &data, double p, double t, bool density, bool *inTable)
{
    *inTable = false;
    if (!std::isfinite(p) || !std::isfinite(t))
        return 0;
    const Saturated sat = density ? densityTable(data) : enthalpyTable(data);
    if (p == 0)
        return saturatedByTemperature(data, sat, sat.valueColumn, t, inTable).value_or(0);
    if (t == 0)
        return saturatedByPressure(data, sat, p, inTable);
    // The superheated tables give 0 outside their limits and where a cell is missing.
    const double v = density ? superheatedDensity(data, p, t) : superheatedEnthalpy(data, p, t);
    *inTable = v != 0;
    return v;
}

} // namespace

bool BracketIndexes(const std::vector<double> &keys, double value, int &low, int &high)
{
    low = high = -1;
    for (int i = 0; i < int(keys.size()); ++i) {
        if (keys[i] <= value)
            low = i;
        if (high < 0 && keys[i] >= value)
            high = i;
    }
    return low >= 0 && high >= 0;
}

bool ColumnPressure(const QString &column, double &pressure)
{
    if (!column.contains(QLatin1Char('y')))
        return false;
    const QString digits = column.mid(column.indexOf(QLatin1Char('y')) + 1);
    if (digits.isEmpty())
        return false;
    for (QChar ch : digits)
        if (!ch.isDigit())
            return false;
    bool ok = false;
    pressure = digits.startsWith(QLatin1Char('0')) ? (QStringLiteral("0.") + digits.mid(1)).toDouble(&ok) : digits.toDouble(&ok);
    return ok;
}

bool SuperheatedTemperatureCovered(double t)
{
    return t >= kSuperheatedMinT && t <= kSuperheatedMaxT;
}

double SteamEnthalpy(Tdm &data, double p, double t, bool *inTable)
{
    bool covered = false;
    const double v = steam(data, p, t, false, &covered);
    if (inTable)
        *inTable = covered;
    return v;
}

double SteamDensity(Tdm &data, double p, double t, bool *inTable)
{
    bool covered = false;
    const double v = steam(data, p, t, true, &covered);
    if (inTable)
        *inTable = covered;
    return v;
}

double WaterEnthalpy(Tdm &data, double p, double t, bool *inTable)
{
    bool covered = false;
    const double v = water(data, p, t, QStringLiteral("h"), &covered);
    if (inTable)
        *inTable = covered;
    return v;
}

double WaterDensity(Tdm &data, double p, double t, bool *inTable)
{
    bool covered = false;
    const double v = water(data, p, t, QStringLiteral("md"), &covered);
    if (inTable)
        *inTable = covered;
    return v;
}

} // namespace steamtables
