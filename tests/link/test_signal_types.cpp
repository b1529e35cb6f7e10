// Signal types per model family and module kind, their look-ups, the display formats and
// the bit texts.
#include "calibrator_state.h"
#include "test_registry.h"

#include <QTest>

namespace {
// Scans from the front and returns the first exact, case-sensitive match, or -1 when the name is
// absent. The tests use that -1 to assert that a model lacks a type.
int indexOfName(const SignalTypeList &list, const QString &name)
{
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).Name == name)
            return i;
    return -1;
}

// Returns a pointer into the caller's list, not a copy, so it holds only until that list is
// rebuilt or emptied. Null stands for a missing name, which lets a test tell "no such type" from a
// type with wrong fields.
const tdw *byName(const SignalTypeList &list, const QString &name)
{
    const int i = indexOfName(list, name);
    return i < 0 ? nullptr : &list.at(i);
}
} // namespace

// Qt Test runs a slot once per row of its _data partner. The tests build their own link or module
// locally, so no type list or flag carries over from one row to the next.
class TestSignalTypes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The same model is built over both link kinds. Serial puts a channel-off entry at the head of
    // both lists; over HID the lists start with the voltage type, named "V" for output but "DC V"
    // for measurement.
    void familyBFirstTypes_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<QString>("firstOutput");
        QTest::addColumn<QString>("firstMeasure");
        QTest::newRow("serial") << true << "通道关" << "通道关";
        QTest::newRow("hid") << false << "V" << "DC V";
    }
    void familyBFirstTypes()
    {
        QFETCH(bool, serial);
        TBjb link;
        // The link kind and model must be set before the build call, which picks the list contents
        // from them.
        link.SerialLink = serial;
        link.ModelCode = "416";
        link.BuildModelSignalTypes();
        QFETCH(QString, firstOutput);
        QCOMPARE(link.OutputTypes->first().Name, firstOutput);
        QFETCH(QString, firstMeasure);
        QCOMPARE(link.MeasureTypes->first().Name, firstMeasure);
        // Code 0 and unit "-" belong to the channel-off entry, so they are checked just where that
        // entry comes first.
        if (serial) {
            QCOMPARE(link.OutputTypes->first().Code, 0);
            QCOMPARE(link.OutputTypes->first().Unit, QStringLiteral("-"));
        }
        const tdw *v = byName(*link.OutputTypes, "V");
        QVERIFY(v);
        QCOMPARE(v->MinValue, -10.99999);
        QCOMPARE(v->MaxValue, 24.0);
        // 8 electrical, 10 thermocouples, 12 RTDs, pressure (+ channel off over serial).
        QCOMPARE(link.OutputTypes->size(), 31 + (serial ? 1 : 0));
        // The measurement list has one type more than the output list: 32 over HID, 33 over
        // serial.
        QCOMPARE(link.MeasureTypes->size(), 32 + (serial ? 1 : 0));
        QCOMPARE(link.OutputTypes->last().Name, QStringLiteral("压力"));
        // Counted from the end because the channel-off entry shifts positions from the front: the
        // switch sits at index 30 of 32 over HID and at 31 of 33 over serial.
        QCOMPARE(link.MeasureTypes->at(link.MeasureTypes->size() - 2).Name, QStringLiteral("开关"));
        // The unit is a single space, not an empty string; the comparison tells them apart.
        QCOMPARE(link.MeasureTypes->at(link.MeasureTypes->size() - 2).Unit, QStringLiteral(" "));
        QCOMPARE(byName(*link.OutputTypes, "热电阻 Pt100")->Code, 35);
    }

    // Pins the current ranges of one model: the output starts at zero, while the measurement range
    // is symmetric around it.
    void familyBNarrowModel()
    {
        TBjb link;
        link.ModelCode = "419";
        link.BuildModelSignalTypes();
        const tdw *out = byName(*link.OutputTypes, "mA无源");
        const tdw *in = byName(*link.MeasureTypes, "mA+24V");
        QVERIFY(out && in);
        // QCOMPARE on doubles allows a relative error, which shrinks to nothing at zero, so this
        // passes for exactly 0.0.
        QCOMPARE(out->MinValue, 0.0);
        QCOMPARE(out->MaxValue, 30.0999);
        QCOMPARE(in->MinValue, -23.9999);
        QCOMPARE(in->MaxValue, 23.9999);
        QCOMPARE(in->Code, 9);
    }

    // A -1 or -1.0 marks a type that must be absent. With alternative codes, row 487 expects
    // thermocouple K under 20; the rows without them that have K expect 11.
    void familyC_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<int>("kCode");        // -1: no "热电偶 K"
        QTest::addColumn<bool>("hasHz");
        QTest::addColumn<bool>("measurePt1000");
        QTest::addColumn<bool>("outputOhm");
        QTest::addColumn<bool>("outputMv");
        QTest::addColumn<double>("measureOhmMax"); // -1: no measurement "Ω"
        QTest::newRow("487") << "487" << true << 20 << true << true << true << true << 5999.99;
        QTest::newRow("485") << "485" << false << 11 << false << false << true << true << 599.999;
        // This model has neither thermocouples nor RTDs. Its last value is written -1.0 because
        // the column holds a double and an int would not match its type.
        QTest::newRow("478") << "478" << false << -1 << true << false << false << false << -1.0;
        QTest::newRow("465") << "465" << false << 11 << false << false << false << true << -1.0;
        QTest::newRow("428") << "428" << false << 11 << false << true << true << true << 5999.99;
    }
    void familyC()
    {
        QFETCH(QString, model);
        QFETCH(int, kCode);
        TBjb link;
        link.ModelCode = model;
        QFETCH(bool, alt);
        link.AltTypeCodes = alt;
        link.BuildModelSignalTypes();
        QVERIFY(indexOfName(*link.OutputTypes, "通道关") < 0);
        // Both lists must agree on the thermocouple code, so one expectation serves the output and
        // the measurement side.
        for (const SignalTypeList *list : {link.OutputTypes, link.MeasureTypes}) {
            const tdw *k = byName(*list, "热电偶 K");
            // A missing entry is turned into -1, so presence and code are checked in one
            // comparison.
            QCOMPARE(k ? k->Code : -1, kCode);
            if (kCode < 0) {
                QCOMPARE(indexOfName(*list, "热电阻 Pt100"), -1);
                QCOMPARE(indexOfName(*list, "热电偶 S"), -1);
            }
        }
        QFETCH(bool, hasHz);
        // Frequency is named differently on the two sides: plain "Hz" is measured, while output
        // names the waveform.
        QCOMPARE(indexOfName(*link.MeasureTypes, "Hz") >= 0, hasHz);
        QCOMPARE(indexOfName(*link.OutputTypes, "Hz 方波") >= 0, hasHz);
        QFETCH(bool, measurePt1000);
        QCOMPARE(indexOfName(*link.MeasureTypes, "热电阻 Pt1000") >= 0, measurePt1000);
        QFETCH(bool, outputOhm);
        QCOMPARE(indexOfName(*link.OutputTypes, "Ω") >= 0, outputOhm);
        QFETCH(bool, outputMv);
        QCOMPARE(indexOfName(*link.OutputTypes, "mV") >= 0, outputMv);
        const tdw *ohm = byName(*link.MeasureTypes, "Ω");
        QFETCH(double, measureOhmMax);
        QCOMPARE(ohm ? ohm->MaxValue : -1.0, measureOhmMax);
        if (model == "428")
            QCOMPARE(link.OutputTypes->first().Name, QStringLiteral("mV"));
    }

    // The order matters as well as the content. The first eight outputs are the seven electrical
    // types followed by the first thermocouple, which shows where one group ends and the next
    // begins.
    void familyCOrderAndAltCodes()
    {
        TBjb link;
        link.ModelCode = "482";
        link.AltTypeCodes = true;
        link.BuildModelSignalTypes();
        QStringList names;
        for (int i = 0; i < 8; ++i)
            names << link.OutputTypes->at(i).Name;
        QCOMPARE(names, QStringList({"V", "mV", "mA+24V", "mA无源", "Ω", "Hz 方波", "Hz 正弦波", "热电偶 S"}));
        // Codes do not follow list position: index 2 has code 9 and index 3 has code 4.
        QCOMPARE(link.OutputTypes->at(2).Code, 9);
        QCOMPARE(link.OutputTypes->at(3).Code, 4);
        QCOMPARE(byName(*link.MeasureTypes, "热电阻 Ba3")->Code, 39);
        // Four types precede "Hz" on the measurement side, and the thermocouples start right after
        // it.
        QCOMPARE(link.MeasureTypes->at(4).Name, QStringLiteral("Hz"));
        QCOMPARE(link.MeasureTypes->at(5).Name, QStringLiteral("热电偶 S"));
        // 7 electrical types, 10 thermocouples and 6 RTDs make 23.
        QCOMPARE(link.OutputTypes->size(), 7 + 10 + 6);
    }

    void oldPressureModuleAndModularModels()
    {
        TBjb link;
        link.ModelCode = "QK3886";
        link.BuildModelSignalTypes();
        QVERIFY(link.OutputTypes->isEmpty());
        QCOMPARE(link.MeasureTypes->size(), 3);
        QCOMPARE(link.MeasureTypes->at(2).Unit, QStringLiteral("0通/1断"));
        QCOMPARE(link.MeasureTypes->at(0).ValueFormat, QStringLiteral("0.0000"));

        // The same link is built again for another model. The three measurement types from before
        // must be gone, so building has to empty the lists and not just append.
        link.ModelCode = "026";
        link.BuildModelSignalTypes();
        QVERIFY(link.OutputTypes->isEmpty() && link.MeasureTypes->isEmpty());
        // With nothing to search, the look-up still returns a reference, to a blank type with code
        // 0, so a caller must judge a miss by its contents.
        const tdw &none = link.FindSignalType(20, true);
        QCOMPARE(none.Code, 0);
        QVERIFY(none.Name.isEmpty() && none.Unit.isEmpty());
        QCOMPARE(none.MaxValue, 0.0);
    }

    // Rows sharing a kind check two names from one list. In kind 16 the format differs by type:
    // two decimals for thermocouple K, one for Pt1000. The last row is a kind without types: count
    // 0, and code 0 for the name.
    void moduleLists_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("format");
        QTest::newRow("M1") << 1 << 25 << "热电阻 Pt100" << 34 << "";
        QTest::newRow("M2") << 2 << 24 << "Hz " << 6 << "";
        QTest::newRow("C16") << 16 << 27 << "热电偶 K" << 103 << "0.00";
        QTest::newRow("C16 Pt1000") << 16 << 27 << "热电阻 Pt1000" << 201 << "0.0";
        QTest::newRow("32") << 32 << 2 << "±25mA 无源" << 2 << "0.0000";
        QTest::newRow("48") << 48 << 2 << "开关(+24V)" << 1 << "0";
        QTest::newRow("64") << 64 << 2 << "开关(无源)" << 1 << "0";
        QTest::newRow("other") << 3 << 0 << "V" << 0 << "";
    }
    void moduleLists()
    {
        Ttd module;
        QFETCH(int, kind);
        module.Kind = kind;
        module.SignalTypes.append(tdw{}); // emptied first
        BuildModuleSignalTypes(module);
        QFETCH(int, count);
        // The blank entry added beforehand would show up here: 26 instead of 25 for kind 1, or 1
        // instead of 0 for kind 3.
        QCOMPARE(module.SignalTypes.size(), count);
        QFETCH(QString, name);
        QFETCH(int, code);
        QCOMPARE(FindSignalCode(module, name), code);
        const tdw *t = byName(module.SignalTypes, name);
        QFETCH(QString, format);
        // The row for the kind without types finds no entry, so there is no format to compare.
        if (t)
            QCOMPARE(t->ValueFormat, format);
    }

    // The name in this list ends in a space. The look-up does not trim, so "Hz" misses and gives 0
    // while "Hz " gives 6.
    void findSignalCodeIsExact()
    {
        Ttd module;
        module.Kind = KindMeasureModule;
        BuildModuleSignalTypes(module);
        QCOMPARE(FindSignalCode(module, "Hz"), 0);
        QCOMPARE(FindSignalCode(module, "Hz "), 6);
    }

    void firstMeasureModule()
    {
        TBjb link;
        for (int n = 1; n <= 4; ++n)
            link.Module(n).Kind = KindOutputModule;
        // 0 means no measuring module was found; with modules 3 and 4 both measuring, the lower
        // number wins.
        QCOMPARE(link.FirstMeasureModule(), 0);
        link.Module(3).Kind = KindMeasureModule;
        link.Module(4).Kind = KindMeasureModule;
        QCOMPARE(link.FirstMeasureModule(), 3);
        // A module number from outside 1..12 reaches no slot.
        link.Module(13).Kind = KindMeasureModule;
        link.Module(0).Id = "x";
        // The kind written through number 13 must not be readable afterwards: out-of-range access
        // yields a blank module again.
        QCOMPARE(link.Module(13).Kind, 0);
    }

    // The name comes back through the reference argument and the unit through the link. The flag
    // picks the side: code 13 exists for measurement but not for output, and a miss leaves both
    // the name and the output unit as they were.
    void signalNameAndUnit()
    {
        TBjb link;
        link.ModelCode = "419";
        link.BuildModelSignalTypes();
        QString name = "unchanged";
        link.SignalNameAndUnit(13, true, name);
        QCOMPARE(name, QStringLiteral("AC V 交流"));
        QCOMPARE(link.MeasureUnit, QStringLiteral("V"));
        link.SignalNameAndUnit(13, false, name); // not an output type
        QCOMPARE(name, QStringLiteral("AC V 交流"));
        QVERIFY(link.OutputUnit.isEmpty());
    }

    // Decimals shrink as the magnitude grows: binary code 1 goes from six at -0.5 to four at 59.9
    // and two at 60. Coarse drops one decimal in some binary rows and equals fine in the others.
    void displayFormat_data()
    {
        QTest::addColumn<QString>("family"); // "binary", "text", "old", "modular"
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("fine");
        QTest::addColumn<QString>("coarse");
        QTest::newRow("bin V -0.5") << "binary" << "1" << -0.5 << "0.000000" << "0.00000";
        QTest::newRow("bin V 59.9") << "binary" << "1" << 59.9 << "0.0000" << "0.000";
        QTest::newRow("bin V 60") << "binary" << "1" << 60.0 << "0.00" << "0.00";
        QTest::newRow("bin mV") << "binary" << "2" << 1.0 << "0.0000" << "0.000";
        QTest::newRow("bin mA") << "binary" << "4" << 30.1 << "0.000" << "0.000";
        QTest::newRow("bin code 17") << "binary" << "17" << 1.0 << "0.0" << "0.0";
        QTest::newRow("bin code 08") << "binary" << "08" << 1.0 << "0.00" << "0.00";
        // This row and the next pin the step from three decimals to two between 549.9991 and
        // 549.9992.
        QTest::newRow("text Hz 549.9991") << "text" << "6" << 549.9991 << "0.000" << "0.000";
        QTest::newRow("text Hz 549.9992") << "text" << "6" << 549.9992 << "0.00" << "0.00";
        QTest::newRow("text Hz 5500") << "text" << "7" << 5500.0 << "0.0" << "0.0";
        QTest::newRow("text Ω 40") << "text" << "5" << 40.0 << "0.0000" << "0.0000";
        QTest::newRow("text Ω 400.5") << "text" << "5" << 400.5 << "0.00" << "0.00";
        QTest::newRow("text mA 30.1") << "text" << "9" << 30.1 << "0.000" << "0.000";
        QTest::newRow("text pulse") << "text" << "8" << 12.0 << "0" << "0";
        QTest::newRow("text TC") << "text" << "20" << 12.0 << "0.00" << "0.00";
        QTest::newRow("old") << "old" << "1" << 0.5 << "0.000" << "0.000";
        QTest::newRow("modular mA 2") << "modular" << "4" << 2.0 << "0.000000" << "0.000000";
        QTest::newRow("modular mA 20.5") << "modular" << "4" << 20.5 << "0.0000" << "0.0000";
        QTest::newRow("modular Ω 45") << "modular" << "5" << 45.0 << "0.0000" << "0.0000";
    }
    void displayFormat()
    {
        QFETCH(QString, family);
        QFETCH(double, value);
        TBjb link;
        link.BinarySerial = family == "binary";
        link.OldProtocol = family == "old";
        // "text" and "modular" both leave the two protocol flags false; the model code alone
        // separates them.
        link.ModelCode = family == "modular" ? "086" : "416";
        QFETCH(QString, code);
        link.SignalCode = code;
        QFETCH(QString, fine);
        QCOMPARE(link.DisplayFormat(true, value), fine);
        QFETCH(QString, coarse);
        QCOMPARE(link.DisplayFormat(false, value), coarse);
    }

    void multiChannelFormatComesFromTheList()
    {
        TBjb link;
        link.IsMultiChannel = true;
        Ttd &channel = link.Module(1);
        channel.Kind = KindAnalogInputChannel;
        BuildModuleSignalTypes(channel);
        // The link now points at the channel's list instead of its own, so the format is looked up
        // there by signal code. A code that is not a number gives an empty format.
        link.MeasureTypes = &channel.SignalTypes;
        link.SignalCode = "2";
        QCOMPARE(link.DisplayFormat(true, 1), QStringLiteral("0.0000"));
        link.SignalCode = "x";
        QCOMPARE(link.DisplayFormat(true, 1), QString());
        // Points the link back at its own list, which is empty because no model types were built
        // in this test.
        link.UseOwnSignalTypes();
        QVERIFY(link.MeasureTypes->isEmpty());
    }

    void formatOutputValue()
    {
        TBjb link;
        link.SignalCode = "1";
        QCOMPARE(link.FormatOutputValue(0.5), QStringLiteral("0.500000"));
        link.SignalCode = "20";
        // The double nearest to 100.005 lies slightly below it, so rounding its exact binary value
        // would give 100.00. The expected 100.01 requires rounding the half up as it reads in
        // decimal.
        QCOMPARE(link.FormatOutputValue(100.005), QStringLiteral("100.01"));
    }

    // Character i stands for bit i: "1010" sets bits 0 and 2, giving 1 + 4 = 5. A character other
    // than 1 still takes up its position, so "1x1" is 5 too. In the nine-character row the eighth
    // gives 128 and the ninth is ignored.
    void bits_data()
    {
        QTest::addColumn<QString>("bits");
        QTest::addColumn<int>("value");
        QTest::newRow("1010") << "1010" << 5;
        QTest::newRow("first is bit 0") << "1" << 1;
        QTest::newRow("other chars") << "1x1" << 5;
        QTest::newRow("past eight") << "000000011" << 128;
        QTest::newRow("empty") << "" << 0;
    }
    void bits()
    {
        QFETCH(QString, bits);
        QFETCH(int, value);
        // The cast makes both sides int, as QCOMPARE needs matching types.
        QCOMPARE(int(BitsToByte(bits)), value);
    }

    // The text is padded to eight digits with the highest bit first, the reverse of what
    // BitsToByte reads. The two are not inverses: 1 becomes "00000001", which BitsToByte would
    // turn into 128.
    void byteToBits()
    {
        QCOMPARE(ByteToBits(5), QStringLiteral("00000101"));
        QCOMPARE(ByteToBits(1), QStringLiteral("00000001"));
        QCOMPARE(ByteToBits(0xFF), QStringLiteral("11111111"));
    }
};

// The moc include that follows must stay below the class, because the generated code needs the
// full definition of a Q_OBJECT class declared in a source file.
QK_TEST(TestSignalTypes)
#include "test_signal_types.moc"
