// The thermal handbook through its window on the shipped reference tables: cold-junction and
// lead compensation, nothing computed before a field is entered, the range label following
// the unit; and the error calculator's query on a table value and its refusal beyond the table.
#include "dblink.h"
#include "handbook_windows.h"
#include "numtext.h"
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

        // Published type K figures (ITS-90 tables, 0.001 mV): E(20 ℃) = 0.798, E(100 ℃) = 4.096.
        child<QCheckBox>(w, "RzCheckBox1")->setChecked(true);
        enterAndType(w, child<NumericEdit>(w, "RzNumericEdit1"), QStringLiteral("20"));
        enterAndType(w, temperature, QStringLiteral("100"));
        QCOMPARE(value->text(), QStringLiteral("3.2980"));
        QCOMPARE(valueAt->text(), QStringLiteral("4.0960"));
        QCOMPARE(coldValue->text(), QStringLiteral("0.7980"));
        QVERIFY(env.seam.infos.isEmpty());

        // From an EMF: 3.298 mV + E(20 ℃) is the table value of 100 ℃.
        enterAndType(w, value, QStringLiteral("3.298"));
        QCOMPARE(temperature->text(), QStringLiteral("100.00"));
        // "测量" gives the same numbers as "输出".
        child<QRadioButton>(w, "RzRadioButton2")->click();
        QCOMPARE(temperature->text(), QStringLiteral("100.00"));
        // Without "温补" no compensation is used and the cold-junction value stays as it was;
        // between table rows the temperature is interpolated: 4.117 mV lies half-way from
        // E(100 ℃) = 4.096 to E(101 ℃) = 4.138, so 100.50 ℃.
        child<QCheckBox>(w, "RzCheckBox1")->setChecked(false);
        enterAndType(w, value, QStringLiteral("4.117"));
        QCOMPARE(temperature->text(), QStringLiteral("100.50"));
        QCOMPARE(coldValue->text(), QStringLiteral("0.7980"));
        // In this direction a unit change recomputes the temperature in the new unit.
        child<QComboBox>(w, "RzComboBox3")->setCurrentText(QStringLiteral("K"));
        QCOMPARE(temperature->text(), QStringLiteral("373.65"));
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
        // IEC 60751: R(50 ℃) = 100·(1 + 3.9083e-3·50 − 5.775e-7·50²) = 119.397125 Ω; the
        // temperature of 118.897125 Ω by the same equation is 48.7017 ℃.
        QVERIFY(std::abs(number(child<NumericEdit>(w, "RzNumericEdit2")) - 119.397125) < 0.0006);
        const QString out = child<NumericEdit>(w, "RzNumericEdit6")->text();
        QVERIFY2(std::abs(out.toDouble() - 48.7017) < 0.006, qPrintable(out));
        // Entering a resistance leaves the output temperature as it was.
        enterAndType(w, child<NumericEdit>(w, "RzNumericEdit2"), QStringLiteral("120"));
        QCOMPARE(child<NumericEdit>(w, "RzNumericEdit6")->text(), out);
    }

    // Near and beyond the ends of the Pt100 table (IEC 60751: 390.1884 Ω at 849 ℃, 390.4811 Ω at
    // 850 ℃, 18.5201 Ω at −200 ℃): a temperature beyond it is refused, naming it and the
    // graduation, with nothing left in the value fields; a value beyond it gives the table's
    // end, and the window says so.
    void beyondThePt100Table()
    {
        TestEnv env;
        Tfmrgbd w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        child<QComboBox>(w, "RzComboBox1")->setCurrentText(QStringLiteral("热电阻"));
        child<QComboBox>(w, "RzComboBox2")->setCurrentText(QStringLiteral("Pt100"));
        auto *value = child<NumericEdit>(w, "RzNumericEdit2");
        auto *temperature = child<NumericEdit>(w, "RzNumericEdit3");
        auto *valueAt = child<NumericEdit>(w, "RzNumericEdit4");
        auto *notice = child<QLabel>(w, "tableNotice");

        enterAndType(w, temperature, QStringLiteral("849.5"));
        QCOMPARE(value->text(), QStringLiteral("390.3348")); // (390.1884 + 390.4811) / 2
        QVERIFY(env.seam.infos.isEmpty());
        enterAndType(w, temperature, QStringLiteral("850.5"));
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("温度 850.5℃ 超出了 Pt100 分度表的范围，无法计算标称电量值！")});
        QCOMPARE(value->text(), QString());
        QCOMPARE(valueAt->text(), QString());
        enterAndType(w, temperature, QStringLiteral("900"));
        QCOMPARE(env.seam.infos.last(), QStringLiteral("温度 900℃ 超出了 Pt100 分度表的范围，无法计算标称电量值！"));
        QCOMPARE(value->text(), QString());
        enterAndType(w, temperature, QStringLiteral("850"));
        QCOMPARE(value->text(), QStringLiteral("390.4811"));
        QVERIFY(notice->text().isEmpty());

        // The other way: 400 Ω lies beyond 390.4811 Ω, 10 Ω below 18.5201 Ω.
        const qsizetype told = env.seam.infos.size();
        enterAndType(w, value, QStringLiteral("400"));
        QCOMPARE(temperature->text(), QStringLiteral("850.00"));
        QCOMPARE(notice->text(), QStringLiteral("电量值 400Ω 超出了 Pt100 分度表的范围，温度取分度表的端点 850℃！"));
        enterAndType(w, value, QStringLiteral("390.33475"));
        QCOMPARE(temperature->text(), QStringLiteral("849.50"));
        QVERIFY(notice->text().isEmpty());
        enterAndType(w, value, QStringLiteral("10"));
        QCOMPARE(temperature->text(), QStringLiteral("-200.00"));
        QCOMPARE(notice->text(), QStringLiteral("电量值 10Ω 超出了 Pt100 分度表的范围，温度取分度表的端点 -200℃！"));
        QCOMPARE(env.seam.infos.size(), told); // said beside the field, not in a box per keystroke
    }

    // A temperature beyond the Pt100 table (850 ℃ its last row) has no 电量值: what the last
    // keystroke inside the table gave ("90" → 134.71 Ω) is cleared, and 查询 refuses while the
    // temperature stays beyond, also over a 电量值 typed by hand, instead of an error in ℃
    // between 900 ℃ and the temperature of a stale resistance.
    void errorCalculatorBeyondTheTable()
    {
        TestEnv env;
        Tfmwdwcjsq w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        child<QComboBox>(w, "RzComboBox1")->setCurrentText(QStringLiteral("热电阻"));
        child<QComboBox>(w, "RzComboBox2")->setCurrentText(QStringLiteral("Pt100"));
        auto *temperature = child<NumericEdit>(w, "RzNumericEdit3");
        auto *value = child<NumericEdit>(w, "RzNumericEdit2");
        auto *actual = child<NumericEdit>(w, "RzNumericEdit6");
        auto *actualCelsius = child<NumericEdit>(w, "RzNumericEdit5");
        auto *query = child<QPushButton>(w, "RzBitBtn1");

        enterAndType(w, temperature, QStringLiteral("800"));
        // IEC 60751: R(800 ℃) = 100·(1 + 3.9083e-3·800 − 5.775e-7·800²) = 375.704 Ω.
        QVERIFY(std::abs(number(value) - 375.704) < 0.0006);
        QTest::mouseClick(query, Qt::LeftButton);
        QVERIFY(!actual->text().isEmpty());
        QVERIFY(!actualCelsius->text().isEmpty());
        QVERIFY(env.seam.infos.isEmpty());

        enterAndType(w, temperature, QStringLiteral("900"));
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("温度 900℃ 超出了 Pt100 分度表的范围，无法计算标称电量值！")});
        QCOMPARE(value->text(), QString());
        QCOMPARE(actual->text(), QString());
        QCOMPARE(actualCelsius->text(), QString());
        const QString refused = QStringLiteral("温度 900℃ 超出了 Pt100 分度表的范围，无法计算实际误差！");
        QTest::mouseClick(query, Qt::LeftButton);
        QCOMPARE(env.seam.infos.last(), refused);
        QCOMPARE(actual->text(), QString());
        QCOMPARE(actualCelsius->text(), QString());
        enterAndType(w, value, QStringLiteral("390"));
        QTest::mouseClick(query, Qt::LeftButton);
        QCOMPARE(env.seam.infos.last(), refused);
        QCOMPARE(actual->text(), QString());
        QCOMPARE(actualCelsius->text(), QString());

        // Back inside: the last row, 390.4811 Ω, and 查询 computes again.
        const qsizetype told = env.seam.infos.size();
        enterAndType(w, temperature, QStringLiteral("850"));
        QCOMPARE(value->text(), QStringLiteral("390.48110"));
        QTest::mouseClick(query, Qt::LeftButton);
        QCOMPARE(env.seam.infos.size(), told);
        QVERIFY(!actual->text().isEmpty());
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
        // Published: type K at 500 ℃ is 20.644 mV.
        QCOMPARE(child<NumericEdit>(w, "RzNumericEdit2")->text(), QStringLiteral("20.64400"));
        child<QComboBox>(w, "RzComboBox3")->setCurrentText(QStringLiteral("QK482"));
        child<QComboBox>(w, "RzComboBox4")->setCurrentText(QStringLiteral("0.01"));
        QTest::mouseClick(child<QPushButton>(w, "RzBitBtn1"), Qt::LeftButton);
        QCOMPARE(child<NumericEdit>(w, "RzNumericEdit1")->text(), QStringLiteral("0.00800"));
        QCOMPARE(child<NumericEdit>(w, "RzNumericEdit4")->text(), QStringLiteral("0.00300"));
        const double a = child<NumericEdit>(w, "RzNumericEdit2")->value();
        const double err = a / 100 * 0.008 + 0.003;
        QCOMPARE(child<NumericEdit>(w, "RzNumericEdit6")->text(), FormatFloat(QStringLiteral("0.00000"), err));
        // The error in ℃ is the larger of the two table steps beside 500 ℃: the error over
        // E(500 ℃) − E(499 ℃) = 20.644 − 20.602 mV (the step above, to 20.687 mV, is larger).
        const double celsius = err / (20.644 - 20.602);
        QCOMPARE(child<NumericEdit>(w, "RzNumericEdit5")->text(), FormatFloat(QStringLiteral("0.0000"), celsius));
    }
};

QK_TEST(TestThermalHandbook)
#include "test_handbook.moc"
