#include "binary_window.h"

#include "dblink.h"
#include "device_link.h"
#include "device_ops.h"
#include "publicfun.h"
#include "realtime_parts.h"
#include "transmitter_mapping.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int kReadingLog = 2;
// Measurement types from this code on show their electrical value behind the reading.
constexpr int kFirstReferenceCode = 8;
const QString kLoop = QStringLiteral("24V");
} // namespace

Tfmsskz455::Tfmsskz455(TBjb &link, QWidget *parent) : Tfmsskz(link, parent)
{
    setObjectName(QStringLiteral("fmsskz455"));
    // No pulse count and no timed requests in this family.
    RzBitBtn2->hide();
    connect(ecl, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text == OverRangeMark())
            ecl->setText(OverRangeText());
    });
}

Tfmsskz455::~Tfmsskz455()
{
    if (open_ && !closed_ && dm)
        dm->RealtimeOpen = false;
    detachFromDevice();
}

void Tfmsskz455::detachFromDevice()
{
    if (device_ && device_->RtBinaryWindow == this)
        device_->RtBinaryWindow = nullptr;
    device_ = nullptr;
}

void Tfmsskz455::FormShow()
{
    if (open_ || closed_)
        return;
    open_ = true;
    ResetReadingLog(kReadingLog);
    log_.emplace(kReadingLog);
    if (dm)
        dm->RealtimeOpen = true;
    device_ = link_.Device;
    if (!device_)
        return;
    device_->RtBinaryWindow = this;
    // A command the calibrator leaves unacknowledged is said once while the window is open.
    new UnacknowledgedNotice(device_, this);
    QPointer<Tfmsskz455> alive(this);
    QPointer<DeviceLink> device = device_;
    SendBinaryCommand(*device, kBinaryEnterRealtime);
    if (!alive)
        return;
    if (closed_) {
        // Closed while the calibrator was entering real-time control: its leave command went
        // first, so it is sent again to take the calibrator out.
        if (device)
            SendBinaryCommand(*device, kBinaryLeaveRealtime);
        return;
    }
    PumpDelay(kRealtimeSwitchWaitMs);
}

void Tfmsskz455::FormClose()
{
    closed_ = true;
    if (dm)
        dm->RealtimeOpen = false;
    QPointer<DeviceLink> device = device_;
    detachFromDevice();
    if (open_ && device && !linkLost()) {
        QPointer<Tfmsskz455> alive(this);
        {
            // An output still on its way ends here, so nothing of it follows the leave command.
            const DeviceLink::CommandScope stop(device, DeviceLink::CommandScope::Kind::Stop);
            SendBinaryCommand(*device, kBinaryLeaveRealtime);
        }
        PumpDelay(kRealtimeSwitchWaitMs);
        if (!alive)
            return;
    }
    log_.reset();
    ResetReadingLog(kReadingLog);
}

void Tfmsskz455::CSCChange()
{
    // The value restarts at 0; nothing in this window disables the field.
    esc->setText(QStringLiteral("0"));
    if (steppedBackFromLoopSupply(true))
        return;
    const tdw *type = ChosenType(CSC, outputTypes_);
    if (!type)
        return;
    takeOutputType(*type);

    const QString name = type->Name;
    if (name.contains(QStringLiteral("热电偶")) || name.contains(QStringLiteral("热电阻")))
        lscfz->show();
    else if (!name.contains(QStringLiteral("Hz")) && !name.contains(kLoop))
        lscfz->hide();

    // The binary family's parameters are those the simulated transmitter sends on it.
    std::optional<SignalParamAnswer> answer;
    if (const auto request = TransmitterParamRequest(name, PanelSide::Output, true))
        answer = AskSignalParams(*request);
    // It leaves the link's compensation texts alone.
    applyOutputOutcome(TransmitterParamOutcome(name, PanelSide::Output, true, answer));
}

void Tfmsskz455::CCLChange()
{
    if (steppedBackFromLoopSupply(false))
        return;
    zero_.typeChanged();
    bjl4->setProperty("Tag", zero_.tag());
    const tdw *type = ChosenType(CCL, measureTypes_);
    if (!type)
        return;
    CurrentType = *type;
    lcldw->setText(type->Unit);
    link_.MeasureUnit = type->Unit;
    lclfz->setVisible(type->Code >= kFirstReferenceCode);
    link_.ModuleNo = QStringLiteral("4");
    link_.MeasureCode = QString::number(type->Code);
    link_.SignalCode = link_.MeasureCode;

    const QString name = type->Name;
    std::optional<SignalParamAnswer> answer;
    if (const auto request = TransmitterParamRequest(name, PanelSide::Measure, true))
        answer = AskSignalParams(*request);
    const ParamOutcome out = TransmitterParamOutcome(name, PanelSide::Measure, true, answer);
    link_.SetSignalType(out.mode, out.pulseText, out.value);
    lcl->setText(out.text);
}

void Tfmsskz455::RzBitBtn1Click()
{
    const tdw *type = ChosenType(CSC, outputTypes_);
    if (!UseChosenType(link_, type, QStringLiteral("1")))
        return;
    CurrentType = *type;
    // The loop-powered output goes to the 24 V module.
    const QString module = CSC->currentText().contains(kLoop) ? QStringLiteral("24") : QStringLiteral("1");
    SendPanelOutput(link_, esc, *type, LastOutput, module);
}

void Tfmsskz455::bjl4Click()
{
    // The link sends the binary zero command whatever the kind.
    pressZero(QStringLiteral("4"));
}

void Tfmsskz455::ShowMeasurement(const QString &value, const QString &unit)
{
    ecl->setText(value);
    lcldw->setText(unit);
}

void Tfmsskz455::ShowReference(const QString &caption)
{
    lscfz->setText(caption);
}

void Tfmsskz455::ShowSecondReference(const QString &caption)
{
    lclfz->setText(caption);
}
