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

// Shows a handbook or error-calculator window on the Pt100 table.
void showOnPt100(QWidget &w)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    child<QComboBox>(w, "RzComboBox1")->setCurrentText(QStringLiteral("热电阻"));
    child<QComboBox>(w, "RzComboBox2")->setCurrentText(QStringLiteral("Pt100"));
    QCOMPARE(child<QComboBox>(w, "RzComboBox2")->currentText(), QStringLiteral("Pt100"));
}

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
        showOnPt100(w);
        if (QTest::currentTestFailed())
            return;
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
    // temperature stays beyond, instead of an error in ℃ between 900 ℃ and the temperature of a
    // stale resistance; a 电量值 typed beyond the table (above 390.4811 Ω) is refused too.
    void errorCalculatorBeyondTheTable()
    {
        TestEnv env;
        Tfmwdwcjsq w;
        showOnPt100(w);
        if (QTest::currentTestFailed())
            return;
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
        enterAndType(w, value, QStringLiteral("400"));
        QCOMPARE(temperature->text(), QString());
        QTest::mouseClick(query, Qt::LeftButton);
        QCOMPARE(env.seam.infos.last(), QStringLiteral("电量值 400Ω 超出了 Pt100 分度表的范围，无法计算实际误差！"));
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

    // A 电量值 typed by hand is judged at its own temperature, which 温度值 then shows, not at
    // the temperature typed before it. Pt100, QK482 class 0.02: ±(0.015 % of the value + 0.005 Ω).
    // By the shipped whole-degree table (IEC 60751, 0.0001 Ω):
    //   100 Ω is R(0 ℃); ±0.02 Ω: up 0.02 / (100.3908 − 100) = 0.05118 ℃, down
    //     0.02 / (100 − 99.6091) = 0.05116 ℃.
    //   200 Ω: 266 + (200 − 199.8746) / (200.2347 − 199.8746) = 266.3482 ℃; ±0.035 Ω over the
    //     step's 0.3601 Ω/℃ = 0.0972 ℃ (against the rounded 266.35 ℃ it would be 0.0990).
    //   300 Ω: 557 + (300 − 299.7754) / (300.1019 − 299.7754) = 557.6879 ℃; ±0.05 Ω over 0.3265 Ω/℃
    //     = 0.1531 ℃.
    void errorCalculatorTypedValue_data()
    {
        QTest::addColumn<QString>("typedTemperature");
        QTest::addColumn<QString>("typedValue");
        QTest::addColumn<QString>("shownTemperature");
        QTest::addColumn<QString>("electrical");
        QTest::addColumn<QString>("celsius");
        QTest::newRow("850 ℃, then 100 Ω") << "850" << "100" << "0.00" << "0.02000" << "0.0512";
        QTest::newRow("100 ℃, then 200 Ω") << "100" << "200" << "266.35" << "0.03500" << "0.0972";
        QTest::newRow("800 ℃, then 300 Ω") << "800" << "300" << "557.69" << "0.05000" << "0.1531";
    }
    void errorCalculatorTypedValue()
    {
        QFETCH(QString, typedTemperature);
        QFETCH(QString, typedValue);
        QFETCH(QString, shownTemperature);
        QFETCH(QString, electrical);
        QFETCH(QString, celsius);
        TestEnv env;
        Tfmwdwcjsq w;
        showOnPt100(w);
        if (QTest::currentTestFailed())
            return;
        auto *temperature = child<NumericEdit>(w, "RzNumericEdit3");
        auto *value = child<NumericEdit>(w, "RzNumericEdit2");
        auto *query = child<QPushButton>(w, "RzBitBtn1");
        enterAndType(w, temperature, typedTemperature);
        enterAndType(w, value, typedValue);
        QCOMPARE(temperature->text(), shownTemperature);
        QCOMPARE(value->text(), typedValue); // the typed value stays as typed
        QTest::mouseClick(query, Qt::LeftButton);
        QCOMPARE(child<NumericEdit>(w, "RzNumericEdit1")->text(), QStringLiteral("0.01500"));
        QCOMPARE(child<NumericEdit>(w, "RzNumericEdit4")->text(), QStringLiteral("0.00500"));
        QCOMPARE(child<NumericEdit>(w, "RzNumericEdit6")->text(), electrical);
        QCOMPARE(child<NumericEdit>(w, "RzNumericEdit5")->text(), celsius);
        QCOMPARE(env.seam.infos, QStringList());

        // A temperature typed again sets 电量值 from it, and 查询 judges at that temperature:
        // R(100 ℃) = 138.5055 Ω; ±0.0257758 Ω over the steps 138.1262…138.5055…138.8847 Ω:
        // down 0.0257758 / 0.3793 = 0.06796 ℃, up 0.0257758 / 0.3792 = 0.06797 ℃.
        enterAndType(w, temperature, QStringLiteral("100"));
        QCOMPARE(value->text(), QStringLiteral("138.50550"));
        QTest::mouseClick(query, Qt::LeftButton);
        QCOMPARE(child<NumericEdit>(w, "RzNumericEdit6")->text(), QStringLiteral("0.02578"));
        QCOMPARE(child<NumericEdit>(w, "RzNumericEdit5")->text(), QStringLiteral("0.0680"));
        QCOMPARE(env.seam.infos, QStringList());
    }

    // At the table's first and last rows one end of the error band lies past the table; the
    // error in ℃ comes from the inner end. Pt100, QK482 class 0.02:
    //   850 ℃ = 390.4811 Ω: ±(0.058572 + 0.005) = ±0.063572 Ω; inner end over the last step
    //     390.4811 − 390.1884 = 0.2927 Ω/℃: 0.2172 ℃.
    //   −200 ℃ = 18.5201 Ω: ±(0.002778 + 0.005) = ±0.007778 Ω; over the first step
    //     18.9522 − 18.5201 = 0.4321 Ω/℃: 0.0180 ℃.
    // Typed as 电量值 the last row's value gives the same.
    void errorCalculatorAtTheTableEnds_data()
    {
        QTest::addColumn<bool>("typeValue");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("electrical");
        QTest::addColumn<QString>("celsius");
        QTest::newRow("850 ℃") << false << "850" << "0.06357" << "0.2172";
        QTest::newRow("-200 ℃") << false << "-200" << "0.00778" << "0.0180";
        QTest::newRow("390.4811 Ω") << true << "390.4811" << "0.06357" << "0.2172";
        QTest::newRow("18.5201 Ω") << true << "18.5201" << "0.00778" << "0.0180";
    }
    void errorCalculatorAtTheTableEnds()
    {
        QFETCH(bool, typeValue);
        QFETCH(QString, entry);
        QFETCH(QString, electrical);
        QFETCH(QString, celsius);
        TestEnv env;
        Tfmwdwcjsq w;
        showOnPt100(w);
        if (QTest::currentTestFailed())
            return;
        enterAndType(w, child<NumericEdit>(w, typeValue ? "RzNumericEdit2" : "RzNumericEdit3"), entry);
        QTest::mouseClick(child<QPushButton>(w, "RzBitBtn1"), Qt::LeftButton);
        QCOMPARE(child<NumericEdit>(w, "RzNumericEdit6")->text(), electrical);
        QCOMPARE(child<NumericEdit>(w, "RzNumericEdit5")->text(), celsius);
        QCOMPARE(env.seam.infos, QStringList());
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
