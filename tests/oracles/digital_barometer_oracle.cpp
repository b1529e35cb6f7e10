// The digital barometer (数字式气压计, JJG 1084), by the rules of its computation as the record
// keeps them: one row of szwd_qyj a point, the standard's and the barometer's readings of two
// pressure cycles, rising and falling (b11 q11 b12 q12, b21 q21 b22 q22), the standard's
// correction bc and the barometer's height-difference correction qc (a blank correction is none,
// 0). Worked here from the stored record alone, apart from the program's computations.
//
// - The maximum permissible error E of the class, by its exact text: 0.01级 0.1 hPa, 0.02级 0.2,
//   0.03级 0.3, 0.04级 0.4, 0.05级 0.5, 0.1级 1.0, 0.2级 2.0, 0.5级 5.0; fbl reads "±" E with one
//   decimal. Without one of these classes there is none (the computation does not run).
// - Per point, at the result format xh1 ("0.00" when blank): bavg and qavg the means of the
//   standard's and the barometer's four readings; the rising errors q11 − b11 − bc + qc and
//   q21 − b21 − bc + qc, their mean qavg1; the falling ones likewise from q12, b12 and q22, b22,
//   their mean qavg2; qhc the larger of |q11 − q12| and |q21 − q22|; qwc qavg1 when larger in
//   magnitude than qavg2, else qavg2 (at 10 decimals). A reading blank or no number leaves the
//   point without any of them (a blank reading is no reading of 0).
// - scz0 the largest qhc over the points (0 without points), once every point is worked.
#include "oracle.h"

#include <cmath>

// Its own namespace: the oracles are compiled in batches, several files in one unit.
namespace digital_barometer_oracle {

const QString kTable = QStringLiteral("szwd_qyj");

oracle::Figures Figures(const oracle::Stored &s)
{
    oracle::Figures out;
    const QString mask = s.field("xh1").trimmed().isEmpty() ? QStringLiteral("0.00") : s.field("xh1").trimmed();
    const QList<std::pair<QString, double>> classes{{"0.01级", 0.1}, {"0.02级", 0.2}, {"0.03级", 0.3},
                                                    {"0.04级", 0.4}, {"0.05级", 0.5}, {"0.1级", 1.0},
                                                    {"0.2级", 2.0},  {"0.5级", 5.0}};
    QString fbl;
    for (const auto &[name, e] : classes)
        if (s.field("sfsj") == name)
            fbl = QStringLiteral("±") + oracle::AtFormat(e, QStringLiteral("0.0"));
    out << oracle::Expected{{}, -1, "fbl", fbl};

    bool all = true;
    double largest = 0;
    for (int r = 0; r < s.rows(kTable); ++r) {
        const auto at = [&](const char *column) { return oracle::Number(s.cell(kTable, r, QLatin1String(column))); };
        const auto correction = [&](const char *column) -> std::optional<double> {
            const QString text = s.cell(kTable, r, QLatin1String(column));
            return text.trimmed().isEmpty() ? std::optional<double>(0) : oracle::Number(text);
        };
        const auto b11 = at("b11"), q11 = at("q11"), b12 = at("b12"), q12 = at("q12");
        const auto b21 = at("b21"), q21 = at("q21"), b22 = at("b22"), q22 = at("q22");
        const auto bc = correction("bc"), qc = correction("qc");
        QHash<QString, QString> figure;
        if (b11 && q11 && b12 && q12 && b21 && q21 && b22 && q22 && bc && qc) {
            const double up = ((*q11 - *b11 - *bc + *qc) + (*q21 - *b21 - *bc + *qc)) / 2;
            const double down = ((*q12 - *b12 - *bc + *qc) + (*q22 - *b22 - *bc + *qc)) / 2;
            const double h = std::max(std::fabs(*q11 - *q12), std::fabs(*q21 - *q22));
            const bool upLarger = std::llround(std::fabs(up) * 1e10) > std::llround(std::fabs(down) * 1e10);
            const auto at = [&mask](double value) { return oracle::AtFormat(oracle::Decimal(value), mask); };
            figure = {{"bavg", at((*b11 + *b12 + *b21 + *b22) / 4)},
                      {"qavg", at((*q11 + *q12 + *q21 + *q22) / 4)},
                      {"qavg1", at(up)},
                      {"qavg2", at(down)},
                      {"qhc", at(h)},
                      {"qwc", at(upLarger ? up : down)}};
            largest = std::max(largest, h);
        } else {
            all = false;
        }
        for (const char *column : {"bavg", "qavg", "qavg1", "qavg2", "qhc", "qwc"})
            out << oracle::Expected{kTable, r, column, figure.value(QLatin1String(column))};
    }
    out << oracle::Expected{{}, -1, "scz0", all ? oracle::AtFormat(oracle::Decimal(largest), mask) : QString()};
    return out;
}

} // namespace digital_barometer_oracle

QK_ORACLE(QStringLiteral("数字式气压计"), QStringList{digital_barometer_oracle::kTable}, digital_barometer_oracle::Figures);
