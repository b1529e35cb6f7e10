// The expiry notice of the status bar, the four reminder lists of the navigation page, the
// panel layout, the menu map and the steps an action takes before its window opens.
#include "dblink.h"
#include "action_registry.h"
#include "menu_map.h"
#include "module_steps.h"
#include "modules.h"
#include "realtime_params.h"
#include "reminders.h"
#include "signal_params.h"
#include "calibrator_state.h"
#include "test_env.h"
#include "test_registry.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

namespace {
// Every case counts from this fixed day, not from the clock, so the expected texts stay true
// whenever the tests run. It lies just after a leap day: day(-4) is 2024-03-01 and day(-5) is
// 2024-02-29.
const QDate kToday(2024, 3, 5);

// Gives the date as the yyyy-MM-dd text the tables store: day(-3) is "2024-03-02" and day(15) is
// "2024-03-20". Cases that need a time of day append it to this text.
QString day(int offset)
{
    return kToday.addDays(offset).toString(QStringLiteral("yyyy-MM-dd"));
}

// The default state 0 means in use; a null QVariant stores NULL instead. QVERIFY returns only from
// this helper, so after a failed insert the calling test runs on, already marked as failed.
void addStandard(Tdm *d, const QString &name, const QString &until, const QVariant &zt = 0)
{
    QVERIFY(d->ExecSql(QStringLiteral("insert into bzj (mc, xh, zhbh, zhyxq, zt) values (?, 'X1', 'Z1', ?, ?)"), {name, until, zt}));
}

// The rows of a list: "name|remark" per row, in the list's order.
QStringList rowsOf(Tdm *d, ReminderList list, int nameColumn = 1)
{
    // The query is built and run for the fixed day. nameColumn picks the first half of each row: 1
    // suits the standards and verified lists, the two asset lists need 2.
    const ReminderQuery q = MakeReminderQuery(list, kToday);
    QSqlQuery query(d->ADOC);
    // A query that fails gives one "failed" row, so it can't be mistaken for a list that is empty.
    if (!d->OpenQuery(query, q.statement, q.params))
        return {QStringLiteral("failed")};
    QStringList rows;
    // The remark is read from the last column the query names, so the remark has to stay last in
    // its column list.
    while (query.next())
        rows << query.value(nameColumn).toString() + QLatin1Char('|') + query.value(q.columns.size() - 1).toString();
    return rows;
}
} // namespace

// Each test that reads the database makes its own TestEnv, so rows inserted by one test or data
// row don't reach the next.
class TestReminders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void expiryNotice_data()
    {
        // dates and states run in parallel and must be equally long, because the test reads both
        // with the same index.
        QTest::addColumn<QStringList>("dates"); // one standard per date, named S0, S1, ...
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<QString>("notice");
        QTest::newRow("nothing due") << QStringList{day(15), day(400)} << QList<int>{0, 0} << QString();
        QTest::newRow("empty table") << QStringList{} << QList<int>{} << QString();
        // The edge of both groups: offset 0 already counts as expired, and offset 15 is the first
        // day too far ahead to be mentioned.
        QTest::newRow("today is expired, 15 days is not due")
            << QStringList{day(0), day(15)} << QList<int>{0, 0} << QStringLiteral("  标准设备:S0, 有效期失效； ");
        // Inserted as S0, S1, S2 but expected as S2 (1 day), S1 (14 days), S0 (expired 3 days
        // ago), so the order comes from the dates and not from insertion. The spaces count too: a
        // due-soon entry has three before and two after it, an expired one two before and one
        // after.
        QTest::newRow("due soon first, then expired")
            << QStringList{day(-3), day(14), day(1)} << QList<int>{0, 0, 0}
            << QStringLiteral("   标准设备:S2, 有效期[%1]即将失效；     标准设备:S1, 有效期[%2]即将失效；    标准设备:S0, 有效期失效； ")
                   .arg(day(1), day(14));
        // Both dates would otherwise appear, one expired and one due in 2 days; only the non-zero
        // states 1 and 2 keep them out.
        QTest::newRow("out of use never listed") << QStringList{day(-3), day(2)} << QList<int>{1, 2} << QString();
        QTest::newRow("a blank date is no date") << QStringList{"", "  "} << QList<int>{0, 0} << QString();
        // The stored text is longer than a bare date, yet must still count as the same day and
        // give the expired wording.
        QTest::newRow("a time of day on the last day")
            << QStringList{day(0) + " 00:00:00"} << QList<int>{0} << QStringLiteral("  标准设备:S0, 有效期失效； ");
    }
    void expiryNotice()
    {
        QFETCH(QStringList, dates);
        QFETCH(QList<int>, states);
        QFETCH(QString, notice);
        TestEnv env;
        for (int i = 0; i < dates.size(); ++i)
            addStandard(env.data(), QStringLiteral("S%1").arg(i), dates.at(i), states.at(i));
        QCOMPARE(ExpiryNoticeText(*env.data(), kToday), notice);
        // Several rows expect an empty notice, which alone would not tell "nothing due" from a
        // query that went wrong.
        QVERIFY(env.seam.sqlErrors.isEmpty());
    }

    // The list holds overdue standards and those due within 14 days, earliest date first. Left out
    // are the one at 15 days, the blank date, state 1, and the NULL state, which does not count as
    // 0. Offset 0 reads as overdue by 0 days, with or without a time of day.
    void standardsList()
    {
        TestEnv env;
        addStandard(env.data(), "due today", day(0));
        addStandard(env.data(), "in 15 days", day(15));
        addStandard(env.data(), "in 14 days", day(14));
        addStandard(env.data(), "overdue", day(-3));
        addStandard(env.data(), "out of use", day(-1), 1);
        addStandard(env.data(), "no state", day(-1), QVariant());
        addStandard(env.data(), "blank date", "");
        addStandard(env.data(), "today with a time", day(0) + " 00:00:00");
        QCOMPARE(rowsOf(env.data(), ReminderList::Standards),
                 (QStringList{"overdue|超期3天", "due today|超期0天", "today with a time|超期0天", "in 14 days|还有14天就要到期"}));
    }

    // Unlike the standards list, this one looks only ahead: offsets 1 to 24 are in, while today,
    // past dates, 25 days and blank dates are out. The 24-day record is inserted before tomorrow's
    // but expected after it, which proves the sort by date.
    void verifiedList()
    {
        TestEnv env;
        Tdm *d = env.data();
        const auto add = [d](const QString &name, const QString &until) {
            QVERIFY(d->ExecSql("insert into szwd (sbmc, xhgg, wtdw, jsrq) values (?, 'M', 'W', ?)", {name, until}));
        };
        add("expired", day(-2) + " 00:00:00");
        add("in 24 days", day(24) + " 00:00:00");
        add("in 25 days", day(25) + " 00:00:00");
        add("tomorrow", day(1) + " 00:00:00");
        add("today", day(0) + " 00:00:00");
        add("no date", "");
        QCOMPARE(rowsOf(d, ReminderList::Verified), (QStringList{"tomorrow|还有1天就要到期", "in 24 days|还有24天就要到期"}));
    }

    void assetLists()
    {
        TestEnv env;
        Tdm *d = env.data();
        // One asset row feeds both lists: whrq drives the maintenance list and jlrq the metrology
        // list, so a single insert can be due in one and absent from the other.
        const auto add = [d](const QString &name, const QString &state, const QString &maintain, const QString &metrology) {
            QVERIFY(d->ExecSql("insert into sbxx (bh, mc, xh, zt, whrq, jlrq, whry, zsbh) values ('B', ?, 'X', ?, ?, ?, 'D', 'Z')",
                               {name, state, maintain, metrology}));
        };
        // The maintenance date lies 1008 days back and is expected to be missing from the
        // maintenance list, while the metrology date 4 days back is still listed as overdue.
        add("old maintenance", "在用", "2021-06-01", day(-4));
        // Its metrology date is only 1 day past, nearer than the 4 days that are listed, so its
        // state alone keeps it out there.
        add("scrapped", "报废", day(-1), day(-1));
        add("both soon", "在用", day(5), day(10));
        // Just outside on the metrology side, where 15 days is already too far ahead and 10 days
        // is listed.
        add("later", "在用", day(30), day(15));
        add("today with a time", "在用", day(0) + " 08:00:00", "");
        QCOMPARE(rowsOf(d, ReminderList::Maintenance, 2), (QStringList{"today with a time|超期0天", "both soon|还有5天就要到期"}));
        QCOMPARE(rowsOf(d, ReminderList::Metrology, 2), (QStringList{"old maintenance|超期4天", "both soon|还有10天就要到期"}));
        // the certificate column shows the number the asset editor stores
        QCOMPARE(rowsOf(d, ReminderList::Metrology, 4).first(), QStringLiteral("Z|超期4天"));
    }

    // A collapsed panel keeps 20 pixels and the expanded ones share the rest equally.
    void panelHeights_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<QList<bool>>("collapsed");
        QTest::addColumn<QList<int>>("heights");
        QTest::newRow("all expanded") << 400 << QList<bool>{false, false, false, false} << QList<int>{100, 100, 100, 100};
        // Two collapsed panels take 40 of the 400 pixels, and the remaining 360 give 180 to each
        // of the other two.
        QTest::newRow("two collapsed share the rest") << 400 << QList<bool>{true, false, true, false} << QList<int>{20, 180, 20, 180};
        // 401 less 20 leaves 381, which is 127 for each of three panels.
        QTest::newRow("whole pixels") << 401 << QList<bool>{false, false, true, false} << QList<int>{127, 127, 20, 127};
        // With no expanded panel there is nothing to divide among; the four take 80 pixels and the
        // other 320 stay unused.
        QTest::newRow("all collapsed") << 400 << QList<bool>{true, true, true, true} << QList<int>{20, 20, 20, 20};
    }
    void panelHeights()
    {
        QFETCH(int, height);
        QFETCH(QList<bool>, collapsed);
        QFETCH(QList<int>, heights);
        QCOMPARE(ReminderPanelHeights(height, collapsed), heights);
    }
};

// Checks the action tables and the steps run before a window opens. Several tests set hooks that
// outlive them, so each such test clears its hooks at the end.
class TestMenuMap : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The signal parameter dialog the control windows ask through their hook: a wave whose
    // duty ratio is not asked hides it; a compensation without the ambient choice hides that
    // choice and fixes the temperature at 0.
    void signalParamDialogShowsWhatIsAsked_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("limited");
        QTest::newRow("wave") << int(SignalParamRequest::Wave) << false;
        QTest::newRow("wave, no duty ratio") << int(SignalParamRequest::Wave) << true;
        QTest::newRow("compensation") << int(SignalParamRequest::Compensation) << false;
        QTest::newRow("compensation, no ambient") << int(SignalParamRequest::Compensation) << true;
    }
    void signalParamDialogShowsWhatIsAsked()
    {
        QFETCH(int, mode);
        QFETCH(bool, limited);
        TestEnv env;
        RegisterModules();
        SignalParamRequest request;
        request.Mode = mode;
        // One "limited" column serves both modes: it sets DutyHidden for a wave and NoAmbient for
        // a compensation, never both.
        request.DutyHidden = limited && mode == SignalParamRequest::Wave;
        request.NoAmbient = limited && mode == SignalParamRequest::Compensation;
        bool seen = false;
        QTimer poll;
        // AskSignalParams blocks while its dialog is open, so the checks run from this timer
        // inside the dialog's own event loop. It waits until the dialog is visible, because
        // isVisible() on a child widget is false before its window is shown.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<Tfmcssd *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            // Stopped before the checks so that they run once.
            poll.stop();
            seen = true;
            if (mode == SignalParamRequest::Wave) {
                QCOMPARE(dialog->ezkb->isVisible(), !limited);
            } else {
                QCOMPARE(dialog->c3->isVisible(), !limited);
                QCOMPARE(dialog->ewd->isEnabled(), !limited);
                if (limited)
                    QCOMPARE(dialog->ewd->value(), 0.0);
            }
            // Closing the dialog is what lets the blocked call return, and the rejection is why it
            // returns false.
            dialog->reject();
        });
        poll.start(10);
        QVERIFY(!AskSignalParams(request));
        // A false answer could also come without a dialog, so this confirms that the checks in the
        // timer ran.
        QVERIFY(seen);
        SignalParamHook() = {};
        ActionRegistry::instance().clear();
    }

    void menuItemsNameKnownActions()
    {
        QSet<QString> names;
        // A repeated name fails here and is printed; otherwise the comma expression stores the
        // name and yields true.
        for (const ModuleAction &a : ModuleActions())
            QVERIFY2(!names.contains(a.name) && (names.insert(a.name), true), a.name);
        int items = 0;
        for (const MenuGroupDef &group : MainMenuGroups())
            for (const MenuItemDef &item : group.items)
                if (item.action) {
                    // Entries with a null action are skipped; any other name must be found in the
                    // action table.
                    QVERIFY2(FindModuleAction(item.action), item.action);
                    ++items;
                }
        QCOMPARE(MainMenuGroups().size(), size_t(11));
        // The position matters as well as the caption: this group is tenth, at index 9.
        QCOMPARE(QString::fromUtf8(MainMenuGroups().at(9).caption), QStringLiteral("窗体信息"));
        // The firmware update, the heat totalizer and four business entries have no menu item.
        QVERIFY(items > 60);
    }

    void designStates()
    {
        QVERIFY(!FindModuleAction("act_xt_znrj")->enabledAtDesign);
        QVERIFY(FindModuleAction("act_xt_znrj")->visibleAtDesign);
        QVERIFY(!FindModuleAction("act_ec_rljs")->enabledAtDesign);
        QVERIFY(!FindModuleAction("act_ec_rljs")->visibleAtDesign);
        QCOMPARE(QString::fromUtf8(FindModuleAction("act_ec_lljs")->caption), QStringLiteral("JJG 1003\n流量积算仪\n(QK028专享)"));
        // MenuCaption turns the line breaks of a button caption into spaces, so three lines become
        // one menu line.
        QCOMPARE(MenuCaption(FindModuleAction("act_ec_lljs")->caption), QStringLiteral("JJG 1003 流量积算仪 (QK028专享)"));
    }

    void navigationTabs()
    {
        QCOMPARE(NavigationTabs().size(), 10);
        QCOMPARE(NavigationActions(QStringLiteral("检定管理")),
                 (QStringList{"act_jd_dd", "act_jd_sk", "act_jd_kp", "act_jd_sktj", "act_jd_kptj", "act_jd_ys", "act_jd_khxx"}));
        QVERIFY(NavigationActions(QStringLiteral("基础资料")).contains("N35Click"));
        QCOMPARE(NavigationActions(QStringLiteral("二次仪表")).size(), 18);
        // The first tab is left out of this check; the other nine must each have at least one
        // action.
        for (const QString &tab : NavigationTabs().mid(1))
            QVERIFY2(!NavigationActions(tab).isEmpty(), qPrintable(tab));
    }

    void preSteps_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("binary");
        QTest::addColumn<bool>("pickerAnswer");
        QTest::addColumn<bool>("proceeds");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("pickers");  // roles shown, "v1" verification role 1, "t2" task role 2
        QTest::addColumn<QList<int>>("modules"); // OutputModule, MeasureModule after the step
        const QString noLink = QStringLiteral("请联机后再进行本次操作！");
        // An empty device text means no link. The picker step then proceeds without asking,
        // whereas the programmed output row below stops with a message.
        QTest::newRow("no link: list opens without picker") << int(PreStep::PickerOutput) << "" << "" << false << false << true << "" << "" << QList<int>{0, 0};
        QTest::newRow("096 picks output module") << int(PreStep::PickerOutput) << "096" << "096X" << false << true << true << "" << "v1" << QList<int>{0, 0};
        // The picker's answer decides: it is shown, answers false, and the step doesn't proceed.
        QTest::newRow("cancelled picker ends") << int(PreStep::PickerBoth) << "026" << "026X" << false << false << false << "" << "v0" << QList<int>{0, 0};
        QTest::newRow("programmed output needs a link") << int(PreStep::TaskOutput) << "" << "" << false << true << false << noLink << "" << QList<int>{0, 0};
        QTest::newRow("096 programmed output picks") << int(PreStep::TaskOutput) << "096" << "096X" << false << true << true << "" << "t1" << QList<int>{0, 0};
        // The device text is a single space, which counts as no link even though a model code is
        // set.
        QTest::newRow("monitoring needs a link") << int(PreStep::TaskMeasure) << "022" << " " << false << true << false << noLink << "" << QList<int>{0, 0};
        // This message only informs; the step still proceeds.
        QTest::newRow("flow notice on other models") << int(PreStep::FlowNotice) << "" << "" << false << true << true << "流量积算仪仅支持 QK028！" << "" << QList<int>{0, 0};
        QTest::newRow("no flow notice on 086") << int(PreStep::FlowNotice) << "086" << "086X" << false << true << true << "" << "" << QList<int>{0, 0};
        // The modules are set to 1 and 2 directly, with no picker shown. The binary link in the
        // next row gets 1 and 4.
        QTest::newRow("simulated transmitter 096: no picker") << int(PreStep::SimTransmitter) << "096" << "096X" << false << true << true << "" << "" << QList<int>{1, 2};
        QTest::newRow("simulated transmitter binary") << int(PreStep::SimTransmitter) << "455" << "455X" << true << true << true << "" << "" << QList<int>{1, 4};
        // The picker is shown with role 0. The modules stay 0 because the test's hook only records
        // the call and chooses nothing.
        QTest::newRow("simulated transmitter 026 picks both") << int(PreStep::SimTransmitter) << "026" << "026X" << false << true << true << "" << "v0" << QList<int>{0, 0};
    }
    void preSteps()
    {
        QFETCH(int, step);
        QFETCH(QString, model);
        QFETCH(QString, device);
        QFETCH(bool, binary);
        QFETCH(bool, pickerAnswer);
        QFETCH(bool, proceeds);
        QFETCH(QString, message);
        QFETCH(QString, pickers);
        QFETCH(QList<int>, modules);
        RecordingSeam seam;
        QString shown;
        // The hooks stand in for the picker dialogs and add each role to one text, so an
        // unexpected second picker would show up as, say, "v1v2".
        StepHooks().pickVerificationModule = [&](int role, PreStep) { shown += QStringLiteral("v%1").arg(role); return pickerAnswer; };
        StepHooks().pickTaskModule = [&](int role) { shown += QStringLiteral("t%1").arg(role); return pickerAnswer; };
        TBjb link;
        link.ModelCode = model;
        link.DeviceId = device;
        link.BinarySerial = binary;
        QCOMPARE(RunPreStep(PreStep(step), link), proceeds);
        QCOMPARE(seam.infos.join("/"), message);
        QCOMPARE(shown, pickers);
        QCOMPARE((QList<int>{link.OutputModule.toInt(), link.MeasureModule.toInt()}), modules);
        // The hooks capture this test's local variables by reference and must not remain set after
        // it returns.
        StepHooks() = {};
    }

    // On a binary link the monitoring step sends exactly one command, 42 with argument "0", and
    // then proceeds. No picker hook is set here.
    void binaryMonitoringSendsStopFirst()
    {
        RecordingSeam seam;
        QList<int> sent;
        StepHooks().sendBinaryCommand = [&](int command, const QString &arg) {
            sent << command;
            QCOMPARE(arg, QStringLiteral("0"));
        };
        TBjb link;
        link.ModelCode = "455";
        link.DeviceId = "455X";
        link.BinarySerial = true;
        QVERIFY(RunPreStep(PreStep::TaskMeasure, link));
        QCOMPARE(sent, QList<int>{42});
        StepHooks() = {};
    }
};

// Both classes use Q_OBJECT inside a .cpp file, so the moc output has to be included after their
// definitions; a new test class belongs above that include.
QK_TEST(TestReminders)
QK_TEST(TestMenuMap)
#include "test_reminders.moc"
