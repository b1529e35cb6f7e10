#include "totalizer_math.h"

#include "flow_lookups.h"
#include "numtext.h"
#include "publicfun.h"
#include "reftables.h"

#include <cmath>

namespace flow {

namespace {

const QString kCalculationFault = QStringLiteral("数据计算有误，请确认数据！");

} // namespace

QString PressureRole(const TotalizerFields &f)
{
    return f.heatKind() ? kSupplyRole : kPressureOnly;
}

QString TemperatureRole(const TotalizerFields &f)
{
    return f.heatKind() ? kReturnRole : kTemperatureOnly;
}

bool ReadNumber(const QString &text, double *value)
{
    return ParseDecimal(text.trimmed(), value);
}

bool IsUnused(const QString &text)
{
    return text.trimmed() == kUnused;
}

QString Fixed3(double value)
{
    return FormatFloat(QStringLiteral("0.000"), value);
}

QString Fixed4(double value)
{
    return FormatFloat(QStringLiteral("0.0000"), value);
}

bool CompanionRange::bySensorTable() const
{
    return signalName.contains(QStringLiteral("热电"));
}

CompanionRows LocateCompanionRows(const QList<Companion> &companions, const QString &recordLc1)
{
    CompanionRows rows;
    const auto locate = [&companions](CompanionRange &range, const QStringList &roles) {
        for (int i = 0; i < companions.size(); ++i) {
            const Companion &c = companions[i];
            if (!roles.contains(c.lx))
                continue;
            range.row = i;
            range.signalName = c.tdxh;
            range.unit = c.lcdw;
            range.signalUnit = c.scxhlcdw;
            const bool a = ReadNumber(c.lc0, &range.lc0), b = ReadNumber(c.lc1, &range.lc1);
            const bool s = ReadNumber(c.scxhlc0, &range.s0), t = ReadNumber(c.scxhlc1, &range.s1);
            range.rangesRead = a && b && s && t;
            return;
        }
    };
    locate(rows.flow, {kFlowRole});
    locate(rows.pressure, {kPressureOnly, kSupplyRole});
    locate(rows.temperature, {kTemperatureOnly, kReturnRole});
    double lc1 = 0;
    const double span = rows.flow.s1 - rows.flow.s0;
    if (ReadNumber(recordLc1, &lc1) && span != 0)
        rows.flowSignalFactor = lc1 / span;
    return rows;
}

QString MissingRoleMessage(const QString &role)
{
    return QStringLiteral("请在配套仪表页面上输入类型为“%1”的配套仪表！").arg(role);
}

Outcome CheckCompensationRanges(const CompanionRows &rows)
{
    if (rows.pressure.found() && !rows.pressure.rangesRead)
        return Outcome::fieldFailure(QStringLiteral("请输入正确的压力补偿量程！"), QStringLiteral("szwd_sublljspt"));
    if (rows.temperature.found() && !rows.temperature.rangesRead)
        return Outcome::fieldFailure(QStringLiteral("请输入正确的温度补偿量程！"), QStringLiteral("szwd_sublljspt"));
    return {};
}

Outcome LinearSignalOf(const CompanionRange &row, const QString &role, double v, double *signal)
{
    if (!row.found())
        return Outcome::fieldFailure(MissingRoleMessage(role), QStringLiteral("szwd_sublljspt"));
    if (row.lc1 == row.lc0)
        return Outcome::fieldFailure(QStringLiteral("请输入正确的压力补偿量程！"), QStringLiteral("szwd_sublljspt"));
    *signal = row.s0 + (v - row.lc0) * (row.s1 - row.s0) / (row.lc1 - row.lc0);
    return {};
}

Outcome CompensationSignalOf(const CompanionRange &row, const QString &role, double v, const FlowLookups &lookups,
                             int point, int column, double *signal)
{
    if (!row.found())
        return Outcome::fieldFailure(MissingRoleMessage(role), QStringLiteral("szwd_sublljspt"));
    if (CompanionSignal(row, v, lookups, signal))
        return {};
    // A sensor table that cannot be read has been reported by the table; a range without a
    // span has no signal.
    const QString message = row.bySensorTable()
                                ? QStringLiteral("请输入正确的数字！")
                                : (role == kPressureOnly || role == kSupplyRole ? QStringLiteral("请输入正确的压力补偿量程！")
                                                                                : QStringLiteral("请输入正确的温度补偿量程！"));
    return point < 0 ? Outcome::fieldFailure(message, QStringLiteral("szwd_sublljspt"))
                     : Outcome::cellFailure(message, point, column);
}

bool CompanionSignal(const CompanionRange &row, double v, const FlowLookups &lookups, double *signal)
{
    if (row.bySensorTable()) {
        bool ok = true;
        *signal = lookups.ReferenceTableValue(GraduationOfSignal(row.signalName),
                                              row.signalName.contains(QStringLiteral("热电偶")), v, &ok);
        return ok;
    }
    if (row.lc1 == row.lc0)
        return false;
    *signal = row.s0 + (v - row.lc0) * (row.s1 - row.s0) / (row.lc1 - row.lc0);
    return true;
}

double ScaleToFlowUnit(const QString &flowUnit, double x)
{
    if (flowUnit.contains(QStringLiteral("kg")))
        x *= 1000;
    if (flowUnit.contains(QLatin1Char('s')))
        x /= 3600;
    return x;
}

double ScaleToHeatUnit(const QString &heatUnit, bool perHour, double x)
{
    if (heatUnit.contains(QStringLiteral("GJ")))
        x /= 1000;
    if (perHour && heatUnit.contains(QLatin1Char('h')))
        x *= 3600;
    return x;
}

QString TotalUnit(const QString &flowUnit)
{
    return flowUnit.section(QLatin1Char('/'), 0, 0);
}

double NumberOrZero(const QString &text)
{
    double value = 0;
    return ReadNumber(text, &value) ? value : 0;
}

QString PermissibleErrorText(const QString &jddj, const QString &current)
{
    const QString digits = NumericCharsOnly(jddj);
    static const QList<QPair<QString, QString>> texts = {
        {QStringLiteral("0.05"), QStringLiteral("±0.05%")}, {QStringLiteral("0.1"), QStringLiteral("±0.10%")},
        {QStringLiteral("0.2"), QStringLiteral("±0.20%")},  {QStringLiteral("0.5"), QStringLiteral("±0.50%")},
        {QStringLiteral("1.0"), QStringLiteral("±1.00%")}};
    for (const auto &[cls, text] : texts)
        if (digits == cls)
            return text;
    return current;
}

const char *const kGasComponentNames[kGasComponents] = {"CO2",     "N2",      "H2",      "CO",    "CH4",   "C2H6",
                                                        "C3H8",    "i-C4H10", "n-C4H10", "i-C5H12", "n-C5H12",
                                                        "C6H14",   "C7H16",   "C8H18",   "H2O",   "H2S",   "O2"};

Outcome CompositionFromCells(const QStringList &cells, aga8::Composition *x)
{
    std::array<double, aga8::kListedComponents> percent{};
    for (int i = 0; i < kGasComponents; ++i) {
        const QString text = i < cells.size() ? cells[i].trimmed() : QString();
        if (!text.isEmpty() && !ReadNumber(text, &percent[i]))
            return Outcome::fieldFailure(
                QStringLiteral("天然气组分“%1”的值“%2”不是有效的数字！").arg(QLatin1String(kGasComponentNames[i]), text),
                QStringLiteral("szwd_sublljs5"));
    }
    // The record keeps mole per cent; AGA 8 takes fractions.
    *x = aga8::CompositionFromListed(percent, true);
    return {};
}

Outcome OrificeCoefficient(double dp, double density, double qmax, double *k)
{
    const double under = dp * density * 1000;
    if (!(under > 0))
        return Outcome::fieldFailure(kCalculationFault, QString());
    *k = qmax / std::sqrt(under);
    return {};
}

Outcome OrificeReferenceCoefficient(double c, double epsilon, double d, double pi, double beta, double *k)
{
    const double under = 1 - std::pow(beta, 4);
    if (!(under > 0))
        return Outcome::fieldFailure(kCalculationFault, QString());
    *k = pi * (std::sqrt(2.0) / 4) * d * d * c * epsilon / std::sqrt(under) * 3.6;
    if (!std::isfinite(*k))
        return Outcome::fieldFailure(kCalculationFault, QString());
    return {};
}

double VortexFrequency(double q, double k)
{
    return q * k / 3600;
}

Outcome VortexFlow(double f, double k, double *q)
{
    if (k == 0)
        return Outcome::fieldFailure(QStringLiteral("流量系数不能为零！"), QString());
    *q = f * 3600 / k;
    return {};
}

Outcome VortexCoefficient(double f, double q, double *k)
{
    if (q == 0)
        return Outcome::fieldFailure(QStringLiteral("流量不能为零！"), QString());
    *k = f / q * 3600;
    return {};
}

} // namespace flow
