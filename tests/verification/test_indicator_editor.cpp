// The JJG 617 editor: its grids, the checks and computations of its test pages as the
// operator meets them, and one record taken from points through a run of the simulated
// calibrator to the saved, reopened and exported record.
#include "dblink.h"
#include "editor_steps.h"
#include "indicator_grids.h"
#include "analog_indicator_editor.h"
#include "point_dialogs.h"
#include "process_window.h"
#include "record_store.h"
#include "report_export.h"
#include "indicator_editor.h"
#include "test_registry.h"
#include "test_time.h"
#include "verification_editor.h"
#include "verification_hooks.h"
#include "vf_rig.h"
#include "analog_display_editor.h"
#include "digital_display_editor.h"
#include "xlsx_template.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSqlField>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QAction>
#include <QFileInfo>
#include <QToolButton>
#include <QMenu>
#include <QTimer>

using namespace indicator;
using vftest::acceptPointDialogWhenOpen;
using vftest::cellText;
using vftest::typeCell;
using vftest::typeInto;
using vftest::driveRunWhenOpen;
using vftest::waitFor;

namespace {

// An editor of a new record on the main link as it stands.
struct EditorRig {
    // The defaults open a new record; tests that reopen a saved one pass its id with edit mode 1.
    // RecordId and EditMode are set before show(), and the page part is taken from the editor
    // after it. A TestEnv, or a rig that carries one, has to exist first, because the editor works
    // through the global dm.
    explicit EditorRig(int recordId = 0, int editMode = 0, const VerificationConfig &config = SzwdConfig())
        : editor(config)
    {
        editor.RecordId = recordId;
        editor.EditMode = editMode;
        editor.show();
        part = Tfmszwdbj::of(editor);
    }
    void set(const char *column, const QString &text) { typeInto(editor.control(QLatin1String(column)), text); }
    QString get(const char *column) const { return editor.fieldText(QLatin1String(column)); }
    // Points and Run open modal windows, so this click returns after such a window has closed.
    // Whatever is to answer the window (acceptPointDialogWhenOpen, driveRunWhenOpen or a zero
    // timer) must therefore be armed before the click.
    void click(Tfmszwdbj::Method method, Tfmszwdbj::Step step)
    {
        QTest::mouseClick(part->button(method, step), Qt::LeftButton);
    }
    // A record ready for points: range 0..100 ℃, thermocouple K at 0°.
    void range(const QString &graduation = QStringLiteral("热电偶 K"))
    {
        set("lc0", "0");
        set("lc1", "100");
        set("fdh", graduation);
        set("bcfs", "0° 恒温");
    }
    QTableWidget *grid(Tfmszwdbj::Method method) const { return part->grid(method); }

    VerificationEditor editor;
    // Obtained from the editor and never deleted here; it may be used as long as the editor lives.
    Tfmszwdbj *part = nullptr;
};

// BuildModelSignalTypes takes no argument and works from the link's own state, so ModelCode has to
// be set before it. Tests call this before they build an editor, so that the editor meets the
// finished list of signal types.
void useModel(TBjb &link, const QString &model)
{
    link.ModelCode = model;
    link.BuildModelSignalTypes();
}

// The electrical value is a constant 0, so the points need no graduation table and the tests
// depend on the readings alone. TestSzwdEditor has a slot of the same name that hides this
// function, which is why its tests write ::nominalPoints.
QList<NominalRow> nominalPoints(const QList<double> &points)
{
    return NominalRows(points, [](double) { return 0.0; }, QStringLiteral("0.00"));
}

// The nominal grid of the points 0, 50 and 100, or the transition grid of the point 100, each
// reading taken at its point but the one at (row, column).
void readingsTaken(EditorRig &rig, Tfmszwdbj::Method m, int row, int column)
{
    QTableWidget *grid = rig.grid(m);
    if (m == Tfmszwdbj::Nominal) {
        // RenderGrid draws from the memory table, so the rows are stored first. Cells typed into
        // the grid before this call would be drawn over.
        StoreNominalRows(*rig.editor.memoryTable("r_temp"), ::nominalPoints({0, 50, 100}));
        rig.part->RenderGrid(m);
        // Two header rows, then an up-stroke and a down-stroke row for each of the three points,
        // give rows 2 to 7. Cells showing "-" are not empty and stay untouched. The text typed
        // comes from the point's first row: for row 5, 5 - 5 % 2 = 4, whose column 0 holds 50.00.
        for (int r = 2; r < 8; ++r)
            for (int c = 3; c < 5; ++c)
                if (cellText(grid, r, c).isEmpty() && !(r == row && c == column))
                    typeCell(grid, r, c, cellText(grid, r - r % 2, 0));
    } else {
        StoreTransitionRows(*rig.editor.memoryTable("r_temp3"), TransitionRows({100}, [](double) { return 0.0; }, "0.00"));
        rig.part->RenderGrid(m);
        for (int r = 3; r < 7; ++r)
            for (int c : {3, 6})
                if (!(r == row && c == column))
                    typeCell(grid, r, c, "100");
    }
}

} // namespace

// The grids rendered from their rows and read back.
class TestIndicatorGrids : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nominalLayout()
    {
        QTableWidget grid;
        // With no points the grid still has a blank row below its two header rows, hence 3. Later
        // tests use this count as the sign that no point was set.
        RenderNominalGrid(&grid, {}, "0.00");
        QCOMPARE(grid.rowCount(), 3);
        QList<NominalRow> rows = nominalPoints({0, 50.5});
        // w12 is the down-stroke reading of cycle I: the second row of the first point, row 3,
        // column 3. The names run cycle then stroke, so w21 would be the up-stroke of cycle II in
        // column 4.
        rows[0].w12 = "0.3";
        rows[1].wc = "/";
        RenderNominalGrid(&grid, rows, "0.0");
        // Two header rows plus two rows for each of two points.
        QCOMPARE(grid.rowCount(), 6);
        QCOMPARE(grid.columnCount(), 7);
        QCOMPARE(cellText(&grid, 0, 0), QString("\r被检点温度\r(℃)"));
        QCOMPARE(grid.rowSpan(0, 0), 2);
        QCOMPARE(cellText(&grid, 1, 3), QString("显示值(℃)"));
        QCOMPARE(cellText(&grid, 4, 0), QString("50.5"));
        QCOMPARE(grid.rowSpan(4, 0), 2);
        // The electrical value keeps three decimals although the grid is drawn with the
        // temperature format "0.0"; the format applies to the temperatures.
        QCOMPARE(cellText(&grid, 2, 1), QString("0.000"));
        QCOMPARE(cellText(&grid, 3, 2), QString("下行程"));
        QCOMPARE(cellText(&grid, 3, 3), QString("0.3"));
        // The lowest point is reached from above only, so its up-stroke cell is drawn as "-" and
        // not left blank. A blank would count as a reading still to be taken.
        QCOMPARE(cellText(&grid, 2, 3), QString("-"));
        QCOMPARE(cellText(&grid, 4, 6), QString("/"));
        QVERIFY(!(grid.item(4, 2)->flags() & Qt::ItemIsEditable));
        QVERIFY(grid.item(4, 3)->flags() & Qt::ItemIsEditable);
        // The property tells other code how many rows are headers; it has to agree with the two
        // rows the drawing puts above the first point.
        QCOMPARE(grid.property("FixedRows").toInt(), 2);

        grid.item(4, 0)->setText(" "); // a point whose first cell is blank is left out
        const QList<NominalRow> read = ReadNominalGrid(&grid);
        QCOMPARE(read.size(), 1);
        QCOMPARE(read[0].w12, QString("0.3"));
        QCOMPARE(read[0].xz2, QString("下行程"));
    }

    void transitionLayout()
    {
        QTableWidget grid;
        RenderTransitionGrid(&grid, {}, "0.00");
        // Three header rows and one blank row here, against two and one in the nominal grid.
        QCOMPARE(grid.rowCount(), 4);
        QList<TransitionRow> rows = TransitionRows({100}, [](double) { return 4.096; }, "0.00");
        // The first index picks the row within the point (A1, A2, A1', A2') and the second the
        // cycle. So [2][1] is A1' of cycle II and lands in row 3 + 2 = 5, column 6.
        rows[0].bzd[2][1] = "99.5";
        rows[0].fb2 = "0.1";
        rows[0].wc[3] = "0.5";
        RenderTransitionGrid(&grid, rows, "0.00");
        QCOMPARE(grid.rowCount(), 7);
        QCOMPARE(grid.columnCount(), 10);
        QCOMPARE(grid.columnWidth(2), 30);
        QCOMPARE(cellText(&grid, 0, 3), QString("            Ⅰ"));
        QCOMPARE(grid.columnSpan(0, 3), 3);
        QCOMPARE(cellText(&grid, 2, 5), QString(" |A1'-A2'|"));
        QCOMPARE(cellText(&grid, 3, 0), QString("100.00"));
        QCOMPARE(cellText(&grid, 3, 1), QString("4.096"));
        QCOMPARE(cellText(&grid, 5, 2), QString("A1'"));
        QCOMPARE(cellText(&grid, 5, 6), QString("99.50"));
        QCOMPARE(cellText(&grid, 3, 8), QString("0.10"));
        // fb2 belongs to the point as a whole, so its cell spans the point's four rows. The errors
        // in column 9 belong to single rows: wc[3] stands in row 3 + 3 = 6.
        QCOMPARE(grid.rowSpan(3, 8), 4);
        QCOMPARE(cellText(&grid, 6, 9), QString("0.50"));
        // Reading back returns the texts as drawn, not as first stored: 99.5 went in, was padded
        // by the format, and comes out as 99.50.
        const QList<TransitionRow> read = ReadTransitionGrid(&grid);
        QCOMPARE(read.size(), 1);
        QCOMPARE(read[0].bzd[2][1], QString("99.50"));
        QCOMPARE(read[0].zhd[3], QString("A2'"));
        QCOMPARE(read[0].fb2, QString("0.10"));
    }

    void setPointLayout()
    {
        QTableWidget grid;
        RenderSetPointGrid(&grid, {}, "0.00");
        // One header row and one blank row. A single set point also gives 2 rows, because it takes
        // the place of the blank one, so the row count alone can't tell an empty grid from one
        // with a point.
        QCOMPARE(grid.rowCount(), 2);
        // The initializers follow the grid's columns: set point, upper and lower switching value,
        // allowed error, error, column 5 and the switching difference. Column 3 carries a sign
        // such as ±1.1, so it is shown as text, while plain numbers are padded to the format.
        RenderSetPointGrid(&grid, {SetPointRow{"50", "50.4", "", "±1.1", "", "1", ""}}, "0.0");
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(cellText(&grid, 0, 3), QString("设定点误差\r允许值"));
        QCOMPARE(grid.rowHeight(0), 35);
        QCOMPARE(cellText(&grid, 1, 0), QString("50.0"));
        QCOMPARE(cellText(&grid, 1, 2), QString());
        QCOMPARE(cellText(&grid, 1, 3), QString("±1.1")); // as stored
        QCOMPARE(cellText(&grid, 1, 5), QString("1.0"));
        QVERIFY(grid.item(1, 0)->flags() & Qt::ItemIsEditable);
        QCOMPARE(ReadSetPointGrid(&grid).value(0).qhz1, QString("50.4"));
    }
};

// The editor's pages as the operator uses them, without a calibrator.
class TestSzwdEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pagesAndGraduation()
    {
        TestEnv env;
        // The model is chosen before the editor is built, because the graduation list checked
        // below is filled when the editor opens.
        useModel(*dm->Link, "416");
        EditorRig rig;
        QTabWidget *pages = rig.editor.pages();
        QStringList titles;
        for (int i = 0; i < pages->count(); ++i)
            titles << pages->tabText(i);
        QCOMPARE(titles, (QStringList{"基本信息", "寻找转换点法", "标称电量值法", "位式控制", "结论及其它信息"}));
        QCOMPARE(rig.get("jdff"), QString("标称电量值法"));
        QCOMPARE(rig.get("lcdw"), QString("℃"));
        // A page of the method not in use is hidden, not removed. That keeps the indexes fixed: 1
        // is the transition-point page, 2 the nominal page and 3 the set-point page, whichever
        // method is chosen.
        QVERIFY(!pages->isTabVisible(1));
        QVERIFY(pages->isTabVisible(2));
        // There is one set of allowed-error controls for both methods. It sits on the nominal page
        // now and is expected on the transition page after the method changes below.
        QVERIFY(rig.part->page(Tfmszwdbj::Nominal)->isAncestorOf(rig.part->allowedErrorEdit()));

        auto *graduation = qobject_cast<QComboBox *>(rig.editor.control("fdh"));
        QVERIFY(graduation->findText("热电偶 K") >= 0);
        QVERIFY(graduation->findText("热电阻 Pt100") >= 0);
        for (int i = 0; i < graduation->count(); ++i)
            QVERIFY(graduation->itemText(i).contains("热电"));
        // Choosing a graduation splits its text at the blank into the record's xh1 (kind of
        // sensor) and xh2 (graduation). It also decides whether the cold-junction box is shown: a
        // resistance thermometer has no cold junction.
        graduation->setCurrentIndex(graduation->findText("热电阻 Pt100"));
        QVERIFY(rig.editor.control("bcfs")->isHidden());
        QCOMPARE(rig.editor.record().text("xh1"), QString("热电阻"));
        QCOMPARE(rig.editor.record().text("xh2"), QString("Pt100"));
        graduation->setCurrentIndex(graduation->findText("热电偶 K"));
        QVERIFY(!rig.editor.control("bcfs")->isHidden());
        QCOMPARE(rig.editor.record().text("xh2"), QString("K"));

        // The set-point page is in front when the method changes. The test expects the change to
        // bring the first page forward as well as swapping the two method pages.
        pages->setCurrentIndex(3);
        rig.set("jdff", "寻找转换点法");
        QVERIFY(pages->isTabVisible(1));
        QVERIFY(!pages->isTabVisible(2));
        QCOMPARE(pages->currentIndex(), 0);
        QVERIFY(rig.part->page(Tfmszwdbj::Transition)->isAncestorOf(rig.part->allowedErrorEdit()));

        // The range text lc is not typed: it is put together from both limits and the unit, here
        // with the unit ℃ that a new record starts with.
        rig.set("lc0", "-50");
        rig.set("lc1", "150");
        QCOMPARE(rig.get("lc"), QString("-50～150℃"));
        rig.set("ezhi", "0.1");
        QVERIFY(rig.editor.control("ezhi")->isVisibleTo(&rig.editor));
    }

    void allowedError_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("accuracyClass");
        QTest::addColumn<QString>("resolution");
        QTest::addColumn<QString>("coefficient");
        QTest::addColumn<QString>("yxwc");
        QTest::addColumn<QString>("message");
        // Both results use the range 0 to 400. By class: 0.5 % of 400 is 2. By resolution: 0.2 %
        // of 400 is 0.8, plus the resolution 0.1 gives 0.9.
        QTest::newRow("class 0.5") << "按精度（精确度）计算" << "0.5" << "" << "" << "±2" << "";
        QTest::newRow("resolution") << "按分辨力计算" << "" << "0.1" << "0.2" << "±0.9" << "";
        QTest::newRow("coefficient missing") << "按分辨力计算" << "" << "0.1" << "" << "old"
                                             << "请输入正确的量程下限和上限、分辨力和最大允许误差系数！";
        QTest::newRow("no mode") << "" << "0.5" << "" << "" << "old" << "请选择计算方式！";
    }
    void allowedError()
    {
        QFETCH(QString, mode);
        QFETCH(QString, accuracyClass);
        QFETCH(QString, resolution);
        QFETCH(QString, coefficient);
        QFETCH(QString, yxwc);
        QFETCH(QString, message);
        TestEnv env;
        EditorRig rig;
        rig.set("lc0", "0");
        rig.set("lc1", "400");
        rig.set("jddj", accuracyClass);
        rig.set("fbl", resolution);
        rig.set("zdyxwc", coefficient);
        // The marker "old" shows what a refusal does to the field: the rows that end in a message
        // expect it still there, so neither a blank nor a partial result may be written.
        rig.part->allowedErrorEdit()->setText("old");
        rig.part->modeBox()->setCurrentText(mode);
        rig.editor.pages()->setCurrentIndex(2);
        QTest::mouseClick(rig.part->allowedErrorButton(), Qt::LeftButton);
        QCOMPARE(rig.part->allowedErrorEdit()->text(), yxwc);
        QCOMPARE(env.seam.infos, message.isEmpty() ? QStringList() : QStringList{message});
        // A refusal over a missing number jumps to the first page, where that field is. With no
        // mode chosen the page stays at 2, because the mode box is on the test page itself.
        QCOMPARE(rig.editor.pages()->currentIndex(), message.isEmpty() || mode.isEmpty() ? 2 : 0);
    }

    // A computation that asks for a missing input brings that input forward: a field on its
    // page with the focus in it, a reading as the current cell of its grid on its page.
    void missingInputComesForward_data()
    {
        QTest::addColumn<int>("method");     // the page whose computation runs
        QTest::addColumn<bool>("allowedError"); // "参数计算" rather than the page's computation
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("fields"); // "column=text" typed before
        QTest::addColumn<QString>("focused");   // the field asked for, or "" for a cell
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("row");          // the grid cell asked for
        QTest::addColumn<int>("column");
        // A complete set of inputs, so that each row below spoils exactly one thing and the
        // message can have no other cause.
        const QStringList filled{"lc0=0", "lc1=400", "fbl=0.1", "zdyxwc=0.2", "jddj=0.5", "ezhi=0"};
        // Returns the full list with one column blanked, or given another text. Matching on the
        // name with its "=" keeps a short column name from also hitting a longer one that starts
        // the same way.
        const auto without = [&](const QString &column, const QString &text = QString()) {
            QStringList out = filled;
            for (QString &f : out)
                if (f.startsWith(column + "="))
                    f = column + "=" + text;
            return out;
        };
        const int nominal = Tfmszwdbj::Nominal, setPoint = Tfmszwdbj::SetPoint, transition = Tfmszwdbj::Transition;
        // Row and column are -1 where a field is asked for. The pages are tab indexes: 0 for
        // fields of the basic page, 2 for the mode box while the nominal method is in use.
        QTest::newRow("参数计算: no mode") << nominal << true << "" << filled << "jiezhi" << 2 << -1 << -1;
        QTest::newRow("参数计算: coefficient missing") << nominal << true << "按分辨力计算" << without("zdyxwc") << "zdyxwc" << 0 << -1 << -1;
        QTest::newRow("参数计算: class missing") << transition << true << "按精度（精确度）计算" << without("jddj") << "jddj" << 0 << -1 << -1;
        QTest::newRow("参数计算: upper range no number") << nominal << true << "按分辨力计算" << without("lc1", "4OO") << "lc1" << 0 << -1 << -1;
        QTest::newRow("位式控制: resolution missing") << setPoint << false << "" << without("fbl") << "fbl" << 0 << -1 << -1;
        // Point 50 of 0, 50, 100: its cycle II up-stroke reading (row 4, column 4) is not taken.
        QTest::newRow("标称电量值法: reading missing") << nominal << false << "" << filled << "" << 2 << 4 << 4;
        // Set point 50: its lower switching value (row 1, column 2) is not taken.
        QTest::newRow("位式控制: switching value missing") << setPoint << false << "" << filled << "" << 3 << 1 << 2;
        // Point 100: cycle II A1' (row 5, column 6) is not taken.
        QTest::newRow("寻找转换点法: input missing") << transition << false << "" << filled << "" << 1 << 5 << 6;
    }
    void missingInputComesForward()
    {
        QFETCH(int, method);
        QFETCH(bool, allowedError);
        QFETCH(QString, mode);
        QFETCH(QStringList, fields);
        QFETCH(QString, focused);
        QFETCH(int, page);
        QFETCH(int, row);
        QFETCH(int, column);
        TestEnv env;
        EditorRig rig;
        // The usual range comes first and the row's fields are typed over it, so the upper limit
        // ends as 400 or as the row's faulty text.
        rig.range();
        for (const QString &f : fields)
            rig.set(qPrintable(f.section('=', 0, 0)), f.section('=', 1));
        const auto m = Tfmszwdbj::Method(method);
        // The transition page is hidden under the default method, so the method has to change
        // before that page can be brought to the front.
        if (m == Tfmszwdbj::Transition)
            rig.set("jdff", "寻找转换点法");
        QTableWidget *grid = rig.grid(m);
        // The grid is prepared with its gap even when the row tests "参数计算", which shows that this
        // computation does not ask for readings.
        if (m == Tfmszwdbj::Nominal)
            readingsTaken(rig, m, 4, 4);
        else if (m == Tfmszwdbj::SetPoint)
            RenderSetPointGrid(grid, {SetPointRow{"50", "50.4", "", "", "", "", ""}}, "0.00");
        else
            readingsTaken(rig, m, 5, 6);
        rig.editor.pages()->setCurrentWidget(rig.part->page(m));
        if (allowedError) {
            rig.part->modeBox()->setCurrentText(mode);
            QTest::mouseClick(rig.part->allowedErrorButton(), Qt::LeftButton);
        } else {
            rig.click(m, Tfmszwdbj::Compute);
        }
        // Exactly one message: the computation stops at the first missing input and does not go on
        // to report others.
        QCOMPARE(env.seam.infos.size(), 1);
        QCOMPARE(rig.editor.pages()->currentIndex(), page);
        vftest::checkComesForward(rig.editor, grid, focused, row, column);
    }

    // A reading typed as no number (a letter O, full-width digits of a Chinese input method, a
    // decimal comma, a stray letter) is refused by 保存 at its cell as the computation refuses
    // it: the page in front, the cell current, nothing saved. Corrected, the point gives its
    // error by hand: point 50 read 50.4 once, else 50 (the largest deviation 0.40; the digital
    // display's mean 50.1, error 0.10); point 100's A1' of cycle II 99.7, x − A = 0.30; set
    // point 50 switching at 50.4 and 49.8, (50.4 + 49.8) / 2 − 50 = 0.10 and |Δ| 0.60.
    void mistypedReadingRefusedAtSave_data()
    {
        QTest::addColumn<int>("module"); // 0 数字温度指示调节仪, 1 温度显示仪－数字
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("corrected");
        QTest::addColumn<QString>("error"); // at (row of the point, errorColumn)
        const int nominal = Tfmszwdbj::Nominal, transition = Tfmszwdbj::Transition, setPoint = Tfmszwdbj::SetPoint;
        // Point 50 of 0, 50, 100: its cycle II up-stroke reading; point 100: cycle II A1'; set
        // point 50: its lower switching value.
        QTest::newRow("标称电量值法 letter O") << 0 << nominal << 4 << 4 << "5O.4" << "50.4" << "0.40";
        QTest::newRow("标称电量值法 full-width") << 0 << nominal << 4 << 4 << "５０.４" << "50.4" << "0.40";
        QTest::newRow("标称电量值法 comma") << 0 << nominal << 4 << 4 << "50,4" << "50.4" << "0.40";
        QTest::newRow("标称电量值法 stray letter") << 0 << nominal << 4 << 4 << "50.4x" << "50.4" << "0.40";
        QTest::newRow("寻找转换点法 letter O") << 0 << transition << 5 << 6 << "99.O" << "99.7" << "0.30";
        QTest::newRow("寻找转换点法 full-width") << 0 << transition << 5 << 6 << "９９.７" << "99.7" << "0.30";
        QTest::newRow("寻找转换点法 comma") << 0 << transition << 5 << 6 << "99,7" << "99.7" << "0.30";
        QTest::newRow("寻找转换点法 stray letter") << 0 << transition << 5 << 6 << "a99.7" << "99.7" << "0.30";
        QTest::newRow("位式控制 letter O") << 0 << setPoint << 1 << 2 << "49.O" << "49.8" << "0.10";
        QTest::newRow("位式控制 full-width") << 0 << setPoint << 1 << 2 << "４９.８" << "49.8" << "0.10";
        QTest::newRow("位式控制 comma") << 0 << setPoint << 1 << 2 << "49,8" << "49.8" << "0.10";
        QTest::newRow("位式控制 stray letter") << 0 << setPoint << 1 << 2 << "49.8b" << "49.8" << "0.10";
        QTest::newRow("数字显示 letter O") << 1 << nominal << 4 << 4 << "5O.4" << "50.4" << "0.10";
        QTest::newRow("数字显示 full-width") << 1 << nominal << 4 << 4 << "５０.４" << "50.4" << "0.10";
        QTest::newRow("数字显示 comma") << 1 << nominal << 4 << 4 << "50,4" << "50.4" << "0.10";
        QTest::newRow("数字显示 stray letter") << 1 << nominal << 4 << 4 << "50.4x" << "50.4" << "0.10";
    }
    void mistypedReadingRefusedAtSave()
    {
        QFETCH(int, module);
        QFETCH(int, method);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, corrected);
        QFETCH(QString, error);
        const auto m = Tfmszwdbj::Method(method);
        TestEnv env;
        // Both modules share the page part, so the same grid steps run on either. They differ in
        // the error rule: the first reports the largest deviation, the second the deviation of the
        // mean, (50 + 50 + 50.4 + 50) / 4 - 50 = 0.10.
        EditorRig rig(0, 0, module == 0 ? SzwdConfig() : WdszConfig());
        rig.range();
        rig.set("ezhi", "0");
        rig.set("fbl", "0.1");
        rig.set("zdyxwc", "0.5");
        if (m == Tfmszwdbj::Transition)
            rig.set("jdff", "寻找转换点法");
        QTableWidget *grid = rig.grid(m);
        if (m == Tfmszwdbj::SetPoint)
            RenderSetPointGrid(grid, {SetPointRow{"50", "50.4", "49.8", "", "", "", ""}}, "0.00");
        else
            readingsTaken(rig, m, row, column);
        typeCell(grid, row, column, typed);
        // The grid takes the faulty text as typed. It is neither rejected nor altered on entry, so
        // the save and the computation are what has to stop it.
        QCOMPARE(cellText(grid, row, column), typed);
        const QString djlx = module == 0 ? "数字温度" : "温度数字";
        // Counts the saved records of this module's kind. A query that fails gives -1, so it can't
        // pass for "nothing saved" in the comparison with 0.
        const auto saved = [&] {
            QSqlQuery q(dm->ADOC);
            return q.exec("select count(*) from szwd where djlx='" + djlx + "'") && q.next() ? q.value(0).toInt() : -1;
        };

        // Another page and another cell are made current first; otherwise the later checks would
        // pass even if the refusal moved nothing.
        rig.editor.pages()->setCurrentIndex(0);
        grid->setCurrentCell(0, 0);
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        // Named as the grid's description names the cell, the text quoted.
        const QString refusal = rig.editor.numberCells(grid)->names(row, column) + "中的“" + typed + "”不是有效的数字！";
        QCOMPARE(env.seam.infos, QStringList{refusal});
        QCOMPARE(rig.editor.pages()->currentWidget(), rig.part->page(m));
        vftest::checkComesForward(rig.editor, grid, QString(), row, column);
        QCOMPARE(rig.editor.record().id(), 0);
        QCOMPARE(saved(), 0);

        // The computation refuses it alike, writing nothing.
        const int errorRow = m == Tfmszwdbj::Nominal ? 4 : row;
        // Where the error is shown depends on the grid. A nominal point has one error in column 6
        // of its first row, here row 4. A transition row has its own in column 9, and a set point
        // has it in column 4.
        const int errorColumn = m == Tfmszwdbj::Nominal ? 6 : m == Tfmszwdbj::Transition ? 9 : 4;
        grid->setCurrentCell(0, 0);
        rig.click(m, Tfmszwdbj::Compute);
        // The list collects messages over the whole test, so the second refusal makes two equal
        // entries. The count then stays at 2 through the corrected computation and the save, which
        // proves both went through without a message.
        QCOMPARE(env.seam.infos, (QStringList{refusal, refusal}));
        vftest::checkComesForward(rig.editor, grid, QString(), row, column);
        QCOMPARE(cellText(grid, errorRow, errorColumn), QString());

        typeCell(grid, row, column, corrected);
        rig.click(m, Tfmszwdbj::Compute);
        QCOMPARE(env.seam.infos.size(), 2);
        QCOMPARE(cellText(grid, errorRow, errorColumn), error);
        if (m == Tfmszwdbj::SetPoint)
            QCOMPARE(cellText(grid, 1, 6), QString("0.60"));
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QCOMPARE(env.seam.infos.size(), 2);
        QVERIFY(rig.editor.record().id() > 0);
        QCOMPARE(saved(), 1);
    }

    // A reading beyond the table once moved by e (type K ends at 1372 ℃) stops the computation
    // at its cell, named, with nothing written.
    void readingBeyondTheTableComesForward_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        // Point 50 of 0, 50, 100: its cycle II up-stroke reading.
        QTest::newRow("标称电量值法") << int(Tfmszwdbj::Nominal) << 4 << 4;
        // Point 100: cycle II A2.
        QTest::newRow("寻找转换点法") << int(Tfmszwdbj::Transition) << 4 << 6;
    }
    void readingBeyondTheTableComesForward()
    {
        QFETCH(int, method);
        QFETCH(int, row);
        QFETCH(int, column);
        TestEnv env;
        EditorRig rig;
        rig.range();
        // A correction e other than 0 makes the computation convert the readings through the type
        // K table, which is the step that a reading of 1400 can't pass.
        rig.set("ezhi", "0.1");
        const auto m = Tfmszwdbj::Method(method);
        if (m == Tfmszwdbj::Transition)
            rig.set("jdff", "寻找转换点法");
        readingsTaken(rig, m, row, column);
        QTableWidget *grid = rig.grid(m);
        typeCell(grid, row, column, "1400");
        // The last row is made current so that the move to the faulty cell is the computation's
        // doing.
        grid->setCurrentCell(grid->rowCount() - 1, 0);
        rig.click(m, Tfmszwdbj::Compute);
        QCOMPARE(env.seam.infos, QStringList{"读数 1400℃ 超出了 K 分度表的范围，无法按修正 e 换算！"});
        QCOMPARE(rig.get("sjzdwc"), QString());
        QCOMPARE(rig.editor.pages()->currentWidget(), rig.part->page(m));
        vftest::checkComesForward(rig.editor, grid, QString(), row, column);
    }

    // The checks before points, in their order, each ending on the first page.
    void pointChecks_data()
    {
        // The rows follow the order of the checks: range complete, range numeric, graduation,
        // compensation, table. In each row the inputs of the earlier checks are good, so its own
        // check is the one that answers.
        QTest::addColumn<QString>("lc1");
        QTest::addColumn<QString>("graduation");
        QTest::addColumn<QString>("compensation");
        QTest::addColumn<QString>("message");
        QTest::newRow("range incomplete") << "" << "热电偶 K" << "0° 恒温" << "请输入正确的量程下限和上限，以及量程单位";
        QTest::newRow("range not a number") << "1OO" << "热电偶 K" << "0° 恒温" << "“量程上限”中的“1OO”不是有效的数字！";
        QTest::newRow("no graduation") << "100" << "" << "0° 恒温" << "请选择分度号!";
        QTest::newRow("no compensation") << "100" << "热电偶 K" << "" << "请选择补偿方式!";
        // A resistance thermometer needs no compensation, so this row gets past that check with
        // the box empty. The empty message means that some refusal must appear but its text is not
        // compared.
        QTest::newRow("graduation without a table") << "100" << "热电阻 Xy9" << "" << "";
    }
    void pointChecks()
    {
        QFETCH(QString, lc1);
        QFETCH(QString, graduation);
        QFETCH(QString, compensation);
        QFETCH(QString, message);
        TestEnv env;
        EditorRig rig;
        rig.set("lc0", "0");
        rig.set("lc1", lc1);
        rig.set("fdh", graduation);
        rig.set("bcfs", compensation);
        rig.editor.pages()->setCurrentIndex(2);
        // Armed although no dialog is expected. If a check let the input through, the dialog would
        // be accepted and its points would show in the row count, instead of the test hanging on a
        // modal window.
        acceptPointDialogWhenOpen();
        rig.click(Tfmszwdbj::Nominal, Tfmszwdbj::Points);
        QCOMPARE(rig.grid(Tfmszwdbj::Nominal)->rowCount(), 3); // no point set
        QVERIFY(!env.seam.infos.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(env.seam.infos, QStringList{message});
            QCOMPARE(rig.editor.pages()->currentIndex(), 0);
        }
    }

    // A point beyond the graduation's table (type K ends at 1372 ℃) is named; no nominal
    // value 0 or half-table value is set.
    void pointBeyondTheTable()
    {
        TestEnv env;
        EditorRig rig;
        rig.set("lc0", "0");
        rig.set("lc1", "1400");
        rig.set("fdh", "热电偶 K");
        rig.set("bcfs", "0° 恒温");
        rig.editor.pages()->setCurrentIndex(2);
        acceptPointDialogWhenOpen();
        rig.click(Tfmszwdbj::Nominal, Tfmszwdbj::Points);
        // One point outside the table refuses the whole set: the lower points, which the table
        // does cover, are not entered either.
        QCOMPARE(rig.grid(Tfmszwdbj::Nominal)->rowCount(), 3); // no point set
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("温度 1400℃ 超出了 K 分度表的范围，无法计算标称电量值！")});
    }

    // Points 0, 25, 50, 75, 100 from the point dialog, with no up-stroke reading at the
    // lowest point and no down-stroke reading at the highest.
    void nominalPoints()
    {
        TestEnv env;
        EditorRig rig;
        rig.range();
        acceptPointDialogWhenOpen();
        rig.click(Tfmszwdbj::Nominal, Tfmszwdbj::Points);
        QTableWidget *grid = rig.grid(Tfmszwdbj::Nominal);
        // Five points of two rows each below the two header rows.
        QCOMPARE(grid->rowCount(), 12);
        QStringList points;
        for (int r = 2; r < 12; r += 2)
            points << cellText(grid, r, 0);
        QCOMPARE(points, (QStringList{"0.00", "25.00", "50.00", "75.00", "100.00"}));
        QCOMPARE(cellText(grid, 6, 1), QString("2.023")); // type K at 50 ℃
        QCOMPARE(cellText(grid, 2, 3), QString("-"));
        QCOMPARE(cellText(grid, 2, 4), QString("-"));
        // Row 11 is the last row, the down-stroke of the highest point. Together with row 2 it
        // closes two strokes in both cycles; rows 3 and 10, the other strokes of the same two
        // points, stay blank for readings.
        QCOMPARE(cellText(grid, 11, 3), QString("-"));
        QCOMPARE(cellText(grid, 11, 4), QString("-"));
        QCOMPARE(cellText(grid, 3, 3), QString());
        QCOMPARE(cellText(grid, 10, 3), QString());
        QVERIFY(env.seam.infos.isEmpty());
    }

    // Readings typed into the grid and "误差计算".
    void nominalErrors_data()
    {
        QTest::addColumn<QList<double>>("points");
        QTest::addColumn<QStringList>("readings"); // four per point
        QTest::addColumn<QString>("e");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QString>("sjzdwc");
        QTest::addColumn<QString>("message");
        // The deviations are 0.3, -0.4, 0.4 and -0.2. Two share the largest magnitude, and the
        // earlier one in this order is kept with its sign, hence -0.40. A comparison that let a
        // later equal value win would give 0.40.
        QTest::newRow("first of equal magnitudes")
            << QList<double>{25} << QStringList{"25.3", "24.6", "25.4", "24.8"} << "0" << QStringList{"-0.40"} << "-0.40" << "";
        // A "-" marks a stroke that is not taken and is passed over. The record's largest error is
        // chosen by magnitude among 0.20, -0.50 and 0.30 and keeps its sign.
        QTest::newRow("largest point error")
            << QList<double>{10, 20, 30} << QStringList{"10.2", "-", "10", "10", "19.5", "20", "20", "20", "30", "30.3", "30", "-"}
            << "0" << QStringList{"0.20", "-0.50", "0.30"} << "-0.50" << "";
        // A reading not taken is no reading of 0: named, nothing computed.
        QTest::newRow("blank reading stops")
            << QList<double>{40} << QStringList{"40", "", "40", "40"} << "0" << QStringList{""} << ""
            << "被检点 40.00 的“Ⅰ 下行程”尚未填写，请填写后再计算（空白不按 0 计）！";
        // e is added to the electrical value of a reading. Type K gives 4.096 mV at 100 ℃; with
        // 0.1 added, 4.196 mV lies at about 102.41 ℃, so a reading equal to its point still has an
        // error of 2.41.
        QTest::newRow("e on a type K reading of 100")
            << QList<double>{100} << QStringList{"100", "-", "100", "100"} << "0.1" << QStringList{"2.41"} << "2.41" << "";
        // The first point is faultless, yet its error is expected blank too: errors are written
        // after all points have been computed, not one by one.
        QTest::newRow("a reading that is no number")
            << QList<double>{10, 20} << QStringList{"10.2", "10", "10", "10", "2O", "20", "20", "20"} << "0"
            << QStringList{"", ""} << "" << "第2个检定点的“Ⅰ 上行程”中的“2O”不是有效的数字！";
        // A blank e is not taken as 0. It stops the computation with a request to enter it, while
        // an e with a decimal comma is refused as no number.
        QTest::newRow("e blank") << QList<double>{10} << QStringList{"10.2", "10", "10", "10"} << "" << QStringList{""} << ""
                                 << "请输入修正 e ！";
        QTest::newRow("e no number") << QList<double>{10} << QStringList{"10.2", "10", "10", "10"} << "0,1"
                                     << QStringList{""} << "" << "“修正 e”中的“0,1”不是有效的数字！";
    }
    void nominalErrors()
    {
        QFETCH(QList<double>, points);
        QFETCH(QStringList, readings);
        QFETCH(QString, e);
        QFETCH(QStringList, errors);
        QFETCH(QString, sjzdwc);
        QFETCH(QString, message);
        TestEnv env;
        EditorRig rig;
        rig.range();
        rig.set("ezhi", e);
        // The qualified name reaches the helper outside the class; without the "::" the slot
        // nominalPoints() would be found and the call would not compile.
        StoreNominalRows(*rig.editor.memoryTable("r_temp"), ::nominalPoints(points));
        rig.part->RenderGrid(Tfmszwdbj::Nominal);
        QTableWidget *grid = rig.grid(Tfmszwdbj::Nominal);
        for (int k = 0; k < points.size(); ++k)
            for (int i = 0; i < 4; ++i)
                typeCell(grid, 2 * k + 2 + i % 2, 3 + i / 2, readings.at(4 * k + i));
        rig.click(Tfmszwdbj::Nominal, Tfmszwdbj::Compute);
        QStringList shown;
        for (int k = 0; k < points.size(); ++k)
            shown << cellText(grid, 2 * k + 2, 6);
        QCOMPARE(shown, errors);
        QCOMPARE(rig.get("sjzdwc"), sjzdwc);
        QCOMPARE(env.seam.infos, message.isEmpty() ? QStringList() : QStringList{message});
    }

    void transitionErrors()
    {
        TestEnv env;
        EditorRig rig;
        rig.range();
        rig.set("jdff", "寻找转换点法");
        rig.set("ezhi", "0");
        // Point 100 takes rows 3 to 6 and point 50 rows 7 to 10. The points are stored in falling
        // order, and the grid keeps the order given.
        StoreTransitionRows(*rig.editor.memoryTable("r_temp3"),
                            TransitionRows({100, 50}, [](double) { return 0.0; }, "0.00"));
        rig.part->RenderGrid(Tfmszwdbj::Transition);
        QTableWidget *grid = rig.grid(Tfmszwdbj::Transition);
        // Point 100: A1 99.6 / 99.5, A2 100.2 / 99.8 (equal magnitudes), A1' and A2' exact.
        const QStringList cycleOne{"99.6", "100.2", "100", "100"}, cycleTwo{"99.5", "99.8", "100", "100"};
        for (int i = 0; i < 4; ++i) {
            typeCell(grid, 3 + i, 3, cycleOne.at(i));
            typeCell(grid, 3 + i, 6, cycleTwo.at(i));
        }
        for (int i = 0; i < 4; ++i) {
            typeCell(grid, 7 + i, 3, "50");
            typeCell(grid, 7 + i, 6, "50");
        }
        typeCell(grid, 7, 3, "x"); // the second point stops the computation
        // Taken after the faulty "x" is in place, so that any cell the refused computation touched
        // would show up as a difference.
        const QList<QStringList> typed = GridCells(grid);
        rig.click(Tfmszwdbj::Transition, Tfmszwdbj::Compute);
        QCOMPARE(env.seam.infos, QStringList{"第2个转换点的“Ⅰ A1”中的“x”不是有效的数字！"});
        // A computation that stops writes nothing, not even the results of the point before.
        QCOMPARE(GridCells(grid), typed);
        QCOMPARE(rig.get("sjzdwc"), QString());
        // The stop mended, both points are computed.
        env.seam.infos.clear();
        typeCell(grid, 7, 3, "50");
        rig.click(Tfmszwdbj::Transition, Tfmszwdbj::Compute);
        QCOMPARE(env.seam.infos, QStringList());
        // For A1 the deviations are 100 - 99.6 = 0.40 and 100 - 99.5 = 0.50, and the larger is
        // shown. For A2 they are -0.20 and 0.20, shown as 0.20.
        QCOMPARE(cellText(grid, 3, 9), QString("0.50"));
        QCOMPARE(cellText(grid, 4, 9), QString("0.20"));
        // Columns 4 and 7 hold |A1 - A2| of the two cycles: |99.6 - 100.2| = 0.60 and |99.5 -
        // 99.8| = 0.30.
        QCOMPARE(cellText(grid, 3, 4), QString("0.60"));
        QCOMPARE(cellText(grid, 3, 7), QString("0.30"));
    }

    void setPointErrors()
    {
        TestEnv env;
        EditorRig rig;
        rig.range();
        rig.set("fbl", "0.1");
        rig.set("zdyxwc", "0.5");
        StoreSetPointRows(*rig.editor.memoryTable("r_temp1"), {SetPointRow{"50"}, SetPointRow{"90"}});
        rig.part->RenderGrid(Tfmszwdbj::SetPoint);
        QTableWidget *grid = rig.grid(Tfmszwdbj::SetPoint);
        typeCell(grid, 1, 1, "50.4");
        typeCell(grid, 1, 2, "49.8");
        // The second row loses its set point while staying in the grid; it is then passed over
        // without a message, although its switching values are blank.
        typeCell(grid, 2, 0, "");
        rig.click(Tfmszwdbj::SetPoint, Tfmszwdbj::Compute);
        QCOMPARE(cellText(grid, 1, 4), QString("0.10"));
        QCOMPARE(cellText(grid, 1, 6), QString("0.60"));
        // The allowed error is 0.5 % of the range 0 to 100, which is 0.5, plus the resolution 0.1:
        // ±0.6. It needs no separate "参数计算" on this page.
        QCOMPARE(cellText(grid, 1, 3), QString("±0.6"));
        QCOMPARE(cellText(grid, 1, 5), QString("0.5"));
        QCOMPARE(cellText(grid, 2, 4), QString()); // a row without a set point is skipped
        typeCell(grid, 1, 2, "49,8");
        rig.click(Tfmszwdbj::SetPoint, Tfmszwdbj::Compute);
        // The list holds this one message, which also shows that the first computation above ended
        // without any.
        QCOMPARE(env.seam.infos, QStringList{"第1个设定点的“下切换值”中的“49,8”不是有效的数字！"});
    }

    // What keeps a run from starting: the refusal and no run window.
    void runRefusals_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QList<double>>("points");
        QTest::addColumn<QString>("graduation");
        QTest::addColumn<QString>("message");
        const QList<double> some{0, 50, 100};
        QTest::newRow("no calibrator") << 1 << "" << "416" << some << "热电偶 K" << "设备尚未联机，无法继续！";
        // Neither a calibrator nor a set point is there, and the message is about the points: on
        // this page they are checked before the link.
        QTest::newRow("set points before the link") << 2 << "" << "416" << QList<double>{} << "热电偶 K"
                                                    << "请选择需要检定的量程及检定点！";
        // Here a calibrator is linked, but its output module is cleared by the test. For model 026
        // that alone is enough to refuse the run.
        QTest::newRow("modular without output module") << 1 << "026A1" << "026" << some << "热电偶 K"
                                                       << "请退出本界面，重新选择通道后继续！";
        QTest::newRow("no points") << 1 << "416A1" << "416" << QList<double>{} << "热电偶 K" << "请选择需要检定的量程及检定点！";
        QTest::newRow("no graduation") << 0 << "416A1" << "416" << some << "" << "请选择分度号！";
        QTest::newRow("graduation not offered") << 1 << "416A1" << "416" << some << "热电偶 Z9" << "标准表没有该分度号的输出类型，无法继续！";
        // A single point is both the lowest and the highest, so it has neither an up-stroke nor a
        // down-stroke reading to take, and the list of steps comes out empty.
        QTest::newRow("a single point") << 1 << "416A1" << "416" << QList<double>{50} << "热电偶 K" << "没有需要执行的检定步骤！";
    }
    void runRefusals()
    {
        QFETCH(int, method);
        QFETCH(QString, device);
        QFETCH(QString, model);
        QFETCH(QList<double>, points);
        QFETCH(QString, graduation);
        QFETCH(QString, message);
        TestEnv env;
        useModel(*dm->Link, model);
        // The link is set up before the editor is built, so the editor sees the same calibrator
        // throughout. OutputModule is cleared for all rows, and the 416 rows show that this model
        // does not need it.
        dm->Link->DeviceId = device;
        dm->Link->OutputModule.clear();
        EditorRig rig;
        rig.range(graduation);
        auto *table = rig.editor.memoryTable("r_temp");
        // The points go into the tables of both methods, so either Run button finds its own.
        // r_temp1 is not filled here, which the set-point row relies on.
        StoreNominalRows(*table, ::nominalPoints(points));
        StoreTransitionRows(*rig.editor.memoryTable("r_temp3"), TransitionRows(points, [](double) { return 0.0; }, "0.00"));
        bool windowOpened = false;
        // A run window would be modal and would block the click for good. The zero timer fires
        // inside its event loop, notes that it opened and closes it, so a missing refusal fails
        // the test instead of hanging it.
        QTimer::singleShot(0, [&] {
            if (auto *run = qobject_cast<Tfmsc *>(QApplication::activeModalWidget())) {
                windowOpened = true;
                run->reject();
            }
        });
        rig.click(Tfmszwdbj::Method(method), Tfmszwdbj::Run);
        QVERIFY(!windowOpened);
        QCOMPARE(env.seam.infos, QStringList{message});
    }
};

// One record from points to export, with the simulated calibrator on the main link.
class TestSzwdRecord : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The shipped record carries the transition-point and set-point grids beside the nominal
    // one: a record of those methods reaches its template, read back from the produced file.
    void transitionAndSetPointGridsReachTheRecord()
    {
        TestEnv env;
        env.seam.documentsOpen = false;
        const QString templateName = QStringLiteral("数字温度指示调节仪检定记录.xlsx");
        QVERIFY(vftest::installShippedTemplate(templateName));
        EditorRig rig;
        rig.range();
        rig.set("jdff", "寻找转换点法");
        // The electrical values are made up as 0.04 per degree, so the sheet must show 50 * 0.04 =
        // 2.000 beside the first point.
        QList<TransitionRow> transition = TransitionRows({50, 100}, [](double t) { return t * 0.04; }, "0.00");
        transition[0].bzd[0][0] = "49.60";
        // A2' of cycle II at the second point. In the sheet it is found at column 6 and row index
        // 37 + 4 + 3 = 44, and the error wc[3] stands in the same row at column 9.
        transition[1].bzd[3][1] = "100.30";
        transition[1].wc[3] = "-0.30";
        StoreTransitionRows(*rig.editor.memoryTable("r_temp3"), transition);
        QList<SetPointRow> setPoints{{"10"}, {"50"}};
        setPoints[1].qhz1 = "50.4";
        setPoints[1].qhz2 = "49.8";
        StoreSetPointRows(*rig.editor.memoryTable("r_temp1"), setPoints);
        rig.part->RenderGrid(Tfmszwdbj::Transition);
        rig.part->RenderGrid(Tfmszwdbj::SetPoint);
        // Typed into the grid alone, after the drawing, and not stored in the memory table.
        // Finding it in the sheet shows that the export takes in what the grid shows at that
        // moment.
        typeCell(rig.grid(Tfmszwdbj::SetPoint), 2, 4, "0.10");

        ReportExport exporter(&rig.editor);
        QVERIFY(exporter.ExportRecord(templateName));
        XlsxTemplate book;
        QVERIFY(book.open(exporter.lastFile()));
        // Transition grid: from row 38 (A1 of the first point), four rows a point.
        QCOMPARE(book.cellText(0, 37), QString("50.00"));
        // cellText takes the column first and then the row, both counted from 0, so index 37 is
        // row 38 of the sheet.
        QCOMPARE(book.cellText(1, 37), QString("2.000"));
        QCOMPARE(book.cellText(2, 37), QString("A1"));
        QCOMPARE(book.cellText(2, 40), QString("A2'"));
        QCOMPARE(book.cellText(3, 37), QString("49.60"));
        QCOMPARE(book.cellText(0, 41), QString("100.00"));
        QCOMPARE(book.cellText(6, 44), QString("100.30")); // A2' of cycle II
        QCOMPARE(book.cellText(9, 44), QString("-0.30"));
        QCOMPARE(book.cellText(0, 34), QString("仪表显示值")); // the titles stay
        // Set-point grid: from row 60.
        QCOMPARE(book.cellText(0, 59), QString("10.00"));
        // Set points take one row each: index 59 for the first, 60 for the second. The row above
        // them and the result row below must keep the template's own text, which the last two
        // checks cover.
        QCOMPARE(book.cellText(0, 60), QString("50.00"));
        QCOMPARE(book.cellText(1, 60), QString("50.40"));
        QCOMPARE(book.cellText(2, 60), QString("49.80"));
        QCOMPARE(book.cellText(4, 60), QString("0.10"));
        QCOMPARE(book.cellText(0, 58), QString("设定点"));
        QCOMPARE(book.cellText(0, 62), QString("实际最大误差"));
    }

    // The standard picked with "标准设备" is a standard used: the export lists it first in the
    // standards block, then the list's standards; one that the list holds too is not repeated.
    void singleStandardReachesTheStandardsBlock_data()
    {
        QTest::addColumn<QString>("listed"); // name of the list's standard
        QTest::addColumn<QStringList>("block"); // names in the block's rows, top down
        QTest::newRow("another standard listed") << "多功能校准仪" << QStringList{"过程校验仪", "多功能校准仪", ""};
        QTest::newRow("the same standard listed") << "过程校验仪" << QStringList{"过程校验仪", "", ""};
    }
    void singleStandardReachesTheStandardsBlock()
    {
        QFETCH(QString, listed);
        QFETCH(QStringList, block);
        TestEnv env;
        env.seam.documentsOpen = false;
        const QString templateName = QStringLiteral("数字温度指示调节仪检定记录.xlsx");
        QVERIFY(vftest::installShippedTemplate(templateName));
        // Builds a row as the picker would return it. All the standard's columns are added first,
        // because QSqlRecord::setValue by name does nothing for a field the record does not have.
        const auto standard = [](const QString &name, const QString &number) {
            QSqlRecord row;
            for (const QString &column : StandardColumns())
                row.append(QSqlField(column, QMetaType(QMetaType::QString)));
            row.setValue("mc", name);
            row.setValue("bh", number);
            row.setValue("xh", QStringLiteral("QK-416"));
            row.setValue("zhyxq", QStringLiteral("2026-12-31"));
            return row;
        };
        const auto saved = Hooks().pickStandard;
        // Hooks() is shared by all tests, and a failing QCOMPARE leaves the function early. The
        // guard puts the old hook back on that path too; without it, later tests would call a
        // lambda whose captured locals are gone.
        auto restore = qScopeGuard([saved] { Hooks().pickStandard = saved; });
        EditorRig rig;
        Hooks().pickStandard = [&](QWidget *) { return std::optional<QSqlRecord>(standard("过程校验仪", "B-1")); };
        rig.editor.PickStandard(); // the single standard's fields
        Hooks().pickStandard = [&](QWidget *) {
            // The number goes with the name: the same standard comes back as "B-1" both times,
            // another one as "B-2". So the second data row really offers the same standard twice
            // and not just one of equal name.
            return std::optional<QSqlRecord>(standard(listed, listed == QStringLiteral("过程校验仪") ? "B-1" : "B-2"));
        };
        QPushButton *choose = nullptr;
        // The button is found by its caption, since the test has no accessor for it. If several
        // carried the caption, the last one found would be used.
        for (QPushButton *button : rig.editor.findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("选择"))
                choose = button;
        QVERIFY(choose);
        QTest::mouseClick(choose, Qt::LeftButton); // the list's "选择"
        // The standard picked first stays in its own fields and is not added to the list. Joining
        // the two is left to the export.
        QCOMPARE(rig.editor.R_bzj()->rowCount(), 1);
        QCOMPARE(rig.get("bzbmc"), QString("过程校验仪"));

        ReportExport exporter(&rig.editor);
        QVERIFY(exporter.ExportRecord(templateName));
        XlsxTemplate book;
        QVERIFY(book.open(exporter.lastFile()));
        // Row indexes 10 to 12 are the rows below the block's titles at index 9. The unused rows
        // are compared as well, so a standard listed twice would show up in one of them.
        QStringList names;
        for (int r = 10; r < 13; ++r)
            names << book.cellText(0, r);
        QCOMPARE(names, block);
        QCOMPARE(book.cellText(2, 10), QString("QK-416"));
        QCOMPARE(book.cellText(9, 10), QString("2026-12-31")); // the block spans the record's ten columns
        QCOMPARE(book.cellText(0, 9), QString("名称")); // the block's title row stays
    }

    // The cold-junction combo of a thermocouple is named, so "请选择补偿方式!" points at a
    // field the operator can find; it goes with its combo for a resistance thermometer.
    void compensationIsLabelled()
    {
        TestEnv env;
        EditorRig rig;
        QWidget *combo = rig.editor.control("bcfs");
        // The caption is looked up through its buddy, the field a label is tied to, so the test
        // does not depend on where the two stand on the page.
        QLabel *caption = nullptr;
        for (QLabel *label : rig.editor.findChildren<QLabel *>())
            if (label->buddy() == combo)
                caption = label;
        QVERIFY(caption);
        QCOMPARE(caption->text(), QString("补偿方式"));
        rig.set("fdh", "热电偶 K");
        QVERIFY(caption->isVisible() && combo->isVisible());
        // The limits are filled in so that the range check passes and the compensation check is
        // the first to refuse.
        rig.set("lc0", "0");
        rig.set("lc1", "100");
        rig.click(Tfmszwdbj::Nominal, Tfmszwdbj::Points);
        QCOMPARE(env.seam.infos, QStringList{"请选择补偿方式!"});
        rig.set("fdh", "热电阻 Pt100");
        QVERIFY(!caption->isVisible() && !combo->isVisible());
    }

    // Closing the editors of the digital modules hands a binary-family calibrator back from
    // remote operation (command 25 "0"); the analog editors send nothing.
    void closingHandsTheBinaryCalibratorBack_data()
    {
        QTest::addColumn<int>("module");
        QTest::addColumn<bool>("sends");
        QTest::newRow("JJG 617") << 0 << true;
        QTest::newRow("JJF 1664 digital") << 1 << true;
        QTest::newRow("JJG 951") << 2 << false;
        QTest::newRow("JJF 1664 analog") << 3 << false;
    }
    void closingHandsTheBinaryCalibratorBack()
    {
        QFETCH(int, module);
        QFETCH(bool, sends);
        vftest::BinaryRig rig;
        QVERIFY(rig.ok);
        const VerificationConfig config =
            module == 0 ? SzwdConfig() : module == 1 ? WdszConfig() : module == 2 ? MnwdConfig() : WdmnConfig();
        {
            // The editor lives in an inner block, so it is closed and destroyed before the traffic
            // is examined. Anything sent while closing is then already on its way.
            VerificationEditor editor(config);
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
            QTest::mouseClick(editor.cancelButton(), Qt::LeftButton); // "不保存"
        }
        if (sends) {
            // The command travels over the simulated link, so it is waited for. The exact
            // comparison after it also rules out a second switch command up to that moment.
            QVERIFY(waitFor([&] { return !rig.remote.switches.isEmpty(); }));
            QCOMPARE(rig.remote.switches, QList<int>{25});
        } else {
            // That nothing is sent can't be waited for, so a fixed time is given in which a late
            // command would arrive. The check covers any command, not just 25.
            qktest::wait(300);
            QVERIFY(rig.sim.received.isEmpty());
        }
    }

    // An indication typed into the run window as no number is refused at "完成", naming its
    // step: the window stays on that step showing it, with every other reading kept, so that
    // only it is typed again; corrected, the run hands back every reading. It never reaches
    // the grid, as typed or as the mask's 0.00 that would compute as a reading of 0.
    void mistypedRunReadingKept_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("letter O") << "5O.1";
        QTest::newRow("comma") << "50,1";
    }
    void mistypedRunReadingKept()
    {
        QFETCH(QString, typed);
        vftest::SerialRig rig;
        QVERIFY(rig.ok);
        EditorRig editor;
        editor.range();
        editor.set("ezhi", "0");
        acceptPointDialogWhenOpen();
        editor.click(Tfmszwdbj::Nominal, Tfmszwdbj::Points);
        // Cycle I up 25..100, down 75..0, cycle II the same; the second step (50, up) mistyped.
        const QStringList points{"25", "50", "75", "100", "75", "50", "25", "0",
                                 "25", "50", "75", "100", "75", "50", "25", "0"};
        QStringList readings = points;
        // Index 1 is the second step. Its correct reading differs from the point, so the final
        // grid shows whether the corrected value arrived or just the point's own value.
        readings[1] = QStringLiteral("50.1");
        // A check inside the timer callback could leave the callback but not this test. The driver
        // therefore reports its trouble as text, which is examined once the run window has closed.
        QString failure;
        QStringList seen;
        vftest::driveMistypedRunWhenOpen(rig.sim, readings, 1, typed, &failure, &seen);
        editor.click(Tfmszwdbj::Nominal, Tfmszwdbj::Run);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Recorded after "完成" was refused: the window is still open, it has gone back from the
        // last step to step 2 of 16, and the edit still shows the faulty text.
        QCOMPARE(seen, (QStringList{"open", "检测点：50.00， 当前 2/总计 16", typed}));
        QCOMPARE(rig.env.seam.infos,
                 QStringList{QStringLiteral("第2步（检测点 50.00，上行程） 的“读数”中的“%1”不是有效的数字！").arg(typed)});
        QTableWidget *grid = editor.grid(Tfmszwdbj::Nominal);
        // Row 6 is the up-stroke of the third point, 2 + 2 * 2, and column 3 is cycle I. The 75
        // checked next stands for the readings around the faulty one that must not be lost.
        QCOMPARE(cellText(grid, 6, 3), QString("50.10")); // w11 of 50
        QCOMPARE(cellText(grid, 8, 3), QString("75.00"));
    }

    // The nominal run resumed: the first run's sixteen readings typed (each point + 0.104); the
    // second run walks cycle I (steps 1-8) with "下一步" and types cycle II (point + 0.2000),
    // "完成". The question names 第1～8步; "保留" keeps cycle I as the first run left it,
    // "清除" leaves it blank; cycle II is the second run's either way. Every reading is finer
    // than the format ("0.00") and shows as typed, never rounded.
    void resumedRunAsksAboutStoredReadings_data()
    {
        QTest::addColumn<int>("choice");
        QTest::newRow("保留") << 0;
        QTest::newRow("清除") << 1;
    }
    void resumedRunAsksAboutStoredReadings()
    {
        QFETCH(int, choice);
        vftest::SerialRig rig;
        QVERIFY(rig.ok);
        EditorRig editor;
        editor.range();
        editor.set("ezhi", "0");
        acceptPointDialogWhenOpen();
        editor.click(Tfmszwdbj::Nominal, Tfmszwdbj::Points);
        const QStringList points{"25", "50", "75", "100", "75", "50", "25", "0",
                                 "25", "50", "75", "100", "75", "50", "25", "0"};
        QStringList first, sent;
        // The last digits are appended as text: 25 gives "25.1" and then "25.104". The cells are
        // compared character by character, and building the number in floating point could alter
        // its last digits.
        for (const QString &p : points)
            first << QString::number(p.toDouble() + 0.1) + QStringLiteral("04");
        QString failure;
        driveRunWhenOpen(rig.sim, first, &failure, &sent);
        editor.click(Tfmszwdbj::Nominal, Tfmszwdbj::Run);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QTableWidget *grid = editor.grid(Tfmszwdbj::Nominal);
        QCOMPARE(cellText(grid, 4, 3), QString("25.104")); // w11 of 25, step 1

        // The answer is queued before the run, because the question is asked inside it: 0 takes
        // "保留", 1 takes "清除".
        rig.env.seam.choices << choice;
        const qsizetype asked = rig.env.seam.questions.size();
        // The first run has already sent output commands, so those of the second are counted from
        // here, as the questions are from the line above.
        const int before = int(vftest::named(rig.sim, "OS").size());
        QTimer::singleShot(0, [&] {
            auto *run = qobject_cast<Tfmsc *>(QApplication::activeModalWidget());
            if (!run || !waitFor([&] { return run->setUpFinished(); }, 10000)) {
                failure = QStringLiteral("no run window");
                return;
            }
            for (int s = 0; s < 16 && failure.isEmpty(); ++s) {
                // The run sends one output command before those of its steps, so step 1 is reached
                // at two new commands and step 16 at seventeen. Waiting for them keeps the clicks
                // from overtaking the run.
                if (!waitFor([&] { return vftest::named(rig.sim, "OS").size() >= before + 2 + s; }, 3000))
                    failure = QStringLiteral("no output at step %1").arg(s + 1);
                if (s >= 8)
                    typeInto(run->readingEdit(), QString::number(points.at(s).toDouble() + 0.2) + QStringLiteral("000"));
                if (s + 1 < 16)
                    QTest::mouseClick(run->nextButton(), Qt::LeftButton);
            }
            QTest::mouseClick(run->finishButton(), Qt::LeftButton);
            // Closing the window here lets the outer click return, so the failure text can be
            // reported instead of the test hanging.
            if (run->isVisible()) {
                failure = QStringLiteral("the run stayed open");
                run->reject();
            }
        });
        editor.click(Tfmszwdbj::Nominal, Tfmszwdbj::Run);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QStringList questions = rig.env.seam.questions.mid(asked);
        QCOMPARE(questions.size(), 1);
        // The eight steps in a row are named as one range in a single question, not asked about
        // one at a time.
        QVERIFY2(questions.first().startsWith(QStringLiteral("第1～8步本次没有记录读数")), qPrintable(questions.first()));
        // 25.104 comes from the first run. Under "清除" the cell is blank, not 0.00, so a later
        // computation would ask for the reading instead of using a zero.
        QCOMPARE(cellText(grid, 4, 3), choice == 0 ? QString("25.104") : QString());
        QCOMPARE(cellText(grid, 7, 3), choice == 0 ? QString("50.104") : QString()); // w12 of 50, step 6
        QCOMPARE(cellText(grid, 4, 4), QString("25.2000"));                           // w21 of 25, step 9
    }

    // A value the record holds finer than the format (an adjustment value typed 0.505 at
    // "0.00") comes back from a run's redraw as it was, padded never rounded, and a save
    // stores it so.
    void runRedrawKeepsTypedValues()
    {
        vftest::SerialRig rig;
        QVERIFY(rig.ok);
        int id = 0;
        {
            EditorRig editor;
            editor.range();
            editor.set("ezhi", "0");
            acceptPointDialogWhenOpen();
            editor.click(Tfmszwdbj::Nominal, Tfmszwdbj::Points);
            // Column 5 holds the adjustment value, and row 4 is the first row of the second point,
            // 25. The run fills columns 3 and 4, so this cell is touched by the redraw alone.
            typeCell(editor.grid(Tfmszwdbj::Nominal), 4, 5, "0.505");
            QTest::mouseClick(editor.editor.saveButton(), Qt::LeftButton);
            QCOMPARE(editor.editor.result(), int(QDialog::Accepted));
            id = editor.editor.record().id();
        }
        // The record is opened again from the database, so the run starts from the stored value
        // and not from what the first editor still had in memory.
        EditorRig editor(id, 1);
        QTableWidget *grid = editor.grid(Tfmszwdbj::Nominal);
        QCOMPARE(cellText(grid, 4, 5), QString("0.505"));
        QStringList readings, sent;
        for (const QString &p : {"25", "50", "75", "100", "75", "50", "25", "0", "25", "50", "75", "100", "75", "50", "25", "0"})
            readings << p;
        QString failure;
        driveRunWhenOpen(rig.sim, readings, &failure, &sent);
        editor.click(Tfmszwdbj::Nominal, Tfmszwdbj::Run);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The reading typed as 25 is padded to 25.00 while 0.505 keeps its third decimal: the
        // format adds digits but takes none away.
        QCOMPARE(cellText(grid, 4, 3), QString("25.00"));
        QCOMPARE(cellText(grid, 4, 5), QString("0.505"));
        // ReadGrid carries the grid back into the memory table from which the record is saved. Row
        // 1 of that table is the second point, counted from 0.
        QVERIFY(editor.part->ReadGrid());
        QCOMPARE(editor.editor.memoryTable("r_temp")->value(1, "tzz"), QString("0.505"));
    }

    void nominalRecord()
    {
        vftest::SerialRig rig;
        QVERIFY(rig.ok);
        // The folder has to exist first: QFile::copy creates no directories. It also refuses to
        // overwrite, so the copy would fail if the template were already there.
        QVERIFY(QDir().mkpath(ReportTemplateFolder()));
        const QString templateName = QStringLiteral("数字温度指示调节仪检定记录.xlsx");
        QVERIFY(QFile::copy(QStringLiteral(QK_REPORT_TEMPLATE_DIR "/") + templateName,
                            ReportTemplateFolder() + QLatin1Char('/') + templateName));
        rig.env.seam.documentsOpen = false;

        // Held by a pointer so that the editor can be destroyed midway; what is checked afterwards
        // then comes from the database and not from an open editor.
        auto editor = std::make_unique<EditorRig>();
        editor->range();
        editor->set("ezhi", "0");
        editor->set("sbmc", "数字温度指示调节仪");
        acceptPointDialogWhenOpen();
        editor->click(Tfmszwdbj::Nominal, Tfmszwdbj::Points);
        QCOMPARE(editor->grid(Tfmszwdbj::Nominal)->rowCount(), 12);

        // The run: cycle I up 25..100, down 75..0, cycle II the same; each step's value on the
        // wire, the indication typed as the reading, "下一步" and at the end "完成".
        const QStringList expected{"25", "50", "75", "100", "75", "50", "25", "0",
                                   "25", "50", "75", "100", "75", "50", "25", "0"};
        QStringList readings, sent;
        for (int i = 0; i < expected.size(); ++i)
            readings << QString::number(expected.at(i).toDouble() + (i == 5 ? -0.3 : 0.1));
        QString failure;
        driveRunWhenOpen(rig.sim, readings, &failure, &sent);
        editor->click(Tfmszwdbj::Nominal, Tfmszwdbj::Run);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QStringList wanted;
        rig.link.SignalCode = "20"; // the run's type K (closing left the outputs at 0 V)
        // The expected commands are built with the link's own formatting, which depends on the
        // signal code set above. The literal texts checked below pin that formatting at the turn
        // from 100 down to 75.
        for (const QString &value : expected)
            wanted << QStringLiteral(":OS:1:20:%1:").arg(rig.link.FormatOutputValue(value.toDouble()));
        QCOMPARE(sent, wanted);
        QCOMPARE(vftest::named(rig.sim, "OS").first(), QString(":OS:1:20:0:1:0:")); // type K, 0° fixed
        QCOMPARE(sent.mid(3, 2), (QStringList{":OS:1:20:100.00:", ":OS:1:20:75.00:"}));

        QTableWidget *grid = editor->grid(Tfmszwdbj::Nominal);
        QCOMPARE(cellText(grid, 4, 3), QString("25.10"));  // w11 of 25
        QCOMPARE(cellText(grid, 7, 3), QString("49.70"));  // w12 of 50, cycle I down
        QCOMPARE(cellText(grid, 2, 3), QString("-"));
        typeCell(grid, 10, 5, "0.50"); // an adjustment value typed
        editor->click(Tfmszwdbj::Nominal, Tfmszwdbj::Compute);
        // At 50 the deviations are 0.10, -0.30, 0.10 and 0.10. The largest in magnitude is the
        // point's error and, as the other points have 0.10, the record's as well.
        QCOMPARE(cellText(grid, 6, 6), QString("-0.30"));
        QCOMPARE(editor->get("sjzdwc"), QString("-0.30"));
        QVERIFY(rig.env.seam.infos.isEmpty());

        QTest::mouseClick(editor->editor.saveButton(), Qt::LeftButton);
        QCOMPARE(editor->editor.result(), int(QDialog::Accepted));
        const int id = editor->editor.record().id();
        QVERIFY(id > 0);
        // The cell texts are copied out now, because the grid goes with the editor at the reset
        // below and its pointer may not be used after that.
        QVector<QStringList> before;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < grid->columnCount(); ++c)
                row << cellText(grid, r, c);
            before << row;
        }
        editor.reset();

        QSqlQuery q(dm->ADOC);
        QVERIFY(q.exec(QStringLiteral("select djlx, fdh, xh1, xh2, sjzdwc from szwd where id=%1").arg(id)) && q.next());
        QCOMPARE(q.value(0).toString(), QString("数字温度"));
        QCOMPARE(q.value(2).toString(), QString("热电偶"));
        QCOMPARE(q.value(3).toString(), QString("K"));
        QCOMPARE(q.value(4).toString(), QString("-0.30"));
        QVERIFY(q.exec(QStringLiteral("select count(*) from szwd_sub1 where fid=%1").arg(id)) && q.next());
        // One child row for each point: the two strokes and two cycles of a point are stored
        // together.
        QCOMPARE(q.value(0).toInt(), 5);

        EditorRig reopened(id, 1);
        QTableWidget *again = reopened.grid(Tfmszwdbj::Nominal);
        // The whole grid is compared cell by cell, headers and "-" cells included, so a value lost
        // or formatted anew between save and reopening is noticed.
        QCOMPARE(again->rowCount(), int(before.size()));
        for (int r = 0; r < again->rowCount(); ++r)
            for (int c = 0; c < again->columnCount(); ++c)
                QCOMPARE(cellText(again, r, c), before[r][c]);
        QCOMPARE(reopened.get("fdh"), QString("热电偶 K"));
        QCOMPARE(reopened.get("bcfs"), QString("0° 恒温"));

        ReportExport exporter(&reopened.editor);
        QVERIFY(exporter.ListTemplates().contains(templateName));
        QVERIFY(exporter.ExportRecord(templateName));
        XlsxTemplate book;
        QVERIFY(book.open(exporter.lastFile()));
        // The points start at row index 17 and take two rows each, as in the grid: 25 stands at
        // 19, 50 at 21 and 100 at 25. The down-stroke reading 49.70 of point 50 is therefore at 21
        // + 1 = 22.
        QCOMPARE(book.cellText(0, 19), QString("25.00"));  // advs1 column 0, second point
        QCOMPARE(book.cellText(3, 19), QString("25.10"));
        QCOMPARE(book.cellText(3, 22), QString("49.70"));
        QCOMPARE(book.cellText(5, 25), QString("0.50"));
        QCOMPARE(book.cellText(6, 21), QString("-0.30"));
        QCOMPARE(book.cellText(1, 62), QString("-0.30")); // 实际最大误差

        // The operator's way: the editor's "打印" menu offers the shipped template and exports.
        const int opened = rig.env.seam.documents.size();
        // Printing again must produce one further document. Its path differs from the first
        // export's, so the same record can be put out twice without losing the earlier file.
        QVERIFY(vftest::printWithTemplate(reopened.editor, templateName));
        QCOMPARE(rig.env.seam.documents.size(), opened + 1);
        XlsxTemplate printed;
        QVERIFY(printed.open(rig.env.seam.documents.last()));
        QCOMPARE(printed.cellText(1, 62), QString("-0.30"));
        QVERIFY(rig.env.seam.documents.last() != exporter.lastFile()); // a second file, none replaced
    }
};

// The three classes are declared with Q_OBJECT in this source file and not in a header, so the
// .moc file has to be included here, after them; without it their meta-object code would be
// missing at link time.
QK_TEST(TestIndicatorGrids)
QK_TEST(TestSzwdEditor)
QK_TEST(TestSzwdRecord)
#include "test_indicator_editor.moc"
