#include "test_registry.h"
#include "xlsx_book.h"
#include "xlsx_fixture.h"
#include "xlsx_template.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <xlsxwriter.h>
#include <zip.h>

namespace {

QByteArray entry(const QString &path, const char *name)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return {};
    QByteArray data;
    zip_stat_t st;
    if (zip_stat(archive, name, 0, &st) == 0) {
        data.resize(qsizetype(st.size));
        zip_file_t *f = zip_fopen(archive, name, 0);
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
    }
    zip_discard(archive);
    return data;
}

bool replaceEntry(const QString &path, const char *name, const QByteArray &data)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), 0, &error);
    if (!archive)
        return false;
    zip_source_t *src = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
    const bool ok = zip_file_add(archive, name, src, ZIP_FL_OVERWRITE) >= 0;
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
    static QByteArray rels, types;
    rels = entry(path, "xl/_rels/workbook.xml.rels");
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

} // namespace

class TestXlsxTemplate : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString fixture()
    {
        FixtureBook book;
        book.cells = {{0, 0, QStringLiteral("标题"), true, {}},
                      {2, 0, QStringLiteral("右上")},
                      {1, 4, QStringLiteral("第五行"), false, QColor(0xCC, 0xFF, 0xCC)}};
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
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("styled cell") << 0 << 0 << QStringLiteral("新标题") << QStringLiteral("新标题");
        QTest::newRow("before a cell of its row") << 1 << 4 << QStringLiteral("007") << QStringLiteral("007");
        QTest::newRow("new cell before others") << 0 << 4 << QStringLiteral("1.50") << QStringLiteral("1.50");
        QTest::newRow("new row between rows") << 3 << 2 << QStringLiteral("  ") << QStringLiteral("  ");
        QTest::newRow("new row at the end") << 27 << 40 << QStringLiteral("=1+1") << QStringLiteral("=1+1");
        QTest::newRow("line break") << 2 << 0 << QStringLiteral("上\r\n下") << QStringLiteral("上\n下");
        QTest::newRow("control character") << 2 << 1 << QStringLiteral("a\x01" "b") << QStringLiteral("a\x01" "b");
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
        if (!readBack.contains(QLatin1Char('_')) && !readBack.contains(QChar(1)))
            QCOMPARE(rows.value(row).value(column), readBack);
        QVERIFY(!entry(out, "xl/worksheets/sheet1.xml").contains("<f>"));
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
        QVERIFY(entry(out, "xl/workbook.xml").contains("fullCalcOnLoad=\"1\""));
        const QByteArray sheetXml = entry(out, "xl/worksheets/sheet1.xml");
        QVERIFY(sheetXml.contains("<f>A1*3</f>"));
        QVERIFY(!sheetXml.contains("<v>6</v>"));
        QVERIFY(!entry(path, "xl/calcChain.xml").isEmpty()); // the template itself is untouched

        // The cell holding a formula that others share is left alone, or they would lose it.
        QByteArray shared = entry(path, "xl/worksheets/sheet1.xml");
        shared.replace("<f>A1*2</f>", "<f t=\"shared\" ref=\"B1:C1\" si=\"0\">A1*2</f>");
        shared.replace("<f>A1*3</f>", "<f t=\"shared\" si=\"0\"/>");
        QVERIFY(replaceEntry(path, "xl/worksheets/sheet1.xml", shared));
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
        const QByteArray zeros(20 << 20, ' ');
        if (kind == QLatin1String("claim")) {
            sheet->deflated = true;
            sheet->claimedSize = qint64(1) << 40;
        } else if (kind == QLatin1String("bomb") || kind == QLatin1String("lying bomb")) {
            sheet->data.insert(sheet->data.indexOf("<sheetData"), zeros);
            sheet->deflated = true;
            if (kind == QLatin1String("lying bomb"))
                sheet->claimedSize = 1000;
        } else if (kind == QLatin1String("many")) {
            for (int i = 2; i <= 5; ++i)
                entries << FixtureZipEntry{"xl/worksheets/sheet" + QByteArray::number(i) + ".xml",
                                           QByteArray(15 << 20, ' '), true};
        } else if (kind == QLatin1String("far row")) {
            sheet->data.replace("<row r=\"5\"", "<row r=\"2000000000\"");
        } else {
            sheet->data.replace("<row r=\"5\"", "<row r=\"1\"");
        }
        const QString path = dir.filePath(QStringLiteral("敌意.xlsx"));
        QVERIFY(WriteFixtureZip(path, entries));

        XlsxTemplate book;
        QString error;
        QVERIFY(!book.open(path, &error));
        QVERIFY(error.endsWith(path));
        QCOMPARE(error.startsWith(QStringLiteral("文件过大")), tooLarge);
        QCOMPARE(book.rowCount(), 0); // nothing of it kept
        QVector<QStringList> rows;
        if (kind != QLatin1String("far row") && kind != QLatin1String("rows out of order")) {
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
        QTest::newRow("range into the rows") << "SUM(B3:B6)" << "SUM(B3:B8)";
        QTest::newRow("fixed") << "$B$9-B$5" << "$B$11-B$7";
        QTest::newRow("string") << "\"B5\"&B5" << "\"B5\"&B7";
        QTest::newRow("this sheet by name") << "Sheet1!B5+'Sheet1'!C6" << "Sheet1!B7+'Sheet1'!C8";
        QTest::newRow("other sheet") << "Other!B5+'My Sheet'!B5" << "Other!B5+'My Sheet'!B5";
        QTest::newRow("function with digits") << "LOG10(B5)" << "LOG10(B7)";
        QTest::newRow("whole columns and rows") << "SUM(B:B)+SUM(5:6)+SUM(1:2)" << "SUM(B:B)+SUM(7:8)+SUM(1:2)";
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
        worksheet_write_formula(sheet, 9, 2, formula.toUtf8().constData(), nullptr);
        QCOMPARE(workbook_close(wb), LXW_NO_ERROR);
        XlsxTemplate book;
        QVERIFY(book.open(path));
        QVERIFY(book.insertRows(4, 2, 3, 1));
        const QString out = dir.filePath(QStringLiteral("公式行-插.xlsx"));
        QVERIFY(book.saveAs(out));
        const QByteArray xml = entry(out, "xl/worksheets/sheet1.xml");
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
        QVERIFY(book.insertRows(4, 4, 4, 2)); // two more runs after the first
        const QString out = dir.filePath(QStringLiteral("块-插.xlsx"));
        QVERIFY(book.saveAs(out));

        XlsxTemplate again;
        QVERIFY(again.open(out));
        QCOMPARE(again.cellText(0, 0), QStringLiteral("标题"));
        QCOMPARE(again.cellText(0, 10), QStringLiteral("合计"));
        QCOMPARE(again.cellText(2, 12), QStringLiteral("备注"));
        QCOMPARE(again.cellText(0, 6), QString());
        QVERIFY(again.cellLook(1, 4).bold && again.cellLook(1, 7).bold); // the new rows' look
        QVERIFY(!again.cellLook(1, 10).bold);
        QVector<QRect> merges = again.mergedBlocks();
        std::sort(merges.begin(), merges.end(), [](const QRect &a, const QRect &b) { return a.top() < b.top(); });
        QCOMPARE(merges, (QVector<QRect>{QRect(0, 2, 1, 2), QRect(0, 4, 1, 2), QRect(0, 6, 1, 2), QRect(0, 8, 1, 2),
                                         QRect(0, 10, 1, 2)}));
        const QByteArray xml = entry(out, "xl/worksheets/sheet1.xml");
        QVERIFY(xml.contains("<f>MAX(B3:B10)</f>"));
        QVERIFY(xml.contains("sqref=\"B3:B10\""));
        QVERIFY(xml.contains("<row r=\"11\" ") && xml.mid(xml.indexOf("<row r=\"11\" ")).left(80).contains("ht=\"30\""));
        QVERIFY(entry(out, "xl/workbook.xml").contains("Sheet1!$A$1:$C$13"));
        QVector<QStringList> rows;
        QVERIFY(ReadXlsxSheet(out, 0, &rows));
        QCOMPARE(rows.value(10).value(0), QStringLiteral("合计"));

        // A sheet with what cannot move along is refused, and stays as it was.
        QByteArray commented = entry(path, "xl/worksheets/sheet1.xml");
        commented.replace("</worksheet>", "<legacyDrawing r:id=\"rId9\"/></worksheet>");
        QVERIFY(replaceEntry(path, "xl/worksheets/sheet1.xml", commented));
        QVERIFY(book.open(path));
        QString error;
        QVERIFY(!book.insertRows(4, 2, 4, 2, &error));
        QVERIFY(error.contains(QStringLiteral("批注")));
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
        QCOMPARE(book.insertRows(4, 2, 3, 1, &error), grows);
        QCOMPARE(book.cellText(0, grows ? 7 : 5), QStringLiteral("合计"));
        if (!grows)
            QCOMPARE(error, QStringLiteral("插入位置下方有图片或图形"));
    }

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
        f.write(entry(fixture(), "xl/styles.xml"));
        f.close();
        QString error;
        QVERIFY(!book.open(broken, &error));
        QVERIFY(!error.isEmpty());
    }
};

QK_TEST(TestXlsxTemplate)
#include "test_xlsx_template.moc"
