/*
 * Computes the sensor's zero drift and supplies the checks and texts its editor needs. The drift
 * rule stands in one place, ComputeZeroDrift: the button's handler calls it with the field texts,
 * and DeriveSensor with those of a stored record, so both give the same figure for the same input.
 */
#include "sensor_math.h"

#include "numtext.h"
#include "publicfun.h"

#include <cmath>

#include "point_cells.h"

namespace pressure {

gridtexts::NumberCells SensorNumberCells()
{
    // Indexed by grid column, so the order has to follow the grid: pressure, then forward and back
    // for each cycle.
    static const QStringList captions{QStringLiteral("标准压力值"),       QStringLiteral("第一次检定正行程"),
                                      QStringLiteral("第一次检定反行程"), QStringLiteral("第二次检定正行程"),
                                      QStringLiteral("第二次检定反行程"), QStringLiteral("第三次检定正行程"),
                                      QStringLiteral("第三次检定反行程")};
    return {gridtexts::ColumnsFrom(kSensorTitleRows, {0, 1, 2, 3, 4, 5, 6}), PointCellNamer(kSensorTitleRows, captions)};
}

QStringList SensorClasses()
{
    return {QStringLiteral("0.01级"), QStringLiteral("0.02级"), QStringLiteral("0.05级"), QStringLiteral("0.1级"),
            QStringLiteral("0.2级"),  QStringLiteral("0.25级"), QStringLiteral("0.5级"),  QStringLiteral("1.0级"),
            QStringLiteral("1.5级"),  QStringLiteral("2.0级"),  QStringLiteral("2.5级"),  QStringLiteral("4.0级")};
}

Outcome CheckSensorPointSetting(int cycleCount, const QString &lc0, const QString &lc1, const QString &lcdw)
{
    if (cycleCount == 0)
        return Outcome::fieldFailure(QStringLiteral("请选择循环次数！"), QStringLiteral("xszbdl"), true);
    return CheckRange(lc0, lc1, lcdw);
}

Outcome ComputeZeroDrift(const QStringList &tszd, const QString &scz2, QString *ljrlwd1)
{
    // The readings stand under "零位漂移" at the marks 0 to 60; a text that is no number is
    // named by its mark and quoted after the message.
    static const char *const marks[5] = {"0", "15", "30", "45", "60"};
    double readings[5] = {};
    for (int k = 0; k < 5; ++k) {
        // value() gives an empty text past the end of the list, so a short list is refused like a
        // blank reading.
        const QString text = tszd.value(k);
        if (IsBlank(text) || !ParseDecimal(text, &readings[k]))
            return Outcome::fieldFailure(
                QStringLiteral("请输入正确的零位漂移数据！")
                    + (IsBlank(text) ? QString()
                                     : gridtexts::NotANumberMessage(
                                           QStringLiteral("零位漂移的“%1”").arg(QLatin1String(marks[k])), text)),
                QStringLiteral("tszd%1").arg(k + 1));
    }
    // For readings 1, 1.5, 0.5, 2, 1 the differences are -0.5, 0.5, -1 and 0; the second ties and
    // is passed over, the third wins, and the drift is -1.
    double drift = 0;
    for (int k = 1; k < 5; ++k) {
        const double d = readings[0] - readings[k];
        // An equally large later difference leaves the earlier one.
        if (CompareDecimal(std::fabs(d), std::fabs(drift)) > 0)
            drift = d;
    }
    *ljrlwd1 = FormatFloat(ValueFormat(scz2), RoundDecimal(drift, 10));
    return {};
}

derivation::Figures DeriveSensor(const derivation::StoredRecord &record)
{
    QStringList readings;
    // A blank reading does not end the loop, because a later text that is no number must still
    // lead to no figure at all; a blank alone gives an empty drift.
    bool blank = false;
    for (int k = 1; k <= 5; ++k) {
        const QString text = record.field(QStringLiteral("tszd%1").arg(k));
        double value = 0;
        if (IsBlank(text))
            blank = true;
        else if (!ParseDecimal(text, &value))
            return {};
        readings << text;
    }
    QString drift;
    if (!blank && !ComputeZeroDrift(readings, record.field(QStringLiteral("scz2")), &drift).ok)
        return {};
    return {derivation::Figure{{QString(), -1, QStringLiteral("ljrlwd1")}, drift, QStringLiteral("计算"), QString()}};
}

} // namespace pressure
