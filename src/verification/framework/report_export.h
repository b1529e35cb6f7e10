#pragma once
// Export of the record an editor shows into a workbook template: the templates bound for
// the editor (table bb) are offered under its "打印" button; choosing one copies the
// template from "报表" into "记录报告" under the certificate number, fills it with what the
// editor shows and opens it with the desktop's spreadsheet program.
//
// The editor follows the contract of report_fields.h.
#include "export_rules.h"
#include "report_fields.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QToolButton;
class QWidget;

// Folders beside the program: templates, and the exported workbooks.
QString ReportTemplateFolder();
QString ReportOutputFolder();

// A certificate number as part of a file name: path separators, "..", control characters
// and characters file systems refuse become "_", so the name stays inside its folder.
QString SafeFileStem(const QString &certificateNumber);

// The stored bindings of one template in one editor, in stored order; false when the query
// failed (the user has seen the SQL error).
bool LoadReportBindings(const QString &editorName, const QString &templateName, QList<ReportBinding> *bindings);

// .xls templates of the old program cannot be filled; the user is asked to save them as .xlsx.
bool IsOldWorkbookName(const QString &fileName);
QString OldWorkbookMessage();

class XlsxTemplate;

// Where the export puts the rows of a template. A grid's values go down from its bound
// cell into the rows the template holds for them (its block); a record with more rows than
// a block grows the sheet there, and every row of the template below moves down with it.
// Every cell the export writes takes its row from row().
class ReportRowPlacement {
public:
    // Grows the template's blocks to what the editor's grids hold. False, with the user's
    // message naming the block and how many rows it holds, when a template cannot grow; the
    // template in memory is then not to be saved.
    // A module's grid rule (rules, with the name of the filled file) says how many rows each of
    // its bindings writes. controls: the editor's control of each binding's name.
    [[nodiscard]] bool grow(XlsxTemplate &book, const QHash<QString, QWidget *> &controls,
                            const QList<ReportBinding> &bindings, QString *refusal, const ExportRules &rules = {},
                            const QString &fileName = {});
    // The row of the filled sheet that holds a row of the template.
    int row(int templateRow) const;

private:
    void inserted(int at, int count);
    QList<std::pair<int, int>> insertions_; // template row, rows inserted before it
};

class ReportExport : public QObject {
    Q_OBJECT
public:
    explicit ReportExport(QWidget *editor, QObject *parent = nullptr);

    // Editors of the pressure, barometer and distributor modules: an empty "不合格项" memo
    // (RzDBMemo2) bound in a template whose name contains "检定证书" puts "以下空白" one row
    // above and one column left of its cell, and empties the cell clearRows rows below that.
    void setBlankBelowRule(bool on, int clearRows = 10);
    // The module's own rules (ticked boxes, grid rows of certificates, additions before and
    // after the bindings are filled).
    void setRules(const ExportRules &rules) { rules_ = rules; }

    // File names of the templates that have bindings for the editor, in stored order.
    QStringList ListTemplates() const;
    // Fills template T with the editor's values and opens the result; tells the user the
    // outcome. True when the workbook was written.
    bool ExportRecord(const QString &templateName);

    // Keeps the drop-down of a "打印" button in step with the stored templates.
    void attachMenu(QToolButton *button);

    // Outcome of the last export: the file written and the bindings left out.
    QString lastFile() const { return lastFile_; }
    QStringList lastSkipped() const { return lastSkipped_; }

private:
    QWidget *editor_;
    ExportRules rules_;
    bool blankBelow_ = false;
    int blankClearRows_ = 10;
    QString lastFile_;
    QStringList lastSkipped_;
};
