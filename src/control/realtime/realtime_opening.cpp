/*
 * Chooses among five real-time windows by the link's model code and serial kind, shows the chosen
 * one modally and frees it before returning. ChooseRealtimeWindow only reads the link;
 * OpenRealtimeWindow builds the window and, for all kinds but Generic, passes it to showFlagged,
 * which keeps RealtimeOpen set during the show. The references sit in one shared struct of
 * QPointers, so deleting a window nulls its entry by itself.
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
#include "calibrator_state.h"

#include <functional>

// The first match wins, so the order matters: a "096" link with BinarySerial set gets Channels,
// not Binary. BinarySerial counts only for models no earlier test has taken.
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
    static RealtimeReferences references;
    return references;
}

namespace {
// Shows the window modally with Tdm.RealtimeOpen set around it, then frees it; before() runs
// once the flag is set, ahead of the show.
void showFlagged(QDialog *created, QPointer<QDialog> &reference, const std::function<void()> &before = {})
{
    // The owner may delete the window while its event loop runs. The QPointer is null then, and
    // the delete below does nothing instead of freeing it twice.
    QPointer<QDialog> window = created;
    reference = window;
    if (dm)
        dm->RealtimeOpen = true;
    if (before)
        before();
    // before() may pump events, so the window can be gone by now.
    if (window)
        window->exec();
    delete window.data();
    if (dm)
        dm->RealtimeOpen = false;
}
} // namespace

void OpenRealtimeWindow(TBjb &link, QWidget *owner)
{
    if (IsBlank(link.DeviceId)) {
        ShowInfo(QStringLiteral("请联机后再进行本次操作！"));
        return;
    }
    RealtimeReferences &refs = RealtimeWindows();
    switch (ChooseRealtimeWindow(link)) {
    case RealtimeKind::Modules: {
        auto *window = new Tfmsskz0(link, owner);
        if (link.ModelCode == QLatin1String("086"))
            window->resize(window->width(), Tfmsskz0::kTwoModuleHeight); // the upper two panels
        showFlagged(window, refs.RtModuleWindow);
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
    case RealtimeKind::Pressure:
        showFlagged(new Tfmsskz386(link, owner), refs.RtPressureWindow);
        return;
    case RealtimeKind::Channels:
        showFlagged(new Tfmsskz096(link, owner), refs.RtChannelWindow);
        return;
    case RealtimeKind::Binary:
        // Capturing the link by reference holds because showFlagged returns before this call ends.
        showFlagged(new Tfmsskz455(link, owner), refs.RtBinaryWindow, [&link] {
            // The calibrator goes into remote operation before its real-time control.
            if (link.Device)
                SendBinaryCommand(*link.Device, kBinaryRemoteCommand);
            PumpDelay(kBinaryRemoteWaitMs);
        });
        return;
    }
}
