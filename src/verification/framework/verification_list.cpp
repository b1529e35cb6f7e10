#include "verification_list.h"

#include "dblink.h"
#include "icons.h"
#include "publicfun.h"
#include "calibrator_state.h"
#include "verification_editor.h"
#include "verification_hooks.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Yes/No columns, shown as check boxes.
bool isCheckColumn(const QString &field)
{
    static const QStringList checks{QStringLiteral("cjd"),  QStringLiteral("cjz"),  QStringLiteral("cjc"),
                                    QStringLiteral("cwtz"), QStringLiteral("ctzq"), QStringLiteral("ctzh"),
                                    QStringLiteral("szsg")};
    return checks.contains(field);
}

} // namespace

// --- RecordListModel ------------------------------------------------------------------------------

RecordListModel::RecordListModel(QObject *parent)
    : QAbstractTableModel(parent)
    , columns_(DefaultListColumns())
{
}

void RecordListModel::setColumns(const QList<ListColumn> &columns)
{
    beginResetModel();
    columns_ = columns;
    endResetModel();
}

bool RecordListModel::open(const ListFilter &filter)
{
    beginResetModel();
    const bool sameRange = filter.rangeWhere == filter_.rangeWhere && filter.rangeParams == filter_.rangeParams
                           && rangeCounted_;
    filter_ = filter;
    pages_.clear();
    ids_.clear();
    count_ = 0;
    // The date range is counted without reading its rows (ListFilter::rangeCount). When it
    // holds a good part of the table, a narrowed list's ids are read walking the table from its
    // newest row back and a plain list's through the (djlx, id, jdrq) index in record order; a
    // narrow range is read through the date index instead. A new keyword over the same dates
    // keeps that choice; a keyword the keyword index answers needs none of it.
    QSqlQuery query(dm->ADOC);
    bool ok = true;
    if (filter.keywordIndexed && !sameRange)
        rangeCounted_ = false; // what was counted was another range
    if (!filter.keywordIndexed && (!sameRange || filter.keywordWhere.isEmpty())) {
        rangeCounted_ = false;
        ok = dm->OpenQuery(query, QStringLiteral("select (") + filter.rangeCount + QStringLiteral("), (select max(id) from szwd)"),
                           filter.rangeCountParams)
             && query.next();
        if (ok) {
            rangeCounted_ = true;
            count_ = query.value(0).toInt();
            wideRange_ = qint64(count_) * kWideRangeShare > query.value(1).toLongLong();
        }
    }
    if (ok && !filter.keywordWhere.isEmpty()) {
        // A narrowed list's ids are read once, newest first, so that every page reads its own
        // rows by id and none searches again: a page far down costs what the first does.
        QString statement = QStringLiteral("select id from szwd") + source() + filter.where() + QStringLiteral(" order by id desc");
        QVariantList params = filter.params();
        if (filter.keywordIndexAlone) {
            // The keyword index's records newest first, each checked for module and dates in
            // the (id, djlx, jdrq) index without reading its row.
            statement = QStringLiteral("select id from (select rowid as hit from szwd_keyword where szwd_keyword match ? "
                                       "order by rowid desc) join szwd indexed by idx_szwd_id_djlx_jdrq on id = hit where ")
                        + filter.rangeWhere + QStringLiteral(" order by hit desc");
            params = filter.keywordParams + filter.rangeParams;
        }
        ok = dm->OpenIds(statement, params, ids_);
        count_ = ok ? int(ids_.size()) : 0;
        if (!ok)
            ids_.clear();
    }
    endResetModel();
    return ok;
}

QString RecordListModel::source() const
{
    if (filter_.keywordIndexed)
        return QStringLiteral(" where ");
    if (!wideRange_)
        return QStringLiteral(" indexed by idx_szwd_djlx_jdrq where ");
    return filter_.keywordWhere.isEmpty() ? QStringLiteral(" indexed by idx_szwd_djlx_id where ")
                                          : QStringLiteral(" not indexed where ");
}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count_;
}

int RecordListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QString RecordListModel::fieldAt(int column) const
{
    return columns_.value(column).field;
}

const QVector<QSqlRecord> &RecordListModel::page(int number) const
{
    auto found = pages_.constFind(number);
    if (found != pages_.constEnd())
        return *found;
    QVector<QSqlRecord> rows;
    const int first = number * kPageRows;
    const int end = std::min(count_, first + kPageRows);
    QString statement;
    QVariantList params;
    if (!filter_.keywordWhere.isEmpty()) {
        // The page's ids were read with the list; numbers of our own, written into the statement.
        QStringList ids;
        for (int row = first; row < end; ++row)
            ids << QString::number(ids_.at(row));
        statement = QStringLiteral("select * from szwd where id in (") + ids.join(QLatin1Char(','))
                    + QStringLiteral(") order by id desc");
    } else {
        // The page's ids are picked and sorted first (through an index they come without
        // reading a row), then its rows alone are read: sorting the range's whole rows for every
        // page cost as much as the rows were many. A page nearer the list's end is counted from
        // the end, so the last page costs what the first does.
        const bool fromEnd = count_ - end < first;
        params = filter_.params();
        params << std::max(0, end - first) << (fromEnd ? count_ - end : first);
        statement = QStringLiteral("select * from szwd where id in (select id from szwd") + source() + filter_.where()
                    + (fromEnd ? QStringLiteral(" order by id limit ? offset ?") : QStringLiteral(" order by id desc limit ? offset ?"))
                    + QStringLiteral(") order by id desc");
    }
    QSqlQuery query(dm->ADOC);
    // A failed read shows its statement once and leaves the page empty.
    if (first < end && dm->OpenQuery(query, statement, params)) {
        rows.reserve(kPageRows);
        while (query.next())
            rows << query.record();
    }
    return *pages_.insert(number, rows);
}

QSqlRecord RecordListModel::record(int row) const
{
    if (row < 0 || row >= count_)
        return {};
    return page(row / kPageRows).value(row % kPageRows);
}

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= columns_.size())
        return {};
    const QString field = fieldAt(index.column());
    if (role == Qt::CheckStateRole && isCheckColumn(field))
        return record(index.row()).value(field).toInt() != 0 ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole)
        return {};
    if (isCheckColumn(field))
        return {};
    const QString text = record(index.row()).value(field).toString();
    if (field == QLatin1String("jdrq"))
        return text.left(10); // the date part of the stored "yyyy-MM-dd HH:mm:ss"
    return text;
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns_.size())
        return QString(columns_.at(section).title).replace(QLatin1Char('|'), QLatin1Char('\n'));
    return QAbstractTableModel::headerData(section, orientation, role);
}

// --- VerificationList -------------------------------------------------------------------------------

VerificationList::VerificationList(const VerificationConfig &config, QWidget *parent)
    : SingleWindow(parent)
    , store_(config)
{
    setObjectName(config.listName);
    setWindowTitle(config.listCaption);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto *toolbar = new QToolBar(this);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto addAction = [&](const QString &text, Tfmico::Role role, void (VerificationList::*slot)()) {
        QAction *action = toolbar->addAction(Tfmico::instance()->icon(role, 32), text);
        connect(action, &QAction::triggered, this, slot);
        actions_ << action;
    };
    addAction(QStringLiteral("新增"), Tfmico::Add, &VerificationList::AddRecord);
    addAction(QStringLiteral("修改"), Tfmico::Edit, &VerificationList::EditRecord);
    addAction(QStringLiteral("删除"), Tfmico::Delete, &VerificationList::DeleteRecord);
    addAction(QStringLiteral("复制"), Tfmico::Copy, &VerificationList::CopyRecord);
    auto *spacer = new QWidget(toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar->addWidget(spacer);
    addAction(QStringLiteral("退出"), Tfmico::Close, &VerificationList::CloseList);
    layout->addWidget(toolbar);

    auto *captionBar = new QHBoxLayout;
    auto *caption = new QLabel(config.listCaption, this);
    QFont captionFont = caption->font();
    captionFont.setBold(true);
    captionFont.setPointSize(captionFont.pointSize() + 4);
    caption->setFont(captionFont);
    captionBar->addWidget(caption);
    captionBar->addStretch();
    export_ = new QToolButton(this);
    export_->setIcon(Tfmico::instance()->icon(Tfmico::Export));
    export_->setToolTip(QStringLiteral("导出"));
    connect(export_, &QToolButton::clicked, this, &VerificationList::ExportList);
    captionBar->addWidget(export_);
    counter_ = new QLabel(this);
    captionBar->addWidget(counter_);
    layout->addLayout(captionBar);

    auto *searchBar = new QHBoxLayout;
    auto makeDate = [this] {
        auto *edit = new QDateEdit(this);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setCalendarPopup(true);
        return edit;
    };
    start_ = makeDate();
    end_ = makeDate();
    keyword_ = new QLineEdit(this);
    find_ = new QPushButton(Tfmico::instance()->icon(Tfmico::Search), QStringLiteral("查找"), this);
    connect(find_, &QPushButton::clicked, this, [this] { FindRecords(); });
    connect(keyword_, &QLineEdit::returnPressed, this, [this] { FindRecords(); });
    searchBar->addWidget(new QLabel(QStringLiteral("检定时间"), this));
    searchBar->addWidget(start_);
    searchBar->addWidget(new QLabel(QStringLiteral("截至"), this));
    searchBar->addWidget(end_);
    searchBar->addWidget(new QLabel(QStringLiteral("关键字"), this));
    searchBar->addWidget(keyword_, 1);
    if (!config.listChoice.column.isEmpty()) {
        choice_ = new QComboBox(this);
        choice_->setObjectName(config.listChoice.objectName);
        choice_->setEditable(true);
        choice_->addItems(config.listChoice.items);
        choice_->setCurrentText(config.listChoice.allText);
        searchBar->addWidget(new QLabel(config.listChoice.label, this));
        searchBar->addWidget(choice_);
    }
    searchBar->addWidget(find_);
    layout->addLayout(searchBar);

    model_ = new RecordListModel(this);
    model_->setColumns(config.listColumns);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGridEh1"));
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->setDefaultSectionSize(22);
    grid_->verticalHeader()->hide();
    layout->addWidget(grid_, 1);
    connect(grid_, &QTableView::doubleClicked, this, [this] { EditRecord(); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, &VerificationList::ShowRecordCounter);
    connect(model_, &QAbstractItemModel::modelReset, this, &VerificationList::ShowRecordCounter);
    ShowRecordCounter();
}

QAction *VerificationList::action(const QString &text) const
{
    for (QAction *action : actions_) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

int VerificationList::currentRow() const
{
    const QModelIndex current = grid_->currentIndex();
    return current.isValid() ? current.row() : (model_->rowCount() > 0 ? 0 : -1);
}

void VerificationList::showEvent(QShowEvent *event)
{
    SingleWindow::showEvent(event);
    if (!opened_) {
        opened_ = true;
        OpenList();
    }
}

void VerificationList::OpenList()
{
    const QDateTime now = QDateTime::currentDateTime();
    start_->setDate(now.date().addYears(-1));
    end_->setDate(now.date());
    FindRecords();
    restoreGridWidths();
}

bool VerificationList::FindRecords()
{
    if (!KeywordFits(keyword_->text()))
        return false;
    ShowWait();
    if (start_->date() > end_->date()) {
        HideWait();
        ShowInfo(QStringLiteral("开始日期必须小于结束日期！"));
        return false;
    }
    const bool ok = model_->open(
        store_.Filter(start_->date(), end_->date(), keyword_->text(), choice_ ? choice_->currentText() : QString()));
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(0, 0));
    HideWait();
    return ok;
}

void VerificationList::ShowRecordCounter()
{
    const int total = model_->rowCount();
    const QModelIndex current = grid_ ? grid_->currentIndex() : QModelIndex();
    const int number = total == 0 ? 0 : (current.isValid() ? current.row() + 1 : 1);
    counter_->setText(QStringLiteral("当前:%1/总计：%2").arg(number).arg(total));
}

void VerificationList::EnsureOutputModule()
{
    if (!config().ensureOutputModule || !dm || !dm->Link)
        return;
    TBjb &link = *dm->Link;
    if (link.ModelCode != QLatin1String("026") && link.ModelCode != QLatin1String("086"))
        return;
    if (link.MeasureTypes && !link.MeasureTypes->isEmpty())
        return;
    if (!Hooks().pickModule || !Hooks().pickModule(config().moduleRole, this))
        return;
    // The chosen output module's types stand for the measurement types too, so the picker
    // does not come again on the next add, edit or copy.
    bool ok = false;
    const int module = link.OutputModule.toInt(&ok);
    if (ok && module >= 1 && module <= kModuleCount)
        link.MeasureTypes = &link.Module(module).SignalTypes;
}

void VerificationList::openEditor(int editMode, int recordId)
{
    EnsureOutputModule();
    VerificationEditor editor(config(), this);
    editor.RecordId = recordId;
    editor.EditMode = editMode;
    if (editor.exec() == QDialog::Accepted)
        FindRecords();
}

void VerificationList::AddRecord()
{
    openEditor(0, 0);
}

void VerificationList::EditRecord()
{
    if (model_->rowCount() == 0) {
        ShowInfo(QStringLiteral("没有数据可提供操作！"));
        return;
    }
    openEditor(1, model_->idAt(currentRow()));
}

void VerificationList::CopyRecord()
{
    const int id = model_->idAt(currentRow());
    if (id == 0) {
        ShowInfo(QStringLiteral("请选择有效的数据源！"));
        return;
    }
    openEditor(0, id);
}

void VerificationList::DeleteRecord()
{
    if (model_->rowCount() == 0) {
        ShowInfo(QStringLiteral("没有数据可提供操作！"));
        return;
    }
    const QSqlRecord row = model_->record(currentRow());
    if (!ConfirmYesNo(QStringLiteral("确定要删除编号为 '") + row.value(QStringLiteral("zsbh")).toString()
                      + QStringLiteral("' 数据吗？")))
        return;
    // One transaction: a failure has shown its statement, rolled everything back, and the
    // record stays whole; success is reported only after the commit.
    StoreFailure why = StoreFailure::None;
    const bool deleted = store_.DeleteRecord(row.value(QStringLiteral("id")).toInt(), &why);
    FindRecords();
    if (deleted)
        ShowInfo(QStringLiteral("删除成功！"));
    else if (why == StoreFailure::RecordGone)
        ShowInfo(QStringLiteral("该记录已不存在（可能已在别处删除）！"));
}

void VerificationList::ExportList()
{
    dm->ExportGridToXls(grid_);
}

void VerificationList::CloseList()
{
    close();
}

void ShowVerificationList(QPointer<VerificationList> &global, const VerificationConfig &config)
{
    ShowSingleWindow(global, [&config] { return new VerificationList(config); });
}

namespace {

QList<QPair<QString, std::function<void()>>> &startWindows()
{
    static QList<QPair<QString, std::function<void()>>> openers;
    return openers;
}

} // namespace

void AddStartWindow(const QString &name, std::function<void()> open)
{
    // A second registration under one name replaces the first: one window, opened once.
    for (auto &entry : startWindows())
        if (entry.first == name) {
            entry.second = std::move(open);
            return;
        }
    startWindows().append({name, std::move(open)});
}

void OpenStartWindows()
{
    for (const auto &entry : startWindows())
        if (entry.second)
            entry.second();
}
