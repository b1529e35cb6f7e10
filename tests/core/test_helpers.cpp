// Shared helpers: number and text routines, the general number form, format masks.
#include "device_clock.h"
#include "dialog_parts.h"
#include "numtext.h"
#include "publicfun.h"
#include "test_registry.h"
#include "ui_seam.h"
#include "wait_popup.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QScopeGuard>
#include <QTemporaryDir>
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

    void roundToStep_data()
    {
        QTest::addColumn<bool>("up");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("result");
        QTest::newRow("up") << true << 5.0 << 11.0 << 15.0;
        QTest::newRow("down") << false << 5.0 << 14.9 << 10.0;
        QTest::newRow("binary noise") << false << 10.0 << 70.0000000000001 << 70.0;
        QTest::newRow("up to ten") << true << 10.0 << 61.0 << 70.0;
        QTest::newRow("already a multiple") << true << 10.0 << 60.0 << 60.0;
        QTest::newRow("negative up") << true << 10.0 << -15.0 << -10.0;
        QTest::newRow("beyond int") << true << 10.0 << 3e9 + 1 << 3000000010.0;
        QTest::newRow("far beyond int, down") << false << 10.0 << -1e20 << -1e20;
        QTest::newRow("step 0") << true << 0.0 << 5.0 << 0.0;
        QTest::newRow("not a number") << true << 10.0 << std::nan("") << 0.0;
        QTest::newRow("infinite") << false << 10.0 << HUGE_VAL << 0.0;
    }
    void roundToStep()
    {
        QFETCH(bool, up);
        QFETCH(double, step);
        QFETCH(double, value);
        QFETCH(double, result);
        QCOMPARE(RoundToStep(up, step, value), result);
        if (up && step == 10)
            QCOMPARE(RoundUpToTen(value), result);
    }

    // The texts GeneralNumberText writes are read back to the same number by every routine
    // that turns text into a number; other exponent forms are refused.
    void parseDecimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "-12.5" << true << -12.5;
        QTest::newRow("huge") << GeneralNumberText(1.5e20) << true << 1.5e20;
        QTest::newRow("tiny") << GeneralNumberText(-2.5e-11) << true << -2.5e-11;
        QTest::newRow("lower case, signed exponent") << "1e+5" << true << 1e5;
        QTest::newRow("exponent without digits") << "1E" << false << 0.0;
        QTest::newRow("exponent alone") << "E5" << false << 0.0;
        QTest::newRow("text after the exponent") << "1.5E20x" << false << 0.0;
        QTest::newRow("beyond a double") << "1E400" << false << 0.0;
        QTest::newRow("two dots") << "1.2.3" << false << 0.0;
    }
    void parseDecimal()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        double parsed = 0;
        QCOMPARE(ParseDecimal(text, &parsed), ok);
        if (ok) {
            QCOMPARE(parsed, value);
            QCOMPARE(StrToFloatOrZero(text), value);
            QCOMPARE(FormatNumberText(QStringLiteral("0.0"), text), FormatFloat(QStringLiteral("0.0"), value));
        }
    }

    // A quantity written with its "±" and unit is read as exactly what it says; a typo of that
    // form is no quantity, never the number its digits make.
    void parseQuantity_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("units");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("plusMinus");
        QTest::newRow("allowance with unit") << "±0.0256MPa" << "MPa" << true << 0.0256 << true;
        QTest::newRow("blank before the unit") << " ±0.0256 MPa " << "MPa" << true << 0.0256 << true;
        QTest::newRow("share of the span") << "0.5%" << "%" << true << 0.5 << false;
        QTest::newRow("temperature") << "25℃" << "℃" << true << 25.0 << false;
        QTest::newRow("negative") << "-0.5" << "" << true << -0.5 << false;
        QTest::newRow("leading point") << ".5" << "" << true << 0.5 << false;
        QTest::newRow("trailing point") << "5." << "" << true << 5.0 << false;
        QTest::newRow("plus") << "+3" << "℃" << true << 3.0 << false;
        QTest::newRow("longest unit") << "70%RH" << "% %RH" << true << 70.0 << false;
        QTest::newRow("letter O in the number") << "±0.O256MPa" << "MPa" << false << 0.0 << false;
        QTest::newRow("letter O before the unit") << "2O℃" << "℃" << false << 0.0 << false;
        QTest::newRow("letter O") << "2O5" << "" << false << 0.0 << false;
        QTest::newRow("decimal comma") << "20,5" << "" << false << 0.0 << false;
        QTest::newRow("full-width digits") << "２０５" << "" << false << 0.0 << false;
        QTest::newRow("two points") << "1.2.3" << "" << false << 0.0 << false;
        QTest::newRow("unit not offered") << "±0.0256kPa" << "MPa" << false << 0.0 << false;
        QTest::newRow("unit alone") << "MPa" << "MPa" << false << 0.0 << false;
        QTest::newRow("sign after ±") << "±-0.5" << "" << false << 0.0 << false;
        QTest::newRow("two units") << "5℃℃" << "℃" << false << 0.0 << false;
        QTest::newRow("exponent") << "1e999" << "" << false << 0.0 << false;
        QTest::newRow("dash") << "-" << "" << false << 0.0 << false;
        QTest::newRow("blank") << "  " << "℃" << false << 0.0 << false;
    }
    void parseQuantity()
    {
        QFETCH(QString, text);
        QFETCH(QString, units);
        QFETCH(bool, ok);
        QFETCH(double, value);
        QFETCH(bool, plusMinus);
        double parsed = 0;
        bool pm = false;
        QCOMPARE(ParseQuantity(text, units.split(u' ', Qt::SkipEmptyParts), &parsed, &pm), ok);
        if (ok) {
            QCOMPARE(parsed, value);
            QCOMPARE(pm, plusMinus);
        }
    }

    // Amounts typed the way people type them are read as what they say; anything else is
    // refused rather than read as 0.
    void parseAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "1200.5" << true << 1200.5;
        QTest::newRow("group separators") << "1,200.50" << true << 1200.5;
        QTest::newRow("millions") << "-1,234,567.8" << true << -1234567.8;
        QTest::newRow("yuan after") << "1200元" << true << 1200.0;
        QTest::newRow("yen sign and spaces") << " ￥ 80 " << true << 80.0;
        QTest::newRow("full-width digits") << "１２００．５０" << true << 1200.5;
        QTest::newRow("full-width comma and yuan") << "１，２００元" << true << 1200.0;
        QTest::newRow("zero") << "0" << true << 0.0;
        QTest::newRow("letters") << "12a" << false << 0.0;
        QTest::newRow("words") << "一千二" << false << 0.0;
        QTest::newRow("bad grouping") << "12,00" << false << 0.0;
        QTest::newRow("comma in the decimals") << "1.200,5" << false << 0.0;
        QTest::newRow("two dots") << "1.2.3" << false << 0.0;
        QTest::newRow("sign only") << "-" << false << 0.0;
        QTest::newRow("yuan only") << "元" << false << 0.0;
    }
    void parseAmount()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        double parsed = -1;
        QCOMPARE(ParseAmount(text, &parsed), ok);
        if (ok)
            QCOMPARE(parsed, value);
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
        // Over range is no reading: never the mask, which would read as 0.
        QCOMPARE(FormatNumberText(QStringLiteral("0.00"), QStringLiteral("超量程")), QStringLiteral("超量程"));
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
        QCOMPARE(FloatFormatMask(QStringLiteral("1.5E20")), QStringLiteral("0.0"));
        QCOMPARE(FloatFormatMask(QStringLiteral("2.5E-11")), QStringLiteral("0.0000000000000"));
        QCOMPARE(InsertDecimalPoint(QStringLiteral("12345"), 2), 123.45);
        QCOMPARE(InsertDecimalPoint(QStringLiteral("5"), 2), 0.05);
        QCOMPARE(InsertDecimalPoint(QStringLiteral("-1234"), 2), -12.34);
        QCOMPARE(KeepNumericChars(QStringLiteral("a-1,2.5/x")), QStringLiteral("-12.5"));
        QCOMPARE(DigitsOnly(QStringLiteral("COM12")), QStringLiteral("12"));
        // Text around a number is no number: its digits are not read as one.
        QCOMPARE(StrToFloatOrZero(QStringLiteral("12.5kPa")), 0.0);
        QCOMPARE(StrToFloatOrZero(QStringLiteral("2O5")), 0.0);
        QCOMPARE(StrToFloatOrZero(QStringLiteral("1.2.3")), 0.0);
        QCOMPARE(SplitText(QStringLiteral("a,,b,"), QStringLiteral(",")),
                 QStringList({QStringLiteral("a"), QString(), QStringLiteral("b")}));
        QCOMPARE(WeekdayNameByIndex(1), QStringLiteral("星期日"));
        QCOMPARE(WeekdayNameByIndex(8), QString());
        QCOMPARE(WeekdayName(QDate(2024, 2, 10)), QStringLiteral("星期六"));
        QCOMPARE(MonthNumeral(12), QStringLiteral("十二"));
        QCOMPARE(MonthNumeral(0), QString());
        QCOMPARE(AnsiByteLength(QStringLiteral("热电偶 ")), 7);
    }

    // The program's own clock: a real wait of real length, with events running meanwhile.
    void pumpDelay()
    {
        RealTimeScope realTime;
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

// The device clock the tests run on: virtual time moves only while the program waits or a
// test lets it pass, and every timer due fires at its own time, in order.
class TestDeviceClock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void timersFireInOrderAtTheirTimes()
    {
        VirtualClock clock;
        QList<QPair<QString, qint64>> fired;
        const auto note = [&](const char *what) { fired << qMakePair(QString::fromLatin1(what), devclock::now()); };
        DeviceTimer poll;
        poll.setInterval(100);
        connect(&poll, &DeviceTimer::timeout, this, [&] { note("poll"); });
        poll.start();
        DeviceTimer::singleShot(250, this, [&] { note("once"); });
        DeviceTimer::singleShot(100, this, [&] { note("tie"); }); // armed after the poll: fires after it
        QElapsedTimer wall;
        wall.start();
        const qint64 start = devclock::now();
        PumpDelay(300);
        QVERIFY(wall.elapsed() < 1000); // 300 ms of device time cost no wall time
        QCOMPARE(devclock::now() - start, qint64(300));
        const QList<QPair<QString, qint64>> expected{{"poll", start + 100}, {"tie", start + 100}, {"poll", start + 200},
                                                     {"once", start + 250}, {"poll", start + 300}};
        QCOMPARE(fired, expected);
    }

    void nothingMovesWithoutAWait()
    {
        VirtualClock clock;
        bool fired = false;
        DeviceTimer::singleShot(10, this, [&] { fired = true; });
        QTest::qWait(50); // real time passes, device time does not
        QVERIFY(!fired);
        clock.advance(9);
        QVERIFY(!fired);
        clock.advance(1);
        QVERIFY(fired);
    }

    // A wait inside a timer's handler runs what falls due within it; the outer wait ends at its
    // own time or, when the inner one ran past it, right after.
    void nestedWaits()
    {
        VirtualClock clock;
        const qint64 start = devclock::now();
        qint64 innerEnded = -1, lateFired = -1;
        DeviceTimer::singleShot(50, this, [&] {
            PumpDelay(100);
            innerEnded = devclock::now();
        });
        DeviceTimer::singleShot(120, this, [&] { lateFired = devclock::now(); });
        PumpDelay(80);
        QCOMPARE(innerEnded - start, qint64(150));
        QCOMPARE(lateFired - start, qint64(120));
        QCOMPARE(devclock::now() - start, qint64(150));
    }

    void advanceUntilStopsWhenTheConditionHolds()
    {
        VirtualClock clock;
        int ticks = 0;
        DeviceTimer poll;
        connect(&poll, &DeviceTimer::timeout, this, [&] { ++ticks; });
        poll.start(1000);
        const qint64 start = devclock::now();
        QVERIFY(clock.advanceUntil([&] { return ticks == 3; }, 10000));
        QCOMPARE(devclock::now() - start, qint64(3000));
        QVERIFY(!clock.advanceUntil([&] { return ticks == 100; }, 2500));
        QCOMPARE(ticks, 5);
        poll.stop();
        QVERIFY(!poll.isActive());
    }

    // A timer running when the clock changes keeps its remaining time on the new one.
    void timersCarryOverBetweenClocks()
    {
        VirtualClock clock;
        DeviceTimer once;
        once.setSingleShot(true);
        int fired = 0;
        connect(&once, &DeviceTimer::timeout, this, [&] { ++fired; });
        once.start(40);
        {
            RealTimeScope realTime;
            QVERIFY(QTest::qWaitFor([&] { return fired == 1; }, 5000));
            once.start(10000);
        }
        QCOMPARE(once.remainingTime() > 9000, true);
        clock.advance(10000);
        QCOMPARE(fired, 2);
    }
};

// The desktop's own opener: a file type no program takes is not handed to it, so the caller
// can say where the file is instead of claiming it opened.
class TestDesktopOpen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noProgramForTheType()
    {
        QTemporaryDir dir;
        QFile script(dir.filePath("xdg-mime"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // A desktop that knows no program for the type answers nothing, successfully.
        script.write("#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/asked\"\nexit 0\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QFile record(dir.filePath("JDZ241201001.xlsx"));
        QVERIFY(record.open(QIODevice::WriteOnly));
        record.close();
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(dir.path()) + ":" + path);
        UiSeam seam;
        const bool opened = seam.openDocument(record.fileName());
        qputenv("PATH", path);
        QVERIFY(!opened);
        QFile asked(dir.filePath("asked"));
        QVERIFY(asked.open(QIODevice::ReadOnly));
        QCOMPARE(asked.readAll().trimmed(),
                 QByteArray("query default application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"));
    }

    // The desktop's file opener is looked for where programs are found.
    void openerOnThePath()
    {
        QTemporaryDir dir;
        const QByteArray path = qgetenv("PATH");
        const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
        qputenv("PATH", QFile::encodeName(dir.path()));
        UiSeam seam;
        QVERIFY(!seam.hasDocumentOpener());
        QFile script(dir.filePath("xdg-open"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexit 0\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(seam.hasDocumentOpener());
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

    void redlichKwong_data()
    {
        // Methane (Tc 190.56 K, pc 4.599 MPa); Z is the largest real root of
        // Z³ − Z² + (A − B − B²)Z − AB, solved independently to 30 digits.
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("z");
        QTest::newRow("one real root, 5 MPa, 300 K") << 5.0 << 300.0 << 0.916798446237729575;
        QTest::newRow("three real roots, vapour root, 1 MPa, 150 K") << 1.0 << 150.0 << 0.832094770242258249;
        QTest::newRow("near ideal, 1 kPa, 300 K") << 0.001 << 300.0 << 0.999982077416048107;
    }
    void redlichKwong()
    {
        QFETCH(double, p);
        QFETCH(double, t);
        QFETCH(double, z);
        const double computed = RedlichKwongZ(4.599, 190.56, p, t);
        QVERIFY2(std::abs(computed - z) < 1e-9, qPrintable(QString::number(computed, 'g', 17)));
    }
};

// A record editor's Return: typed in a field that leaves it unused it presses no button, not even
// one the dialog would have made its default (explicitly, or the autoDefault one clicked last);
// on a button that has the focus it presses that button.
class TestReturnKeeper : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void returnPressesOnlyAFocusedButton()
    {
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        auto *field = new QLineEdit(&dialog);
        auto *save = new QPushButton(QStringLiteral("保存"), &dialog);
        auto *compute = new QPushButton(QStringLiteral("误差计算"), &dialog);
        layout->addWidget(field);
        layout->addWidget(save);
        layout->addWidget(compute);
        save->setDefault(true);
        KeepReturnFromButtons(&dialog);
        QSignalSpy saved(save, &QPushButton::clicked);
        QSignalSpy computed(compute, &QPushButton::clicked);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        compute->setFocus();
        QTest::keyClick(compute, Qt::Key_Space);
        QCOMPARE(computed.count(), 1);
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("12"));
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Enter);
        QCOMPARE(saved.count(), 0);
        QCOMPARE(computed.count(), 1);
        QVERIFY(dialog.isVisible());
        QCOMPARE(field->text(), QStringLiteral("12"));

        compute->setFocus();
        QTest::keyClick(compute, Qt::Key_Return);
        QCOMPARE(computed.count(), 2);
        QCOMPARE(saved.count(), 0);
    }
};

// The boxes the program opens while its wait popup shows (a press ended by "下一步" says
// "该步的读数尚未取得，未记录！" while the press's popup still stands): the popup stays on top of
// every window, so it steps aside while a box is open, and the box's own button closes it; the
// popup comes back afterwards, unless the work it stood for ended meanwhile. Through the
// program's own boxes (the interactive seam), each kind of box.
class TestWaitPopupAndBoxes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void boxesOpenAboveThePopup_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("endedMeanwhile");
        for (const char *kind : {"information", "question", "choice"})
            for (const bool ended : {false, true})
                QTest::addRow("%s, %s", kind, ended ? "the work ended while it was open" : "the work goes on")
                    << QString::fromLatin1(kind) << ended;
    }
    void boxesOpenAboveThePopup()
    {
        QFETCH(QString, kind);
        QFETCH(bool, endedMeanwhile);
        UiSeam interactive;
        ShowWait();
        QVERIFY(TFmwait::instance()->isVisible());
        bool popupAside = false;
        bool clicked = false;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            popupAside = !TFmwait::instance()->isVisible();
            if (endedMeanwhile)
                HideWait();
            // The box's first button, as the operator clicks it.
            QAbstractButton *button = box->buttons().value(0);
            if (button) {
                QTest::mouseClick(button, Qt::LeftButton);
                clicked = true;
            }
        });
        if (kind == QLatin1String("information"))
            interactive.information(QStringLiteral("提示"), QStringLiteral("该步的读数尚未取得，未记录！"));
        else if (kind == QLatin1String("question"))
            (void)interactive.question(QStringLiteral("注意"), QStringLiteral("是否继续？"));
        else
            (void)interactive.choose(QStringLiteral("注意"), QStringLiteral("是否保存？"),
                                     {QStringLiteral("保存"), QStringLiteral("不保存"), QStringLiteral("取消")});
        QVERIFY(clicked);
        QVERIFY2(popupAside, "the box opened under the wait popup");
        QCOMPARE(TFmwait::instance()->isVisible(), !endedMeanwhile);
        QCOMPARE(TFmwait::instance()->text(), TFmwait::defaultText());
        HideWait();
    }
};

QK_TEST(TestNumbers)
QK_TEST(TestDeviceClock)
QK_TEST(TestDesktopOpen)
QK_TEST(TestCubic)
QK_TEST(TestReturnKeeper)
QK_TEST(TestWaitPopupAndBoxes)
#include "test_helpers.moc"
