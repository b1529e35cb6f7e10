/*
 * Works out the results of a locomotive gauge's reading grid, one pointer row at a time, without
 * touching any widget. ComputeLocomotiveErrors is the core: it reads a point through a CellReader,
 * writes the result cells back into the same grid and gathers the largest values in one of two
 * Maxima. DeriveLocomotiveGauge runs that computation on a stored record, first on each point
 * alone and then on the whole grid. LocomotiveNames supplies the cell names for the computation,
 * the check before a save and the list of number cells.
 */
#include "locomotive_gauge_math.h"

#include "grid_cells.h"
#include "numtext.h"
#include "point_cells.h"
#include "publicfun.h"

#include <cmath>

namespace pressure {

namespace {

const QString kRed = QStringLiteral("红");
const QString kBlack = QStringLiteral("黑");

// A duplex point spans two rows; the readings name their pointer.
CellNamer LocomotiveNames(bool duplex)
{
    static const QStringList captions{
        QStringLiteral("标准压力"),   QStringLiteral("指针颜色"), QStringLiteral("升压轻敲前"),
        QStringLiteral("升压轻敲后"), QStringLiteral("降压轻敲前"), QStringLiteral("降压轻敲后"),
        QStringLiteral("示值误差"),   QStringLiteral("回程误差"), QStringLiteral("轻敲位移变动量"),
        QStringLiteral("两指针示值之差")};
    // The row passed in is a grid row, headers included. In a duplex grid, row 5 is data row 3, so
    // it belongs to point 3 / 2 + 1 = 2 and to the black pointer; in a single grid it is point 4.
    return [duplex](int row, int column) {
        const int dataRow = row - kLocomotiveHeaderRows;
        if (!duplex)
            return PointCellName(dataRow + 1, captions.value(column));
        // Columns 0 and 9 hold one value for the pair and column 1 is the colour itself, so these
        // are named without a pointer.
        const QString pointer = column >= 2 && column <= 8 ? LocomotivePointerColour(dataRow) + QStringLiteral("指针")
                                                           : QString();
        return PointCellName(dataRow / 2 + 1, pointer + captions.value(column));
    };
}

// The maxima of one kind of point.
struct Maxima {
    double error = 0, hysteresis = 0, tap = 0, difference = 0;
};

// One pointer's readings of a point.
struct PointerReadings {
    double a = 0, b = 0, c = 0, d = 0;
};

bool ReadPointer(CellReader &cells, int row, PointerReadings *p)
{
    // The chain stops at the first cell that cannot be read, so the failure the caller returns
    // names the leftmost one.
    return cells.number(row, 2, &p->a) && cells.number(row, 3, &p->b) && cells.number(row, 4, &p->c)
           && cells.number(row, 5, &p->d);
}

// Error, hysteresis and tap change of one pointer row, written and offered to the maxima.
void PointerResults(Grid *grid, int row, double s, const PointerReadings &p, const QString &xh1, Maxima *maxima)
{
    // Each figure starts from its first candidate, and the later ones are offered to it. With s =
    // 500 and readings 502, 501, 503, 501 the errors are 2, 1, 3, 1, giving 3; the hysteresis is
    // -1 against 0, giving -1 and written as 1; the tap change is 1 against 2, giving 2.
    double error = p.a - s;
    for (double e : {p.b - s, p.c - s, p.d - s})
        Offer(e, &error);
    double hysteresis = p.a - p.c;
    Offer(p.b - p.d, &hysteresis);
    double tap = p.a - p.b;
    Offer(p.c - p.d, &tap);
    SetCell(grid, row, 6, gridtexts::FormatValue(xh1, Clean(error)));
    SetCell(grid, row, 7, gridtexts::FormatValue(xh1, Clean(std::fabs(hysteresis))));
    SetCell(grid, row, 8, gridtexts::FormatValue(xh1, Clean(tap)));
    // The maxima receive the computed values, not the cell texts, so the decimals of xh1 cannot
    // change which point wins.
    Offer(error, &maxima->error);
    Offer(hysteresis, &maxima->hysteresis);
    Offer(tap, &maxima->tap);
}

} // namespace

QStringList LocomotiveGridColumns()
{
    return {"bzz", "xz111", "xz112", "xz121", "xz122", "xz211", "xz212", "hcwc", "szcz", "wc"};
}

QString LocomotiveGaugeBasis()
{
    return QStringLiteral("《JJG(铁道) 193-2007 机车车辆专用压力表》");
}

QStringList LocomotiveVerdictItems()
{
    return {QStringLiteral("符合要求"), QStringLiteral("不符合要求"), kPass, kFail};
}

double LocomotiveIntermediatePoint(double upper)
{
    // An upper limit of 1000 gives 800, and 900 gives 750, raised to 800. A limit of 600 gives 600
    // again, so the point may repeat a fixed one.
    return RoundToStep(true, 100, (upper - 600) / 2 + 600);
}

Outcome LocomotivePoints(const QString &lc0, const QString &lc1, const QString &lcdw, bool duplex, QStringList *points)
{
    double low = 0, high = 0;
    if (Outcome o = CheckRange(lc0, lc1, lcdw, &low, &high); !o.ok)
        return o;
    // Limits 0 and 1000 give 0, 400, 500, 600, 800, 1000. The list is touched only once the range
    // is accepted, so after a refusal *points keeps its old content.
    const QStringList single{lc0.trimmed(),
                             QStringLiteral("400"),
                             QStringLiteral("500"),
                             QStringLiteral("600"),
                             GeneralNumberText(LocomotiveIntermediatePoint(high)),
                             lc1.trimmed()};
    points->clear();
    for (const QString &p : single) {
        points->append(p);
        if (duplex)
            points->append(p);
    }
    return {};
}

QString LocomotivePointerColour(int dataRow)
{
    return dataRow % 2 == 0 ? kRed : kBlack;
}

bool IsCommonPoint(double standard)
{
    return SameDecimal(standard, 400) || SameDecimal(standard, 500) || SameDecimal(standard, 600);
}

Outcome ComputeLocomotiveErrors(bool duplex, const QString &xh1, Grid *readings, LocomotiveResult *result)
{
    CellReader cells(*readings, LocomotiveNames(duplex));
    Maxima common, other;
    // The count is raised as the loop goes, so after a stop it tells how many points were read in
    // full, while the result texts are still as the caller left them.
    result->points = 0;
    const int step = duplex ? 2 : 1;
    // The bound needs the whole step inside the grid: with 5 rows, a duplex gauge works rows 2 and
    // 3 and passes over row 4, which has no partner.
    for (int r = kLocomotiveHeaderRows; r + step - 1 < readings->size(); r += step) {
        // In a single grid this is the next point's row or lies past the end, so it may be read
        // only with the duplex tick.
        const int black = r + 1;
        // A row (pair) with nothing typed is no point; a point needs every reading.
        const bool nothing = cells.blank(r, 0) && AllBlank(cells, {{r, 2}, {r, 3}, {r, 4}, {r, 5}})
                             && (!duplex || AllBlank(cells, {{black, 2}, {black, 3}, {black, 4}, {black, 5}}));
        if (nothing)
            continue;
        double s = 0;
        PointerReadings red, blackPointer;
        // The standard is read first, then the red row, then the black; this order decides which
        // cell is named when several are missing.
        if (!cells.number(r, 0, &s) || !ReadPointer(cells, r, &red) || (duplex && !ReadPointer(cells, black, &blackPointer)))
            return cells.failure();
        ++result->points;
        Maxima *maxima = IsCommonPoint(s) ? &common : &other;
        PointerResults(readings, r, s, red, xh1, maxima);
        if (!duplex)
            continue;
        PointerResults(readings, black, s, blackPointer, xh1, maxima);
        double difference = red.a - blackPointer.a;
        for (double d : {red.b - blackPointer.b, red.c - blackPointer.c, red.d - blackPointer.d})
            Offer(d, &difference);
        SetCell(readings, r, kLocomotiveDifferenceColumn, gridtexts::FormatValue(xh1, Clean(difference)));
        Offer(difference, &maxima->difference);
    }
    // The texts are made only after the loop, when no point can stop the work any more. A group
    // without points keeps its zeros and is written as a formatted 0, not as blank.
    const auto text = [&xh1](double value) { return gridtexts::FormatValue(xh1, Clean(value)); };
    result->scz0 = text(common.error);
    result->scz1 = text(std::fabs(common.hysteresis));
    result->scz2 = text(common.tap);
    result->sz6 = text(other.error);
    result->sz7 = text(std::fabs(other.hysteresis));
    result->sz3 = text(other.tap);
    if (duplex) {
        result->jyqd = text(common.difference);
        result->jydz = text(other.difference);
    }
    return {};
}

Outcome DeriveLocomotiveVerdict()
{
    // Returned as a failure tied to the field jdjl, so a caller testing ok does not go on as if a
    // verdict had been derived.
    return Outcome::fieldFailure(QStringLiteral("机车车辆专用压力表不自动判定结论，请在“检定结论”中选择！"),
                                 QStringLiteral("jdjl"));
}

derivation::Figures DeriveLocomotiveGauge(const derivation::StoredRecord &record)
{
    derivation::Figures out;
    const bool duplex = Ticked(record.field(QStringLiteral("szsg")));
    const QString xh1 = record.field(QStringLiteral("xh1"));
    const QString memory = QStringLiteral("r_temp4"), page = QStringLiteral("示值检定"),
                  button = QStringLiteral("误差计算");
    const QStringList columns = LocomotiveGridColumns();
    const Grid readings = StoredGrid(record, memory, kLocomotiveHeaderRows, columns);
    // Each point alone (a duplex pair of rows), so that another point's missing reading hides
    // nothing; a last row without its pair is no point.
    const int step = duplex ? 2 : 1;
    for (int k = 0; k + step - 1 < record.rowCount(memory); k += step) {
        // For a duplex gauge k = 2 takes data rows 2 and 3, the second pair, and puts them right
        // below the headers. Results are therefore read at kLocomotiveHeaderRows + i but reported
        // for memory row k + i.
        Grid one = readings.mid(0, kLocomotiveHeaderRows) + readings.mid(kLocomotiveHeaderRows + k, step);
        LocomotiveResult ignored;
        const Outcome o = ComputeLocomotiveErrors(duplex, xh1, &one, &ignored);
        // Left out are a point with nothing typed and one stopped by text that is no number. A
        // point stopped by a blank cell goes on and gets blank figures below.
        if ((o.ok && ignored.points == 0) || (!o.ok && !StoppedAtBlank(one, o)))
            continue;
        for (int i = 0; i < step; ++i) {
            const int r = kLocomotiveHeaderRows + i;
            for (int c = 6; c <= 8; ++c)
                out << CellFigure(memory, k + i, columns.at(c), o.ok ? Cell(one, r, c) : QString(), button, page);
        }
        if (duplex)
            out << CellFigure(memory, k, columns.at(kLocomotiveDifferenceColumn),
                              o.ok ? Cell(one, kLocomotiveHeaderRows, kLocomotiveDifferenceColumn) : QString(), button,
                              page);
    }
    // The maxima need all points together, so the computation runs once more on a copy of the full
    // grid; a single stop there leaves out all the record's result fields but keeps the cell
    // figures already collected.
    Grid all = readings;
    LocomotiveResult r;
    if (!ComputeLocomotiveErrors(duplex, xh1, &all, &r).ok || r.points == 0)
        return out;
    QList<std::pair<const char *, QString>> results{{"scz0", r.scz0}, {"scz1", r.scz1}, {"scz2", r.scz2},
                                                    {"sz6", r.sz6},   {"sz7", r.sz7},   {"sz3", r.sz3}};
    if (duplex)
        results << std::pair<const char *, QString>{"jyqd", r.jyqd} << std::pair<const char *, QString>{"jydz", r.jydz};
    for (const auto &[column, value] : results)
        out << FieldFigure(QLatin1String(column), value, button, page);
    return out;
}

Outcome CheckLocomotiveGrid(const Grid &readings, bool duplex)
{
    return CheckStoredNumbers(readings, kLocomotiveHeaderRows, kLocomotiveDifferenceColumn, LocomotiveNames(duplex));
}

gridtexts::NumberCells LocomotiveNumberCells(bool duplex)
{
    // Column 1 is missing from the list because it holds the pointer colour, which is text.
    return {gridtexts::ColumnsFrom(kLocomotiveHeaderRows, {0, 2, 3, 4, 5, 6, 7, 8, 9}), LocomotiveNames(duplex)};
}

} // namespace pressure
