#include "pressure_math.h"

// Bodies follow; for now each rule refuses, so that callers can be built against the header.

namespace pressure {

namespace {
Outcome NotYet()
{
    Outcome o;
    o.ok = false;
    o.message = QStringLiteral("not implemented");
    return o;
}
} // namespace

Outcome Outcome::fieldFailure(const QString &text, const QString &field, bool firstPage)
{
    Outcome o;
    o.ok = false;
    o.message = text;
    o.field = field;
    o.firstPage = firstPage;
    return o;
}

Outcome Outcome::cellFailure(const QString &text, int row, int column)
{
    Outcome o;
    o.ok = false;
    o.message = text;
    o.row = row;
    o.column = column;
    return o;
}

QStringList DeviceTypes() { return {kOrdinaryGauge, kPrecisionGauge}; }
QStringList ListDeviceTypes() { return {QStringLiteral("全部"), kOrdinaryGauge, kPrecisionGauge}; }
QStringList VerdictItems() { return {}; }
QStringList InitialClassList() { return {}; }
MethodRule ApplyMethodRule(const QString &) { return {}; }
QString ValueFormat(const QString &) { return QStringLiteral("0.00"); }
QString CompleteClassText(const QString &sfsj) { return sfsj; }
ClassPercent ClassPercentOf(const QString &) { return {}; }
Outcome ComputeAllowedError(const GaugeFields &, QString *) { return NotYet(); }
int PrecisionCycles(int) { return 1; }
Outcome ComputeErrors(GaugeLayout, Grid *, const QString &) { return NotYet(); }
Outcome ComputeSetPointErrors(Grid *, const QString &, const QString &) { return NotYet(); }
Outcome DeriveVerdict(const VerdictInput &, VerdictResult *) { return NotYet(); }
Outcome CheckRange(const QString &, const QString &, const QString &, double *, double *) { return NotYet(); }
Outcome CheckPointSetting(const QString &, const QString &, const QString &, const QString &) { return NotYet(); }
Outcome GenerateSetPoints(const QString &, const QString &, const QString &, const QString &, QStringList *)
{
    return NotYet();
}
QStringList ControlModes() { return {}; }

} // namespace pressure
