/*
 * Lets the user tick gas components and pick a metering and a combustion temperature. The rows
 * come from table newgas, and each tick is written back to it as soon as it changes, independently
 * of how the dialog ends. The metering choice decides which combustion temperatures are offered,
 * and the dialog is accepted only when both are set. The flag loading_ is shared by the row loader
 * and the tick handler, so that changes made by the code are not stored as user ticks.
 */
#include "gas_component_picker.h"

#include "dblink.h"
#include "grid_items.h"
#include "gas_summation.h"
#include "numtext.h"
#include "publicfun.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Must match the header labels and the item order in appendRow; the select in loadRows uses a
// different order, with id before isck.
enum Column { ColTick, ColId, ColName, ColMolarMass };
}

Tfmgassel::Tfmgassel(QWidget *parent)
    : QDialog(parent)
    , grid_(new QTableView(this))
    , model_(new QStandardItemModel(0, 4, this))
    , metering_(new QComboBox(this))
    , combustion_(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("天然气组分选择"));
    setObjectName(QStringLiteral("fmgassel"));
    model_->setHorizontalHeaderLabels({QStringLiteral("选择"), QStringLiteral("序号"), QStringLiteral("组分"), QStringLiteral("摩尔质量")});
    grid_->setModel(model_);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);

    metering_->setObjectName(QStringLiteral("cbMetering"));
    metering_->addItems({QStringLiteral("0"), QStringLiteral("15"), QStringLiteral("20")});
    // Filling an empty combo box selects its first entry, so the selection is removed to make the
    // user choose. The signal is connected further down, so refillCombustion does not run here.
    metering_->setCurrentIndex(-1);
    combustion_->setObjectName(QStringLiteral("cbCombustion"));
    combustion_->addItem(QString());

    auto *ok = new QPushButton(QStringLiteral("选择"), this);
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("计量温度 ℃"), this));
    top->addWidget(metering_);
    top->addWidget(new QLabel(QStringLiteral("燃烧温度 ℃"), this));
    top->addWidget(combustion_);
    top->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
    resize(460, 520);

    connect(metering_, &QComboBox::currentIndexChanged, this, &Tfmgassel::refillCombustion);
    connect(ok, &QPushButton::clicked, this, &Tfmgassel::choose);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // A tick is stored at once, so it is kept for the next use even when the picker is closed.
    connect(model_, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        // Editing any item raises this signal, but only the tick column is stored.
        if (loading_ || item->column() != ColTick)
            return;
        const int id = GridData(model_, item->row(), ColId, Qt::DisplayRole).toInt();
        const int ticked = item->checkState() == Qt::Checked ? 1 : 0;
        if (!dm->ExecSql(QStringLiteral("update newgas set isck=? where id=?"), {ticked, id})) {
            // The write failed, so the box goes back to its former state to match the table.
            // Without the flag, setCheckState would re-enter this handler and send a second
            // update.
            loading_ = true;
            item->setCheckState(ticked ? Qt::Unchecked : Qt::Checked);
            loading_ = false;
        }
    });
    loadRows();
}

void Tfmgassel::loadRows()
{
    loading_ = true;
    // Drops the rows but keeps the headers; if the query fails, the grid stays empty.
    model_->setRowCount(0);
    QSqlQuery q(dm->ADOC);
    if (dm->OpenQuery(q, QStringLiteral("select id, isck, mc, mol from newgas order by id"))) {
        while (q.next()) {
            auto *tick = new QStandardItem;
            tick->setCheckable(true);
            tick->setEditable(false);
            tick->setCheckState(q.value(1).toInt() ? Qt::Checked : Qt::Unchecked);
            auto *id = new QStandardItem;
            // Stored as an int under the display role, which is where the tick handler reads the
            // key for its update.
            id->setData(q.value(0).toInt(), Qt::DisplayRole);
            auto *name = new QStandardItem(q.value(2).toString());
            auto *mol = new QStandardItem(GeneralNumberText(q.value(3).toDouble()));
            for (QStandardItem *i : {id, name, mol})
                i->setEditable(false);
            model_->appendRow({tick, id, name, mol});
        }
    }
    loading_ = false;
}

void Tfmgassel::refillCombustion()
{
    combustion_->clear();
    combustion_->addItems(CombustionTemperatures(metering_->currentText()));
    // Clears the automatic selection of the first entry. Even metering 15, which offers just 15,
    // needs an explicit choice.
    combustion_->setCurrentIndex(-1);
}

void Tfmgassel::choose()
{
    if (IsBlank(metering_->currentText())) {
        ShowInfo(QStringLiteral("请选择计量温度！"));
        metering_->setFocus();
        return;
    }
    if (IsBlank(combustion_->currentText())) {
        ShowInfo(QStringLiteral("请选择燃烧温度！"));
        combustion_->setFocus();
        return;
    }
    // Reached only with both temperatures set; the caller can then read them from the two combo
    // boxes.
    accept();
}
