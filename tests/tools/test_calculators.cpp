// The linear table calculator, the transmitter calculator and the calibrator error
// calculator: their rules, the messages, and the windows through a user's clicks.
#include "calculator_windows.h"
#include "calculators.h"
#include "test_env.h"
#include "test_registry.h"
#include "tool_widgets.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// Bilinear interpolation in a table of two rows and two columns: e1 and e2 are the row of x1, e3
// and e4 that of x2; y1 heads the column of e1 and e3, y2 that of e2 and e4.
class TestLinearTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void interpolate_data()
    {
        QTest::addColumn<QStringList>("fields"); // y1 y2 x1 x2 e1 e2 e3 e4 x y
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("result");
        const QStringList good = {"200", "220", "0.4", "0.5", "1.0", "2", "3", "4", "0.43", "205"};
        // x lies 0.3 of the way from 0.4 to 0.5, y 0.25 of the way from 200 to 220. The first row
        // gives 1 + 0.25·1 = 1.25, the second 3 + 0.25·1 = 3.25, and between them 1.25 + 0.3·2 =
        // 1.85.
        QTest::newRow("steam example") << good << QString() << "1.85";
        QStringList sameY = good;
        sameY[1] = "200";
        // With equal y limits there is no fraction along y; the column of y2 is used alone: 2 +
        // 0.3·(4 − 2) = 2.60.
        QTest::newRow("y1 = y2 takes the right column") << sameY << QString() << "2.60";
        QStringList sameX = good;
        sameX[3] = "0.4";
        // With equal x limits the row of x1 is used alone: 1 + 0.25·(2 − 1) = 1.25.
        QTest::newRow("x1 = x2 takes the first row") << sameX << QString() << "1.25";
        QStringList badAxis = good;
        // Both an axis limit and a table value are wrong here, and just the axis message is
        // expected, so the order of the checks matters.
        badAxis[2] = "a";
        badAxis[5] = "b";
        QTest::newRow("axis checked before the table") << badAxis << "X和Y轴请输入正确的数字！" << QString();
        QStringList badTable = good;
        // An empty field counts as a wrong number, not as 0.
        badTable[7] = "";
        QTest::newRow("blank table value") << badTable << "线性表中请输入正确的数字！" << QString();
        QStringList badPoint = good;
        badPoint[8] = "0.4.3";
        QTest::newRow("bad point") << badPoint << "x,y请输入正确的数字！" << QString();
    }
    void interpolate()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        QFETCH(QString, result);
        // Through the window: type the fields, press "计算", read "结果" or the message.
        TestEnv env(TestEnv::NotStarted);
        Tfmxxcb w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The same order as the "fields" column: the axis limits name y before x, the point x
        // before y. A change in one list has to be made in the other.
        const char *names[] = {"ey1", "ey2", "ex1", "ex2", "e1", "e2", "e3", "e4", "ex", "ey"};
        for (int i = 0; i < 10; ++i) {
            auto *e = w.findChild<QLineEdit *>(QLatin1String(names[i]));
            QVERIFY(e);
            QTest::keyClicks(e, fields[i]);
        }
        auto *result_ = w.findChild<QLineEdit *>(QStringLiteral("e5"));
        // A marker that shows whether the click wrote a result: after a message it must still
        // stand there.
        result_->setText(QStringLiteral("unchanged"));
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btCompute")), Qt::LeftButton);
        if (message.isEmpty()) {
            QVERIFY(env.seam.infos.isEmpty());
            QCOMPARE(result_->text(), result);
        } else {
            // Compares the whole list, so a second message for the same click fails the row too.
            QCOMPARE(env.seam.infos, QStringList{message});
            QCOMPARE(result_->text(), QStringLiteral("unchanged"));
        }
    }

    // The mask has one decimal more than the text it is given, which fits the two decimals
    // expected above, where e1 is "1.0".
    void resultMask()
    {
        QCOMPARE(ResultMask(QStringLiteral("1.0")), QStringLiteral("0.00"));
        QCOMPARE(ResultMask(QStringLiteral("5")), QStringLiteral("0.0"));
    }
};

class TestTransmitter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void laws_data()
    {
        QTest::addColumn<int>("law");
        QTest::addColumn<double>("input");
        QTest::addColumn<double>("output");
        // The laws travel through the data table as int and are cast back in laws().
        const int lin = int(TransmitterLaw::Linear), sq = int(TransmitterLaw::Square), root = int(TransmitterLaw::SquareRoot);
        QTest::newRow("linear 50") << lin << 50.0 << 12.0;
        // The law works on the fraction of the input span: 0.5² = 0.25, so 4 + 16·0.25 = 8.
        QTest::newRow("square 50") << sq << 50.0 << 8.0;
        // The sign of the fraction survives the squaring: −0.5 gives −0.25, so 4 − 16·0.25 = 0,
        // below the output's lower limit and not clamped to it.
        QTest::newRow("square -50") << sq << -50.0 << 0.0;
        QTest::newRow("root 25") << root << 25.0 << 12.0;
        // The root is taken of the magnitude and the sign put back: 4 − 16·√0.25 = −4.
        QTest::newRow("root -25") << root << -25.0 << -4.0;
        QTest::newRow("root 0") << root << 0.0 << 4.0;
    }
    void laws()
    {
        QFETCH(int, law);
        QFETCH(double, input);
        QFETCH(double, output);
        // Lower limit before upper, the input's pair first: 0 to 100 in, 4 to 20 out.
        const TransmitterRange r{0, 100, 4, 20};
        const TransmitterResult o = OutputFromInput(r, TransmitterLaw(law), input);
        QVERIFY(o.message.isEmpty());
        QVERIFY(std::abs(o.value - output) < 1e-12);
        // The way back starts from the expected output, not the computed one, so each direction is
        // checked on its own. For −50 it also shows that the sign is not lost.
        const TransmitterResult i = InputFromOutput(r, TransmitterLaw(law), output);
        QVERIFY(std::abs(i.value - input) < 1e-12);
    }

    void fallingSpansStayInverse()
    {
        // Output 20 → 4 and input 100 → 0: each law's two directions undo each other.
        const TransmitterRange r{100, 0, 20, 4};
        // −30 and 130 lie outside the span, at fractions 1.3 and −0.3, so the laws are also tried
        // beyond both limits; a root without the sign rule would give no number for 130.
        for (TransmitterLaw law : {TransmitterLaw::Linear, TransmitterLaw::Square, TransmitterLaw::SquareRoot})
            for (double in : {-30.0, 10.0, 75.0, 130.0}) {
                const TransmitterResult o = OutputFromInput(r, law, in);
                QVERIFY(std::isfinite(o.value));
                QVERIFY(std::abs(InputFromOutput(r, law, o.value).value - in) < 1e-9);
            }
    }

    void windowComputesTheOtherValue()
    {
        TestEnv env(TestEnv::NotStarted);
        Tfmbsqzh w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A field gets keyboard focus only in the active window, and type() waits for that focus.
        QApplication::setActiveWindow(&w);
        const auto field = [&](const char *name) { return w.findChild<NumericEdit *>(QLatin1String(name)); };
        const auto type = [&](const char *name, const QString &text) {
            NumericEdit *e = field(name);
            e->setFocus();
            QTRY_VERIFY(e->hasFocus());
            // Selected text is replaced by the first key, so no digit of the old value is left in
            // front of the new one.
            e->selectAll();
            QTest::keyClicks(e, text);
        };
        // All limits 0 at open: the first keystroke in a value field names the input limits.
        type("e6", QStringLiteral("8"));
        // Looks for this message among those that came, as others may stand beside it.
        QVERIFY(env.seam.infos.contains(QStringLiteral("输入上下限不能相等")));
        QCOMPARE(field("e5")->text(), QStringLiteral("0.0000"));
        // Emptied so that the later checks see only messages that come after the limits are being
        // set.
        env.seam.infos.clear();
        // Typed as labelled: input 上限 100, 下限 0; output 上限 20, 下限 4.
        type("e1", QStringLiteral("100"));
        type("e2", QStringLiteral("0"));
        type("e3", QStringLiteral("20"));
        type("e4", QStringLiteral("4"));
        QVERIFY(env.seam.infos.isEmpty());
        w.findChildren<QRadioButton *>().at(1)->click(); // "平方"
        // The square law backwards: 100·√((8 − 4)/16) = 50.
        type("e6", QStringLiteral("8"));
        QCOMPARE(field("e5")->text(), QStringLiteral("50.0000"));
        type("e5", QStringLiteral("-50"));
        QCOMPARE(field("e6")->text(), QStringLiteral("0.0000"));
        QCOMPARE(w.activeEdit(), 1);
        // Square root by hand: 4 + 16·√(25/100) = 12, and back 100·((12 − 4)/16)² = 25.
        w.findChildren<QRadioButton *>().at(2)->click(); // "开方"
        type("e5", QStringLiteral("25"));
        QCOMPARE(field("e6")->text(), QStringLiteral("12.0000"));
        type("e6", QStringLiteral("12"));
        QCOMPARE(field("e5")->text(), QStringLiteral("25.0000"));
        // Linear: 4 + 16·50/100 = 12.
        w.findChildren<QRadioButton *>().at(0)->click(); // "线性"
        type("e5", QStringLiteral("50"));
        QCOMPARE(field("e6")->text(), QStringLiteral("12.0000"));
        // A reverse-acting output, 下限 20 and 上限 4: 20 − 16·50/100 = 12 at input 50, and
        // 20 − 16·√(25/100) = 12 at input 25 by the square-root law.
        type("e3", QStringLiteral("4"));
        type("e4", QStringLiteral("20"));
        type("e5", QStringLiteral("50"));
        QCOMPARE(field("e6")->text(), QStringLiteral("12.0000"));
        w.findChildren<QRadioButton *>().at(2)->click(); // "开方"
        type("e5", QStringLiteral("25"));
        QCOMPARE(field("e6")->text(), QStringLiteral("12.0000"));
        // 12 is the middle of the output span, so a calculation that ignored the reversal would
        // give it as well. This value tells them apart: 20 − 16·√(64/100) = 7.2, where a rising
        // output would give 16.8.
        type("e5", QStringLiteral("64"));
        QCOMPARE(field("e6")->text(), QStringLiteral("7.2000"));
        QVERIFY(env.seam.infos.isEmpty());
    }
};

class TestErrorCalculator : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void accuracy_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("cls");
        QTest::addColumn<bool>("tc");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<double>("reading");
        QTest::addColumn<double>("range");
        // This row and the next differ only in the value: 400 still belongs to the lower band, and
        // just above it the range part changes from 0.005 to 0.04.
        QTest::newRow("QK482 RTD at 400") << "QK482" << "0.01" << false << 400.0 << false << 0.008 << 0.005;
        QTest::newRow("QK482 RTD at 400.01") << "QK482" << "0.01" << false << 400.01 << false << 0.008 << 0.04;
        QTest::newRow("QK126 TC at 25") << "QK126" << "0.05" << true << 25.0 << false << 0.0 << 0.002;
        QTest::newRow("QK126 TC at 25.01") << "QK126" << "0.01" << true << 25.01 << false << 0.008 << 0.0;
        QTest::newRow("QK126 RTD at 40") << "QK126" << "0.02" << false << 40.0 << false << 0.0 << 0.0009;
        QTest::newRow("QK126 RTD at 400.5") << "QK126" << "0.02" << false << 400.5 << false << 0.003 << 0.0;
        // A known model with a class it does not list gives zeros, which is a result; an unknown
        // model, as in the last row, gives none.
        QTest::newRow("QK411 class 0.05 is unlisted") << "QK411" << "0.05" << true << 1.0 << false << 0.0 << 0.0;
        QTest::newRow("empty class") << "QK096" << "" << false << 100.0 << false << 0.0 << 0.0;
        QTest::newRow("QK866 RTD 0.02 above 500") << "QK866" << "0.02" << false << 500.5 << false << 0.015 << 0.01;
        QTest::newRow("QK886 is the first rule") << "QK886" << "0.05" << true << 1.0 << false << 0.035 << 0.003;
        QTest::newRow("QK026 RTD 50 < V <= 500") << "QK026" << "0.02" << false << 50.5 << false << 0.012 << 0.005;
        QTest::newRow("QK776 TC") << "QK776" << "0.02" << true << 1.0 << false << 0.0 << 0.0;
        QTest::newRow("误差指定 keeps") << "误差指定" << "0.01" << true << 1.0 << true << 0.0 << 0.0;
        QTest::newRow("unknown model keeps") << "QK999" << "0.01" << true << 1.0 << true << 0.0 << 0.0;
    }
    void accuracy()
    {
        QFETCH(QString, model);
        QFETCH(QString, cls);
        QFETCH(bool, tc);
        QFETCH(double, value);
        QFETCH(bool, kept);
        QFETCH(double, reading);
        QFETCH(double, range);
        // No value means that the errors entered so far are kept; the reading and range columns of
        // such rows are not looked at.
        const auto e = AccuracyFor(model, cls, tc, value);
        QCOMPARE(!e.has_value(), kept);
        if (e) {
            QCOMPARE(e->reading, reading);
            QCOMPARE(e->range, range);
        }
    }

    void errors()
    {
        // a = 10 mV, r = 0.01 %, c = 0.002 mV: ±0.003 mV; the ℃ error through the table.
        const auto temperatureAt = [](double e) -> std::optional<BandEndTemperature> { return BandEndTemperature{e * 25}; };
        // 10·0.01/100 + 0.002 = 0.003 mV. The table gives 25 ℃ per mV, so the ends of the band lie
        // 0.003·25 = 0.075 ℃ from 250 ℃.
        const CalibratorError e = ComputeCalibratorError(10, 0.01, 0.002, 250, temperatureAt);
        QVERIFY(e.ok);
        QVERIFY(std::abs(e.electrical - 0.003) < 1e-12);
        QVERIFY(std::abs(e.celsius - 0.075) < 1e-9);
        // The same rule without a table: 100·0.02/100 + 0.01 = 0.03.
        QVERIFY(std::abs(ComputeGeneralError(100, 0.02, 0.01) - 0.03) < 1e-12);
        // A table that gives no temperature is a failure of its own kind: not ok, yet not reported
        // as a band beyond the table.
        const auto failing = [](double) -> std::optional<BandEndTemperature> { return std::nullopt; };
        const CalibratorError failed = ComputeCalibratorError(10, 0.01, 0.002, 250, failing);
        QVERIFY(!failed.ok);
        QVERIFY(!failed.bandBeyond);
    }

    // At a table's end one end of the band lies past it: the error in ℃ is the inner end's.
    // A table of 1 mV/℃ ending at 10 mV (10 ℃) and beginning at 0 mV; a = 10 mV with
    // ±0.003 mV: the inner end 9.997 mV is 0.003 ℃ from 10 ℃. A band past both ends has none.
    void errorAtTheTableEnds_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("range");
        QTest::addColumn<double>("t");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("celsius");
        QTest::newRow("last row") << 10.0 << 0.002 << 10.0 << true << 0.003;
        // The reading part is 0 at 0 mV, so the band is ±0.002 mV; its lower end lies before the
        // table and the upper end gives 0.002 ℃.
        QTest::newRow("first row") << 0.0 << 0.002 << 0.0 << true << 0.002;
        QTest::newRow("inside") << 5.0 << 0.002 << 5.0 << true << 0.0025;
        // The band is ±6.0005 mV, from −1.0005 to 11.0005 mV, so neither end has a temperature of
        // its own.
        QTest::newRow("wider than the table") << 5.0 << 6.0 << 5.0 << false << 0.0;
    }
    void errorAtTheTableEnds()
    {
        QFETCH(double, a);
        QFETCH(double, range);
        QFETCH(double, t);
        QFETCH(bool, ok);
        QFETCH(double, celsius);
        // Past an end the table answers with its last temperature and marks it as beyond; exactly
        // 0 and 10 mV still count as inside.
        const auto table = [](double e) -> std::optional<BandEndTemperature> {
            if (e < 0)
                return BandEndTemperature{0, true};
            if (e > 10)
                return BandEndTemperature{10, true};
            return BandEndTemperature{e};
        };
        const CalibratorError e = ComputeCalibratorError(a, 0.01, range, t, table);
        QCOMPARE(e.ok, ok);
        // One end beyond is not enough: the first two rows have one and expect false here.
        QCOMPARE(e.bandBeyond, !ok);
        QVERIFY2(std::abs(e.celsius - celsius) < 1e-9, qPrintable(QString::number(e.celsius)));
    }
};

QK_TEST(TestLinearTable)
QK_TEST(TestTransmitter)
QK_TEST(TestErrorCalculator)
#include "test_calculators.moc"
