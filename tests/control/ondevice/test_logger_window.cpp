// The data-logger window through what a user does: open it from its action, download from
// the simulator, open the tree, choose a run, read its fields, grid and curve, delete.
#include "action_registry.h"
#include "control_actions.h"
#include "logger_window.h"
#include "parser_rig.h"
#include "test_registry.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QLineSeries>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

using qksim::LoggerRun;

namespace {
// Opens the logger window, clicks through its tree and buttons, and compares the widgets with rows
// in the test database. Runs get there in two ways: storeRun writes them straight into the tables,
// or the simulated calibrator uploads them after a click on the download button. Each test creates
// its TestEnv or ParserRig first, then its data, and only then opens the window. The window is
// reached through the shared pointer fmjly, which is also how cleanup finds it afterwards.
Tfmjly *openLogger()
{
    RegisterControlActions();
    ActionRegistry::instance().find(QStringLiteral("act_xt_sjjl"))();
    if (fmjly)
        (void)QTest::qWaitForWindowExposed(fmjly);
    return fmjly;
}

void closeLogger()
{
    // A test may end before any window was opened, so the pointer is checked first. It is read
    // again after close(), and deleting a null pointer does nothing.
    if (fmjly) {
        fmjly->close();
        delete fmjly.data();
    }
}

// The tree item with the caption under the parent (top level without one); opens the parent.
QTreeWidgetItem *child(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &caption)
{
    // An item under a collapsed parent has no visible rectangle, so choose() could not click it.
    if (parent)
        parent->setExpanded(true);
    // Without a parent the search covers the top-level items; with duplicate captions the first
    // one wins.
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *item = parent ? parent->child(i) : tree->topLevelItem(i);
        if (item->text(0) == caption)
            return item;
    }
    // Callers check for null with QVERIFY before they use the item.
    return nullptr;
}

void choose(QTreeWidget *tree, QTreeWidgetItem *item)
{
    // The rectangle is in viewport coordinates and moves with scrolling, so it must be read after
    // the scroll. The click goes to the viewport because that is the widget where an item view
    // receives its mouse events.
    tree->scrollToItem(item);
    const QRect rect = tree->visualItemRect(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
}

QStringList column(QTableView *grid, int c)
{
    QStringList texts;
    // A grid without a model gives an empty list; otherwise the result covers the rows the model
    // reports at this moment.
    if (!grid->model())
        return texts;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        texts << grid->model()->index(r, c).data().toString();
    return texts;
}

// One calibrator, one day, one run with the given signal texts and samples.
int storeRun(const QString &signal, const QString &mode, const QString &second,
             const QList<std::pair<QString, int>> &samples = {})
{
    QSqlQuery q(dm->ADOC);
    if (!dm->OpenQuery(q, "insert into jlysb (jqbh) values ('C1')"))
        return 0;
    // The same query object runs every insert, so each new id is taken before the next statement
    // replaces it. Each id becomes the fid of the row one level down: jlysb, jlyrq, jlysj, then
    // jlysjjl. Any failed insert returns 0, which makes the caller's QVERIFY fail.
    const int calibrator = q.lastInsertId().toInt();
    if (!dm->OpenQuery(q, "insert into jlyrq (fid, rq) values (?, '2024-05-01')", {calibrator}))
        return 0;
    const int day = q.lastInsertId().toInt();
    // The fixed texts matter to the tests: 09:30:05 is the caption runItem looks for, and K, mV
    // and 5 are what runFields expects in the edits.
    if (!dm->OpenQuery(q, "insert into jlysj (fid, dt, xh, xh1, dwh, jgsj, fz1, fz2) values (?, '09:30:05', ?, 'K', 'mV', '5', ?, ?)",
                       {day, signal, mode, second}))
        return 0;
    const int run = q.lastInsertId().toInt();
    int n = 0;
    for (const auto &[value, overRange] : samples) {
        // The counter is padded to at least two digits, so the first sample gets 09:30:00 and the
        // second 09:30:01. The width is only a minimum: sample 599 gets 09:30:599, still a
        // distinct text.
        if (!dm->OpenQuery(q, "insert into jlysjjl (fid, sj, f, clc) values (?, ?, ?, ?)",
                           {run, QStringLiteral("09:30:%1").arg(n++, 2, 10, QLatin1Char('0')), value, overRange}))
            return 0;
    }
    return run;
}

QTreeWidgetItem *runItem(Tfmjly *w)
{
    // Follows the captions written by storeRun, one level at a time; a missing level gives null
    // instead of a crash on the next one.
    QTreeWidgetItem *calibrator = child(w->ET, nullptr, "C1");
    QTreeWidgetItem *day = calibrator ? child(w->ET, calibrator, "2024-05-01") : nullptr;
    return day ? child(w->ET, day, "09:30:05") : nullptr;
}
} // namespace

// Qt Test runs each private slot as a test, and runFields once for each row of runFields_data.
class TestLoggerWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test, also when a failed check made it return early. By then the test's own
    // locals, its environment included, are already destroyed.
    void cleanup() { closeLogger(); }

    // "下载数据" asks for the upload and says so; the upload's end shows the run in the tree,
    // and a second upload of the same run adds no samples.
    void downloadShowsRun()
    {
        ParserRig rig;
        rig.link.DeviceId = "416A2024001";
        rig.link.ModelCode = "416";
        LoggerRun run;
        // The device form of date and time differs from the stored one: 240501 must appear as
        // 2024-05-01 and 93005, without its leading zero, as 09:30:05.
        run.date = "240501";
        run.time = "93005";
        // The second value is not a number and the third sample carries an extra "1", which the
        // grid must show as 是 in column 2.
        run.samples = {{"93005", "1.5"}, {"93010", "???"}, {"93015", "2.5", "1"}};
        rig.records.loggerRuns = {run};
        Tfmjly *w = openLogger();
        QVERIFY(w);
        QVERIFY(w->RzToolButton5->isVisible());
        // Created before the click, so an upload that ends quickly is still counted.
        QSignalSpy ended(&rig.parser.uploads(), &UploadWriter::loggerUploadEnded);
        QTest::mouseClick(w->RzToolButton5, Qt::LeftButton);
        QCOMPARE(rig.env.seam.infos, QStringList{"需要在设备上按确定进行上传！"});
        QK_TRY_VERIFY(!rig.sim.received.isEmpty());
        QCOMPARE(rig.sim.received.last().name, QStringLiteral("UCPC"));
        QCOMPARE(rig.sim.received.last().fields.mid(0, 2), (QStringList{"2", "1"}));
        QVERIFY(qktest::waitForSignal(ended, 5000));
        QTreeWidgetItem *calibrator = child(w->ET, nullptr, "416A2024001");
        QVERIFY(calibrator);
        QTreeWidgetItem *day = child(w->ET, calibrator, "2024-05-01");
        QVERIFY(day);
        QTreeWidgetItem *item = child(w->ET, day, "09:30:05");
        QVERIFY(item);
        choose(w->ET, item);
        QCOMPARE(column(w->DBGridEh2, 1), (QStringList{"1.5", "???", "2.5"}));
        QCOMPARE(column(w->DBGridEh2, 2), (QStringList{"", "", "是"}));
        QCOMPARE(w->series->points(), (QList<QPointF>{{0, 1.5}, {1, 2.5}}));
        QCOMPARE(w->pointLabels, (QStringList{"09:30:05", "09:30:15"}));

        QTest::mouseClick(w->RzToolButton5, Qt::LeftButton);
        QVERIFY(qktest::waitForSignal(ended, 5000));
        QCOMPARE(dbValue("select count(*) from jlysjjl").toInt(), 3);
        QCOMPARE(dbValue("select count(*) from jlysj").toInt(), 1);
    }

    void runFields_data()
    {
        // storeRun always stores "25" as the second parameter, so an empty aux2 means the window
        // left it out for that signal. The rows marked unlisted use a mode without a text, and
        // aux1 must then be empty.
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("aux1");
        QTest::addColumn<QString>("aux2");
        QTest::newRow("thermocouple internal") << "热电偶" << "2" << "内部补偿" << "25";
        QTest::newRow("thermocouple unlisted") << "热电偶" << "7" << "" << "25";
        QTest::newRow("resistance four-wire") << "热电阻" << "3" << "四线制" << "";
        QTest::newRow("current external") << "直流电流" << "2" << "外部供电" << "";
        QTest::newRow("current unlisted") << "直流电流" << "3" << "" << "";
        QTest::newRow("voltage") << "直流电压" << "1" << "" << "";
    }
    // Choosing a run shows its fields by its signal family; choosing its day then empties
    // them and the grid and leaves the curve.
    void runFields()
    {
        QFETCH(QString, signal);
        QFETCH(QString, mode);
        QFETCH(QString, aux1);
        QFETCH(QString, aux2);
        TestEnv env;
        QVERIFY(storeRun(signal, mode, "25", {{"???", 0}, {"3.25", 0}}));
        Tfmjly *w = openLogger();
        QTreeWidgetItem *item = runItem(w);
        QVERIFY(item);
        choose(w->ET, item);
        QCOMPARE(w->RzEdit1->text(), signal + "  K");
        QCOMPARE(w->RzEdit2->text(), QStringLiteral("5"));
        QCOMPARE(w->RzEdit3->text(), QStringLiteral("mV"));
        QCOMPARE(w->RzEdit4->text(), aux1);
        QCOMPARE(w->RzEdit5->text(), aux2);
        // Two samples are stored but only 3.25 can be drawn.
        QCOMPARE(w->series->count(), 1);

        choose(w->ET, item->parent());
        QVERIFY(w->RzEdit1->text().isEmpty());
        QVERIFY(w->RzEdit4->text().isEmpty());
        QVERIFY(!w->DBGridEh2->model());
        QCOMPARE(w->series->count(), 1);
    }

    // Nothing chosen, a day chosen, a refused question: nothing is deleted. A confirmed one
    // deletes the run and its samples and leaves the day and the calibrator.
    void deleteRun()
    {
        TestEnv env;
        QVERIFY(storeRun("直流电压", "1", "", {{"1", 0}, {"2", 0}}));
        Tfmjly *w = openLogger();
        QAction *del = w->findChild<QAction *>("act_del");
        QVERIFY(del);
        del->trigger();
        QCOMPARE(env.seam.infos.value(0), QStringLiteral("请选择有效的数据！"));
        // Finding the run expands the tree without choosing anything; the clicks below make the
        // choice.
        QTreeWidgetItem *item = runItem(w);
        QVERIFY(item);
        choose(w->ET, item->parent());
        del->trigger();
        QCOMPARE(env.seam.infos.value(1), QStringLiteral("请选择有效的记录数据！"));
        choose(w->ET, item);
        env.seam.answers.enqueue(false);
        del->trigger();
        QCOMPARE(env.seam.questions, QStringList{"确定要删除该09:30:05的数据吗？"});
        QCOMPARE(dbValue("select count(*) from jlysjjl").toInt(), 2);
        // No answer is queued this time, and the test relies on the seam treating such a question
        // as confirmed.
        del->trigger();
        QCOMPARE(dbValue("select count(*) from jlysj").toInt(), 0);
        QCOMPARE(dbValue("select count(*) from jlysjjl").toInt(), 0);
        // The parents are looked up again, so the check does not depend on item pointers obtained
        // before the deletion.
        QTreeWidgetItem *calibrator = child(w->ET, nullptr, "C1");
        QVERIFY(calibrator);
        QTreeWidgetItem *day = child(w->ET, calibrator, "2024-05-01");
        QVERIFY(day);
        day->setExpanded(true);
        QCOMPARE(day->childCount(), 0);
    }

    // With a calibrator on USB-HID the download button is not offered.
    void hidHidesDownload()
    {
        TestEnv env;
        // Set before the window opens, so that it already sees the HID calibrator when it is first
        // shown.
        dm->Link->HidPresent = true;
        Tfmjly *w = openLogger();
        QVERIFY(w);
        QVERIFY(!w->RzToolButton5->isVisible());
        QCOMPARE(w->ET->topLevelItemCount(), 0);
    }

    // The export writes every sample, also those the grid has not read yet.
    void exportWritesAllSamples()
    {
        TestEnv env;
        QList<std::pair<QString, int>> samples;
        // Qt's SQL models read large results in portions, so 600 rows are more than choosing the
        // run loads. The row count after the export shows that the rest was fetched.
        for (int i = 0; i < 600; ++i)
            samples.append({QString::number(i), 0});
        QVERIFY(storeRun("直流电压", "1", "", samples));
        Tfmjly *w = openLogger();
        QTreeWidgetItem *item = runItem(w);
        QVERIFY(item);
        choose(w->ET, item);
        // Queued before the trigger, because the export asks for its file name while the action
        // runs.
        env.seam.fileNames.enqueue(env.path("samples.xlsx"));
        w->findChild<QAction *>("act_dc")->trigger();
        QCOMPARE(w->DBGridEh2->model()->rowCount(), 600);
        QVERIFY(QFile::exists(env.path("samples.xlsx")));
    }
};
QK_TEST(TestLoggerWindow)

#include "test_logger_window.moc"
