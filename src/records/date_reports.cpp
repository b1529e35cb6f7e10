/*
 * Lists the rows of a date range in one window whose captions, columns, filters and statements
 * come from a DateReportConfig. The constructor turns the configured filters into widgets;
 * runQuery reads those back as FilterValues, passes them with the range to config_.query and opens
 * the result in the grid. openCurrent hands the id of the current row to config_.open. PlanReport
 * and StatisticsReport fill the configuration, and ShowPlan and ShowStatistics keep one window
 * pointer for each kind.
 */
#include "date_reports.h"

#include "asset_editor.h"
#include "dblink.h"
#include "icons.h"
#include "list_grid.h"
#include "publicfun.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the widgets and sets the start range but reads no rows: the first list comes from
// showEvent when queryOnShow is set, or else from the "查询" button.
DateReportWindow::DateReportWindow(const DateReportConfig &config, QWidget *parent)
    : SingleWindow(parent)
    , config_(config)
{
    setObjectName(config_.name);
    setWindowTitle(config_.caption);
    Tfmico *icons = Tfmico::instance();
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addAction(icons->icon(Tfmico::Export), QStringLiteral("Excel"), this, [this] { dm->ExportGridToXls(grid); });
    bar->addAction(icons->icon(Tfmico::Close), QStringLiteral("退出"), this, &QWidget::close);

    filterBar = new QHBoxLayout;
    startDate = new QDateEdit(this);
    startDate->setObjectName(QStringLiteral("startDate"));
    endDate = new QDateEdit(this);
    endDate->setObjectName(QStringLiteral("endDate"));
    for (QDateEdit *edit : {startDate, endDate}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    filterBar->addWidget(new QLabel(config_.rangeCaption, this));
    filterBar->addWidget(startDate);
    filterBar->addWidget(new QLabel(QStringLiteral("到"), this));
    filterBar->addWidget(endDate);
    // A filter with items becomes a combo box and its pick function is ignored, as the continue
    // skips the button. The names are hash keys, so they must differ within one report; a repeated
    // name would replace the earlier widget.
    for (const ReportFilter &filter : std::as_const(config_.filters)) {
        filterBar->addWidget(new QLabel(filter.caption, this));
        if (!filter.items.isEmpty()) {
            auto *combo = new QComboBox(this);
            combo->addItems(filter.items);
            // The combo is not editable, so an initial text that is not among the items leaves the
            // first item selected.
            combo->setCurrentText(filter.initial);
            combo->setObjectName(filter.name);
            filterBar->addWidget(combo);
            filters.insert(filter.name, combo);
            continue;
        }
        auto *edit = new QLineEdit(this);
        edit->setObjectName(filter.name);
        filterBar->addWidget(edit);
        filters.insert(filter.name, edit);
        if (filter.pick) {
            auto *button = new QToolButton(this);
            button->setText(QStringLiteral("…"));
            filterBar->addWidget(button);
            // The pick function is copied into the lambda because the loop's reference is gone by
            // the time of the click. A cancelled pick returns nothing and leaves the typed text as
            // it was.
            connect(button, &QToolButton::clicked, this, [this, edit, pick = filter.pick] {
                if (const auto value = pick(this))
                    edit->setText(*value);
            });
        }
    }
    auto *find = new QPushButton(QStringLiteral("查询"), this);
    find->setObjectName(QStringLiteral("queryButton"));
    auto *filterLine = new QHBoxLayout;
    filterLine->addLayout(filterBar);
    filterLine->addWidget(find);
    filterLine->addStretch();

    grid = MakeListGrid(QStringLiteral("grid"), this);
    model = new SqlListModel(this);
    model->setLazy(true);
    grid->setModel(model);
    // sectionClicked comes only from clickable sections, and the re-sort below hangs on it.
    grid->horizontalHeader()->setSectionsClickable(true);

    sums = new QLabel(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addLayout(filterLine);
    layout->addWidget(grid, 1);
    layout->addWidget(sums);

    connect(find, &QPushButton::clicked, this, &DateReportWindow::runQuery);
    connect(grid, &QTableView::doubleClicked, this, &DateReportWindow::openCurrent);
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        ShowWait();
        ResortListGrid(grid, model, section, config_.columns);
        HideWait();
    });

    // addMonths falls back to the last day of a shorter month: with startMonths = -3, 31 May
    // becomes 28 February, or 29 in a leap year.
    const QDate today = QDate::currentDate();
    startDate->setDate(today.addMonths(config_.startMonths));
    endDate->setDate(today.addMonths(config_.endMonths));
}

// A show event also arrives when a hidden or minimised window returns. started_ limits the query
// and the width restore to the first one, so the user's list and column widths survive.
void DateReportWindow::showEvent(QShowEvent *event)
{
    SingleWindow::showEvent(event);
    if (started_)
        return;
    started_ = true;
    if (config_.queryOnShow)
        runQuery();
    restoreGridWidths();
}

// The range and the keywords are tested before ShowWait, so the early returns need no HideWait.
bool DateReportWindow::runQuery()
{
    const auto range = ReportRange(startDate->date(), endDate->date());
    if (!range) {
        ShowInfo(QString::fromUtf8(kRangeRefused));
        return false;
    }
    // A typed filter text is a search keyword, held to the keyword limit as in every list.
    for (QWidget *filter : std::as_const(filters)) {
        if (auto *edit = qobject_cast<QLineEdit *>(filter); edit && !KeywordFits(edit->text()))
            return false;
    }
    ShowWait();
    // A new list comes in the order of its own statement. Hiding the indicator also tells
    // ResortListGrid that no column is sorted yet, so the next title click starts ascending.
    grid->horizontalHeader()->setSortIndicatorShown(false);
    const FilterValues values = filterValues();
    const ListQuery query = config_.query(*range, values);
    const bool ok = OpenListGrid(grid, model, query, config_.columns);
    // sumQuery receives the same range and filter values as the list, so it must select the same
    // rows for the total to match. Without one the list's own statement is summed.
    if (!config_.sumColumn.isEmpty())
        sums->setText(QStringLiteral("合计：%1").arg(SumText(config_.sumQuery ? config_.sumQuery(*range, values) : query, config_.sumColumn)));
    HideWait();
    return ok;
}

// Gives an entry for each filter widget, including empty texts, so a query can look up its filter
// names directly. Combos yield the displayed text, not an index, and typed text is passed on
// untrimmed.
FilterValues DateReportWindow::filterValues() const
{
    FilterValues values;
    for (auto it = filters.cbegin(); it != filters.cend(); ++it) {
        if (auto *combo = qobject_cast<QComboBox *>(it.value()))
            values.insert(it.key(), combo->currentText());
        else if (auto *edit = qobject_cast<QLineEdit *>(it.value()))
            values.insert(it.key(), edit->text());
    }
    return values;
}

void DateReportWindow::openCurrent()
{
    const int id = CurrentId(grid);
    if (id == 0) {
        ShowInfo(config_.notFound);
        return;
    }
    config_.open(id, this);
}

// A plan looks ahead: startMonths stays 0 and endMonths is 3, so a window opened on 10 January
// covers 10 January to 10 April. The lambdas take kind by value because they outlive this call,
// and they ignore FilterValues as no filters are configured.
DateReportConfig PlanReport(PlanKind kind)
{
    const PlanInfo &plan = PlanOf(kind);
    DateReportConfig c;
    c.caption = plan.caption;
    c.name = plan.name;
    c.columns = plan.columns;
    c.endMonths = 3;
    c.query = [kind](const DateRange &range, const FilterValues &) { return PlanQuery(kind, range); };
    c.notFound = QStringLiteral("没有数据可提供操作！");
    c.open = [](int id, QWidget *window) { ViewAsset(id, window); };
    return c;
}

// Statistics look back: with startMonths = -3 and endMonths left at 0, a window opened on 10 April
// covers 10 January to 10 April.
DateReportConfig StatisticsReport(RecordKind kind)
{
    const RecordKindInfo &info = KindInfo(kind);
    DateReportConfig c;
    c.caption = info.statsCaption;
    c.name = info.statsName;
    c.columns = info.columns;
    c.startMonths = -3;
    c.query = [kind](const DateRange &range, const FilterValues &) { return RecordsInRange(kind, range); };
    c.notFound = info.notFound();
    c.open = [kind](int id, QWidget *window) { OpenRecordEditor(kind, id, true, window); };
    return c;
}

namespace {
// Indexed by the enum value, so PlanKind must stay within 0 to 1 and RecordKind within 0 to 2; a
// further kind needs a larger array. A QPointer turns null when its window is destroyed, so no
// dangling pointer is left behind.
QPointer<DateReportWindow> plans[2];
QPointer<DateReportWindow> statistics[3];
} // namespace

void ShowPlan(PlanKind kind)
{
    ShowSingleWindow(plans[int(kind)], [kind] { return new DateReportWindow(PlanReport(kind)); });
}

void ShowStatistics(RecordKind kind)
{
    ShowSingleWindow(statistics[int(kind)], [kind] { return new DateReportWindow(StatisticsReport(kind)); });
}
