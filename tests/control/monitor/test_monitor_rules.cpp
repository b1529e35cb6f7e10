// Measurement monitoring: samples from readings, base-unit rules, extremes, the automatic end
// and the requests of a tick.
#include "monitor_rules.h"
#include "test_registry.h"

#include <QTest>

// Checks the monitoring rules on plain values, with no calibrator, window or real waiting. Qt Test
// runs a slot once for each row of its matching _data slot, so such a slot builds new objects for
// every row and no state passes between rows. Readings made by the small helper go through a run
// that stores samples and keeps extremes, while clock times are passed in as arguments. The tick
// is driven through replaceable callbacks that write to a log, which makes the order of its steps
// comparable as text.
class TestMonitorRules : public QObject {
    Q_OBJECT

    static MonitorReading Reading(const QString &value, const QString &unit, const QString &code = QString())
    {
        MonitorReading r;
        r.value = value;
        r.unit = unit;
        r.code = code;
        return r;
    }

private Q_SLOTS:
    void conversion_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("base");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::newRow("same unit") << "mA" << "mA" << 2.0 << 2.0;
        QTest::newRow("V into mV") << "V" << "mV" << 2000.0 << 2000.0;
        QTest::newRow("mV into V") << "mV" << "V" << 0.002 << 0.002;
        // The one row where the two rules part: with kPa against an MPa base, rule A leaves 2 as
        // it is, while rule B divides by 1000.
        QTest::newRow("other base") << "kPa" << "MPa" << 2.0 << 0.002;
    }
    void conversion()
    {
        QFETCH(QString, unit);
        QFETCH(QString, base);
        QFETCH(double, a);
        QFETCH(double, b);
        QCOMPARE(ToBaseUnitA(2, unit, base), a);
        QCOMPARE(ToBaseUnitB(2, unit, base), b);
    }

    void mixedUnits()
    {
        MonitorRun run;
        run.appendTimed(Reading("100", "mV"), QTime(10, 0));
        // The first sample fixed mV as the base unit, so 0.5 V must chart as 500. The result is
        // held by reference, so it is read before anything else is appended.
        const MonitorSample &second = run.appendTimed(Reading("0.5", "V"), QTime(10, 0, 1));
        QCOMPARE(run.baseUnit(), QString("mV"));
        QCOMPARE(run.chartValue(second), 500.0);
        QCOMPARE(run.largest(), 500.0);
        QCOMPARE(run.smallest(), 100.0);
        QCOMPARE(run.extremesLabel(), QString("Max:500 Min:100(mV)"));
    }

    void values_data()
    {
        QTest::addColumn<bool>("timed");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("switchSignal");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("unit");
        QTest::newRow("timed OVER") << true << "OVER" << false << -88888.0 << "mA";
        // The blanks around the word must not keep it from being stored as the over-range number.
        QTest::newRow("manual OVER") << false << " OVER " << false << -88888.0 << "mA";
        QTest::newRow("timed garbage") << true << "--" << false << -88888.0 << "mA";
        // For a switch signal the state text replaces the reported mA, and the number stays the
        // raw 1 or 0.
        QTest::newRow("switch open") << true << "1" << true << 1.0 << "断开";
        QTest::newRow("switch closed") << false << "0" << true << 0.0 << "闭合";
    }
    void values()
    {
        QFETCH(bool, timed);
        QFETCH(QString, value);
        QFETCH(bool, switchSignal);
        QFETCH(double, stored);
        QFETCH(QString, unit);
        MonitorRun run;
        MonitorReading r = Reading(value, "mA");
        r.switchSignal = switchSignal;
        const MonitorSample s = timed ? run.appendTimed(r, QTime(9, 0)) : run.appendManual(r, QTime(9, 0));
        QCOMPARE(s.xssj, stored);
        QCOMPARE(s.dw, unit);
        QCOMPARE(s.xh, 1);
    }

    void reportedUnitCodes_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("oldProtocol");
        QTest::addColumn<double>("stored");
        // Code 2 on a V reading divides by 1000 (2 becomes 0.002), but the old protocol keeps 2.
        // Code 1 on mV multiplies by 1000 under both.
        QTest::newRow("V code 2") << "V" << "2" << false << 0.002;
        QTest::newRow("V code 2 old protocol") << "V" << "2" << true << 2.0;
        QTest::newRow("mV code 1") << "mV" << "1" << false << 2000.0;
        QTest::newRow("mV code 1 old protocol") << "mV" << "1" << true << 2000.0;
        QTest::newRow("V other code") << "V" << "5" << false << 2.0;
    }
    void reportedUnitCodes()
    {
        QFETCH(QString, unit);
        QFETCH(QString, code);
        QFETCH(bool, oldProtocol);
        QFETCH(double, stored);
        MonitorRun run;
        MonitorReading r = Reading("2", unit, code);
        r.oldProtocol = oldProtocol;
        // Every row supplies a second reading, so the check below shows that the protocol flag
        // decides whether it is stored, not its presence.
        r.secondValue = QStringLiteral("0.125");
        r.secondUnit = QStringLiteral("MPa");
        const MonitorSample s = run.appendTimed(r, QTime(9, 0));
        QCOMPARE(s.xssj, stored);
        QCOMPARE(s.xssj1.has_value(), oldProtocol);
        if (oldProtocol) {
            QCOMPARE(*s.xssj1, 0.125);
            QCOMPARE(run.maskTwo(), QString("0.0000"));
            QCOMPARE(run.extremesLabelTwo(false), QString("Max:0.125 Min:0.125"));
        }
    }

    void storedRunContinues()
    {
        QList<MonitorSample> stored;
        // Sample 4 is 2 V among 1001 to 1010 mV. Unconverted it would be the smallest value; as
        // 2000 mV it is the largest.
        for (int i = 1; i <= 10; ++i)
            stored << MonitorSample{i, QTime(8, 0, i), i == 4 ? 2.0 : 1000.0 + i, i == 4 ? "V" : "mV", {}, {}};
        MonitorRun run;
        run.load(stored);
        QCOMPARE(run.nextNumber(), 11);
        QCOMPARE(run.largest(), 2000.0); // rule A: 2 V in a mV run
        QCOMPARE(run.smallest(), 1001.0);
        QCOMPARE(run.extremesLabelTwo(true), QString());
        QCOMPARE(run.appendManual(Reading("1", "mV"), QTime(9, 0)).xh, 11);
        run.clear();
        QCOMPARE(run.nextNumber(), 1);
        QCOMPARE(run.extremesLabel(), QString());
    }

    void autoEnd_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("amount");
        QTest::addColumn<int>("stepMs");
        QTest::addColumn<int>("endsAt");
        QTest::newRow("3 samples") << "次" << 3 << 1000 << 3;
        QTest::newRow("10 s at 2000 ms") << "秒" << 10 << 2000 << 5;
        // Eight samples reach 56 s, short of the minute; the ninth, at 63 s, is the first past it.
        QTest::newRow("1 min at 7 s") << "分" << 1 << 7000 << 9;
    }
    void autoEnd()
    {
        QFETCH(QString, unit);
        QFETCH(int, amount);
        QFETCH(int, stepMs);
        QFETCH(int, endsAt);
        AutoEnd end;
        end.configure(true, amount, unit);
        const QDateTime t0(QDate(2026, 1, 1), QTime(8, 0));
        end.start(t0);
        int sample = 0;
        // The first sample falls one step after the start. The bound inside the loop fails the
        // test if the end never comes, instead of letting it spin forever.
        while (!end.sampleTaken(t0.addMSecs(qint64(++sample) * stepMs)))
            QVERIFY(sample < 1000);
        QCOMPARE(sample, endsAt);
        AutoEnd off;
        off.configure(false, 1, unit);
        off.start(t0);
        // With the automatic end switched off, even a sample a full day later must not end the
        // run.
        QVERIFY(!off.sampleTaken(t0.addDays(1)));
    }

    void tickRequests()
    {
        QStringList log;
        MonitorTicker ticker;
        ticker.send = [&](const MonitorRequest &r) { log << QStringLiteral("send ") + r.command; };
        ticker.wait = [&](int ms) {
            log << QStringLiteral("wait %1").arg(ms);
            // A timer tick arriving while the wait pumps events is dropped.
            QVERIFY(!ticker.tick(true, false));
        };
        ticker.takeSample = [&] { log << QStringLiteral("sample"); };
        QVERIFY(ticker.tick(true, false));
        // The sample comes last, after both requests have had their 250 ms for an answer.
        QCOMPARE(log, QStringList({"send 1:R:MRMD:0:\n\r", "wait 250", "send 1:R:MRMDD:0:\n\r", "wait 250", "sample"}));
        QVERIFY(!ticker.busy());

        const QList<MonitorRequest> channel = MonitorTickRequests(false, true);
        QCOMPARE(channel.size(), 1);
        QCOMPARE(channel.first().kind, MonitorRequest::ChannelRecord);
        QCOMPARE(channel.first().waitMs, 100);
        // With neither flag set there is nothing to request.
        QVERIFY(MonitorTickRequests(false, false).isEmpty());
    }
};

QK_TEST(TestMonitorRules)
#include "test_monitor_rules.moc"
