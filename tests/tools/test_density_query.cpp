// The density query window through a user's path: the tab it opens on, the composition kept
// in section "JL", the water, steam, gas and AGA 8 tabs with their messages.
#include "dblink.h"
#include "density_query_window.h"
#include "ini_file.h"
#include "numtext.h"
#include "reference_csv.h"
#include "test_env.h"
#include "test_registry.h"
#include "tool_widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>

namespace {

// Finds a control by its object name and type. A missing one ends the run with its name, so
// callers use the result without a null check; renaming a control in the window therefore means
// renaming it here too.
template <typename W>
W *child(QWidget &w, const QString &name)
{
    W *c = w.findChild<W *>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

// setText() needs neither focus nor a visible tab, so fields on other tabs can be filled as well.
// It sends no key events; tests about typing use QTest::keyClicks instead.
void setField(QWidget &w, const QString &name, const QString &text)
{
    child<QLineEdit>(w, name)->setText(text);
}

QString text(QWidget &w, const QString &name) { return child<QLineEdit>(w, name)->text(); }

// Sends real mouse events, so a disabled button does nothing, as it would for a user. Show the
// window before calling this.
void click(QWidget &w, const QString &name)
{
    QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton);
}

void showWindow(QWidget &w)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

// (t, md) of the water table row with that temperature.
double waterRow(const QString &table, int t)
{
    // A table name cannot be a bound parameter, so it is put into the statement text. next() is
    // needed even after a successful exec(), since the query starts before its first row.
    QSqlQuery q(dm->ADOC);
    if (!q.exec(QStringLiteral("select md from %1 where t=%2").arg(table).arg(t)) || !q.next())
        qFatal("no water row");
    return q.value(0).toDouble();
}

} // namespace

// Each test creates a TestEnv before its window, so the environment outlives the window. Messages
// the window would show are collected in env.seam.infos, where a test can check their text and
// number; the settings and tables are reached through dm.
class TestDensityQuery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensOnAga8AndCancelStoresTheComposition()
    {
        TestEnv env;
        {
            // The inner scope destroys the first window before the settings are read, so the
            // second window below can get the values only from what was stored.
            Tfmgrzqzh w;
            showWindow(w);
            QCOMPARE(w.tabs()->tabText(w.tabs()->currentIndex()), QStringLiteral("AGA8-92DC"));
            QCOMPARE(text(w, QStringLiteral("mol1")), QStringLiteral("0"));
            // The save button belongs to the use where a caller passes a composition in; compare
            // compositionUseKeepsTheSettings, where it is visible.
            QVERIFY(!child<QPushButton>(w, QStringLiteral("btSave"))->isVisible());
            // The first and last rows of the composition plus temperature and pressure: a storing
            // loop that stops one row short would be noticed.
            setField(w, QStringLiteral("mol1"), QStringLiteral("0.05"));
            setField(w, QStringLiteral("mol17"), QStringLiteral("0.01"));
            setField(w, QStringLiteral("RzNumericEdit49"), QStringLiteral("15.5"));
            setField(w, QStringLiteral("RzNumericEdit50"), QStringLiteral("2.5"));
            click(w, QStringLiteral("btCancel"));
            QVERIFY(!w.isVisible());
        }
        // A separate IniFile on the same file name, so the checks do not lean on values held by
        // dm->RzReg.
        IniFile onDisk(dm->RzReg.fileName());
        QCOMPARE(onDisk.ReadString(QStringLiteral("JL"), QStringLiteral("mol1")), QStringLiteral("0.05"));
        // An untouched row is stored too, with the "0" it shows.
        QCOMPARE(onDisk.ReadString(QStringLiteral("JL"), QStringLiteral("mol2")), QStringLiteral("0"));
        QCOMPARE(onDisk.ReadString(QStringLiteral("JL"), QStringLiteral("mol17")), QStringLiteral("0.01"));
        QCOMPARE(onDisk.ReadString(QStringLiteral("JL"), QStringLiteral("RzNumericEdit49")), QStringLiteral("15.5"));
        QCOMPARE(onDisk.ReadString(QStringLiteral("JL"), QStringLiteral("RzNumericEdit50")), QStringLiteral("2.5"));

        // The next opening shows what "取消" stored; the close box writes nothing.
        Tfmgrzqzh w;
        showWindow(w);
        QCOMPARE(text(w, QStringLiteral("mol1")), QStringLiteral("0.05"));
        QCOMPARE(text(w, QStringLiteral("RzNumericEdit49")), QStringLiteral("15.5"));
        setField(w, QStringLiteral("mol1"), QStringLiteral("0.9"));
        // Closing succeeds, yet the stored value stays 0.05 and the 0.9 just entered is dropped.
        QVERIFY(w.close());
        QCOMPARE(IniFile(dm->RzReg.fileName()).ReadString(QStringLiteral("JL"), QStringLiteral("mol1")), QStringLiteral("0.05"));
    }

    void compositionUseKeepsTheSettings()
    {
        TestEnv env;
        // A stored value that differs from the one passed in below; it must neither appear in the
        // window nor be overwritten.
        QVERIFY(dm->RzReg.WriteString(QStringLiteral("JL"), QStringLiteral("mol5"), QStringLiteral("0.7")));
        Tfmgrzqzh w;
        // The list index is one less than the row number: passed[4] fills mol5 and passed[1] fills
        // mol2. Entries left empty show as "0", as mol3 does.
        QStringList passed(17);
        passed[4] = QStringLiteral("0.95");
        passed[1] = QStringLiteral("0.05");
        w.setComposition(passed);
        showWindow(w);
        QCOMPARE(text(w, QStringLiteral("mol5")), QStringLiteral("0.95"));
        QCOMPARE(text(w, QStringLiteral("mol3")), QStringLiteral("0"));
        QVERIFY(child<QPushButton>(w, QStringLiteral("btSave"))->isVisible());
        setField(w, QStringLiteral("mol5"), QStringLiteral("0.94"));
        click(w, QStringLiteral("btSave"));
        // Accepted tells the caller that the composition was confirmed; the edited texts are then
        // read back through compositionTexts(), with the same index shift.
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(w.compositionTexts().at(4), QStringLiteral("0.94"));
        // Saving hands 0.94 to the caller, while the settings keep the 0.7 written at the start.
        QCOMPARE(IniFile(dm->RzReg.fileName()).ReadString(QStringLiteral("JL"), QStringLiteral("mol5")), QStringLiteral("0.7"));
    }

    void waterReadsTheRowsAroundTheRoundedDegree()
    {
        TestEnv env;
        Tfmgrzqzh w;
        showWindow(w);
        click(w, QStringLiteral("btWater"));
        // Without a chosen pressure class there is no table to read, so the click ends with this
        // message.
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("请先选择压力！")});
        child<QComboBox>(w, QStringLiteral("waterClass"))->setCurrentIndex(0);
        // One degree past the upper limit of 150, the nearest whole value that must be refused.
        setField(w, QStringLiteral("waterT"), QStringLiteral("151"));
        click(w, QStringLiteral("btWater"));
        QCOMPARE(env.seam.infos.last(), QStringLiteral("温度范围（1～150）！"));
        setField(w, QStringLiteral("waterT"), QStringLiteral("20.6"));
        click(w, QStringLiteral("btWater"));
        // Still the two earlier messages: a valid state adds none.
        QCOMPARE(env.seam.infos.size(), 2);
        // The table rows of 21 ℃ and 22 ℃ are read and extrapolated back by 0.4 ℃.
        const double md21 = waterRow(QStringLiteral("smd06"), 21), md22 = waterRow(QStringLiteral("smd06"), 22);
        QCOMPARE(text(w, QStringLiteral("waterDensity")), FormatFloat(QStringLiteral("0.0000"), md21 + (md22 - md21) * -0.4));
        // Published densities of water at 0.101325 MPa: 998.2071 (20 ℃), 997.9955 (21 ℃) kg/m³;
        // at 0.6 MPa add ρ·κ·Δp with κ = 4.58e-4 MPa⁻¹: +0.228 kg/m³. So 998.224 at 21 ℃ and
        // 998.309 at 20.6 ℃; the 1.6 MPa table would be 0.46 higher, a row off by one degree
        // 0.2 away.
        QVERIFY2(std::abs(text(w, QStringLiteral("waterDensity")).toDouble() - 998.309) < 0.02, qPrintable(text(w, QStringLiteral("waterDensity"))));
        // The IF97 field is calculated at the rounded 21 ℃, not at 20.6 ℃. The two expected values
        // lie 0.085 apart, so a tolerance of 0.02 tells them apart.
        QVERIFY2(std::abs(text(w, QStringLiteral("waterIfDensity")).toDouble() - 998.224) < 0.02, qPrintable(text(w, QStringLiteral("waterIfDensity"))));
        QCOMPARE(text(w, QStringLiteral("waterIfRegion")), QStringLiteral("第一区间"));
    }

    void saturatedSteamFollowsTyping()
    {
        TestEnv env;
        Tfmgrzqzh w;
        showWindow(w);
        // The steam tab has to be the current one, because a field on a hidden page cannot receive
        // focus.
        w.tabs()->setCurrentIndex(1);
        QApplication::setActiveWindow(&w);
        auto *t = child<NumericEdit>(w, QStringLiteral("satT"));
        t->setFocus();
        QTRY_VERIFY(t->hasFocus());
        t->selectAll();
        // No button is pressed in this test: the results must follow the keys themselves.
        QTest::keyClicks(t, QStringLiteral("100"));
        // Saturated steam at 100 ℃ by IF97 (reference saturation states, confirmed by an
        // independent IF97 code): 0.101418 MPa, 0.598136 kg/m³, h'' 2675.5720 kJ/kg.
        const QStringList at100 = ReferenceRows(QStringLiteral("iapws_if97/if97_saturation_check_derived.csv"), QStringLiteral("100")).value(0);
        // Column 2 of the reference row is the pressure, column 5 the density and column 6 the
        // enthalpy. If the row were not found, value() would yield empty texts that read as 0, and
        // the comparisons would fail.
        QCOMPARE(text(w, QStringLiteral("satP")), FormatFloat(QStringLiteral("0.000000"), at100.value(2).toDouble()));
        QVERIFY(std::abs(text(w, QStringLiteral("satDensity")).toDouble() - at100.value(5).toDouble()) < 2e-6);
        QVERIFY(std::abs(text(w, QStringLiteral("satEnthalpy")).toDouble() - at100.value(6).toDouble()) < 2e-4);
        // After the choice changes, Backspace and "0" take the text from "100" to "10" and back.
        // The input ends up the same, but the edits make the window calculate under the new
        // choice, and satP must differ from the earlier result.
        child<QComboBox>(w, QStringLiteral("satKind"))->setCurrentIndex(1);
        QTest::keyClick(t, Qt::Key_Backspace);
        QTest::keyClicks(t, QStringLiteral("0"));
        QCOMPARE(text(w, QStringLiteral("satP")), QStringLiteral("0.000093"));
        QVERIFY(env.seam.infos.isEmpty());
    }

    // The IF97 column against published figures: the IF97 verification values of regions 2
    // and 5, and steam-table values (v m³/kg, h kJ/kg, s kJ/(kg·K), five significant digits)
    // where the table part runs too, interpolated from its 20 ℃ and 0.5 MPa grid.
    void superheatedSteam_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("p");
        QTest::addColumn<QString>("region");
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("s");
        QTest::addColumn<bool>("table");
        QTest::addColumn<double>("tolerance"); // relative, of the IF97 column
        // Looks a row up by region and by the temperature as text, so "700.0" must be written as
        // in the file. Region 2 is also narrowed to 30.0 MPa; for region 5 the first match is
        // taken, which has to be the 0.5 MPa row used below.
        const auto verification = [](int region, const QString &T) {
            for (const QStringList &r : ReadReferenceCsv(QStringLiteral("iapws_if97/if97_verification_regions_1_2_5.csv")))
                if (r.value(0).toInt() == region && r.value(1) == T && (region == 5 || r.value(2) == QLatin1String("30.0")))
                    return r;
            qFatal("no verification row");
        };
        // The file gives kelvin and the window takes ℃: 700 - 273.15 = 426.85, and 1500 - 273.15 =
        // 1226.85 for region 5. Columns 3, 4 and 6 hold volume, enthalpy and entropy.
        const QStringList r2 = verification(2, QStringLiteral("700.0"));
        QTest::newRow("region 2 verification, 30 MPa 700 K")
            << 426.85 << 30.0 << QStringLiteral("第二区间") << r2[3].toDouble() << r2[4].toDouble() << r2[6].toDouble() << false << 2e-8;
        const QStringList r5 = verification(5, QStringLiteral("1500.0"));
        QTest::newRow("region 5 verification, 0.5 MPa 1500 K")
            << 1226.85 << 0.5 << QStringLiteral("第五区间") << r5[3].toDouble() << r5[4].toDouble() << r5[6].toDouble() << false << 2e-8;
        QTest::newRow("on a tabulated row and column, 1 MPa 350 ℃")
            << 350.0 << 1.0 << QStringLiteral("第二区间") << 0.28250 << 3158.2 << 7.3029 << true << 1e-4;
        QTest::newRow("between columns, 1 MPa 300 ℃") << 300.0 << 1.0 << QStringLiteral("第二区间") << 0.25799 << 3051.6 << 7.1246 << true << 1e-4;
        QTest::newRow("1 MPa 500 ℃, where the extrapolated saturation line has no value")
            << 500.0 << 1.0 << QStringLiteral("第二区间") << 0.35411 << 3479.1 << 7.7642 << true << 1e-4;
        // The table flag is false: the IF97 column has values at this temperature, while the table
        // fields must stay without a result.
        QTest::newRow("600 ℃: IF97 only") << 600.0 << 1.0 << QStringLiteral("第二区间") << 0.40111 << 3698.6 << 8.0311 << false << 1e-4;
    }
    void superheatedSteam()
    {
        QFETCH(double, t);
        QFETCH(double, p);
        QFETCH(QString, region);
        QFETCH(double, v);
        QFETCH(double, h);
        QFETCH(double, s);
        QFETCH(bool, table);
        QFETCH(double, tolerance);
        TestEnv env;
        Tfmgrzqzh w;
        showWindow(w);
        // QString::number() writes six significant digits by default, just enough for 1226.85. A
        // longer temperature in the data would be rounded and shift the state.
        setField(w, QStringLiteral("shT"), QString::number(t));
        setField(w, QStringLiteral("shP"), QString::number(p));
        // A leftover text in a result field. In the rows with table values it must give way to the
        // calculated enthalpy.
        setField(w, QStringLiteral("shbh"), QStringLiteral("x"));
        click(w, QStringLiteral("btSuperheated"));
        QVERIFY(env.seam.infos.isEmpty());
        QCOMPARE(text(w, QStringLiteral("shIfRegion")), region);
        // Accepts a deviation up to the larger of the relative and the absolute margin; passing 0
        // for one of them leaves the other in charge.
        const auto near = [](const QString &shown, double expected, double rel, double absolute = 0) {
            return std::abs(shown.toDouble() - expected) <= std::max(rel * std::abs(expected), absolute);
        };
        // The column shows six decimals; verification values are printed to nine significant
        // digits, steam-table figures to five.
        const double hAbs = tolerance < 1e-6 ? 1e-5 : 0.3, sAbs = tolerance < 1e-6 ? 1e-6 : 3e-4;
        // The window shows density where the data holds specific volume, hence the reciprocal: 1 /
        // 0.28250 = 3.539823. For the 2e-8 rows the 1e-6 floor takes over at densities below 25,
        // where 4e-8 of the value is less than the last decimal shown.
        QVERIFY2(near(text(w, QStringLiteral("shIfDensity")), 1 / v, tolerance * 2, 1e-6), qPrintable(text(w, QStringLiteral("shIfDensity"))));
        QVERIFY2(near(text(w, QStringLiteral("shIfEnthalpy")), h, 0, hAbs), qPrintable(text(w, QStringLiteral("shIfEnthalpy"))));
        QVERIFY2(near(text(w, QStringLiteral("shIfEntropy")), s, 0, sAbs), qPrintable(text(w, QStringLiteral("shIfEntropy"))));
        if (!table) {
            // Outside the table the property fields read as 0 while the density field is empty, so
            // the two are checked differently.
            for (const QString &prefix : densityquery::kPropertyPrefixes)
                QCOMPARE(text(w, QStringLiteral("sh") + prefix).toDouble(), 0.0);
            QVERIFY(text(w, QStringLiteral("shDensity")).isEmpty());
            // The checks below compare table results, which these rows do not have.
            return;
        }
        // The table part: linear between grid points, so a little looser.
        QVERIFY2(near(text(w, QStringLiteral("shDensity")), 1 / v, 3e-3), qPrintable(text(w, QStringLiteral("shDensity"))));
        QVERIFY2(near(text(w, QStringLiteral("shbh")), h, 0, 1.5), qPrintable(text(w, QStringLiteral("shbh"))));
        QVERIFY2(near(text(w, QStringLiteral("shbs")), s, 0, 3e-3), qPrintable(text(w, QStringLiteral("shbs"))));
        // The data holds no reference for these two, so a lower bound shows that they were filled
        // and did not stay at 0.
        QVERIFY(text(w, QStringLiteral("shss")).toDouble() > 400);
        QVERIFY(text(w, QStringLiteral("shnd")).toDouble() > 10);
    }

    void superheatedBlankCellStopsAtThatProperty()
    {
        TestEnv env;
        // Columns are named by property and temperature, and yl is the pressure: this empties the
        // single cell for 310 ℃ and 1 MPa. The change is made in the database of this test's
        // TestEnv.
        QVERIFY(dm->ExecSql(QStringLiteral("update grzqmdnew set ss310=NULL where yl=1")));
        Tfmgrzqzh w;
        showWindow(w);
        setField(w, QStringLiteral("shT"), QStringLiteral("310"));
        setField(w, QStringLiteral("shP"), QStringLiteral("1"));
        click(w, QStringLiteral("btSuperheated"));
        // Exactly one message: the calculation stops at the first blank cell and does not complain
        // again for the properties after it.
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("该压力下没有对应的部分数据，请确认是否输入正确！")});
        // Enthalpy and entropy come before the blank speed of sound; the rest stay 0.
        QVERIFY(text(w, QStringLiteral("shbh")).toDouble() > 3000);
        QVERIFY(text(w, QStringLiteral("shbs")).toDouble() > 7);
        QCOMPARE(text(w, QStringLiteral("shss")).toDouble(), 0.0);
        QCOMPARE(text(w, QStringLiteral("shnd")).toDouble(), 0.0);
    }

    void crudeOil()
    {
        TestEnv env;
        Tfmgrzqzh w;
        showWindow(w);
        // The oil table has no matching range yet, so the first click must report that nothing was
        // found.
        setField(w, QStringLiteral("oilRho"), QStringLiteral("0.8500"));
        setField(w, QStringLiteral("oilT"), QStringLiteral("30"));
        click(w, QStringLiteral("btOil"));
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("无法找到数据！")});
        // Fixture ranges: 0.85 measured at 30 ℃ is 0.857 at 20 ℃, and 0.857 - 30 × 0.0006 at 50 ℃.
        QVERIFY(dm->ExecSql(QStringLiteral("insert into oil (t, s1, e1, bzs) values ('20', 0.84, 0.8599, 0.0007), "
                                           "('50', 0.85, 0.8699, 0.0006)")));
        // The same window and the same input now succeed, so the ranges are looked up again at the
        // click. The unchanged message count below shows that no second complaint appeared.
        click(w, QStringLiteral("btOil"));
        QCOMPARE(env.seam.infos.size(), 1);
        QCOMPARE(text(w, QStringLiteral("oil20")), QStringLiteral("0.8570"));
        // The second step starts from the 20 ℃ result, not from the density entered: 0.857 - 30 ×
        // 0.0006 = 0.839, with the coefficient of the '50' row.
        QCOMPARE(text(w, QStringLiteral("oil50")), QStringLiteral("0.8390"));
    }

    void naturalGasNeedsFlowingCompressibility()
    {
        TestEnv env;
        Tfmgrzqzh w;
        showWindow(w);
        setField(w, QStringLiteral("ngRho"), QStringLiteral("0.7"));
        setField(w, QStringLiteral("ngZn"), QStringLiteral("0.998"));
        setField(w, QStringLiteral("ngT"), QStringLiteral("20"));
        setField(w, QStringLiteral("ngP"), QStringLiteral("0.5"));
        click(w, QStringLiteral("btNaturalGas"));
        // Every other input is present, so the message can only come from the empty ngZf, and the
        // density stays blank.
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("请输入天然气在流动状态下的压缩系数！")});
        QVERIFY(text(w, QStringLiteral("ngDensity")).isEmpty());
        setField(w, QStringLiteral("ngZf"), QStringLiteral("0.998"));
        click(w, QStringLiteral("btNaturalGas"));
        // Both compressibilities are 0.998 and cancel, and 20 ℃ adds no temperature factor, which
        // leaves the pressure ratio: 0.7 × 0.6036 / 0.10136 = 4.1685.
        QCOMPARE(text(w, QStringLiteral("ngDensity")), FormatFloat(QStringLiteral("0.0000"), 0.7 * 0.6036 / 0.10136));
    }

    void aga8Sums_data()
    {
        QTest::addColumn<bool>("percent");
        QTest::addColumn<double>("methane");
        QTest::addColumn<QString>("message");
        // With 0.1 nitrogen the sum misses 1 by 5e-6 and is accepted; the next row misses by 2e-5
        // and is refused. The percent rows are the same pair scaled by 100, so the limit has to
        // scale with the unit.
        QTest::newRow("0.999995") << false << 0.899995 << QString();
        QTest::newRow("0.99998") << false << 0.89998 << QStringLiteral("无法计算，气样组分摩尔分数合计必须为 1 。");
        QTest::newRow("99.9995 %") << true << 89.9995 << QString();
        QTest::newRow("99.998 %") << true << 89.998 << QStringLiteral("无法计算，气样组分摩尔百分数合计必须为 100 。");
        // 110 − 10 sums to 100, but no share is negative.
        QTest::newRow("negative share") << true << 110.0 << QStringLiteral("无法计算，气样组分“氮气”的摩尔百分数不能为负数。");
    }
    void aga8Sums()
    {
        QFETCH(bool, percent);
        QFETCH(double, methane);
        QFETCH(QString, message);
        TestEnv env;
        Tfmgrzqzh w;
        showWindow(w);
        child<QCheckBox>(w, QStringLiteral("cbPercent"))->setChecked(percent);
        // Six decimals keep the last digits of 0.899995, on which the outcome depends.
        setField(w, QStringLiteral("mol5"), QString::number(methane, 'f', 6));
        // The row with 110 is the one case above 100 and stands for the negative share; its
        // nitrogen field then gets -10 so that the sum is still 100.
        const bool negative = methane > 100;
        setField(w, QStringLiteral("mol2"), negative ? QStringLiteral("-10") : percent ? QStringLiteral("10") : QStringLiteral("0.1"));
        setField(w, QStringLiteral("RzNumericEdit50"), QStringLiteral("3"));
        setField(w, QStringLiteral("RzNumericEdit49"), QStringLiteral("20"));
        click(w, QStringLiteral("btAga8"));
        if (!message.isEmpty()) {
            QCOMPARE(env.seam.infos, QStringList{message});
            // A refused composition leaves the result empty as well as giving the message.
            QVERIFY(text(w, QStringLiteral("agaZ")).isEmpty());
            return;
        }
        QVERIFY(env.seam.infos.isEmpty());
        // Methane with a tenth of nitrogen at 20 ℃ and 3 MPa: a gas a little below ideal, and
        // ρ = M·p/(Z·R·T) with M = 0.9·16.043 + 0.1·28.0135 = 17.2402 kg/kmol.
        const double Z = text(w, QStringLiteral("agaZ")).toDouble();
        QVERIFY2(Z > 0.93 && Z < 0.97, qPrintable(text(w, QStringLiteral("agaZ"))));
        // Percent values are brought back to fractions first. The nitrogen share is 0.1 in both
        // units, so it can stay fixed.
        const double M = (percent ? methane / 100 : methane) * 16.043 + 0.1 * 28.0135;
        // The density is recomputed from the Z shown, so this tests that the two fields agree.
        // With Z = 0.95 it would be 17.2402 × 3 / (0.95 × 0.00831451 × 293.15), about 22.34 kg/m³.
        QVERIFY(std::abs(text(w, QStringLiteral("agaDensity")).toDouble() - M * 3 / (Z * 0.00831451 * 293.15)) < 1e-4);
    }

    // The published compressibilities of the AGA 8 test gases (detail method), typed into the
    // tab's rows as a user would.
    void aga8MatchesPublishedGases_data()
    {
        QTest::addColumn<QString>("gas");
        QTest::addColumn<double>("T");
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("Z");
        QTest::addColumn<double>("molarDensity");
        QTest::addColumn<double>("density");
        // One test row per line of the reference file, except the ones at atmospheric pressure.
        // The order of the columns must match the r[…] indices below; column 5 is not used.
        for (const QString gas : {QStringLiteral("Gulf Coast"), QStringLiteral("Amarillo")})
            for (const QStringList &r : ReferenceRows(QStringLiteral("aga8/aga8_test_cases.csv"), gas))
                if (r[2] != QLatin1String("0.101325"))
                    QTest::addRow("%s, %s K, %s MPa", qPrintable(gas), qPrintable(r[1]), qPrintable(r[2]))
                        << gas << r[1].toDouble() << r[2].toDouble() << r[3].toDouble() << r[4].toDouble() << r[6].toDouble();
    }
    void aga8MatchesPublishedGases()
    {
        QFETCH(QString, gas);
        QFETCH(double, T);
        QFETCH(double, p);
        QFETCH(double, Z);
        QFETCH(double, molarDensity);
        QFETCH(double, density);
        TestEnv env;
        Tfmgrzqzh w;
        showWindow(w);
        // The reference fractions come in the method's component order, the tab has its own.
        // kAgaPosition maps a tab row to a position counted from 1, hence the - 1, and value()
        // gives 0 for a component beyond the end of the list.
        const QList<double> x = ReferenceGasFractions(gas);
        for (int row = 0; row < densityquery::kRows; ++row)
            setField(w, QStringLiteral("mol%1").arg(row + 1), QString::number(x.value(densityquery::kAgaPosition[size_t(row)] - 1), 'g', 10));
        // The tab takes ℃, so 300 K is entered as 26.85; two decimals are enough for temperatures
        // in whole kelvins.
        setField(w, QStringLiteral("RzNumericEdit49"), QString::number(T - 273.15, 'f', 2));
        setField(w, QStringLiteral("RzNumericEdit50"), QString::number(p, 'g', 10));
        click(w, QStringLiteral("btAga8"));
        QVERIFY(env.seam.infos.isEmpty());
        // Z is printed to six decimals; the derived densities follow from that Z.
        QVERIFY2(std::abs(text(w, QStringLiteral("agaZ")).toDouble() - Z) <= 1.5e-6, qPrintable(text(w, QStringLiteral("agaZ"))));
        // An error in Z carries over to the density in proportion, so the margin is mostly
        // relative, with 1e-6 added for the last decimal shown. A density of 50 may differ by 2e-6
        // × 50 + 1e-6 = 1.01e-4.
        QVERIFY2(std::abs(text(w, QStringLiteral("agaMolarDensity")).toDouble() - molarDensity) <= 2e-6 * molarDensity + 1e-6,
                 qPrintable(text(w, QStringLiteral("agaMolarDensity"))));
        QVERIFY2(std::abs(text(w, QStringLiteral("agaDensity")).toDouble() - density) <= 2e-6 * density + 1e-6,
                 qPrintable(text(w, QStringLiteral("agaDensity"))));
    }

    // Natural gas (methane) inside the method's 280 MPa but above about 60 MPa: Z (about 1.6 at
    // 100 MPa and 20 ℃) lies beyond the bisection's bracket (0.4 … 1.2), so no density is found;
    // the window says that, not that the state lies outside the range. Beyond 280 MPa it does.
    void aga8NoDensityInsideTheRange_data()
    {
        QTest::addColumn<QString>("pressure");
        QTest::addColumn<QString>("message");
        // The two rows differ in pressure alone, so the message is decided by which limit is
        // crossed: the solver's bracket or the range of the method.
        QTest::newRow("100 MPa: no density found") << "100" << QString::fromUtf8(densityquery::kAga8NotConverged);
        QTest::newRow("300 MPa: outside the range") << "300" << QString::fromUtf8(densityquery::kAga8OutOfRange);
    }
    void aga8NoDensityInsideTheRange()
    {
        QFETCH(QString, pressure);
        QFETCH(QString, message);
        TestEnv env;
        Tfmgrzqzh w;
        showWindow(w);
        setField(w, QStringLiteral("mol5"), QStringLiteral("1")); // methane
        setField(w, QStringLiteral("RzNumericEdit49"), QStringLiteral("20"));
        setField(w, QStringLiteral("RzNumericEdit50"), pressure);
        click(w, QStringLiteral("btAga8"));
        QCOMPARE(env.seam.infos, QStringList{message});
        // "超出" says that something lies outside a range. The text for a failed search must not
        // contain it, or the user would look for the mistake in valid input.
        QCOMPARE(QString::fromUtf8(densityquery::kAga8NotConverged).contains(QStringLiteral("超出")), false);
        // A failed calculation must leave nothing that could be taken for a result.
        for (const char *name : {"agaZ", "agaMolarDensity", "agaDensity"})
            QVERIFY2(text(w, QLatin1String(name)).isEmpty(), name);
    }

    // A state inside the tab's limits that no table row brackets (0.05 MPa lies below the first
    // pressure, 0.1 MPa) shows no number in the table fields and says why; a 0 would read as a
    // density.
    void superheatedWithoutTableRows_data()
    {
        QTest::addColumn<QString>("t");
        QTest::addColumn<QString>("p");
        QTest::addColumn<QString>("message");
        // The message repeats pressure and temperature as entered, so the expected text has to
        // change together with the inputs of this row.
        QTest::newRow("below the first pressure") << "300" << "0.05"
            << "过热蒸汽表中没有该状态（压力 0.05 MPa，温度 300 ℃）的数据，可能是饱和蒸汽或超出表中范围！";
    }
    void superheatedWithoutTableRows()
    {
        QFETCH(QString, t);
        QFETCH(QString, p);
        QFETCH(QString, message);
        TestEnv env;
        Tfmgrzqzh w;
        showWindow(w);
        // An earlier state's figures do not stay either.
        setField(w, QStringLiteral("shT"), QStringLiteral("300"));
        setField(w, QStringLiteral("shP"), QStringLiteral("1"));
        click(w, QStringLiteral("btSuperheated"));
        // Makes sure the field held a value before the second click; otherwise finding it empty
        // below would prove nothing about clearing.
        QVERIFY(!text(w, QStringLiteral("shDensity")).isEmpty());
        setField(w, QStringLiteral("shT"), t);
        setField(w, QStringLiteral("shP"), p);
        click(w, QStringLiteral("btSuperheated"));
        // A single message in the list also shows that the first calculation, at 1 MPa, gave none.
        QCOMPARE(env.seam.infos, QStringList{message});
        for (const char *name : {"shDensity", "shVolume", "shbh", "shbs", "shss", "shds", "shnd"})
            QVERIFY2(text(w, QLatin1String(name)).isEmpty(), name);
    }

    void aga8SaysWhenItDoesNotConverge()
    {
        TestEnv env;
        Tfmgrzqzh w;
        showWindow(w);
        // Pure carbon dioxide at 0 ℃ and 10 MPa is a liquid (about 930 kg/m³, Z about 0.21): no
        // density inside the method's bracket gives that pressure.
        setField(w, QStringLiteral("mol1"), QStringLiteral("1"));
        setField(w, QStringLiteral("RzNumericEdit49"), QStringLiteral("0"));
        setField(w, QStringLiteral("RzNumericEdit50"), QStringLiteral("10"));
        click(w, QStringLiteral("btAga8"));
        QCOMPARE(env.seam.infos, QStringList{QString::fromUtf8(densityquery::kAga8NotConverged)});
        for (const char *name : {"agaZ", "agaMolarDensity", "agaDensity"})
            QVERIFY2(text(w, QLatin1String(name)).isEmpty(), name);
        // A gas state computes again afterwards.
        setField(w, QStringLiteral("mol1"), QStringLiteral("0"));
        // The carbon dioxide row was set back to 0 just before, since both rows at 1 would sum to
        // 2 and be refused. Temperature and pressure stay at 0 ℃ and 10 MPa, so only the gas
        // changes.
        setField(w, QStringLiteral("mol5"), QStringLiteral("1"));
        click(w, QStringLiteral("btAga8"));
        // The one message is still that of the failed attempt; the new calculation added none.
        QCOMPARE(env.seam.infos.size(), 1);
        QVERIFY(!text(w, QStringLiteral("agaZ")).isEmpty());
    }

    void aga8FromAmounts()
    {
        TestEnv env;
        Tfmgrzqzh w;
        showWindow(w);
        child<QRadioButton>(w, QStringLiteral("rbAmounts"))->setChecked(true);
        // The percent option describes entered fractions, so it is hidden while amounts are the
        // input.
        QVERIFY(!child<QCheckBox>(w, QStringLiteral("cbPercent"))->isVisible());
        setField(w, QStringLiteral("RzNumericEdit50"), QStringLiteral("3"));
        // With no amounts entered there is nothing to form fractions from, and the click ends in
        // the same message as a wrong sum.
        click(w, QStringLiteral("btAga8"));
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("无法计算，气样组分摩尔分数合计必须为 1 。")});
        setField(w, QStringLiteral("zl5"), QStringLiteral("9"));
        setField(w, QStringLiteral("zl2"), QStringLiteral("1"));
        // The sum is updated as the fields change, before the button is pressed.
        QCOMPARE(text(w, QStringLiteral("amountSum")), QStringLiteral("10.000000"));
        click(w, QStringLiteral("btAga8"));
        QCOMPARE(env.seam.infos.size(), 1);
        // The calculation writes the fractions into the mol fields of the same rows: 9 / (9 + 1) =
        // 0.9 for zl5.
        QCOMPARE(text(w, QStringLiteral("mol5")), QStringLiteral("0.900000"));
        QCOMPARE(text(w, QStringLiteral("fractionSum")), QStringLiteral("1.000000"));
        QVERIFY(!text(w, QStringLiteral("agaZ")).isEmpty());
    }

    void arrowKeysWalkTheComposition_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        // Up and down are not mirror images for every row: row 14 and row 17 both lead down to the
        // pressure, while up from the pressure leads to row 14.
        QTest::newRow("row 14 down") << "mol14" << int(Qt::Key_Down) << "RzNumericEdit50";
        QTest::newRow("pressure down") << "RzNumericEdit50" << int(Qt::Key_Down) << "RzNumericEdit49";
        QTest::newRow("pressure up") << "RzNumericEdit50" << int(Qt::Key_Up) << "mol14";
        // The steps do not follow the row numbers: up from row 15 goes to row 11, not to row 14.
        QTest::newRow("row 15 up") << "mol15" << int(Qt::Key_Up) << "mol11";
        QTest::newRow("row 17 down") << "zl17" << int(Qt::Key_Down) << "RzNumericEdit50";
        // The upward step from an amount field lands in the mol field of the row above, here from
        // row 3 to row 2.
        QTest::newRow("amount row 3 up") << "zl3" << int(Qt::Key_Up) << "mol2";
        QTest::newRow("calculate up") << "btAga8" << int(Qt::Key_Up) << "RzNumericEdit49";
    }
    void arrowKeysWalkTheComposition()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        TestEnv env;
        Tfmgrzqzh w;
        showWindow(w);
        QApplication::setActiveWindow(&w);
        // Looked up as a plain QWidget because the starting point may be an edit field or, in the
        // last row, the button.
        QWidget *start = child<QWidget>(w, from);
        start->setFocus();
        QTRY_VERIFY(start->hasFocus());
        QTest::keyClick(start, Qt::Key(key));
        // Compares by object name and retries, as the focus may move after the key event has
        // returned. A wrong step shows the name of the widget reached.
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), to);
    }

    void aga8RefusesAMissingPressure()
    {
        TestEnv env;
        Tfmgrzqzh w;
        showWindow(w);
        // A composition that sums to 1, so that the pressure is the one thing left to refuse.
        setField(w, QStringLiteral("mol5"), QStringLiteral("1"));
        // A tiny pressure is treated like a missing one: 0.0009 is not zero, yet the window asks
        // for the absolute pressure instead of calculating.
        setField(w, QStringLiteral("RzNumericEdit50"), QStringLiteral("0.0009"));
        click(w, QStringLiteral("btAga8"));
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("请输入绝压！")});
    }
};

QK_TEST(TestDensityQuery)
#include "test_density_query.moc"
