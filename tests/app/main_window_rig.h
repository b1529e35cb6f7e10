#pragma once
// The started program's main window on a test's own program folder: every area's actions
// registered, the window shown at the size given, no link dialog of its own accord.
#include "action_registry.h"
#include "main_window.h"
#include "modules.h"
#include "test_env.h"

#include <QFile>
#include <QSize>

#include <memory>

struct StartedMainWindow {
    explicit StartedMainWindow(const QSize &size)
    {
        qputenv("HOME", env.dir().toUtf8()); // the desktop shortcut lands in the test's folder
        QFile::copy(QStringLiteral(QK_GUIDE_FILE), env.path(QStringLiteral("操作说明.md")));
        ActionRegistry::instance().clear();
        RegisterModules();
        window = std::make_unique<Tfmmain>();
        window->ShowSplash = false;
        window->resize(size);
        window->show();
        window->FormShow();
        window->Timer1->stop(); // no link dialog of its own accord
    }
    ~StartedMainWindow()
    {
        window.reset();
        ActionRegistry::instance().clear();
    }

    TestEnv env;
    std::unique_ptr<Tfmmain> window;
};
