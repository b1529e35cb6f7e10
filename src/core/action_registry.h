#pragma once
// Which menu actions have a window behind them. Each area registers the openers of its
// actions at start (see RegisterModules in modules.cpp); the main window enables exactly the
// registered actions and leaves every other module entry present and disabled.
#include <QHash>
#include <QString>

#include <functional>

class ActionRegistry {
public:
    using Handler = std::function<void()>;

    static ActionRegistry &instance();

    // Registers the handler of an action by its name ("act_xt_czy"); a later call replaces it.
    void add(const QString &actionName, Handler handler);
    bool contains(const QString &actionName) const { return handlers_.contains(actionName); }
    // The handler, or an empty function when the action has none.
    Handler find(const QString &actionName) const { return handlers_.value(actionName); }
    void clear() { handlers_.clear(); }

private:
    QHash<QString, Handler> handlers_;
};
