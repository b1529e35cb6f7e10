#include "run_series.h"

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

QString RunMismatchMessage()
{
    return QStringLiteral("运行的步骤与检定点不符，读数未写入！");
}

Outcome ReadRunValues(const StepTable &steps, const std::function<QString(const QString &, double)> &write,
                      QStringList *values)
{
    QStringList out;
    for (int i = 0; i < steps.size(); ++i) {
        const ProcessStep &step = steps[i];
        double value = 0;
        if (IsBlank(step.ds))
            out << QString();
        else if (ParseDecimal(step.ds, &value))
            out << write(step.ds.trimmed(), value);
        else
            return Outcome::fieldFailure(
                BadNumberMessage(QStringLiteral("第%1步（检测点 %2，%3）").arg(i + 1).arg(step.bzd, step.xc),
                                 QStringLiteral("读数"), step.ds),
                QString());
    }
    *values = out;
    return {};
}

} // namespace transmitters
