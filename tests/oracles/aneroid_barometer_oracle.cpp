// The aneroid barometer and barograph (空盒气压表/计, JJG 272), by the rules of its two
// computations as the record keeps them. Worked here from the stored record alone, apart from
// the program's computations. A cell blank or no number is no reading of 0: what needs it is
// not worked.
//
// - The temperature test, two rows of szwd_subyljd4 (correction xz111, the standard's pressure
//   xz112, the temperature xz121, the instrument's reading xz122), at the result format xh1
//   ("0.00" when blank): each row's pressure difference Δp = pressure + correction − reading in
//   xz131; then, once both rows are worked, sz6 = t2 − t1, scz0 = Δp2 − Δp1 and the coefficient
//   fbl = (Δp2 − Δp1) / (t2 − t1), which equal temperatures leave without one.
// - The indication test, the rows of szwd_subyljd1 (the standard's indication bzz, its correction
//   xz11, the temperature xz21, the instrument's reading xz22), with the coefficient k the record
//   holds in fbl (none: nothing worked), at the grid format scz2: the standard's pressure
//   xz12 = bzz + xz11, the coefficient's correction xz31 = t × k, the instrument's pressure
//   xz32 = reading + t × k, the difference xz41 = xz12 − xz32.
#include "oracle.h"

#include <cmath>

// Its own namespace: the oracles are compiled in batches, several files in one unit.
namespace aneroid_barometer_oracle {

const QString kTemperatureTable = QStringLiteral("szwd_subyljd4");
const QString kIndicationTable = QStringLiteral("szwd_subyljd1");

// A value at a mask; a blank mask is the shortest decimal form.
QString Written(double value, const QString &mask)
{
    value = oracle::Decimal(value);
    if (!mask.trimmed().isEmpty())
        return oracle::AtFormat(value, mask);
    const QString text = QString::number(QString::number(value, 'g', 15).toDouble(), 'g', 15);
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

oracle::Figures Figures(const oracle::Stored &s)
{
    oracle::Figures out;
    const QString resultMask = s.field("xh1").trimmed().isEmpty() ? QStringLiteral("0.00") : s.field("xh1").trimmed();
    std::optional<double> t[2], dp[2];
    for (int i = 0; i < 2; ++i) {
        const auto at = [&](const char *column) { return oracle::Number(s.cell(kTemperatureTable, i, QLatin1String(column))); };
        const auto correction = at("xz111"), pressure = at("xz112"), temperature = at("xz121"), reading = at("xz122");
        if (correction && pressure && temperature && reading) {
            t[i] = *temperature;
            dp[i] = *pressure + *correction - *reading;
        }
        if (i < s.rows(kTemperatureTable))
            out << oracle::Expected{kTemperatureTable, i, "xz131", dp[i] ? Written(*dp[i], resultMask) : QString()};
    }
    const bool both = t[0] && t[1];
    const bool worked = both && !oracle::Same10(*t[0], *t[1]);
    out << oracle::Expected{{}, -1, "sz6", both ? Written(*t[1] - *t[0], resultMask) : QString()}
        << oracle::Expected{{}, -1, "scz0", both ? Written(*dp[1] - *dp[0], resultMask) : QString()}
        << oracle::Expected{{}, -1, "fbl",
                            worked ? Written((*dp[1] - *dp[0]) / (*t[1] - *t[0]), resultMask) : QString()};

    const std::optional<double> k = oracle::Number(s.field("fbl"));
    const QString mask = s.field("scz2");
    for (int r = 0; r < s.rows(kIndicationTable); ++r) {
        const auto at = [&](const char *column) { return oracle::Number(s.cell(kIndicationTable, r, QLatin1String(column))); };
        if (s.cell(kIndicationTable, r, "bzz").trimmed().isEmpty())
            continue;
        const auto p0 = at("bzz"), c = at("xz11"), temperature = at("xz21"), reading = at("xz22");
        const bool row = k && p0 && c && temperature && reading;
        const double standard = row ? *p0 + *c : 0, correction = row ? *temperature * *k : 0;
        const double instrument = row ? *reading + correction : 0;
        out << oracle::Expected{kIndicationTable, r, "xz12", row ? Written(standard, mask) : QString()}
            << oracle::Expected{kIndicationTable, r, "xz31", row ? Written(correction, mask) : QString()}
            << oracle::Expected{kIndicationTable, r, "xz32", row ? Written(instrument, mask) : QString()}
            << oracle::Expected{kIndicationTable, r, "xz41", row ? Written(standard - instrument, mask) : QString()};
    }
    return out;
}

} // namespace aneroid_barometer_oracle

QK_ORACLE(QStringLiteral("空盒气压表/计"), (QStringList{aneroid_barometer_oracle::kTemperatureTable, aneroid_barometer_oracle::kIndicationTable}),
          aneroid_barometer_oracle::Figures);
