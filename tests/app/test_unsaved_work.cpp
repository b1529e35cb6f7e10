// Asking before unsaved work goes, over every window that holds some. Each window of the
// control and records areas, on a stored record with a field typed into, asks at the close box
// and at Esc, and does what the answer says; untouched, it asks nothing. Every verification
// module's editor, new (新增) and stored (修改), asks nothing when its pages were only looked
// at, and asks once a cell changed. Return in a field typed into saves nothing.
#include "asset_editor.h"
#include "business_editors.h"
#include "calibrator_state.h"
#include "dblink.h"
#include "main_window_rig.h"
#include "menu_map.h"
#include "modal_step.h"
#include "monitor_run_window.h"
#include "monitor_store.h"
#include "program_editor.h"
#include "program_store.h"
#include "task_editor.h"
#include "test_registry.h"
#include "typed_text.h"
#include "unsaved_work.h"
#include "work_windows.h"
#include "verification_editor.h"
#include "verification_list.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QSqlError>
#include <QSqlQuery>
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

// --- the windows of the control and records areas ---------------------------------------------------

int insertRow(const QString &statement)
{
    QSqlQuery q(dm->ADOC);
    if (!q.exec(statement))
        qWarning() << statement << q.lastError().text();
    return q.lastInsertId().toInt();
}

// A calibrator's identity and signal lists, without a transport (what is sent goes nowhere).
void linkAs416(TBjb &link)
{
    link.DeviceId = QStringLiteral("416A2024001");
    link.ModelCode = QStringLiteral("416");
    link.OutputModule = QStringLiteral("1");
    link.UseOwnSignalTypes();
    link.BuildModelSignalTypes();
}

int voltageCode(const TBjb &link)
{
    for (const tdw &t : *link.OutputTypes)
        if (t.Name == QLatin1String("V"))
            return t.Code;
    return 0;
}

// A window that holds work: its stored record made (as the program stores one) and the window
// opened on it, the change an operator makes there, whether the window still shows it, and
// how many rows of the database hold it (1 once saved).
struct WorkWindow {
    const char *name;
    const char *form;
    std::function<QDialog *(TBjb &link)> open;
    std::function<void(QDialog &window, TBjb &link)> change;
    std::function<bool(QDialog &window)> shown;
    QString stored; // a count(*) statement
    const char *table; // where "保存" writes
};

const QString kTyped = QStringLiteral(" edited");

QString fieldText(QWidget *field)
{
    if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
        return memo->toPlainText();
    auto *line = qobject_cast<QLineEdit *>(field);
    return line ? line->text() : QString();
}

// A change typed at the end of a field, stored in a column of the window's table.
WorkWindow typedInto(const char *form, std::function<QDialog *(TBjb &)> open,
                     std::function<QWidget *(QDialog &)> field, const char *table, const char *column)
{
    return {form,
            form,
            std::move(open),
            [field](QDialog &w, TBjb &) {
                QWidget *control = field(w);
                QVERIFY(control);
                control->setFocus();
                if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
                    memo->moveCursor(QTextCursor::End);
                else if (auto *line = qobject_cast<QLineEdit *>(control))
                    line->end(false);
                typeText(control, kTyped);
            },
            [field](QDialog &w) { return fieldText(field(w)).endsWith(kTyped); },
            QStringLiteral("select count(*) from %1 where %2 like '%edited'").arg(QLatin1String(table), QLatin1String(column)),
            table};
}

template <typename Editor>
Editor *storedRecord(int id)
{
    auto *editor = new Editor;
    editor->EditMode = 1;
    editor->RecordId = id;
    return editor;
}

QWidget *formField(QDialog &window, const char *column)
{
    return static_cast<RecordDialog &>(window).form->control(QString::fromLatin1(column));
}

int anAsset()
{
    const int category = insertRow(QStringLiteral("insert into sbfl (fldm, flmc) values ('YL', '压力')"));
    return insertRow(QStringLiteral("insert into sbxx (bh, mc, zt, lbid, abc, fl1) values ('A1', '压力表', '在用', %1, "
                                    "'A', '计量')")
                         .arg(category));
}

int anOrderLine()
{
    const int order = insertRow(QStringLiteral("insert into jddd (bh, khmc, rq, zt) values ('DD1', '甲', "
                                               "'2022-07-15 09:00:00', '待检')"));
    insertRow(QStringLiteral("insert into jdddsub (id, fid, sbbh, sbmc, jdfy) values (7, %1, 'A', '压力表', 100)").arg(order));
    return order;
}

int aSettlement(const char *table, const char *lineTable, const QString &columns, const QString &values)
{
    const int order = anOrderLine();
    const int id = insertRow(QStringLiteral("insert into %1 (bh, rq, %2) values ('S1', '2022-07-20 10:00:00', %3)")
                                 .arg(QLatin1String(table), columns, values));
    insertRow(QStringLiteral("insert into %1 (fid, ddid, ddsubid, dj) values (%2, %3, 7, 100)")
                  .arg(QLatin1String(lineTable))
                  .arg(id)
                  .arg(order));
    return id;
}

int aMonitoringRun()
{
    return MonitorStore::Save(0, RecordRow{{"mc", "M"}, {"enddw", "秒"}}, {});
}

const QList<WorkWindow> &workWindows()
{
    static const QList<WorkWindow> windows{
        typedInto(
            "Tfmcljcbj", [](TBjb &link) -> QDialog * { return new Tfmcljcbj(1, aMonitoringRun(), &link); },
            [](QDialog &w) -> QWidget * { return static_cast<Tfmcljcbj &>(w).RzDBEdit1; }, "cljl", "mc"),
        // A sample recorded by hand (the signal chosen and switched to, "开始", "记录", "终止")
        // from the calibrator's fresh reading; what the window sends goes nowhere.
        {"Tfmcljcbj samples", "Tfmcljcbj",
         [](TBjb &link) -> QDialog * {
             MonitorDevice quiet;
             quiet.command = [](const QString &, const QString &) {};
             quiet.setSignalType = [](int, double) {};
             quiet.wait = [](int) {};
             return new Tfmcljcbj(1, aMonitoringRun(), &link, nullptr, quiet);
         },
         [](QDialog &w, TBjb &link) {
             auto &run = static_cast<Tfmcljcbj &>(w);
             run.CSC->setCurrentIndex(0);
             QTest::mouseClick(run.RzBitBtn5, Qt::LeftButton);
             QTest::mouseClick(run.Bstart, Qt::LeftButton);
             link.MeasureValue = QStringLiteral("12.345");
             link.MeasureStamp = link.StampReading();
             QTest::mouseClick(run.Bwrite, Qt::LeftButton);
             QTest::mouseClick(run.Bend, Qt::LeftButton);
             QCOMPARE(run.sampleModel()->rowCount(), 1);
         },
         [](QDialog &w) { return static_cast<Tfmcljcbj &>(w).sampleModel()->rowCount() == 1; },
         QStringLiteral("select count(*) from cljlsub where xssj = 12.345"), "cljlsub"},
        typedInto(
            "Tfmckscbj",
            [](TBjb &link) -> QDialog * {
                const int id = ProgramStore::Save(0,
                                                  RecordRow{{"mc", "P"}, {"xh", "V"}, {"dwh", voltageCode(link)},
                                                            {"fz1", 0}, {"fz2", 0}, {"lcmin", -10}, {"lcmax", 24}},
                                                  {{"1", 1.0}, {"2", 1.0}});
                auto *editor = new Tfmckscbj(1, id, &link);
                editor->output.wait = [](int) {};
                return editor;
            },
            [](QDialog &w) -> QWidget * { return static_cast<Tfmckscbj &>(w).mc; }, "cksc", "mc"),
        typedInto(
            "Tfmjzrwbj",
            [](TBjb &) -> QDialog * {
                return storedRecord<Tfmjzrwbj>(insertRow(QStringLiteral(
                    "insert into taskjl (name, bh, jlbh, rq) values ('任务1', 'JZ261217001', 'J26120001', '2026-12-17')")));
            },
            [](QDialog &w) -> QWidget * { return static_cast<Tfmjzrwbj &>(w).field(QStringLiteral("sbmc")); },
            "taskjl", "sbmc"),
        typedInto(
            "Tfmsbxxbj", [](TBjb &) -> QDialog * { return storedRecord<Tfmsbxxbj>(anAsset()); },
            [](QDialog &w) { return formField(w, "bz"); }, "sbxx", "bz"),
        typedInto(
            "Tfmsbwhbj",
            [](TBjb &) -> QDialog * {
                return storedRecord<Tfmsbwhbj>(insertRow(
                    QStringLiteral("insert into sbwh (sbid, bh, whfl1) values (%1, 'WH220715001', 1)").arg(anAsset())));
            },
            [](QDialog &w) { return formField(w, "bz"); }, "sbwh", "bz"),
        typedInto(
            "Tfmsbsjbj",
            [](TBjb &) -> QDialog * {
                return storedRecord<Tfmsbsjbj>(insertRow(
                    QStringLiteral("insert into sbsj (sbid, bh, jdlx) values (%1, 'SJ220715001', '检定')").arg(anAsset())));
            },
            [](QDialog &w) { return formField(w, "bz"); }, "sbsj", "bz"),
        typedInto(
            "Tfmsbwxbj",
            [](TBjb &) -> QDialog * {
                return storedRecord<Tfmsbwxbj>(insertRow(
                    QStringLiteral("insert into sbwx (sbid, bh, wxlx, gzms) values (%1, 'WX220715001', '内部', '漏气')")
                        .arg(anAsset())));
            },
            [](QDialog &w) { return formField(w, "bz"); }, "sbwx", "bz"),
        typedInto(
            "Tfmjdddbj", [](TBjb &) -> QDialog * { return storedRecord<Tfmjdddbj>(anOrderLine()); },
            [](QDialog &w) { return formField(w, "bz"); }, "jddd", "bz"),
        typedInto(
            "Tfmskdbj",
            [](TBjb &) -> QDialog * {
                return storedRecord<Tfmskdbj>(aSettlement("jdskd", "jdskdsub", QStringLiteral("fkdw, skzh, je"),
                                                          QStringLiteral("'甲', '账户1', 100")));
            },
            [](QDialog &w) { return formField(w, "bz"); }, "jdskd", "bz"),
        typedInto(
            "Tfmkpdbj",
            [](TBjb &) -> QDialog * {
                return storedRecord<Tfmkpdbj>(aSettlement("jdkpd", "jdkpdsub",
                                                          QStringLiteral("khmc, fplx, kpje, fpbh, nsh"),
                                                          QStringLiteral("'甲', '普通发票', 100, 'FP1', 'NSH1'")));
            },
            [](QDialog &w) { return formField(w, "bz"); }, "jdkpd", "bz"),
    };
    return windows;
}

// Makes every write to a table fail, as a full disk or a broken file would.
void breakWrites(const QString &table)
{
    for (const char *when : {"insert", "update", "delete"})
        insertRow(QStringLiteral("create trigger fail_%1_%2 before %2 on %1 begin select raise(abort, 'injected'); end")
                      .arg(table, QLatin1String(when)));
}

enum class Answer { Save, RefusedSave, Discard, Cancel, Unchanged };

void workWindowRows(int part)
{
    QTest::addColumn<int>("window");
    QTest::addColumn<bool>("escape");
    QTest::addColumn<int>("answer");
    const char *answers[] = {"保存", "保存 refused", "不保存", "取消", "unchanged"};
    for (int w = 0; w < workWindows().size(); ++w) {
        if (w % 2 != part)
            continue;
        for (bool escape : {false, true})
            for (int a = 0; a < 5; ++a)
                QTest::addRow("%s, %s, %s", workWindows().at(w).name, escape ? "Esc" : "close box", answers[a])
                    << w << escape << a;
    }
}

void workWindowAsks()
{
    QFETCH(int, window);
    QFETCH(bool, escape);
    QFETCH(int, answer);
    const WorkWindow &kind = workWindows().at(window);
    const auto said = Answer(answer);
    TestEnv env;
    TBjb link;
    linkAs416(link);
    std::unique_ptr<QDialog> w(kind.open(link));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY2(UnsavedWorkGuard::of(w.get()), kind.form);
    const QStringList nameFaults = GridNameFaults(w.get()); // each grid is told by its own name
    QVERIFY2(nameFaults.isEmpty(), qPrintable(nameFaults.join(QLatin1Char('\n'))));
    if (said != Answer::Unchanged)
        kind.change(*w, link);
    if (said == Answer::RefusedSave)
        breakWrites(QString::fromLatin1(kind.table));
    env.seam.choices.enqueue(said == Answer::Save || said == Answer::RefusedSave ? 0 : said == Answer::Discard ? 1 : 2);
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : w.get();
    if (escape)
        QTest::keyClick(focus, Qt::Key_Escape);
    else
        w->windowHandle()->close();

    const bool asked = said != Answer::Unchanged;
    QCOMPARE(env.seam.questions, asked ? QStringList{UnsavedWorkGuard::kUnsavedRecord} : QStringList());
    const bool kept = said == Answer::RefusedSave || said == Answer::Cancel;
    QCOMPARE(w->isVisible(), kept);
    if (said == Answer::Save)
        QCOMPARE(w->result(), int(QDialog::Accepted));
    QSqlQuery q(dm->ADOC);
    QVERIFY2(q.exec(kind.stored) && q.next(), qPrintable(kind.stored));
    QCOMPARE(q.value(0).toInt(), said == Answer::Save ? 1 : 0);
    if (kept) {
        QVERIFY(kind.shown(*w)); // the work is still there
        w->reject();
    }
}

// Each window whose change is typing into a field, a part of them.
void typedWindowRows(int part)
{
    QTest::addColumn<int>("window");
    for (int w = 0; w < workWindows().size(); ++w)
        if (w % 2 == part && qstrcmp(workWindows().at(w).name, workWindows().at(w).form) == 0)
            QTest::newRow(workWindows().at(w).name) << w;
}

// Return in the field just typed into ends the typing there: the window stays open with the
// typed text, nothing saved.
void returnSavesNothing()
{
    QFETCH(int, window);
    const WorkWindow &kind = workWindows().at(window);
    TestEnv env;
    TBjb link;
    linkAs416(link);
    std::unique_ptr<QDialog> w(kind.open(link));
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    kind.change(*w, link);
    QWidget *field = QApplication::focusWidget();
    QVERIFY(field);
    const qsizetype told = env.seam.infos.size(); // a window without its calibrator says so on opening
    QTest::keyClick(field, Qt::Key_Return);
    QCoreApplication::sendPostedEvents();
    QVERIFY2(w->isVisible(), kind.form);
    // In a memo Return starts a new line after the typed text.
    if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
        QVERIFY2(memo->toPlainText().endsWith(kTyped + QLatin1Char('\n')), kind.form);
    else
        QVERIFY2(kind.shown(*w), kind.form);
    QVERIFY2(env.seam.infos.size() == told, qPrintable(env.seam.infos.mid(told).join(u'|')));
    QSqlQuery q(dm->ADOC);
    QVERIFY2(q.exec(kind.stored) && q.next(), qPrintable(kind.stored));
    QCOMPARE(q.value(0).toInt(), 0);
    w->reject();
}

} // namespace

QStringList WorkWindowForms()
{
    QStringList forms;
    for (const WorkWindow &w : workWindows())
        forms << QString::fromLatin1(w.form);
    return forms;
}

namespace {

// --- the verification editors ------------------------------------------------------------------------

// Runs `step` on the verification editor once it shows modally, and closes it after unless the
// step kept it.
void onEditor(std::function<void(VerificationEditor &)> step)
{
    onNextModal([step](QWidget *window) {
        auto *editor = qobject_cast<VerificationEditor *>(window);
        if (editor)
            step(*editor);
        if (window->isVisible())
            static_cast<QDialog *>(window)->reject();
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

class TestUnsavedWindowsA : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void workWindowAsks_data() { workWindowRows(0); }
    void workWindowAsks() { ::workWindowAsks(); }
    void returnSavesNothing_data() { typedWindowRows(0); }
    void returnSavesNothing() { ::returnSavesNothing(); }
};

class TestUnsavedWindowsB : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void workWindowAsks_data() { workWindowRows(1); }
    void workWindowAsks() { ::workWindowAsks(); }
    void returnSavesNothing_data() { typedWindowRows(1); }
    void returnSavesNothing() { ::returnSavesNothing(); }
};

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

QK_TEST(TestUnsavedWindowsA)
QK_TEST(TestUnsavedWindowsB)
QK_TEST(TestEditorChangesA)
QK_TEST(TestEditorChangesB)
#include "test_unsaved_work.moc"
