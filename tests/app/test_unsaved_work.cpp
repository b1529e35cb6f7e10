// Asking before unsaved work goes, over every window that holds some. Every verification
// module's editor, new (新增) and stored (修改), asks nothing when its pages were only looked
// at, and asks once a cell changed.
#include "main_window_rig.h"
#include "menu_map.h"
#include "test_registry.h"
#include "unsaved_work.h"
#include "verification_editor.h"
#include "verification_list.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

const QSize kChildArea(1358, 694);

// Runs `step` on the verification editor once it shows modally, and closes it after unless the
// step kept it.
void onEditor(std::function<void(VerificationEditor &)> step)
{
    QTimer::singleShot(0, qApp, [step] {
        auto *editor = qobject_cast<VerificationEditor *>(QApplication::activeModalWidget());
        if (!editor) {
            QWARN("no editor opened");
            return;
        }
        step(*editor);
        if (editor->isVisible())
            editor->reject();
    });
}

// Each page of the editor brought to the front in turn, as the operator clicks its tabs.
void showEachPage(VerificationEditor &editor)
{
    QTabWidget *pages = editor.pages();
    for (int i = 0; i < pages->count(); ++i) {
        if (!pages->isTabVisible(i) || !pages->isTabEnabled(i))
            continue;
        pages->setCurrentIndex(i);
        QApplication::processEvents();
    }
}

// Types "1" (or "2" where it holds "1") into the first cell that takes typing on a module's
// page; the page and the grid's name, or empty when no page has such a cell.
QString changeOneCell(VerificationEditor &editor)
{
    QTabWidget *pages = editor.pages();
    for (int i = 0; i < pages->count(); ++i) {
        if (!pages->isTabVisible(i) || !pages->isTabEnabled(i))
            continue;
        pages->setCurrentIndex(i);
        for (QTableView *grid : pages->widget(i)->findChildren<QTableView *>()) {
            if (grid == editor.standardsGrid() || !grid->isVisible() || !grid->isEnabled() || !grid->model())
                continue;
            QAbstractItemModel *model = grid->model();
            for (int r = 0; r < model->rowCount(); ++r)
                for (int c = 0; c < model->columnCount(); ++c) {
                    const QModelIndex index = model->index(r, c);
                    if (grid->isColumnHidden(c) || !(model->flags(index) & Qt::ItemIsEditable))
                        continue;
                    const QString typed = index.data().toString() == QLatin1String("1") ? QStringLiteral("2")
                                                                                        : QStringLiteral("1");
                    if (model->setData(index, typed, Qt::EditRole))
                        return QStringLiteral("%1 %2 (%3, %4)").arg(pages->tabText(i), grid->objectName()).arg(r).arg(c);
                }
        }
    }
    return QString();
}

// The verification modules of the menu, a share of them per test class.
constexpr int kModuleParts = 2;

void moduleRows(int part)
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("stored");
    int index = 0;
    for (const MenuGroupDef &group : MainMenuGroups()) {
        const QString caption = QString::fromUtf8(group.caption);
        if (caption != QStringLiteral("二次仪表") && caption != QStringLiteral("定制类"))
            continue;
        for (const MenuItemDef &item : group.items) {
            if (!item.action || index++ % kModuleParts != part)
                continue;
            const QString name = MenuCaption(FindModuleAction(item.action)->caption);
            QTest::addRow("%s, 新增", qPrintable(name)) << QString::fromLatin1(item.action) << false;
            QTest::addRow("%s, 修改", qPrintable(name)) << QString::fromLatin1(item.action) << true;
        }
    }
}

void pagesShownAskNothing()
{
    QFETCH(QString, action);
    QFETCH(bool, stored);
    StartedMainWindow rig(kChildArea);
    RecordingSeam &seam = rig.env.seam;
    rig.window->action(action)->trigger();
    QApplication::processEvents();
    QMdiSubWindow *child = rig.window->mdiArea()->activeSubWindow();
    auto *list = child ? qobject_cast<VerificationList *>(child->widget()) : nullptr;
    QVERIFY2(list, qPrintable(action));
    if (stored) {
        // The module's record as the operator stores it: "新增", then "保存".
        bool saved = false;
        onEditor([&](VerificationEditor &editor) { saved = editor.SaveRecord(); });
        list->action(QStringLiteral("新增"))->trigger();
        QVERIFY2(saved, qPrintable(seam.infos.join(QLatin1Char('\n'))));
        QCOMPARE(list->q_show()->rowCount(), 1);
        list->grid()->setCurrentIndex(list->q_show()->index(0, 0));
    }
    QAction *open = list->action(stored ? QStringLiteral("修改") : QStringLiteral("新增"));

    // Every page looked at, then the close box: nothing asked, the editor closes.
    QStringList nameFaults;
    bool opened = false, closed = false;
    onEditor([&](VerificationEditor &editor) {
        opened = true;
        nameFaults = GridNameFaults(&editor);
        showEachPage(editor);
        editor.windowHandle()->close(); // the close box
        closed = !editor.isVisible();
    });
    open->trigger();
    QVERIFY(opened);
    QVERIFY2(nameFaults.isEmpty(), qPrintable(nameFaults.join(QLatin1Char('\n'))));
    QCOMPARE(seam.questions, QStringList());
    QVERIFY(closed);

    // The pages looked at again and one cell typed into: the close box asks, and "取消" keeps
    // the editor with the cell.
    QString changed;
    bool kept = false;
    onEditor([&](VerificationEditor &editor) {
        showEachPage(editor);
        changed = changeOneCell(editor);
        seam.choices.enqueue(2); // 取消
        editor.windowHandle()->close();
        kept = editor.isVisible();
    });
    open->trigger();
    QVERIFY2(!changed.isEmpty(), "no cell to type into on the module's pages");
    QCOMPARE(seam.questions, QStringList{UnsavedWorkGuard::kUnsavedRecord});
    QVERIFY2(kept, qPrintable(changed));
}

} // namespace

class TestEditorChangesA : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Tfmmain::LoginStep = [] { return true; }; }
    void pagesShownAskNothing_data() { moduleRows(0); }
    void pagesShownAskNothing() { ::pagesShownAskNothing(); }
};

class TestEditorChangesB : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Tfmmain::LoginStep = [] { return true; }; }
    void pagesShownAskNothing_data() { moduleRows(1); }
    void pagesShownAskNothing() { ::pagesShownAskNothing(); }
};

QK_TEST(TestEditorChangesA)
QK_TEST(TestEditorChangesB)
#include "test_unsaved_work.moc"
