#pragma once
// The list window of one verification module: the module's records between two verification
// dates, optionally filtered by a keyword, newest first, with add, edit, copy, delete and
// export. One class for every module; the module is its VerificationConfig.
//
// The grid's model reads rows lazily, a page at a time as the grid asks for them. A plain list
// is counted with one statement; a list narrowed by a keyword or a choice walks its ids a slice
// per turn of the event loop, its search reading only the first slice, so that no keyword holds
// the window: its first page shows once whole (at once when the first slice holds it), and
// its total follows (counting()).
#include "record_store.h"
#include "single_window.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QVector>

#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class QAction;
class QComboBox;
class QTimer;

class RecordListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kPageRows = 100; // rows read per statement as the grid scrolls

    explicit RecordListModel(QObject *parent = nullptr);
    // The grid's columns (the temperature modules' until set).
    void setColumns(const QList<ListColumn> &columns);

    // Counts the rows of the filter, or for a narrowed list reads its first page and starts
    // counting the rest, and forgets the rows read so far; false (and an empty list) when the
    // statement fails, after the SQL error dialog.
    bool open(const ListFilter &filter);
    bool reload() { return open(filter_); }
    // Whether a narrowed list is still reading its ids: its rows so far are listed (whole
    // pages), its total is not known yet. counted() follows when it is.
    bool counting() const { return counting_; }
    // Reads the ids left at once (an export lists every row).
    void finishCount();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The whole szwd row at a list row (read with its page); empty outside the list.
    QSqlRecord record(int row) const;
    int idAt(int row) const { return record(row).value(QStringLiteral("id")).toInt(); }
    QString fieldAt(int column) const;
    // Pages read since the last open (the benchmark and tests look at it).
    int pagesRead() const { return int(pages_.size()); }

signals:
    // A narrowed list's ids are all read: rowCount() is its total.
    void counted();

private:
    // A date range holding more than 1/kWideRangeShare of the table (a plain list) is read in
    // record order rather than through the date index. A narrowed list tested on the rows
    // walks the table's rows where its range's ids spread over no more than kWideRangeShare
    // times their number, else the module's records in the (djlx, id, jdrq) index.
    static constexpr int kWideRangeShare = 4;
    // Ids left below the first page that are read with it rather than afterwards.
    static constexpr qint64 kAtOnceIds = 1024;
    // The ids a narrowed list walks in its first slice after a first page read through the
    // keyword index (and in its first slice there when the range's records lie scattered), and
    // in the first slice of a walk on the table's rows (the slice its search reads at once);
    // later slices are sized to take about kSliceMs each.
    static constexpr qint64 kFirstSliceIds = 16384;
    static constexpr qint64 kFirstRowSliceIds = 2048;
    // The most ids the first slice of a walk through the module's index spans (its cost is the
    // module's records among them, and the rows of those in the range).
    static constexpr qint64 kFirstIndexSliceIds = 65536;
    static constexpr double kSliceMs = 20;

    const QVector<QSqlRecord> &page(int number) const;
    QString source() const;
    bool openNarrowed();
    // The narrowed list's ids in [lower, upper), newest first, appended to ids_.
    bool readIds(qint64 lower, qint64 upper, const QString &tail = QString());
    // Walks the next slice of a narrowed list's ids (up to the first page's last row while
    // that page is not whole); false when the statement failed.
    bool walkSlice();
    void readSlice();
    // The rows listed: whole pages while counting, every id read once counted.
    int shownRows() const;

    QList<ListColumn> columns_;
    ListFilter filter_;
    int count_ = 0;
    bool wideRange_ = false;
    QVector<qint64> ids_; // a narrowed list's ids, newest first
    // A narrowed list walked in record order: its statement, ids from walkFloor_ up to walked_
    // (excluded) still to read, the next slice's width.
    QString walk_;
    bool counting_ = false;
    qint64 walkFloor_ = 0;
    qint64 walked_ = 0;
    qint64 sliceIds_ = kFirstSliceIds;
    QTimer *slices_ = nullptr;
    mutable QHash<int, QVector<QSqlRecord>> pages_;
};

class VerificationList : public SingleWindow {
    Q_OBJECT
public:
    explicit VerificationList(const VerificationConfig &config, QWidget *parent = nullptr);

    const VerificationConfig &config() const { return store_.config(); }

    // --- operations -------------------------------------------------------------------------
    void OpenList();
    // Fills the grid from the dates and the keyword; false when the dates were refused or the
    // statement failed.
    bool FindRecords();
    void AddRecord();
    void EditRecord();
    void CopyRecord();
    void DeleteRecord();
    void ShowRecordCounter();
    void ExportList();
    void EnsureOutputModule();
    void CloseList();

    // --- controls ---------------------------------------------------------------------------
    QDateEdit *startDate() const { return start_; }
    QDateEdit *endDate() const { return end_; }
    QLineEdit *keywordEdit() const { return keyword_; }
    // The module's choice box in the search row, or nullptr.
    QComboBox *choiceBox() const { return choice_; }
    QPushButton *findButton() const { return find_; }
    QTableView *grid() const { return grid_; }
    QLabel *counterLabel() const { return counter_; }
    RecordListModel *q_show() const { return model_; }
    QAction *action(const QString &text) const;
    int currentRow() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openEditor(int editMode, int recordId);

    RecordStore store_;
    bool opened_ = false;
    RecordListModel *model_ = nullptr;
    QDateEdit *start_ = nullptr;
    QDateEdit *end_ = nullptr;
    QLineEdit *keyword_ = nullptr;
    QComboBox *choice_ = nullptr;
    QPushButton *find_ = nullptr;
    QTableView *grid_ = nullptr;
    QLabel *counter_ = nullptr;
    QToolButton *export_ = nullptr;
    QList<QAction *> actions_;
};

// A module's menu action: its list on the single-window contract, created from the
// configuration into the module's global on first use and brought forward later.
void ShowVerificationList(QPointer<VerificationList> &global, const VerificationConfig &config);

// Lists a module opens by itself when the program starts: the module registers its opener
// once, and the shell calls OpenStartWindows after the login, when the main window and its
// child area are there. Each opener runs once per call, in the order registered.
void AddStartWindow(const QString &name, std::function<void()> open);
void OpenStartWindows();
