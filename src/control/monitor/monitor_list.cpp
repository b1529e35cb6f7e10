/*
 * Shows the stored monitoring runs and, for the current one, its samples as a grid, a chart and a
 * mean. A search refills the list and makes its first row current; each change of row goes through
 * d_showDataChange, which loads the run into shown_ and refreshes everything derived from it. The
 * sample model reads shown_ by reference, so it must be reset after shown_ changes. Adding and
 * editing happen in a modal run window, and an accepted run or a delete repeats the search.
 */
#include "monitor_list.h"

#include "dblink.h"
#include "icons.h"
#include "monitor_store.h"
#include "numtext.h"
#include "publicfun.h"
#include "run_list_parts.h"
#include "calibrator_state.h"

#include <QChartView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <QValueAxis>

// Becomes null by itself when the window is deleted, which WA_DeleteOnClose makes happen on
// closing.
QPointer<Tfmcljc> fmcljc;

Tfmcljc::Tfmcljc(TBjb *link, QWidget *parent)
    : SingleWindow(parent)
    , link_(link)
{
    setObjectName(QStringLiteral("fmcljc"));
    setWindowTitle(QStringLiteral("测量监测"));
    setAttribute(Qt::WA_DeleteOnClose);
    Tfmico *icons = Tfmico::instance();
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addAction(icons->icon(Tfmico::Add), QStringLiteral("新增"), this, &Tfmcljc::act_addExecute);
    bar->addAction(icons->icon(Tfmico::Edit), QStringLiteral("修改"), this, &Tfmcljc::act_editExecute);
    bar->addAction(icons->icon(Tfmico::Delete), QStringLiteral("删除"), this, &Tfmcljc::act_delExecute);
    bar->addAction(icons->icon(Tfmico::Export), QStringLiteral("导出"), this, &Tfmcljc::act_dcExecute);
    bar->addAction(icons->icon(Tfmico::Close), QStringLiteral("退出"), this, &QWidget::close);
    layout->addWidget(bar);
    QPushButton *find = nullptr;
    layout->addLayout(KeywordSearchRow(ekey, find, lbl));

    d_show = new SqlListModel(this);
    DBGridEh1 = ReadOnlyRowGrid(QStringLiteral("DBGridEh1"));
    d_sub = new MonitorSampleModel(shown_, this);
    DBGridEh2 = ReadOnlyRowGrid(QStringLiteral("DBGridEh2"));
    DBGridEh2->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGridEh1->setModel(d_show);
    DBGridEh2->setModel(d_sub);
    layout->addWidget(DBGridEh1, 2);

    auto *detail = new QGroupBox(QStringLiteral("检测数据"));
    auto *columns = new QHBoxLayout(detail);
    auto *samples = new QVBoxLayout;
    samples->addWidget(DBGridEh2, 1);
    footer = new QLabel;
    footer->setObjectName(QStringLiteral("footer"));
    samples->addWidget(footer);
    columns->addLayout(samples, 2);
    QValueAxis *axisX = nullptr;
    QChartView *view = MonitorChartView(series, axisX, axisY);
    view->setObjectName(QStringLiteral("DBChart1"));
    // The feed has to exist before the first search below, because showing a run clears and fills
    // it. It is the one that keeps axisX; the window itself has no use for it.
    feed_ = new ChartFeed(series, axisX, axisY);
    auto *plot = new QVBoxLayout;
    plot->addWidget(view, 1);
    auto *range = new QHBoxLayout;
    rmax = new QLineEdit;
    rmin = new QLineEdit;
    range->addWidget(new QLabel(QStringLiteral("Y轴最大值")));
    range->addWidget(rmax);
    range->addWidget(new QLabel(QStringLiteral("最小值")));
    range->addWidget(rmin);
    auto *set = new QPushButton(QStringLiteral("设定"));
    range->addWidget(set);
    plot->addLayout(range);
    columns->addLayout(plot, 3);
    layout->addWidget(detail, 3);

    connect(find, &QPushButton::clicked, this, &Tfmcljc::act_findExecute);
    connect(ekey, &QLineEdit::returnPressed, this, &Tfmcljc::act_findExecute);
    connect(set, &QPushButton::clicked, this, &Tfmcljc::setRangeClick);
    connect(DBGridEh1, &QTableView::doubleClicked, this, &Tfmcljc::act_editExecute);
    // Connected only after setModel(), which gives the view a new selection model; a connection
    // made earlier would not reach it.
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &Tfmcljc::d_showDataChange);
    act_findExecute();
    restoreGridWidths();
}

Tfmcljc::~Tfmcljc()
{
    // The feed was created without a parent, so the window has to delete it itself.
    delete feed_;
}

void Tfmcljc::act_findExecute()
{
    if (!KeywordFits(ekey->text()))
        return;
    QString statement = QStringLiteral(
        "SELECT id, mc AS 检测名称, dwmc AS 测量信号, cs1 AS 参数一, cs2 AS 参数二 FROM cljl");
    QVariantList params;
    AppendNameFilter(statement, params, ekey->text());
    statement += QStringLiteral(" ORDER BY id DESC");
    d_show->open(statement, params);
    // Column 0 carries the id that currentId() reads; it must stay in the query although the user
    // does not see it.
    DBGridEh1->hideColumn(0);
    // Column 1 is taken because column 0 is hidden.
    if (d_show->rowCount() > 0)
        DBGridEh1->setCurrentIndex(d_show->index(0, 1));
    // An empty result makes no row current and so sends no signal; this call then clears the
    // samples, chart and counter of the run shown before.
    d_showDataChange();
}

int Tfmcljc::currentId() const
{
    const int row = DBGridEh1->currentIndex().row();
    // With no current index the row is -1, which gives 0, the value callers take as "no run".
    return row >= 0 && row < d_show->rowCount() ? d_show->record(row).value(0).toInt() : 0;
}

void Tfmcljc::d_showDataChange()
{
    const int row = DBGridEh1->currentIndex().row();
    lbl->setText(RowCounterText(row, d_show->rowCount()));
    const int id = currentId();
    // Emptied before the id is tested, so that a list without a current run does not keep the last
    // run's data.
    shown_.clear();
    feed_->clear();
    if (id == 0) {
        d_sub->reset();
        footer->clear();
        return;
    }
    // Loading gives the base unit (the first sample's), the extremes by rule A and the mask.
    shown_.load(MonitorStore::LoadSamples(id));
    const RecordRow run = MonitorStore::Load(id);
    // This changes the shared link, not a copy: browsing the list leaves the link at the signal of
    // the run last shown. The code is set before the link is asked for the display format.
    link_->SignalCode = run.value(QStringLiteral("dwh")).toString();
    QString one = link_->DisplayFormat(true, 0);
    const QString jd1 = run.value(QStringLiteral("jd1")).toString();
    const QString jd = run.value(QStringLiteral("jd")).toString();
    // A mask stored with the run takes precedence over the link's format for that signal.
    if (!IsBlank(jd1))
        one = jd1;
    // An empty second format makes the model show plain numbers.
    d_sub->setFormats(one, IsBlank(jd) ? QString() : jd);
    d_sub->reset();
    QList<QPointF> points;
    points.reserve(shown_.samples().size());
    double sum = 0;
    for (const MonitorSample &s : shown_.samples()) {
        // Samples may carry different units, so each is converted to the run's base unit to share
        // one axis.
        points.append(QPointF(s.xh, ToBaseUnitA(s.xssj, s.dw, shown_.baseUnit())));
        sum += s.xssj;
    }
    feed_->load(points, shown_.largest(), shown_.smallest());
    axisY->setLabelFormat(AxisLabelFormat(shown_.maskOne()));
    // Read back after load() has fitted the axis, so the two edits show the range in force.
    rmax->setText(GeneralNumberText(axisY->max()));
    rmin->setText(GeneralNumberText(axisY->min()));
    // Besides blanking the text, this test keeps the mean from dividing by zero.
    if (points.isEmpty())
        footer->clear();
    else
        footer->setText(QStringLiteral("平均值 %1").arg(FormatFloat(one.isEmpty() ? QStringLiteral("0.0000") : one,
                                                                   sum / points.size())));
}

void Tfmcljc::setRangeClick()
{
    // The typed range lasts until another run is shown, since loading fits the Y axis anew.
    SetAxisRange(axisY, rmax->text(), rmin->text());
}

void Tfmcljc::openEditor(int mode, int id)
{
    if (IsBlank(link_->DeviceId)) {
        ShowInfo(QStringLiteral("请联机后再进行本次操作！"));
        return;
    }
    // The run window lives on the stack and exec() blocks, so it is gone when this method ends.
    // Mode 0 with id 0 records a new run, mode 1 continues the given one.
    Tfmcljcbj run(mode, id, link_, this, device);
    if (run.exec() == QDialog::Accepted)
        act_findExecute();
}

void Tfmcljc::act_addExecute()
{
    openEditor(0, 0);
}

void Tfmcljc::act_editExecute()
{
    // The toolbar button can be pressed with an empty list, unlike the double click, which needs a
    // row.
    if (currentId() == 0) {
        ShowInfo(QStringLiteral("没有数据可提供操作！"));
        return;
    }
    openEditor(1, currentId());
}

void Tfmcljc::act_delExecute()
{
    const int id = currentId();
    if (id == 0) {
        ShowInfo(QStringLiteral("没有数据可提供操作！"));
        return;
    }
    // Taken before the delete, while the row is still in the list; field 1 is the run's name.
    const QString name = d_show->record(DBGridEh1->currentIndex().row()).value(1).toString();
    if (!ConfirmYesNo(QStringLiteral("确定要删除该 '%1' 测量监测吗？").arg(name)))
        return;
    // One transaction: a failed delete leaves the run and all its samples in place.
    const bool removed = MonitorStore::Remove(id);
    // The list is read again whether or not the delete worked, so it shows what the database
    // holds.
    act_findExecute();
    if (removed)
        ShowInfo(QStringLiteral("删除成功！"));
}

// Exports the samples of the current run, not the list of runs. There must be no early return
// between ShowWait and HideWait, or the wait display would stay.
void Tfmcljc::act_dcExecute()
{
    ShowWait();
    if (dm)
        (void)dm->ExportGridToXls(DBGridEh2);
    HideWait();
}
