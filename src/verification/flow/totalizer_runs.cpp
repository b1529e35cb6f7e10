/*
 * Turns the flow totalizer's field and point texts into the channel record sets that the step
 * panels work through, and writes the readings back. The checks refuse a run through an Outcome
 * carrying a message, so they belong before any set is built. The builders place data by list
 * index: 0 to 2 hold companions, 3 holds the measurement module where the run has one, and the
 * instantaneous run adds 4 to 6 for the displayed values. The matching take functions read those
 * same indexes, so changing a layout means changing both sides together.
 */
#include "totalizer_runs.h"

#include "accumulated_math.h"

#include "publicfun.h"
#include "calibrator_state.h"

#include <QLabel>

#include <algorithm>

namespace flow {

using gridtexts::Cell;

// The panel's headerLabel must already exist, because it is used here without a check.
void PrepareRunPanel(StepPanel &panel, const TotalizerFields &f, double coldJunction)
{
    panel.ColdJunction = coldJunction;
    panel.headerLabel->setText(QStringLiteral("补偿方式:") + f.fdh);
}

Outcome ColdJunctionOf(const QString &hjwd, const gridtexts::QuantityForm &form, double *temperature)
{
    return gridtexts::ReadQuantity(hjwd, form, QStringLiteral("hjwd"), QStringLiteral("“环境温度”"),
                                   QStringLiteral("请输入环境温度！"), temperature);
}

Outcome CheckRunLink(const TBjb &link, const QString &modelMessage)
{
    // The link is tested before the model, so an unconnected device is reported as such and not as
    // a wrong model. An id of blanks only counts as unconnected.
    if (link.DeviceId.trimmed().isEmpty())
        return Outcome::fieldFailure(QStringLiteral("设备尚未联机，无法继续！"), QString());
    if (link.ModelCode != QLatin1String("026"))
        return Outcome::fieldFailure(modelMessage, QString());
    return {};
}

Outcome CheckRunCompanions(const QList<Companion> &companions)
{
    // The panels show three channels; a fourth companion would silently drop out of the run.
    if (companions.size() > kMaxRunCompanions)
        return Outcome::fieldFailure(QStringLiteral("配套仪表最多3个（对应通道1～3），请删除多余的配套仪表！"),
                                     QStringLiteral("szwd_sublljspt"));
    return {};
}

Outcome MeasureModuleOf(const TBjb &link, int *module)
{
    *module = link.FirstMeasureModule();
    // The module number is written before this test, so after a refusal the caller's variable
    // still holds the out-of-range value and must not be used.
    if (*module < 1 || *module > 4)
        return Outcome::fieldFailure(QStringLiteral("联机的设备没有测量模块，无法执行！"), QString());
    return {};
}

Outcome CheckMeasuredRun(const TBjb &link, const QList<Companion> &companions, int *module)
{
    // The companion count is judged first; when it fails, the link is not asked and the module
    // variable stays untouched.
    const Outcome companionsFit = CheckRunCompanions(companions);
    return companionsFit.ok ? MeasureModuleOf(link, module) : companionsFit;
}

Outcome IntegrationTimeOf(const QString &cell, double *seconds)
{
    if (!ReadNumber(cell, seconds))
        return Outcome::fieldFailure(QStringLiteral("请输入正确的积算时间！"), QString());
    // Zero and negative times are refused, but the number read stays in the output variable, so
    // callers must look at the Outcome first.
    if (*seconds <= 0)
        return Outcome::fieldFailure(QStringLiteral("积算时间必须大于0！"), QString());
    return {};
}

QList<Companion> SortedByChannel(const QList<Companion> &companions)
{
    QList<Companion> sorted = companions;
    // Channels compare as numbers, not as text. Channels "3", "", "1" come out as "1", "3", "".
    // The sort is stable, so companions that compare equal keep the order they were entered in.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Companion &a, const Companion &b) {
        bool okA = false, okB = false;
        const int ta = a.td.trimmed().toInt(&okA), tb = b.td.trimmed().toInt(&okB);
        if (okA != okB)
            return okA; // a companion without a channel goes last
        // Two companions without a channel must compare as equal in both directions, otherwise the
        // ordering std::stable_sort relies on would be broken.
        return okA && ta < tb;
    });
    return sorted;
}

StepRecord CompanionStep(const TBjb &link, const Companion &companion, const QString &value)
{
    StepRecord r;
    bool ok = false;
    const int module = companion.td.trimmed().toInt(&ok);
    // Only channels 1 to 4 reach link.Module. With "5" or a blank channel the module number, kind
    // and signal code stay empty, while name, role and value are still filled in below.
    if (ok && module >= 1 && module <= 4) {
        r.tdid = QString::number(module);
        const Ttd &m = link.Module(module);
        if (m.Kind == KindOutputModule)
            r.tdlb = QStringLiteral("输出");
        else if (m.Kind == KindMeasureModule)
            r.tdlb = QStringLiteral("测量");
        // The code is looked up within the module's own signals, which is why it can only be found
        // once the channel is known to be valid.
        r.xhid = FindSignalCode(m, companion.tdxh);
    }
    r.xhmc = companion.tdxh;
    r.lx = companion.lx;
    r.dqz = value;
    return r;
}

namespace {

// The return side reads the same columns and fields as a temperature, and the supply side below
// the same ones as a pressure, so each pair shares one branch in the set builders.
bool isTemperatureRole(const QString &role)
{
    return role == kTemperatureOnly || role == kReturnRole;
}
bool isPressureRole(const QString &role)
{
    return role == kPressureOnly || role == kSupplyRole;
}
// Matches anywhere in the signal name, so both 热电偶 and 热电阻 count as sensors.
bool bySensor(const Companion &c)
{
    return c.tdxh.contains(QStringLiteral("热电"));
}

} // namespace

StepRecord MeasuredOutputStep(int measureModule)
{
    StepRecord measure;
    measure.tdid = QString::number(measureModule);
    measure.tdlb = QStringLiteral("测量");
    measure.lx = QStringLiteral("流量变送输出");
    return measure;
}

int InstantHeatLevel(const TotalizerFields &f)
{
    // The algorithm is tested before the compensation mode, so a two-density record gives 2
    // whatever its mode says.
    if (f.bd1 == kTwoDensityAlgorithm)
        return 2;
    return CompensationModeOf(f.fdh) == kSupplyReturn ? 1 : 0;
}

QList<ChannelStepSet> InstantaneousRunSets(const TBjb &link, const TotalizerFields &f,
                                           const QList<Companion> &sortedCompanions, const gridtexts::Grid &points,
                                           int measureModule)
{
    // All seven sets exist from the start, so the fixed indexes hold with fewer companions: with
    // one companion, sets 1 and 2 stay empty and the measured output is still at 3.
    QList<ChannelStepSet> sets(7);
    const bool twoDensity = f.bd1 == kTwoDensityAlgorithm;
    for (int n = 0; n < kInstantPoints; ++n) {
        for (int c = 0; c < qMin(int(sortedCompanions.size()), kMaxRunCompanions); ++c) {
            const Companion &companion = sortedCompanions[c];
            QString value;
            // A simulated sensor is given its temperature, any other companion its signal.
            if (isTemperatureRole(companion.lx))
                value = Cell(points, n, bySensor(companion) ? kTemperature : kTemperatureSignal);
            else if (isPressureRole(companion.lx))
                value = Cell(points, n, bySensor(companion) ? kPressure : kPressureSignal);
            else if (companion.lx == kFlowRole)
                value = Cell(points, n, kSignal);
            // One record is added per point even when the role matched nothing and the value is
            // empty; this keeps record n of a set in step with point n.
            sets[c] << CompanionStep(link, companion, value);
        }
        sets[3] << MeasuredOutputStep(measureModule);
        StepRecord flow, heat, second;
        flow.lx = twoDensity ? QStringLiteral("积算仪显示值(流量-供)") : QStringLiteral("积算仪显示值(流量)");
        flow.bzz = Cell(points, n, kStandard);
        flow.stored = Cell(points, n, kShown);
        second.lx = twoDensity ? QStringLiteral("积算仪显示值(流量-回)") : QStringLiteral("积算仪显示值(XX)");
        second.bzz = Cell(points, n, kStandard2);
        second.stored = Cell(points, n, kShown2);
        heat.lx = QStringLiteral("积算仪显示值(热量)");
        heat.bzz = Cell(points, n, kHeatStandard);
        heat.stored = Cell(points, n, kHeatShown);
        // Heat sits between the two flows here. TakeInstantaneousReadings relies on this order,
        // reading 4, 6 and 5 for flow, second flow and heat.
        sets[4] << flow;
        sets[5] << heat;
        sets[6] << second;
    }
    return sets;
}

void TakeInstantaneousReadings(const QList<ChannelStepSet> &sets, gridtexts::Grid *points)
{
    // value() gives a default record where a set is too short, so a missing reading reaches the
    // cell as blank text instead of an out-of-range access.
    for (int n = 0; n < kInstantPoints; ++n) {
        gridtexts::SetCell(points, n, kShown, sets.value(4).value(n).dqz);
        gridtexts::SetCell(points, n, kShown2, sets.value(6).value(n).dqz);
        gridtexts::SetCell(points, n, kHeatShown, sets.value(5).value(n).dqz);
    }
}

QList<ChannelStepSet> AccumulatedRunSets(const TBjb &link, const TotalizerFields &f,
                                         const QList<Companion> &sortedCompanions, bool heat)
{
    QList<ChannelStepSet> sets;
    // A heat run has one rest record and two working records, any other run one of each. Both
    // working records of a heat run carry the same value.
    const int records = heat ? 3 : 2;
    for (int c = 0; c < qMin(int(sortedCompanions.size()), kMaxRunCompanions); ++c) {
        const Companion &companion = sortedCompanions[c];
        // A companion with an unrecognised role gets an empty rest value instead of "0", and its
        // working value stays empty too.
        const bool known = isTemperatureRole(companion.lx) || isPressureRole(companion.lx) || companion.lx == kFlowRole;
        QString working;
        if (isTemperatureRole(companion.lx))
            working = bySensor(companion) ? (heat ? f.l2wd1 : f.sz5) : f.ljllwd;
        else if (isPressureRole(companion.lx))
            working = bySensor(companion) ? f.sz6 : f.ljllyl;
        else if (companion.lx == kFlowRole)
            working = heat ? f.l2xh : f.l1xh;
        ChannelStepSet set;
        set << CompanionStep(link, companion, known ? QStringLiteral("0") : QString());
        for (int r = 1; r < records; ++r)
            set << CompanionStep(link, companion, working);
        sets << set;
    }
    // Pads with empty sets to five: two companions give two filled sets and three empty ones.
    while (sets.size() < 5)
        sets << ChannelStepSet();
    return sets;
}

QList<ChannelStepSet> CompensationRunSets(const TBjb &link, const QList<Companion> &companions,
                                          const gridtexts::Grid &rows)
{
    QList<ChannelStepSet> sets(5);
    for (int c = 0; c < qMin(int(companions.size()), kMaxRunCompanions); ++c)
        for (int i = 0; i < kTestPoints; ++i) {
            // Companion c owns a block of three grid rows: c * 3 feeds the step value and c * 3 +
            // 1 holds the reading. The second companion (c = 1) therefore uses rows 3 and 4.
            sets[c] << CompanionStep(link, companions[c], CompensationStepValue(companions[c], Cell(rows, c * 3, i)));
            sets[c].last().stored = Cell(rows, c * 3 + 1, i);
        }
    return sets;
}

void TakeCompensationReadings(const QList<ChannelStepSet> &sets, int companions, gridtexts::Grid *rows)
{
    // The count and order of companions must be those the sets were built with, since rows are
    // found by position alone. The reading comes from z1, not from dqz as in the other runs.
    for (int c = 0; c < qMin(companions, kMaxRunCompanions); ++c)
        for (int i = 0; i < kTestPoints; ++i)
            gridtexts::SetCell(rows, c * 3 + 1, i, sets.value(c).value(i).z1);
}

Outcome OutputRunSets(const TBjb &link, const TotalizerFields &f, const QList<Companion> &companions,
                      int measureModule, QList<ChannelStepSet> *sets)
{
    // Built in a local list so that a step value that fails leaves the caller's sets as they were.
    QList<ChannelStepSet> built(5);
    for (int c = 0; c < qMin(int(companions.size()), kMaxRunCompanions); ++c) {
        // Steps are numbered from 1 for OutputStepValue, while the records in the set count from
        // 0: step 1 becomes record 0.
        for (int e = 1; e <= kTestPoints; ++e) {
            QString value;
            if (const Outcome o = OutputStepValue(f, companions, c, e, &value); !o.ok)
                return o;
            built[c] << CompanionStep(link, companions[c], value);
        }
    }
    for (int e = 1; e <= kTestPoints; ++e)
        built[3] << MeasuredOutputStep(measureModule);
    *sets = built;
    return {};
}

void HoldOutputReadings(const gridtexts::Grid &rows, QList<ChannelStepSet> *sets)
{
    // The measured output is at index 3, so fewer than four sets leave nothing to fill.
    if (sets->size() < 4)
        return;
    for (int e = 0; e < kTestPoints && e < (*sets)[3].size(); ++e)
        (*sets)[3][e].stored = Cell(rows, 1, e);
}

void TakeOutputReadings(const QList<ChannelStepSet> &sets, gridtexts::Grid *rows)
{
    // Row 1 of the grid is the output row, the same one HoldOutputReadings reads from.
    for (int e = 0; e < kTestPoints; ++e)
        gridtexts::SetCell(rows, 1, e, sets.value(3).value(e).dqz);
}

void MatchWorkingSignal(TotalizerFields &f, const gridtexts::Grid &points)
{
    double wanted = 0;
    if (!ReadNumber(f.sz6, &wanted))
        return;
    for (int n = 0; n < points.size(); ++n) {
        double v = 0;
        // Both numbers go through Clean before comparing, so equality is judged on cleaned values
        // and not on the raw doubles.
        if (ReadNumber(Cell(points, n, kPressure), &v) && gridtexts::Clean(v) == gridtexts::Clean(wanted)) {
            // A point whose signal was never derived leaves the derived working signal as it is.
            const QString signal = Cell(points, n, kPressureSignal);
            if (!signal.trimmed().isEmpty() && !IsUnused(signal))
                f.ljllyl = signal;
            // The search ends at the first equal point even if its signal was blank or unused; a
            // later point with the same value is not consulted.
            return;
        }
    }
}

} // namespace flow
