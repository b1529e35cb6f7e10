#include "stepping_dialog.h"

#include "binary_family.h"
#include "dblink.h"
#include "device_clock.h"
#include "device_link.h"
#include "hand_back_guard.h"
#include "pressure_windows.h"
#include "publicfun.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <tuple>

using namespace distributor;

namespace {
constexpr int kPollMs = 1000;             // the live reading refreshes once a second
constexpr int kSetUpWaitMs = 500;         // after the channels are set up, before the first step
constexpr int kMeasureWaitMs = 500;       // after the measured list is refilled, before its set-up
constexpr int kRemoteOnCode = 14;         // binary family: remote operation on, readings reported
constexpr int kRemoteOffCode = 25;        // binary family: remote operation off
constexpr int kAfterRemoteOnMs = 150;     // binary family: after 14 when the output signal is set
constexpr int kAfterOutputSignalMs = 200; // before the step's input is sourced again
constexpr int kCloseWaitMs = 200;         // binary family: after 25 on closing
const QString kBinaryMeasureModule = QStringLiteral("4"); // binary family: the measurement side
const QString kSourceSignal = QStringLiteral("mA无源");

QLineEdit *readOnlyBox(const char *name)
{
    auto *box = new QLineEdit;
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    return box;
}
} // namespace

Tfmsc2xh::Tfmsc2xh(QWidget *parent, TBjb *link) : QDialog(parent), link_(link ? link : dm->Link)
{
    setWindowTitle(QStringLiteral("检定流程"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    const QStringList heads{QStringLiteral("类别"), QStringLiteral("通道号"), QStringLiteral("信号"),
                            QStringLiteral("标准值/理论值"), QStringLiteral("值")};
    for (int c = 0; c < heads.size(); ++c)
        grid->addWidget(new QLabel(heads.at(c)), 0, c);

    inputChannel_ = new QComboBox;
    inputChannel_->setObjectName(QStringLiteral("inputChannel"));
    inputChannel_->setEditable(true);
    outputChannel_ = new QComboBox;
    outputChannel_->setObjectName(QStringLiteral("outputChannel"));
    outputChannel_->setEditable(true);
    outputSignal_ = new QComboBox;
    outputSignal_->setObjectName(QStringLiteral("outputSignal"));
    measuredSignal_ = new QComboBox;
    measuredSignal_->setObjectName(QStringLiteral("measuredSignal"));
    inputValue_ = readOnlyBox("inputValue");
    theoretical_ = readOnlyBox("theoreticalValue");
    live_ = readOnlyBox("liveValue");
    outputUnitLabel_ = new QLabel;
    outputUnitLabel_->setObjectName(QStringLiteral("outputUnit"));
    measureUnitLabel_ = new QLabel;
    measureUnitLabel_->setObjectName(QStringLiteral("measureUnit"));

    // The calibrator's source is the distributor's input; its measurement the output.
    grid->addWidget(new QLabel(QStringLiteral("输出")), 1, 0);
    grid->addWidget(inputChannel_, 1, 1);
    grid->addWidget(outputSignal_, 1, 2);
    grid->addWidget(inputValue_, 1, 3);
    grid->addWidget(outputUnitLabel_, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("输入的信号（mA）")), 1, 6);
    grid->addWidget(new QLabel(QStringLiteral("测量")), 2, 0);
    grid->addWidget(outputChannel_, 2, 1);
    grid->addWidget(measuredSignal_, 2, 2);
    grid->addWidget(theoretical_, 2, 3);
    grid->addWidget(live_, 2, 4);
    grid->addWidget(measureUnitLabel_, 2, 5);
    grid->addWidget(new QLabel(QStringLiteral("输出的信号（V，mA）")), 2, 6);
    layout->addLayout(grid);

    auto *stepLine = new QHBoxLayout;
    stepNumber_ = readOnlyBox("stepNumber");
    stepCount_ = readOnlyBox("stepCount");
    progress_ = readOnlyBox("progress");
    stepLine->addWidget(new QLabel(QStringLiteral("当前")));
    stepLine->addWidget(stepNumber_);
    stepLine->addWidget(new QLabel(QStringLiteral("步/共")));
    stepLine->addWidget(stepCount_);
    stepLine->addWidget(new QLabel(QStringLiteral("步")));
    stepLine->addWidget(new QLabel(QStringLiteral("当前进度")));
    stepLine->addWidget(progress_, 1);
    layout->addLayout(stepLine);

    auto *buttons = new QHBoxLayout;
    for (const QString &text : {QStringLiteral("上一步"), QStringLiteral("记录"), QStringLiteral("下一步"),
                                QStringLiteral("提交数据"), QStringLiteral("关闭")}) {
        auto *b = new QPushButton(text);
        b->setObjectName(text);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(button(QStringLiteral("上一步")), &QPushButton::clicked, this, [this] { move(false); });
    connect(button(QStringLiteral("下一步")), &QPushButton::clicked, this, [this] { move(true); });
    connect(button(QStringLiteral("记录")), &QPushButton::clicked, this, [this] { record(true); });
    connect(button(QStringLiteral("提交数据")), &QPushButton::clicked, this, [this] {
        // A press still held or waiting ends here: it is said unless the step's reading was
        // taken all the same.
        step_.endPress(record(false));
        QList<bool> taken;
        for (const RunStep &step : sequence_.steps())
            taken << !IsBlank(step.reading);
        const QList<int> untaken = UntakenStoredSteps(taken, stored_);
        QPointer<Tfmsc2xh> self(this);
        const StoredReadingsAnswer answer = AskStoredReadings(untaken);
        if (!self || closing_ || answer == StoredReadingsAnswer::Back)
            return;
        if (answer == StoredReadingsAnswer::Keep)
            for (int i : untaken)
                sequence_.keep(i, stored_.at(i));
        accept();
    });
    connect(button(QStringLiteral("关闭")), &QPushButton::clicked, this, &QDialog::reject);
    // The close box and Esc ask before the readings recorded here go with the dialog.
    handBack_ = new HandBackGuard(this, QStringLiteral("提交数据"), [this] {
        QStringList readings;
        for (const RunStep &step : sequence_.steps())
            readings << step.reading;
        return readings;
    });

    // The operator's picks run their reactions; the set-up runs them itself.
    const auto picked = [this](void (Tfmsc2xh::*reaction)()) {
        return [this, reaction] {
            if (started_ && !settingUp_ && !closing_)
                (this->*reaction)();
        };
    };
    connect(inputChannel_, &QComboBox::currentTextChanged, this, picked(&Tfmsc2xh::ChooseInputChannel));
    connect(outputChannel_, &QComboBox::currentTextChanged, this, picked(&Tfmsc2xh::ChooseOutputChannel));
    connect(outputSignal_, &QComboBox::currentIndexChanged, this, picked(&Tfmsc2xh::ApplyOutputSignal));
    connect(measuredSignal_, &QComboBox::currentIndexChanged, this, picked(&Tfmsc2xh::ApplyMeasuredSignal));

    step_.setResend([this] { return sourceAgain(); });

    timer_ = new DeviceTimer(this);
    timer_->setInterval(kPollMs);
    connect(timer_, &DeviceTimer::timeout, this, &Tfmsc2xh::PollReading);
}

Tfmsc2xh::~Tfmsc2xh() = default;

void Tfmsc2xh::setSteps(const QList<RunStep> &steps)
{
    // What the steps held is an earlier run's: a step hands back only what this run recorded,
    // or what the record holds where the operator keeps it at "提交数据".
    QList<RunStep> fresh = steps;
    stored_.clear();
    for (RunStep &step : fresh) {
        stored_ << step.reading;
        step.reading.clear();
    }
    sequence_ = SteppingSequence(fresh);
}

QPushButton *Tfmsc2xh::button(const QString &caption) const
{
    return findChild<QPushButton *>(caption);
}

bool Tfmsc2xh::mayDrive()
{
    if (driveCheck_(*link_, closing_))
        return true;
    timer_->stop();
    return false;
}

const tdw *Tfmsc2xh::chosenType(const QComboBox *box, const SignalTypeList &types) const
{
    const int index = box->currentIndex();
    return index >= 0 && index < types.size() ? &types.at(index) : nullptr;
}

void Tfmsc2xh::fillSignals(QComboBox *box, SignalTypeList *types, const SignalTypeList &from,
                           const QStringList &names)
{
    const QSignalBlocker quiet(box);
    box->clear();
    types->clear();
    for (const tdw &type : from) {
        if (!names.isEmpty() && !names.contains(type.Name))
            continue;
        types->append(type);
        box->addItem(type.Name);
    }
    box->setCurrentIndex(-1);
}

const SignalTypeList &Tfmsc2xh::typesOf(bool output, const QString &channel) const
{
    static const SignalTypeList none;
    if (family_ == Family::MultiModule) {
        bool ok = false;
        const int n = channel.trimmed().toInt(&ok);
        return ok && n >= 1 && n <= kModuleCount ? link_->Module(n).SignalTypes : none;
    }
    const SignalTypeList *list = output ? link_->OutputTypes : link_->MeasureTypes;
    return list ? *list : none;
}

void Tfmsc2xh::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (started_)
        return;
    started_ = true;
    handBack_->remember();
    QTimer::singleShot(0, this, [this] { setUp(); });
}

QStringList Tfmsc2xh::choices(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

void Tfmsc2xh::setUp()
{
    QPointer<Tfmsc2xh> self(this);
    settingUp_ = true;
    family_ = FamilyOf(link_->BinarySerial, link_->DeviceId);
    // A command the calibrator leaves unacknowledged is said once while the dialog is open.
    if (family_ == Family::Binary)
        new UnacknowledgedNotice(link_->Device, this);
    channelCount_ = distributor::ChannelCount(link_->ModelCode);
    QList<int> kinds;
    for (int n = 1; n <= kModuleCount; ++n)
        kinds << link_->Module(n).Kind;
    const ChannelSetup channels = SetUpChannels(family_, link_->ModelCode, kinds);
    for (auto [box, items, chosen] : {std::tuple{inputChannel_, channels.inputChannels, channels.input},
                                      std::tuple{outputChannel_, channels.outputChannels, channels.output}}) {
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItems(items);
        box->setCurrentIndex(-1);
        box->setCurrentText(chosen);
        box->setEnabled(!channels.fixed);
    }
    if (channels.fixed) {
        fillSignals(outputSignal_, &outputTypes_, typesOf(true, channels.input), {});
        {
            const QSignalBlocker quiet(outputSignal_);
            outputSignal_->setCurrentIndex(outputSignal_->findText(kSourceSignal));
        }
        ApplyOutputSignal();
        if (!self || closing_)
            return;
        ChooseOutputChannel();
        if (!self || closing_)
            return;
    }
    settingUp_ = false;
    PumpDelay(kSetUpWaitMs);
    if (!self || closing_)
        return;
    ShowStep(sequence_.start());
    if (!self || closing_)
        return;
    if (mayDrive())
        timer_->start();
}

void Tfmsc2xh::ChooseInputChannel()
{
    // A channel typed that the list does not offer is no module of the calibrator: nothing is
    // set up on it (stepping names it).
    if (!ChannelOffered(inputChannel_->currentText(), choices(inputChannel_))) {
        fillSignals(outputSignal_, &outputTypes_, {}, {});
        return;
    }
    fillSignals(outputSignal_, &outputTypes_, typesOf(true, inputChannel_->currentText()), {});
    {
        const QSignalBlocker quiet(outputSignal_);
        outputSignal_->setCurrentIndex(outputSignal_->findText(kSourceSignal));
    }
    ApplyOutputSignal();
}

void Tfmsc2xh::ChooseOutputChannel()
{
    QPointer<Tfmsc2xh> self(this);
    clearLive();
    if (!ChannelOffered(outputChannel_->currentText(), choices(outputChannel_))) {
        fillSignals(measuredSignal_, &measuredTypes_, {}, {});
        return;
    }
    fillSignals(measuredSignal_, &measuredTypes_, typesOf(false, outputChannel_->currentText()),
                MeasuredSignalNames(family_));
    QStringList names;
    for (const tdw &type : std::as_const(measuredTypes_))
        names << type.Name;
    {
        const QSignalBlocker quiet(measuredSignal_);
        measuredSignal_->setCurrentIndex(names.indexOf(PreselectMeasured(OutputUnit, names)));
    }
    PumpDelay(kMeasureWaitMs);
    if (!self || closing_)
        return;
    ApplyMeasuredSignal();
}

void Tfmsc2xh::ApplyOutputSignal()
{
    QPointer<Tfmsc2xh> self(this);
    if (!mayDrive())
        return;
    if (const tdw *type = chosenType(outputSignal_, outputTypes_)) {
        link_->ModuleNo = family_ == Family::Binary ? QStringLiteral("1") : inputChannel_->currentText().trimmed();
        link_->SignalCode = QString::number(type->Code);
        outputUnitLabel_->setText(type->Unit);
        link_->SetSignalType(0, QString(), 0);
        if (!self || closing_)
            return;
    }
    if (family_ == Family::Binary) {
        // Remote operation on: the calibrator then reports its readings by itself.
        SendBinaryCommand(*link_->Device, kRemoteOnCode);
        PumpDelay(kAfterRemoteOnMs);
    } else {
        link_->Device->SendDeviceCommand(QStringLiteral("RTCI"));
    }
    PumpDelay(kAfterOutputSignalMs);
    if (!self || closing_)
        return;
    sourceStep();
}

void Tfmsc2xh::ApplyMeasuredSignal()
{
    const tdw *chosen = chosenType(measuredSignal_, measuredTypes_);
    if (!chosen || !mayDrive())
        return;
    const tdw type = *chosen;
    link_->SignalCode = QString::number(type.Code);
    measureUnitLabel_->setText(type.Unit);
    clearLive();
    if (family_ != Family::Binary) {
        link_->ModuleNo = outputChannel_->currentText().trimmed();
        link_->SetSignalType(0, QString(), 0);
        return;
    }
    link_->ModuleNo = QStringLiteral("4");
    const std::optional<TransmitterSetup> setup = AskBinaryTransmitterSetup(type.Name, this, link_);
    if (!setup)
        return;
    if (TransmitterParameterMode(type.Name)) {
        if (!mayDrive())
            return;
        // The dialog's own waits may have let a poll change the module and code.
        link_->ModuleNo = QStringLiteral("4");
        link_->SignalCode = QString::number(type.Code);
    }
    // Readings of a measurement the calibrator never took are of another signal.
    // The set-up is judged by its own commands: another's may give up meanwhile.
    QPointer<Tfmsc2xh> self(this);
    const DeviceLink::AcknowledgementWatch watch(link_->Device);
    link_->SetSignalType(setup->option, QString(), setup->value);
    if (self)
        measureSet_ = watch.allAcknowledged();
}

void Tfmsc2xh::sourceStep()
{
    // On the modular calibrators module "1" may well be a measuring module: the input is
    // sourced where the operator said the distributor's input is, and not before a channel is
    // chosen. The poll sets the link's code to the measured type in between, so the output
    // type goes with every value. What was read before the input is sourced again is of the
    // input before.
    step_.newStep();
    clearLive();
    const QString module = SourceModule(family_, inputChannel_->currentText());
    if (module.isEmpty() || !ChannelOffered(inputChannel_->currentText(), choices(inputChannel_)) || !mayDrive())
        return;
    if (const tdw *type = chosenType(outputSignal_, outputTypes_))
        link_->SignalCode = QString::number(type->Code);
    link_->ModuleNo = module;
    if (link_->IsMultiChannel)
        link_->OutputModule = module;
    QPointer<Tfmsc2xh> self(this);
    const int serial = stepSerial_;
    const bool set = link_->SetOutputValue(inputValue_->text(), module, QString());
    if (!self || serial != stepSerial_)
        return;
    // Readings are the step's once the calibrator confirmed this input.
    step_.outputSent(set);
}

bool Tfmsc2xh::sourceAgain()
{
    const QString module = SourceModule(family_, inputChannel_->currentText());
    if (family_ == Family::Binary || module.isEmpty() || !mayDrive())
        return false;
    if (const tdw *type = chosenType(outputSignal_, outputTypes_))
        link_->SignalCode = QString::number(type->Code);
    link_->ModuleNo = module;
    if (link_->IsMultiChannel)
        link_->OutputModule = module;
    return link_->SetOutputValue(inputValue_->text(), module, QString());
}

void Tfmsc2xh::clearLive()
{
    live_->clear();
    liveForStep_ = false;
}

void Tfmsc2xh::ShowStep(const StepView &view)
{
    // The input's output waits for its answer: a "记录" meanwhile is taken once it is out, and
    // then a move that came meanwhile is made.
    QPointer<Tfmsc2xh> self(this);
    step_.enterWait();
    sourcing_ = true;
    showStep(view);
    if (!self)
        return;
    sourcing_ = false;
    if (step_.leaveWait() && !closing_)
        record(true);
    if (self && !closing_ && !movesWaiting_.isEmpty())
        move(movesWaiting_.takeFirst());
}

void Tfmsc2xh::showStep(const StepView &view)
{
    // The shown reading was taken for the step before: it is no reading of this one.
    ++stepSerial_;
    step_.newStep();
    clearLive();
    stepNumber_->setText(QString::number(view.number));
    stepCount_->setText(QString::number(view.count));
    inputValue_->setText(view.input);
    theoretical_->setText(view.theoretical);
    QPointer<Tfmsc2xh> self(this);
    sourceStep();
    if (!self || closing_)
        return;
    progress_->setText(view.label);
    if (!view.prompt.isEmpty())
        ShowInfo(view.prompt);
}

void Tfmsc2xh::move(bool forward)
{
    if (sourcing_) {
        movesWaiting_ << forward;
        return;
    }
    const distributor::Outcome checked = CheckChannels(inputChannel_->currentText(), outputChannel_->currentText(),
                                                       choices(inputChannel_), choices(outputChannel_));
    if (!checked.ok) {
        ShowInfo(checked.message);
        return;
    }
    const StepView view = forward ? sequence_.next() : sequence_.previous();
    QPointer<Tfmsc2xh> self(this);
    if (!view.message.isEmpty())
        ShowInfo(view.message);
    if (self && !closing_)
        ShowStep(view);
}

bool Tfmsc2xh::record(bool checkSignal)
{
    const bool signal = chosenType(measuredSignal_, measuredTypes_) != nullptr;
    if (checkSignal && !signal) {
        ShowInfo(sequence_.record(QString(), false).message);
        return false;
    }
    if ((checkSignal && step_.refusePress()) || awaiting_ || (checkSignal && step_.holdPress()))
        return false; // a press waits already, or is taken once the step's input is out
    // "提交数据" takes what the step has; "记录" waits for the step's reading when it has none.
    if (checkSignal && !liveForStep_ && !closing_) {
        QPointer<Tfmsc2xh> self(this);
        const int serial = stepSerial_;
        awaitReading();
        // Another step shown meanwhile, or closing, ended the press and said so.
        if (!self || closing_ || serial != stepSerial_)
            return false;
    }
    // Nothing was read for the shown step: it keeps what it had, and is never given a value
    // read for another step. "记录" says so each time.
    if (closing_ || !liveForStep_ || IsBlank(live_->text())) {
        if (checkSignal && !closing_)
            SayNoReading(step_.fault() == ReadingFault::None ? ReadingFault::NoAnswer : step_.fault());
        return false;
    }
    sequence_.submit(live_->text());
    return true;
}

bool Tfmsc2xh::prepareRead(QString *module)
{
    if (family_ == Family::Binary) {
        // The binary family reports its readings by itself; nothing is asked. Readings of a
        // measurement the calibrator never took are of another signal.
        *module = kBinaryMeasureModule;
        return measureSet_;
    }
    const tdw *type = chosenType(measuredSignal_, measuredTypes_);
    if (!type || !ChannelOffered(outputChannel_->currentText(), choices(outputChannel_)))
        return false;
    link_->ModuleNo = outputChannel_->currentText().trimmed();
    link_->SignalCode = QString::number(type->Code);
    *module = link_->ModuleNo;
    return true;
}

void Tfmsc2xh::showStepReading()
{
    LastReading = step_.reading();
    live_->setText(::ShownReading(step_.reading()));
    liveForStep_ = true;
}

void Tfmsc2xh::PollReading()
{
    // A poll waits for the reply; the next tick must not start another meanwhile.
    if (polling_ || !mayDrive())
        return;
    QString module;
    if (!prepareRead(&module))
        return;
    polling_ = true;
    QPointer<Tfmsc2xh> self(this);
    const int serial = stepSerial_;
    // Nothing is asked before the calibrator confirmed the step's input.
    const bool counted = step_.poll(QString(), module);
    if (!self)
        return;
    polling_ = false;
    // A step shown meanwhile is not the step this reading was asked for. No reading: the live
    // box keeps the step's last one, and nothing is said (a press says it).
    if (closing_ || serial != stepSerial_ || !counted)
        return;
    showStepReading();
}

void Tfmsc2xh::awaitReading()
{
    QString module;
    if (!prepareRead(&module))
        return;
    QPointer<Tfmsc2xh> self(this);
    const int serial = stepSerial_;
    awaiting_ = true;
    const bool wasPolling = polling_;
    polling_ = true;
    const bool counted = step_.await(QString(), module, [&] {
        return self && !closing_ && serial == stepSerial_ && link_->Connected;
    });
    if (!self)
        return;
    awaiting_ = false;
    polling_ = wasPolling;
    if (counted && !closing_ && serial == stepSerial_)
        showStepReading();
}

void Tfmsc2xh::done(int result)
{
    if (closing_)
        return;
    closing_ = true;
    handBack_->release();
    timer_->stop();
    step_.endPress();
    QPointer<Tfmsc2xh> self(this);
    // The calibrator stops sourcing: its outputs back to zero on every family, and the binary
    // family handed back to local operation.
    if (link_->Connected && link_->Device) {
        // A step output still on its way ends here, so nothing of it follows the stop.
        const DeviceLink::CommandScope stop(link_->Device, DeviceLink::CommandScope::Kind::Stop);
        link_->ResetOutputModules();
        if (self && link_->BinarySerial) {
            SendBinaryCommand(*link_->Device, kRemoteOffCode, QStringLiteral("0"));
            PumpDelay(kCloseWaitMs);
        }
    }
    if (self)
        QDialog::done(result);
}
