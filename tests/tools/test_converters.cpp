// The unit converters: the factor tables and their rows, and the windows converting field to
// field as a user types, without the written values converting again.
#include "converter_windows.h"
#include "converters.h"
#include "numtext.h"
#include "test_registry.h"
#include "tool_widgets.h"

#include <QApplication>
#include <QTest>

using namespace converters;

namespace {

// Fixed six decimals, so table results are compared as rounded text: 1/3.6 = 0.27777… becomes
// "0.277778", and floating-point noise below the sixth decimal does not matter.
QString six(double v) { return FormatFloat(QStringLiteral("0.000000"), v); }

// Shows the window, enters a field and types a value into it, as a user would.
void typeInto(QWidget *window, NumericEdit *field, const QString &text)
{
    // A hidden widget cannot take focus, so the window has to be on screen first. A test that
    // showed it already, or types a second time, skips this part.
    if (!window->isVisible()) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    // hasFocus() is true only inside the active window, and showing a window does not make it
    // active on every platform.
    QApplication::setActiveWindow(window);
    field->setFocus();
    // Focus can arrive with a later event, hence the retry. Typing before it arrives could reach a
    // field the window does not yet treat as its source, and nothing would be converted.
    QTRY_VERIFY(field->hasFocus());
    // With the old text selected, the first key replaces it: "0.000000" becomes "1" instead of a
    // mix of both.
    field->selectAll();
    // Keys go in one at a time, so "100" passes through "1" and "10"; the other fields end up with
    // the results of the last key.
    QTest::keyClicks(field, text);
}

} // namespace

// Checks the arithmetic without a window. Temperature has its own function because its scales
// differ by an offset as well as a factor; the other quantities share ConvertTable, which takes a
// unit list, the index of the source unit and the value.
class TestConverters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void temperature_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("value");
        QTest::addColumn<QList<double>>("expected"); // ℃, ℉, K, °R, °Ra
        // 100 × 1.8 + 32 = 212, 100 + 273.15 = 373.15, 100 × 0.8 = 80 and 373.15 × 1.8 = 671.67.
        // The Kelvin, Réaumur and Rankine rows below start from these results and must lead back
        // to the same state.
        QTest::newRow("100 ℃") << int(Celsius) << 100.0 << QList<double>{100, 212, 373.15, 80, 671.67};
        // The point where Celsius and Fahrenheit meet: -40 × 1.8 + 32 = -40. It also covers
        // negative input, with -40 × 0.8 = -32.
        QTest::newRow("-40 ℃") << int(Celsius) << -40.0 << QList<double>{-40, -40, 233.15, -32, 419.67};
        QTest::newRow("373.15 K") << int(Kelvin) << 373.15 << QList<double>{100, 212, 373.15, 80, 671.67};
        QTest::newRow("80 °R") << int(Reaumur) << 80.0 << QList<double>{100, 212, 373.15, 80, 671.67};
        QTest::newRow("671.67 °Ra") << int(Rankine) << 671.67 << QList<double>{100, 212, 373.15, 80, 671.67};
        // Zero cancels the factors and leaves the bare offsets: 32, 273.15 and 273.15 × 1.8 =
        // 491.67.
        QTest::newRow("0 ℃") << int(Celsius) << 0.0 << QList<double>{0, 32, 273.15, 0, 491.67};
    }
    void temperature()
    {
        QFETCH(int, unit);
        QFETCH(double, value);
        QFETCH(QList<double>, expected);
        const QVector<double> got = ConvertTemperature(unit, value);
        // The tolerance is needed because numbers such as 273.15 have no exact binary form. A
        // failure prints the index of the scale that is off.
        for (int i = 0; i < 5; ++i)
            QVERIFY2(std::abs(got[i] - expected[i]) < 1e-9, qPrintable(QString::number(i)));
    }

    void tables_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("source");
        QTest::addColumn<double>("value");
        QTest::addColumn<QStringList>("expected"); // six-decimal texts, "" = not checked
        // The source is index 11, and the last expected text is 1.000000, so the source unit must
        // convert back to itself.
        QTest::newRow("1 atm") << "pressure" << 11 << 1.0
                               << QStringList{"101325.335387", "760.000811", "1.013253", "", "", "", "", "760.000811",
                                              "", "", "406.780691", "1.000000"};
        // A short list checks just the leading fields. The figure agrees with the row above:
        // 101325.335387 / 406.780691 = 249.090819.
        QTest::newRow("1 inH2O is 249.09 Pa") << "pressure" << 10 << 1.0 << QStringList{"249.090819"};
        QTest::newRow("1 m3/h") << "volume" << 3 << 1.0
                                << QStringList{"16.666667", "0.277778", "150.955000", "1.000000", "0.016667", "0.000278",
                                               "0.588700", "0.009812", "4.403333", "3.666667"};
        QTest::newRow("1 ft3/min") << "volume" << 6 << 1.0 << QStringList{"28.316900"};
        QTest::newRow("1 kg/s") << "mass flow" << 1 << 1.0
                                << QStringList{"3600.000000", "1.000000", "3.600000", "86.400000", "2.204640",
                                               "7936.560000", "190479.240000"};
        QTest::newRow("1 kg") << "mass" << 2 << 1.0
                              << QStringList{"0.001000", "0.001000", "1.000000", "1000.000000", "1000000.000000", "",
                                             "", "2.204623", "2.000000", "200.000000", "0.010000"};
        // 1 kWh is 3600 kJ or 3600000 J, the last two texts; the gaps between are left unchecked.
        QTest::newRow("1 kWh") << "energy" << 2 << 1.0
                               << QStringList{"860040.000000", "860.040000", "1.000000", "", "", "", "", "", "3600.000000",
                                              "3600000.000000"};
    }
    void tables()
    {
        QFETCH(QString, table);
        QFETCH(int, source);
        QFETCH(double, value);
        QFETCH(QStringList, expected);
        // Names that match no branch fall through to the energy units, so a new table needs its
        // own branch here or its rows would be converted with the wrong factors.
        const QList<Unit> &units = table == "pressure"    ? PressureUnits()
                                   : table == "volume"    ? VolumeFlowUnits()
                                   : table == "mass flow" ? MassFlowUnits()
                                   : table == "mass"      ? MassUnits()
                                                          : EnergyUnits();
        const QVector<double> got = ConvertTable(units, source, value);
        // The loop runs over the expected texts, so the result may be longer than the list but not
        // shorter. The failure message counts fields from 1, the table from 0.
        for (int i = 0; i < expected.size(); ++i)
            if (!expected[i].isEmpty())
                QVERIFY2(six(got[i]) == expected[i], qPrintable(QStringLiteral("field %1: %2").arg(i + 1).arg(six(got[i]))));
    }

    // Two entries for the same unit, at index 1 and index 7, must carry the same factor. The
    // doubles are compared directly, which is far stricter than six decimals.
    void torrAndMmHgAgree()
    {
        const QVector<double> torr = ConvertTable(PressureUnits(), 1, 1);
        const QVector<double> mmhg = ConvertTable(PressureUnits(), 7, 1);
        QCOMPARE(torr[0], mmhg[0]);
    }
};

// Checks what the windows add to the arithmetic: which field is the source, when a conversion
// starts, and how the results are written back without setting off another one.
class TestConverterWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void temperatureWindowFillsFromCelsiusAtShow()
    {
        Tfmwdzh w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.panel()->activeEdit(), 1);
        // The window starts from 0 ℃ without any typing: 0 × 1.8 + 32 = 32 and 273.15 × 1.8 =
        // 491.67, shown with four decimals.
        QCOMPARE(w.panel()->field(1)->text(), QStringLiteral("32.0000"));
        QCOMPARE(w.panel()->field(4)->text(), QStringLiteral("491.6700"));
        typeInto(&w, w.panel()->field(0), QStringLiteral("100"));
        QCOMPARE(w.panel()->field(3)->text(), QStringLiteral("80.0000"));
        QCOMPARE(w.panel()->field(4)->text(), QStringLiteral("671.6700"));
        // The source field keeps the text as typed. Reformatting it to "100.0000" would move the
        // text under the user's cursor.
        QCOMPARE(w.panel()->field(0)->text(), QStringLiteral("100"));
    }

    void pressureWindowConvertsOnlyFromTheActiveField()
    {
        Tfmylzh w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Nothing is computed at open.
        for (int i = 0; i < w.panel()->count(); ++i)
            QCOMPARE(w.panel()->field(i)->text(), QStringLiteral("0.000000"));
        // The same source and value as the "1 atm" row of the table test, so the same figures are
        // expected here.
        typeInto(&w, w.panel()->field(11), QStringLiteral("1"));
        QCOMPARE(w.panel()->field(0)->text(), QStringLiteral("101325.335387"));
        QCOMPARE(w.panel()->field(2)->text(), QStringLiteral("1.013253"));
        // A value the program writes into another field converts nothing further.
        w.panel()->field(0)->setText(QStringLiteral("5"));
        // Field 11 is still the active one. Had the 5 in field 0 been converted, this field would
        // now show 0.000050.
        QCOMPARE(w.panel()->field(2)->text(), QStringLiteral("1.013253"));
        // A partial entry is no number: the others keep their values.
        typeInto(&w, w.panel()->field(11), QStringLiteral("-"));
        // Reading "-" as zero would have turned this field into 0.000000.
        QCOMPARE(w.panel()->field(2)->text(), QStringLiteral("1.013253"));
    }

    void flowWindowGroupsAreIndependent()
    {
        Tfmlltool w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.massPanel()->activeEdit(), 1);
        QCOMPARE(w.massPanel()->field(1)->text(), QStringLiteral("0.000000"));
        // Typing in the volume group must fill that group and leave the mass group at its opening
        // zeros.
        typeInto(&w, w.volumePanel()->field(6), QStringLiteral("1"));
        QCOMPARE(w.volumePanel()->field(0)->text(), QStringLiteral("28.316900"));
        QCOMPARE(w.volumePanel()->field(6)->text(), QStringLiteral("1"));
        QCOMPARE(w.massPanel()->field(1)->text(), QStringLiteral("0.000000"));
        typeInto(&w, w.massPanel()->field(1), QStringLiteral("1"));
        QCOMPARE(w.massPanel()->field(6)->text(), QStringLiteral("190479.240000"));
        // The other direction: a conversion in the mass group leaves the earlier volume results
        // standing.
        QCOMPARE(w.volumePanel()->field(0)->text(), QStringLiteral("28.316900"));
    }
};

QK_TEST(TestConverters)
QK_TEST(TestConverterWindows)
#include "test_converters.moc"
