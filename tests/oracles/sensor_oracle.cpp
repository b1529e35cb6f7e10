// The JJG 860 static pressure sensor (压力传感器), by the regulation's rules as the record keeps
// them. The only figure the record derives is the zero drift ljrlwd1 from the five zero readings
// tszd1 … tszd5 (taken at the marks 0, 15, 30, 45 and 60): the difference tszd1 − tszdk
// (k = 2 … 5) of the largest magnitude, with its sign, the earlier mark winning a tie and 0 when
// all are equal, at the format scz2 ("0.00" when blank). Nothing else (range, units, the output
// readings of the grid) enters it. Blank while a zero reading is blank; nothing can be said while
// one is no number. Worked here from the stored record alone, apart from the program's
// computations.
#include "oracle.h"

#include <cmath>

// Its own namespace: the oracles are compiled in batches, several files in one unit.
namespace pressure_sensor_oracle {

oracle::Figures Figures(const oracle::Stored &s)
{
    double zero[5] = {};
    bool blank = false;
    for (int k = 0; k < 5; ++k) {
        const QString text = s.field(QStringLiteral("tszd%1").arg(k + 1));
        if (text.trimmed().isEmpty()) {
            blank = true;
            continue;
        }
        const auto value = oracle::Number(text);
        if (!value)
            return {};
        zero[k] = *value;
    }
    if (blank)
        return {oracle::Expected{{}, -1, "ljrlwd1", QString()}};
    double drift = 0;
    for (int k = 1; k < 5; ++k) {
        // As the decimals it is (1.000 − 0.9995 is 0.0005, not 0.00049…).
        const double d = std::round((zero[0] - zero[k]) * 1e10) / 1e10;
        if (std::llround(std::fabs(d) * 1e10) > std::llround(std::fabs(drift) * 1e10))
            drift = d;
    }
    const QString format = s.field("scz2").trimmed().isEmpty() ? QStringLiteral("0.00") : s.field("scz2").trimmed();
    return {oracle::Expected{{}, -1, "ljrlwd1", oracle::AtFormat(drift, format)}};
}

} // namespace pressure_sensor_oracle

QK_ORACLE(QStringLiteral("压力传感器"), QStringList{}, pressure_sensor_oracle::Figures);
