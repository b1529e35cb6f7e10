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
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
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
    , slices_(new QTimer(this))
{
    slices_->setSingleShot(true);
    slices_->setInterval(0);
    connect(slices_, &QTimer::timeout, this, &RecordListModel::readSlice);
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
    slices_->stop();
    counting_ = false;
    filter_ = filter;
    pages_.clear();
    ids_.clear();
    count_ = 0;
    bool ok = true;
    if (filter.keywordWhere.isEmpty()) {
        // The date range is counted without reading its rows (ListFilter::rangeCount). When it
        // holds a good part of the table its pages are picked through the (djlx, id, jdrq)
        // index in record order, else through the date index.
        QSqlQuery query(dm->ADOC);
        ok = dm->OpenQuery(query, QStringLiteral("select (") + filter.rangeCount + QStringLiteral("), (select max(id) from szwd)"),
                           filter.rangeCountParams)
             && query.next();
        if (ok) {
            count_ = query.value(0).toInt();
            wideRange_ = qint64(count_) * kWideRangeShare > query.value(1).toLongLong();
        }
    } else {
        ok = openNarrowed();
        if (!ok) {
            slices_->stop();
            counting_ = false;
            ids_.clear();
            count_ = 0;
        }
    }
    endResetModel();
    return ok;
}

bool RecordListModel::openNarrowed()
{
    // The lowest and highest id of the module's records in the date range (its list condition
    // aside), read from an index without a row: through the date index when the range holds
    // fewer of the module's records than lie outside it (by the day counts), else walking the
    // (djlx, id, jdrq) index from each end to the range's first record.
    QSqlQuery query(dm->ADOC);
    const QVariantList range = filter_.rangeParams.mid(0, 3);
    const QString start = range.at(1).toString(), dayAfter = range.at(2).toString().left(10);
    if (!dm->OpenQuery(query,
                       QStringLiteral("select coalesce(sum(case when day >= ? and day <= ? then n end), 0), coalesce(sum(n), 0) "
                                      "from szwd_day_count where djlx = ?"),
                       {start, dayAfter, range.at(0)})
        || !query.next())
        return false;
    qint64 inRange = query.value(0).toLongLong();
    const bool throughDates = inRange <= query.value(1).toLongLong() - inRange;
    const QString ends = QStringLiteral("(select id from szwd indexed by idx_szwd_djlx_id where djlx=? and jdrq>=? and jdrq<=? order by id%1 limit 1)");
    const bool read = throughDates
                          ? dm->OpenQuery(query,
                                          QStringLiteral("select min(id), max(id), count(*) from szwd indexed by idx_szwd_djlx_jdrq "
                                                         "where djlx=? and jdrq>=? and jdrq<=?"),
                                          range)
                          : dm->OpenQuery(query, QStringLiteral("select ") + ends.arg(QString()) + QStringLiteral(", ")
                                                     + ends.arg(QStringLiteral(" desc")),
                                          range + range);
    if (!read || !query.next())
        return false;
    if (query.value(0).isNull())
        return true; // no record in the range
    const qint64 low = query.value(0).toLongLong();
    const qint64 high = query.value(1).toLongLong();
    if (throughDates)
        inRange = query.value(2).toLongLong();
    query.finish();
    // The range's records lie scattered among others' when its ids spread over more than
    // kWideRangeShare times their number: other modules' records between them (all modules keep
    // theirs in szwd), or the module's own of other dates.
    const bool scattered = high - low + 1 > kWideRangeShare * inRange;
    if (!filter_.keywordIndexed && scattered && inRange <= kFirstRowSliceIds) {
        // Tested on the rows, and no more of them than a first slice reads: tested through the
        // date index at once, a pass over the range's rows alone.
        const bool ok = dm->OpenIds(QStringLiteral("select id from szwd indexed by idx_szwd_djlx_jdrq where ") + filter_.rangeWhere
                                        + QStringLiteral(" and ") + filter_.keywordWhere + QStringLiteral(" order by id desc"),
                                    filter_.rangeParams + filter_.keywordParams, ids_);
        count_ = int(ids_.size());
        return ok;
    }
    // Otherwise the ids from the range's highest down to its lowest are walked newest first,
    // a keyword of three characters or more through the keyword index's records (checked in
    // the (id, djlx, jdrq) index alone when the index decides, else on the row), a shorter one
    // or a choice on the rows: the table's rows where the range's records lie close together,
    // else the module's records in the (djlx, id, jdrq) index, each row read only when its date
    // there lies in the range. In slices (readSlice).
    const QString hits = QStringLiteral("select id from (select rowid as hit from szwd_keyword where szwd_keyword match ? "
                                        "and rowid >= ? and rowid < ? order by rowid desc) cross join szwd ");
    if (filter_.keywordIndexAlone)
        walk_ = hits + QStringLiteral("indexed by idx_szwd_id_djlx_jdrq on id = hit where ") + filter_.rangeWhere
                + QStringLiteral(" order by hit desc");
    else if (filter_.keywordIndexed)
        walk_ = hits + QStringLiteral("on id = hit where ") + filter_.rangeWhere + QStringLiteral(" and ") + filter_.keywordWhere
                + QStringLiteral(" order by hit desc");
    else
        walk_ = QStringLiteral("select id from szwd ")
                + (scattered ? QStringLiteral("indexed by idx_szwd_djlx_id") : QStringLiteral("not indexed"))
                + QStringLiteral(" where id >= ? and id < ? and ") + filter_.rangeWhere + QStringLiteral(" and ") + filter_.keywordWhere
                + QStringLiteral(" order by id desc");
    walkFloor_ = low;
    walked_ = high + 1;
    // Only the first slice is walked here, so that a keyword found rarely or nowhere does not
    // hold the window while the whole range is read: the slices that follow (readSlice) show
    // the first page once it is whole. Through the keyword index it spans the range where the
    // range's records lie close together (its cost follows the hits, mostly the module's, and
    // the first page ends it), else kFirstSliceIds ids (the hits in other modules' records cost
    // as much). On the rows it holds about kFirstRowSliceIds of the range's records:
    // kFirstRowSliceIds of the table's ids, or as many more as the records lie scattered, up to
    // kFirstIndexSliceIds.
    const bool onRows = !filter_.keywordIndexed;
    const qint64 span = walked_ - walkFloor_;
    if (onRows)
        sliceIds_ = scattered ? std::min(kFirstIndexSliceIds, span / std::max<qint64>(1, inRange) * kFirstRowSliceIds)
                              : kFirstRowSliceIds;
    else
        sliceIds_ = scattered ? kFirstSliceIds : span;
    if (!walkSlice())
        return false;
    if (!onRows && !scattered)
        sliceIds_ = kFirstSliceIds;
    if (walked_ > walkFloor_ && walked_ - walkFloor_ <= kAtOnceIds) {
        if (!readIds(walkFloor_, walked_))
            return false;
        walked_ = walkFloor_;
    }
    counting_ = walked_ > walkFloor_;
    count_ = shownRows();
    if (counting_)
        slices_->start();
    return true;
}

bool RecordListModel::walkSlice()
{
    QElapsedTimer timer;
    timer.start();
    const qint64 lower = std::max(walkFloor_, walked_ - sliceIds_);
    // While the first page is not whole, the slice stops at its last row.
    const qsizetype missing = kPageRows - ids_.size();
    const qsizetype before = ids_.size();
    if (!readIds(lower, walked_, missing > 0 ? QStringLiteral(" limit %1").arg(missing) : QString()))
        return false;
    if (missing > 0 && ids_.size() - before == missing) {
        walked_ = ids_.last(); // the slice's ids below the page's last row are still to walk
        return true;
    }
    walked_ = lower;
    // The next slice is sized to take about kSliceMs, growing or shrinking fourfold at most.
    const double ms = std::max(0.1, double(timer.nsecsElapsed()) / 1e6);
    sliceIds_ = std::clamp(qint64(double(sliceIds_) * kSliceMs / ms), std::max<qint64>(kAtOnceIds, sliceIds_ / 4), sliceIds_ * 4);
    return true;
}

int RecordListModel::shownRows() const
{
    // Whole pages only while counting, so no page is read before all its ids are.
    return counting_ ? int(ids_.size()) / kPageRows * kPageRows : int(ids_.size());
}

bool RecordListModel::readIds(qint64 lower, qint64 upper, const QString &tail)
{
    QVariantList params;
    if (filter_.keywordIndexed)
        params << filter_.indexQuery;
    params << lower << upper << filter_.rangeParams;
    if (!filter_.keywordIndexAlone)
        params << filter_.keywordParams;
    QVector<qint64> ids;
    if (!dm->OpenIds(walk_ + tail, params, ids))
        return false;
    ids_ += ids;
    return true;
}

void RecordListModel::readSlice()
{
    if (!counting_)
        return;
    if (!walkSlice())
        walked_ = walkFloor_; // the error dialog has been shown; the list keeps what was read
    counting_ = walked_ > walkFloor_;
    const int shown = shownRows();
    if (shown > count_) {
        beginInsertRows(QModelIndex(), count_, shown - 1);
        count_ = shown;
        endInsertRows();
    }
    if (counting_)
        slices_->start();
    else
        emit counted();
}

void RecordListModel::finishCount()
{
    if (!counting_)
        return;
    slices_->stop();
    // The rest in one slice, or two while the first page was not whole (it ends its slice).
    while (counting_) {
        sliceIds_ = walked_ - walkFloor_;
        readSlice();
    }
    slices_->stop();
}

QString RecordListModel::source() const
{
    return wideRange_ ? QStringLiteral(" indexed by idx_szwd_djlx_id where ") : QStringLiteral(" indexed by idx_szwd_djlx_jdrq where ");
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
    connect(model_, &RecordListModel::counted, this, &VerificationList::ShowRecordCounter);
    // A search whose first page came after it returned: its first row is the current one, as
    // it is when the page comes at once.
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] {
        if (!grid_->currentIndex().isValid() && model_->rowCount() > 0)
            grid_->setCurrentIndex(model_->index(0, 0));
    });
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
    // The total of a list still counting follows when counted.
    counter_->setText(QStringLiteral("当前:%1/总计：%2")
                          .arg(number)
                          .arg(model_->counting() ? QStringLiteral("…") : QString::number(total)));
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
    model_->finishCount();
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
