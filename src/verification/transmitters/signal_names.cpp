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

#include "reftables.h"

namespace transmitters {

ReferenceValue ReferenceLookup(const GraduationParts &graduation)
{
    if (!graduation.sensor())
        return {};
    const QString code = graduation.code;
    const bool thermocouple = graduation.thermocouple();
    return [code, thermocouple](double t, bool *ok) { return ReferenceTableValue(code, thermocouple, t, ok); };
}

} // namespace transmitters
