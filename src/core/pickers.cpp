/*
 * Provides modal list dialogs that maintain a database table or let the user pick a row from it. A
 * concrete dialog hands a RefTableConfig to RefTableDialog, which builds the toolbar, search bar
 * and grid and writes the query; RefTableModel holds the rows and at most one pending row, new or
 * edited, which post writes to the database. An open cell editor has to be committed before the
 * pending row is posted, and that row posted before the list is loaded again, since open drops
 * what is pending. PickMode and UnitKind must be set before the first show, when start runs.
 */
#include "pickers.h"

#include "action_registry.h"
#include "dblink.h"
#include "publicfun.h"
#include "ui_seam.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlField>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <type_traits>

Q_LOGGING_CATEGORY(lcPickers, "app.pickers", QtWarningMsg)

namespace {

// The character EscapeLike puts before wildcards has to be the one named by the "escape" clause in
// search, so that a typed % or _ is looked for as itself.
QString likePattern(const QString &keyword)
{
    return QLatin1Char('%') + EscapeLike(keyword) + QLatin1Char('%');
}

bool isEmptyValue(const QVariant &value)
{
    // Exactly empty: a space counts as text.
    return value.isNull() || value.toString().isEmpty();
}

// A certificate date edited with a calendar, stored as "yyyy-mm-dd". Only a date the user
// changed is written back: an empty cell opens on today's date for convenience but stays empty
// (NULL) when left alone, so an untouched new standard is not taken for an expired one.
class DateDelegate : public CellDelegate {
public:
    using CellDelegate::CellDelegate;
    QWidget *makeEditor(QWidget *parent, const QModelIndex &) const override
    {
        auto *edit = new QDateEdit(parent);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        // setModelData goes by this mark, so a date reaches the model only after a dateChanged
        // signal.
        QObject::connect(edit, &QDateEdit::dateChanged, edit, [edit] { edit->setProperty(kTouched, true); });
        return edit;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *edit = static_cast<QDateEdit *>(editor);
        // Only the first ten characters count, so a stored "2024-05-01 00:00:00" is read as
        // 2024-05-01.
        const QDate date = QDate::fromString(index.data(Qt::EditRole).toString().left(10), QStringLiteral("yyyy-MM-dd"));
        // Filling the editor is not a change by the user: the blocker keeps dateChanged quiet and
        // the mark is cleared, also when the editor is filled a second time.
        const QSignalBlocker quiet(edit);
        edit->setDate(date.isValid() ? date : QDate::currentDate());
        edit->setProperty(kTouched, false);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *edit = static_cast<QDateEdit *>(editor);
        if (!edit->property(kTouched).toBool())
            return;
        model->setData(index, edit->date().toString(QStringLiteral("yyyy-MM-dd")), Qt::EditRole);
    }

private:
    static constexpr const char *kTouched = "dateTouched";
};

// A text cell with a "…" button beside it.
class ButtonDelegate : public CellDelegate {
public:
    // The callback receives the row the editor was opened for.
    ButtonDelegate(std::function<void(int)> clicked, QObject *parent)
        : CellDelegate(parent)
        , clicked_(std::move(clicked))
    {
    }
    QWidget *makeEditor(QWidget *parent, const QModelIndex &index) const override
    {
        auto *box = new QWidget(parent);
        auto *layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *edit = new QLineEdit(box);
        // setEditorData and setModelData find the line edit by this name.
        edit->setObjectName(QStringLiteral("text"));
        auto *button = new QToolButton(box);
        button->setText(QStringLiteral("…"));
        layout->addWidget(edit, 1);
        layout->addWidget(button);
        // The view gives the focus to the box, the widget it was handed; the proxy passes it on so
        // that typing lands in the text.
        box->setFocusProxy(edit);
        const int row = index.row();
        // makeEditor is const, but emitting commitData and closeEditor needs a delegate that is
        // not.
        auto *self = const_cast<ButtonDelegate *>(this);
        QObject::connect(button, &QToolButton::clicked, box, [self, box, row] {
            // The text is stored and the editor closed before the callback runs. An editor still
            // open could later write its old text over a value the callback puts in the cell.
            Q_EMIT self->commitData(box);
            Q_EMIT self->closeEditor(box, QAbstractItemDelegate::NoHint);
            self->clicked_(row);
        });
        return box;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        editor->findChild<QLineEdit *>(QStringLiteral("text"))->setText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        model->setData(index, editor->findChild<QLineEdit *>(QStringLiteral("text"))->text(), Qt::EditRole);
    }

private:
    std::function<void(int)> clicked_;
};

} // namespace

// A null from makeEditor means the standard editor. The widget is kept in editor_ because
// commitEditor in the dialog has to name it when it emits commitData.
QWidget *CellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QWidget *editor = makeEditor(parent, index);
    if (!editor)
        editor = QStyledItemDelegate::createEditor(parent, option, index);
    editor_ = editor;
    return editor;
}

void CellDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    // Another editor may have been opened before this one is destroyed; editor_ then names the
    // newer one and must stay.
    if (editor == editor_)
        editor_ = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

// Counts the days from today to the end date. With today 2024-05-10, an end date of 2024-05-09 is
// Expired, 2024-05-10 to 2024-05-25 is Soon (0 to 15 days) and 2024-05-26 is Normal. An empty or
// unreadable date counts as Normal, so a standard without one is not marked.
Validity CertificateValidity(const QString &validUntil, const QDate &today)
{
    const QDate date = QDate::fromString(validUntil.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return Validity::Normal;
    const qint64 days = today.daysTo(date);
    if (days < 0)
        return Validity::Expired;
    constexpr qint64 kWarnDays = 16; // the status bar announces the same window
    return days < kWarnDays ? Validity::Soon : Validity::Normal;
}

// --- RefTableModel ----------------------------------------------------------------------------

RefTableModel::RefTableModel(const RefTableConfig &config, QObject *parent)
    : QAbstractTableModel(parent)
    , config_(config)
{
}

// Loads the list and keeps the statement and its parameters for a later sort. A pending row is
// dropped without being saved, so callers post first. A failed query leaves the list empty.
bool RefTableModel::open(const QString &statement, const QVariantList &params)
{
    statement_ = statement;
    params_ = params;
    beginResetModel();
    rows_.clear();
    state_ = State::Browse;
    pending_ = -1;
    modified_ = false;
    QSqlQuery query(dm->ADOC);
    query.setForwardOnly(true);
    const bool ok = dm->OpenQuery(query, statement, params);
    if (ok) {
        // The field list is taken even when no row comes back, so that appendRow can build a blank
        // row for an empty table.
        shape_ = query.record();
        while (query.next())
            rows_.append(query.record());
    }
    endResetModel();
    Q_EMIT stateChanged();
    return ok;
}

int RefTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int RefTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(config_.columns.size());
}

int RefTableModel::columnOf(const QString &field) const
{
    for (int c = 0; c < config_.columns.size(); ++c)
        if (config_.columns.at(c).field == field)
            return c;
    return -1;
}

QVariant RefTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const QSqlRecord &row = rows_.at(index.row());
    const QString field = fieldAt(index.column());
    const QVariant value = row.value(field);
    const bool check = field == config_.checkField && !field.isEmpty();
    switch (role) {
    case Qt::DisplayRole:
        // The check column shows its box alone, without a 0 or 1 beside it.
        return check ? QVariant() : QVariant(value.isNull() ? QString() : value.toString());
    case Qt::EditRole:
        return value;
    case Qt::CheckStateRole:
        if (check)
            return value.toInt() != 0 ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        if (!config_.validityColouring)
            return {};
        const Validity validity = CertificateValidity(row.value(QStringLiteral("zhyxq")).toString(),
                                                      today_.isValid() ? today_ : QDate::currentDate());
        // Expired rows get a yellow background and red text, rows in the warning window red text
        // alone.
        if (role == Qt::BackgroundRole)
            return validity == Validity::Expired ? QVariant(QColor(Qt::yellow)) : QVariant();
        return validity == Validity::Normal ? QVariant() : QVariant(QColor(Qt::red));
    }
    default:
        return {};
    }
}

Qt::ItemFlags RefTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // The check column is ticked in place and opens no editor.
    if (fieldAt(index.column()) == config_.checkField && !config_.checkField.isEmpty())
        return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

QVariant RefTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < config_.columns.size()) {
        QString title = config_.columns.at(section).title;
        return title.replace(QLatin1Char('|'), QLatin1Char('\n'));
    }
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

bool RefTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rows_.size())
        return false;
    const QString field = fieldAt(index.column());
    // A tick makes the row pending like typed text does; it reaches the database with the next
    // post.
    if (role == Qt::CheckStateRole && field == config_.checkField)
        return setField(index.row(), field, value.toInt() == Qt::Checked ? 1 : 0);
    if (role != Qt::EditRole)
        return false;
    // An editor closed without a change must not start an edit. NULL is compared separately
    // because comparing the values alone may call it equal to an empty one.
    if (value == rows_.at(index.row()).value(field)
        && value.isNull() == rows_.at(index.row()).value(field).isNull())
        return true;
    return setField(index.row(), field, value);
}

// Changes one field and makes its row the pending one. When another row is pending, beginEdit
// posts that one first, and if the post fails this field keeps its value. A field that has no
// column can be set too; it just sends no dataChanged.
bool RefTableModel::setField(int row, const QString &field, const QVariant &value)
{
    if (pendingRow() != row && !beginEdit(row))
        return false;
    rows_[row].setValue(field, value);
    modified_ = true;
    const int column = columnOf(field);
    if (column >= 0)
        Q_EMIT dataChanged(index(row, column), index(row, column));
    return true;
}

// Only one row can be pending, so another one is posted before this row takes its place. A
// repeated call for the pending row returns early and keeps original_, which would otherwise be
// replaced by half-edited values.
bool RefTableModel::beginEdit(int row)
{
    if (row < 0 || row >= rows_.size())
        return false;
    if (pendingRow() == row)
        return true;
    if (!post())
        return false;
    state_ = State::Edit;
    pending_ = row;
    modified_ = false;
    original_ = rows_.at(row);
    Q_EMIT stateChanged();
    return true;
}

// Adds the row to the list only; the database sees it at post. All fields start as NULL, then
// newRowValues are laid over them, then initNewRow may change the result, so the later step wins.
bool RefTableModel::appendRow()
{
    if (!post())
        return false;
    QSqlRecord fresh = shape_;
    for (int i = 0; i < fresh.count(); ++i)
        fresh.setNull(i);
    for (const auto &[field, value] : config_.newRowValues)
        fresh.setValue(field, value);
    if (config_.initNewRow)
        config_.initNewRow(fresh);
    // Kept so that post can tell a number typed by the user from the one proposed here.
    proposedNumber_ = config_.numberField.isEmpty() ? QString() : fresh.value(config_.numberField).toString();
    const int row = int(rows_.size());
    beginInsertRows(QModelIndex(), row, row);
    rows_.append(fresh);
    endInsertRows();
    state_ = State::Insert;
    pending_ = row;
    // Preset values do not count as changes, so onCurrentRowChanged can recognise a new row that
    // nobody has typed in.
    modified_ = false;
    Q_EMIT stateChanged();
    return true;
}

void RefTableModel::cancel()
{
    if (state_ == State::Insert) {
        beginRemoveRows(QModelIndex(), pending_, pending_);
        rows_.removeAt(pending_);
        endRemoveRows();
    } else if (state_ == State::Edit) {
        // The copy beginEdit made, so the row shows again what it held before the edit.
        rows_[pending_] = original_;
        Q_EMIT dataChanged(index(pending_, 0), index(pending_, columnCount() - 1));
    }
    state_ = State::Browse;
    pending_ = -1;
    modified_ = false;
    Q_EMIT stateChanged();
}

// Writes the pending row and returns to Browse. On false the row stays pending, so the caller must
// not reload the list or close with it. With nothing pending it succeeds at once, and callers need
// no test of their own.
bool RefTableModel::post()
{
    if (state_ == State::Browse)
        return true;
    QSqlRecord &row = rows_[pending_];
    if (!config_.requiredField.isEmpty() && isEmptyValue(row.value(config_.requiredField))) {
        ShowInfo(config_.requiredMessage);
        return false;
    }
    // Set after all input, so a fixed value wins over whatever the row holds. search filters by
    // such values, so the saved row belongs to the list it was added to.
    for (const auto &[field, value] : config_.fixedValues)
        row.setValue(field, value);

    QStringList columns;
    QVariantList values;
    // columns and values run in parallel, in the order of the placeholders. id is left out: on
    // insert it comes back through lastInsertId, and on update it only selects the row.
    for (int i = 0; i < row.count(); ++i) {
        if (row.fieldName(i).compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
            continue;
        columns << row.fieldName(i);
        values << (row.isNull(i) ? QVariant() : row.value(i));
    }
    QSqlQuery query(dm->ADOC);
    if (state_ == State::Insert) {
        // The proposed number is drawn in the insert's transaction, so two windows never store
        // the same one; on failure the row shows what it showed.
        std::optional<DbTransaction> transaction;
        const QVariant shown = config_.numberField.isEmpty() ? QVariant() : row.value(config_.numberField);
        const auto fail = [&] {
            if (transaction)
                row.setValue(config_.numberField, shown);
            return false;
        };
        // If 12 was proposed and still stands in the row, drawNumber decides the number again
        // here; if the user typed 20 over it, 20 is stored as typed and nothing is drawn.
        if (config_.drawNumber && shown.toString() == proposedNumber_) {
            transaction.emplace(dm->ADOC);
            const QString drawn = transaction->active() ? config_.drawNumber() : QString();
            // The row still holds the number it showed, so nothing has to be put back as fail
            // does.
            if (drawn.isEmpty())
                return false;
            row.setValue(config_.numberField, drawn);
            // values was filled before the draw and still holds the proposed number, so the drawn
            // one has to replace it at the same position.
            const int at = columns.indexOf(config_.numberField);
            if (at >= 0)
                values[at] = drawn;
        }
        QStringList names, marks;
        for (const QString &c : std::as_const(columns)) {
            names << QuoteIdentifier(c);
            marks << QStringLiteral("?");
        }
        const QString statement = QStringLiteral("insert into %1 (%2) values (%3)")
                                      .arg(QuoteIdentifier(config_.table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        if (!dm->OpenQuery(query, statement, values))
            return fail();
        // The id is read before the statement is finished, and the statement is finished before
        // the commit. The row takes the id only once the commit has succeeded; later updates and
        // deletes select the row by it.
        const QVariant id = query.lastInsertId();
        query.finish();
        if (transaction && !transaction->commit())
            return fail();
        row.setValue(QStringLiteral("id"), id);
    } else {
        QStringList sets;
        for (const QString &c : std::as_const(columns))
            sets << QuoteIdentifier(c) + QStringLiteral("=?");
        // Comes last because the placeholder of id follows those of the columns.
        values << row.value(QStringLiteral("id"));
        const QString statement =
            QStringLiteral("update %1 set %2 where id=?").arg(QuoteIdentifier(config_.table), sets.join(QLatin1Char(',')));
        if (!dm->OpenQuery(query, statement, values))
            return false;
    }
    // The state is reset before the signals go out, so a handler that calls post finds nothing
    // pending and does not write the row again.
    const int posted = pending_;
    state_ = State::Browse;
    pending_ = -1;
    modified_ = false;
    Q_EMIT dataChanged(index(posted, 0), index(posted, columnCount() - 1));
    Q_EMIT stateChanged();
    return true;
}

// For a stored row canDelete is asked before the user is, and the row leaves the list only after
// the database has accepted the delete.
bool RefTableModel::deleteRow(int row)
{
    if (row < 0 || row >= rows_.size())
        return false;
    if (state_ == State::Insert && pending_ == row) {
        cancel();
        return true;
    }
    if (config_.canDelete && !config_.canDelete(rows_.at(row)))
        return false;
    if (!ConfirmYesNo(QStringLiteral("确定要删除该内容吗？")))
        return false;
    // Edits of the row being deleted are undone rather than posted, so an empty required field
    // cannot block the deletion. A different pending row is posted, and if that fails nothing is
    // deleted.
    if (state_ == State::Edit && pending_ == row)
        cancel();
    else if (!post())
        return false;
    if (!dm->ExecSql(QStringLiteral("delete from %1 where id=?").arg(QuoteIdentifier(config_.table)),
                     {rows_.at(row).value(QStringLiteral("id"))}))
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    rows_.removeAt(row);
    endRemoveRows();
    if (pending_ > row)
        --pending_;
    Q_EMIT stateChanged();
    return true;
}

// --- RefTableDialog ---------------------------------------------------------------------------

RefTableDialog::RefTableDialog(const RefTableConfig &config, QWidget *parent)
    : QDialog(parent ? parent : DialogParent())
    , config_(config)
{
    setWindowTitle(config_.caption);
    setModal(true);
    resize(900, 520);
    // The model gets its configuration here, before prepare has run; what prepare changes later
    // has to be handed to it separately.
    q_temp = new RefTableModel(config_, this);

    toolbar_ = new QToolBar(this);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto action = [this](const QString &text, auto slot) {
        QAction *a = toolbar_->addAction(text);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    action(QStringLiteral("新增"), [this] { addRow(); });
    action(QStringLiteral("编辑"), [this] { editRow(); });
    action(QStringLiteral("删除"), [this] { deleteRow(); });
    action(QStringLiteral("保存"), [this] { saveRow(); });
    action(QStringLiteral("取消"), [this] { cancelRow(); });
    pickAction_ = action(QStringLiteral("选择"), [this] { pick(); });
    // Hidden until start, when PickMode is known.
    pickAction_->setVisible(false);
    action(QStringLiteral("退出"), [this] { reject(); });

    auto *searchBar = new QHBoxLayout;
    if (!config_.searchColumns.isEmpty()) {
        searchBar->addWidget(new QLabel(QStringLiteral("关键字"), this));
        keyword_ = new QLineEdit(this);
        keyword_->setObjectName(QStringLiteral("关键字"));
        searchBar->addWidget(keyword_, 1);
        auto *find = new QPushButton(QStringLiteral("查找"), this);
        // Return in the keyword field already searches through returnPressed; an auto-default
        // button could be pressed by the same key as well.
        find->setAutoDefault(false);
        searchBar->addWidget(find);
        connect(find, &QPushButton::clicked, this, [this] { search(); });
        connect(keyword_, &QLineEdit::returnPressed, this, [this] { search(); });
    }
    if (config_.hideRetired) {
        hideRetired_ = new QCheckBox(QStringLiteral("隐藏停用"), this);
        searchBar->addWidget(hideRetired_);
        connect(hideRetired_, &QCheckBox::toggled, this, [this] {
            // Before start, prepare has not set the fixed values yet, so a toggle must not query.
            if (started_)
                search();
        });
    }
    searchBar->addStretch();
    if (config_.counter) {
        counter_ = new QLabel(this);
        searchBar->addWidget(counter_);
    }

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setModel(q_temp);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Double-click is not among the triggers, because eventFilter uses it to choose a row in pick
    // mode.
    grid_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                           | QAbstractItemView::SelectedClicked);
    grid_->horizontalHeader()->setSectionsClickable(config_.titleSort);
    grid_->horizontalHeader()->setSortIndicatorShown(false);
    if (config_.rowHeight > 0)
        grid_->verticalHeader()->setDefaultSectionSize(config_.rowHeight);
    // Mouse events of an item view arrive at its viewport, so the filter has to sit there.
    grid_->viewport()->installEventFilter(this);
    // commitEditor reaches the open editor through CellDelegate, so a delegate set on this grid
    // has to derive from it.
    grid_->setItemDelegate(new CellDelegate(grid_));
    if (!config_.dateField.isEmpty())
        grid_->setItemDelegateForColumn(q_temp->columnOf(config_.dateField), new DateDelegate(grid_));
    if (!config_.pickerField.isEmpty())
        grid_->setItemDelegateForColumn(q_temp->columnOf(config_.pickerField),
                                        new ButtonDelegate([this](int row) { cellButtonClicked(row); }, grid_));
    if (config_.titleSort)
        connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { sortByTitle(c); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                onCurrentRowChanged(current.row(), previous.row());
            });
    connect(q_temp, &RefTableModel::stateChanged, this, [this] { updateCounter(); });
    connect(q_temp, &QAbstractItemModel::modelReset, this, [this] { updateCounter(); });
    connect(q_temp, &QAbstractItemModel::rowsRemoved, this, [this] { updateCounter(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(toolbar_);
    layout->addLayout(searchBar);
    layout->addWidget(grid_, 1);
}

void RefTableDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    start();
}

// Runs once, at the first show; showing the dialog again keeps the list as it is. prepare is
// called here and not in the constructor because runDialog sets PickMode and UnitKind after
// construction. It must come before the caption is set and before search, which filters by the
// fixed values.
void RefTableDialog::start()
{
    if (started_)
        return;
    started_ = true;
    prepare();
    setWindowTitle(config_.caption);
    pickAction_->setVisible(PickMode != 0);
    search();
    // Columns as wide as their titles and rows need, within reason.
    constexpr int kMinColumn = 80, kMaxColumn = 360;
    grid_->resizeColumnsToContents();
    for (int c = 0; c < q_temp->columnCount(); ++c)
        grid_->setColumnWidth(c, std::clamp(grid_->columnWidth(c), kMinColumn, kMaxColumn));
}

// Builds the query from the parts that apply and loads it. With zs fixed to 1, the search columns
// mc and dz and the keyword 表, the condition is in essence zs=? and (mc like ? or dz like ?), with
// the parameters 1, %表%, %表% in that order. If the pending row cannot be posted or KeywordFits
// refuses the keyword, the list stays as it is.
void RefTableDialog::search()
{
    commitEditor();
    if (!q_temp->post() || (keyword_ && !KeywordFits(keyword_->text())))
        return;
    QStringList conditions;
    QVariantList params;
    // Goes into the statement as it stands, without a parameter, so it must be fixed SQL text.
    if (!config_.rowCondition.isEmpty())
        conditions << config_.rowCondition;
    for (const auto &[field, value] : config_.fixedValues) {
        conditions << QuoteIdentifier(field) + QStringLiteral("=?");
        params << value;
    }
    const QString keyword = keyword_ ? keyword_->text().trimmed() : QString();
    if (!IsBlank(keyword) && !config_.searchColumns.isEmpty()) {
        QStringList any;
        for (const QString &column : std::as_const(config_.searchColumns)) {
            any << QuoteIdentifier(column) + QStringLiteral(" like ? escape '\\'");
            params << likePattern(keyword);
        }
        // "and" binds tighter than "or": without the brackets a match in one search column would
        // pass over the other conditions.
        conditions << QLatin1Char('(') + any.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    // A row whose zt is NULL fails this test too; new standards therefore start with zt set to 0.
    if (hideRetired_ && hideRetired_->isChecked())
        conditions << QStringLiteral("zt=0");
    QString statement = QStringLiteral("select * from %1").arg(QuoteIdentifier(config_.table));
    if (!conditions.isEmpty())
        statement += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    statement += QStringLiteral(" order by id");
    // The list is in id order again, so the next click on a title starts ascending.
    sortColumn_ = -1;
    grid_->horizontalHeader()->setSortIndicatorShown(false);
    q_temp->open(statement, params);
    setCurrentRow(q_temp->rowCount() > 0 ? 0 : -1);
    updateCounter();
}

void RefTableDialog::commitEditor()
{
    // An open cell editor hands its text to the row before anything is posted.
    auto *delegate = dynamic_cast<CellDelegate *>(grid_->itemDelegateForIndex(grid_->currentIndex()));
    if (QWidget *editor = delegate ? delegate->openEditor() : nullptr) {
        // commitData makes the view read the editor, so it has to come before closeEditor.
        Q_EMIT delegate->commitData(editor);
        Q_EMIT delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

int RefTableDialog::currentRow() const
{
    const QModelIndex index = grid_->currentIndex();
    return index.isValid() ? index.row() : -1;
}

// Keeps the current column while moving to another row. A row outside the list clears the current
// cell, after which currentRow returns -1.
void RefTableDialog::setCurrentRow(int row)
{
    if (row < 0 || row >= q_temp->rowCount()) {
        grid_->selectionModel()->clearCurrentIndex();
        return;
    }
    const int column = std::max(0, grid_->currentIndex().column());
    grid_->setCurrentIndex(q_temp->index(row, column));
}

QSqlRecord RefTableDialog::chosenRecord() const
{
    return q_temp->record(currentRow());
}

void RefTableDialog::onCurrentRowChanged(int current, int previous)
{
    if (!restoringRow_ && q_temp->pendingRow() >= 0 && q_temp->pendingRow() == previous && current != previous) {
        // Leaving a row posts it; a new row left untouched simply disappears.
        const bool untouchedNew = q_temp->state() == RefTableModel::State::Insert && !q_temp->modified();
        if (untouchedNew) {
            q_temp->cancel();
        } else if (!q_temp->post()) {
            // Setting the index calls this handler again; the flag makes that inner call pass over
            // the pending row instead of posting it a second time.
            restoringRow_ = true;
            grid_->setCurrentIndex(q_temp->index(previous, 0));
            restoringRow_ = false;
        }
    }
    updateCounter();
}

// Rows are counted from 1 for the user; 0 stands for no current row.
void RefTableDialog::updateCounter()
{
    if (!counter_)
        return;
    const int row = currentRow();
    counter_->setText(QStringLiteral("当前:%1/总计：%2").arg(row >= 0 ? row + 1 : 0).arg(q_temp->rowCount()));
}

// appendRow posts a row that is already pending, so when that fails no row is added and the cursor
// stays.
void RefTableDialog::addRow()
{
    commitEditor();
    if (!q_temp->appendRow())
        return;
    const int row = q_temp->rowCount() - 1;
    // The flag keeps onCurrentRowChanged from posting or dropping a row while the program itself
    // moves the cursor.
    restoringRow_ = true;
    grid_->setCurrentIndex(q_temp->index(row, 0));
    restoringRow_ = false;
    updateCounter();
    if (isVisible())
        grid_->edit(q_temp->index(row, 0));
}

void RefTableDialog::editRow()
{
    const int row = currentRow();
    if (row < 0 || !q_temp->beginEdit(row))
        return;
    if (isVisible())
        grid_->edit(grid_->currentIndex());
}

void RefTableDialog::deleteRow()
{
    commitEditor();
    const int row = currentRow();
    if (row >= 0)
        q_temp->deleteRow(row);
    updateCounter();
}

// The result tells whether the row was stored; true also when nothing was pending.
bool RefTableDialog::saveRow()
{
    commitEditor();
    return q_temp->post();
}

void RefTableDialog::cancelRow()
{
    // The editor is closed first, so that its text goes into the row and is undone with it. Left
    // open, it could hand over its text after the cancel and start a new edit.
    commitEditor();
    q_temp->cancel();
    updateCounter();
}

void RefTableDialog::pick()
{
    commitEditor();
    using PickPost = RefTableConfig::PickPost;
    // Under either PickPost value tested in this method a pending row is posted, and a failed post
    // keeps the dialog open. post also fills in the id of a new row, so chosenRecord returns it
    // with the rest.
    if (config_.pickPost == PickPost::BeforeEmptyTest && !q_temp->post())
        return;
    if (q_temp->rowCount() == 0) {
        ShowInfo(QStringLiteral("请选择有效的数据！"));
        return;
    }
    if (config_.pickPost == PickPost::AfterEmptyTest && !q_temp->post())
        return;
    // runDialog reads chosenRecord after accept, so a list with rows must have a current one by
    // then.
    if (currentRow() < 0)
        setCurrentRow(0);
    accept();
}

void RefTableDialog::sortByTitle(int column)
{
    if (column < 0 || column >= q_temp->columnCount() || q_temp->rowCount() == 0)
        return;
    commitEditor();
    // open would drop a pending row, so the sort is given up when that row cannot be saved.
    if (!q_temp->post())
        return;
    // Each click on the same title turns the order; another title starts ascending. The
    // marker shows the order the list now has.
    const bool ascending = column == sortColumn_ ? !sortAscending_ : true;
    QList<SortMark> marks{{QuoteIdentifier(q_temp->fieldAt(column)), ascending}};
    ShowWait();
    // Starts from the statement now loaded, so the search conditions stay in force and the same
    // parameters are passed again.
    const QString statement = ReorderStatement(q_temp->statement(), marks);
    q_temp->open(statement, q_temp->params());
    HideWait();
    sortColumn_ = column;
    sortAscending_ = ascending;
    QHeaderView *header = grid_->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    setCurrentRow(q_temp->rowCount() > 0 ? 0 : -1);
    updateCounter();
}

bool RefTableDialog::eventFilter(QObject *watched, QEvent *event)
{
    // In pick mode a double-click anywhere in the list picks, also on an empty list.
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonDblClick && PickMode != 0) {
        pick();
        // Consumed here, so the view does not handle the double-click after the pick has accepted
        // or refused.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// --- the five configurations ------------------------------------------------------------------

namespace {

RefTableConfig standardsConfig()
{
    RefTableConfig c;
    c.table = QStringLiteral("bzj");
    c.caption = QStringLiteral("标准件设定");
    c.columns = {{"bh", "编号"},
                 {"mc", "仪器名称"},
                 {"xh", "型号规格"},
                 {"lc", "量程"},
                 {"jddj", "精度  /扩展（或合成标准）不确定度 /最大误差"},
                 {"zhbh", "证书编号"},
                 {"zhyxq", "有效期至"},
                 {"syjg", "溯源机构"},
                 {"zt", "停用"}};
    c.rowCondition = QStringLiteral("id>0");
    c.searchColumns = {QStringLiteral("mc"), QStringLiteral("xh")};
    c.requiredField = QStringLiteral("mc");
    c.requiredMessage = QStringLiteral("仪器名称不能为空！");
    c.pickPost = RefTableConfig::PickPost::AfterEmptyTest;
    c.rowHeight = 40;
    c.hideRetired = true;
    c.validityColouring = true;
    c.titleSort = true;
    // zt is shown as a check box and is also what the hide filter tests, so a ticked row
    // disappears at the next search with the filter on.
    c.checkField = QStringLiteral("zt");
    c.dateField = QStringLiteral("zhyxq");
    c.newRowValues = {{QStringLiteral("zt"), 0}};
    return c;
}

RefTableConfig deviceTypesConfig()
{
    RefTableConfig c;
    c.table = QStringLiteral("sjb");
    c.caption = QStringLiteral("被检设备信息");
    // headerData turns the "|" in a title into a line break, so 量程|下限 stands on two lines.
    c.columns = {{"mc", "设备名称"},   {"bh", "编号"},        {"xhgg", "型号规格"},
                 {"zzdw", "制造单位"}, {"lc0", "量程|下限"},  {"lc1", "量程|上限"},
                 {"lcdw", "量程|单位"}, {"zdyxwc", "最大允许误差"}, {"fbl", "分辨率"},
                 {"lmd", "灵敏度"}};
    c.searchColumns = {QStringLiteral("mc"), QStringLiteral("bh"), QStringLiteral("xhgg"), QStringLiteral("zzdw")};
    c.requiredField = QStringLiteral("mc");
    c.requiredMessage = QStringLiteral("仪器名称不能为空！");
    // Puts the "…" button into the cells of this column; its click arrives in cellButtonClicked
    // with the row.
    c.pickerField = QStringLiteral("zzdw");
    // A row still being typed is saved before it is returned, so the caller gets its id.
    c.pickPost = RefTableConfig::PickPost::AfterEmptyTest;
    return c;
}

RefTableConfig verifyingUnitsConfig()
{
    RefTableConfig c;
    c.table = QStringLiteral("jddwxx");
    c.caption = QStringLiteral("检定单位信息");
    c.columns = {{"dwmc", "单位名称"}, {"dwdz", "单位地址"}, {"lxdh", "电话"},
                 {"cz", "传真 "},      {"mail", "邮箱"},     {"sqh", "授权证书号"}};
    c.searchColumns = {QStringLiteral("dwmc"), QStringLiteral("lxdh")};
    c.requiredField = QStringLiteral("dwmc");
    c.requiredMessage = QStringLiteral("单位名称不能为空！");
    c.rowHeight = 40;
    c.pickPost = RefTableConfig::PickPost::AfterEmptyTest;
    return c;
}

RefTableConfig personsConfig()
{
    RefTableConfig c;
    c.table = QStringLiteral("ry");
    c.caption = QStringLiteral("人员设定");
    c.columns = {{"ry", "人员姓名"}};
    c.requiredField = QStringLiteral("ry");
    c.requiredMessage = QStringLiteral("人员姓名不能为空！");
    c.pickPost = RefTableConfig::PickPost::BeforeEmptyTest;
    // No search columns are set either, so the constructor builds no keyword field and search runs
    // without a keyword.
    c.counter = false;
    return c;
}

RefTableConfig organisationsConfig()
{
    RefTableConfig c;
    c.table = QStringLiteral("dwxx");
    c.caption = QStringLiteral("基本设定");
    c.columns = {{"mc", "单位名称"}, {"dz", "单位地址"}, {"lxr", "联系人"}, {"lxdh", "联系电话"}};
    c.searchColumns = {QStringLiteral("mc"), QStringLiteral("dz")};
    c.requiredField = QStringLiteral("mc");
    c.requiredMessage = QStringLiteral("名称不能为空！");
    c.pickPost = RefTableConfig::PickPost::BeforeEmptyTest;
    return c;
}

// Runs a dialog modally: in pick mode returns the chosen row, in maintain mode nothing.
template <typename Dialog>
std::optional<QSqlRecord> runDialog(int pickMode, QWidget *parent = nullptr, int unitKind = 0)
{
    // The dialog lives on the stack, so the chosen record is returned by value before the dialog
    // goes.
    Dialog dialog(parent);
    dialog.PickMode = pickMode;
    // Compiled for Tfmjczl alone; for the other dialogs unitKind has no effect.
    if constexpr (std::is_same_v<Dialog, Tfmjczl>)
        dialog.UnitKind = unitKind;
    if (dialog.exec() != QDialog::Accepted || pickMode == 0)
        return std::nullopt;
    return dialog.chosenRecord();
}

} // namespace

Tfmbzj::Tfmbzj(QWidget *parent)
    : RefTableDialog(standardsConfig(), parent)
{
    setObjectName(QStringLiteral("fmbzj"));
}

Tfmsjb::Tfmsjb(QWidget *parent)
    : RefTableDialog(deviceTypesConfig(), parent)
{
    setObjectName(QStringLiteral("fmsjb"));
    // A member rather than a direct call, so another way of choosing can be put in its place. Kind
    // 1 is the 制造单位 entry of the table in Tfmjczl::prepare.
    pickManufacturer = [](QWidget *owner) { return PickOrganisation(1, owner); };
}

// Writes the chosen name through setData, so the row becomes pending and is stored with its other
// fields at the next post. A choice the user cancelled leaves the cell alone.
void Tfmsjb::pickManufacturerFor(int row)
{
    if (row < 0 || row >= q_temp->rowCount() || !pickManufacturer)
        return;
    const std::optional<QSqlRecord> chosen = pickManufacturer(this);
    if (!chosen)
        return;
    q_temp->setData(q_temp->index(row, q_temp->columnOf(QStringLiteral("zzdw"))), chosen->value(QStringLiteral("mc")),
                    Qt::EditRole);
}

Tfmjddwxx::Tfmjddwxx(QWidget *parent)
    : RefTableDialog(verifyingUnitsConfig(), parent)
{
    setObjectName(QStringLiteral("fmjddwxx"));
}

Tfmry::Tfmry(QWidget *parent)
    : RefTableDialog(personsConfig(), parent)
{
    setObjectName(QStringLiteral("fmry"));
}

Tfmjczl::Tfmjczl(QWidget *parent)
    : RefTableDialog(organisationsConfig(), parent)
{
    setObjectName(QStringLiteral("fmjczl"));
}

// UnitKind selects the pair of captions and PickMode the half: kind 1 in pick mode gives 制造单位选择. A
// kind outside 0 to 3 keeps the configured caption but is still used as the filter value.
void Tfmjczl::prepare()
{
    static const char *const kinds[][2] = {{"送检单位设定", "送检单位选择"},
                                           {"制造单位设定", "制造单位选择"},
                                           {"检定单位设定", "检定单位选择"},
                                           {"维修单位设定", "维修单位选择"}};
    if (UnitKind >= 0 && UnitKind <= 3)
        config_.caption = QString::fromUtf8(kinds[UnitKind][PickMode != 0 ? 1 : 0]);
    // Rows are listed by kind and every posted row gets it.
    config_.fixedValues = {{QStringLiteral("zs"), UnitKind}};
    // search reads the dialog's list and post the model's, so both need the same kind; otherwise a
    // saved row could be missing from the next search.
    q_temp->setFixedValues(config_.fixedValues);
}

std::optional<QSqlRecord> PickStandard(QWidget *parent)
{
    return runDialog<Tfmbzj>(1, parent);
}

std::optional<QSqlRecord> PickDeviceType(QWidget *parent)
{
    return runDialog<Tfmsjb>(1, parent);
}

std::optional<QSqlRecord> PickVerifyingUnit(QWidget *parent)
{
    return runDialog<Tfmjddwxx>(1, parent);
}

std::optional<QSqlRecord> PickPerson(QWidget *parent)
{
    return runDialog<Tfmry>(1, parent);
}

std::optional<QSqlRecord> PickOrganisation(int unitKind, QWidget *parent)
{
    return runDialog<Tfmjczl>(1, parent, unitKind);
}

// The actions open the dialogs in maintain mode (0), where no row is returned. The last two share
// Tfmjczl and differ in the kind: 0 lists 送检单位 and 1 lists 制造单位.
void RegisterPickerActions()
{
    ActionRegistry &registry = ActionRegistry::instance();
    registry.add(QStringLiteral("act_xt_bzj"), [] { runDialog<Tfmbzj>(0); });
    registry.add(QStringLiteral("act_xt_sjb"), [] { runDialog<Tfmsjb>(0); });
    registry.add(QStringLiteral("act_xt_dwxx"), [] { runDialog<Tfmjddwxx>(0); });
    registry.add(QStringLiteral("act_xt_ry"), [] { runDialog<Tfmry>(0); });
    registry.add(QStringLiteral("act_xt_sjdw"), [] { runDialog<Tfmjczl>(0, nullptr, 0); });
    registry.add(QStringLiteral("act_xt_zzdw"), [] { runDialog<Tfmjczl>(0, nullptr, 1); });
}
