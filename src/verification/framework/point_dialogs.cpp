/*
 * Builds the dialogs in which a range becomes an editable list of verification points. The caller
 * fills the range fields, ComputePoints of the concrete dialog replaces the rows of r_sub, and
 * edits go through PointDelegate into the same model. ConfirmPoints commits an open editor, runs
 * the subclass's check, asks the operator, lets applyOnConfirm finish the rows and then accepts.
 * The results are read back from the model with Points, PointText and MappedText. AskSidePoints
 * runs this whole path for the dialog with a negative and a positive side.
 */
#include "point_dialogs.h"

#include "dialog_parts.h"
#include "grid_texts.h"
#include "numtext.h"
#include "point_math.h"
#include "publicfun.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kPointColumn = 0;  // bzz
constexpr int kMappedColumn = 1; // tff

// The value is stored as a double, not as text, because PointDelegate applies the mask only to
// doubles.
QStandardItem *pointItem(double value)
{
    auto *item = new QStandardItem;
    item->setData(value, Qt::EditRole);
    return item;
}
} // namespace

// Shows the points through the dialog's mask and takes only numbers when they are edited.
class PointDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString mask = QStringLiteral("0.0");

    // Only the shown text is rounded by the mask; the model keeps the full value. With the mask
    // 0.0, 12.34 appears as 12.3 and stays 12.34.
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        if (value.typeId() == QMetaType::Double)
            return FormatFloat(mask, value.toDouble());
        return QStyledItemDelegate::displayText(value, locale);
    }
    // A plain line edit takes any text, so setModelData can quote a typo; Qt's default editor for
    // a double is a spin box with two decimals.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return new QLineEdit(parent);
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // The unmasked number goes into the editor; with the masked text, opening and closing a
        // cell would store the rounded value.
        const QVariant v = index.data(Qt::EditRole);
        static_cast<QLineEdit *>(editor)->setText(v.typeId() == QMetaType::Double ? GeneralNumberText(v.toDouble())
                                                                                   : v.toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const QString text = static_cast<QLineEdit *>(editor)->text();
        if (index.column() != kPointColumn) {
            model->setData(index, text, Qt::EditRole);
            return;
        }
        double value = 0;
        if (ParseDecimal(text.trimmed(), &value))
            model->setData(index, value, Qt::EditRole);
        else // the point keeps its value; the typo is named by the point's place and quoted
            ShowInfo(PointInputMessage()
                     + gridtexts::NotANumberMessage(QStringLiteral("第%1个检定点").arg(index.row() + 1), text));
    }
};

// navigatorButtons is a bit mask of Nav flags. The range fields are read-only for the operator;
// they are filled from code, before ComputePoints reads them.
PointDialog::PointDialog(const QString &displayMask, bool editable, int navigatorButtons, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("检定点编辑"));
    auto *layout = new QVBoxLayout(this);

    auto *range = new QHBoxLayout;
    elc0 = new QLineEdit;
    elc1 = new QLineEdit;
    elcdw = new QLineEdit;
    for (QLineEdit *e : {elc0, elc1, elcdw})
        e->setReadOnly(true);
    elc0->setObjectName(QStringLiteral("elc0"));
    elc1->setObjectName(QStringLiteral("elc1"));
    elcdw->setObjectName(QStringLiteral("elcdw"));
    range->addWidget(new QLabel(QStringLiteral("量程")));
    range->addWidget(elc0);
    range->addWidget(new QLabel(QStringLiteral("～")));
    range->addWidget(elc1);
    range->addWidget(new QLabel(QStringLiteral("单位")));
    range->addWidget(elcdw);
    layout->addLayout(range);

    top_ = new QVBoxLayout;
    layout->addLayout(top_);

    r_sub = new QStandardItemModel(0, 2, this);
    r_sub->setHorizontalHeaderLabels({QStringLiteral("检定点"), QStringLiteral("输出值")});
    grid_ = new QTableView;
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setModel(r_sub);
    grid_->setColumnHidden(kMappedColumn, true);
    grid_->horizontalHeader()->setStretchLastSection(true);
    delegate_ = new PointDelegate(grid_);
    delegate_->mask = displayMask;
    grid_->setItemDelegate(delegate_);
    // NoEditTriggers blocks only mouse and keyboard; the navigator's edit button calls edit()
    // itself and still opens an editor.
    grid_->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                        | QAbstractItemView::AnyKeyPressed
                                    : QAbstractItemView::NoEditTriggers);
    addNavigator(layout, navigatorButtons);
    layout->addWidget(grid_);

    auto *buttons = new QHBoxLayout;
    compute_ = new QPushButton(QStringLiteral("计算"));
    save_ = new QPushButton(QStringLiteral("保存"));
    cancel_ = new QPushButton(QStringLiteral("不保存"));
    compute_->setObjectName(QStringLiteral("compute"));
    save_->setObjectName(QStringLiteral("save"));
    cancel_->setObjectName(QStringLiteral("cancel"));
    buttons->addStretch();
    buttons->addWidget(compute_);
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    connect(compute_, &QPushButton::clicked, this, [this] { ComputePoints(); });
    connect(save_, &QPushButton::clicked, this, &PointDialog::ConfirmPoints);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    KeepReturnFromButtons(this); // Return in a typed point neither computes nor saves
}

void PointDialog::addNavigator(QVBoxLayout *layout, int buttons)
{
    auto *bar = new QHBoxLayout;
    // A button whose flag is missing is not created; NavEdit | NavPost | NavCancel leaves out
    // insert and delete.
    auto add = [&](int which, const QString &text, const QString &hint, const char *name, auto action) {
        if (!(buttons & which))
            return;
        auto *b = new QToolButton;
        b->setText(text);
        b->setToolTip(hint);
        b->setObjectName(QLatin1String(name));
        connect(b, &QToolButton::clicked, this, action);
        bar->addWidget(b);
    };
    add(NavInsert, QStringLiteral("+"), QStringLiteral("新增"), "navInsert", [this] {
        commitEdit();
        // The new row goes below the current one, or at the end without one: current row 1 gives
        // row 2.
        const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() + 1 : r_sub->rowCount();
        r_sub->insertRow(row, {pointItem(0), new QStandardItem});
        grid_->setCurrentIndex(r_sub->index(row, kPointColumn));
        grid_->edit(grid_->currentIndex());
    });
    add(NavDelete, QStringLiteral("−"), QStringLiteral("删除"), "navDelete", [this] {
        const QModelIndex current = grid_->currentIndex();
        if (current.isValid())
            r_sub->removeRow(current.row());
    });
    add(NavEdit, QStringLiteral("✎"), QStringLiteral("修改"), "navEdit", [this] {
        const QModelIndex current = grid_->currentIndex();
        if (current.isValid())
            grid_->edit(r_sub->index(current.row(), kPointColumn));
    });
    add(NavPost, QStringLiteral("✓"), QStringLiteral("保存"), "navPost", [this] { commitEdit(); });
    add(NavCancel, QStringLiteral("✗"), QStringLiteral("不保存"), "navCancel", [this] {
        // Closing the open editor without writing discards what was typed into it.
        if (QWidget *editor = grid_->indexWidget(grid_->currentIndex()))
            Q_EMIT delegate_->closeEditor(editor, QAbstractItemDelegate::NoHint);
    });
    bar->addStretch();
    layout->addLayout(bar);
}

// indexWidget() returns the open editor of the current cell and null when none is open, so a call
// without an edit in progress does nothing. commitData must come before closeEditor, because
// closing alone discards the text.
void PointDialog::commitEdit()
{
    // An open editor writes its text through the delegate and closes.
    if (QWidget *editor = grid_->indexWidget(grid_->currentIndex())) {
        Q_EMIT delegate_->commitData(editor);
        Q_EMIT delegate_->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void PointDialog::setDisplayMask(const QString &mask)
{
    delegate_->mask = mask;
    // The mask is not model data, so changing it signals nothing to the view and the repaint has
    // to be requested.
    grid_->viewport()->update();
}

int PointDialog::PointCount() const
{
    return r_sub->rowCount();
}

// Returns the stored value, not the masked one; a row outside the list reads as 0.
double PointDialog::Point(int row) const
{
    return r_sub->data(r_sub->index(row, kPointColumn), Qt::EditRole).toDouble();
}

QList<double> PointDialog::Points() const
{
    QList<double> points;
    for (int i = 0; i < PointCount(); ++i)
        points << Point(i);
    return points;
}

QString PointDialog::PointText(int row) const
{
    return GeneralNumberText(Point(row));
}

// Empty for a row until applyOnConfirm of Tfmjlcbj has mapped it.
QString PointDialog::MappedText(int row) const
{
    return r_sub->data(r_sub->index(row, kMappedColumn), Qt::EditRole).toString();
}

void PointDialog::setPoints(const QList<double> &points)
{
    // New rows get an empty mapped cell, so outputs mapped for the former points cannot survive.
    r_sub->removeRows(0, r_sub->rowCount());
    for (double p : points)
        r_sub->appendRow({pointItem(p), new QStandardItem});
    if (!points.isEmpty())
        grid_->setCurrentIndex(r_sub->index(0, kPointColumn));
}

// Every refusal returns with the dialog still open and the points in place. The editor is
// committed first, so that the checks and the mapping see the value just typed.
void PointDialog::ConfirmPoints()
{
    commitEdit();
    if (!checkBeforeConfirm())
        return;
    if (r_sub->rowCount() == 0) {
        ShowInfo(QStringLiteral("尚未计算检定点，请按计算按钮计算！"));
        return;
    }
    if (!ConfirmYesNo(QStringLiteral("确定按以上标准点进行检定吗？")))
        return;
    if (!applyOnConfirm())
        return;
    accept();
}

// --- Tfmjlcbj ------------------------------------------------------------------------------------

Tfmjlcbj::Tfmjlcbj(QWidget *parent)
    : PointDialog(QStringLiteral("0.0"), true, NavInsert | NavDelete | NavEdit | NavPost | NavCancel, parent)
{
    auto *row = new QHBoxLayout;
    ejdd = new QSpinBox;
    ejdd->setObjectName(QStringLiteral("ejdd"));
    ejdd->setRange(2, 100);
    ejdd->setValue(2);
    row->addWidget(new QLabel(QStringLiteral("检定点数")));
    row->addWidget(ejdd);
    row->addStretch();
    topArea()->addLayout(row);

    Panel2 = new QWidget;
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *panel = new QHBoxLayout(Panel2);
    panel->setContentsMargins(0, 0, 0, 0);
    RzSpinEdit1 = new QDoubleSpinBox;
    RzSpinEdit1->setObjectName(QStringLiteral("RzSpinEdit1"));
    RzSpinEdit1->setRange(-1e6, 1e6);
    RzSpinEdit1->setDecimals(2);
    RzSpinEdit1->setSingleStep(0.5);
    RzSpinEdit1->setValue(20);
    panel->addWidget(new QLabel(QStringLiteral("偏差")));
    panel->addWidget(RzSpinEdit1);
    panel->addStretch();
    // Stays hidden unless a caller shows it; applyOnConfirm takes a hidden panel as no deviation.
    Panel2->hide();
    topArea()->addWidget(Panel2);
}

bool Tfmjlcbj::ComputePoints()
{
    // The old rows go first, so a range that cannot be read leaves an empty list, which
    // ConfirmPoints refuses.
    r_sub->removeRows(0, r_sub->rowCount());
    const auto points = SpreadPoints(elc0->text(), elc1->text(), ejdd->value(), PointFractions);
    if (!points) {
        ShowInfo(PointInputMessage());
        return false;
    }
    setPoints(*points);
    return true;
}

// Guarantees that both range ends parse, which applyOnConfirm relies on when it ignores
// ParseDecimal's results.
bool Tfmjlcbj::checkBeforeConfirm()
{
    double low = 0;
    double high = 0;
    if (ParseDecimal(elc0->text().trimmed(), &low) && ParseDecimal(elc1->text().trimmed(), &high))
        return true;
    ShowInfo(PointInputMessage());
    return false;
}

bool Tfmjlcbj::applyOnConfirm()
{
    if (MappingApplies(OutputLow, OutputHigh)) {
        double low = 0;
        double high = 0;
        ParseDecimal(elc0->text().trimmed(), &low);
        ParseDecimal(elc1->text().trimmed(), &high);
        // Outputs are collected first and written only when every row has mapped, so a failure
        // halfway leaves no mixture of new and old ones.
        QStringList mapped;
        for (int row = 0; row < r_sub->rowCount(); ++row) {
            const auto text = MappedOutput(Point(row), low, high, OutputLow, OutputHigh);
            if (!text) {
                // A range without a span cannot be mapped; nothing is written.
                ShowInfo(PointInputMessage());
                return false;
            }
            mapped << *text;
        }
        for (int row = 0; row < mapped.size(); ++row)
            r_sub->setData(r_sub->index(row, kMappedColumn), mapped.at(row), Qt::EditRole);
    }
    // isHidden() tells an explicitly hidden panel from one whose window is merely not on screen,
    // as isVisible() would not. The initial 20 is replaced by 0, so a caller reading the box gets
    // no deviation the operator never saw.
    if (Panel2->isHidden())
        RzSpinEdit1->setValue(0);
    return true;
}

// --- Tfmwlcbj ------------------------------------------------------------------------------------

Tfmwlcbj::Tfmwlcbj(QWidget *parent)
    : PointDialog(QStringLiteral("0.0"), false, NavEdit | NavPost | NavCancel, parent)
{
    auto *row = new QHBoxLayout;
    // Display only: ComputePoints does not read the count, and the label with the shares beside it
    // is fixed too.
    ejdd = new QLineEdit(QStringLiteral("3"));
    ejdd->setObjectName(QStringLiteral("ejdd"));
    ejdd->setReadOnly(true);
    row->addWidget(new QLabel(QStringLiteral("检定点数")));
    row->addWidget(ejdd);
    row->addWidget(new QLabel(QStringLiteral("10%,50%,90%")));
    row->addStretch();
    topArea()->addLayout(row);
}

bool Tfmwlcbj::ComputePoints()
{
    r_sub->removeRows(0, r_sub->rowCount());
    const auto points = TenthPoints(elc0->text(), elc1->text());
    if (!points) {
        ShowInfo(PointInputMessage());
        return false;
    }
    setPoints(*points);
    return true;
}

// --- Tfmyljlcbj ----------------------------------------------------------------------------------

Tfmyljlcbj::Tfmyljlcbj(QWidget *parent)
    : PointDialog(QStringLiteral("0.00"), true, NavInsert | NavDelete | NavEdit | NavPost | NavCancel, parent)
{
    auto *row = new QHBoxLayout;
    ejddf = new QSpinBox;
    ejddz = new QSpinBox;
    ejddf->setObjectName(QStringLiteral("ejddf"));
    ejddz->setObjectName(QStringLiteral("ejddz"));
    for (QSpinBox *s : {ejddf, ejddz}) {
        s->setRange(2, 100);
        s->setValue(7);
    }
    negativeLabel_ = new QLabel(QStringLiteral("负向"));
    positiveLabel_ = new QLabel(QStringLiteral("正向"));
    row->addWidget(negativeLabel_);
    row->addWidget(ejddf);
    row->addWidget(positiveLabel_);
    row->addWidget(ejddz);
    row->addStretch();
    topArea()->addLayout(row);
    // setText() from code also fires textChanged, so filling the read-only fields sets the sides.
    // The first of the two calls runs while the other end still has its old text.
    connect(elc0, &QLineEdit::textChanged, this, &Tfmyljlcbj::UpdateSideCounts);
    connect(elc1, &QLineEdit::textChanged, this, &Tfmyljlcbj::UpdateSideCounts);
}

// Unchanged and Invalid leave a side as it was. Invalid ends are gathered in one flag, so two bad
// ends give one message, shown after any valid side has been applied.
void Tfmyljlcbj::UpdateSideCounts()
{
    bool invalid = false;
    switch (NegativeSideFor(elc0->text())) {
    case SideChange::Show: negativeShown_ = true; break;
    case SideChange::Hide: negativeShown_ = false; break;
    case SideChange::Invalid: invalid = true; break;
    case SideChange::Unchanged: break;
    }
    switch (PositiveSideFor(elc1->text())) {
    case SideChange::Show: positiveShown_ = true; break;
    case SideChange::Hide: positiveShown_ = false; break;
    case SideChange::Invalid: invalid = true; break;
    case SideChange::Unchanged: break;
    }
    applySides();
    if (invalid)
        ShowInfo(QStringLiteral("量程请输入有效的数字！"));
}

// The flags, not the widgets, hold the state: ComputePoints runs in AskSidePoints before the
// dialog is shown, when isVisible() would be false for both sides.
void Tfmyljlcbj::applySides()
{
    ejddf->setVisible(negativeShown_);
    negativeLabel_->setVisible(negativeShown_);
    ejddz->setVisible(positiveShown_);
    positiveLabel_->setVisible(positiveShown_);
}

std::optional<QList<double>> AskSidePoints(QWidget *parent, const SidePointRequest &request)
{
    Tfmyljlcbj dialog(parent);
    // Rounding and format are set ahead of ComputePoints, which reads them; an empty format keeps
    // the dialog's default.
    dialog.RoundMode = request.roundMode;
    if (!request.format.isEmpty())
        dialog.PointFormat = request.format;
    dialog.elc0->setText(request.lc0);
    dialog.elc1->setText(request.lc1);
    dialog.elcdw->setText(request.lcdw);
    // A count of 0 or less keeps the box's 7, and the box's range turns a requested 1 into 2.
    const auto setCounts = [&] {
        if (request.negativeCount > 0)
            dialog.ejddf->setValue(request.negativeCount);
        if (request.positiveCount > 0)
            dialog.ejddz->setValue(request.positiveCount);
    };
    if (!request.countsAfterProposal)
        setCounts();
    dialog.ejddz->setEnabled(!request.positiveCountFixed);
    dialog.ComputePoints();
    // With countsAfterProposal the first list is made with the default counts of 7; the requested
    // counts then only stand in the boxes until the operator computes again.
    if (request.countsAfterProposal)
        setCounts();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Holds at least one point, because ConfirmPoints does not accept an empty list.
    return dialog.Points();
}

bool Tfmyljlcbj::ComputePoints()
{
    r_sub->removeRows(0, r_sub->rowCount());
    // Set at each computation because PointFormat may change after construction; the grid then
    // shows points in the format SidePoints was given.
    setDisplayMask(PointFormat);
    const auto points = SidePoints(elc0->text(), elc1->text(), ejddf->value(), ejddz->value(), negativeShown_,
                                   positiveShown_, PointFormat, RoundMode);
    if (!points) {
        ShowInfo(PointInputMessage());
        return false;
    }
    setPoints(*points);
    return true;
}
