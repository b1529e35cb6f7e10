#include "control_actions.h"

#include "action_registry.h"
#include "dblink.h"
#include "logger_window.h"
#include "notebook_window.h"
#include "realtime_opening.h"
#include "task_window.h"
#include "tbjb.h"
#include "transmitter_window.h"
#include "ui_seam.h"

void RegisterControlActions()
{
    ActionRegistry::instance().add(QStringLiteral("act_xt_sskz"), [] {
        if (dm && dm->Link)
            OpenRealtimeWindow(*dm->Link, DialogParent());
    });
    ActionRegistry::instance().add(QStringLiteral("act_xx_bsq"), [] {
        if (dm && dm->Link)
            OpenTransmitterWindow(*dm->Link, DialogParent());
    });
    ActionRegistry::instance().add(QStringLiteral("act_xt_sjjl"), OpenLoggerWindow);
    ActionRegistry::instance().add(QStringLiteral("act_xx_jlb"), OpenNotebookWindow);
    ActionRegistry::instance().add(QStringLiteral("act_xt_jzrw"), OpenTaskWindow);
}
