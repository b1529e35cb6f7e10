/*
 * Picks the real-time control window for the connected calibrator and runs it modally. The choice
 * depends on the model code first and on the link's protocol second. Each window is noted in a
 * program-wide set of references before it is shown and deleted once it closes. A flag in the data
 * module is held up for that time; the generic window handles the flag itself.
 */
#include "realtime_opening.h"

#include "binary_window.h"
#include "channel_window.h"
#include "dblink.h"
#include "device_link.h"
#include "module_window.h"
#include "pressure_window.h"
#include "publicfun.h"
#include "realtime_window.h"
#include "tbjb.h"

// The order matters: the model tests come before the protocol test, so an "096" on a binary link
// still gets the channel window. "QK3" is compared as a prefix and covers all codes that begin
// with it.
RealtimeKind ChooseRealtimeWindow(const TBjb &link)
{
    if (link.ModelCode == QLatin1String("026") || link.ModelCode == QLatin1String("086"))
        return RealtimeKind::Modules;
    if (link.ModelCode.left(3) == QLatin1String("QK3"))
        return RealtimeKind::Pressure;
    if (link.ModelCode == QLatin1String("096"))
        return RealtimeKind::Channels;
    if (link.BinarySerial)
        return RealtimeKind::Binary;
    return RealtimeKind::Generic;
}

RealtimeReferences &RealtimeWindows()
{
    // Built on first use and kept until the program ends; callers share this one object through
    // the reference.
    static RealtimeReferences references;
    return references;
}

void OpenRealtimeWindow(TBjb &link, QWidget *owner)
{
    // Without a device id no calibrator is connected, so nothing is created or sent.
    if (IsBlank(link.DeviceId)) {
        ShowInfo(QStringLiteral("请联机后再进行本次操作！"));
        return;
    }
    RealtimeReferences &refs = RealtimeWindows();
    switch (ChooseRealtimeWindow(link)) {
    case RealtimeKind::Modules: {
        QPointer<QDialog> window = new Tfmsskz0(link, owner);
        if (!window)
            return;
        if (link.ModelCode == QLatin1String("086"))
            window->resize(window->width(), Tfmsskz0::kTwoModuleHeight); // the upper two panels
        refs.RtModuleWindow = window;
        // The flag stays up until the window has been deleted, so it still holds while the
        // destructor runs.
        if (dm)
            dm->RealtimeOpen = true;
        window->exec();
        delete window.data();
        if (dm)
            dm->RealtimeOpen = false;
        return;
    }
    case RealtimeKind::Generic: {
        // The window sets and clears Tdm.RealtimeOpen itself.
        QPointer<QDialog> window = new Tfmsskz(link, owner);
        refs.RtWindow = window;
        window->exec();
        delete window.data();
        return;
    }
    case RealtimeKind::Pressure: {
        QPointer<QDialog> window = new Tfmsskz386(link, owner);
        refs.RtPressureWindow = window;
        if (dm)
            dm->RealtimeOpen = true;
        window->exec();
        delete window.data();
        if (dm)
            dm->RealtimeOpen = false;
        return;
    }
    case RealtimeKind::Channels: {
        QPointer<QDialog> window = new Tfmsskz096(link, owner);
        refs.RtChannelWindow = window;
        if (dm)
            dm->RealtimeOpen = true;
        window->exec();
        delete window.data();
        if (dm)
            dm->RealtimeOpen = false;
        return;
    }
    case RealtimeKind::Binary: {
        QPointer<QDialog> window = new Tfmsskz455(link, owner);
        refs.RtBinaryWindow = window;
        if (dm)
            dm->RealtimeOpen = true;
        // The calibrator goes into remote operation before its real-time control.
        if (link.Device)
            SendBinaryCommand(*link.Device, kBinaryRemoteCommand);
        // The wait takes place even without a device. The window can be deleted meanwhile, so it
        // is checked before exec(); the flag is cleared either way.
        PumpDelay(kBinaryRemoteWaitMs);
        if (window)
            window->exec();
        delete window.data();
        if (dm)
            dm->RealtimeOpen = false;
        return;
    }
    }
}
