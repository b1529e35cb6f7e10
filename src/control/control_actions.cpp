/*
 * Binds action names to the functions that open the control windows. Windows that work on the
 * calibrator link are opened through lambdas that look the link up when the action is run.
 */
#include "control_actions.h"

#include "action_registry.h"
#include "dblink.h"
#include "logger_window.h"
#include "monitor_list.h"
#include "notebook_window.h"
#include "program_list.h"
#include "realtime_opening.h"
#include "task_window.h"
#include "calibrator_state.h"
#include "transmitter_window.h"
#include "ui_seam.h"

void RegisterControlActions()
{
    // The link is tested on each trigger, not at registration, so registering may come before dm
    // or its link exists; without a link the action does nothing.
    ActionRegistry::instance().add(QStringLiteral("act_xt_sskz"), [] {
        if (dm && dm->Link)
            OpenRealtimeWindow(*dm->Link, DialogParent());
    });
    ActionRegistry::instance().add(QStringLiteral("act_xx_bsq"), [] {
        if (dm && dm->Link)
            OpenTransmitterWindow(*dm->Link, DialogParent());
    });
    ActionRegistry::instance().add(QStringLiteral("act_xt_sjjl"), OpenLoggerWindow);
    // The shell runs the module picker and the link test before these two open.
    ActionRegistry::instance().add(QStringLiteral("act_xt_cksc"), [] {
        if (dm && dm->Link)
            ShowSingleWindow(fmcksc, [] { return new Tfmcksc(dm->Link); });
    });
    // Tfmcljc keeps the bare link pointer, so the link has to outlive the window.
    ActionRegistry::instance().add(QStringLiteral("act_xt_cljc"), [] {
        if (dm && dm->Link)
            ShowSingleWindow(fmcljc, [] { return new Tfmcljc(dm->Link); });
    });
    ActionRegistry::instance().add(QStringLiteral("act_xx_jlb"), OpenNotebookWindow);
    ActionRegistry::instance().add(QStringLiteral("act_xt_jzrw"), OpenTaskWindow);
}
