#include "pressure_windows.h"

#include "binary_family.h"
#include "dblink.h"
#include "device_clock.h"
#include "device_link.h"
#include "hand_back_guard.h"
#include "numtext.h"
#include "process_run.h"
#include "publicfun.h"
#include "signal_params.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kPollMs = 1000;                 // both readings refresh once a second
constexpr int kPressureRemoteOffWaitMs = 200; // after the binary family's remote-off on closing
constexpr int kPressureRemoteOffCode = 25;    // binary family: remote operation off
constexpr int kPressureRemoteOnCode = 14;     // binary family: remote operation on, readings reported
constexpr int kPressureRemoteOnWaitMs = 200;  // after it
constexpr int kPressureCode = 12;             // the signal type "压力"
const QString kChooseSignal = QStringLiteral("请选择变送输出的信号类型！");

QLabel *cell(const QString &text = QString(), const char *name = nullptr)
{
    auto *label = new QLabel(text);
    label->setFrameShape(QFrame::StyledPanel);
    if (name)
        label->setObjectName(QLatin1String(name));
    return label;
}
} // namespace

PressureWindowKind ChoosePressureWindow(const QString &deviceId, bool oldProtocol)
{
    if (deviceId.startsWith(QLatin1Char('4')))
        return PressureWindowKind::Qk41x;
    if (oldProtocol)
        return PressureWindowKind::Qk386;
    return PressureWindowKind::None;
}

PressureWindowKind ChoosePressureWindow(const TBjb &link)
{
    return ChoosePressureWindow(link.DeviceId, link.OldProtocol);
}

QString PressureReadingText(const QString &reading, const QString &format)
{
    if (IsOverRange(reading))
        return OverRangeText();
    double value = 0;
    if (!ParseDecimal(reading.trimmed(), &value))
        return QString();
    return IsBlank(format) ? reading.trimmed() : FormatFloat(format, value);
}

QString SignalReadingText(const QString &reading)
{
    return ShownReading(reading);
}

int TransmitterParameterMode(const QString &signalName)
{
    if (signalName.contains(QStringLiteral("Ω")) || signalName.contains(QStringLiteral("热电阻")))
        return 3;
    if (signalName.contains(QStringLiteral("热电偶")))
        return 2;
    return 0;
}

TransmitterSetup BinaryTransmitterSetup(const QString &signalName, bool confirmed, int wiringIndex,
                                        int compensationIndex, double temperature)
{
    switch (TransmitterParameterMode(signalName)) {
    case 3:
        // Wiring "二线" 1, "三线" 2, "四线" 3; three wires unless confirmed otherwise.
        return {confirmed && wiringIndex >= 0 ? wiringIndex + 1 : 3, 0};
    case 2:
        if (!confirmed)
            return {0, 20};
        if (compensationIndex == 0)
            return {0, temperature};
        if (compensationIndex == 1)
            return {2, 0};
        if (compensationIndex == 2)
            return {1, 0};
        return {0, 20};
    default:
        break;
    }
    if (signalName.contains(QStringLiteral("24V")))
        return {24, 0};
    return {0, 0};
}

std::optional<TransmitterSetup> AskBinaryTransmitterSetup(const QString &signalName, QWidget *parent, TBjb *link)
{
    bool confirmed = false;
    int wiring = -1;
    int compensation = -1;
    double temperature = 20;
    if (const int mode = TransmitterParameterMode(signalName)) {
        QPointer<QWidget> guard(parent);
        auto *dialog = new Tfmcssd(parent, link);
        dialog->Mode = mode;
        confirmed = dialog->exec() == QDialog::Accepted;
        if (!guard)
            return std::nullopt;
        wiring = dialog->WiringIndex();
        compensation = dialog->CompensationIndex();
        temperature = dialog->ewd->value();
        delete dialog;
    }
    return BinaryTransmitterSetup(signalName, confirmed, wiring, compensation, temperature);
}

bool PressureSteps::previous()
{
    if (current_ <= 1)
        return false;
    --current_;
    return true;
}

bool PressureSteps::next()
{
    if (current_ >= count())
        return false;
    ++current_;
    return true;
}

// --- the common window -------------------------------------------------------------------------

PressureSignalWindow::PressureSignalWindow(const QString &caption, const QString &readingHeader, TBjb *link,
                                           TBjb *auxLink, QWidget *parent)
    : QDialog(parent)
    , link_(link ? link : dm->Link)
    , aux_(auxLink ? auxLink : dm->AuxLink)
{
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    const QStringList headers{QStringLiteral("类别"), QStringLiteral("通道号"), QStringLiteral("信号"),
                              QStringLiteral("标准值/理论值"), readingHeader};
    for (int c = 0; c < headers.size(); ++c)
        grid->addWidget(new QLabel(headers.at(c)), 0, c);
    pressure_ = new QComboBox;
    pressure_->setObjectName(QStringLiteral("pressureSignal"));
    signal_ = new QComboBox;
    signal_->setObjectName(QStringLiteral("transmitterSignal"));
    pressureValue_ = cell(QString(), "pressureValue");
    signalValue_ = cell(QString(), "signalValue");
    pressureReading_ = cell(QString(), "pressureReading");
    signalReading_ = cell(QString(), "signalReading");
    pressureUnit_ = new QLabel;
    signalUnit_ = new QLabel;
    pressureUnit_->setObjectName(QStringLiteral("pressureUnit"));
    signalUnit_->setObjectName(QStringLiteral("signalUnit"));
    grid->addWidget(cell(QStringLiteral("测量")), 1, 0);
    grid->addWidget(cell(QStringLiteral("通道一")), 1, 1);
    grid->addWidget(pressure_, 1, 2);
    grid->addWidget(pressureValue_, 1, 3);
    grid->addWidget(pressureReading_, 1, 4);
    grid->addWidget(pressureUnit_, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("输入的压力")), 1, 6);
    grid->addWidget(cell(QStringLiteral("测量")), 2, 0);
    grid->addWidget(cell(QStringLiteral("通道二")), 2, 1);
    grid->addWidget(signal_, 2, 2);
    grid->addWidget(signalValue_, 2, 3);
    grid->addWidget(signalReading_, 2, 4);
    grid->addWidget(signalUnit_, 2, 5);
    grid->addWidget(new QLabel(QStringLiteral("变送输出的信号")), 2, 6);
    layout->addLayout(grid);
    setUnitCaptions(false);

    auto *stepRow = new QHBoxLayout;
    stepLine_ = new QLabel;
    stepLine_->setObjectName(QStringLiteral("stepLine"));
    recorded_ = cell(QString(), "recorded");
    stepRow->addWidget(stepLine_);
    stepRow->addWidget(new QLabel(QStringLiteral("记录值")));
    stepRow->addWidget(recorded_, 1);
    layout->addLayout(stepRow);

    auto *buttons = new QHBoxLayout;
    for (const QString &text : {QStringLiteral("上一步"), QStringLiteral("记录"), QStringLiteral("下一步"),
                                QStringLiteral("提交数据"), QStringLiteral("关闭")}) {
        auto *b = new QPushButton(text);
        b->setObjectName(text);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(button(QStringLiteral("上一步")), &QPushButton::clicked, this, [this] { move(false); });
    connect(button(QStringLiteral("下一步")), &QPushButton::clicked, this, [this] { move(true); });
    connect(button(QStringLiteral("记录")), &QPushButton::clicked, this, [this] {
        if (signalChosen())
            RecordStepValue();
    });
    connect(button(QStringLiteral("提交数据")), &QPushButton::clicked, this, [this] {
        // It takes what the shown step has; "记录" is the press that waits. A step this run
        // recorded nothing for hands back no value (what it held was an earlier run's), unless
        // the operator keeps the record's reading there. A press still held or waiting ends
        // here: it is said unless the step's reading was taken.
        step_.endPress(record(false));
        QPointer<PressureSignalWindow> self(this);
        const StoredReadingsAnswer answer = AskStoredReadings(UntakenStoredSteps(recordedHere_, r_temp4));
        if (!self || closing_ || answer == StoredReadingsAnswer::Back)
            return;
        if (answer == StoredReadingsAnswer::Clear)
            for (int row = 0; row < r_temp4.size(); ++row)
                if (!recordedHere_.value(row))
                    r_temp4[row].clear();
        accept();
    });
    connect(button(QStringLiteral("关闭")), &QPushButton::clicked, this, &QDialog::reject);
    // The close box and Esc ask before the readings recorded here go with the window.
    handBack_ = new HandBackGuard(this, QStringLiteral("提交数据"), [this] { return r_temp4; });

    timer_ = new DeviceTimer(this);
    timer_->setInterval(kPollMs);
    connect(timer_, &DeviceTimer::timeout, this, &PressureSignalWindow::PollReadings);
}

PressureSignalWindow::~PressureSignalWindow() = default;

QPushButton *PressureSignalWindow::button(const QString &caption) const
{
    return findChild<QPushButton *>(caption);
}

void PressureSignalWindow::setUnitCaptions(bool shown)
{
    pressureUnit_->setVisible(shown);
    signalUnit_->setVisible(shown);
}

bool PressureSignalWindow::signalChosen()
{
    if (!IsBlank(signal_->currentText()))
        return true;
    ShowInfo(kChooseSignal);
    return false;
}

void PressureSignalWindow::move(bool forward)
{
    if (!signalChosen())
        return;
    if (forward && !steps_.next())
        ShowInfo(QStringLiteral("已经完成所有步骤！"));
    else if (!forward && !steps_.previous())
        ShowInfo(QStringLiteral("已经到头了"));
    ShowStep();
}

void PressureSignalWindow::ShowStep()
{
    // A press made on the step before ends here; the readings shown were taken for it.
    step_.newStep();
    ++stepSerial_;
    stepShownAt_ = link_->ReadingMark();
    clearPressure();
    signalReading_->clear();
    signalForStep_ = false;
    step_.shownWithoutOutput();
    const int row = steps_.current() - 1;
    stepLine_->setText(QStringLiteral("当前 %1 步/共 %2 步").arg(steps_.current()).arg(r_temp3.size()));
    pressureValue_->setText(r_temp3.value(row));
    signalValue_->setText(r_temp5.value(row));
    // What the caller's grid held is an earlier run's: a step shows only what this run
    // recorded for it.
    recorded_->setText(recordedHere_.value(row) ? r_temp4.value(row) : QString());
}

void PressureSignalWindow::RecordStepValue()
{
    record(true);
}

bool PressureSignalWindow::record(bool press)
{
    const int row = steps_.current() - 1;
    if (row < 0 || row >= r_temp4.size() || closing_)
        return false;
    // A press during a poll's wait is taken when the poll is done (it may bring the reading).
    if (press && (step_.refusePress() || awaiting_ || step_.holdPress()))
        return false;
    ReadingFault fault = ReadingFault::NoAnswer;
    if (press && (!signalForStep_ || IsBlank(signalReading_->text()))) {
        QPointer<PressureSignalWindow> self(this);
        const int serial = stepSerial_;
        fault = awaitSignal();
        // Another step shown meanwhile ended the press, and said so.
        if (!self || closing_ || serial != stepSerial_)
            return false;
    }
    // Nothing was read for the shown step: it stays without a value of this run, and the press
    // says so each time.
    if (!signalForStep_ || IsBlank(signalReading_->text())) {
        if (press && fault != ReadingFault::None)
            SayNoReading(fault);
        return false;
    }
    r_temp4[row] = signalReading_->text();
    if (recordedHere_.size() < r_temp4.size())
        recordedHere_.resize(r_temp4.size());
    recordedHere_[row] = true;
    recorded_->setText(r_temp4.at(row));
    return true;
}

ReadingFault PressureSignalWindow::awaitSignal()
{
    if (!mayDrive())
        return ReadingFault::None; // a lost link was said
    QString module;
    if (!prepareSignalRead(&module))
        return ReadingFault::NoAnswer;
    QPointer<PressureSignalWindow> self(this);
    const int serial = stepSerial_;
    awaiting_ = true;
    const bool wasPolling = std::exchange(polling_, true);
    const bool counted = step_.await(QString(), module, [&] {
        return self && !closing_ && serial == stepSerial_ && link_->Connected;
    });
    if (!self)
        return ReadingFault::None;
    awaiting_ = false;
    polling_ = wasPolling;
    if (closing_ || serial != stepSerial_)
        return ReadingFault::None;
    if (!counted)
        return link_->Connected ? step_.fault() : ReadingFault::None;
    showSignal(step_.reading(), serial);
    return ReadingFault::None;
}

void PressureSignalWindow::clearPressure()
{
    pressureReading_->clear();
    if (unitWithReading_)
        pressureUnit_->clear();
}

void PressureSignalWindow::clearSignal()
{
    signalReading_->clear();
    signalForStep_ = false;
    step_.shownWithoutOutput();
}

void PressureSignalWindow::showPressure(const QString &text, int serial, ReadingFault fault)
{
    if (serial != stepSerial_ || closing_)
        return;
    // A poll without a reading leaves the step's last one shown. A lost link is said as such,
    // not as a calibrator that did not answer.
    if (!IsBlank(text))
        pressureReading_->setText(text);
    else if (link_->Connected)
        noReading_.tell(fault);
}

void PressureSignalWindow::showSignal(const QString &reading, int serial)
{
    if (serial != stepSerial_ || closing_ || IsBlank(reading))
        return;
    signalReading_->setText(SignalReadingText(reading));
    signalForStep_ = true;
}

void PressureSignalWindow::pollSignal(bool asked)
{
    QString module;
    if (!prepareSignalRead(&module))
        return;
    QPointer<PressureSignalWindow> self(this);
    const int serial = stepSerial_;
    // The step's own rule decides what counts, as for a press: the live reading is one the press
    // would record, and the last that counted stays shown until a newer one counts.
    const bool counted = step_.poll(QString(), module);
    if (!self || closing_ || serial != stepSerial_)
        return;
    if (counted)
        showSignal(step_.reading(), serial);
    else if (asked && link_->Connected)
        noReading_.tell(step_.fault()); // a lost link is said as such
}

bool PressureSignalWindow::mayDrive()
{
    if (driveCheck_(*link_, closing_))
        return true;
    timer_->stop();
    // Lost: what is shown was read on a line that is gone.
    if (!closing_) {
        clearPressure();
        clearSignal();
    }
    return false;
}

void PressureSignalWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (started_)
        return;
    started_ = true;
    handBack_->remember();
    QTimer::singleShot(0, this, [this] {
        steps_.first();
        QPointer<PressureSignalWindow> self(this);
        prepare();
        if (!self || closing_)
            return;
        ShowStep();
        timer_->start();
    });
}

void PressureSignalWindow::PollReadings()
{
    // A poll waits for replies; the next tick must not start another meanwhile.
    if (polling_ || !mayDrive())
        return;
    polling_ = true;
    QPointer<PressureSignalWindow> self(this);
    step_.enterWait();
    poll();
    if (!self)
        return;
    polling_ = false;
    if (step_.leaveWait())
        RecordStepValue();
}

void PressureSignalWindow::done(int result)
{
    if (closing_)
        return;
    closing_ = true;
    handBack_->release();
    timer_->stop();
    step_.endPress();
    QPointer<PressureSignalWindow> self(this);
    if (link_->Connected && link_->Device)
        handBack();
    if (self)
        QDialog::done(result);
}

// --- Tfmsc386 ------------------------------------------------------------------------------------

Tfmsc386::Tfmsc386(QWidget *parent, TBjb *link)
    : PressureSignalWindow(QStringLiteral("QK3886信号"), QStringLiteral("QK3系测量 读取值"), link, nullptr, parent)
{
    pressure_->addItem(QStringLiteral("压力"));
    signal_->addItems({QStringLiteral("开关"), QStringLiteral("V"), QStringLiteral("mA"), QString()});
    signal_->setCurrentIndex(-1);
    connect(signal_, &QComboBox::currentIndexChanged, this, [this] {
        if (live())
            ChooseTransmitterSignal();
    });
    // The old module scales a large range's reading to MPa: the pressure shows with the unit
    // the module reported. Row two's signal names its own unit.
    pressureUnit_->setVisible(true);
    unitWithReading_ = true;
}

void Tfmsc386::prepare()
{
    ChooseTransmitterSignal();
}

void Tfmsc386::ChooseTransmitterSignal()
{
    if (!mayDrive())
        return;
    clearSignal();
    link_->ModuleNo = QStringLiteral("2");
    link_->SignalCode = QString::number(signal_->currentIndex() + 1); // "开关" 1, "V" 2, "mA" 3, none 0
    link_->SetSignalType(0, QString(), 0);
}

void Tfmsc386::poll()
{
    QPointer<Tfmsc386> self(this);
    const int serial = stepSerial();
    // Only answers to requests sent after the step was shown are of this step.
    const QString pressure = link_->ReadMeasurement(QString(), QStringLiteral("2"), false, stepShownAt());
    if (!self || closing())
        return;
    const QString shown = PressureReadingText(pressure, link_->PressureFormat);
    showPressure(shown, serial, link_->LastReadingFault);
    // The unit is the one the module sent with the reading shown; without a reading there is
    // none (the link's unit may still be a type code left by an earlier text-protocol link).
    if (serial == stepSerial() && !IsBlank(shown))
        pressureUnit_->setText(link_->SecondUnit);
    if (!mayDrive())
        return;
    pollSignal(true);
}

bool Tfmsc386::prepareSignalRead(QString *module)
{
    link_->ModuleNo = QStringLiteral("2");
    link_->SignalCode = QString::number(signal_->currentIndex() + 1);
    *module = QStringLiteral("1");
    return true;
}

void Tfmsc386::handBack()
{
    link_->ResetOutputModules();
}

// --- Tfmsc41x ------------------------------------------------------------------------------------

Tfmsc41x::Tfmsc41x(QWidget *parent, TBjb *link, TBjb *auxLink)
    : PressureSignalWindow(QStringLiteral("QK4信号"), QStringLiteral("测量 读取值"), link, auxLink, parent)
{
    setUnitCaptions(true);
    connect(signal_, &QComboBox::currentIndexChanged, this, [this] {
        if (live())
            ChooseTransmitterSignal();
    });
}

void Tfmsc41x::prepare()
{
    // A command the calibrator leaves unacknowledged is said once while the window is open. The
    // binary family reports its readings only in remote operation: it is put into it here, as
    // every window that reads it is.
    if (link_->BinarySerial && link_->Device) {
        new UnacknowledgedNotice(link_->Device, this);
        QPointer<Tfmsc41x> self(this);
        SendBinaryCommand(*link_->Device, kPressureRemoteOnCode);
        PumpDelay(kPressureRemoteOnWaitMs);
        if (!self || closing())
            return;
    }
    pressure_->clear();
    pressure_->addItem(QStringLiteral("压力"));
    pressure_->setCurrentIndex(0);
    pressureUnit_->setText(QStringLiteral("kPa"));
    signalTypes_ = link_->MeasureTypes ? *link_->MeasureTypes : SignalTypeList();
    {
        const QSignalBlocker quiet(signal_);
        signal_->clear();
        for (const tdw &type : signalTypes_)
            signal_->addItem(type.Name);
        signal_->setCurrentIndex(-1);
    }
    if (!link_->BinarySerial)
        SelectPressureChannel();
}

void Tfmsc41x::SelectPressureChannel()
{
    if (!mayDrive())
        return;
    link_->ModuleNo = QStringLiteral("1");
    link_->SignalCode = QString::number(kPressureCode);
    link_->SetSignalType(0, QString(), 0);
}

void Tfmsc41x::ChooseTransmitterSignal()
{
    const int index = signal_->currentIndex();
    if (index < 0 || index >= signalTypes_.size())
        return;
    const tdw type = signalTypes_.at(index);
    link_->SignalCode = QString::number(type.Code);
    signalUnit_->setText(type.Unit);
    clearSignal();
    if (!mayDrive())
        return;
    if (!link_->BinarySerial) {
        link_->ModuleNo = QStringLiteral("2");
        QPointer<Tfmsc41x> self(this);
        link_->SetSignalType(0, QString(), 0);
        if (self)
            clearSignal(); // the step's readings count from the set-up on
        return;
    }
    link_->ModuleNo = QStringLiteral("4");
    signalSet_ = false;
    const std::optional<TransmitterSetup> setup = AskBinaryTransmitterSetup(type.Name, this, link_);
    if (!setup || (TransmitterParameterMode(type.Name) && !mayDrive()))
        return;
    // Readings of a measurement the calibrator never took are of another signal. The set-up is
    // judged by its own commands: one of the run before, still on its way, may give up meanwhile.
    QPointer<Tfmsc41x> self(this);
    const DeviceLink::AcknowledgementWatch watch(link_->Device);
    link_->SetSignalType(setup->option, QString(), setup->value);
    if (!self)
        return;
    signalSet_ = watch.allAcknowledged();
    clearSignal(); // the step's readings count from the set-up on
}

void Tfmsc41x::poll()
{
    QPointer<Tfmsc41x> self(this);
    const int serial = stepSerial();
    if (link_->BinarySerial) {
        if (!IsBlank(aux_->DeviceId)) {
            const QString pressure = aux_->ReadMeasurement(QString(), QStringLiteral("2"), true, stepShownAt());
            if (!self || closing())
                return;
            showPressure(PressureReadingText(pressure, aux_->PressureFormat), serial, aux_->LastReadingFault);
            pressureUnit_->setText(aux_->SecondUnit); // the auxiliary module's, MPa once scaled
        }
        // The binary family reports its readings by itself; no request is sent for them, and a
        // poll without a report that counts is no missing answer.
        pollSignal(false);
        return;
    }
    link_->ModuleNo = QStringLiteral("1");
    link_->SignalCode = QString::number(kPressureCode);
    const QString pressure = link_->ReadOutputPressure(stepShownAt());
    if (!self || closing())
        return;
    showPressure(SignalReadingText(pressure), serial); // already formatted by the parser
    pressureUnit_->setText(link_->OutputPressureUnit);
    if (!mayDrive())
        return;
    pollSignal(true);
}

bool Tfmsc41x::prepareSignalRead(QString *module)
{
    if (link_->BinarySerial) {
        // Reports of a measurement the calibrator never took (its set-up unacknowledged, as
        // said then) are of another signal.
        if (!signalSet_)
            return false;
        *module = QStringLiteral("4");
        return true;
    }
    const int index = signal_->currentIndex();
    if (index < 0 || index >= signalTypes_.size())
        return false;
    link_->ModuleNo = QStringLiteral("2");
    link_->SignalCode = QString::number(signalTypes_.at(index).Code);
    *module = QStringLiteral("1");
    return true;
}

void Tfmsc41x::handBack()
{
    QPointer<Tfmsc41x> self(this);
    // An output still on its way ends here, so nothing of it follows the stop.
    const DeviceLink::CommandScope stop(link_->Device, DeviceLink::CommandScope::Kind::Stop);
    link_->ResetOutputModules();
    if (self && link_->BinarySerial) {
        SendBinaryCommand(*link_->Device, kPressureRemoteOffCode, QStringLiteral("0"));
        PumpDelay(kPressureRemoteOffWaitMs);
    }
}
