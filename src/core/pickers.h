#pragma once
// The reference-table dialogs: standard equipment (Tfmbzj), inspected device types
// (Tfmsjb), verifying organisations (Tfmjddwxx), persons (Tfmry) and the organisation
// directory (Tfmjczl). One skeleton, RefTableDialog, carries the list, the in-place editing,
// the search, the counter and the pick contract; each dialog is a configuration of it.
//
// Pick contract: the caller creates a dialog, sets PickMode = 1 (and UnitKind of Tfmjczl),
// runs exec(); on QDialog::Accepted the chosen row is the current record of q_temp
// (chosenRecord()). The Pick* functions below wrap this for callers.
#include <QAbstractTableModel>
#include <QDate>
#include <QDialog>
#include <QPointer>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QVariantList>

#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolBar;

struct RefColumn {
    QString field;
    QString title; // "a|b" is a two-level title
};

// What one dialog differs in.
struct RefTableConfig {
    QString table;
    QString caption;
    QList<RefColumn> columns;
    QString rowCondition;       // always-applied condition ("id > 0"); constant text
    QStringList searchColumns;  // empty: the dialog has no search field
    QString requiredField;
    QString requiredMessage;
    // Whether "选择" posts a pending edit, and whether before or after the empty-list test.
    enum class PickPost { None, AfterEmptyTest, BeforeEmptyTest } pickPost = PickPost::None;
    bool counter = true;
    int rowHeight = 0;          // 0 keeps the default
    bool hideRetired = false;   // the "隐藏停用" box (zt = 0)
    bool validityColouring = false;
    bool titleSort = false;
    QString pickerField;        // a column with a cell button (zzdw)
    QString checkField;         // a 0/1 column shown as a check box (zt)
    QString dateField;          // a yyyy-mm-dd column edited with a calendar (zhyxq)
    QList<QPair<QString, QVariant>> fixedValues; // written into every posted row and filtering the list
    QList<QPair<QString, QVariant>> newRowValues; // initial values of a new row
    std::function<void(QSqlRecord &row)> initNewRow;          // computed values of a new row (a number)
    // A running number that initNewRow proposes in numberField and that posting the new row
    // draws for good in the insert's transaction (unless the user typed another): the drawn
    // number, or empty when none is left (the user has been told).
    QString numberField;
    std::function<QString()> drawNumber;
    std::function<bool(const QSqlRecord &row)> canDelete;     // false (its message shown) keeps the row
};

// How a standard's certificate validity is drawn: the last day counts as valid; ending in
// fewer than 16 days (today included) is Soon.
enum class Validity { Normal, Soon, Expired };
Validity CertificateValidity(const QString &validUntil, const QDate &today);

// The listed rows of one table, edited in place like a dataset: at most one row is pending
// (being edited or newly inserted) until it is posted or cancelled.
class RefTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class State { Browse, Edit, Insert };

    explicit RefTableModel(const RefTableConfig &config, QObject *parent = nullptr);

    // Runs the select; on failure shows the SQL error dialog and leaves the list empty.
    bool open(const QString &statement, const QVariantList &params);
    QString statement() const { return statement_; }
    QVariantList params() const { return params_; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    QString fieldAt(int column) const { return config_.columns.value(column).field; }
    int columnOf(const QString &field) const;
    QSqlRecord record(int row) const { return rows_.value(row); }

    State state() const { return state_; }
    int pendingRow() const { return state_ == State::Browse ? -1 : pending_; }
    bool modified() const { return modified_; }

    // Appends a new row in insert state; false when a pending row could not be posted.
    bool appendRow();
    // Puts a row into edit state (posting another pending row first).
    bool beginEdit(int row);
    // Writes the pending row; on an empty required column shows its message and keeps the
    // row pending. True when nothing is pending afterwards.
    bool post();
    void cancel();
    // Deletes a row after the confirmation; a pending new row is simply dropped.
    bool deleteRow(int row);

    // The field values every posted row gets (the directory's kind).
    void setFixedValues(const QList<QPair<QString, QVariant>> &values) { config_.fixedValues = values; }
    // Validity colouring is judged against this day (today unless a test sets it).
    void setToday(const QDate &day) { today_ = day; }

Q_SIGNALS:
    void stateChanged();

private:
    bool setField(int row, const QString &field, const QVariant &value);

    RefTableConfig config_;
    QSqlRecord shape_; // the table's columns, as the select returned them
    QList<QSqlRecord> rows_;
    QString statement_;
    QVariantList params_;
    State state_ = State::Browse;
    int pending_ = -1;
    QString proposedNumber_; // of the row being inserted
    bool modified_ = false;
    QSqlRecord original_;
    QDate today_;
};

// The grid's cell delegate; remembers its open editor so that a toolbar command can hand
// the typed text to the row before posting.
class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    QWidget *openEditor() const { return editor_; }

protected:
    // A special editor, or nullptr for the standard one.
    virtual QWidget *makeEditor(QWidget * /*parent*/, const QModelIndex & /*index*/) const { return nullptr; }

private:
    mutable QPointer<QWidget> editor_;
};

class RefTableDialog : public QDialog {
    Q_OBJECT
public:
    explicit RefTableDialog(const RefTableConfig &config, QWidget *parent = nullptr);

    int PickMode = 0; // 1 = pick, 0 = maintain

    // The listed rows; after a pick its current record is the chosen row.
    RefTableModel *q_temp = nullptr;
    QSqlRecord chosenRecord() const;
    int currentRow() const;
    void setCurrentRow(int row);

    // The toolbar's commands, callable as the buttons run them.
    void search();
    void addRow();
    void editRow();
    void deleteRow();
    bool saveRow();
    void cancelRow();
    void pick();
    void sortByTitle(int column);

    QTableView *grid() const { return grid_; }
    QLineEdit *keywordEdit() const { return keyword_; }
    QCheckBox *hideRetiredBox() const { return hideRetired_; }
    QLabel *counterLabel() const { return counter_; }
    QAction *pickAction() const { return pickAction_; }

protected:
    // Runs once when the dialog is first shown, before the list is filled.
    virtual void prepare() {}
    // The cell button's command (the manufacturer of Tfmsjb).
    virtual void cellButtonClicked(int /*row*/) {}
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    RefTableConfig config_;

private:
    void start();
    void commitEditor();
    void updateCounter();
    void onCurrentRowChanged(int current, int previous);

    bool started_ = false;
    bool restoringRow_ = false;
    int sortColumn_ = -1;
    bool sortAscending_ = false;
    QToolBar *toolbar_ = nullptr;
    QTableView *grid_ = nullptr;
    QLineEdit *keyword_ = nullptr;
    QCheckBox *hideRetired_ = nullptr;
    QLabel *counter_ = nullptr;
    QAction *pickAction_ = nullptr;
};

// Standard equipment, table bzj.
class Tfmbzj : public RefTableDialog {
    Q_OBJECT
public:
    explicit Tfmbzj(QWidget *parent = nullptr);
};

// Inspected device types, table sjb; the manufacturer cell picks from the directory.
class Tfmsjb : public RefTableDialog {
    Q_OBJECT
public:
    explicit Tfmsjb(QWidget *parent = nullptr);
    // Opens the manufacturer directory in pick mode and writes the chosen name into zzdw of
    // the current row. Tests replace the picker through this hook.
    std::function<std::optional<QSqlRecord>(QWidget *)> pickManufacturer;
    // The cell button of zzdw in row `row`: after a pick the row goes into edit with zzdw
    // := the chosen organisation's mc.
    void pickManufacturerFor(int row);

protected:
    void cellButtonClicked(int row) override { pickManufacturerFor(row); }
};

// Verifying organisations printed on certificates, table jddwxx.
class Tfmjddwxx : public RefTableDialog {
    Q_OBJECT
public:
    explicit Tfmjddwxx(QWidget *parent = nullptr);
};

// Persons, table ry.
class Tfmry : public RefTableDialog {
    Q_OBJECT
public:
    explicit Tfmry(QWidget *parent = nullptr);
};

// The organisation directory, table dwxx, one list per kind (zs).
class Tfmjczl : public RefTableDialog {
    Q_OBJECT
public:
    explicit Tfmjczl(QWidget *parent = nullptr);
    int UnitKind = 0; // 0 submitting, 1 manufacturer, 2 verifying, 3 repair organisation

protected:
    void prepare() override;
};

// Pickers for callers: the chosen row, or nothing when the user did not pick.
std::optional<QSqlRecord> PickStandard(QWidget *parent = nullptr);
std::optional<QSqlRecord> PickDeviceType(QWidget *parent = nullptr);
std::optional<QSqlRecord> PickVerifyingUnit(QWidget *parent = nullptr);
std::optional<QSqlRecord> PickPerson(QWidget *parent = nullptr);
std::optional<QSqlRecord> PickOrganisation(int unitKind, QWidget *parent = nullptr);

// Registers the menu actions that open the five dialogs for maintenance:
// act_xt_bzj, act_xt_sjb, act_xt_dwxx, act_xt_ry, act_xt_sjdw (kind 0), act_xt_zzdw (kind 1).
void RegisterPickerActions();
