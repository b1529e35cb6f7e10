/*
 * Works out the figures of the controller's fixed reading grid and turns a stored record into that
 * grid and back. ControllerGrid draws the texts of one row, WorkController reads the switching
 * values from the grid and works out cells, allowances and results, and two callers use its
 * answer: ComputeControllerErrors writes it into a grid only when nothing stops, while
 * DeriveController hands out whatever could be worked. ColumnFields is the single map between grid
 * cells and stored fields, so drawing, reading back and deriving agree on it. The set-point
 * functions come earlier in the work, since the text they give for scz4 is the reference of the
 * deviations.
 */
#include "controller_math.h"

#include "grid_cells.h"
#include "numtext.h"
#include "publicfun.h"

#include <algorithm>
#include <cmath>

namespace pressure {

namespace {

// Shares of the span and the class value are written with this format, whatever the resolution;
// means and differentials follow scz2 instead.
const QString kOneDecimal = QStringLiteral("0.0");

// "设定点1（切换差调至最小）的“第2次上切换值”".
QString CellName(int row, int column)
{
    // In column order: set points alternate, the differential changes after column 2.
    // ControllerGrid puts f0 and f1 into the columns in the same order.
    static const QString settings[] = {QStringLiteral("设定点1（切换差调至最小）"), QStringLiteral("设定点2（切换差调至最小）"),
                                       QStringLiteral("设定点1（切换差调至最大）"), QStringLiteral("设定点2（切换差调至最大）")};
    // The clamp keeps the index within 0 to 3 even for column 0, which holds the row titles.
    const QString setting = settings[qBound(1, column, 4) - 1];
    // The rows the computation writes.
    if (row == kControllerUpperMeanRow || row == kControllerLowerMeanRow)
        return setting + (row == kControllerUpperMeanRow ? QStringLiteral("的“上切换值平均值”") : QStringLiteral("的“下切换值平均值”"));
    if (row == kControllerUpperRepeatRow || row == kControllerLowerRepeatRow)
        return setting + (row == kControllerUpperRepeatRow ? QStringLiteral("的“上切换值重复性”") : QStringLiteral("的“下切换值重复性”"));
    // Named by position, because a deviation cell does not belong to the setting of its column:
    // cell 2 is worked from the upper mean of column 3.
    if (row == kControllerDeviationRow)
        return QStringLiteral("第%1格“设定点偏差”").arg(column);
    if (row == kControllerDifferentialRow)
        return setting + QStringLiteral("的“切换差”");
    const bool upper = row < kControllerLowerRow;
    // Only reading rows should get this far, the computed rows having returned above. Row 8, for
    // example, is not below 7, so it is a lower value, and 8 - 7 + 1 = 2 makes it the second
    // repetition.
    const int repetition = row - (upper ? kControllerUpperRow : kControllerLowerRow) + 1;
    return settings[qBound(1, column, 4) - 1]
           + QStringLiteral("的“第%1次%2”").arg(repetition).arg(upper ? QStringLiteral("上切换值") : QStringLiteral("下切换值"));
}

// Three switching values of one setting and direction.
struct Group {
    enum State { Blank, Measured, Unfinished };
    // Blank and Unfinished both give no figures, but only Unfinished stops the computation. The
    // mean and range below hold a value only when the state is Measured.
    State state = Blank;
    double mean = 0;
    double range = 0; // largest minus smallest
};

// A group with all three readings is measured, one with none blank; a begun one is unfinished
// and leaves its first blank cell (or text that is no number) in *stop, unless a refusal met
// earlier is there already.
void ReadGroup(CellReader &cells, int column, int firstRow, Group *group, Outcome *stop)
{
    // The group keeps its initial Blank state and *stop is untouched, so an unused setting is no
    // refusal.
    if (AllBlank(cells, {{firstRow, column}, {firstRow + 1, column}, {firstRow + 2, column}}))
        return;
    double values[3] = {};
    for (int k = 0; k < 3; ++k)
        if (!cells.number(firstRow + k, column, &values[k])) {
            group->state = Group::Unfinished;
            // The state is set even when an earlier refusal stands, so this group's figures are
            // blanked while the message stays the first one met.
            if (stop->ok)
                *stop = cells.failure();
            return;
        }
    group->state = Group::Measured;
    // Kept unrounded: deviation and differential are worked from this value, not from the text
    // shown in the mean row.
    group->mean = (values[0] + values[1] + values[2]) / 3;
    group->range = *std::max_element(values, values + 3) - *std::min_element(values, values + 3);
}

// Where each stored field of a grid column i stands.
struct FieldCell {
    QString field;
    int row;
};
// For i = 2 and k = 3 this gives sx23 in row 4 and xx23 in row 9. A field added here is drawn,
// read back and found by ControllerFieldAt together; its row must be unique within the column,
// since that lookup returns the first match.
QList<FieldCell> ColumnFields(int i)
{
    QList<FieldCell> cells;
    for (int k = 1; k <= 3; ++k) {
        cells.append({QStringLiteral("sx%1%2").arg(i).arg(k), kControllerUpperRow + k - 1});
        cells.append({QStringLiteral("xx%1%2").arg(i).arg(k), kControllerLowerRow + k - 1});
    }
    cells.append({QStringLiteral("sv%1").arg(i), kControllerUpperMeanRow});
    cells.append({QStringLiteral("sf%1").arg(i), kControllerUpperRepeatRow});
    cells.append({QStringLiteral("xv%1").arg(i), kControllerLowerMeanRow});
    cells.append({QStringLiteral("xf%1").arg(i), kControllerLowerRepeatRow});
    cells.append({QStringLiteral("sl%1").arg(i), kControllerDeviationRow});
    cells.append({QStringLiteral("sd%1").arg(i), kControllerDifferentialRow});
    return cells;
}

} // namespace

Grid ControllerGrid(const QMap<QString, QString> &row)
{
    Grid grid(kControllerRows, QStringList(kControllerColumns));
    grid[0][0] = QStringLiteral("\r设定点(值)");
    grid[0][1] = QStringLiteral("切换差调至最小(切换差不可调)");
    grid[0][3] = QStringLiteral("切换差调至最大");
    grid[kControllerUpperRow][0] = QStringLiteral("\r\r上切换值");
    grid[kControllerUpperMeanRow][0] = grid[kControllerLowerMeanRow][0] = QStringLiteral("平均值");
    grid[kControllerUpperRepeatRow][0] = grid[kControllerLowerRepeatRow][0] = QStringLiteral("重复性/%");
    grid[kControllerLowerRow][0] = QStringLiteral("\r\r下切换值");
    grid[12][0] = QStringLiteral("\r设定点偏差");
    grid[12][1] = QStringLiteral("设定点控制上切换值");
    grid[12][3] = QStringLiteral("设定点控制下切换值");
    grid[kControllerDifferentialRow][0] = QStringLiteral("切换差");
    // Without a record row the fixed texts alone make up the grid, and every reading cell stays
    // blank.
    if (row.isEmpty())
        return grid;
    const QString f0 = row.value(QStringLiteral("f0")), f1 = row.value(QStringLiteral("f1"));
    grid[kControllerSetValueRow][1] = grid[kControllerSetValueRow][3] = f0;
    // The test is on the exact text "0", which ControllerSetPointTexts writes for an unticked set
    // point 2; columns 2 and 4 then show no set value.
    if (f1 != QLatin1String("0"))
        grid[kControllerSetValueRow][2] = grid[kControllerSetValueRow][4] = f1;
    for (int i = 1; i <= 4; ++i)
        for (const FieldCell &cell : ColumnFields(i))
            grid[cell.row][i] = row.value(cell.field);
    return grid;
}

// Goes through the same map as ControllerGrid in the other direction, giving twelve fields for
// each of the four columns. Blank cells are inserted too, so a cleared reading reaches the row as
// a blank field.
QMap<QString, QString> ControllerRowFields(const Grid &grid)
{
    QMap<QString, QString> fields;
    for (int i = 1; i <= 4; ++i)
        for (const FieldCell &cell : ColumnFields(i))
            fields.insert(cell.field, Cell(grid, cell.row, i));
    return fields;
}

QStringList ControllerClasses()
{
    return {QStringLiteral("0.5级"), QStringLiteral("1.0级"), QStringLiteral("1.5级"), QStringLiteral("2.0级"),
            QStringLiteral("4.0级")};
}

const gridtexts::ClassTable<double> &ControllerClassTable()
{
    // Holds "2.5级" as well, which ControllerClasses leaves out, so a record with that class can
    // still be computed. The table is static because callers get a reference to it.
    static const gridtexts::ClassTable<double> table{{u"0.5级", 0.5}, {u"1.0级", 1},   {u"1.5级", 1.5},
                                                     {u"2.0级", 2},   {u"2.5级", 2.5}, {u"4.0级", 4}};
    return table;
}

std::optional<double> PercentToSetValue(const QString &elc0, const QString &elc1, double percent)
{
    double lower = 0, upper = 0;
    if (!ParseDecimal(elc0, &lower) || !ParseDecimal(elc1, &upper))
        return std::nullopt;
    // The difference keeps its sign, so a range written downwards works too: 25 % of 10 to 0 is
    // 0.25 × (0 - 10) + 10 = 7.5. The percentage is not limited here.
    return percent / 100 * (upper - lower) + lower;
}

// The range is refused before the resolution here, while WorkController asks for the resolution
// first; with both missing, the two buttons name different fields.
Outcome CheckControllerPointSetting(const QString &lc0, const QString &lc1, const QString &lcdw, const QString &scz2)
{
    // Set values are shares of the range from lc0 towards lc1, which a controller may have
    // either way round; the span must not be 0.
    if (Outcome o = CheckRange(lc0, lc1, lcdw, nullptr, nullptr, gridtexts::SpanRule::Magnitude); !o.ok)
        return o;
    if (IsBlank(scz2))
        return Outcome::fieldFailure(QStringLiteral("请选择分辨力!"), QStringLiteral("scz2"));
    return {};
}

ControllerSetPoints ControllerSetPointTexts(const QString &scz2, double setValue1, bool secondTicked,
                                            double setValue2)
{
    const QString format = scz2.trimmed();
    ControllerSetPoints points;
    // WorkController reads scz4 back as text, so deviations are measured from the set value as
    // formatted, not from the full value in the dialog.
    points.f0 = points.scz4 = FormatFloat(format, setValue1);
    if (secondTicked)
        points.f1 = points.scz5 = FormatFloat(format, setValue2);
    else
        points.f1 = QStringLiteral("0");
    return points;
}

gridtexts::NumberCells ControllerNumberCells()
{
    // The grid argument is not needed because the layout is fixed: 24 reading cells, then 24
    // computed ones.
    const auto cells = [](const Grid &) {
        QList<std::pair<int, int>> out;
        for (int first : {kControllerUpperRow, kControllerLowerRow})
            for (int k = 0; k < 3; ++k)
                for (int column = 1; column <= 4; ++column)
                    out.append({first + k, column});
        // The means, repeatabilities, deviations and differentials the computation writes.
        for (int row : {kControllerUpperMeanRow, kControllerUpperRepeatRow, kControllerLowerMeanRow,
                        kControllerLowerRepeatRow, kControllerDeviationRow, kControllerDifferentialRow})
            for (int column = 1; column <= 4; ++column)
                out.append({row, column});
        return out;
    };
    return {cells, CellName};
}

// Works in two passes: the first reads every group and settles the refusal, the second works out
// the figures. A refusal does not end the work at once, because DeriveController still wants the
// figures whose own inputs are there.
ControllerWork WorkController(const ControllerFields &f, const Grid &grid)
{
    ControllerWork work;
    // Keeps the first refusal only, so the order of the calls below decides which message the
    // operator sees.
    const auto refuse = [&work](const Outcome &o) {
        if (work.stop.ok && !o.ok)
            work.stop = o;
    };
    // The button's checks, in its order; each figure below needs only what it is worked from.
    const bool formatRead = !IsBlank(f.scz2);
    if (!formatRead)
        refuse(Outcome::fieldFailure(QStringLiteral("请选择分辨力!"), QStringLiteral("scz2")));
    double classValue = 0;
    const Outcome classRead = ControllerClassTable().lookUp(f.sfsj, &classValue);
    refuse(classRead);
    // The point setting's range checks; deviations and repeatability are shares of the span
    // |lc1 − lc0|, which needs the limits but not the unit.
    refuse(CheckRange(f.lc0, f.lc1, f.lcdw, nullptr, nullptr, gridtexts::SpanRule::Magnitude));
    double span = 0;
    // Read apart from CheckRange so that a range refused for its unit alone still gives lmd, the
    // repeatabilities and the deviations.
    const bool spanRead = gridtexts::ReadSpan({f.lc0, f.lc1}, gridtexts::SpanRule::Magnitude, false, &span).ok;
    // Must be taken before the grid is read: from here on a refusal may come from a reading, and
    // that must not clear summarised.
    const bool fieldsRead = work.stop.ok;
    const QString format = f.scz2.trimmed();
    ControllerResult &out = work.result;
    if (formatRead && classRead.ok)
        out.fbl = QStringLiteral("±") + FormatFloat(format, classValue);
    if (classRead.ok)
        out.sz5 = FormatFloat(kOneDecimal, classValue);
    // A tenth of the span is the limit of the switching differential: a span of 1.6 with the
    // format "0.00" gives "±0.16".
    if (formatRead && spanRead)
        out.lmd = QStringLiteral("±") + FormatFloat(format, Clean(0.1 * span));

    // Every cell is read before anything is worked, so the refusal is the first in the grid.
    Group upper[5], lower[5];
    CellReader cells(grid, CellName);
    bool setValueAsked = false;
    std::optional<double> setValue;
    for (int i = 1; i <= 4; ++i) {
        ReadGroup(cells, i, kControllerUpperRow, &upper[i], &work.stop);
        ReadGroup(cells, i, kControllerLowerRow, &lower[i], &work.stop);
        // The differential of a setting is upper mean minus lower mean: without the upper group
        // there is none.
        if (lower[i].state == Group::Measured && upper[i].state == Group::Blank && work.stop.ok) {
            cells.fail(kControllerUpperRow, i);
            work.stop = cells.failure();
        }
        const bool setPoint1 = i == 1 || i == 3;
        // Set value 1 is asked for only once a group of column 1 or 3 is measured, so readings of
        // set point 2 alone do not need it. The flag keeps column 3 from checking the same field
        // again.
        if (setPoint1 && (upper[i].state == Group::Measured || lower[i].state == Group::Measured) && !setValueAsked) {
            setValueAsked = true;
            double value = 0;
            if (IsBlank(f.scz4))
                refuse(Outcome::fieldFailure(QStringLiteral("设定点1尚未设定，请先进行检定点设定！"), QStringLiteral("scz4")));
            else if (!ParseDecimal(f.scz4, &value))
                refuse(Outcome::fieldFailure(QStringLiteral("设定点1的值“") + f.scz4.trimmed()
                                                 + QStringLiteral("”不是有效的数字！"),
                                             QStringLiteral("scz4")));
            else
                setValue = value;
        }
    }

    // The deviation and the differential keep their sign while the largest is sought; the
    // magnitude is taken when they are written and judged.
    double largestRange = 0, largestDeviation = 0, largestDifferential = 0;
    for (int i = 1; i <= 4; ++i) {
        const bool setPoint1 = i == 1 || i == 3;
        for (const bool isUpper : {true, false}) {
            const Group &g = isUpper ? upper[i] : lower[i];
            const int meanRow = isUpper ? kControllerUpperMeanRow : kControllerLowerMeanRow;
            const int repeatRow = isUpper ? kControllerUpperRepeatRow : kControllerLowerRepeatRow;
            // Upper of column 1, upper of column 3, lower of column 1, lower of column 3.
            const int deviationCell = (isUpper ? 1 : 3) + (i == 3 ? 1 : 0);
            // A group not measured has no figures, whatever the fields: those of readings since
            // cleared go with them.
            if (g.state != Group::Measured) {
                // An empty entry is not the same as none: it is written over the old text of the
                // cell, while a missing key says the figure could not be worked and leaves the
                // cell alone.
                work.cells[{meanRow, i}] = QString();
                work.cells[{repeatRow, i}] = QString();
                if (setPoint1)
                    work.cells[{kControllerDeviationRow, deviationCell}] = QString();
                // The differential is settled in the lower pass only, so each column gets one
                // decision on it, made when both of its groups are known.
                if (!isUpper)
                    work.cells[{kControllerDifferentialRow, i}] = QString();
                continue;
            }
            if (formatRead)
                work.cells[{meanRow, i}] = FormatFloat(format, Clean(g.mean));
            // Readings of 1.00, 1.01 and 1.03 on a span of 2 have a range of 0.03 and give 0.03 ×
            // 100 / 2 = "1.5".
            if (spanRead)
                work.cells[{repeatRow, i}] = FormatFloat(kOneDecimal, Clean(g.range * 100 / span));
            if (CompareDecimal(g.range, largestRange) > 0)
                largestRange = g.range;
            if (setPoint1 && setValue && spanRead) {
                // The span is a magnitude, so the sign tells whether the mean lies above or below
                // the set value, even for a range written downwards. A mean of 1.02 against 1.00
                // on a span of 2 gives 1.0.
                const double deviation = (g.mean - *setValue) / span * 100;
                work.cells[{kControllerDeviationRow, deviationCell}] = FormatFloat(kOneDecimal, Clean(deviation));
                if (LargerMagnitude(deviation, largestDeviation))
                    largestDeviation = deviation;
            }
            if (!isUpper) {
                // The lower group is measured but its upper one is not; the lower mean,
                // repeatability and deviation above still stand.
                if (upper[i].state != Group::Measured) {
                    work.cells[{kControllerDifferentialRow, i}] = QString();
                    continue;
                }
                const double differential = upper[i].mean - g.mean;
                if (formatRead)
                    work.cells[{kControllerDifferentialRow, i}] = FormatFloat(format, Clean(differential));
                if (LargerMagnitude(differential, largestDifferential))
                    largestDifferential = differential;
            }
        }
    }
    // The largest values, results and failed items need every check the button makes: with
    // the fields read they are blank until the grid is worked whole.
    work.summarised = fieldsRead;
    // The cells and allowances worked so far go back with the refusal; only the largest values,
    // results and failed items are missing.
    if (!work.stop.ok)
        return work;
    // Judged against the limit as written.
    double limit = 0;
    // Without a refusal the class was read, so sz5 is filled: "1.5级" was written as "1.5" and is
    // read back as 1.5.
    ParseDecimal(out.sz5, &limit);
    const double repeatability = largestRange * 100 / span;
    out.scz1 = FormatFloat(kOneDecimal, Clean(repeatability));
    // The unrounded value decides, so with a limit of 1.0 a repeatability of 1.04 is shown as
    // "1.0" and still fails.
    out.sz7 = CompareDecimal(repeatability, limit) > 0 ? kFail : kPass;
    out.scz0 = FormatFloat(kOneDecimal, Clean(std::fabs(largestDeviation)));
    out.sz6 = CompareDecimal(std::fabs(largestDeviation), limit) > 0 ? kFail : kPass;
    out.scz3 = FormatFloat(format, Clean(std::fabs(largestDifferential)));
    // Compared with the exact tenth of the span, not with the text in lmd, which is rounded to the
    // resolution.
    out.zdyxwc = CompareDecimal(std::fabs(largestDifferential), 0.1 * span) > 0 ? kFail : kPass;
    // Lines are appended in the order deviation, repeatability, differential; bhgxm stays empty
    // when all three pass.
    if (out.sz6 == kFail)
        out.bhgxm += FailedItemLine(QStringLiteral("设定点偏差"), out.fbl, out.scz0, QString());
    if (out.sz7 == kFail)
        out.bhgxm += FailedItemLine(QStringLiteral("重复性误差"), out.sz5, out.scz1, QString());
    if (out.zdyxwc == kFail)
        out.bhgxm += FailedItemLine(QStringLiteral("切换差"), out.lmd, out.scz3, QString());
    return work;
}

Outcome ComputeControllerErrors(const ControllerFields &f, Grid *grid, ControllerResult *result)
{
    // A button that goes through has every input of every figure: the cells hold them all.
    const ControllerWork work = WorkController(f, *grid);
    if (!work.stop.ok)
        return work.stop;
    // Empty texts are written as well, which clears figures left from readings that have since
    // been removed.
    for (auto it = work.cells.cbegin(); it != work.cells.cend(); ++it)
        SetCell(grid, it.key().first, it.key().second, it.value());
    *result = work.result;
    return {};
}

// Searches the column's map, so row 13 of column 2 gives "sl2". Row 1 gives an empty name because
// set values are not in the map.
QString ControllerFieldAt(int row, int column)
{
    if (column < 1 || column > 4)
        return QString();
    for (const FieldCell &cell : ColumnFields(column))
        if (cell.row == row)
            return cell.field;
    return QString();
}

ControllerFields ControllerFieldsFrom(const derivation::FieldText &text)
{
    using F = ControllerFields;
    // Pairs each stored column with the member it fills. An input added to ControllerFields needs
    // its pair here to reach DeriveController.
    return derivation::FieldsFrom<F>(text, {{"scz2", &F::scz2}, {"sfsj", &F::sfsj}, {"lc0", &F::lc0}, {"lc1", &F::lc1},
                                            {"lcdw", &F::lcdw}, {"scz4", &F::scz4}});
}

derivation::Figures DeriveController(const derivation::StoredRecord &record)
{
    const auto field = [&record](const char *column) { return record.field(QLatin1String(column)); };
    const ControllerFields f = ControllerFieldsFrom(record.fieldText());
    // The record's one row of switching values, drawn as the grid shows it.
    const QString table = QStringLiteral("q_sub");
    QMap<QString, QString> row;
    // Only the first row is read. A record without one leaves the map empty, and ControllerGrid
    // then gives a grid in which every group is blank.
    if (record.rowCount(table) > 0)
        for (const QString &column : record.columns.value(table))
            row.insert(column, record.cell(table, 0, column));
    const ControllerWork work = WorkController(f, ControllerGrid(row));
    derivation::Figures out;
    const QString compute = QStringLiteral("误差计算");
    // Each key lies in a computed row of columns 1 to 4, so ControllerFieldAt finds a field name
    // for all of them.
    for (auto it = work.cells.cbegin(); it != work.cells.cend(); ++it)
        out << derivation::Figure{{table, 0, ControllerFieldAt(it.key().first, it.key().second)}, it.value(), compute,
                                  QString()};
    const ControllerResult &r = work.result;
    const auto put = [&](const char *column, const QString &value) {
        // An empty table name with row -1 marks a field of the record itself, in contrast to the
        // q_sub cells above.
        out << derivation::Figure{{QString(), -1, QLatin1String(column)}, value, compute, QString()};
    };
    // An allowance is worked as soon as what it reads is there.
    if (!r.fbl.isEmpty())
        put("fbl", r.fbl);
    if (!r.sz5.isEmpty())
        put("sz5", r.sz5);
    if (!r.lmd.isEmpty())
        put("lmd", r.lmd);
    // If a reading stopped the work, these values are blank and are put out as blank, so results
    // of an earlier grid do not pass for current ones.
    if (work.summarised) {
        for (const auto &[column, value] : {std::pair{"scz0", r.scz0}, std::pair{"sz6", r.sz6}, std::pair{"scz1", r.scz1},
                                            std::pair{"sz7", r.sz7}, std::pair{"scz3", r.scz3},
                                            std::pair{"zdyxwc", r.zdyxwc}})
            put(column, value);
        // Left blank beside a result, the failed items would read "nothing failed".
        derivation::Figure failed{{QString(), -1, QStringLiteral("bhgxm")}, r.bhgxm, compute, QString()};
        // The results stored in the record decide here, not those just worked: a blank bhgxm may
        // stand only while sz6, sz7 and zdyxwc are all still blank.
        failed.blankStands = IsBlank(field("sz6")) && IsBlank(field("sz7")) && IsBlank(field("zdyxwc"));
        out << failed;
    }
    return out;
}

} // namespace pressure
