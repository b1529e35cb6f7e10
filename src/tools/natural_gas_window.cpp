/*
 * Calculates natural gas properties from a table of components whose volume fractions the user
 * types in. Choosing a metering and combustion temperature loads the component data for that pair
 * from the database into a grid, and only the fraction column can be edited. The grid is the
 * working store: the running sum and the final calculation both read it back through rows().
 * Components must be loaded before calculating, because the stored metering temperature also goes
 * into the calculation.
 */
#include "natural_gas_window.h"

#include "dblink.h"
#include "grid_items.h"
#include "gas_component_picker.h"
#include "numtext.h"
#include "publicfun.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The order is shared by the header labels and by the item list loadComponents builds, so a column
// added or moved here must be changed in both places. ColumnCount is no column, just their number.
enum WxColumn { ColXh, ColMc, ColTj, ColMol, ColMolfs, ColZ1, ColB1, ColHr, ColDr, ColumnCount };

// The result fields: object name, caption.
const QList<QPair<QString, QString>> kResults = {
    {QStringLiteral("metering"), QStringLiteral("计量温度 ℃")},
    {QStringLiteral("combustion"), QStringLiteral("燃烧温度 ℃")},
    {QStringLiteral("Z"), QStringLiteral("压缩因子 Z")},
    {QStringLiteral("density"), QStringLiteral("密度 kg/m³")},
    {QStringLiteral("relativeDensity"), QStringLiteral("相对密度")},
    {QStringLiteral("superior"), QStringLiteral("高位发热量 MJ/m³")},
    {QStringLiteral("inferior"), QStringLiteral("低位发热量 MJ/m³")},
    {QStringLiteral("wobbe"), QStringLiteral("沃泊指数 MJ/m³")},
    {QStringLiteral("tonneVolume"), QStringLiteral("每吨体积 m³")},
    {QStringLiteral("molarDensity"), QStringLiteral("摩尔密度 kmol/m³")},
};

// Blank or unreadable text counts as 0. That suits the running sum while cells are being filled,
// but computeParameters has to check the typed fractions itself before it relies on these numbers.
double cellNumber(const QStandardItemModel *m, int row, int column)
{
    double v = 0;
    return ParseDecimal(GridText(m, row, column), &v) ? v : 0.0;
}

} // namespace

Tfmwxjs::Tfmwxjs(QWidget *parent)
    : QDialog(parent)
    , grid_(new QTableView(this))
    , model_(new QStandardItemModel(0, ColumnCount, this))
    , sum_(new QLabel(this))
{
    setWindowTitle(QStringLiteral("天然气物性计算"));
    setObjectName(QStringLiteral("fmwxjs"));
    model_->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("组分"), QStringLiteral("体积分数"),
                                       QStringLiteral("摩尔质量"), QStringLiteral("摩尔分数"), QStringLiteral("压缩因子"),
                                       QStringLiteral("求和因子"), QStringLiteral("高位发热量"), QStringLiteral("低位发热量")});
    grid_->setModel(model_);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->verticalHeader()->hide();
    sum_->setObjectName(QStringLiteral("lbSum"));

    auto *results = new QFormLayout;
    // The object names double as keys: loadComponents and computeParameters find the fields by
    // them, so a name changed in kResults must be changed there too.
    for (const auto &[name, caption] : kResults) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        // Wide enough for the longest result ("0.000000" after six integer digits).
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000000.0000000")) + 16);
        results->addRow(caption, edit);
    }
    auto *choose = new QPushButton(QStringLiteral("选择组分"), this);
    auto *compute = new QPushButton(QStringLiteral("计算参数"), this);
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    choose->setObjectName(QStringLiteral("btChoose"));
    compute->setObjectName(QStringLiteral("btCompute"));
    // Push buttons in a dialog are auto-default, so pressing Enter could set one off while the
    // user is filling in fractions.
    for (QPushButton *b : {choose, compute, close})
        b->setAutoDefault(false);
    auto *left = new QVBoxLayout;
    left->addWidget(grid_);
    auto *footer = new QHBoxLayout;
    footer->addStretch();
    footer->addWidget(new QLabel(QStringLiteral("合计"), this));
    footer->addWidget(sum_);
    left->addLayout(footer);
    auto *right = new QVBoxLayout;
    right->addLayout(results);
    right->addStretch();
    right->addWidget(choose);
    right->addWidget(compute);
    right->addWidget(close);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addLayout(right, 1);
    resize(960, 560);

    connect(choose, &QPushButton::clicked, this, &Tfmwxjs::chooseComponents);
    connect(compute, &QPushButton::clicked, this, &Tfmwxjs::computeParameters);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The column test keeps the sum from being recalculated for each mole fraction that
    // computeParameters writes into the same model.
    connect(model_, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        if (item->column() == ColTj)
            updateSum();
    });
    updateSum();
}

void Tfmwxjs::chooseComponents()
{
    Tfmgassel picker(this);
    if (picker.exec() != QDialog::Accepted)
        return;
    loadComponents(picker.meteringCombo()->currentText(), picker.combustionCombo()->currentText());
}

// Both early returns come before anything is changed, so a pair that is not offered or a failed
// query leaves the previous components and temperatures in place.
bool Tfmwxjs::loadComponents(const QString &metering, const QString &combustion)
{
    // Column names are built only from the pairs the picker offers.
    if (!CombustionTemperatures(metering).contains(combustion))
        return false;
    QSqlQuery q(dm->ADOC);
    // %1 is the metering and %2 the combustion temperature, and the heating value columns put
    // combustion first. With metering 20 and combustion 25 the query reads z20, b20, lxtg2520 and
    // lxtd2520.
    const QString statement = QStringLiteral("select mc, mol, z%1, b%1, lxtg%2%1, lxtd%2%1 from newgas where isck<>0 order by id")
                                  .arg(metering, combustion);
    if (!dm->OpenQuery(q, statement))
        return false;
    metering_ = metering;
    combustion_ = combustion;
    findChild<QLineEdit *>(QStringLiteral("metering"))->setText(metering);
    findChild<QLineEdit *>(QStringLiteral("combustion"))->setText(combustion);
    // The view must see every row arrive, so the model's signals stay on; appending raises no
    // itemChanged.
    model_->setRowCount(0);
    int xh = 0;
    while (q.next()) {
        QList<QStandardItem *> items;
        // Items are added in WxColumn order. The two empty ones are the volume fraction, which the
        // user fills in, and the mole fraction, which computeParameters writes.
        items << new QStandardItem(QString::number(++xh)) << new QStandardItem(q.value(0).toString()) << new QStandardItem;
        items << new QStandardItem(GeneralNumberText(q.value(1).toDouble())) << new QStandardItem;
        // Query fields 2 to 5 land in grid columns 5 to 8, from ColZ1 to ColDr, because the grid
        // has the two extra empty columns before them.
        for (int c = 2; c <= 5; ++c)
            items << new QStandardItem(GeneralNumberText(q.value(c).toDouble()));
        for (QStandardItem *i : items)
            i->setEditable(false);
        items[ColTj]->setEditable(true);
        model_->appendRow(items);
    }
    // Needed here because loading does not trigger the itemChanged handler; the sum would
    // otherwise still show the fractions of the previous components.
    updateSum();
    return true;
}

// Gives one entry per grid row in the same order, which computeParameters relies on when it writes
// results back by index. The mole fraction is not read, as it is an output.
QList<GasComponentRow> Tfmwxjs::rows() const
{
    QList<GasComponentRow> rows;
    for (int r = 0; r < model_->rowCount(); ++r) {
        GasComponentRow row;
        row.xh = GridText(model_, r, ColXh).toInt();
        row.mc = GridText(model_, r, ColMc);
        row.tj = cellNumber(model_, r, ColTj);
        row.mol = cellNumber(model_, r, ColMol);
        row.z1 = cellNumber(model_, r, ColZ1);
        row.b1 = cellNumber(model_, r, ColB1);
        row.hr = cellNumber(model_, r, ColHr);
        row.dr = cellNumber(model_, r, ColDr);
        rows << row;
    }
    return rows;
}

void Tfmwxjs::updateSum() { sum_->setText(GeneralNumberText(VolumeFractionSum(rows()))); }

void Tfmwxjs::computeParameters()
{
    if (model_->rowCount() == 0) {
        ShowInfo(QStringLiteral("请先点击“选择组分”选择天然气组分！"));
        return;
    }
    // A fraction that is not a number would count as 0 and change every result unseen; an
    // empty cell is 0.
    for (int r = 0; r < model_->rowCount(); ++r) {
        const QString typed = GridText(model_, r, ColTj);
        double v = 0;
        if (!IsBlank(typed) && !ParseDecimal(typed, &v)) {
            ShowInfo(QStringLiteral("请输入正确的体积分数：%1").arg(GridText(model_, r, ColMc)));
            grid_->setCurrentIndex(model_->index(r, ColTj));
            return;
        }
    }
    // The calculation works on this copy and leaves the mole fractions in it, from where they are
    // written to the grid below.
    QList<GasComponentRow> work = rows();
    // A sum other than 1 brings a notice but does not stop the calculation. Fractions of 0.9 and
    // 0.05, for instance, add up to 0.95 and are still calculated as typed.
    if (!SameDecimal(VolumeFractionSum(work), 1.0))
        ShowInfo(QStringLiteral("请注意，体积含量总和不为 1 ，按确定后继续运算！"));
    const GasSummationResult r = ComputeSummationFactor(work, metering_.toInt());
    for (int i = 0; i < work.size(); ++i)
        GridItem(model_, i, ColMolfs)->setText(GeneralNumberText(work[i].molfs));
    // If the result is not valid, each of the eight fields is emptied, so numbers from an earlier
    // calculation do not remain beside the new input.
    const auto show = [this, &r](const QString &name, const QString &mask, double value) {
        findChild<QLineEdit *>(name)->setText(r.valid ? FormatFloat(mask, value) : QString());
    };
    const QString six = QStringLiteral("0.000000");
    show(QStringLiteral("Z"), six, r.Z);
    show(QStringLiteral("density"), six, r.density);
    show(QStringLiteral("relativeDensity"), six, r.relativeDensity);
    show(QStringLiteral("superior"), six, r.superior);
    show(QStringLiteral("inferior"), six, r.inferior);
    show(QStringLiteral("wobbe"), six, r.wobbe);
    show(QStringLiteral("tonneVolume"), QStringLiteral("0.00"), r.tonneVolume);
    show(QStringLiteral("molarDensity"), six, r.molarDensity);
}

// An unknown name gives an empty string, the same answer as a field that has no result yet.
QString Tfmwxjs::resultText(const QString &name) const
{
    const auto *edit = findChild<QLineEdit *>(name);
    return edit ? edit->text() : QString();
}
