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
// spreadsheet program's own break never comes first.
constexpr double kPageSpare = 0.95;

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
    : book_(book), written_(writtenCells), merges_(book.mergedBlocks())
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
        w += width < 0 ? kDefaultColumnWidth : width;
    }
    return w;
}

int SheetPages::printScale() const
{
    const XlsxTemplate::PageSetup page = book_.pageSetup();
    if (!page.fitToPage || page.fitWidth <= 0)
        return std::clamp(page.scale, 10, 400);
    // Fitted to the page width: the scale at which the columns fill it, a point less for a
    // program that finds them a little narrower (a page then holds fewer rows than it does).
    const double printable = page.paperWidth - (page.left + page.right) * 72;
    const double columns = columnsWidth(0, std::max(book_.columnCount(), 1) - 1) * kPointsPerWidthUnit;
    return std::clamp(int(std::floor(100 * printable * page.fitWidth / columns)) - 1, 10, 100);
}

double SheetPages::pageRoom() const
{
    const XlsxTemplate::PageSetup page = book_.pageSetup();
    const double printable = page.paperHeight - (page.top + page.bottom) * 72;
    double room = printable * 100 / printScale() * kPageSpare;
    if (const auto [first, last] = book_.printTitleRows(); first >= 0)
        for (int r = first; r <= last; ++r)
            room -= book_.rowHeight(r);
    return std::max(room, 100.0); // a page holds at least some rows, whatever its titles
}

double SheetPages::heightNeeded(const QPoint &cell, const QRect &block, QVector<qsizetype> *lines) const
{
    const XlsxTemplate::CellLook look = book_.cellLook(cell.x(), cell.y());
    const QString text = book_.cellText(cell.x(), cell.y());
    if (!look.wrap || text.isEmpty())
        return 0;
    *lines = lineStarts(text, look.fontSize, columnsWidth(block.left(), block.right()));
    return CellTextHeight(int(lines->size()), look.fontSize);
}

int SheetPages::movedRow(int row) const
{
    for (const auto &[at, count] : inserted_)
        if (row >= at)
            row += count;
    return row;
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
        const QRect block = blockOf(cell.x(), cell.y());
        const QString text = book_.cellText(cell.x(), cell.y());
        QVector<qsizetype> lines;
        const double need = heightNeeded(cell, block, &lines);
        const double size = book_.cellLook(cell.x(), cell.y()).fontSize;
        const double room = std::min(XlsxTemplate::kMaxRowHeight * block.height(), page);
        const auto growTo = [this](const QRect &rows, double height) {
            double have = 0;
            for (int r = rows.top(); r <= rows.bottom(); ++r)
                have += book_.rowHeight(r);
            if (height <= have + 0.5)
                return;
            const double extra = (height - have) / rows.height();
            for (int r = rows.top(); r <= rows.bottom(); ++r)
                book_.setRowHeight(r, book_.rowHeight(r) + extra);
        };
        if (need <= room) {
            growTo(block, need);
            continue;
        }
        // Too tall for a page: pieces of as many lines as a page holds beside the two notes.
        int perPiece = 1;
        while (CellTextHeight(perPiece + 3, size) <= room)
            ++perPiece;
        QStringList pieces; // cut where a line begins, so that each piece prints as the whole would
        for (qsizetype i = 0; i < lines.size(); i += perPiece)
            pieces << linesText(text, lines, i, std::min(i + perPiece, lines.size()));
        // The caption left of the text, repeated beside each further piece.
        QString caption;
        if (block.left() > 0) {
            const QRect left = blockOf(block.left() - 1, block.top());
            if (!written_.contains(left.topLeft()))
                caption = book_.cellText(left.left(), left.top());
        }
        QVector<QRect> blocks{block};
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            const QRect &last = blocks.last();
            const int at = last.bottom() + 1;
            if (!book_.insertRows(at, last.height(), last.top(), last.height())) {
                cutOff << cell;
                break;
            }
            inserted_.append({at, last.height()});
            for (QPoint &p : written_)
                if (p.y() >= at)
                    p.ry() += last.height();
            for (int &row : forced_)
                if (row >= at)
                    row += last.height();
            forced_ << at;
            blocks << last.translated(0, last.height());
            if (!caption.isEmpty())
                book_.setCellText(blockOf(block.left() - 1, block.top()).left(), at, caption + QStringLiteral("（续）"));
        }
        merges_ = book_.mergedBlocks();
        writtenRows_.clear();
        for (const QPoint &p : std::as_const(written_))
            writtenRows_.insert(p.y());
        if (blocks.size() < pieces.size()) { // the sheet cannot grow: the text stays whole, cut on paper
            growTo(block, room);
            continue;
        }
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            const QString piece = (i > 0 ? kContinued + QLatin1Char('\n') : QString()) + pieces[i]
                                  + (i + 1 < pieces.size() ? QLatin1Char('\n') + kContinues : QString());
            book_.setCellText(cell.x(), blocks[i].top(), piece);
            written_ << QPoint(cell.x(), blocks[i].top());
            writtenRows_.insert(blocks[i].top());
            QVector<qsizetype> pieceLines;
            growTo(blocks[i], heightNeeded(QPoint(cell.x(), blocks[i].top()), blocks[i], &pieceLines));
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

void SheetPages::breakPages()
{
    const XlsxTemplate::PageSetup page = book_.pageSetup();
    if (page.fitToPage && page.fitHeight > 0)
        return; // the program shrinks the sheet onto its pages
    const auto [areaFirst, areaLast] = book_.printAreaRows();
    const int first = std::max(areaFirst, 0);
    const int last = areaLast >= 0 ? areaLast : book_.rowCount() - 1;
    if (last <= first)
        return;
    const auto [titleFirst, titleLast] = book_.printTitleRows();
    double titles = 0;
    if (titleFirst >= 0)
        for (int r = titleFirst; r <= titleLast; ++r)
            titles += book_.rowHeight(r);
    const double room = pageRoom() + titles; // a page without the titles repeated

    QVector<int> forced = forced_ + book_.rowBreaks();
    std::sort(forced.begin(), forced.end());
    const auto allowed = [this](int row) { // may a page begin at this row?
        for (const QRect &m : merges_)
            if (m.top() < row && row <= m.bottom())
                return false;
        for (const auto &[top, bottom] : keep_)
            if (top < row && row <= bottom)
                return false;
        return true;
    };
    QVector<int> starts;
    for (int start = first;;) {
        const double pageHeight = room - (titleFirst >= 0 && start > titleLast ? titles : 0);
        const auto next = std::upper_bound(forced.begin(), forced.end(), start);
        const int forcedAt = next == forced.end() ? last + 1 : *next;
        double used = 0;
        int r = start;
        while (r <= last && r < forcedAt && used + book_.rowHeight(r) <= pageHeight)
            used += book_.rowHeight(r++);
        if (r > last)
            break;
        int b = r;
        if (r != forcedAt) {
            while (b > start && !allowed(b))
                --b;
            if (b == start) // what must stay together is taller than a page: it goes on where the page is full
                b = std::max(r, start + 1);
        }
        starts << b;
        start = b;
    }
    starts_ = starts;
    if (starts.isEmpty())
        return; // one page: as the template has it
    book_.setRowBreaks(starts);
}
