// The computations of the temperature indicator modules, without their editors.
#include "indicator_math.h"

#include "test_env.h"
#include "test_registry.h"

#include <QTest>

using namespace indicator;

namespace {
// e-correction with made-up linear tables: value = 0.04 mV per degree.
Correction Linear(double e)
{
    // An e of 0.04 shifts a reading by exactly one degree here: 100 becomes 4 mV, 4.04 mV with e
    // added, and 101 on the way back. Both lookups report Found for every input, so a test built
    // on this table cannot run into the out-of-range refusals.
    return Correction(
        e, QStringLiteral("K"), [](double t, double *x) { *x = t * 0.04; return Correction::Lookup::Found; },
        [](double x, double *t) { *t = x / 0.04; return Correction::Lookup::Found; });
}

// Takes an initializer list so that Points({50}) is a list holding the one value 50.
QList<double> Points(std::initializer_list<double> p) { return QList<double>(p); }
} // namespace

// Feeds plain strings and numbers to the computations and compares the formatted text that comes
// back. Qt Test runs each slot once per row of its _data twin, where it has one. Messages are
// compared word for word, so rewording one in the module fails the rows here. Only the two
// correctionXxx tests read shipped tables, and they hold a TestEnv for that.
class TestIndicatorMath : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sensorOfGraduation()
    {
        // The graduation text is split at the space into kind and code; the kind decides the
        // thermocouple flag.
        const Sensor rtd = SensorOf(QStringLiteral("热电阻 Pt100"));
        QCOMPARE(rtd.kind, QStringLiteral("热电阻"));
        QCOMPARE(rtd.code, QStringLiteral("Pt100"));
        QVERIFY(!rtd.thermocouple);
        const Sensor tc = SensorOf(QStringLiteral("热电偶 K"));
        QVERIFY(tc.thermocouple);
        QCOMPARE(tc.code, QStringLiteral("K"));
        // An empty format falls back to two decimals, any given format is passed through.
        QCOMPARE(ValueFormat(QString()), QStringLiteral("0.00"));
        QCOMPARE(ValueFormat(QStringLiteral("0.0")), QStringLiteral("0.0"));
    }

    void allowedError_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("lc0");
        QTest::addColumn<QString>("lc1");
        QTest::addColumn<QString>("resolution");
        QTest::addColumn<QString>("coefficient");
        QTest::addColumn<QString>("accuracyClass");
        QTest::addColumn<QString>("expected"); // the text, or the message
        // 0.5 % of the span 400 is 2, written without trailing zeros. The resolution and
        // coefficient stay blank because this mode does not ask for them.
        QTest::newRow("class 0.5 on 0..400") << kByClass << "0" << "400" << "" << "" << "0.5" << "±2";
        // The class field holds a number: text with it, or a typo, is refused, never read by its digits.
        QTest::newRow("class with text") << kByClass << "0" << "100" << "" << "" << "0.5级" << "“精度等级”中的“0.5级”不是有效的数字！";
        QTest::newRow("class with a letter O") << kByClass << "0" << "100" << "" << "" << "0.O5" << "“精度等级”中的“0.O5”不是有效的数字！";
        QTest::newRow("coefficient with a comma") << kByResolution << "0" << "400" << "0.1" << "0,2" << ""
                                                  << "“最大允许误差系数”中的“0,2”不是有效的数字！";
        // 0.2 % of the span 400 is 0.8, plus the resolution 0.1 gives 0.9.
        QTest::newRow("resolution mode") << kByResolution << "0" << "400" << "0.1" << "0.2" << "" << "±0.9";
        // Every input is filled in, so only the missing mode can cause the refusal.
        QTest::newRow("no mode") << "" << "0" << "400" << "0.1" << "0.2" << "0.5" << "请选择计算方式！";
        // A blank input gets the general message listing what the mode needs; a filled one that is
        // no number is quoted by name instead, as in the next row.
        QTest::newRow("resolution blank") << kByResolution << "0" << "400" << "" << "0.2" << ""
                                          << "请输入正确的量程下限和上限、分辨力和最大允许误差系数！";
        QTest::newRow("coefficient without digits") << kByResolution << "0" << "400" << "0.1" << "abc" << ""
                                                    << "“最大允许误差系数”中的“abc”不是有效的数字！";
        QTest::newRow("range not a number") << kByClass << "0" << "4OO" << "" << "" << "0.5"
                                            << "“量程上限”中的“4OO”不是有效的数字！";
        // A lone space counts as blank, not as text that fails to parse.
        QTest::newRow("class blank") << kByClass << "0" << "400" << "" << "" << " "
                                     << "请输入正确的量程下限和上限、精度等级！";
        // A range 400 to 0 would allow ±-2 (class 0.5) or ±-1.9 (0.5 % + 0.1); 400 to 400 ±0.
        QTest::newRow("reversed, by class") << kByClass << "400" << "0" << "" << "" << "0.5" << "请输入正确的量程信息！";
        // The limits are compared as numbers: "400" and "400.0" differ as text but still make an
        // empty range.
        QTest::newRow("equal, by class") << kByClass << "400" << "400.0" << "" << "" << "0.5" << "请输入正确的量程信息！";
        QTest::newRow("reversed, by resolution") << kByResolution << "400" << "0" << "0.1" << "0.5" << ""
                                                 << "请输入正确的量程信息！";
    }
    void allowedError()
    {
        QFETCH(QString, mode);
        QFETCH(QString, lc0);
        QFETCH(QString, lc1);
        QFETCH(QString, resolution);
        QFETCH(QString, coefficient);
        QFETCH(QString, accuracyClass);
        QFETCH(QString, expected);
        // The preset text shows whether a refusal touches the output: it must come back unchanged.
        QString text = QStringLiteral("unchanged");
        const Outcome r = ComputeAllowedError({mode, lc0, lc1, resolution, coefficient, accuracyClass}, &text);
        QCOMPARE(r.ok ? text : r.message, expected);
        if (!r.ok)
            QCOMPARE(text, QStringLiteral("unchanged"));
    }

    void nominalRunSkipsTheDashes()
    {
        const QList<NominalRow> rows =
            NominalRows(Points({0, 25, 50, 75, 100}), [](double t) { return t * 0.04; }, QStringLiteral("0.0"));
        // The run starts at the lowest point and turns at the highest, so the first row has no
        // up-stroke reading and the last row no down-stroke one. Those cells hold a dash in both
        // cycles.
        QCOMPARE(rows.first().w11, QStringLiteral("-"));
        QCOMPARE(rows.first().w21, QStringLiteral("-"));
        QCOMPARE(rows.last().w12, QStringLiteral("-"));
        QCOMPARE(rows.last().w22, QStringLiteral("-"));
        // 25 × 0.04 = 1, written with three decimals although the format passed in has one.
        QCOMPARE(rows[1].dlz, QStringLiteral("1.000"));
        const QList<RunStep> steps = NominalSteps(rows, QStringLiteral("0.0"));
        // Five points with four readings make 20 cells; the four dashes are left out, which leaves
        // 16 steps.
        QCOMPARE(steps.size(), 16);
        QStringList values;
        // The first eight steps are cycle I: up from the second point to the last, then down from
        // the last but one to the first. 100 is output once, at the turn.
        for (int i = 0; i < 8; ++i)
            values << steps[i].output;
        QCOMPARE(values.join(' '), QStringLiteral("25.0 50.0 75.0 100.0 75.0 50.0 25.0 0.0"));
        QCOMPARE(steps[0].field, QStringLiteral("w11"));
        QCOMPARE(steps[4].field, QStringLiteral("w12"));
        QCOMPARE(steps[4].stroke, QStringLiteral("下行程"));
        QCOMPARE(steps[8].field, QStringLiteral("w21"));
        QCOMPARE(steps[15].field, QStringLiteral("w22"));
        // RunStep::row is the index into the rows, not the step number: the last step of cycle II
        // ends back at the first point.
        QCOMPARE(steps[15].row, 0);
        // A single point leaves nothing to run.
        QVERIFY(NominalSteps(NominalRows(Points({50}), [](double) { return 0.0; }, "0.0"), "0.0").isEmpty());
    }

    void nominalErrors_data()
    {
        QTest::addColumn<QStringList>("points");   // one entry per point: "p r1 r2 r3 r4"
        QTest::addColumn<double>("e");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QString>("max");
        // The errors are 0.3, -0.4, 0.4 and -0.2. The second and third are equal in size, so the
        // earlier one is reported, with its sign.
        QTest::newRow("first of equal magnitudes wins")
            << QStringList{"100 100.3 99.6 100.4 99.8"} << 0.0 << QStringList{"-0.40"} << "-0.40";
        // Dashes are passed over when e is 0. Point 50 gives -0.5 and 0.1, so -0.50 wins there
        // and, by magnitude, over the 0.30 of point 100.
        QTest::newRow("largest magnitude over points")
            << QStringList{"0 - 0.2 - 0.1", "50 49.5 50.1 50 50", "100 100.3 - 100.1 -"} << 0.0
            << QStringList{"0.20", "-0.50", "0.30"} << "-0.50";
        // With a correction a dash counts as the point and is corrected like a reading.
        QTest::newRow("dash corrected") << QStringList{"100 - - - -"} << 0.04 << QStringList{"1.00"} << "1.00";
    }
    void nominalErrors()
    {
        QFETCH(QStringList, points);
        QFETCH(double, e);
        QFETCH(QStringList, errors);
        QFETCH(QString, max);
        QList<NominalCells> cells;
        for (const QString &p : points) {
            // Each entry needs five fields separated by single spaces, as f is read up to f[4].
            const QStringList f = p.split(' ');
            NominalCells c{f[0], {}};
            for (int k = 0; k < 4; ++k)
                c.readings[k] = f[k + 1] == QLatin1String("_") ? QString() : f[k + 1];
            cells << c;
        }
        NominalResult result;
        const Outcome r = ComputeNominalErrors(cells, Linear(e), QStringLiteral("0.00"), &result);
        QVERIFY(r.ok);
        QCOMPARE(result.errors, errors);
        QCOMPARE(result.maxError, max);
    }

    // A reading not taken is no reading of 0: the first blank one (in point order, w11, w12,
    // w21, w22) is named and nothing is computed; "-" keeps its rule.
    void blankReadingsStop_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("message");
        const QString tail = QStringLiteral("尚未填写，请填写后再计算（空白不按 0 计）！");
        // Point 50.00 lacks w12 and w22, and point 100.00 lacks w11. Points are searched first and
        // cells within them second, so w12 of 50.00 is named.
        QTest::newRow("nominal") << "nominal" << QStringLiteral("被检点 50.00 的“Ⅰ 下行程”") + tail;
        QTest::newRow("transition") << "transition" << QStringLiteral("仪表显示值 200.00 的“Ⅱ A1'”") + tail;
        QTest::newRow("set point") << "setpoint" << QStringLiteral("设定点 90 的“上切换值”") + tail;
    }
    void blankReadingsStop()
    {
        QFETCH(QString, method);
        QFETCH(QString, message);
        Outcome r;
        if (method == QLatin1String("nominal")) {
            // The first point is complete, its dashes included, so the search passes it and stops
            // at the second.
            const QList<NominalCells> cells{{"0.00", {"-", "0.1", "-", "0"}},
                                            {"50.00", {"50.1", "", "50", ""}},
                                            {"100.00", {"", "-", "100", "-"}}};
            NominalResult result;
            r = ComputeNominalErrors(cells, Linear(0), QStringLiteral("0.00"), &result);
            // Even the complete first point leaves no error behind; the transition method below
            // differs in this.
            QVERIFY(result.errors.isEmpty());
            QVERIFY(result.maxError.isEmpty());
        } else if (method == QLatin1String("transition")) {
            const TransitionCells full{"100.00", {{"99.6", "99.5"}, {"100.3", "100.2"}, {"100.4", "100.5"}, {"99.8", "100.2"}}};
            TransitionCells partial{"200.00", {{"199.6", "199.5"}, {"200.3", "200.2"}, {"200.4", ""}, {"", "200.2"}}};
            TransitionResult result;
            r = ComputeTransitionErrors({full, partial}, Linear(0), QStringLiteral("0.0"), &result);
            QCOMPARE(result.points.size(), 1); // the point before keeps its results
            QVERIFY(result.maxError.isEmpty());
        } else {
            SetPointResult result;
            // The wholly blank second row is skipped, while the third has a set point and so must
            // have its values. Its " " counts as blank. Set point 10 is complete, yet its results
            // are not kept.
            r = ComputeSetPointErrors({{"10", "10.4", "9.8"}, {"", "", ""}, {"90", " ", ""}}, "0", "100", "0.1", "0.2",
                                      "0.0", &result);
            QVERIFY(result.setPointErrors.isEmpty());
        }
        QVERIFY(!r.ok);
        QCOMPARE(r.message, message);
    }

    void nominalStopsOnText()
    {
        NominalResult result;
        // A value from before the call shows that a failed nominal computation leaves the caller's
        // result as it was.
        result.maxError = QStringLiteral("kept");
        const QList<NominalCells> cells{{"0", {"-", "0.1", "-", "0"}}, {"50", {"50.1", "5O.2", "50", "50"}}};
        const Outcome r = ComputeNominalErrors(cells, Linear(0), QStringLiteral("0.00"), &result);
        QVERIFY(!r.ok);
        // Text that is no number is located by the position of its point, counted from 1, whereas
        // a blank reading is located by the point's value.
        QCOMPARE(r.message, QStringLiteral("第2个检定点的“Ⅰ 下行程”中的“5O.2”不是有效的数字！"));
        QCOMPARE(result.maxError, QStringLiteral("kept"));
        QVERIFY(result.errors.isEmpty());
    }

    void transition()
    {
        const QList<TransitionRow> rows =
            TransitionRows(Points({0, 100}), [](double t) { return t * 0.04; }, QStringLiteral("0.0"));
        QCOMPARE(rows[1].zhd[2], QStringLiteral("A1'"));
        const QList<RunStep> steps = TransitionSteps(rows, QStringLiteral("0.0"));
        QStringList order;
        // Joining output and field into one string checks the order of the points and of the cells
        // together.
        for (const RunStep &s : steps)
            order << QStringLiteral("%1:%2").arg(s.output, s.field);
        // Going up, bzd1 comes before bzd2; coming down, bzd4 comes before bzd3. The last digit is
        // the cycle. Unlike the nominal run, nothing is skipped at the turn, so two points give 2
        // × 4 × 2 = 16 steps.
        QCOMPARE(order.join(' '), QStringLiteral("0.0:bzd11 0.0:bzd21 100.0:bzd11 100.0:bzd21 "
                                                 "100.0:bzd41 100.0:bzd31 0.0:bzd41 0.0:bzd31 "
                                                 "0.0:bzd12 0.0:bzd22 100.0:bzd12 100.0:bzd22 "
                                                 "100.0:bzd42 100.0:bzd32 0.0:bzd42 0.0:bzd32"));

        TransitionCells c{"100", {{"99.6", "99.5"}, {"100.3", "100.2"}, {"100.4", "100.5"}, {"99.8", "100.2"}}};
        TransitionResult result;
        QVERIFY(ComputeTransitionErrors({c}, Linear(0), QStringLiteral("0.0"), &result).ok);
        // The error is point minus input, the opposite sign to the nominal method: 100 - 99.6 =
        // 0.4 and 100 - 99.5 = 0.5.
        QCOMPARE(result.points[0].errors[0], QStringLiteral("0.5"));   // cycle II larger
        // 100 - 99.8 = 0.2 and 100 - 100.2 = -0.2 tie in size, and within a transition the tie
        // goes to cycle II.
        QCOMPARE(result.points[0].errors[3], QStringLiteral("-0.2"));  // equal: cycle II
        // The resolution is the distance between neighbouring transitions of one cycle: 100.3 -
        // 99.6 = 0.7 here, and 100.5 - 100.2 = 0.3 for the other pair in cycle II.
        QCOMPARE(result.points[0].resolution[0][0], QStringLiteral("0.7"));
        QCOMPARE(result.points[0].resolution[1][1], QStringLiteral("0.3"));
        // A1' yields -0.5, equal in size to the first error; across transitions the earlier one
        // stays.
        QCOMPARE(result.maxError, QStringLiteral("0.5"));

        // A bad value keeps the points before it and writes no maximum.
        TransitionCells bad = c;
        bad.inputs[2][1] = QString();
        QVERIFY(!ComputeTransitionErrors({c, bad}, Linear(0), QStringLiteral("0.0"), &result).ok);
        // The result object still held a point and the maximum 0.5 from the call above. One point
        // and an empty maximum show that both are reset before computing.
        QCOMPARE(result.points.size(), 1);
        QVERIFY(result.maxError.isEmpty());
    }

    void setPoint()
    {
        const QList<RunStep> steps = SetPointSteps({SetPointRow{"50"}}, QStringLiteral("0.0"));
        QCOMPARE(steps.size(), 2);
        QCOMPARE(steps[1].stroke, QStringLiteral("下切换"));
        SetPointResult result;
        // The mean of 50.4 and 49.8 is 50.1, so the set point error is 0.1 and the switching
        // difference 0.6. The allowed error is 0.2 % of 400 plus 0.1 = 0.9; the allowed switching
        // difference leaves the resolution out, 0.8. The blank row keeps its place with empty
        // texts, so results stay aligned with the rows.
        QVERIFY(ComputeSetPointErrors({{"50", "50.4", "49.8"}, {"", "", ""}}, "0", "400", "0.1", "0.2", "0.0",
                                      &result).ok);
        QCOMPARE(result.setPointErrors, (QStringList{"0.1", ""}));
        QCOMPARE(result.switchingDifferences, (QStringList{"0.6", ""}));
        QCOMPARE(result.allowedError, QStringLiteral("±0.9"));
        QCOMPARE(result.allowedSwitching, QStringLiteral("0.8"));
        const Outcome r = ComputeSetPointErrors({{"50", "abc", "49.8"}}, "0", "400", "0.1", "0.2", "0.0", &result);
        QCOMPARE(r.message, QStringLiteral("第1个设定点的“上切换值”中的“abc”不是有效的数字！"));
        // A range 400 to 0 would allow a switching difference of −0.8.
        QCOMPARE(ComputeSetPointErrors({{"50", "50.4", "49.8"}}, "400", "0", "0.1", "0.2", "0.0", &result).message,
                 QStringLiteral("请输入正确的量程信息！"));
    }

    // The correction reads the shipped thermocouple table: K at 100 ℃ is 4.096 mV, and
    // 4.196 mV lies between 102 ℃ (4.179) and 103 ℃ (4.220).
    void correctionThroughTheReferenceTable()
    {
        TestEnv env;
        double v = 0;
        // 4.096 + 0.1 = 4.196 mV, which lies 0.017 of the 0.041 mV step above 102 ℃, so about
        // 102.41 ℃ is expected.
        QVERIFY(Correction(SensorOf(QStringLiteral("热电偶 K")), 0.1).apply(100, &v));
        QVERIFY(qAbs(v - (102 + 0.017 / 0.041)) < 1e-6);
        // With e = 0 the reading comes back exactly, with no interpolation error.
        QVERIFY(Correction(SensorOf(QStringLiteral("热电偶 K")), 0).apply(100, &v));
        QCOMPARE(v, 100.0);
        // A graduation without a table is said and computes nothing.
        QString why = QStringLiteral("unchanged");
        // A missing table is announced through one recorded info and the reason is cleared, so a
        // caller can tell that the user has already been told.
        QVERIFY(!Correction(SensorOf(QStringLiteral("热电阻 Cu50")), 0.1).apply(100, &v, &why));
        QCOMPARE(env.seam.infos.size(), 1);
        QVERIFY(why.isEmpty());
    }

    // Beyond the shipped K table (-270 to 1372 ℃) and Pt100 table (-200 to 850 ℃) a reading is
    // never read through rows of 0: the reading and the graduation are named. Inside, the last
    // row's own value still converts.
    void correctionBeyondTheTable_data()
    {
        QTest::addColumn<QString>("graduation");
        QTest::addColumn<double>("reading");
        QTest::addColumn<double>("e");
        QTest::addColumn<QString>("message");
        // The reading itself has no row, so the first lookup fails before e is added.
        QTest::newRow("reading past the last row")
            << "热电偶 K" << 1372.5 << 0.01 << "读数 1372.5℃ 超出了 K 分度表的范围，无法按修正 e 换算！";
        // 1372 ℃ has a value, but 0.01 mV more has no temperature in the table. The lookup back
        // fails, which has a message of its own.
        QTest::newRow("corrected past the last row")
            << "热电偶 K" << 1372.0 << 0.01 << "读数 1372℃ 加上修正 e 后超出了 K 分度表的范围，无法换算！";
        QTest::newRow("corrected below the first row")
            << "热电偶 K" << -270.0 << -0.01 << "读数 -270℃ 加上修正 e 后超出了 K 分度表的范围，无法换算！";
        QTest::newRow("the last row itself") << "热电偶 K" << 1371.0 << 0.0 << "";
        QTest::newRow("Pt100: half a degree past the last row")
            << "热电阻 Pt100" << 850.5 << 0.01 << "读数 850.5℃ 超出了 Pt100 分度表的范围，无法按修正 e 换算！";
        // 390.481 Ω at 850 ℃ is the last row: 390.491 Ω lies beyond it.
        QTest::newRow("Pt100: corrected past the last row")
            << "热电阻 Pt100" << 850.0 << 0.01 << "读数 850℃ 加上修正 e 后超出了 Pt100 分度表的范围，无法换算！";
    }
    void correctionBeyondTheTable()
    {
        QFETCH(QString, graduation);
        QFETCH(double, reading);
        QFETCH(double, e);
        QFETCH(QString, message);
        TestEnv env;
        const Correction correction(SensorOf(graduation), e);
        double v = -1;
        QString why;
        // An empty message in the row means that the conversion must succeed.
        QCOMPARE(correction.apply(reading, &v, &why), message.isEmpty());
        QCOMPARE(why, message);
        // Out-of-range readings are reported only through the reason text; no info is shown, the
        // reverse of the missing table above.
        QVERIFY(env.seam.infos.isEmpty());

        // The nominal computation stops with that message instead of an error of hundreds.
        NominalResult result;
        // The reading under test stands first because the computation stops at the first failure.
        // For Pt100 the filler 1000 lies beyond the table too and would be named instead if it
        // came earlier.
        const Outcome r = ComputeNominalErrors({{"1000", {QString::number(reading), "1000", "1000", "1000"}}}, correction,
                                               QStringLiteral("0.00"), &result);
        if (!message.isEmpty())
            QCOMPARE(r.message, message);
    }
};

// The moc include has to follow because a class with Q_OBJECT is defined in this .cpp; without it
// the meta-object code would be missing at link time.
QK_TEST(TestIndicatorMath)
#include "test_indicator_math.moc"
