// The custom edition of the digital temperature indicator-controller: its computations against
// hand-computed values, its validity dates on month ends and 29 February, and one record taken
// from points through a run of the simulated calibrator to the saved, reopened, copied and
// exported record, read back from the produced workbooks.
#include "custom_indicator_editor.h"
#include "custom_indicator_grids.h"
#include "custom_indicator_math.h"
#include "custom_recorder_editor.h"
#include "custom_recorder_math.h"
#include "dblink.h"
#include "editor_steps.h"
#include "point_dialogs.h"
#include "process_window.h"
#include "record_store.h"
#include "report_export.h"
#include "test_registry.h"
#include "verification_editor.h"
#include "verification_hooks.h"
#include "verification_list.h"
#include "vf_rig.h"
#include "xlsx_book.h"
#include "xlsx_template.h"

#include <QApplication>
#include <QCheckBox>
#include <QScopeGuard>
#include <QSqlField>
#include <QSqlRecord>
#include <QTimer>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using vftest::acceptPointDialogWhenOpen;
using vftest::cellText;
using vftest::driveRunWhenOpen;
using vftest::typeCell;
using vftest::typeInto;
using vftest::waitFor;

namespace {

using Rig = vftest::ModuleEditorRig<Tfmcusckybbj>;

// e moves a reading by 1 ℃: a linear table of 0.04 mV/℃ read both ways.
indicator::Correction linearCorrection(double e)
{
    using L = indicator::Correction::Lookup;
    return indicator::Correction(
        e, QStringLiteral("K"), [](double t, double *x) { *x = t * 0.04; return L::Found; },
        [](double x, double *t) { *t = x / 0.04; return L::Found; });
}

custom::NominalPointCells point(const QString &s, const QStringList &readings)
{
    custom::NominalPointCells c;
    c.point = s;
    c.standard = s;
    for (int k = 0; k < 4; ++k)
        c.readings[k] = readings.value(k);
    return c;
}

// Fields as "column=text"; a drop-down list given no text is left with nothing chosen, as a
// record stored without the choice shows it.
template <typename EditorRig>
void setFields(EditorRig &rig, const QStringList &fields)
{
    for (const QString &f : fields) {
        const QString column = f.section('=', 0, 0), text = f.section('=', 1);
        if (auto *box = qobject_cast<QComboBox *>(rig.editor.control(column)); box && text.isEmpty())
            box->setCurrentIndex(-1);
        else
            rig.set(qPrintable(column), text);
    }
}

// Cells as "row,column=text", typed as the operator types them; the operator then leaves the
// grid, so no cell is current before the computation.
void typeCells(QTableWidget *grid, const QStringList &cells)
{
    for (const QString &c : cells) {
        const QString place = c.section('=', 0, 0);
        typeCell(grid, place.section(',', 0, 0).toInt(), place.section(',', 1).toInt(), c.section('=', 1));
    }
    grid->setCurrentCell(-1, -1);
}

// A refusal of the editions' pages and where it leaves the operator: the columns of the test's
// table after its own, the case read from them, and the check after the button.
struct RefusalCase {
    int step;
    QStringList fields, cells; // cells over the readings all typed
    QString message, focused;  // focused: the field named, else row and column of the cell
    int row, column;
};
void addRefusalColumns()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
}
RefusalCase fetchRefusal()
{
    QFETCH(int, step);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, cells);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    QFETCH(int, row);
    QFETCH(int, column);
    return {step, fields, cells, message, focused, row, column};
}
void checkRefusal(const vftest::SerialRig &rig, VerificationEditor &editor, const QTableWidget *grid,
                  const RefusalCase &c)
{
    QCOMPARE(rig.env.seam.infos, QStringList{c.message});
    vftest::checkComesForward(editor, grid, c.focused, c.row, c.column);
    QVERIFY(vftest::named(rig.sim, "OS").isEmpty()); // nothing was run
}

// The rows of a page of the indicator edition, drawn, and the cells that take every reading:
// points 50 (rows 3-4) and 100 (rows 5-6) read at their point, 调整前 (columns 5-6) and 调整后
// (7-8); or set point 50 (rows 2-4) switching at 50.4 and 49.8 in its first cycle.
QStringList indicatorPage(vftest::ModuleEditorRig<Tfmcusckybbj> &editor, Tfmcusckybbj::Page p)
{
    QStringList cells;
    if (p == Tfmcusckybbj::Nominal) {
        QList<custom::NominalRow> rows(2);
        rows[0].jdd = rows[0].bzz = "50";
        rows[1].jdd = rows[1].bzz = "100";
        custom::StoreNominalRows(*editor.editor.memoryTable("r_temp"), rows);
        editor.part->RenderGrid(p);
        for (int r = 3; r < 7; ++r)
            for (int c = 5; c < 9; ++c)
                cells << QStringLiteral("%1,%2=%3").arg(r).arg(c).arg(r < 5 ? "50" : "100");
    } else {
        custom::StoreSetPointRows(*editor.editor.memoryTable("r_temp1"), QList<custom::SetPointRow>(3, {"50"}));
        editor.part->RenderGrid(p);
        cells << "2,2=50.4" << "2,4=49.8";
    }
    return cells;
}

// Channel 1 of the recorder edition at 0, 25, 50, 75 and 100, drawn (trace rows 2-6, reading
// rows 7-11), and the cells that take every reading at its point, 调整前 (columns 3-4) and 调整后
// (5-6).
QStringList recorderChannel(vftest::ModuleEditorRig<Tfmcusjlybj> &editor)
{
    MemoryTable &table = *editor.editor.memoryTable("r_temp");
    for (const customrecorder::PointRow &p : customrecorder::PointRows(1, {"0", "25", "50", "75", "100"}, "0.00")) {
        const int r = table.appendRow();
        table.setValue(r, "jdd", p.jdd);
        table.setValue(r, "bz", p.bz);
    }
    editor.part->RenderGrid();
    QStringList cells;
    for (int r = 2; r < 12; ++r)
        for (int c = 3; c < 7; ++c)
            cells << QStringLiteral("%1,%2=%3").arg(r).arg(c).arg(25 * ((r - 2) % 5));
    return cells;
}

// The rows of an edition's records in the database.
int savedRecords(const QString &djlx)
{
    QSqlQuery q(dm->ADOC);
    return q.exec("select count(*) from szwd where djlx='" + djlx + "'") && q.next() ? q.value(0).toInt() : -1;
}

// 保存 with the first page in front refuses the cell: the message, the cell current on its page
// in front, nothing saved.
void checkSaveRefused(const TestEnv &env, VerificationEditor &editor, QTableWidget *grid, const QString &message,
                      int row, int column, const QString &djlx)
{
    editor.pages()->setCurrentIndex(0);
    grid->setCurrentCell(-1, -1);
    QTest::mouseClick(editor.saveButton(), Qt::LeftButton);
    QCOMPARE(env.seam.infos, QStringList{message});
    QVERIFY(editor.pages()->currentWidget()->isAncestorOf(grid));
    vftest::checkComesForward(editor, grid, QString(), row, column);
    QCOMPARE(editor.record().id(), 0);
    QCOMPARE(savedRecords(djlx), 0);
}

QDateTime day(const char *text)
{
    return QDateTime(QDate::fromString(QLatin1String(text), QStringLiteral("yyyy-MM-dd")), QTime(9, 30));
}

} // namespace

class TestCustomIndicatorMath : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requiredAccuracy_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("300: 0.6 is below 1.1") << 300.0 << "±1.10";
        QTest::newRow("1000") << 1000.0 << "±2.00";
        QTest::newRow("550: 1.1 exactly") << 550.0 << "±1.10";
        QTest::newRow("600") << 600.0 << "±1.20";
        QTest::newRow("-200: signed") << -200.0 << "±1.10";
        QTest::newRow("-1000: signed, not magnitude") << -1000.0 << "±1.10";
    }
    void requiredAccuracy()
    {
        QFETCH(double, value);
        QFETCH(QString, shown);
        QCOMPARE(custom::RequiredAccuracyText(value, "0.00"), shown);
    }

    void nominalPoint_data()
    {
        QTest::addColumn<QString>("standard");
        QTest::addColumn<QStringList>("readings");
        QTest::addColumn<double>("e");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<bool>("upper");
        // errors S - r: -1.0, 0.5, -1.5, -0.2
        QTest::newRow("largest of four") << "300" << QStringList{"301.0", "299.5", "301.5", "300.2"} << 0.0 << "-1.50"
                                         << "301.50" << "不通过" << true;
        // errors -1.2, 1.2, 0, 0: the earlier wins; equal strokes give the lower row
        QTest::newRow("ties") << "100" << QStringList{"101.2", "98.8", "100", "100"} << 0.0 << "-1.20" << "101.20"
                              << "不通过" << false;
        // "-" reads as the standard value
        QTest::newRow("dash") << "100" << QStringList{"-", "100.5", "-", "99.9"} << 0.0 << "-0.50" << "100.50"
                              << "通过" << false;
        // |error| equal to the required accuracy passes
        QTest::newRow("at the limit") << "1000" << QStringList{"1002", "1000", "1000", "1000"} << 0.0 << "-2.00"
                                      << "1002.00" << "通过" << true;
        // e = 0.04 mV moves every reading up by 1 ℃ through the table: errors -1, -1, -1, -0.5;
        // both strokes -1: the lower row
        QTest::newRow("corrected") << "300" << QStringList{"300", "300", "300", "299.5"} << 0.04 << "-1.00" << "301.00"
                                   << "通过" << false;
    }
    void nominalPoint()
    {
        QFETCH(QString, standard);
        QFETCH(QStringList, readings);
        QFETCH(double, e);
        QFETCH(QString, error);
        QFETCH(QString, maximum);
        QFETCH(QString, verdict);
        QFETCH(bool, upper);
        custom::NominalComputation result;
        const indicator::Outcome outcome =
            custom::ComputeNominal({point(standard, readings)}, linearCorrection(e), "0.00", "调整前", &result);
        QVERIFY2(outcome.ok, qPrintable(outcome.message));
        QCOMPARE(result.points.size(), 1);
        QCOMPARE(result.points[0].error, error);
        QCOMPARE(result.points[0].maximum, maximum);
        QCOMPARE(result.points[0].verdict, verdict);
        QCOMPARE(result.points[0].upperStroke, upper);
        QCOMPARE(result.maxError, error);
    }

    void largestPointError()
    {
        custom::NominalComputation result;
        QVERIFY(custom::ComputeNominal({point("100", {"99.7", "100", "100", "100"}),
                                        point("100", {"100.8", "100", "100", "100"}),
                                        point("100", {"99.5", "100", "100", "100"})},
                                       linearCorrection(0), "0.00", "调整前", &result)
                    .ok);
        QCOMPARE(result.maxError, QString("-0.80"));
    }

    // A reading not taken is not a reading of 0, and a typo is named: nothing is computed.
    void unreadableReadings_data()
    {
        QTest::addColumn<QStringList>("readings");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("blank") << QStringList{"100", "", "100", "100"}
                               << QStringList{"检定点 100", "调整后 Ⅰ 下行程", "空白不按 0 计"};
        QTest::newRow("not a number") << QStringList{"100", "100", "1O0", "100"}
                                      << QStringList{"检定点 100", "Ⅱ 上行程", "1O0"};
    }
    void unreadableReadings()
    {
        QFETCH(QStringList, readings);
        QFETCH(QStringList, named);
        custom::NominalComputation result;
        result.maxError = "kept";
        const indicator::Outcome outcome =
            custom::ComputeNominal({point("100", readings)}, linearCorrection(0), "0.00", "调整后", &result);
        QVERIFY(!outcome.ok);
        for (const QString &part : named)
            QVERIFY2(outcome.message.contains(part), qPrintable(outcome.message));
        QCOMPARE(result.maxError, QString("kept"));
    }

    void setPoints_data()
    {
        QTest::addColumn<QStringList>("setPoints");
        QTest::addColumn<QStringList>("switching"); // upper, lower of cycles 1..3 per set point
        QTest::addColumn<int>("cycles");
        QTest::addColumn<QString>("accuracyClass");
        QTest::addColumn<QString>("lc1");
        QTest::addColumn<QStringList>("expected"); // E, D per set point, then scz0..scz3
        // (101 + 99) / 2 - 100 = 0, |99 - 101| = 2; the cycles not run count as the set point
        QTest::newRow("one cycle") << QStringList{"100"} << QStringList{"101.0", "99.0", "", "", "", ""} << 1 << "0.5"
                                   << "1000" << QStringList{"0.00", "2.00", "±5.00", "0.00", "5.00", "2.00"};
        // 50: errors 0.3, 0.3, 0.2 (first kept), differentials 1.4, 1.0, 2.0
        // 80: errors -0.2, 0.4, -0.2, differentials 1.4, 1.2, 0.8
        QTest::newRow("three cycles")
            << QStringList{"50", "80"}
            << QStringList{"51", "49.6", "50.8", "49.8", "51.2", "49.2", "80.5", "79.1", "81", "79.8", "80.2", "79.4"}
            << 3 << "1.0" << "100"
            << QStringList{"0.30", "2.00", "0.40", "1.40", "±1.00", "0.40", "1.00", "2.00"};
    }
    void setPoints()
    {
        QFETCH(QStringList, setPoints);
        QFETCH(QStringList, switching);
        QFETCH(int, cycles);
        QFETCH(QString, accuracyClass);
        QFETCH(QString, lc1);
        QFETCH(QStringList, expected);
        QList<custom::SetPointCycleCells> cells;
        for (int i = 0; i < setPoints.size(); ++i) {
            custom::SetPointCycleCells c;
            c.setPoint = setPoints[i];
            for (int j = 0; j < 3; ++j) {
                c.upper[j] = switching.value(6 * i + 2 * j);
                c.lower[j] = switching.value(6 * i + 2 * j + 1);
            }
            cells << c;
        }
        custom::SetPointComputation result;
        const indicator::Outcome outcome =
            custom::ComputeSetPoints(cells, cycles, accuracyClass, "0", lc1, "0.00", &result);
        QVERIFY2(outcome.ok, qPrintable(outcome.message));
        QStringList got;
        for (int i = 0; i < setPoints.size(); ++i)
            got << result.errors[i] << result.differentials[i];
        got << result.allowedError << result.maxError << result.allowedDifferential << result.maxDifferential;
        QCOMPARE(got, expected);
    }

    void blankSwitchingValueInACycleRun()
    {
        custom::SetPointCycleCells c;
        c.setPoint = "100";
        c.upper[0] = "101";
        c.lower[0] = "99";
        custom::SetPointComputation result;
        const indicator::Outcome outcome = custom::ComputeSetPoints({c}, 2, "0.5", "0", "1000", "0.00", &result);
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.message.contains("设定点 100") && outcome.message.contains("第2次上切换值"),
                 qPrintable(outcome.message));
        // A range 1000 to 0 would allow −5, 1000 to 1000 nothing.
        c.upper[1] = "101";
        c.lower[1] = "99";
        for (const char *lower : {"1000", "1000.0"}) {
            const bool reversed = QLatin1String(lower) == QLatin1String("1000");
            QCOMPARE(custom::ComputeSetPoints({c}, 2, "0.5", lower, reversed ? "0" : "1000", "0.00", &result).message,
                     QStringLiteral("请输入正确的量程信息！"));
        }
    }

    void runSteps()
    {
        // Two points: 1 up, 2 up, 2 down, 1 down, twice.
        QList<int> points;
        QStringList fields;
        for (const indicator::RunStep &s : custom::NominalRunSteps({"10", "20"}, false, "0.00")) {
            points << s.row;
            fields << s.field;
        }
        QCOMPARE(points, (QList<int>{0, 1, 1, 0, 0, 1, 1, 0}));
        QCOMPARE(fields, (QStringList{"w11", "w11", "w12", "w12", "w21", "w21", "w22", "w22"}));
        QCOMPARE(custom::NominalRunSteps({"10"}, true, "0.00").at(3).field, QString("w42"));
        // Two set points, three cycles: 12 steps, cycle by cycle, into row set point × 3 + cycle.
        const QList<indicator::RunStep> onOff = custom::SetPointRunSteps({"10", "50"}, 3, "0.0");
        QCOMPARE(onOff.size(), 12);
        QList<int> rows;
        QStringList strokes;
        for (const indicator::RunStep &s : onOff) {
            rows << s.row;
            strokes << s.stroke;
        }
        QCOMPARE(rows, (QList<int>{0, 0, 3, 3, 1, 1, 4, 4, 2, 2, 5, 5}));
        QCOMPARE(strokes.mid(0, 4), (QStringList{"上切换", "下切换", "上切换", "下切换"}));
        QCOMPARE(onOff.at(2).output, QString("50.0"));
    }

    // A new record is valid three months less a day; QDate clamps to the month's last day.
    void validUntil_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<int>("months");
        QTest::addColumn<QDate>("until");
        QTest::newRow("30 Nov + 3") << day("2024-11-30") << 3 << QDate(2025, 2, 27);
        QTest::newRow("29 Feb + 3") << day("2024-02-29") << 3 << QDate(2024, 5, 28);
        QTest::newRow("30 Nov 2023 + 3 (leap February)") << day("2023-11-30") << 3 << QDate(2024, 2, 28);
        QTest::newRow("29 Feb + 12") << day("2024-02-29") << 12 << QDate(2025, 2, 27);
    }
    void validUntil()
    {
        QFETCH(QDateTime, from);
        QFETCH(int, months);
        QFETCH(QDate, until);
        QCOMPARE(ValidUntil(from, months).date(), until);
    }
};

// The custom recorder edition's rows, channel runs and errors.
class TestCustomRecorderMath : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowsAndChannelSteps()
    {
        using namespace customrecorder;
        QCOMPARE(RowLabel(2, false), QString("2通道记录\r Recorder Channel 2    ℃"));
        QCOMPARE(ShortLabel(RowLabel(12, true)), QString("12通道测量"));
        const QList<PointRow> rows = PointRows(2, {"0", "50", "100", "150", "200"}, "0.0");
        QCOMPARE(rows.size(), 20);
        QCOMPARE(rows.at(5).bz, RowLabel(1, true));
        QCOMPARE(rows.at(10).jdd, QString("0.0"));
        QCOMPARE(rows.at(10).bz, RowLabel(2, false));
        QList<int> order;
        QStringList fields;
        const QList<indicator::RunStep> steps = ChannelSteps(rows, 2, false, "0.0");
        for (const indicator::RunStep &step : steps) {
            order << step.row;
            fields << step.field;
        }
        QCOMPARE(order, (QList<int>{10, 11, 12, 13, 14, 14, 13, 12, 11, 10, 15, 16, 17, 18, 19, 19, 18, 17, 16, 15}));
        QCOMPARE(fields.mid(3, 4), (QStringList{"w11", "w11", "w21", "w21"}));
        QCOMPARE(steps.at(0).stroke, QString("2通道记录:上行程"));
        QCOMPARE(steps.at(15).stroke, QString("2通道测量:下行程"));
        QCOMPARE(steps.at(4).output, QString("200.0"));
        QCOMPARE(ChannelSteps(rows, 1, true, "0.0").at(5).field, QString("w41"));
        QVERIFY(ChannelSteps(rows, 3, false, "0.0").isEmpty());
    }

    void errors_data()
    {
        QTest::addColumn<QString>("point");
        QTest::addColumn<QString>("up");
        QTest::addColumn<QString>("down");
        QTest::addColumn<QStringList>("expected"); // required, error, verdict, "up"/"down" column
        // deviations p - r: -1.5, 1.0
        QTest::newRow("upward larger") << "100" << "101.5" << "99.0"
                                       << QStringList{"±1.10", "-1.50", "不符合No Pass", "up"};
        // 0.6 and -0.6: the error is the upward one, the column the downward one
        QTest::newRow("tie") << "100" << "99.4" << "100.6" << QStringList{"±1.10", "0.60", "符合Pass", "down"};
        // "-" reads as the point: 0 and 1.1; 0.002 × 600 = 1.2
        QTest::newRow("dash, 600") << "600" << "-" << "598.9" << QStringList{"±1.20", "1.10", "符合Pass", "down"};
        // a negative point keeps 1.1: 1.2 exceeds it
        QTest::newRow("negative point") << "-50" << "-51.2" << "-50" << QStringList{"±1.10", "1.20", "不符合No Pass", "up"};
    }
    void errors()
    {
        QFETCH(QString, point);
        QFETCH(QString, up);
        QFETCH(QString, down);
        QFETCH(QStringList, expected);
        QList<customrecorder::RowResult> results;
        const indicator::Outcome outcome =
            customrecorder::ComputeRows({{point, up, down}}, linearCorrection(0), "0.00", &results);
        QVERIFY2(outcome.ok, qPrintable(outcome.message));
        const customrecorder::RowResult &r = results.at(0);
        QCOMPARE((QStringList{r.required, r.error, r.verdict, r.upColumn ? "up" : "down"}), expected);
    }

    void blankReadingStops()
    {
        QList<customrecorder::RowResult> results;
        const indicator::Outcome outcome = customrecorder::ComputeRows(
            {{"100", "100", "100"}, {"150", "150", ""}, {"", "", ""}}, linearCorrection(0), "0.00", &results);
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.message.contains("标准 150") && outcome.message.contains("下行程显示值"),
                 qPrintable(outcome.message));
        QVERIFY(results.isEmpty());
    }
};

class TestCustomIndicatorEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newRecordAndDates()
    {
        TestEnv env;
        Rig rig(CustomIndicatorConfig(), 0, 0);
        QCOMPARE(rig.get("wg"), QString("好"));
        QCOMPARE(rig.get("jdff"), QString("否"));
        QCOMPARE(rig.get("bzbclfw"), QString("调整前"));
        QCOMPARE(rig.get("bzbbh"), QString("1"));
        QCOMPARE(rig.get("xmlx"), QString("检定证书"));
        QCOMPARE(rig.editor.verdictBox()->count(), 2);
        QVERIFY(rig.editor.standardsGrid()->isHidden());
        QCOMPARE(vftest::visibleTabs(rig.editor.pages()),
                 (QStringList{"基本信息", "标称电量值法", "位式控制", "结论及其它信息"}));
        auto *from = qobject_cast<QDateTimeEdit *>(rig.editor.control("jdrq"));
        auto *until = qobject_cast<QDateTimeEdit *>(rig.editor.control("jsrq"));
        QCOMPARE(until->date(), QDate::currentDate().addMonths(3).addDays(-1));
        // A changed date gives a year less a day.
        from->setDate(QDate(2024, 3, 10));
        QCOMPARE(until->date(), QDate(2025, 3, 9));
        from->setDate(QDate(2024, 2, 29));
        QCOMPARE(until->date(), QDate(2025, 2, 27));
        // The spin buttons: three months, no day taken off.
        auto *later = rig.editor.findChild<QToolButton *>("jsrqLater");
        auto *earlier = rig.editor.findChild<QToolButton *>("jsrqEarlier");
        until->setDate(QDate(2024, 11, 30));
        QTest::mouseClick(later, Qt::LeftButton);
        QCOMPARE(until->date(), QDate(2025, 2, 28));
        until->setDate(QDate(2024, 11, 30));
        QTest::mouseClick(earlier, Qt::LeftButton);
        QCOMPARE(until->date(), QDate(2024, 8, 30));
        until->setDate(QDate(2024, 2, 29));
        QTest::mouseClick(later, Qt::LeftButton);
        QCOMPARE(until->date(), QDate(2024, 5, 29));
    }

    // Both custom editions hand a binary-family calibrator back when the editor closes.
    void closingHandsTheBinaryCalibratorBack_data()
    {
        QTest::addColumn<bool>("recorder");
        QTest::newRow("indicator-controller") << false;
        QTest::newRow("process recorder") << true;
    }
    void closingHandsTheBinaryCalibratorBack()
    {
        QFETCH(bool, recorder);
        vftest::BinaryRig rig;
        QVERIFY(rig.ok);
        {
            VerificationEditor editor(recorder ? CustomRecorderConfig() : CustomIndicatorConfig());
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
            QTest::mouseClick(editor.cancelButton(), Qt::LeftButton); // "不保存"
        }
        QVERIFY(waitFor([&] { return !rig.remote.switches.isEmpty(); }));
        QCOMPARE(rig.remote.switches, QList<int>{25});
    }

    void correctionFlag_data()
    {
        QTest::addColumn<QString>("e");
        QTest::addColumn<QString>("flag");
        QTest::newRow("0") << "0" << "否";
        QTest::newRow("0.0 is not exactly 0") << "0.0" << "是";
        QTest::newRow("0.012") << "0.012" << "是";
        QTest::newRow("cleared") << "" << "否";
    }
    void correctionFlag()
    {
        QFETCH(QString, e);
        QFETCH(QString, flag);
        TestEnv env;
        Rig rig(CustomIndicatorConfig(), 0, 0);
        typeInto(rig.editor.control("ezhi"), "5");
        QCOMPARE(rig.get("jdff"), QString("是"));
        typeInto(rig.editor.control("ezhi"), e);
        QCOMPARE(rig.get("jdff"), flag);
    }

    void runRefusals()
    {
        vftest::SerialRig rig;
        QVERIFY(rig.ok);
        Rig editor(CustomIndicatorConfig(), 0, 0);
        // No point yet.
        QTest::mouseClick(editor.part->button(Tfmcusckybbj::Nominal, 1), Qt::LeftButton);
        QCOMPARE(rig.env.seam.infos.value(0), QString("请选择需要检定的量程及检定点！"));
        QTest::mouseClick(editor.part->button(Tfmcusckybbj::SetPoint, 1), Qt::LeftButton);
        QCOMPARE(rig.env.seam.infos.value(1), QString("请选择需要检定的量程及检定点！"));
        // A graduation the calibrator does not offer starts no run.
        custom::NominalRow row;
        row.jdd = row.bzz = "50";
        custom::StoreNominalRows(*editor.editor.memoryTable("r_temp"), {row});
        editor.set("fdh", "热电偶 Q");
        QTest::mouseClick(editor.part->button(Tfmcusckybbj::Nominal, 1), Qt::LeftButton);
        QCOMPARE(rig.env.seam.infos.value(2), QString("标准表没有该分度号的输出类型，无法继续！"));
        QVERIFY(vftest::named(rig.sim, "OS").isEmpty());
    }

    // Each refusal of the two pages brings forward what it names: the cell of the reading, the
    // standard value or the set point, or the field to choose.
    void refusalComesForward_data()
    {
        QTest::addColumn<int>("page");
        addRefusalColumns(); // step: 1 过程执行, 2 误差计算
        const int nominal = Tfmcusckybbj::Nominal, setPoint = Tfmcusckybbj::SetPoint;
        const QString blank = QStringLiteral("尚未填写，请填写后再计算（空白不按 0 计）！");
        // Points 50 (rows 3-4) and 100 (rows 5-6); 调整前 in columns 5-6, 调整后 in 7-8.
        QTest::newRow("标称电量值法: reading blank")
            << nominal << 2 << QStringList{} << QStringList{"6,6="}
            << "检定点 100.00 的“调整前 Ⅱ 下行程”" + blank << "" << 6 << 6;
        QTest::newRow("标称电量值法: reading no number")
            << nominal << 2 << QStringList{} << QStringList{"4,5=5O"}
            << "“检定点 50.00”的调整前 Ⅰ 下行程中的“5O”不是有效的数字！" << "" << 4 << 5;
        QTest::newRow("标称电量值法: as-left reading blank")
            << nominal << 2 << QStringList{"bzbclfw=调整后"} << QStringList{"5,7="}
            << "检定点 100.00 的“调整后 Ⅰ 上行程”" + blank << "" << 5 << 7;
        QTest::newRow("标称电量值法: standard value no number")
            << nominal << 2 << QStringList{} << QStringList{"3,2=abc"}
            << "“检定点 50.00”的标准值中的“abc”不是有效的数字！" << "" << 3 << 2;
        QTest::newRow("标称电量值法: reading beyond the table")
            << nominal << 2 << QStringList{"ezhi=0.01"} << QStringList{"5,5=1400"}
            << "读数 1400℃ 超出了 K 分度表的范围，无法按修正 e 换算！" << "" << 5 << 5;
        QTest::newRow("标称电量值法: 是否调整 not chosen")
            << nominal << 1 << QStringList{"bzbclfw="} << QStringList{} << "请选择是否调整!" << "bzbclfw" << -1 << -1;
        // Set point 50 on rows 2-4, one per cycle; 上切换 in column 2, 下切换 in column 4.
        QTest::newRow("位式控制: switching value blank")
            << setPoint << 2 << QStringList{} << QStringList{"2,4="}
            << "设定点 50.00 的“第1次下切换值”" + blank << "" << 2 << 4;
        QTest::newRow("位式控制: set point no number")
            << setPoint << 2 << QStringList{} << QStringList{"2,0=5O"} << "设定点中的“5O”不是有效的数字！" << "" << 2 << 0;
        QTest::newRow("位式控制: 循环次数 not chosen")
            << setPoint << 1 << QStringList{"bzbbh="} << QStringList{} << "请选择循环次数（1～3）!" << "bzbbh" << -1 << -1;
    }
    void refusalComesForward()
    {
        QFETCH(int, page);
        const RefusalCase c = fetchRefusal();
        vftest::SerialRig rig;
        QVERIFY(rig.ok);
        Rig editor(CustomIndicatorConfig(), 0, 0);
        setFields(editor, {"lc0=0", "lc1=100", "fdh=热电偶 K", "bcfs=0° 恒温", "jddj=0.5", "ezhi=0"});
        const auto p = Tfmcusckybbj::Page(page);
        QTableWidget *grid = editor.part->grid(p);
        typeCells(grid, indicatorPage(editor, p) + c.cells);
        setFields(editor, c.fields);
        QTest::mouseClick(editor.part->button(p, c.step), Qt::LeftButton);
        checkRefusal(rig, editor.editor, grid, c);
    }

    // A reading or switching value typed as no number (a letter O, full-width digits of a
    // Chinese input method, a decimal comma, a stray letter), 调整前 or 调整后, is refused by 保存
    // at its cell in the computation's words, nothing saved. Corrected, by hand: point 50 read
    // 50.3 once, else at its point, S − r = −0.30; set point 50 switching at 50.4 and 49.8 in its
    // one cycle, (50.4 + 49.8) / 2 − 50 = 0.10; and the record saves.
    void mistypedReadingRefusedAtSave_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("adjusted");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("corrected");
        QTest::addColumn<QString>("error"); // at the row of the point, column 11 (5 for a set point)
        const int nominal = Tfmcusckybbj::Nominal, setPoint = Tfmcusckybbj::SetPoint;
        const QString found = "“检定点 50.00”的调整前 Ⅰ 下行程", left = "“检定点 50.00”的调整后 Ⅱ 上行程";
        const QString lower = "“设定点 50.00”的第1次下切换值";
        QTest::newRow("调整前 letter O") << nominal << "调整前" << 4 << 5 << "5O.3" << found << "50.3" << "-0.30";
        QTest::newRow("调整前 full-width") << nominal << "调整前" << 4 << 5 << "５０.３" << found << "50.3" << "-0.30";
        QTest::newRow("调整前 comma") << nominal << "调整前" << 4 << 5 << "50,3" << found << "50.3" << "-0.30";
        QTest::newRow("调整前 stray letter") << nominal << "调整前" << 4 << 5 << "50.3x" << found << "50.3" << "-0.30";
        QTest::newRow("调整后 letter O") << nominal << "调整后" << 3 << 8 << "5O.3" << left << "50.3" << "-0.30";
        QTest::newRow("调整后 full-width") << nominal << "调整后" << 3 << 8 << "５０.３" << left << "50.3" << "-0.30";
        QTest::newRow("调整后 comma") << nominal << "调整后" << 3 << 8 << "50,3" << left << "50.3" << "-0.30";
        QTest::newRow("调整后 stray letter") << nominal << "调整后" << 3 << 8 << "50.3x" << left << "50.3" << "-0.30";
        QTest::newRow("位式控制 letter O") << setPoint << "调整前" << 2 << 4 << "49.O" << lower << "49.8" << "0.10";
        QTest::newRow("位式控制 full-width") << setPoint << "调整前" << 2 << 4 << "４９.８" << lower << "49.8" << "0.10";
        QTest::newRow("位式控制 comma") << setPoint << "调整前" << 2 << 4 << "49,8" << lower << "49.8" << "0.10";
        QTest::newRow("位式控制 stray letter") << setPoint << "调整前" << 2 << 4 << "4x9.8" << lower << "49.8" << "0.10";
    }
    void mistypedReadingRefusedAtSave()
    {
        QFETCH(int, page);
        QFETCH(QString, adjusted);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, place);
        QFETCH(QString, corrected);
        QFETCH(QString, error);
        TestEnv env;
        Rig editor(CustomIndicatorConfig(), 0, 0);
        setFields(editor, {"lc0=0", "lc1=100", "fdh=热电偶 K", "bcfs=0° 恒温", "jddj=0.5", "ezhi=0",
                           "bzbclfw=" + adjusted});
        const auto p = Tfmcusckybbj::Page(page);
        QTableWidget *grid = editor.part->grid(p);
        typeCells(grid, indicatorPage(editor, p) << QStringLiteral("%1,%2=%3").arg(row).arg(column).arg(typed));
        QCOMPARE(cellText(grid, row, column), typed);
        const QString message = place + "中的“" + typed + "”不是有效的数字！";
        checkSaveRefused(env, editor.editor, grid, message, row, column, QStringLiteral("数字温度定制版"));

        typeCell(grid, row, column, corrected);
        QTest::mouseClick(editor.part->button(p, 2), Qt::LeftButton);
        QCOMPARE(env.seam.infos.size(), 1);
        QCOMPARE(cellText(grid, p == Tfmcusckybbj::Nominal ? 3 : 2, p == Tfmcusckybbj::Nominal ? 11 : 5), error);
        QTest::mouseClick(editor.editor.saveButton(), Qt::LeftButton);
        QCOMPARE(env.seam.infos.size(), 1);
        QVERIFY(editor.editor.record().id() > 0);
        QCOMPARE(savedRecords(QStringLiteral("数字温度定制版")), 1);
    }

    void fillBlanksAndEmptyTable()
    {
        TestEnv env;
        Rig rig(CustomIndicatorConfig(), 0, 0);
        QTableWidget *nominal = rig.part->grid(Tfmcusckybbj::Nominal);
        QTableWidget *onOff = rig.part->grid(Tfmcusckybbj::SetPoint);
        QCOMPARE(nominal->rowCount(), 4);
        QCOMPARE(nominal->columnCount(), 14);
        QCOMPARE(onOff->rowCount(), 3);
        QCOMPARE(onOff->columnCount(), 8);
        QTest::mouseClick(rig.part->button(Tfmcusckybbj::SetPoint, Tfmcusckybbj::kFillBlanks), Qt::LeftButton);
        QCOMPARE(cellText(onOff, 2, 3), QString("-"));
        // The empty row has no point: the computation leaves it and finds nothing to judge.
        typeInto(rig.editor.control("ezhi"), "0");
        QTest::mouseClick(rig.part->button(Tfmcusckybbj::Nominal, 2), Qt::LeftButton);
        QVERIFY(env.seam.infos.isEmpty());
        QCOMPARE(rig.get("sjzdwc"), QString("0.00"));
    }

    // The on-off page as the operator works it: set points, a search run of one cycle in which
    // the switching value is typed and recorded at each step, and the computation.
    void onOffRun()
    {
        vftest::SerialRig rig;
        QVERIFY(rig.ok);
        Rig editor(CustomIndicatorConfig(), 0, 0);
        editor.set("lc0", "0");
        editor.set("lc1", "100");
        editor.set("fdh", "热电偶 K");
        editor.set("bcfs", "0° 恒温");
        editor.set("jddj", "0.5");
        acceptPointDialogWhenOpen();
        QTest::mouseClick(editor.part->button(Tfmcusckybbj::SetPoint, 0), Qt::LeftButton);
        QTableWidget *grid = editor.part->grid(Tfmcusckybbj::SetPoint);
        QCOMPARE(grid->rowCount(), 2 + 9);
        QCOMPARE(cellText(grid, 5, 0), QString("50.00"));
        QCOMPARE(grid->rowSpan(5, 0), 3);

        // Cycle 1: 10 上切换, 10 下切换, 50 ..., 90 ...; each starts 2 below or above its point.
        const QStringList typed{"10.6", "9.8", "50.4", "49.4", "90.2", "89.6"};
        QStringList starts;
        QString failure;
        QTimer::singleShot(0, [&] {
            auto *run = qobject_cast<Tfmsc *>(QApplication::activeModalWidget());
            if (!run || !waitFor([&] { return run->setUpFinished(); }, 10000)) {
                failure = "no run window";
                if (run)
                    run->reject();
                return;
            }
            for (int i = 0; i < typed.size() && failure.isEmpty(); ++i) {
                if (!waitFor([&] { return vftest::named(rig.sim, "OS").size() >= 2 + i; }, 3000))
                    failure = QStringLiteral("no output at step %1").arg(i);
                starts << run->outputEdit()->text();
                typeInto(run->outputEdit(), typed.at(i));
                QTest::mouseClick(run->recordButton(), Qt::LeftButton);
            }
            QTest::mouseClick(run->finishButton(), Qt::LeftButton);
            if (run->isVisible())
                run->reject();
        });
        QTest::mouseClick(editor.part->button(Tfmcusckybbj::SetPoint, 1), Qt::LeftButton);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(starts, (QStringList{"8", "12", "48", "52", "88", "92"}));
        QCOMPARE(cellText(grid, 2, 2), QString("10.60"));
        QCOMPARE(cellText(grid, 2, 4), QString("9.80"));
        QCOMPARE(cellText(grid, 8, 4), QString("89.60"));
        QCOMPARE(cellText(grid, 3, 2), QString()); // cycle 2 not run

        // 10: (10.6 + 9.8) / 2 - 10 = 0.2, 0.8; 50: -0.1, 1.0; 90: -0.1, 0.6.
        QTest::mouseClick(editor.part->button(Tfmcusckybbj::SetPoint, 2), Qt::LeftButton);
        QVERIFY2(rig.env.seam.infos.value(0) == QString("任务完成！") && rig.env.seam.infos.size() == 1,
                 qPrintable(rig.env.seam.infos.join('|')));
        QCOMPARE(cellText(grid, 2, 5), QString("0.20"));
        QCOMPARE(cellText(grid, 5, 6), QString("1.00"));
        QCOMPARE(editor.get("scz0"), QString("±0.50"));
        QCOMPARE(editor.get("scz1"), QString("0.20"));
        QCOMPARE(editor.get("scz2"), QString("0.50"));
        QCOMPARE(editor.get("scz3"), QString("1.00"));
    }

    // The pickers fill this edition's columns: the standard's number and its traceability
    // organisation, the instrument's number; the customer's address is not taken.
    void pickers()
    {
        TestEnv env;
        VerificationHooks saved = Hooks();
        auto restore = qScopeGuard([saved] { Hooks() = saved; });
        const auto row = [](const QList<QPair<QString, QString>> &values) {
            QSqlRecord r;
            for (const auto &[name, value] : values) {
                r.append(QSqlField(name, QMetaType(QMetaType::QString)));
                r.setValue(name, value);
            }
            return std::optional<QSqlRecord>(r);
        };
        Hooks().pickStandard = [&](QWidget *) {
            return row({{"bh", "BZ-7"}, {"mc", "过程校验仪"}, {"xh", "QK-416"}, {"lc", "0~50mV"}, {"jddj", "0.02级"},
                        {"zhbh", "ZS-1"}, {"zhyxq", "2025-06-30"}, {"syjg", "省计量院"}});
        };
        Hooks().pickDeviceType = [&](QWidget *) {
            return row({{"bh", "SN-9"}, {"mc", "调节仪"}, {"xhgg", "XMT"}, {"zzdw", "仪表厂"}, {"lmd", "3号炉"},
                        {"lc0", "0"}, {"lc1", "1200"}, {"lcdw", "℃"}});
        };
        Hooks().pickOrganisation = [&](int, QWidget *) { return row({{"mc", "客户甲"}, {"dz", "某路1号"}}); };
        Hooks().pickPerson = [&](QWidget *) { return row({{"ry", "张三"}}); };
        Rig rig(CustomIndicatorConfig(), 0, 0);
        rig.set("wtdwdz", "停用");
        for (const char *column : {"bzbmc", "sbmc", "wtdw", "sbbh"})
            rig.editor.pickAction(QLatin1String(column))->trigger();
        QCOMPARE(rig.get("bzbmc"), QString("BZ-7"));
        QCOMPARE(rig.get("nbbh"), QString("省计量院"));
        QCOMPARE(rig.get("bzbgg"), QString("QK-416"));
        QCOMPARE(rig.get("bzbclbqdd"), QString("0.02级"));
        QCOMPARE(rig.get("bzbclfw"), QString("调整前")); // 是否调整 stays
        QCOMPARE(rig.get("bzbbh"), QString("1"));       // 循环次数 stays
        QCOMPARE(rig.get("sbmc"), QString("SN-9"));
        QCOMPARE(rig.get("lmd"), QString("3号炉"));
        QCOMPARE(rig.get("lc"), QString("0～1200℃"));
        QCOMPARE(rig.get("wtdw"), QString("客户甲"));
        QCOMPARE(rig.get("wtdwdz"), QString("停用"));
        QCOMPARE(rig.get("sbbh"), QString("张三"));
    }

    void nominalRecord()
    {
        vftest::SerialRig rig;
        QVERIFY(rig.ok);
        rig.env.seam.documentsOpen = false;
        const QString recordTemplate = QStringLiteral("数字温度指示调节仪定制版检定记录.xlsx");
        const QString certificate = QStringLiteral("数字温度指示调节仪定制版检定证书.xlsx");
        QVERIFY(vftest::installShippedTemplate(recordTemplate));
        QVERIFY(vftest::installShippedTemplate(certificate));

        auto editor = std::make_unique<Rig>(CustomIndicatorConfig(), 0, 0);
        editor->set("lc0", "0");
        editor->set("lc1", "100");
        editor->set("fdh", "热电偶 K");
        editor->set("bcfs", "0° 恒温");
        editor->set("sbmc", "SN-0042");
        editor->set("xhgg", "XMT-808");
        acceptPointDialogWhenOpen([](PointDialog *dialog) {
            static_cast<Tfmjlcbj *>(dialog)->ejdd->setValue(2);
            dialog->ComputePoints();
        });
        QTest::mouseClick(editor->part->button(Tfmcusckybbj::Nominal, 0), Qt::LeftButton);
        QTableWidget *grid = editor->part->grid(Tfmcusckybbj::Nominal);
        QCOMPARE(grid->rowCount(), 3 + 2 * 2);
        QCOMPARE(cellText(grid, 5, 1), QString("100.00"));
        QCOMPARE(cellText(grid, 5, 3), QString("±1.10"));

        // As left: w31/w32/w41/w42. Steps 0 ↑, 100 ↑, 100 ↓, 0 ↓, twice.
        editor->set("bzbclfw", "调整后");
        const QStringList expected{"0", "100", "100", "0", "0", "100", "100", "0"};
        // 99.6004 is finer than the format ("0.00"): it stays as recorded, never rounded.
        const QStringList readings{"0.2", "101.5", "99.6004", "-0.3", "0.1", "100.4", "100.2", "0"};
        QStringList sent;
        QString failure;
        driveRunWhenOpen(rig.sim, readings, &failure, &sent);
        QTest::mouseClick(editor->part->button(Tfmcusckybbj::Nominal, 1), Qt::LeftButton);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QStringList wanted;
        rig.link.SignalCode = "20"; // the run's type K (closing left the outputs at 0 V)
        for (const QString &value : expected)
            wanted << QStringLiteral(":OS:1:20:%1:").arg(rig.link.FormatOutputValue(value.toDouble()));
        QCOMPARE(sent, wanted);
        QCOMPARE(cellText(grid, 3, 7), QString("0.20"));  // w31 of 0
        QCOMPARE(cellText(grid, 6, 7), QString("99.6004")); // w32 of 100
        QCOMPARE(cellText(grid, 5, 8), QString("100.40")); // w41 of 100
        QCOMPARE(cellText(grid, 3, 5), QString());        // as found untouched

        // e = 0: errors of 100: -1.5, 0.4, -0.4, -0.2 → -1.50, upper row; of 0: -0.2, 0.3, -0.1, 0 → 0.30.
        editor->set("ezhi", "0");
        QTest::mouseClick(editor->part->button(Tfmcusckybbj::Nominal, 2), Qt::LeftButton);
        QVERIFY2(rig.env.seam.infos.isEmpty(), qPrintable(rig.env.seam.infos.join('|')));
        QCOMPARE(cellText(grid, 5, 11), QString("-1.50"));
        QCOMPARE(cellText(grid, 5, 12), QString("不通过"));
        QCOMPARE(cellText(grid, 5, 13), QString("101.50"));
        QCOMPARE(custom::StrokeRowOf(grid, 5), 5);
        QCOMPARE(cellText(grid, 3, 11), QString("0.30"));
        QCOMPARE(custom::StrokeRowOf(grid, 3), 4);
        QCOMPARE(editor->get("sjzdwc"), QString("-1.50"));
        auto *box = qobject_cast<QCheckBox *>(editor->editor.control("bl1"));
        box->click();
        QTest::mouseClick(editor->editor.saveButton(), Qt::LeftButton);
        QCOMPARE(editor->editor.result(), int(QDialog::Accepted));
        const int id = editor->editor.record().id();
        editor.reset();

        QSqlQuery q(dm->ADOC);
        QVERIFY(q.exec(QStringLiteral("select djlx, bzbclfw, bzbbh, bl1, jdff from szwd where id=%1").arg(id)) && q.next());
        QCOMPARE(q.value(0).toString(), QString("数字温度定制版"));
        QCOMPARE(q.value(1).toString(), QString("调整后"));
        QCOMPARE(q.value(2).toString(), QString("1"));
        QCOMPARE(q.value(3).toInt(), 1);
        QVERIFY(q.exec(QStringLiteral("select jdd, w32, wc, ismaxcol from szwd_sub1 where fid=%1 order by id").arg(id)));
        QVERIFY(q.next());
        QCOMPARE(q.value(3).toInt(), 4);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("100.00"));
        QCOMPARE(q.value(1).toString(), QString("99.6004"));
        QCOMPARE(q.value(2).toString(), QString("-1.50"));
        QCOMPARE(q.value(3).toInt(), 5);
        // The instrument is catalogued under its number, where the picker reads it.
        QVERIFY(q.exec("select count(*) from sjb where bh='SN-0042' and xhgg='XMT-808'") && q.next());
        QCOMPARE(q.value(0).toInt(), 1);

        // Reopened: the grid as saved, and the stroke rows.
        Rig reopened(CustomIndicatorConfig(), id, 1);
        QTableWidget *again = reopened.part->grid(Tfmcusckybbj::Nominal);
        QCOMPARE(cellText(again, 5, 11), QString("-1.50"));
        QCOMPARE(custom::StrokeRowOf(again, 5), 5);

        // The certificate: one row a point, with 调整后 the error two columns right of "-".
        ReportExport exporter(&reopened.editor);
        exporter.setRules(reopened.editor.config().exportRules);
        QVERIFY(exporter.ExportRecord(certificate));
        XlsxTemplate book;
        QVERIFY(book.open(exporter.lastFile()));
        QCOMPARE(book.cellText(0, 7), QString("0.00"));
        QCOMPARE(book.cellText(0, 8), QString("100.00"));
        QCOMPARE(book.cellText(0, 9), QString()); // no third row
        QCOMPARE(book.cellText(2, 8), QString("-"));
        QCOMPARE(book.cellText(4, 8), QString("-1.50"));
        QCOMPARE(book.cellText(3, 8), QString("不通过"));
        QCOMPARE(book.cellText(5, 8), QString("-"));
        QCOMPARE(book.cellText(14, 8), QString("101.50"));
        QCOMPARE(book.cellText(3, 19), QString("√"));       // bl1 ticked
        QCOMPARE(book.cellText(7, 19), QString());          // bl6 not ticked: left as it is

        // The record: every grid row, one template row each.
        QVERIFY(exporter.ExportRecord(recordTemplate));
        XlsxTemplate record;
        QVERIFY(record.open(exporter.lastFile()));
        QCOMPARE(record.cellText(7, 9), QString("-0.30"));  // w32 of 0, lower row
        QCOMPARE(record.cellText(11, 10), QString("-1.50")); // error of 100
        QCOMPARE(record.cellText(3, 44), QString("√"));

        // Copied through the list: numbers and dates anew, readings and choices kept.
        VerificationList list(CustomIndicatorConfig());
        list.show();
        list.FindRecords();
        const int copy = vftest::copyThroughList(list, id, [](VerificationEditor &e) {
            QCOMPARE(e.fieldText("bzbclfw"), QString("调整后"));
            QCOMPARE(e.fieldText("jdjl"), QString());
        });
        QVERIFY(copy > 0 && copy != id);
        QVERIFY(q.exec(QStringLiteral("select count(*) from szwd_sub1 where fid=%1").arg(copy)) && q.next());
        QCOMPARE(q.value(0).toInt(), 2);

        // Deleted through the list: the record and its rows go, the copy's stay.
        QVERIFY(list.FindRecords());
        QVERIFY(vftest::chooseListRow(list, id));
        list.DeleteRecord();
        QVERIFY(q.exec(QStringLiteral("select count(*) from szwd where id=%1").arg(id)) && q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        QVERIFY(q.exec(QStringLiteral("select count(*) from szwd_sub1 where fid=%1").arg(id)) && q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        QVERIFY(q.exec(QStringLiteral("select count(*) from szwd_sub1 where fid=%1").arg(copy)) && q.next());
        QCOMPARE(q.value(0).toInt(), 2);
        QVERIFY(rig.env.seam.infos.contains(QString("删除成功！")));
    }
};

// The custom recorder editor through the operator's path: channels and points, the run of a
// channel from the "过程执行" menu against the simulated calibrator, the errors, the save and
// reopen, and the certificate rule read back from the produced file.
class TestCustomRecorderEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each refusal brings forward what it names: the cell of the point or the reading, or the
    // field to choose.
    void refusalComesForward_data()
    {
        addRefusalColumns(); // step: 0 检定点设置, 1 过程执行 通道1, 2 误差计算
        const QString blank = QStringLiteral("尚未填写，请填写后再计算（空白不按 0 计）！");
        // Channel 1's trace rows 2-6 (0, 25, 50, 75, 100), its reading rows 7-11; 调整前 upward
        // and downward in columns 3-4, 调整后 in 5-6.
        QTest::newRow("downward reading blank")
            << 2 << QStringList{} << QStringList{"6,4="} << "标准 100.00 的“下行程显示值”" + blank << "" << 6 << 4;
        QTest::newRow("as-left upward reading blank")
            << 2 << QStringList{"bzbbh=调整后"} << QStringList{"3,5="} << "标准 25.00 的“上行程显示值”" + blank << ""
            << 3 << 5;
        QTest::newRow("reading no number")
            << 2 << QStringList{} << QStringList{"4,3=5O"} << "“标准 50.00”的上行程显示值中的“5O”不是有效的数字！" << ""
            << 4 << 3;
        QTest::newRow("reading beyond the table")
            << 2 << QStringList{"ezhi=0.01"} << QStringList{"6,3=1400"}
            << "读数 1400℃ 超出了 K 分度表的范围，无法按修正 e 换算！" << "" << 6 << 3;
        QTest::newRow("通道数 not chosen")
            << 0 << QStringList{"bzbclfw="} << QStringList{} << "请先选择通道数！" << "bzbclfw" << -1 << -1;
        QTest::newRow("是否调整 not chosen")
            << 1 << QStringList{"bzbbh="} << QStringList{} << "请选择是否调整!" << "bzbbh" << -1 << -1;
    }
    void refusalComesForward()
    {
        const RefusalCase c = fetchRefusal();
        vftest::SerialRig rig;
        QVERIFY(rig.ok);
        vftest::ModuleEditorRig<Tfmcusjlybj> editor(CustomRecorderConfig(), 0, 0);
        setFields(editor, {"lc0=0", "lc1=100", "fdh=热电偶 K", "bcfs=0° 恒温", "bzbclfw=1", "bzbbh=调整前", "ezhi=0"});
        QTableWidget *grid = editor.part->grid();
        typeCells(grid, recorderChannel(editor) + c.cells);
        setFields(editor, c.fields);
        if (c.step == 1)
            editor.part->channelMenu()->actions().at(0)->trigger();
        else
            QTest::mouseClick(editor.part->button(c.step), Qt::LeftButton);
        checkRefusal(rig, editor.editor, grid, c);
    }

    // A reading typed as no number (a letter O, full-width digits of a Chinese input method, a
    // decimal comma, a stray letter), 调整前 or 调整后, is refused by 保存 at its cell in the
    // computation's words, nothing saved. Corrected, by hand: 50 read 50.3 upward, p − r =
    // −0.30; 25 read 24.7 downward, 0.30; and the record saves.
    void mistypedReadingRefusedAtSave_data()
    {
        QTest::addColumn<QString>("adjusted");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("corrected");
        QTest::addColumn<QString>("error");
        const QString up = "“标准 50.00”的上行程显示值", down = "“标准 25.00”的下行程显示值";
        QTest::newRow("调整前 letter O") << "调整前" << 4 << 3 << "5O.3" << up << "50.3" << "-0.30";
        QTest::newRow("调整前 full-width") << "调整前" << 4 << 3 << "５０.３" << up << "50.3" << "-0.30";
        QTest::newRow("调整前 comma") << "调整前" << 4 << 3 << "50,3" << up << "50.3" << "-0.30";
        QTest::newRow("调整前 stray letter") << "调整前" << 4 << 3 << "50.3x" << up << "50.3" << "-0.30";
        QTest::newRow("调整后 letter O") << "调整后" << 3 << 6 << "24.O" << down << "24.7" << "0.30";
        QTest::newRow("调整后 full-width") << "调整后" << 3 << 6 << "２４.７" << down << "24.7" << "0.30";
        QTest::newRow("调整后 comma") << "调整后" << 3 << 6 << "24,7" << down << "24.7" << "0.30";
        QTest::newRow("调整后 stray letter") << "调整后" << 3 << 6 << "24.7a" << down << "24.7" << "0.30";
    }
    void mistypedReadingRefusedAtSave()
    {
        QFETCH(QString, adjusted);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, place);
        QFETCH(QString, corrected);
        QFETCH(QString, error);
        TestEnv env;
        vftest::ModuleEditorRig<Tfmcusjlybj> editor(CustomRecorderConfig(), 0, 0);
        setFields(editor, {"lc0=0", "lc1=100", "fdh=热电偶 K", "bcfs=0° 恒温", "bzbclfw=1", "bzbbh=" + adjusted, "ezhi=0"});
        QTableWidget *grid = editor.part->grid();
        typeCells(grid, recorderChannel(editor) << QStringLiteral("%1,%2=%3").arg(row).arg(column).arg(typed));
        QCOMPARE(cellText(grid, row, column), typed);
        const QString message = place + "中的“" + typed + "”不是有效的数字！";
        checkSaveRefused(env, editor.editor, grid, message, row, column, "工业过程定制版");

        typeCell(grid, row, column, corrected);
        QTest::mouseClick(editor.part->button(2), Qt::LeftButton);
        QCOMPARE(env.seam.infos.size(), 1);
        QCOMPARE(cellText(grid, row, 10), error);
        QTest::mouseClick(editor.editor.saveButton(), Qt::LeftButton);
        QCOMPARE(env.seam.infos.size(), 1);
        QVERIFY(editor.editor.record().id() > 0);
        QCOMPARE(savedRecords("工业过程定制版"), 1);
    }

    // A new record's grid holds one row nobody typed into: the cells skipped there have no
    // item. Typed 标准 100, upward 100.5 and downward 100.4 with 限制说明 left empty or typed,
    // 误差计算 gives by hand 100 − 100.5 = −0.50 from the upward stroke (|−0.50| > |−0.40|),
    // within ±1.10 (the required accuracy of 100): 符合Pass; 保存 stores the row with it.
    void blankFirstRowComputesAndSaves_data()
    {
        QTest::addColumn<QString>("limitation");
        QTest::newRow("限制说明 left empty") << "";
        QTest::newRow("限制说明 typed") << "通道1";
    }
    void blankFirstRowComputesAndSaves()
    {
        QFETCH(QString, limitation);
        TestEnv env;
        vftest::ModuleEditorRig<Tfmcusjlybj> editor(CustomRecorderConfig(), 0, 0);
        setFields(editor, {"lc0=0", "lc1=400", "fdh=热电偶 K", "ezhi=0"});
        QTableWidget *grid = editor.part->grid();
        const int row = Tfmcusjlybj::kTitleRows;
        QCOMPARE(grid->rowCount(), row + 1);
        QStringList cells{QStringLiteral("%1,1=100").arg(row), QStringLiteral("%1,3=100.5").arg(row),
                          QStringLiteral("%1,4=100.4").arg(row)};
        if (!limitation.isEmpty())
            cells << QStringLiteral("%1,0=%2").arg(row).arg(limitation);
        typeCells(grid, cells);
        QCOMPARE(grid->item(row, 0) != nullptr, !limitation.isEmpty());
        QTest::mouseClick(editor.part->button(2), Qt::LeftButton);
        QCOMPARE(env.seam.infos, QStringList{});
        QCOMPARE(cellText(grid, row, 2), QString("±1.10"));
        QCOMPARE(cellText(grid, row, 10), QString("-0.50"));
        QCOMPARE(cellText(grid, row, 11), QString("符合Pass"));
        QCOMPARE(cellText(grid, row, 0), limitation);
        QCOMPARE(Tfmcusjlybj::ErrorColumnOf(grid, row), 3);
        QTest::mouseClick(editor.editor.saveButton(), Qt::LeftButton);
        QCOMPARE(env.seam.infos, QStringList{});
        QCOMPARE(savedRecords("工业过程定制版"), 1);
        QSqlQuery q(dm->ADOC);
        QVERIFY(q.exec("select bz, jdd, w11, w21, wc, tzz, ismaxcol from szwd_sub1"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), limitation);
        QCOMPARE(q.value(1).toString(), QString("100"));
        QCOMPARE(q.value(2).toString(), QString("100.5"));
        QCOMPARE(q.value(3).toString(), QString("100.4"));
        QCOMPARE(q.value(4).toString(), QString("-0.50"));
        QCOMPARE(q.value(5).toString(), QString("符合Pass"));
        QCOMPARE(q.value(6).toInt(), 3);
        QVERIFY(!q.next());
    }

    void channelRecord()
    {
        vftest::SerialRig rig;
        QVERIFY(rig.ok);
        rig.env.seam.documentsOpen = false;
        const QString certificate = QStringLiteral("工业过程测量记录仪定制版检定证书.xlsx");
        const QString record = QStringLiteral("工业过程测量记录仪定制版检定记录.xlsx");
        QVERIFY(vftest::installShippedTemplate(certificate));
        QVERIFY(vftest::installShippedTemplate(record));
        using RecorderRig = vftest::ModuleEditorRig<Tfmcusjlybj>;
        auto editor = std::make_unique<RecorderRig>(CustomRecorderConfig(), 0, 0);
        QCOMPARE(editor->get("wg"), QString("好"));
        QCOMPARE(editor->get("fbl"), QString("/"));
        QTest::mouseClick(editor->part->button(0), Qt::LeftButton);
        QCOMPARE(rig.env.seam.infos.value(0), QString("请先选择通道数！"));
        editor->set("lc0", "0");
        editor->set("lc1", "100");
        editor->set("fdh", "热电偶 K");
        editor->set("bcfs", "0° 恒温");
        editor->set("bzbclfw", "1");
        acceptPointDialogWhenOpen();
        QTest::mouseClick(editor->part->button(0), Qt::LeftButton);
        QTableWidget *grid = editor->part->grid();
        QCOMPARE(grid->rowCount(), 2 + 10);
        QCOMPARE(cellText(grid, 4, 1), QString("50.00"));
        QCOMPARE(cellText(grid, 7, 0), QString("1通道测量\r Reading Channel 1    ℃"));
        QCOMPARE(grid->rowSpan(7, 0), 5);
        QCOMPARE(editor->part->channelMenu()->actions().size(), 1);

        // No adjustment state chosen yet, then a channel without rows: no run.
        editor->part->RunRecorderChannel(1);
        QCOMPARE(rig.env.seam.infos.value(1), QString("请选择是否调整!"));
        editor->set("bzbbh", "调整前");
        editor->part->RunRecorderChannel(2);
        QCOMPARE(rig.env.seam.infos.value(2), QString("第2通道没有检定点，请重新设定检定点！"));
        QVERIFY(vftest::named(rig.sim, "OS").isEmpty());

        const QStringList outputs{"0", "25", "50", "75", "100", "100", "75", "50", "25", "0",
                                  "0", "25", "50", "75", "100", "100", "75", "50", "25", "0"};
        const QStringList readings{"0", "25", "50.3", "75", "101.5", "100.2", "75", "49.0", "25", "0",
                                   "0", "25", "50",   "75", "100",   "100",   "75", "50",   "25", "0"};
        QStringList sent;
        QString failure;
        driveRunWhenOpen(rig.sim, readings, &failure, &sent);
        editor->part->channelMenu()->actions().at(0)->trigger();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QStringList wanted;
        rig.link.SignalCode = "20"; // the run's type K (closing left the outputs at 0 V)
        for (const QString &value : outputs)
            wanted << QStringLiteral(":OS:1:20:%1:").arg(rig.link.FormatOutputValue(value.toDouble()));
        QCOMPARE(sent, wanted);
        QCOMPARE(cellText(grid, 4, 3), QString("50.30"));
        QCOMPARE(cellText(grid, 4, 4), QString("49.00"));

        // Row 50: deviations -0.3 and 1.0; row 100: -1.5 and -0.2.
        editor->set("ezhi", "0");
        QTest::mouseClick(editor->part->button(2), Qt::LeftButton);
        QCOMPARE(cellText(grid, 4, 10), QString("1.00"));
        QCOMPARE(cellText(grid, 4, 11), QString("符合Pass"));
        QCOMPARE(Tfmcusjlybj::ErrorColumnOf(grid, 4), 4);
        QCOMPARE(cellText(grid, 6, 10), QString("-1.50"));
        QCOMPARE(cellText(grid, 6, 11), QString("不符合No Pass"));
        QCOMPARE(Tfmcusjlybj::ErrorColumnOf(grid, 6), 3);
        QCOMPARE(Tfmcusjlybj::ErrorColumnOf(grid, 2), 4); // a tie names the downward column
        QTest::mouseClick(editor->editor.saveButton(), Qt::LeftButton);
        QCOMPARE(editor->editor.result(), int(QDialog::Accepted));
        const int id = editor->editor.record().id();
        editor.reset();

        QSqlQuery q(dm->ADOC);
        QVERIFY(q.exec(QStringLiteral("select count(*) from szwd_sub1 where fid=%1").arg(id)) && q.next());
        QCOMPARE(q.value(0).toInt(), 10);
        QVERIFY(q.exec(QStringLiteral("select jdd, wc, ismaxcol, bz from szwd_sub1 where fid=%1 order by id").arg(id)));
        for (int i = 0; i < 5; ++i)
            QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("100.00"));
        QCOMPARE(q.value(1).toString(), QString("-1.50"));
        QCOMPARE(q.value(2).toInt(), 3);
        QCOMPARE(q.value(3).toString(), QString("1通道记录\r Recorder Channel 1    ℃"));

        RecorderRig reopened(CustomRecorderConfig(), id, 1);
        QCOMPARE(cellText(reopened.part->grid(), 6, 10), QString("-1.50"));
        QCOMPARE(Tfmcusjlybj::ErrorColumnOf(reopened.part->grid(), 6), 3);

        // The shipped certificate: the upward As Found column shows the reading that gave
        // the error; the error column shows the error. The record: every row as it stands.
        ReportExport exporter(&reopened.editor);
        exporter.setRules(reopened.editor.config().exportRules);
        QVERIFY(exporter.ExportRecord(certificate));
        XlsxTemplate book;
        QVERIFY(book.open(exporter.lastFile()));
        QCOMPARE(book.cellText(3, 7), QString("0.00"));    // tie: the downward reading
        QCOMPARE(book.cellText(3, 9), QString("49.00"));   // downward gave the error
        QCOMPARE(book.cellText(3, 11), QString("101.50")); // upward gave the error
        QCOMPARE(book.cellText(10, 9), QString("1.00"));
        QCOMPARE(book.cellText(10, 11), QString("-1.50"));
        QCOMPARE(book.cellText(11, 11), QString("不符合No Pass"));
        QVERIFY(exporter.ExportRecord(record));
        XlsxTemplate filled;
        QVERIFY(filled.open(exporter.lastFile()));
        QCOMPARE(filled.cellText(3, 9), QString("50.30"));
        QCOMPARE(filled.cellText(4, 9), QString("49.00"));
        QCOMPARE(filled.cellText(10, 11), QString("-1.50"));
    }
};

// Past ten point rows the exported record merges the label column over every five rows.
class TestCustomRecorderExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void extraRowsAreMerged()
    {
        TestEnv env;
        env.seam.documentsOpen = false;
        const QString record = QStringLiteral("工业过程测量记录仪定制版检定记录.xlsx");
        QVERIFY(vftest::installShippedTemplate(record));
        vftest::ModuleEditorRig<Tfmcusjlybj> rig(CustomRecorderConfig(), 0, 0);
        MemoryTable &table = *rig.editor.memoryTable("r_temp");
        for (const customrecorder::PointRow &row : customrecorder::PointRows(3, {"0", "25", "50", "75", "100"}, "0.00")) {
            const int r = table.appendRow();
            table.setValue(r, "jdd", row.jdd);
            table.setValue(r, "bz", row.bz);
        }
        rig.part->RenderGrid();
        ReportExport exporter(&rig.editor);
        exporter.setRules(rig.editor.config().exportRules);
        QVERIFY(exporter.ExportRecord(record));
        XlsxTemplate book;
        QVERIFY(book.open(exporter.lastFile()));
        // Grid from row 8 (index 7): point rows 10 to 29 are rows 17 to 36.
        const QVector<QRect> merges = book.mergedBlocks();
        for (int top : {17, 22, 27, 32})
            QVERIFY2(merges.contains(QRect(0, top, 1, 5)), qPrintable(QString::number(top)));
        QVERIFY(merges.contains(QRect(0, 7, 1, 5))); // the drawn rows, as the template merges them
        QCOMPARE(book.cellText(1, 36), QString("100.00"));
        QCOMPARE(book.cellText(0, 37), QString("检定结论")); // the foot moved below the rows
    }
};

// A certificate with more points than the ten rows its template draws: the sheet grows, and
// read back the points stand one under the other from the bound row in the record's order,
// with the marks of the rule beside them, while every label of the template keeps its place
// (the footer moved down by exactly the rows added) and nothing is written below the footer.
class TestCustomCertificateRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pointsFollowEachOther_data()
    {
        QTest::addColumn<bool>("recorder");
        QTest::addColumn<int>("channels"); // the recorder's channels of five points (trace and reading)
        QTest::addColumn<int>("points");   // certificate rows
        QTest::newRow("indicator, 15 points") << false << 0 << 15;
        QTest::newRow("indicator, 40 points") << false << 0 << 40;
        QTest::newRow("recorder, 3 channels x 5 points") << true << 3 << 30;
        QTest::newRow("recorder, 40 rows") << true << 4 << 40;
    }
    void pointsFollowEachOther()
    {
        QFETCH(bool, recorder);
        QFETCH(int, channels);
        QFETCH(int, points);
        constexpr int kDrawnRows = 10; // the rows both certificates draw, from row 8 (index 7)
        constexpr int kFirstRow = 7;
        TestEnv env;
        const QString name = recorder ? QStringLiteral("工业过程测量记录仪定制版检定证书.xlsx")
                                      : QStringLiteral("数字温度指示调节仪定制版检定证书.xlsx");
        QVERIFY(vftest::installShippedTemplate(name));
        // Point k (from 0) is (k + 1) * 5 ℃, so order and gaps show in the file.
        QStringList expected;
        for (int k = 0; k < points; ++k)
            expected << QStringLiteral("%1.00").arg((k + 1) * 5);

        std::unique_ptr<vftest::ModuleEditorRig<Tfmcusjlybj>> recorderRig;
        std::unique_ptr<Rig> indicatorRig;
        VerificationEditor *editor = nullptr;
        if (recorder) {
            recorderRig = std::make_unique<vftest::ModuleEditorRig<Tfmcusjlybj>>(CustomRecorderConfig(), 0, 0);
            MemoryTable &table = *recorderRig->editor.memoryTable("r_temp");
            const QList<customrecorder::PointRow> rows =
                customrecorder::PointRows(channels, {"0", "25", "50", "75", "100"}, "0.00");
            QCOMPARE(rows.size(), points);
            for (int k = 0; k < points; ++k) {
                const int r = table.appendRow();
                table.setValue(r, "jdd", expected[k]);
                table.setValue(r, "bz", rows[k].bz);
            }
            recorderRig->part->RenderGrid();
            editor = &recorderRig->editor;
        } else {
            indicatorRig = std::make_unique<Rig>(CustomIndicatorConfig(), 0, 0);
            indicatorRig->set("bzbclfw", "调整前");
            QList<custom::NominalRow> rows;
            for (const QString &point : std::as_const(expected)) {
                custom::NominalRow row;
                row.jdd = row.bzz = point;
                row.wc = QStringLiteral("0.10");
                rows << row;
            }
            custom::StoreNominalRows(*indicatorRig->editor.memoryTable("r_temp"), rows);
            indicatorRig->part->RenderGrid(Tfmcusckybbj::Nominal);
            editor = &indicatorRig->editor;
        }

        ReportExport exporter(editor);
        exporter.setRules(editor->config().exportRules);
        QVERIFY(exporter.ExportRecord(name));
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("导出成功！")});
        QVector<QStringList> before, after;
        QVERIFY(ReadXlsxSheet(ReportTemplateFolder() + QLatin1Char('/') + name, 0, &before));
        QVERIFY(ReadXlsxSheet(exporter.lastFile(), 0, &after));

        // The point column (A in the indicator's, B in the recorder's), and the "-" the as-found
        // rule writes into the as-left error (E) and maximum (O) columns of the indicator's.
        const int pointColumn = recorder ? 1 : 0;
        for (int k = 0; k < points; ++k) {
            QCOMPARE(after.value(kFirstRow + k).value(pointColumn), expected[k]);
            if (!recorder) {
                QCOMPARE(after.value(kFirstRow + k).value(4), QStringLiteral("-"));
                QCOMPARE(after.value(kFirstRow + k).value(14), QStringLiteral("-"));
            }
        }
        // Every label above the grid where it was, every one below moved down by the rows added:
        // the template's rows from the grid down to its footer take points, the rest are added.
        int footer = kFirstRow + kDrawnRows;
        while (footer < before.size() && before[footer].join(QString()).isEmpty())
            ++footer;
        const int added = points - (footer - kFirstRow);
        int lastLabelRow = 0;
        for (int r = 0; r < before.size(); ++r) {
            if (r >= kFirstRow && r < footer)
                continue;
            const int moved = r < kFirstRow ? r : r + added;
            for (int c = 0; c < before[r].size(); ++c) {
                if (before[r][c].isEmpty())
                    continue;
                QVERIFY2(after.value(moved).value(c) == before[r][c], qPrintable(before[r][c]));
                lastLabelRow = moved;
            }
        }
        QVERIFY(lastLabelRow > kFirstRow + points);
        for (int r = lastLabelRow + 1; r < after.size(); ++r)
            QVERIFY2(after[r].join(QString()).isEmpty(), qPrintable(after[r].join(QLatin1Char('|'))));
    }
};

QK_TEST(TestCustomIndicatorMath)
QK_TEST(TestCustomIndicatorEditor)
QK_TEST(TestCustomRecorderMath)
QK_TEST(TestCustomRecorderEditor)
QK_TEST(TestCustomRecorderExport)
QK_TEST(TestCustomCertificateRows)
#include "test_custom_indicator.moc"
