/*
 * Lets a person edit an order, a receipt or an invoice as one header form plus a table of lines.
 * On opening, the dialogs fill a LinesPanel from the database; edits, additions and picks change
 * only that table, and the footer sums follow its change signals. Saving runs check(), which pulls
 * in any open cell editor and refuses unreadable amounts, and write(), which reads the table back
 * into a list and hands it on with the header row. Column field names tie the table to the line
 * structs, so both directions of the copying must name the same fields.
 */
#include "business_editors.h"

#include "business_dialogs.h"
#include "dblink.h"
#include "lookup_lists.h"
#include "master_detail.h"
#include "numtext.h"
#include "pickers.h"
#include "publicfun.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

using F = FieldSpec;

// The certificate kind of an order line is picked from its list.
class KindDelegate : public CellDelegate {
public:
    using CellDelegate::CellDelegate;
    // The combo only holds the listed kinds. Text that isn't among them leaves it on its first
    // item, and committing then stores that item. An editor that is no combo goes to the base
    // class, here and in setModelData.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            combo->setCurrentText(index.data().toString());
        else
            CellDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            model->setData(index, combo->currentText());
        else
            CellDelegate::setModelData(editor, model, index);
    }

protected:
    QWidget *makeEditor(QWidget *parent, const QModelIndex &) const override
    {
        auto *combo = new QComboBox(parent);
        combo->addItems(kCertificateKinds);
        return combo;
    }
};

// An amount cell takes the text a person types; a readable one is kept as the number, any
// other text as typed, for the save to refuse by name.
class AmountDelegate : public CellDelegate {
public:
    using CellDelegate::CellDelegate;
    // A stored number is shown through GeneralNumberText. Anything else is shown as it stands, so
    // text that was refused comes back into the editor to be corrected.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QVariant v = index.data(Qt::EditRole);
        // The cast is unchecked and relies on makeEditor creating a QLineEdit; change the two
        // together, and setModelData as well.
        static_cast<QLineEdit *>(editor)->setText(v.typeId() == QMetaType::Double ? GeneralNumberText(v.toDouble()) : v.toString());
    }
    // Three outcomes: blank text empties the cell, readable text is stored as a double, and other
    // text stays a string. Typing "abc" keeps "abc" in the cell, which counts as 0 in the sums
    // until AmountProblem stops the save.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const QString text = static_cast<QLineEdit *>(editor)->text().trimmed();
        double amount = 0;
        model->setData(index, text.isEmpty() ? QVariant() : ParseAmount(text, &amount) ? QVariant(amount) : QVariant(text));
    }

protected:
    QWidget *makeEditor(QWidget *parent, const QModelIndex &) const override { return new QLineEdit(parent); }
};

// The field names are the keys by which pickField fills the form. It names only ysfs and fpnr and
// treats every other field as a customer field, so another Picker needs its own case there.
QList<QList<FieldSpec>> orderFields()
{
    return {
        {{"bh", "编号"}, {"zt", "状态", F::Combo, kOrderStates}, {"rq", "日期", F::DateTime}},
        {{"khmc", "送检单位", F::Picker, {}, 2}, {"dz", "单位地址"}},
        {{"lxdh", "电话"}, {"lxr", "联系人"}},
        {{"fhmc", "委托单位", F::Picker, {}, 2}, {"fhdz", "单位地址"}},
        {{"fhdh", "电话"}, {"fhlxr", "联系人"}},
        {{"fpkj", "发票开具", F::Combo, kParties}, {"fpyj", "发票寄送", F::Combo, kParties}, {"zskj", "证书开具", F::Combo, kParties}},
        {{"zsyj", "证书寄送", F::Combo, kParties}, {"cpyj", "产品寄送", F::Combo, kParties}},
        {{"ysfs", "邮寄方式", F::Picker}, {"bgbh", "运单号码"}, {"fpnr", "开票内容", F::Picker}},
        {{"bz", "备注", F::Text, {}, 3}},
    };
}

// Receipt and invoice share one editor class but not their header fields. The Picker names of both
// kinds are told apart in SettlementEditor::pickField, where a name without a case of its own
// opens the invoicing data.
QList<QList<FieldSpec>> settlementFields(Settlement kind)
{
    if (kind == Settlement::Receipt)
        return {
            {{"bh", "编号"}, {"skr", "收款人", F::Picker}, {"rq", "日期", F::DateTime}, {"je", "收款金额", F::Decimal}},
            {{"fkdw", "付款单位", F::Picker, {}, 2}, {"skzh", "收款账户", F::Picker}, {"yh", "优惠金额", F::Decimal}},
            {{"bz", "备注", F::Text, {}, 4}},
        };
    return {
        {{"bh", "编号"}, {"kpr", "开票人", F::Picker}, {"rq", "日期", F::DateTime}, {"kpje", "开票金额", F::Decimal}},
        {{"khmc", "开户单位", F::Picker, {}, 2}, {"khdz", "开户地址", F::Text, {}, 2}},
        {{"khdh", "电话"}, {"khyh", "开户银行"}, {"yhzh", "银行账号"}, {"nsh", "纳税号"}},
        {{"kpnr", "发票内容", F::Text, {}, 2}, {"fplx", "发票类型", F::Combo, {"增值税", "普通发票"}}, {"fpbh", "发票号码"}},
        {{"bz", "备注", F::Text, {}, 4}},
    };
}

// The positions matter as well as the names: the order editor puts its kind list on column 5
// (zslx) and starts a new line in column 1 (sbbh). Inserting a column before either means changing
// those numbers. The list is built once and shared by reference.
const QList<LinesPanel::Column> &orderLineColumns()
{
    static const QList<LinesPanel::Column> columns{{"id", "", false},        {"sbbh", "设备编号"}, {"sbmc", "名称"},
                                                   {"sbxh", "型号规格"},     {"jddj", "精度/准确度"}, {"zslx", "证书类型"},
                                                   {"jdbm", "检定部门"},     {"jdfy", "费用", true, true}, {"subbz", "备注说明"}};
    return columns;
}

// What comes from the order is locked; only the amount and the remark can be edited. The amount
// column has the same field name for both kinds and differs only in its caption, so the code that
// reads and fills the lines needs no case for the kind.
QList<LinesPanel::Column> settlementLineColumns(Settlement kind)
{
    return {{"ddid", "", false},
            {"ddsubid", "", false},
            {"ddbh", "订单号", false},
            {"sbbh", "设备编号", false},
            {"sbmc", "名称", false},
            {"sbxh", "型号规格", false},
            {"dj", "订单金额", false},
            {"amount", kind == Settlement::Receipt ? QStringLiteral("收款金额") : QStringLiteral("开票金额"), true, true},
            {"subbz", "备注说明"}};
}

} // namespace

// --- lines panel -----------------------------------------------------------------------------

LinesPanel::LinesPanel(const QList<Column> &columns, const QStringList &sumFields, QWidget *parent)
    : QWidget(parent)
    , columns_(columns)
    , sumFields_(sumFields)
{
    navigator = new QToolBar(this);
    lines = new QStandardItemModel(0, int(columns.size()), this);
    for (int c = 0; c < columns.size(); ++c)
        lines->setHeaderData(c, Qt::Horizontal, columns.at(c).caption);
    grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("lineGrid"));
    grid->setModel(lines);
    // A view doesn't take ownership of its delegates, so each one is given the grid as its parent.
    grid->setItemDelegate(new CellDelegate(grid));
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int c = 0; c < columns.size(); ++c) {
        // A column without a caption is hidden but still holds its value, which is how record ids
        // travel with a line unseen.
        if (columns.at(c).caption.isEmpty())
            grid->setColumnHidden(c, true);
        if (columns.at(c).amount)
            grid->setItemDelegateForColumn(c, new AmountDelegate(grid));
    }
    sums = new QLabel(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(navigator);
    layout->addWidget(grid, 1);
    layout->addWidget(sums);
    // Connected to all three signals, so typed values, added lines and removed lines each refresh
    // the footer without the caller's help.
    connect(lines, &QStandardItemModel::dataChanged, this, &LinesPanel::updateSums);
    connect(lines, &QStandardItemModel::rowsRemoved, this, &LinesPanel::updateSums);
    connect(lines, &QStandardItemModel::rowsInserted, this, &LinesPanel::updateSums);
}

int LinesPanel::lineCount() const
{
    return lines->rowCount();
}

// Looks the column up by field name. A name that isn't among the columns gives an invalid
// QVariant, which reads as 0 or empty text after conversion, so a misspelt name goes unnoticed.
QVariant LinesPanel::value(int row, const QString &field) const
{
    for (int c = 0; c < columns_.size(); ++c)
        if (columns_.at(c).field == field)
            return lines->index(row, c).data(Qt::EditRole);
    return {};
}

// Goes through text, so a cell holding a double and one still holding typed text are read by the
// same parser.
double LinesPanel::amount(int row, const QString &field) const
{
    double v = 0;
    return ParseAmount(value(row, field).toString(), &v) ? v : 0.0;
}

// Looks row by row, left to right, and stops at the first bad cell. It sees only what is in the
// table, so an open editor has to be committed first, as both check() methods do.
std::optional<SaveProblem> LinesPanel::AmountProblem()
{
    for (int r = 0; r < lines->rowCount(); ++r)
        for (int c = 0; c < columns_.size(); ++c) {
            const QString text = lines->index(r, c).data(Qt::EditRole).toString().trimmed();
            double v = 0;
            // Columns without the amount mark are skipped and a blank amount is allowed; only text
            // that ParseAmount can't read gets past this test.
            if (!columns_.at(c).amount || text.isEmpty() || ParseAmount(text, &v))
                continue;
            grid->setCurrentIndex(lines->index(r, c));
            // Rows count from 0 but people count from 1, so a bad cell in row 2 is reported as
            // "第3行的".
            return SaveProblem{QStringLiteral("第%1行的").arg(r + 1) + AmountRefusal(columns_.at(c).caption, text), QString()};
        }
    return std::nullopt;
}

// Writes straight to the model, so it also fills columns that are locked against typing. An
// unknown field name changes nothing.
void LinesPanel::setValue(int row, const QString &field, const QVariant &value)
{
    for (int c = 0; c < columns_.size(); ++c)
        if (columns_.at(c).field == field)
            lines->setData(lines->index(row, c), value, Qt::EditRole);
}

// Adds a blank line with one item per column and returns its row number, which the callers use at
// once with setValue. The model takes ownership of the items.
int LinesPanel::appendLine()
{
    QList<QStandardItem *> items;
    for (const Column &column : std::as_const(columns_)) {
        auto *item = new QStandardItem;
        if (!column.editable) {
            // Clearing the flag stops the grid from opening an editor here; the grey background
            // shows the person which cells are locked.
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            item->setBackground(QColor(235, 235, 235));
        }
        items << item;
    }
    lines->appendRow(items);
    return lines->rowCount() - 1;
}

// Rows out of range are ignored, so the -1 that currentLine gives when nothing is selected can be
// passed in directly.
void LinesPanel::removeLine(int row)
{
    if (row >= 0 && row < lines->rowCount())
        lines->removeRow(row);
}

int LinesPanel::currentLine() const
{
    const QModelIndex index = grid->currentIndex();
    return index.isValid() ? index.row() : -1;
}

void LinesPanel::clear()
{
    lines->removeRows(0, lines->rowCount());
}

// Columns can have delegates of their own, so the one for the current cell is asked for its open
// editor. Nothing happens when none is open.
void LinesPanel::commitEditor()
{
    auto *delegate = dynamic_cast<CellDelegate *>(grid->itemDelegateForIndex(grid->currentIndex()));
    if (QWidget *editor = delegate ? delegate->openEditor() : nullptr) {
        // The order counts: commitData makes the view write the editor's text to the model, and
        // closeEditor then gives the editor up.
        Q_EMIT delegate->commitData(editor);
        Q_EMIT delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// Closes the editor without emitting commitData, so the line keeps the value it had before typing
// began.
void LinesPanel::revertEditor()
{
    auto *delegate = dynamic_cast<CellDelegate *>(grid->itemDelegateForIndex(grid->currentIndex()));
    if (QWidget *editor = delegate ? delegate->openEditor() : nullptr)
        Q_EMIT delegate->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

// Adds up each sum field over all rows, blank or unreadable amounts counting as 0. Fees of 100 and
// 50.5 in jdfy give "合计  费用：150.50".
void LinesPanel::updateSums()
{
    QStringList parts;
    for (const QString &field : std::as_const(sumFields_)) {
        double total = 0;
        for (int r = 0; r < lines->rowCount(); ++r)
            total += amount(r, field);
        QString caption;
        for (const Column &c : std::as_const(columns_))
            if (c.field == field)
                caption = c.caption;
        parts << QStringLiteral("%1：%2").arg(caption, QString::number(total, 'f', 2));
    }
    sums->setText(parts.isEmpty() ? QString() : QStringLiteral("合计  ") + parts.join(QStringLiteral("  ")));
}

// --- order editor ----------------------------------------------------------------------------

Tfmjdddbj::Tfmjdddbj(QWidget *parent)
    : RecordDialog(QStringLiteral("jddd"), QStringLiteral("检定订单"), orderFields(), parent)
{
    setObjectName(QStringLiteral("fmjdddbj"));
    resize(1000, 640);
    panel = new LinesPanel(orderLineColumns(), {QStringLiteral("jdfy")}, this);
    // Column 5 is zslx in orderLineColumns(). The fee column already has its amount delegate from
    // the panel.
    panel->grid->setItemDelegateForColumn(5, new KindDelegate(panel->grid));
    QToolBar *nav = panel->navigator;
    nav->addAction(QStringLiteral("新增 "), this, &Tfmjdddbj::addLine)->setToolTip(QStringLiteral("新增"));
    nav->addAction(QStringLiteral("删除 "), this, &Tfmjdddbj::deleteLine)->setToolTip(QStringLiteral("删除"));
    nav->addAction(QStringLiteral("修改 "), this, [this] { panel->grid->edit(panel->grid->currentIndex()); })->setToolTip(QStringLiteral("修改"));
    // This only moves the open cell's text into the table in memory; the database is written when
    // the whole dialog is saved.
    nav->addAction(QStringLiteral("保存 "), this, [this] { panel->commitEditor(); })->setToolTip(QStringLiteral("保存"));
    nav->addAction(QStringLiteral("撤销 "), this, [this] { panel->revertEditor(); })->setToolTip(QStringLiteral("不保存"));
    nav->addSeparator();
    nav->addAction(QStringLiteral("检定部门…"), this, [this] {
        const int row = panel->currentLine();
        if (row < 0)
            return;
        if (const auto value = PickListValue(QStringLiteral("检定部门"), this))
            panel->setValue(row, QStringLiteral("jdbm"), *value);
    });
    layout_->insertWidget(1, panel, 1);
    btnCancel->setText(QStringLiteral("不保存"));
    connect(form, &RecordForm::buttonClicked, this, &Tfmjdddbj::pickField);
}

// The source is copied first, so that the current time, a number of its own and the first state
// replace whatever the copy brought along.
void Tfmjdddbj::prepareNew()
{
    copySource();
    row.setValue(QStringLiteral("rq"), NowText());
    // proposeNumber gets a number worked out now and a function that asks for one with
    // CodeUse::Draw. The function reads the date when it runs, so after midnight it uses the new
    // day.
    proposeNumber(NextOrderNumber(), [] { return NextOrderNumber(QDate::currentDate(), CodeUse::Draw); });
    row.setValue(QStringLiteral("zt"), kOrderStates.first());
}

// Without a RecordId nothing is read and the table starts empty. With one, the order's lines are
// loaded for editing as well as for a copy, which is EditMode 0 with a RecordId.
void Tfmjdddbj::afterLoad()
{
    QList<OrderLine> lines;
    if (RecordId > 0 && LoadOrderLines(RecordId, lines) && EditMode == 0)
        for (OrderLine &line : lines)
            line.id = 0; // a copy's lines are new lines of the new order
    setOrderLines(lines);
}

// Builds one OrderLine per row, in the struct's member order. The blank id of a new line reads as
// 0, the same mark that afterLoad gives to copied lines.
QList<OrderLine> Tfmjdddbj::orderLines() const
{
    QList<OrderLine> lines;
    for (int r = 0; r < panel->lineCount(); ++r) {
        const auto text = [&](const char *f) { return panel->value(r, QLatin1String(f)).toString(); };
        lines.append({panel->value(r, QStringLiteral("id")).toInt(), text("sbbh"), text("sbmc"), text("sbxh"), text("jddj"), text("zslx"),
                      text("jdbm"), panel->amount(r, QStringLiteral("jdfy")), text("subbz")});
    }
    return lines;
}

// Replaces the whole table. An id of 0 is stored as a blank cell, which orderLines() turns back
// into 0.
void Tfmjdddbj::setOrderLines(const QList<OrderLine> &lines)
{
    panel->clear();
    for (const OrderLine &line : lines) {
        const int r = panel->appendLine();
        panel->setValue(r, QStringLiteral("id"), line.id > 0 ? QVariant(line.id) : QVariant());
        panel->setValue(r, QStringLiteral("sbbh"), line.sbbh);
        panel->setValue(r, QStringLiteral("sbmc"), line.sbmc);
        panel->setValue(r, QStringLiteral("sbxh"), line.sbxh);
        panel->setValue(r, QStringLiteral("jddj"), line.jddj);
        panel->setValue(r, QStringLiteral("zslx"), line.zslx);
        panel->setValue(r, QStringLiteral("jdbm"), line.jdbm);
        panel->setValue(r, QStringLiteral("jdfy"), line.jdfy);
        panel->setValue(r, QStringLiteral("subbz"), line.subbz);
    }
    // Needed when the table was empty and stays empty: no row signal fires then, and the footer
    // would not be set.
    panel->updateSums();
}

void Tfmjdddbj::addLine()
{
    // Text still being typed in another cell is handed over before the current cell moves to the
    // new line.
    panel->commitEditor();
    const int r = panel->appendLine();
    // Column 0 is the hidden id, so typing starts in column 1. The editor is opened only when the
    // dialog is on screen.
    panel->grid->setCurrentIndex(panel->lines->index(r, 1));
    if (isVisible())
        panel->grid->edit(panel->grid->currentIndex());
}

void Tfmjdddbj::deleteLine()
{
    const int r = panel->currentLine();
    if (r < 0)
        return;
    // The id decides whether the line is settled, so it must have stayed in the hidden column; a
    // line not yet saved asks with 0.
    if (OrderLineSettled(panel->value(r, QStringLiteral("id")).toInt())) {
        ShowInfo(QStringLiteral("该设备已有收款或开票记录，无法删除！"));
        return;
    }
    panel->removeLine(r);
}

void Tfmjdddbj::pickField(const QString &field)
{
    if (field == QLatin1String("ysfs") || field == QLatin1String("fpnr")) {
        if (const auto value = PickListValue(field == QLatin1String("ysfs") ? QStringLiteral("邮寄方式") : QStringLiteral("开票内容"), this))
            form->setText(field, *value);
        return;
    }
    const auto customer = PickCustomer(this);
    if (!customer)
        return;
    // One customer record serves two groups of fields. A pick for khmc fills khmc, dz, lxr and
    // lxdh; otherwise the same four values go to fhmc, fhdz, fhlxr and fhdh.
    const bool submitter = field == QLatin1String("khmc");
    const auto take = [&](const char *to, const char *from) {
        form->setText(QLatin1String(to), customer->value(QLatin1String(from)).toString());
    };
    take(submitter ? "khmc" : "fhmc", "mc");
    take(submitter ? "dz" : "fhdz", "dz");
    take(submitter ? "lxr" : "fhlxr", "lxr");
    take(submitter ? "lxdh" : "fhdh", "lxdh");
}

std::optional<SaveProblem> Tfmjdddbj::check()
{
    // A count of 1 stands in for the lines, so this pass is about the header alone. If the header
    // is refused, the cell editor is still open with its text; the real count is checked after the
    // commit.
    if (auto problem = CheckOrder(row, 1))
        return problem;
    panel->commitEditor();
    if (auto problem = CheckOrder(row, panel->lineCount()))
        return problem;
    return panel->AmountProblem();
}

bool Tfmjdddbj::write()
{
    QList<OrderLine> lines = orderLines();
    if (!SaveOrder(row, lines, number_))
        return false;
    // The list is shown again as SaveOrder left it, so that any ids it has set reach the hidden
    // column and a later read of the table carries them.
    setOrderLines(lines);
    return true;
}

// --- receipt and invoice editors -------------------------------------------------------------

SettlementEditor::SettlementEditor(Settlement kind, QWidget *parent)
    : RecordDialog(SettlementOf(kind).table, SettlementOf(kind).caption, settlementFields(kind), parent)
    , kind_(kind)
{
    setObjectName(kind == Settlement::Receipt ? QStringLiteral("fmskdbj") : QStringLiteral("fmkpdbj"));
    resize(1000, 640);
    panel = new LinesPanel(settlementLineColumns(kind), {QStringLiteral("dj"), QStringLiteral("amount")}, this);
    auto *choose = new QPushButton(QStringLiteral("选择"), this);
    choose->setObjectName(QStringLiteral("pickLines"));
    // Push buttons in a dialog are auto-default in Qt, so without this Enter in a header field
    // could open the line picker.
    choose->setAutoDefault(false);
    QToolBar *nav = panel->navigator;
    nav->addWidget(choose);
    nav->addAction(QStringLiteral("删除 "), this, [this] { panel->removeLine(panel->currentLine()); })->setToolTip(QStringLiteral("删除"));
    nav->addAction(QStringLiteral("修改 "), this, [this] { panel->grid->edit(panel->grid->currentIndex()); })->setToolTip(QStringLiteral("修改"));
    nav->addAction(QStringLiteral("保存 "), this, [this] { panel->commitEditor(); })->setToolTip(QStringLiteral("保存"));
    nav->addAction(QStringLiteral("撤销 "), this, [this] { panel->revertEditor(); })->setToolTip(QStringLiteral("不保存"));
    layout_->insertWidget(1, panel, 1);
    btnCancel->setText(QStringLiteral("不保存"));
    connect(choose, &QPushButton::clicked, this, &SettlementEditor::pickLines);
    connect(form, &RecordForm::buttonClicked, this, &SettlementEditor::pickField);
}

// As with an order, date and number are set after the copy. The current user becomes the payee or
// the drawer, and a receipt's discount starts again at 0.
void SettlementEditor::prepareNew()
{
    copySource();
    row.setValue(QStringLiteral("rq"), NowText());
    proposeNumber(NextSettlementNumber(kind_), [kind = kind_] { return NextSettlementNumber(kind, QDate::currentDate(), CodeUse::Draw); });
    row.setValue(kind_ == Settlement::Receipt ? QStringLiteral("skr") : QStringLiteral("kpr"), dm->CurrentUser.Caption);
    if (kind_ == Settlement::Receipt)
        row.setValue(QStringLiteral("yh"), 0);
}

// In EditMode 0 the test ends before anything is loaded. For an existing record a failed load
// empties the list, so a partly read set of lines is not shown.
void SettlementEditor::afterLoad()
{
    QList<SettlementLine> lines;
    // A copy takes the header only.
    if (EditMode != 0 && !LoadSettlementLines(kind_, RecordId, lines))
        lines.clear();
    setSettlementLines(lines);
}

// Only the amount goes through the amount parser. The order price dj is locked and was put in as a
// number, so a plain conversion is enough.
QList<SettlementLine> SettlementEditor::settlementLines() const
{
    QList<SettlementLine> lines;
    for (int r = 0; r < panel->lineCount(); ++r) {
        const auto v = [&](const char *f) { return panel->value(r, QLatin1String(f)); };
        lines.append({v("ddid").toInt(), v("ddsubid").toInt(), v("ddbh").toString(), v("sbbh").toString(), v("sbmc").toString(),
                      v("sbxh").toString(), v("dj").toDouble(), panel->amount(r, QStringLiteral("amount")), v("subbz").toString()});
    }
    return lines;
}

void SettlementEditor::setSettlementLines(const QList<SettlementLine> &lines)
{
    panel->clear();
    for (const SettlementLine &line : lines) {
        const int r = panel->appendLine();
        panel->setValue(r, QStringLiteral("ddid"), line.ddid);
        panel->setValue(r, QStringLiteral("ddsubid"), line.ddsubid);
        panel->setValue(r, QStringLiteral("ddbh"), line.ddbh);
        panel->setValue(r, QStringLiteral("sbbh"), line.sbbh);
        panel->setValue(r, QStringLiteral("sbmc"), line.sbmc);
        panel->setValue(r, QStringLiteral("sbxh"), line.sbxh);
        panel->setValue(r, QStringLiteral("dj"), line.dj);
        panel->setValue(r, QStringLiteral("amount"), line.amount);
        panel->setValue(r, QStringLiteral("subbz"), line.subbz);
    }
    panel->updateSums();
}

void SettlementEditor::pickLines()
{
    Tfmddsel picker(this);
    picker.InvoiceMode = kind_ == Settlement::Invoice ? 1 : 0;
    if (picker.exec() == QDialog::Accepted)
        addPicked(picker.pickedLines());
}

// Works on a list read from the table, which is then rebuilt from it. If AppendPicked adds
// nothing, the table is left alone and keeps its current cell.
void SettlementEditor::addPicked(const QList<SettlementLine> &picked)
{
    QList<SettlementLine> lines = settlementLines();
    if (AppendPicked(lines, picked) > 0)
        setSettlementLines(lines);
}

// skr and kpr both choose from the list "收款人", skzh from its own. The payer fkdw takes only the
// customer's name, and what remains, khmc on an invoice, fills six fields from the invoicing data.
void SettlementEditor::pickField(const QString &field)
{
    if (field == QLatin1String("skr") || field == QLatin1String("kpr") || field == QLatin1String("skzh")) {
        if (const auto value = PickListValue(field == QLatin1String("skzh") ? QStringLiteral("收款账户") : QStringLiteral("收款人"), this))
            form->setText(field, *value);
        return;
    }
    if (field == QLatin1String("fkdw")) {
        if (const auto customer = PickCustomer(this))
            form->setText(field, customer->value(QStringLiteral("mc")).toString());
        return;
    }
    if (const auto data = PickInvoicingData(this))
        for (const char *f : {"khmc", "khdz", "khyh", "yhzh", "nsh", "khdh"})
            form->setText(QLatin1String(f), data->value(QLatin1String(f)).toString());
}

std::optional<SaveProblem> SettlementEditor::check()
{
    // Committed first so that the amount check, and the lines write() reads afterwards, include
    // the cell still being typed in.
    panel->commitEditor();
    if (auto problem = CheckSettlement(kind_, row, panel->lineCount()))
        return problem;
    return panel->AmountProblem();
}

bool SettlementEditor::write()
{
    return SaveSettlement(kind_, row, settlementLines(), number_);
}

// --- openers -----------------------------------------------------------------------------------

bool OpenOrderEditor(int editMode, int recordId, bool viewOnly, QWidget *parent)
{
    Tfmjdddbj editor(parent);
    editor.EditMode = editMode;
    editor.RecordId = recordId;
    editor.btnSave->setEnabled(!viewOnly);
    return editor.exec() == QDialog::Accepted;
}

bool OpenSettlementEditor(Settlement kind, int editMode, int recordId, bool viewOnly, QWidget *parent)
{
    // The two classes differ only in the kind they pass on, so one base pointer serves both. The
    // dialog is destroyed when this function returns.
    std::unique_ptr<SettlementEditor> editor;
    if (kind == Settlement::Receipt)
        editor = std::make_unique<Tfmskdbj>(parent);
    else
        editor = std::make_unique<Tfmkpdbj>(parent);
    // The constructor takes neither value, so both have to be set before exec(); prepareNew and
    // afterLoad depend on what kind of opening this is.
    editor->EditMode = editMode;
    editor->RecordId = recordId;
    editor->btnSave->setEnabled(!viewOnly);
    return editor->exec() == QDialog::Accepted;
}
