// The automatic pressure run from an editor's reading grid: the checks that stop it before a
// window opens, the window the linked calibrator calls for, the bytes it sends, the steps it is
// given (the grid's texts in walking order) and the cells the recorded readings return to. The
// calibrators are simulated on a pty, their answers cut at every byte or whole.
#include "auto_pressure_run.h"
#include "pressure_windows.h"
#include "test_pages.h"
#include "test_registry.h"
#include "test_time.h"
#include "vf_rig.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace pressure;
using vftest::named;
using vftest::SerialRig;
using vftest::waitFor;

namespace {

// A transmitter grid: three header rows, points 0, 50 and 100 kPa with outputs 4, 12 and
// 20 mA, an earlier reading in cycle 2's rising column, a cycle-3 cell and an error cell that
// a two-cycle run never touches.
void FillTransmitterGrid(QTableWidget *grid)
{
    ResetGrid(grid, 10, 6, 3);
    const char *const points[][2] = {{"0", "4"}, {"50", "12"}, {"100", "20"}};
    for (int k = 0; k < 3; ++k) {
        SetGridText(grid, 3 + k, 0, QString::fromLatin1(points[k][0]));
        SetGridText(grid, 3 + k, 1, QString::fromLatin1(points[k][1]));
        for (int c = 2; c < 10; ++c)
            SetGridText(grid, 3 + k, c, QString());
    }
    SetGridText(grid, 3, 4, QStringLiteral("earlier"));
    SetGridText(grid, 4, 6, QStringLiteral("cycle3"));
    SetGridText(grid, 3, 8, QStringLiteral("0.01"));
}

// Every data cell as "row,column=text", non-blank ones only.
QStringList DataCells(const QTableWidget *grid)
{
    QStringList out;
    for (int r = 3; r < grid->rowCount(); ++r)
        for (int c = 2; c < grid->columnCount(); ++c)
            if (const QString t = GridText(grid, r, c); !t.isEmpty())
                out << QStringLiteral("%1,%2=%3").arg(r).arg(c).arg(t);
    return out;
}

void click(PressureSignalWindow &w, const QString &caption)
{
    QTest::mouseClick(w.button(caption), Qt::LeftButton);
}

// Runs `user` once the run's window is the modal one; a window the user left open is closed.
void whenWindowOpens(const std::function<void(PressureSignalWindow &)> &user)
{
    QTimer::singleShot(0, [user] {
        PressureSignalWindow *window = nullptr;
        (void)qktest::waitFor([&] {
            window = qobject_cast<PressureSignalWindow *>(QApplication::activeModalWidget());
            return window != nullptr;
        });
        if (!window)
            return;
        user(*window);
        if (window->isVisible())
            window->reject();
    });
}

AutoRunInput TransmitterInput(int cycles, const QString &unit)
{
    AutoRunInput input;
    input.config = TransmitterRunConfig();
    input.layout = TransmitterRunLayout();
    input.cycleCount = cycles;
    input.pointCount = 3;
    input.outputUnit = unit;
    return input;
}

} // namespace

class TestAutoPressureRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Two cycles over three points on an old pressure module (Tfmsc386, "mA" preselected from
    // the output unit) and on a QK4 text calibrator (Tfmsc41x, the operator picks the signal).
    // Step 1 is row 3 rising (column 2); step 5 is row 4 falling in cycle 1 (column 3); step 10
    // is row 5 falling in cycle 2 (column 5). Every other step of the run comes back without a
    // value: the text it started with ("earlier") was an earlier run's, not this run's, and
    // "提交数据" asks about it, naming its step (7), before it is cleared ("清除").
    void submittedRun_data()
    {
        QTest::addColumn<bool>("old");
        QTest::addColumn<int>("chunk");
        QTest::newRow("old module, replies cut at every byte") << true << 1;
        QTest::newRow("old module, whole replies") << true << 0;
        QTest::newRow("QK4, replies cut at every byte") << false << 1;
        QTest::newRow("QK4, whole replies") << false << 0;
    }
    void submittedRun()
    {
        QFETCH(bool, old);
        QFETCH(int, chunk);
        SerialRig rig(old ? qksim::SimCalibrator::Protocol::OldAscii : qksim::SimCalibrator::Protocol::Text,
                      old ? "QK3886A001" : "416A2024001", old ? "QK3886" : "416", chunk);
        QVERIFY(rig.ok);
        rig.link.PressureFormat = "0.000";
        if (!old)
            rig.link.OwnMeasureTypes() = {tdw{1, -30, 30, "0.0000", "DC V", "V"}, tdw{4, 0, 22, "0.000", "mA", "mA"}};
        rig.state.pressureReadings = {"100"};
        rig.state.measureReadings = {"4.011"};
        QTableWidget grid;
        FillTransmitterGrid(&grid);
        rig.env.seam.choices << 1;

        QStringList pressures, expected, startReadings;
        QString caption;
        int preselected = -2;
        whenWindowOpens([&](PressureSignalWindow &w) {
            caption = w.windowTitle();
            pressures = w.r_temp3;
            expected = w.r_temp5;
            startReadings = w.r_temp4;
            if (old) {
                preselected = w.signalCombo()->currentIndex();
                QVERIFY(waitFor([&] { return rig.state.workCode == "3"; }));
            } else {
                // The list arrives from the link once the window is up.
                QVERIFY(waitFor([&] { return w.signalCombo()->count() > 0; }));
                preselected = w.signalCombo()->currentIndex();
                w.signalCombo()->setCurrentIndex(w.signalCombo()->findText("mA"));
            }
            QVERIFY(waitFor([&] { return w.signalReading()->text() == "4.011"; }));
            click(w, "记录");
            for (int i = 0; i < 4; ++i)
                click(w, "下一步");
            rig.state.measureReadings = {"12.022"};
            QVERIFY(waitFor([&] { return w.signalReading()->text() == "12.022"; }));
            click(w, "记录");
            for (int i = 0; i < 5; ++i)
                click(w, "下一步");
            QCOMPARE(w.currentStep(), 10);
            // Step 5's reading is no reading of step 10: "提交数据" takes step 10's own.
            QCOMPARE(w.signalReading()->text(), QString());
            QVERIFY(waitFor([&] { return w.signalReading()->text() == "12.022"; }));
            click(w, "提交数据");
        });
        const AutoRunResult result = RunAutomaticPressure(nullptr, &grid, TransmitterInput(2, "mA"));

        QCOMPARE(int(result.end), int(AutoRunEnd::Submitted));
        QCOMPARE(caption, old ? QString("QK3886信号") : QString("QK4信号"));
        QCOMPARE(preselected, old ? 2 : -1); // "开关", "V", "mA": the third entry
        QCOMPARE(pressures.join(' '), QString("0 50 100 100 50 0 0 50 100 100 50 0"));
        QCOMPARE(expected.join(' '), QString("4 12 20 20 12 4 4 12 20 20 12 4"));
        QCOMPARE(startReadings.join('|'), QString("||||||earlier|||||"));
        QCOMPARE(rig.env.seam.questions.size(), 1);
        QVERIFY2(rig.env.seam.questions.first().startsWith(QStringLiteral("第7步本次没有记录读数")),
                 qPrintable(rig.env.seam.questions.first()));
        QCOMPARE(DataCells(&grid), (QStringList{"3,2=4.011", "3,8=0.01", "4,3=12.022", "4,6=cycle3", "5,5=12.022"}));
        if (old) {
            QCOMPARE(named(rig.sim, "WORK").size(), 1); // the preselected type, once on opening
        } else {
            QCOMPARE(named(rig.sim, "OS").value(0), QString(":OS:1:12:0:"));
            QVERIFY(named(rig.sim, "MS").contains(":MS:2:4:"));
        }
    }

    // "关闭" after recording: every cell keeps its text.
    void closedRunChangesNothing()
    {
        SerialRig rig(qksim::SimCalibrator::Protocol::OldAscii, "QK3886A001", "QK3886");
        QVERIFY(rig.ok);
        rig.state.measureReadings = {"7.5"};
        rig.state.pressureReadings = {"50"}; // the module answers its pressure too
        QTableWidget grid;
        FillTransmitterGrid(&grid);
        const QStringList before = DataCells(&grid);
        whenWindowOpens([&](PressureSignalWindow &w) {
            QVERIFY(waitFor([&] { return w.signalReading()->text() == "7.5"; }));
            click(w, "记录");
            click(w, "关闭");
        });
        const AutoRunResult result = RunAutomaticPressure(nullptr, &grid, TransmitterInput(1, "V"));
        QCOMPARE(int(result.end), int(AutoRunEnd::Closed));
        QCOMPARE(DataCells(&grid), before);
    }

    // The checks in their order; none opens a window or sends anything.
    void refused_data()
    {
        QTest::addColumn<int>("cycles");
        QTest::addColumn<QString>("deviceId");
        QTest::addColumn<bool>("oldProtocol");
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("message");
        QTest::newRow("no cycles chosen, nothing linked") << 0 << "" << false << 0 << "请选择循环次数！";
        QTest::newRow("four cycles") << 4 << "416A2024001" << false << 3 << "循环次数只能为1、2或3次，请重新选择！";
        QTest::newRow("nothing linked") << 2 << "" << false << 3 << "设备尚未联机，无法继续！";
        QTest::newRow("no points") << 2 << "416A2024001" << false << 0 << "请选择需要检定的量程及检定点！";
        QTest::newRow("another calibrator") << 2 << "026A2024001" << false << 3 << "请连接压力设备后进行本次操作！";
    }
    void refused()
    {
        QFETCH(int, cycles);
        QFETCH(QString, deviceId);
        QFETCH(bool, oldProtocol);
        QFETCH(int, points);
        QFETCH(QString, message);
        TBjb link;
        link.DeviceId = deviceId;
        link.OldProtocol = oldProtocol;
        QTableWidget grid;
        FillTransmitterGrid(&grid);
        const QStringList before = DataCells(&grid);
        bool windowSeen = false;
        QTimer::singleShot(0, [&] {
            if (auto *w = qobject_cast<PressureSignalWindow *>(QApplication::activeModalWidget())) {
                windowSeen = true;
                w->reject();
            }
        });
        AutoRunInput input = TransmitterInput(cycles, "mA");
        input.pointCount = points;
        const AutoRunResult result = RunAutomaticPressure(nullptr, &grid, input, &link, &link);
        QCOMPARE(int(result.end), int(AutoRunEnd::Refused));
        QCOMPARE(result.refusal.message, message);
        QCoreApplication::processEvents();
        QVERIFY(!windowSeen);
        QCOMPARE(DataCells(&grid), before);
    }
};

QK_TEST(TestAutoPressureRun)
#include "test_auto_pressure_run.moc"
