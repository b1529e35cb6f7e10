/*
 * Lets a user bind an editor's controls to the cells of an Excel template, and stores those
 * bindings in the table bb under the template's file name and the editor's object name.
 * ReportDesign holds the binding list and its rules without a view; ReportDesigner shows the
 * template in a grid and feeds the list. A field reaches a cell by two paths, the list opened with
 * the right mouse button or a double-click on a control followed by a click on a cell, and both
 * end in bindActiveCell. A template must be loaded before bindings can be saved, and closing drops
 * what was not saved.
 */
#include "report_designer.h"

#include "dblink.h"
#include "field_picker.h"
#include "grid_items.h"
#include "publicfun.h"
#include "report_export.h"
#include "report_fields.h"
#include "ui_seam.h"
#include "xlsx_template.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace reportfields;

namespace {

// Bound cells stand out in the designer: blue text on teal, as the old palette's colours 5 and 14.
const QColor kBoundText(0x00, 0x00, 0xFF);
const QColor kBoundBackground(0x00, 0x80, 0x80);
// The list is laid over the sheet at this fixed size; its width is also the least width fitWidth
// gives the designer.
constexpr int kFieldListWidth = 300, kFieldListHeight = 321;
// The record pages keep this width on the left while the designer is open.
constexpr int kRecordPagesWidth = 910;
// Free rows and columns shown after the template's last cell, to bind cells still empty.
constexpr int kSpareRows = 20, kSpareColumns = 5;
// The most the view shows of a template; records and certificates use far less.
constexpr int kMaxShownRows = 2000, kMaxShownColumns = 200;
// Holds a list item's Id, Caption, ControlName and Detail in that order; BindListedField reads
// them back by position.
const int kFieldRole = Qt::UserRole + 10;

// Caption "温度" with the value "25" reads "  温度  [25]", so the user sees what the field holds now.
QString itemText(const QString &caption, const QString &detail)
{
    return QStringLiteral("  ") + caption + QStringLiteral("  [") + detail + QLatin1Char(']');
}

} // namespace

// --- ReportDesign ---------------------------------------------------------------------------

ReportDesign::ReportDesign(QWidget *editor) : editor_(editor) {}

// Walks the editor's components and collects what a cell can be bound to. Labels stand for the
// control they are paired with by Tag, check boxes for themselves, and grids give one entry per
// usable column. Detail differs by kind: the shown text for controls, the column index for a
// string grid, the field name for a data grid. StoredCaption reads the detail of a grid binding in
// the same way.
QList<FieldEntry> ReportDesign::FieldList() const
{
    QList<FieldEntry> entries;
    int gridNumber = 0;
    for (QWidget *w : Components(editor_)) {
        const int tag = TagOf(w);
        switch (KindOf(w)) {
        case ControlKind::Label:
            // A label without text names nothing, and a second label of the same caption for
            // the same control offers nothing new.
            if (tag > 0 && ShownByItself(w) && !IsBlank(ControlText(w))) {
                // A label whose Tag has no partner control is left out, since a binding is stored
                // under the control's object name and there would be none.
                QWidget *control = PairedControl(editor_, tag);
                if (!control)
                    break;
                FieldEntry e;
                e.field.Id = tag;
                e.field.Caption = ControlText(w);
                e.field.ControlName = control->objectName();
                e.field.Detail = ControlText(control);
                e.text = itemText(e.field.Caption, e.field.Detail);
                // Both control and caption must match to count as a repeat: two labels with
                // different captions for one control stay as two entries.
                const bool listed = std::any_of(entries.cbegin(), entries.cend(), [&e](const FieldEntry &other) {
                    return other.field.ControlName == e.field.ControlName && other.field.Caption == e.field.Caption;
                });
                if (!listed)
                    entries << e;
            }
            break;
        case ControlKind::CheckBox:
            if (tag > 0) {
                FieldEntry e;
                e.field.Id = tag;
                e.field.Caption = e.field.Detail = ControlText(w);
                e.field.ControlName = w->objectName();
                e.text = itemText(e.field.Caption, e.field.Detail);
                entries << e;
            }
            break;
        case ControlKind::StringGrid: {
            // Counted before the visibility test, so a hidden grid still uses up its number: with
            // the first of two grids hidden, the second one's columns read "2. ...". Data grids
            // share the same counter.
            ++gridNumber;
            auto *grid = static_cast<QTableWidget *>(w);
            if (!ShownByItself(w))
                break;
            // All titles are gathered first because the test for repeated titles below needs the
            // whole list. Two columns titled "示值" at indexes 1 and 3 get "（第2列）" and "（第4列）"
            // appended, while the stored detail stays the zero-based index.
            QStringList titles;
            for (int c = 0; c < grid->columnCount(); ++c)
                titles << GridColumnTitle(grid, c);
            for (int c = 0; c < grid->columnCount(); ++c) {
                FieldEntry e;
                e.field.Caption = titles.at(c);
                e.field.ControlName = grid->objectName();
                e.field.Detail = QString::number(c);
                e.text = QString::number(gridNumber) + QStringLiteral(". ") + e.field.Caption;
                // Columns of one grid under the same title are told apart by their place.
                if (titles.count(titles.at(c)) > 1)
                    e.text += QStringLiteral("（第%1列）").arg(c + 1);
                entries << e;
            }
            break;
        }
        case ControlKind::DataGrid: {
            ++gridNumber;
            auto *grid = static_cast<QTableView *>(w);
            // A data grid has no columns to offer until a model is set.
            if (!ShownByItself(w) || !grid->model())
                break;
            for (int c = 0; c < grid->model()->columnCount(); ++c) {
                // A column without a positive Tag is not meant for reports; a MemoryTable marks
                // its bindable columns with Tag 901.
                if (DataColumnTag(grid, c) <= 0)
                    continue;
                FieldEntry e;
                e.field.Caption = DataColumnTitle(grid, c);
                e.field.ControlName = grid->objectName();
                e.field.Detail = DataFieldName(grid, c);
                e.text = QString::number(gridNumber) + QStringLiteral(". ") + e.field.Caption;
                entries << e;
            }
            break;
        }
        default:
            break;
        }
    }
    return entries;
}

// Turns a stored binding back into the caption shown in its cell. The detail is read by the kind
// of control: a field name for a data grid, a column index for a string grid. A control the editor
// does not have gives its stored name, so the cell is still marked as bound.
QString ReportDesign::StoredCaption(const QString &control, const QString &detail) const
{
    QWidget *w = FindComponent(editor_, control);
    if (!w)
        return control;
    switch (KindOf(w)) {
    case ControlKind::DataGrid: {
        auto *grid = static_cast<QTableView *>(w);
        return DataColumnTitle(grid, DataColumnOfField(grid, detail));
    }
    case ControlKind::StringGrid:
        return GridFirstTitle(static_cast<QTableWidget *>(w), detail.toInt());
    case ControlKind::CheckBox:
        return ControlText(w);
    default: {
        // The field's caption, never the value the record holds now.
        const QString caption = TagCaption(editor_, TagOf(w));
        return caption.isEmpty() ? control : caption;
    }
    }
}

// The caption goes right after the first "(", keeping the template's own text around it: "温度()℃"
// with "环境" becomes "温度(环境)℃". A cell without "(" shows the caption in place of its text.
QString ReportDesign::CellCaption(const QString &cellText, const QString &caption)
{
    const qsizetype open = cellText.indexOf(QLatin1Char('('));
    if (open < 0)
        return caption;
    return cellText.left(open + 1) + caption + cellText.mid(open + 1);
}

// Column first, then row, both counted from 0 as in the sheet: column 3, row 7 gives "3|7". This
// text is what bb stores in lt2, so a changed format would no longer match the stored bindings.
QString ReportDesign::CellKey(int column, int row)
{
    return QString::number(column) + QLatin1Char('|') + QString::number(row);
}

bool ReportDesign::LoadBindings(const QString &templateName)
{
    // The name stays the requested one even when the fallback's bindings are taken below, so a
    // later save writes them under this template and leaves the fallback's rows alone.
    templateName_ = templateName;
    if (!LoadReportBindings(editor_->objectName(), templateName, &bindings_))
        return false;
    // The fallback is optional, and it is asked for bindings just when the template has none of
    // its own; the two lists are not merged.
    const QString fallback = bindingFallback ? bindingFallback(templateName) : QString();
    if (bindings_.isEmpty() && !fallback.isEmpty())
        return LoadReportBindings(editor_->objectName(), fallback, &bindings_);
    return true;
}

// Returns the index of the cell's binding or -1. Bind looks here before it appends, which keeps a
// cell from getting a second binding through the designer.
int ReportDesign::bindingAt(int column, int row) const
{
    const QString key = CellKey(column, row);
    for (int i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].cell == key)
            return i;
    return -1;
}

void ReportDesign::Bind(int column, int row, const QString &control, const QString &detail)
{
    const int i = bindingAt(column, row);
    if (i < 0) {
        bindings_ << Binding{control, CellKey(column, row), detail};
        return;
    }
    // The detail follows the control: a grid column index or field name kept from the
    // cell's earlier control would export the wrong column.
    bindings_[i].control = control;
    bindings_[i].detail = detail;
}

// False means the cell had no binding, and the list is unchanged. The database is not touched
// until SaveBindings.
bool ReportDesign::Unbind(int column, int row)
{
    const int i = bindingAt(column, row);
    if (i < 0)
        return false;
    bindings_.removeAt(i);
    return true;
}

// Dropping the name along with the list matters: SaveBindings refuses to run without a name, so an
// emptied list cannot delete a template's stored rows.
void ReportDesign::Clear()
{
    bindings_.clear();
    templateName_.clear();
}

// Replaces the stored bindings of this template and editor: the old rows are deleted and the
// present list inserted in one transaction, so a failed insert is not committed as a half-written
// set. cellText gives the text a cell shows, by column and row. A binding whose cell is blank is
// not written, which is how clearing a cell in the sheet removes its binding.
bool ReportDesign::SaveBindings(const std::function<QString(int, int)> &cellText)
{
    if (templateName_.isEmpty())
        return false;
    bool ok = false;
    {
        // The block ends the transaction object before the message below is shown, so the
        // transaction does not stay open while the user reads it.
        DbTransaction transaction(dm->ADOC);
        ok = transaction.active()
             && dm->ExecSql(QStringLiteral("DELETE FROM bb WHERE bbname = ? AND fname = ?"),
                            {templateName_, editor_->objectName()});
        for (const Binding &b : bindings_) {
            int column = 0, row = 0;
            // After the first failure the remaining bindings are passed over, because ok stays
            // false and the commit is skipped too.
            if (!ok || !ParseBindingCell(b.cell, &column, &row) || IsBlank(cellText(column, row).trimmed()))
                continue;
            ok = dm->ExecSql(QStringLiteral("INSERT INTO bb (lt1, lt2, lt3, bbname, fname) VALUES (?, ?, ?, ?, ?)"),
                             {b.control, b.cell, b.detail, templateName_, editor_->objectName()});
        }
        ok = ok && transaction.commit();
    }
    ShowInfo(ok ? QStringLiteral("保存成功！") : QStringLiteral("数据保存失败，请和开发人员联系！"));
    return ok;
}

// --- ReportDesigner -----------------------------------------------------------------------------

ReportDesigner::ReportDesigner(QWidget *editor, QWidget *parent)
    : QWidget(parent), editor_(editor), design_(editor)
{
    setObjectName(QStringLiteral("pnlDesigner"));
    // Keeps the designer's own widgets, which are children of the editor, from being treated as
    // fields of the record.
    setProperty(kNotBindableProperty, true);
    loadButton = new QPushButton(QStringLiteral("载入EXCEL文件"), this);
    saveButton = new QPushButton(QStringLiteral("保存设计格式"), this);
    closeButton = new QPushButton(QStringLiteral("关闭设计"), this);
    saveButton->setEnabled(false);
    sheet = new QTableWidget(this);
    sheet->setObjectName(QStringLiteral("sheet"));
    sheet->horizontalHeader()->hide();
    sheet->verticalHeader()->hide();
    sheet->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    sheet->hide();
    // The list is left out of the layout on purpose: it floats over the sheet and ToggleFieldList
    // places it at the mouse.
    fieldList = new QListWidget(this);
    fieldList->setObjectName(QStringLiteral("rmm"));
    fieldList->setFixedSize(kFieldListWidth, kFieldListHeight);
    fieldList->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(loadButton);
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(sheet, 1);
    hide();

    connect(loadButton, &QPushButton::clicked, this, &ReportDesigner::LoadTemplate);
    connect(saveButton, &QPushButton::clicked, this, &ReportDesigner::SaveBindings);
    connect(closeButton, &QPushButton::clicked, this, &ReportDesigner::CloseDesigner);
    connect(fieldList, &QListWidget::itemClicked, this, &ReportDesigner::BindListedField);
    connect(sheet, &QTableWidget::cellClicked, this, &ReportDesigner::BindPickedField);
    // Two filters are needed because a scroll area gets mouse events on its viewport but key
    // presses on itself: the right button is caught on the first, Delete and Backspace on the
    // second.
    sheet->viewport()->installEventFilter(this);
    sheet->installEventFilter(this);
}

ReportDesigner::~ReportDesigner()
{
    // The picker is created without a parent, so no widget deletes it; deleting null is harmless
    // when the designer was never opened.
    delete picker;
}

void ReportDesigner::OpenDesigner()
{
    show();
    // A fixed-size editor grows for the designer and gets its size back when it closes.
    QWidget *window = editor_->window();
    // The sizes are taken once per opening. Without the flag a second click on the design button
    // would record the maximized window as the normal size, and closing could not restore the
    // original one.
    if (!resized_) {
        resized_ = true;
        normalMinimum_ = window->minimumSize();
        normalMaximum_ = window->maximumSize();
        normalSize_ = window->size();
    }
    // The limits must go before the window is maximized, or a fixed-size window would be held at
    // its old size.
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->showMaximized();
    fitWidth();
    if (!picker)
        picker = new Tfmbb;
    picker->hide();
    editor_->installEventFilter(this);
    watchControls(true);
}

void ReportDesigner::fitWidth()
{
    // A window 1920 wide leaves 1010 for the designer; one 1100 wide would leave 190, so the field
    // list's width of 300 is used instead.
    setFixedWidth(std::max(kFieldListWidth, editor_->window()->width() - kRecordPagesWidth));
}

void ReportDesigner::LoadTemplate()
{
    const QString path = Ui().openFileName(QStringLiteral("请选择EXCEL 2003文件"), ExeDir(),
                                           QStringLiteral("EXCEL文件 (*.xlsx *.xls)"));
    if (!path.isEmpty())
        LoadTemplateFile(path);
}

// Checks the file, copies it into the template folder when it comes from elsewhere, then fills the
// sheet, the field list and the bindings. Each refusal returns before the view or the binding list
// is touched, so a failed load leaves the template shown before in place.
bool ReportDesigner::LoadTemplateFile(const QString &path)
{
    // Bindings are keyed by this bare file name, without its folder. That is why two different
    // templates must not share a name.
    const QString name = QFileInfo(path).fileName();
    // The file dialog also lists *.xls, so an old workbook can be chosen and is turned away here
    // with a message.
    if (IsOldWorkbookName(name)) {
        ShowInfo(OldWorkbookMessage());
        return false;
    }
    const QString inFolder = ReportTemplateFolder() + QLatin1Char('/') + name;
    // Canonical paths are compared so that a relative path or a link to the file in the folder
    // counts as the same file. When the folder has no file of that name its canonical path is
    // empty, and an existing chosen file counts as outside.
    const bool outside = QFileInfo(path).canonicalFilePath() != QFileInfo(inFolder).canonicalFilePath();
    // A template from elsewhere is copied into "报表"; one of the same name is never replaced.
    if (outside && QFileInfo::exists(inFolder)) {
        ShowInfo(QStringLiteral("文件已经存在！"));
        return false;
    }
    // Read before it is copied: a file that is no usable template does not land in "报表".
    XlsxTemplate book;
    QString error;
    if (!book.open(path, &error)) {
        ShowInfo(QStringLiteral("报表文件无法读取：") + error);
        return false;
    }
    if (outside) {
        QDir().mkpath(ReportTemplateFolder());
        if (!QFile::copy(path, inFolder)) {
            ShowInfo(QStringLiteral("无法复制到报表文件夹：") + path);
            return false;
        }
    }

    // The view shows the template's used area and some room after it, never more than a
    // template can sensibly hold: a sheet may name rows and merged blocks as far as the last
    // of its million rows.
    const int usedRows = book.rowCount(), usedColumns = book.columnCount();
    // 50 used rows show 70; 1990 used rows show 2000, the limit, rather than 2010.
    const int shownRows = std::min(usedRows + kSpareRows, kMaxShownRows);
    const int shownColumns = std::min(usedColumns + kSpareColumns, kMaxShownColumns);
    // clear() removes the items but leaves merged cells, so the spans of the template shown before
    // need their own call.
    sheet->clear();
    sheet->clearSpans();
    sheet->setRowCount(shownRows);
    sheet->setColumnCount(shownColumns);
    for (int c = 0; c < shownColumns; ++c) {
        const double width = book.columnWidth(c);
        // Template widths are in characters, taken as 7 pixels each plus 5 of padding: a width of
        // 10 gives 75 pixels. A column without a width gets 64.
        sheet->setColumnWidth(c, width > 0 ? int(width * 7 + 5) : 64);
    }
    for (const XlsxTemplate::ShownCell &cell : book.cellsWithin(shownRows, shownColumns)) {
        auto *item = new QTableWidgetItem(cell.text);
        if (cell.look.bold) {
            QFont font = item->font();
            font.setBold(true);
            item->setFont(font);
        }
        if (cell.look.fill.isValid())
            item->setBackground(cell.look.fill);
        sheet->setItem(cell.row, cell.column, item);
    }
    const QRect shown(0, 0, shownColumns, shownRows);
    // Blocks are QRects with columns as x and rows as y. Each is cut to the shown area, and one
    // that lies outside it or shrinks to a single cell is skipped, as Qt does not accept a span of
    // one cell.
    for (const QRect &merged : book.mergedBlocks())
        if (const QRect block = merged & shown; block.isValid() && block.size() != QSize(1, 1))
            sheet->setSpan(block.top(), block.left(), block.height(), block.width());
    sheet->show();
    if (usedRows > kMaxShownRows || usedColumns > kMaxShownColumns)
        ShowInfo(QStringLiteral("报表文件超出了可以显示的范围，只显示前%1行、前%2列。")
                     .arg(kMaxShownRows)
                     .arg(kMaxShownColumns));
    fieldList->clear();
    saveButton->setEnabled(true);

    // The entries are built anew for each load, because captions and details are copies of what
    // the editor shows at this moment. Passing fieldList to the item adds it to the list, which
    // then owns it.
    for (const FieldEntry &e : design_.FieldList()) {
        auto *item = new QListWidgetItem(e.text, fieldList);
        item->setData(kFieldRole, QVariantList{e.field.Id, e.field.Caption, e.field.ControlName, e.field.Detail});
    }
    // This must follow the filling of the sheet: markCell works the caption into the template's
    // text and colours the item already there.
    design_.LoadBindings(name);
    for (const ReportDesign::Binding &b : design_.bindings()) {
        int column = 0, row = 0;
        if (ParseBindingCell(b.cell, &column, &row))
            markCell(column, row, design_.StoredCaption(b.control, b.detail));
    }
    return true;
}

// Shows a cell as bound; the binding list itself is not changed here. The sheet grows when a
// stored binding lies past the spare area: row 80 in a view of 70 rows makes it 81 rows.
void ReportDesigner::markCell(int column, int row, const QString &caption)
{
    // A stored binding beyond what the view shows stays stored, unshown.
    if (row >= kMaxShownRows || column >= kMaxShownColumns)
        return;
    if (row >= sheet->rowCount())
        sheet->setRowCount(row + 1);
    if (column >= sheet->columnCount())
        sheet->setColumnCount(column + 1);
    QTableWidgetItem *item = GridItem(sheet, row, column);
    item->setText(ReportDesign::CellCaption(item->text(), caption));
    item->setForeground(kBoundText);
    item->setBackground(kBoundBackground);
}

// Both ways of binding end here. The target is the sheet's current cell; with none chosen nothing
// happens. The cell's look and the binding list are changed together so that what is shown matches
// what a save stores.
void ReportDesigner::bindActiveCell(const QString &caption, const QString &control, const QString &detail)
{
    const int row = sheet->currentRow(), column = sheet->currentColumn();
    if (row < 0 || column < 0)
        return;
    markCell(column, row, caption);
    design_.Bind(column, row, control, detail);
}

void ReportDesigner::BindListedField()
{
    QListWidgetItem *item = fieldList->currentItem();
    if (item) {
        // Positions 1, 2 and 3 are the caption, the control name and the detail; position 0, the
        // Id, is not needed for a binding.
        const QVariantList f = item->data(kFieldRole).toList();
        bindActiveCell(f.value(1).toString(), f.value(2).toString(), f.value(3).toString());
    }
    fieldList->hide();
}

void ReportDesigner::ToggleFieldList(const QPoint &globalPos)
{
    const QPoint local = mapFromGlobal(globalPos);
    int left = local.x() + 2;
    const int top = local.y() - 10;
    const int sheetRight = sheet->geometry().right();
    // Near the right edge the list is pushed back to stay over the sheet: with the edge at 1009
    // and a click at x 900, 902 + 300 is too far, so the left side becomes 709.
    if (left + kFieldListWidth > sheetRight)
        left = std::max(0, sheetRight - kFieldListWidth);
    fieldList->move(left, std::max(0, top));
    // A second right click hides the list again. It is raised when shown, because it shares its
    // parent with the sheet and could otherwise lie beneath it.
    fieldList->setVisible(fieldList->isHidden());
    if (fieldList->isVisible())
        fieldList->raise();
}

// First half of binding by double-click: fills the picker with the control's caption and detail,
// which BindPickedField uses at the next click on a cell. Returns false when the designer is not
// ready or the control may not be picked, and the caller then lets the double-click through to the
// control.
bool ReportDesigner::PickControlField(QWidget *control)
{
    if (!isVisible() || !sheet->isVisible() || !picker || editor_->property(kNoControlPickProperty).toBool()
        || control->property(kNoControlPickProperty).toBool())
        return false;
    // Only a bindable control is picked: a grid, or a plain control or check box with a Tag
    // that the editor does not keep from double-clicks. The editor itself, a label or a
    // control without a Tag never becomes a binding's control.
    const ControlKind kind = KindOf(control);
    const bool grid = kind == ControlKind::StringGrid || kind == ControlKind::DataGrid;
    const bool tagged = TagOf(control) > 0 && (kind == ControlKind::Plain || kind == ControlKind::CheckBox);
    if (!control || control == editor_ || (!grid && !tagged)
        || editor_->property(kNoPickControlsProperty).toStringList().contains(control->objectName())
        || editor_->property(kNoPickControlsProperty).toStringList().contains(QStringLiteral("*")))
        return false;
    picker->PickedControl = control->objectName();
    switch (kind) {
    case ControlKind::StringGrid: {
        auto *grid = static_cast<QTableWidget *>(control);
        // A grid without a current cell answers -1, which is taken as the first column.
        const int column = std::max(0, grid->currentColumn());
        picker->RzEdit1->setText(GridFirstTitle(grid, column));
        picker->RzEdit2->setText(QString::number(column));
        break;
    }
    case ControlKind::DataGrid: {
        auto *grid = static_cast<QTableView *>(control);
        const int column = std::max(0, grid->currentIndex().column());
        picker->RzEdit1->setText(DataColumnTitle(grid, column));
        picker->RzEdit2->setText(DataFieldName(grid, column));
        break;
    }
    case ControlKind::Plain:
        // The caption comes from the control's Tag, not from its text, so the cell is marked with
        // the field's name; the present value goes along as the detail, as in FieldList.
        picker->RzEdit1->setText(TagCaption(editor_, TagOf(control)));
        picker->RzEdit2->setText(ControlText(control));
        break;
    case ControlKind::CheckBox:
        picker->RzEdit1->setText(ControlText(control));
        picker->RzEdit2->setText(ControlText(control));
        break;
    default:
        break;
    }
    picker->show();
    picker->raise();
    picker->startFollowing();
    return true;
}

// Runs on each click on a cell. A blank caption means nothing was picked, so an ordinary click
// binds nothing; the caption is cleared afterwards so that one pick fills one cell.
void ReportDesigner::BindPickedField()
{
    if (!picker)
        return;
    if (!IsBlank(picker->RzEdit1->text()))
        bindActiveCell(picker->RzEdit1->text(), picker->PickedControl, picker->RzEdit2->text());
    picker->RzEdit1->clear();
    picker->stopFollowing();
    picker->hide();
}

// Blanks all selected cells but takes just the current cell's binding out of the list at once.
// Bindings of the other selected cells drop out at the next save, which leaves out blank cells.
void ReportDesigner::UnbindCells()
{
    if (!sheet->isVisible())
        return;
    for (QTableWidgetItem *item : sheet->selectedItems())
        item->setText(QString());
    design_.Unbind(sheet->currentColumn(), sheet->currentRow());
}

void ReportDesigner::SaveBindings()
{
    // The callback is given column then row, as in the cell keys, while GridText takes row then
    // column; keep the swap when changing either.
    design_.SaveBindings([this](int column, int row) {
        // A cell beyond what the view shows cannot have been cleared there: its binding stays.
        if (row >= kMaxShownRows || column >= kMaxShownColumns)
            return QStringLiteral("-");
        return GridText(sheet, row, column);
    });
}

// Undoes OpenDesigner and LoadTemplateFile. Unsaved bindings are discarded without a question.
void ReportDesigner::CloseDesigner()
{
    if (picker) {
        picker->stopFollowing();
        picker->hide();
    }
    design_.Clear();
    fieldList->clear();
    fieldList->hide();
    sheet->clear();
    sheet->clearSpans();
    sheet->hide();
    hide();
    // Saving now would store empty lists over the last template's bindings.
    saveButton->setEnabled(false);
    editor_->removeEventFilter(this);
    watchControls(false);
    if (resized_) {
        resized_ = false;
        QWidget *window = editor_->window();
        // The window leaves the maximized state first and gets its limits back before its size, so
        // that the size set last is the one it keeps.
        window->showNormal();
        window->setMinimumSize(normalMinimum_);
        window->setMaximumSize(normalMaximum_);
        window->resize(normalSize_);
    }
}

void ReportDesigner::HideFieldPicker()
{
    if (picker && picker->isVisible())
        picker->hide();
}

// Puts the designer's event filter on the controls that could be bound, or takes it off. Controls
// are looked up at each call, so one added to the editor while the designer is open is not watched
// until it is opened again. The test here is wider than PickControlField's, which has the final
// say.
void ReportDesigner::watchControls(bool on)
{
    for (QWidget *w : Components(editor_)) {
        const ControlKind kind = KindOf(w);
        const bool bindable = kind == ControlKind::StringGrid || kind == ControlKind::DataGrid
                              || (TagOf(w) > 0 && kind != ControlKind::Label);
        if (!bindable)
            continue;
        // Double-clicks in a scroll area, grids included, arrive at its viewport, so the filter
        // goes there; eventFilter leads back from the viewport to the control.
        QWidget *target = w;
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w))
            target = area->viewport();
        if (on)
            target->installEventFilter(this);
        else
            target->removeEventFilter(this);
    }
}

// Serves the sheet, its viewport, the editor and the watched controls at once, told apart by the
// watched object. Returning true stops the event, so a handled key or double-click does not also
// act on the widget.
bool ReportDesigner::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == sheet->viewport() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        ToggleFieldList(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return true;
    }
    if (watched == sheet && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            UnbindCells();
            return true;
        }
    }
    // The event is not consumed: the editor still handles its own resize after the designer's
    // width has been adjusted.
    if (watched == editor_ && event->type() == QEvent::Resize && isVisible())
        fitWidth();
    if (watched == editor_ && isVisible()) {
        if ((event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            || event->type() == QEvent::MouseButtonPress) {
            HideFieldPicker();
            // Escape is swallowed, so it puts the picker away without also reaching the editor; a
            // mouse press goes on to the editor.
            return event->type() == QEvent::KeyPress;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched != sheet->viewport()) {
        QWidget *w = static_cast<QWidget *>(watched);
        // A viewport has no Tag of its own, so its parent, the grid or text area, is taken as the
        // control. A parent of kind Other is no bindable control, and the watched widget is then
        // kept.
        if (qobject_cast<QAbstractScrollArea *>(w->parentWidget()) && !w->property(kTagProperty).isValid()
            && KindOf(w->parentWidget()) != ControlKind::Other)
            w = w->parentWidget();
        if (PickControlField(w))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Connects an editor to the report tools: the designer in the given dock, opened by the design
// button, and the export menu on the print button. The editor is the designer's parent and deletes
// it, so the caller must not delete the returned pointer.
ReportDesigner *AttachReportTools(QWidget *editor, QAbstractButton *designButton, QToolButton *printButton,
                                  QBoxLayout *dock)
{
    auto *designer = new ReportDesigner(editor, editor);
    dock->addWidget(designer);
    QObject::connect(designButton, &QAbstractButton::clicked, designer, &ReportDesigner::OpenDesigner);
    auto *exporter = new ReportExport(editor, designer);
    exporter->attachMenu(printButton);
    return designer;
}
