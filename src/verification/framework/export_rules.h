#pragma once
// A module's own rules for exporting its record into a template, beside the skeleton's: how a
// ticked check box marks its cell, and which cells a string-grid binding fills. The default
// (no rule) keeps the skeleton's export.
#include "report_fields.h"

#include <QList>
#include <QString>

#include <functional>

class QTableWidget;
class ReportRowPlacement;
class QWidget;
class XlsxTemplate;

// One cell a grid binding writes: rowIndex rows below the bound cell (before any growth of
// the template), columnOffset columns right of it.
struct ExportCell {
    int rowIndex = 0;
    int columnOffset = 0;
    QString text;
};

struct ExportRules {
    // A ticked box writes "√" into its cell and an unticked one leaves the cell as the template
    // has it (the skeleton's rule puts "√" into the cell's "( ").
    bool tickWritesCheckMark = false;
    // The cells of a string-grid binding in the filled file (certificate number + template
    // name); false leaves the binding to the skeleton's rule.
    std::function<bool(const ReportBinding &binding, const QTableWidget *grid, const QString &fileName,
                       QList<ExportCell> *cells)>
        gridCells;
    // After a string-grid binding has been written from the filled sheet's row firstRow down:
    // the look the module gives those rows (borders, merges).
    std::function<void(const ReportBinding &binding, const QTableWidget *grid, XlsxTemplate &book, int firstRow)>
        decorateGrid;
    // Before the bindings are filled: the editor, the template's file name and the row placement
    // of the grown sheet.
    std::function<void(QWidget *editor, XlsxTemplate &book, const QString &templateName,
                       const ReportRowPlacement &placement)>
        beforeFill;
    // After each binding that was filled, at its cell in the filled sheet (zero-based column and
    // row).
    std::function<void(QWidget *editor, XlsxTemplate &book, const QString &templateName, const ReportBinding &binding,
                       int column, int row)>
        afterBinding;
};

// The rows of a string grid whose index (title rows counted) is odd, from the first data row
// on: the first row of each point where a point takes two rows.
QList<int> OddGridRows(const QTableWidget *grid);
