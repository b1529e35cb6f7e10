// The analog temperature display editor: its pages, the deviation and full-range points, runs
// and errors as the operator meets them, and one record run with the simulated calibrator,
// saved, reopened and exported through the shipped template.
#include "dblink.h"
#include "analog_grids.h"
#include "analog_display_math.h"
#include "editor_steps.h"
#include "numtext.h"
#include "process_window.h"
#include "reftables.h"
#include "report_export.h"
#include "test_registry.h"
#include "verification_editor.h"
#include "vf_rig.h"
#include "analog_display_editor.h"
#include "xlsx_template.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QSpinBox>
#include <QSqlQuery>

#include <tuple>

using namespace vftest;

namespace {

// Rig for one editor instance. The defaults open a new record; the save tests pass a stored id
// with edit mode 1 to reopen it. Cells are addressed by row and column of the page's QTableWidget,
// whose first two rows are titles, so data starts at row 2.
struct WdmnRig : ModuleEditorRig<Tfmwdmnbj> {
    explicit WdmnRig(int recordId = 0, int editMode = 0) : ModuleEditorRig(WdmnConfig(), recordId, editMode) {}
    void click(Tfmwdmnbj::Method method, IndicatorTestPages::Step step)
    {
        // The page goes to the front before the click, so the button is on a visible tab as it is
        // for the operator, whatever page an earlier step left current.
        editor.pages()->setCurrentWidget(part->page(method));
        QTest::mouseClick(part->button(method, step), Qt::LeftButton);
    }
    QTableWidget *grid(Tfmwdmnbj::Method method) const { return part->grid(method); }
    // Fills what the points and errors depend on. The lower limit is fixed at 0, so lc1 is also
    // the span. The correction e is set to "0" because a blank one stops the computation with a
    // message, as computeChecks shows.
    void range(const QString &lc1, const QString &graduation = QStringLiteral("热电偶 K"))
    {
        set("lc0", "0");
        set("lc1", lc1);
        set("fdh", graduation);
        set("bcfs", "0° 恒温");
        set("ezhi", "0");
    }
    // The points the dialog proposes, saved.
    void setPoints(Tfmwdmnbj::Method method)
    {
        // Arranged before the click, because it is the click that opens the dialog to be accepted.
        acceptPointDialogWhenOpen();
        click(method, IndicatorTestPages::Points);
    }
};

// The main link as a calibrator of the model with this identity leaves it (no transport).
void linkModel(const QString &model, const QString &device)
{
    // BuildModelSignalTypes takes no argument, so the model code has to be in place before it is
    // called. An empty device id stands for a calibrator not connected, which runRefusals uses.
    dm->Link->ModelCode = model;
    dm->Link->BuildModelSignalTypes();
    dm->Link->DeviceId = device;
}

// The run window's steps as the editor fills them, the window closed at once.
QList<ProcessStep> stepsOfRun(const std::function<void()> &start)
{
    // The zero timer is queued before start(), so it can fire inside the event loop of the modal
    // run window while start() is still waiting. The steps are copied before reject() ends the
    // window. If no run window is active the list stays empty, which runRefusals reads as a
    // refused run.
    QList<ProcessStep> steps;
    QTimer::singleShot(0, [&] {
        if (auto *run = qobject_cast<Tfmsc *>(QApplication::activeModalWidget())) {
            steps = run->r_sub;
            run->reject();
        }
    });
    start();
    return steps;
}

// One set value, 200 with the marks −20, 0 and +20, in the deviation rows.
void storeSetValue200(WdmnRig &rig)
{
    // Fills the memory table alone; the caller must call RenderGrid before it types into cells. In
    // the grid the marks then take two rows each, one per cycle: −20 in rows 2-3, 0 in rows 4-5
    // and +20 in rows 6-7.
    QList<analog::DeviationRow> rows(1);
    rows[0].bzz = "200";
    rows[0].pc[0] = "-20";
    rows[0].pc[1] = "0";
    rows[0].pc[2] = "+20";
    analog::StoreDeviationRows(*rig.editor.memoryTable("r_temp"), rows);
}

// Reference value as general number text, for the dlz field of rows built by hand. The grid shows
// it with three decimals, so expected texts are formatted separately.
QString ref(const QString &code, bool thermocouple, double t)
{
    return GeneralNumberText(ReferenceTableValue(code, thermocouple, t));
}

} // namespace

// Qt Test runs a slot once per row of the slot with the same name and the suffix _data. The tests
// build their own TestEnv and rig. Messages shown to the operator collect in env.seam.infos, so a
// count that does not grow proves that a later step raised no message.
class TestWdmnEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pages()
    {
        // Declared before the rig so that it outlives it: locals are destroyed in reverse order.
        TestEnv env;
        WdmnRig rig;
        QCOMPARE(rig.editor.windowTitle(), QString("温度显示仪－模拟"));
        QCOMPARE(rig.editor.objectName(), QString("fmwdmnbj"));
        QCOMPARE(rig.get("jdff"), QString("偏差指示"));
        QCOMPARE(visibleTabs(rig.editor.pages()), (QStringList{"基本信息", "偏差指示", "结论及其它信息"}));
        // Changing the method swaps the one test tab between the first and last pages; the other
        // method's tab is hidden.
        rig.set("jdff", "全量程指示");
        QCOMPARE(visibleTabs(rig.editor.pages()), (QStringList{"基本信息", "全量程指示", "结论及其它信息"}));
        // isVisibleTo asks whether the grid would show if the editor were shown, so the answer
        // does not depend on the window's own state.
        QVERIFY(!rig.grid(Tfmwdmnbj::OnOff)->isVisibleTo(&rig.editor));
        // No control is bound to these two columns in this editor, so the lookup yields null.
        QVERIFY(!rig.editor.control("sjzdwc"));
        QVERIFY(!rig.editor.control("lmd"));
        QCOMPARE(rig.editor.control("xszbdl")->property("Tag").toInt(), 145);

        rig.set("lc0", "0");
        rig.set("lc1", "400");
        rig.set("fbl", "1");
        rig.set("jddj", "1.5");
        // Span 400 at class 1.5 gives 400 × 1.5 / 100 = 6 for zdyxwc, and yxwc is half of it, 3.
        QTest::mouseClick(rig.part->allowedErrorButton(), Qt::LeftButton);
        QCOMPARE(rig.get("zdyxwc"), QString("±6"));
        QCOMPARE(rig.get("yxwc"), QString("±3"));
    }

    // Range 0..400 ℃, deviation 20: set values 40, 200, 360 with the marks -20, 0, +20; a run of
    // 24 steps, each rising step from the mark below and each falling one from the mark above.
    void deviationPointsAndRun()
    {
        TestEnv env;
        // A connected calibrator is needed for the run further down; the points can be set without
        // one.
        linkModel("416", "416A1");
        WdmnRig rig;
        rig.range("400");
        rig.setPoints(Tfmwdmnbj::Deviation);
        QTableWidget *grid = rig.grid(Tfmwdmnbj::Deviation);
        QVERIFY(env.seam.infos.isEmpty());
        // Two title rows and six rows for each of the three set values: three marks by two cycles.
        // The second set value therefore starts at row 8 and the third at row 14.
        QCOMPARE(grid->rowCount(), 20);
        QCOMPARE(cellText(grid, 2, 0), QString("40.00"));
        QCOMPARE(grid->rowSpan(2, 0), 6);
        QCOMPARE(cellText(grid, 14, 0), QString("360.00"));
        QCOMPARE((QStringList{cellText(grid, 2, 1), cellText(grid, 4, 1), cellText(grid, 6, 1)}),
                 (QStringList{"-20", "0", "+20"}));
        // The nominal value belongs to set value plus mark, not to the set value: 40 − 20 = 20 ℃
        // in row 2 and 40 + 20 = 60 ℃ in row 6.
        QCOMPARE(cellText(grid, 2, 2), FormatFloat("0.000", ReferenceTableValue("K", true, 20)));
        QCOMPARE(cellText(grid, 6, 2), FormatFloat("0.000", ReferenceTableValue("K", true, 60)));
        // Column 3 holds the rising readings. A rising stroke starts at the mark −20 and does not
        // end there, so that cell takes no reading and is locked.
        QCOMPARE(cellText(grid, 2, 3), QString("-"));
        QVERIFY(!(grid->item(2, 3)->flags() & Qt::ItemIsEditable));
        QVERIFY(grid->item(2, 7)->flags() & Qt::ItemIsEditable); // the error column's "-" is not locked

        const QList<ProcessStep> steps = stepsOfRun([&] { rig.click(Tfmwdmnbj::Deviation, IndicatorTestPages::Run); });
        // Three set values by two cycles by four steps.
        QCOMPARE(steps.size(), 24);
        QStringList starts, marks, fields;
        // jdd is the temperature a step starts from and bzd the one it ends at; xh names the field
        // that receives the reading and xc the stroke. The first four steps go 20 to 40 to 60 and
        // back to 20 around set value 40.
        for (int i = 0; i < 4; ++i) {
            starts << steps[i].jdd;
            marks << steps[i].bzd;
            fields << steps[i].xh + steps[i].xc;
        }
        QCOMPARE(starts, (QStringList{"20.00", "40.00", "60.00", "40.00"}));
        QCOMPARE(marks, (QStringList{"40.00", "60.00", "40.00", "20.00"}));
        QCOMPARE(fields, (QStringList{"xz11上行程", "xz13上行程", "xz23下行程", "xz21下行程"}));
        // A cycle passes through all three set values before the next begins, 3 × 4 = 12 steps, so
        // step 12 is back at set value 40 in cycle 2. Its fields are one higher than those of
        // cycle 1: xz12 after xz11, and xz22 after xz21.
        QCOMPARE(steps[12].jdd, QString("20.00"));
        QCOMPARE(steps[12].xh, QString("xz12"));
        QCOMPARE(steps[15].xh, QString("xz22"));
    }

    // Set value 200, deviation 20: means of the two cycles and errors with, on a second line, the
    // graduation's reference value at a temperature equal to the error, ref(error).
    void deviationErrors_data()
    {
        QTest::addColumn<QString>("graduation");
        QTest::addColumn<QString>("code");
        // ref(0.3) by hand from the published tables: K 0 ℃ 0.000 mV, 1 ℃ 0.039 mV; Pt100 0 ℃
        // 100.0000 Ω, 1 ℃ 100.3908 Ω.
        QTest::addColumn<QString>("atPoint3");
        // Linear between the two table entries: 0.3 × 0.039 = 0.0117 mV for K, and 100 + 0.3 ×
        // 0.3908 = 100.1172 Ω for Pt100. The carriage return separates the two lines within the
        // cell.
        QTest::newRow("thermocouple K") << "热电偶 K" << "K" << "0.30\r (0.0117)";
        QTest::newRow("resistance Pt100") << "热电阻 Pt100" << "Pt100" << "0.30\r (100.1172)";
    }
    void deviationErrors()
    {
        QFETCH(QString, graduation);
        QFETCH(QString, code);
        QFETCH(QString, atPoint3);
        const bool thermocouple = graduation.startsWith("热电偶");
        TestEnv env;
        WdmnRig rig;
        rig.range("400", graduation);
        storeSetValue200(rig);
        // The rows stored above reach the grid here; typing must come after it.
        rig.part->RenderGrid(Tfmwdmnbj::Deviation);
        QTableWidget *grid = rig.grid(Tfmwdmnbj::Deviation);
        typeCell(grid, 4, 3, "199.6");  // rising at 0, cycles 1 and 2
        typeCell(grid, 5, 3, "199.8");
        typeCell(grid, 6, 3, "220.4");  // rising at +20
        typeCell(grid, 7, 3, "220.2");
        typeCell(grid, 2, 5, "180.2");  // falling at -20
        typeCell(grid, 3, 5, "180");
        typeCell(grid, 4, 5, "200.2");  // falling at 0
        typeCell(grid, 5, 5, "200");
        rig.click(Tfmwdmnbj::Deviation, IndicatorTestPages::Compute);
        QVERIFY(env.seam.infos.isEmpty());
        // Mean of 199.6 and 199.8. The error is set value plus mark minus mean, 200 + 0 − 199.70 =
        // 0.30. Means and errors stand in the first of a mark's two rows.
        QCOMPARE(cellText(grid, 4, 4), QString("199.70"));
        const auto expected = [&](double error) {
            return FormatFloat("0.00", error) + "\r (" + FormatFloat("0.0000", ReferenceTableValue(code, thermocouple, error))
                   + ")";
        };
        // Checked first against the figure worked by hand, then against the table function, so
        // that the function can be relied on for the negative errors below.
        QCOMPARE(cellText(grid, 4, 7), atPoint3);
        QCOMPARE(cellText(grid, 4, 7), expected(0.3));
        QCOMPARE(cellText(grid, 6, 4), QString("220.30"));
        // 200 + 20 − 220.30 = −0.30. The second line takes the reference value at a negative
        // temperature, so the sign has to survive in both lines.
        QCOMPARE(cellText(grid, 6, 7), expected(-0.3));
        QCOMPARE(cellText(grid, 2, 6), QString("180.10"));
        QCOMPARE(cellText(grid, 2, 8), expected(-0.1)); // (200 − 20) − 180.1

        // Saved and opened again, the two-line texts stay where they were computed.
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        const int id = rig.editor.record().id();
        QVERIFY(id > 0);
        // A second editor loads the record from the database, so its grid shows what was stored
        // and not what the first editor still holds.
        WdmnRig reopened(id, 1);
        QCOMPARE(cellText(reopened.grid(Tfmwdmnbj::Deviation), 4, 7), expected(0.3));
        QCOMPARE(cellText(reopened.grid(Tfmwdmnbj::Deviation), 6, 7), expected(-0.3));
    }

    // Five points over 0..400 ℃: "-" where no stroke ends, 16 steps.
    void fullRangePointsAndRun()
    {
        TestEnv env;
        linkModel("416", "416A1");
        WdmnRig rig;
        rig.range("400");
        rig.set("jdff", "全量程指示");
        rig.setPoints(Tfmwdmnbj::FullRange);
        QTableWidget *grid = rig.grid(Tfmwdmnbj::FullRange);
        // Two title rows and two rows, one per cycle, for each of the five points.
        QCOMPARE(grid->rowCount(), 12);
        QCOMPARE(cellText(grid, 4, 0), QString("100.00"));
        QCOMPARE(cellText(grid, 4, 1), FormatFloat("0.000", ReferenceTableValue("K", true, 100)));
        // Even columns from 2 on belong to the rising stroke and odd ones from 3 on to the falling
        // stroke: readings in 2 and 3, errors in mV in 4 and 5, errors in ℃ in 6 and 7. No rising
        // stroke ends at 0 and no falling stroke ends at 400.
        for (const auto &[row, column] : {std::pair{2, 2}, {3, 2}, {2, 4}, {2, 6}, {10, 3}, {11, 3}, {10, 5}, {10, 7}})
            QCOMPARE(cellText(grid, row, column), QString("-"));
        // The opposite strokes do end at these two points, so their cells are blank and wait for a
        // reading.
        QCOMPARE(cellText(grid, 2, 3), QString());
        QCOMPARE(cellText(grid, 10, 2), QString());

        const QList<ProcessStep> steps =
            stepsOfRun([&] { rig.click(Tfmwdmnbj::FullRange, IndicatorTestPages::Run); });
        QStringList values;
        for (const ProcessStep &step : steps)
            values << step.jdd.left(step.jdd.indexOf('.'));
        QCOMPARE(values, (QStringList{"100", "200", "300", "400", "300", "200", "100", "0", "100", "200", "300", "400",
                                      "300", "200", "100", "0"}));
        // Eight steps make a cycle, so step 8 opens cycle 2 and step 15 closes it. Here the last
        // digit of the field is the cycle.
        QCOMPARE(steps[8].xh, QString("xz12"));
        QCOMPARE(steps[15].xh, QString("xz22"));
    }

    // At the scale point 100: errors in ℃ and in mV, the reading of larger magnitude.
    void fullRangeErrors_data()
    {
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("tempError");
        QTest::addColumn<double>("reading"); // the reading whose error is taken
        QTest::addColumn<QString>("message");
        // 100.4 decides and not 99.9: 100 − 100.4 = −0.40, where the second reading would give
        // 0.10.
        QTest::newRow("larger magnitude") << "99.9" << "-0.40" << 100.4 << "";
        // A reading not taken is no reading of 0: named, nothing computed.
        QTest::newRow("blank reading stops") << "" << "" << 0.0
                                             << "仪表示值 100.00 的“上行程 第2次”尚未填写，请填写后再计算（空白不按 0 计）！";
    }
    void fullRangeErrors()
    {
        QFETCH(QString, second);
        QFETCH(QString, tempError);
        QFETCH(double, reading);
        QFETCH(QString, message);
        TestEnv env;
        WdmnRig rig;
        rig.range("400");
        rig.set("jdff", "全量程指示");
        QList<analog::FullRangeRow> rows(2);
        rows[0].bzz = "0";
        rows[0].dlz = ref("K", true, 0);
        rows[1].bzz = "100";
        rows[1].dlz = ref("K", true, 100);
        // Puts the "-" into the strokes that do not end at the first and last rows. It has to run
        // on the finished list, before the rows are stored and drawn.
        display::MarkFullRangeEnds(rows);
        analog::StoreFullRangeRows(*rig.editor.memoryTable("r_temp3"), rows);
        rig.part->RenderGrid(Tfmwdmnbj::FullRange);
        QTableWidget *grid = rig.grid(Tfmwdmnbj::FullRange);
        typeCell(grid, 2, 3, "0.1"); // the falling stroke that ends at 0
        typeCell(grid, 3, 3, "0");
        typeCell(grid, 4, 2, "100.4");
        typeCell(grid, 5, 2, second);
        rig.click(Tfmwdmnbj::FullRange, IndicatorTestPages::Compute);
        QCOMPARE(env.seam.infos, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(cellText(grid, 4, 6), tempError);
        // In the blank case the empty error cell checked above is the whole result; there is no
        // error in mV to compare.
        if (!message.isEmpty())
            return;
        const double dlz = cellText(grid, 4, 1).toDouble(); // as the grid shows it
        // The error in mV is the nominal value minus the reference value at the reading. The
        // nominal value is taken with the three decimals of the cell, since a more exact one could
        // differ in the last digit.
        QCOMPARE(cellText(grid, 4, 4), FormatFloat("0.000", dlz - ReferenceTableValue("K", true, reading)));
        QCOMPARE(cellText(grid, 4, 5), QString("-")); // no falling stroke ends at the last point
        QCOMPARE(cellText(grid, 2, 4), QString("-"));
    }

    // A reading not taken stops the computation at its cell, the grid's current cell.
    void blankReadingComesForward_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("message");
        // Set value 200 (rows 2-7): falling at 0, cycle 2 (column 5, row b + 3).
        QTest::newRow("偏差指示") << int(Tfmwdmnbj::Deviation) << 5 << 5
                              << "设定值 200.00 偏差值 0 的“下行程 第2次”尚未填写，请填写后再计算（空白不按 0 计）！";
        // Scale point 100 (rows 4-5): falling, cycle 1.
        QTest::newRow("全量程指示") << int(Tfmwdmnbj::FullRange) << 4 << 3
                               << "仪表示值 100.00 的“下行程 第1次”尚未填写，请填写后再计算（空白不按 0 计）！";
    }
    void blankReadingComesForward()
    {
        QFETCH(int, method);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, message);
        TestEnv env;
        WdmnRig rig;
        rig.range("400");
        const auto m = Tfmwdmnbj::Method(method);
        QTableWidget *grid = rig.grid(m);
        QList<std::pair<int, int>> readings;
        if (m == Tfmwdmnbj::Deviation) {
            storeSetValue200(rig);
            // The cells that take a reading for the one set value: rising in rows 4 to 7 (marks 0
            // and +20), falling in rows 2 to 5 (marks −20 and 0).
            for (int k = 0; k < 4; ++k)
                readings << std::pair{4 + k, 3} << std::pair{2 + k, 5};
        } else {
            rig.set("jdff", "全量程指示");
            QList<analog::FullRangeRow> rows(3);
            for (int i = 0; i < 3; ++i) {
                rows[i].bzz = QString::number(100 * i);
                rows[i].dlz = ref("K", true, 100 * i);
            }
            display::MarkFullRangeEnds(rows);
            analog::StoreFullRangeRows(*rig.editor.memoryTable("r_temp3"), rows);
            readings << std::pair{2, 3} << std::pair{3, 3} << std::pair{4, 2} << std::pair{5, 2} << std::pair{4, 3}
                     << std::pair{5, 3} << std::pair{6, 2} << std::pair{7, 2};
        }
        rig.part->RenderGrid(m);
        // Fills all these cells but the one under test, so that it is the single blank the
        // computation can stop at. The readings' size does not matter, as nothing is computed.
        for (const auto &[r, c] : readings)
            if (r != row || c != column)
                typeCell(grid, r, c, "200");
        // Moves the current cell away from the expected one, so that finding it there afterwards
        // is the computation's doing.
        grid->setCurrentCell(grid->rowCount() - 1, 0);
        rig.click(m, IndicatorTestPages::Compute);
        QCOMPARE(env.seam.infos, QStringList{message});
        QCOMPARE(rig.editor.pages()->currentWidget(), rig.part->page(m));
        checkComesForward(rig.editor, grid, QString(), row, column);
    }

    // A reading typed as no number (a letter O for a zero, full-width digits of a Chinese input
    // method, a decimal comma, a stray letter) is refused at its cell, named, by the computation
    // and by the save alike: nothing is computed, nothing saved. Once corrected, the point gives
    // its published error: set value 200, rising at the mark 0 200.4 and 199.0, mean 199.70,
    // error 0.30 and, on its second line, K's 0.3 × 0.039 mV; scale point 200 read 205 rising,
    // −5.00 ℃ and 8.138 − 8.338 = −0.200 mV of the K table.
    void mistypedReadingRefused_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("place");
        const QString deviation = "设定值 200.00 偏差值 0 的“上行程 第1次”";
        const QString fullRange = "仪表示值 200.00 的“上行程 第1次”";
        // Plain ints, because the method column is declared as int and a data row must match the
        // column's type.
        const int d = Tfmwdmnbj::Deviation, f = Tfmwdmnbj::FullRange;
        QTest::newRow("偏差指示 letter O") << d << "2O0.4" << deviation;
        QTest::newRow("偏差指示 full-width") << d << "２００.４" << deviation;
        QTest::newRow("偏差指示 comma") << d << "200,4" << deviation;
        QTest::newRow("偏差指示 stray letter") << d << "200.4a" << deviation;
        QTest::newRow("全量程指示 letter O") << f << "2O5" << fullRange;
        QTest::newRow("全量程指示 full-width") << f << "２０５" << fullRange;
        QTest::newRow("全量程指示 comma") << f << "205,0" << fullRange;
        QTest::newRow("全量程指示 stray letter") << f << "205x" << fullRange;
    }
    void mistypedReadingRefused()
    {
        QFETCH(int, method);
        QFETCH(QString, typed);
        QFETCH(QString, place);
        TestEnv env;
        WdmnRig rig;
        rig.range("400");
        const auto m = Tfmwdmnbj::Method(method);
        QTableWidget *grid = rig.grid(m);
        // The readings of the fixture, the mistyped one first; then the cells that show a result.
        QList<std::tuple<int, int, QString>> readings;
        QList<std::pair<int, int>> results;
        QString corrected;
        if (m == Tfmwdmnbj::Deviation) {
            storeSetValue200(rig);
            corrected = "200.4";
            // The first entry must be the cell to be mistyped: it is read back with first() for
            // the row and column. The rest are valid readings, so that nothing else can cause a
            // refusal.
            readings = {{4, 3, corrected}, {5, 3, "199.0"}, {6, 3, "220"}, {7, 3, "220"},
                        {2, 5, "180"},     {3, 5, "180"},   {4, 5, "200"}, {5, 5, "200"}};
            results = {{4, 4}, {4, 7}, {6, 7}, {2, 8}, {4, 8}};
        } else {
            rig.set("jdff", "全量程指示");
            QList<analog::FullRangeRow> rows(3);
            for (int i = 0; i < 3; ++i) {
                rows[i].bzz = QString::number(200 * i);
                rows[i].dlz = ref("K", true, 200 * i);
            }
            display::MarkFullRangeEnds(rows);
            analog::StoreFullRangeRows(*rig.editor.memoryTable("r_temp3"), rows);
            corrected = "205";
            readings = {{4, 2, corrected}, {5, 2, "204"}, {4, 3, "200"}, {5, 3, "200"},
                        {2, 3, "0.1"},     {3, 3, "0"},   {6, 2, "400"}, {7, 2, "400"}};
            // Cells of several points and both strokes, so a computation that filled in the good
            // points before stopping would be noticed.
            results = {{4, 4}, {4, 5}, {4, 6}, {4, 7}, {2, 5}, {6, 4}};
        }
        rig.part->RenderGrid(m);
        for (const auto &[r, c, text] : readings)
            typeCell(grid, r, c, text);
        const auto [row, column, text] = readings.first();
        // Overwrites the good value typed by the loop above.
        typeCell(grid, row, column, typed);
        const QString message = place + "中的“" + typed + "”不是有效的数字！";

        grid->setCurrentCell(grid->rowCount() - 1, 0);
        rig.click(m, IndicatorTestPages::Compute);
        QCOMPARE(env.seam.infos, QStringList{message});
        QCOMPARE(rig.editor.pages()->currentWidget(), rig.part->page(m));
        checkComesForward(rig.editor, grid, QString(), row, column);
        for (const auto &[r, c] : results)
            QCOMPARE(cellText(grid, r, c), QString()); // nothing computed

        // Leaves the page and the cell again, so that the save has to bring both forward by
        // itself. The message list is not cleared, hence the same text twice.
        rig.editor.pages()->setCurrentIndex(0);
        grid->setCurrentCell(grid->rowCount() - 1, 0);
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QCOMPARE(env.seam.infos, (QStringList{message, message}));
        QCOMPARE(rig.editor.pages()->currentWidget(), rig.part->page(m));
        checkComesForward(rig.editor, grid, QString(), row, column);
        QCOMPARE(rig.editor.record().id(), 0);
        QSqlQuery q(dm->ADOC);
        // Asks the database as well as the record's id, so that a row written without the id being
        // set would show up.
        QVERIFY(q.exec("select count(*) from szwd where djlx='温度模拟'") && q.next());
        QCOMPARE(q.value(0).toInt(), 0); // nothing saved

        typeCell(grid, row, column, corrected);
        rig.click(m, IndicatorTestPages::Compute);
        // Still the two earlier refusals: the corrected reading raises no new message.
        QCOMPARE(env.seam.infos.size(), 2);
        if (m == Tfmwdmnbj::Deviation) {
            QCOMPARE(cellText(grid, 4, 4), QString("199.70"));
            QCOMPARE(cellText(grid, 4, 7), QString("0.30\r (0.0117)"));
        } else {
            // Of the readings 205 and 204 at scale point 200, 205 gives the error: 200 − 205 =
            // −5.00.
            QCOMPARE(cellText(grid, 4, 6), QString("-5.00"));
            QCOMPARE(cellText(grid, 4, 4), QString("-0.200"));
        }
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QCOMPARE(env.seam.infos.size(), 2);
        QVERIFY(rig.editor.record().id() > 0);
    }

    // What keeps a run from starting: the refusal and no run window.
    void runRefusals_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("message");
        QTest::newRow("no calibrator") << int(Tfmwdmnbj::Deviation) << "" << "416" << "设备尚未联机，无法继续！";
        QTest::newRow("modular, deviation") << int(Tfmwdmnbj::Deviation) << "026A1" << "026"
                                            << "请退出本界面，重新选择通道后继续！";
        QTest::newRow("modular, full range") << int(Tfmwdmnbj::FullRange) << "026A1" << "026"
                                             << "请退出本准界面，重新选择通道后继续！";
    }
    void runRefusals()
    {
        QFETCH(int, method);
        QFETCH(QString, device);
        QFETCH(QString, model);
        QFETCH(QString, message);
        TestEnv env;
        linkModel(model, device);
        // Sets the state the modular models are refused in: no output module chosen. It is cleared
        // here because the link is reached through dm and not created by this test.
        dm->Link->OutputModule.clear();
        WdmnRig rig;
        rig.range("400");
        if (method == Tfmwdmnbj::FullRange)
            rig.set("jdff", "全量程指示");
        rig.setPoints(Tfmwdmnbj::Method(method)); // no calibrator needed for points
        // A grid without points has three rows, as computeChecks shows. More than three proves
        // that points are present, so the refusal that follows is about the calibrator.
        QVERIFY(rig.grid(Tfmwdmnbj::Method(method))->rowCount() > 3);
        const QList<ProcessStep> steps =
            stepsOfRun([&] { rig.click(Tfmwdmnbj::Method(method), IndicatorTestPages::Run); });
        QVERIFY(steps.isEmpty());
        QCOMPARE(env.seam.infos, QStringList{message});
    }

    // The correction e is checked before the rows are looked at: with no points set, a blank e
    // still gives the message and brings the first page forward. Once it is given, an empty grid
    // computes without a message and keeps its three rows.
    void computeChecks()
    {
        TestEnv env;
        WdmnRig rig;
        rig.range("400");
        rig.set("ezhi", "");
        rig.click(Tfmwdmnbj::Deviation, IndicatorTestPages::Compute);
        QCOMPARE(env.seam.infos, QStringList{"请输入修正 e ！"});
        QCOMPARE(rig.editor.pages()->currentIndex(), 0);
        rig.set("ezhi", "0");
        rig.click(Tfmwdmnbj::Deviation, IndicatorTestPages::Compute); // no rows: nothing changes
        QCOMPARE(env.seam.infos.size(), 1);
        QCOMPARE(rig.grid(Tfmwdmnbj::Deviation)->rowCount(), 3);
    }
};

// Takes one record the whole way, each stage using the result of the one before: points, run,
// computation, save, database, reopened editor, exported workbook. A failure early on makes the
// later checks meaningless.
class TestWdmnRecord : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Full-range over three points: 8 searched steps on the simulated calibrator, errors,
    // save, reopen and export.
    void record()
    {
        SerialRig rig;
        QVERIFY(rig.ok);
        const QString templateName = QStringLiteral("温度显示仪（模拟）校准记录.xlsx");
        QVERIFY(installShippedTemplate(templateName));
        rig.env.seam.documentsOpen = false;

        // Held by pointer so that it can be destroyed after saving, before the stored record is
        // read and opened again.
        auto editor = std::make_unique<WdmnRig>();
        editor->range("100");
        editor->set("jdff", "全量程指示");
        // The dialog's own proposal is replaced: with three points over 0..100 the scale points
        // are 0, 50 and 100. ComputePoints must follow the change of the count for the list to
        // match it, and the grid then has 2 + 3 × 2 = 8 rows.
        acceptPointDialogWhenOpen([](PointDialog *dialog) {
            static_cast<Tfmjlcbj *>(dialog)->ejdd->setValue(3);
            dialog->ComputePoints();
        });
        editor->click(Tfmwdmnbj::FullRange, IndicatorTestPages::Points);
        QCOMPARE(editor->grid(Tfmwdmnbj::FullRange)->rowCount(), 8);

        // Rising 50, 100, falling 50, 0, twice; the operator records each output as it stands.
        const QStringList marks{"50", "100", "50", "0", "50", "100", "50", "0"};
        // One entry per step, in the order of the marks. Steps 0 and 4 are the rising readings at
        // 50 (50.2 and 50.3), steps 2 and 6 the falling ones (49.9 and 49.7), and step 3 ends at 0
        // with 0.1.
        const QStringList recorded{"50.2", "100.1", "49.9", "0.1", "50.3", "99.8", "49.7", "0.2"};
        QString failure;
        QStringList sent;
        // Arranged before the click, which opens the run window. Failures inside it are passed out
        // as text and checked once the click has returned.
        driveRunWhenOpen(rig.sim, recorded, &failure, &sent);
        editor->click(Tfmwdmnbj::FullRange, IndicatorTestPages::Run);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(sent.size(), marks.size());
        rig.link.SignalCode = "20"; // the run's type K (closing left the outputs at 0 V)
        QCOMPARE(sent.first(), QStringLiteral(":OS:1:20:%1:").arg(rig.link.FormatOutputValue(50)));
        QTableWidget *grid = editor->grid(Tfmwdmnbj::FullRange);
        QCOMPARE(cellText(grid, 4, 2), QString("50.20"));
        QCOMPARE(cellText(grid, 5, 2), QString("50.30"));
        QCOMPARE(cellText(grid, 4, 3), QString("49.90"));
        QCOMPARE(cellText(grid, 5, 3), QString("49.70"));
        QCOMPARE(cellText(grid, 2, 3), QString("0.10"));
        editor->click(Tfmwdmnbj::FullRange, IndicatorTestPages::Compute);
        // The reading farther from 50 gives the error in both strokes: rising 50 − 50.3 = −0.30,
        // falling 50 − 49.7 = 0.30.
        QCOMPARE(cellText(grid, 4, 6), QString("-0.30"));
        QCOMPARE(cellText(grid, 4, 7), QString("0.30"));
        QVERIFY(rig.env.seam.infos.isEmpty());

        QTest::mouseClick(editor->editor.saveButton(), Qt::LeftButton);
        QCOMPARE(editor->editor.result(), int(QDialog::Accepted));
        // Read before the editor is destroyed on the next line; the queries and the reopening
        // depend on it.
        const int id = editor->editor.record().id();
        editor.reset();
        QSqlQuery q(dm->ADOC);
        QVERIFY(q.exec(QStringLiteral("select djlx, jdff from szwd where id=%1").arg(id)) && q.next());
        QCOMPARE(q.value(0).toString(), QString("温度模拟"));
        QCOMPARE(q.value(1).toString(), QString("全量程指示"));
        // One stored row per scale point, in the order of the points. The first, 0, has "-" as its
        // rising reading, kept as text; the second, 50, carries the two errors in wc3 and hcwc.
        QVERIFY(q.exec(QStringLiteral("select xz11, wc3, xz21, hcwc from szwd_submn3 where fid=%1 order by id").arg(id)));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("-"));
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toString(), QString("-0.30"));
        QCOMPARE(q.value(3).toString(), QString("0.30"));

        WdmnRig reopened(id, 1);
        QCOMPARE(visibleTabs(reopened.editor.pages()), (QStringList{"基本信息", "全量程指示", "结论及其它信息"}));
        QCOMPARE(cellText(reopened.grid(Tfmwdmnbj::FullRange), 4, 6), QString("-0.30"));
        // Exports from the reopened editor, so the workbook shows what the database gave back.
        ReportExport exporter(&reopened.editor);
        QCOMPARE(exporter.ListTemplates(), QStringList{templateName});
        QVERIFY(exporter.ExportRecord(templateName));
        XlsxTemplate book;
        QVERIFY(book.open(exporter.lastFile()));
        // The first argument follows the grid's columns and the second is the sheet's row. The two
        // cycles of point 50 take rows 19 and 20, so 50.30, the rising reading of cycle 2, is in
        // row 20 and the errors are in row 19.
        QCOMPARE(book.cellText(0, 19), QString("50.00"));  // advs3 column 0, second point
        QCOMPARE(book.cellText(2, 20), QString("50.30"));
        QCOMPARE(book.cellText(6, 19), QString("-0.30"));
        QCOMPARE(book.cellText(7, 19), QString("0.30"));
    }
};

// The moc file is included after the classes because they are declared with Q_OBJECT in this
// source file and not in a header; without it their meta-object code would be missing at link
// time.
QK_TEST(TestWdmnEditor)
QK_TEST(TestWdmnRecord)
#include "test_analog_display_editor.moc"
