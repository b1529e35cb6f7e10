// The main window and the navigation page: the failed start, the actions and their design
// states, the single-window contract, the window menus, the tray, the reminder panels, the
// start-up as a whole and its time on a large database.
#include "account_window.h"
#include "action_registry.h"
#include "dblink.h"
#include "device_clock.h"
#include "about_box.h"
#include "navigation_page.h"
#include "splash.h"
#include "main_window.h"
#include "guide_window.h"
#include "login.h"
#include "modules.h"
#include "publicfun.h"
#include "single_window.h"
#include "startup.h"
#include "calibrator_state.h"
#include "connection_dialog.h"
#include "test_env.h"
#include "test_registry.h"
#include "ui_seam.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextBrowser>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A list window as the module areas build them.
class ProbeList : public SingleWindow {
public:
    explicit ProbeList(const QString &caption)
    {
        setObjectName(QStringLiteral("fmprobe"));
        setWindowTitle(caption);
        auto *layout = new QVBoxLayout(this);
        grid = new QTableView(this);
        grid->setObjectName(QStringLiteral("DBGrid1"));
        auto *model = new QStandardItemModel(1, 3, grid);
        grid->setModel(model);
        layout->addWidget(grid);
        ++created;
    }
    QTableView *grid;
    static int created;
};
int ProbeList::created = 0;
QPointer<ProbeList> fmprobe;

// The main window on a started data module, its own start run without the splash.
struct MainFixture {
    explicit MainFixture(bool runStart = true)
    {
        qputenv("HOME", env.dir().toUtf8()); // the desktop shortcut lands in the test's folder
        ActionRegistry::instance().clear();
        window = std::make_unique<Tfmmain>();
        window->ShowSplash = false;
        window->resize(1200, 800);
        window->show();
        if (runStart)
            window->FormShow();
    }
    ~MainFixture()
    {
        window.reset();
        ActionRegistry::instance().clear();
    }
    TestEnv env;
    std::unique_ptr<Tfmmain> window;
};

QStringList captions(QMdiArea *area)
{
    QStringList out;
    for (QMdiSubWindow *w : area->subWindowList(QMdiArea::CreationOrder))
        out << w->widget()->windowTitle();
    return out;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        Tfmmain::LoginStep = [] { return true; };
        // The start timer offers the connection dialog; here it is closed at once.
        Tfmcon::RunModal = [](Tfmcon &) { return int(QDialog::Rejected); };
    }

    void failedStartEnds()
    {
        TestEnv env(TestEnv::NotStarted);
        QFile::remove(env.path("DB.db"));
        QVERIFY(!env.startDataModule());
        Tfmmain window;
        window.ShowSplash = false;
        window.FormShow();
        QCOMPARE(env.seam.infos, (QStringList{"数据库连接出错，系统自动退出", "系统初始化失败，请和开发人员联系！"}));
        QCOMPARE(env.seam.exits, QList<int>{1});
        QVERIFY(!fmdh);
    }

    void startShowsStatusAndNavigation()
    {
        MainFixture f(false);
        f.env.data()->CurrentUser.Caption = QStringLiteral("张工");
        (void)f.env.data()->RzReg.WriteString("system", "延时", "35");
        QVERIFY(f.env.data()->ExecSql("insert into bzj (mc, zhyxq, zt) values ('标准铂电阻', ?, 0)",
                                      {QDate::currentDate().toString("yyyy-MM-dd")}));
        f.window->FormShow();
        QVERIFY(f.env.seam.infos.isEmpty());
        QVERIFY(f.env.seam.exits.isEmpty());
        QCOMPARE(f.window->RzGczy->text(), QStringLiteral("用户:张工"));
        QCOMPARE(f.window->RzGlyphStatus5->text(), WeekdayName(QDate::currentDate()));
        QCOMPARE(f.window->ConfiguredDelay, 35);
        QCOMPARE(f.window->Medit->text(), QStringLiteral("  标准设备:标准铂电阻, 有效期失效； "));
        QVERIFY(fmdh);
        QCOMPARE(captions(f.window->mdiArea()), QStringList{"导航页面"});
        QVERIFY(f.window->Timer1->isActive());
        QVERIFY(QFileInfo::exists(DesktopFolder() + "/智能管理软件.desktop"));
    }

    void shortcutNotRewritten()
    {
        MainFixture f(false);
        QDir().mkpath(DesktopFolder());
        QFile file(DesktopFolder() + "/智能管理软件.desktop");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nName=mine\n");
        file.close();
        f.window->FormShow();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("[Desktop Entry]\nName=mine\n"));
    }

    void missingTrayIsNotFatal()
    {
        // The offscreen platform has no notification area.
        MainFixture f;
        QVERIFY(!f.window->trayIcon());
        QVERIFY(f.env.seam.infos.isEmpty());
        QVERIFY(f.env.seam.exits.isEmpty());
    }

    void actionsEnabledOnlyWithOpener_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("module without window") << "act_ec_szwd" << false << false;
        QTest::newRow("module registered") << "act_ec_szwd" << true << true;
        QTest::newRow("smart tasks stay disabled") << "act_xt_znrj" << true << false;
        QTest::newRow("heat totalizer disabled") << "act_ec_rljs" << true << false;
        QTest::newRow("about is the main window's") << "act_xt_about" << false << true;
        QTest::newRow("close") << "act_xt_close" << false << true;
        QTest::newRow("close all") << "N61Click" << false << true;
        QTest::newRow("link is the main window's") << "act_xt_ldsb" << false << true;
        QTest::newRow("communication log not built") << "N77Click" << false << false;
        QTest::newRow("real-time registered by its area") << "act_xt_sskz" << true << true;
    }
    void actionsEnabledOnlyWithOpener()
    {
        QFETCH(QString, name);
        QFETCH(bool, registered);
        QFETCH(bool, enabled);
        MainFixture f;
        if (registered) {
            ActionRegistry::instance().add(name, [] {});
            f.window->UpdateActionStates();
        }
        QAction *act = f.window->action(name);
        QVERIFY(act);
        QCOMPARE(act->isEnabled(), enabled);
        // The navigation page's button follows its action.
        if (QToolButton *button = fmdh->button(name))
            QCOMPARE(button->isEnabled(), enabled);
    }

    void heatTotalizerHidden()
    {
        MainFixture f;
        QVERIFY(!f.window->action("act_ec_rljs")->isVisible());
        QVERIFY(f.window->action("act_xt_znrj")->isVisible());
        QStringList groups;
        for (QAction *menu : f.window->menuBar()->actions())
            groups << menu->text();
        QCOMPARE(groups, (QStringList{"连接设备", "基础资料", "智能软件", "二次仪表", "定制类", "高级任务", "设备资产",
                                      "检定管理", "常用工具", "窗体信息", "系统设置"}));
    }

    void singleWindowContract()
    {
        MainFixture f;
        ProbeList::created = 0;
        ActionRegistry::instance().add("act_zc_sbxx", [] { ShowSingleWindow(fmprobe, [] { return new ProbeList("资产管理"); }); });
        f.window->UpdateActionStates();
        f.window->action("act_zc_sbxx")->trigger();
        QVERIFY(fmprobe);
        ProbeList *first = fmprobe;
        fmprobe->grid->setColumnWidth(1, 177);
        // Another window comes forward, then the action brings the same list back.
        f.window->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(fmdh->parentWidget()));
        f.window->action("act_zc_sbxx")->trigger();
        QCOMPARE(fmprobe.data(), first);
        QCOMPARE(ProbeList::created, 1);
        QCOMPARE(f.window->mdiArea()->activeSubWindow()->widget(), first);
        // Closing forgets the window and stores its grid widths; the next use makes a new one.
        f.window->mdiArea()->activeSubWindow()->close();
        QTRY_VERIFY(!fmprobe);
        QCOMPARE(f.env.data()->RzReg.ReadInteger("fmprobe", "DBGrid11", 0), 177);
        f.window->action("act_zc_sbxx")->trigger();
        QVERIFY(fmprobe);
        QCOMPARE(ProbeList::created, 2);
        fmprobe->restoreGridWidths();
        QCOMPARE(fmprobe->grid->columnWidth(1), 177);
    }

    void closeAllSparesNavigation()
    {
        MainFixture f;
        ShowSingleWindow(fmprobe, [] { return new ProbeList("压力表检定"); });
        QCOMPARE(captions(f.window->mdiArea()), (QStringList{"导航页面", "压力表检定"}));
        for (QMdiSubWindow *w : f.window->mdiArea()->subWindowList())
            w->showNormal();
        f.window->N60Click();
        for (QMdiSubWindow *w : f.window->mdiArea()->subWindowList()) {
            f.window->mdiArea()->setActiveSubWindow(w);
            QVERIFY(w->isMaximized());
        }
        f.window->action("N61Click")->trigger();
        QTRY_VERIFY(!fmprobe);
        QCOMPARE(captions(f.window->mdiArea()), QStringList{"导航页面"});
        // Closing the navigation page itself is refused: it stays for the whole run.
        f.window->mdiArea()->subWindowList().first()->close();
        QVERIFY(fmdh);
    }

    // Qt's own dialogs (the file dialogs and their overwrite question) speak Chinese.
    void qtDialogsInChinese()
    {
        const char *question = "%1 already exists.\nDo you want to replace it?";
        QCOMPARE(QCoreApplication::translate("QFileDialog", question), QString::fromLatin1(question));
        QVERIFY(InstallQtChineseTranslation());
        const QString translated = QCoreApplication::translate("QFileDialog", question);
        QVERIFY2(translated.contains(QStringLiteral("已")) || translated.contains(QStringLiteral("存在")), qPrintable(translated));
        QVERIFY(QCoreApplication::translate("QFileDialog", "Save As") != QLatin1String("Save As"));
    }

    // Under an English system locale the date boxes' calendars still name the months in Chinese.
    void calendarsInChinese()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const auto shownMonth = [] {
            QDateEdit edit(QDate(2024, 3, 1));
            edit.setCalendarPopup(true);
            auto *month = edit.calendarWidget()->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
            return month ? month->text() : QString();
        };
        QCOMPARE(shownMonth(), QStringLiteral("March"));
        UseChineseLocale();
        QCOMPARE(shownMonth(), QStringLiteral("三月"));
        QLocale::setDefault(before);
    }

    // "账户管理" opens inside the main window as its one child and is listed with the others.
    void accountListIsASingleChild()
    {
        MainFixture f;
        RegisterAccountActions();
        f.window->UpdateActionStates();
        f.window->action("act_xt_czy")->trigger();
        f.window->action("act_xt_czy")->trigger();
        QCOMPARE(captions(f.window->mdiArea()), (QStringList{"导航页面", "账户管理"}));
        QVERIFY(TFmyccl::instance());
        QVERIFY(!TFmyccl::instance()->isWindow());
        QCOMPARE(f.window->mdiArea()->activeSubWindow()->widget(), TFmyccl::instance());
        QMenu *menu = f.window->windowPopup();
        f.window->FillWindowList(menu, false);
        QCOMPARE(menu->actions().last()->text(), QStringLiteral("账户管理"));
        TFmyccl::instance()->btnExit->click();
        QTRY_VERIFY(!TFmyccl::instance());
        QCOMPARE(captions(f.window->mdiArea()), QStringList{"导航页面"});
    }

    void windowList()
    {
        MainFixture f;
        ShowSingleWindow(fmprobe, [] { return new ProbeList("压力表检定"); });
        QMenu *menu = f.window->windowPopup();
        f.window->FillWindowList(menu, false);
        f.window->FillWindowList(menu, false); // a second opening does not repeat the items
        QList<QAction *> items = menu->actions();
        QCOMPARE(items.size(), 5);
        QCOMPARE(items.at(0)->text(), QStringLiteral("最大化"));
        QCOMPARE(items.at(1)->text(), QStringLiteral("全部关闭"));
        QCOMPARE(items.at(3)->text(), QStringLiteral("导航页面"));
        QCOMPARE(items.at(4)->text(), QStringLiteral("压力表检定"));
        QVERIFY(items.at(4)->isChecked());
        // Choosing the navigation page shows it without maximising it.
        QMdiSubWindow *navigation = qobject_cast<QMdiSubWindow *>(fmdh->parentWidget());
        QMdiSubWindow *list = qobject_cast<QMdiSubWindow *>(fmprobe->parentWidget());
        list->showNormal();
        navigation->showNormal();
        items.at(3)->trigger();
        QCOMPARE(f.window->mdiArea()->activeSubWindow(), navigation);
        QVERIFY(!navigation->isMaximized());
        // Any other window is maximised as it comes forward.
        items.at(4)->trigger();
        QCOMPARE(f.window->mdiArea()->activeSubWindow(), list);
        QVERIFY(list->isMaximized());
        f.window->FillWindowList(f.window->windowMenu(), true);
        QCOMPARE(f.window->windowMenu()->actions().size(), 5);
        QVERIFY(!f.window->windowMenu()->actions().at(3)->icon().isNull());
    }

    void reminderSwitches()
    {
        MainFixture f(false);
        Tdm *d = f.env.data();
        const QString soon = QDate::currentDate().addDays(3).toString("yyyy-MM-dd");
        QVERIFY(d->ExecSql("insert into sbxx (bh, mc, zt, whrq, jlrq) values ('B1', '压力源', '在用', ?, ?)", {soon, soon}));
        f.window->FormShow();
        ReminderPanel *maintenance = fmdh->panel(2);
        ReminderPanel *metrology = fmdh->panel(3);
        QCOMPARE(metrology->Query->rowCount(), 1);
        QCOMPARE(metrology->Query->index(0, 6).data().toString(), QStringLiteral("还有3天就要到期"));
        QCOMPARE(metrology->Query->headerData(2, Qt::Horizontal).toString(), QStringLiteral("仪器名称"));
        // Switch 4 off: its panel folds and, at the next refresh, its list is empty.
        metrology->Switch->click();
        QVERIFY(metrology->collapsed());
        QCOMPARE(d->RzReg.ReadString("系统", "提醒c4"), QStringLiteral("0"));
        fmdh->RefreshReminders();
        QCOMPARE(metrology->Query->rowCount(), 0);
        QCOMPARE(maintenance->Query->rowCount(), 1);
        // The switches are read when the page is shown; the panels start expanded.
    }

    void collapsedPanelLayout()
    {
        MainFixture f;
        fmdh->Panel2->resize(800, 400);
        fmdh->SetPanelCollapsed(0, true, false);
        fmdh->SetPanelCollapsed(2, true, false);
        QCOMPARE(fmdh->panel(0)->height(), 20);
        QCOMPARE(fmdh->panel(1)->height(), 180);
        QCOMPARE(fmdh->panel(2)->height(), 20);
        QCOMPARE(fmdh->panel(3)->height(), 180);
        QCOMPARE(fmdh->panel(3)->y(), 220);
    }

    // "操作说明": the full manual in the desktop's viewer when it is installed, else the guide
    // shipped beside the program, else a message saying so.
    void manualOrGuide_data()
    {
        QTest::addColumn<bool>("manual");
        QTest::addColumn<bool>("viewer");
        QTest::addColumn<bool>("guide");
        QTest::addColumn<bool>("guideShown");
        QTest::addColumn<QString>("message");
        QTest::newRow("the manual in its viewer") << true << true << true << false << "";
        QTest::newRow("no manual: the shipped guide") << false << true << true << true << "";
        QTest::newRow("no PDF viewer: the shipped guide") << true << false << true << true << "";
        QTest::newRow("no PDF viewer, no guide") << true << false << false << false << "本机没有可以打开 PDF 文件的程序，操作说明书位于：";
        QTest::newRow("nothing installed") << false << true << false << false << "没有安装操作说明！";
    }
    void manualOrGuide()
    {
        QFETCH(bool, manual);
        QFETCH(bool, viewer);
        QFETCH(bool, guide);
        QFETCH(bool, guideShown);
        QFETCH(QString, message);
        MainFixture f;
        const QString manualPath = f.env.path(QStringLiteral("QK41系列 智能管理软件 使用说明书.pdf"));
        if (manual) {
            QFile file(manualPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("%PDF-1.4\n");
        }
        if (guide)
            QVERIFY(QFile::copy(QStringLiteral(QK_GUIDE_FILE), f.env.path(QStringLiteral("操作说明.md"))));
        f.env.seam.documentsOpen = viewer;
        f.window->action("act_xt_chm")->trigger();
        QCOMPARE(f.env.seam.documents, manual ? QStringList{manualPath} : QStringList{});
        QCOMPARE(f.env.seam.infos.join(QString()), message.isEmpty() ? QString() : message + (manual ? manualPath : QString()));
        QPointer<GuideWindow> shown = OpenGuideWindow();
        QCOMPARE(bool(shown && shown->isVisible()), guideShown);
        if (shown) {
            QCOMPARE(shown->windowTitle(), QStringLiteral("操作说明"));
            // The guide as the build installed it, shown as formatted text.
            const QString text = shown->text()->toPlainText();
            QVERIFY(text.startsWith(QStringLiteral("智能管理软件 操作说明")));
            QVERIFY(text.contains(QStringLiteral("8080")));
            QVERIFY(!text.contains(QStringLiteral("## ")));
            delete shown.data();
        }
    }

    void aboutFadesOut()
    {
        TFmabout about;
        QTimer::singleShot(0, &about, &TFmabout::Action1Execute);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(about.exec(), int(QDialog::Accepted));
        QCOMPARE(about.windowOpacity(), 0.0);
        QVERIFY(about.Label2->text().startsWith(QStringLiteral("版本:")));
        QVERIFY(clock.elapsed() < 2000);
    }

    void splashClosesItself()
    {
        Tfmfirst splash;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(splash.exec(), int(QDialog::Accepted));
        QCOMPARE(splash.ticks(), Tfmfirst::kTicksShown);
        QVERIFY(clock.elapsed() >= 16 * 50 - 20);
    }
};

// The start runs in real time (its database work is real work): a loaded machine may take many
// times as long as a quiet one, and the wait ends as soon as the program is usable.
constexpr int kStartBoundMs = 60000;

// The whole start, splash included, as the program runs it, on a database holding this many
// verification records. The time is reported, not asserted: a loaded machine must not fail the
// start itself.
void checkStartsUsable(int records)
{
    Tfmmain::LoginStep = [] { return true; };
    Tfmcon::RunModal = [](Tfmcon &) { return int(QDialog::Rejected); };
    TestEnv env(TestEnv::NotStarted);
    qputenv("HOME", env.dir().toUtf8());
    if (records > 0) {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fill");
        db.setDatabaseName(env.path("DB.db"));
        QVERIFY(db.open());
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare("insert into szwd (djlx, zsbh, sbmc, xhgg, wtdw, jdrq, jsrq) values ('szwd', ?, '数字温度指示调节仪', 'XMT', '某单位', ?, ?)");
        const QDate first = QDate::currentDate().addYears(-3);
        for (int i = 0; i < records; ++i) {
            const QDate on = first.addDays(i % 1200);
            insert.addBindValue(QStringLiteral("JDZ%1").arg(i, 9, 10, QLatin1Char('0')));
            insert.addBindValue(on.toString("yyyy-MM-dd 10:00:00"));
            insert.addBindValue(on.addYears(1).addDays(-1).toString("yyyy-MM-dd 10:00:00"));
            QVERIFY(insert.exec());
        }
        QVERIFY(db.commit());
        insert = QSqlQuery();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("fill");
    }
    QElapsedTimer clock;
    clock.start();
    StartProgram();
    QTRY_VERIFY_WITH_TIMEOUT(StartDurationMs() >= 0, kStartBoundMs);
    const qint64 elapsed = clock.elapsed();
    qInfo("start with %d records: usable after %lld ms", records, elapsed);
    QVERIFY(fmmain->isVisible());
    QVERIFY(fmdh);
    QVERIFY(env.seam.infos.isEmpty());
    if (records > 0)
        QVERIFY(fmdh->panel(1)->Query->rowCount() > 0);
    delete fmmain;
    delete dm;
}

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        Tfmmain::LoginStep = [] { return true; };
        Tfmcon::RunModal = [](Tfmcon &) { return int(QDialog::Rejected); };
    }

    void startsUsable()
    {
        checkStartsUsable(0);
    }

    // A module that keeps its list open from the start (the custom recorder edition) has it
    // open, maximised, when the program is usable.
    void startWindowsOpen()
    {
        TestEnv env(TestEnv::NotStarted);
        qputenv("HOME", env.dir().toUtf8());
        RegisterModules();
        StartProgram();
        QTRY_VERIFY_WITH_TIMEOUT(StartDurationMs() >= 0, kStartBoundMs);
        QMdiSubWindow *list = nullptr;
        for (QMdiSubWindow *w : fmmain->mdiArea()->subWindowList())
            if (w->widget() && w->widget()->objectName() == QLatin1String("Tfmcusjly"))
                list = w;
        QVERIFY(list);
        QVERIFY(list->isMaximized());
        QVERIFY(env.seam.infos.isEmpty());
        delete fmmain;
        delete dm;
        ActionRegistry::instance().clear();
    }
};

QK_TEST(TestMainWindow)

// A start on a database of many years' work, apart so that each test program stays short.
class TestStartupLargeDatabase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsUsable()
    {
        checkStartsUsable(100000);
    }
};

QK_TEST(TestStartup)
QK_TEST(TestStartupLargeDatabase)
#include "test_main_window.moc"
