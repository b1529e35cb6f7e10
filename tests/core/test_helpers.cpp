// Shared helpers: number and text routines, the general number form, format masks.
#include "numtext.h"
#include "publicfun.h"
#include "test_registry.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <cmath>

class TestNumbers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void generalText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("product") << 1.6 * 1.6 / 100 << "0.0256";
        QTest::newRow("sum noise") << 0.1 + 0.2 << "0.3";
        QTest::newRow("integer") << 1234.0 << "1234";
        QTest::newRow("negative") << -12.5 << "-12.5";
        QTest::newRow("small no exponent") << 0.00005 << "0.00005";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("minus zero") << -0.0 << "0";
        QTest::newRow("huge") << 1.5e20 << "1.5E20";
        QTest::newRow("15 digits") << 123456789.012345 << "123456789.012345";
    }
    void generalText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(GeneralNumberText(value), text);
    }

    void formatFloat_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("half away up") << "0.00" << 2.675 << "2.68";     // 2.67499999... in binary
        QTest::newRow("half away neg") << "0.00" << -2.675 << "-2.68";
        QTest::newRow("half integer") << "0" << 0.5 << "1";
        QTest::newRow("carry") << "0.00" << 9.995 << "10.00";
        QTest::newRow("pad") << "0.000" << 1.2 << "1.200";
        QTest::newRow("negative zero") << "0.00" << -0.001 << "0.00";
        QTest::newRow("optional") << "0.##" << 1.5 << "1.5";
        QTest::newRow("grouping") << "#,##0.0" << 1234567.25 << "1,234,567.3";
        QTest::newRow("literal") << "0.0℃" << 25.04 << "25.0℃";
        QTest::newRow("noise") << "0.0000" << 12.08 - 12 << "0.0800";
    }
    void formatFloat()
    {
        QFETCH(QString, mask);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(FormatFloat(mask, value), text);
    }

    void compareDecimal()
    {
        QVERIFY(12.08 - 12 > 0.08);               // the binary trap
        QVERIFY(SameDecimal(12.08 - 12, 0.08));   // what rules compare
        QCOMPARE(CompareDecimal(0.1 + 0.2, 0.3), 0);
        QCOMPARE(CompareDecimal(0.30000001, 0.3), 1);
    }

    void routines()
    {
        QVERIFY(IsBlank(QStringLiteral("   ")));
        QVERIFY(IsBlank(QStringLiteral("\t\r\n")));
        QVERIFY(!IsBlank(QStringLiteral(" 检 ")));
        QCOMPARE(FormatNumberText(QStringLiteral("0.00"), QStringLiteral("abc")), QStringLiteral("0.00"));
        QCOMPARE(FormatNumberText(QStringLiteral("0.00"), QStringLiteral("-")), QStringLiteral("-"));
        QCOMPARE(FormatNumberText(QStringLiteral("0.00"), QStringLiteral("/")), QStringLiteral("/"));
        QCOMPARE(FormatNumberText(QStringLiteral("0.00"), QStringLiteral("  ")), QString());
        QCOMPARE(FormatNumberText(QStringLiteral("0.00"), QStringLiteral("3.14159")), QStringLiteral("3.14"));
        QCOMPARE(IntTo8Digits(0), QStringLiteral("00000000"));
        QCOMPARE(IntTo8Digits(-42), QStringLiteral("-00000042"));
        QCOMPARE(DecimalsMask(QStringLiteral("12.345")), QStringLiteral("0.000"));
        QCOMPARE(DecimalsMask(QStringLiteral("7")), QStringLiteral("0"));
        QCOMPARE(FloatFormatMask(QStringLiteral("1.25")), QStringLiteral("0.000"));
        QCOMPARE(FloatFormatMask(QStringLiteral("5")), QStringLiteral("0.0"));
        QCOMPARE(FloatFormatMask(QStringLiteral("1.1")), QStringLiteral("0.00"));
        QCOMPARE(FloatFormatMask(QStringLiteral("x")), QStringLiteral("0.0"));
        QCOMPARE(InsertDecimalPoint(QStringLiteral("12345"), 2), 123.45);
        QCOMPARE(InsertDecimalPoint(QStringLiteral("5"), 2), 0.05);
        QCOMPARE(InsertDecimalPoint(QStringLiteral("-1234"), 2), -12.34);
        QCOMPARE(NumericCharsOnly(QStringLiteral("a-1,2.5/x")), QStringLiteral("-12.5"));
        QCOMPARE(DigitsOnly(QStringLiteral("COM12")), QStringLiteral("12"));
        QCOMPARE(StrToFloatOrZero(QStringLiteral("12.5kPa")), 12.5);
        QCOMPARE(StrToFloatOrZero(QStringLiteral("1.2.3")), 0.0);
        QCOMPARE(SplitText(QStringLiteral("a,,b,"), QStringLiteral(",")),
                 QStringList({QStringLiteral("a"), QString(), QStringLiteral("b")}));
        QCOMPARE(RoundToStep(true, 5, 11), 15);
        QCOMPARE(RoundToStep(false, 5, 14.9), 10);
        QCOMPARE(RoundToStep(false, 10, 70.0000000000001), 70);
        QCOMPARE(RoundUpToTen(61), 70);
        QCOMPARE(RoundUpToTen(60), 60);
        QCOMPARE(WeekdayNameByIndex(1), QStringLiteral("星期日"));
        QCOMPARE(WeekdayNameByIndex(8), QString());
        QCOMPARE(WeekdayName(QDate(2024, 2, 10)), QStringLiteral("星期六"));
        QCOMPARE(MonthNumeral(12), QStringLiteral("十二"));
        QCOMPARE(MonthNumeral(0), QString());
        QCOMPARE(AnsiByteLength(QStringLiteral("热电偶 ")), 7);
    }

    void pumpDelay()
    {
        QElapsedTimer timer;
        timer.start();
        PumpDelay(0);
        QVERIFY(timer.elapsed() < 20);
        bool fired = false;
        QTimer::singleShot(10, [&] { fired = true; });
        PumpDelay(60);
        QVERIFY(fired);                  // events ran during the wait
        QVERIFY(timer.elapsed() >= 55);
    }
};

class TestCubic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roots_data()
    {
        QTest::addColumn<QList<double>>("coefficients");
        QTest::addColumn<QList<double>>("expected"); // re1, re2, re3, im2, im3
        QTest::newRow("three real") << QList<double>{1, -6, 11, -6} << QList<double>{1, 3, 2, 0, 0};
        QTest::newRow("one real") << QList<double>{1, 0, 0, -1}
                                  << QList<double>{1, -0.5, -0.5, std::sqrt(3.0) / 2, -std::sqrt(3.0) / 2};
        QTest::newRow("triple") << QList<double>{1, -3, 3, -1} << QList<double>{1, 1, 1, 0, 0};
        QTest::newRow("double root") << QList<double>{1, -4, 5, -2} << QList<double>{2, 1, 1, 0, 0};
    }
    void roots()
    {
        QFETCH(QList<double>, coefficients);
        QFETCH(QList<double>, expected);
        const CubicRoots r = SolveCubic(coefficients[0], coefficients[1], coefficients[2], coefficients[3]);
        for (int i = 0; i < 3; ++i)
            QVERIFY2(std::abs(r.re[i] - expected[i]) < 1e-9, qPrintable(QString::number(r.re[i])));
        QVERIFY(std::abs(r.im[1] - expected[3]) < 1e-9);
        QVERIFY(std::abs(r.im[2] - expected[4]) < 1e-9);
        QCOMPARE(r.im[0], 0.0);
    }

    void redlichKwong()
    {
        // Methane (Tc 190.56 K, pc 4.599 MPa) at 5 MPa, 300 K: Z about 0.89 by RK.
        const double z = RedlichKwongZ(4.599, 190.56, 5.0, 300.0);
        QVERIFY2(z > 0.85 && z < 0.93, qPrintable(QString::number(z)));
        // Near ideal gas at low pressure.
        QVERIFY(std::abs(RedlichKwongZ(4.599, 190.56, 0.001, 300.0) - 1.0) < 1e-3);
    }
};

QK_TEST(TestNumbers)
QK_TEST(TestCubic)
#include "test_helpers.moc"
