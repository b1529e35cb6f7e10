/*
 * Lists the stored calibration tasks in an upper grid and the points of the current one in a lower
 * grid. act_findExecute fills tasks_ and makes the first row current; a change of row leads to
 * d_showDataChange, which reads that task's points and sets their titles and columns. Editing,
 * deleting and a finished upload come back to act_findExecute to refresh the list. The points pass
 * from pointRows_ through points_ to the grid, and view keeps the chosen column set from one task
 * to the next. The queries here use the global dm, which must exist before a search runs.
 */
#include "task_window.h"

#include "dblink.h"
#include "device_link.h"
#include "publicfun.h"
#include "reply_parser.h"
#include "single_window.h"
#include "task_editor.h"
#include "task_records.h"
#include "calibrator_state.h"
#include "uploads.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// The window deletes itself on closing (WA_DeleteOnClose); a QPointer then turns null by itself,
// so no stale address is left for the next OpenTaskWindow.
QPointer<Tfmjzrw> fmjzrw;

namespace {
// The task grid's columns and titles; the other columns of taskjl stay hidden.
const std::pair<const char *, const char *> kTaskColumns[] = {
    {"bh", "编号"},       {"name", "任务名称"},   {"sbbh", "设备编号"},   {"sbmc", "设备名称"},
    {"sbxh", "设备型号"}, {"sjdw", "送检单位"},   {"jddj", "精度等级"},   {"zzcj", "制造厂家"},
    {"rq", "校准日期"},   {"jdjl", "检定结论"},   {"b_dswc", "读数误差"}, {"b_mcwc", "满程误差"},
    {"sc_xh", "输出信号"}, {"cl_xh", "测量信号"}, {"wd", "环境温度"},     {"sd", "环境湿度"},
};

// The caller must not delete the returned button: addWidget hands it to the bar.
QToolButton *toolButton(QToolBar *bar, const QString &text, const QString &name)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(button);
    return button;
}
} // namespace

Tfmjzrw::Tfmjzrw(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fmjzrw"));
    setWindowTitle(QStringLiteral("校准任务"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar;
    RzToolButton5 = toolButton(bar, QStringLiteral("下载数据"), QStringLiteral("RzToolButton5"));
    act_edit = toolButton(bar, QStringLiteral("修改"), QStringLiteral("act_edit"));
    act_del = toolButton(bar, QStringLiteral("删除"), QStringLiteral("act_del"));
    QToolButton *act_close = toolButton(bar, QStringLiteral("退出"), QStringLiteral("act_close"));
    layout->addWidget(bar);

    auto *filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("日期")));
    dd1 = new QDateEdit;
    dd1->setObjectName(QStringLiteral("dd1"));
    dd1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dd1->setCalendarPopup(true);
    filter->addWidget(dd1);
    filter->addWidget(new QLabel(QStringLiteral("截至")));
    dd2 = new QDateEdit;
    dd2->setObjectName(QStringLiteral("dd2"));
    dd2->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dd2->setCalendarPopup(true);
    filter->addWidget(dd2);
    filter->addWidget(new QLabel(QStringLiteral("关键字")));
    ekey = new QLineEdit;
    ekey->setObjectName(QStringLiteral("ekey"));
    filter->addWidget(ekey, 1);
    act_find = new QPushButton(QStringLiteral("查找"));
    act_find->setObjectName(QStringLiteral("act_find"));
    filter->addWidget(act_find);
    lbl = new QLabel;
    lbl->setObjectName(QStringLiteral("lbl"));
    filter->addWidget(lbl);
    layout->addLayout(filter);

    auto *split = new QSplitter(Qt::Vertical);
    DBGridEh1 = new QTableView;
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    tasks_ = new QSqlQueryModel(this);
    DBGridEh1->setModel(tasks_);
    split->addWidget(DBGridEh1);

    auto *lower = new QWidget;
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    auto *switchRow = new QHBoxLayout;
    RzBitBtn3 = new QPushButton(QStringLiteral("数据切换"));
    RzBitBtn3->setObjectName(QStringLiteral("RzBitBtn3"));
    switchRow->addWidget(RzBitBtn3);
    switchRow->addStretch();
    lowerLayout->addLayout(switchRow);
    DBGridEh2 = new QTableView;
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh2->horizontalHeader()->setDefaultSectionSize(110);
    // pointRows_ holds the query's rows, and points_ lays the titles and red text over them. The
    // grid gets no model yet; d_showDataChange attaches points_ once a task is current.
    pointRows_ = new QSqlQueryModel(this);
    points_ = new taskrecords::PointModel(this);
    points_->setSourceModel(pointRows_);
    lowerLayout->addWidget(DBGridEh2, 1);
    split->addWidget(lower);
    layout->addWidget(split, 1);

    connect(act_find, &QPushButton::clicked, this, &Tfmjzrw::act_findExecute);
    connect(RzToolButton5, &QToolButton::clicked, this, &Tfmjzrw::RzToolButton5Click);
    connect(act_edit, &QToolButton::clicked, this, &Tfmjzrw::act_editExecute);
    connect(act_del, &QToolButton::clicked, this, &Tfmjzrw::act_delExecute);
    connect(act_close, &QToolButton::clicked, this, [this] { CloseChildWindow(this); });
    connect(RzBitBtn3, &QPushButton::clicked, this, &Tfmjzrw::RzBitBtn3Click);
    connect(DBGridEh1, &QTableView::doubleClicked, this, &Tfmjzrw::act_editExecute);
    // setModel gives the view a new selection model, so this must come after it. A later setModel
    // on this grid would lose the connection, which is why a search only changes the query inside
    // tasks_.
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &Tfmjzrw::d_showDataChange);

    // The parser runs the search when a task upload ends while this window is open.
    if (ReplyParser *parser = dm && dm->Link ? ParserOf(*dm->Link) : nullptr)
        connect(&parser->uploads(), &UploadWriter::taskUploadEnded, this, &Tfmjzrw::act_findExecute);
}

// Only the first show sets the dates and searches; later ones keep what the user entered. Opened
// on 2024-05-10, the range is 2023-05-10 to 2024-05-10.
void Tfmjzrw::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shown_)
        return;
    // Set before the search, so that a show event arriving during it cannot start another.
    shown_ = true;
    const QDate today = QDate::currentDate();
    dd1->setDate(today.addYears(-1));
    dd2->setDate(today);
    act_findExecute();
}

void Tfmjzrw::act_findExecute()
{
    // Checked before the wait popup appears, so this early return has no popup to take down.
    if (!KeywordFits(ekey->text()))
        return;
    ShowWait();
    const taskrecords::Search search = taskrecords::SearchStatement(dd1->date(), dd2->date(), ekey->text());
    QSqlQuery q(dm->ADOC);
    // The model takes over the finished query. After a failure, which OpenQuery has reported, the
    // cleared model has no columns or rows, so the steps below find nothing to show and the point
    // grid is emptied too.
    if (dm->OpenQuery(q, search.statement, search.params))
        tasks_->setQuery(std::move(q));
    else
        tasks_->clear();
    // The counter reads the whole result.
    while (tasks_->canFetchMore())
        tasks_->fetchMore();
    const QSqlRecord record = tasks_->record();
    for (int c = 0; c < record.count(); ++c)
        DBGridEh1->setColumnHidden(c, true);
    // Counts the places filled from the left. If bh stands at visual position 3, it moves to 0 and
    // the sections from 0 to 2 shift right by one; each column's position is therefore asked for
    // again just before its move.
    int shownAt = 0;
    for (const auto &[field, title] : kTaskColumns) {
        const int c = record.indexOf(QLatin1String(field));
        if (c < 0)
            continue;
        tasks_->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(title));
        DBGridEh1->setColumnHidden(c, false);
        DBGridEh1->horizontalHeader()->moveSection(DBGridEh1->horizontalHeader()->visualIndex(c), shownAt++);
    }
    HideWait();
    if (tasks_->rowCount() > 0)
        DBGridEh1->setCurrentIndex(tasks_->index(0, record.indexOf(QStringLiteral("bh"))));
    // Needed for an empty result: no row becomes current then, and the old counter and points
    // would stay.
    d_showDataChange();
}

// Reads by column name from the whole record, so hidden columns such as id and cl_dwh work too.
// Without a current row the text is empty.
QString Tfmjzrw::currentField(const QString &column) const
{
    const QModelIndex current = DBGridEh1->currentIndex();
    if (!current.isValid())
        return QString();
    return tasks_->record(current.row()).value(column).toString();
}

// An empty text converts to 0, which editing and deleting refuse by their id <= 0 test.
int Tfmjzrw::currentTaskId() const
{
    return currentField(QStringLiteral("id")).toInt();
}

void Tfmjzrw::d_showDataChange()
{
    const QModelIndex current = DBGridEh1->currentIndex();
    const int count = tasks_->rowCount();
    // Rows count from 0, the label from 1: row 2 of 12 reads 3 of 12, and no current row reads 0.
    lbl->setText(QStringLiteral("当前:") + QString::number(current.isValid() ? current.row() + 1 : 0)
                 + QStringLiteral("/总计：") + QString::number(count));
    if (!current.isValid() || count == 0) {
        pointRows_->clear();
        DBGridEh2->setModel(nullptr);
        return;
    }
    const bool switchTask = taskrecords::IsSwitchTask(currentField(QStringLiteral("cl_xh")));
    points_->setTitles(taskrecords::PointTitles(QStringLiteral("标准点"), currentField(QStringLiteral("cl_dwh")),
                                                currentField(QStringLiteral("sc_dwh")), switchTask));
    QSqlQuery q(dm->ADOC);
    if (!dm->OpenQuery(q, taskrecords::PointStatement(), {currentTaskId()})) {
        pointRows_->clear();
        DBGridEh2->setModel(nullptr);
        return;
    }
    pointRows_->setQuery(std::move(q));
    const QStringList captions{QStringLiteral("序号"), QStringLiteral("标准值")};
    for (int c = 0; c < captions.size(); ++c)
        pointRows_->setHeaderData(c, Qt::Horizontal, captions.at(c));
    // Attached before columns are hidden, because a grid without a model has no columns to hide.
    if (DBGridEh2->model() != points_)
        DBGridEh2->setModel(points_);
    // wc1 and wc2 stay in the model, since the red marks depend on them, but are not shown.
    DBGridEh2->setColumnHidden(taskrecords::ColWc1, true);
    DBGridEh2->setColumnHidden(taskrecords::ColWc2, true);
    RzBitBtn3->setVisible(!switchTask);
    applyView();
    // Must follow applyView, which shows f33 and f34 again in view 0 or 1.
    if (switchTask) {
        DBGridEh2->setColumnHidden(taskrecords::ColF33, true);
        DBGridEh2->setColumnHidden(taskrecords::ColF34, true);
    }
}

// View 0 shows all four columns, 1 only f33 and f34, 2 only f23 and f24. It sets both pairs each
// time, so the result does not depend on the view before.
void Tfmjzrw::applyView()
{
    if (!DBGridEh2->model())
        return;
    for (int c : {taskrecords::ColF23, taskrecords::ColF24})
        DBGridEh2->setColumnHidden(c, !taskrecords::RawShown(view));
    for (int c : {taskrecords::ColF33, taskrecords::ColF34})
        DBGridEh2->setColumnHidden(c, !taskrecords::ConvertedShown(view));
}

void Tfmjzrw::RzBitBtn3Click()
{
    view = taskrecords::NextView(view);
    applyView();
}

// Only asks for the upload; the list changes later, when the parser's taskUploadEnded signal
// starts the search.
void Tfmjzrw::RzToolButton5Click()
{
    TBjb *link = dm ? dm->Link : nullptr;
    if (!link || IsBlank(link->DeviceId)) {
        ShowInfo(QStringLiteral("请联机后再进行本次操作！"));
        return;
    }
    if (!ConfirmYesNo(QStringLiteral("确定要下载校准任务中的数据吗？")))
        return;
    // The parser shows the wait popup, stores the tasks and runs the search at the end; an
    // upload that never comes or stops short is said there.
    if (link->Device)
        (void)RequestUpload(*link->Device, UploadWriter::UploadKind::Task);
}

void Tfmjzrw::act_editExecute()
{
    const int id = currentTaskId();
    if (id <= 0) {
        ShowInfo(QStringLiteral("没有数据可提供操作！"));
        return;
    }
    QPointer<Tfmjzrw> alive(this);
    Tfmjzrwbj editor(this);
    editor.RecordId = id;
    editor.EditMode = 1;
    const int result = editor.exec();
    // A cancelled edit leaves the list and its current row alone; an accepted one searches again,
    // which puts the current row back to the first.
    if (alive && result == QDialog::Accepted)
        act_findExecute();
}

void Tfmjzrw::act_delExecute()
{
    // Read before the question, so the task deleted is the one named there, even if the list is
    // read again meanwhile.
    const int id = currentTaskId();
    if (id <= 0) {
        ShowInfo(QStringLiteral("没有数据可提供操作！"));
        return;
    }
    if (!ConfirmYesNo(QStringLiteral("确定要删除编号为 '") + currentField(QStringLiteral("bh")) + QStringLiteral("' 校准任务吗？")))
        return;
    if (!taskrecords::DeleteTask(id))
        return; // the failing statement has shown its error; nothing was deleted
    act_findExecute();
    ShowInfo(QStringLiteral("删除成功！"));
}

void OpenTaskWindow()
{
    ShowSingleWindow(fmjzrw, [] { return new Tfmjzrw; });
}
