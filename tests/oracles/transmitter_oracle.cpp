// The JJG 882 pressure transmitter (压力变送器), by the regulation's rules as the record keeps
// them: one row a point, the nominal pressure bzz in the pressure range lc0..lc1, the
// transmitter's output range scz4..scz5 in the unit scz6, readings rising and falling for each of
// the record's cycles (xszbdl, blank meaning one). Worked here from the stored record alone,
// apart from the program's computations.
//
// - The theoretical output of a point: (bzz − lc0) × (scz5 − scz4) / (lc1 − lc0) + scz4, kept in
//   dlz at the value format xh1 ("0.00" when blank), the pressure range rising (lc1 above lc0)
//   and the output limits apart.
// - A point's error: the reading minus the theoretical output as written, over the cycles rising
//   then falling, the first of the largest magnitude kept with its sign; its hysteresis the
//   largest |rising − falling|. Blank until every reading of the record's cycles is there.
// - MPE and hysteresis limit: the class's percentage of the output span |scz5 − scz4| ("0.05级"
//   0.05 … "2.5级" 2.5); the limit at first verification ("首次检定") is 0.8 × the MPE, else the
//   MPE. fbl reads "±" MPE, sz5 the limit, both at the value format.
// - The largest error (the first of the largest magnitude, signed) and hysteresis over the
//   points, each "合格" when not over its allowance (judged unrounded, at 10 decimals), and the
//   failed items: "示值误差允许:" fbl unit "，实测:" scz0 unit ";", "回程误差允许:" sz5 …, then the
//   static-pressure line when 静压影响 reads "不合格".
#include "oracle.h"

#include <cmath>

// Its own namespace: the oracles are compiled in batches, several files in one unit.
namespace pressure_transmitter_oracle {

const QString kTransmitterTable = QStringLiteral("szwd_subyljd4");

bool Larger(double a, double b)
{
    return std::llround(std::fabs(a) * 1e10) > std::llround(std::fabs(b) * 1e10);
}

oracle::Figures Figures(const oracle::Stored &s)
{
    oracle::Figures out;
    const QString mask = s.field("xh1").trimmed().isEmpty() ? QStringLiteral("0.00") : s.field("xh1").trimmed();
    const auto lc0 = oracle::Number(s.field("lc0")), lc1 = oracle::Number(s.field("lc1"));
    const auto low = oracle::Number(s.field("scz4")), high = oracle::Number(s.field("scz5"));
    // Any two pressure limits and two output limits that differ give each point its output; the
    // computation itself asks for the units and a rising pressure range.
    const bool ranged = lc0 && lc1 && !oracle::Same10(*lc0, *lc1) && low && high && !oracle::Same10(*low, *high);
    const bool computable = ranged && !s.field("lcdw").trimmed().isEmpty() && std::llround((*lc1 - *lc0) * 1e10) > 0
                            && !s.field("scz6").trimmed().isEmpty();
    const QString cyclesText = s.field("xszbdl").trimmed();
    const int cycles = cyclesText.isEmpty() ? 1
                       : cyclesText == QStringLiteral("1") ? 1
                       : cyclesText == QStringLiteral("2") ? 2
                       : cyclesText == QStringLiteral("3") ? 3
                                                             : 0;
    const QList<std::pair<QString, std::pair<double, double>>> classes{
        {"0.05级", {0.05, 0.04}}, {"0.075级", {0.075, 0.06}}, {"0.1级", {0.1, 0.08}}, {"0.2级", {0.2, 0.16}},
        {"0.25级", {0.25, 0.2}},  {"0.5级", {0.5, 0.4}},      {"1.0级", {1.0, 0.8}},  {"1.5级", {1.5, 1.2}},
        {"2.0级", {2.0, 1.6}},    {"2.5级", {2.5, 2.0}}};
    std::optional<std::pair<double, double>> percent;
    for (const auto &[name, value] : classes)
        if (name == s.field("sfsj"))
            percent = value;
    const QString category = s.field("sz0");
    const bool outputRanged = !s.field("scz6").trimmed().isEmpty() && low && high && !oracle::Same10(*low, *high);

    double largestError = 0, largestHysteresis = 0;
    bool allMeasured = true;
    for (int r = 0; r < s.rows(kTransmitterTable); ++r) {
        const auto pressure = oracle::Number(s.cell(kTransmitterTable, r, "bzz"));
        if (!pressure)
            continue;
        // The expected output from the ranges; without them, the one written beside the readings.
        std::optional<double> expected = oracle::Number(s.cell(kTransmitterTable, r, "dlz"));
        if (ranged) {
            const QString expectedText =
                oracle::AtFormat((*pressure - *lc0) * (*high - *low) / (*lc1 - *lc0) + *low, mask);
            out << oracle::Expected{kTransmitterTable, r, "dlz", expectedText};
            expected = expectedText.toDouble();
        }
        if (cycles == 0)
            continue;
        double error = 0, hysteresis = 0;
        bool measured = expected.has_value();
        for (int c = 1; c <= cycles && measured; ++c) {
            // Cycle c's readings: xz1c1 rising, xz1c2 falling.
            const QString cycle = QStringLiteral("xz1") + QString::number(c);
            const auto up = oracle::Number(s.cell(kTransmitterTable, r, cycle + u'1'));
            const auto down = oracle::Number(s.cell(kTransmitterTable, r, cycle + u'2'));
            if (!up || !down) {
                measured = false;
                break;
            }
            for (const double e : {*up - *expected, *down - *expected})
                if (Larger(e, error))
                    error = e;
            if (Larger(*up - *down, hysteresis))
                hysteresis = std::fabs(*up - *down);
        }
        allMeasured = allMeasured && measured;
        out << oracle::Expected{kTransmitterTable, r, "xz211", measured ? oracle::AtFormat(error, mask) : QString()}
            << oracle::Expected{kTransmitterTable, r, "hcwc", measured ? oracle::AtFormat(hysteresis, mask) : QString()};
        if (measured) {
            if (Larger(error, largestError))
                largestError = error;
            if (Larger(hysteresis, largestHysteresis))
                largestHysteresis = hysteresis;
        }
    }
    if (!percent || category.trimmed().isEmpty() || !outputRanged)
        return out;
    const double span = std::fabs(*high - *low);
    const double mpe = percent->first * span / 100;
    const double limit = (category == QStringLiteral("首次检定") ? percent->second : percent->first) * span / 100;
    const QString fbl = QStringLiteral("±") + oracle::AtFormat(mpe, mask), sz5 = oracle::AtFormat(limit, mask);
    out << oracle::Expected{{}, -1, "fbl", fbl} << oracle::Expected{{}, -1, "sz5", sz5};
    // The results need every check of the computation: cycles, the resolution chosen, the ranges.
    if (cycles == 0 || s.field("scz2").trimmed().isEmpty() || !computable)
        return out;
    QString scz0, sz6, scz1, sz7, failed;
    if (allMeasured) {
        const QString unit = s.field("scz6");
        scz0 = oracle::AtFormat(largestError, mask);
        scz1 = oracle::AtFormat(largestHysteresis, mask);
        const bool errorFails = Larger(largestError, mpe), hysteresisFails = Larger(largestHysteresis, limit);
        sz6 = errorFails ? QStringLiteral("不合格") : QStringLiteral("合格");
        sz7 = hysteresisFails ? QStringLiteral("不合格") : QStringLiteral("合格");
        if (errorFails)
            failed += QStringLiteral("示值误差允许:") + fbl + unit + QStringLiteral("，实测:") + scz0 + unit + QStringLiteral(";\r\n");
        if (hysteresisFails)
            failed += QStringLiteral("回程误差允许:") + sz5 + unit + QStringLiteral("，实测:") + scz1 + unit + QStringLiteral(";\r\n");
        if (s.field("zdyxwc").trimmed() == QStringLiteral("不合格"))
            failed += QStringLiteral("静压允许:") + s.field("lmd") + unit + QStringLiteral("，实测:") + s.field("scz3") + unit
                      + QStringLiteral(";\r\n");
    }
    out << oracle::Expected{{}, -1, "scz0", scz0} << oracle::Expected{{}, -1, "sz6", sz6}
        << oracle::Expected{{}, -1, "scz1", scz1} << oracle::Expected{{}, -1, "sz7", sz7};
    oracle::Expected items{{}, -1, "bhgxm", failed};
    items.blankStands = s.field("sz6").trimmed().isEmpty() && s.field("sz7").trimmed().isEmpty();
    out << items;
    return out;
}

} // namespace pressure_transmitter_oracle

QK_ORACLE(QStringLiteral("压力变送器"), QStringList{pressure_transmitter_oracle::kTransmitterTable}, pressure_transmitter_oracle::Figures);
