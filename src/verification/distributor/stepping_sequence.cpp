/*
 * Decides which channels and measured signals a distributor run offers and walks its steps, as
 * plain values with no widget or link involved. The calibrator family comes first, because the
 * channel set-up and the signal names depend on it. The walk lives in the step index and the loop
 * prefix last shown: moving changes the index, and each move ends in show(), which builds the view
 * and remembers the prefix. start() has to come before the first move, since it seeds the prefix
 * that the loop prompt is compared with. Readings go into the step at that same index, so they
 * follow whatever step was shown last.
 */
#include "stepping_sequence.h"

#include "publicfun.h"

#include <utility>

namespace distributor {

namespace {
const QString kFirstLoop = QStringLiteral("第一");
} // namespace

Family FamilyOf(bool binarySerial, const QString &deviceId)
{
    if (binarySerial)
        return Family::Binary;
    // A blank identity also lands in SingleModule, so the family alone does not tell that a
    // calibrator is linked; CheckRunLink does.
    return deviceId.startsWith(u'0') ? Family::MultiModule : Family::SingleModule;
}

int ChannelCount(const QString &modelCode)
{
    return modelCode == QStringLiteral("096") ? 12 : 4;
}

ChannelSetup SetUpChannels(Family family, const QString &modelCode, const QList<int> &moduleKinds)
{
    ChannelSetup setup;
    switch (family) {
    case Family::Binary:
        setup.inputChannels = {QStringLiteral("1")};
        setup.outputChannels = {QStringLiteral("4")};
        setup.fixed = true;
        break;
    case Family::SingleModule:
        setup.inputChannels = {QStringLiteral("1")};
        setup.outputChannels = {QStringLiteral("2")};
        setup.fixed = true;
        break;
    case Family::MultiModule: {
        const int base = modelCode == QStringLiteral("096") ? 16 : 1;
        for (int n = 1; n <= ChannelCount(modelCode); ++n) {
            // value() gives 0 for a module the list does not reach, and 0 matches neither kind, so
            // that channel is not offered. On a four-channel model, kinds 1, 2, 1, 2 give inputs 1
            // and 3, outputs 2 and 4.
            const int kind = moduleKinds.value(n - 1);
            if (kind == base)
                setup.inputChannels << QString::number(n);
            else if (kind == 2 * base)
                setup.outputChannels << QString::number(n);
        }
        // Returns ahead of the first() calls below, which need non-empty lists; here either list
        // may be empty.
        return setup;
    }
    }
    setup.input = setup.inputChannels.first();
    setup.output = setup.outputChannels.first();
    return setup;
}

QStringList MeasuredSignalNames(Family family)
{
    return {QStringLiteral("mA无源"), family == Family::SingleModule ? QStringLiteral("DC V") : QStringLiteral("V")};
}

QString PreselectMeasured(const QString &outputUnit, const QStringList &names)
{
    if (outputUnit == QStringLiteral("mA")) {
        for (const QString &name : names)
            if (name.startsWith(QStringLiteral("mA")))
                return name;
        return {};
    }
    // contains() compares whole entries, so a listed "DC V" does not count as "V".
    if (names.contains(QStringLiteral("V")))
        return QStringLiteral("V");
    return names.contains(QStringLiteral("DC V")) ? QStringLiteral("DC V") : QString();
}

QString SourceModule(Family family, const QString &inputChannel)
{
    if (family == Family::Binary)
        return QStringLiteral("1");
    return inputChannel.trimmed();
}

bool ChannelOffered(const QString &channel, const QStringList &choices)
{
    return choices.contains(channel.trimmed());
}

Outcome CheckChannels(const QString &inputChannel, const QString &outputChannel, const QStringList &inputChoices,
                      const QStringList &outputChoices)
{
    if (IsBlank(inputChannel))
        return Outcome::fieldFailure(QStringLiteral("请选择输入的通道！"), QStringLiteral("input"));
    if (!ChannelOffered(inputChannel, inputChoices))
        return Outcome::fieldFailure(
            QStringLiteral("输入的通道“%1”不是可选的通道，请从列表中选择！").arg(inputChannel.trimmed()),
            QStringLiteral("input"));
    if (IsBlank(outputChannel))
        return Outcome::fieldFailure(QStringLiteral("请选择输出的通道！"), QStringLiteral("output"));
    if (!ChannelOffered(outputChannel, outputChoices))
        return Outcome::fieldFailure(
            QStringLiteral("输出的通道“%1”不是可选的通道，请从列表中选择！").arg(outputChannel.trimmed()),
            QStringLiteral("output"));
    return {};
}

Outcome CheckRunLink(const QString &deviceId, bool oldProtocol)
{
    if (IsBlank(deviceId))
        return Outcome::fieldFailure(QStringLiteral("设备尚未联机，无法继续！"), QString());
    if (oldProtocol)
        return Outcome::fieldFailure(QStringLiteral("联机的设备是压力模块，不能输出配电器的输入电流，无法进行配电器检定！"),
                                     QString());
    return {};
}

SteppingSequence::SteppingSequence(QList<RunStep> steps) : steps_(std::move(steps)) {}

StepView SteppingSequence::start()
{
    index_ = 0;
    loopPrefix_ = kFirstLoop;
    return show();
}

StepView SteppingSequence::next()
{
    // Without steps 1 >= 0 holds, so the index stays 0 and the view carries just the message.
    if (index_ + 1 >= steps_.size())
        return show(QStringLiteral("已经完成所有步骤！"));
    ++index_;
    return show();
}

StepView SteppingSequence::previous()
{
    if (index_ == 0)
        return show(QStringLiteral("已经到头了"));
    --index_;
    return show();
}

Outcome SteppingSequence::record(const QString &live, bool measuredSignalChosen)
{
    if (!measuredSignalChosen)
        return Outcome::fieldFailure(QStringLiteral("请选择变送输出的信号类型！"), QStringLiteral("measured"));
    submit(live);
    return {};
}

void SteppingSequence::submit(const QString &live)
{
    // Fails only for a run without steps, where index 0 has no entry.
    if (index_ < steps_.size())
        steps_[index_].reading = live;
}

void SteppingSequence::keep(int index, const QString &stored)
{
    // A reading the step was given meanwhile is this run's and stays.
    if (index >= 0 && index < steps_.size() && steps_[index].reading.trimmed().isEmpty())
        steps_[index].reading = stored;
}

StepView SteppingSequence::show(const QString &message)
{
    StepView view;
    view.message = message;
    view.count = int(steps_.size());
    if (steps_.isEmpty())
        return view;
    const RunStep &step = steps_[index_];
    view.number = index_ + 1;
    view.input = step.input;
    view.theoretical = step.theoretical;
    view.label = step.label;
    const QString prefix = step.label.left(2);
    // start() seeds "第一", so a first label beginning with it gives no prompt. Going from a "第一"
    // label to a "第二" one prompts, going back prompts again, and showing the same step twice does
    // not.
    if (prefix != loopPrefix_)
        view.prompt = QStringLiteral("请注意切换“线路” 到： ") + prefix + u' ';
    loopPrefix_ = prefix;
    return view;
}

} // namespace distributor
