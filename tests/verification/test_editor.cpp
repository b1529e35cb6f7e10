/*
 * Builds a form in code whose widgets can be found by object name, tag property or header role
 * instead of by C++ member. The constructor lays out the fixed fields and both grids once;
 * setReadings and setStandards then replace grid contents and can be called repeatedly. Qt parent
 * ownership frees the widgets and the model, so the member pointers stay valid only as long as the
 * editor.
 */
#include "test_editor.h"

#include "report_fields.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace reportfields;

namespace {

// The parent must already have a layout, because its result is dereferenced unchecked. Visual
// order is call order.
template <typename T>
T *tagged(QWidget *parent, const QString &name, int tag)
{
    auto *w = new T(parent);
    w->setObjectName(name);
    w->setProperty(kTagProperty, tag);
    parent->layout()->addWidget(w);
    return w;
}

// Carries the same tag as the field it captions, so the tag alone matches both; the empty object
// name keeps name lookups on the field.
QLabel *label(QWidget *parent, const QString &text, int tag)
{
    auto *l = tagged<QLabel>(parent, QString(), tag);
    l->setText(text);
    return l;
}

} // namespace

TestEditor::TestEditor(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fmtest"));
    new QVBoxLayout(this);
    label(this, QStringLiteral("证书编号"), 101);
    certificate = tagged<QLineEdit>(this, QStringLiteral("RzDBEdit3"), 101);
    label(this, QStringLiteral("委托单位"), 103);
    customer = tagged<QLineEdit>(this, QStringLiteral("RzDBEdit4"), 103);
    label(this, QStringLiteral("检定日期"), 152);
    date = tagged<QDateEdit>(this, QStringLiteral("RzDBDateTimePicker1"), 152);
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date->setDate(QDate(2026, 12, 16));
    verify = tagged<QCheckBox>(this, QStringLiteral("RzDBCheckBox1"), 511);
    verify->setText(QStringLiteral("检定"));
    calibrate = tagged<QCheckBox>(this, QStringLiteral("RzDBCheckBox2"), 512);
    calibrate->setText(QStringLiteral("校准"));
    label(this, QStringLiteral("不合格项"), 292);
    failures = tagged<QTextEdit>(this, QStringLiteral("RzDBMemo2"), 292);

    readings = tagged<QTableWidget>(this, QStringLiteral("advs2"), 0);
    // An empty list still leaves the one default title row.
    setReadings({});

    standards = tagged<QTableView>(this, QStringLiteral("DBGridEh2"), 0);
    standardsModel = new QStandardItemModel(0, 2, standards);
    const QStringList fields{QStringLiteral("mc"), QStringLiteral("bh")};
    const QStringList titles{QStringLiteral("标准设备名称"), QStringLiteral("设备编号")};
    for (int c = 0; c < 2; ++c) {
        standardsModel->setHeaderData(c, Qt::Horizontal, titles[c]);
        standardsModel->setHeaderData(c, Qt::Horizontal, fields[c], kFieldNameRole);
    }
    // Only column 0 gets a tag; column 1 is identified by its field name alone.
    standardsModel->setHeaderData(0, Qt::Horizontal, 901, kTagRole);
    standards->setModel(standardsModel);

    print = tagged<QToolButton>(this, QStringLiteral("btnPrint"), 0);
    print->setText(QStringLiteral("打印"));
    design = tagged<QPushButton>(this, QStringLiteral("btnDesign"), 0);
    design->setText(QStringLiteral("报表设计"));
}

void TestEditor::setReadings(const QStringList &values, int fixedRows)
{
    readings->clear();
    readings->setColumnCount(2);
    // Sized before filling, since setItem needs existing cells: 2 title rows and 3 values give 5
    // rows, with values starting at row 2.
    readings->setRowCount(fixedRows + values.size());
    readings->setProperty(kFixedRowsProperty, fixedRows);
    // One title row reads "示值" over the readings; two read "上行" above "示值".
    for (int r = 0; r < fixedRows; ++r) {
        readings->setItem(r, 0, new QTableWidgetItem(QStringLiteral("检定点")));
        readings->setItem(r, 1, new QTableWidgetItem(r + 1 == fixedRows ? QStringLiteral("示值") : QStringLiteral("上行")));
    }
    for (int i = 0; i < values.size(); ++i) {
        readings->setItem(fixedRows + i, 0, new QTableWidgetItem(QString::number(i)));
        readings->setItem(fixedRows + i, 1, new QTableWidgetItem(values[i]));
    }
}

void TestEditor::setStandards(const QStringList &names)
{
    // Dropping rows rather than calling clear() keeps the header titles, field names and tag set
    // in the constructor.
    standardsModel->setRowCount(0);
    // A name "A" yields the row "A", "BH-A".
    for (const QString &name : names)
        standardsModel->appendRow({new QStandardItem(name), new QStandardItem(QStringLiteral("BH-") + name)});
}
