#include "report_export.h"

#include "dblink.h"
#include "publicfun.h"
#include "report_fields.h"
#include "ui_seam.h"
#include "xlsx_book.h"
#include "xlsx_pages.h"
#include "xlsx_template.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QMenu>
#include <QPoint>
#include <QScopeGuard>
#include <QSet>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryFile>
#include <QToolButton>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace reportfields;

namespace {

const QString kWaitText = QStringLiteral("导出中，请不要移动鼠标，完成后会出现提示！");
// The rule is part of certificate templates only, and of this one control.
const QString kCertificateMark = QStringLiteral("检定证书");
const QString kRemarkMemo = QStringLiteral("RzDBMemo2");
// Running numbers tried after the certificate number before giving up.
constexpr int kMaxRunningNumber = 9999;
// The longest file name the file systems of the desktop take, in bytes of its encoded form.
constexpr int kMaxFileNameBytes = 255;

bool fileNameTooLong(const QString &fileName)
{
    return QFile::encodeName(fileName).size() > kMaxFileNameBytes;
}

QString tooLongMessage(const QString &fileName)
{
    return QStringLiteral("导出失败：文件名“%1”太长（超过 %2 字节），请缩短证书编号后再导出。")
        .arg(fileName)
        .arg(kMaxFileNameBytes);
}

// What a document the user saves gets: read and write for everyone the umask allows (the
// reserved temporary file is the owner's only).
QFile::Permissions documentPermissions()
{
    int mask = 022;
#ifdef Q_OS_UNIX
    const mode_t current = ::umask(0);
    ::umask(current);
    mask = int(current);
#endif
    QFile::Permissions permissions;
    const std::pair<int, QFile::Permissions> bits[] = {
        {0400, QFile::ReadOwner | QFile::ReadUser}, {0200, QFile::WriteOwner | QFile::WriteUser},
        {0040, QFile::ReadGroup},                    {0020, QFile::WriteGroup},
        {0004, QFile::ReadOther},                    {0002, QFile::WriteOther}};
    for (const auto &[bit, flags] : bits)
        if (!(mask & bit))
            permissions |= flags;
    return permissions;
}

QString describe(const ReportBinding &b)
{
    int column = 0, row = 0;
    return b.control + QLatin1Char('(') + (ParseBindingCell(b.cell, &column, &row) ? CellName(column, row) : b.cell)
           + QLatin1Char(')');
}

// The column of values a grid binding writes down from its cell; false when the binding
// names no grid or no column of it.
bool gridValues(QWidget *control, const ReportBinding &b, QStringList *values)
{
    values->clear();
    switch (KindOf(control)) {
    case ControlKind::DataGrid: {
        auto *grid = static_cast<QTableView *>(control);
        if (DataColumnOfField(grid, b.detail) < 0)
            return false;
        *values = DataColumnTexts(grid, b.detail);
        return true;
    }
    case ControlKind::StringGrid: {
        auto *grid = static_cast<QTableWidget *>(control);
        bool ok = false;
        const int column = b.detail.toInt(&ok);
        if (!ok || column < 0 || column >= grid->columnCount())
            return false;
        const QVector<QStringList> texts = GridTexts(grid);
        for (int row = FixedRows(grid); row < texts.size(); ++row)
            *values << texts[row].value(column);
        return true;
    }
    default:
        return false;
    }
}

// The cells of a grid binding under a module's rule; false when the rule leaves it to the
// skeleton.
bool ruledCells(const ExportRules &rules, QWidget *control, const ReportBinding &b, const QString &fileName,
                QList<ExportCell> *cells)
{
    cells->clear();
    return rules.gridCells && KindOf(control) == ControlKind::StringGrid
           && rules.gridCells(b, static_cast<const QTableWidget *>(control), fileName, cells);
}

bool isGrid(const QWidget *control)
{
    const ControlKind kind = KindOf(control);
    return kind == ControlKind::DataGrid || kind == ControlKind::StringGrid;
}

// The name the user knows a binding's field by: its label's caption, a grid's column title;
// the control's name and cell when it has none.
QString fieldName(QWidget *editor, QWidget *control, const ReportBinding &b)
{
    QString name;
    if (KindOf(control) == ControlKind::StringGrid) {
        bool ok = false;
        const int column = b.detail.toInt(&ok);
        if (ok)
            name = GridColumnTitle(static_cast<QTableWidget *>(control), column);
    } else if (KindOf(control) == ControlKind::DataGrid) {
        auto *grid = static_cast<QTableView *>(control);
        name = DataColumnTitle(grid, DataColumnOfField(grid, b.detail));
    } else if (TagOf(control) > 0) {
        name = TagCaption(editor, TagOf(control));
    }
    return name.trimmed().isEmpty() ? describe(b) : name.trimmed();
}

// The control of each binding's name, as FindComponent finds it, from one walk over the
// editor's controls: an export looks its controls up once, not once a binding and pass.
QHash<QString, QWidget *> boundControls(QWidget *editor, const QList<ReportBinding> &bindings)
{
    QHash<QString, QWidget *> controls;
    for (const ReportBinding &b : bindings)
        if (!b.control.isEmpty())
            controls.insert(b.control, nullptr);
    for (QWidget *w : Components(editor))
        if (const auto it = controls.find(w->objectName()); it != controls.end() && !it.value())
            it.value() = w;
    return controls;
}

// The user's message for the first bound text longer than a cell holds; empty when every text
// fits. Such a text is refused rather than cut: the record on paper would lack part of it.
QString textTooLong(QWidget *editor, const QHash<QString, QWidget *> &controls, const QList<ReportBinding> &bindings,
                    const ExportRules &rules, const QString &fileName)
{
    for (const ReportBinding &b : bindings) {
        QWidget *control = controls.value(b.control);
        if (!control || KindOf(control) == ControlKind::CheckBox)
            continue;
        QStringList texts;
        QList<ExportCell> cells;
        if (isGrid(control)) {
            if (ruledCells(rules, control, b, fileName, &cells))
                for (const ExportCell &cell : std::as_const(cells))
                    texts << cell.text;
            else
                gridValues(control, b, &texts);
        } else {
            texts << ControlText(control);
        }
        for (const QString &text : std::as_const(texts))
            if (text.size() > XlsxTemplate::kMaxCellText)
                return QStringLiteral("“%1”的内容有%2个字符，超过了表格单元格能容纳的%3个字符，没有导出。请缩短后再导出。")
                    .arg(fieldName(editor, control, b))
                    .arg(text.size())
                    .arg(XlsxTemplate::kMaxCellText);
    }
    return {};
}

// The rows a template holds for a grid: from the row of its bound cells down to the row
// before the first that has a text or another binding in one of its bound columns, or to
// the sheet's last row.
struct GridBlock {
    QString control;
    int top = 0;
    QVector<int> columns;
    int rows = 0;      // values the record writes
    int end = -1;      // last row of the block; -1: the block lies below everything in the sheet
    bool last = false; // nothing of the sheet lies below the block
};

// The rows from `top` down that belong together: the smallest run that no merged block
// starting inside it leaves. Merges are sorted by their first row.
int unitEnd(const QVector<QRect> &merges, int top)
{
    int end = top;
    auto it = std::lower_bound(merges.begin(), merges.end(), top,
                               [](const QRect &m, int row) { return m.top() < row; });
    for (; it != merges.end() && it->top() <= end; ++it)
        end = std::max(end, it->bottom());
    return end;
}

// The user's message for a block that is too short and cannot grow.
QString cannotGrow(const GridBlock &block, const QString &why)
{
    const int first = *std::min_element(block.columns.begin(), block.columns.end());
    return QStringLiteral("报表模板中从%1起的表格只有%2行，记录有%3行，模板无法扩展（%4）")
        .arg(CellName(first, block.top))
        .arg(block.end - block.top + 1)
        .arg(block.rows)
        .arg(why);
}

// Writes one binding's values at the rows `placement` gives; false when it could not be
// written (the caller lists it).
bool fill(XlsxTemplate &book, QWidget *control, const ReportBinding &b, const ReportRowPlacement &placement,
          const QString &templateName, bool blankBelow, int blankClearRows, const ExportRules &rules,
          const QString &fileName, QVector<QPoint> *written)
{
    int c = 0, r = 0;
    if (!ParseBindingCell(b.cell, &c, &r))
        return false;
    if (!control)
        return false;
    const int row = placement.row(r);
    if (isGrid(control)) {
        QList<ExportCell> cells;
        const auto decorate = [&] {
            if (rules.decorateGrid && KindOf(control) == ControlKind::StringGrid)
                rules.decorateGrid(b, static_cast<const QTableWidget *>(control), book, row);
            return true;
        };
        if (ruledCells(rules, control, b, fileName, &cells)) {
            // The block grew below its first run of rows: a rule's rows go on from the bound
            // cell into the inserted rows, as the skeleton's do.
            for (const ExportCell &cell : cells) {
                if (!book.setCellText(c + cell.columnOffset, row + cell.rowIndex, cell.text))
                    return false;
                written->append(QPoint(c + cell.columnOffset, row + cell.rowIndex));
            }
            return decorate();
        }
        QStringList values;
        if (!gridValues(control, b, &values))
            return false;
        for (int i = 0; i < values.size(); ++i) {
            if (!book.setCellText(c, row + i, values[i]))
                return false;
            written->append(QPoint(c, row + i));
        }
        return decorate();
    }
    if (KindOf(control) == ControlKind::CheckBox) {
        if (static_cast<QCheckBox *>(control)->isChecked()) {
            if (rules.tickWritesCheckMark)
                return book.setCellText(c, row, QStringLiteral("√"));
            QString text = book.cellText(c, row);
            return book.setCellText(c, row, text.replace(QStringLiteral("( "), QStringLiteral("(√")));
        }
        return true;
    }
    const QString text = ControlText(control);
    if (!book.setCellText(c, row, text))
        return false;
    written->append(QPoint(c, row));
    // The mark goes one row above and one column left of the memo's cell; a memo bound in the
    // sheet's first row or column has no such cell, and then gets no mark.
    if (blankBelow && templateName.contains(kCertificateMark) && b.control == kRemarkMemo && IsBlank(text) && c > 0
        && r > 0) {
        if (!book.setCellText(c - 1, placement.row(r - 1), QStringLiteral("以下空白")))
            return false;
        book.setCellText(c - 1, placement.row(r - 1 + blankClearRows), QString());
    }
    return true;
}

} // namespace

int ReportRowPlacement::row(int templateRow) const
{
    int row = templateRow;
    for (const auto &[at, count] : insertions_)
        if (templateRow >= at)
            row += count;
    return row;
}

void ReportRowPlacement::inserted(int at, int count)
{
    insertions_.append({at, count});
}

bool ReportRowPlacement::grow(XlsxTemplate &book, const QHash<QString, QWidget *> &controls,
                              const QList<ReportBinding> &bindings, QString *refusal, const ExportRules &rules,
                              const QString &fileName)
{
    insertions_.clear();
    QList<GridBlock> blocks;
    for (const ReportBinding &b : bindings) {
        int column = 0, row = 0;
        QWidget *control = controls.value(b.control);
        QStringList values;
        QList<ExportCell> cells;
        if (!ParseBindingCell(b.cell, &column, &row) || !control || !isGrid(control))
            continue;
        if (ruledCells(rules, control, b, fileName, &cells)) {
            for (const ExportCell &cell : cells)
                while (values.size() <= cell.rowIndex)
                    values << QString();
        } else if (!gridValues(control, b, &values)) {
            continue;
        }
        auto same = std::find_if(blocks.begin(), blocks.end(),
                                 [&](const GridBlock &g) { return g.control == b.control && g.top == row; });
        if (same == blocks.end())
            same = blocks.insert(blocks.end(), GridBlock{b.control, row, {}, 0, -1});
        same->columns << column;
        same->rows = std::max(same->rows, int(values.size()));
    }
    // A block ends above a text of the template or a cell bound to anything else.
    const int lastRow = book.rowCount() - 1;
    for (GridBlock &block : blocks) {
        if (block.top > lastRow)
            continue;
        block.end = lastRow;
        if (const int text = book.firstTextRow(block.columns, block.top + 1); text >= 0)
            block.end = std::min(block.end, text - 1);
        for (const ReportBinding &b : bindings) {
            int column = 0, row = 0;
            if (ParseBindingCell(b.cell, &column, &row) && row > block.top && block.columns.contains(column)
                && !(b.control == block.control && row == block.top))
                block.end = std::min(block.end, row - 1);
        }
        block.last = block.end == lastRow;
    }
    QVector<QRect> merges = book.mergedBlocks();
    std::sort(merges.begin(), merges.end(), [](const QRect &a, const QRect &b) { return a.top() < b.top(); });

    // Each block that is too short grows by whole runs of its rows, inserted after its first
    // run so that ranges over the block (a maximum, the print area) grow with it. Lower blocks
    // go first: their rows are then still where the template has them.
    struct Growth {
        int at, count, patternTop, patternRows;
        const GridBlock *block;
    };
    QList<Growth> growths;
    // Below the last rows of a sheet the values damage nothing: a block there that cannot
    // grow takes them in rows of the default look.
    auto refuse = [&](const GridBlock &block, const QString &why) {
        if (block.last)
            return true;
        *refusal = cannotGrow(block, why);
        insertions_.clear();
        return false;
    };
    for (const GridBlock &block : blocks) {
        if (block.end < 0 || block.rows <= block.end - block.top + 1)
            continue;
        const int first = unitEnd(merges, block.top);
        int at = first + 1, patternTop = at;
        int patternEnd = at <= block.end ? unitEnd(merges, at) : -1;
        if (at > block.end) { // one run only: it is its own pattern, the rows go after it
            patternTop = block.top;
            patternEnd = first;
        }
        const int unit = patternEnd - patternTop + 1;
        const qint64 extra = block.rows - (block.end - block.top + 1);
        const qint64 count = (extra + unit - 1) / unit * unit;
        if (patternEnd > block.end || first > block.end) {
            if (!refuse(block, QStringLiteral("合并单元格超出了表格的范围")))
                return false;
        } else if (count >= XlsxTemplate::kSheetRows) {
            if (!refuse(block, QStringLiteral("超出工作表的最大行数")))
                return false;
        } else {
            growths.append({at, int(count), patternTop, unit, &block});
        }
    }
    std::sort(growths.begin(), growths.end(), [](const Growth &a, const Growth &b) { return a.at > b.at; });
    for (const Growth &g : growths) {
        QString why;
        if (book.insertRows(g.at, g.count, g.patternTop, g.patternRows, &why))
            inserted(g.at, g.count);
        else if (!refuse(*g.block, why))
            return false;
    }
    return true;
}


QList<int> OddGridRows(const QTableWidget *grid)
{
    QList<int> rows;
    for (int row = FixedRows(grid); row < grid->rowCount(); ++row)
        if (row % 2 == 1)
            rows << row;
    return rows;
}

QString ReportTemplateFolder()
{
    return ExeDir() + QStringLiteral("/报表");
}

QString ReportOutputFolder()
{
    return ExeDir() + QStringLiteral("/记录报告");
}

QString SafeFileStem(const QString &certificateNumber)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString stem;
    for (const QChar ch : certificateNumber)
        stem += (ch.unicode() < 0x20 || ch.unicode() == 0x7F || refused.contains(ch)) ? QLatin1Char('_') : ch;
    while (stem.contains(QLatin1String("..")))
        stem.replace(QLatin1String(".."), QLatin1String("_"));
    return stem;
}

bool LoadReportBindings(const QString &editorName, const QString &templateName, QList<ReportBinding> *bindings)
{
    bindings->clear();
    QSqlQuery q(dm->ADOC);
    if (!dm->OpenQuery(q, QStringLiteral("SELECT lt1, lt2, lt3 FROM bb WHERE fname = ? AND bbname = ? ORDER BY id"),
                       {editorName, templateName}))
        return false;
    while (q.next())
        bindings->append(ReportBinding{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return true;
}

bool IsOldWorkbookName(const QString &fileName)
{
    return QFileInfo(fileName).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0;
}

QString OldWorkbookMessage()
{
    return QStringLiteral("不能使用.xls格式的报表文件，请用电子表格程序将其另存为.xlsx格式后再使用！");
}

ReportExport::ReportExport(QWidget *editor, QObject *parent) : QObject(parent), editor_(editor) {}

void ReportExport::setBlankBelowRule(bool on, int clearRows)
{
    blankBelow_ = on;
    blankClearRows_ = clearRows;
}

QStringList ReportExport::ListTemplates() const
{
    QStringList names;
    QSqlQuery q(dm->ADOC);
    if (!dm->OpenQuery(q, QStringLiteral("SELECT bbname FROM bb WHERE fname = ? GROUP BY bbname ORDER BY MIN(id)"),
                       {editor_->objectName()}))
        return names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

bool ReportExport::ExportRecord(const QString &templateName)
{
    lastFile_.clear();
    lastSkipped_.clear();
    // A stored name is a file name inside "报表", never a path.
    const QString name = QFileInfo(templateName).fileName();
    if (name.isEmpty() || name == QLatin1String("..")) {
        ShowInfo(QStringLiteral("报表文件名无效：") + templateName);
        return false;
    }
    if (IsOldWorkbookName(name)) {
        ShowInfo(OldWorkbookMessage());
        return false;
    }
    const QString source = ReportTemplateFolder() + QLatin1Char('/') + name;
    if (!QFileInfo::exists(source)) {
        ShowInfo(QStringLiteral("报表文件不存在：") + source);
        return false;
    }

    ShowWait(kWaitText);
    // Hidden on every way out, and before any message box.
    auto hideWait = qScopeGuard([] { HideWait(); });
    XlsxTemplate book;
    QString error;
    if (!book.open(source, &error)) {
        HideWait();
        ShowInfo(QStringLiteral("报表文件无法读取，没有导出：") + error);
        return false;
    }

    // A certificate number too long for a file name is refused before anything is written.
    const QString stem = SafeFileStem(CertificateNumber(editor_));
    if (fileNameTooLong(stem + name)) {
        HideWait();
        ShowInfo(tooLongMessage(stem + name));
        return false;
    }

    QList<ReportBinding> bindings;
    if (!LoadReportBindings(editor_->objectName(), templateName, &bindings))
        return false;
    const QString fileName = stem + name;
    const QHash<QString, QWidget *> controls = boundControls(editor_, bindings);
    if (const QString refusal = textTooLong(editor_, controls, bindings, rules_, fileName); !refusal.isEmpty()) {
        HideWait();
        ShowInfo(QStringLiteral("导出失败：") + refusal);
        return false;
    }
    // The template's grids grow to the record before anything is written; a template that
    // cannot hold the record is refused, never filled over its own texts.
    ReportRowPlacement placement;
    if (!placement.grow(book, controls, bindings, &error, rules_, fileName)) {
        HideWait();
        ShowInfo(error + QStringLiteral("，没有导出。"));
        return false;
    }
    if (rules_.beforeFill)
        rules_.beforeFill(editor_, book, name, placement);
    QVector<QPoint> written;
    // The rows each grid binding wrote, from its first: its heading goes with them.
    QMap<int, int> gridRows;
    for (const ReportBinding &b : bindings) {
        QWidget *control = controls.value(b.control);
        const qsizetype before = written.size();
        if (!control || !fill(book, control, b, placement, name, blankBelow_, blankClearRows_, rules_, fileName, &written)) {
            lastSkipped_ << describe(b);
            continue;
        }
        int column = 0, row = 0;
        if (!ParseBindingCell(b.cell, &column, &row))
            continue;
        if (isGrid(control)) {
            int last = placement.row(row);
            for (qsizetype i = before; i < written.size(); ++i)
                last = std::max(last, written[i].y());
            int &end = gridRows[placement.row(row)];
            end = std::max(end, last);
        }
        if (rules_.afterBinding)
            rules_.afterBinding(editor_, book, name, b, column, placement.row(row));
    }
    // On paper: every written text whole, each grid's heading on the page of its first rows
    // and again on each page its rows go on to.
    SheetPages pages(book, written);
    QStringList cutOff;
    for (const QPoint &cell : pages.fitTexts())
        cutOff << CellName(cell.x(), cell.y());
    for (auto it = gridRows.cbegin(); it != gridRows.cend(); ++it) {
        pages.keepHeadingWith(pages.movedRow(it.key()));
        pages.repeatHeadingOf(pages.movedRow(it.key()), pages.movedRow(it.value()));
        pages.keepEndWith(pages.movedRow(it.value()));
    }
    pages.breakPages();

    const QString folder = ReportOutputFolder();
    QDir().mkpath(folder);
    QTemporaryFile reserve(folder + QStringLiteral("/.export-XXXXXX.partial"));
    reserve.setAutoRemove(false);
    if (!reserve.open()) {
        HideWait();
        ShowInfo(QStringLiteral("无法在文件夹中写入文件：") + folder);
        return false;
    }
    const QString partial = reserve.fileName();
    reserve.close();
    auto removePartial = qScopeGuard([&partial] { QFile::remove(partial); });
    if (!book.saveAs(partial, &error)) {
        HideWait();
        ShowInfo(QStringLiteral("导出失败：") + error);
        return false;
    }

    // The finished workbook takes the first free name; an earlier export is never replaced.
    const QString canonicalFolder = QFileInfo(folder).absoluteFilePath();
    QString target, why;
    for (int n = 0; n <= kMaxRunningNumber && target.isEmpty(); ++n) {
        const QString fileName = stem + (n == 0 ? QString() : QLatin1Char('-') + QString::number(n)) + name;
        const QString candidate = folder + QLatin1Char('/') + fileName;
        if (fileNameTooLong(fileName)) {
            why = tooLongMessage(fileName);
            break;
        }
        if (QFileInfo(candidate).absolutePath() != canonicalFolder)
            break;
        if (QFileInfo::exists(candidate))
            continue;
        QFile file(partial);
        if (file.rename(candidate))
            target = candidate;
        else if (!QFileInfo::exists(candidate)) {
            why = QStringLiteral("导出失败：无法在“记录报告”中保存文件“%1”：%2").arg(fileName, file.errorString());
            break;
        }
    }
    HideWait();
    if (target.isEmpty()) {
        ShowInfo(why.isEmpty() ? QStringLiteral("导出失败：无法在“记录报告”中保存文件。") : why);
        return false;
    }
    removePartial.dismiss();
    QFile::setPermissions(target, documentPermissions());
    lastFile_ = target;

    const bool opened = Ui().openDocument(target);
    // The spreadsheet program took the front; the outcome is told on the editor.
    editor_->window()->raise();
    editor_->window()->activateWindow();
    // Without the desktop's file opener no program is found for the workbook, whether a
    // spreadsheet program is installed or not: what is missing is named.
    QString message = QStringLiteral("导出成功！");
    if (!opened && !Ui().hasDocumentOpener())
        message += QStringLiteral("本机没有安装桌面的文件打开程序 xdg-open（Debian 软件包 xdg-utils），无法打开文件，"
                                  "文件已保存到：")
                   + target;
    else if (!opened)
        message += QStringLiteral("没有可以打开.xlsx文件的程序，文件已保存到：") + target;
    if (!lastSkipped_.isEmpty())
        message += QStringLiteral("\n以下绑定未导出：") + lastSkipped_.join(QStringLiteral("、"));
    if (!cutOff.isEmpty())
        message += QStringLiteral("\n以下单元格的文字超出一页，打印时显示不全：") + cutOff.join(QStringLiteral("、"));
    ShowInfo(message);
    return true;
}

void ReportExport::attachMenu(QToolButton *button)
{
    QMenu *menu = button->menu();
    if (!menu) {
        menu = new QMenu(button);
        button->setMenu(menu);
    }
    button->setPopupMode(QToolButton::InstantPopup);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        for (const QString &name : ListTemplates())
            menu->addAction(QFileInfo(name).fileName(), this, [this, name] { ExportRecord(name); });
    });
}
