// The density query window through a user's path: the tab it opens on, the composition kept
// in section "JL", the water, steam, gas and AGA 8 tabs with their messages.
#include "dblink.h"
#include "fmgrzqzh.h"
#include "ini_file.h"
#include "numtext.h"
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

template <typename W>
W *child(QWidget &w, const QString &name)
{
    W *c = w.findChild<W *>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

void setField(QWidget &w, const QString &name, const QString &text)
{
    child<QLineEdit>(w, name)->setText(text);
}

QString text(QWidget &w, const QString &name) { return child<QLineEdit>(w, name)->text(); }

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
    QSqlQuery q(dm->ADOC);
    if (!q.exec(QStringLiteral("select md from %1 where t=%2").arg(table).arg(t)) || !q.next())
        qFatal("no water row");
    return q.value(0).toDouble();
}

} // namespace

class TestDensityQuery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensOnAga8AndCancelStoresTheComposition()
    {
        TestEnv env;
        {
            Tfmgrzqzh w;
            showWindow(w);
            QCOMPARE(w.tabs()->tabText(w.tabs()->currentIndex()), QStringLiteral("AGA8-92DC"));
            QCOMPARE(text(w, QStringLiteral("mol1")), QStringLiteral("0"));
            QVERIFY(!child<QPushButton>(w, QStringLiteral("btSave"))->isVisible());
            setField(w, QStringLiteral("mol1"), QStringLiteral("0.05"));
            setField(w, QStringLiteral("mol17"), QStringLiteral("0.01"));
            setField(w, QStringLiteral("RzNumericEdit49"), QStringLiteral("15.5"));
            setField(w, QStringLiteral("RzNumericEdit50"), QStringLiteral("2.5"));
            click(w, QStringLiteral("btCancel"));
            QVERIFY(!w.isVisible());
        }
        IniFile onDisk(dm->RzReg.fileName());
        QCOMPARE(onDisk.ReadString(QStringLiteral("JL"), QStringLiteral("mol1")), QStringLiteral("0.05"));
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
        QVERIFY(w.close());
        QCOMPARE(IniFile(dm->RzReg.fileName()).ReadString(QStringLiteral("JL"), QStringLiteral("mol1")), QStringLiteral("0.05"));
    }

    void compositionUseKeepsTheSettings()
    {
        TestEnv env;
        QVERIFY(dm->RzReg.WriteString(QStringLiteral("JL"), QStringLiteral("mol5"), QStringLiteral("0.7")));
        Tfmgrzqzh w;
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
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(w.compositionTexts().at(4), QStringLiteral("0.94"));
        QCOMPARE(IniFile(dm->RzReg.fileName()).ReadString(QStringLiteral("JL"), QStringLiteral("mol5")), QStringLiteral("0.7"));
    }

    void waterReadsTheRowsAroundTheRoundedDegree()
    {
        TestEnv env;
        Tfmgrzqzh w;
        showWindow(w);
        click(w, QStringLiteral("btWater"));
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("请先选择压力！")});
        child<QComboBox>(w, QStringLiteral("waterClass"))->setCurrentIndex(0);
        setField(w, QStringLiteral("waterT"), QStringLiteral("151"));
        click(w, QStringLiteral("btWater"));
        QCOMPARE(env.seam.infos.last(), QStringLiteral("温度范围（1～150）！"));
        setField(w, QStringLiteral("waterT"), QStringLiteral("20.6"));
        click(w, QStringLiteral("btWater"));
        QCOMPARE(env.seam.infos.size(), 2);
        const double md21 = waterRow(QStringLiteral("smd06"), 21), md22 = waterRow(QStringLiteral("smd06"), 22);
        QCOMPARE(text(w, QStringLiteral("waterDensity")), FormatFloat(QStringLiteral("0.0000"), md21 + (md22 - md21) * -0.4));
        const tmd at21 = WaterSteamProperties(0.6, 21);
        QCOMPARE(text(w, QStringLiteral("waterIfDensity")), FormatFloat(QStringLiteral("0.000000"), at21.Density));
        QCOMPARE(text(w, QStringLiteral("waterIfRegion")), QStringLiteral("第一区间"));
    }

    void saturatedSteamFollowsTyping()
    {
        TestEnv env;
        Tfmgrzqzh w;
        showWindow(w);
        w.tabs()->setCurrentIndex(1);
        QApplication::setActiveWindow(&w);
        auto *t = child<NumericEdit>(w, QStringLiteral("satT"));
        t->setFocus();
        QTRY_VERIFY(t->hasFocus());
        t->selectAll();
        QTest::keyClicks(t, QStringLiteral("100"));
        // The saturation pressure at 100 ℃ by IF97 is 0.101418 MPa.
        QCOMPARE(text(w, QStringLiteral("satP")), QStringLiteral("0.101418"));
        child<QComboBox>(w, QStringLiteral("satKind"))->setCurrentIndex(1);
        QTest::keyClick(t, Qt::Key_Backspace);
        QTest::keyClicks(t, QStringLiteral("0"));
        QCOMPARE(text(w, QStringLiteral("satP")), QStringLiteral("0.000093"));
        QVERIFY(env.seam.infos.isEmpty());
    }

    void superheatedSteam_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("p");
        QTest::addColumn<bool>("table");
        QTest::newRow("on a tabulated row and column") << 310.0 << 1.0 << true;
        QTest::newRow("between rows and columns") << 321.5 << 2.2 << true;
        QTest::newRow("600 ℃: IF97 only") << 600.0 << 1.0 << false;
    }
    void superheatedSteam()
    {
        QFETCH(double, t);
        QFETCH(double, p);
        QFETCH(bool, table);
        TestEnv env;
        Tfmgrzqzh w;
        showWindow(w);
        setField(w, QStringLiteral("shT"), QString::number(t));
        setField(w, QStringLiteral("shP"), QString::number(p));
        setField(w, QStringLiteral("shbh"), QStringLiteral("x"));
        click(w, QStringLiteral("btSuperheated"));
        QVERIFY(env.seam.infos.isEmpty());
        const tmd w97 = WaterSteamProperties(p, t);
        QCOMPARE(text(w, QStringLiteral("shIfEnthalpy")), FormatFloat(QStringLiteral("0.000000"), w97.Enthalpy));
        if (!table) {
            for (const QString &prefix : densityquery::kPropertyPrefixes)
                QCOMPARE(text(w, QStringLiteral("sh") + prefix).toDouble(), 0.0);
            QVERIFY(text(w, QStringLiteral("shDensity")).isEmpty());
            return;
        }
        // The tables are IF97 at their grid points: on a grid point they give IF97 itself,
        // between them a value close to it.
        const double tolerance = t == 310.0 ? 1e-4 : 2.0;
        QVERIFY(std::abs(text(w, QStringLiteral("shbh")).toDouble() - w97.Enthalpy) < tolerance);
        QVERIFY(std::abs(text(w, QStringLiteral("shbs")).toDouble() - w97.Entropy) < tolerance / 100 + 1e-4);
        QVERIFY(std::abs(text(w, QStringLiteral("shDensity")).toDouble() - w97.Density) < tolerance / 10 + 1e-4);
        QVERIFY(text(w, QStringLiteral("shss")).toDouble() > 400);
        QVERIFY(text(w, QStringLiteral("shnd")).toDouble() > 10);
    }

    void superheatedBlankCellStopsAtThatProperty()
    {
        TestEnv env;
        QVERIFY(dm->ExecSql(QStringLiteral("update grzqmdnew set ss310=NULL where yl=1")));
        Tfmgrzqzh w;
        showWindow(w);
        setField(w, QStringLiteral("shT"), QStringLiteral("310"));
        setField(w, QStringLiteral("shP"), QStringLiteral("1"));
        click(w, QStringLiteral("btSuperheated"));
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
        setField(w, QStringLiteral("oilRho"), QStringLiteral("0.8500"));
        setField(w, QStringLiteral("oilT"), QStringLiteral("30"));
        click(w, QStringLiteral("btOil"));
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("无法找到数据！")});
        // Fixture ranges: 0.85 measured at 30 ℃ is 0.857 at 20 ℃, and 0.857 - 30 × 0.0006 at 50 ℃.
        QVERIFY(dm->ExecSql(QStringLiteral("insert into oil (t, s1, e1, bzs) values ('20', 0.84, 0.8599, 0.0007), "
                                           "('50', 0.85, 0.8699, 0.0006)")));
        click(w, QStringLiteral("btOil"));
        QCOMPARE(env.seam.infos.size(), 1);
        QCOMPARE(text(w, QStringLiteral("oil20")), QStringLiteral("0.8570"));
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
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("请输入天然气在流动状态下的压缩系数！")});
        QVERIFY(text(w, QStringLiteral("ngDensity")).isEmpty());
        setField(w, QStringLiteral("ngZf"), QStringLiteral("0.998"));
        click(w, QStringLiteral("btNaturalGas"));
        QCOMPARE(text(w, QStringLiteral("ngDensity")), FormatFloat(QStringLiteral("0.0000"), 0.7 * 0.6036 / 0.10136));
    }

    void aga8Sums_data()
    {
        QTest::addColumn<bool>("percent");
        QTest::addColumn<double>("methane");
        QTest::addColumn<QString>("message");
        QTest::newRow("0.999995") << false << 0.899995 << QString();
        QTest::newRow("0.99998") << false << 0.89998 << QStringLiteral("无法计算，气样组分摩尔分数合计必须为 1 。");
        QTest::newRow("99.9995 %") << true << 89.9995 << QString();
        QTest::newRow("99.998 %") << true << 89.998 << QStringLiteral("无法计算，气样组分摩尔百分数合计必须为 100 。");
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
        setField(w, QStringLiteral("mol5"), QString::number(methane, 'f', 6));
        setField(w, QStringLiteral("mol2"), percent ? QStringLiteral("10") : QStringLiteral("0.1"));
        setField(w, QStringLiteral("RzNumericEdit50"), QStringLiteral("3"));
        setField(w, QStringLiteral("RzNumericEdit49"), QStringLiteral("20"));
        click(w, QStringLiteral("btAga8"));
        if (!message.isEmpty()) {
            QCOMPARE(env.seam.infos, QStringList{message});
            QVERIFY(text(w, QStringLiteral("agaZ")).isEmpty());
            return;
        }
        QVERIFY(env.seam.infos.isEmpty());
        // Row 5 is methane (AGA 8 place 1), row 2 nitrogen (place 2).
        aga8::Composition x{};
        x[0] = percent ? methane / 100 : methane;
        x[1] = 0.1;
        const aga8::GasState s = NaturalGasState(x, 293.15, 3, 17);
        QVERIFY(s.solved);
        QCOMPARE(text(w, QStringLiteral("agaZ")), FormatFloat(QStringLiteral("0.000000"), s.Z));
        QCOMPARE(text(w, QStringLiteral("agaDensity")), FormatFloat(QStringLiteral("0.000000"), s.density));
    }

    void aga8FromAmounts()
    {
        TestEnv env;
        Tfmgrzqzh w;
        showWindow(w);
        child<QRadioButton>(w, QStringLiteral("rbAmounts"))->setChecked(true);
        QVERIFY(!child<QCheckBox>(w, QStringLiteral("cbPercent"))->isVisible());
        setField(w, QStringLiteral("RzNumericEdit50"), QStringLiteral("3"));
        click(w, QStringLiteral("btAga8"));
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("无法计算，气样组分摩尔分数合计必须为 1 。")});
        setField(w, QStringLiteral("zl5"), QStringLiteral("9"));
        setField(w, QStringLiteral("zl2"), QStringLiteral("1"));
        QCOMPARE(text(w, QStringLiteral("amountSum")), QStringLiteral("10.000000"));
        click(w, QStringLiteral("btAga8"));
        QCOMPARE(env.seam.infos.size(), 1);
        QCOMPARE(text(w, QStringLiteral("mol5")), QStringLiteral("0.900000"));
        QCOMPARE(text(w, QStringLiteral("fractionSum")), QStringLiteral("1.000000"));
        QVERIFY(!text(w, QStringLiteral("agaZ")).isEmpty());
    }

    void arrowKeysWalkTheComposition_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("row 14 down") << "mol14" << int(Qt::Key_Down) << "RzNumericEdit50";
        QTest::newRow("pressure down") << "RzNumericEdit50" << int(Qt::Key_Down) << "RzNumericEdit49";
        QTest::newRow("pressure up") << "RzNumericEdit50" << int(Qt::Key_Up) << "mol14";
        QTest::newRow("row 15 up") << "mol15" << int(Qt::Key_Up) << "mol11";
        QTest::newRow("row 17 down") << "zl17" << int(Qt::Key_Down) << "RzNumericEdit50";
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
        QWidget *start = child<QWidget>(w, from);
        start->setFocus();
        QTRY_VERIFY(start->hasFocus());
        QTest::keyClick(start, Qt::Key(key));
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), to);
    }

    void aga8RefusesAMissingPressure()
    {
        TestEnv env;
        Tfmgrzqzh w;
        showWindow(w);
        setField(w, QStringLiteral("mol5"), QStringLiteral("1"));
        setField(w, QStringLiteral("RzNumericEdit50"), QStringLiteral("0.0009"));
        click(w, QStringLiteral("btAga8"));
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("请输入绝压！")});
    }
};

QK_TEST(TestDensityQuery)
#include "test_density_query.moc"
