#include "startup.h"

#include "data_maintenance.h"
#include "dblink.h"
#include "icons.h"
#include "wait_popup.h"
#include "splash.h"
#include "main_window.h"
#include "calibrator_state.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStart, "app.start", QtWarningMsg)

namespace {
QElapsedTimer startClock;
qint64 usableAfterMs = -1;
} // namespace

void StartProgram()
{
    startClock.start();
    usableAfterMs = -1;
    if (!dm) {
        dm = new Tdm(QCoreApplication::instance());
        if (dm->DataModuleCreate())
            CreateLinkObjects(*dm);
        // A restore or backup killed half-way left its copy beside the database.
        RemoveLeftoverCopies(dm->DatabasePath());
    }
    if (!fmmain)
        fmmain = new Tfmmain;
    TFmwait::instance();
    Tfmico::instance();
    if (!fmfirst)
        fmfirst = new Tfmfirst(fmmain);
    // Without a window manager (a bare X server) maximising does nothing: fill the screen first.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        fmmain->setGeometry(screen->availableGeometry());
    fmmain->showMaximized();
}

void MarkProgramUsable()
{
    usableAfterMs = startClock.isValid() ? startClock.elapsed() : -1;
    qCInfo(lcStart) << "main window usable after" << usableAfterMs << "ms";
}

qint64 StartDurationMs()
{
    return usableAfterMs;
}
