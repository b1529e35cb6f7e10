/*
 * Shows a reading log in a grid and lets the user clear, export or chart it. A proxy model puts
 * the log's fields into the grid's own column order without copying data, so rows added to or
 * removed from the log appear at once and refresh the status label. Charting bypasses the proxy
 * and reads the log by field name. The grid, the column widths and the hiding of switch columns
 * all rest on the order that gridFields() returns.
 */
#include "reading_log_viewer.h"

#include "channel_chooser.h"
#include "chart_window.h"
#include "dblink.h"
#include "numtext.h"
#include "publicfun.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kSwitchColumns = 16;
constexpr int kTimeWidth = 143;
constexpr int kReadingWidth = 177;
constexpr int kSwitchWidth = 30;

// Gives the grid's column order: sj is 0, f is 1, f1 to f16 are 2 to 17 and dw is 18. The dialog
// addresses switch columns as 2 + i, so inserting a field before them shifts those settings.
QStringList gridFields()
{
    QStringList fields{QStringLiteral("sj"), QStringLiteral("f")};
    for (int i = 1; i <= kSwitchColumns; ++i)
        fields << QStringLiteral("f%1").arg(i);
    fields << QStringLiteral("dw");
    return fields;
}

QString captionOf(const QString &field)
{
    if (field == QLatin1String("sj"))
        return QStringLiteral("时间");
    if (field == QLatin1String("f"))
        return QStringLiteral("数据");
    if (field == QLatin1String("dw"))
        return QStringLiteral("单位");
    // Switch fields drop their leading letter: "f3" becomes "CH3".
    return QStringLiteral("CH") + field.mid(1);
}
} // namespace

QString ReadingLogStatus(int currentRow, int rowCount)
{
    return QStringLiteral("当前:") + QString::number(currentRow) + QStringLiteral("/总计：") + QString::number(rowCount);
}

// Plots the row number, counted from 1, against the value. Rows whose text is no number are left
// out but keep their place: "1.2", blank, "1.4" gives points at x = 1 and x = 3. An unknown field
// gives an empty list.
QList<QPointF> ReadingLogPoints(const QStandardItemModel &log, const QString &column)
{
    const int c = int(Tdm::ReadingLogFields().indexOf(column));
    QList<QPointF> points;
    if (c < 0)
        return points;
    for (int r = 0; r < log.rowCount(); ++r) {
        double value = 0;
        if (ParseDecimal(log.index(r, c).data().toString().trimmed(), &value))
            points.append(QPointF(r + 1, value));
    }
    return points;
}

// Builds two opposite lookups: toSource_ from grid column to log column, and fromSource_ back
// again, with -1 for log fields the grid leaves out. Each name in gridFields() must also be in
// Tdm::ReadingLogFields(), because its position there is used directly as an index.
ReadingLogColumns::ReadingLogColumns(QObject *parent) : QIdentityProxyModel(parent)
{
    const QStringList source = Tdm::ReadingLogFields();
    const QStringList grid = gridFields();
    fromSource_.fill(-1, source.size());
    for (const QString &field : grid) {
        const int s = int(source.indexOf(field));
        fromSource_[s] = int(toSource_.size());
        toSource_.append(s);
    }
}

int ReadingLogColumns::ColumnOf(const QString &field)
{
    return int(gridFields().indexOf(field));
}

QModelIndex ReadingLogColumns::index(int row, int column, const QModelIndex &parent) const
{
    // A flat table: the grid's column numbers are its own, not the log's.
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= toSource_.size())
        return QModelIndex();
    return createIndex(row, column);
}

// Rows pass through unchanged; only the column is looked up.
QModelIndex ReadingLogColumns::mapToSource(const QModelIndex &proxy) const
{
    if (!proxy.isValid() || !sourceModel() || proxy.column() >= toSource_.size())
        return QModelIndex();
    return sourceModel()->index(proxy.row(), toSource_.at(proxy.column()));
}

// A log column that the grid does not show has no proxy index, so an invalid one is returned.
QModelIndex ReadingLogColumns::mapFromSource(const QModelIndex &source) const
{
    if (!source.isValid() || source.column() >= fromSource_.size() || fromSource_.at(source.column()) < 0)
        return QModelIndex();
    return createIndex(source.row(), fromSource_.at(source.column()));
}

// Captions are chosen by grid column; vertical headers and other roles are left to the base class.
QVariant ReadingLogColumns::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < toSource_.size())
        return captionOf(gridFields().at(section));
    return QIdentityProxyModel::headerData(section, orientation, role);
}

Tfmsjjl::Tfmsjjl(QStandardItemModel *log, QWidget *parent) : QDialog(parent), log_(log)
{
    setObjectName(QStringLiteral("fmsjjl"));
    setWindowTitle(QStringLiteral("数据记录"));
    resize(640, 480);

    auto tool = [this](const QString &name, const QString &caption) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return b;
    };
    ToolButton13 = tool(QStringLiteral("ToolButton13"), QStringLiteral("清空"));
    actok = tool(QStringLiteral("actok"), QStringLiteral("Excel"));
    ToolButton15 = tool(QStringLiteral("ToolButton15"), QStringLiteral("图示"));
    print = tool(QStringLiteral("ToolButton11"), QStringLiteral("打印"));
    print->setEnabled(false);
    Actexit = tool(QStringLiteral("Actexit"), QStringLiteral("退出"));

    columns_ = new ReadingLogColumns(this);
    columns_->setSourceModel(log_);
    DBGridEh1 = new QTableView(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    // The model comes before the widths and the selection connection: the columns do not exist
    // without it, and setModel gives the view a new selection model.
    DBGridEh1->setModel(columns_);
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setColumnWidth(0, kTimeWidth);
    DBGridEh1->setColumnWidth(1, kReadingWidth);
    for (int i = 0; i < kSwitchColumns; ++i) {
        DBGridEh1->setColumnWidth(2 + i, kSwitchWidth);
        // Hidden for now; showEvent applies SwitchColumns.
        DBGridEh1->setColumnHidden(2 + i, true);
    }
    lbl = new QLabel(this);
    lbl->setObjectName(QStringLiteral("lbl"));

    auto *bar = new QHBoxLayout;
    for (QToolButton *b : {ToolButton13, actok, ToolButton15, print, Actexit})
        bar->addWidget(b);
    bar->addStretch();
    bar->addWidget(lbl);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(DBGridEh1, 1);

    connect(ToolButton13, &QToolButton::clicked, this, &Tfmsjjl::ClearLog);
    connect(actok, &QToolButton::clicked, this, &Tfmsjjl::ExportLog);
    connect(ToolButton15, &QToolButton::clicked, this, &Tfmsjjl::ShowChart);
    connect(Actexit, &QToolButton::clicked, this, &QDialog::reject);
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &Tfmsjjl::UpdateStatus);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(columns_, signal, this, &Tfmsjjl::UpdateStatus);
    connect(columns_, &QAbstractItemModel::modelReset, this, &Tfmsjjl::UpdateStatus);
    UpdateStatus();
}

// Reads SwitchColumns each time the dialog is shown by the program, so it has to be set before
// that.
void Tfmsjjl::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        for (int i = 0; i < kSwitchColumns; ++i)
            DBGridEh1->setColumnHidden(2 + i, !SwitchColumns);
        // Like a dataset, the log stands on its first row when it has one.
        if (columns_->rowCount() > 0 && !DBGridEh1->currentIndex().isValid())
            DBGridEh1->setCurrentIndex(columns_->index(0, 0));
        // Called explicitly because the current row may not have changed, in which case no signal
        // would refresh the label.
        UpdateStatus();
    }
    QDialog::showEvent(event);
}

void Tfmsjjl::UpdateStatus()
{
    const int rows = columns_->rowCount();
    const QModelIndex current = DBGridEh1->currentIndex();
    // An empty log gives 0, rows without a current one give 1, and otherwise the row is counted
    // from 1, so index 4 shows as 5.
    const int at = rows == 0 ? 0 : (current.isValid() ? current.row() + 1 : 1);
    lbl->setText(ReadingLogStatus(at, rows));
}

// Deletes the rows from the log itself, not just from this view. The removal reaches the status
// label through the proxy's signal.
void Tfmsjjl::ClearLog()
{
    if (log_)
        log_->removeRows(0, log_->rowCount());
}

// Passes the grid rather than the log to the export, between showing and hiding the wait notice.
void Tfmsjjl::ExportLog()
{
    if (!dm)
        return;
    ShowWait();
    dm->ExportGridToXls(DBGridEh1);
    HideWait();
}

void Tfmsjjl::ShowChart()
{
    if (!log_)
        return;
    QString column = QStringLiteral("f");
    // The switch columns are shown or hidden together, so f1 stands for all of them. When they are
    // visible the user picks a channel, and cancelling opens no chart.
    if (!DBGridEh1->isColumnHidden(ReadingLogColumns::ColumnOf(QStringLiteral("f1")))) {
        Tfmchsel chooser(this);
        if (chooser.exec() != QDialog::Accepted)
            return;
        // The chosen index counts from 0: 2 selects "f3".
        column = QStringLiteral("f%1").arg(chooser.ChosenIndex() + 1);
    }
    TFmtbcx chart(this);
    // The points are gathered once, before the chart opens; rows logged while it is open are not
    // added to them.
    chart.SetPoints(ReadingLogPoints(*log_, column));
    chart.exec();
}
