// The reply parser against the calibrator simulator: identities, ranges, readings and output
// state stored in the link, the modular models' modules, label and menu, the real-time
// windows and reading logs, and replies that are too short or not numbers.
#include "parser_rig.h"
#include "reading_log.h"
#include "test_registry.h"
#include "test_time.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QWidget>

namespace replies = qksim::replies;

namespace {
// A real-time window with the controls the parser looks for by name.
struct Window {
    // Declared before controls, which is built from its address: members are initialised in
    // declaration order. The labels, edits and combos made below are children of this widget, so
    // they are deleted with it and the raw pointers handed to a test stay valid just as long as
    // the Window does.
    QWidget widget;
    WidgetRealtimeControls controls{&widget};
    // The object name is what ties a label to the parser, so it must match the name looked up
    // there letter for letter. The starting text lets a test plant an old value and see it
    // replaced or cleared.
    QLabel *add(const QString &name, const QString &text = QString())
    {
        auto *label = new QLabel(text, &widget);
        label->setObjectName(name);
        return label;
    }
    QLineEdit *edit(const QString &name)
    {
        auto *e = new QLineEdit(&widget);
        e->setObjectName(name);
        return e;
    }
    QComboBox *combo(const QString &name, const QStringList &items, int index)
    {
        auto *c = new QComboBox(&widget);
        c->setObjectName(name);
        c->addItems(items);
        c->setCurrentIndex(index);
        return c;
    }
};

// Text of one field in the newest row of a reading log, or an empty string while the log has no
// rows. The field must be one of ReadingLogFields(): for another name indexOf() gives -1, item()
// then returns null and the call crashes.
QString lastLogValue(int log, const QString &field)
{
    QStandardItemModel *model = dm->rmcl(log);
    const int column = int(Tdm::ReadingLogFields().indexOf(field));
    return model->rowCount() ? model->item(model->rowCount() - 1, column)->text() : QString();
}
} // namespace

// Qt Test runs the private slots and feeds a slot from the function of the same name ending in
// _data, one run per row. Nearly all tests build a fresh ParserRig, put the link into a known
// state, deliver replies and compare what the link, the signals, the window or the logs hold
// afterwards.
class TestReplyParser : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The range reply sets scale and format, the pressure reply then gives value and unit. Columns
    // run in that order: what is sent first, what must be stored after it.
    void pressureRangeThenReading_data()
    {
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("storedUnit");
        // The upper end of 1000 selects scale 1000, so 1234.5 kPa is stored as 1234.5 / 1000 =
        // 1.2345 and the unit becomes MPa.
        QTest::newRow("above 1000 kPa") << "-1600" << "1000" << "1234.5" << "KPA" << 1000.0 << "0.00000" << "1.2345" << "MPa";
        QTest::newRow("100 kPa") << "0" << "100" << "50.25" << "KPA" << 1.0 << "0.000" << "50.25" << "kPa";
        // Just below 100 the format gains a decimal: "0.000" at 100, "0.0000" at 99.9. The blanks
        // around KPA do not keep it from being recognised, while " PA" further down is stored as
        // it came.
        QTest::newRow("99.9 kPa") << "0" << "99.9" << "12" << " KPA " << 1.0 << "0.0000" << "12" << "kPa";
        // Over range is stored as the mark -99999, with no scaling applied to it.
        QTest::newRow("over range") << "0" << "100" << "OVER" << "KPA" << 1.0 << "0.000" << "-99999" << "kPa";
        QTest::newRow("PA") << "0" << "5" << "3" << "PA" << 1.0 << "0.00000" << "3" << "Pa";
        QTest::newRow("PA with a blank") << "0" << "5" << "3" << " PA" << 1.0 << "0.00000" << "3" << " PA";
        // Stray characters among the digits: no number (never 12.35), but an answer without a
        // valid reading.
        QTest::newRow("stray character") << "0" << "100" << "12.3?5" << "KPA" << 1.0 << "0.000" << "???" << "kPa";
    }
    // The order matters: the identity selects the model, the range reply stores PressureScale and
    // PressureFormat, and the pressure reply is then converted with that scale. Checking the scale
    // before the reading shows which of the two replies went wrong.
    void pressureRangeThenReading()
    {
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(QString, value);
        QFETCH(QString, unit);
        QFETCH(double, scale);
        QFETCH(QString, format);
        QFETCH(QString, second);
        QFETCH(QString, storedUnit);
        ParserRig rig;
        QVERIFY(rig.identifyOld("388A0001"));
        QCOMPARE(rig.link.ModelCode, QStringLiteral("QK3886"));
        QVERIFY(rig.deliver(replies::range(low, high)));
        QCOMPARE(rig.link.PressureScale, scale);
        QCOMPARE(rig.link.PressureFormat, format);
        QVERIFY(rig.deliver(replies::pressure(value, unit)));
        QCOMPARE(rig.link.SecondValue, second);
        QCOMPARE(rig.link.SecondUnit, storedUnit);
    }

    // The electrical counterpart of the pressure test: another identity gives another model code,
    // and the reading lands in MeasureValue instead of SecondValue.
    void oldModuleReadingsAndLoopPower()
    {
        ParserRig rig;
        QVERIFY(rig.identifyOld("386B0002"));
        QCOMPARE(rig.link.ModelCode, QStringLiteral("QK3866"));
        // Two replies in one chunk are cut at ":1:F".
        QVERIFY(rig.deliver(qksim::SimCalibrator::oldReply("MRMDD", {"4.0012"}) + replies::loopPower("1"), 2));
        QCOMPARE(rig.link.MeasureValue, QStringLiteral("4.0012"));
        QCOMPARE(int(rig.link.LoopPowerState), 1);
    }

    // Several identities share one model code: 412 and 436 are handled as 416, and 410 as 419. Of
    // these rows 487 alone turns on the alternative type codes.
    void identityNormalised_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("alt");
        QTest::newRow("412") << "412A2024001" << "416" << false;
        QTest::newRow("436") << "436A1" << "416" << false;
        QTest::newRow("410") << "410A1" << "419" << false;
        QTest::newRow("487") << "487A1" << "487" << true;
        QTest::newRow("418") << "418A1" << "418" << false;
    }
    void identityNormalised()
    {
        QFETCH(QString, identity);
        QFETCH(QString, model);
        QFETCH(bool, alt);
        ParserRig rig;
        // Set against the expected result, so that the check below proves the identity reply
        // itself switched the link back to the new protocol.
        rig.link.OldProtocol = true;
        // Requests sent while the rig was set up would otherwise appear in the list of names
        // compared at the end.
        rig.sim.received.clear();
        QVERIFY(rig.identify(identity));
        QCOMPARE(rig.link.DeviceId, identity);
        QCOMPARE(rig.link.ModelCode, model);
        QCOMPARE(rig.link.AltTypeCodes, alt);
        QVERIFY(!rig.link.OldProtocol);
        // The calibrator is handed back: "RTCO" first, "COMI" after the wait.
        QStringList names;
        for (const qksim::Request &r : std::as_const(rig.sim.received))
            names << r.name;
        QCOMPARE(names, (QStringList{"RTCO", "COMI"}));
    }

    void modular086Identity()
    {
        // An identity reply carrying module identities fills the modules, builds the label and
        // sets the menu actions. The spies have to exist before identify(), since a QSignalSpy
        // records just what is emitted after its construction.
        ParserRig rig;
        QSignalSpy label(&rig.parser, &ReplyParser::navigationLabelChanged);
        QSignalSpy visible(&rig.parser, &ReplyParser::actionVisibleChanged);
        QSignalSpy enabled(&rig.parser, &ReplyParser::actionEnabledChanged);
        // A kind left over from before: the reply has to replace it, not add to it.
        rig.link.Modules[1].Kind = KindMeasureModule;
        QVERIFY(rig.identify("086X01", {"M1A", "M2B", "M3A"}));
        QCOMPARE(rig.link.ModelCode, QStringLiteral("086"));
        QCOMPARE(rig.link.Module(1).Kind, int(KindOutputModule));
        QCOMPARE(rig.link.Module(1).Id, QStringLiteral("M1A"));
        QVERIFY(!rig.link.Module(1).SignalTypes.isEmpty());
        // Every identity after the first goes to module 2: the third wins.
        QCOMPARE(rig.link.Module(2).Kind, int(KindOutputModule));
        QCOMPARE(rig.link.Module(2).Id, QStringLiteral("M3A"));
        // One signal for the whole reply, not one per module. Its arguments are whether the label
        // is shown and its text.
        QCOMPARE(label.size(), 1);
        QCOMPARE(label.first().at(0).toBool(), true);
        // The text gets a line per identity received, so M2B is still listed although M3A has
        // replaced it in the link. Both lines carry the number 2 because both went to module 2.
        QCOMPARE(label.first().at(1).toString(),
                 QStringLiteral("编号:086X01\n模块1:M1A 输出\n模块2:M2B 测量\n模块2:M3A 输出\n"));
        // The count covers each visibility signal of this identity, so an action added to or taken
        // from that step changes the number here. The two contains() checks pick one hidden and
        // one shown action as samples.
        QCOMPARE(visible.size(), 17);
        QVERIFY(visible.contains(QVariantList{QStringLiteral("act_xt_znrj"), false}));
        QVERIFY(visible.contains(QVariantList{QStringLiteral("act_ec_lljs"), true}));
        QCOMPARE(enabled.size(), 4);
        QVERIFY(enabled.contains(QVariantList{QStringLiteral("act_xx_jlb"), false}));
    }

    void modular026ModuleList()
    {
        ParserRig rig;
        QSignalSpy label(&rig.parser, &ReplyParser::navigationLabelChanged);
        QVERIFY(rig.identify("026Q7"));
        // Old contents for a module which the list below reports as neither output nor measure.
        // Without them the check for an empty identity could pass on a module that was never
        // touched.
        rig.link.Modules[2].Id = "old";
        rig.link.Modules[2].Kind = KindOutputModule;
        QVERIFY(rig.deliver(replies::moduleList({"O1A", "I2B", "X3", "I4B"})));
        QCOMPARE(rig.link.Module(1).Kind, int(KindOutputModule));
        QCOMPARE(rig.link.Module(2).Kind, int(KindMeasureModule));
        QCOMPARE(rig.link.Module(3).Kind, int(KindNone));
        QVERIFY(rig.link.Module(3).Id.isEmpty());
        QCOMPARE(rig.link.Module(4).Id, QStringLiteral("I4B"));
        // Modules keep their own numbers when one is left out: the fourth stays 4 although the
        // third is missing. The line break follows the second module. last() takes the label built
        // from the list, not an earlier one.
        QCOMPARE(label.last().at(1).toString(), QStringLiteral("026Q7\n输1:O1A;测2:I2B;\n测4:I4B;"));
    }

    // A 416 takes no modules from a module list. The reply still emits the label signal, with
    // false as its first argument, and module 1 keeps no kind.
    void moduleListOfAnotherModelHidesTheLabel()
    {
        ParserRig rig;
        QSignalSpy label(&rig.parser, &ReplyParser::navigationLabelChanged);
        QVERIFY(rig.identify("416A1"));
        QVERIFY(rig.deliver(replies::moduleList({"O1A"})));
        QCOMPARE(label.size(), 1);
        QCOMPARE(label.first().at(0).toBool(), false);
        QCOMPARE(rig.link.Module(1).Kind, int(KindNone));
    }

    // The range reported with the output pressure chooses unit and decimals. With 1600 the value
    // 1234 becomes 1.2340 MPa; with 60 the value 12.5 stays in kPa and is filled up to 12.500.
    void outputPressure_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("pressure");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("format");
        QTest::newRow("MPa") << "1234" << "1600" << "1.2340" << "MPa" << "0.0000";
        // Without a usable range nothing is converted: the text of the value is kept as sent, with
        // kPa and three decimals as the fallback.
        QTest::newRow("range not a number") << "1234" << "abc" << "1234" << "kPa" << "0.000";
        QTest::newRow("tens") << "12.5" << "60" << "12.500" << "kPa" << "0.000";
        // Two decimals round -0.004 to zero, and the minus sign must go with it: "0.00", never
        // "-0.00".
        QTest::newRow("hundreds") << "-0.004" << "250" << "0.00" << "kPa" << "0.00";
    }
    void outputPressure()
    {
        QFETCH(QString, value);
        QFETCH(QString, range);
        QFETCH(QString, pressure);
        QFETCH(QString, unit);
        QFETCH(QString, format);
        ParserRig rig;
        QVERIFY(rig.deliver(replies::outputPressure(value, range)));
        QCOMPARE(rig.link.OutputPressure, pressure);
        QCOMPARE(rig.link.OutputPressureUnit, unit);
        QCOMPARE(rig.link.PressureFormat, format);
    }

    // The model, the module number and the type code together decide whether a reading is taken
    // and which field holds it. "unchanged" in the measured column means that the reply must be
    // ignored.
    void singleModuleReading_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("f6");
        QTest::addColumn<QString>("f7");
        QTest::addColumn<QString>("measured");
        QTest::addColumn<QString>("second");
        QTest::newRow("419 module 1 ignored") << "419" << "1" << "5" << "100.1" << "" << "" << "unchanged" << "";
        // "???": the calibrator has no valid measurement, which is no reading and never 0.
        QTest::newRow("419 ???") << "419" << "2" << "5" << "???" << "" << "" << "???" << "";
        // Over range is no reading: the mark every window shows as "超量程", never 0.
        QTest::newRow("416 OVER") << "416" << "2" << "4" << "OVER" << "" << "" << "-99999" << "";
        // The word counts as over range with other characters around it too, and the mark stays
        // negative although type 9 drops the sign of a normal reading.
        QTest::newRow("416 OVER with loop supply") << "416" << "2" << "9" << "-OVER-" << "" << "" << "-99999" << "";
        QTest::newRow("418 ignored") << "418" << "2" << "5" << "100.1" << "" << "" << "unchanged" << "";
        QTest::newRow("416 type 9") << "416" << "2" << "9" << "-12.5" << "" << "" << "12.5" << "";
        // Type 9 loses its sign only: an exponent's sign stays (1.5e-3, not 1500).
        QTest::newRow("416 type 9 with exponent") << "416" << "2" << "9" << "-1.5e-3" << "" << "" << "1.5e-3" << "";
        // A value that is no clean number is no reading: the answer has no valid reading.
        QTest::newRow("416 stray character") << "416" << "2" << "4" << "12.3?5" << "" << "" << "???" << "";
        // A temperature reply carries two values. For the thermocouple the third field, 4.096, is
        // the electrical value and goes to SecondValue, field 6 is the cold junction, and field 7,
        // 100.02, is the temperature stored as MeasureValue.
        QTest::newRow("thermocouple") << "416" << "2" << "20" << "4.096" << "21.5" << "100.02" << "100.02" << "4.096";
        // A resistance sensor has no cold junction, so its temperature is already in field 6:
        // 99.98 is the reading and 138.51 the ohms.
        QTest::newRow("resistance") << "419" << "2" << "35" << "138.51" << "99.98" << "0" << "99.98" << "138.51";
    }
    void singleModuleReading()
    {
        QFETCH(QString, model);
        QFETCH(QString, module);
        QFETCH(QString, type);
        QFETCH(QString, value);
        QFETCH(QString, f6);
        QFETCH(QString, f7);
        QFETCH(QString, measured);
        QFETCH(QString, second);
        ParserRig rig;
        rig.link.ModelCode = model;
        // A text no reply could produce, so a reply that was ignored can be told from one that
        // stored a value.
        rig.link.MeasureValue = "unchanged";
        rig.device.RetryCount = 3;
        QVERIFY(rig.deliver(replies::reading(module, type, value, "0", f6, f7)));
        QCOMPARE(rig.link.MeasureValue, measured);
        QCOMPARE(rig.link.SecondValue, second);
        QCOMPARE(rig.device.RetryCount, measured == QLatin1String("unchanged") ? 3 : 0);
        if (type == QLatin1String("20"))
            QCOMPARE(rig.link.MeasureCjcText, QStringLiteral("21.5℃"));
    }

    // One window is taken through a series of replies, so each step starts from what the step
    // before left in the controls. The order of the blocks is therefore part of the test.
    void genericRealtimeWindow()
    {
        ParserRig rig;
        Window w;
        // Starts on the entry that the first reading must leave: type 2 has to select "DC mV" and
        // change the unit label from V to mV.
        w.combo("CCL", {"DC V", "DC mV"}, 0);
        QLabel *unit = w.add("lcldw", "V");
        w.add("lclfz");
        QLabel *lcl = w.add("lcl");
        QLabel *lscfz = w.add("lscfz");
        QLabel *lsc = w.add("lsc");
        QLineEdit *ecl = w.edit("ecl");
        rig.parser.RtWindow = &w.controls;
        rig.link.ModelCode = "487";
        // Selects the other numbering of type codes and fields, on which the cold junction check
        // for the output near the end of this test depends.
        rig.link.AltTypeCodes = true;
        rig.link.OutputModeText = "内部补偿";
        rig.link.MeasureModeText = "外部补偿";
        // The log is reached through dm and not through the window, so it is emptied first; the
        // row counts below are exact.
        dm->rmcl(2)->setRowCount(0);
        const ReadingLogUse shown(2); // the window shows log 2

        // Outside a real-time window nothing is written and nothing logged.
        QVERIFY(rig.deliver(replies::reading("2", "2", "15.2")));
        QCOMPARE(ecl->text(), QString());
        QCOMPARE(dm->rmcl(2)->rowCount(), 0);

        dm->RealtimeOpen = true;
        QVERIFY(rig.deliver(replies::reading("2", "2", "15.2")));
        QCOMPARE(w.widget.findChild<QComboBox *>("CCL")->currentText(), QStringLiteral("DC mV"));
        QCOMPARE(unit->text(), QStringLiteral("mV"));
        QCOMPARE(ecl->text(), QStringLiteral("15.2"));
        QCOMPARE(dm->rmcl(2)->rowCount(), 1);
        QCOMPARE(lastLogValue(2, "f"), QStringLiteral("15.2"));
        QCOMPARE(lastLogValue(2, "dw"), QStringLiteral("mV"));
        QVERIFY(QDateTime::fromString(lastLogValue(2, "sj"), "yyyy-MM-dd hh:mm:ss:zzz").isValid());

        // The same reply is spread over three controls: 4.096 as the reference value with its
        // unit, 21.5 behind the text of MeasureModeText, and 100.02 as the reading.
        QVERIFY(rig.deliver(replies::reading("2", "20", "4.096", "0", "21.5", "100.02")));
        QCOMPARE(w.widget.findChild<QLabel *>("lclfz")->text(), QStringLiteral("参照值：4.096 mV"));
        QCOMPARE(lcl->text(), QStringLiteral("外部补偿:21.5℃"));
        QCOMPARE(ecl->text(), QStringLiteral("100.02"));
        // Millivolts damaged on the line: no reference value is shown, nor the reading.
        QVERIFY(rig.deliver(replies::reading("2", "20", "4.0X6", "0", "21.5", "100.02")));
        QCOMPARE(w.widget.findChild<QLabel *>("lclfz")->text(), QString());
        QCOMPARE(ecl->text(), QStringLiteral("???"));

        // Type 11 is a switch: the edit shows a word for its state instead of the number, here
        // "closed" for 0.
        QVERIFY(rig.deliver(replies::reading("2", "11", "0")));
        QCOMPARE(ecl->text(), QStringLiteral("闭合"));
        // No valid reading is no switch state either.
        QVERIFY(rig.deliver(replies::reading("2", "11", "0?")));
        QCOMPARE(ecl->text(), QStringLiteral("???"));

        // With the other numbering the cold junction of an output comes in field 6.
        QVERIFY(rig.deliver(replies::outputState("1", "20", "20.1", "22.3", "4.0960")));
        QCOMPARE(lscfz->text(), QStringLiteral("参照值：4.0960 mV"));
        QCOMPARE(lsc->text(), QStringLiteral("内部补偿:22.3℃"));
        // For a resistance sensor the reference comes from the field that held the cold junction
        // in the reply before, and its unit changes from mV to Ω.
        QVERIFY(rig.deliver(replies::outputState("1", "35", "0", "138.51", "0")));
        QCOMPARE(lscfz->text(), QStringLiteral("参照值：138.51 Ω"));
    }

    // With SerialLink off, a pressure of 1234.5 is brought to the scale of the output pressure
    // before it is stored and shown. PressureFormat gives it four decimals: 1.2345.
    void pressureReadingOnTheNetworkScale()
    {
        ParserRig rig;
        Window w;
        QLabel *unit = w.add("lcldw");
        w.add("lclfz");
        QLineEdit *ecl = w.edit("ecl");
        rig.parser.RtWindow = &w.controls;
        rig.link.ModelCode = "416";
        rig.link.SerialLink = false; // the reading came over HID or the network
        rig.link.OutputPressureUnit = "kPa";
        rig.link.PressureFormat = "0.0000";
        dm->RealtimeOpen = true;
        QVERIFY(rig.deliver(replies::reading("2", "12", "1234.5", "kPa")));
        QCOMPARE(rig.link.MeasureValue, QStringLiteral("1.2345"));
        QCOMPARE(unit->text(), QStringLiteral("kPa"));
        QCOMPARE(ecl->text(), QStringLiteral("1.2345"));
    }

    // A modular model reports readings whether or not a window shows them: the module keeps
    // its last reading, but a log takes rows only while a window has it open.
    void readingLogsOnlyWhileOpen()
    {
        ParserRig rig;
        QVERIFY(rig.identify("086X01", {"M1A", "M2B"}));
        // Type codes of a modular model are looked up in the signal types of the module being
        // read. The identity reply fills that table, so the pointer can be set only after
        // identify().
        rig.link.MeasureTypes = &rig.link.Module(2).SignalTypes;
        for (int i = 0; i < 50; ++i)
            QVERIFY(rig.deliver(replies::reading("2", "1", QString::number(i))));
        QCOMPARE(rig.link.Module(2).ReadingText, QStringLiteral("49"));
        QCOMPARE(dm->rmcl(2)->rowCount(), 0);
        {
            const ReadingLogUse first(2);
            QVERIFY(rig.deliver(replies::reading("2", "1", "1.5")));
            {
                // Leaving this block ends the second use while the first still holds the log. The
                // next reading must still be logged, which gives the two rows 1.5 and 2.5.
                const ReadingLogUse second(2); // another window on the same log
            }
            QVERIFY(rig.deliver(replies::reading("2", "1", "2.5")));
            QCOMPARE(dm->rmcl(2)->rowCount(), 2);
            QCOMPARE(lastLogValue(2, "f"), QStringLiteral("2.5"));
        }
        // No use is left, so no row is added. The rows already there stay, and the module still
        // takes the new reading.
        QVERIFY(rig.deliver(replies::reading("2", "1", "3.5")));
        QCOMPARE(dm->rmcl(2)->rowCount(), 2);
        QCOMPARE(rig.link.Module(2).ReadingText, QStringLiteral("3.5"));
    }

    // In the module window the control names end in the module number: a reading of module 2 goes
    // to the controls ending in 2, and the output state of module 1 to lscfz1.
    void modularRealtimeWindow()
    {
        ParserRig rig;
        QVERIFY(rig.identify("086X01", {"M1A", "M2B"}));
        Window w;
        // Index 1, the unit mV and the "x" below are all wrong for the first reading, so each
        // check sees a real change: type 1 selects V and empties the reference label.
        QComboBox *csc = w.combo("CSC2", {"V", "mV"}, 1);
        QLabel *unit = w.add("lscdw2", "mV");
        QLabel *ref = w.add("lscfz2", "x");
        QLineEdit *esc = w.edit("esc2");
        QLabel *lscfz1 = w.add("lscfz1", "old");
        rig.parser.RtModuleWindow = &w.controls;
        rig.link.MeasureTypes = &rig.link.Module(2).SignalTypes;
        dm->rmcl(2)->setRowCount(0);
        const ReadingLogUse shown(2);
        dm->RealtimeOpen = true;

        QVERIFY(rig.deliver(replies::reading("2", "1", "-3.5")));
        QCOMPARE(csc->currentIndex(), 0);
        QCOMPARE(unit->text(), QStringLiteral("V"));
        QCOMPARE(ref->text(), QString());
        QCOMPARE(esc->text(), QStringLiteral("-3.5"));
        QCOMPARE(rig.link.Module(2).ReadingText, QStringLiteral("-3.5"));
        QCOMPARE(rig.link.MeasureUnit, QStringLiteral("V"));
        QCOMPARE(lastLogValue(2, "dw"), QStringLiteral("V"));

        // The ohms become the reference value and the module's second reading, and the temperature
        // of 100.0 the reading shown.
        QVERIFY(rig.deliver(replies::reading("2", "34", "138.51", "20.0", "100.0", "0")));
        QCOMPARE(ref->text(), QStringLiteral("参照值：138.51 Ω"));
        QCOMPARE(esc->text(), QStringLiteral("100.0"));
        QCOMPARE(rig.link.Module(2).SecondReadingText, QStringLiteral("138.51"));
        QCOMPARE(dm->rmcl(2)->rowCount(), 2);

        // Type 9 drops its sign here as it does for the single models: -7 is shown as 7.
        QVERIFY(rig.deliver(replies::reading("2", "9", "-7")));
        QCOMPARE(esc->text(), QStringLiteral("7"));

        // A module over its range: "超量程" shown and logged, the mark kept, never the word.
        QVERIFY(rig.deliver(replies::reading("2", "9", "OVER")));
        QCOMPARE(rig.link.Module(2).ReadingText, QStringLiteral("-99999"));
        QCOMPARE(esc->text(), QStringLiteral("超量程"));
        QCOMPARE(lastLogValue(2, "f"), QStringLiteral("超量程"));

        // A plain output type has no reference value, so the old text has to be cleared and not
        // left standing beside the new output.
        QVERIFY(rig.deliver(replies::outputState("1", "5")));
        QCOMPARE(lscfz1->text(), QString());
        // With the usual numbering the cold junction is the first number after the type, 21.0. The
        // generic window test above uses the other numbering, where it is the second.
        QVERIFY(rig.deliver(replies::outputState("1", "20", "21.0", "0", "4.096")));
        QCOMPARE(lscfz1->text(), QStringLiteral("参照值：4.096 mV"));
        QCOMPARE(rig.link.OutputCjcText, QStringLiteral("21.0℃"));
    }

    void firmwareReportBlocksEveryReply()
    {
        ParserRig rig;
        // While these bytes are in HidInBytes, a reply is neither parsed nor entered in the
        // communication log. It is otherwise a good reply, the same one that gives 1.2340 MPa in
        // the output pressure test.
        rig.link.HidInBytes = QByteArray("\xA5\x5A\x01\x00", 4);
        const qsizetype before = dm->CommLog.size();
        rig.sim.sendRaw(replies::outputPressure("1234", "1600"));
        // Nothing is expected to happen, so there is no condition to wait for. The fixed time
        // gives the reply a chance to arrive; without it the checks would pass before it was even
        // read.
        qktest::wait(150);
        QVERIFY(rig.link.OutputPressure.isEmpty());
        QCOMPARE(dm->CommLog.size(), before);
    }

    // Each row lacks a field its reply needs or has text where a number is required. The second
    // column selects the protocol, which decides how the reply is framed and how the link is
    // prepared.
    void malformedRepliesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("old");
        QTest::newRow("XYL without range") << qksim::SimCalibrator::textFrame("XYL", {"0", "12"}) << false;
        QTest::newRow("XMS code not a number") << replies::reading("2", "x5", "1") << false;
        QTest::newRow("XMS thermocouple short") << qksim::SimCalibrator::textFrame("XMS", {"2", "20", "4.1"}) << false;
        QTest::newRow("XOS short") << qksim::SimCalibrator::textFrame("XOS", {"1", "20", "0"}) << false;
        QTest::newRow("XIDN empty") << QByteArray("{:XIDN:}") << false;
        QTest::newRow("ORAN one end") << QByteArray("1:F:ORAN:-1600:") << true;
        QTest::newRow("ORAN not numbers") << QByteArray("1:F:ORAN:a:b:") << true;
        QTest::newRow("MRMD without unit") << QByteArray("1:F:MRMD:OVER:") << true;
        QTest::newRow("OTYPE without identity") << QByteArray("1:F:OTYPE:") << true;
        QTest::newRow("XMPC without kind") << QByteArray("{:XMPC:1:}") << false;
    }
    void malformedRepliesChangeNothing()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, old);
        ParserRig rig;
        // Set directly and not by an identity reply, which would bring its own values for the
        // fields that are checked afterwards.
        rig.link.ModelCode = old ? "QK3886" : "416";
        rig.link.OldProtocol = old;
        rig.link.DeviceId = "keep";
        // Neither 1 nor 1000, the scales that the range replies in these tests produce, so a scale
        // written by mistake would show.
        rig.link.PressureScale = 7;
        rig.link.PressureFormat = "keep";
        rig.link.SecondValue = "keep";
        rig.link.SecondUnit = "keep";
        rig.link.MeasureValue = "keep";
        rig.link.OutputPressure = "keep";
        rig.link.ReferenceText = "keep";
        // An old-protocol reply short of fields is handed over when the next reply begins.
        if (old)
            QVERIFY(rig.deliver(reply + replies::loopPower("0"), 2));
        else
            QVERIFY(rig.deliver(reply));
        QCOMPARE(rig.link.DeviceId, QStringLiteral("keep"));
        QCOMPARE(rig.link.PressureScale, 7.0);
        QCOMPARE(rig.link.PressureFormat, QStringLiteral("keep"));
        QCOMPARE(rig.link.SecondValue, QStringLiteral("keep"));
        QCOMPARE(rig.link.SecondUnit, QStringLiteral("keep"));
        QCOMPARE(rig.link.MeasureValue, QStringLiteral("keep"));
        QCOMPARE(rig.link.OutputPressure, QStringLiteral("keep"));
        QCOMPARE(rig.link.ReferenceText, QStringLiteral("keep"));
        // No record may come of these replies either. The check relies on the table being empty
        // when the test starts.
        QCOMPARE(dbValue("select count(*) from jlysb").toInt(), 0);
    }

    // A reading reply with a value that is no clean number was damaged on its way: the
    // calibrator answered, but gave no valid reading. No text of it is stored as a value, nor
    // any other value of the same reply (a temperature's millivolts or ohms, its reading); the
    // mark "???" is, as for the calibrator's own "???". The output pressure and the old
    // modules' readings follow the same rule.
    void damagedValuesAreNoValidReading_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("measured");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("pressure");
        const QString keep = "keep";
        QTest::newRow("416 reading") << replies::reading("2", "4", "12.3?5") << "416" << "???" << keep << keep;
        QTest::newRow("416 resistance, its ohms") << replies::reading("2", "35", "1.2M0", "0", "99.98", "0") << "416"
                                                  << "???" << "???" << keep;
        QTest::newRow("416 resistance, its temperature") << replies::reading("2", "35", "138.51", "0", "9x.98", "0")
                                                         << "416" << "???" << "???" << keep;
        QTest::newRow("416 thermocouple, its millivolts") << replies::reading("2", "20", "4.0-96", "0", "21.5", "100.02")
                                                          << "416" << "???" << "???" << keep;
        // A plain reading of a modular model empties SecondValue, while a 416 leaves it as it was.
        QTest::newRow("086 reading") << replies::reading("2", "1", "1.2.3") << "086" << "???" << "" << keep;
        QTest::newRow("086 resistance, its ohms") << replies::reading("2", "34", "1.2M0", "20.0", "100.0", "0") << "086"
                                                  << "???" << "???" << keep;
        QTest::newRow("output pressure, two replies run together")
            << replies::outputPressure("1XMS01.325", "1600") << "416" << keep << keep << "???";
        QTest::newRow("output pressure over range") << replies::outputPressure("OVER", "1600") << "416" << keep << keep
                                                    << "-99999";
        QTest::newRow("old module, electrical") << QByteArray("1:F:MRMDD:4.0O12:") << "QK3866" << "???" << keep << keep;
        QTest::newRow("old module, pressure") << QByteArray("1:F:MRMD:abc:KPA:") << "QK3866" << keep << "???" << keep;
    }
    void damagedValuesAreNoValidReading()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, model);
        QFETCH(QString, measured);
        QFETCH(QString, second);
        QFETCH(QString, pressure);
        ParserRig rig;
        const bool old = model.startsWith("QK");
        if (old) {
            QVERIFY(rig.identifyOld("386B0002"));
        } else if (model == "086") {
            QVERIFY(rig.identify("086X01", {"M1A", "M2B"}));
            rig.link.MeasureTypes = &rig.link.Module(2).SignalTypes;
        } else {
            rig.link.ModelCode = model;
        }
        // Planted after the identification, so whatever that stores cannot disturb the comparison.
        rig.link.MeasureValue = "keep";
        rig.link.SecondValue = "keep";
        rig.link.OutputPressure = "keep";
        rig.link.MeasureCjcText = "keep";
        // Has to be taken before the reply is delivered: StoredAfter() compares the stamp of the
        // reading with this mark.
        const ReadingStamp before = rig.link.ReadingMark();
        // An old-protocol reply is handed over once the next reply begins.
        if (old)
            QVERIFY(rig.deliver(reply + replies::loopPower("0"), 2));
        else
            QVERIFY(rig.deliver(reply));
        QCOMPARE(rig.link.MeasureValue, measured);
        QCOMPARE(rig.link.SecondValue, second);
        QCOMPARE(rig.link.OutputPressure, pressure);
        // The cold junction of a damaged reply is not taken either.
        QCOMPARE(rig.link.MeasureCjcText, QStringLiteral("keep"));
        // Stored as an answer: a request waiting for it counts as answered.
        if (measured != QLatin1String("keep"))
            QVERIFY(StoredAfter(rig.link.MeasureStamp, before));
        if (model == "086")
            QCOMPARE(rig.link.Module(2).ReadingText, measured);
        // The range of 1600 would turn a valid value into MPa. A mark is not converted, so the
        // unit stays kPa.
        if (pressure != QLatin1String("keep"))
            QCOMPARE(rig.link.OutputPressureUnit, QStringLiteral("kPa"));
    }

    // Bytes of a text frame that lost its "{" are no reply, whatever they hold; the frame
    // after them is read.
    void frameWithoutItsBraceIsNoReply()
    {
        // mid(1) cuts off the first byte, the opening brace. In the second delivery the brace
        // belongs to other bytes, and the reading that follows them before the closing brace must
        // not be taken as a reply.
        ParserRig rig;
        rig.link.ModelCode = "416";
        rig.link.DeviceId = "416A2024001";
        rig.link.MeasureValue = "keep";
        QVERIFY(rig.deliver(replies::reading("2", "4", "12.341").mid(1)));
        QCOMPARE(rig.link.MeasureValue, QStringLiteral("keep"));
        QVERIFY(rig.deliver(QByteArray("{junk") + replies::reading("2", "4", "12.5").mid(1)));
        QCOMPARE(rig.link.MeasureValue, QStringLiteral("keep"));
        QVERIFY(rig.deliver(replies::reading("2", "4", "7.5")));
        QCOMPARE(rig.link.MeasureValue, QStringLiteral("7.5"));
    }

    // A second simulated calibrator on its own port answers the commands sent with true as the
    // last argument, and its replies must land in AuxLink. The identity comes first, then the
    // range, because the reading 1234.5 becomes 1.2345 MPa only with the scale of 1000 already
    // stored.
    void auxiliaryPressureDevice()
    {
        ParserRig rig;
        qksim::SimCalibrator auxSim;
        auxSim.setProtocol(qksim::SimCalibrator::Protocol::OldAscii);
        auxSim.setIdentity("QK4P01");
        auxSim.setOldReply("ORAN", {"-1600", "1000"});
        auxSim.setOldReply("MRMD", {"1234.5", "KPA"});
        qksim::SerialEndpoint auxPty(&auxSim);
        QVERIFY(rig.device.openAuxSerial(auxPty.portPath()));
        rig.link.DeviceId = "main";
        QVERIFY(rig.device.SendDeviceCommand("1:R:OTYPE:0:\n\r", {}, {}, true));
        QVERIFY(qktest::waitFor([&] { return dm->AuxLink->DeviceId == QLatin1String("QK4P01"); }, 3000));
        QCOMPARE(dm->AuxLink->ModelCode, QStringLiteral("QK3886"));
        QVERIFY(rig.device.SendDeviceCommand("1:R:ORAN:0:0\n\r", {}, {}, true));
        // The range must have been parsed before the reading is requested. Replies arrive through
        // the event loop, so each step waits for its result, at most three seconds, instead of
        // checking at once.
        QVERIFY(qktest::waitFor([&] { return dm->AuxLink->PressureScale == 1000; }, 3000));
        QVERIFY(rig.device.SendDeviceCommand("1:R:MRMD:0:\n\r", {}, {}, true));
        QVERIFY(qktest::waitFor([&] { return dm->AuxLink->SecondValue == QLatin1String("1.2345"); }, 3000));
        QCOMPARE(dm->AuxLink->SecondUnit, QStringLiteral("MPa"));
        // The main link is left alone.
        QCOMPARE(rig.link.DeviceId, QStringLiteral("main"));
        QVERIFY(rig.link.SecondValue.isEmpty());
    }
};

// Registers the class with the test runner. The .moc include after it is needed because a class
// with Q_OBJECT is defined in this source file and not in a header.
QK_TEST(TestReplyParser)
#include "test_reply_parser.moc"
