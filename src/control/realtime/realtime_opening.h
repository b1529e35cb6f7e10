#pragma once
// "实时控制": the rule that picks the real-time window of the linked calibrator, and the
// opening of that window. The windows are modal, owned by the main window and freed after
// use; the references to them are cleared when they are freed.
#include <QDialog>
#include <QPointer>

class TBjb;

// Which real-time control window serves the linked calibrator.
enum class RealtimeKind { Modules, Pressure, Channels, Binary, Generic };
RealtimeKind ChooseRealtimeWindow(const TBjb &link);

// The real-time window of each kind while it is shown; null otherwise.
struct RealtimeReferences {
    QPointer<QDialog> RtModuleWindow;
    QPointer<QDialog> RtPressureWindow;
    QPointer<QDialog> RtChannelWindow;
    QPointer<QDialog> RtBinaryWindow;
    QPointer<QDialog> RtWindow;
};
RealtimeReferences &RealtimeWindows();

// The action: refuses without a linked calibrator, otherwise shows the chosen window
// modally and frees it. The flag Tdm.RealtimeOpen is set around the modal show of the
// multi-module window; the generic window keeps it itself.
void OpenRealtimeWindow(TBjb &link, QWidget *owner);
