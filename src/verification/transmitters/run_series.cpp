/*
 * Holds what the transmitter and recorder runs share: the order of the six series, access to a
 * reading by its field name, the checks before a run starts, and the reading of a finished run's
 * steps back into texts. The texts come back one per step, in step order, so a caller can match
 * them to the steps by index. Refusals are returned as an Outcome for the caller to show.
 */
#include "run_series.h"

#include "device_ops.h"
#include "numtext.h"
#include "publicfun.h"

namespace transmitters {

const RunSeries kRunSeries[6] = {{"xz11", true}, {"xz12", false}, {"xz21", true},
                                 {"xz22", false}, {"xz31", true}, {"xz32", false}};

QString *StrokeReadings::field(const QString &name)
{
    if (name == QLatin1String("xz11")) return &xz11;
    if (name == QLatin1String("xz12")) return &xz12;
    if (name == QLatin1String("xz21")) return &xz21;
    if (name == QLatin1String("xz22")) return &xz22;
    if (name == QLatin1String("xz31")) return &xz31;
    if (name == QLatin1String("xz32")) return &xz32;
    return nullptr;
}

QString StrokeReadings::reading(const QString &name) const
{
    // The cast lets this const reader share the name list of field(); the pointer is only read
    // through, so the object stays as it is.
    const QString *held = const_cast<StrokeReadings *>(this)->field(name);
    return held ? *held : QString();
}

QString RunMismatchMessage()
{
    return QStringLiteral("运行的步骤与检定点不符，读数未写入！");
}

Outcome ReadRunValues(const StepTable &steps, const std::function<QString(const QString &, double)> &write,
                      QStringList *values)
{
    // Collected apart and handed over after the last step, so a refusal midway leaves the caller's
    // list as it was.
    QStringList out;
    for (int i = 0; i < steps.size(); ++i) {
        const ProcessStep &step = steps[i];
        double value = 0;
        if (step.kept)
            out << step.ds; // the record's own reading, as it stands
        else if (IsBlank(step.ds))
            out << QString();
        else if (IsOverRange(step.ds))
            out << OverRangeText(); // no reading, kept as the word: the computation names it
        else if (ParseDecimal(step.ds, &value))
            out << write(step.ds.trimmed(), value);
        else
            return Outcome::fieldFailure(UnreadableStepMessage(steps, i), QString());
    }
    *values = out;
    return {};
}

Outcome CheckRun(RunKind kind, const RunContext &c)
{
    const Outcome noPoints = Outcome::fieldFailure(QStringLiteral("请选择需要检定的量程及检定点！"), QString());
    if (kind == RunKind::Alarm && !c.hasPoints)
        return noPoints;
    if (IsBlank(c.deviceId))
        return Outcome::fieldFailure(QStringLiteral("设备尚未联机，无法继续！"), QString());
    const bool modular = c.modelCode == QLatin1String("026") || c.modelCode == QLatin1String("086");
    if (kind != RunKind::Recording && modular && IsBlank(c.outputModule))
        return Outcome::fieldFailure(QStringLiteral("请退出本界面，重新选择通道后继续！"), QString());
    if (!c.hasPoints)
        return noPoints;
    if (IsBlank(c.graduation))
        return Outcome::fieldFailure(QStringLiteral("请选择分度号！"), QStringLiteral("fdh"));
    // The text is compared untrimmed and must equal an offered name exactly; the trimmed form only
    // goes into the message.
    if (!c.offered.contains(c.graduation))
        return Outcome::fieldFailure(
            QStringLiteral("当前标准设备不提供“%1”信号，无法执行检定过程！").arg(c.graduation.trimmed()),
            QStringLiteral("fdh"));
    return {};
}

} // namespace transmitters
