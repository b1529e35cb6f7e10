/*
 * Keeps one shared table of menu action handlers, created on first use.
 */
#include "action_registry.h"

ActionRegistry &ActionRegistry::instance()
{
    static ActionRegistry registry;
    return registry;
}

void ActionRegistry::add(const QString &actionName, Handler handler)
{
    handlers_.insert(actionName, std::move(handler));
}
