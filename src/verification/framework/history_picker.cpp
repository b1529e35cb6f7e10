/*
 * Lists the distinct values already stored in szwd and lets the operator pick one. The first
 * showEvent calls loadList, which reads HistoryKind and RecordKind, so both must be set before the
 * dialog is shown. Choose, reached by the button or a double click, closes with OK, and the
 * selection then stays readable through ChosenValue.
 */
#include "history_picker.h"

#include "dblink.h"
#include "publicfun.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

bool LoadHistoryValues(int historyKind, const QString &recordKind, QStringList *values)
{
    values->clear();
    QSqlQuery query(dm->ADOC);
    // Any kind other than 1 falls to the places query, which ignores recordKind.
    const bool ok = historyKind == 1
        ? dm->OpenQuery(query, QStringLiteral("select distinct yjwj from szwd where djlx = ?"), {recordKind})
        : dm->OpenQuery(query, QStringLiteral("select distinct jddd from szwd"));
    if (!ok)
        return false;
    while (query.next())
        *values << query.value(0).toString();
    return true;
}

Tfmlssjsel::Tfmlssjsel(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("历史数据选择"));
    auto *layout = new QVBoxLayout(this);
    header_ = new QLabel;
    header_->setObjectName(QStringLiteral("header"));
    layout->addWidget(header_);
    q_show = new QStandardItemModel(0, 1, this);
    grid_ = new QTableView;
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setModel(q_show);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid_);
    auto *buttons = new QHBoxLayout;
    auto *choose = new QPushButton(QStringLiteral("选择"));
    auto *close = new QPushButton(QStringLiteral("关闭"));
    choose->setObjectName(QStringLiteral("choose"));
    close->setObjectName(QStringLiteral("close"));
    buttons->addStretch();
    buttons->addWidget(choose);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(choose, &QPushButton::clicked, this, &Tfmlssjsel::Choose);
    connect(grid_, &QTableView::doubleClicked, this, &Tfmlssjsel::Choose);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 360);
}

void Tfmlssjsel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog shown again keeps its first list, even if HistoryKind has changed since.
    if (!loaded_)
        loadList();
}

void Tfmlssjsel::loadList()
{
    // Set before the query, so a failed load is not repeated on the next show.
    loaded_ = true;
    const bool basis = HistoryKind == 1;
    const QString caption = basis ? QStringLiteral("依据文件选择") : QStringLiteral("检定地点选择");
    setWindowTitle(caption);
    header_->setText(caption);
    // clear() drops the header labels as well, so they are set after it.
    q_show->clear();
    q_show->setHorizontalHeaderLabels({basis ? QStringLiteral("依据文件") : QStringLiteral("检定地点")});
    QStringList values;
    LoadHistoryValues(HistoryKind, RecordKind, &values);
    for (const QString &v : values)
        q_show->appendRow(new QStandardItem(v));
    // With the first row current, ChosenValue has a value even if the operator presses the button
    // at once.
    if (!values.isEmpty())
        grid_->setCurrentIndex(q_show->index(0, 0));
}

QString Tfmlssjsel::ChosenValue() const
{
    const QModelIndex current = grid_->currentIndex();
    // Empty when no row is current, which is also how a stored empty value reads.
    if (!current.isValid())
        return QString();
    return q_show->index(current.row(), 0).data().toString();
}

void Tfmlssjsel::Choose()
{
    if (q_show->rowCount() == 0) {
        ShowInfo(QStringLiteral("请选择正确的数据！"));
        return;
    }
    accept();
}
