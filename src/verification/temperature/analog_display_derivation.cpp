// The JJF 1664 analog display's derivation (temperature_derivation.h).
#include "analog_display_math.h"
#include "temperature_derivation.h"

#include "publicfun.h"

using tempderive::FigureList;

namespace {

const QString kWdmnDeviation = QStringLiteral("偏差指示");
const QString kWdmnFullRange = QStringLiteral("全量程指示");
const QString kWdmnDashMark = QStringLiteral("-");

// Works each stored row by itself: the row is handed to ComputeDeviationErrors as a list of one,
// so a refused row loses only its own figures and the rows after it are still derived. A row ends
// in one of three ways: eight computed figures, eight empty ones when a reading is blank, or none
// at all when the computation refuses.
void WdmnDeviation(const derivation::StoredRecord &r, const QString &format, const ReferenceRows &table,
                   derivation::Figures *out)
{
    const QString rows = QStringLiteral("r_temp");
    QList<display::DeviationCells> cells;
    QList<bool> blanks;
    for (int i = 0; i < r.rowCount(rows); ++i) {
        display::DeviationCells c;
        c.bzz = r.cell(rows, i, QStringLiteral("bzz"));
        for (int m = 0; m < 3; ++m)
            c.pc[m] = r.cell(rows, i, QStringLiteral("pc%1").arg(m + 1));
        bool blank = false;
        // Rising at 0 and +d (xz11..xz14), falling at -d and 0 (xz21..xz24), two cycles each.
        for (int k = 0; k < 4; ++k) {
            c.rising[k] = r.cell(rows, i, QStringLiteral("xz1%1").arg(k + 1));
            c.falling[k] = r.cell(rows, i, QStringLiteral("xz2%1").arg(k + 1));
            blank = blank || IsBlank(c.rising[k]) || IsBlank(c.falling[k]);
        }
        cells << c;
        blanks << blank;
    }
    FigureList results(out, QStringLiteral("误差计算"), kWdmnDeviation);
    // The means beside the readings and the four errors, as the computation writes them.
    const QStringList columns{QStringLiteral("xz15"), QStringLiteral("xz16"), QStringLiteral("xz25"),
                              QStringLiteral("xz26"), QStringLiteral("wc1"),  QStringLiteral("wc2"),
                              QStringLiteral("wc3"),  QStringLiteral("wc4")};
    for (int i = 0; i < cells.size(); ++i) {
        QList<display::DeviationPointResult> one;
        // A blank among the eight readings is settled here, since ComputeDeviationErrors would
        // refuse the row and no figure would be put out. The empty texts state that the means and
        // errors of such a row are to be empty.
        if (blanks[i]) {
            for (const QString &column : columns)
                results.cell(rows, i, column, QString());
        } else if (display::ComputeDeviationErrors({cells[i]}, format, table, &one).ok && !one.isEmpty()) {
            const display::DeviationPointResult &p = one.first();
            // The order has to match columns entry for entry, as the two are joined by index
            // alone: xz15 takes meanZeroUp, xz25 takes meanMinusDown, wc1 takes errorZeroUp and
            // wc4 takes errorZeroDown.
            const QString values[8] = {p.meanZeroUp,   p.meanPlusUp,  p.meanMinusDown,  p.meanZeroDown,
                                       p.errorZeroUp, p.errorPlusUp, p.errorMinusDown, p.errorZeroDown};
            for (int k = 0; k < 8; ++k)
                results.cell(rows, i, columns[k], values[k]);
        }
    }
}

// Follows the same plan as WdmnDeviation, one row per call of the computation, but the figures put
// out depend on which strokes the row has. A stroke marked "-" gets no figure at all, not even an
// empty one.
void WdmnFullRange(const derivation::StoredRecord &r, const QString &format, const ReferenceRows &table,
                   derivation::Figures *out)
{
    const QString rows = QStringLiteral("r_temp3");
    QList<display::FullRangeCells> cells;
    QList<bool> blanks;
    for (int i = 0; i < r.rowCount(rows); ++i) {
        display::FullRangeCells c;
        c.bzz = r.cell(rows, i, QStringLiteral("bzz"));
        c.dlz = r.cell(rows, i, QStringLiteral("dlz"));
        bool blank = false;
        for (int k = 0; k < 2; ++k) {
            c.rising[k] = r.cell(rows, i, QStringLiteral("xz1%1").arg(k + 1));
            c.falling[k] = r.cell(rows, i, QStringLiteral("xz2%1").arg(k + 1));
        }
        // A stroke marked "-" ends at no reading and is never worked.
        for (int k = 0; k < 2; ++k)
            blank = blank || (c.rising[0].trimmed() != kWdmnDashMark && IsBlank(c.rising[k]))
                    || (c.falling[0].trimmed() != kWdmnDashMark && IsBlank(c.falling[k]));
        cells << c;
        blanks << blank;
    }
    FigureList results(out, QStringLiteral("误差计算"), kWdmnFullRange);
    for (int i = 0; i < cells.size(); ++i) {
        // The first reading of a stroke decides for both cycles. An empty first reading is not the
        // mark, so that stroke still counts as worked and makes the row blank.
        const bool rising = cells[i].rising[0].trimmed() != kWdmnDashMark;
        const bool falling = cells[i].falling[0].trimmed() != kWdmnDashMark;
        // The rising stroke's errors in mV/Ω and ℃ (wc1, wc3), the falling stroke's (wc2, hcwc).
        QList<std::pair<QString, QString>> figures;
        QList<display::FullRangePointResult> one;
        // One missing reading empties the errors of both worked strokes, not just its own. With
        // "-" as the first rising reading and falling readings "100.1" and "", only wc2 and hcwc
        // are put out, both empty.
        if (blanks[i]) {
            if (rising)
                figures << std::pair{QStringLiteral("wc1"), QString()} << std::pair{QStringLiteral("wc3"), QString()};
            if (falling)
                figures << std::pair{QStringLiteral("wc2"), QString()} << std::pair{QStringLiteral("hcwc"), QString()};
            for (const auto &[column, value] : figures)
                results.cell(rows, i, column, value);
            continue;
        }
        // A refused row adds no figures, unlike a blank one, which adds empty ones.
        if (!display::ComputeFullRangeErrors({cells[i]}, format, table, &one).ok || one.isEmpty())
            continue;
        const display::FullRangePointResult &p = one.first();
        if (p.rising)
            figures << std::pair{QStringLiteral("wc1"), p.risingValue} << std::pair{QStringLiteral("wc3"), p.risingTemp};
        if (p.falling)
            figures << std::pair{QStringLiteral("wc2"), p.fallingValue} << std::pair{QStringLiteral("hcwc"), p.fallingTemp};
        for (const auto &[column, value] : figures)
            results.cell(rows, i, column, value);
    }
}

} // namespace

namespace display {

// Allowance and point figures come first because they need neither e nor the table; when either of
// these is missing they are still returned, without means or errors.
derivation::Figures DeriveWdmn(const derivation::StoredRecord &record)
{
    derivation::Figures out;
    // Any text in jdff other than the full-range one, an empty one included, leads to the
    // deviation branch.
    const bool fullRange = record.field(QStringLiteral("jdff")) == kWdmnFullRange;
    analog::AllowanceFigures(record, &out);
    analog::PointValueFigures(record, fullRange, &out);
    // The computations need e given as a number (it enters no formula) and the graduation's
    // table for the electrical figures.
    const std::optional<ReferenceRows> table = tempderive::TableOf(record.field(QStringLiteral("fdh")));
    if (!tempderive::CorrectionE(record) || !table)
        return out;
    const QString format = indicator::ValueFormat(record.field(QStringLiteral("scz8")));
    if (fullRange)
        WdmnFullRange(record, format, *table, &out);
    else
        WdmnDeviation(record, format, *table, &out);
    return out;
}

} // namespace display
