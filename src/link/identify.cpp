#include "identify.h"

#include "binary_family.h"
#include "channel_records.h"
#include "dblink.h"
#include "device_clock.h"
#include "device_link.h"
#include "publicfun.h"
#include "calibrator_state.h"

#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <cstdint>
#include <limits>

Q_LOGGING_CATEGORY(lcIdentify, "link.identify", QtWarningMsg)

const QString kConnectFailedMessage = QStringLiteral("连机失败，请确认设备是否开机或通信线是否连接！");
const QString kPortConflictMessage =
    QStringLiteral("“主控制设备”和“辅助压力设备”的COM 端口冲突（不能相同），无法连机！");
const QString kStatusFailed = QStringLiteral("设备：失败       ");
const QString kNavigationFailed = QStringLiteral("联机：失败  ");

namespace {
const QString kOldIdentity = QStringLiteral("1:R:OTYPE:0:\n\r");
const QString kOldRange = QStringLiteral("1:R:ORAN:0:0\n\r");
constexpr int kBinaryIdentityCommand = 39;

void identifyChannels(DeviceLink &device, TBjb &link)
{
    const auto query = [&](int from, int to, std::uint8_t command, int waitMs) {
        ClearChannelRecords(link);
        if (from == 0) {
            AddChannelQuery(link, 0, command);
        } else {
            // The channel list that answered the earlier query decides which are asked.
            for (int n = from; n <= to; ++n)
                if (link.Module(n).Present)
                    AddChannelQuery(link, n, command);
        }
        SendChannelRecords(device);
        PumpDelay(waitMs);
    };
    query(0, 0, chanproto::kIdentity, kChannelIdentityWaitMs);
    query(0, 0, chanproto::kChannelList, kChannelListWaitMs);
    query(1, 6, chanproto::kIdentity, kChannelQueryWaitMs);
    query(7, 12, chanproto::kIdentity, kChannelQueryWaitMs);
}

QString channelLines(const TBjb &link)
{
    QStringList lines;
    for (int first = 1; first <= 12; first += 4) {
        QString line;
        for (int n = first; n < first + 4; ++n)
            if (link.Module(n).Present)
                line += link.Module(n).Id.mid(2) + QLatin1Char(',');
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}
} // namespace

void TBjb::IdentifyDevice(bool auxPort)
{
    DeviceLink *device = Device;
    if (!device)
        return;
    ++device->RetryCount;
    TBjb &main = *device->link();
    QPointer<DeviceLink> alive(device);
    const auto wait = [&alive](int ms) {
        PumpDelay(ms);
        return !alive.isNull();
    };

    if (auxPort) {
        device->SendDeviceCommand(kOldIdentity, QString(), QString(), true);
        (void)wait(kIdentifyWaitMs);
        return;
    }
    if (SerialLink) {
        device->ReplyDelay = device->ConfiguredDelay;
        // A binary-family instrument answers the wake byte with F0; the receive side then
        // marks the link binary.
        device->SendWake();
        if (!wait(kWakeSettleMs))
            return;
        if (BinarySerial) {
            SendBinaryCommandOnce(*device, kBinaryIdentityCommand);
            return;
        }
        for (int i = 0; i < 2; ++i) {
            device->SendDeviceCommand(QStringLiteral("IDN"));
            if (!wait(kOldIdentifyPauseMs))
                return;
        }
        if (!IsBlank(main.DeviceId))
            return;
        // No text-protocol answer: an old pressure module answers slower and to "OTYPE".
        device->ReplyDelay = kOldModuleReplyDelayMs;
        if (!wait(kOldIdentifyPauseMs))
            return;
        for (int i = 0; i < 2; ++i) {
            device->SendDeviceCommand(kOldIdentity);
            if (!wait(kOldIdentifyPauseMs))
                return;
        }
        return;
    }
    if (!NetLink && !HidPresent)
        return;
    if (main.IsMultiChannel) {
        identifyChannels(*device, main);
        return;
    }
    device->SendDeviceCommand(QStringLiteral("IDN"));
    (void)wait(kIdentifyWaitMs);
}

void InstallIdentification(DeviceLink &device)
{
    device.identify = [&device] { device.link()->IdentifyDevice(false); };
}

QString NetworkHost(const QString &typed)
{
    QString plain = typed;
    plain.remove(QLatin1Char('_'));
    plain.remove(QLatin1Char(' '));
    const QStringList parts = plain.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return QString();
    QStringList numbers;
    for (const QString &part : parts) {
        bool ok = false;
        const int n = part.toInt(&ok);
        if (!ok || part.isEmpty() || n < 0 || n > 255)
            return QString();
        numbers << QString::number(n);
    }
    return numbers.join(QLatin1Char('.'));
}

bool PortsConflict(const ConnectChoice &choice)
{
    return choice.transport == ConnectChoice::Transport::Serial && choice.auxOnSerial()
        && choice.mainPort == choice.auxPort;
}

bool PrepareConnection(DeviceLink &device, const ConnectChoice &choice)
{
    QString host;
    if (choice.transport == ConnectChoice::Transport::Network) {
        host = NetworkHost(choice.address);
        if (host.isEmpty()) {
            ShowInfo(QStringLiteral("网络地址“%1”无效，请输入四段 0～255 的数字！").arg(choice.address.trimmed()));
            return false;
        }
    }
    TBjb &main = *device.link();
    TBjb &aux = *device.auxLink();
    if (dm)
        dm->RealtimeOpen = false;
    // Each connection, also one after a failed one, starts from nothing known: the instrument
    // on the line may have changed since the last one. Its protocol is marked again by its own
    // answer (a binary-family one by its answer to the wake, an old pressure module by its
    // "OTYPE" reply), its model, modules and menu by its identity; until then none is assumed,
    // so a text calibrator after an old module is asked "IDN", a binary one is sent its
    // packets, and a 026 after an old module gets the menu it gets on a fresh start.
    device.forgetConnection();
    aux.ForgetConnection();
    // The 12-channel model is reached over USB only: over serial or network the commands go
    // to the device on that line, whatever is plugged in. Over USB it is the taken device's.
    main.IsMultiChannel = choice.transport == ConnectChoice::Transport::Hid && device.hidDeviceIsMultiChannel();
    aux.AwaitFirstByte = false;
    aux.IsAuxiliary = false;
    if (choice.transport != ConnectChoice::Transport::Network) {
        // A socket left open would reconnect by itself when its peer goes away.
        device.closeNetwork();
        main.NetLink = false;
        return true;
    }
    device.closeNetwork();
    device.connectNetwork(host, device.networkPort());
    ShowWait(QStringLiteral("正在进行网络连接......"));
    PumpDelay(kNetworkConnectWaitMs);
    HideWait();
    return true;
}

bool OpenChosenTransport(DeviceLink &device, const ConnectChoice &choice)
{
    TBjb &main = *device.link();
    switch (choice.transport) {
    case ConnectChoice::Transport::Hid:
        // The device itself was taken when it was plugged in.
        device.useHid();
        break;
    case ConnectChoice::Transport::Network:
        main.SerialLink = false;
        break;
    case ConnectChoice::Transport::Serial: {
        device.closeSerial();
        QString error;
        if (!device.openSerial(choice.mainPort.trimmed(), &error)) {
            main.SerialLink = true;
            main.Connected = false;
            ShowInfo(QStringLiteral("无法打开串口“%1”：%2").arg(choice.mainPort.trimmed(), error));
            return false;
        }
        break;
    }
    }
    if (choice.auxOnSerial()) {
        device.closeAuxSerial();
        QString error;
        if (!device.openAuxSerial(choice.auxPort.trimmed(), &error)) {
            device.auxLink()->Connected = false;
            ShowInfo(QStringLiteral("无法打开辅助压力设备的串口“%1”：%2").arg(choice.auxPort.trimmed(), error));
            return false;
        }
    }
    return true;
}

ConnectOutcome IdentifyConnection(DeviceLink &device)
{
    TBjb &main = *device.link();
    TBjb &aux = *device.auxLink();
    QPointer<DeviceLink> alive(&device);
    ConnectOutcome out;

    ShowWait(QString());
    if (aux.IsAuxiliary)
        aux.IdentifyDevice(true);
    if (alive)
        main.IdentifyDevice(false);
    if (alive)
        PumpDelay(kConnectSettleMs);
    // A binary-family identity still coming a byte at a time (a slow line, a USB adapter at its
    // latency timer) is waited for while its bytes keep coming, as long as the link waits for
    // the rest of the longest packet; a line that keeps babbling is not waited for beyond it.
    const qint64 identityDue = devclock::now() + binproto::kPacketGapMs + std::max(0, device.ReplyDelay)
        + (std::numeric_limits<std::uint8_t>::max() + 2) * binproto::kSlowLineByteMs;
    while (alive && main.BinarySerial && IsBlank(main.DeviceId) && devclock::now() < identityDue) {
        const qint64 left = device.binarySettlesIn();
        if (left < 0)
            break;
        PumpDelay(int(std::min(left + 1, identityDue - devclock::now())));
    }
    HideWait();
    if (!alive)
        return out;

    const bool withAux = aux.IsAuxiliary;
    const QString identity = main.DeviceId;
    const QString auxPart = QStringLiteral(";  压力设备：") + aux.DeviceId;
    if (main.Connected && !IsBlank(identity)) {
        device.RetryCount = 0;
        out.identified = true;
        out.statusText = QStringLiteral("设备：") + identity + (withAux ? auxPart : QString());
        main.BuildModelSignalTypes();
    } else {
        if (main.Connected) {
            device.RetryCount = 0;
            out.statusText = withAux ? QStringLiteral("设备：") + auxPart : kStatusFailed;
            // The pressure device may have answered: its range makes its readings right.
            if (withAux)
                device.SendDeviceCommand(kOldRange, QString(), QString(), true);
        } else {
            out.statusText = kStatusFailed;
        }
        // What a failed identification set on its way (the wake answered, then no identity) is
        // no calibrator's: the link is unlinked, as before any connection.
        device.forgetConnection();
        out.navigationText = kNavigationFailed;
        ShowInfo(kConnectFailedMessage);
        return out;
    }

    if (identity.size() < kIdentityMinLength)
        return out;

    out.navigationVisible = true;
    const QString &model = main.ModelCode;
    const bool multiModule = model == QLatin1String("086") || model == QLatin1String("026")
        || model == QLatin1String("096");
    if (!multiModule)
        out.navigationText = QStringLiteral("编号:") + identity + QLatin1Char('\n') + (withAux ? aux.DeviceId : QString());

    if (model.startsWith(QLatin1String("QK"))) {
        // An old pressure module as the main device: its range first.
        device.SendDeviceCommand(kOldRange);
        out.menu = ModelMenu::OldPressure;
    } else if (main.IsMultiChannel) {
        out.navigationText = QStringLiteral("编号:") + identity + QLatin1Char('\n') + channelLines(main);
        out.menu = ModelMenu::MultiChannel;
    } else if (main.BinarySerial || main.AltTypeCodes) {
        const bool noNotebook = model == QLatin1String("487") || model == QLatin1String("482");
        out.menu = noNotebook ? ModelMenu::BinaryNoNotebook : ModelMenu::Binary;
    } else if (!multiModule) {
        out.menu = ModelMenu::SingleText;
    }
    return out;
}
