// The JJF 1664 digital display's derivation (temperature_derivation.h).
#include "digital_display_math.h"
#include "temperature_derivation.h"

#include "publicfun.h"

using namespace indicator;
using tempderive::FigureList;

namespace {

const QString kWdszPage = QStringLiteral("标称电量值法");
// In the order in which the readings w11, w12, w21 and w22 are put into the cells below.
const QString kWdszNames[4] = {QStringLiteral("第一次 上行程"), QStringLiteral("第一次 下行程"),
                               QStringLiteral("第二次 上行程"), QStringLiteral("第二次 下行程")};

} // namespace

namespace display {

// Recomputes the figures from the stored record alone. An empty text is recorded where a reading
// is missing, whereas a figure whose computation is refused is left out altogether.
derivation::Figures DeriveWdsz(const derivation::StoredRecord &r)
{
    derivation::Figures out;
    const QString format = ValueFormat(r.field(QStringLiteral("scz8")));
    const AllowedErrorInput allowance{r.field(QStringLiteral("jiezhi")), r.field(QStringLiteral("lc0")),
                                      r.field(QStringLiteral("lc1")),    r.field(QStringLiteral("fbl")),
                                      r.field(QStringLiteral("zdyxwc")), r.field(QStringLiteral("jddj"))};
    QString allowed;
    if (ComputeAllowedError(allowance, &allowed).ok)
        FigureList(&out, QStringLiteral("参数计算"), kWdszPage).field(QStringLiteral("yxwc"), allowed);

    // The one method: the points' electrical values, then the means and errors of their readings.
    const QString table = QStringLiteral("r_temp");
    FigureList points(&out, QStringLiteral("检定点设定"), kWdszPage);
    QList<NominalCells> cells;
    bool complete = true;
    for (int i = 0; i < r.rowCount(table); ++i) {
        const QString point = r.cell(table, i, QStringLiteral("jdd"));
        if (const std::optional<QString> value = tempderive::ElectricalValue(r.field(QStringLiteral("fdh")), point))
            points.cell(table, i, QStringLiteral("dlz"), *value);
        cells << NominalCells{point,
                              {r.cell(table, i, QStringLiteral("w11")), r.cell(table, i, QStringLiteral("w12")),
                               r.cell(table, i, QStringLiteral("w21")), r.cell(table, i, QStringLiteral("w22"))}};
        // One row that fails the check is enough to withhold the largest error further down.
        complete = complete && CheckNominalReadings({cells.last()}, kWdszNames).ok;
    }
    const std::optional<Correction> correction = tempderive::ElectricalCorrection(r);
    // The allowed error and the electrical values are already in the result and do not depend on
    // the correction.
    if (!correction)
        return out;
    FigureList results(&out, QStringLiteral("误差计算"), kWdszPage);
    // Each row is computed by itself so that one bad row does not cost the others their figures.
    // With three points and a blank reading in the second, rows 0 and 2 get their mean and error,
    // while row 1 and the largest error become empty.
    for (int i = 0; i < cells.size(); ++i) {
        DisplayResult one;
        if (!CheckNominalReadings({cells[i]}, kWdszNames).ok) {
            results.cell(table, i, QStringLiteral("tzz"), QString());
            results.cell(table, i, QStringLiteral("wc"), QString());
        } else if (ComputeDisplayErrors({cells[i]}, *correction, format, &one).ok) {
            results.cell(table, i, QStringLiteral("tzz"), one.means.value(0));
            results.cell(table, i, QStringLiteral("wc"), one.errors.value(0));
        }
    }
    // The largest error needs all rows in one computation. If a row passes the check but is
    // refused by the computation, nothing is recorded for it.
    DisplayResult all;
    if (!complete)
        results.field(QStringLiteral("sjzdwc"), QString());
    else if (ComputeDisplayErrors(cells, *correction, format, &all).ok)
        results.field(QStringLiteral("sjzdwc"), all.maxError);
    return out;
}

} // namespace display
