/*
 * Lets the operator choose a customer, the order lines to settle, or a set of invoicing data. The
 * customer dialog is a RefTableDialog driven by a configuration; the other two put a lazy
 * SqlListModel in a grid, search when first shown and again on request. The Pick functions run
 * their dialog modally and return the chosen record by value, before the dialog is destroyed.
 * Order lines are ticked in a proxy that stores row numbers, so the ticks belong to one search
 * result and pickedLines has to be read before the next search.
 */
#include "business_dialogs.h"

#include "dblink.h"
#include "dialog_parts.h"
#include "list_grid.h"
#include "publicfun.h"
#include "ui_seam.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

// --- customers ---------------------------------------------------------------------------------

namespace {
// Everything that sets the customer table apart from other reference tables is given here as data.
// The field names in searchColumns, requiredField and numberField must match fields listed in
// columns.
RefTableConfig customersConfig()
{
    RefTableConfig c;
    c.table = QStringLiteral("kh");
    c.caption = QStringLiteral("客户信息");
    c.columns = {{"bh", "编号"},    {"mc", "单位名称"}, {"dz", "单位地址"},  {"lxr", "联系人"}, {"lxdh", "联系电话"},
                 {"qq", "QQ"},      {"email", "Email"}, {"weixin", "微信"}, {"ms", "描述"},    {"bz", "备注"}};
    c.searchColumns = {QStringLiteral("mc"), QStringLiteral("dz"), QStringLiteral("lxr"), QStringLiteral("bh")};
    c.requiredField = QStringLiteral("mc");
    c.requiredMessage = QStringLiteral("名称不能为空！");
    c.pickPost = RefTableConfig::PickPost::BeforeEmptyTest;
    c.initNewRow = [](QSqlRecord &row) { row.setValue(QStringLiteral("bh"), NextCustomerNumber()); };
    c.numberField = QStringLiteral("bh");
    c.drawNumber = [] { return NextCustomerNumber(CodeUse::Draw); };
    return c;
}

void addRow(QHBoxLayout *layout, std::initializer_list<QWidget *> widgets)
{
    for (QWidget *w : widgets)
        layout->addWidget(w);
}
} // namespace

Tfmkh::Tfmkh(QWidget *parent)
    : RefTableDialog(customersConfig(), parent)
{
    setObjectName(QStringLiteral("fmkh"));
}

std::optional<QSqlRecord> PickCustomer(QWidget *parent)
{
    Tfmkh dialog(parent);
    // Set before exec, so the dialog is already in pick mode when it opens.
    dialog.PickMode = 1;
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenRecord();
}

// --- tick column -------------------------------------------------------------------------------

QVariant TickProxy::data(const QModelIndex &index, int role) const
{
    // Check state and display text of the tick column are answered here; other roles and columns
    // go to the source model.
    if (index.column() == tickColumn) {
        if (role == Qt::CheckStateRole)
            return ticked_.contains(index.row()) ? Qt::Checked : Qt::Unchecked;
        // The source delivers a constant 0 in this column, which would otherwise be drawn beside
        // the check box.
        if (role == Qt::DisplayRole)
            return QVariant();
    }
    return QIdentityProxyModel::data(index, role);
}

bool TickProxy::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Anything but a tick is refused instead of being passed on, so the grid cannot edit the order
    // data through this proxy.
    if (index.column() != tickColumn || role != Qt::CheckStateRole)
        return false;
    // Only Qt::Checked sets a tick; any other value, a partial state included, removes it.
    if (value.toInt() == Qt::Checked)
        ticked_.insert(index.row());
    else
        ticked_.remove(index.row());
    Q_EMIT dataChanged(index, index, {role});
    return true;
}

Qt::ItemFlags TickProxy::flags(const QModelIndex &index) const
{
    // Without the checkable flag the view would draw the box but not let a click change it.
    Qt::ItemFlags f = QIdentityProxyModel::flags(index);
    if (index.column() == tickColumn)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

void TickProxy::clearTicks()
{
    // No dataChanged is sent, so a view would keep showing the old ticks; search reopens the model
    // right afterwards.
    ticked_.clear();
}

// --- order-line picker -------------------------------------------------------------------------

Tfmddsel::Tfmddsel(QWidget *parent)
    : QDialog(parent ? parent : DialogParent())
{
    setObjectName(QStringLiteral("fmddsel"));
    setWindowTitle(QStringLiteral("订单选择"));
    resize(1100, 560);
    auto *top = new QHBoxLayout;
    keywordEdit = new QLineEdit(this);
    auto *find = new QPushButton(QStringLiteral("查找"), this);
    auto *choose = new QPushButton(QStringLiteral("选择"), this);
    choose->setObjectName(QStringLiteral("chooseButton"));
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    // With auto-default on, Enter in the keyword field could also press one of these buttons and
    // close the dialog, besides starting the search.
    for (QPushButton *b : {find, choose, close})
        b->setAutoDefault(false);
    top->addWidget(new QLabel(QStringLiteral("关键字"), this));
    addRow(top, {keywordEdit, find, choose, close});

    grid = MakeListGrid(QStringLiteral("grid"), this);
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    model = new SqlListModel(this);
    model->setLazy(true);
    ticks = new TickProxy(this);
    ticks->setSourceModel(model);
    grid->setModel(ticks);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid, 1);
    connect(find, &QPushButton::clicked, this, &Tfmddsel::search);
    connect(keywordEdit, &QLineEdit::returnPressed, this, &Tfmddsel::search);
    // Accepts without asking for a tick, so the caller must expect pickedLines to be empty.
    connect(choose, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfmddsel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The first search waits for the show, so InvoiceMode can still be set after construction.
    // Later show events keep the list and its ticks.
    if (!started_) {
        started_ = true;
        search();
    }
}

void Tfmddsel::search()
{
    // Set here too, so a search run before the dialog appears is not repeated by showEvent.
    started_ = true;
    // A refused keyword leaves the present list and ticks as they are, and returns before the wait
    // notice is put up.
    if (!KeywordFits(keywordEdit->text()))
        return;
    ShowWait();
    // The replacement below depends on the exact text "d.id as ddid, " in the statement. If that
    // text changed there, no tick column would be inserted and every later column would move one
    // to the left.
    ListQuery q = OpenLinesQuery(InvoiceMode == 1 ? Settlement::Invoice : Settlement::Receipt, keywordEdit->text());
    // The tick column ("选择") comes first after the two ids.
    q.statement.replace(QStringLiteral("d.id as ddid, "), QStringLiteral("d.id as ddid, 0 as isck, "));
    // The ticks are row numbers of the old result; kept, they would mark unrelated lines in the
    // new one.
    ticks->clearTicks();
    model->open(q.statement, q.params);
    // Columns 0 and 1 are the ids and 2 the ticks, which must agree with the proxy's tickColumn.
    // The captions therefore start at 3: i = 0 labels column 3.
    model->setHeaderData(2, Qt::Horizontal, QStringLiteral("选择"));
    const QList<GridColumn> &columns = OpenLineColumns();
    for (int i = 0; i < columns.size(); ++i)
        model->setHeaderData(i + 3, Qt::Horizontal, columns.at(i).caption);
    // The ids are hidden rather than left out, because pickedLines reads them from the record.
    grid->setColumnHidden(0, true);
    grid->setColumnHidden(1, true);
    HideWait();
}

void Tfmddsel::tick(int row, bool on)
{
    // Takes the same path as a click in the grid, so the view is notified of the change.
    ticks->setData(ticks->index(row, ticks->tickColumn), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

QList<SettlementLine> Tfmddsel::pickedLines() const
{
    QList<int> rows(ticks->ticked().cbegin(), ticks->ticked().cend());
    // The lines are returned in list order, whatever the order of ticking: rows 7, 2 and 5 come
    // out as 2, 5, 7.
    std::sort(rows.begin(), rows.end());
    QList<SettlementLine> lines;
    for (int row : rows) {
        // The identity proxy neither sorts nor filters, so its row numbers hold for the source
        // model too.
        const QSqlRecord r = model->record(row);
        SettlementLine line;
        line.ddsubid = r.value(QStringLiteral("ddsubid")).toInt();
        line.ddid = r.value(QStringLiteral("ddid")).toInt();
        line.ddbh = r.value(QStringLiteral("bh")).toString();
        line.sbbh = r.value(QStringLiteral("sbbh")).toString();
        line.sbmc = r.value(QStringLiteral("sbmc")).toString();
        line.sbxh = r.value(QStringLiteral("sbxh")).toString();
        line.dj = r.value(QStringLiteral("jdfy")).toDouble();
        // A line starts with its full price as the amount: a jdfy of 120 gives dj 120 and amount
        // 120.
        line.amount = line.dj;
        lines.append(line);
    }
    return lines;
}

// --- invoicing-data picker ---------------------------------------------------------------------

Tfmkhkpxx::Tfmkhkpxx(QWidget *parent)
    : QDialog(parent ? parent : DialogParent())
{
    setObjectName(QStringLiteral("fmkhkpxx"));
    setWindowTitle(QStringLiteral("开票信息"));
    resize(900, 500);
    auto *bar = new QToolBar(this);
    bar->addAction(QStringLiteral("取消"), this, &QDialog::reject);
    QAction *choose = bar->addAction(QStringLiteral("选择"), this, &Tfmkhkpxx::pick);
    choose->setObjectName(QStringLiteral("chooseAction"));
    bar->addAction(QStringLiteral("退出"), this, &QDialog::reject);
    auto *top = new QHBoxLayout;
    keywordEdit = new QLineEdit(this);
    auto *find = new QPushButton(QStringLiteral("查找"), this);
    find->setAutoDefault(false);
    counter = new QLabel(this);
    top->addWidget(new QLabel(QStringLiteral("关键字"), this));
    addRow(top, {keywordEdit, find, counter});
    grid = MakeListGrid(QStringLiteral("grid"), this);
    model = new SqlListModel(this);
    model->setLazy(true);
    grid->setModel(model);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addLayout(top);
    layout->addWidget(grid, 1);
    connect(find, &QPushButton::clicked, this, &Tfmkhkpxx::search);
    connect(keywordEdit, &QLineEdit::returnPressed, this, &Tfmkhkpxx::search);
    // PickMode is read at the click, not at connection, since it is set after the constructor has
    // run.
    connect(grid, &QTableView::doubleClicked, this, [this] {
        if (PickMode != 0)
            pick();
    });
    // The selection model comes into being with setModel, so this connection has to follow it.
    // Rows count from 0 and the counter from 1: row 4 shows as 5, and no current row as 0.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &now) {
        counter->setText(CounterText(now.isValid() ? now.row() + 1 : 0, total_));
    });
}

void Tfmkhkpxx::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!started_) {
        started_ = true;
        search();
    }
}

void Tfmkhkpxx::search()
{
    started_ = true;
    if (!KeywordFits(keywordEdit->text()))
        return;
    const ListQuery q = InvoicingDataQuery(keywordEdit->text());
    OpenListGrid(grid, model, q, InvoicingDataColumns());
    // Counted by a separate query, because a lazy model may hold only the rows read so far.
    total_ = CountRows(q);
    // Written after the count, as a row change while the list reopens would still use the previous
    // total.
    counter->setText(CounterText(model->rowCount() > 0 ? 1 : 0, total_));
}

void Tfmkhkpxx::pick()
{
    // With an empty list the dialog stays open, so it is not accepted without a record.
    if (model->rowCount() == 0) {
        ShowInfo(QStringLiteral("请选择有效的数据！"));
        return;
    }
    // Falls back to the first row, the one the counter shows after a search. This has to precede
    // accept, since chosenRecord reads the current row.
    if (!grid->currentIndex().isValid())
        grid->setCurrentIndex(model->index(0, 1));
    accept();
}

QSqlRecord Tfmkhkpxx::chosenRecord() const
{
    // Needs a valid current index, which pick provides; without one the row would be -1.
    return model->record(grid->currentIndex().row());
}

std::optional<QSqlRecord> PickInvoicingData(QWidget *parent)
{
    Tfmkhkpxx dialog(parent);
    // Also turns on choosing by double click, which does nothing while PickMode is 0.
    dialog.PickMode = 1;
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenRecord();
}
