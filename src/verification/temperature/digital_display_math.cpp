/*
 * Builds the rows for new points and computes each point's mean reading and error, with the
 * largest error over all points. Parsing and correction are left to NominalValues, and the
 * caller's result is written only after they succeed.
 */
#include "digital_display_math.h"

#include "numtext.h"
#include "publicfun.h"

#include <array>

using namespace indicator;

namespace display {

QList<NominalRow> DisplayRows(const QList<double> &points, const std::function<double(double)> &referenceValue,
                              const QString &format)
{
    QList<NominalRow> rows;
    for (double p : points) {
        NominalRow row;
        row.jdd = FormatFloat(format, p);
        row.dlz = FormatFloat(QStringLiteral("0.000"), referenceValue(p));
        row.xz1 = QStringLiteral("上行程");
        row.xz2 = QStringLiteral("下行程");
        rows << row;
    }
    return rows;
}

Outcome ComputeDisplayErrors(const QList<NominalCells> &cells, const Correction &correction, const QString &format,
                             DisplayResult *result)
{
    static const QString names[4] = {QStringLiteral("第一次 上行程"), QStringLiteral("第一次 下行程"),
                                     QStringLiteral("第二次 上行程"), QStringLiteral("第二次 下行程")};
    // Every cell is checked first, so a typo loses no earlier result.
    QList<std::array<double, 5>> values;
    // Each entry holds the point first and then its four corrected readings.
    if (Outcome o = NominalValues(cells, names, correction, &values); !o.ok)
        return o;
    DisplayResult out;
    QList<double> errors;
    for (const auto &v : values) {
        // Point 100 with readings 100.1, 100.3, 100.2 and 100.4 gives a mean of 100.25 and an
        // error of 0.25. The error is taken from the unrounded mean, and the largest error is
        // likewise chosen before formatting.
        const double mean = (v[1] + v[2] + v[3] + v[4]) / 4;
        errors << mean - v[0];
        out.means << FormatFloat(format, mean);
        out.errors << FormatFloat(format, mean - v[0]);
    }
    out.maxError = FormatFloat(format, LargestMagnitude(errors));
    *result = out;
    return {};
}

} // namespace display
