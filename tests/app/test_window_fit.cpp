// Every window a user reaches from the main menu, and every dialog its buttons open (two
// levels down), fits a 1366 × 768 screen less its task bar, with the window manager's title bar
// and borders around it, and shows the titles of its lists' columns whole. The same walk
// checks that each named window and dialog opens from its place: a menu entry, a button of
// the window it opens, a navigation-page button, the status bar's clock, a chosen record or a
// linked calibrator's family.
#include "action_registry.h"
#include "dblink.h"
#include "navigation_page.h"
#include "splash.h"
#include "main_window.h"
#include "login.h"
#include "main_window_rig.h"
#include "menu_map.h"
#include "modules.h"
#include "calibrator_state.h"
#include "test_env.h"
#include "test_registry.h"
#include "verification_editor.h"
#include "verification_list.h"
#include "unsaved_work.h"
#include "work_windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QHash>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QWindow>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// A 1366 × 768 screen less a 40-pixel task bar; the window manager adds a title bar and borders
// around the size the program gives a window.
constexpr int kUsableWidth = 1366;
constexpr int kUsableHeight = 728;
constexpr int kTitleBar = 30;
constexpr int kBorder = 4;
// The menu's window is level 0; the dialogs its buttons open level 1, theirs level 2.
constexpr int kDeepestLevel = 2;

bool framed(const QWidget *w)
{
    return !(w->windowFlags() & Qt::FramelessWindowHint);
}

// The room a window takes on the screen: what it was given or at least needs, with the frame.
// A window the program sizes itself (a fixed size, a resize, its layout's least size) has that
// size on any screen; one Qt sizes from its contents stays within two thirds of the screen.
QSize outerSize(const QWidget *w)
{
    QSize size = w->size().expandedTo(w->minimumSize());
    if (framed(w))
        size += QSize(2 * kBorder, kTitleBar + kBorder);
    return size;
}

QString describe(const QWidget *w)
{
    const QString title = w->windowTitle().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->windowTitle();
    return QStringLiteral("%1 (%2) %3×%4").arg(title, w->objectName()).arg(w->width()).arg(w->height());
}

// Why a shown window does not fit the screen; empty when it does.
QString screenFault(const QWidget *w)
{
    const QSize outer = outerSize(w);
    if (outer.width() <= kUsableWidth && outer.height() <= kUsableHeight)
        return QString();
    return QStringLiteral("%1 takes %2×%3 on the screen").arg(describe(w)).arg(outer.width()).arg(outer.height());
}

// Why a window inside the main window does not fit its child area; empty when it does.
QString childAreaFault(const QWidget *child, const QSize &area)
{
    const QSize needed = child->minimumSizeHint().expandedTo(child->minimumSize());
    if (needed.width() <= area.width() && needed.height() <= area.height())
        return QString();
    return QStringLiteral("%1 needs %2×%3 in a child area of %4×%5")
        .arg(describe(child))
        .arg(needed.width())
        .arg(needed.height())
        .arg(area.width())
        .arg(area.height());
}

// The column titles of a window's lists that do not show whole; empty when all do.
QStringList clippedTitles(const QWidget *w)
{
    QStringList clipped;
    for (const QHeaderView *header : w->findChildren<QHeaderView *>()) {
        if (header->orientation() != Qt::Horizontal || !header->model() || !header->isVisibleTo(w))
            continue;
        for (int c = 0; c < header->count(); ++c)
            if (!header->isSectionHidden(c) && header->sectionSize(c) < header->sectionSizeHint(c))
                clipped << QStringLiteral("%1: “%2” %3 of %4 pixels")
                               .arg(describe(w), header->model()->headerData(c, Qt::Horizontal).toString().simplified())
                               .arg(header->sectionSize(c))
                               .arg(header->sectionSizeHint(c));
    }
    return clipped;
}

// Buttons that end the window or throw away what it holds; everything else is pressed.
bool leavesWindow(const QAbstractButton *b)
{
    static const char *const words[] = {"退出", "关闭", "取消", "删除", "还原", "保存", "确定", "提交", "完成",
                                        "返回", "OK",   "Close"};
    const QString text = b->text() + b->toolTip();
    for (const char *word : words)
        if (text.contains(QString::fromUtf8(word)))
            return true;
    return false;
}

// The form name a window goes by: its object name where it carries one ("Tfmyljdbj", or
// "fmszwdbj" for Tfmszwdbj), else its class without the namespace.
QString formName(const QWidget *w)
{
    const QString object = w->objectName();
    if (object.startsWith(QLatin1String("Tfm")) || object.startsWith(QLatin1String("TFm")))
        return object;
    // The form's global ("fmszwdbj"), which the report bindings store, names the form too.
    if (object.startsWith(QLatin1String("fm")))
        return QLatin1Char('T') + object;
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    return cls.mid(cls.lastIndexOf(QLatin1Char(':')) + 1);
}

// A window with a visible "保存" of its own holds a record the database does not have yet, and
// asks before its close box or Esc drops it through the one guard of unsaved work; the
// exceptions are the dialogs below. The windows of the guard's test table (WorkWindowForms)
// and the verification editors are tried answer by answer; a guarded window outside both is one
// the table misses. Why a window breaks the rule; empty when it keeps it.
const QStringList kNoRecordOfTheirOwn{
    // The flow totalizer editor's working-state, companion and gas-composition dialogs: their
    // "保存" hands values to the editor, which asks before they go.
    "Tfmgzztbj", "Tfmptybbj", "Tfmgrzqzh",
    // The settings of this program (input method, ambient conditions) and an account's
    // password: a few values settled at once, whose close box is their "取消".
    "TFmsrfsz", "Tfmzhbj",
};

QString unsavedWorkFault(QWidget *w)
{
    const UnsavedWorkGuard *guard = UnsavedWorkGuard::of(w);
    if (guard && guard->question() == UnsavedWorkGuard::kUnsavedRecord && !qobject_cast<VerificationEditor *>(w)
        && !WorkWindowForms().contains(formName(w)))
        return QStringLiteral("%1 asks before its work goes but is not in the guard's test table").arg(describe(w));
    if (guard || kNoRecordOfTheirOwn.contains(formName(w)))
        return QString();
    for (const QAbstractButton *b : w->findChildren<QAbstractButton *>())
        if (b->window() == w && b->isVisibleTo(w) && b->text().trimmed() == QStringLiteral("保存")
            && !qobject_cast<const QToolButton *>(b))
            return QStringLiteral("%1 has “保存” and closes without asking").arg(describe(w));
    return QString();
}

// Watches every window that shows, notes its size, presses its buttons (so the dialogs they
// open show in turn) and closes it.
class WindowWalker : public QObject {
public:
    WindowWalker() { qApp->installEventFilter(this); }
    ~WindowWalker() override { qApp->removeEventFilter(this); }

    QStringList tooLarge;
    QStringList clipped;
    QStringList unguarded;
    QSet<QString> seen; // form names of the windows walked

    // The window an action opened inside the main window.
    void walkChild(QWidget *child, const QSize &area)
    {
        seen << formName(child);
        const QString fault = childAreaFault(child, area);
        if (!fault.isEmpty())
            tooLarge << fault;
        clipped << clippedTitles(child);
        walk(child);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            const Qt::WindowType type = w->windowType();
            // A menu a button pops up goes away again unchosen.
            if (type == Qt::Popup && qobject_cast<QMenu *>(w)) {
                QPointer<QWidget> menu(w);
                QTimer::singleShot(0, w, [menu] {
                    if (menu)
                        menu->close();
                });
            }
            if (w->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen
                && !w->property(kWalked).toBool() && w != fmmain) {
                w->setProperty(kWalked, true);
                // Queued on the walker, so a call still pending when the walker is gone (a
                // window left open after its row) is dropped with it.
                QPointer<QWidget> window(w);
                QTimer::singleShot(0, this, [this, window] {
                    if (window && window->isVisible())
                        visit(window);
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void visit(QWidget *w)
    {
        seen << formName(w);
        const QString guardFault = unsavedWorkFault(w);
        if (!guardFault.isEmpty())
            unguarded << guardFault;
        const QString fault = screenFault(w);
        if (!fault.isEmpty())
            tooLarge << fault;
        clipped << clippedTitles(w);
        walk(w);
        if (auto *dialog = qobject_cast<QDialog *>(w))
            dialog->reject();
        else
            w->close();
    }

    // A button on a page of a tab widget is pressed with its page in front.
    static void bringForward(QAbstractButton *b, QWidget *window)
    {
        for (QWidget *w = b; w && w != window; w = w->parentWidget()) {
            auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
            if (!tabs)
                continue;
            const int index = tabs->indexOf(w);
            if (index >= 0 && tabs->isTabVisible(index) && tabs->isTabEnabled(index))
                tabs->setCurrentIndex(index);
        }
    }

    void walk(QWidget *w)
    {
        if (level_ >= kDeepestLevel)
            return;
        ++level_;
        QPointer<QWidget> alive(w);
        QList<QPointer<QAbstractButton>> buttons;
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
            if (!qobject_cast<QCheckBox *>(b) && !qobject_cast<QRadioButton *>(b))
                buttons << b;
        for (const QPointer<QAbstractButton> &b : buttons) {
            if (!alive || !alive->isVisible())
                break;
            if (!b || b->window() != w->window() || leavesWindow(b))
                continue;
            bringForward(b, w);
            if (!b->isVisibleTo(w) || !b->isEnabled())
                continue;
            b->click();
        }
        --level_;
    }

    static constexpr const char *kWalked = "walkedForFit";
    int level_ = 0;
};

// Actions that open no window of the program: the desktop's calculator, the window menus,
// closing the program, and the group item that does nothing.
bool opensNoWindow(const QString &name)
{
    return name == QLatin1String(MainActions::Calculator) || name == QLatin1String(MainActions::MaximizeAll)
           || name == QLatin1String(MainActions::CloseAll) || name == QLatin1String(MainActions::Close)
           || name == QLatin1String(MainActions::Modules);
}

// The started program's main window, maximised on the screen under its title bar.
struct MainWindowRig : StartedMainWindow {
    MainWindowRig() : StartedMainWindow(QSize(kUsableWidth - 2 * kBorder, kUsableHeight - kTitleBar - kBorder)) {}
    // Opens a window as `open` does and walks it and every dialog it leads to; the windows that
    // do not fit, and the list titles that do not show whole, one a line.
    QString walk(const std::function<void()> &open, QSet<QString> *seen = nullptr)
    {
        WindowWalker walker;
        const QList<QMdiSubWindow *> before = window->mdiArea()->subWindowList();
        open();
        QApplication::processEvents();
        for (QMdiSubWindow *child : window->mdiArea()->subWindowList())
            if (!before.contains(child) && child->widget())
                walker.walkChild(child->widget(), window->mdiArea()->viewport()->size());
        if (seen)
            *seen = walker.seen;
        return (walker.tooLarge + walker.clipped + walker.unguarded).join(QLatin1Char('\n'));
    }
};

// The windows and dialogs a user reaches from each menu entry without a calibrator, by the
// buttons of the window the entry opens and of the dialogs those open: the entry's own window,
// and for a verification module its list, the editor "新增" opens, and the pickers of the
// editor's fields (standard, device type, organisation, person, verifying unit, history).
const QStringList kEditorPickers{"Tfmbzj", "Tfmsjb", "Tfmjczl", "Tfmry", "Tfmjddwxx", "Tfmlssjsel"};

QStringList moduleWindows(const char *list)
{
    const QString name = QString::fromLatin1(list);
    return QStringList{name, name + QStringLiteral("bj")} + kEditorPickers;
}

QStringList reachedFrom(const QString &action)
{
    static const QHash<QString, QStringList> windows{
        {"act_xt_ldsb", {"Tfmcon"}},
        {"act_xt_dwxx", {"Tfmjddwxx"}},
        {"act_xt_bzj", {"Tfmbzj"}},
        {"N35Click", {"TFmsrfsz"}},
        {"act_xt_sjdw", {"Tfmjczl"}},
        {"act_xt_zzdw", {"Tfmjczl"}},
        {"act_xt_sjb", {"Tfmsjb"}},
        {"act_xt_ry", {"Tfmry"}},
        {"act_xx_jlb", {"Tfmjlb"}},
        {"act_xx_bsq", {"Tfmbsq"}},
        {"act_ec_szwd", moduleWindows("Tfmszwd")},
        {"act_ec_mnwd", moduleWindows("Tfmmnwd")},
        {"act_ec_wdbsq", moduleWindows("Tfmwdbsq")},
        {"act_ec_gygc", moduleWindows("Tfmgygc")},
        // The flow totalizer's editor adds the companion dialog, the flow-coefficient dialog
        // ("计算" beside 仪表系数), the working-state dialog, the manual control panel
        // ("手工控制") and the density query window ("套用密度工具").
        {"act_ec_lljs", moduleWindows("Tfmlljs") + QStringList{"Tfmptybbj", "Tfmlcxsjs", "Tfmgzztbj", "Tfmsc026auto",
                                                               "Tfmgrzqzh"}},
        {"act_ec_yljd", moduleWindows("Tfmyljd")},
        {"act_er_szyljj", moduleWindows("Tfmszylj")},
        {"act_er_ylbsq", moduleWindows("Tfmylbsq")},
        {"act_er_ylkzq", moduleWindows("Tfmylkzq")},
        {"act_ec_ylcgq", moduleWindows("Tfmylcgq")},
        {"act_ec_bzylfsq", moduleWindows("Tfmbzylfsq")},
        {"act_ec_qyj", moduleWindows("Tfmqyj")},
        {"act_ec_qtjyq", moduleWindows("Tfmqtjyq")},
        {"act_er_khqyb", moduleWindows("Tfmkhqyb")},
        {"act_ec_jdclylb", moduleWindows("Tfmjdcylb")},
        {"act_ec_pdq", moduleWindows("Tfmpdq")},
        {"act_ec_wdsz", moduleWindows("Tfmwdsz")},
        {"act_ec_wdmn", moduleWindows("Tfmwdmn")},
        {"act_dz_ckyb", moduleWindows("Tfmcusckyb")},
        {"act_xt_sjjl", {"Tfmjly"}},
        {"act_xt_jzrw", {"Tfmjzrw"}},
        {"act_zc_sbxx", {"Tfmsbxx", "Tfmsbxxbj", "Tfmsbfl", "Tfmsbfla"}},
        {"act_zc_whjh", {"Tfmwhjhb"}},
        {"act_zc_sjjh", {"Tfmsjjhb"}},
        {"act_zc_whtj", {"Tfmwhtjb"}},
        {"act_zc_sjtj", {"Tfmsjtjb"}},
        {"act_zc_wxtj", {"Tfmwxtjb"}},
        {"act_jd_dd", {"Tfmjddd", "Tfmjdddbj", "Tfmkh"}},
        {"act_jd_sk", {"Tfmskd", "Tfmskdbj", "Tfmkh", "Tfmddsel"}},
        {"act_jd_kp", {"Tfmkpd", "Tfmkpdbj", "Tfmkhkpxx", "Tfmddsel"}},
        {"act_cx_rgbd", {"Tfmrgbd"}},
        {"act_cx_grzq", {"Tfmgrzqzh"}},
        {"act_cx_wxjs", {"Tfmwxjs", "Tfmgassel"}},
        {"act_cx_wdwc", {"Tfmwdwcjsq"}},
        {"act_cx_ylzh", {"Tfmylzh"}},
        {"act_cx_wdzh", {"Tfmwdzh"}},
        {"act_cx_llzh", {"Tfmlltool"}},
        {"act_cx_zlzh", {"Tfmzlzh"}},
        {"act_cx_nlzh", {"Tfmnlzh"}},
        {"act_cx_xxjs", {"Tfmxxcb"}},
        {"act_cx_bsq", {"Tfmbsqzh"}},
        {"act_xt_czy", {"TFmyccl", "Tfmzhbj"}},
        {"act_xt_sj", {"Tfmsj"}},
        {"N77Click", {"Tfmtxzl"}},
        {"act_xt_about", {"TFmabout"}},
    };
    return windows.value(action);
}

// The main link as a calibrator of the model linked without a transport (what is sent goes
// nowhere), its first module the output and its second the measuring one.
void linkAs(const QString &model, bool binary, bool old)
{
    TBjb &link = *dm->Link;
    link.DeviceId = model + QStringLiteral("A2024001");
    link.ModelCode = model;
    link.BinarySerial = binary;
    link.OldProtocol = old;
    link.BuildModelSignalTypes();
    link.OutputModule = QStringLiteral("1");
    link.MeasureModule = QStringLiteral("2");
}

// The windows of `expected` that the walk did not reach, one a line; empty when it reached all.
QString unreached(const QStringList &expected, const QSet<QString> &seen, const QString &from)
{
    QStringList missing;
    for (const QString &name : expected)
        if (!seen.contains(name))
            missing << QStringLiteral("%1 does not open from %2").arg(name, from);
    return missing.join(QLatin1Char('\n'));
}

// Each menu entry as the user chooses it, without a calibrator: the entries are walked by
// three test classes, a third each, so that the walk does not hold up the parallel run.
constexpr int kMenuParts = 3;

void menuRows(int part)
{
    QTest::addColumn<QString>("action");
    int index = 0;
    for (const MenuGroupDef &group : MainMenuGroups())
        for (const MenuItemDef &item : group.items) {
            const ModuleAction *def = item.action ? FindModuleAction(item.action) : nullptr;
            if (def && def->enabledAtDesign && !opensNoWindow(QString::fromLatin1(item.action))
                && index++ % kMenuParts == part)
                QTest::newRow(qPrintable(MenuCaption(def->caption))) << QString::fromLatin1(item.action);
        }
}

void menuWindowFits()
{
    QFETCH(QString, action);
    MainWindowRig rig;
    QAction *entry = rig.window->action(action);
    QVERIFY(entry->isEnabled());
    QSet<QString> seen;
    const QString faults = rig.walk([entry] { entry->trigger(); }, &seen);
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
    const QString missing = unreached(reachedFrom(action), seen, action);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
}

} // namespace

class TestMenuWindowsFitA : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Tfmmain::LoginStep = [] { return true; }; }
    void menuWindowsFit_data() { menuRows(0); }
    void menuWindowsFit() { menuWindowFits(); }
};

class TestMenuWindowsFitB : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Tfmmain::LoginStep = [] { return true; }; }
    void menuWindowsFit_data() { menuRows(1); }
    void menuWindowsFit() { menuWindowFits(); }
};

class TestMenuWindowsFitC : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Tfmmain::LoginStep = [] { return true; }; }
    void menuWindowsFit_data() { menuRows(2); }
    void menuWindowsFit() { menuWindowFits(); }
};

class TestWindowFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        Tfmmain::LoginStep = [] { return true; };
    }

    // The windows that open only on a linked calibrator, one row per family of windows; the
    // link is the calibrator's identity without a transport (what is sent goes nowhere).
    void linkedWindowsFit_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("binary");
        QTest::addColumn<bool>("old");
        QTest::addColumn<QStringList>("expected");
        // The real-time window of each family, with the reading log and the chart its buttons
        // open; the programmed output and measurement lists with the editor and run window
        // "新增" opens; the simulated transmitter.
        const struct {
            const char *model;
            bool binary;
            bool old;
            QStringList realtime;
        } models[] = {{"416", false, false, {"Tfmsskz", "Tfmsjjl", "TFmtbcx"}},
                      {"026", false, false, {"Tfmsskz0"}},
                      {"086", false, false, {"Tfmsskz0"}},
                      {"096", false, false, {"Tfmsskz096"}},
                      {"455", true, false, {"Tfmsskz455", "Tfmsjjl", "TFmtbcx"}},
                      {"QK3886", false, true, {"Tfmsskz386", "Tfmsjjl", "TFmtbcx"}}};
        for (const char *action : {"act_xt_sskz", "act_xt_cksc", "act_xt_cljc", "act_xx_bsq"})
            for (const auto &m : models) {
                const QString name = QString::fromLatin1(action);
                const QStringList expected = name == QLatin1String("act_xt_sskz") ? m.realtime
                                             : name == QLatin1String("act_xt_cksc") ? QStringList{"Tfmcksc", "Tfmckscbj"}
                                             : name == QLatin1String("act_xt_cljc") ? QStringList{"Tfmcljc", "Tfmcljcbj"}
                                                                                    : QStringList{"Tfmbsq"};
                QTest::addRow("%s on %s", qPrintable(MenuCaption(FindModuleAction(action)->caption)), m.model)
                    << name << QString::fromLatin1(m.model) << m.binary << m.old << expected;
            }
    }
    void linkedWindowsFit()
    {
        QFETCH(QString, action);
        QFETCH(QString, model);
        QFETCH(bool, binary);
        QFETCH(bool, old);
        MainWindowRig rig;
        linkAs(model, binary, old);
        const ActionRegistry::Handler open = ActionRegistry::instance().find(action);
        QVERIFY(open);
        QFETCH(QStringList, expected);
        QSet<QString> seen;
        const QString faults = rig.walk(open, &seen);
        const QString missing = unreached(expected, seen, action + QStringLiteral(" on ") + model);
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
    }

    // On the multi-module calibrators the menu entry asks for the module first: the
    // verification module picker before the modules that drive an output or measure, the task
    // module picker before programmed output and measurement monitoring.
    void modulePickersOpen_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("picker");
        for (const char *model : {"026", "086", "096"}) {
            for (const char *action : {"act_ec_szwd", "act_ec_wdbsq", "act_ec_pdq", "act_dz_ckyb"})
                QTest::addRow("%s on %s", action, model) << action << model << "Tfmmkselm";
            for (const char *action : {"act_xt_cksc", "act_xt_cljc"})
                QTest::addRow("%s on %s", action, model) << action << model << "Tfmmksel";
        }
        QTest::newRow("act_xx_bsq on 026") << "act_xx_bsq" << "026" << "Tfmmkselm";
    }
    void modulePickersOpen()
    {
        QFETCH(QString, action);
        QFETCH(QString, model);
        QFETCH(QString, picker);
        MainWindowRig rig;
        linkAs(model, false, false);
        QAction *entry = rig.window->action(action);
        QSet<QString> seen;
        const QString faults = rig.walk([entry] { entry->trigger(); }, &seen);
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
        const QString missing = unreached({picker}, seen, action + QStringLiteral(" on ") + model);
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
    }

    // The perpetual calendar behind the status bar's clock.
    void statusBarWindowsFit()
    {
        MainWindowRig rig;
        QSet<QString> seen;
        const QString faults =
            rig.walk([&rig] { QTest::mouseClick(rig.window->RzClockStatus1, Qt::LeftButton); }, &seen);
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
        const QString missing = unreached({"Tfmwnl"}, seen, QStringLiteral("the status bar's clock"));
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
    }

    // The windows that open on a record the user has chosen: the maintenance, inspection-
    // sending and repair editors of an asset (its pages' "新增"), and a calibration task's
    // editor ("修改").
    void chosenRecordWindowsFit_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("seed");
        QTest::addColumn<QStringList>("expected");
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        QTest::newRow("资产管理") << "act_zc_sbxx"
                              << "insert into sbxx (bh, zt, mc, djrq) values ('JL2612170001', '在用', '压力表', '" + today
                                     + " 08:00:00')"
                              << QStringList{"Tfmsbwhbj", "Tfmsbsjbj", "Tfmsbwxbj"};
        QTest::newRow("校准任务") << "act_xt_jzrw"
                              << "insert into taskjl (name, bh, jlbh, rq) values ('任务1', 'JZ261217001', 'J26120001', '"
                                     + today + "')"
                              << QStringList{"Tfmjzrwbj"};
    }
    void chosenRecordWindowsFit()
    {
        QFETCH(QString, action);
        QFETCH(QString, seed);
        QFETCH(QStringList, expected);
        MainWindowRig rig;
        QSqlQuery insert(dm->ADOC);
        QVERIFY2(insert.exec(seed), qPrintable(insert.lastError().text()));
        QAction *entry = rig.window->action(action);
        QSet<QString> seen;
        const QString faults = rig.walk([entry] { entry->trigger(); }, &seen);
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
        const QString missing = unreached(expected, seen, action + QStringLiteral(" on a chosen record"));
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
    }

    // Every verification module's editor, opened by "新增" and closed untouched with its close
    // box, closes at once: nothing has changed, so nothing is asked.
    void untouchedEditorClosesWithoutQuestion_data()
    {
        QTest::addColumn<QString>("action");
        for (const MenuGroupDef &group : MainMenuGroups()) {
            const QString caption = QString::fromUtf8(group.caption);
            if (caption != QStringLiteral("二次仪表") && caption != QStringLiteral("定制类"))
                continue;
            for (const MenuItemDef &item : group.items)
                if (item.action)
                    QTest::newRow(qPrintable(MenuCaption(FindModuleAction(item.action)->caption)))
                        << QString::fromLatin1(item.action);
        }
    }
    void untouchedEditorClosesWithoutQuestion()
    {
        QFETCH(QString, action);
        MainWindowRig rig;
        rig.window->action(action)->trigger();
        QApplication::processEvents();
        QMdiSubWindow *child = rig.window->mdiArea()->activeSubWindow();
        auto *list = child ? qobject_cast<VerificationList *>(child->widget()) : nullptr;
        QVERIFY2(list, qPrintable(action));
        bool opened = false, closed = false;
        QTimer::singleShot(0, [&] {
            auto *editor = qobject_cast<VerificationEditor *>(QApplication::activeModalWidget());
            if (!editor)
                return;
            opened = true;
            editor->windowHandle()->close(); // the close box
            closed = !editor->isVisible();
            if (!closed)
                editor->reject();
        });
        list->action(QStringLiteral("新增"))->trigger();
        QVERIFY(opened);
        QVERIFY(rig.env.seam.questions.isEmpty());
        QVERIFY(closed);
    }

    // The windows that only an image button of the navigation page opens (their actions have
    // no menu item).
    void navigationOnlyWindowsFit_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("收款统计") << "act_jd_sktj" << QStringList{"Tfmsktjb"};
        QTest::newRow("开票统计") << "act_jd_kptj" << QStringList{"Tfmkptjb"};
        QTest::newRow("订单执行表") << "act_jd_ys" << QStringList{"Tfmddzxb"};
        QTest::newRow("客户资料") << "act_jd_khxx" << QStringList{"Tfmkh"};
    }
    void navigationOnlyWindowsFit()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, expected);
        MainWindowRig rig;
        QVERIFY(fmdh);
        QToolButton *button = fmdh->button(action);
        QVERIFY2(button, qPrintable(action));
        QSet<QString> seen;
        const QString faults = rig.walk([button] { button->click(); }, &seen);
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
        const QString missing = unreached(expected, seen, QStringLiteral("the navigation page"));
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
    }

    // The navigation page, open from the start, with its reminder lists.
    void navigationPageFits()
    {
        MainWindowRig rig;
        QVERIFY(fmdh);
        QStringList faults = clippedTitles(fmdh);
        faults << childAreaFault(fmdh, rig.window->mdiArea()->viewport()->size());
        faults.removeAll(QString());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // What shows before the main window: the splash, the login and the first password's
    // dialog; and the main window's own least size.
    void startWindowsFit()
    {
        TestEnv env;
        QStringList faults;
        Tfmfirst splash;
        Tfmlogin login;
        Tfmszmm firstPassword(QStringLiteral("系统管理员"), {});
        for (QWidget *w : {static_cast<QWidget *>(&splash), static_cast<QWidget *>(&login),
                           static_cast<QWidget *>(&firstPassword)}) {
            w->show();
            faults << screenFault(w);
            w->hide();
        }
        Tfmmain window;
        const QSize least = window.minimumSizeHint() + QSize(2 * kBorder, kTitleBar + kBorder);
        if (least.width() > kUsableWidth || least.height() > kUsableHeight)
            faults << QStringLiteral("the main window needs %1×%2").arg(least.width()).arg(least.height());
        faults.removeAll(QString());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QK_TEST(TestMenuWindowsFitA)
QK_TEST(TestMenuWindowsFitB)
QK_TEST(TestMenuWindowsFitC)
QK_TEST(TestWindowFit)
#include "test_window_fit.moc"
