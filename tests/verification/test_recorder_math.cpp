// The computations of the process recorder module, without its editor. Every expected value
// is worked out by hand from the recorder rules; the working is in the comments where it is
// not plain.
#include "recorder_math.h"

#include "number_list.h"
#include "test_registry.h"

#include <QTest>

using namespace recorder;

using verification_test::Numbers;

namespace {

// Fixture rows of the permissible-error table (the shipped table is empty).
const QList<AllowanceRow> kTable{
    {QStringLiteral("数字指示"), QStringLiteral("0.5"), 0.5, 1.0},
    {QStringLiteral("模拟指示"), QStringLiteral("0.5"), 0.5, 1.0},
    {QStringLiteral("数字指示"), QStringLiteral("0.2"), 0.2, 0.5},
    {QStringLiteral("模拟指示"), QStringLiteral("1.0"), 1.0, 1.5},
};

// The six readings of a point, "xz11 xz21 xz31 / xz12 xz22 xz32".
QString Readings(const RecorderPoint &p)
{
    return QStringList{p.xz11, p.xz21, p.xz31}.join(u' ') + QStringLiteral(" / ")
           + QStringList{p.xz12, p.xz22, p.xz32}.join(u' ');
}

// An empty reading grid with blocks filled: per block "part,k,point,u1 u2 u3,d1 d2 d3" (part
// "I" or "R", k from 1), blocks separated by ";"; "_" writes a blank reading.
Grid ReadingGrid(const QString &blocks)
{
    Grid grid(kReadingRows, QStringList(kReadingColumns, QString()));
    for (const QString &block : blocks.split(u';', Qt::SkipEmptyParts)) {
        const QStringList parts = block.split(u',');
        const Part part = parts[0] == u'I' ? Part::Indication : Part::Recording;
        const int r = BlockRow(part, parts[1].toInt() - 1);
        grid[r][1] = parts[2];
        const QStringList up = parts[3].split(u' '), down = parts[4].split(u' ');
        for (int i = 0; i < 3; ++i) {
            grid[r + i][3] = up[i] == u'_' ? QString() : up[i];
            grid[r + i][4] = down[i] == u'_' ? QString() : down[i];
        }
    }
    return grid;
}

// Error and hysteresis of the five blocks of a part, "e h" per block, joined by ";".
QString PartResults(const Grid &grid, Part part)
{
    QStringList blocks;
    for (int k = 0; k < kMaxPartPoints; ++k) {
        const int r = BlockRow(part, k);
        blocks << grid[r][5] + u' ' + grid[r][6];
    }
    return blocks.join(u';');
}

Grid AlarmGrid(const QString &rows)
{
    Grid grid{QStringList(kAlarmColumns, QStringLiteral("h"))};
    for (const QString &row : rows.split(u';', Qt::SkipEmptyParts)) {
        QStringList cells = row.split(u'|');
        while (cells.size() < kAlarmColumns)
            cells << QString();
        grid << cells;
    }
    return grid;
}

// The computed columns 3 to 6 of each alarm row, "a b c d", joined by ";".
QString AlarmResults(const Grid &grid)
{
    QStringList rows;
    for (int r = 1; r < grid.size(); ++r)
        rows << grid[r].mid(3, 4).join(u' ');
    return rows.join(u';');
}

} // namespace

class TestRecorderMath : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void allowances_data()
    {
        QTest::addColumn<QString>("lc0");
        QTest::addColumn<QString>("lc1");
        QTest::addColumn<QString>("jdff");
        QTest::addColumn<QString>("jddj");
        QTest::addColumn<QString>("sfsj");
        QTest::addColumn<QString>("expected"); // zdyxwc bd0 lmd bd1
        // Span 100, zs 0.5, jl 1.0: ±0.5 and ±1; first: 100·0.5/200 = 0.25, 100·0.5/100 = 0.5;
        // later: 100·0.5·0.008 = 0.4, 100·1.0·0.008 = 0.8.
        QTest::newRow("span 100 first") << "0" << "100" << "数字指示" << "0.5" << "是" << "±0.5 ±1 0.25 0.5";
        QTest::newRow("span 100 later") << "0" << "100" << "数字指示" << "0.5" << "否" << "±0.5 ±1 0.4 0.8";
        // Span 1300, zs 0.2, jl 0.5: ±2.6, ±6.5; first 1.3, 2.6; later 1300·0.2·0.008 = 2.08,
        // 1300·0.5·0.008 = 5.2.
        QTest::newRow("span 1300 first") << "0" << "1300" << "数字指示" << "0.2" << "是" << "±2.6 ±6.5 1.3 2.6";
        QTest::newRow("span 1300 later") << "0" << "1300" << "数字指示" << "0.2" << "否" << "±2.6 ±6.5 2.08 5.2";
        // −50..150, span 200, analog class 1.0 (zs 1.0, jl 1.5): ±2, ±3; first 1, 2;
        // later 200·1.0·0.008 = 1.6, 200·1.5·0.008 = 2.4.
        QTest::newRow("analog first") << "-50" << "150" << "模拟指示" << "1.0" << "是" << "±2 ±3 1 2";
        QTest::newRow("analog later") << "-50" << "150" << "模拟指示" << "1.0" << "否" << "±2 ±3 1.6 2.4";
    }
    void allowances()
    {
        QFETCH(QString, lc0);
        QFETCH(QString, lc1);
        QFETCH(QString, jdff);
        QFETCH(QString, jddj);
        QFETCH(QString, sfsj);
        QFETCH(QString, expected);
        Allowances a;
        const Outcome o = ComputeRecorderAllowances({lc0, lc1, sfsj, jddj, jdff}, kTable, &a);
        QVERIFY2(o.ok, qPrintable(o.message));
        QCOMPARE(QStringList({a.zdyxwc, a.bd0, a.lmd, a.bd1}).join(u' '), expected);
    }

    void allowanceChecks_data()
    {
        QTest::addColumn<QString>("lc0");
        QTest::addColumn<QString>("jddj");
        QTest::addColumn<QString>("jdff");
        QTest::addColumn<QString>("sfsj");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("firstPage");
        const QString missing = QStringLiteral("请输入正确的量程下限和上限，精度等级，是否首检以及设备类型！");
        QTest::newRow("no first-verification answer") << "0" << "0.5" << "数字指示" << "" << missing << true;
        QTest::newRow("no device type") << "0" << "0.5" << " " << "是" << missing << true;
        // Against the upper limit 100: a range 600 to 100 would allow "±-2.5"; 100 to 100 none.
        QTest::newRow("reversed range") << "600" << "0.5" << "数字指示" << "是" << "请输入正确的量程信息！" << true;
        QTest::newRow("equal limits") << "100.0" << "0.5" << "数字指示" << "是" << "请输入正确的量程信息！" << true;
        QTest::newRow("range text") << "0℃" << "0.5" << "数字指示" << "是" << "“量程下限”中的“0℃”不是有效的数字！" << true;
        QTest::newRow("class text") << "0" << "0.5级" << "数字指示" << "是" << "“精度等级”中的“0.5级”不是有效的数字！" << true;
        // No fixture row for these: the operator types the allowances.
        QTest::newRow("class not listed") << "0" << "2.5" << "数字指示" << "是" << "系统无法自动计算，请手工输入！"
                                          << false;
        QTest::newRow("class written otherwise") << "0" << "1" << "模拟指示" << "否" << "系统无法自动计算，请手工输入！"
                                                 << false;
        QTest::newRow("type without the class") << "0" << "0.2" << "模拟指示" << "否"
                                                << "系统无法自动计算，请手工输入！" << false;
    }
    void allowanceChecks()
    {
        QFETCH(QString, lc0);
        QFETCH(QString, jddj);
        QFETCH(QString, jdff);
        QFETCH(QString, sfsj);
        QFETCH(QString, message);
        QFETCH(bool, firstPage);
        Allowances a{QStringLiteral("keep")};
        const Outcome o = ComputeRecorderAllowances({lc0, QStringLiteral("100"), sfsj, jddj, jdff}, kTable, &a);
        QVERIFY(!o.ok);
        QCOMPARE(o.message, message);
        QCOMPARE(o.firstPage, firstPage);
        if (message == QStringLiteral("请输入正确的量程信息！"))
            QCOMPARE(o.field, QStringLiteral("lc1"));
        QCOMPARE(a.zdyxwc, QStringLiteral("keep"));
        // Nothing fits an empty table.
        QCOMPARE(ComputeRecorderAllowances({QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("是"),
                                            QStringLiteral("0.5"), QStringLiteral("数字指示")},
                                           {}, &a)
                     .message,
                 QStringLiteral("系统无法自动计算，请手工输入！"));
    }

    void pointSettingChecks()
    {
        recorder::RangeFields f{QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("℃"), QStringLiteral("热电偶 K"), true,
                      QStringLiteral("环境温度")};
        QVERIFY(CheckPointSetting(f).ok);
        recorder::RangeFields g = f;
        g.lcdw.clear();
        QCOMPARE(CheckPointSetting(g).message, QStringLiteral("请输入正确的量程下限和上限，以及量程单位"));
        g = f;
        g.lc1 = QStringLiteral("1OO");
        QCOMPARE(CheckPointSetting(g).message, QStringLiteral("“量程上限”中的“1OO”不是有效的数字！"));
        QCOMPARE(CheckPointSetting(g).field, QStringLiteral("lc1"));
        // Points are spread from lc0 up: a range 100 to 0, or 100 to 100, has none.
        for (const QString &lower : {QStringLiteral("100"), QStringLiteral("100.00")}) {
            g = f;
            g.lc0 = lower;
            g.lc1 = lower == QLatin1String("100") ? QStringLiteral("0") : QStringLiteral("100");
            QCOMPARE(CheckPointSetting(g).message + u' ' + CheckPointSetting(g).field,
                     QStringLiteral("请输入正确的量程信息！ lc1"));
        }
        g = f;
        g.fdh.clear();
        QCOMPARE(CheckPointSetting(g).message, QStringLiteral("请选择分度号!"));
        g = f;
        g.bcfs.clear();
        QCOMPARE(CheckPointSetting(g).message, QStringLiteral("请选择补偿方式!"));
        QVERIFY(CheckPointSetting(g).firstPage);
        g.compensationShown = false; // an electrical signal or a resistance thermometer
        QVERIFY(CheckPointSetting(g).ok);
    }

    void graduations()
    {
        const QStringList names{QStringLiteral("热电偶 K"), QStringLiteral("热电阻 Pt100"), QStringLiteral("mV"),
                                QStringLiteral("mA+24V"), QStringLiteral("mA无源"), QStringLiteral("V")};
        QCOMPARE(transmitters::RecorderGraduations(names),
                 (QStringList{QStringLiteral("热电偶 K"), QStringLiteral("热电阻 Pt100"), QStringLiteral("mV"),
                              QStringLiteral("mA+24V"), QStringLiteral("V")}));
        QCOMPARE(transmitters::TransmitterGraduations(names),
                 (QStringList{QStringLiteral("热电偶 K"), QStringLiteral("热电阻 Pt100")}));
        // Split by characters: the kind word, then what follows it; a signal name stays whole.
        const struct {
            const char *text, *kind, *code;
            bool sensor;
        } cases[] = {{"热电偶 K", "热电偶", "K", true},
                     {"热电阻 Pt100", "热电阻", "Pt100", true},
                     {"热电偶 Wre5-26", "热电偶", "Wre5-26", true},
                     {"mA+24V", "mA+24V", "", false},
                     {"mV", "mV", "", false},
                     {"mA+24V 有源", "mA+24V 有源", "", false}};
        for (const auto &c : cases) {
            const transmitters::GraduationParts parts = transmitters::SplitGraduation(QString::fromUtf8(c.text));
            QCOMPARE(parts.kind, QString::fromUtf8(c.kind));
            QCOMPARE(parts.code, QString::fromUtf8(c.code));
            QCOMPARE(parts.sensor(), c.sensor);
            QCOMPARE(bool(transmitters::ReferenceLookup(parts)), c.sensor);
        }
    }

    void pointLayout()
    {
        // Five points over 0..100: the first has no upward strokes, the last no downward ones.
        const ReferenceValue lookup = [](double t, bool *ok) {
            *ok = true;
            return t * 0.041;
        };
        QList<RecorderPoint> rows;
        QVERIFY(ReadingPoints(Numbers("0 25 50 75 100"), lookup, &rows).ok);
        QCOMPARE(rows.size(), 5);
        QStringList bzz, dlz;
        for (const RecorderPoint &r : rows) {
            bzz << r.bzz;
            dlz << r.dlz;
        }
        QCOMPARE(bzz.join(u' '), QStringLiteral("0 25 50 75 100"));
        QCOMPARE(dlz.join(u' '), QStringLiteral("0 1.025 2.05 3.075 4.1"));
        QCOMPARE(Readings(rows[0]), QStringLiteral("— — — /   "));
        QCOMPARE(Readings(rows[2]), QStringLiteral("   /   "));
        QCOMPARE(Readings(rows[4]), QStringLiteral("   / — — —"));

        // A single point gets all six strokes "—"; an electrical signal no nominal values.
        QVERIFY(ReadingPoints({12.5}, {}, &rows).ok);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(Readings(rows[0]), QStringLiteral("— — — / — — —"));
        QVERIFY(rows[0].dlz.isEmpty());

        // Six points do not fit a part's five blocks: refused, nothing changed.
        const Outcome o = ReadingPoints(Numbers("0 20 40 60 80 100"), {}, &rows);
        QVERIFY(!o.ok);
        QVERIFY(o.message.contains(QStringLiteral("5")));
        QCOMPARE(rows.size(), 1);

        QCOMPARE(BlockRow(Part::Indication, 0), 2);
        QCOMPARE(BlockRow(Part::Indication, 4), 14);
        QCOMPARE(BlockRow(Part::Recording, 0), 17);
        QCOMPARE(BlockRow(Part::Recording, 4), 29);
    }

    void readingSteps_data()
    {
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("order");
        // Four steps a series: the first point has no upward step, the last no downward one.
        QTest::newRow("five points")
            << "0 25 50 75 100"
            << "xz11 25 上行程,xz11 50 上行程,xz11 75 上行程,xz11 100 上行程,"
               "xz12 75 下行程,xz12 50 下行程,xz12 25 下行程,xz12 0 下行程,"
               "xz21 25 上行程,xz21 50 上行程,xz21 75 上行程,xz21 100 上行程,"
               "xz22 75 下行程,xz22 50 下行程,xz22 25 下行程,xz22 0 下行程,"
               "xz31 25 上行程,xz31 50 上行程,xz31 75 上行程,xz31 100 上行程,"
               "xz32 75 下行程,xz32 50 下行程,xz32 25 下行程,xz32 0 下行程";
        QTest::newRow("two points") << "0 100"
                                    << "xz11 100 上行程,xz12 0 下行程,xz21 100 上行程,xz22 0 下行程,"
                                       "xz31 100 上行程,xz32 0 下行程";
        QTest::newRow("single point") << "50" << "";
    }
    void readingSteps()
    {
        QFETCH(QString, points);
        QFETCH(QString, order);
        QList<RecorderPoint> rows;
        QVERIFY(ReadingPoints(Numbers(points), {}, &rows).ok);
        const StepTable steps = ReadingSteps(rows);
        QStringList got;
        for (const ProcessStep &s : steps) {
            QCOMPARE(s.jdd, s.bzd);
            QVERIFY(s.ds.isEmpty()); // no reading until one is read or typed: a skipped step is not 0
            got << s.xh + u' ' + s.bzd + u' ' + s.xc;
        }
        QCOMPARE(got.join(u','), order);
    }

    void runChecks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("module");
        QTest::addColumn<bool>("points");
        QTest::addColumn<QString>("graduation");
        QTest::addColumn<QString>("message");
        const int transmitter = int(transmitters::RunKind::Transmitter);
        const int indication = int(transmitters::RunKind::Indication);
        const int recording = int(transmitters::RunKind::Recording);
        const int alarm = int(transmitters::RunKind::Alarm);
        const QString k = QStringLiteral("热电偶 K");
        const QString unlinked = QStringLiteral("设备尚未联机，无法继续！");
        const QString channel = QStringLiteral("请退出本界面，重新选择通道后继续！");
        const QString noPoints = QStringLiteral("请选择需要检定的量程及检定点！");
        QTest::newRow("ready") << indication << "QK01" << "416" << "" << true << k << "";
        QTest::newRow("not linked") << transmitter << "" << "416" << "" << true << k << unlinked;
        QTest::newRow("026 without module") << transmitter << "QK01" << "026" << "" << true << k << channel;
        QTest::newRow("086 without module") << indication << "QK01" << "086" << " " << true << k << channel;
        QTest::newRow("026 with module") << indication << "QK01" << "026" << "1" << true << k << "";
        QTest::newRow("096 is not asked") << transmitter << "QK01" << "096" << "" << true << k << "";
        // The recording part does not ask for the channel.
        QTest::newRow("recording 026") << recording << "QK01" << "026" << "" << true << k << "";
        QTest::newRow("no points") << recording << "QK01" << "416" << "" << false << k << noPoints;
        QTest::newRow("no points, linked first") << indication << "" << "416" << "" << false << k << unlinked;
        // The alarm run asks for its set points before the link.
        QTest::newRow("alarm without set points") << alarm << "" << "416" << "" << false << k << noPoints;
        QTest::newRow("alarm not linked") << alarm << "" << "416" << "" << true << k << unlinked;
        QTest::newRow("no graduation") << alarm << "QK01" << "416" << "" << true << "" << "请选择分度号！";
        QTest::newRow("graduation not offered")
            << transmitter << "QK01" << "416" << "" << true << "热电偶 B"
            << "当前标准设备不提供“热电偶 B”信号，无法执行检定过程！";
    }
    void runChecks()
    {
        QFETCH(int, kind);
        QFETCH(QString, device);
        QFETCH(QString, model);
        QFETCH(QString, module);
        QFETCH(bool, points);
        QFETCH(QString, graduation);
        QFETCH(QString, message);
        const transmitters::RunContext context{device, model, module, points, graduation,
                                               {QStringLiteral("热电偶 K"), QStringLiteral("mA+24V")}};
        const Outcome o = transmitters::CheckRun(transmitters::RunKind(kind), context);
        QCOMPARE(o.message, message);
        QCOMPARE(o.ok, message.isEmpty());
    }

    void runSettings()
    {
        RunSettings s = RecorderRunSettings(QStringLiteral("mA+24V"), kDigital, false);
        QVERIFY(s.loopPower && !s.searchMode && !s.autoOffset);
        s = RecorderRunSettings(QStringLiteral("热电偶 K"), kAnalog, false);
        QVERIFY(!s.loopPower && s.searchMode && !s.autoOffset);
        // The alarm run searches whatever the device type.
        s = RecorderRunSettings(QStringLiteral("热电偶 K"), kDigital, true);
        QVERIFY(s.searchMode && s.autoOffset);
    }

    void readingRunBack()
    {
        QList<RecorderPoint> rows;
        QVERIFY(ReadingPoints(Numbers("0 50 100"), {}, &rows).ok);
        StepTable steps = ReadingSteps(rows);
        QCOMPARE(steps.size(), 12);
        // Series 1 covers points 2, 3; series 2 points 2, 1; and so on. Reading "s.p".
        for (int i = 0; i < steps.size(); ++i) {
            const int series = i / 2 + 1;
            const int point = series % 2 == 1 ? 2 + i % 2 : 2 - i % 2;
            steps[i].ds = QStringLiteral("%1.%2").arg(series).arg(point);
        }
        steps[2].ds.clear(); // series 2 at point 2: not recorded
        QVERIFY(ApplyReadingRun(steps, &rows).ok);
        QCOMPARE(Readings(rows[0]), QStringLiteral("— — — / 2.1 4.1 6.1"));
        QCOMPARE(Readings(rows[1]), QStringLiteral("1.2 3.2 5.2 /  4.2 6.2"));
        QCOMPARE(Readings(rows[2]), QStringLiteral("1.3 3.3 5.3 / — — —"));

        // A recorded value that is no number refuses the run; so does a run of other points.
        const QList<RecorderPoint> before = rows;
        steps[0].ds = QStringLiteral("abc");
        Outcome o = ApplyReadingRun(steps, &rows);
        QVERIFY(o.message.contains(QStringLiteral("第1步")));
        QCOMPARE(Readings(rows[1]), Readings(before[1]));
        steps.removeLast();
        steps[0].ds = QStringLiteral("1");
        o = ApplyReadingRun(steps, &rows);
        QVERIFY(!o.ok);
        QCOMPARE(Readings(rows[1]), Readings(before[1]));
    }

    void alarmRun()
    {
        QList<AlarmRow> rows = AlarmPoints({10, 50, 90.5});
        QCOMPARE(rows[2].sdd, QStringLiteral("90.5"));
        StepTable steps;
        QVERIFY(AlarmSteps(rows, QStringLiteral("0.00"), &steps).ok);
        QStringList got;
        for (const ProcessStep &s : steps)
            got << s.xh + u' ' + s.jdd + u' ' + s.xc;
        QCOMPARE(got.join(u','), QStringLiteral("bzd1 10.00 上切换,bzd2 10.00 下切换,bzd1 50.00 上切换,"
                                                "bzd2 50.00 下切换,bzd1 90.50 上切换,bzd2 90.50 下切换"));
        // Padded to the format, never rounded: a reading finer than it keeps every digit.
        const QStringList recorded{"9.851", "10.2", "49.8", "50.1490", "", "90.6"};
        for (int i = 0; i < steps.size(); ++i)
            steps[i].ds = recorded[i];
        QVERIFY(ApplyAlarmRun(steps, QStringLiteral("0.00"), &rows).ok);
        QCOMPARE(rows[0].qhz1 + u' ' + rows[0].qhz2, QStringLiteral("9.851 10.20"));
        QCOMPARE(rows[1].qhz1 + u' ' + rows[1].qhz2, QStringLiteral("49.80 50.1490"));
        QCOMPARE(rows[2].qhz1 + u' ' + rows[2].qhz2, QStringLiteral(" 90.60"));

        steps[1].ds = QStringLiteral("x");
        QVERIFY(!ApplyAlarmRun(steps, QStringLiteral("0.00"), &rows).ok);
        QCOMPARE(rows[0].qhz2, QStringLiteral("10.20"));
        rows[1].sdd = QStringLiteral("5O");
        const Outcome o = AlarmSteps(rows, QStringLiteral("0.00"), &steps);
        QCOMPARE(o.message, QStringLiteral("第2个设定点“5O”不是有效的数字！"));
    }

    void readingErrors()
    {
        // Indication, p − reading in the order xz11 xz21 xz31 xz12 xz22 xz32, "—" = p:
        // 0:   0 0 0, −0.2 0.3 −0.1 → e 0.3;  h |(0−0.2)+(0+0.3)+(0−0.1)|/3 = 0
        // 25:  −0.2 0.2 −0.1 −0.3 0.1 0 → the tie 0.2 keeps −0.2, then −0.3;
        //      h |(−0.1)+(−0.1)+(0.1)|/3 = 0.0333
        // 50:  −0.2 0.2 0 0 0 0 → opposite signs of equal size keep the first, −0.2; h 0
        // 75:  −0.1 ×3, 0.2 ×3 → 0.2; h |0.3 × 3|/3 = 0.3
        // 100: 0.3 −0.3 0, "—" → 0.3; h |(−0.3)+(0.3)+0|/3 = 0
        // Largest error 0.3 (the first block; −0.3 and the later 0.3 do not replace it),
        // largest hysteresis 0.3.
        // Recording, two points: 0: downward 0.5 ×3 → e −0.5, h 0.5; 100: upward 100.2 ×3 →
        // e −0.2, h 0.2; the empty blocks show 0.
        Grid grid = ReadingGrid(QStringLiteral("I,1,0,— — —,0.2 -0.3 0.1;"
                                               "I,2,25,25.2 24.8 25.1,25.3 24.9 25.0;"
                                               "I,3,50,50.2 49.8 50,50 50 50;"
                                               "I,4,75,75.1 75.1 75.1,74.8 74.8 74.8;"
                                               "I,5,100,99.7 100.3 100,— — —;"
                                               "R,1,0,— — —,0.5 0.5 0.5;"
                                               "R,2,100,100.2 100.2 100.2,— — —"));
        ReadingSummary summary;
        const Outcome o = ComputeReadingErrors(QStringLiteral("0.00"), &grid, &summary);
        QVERIFY2(o.ok, qPrintable(o.message));
        QCOMPARE(PartResults(grid, Part::Indication),
                 QStringLiteral("0.30 0.00;-0.30 0.03;-0.20 0.00;0.20 0.30;0.30 0.00"));
        QCOMPARE(PartResults(grid, Part::Recording), QStringLiteral("-0.50 0.50;-0.20 0.20;0.00 0.00;0.00 0.00;0.00 0.00"));
        QCOMPARE(summary.sjzdwc, QStringLiteral("0.3"));
        QCOMPARE(summary.sz7, QStringLiteral("0.3"));
        QCOMPARE(summary.xszbdl, QStringLiteral("-0.5"));
        QCOMPARE(summary.sz6, QStringLiteral("0.5"));

        // The part results come from the shown cells: with no decimals −0.5 shows as −1
        // (half away from zero) and 0.2 as 0.
        grid = ReadingGrid(QStringLiteral("R,1,0,— — —,0.5 0.5 0.5;R,2,100,100.2 100.2 100.2,— — —"));
        QVERIFY(ComputeReadingErrors(QStringLiteral("0"), &grid, &summary).ok);
        QCOMPARE(summary.xszbdl, QStringLiteral("-1"));
        QCOMPARE(summary.sz6, QStringLiteral("1"));
        QCOMPARE(summary.sjzdwc, QStringLiteral("0"));
    }

    void readingErrorsStop()
    {
        // A blank reading stops the computation naming it; nothing changes.
        Grid grid = ReadingGrid(QStringLiteral("I,1,0,— — —,0.2 0.1 0.1;R,2,100,100.2 _ 100.2,— — —"));
        const Grid before = grid;
        ReadingSummary summary{QStringLiteral("keep")};
        Outcome o = ComputeReadingErrors(QStringLiteral("0.00"), &grid, &summary);
        QCOMPARE(o.message,
                 QStringLiteral("记录部分 被检点 100 的“上行程第二次”尚未填写，请填写后再计算（空白不按 0 计）！"));
        QCOMPARE(o.row, BlockRow(Part::Recording, 1) + 1);
        QCOMPARE(o.column, 3);
        QCOMPARE(grid, before);
        QCOMPARE(summary.sjzdwc, QStringLiteral("keep"));

        // A text that is no number is quoted.
        grid = ReadingGrid(QStringLiteral("I,2,25,25.2 24.8 25.1,25.3 2４.9 25.0"));
        o = ComputeReadingErrors(QStringLiteral("0.00"), &grid, &summary);
        QCOMPARE(o.message, QStringLiteral("指示部分 被检点 25 的“下行程第二次”中的“2４.9”不是有效的数字！"));
        QCOMPARE(o.column, 4);
    }

    void alarmErrors_data()
    {
        QTest::addColumn<QString>("jdff");
        QTest::addColumn<QString>("fbl");
        QTest::addColumn<QString>("results");
        // 50 with 50.4 / 49.8: (50.4 + 49.8)/2 − 50 = 0.1, |50.4 − 49.8| = 0.6;
        // 90 with 89.5 / 89.9: 89.7 − 90 = −0.3, 0.4. MPE 0.5 from "±0.5℃".
        const QString rows50 = QStringLiteral("±%1 0.10 %2 0.60;±%1 -0.30 %2 0.40");
        QTest::newRow("digital") << "数字指示" << "" << rows50.arg("0.5", "0.5");
        QTest::newRow("digital, scale length ignored") << "数字指示" << "abc" << rows50.arg("0.5", "0.5");
        // A short analog scale: 2 × 0.5 and 1.5 × 0.5.
        QTest::newRow("analog 140") << "模拟指示" << "140" << rows50.arg("1", "0.75");
        QTest::newRow("analog 100") << "模拟指示" << "100" << rows50.arg("1", "0.75");
        QTest::newRow("analog 140.1") << "模拟指示" << "140.1" << rows50.arg("0.5", "0.5");
        QTest::newRow("analog 200") << "模拟指示" << "200" << rows50.arg("0.5", "0.5");
    }
    void alarmErrors()
    {
        QFETCH(QString, jdff);
        QFETCH(QString, fbl);
        QFETCH(QString, results);
        Grid grid = AlarmGrid(QStringLiteral("50|50.4|49.8;90|89.5|89.9"));
        const Outcome o = ComputeAlarmErrors({jdff, fbl, QStringLiteral("±0.5℃"), {{QStringLiteral("℃")}}}, QStringLiteral("0.00"), &grid);
        QVERIFY2(o.ok, qPrintable(o.message));
        QCOMPARE(AlarmResults(grid), results);
    }

    void alarmErrorsStop()
    {
        Grid grid = AlarmGrid(QStringLiteral("50|50.4|49.8;90|89.5|"));
        const Grid before = grid;
        const QString mpe = QStringLiteral("±0.5");
        Outcome o = ComputeAlarmErrors({kAnalog, QString(), mpe}, QStringLiteral("0.00"), &grid);
        QCOMPARE(o.message, QStringLiteral("在基本信息页面请输入标尺长度！"));
        o = ComputeAlarmErrors({kAnalog, QStringLiteral("14O"), mpe}, QStringLiteral("0.00"), &grid);
        QCOMPARE(o.message, QStringLiteral("标尺长度仅输入数字！“标尺长度”中的“14O”不是有效的数字！"));
        o = ComputeAlarmErrors({kDigital, QString(), QString()}, QStringLiteral("0.00"), &grid);
        QCOMPARE(o.field, QStringLiteral("zdyxwc"));
        QVERIFY(!o.ok);
        // A typo of the allowance is no allowance: never the number its digits make (±25, ±205).
        for (const QString &typo : {QStringLiteral("2O5"), QStringLiteral("20,5"), QStringLiteral("±0.O5℃"),
                                    QStringLiteral("±0.5kPa")}) {
            o = ComputeAlarmErrors({kDigital, QString(), typo, {{QStringLiteral("℃")}}}, QStringLiteral("0.00"), &grid);
            QCOMPARE(o.field, QStringLiteral("zdyxwc"));
            QCOMPARE(o.message, QStringLiteral("“指示允许误差”中的“%1”不是有效的数值，请输入一个数字（可带“±”及单位“℃”）！").arg(typo));
            QCOMPARE(grid, before);
        }
        // A blank switching value is no reading of 0: stopped, named, nothing written.
        o = ComputeAlarmErrors({kDigital, QString(), mpe}, QStringLiteral("0.00"), &grid);
        QCOMPARE(o.message, QStringLiteral("设定点 90 的“下切换值”尚未填写，请填写后再计算（空白不按 0 计）！"));
        QCOMPARE(o.row, 2);
        QCOMPARE(o.column, 2);
        QCOMPARE(grid, before);
        // A row without a set point is skipped.
        grid = AlarmGrid(QStringLiteral("50|50.4|49.8;|1|"));
        QVERIFY(ComputeAlarmErrors({kDigital, QString(), mpe}, QStringLiteral("0.00"), &grid).ok);
        QCOMPARE(AlarmResults(grid), QStringLiteral("±0.5 0.10 0.5 0.60;   "));
    }
};

QK_TEST(TestRecorderMath)
#include "test_recorder_math.moc"
