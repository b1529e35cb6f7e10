#include "digital_display_math.h"

#include "numtext.h"
#include "publicfun.h"

#include <array>

using namespace indicator;

namespace display {

namespace {

const QString kDash = QStringLiteral("-");

// A blank point counts 0 (the point cells are the program's, not readings); "-" counts the
// point; blank readings have stopped the computation before.
bool NumberOrDefault(const QString &text, double fallbackForDash, double *value)
{
    if (IsBlank(text)) {
        *value = 0;
        return true;
    }
    if (text.trimmed() == kDash) {
        *value = fallbackForDash;
        return true;
    }
    return ParseDecimal(text.trimmed(), value);
}

} // namespace

QList<NominalRow> DisplayRows(const QList<double> &points, const std::function<double(double)> &referenceValue)
{
    QList<NominalRow> rows;
    for (double p : points) {
        NominalRow row;
        row.jdd = GeneralNumberText(p);
        row.dlz = GeneralNumberText(referenceValue(p));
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
    const Outcome blank = CheckNominalReadings(cells, names);
    if (!blank.ok)
        return blank;
    // Every cell is checked first, so a typo loses no earlier result.
    QList<std::array<double, 5>> values;
    for (const NominalCells &c : cells) {
        std::array<double, 5> v{};
        if (!NumberOrDefault(c.point, 0, &v[0]))
            return Outcome::fail(QStringLiteral("请输入合法的数字！"));
        for (int k = 0; k < 4; ++k)
            if (!NumberOrDefault(c.readings[k], v[0], &v[k + 1]))
                return Outcome::fail(QStringLiteral("请输入合法的数字！"));
        values << v;
    }
    DisplayResult out;
    QList<double> errors;
    for (const auto &v : values) {
        double sum = 0;
        for (int k = 1; k <= 4; ++k) {
            double corrected = 0;
            QString why;
            if (!correction.apply(v[k], &corrected, &why))
                return Outcome::fail(why); // empty: the lookup has told the operator
            sum += corrected;
        }
        const double mean = sum / 4;
        errors << mean - v[0];
        out.means << FormatFloat(format, mean);
        out.errors << FormatFloat(format, mean - v[0]);
    }
    out.maxError = FormatFloat(format, LargestMagnitude(errors));
    *result = out;
    return {};
}

} // namespace display
