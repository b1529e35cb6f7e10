// The thermal handbook through its window on the shipped reference tables: cold-junction and
// lead compensation, nothing computed before a field is entered, the range label following
// the unit; and the error calculator's query on a table value.
#include "dblink.h"
#include "handbook_windows.h"
#include "numtext.h"
#include "reftables.h"
#include "test_env.h"
#include "test_registry.h"
#include "tool_widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

template <typename W>
W *child(QWidget &w, const char *name)
{
    W *c = w.findChild<W *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

void enterAndType(QWidget &w, NumericEdit *e, const QString &text)
{
    QApplication::setActiveWindow(&w);
    e->setFocus();
    QTRY_VERIFY(e->hasFocus());
    e->selectAll();
    QTest::keyClicks(e, text);
}

double number(QLineEdit *e) { return e->text().toDouble(); }

} // namespace

class TestThermalHandbook : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void coldJunctionOnTypeK()
    {
        TestEnv env;
        Tfmrgbd w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *graduation = child<QComboBox>(w, "RzComboBox2");
        QVERIFY(graduation->findText(QStringLiteral("K")) >= 0);
        graduation->setCurrentText(QStringLiteral("K"));
        auto *value = child<NumericEdit>(w, "RzNumericEdit2");
        auto *temperature = child<NumericEdit>(w, "RzNumericEdit3");
        auto *valueAt = child<NumericEdit>(w, "RzNumericEdit4");
        auto *coldValue = child<QLineEdit>(w, "Rzedit1");

        // Nothing is computed before 电量值 or 温度值 is entered, not even on a unit change.
        child<QComboBox>(w, "RzComboBox3")->setCurrentIndex(2);
        child<QComboBox>(w, "RzComboBox3")->setCurrentIndex(0);
        QCOMPARE(value->text(), QStringLiteral("0.0000"));
        QCOMPARE(temperature->text(), QStringLiteral("0.00"));
        QCOMPARE(w.direction(), HandbookDirection::None);

        child<QCheckBox>(w, "RzCheckBox1")->setChecked(true);
        enterAndType(w, child<NumericEdit>(w, "RzNumericEdit1"), QStringLiteral("20"));
        const double e20 = ReferenceTableValue(QStringLiteral("K"), true, 20);
        const double e100 = ReferenceTableValue(QStringLiteral("K"), true, 100);
        enterAndType(w, temperature, QStringLiteral("100"));
        QCOMPARE(value->text(), FormatFloat(QStringLiteral("0.0000"), e100 - e20));
        QCOMPARE(valueAt->text(), FormatFloat(QStringLiteral("0.0000"), e100));
        QCOMPARE(coldValue->text(), FormatFloat(QStringLiteral("0.0000"), e20));
        QVERIFY(env.seam.infos.isEmpty());

        // From an EMF: the temperature whose table value is e + E(20).
        enterAndType(w, value, QStringLiteral("3"));
        const double t = ReferenceTableTemperature(QStringLiteral("K"), true, 3 + e20);
        QCOMPARE(temperature->text(), FormatFloat(QStringLiteral("0.00"), t));
        // "测量" gives the same numbers as "输出".
        child<QRadioButton>(w, "RzRadioButton2")->click();
        QCOMPARE(temperature->text(), FormatFloat(QStringLiteral("0.00"), t));
        // Without "温补" no compensation is used and the cold-junction value stays as it was.
        child<QCheckBox>(w, "RzCheckBox1")->setChecked(false);
        enterAndType(w, value, QStringLiteral("4"));
        const double t4 = ReferenceTableTemperature(QStringLiteral("K"), true, 4);
        QCOMPARE(temperature->text(), FormatFloat(QStringLiteral("0.00"), t4));
        QCOMPARE(coldValue->text(), FormatFloat(QStringLiteral("0.0000"), e20));
        // In this direction a unit change recomputes the temperature in the new unit.
        child<QComboBox>(w, "RzComboBox3")->setCurrentText(QStringLiteral("K"));
        QCOMPARE(temperature->text(), FormatFloat(QStringLiteral("0.00"), t4 + 273.15));
        QVERIFY(child<QLabel>(w, "Label9")->text().contains(QStringLiteral("  K\n")));
    }

    void leadResistanceOnPt100()
    {
        TestEnv env;
        Tfmrgbd w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Changing the kind after a temperature was entered converts nothing with the old
        // thermocouple graduation.
        enterAndType(w, child<NumericEdit>(w, "RzNumericEdit3"), QStringLiteral("40"));
        child<QCheckBox>(w, "RzCheckBox1")->setChecked(true);
        enterAndType(w, child<NumericEdit>(w, "RzNumericEdit1"), QStringLiteral("20"));
        child<QComboBox>(w, "RzComboBox1")->setCurrentText(QStringLiteral("热电阻"));
        QVERIFY(env.seam.infos.isEmpty());
        auto *graduation = child<QComboBox>(w, "RzComboBox2");
        graduation->setCurrentText(QStringLiteral("Pt100"));
        QCOMPARE(graduation->currentText(), QStringLiteral("Pt100"));
        QVERIFY(!child<QCheckBox>(w, "RzCheckBox1")->isVisible());
        enterAndType(w, child<NumericEdit>(w, "RzNumericEdit5"), QStringLiteral("0.5"));
        enterAndType(w, child<NumericEdit>(w, "RzNumericEdit3"), QStringLiteral("50"));
        const double r50 = ReferenceTableValue(QStringLiteral("Pt100"), false, 50);
        QCOMPARE(child<NumericEdit>(w, "RzNumericEdit2")->text(), FormatFloat(QStringLiteral("0.0000"), r50));
        const double out = ReferenceTableTemperature(QStringLiteral("Pt100"), false, r50 - 0.5);
        QCOMPARE(child<NumericEdit>(w, "RzNumericEdit6")->text(), FormatFloat(QStringLiteral("0.00"), out));
        QVERIFY(out < 49);
        // Entering a resistance leaves the output temperature as it was.
        enterAndType(w, child<NumericEdit>(w, "RzNumericEdit2"), QStringLiteral("120"));
        QCOMPARE(child<NumericEdit>(w, "RzNumericEdit6")->text(), FormatFloat(QStringLiteral("0.00"), out));
    }

    void errorCalculatorQuery()
    {
        TestEnv env;
        Tfmwdwcjsq w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        child<QComboBox>(w, "RzComboBox2")->setCurrentText(QStringLiteral("K"));
        // The errors are not applied at show.
        QCOMPARE(child<NumericEdit>(w, "RzNumericEdit1")->text(), QStringLiteral("0.00000"));
        enterAndType(w, child<NumericEdit>(w, "RzNumericEdit3"), QStringLiteral("500"));
        const double e500 = ReferenceTableValue(QStringLiteral("K"), true, 500);
        QCOMPARE(child<NumericEdit>(w, "RzNumericEdit2")->text(), FormatFloat(QStringLiteral("0.00000"), e500));
        child<QComboBox>(w, "RzComboBox3")->setCurrentText(QStringLiteral("QK482"));
        child<QComboBox>(w, "RzComboBox4")->setCurrentText(QStringLiteral("0.01"));
        QTest::mouseClick(child<QPushButton>(w, "RzBitBtn1"), Qt::LeftButton);
        QCOMPARE(child<NumericEdit>(w, "RzNumericEdit1")->text(), QStringLiteral("0.00800"));
        QCOMPARE(child<NumericEdit>(w, "RzNumericEdit4")->text(), QStringLiteral("0.00300"));
        const double a = child<NumericEdit>(w, "RzNumericEdit2")->value();
        const double err = a / 100 * 0.008 + 0.003;
        QCOMPARE(child<NumericEdit>(w, "RzNumericEdit6")->text(), FormatFloat(QStringLiteral("0.00000"), err));
        const double celsius = std::max(std::abs(ReferenceTableTemperature(QStringLiteral("K"), true, a - err) - 500),
                                        std::abs(ReferenceTableTemperature(QStringLiteral("K"), true, a + err) - 500));
        QCOMPARE(child<NumericEdit>(w, "RzNumericEdit5")->text(), FormatFloat(QStringLiteral("0.0000"), celsius));
        QVERIFY(celsius > 0.05 && celsius < 0.2);
    }
};

QK_TEST(TestThermalHandbook)
#include "test_handbook.moc"
