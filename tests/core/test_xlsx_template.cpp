#include "test_registry.h"
#include "xlsx_book.h"
#include "xlsx_fixture.h"
#include "xlsx_template.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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
