#pragma once
// Making a link: what the user chose in the connection dialog, opening the chosen
// transports, identifying the auxiliary and the main device (TBjb::IdentifyDevice) and
// turning the outcome into the status texts and the model's menu row. Window-free; the
// dialog (connection_dialog.h) and the main window's connect action call these steps in order.
#include "model_actions.h"

#include <QString>

#include <optional>

class DeviceLink;

// Waits of the identification, as the instruments answer.
constexpr int kWakeSettleMs = 100;        // after the wake byte: a binary instrument answers F0
constexpr int kOldIdentifyPauseMs = 500;  // after each "IDN" and "OTYPE" of a serial identification
constexpr int kChannelIdentityWaitMs = 500;
constexpr int kChannelListWaitMs = 600;   // the channel list arrives within this
constexpr int kChannelQueryWaitMs = 300;
// After the identifications, before the outcome is read; a binary-family identity whose bytes
// are still coming is waited for beyond it (IdentifyConnection).
constexpr int kConnectSettleMs = 300;
constexpr int kNetworkConnectWaitMs = 500;
constexpr int kIdentityMinLength = 7;     // shorter identities change neither label nor menu

extern const QString kConnectFailedMessage; // "连机失败，请确认设备是否开机或通信线是否连接！"
extern const QString kPortConflictMessage;
extern const QString kStatusFailed;         // "设备：失败       "
extern const QString kNavigationFailed;     // "联机：失败  "

// The choices of the connection dialog.
struct ConnectChoice {
    enum class Transport { Hid, Serial, Network };
    Transport transport = Transport::Hid;
    QString mainPort;        // serial port of the main device ("ttyUSB0" or a path)
    bool auxDevice = false;  // the auxiliary pressure device is used
    bool auxSerial = true;   // ... on a serial port
    QString auxPort;
    QString address;         // network address as typed ("192.168.001.020")

    bool auxOnSerial() const { return auxDevice && auxSerial; }
};

// The host of a typed address: each of the four dot-separated parts as a number, leading
// zeros dropped ("192.168.001.020" -> "192.168.1.20"). Empty when the address has not four
// parts of 0..255.
QString NetworkHost(const QString &typed);
// The main and the auxiliary device would share a serial port.
bool PortsConflict(const ConnectChoice &choice);

// The accept step of the dialog: forgets what the calibrators linked before set (their
// protocol, model, modules and the menus that follow them; DeviceLink::forgetConnection),
// marks the auxiliary device unused and, for the network, opens the socket to port 8080 of
// the address. False (with a message)
// when the address is no address; nothing is changed then.
bool PrepareConnection(DeviceLink &device, const ConnectChoice &choice);
// Opens the chosen serial ports (main, and the auxiliary device's). False with a message
// naming the port that cannot be opened (missing, busy, no permission); that link stays down.
bool OpenChosenTransport(DeviceLink &device, const ConnectChoice &choice);

// What the connect action shows after identifying.
struct ConnectOutcome {
    bool identified = false;                 // the main device gave an identity
    QString statusText;                      // the status-bar button
    std::optional<QString> navigationText;   // the navigation page's label, when it changes
    std::optional<bool> navigationVisible;
    ModelMenu menu = ModelMenu::Unchanged;
};
// Identifies the auxiliary and the main device under the wait popup and reads the outcome:
// the status texts, the signal-type lists, the range request of the pressure devices, the
// failure message and the model's menu row. A main device not identified leaves the link
// unlinked, as on a fresh start (forgetConnection).
ConnectOutcome IdentifyConnection(DeviceLink &device);
// The identification the network reconnection runs.
void InstallIdentification(DeviceLink &device);
