#include "controller_math.h"

#include "grid_cells.h"
#include "numtext.h"
#include "publicfun.h"

#include <algorithm>
#include <cmath>

namespace pressure {

namespace {

const QString kOneDecimal = QStringLiteral("0.0");

// "设定点1（切换差调至最小）的“第2次上切换值”".
QString CellName(int row, int column)
{
    static const QString settings[] = {QStringLiteral("设定点1（切换差调至最小）"), QStringLiteral("设定点2（切换差调至最小）"),
                                       QStringLiteral("设定点1（切换差调至最大）"), QStringLiteral("设定点2（切换差调至最大）")};
    const QString setting = settings[qBound(1, column, 4) - 1];
    // The rows the computation writes.
    if (row == kControllerUpperMeanRow || row == kControllerLowerMeanRow)
        return setting + (row == kControllerUpperMeanRow ? QStringLiteral("的“上切换值平均值”") : QStringLiteral("的“下切换值平均值”"));
    if (row == kControllerUpperRepeatRow || row == kControllerLowerRepeatRow)
        return setting + (row == kControllerUpperRepeatRow ? QStringLiteral("的“上切换值重复性”") : QStringLiteral("的“下切换值重复性”"));
    if (row == kControllerDeviationRow)
        return QStringLiteral("第%1格“设定点偏差”").arg(column);
    if (row == kControllerDifferentialRow)
        return setting + QStringLiteral("的“切换差”");
    const bool upper = row < kControllerLowerRow;
    const int repetition = row - (upper ? kControllerUpperRow : kControllerLowerRow) + 1;
    return settings[qBound(1, column, 4) - 1]
           + QStringLiteral("的“第%1次%2”").arg(repetition).arg(upper ? QStringLiteral("上切换值") : QStringLiteral("下切换值"));
}

// Three switching values of one setting and direction.
struct Group {
    bool present = false;
    double mean = 0;
    double range = 0; // largest minus smallest
};

// A group with all three readings or none; a partial one stops at its first blank cell.
bool ReadGroup(CellReader &cells, int column, int firstRow, Group *group)
{
    const bool none = AllBlank(cells, {{firstRow, column}, {firstRow + 1, column}, {firstRow + 2, column}});
    if (none)
        return true;
    double values[3] = {};
    for (int k = 0; k < 3; ++k)
        if (!cells.number(firstRow + k, column, &values[k]))
            return false;
    group->present = true;
    group->mean = (values[0] + values[1] + values[2]) / 3;
    group->range = *std::max_element(values, values + 3) - *std::min_element(values, values + 3);
    return true;
}

// Where each stored field of a grid column i stands.
struct FieldCell {
    QString field;
    int row;
};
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
    if (row.isEmpty())
        return grid;
    const QString f0 = row.value(QStringLiteral("f0")), f1 = row.value(QStringLiteral("f1"));
    grid[kControllerSetValueRow][1] = grid[kControllerSetValueRow][3] = f0;
    if (f1 != QLatin1String("0"))
        grid[kControllerSetValueRow][2] = grid[kControllerSetValueRow][4] = f1;
    for (int i = 1; i <= 4; ++i)
        for (const FieldCell &cell : ColumnFields(i))
            grid[cell.row][i] = row.value(cell.field);
    return grid;
}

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
    static const gridtexts::ClassTable<double> table{{u"0.5级", 0.5}, {u"1.0级", 1},   {u"1.5级", 1.5},
                                                     {u"2.0级", 2},   {u"2.5级", 2.5}, {u"4.0级", 4}};
    return table;
}

std::optional<double> PercentToSetValue(const QString &elc0, const QString &elc1, double percent)
{
    double lower = 0, upper = 0;
    if (!ParseDecimal(elc0, &lower) || !ParseDecimal(elc1, &upper))
        return std::nullopt;
    return percent / 100 * (upper - lower) + lower;
}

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
    points.f0 = points.scz4 = FormatFloat(format, setValue1);
    if (secondTicked)
        points.f1 = points.scz5 = FormatFloat(format, setValue2);
    else
        points.f1 = QStringLiteral("0");
    return points;
}

gridtexts::NumberCells ControllerNumberCells()
{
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

Outcome ComputeControllerErrors(const ControllerFields &f, Grid *grid, ControllerResult *result)
{
    if (IsBlank(f.scz2))
        return Outcome::fieldFailure(QStringLiteral("请选择分辨力!"), QStringLiteral("scz2"));
    double classValue = 0;
    if (Outcome o = ControllerClassTable().lookUp(f.sfsj, &classValue); !o.ok)
        return o;
    // The point setting's range checks; deviations and repeatability are shares of the span
    // |lc1 − lc0|.
    double low = 0, high = 0;
    if (Outcome o = CheckRange(f.lc0, f.lc1, f.lcdw, &low, &high, gridtexts::SpanRule::Magnitude); !o.ok)
        return o;
    const double span = std::fabs(high - low);
    const QString format = f.scz2.trimmed();

    // Every cell is read before anything is written.
    Group upper[5], lower[5];
    CellReader cells(*grid, CellName);
    bool setValueRead = false;
    double setValue = 0;
    for (int i = 1; i <= 4; ++i) {
        if (!ReadGroup(cells, i, kControllerUpperRow, &upper[i]) || !ReadGroup(cells, i, kControllerLowerRow, &lower[i]))
            return cells.failure();
        // The differential of a setting is upper mean minus lower mean: without the upper group
        // there is none.
        if (lower[i].present && !upper[i].present) {
            cells.fail(kControllerUpperRow, i);
            return cells.failure();
        }
        const bool setPoint1 = i == 1 || i == 3;
        if (setPoint1 && (upper[i].present || lower[i].present) && !setValueRead) {
            if (IsBlank(f.scz4))
                return Outcome::fieldFailure(QStringLiteral("设定点1尚未设定，请先进行检定点设定！"), QStringLiteral("scz4"));
            if (!ParseDecimal(f.scz4, &setValue))
                return Outcome::fieldFailure(QStringLiteral("设定点1的值“") + f.scz4.trimmed()
                                                 + QStringLiteral("”不是有效的数字！"),
                                             QStringLiteral("scz4"));
            setValueRead = true;
        }
    }

    double largestRange = 0, largestDeviation = 0, largestDifferential = 0;
    for (int i = 1; i <= 4; ++i) {
        for (const bool isUpper : {true, false}) {
            const Group &g = isUpper ? upper[i] : lower[i];
            const int meanRow = isUpper ? kControllerUpperMeanRow : kControllerLowerMeanRow;
            const int repeatRow = isUpper ? kControllerUpperRepeatRow : kControllerLowerRepeatRow;
            if (!g.present) {
                SetCell(grid, meanRow, i, QString());
                SetCell(grid, repeatRow, i, QString());
                continue;
            }
            SetCell(grid, meanRow, i, FormatFloat(format, Clean(g.mean)));
            SetCell(grid, repeatRow, i, FormatFloat(kOneDecimal, Clean(g.range * 100 / span)));
            if (CompareDecimal(g.range, largestRange) > 0)
                largestRange = g.range;
            if (i == 1 || i == 3) {
                // Upper of column 1, upper of column 3, lower of column 1, lower of column 3.
                const int cell = (isUpper ? 1 : 3) + (i == 3 ? 1 : 0);
                const double deviation = (g.mean - setValue) / span * 100;
                SetCell(grid, kControllerDeviationRow, cell, FormatFloat(kOneDecimal, Clean(deviation)));
                if (LargerMagnitude(deviation, largestDeviation))
                    largestDeviation = deviation;
            }
            if (!isUpper) {
                const double differential = upper[i].mean - g.mean;
                SetCell(grid, kControllerDifferentialRow, i, FormatFloat(format, Clean(differential)));
                if (LargerMagnitude(differential, largestDifferential))
                    largestDifferential = differential;
            }
        }
    }

    ControllerResult out;
    out.fbl = QStringLiteral("±") + FormatFloat(format, classValue);
    out.sz5 = FormatFloat(kOneDecimal, classValue);
    out.lmd = QStringLiteral("±") + FormatFloat(format, Clean(0.1 * span));
    // Judged against the limit as written.
    double limit = 0;
    ParseDecimal(out.sz5, &limit);
    const double repeatability = largestRange * 100 / span;
    out.scz1 = FormatFloat(kOneDecimal, Clean(repeatability));
    out.sz7 = CompareDecimal(repeatability, limit) > 0 ? kFail : kPass;
    out.scz0 = FormatFloat(kOneDecimal, Clean(std::fabs(largestDeviation)));
    out.sz6 = CompareDecimal(std::fabs(largestDeviation), limit) > 0 ? kFail : kPass;
    out.scz3 = FormatFloat(format, Clean(std::fabs(largestDifferential)));
    out.zdyxwc = CompareDecimal(std::fabs(largestDifferential), 0.1 * span) > 0 ? kFail : kPass;
    if (out.sz6 == kFail)
        out.bhgxm += FailedItemLine(QStringLiteral("设定点偏差"), out.fbl, out.scz0, QString());
    if (out.sz7 == kFail)
        out.bhgxm += FailedItemLine(QStringLiteral("重复性误差"), out.sz5, out.scz1, QString());
    if (out.zdyxwc == kFail)
        out.bhgxm += FailedItemLine(QStringLiteral("切换差"), out.lmd, out.scz3, QString());
    *result = out;
    return {};
}

} // namespace pressure
