#pragma once
// The navigation page "导航页面": the home page of the program, a maximised child window that
// stays open. Its left-hand tabs hold image buttons bound to the main window's actions (a
// disabled action greys its button), and its first tab, "智能提醒", shows the four reminder
// lists in collapsible panels.
#include "reminders.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QStackedWidget;
class QTableView;
class QToolButton;
class SqlListModel;

// One collapsible reminder panel: title, collapse button, "刷新", switch "开启" and its grid.
class ReminderPanel : public QFrame {
    Q_OBJECT
public:
    ReminderPanel(ReminderList list, QWidget *parent);

    ReminderList list() const { return list_; }
    bool collapsed() const { return collapsed_; }
    void setCollapsed(bool collapsed) { collapsed_ = collapsed; }

    QCheckBox *Switch;     // "开启": c1 .. c4
    QToolButton *Collapse; // folds the panel to its title
    QToolButton *Refresh;  // "刷新"
    QTableView *Grid;
    SqlListModel *Query;   // q_temp1 .. q_temp4

private:
    ReminderList list_;
    bool collapsed_ = false;
};

class Tfmdh : public QWidget {
    Q_OBJECT
public:
    explicit Tfmdh(QWidget *parent = nullptr);

    // Reads the switches, selects "智能提醒" and reads the lists.
    void FormShow();
    // Rereads every list whose switch is on or whose panel is expanded; the others are emptied.
    void RefreshReminders();
    // Shares the height of the panel area among the expanded panels.
    void LayoutReminderPanels();
    // A switch clicked: stores it, unfolds (and rereads) or folds its panel.
    void SwitchClicked(int index);
    // Folds or unfolds a panel in steps, then lays the panels out again.
    void SetPanelCollapsed(int index, bool collapsed, bool animate = true);

    ReminderPanel *panel(int index) const { return panels_.at(size_t(index)); }
    QWidget *Panel2;
    QListWidget *PCTabs;   // the tabs of the page control, on the left
    QStackedWidget *PC;    // its pages
    QLabel *Label1;        // filled by the link's reply parser
    QLabel *HelpLabel;     // "帮助文档"
    QLabel *CommLabel;     // "通讯指令"
    // The image button of an action on its tab, or nullptr.
    QToolButton *button(const QString &actionName) const;

    // Opens an asset for viewing (asset editor with saving disabled); installed by the asset area.
    static std::function<void(int assetId)> OpenAssetForViewing;

    static constexpr int kPanelStep = 15; // pixels per step of the fold animation

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildTopBand();
    QWidget *buildReminderTab();
    QWidget *buildButtonTab(const QString &tab);
    void selectTab(int index);

    std::array<ReminderPanel *, kReminderListCount> panels_{};
    QHash<QString, QToolButton *> buttons_;
    bool shownOnce_ = false;
};

extern QPointer<Tfmdh> fmdh;

// Shows the navigation page maximised in the main window's child area.
void ShowNavigationPage();
