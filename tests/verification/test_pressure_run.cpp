// The automatic pressure run without its windows: the checks in their order, the window and
// signal it chooses, the steps of the transmitter, sensor and controller layouts, and where
// each recorded reading goes back. The expected step orders are written out by hand from the
// walking rule (points forwards into the rising cells, backwards into the falling ones).
#include "pressure_grid_text.h"
#include "pressure_run.h"

#include "test_registry.h"

#include <QTest>

using namespace pressure;
using pressure_test::MakeGrid;

namespace {

RunConfig ConfigNamed(const QString &name)
{
    if (name == QLatin1String("sensor"))
        return SensorRunConfig();
    if (name == QLatin1String("controller"))
        return ControllerRunConfig();
    return TransmitterRunConfig();
}

QString KindName(PressureWindowKind kind)
{
    switch (kind) {
    case PressureWindowKind::Qk41x:
        return QStringLiteral("Tfmsc41x");
    case PressureWindowKind::Qk386:
        return QStringLiteral("Tfmsc386");
    case PressureWindowKind::None:
        break;
    }
    return QStringLiteral("none");
}

// "row,column" of each step, space-separated.
QString Cells(const QList<RunStep> &steps)
{
    QStringList cells;
    for (const RunStep &s : steps)
        cells << QStringLiteral("%1,%2").arg(s.row).arg(s.column);
    return cells.join(u' ');
}

// A transmitter grid of n points (rows 3 …), columns 0 and 1 filled "pK" and "eK".
Grid TransmitterGrid(int points)
{
    QStringList rows;
    for (int k = 1; k <= points; ++k)
        rows << QStringLiteral("p%1|e%1").arg(k);
    return MakeGrid(kPrecisionHeaderRows, 10, rows.join(u';'));
}

} // namespace

class TestPressureRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cycleCountOf_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("blank counts as one") << "" << 1;
        QTest::newRow("spaces count as blank") << "  " << 1;
        QTest::newRow("one") << "1" << 1;
        QTest::newRow("three") << "3" << 3;
        QTest::newRow("typed with spaces") << " 2 " << 2;
        QTest::newRow("too many, kept for the check") << "4" << 4;
        QTest::newRow("not whole") << "2.5" << -1;
        QTest::newRow("text") << "三" << -1;
    }
    void cycleCountOf()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(CycleCountOf(text), count);
    }

    void checks_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<int>("cycles");
        QTest::addColumn<QString>("deviceId");
        QTest::addColumn<bool>("oldProtocol");
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("expected"); // the window, or the message and field

        const QString cycles = QStringLiteral("请选择循环次数！ xszbdl");
        const QString notLinked = QStringLiteral("设备尚未联机，无法继续！ ");
        const QString noPoints = QStringLiteral("请选择需要检定的量程及检定点！ ");
        const QString noDevice = QStringLiteral("请连接压力设备后进行本次操作！ ");
        // The cycle count goes first: it is told even with nothing linked and no points.
        QTest::newRow("cycles not chosen") << "transmitter" << 0 << "" << false << 0 << cycles;
        QTest::newRow("four cycles refused") << "transmitter" << 4 << "4011" << false << 5
                                             << "循环次数只能为1、2或3次，请重新选择！ xszbdl";
        QTest::newRow("cycle text refused") << "transmitter" << -1 << "4011" << false << 5
                                            << "循环次数只能为1、2或3次，请重新选择！ xszbdl";
        QTest::newRow("sensor two cycles") << "sensor" << 2 << "4011" << false << 5
                                           << "循环次数只能为1或3次，请重新选择！ xszbdl";
        QTest::newRow("sensor three cycles") << "sensor" << 3 << "4011" << false << 5 << "Tfmsc41x";
        QTest::newRow("not linked before points") << "transmitter" << 1 << "" << true << 0 << notLinked;
        QTest::newRow("no points") << "transmitter" << 2 << "4011" << false << 0 << noPoints;
        QTest::newRow("identity 4 wins over old protocol") << "transmitter" << 3 << "4011" << true << 1 << "Tfmsc41x";
        QTest::newRow("old pressure module") << "transmitter" << 1 << "3886" << true << 1 << "Tfmsc386";
        QTest::newRow("other calibrator") << "transmitter" << 1 << "7021" << false << 1 << noDevice;
        QTest::newRow("4 only at the start") << "sensor" << 1 << "3400" << false << 1 << noDevice;
        // The controller asks for no cycles and no points, and opens Tfmsc386 only.
        QTest::newRow("controller old protocol") << "controller" << 0 << "4011" << true << 0 << "Tfmsc386";
        QTest::newRow("controller QK4 refused") << "controller" << 0 << "4011" << false << 0 << noDevice;
        QTest::newRow("controller not linked") << "controller" << 0 << "" << true << 0 << notLinked;
    }
    void checks()
    {
        QFETCH(QString, module);
        QFETCH(int, cycles);
        QFETCH(QString, deviceId);
        QFETCH(bool, oldProtocol);
        QFETCH(int, points);
        QFETCH(QString, expected);
        PressureWindowKind window = PressureWindowKind::None;
        const Outcome o = CheckRun(ConfigNamed(module), {cycles, deviceId, oldProtocol, points}, &window);
        QCOMPARE(o.ok ? KindName(window) : o.message + u' ' + o.field, expected);
        if (!o.ok)
            QCOMPARE(window, PressureWindowKind::None);
    }

    void preselection_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("entry");
        const int qk386 = int(PressureWindowKind::Qk386), qk41x = int(PressureWindowKind::Qk41x);
        QTest::newRow("V") << "transmitter" << qk386 << "V" << "V";
        QTest::newRow("mA") << "transmitter" << qk386 << "mA" << "mA";
        QTest::newRow("kPa selects nothing") << "transmitter" << qk386 << "kPa" << "";
        QTest::newRow("blank") << "sensor" << qk386 << "" << "";
        QTest::newRow("sensor mA") << "sensor" << qk386 << "mA" << "mA";
        QTest::newRow("QK4 list comes later") << "transmitter" << qk41x << "mA" << "";
        QTest::newRow("controller chooses in the window") << "controller" << qk386 << "mA" << "";
    }
    void preselection()
    {
        QFETCH(QString, module);
        QFETCH(int, window);
        QFETCH(QString, unit);
        QFETCH(QString, entry);
        QCOMPARE(PreselectedSignal(ConfigNamed(module), PressureWindowKind(window), unit), entry);
    }

    void stepOrder_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("cycles");
        QTest::addColumn<QString>("cells");
        QTest::newRow("transmitter one point one cycle") << "transmitter" << 1 << 1 << "3,2 3,3";
        QTest::newRow("transmitter one point three cycles") << "transmitter" << 1 << 3 << "3,2 3,3 3,4 3,5 3,6 3,7";
        // Five points, two cycles: 20 steps, the last point twice at each turn.
        QTest::newRow("transmitter five points two cycles")
            << "transmitter" << 5 << 2
            << "3,2 4,2 5,2 6,2 7,2 7,3 6,3 5,3 4,3 3,3 3,4 4,4 5,4 6,4 7,4 7,5 6,5 5,5 4,5 3,5";
        QTest::newRow("transmitter two points three cycles")
            << "transmitter" << 2 << 3 << "3,2 4,2 4,3 3,3 3,4 4,4 4,5 3,5 3,6 4,6 4,7 3,7";
        QTest::newRow("sensor two points one cycle") << "sensor" << 2 << 1 << "3,1 4,1 4,2 3,2";
        QTest::newRow("sensor two points three cycles")
            << "sensor" << 2 << 3 << "3,1 4,1 4,2 3,2 3,3 4,3 4,4 3,4 3,5 4,5 4,6 3,6";
        QTest::newRow("no points no steps") << "transmitter" << 0 << 2 << "";
        // The controller: the four settings forwards into the upper switching value of the
        // repetition, backwards into the lower one.
        QTest::newRow("controller both set points")
            << "controller" << 2 << kControllerRepetitions
            << "2,1 2,2 2,3 2,4 7,4 7,3 7,2 7,1 3,1 3,2 3,3 3,4 8,4 8,3 8,2 8,1 4,1 4,2 4,3 4,4 9,4 9,3 9,2 9,1";
        QTest::newRow("controller set point 1 only")
            << "controller" << 1 << kControllerRepetitions << "2,1 2,3 7,3 7,1 3,1 3,3 8,3 8,1 4,1 4,3 9,3 9,1";
    }
    void stepOrder()
    {
        QFETCH(QString, module);
        QFETCH(int, points);
        QFETCH(int, cycles);
        QFETCH(QString, cells);
        QList<RunStep> steps;
        if (module == QLatin1String("controller"))
            steps = BuildRunSteps(MakeGrid(15, 5, QString()), ControllerRunLayout(points == 2), cycles);
        else
            steps = BuildRunSteps(TransmitterGrid(points),
                                  module == QLatin1String("sensor") ? SensorRunLayout() : TransmitterRunLayout(), cycles);
        QCOMPARE(Cells(steps), cells);
    }

    // Each step carries the grid's texts at the moment of the build: hand edits, a blank point,
    // earlier readings, long texts whole.
    void stepTexts()
    {
        const Grid grid = MakeGrid(kPrecisionHeaderRows, 10,
                                   QStringLiteral("0.00|4.00|4.01|4.02;|12|11.99;1.00|20.00|超量程||a text longer than 15"));
        const QList<RunStep> steps = BuildRunSteps(grid, TransmitterRunLayout(), 2);
        QCOMPARE(steps.size(), 12);
        const auto texts = [&](int k) {
            return QStringList{steps[k].pressure, steps[k].expected, steps[k].reading}.join(u'|');
        };
        QCOMPARE(texts(0), QStringLiteral("0.00|4.00|4.01"));
        QCOMPARE(texts(1), QStringLiteral("|12|11.99"));     // a point without a pressure takes part
        QCOMPARE(texts(2), QStringLiteral("1.00|20.00|超量程"));
        QCOMPARE(texts(3), QStringLiteral("1.00|20.00|"));    // the turn: falling stroke, column 3
        QCOMPARE(texts(5), QStringLiteral("0.00|4.00|4.02"));
        QCOMPARE(texts(8), QStringLiteral("1.00|20.00|a text longer than 15"));

        // The sensor has no expected-output column: its steps show none.
        const Grid sensor = MakeGrid(kPrecisionHeaderRows, 7, QStringLiteral("0.5|0.101|0.102"));
        const QList<RunStep> sensorSteps = BuildRunSteps(sensor, SensorRunLayout(), 1);
        QCOMPARE(sensorSteps.size(), 2);
        QCOMPARE(sensorSteps[0].pressure + u'|' + sensorSteps[0].expected + u'|' + sensorSteps[0].reading,
                 QStringLiteral("0.5||0.101"));
        QCOMPARE(sensorSteps[1].reading, QStringLiteral("0.102"));

        // The controller's nominal pressure is the set value of the column (row 1).
        Grid controller = MakeGrid(15, 5, QString());
        controller[1] = QStringList{QString(), QStringLiteral("0.160"), QStringLiteral("1.440"), QStringLiteral("0.160"),
                                    QStringLiteral("1.440")};
        controller[8][3] = QStringLiteral("0.150");
        const QList<RunStep> controllerSteps = BuildRunSteps(controller, ControllerRunLayout(true), 3);
        QCOMPARE(controllerSteps.size(), 24);
        QCOMPARE(controllerSteps[1].pressure, QStringLiteral("1.440"));
        QCOMPARE(controllerSteps[5].pressure, QStringLiteral("0.160")); // lower pass, column 3
        QCOMPARE(controllerSteps[13].row, 8);
        QCOMPARE(controllerSteps[13].column, 3);
        QCOMPARE(controllerSteps[13].reading, QStringLiteral("0.150"));
        QVERIFY(controllerSteps[13].expected.isEmpty());
    }

    void writeBack_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<int>("cycles");
        QTest::addColumn<int>("readings"); // how many readings the window hands back
        QTest::addColumn<QString>("grid"); // rows after the header, as MakeGrid takes them
        QTest::addColumn<QString>("expected");
        // One cycle: only columns 2 and 3, the others keep their text.
        QTest::newRow("transmitter one cycle")
            << "transmitter" << 1 << 4 << "0|4|a|b|c|d|e|f|g|h;1|20|i|j|k|l|m|n|o|p"
            << "0|4|r1|r4|c|d|e|f|g|h;1|20|r2|r3|k|l|m|n|o|p";
        QTest::newRow("transmitter two cycles")
            << "transmitter" << 2 << 8 << "0|4;1|20"
            << "0|4|r1|r4|r5|r8||||;1|20|r2|r3|r6|r7||||";
        QTest::newRow("sensor three cycles")
            << "sensor" << 3 << 12 << "0;1" << "0|r1|r4|r5|r8|r9|r12|||;1|r2|r3|r6|r7|r10|r11|||";
        // A window that hands back fewer readings changes the cells of those steps only.
        QTest::newRow("short answer") << "transmitter" << 1 << 1 << "0|4|a|b;1|20|c|d" << "0|4|r1|b||||||;1|20|c|d||||||";
    }
    void writeBack()
    {
        QFETCH(QString, module);
        QFETCH(int, cycles);
        QFETCH(int, readings);
        QFETCH(QString, grid);
        QFETCH(QString, expected);
        Grid cells = MakeGrid(kPrecisionHeaderRows, 10, grid);
        const QList<RunStep> steps = BuildRunSteps(
            cells, module == QLatin1String("sensor") ? SensorRunLayout() : TransmitterRunLayout(), cycles);
        QStringList answer;
        for (int k = 1; k <= readings; ++k)
            answer << QStringLiteral("r%1").arg(k);
        ApplyRunReadings(&cells, steps, answer);
        QStringList rows;
        for (int r = kPrecisionHeaderRows; r < cells.size(); ++r)
            rows << cells[r].join(u'|');
        QCOMPARE(rows.join(u';'), expected);
        QCOMPARE(cells[0], QStringList(10, QStringLiteral("h"))); // the header is not touched
    }

    // A run submitted after recording step 1 only: every other cell keeps its text, "超量程"
    // included; the controller's readings land in its switching-value rows.
    void submitKeepsUnrecordedSteps()
    {
        Grid grid = MakeGrid(kPrecisionHeaderRows, 10, QStringLiteral("0|4|4.01|超量程;1|20|20.02|19.98"));
        const Grid before = grid;
        const QList<RunStep> steps = BuildRunSteps(grid, TransmitterRunLayout(), 1);
        QStringList readings;
        for (const RunStep &s : steps)
            readings << s.reading;
        readings[0] = QStringLiteral("4.00");
        ApplyRunReadings(&grid, steps, readings);
        Grid expected = before;
        expected[3][2] = QStringLiteral("4.00");
        QCOMPARE(grid, expected);

        Grid controller = MakeGrid(15, 5, QString());
        const QList<RunStep> controllerSteps = BuildRunSteps(controller, ControllerRunLayout(true), 3);
        QStringList values;
        for (int k = 1; k <= controllerSteps.size(); ++k)
            values << QString::number(k);
        ApplyRunReadings(&controller, controllerSteps, values);
        // Column 1: upper values of repetitions 1–3 are steps 1, 9, 17; lower ones 8, 16, 24.
        QStringList column1, column4;
        for (int r = 0; r < 15; ++r) {
            column1 << controller[r].value(1);
            column4 << controller[r].value(4);
        }
        QCOMPARE(column1, (QStringList{"h", "h", "1", "9", "17", "h", "h", "8", "16", "24", "h", "h", "h", "h", "h"}));
        QCOMPARE(column4, (QStringList{"h", "h", "4", "12", "20", "h", "h", "5", "13", "21", "h", "h", "h", "h", "h"}));
    }
};

QK_TEST(TestPressureRun)
#include "test_pressure_run.moc"
