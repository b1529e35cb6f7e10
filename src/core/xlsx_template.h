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
#include <utility>

class XlsxTemplate {
public:
    XlsxTemplate();
    ~XlsxTemplate();
    XlsxTemplate(const XlsxTemplate &) = delete;
    XlsxTemplate &operator=(const XlsxTemplate &) = delete;

    // Reads the workbook at path; false with a reason when it is not a readable .xlsx
    // (a damaged file, an .xls, a workbook without sheets).
    [[nodiscard]] bool open(const QString &path, QString *error = nullptr);

    // Rows of a worksheet.
    static constexpr int kSheetRows = 1048576;
    // True when a 0-based (column, row) lies inside A1:XFD1048576.
    static bool inSheet(int column, int row);
    // The longest text a cell holds, in characters.
    static constexpr int kMaxCellText = 32767;

    // The cell's text as a spreadsheet shows it for text cells and plain values; empty for
    // a missing cell.
    QString cellText(int column, int row) const;
    // Writes text into a cell as text (never as a formula or number), keeping its style; a
    // new cell takes the style of its row or column. False, writing nothing, when the cell lies
    // outside the sheet, holds the formula that a range of cells shares (they would lose it) or
    // the text is longer than a cell holds (kMaxCellText).
    bool setCellText(int column, int row, const QString &text);

    // Gives a cell thin borders on its four sides, keeping the rest of its look (a missing
    // cell is created empty). False when the workbook has no cell formats to copy.
    bool setCellBorders(int column, int row);
    // Merges a block of cells (column, row, width, height). False, changing nothing, when it
    // overlaps a merged block or leaves the sheet.
    bool mergeCells(const QRect &block);
    // Writes the template with its changes to path; the template file itself is untouched.
    // False with a reason on failure (what was written at path is then incomplete).
    [[nodiscard]] bool saveAs(const QString &path, QString *error = nullptr) const;

    // --- growing the sheet -------------------------------------------------------------------
    // Inserts count rows before the 0-based row `at`, each a copy of the look of the rows
    // patternTop .. patternTop + patternRows - 1 (taken in turn; styles, heights and the merged
    // blocks inside them, no values). What lies at or below `at` moves down with its merged
    // blocks, row heights and formulas; ranges reaching from above into the moved rows grow
    // with them (merged blocks, conditional formats, validations, the print area and other
    // names of the workbook, formula references). False with a reason, changing nothing, when
    // the sheet holds what cannot move along (comments, pictures or tables at or below `at`,
    // formulas of other sheets, a formula shared across `at`) or would pass its last row.
    [[nodiscard]] bool insertRows(int at, int count, int patternTop, int patternRows, QString *error = nullptr);
    // The first row at or below fromRow in which one of the columns holds a text that is not
    // blank; -1 when there is none. Work follows the cells the sheet holds.
    int firstTextRow(const QVector<int> &columns, int fromRow) const;

    // --- what a view of the sheet needs --------------------------------------------------
    struct CellLook {
        bool bold = false;
        QColor fill; // invalid when the cell has no solid fill
        double fontSize = 11; // points
        bool wrap = false;    // a long text goes on over further lines
        bool shrink = false;  // a long text is drawn smaller to fit
    };
    // Rows and columns up to the last one holding a cell, a merged block or a column width.
    int rowCount() const;
    // The last row holding a text that is not blank; -1 when there is none. Work follows the
    // rows the sheet holds.
    int lastTextRow() const;
    int columnCount() const;
    // Merged blocks as (column, row, width, height), 0-based.
    QVector<QRect> mergedBlocks() const;
    // A column's width in characters of the default font; a negative value when the sheet
    // gives it none, or no finite, non-negative number.
    double columnWidth(int column) const;
    CellLook cellLook(int column, int row) const;
    struct ShownCell {
        int column = 0, row = 0;
        QString text;
        CellLook look;
    };
    // The cells inside the first rows x columns that have a text or a look, in sheet order;
    // the work follows the cells the sheet holds, not the size of the area.
    QVector<ShownCell> cellsWithin(int rows, int columns) const;
    // Every cell the sheet holds in one row, in column order.
    QVector<ShownCell> rowCells(int row) const;

    // --- rows and pages as printed ---------------------------------------------------------
    // A row's height in points: its own, or the sheet's default; 0 for a hidden row. A height
    // that is no finite, non-negative number is taken as not given.
    double rowHeight(int row) const;
    // True when the file fixes the row's height (its own height, or hidden); a spreadsheet
    // program sizes any other row to its tallest font.
    bool rowHeightGiven(int row) const;
    // Gives a row its own height in points (at most the 409 a sheet allows); false outside the
    // sheet or for a height that is no finite, non-negative number.
    bool setRowHeight(int row, double points);
    static constexpr double kMaxRowHeight = 409;

    struct PageSetup {
        double paperWidth = 595.3, paperHeight = 841.9; // points, the page as printed (A4 unless
                                                        // the sheet names another paper)
        double top = 0.75, bottom = 0.75, left = 0.7, right = 0.7; // margins in inches
        int scale = 100;                                            // percent
        bool fitToPage = false;
        int fitWidth = 1, fitHeight = 1; // pages across and down when fitted; 0: as many as needed
    };
    PageSetup pageSetup() const;
    // The rows printed again at the top of every page, 0-based; (-1, -1) when none.
    std::pair<int, int> printTitleRows() const;
    // The rows of the print area, 0-based; (-1, -1) when the sheet has none.
    std::pair<int, int> printAreaRows() const;
    // The rows that begin a new page by a manual break, 0-based and ascending.
    QVector<int> rowBreaks() const;
    // Replaces the manual page breaks: each row listed begins a new page.
    void setRowBreaks(QVector<int> rows);

private:
    struct Data;
    std::unique_ptr<Data> d;
};
