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

    // Makes the rows of every written cell whose text wraps tall enough for its lines. A text
    // taller than a page (or than its rows can be) is cut at a line: each piece but the last
    // ends with kContinues, each but the first starts with kContinued and begins a new page, in
    // rows inserted below in the look of the text's rows. The cells that could not be cut
    // (rows cannot be inserted into the sheet) are returned; their text is cut off on paper.
    QVector<QPoint> fitTexts();
    // The row a row of the sheet has moved to by the rows fitTexts inserted.
    int movedRow(int row) const;

    // Keeps the heading above a table's first row together with that row and the one below:
    // the rows above it that look like titles (a filled cell, or texts the export did not
    // write), across single rows between them.
    void keepHeadingWith(int firstRow);

    // Sets the page breaks: a page ends before a row that would not fit on it, yet never
    // inside a merged block or a heading kept with its rows unless that is taller than a
    // page. A sheet that fits on one page is left as it is. A sheet fitted to the page width
    // stays so (spreadsheet programs keep manual breaks when the pages down are left free); its
    // pages are reckoned at the scale that fitting gives.
    void breakPages();
    // The rows that begin a new page, as breakPages() set them.
    QVector<int> pageStarts() const { return starts_; }

    static const QString kContinues;
    static const QString kContinued;

private:
    double columnsWidth(int first, int last) const;
    bool isHeadingRow(int row) const;
    double heightNeeded(const QPoint &cell, const QRect &block, QVector<qsizetype> *lines) const;
    int printScale() const;

    XlsxTemplate &book_;
    QVector<QPoint> written_;
    QSet<int> writtenRows_;
    QVector<QRect> merges_;
    QList<std::pair<int, int>> inserted_; // row, rows inserted before it
    QVector<std::pair<int, int>> keep_;   // first and last row of what stays on one page
    QVector<int> forced_;                 // rows that begin a page
    QVector<int> starts_;
};
