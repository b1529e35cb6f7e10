/*
 * Shows the stored programs in an upper grid and the steps of the current one in a lower grid. A
 * search reloads the upper grid, and each change of its current row reloads the lower one by that
 * row's id. The toolbar actions take their program from currentId() and pass it with a mode to
 * openEditor(), which searches again after a save.
 */
#include "program_list.h"

#include "dblink.h"
#include "icons.h"
#include "program_editor.h"
#include "program_store.h"
#include "publicfun.h"
#include "run_list_parts.h"
#include "calibrator_state.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

// Turns null by itself when the window, which deletes itself on closing, is gone.
QPointer<Tfmcksc> fmcksc;

Tfmcksc::Tfmcksc(TBjb *link, QWidget *parent)
    : SingleWindow(parent)
    , link_(link)
{
    setObjectName(QStringLiteral("fmcksc"));
    setWindowTitle(QStringLiteral("程控输出"));
    setAttribute(Qt::WA_DeleteOnClose);
    Tfmico *icons = Tfmico::instance();
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addAction(icons->icon(Tfmico::Add), QStringLiteral("新增"), this, &Tfmcksc::act_addExecute);
    bar->addAction(icons->icon(Tfmico::Edit), QStringLiteral("修改"), this, &Tfmcksc::act_editExecute);
    bar->addAction(icons->icon(Tfmico::Delete), QStringLiteral("删除"), this, &Tfmcksc::act_delExecute);
    bar->addAction(icons->icon(Tfmico::Copy), QStringLiteral("复制"), this, &Tfmcksc::RzToolButton5Click);
    bar->addAction(icons->icon(Tfmico::Run), QStringLiteral("执行"), this, &Tfmcksc::act_doExecute);
    bar->addAction(icons->icon(Tfmico::Close), QStringLiteral("退出"), this, &QWidget::close);
    layout->addWidget(bar);
    QPushButton *find = nullptr;
    // The helper creates the search field, button and counter label and hands them back through
    // these arguments; the connections below rely on them.
    layout->addLayout(KeywordSearchRow(ekey, find, lbl));

    d_show = new SqlListModel(this);
    d_sub = new SqlListModel(this);
    DBGridEh1 = ReadOnlyRowGrid(QStringLiteral("DBGridEh1"));
    DBGridEh2 = ReadOnlyRowGrid(QStringLiteral("DBGridEh2"));
    DBGridEh1->setModel(d_show);
    DBGridEh2->setModel(d_sub);
    layout->addWidget(DBGridEh1, 3);
    layout->addWidget(DBGridEh2, 2);

    connect(find, &QPushButton::clicked, this, &Tfmcksc::act_findExecute);
    connect(ekey, &QLineEdit::returnPressed, this, &Tfmcksc::act_findExecute);
    connect(DBGridEh1, &QTableView::doubleClicked, this, &Tfmcksc::act_editExecute);
    // Must follow setModel(), which gives the grid a new selection model; a connection made to the
    // earlier one would not report row changes.
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &Tfmcksc::d_showDataChange);
    act_findExecute();
}

void Tfmcksc::act_findExecute()
{
    if (!KeywordFits(ekey->text()))
        return;
    ShowWait();
    // The column order is relied on elsewhere: column 0 is the id read by currentId() and hidden
    // below, column 1 the name shown when deleting.
    QString statement = QStringLiteral(
        "SELECT id, mc AS 程控名称, xh AS 输出信号, fz1 AS 参数一, fz2 AS 参数二, printf('%.1f', ys) AS 输出延时 "
        "FROM cksc");
    QVariantList params;
    // The filter extends both the statement and its parameters, so it has to come before ORDER BY
    // is added.
    AppendNameFilter(statement, params, ekey->text());
    statement += QStringLiteral(" ORDER BY id");
    d_show->open(statement, params);
    DBGridEh1->hideColumn(0);
    HideWait();
    if (d_show->rowCount() > 0)
        DBGridEh1->setCurrentIndex(d_show->index(0, 1));
    // Called directly as well, so the counter and the steps are also brought up to date when the
    // search finds nothing and no row becomes current.
    d_showDataChange();
}

// Gives 0 when no row is current, which the actions treat as nothing chosen.
int Tfmcksc::currentId() const
{
    const int row = DBGridEh1->currentIndex().row();
    return row >= 0 && row < d_show->rowCount() ? d_show->record(row).value(0).toInt() : 0;
}

void Tfmcksc::d_showDataChange()
{
    const int row = DBGridEh1->currentIndex().row();
    lbl->setText(RowCounterText(row, d_show->rowCount()));
    d_sub->open(QStringLiteral("SELECT xh AS 序号, f AS 输出值, printf('%.1f', yss) AS 输出延时 FROM ckscsub "
                               "WHERE fid = ? ORDER BY xh"),
                {currentId()});
}

void Tfmcksc::openEditor(int mode, int id)
{
    Tfmckscbj editor(mode, id, link_, this);
    // The editor ends as accepted after a successful save. The reload puts the selection back on
    // the first row.
    if (editor.exec() == QDialog::Accepted)
        act_findExecute();
    if (mode == 99)
        DBGridEh1->setFocus();
}

void Tfmcksc::act_addExecute()
{
    openEditor(0, 0);
}

void Tfmcksc::act_editExecute()
{
    if (currentId() == 0) {
        ShowInfo(QStringLiteral("没有数据可提供操作！"));
        return;
    }
    openEditor(1, currentId());
}

// Mode 0 with an existing id makes a copy: the editor loads that program but saves it as a new
// one.
void Tfmcksc::RzToolButton5Click()
{
    if (currentId() == 0) {
        ShowInfo(QStringLiteral("请选择有效的数据源！"));
        return;
    }
    openEditor(0, currentId());
}

void Tfmcksc::act_doExecute()
{
    // A run needs a linked calibrator, unlike editing, so this is tested before the selection.
    if (IsBlank(link_->DeviceId)) {
        ShowInfo(QStringLiteral("请联机后再进行本次操作！"));
        return;
    }
    if (currentId() == 0) {
        ShowInfo(QStringLiteral("没有数据可提供操作！"));
        return;
    }
    openEditor(99, currentId());
}

void Tfmcksc::act_delExecute()
{
    const int id = currentId();
    if (id == 0) {
        ShowInfo(QStringLiteral("没有数据可提供操作！"));
        return;
    }
    // The name is read before the list is reloaded, while the current row still belongs to the
    // program being deleted.
    const QString name = d_show->record(DBGridEh1->currentIndex().row()).value(1).toString();
    if (!ConfirmYesNo(QStringLiteral("确定要删除该 '%1' 程控输出吗？").arg(name)))
        return;
    const bool removed = ProgramStore::Remove(id);
    // Reloads whether or not the removal succeeded, so the grid shows what is stored before
    // success is reported.
    act_findExecute();
    if (removed)
        ShowInfo(QStringLiteral("删除成功！"));
}
