/*
 * Runs the single-module real-time window, with an output panel (module "1") and a measurement
 * panel (module "2") over one shared link. FormShow registers the controls with the reply parser
 * and switches the calibrator into real-time control; FormClose undoes this. In between, a combo
 * change writes the type into the link, asks for parameters if needed and starts or stops the
 * panel's timer, while the buttons send values, zero commands and pulse counts. Both panels write
 * the same ModuleNo and SignalCode, so these are set again before a command that depends on them.
 * Waits pump events, which is why closed_, inTick_ and QPointers are checked around them.
 */
#include "realtime_window.h"

#include "dblink.h"
#include "device_clock.h"
#include "publicfun.h"
#include "realtime_parts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QToolButton>

namespace {
// The log of the single-module models' readings.
constexpr int kWindowReadingLog = 2;
} // namespace

Tfmsskz::Tfmsskz(TBjb &link, QWidget *parent) : QDialog(parent), link_(link), controls_(this)
{
    setObjectName(QStringLiteral("fmsskz"));
    setWindowTitle(QStringLiteral("实时控制"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    buildControls();
    resize(718, 437);

    // FormCreate: the entries carry their types; nothing is chosen.
    if (link_.OutputTypes)
        outputTypes_ = *link_.OutputTypes;
    // The lists are copied, so the pointers ChosenType returns do not depend on the link's own
    // lists staying unchanged. A link without lists leaves the combos empty.
    if (link_.MeasureTypes)
        measureTypes_ = *link_.MeasureTypes;
    FillTypeCombo(CSC, outputTypes_);
    FillTypeCombo(CCL, measureTypes_);

    // Connected after the combos are filled, so the handlers run for later changes only.
    connect(CSC, &QComboBox::currentIndexChanged, this, &Tfmsskz::CSCChange);
    connect(CCL, &QComboBox::currentIndexChanged, this, &Tfmsskz::CCLChange);
    connect(RzBitBtn1, &QPushButton::clicked, this, &Tfmsskz::RzBitBtn1Click);
    // Enter in the value field does the same as the output button; no button is an auto default
    // that would take the key as well.
    connect(esc, &QLineEdit::returnPressed, this, &Tfmsskz::RzBitBtn1Click);
    connect(bjl4, &QPushButton::clicked, this, &Tfmsskz::bjl4Click);
    connect(RzBitBtn2, &QPushButton::clicked, this, &Tfmsskz::RzBitBtn2Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &Tfmsskz::SpeedButton2Click);
    connect(RzBitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    connect(Timer1, &DeviceTimer::timeout, this, &Tfmsskz::Timer1Timer);
    connect(Timer2, &DeviceTimer::timeout, this, &Tfmsskz::Timer2Timer);
    linkCheck_.watch(link_, this, [this] { stopOnLostLink(); });
}

Tfmsskz::~Tfmsskz()
{
    // Freed without being closed: the parser must not keep writing into a window that is
    // gone, and the flag must not stay set for one.
    if (open_ && !closed_ && dm)
        dm->RealtimeOpen = false;
    detachFromParser();
}

void Tfmsskz::buildControls()
{
    auto *output = new QGroupBox(QStringLiteral("输出"), this);
    CSC = named(new QComboBox(output), "CSC");
    llc = named(new QLabel(output), "llc");
    esc = named(new QLineEdit(output), "esc");
    lscdw = named(new QLabel(QStringLiteral("V"), output), "lscdw");
    RzBitBtn1 = named(new QPushButton(QStringLiteral("输出"), output), "RzBitBtn1");
    lsc = named(new QLabel(output), "lsc");
    lscfz = named(new QLabel(output), "lscfz");
    auto *outLayout = new QGridLayout(output);
    outLayout->addWidget(CSC, 0, 0, 1, 3);
    outLayout->addWidget(llc, 1, 0, 1, 3);
    outLayout->addWidget(esc, 2, 0);
    outLayout->addWidget(lscdw, 2, 1);
    outLayout->addWidget(RzBitBtn1, 2, 2);
    outLayout->addWidget(lsc, 3, 0, 1, 3);
    outLayout->addWidget(lscfz, 4, 0, 1, 3);
    outLayout->setRowStretch(5, 1);

    auto *measure = new QGroupBox(QStringLiteral("测量"), this);
    CCL = named(new QComboBox(measure), "CCL");
    ecl = named(new QLineEdit(measure), "ecl");
    ecl->setReadOnly(true);
    lcldw = named(new QLabel(QStringLiteral("V"), measure), "lcldw");
    lcl = named(new QLabel(measure), "lcl");
    lclfz = named(new QLabel(measure), "lclfz");
    lclfz->hide();
    bjl4 = named(new QPushButton(QStringLiteral("校零"), measure), "bjl4");
    RzBitBtn2 = named(new QPushButton(QStringLiteral("脉冲计数"), measure), "RzBitBtn2");
    RzBitBtn2->hide();
    SpeedButton2 = named(new QToolButton(measure), "SpeedButton2");
    SpeedButton2->setText(QStringLiteral("数据记录"));
    SpeedButton2->setAutoRaise(true);
    auto *measLayout = new QGridLayout(measure);
    measLayout->addWidget(CCL, 0, 0, 1, 3);
    measLayout->addWidget(ecl, 1, 0);
    measLayout->addWidget(lcldw, 1, 1);
    measLayout->addWidget(bjl4, 1, 2);
    measLayout->addWidget(lcl, 2, 0, 1, 3);
    measLayout->addWidget(lclfz, 3, 0, 1, 3);
    measLayout->addWidget(RzBitBtn2, 4, 0);
    measLayout->addWidget(SpeedButton2, 4, 2);
    measLayout->setRowStretch(5, 1);

    RzBitBtn3 = LayOutHalves(this, output, measure, {RzBitBtn1, bjl4, RzBitBtn2});

    // Neither timer starts here: CSCChange starts Timer1 for pressure outputs, and CCLChange
    // starts Timer2 for AC voltage.
    Timer1 = named(new DeviceTimer(this), "Timer1");
    Timer1->setInterval(kPressurePollMs);
    Timer2 = named(new DeviceTimer(this), "Timer2");
    Timer2->setInterval(kAcVoltageRequestMs);
}

void Tfmsskz::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example on restoring a minimised window.
    // Together with shown_ this queues FormShow once.
    if (!shown_ && !event->spontaneous()) {
        shown_ = true;
        // The switch into real-time control waits and pumps events: it runs from the event
        // loop, not inside the show.
        QMetaObject::invokeMethod(this, &Tfmsskz::FormShow, Qt::QueuedConnection);
    }
}

void Tfmsskz::FormShow()
{
    // The queued call can arrive after the window has been closed; entering real-time control then
    // would leave the calibrator in it.
    if (open_ || closed_)
        return;
    open_ = true;
    ResetReadingLog(kWindowReadingLog);
    log_.emplace(kWindowReadingLog);
    if (dm)
        dm->RealtimeOpen = true;
    // The controls are registered before the first command, so that replies arriving during the
    // wait below already find them.
    parser_ = ParserOf(link_);
    if (parser_)
        parser_->RtWindow = &controls_;
    QPointer<Tfmsskz> alive(this);
    SendNamedCommand(link_, QStringLiteral("COMO"));
    PumpDelay(kRealtimeSwitchWaitMs);
    // The wait lets the user close the window, or its owner free it. The pointer is tested first
    // because closed_ is a member and cannot be read once the window is gone.
    if (alive && !closed_)
        SendNamedCommand(link_, QStringLiteral("RTCI"));
}

void Tfmsskz::done(int result)
{
    if (!closed_)
        FormClose();
    QDialog::done(result);
}

void Tfmsskz::FormClose()
{
    // Set before anything that waits: a second close request during the wait in
    // LeaveRealtimeControl then skips FormClose, and a late timer tick returns at once.
    closed_ = true;
    Timer1->stop();
    Timer2->stop();
    if (dm)
        dm->RealtimeOpen = false;
    // Detached ahead of the leaving commands, so the parser no longer writes to these controls
    // while events are pumped.
    detachFromParser();
    // With the link lost the calibrator cannot be taken out of real-time control.
    if (open_ && !linkLost() && !LeaveRealtimeControl(link_, this))
        return;
    log_.reset();
    ResetReadingLog(kWindowReadingLog);
}

void Tfmsskz::detachFromParser()
{
    // The slot is cleared only if it still points to this window's controls, so another window's
    // registration is left alone. A second call finds parser_ null and does nothing, which lets
    // both FormClose and the destructor call it.
    if (parser_ && parser_->RtWindow == &controls_)
        parser_->RtWindow = nullptr;
    parser_ = nullptr;
}

void Tfmsskz::CSCChange()
{
    // The value starts again from 0 and the field is enabled, because a pulse type chosen earlier
    // may have disabled it.
    esc->setText(QStringLiteral("0"));
    esc->setEnabled(true);
    // On a refusal the nested CSCChange has already handled the entry stepped back to; going on
    // would apply the type twice.
    if (steppedBackFromLoopSupply(true))
        return;
    const tdw *type = ChosenType(CSC, outputTypes_);
    if (!type)
        return;
    // Module and signal code go into the link before SetSignalType is called at the end.
    takeOutputType(*type);

    const bool pressure = NeedsPressurePoll(type->Name);
    // With a pressure type the field shows the pressure read back by Timer1, so typing is blocked.
    esc->setReadOnly(pressure);
    if (pressure)
        Timer1->start();
    else
        Timer1->stop();

    const QString name = type->Name;
    // A pulse output takes its count from the dialog, not from typing. A "Hz" type matches none of
    // these branches and leaves lscfz as it was.
    if (name.contains(QStringLiteral("脉冲")))
        esc->setEnabled(false);
    else if (name.contains(QStringLiteral("热电偶")) || name.contains(QStringLiteral("热电阻")))
        lscfz->show();
    else if (!name.contains(QStringLiteral("Hz")))
        lscfz->hide();

    std::optional<SignalParamAnswer> answer;
    if (const auto request = ParamRequestFor(name, PanelSide::Output, WindowStyle::Single))
        answer = AskSignalParams(*request);
    // Called without a dialog too: the empty outcome then sends mode 0 and clears the parameter
    // label.
    const ParamOutcome out = ParamOutcomeFor(name, PanelSide::Output, WindowStyle::Single, answer);
    if (out.valueText)
        esc->setText(*out.valueText);
    applyOutputOutcome(out);
}

// CurrentType is shared by both panels and holds the type used last on either side, not
// specifically the output type.
void Tfmsskz::takeOutputType(const tdw &type)
{
    CurrentType = type;
    lscdw->setText(type.Unit);
    llc->setText(RangeText(type));
    link_.ModuleNo = QStringLiteral("1");
    link_.SignalCode = QString::number(type.Code);
}

void Tfmsskz::applyOutputOutcome(const ParamOutcome &out)
{
    link_.SetSignalType(out.mode, out.pulseText, out.value);
    // The optional fields are written only when the outcome sets them. A thermocouple type, for
    // instance, sets the mode text and leaves the link's pulse voltage and frequency as they were.
    if (out.pulseVoltage)
        link_.PulseVoltage = *out.pulseVoltage;
    if (out.pulseFrequency)
        link_.PulseFrequency = *out.pulseFrequency;
    if (out.modeText)
        link_.OutputModeText = *out.modeText;
    lsc->setText(out.text);
}

void Tfmsskz::CCLChange()
{
    if (steppedBackFromLoopSupply(false))
        return;
    const tdw *type = ChosenType(CCL, measureTypes_);
    // Done before the null check, so that stepping back to no entry also counts as a type change.
    // The button's Tag mirrors the sequence.
    zero_.typeChanged();
    bjl4->setProperty("Tag", zero_.tag());
    if (!type)
        return;
    CurrentType = *type;
    lcldw->setText(type->Unit);
    // A type with code 0 cannot be zeroed, and its reading is shown as a fixed 0.
    bjl4->setEnabled(type->Code != 0);
    if (type->Code == 0)
        ecl->setText(QStringLiteral("0"));
    // The timer starts by type code alone; Timer2Timer checks at each tick whether the model needs
    // the request.
    if (type->Code == kAcVoltageCode)
        Timer2->start();
    else
        Timer2->stop();
    lclfz->setVisible(type->Code >= kFirstTemperatureCode);
    link_.ModuleNo = QStringLiteral("2");
    link_.SignalCode = QString::number(type->Code);

    const QString name = type->Name;
    std::optional<SignalParamAnswer> answer;
    if (const auto request = ParamRequestFor(name, PanelSide::Measure, WindowStyle::Single))
        answer = AskSignalParams(*request);
    const ParamOutcome out = ParamOutcomeFor(name, PanelSide::Measure, WindowStyle::Single, answer);
    link_.SetSignalType(out.mode, out.pulseText, out.value);
    if (out.modeText)
        link_.MeasureModeText = *out.modeText;
    RzBitBtn2->setVisible(name.contains(QStringLiteral("脉冲")));
    lcl->setText(out.text);
}

// Steps the changed combo back one entry when both sides would use the 24 V supply, and returns
// true once that is handled. The handler called below checks the new entry in turn, so two
// adjacent "24V" entries are passed one after the other, each with its message. From index 0 the
// step leads to -1, nothing chosen, where ChosenType returns null and the recursion ends.
bool Tfmsskz::steppedBackFromLoopSupply(bool outputSide)
{
    QComboBox *changed = outputSide ? CSC : CCL;
    const tdw *type = ChosenType(changed, outputSide ? outputTypes_ : measureTypes_);
    if (!type)
        return false;
    const auto refusal = LoopSupplyConflict(outputSide, (outputSide ? CCL : CSC)->currentText(), type->Name);
    if (!refusal)
        return false;
    ShowInfo(*refusal);
    {
        // The change signal is blocked and the handler called by hand, so it runs exactly once for
        // the step. The block ends first, so that later changes signal normally.
        const QSignalBlocker quiet(changed);
        changed->setCurrentIndex(changed->currentIndex() - 1);
    }
    if (outputSide)
        CSCChange();
    else
        CCLChange();
    return true;
}

void Tfmsskz::RzBitBtn1Click()
{
    // Without an output type there is no range to check the value against.
    const tdw *type = ChosenType(CSC, outputTypes_);
    // Writes module "1" and the output code again, since a measurement change or a Timer2 tick may
    // have left module "2" in the link.
    if (!UseChosenType(link_, type, QStringLiteral("1")))
        return;
    CurrentType = *type;
    SendPanelOutput(link_, esc, *type, LastOutput, QStringLiteral("1"));
}

void Tfmsskz::bjl4Click()
{
    pressZero(QStringLiteral("2"));
}

void Tfmsskz::pressZero(const QString &module)
{
    const tdw *type = ChosenType(CCL, measureTypes_);
    // Checked before press(), so a refused click does not advance the zero sequence.
    if (!UseChosenType(link_, type, module))
        return;
    CurrentType = *type;
    // The kind to send is the return value, not the Tag, as the two can differ in the Continuous
    // style.
    const int kind = zero_.press();
    bjl4->setProperty("Tag", zero_.tag());
    link_.ZeroChannel(kind);
}

void Tfmsskz::RzBitBtn2Click()
{
    link_.ModuleNo = QStringLiteral("2");
    SendNamedCommand(link_, QStringLiteral("PULS"), QStringLiteral("2:0:"));
}

bool Tfmsskz::linkStillThere()
{
    if (linkCheck_(link_, closed_))
        return true;
    // Lost (the serial port gone): no more polling, and the loss is said once.
    stopOnLostLink();
    return false;
}

void Tfmsskz::stopOnLostLink()
{
    Timer1->stop();
    Timer2->stop();
    // What the boxes showed was measured on a link that is gone: it is no reading any more.
    ecl->clear();
    // A read-only field holds a polled pressure and is cleared; an editable one holds what the
    // user typed and is kept.
    if (esc->isReadOnly())
        esc->clear();
}

void Tfmsskz::Timer1Timer()
{
    // The read waits and pumps events; a tick that comes during it is skipped.
    if (inTick_ || closed_ || !linkStillThere())
        return;
    // Both timers test this flag, so a Timer2 tick during the pressure read cannot change ModuleNo
    // halfway through it.
    inTick_ = true;
    QPointer<Tfmsskz> alive(this);
    // Events run during this read and the window may be freed; the check after it returns without
    // touching a member, inTick_ included.
    const QString pressure = link_.ReadOutputPressure();
    if (!alive)
        return;
    // Over range is "超量程" here as in every window.
    esc->setText(ShownReading(pressure));
    inTick_ = false;
    // A blank answer is reported only while the link is connected; a lost link is dealt with by
    // stopOnLostLink.
    if (IsBlank(pressure) && link_.Connected)
        noReading_.tell();
}

void Tfmsskz::Timer2Timer()
{
    // Models with AltTypeCodes send no request here although the timer keeps running for them.
    if (inTick_ || closed_ || link_.AltTypeCodes || !linkStillThere())
        return;
    // Set at each tick, because an output action may have put module "1" into the link since the
    // last one.
    link_.ModuleNo = QStringLiteral("2");
    SendNamedCommand(link_, QStringLiteral("ULM"));
}

void Tfmsskz::SpeedButton2Click()
{
    // Shows the same log that FormShow and FormClose empty, so records from before this window was
    // opened are not in it.
    ShowReadingLog(kWindowReadingLog, this);
}
