/*
 * Builds the main window and drives a session from first show to close. The constructor creates
 * the actions first, and menus, status bar and tray icon are laid over them; a menu choice ends in
 * RunAction, which asks IsAvailable, then either calls a method here or runs the registered
 * opener. Showing the window queues FormShow, which must get past the database check and the login
 * before it creates the device link and arms the start timer that offers the connection dialog.
 * Link and parser signals write into modelRules_, and UpdateActionStates carries those rules over
 * to the actions. linkStatus_ and the navigation label follow the state of the connection.
 */
#include "main_window.h"

#include "action_registry.h"
#include "dblink.h"
#include "device_clock.h"
#include "device_link.h"
#include "icons.h"
#include "about_box.h"
#include "navigation_page.h"
#include "splash.h"
#include "guide_window.h"
#include "identify.h"
#include "login.h"
#include "verification_list.h"
#include "module_steps.h"
#include "publicfun.h"
#include "reminders.h"
#include "reply_parser.h"
#include "single_window.h"
#include "startup.h"
#include "calibrator_state.h"
#include "binary_family.h"
#include "connection_dialog.h"
#include "ui_seam.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>

Q_LOGGING_CATEGORY(lcMain, "app.main", QtWarningMsg)

Tfmmain *fmmain = nullptr;

namespace {

constexpr int kStartTimerMs = 500; // the link dialog is offered this long after start-up

// The actions RunAction carries out itself, without a registered opener. The list and the chain of
// comparisons in RunAction have to name the same actions: one listed here without a branch there
// would be enabled although nothing is registered to run for it.
const char *const kOwnActions[] = {MainActions::Link, MainActions::About, MainActions::Close, MainActions::Calculator,
                                   MainActions::Manual, MainActions::MaximizeAll, MainActions::CloseAll};

bool isOwnAction(const QString &name)
{
    for (const char *own : kOwnActions)
        if (name == QLatin1String(own))
            return true;
    return false;
}

QIcon programIcon()
{
    return Tfmico::instance()->icon(Tfmico::Device, 64);
}

} // namespace

// --- MarqueeLabel ------------------------------------------------------------------------------

MarqueeLabel::MarqueeLabel(QWidget *parent)
    : QWidget(parent)
{
    // offset_ is the distance in pixels the text has moved in from the right edge. With a width of
    // 200 and a text of 120 it runs from 0 to 320, where the text has just left on the left side,
    // then restarts at 0; at 32 ms a step one pass takes about 10 seconds.
    scroll_ = new QTimer(this);
    scroll_->setInterval(kScrollDelayMs);
    connect(scroll_, &QTimer::timeout, this, [this] {
        const int textWidth = fontMetrics().horizontalAdvance(text_);
        offset_ = offset_ + 1 > width() + textWidth ? 0 : offset_ + 1;
        update();
    });
    // A left release does not emit clicked() directly; it starts this timer, and the signal comes
    // from the timeout, one double-click interval later.
    singleClick_ = new QTimer(this);
    singleClick_->setSingleShot(true);
    connect(singleClick_, &QTimer::timeout, this, &MarqueeLabel::clicked);
    setCursor(Qt::PointingHandCursor);
}

// Each new text enters again from the right edge. An empty text stops the timer, so an idle label
// causes no repaints.
void MarqueeLabel::setText(const QString &text)
{
    text_ = text;
    offset_ = 0;
    if (text_.isEmpty())
        scroll_->stop();
    else
        scroll_->start();
    update();
}

QSize MarqueeLabel::sizeHint() const
{
    return {200, fontMetrics().height() + 4};
}

void MarqueeLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QColor(160, 0, 0));
    // The left edge is width() - offset_, so at offset 0 the text starts just outside the right
    // border and at larger offsets it may start at a negative x.
    painter.drawText(QRect(width() - offset_, 0, fontMetrics().horizontalAdvance(text_) + 10, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text_);
}

void MarqueeLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A double-click must not also run the single click.
    if (event->button() == Qt::LeftButton && !singleClick_->isActive())
        singleClick_->start(QApplication::doubleClickInterval());
}

void MarqueeLabel::mouseDoubleClickEvent(QMouseEvent *)
{
    singleClick_->stop();
    emit doubleClicked();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

// --- Tfmmain -----------------------------------------------------------------------------------

Tfmmain::Tfmmain(QWidget *parent)
    : QMainWindow(parent)
{
    // FormCreate.
    setObjectName(QStringLiteral("fmmain"));
    setWindowTitle(QStringLiteral("智能管理软件"));
    setWindowIcon(programIcon());
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("ClientArea"));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setBackground(QColor(58, 92, 140));
    setCentralWidget(mdi_);
    // From here on child windows and dialogs have this window as their place and parent; the
    // destructor takes the dialog parent back.
    SetChildWindowArea(mdi_);
    SetDialogParent(this);

    // The order matters: the menu and the link button look their actions up in actions_, and the
    // first UpdateActionStates needs the finished menu and button so that those following an
    // action's changed signal are brought up to date.
    buildActions();
    buildMenu();
    buildStatusBar();
    buildTray();
    UpdateActionStates();

    // On the device clock: what it starts is the link, whose tests run in virtual time.
    Timer1 = new DeviceTimer(this);
    // Only prepared here; FormShow starts it as one of its last steps, so the link dialog cannot
    // appear before the login.
    Timer1->setSingleShot(true);
    Timer1->setInterval(kStartTimerMs);
    connect(Timer1, &DeviceTimer::timeout, this, &Tfmmain::Timer1Timer);
    if (dm)
        dm->RealtimeOpen = false;
    // The first window created becomes the global one. A further instance leaves fmmain alone, and
    // the destructor clears it only when it still points to the window being destroyed.
    if (!fmmain)
        fmmain = this;
}

Tfmmain::~Tfmmain()
{
    if (fmmain == this)
        fmmain = nullptr;
    SetDialogParent(nullptr);
}

// Creates one QAction per entry of the module map, keyed by its name. They all trigger RunAction
// with that name, so the checks there apply whichever menu or button was used.
void Tfmmain::buildActions()
{
    for (const ModuleAction &def : ModuleActions()) {
        const QString name = QString::fromLatin1(def.name);
        auto *act = new QAction(MenuCaption(def.caption), this);
        act->setObjectName(name);
        act->setIcon(Tfmico::instance()->icon(def.picture, 16));
        act->setVisible(def.visibleAtDesign);
        connect(act, &QAction::triggered, this, [this, name] { RunAction(name); });
        actions_.insert(name, act);
    }
}

// Lays the menu map over the actions. An item without an action becomes a separator, one without
// its own caption is the shared action itself, and one with its own caption gets a second QAction
// tied to the first.
void Tfmmain::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    for (const MenuGroupDef &group : MainMenuGroups()) {
        QMenu *menu = bar->addMenu(QString::fromUtf8(group.caption));
        for (const MenuItemDef &item : group.items) {
            if (!item.action) {
                menu->addSeparator();
                continue;
            }
            // The name has to exist in the module map as well: an unknown one gives a null
            // pointer, which the own-caption branch dereferences.
            QAction *act = actions_.value(QString::fromLatin1(item.action));
            if (!item.caption) {
                menu->addAction(act);
                continue;
            }
            // A menu item with its own caption follows its action's state.
            auto *own = menu->addAction(act->icon(), QString::fromUtf8(item.caption));
            own->setObjectName(act->objectName() + QStringLiteral("_item"));
            connect(own, &QAction::triggered, act, &QAction::trigger);
            // Copies enabled and visible from the shared action whenever that changes. The direct
            // call below sets the starting state, since no change signal has come yet.
            auto follow = [own, act] {
                own->setEnabled(act->isEnabled());
                own->setVisible(act->isVisible());
            };
            connect(act, &QAction::changed, own, follow);
            follow();
        }
        if (QString::fromUtf8(group.caption) == QStringLiteral("窗体信息")) {
            N59 = menu;
            N59->setObjectName(QStringLiteral("N59"));
            connect(N59, &QMenu::aboutToShow, this, [this] { FillWindowList(N59, true); });
        }
    }
}

void Tfmmain::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("RzStatusBar1"));

    // The two entries and the separator are the three fixed items FillWindowList keeps; adding or
    // removing one here means changing its start index too.
    pct = new QMenu(this);
    pct->setObjectName(QStringLiteral("pct"));
    pct->addAction(QStringLiteral("最大化"), this, &Tfmmain::N60Click);
    pct->addAction(QStringLiteral("全部关闭"), this, &Tfmmain::N61Click);
    pct->addSeparator();
    connect(pct, &QMenu::aboutToShow, this, [this] { FillWindowList(pct, false); });

    RzMenuButton1 = new QToolButton(bar);
    RzMenuButton1->setObjectName(QStringLiteral("RzMenuButton1"));
    RzMenuButton1->setText(QStringLiteral("窗体"));
    RzMenuButton1->setIcon(Tfmico::instance()->icon(Tfmico::Window));
    RzMenuButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    RzMenuButton1->setPopupMode(QToolButton::InstantPopup);
    RzMenuButton1->setMenu(pct);
    bar->addWidget(RzMenuButton1);

    RzToolButton2 = new QToolButton(bar);
    RzToolButton2->setObjectName(QStringLiteral("RzToolButton2"));
    RzToolButton2->setDefaultAction(actions_.value(QString::fromLatin1(MainActions::Link)));
    // setDefaultAction has just put the action's caption on the button, so the button's own text
    // must be set after it.
    RzToolButton2->setText(QStringLiteral("设备联机"));
    RzToolButton2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    RzToolButton2->setStyleSheet(QStringLiteral("QToolButton:enabled { color: blue; }"));
    // The button keeps the link's state, not the action's caption.
    connect(RzToolButton2->defaultAction(), &QAction::changed, RzToolButton2,
            [this] { RzToolButton2->setText(linkStatus_); });
    bar->addWidget(RzToolButton2);

    Medit = new MarqueeLabel(bar);
    Medit->setObjectName(QStringLiteral("Medit"));
    Medit->setText(QStringLiteral("消息提示：暂无"));
    Medit->setToolTip(QStringLiteral("双击进入系统导航"));
    connect(Medit, &MarqueeLabel::clicked, this, [this] {
        if (IsAvailable(QString::fromLatin1(MainActions::Standards)))
            RunAction(QString::fromLatin1(MainActions::Standards));
    });
    connect(Medit, &MarqueeLabel::doubleClicked, this, [] {
        if (fmdh)
            ShowChildWindow(fmdh);
    });
    // The stretch factor of 1 gives the notice the width the other widgets leave free.
    bar->addWidget(Medit, 1);

    RzGczy = new QLabel(QStringLiteral("登录人员信息"), bar);
    RzGczy->setObjectName(QStringLiteral("RzGczy"));
    bar->addPermanentWidget(RzGczy);

    RzClockStatus1 = new ClickLabel(bar);
    RzClockStatus1->setObjectName(QStringLiteral("RzClockStatus1"));
    RzClockStatus1->setCursor(Qt::PointingHandCursor);
    connect(RzClockStatus1, &ClickLabel::clicked, this, &Tfmmain::RzClockStatus1Click);
    bar->addPermanentWidget(RzClockStatus1);
    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, &Tfmmain::tickClock);
    clock_->start();
    // Fills the clock at once; otherwise it would stay empty until the first timeout a second
    // later.
    tickClock();

    RzGlyphStatus5 = new QLabel(bar);
    RzGlyphStatus5->setObjectName(QStringLiteral("RzGlyphStatus5"));
    RzGlyphStatus5->setToolTip(QStringLiteral("双击进入最近节日"));
    bar->addPermanentWidget(RzGlyphStatus5);

    RzGczy1 = new QToolButton(bar);
    RzGczy1->setObjectName(QStringLiteral("RzGczy1"));
    RzGczy1->setIcon(Tfmico::instance()->icon(Tfmico::Calculator));
    RzGczy1->setToolTip(QStringLiteral("计算器"));
    RzGczy1->setAutoRaise(true);
    connect(RzGczy1, &QToolButton::clicked, this, &Tfmmain::act_cx_calcExecute);
    bar->addPermanentWidget(RzGczy1);
}

void Tfmmain::tickClock()
{
    RzClockStatus1->setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    // Asked again on each tick, so the hint follows a calendar action that becomes available or
    // unavailable while the program runs.
    RzClockStatus1->setToolTip(IsAvailable(QString::fromLatin1(MainActions::Calendar)) ? QStringLiteral("万年历") : QString());
}

void Tfmmain::buildTray()
{
    PpMenu = new QMenu(this);
    PpMenu->setObjectName(QStringLiteral("PpMenu"));
    PpMenu->addAction(QStringLiteral("置前显示"), this, &Tfmmain::N68Click);
    PpMenu->addAction(QStringLiteral("退出系统"), this, &Tfmmain::MenuItem4Click);
    // TrayIconAdd: a desktop without a notification area is no reason to stop.
    tray_ = TrayIconAdd(windowTitle(), this);
    if (!tray_)
        return;
    tray_->setContextMenu(PpMenu);
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            N68Click();
    });
}

QAction *Tfmmain::action(const QString &name) const
{
    return actions_.value(name);
}

// Three tests in a row: an action disabled at design stays off whatever the model says, then the
// model's rules may refuse it, and last there must be something to run, either here or in the
// registry. A name absent from the module map skips only the first test.
bool Tfmmain::IsAvailable(const QString &name) const
{
    const ModuleAction *def = FindModuleAction(name);
    if (def && !def->enabledAtDesign)
        return false;
    if (!modelRules_.allowed(name))
        return false;
    return isOwnAction(name) || ActionRegistry::instance().contains(name);
}

void Tfmmain::UpdateActionStates()
{
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) {
        it.value()->setEnabled(IsAvailable(it.key()));
        const ModuleAction *def = FindModuleAction(it.key());
        const bool designVisible = def ? def->visibleAtDesign : true;
        // A rule of the model wins in both directions: it can show an action hidden at design or
        // hide a visible one. Without a rule the design value applies, and an action without a map
        // entry counts as visible.
        it.value()->setVisible(modelRules_.shown(it.key()).value_or(designVisible));
    }
}

void Tfmmain::SetLinkStatus(const QString &text)
{
    // Kept as well as shown, because the button's handler for action changes restores its text
    // from linkStatus_.
    linkStatus_ = text;
    RzToolButton2->setText(text);
}

void Tfmmain::RunAction(const QString &name)
{
    // Repeated here because calls also come from the start timer and the scrolling notice, not
    // only from menu items that are greyed out when unavailable.
    if (!IsAvailable(name))
        return;
    if (name == QLatin1String(MainActions::Link))
        return act_xt_ldsbExecute();
    if (name == QLatin1String(MainActions::About))
        return act_xt_aboutExecute();
    if (name == QLatin1String(MainActions::Close))
        return MenuItem4Click();
    if (name == QLatin1String(MainActions::Calculator))
        return act_cx_calcExecute();
    if (name == QLatin1String(MainActions::Manual))
        return act_xt_chmExecute();
    if (name == QLatin1String(MainActions::MaximizeAll))
        return N60Click();
    if (name == QLatin1String(MainActions::CloseAll))
        return N61Click();
    const ModuleAction *def = FindModuleAction(name);
    const ActionRegistry::Handler handler = ActionRegistry::instance().find(name);
    if (!handler)
        return;
    // The step before opening can veto the window: when it returns false the opener is not run.
    // Without dm or its link the step is skipped and the window opens directly. The main window's
    // own actions have returned above and never take this step.
    if (def && dm && dm->Link && !RunPreStep(def->step, *dm->Link))
        return;
    handler();
}

// --- start and stop ------------------------------------------------------------------------------

void Tfmmain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Show events come again whenever a hidden window returns, so only the first one queues the
    // start. Queuing lets the show finish before FormShow opens its modal dialogs from the event
    // loop.
    if (!shown_) {
        shown_ = true;
        QMetaObject::invokeMethod(this, &Tfmmain::FormShow, Qt::QueuedConnection);
    }
}

std::function<bool()> Tfmmain::LoginStep = ExecLoginDialog;

void Tfmmain::FormShow()
{
    // FormShow is public; if it was called directly, the queued call from showEvent ends here and
    // the start does not run twice.
    if (formShowRan_)
        return;
    formShowRan_ = true;
    if (!dm || !dm->InitOk) {
        ShowInfo(QStringLiteral("系统初始化失败，请和开发人员联系！"));
        TrayIconRemove(tray_);
        tray_ = nullptr;
        Ui().exitProgram(1);
        return;
    }
    if (ShowSplash) {
        if (!fmfirst)
            fmfirst = new Tfmfirst(this);
        fmfirst->exec();
    }
    if (!DesktopFileExists(QStringLiteral("智能管理软件.desktop")))
        CreateDesktopShortcut(QStringLiteral("智能管理软件"));

    // Anything but a successful login ends the program.
    if (!LoginStep || !LoginStep()) {
        Ui().exitProgram(0);
        return;
    }
    // Valid only after the login, which sets CurrentUser.
    RzGczy->setText(QStringLiteral("用户:") + dm->CurrentUser.Caption);
    RzGlyphStatus5->setText(WeekdayName(QDate::currentDate()));

    // The navigation page has to exist before the link's signals are connected, since
    // setNavigationLabel drops whatever arrives while fmdh is null.
    if (!fmdh)
        fmdh = new Tfmdh;
    ShowNavigationPage();
    // Lists that modules keep open from the start (the custom recorder's).
    OpenStartWindows();

    ConfiguredDelay = dm->RzReg.ReadInteger(QStringLiteral("system"), QStringLiteral("延时"), 0);
    if (!link_) {
        link_ = new DeviceLink(dm->Link, dm->AuxLink, &dm->CommLog, this);
        link_->LoadConfiguredDelay();
        // The reply parser; a modular calibrator's identity sets the navigation label and
        // which module actions the menu offers.
        auto *parser = new ReplyParser(link_, this);
        link_->setReplyHandler(parser);
        connect(parser, &ReplyParser::navigationLabelChanged, this, [this](bool visible, const QString &caption) {
            // A null caption means "leave the text as it is" and becomes nullopt; an empty but
            // non-null caption is passed on and clears the label.
            setNavigationLabel(caption.isNull() ? std::nullopt : std::optional<QString>(caption), visible);
        });
        connect(parser, &ReplyParser::actionVisibleChanged, this, [this](const QString &name, bool visible) {
            modelRules_.setShown(name, visible);
            UpdateActionStates();
        });
        connect(parser, &ReplyParser::actionEnabledChanged, this, [this](const QString &name, bool enabled) {
            modelRules_.setAllowed(name, enabled);
            UpdateActionStates();
        });
        InstallIdentification(*link_);
        connectLinkSignals();
        // The measuring windows' binary wake goes through the running main window's link.
        if (!StepHooks().sendBinaryCommand) {
            StepHooks().sendBinaryCommand = [](int command, const QString &argument) {
                if (fmmain && fmmain->Link())
                    SendBinaryCommand(*fmmain->Link(), command, argument);
            };
        }
        // Started after the signals are connected, so that a device event reported by the watch
        // finds its handlers.
        link_->startHidWatch();
    }

    WorkText = ExpiryNoticeText(*dm, QDate::currentDate());
    Medit->setText(WorkText);
    Timer1->start();
    MarkProgramUsable();
}

void Tfmmain::Timer1Timer()
{
    // Matters when the method is called directly before the time is up: the pending timeout would
    // otherwise offer the dialog a second time.
    Timer1->stop();
    if (IsAvailable(QString::fromLatin1(MainActions::Link)))
        RunAction(QString::fromLatin1(MainActions::Link));
}

void Tfmmain::closeEvent(QCloseEvent *event)
{
    FormClose();
    QMainWindow::closeEvent(event);
}

bool Tfmmain::SendDeviceCommand(const QString &name, const QString &fields, const QString &suffix, bool aux)
{
    // Tests only that the link object exists, which is so from the end of a successful start. The
    // outcome of the sending itself is the link's return value, passed on unchanged.
    if (!link_) {
        ShowInfo(QStringLiteral("标准表连接失败，无法发送指令！"));
        return false;
    }
    return link_->SendDeviceCommand(name, fields, suffix, aux);
}

void Tfmmain::FormClose()
{
    // The pointer is cleared right after the removal because FormShow's failure path and this
    // method both remove the icon.
    TrayIconRemove(tray_);
    tray_ = nullptr;
    if (link_)
        link_->stopHidWatch(); // releases the HID device
}

// --- the link -----------------------------------------------------------------------------------

void Tfmmain::setNavigationLabel(const std::optional<QString> &text, std::optional<bool> visible)
{
    if (!fmdh)
        return;
    if (text)
        fmdh->Label1->setText(*text);
    if (visible)
        fmdh->Label1->setVisible(*visible);
}

void Tfmmain::connectLinkSignals()
{
    QAction *connectAction = action(QString::fromLatin1(MainActions::Link));
    // Shared reaction to a lost connection: new status on the button, optionally a new text on the
    // navigation page, and the action's caption back to "联机". A nullopt for navigation, as
    // networkLost passes it, keeps the page's present text.
    const auto lost = [this, connectAction](const QString &status, const std::optional<QString> &navigation) {
        SetLinkStatus(status);
        setNavigationLabel(navigation, std::nullopt);
        connectAction->setText(QStringLiteral("联机"));
    };
    connect(link_, &DeviceLink::hidDeviceRemoved, this, [lost] { lost(kNavigationFailed, kNavigationFailed); });
    connect(link_, &DeviceLink::networkLost, this, [lost] { lost(kStatusFailed, std::nullopt); });
    connect(link_, &DeviceLink::transportFailed, this, [lost] { lost(kStatusFailed, kNavigationFailed); });
    connect(link_, &DeviceLink::hidDeviceTaken, this, [this] { UpdateActionStates(); });
    // A connection begins or failed: the menus, the navigation page's buttons and its identity
    // label return to the state of a fresh start, and the calibrator identified next sets its own.
    connect(link_, &DeviceLink::connectionForgotten, this, [this] {
        modelRules_.clear();
        UpdateActionStates();
        // QString() is a value here, not nullopt, so the label's text is really cleared as well as
        // hidden.
        setNavigationLabel(QString(), false);
    });
    connect(link_, &DeviceLink::networkIdentified, this, [this](const QString &identity) {
        SetLinkStatus(QStringLiteral("设备：") + identity);
        setNavigationLabel(QStringLiteral("编号:") + identity, std::nullopt);
    });
}

void Tfmmain::act_xt_ldsbExecute()
{
    // The waits below pump events: a second start (the start timer, a click) is ignored.
    if (!link_ || connecting_)
        return;
    connecting_ = true;
    // The window can be destroyed while events are pumped, and link_ goes with it as its child.
    // Each check of alive therefore comes before the next access to a member.
    QPointer<Tfmmain> alive(this);
    ConnectChoice choice;
    bool accepted = false;
    {
        // The inner block destroys the dialog before the transport is opened; only the copied
        // choice lives on.
        Tfmcon dialog(link_, this);
        accepted = dialog.run() == QDialog::Accepted;
        choice = dialog.choice();
    }
    if (!alive)
        return;
    // The transport is opened only after the dialog was accepted. A cancel or a failed opening
    // releases connecting_, so that the user can try again.
    if (!accepted || !OpenChosenTransport(*link_, choice)) {
        connecting_ = false;
        return;
    }
    const ConnectOutcome outcome = IdentifyConnection(*link_);
    if (!alive)
        return;
    connecting_ = false;
    SetLinkStatus(outcome.statusText);
    setNavigationLabel(outcome.navigationText, outcome.navigationVisible);
    // Unchanged leaves modelRules_ as it stands, including what the parser's signals may have set
    // during the identification.
    if (outcome.menu != ModelMenu::Unchanged) {
        modelRules_.apply(outcome.menu);
        UpdateActionStates();
    }
}

// --- own actions --------------------------------------------------------------------------------

void Tfmmain::act_xt_aboutExecute()
{
    TFmabout about(this);
    about.exec();
}

QString FindDesktopCalculator()
{
    // Tried in this order, and the first program found on the search path wins: with both kcalc
    // and xcalc installed, kcalc is returned.
    static const char *const programs[] = {"gnome-calculator", "kcalc", "mate-calc", "galculator",
                                           "qalculate-gtk", "qalculate-qt", "speedcrunch", "xcalc"};
    for (const char *program : programs) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program));
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

void Tfmmain::act_cx_calcExecute()
{
    const QString calculator = FindDesktopCalculator();
    // Started detached, so the calculator stays open when this program ends. A missing program and
    // a failed start give the same message.
    if (calculator.isEmpty() || !QProcess::startDetached(calculator, {}))
        ShowInfo(QStringLiteral("本机没有安装可用的计算器程序！"));
}

void Tfmmain::act_xt_chmExecute()
{
    // The full manual, when installed beside the program, opens in the desktop's PDF viewer;
    // otherwise (or without a viewer) the short guide shipped with the program shows.
    const QString manual = ExeDir() + QLatin1Char('/') + QString::fromUtf8(kManualFileName);
    // Kept for the message at the end: if neither the viewer nor the guide opens, the user is told
    // where the installed manual lies, or else that none is installed.
    const bool manualInstalled = QFileInfo::exists(manual);
    if (manualInstalled && Ui().openDocument(manual))
        return;
    if (ShowGuide(ExeDir() + QLatin1Char('/') + QString::fromUtf8(kGuideFileName), this))
        return;
    ShowInfo(manualInstalled ? QStringLiteral("本机没有可以打开 PDF 文件的程序，操作说明书位于：") + manual
                             : QStringLiteral("没有安装操作说明！"));
}

// --- window menus -----------------------------------------------------------------------------

void Tfmmain::FillWindowList(QMenu *menu, bool pictures)
{
    // A copy of the list, so removing actions does not shift the indexes: with two windows listed
    // before, items 3 and 4 go and 0 to 2 stay. removeAction only detaches an action from the
    // menu, hence the deleteLater.
    const QList<QAction *> items = menu->actions();
    for (int i = 3; i < items.size(); ++i) {
        menu->removeAction(items.at(i));
        items.at(i)->deleteLater();
    }
    QMdiSubWindow *active = mdi_->activeSubWindow();
    for (QMdiSubWindow *child : mdi_->subWindowList(QMdiArea::CreationOrder)) {
        QAction *item = menu->addAction(child->widget() ? child->widget()->windowTitle() : child->windowTitle());
        if (pictures)
            item->setIcon(Tfmico::instance()->iconAt(Tfmico::WindowListIndex));
        item->setCheckable(true);
        item->setChecked(child == active);
        // The child window may be closed between the filling of the menu and the click; the
        // guarded pointer is then null and the click does nothing.
        QPointer<QMdiSubWindow> target = child;
        connect(item, &QAction::triggered, this, [this, target] {
            if (target)
                WindowListItemClick(target);
        });
    }
}

void Tfmmain::WindowListItemClick(QMdiSubWindow *window)
{
    if (!window)
        return;
    const QString caption = window->widget() ? window->widget()->windowTitle() : window->windowTitle();
    // Child windows are maximised when chosen, except those with "导航" in the caption, which keep
    // their size. N61Click tests for the longer "导航页面", so a caption with "导航" alone is spared
    // here but closed there.
    if (!caption.contains(QStringLiteral("导航")))
        window->showMaximized();
    else
        window->show();
    mdi_->setActiveSubWindow(window);
}

void Tfmmain::N60Click()
{
    // Makes no exception for the navigation page, unlike a choice from the window list.
    for (QMdiSubWindow *child : mdi_->subWindowList())
        child->showMaximized();
}

void Tfmmain::N61Click()
{
    // subWindowList returns a list of its own, so closing windows inside the loop does not disturb
    // the iteration.
    for (QMdiSubWindow *child : mdi_->subWindowList()) {
        const QString caption = child->widget() ? child->widget()->windowTitle() : child->windowTitle();
        if (!caption.contains(QStringLiteral("导航页面")))
            child->close();
    }
}

void Tfmmain::N68Click()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void Tfmmain::MenuItem4Click()
{
    // Goes through closeEvent, so the tray icon and the HID device are released just as when the
    // window's own close button is used.
    close();
}

void Tfmmain::RzClockStatus1Click()
{
    // Takes the opener straight from the registry, so RunAction's availability test and step
    // before opening do not apply. With no calendar registered the click has no effect.
    const ActionRegistry::Handler calendar = ActionRegistry::instance().find(QString::fromLatin1(MainActions::Calendar));
    if (calendar)
        calendar();
}
