#include "report_export.h"

#include "dblink.h"
#include "publicfun.h"
#include "report_fields.h"
#include "ui_seam.h"
#include "xlsx_book.h"
#include "xlsx_template.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryFile>
#include <QToolButton>

using namespace reportfields;

namespace {

const QString kWaitText = QStringLiteral("导出中，请不要移动鼠标，完成后会出现提示！");
// The rule is part of certificate templates only, and of this one control.
const QString kCertificateMark = QStringLiteral("检定证书");
const QString kRemarkMemo = QStringLiteral("RzDBMemo2");
// Running numbers tried after the certificate number before giving up.
constexpr int kMaxRunningNumber = 9999;

QString describe(const ReportBinding &b)
{
    int column = 0, row = 0;
    return b.control + QLatin1Char('(') + (ParseBindingCell(b.cell, &column, &row) ? CellName(column, row) : b.cell)
           + QLatin1Char(')');
}

// Writes one binding's values; false when it could not be written (the caller lists it).
bool fill(XlsxTemplate &book, QWidget *editor, const ReportBinding &b, const QString &templateName, bool blankBelow,
          int blankClearRows)
{
    int c = 0, r = 0;
    if (!ParseBindingCell(b.cell, &c, &r))
        return false;
    QWidget *control = FindComponent(editor, b.control);
    if (!control)
        return false;
    auto writeDown = [&](const QStringList &values) {
        for (int i = 0; i < values.size(); ++i)
            if (!book.setCellText(c, r + i, values[i]))
                return false;
        return true;
    };
    switch (KindOf(control)) {
    case ControlKind::DataGrid: {
        auto *grid = static_cast<QTableView *>(control);
        if (DataColumnOfField(grid, b.detail) < 0)
            return false;
        return writeDown(DataColumnTexts(grid, b.detail));
    }
    case ControlKind::StringGrid: {
        auto *grid = static_cast<QTableWidget *>(control);
        bool ok = false;
        const int column = b.detail.toInt(&ok);
        if (!ok || column < 0 || column >= grid->columnCount())
            return false;
        const QVector<QStringList> texts = GridTexts(grid);
        QStringList values;
        for (int row = FixedRows(grid); row < texts.size(); ++row)
            values << texts[row].value(column);
        return writeDown(values);
    }
    case ControlKind::CheckBox:
        if (static_cast<QCheckBox *>(control)->isChecked()) {
            QString text = book.cellText(c, r);
            return book.setCellText(c, r, text.replace(QStringLiteral("( "), QStringLiteral("(√")));
        }
        return true;
    default: {
        const QString text = ControlText(control);
        if (!book.setCellText(c, r, text))
            return false;
        // The mark goes one row above and one column left of the memo's cell; a memo bound in
        // the sheet's first row or column has no such cell, and then gets no mark.
        if (blankBelow && templateName.contains(kCertificateMark) && b.control == kRemarkMemo && IsBlank(text)
            && c > 0 && r > 0) {
            if (!book.setCellText(c - 1, r - 1, QStringLiteral("以下空白")))
                return false;
            book.setCellText(c - 1, r - 1 + blankClearRows, QString());
        }
        return true;
    }
    }
}

} // namespace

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

    QList<ReportBinding> bindings;
    if (!LoadReportBindings(editor_->objectName(), templateName, &bindings))
        return false;
    for (const ReportBinding &b : bindings)
        if (!fill(book, editor_, b, name, blankBelow_, blankClearRows_))
            lastSkipped_ << describe(b);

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
    const QString stem = SafeFileStem(CertificateNumber(editor_));
    const QString canonicalFolder = QFileInfo(folder).absoluteFilePath();
    QString target;
    for (int n = 0; n <= kMaxRunningNumber && target.isEmpty(); ++n) {
        const QString candidate =
            folder + QLatin1Char('/') + stem + (n == 0 ? QString() : QLatin1Char('-') + QString::number(n)) + name;
        if (QFileInfo(candidate).absolutePath() != canonicalFolder)
            break;
        if (QFileInfo::exists(candidate))
            continue;
        if (QFile::rename(partial, candidate))
            target = candidate;
        else if (!QFileInfo::exists(candidate))
            break;
    }
    HideWait();
    if (target.isEmpty()) {
        ShowInfo(QStringLiteral("导出失败：无法在“记录报告”中保存文件。"));
        return false;
    }
    removePartial.dismiss();
    lastFile_ = target;

    const bool opened = Ui().openDocument(target);
    // The spreadsheet program took the front; the outcome is told on the editor.
    editor_->window()->raise();
    editor_->window()->activateWindow();
    QString message = opened
                          ? QStringLiteral("导出成功！")
                          : QStringLiteral("导出成功！没有可以打开.xlsx文件的程序，文件已保存到：") + target;
    if (!lastSkipped_.isEmpty())
        message += QStringLiteral("\n以下绑定未导出：") + lastSkipped_.join(QStringLiteral("、"));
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
