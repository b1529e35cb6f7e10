#pragma once
// The verification modules as the main menu opens them, found through the program's registry
// of openers (so a module added later is walked too), and the first steps every walk over their
// editors takes: the set-ups a record offers and the reading tables filled as a technician's
// first typing leaves them.
#include "action_registry.h"
#include "menu_map.h"
#include "modules.h"
#include "test_env.h"
#include "verification_config.h"
#include "verification_editor.h"
#include "verification_list.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

// Dialogs a button opens (a picker, the points dialog, a calculator, a question) are closed as
// they come, so that every button can be pressed without a hand to answer them; `keep` is the
// window the walk works in.
class DialogCloser : public QObject {
public:
    explicit DialogCloser(QWidget *keep) : keep_(keep)
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal == keep_)
                return;
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        });
        timer_.start(20);
    }

private:
    QPointer<QWidget> keep_;
    QTimer timer_;
};

// The configuration of the verification list the registered action opens; no value when the
// action opens something else.
inline std::optional<VerificationConfig> ListConfigOf(const QString &action)
{
    const QList<QWidget *> before = QApplication::topLevelWidgets();
    const ActionRegistry::Handler open = ActionRegistry::instance().find(action);
    if (!open)
        return std::nullopt;
    open();
    QApplication::processEvents();
    std::optional<VerificationConfig> config;
    QList<QPointer<QWidget>> opened;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!before.contains(w))
            opened << w;
    for (const QPointer<QWidget> &w : opened)
        if (auto *list = qobject_cast<VerificationList *>(w.data()); list && !config)
            config = list->config();
    for (const QPointer<QWidget> &w : opened)
        if (w && !w->parentWidget()) {
            w->close();
            if (w)
                w->deleteLater();
        }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return config;
}

// One row ("action") per verification module the main menu opens, a list being a child window
// of its own (a modal window is no module's); with `parts`, every parts-th of them from the
// part-th on, one class's share of a walk split into several; only those `walked` takes when it
// is given, at least `least` of them in all.
inline void ActionRows(int part = 0, int parts = 1, const std::function<bool(const VerificationConfig &)> &walked = {},
                       int least = 16)
{
    QTest::addColumn<QString>("action");
    TestEnv env;
    RegisterModules();
    int modules = 0;
    for (const ModuleAction &a : ModuleActions()) {
        if (!a.window || a.rule != OpenRule::Single)
            continue;
        const std::optional<VerificationConfig> config = ListConfigOf(QString::fromLatin1(a.name));
        if (!config || (walked && !walked(*config)))
            continue;
        if (modules++ % parts == part)
            QTest::newRow(a.name) << QString::fromLatin1(a.name);
    }
    ActionRegistry::instance().clear();
    QVERIFY(modules >= (walked ? least : 20));
}

// The editor's method or device-type choices: each shows its own grids.
inline QStringList SetUps(VerificationEditor &editor)
{
    auto *box = qobject_cast<QComboBox *>(editor.control(QStringLiteral("jdff")));
    QStringList choices;
    for (int i = 0; box && i < box->count(); ++i)
        if (!box->itemText(i).isEmpty())
            choices << box->itemText(i);
    return choices.isEmpty() ? QStringList{QString()} : choices;
}

// The set-ups a new record of the module offers, as an editor shown shows them.
inline QStringList SetUpsOf(const VerificationConfig &config)
{
    VerificationEditor probe(config);
    probe.show();
    return SetUps(probe);
}

// Every reading table of the record holding three rows of "1" (readings and results alike),
// then the module's own set-up after a load, as a technician's first typing leaves them.
inline void FillReadingTables(VerificationEditor &editor)
{
    for (const DetailTable &table : editor.config().detailTables) {
        MemoryTable *rows = table.deleteOnly ? nullptr : editor.memoryTable(table.memoryName);
        if (!rows)
            continue;
        rows->clearRows();
        for (int r = 0; r < 3; ++r)
            rows->appendRow(QStringList(rows->columns().size(), QStringLiteral("1")));
    }
    if (editor.config().afterLoad)
        editor.config().afterLoad(editor);
}
