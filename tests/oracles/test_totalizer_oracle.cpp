// The flow totalizer's oracle on records built by hand: the standard values it gives, each
// worked here by hand from the tests' formulas, with the water density of the IAPWS-IF97
// verification table (3 MPa, 300 K: v = 0.00100215168 m3/kg) and the Pt100 resistance of
// IEC 60751 (90 ℃: 134.7069 Ω) where a property enters.
#include "oracle.h"
#include "test_env.h"
#include "test_registry.h"

#include <QTest>

namespace {

const QString kPoints = QStringLiteral("szwd_sublljs1");
const QString kCompanions = QStringLiteral("szwd_sublljspt");

// A flow totalizer with a vortex meter (K = 1000 /m3, 0 … 1000 Hz) under "m3/h", water at
// 0.8 MPa and 90 ℃ by 4–20 mA transmitters over 0 … 1.6 MPa and 0 … 100 ℃, nine points at
// 500 Hz, an empty gas composition, and three rows in the compensation and output tables.
oracle::Stored BaseRecord()
{
    oracle::Stored s;
    s.fields = {{"djlx", "流量积算仪"}, {"xxhqcc", "常规"}, {"fbl", "涡街/超声波"}, {"jiezhi", "水"},
                {"fdh", "温压补偿"}, {"ezhi", "m3/h"}, {"xxhqc", "GJ/h"}, {"ybxs", "1000"},
                {"zdyxwc", "0.101325"}, {"lc0", "0"}, {"lc1", "100"}, {"jddj", "0.5级"},
                {"sz0", "500"}, {"sz6", "0.8"}, {"sz5", "90"}};
    const auto companion = [](const char *role, const char *lc0, const char *lc1, const char *s0, const char *s1,
                              const char *signal) {
        return QHash<QString, QString>{{"lx", role}, {"lc0", lc0}, {"lc1", lc1}, {"scxhlc0", s0}, {"scxhlc1", s1},
                                       {"tdxh", signal}};
    };
    s.tables.insert(kCompanions, {companion("流量输入", "0", "1800", "0", "1000", "Hz"),
                                  companion("压力补偿", "0", "1.6", "4", "20", "mA无源"),
                                  companion("温度补偿", "0", "100", "4", "20", "mA无源")});
    QList<QHash<QString, QString>> points;
    for (int n = 0; n < 9; ++n)
        points << QHash<QString, QString>{{"xhd", "500.00"}, {"bc0", "0.800"}, {"wd0", "90.000"}};
    s.tables.insert(kPoints, points);
    s.tables.insert(QStringLiteral("szwd_sublljs5"), QList<QHash<QString, QString>>(17));
    s.tables.insert(QStringLiteral("szwd_sublljs2"), QList<QHash<QString, QString>>(9));
    s.tables.insert(QStringLiteral("szwd_sublljs3"), QList<QHash<QString, QString>>(3));
    return s;
}

// "col=value" a field; "pN.col=value" point N (p*: every point); "cN.col=value" companion N;
// "gN.bl=value" the gas composition's row N.
void Apply(oracle::Stored &s, const QString &edit)
{
    const int eq = int(edit.indexOf(u'='));
    const QString place = edit.left(eq), value = edit.mid(eq + 1);
    const int dot = int(place.indexOf(u'.'));
    if (dot < 0) {
        s.fields.insert(place, value);
        return;
    }
    const QString table = place.startsWith(u'p')   ? kPoints
                          : place.startsWith(u'g') ? QStringLiteral("szwd_sublljs5")
                                                   : kCompanions;
    const QString row = place.mid(1, dot - 1), column = place.mid(dot + 1);
    auto &rows = s.tables[table];
    for (int r = 0; r < rows.size(); ++r)
        if (row == QStringLiteral("*") || row.toInt() == r)
            rows[r].insert(column, value);
}

} // namespace

class TestTotalizerOracle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void standardValues_data()
    {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("place"); // a field, or "pN.col" (point), "oN.col" (output), "kN.col" (compensation)
        QTest::addColumn<QString>("expected"); // "none": the oracle gives no figure there

        const QStringList pt100{"c2.tdxh=热电阻 Pt100", "c2.scxhlc0=100", "c2.scxhlc1=138.5055"};
        // Water at 3 MPa absolute, 26.85 ℃ (300 K): ρ = 1 / 0.00100215168 = 997.85294 kg/m3.
        const QStringList published{"zdyxwc=1", "p*.bc0=2", "p*.wd0=26.85"};
        const QStringList magnetic{"fbl=电磁", "c0.scxhlc0=4", "c0.scxhlc1=20", "p*.xhd=12"};
        const QStringList orifice{"fbl=节流", "ybxs=0.1", "jdff=100", "c0.scxhlc0=4", "c0.scxhlc1=20", "p*.xhd=20"};
        const QStringList heat{"xxhqcc=热能积算", "fdh=温温补偿", "bd1=比焓", "ezhi=t/h", "jyy=0.6",
                               "c1.lx=温度补偿(供温)", "c1.lc1=100", "c2.lx=温度补偿(回温)", "p*.bc0=60", "p*.wd0=60"};

        // Instantaneous points.
        QTest::newRow("vortex m3/h: 500 × 3.6 × 1000 / 1000") << QStringList() << "p2.bzz" << "1800.0000";
        QTest::newRow("m3/h: no density shown") << QStringList() << "p2.md" << "-";
        QTest::newRow("m3/h: no second density shown") << QStringList() << "p2.md1" << "-";
        QTest::newRow("0.8 MPa on 4-20 mA over 0-1.6 MPa") << QStringList() << "p0.bc1" << "12.000";
        QTest::newRow("90 ℃ on 4-20 mA over 0-100 ℃") << QStringList() << "p0.wd1" << "18.400";
        QTest::newRow("90 ℃ on Pt100") << pt100 << "p0.wd1" << "134.707";
        QTest::newRow("class 0.5级") << QStringList() << "yxwc" << "±0.50%";
        QTest::newRow("class 1: unchanged") << QStringList{"jddj=1"} << "yxwc" << "none";
        QTest::newRow("published density") << published + QStringList{"ezhi=t/h"} << "p4.md" << "997.8529";
        QTest::newRow("t/h: 100 × 3.6 × 997.85294 / 1000")
            << published + QStringList{"ezhi=t/h", "p4.xhd=100"} << "p4.bzz" << "359.2271";
        // 359.22706 t/h is 99.78529 kg/s; a stored 9 is not what 保留密度 gives from md.
        QTest::newRow("kg/s, stored flow not kept")
            << published + QStringList{"ezhi=kg/s", "p4.xhd=100", "p4.md=1000", "p4.bzz=9"} << "p4.bzz" << "99.7853";
        // 保留密度 from the stored 1000 kg/m3: 1 × 3.6 × 1000 / 1000 = 3.6 t/h = 1 kg/s.
        QTest::newRow("kg/s, 3.6 t/h kept from md")
            << published + QStringList{"ezhi=kg/s", "p4.xhd=1", "p4.md=1000.0000", "p4.bzz=1.0000"} << "p4.bzz"
            << "1.0000";
        QTest::newRow("kg/s, density still derived")
            << published + QStringList{"ezhi=kg/s", "p4.md=1000.0000"} << "p4.md" << "997.8529";
        // Under m3/h the flow density is 1000 whatever md holds: 1 × 3.6 × 1000 / 1000.
        QTest::newRow("m3/h: no keeping the density") << QStringList{"p4.xhd=1", "p4.md=500", "p4.bzz=1.8000"}
                                                      << "p4.bzz" << "3.6000";
        // (12 − 4) × 1000 × (100 / 16) / 1000.
        QTest::newRow("electromagnetic") << magnetic << "p3.bzz" << "50.0000";
        // 0.1 × √(16 × 1 × 100 × 1000 / 16), three decimals.
        QTest::newRow("orifice") << orifice << "p3.bzz" << "31.623";
        QTest::newRow("unused point: signal") << QStringList{"p8.xhd=ˉ"} << "p8.bc1" << "ˉ";
        QTest::newRow("unused point: flow") << QStringList{"p8.xhd=ˉ"} << "p8.bzz" << "ˉ";
        // Temperature compensation of saturated steam: no pressure, the steam saturated at 150 ℃.
        QTest::newRow("unused pressure")
            << QStringList{"fdh=温度补偿", "jiezhi=饱和蒸汽", "p*.bc0=ˉ", "p*.wd0=150"} << "p6.bc1" << "ˉ";
        // Water at no pressure has no density.
        QTest::newRow("unused pressure, water") << QStringList{"p6.bc0=ˉ"} << "p6.bzz" << "none";
        QTest::newRow("no temperature companion") << QStringList{"c2.lx=其它"} << "p2.bzz" << "none";
        QTest::newRow("no temperature companion: no class text") << QStringList{"c2.lx=其它"} << "yxwc" << "none";
        QTest::newRow("a companion range no number") << QStringList{"c1.lc1=1.6MPa"} << "p2.bzz" << "none";
        QTest::newRow("another point's signal no number") << QStringList{"p7.xhd=5OO"} << "p2.bzz" << "none";
        // Water does not use the composition: a share typed wrong there stops nothing.
        QTest::newRow("a composition share no number, water") << QStringList{"g4.bl=9O"} << "p2.bzz" << "1800.0000";
        QTest::newRow("no density rule for the medium") << QStringList{"jiezhi=油"} << "p2.bzz" << "none";
        QTest::newRow("eight points only") << QStringList{"rows=8"} << "p2.bzz" << "none";
        // Supply and return alike: ms × hs − mr × hr = 0.
        QTest::newRow("heat, supply = return") << heat << "p0.bzzrs" << "0.000";
        QTest::newRow("heat coefficient with return = supply") << heat + QStringList{"bd1=热系数"} << "p0.bzz" << "none";

        // Accumulated flow: 500 × 1000 × 3.6 / 3600 / 1000 × 660; 1000 × 3.6 × 500 / 1000.
        const QStringList accumulated{"l1xh=500", "l1sj=660"};
        QTest::newRow("accumulated total") << accumulated << "l1bzz" << "330.0000";
        QTest::newRow("accumulated flow") << accumulated << "fzr" << "1800.0000";
        QTest::newRow("accumulated, unused signal") << QStringList{"l1xh=ˉ", "l1sj=660"} << "l1bzz" << "none";
        QTest::newRow("accumulated, no time") << QStringList{"l1xh=500"} << "fzr" << "none";
        // 1000 × 8 × 6.25 / 1000 = 50 m3/h, over 660 s 9.16667 m3.
        QTest::newRow("accumulated electromagnetic")
            << magnetic + QStringList{"l1xh=12", "l1sj=660"} << "l1bzz" << "9.1667";
        // r = √(1 × 16 × 100 × 1000 / 16) = 316.22777: 0.1 / 3600 × 660 × r, r × 0.1.
        QTest::newRow("accumulated orifice total") << orifice + QStringList{"l1xh=20", "l1sj=660"} << "l1bzz" << "5.798";
        QTest::newRow("accumulated orifice flow") << orifice + QStringList{"l1xh=20", "l1sj=660"} << "fzr" << "31.623";

        // Accumulated heat of water at 2 + 1 MPa and 26.85 ℃: 100 × 997.85294 × 3.6 / 3600 /
        // 1000 × 3600 t; the signals 4 + 2 × 10 and 4 + 26.85 × 0.16.
        const QStringList heatTotal{"ezhi=t/h", "zdyxwc=1", "sz6=2", "l2xh=100", "l2jssj=3600", "l2wd1=26.85"};
        QTest::newRow("accumulated heat, mass total") << heatTotal << "l2bzzzl" << "359.227";
        QTest::newRow("accumulated heat, pressure signal") << heatTotal << "ljrlyl" << "24.000";
        QTest::newRow("accumulated heat, temperature signal") << heatTotal << "ljrlwd1" << "8.296";
        QTest::newRow("accumulated heat, saturated steam") << heatTotal + QStringList{"jiezhi=饱和蒸汽"} << "l2bzz"
                                                           << "none";

        // Output signal over 4 … 20 mA.
        QTest::newRow("output 0.2 qmax") << QStringList{"scxh1=4", "scxh2=20"} << "o0.z0" << "7.2000";
        QTest::newRow("output qmax") << QStringList{"scxh1=4", "scxh2=20"} << "o0.z4" << "20.0000";
        QTest::newRow("output without its range") << QStringList{"scxh1=4"} << "o0.z0" << "none";

        // Compensation display: the flow companion over its signal, the others over their range.
        QTest::newRow("compensation flow 0.25 Amax") << QStringList() << "k0.z1" << "250.0000";
        QTest::newRow("compensation pressure 0.5 Amax") << QStringList() << "k3.z2" << "0.8000";
        QTest::newRow("compensation temperature Amax") << QStringList() << "k6.z4" << "100.0000";
        QTest::newRow("compensation, a falling signal range")
            << QStringList{"c2.scxhlc0=20", "c2.scxhlc1=4"} << "k0.z1" << "none";
    }
    void standardValues()
    {
        QFETCH(QStringList, edits);
        QFETCH(QString, place);
        QFETCH(QString, expected);
        TestEnv env;
        oracle::Stored s = BaseRecord();
        for (const QString &edit : edits) {
            if (edit.startsWith(QStringLiteral("rows=")))
                s.tables[kPoints].resize(edit.mid(5).toInt());
            else
                Apply(s, edit);
        }
        const std::optional<oracle::Entry> entry = oracle::Find(QStringLiteral("流量积算仪"));
        QVERIFY(entry);
        QVERIFY(entry->tables.contains(kCompanions) && entry->tables.contains(QStringLiteral("szwd_sublljs5")));

        QString table, column = place;
        int row = -1;
        const int dot = int(place.indexOf(u'.'));
        if (dot > 0) {
            const QChar kind = place.at(0);
            table = kind == u'p' ? kPoints : kind == u'o' ? QStringLiteral("szwd_sublljs3") : QStringLiteral("szwd_sublljs2");
            row = place.mid(1, dot - 1).toInt();
            column = place.mid(dot + 1);
        }
        std::optional<QString> given;
        for (const oracle::Expected &figure : entry->figures(s))
            if (figure.table == table && figure.row == row && figure.column == column) {
                QVERIFY2(!given, "one figure a place");
                given = figure.value;
            }
        if (expected == QStringLiteral("none"))
            QVERIFY2(!given, qPrintable(QStringLiteral("gives “%1”").arg(given.value_or(QString()))));
        else
            QCOMPARE(given.value_or(QStringLiteral("none")), expected);
    }
};

QK_TEST(TestTotalizerOracle)
#include "test_totalizer_oracle.moc"
