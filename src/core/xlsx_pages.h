#pragma once
// How a filled sheet comes out on paper: rows tall enough for the texts written into them, a
// text longer than a page cut into pieces that say they go on, and page breaks that keep a
// table's heading with its first rows. The printed size of a text is estimated from its
// characters (a Chinese character is as wide as the font is high, any other about half as
// wide), generously, so that what is estimated to fit does fit.
#include "xlsx_template.h"

#include <QPoint>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

// The lines a text wraps into in a cell `widthChars` characters of the default font wide
// (the unit of column widths): at its line ends, between words and between Chinese characters,
// inside a word only when it is wider than the cell.
QStringList WrapCellText(const QString &text, double fontSize, double widthChars);
// The height in points a cell needs for `lines` lines of a font of `fontSize` points.
double CellTextHeight(int lines, double fontSize);

class SheetPages {
public:
    // cells: the cells the export wrote; their texts decide the heights of their rows.
    SheetPages(XlsxTemplate &book, const QVector<QPoint> &writtenCells);

    // The merged block holding a cell, or the cell alone.
    QRect blockOf(int column, int row) const;
    // The height in points a page holds for the sheet's rows below its print titles.
    double pageRoom() const;
    // A row's height on paper: the height the file gives it, or else the height a spreadsheet
    // program gives a row of its tallest font (the sheet's default height for its default font).
    double printedHeight(int row) const;

    // Makes the rows of every written cell whose text wraps tall enough for its lines and a
    // spare line or more for a taller printing font. A text taller than a page (or than its
    // rows can be) is cut at a line: each piece but the last ends with kContinues, each but the
    // first starts with kContinued and begins a new page, in rows inserted below in the look of
    // the text's rows. The text's caption goes on beside each further piece with "（续）": the
    // caption left of it, or the one above it (a certificate's), which also stays on the page of
    // the text's first lines. A text in a column too narrow to show any is left as it is. The
    // cells that could not be cut (rows cannot be inserted into the sheet, or more pieces than a
    // sheet takes breaks) are returned; their text is cut off on paper.
    QVector<QPoint> fitTexts();
    // The row a row of the sheet has moved to by the rows fitTexts inserted.
    int movedRow(int row) const;

    // Keeps the heading above a table's first row together with that row and the one below:
    // the rows above it that look like titles (a filled cell, or texts the export did not
    // write), across single rows between them.
    void keepHeadingWith(int firstRow);
    // A table's rows, firstRow to lastRow: where a page ends inside them, the table's heading
    // rows (the rows of template texts right above its first row, with no written value) are
    // printed again at the top of the next page, unless the sheet repeats them as print titles.
    void repeatHeadingOf(int firstRow, int lastRow);
    // The last table's last row: the rows after it go with it onto the last page when they take
    // at most half a page.
    void keepEndWith(int row);

    // Sets the page breaks: a page ends before a row that would not fit on it, yet never
    // inside a merged block or a heading kept with its rows unless that is taller than a
    // page, and never so that the last page holds only the sheet's closing rows (see
    // keepEndWith; else what takes up to a sixth of a page at the end goes with the row
    // before it). Where a page ends inside a table, its heading is repeated (repeatHeadingOf).
    // Breaks reach only to the last row holding content, and are at most kMaxPageBreaks. A
    // sheet that fits on one page is left as it is. A sheet fitted to the page width stays so
    // (spreadsheet programs keep manual breaks when the pages down are left free); its pages
    // are reckoned at the scale that fitting gives.
    void breakPages();
    // The rows that begin a new page, as breakPages() set them.
    QVector<int> pageStarts() const { return starts_; }

    static const QString kContinues;
    static const QString kContinued;
    // The most manual page breaks a sheet keeps in spreadsheet programs.
    static constexpr int kMaxPageBreaks = 1026;

private:
    // The caption of a text: the text left of its block, or above it.
    struct Caption {
        QRect block; // empty when the text has none
        bool above = false;
        QString text;
    };
    Caption captionOf(const QRect &block) const;
    QString continuedCaption(const QString &caption, const QRect &block) const;
    double columnsWidth(int first, int last) const;
    bool isHeadingRow(int row) const;
    double textHeight(const QString &text, double fontSize, const QRect &block) const;
    double printScale() const;
    void growTo(const QRect &rows, double height);
    // Moves what the pages know of the rows at or below `at` down by `count` rows.
    void shiftRows(int at, int count);
    // Inserts the heading of the grid at `index` before `row`; false when the sheet cannot
    // take the rows.
    bool insertHeading(int index, int row, int *rows);

    struct Grid {
        int first, last;
    };

    XlsxTemplate &book_;
    QVector<QPoint> written_;
    QSet<int> writtenRows_;
    QVector<QRect> merges_;
    QList<std::pair<int, int>> inserted_; // row, rows inserted before it
    QVector<std::pair<int, int>> keep_;   // first and last row of what stays on one page
    QVector<int> forced_;                 // rows that begin a page
    QVector<Grid> grids_;
    double defaultFontSize_;
    int endFrom_ = -1;
    QVector<int> starts_;
};
