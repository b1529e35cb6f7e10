/*
 * Prepares a run on a pressure device and brings its readings back into a grid. A RunConfig
 * decides which preconditions CheckRun tests and which window it picks; a RunLayout tells
 * BuildRunSteps where points and readings lie. The resulting step list fixes the order of the run,
 * and ApplyRunReadings relies on that same order to put each reading into its cell.
 */
#include "pressure_run.h"

#include "grid_cells.h"
#include "publicfun.h"

#include <algorithm>
#include <utility>

namespace pressure {

// Blank counts as one cycle. Text that is no integer gives -1, which CheckCycleCount refuses with
// the list of allowed counts, whereas a typed "0" gets the request to choose a count.
int CycleCountOf(const QString &xszbdl)
{
    if (IsBlank(xszbdl))
        return 1;
    bool ok = false;
    const int count = xszbdl.trimmed().toInt(&ok);
    return ok ? count : -1;
}

Outcome CheckCycleCount(int cycleCount, const QList<int> &allowed)
{
    if (cycleCount == 0)
        return Outcome::fieldFailure(QStringLiteral("请选择循环次数！"), QStringLiteral("xszbdl"), true);
    if (allowed.contains(cycleCount))
        return {};
    // The grids hold at most three cycles; a count typed beyond them would walk columns that are
    // not there.
    QStringList counts;
    for (int c : allowed)
        counts << QString::number(c);
    // Joins all but the last count with "、" and the last with "或": {1, 3} reads "1或3", {1, 2, 3}
    // reads "1、2或3". A single count stands alone.
    const QString listed = counts.size() > 1 ? counts.mid(0, counts.size() - 1).join(u'、') + u'或' + counts.last()
                                             : counts.value(0);
    return Outcome::fieldFailure(QStringLiteral("循环次数只能为%1次，请重新选择！").arg(listed), QStringLiteral("xszbdl"),
                                 true);
}

RunConfig TransmitterRunConfig()
{
    return {};
}

RunConfig SensorRunConfig()
{
    RunConfig config;
    config.cycleCounts = {1, 3};
    return config;
}

RunConfig ControllerRunConfig()
{
    RunConfig config;
    config.checksCycles = false;
    config.checksPoints = false;
    config.oldProtocolOnly = true;
    config.preselectsSignal = false;
    return config;
}

// Stops at the first failed check, in the order cycles, device, points, window. *window is written
// only on success, so the caller's value survives a refusal.
Outcome CheckRun(const RunConfig &config, const RunFacts &facts, PressureWindowKind *window)
{
    if (config.checksCycles)
        if (Outcome o = CheckCycleCount(facts.cycleCount, config.cycleCounts); !o.ok)
            return o;
    if (IsBlank(facts.deviceId))
        return Outcome::fieldFailure(QStringLiteral("设备尚未联机，无法继续！"), QString());
    if (config.checksPoints && facts.pointCount <= 0)
        return Outcome::fieldFailure(QStringLiteral("请选择需要检定的量程及检定点！"), QString());
    // With oldProtocolOnly the device id plays no part in the choice: a device not on the old
    // protocol gives None and is refused below.
    const PressureWindowKind kind = config.oldProtocolOnly
                                        ? (facts.oldProtocol ? PressureWindowKind::Qk386 : PressureWindowKind::None)
                                        : ChoosePressureWindow(facts.deviceId, facts.oldProtocol);
    if (kind == PressureWindowKind::None)
        return Outcome::fieldFailure(QStringLiteral("请连接压力设备后进行本次操作！"), QString());
    *window = kind;
    return {};
}

QString PreselectedSignal(const RunConfig &config, PressureWindowKind window, const QString &outputUnit)
{
    if (!config.preselectsSignal || window != PressureWindowKind::Qk386)
        return QString();
    const QString unit = outputUnit.trimmed();
    // The comparison is case-sensitive after trimming: " mA " preselects "mA", while "ma"
    // preselects nothing.
    return unit == QLatin1String("V") || unit == QLatin1String("mA") ? unit : QString();
}

RunLayout TransmitterRunLayout()
{
    return {};
}

RunLayout SensorRunLayout()
{
    RunLayout layout;
    // A negative place means the grid has no such cell; BuildRunSteps then leaves that text empty.
    layout.expectedAt = -1;
    layout.risingAt = 1;
    layout.fallingAt = 2;
    return layout;
}

RunLayout ControllerRunLayout(bool secondSetPoint)
{
    RunLayout layout;
    // Points are columns here, so the places below are rows. With a stride of 1, cycle c reads
    // rising values from row 2 + c and falling ones from row 7 + c; a sixth cycle would make
    // rising readings run into row 7.
    layout.pointsAlongRows = false;
    layout.points = secondSetPoint ? QList<int>{1, 2, 3, 4} : QList<int>{1, 3};
    layout.nominalAt = 1;
    layout.expectedAt = -1;
    layout.risingAt = 2;
    layout.fallingAt = 7;
    layout.cycleStride = 1;
    return layout;
}

// Each cycle walks the points upward, then back in reverse, so the last point comes twice in a
// row. Columns {1, 3} of the controller layout in one cycle give cells (2,1), (2,3), (7,3), (7,1).
// A cycle count of zero or less gives no steps.
QList<RunStep> BuildRunSteps(const Grid &grid, const RunLayout &layout, int cycles)
{
    QList<int> points = layout.points;
    if (layout.pointsAlongRows) {
        points.clear();
        for (int r = layout.firstPoint; r < grid.size(); ++r)
            points << r;
    }
    // A cell "at" a place of a point: its column on a row point, its row on a column point.
    const auto cellOf = [&](int point, int at) {
        return layout.pointsAlongRows ? std::pair{point, at} : std::pair{at, point};
    };
    const auto text = [&](int point, int at) {
        if (at < 0)
            return QString();
        const auto [row, column] = cellOf(point, at);
        return Cell(grid, row, column);
    };
    const auto step = [&](int point, int readingAt) {
        const auto [row, column] = cellOf(point, readingAt);
        return RunStep{text(point, layout.nominalAt), text(point, layout.expectedAt), Cell(grid, row, column), row,
                       column};
    };

    QList<RunStep> steps;
    for (int c = 0; c < cycles; ++c) {
        for (auto p = points.cbegin(); p != points.cend(); ++p)
            steps << step(*p, layout.risingAt + layout.cycleStride * c);
        for (auto p = points.crbegin(); p != points.crend(); ++p)
            steps << step(*p, layout.fallingAt + layout.cycleStride * c);
    }
    return steps;
}

void ApplyRunReadings(Grid *grid, const QList<RunStep> &steps, const QStringList &readings)
{
    // Readings pair with steps by index. After a run cut short, the remaining cells keep their
    // texts; surplus readings are ignored.
    const qsizetype count = std::min(steps.size(), readings.size());
    for (qsizetype k = 0; k < count; ++k)
        SetCell(grid, steps[k].row, steps[k].column, readings[k]);
}

} // namespace pressure
