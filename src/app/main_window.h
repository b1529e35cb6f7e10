#pragma once
// The main window: a multi-document parent titled "智能管理软件" with the main menu of every
// module, the status bar (window list, link button, the scrolling expiry notice, the user,
// the clock and the weekday), the notification-area icon, the window menus and the one-shot
// start timer that offers the link dialog after start-up.
#include "menu_map.h"
#include "model_actions.h"

#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <optional>

class QAction;
class QDialog;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QSystemTrayIcon;
class DeviceTimer;
class QTimer;
class QToolButton;
class DeviceLink;
class Tfmdh;

// The scrolling notice of the status bar.
class MarqueeLabel : public QWidget {
    Q_OBJECT
public:
    explicit MarqueeLabel(QWidget *parent = nullptr);
    void setText(const QString &text);
    QString text() const { return text_; }
    static constexpr int kScrollDelayMs = 32;

Q_SIGNALS:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    QSize sizeHint() const override;

private:
    QString text_;
    int offset_ = 0;
    QTimer *scroll_;
    QTimer *singleClick_;
};

// A status-bar text that can be clicked.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

class Tfmmain : public QMainWindow {
    Q_OBJECT
public:
    explicit Tfmmain(QWidget *parent = nullptr);
    ~Tfmmain() override;

    // --- start and stop -------------------------------------------------------------------
    // Runs once when the window is first shown (queued from the show): the failed-start check,
    // splash, desktop shortcut, login, status bar, navigation page, expiry notice, start timer.
    void FormShow();
    void FormClose();
    void Timer1Timer();

    // --- actions --------------------------------------------------------------------------
    // The action of that name from the module map (ActionList1), or nullptr.
    QAction *action(const QString &name) const;
    // Enables exactly the actions that have an opener (registered, or carried out here), that
    // are enabled at design and that the linked model allows; shows an action as the model
    // says, otherwise as at design.
    void UpdateActionStates();
    // What the identified calibrator allows and shows (the connect action and the reply
    // parser set it).
    ModelActionRules &ModelRules() { return modelRules_; }
    // Runs an action as its menu item would: the main window's own, or the registered opener
    // after the steps before opening.
    void RunAction(const QString &name);
    bool IsAvailable(const QString &name) const;

    // The connect action: the dialog "通信方式设置", the transports, the identification and
    // the outcome on the status bar, the navigation page and the menu.
    void act_xt_ldsbExecute();
    void act_xt_aboutExecute();
    void act_cx_calcExecute();
    void act_xt_chmExecute();

    // --- window menus ----------------------------------------------------------------------
    void N60Click(); // "最大化": every child window maximised
    void N61Click(); // "全部关闭": every child window closed except the navigation page
    void WindowListItemClick(QMdiSubWindow *window);
    void N68Click();     // "置前显示"
    void MenuItem4Click(); // "退出系统"
    void RzClockStatus1Click();
    // Fills a window menu: its first three items stay, then one item per open child window.
    void FillWindowList(QMenu *menu, bool pictures);

    QMdiArea *mdiArea() const { return mdi_; }
    QMenu *windowMenu() const { return N59; }
    QMenu *windowPopup() const { return pct; }
    QSystemTrayIcon *trayIcon() const { return tray_; }

    // --- the calibrator link ------------------------------------------------------------------
    // Transports, framing and the reply parsers live in the link; the main window holds it
    // from the end of a successful start on (null before).
    DeviceLink *Link() const { return link_; }
    // Builds a command (or passes an old-protocol line) and writes it to the open transport;
    // refuses with "标准表连接失败，无法发送指令！" while nothing is linked.
    bool SendDeviceCommand(const QString &name, const QString &fields = QString(),
                           const QString &suffix = QString(), bool aux = false);

    // --- members -----------------------------------------------------------------------------
    int ConfiguredDelay = 0; // serial reply delay in ms ([system] "延时")
    QString WorkText;        // the expiry notice last built
    bool ShowSplash = true;  // tests switch the 0.8 s splash off
    // The login step of the start; tests replace it with an answer of their own.
    static std::function<bool()> LoginStep;

    // Status bar.
    QToolButton *RzMenuButton1; // "窗体"
    QToolButton *RzToolButton2; // "设备联机"; shows the link's state once linked
    // The status-bar button's text ("设备：416A2024001", "设备：失败       ").
    void SetLinkStatus(const QString &text);
    QString LinkStatus() const { return linkStatus_; }
    MarqueeLabel *Medit;
    QLabel *RzGczy;             // the user
    ClickLabel *RzClockStatus1; // the running clock
    QLabel *RzGlyphStatus5;     // the weekday
    QToolButton *RzGczy1;       // calculator
    DeviceTimer *Timer1;        // one-shot start timer

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildActions();
    void buildMenu();
    void buildStatusBar();
    void buildTray();
    void tickClock();
    void connectLinkSignals();
    void setNavigationLabel(const std::optional<QString> &text, std::optional<bool> visible);

    QMdiArea *mdi_;
    DeviceLink *link_ = nullptr;
    QHash<QString, QAction *> actions_; // ActionList1
    QMenu *N59 = nullptr;               // main-menu group "窗体信息"
    QMenu *pct = nullptr;               // drop-down of "窗体"
    QMenu *PpMenu = nullptr;            // menu of the notification-area icon
    QSystemTrayIcon *tray_ = nullptr;
    QTimer *clock_;
    bool shown_ = false;
    bool formShowRan_ = false;
    bool connecting_ = false;
    ModelActionRules modelRules_;
    QString linkStatus_ = QStringLiteral("设备联机");
};

// The one main window of the running program.
extern Tfmmain *fmmain;

// Finds a desktop calculator program; empty when none is installed.
QString FindDesktopCalculator();
