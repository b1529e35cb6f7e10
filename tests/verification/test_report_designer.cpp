/*
 * Tests the report designer at two levels: ReportDesign is called directly, while ReportDesigner
 * is driven by mouse and key events on a shown editor. Both work on bindings that tie a control
 * and a detail to a template cell, keyed "column|row" from zero and kept as lt1, lt3 and lt2 in
 * table bb. The panel tests follow the whole path: a template is loaded, its stored bindings
 * appear as captions, clicks change them, saving rewrites the rows, and an export puts current
 * editor values into the bound cells. Dialogs are replaced by env.seam: a file name must be queued
 * before the load button is clicked, and messages and exported documents are read from it
 * afterwards.
 */
#include "dblink.h"
#include "field_picker.h"
#include "report_designer.h"
#include "report_export.h"
#include "test_editor.h"
#include "test_env.h"
#include "test_registry.h"
#include "xlsx_book.h"
#include "xlsx_fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QBoxLayout>
#include <QMenu>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

// The file name without a folder is what bb stores as bbname, so a template keeps its bindings
// wherever it was picked from.
const QString kTemplate = QStringLiteral("记录.xlsx");

// Cells are given as column, then row, both from zero. {1, 2, ...} is therefore binding key "1|2",
// but row 2, column 1 in the QTableWidget calls further down.
FixtureBook designTemplate()
{
    FixtureBook book;
    book.cells = {{0, 0, QStringLiteral("检定记录"), true, {}}, {1, 2, QStringLiteral("( )合格")},
                  {2, 2, QStringLiteral("( )不合格")}, {0, 4, QStringLiteral("委托单位")}};
    // QRect takes x, y, width, height: four columns by one row, which the sheet must later show as
    // a column span of 4 at its top left.
    book.merges = {QRect(0, 0, 4, 1)};
    return book;
}

// Gives each row as "control cell detail" in insertion order. An empty detail leaves a trailing
// space, which is why expected values such as "RzDBEdit3 0|6 " end in one.
QStringList storedRows(const QString &bbname = kTemplate, const QString &fname = QStringLiteral("fmtest"))
{
    QStringList rows;
    QSqlQuery q(dm->ADOC);
    // A failed query returns a marker row instead of an empty list, so a test that expects no rows
    // cannot pass because the query broke.
    if (!dm->OpenQuery(q, QStringLiteral("SELECT lt1, lt2, lt3 FROM bb WHERE bbname = ? AND fname = ? ORDER BY id"),
                       {bbname, fname}))
        return {QStringLiteral("<query failed>")};
    while (q.next())
        rows << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString();
    return rows;
}

// Stores a binding as an earlier save would have left it: lt1 is the control, lt2 the cell key,
// lt3 the detail. A failing QVERIFY returns from this helper only; the calling test is marked
// failed but runs on.
void store(const QString &lt1, const QString &lt2, const QString &lt3, const QString &bbname = kTemplate)
{
    QVERIFY(dm->ExecSql(QStringLiteral("INSERT INTO bb (fname, bbname, lt1, lt2, lt3) VALUES ('fmtest', ?, ?, ?, ?)"),
                        {bbname, lt1, lt2, lt3}));
}

} // namespace

// The designer's logic, without its panel.
class TestReportDesign : public QObject {
    Q_OBJECT

private slots:
    // Each item is the caption with the control's current value in brackets, so an empty value
    // reads "[]". Grid columns follow as "1." and "2." entries, numbered by grid.
    void fieldListFollowsCreationOrder_data()
    {
        QTest::addColumn<int>("titleRows");
        QTest::addColumn<bool>("customerLabelHidden");
        QTest::addColumn<QStringList>("items");
        const QStringList head{QStringLiteral("  证书编号  [JDZ001]"), QStringLiteral("  委托单位  [某厂]"),
                               QStringLiteral("  检定日期  [2026-12-16]"), QStringLiteral("  检定  [检定]"),
                               QStringLiteral("  校准  [校准]"), QStringLiteral("  不合格项  []")};
        const QString standards = QStringLiteral("2. 标准设备名称");
        QTest::newRow("one title row") << 1 << false
                                       << head + QStringList{QStringLiteral("1. 检定点"), QStringLiteral("1. 示值"), standards};
        // A title merged over both title rows is named once.
        QTest::newRow("two title rows") << 2 << false
                                        << head + QStringList{QStringLiteral("1. 检定点"), QStringLiteral("1. 上行→示值"),
                                                              standards};
        QStringList withoutCustomer = head;
        // Index 1 is the customer entry. The rest must keep their order, so hiding a label takes
        // out just the field it names.
        withoutCustomer.removeAt(1);
        QTest::newRow("hidden label") << 1 << true
                                      << withoutCustomer + QStringList{QStringLiteral("1. 检定点"), QStringLiteral("1. 示值"), standards};
    }
    void fieldListFollowsCreationOrder()
    {
        QFETCH(int, titleRows);
        QFETCH(bool, customerLabelHidden);
        QFETCH(QStringList, items);
        TestEditor editor;
        editor.certificate->setText(QStringLiteral("JDZ001"));
        editor.customer->setText(QStringLiteral("某厂"));
        // With two title rows a column under a shared upper title is listed as a path, "上行→示值";
        // with one row the same column is plain "示值".
        editor.setReadings({QStringLiteral("1.0")}, titleRows);
        if (customerLabelHidden)
            for (QLabel *label : editor.findChildren<QLabel *>())
                if (label->text() == QStringLiteral("委托单位"))
                    label->hide();
        ReportDesign design(&editor);
        QStringList texts;
        QStringList controls;
        // The control name and detail are what a binding is made of, so they are checked beside
        // the visible text. The detail differs by kind: the current text for an edit, a column
        // number for advs2, a field name for DBGridEh2.
        for (const FieldEntry &e : design.FieldList()) {
            texts << e.text;
            controls << e.field.ControlName + QLatin1Char('/') + e.field.Detail;
        }
        QCOMPARE(texts, items);
        QVERIFY(controls.contains(QStringLiteral("RzDBEdit3/JDZ001")));
        QVERIFY(controls.contains(QStringLiteral("advs2/1")));
        QVERIFY(controls.contains(QStringLiteral("DBGridEh2/mc")));
    }

    // The caption goes in right after the first opening bracket and what follows is kept: "( )合格"
    // with "检定" gives "(检定 )合格", including the blank. A cell without a bracket is replaced by the
    // caption as a whole.
    void cellCaption_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("shown");
        QTest::newRow("check-box cell") << QStringLiteral("( )合格") << QStringLiteral("(检定 )合格");
        QTest::newRow("first bracket only") << QStringLiteral("a(b(c") << QStringLiteral("a(检定b(c");
        QTest::newRow("no bracket") << QStringLiteral("合格") << QStringLiteral("检定");
        QTest::newRow("empty") << QString() << QStringLiteral("检定");
    }
    void cellCaption()
    {
        QFETCH(QString, cell);
        QFETCH(QString, shown);
        QCOMPARE(ReportDesign::CellCaption(cell, QStringLiteral("检定")), shown);
    }

    // A rebound cell takes the new control with its detail; unbinding touches one cell.
    void bindAndUnbind()
    {
        TestEditor editor;
        ReportDesign design(&editor);
        // Bind takes column, then row, so this is cell "3|10". The third call hits the same cell
        // and must replace the entry in its old place: two bindings remain and the first is now
        // DBGridEh2.
        design.Bind(3, 10, QStringLiteral("advs2"), QStringLiteral("1"));
        design.Bind(4, 10, QStringLiteral("RzDBEdit4"), QString());
        design.Bind(3, 10, QStringLiteral("DBGridEh2"), QStringLiteral("mc"));
        QCOMPARE(design.bindings().size(), 2);
        QCOMPARE(design.bindings().first().control, QStringLiteral("DBGridEh2"));
        QCOMPARE(design.bindings().first().detail, QStringLiteral("mc"));
        // Unbinding a cell that has no binding reports false and changes nothing.
        QVERIFY(!design.Unbind(5, 10));
        QVERIFY(design.Unbind(3, 10));
        QCOMPARE(design.bindings().size(), 1);
        QCOMPARE(design.bindings().first().cell, QStringLiteral("4|10"));
    }

    // Saving replaces this template's rows for this editor by the bindings whose cell is not
    // blank; a failure leaves the earlier rows.
    void saveBindings_data()
    {
        QTest::addColumn<bool>("injectFailure");
        QTest::addColumn<QString>("message");
        QTest::newRow("saved") << false << QStringLiteral("保存成功！");
        QTest::newRow("failure rolls back") << true << QStringLiteral("数据保存失败，请和开发人员联系！");
    }
    void saveBindings()
    {
        QFETCH(bool, injectFailure);
        QFETCH(QString, message);
        TestEnv env;
        // Two earlier rows for the same cell under different templates. The first is up for
        // replacement, the second must survive whether or not the save succeeds.
        store(QStringLiteral("RzDBEdit9"), QStringLiteral("0|0"), QString());
        store(QStringLiteral("RzDBEdit9"), QStringLiteral("0|0"), QString(), QStringLiteral("别的.xlsx"));
        TestEditor editor;
        ReportDesign design(&editor);
        QVERIFY(design.LoadBindings(kTemplate));
        QCOMPARE(design.bindings().size(), 1);
        design.Bind(1, 2, QStringLiteral("RzDBCheckBox1"), QStringLiteral("检定"));
        design.Bind(3, 10, QStringLiteral("advs2"), QStringLiteral("1"));
        // Replaces the binding loaded from the table for "0|0". It keeps its first position, so
        // its row is expected ahead of "1|2", which was bound earlier in this test.
        design.Bind(0, 0, QStringLiteral("RzDBEdit3"), QStringLiteral("JDZ001"));
        // The trigger has to come after the store() calls, since it aborts inserts into bb, theirs
        // included. Deletes still go through, so finding the old row afterwards shows that the
        // save was undone as a whole.
        if (injectFailure)
            QVERIFY(dm->ExecSql(QStringLiteral("CREATE TRIGGER bb_fail BEFORE INSERT ON bb BEGIN SELECT RAISE(ABORT, 'injected'); END")));
        // Stands in for the sheet's text. "3|10" holds just two spaces, which counts as blank, so
        // the advs2 binding is missing from the rows expected below.
        const QMap<QString, QString> cells{{QStringLiteral("1|2"), QStringLiteral("(检定 )合格")},
                                           {QStringLiteral("3|10"), QStringLiteral("  ")},
                                           {QStringLiteral("0|0"), QStringLiteral("证书编号")}};
        const bool saved = design.SaveBindings([&](int c, int r) { return cells.value(ReportDesign::CellKey(c, r)); });
        QCOMPARE(saved, !injectFailure);
        QCOMPARE(env.seam.infos.last(), message);
        QCOMPARE(storedRows(), injectFailure ? QStringList{QStringLiteral("RzDBEdit9 0|0 ")}
                                             : (QStringList{QStringLiteral("RzDBEdit3 0|0 JDZ001"),
                                                            QStringLiteral("RzDBCheckBox1 1|2 检定")}));
        QCOMPARE(storedRows(QStringLiteral("别的.xlsx")), QStringList{QStringLiteral("RzDBEdit9 0|0 ")});
    }
};

// The designer panel, through what a user does.
class TestReportDesigner : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // Declared after env so that it is also destroyed first if cleanup() does not run.
    std::unique_ptr<TestEditor> editor;
    // Set again by init() for each test and not deleted here.
    ReportDesigner *designer = nullptr;

    // Item views get their mouse events on the viewport, so the click goes there and not to the
    // sheet. The index comes from the model because an empty cell may have no item. Arguments are
    // row, then column, the reverse of a binding key.
    void clickCell(int row, int column, Qt::MouseButton button = Qt::LeftButton)
    {
        QTableWidget *sheet = designer->sheet;
        const QRect rect = sheet->visualRect(sheet->model()->index(row, column));
        QTest::mouseClick(sheet->viewport(), button, {}, rect.center());
    }
    // A cell that was never filled may have no item and reads as empty text, the same as a cleared
    // one.
    QString shown(int row, int column) const
    {
        const QTableWidgetItem *item = designer->sheet->item(row, column);
        return item ? item->text() : QString();
    }
    // The text must match one entry exactly, including the value in brackets, so it depends on
    // what the editor holds at that moment. With no match the QCOMPARE returns before
    // items.first() could be called on an empty list.
    void chooseField(const QString &text)
    {
        const QList<QListWidgetItem *> items = designer->fieldList->findItems(text, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        QListWidget *list = designer->fieldList;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
    }
    // Opens the designer and loads a template the user picks from outside "报表".
    void openWithTemplate()
    {
        QVERIFY(MakeFixtureWorkbook(env->path(kTemplate), designTemplate()));
        QTest::mouseClick(editor->design, Qt::LeftButton);
        QVERIFY(designer->isVisible());
        // The load button asks for a file name while its click is being handled, so the answer
        // must already be in the queue.
        env->seam.fileNames.enqueue(env->path(kTemplate));
        QTest::mouseClick(designer->loadButton, Qt::LeftButton);
        QVERIFY(designer->sheet->isVisible());
    }

private slots:
    // Qt Test runs this before each test function and each data row, so every case starts with its
    // own environment, editor and panel.
    void init()
    {
        env = std::make_unique<TestEnv>();
        editor = std::make_unique<TestEditor>();
        designer = AttachReportTools(editor.get(), editor->design, editor->print,
                                     qobject_cast<QBoxLayout *>(editor->layout()));
        editor->certificate->setText(QStringLiteral("JDZ261216001"));
        editor->show();
        // The isVisible() checks and the clicks at cell positions need a window that is really on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    }
    // The editor goes first, while the environment it was created in still exists.
    void cleanup()
    {
        editor.reset();
        env.reset();
    }

    // Load, bind from the list, save, then export: each value lands in the bound cell.
    void designedBindingsExport()
    {
        // Must be stored before the template is loaded, as loading is what reads the bindings and
        // writes their captions into the sheet.
        store(QStringLiteral("RzDBEdit3"), QStringLiteral("0|6"), QString());
        openWithTemplate();
        QVERIFY(QFile::exists(env->path(QStringLiteral("报表/") + kTemplate)));
        QVERIFY(designer->saveButton->isEnabled());
        QCOMPARE(shown(0, 0), QStringLiteral("检定记录"));
        QCOMPARE(designer->sheet->columnSpan(0, 0), 4);
        QCOMPARE(shown(6, 0), QStringLiteral("证书编号")); // the stored binding's caption

        // The left click makes row 2, column 1 the current cell, and the right click on it brings
        // up the field list. The choice is then bound as "1|2".
        clickCell(2, 1);
        clickCell(2, 1, Qt::RightButton);
        QVERIFY(designer->fieldList->isVisible());
        chooseField(QStringLiteral("  检定  [检定]"));
        QVERIFY(designer->fieldList->isHidden());
        QCOMPARE(shown(2, 1), QStringLiteral("(检定 )合格"));
        clickCell(4, 1);
        clickCell(4, 1, Qt::RightButton);
        // The brackets are empty because the customer has no text yet. The binding still exports
        // the name that is entered later.
        chooseField(QStringLiteral("  委托单位  []"));
        QCOMPARE(shown(4, 1), QStringLiteral("委托单位"));
        QTest::mouseClick(designer->saveButton, Qt::LeftButton);
        QCOMPARE(env->seam.infos.last(), QStringLiteral("保存成功！"));
        // The binding that was loaded keeps its place ahead of the two new ones, which follow in
        // the order they were made.
        QCOMPARE(storedRows(), (QStringList{QStringLiteral("RzDBEdit3 0|6 "), QStringLiteral("RzDBCheckBox1 1|2 检定"),
                                            QStringLiteral("RzDBEdit4 1|4 ")}));

        // Values are changed after saving, so the export can only be right if it reads the editor
        // at that time and not what was shown while designing.
        editor->verify->setChecked(true);
        editor->customer->setText(QStringLiteral("某某公司"));
        QMenu *menu = editor->print->menu();
        // Emits the signal by name, which runs the slots connected to it without popping up the
        // menu. The single entry is looked for only after that.
        QMetaObject::invokeMethod(menu, "aboutToShow");
        QCOMPARE(menu->actions().size(), 1);
        menu->actions().first()->trigger();
        QCOMPARE(env->seam.documents.size(), 1);
        QVector<QStringList> rows;
        // Rows are indexed as row, then column. value() gives an empty string outside the range,
        // so a short sheet fails the comparison instead of crashing.
        QVERIFY(ReadXlsxSheet(env->seam.documents.first(), 0, &rows));
        // The checked box puts its mark in the bracket where the designer showed the caption. The
        // neighbouring "( )不合格" has no binding and stays as in the template.
        QCOMPARE(rows.value(2).value(1), QStringLiteral("(√)合格"));
        QCOMPARE(rows.value(2).value(2), QStringLiteral("( )不合格"));
        QCOMPARE(rows.value(4).value(1), QStringLiteral("某某公司"));
        QCOMPARE(rows.value(6).value(0), QStringLiteral("JDZ261216001"));
    }

    // Double-clicking a control picks its field; the next click on the sheet binds it.
    void pickedFieldBindsTheClickedCell()
    {
        // The template is open before the double click, so the sheet is ready to take the picked
        // field.
        openWithTemplate();
        editor->customer->setText(QStringLiteral("某厂"));
        QTest::mouseDClick(editor->customer, Qt::LeftButton);
        QVERIFY(designer->picker->isVisible());
        QCOMPARE(designer->picker->RzEdit1->text(), QStringLiteral("委托单位"));
        QCOMPARE(designer->picker->RzEdit2->text(), QStringLiteral("某厂"));
        QTest::keyClick(editor.get(), Qt::Key_Escape); // hides it, the field stays picked
        QVERIFY(designer->picker->isHidden());
        clickCell(5, 2);
        QCOMPARE(shown(5, 2), QStringLiteral("委托单位"));
        QCOMPARE(designer->design().bindings().size(), 1);
        QCOMPARE(designer->design().bindings().first().control, QStringLiteral("RzDBEdit4"));
        // One click uses up the picked field: the picker stops following, and the next click on
        // another cell leaves the count at one.
        QVERIFY(!designer->picker->following());
        clickCell(6, 2); // nothing picked any more
        QCOMPARE(designer->design().bindings().size(), 1);

        // A control bound from the field list only is not picked.
        editor->customer->setProperty(reportfields::kNoControlPickProperty, true);
        QTest::mouseDClick(editor->customer, Qt::LeftButton);
        QVERIFY(designer->picker->isHidden());
        clickCell(6, 2);
        QCOMPARE(designer->design().bindings().size(), 1);
    }

    // Clearing a range empties its cells but unbinds the active cell only; nothing blank is saved.
    void clearingUnbindsTheActiveCell()
    {
        openWithTemplate();
        // Binds the same field to "1|2" and "2|2". One control may fill several cells, since
        // bindings are told apart by cell.
        for (int column : {1, 2}) {
            clickCell(2, column);
            clickCell(2, column, Qt::RightButton);
            chooseField(QStringLiteral("  检定  [检定]"));
        }
        // The current cell is set first because setting it normally replaces the selection. Adding
        // the range afterwards selects both cells and leaves row 2, column 1 active.
        designer->sheet->setCurrentCell(2, 1);
        designer->sheet->setRangeSelected(QTableWidgetSelectionRange(2, 1, 2, 2), true);
        QTest::keyClick(designer->sheet, Qt::Key_Delete);
        QCOMPARE(shown(2, 1), QString());
        QCOMPARE(shown(2, 2), QString());
        // The binding for "2|2" outlives its text in memory. Saving then drops it because its cell
        // is blank, so the table ends up empty.
        QCOMPARE(designer->design().bindings().size(), 1);
        QCOMPARE(designer->design().bindings().first().cell, QStringLiteral("2|2"));
        QTest::mouseClick(designer->saveButton, Qt::LeftButton);
        QCOMPARE(storedRows(), QStringList());
    }

    // Closing must undo what opening did to the window, and must leave the stored rows as they
    // were, since nothing was saved.
    void closingDisablesSave()
    {
        store(QStringLiteral("RzDBEdit3"), QStringLiteral("0|6"), QString());
        const QSize fixed(946, 653); // a fixed-size editor may grow while designing
        // Set before the designer opens, because the limits in force at that point are the ones
        // that must come back on closing.
        editor->setFixedSize(fixed);
        openWithTemplate();
        // QWIDGETSIZE_MAX is Qt's value for no upper limit, so the fixed size is lifted while the
        // designer is open.
        QCOMPARE(editor->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QTest::mouseClick(designer->closeButton, Qt::LeftButton);
        QVERIFY(designer->isHidden());
        QVERIFY(!designer->saveButton->isEnabled());
        QCOMPARE(editor->size(), fixed);
        QCOMPARE(editor->minimumSize(), fixed);
        QCOMPARE(editor->maximumSize(), fixed);
        QCOMPARE(storedRows(), QStringList{QStringLiteral("RzDBEdit3 0|6 ")});
    }

    // A template chosen inside "报表" is loaded where it lies.
    void templateInFolderLoads()
    {
        const QString inFolder = env->path(QStringLiteral("报表/") + kTemplate);
        QVERIFY(MakeFixtureWorkbook(inFolder, designTemplate()));
        QTest::mouseClick(editor->design, Qt::LeftButton);
        // Names the same file by a detour through "..", so comparing the path text alone would
        // take it for a file outside the folder. The empty message list shows that it was not
        // refused as already existing, and the template name is still the bare file name.
        env->seam.fileNames.enqueue(env->path(QStringLiteral("报表/../报表/") + kTemplate));
        QTest::mouseClick(designer->loadButton, Qt::LeftButton);
        QVERIFY(env->seam.infos.isEmpty());
        QVERIFY(designer->sheet->isVisible());
        QCOMPARE(shown(2, 1), QStringLiteral("( )合格"));
        QCOMPARE(designer->design().templateName(), kTemplate);
    }

    // Templates whose sheet names rows far beyond what it shows: the view stays bounded and
    // is filled from the cells the sheet holds; a row number beyond the sheet is refused.
    void hostileTemplatesBounded_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rows");    // rows shown, -1: refused
        QTest::addColumn<int>("columns");
        QTest::newRow("row number beyond the sheet") << "far row" << -1 << 0;
        QTest::newRow("styled cell at AZ5000") << "AZ5000" << 2000 << 57;
        QTest::newRow("merge over a whole column") << "column merge" << 2000 << 9;
    }
    void hostileTemplatesBounded()
    {
        QFETCH(QString, kind);
        QFETCH(int, rows);
        QFETCH(int, columns);
        FixtureBook book = designTemplate();
        // Column 51, row 4999 from zero is AZ5000. The cell has a fill colour but no text, so
        // formatting alone is enough to stretch the used range.
        if (kind == QLatin1String("AZ5000"))
            book.cells << FixtureCell{51, 4999, QString(), false, QColor(0xFF, 0xFF, 0x00)};
        // Column 3, row 2 from zero is D3, the top left cell of the merge that is written into the
        // file below.
        if (kind == QLatin1String("column merge"))
            book.cells << FixtureCell{3, 2, QStringLiteral("竖排"), true, {}};
        const QString path = env->path(QStringLiteral("敌意.xlsx"));
        QVERIFY(MakeFixtureWorkbook(path, book));
        // As a spreadsheet program stores them: one row number, one merged block.
        QList<FixtureZipEntry> entries = ReadFixtureZip(path);
        // The replacements run over all entries of the archive and change only those that contain
        // the text. The merge can be added because the title merge already gives the sheet a
        // mergeCells element.
        for (FixtureZipEntry &e : entries) {
            if (kind == QLatin1String("far row"))
                e.data.replace("<row r=\"5\"", "<row r=\"2000000000\"");
            if (kind == QLatin1String("column merge"))
                e.data.replace("</mergeCells>", "<mergeCell ref=\"D3:D1048576\"/></mergeCells>");
        }
        QVERIFY(WriteFixtureZip(path, entries));
        // One binding lies inside the 2000 rows shown and one far below them, at row 900000. Both
        // are stored under the bare file name, the key used when the template is loaded.
        store(QStringLiteral("RzDBEdit3"), QStringLiteral("1|4"), QString(), QStringLiteral("敌意.xlsx"));
        store(QStringLiteral("RzDBEdit4"), QStringLiteral("1|900000"), QString(), QStringLiteral("敌意.xlsx"));
        designer->OpenDesigner();
        env->seam.fileNames.enqueue(path);
        QTest::mouseClick(designer->loadButton, Qt::LeftButton);
        // A refused file leaves no sheet to look at, so this case checks the message and the
        // folder and ends here.
        if (rows < 0) {
            QVERIFY(env->seam.infos.value(0).startsWith(QStringLiteral("报表文件无法读取：文件已损坏")));
            QVERIFY(designer->sheet->isHidden());
            QVERIFY(!QFile::exists(env->path(QStringLiteral("报表/敌意.xlsx")))); // not copied in
            return;
        }
        // On a mismatch the collected messages are printed, which tells a refused file from a
        // wrong row count.
        QVERIFY2(designer->sheet->rowCount() == rows, qPrintable(env->seam.infos.join(QLatin1Char(';'))));
        QCOMPARE(designer->sheet->columnCount(), columns);
        QCOMPARE(shown(0, 0), QStringLiteral("检定记录"));
        QCOMPARE(shown(4, 1), QStringLiteral("证书编号")); // the stored binding's caption
        if (kind == QLatin1String("column merge")) {
            QCOMPARE(shown(2, 3), QStringLiteral("竖排"));
            // The merge starts at row 2 and is cut at the last row shown: 2000 - 2 = 1998 rows
            // instead of over a million.
            QCOMPARE(designer->sheet->rowSpan(2, 3), rows - 2);
        } else {
            QCOMPARE(env->seam.infos.value(0), QStringLiteral("报表文件超出了可以显示的范围，只显示前2000行、前200列。"));
        }
        // Saving keeps the binding the view could not show.
        QTest::mouseClick(designer->saveButton, Qt::LeftButton);
        QCOMPARE(env->seam.infos.last(), QStringLiteral("保存成功！"));
        QCOMPARE(storedRows(QStringLiteral("敌意.xlsx")),
                 (QStringList{QStringLiteral("RzDBEdit3 1|4 "), QStringLiteral("RzDBEdit4 1|900000 ")}));
    }

    // In both cases the message must come first, the sheet stay hidden and saving stay disabled.
    void refusedTemplates_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("takenInFolder");
        QTest::addColumn<QString>("message");
        QTest::newRow("name taken in 报表") << kTemplate << true << QStringLiteral("文件已经存在！");
        // The same fixture call writes both templates; what sets this one apart is the .xls name.
        QTest::newRow("old format") << QStringLiteral("旧.xls") << false << OldWorkbookMessage();
    }
    void refusedTemplates()
    {
        QFETCH(QString, name);
        QFETCH(bool, takenInFolder);
        QFETCH(QString, message);
        QVERIFY(MakeFixtureWorkbook(env->path(name), designTemplate()));
        // The file already in the folder is an empty book, so its bytes would change if the picked
        // template were copied over it.
        if (takenInFolder)
            QVERIFY(MakeFixtureWorkbook(env->path(QStringLiteral("报表/") + name), FixtureBook{}));
        // Taken before the load and compared afterwards. If the file cannot be opened here the
        // result is empty, and the comparison at the end fails.
        const QByteArray before = takenInFolder ? [&] {
            QFile f(env->path(QStringLiteral("报表/") + name));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }() : QByteArray();
        designer->OpenDesigner();
        env->seam.fileNames.enqueue(env->path(name));
        QTest::mouseClick(designer->loadButton, Qt::LeftButton);
        QCOMPARE(env->seam.infos.value(0), message);
        QVERIFY(designer->sheet->isHidden());
        QVERIFY(!designer->saveButton->isEnabled());
        if (takenInFolder) {
            QFile f(env->path(QStringLiteral("报表/") + name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
        }
    }
};

// Both classes use Q_OBJECT inside a .cpp file, so the moc output has to be included after their
// definitions.
QK_TEST(TestReportDesign)
QK_TEST(TestReportDesigner)
#include "test_report_designer.moc"
