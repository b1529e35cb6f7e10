#include "tool_actions.h"

#include "action_registry.h"
#include "fmwxjs.h"

void RegisterToolActions()
{
    // Each tool window is created for one use, shown modally and freed when it closes.
    ActionRegistry::instance().add(QStringLiteral("act_cx_wxjs"), [] {
        Tfmwxjs window;
        window.exec();
    });
}
