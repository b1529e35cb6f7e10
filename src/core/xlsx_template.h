#pragma once
// Filling a workbook template: the template is read once, values are written as text into
// cells of its active sheet, and the result is written as a new file in which every part
// but the changed ones (the sheet, and the workbook part when formulas must be recomputed)
// is carried over from the template byte for byte: styles, merged cells, column widths,
// pictures, print set-up, other sheets, defined names.
//
// Also gives what a view of the sheet needs: cell texts, merged blocks, column widths,
// bold fonts and fill colours.
#include <QColor>
#include <QRect>
#include <QString>
#include <QVector>

#include <memory>

class XlsxTemplate {
public:
    XlsxTemplate();
    ~XlsxTemplate();
    XlsxTemplate(const XlsxTemplate &) = delete;
    XlsxTemplate &operator=(const XlsxTemplate &) = delete;

    // Reads the workbook at path; false with a reason when it is not a readable .xlsx
    // (a damaged file, an .xls, a workbook without sheets).
    [[nodiscard]] bool open(const QString &path, QString *error = nullptr);

    // True when a 0-based (column, row) lies inside A1:XFD1048576.
    static bool inSheet(int column, int row);

    // The cell's text as a spreadsheet shows it for text cells and plain values; empty for
    // a missing cell.
    QString cellText(int column, int row) const;
    // Writes text into a cell as text (never as a formula or number), keeping its style; a
    // new cell takes the style of its row or column. False, writing nothing, when the cell lies
    // outside the sheet or holds the formula that a range of cells shares (they would lose it).
    bool setCellText(int column, int row, const QString &text);

    // Writes the template with its changes to path; the template file itself is untouched.
    // False with a reason on failure (what was written at path is then incomplete).
    [[nodiscard]] bool saveAs(const QString &path, QString *error = nullptr) const;

    // --- what a view of the sheet needs --------------------------------------------------
    struct CellLook {
        bool bold = false;
        QColor fill; // invalid when the cell has no solid fill
    };
    // Rows and columns up to the last one holding a cell, a merged block or a column width.
    int rowCount() const;
    int columnCount() const;
    // Merged blocks as (column, row, width, height), 0-based.
    QVector<QRect> mergedBlocks() const;
    // A column's width in characters of the default font; a negative value when the sheet
    // gives it none.
    double columnWidth(int column) const;
    CellLook cellLook(int column, int row) const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};
