/*
 * Shows stored data-logger runs in a tree and, for the selected run, its text fields, sample grid
 * and curve. The first show fills the top level; expanding a node reads its children, and
 * selecting a run node reads its details from the database through dm. Tree items carry the
 * record's id and level, and the handlers decide from these what to read or delete. The download
 * button merely asks the device for an upload: the rows arrive later, and the upload writer's end
 * signal rebuilds the tree.
 */
#include "logger_window.h"

#include "dblink.h"
#include "device_link.h"
#include "logger_records.h"
#include "publicfun.h"
#include "record_tree.h"
#include "reply_parser.h"
#include "single_window.h"
#include "item_record.h"
#include "calibrator_state.h"
#include "uploads.h"

#include <QAction>
#include <QPainter>
#include <QPen>
#include <QApplication>
#include <QStyle>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QSpinBox>
#include <QSplitter>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

// Becomes null by itself when the window is destroyed, so it never dangles after a close.
QPointer<Tfmjly> fmjly;

namespace {
// The level is used directly as index into the three icons, so it has to be 0, 1 or 2. Nodes at
// the run level are leaves: they get no expand arrow and never cause a read of children.
QTreeWidgetItem *nodeItem(const loggerrecords::Node &node, int level)
{
    static const QStyle::StandardPixmap icons[] = {QStyle::SP_ComputerIcon, QStyle::SP_DirIcon, QStyle::SP_FileIcon};
    return MakeRecordNode(Tbglb{node.id, node.parentId, level, node.caption}, icons[level],
                          level < loggerrecords::kRunLevel);
}

// The label and the edit are created without a parent. They get one when the constructor adds the
// row to rightLayout, which already sits on a widget; until then nothing else owns them.
QLineEdit *field(QHBoxLayout *row, const QString &caption, const QString &name)
{
    row->addWidget(new QLabel(caption));
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setReadOnly(true);
    row->addWidget(edit);
    return edit;
}
} // namespace

Tfmjly::Tfmjly(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fmjly"));
    setWindowTitle(QStringLiteral("数据记录仪"));
    // Closing destroys the window instead of hiding it, so the next opening starts with a new
    // object and a fresh tree.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar;
    RzToolButton5 = new QToolButton;
    RzToolButton5->setObjectName(QStringLiteral("RzToolButton5"));
    RzToolButton5->setText(QStringLiteral("下载数据"));
    RzToolButton5->setToolButtonStyle(Qt::ToolButtonTextOnly);
    downloadAction_ = bar->addWidget(RzToolButton5);
    QAction *act_del = bar->addAction(QStringLiteral("删除"));
    act_del->setObjectName(QStringLiteral("act_del"));
    QAction *act_dc = bar->addAction(QStringLiteral("导出"));
    act_dc->setObjectName(QStringLiteral("act_dc"));
    QAction *act_close = bar->addAction(QStringLiteral("退出"));
    act_close->setObjectName(QStringLiteral("act_close"));
    layout->addWidget(bar);

    auto *split = new QSplitter(Qt::Horizontal);
    ET = new QTreeWidget;
    ET->setObjectName(QStringLiteral("ET"));
    ET->setHeaderHidden(true);
    // Every row is one line of text with an icon: the view need not measure each of the
    // thousands of runs a day can hold.
    ET->setUniformRowHeights(true);
    ET->setEditTriggers(QAbstractItemView::NoEditTriggers);
    split->addWidget(ET);

    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    auto *fields = new QHBoxLayout;
    RzEdit1 = field(fields, QStringLiteral("信号"), QStringLiteral("RzEdit1"));
    RzEdit2 = field(fields, QStringLiteral("间隔时间"), QStringLiteral("RzEdit2"));
    RzEdit3 = field(fields, QStringLiteral("单位"), QStringLiteral("RzEdit3"));
    RzEdit4 = field(fields, QStringLiteral("辅助一"), QStringLiteral("RzEdit4"));
    RzEdit5 = field(fields, QStringLiteral("辅助二"), QStringLiteral("RzEdit5"));
    rightLayout->addLayout(fields);

    auto *lower = new QSplitter(Qt::Horizontal);
    DBGridEh2 = new QTableView;
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The model belongs to the window, not to the grid. It is attached when a run's samples have
    // been read and detached again by clearFields, so the grid has no columns while no run is
    // shown.
    samples_ = new QSqlQueryModel(this);
    lower->addWidget(DBGridEh2);

    auto *chartBox = new QWidget;
    auto *chartLayout = new QVBoxLayout(chartBox);
    Chart1 = new QChart;
    Chart1->setTitle(QStringLiteral("曲线"));
    Chart1->legend()->hide();
    series = new QLineSeries;
    series->setPen(QPen(Qt::red));
    series->setPointsVisible(false);
    Chart1->addSeries(series);
    axisX_ = new QValueAxis;
    axisX_->setLabelFormat(QStringLiteral("%d"));
    axisY_ = new QValueAxis;
    // An axis can be attached to a series only when both are already in the chart, hence the order
    // addSeries, addAxis, attachAxis.
    Chart1->addAxis(axisX_, Qt::AlignBottom);
    Chart1->addAxis(axisY_, Qt::AlignLeft);
    series->attachAxis(axisX_);
    series->attachAxis(axisY_);
    auto *view = new QChartView(Chart1);
    view->setRenderHint(QPainter::Antialiasing);
    chartLayout->addWidget(view);
    auto *places = new QHBoxLayout;
    places->addWidget(new QLabel(QStringLiteral("小数位")));
    RzSpinEdit1 = new QSpinBox;
    RzSpinEdit1->setObjectName(QStringLiteral("RzSpinEdit1"));
    RzSpinEdit1->setRange(1, 7);
    RzSpinEdit1->setValue(6);
    places->addWidget(RzSpinEdit1);
    places->addStretch();
    chartLayout->addLayout(places);
    lower->addWidget(chartBox);
    rightLayout->addWidget(lower, 1);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);
    // The spin box got its value before its signal was connected, so the label format is applied
    // by hand once. This needs axisY_ to exist.
    RzSpinEdit1Change();

    connect(RzToolButton5, &QToolButton::clicked, this, &Tfmjly::RzToolButton5Click);
    connect(act_del, &QAction::triggered, this, &Tfmjly::act_delExecute);
    connect(act_dc, &QAction::triggered, this, &Tfmjly::act_dcExecute);
    connect(act_close, &QAction::triggered, this, [this] { CloseChildWindow(this); });
    // Days and runs are read when their parent is opened, which keeps the first load down to the
    // calibrators.
    connect(ET, &QTreeWidget::itemExpanded, this, &Tfmjly::fillChildren);
    connect(ET, &QTreeWidget::itemSelectionChanged, this, &Tfmjly::ETClick);
    connect(RzSpinEdit1, &QSpinBox::valueChanged, this, &Tfmjly::RzSpinEdit1Change);

    // The parser rebuilds the tree when an upload ends while this window is open.
    if (ReplyParser *parser = dm && dm->Link ? ParserOf(*dm->Link) : nullptr)
        connect(&parser->uploads(), &UploadWriter::loggerUploadEnded, this, &Tfmjly::LoadLoggerTree);
}

void Tfmjly::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events also come when a hidden window is shown again; the tree and the user's selection
    // are kept then.
    if (shown_)
        return;
    // The button is hidden when the link reports HidPresent and stays visible when there is no
    // link at all. This is decided once, at the first show.
    shown_ = true;
    // A widget on a tool bar is shown and hidden through its action.
    downloadAction_->setVisible(!(dm && dm->Link && dm->Link->HidPresent));
    LoadLoggerTree();
}

void Tfmjly::LoadLoggerTree()
{
    // Clearing a tree with a selection would emit itemSelectionChanged and run ETClick in the
    // middle of the rebuild. The signals stay blocked to the end of the method, which is why
    // clearFields is called explicitly below.
    const QSignalBlocker block(ET);
    ET->clear();
    for (const auto &node : loggerrecords::Children(loggerrecords::kCalibratorLevel, 0))
        ET->addTopLevelItem(nodeItem(node, loggerrecords::kCalibratorLevel));
    clearFields();
}

// Reads the next level below the opened item, once per item. Opening an item of level 0 with id 7,
// for example, reads Children(1, 7) and hangs the results under it.
void Tfmjly::fillChildren(QTreeWidgetItem *item)
{
    if (!TakeChildrenToLoad(item))
        return;
    const Tbglb record = RecordNode(item);
    const int level = record.Level + 1;
    QList<QTreeWidgetItem *> children;
    for (const auto &node : loggerrecords::Children(level, record.Id))
        children.append(nodeItem(node, level));
    // Handing over the whole list makes one row insertion for the view instead of one per run.
    item->addChildren(children);
    ChildrenLoaded(item);
}

// Empties the five edits and the grid but leaves the chart alone. Detaching the model also removes
// the column headers.
void Tfmjly::clearFields()
{
    for (QLineEdit *edit : {RzEdit1, RzEdit2, RzEdit3, RzEdit4, RzEdit5})
        edit->clear();
    samples_->clear();
    DBGridEh2->setModel(nullptr);
}

// Reacts to a changed selection. A calibrator, a day or no selection clears the fields; a run is
// read in three separate steps by its id: the fields, the samples for the grid and the points for
// the curve.
void Tfmjly::ETClick()
{
    QTreeWidgetItem *item = SelectedNode(ET);
    if (!item || RecordNode(item).Level != loggerrecords::kRunLevel) {
        clearFields(); // the chart keeps its curve
        return;
    }
    const int runId = RecordNode(item).Id;
    loggerrecords::RunFields fields;
    if (!loggerrecords::ReadRun(runId, &fields)) {
        clearFields();
        return;
    }
    RzEdit1->setText(fields.signal);
    RzEdit2->setText(fields.interval);
    RzEdit3->setText(fields.unit);
    RzEdit4->setText(fields.aux1);
    RzEdit5->setText(fields.aux2);

    QSqlQuery q(dm->ADOC);
    if (dm->OpenQuery(q, loggerrecords::SampleStatement(), {runId})) {
        // The model takes over the executed query and fetches rows from it. The titles follow
        // because setHeaderData refuses columns the model does not have yet, and clear() drops
        // titles set earlier.
        samples_->setQuery(std::move(q));
        samples_->setHeaderData(0, Qt::Horizontal, QStringLiteral("时间"));
        samples_->setHeaderData(1, Qt::Horizontal, QStringLiteral("测量数据"));
        samples_->setHeaderData(2, Qt::Horizontal, QStringLiteral("超量程"));
        DBGridEh2->setModel(samples_);
    }

    pointLabels.clear();
    const QList<QPointF> points = loggerrecords::RunCurve(runId, &pointLabels);
    // Replaces the whole curve in one step; an empty list removes the previous run's curve.
    series->replace(points);
    if (points.isEmpty()) {
        axisX_->setRange(0, 1);
        axisY_->setRange(0, 1);
        return;
    }
    // Both bounds start from the first point, so the list must not be empty; the return above
    // ensures that.
    double low = points.first().y(), high = low;
    for (const QPointF &p : points) {
        low = std::min(low, p.y());
        high = std::max(high, p.y());
    }
    // A constant curve would give an axis of zero height. With each value at 5, the range becomes
    // 4 to 6.
    if (low == high) {
        low -= 1;
        high += 1;
    }
    // The axis runs over point positions, from 0 to the count minus one: 500 points give 0 to 499.
    // A single point would give 0 to 0, so the upper end is at least 1.
    axisX_->setRange(0, std::max<qsizetype>(1, points.size() - 1));
    axisY_->setRange(low, high);
}

void Tfmjly::RzSpinEdit1Change()
{
    // Builds a printf-style format from the chosen number of decimals; 6 gives "%.6f". The spin
    // box keeps the number between 1 and 7.
    axisY_->setLabelFormat(QStringLiteral("%.") + QString::number(RzSpinEdit1->value()) + QStringLiteral("f"));
}

void Tfmjly::act_delExecute()
{
    QTreeWidgetItem *item = SelectedNode(ET);
    if (!item) {
        ShowInfo(QStringLiteral("请选择有效的数据！"));
        return;
    }
    // A copy of the node's values, so the question and the deletion do not depend on the item,
    // which a rebuild of the tree would destroy.
    const Tbglb record = RecordNode(item);
    if (record.Level != loggerrecords::kRunLevel) {
        ShowInfo(QStringLiteral("请选择有效的记录数据！"));
        return;
    }
    if (!ConfirmYesNo(QStringLiteral("确定要删除该") + record.Caption + QStringLiteral("的数据吗？")))
        return;
    // The tree is rebuilt only after a successful deletion; on a failure the run stays visible and
    // selected.
    if (!loggerrecords::DeleteRun(record.Id))
        return;
    LoadLoggerTree();
}

void Tfmjly::act_dcExecute()
{
    ExportWholeGrid(DBGridEh2);
}

// Asks for the upload and returns without waiting for data. The result of the request is ignored,
// and the tree changes when loggerUploadEnded arrives.
void Tfmjly::RzToolButton5Click()
{
    // Without a link the device link refuses with its own message; the notice follows anyway.
    if (dm && dm->Link && dm->Link->Device)
        (void)RequestUpload(*dm->Link->Device, UploadWriter::UploadKind::Logger);
    ShowInfo(QStringLiteral("需要在设备上按确定进行上传！"));
}

void OpenLoggerWindow()
{
    ShowSingleWindow(fmjly, [] { return new Tfmjly; });
}
