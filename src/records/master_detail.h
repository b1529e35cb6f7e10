#pragma once
// The list windows of orders, receipts and invoices: a date range and a keyword, a read-only
// list of headers read lazily and, below it, the lines of the current header. One window,
// configured per use.
#include "row_store.h"
#include "single_window.h"
#include "asset_register.h"

#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QTableView;
class SqlListModel;

struct MasterDetailConfig {
    QString caption;
    QString name;
    QList<GridColumn> columns;
    QList<GridColumn> lineColumns;
    QString sumColumn;     // summed in the footer of the list
    QStringList lineSums;  // summed in the footer of the lines
    std::function<ListQuery(const DateRange &, const QString &keyword)> query;
    std::function<ListQuery(int id)> lineQuery;
    // Opens the editor (EditMode, RecordId); true after OK.
    std::function<bool(int editMode, int recordId, QWidget *parent)> openEditor;
    // Guards, question and delete of the header with its lines; true when deleted.
    std::function<bool(int id, const QString &number)> remove;
};

class MasterDetailWindow : public SingleWindow {
    Q_OBJECT
public:
    explicit MasterDetailWindow(const MasterDetailConfig &config, QWidget *parent = nullptr);

    void search();
    void addRecord();
    void editRecord();
    void copyRecord();
    void deleteRecord();
    int currentId() const;

    QDateEdit *startDate = nullptr;
    QDateEdit *endDate = nullptr;
    QLineEdit *keywordEdit = nullptr;
    QLabel *counter = nullptr;
    QLabel *sums = nullptr;
    QLabel *lineSums = nullptr;
    QTableView *grid = nullptr;
    QTableView *lineGrid = nullptr;
    SqlListModel *model = nullptr;
    SqlListModel *lineModel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void currentChanged();

    MasterDetailConfig config_;
    ListQuery last_;
    int total_ = 0;
    bool started_ = false;
};
