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

#include "numtext.h"
#include "publicfun.h"
#include "reftables.h"

#include <cmath>

namespace transmitters {

ReferenceValue ReferenceLookup(const GraduationParts &graduation)
{
    if (!graduation.sensor())
        return {};
    const QString code = graduation.code;
    const bool thermocouple = graduation.thermocouple();
    // Between the table's rows at ⌊t⌋ and ⌊t⌋ + 1. A temperature beyond the table is named
    // and gives no value: its missing rows would read as 0 and make up a nominal value.
    return [code, thermocouple](double t, bool *ok) {
        *ok = false;
        const double n = std::floor(t);
        bool found = false, read = false;
        const double low = ReferenceTableRow(code, thermocouple, qint64(n), &found, &read);
        if (!read)
            return 0.0; // the lookup has told the operator
        double high = low;
        if (found && t > n) {
            high = ReferenceTableRow(code, thermocouple, qint64(n) + 1, &found, &read);
            if (!read)
                return 0.0;
        }
        if (!found) {
            ShowInfo(QStringLiteral("温度 %1℃ 超出了分度表的范围，无法计算标称电量值！").arg(GeneralNumberText(t)));
            return 0.0;
        }
        *ok = true;
        return low + (high - low) * (t - n);
    };
}

} // namespace transmitters
