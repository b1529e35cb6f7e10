#include "test_registry.h"
#include "xlsx_book.h"
#include "xlsx_fixture.h"
#include "xlsx_pages.h"
#include "xlsx_template.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include <xlsxwriter.h>

namespace {

// A4 portrait with 0.75 in margins above and below: the rows of a page, in points.
constexpr double kA4Body = 841.9 - 1.5 * 72;

// A sheet of eight columns 10 characters wide on A4 at 100 %: a wrapping cell over columns
// A-F in row `memoRow` (when >= 0), a bold title in row 0 repeated on every page, grid rows
// from row 1, and a second grid's filled heading and titles at rows heading, heading + 1 with
// its rows below.
struct PagesFixture {
    int memoRow = -1;
    int heading = -1;
    int lastRow = 0;
    bool fitToWidth = false;
    double columnWidth = 10;
    int mergeToEnd = -1; // a merged block over columns A-H from this row to the sheet's last

    bool write(const QString &path) const
    {
        lxw_workbook *book = workbook_new(path.toUtf8().constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, "Sheet1");
        worksheet_set_paper(sheet, 9);
        worksheet_set_margins(sheet, 0.7, 0.7, 0.75, 0.75);
        if (fitToWidth)
            worksheet_fit_to_pages(sheet, 1, 0);
        worksheet_set_column(sheet, 0, 7, columnWidth, nullptr);
        worksheet_repeat_rows(sheet, 0, 0);
        lxw_format *wrap = workbook_add_format(book);
        format_set_font_size(wrap, 10);
        format_set_text_wrap(wrap);
        format_set_align(wrap, LXW_ALIGN_VERTICAL_TOP);
        lxw_format *head = workbook_add_format(book);
        format_set_bg_color(head, 0xDDEBF7);
        format_set_pattern(head, LXW_PATTERN_SOLID);
        worksheet_write_string(sheet, 0, 0, "记录", nullptr);
        for (int r = 1; r <= lastRow; ++r)
            worksheet_write_string(sheet, lxw_row_t(r), 0, "", nullptr);
        if (heading >= 0) {
            worksheet_merge_range(sheet, lxw_row_t(heading), 0, lxw_row_t(heading), 7, "第二个表格", head);
            worksheet_write_string(sheet, lxw_row_t(heading + 1), 0, "标题", head);
        }
        if (memoRow >= 0)
            worksheet_merge_range(sheet, lxw_row_t(memoRow), 0, lxw_row_t(memoRow), 5, "", wrap);
        if (mergeToEnd >= 0)
            worksheet_merge_range(sheet, lxw_row_t(mergeToEnd), 0, LXW_ROW_MAX - 1, 7, "", nullptr);
        return workbook_close(book) == LXW_NO_ERROR;
    }
};

// Gives the sheet of a workbook page margins that are no numbers.
bool spoilMargins(const QString &path)
{
    QList<FixtureZipEntry> entries = ReadFixtureZip(path);
    for (FixtureZipEntry &e : entries) {
        if (e.name != "xl/worksheets/sheet1.xml")
            continue;
        const qsizetype from = e.data.indexOf("<pageMargins"), to = e.data.indexOf("/>", from);
        if (from < 0 || to < 0)
            return false;
        e.data.replace(from, to - from + 2,
                       R"(<pageMargins left="inf" right="nan" top="abc" bottom="-1e308" header="x" footer="0.3"/>)");
        e.claimedSize = -1;
        return WriteFixtureZip(path, entries);
    }
    return false;
}

// A text read back from column A down from `row`: the pieces of a text cut over pages joined,
// without their notes; the number of pieces in *pieces.
QString joinedPieces(const XlsxTemplate &book, int row, int *pieces)
{
    QString text;
    *pieces = 0;
    for (bool goesOn = true; goesOn && row < XlsxTemplate::kSheetRows; ++*pieces) {
        while (book.cellText(0, row).isEmpty() && row < XlsxTemplate::kSheetRows - 1)
            ++row;
        QString piece = book.cellText(0, row++);
        if (*pieces > 0 && piece.startsWith(SheetPages::kContinued + QLatin1Char('\n')))
            piece.remove(0, SheetPages::kContinued.size() + 1);
        goesOn = piece.endsWith(QLatin1Char('\n') + SheetPages::kContinues);
        if (goesOn)
            piece.chop(SheetPages::kContinues.size() + 1);
        text += piece;
    }
    return text;
}

// Rows first .. last of a sheet, as points on paper.
double rowsHeight(const XlsxTemplate &book, int first, int last)
{
    double h = 0;
    for (int r = first; r <= last; ++r)
        h += book.rowHeight(r);
    return h;
}

// Every page from `starts` down to lastRow holds what fits on it with the title row repeated
// above (rows of no height of their own print at 15 pt here: the fixture's font is 11 pt).
void pagesHoldWhatFits(const XlsxTemplate &back, const QVector<int> &starts, int lastRow)
{
    int first = 0;
    for (int start : starts + QVector<int>{lastRow + 1}) {
        const double titles = first > 0 ? back.rowHeight(0) : 0;
        QVERIFY2(titles + rowsHeight(back, first, start - 1) <= kA4Body, qPrintable(QString::number(start)));
        first = start;
    }
}

} // namespace

// A filled sheet on paper: wrapped texts measured, rows grown to them, long texts cut into
// pages that say they go on, and page breaks that keep a heading with its rows. Every result
// is read back from the saved file.
class TestSheetPages : public QObject {
    Q_OBJECT

private slots:
    // Lines as a spreadsheet program wraps them at 10 pt: a Chinese character is 10 pt wide,
    // a Latin one 5.5 pt; a cell of width w (7-pixel characters, 5.25 pt) leaves w - 0.8 of
    // them for text.
    void wrapsLikeTheSheet_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QString() << 10.0 << QStringList{QString()};
        // Room 9.53 units = 50 pt: five characters of 10 pt.
        QTest::newRow("Chinese") << QStringLiteral("一二三四五六七八九十") << 10.33
                                 << QStringList{QStringLiteral("一二三四五"), QStringLiteral("六七八九十")};
        // Room 12 units = 63 pt: "alpha beta" is 55 pt, with " gamma" 88 pt.
        QTest::newRow("words stay whole") << QStringLiteral("alpha beta gamma") << 12.8
                                          << QStringList{QStringLiteral("alpha beta"), QStringLiteral("gamma")};
        // Room 5.24 units = 27.5 pt: five letters.
        QTest::newRow("a word wider than the cell") << QStringLiteral("abcdefghijklmnop") << 6.04
                                                    << QStringList{QStringLiteral("abcde"), QStringLiteral("fghij"),
                                                                   QStringLiteral("klmno"), QStringLiteral("p")};
        QTest::newRow("line ends") << QStringLiteral("一\n\n二") << 10.0
                                   << QStringList{QStringLiteral("一"), QString(), QStringLiteral("二")};
    }
    void wrapsLikeTheSheet()
    {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(QStringList, lines);
        QCOMPARE(WrapCellText(text, 10, width), lines);
    }

    // What the page set-up primitives write reads back from the saved file.
    void pageSetUpReadsBack()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("t.xlsx")), saved = dir.filePath(QStringLiteral("s.xlsx"));
        PagesFixture fixture;
        fixture.lastRow = 60;
        fixture.fitToWidth = true;
        QVERIFY(fixture.write(source));
        XlsxTemplate book;
        QVERIFY(book.open(source));
        QCOMPARE(book.printTitleRows(), std::make_pair(0, 0));
        QCOMPARE(book.printAreaRows(), std::make_pair(-1, -1));
        const XlsxTemplate::PageSetup page = book.pageSetup();
        QVERIFY(page.fitToPage);
        QCOMPARE(page.fitHeight, 0);
        QCOMPARE(page.paperHeight, 841.9);
        QCOMPARE(book.rowHeight(5), 15.0);
        QVERIFY(book.setRowHeight(5, 40.5));
        QVERIFY(book.setRowHeight(70, 500)); // a row the sheet does not hold yet; at most 409
        book.setRowBreaks({30, 12, 30});
        QVERIFY(book.saveAs(saved));

        XlsxTemplate back;
        QVERIFY(back.open(saved));
        QCOMPARE(back.rowHeight(5), 40.5);
        QCOMPARE(back.rowHeight(70), XlsxTemplate::kMaxRowHeight);
        QCOMPARE(back.rowHeight(6), 15.0);
        QCOMPARE(back.rowBreaks(), (QVector<int>{12, 30}));
        QVERIFY(back.pageSetup().fitToPage); // the page set-up stays as the template has it
        QVector<QStringList> rows; // still a workbook the reader takes
        QVERIFY(ReadXlsxSheet(saved, 0, &rows));
        QCOMPARE(rows.value(0).value(0), QStringLiteral("记录"));
    }

    // A heading that would stand at a page's foot begins the next page with its rows; every
    // page holds no more rows than fit on it.
    void headingStaysWithItsRows()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("t.xlsx")), saved = dir.filePath(QStringLiteral("s.xlsx"));
        // 46 rows of 15 pt make 690 pt of the page's 734: the heading in row 45, its titles
        // in row 46 and its first row in row 47 would part at the page's end.
        PagesFixture fixture;
        fixture.heading = 45;
        fixture.lastRow = 80;
        QVERIFY(fixture.write(source));
        XlsxTemplate book;
        QVERIFY(book.open(source));
        QVector<QPoint> written;
        for (int r = 1; r <= 80; ++r)
            if (r != 45 && r != 46)
                written << QPoint(0, r);
        SheetPages pages(book, written);
        pages.keepHeadingWith(47);
        pages.breakPages();
        QVERIFY(book.saveAs(saved));

        XlsxTemplate back;
        QVERIFY(back.open(saved));
        const QVector<int> starts = back.rowBreaks();
        QVERIFY(!starts.isEmpty());
        QCOMPARE(starts.first(), 45);
        pagesHoldWhatFits(back, starts, 80);
    }

    // A wrapped text grows its row to its lines; one taller than a page is cut at a line into
    // pieces, each on a page of its own, the first saying it goes on and the next that it goes
    // on from the page before; together they hold every line.
    void textsFitTheirRows_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("cut");
        QTest::newRow("14 lines grow the row") << 14 << false;
        // 120 lines of 12 pt or more: 1,440 pt, more than a row's 409 pt or a page.
        QTest::newRow("120 lines go on over pages") << 120 << true;
    }
    void textsFitTheirRows()
    {
        QFETCH(int, lines);
        QFETCH(bool, cut);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("t.xlsx")), saved = dir.filePath(QStringLiteral("s.xlsx"));
        PagesFixture fixture;
        fixture.memoRow = 20;
        fixture.lastRow = 30;
        QVERIFY(fixture.write(source));
        XlsxTemplate book;
        QVERIFY(book.open(source));
        QStringList text;
        for (int i = 1; i <= lines; ++i)
            text << QStringLiteral("第%1项：示值误差超差").arg(i);
        QVERIFY(book.setCellText(0, 20, text.join(QLatin1Char('\n'))));
        QVERIFY(book.setCellText(0, 30, QStringLiteral("以下空白")));
        SheetPages pages(book, {QPoint(0, 20)});
        QVERIFY(pages.fitTexts().isEmpty());
        pages.breakPages();
        QVERIFY(book.saveAs(saved));

        XlsxTemplate back;
        QVERIFY(back.open(saved));
        QStringList found;
        const QVector<int> starts = back.rowBreaks();
        int pieces = 0;
        for (bool goesOn = true; goesOn; ++pieces) {
            const int row = 20 + pieces;
            QString piece = back.cellText(0, row);
            // 10-pt lines 13.5 pt apart, and a line spare for a printing font taller than that.
            const int pieceLines = int(piece.count(QLatin1Char('\n'))) + 1;
            QVERIFY2(back.rowHeight(row) >= (pieceLines + 1) * 13.5, qPrintable(QString::number(back.rowHeight(row))));
            QVERIFY(back.rowHeight(row) <= XlsxTemplate::kMaxRowHeight);
            if (pieces > 0) {
                QVERIFY(piece.startsWith(SheetPages::kContinued + QLatin1Char('\n')));
                piece.remove(0, SheetPages::kContinued.size() + 1);
                QVERIFY(starts.contains(row));
            }
            goesOn = piece.endsWith(QLatin1Char('\n') + SheetPages::kContinues);
            if (goesOn)
                piece.chop(SheetPages::kContinues.size() + 1);
            found << piece.split(QLatin1Char('\n'));
            QVERIFY(pieces < lines);
        }
        QCOMPARE(pieces > 1, cut);
        QCOMPARE(found, text);
        // What followed the text follows its last piece, and merged blocks never overlap.
        QCOMPARE(back.cellText(0, 30 + pieces - 1), QStringLiteral("以下空白"));
        const QVector<QRect> merges = back.mergedBlocks();
        for (int i = 0; i < merges.size(); ++i)
            for (int j = i + 1; j < merges.size(); ++j)
                QVERIFY(!merges[i].intersects(merges[j]));
    }

    // A table that goes on over a page break has its heading again at the top of the page it
    // goes on to; its rows keep their order, and the heading stays with its first rows.
    void headingRepeatsOnEveryPage()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("t.xlsx")), saved = dir.filePath(QStringLiteral("s.xlsx"));
        PagesFixture fixture;
        fixture.heading = 5;
        fixture.lastRow = 130;
        QVERIFY(fixture.write(source));
        XlsxTemplate book;
        QVERIFY(book.open(source));
        QVector<QPoint> written;
        QStringList values;
        for (int r = 7; r <= 130; ++r) {
            values << QStringLiteral("值%1").arg(r);
            QVERIFY(book.setCellText(0, r, values.last()));
            written << QPoint(0, r);
        }
        SheetPages pages(book, written);
        pages.keepHeadingWith(7);
        pages.repeatHeadingOf(7, 130);
        pages.breakPages();
        QVERIFY(book.saveAs(saved));

        XlsxTemplate back;
        QVERIFY(back.open(saved));
        const QVector<int> starts = back.rowBreaks();
        QVERIFY(starts.size() >= 2); // 124 rows of 15 pt: three pages at least
        QStringList found;
        for (int r = 0; r < back.rowCount(); ++r)
            if (back.cellText(0, r).startsWith(QStringLiteral("值")))
                found << back.cellText(0, r);
        QCOMPARE(found, values);
        for (int start : starts) {
            QCOMPARE(back.cellText(0, start), QStringLiteral("第二个表格"));
            QCOMPARE(back.cellText(0, start + 1), QStringLiteral("标题"));
            QVERIFY(back.cellText(0, start + 2).startsWith(QStringLiteral("值")));
        }
        pagesHoldWhatFits(back, starts, back.lastTextRow());
    }

    // Hostile templates: columns of no width (fitted to the page width), margins that are no
    // numbers, a merged block down to the sheet's last row, a text as long as a cell holds in a
    // column one character wide. Pages stay within what spreadsheet programs accept: breaks only
    // down to the last row holding content and at most 1,026 of them; every text whole.
    void hostileSheets_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("badMargins");
        QTest::addColumn<bool>("mergeToEnd");
        QTest::addColumn<int>("textLength");
        QTest::addColumn<bool>("cut");
        QTest::newRow("columns of no width") << 0.0 << false << false << 32767 << false;
        QTest::newRow("margins that are no numbers") << 10.0 << true << false << 3000 << true;
        QTest::newRow("merged block to the last row") << 10.0 << false << true << 200 << false;
        QTest::newRow("a column one character wide") << 1.0 << false << false << 32767 << true;
    }
    void hostileSheets()
    {
        QFETCH(double, width);
        QFETCH(bool, badMargins);
        QFETCH(bool, mergeToEnd);
        QFETCH(int, textLength);
        QFETCH(bool, cut);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("t.xlsx")), saved = dir.filePath(QStringLiteral("s.xlsx"));
        PagesFixture fixture;
        fixture.memoRow = 20;
        fixture.lastRow = 30;
        fixture.fitToWidth = true;
        fixture.columnWidth = width;
        fixture.mergeToEnd = mergeToEnd ? 32 : -1;
        QVERIFY(fixture.write(source));
        if (badMargins)
            QVERIFY(spoilMargins(source));
        XlsxTemplate book;
        QVERIFY(book.open(source));
        const XlsxTemplate::PageSetup page = book.pageSetup();
        for (double margin : {page.top, page.bottom, page.left, page.right})
            QVERIFY(std::isfinite(margin) && margin >= 0 && margin < 10);
        const QString unit = QStringLiteral("示值误差超差 ");
        QString text;
        while (text.size() < textLength)
            text += unit;
        text.truncate(textLength);
        QVERIFY(book.setCellText(0, 20, text));
        QVERIFY(book.setCellText(0, 30, QStringLiteral("以下空白")));
        SheetPages pages(book, {QPoint(0, 20)});
        QVERIFY(pages.fitTexts().isEmpty());
        pages.breakPages();
        QVERIFY(book.saveAs(saved));

        XlsxTemplate back;
        QVERIFY(back.open(saved));
        const QVector<int> starts = back.rowBreaks();
        QVERIFY2(starts.size() <= SheetPages::kMaxPageBreaks, qPrintable(QString::number(starts.size())));
        const int lastText = back.lastTextRow();
        QVERIFY(lastText >= 30 && lastText < 30 + SheetPages::kMaxPageBreaks);
        for (int start : starts)
            QVERIFY2(start <= lastText, qPrintable(QStringLiteral("%1 below %2").arg(start).arg(lastText)));
        int pieces = 0;
        QCOMPARE(joinedPieces(back, 20, &pieces), text);
        QCOMPARE(pieces > 1, cut);
        QCOMPARE(back.cellText(0, lastText), QStringLiteral("以下空白"));
    }

    // A cell holds at most 32,767 characters: a longer text is refused, not cut.
    void tooLongTextRefused()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("t.xlsx"));
        PagesFixture fixture;
        fixture.lastRow = 3;
        QVERIFY(fixture.write(source));
        XlsxTemplate book;
        QVERIFY(book.open(source));
        QVERIFY(!book.setCellText(1, 1, QString(32768, QLatin1Char('x'))));
        QCOMPARE(book.cellText(1, 1), QString());
        QVERIFY(book.setCellText(1, 1, QString(32767, QLatin1Char('x'))));
    }
};

QK_TEST(TestSheetPages)
#include "test_xlsx_pages.moc"
