// The flow totalizer (流量积算仪, JJG 1003), by the rules of its tests: the standard values its
// derivations write, the errors of the instantaneous flow and heat points, of the accumulated flow
// and heat, of the compensation display, output signal and quantity control tables, and their
// largest errors. Worked here from the stored record alone, apart from the program's computations;
// the properties of the medium come from the property layer (IAPWS-IF97, the shipped steam and
// water tables, the heat-coefficient table, AGA 8), sensor signalsWorked from the shipped reference
// tables (graduation_tables.h).
//
// Standard values. The companions (szwd_sublljspt, list order) are found by role: the first
// "流量输入" (flow: its signal range lo…hi), the first "压力补偿" or "温度补偿(供温)" (pressure),
// the first "温度补偿" or "温度补偿(回温)" (temperature); without any of the three, or with one of
// their ranges lc0, lc1, scxhlc0, scxhlc1 no number, no standard value is worked. A companion's
// signal of a quantity v is s0 + (v − lc0) × (s1 − s0) / (lc1 − lc0), or for a sensor (its tdxh
// holds "热电") the reference table's value at v. Flows are worked in t/h (m3/h) and shown in the
// flow unit ezhi (× 1000 for "kg", ÷ 3600 for "s"); heat in MJ/s, shown in xxhqc (÷ 1000 for
// "GJ", × 3600 per hour). A property with no value (a density ≤ 0, an enthalpy 0, a heat
// coefficient ≤ 0, a table lookup outside its table), a value a formula reads that is no number,
// or a result that is not finite leaves the whole group without figures.
// - Instantaneous points (the nine rows of szwd_sublljs1, "重新计算"): a point whose flow signal
//   xhd is "ˉ" has "ˉ" in bc1, wd1, md, bzz and md1. Otherwise, x = xhd: bc1 the pressure
//   companion's signal of bc0 ("ˉ" beside "ˉ"), "0.000", the absolute pressure Pa = zdyxwc + bc0
//   (bc0 itself for a sensor; 0 beside "ˉ"); wd1 likewise of wd0 (T = 0 beside "ˉ"); the density
//   ρ by the medium: "过热蒸汽" IF97 at (Pa, T), else the steam table; "饱和蒸汽" the steam table
//   at (Pa, T); "水" IF97 at (Pa, T), under "温温补偿" IF97 at (jyy, bc0) and the return ρr at
//   (jyy, wd0); "天然气" AGA 8 of the composition (szwd_sublljs5, blank 0) at (T + 273.15 K, Pa).
//   Under a flow unit with "m3" md and md1 read "-" and the flow density d is D (1 for "节流",
//   1000 otherwise), else md = d = ρ and md1 = ρr, "0.0000". bzz: "涡街/超声波" x × 3.6 × d / K,
//   "电磁" (x − lo) × d × F / 1000 with F = lc1 / (hi − lo), "节流" K × √((x − lo) × d × jdff ×
//   1000 / (hi − lo)), K = ybxs, "0.0000" ("节流" "0.000"). Under "温温补偿" also bzz1 with ρr and
//   the heat bzzrs ("0.000") of the supply bc0 and return wd0: "热系数" k × q × (ts − tr) with k
//   the heat coefficient and q the volume flow; "比焓" (ρr = ρ) and "比焓－双密度" ms × hs −
//   mr × hr with the water enthalpies at jyy. Where the flow unit has no "m3", bc1 and bzz may
//   instead be those of "保留密度" (bc1 always linear, bzz of the stored md) when the stored text
//   is that. yxwc from the class jddj (its digits, signs and points): "0.05", "0.1", "0.2", "0.5",
//   "1.0" give "±0.05%" … "±1.00%".
// - Accumulated flow (x = l1xh, time l1sj, working state sz6, sz5): the density at sz6 + zdyxwc
//   and sz5 by the medium (a flow unit with "m3": 1 for "节流", 1000 otherwise); l1bzz the total
//   over the time and fzr the flow, by the meter's formula; natural gas taken to standard
//   conditions by bd0 when the first point's bzz1 holds a compressibility. Accumulated heat
//   (x = l2xh, time l2jssj, g = sz6, e = l2wd1): ljrlyl, ljrlwd1 the signalsWorked of g and e, l2bzzzl
//   the mass total and l2bzz the heat (MJ, "GJ" ÷ 1000), "0.000"; none for a medium without a
//   density rule ("饱和蒸汽"). None of a group beside an x of "ˉ".
// - Output signal: the theoretical row scxh1 + (scxh2 − scxh1) / 5 × i, i = 1 … 5, "0.0000".
//   Compensation display: per companion in list order (the first three), the theoretical row of
//   five points over its range (the flow companion: its signal range), "0.0000"; none when a
//   companion's signal range does not rise.
//
// Errors.
// - Instantaneous point (szwd_sublljs1): with the standard value bzz and the shown value xsz both
//   there (not blank, not "ˉ"), e1 = (xsz − bzz) × 100 / bzz; with bzz1 and xsz1 also there, e2
//   the same of them; wc is e2 where |e2| > |e1|, else e1, "0.00". sjzdwc: of all e1 and e2, the
//   one of largest magnitude as written (the first on a tie), sign kept, "0.00" ("0.00" without
//   any). The heat error wcrs of bzzrs and xszrs likewise, outside sjzdwc. A point without its
//   values has no error (blank); a cell marked "ˉ" stays so.
// - Accumulated flow: difference l1cz = final l1zzz − initial l1csz at the initial value's
//   decimals; error l1wc = sz1 = (difference − standard l1bzz) × 100 / l1bzz, "0.00". Heat the
//   same of l2*, the difference l2cz as a plain number, into l2wc and sz2. Blank while a reading
//   or the standard is not there.
// - Compensation display (szwd_sublljs2, per channel its theoretical, measured and error rows):
//   error = (measured − theoretical) × 100 / the channel's theoretical value at Amax (z4), "0.00";
//   sz3 the error of largest magnitude (the first on a tie). Output signal (szwd_sublljs3) and
//   quantity control (szwd_sublljs4): error = (measured − theoretical) × 100 / theoretical; sz4
//   and jydz likewise. Beside a blank theoretical or measured value, the error is blank.
// A relative error against a reference of 0 is given no figure: the regulation's tests have no
// relative error there and the program refuses to write one (it names the cell), so nothing the
// record holds there is held against it; nor is any figure of a table whose values are not all
// numbers.
#include "oracle.h"

#include "aga8.h"
#include "dblink.h"
#include "graduation_tables.h"
#include "heat_coefficient.h"
#include "if97.h"
#include "steam_tables.h"

#include <cmath>

namespace totalizer_oracle {

const QString kPoints = QStringLiteral("szwd_sublljs1");
const QString kCompensation = QStringLiteral("szwd_sublljs2");
const QString kOutput = QStringLiteral("szwd_sublljs3");
const QString kQuantity = QStringLiteral("szwd_sublljs4");
const QString kPercent = QStringLiteral("0.00");

bool Unused(const QString &text)
{
    return text.trimmed() == QStringLiteral("ˉ");
}
bool There(const QString &text)
{
    return !text.trimmed().isEmpty() && !Unused(text);
}

// Largest magnitude as written, the first kept on a tie.
struct Largest {
    bool any = false;
    double value = 0;
    void consider(double e)
    {
        const double shown = oracle::AtFormat(e, kPercent).toDouble();
        if (!any || std::fabs(shown) > std::fabs(value) + 1e-12)
            value = shown;
        any = true;
    }
    QString text() const { return oracle::AtFormat(any ? value : 0, kPercent); }
};

void Instantaneous(const oracle::Stored &s, oracle::Figures &out)
{
    oracle::Figures figures;
    Largest largest;
    // (standard, shown) as numbers; false when either is no number or the standard is 0.
    const auto error = [](const QString &standard, const QString &shown, double *e) {
        const std::optional<double> b = oracle::Number(standard), x = oracle::Number(shown);
        if (!b || !x || oracle::Same10(*b, 0))
            return false;
        *e = (*x - *b) * 100 / *b;
        return true;
    };
    for (int n = 0; n < s.rows(kPoints); ++n) {
        const auto cell = [&](const char *column) { return s.cell(kPoints, n, QLatin1String(column)); };
        if (There(cell("bzz")) && There(cell("xsz"))) {
            double e1 = 0;
            if (!error(cell("bzz"), cell("xsz"), &e1))
                return;
            largest.consider(e1);
            double e = e1;
            if (There(cell("bzz1")) && There(cell("xsz1"))) {
                double e2 = 0;
                if (!error(cell("bzz1"), cell("xsz1"), &e2))
                    return;
                largest.consider(e2);
                if (std::fabs(e2) > std::fabs(e1))
                    e = e2;
            }
            figures << oracle::Expected{kPoints, n, "wc", oracle::AtFormat(e, kPercent)};
        } else if (!Unused(cell("wc"))) {
            figures << oracle::Expected{kPoints, n, "wc", QString()};
        }
        if (There(cell("bzzrs")) && There(cell("xszrs"))) {
            double e = 0;
            if (error(cell("bzzrs"), cell("xszrs"), &e))
                figures << oracle::Expected{kPoints, n, "wcrs", oracle::AtFormat(e, kPercent)};
        } else if (!Unused(cell("wcrs"))) {
            figures << oracle::Expected{kPoints, n, "wcrs", QString()};
        }
    }
    figures << oracle::Expected{{}, -1, "sjzdwc", largest.text()};
    out << figures;
}

int DecimalsOf(const QString &text)
{
    const QString t = text.trimmed();
    const int dot = t.indexOf(u'.');
    return dot < 0 ? 0 : int(t.size() - dot - 1);
}

void Accumulated(const oracle::Stored &s, bool heat, oracle::Figures &out)
{
    const QString p = heat ? QStringLiteral("l2") : QStringLiteral("l1");
    const QString initialText = s.field(p + "csz"), finalText = s.field(p + "zzz"), standardText = s.field(p + "bzz");
    const QString result = heat ? QStringLiteral("sz2") : QStringLiteral("sz1");
    if (initialText.trimmed().isEmpty() || finalText.trimmed().isEmpty() || standardText.trimmed().isEmpty()) {
        for (const QString &column : {p + "cz", p + "wc", result})
            out << oracle::Expected{{}, -1, column, QString()};
        return;
    }
    const std::optional<double> initial = oracle::Number(initialText), final = oracle::Number(finalText),
                                standard = oracle::Number(standardText);
    if (!initial || !final || !standard || oracle::Same10(*standard, 0))
        return;
    const double difference = *final - *initial;
    const int decimals = DecimalsOf(initialText);
    const QString mask = decimals > 0 ? QStringLiteral("0.") + QString(decimals, u'0') : QStringLiteral("0");
    out << oracle::Expected{{}, -1, p + "cz",
                            heat ? QString::number(std::round(difference * 1e10) / 1e10, 'g', 15)
                                 : oracle::AtFormat(difference, mask)};
    const QString error = oracle::AtFormat((difference - *standard) * 100 / *standard, kPercent);
    out << oracle::Expected{{}, -1, p + "wc", error} << oracle::Expected{{}, -1, result, error};
}

// A table of theoretical, measured and error rows from row `top`; `reference` gives a column's
// reference value (nullopt: no figure). False when a value is no number or a reference is 0.
bool TableErrors(const oracle::Stored &s, const QString &table, int top, int columns, bool perCell,
                 Largest *largest, oracle::Figures &out)
{
    bool complete = true;
    const auto z = [](int c) { return QStringLiteral("z%1").arg(c); };
    const QString amaxText = s.cell(table, top, z(columns - 1));
    for (int c = 0; c < columns; ++c) {
        const QString t = s.cell(table, top, z(c)), m = s.cell(table, top + 1, z(c));
        if (t.trimmed().isEmpty() || m.trimmed().isEmpty()) {
            out << oracle::Expected{table, top + 2, z(c), QString()};
            if (!t.trimmed().isEmpty())
                complete = false; // a measured value not there: no largest error yet
            continue;
        }
        const std::optional<double> theoretical = oracle::Number(t), measured = oracle::Number(m);
        const std::optional<double> reference = perCell ? theoretical : oracle::Number(amaxText);
        if (!theoretical || !measured || !reference || oracle::Same10(*reference, 0)) {
            complete = false;
            continue;
        }
        const double e = (*measured - *theoretical) * 100 / *reference;
        out << oracle::Expected{table, top + 2, z(c), oracle::AtFormat(e, kPercent)};
        largest->consider(e);
    }
    return complete;
}

void Tables(const oracle::Stored &s, oracle::Figures &out)
{
    Largest compensation;
    bool complete = true;
    for (int top = 0; top + 2 < s.rows(kCompensation) && top < 9; top += 3)
        complete = TableErrors(s, kCompensation, top, 5, false, &compensation, out) && complete;
    if (complete)
        out << oracle::Expected{{}, -1, "sz3", compensation.text()};
    for (const auto &[table, columns, result] : {std::tuple{kOutput, 5, "sz4"}, std::tuple{kQuantity, 3, "jydz"}}) {
        Largest largest;
        if (s.rows(table) < 3)
            continue;
        if (TableErrors(s, table, 0, columns, true, &largest, out))
            out << oracle::Expected{{}, -1, QLatin1String(result), largest.text()};
    }
}

// --- Standard values -------------------------------------------------------------------------

const QString kCompanions = QStringLiteral("szwd_sublljspt");
const QString kGas = QStringLiteral("szwd_sublljs5");
const QString kSignal = QStringLiteral("0.000");
const QString kFlow = QStringLiteral("0.0000");
const QString kDash = QStringLiteral("-");
const QString kUnusedMark = QStringLiteral("ˉ");

// A value a formula may use: finite, else nothing.
std::optional<double> Finite(double v)
{
    return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}
// A property value: a density or a heat coefficient above 0, finite.
std::optional<double> PositiveValue(double v)
{
    return std::isfinite(v) && v > 0 ? std::optional<double>(v) : std::nullopt;
}

// The class's digits, signs and points in their order ("0.5级" -> "0.5").
QString ClassDigits(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.')
            out += c;
    return out;
}

// One companion as the standard values read it.
struct Companion {
    double lc0 = 0, lc1 = 0, s0 = 0, s1 = 0;
    QString signal; // tdxh
    bool present = true; // a compensation role the list has no companion for has no signal
    bool sensor() const { return signal.contains(QStringLiteral("热电")); }
    // The signal of a quantity v.
    std::optional<double> linear(double v) const
    {
        return present ? Finite(s0 + (v - lc0) * (s1 - s0) / (lc1 - lc0)) : std::nullopt;
    }
    std::optional<double> signalOf(double v) const
    {
        if (!present)
            return std::nullopt;
        if (!sensor())
            return linear(v);
        const std::optional<double> value = oracle::tables::ValueAt(oracle::tables::GraduationOf(signal), v);
        return value ? Finite(*value) : std::nullopt;
    }
};

// The flow, pressure and temperature companions (the first of each role); nothing when the flow
// input is missing or a companion found has a range that is no number. A compensation role the list
// lacks gives no signal: a point or test that needs it has no standard value.
struct Companions {
    Companion flow, pressure, temperature;
};
std::optional<Companions> LocateCompanions(const oracle::Stored &s)
{
    const auto find = [&](const QStringList &roles) -> std::optional<Companion> {
        for (int r = 0; r < s.rows(kCompanions); ++r) {
            if (!roles.contains(s.cell(kCompanions, r, QStringLiteral("lx")).trimmed()))
                continue;
            const auto number = [&](const char *column) { return oracle::Number(s.cell(kCompanions, r, QLatin1String(column))); };
            const std::optional<double> lc0 = number("lc0"), lc1 = number("lc1"), s0 = number("scxhlc0"), s1 = number("scxhlc1");
            if (!lc0 || !lc1 || !s0 || !s1)
                return std::nullopt;
            return Companion{*lc0, *lc1, *s0, *s1, s.cell(kCompanions, r, QStringLiteral("tdxh")).trimmed()};
        }
        return std::nullopt;
    };
    const auto has = [&](const QStringList &roles) {
        for (int r = 0; r < s.rows(kCompanions); ++r)
            if (roles.contains(s.cell(kCompanions, r, QStringLiteral("lx")).trimmed()))
                return true;
        return false;
    };
    const QStringList pressureRoles{QStringLiteral("压力补偿"), QStringLiteral("温度补偿(供温)")};
    const QStringList temperatureRoles{QStringLiteral("温度补偿"), QStringLiteral("温度补偿(回温)")};
    const std::optional<Companion> flow = find({QStringLiteral("流量输入")});
    std::optional<Companion> pressure = find(pressureRoles), temperature = find(temperatureRoles);
    if (!flow || (has(pressureRoles) && !pressure) || (has(temperatureRoles) && !temperature))
        return std::nullopt;
    const Companion missing{0, 0, 0, 0, QString(), false};
    return Companions{*flow, pressure.value_or(missing), temperature.value_or(missing)};
}

// The record's set-up as the standard values read it.
struct Setup {
    const oracle::Stored &s;
    Companions companions;
    QString meter, medium, mode, algorithm, flowUnit, heatUnit;

    std::optional<double> number(const char *column) const { return oracle::Number(s.field(QLatin1String(column))); }
    bool volumetric() const { return flowUnit.contains(QStringLiteral("m3")); }
    bool twoTemperatures() const { return mode == QStringLiteral("温温补偿"); }
    bool orifice() const { return meter == QStringLiteral("节流"); }
    bool vortex() const { return meter == QStringLiteral("涡街/超声波"); }
    bool magnetic() const { return meter == QStringLiteral("电磁"); }
    QString flowMask() const { return orifice() ? kSignal : kFlow; }
    // A flow in t/h (m3/h) in the flow unit.
    double toFlowUnit(double x) const
    {
        if (flowUnit.contains(QStringLiteral("kg")))
            x *= 1000;
        if (flowUnit.contains(u's'))
            x /= 3600;
        return x;
    }
    // A heat flow in MJ/s (perHour) or a heat in MJ in the heat unit.
    double toHeatUnit(bool perHour, double x) const
    {
        if (heatUnit.contains(QStringLiteral("GJ")))
            x /= 1000;
        if (perHour && heatUnit.contains(u'h'))
            x *= 3600;
        return x;
    }
    // FlowSignalFactor: the record's upper range value per unit of the flow signal.
    std::optional<double> signalFactor() const
    {
        const std::optional<double> lc1 = number("lc1");
        return lc1 ? Finite(*lc1 / (companions.flow.s1 - companions.flow.s0)) : std::nullopt;
    }
    // The seventeen fractions of szwd_sublljs5 (blank 0) in the order AGA 8 numbers its
    // components; nothing when one is no number.
    std::optional<aga8::Composition> composition() const
    {
        // The place in AGA 8 of CO2, N2, H2, CO, CH4, C2H6, C3H8, i-C4H10, n-C4H10, i-C5H12,
        // n-C5H12, C6H14, C7H16, C8H18, H2O, H2S, O2, the order the rows are stored in.
        // The record keeps mole per cent (the grid's "组分/%"); AGA 8 takes fractions. A share
        // below 0, shares that do not make 100 % (within 0.001 %) or none at all are no gas.
        static const int place[17] = {3, 2, 8, 9, 1, 4, 5, 11, 12, 13, 14, 15, 16, 17, 6, 7, 10};
        aga8::Composition x{};
        double sum = 0;
        bool any = false;
        for (int i = 0; i < 17; ++i) {
            const QString text = s.cell(kGas, i, QStringLiteral("bl"));
            if (text.trimmed().isEmpty())
                continue;
            const std::optional<double> v = oracle::Number(text);
            if (!v || *v < 0)
                return std::nullopt;
            any = true;
            sum += *v;
            x[place[i] - 1] = *v / 100;
        }
        if (!any || std::fabs(oracle::Decimal(sum) - 100) > 0.001 + 1e-9)
            return std::nullopt;
        return x;
    }
};

std::optional<double> If97Density(double p, double t)
{
    return PositiveValue(WaterSteamProperties(p, t).Density);
}
std::optional<double> TableDensity(double (*lookup)(Tdm &, double, double, bool *), double p, double t)
{
    bool inTable = false;
    const double v = lookup(*dm, p, t, &inTable);
    return inTable ? PositiveValue(v) : std::nullopt;
}
std::optional<double> TableEnthalpy(double (*lookup)(Tdm &, double, double, bool *), double p, double t)
{
    bool inTable = false;
    const double v = lookup(*dm, p, t, &inTable);
    return inTable && std::isfinite(v) && v != 0 ? std::optional<double>(v) : std::nullopt;
}
std::optional<double> GasDensity(const Setup &u, double t, double p)
{
    const std::optional<aga8::Composition> x = u.composition();
    return x ? PositiveValue(NaturalGasDensity(*x, t + 273.15, p, 17)) : std::nullopt;
}

// The instantaneous standard flow of signal x at flow density d, in the flow unit.
std::optional<double> PointFlow(const Setup &u, double x, double d)
{
    const Companion &f = u.companions.flow;
    if (u.vortex()) {
        const std::optional<double> k = u.number("ybxs");
        return k ? Finite(u.toFlowUnit(x * 3.6 * d / *k)) : std::nullopt;
    }
    if (u.magnetic()) {
        const std::optional<double> factor = u.signalFactor();
        return factor ? Finite(u.toFlowUnit((x - f.s0) * d * *factor / 1000)) : std::nullopt;
    }
    if (u.orifice()) {
        const std::optional<double> k = u.number("ybxs"), dp = u.number("jdff");
        return k && dp ? Finite(u.toFlowUnit(*k * std::sqrt((x - f.s0) * d * *dp * 1000 / (f.s1 - f.s0)))) : std::nullopt;
    }
    return std::nullopt;
}

// The standard heat flow of a point under "温温补偿", in the heat unit: supply ts, return tr,
// densities rho (supply) and rhoReturn, flow density d and volumetric factor D.
std::optional<double> PointHeat(const Setup &u, double x, double ts, double tr, double rho, double rhoReturn, double d,
                                double D)
{
    const Companion &f = u.companions.flow;
    const std::optional<double> k = u.number("ybxs"), dpUpper = u.number("jdff"), factor = u.signalFactor();
    if ((u.vortex() || u.orifice()) && !k)
        return std::nullopt;
    if (u.magnetic() && !factor)
        return std::nullopt;
    if (u.orifice() && !dpUpper)
        return std::nullopt;
    const double dp = u.orifice() ? (x - f.s0) * *dpUpper * 1000 / (f.s1 - f.s0) : 0;
    if (u.algorithm == QStringLiteral("热系数")) {
        const std::optional<double> coefficient = PositiveValue(HeatCoefficient(ts, tr));
        if (!coefficient)
            return std::nullopt;
        double q = 0;
        if (u.vortex())
            q = x * 3.6 * D / *k / 1000;
        else if (u.magnetic())
            q = (x - f.s0) * D * *factor / 1e6;
        else if (u.orifice())
            q = *k * std::sqrt(dp * d) / 1000;
        else
            return std::nullopt;
        return Finite(u.toHeatUnit(true, *coefficient * q * (ts - tr)));
    }
    if (u.algorithm != QStringLiteral("比焓") && u.algorithm != QStringLiteral("比焓－双密度"))
        return std::nullopt;
    const std::optional<double> jyy = u.number("jyy");
    if (!jyy)
        return std::nullopt;
    const std::optional<double> hs = TableEnthalpy(steamtables::WaterEnthalpy, *jyy, ts),
                                hr = TableEnthalpy(steamtables::WaterEnthalpy, *jyy, tr);
    if (!hs || !hr)
        return std::nullopt;
    const auto mass = [&](double density) -> std::optional<double> {
        if (u.vortex())
            return x * density / *k / 1000;
        if (u.magnetic())
            return (x - f.s0) * density * *factor / 3.6 / 1e6;
        if (u.orifice())
            return *k * std::sqrt(dp * density) / 3600;
        return std::nullopt;
    };
    const std::optional<double> ms = mass(rho), mr = mass(rhoReturn);
    return ms && mr ? Finite(u.toHeatUnit(true, *ms * *hs - *mr * *hr)) : std::nullopt;
}

Setup SetupOf(const oracle::Stored &s, const Companions &companions)
{
    const auto text = [&](const char *column) { return s.field(QLatin1String(column)).trimmed(); };
    return Setup{s, companions, text("fbl"), text("jiezhi"), text("fdh"), text("bd1"), text("ezhi"), text("xxhqc")};
}

// "重新计算" and "保留密度" of the instantaneous points, and yxwc.
void InstantaneousStandards(const oracle::Stored &s, oracle::Figures &out)
{
    const std::optional<Companions> companions = LocateCompanions(s);
    // A flow signal range that does not rise is no range: the points have no flow.
    if (!companions || s.rows(kPoints) < 9 || !(companions->flow.s0 < companions->flow.s1))
        return;
    const Setup u = SetupOf(s, *companions);
    // The composition is read for natural gas.
    if (u.medium == QStringLiteral("天然气") && !u.composition())
        return;
    if (u.twoTemperatures() && (u.medium != QStringLiteral("水") || u.heatUnit.isEmpty()))
        return; // the return density and the heat have no rule for another medium
    const Companion &pc = companions->pressure, &tc = companions->temperature;
    const double D = u.orifice() ? 1 : 1000;
    oracle::Figures figures;
    // "保留密度", worked for every point or not at all: bc1 and bzz of each point.
    QList<std::pair<QString, QString>> kept;
    bool keeping = !u.volumetric();
    for (int n = 0; n < 9; ++n) {
        const auto cell = [&](const char *column) { return s.cell(kPoints, n, QLatin1String(column)); };
        const auto put = [&](const char *column, const QString &value) {
            figures << oracle::Expected{kPoints, n, QLatin1String(column), value};
        };
        if (Unused(cell("xhd"))) {
            for (const char *column : {"bc1", "wd1", "md", "bzz", "md1"})
                put(column, kUnusedMark);
            kept << std::pair{kUnusedMark, kUnusedMark};
            continue;
        }
        const std::optional<double> x = oracle::Number(cell("xhd"));
        if (!x)
            return;
        // Pressure side (the supply temperature under "温温补偿").
        std::optional<double> P;
        double Pa = 0;
        QString pressureSignal = kUnusedMark;
        if (!Unused(cell("bc0"))) {
            P = oracle::Number(cell("bc0"));
            if (!P)
                return;
            const std::optional<double> signal = pc.sensor() ? pc.signalOf(*P) : pc.linear(*P);
            if (!signal)
                return;
            if (pc.sensor()) {
                Pa = *P;
            } else {
                const std::optional<double> atmosphere = u.number("zdyxwc");
                if (!atmosphere)
                    return;
                Pa = *atmosphere + *P;
            }
            pressureSignal = oracle::AtFormat(*signal, kSignal);
        }
        put("bc1", pressureSignal);
        // Temperature side (the return temperature under "温温补偿").
        std::optional<double> T;
        if (!Unused(cell("wd0"))) {
            T = oracle::Number(cell("wd0"));
            const std::optional<double> signal = T ? tc.signalOf(*T) : std::nullopt;
            if (!signal)
                return;
            put("wd1", oracle::AtFormat(*signal, kSignal));
        } else {
            put("wd1", kUnusedMark);
        }
        const double t = T.value_or(0);
        // Density.
        std::optional<double> rho, rhoReturn;
        if (u.medium == QStringLiteral("过热蒸汽")) {
            rho = If97Density(Pa, t);
            if (!rho)
                rho = TableDensity(steamtables::SteamDensity, Pa, t);
        } else if (u.medium == QStringLiteral("饱和蒸汽")) {
            rho = TableDensity(steamtables::SteamDensity, Pa, t);
        } else if (u.medium == QStringLiteral("水") && u.twoTemperatures()) {
            const std::optional<double> jyy = u.number("jyy");
            if (!jyy || !P || !T)
                return;
            rho = If97Density(*jyy, *P);
            rhoReturn = If97Density(*jyy, *T);
            if (!rhoReturn)
                return;
        } else if (u.medium == QStringLiteral("水")) {
            rho = If97Density(Pa, t);
        } else if (u.medium == QStringLiteral("天然气")) {
            rho = GasDensity(u, t, Pa);
        }
        if (!rho)
            return;
        double d = *rho, d2 = rhoReturn.value_or(0);
        if (u.volumetric()) {
            put("md", kDash);
            put("md1", kDash);
            d = d2 = D;
        } else {
            put("md", oracle::AtFormat(*rho, kFlow));
            if (rhoReturn)
                put("md1", oracle::AtFormat(*rhoReturn, kFlow));
        }
        const std::optional<double> flow = PointFlow(u, *x, d);
        if (!flow)
            return;
        const QString flowText = oracle::AtFormat(*flow, u.flowMask());
        put("bzz", flowText);
        if (u.twoTemperatures()) {
            const std::optional<double> returnFlow = PointFlow(u, *x, d2);
            const double heatReturn = u.algorithm == QStringLiteral("比焓－双密度") ? *rhoReturn : *rho;
            const std::optional<double> heat = PointHeat(u, *x, *P, *T, *rho, heatReturn, d, D);
            if (!returnFlow || !heat)
                return;
            put("bzz1", oracle::AtFormat(*returnFlow, u.flowMask()));
            put("bzzrs", oracle::AtFormat(*heat, kSignal));
        }
        // "保留密度": the pressure signal always linear, the flow of the density stored in md.
        if (keeping) {
            std::optional<double> linear;
            if (P)
                linear = pc.linear(*P);
            const QString md = cell("md");
            const std::optional<double> stored = md.trimmed().isEmpty() ? std::optional<double>(0) : oracle::Number(md);
            const std::optional<double> keptFlow = stored ? PointFlow(u, *x, *stored) : std::nullopt;
            if ((P && !linear) || !keptFlow)
                keeping = false;
            else
                kept << std::pair{P ? oracle::AtFormat(*linear, kSignal) : kUnusedMark,
                                  oracle::AtFormat(*keptFlow, u.flowMask())};
        }
    }
    // Where the record holds what "保留密度" gives, that is the figure.
    if (keeping)
        for (oracle::Expected &figure : figures) {
            const int slot = figure.column == QLatin1String("bc1") ? 0 : figure.column == QLatin1String("bzz") ? 1 : -1;
            if (slot < 0)
                continue;
            const QString alternative = slot == 0 ? kept[figure.row].first : kept[figure.row].second;
            if (oracle::SameFigure(s.cell(kPoints, figure.row, figure.column), alternative))
                figure.value = alternative;
        }
    out << figures;
    static const QHash<QString, QString> allowances{{"0.05", "±0.05%"}, {"0.1", "±0.10%"}, {"0.2", "±0.20%"},
                                                    {"0.5", "±0.50%"}, {"1.0", "±1.00%"}};
    const QString allowance = allowances.value(ClassDigits(s.field(QStringLiteral("jddj"))));
    if (!allowance.isEmpty())
        out << oracle::Expected{{}, -1, QStringLiteral("yxwc"), allowance};
}

// The total of signal x over ts seconds at density rho, and the flow, in the flow unit.
std::optional<std::pair<double, double>> TotalAndFlow(const Setup &u, double x, double ts, double rho)
{
    const Companion &f = u.companions.flow;
    const std::optional<double> k = u.number("ybxs");
    if (u.vortex() && k)
        return std::pair{u.toFlowUnit(x * rho * 3.6 / 3600 / *k * ts), u.toFlowUnit(rho * 3.6 * x / *k)};
    if (u.magnetic()) {
        const std::optional<double> factor = u.signalFactor();
        if (factor)
            return std::pair{u.toFlowUnit(rho * (x - f.s0) * *factor * ts / 1000 / 3600),
                             u.toFlowUnit(rho * (x - f.s0) * *factor / 1000)};
    }
    const std::optional<double> dp = u.number("jdff");
    if (u.orifice() && k && dp) {
        const double r = std::sqrt(rho * (x - f.s0) * *dp * 1000 / (f.s1 - f.s0));
        return std::pair{u.toFlowUnit(*k / 3600 * ts * r), u.toFlowUnit(r * *k)};
    }
    return std::nullopt;
}

// "2.数据推算" of the accumulated flow: l1bzz and fzr.
void AccumulatedFlowStandards(const oracle::Stored &s, oracle::Figures &out)
{
    const std::optional<Companions> companions = LocateCompanions(s);
    if (!companions || Unused(s.field(QStringLiteral("l1xh"))))
        return;
    const Setup u = SetupOf(s, *companions);
    const std::optional<double> x = u.number("l1xh"), ts = u.number("l1sj"), p = u.number("sz6"), t = u.number("sz5"),
                                atmosphere = u.number("zdyxwc");
    if (!x || !ts || !p || !t || !atmosphere)
        return;
    const double pabs = *p + *atmosphere;
    // The two signalsWorked it writes beside them must be workable too.
    if ((!u.twoTemperatures() && !companions->pressure.linear(*p)) || !companions->temperature.signalOf(*t))
        return;
    std::optional<double> rho;
    if (u.volumetric()) {
        rho = u.orifice() ? 1 : 1000;
    } else if (u.medium == QStringLiteral("过热蒸汽") || u.medium == QStringLiteral("饱和蒸汽")) {
        if (u.medium == QStringLiteral("过热蒸汽"))
            rho = If97Density(pabs, *t);
        if (!rho) {
            if (u.mode == QStringLiteral("温度补偿"))
                rho = TableDensity(steamtables::SteamDensity, 0, *t);
            else if (u.mode == QStringLiteral("压力补偿"))
                rho = TableDensity(steamtables::SteamDensity, pabs, 0);
            else
                rho = TableDensity(steamtables::SteamDensity, pabs, *t);
        }
    } else if (u.medium == QStringLiteral("水")) {
        rho = u.twoTemperatures() ? TableDensity(steamtables::WaterDensity, 0, *p) : If97Density(pabs, *t);
    } else if (u.medium == QStringLiteral("天然气")) {
        rho = GasDensity(u, *t, pabs);
    }
    if (!rho)
        return;
    std::optional<std::pair<double, double>> values = TotalAndFlow(u, *x, *ts, *rho);
    if (!values)
        return;
    QString mask = u.flowMask();
    // Natural gas to standard conditions, by the compressibility the first point holds in bzz1.
    const QString z = s.cell(kPoints, 0, QStringLiteral("bzz1"));
    if (u.medium == QStringLiteral("天然气") && !z.trimmed().isEmpty() && !Unused(z)) {
        const std::optional<double> Z = oracle::Number(z), zn = u.number("bd0"),
                                    P = oracle::Number(s.cell(kPoints, 0, QStringLiteral("bc0"))),
                                    T = oracle::Number(s.cell(kPoints, 0, QStringLiteral("wd0")));
        if (!Z || !zn || !P || !T)
            return;
        const double factor = *zn / *Z * (*P * 1000 + *atmosphere * 1000) / 101.325 * 293.15 / (*T + 273.15);
        values = std::pair{values->first * factor, values->second * factor};
        mask = kFlow;
    }
    if (!std::isfinite(values->first) || !std::isfinite(values->second))
        return;
    out << oracle::Expected{{}, -1, QStringLiteral("l1bzz"), oracle::AtFormat(values->first, mask)}
        << oracle::Expected{{}, -1, QStringLiteral("fzr"), oracle::AtFormat(values->second, mask)};
}

// "2.数据推算" of the accumulated heat: ljrlyl, ljrlwd1, l2bzzzl and l2bzz.
void AccumulatedHeatStandards(const oracle::Stored &s, oracle::Figures &out)
{
    const std::optional<Companions> companions = LocateCompanions(s);
    if (!companions || Unused(s.field(QStringLiteral("l2xh"))))
        return;
    const Setup u = SetupOf(s, *companions);
    const std::optional<double> x = u.number("l2xh"), ts = u.number("l2jssj"), g = u.number("sz6"),
                                e = u.number("l2wd1"), atmosphere = u.number("zdyxwc");
    if (!x || !ts || !g || !e || !atmosphere)
        return;
    // The temperature companion's kind decides for both signalsWorked.
    const Companion &tc = companions->temperature;
    const std::optional<double> supplySignal = tc.sensor() ? tc.signalOf(*g) : companions->pressure.linear(*g);
    const std::optional<double> returnSignal = tc.signalOf(*e);
    if (!supplySignal || !returnSignal)
        return;
    const double pw = tc.sensor() ? *g : *g + *atmosphere;
    const double pabs = *g + *atmosphere;
    const bool water = u.medium == QStringLiteral("水"), coefficient = u.algorithm == QStringLiteral("热系数");
    std::optional<double> h1, h2 = 0, rho1, rho2 = 0;
    if (!water) {
        h1 = TableEnthalpy(steamtables::SteamEnthalpy, pabs, *e);
    } else if (!u.twoTemperatures()) {
        h1 = TableEnthalpy(steamtables::WaterEnthalpy, pw, *e);
    } else if (coefficient) {
        const std::optional<double> k = PositiveValue(HeatCoefficient(*g, *e));
        if (k)
            h1 = *k * (*g - *e);
    } else {
        const std::optional<double> jyy = u.number("jyy");
        if (!jyy)
            return;
        h1 = TableEnthalpy(steamtables::WaterEnthalpy, *jyy, *g);
        h2 = TableEnthalpy(steamtables::WaterEnthalpy, *jyy, *e);
    }
    if (u.medium == QStringLiteral("过热蒸汽")) {
        rho1 = If97Density(pabs, *e);
        if (!rho1)
            rho1 = TableDensity(steamtables::SteamDensity, pabs, *e);
    } else if (water && u.twoTemperatures()) {
        const std::optional<double> jyy = u.number("jyy");
        if (!jyy)
            return;
        rho1 = rho2 = If97Density(*jyy, *g);
        if (u.algorithm == QStringLiteral("比焓－双密度"))
            rho2 = If97Density(*jyy, *e);
    } else if (water) {
        rho1 = If97Density(pw, *e);
    } else if (u.medium == QStringLiteral("天然气")) {
        rho1 = GasDensity(u, *e, pabs);
    }
    if (!h1 || !h2 || !rho1 || !rho2)
        return;
    const std::optional<std::pair<double, double>> m1 = TotalAndFlow(u, *x, *ts, *rho1),
                                                   m2 = TotalAndFlow(u, *x, *ts, *rho2);
    if (!m1 || !m2)
        return;
    const double q = coefficient ? *h1 * m1->first / *rho1 * 1000 * 3.6 : *h1 * m1->first - *h2 * m2->first;
    const double heat = u.toHeatUnit(false, q);
    if (!std::isfinite(m1->first) || !std::isfinite(heat))
        return;
    out << oracle::Expected{{}, -1, QStringLiteral("ljrlyl"), oracle::AtFormat(*supplySignal, kSignal)}
        << oracle::Expected{{}, -1, QStringLiteral("ljrlwd1"), oracle::AtFormat(*returnSignal, kSignal)}
        << oracle::Expected{{}, -1, QStringLiteral("l2bzzzl"), oracle::AtFormat(m1->first, kSignal)}
        << oracle::Expected{{}, -1, QStringLiteral("l2bzz"), oracle::AtFormat(heat, kSignal)};
}

// The output signal's theoretical row, and each compensation channel's ("1.参数设定").
void TheoreticalRows(const oracle::Stored &s, oracle::Figures &out)
{
    const auto z = [](int c) { return QStringLiteral("z%1").arg(c); };
    const std::optional<double> low = oracle::Number(s.field(QStringLiteral("scxh1"))),
                                high = oracle::Number(s.field(QStringLiteral("scxh2")));
    // The derivation also works the signalsWorked of sz6 and sz5 where they are given: one that cannot
    // be worked (no number, no companion for it) stops it before the row.
    bool signalsWorked = true;
    if (const std::optional<Companions> companions = LocateCompanions(s)) {
        const QString sz6 = s.field(QStringLiteral("sz6")), sz5 = s.field(QStringLiteral("sz5"));
        if (!sz6.trimmed().isEmpty()) {
            const std::optional<double> v = oracle::Number(sz6);
            signalsWorked = v && companions->pressure.linear(*v);
        }
        if (signalsWorked && !sz5.trimmed().isEmpty()) {
            const std::optional<double> v = oracle::Number(sz5);
            signalsWorked = v && companions->temperature.signalOf(*v);
        }
    } else {
        signalsWorked = false;
    }
    if (low && high && signalsWorked && s.rows(kOutput) > 0)
        for (int i = 1; i <= 5; ++i)
            out << oracle::Expected{kOutput, 0, z(i - 1), oracle::AtFormat(*low + (*high - *low) / 5 * i, kFlow)};
    oracle::Figures rows;
    if (s.rows(kCompanions) > 3)
        return; // the display takes three channels: the set-up refuses a longer list
    for (int r = 0; r < s.rows(kCompanions); ++r) {
        const auto number = [&](const char *column) { return oracle::Number(s.cell(kCompanions, r, QLatin1String(column))); };
        const std::optional<double> s0 = number("scxhlc0"), s1 = number("scxhlc1");
        if (!s0 || !s1 || !(*s0 < *s1))
            return; // the set-up stops at a signal range that does not rise
        const bool flow = s.cell(kCompanions, r, QStringLiteral("lx")).trimmed() == QStringLiteral("流量输入");
        const std::optional<double> a = flow ? s0 : number("lc0"), b = flow ? s1 : number("lc1");
        if (!a || !b)
            return;
        if (r < 3 && 3 * r < s.rows(kCompensation))
            for (int n = 0; n <= 4; ++n)
                rows << oracle::Expected{kCompensation, 3 * r, z(n), oracle::AtFormat(*a + (*b - *a) / 4 * n, kFlow)};
    }
    out << rows;
}

oracle::Figures Figures(const oracle::Stored &s)
{
    oracle::Figures out;
    Instantaneous(s, out);
    Accumulated(s, false, out);
    Accumulated(s, true, out);
    Tables(s, out);
    InstantaneousStandards(s, out);
    AccumulatedFlowStandards(s, out);
    AccumulatedHeatStandards(s, out);
    TheoreticalRows(s, out);
    return out;
}

} // namespace totalizer_oracle

QK_ORACLE(QStringLiteral("流量积算仪"),
          (QStringList{totalizer_oracle::kPoints, totalizer_oracle::kCompensation, totalizer_oracle::kOutput,
                       totalizer_oracle::kQuantity, totalizer_oracle::kCompanions, totalizer_oracle::kGas}),
          totalizer_oracle::Figures);
