#pragma once
// The windows that list rows of a date range: the maintenance and sending plans over the
// assets' due dates and the maintenance, repair and sending statistics over the records.
// One window, configured per use.
#include "asset_records.h"
#include "single_window.h"

#include <QHash>

#include <functional>
#include <optional>

class QDateEdit;
class QHBoxLayout;
class QLabel;
class QTableView;
class SqlListModel;

// An extra filter of a report: a fixed list, or a text with a button that picks a value.
struct ReportFilter {
    QString name;
    QString caption;
    QStringList items;   // a list when not empty
    QString initial;
    std::function<std::optional<QString>(QWidget *parent)> pick;
};
using FilterValues = QHash<QString, QString>;

struct DateReportConfig {
    QString caption;
    QString rangeCaption = QStringLiteral("计划时间");
    QList<ReportFilter> filters;
    QString sumColumn;                // summed under the grid
    QString name;                     // object name; the column widths are stored under it
    QList<GridColumn> columns;
    int startMonths = 0;              // start = today + this many months
    int endMonths = 0;                // end = today + this many months
    bool queryOnShow = false;
    std::function<ListQuery(const DateRange &, const FilterValues &)> query;
    // A lighter statement of the summed column's rows, when the list's own is costly.
    std::function<ListQuery(const DateRange &, const FilterValues &)> sumQuery;
    QString notFound;                 // the double-click on an empty list
    std::function<void(int id, QWidget *window)> open; // the double-click on a row
};

class DateReportWindow : public SingleWindow {
    Q_OBJECT
public:
    explicit DateReportWindow(const DateReportConfig &config, QWidget *parent = nullptr);

    // "查询": refuses a start after the end, otherwise lists the range.
    bool runQuery();
    void openCurrent();

    QDateEdit *startDate = nullptr;
    QDateEdit *endDate = nullptr;
    QTableView *grid = nullptr;
    SqlListModel *model = nullptr;
    QLabel *sums = nullptr;
    QHash<QString, QWidget *> filters; // by filter name: a QComboBox or a QLineEdit
    FilterValues filterValues() const;

protected:
    void showEvent(QShowEvent *event) override;
    // Room for the extra filters of a report, left of "查询".
    QHBoxLayout *filterBar = nullptr;
    DateReportConfig config_;

private:
    bool started_ = false;
};

DateReportConfig PlanReport(PlanKind kind);
DateReportConfig StatisticsReport(RecordKind kind);
void ShowPlan(PlanKind kind);
void ShowStatistics(RecordKind kind);
