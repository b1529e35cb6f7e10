/*
 * Builds the home page: a top band, a list of tabs on the left and a stack of pages beside it, the
 * first page with reminder lists and the others with buttons made from the action table. Clicks
 * are passed by name to the main window, while the look of each button follows the matching
 * QAction. The first show runs FormShow, which restores the reminder switches and then reads the
 * lists through dm. The reminder panels have no layout manager; LayoutReminderPanels places them
 * after every resize or fold. ShowNavigationPage puts the page into the child-window area.
 */
#include "navigation_page.h"

#include "dblink.h"
#include "icons.h"
#include "main_window.h"
#include "menu_map.h"
#include "publicfun.h"
#include "single_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// A QPointer turns null by itself when the page is destroyed, which is what the test in
// ShowNavigationPage relies on.
QPointer<Tfmdh> fmdh;
// Empty until RegisterModules assigns it; the double-click handler tests for that and then does
// nothing.
std::function<void(int)> Tfmdh::OpenAssetForViewing;

namespace {

const QString kSection = QStringLiteral("系统");
constexpr int kTabHeight = 40;
constexpr int kButtonIcon = 48;

// Runs a main-window action by name, as its menu item would.
void runAction(const QString &name)
{
    if (fmmain)
        fmmain->RunAction(name);
}

// Looked up once, while the page is being built. If the main window or the action is missing at
// that moment, the button is left unbound and does not follow later changes, though its click
// still goes through runAction.
QAction *mainAction(const QString &name)
{
    return fmmain ? fmmain->action(name) : nullptr;
}

// A button of the top band bound to a main-window action.
QToolButton *bandButton(const QString &text, const char *actionName, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setObjectName(QString::fromLatin1(actionName) + QStringLiteral("_band"));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setStyleSheet(QStringLiteral("QToolButton { color: white; background: rgba(255,255,255,40); border: 1px solid rgba(255,255,255,90);"
                                         " border-radius: 4px; padding: 4px 12px; font-size: 14px; }"
                                         "QToolButton:hover { background: rgba(255,255,255,80); }"
                                         "QToolButton:disabled { color: rgba(255,255,255,110); }"));
    const QString name = QString::fromLatin1(actionName);
    if (QAction *act = mainAction(name)) {
        button->setIcon(act->icon());
        auto follow = [button, act] { button->setEnabled(act->isEnabled()); };
        // Passing the button as context ends the connection when the button is destroyed, so the
        // lambda cannot touch a dead pointer. changed() reports later changes only, hence the
        // direct call that follows to take over the present state.
        QObject::connect(act, &QAction::changed, button, follow);
        follow();
    }
    QObject::connect(button, &QToolButton::clicked, button, [name] { runAction(name); });
    return button;
}

} // namespace

// --- ReminderPanel ------------------------------------------------------------------------------

ReminderPanel::ReminderPanel(ReminderList list, QWidget *parent)
    : QFrame(parent)
    , list_(list)
{
    // The list values start at 0 but the object names at 1, so list 0 gets sp1, collapse1,
    // refresh1, c1, grid1 and q_temp1. Code that finds these widgets by name has to add the one.
    const int n = int(list) + 1;
    setObjectName(QStringLiteral("sp%1").arg(n));
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *title = new QWidget(this);
    title->setFixedHeight(kReminderTitleHeight);
    title->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #dbe6f5, stop:1 #b8cbe6);"));
    auto *bar = new QHBoxLayout(title);
    bar->setContentsMargins(4, 0, 4, 0);
    bar->setSpacing(6);
    Collapse = new QToolButton(title);
    Collapse->setObjectName(QStringLiteral("collapse%1").arg(n));
    Collapse->setArrowType(Qt::DownArrow);
    Collapse->setAutoRaise(true);
    Collapse->setFixedSize(18, 18);
    bar->addWidget(Collapse);
    auto *caption = new QLabel(ReminderTitle(list), title);
    caption->setStyleSheet(QStringLiteral("font-weight: bold; background: transparent;"));
    bar->addWidget(caption, 1);
    Refresh = new QToolButton(title);
    Refresh->setObjectName(QStringLiteral("refresh%1").arg(n));
    Refresh->setText(QStringLiteral("刷新"));
    Refresh->setAutoRaise(true);
    bar->addWidget(Refresh);
    Switch = new QCheckBox(QStringLiteral("开启"), title);
    Switch->setObjectName(QStringLiteral("c%1").arg(n));
    Switch->setStyleSheet(QStringLiteral("background: transparent;"));
    bar->addWidget(Switch);
    layout->addWidget(title);

    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("grid%1").arg(n));
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->verticalHeader()->setDefaultSectionSize(22);
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->setAlternatingRowColors(true);
    // A view does not take ownership of its model, so the panel is made the parent and frees it.
    Query = new SqlListModel(this);
    Query->setObjectName(QStringLiteral("q_temp%1").arg(n));
    Grid->setModel(Query);
    layout->addWidget(Grid, 1);
}

// --- Tfmdh -------------------------------------------------------------------------------------------

Tfmdh::Tfmdh(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fmdh"));
    setWindowTitle(QStringLiteral("导航页面"));
    setWindowIcon(Tfmico::instance()->icon(Tfmico::Home));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTopBand());

    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    PCTabs = new QListWidget(this);
    PCTabs->setObjectName(QStringLiteral("PC"));
    PCTabs->setFixedWidth(120);
    PCTabs->setStyleSheet(QStringLiteral(
        "QListWidget { background: #2c4a75; border: none; color: white; font-size: 15px; }"
        "QListWidget::item { height: %1px; padding-left: 12px; border-bottom: 1px solid #3d5e8d; }"
        "QListWidget::item:selected { background: #f0f4fa; color: #400000; font-weight: bold; }"
        "QListWidget::item:hover:!selected { background: #3d6399; }").arg(kTabHeight));
    PC = new QStackedWidget(this);
    const QStringList tabs = NavigationTabs();
    // Row i of PCTabs and page i of PC belong together; selectTab passes the row number straight
    // on as the page index. Both must be filled in the same loop and order.
    for (int i = 0; i < tabs.size(); ++i) {
        PCTabs->addItem(tabs.at(i));
        PC->addWidget(i == 0 ? buildReminderTab() : buildButtonTab(tabs.at(i)));
    }
    connect(PCTabs, &QListWidget::currentRowChanged, this, &Tfmdh::selectTab);
    body->addWidget(PCTabs);
    body->addWidget(PC, 1);
    layout->addLayout(body, 1);
}

QWidget *Tfmdh::buildTopBand()
{
    auto *band = new QFrame(this);
    band->setObjectName(QStringLiteral("TopBand"));
    band->setFixedHeight(72);
    band->setStyleSheet(QStringLiteral("#TopBand { background: qlineargradient(x1:0,y1:0,x2:1,y2:0, stop:0 #123468, stop:1 #2f6fba); }"));
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(16, 8, 16, 8);
    Label1 = new QLabel(band);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: white;"));
    Label1->hide();
    row->addWidget(Label1);
    row->addWidget(bandButton(QStringLiteral("联机"), MainActions::Link, band));
    row->addStretch(1);
    auto *title = new QLabel(QStringLiteral("智能管理软件"), band);
    QFont font = title->font();
    font.setPixelSize(34);
    font.setBold(true);
    title->setFont(font);
    title->setStyleSheet(QStringLiteral("color: white;"));
    auto *shadow = new QGraphicsDropShadowEffect(title);
    shadow->setOffset(3, 3);
    shadow->setBlurRadius(6);
    shadow->setColor(QColor(0, 0, 0, 160));
    title->setGraphicsEffect(shadow);
    row->addWidget(title);
    row->addStretch(1);

    auto makeLink = [band](const QString &text, const QString &name) {
        auto *label = new QLabel(text, band);
        label->setObjectName(name);
        label->setCursor(Qt::PointingHandCursor);
        label->setStyleSheet(QStringLiteral("QLabel { color: white; font-size: 14px; } QLabel:hover { color: #c0c0c0; }"
                                            "QLabel:disabled { color: rgba(255,255,255,110); }"));
        return label;
    };
    HelpLabel = makeLink(QStringLiteral("帮助文档"), QStringLiteral("HelpLabel"));
    CommLabel = makeLink(QStringLiteral("通讯指令"), QStringLiteral("CommLabel"));
    // QLabel has no clicked signal, so the page watches both labels and eventFilter turns a mouse
    // release into the action.
    HelpLabel->installEventFilter(this);
    CommLabel->installEventFilter(this);
    // Each label lives as long as the action behind it.
    for (auto [label, name] : {std::pair{HelpLabel, MainActions::Manual}, std::pair{CommLabel, MainActions::CommLog}}) {
        if (QAction *act = mainAction(QString::fromLatin1(name))) {
            // The init-capture gives the lambda a copy of the pointer under its own name, because
            // before C++20 a structured binding cannot be captured directly.
            auto follow = [label = label, act] { label->setEnabled(act->isEnabled()); };
            connect(act, &QAction::changed, label, follow);
            follow();
        }
    }
    row->addWidget(HelpLabel);
    row->addSpacing(12);
    row->addWidget(CommLabel);
    row->addSpacing(16);
    row->addWidget(bandButton(QStringLiteral("关闭"), MainActions::Close, band));
    return band;
}

// Handles two unrelated sources: resizes of Panel2, whose children are placed by hand, and
// left-button releases on the two link labels. Events are passed on to the base class and not
// swallowed, so the widgets still react themselves.
bool Tfmdh::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel2 && event->type() == QEvent::Resize)
        LayoutReminderPanels();
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // A filter sees the event before the label does, so the enabled state has to be asked
        // here.
        if (watched == HelpLabel && HelpLabel->isEnabled())
            runAction(QString::fromLatin1(MainActions::Manual));
        else if (watched == CommLabel && CommLabel->isEnabled())
            runAction(QString::fromLatin1(MainActions::CommLog));
    }
    return QWidget::eventFilter(watched, event);
}

QWidget *Tfmdh::buildButtonTab(const QString &tab)
{
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget(scroll);
    // The name must equal the #page_%1 selector below once the tab title is filled in; otherwise
    // the page loses its background. The selector keeps that background from spreading to the
    // child widgets.
    page->setObjectName(QStringLiteral("page_") + tab);
    page->setStyleSheet(QStringLiteral(
        "#page_%1 { background: #f0f4fa; }"
        "QToolButton { color: #400000; background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #ffffff, stop:1 #dfe8f5);"
        " border: 1px solid #a9bcd9; border-radius: 8px; font-size: 13px; padding: 6px; }"
        "QToolButton:hover { color: white; background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #4a86cf, stop:1 #2f6fba); }"
        "QToolButton:disabled { color: #9a9a9a; background: #eceff3; border-color: #d0d6de; }").arg(tab));
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setSpacing(16);
    constexpr int kColumns = 5;
    int at = 0;
    for (const QString &name : NavigationActions(tab)) {
        // Not tested for null: the names come from the same table that is searched here, so a row
        // is found for each.
        const ModuleAction *def = FindModuleAction(name);
        auto *button = new QToolButton(page);
        button->setObjectName(QStringLiteral("btn_") + name);
        button->setText(QString::fromUtf8(def->caption));
        button->setIcon(Tfmico::instance()->icon(def->picture, kButtonIcon));
        button->setIconSize(QSize(kButtonIcon, kButtonIcon));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setFixedSize(170, 128);
        if (QAction *act = mainAction(name)) {
            // Besides the enabled state, visibility is followed too. A hidden button keeps its
            // cell, because the counter moves on regardless, so the others do not shift when the
            // action appears.
            auto follow = [button, act] {
                button->setEnabled(act->isEnabled());
                button->setVisible(act->isVisible());
            };
            connect(act, &QAction::changed, button, follow);
            follow();
        }
        connect(button, &QToolButton::clicked, this, [name] { runAction(name); });
        buttons_.insert(name, button);
        // Cells fill row by row. For the seven buttons of 基础资料 the last has at = 6, which gives
        // row 1, column 1.
        grid->addWidget(button, at / kColumns, at % kColumns);
        ++at;
    }
    // An empty row and column take up the spare space and hold the buttons at the top left. With
    // seven buttons the stretched row is 7 / 5 + 1 = 2, just below rows 0 and 1.
    grid->setRowStretch(at / kColumns + 1, 1);
    grid->setColumnStretch(kColumns, 1);
    scroll->setWidget(page);
    return scroll;
}

// Gives nullptr for a name without a button, such as act_xt_ldsb, whose row has no navTab.
QToolButton *Tfmdh::button(const QString &actionName) const
{
    return buttons_.value(actionName);
}

QWidget *Tfmdh::buildReminderTab()
{
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    for (int i = 0; i < kReminderListCount; ++i) {
        auto *panel = new ReminderPanel(ReminderList(i), Panel2);
        panels_[size_t(i)] = panel;
        // clicked() is sent for the operator's clicks but not for setChecked(), so restoring the
        // switches in FormShow neither writes the setting back nor starts a refresh for each
        // panel.
        connect(panel->Switch, &QCheckBox::clicked, this, [this, i] { SwitchClicked(i); });
        connect(panel->Refresh, &QToolButton::clicked, this, &Tfmdh::RefreshReminders);
        connect(panel->Collapse, &QToolButton::clicked, this,
                [this, i] { SetPanelCollapsed(i, !panels_[size_t(i)]->collapsed()); });
        if (panel->list() == ReminderList::Maintenance || panel->list() == ReminderList::Metrology) {
            // Only these two lists open an asset. The number comes from column 0 of the clicked
            // row, which the view hides but the model still holds.
            connect(panel->Grid, &QTableView::doubleClicked, this, [panel](const QModelIndex &index) {
                if (!index.isValid() || panel->Query->rowCount() == 0 || !OpenAssetForViewing)
                    return;
                OpenAssetForViewing(panel->Query->index(index.row(), 0).data().toInt());
            });
        }
    }
    Panel2->installEventFilter(this);
    return Panel2;
}

void Tfmdh::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again each time the page reappears, but the settings are read only the
    // first time. The layout below is redone on each show, since the size may have changed.
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
    LayoutReminderPanels();
}

void Tfmdh::closeEvent(QCloseEvent *event)
{
    // The home page stays open for the whole run.
    event->ignore();
}

void Tfmdh::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutReminderPanels();
}

void Tfmdh::FormShow()
{
    // Set here as well, so that a direct call before the first show is not repeated by showEvent.
    shownOnce_ = true;
    for (ReminderPanel *panel : panels_) {
        // Without dm there are no stored settings and the switch starts on.
        const bool on = dm ? dm->RzReg.ReadBool(QStringLiteral("系统"), ReminderSwitchKey(panel->list()), true) : true;
        panel->Switch->setChecked(on);
    }
    // The stack already stands on page 0, so selectTab returns at once and no wait display
    // appears. The switches must be set before the refresh that follows, because it reads them.
    PCTabs->setCurrentRow(0);
    RefreshReminders();
}

void Tfmdh::selectTab(int index)
{
    // A list without a current row reports -1, which has no page.
    if (index < 0 || index == PC->currentIndex())
        return;
    ShowWait();
    PC->setCurrentIndex(index);
    HideWait();
}

void Tfmdh::RefreshReminders()
{
    if (!dm)
        return;
    ShowWait();
    // Taken once, so that all lists are reckoned from the same day even if midnight passes during
    // the refresh.
    const QDate today = QDate::currentDate();
    for (ReminderPanel *panel : panels_) {
        // A list is skipped only when it is both switched off and folded. One that is off but
        // unfolded by hand is still read, and so is one that is on but folded.
        if (!panel->Switch->isChecked() && panel->collapsed()) {
            panel->Query->clear();
            continue;
        }
        const ReminderQuery q = MakeReminderQuery(panel->list(), today);
        // A failing statement has shown its error dialog; the other lists are still read.
        if (!panel->Query->open(q.statement, q.params))
            continue;
        for (int c = 0; c < q.titles.size(); ++c)
            panel->Query->setHeaderData(c, Qt::Horizontal, q.titles.at(c));
        // Hidden rather than left out of the query result, because the double click reads the
        // asset number from it.
        panel->Grid->setColumnHidden(0, true);
    }
    HideWait();
}

void Tfmdh::SwitchClicked(int index)
{
    ReminderPanel *panel = panels_.at(size_t(index));
    const bool on = panel->Switch->isChecked();
    if (dm)
        (void)dm->RzReg.WriteBool(kSection, ReminderSwitchKey(panel->list()), on);
    // Switching on reads all the lists again before the panel unfolds. Switching off only folds
    // it; its old rows stay in the model until the next refresh clears them.
    if (on) {
        panel->setCollapsed(false);
        RefreshReminders();
    }
    SetPanelCollapsed(index, !on);
}

void Tfmdh::SetPanelCollapsed(int index, bool collapsed, bool animate)
{
    ReminderPanel *panel = panels_.at(size_t(index));
    // The states are listed as if the change had already happened, which gives the height the
    // panel will end with while its own flag still holds the old state.
    QList<bool> states;
    for (ReminderPanel *p : panels_)
        states << (p == panel ? collapsed : p->collapsed());
    const int target = ReminderPanelHeights(Panel2->height(), states).at(index);
    // While the page is not visible there is nothing to animate, and the final layout below does
    // the work alone.
    if (animate && Panel2->isVisible()) {
        // Fold or unfold in steps, letting the window repaint between them.
        int h = panel->height();
        while (h != target) {
            // qMin and qMax stop the last step exactly at the target, so the loop cannot swing
            // past it and run on. With a step of 20, for instance, folding from 90 to 24 would go
            // 70, 50, 30, 24.
            h = h < target ? qMin(target, h + kPanelStep) : qMax(target, h - kPanelStep);
            panel->resize(panel->width(), h);
            PumpDelay(5);
        }
    }
    // The flag has to be set before LayoutReminderPanels, which reads it from every panel. That
    // call also moves the neighbours, which stood still while this panel changed height.
    panel->setCollapsed(collapsed);
    panel->Collapse->setArrowType(collapsed ? Qt::RightArrow : Qt::DownArrow);
    panel->Grid->setVisible(!collapsed);
    LayoutReminderPanels();
}

void Tfmdh::LayoutReminderPanels()
{
    QList<bool> states;
    for (ReminderPanel *p : panels_)
        states << p->collapsed();
    const QList<int> heights = ReminderPanelHeights(Panel2->height(), states);
    // Each panel starts where the one above ends: heights of 200, 24 and 200 would give tops at 0,
    // 200 and 224.
    int y = 0;
    for (int i = 0; i < kReminderListCount; ++i) {
        panels_[size_t(i)]->setGeometry(0, y, Panel2->width(), heights.at(i));
        y += heights.at(i);
    }
    Panel2->update();
}

void ShowNavigationPage()
{
    if (!fmdh)
        return;
    QMdiArea *area = ChildWindowArea();
    // Once the page has been added to the area, its parent is the subwindow. A later call finds
    // that frame and brings it forward instead of adding the page twice.
    auto *frame = qobject_cast<QMdiSubWindow *>(fmdh->parentWidget());
    if (!frame && area) {
        // The flags leave out the close button, in keeping with closeEvent, which refuses to close
        // the page.
        frame = area->addSubWindow(fmdh, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
        frame->setWindowIcon(fmdh->windowIcon());
    }
    if (frame) {
        frame->showMaximized();
        area->setActiveSubWindow(frame);
    } else {
        // Reached when there is neither a frame nor a child-window area to put the page into.
        fmdh->show();
    }
}
