// The rules behind the real-time windows, without windows: the loop-supply interlock, the
// output value check, the zero sequences, what the parameter dialog's answers send, the
// module picker's entries and the reading log's chart points.
#include "chart_window.h"
#include "task_module_picker.h"
#include "reading_log_viewer.h"
#include "realtime_rules.h"
#include "calibrator_state.h"
#include "test_registry.h"

#include <QStandardItemModel>
#include <QTest>

// addColumn and QFETCH carry values through Qt's meta type system, so the type of the "answer"
// column is declared here, at global scope and ahead of the class that uses it.
Q_DECLARE_METATYPE(std::optional<SignalParamAnswer>)

namespace {
// Sets only the four fields the output check is given here; whatever else tdw holds keeps its
// initial value.
tdw type(const QString &name, int code, double low, double high)
{
    tdw t;
    t.Name = name;
    t.Code = code;
    t.MinValue = low;
    t.MaxValue = high;
    return t;
}

// The temperature is filled in whatever the choice, so the rows for choices 2 and 3 also carry
// "20". Their expected value of 0.0 shows that the temperature counts only for constant
// compensation.
SignalParamAnswer compensation(int choice, const QString &temperature = QStringLiteral("20"))
{
    SignalParamAnswer a;
    a.Compensation = choice;
    a.Temperature = temperature;
    return a;
}
} // namespace

class TestRealtimeRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loopSupply_data()
    {
        QTest::addColumn<bool>("outputSide");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("message");
        // The messages are compared exactly, so the full-width plus sign, the blank before it and
        // the trailing blank belong to the expected text. The side being changed picks the
        // message: this one answers a choice on the output side.
        const QString toOutput = QStringLiteral("测量有源（＋24V）开启，无法同时开启输出有源（ ＋24V） ");
        const QString toMeasure = QStringLiteral("输出有源（＋24V）已经开启，无法同时开启测量有源（ ＋24V） ");
        QTest::newRow("output while measuring on the loop") << true << "mA+24V" << "mA+24V" << toOutput;
        QTest::newRow("measurement while feeding the loop") << false << "mA+24V" << "mA+24V" << toMeasure;
        // A conflict needs "mA+24V" on both sides; this row and the two after it each take it away
        // from one side.
        QTest::newRow("passive output") << true << "mA+24V" << "mA无源" << "";
        QTest::newRow("other side passive") << false << "mA无源" << "mA+24V" << "";
        QTest::newRow("nothing chosen on the other side") << true << "" << "mA+24V" << "";
    }
    void loopSupply()
    {
        QFETCH(bool, outputSide);
        QFETCH(QString, other);
        QFETCH(QString, chosen);
        QFETCH(QString, message);
        // No conflict comes back as an empty optional, which value_or turns into the empty message
        // of the last three rows.
        QCOMPARE(LoopSupplyConflict(outputSide, other, chosen).value_or(QString()), message);
    }

    void outputValue_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("sent"); // accepted values: the number sent
        QTest::newRow("upper limit") << "24" << "" << int(OutputDecision::Send) << 24.0;
        // Both limits are inclusive. This text is the type's MinValue itself, while "-11" below
        // misses it by only 0.00001 and is refused.
        QTest::newRow("lower limit") << "-10.99999" << "" << int(OutputDecision::Send) << -10.99999;
        QTest::newRow("just above") << "24.001" << "5" << int(OutputDecision::OutOfRange) << 0.0;
        QTest::newRow("just below") << "-11" << "5" << int(OutputDecision::OutOfRange) << 0.0;
        QTest::newRow("letters fall back on the last value") << "abc" << "5.00000" << int(OutputDecision::NotNumber) << 5.0;
        // With no earlier value the returned text is empty too, so the 0.0 here is a filler that
        // is not compared.
        QTest::newRow("letters before any value") << "abc" << "" << int(OutputDecision::NotNumber) << 0.0;
    }
    void outputValue()
    {
        QFETCH(QString, typed);
        QFETCH(QString, last);
        QFETCH(int, kind);
        QFETCH(double, sent);
        TBjb link;
        link.ModelCode = QStringLiteral("416");
        link.SignalCode = QStringLiteral("1");
        const tdw volts = type(QStringLiteral("V"), 1, -10.99999, 24);
        const OutputDecision d = CheckOutputValue(typed, &volts, last, link);
        QCOMPARE(int(d.kind), kind);
        if (d.kind == OutputDecision::NotNumber)
            QCOMPARE(d.text, last);
        // The number is compared only where the decision carries one. OutOfRange rows skip this,
        // as does NotNumber without a last value, whose empty text has no number to check.
        if (d.kind == OutputDecision::Send || (d.kind == OutputDecision::NotNumber && !last.isEmpty()))
            QCOMPARE(d.text.toDouble(), sent);
    }
    void outputValueWithoutType()
    {
        TBjb link;
        // "1" is a valid number, so the null type alone must lead to NoType.
        QCOMPARE(int(CheckOutputValue(QStringLiteral("1"), nullptr, QString(), link).kind), int(OutputDecision::NoType));
    }

    void zeroSequences()
    {
        ZeroSequence single(ZeroSequence::RestartOnTypeChange);
        // A braced list evaluates its elements from left to right, so the three presses happen in
        // the order they are stored. Arguments of an ordinary function call would give no such
        // guarantee.
        QList<int> sent{single.press(), single.press(), single.press()};
        // The presses so far gave 1, 2, 1, so the next would be 2; the type change makes it 1
        // again.
        single.typeChanged();
        sent << single.press();
        QCOMPARE(sent, (QList<int>{1, 2, 1, 1}));

        ZeroSequence modular(ZeroSequence::Continuous);
        sent = {modular.press()};
        // Here the type change must leave the sequence alone: after 1 come 2 and 1. A restart
        // would have given 1, 1, 2.
        modular.typeChanged();
        sent << modular.press() << modular.press();
        QCOMPARE(sent, (QList<int>{1, 2, 1}));
    }

    void timers_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("measureCode");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<bool>("poll");
        QTest::addColumn<bool>("request");
        QTest::newRow("pressure output, AC voltage") << "压力" << 13 << false << true << true;
        // Same measurement code as the row above, but the alt flag turns the request off. The poll
        // depends on the output name alone, so the two results are independent.
        QTest::newRow("volts, AC voltage on a 487") << "V" << 13 << true << false << false;
        QTest::newRow("volts, DC volts") << "V" << 1 << false << false << false;
    }
    void timers()
    {
        QFETCH(QString, output);
        QFETCH(int, measureCode);
        QFETCH(bool, alt);
        QFETCH(bool, poll);
        QFETCH(bool, request);
        QCOMPARE(NeedsPressurePoll(output), poll);
        QCOMPARE(NeedsAcVoltageRequest(measureCode, alt), request);
    }

    void parameters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("output");
        QTest::addColumn<bool>("modular");
        QTest::addColumn<std::optional<SignalParamAnswer>>("answer");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("pulseText");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // An empty optional stands for a cancelled dialog, and also for a type that opens none.
        // Where a dialog was due, the text falls back on defaults: 5V, 50, 20℃ or four wires.
        const std::optional<SignalParamAnswer> cancel;
        SignalParamAnswer wave;
        wave.PeakVoltage = QStringLiteral("3.5");
        wave.Duty = QStringLiteral("40");
        SignalParamAnswer pulse;
        pulse.PulseVoltage = QStringLiteral("12");
        pulse.Frequency = QStringLiteral("100");
        pulse.Count = QStringLiteral("2000");
        SignalParamAnswer threeWire;
        // Wiring is an index, not a wire count: 1 gives mode 2 and the text for three wires. The
        // cancelled row ends at mode 3 with four wires, so the mode is one less than the count.
        threeWire.Wiring = 1;

        // The duty goes out in pulseText and the peak in value; the text shown mentions only the
        // peak.
        QTest::newRow("square wave") << "Hz 方波" << true << false << std::optional(wave) << 0 << "40" << 3.5 << "峰值电压：3.5V";
        QTest::newRow("wave cancelled") << "Hz 正弦波" << true << false << cancel << 0 << "" << 0.0 << "峰值电压：5V";
        QTest::newRow("pulse") << "脉冲" << true << false << std::optional(pulse) << 1000 << "100" << 12.0
                               << "峰值电压：12V; 频率：100";
        QTest::newRow("pulse cancelled") << "脉冲" << true << false << cancel << 0 << "" << 0.0 << "峰值电压：5V; 频率：50";
        QTest::newRow("constant compensation") << "热电偶 K" << true << false << std::optional(compensation(1, "25.5"))
                                               << 1 << "" << 25.5 << "温度补偿，恒定温度：25.5℃";
        // The dialog's choice and the mode sent are numbered differently: choice 1 gives mode 1,
        // choice 2 gives mode 3 and choice 3 gives mode 2. Passing the choice straight through
        // would swap internal and ambient.
        QTest::newRow("internal compensation") << "热电偶 K" << false << false << std::optional(compensation(2)) << 3
                                               << "" << 0.0 << "温度补偿，内部温度";
        QTest::newRow("ambient compensation") << "热电偶 K" << true << true << std::optional(compensation(3)) << 2 << ""
                                              << 0.0 << "温度补偿，环境温度";
        // Choice 0 is treated as constant compensation and takes the temperature held in the
        // answer.
        QTest::newRow("compensation with nothing ticked") << "热电偶 S" << false << false << std::optional(compensation(0))
                                                          << 1 << "" << 20.0 << "温度补偿，恒定温度：20℃";
        QTest::newRow("compensation cancelled") << "热电偶 K" << true << false << cancel << 1 << "" << 20.0
                                                << "温度补偿，恒定温度：20℃";
        QTest::newRow("three-wire resistance") << "Ω" << false << false << std::optional(threeWire) << 2 << "" << 0.0
                                               << "线制：3";
        QTest::newRow("wiring cancelled") << "热电阻 Pt100" << false << true << cancel << 3 << "" << 0.0 << "线制：4";
        // The same type name as the row above, but on the output side: no default wiring is filled
        // in, and everything stays empty or zero.
        QTest::newRow("RTD output asks nothing") << "热电阻 Pt100" << true << false << cancel << 0 << "" << 0.0 << "";
        QTest::newRow("module wave takes the peak only") << "Hz 方波" << true << true << std::optional(wave) << 0 << ""
                                                         << 3.5 << "峰值电压：3.5V";
        // A filled answer is passed on purpose: the zero value and empty texts show that it is
        // ignored for this type and side.
        QTest::newRow("module frequency input asks nothing") << "Hz" << false << true << std::optional(wave) << 0 << ""
                                                             << 0.0 << "";
    }
    void parameters()
    {
        QFETCH(QString, name);
        QFETCH(bool, output);
        QFETCH(bool, modular);
        QFETCH(std::optional<SignalParamAnswer>, answer);
        QFETCH(int, mode);
        QFETCH(QString, pulseText);
        QFETCH(double, value);
        QFETCH(QString, text);
        const ParamOutcome out = ParamOutcomeFor(name, output ? PanelSide::Output : PanelSide::Measure,
                                                 modular ? WindowStyle::Modular : WindowStyle::Single, answer);
        QCOMPARE(out.mode, mode);
        QCOMPARE(out.pulseText, pulseText);
        QCOMPARE(out.value, value);
        QCOMPARE(out.text, text);
    }
    void pulseParametersSetTheLink()
    {
        SignalParamAnswer pulse;
        // Only the count is set. Voltage and frequency keep the answer's initial values, which
        // must come out as 5 and 50.
        pulse.Count = QStringLiteral("2000");
        const ParamOutcome out = ParamOutcomeFor(QStringLiteral("脉冲"), PanelSide::Output, WindowStyle::Single, pulse);
        QCOMPARE(out.valueText.value_or(QString()), QStringLiteral("2000"));
        // A missing optional would become 0 here and fail the comparison, so this also checks that
        // the field is set.
        QCOMPARE(out.pulseVoltage.value_or(0), 5.0);
        QCOMPARE(out.pulseFrequency.value_or(0), 50.0);
        // The modules get no pulse fields.
        const ParamOutcome module = ParamOutcomeFor(QStringLiteral("Hz 方波"), PanelSide::Output, WindowStyle::Modular, std::nullopt);
        QVERIFY(!module.pulseVoltage && !module.pulseFrequency);
    }

    void pickerEntries_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("role");
        QTest::addColumn<QList<bool>>("enabled");
        QTest::newRow("026 output") << "026" << 1 << QList<bool>{true, false, false, false};
        QTest::newRow("026 measurement") << "026" << 2 << QList<bool>{false, true, false, false};
        QTest::newRow("096 output") << "096" << 1
                                    << QList<bool>{true, false, false, false, false, false, false, false, false, false, false, false};
        QTest::newRow("096 measurement") << "096" << 2
                                         << QList<bool>{false, true, false, false, false, false, false, false, false, false, false, false};
    }
    void pickerEntries()
    {
        QFETCH(QString, model);
        QFETCH(int, role);
        QFETCH(QList<bool>, enabled);
        TBjb link;
        link.ModelCode = model;
        // The kind codes depend on the model: 1 for output and 2 for measurement on the 026, 16
        // and 32 on the 096. Slot 1 thus fits role 1 and slot 2 fits role 2 in both.
        const int unit = model == QLatin1String("096") ? 16 : 1;
        link.Module(1).Id = QStringLiteral("A0001");
        link.Module(1).Kind = unit;
        link.Module(2).Id = QStringLiteral("B0002");
        link.Module(2).Kind = 2 * unit;
        // A slot of the right kind without identity cannot be chosen.
        link.Module(3).Kind = unit * role;
        const QList<ModulePickerEntry> entries = ModulePickerEntries(link, role);
        // The list has one entry per slot, usable or not: 4 for the 026, 12 for the 096. A wrong
        // size ends the test here, before the at() calls below.
        QCOMPARE(entries.size(), enabled.size());
        QList<bool> got;
        for (const ModulePickerEntry &e : entries)
            got << e.enabled;
        QCOMPARE(got, enabled);
        // The text does not depend on the role: slot 1 reads "1. A0001" even where it is disabled,
        // and slot 3 keeps its number with nothing after it.
        QCOMPARE(entries.at(0).text, QStringLiteral("1. A0001"));
        QCOMPARE(entries.at(2).text, QStringLiteral("3. "));
    }

    void chartPointsSkipWords()
    {
        QStandardItemModel log(0, 19);
        const QStringList readings{"1.5", "断开", "2.25", "超量程", " -3 "};
        for (const QString &r : readings) {
            QList<QStandardItem *> row;
            // The reading goes into column 0, which field "f" is read from; the other columns hold
            // empty text. The model takes ownership of the items in appendRow.
            for (int c = 0; c < 19; ++c)
                row << new QStandardItem(c == 0 ? r : QString());
            log.appendRow(row);
        }
        // x is the row number counted from 1, and skipped rows still count: "2.25" is the third
        // row, so it lands at x = 3. Blanks around a number are tolerated, as in " -3 ".
        QCOMPARE(ReadingLogPoints(log, QStringLiteral("f")),
                 (QList<QPointF>{QPointF(1, 1.5), QPointF(3, 2.25), QPointF(5, -3)}));
        QVERIFY(ReadingLogPoints(log, QStringLiteral("f3")).isEmpty());
    }

    void texts_data()
    {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("expected");
        // The functions run while the table is being built; texts() only compares the stored
        // results.
        QTest::newRow("status") << ReadingLogStatus(1, 5) << "当前:1/总计：5";
        QTest::newRow("bitmap without extension") << BitmapFileName("abc") << "abc.bmp";
        // The extension is recognised in either case, so ".BMP" gets no second one, while ".png"
        // in the next row does not count and ".bmp" is added after it.
        QTest::newRow("bitmap chosen as it is") << BitmapFileName("/tmp/x.BMP") << "/tmp/x.BMP";
        QTest::newRow("other extension kept") << BitmapFileName("a.png") << "a.png.bmp";
        tdw volts;
        volts.MinValue = -10.99999;
        volts.MaxValue = 24;
        QTest::newRow("range") << RangeText(volts) << "量程: -10.99999 ～  24";
    }
    void texts()
    {
        QFETCH(QString, got);
        QFETCH(QString, expected);
        QCOMPARE(got, expected);
    }
};

// The moc file included next is needed because the Q_OBJECT class is defined in a .cpp file, and
// it has to come after the class.
QK_TEST(TestRealtimeRules)
#include "test_realtime_rules.moc"
