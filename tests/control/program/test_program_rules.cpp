// Programmed output: the step generator and the runner, tick by tick.
#include "program_rules.h"
#include "test_registry.h"

#include <QTest>

// Checks the rules of programmed output without a window or a real timer: the tests call tick()
// themselves, so elapsed time is just a count of calls. Step settings come in as text and give
// either a refusal message or a list of values; the runner plays steps that the tests build by
// hand. A slot with a matching _data slot runs once per row of it. LoopMode is declared as a
// metatype because loops_data() stores it in a column.
Q_DECLARE_METATYPE(LoopMode)

class TestStepGenerator : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void settings_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("increment");
        QTest::addColumn<QString>("message");
        QTest::newRow("up") << "0" << "10" << "2.5" << QString();
        QTest::newRow("down") << "10" << "0" << "-3" << QString();
        QTest::newRow("not a number") << "a" << "10" << "1" << "请输入有效的数字";
        QTest::newRow("down by +") << "10" << "0" << "3" << "起始数据大于终止数据，步级增长必须为负数！";
        // Zero is neither positive nor negative, so it is refused in both directions with the same
        // message as a wrong sign; a step of 0 would never reach the end.
        QTest::newRow("down by 0") << "10" << "0" << "0" << "起始数据大于终止数据，步级增长必须为负数！";
        QTest::newRow("up by -") << "0" << "10" << "-1" << "起始数据小于终止数据，步级增长必须为正数！";
        QTest::newRow("up by 0") << "0" << "10" << "0" << "起始数据小于终止数据，步级增长必须为正数！";
        QTest::newRow("same") << "5" << "5" << "1" << "起始数据不能等于终止数据";
    }
    void settings()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, increment);
        QFETCH(QString, message);
        QCOMPARE(CheckStepSettings(start, end, increment), message);
    }

    void generate_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("increment");
        QTest::addColumn<double>("max");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("stop");
        QTest::newRow("0..10 by 2.5") << "0" << "10" << "2.5" << 100.0
                                      << QStringList{"0.0", "2.5", "5.0", "7.5", "10.0"} << QString();
        // After 1 comes -2, which is past the end 0 and also below the minimum -1 passed by
        // generate(). The list ends there with no stop message, so the end has to be tested before
        // the range.
        QTest::newRow("10..0 by -3") << "10" << "0" << "-3" << 100.0 << QStringList{"10", "7", "4", "1"} << QString();
        // 0.1 has no exact binary form, so repeated adding drifts. The row pins eleven values,
        // with 1.0 neither lost nor followed by another.
        QTest::newRow("0..1 by 0.1 reaches 1.0")
            << "0" << "1" << "0.1" << 100.0
            << QStringList{"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1.0"} << QString();
        // 0 and 4 fit, but 8 exceeds the maximum of 6. The values made so far are kept, and the
        // message tells why the list falls short of 10.
        QTest::newRow("stops at the range") << "0" << "10" << "4" << 6.0 << QStringList{"0", "4"}
                                            << "输出值大于输出量程！";
    }
    void generate()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, increment);
        QFETCH(double, max);
        QFETCH(QStringList, values);
        QFETCH(QString, stop);
        const GeneratedSteps steps = GenerateSteps(start, end, increment, -1, max);
        QCOMPARE(steps.values, values);
        QCOMPARE(steps.stopMessage, stop);
    }

    void stepValue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("inside") << "5" << QString();
        QTest::newRow("edge") << "10" << QString();
        QTest::newRow("below") << "-0.1" << "输出值小于输出量程！";
        QTest::newRow("above") << "10.01" << "输出值大于输出量程！";
        QTest::newRow("text") << "x" << "请输入有效的数字";
    }
    void stepValue()
    {
        QFETCH(QString, value);
        QFETCH(QString, message);
        QCOMPARE(CheckStepValue(value, 0, 10), message);
    }

    void signalDialog_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("mode");
        QTest::newRow("square wave") << "方波 Hz" << "416" << 1;
        QTest::newRow("pulse") << "脉冲串" << "416" << 8;
        // The same RTD name gives 3 here and 0 on 416 below, so the answer depends on the model as
        // well as the name.
        QTest::newRow("RTD on 026") << "热电阻 Pt100" << "026" << 3;
        QTest::newRow("ohms on 086") << "电阻 Ω" << "086" << 3;
        QTest::newRow("RTD elsewhere asks nothing") << "热电阻 Pt100" << "416" << 0;
        QTest::newRow("thermocouple") << "热电偶 K" << "416" << 2;
        QTest::newRow("TC") << "TC K" << "096" << 2;
        QTest::newRow("current") << "电流 mA" << "416" << 0;
    }
    void signalDialog()
    {
        QFETCH(QString, name);
        QFETCH(QString, model);
        QFETCH(int, mode);
        QCOMPARE(ProgramSignalDialogMode(name, model), mode);
    }

    void signalCall_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("multi");
        QTest::addColumn<bool>("binary");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // signalCall() passes 1 and 25 in every row. Here the mode is 1 with no text; in the
        // 12-channel row and the sine wave row without binary, the mode is 0 and the text is "1".
        QTest::newRow("plain") << "热电偶 K" << false << false << 1 << QString() << 25.0;
        QTest::newRow("binary") << "热电偶 K" << false << true << 0 << QString() << 25.0;
        QTest::newRow("binary 24V") << "24V 回路" << false << true << 24 << QString() << 0.0;
        QTest::newRow("12-channel") << "热电偶 K" << true << false << 0 << "1" << 25.0;
        QTest::newRow("sine wave") << "正弦波 Hz" << false << false << 0 << "1" << 25.0;
        QTest::newRow("sine wave binary") << "正弦波 Hz" << false << true << 0 << QString() << 25.0;
    }
    void signalCall()
    {
        QFETCH(QString, name);
        QFETCH(bool, multi);
        QFETCH(bool, binary);
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(double, value);
        const SignalTypeCall call = ProgramSignalTypeCall(name, 1, 25, multi, binary);
        QCOMPARE(call.mode, mode);
        QCOMPARE(call.text, text);
        QCOMPARE(call.value, value);
    }
};

class TestProgramRunner : public QObject {
    Q_OBJECT

    static QList<ProgramStep> Steps(int count, double delay)
    {
        // The value of step i is its 1-based number, so a list of sent values reads directly as
        // the order of steps played.
        QList<ProgramStep> steps;
        for (int i = 1; i <= count; ++i)
            steps << ProgramStep{QString::number(i), delay};
        return steps;
    }
    // The values sent over a number of ticks.
    static QStringList Play(ProgramRunner &runner, int ticks)
    {
        // Quiet ticks leave no entry, so the result shows order but not timing, and flags such as
        // finished are dropped. Tests that need those look at the returned action directly.
        QStringList sent;
        for (int i = 0; i < ticks; ++i) {
            const RunnerAction a = runner.tick();
            if (a.send)
                sent << a.value;
        }
        return sent;
    }

private Q_SLOTS:
    void ticks_data()
    {
        QTest::addColumn<double>("delay");
        QTest::addColumn<bool>("binary");
        QTest::addColumn<int>("ticks");
        QTest::newRow("1 s at 100 ms") << 1.0 << false << 10;
        QTest::newRow("1 s at 200 ms") << 1.0 << true << 5;
        // 0.25 s is 2.5 ticks of 100 ms, and the half counts as a whole tick, giving 3.
        QTest::newRow("0.25 s rounds up") << 0.25 << false << 3;
        QTest::newRow("0 = by hand") << 0.0 << false << 0;
    }
    void ticks()
    {
        QFETCH(double, delay);
        QFETCH(bool, binary);
        QFETCH(int, ticks);
        QCOMPARE(StepTicks(delay, binary), ticks);
        // The value stays out for its counted ticks and the tick that selects the next step.
        ProgramRunner runner(Steps(2, delay), 0, 10, binary);
        runner.mode = LoopMode::Forward;
        runner.start();
        // With no delay the step does not time out, so 50 ticks send "1" once. The checks below
        // would expect "2" on the very next tick.
        if (ticks == 0) {
            QCOMPARE(Play(runner, 50), QStringList{"1"});
            return;
        }
        QCOMPARE(runner.tick().value, QString("1"));
        // With 10 counted ticks, "1" goes out on tick 1, ticks 2 to 11 are quiet and "2" goes out
        // on tick 12.
        for (int i = 1; i <= ticks; ++i)
            QVERIFY(!runner.tick().send);
        QCOMPARE(runner.tick().value, QString("2"));
    }

    void loops_data()
    {
        QTest::addColumn<LoopMode>("mode");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("played");
        // The end steps are not doubled when the direction turns: 4 is followed by 3, and 1 by 2.
        // Eleven values are enough to see both turns.
        QTest::newRow("forward-back") << LoopMode::ForwardBack << 4
                                      << QStringList{"1", "2", "3", "4", "3", "2", "1", "2", "3", "4", "3"};
        QTest::newRow("forward") << LoopMode::Forward << 4 << QStringList{"1", "2", "3", "4", "1", "2", "3", "4", "1", "2", "3"};
        // After the last step a single 0 is sent and the remaining ticks stay silent, so this list
        // is shorter than eleven.
        QTest::newRow("once sends 0 at the end") << LoopMode::Once << 4 << QStringList{"1", "2", "3", "4", "0"};
        // With one step there is no neighbour to move to, so it must be sent again each round
        // instead of running off the list.
        QTest::newRow("one step forward-back") << LoopMode::ForwardBack << 1 << QStringList(11, "1");
        QTest::newRow("one step forward") << LoopMode::Forward << 1 << QStringList(11, "1");
    }
    void loops()
    {
        QFETCH(LoopMode, mode);
        QFETCH(int, count);
        QFETCH(QStringList, played);
        ProgramRunner runner(Steps(count, 0.1), 0, 10, false); // 1 counted tick + the selecting one
        runner.mode = mode;
        runner.start();
        QCOMPARE(Play(runner, 2 * 11), played);
        QCOMPARE(runner.state() == ProgramRunner::State::Idle, mode == LoopMode::Once);
    }

    void handStepping()
    {
        QList<ProgramStep> steps = Steps(3, 0);
        steps[1].delay = 0.1;
        ProgramRunner runner(steps, 0, 10, false);
        runner.start();
        RunnerAction a = runner.tick();
        QVERIFY(a.send && a.handStepping);
        QCOMPARE(Play(runner, 20), QStringList()); // step 1 waits for the operator
        QCOMPARE(runner.next().step, 2);
        // next() has only selected step 2. The first tick sends it, the second is its counted tick
        // and the third sends step 3.
        QCOMPARE(Play(runner, 3), QStringList({"2", "3"})); // step 2 times out by itself
        a = runner.next();                                  // past the last step
        QVERIFY(a.finished);
        QCOMPARE(a.value, QString("0"));
        QCOMPARE(runner.state(), ProgramRunner::State::Idle);
    }

    void previousAndPause()
    {
        ProgramRunner runner(Steps(3, 1), 0, 10, false);
        runner.start();
        runner.tick();
        // Going back from the first step stays on step 1 rather than leaving the list.
        QCOMPARE(runner.previous().step, 1);
        QCOMPARE(runner.tick().value, QString("1")); // sent again on the next tick
        runner.togglePause();
        QVERIFY(!runner.timerOn());
        QVERIFY(!runner.tick().send);
        runner.togglePause();
        QVERIFY(runner.timerOn());
        const RunnerAction stopped = runner.stop();
        QVERIFY(stopped.finished && stopped.value == QLatin1String("0"));
    }

    void outOfRangeHalts()
    {
        QList<ProgramStep> steps = Steps(2, 0.1);
        // 11 is above the limit of 10 given to the runner. It is reported only when step 2 is due,
        // so step 1 still goes out.
        steps[1].value = QStringLiteral("11");
        ProgramRunner runner(steps, 0, 10, false);
        runner.start();
        QCOMPARE(Play(runner, 2), QStringList{"1"});
        const RunnerAction a = runner.tick();
        QVERIFY(a.outOfRange && !a.send);
        QCOMPARE(runner.state(), ProgramRunner::State::Halted);
        QVERIFY(!runner.timerOn());
    }
};

QK_TEST(TestStepGenerator)
QK_TEST(TestProgramRunner)
#include "test_program_rules.moc"
