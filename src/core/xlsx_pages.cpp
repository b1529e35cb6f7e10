#include "xlsx_pages.h"

#include <algorithm>
#include <cmath>

namespace {

// A column width counts characters of the default font, each 7 pixels (0.75 pt) wide; the
// width kept in the file includes the cell's margins, which take about 0.8 of it.
constexpr double kPointsPerWidthUnit = 7 * 0.75;
constexpr double kCellMargins = 0.8;
constexpr double kDefaultColumnWidth = 9.14; // 8.43 characters and the margins
// Lines of text are 1.35 times the font size apart; a cell adds a margin to its lines.
constexpr double kLineSpacing = 1.35;
// What a page's estimate leaves spare, so that a page is never fuller than the estimate and a
// spreadsheet program's own break never comes first: row heights the program rounds to its
// pixels, a scale of whole percents.
constexpr double kPageSpare = 0.993;
// A row without a height of its own is as tall as its tallest font's line: spreadsheet
// programs print a row of 10-point Song at 13.2 to 13.5 points; a page of such rows estimated
// at 13.3 leaves the spare above for the taller.
constexpr double kRowLineSpacing = 1.33;
// Lines a wrapped text of `lines` lines is given beyond them: a printing font taller than the
// estimate's takes them rather than cutting off the last lines. A few lines fit the cell's own
// margin.
int spareLines(qsizetype lines)
{
    return lines > 4 ? 1 + int(lines / 10) : 0;
}
// A grid's heading repeated above its continuation takes at most this many rows, and at most
// this part of a page.
constexpr int kMaxRepeatedHeadingRows = 6;
constexpr double kMaxRepeatedHeadingShare = 0.25;
// The rows at a sheet's end that go with the row before them onto the last page: those within
// this part of a page.
constexpr double kClosingShare = 1.0 / 6;
// The rows after a sheet's last table that go with its last row: those within this part of a page.
constexpr double kClosingTableShare = 0.5;
// A font size the styles give that is no size: read as the default font's.
double fontOf(const XlsxTemplate::CellLook &look)
{
    return look.fontSize > 0 && look.fontSize < 500 ? look.fontSize : 11;
}

// A character's width in column-width units: a Chinese character, a full-width form or a
// symbol a Chinese font draws full-width (℃, Ⅰ, √, “ ”) is as wide as the font is high, any
// other a little over half of it.
double charWidth(QChar ch, double fontSize)
{
    const double em = fontSize / 0.75 / 7; // the font's height in column-width units
    return ch.unicode() >= 0x2000 ? em : 0.55 * em;
}

double textWidth(QStringView text, double fontSize)
{
    double w = 0;
    for (const QChar ch : text)
        w += charWidth(ch, fontSize);
    return w;
}

bool isWide(QChar ch)
{
    return ch.unicode() >= 0x2000;
}

} // namespace

namespace {

// Where each line a text wraps into begins, as offsets into the text.
QVector<qsizetype> lineStarts(const QString &text, double fontSize, double widthChars)
{
    const double room = std::max(widthChars - kCellMargins, 1.0);
    QVector<qsizetype> starts;
    qsizetype base = 0;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        starts << base;
        double used = 0;
        bool empty = true;
        const auto newLine = [&](qsizetype at) {
            starts << base + at;
            used = 0;
            empty = true;
        };
        for (qsizetype i = 0; i < paragraph.size();) {
            // The next piece that wraps as one: a Chinese character, a run of spaces or a word.
            qsizetype end = i + 1;
            const bool space = paragraph[i].isSpace();
            if (!isWide(paragraph[i]))
                while (end < paragraph.size() && !isWide(paragraph[end]) && paragraph[end].isSpace() == space)
                    ++end;
            const double w = textWidth(QStringView(paragraph).mid(i, end - i), fontSize);
            if (used + w <= room) {
                used += w;
                empty = false;
            } else if (space) { // spaces at a line's end take no room
                if (!empty && end < paragraph.size())
                    newLine(end);
            } else {
                if (!empty)
                    newLine(i);
                for (qsizetype k = i; k < end; ++k) { // a word wider than the cell breaks where it is full
                    const double cw = charWidth(paragraph[k], fontSize);
                    if (used + cw > room && !empty)
                        newLine(k);
                    used += cw;
                    empty = false;
                }
            }
            i = end;
        }
        base += paragraph.size() + 1;
    }
    return starts;
}

// The text of lines first .. last - 1, without the line end that follows them.
QString linesText(const QString &text, const QVector<qsizetype> &starts, qsizetype first, qsizetype last)
{
    const qsizetype end = last < starts.size() ? starts[last] : text.size();
    QString part = text.mid(starts[first], end - starts[first]);
    if (part.endsWith(QLatin1Char('\n')))
        part.chop(1);
    return part;
}

} // namespace

QStringList WrapCellText(const QString &text, double fontSize, double widthChars)
{
    const QVector<qsizetype> starts = lineStarts(text, fontSize, widthChars);
    QStringList lines;
    for (qsizetype k = 0; k < starts.size(); ++k) {
        QString line = linesText(text, starts, k, k + 1);
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        lines << line;
    }
    return lines;
}

double CellTextHeight(int lines, double fontSize)
{
    return lines * fontSize * kLineSpacing + (lines <= 1 ? 1.5 : 4);
}

const QString SheetPages::kContinues = QStringLiteral("（接下页）");
const QString SheetPages::kContinued = QStringLiteral("（续上页）");

SheetPages::SheetPages(XlsxTemplate &book, const QVector<QPoint> &writtenCells)
    : book_(book), written_(writtenCells), merges_(book.mergedBlocks()),
      defaultFontSize_(fontOf(book.cellLook(-1, -1))) // a cell the sheet cannot hold has the default look
{
    for (const QPoint &p : writtenCells)
        writtenRows_.insert(p.y());
}

QRect SheetPages::blockOf(int column, int row) const
{
    for (const QRect &m : merges_)
        if (m.contains(column, row))
            return m;
    return QRect(column, row, 1, 1);
}

double SheetPages::columnsWidth(int first, int last) const
{
    double w = 0;
    for (int c = first; c <= last; ++c) {
        const double width = book_.columnWidth(c);
        w += width < 0 || !std::isfinite(width) ? kDefaultColumnWidth : width;
    }
    return w;
}

double SheetPages::printScale() const
{
    const XlsxTemplate::PageSetup page = book_.pageSetup();
    if (!page.fitToPage || page.fitWidth <= 0)
        return std::clamp(page.scale, 10, 400);
    // Fitted to the page width: the scale at which the columns fill it. A program prints at
    // the whole percent below it, where a page holds a little more. Columns of no width are
    // printed at full size.
    const double printable = page.paperWidth - (page.left + page.right) * 72;
    const double columns = columnsWidth(0, std::max(book_.columnCount(), 1) - 1) * kPointsPerWidthUnit;
    const double fit = 100 * printable * page.fitWidth / columns;
    if (!(columns > 0) || !std::isfinite(fit))
        return 100;
    return std::clamp(fit, 10.0, 100.0);
}

double SheetPages::printedHeight(int row) const
{
    if (book_.rowHeightGiven(row))
        return book_.rowHeight(row);
    // The sheet's default height is that of a row of its default font.
    const double standard = book_.rowHeight(row);
    double tallest = 0;
    for (const XlsxTemplate::ShownCell &cell : book_.rowCells(row)) {
        const double size = fontOf(cell.look);
        tallest = std::max(tallest, size == defaultFontSize_ ? std::max(standard, size * kRowLineSpacing)
                                                             : size * kRowLineSpacing);
    }
    return tallest > 0 ? tallest : standard;
}

double SheetPages::pageRoom() const
{
    const XlsxTemplate::PageSetup page = book_.pageSetup();
    const double printable = page.paperHeight - (page.top + page.bottom) * 72;
    double room = printable * 100 / printScale() * kPageSpare;
    if (const auto [first, last] = book_.printTitleRows(); first >= 0)
        for (int r = first; r <= last; ++r)
            room -= printedHeight(r);
    return std::max(room, 100.0); // a page holds at least some rows, whatever its titles
}

double SheetPages::textHeight(const QString &text, double fontSize, const QRect &block) const
{
    const qsizetype lines = lineStarts(text, fontSize, columnsWidth(block.left(), block.right())).size();
    return CellTextHeight(int(lines + spareLines(lines)), fontSize);
}

int SheetPages::movedRow(int row) const
{
    for (const auto &[at, count] : inserted_)
        if (row >= at)
            row += count;
    return row;
}

void SheetPages::growTo(const QRect &rows, double height)
{
    // Rows are summed only until they hold the height: a block merged down a whole sheet holds
    // any text in its first rows, and is not walked to its millionth.
    double have = 0;
    for (int r = rows.top(); r <= rows.bottom(); ++r)
        if (height <= (have += printedHeight(r)) + 0.5)
            return;
    const double extra = (height - have) / rows.height();
    for (int r = rows.top(); r <= rows.bottom(); ++r)
        book_.setRowHeight(r, printedHeight(r) + extra);
}

SheetPages::Caption SheetPages::captionOf(const QRect &block) const
{
    const auto caption = [this](const QRect &cell, bool above) {
        Caption found;
        if (written_.contains(cell.topLeft()))
            return found;
        found.text = book_.cellText(cell.left(), cell.top()).trimmed();
        if (!found.text.isEmpty()) {
            found.block = cell;
            found.above = above;
        }
        return found;
    };
    // On a record the caption stands left of its text.
    if (block.left() > 0)
        if (Caption left = caption(blockOf(block.left() - 1, block.top()), false); !left.text.isEmpty())
            return left;
    // On a certificate it stands in the row above, at or left of the text's first column.
    if (block.top() > 0)
        for (int c = block.left(); c >= 0; --c) {
            const QRect cell = blockOf(c, block.top() - 1);
            if (cell.bottom() != block.top() - 1 || written_.contains(cell.topLeft()))
                break;
            if (Caption above = caption(cell, true); !above.text.isEmpty())
                return above;
            c = cell.left();
        }
    return {};
}

// The caption beside a further piece: "（续）" after it, on a line of its own where the
// caption's cell would break it.
QString SheetPages::continuedCaption(const QString &caption, const QRect &block) const
{
    const QString continued = QStringLiteral("（续）");
    const XlsxTemplate::CellLook look = book_.cellLook(block.left(), block.top());
    if (!look.wrap)
        return caption + continued;
    const double width = columnsWidth(block.left(), block.right());
    const double size = fontOf(look);
    return WrapCellText(caption + continued, size, width).size() > WrapCellText(caption, size, width).size()
               ? caption + QLatin1Char('\n') + continued
               : caption + continued;
}

void SheetPages::shiftRows(int at, int count)
{
    for (QPoint &p : written_)
        if (p.y() >= at)
            p.ry() += count;
    for (int &row : forced_)
        if (row >= at)
            row += count;
    for (auto &[top, bottom] : keep_) {
        if (top >= at)
            top += count;
        if (bottom >= at)
            bottom += count;
    }
    for (Grid &g : grids_) {
        if (g.first >= at)
            g.first += count;
        if (g.last >= at)
            g.last += count;
    }
    if (endFrom_ >= at)
        endFrom_ += count;
    merges_ = book_.mergedBlocks();
    writtenRows_.clear();
    for (const QPoint &p : std::as_const(written_))
        writtenRows_.insert(p.y());
}

QVector<QPoint> SheetPages::fitTexts()
{
    QVector<QPoint> cutOff;
    QVector<QPoint> cells = written_;
    // From the bottom up: rows inserted below a text leave the texts above where they are.
    std::sort(cells.begin(), cells.end(),
              [](const QPoint &a, const QPoint &b) { return a.y() != b.y() ? a.y() > b.y() : a.x() < b.x(); });
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    const double page = pageRoom();
    for (const QPoint &cell : std::as_const(cells)) {
        const XlsxTemplate::CellLook look = book_.cellLook(cell.x(), cell.y());
        const QString text = book_.cellText(cell.x(), cell.y());
        if (!look.wrap || text.isEmpty())
            continue;
        const QRect block = blockOf(cell.x(), cell.y());
        const double width = columnsWidth(block.left(), block.right());
        if (width <= kCellMargins) // a column with no room for text prints none of it
            continue;
        const double size = fontOf(look);
        const QVector<qsizetype> lines = lineStarts(text, size, width);
        const Caption caption = captionOf(block);
        double captionHeight = 0;
        if (caption.above) { // the caption stays on the page of the text's first lines
            keep_.append({caption.block.top(), block.top()});
            for (int r = caption.block.top(); r < block.top(); ++r)
                captionHeight += printedHeight(r);
        }
        const double room = std::min(XlsxTemplate::kMaxRowHeight * block.height(), page - captionHeight);
        const auto height = [size](qsizetype count) { return CellTextHeight(int(count + spareLines(count)), size); };
        if (height(lines.size()) <= room) {
            growTo(block, height(lines.size()));
            continue;
        }
        // Too tall for a page: pieces of as many lines as a page holds beside the two notes.
        const qsizetype notes = lineStarts(kContinues, size, width).size() + lineStarts(kContinued, size, width).size();
        qsizetype perPiece = 1;
        while (perPiece < lines.size() && height(perPiece + 1 + notes) <= room)
            ++perPiece;
        const qsizetype pieces = (lines.size() + perPiece - 1) / perPiece;
        // Each further piece begins a page: more than a sheet keeps breaks, or rows the sheet
        // cannot take, leave the text whole, cut off on paper.
        const int at = block.bottom() + 1;
        if (pieces > kMaxPageBreaks || !book_.insertRows(at, int(pieces - 1) * block.height(), block.top(), block.height())) {
            cutOff << cell;
            growTo(block, room);
            continue;
        }
        const int extra = int(pieces - 1) * block.height();
        inserted_.append({at, extra});
        shiftRows(at, extra);
        for (qsizetype i = 0; i < pieces; ++i) {
            // Cut where a line begins, so that each piece prints as the whole would.
            const QString piece = (i > 0 ? kContinued + QLatin1Char('\n') : QString())
                                  + linesText(text, lines, i * perPiece, std::min((i + 1) * perPiece, lines.size()))
                                  + (i + 1 < pieces ? QLatin1Char('\n') + kContinues : QString());
            const QRect rows = block.translated(0, int(i) * block.height());
            book_.setCellText(cell.x(), rows.top(), piece);
            growTo(rows, textHeight(piece, size, rows));
            if (i == 0)
                continue;
            written_ << QPoint(cell.x(), rows.top());
            writtenRows_.insert(rows.top());
            forced_ << rows.top();
            if (!caption.block.isEmpty()) {
                const QRect beside = blockOf(caption.block.left(), rows.top());
                book_.setCellText(beside.left(), rows.top(), continuedCaption(caption.text, beside));
            }
        }
    }
    return cutOff;
}

bool SheetPages::isHeadingRow(int row) const
{
    bool text = false;
    for (const XlsxTemplate::ShownCell &cell : book_.rowCells(row)) {
        if (cell.look.fill.isValid())
            return true;
        text = text || !cell.text.trimmed().isEmpty();
    }
    return text && !writtenRows_.contains(row);
}

void SheetPages::keepHeadingWith(int firstRow)
{
    // Titles rarely take more rows than this; what lies further up is another part's.
    constexpr int kMaxHeadingRows = 12;
    int start = firstRow;
    for (int r = firstRow - 1; r >= 0 && firstRow - r <= kMaxHeadingRows; --r) {
        if (isHeadingRow(r))
            start = r;
        else if (!(r > 0 && isHeadingRow(r - 1))) // a single row of fields between titles belongs to them
            break;
    }
    keep_.append({start, firstRow + 1});
}

void SheetPages::repeatHeadingOf(int firstRow, int lastRow)
{
    if (firstRow > 0 && lastRow > firstRow)
        grids_.append({firstRow, lastRow});
}

void SheetPages::keepEndWith(int row)
{
    endFrom_ = std::max(endFrom_, row);
}

bool SheetPages::insertHeading(int index, int row, int *rows)
{
    const Grid grid = grids_[index];
    // The heading: the rows of titles right above the first row, texts of the template with no
    // value written among them.
    const auto titles = [this](int r) {
        if (writtenRows_.contains(r))
            return false;
        for (const XlsxTemplate::ShownCell &cell : book_.rowCells(r))
            if (!cell.text.trimmed().isEmpty())
                return true;
        return false;
    };
    int top = grid.first;
    double height = 0;
    while (top > 0 && grid.first - top < kMaxRepeatedHeadingRows && titles(top - 1)) {
        --top;
        height += printedHeight(top);
    }
    const auto [titleFirst, titleLast] = book_.printTitleRows();
    if (top == grid.first || height > pageRoom() * kMaxRepeatedHeadingShare
        || (titleFirst >= 0 && titleFirst <= grid.first - 1 && top <= titleLast))
        return false;
    const int count = grid.first - top;
    // The copy takes the merged blocks inside the heading; one reaching out of it is left
    // unmerged, its text in its first cell.
    if (!book_.insertRows(row, count, top, count))
        return false;
    for (int r = 0; r < count; ++r)
        for (const XlsxTemplate::ShownCell &cell : book_.rowCells(top + r))
            if (!cell.text.isEmpty())
                book_.setCellText(cell.column, row + r, cell.text);
    inserted_.append({row, count});
    shiftRows(row, count);
    keep_.append({row, row + count});
    *rows = count;
    return true;
}

void SheetPages::breakPages()
{
    const XlsxTemplate::PageSetup page = book_.pageSetup();
    if (page.fitToPage && page.fitHeight > 0)
        return; // the program shrinks the sheet onto its pages
    const auto [areaFirst, areaLast] = book_.printAreaRows();
    const int first = std::max(areaFirst, 0);
    // Pages end at the last row that holds content: rows below it print nothing.
    int last = book_.lastTextRow();
    for (const QPoint &p : std::as_const(written_))
        last = std::max(last, p.y());
    if (areaLast >= 0)
        last = std::min(last, areaLast);
    if (last <= first)
        return;
    const auto [titleFirst, titleLast] = book_.printTitleRows();
    double titles = 0;
    if (titleFirst >= 0)
        for (int r = titleFirst; r <= titleLast; ++r)
            titles += printedHeight(r);
    const double room = pageRoom() + titles; // a page without the titles repeated

    // The closing rows go with the row before them: those after the last table's last row when
    // they take at most half a page, else those that take up to a sixth of a page.
    {
        const double body = pageRoom();
        int closing = last;
        double height = printedHeight(last);
        while (closing - 1 > first && height + printedHeight(closing - 1) <= body * kClosingShare)
            height += printedHeight(--closing);
        if (endFrom_ >= first && endFrom_ < closing - 1) {
            double rest = 0;
            for (int r = endFrom_ + 1; r <= last && rest <= body * kClosingTableShare; ++r)
                rest += printedHeight(r);
            if (rest <= body * kClosingTableShare)
                closing = endFrom_ + 1;
        }
        if (closing > first)
            keep_.append({closing - 1, last});
    }

    QVector<int> forced = forced_ + book_.rowBreaks();
    std::sort(forced.begin(), forced.end());
    const auto allowed = [this](int row) { // may a page begin at this row?
        for (const QRect &m : std::as_const(merges_))
            if (m.top() < row && row <= m.bottom())
                return false;
        for (const auto &[top, bottom] : std::as_const(keep_))
            if (top < row && row <= bottom)
                return false;
        return true;
    };
    QVector<int> starts;
    int headingEnd = -1; // the end of the last heading repeated
    for (int start = first; starts.size() < kMaxPageBreaks;) {
        const double pageHeight = room - (titleFirst >= 0 && start > titleLast ? titles : 0);
        const auto next = std::upper_bound(forced.begin(), forced.end(), start);
        const int forcedAt = next == forced.end() ? last + 1 : *next;
        double used = 0;
        int r = start;
        while (r <= last && r < forcedAt && used + printedHeight(r) <= pageHeight)
            used += printedHeight(r++);
        if (r > last)
            break;
        int b = r;
        if (r != forcedAt) {
            while (b > start && !allowed(b))
                --b;
            if (b == start) // what must stay together is taller than a page: it goes on where the page is full
                b = std::max(r, start + 1);
            // A grid that goes on: its heading again at the top of the page, unless the page
            // before held nothing but a repeated heading.
            for (int i = 0; i < grids_.size(); ++i) {
                int count = 0;
                if (grids_[i].first < b && b <= grids_[i].last && b > headingEnd && insertHeading(i, b, &count)) {
                    for (int &row : forced)
                        if (row >= b)
                            row += count;
                    last += count;
                    headingEnd = b + count;
                    break;
                }
            }
        }
        starts << b;
        start = b;
    }
    starts_ = starts;
    if (starts.isEmpty())
        return; // one page: as the template has it
    book_.setRowBreaks(starts);
}
