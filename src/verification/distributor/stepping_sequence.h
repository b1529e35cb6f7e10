#pragma once
// The distributor run ("检定流程") as plain logic: which calibrator family is linked and how
// its channels are offered, which measured signals are listed and preselected, the channel a
// step's input is sourced on, how a live reading is shown, and the walk through the steps
// with the loop prompt. The dialog wires these to its controls and to the link.
#include "distributor_math.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace distributor {

enum class Family {
    Binary,      // binary serial protocol: source module 1, measurement module 4, fixed
    SingleModule, // text-protocol single-module and old-protocol models: channels 1 and 2, fixed
    MultiModule  // identity beginning with "0": the operator picks both channels
};

Family FamilyOf(bool binarySerial, const QString &deviceId);

// 12 on the 12-channel model "096", else 4.
int ChannelCount(const QString &modelCode);

// The channels offered when the dialog opens. moduleKinds[n − 1] is Ttd.Kind of module n.
// Multi-module family: input channels are the modules of the base kind (1, or 16 on "096"),
// output channels those of twice it, nothing chosen; the other families have one fixed channel
// each, chosen.
struct ChannelSetup {
    QStringList inputChannels, outputChannels;
    QString input, output; // chosen; empty when the operator must pick
    bool fixed = false;    // the channel lists are disabled
};
ChannelSetup SetUpChannels(Family family, const QString &modelCode, const QList<int> &moduleKinds);

// Names of the measured signal types the list keeps: "mA无源" and "V" ("DC V" on the
// single-module family).
QStringList MeasuredSignalNames(Family family);

// The measured signal preselected for the output unit among the listed names: the first name
// beginning with "mA" for "mA"; else "V" when listed, else "DC V". Empty when none fits.
QString PreselectMeasured(const QString &outputUnit, const QStringList &names);

// The module a step's input current is sourced on: the input channel the operator chose (on
// the fixed families that is module "1"). Empty while no input channel is chosen: nothing is
// sourced then, since module "1" of a multi-module calibrator may be a measurement module.
QString SourceModule(Family family, const QString &inputChannel);

// "上一步" and "下一步" need both channels: "请选择输入的通道！", "请选择输出的通道！"; a
// channel typed into a list that does not offer it is refused by name (nothing is sourced on
// or read from a module the calibrator does not have).
Outcome CheckChannels(const QString &inputChannel, const QString &outputChannel,
                      const QStringList &inputChoices, const QStringList &outputChoices);
// Whether a channel text is one of the channels offered.
bool ChannelOffered(const QString &channel, const QStringList &choices);

// The run needs a calibrator that sources the input current: "设备尚未联机，无法继续！" without
// one; an old pressure module sources nothing and reads its pressure as the output, so it is
// refused.
Outcome CheckRunLink(const QString &deviceId, bool oldProtocol);

// What the dialog shows for a step.
struct StepView {
    int number = 0; // 1-based; 0 without steps
    int count = 0;
    QString input;       // sourced on SourceModule
    QString theoretical; // expected output
    QString label;       // "当前进度"
    QString prompt;      // the loop prompt when the loop changed, else empty
    QString message;     // "已经到头了" or "已经完成所有步骤！" when the walk hit an end
};

// The walk through the steps. Each view is to be shown and its input sourced again, also when
// the step did not change.
class SteppingSequence {
public:
    explicit SteppingSequence(QList<RunStep> steps);

    StepView start();    // step 1; the loop starts as "第一"
    StepView next();     // stays on the last step with "已经完成所有步骤！"
    StepView previous(); // stays on the first with "已经到头了"

    // "记录": the live text into the current step's reading, unchanged; refuses without a
    // measured signal ("请选择变送输出的信号类型！"). "提交数据" records without that check.
    Outcome record(const QString &live, bool measuredSignalChosen);
    void submit(const QString &live);
    // The record's reading handed back unchanged for a step this run took none for, where the
    // operator chose to keep it.
    void keep(int index, const QString &stored);

    int current() const { return index_ + 1; }
    const QList<RunStep> &steps() const { return steps_; }

private:
    StepView show(const QString &message = QString());

    QList<RunStep> steps_;
    int index_ = 0;
    QString loopPrefix_;
};

} // namespace distributor
