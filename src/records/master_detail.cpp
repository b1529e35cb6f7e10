/*
 * Shows a searchable list of headers and, below it, the lines of the current header, with all
 * statements and actions supplied by a MasterDetailConfig. search runs the header query; the row
 * that becomes current triggers currentChanged, which updates the counter and reads the lines and
 * their sums. Adding, editing, copying and deleting go through the configured callbacks and run
 * search again after success, so the grid reflects the database rather than being patched in
 * place.
 */
#include "master_detail.h"

#include "dblink.h"
#include "icons.h"
#include "list_grid.h"
#include "publicfun.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QSqlQuery>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

MasterDetailWindow::MasterDetailWindow(const MasterDetailConfig &config, QWidget *parent)
    : SingleWindow(parent)
    , config_(config)
{
    setObjectName(config_.name);
    setWindowTitle(config_.caption);
    Tfmico *icons = Tfmico::instance();
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addAction(icons->icon(Tfmico::Add), QStringLiteral("新增"), this, &MasterDetailWindow::addRecord);
    bar->addAction(icons->icon(Tfmico::Edit), QStringLiteral("修改"), this, &MasterDetailWindow::editRecord);
    bar->addAction(icons->icon(Tfmico::Delete), QStringLiteral("删除"), this, &MasterDetailWindow::deleteRecord);
    bar->addAction(icons->icon(Tfmico::Copy), QStringLiteral("复制"), this, &MasterDetailWindow::copyRecord);
    auto *spacer = new QWidget(bar);
    // The expanding spacer pushes the close button to the right end of the bar.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    bar->addAction(icons->icon(Tfmico::Close), QStringLiteral("退出"), this, &QWidget::close);

    auto *titleBar = new QHBoxLayout;
    auto *title = new QLabel(config_.caption, this);
    QFont font = title->font();
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    title->setFont(font);
    counter = new QLabel(this);
    titleBar->addWidget(title);
    titleBar->addWidget(counter);
    titleBar->addStretch();

    auto *filters = new QHBoxLayout;
    startDate = new QDateEdit(this);
    endDate = new QDateEdit(this);
    for (QDateEdit *edit : {startDate, endDate}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    keywordEdit = new QLineEdit(this);
    auto *find = new QPushButton(QStringLiteral("查找"), this);
    filters->addWidget(new QLabel(QStringLiteral("日期"), this));
    filters->addWidget(startDate);
    filters->addWidget(new QLabel(QStringLiteral("到"), this));
    filters->addWidget(endDate);
    filters->addWidget(new QLabel(QStringLiteral("关键字"), this));
    filters->addWidget(keywordEdit, 1);
    filters->addWidget(find);

    grid = MakeListGrid(QStringLiteral("grid"), this);
    model = new SqlListModel(this);
    model->setLazy(true);
    grid->setModel(model);
    grid->horizontalHeader()->setSectionsClickable(true);
    lineGrid = MakeListGrid(QStringLiteral("lineGrid"), this);
    lineModel = new SqlListModel(this);
    lineGrid->setModel(lineModel);
    sums = new QLabel(this);
    lineSums = new QLabel(this);

    auto *upper = new QWidget(this);
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->addWidget(grid, 1);
    upperLayout->addWidget(sums);
    auto *lower = new QWidget(this);
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(lineGrid, 1);
    lowerLayout->addWidget(lineSums);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(upper);
    split->addWidget(lower);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addLayout(titleBar);
    layout->addLayout(filters);
    layout->addWidget(split, 1);

    connect(find, &QPushButton::clicked, this, &MasterDetailWindow::search);
    connect(keywordEdit, &QLineEdit::returnPressed, this, &MasterDetailWindow::search);
    connect(grid, &QTableView::doubleClicked, this, &MasterDetailWindow::editRecord);
    // A view has a selection model only once setModel was called, and another model would bring a
    // new one. The connection lasts because OpenListGrid leaves the model alone when it is already
    // set.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &now, const QModelIndex &before) {
        if (now.row() != before.row())
            currentChanged();
    });
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        ShowWait();
        ResortListGrid(grid, model, section, config_.columns);
        HideWait();
        // Sorting can put another header at the same row number, which the row comparison above
        // would not notice, so the counter and lines are refreshed directly.
        currentChanged();
    });

    // Starts with the last 90 days: in a non-leap year, opening on 1 April gives a start of 1
    // January.
    const QDate today = QDate::currentDate();
    startDate->setDate(today.addDays(-90));
    endDate->setDate(today);
}

// Only the first show searches and restores the widths; a window that is shown again keeps its
// list, current row and filters.
void MasterDetailWindow::showEvent(QShowEvent *event)
{
    SingleWindow::showEvent(event);
    if (started_)
        return;
    started_ = true;
    search();
    restoreGridWidths();
}

void MasterDetailWindow::search()
{
    if (!KeywordFits(keywordEdit->text()))
        return;
    ShowWait();
    // The dates are not tested here: a start after the end simply finds nothing.
    last_ = config_.query(RangeOf(startDate->date(), endDate->date()), keywordEdit->text());
    grid->horizontalHeader()->setSortIndicatorShown(false);
    // The lazy model need not hold all rows yet, so the total is counted by a separate statement.
    // It must be set before OpenListGrid, which makes the first row current and so has
    // currentChanged print total_.
    total_ = CountRows(last_);
    OpenListGrid(grid, model, last_, config_.columns);
    if (!config_.sumColumn.isEmpty())
        sums->setText(QStringLiteral("合计：%1").arg(SumText(last_, config_.sumColumn)));
    HideWait();
    // Without rows nothing becomes current and no signal comes, so the lines and counter of the
    // previous search are cleared by hand.
    if (model->rowCount() == 0)
        currentChanged();
}

int MasterDetailWindow::currentId() const
{
    return CurrentId(grid);
}

// Brings everything that depends on the current header up to date. The counter is one-based: row
// index 4 of 37 shows as 5 of 37, and no current row shows as 0.
void MasterDetailWindow::currentChanged()
{
    const QModelIndex index = grid->currentIndex();
    counter->setText(CounterText(index.isValid() ? index.row() + 1 : 0, total_));
    const int id = currentId();
    if (id == 0) {
        lineModel->clear();
        lineSums->clear();
        return;
    }
    const ListQuery lines = config_.lineQuery(id);
    OpenListGrid(lineGrid, lineModel, lines, config_.lineColumns);
    QStringList parts;
    // Each column is summed by its own SumText call over the statement just listed, and the
    // results follow the order of config_.lineSums. Results of 120 and 30 are joined by two spaces
    // after a single 合计：; with no columns configured the label stays empty.
    for (const QString &column : config_.lineSums)
        parts << SumText(lines, column);
    lineSums->setText(parts.isEmpty() ? QString() : QStringLiteral("合计：") + parts.join(QStringLiteral("  ")));
}

// The editor's first two arguments tell the actions apart: 0 and 0 start a blank record, 1 and an
// id edit that record, and 0 and an id start a new record from an existing one.
void MasterDetailWindow::addRecord()
{
    if (config_.openEditor(0, 0, this))
        search();
}

void MasterDetailWindow::editRecord()
{
    const int id = currentId();
    if (id == 0) {
        ShowInfo(QStringLiteral("没有数据可提供操作！"));
        return;
    }
    if (config_.openEditor(1, id, this))
        search();
}

// Passes the id with edit mode 0, not 1; that alone separates a copy from an edit.
void MasterDetailWindow::copyRecord()
{
    const int id = currentId();
    if (id == 0) {
        ShowInfo(QStringLiteral("请选择有效的数据源！"));
        return;
    }
    if (config_.openEditor(0, id, this))
        search();
}

void MasterDetailWindow::deleteRecord()
{
    const int id = currentId();
    if (id == 0) {
        ShowInfo(QStringLiteral("没有数据可提供操作！"));
        return;
    }
    // The number is read by field name, so the configured list must select bh even though the id
    // alone identifies the row.
    const QString number = model->record(grid->currentIndex().row()).value(QStringLiteral("bh")).toString();
    // False covers a refusal as well as a failed delete; neither the list nor the success message
    // is touched then.
    if (!config_.remove(id, number))
        return;
    search();
    ShowInfo(QStringLiteral("删除成功！"));
}
