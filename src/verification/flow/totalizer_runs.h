#pragma once
// What the flow-totalizer runs hand their step panels, as plain functions: the checks before a
// panel opens (link, model, companions, integration time), the companions in channel order and
// the channel record sets of the instantaneous and accumulated runs built from them, and the
// readings taken back into the test's cells.
#include "instantaneous_math.h"
#include "step_panels.h"

class TBjb;

namespace flow {

// A run's panel headed by the compensation mode, with the record's ambient temperature as the
// thermocouple cold junction (the program's own setting is left as it is).
void PrepareRunPanel(StepPanel &panel, const TotalizerFields &f, double coldJunction);

// The record's ambient temperature (环境温度, "25℃") as the runs' cold junction, read in the form
// its field holds it: blank or a typo ("2O℃") is refused at the field, never read as 0 or 2 ℃.
Outcome ColdJunctionOf(const QString &hjwd, const gridtexts::QuantityForm &form, double *temperature);

// The most companions the panels carry (channels 1 to 3).
inline constexpr int kMaxRunCompanions = 3;

// A linked calibrator of the "026" family; `modelMessage` is the run's own wording.
Outcome CheckRunLink(const TBjb &link, const QString &modelMessage = QStringLiteral("联机的设备非QK02X，无法执行！"));
// No more companions than the panels carry.
Outcome CheckRunCompanions(const QList<Companion> &companions);
// The measurement module that reads the totalizer's transmitted output (1 to 4).
Outcome MeasureModuleOf(const TBjb &link, int *module);
// The companions and the measurement module of a run that reads the totalizer's output.
Outcome CheckMeasuredRun(const TBjb &link, const QList<Companion> &companions, int *module);
// The integration time of an accumulation, in seconds: a number above 0.
Outcome IntegrationTimeOf(const QString &cell, double *seconds);

// The companions ordered by channel, ascending (equal channels keep their order).
QList<Companion> SortedByChannel(const QList<Companion> &companions);

// The channel part of a record for a companion: module, kind, role, signal code and name.
StepRecord CompanionStep(const TBjb &link, const Companion &companion, const QString &value);

// A channel-4 record: the measurement module reading the totalizer's transmitted output.
StepRecord MeasuredOutputStep(int measureModule);

// Tfmsc026.HeatLevel of the record: 2 two-density heat, 1 supply and return, 0 flow only.
int InstantHeatLevel(const TotalizerFields &f);
// The seven sets of the instantaneous run over the nine points: channels 1-3 from the first
// three companions, channel 4 the measurement module, set 5 the flow readings, set 6 the heat,
// set 7 the second flow.
QList<ChannelStepSet> InstantaneousRunSets(const TBjb &link, const TotalizerFields &f,
                                           const QList<Companion> &sortedCompanions, const gridtexts::Grid &points,
                                           int measureModule);
// The readings of sets 5, 7 and 6 into the shown columns of the points (the sets carry those
// columns' texts as stored).
void TakeInstantaneousReadings(const QList<ChannelStepSet> &sets, gridtexts::Grid *points);

// The sets of the accumulated run: record 1 the rest values, record 2 (and 3 for heat) the
// working values.
QList<ChannelStepSet> AccumulatedRunSets(const TBjb &link, const TotalizerFields &f,
                                         const QList<Companion> &sortedCompanions, bool heat);

// The sets of the compensation-display run: per companion its five theoretical values as the
// calibrator gives them; the totalizer's displayed values (z1) back into the measured rows.
QList<ChannelStepSet> CompensationRunSets(const TBjb &link, const QList<Companion> &companions,
                                          const gridtexts::Grid &rows);
void TakeCompensationReadings(const QList<ChannelStepSet> &sets, int companions, gridtexts::Grid *rows);
// The sets of the output-signal run: channels 1-3 the five steps of each companion, channel 4 the
// measurement module; the measured output (set 4) back into the output row.
Outcome OutputRunSets(const TBjb &link, const TotalizerFields &f, const QList<Companion> &companions,
                      int measureModule, QList<ChannelStepSet> *sets);
void TakeOutputReadings(const QList<ChannelStepSet> &sets, gridtexts::Grid *rows);
// The output row's readings as the record holds them, into the measured set (stored).
void HoldOutputReadings(const gridtexts::Grid &rows, QList<ChannelStepSet> *sets);

// Before the run confirmation: ljllyl from the first point whose compensation value equals sz6,
// when that point has a signal.
void MatchWorkingSignal(TotalizerFields &f, const gridtexts::Grid &points);

} // namespace flow
