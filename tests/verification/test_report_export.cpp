/*
 * Runs report exports end to end against small .xlsx templates in a scratch environment. A test
 * puts a template in the 报表 folder, inserts binding rows into table bb, fills the editor's
 * widgets, exports, and reads the resulting workbook back from disk. A binding ties a control to a
 * cell written as zero-based "column|row", so "3|10" means D11. Results are checked as cell texts,
 * as raw zip parts where XML or bytes matter, and through env->seam, which records the messages
 * shown and the documents opened. Templates, rules and bindings have to be in place before the
 * export call.
 */
#include "dblink.h"
#include "report_export.h"
#include "test_editor.h"
#include "test_env.h"
#include "test_registry.h"
#include "xlsx_book.h"
#include "xlsx_fixture.h"
#include "xlsx_template.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QScopeGuard>
#include <QMenu>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <zip.h>

#include <sys/stat.h>

namespace {

// Also the default of bind() and the tail of the exported name: certificate number JDZ261216001
// gives JDZ261216001记录.xlsx.
const QString kRecord = QStringLiteral("记录.xlsx");

// The template every export test starts from: a bold merged title, a check-box cell, a
// filled cell and a text below the grid area that an empty grid must leave alone.
FixtureBook recordTemplate()
{
    // Cells are given as column, row, text, bold and fill, both indexes zero-based: {1, 2} is B3
    // and {3, 10} is D11. Several tests bind to these positions, so moving a cell here means
    // changing their bindings and expected texts.
    FixtureBook book;
    book.cells = {{0, 0, QStringLiteral("检定记录"), true, {}},
                  {1, 2, QStringLiteral("( )合格"), false, {}},
                  {3, 10, QStringLiteral("模板原文"), false, QColor(0xFF, 0xFF, 0x00)},
                  {5, 5, QStringLiteral("备注")}};
    // The rectangle counts cells, as left column, top row, width and height, so this one is A1:F1.
    book.merges = {QRect(0, 0, 6, 1)};
    book.widths = {{0, 20.0}, {3, 12.5}};
    // Adds a further sheet with a formula; templateLooksUnchanged() needs it to check that
    // recalculation on opening is requested.
    book.formulaSheet = true;
    return book;
}

// Reads the unpacked content of the archive's entries, keyed by entry name. The map sorts its
// keys, so two workbooks can be compared without regard to the order of their entries. An archive
// that cannot be opened gives an empty map.
QMap<QString, QByteArray> zipEntries(const QString &path)
{
    QMap<QString, QByteArray> out;
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, zip_uint64_t(i), 0, &st);
        QByteArray data(qsizetype(st.size), '\0');
        zip_file_t *f = zip_fopen_index(archive, zip_uint64_t(i), 0);
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        out.insert(QString::fromUtf8(st.name), data);
    }
    // The archive was opened for reading only, so it is closed by dropping the handle and nothing
    // is written back.
    zip_discard(archive);
    return out;
}

// Takes the column first and the row second, like the bindings. An unreadable file gives a marker
// text that matches none of the expected values, so the comparison fails with a visible reason.
QString cellAt(const QString &path, int column, int row)
{
    QVector<QStringList> rows;
    if (!ReadXlsxSheet(path, 0, &rows))
        return QStringLiteral("<unreadable>");
    // value() gives an empty text beyond the rows or columns that were read, so a cell that is
    // absent and one that is empty compare alike.
    return rows.value(row).value(column);
}

// Lists the output folder sorted by name. A folder that does not exist gives an empty list, so the
// tests of refused exports can compare with empty in either case.
QStringList exportedFiles(const TestEnv &env)
{
    // Hidden files are included so that a temporary dot file left behind by an export would show
    // up as well.
    return QDir(env.path(QStringLiteral("记录报告"))).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// Qt Test runs init() and cleanup() around each data row of a test, so bindings, rules and
// exported files of one row do not reach the next. A slot ending in _data supplies the rows for
// the slot of the same name without the suffix.
class TestReportExport : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // Declared before the exporter, which works on this editor through a raw pointer; members are
    // destroyed in reverse order, so the editor outlives it.
    std::unique_ptr<TestEditor> editor;
    std::unique_ptr<ReportExport> exporter;

    // Writes a fixture workbook into the template folder under the given name. A failed QVERIFY
    // returns from this helper only: the test is marked as failed, but its body goes on.
    void addTemplate(const QString &name, const FixtureBook &book = recordTemplate())
    {
        QVERIFY(MakeFixtureWorkbook(env->path(QStringLiteral("报表/") + name), book));
    }
    // Inserts one binding: lt1 names the control, lt2 the target cell and lt3 a detail that
    // depends on the control, such as the grid column "1" for advs2 or the field "mc" for
    // DBGridEh2. fname is the form the binding belongs to; the default is the one the test
    // editor's menu shows.
    void bind(const QString &lt1, const QString &lt2, const QString &lt3 = QString(),
              const QString &bbname = kRecord, const QString &fname = QStringLiteral("fmtest"))
    {
        QVERIFY(dm->ExecSql(QStringLiteral("INSERT INTO bb (fname, bbname, lt1, lt2, lt3) VALUES (?, ?, ?, ?, ?)"),
                            {fname, bbname, lt1, lt2, lt3}));
    }

private slots:
    // Gives each run an environment, an editor and an exporter of its own, created in the order in
    // which they depend on each other.
    void init()
    {
        env = std::make_unique<TestEnv>();
        editor = std::make_unique<TestEditor>();
        exporter = std::make_unique<ReportExport>(editor.get());
        // The certificate number becomes the start of the exported file's name and is the text
        // that RzDBEdit3 delivers in the tests below.
        editor->certificate->setText(QStringLiteral("JDZ261216001"));
        addTemplate(kRecord);
    }
    // Releases in the reverse order of init(), so the exporter is gone before the editor it points
    // to.
    void cleanup()
    {
        exporter.reset();
        editor.reset();
        env.reset();
    }

    void checkBoxMarksItsCell_data()
    {
        // The template's B3 holds "( )合格". Ticking replaces the blank between the brackets with
        // the mark, and an unticked box has to leave the brackets empty.
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("expected");
        QTest::newRow("checked") << true << QStringLiteral("(√)合格");
        QTest::newRow("unchecked") << false << QStringLiteral("( )合格");
    }
    void checkBoxMarksItsCell()
    {
        QFETCH(bool, checked);
        QFETCH(QString, expected);
        // "1|2" is B3, the check-box cell of recordTemplate().
        bind(QStringLiteral("RzDBCheckBox1"), QStringLiteral("1|2"), QStringLiteral("检定"));
        editor->verify->setChecked(checked);
        QVERIFY(exporter->ExportRecord(kRecord));
        QCOMPARE(cellAt(exporter->lastFile(), 1, 2), expected);
    }

    // A module's own rules: a ticked box writes "√" and an unticked one leaves the cell; a grid
    // rule places the cells it gives (here the odd grid rows, each with a mark two columns
    // right, in certificates only) and the others keep the skeleton's rule.
    void moduleRules_data()
    {
        // The template name decides which path a row takes, because the grid rule below looks for
        // 证书 in the file name.
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("column"); // D11 down
        QTest::addColumn<QStringList>("marks");  // F11 down
        // The rule keeps "a" and "c" and packs them into D11 and D12. The empty third entry checks
        // that nothing follows in D13.
        QTest::newRow("certificate, ticked") << "检定证书.xlsx" << true << "√" << QStringList{"a", "c", ""}
                                             << QStringList{"-", "-", ""};
        // This name lacks 证书, so the rule declines the grid: all four readings go down from D11
        // and column F gets no marks.
        QTest::newRow("record, not ticked") << kRecord << false << "( )合格" << QStringList{"a", "b", "c", "d"}
                                            << QStringList{"", "", "", ""};
    }
    void moduleRules()
    {
        QFETCH(QString, templateName);
        QFETCH(bool, checked);
        QFETCH(QString, box);
        QFETCH(QStringList, column);
        QFETCH(QStringList, marks);
        // init() has already written the record template.
        if (templateName != kRecord)
            addTemplate(templateName);
        ExportRules rules;
        rules.tickWritesCheckMark = true;
        // A grid rule returns true when the cells it appended are to be used, and false to leave
        // the grid to the standard filling. An ExportCell holds a row offset and a column offset
        // from the bound cell, then the text.
        rules.gridCells = [](const ReportBinding &, const QTableWidget *grid, const QString &fileName,
                             QList<ExportCell> *cells) {
            if (!fileName.contains(QStringLiteral("证书")))
                return false;
            // Counts output rows apart from grid rows so that the result has no gaps: grid rows 1
            // and 3 become offsets 0 and 1, which are D11 and D12. The mark's column offset 2
            // leads from D to F.
            int index = 0;
            for (int row : OddGridRows(grid)) {
                *cells << ExportCell{index, 0, grid->item(row, 1)->text()} << ExportCell{index, 2, QStringLiteral("-")};
                ++index;
            }
            return true;
        };
        // Set before the export, which consults the rules while it fills the cells.
        exporter->setRules(rules);
        // Title row 0, data rows 1 to 4 ("a" to "d"): the odd ones are 1 ("a") and 3 ("c").
        editor->setReadings({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}, 1);
        editor->verify->setChecked(checked);
        bind(QStringLiteral("RzDBCheckBox1"), QStringLiteral("1|2"), QStringLiteral("检定"), templateName);
        bind(QStringLiteral("advs2"), QStringLiteral("3|10"), QStringLiteral("1"), templateName);
        QVERIFY(exporter->ExportRecord(templateName));
        const QString file = exporter->lastFile();
        QCOMPARE(cellAt(file, 1, 2), box);
        // Columns 3 and 5 are D and F, and row 10 + i starts at the bound row 11 of the sheet.
        for (int i = 0; i < column.size(); ++i) {
            QCOMPARE(cellAt(file, 3, 10 + i), column[i]);
            QCOMPARE(cellAt(file, 5, 10 + i), marks[i]);
        }
    }

    // A module's look of a grid's rows: borders and merges reach the filled file.
    void gridDecoration()
    {
        // The rule gets the open workbook and the sheet row of the grid's first line, here 10
        // because the grid is bound to D11. A failing QVERIFY inside the lambda leaves only the
        // lambda, so the written file is checked again below.
        ExportRules rules;
        rules.decorateGrid = [](const ReportBinding &, const QTableWidget *, XlsxTemplate &book, int firstRow) {
            // Column 3 and row 11 are D12, the cell of the second reading.
            QVERIFY(book.setCellBorders(3, firstRow + 1));
            // One column by three rows from row 10 gives A11:A13. The next call asks for A13:A14,
            // which shares A13 with it and must fail.
            QVERIFY(book.mergeCells(QRect(0, firstRow, 1, 3)));
            QVERIFY(!book.mergeCells(QRect(0, firstRow + 2, 1, 2))); // overlaps: refused
        };
        exporter->setRules(rules);
        // Two readings fill D11 and D12, so the bordered cell also carries a text, which is read
        // back at the end.
        editor->setReadings({QStringLiteral("1"), QStringLiteral("2")}, 1);
        bind(QStringLiteral("advs2"), QStringLiteral("3|10"), QStringLiteral("1"));
        QVERIFY(exporter->ExportRecord(kRecord));
        const QMap<QString, QByteArray> parts = zipEntries(exporter->lastFile());
        const QByteArray sheet = parts.value(QStringLiteral("xl/worksheets/sheet1.xml"));
        QVERIFY2(sheet.contains("<mergeCell ref=\"A11:A13\""), sheet.constData());
        // D12 takes a format whose border is thin on every side.
        const int at = sheet.indexOf("r=\"D12\"");
        QVERIFY(at > 0);
        // The cell's s attribute is an index into the cellXfs list of styles.xml. The search
        // starts at the cell's r attribute so that it does not pick up the style of an earlier
        // cell.
        const int s = sheet.indexOf("s=\"", at);
        const int style = sheet.mid(s + 3, sheet.indexOf('"', s + 3) - s - 3).toInt();
        const QByteArray styles = parts.value(QStringLiteral("xl/styles.xml"));
        QVERIFY(styles.contains("<left style=\"thin\">"));
        // Walks to the format numbered style. index starts at -1 and each pass moves to the next
        // xf element, so style 2 takes three passes and ends on the third one. Starting at cellXfs
        // matters because styles.xml can hold other xf elements before it, in cellStyleXfs.
        int index = -1, from = styles.indexOf("<cellXfs");
        for (int found = from; index < style; ++index)
            from = found = styles.indexOf("<xf ", found + 1);
        // Cuts out just the opening tag, so that an applyBorder belonging to a later format cannot
        // satisfy the check.
        const QByteArray xf = styles.mid(from, styles.indexOf('>', from) - from);
        QVERIFY2(xf.contains("applyBorder=\"1\""), xf.constData());
        // Opening the result again shows that it is still a readable workbook, and that the border
        // did not cost D12 its text.
        XlsxTemplate book;
        QVERIFY(book.open(exporter->lastFile()));
        QCOMPARE(book.cellText(3, 11), QString("2"));
    }

    // Grid rows go downwards from the bound cell, as text ("1.50" keeps its zero); a grid
    // without rows leaves the template's cell as it was.
    void gridsFillDownwardsAsText_data()
    {
        // Two kinds of grid are covered: in advs2 the detail is a column number, in DBGridEh2 a
        // field name.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QStringList>("values");
        // Texts that a conversion to numbers would alter: "1.50" and "5.0" would lose a zero and
        // "007" two of them, while "-" is no number at all.
        const QStringList five{QStringLiteral("1.50"), QStringLiteral("2"), QStringLiteral("007"),
                               QStringLiteral("-"), QStringLiteral("5.0")};
        QTest::newRow("string grid, five rows") << QStringLiteral("advs2") << QStringLiteral("1") << five;
        QTest::newRow("data grid, five rows") << QStringLiteral("DBGridEh2") << QStringLiteral("mc") << five;
        QTest::newRow("data grid, no rows") << QStringLiteral("DBGridEh2") << QStringLiteral("mc") << QStringList();
    }
    void gridsFillDownwardsAsText()
    {
        QFETCH(QString, control);
        QFETCH(QString, detail);
        QFETCH(QStringList, values);
        // The grid that is not under test is emptied, so the values found in the file can come
        // only from the bound one.
        editor->setReadings(control == QLatin1String("advs2") ? values : QStringList());
        editor->setStandards(control == QLatin1String("DBGridEh2") ? values : QStringList());
        bind(control, QStringLiteral("3|10"), detail);
        QVERIFY(exporter->ExportRecord(kRecord));
        // A bound grid without rows is not reported as a skipped binding.
        QVERIFY(exporter->lastSkipped().isEmpty());
        const QString file = exporter->lastFile();
        if (values.isEmpty())
            QCOMPARE(cellAt(file, 3, 10), QStringLiteral("模板原文"));
        for (int i = 0; i < values.size(); ++i)
            QCOMPARE(cellAt(file, 3, 10 + i), values[i]); // D11 to D15
        // Looks at the first cell that must be blank below the output. Five values fill D11 to
        // D15, so it is D16; with no values D11 keeps the template's text, so it is D12.
        QCOMPARE(cellAt(file, 3, 10 + values.size() + (values.isEmpty() ? 1 : 0)), QString());
    }

    // A grid longer than the rows its template holds for it grows the sheet there, whether the
    // skeleton or a module's grid rule places its rows; a template that cannot grow is refused
    // before anything is written, naming what it holds.
    void longerGridGrowsItsBlock_data()
    {
        // canGrow decides whether the sheet gets a comments drawing, and ruled whether a module's
        // rule places the grid's rows.
        QTest::addColumn<bool>("canGrow");
        QTest::addColumn<bool>("ruled");
        QTest::newRow("grows") << true << false;
        QTest::newRow("grows, rows of a module's rule") << true << true;
        QTest::newRow("cannot grow") << false << false;
    }
    void longerGridGrowsItsBlock()
    {
        QFETCH(bool, canGrow);
        QFETCH(bool, ruled);
        if (ruled) { // each row's value, and a mark one column right of it
            ExportRules rules;
            rules.gridCells = [](const ReportBinding &, const QTableWidget *grid, const QString &, QList<ExportCell> *cells) {
                // Starts at 1 to pass over the title row, so grid row 1 gets offset 0 and lands on
                // the bound cell.
                for (int row = 1; row < grid->rowCount(); ++row)
                    *cells << ExportCell{row - 1, 0, grid->item(row, 1)->text()} << ExportCell{row - 1, 1, QStringLiteral("-")};
                return true;
            };
            exporter->setRules(rules);
        }
        // Leaves exactly three rows for readings: the heading is in D10, the filled cells are D11
        // to D13 and 合计 follows in D14. Five readings need two rows more, so everything from D14
        // on has to move down by two.
        FixtureBook book;
        book.cells = {{0, 0, QStringLiteral("检定记录"), true, {}}, {3, 9, QStringLiteral("示值"), true, {}},
                      {3, 13, QStringLiteral("合计")}, {3, 14, QStringLiteral("检定员")}};
        for (int r = 10; r <= 12; ++r)
            book.cells << FixtureCell{3, r, QString(), false, QColor(0xCC, 0xFF, 0xCC)};
        // D15:E15, a merged block below the grid that must move along with its row.
        book.merges = {QRect(3, 14, 2, 1)};
        const QString path = env->path(QStringLiteral("报表/") + kRecord);
        // Replaces the record template that init() wrote under the same name.
        QVERIFY(MakeFixtureWorkbook(path, book));
        if (!canGrow) { // a sheet with comments keeps them beside their cells only as it is
            QList<FixtureZipEntry> entries = ReadFixtureZip(path);
            // Adds the element that refers to a sheet's comments drawing. It goes in front of the
            // closing tag, and the growing export then has to refuse this sheet.
            for (FixtureZipEntry &e : entries)
                if (e.name == "xl/worksheets/sheet1.xml")
                    e.data.replace("</worksheet>", "<legacyDrawing r:id=\"rId9\"/></worksheet>");
            QVERIFY(WriteFixtureZip(path, entries));
        }
        const QStringList five{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                               QStringLiteral("5")};
        editor->setReadings(five);
        bind(QStringLiteral("advs2"), QStringLiteral("3|10"), QStringLiteral("1"));
        // "4|13" is E14 in the template; after growth by two rows its text is expected in E16.
        bind(QStringLiteral("RzDBEdit4"), QStringLiteral("4|13"));
        editor->customer->setText(QStringLiteral("委托方"));

        QCOMPARE(exporter->ExportRecord(kRecord), canGrow);
        if (!canGrow) {
            // The message gives the grid's first cell, the three rows the template holds and the
            // five the record has.
            QCOMPARE(env->seam.infos,
                     QStringList{QStringLiteral("报表模板中从D11起的表格只有3行，记录有5行，模板无法扩展（工作表中有批注），没有导出。")});
            // No output file, not even a hidden one, and no document handed over for opening.
            QVERIFY(exportedFiles(*env).isEmpty());
            QVERIFY(env->seam.documents.isEmpty());
            return;
        }
        QCOMPARE(env->seam.infos, QStringList{QStringLiteral("导出成功！")});
        const QString file = exporter->lastFile();
        for (int i = 0; i < 5; ++i) { // D11 to D15, one under the other
            QCOMPARE(cellAt(file, 3, 10 + i), five[i]);
            // Column E gets its marks from the rule alone; the standard filling leaves it blank.
            QCOMPARE(cellAt(file, 4, 10 + i), ruled ? QStringLiteral("-") : QString());
        }
        // The heading above the block stays in D10, as only rows below the block move.
        QCOMPARE(cellAt(file, 3, 9), QStringLiteral("示值"));
        QCOMPARE(cellAt(file, 3, 15), QStringLiteral("合计"));
        QCOMPARE(cellAt(file, 4, 15), QStringLiteral("委托方")); // a binding below moves with its row
        QCOMPARE(cellAt(file, 3, 16), QStringLiteral("检定员"));
        XlsxTemplate out;
        QVERIFY(out.open(file));
        // D15 is one of the added rows; in the template that position held 检定员 without a fill.
        QCOMPARE(out.cellLook(3, 14).fill, QColor(0xCC, 0xFF, 0xCC)); // new rows in the block's look
        // D15:E15 has become D17:E17, still two columns wide and one row high.
        QCOMPARE(out.mergedBlocks(), QVector<QRect>{QRect(3, 16, 2, 1)});
    }

    // A merged block as large as a sheet allows (a template merged whole by mistake, a column or
    // rows merged down to the sheet's last row, a whole row): the export fills its cells and
    // leaves the block as it was, its work following the cells it writes, not the block's
    // million rows.
    void sheetWideMergeIsFilled_data()
    {
        // The references go into the sheet's XML as they stand; XFD is the last column and 1048576
        // the last row a sheet can have.
        QTest::addColumn<QByteArray>("merge");
        QTest::newRow("the whole sheet") << QByteArray("A1:XFD1048576");
        QTest::newRow("a column to the sheet's end") << QByteArray("D1:D1048576");
        QTest::newRow("rows to the sheet's end") << QByteArray("A4:XFD1048576");
        QTest::newRow("a whole row") << QByteArray("A4:XFD4");
    }
    void sheetWideMergeIsFilled()
    {
        QFETCH(QByteArray, merge);
        FixtureBook book;
        // The sixth field turns on text wrapping. D4, given it here, receives the long remark.
        book.cells = {{0, 0, QStringLiteral("检定记录"), true, {}},
                      {3, 3, QString(), false, {}, true},
                      {3, 9, QStringLiteral("示值"), true, {}}};
        for (int r = 10; r < 30; ++r) // the rows of the readings wrap their texts
            book.cells << FixtureCell{3, r, QString(), false, {}, true};
        const QString path = env->path(QStringLiteral("报表/") + kRecord);
        QVERIFY(MakeFixtureWorkbook(path, book));
        QList<FixtureZipEntry> entries = ReadFixtureZip(path);
        for (FixtureZipEntry &e : entries)
            if (e.name == "xl/worksheets/sheet1.xml") {
                // replace() does nothing when the text is not found, so this check keeps the test
                // from running without its merged block.
                QVERIFY(e.data.contains("</sheetData>"));
                // The sheet format expects mergeCells after sheetData, hence the insertion right
                // behind the closing tag.
                e.data.replace("</sheetData>", "</sheetData><mergeCells count=\"1\"><mergeCell ref=\"" + merge
                                                   + "\"/></mergeCells>");
            }
        QVERIFY(WriteFixtureZip(path, entries));
        XlsxTemplate original;
        QVERIFY(original.open(path));
        // Makes sure the patched template is read with its one block before the export is judged.
        QCOMPARE(original.mergedBlocks().size(), 1);

        QStringList readings;
        // Gives "1.50", "2.50" and so on up to "20.50", twenty texts for D11 to D30.
        for (int i = 0; i < 20; ++i)
            readings << QString::number(1.5 + i, 'f', 2);
        editor->setReadings(readings);
        // Over several lines of its wrapping cell.
        const QString remark = QStringLiteral("委托方的备注").repeated(20);
        editor->customer->setText(remark);
        // The three bindings fill D11 downwards, D4 and B6, so some targets lie inside the merged
        // block and, depending on the data row, others outside it.
        bind(QStringLiteral("advs2"), QStringLiteral("3|10"), QStringLiteral("1"));
        bind(QStringLiteral("RzDBEdit4"), QStringLiteral("3|3"));
        bind(QStringLiteral("RzDBEdit3"), QStringLiteral("5|1"));
        QVERIFY(exporter->ExportRecord(kRecord));
        QVERIFY(exporter->lastSkipped().isEmpty());
        QCOMPARE(env->seam.infos.size(), 1);
        // Compares only the beginning, so the success message may carry further text here.
        QVERIFY2(env->seam.infos.first().startsWith(QStringLiteral("导出成功！")), qPrintable(env->seam.infos.first()));

        const QString file = exporter->lastFile();
        for (int i = 0; i < readings.size(); ++i)
            QCOMPARE(cellAt(file, 3, 10 + i), readings[i]); // D11 to D30
        QCOMPARE(cellAt(file, 3, 3), remark);
        QCOMPARE(cellAt(file, 5, 1), QStringLiteral("JDZ261216001"));
        QCOMPARE(cellAt(file, 0, 0), QStringLiteral("检定记录"));
        QCOMPARE(cellAt(file, 3, 9), QStringLiteral("示值"));
        XlsxTemplate filled;
        QVERIFY(filled.open(file));
        QCOMPARE(filled.mergedBlocks(), original.mergedBlocks());
        // The export must not add page breaks of its own on account of the huge block.
        QVERIFY(filled.rowBreaks().isEmpty());
        // Rows of the block nobody wrote into are not given heights of their own.
        const QByteArray sheet = zipEntries(file).value(QStringLiteral("xl/worksheets/sheet1.xml"));
        // The lowest cell written is D30, so 30 row elements are enough. A count above that would
        // mean rows had been created merely because the block covers them.
        QVERIFY2(sheet.count("<row ") <= 30, qPrintable(QString::number(sheet.count("<row "))));
    }

    void repeatedExportsTakeFreeNames()
    {
        // RzDBEdit4 delivers the customer field, here to A2. The loop gives it a different text
        // each time, so the files can be told apart.
        bind(QStringLiteral("RzDBEdit4"), QStringLiteral("0|1"));
        for (int i = 0; i < 3; ++i) {
            editor->customer->setText(QString::number(i));
            QVERIFY(exporter->ExportRecord(kRecord));
        }
        // The first export takes the plain name and later ones add -1 and -2 after the number. The
        // plain name comes last here because the list is sorted and "-" precedes "记".
        QCOMPARE(exportedFiles(*env), (QStringList{QStringLiteral("JDZ261216001-1记录.xlsx"),
                                                   QStringLiteral("JDZ261216001-2记录.xlsx"),
                                                   QStringLiteral("JDZ261216001记录.xlsx")}));
        // The first export is not overwritten by the later ones.
        QCOMPARE(cellAt(env->path(QStringLiteral("记录报告/JDZ261216001记录.xlsx")), 0, 1), QStringLiteral("0"));
        // Each of the three exports hands its own file over for opening.
        QCOMPARE(env->seam.documents.size(), 3);
        QCOMPARE(env->seam.infos.last(), QStringLiteral("导出成功！"));
    }

    void certificateNumberStaysInsideFolder_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("file");
        // A slash becomes one underscore and a pair of dots becomes one as well, so "/../" turns
        // into three and the result is a___b. The folder separators are gone, and the name cannot
        // lead out of the output folder.
        QTest::newRow("parent path") << QStringLiteral("a/../b") << QStringLiteral("a___b记录.xlsx");
        QTest::newRow("absolute") << QStringLiteral("/tmp/x") << QStringLiteral("_tmp_x记录.xlsx");
        // The colon, the asterisk, the question mark and the line break are replaced one for one:
        // "A:1*?" with its line break gives A_1___.
        QTest::newRow("refused characters") << QStringLiteral("A:1*?\n") << QStringLiteral("A_1___记录.xlsx");
        QTest::newRow("dots only") << QStringLiteral("..") << QStringLiteral("_记录.xlsx");
    }
    void certificateNumberStaysInsideFolder()
    {
        QFETCH(QString, number);
        QFETCH(QString, file);
        editor->certificate->setText(number);
        // There are no bindings in this test; a template without any is still exported under the
        // cleaned name.
        QVERIFY(exporter->ExportRecord(kRecord));
        // Comparing the whole listing also shows that exactly one file arose in the folder.
        QCOMPARE(exportedFiles(*env), QStringList{file});
    }

    // An exported workbook is a document of the user's: read and write as the umask allows,
    // not the owner-only mode of the temporary file it was written through.
    void exportedFileHasTheUmasksPermissions_data()
    {
        // The values are octal, as in a shell. From read and write for everybody, 022 leaves 0644
        // and 077 leaves 0600.
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("others"); // what group and others may do: 0 none, 1 read
        QTest::newRow("022") << 022 << 1;
        QTest::newRow("077") << 077 << 0;
    }
    void exportedFileHasTheUmasksPermissions()
    {
        QFETCH(int, umask);
        QFETCH(int, others);
        // The umask belongs to the whole process. The guard puts it back even when a failing check
        // returns early; otherwise later tests would create their files with the wrong mode.
        const mode_t before = ::umask(mode_t(umask));
        auto restore = qScopeGuard([before] { ::umask(before); });
        QVERIFY(exporter->ExportRecord(kRecord));
        const QFile::Permissions permissions = QFile::permissions(exporter->lastFile());
        QVERIFY(permissions.testFlag(QFile::ReadOwner) && permissions.testFlag(QFile::WriteOwner));
        QCOMPARE(permissions.testFlag(QFile::ReadGroup), others == 1);
        QCOMPARE(permissions.testFlag(QFile::ReadOther), others == 1);
        // Holds for both rows, since 022 and 077 both take away writing for others, and a document
        // is not meant to be executable.
        QVERIFY(!permissions.testFlag(QFile::WriteOther));
        QVERIFY(!permissions.testFlag(QFile::ExeOwner));
    }

    // A certificate number too long for a file name: refused before writing, saying why.
    void tooLongFileNameSaysWhy()
    {
        // Common Linux file systems allow 255 bytes in a name, not 255 characters; 120 characters
        // of three bytes each exceed that although the text looks short enough.
        const QString number = QString(120, QChar(u'号')); // 360 bytes encoded
        editor->certificate->setText(number);
        QVERIFY(!exporter->ExportRecord(kRecord));
        // One message only: the refusal must not be followed by a report of success.
        QCOMPARE(env->seam.infos.size(), 1);
        QVERIFY2(env->seam.infos.first().startsWith(QStringLiteral("导出失败：文件名“") + number),
                 qPrintable(env->seam.infos.first()));
        QVERIFY(env->seam.infos.first().contains(QStringLiteral("太长")));
        QVERIFY(exportedFiles(*env).isEmpty());
        QVERIFY(env->seam.documents.isEmpty());
    }

    // A text longer than a cell of the workbook holds (32,767 characters) is refused with the
    // field's caption: nothing is written and no success is told. One that fits is exported.
    void tooLongTextIsRefused_data()
    {
        // The two rows sit on either side of the limit, so an error by one in the comparison would
        // be noticed.
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("exported");
        QTest::newRow("32,767 characters") << 32767 << true;
        QTest::newRow("32,768 characters") << 32768 << false;
    }
    void tooLongTextIsRefused()
    {
        QFETCH(int, length);
        QFETCH(bool, exported);
        bind(QStringLiteral("RzDBMemo2"), QStringLiteral("1|6"));
        // A second binding with an ordinary text: one field that is too long has to stop the whole
        // export, not just its own cell.
        bind(QStringLiteral("RzDBEdit3"), QStringLiteral("0|3"));
        editor->failures->setPlainText(QString(length, QChar(u'超')));
        QCOMPARE(exporter->ExportRecord(kRecord), exported);
        QCOMPARE(env->seam.infos.size(), 1);
        if (exported) {
            // The length is compared after reading back, so a text that was silently cut would
            // fail here.
            QCOMPARE(cellAt(exporter->lastFile(), 1, 6).size(), length);
            return;
        }
        // 不合格项 is the caption of the memo, which lets the user find the field to shorten.
        QVERIFY2(env->seam.infos.first().startsWith(QStringLiteral("导出失败：“不合格项”的内容有32768个字符")),
                 qPrintable(env->seam.infos.first()));
        QVERIFY(exportedFiles(*env).isEmpty());
        QVERIFY(env->seam.documents.isEmpty());
    }

    void blankBelowRule_data()
    {
        // above is the text expected in F6, the cell one row up and one column left of the memo's
        // cell G7: either the mark 以下空白 or the template's own 备注.
        QTest::addColumn<bool>("rule");
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("above");
        // A memo of blanks alone counts as empty, so the mark is written.
        QTest::newRow("empty memo in a certificate") << true << QStringLiteral("压力表检定证书.xlsx") << QStringLiteral("  ")
                                                     << QStringLiteral("以下空白");
        QTest::newRow("memo with text") << true << QStringLiteral("压力表检定证书.xlsx") << QStringLiteral("指针松动")
                                        << QStringLiteral("备注");
        // The memo is empty and the rule is on, but the name lacks 证书, so the mark stays out.
        QTest::newRow("not a certificate") << true << QStringLiteral("压力表检定记录.xlsx") << QString()
                                           << QStringLiteral("备注");
        QTest::newRow("module without the rule") << false << QStringLiteral("压力表检定证书.xlsx") << QString()
                                                 << QStringLiteral("备注");
    }
    void blankBelowRule()
    {
        QFETCH(bool, rule);
        QFETCH(QString, templateName);
        QFETCH(QString, memo);
        QFETCH(QString, above);
        FixtureBook book = recordTemplate();
        // F16 is in the mark's column, ten rows below it. It shows whether the rule also clears
        // texts under the mark.
        book.cells << FixtureCell{5, 15, QStringLiteral("签字栏")};
        addTemplate(templateName, book);
        exporter->setBlankBelowRule(rule);
        editor->failures->setPlainText(memo);
        bind(QStringLiteral("RzDBMemo2"), QStringLiteral("6|6"), QString(), templateName);
        QVERIFY(exporter->ExportRecord(templateName));
        const QString file = exporter->lastFile();
        // The memo's own cell gets its text unchanged, including the two blanks of the first row.
        QCOMPARE(cellAt(file, 6, 6), memo);
        QCOMPARE(cellAt(file, 5, 5), above); // one row above, one column left
        // Where the mark was written, the text below it must be gone; in the other rows it must
        // have survived.
        QCOMPARE(cellAt(file, 5, 15), above == QStringLiteral("以下空白") ? QString() : QStringLiteral("签字栏"));
    }

    // A memo bound in the first column or row has no cell above and left of it: the memo is
    // written, the mark left out, and the export reports nothing skipped.
    void blankMarkAtTheSheetsEdge_data()
    {
        // For "0|6" the mark would need column -1, and for "6|0" row -1.
        QTest::addColumn<QString>("cell");
        QTest::newRow("first column") << QStringLiteral("0|6");
        QTest::newRow("first row") << QStringLiteral("6|0");
    }
    void blankMarkAtTheSheetsEdge()
    {
        QFETCH(QString, cell);
        const QString name = QStringLiteral("压力表检定证书.xlsx");
        addTemplate(name, recordTemplate());
        exporter->setBlankBelowRule(true);
        // An empty memo together with a certificate's name and the rule switched on meets every
        // condition for the mark, leaving the position as the only reason to omit it.
        editor->failures->setPlainText(QString());
        bind(QStringLiteral("RzDBMemo2"), cell, QString(), name);
        QVERIFY(exporter->ExportRecord(name));
        QVERIFY(exporter->lastSkipped().isEmpty());
        XlsxTemplate filled;
        QVERIFY(filled.open(exporter->lastFile()));
        // Searches A1 to J20, so a mark moved to some neighbouring cell would be found too.
        for (int r = 0; r < 20; ++r)
            for (int c = 0; c < 10; ++c)
                QVERIFY(filled.cellText(c, r) != QStringLiteral("以下空白"));
    }

    // Only the first sheet's part changes; styles, merged blocks, widths, the other sheet and
    // the defined name are the template's own bytes, and the filled cells keep their style.
    void templateLooksUnchanged()
    {
        // D11 exists in the template with a yellow fill, while C31 lies below all of its cells and
        // has to be created by the export.
        bind(QStringLiteral("RzDBEdit4"), QStringLiteral("3|10"));
        bind(QStringLiteral("RzDBEdit3"), QStringLiteral("2|30"));
        editor->customer->setText(QStringLiteral("某某计量所"));
        QVERIFY(exporter->ExportRecord(kRecord));
        const QString source = env->path(QStringLiteral("报表/") + kRecord);
        const auto before = zipEntries(source);
        const auto after = zipEntries(exporter->lastFile());
        // No part may be added to or dropped from the archive; the keys are sorted, so their order
        // in the file plays no role.
        QCOMPARE(after.keys(), before.keys());
        // The first sheet receives the values and workbook.xml the request to recalculate, so
        // these two may differ from the template.
        for (const QString &name : before.keys())
            if (name != QLatin1String("xl/worksheets/sheet1.xml") && name != QLatin1String("xl/workbook.xml"))
                QVERIFY2(after[name] == before[name], qPrintable(name));
        XlsxTemplate original, filled;
        QVERIFY(original.open(source));
        QVERIFY(filled.open(exporter->lastFile()));
        QCOMPARE(filled.mergedBlocks(), original.mergedBlocks());
        QCOMPARE(filled.columnWidth(3), original.columnWidth(3));
        // D11 now has a new text but must keep the template's yellow fill.
        QCOMPARE(filled.cellLook(3, 10).fill, QColor(0xFF, 0xFF, 0x00));
        QVERIFY(filled.cellLook(0, 0).bold);
        QCOMPARE(filled.cellText(3, 10), QStringLiteral("某某计量所"));
        QCOMPARE(filled.cellText(2, 30), QStringLiteral("JDZ261216001"));
        QCOMPARE(filled.cellText(0, 0), QStringLiteral("检定记录"));
        // The formula on the other sheet is recomputed when the workbook is opened.
        QVERIFY(after[QStringLiteral("xl/workbook.xml")].contains("fullCalcOnLoad=\"1\""));
        QVERIFY(after[QStringLiteral("xl/workbook.xml")].contains("标题"));
    }

    void skippedBindingsAreListed()
    {
        // Four bindings that fail in different ways: an unknown control, a row one past the last
        // (zero-based rows end at 1048575), a position that is no pair of numbers, and a grid
        // field that does not exist.
        bind(QStringLiteral("RzDBEdit99"), QStringLiteral("0|1"));
        bind(QStringLiteral("RzDBEdit4"), QStringLiteral("0|1048576"));
        bind(QStringLiteral("RzDBEdit4"), QStringLiteral("x"));
        bind(QStringLiteral("DBGridEh2"), QStringLiteral("0|2"), QStringLiteral("zz"));
        // A good binding after the bad ones shows that a skipped one does not end the export.
        bind(QStringLiteral("RzDBEdit3"), QStringLiteral("0|3"));
        QVERIFY(exporter->ExportRecord(kRecord));
        // A usable position is listed as a cell name, so "0|1" appears as A2; one outside the
        // sheet or unreadable is listed as it was entered. The order is that in which the bindings
        // were inserted.
        QCOMPARE(exporter->lastSkipped(), (QStringList{QStringLiteral("RzDBEdit99(A2)"), QStringLiteral("RzDBEdit4(0|1048576)"),
                                                       QStringLiteral("RzDBEdit4(x)"), QStringLiteral("DBGridEh2(A3)")}));
        QVERIFY(env->seam.infos.last().endsWith(QStringLiteral("以下绑定未导出：RzDBEdit99(A2)、RzDBEdit4(0|1048576)、"
                                                               "RzDBEdit4(x)、DBGridEh2(A3)")));
        QCOMPARE(cellAt(exporter->lastFile(), 0, 3), QStringLiteral("JDZ261216001"));
    }

    void badTemplateWritesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // The content starts like a zip file but holds no archive, so the file has to fail on
        // being read, not on its extension.
        QTest::newRow("damaged") << QStringLiteral("坏.xlsx") << QByteArray("PK\x03\x04 not a workbook")
                                 << QStringLiteral("报表文件无法读取，没有导出：");
        QTest::newRow("old format") << QStringLiteral("旧.xls") << QByteArray("\xD0\xCF\x11\xE0") << OldWorkbookMessage();
        // Empty content means that the test creates no file under this name.
        QTest::newRow("missing") << QStringLiteral("无.xlsx") << QByteArray() << QStringLiteral("报表文件不存在：");
        // A name that leads out of the template folder is answered like a missing file.
        QTest::newRow("outside the template folder") << QStringLiteral("../DB.db") << QByteArray()
                                                      << QStringLiteral("报表文件不存在：");
    }
    void badTemplateWritesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        // Written byte for byte instead of through the fixture maker, which would produce a proper
        // workbook.
        if (!content.isEmpty()) {
            QFile f(env->path(QStringLiteral("报表/") + name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        bind(QStringLiteral("RzDBEdit4"), QStringLiteral("0|1"), QString(), name);
        QVERIFY(!exporter->ExportRecord(name));
        QVERIFY2(env->seam.infos.last().startsWith(message), qPrintable(env->seam.infos.last()));
        // A template that cannot be used must leave neither an output file nor an opened document.
        QVERIFY(exportedFiles(*env).isEmpty());
        QVERIFY(env->seam.documents.isEmpty());
    }

    // A workbook no program opened: the message names what is missing and where the file is.
    void unopenedWorkbookTellsWhereItIs_data()
    {
        QTest::addColumn<bool>("opener"); // the desktop's file opener is installed
        QTest::addColumn<QString>("message");
        QTest::newRow("no program for .xlsx") << true << QStringLiteral("导出成功！没有可以打开.xlsx文件的程序，文件已保存到：");
        QTest::newRow("no file opener")
            << false
            << QStringLiteral("导出成功！本机没有安装桌面的文件打开程序 xdg-open（Debian 软件包 xdg-utils），无法打开文件，文件已保存到：");
    }
    void unopenedWorkbookTellsWhereItIs()
    {
        QFETCH(bool, opener);
        QFETCH(QString, message);
        // Opening a document fails in both rows; the second flag decides which of the two reasons
        // the message gives.
        env->seam.documentsOpen = false;
        env->seam.documentOpener = opener;
        // The export still counts as successful, because the file was written and only opening it
        // failed.
        QVERIFY(exporter->ExportRecord(kRecord));
        QCOMPARE(env->seam.infos.last(), message + exporter->lastFile());
        QVERIFY(QFileInfo::exists(exporter->lastFile()));
    }

    // The user's path: open the "打印" drop-down, see the bound templates only, choose one.
    void printMenuExportsTheChosenTemplate()
    {
        // Of the templates involved, 未绑定.xlsx has a file but no binding, and 别的.xlsx is bound to
        // another form; neither may appear in the menu.
        addTemplate(QStringLiteral("证书.xlsx"));
        addTemplate(QStringLiteral("未绑定.xlsx"));
        bind(QStringLiteral("RzDBEdit4"), QStringLiteral("0|1"), QString(), QStringLiteral("证书.xlsx"));
        bind(QStringLiteral("RzDBEdit4"), QStringLiteral("0|1"));
        bind(QStringLiteral("RzDBEdit4"), QStringLiteral("0|1"), QString(), QStringLiteral("别的.xlsx"),
             QStringLiteral("fmother"));
        exporter->attachMenu(editor->print);
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        // Typed into the widget and not saved, so finding it in the file shows that the export
        // takes what the editor displays.
        editor->customer->setText(QStringLiteral("未保存的单位"));
        QMenu *menu = editor->print->menu();
        // Emits the signal a menu sends before it opens, without showing a popup. The actions are
        // read only afterwards, so entries filled in at that moment are present.
        QMetaObject::invokeMethod(menu, "aboutToShow");
        QStringList captions;
        for (QAction *a : menu->actions())
            captions << a->text();
        QCOMPARE(captions, (QStringList{QStringLiteral("证书.xlsx"), kRecord}));
        // The first entry is 证书.xlsx, which the file name expected next confirms.
        menu->actions().first()->trigger();
        QCOMPARE(exportedFiles(*env), QStringList{QStringLiteral("JDZ261216001证书.xlsx")});
        QCOMPARE(cellAt(exporter->lastFile(), 0, 1), QStringLiteral("未保存的单位"));
        QCOMPARE(env->seam.documents, QStringList{exporter->lastFile()});
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in this source
// file and not in a header.
QK_TEST(TestReportExport)
#include "test_report_export.moc"
