#include "signal_names.h"

namespace transmitters {

GraduationParts SplitGraduation(const QString &fdh)
{
    const QString text = fdh.trimmed();
    for (const QString &kind : {kThermocouple, kResistance})
        if (text.startsWith(kind))
            return {kind, text.mid(kind.size()).trimmed()};
    return {text, QString()};
}

QStringList TransmitterGraduations(const QStringList &signalNames)
{
    QStringList offered;
    for (const QString &name : signalNames)
        if (name.contains(QStringLiteral("热电")))
            offered << name;
    return offered;
}

QStringList RecorderGraduations(const QStringList &signalNames)
{
    QStringList offered;
    for (const QString &name : signalNames)
        if (name.contains(QStringLiteral("热电")) || name.contains(u'V'))
            offered << name;
    return offered;
}

} // namespace transmitters

#include "publicfun.h"
#include "reftables.h"

namespace transmitters {

ReferenceValue ReferenceLookup(const GraduationParts &graduation)
{
    if (!graduation.sensor())
        return {};
    const ReferenceRows rows = ShippedReferenceRows(graduation.code, graduation.thermocouple());
    // The one checked lookup: a temperature beyond the table is refused, naming it and the
    // graduation; its missing rows never make up a nominal value.
    return [rows](double t, bool *ok) {
        const ::ReferenceTableResult v = LookUpReferenceValue(rows, t);
        *ok = v.found();
        if (v.status == ::ReferenceTableResult::Outside)
            ShowInfo(v.refusal);
        return v.found() ? v.value : 0.0;
    };
}

ReferenceValue QuietReferenceLookup(const GraduationParts &graduation)
{
    if (!graduation.sensor())
        return {};
    // A graduation without a shipped table is told at the button that reads it, not here.
    if (ReferenceTableName(graduation.code, graduation.thermocouple()).isEmpty())
        return [](double, bool *ok) {
            *ok = false;
            return 0.0;
        };
    const ReferenceRows rows = ShippedReferenceRows(graduation.code, graduation.thermocouple());
    return [rows](double t, bool *ok) {
        const ::ReferenceTableResult v = LookUpReferenceValue(rows, t);
        *ok = v.found();
        return v.found() ? v.value : 0.0;
    };
}

} // namespace transmitters
