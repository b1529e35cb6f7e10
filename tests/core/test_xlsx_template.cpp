/*
 * Round trips through XlsxTemplate: a workbook is built with libxlsxwriter or the fixture helpers,
 * in some tests its XML parts are altered inside the zip, and then it is opened, changed and saved
 * under another name. The result is judged through a second XlsxTemplate or ReadXlsxSheet, and on
 * the raw XML that entry() pulls from the package. The class keeps one temporary directory for its
 * tests, so file names must not clash where contents differ. Indexes in calls count from zero,
 * column before row for cells, while the XML counts from one: column 1, row 4 is B5.
 */
#include "test_registry.h"
#include "xlsx_book.h"
#include "xlsx_fixture.h"
#include "xlsx_pages.h"
#include "xlsx_template.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

#include <xlsxwriter.h>
#include <zip.h>

namespace {

// Returns the unpacked bytes of one part of the package. An archive that does not open and a part
// that does not exist both give an empty array, which the tests use as the sign that a part is
// gone.
QByteArray entry(const QString &path, const char *name)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return {};
    QByteArray data;
    zip_stat_t st;
    if (zip_stat(archive, name, 0, &st) == 0) {
        // The size from zip_stat is the uncompressed one, so a buffer of that length takes the
        // whole part in one read.
        data.resize(qsizetype(st.size));
        zip_file_t *f = zip_fopen(archive, name, 0);
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
    }
    zip_discard(archive);
    return data;
}

// Adds the part or overwrites the one of that name, in the file itself. A caller that still needs
// the original package must work on a copy.
bool replaceEntry(const QString &path, const char *name, const QByteArray &data)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), 0, &error);
    if (!archive)
        return false;
    // The last argument 0 leaves the buffer with the caller. libzip reads it only when the archive
    // is closed, so data has to stay alive and unchanged until zip_close returns.
    zip_source_t *src = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
    const bool ok = zip_file_add(archive, name, src, ZIP_FL_OVERWRITE) >= 0;
    // zip_close stands left of the && so that it runs even when adding the part failed; the other
    // order would leave the archive open.
    return zip_close(archive) == 0 && ok;
}

// Adds the calculation chain a spreadsheet program writes beside formulas.
bool addCalcChain(const QString &path)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), 0, &error);
    if (!archive)
        return false;
    static const QByteArray chain =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<calcChain xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><c r=\"B1\" i=\"1\"/></calcChain>";
    // The sources made by put only point at these arrays, so they must outlive zip_close below;
    // locals inside the lambda would be gone by then.
    static QByteArray rels, types;
    // entry() opens the file a second time, read-only. That works while archive is open because
    // libzip writes changes to disk only on closing.
    rels = entry(path, "xl/_rels/workbook.xml.rels");
    // A part belongs to the package through a relationship and a content type, so both lists get
    // an entry, put in just before their closing tag. The test later looks for the word calcChain
    // in both.
    rels.replace("</Relationships>",
                 "<Relationship Id=\"rId99\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                 "relationships/calcChain\" Target=\"calcChain.xml\"/></Relationships>");
    types = entry(path, "[Content_Types].xml");
    types.replace("</Types>", "<Override PartName=\"/xl/calcChain.xml\" ContentType=\"application/"
                              "vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/></Types>");
    auto put = [archive](const char *name, const QByteArray &data) {
        zip_source_t *src = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        return zip_file_add(archive, name, src, ZIP_FL_OVERWRITE) >= 0;
    };
    const bool ok = put("xl/calcChain.xml", chain) && put("xl/_rels/workbook.xml.rels", rels)
                    && put("[Content_Types].xml", types);
    return zip_close(archive) == 0 && ok;
}

// The values of one attribute over the sheet's elements of one name, in document order.
QStringList attributeValues(const QByteArray &xml, const char *element, const char *attribute)
{
    QStringList values;
    // The space after the element name keeps "row" from matching "rowBreaks", and the word
    // boundary keeps "ht" from matching the end of "customHeight". An element without the
    // attribute adds nothing to the list, so the result can be shorter than the number of
    // elements.
    const QRegularExpression tag(QStringLiteral("<%1 [^>]*\\b%2=\"([^\"]*)\"").arg(QLatin1String(element), QLatin1String(attribute)));
    for (const QRegularExpressionMatch &m : tag.globalMatch(QString::fromUtf8(xml)))
        values << m.captured(1);
    return values;
}

} // namespace

class TestXlsxTemplate : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Makes the shared template on first use and afterwards returns the same file, so a test that
    // alters the package has to copy it or write elsewhere. If it cannot be made the path is
    // empty, and the test fails at its first check on opening or copying.
    QString fixture()
    {
        FixtureBook book;
        book.cells = {{0, 0, QStringLiteral("标题"), true, {}},
                      {2, 0, QStringLiteral("右上")},
                      {1, 4, QStringLiteral("第五行"), false, QColor(0xCC, 0xFF, 0xCC)}};
        // The rectangle is column, row, width and height: two columns by one row, the block A1:B1.
        book.merges = {QRect(0, 0, 2, 1)};
        const QString path = dir.filePath(QStringLiteral("模板.xlsx"));
        if (!QFile::exists(path) && !MakeFixtureWorkbook(path, book))
            return {};
        return path;
    }

private slots:
    // Each write is read back by the program's reader as the same text, wherever the cell
    // lies relative to the cells the sheet already has.
    void writesReadBackAsText_data()
    {
        // Apart from the line break the text must come back exactly. The cases pick places around
        // the fixture's cells, which lie in rows 0 and 4, and texts that a spreadsheet would like
        // to turn into something else.
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("styled cell") << 0 << 0 << QStringLiteral("新标题") << QStringLiteral("新标题");
        QTest::newRow("before a cell of its row") << 1 << 4 << QStringLiteral("007") << QStringLiteral("007");
        // Stored as a number this would come back as 1.5, and "007" above as 7.
        QTest::newRow("new cell before others") << 0 << 4 << QStringLiteral("1.50") << QStringLiteral("1.50");
        QTest::newRow("new row between rows") << 3 << 2 << QStringLiteral("  ") << QStringLiteral("  ");
        // Column 27 is AB, so this case also needs a two-letter column name; the text must stay
        // text and not become a formula.
        QTest::newRow("new row at the end") << 27 << 40 << QStringLiteral("=1+1") << QStringLiteral("=1+1");
        QTest::newRow("line break") << 2 << 0 << QStringLiteral("上\r\n下") << QStringLiteral("上\n下");
        // The literal is split because a hex escape takes every hex digit that follows: "\x01b"
        // would be the one character 0x1B.
        QTest::newRow("control character") << 2 << 1 << QStringLiteral("a\x01" "b") << QStringLiteral("a\x01" "b");
        // In this file format _x0041_ is the escaped form of the letter A. Text that merely looks
        // like it has to be written so that reading does not turn it into "A".
        QTest::newRow("escape-like text") << 2 << 2 << QStringLiteral("_x0041_") << QStringLiteral("_x0041_");
    }
    void writesReadBackAsText()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QString, readBack);
        XlsxTemplate book;
        QVERIFY(book.open(fixture()));
        QVERIFY(book.setCellText(column, row, text));
        const QString out = dir.filePath(QStringLiteral("out.xlsx"));
        QVERIFY(book.saveAs(out));

        XlsxTemplate again;
        QVERIFY(again.open(out));
        QCOMPARE(again.cellText(column, row), readBack);
        // Neighbours keep their texts and looks.
        QCOMPARE(again.cellText(1, 4), row == 4 && column == 1 ? readBack : QStringLiteral("第五行"));
        QCOMPARE(again.cellLook(1, 4).fill, QColor(0xCC, 0xFF, 0xCC));
        QVERIFY(again.cellLook(0, 0).bold);
        QCOMPARE(again.mergedBlocks(), QVector<QRect>{QRect(0, 0, 2, 1)});
        QVector<QStringList> rows;
        QVERIFY(ReadXlsxSheet(out, 0, &rows));
        // The plain reader is compared only for texts without an underscore or U+0001; those two
        // cases are judged by XlsxTemplate alone. value() gives an empty text for a row or column
        // that was not read, so a short result fails the comparison instead of stopping the
        // program.
        if (!readBack.contains(QLatin1Char('_')) && !readBack.contains(QChar(1)))
            QCOMPARE(rows.value(row).value(column), readBack);
        // Covers the "=1+1" case: the fixture has no formulas, so one in the output could only
        // come from the written text.
        QVERIFY(!entry(out, "xl/worksheets/sheet1.xml").contains("<f>"));
        // Byte for byte the same: writing text must neither add nor renumber styles.
        QCOMPARE(entry(out, "xl/styles.xml"), entry(fixture(), "xl/styles.xml"));
    }

    // Overwriting a formula cell drops the calculation chain and its references; the
    // remaining formulas are recomputed on opening.
    void formulaCellOverwritten()
    {
        const QString path = dir.filePath(QStringLiteral("公式.xlsx"));
        lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet *sheet = workbook_add_worksheet(wb, nullptr);
        worksheet_write_number(sheet, 0, 0, 2, nullptr);
        // The results 4 and 6 are handed over so that the file holds cached values; the check for
        // "<v>6</v>" below depends on it.
        worksheet_write_formula_num(sheet, 0, 1, "=A1*2", nullptr, 4);
        worksheet_write_formula_num(sheet, 0, 2, "=A1*3", nullptr, 6);
        QCOMPARE(workbook_close(wb), LXW_NO_ERROR);
        QVERIFY(addCalcChain(path));

        XlsxTemplate book;
        QVERIFY(book.open(path));
        QVERIFY(book.setCellText(1, 0, QStringLiteral("合格")));
        const QString out = dir.filePath(QStringLiteral("公式-填.xlsx"));
        QVERIFY(book.saveAs(out));
        QVERIFY(entry(out, "xl/calcChain.xml").isEmpty());
        QVERIFY(!entry(out, "xl/_rels/workbook.xml.rels").contains("calcChain"));
        QVERIFY(!entry(out, "[Content_Types].xml").contains("calcChain"));
        // This attribute makes the spreadsheet program calculate everything on loading, which is
        // needed once cached results have been dropped.
        QVERIFY(entry(out, "xl/workbook.xml").contains("fullCalcOnLoad=\"1\""));
        const QByteArray sheetXml = entry(out, "xl/worksheets/sheet1.xml");
        QVERIFY(sheetXml.contains("<f>A1*3</f>"));
        // C1 keeps its formula but loses its cached 6, so that no reader can take an old result
        // for a current one.
        QVERIFY(!sheetXml.contains("<v>6</v>"));
        QVERIFY(!entry(path, "xl/calcChain.xml").isEmpty()); // the template itself is untouched

        // The cell holding a formula that others share is left alone, or they would lose it.
        QByteArray shared = entry(path, "xl/worksheets/sheet1.xml");
        // B1 becomes the holder of a shared formula for B1:C1, and C1 keeps only the group number
        // without any text. Overwriting B1 would take the formula away from C1, so it is refused;
        // C1 can be overwritten, since nothing depends on it.
        shared.replace("<f>A1*2</f>", "<f t=\"shared\" ref=\"B1:C1\" si=\"0\">A1*2</f>");
        shared.replace("<f>A1*3</f>", "<f t=\"shared\" si=\"0\"/>");
        QVERIFY(replaceEntry(path, "xl/worksheets/sheet1.xml", shared));
        // The same object is opened again, so its earlier contents and edits must give way to the
        // altered file.
        QVERIFY(book.open(path));
        QVERIFY(!book.setCellText(1, 0, QStringLiteral("合格")));
        QVERIFY(book.setCellText(2, 0, QStringLiteral("合格")));
        QCOMPARE(book.cellText(2, 0), QStringLiteral("合格"));
    }

    // Packages whose parts claim or hold more than a template can: refused with a message,
    // within bounded memory, by the filler and by the plain reader alike.
    void hostilePackagesRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("tooLarge"); // refused for its size, not as merely damaged
        QTest::newRow("a part claiming 1 TiB") << "claim" << true;
        QTest::newRow("a bomb telling its size") << "bomb" << true;
        QTest::newRow("a bomb claiming a small size") << "lying bomb" << true;
        QTest::newRow("parts too large together") << "many" << true;
        QTest::newRow("a row beyond the sheet") << "far row" << false;
        QTest::newRow("rows out of order") << "rows out of order" << false;
    }
    void hostilePackagesRefused()
    {
        QFETCH(QString, kind);
        QFETCH(bool, tooLarge);
        QList<FixtureZipEntry> entries = ReadFixtureZip(fixture());
        QVERIFY(!entries.isEmpty());
        auto sheet = std::find_if(entries.begin(), entries.end(),
                                  [](const FixtureZipEntry &e) { return e.name == "xl/worksheets/sheet1.xml"; });
        QVERIFY(sheet != entries.end());
        // 20 MiB of spaces. Whitespace is allowed between XML elements, and a run of one character
        // deflates to very little, so the package stays small on disk.
        const QByteArray zeros(20 << 20, ' ');
        if (kind == QLatin1String("claim")) {
            sheet->deflated = true;
            // The cast comes before the shift because 1 << 40 does not fit an int. The data itself
            // is unchanged; only the stated size is 1 TiB.
            sheet->claimedSize = qint64(1) << 40;
        } else if (kind == QLatin1String("bomb") || kind == QLatin1String("lying bomb")) {
            sheet->data.insert(sheet->data.indexOf("<sheetData"), zeros);
            sheet->deflated = true;
            if (kind == QLatin1String("lying bomb"))
                sheet->claimedSize = 1000;
        } else if (kind == QLatin1String("many")) {
            // Four added sheets of 15 MiB make 60 MiB together while each alone is smaller than
            // the 20 MiB used above, so the sum has to be limited too. Appending may invalidate
            // the iterator sheet, which this branch does not use.
            for (int i = 2; i <= 5; ++i)
                entries << FixtureZipEntry{"xl/worksheets/sheet" + QByteArray::number(i) + ".xml",
                                           QByteArray(15 << 20, ' '), true};
        } else if (kind == QLatin1String("far row")) {
            // Row 5 now claims number 2000000000, far past the last row 1048576. A reader that
            // sized its table by this number would ask for a huge amount of memory.
            sheet->data.replace("<row r=\"5\"", "<row r=\"2000000000\"");
        } else {
            // The fixture's fifth row now calls itself row 1 although it follows row 1, so the row
            // numbers no longer rise.
            sheet->data.replace("<row r=\"5\"", "<row r=\"1\"");
        }
        const QString path = dir.filePath(QStringLiteral("敌意.xlsx"));
        QVERIFY(WriteFixtureZip(path, entries));

        XlsxTemplate book;
        QString error;
        QVERIFY(!book.open(path, &error));
        QVERIFY(error.endsWith(path));
        // Compared both ways: the oversized packages must give the "too large" message, and the
        // two with bad row numbers must give another one.
        QCOMPARE(error.startsWith(QStringLiteral("文件过大")), tooLarge);
        QCOMPARE(book.rowCount(), 0); // nothing of it kept
        QVector<QStringList> rows;
        if (kind != QLatin1String("far row") && kind != QLatin1String("rows out of order")) {
            // The plain reader may accept "many", where the first sheet is unchanged and the bulk
            // lies in the others. The cases with bad row numbers are not put to it.
            QVERIFY(!ReadXlsxSheet(path, 0, &rows, &error) || kind == QLatin1String("many"));
            QVERIFY(rows.size() < 100);
        }
        // The untouched package still reads: the refusals come from the changes.
        QVERIFY(WriteFixtureZip(path, ReadFixtureZip(fixture())));
        QVERIFY(book.open(path));
        QCOMPARE(book.cellText(1, 4), QStringLiteral("第五行"));
    }

    // Formula references after two rows are inserted before row 5: at or below it they move,
    // ranges from above into it grow, strings and other sheets' cells stay.
    void insertedRowsMoveFormulas_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("moved");
        QTest::newRow("below") << "B5*2" << "B7*2";
        QTest::newRow("above") << "B4+1" << "B4+1";
        // The two ends are treated apart: B3 lies above the insertion and stays, B6 lies below and
        // becomes B8, so the range takes in the new rows.
        QTest::newRow("range into the rows") << "SUM(B3:B6)" << "SUM(B3:B8)";
        // The dollar signs fix a reference for copying, not for inserting, so $B$9 moves to $B$11
        // like any other.
        QTest::newRow("fixed") << "$B$9-B$5" << "$B$11-B$7";
        QTest::newRow("string") << "\"B5\"&B5" << "\"B5\"&B7";
        QTest::newRow("this sheet by name") << "Sheet1!B5+'Sheet1'!C6" << "Sheet1!B7+'Sheet1'!C8";
        QTest::newRow("other sheet") << "Other!B5+'My Sheet'!B5" << "Other!B5+'My Sheet'!B5";
        // LOG10 has the shape of a cell reference, column LOG and row 10; the bracket after it
        // tells that it is a function.
        QTest::newRow("function with digits") << "LOG10(B5)" << "LOG10(B7)";
        // B:B names no row and stays. 5:6 lies at the insertion and becomes 7:8, while 1:2 lies
        // above it.
        QTest::newRow("whole columns and rows") << "SUM(B:B)+SUM(5:6)+SUM(1:2)" << "SUM(B:B)+SUM(7:8)+SUM(1:2)";
        // The E5 inside 1.5E5 is an exponent, not a cell.
        QTest::newRow("number") << "B6*1.5E5" << "B8*1.5E5";
    }
    void insertedRowsMoveFormulas()
    {
        QFETCH(QString, formula);
        QFETCH(QString, moved);
        const QString path = dir.filePath(QStringLiteral("公式行.xlsx"));
        lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet *sheet = workbook_add_worksheet(wb, "Sheet1");
        worksheet_write_string(sheet, 3, 0, "上", nullptr);
        // The formula stands in C10. The two rows inserted above carry the cell itself along, so
        // it is looked for in C12.
        worksheet_write_formula(sheet, 9, 2, formula.toUtf8().constData(), nullptr);
        QCOMPARE(workbook_close(wb), LXW_NO_ERROR);
        XlsxTemplate book;
        QVERIFY(book.open(path));
        QVERIFY(book.insertRows(4, 2, 3, 1));
        const QString out = dir.filePath(QStringLiteral("公式行-插.xlsx"));
        QVERIFY(book.saveAs(out));
        const QByteArray xml = entry(out, "xl/worksheets/sheet1.xml");
        // toHtmlEscaped also escapes quotes, which stay plain in element text, so they are put
        // back: "B5"&B7 is expected in the file as "B5"&amp;B7.
        QVERIFY2(xml.contains("<c r=\"C12\"><f>" + moved.toHtmlEscaped().replace(QLatin1String("&quot;"), QLatin1String("\"")).toUtf8() + "</f>"),
                 xml.constData());
    }

    // Rows inserted into a block: what lies below moves with its merges, heights, formula,
    // conditional format and the print area; the new rows take the pattern's look and merges.
    void insertedRowsKeepTheSheet()
    {
        const QString path = dir.filePath(QStringLiteral("块.xlsx"));
        lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet *sheet = workbook_add_worksheet(wb, "Sheet1");
        lxw_format *boxed = workbook_add_format(wb);
        format_set_border(boxed, LXW_BORDER_THIN);
        format_set_bold(boxed);
        worksheet_write_string(sheet, 0, 0, "标题", nullptr);
        for (int r = 2; r <= 5; r += 2) { // a block of two runs of two rows: A merged, B and C single
            worksheet_merge_range(sheet, lxw_row_t(r), 0, lxw_row_t(r + 1), 0, "", boxed);
            for (int d = 0; d < 2; ++d)
                worksheet_write_blank(sheet, lxw_row_t(r + d), 1, boxed);
        }
        worksheet_merge_range(sheet, 6, 0, 7, 0, "合计", nullptr);
        worksheet_write_formula(sheet, 6, 1, "MAX(B3:B6)", nullptr);
        worksheet_set_row(sheet, 6, 30, nullptr);
        worksheet_write_string(sheet, 8, 2, "备注", nullptr);
        // The braces zero the fields not set below, which libxlsxwriter would otherwise read as
        // stray values and pointers.
        lxw_conditional_format cf{};
        cf.type = LXW_CONDITIONAL_TYPE_CELL;
        cf.criteria = LXW_CONDITIONAL_CRITERIA_GREATER_THAN;
        cf.value = 1;
        cf.format = boxed;
        worksheet_conditional_format_range(sheet, 2, 1, 5, 1, &cf);
        worksheet_print_area(sheet, 0, 0, 8, 2);
        QCOMPARE(workbook_close(wb), LXW_NO_ERROR);

        XlsxTemplate book;
        QVERIFY(book.open(path));
        // The new rows take indexes 4 to 7. The second run moves from 4-5 to 8-9, the total from
        // 6-7 to 10-11 and the note from C9 to C13, and ranges ending at row 6 now end at row 10.
        QVERIFY(book.insertRows(4, 4, 4, 2)); // two more runs after the first
        const QString out = dir.filePath(QStringLiteral("块-插.xlsx"));
        QVERIFY(book.saveAs(out));

        XlsxTemplate again;
        QVERIFY(again.open(out));
        QCOMPARE(again.cellText(0, 0), QStringLiteral("标题"));
        QCOMPARE(again.cellText(0, 10), QStringLiteral("合计"));
        QCOMPARE(again.cellText(2, 12), QStringLiteral("备注"));
        // Only look and merges are taken over; the new rows carry no text.
        QCOMPARE(again.cellText(0, 6), QString());
        QVERIFY(again.cellLook(1, 4).bold && again.cellLook(1, 7).bold); // the new rows' look
        QVERIFY(!again.cellLook(1, 10).bold);
        QVector<QRect> merges = again.mergedBlocks();
        // Sorted by top row because the order in which merges are listed does not matter here.
        std::sort(merges.begin(), merges.end(), [](const QRect &a, const QRect &b) { return a.top() < b.top(); });
        QCOMPARE(merges, (QVector<QRect>{QRect(0, 2, 1, 2), QRect(0, 4, 1, 2), QRect(0, 6, 1, 2), QRect(0, 8, 1, 2),
                                         QRect(0, 10, 1, 2)}));
        const QByteArray xml = entry(out, "xl/worksheets/sheet1.xml");
        QVERIFY(xml.contains("<f>MAX(B3:B10)</f>"));
        QVERIFY(xml.contains("sqref=\"B3:B10\""));
        // The first 80 characters from the start of the tag keep the search near row 11, so the
        // height of a later row is not taken for its own.
        QVERIFY(xml.contains("<row r=\"11\" ") && xml.mid(xml.indexOf("<row r=\"11\" ")).left(80).contains("ht=\"30\""));
        QVERIFY(entry(out, "xl/workbook.xml").contains("Sheet1!$A$1:$C$13"));
        QVector<QStringList> rows;
        QVERIFY(ReadXlsxSheet(out, 0, &rows));
        QCOMPARE(rows.value(10).value(0), QStringLiteral("合计"));

        // A sheet with what cannot move along is refused, and stays as it was.
        QByteArray commented = entry(path, "xl/worksheets/sheet1.xml");
        // A legacyDrawing element carries the shapes of cell comments, and the message is expected
        // to name comments.
        commented.replace("</worksheet>", "<legacyDrawing r:id=\"rId9\"/></worksheet>");
        QVERIFY(replaceEntry(path, "xl/worksheets/sheet1.xml", commented));
        QVERIFY(book.open(path));
        QString error;
        QVERIFY(!book.insertRows(4, 2, 4, 2, &error));
        QVERIFY(error.contains(QStringLiteral("批注")));
        // The total is still at index 6, so the refusal came before anything was moved.
        QCOMPARE(book.cellText(0, 6), QStringLiteral("合计"));
        QVERIFY(!book.insertRows(4, 1048576, 4, 2, &error));
    }

    // A picture keeps its place only above the inserted rows; below them it would be left
    // beside other cells, so the sheet refuses to grow there.
    void picturesBelowRefuseRows_data()
    {
        QTest::addColumn<int>("pictureRow");
        QTest::addColumn<bool>("grows");
        QTest::newRow("logo above") << 0 << true;
        QTest::newRow("seal below") << 12 << false;
    }
    void picturesBelowRefuseRows()
    {
        QFETCH(int, pictureRow);
        QFETCH(bool, grows);
        const QString png = dir.filePath(QStringLiteral("章.png"));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(png));
        const QString path = dir.filePath(QStringLiteral("图片.xlsx"));
        lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet *sheet = workbook_add_worksheet(wb, "Sheet1");
        worksheet_write_string(sheet, 5, 0, "合计", nullptr);
        QCOMPARE(worksheet_insert_image(sheet, lxw_row_t(pictureRow), 2, QFile::encodeName(png).constData()),
                 LXW_NO_ERROR);
        QCOMPARE(workbook_close(wb), LXW_NO_ERROR);
        XlsxTemplate book;
        QVERIFY(book.open(path));
        QString error;
        // In the growing case the total moves from row index 5 to 7; in the refused case it must
        // still be at 5.
        QCOMPARE(book.insertRows(4, 2, 3, 1, &error), grows);
        QCOMPARE(book.cellText(0, grows ? 7 : 5), QStringLiteral("合计"));
        if (!grows)
            QCOMPARE(error, QStringLiteral("插入位置下方有图片或图形"));
    }

    // A hostile sheet's row breaks: inserting 3 rows at row 2 moves a break below them by 3;
    // a break outside the sheet stays as it stands and never wraps; one the move would take
    // past the sheet's last row is dropped, and the counts say what is left.
    void rowBreaksOutsideTheSheet_data()
    {
        QTest::addColumn<QString>("breaks");  // ids in the template
        QTest::addColumn<QString>("written"); // ids in the saved sheet
        QTest::addColumn<QVector<int>>("read");
        // Break 3 lies below the insertion and becomes 6. The other id is the largest int, so
        // adding 3 would overflow; it is written back as it was and left out of the breaks read.
        QTest::newRow("int max") << "3,2147483647" << "6,2147483647" << QVector<int>{6};
        // 4294967299 is 2^32 + 3, which cut down to 32 bits would pass for break 3.
        QTest::newRow("past int") << "4,4294967299" << "7,4294967299" << QVector<int>{7};
        QTest::newRow("negative, above") << "-5,1" << "-5,1" << QVector<int>{1};
        // 1048574 + 3 is 1048577, one past the last row 1048576, so that break goes and one
        // remains.
        QTest::newRow("near the end") << "1048574,4" << "7" << QVector<int>{7};
    }
    void rowBreaksOutsideTheSheet()
    {
        QFETCH(QString, breaks);
        QFETCH(QString, written);
        QFETCH(QVector<int>, read);
        const QString path = dir.filePath(QStringLiteral("分页-%1.xlsx").arg(QTest::currentDataTag()));
        // QFile::copy does not overwrite an existing file, so an earlier copy has to go first.
        QFile::remove(path);
        QVERIFY(QFile::copy(fixture(), path));
        QByteArray xml = entry(path, "xl/worksheets/sheet1.xml");
        QByteArray list = "<rowBreaks count=\"2\" manualBreakCount=\"2\">";
        for (const QString &id : breaks.split(QLatin1Char(',')))
            list += "<brk id=\"" + id.toLatin1() + "\" max=\"16383\" man=\"1\"/>";
        xml.replace("</worksheet>", list + "</rowBreaks></worksheet>");
        QVERIFY(replaceEntry(path, "xl/worksheets/sheet1.xml", xml));

        XlsxTemplate book;
        QVERIFY(book.open(path));
        QVERIFY(book.insertRows(2, 3, 1, 1));
        const QString out = dir.filePath(QStringLiteral("分页-%1-插.xlsx").arg(QTest::currentDataTag()));
        QVERIFY(book.saveAs(out));
        const QByteArray saved = entry(out, "xl/worksheets/sheet1.xml");
        const QStringList ids = attributeValues(saved, "brk", "id");
        QCOMPARE(ids.join(QLatin1Char(',')), written);
        // Both counters are compared with the number of breaks found, not with the 2 written into
        // the template, so the dropped break has to show in them.
        QCOMPARE(attributeValues(saved, "rowBreaks", "count"), QStringList{QString::number(ids.size())});
        QCOMPARE(attributeValues(saved, "rowBreaks", "manualBreakCount"), QStringList{QString::number(ids.size())});
        XlsxTemplate back;
        QVERIFY(back.open(out));
        QCOMPARE(back.rowBreaks(), read);
        QCOMPARE(back.cellText(1, 7), QStringLiteral("第五行")); // the rows moved with them
    }

    // Sizes that are no finite number ("nan", "inf", a negative height) read as the sheet's
    // defaults: a row 15 points high, a column without its own width. Fitting a long text into
    // the merged block over rows 2-3 grows both rows by finite heights, and no height that is
    // no number is ever written.
    void sizesThatAreNoNumbers_data()
    {
        // The pattern is a regular expression, and \1 in the replacement puts back the part it
        // captured. The row cases add a height to a row that had none; the others replace a value
        // already there.
        QTest::addColumn<QString>("pattern"); // what the template held
        QTest::addColumn<QString>("hostile"); // and holds now
        QTest::addColumn<double>("width");    // column A as read
        QTest::newRow("ht nan") << "<row r=\"2\" " << "<row r=\"2\" ht=\"nan\" customHeight=\"1\" " << 20.0;
        QTest::newRow("ht inf") << "<row r=\"2\" " << "<row r=\"2\" ht=\"inf\" customHeight=\"1\" " << 20.0;
        // The digits are well formed, but the value is beyond the range of a double.
        QTest::newRow("ht overflowing") << "<row r=\"2\" " << "<row r=\"2\" ht=\"1e999\" customHeight=\"1\" " << 20.0;
        QTest::newRow("ht negative") << "<row r=\"2\" " << "<row r=\"2\" ht=\"-3\" customHeight=\"1\" " << 20.0;
        QTest::newRow("default height nan") << "defaultRowHeight=\"[^\"]*\"" << "defaultRowHeight=\"nan\"" << 20.0;
        QTest::newRow("width nan") << "(<col min=\"1\" [^>]*width=)\"[^\"]*\"" << "\\1\"nan\"" << -1.0;
        QTest::newRow("width negative inf") << "(<col min=\"1\" [^>]*width=)\"[^\"]*\"" << "\\1\"-inf\"" << -1.0;
    }
    void sizesThatAreNoNumbers()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, hostile);
        QFETCH(double, width);
        const QString path = dir.filePath(QStringLiteral("尺寸-%1.xlsx").arg(QTest::currentDataTag()));
        QFile::remove(path);
        lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet *sheet = workbook_add_worksheet(wb, "Sheet1");
        lxw_format *wrap = workbook_add_format(wb);
        format_set_text_wrap(wrap);
        worksheet_set_column(sheet, 0, 2, 20, nullptr);
        worksheet_write_string(sheet, 0, 0, "记录", nullptr);
        worksheet_merge_range(sheet, 1, 0, 2, 2, "", wrap);
        worksheet_write_string(sheet, 4, 0, "以下空白", nullptr);
        QCOMPARE(workbook_close(wb), LXW_NO_ERROR);
        QString xml = QString::fromUtf8(entry(path, "xl/worksheets/sheet1.xml"));
        const QString before = xml;
        xml.replace(QRegularExpression(pattern), hostile);
        // Without this check a pattern that matches nothing would leave a healthy file, and the
        // case would test nothing.
        QVERIFY(xml != before);
        QVERIFY(replaceEntry(path, "xl/worksheets/sheet1.xml", xml.toUtf8()));

        XlsxTemplate book;
        QVERIFY(book.open(path));
        QCOMPARE(book.rowHeight(1), 15.0);
        QCOMPARE(book.rowHeight(2), 15.0);
        QVERIFY(!book.rowHeightGiven(1));
        QVERIFY(std::abs(book.columnWidth(0) - width) < 1); // the file holds the width with its padding
        // The same rule holds for the setter: neither NaN nor infinity is accepted as a height.
        QVERIFY(!book.setRowHeight(3, std::nan("")));
        QVERIFY(!book.setRowHeight(3, HUGE_VAL));
        QString text;
        // The phrase has 7 characters, so 86 repeats give 602.
        while (text.size() < 600)
            text += QStringLiteral("示值误差超差，");
        QVERIFY(book.setCellText(0, 1, text));
        // Column 0, row 1 is the top left cell of the merged block A2:C3, where its text is kept.
        SheetPages pages(book, {QPoint(0, 1)});
        pages.fitTexts();
        pages.breakPages();
        const QString out = dir.filePath(QStringLiteral("尺寸-%1-排.xlsx").arg(QTest::currentDataTag()));
        QVERIFY(book.saveAs(out));

        const QByteArray saved = entry(out, "xl/worksheets/sheet1.xml");
        const QStringList heights = attributeValues(saved, "row", "ht");
        QVERIFY(!heights.isEmpty());
        for (const QString &h : heights) {
            bool number = false;
            const double points = h.toDouble(&number);
            QVERIFY2(number && std::isfinite(points) && points >= 0, qPrintable(h));
        }
        XlsxTemplate back;
        QVERIFY(back.open(out));
        // 600 characters of 10.5 points over 60 characters' width take more than the two rows.
        QVERIFY2(back.rowHeight(1) > 15 && back.rowHeight(2) > 15,
                 qPrintable(QStringLiteral("%1 %2").arg(back.rowHeight(1)).arg(back.rowHeight(2))));
        QCOMPARE(back.rowHeight(1), back.rowHeight(2)); // the growth shared alike
        QVERIFY(back.cellText(0, 1).startsWith(text.left(28))); // whole, or its first piece
        // The row above the block keeps the default height, so the growth stayed within the merged
        // rows.
        QCOMPARE(back.rowHeight(0), 15.0);
    }

    // Bad positions and a file that is no package must be turned down. Columns run from 0 to 16383
    // and rows from 0 to 1048575, so the limits are tried with the first index beyond each and
    // with -1.
    void refusals()
    {
        XlsxTemplate book;
        QVERIFY(book.open(fixture()));
        QVERIFY(!book.setCellText(-1, 0, QStringLiteral("x")));
        QVERIFY(!book.setCellText(16384, 0, QStringLiteral("x")));
        QVERIFY(!book.setCellText(0, 1048576, QStringLiteral("x")));
        const QString broken = dir.filePath(QStringLiteral("坏.xlsx"));
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A bare XML part under an .xlsx name: readable content, but not a zip archive.
        f.write(entry(fixture(), "xl/styles.xml"));
        f.close();
        QString error;
        QVERIFY(!book.open(broken, &error));
        QVERIFY(!error.isEmpty());
    }
};

QK_TEST(TestXlsxTemplate)
#include "test_xlsx_template.moc"
