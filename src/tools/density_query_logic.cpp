/*
 * Answers the density queries from database tables and closed formulas and keeps no state between
 * calls. Water and saturated steam fetch the rows around the value through bracketRow and
 * interpolate between them. Superheated steam works on whole tables, which the caller reads
 * beforehand with ReadPressureTable and TemperatureDigits and passes to QuerySuperheated. A lookup
 * that finds nothing comes back as an empty optional, a false flag or a message, so callers test
 * for that before they use the numbers. The composition functions check, convert, load and store
 * the 17 gas rows.
 */
#include "density_query_logic.h"

#include "dblink.h"
#include "gas_composition.h"
#include "ini_file.h"
#include "numtext.h"
#include "steam_tables.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace densityquery {
namespace {

// The row with the largest id whose key is at or below the value, or the row with the
// smallest id whose key is above it; the value is bound, the names are fixed.
bool bracketRow(Tdm &data, QSqlQuery &q, const QString &columns, const QString &table, const QString &key,
                double value, bool above)
{
    // Rows are ordered by id, not by the key, so the nearest row is found only if the ids rise
    // with the key. Equality counts as below: with keys 100, 101 and 102, the value 101 gives 101
    // and 102.
    const QString sql = QStringLiteral("select %1 from %2 where %3 %4 ? order by id %5 limit 1")
                            .arg(columns, table, key, above ? QStringLiteral(">") : QStringLiteral("<="),
                                 above ? QStringLiteral("asc") : QStringLiteral("desc"));
    return data.OpenQuery(q, sql, {value}) && q.next();
}

// Saturated steam columns of bhzqmd17, in this order.
const QString kSaturatedColumns = QStringLiteral("t, p, md, br, bh, ds, nd");

// Interpolates all seven columns with one weight. keyColumn must be the position of key in
// kSaturatedColumns, or the weight would come from another quantity.
std::optional<SaturatedSteam> saturated(Tdm &data, const QString &key, int keyColumn, double x)
{
    QSqlQuery low(data.adoccopy), high(data.adoccopy);
    if (!bracketRow(data, low, kSaturatedColumns, QStringLiteral("bhzqmd17"), key, x, false))
        return std::nullopt;
    // Above the last row there is no upper neighbour, so the lower row stands in for it: k1 equals
    // k0, the weight is 0 and the last row is returned unchanged.
    QSqlQuery &upper = bracketRow(data, high, kSaturatedColumns, QStringLiteral("bhzqmd17"), key, x, true) ? high : low;
    const double k0 = low.value(keyColumn).toDouble(), k1 = upper.value(keyColumn).toDouble();
    // The weight is the share of the gap already covered: keys 100 and 102 with x at 101.5 give
    // 0.75.
    const double w = k1 != k0 ? (x - k0) / (k1 - k0) : 0.0;
    const auto at = [&](int c) { return low.value(c).toDouble() + (upper.value(c).toDouble() - low.value(c).toDouble()) * w; };
    SaturatedSteam s;
    s.t = at(0);
    s.p = at(1);
    s.volume = at(3);
    s.enthalpy = at(4);
    s.exponent = at(5);
    s.viscosity = at(6) * 1000; // the table keeps mPa·s
    // Taken from the interpolated volume, so the two figures stay reciprocal; a volume of 0 gives
    // 0 instead of a division by zero.
    s.density = s.volume > 0 ? 1.0 / s.volume : 0.0;
    return s;
}

// A cell of a pressure table; empty for a missing column or a blank cell.
std::optional<double> cellOf(const PressureTable &table, const QString &column, int row)
{
    const auto it = table.columns.constFind(column);
    if (it == table.columns.constEnd() || row < 0 || row >= int(it->size()))
        return std::nullopt;
    const QVariant v = it->at(row);
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// Columns of the density table are taken as 20 ℃ apart.
constexpr double kColumnStep = 20;
// The table part of the superheated tab covers these limits.
constexpr double kTableMinT = 100, kTableMaxT = 590, kTableMaxP = 21.5;

// Indexes into a table's pressures and into the temperature list, not the values themselves. Low
// and high may be equal on either axis.
struct Brackets {
    int pLow, pHigh, tLow, tHigh;
};

// The interpolated value of one column set at (P, t); `blank` when the (p_low, t_low) cell
// is blank, empty on any other missing cell.
std::optional<double> interpolate(const PressureTable &table, const QString &prefix, const QStringList &temps,
                                  const std::vector<double> &tempValues, const Brackets &b, double P, double t,
                                  bool tInterpolateAlways, bool *blank = nullptr)
{
    const QString cLow = prefix + temps[b.tLow], cHigh = prefix + temps[b.tHigh];
    // This corner is read first because its absence alone sets blank, which QuerySuperheated turns
    // into a message; a gap in the other three corners gives an empty result without one.
    const auto ll = cellOf(table, cLow, b.pLow);
    if (!ll) {
        if (blank)
            *blank = true;
        return std::nullopt;
    }
    const auto hl = cellOf(table, cLow, b.pHigh);
    const auto lh = cellOf(table, cHigh, b.pLow);
    const auto hh = cellOf(table, cHigh, b.pHigh);
    if (!hl || !lh || !hh)
        return std::nullopt;
    const double dt = t - tempValues[b.tLow];
    double low = *ll, high = *hl;
    if (tInterpolateAlways || b.tLow != b.tHigh) {
        // Temperature comes first, at both pressures: with columns 200 and 220 and t at 205, dt is
        // 5 and a quarter of the difference is added.
        low = *ll + dt * (*lh - *ll) / kColumnStep;
        high = *hl + dt * (*hh - *hl) / kColumnStep;
    }
    const double pl = table.pressures[b.pLow], ph = table.pressures[b.pHigh];
    // When one row serves as both neighbours, ph - pl is 0 and cannot be a divisor.
    if (ph == pl)
        return high;
    return low + (P - pl) * (high - low) / (ph - pl);
}

} // namespace

WaterResult QueryWater(Tdm &data, int pressureClass, double t)
{
    WaterResult r;
    const QString table = pressureClass == 0 ? QStringLiteral("smd06") : QStringLiteral("smd16");
    const double p = pressureClass == 0 ? 0.6 : 1.6;
    // nearbyint rounds half to even in the default rounding mode.
    r.wholeDegree = int(std::nearbyint(t));
    // IF97 is evaluated before the lookup, so its figures are there even when found stays false.
    // It gets the rounded degree: 19.5 and 20.5 both give 20.
    r.if97 = WaterSteamProperties(p, r.wholeDegree);
    QSqlQuery low(data.ADOC), high(data.ADOC);
    const QString columns = QStringLiteral("t, md, h");
    if (!bracketRow(data, low, columns, table, QStringLiteral("t"), r.wholeDegree, false))
        return r;
    QSqlQuery &upper = bracketRow(data, high, columns, table, QStringLiteral("t"), r.wholeDegree, true) ? high : low;
    const double tLow = low.value(0).toDouble();
    r.found = true;
    r.density = low.value(1).toDouble() + (upper.value(1).toDouble() - low.value(1).toDouble()) * (t - tLow);
    r.enthalpy = low.value(2).toDouble() + (t - tLow) * (upper.value(2).toDouble() - low.value(2).toDouble());
    return r;
}

std::optional<SaturatedSteam> SaturatedByTemperature(Tdm &data, double t)
{
    return saturated(data, QStringLiteral("t"), 0, t);
}

std::optional<SaturatedSteam> SaturatedByPressure(Tdm &data, double p)
{
    return saturated(data, QStringLiteral("p"), 1, p);
}

std::optional<PressureTable> ReadPressureTable(Tdm &data, const QString &table)
{
    // The name is spliced into the statement, since a table name cannot be bound as a parameter,
    // so it has to be one of these two.
    if (table != QLatin1String("grzqmd") && table != QLatin1String("grzqmdnew"))
        return std::nullopt;
    QSqlQuery q(data.ADOC);
    if (!data.OpenQuery(q, QStringLiteral("select * from %1 order by yl").arg(table)))
        return std::nullopt;
    PressureTable t;
    const QSqlRecord rec = q.record();
    QStringList names;
    for (int i = 0; i < rec.count(); ++i)
        names << rec.fieldName(i);
    // Each row appends one entry to pressures and one to each column, so a single index addresses
    // a pressure and its cells.
    while (q.next()) {
        t.pressures.push_back(q.value(QStringLiteral("yl")).toDouble());
        for (int i = 0; i < names.size(); ++i)
            t.columns[names[i]].push_back(q.value(i));
    }
    t.columns.remove(QStringLiteral("yl"));
    return t;
}

QStringList TemperatureDigits(Tdm &data)
{
    QStringList digits;
    const QSqlRecord rec = data.ADOC.record(QStringLiteral("grzqmd"));
    static const QRegularExpression pattern(QStringLiteral("^t(\\d+)$"));
    for (int i = 0; i < rec.count(); ++i) {
        const auto m = pattern.match(rec.fieldName(i));
        if (m.hasMatch())
            digits << m.captured(1);
    }
    return digits;
}

SuperheatedResult QuerySuperheated(const PressureTable &density, const PressureTable &properties,
                                   const QStringList &temperatures, double P, double t, double typedPressure)
{
    SuperheatedResult r;
    // The range is negated so that a NaN fails it as well. The limit applies to the typed
    // pressure, while the lookups below use the absolute P.
    if (!(t >= kTableMinT && t <= kTableMaxT && typedPressure > 0 && typedPressure <= kTableMaxP))
        return r;
    r.tableRan = true;
    std::vector<double> temps;
    // Must keep the order and length of temperatures, because a bracket index picks both the
    // digits for the column name and the number for the weight.
    for (const QString &d : temperatures)
        temps.push_back(d.toDouble());
    Brackets b{};
    if (!steamtables::BracketIndexes(temps, t, b.tLow, b.tHigh))
        return r; // no tabulated temperature on one side: nothing found
    if (steamtables::BracketIndexes(density.pressures, P, b.pLow, b.pHigh))
        r.density = interpolate(density, QStringLiteral("t"), temperatures, temps, b, P, t, true);
    // The property table has its own pressure rows, so the pressure indexes are searched afresh;
    // the temperature indexes carry over.
    Brackets pb = b;
    if (!steamtables::BracketIndexes(properties.pressures, P, pb.pLow, pb.pHigh))
        return r; // nothing to read: the five have no value
    for (int i = 0; i < kPropertyPrefixes.size(); ++i) {
        bool blank = false;
        const auto v = interpolate(properties, kPropertyPrefixes[i], temperatures, temps, pb, P, t, false, &blank);
        // Properties found before the blank one stay in the result beside the message; another
        // missing cell, below, empties all five.
        if (blank) {
            r.message = QStringLiteral("该压力下没有对应的部分数据，请确认是否输入正确！");
            return r;
        }
        if (!v) {
            r.properties.fill(std::nullopt);
            return r;
        }
        r.properties[i] = *v;
    }
    return r;
}

QString NotInSteamTablesMessage(double P, double t)
{
    return QStringLiteral("过热蒸汽表中没有该状态（压力 %1 MPa，温度 %2 ℃）的数据，可能是饱和蒸汽或超出表中范围！")
        .arg(GeneralNumberText(RoundDecimal(P, 10)), GeneralNumberText(RoundDecimal(t, 10)));
}

double GeneralGasDensity(double standardDensity, double t, double p)
{
    return standardDensity * 293.15 * (p + 0.1036) / (t + 273.15) / 0.10136;
}

std::optional<double> NaturalGasWorkingDensity(double standardDensity, double zn, double zf, double t, double p)
{
    // Zf is the divisor; apart from it and the factor zn the formula is that of GeneralGasDensity.
    if (zf == 0)
        return std::nullopt;
    return standardDensity * 293.15 * zn * (p + 0.1036) / (t + 273.15) / 0.10136 / zf;
}

const QList<GasDensityRow> &ReferenceGasDensities()
{
    static const QList<GasDensityRow> rows = {
        {QStringLiteral("干空气"), QStringLiteral("1.2928"), QStringLiteral("1.2041")},
        {QStringLiteral("氮气"), QStringLiteral("1.2506"), QStringLiteral("1.1646")},
        {QStringLiteral("氧气"), QStringLiteral("1.4289"), QStringLiteral("1.331")},
        {QStringLiteral("氦气"), QStringLiteral("0.1786"), QStringLiteral("0.1664")},
        {QStringLiteral("乙烷"), QStringLiteral("1.3567"), QStringLiteral("1.2500")},
        {QStringLiteral("甲烷"), QStringLiteral("0.7167"), QStringLiteral("0.6669")},
        {QStringLiteral("丙烷"), QStringLiteral("2.005"), QStringLiteral("1.867")},
        {QStringLiteral("氪气"), QStringLiteral("3.74"), QStringLiteral("3.4835")},
        {QStringLiteral("乙烯"), QStringLiteral("1.2604"), QStringLiteral("0.9686")},
        {QStringLiteral("CO"), QStringLiteral("1.2504"), QStringLiteral("1.1650")},
        {QStringLiteral("丙烯"), QStringLiteral("1.914"), QStringLiteral("1.784")},
        {QStringLiteral("氯气"), QStringLiteral("3.214"), QStringLiteral("3.00")},
        {QStringLiteral("乙炔"), QStringLiteral("1.1717"), QStringLiteral("1.091")},
        {QStringLiteral("CO₂"), QStringLiteral("1.977"), QStringLiteral("1.8290")},
        {QStringLiteral("氢气"), QStringLiteral("0.0899"), QStringLiteral("0.0838")},
    };
    return rows;
}

OilResult QueryOil(Tdm &data, double density, double temperature)
{
    OilResult r;
    // The density as shown, four decimals; the ranges are numbers, so they compare as numbers.
    const auto rangeFactor = [&](const QString &t, double rho) -> std::optional<double> {
        QSqlQuery q(data.ADOC);
        // Rounding serves the range lookup alone; the formulas use the unrounded density. Range
        // ends are inclusive, and where two ranges hold the value the lowest rowid wins.
        const double shown = RoundDecimal(rho, 4);
        if (!data.OpenQuery(q, QStringLiteral("select bzs from oil where t=? and s1<=? and e1>=? order by rowid limit 1"),
                            {t, shown, shown}) ||
            !q.next())
            return std::nullopt;
        return q.value(0).toDouble();
    };
    const auto f20 = rangeFactor(QStringLiteral("20"), density);
    if (!f20) {
        r.message = QStringLiteral("无法找到数据！");
        return r;
    }
    // With 0.8500 measured at 30 ℃ and a factor of 0.0007 this gives 0.8570; below 20 ℃ a positive
    // factor lowers the density. The 30 below is the step from 20 to 50 ℃.
    r.at20 = (temperature - 20) * *f20 + density;
    if (const auto f50 = rangeFactor(QStringLiteral("50"), r.at20))
        r.at50 = r.at20 - *f50 * 30;
    return r;
}

// The order is shared by kAgaPosition, the mol1..mol17 settings and the edits of the window, so a
// row has to move in each of them together.
const std::array<RowName, kRows> kRowNames = {{
    {"CO2", "二氧化碳"}, {"N2", "氮气"},      {"H2", "氢气"},       {"CO", "一氧化碳"},   {"CH4", "甲烷"},
    {"C2H6", "乙烷"},   {"C3H8", "丙烷"},    {"i-C4H10", "异丁烷"}, {"n-C4H10", "正丁烷"}, {"i-C5H12", "异戊烷"},
    {"n-C5H12", "正戊烷"}, {"C6H14", "正己烷"}, {"C7H16", "正庚烷"}, {"C8H18", "正辛烷"},   {"H2O", "水"},
    {"H2S", "硫化氢"},  {"O2", "氧气"},
}};

QString CompositionFault(const std::array<double, kRows> &rows, bool percent)
{
    const gascomposition::Check c = gascomposition::CheckListed(rows, percent);
    switch (c.fault) {
    case gascomposition::Check::None:
        return QString();
    case gascomposition::Check::Negative:
        return QStringLiteral("无法计算，气样组分“%1”的摩尔%2不能为负数。")
            .arg(QString::fromUtf8(kRowNames[size_t(c.index)].name), percent ? QStringLiteral("百分数") : QStringLiteral("分数"));
    case gascomposition::Check::Sum:
        break;
    }
    return percent ? QStringLiteral("无法计算，气样组分摩尔百分数合计必须为 100 。")
                   : QStringLiteral("无法计算，气样组分摩尔分数合计必须为 1 。");
}

aga8::Composition CompositionFromRows(const std::array<double, kRows> &rows, bool percent)
{
    return aga8::CompositionFromListed(rows, percent);
}

StoredComposition LoadComposition(const IniFile &settings)
{
    StoredComposition c;
    for (int i = 1; i <= kRows; ++i)
        c.fractions << settings.ReadString(kSection, QStringLiteral("mol%1").arg(i), QStringLiteral("0"));
    c.temperature = settings.ReadString(kSection, kTemperatureKey, QStringLiteral("0"));
    c.pressure = settings.ReadString(kSection, kPressureKey, QStringLiteral("0"));
    return c;
}

bool SaveComposition(IniFile &settings, const StoredComposition &c)
{
    QList<QPair<QString, QString>> values;
    // Past the end of a short list value(i) gives an empty text, so all 17 keys are written in any
    // case.
    for (int i = 0; i < kRows; ++i)
        values.append({QStringLiteral("mol%1").arg(i + 1), c.fractions.value(i)});
    values.append({kTemperatureKey, c.temperature});
    values.append({kPressureKey, c.pressure});
    return settings.WriteValues(kSection, values);
}

} // namespace densityquery
