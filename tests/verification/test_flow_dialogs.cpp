// The flow-totalizer record's dialogs, used as an operator does: type, click, read what they
// show and what they leave in the record.
#include "flow_dialogs.h"

#include "calibrator_state.h"
#include "test_env.h"
#include "typed_text.h"
#include "test_registry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace flow;

class TestFlowDialogs : public QObject {
    Q_OBJECT
private slots:
    void flowCoefficient()
    {
        TestEnv env(TestEnv::NotStarted);
        Tfmlcxsjs dialog;
        dialog.show();
        QCOMPARE(dialog.pi->text(), QStringLiteral("3.14159"));
        // Formula one: Δp 100 kPa, ρ 1, Qmax 10 t/h give 10 / √100000.
        QTest::keyClicks(dialog.dp, QStringLiteral("100"));
        QTest::keyClicks(dialog.density, QStringLiteral("1"));
        QTest::keyClicks(dialog.qmax, QStringLiteral("10"));
        QTest::mouseClick(dialog.computeOrifice, Qt::LeftButton);
        QCOMPARE(dialog.orificeK->text(), QStringLiteral("0.031623"));
        QCOMPARE(dialog.qmax->text(), QStringLiteral("10.0000"));
        QVERIFY(dialog.orificeK->isReadOnly());
        // Nothing under the root: a message and no result.
        dialog.density->setText(QStringLiteral("0"));
        dialog.orificeK->clear();
        QTest::mouseClick(dialog.computeOrifice, Qt::LeftButton);
        QCOMPARE(env.seam.infos.last(), QStringLiteral("数据计算有误，请确认数据！"));
        QVERIFY(dialog.orificeK->text().isEmpty());
        // Formula two with β = 1.
        for (auto [edit, text] : {std::pair{dialog.c, "0.6"}, {dialog.epsilon, "1"}, {dialog.diameter, "0.1"},
                                  {dialog.beta, "1"}})
            edit->setText(QString::fromUtf8(text));
        QTest::mouseClick(dialog.computeReference, Qt::LeftButton);
        QCOMPARE(env.seam.infos.last(), QStringLiteral("数据计算有误，请确认数据！"));
        dialog.beta->setText(QStringLiteral("0.5"));
        QTest::mouseClick(dialog.computeReference, Qt::LeftButton);
        QCOMPARE(dialog.referenceK->text(), QStringLiteral("0.024778"));
        // Formula three: 36 m3/h at 100 /m3 is 1 Hz; back to the flow; K 0 refused.
        dialog.flow->setText(QStringLiteral("36"));
        dialog.vortexK->setText(QStringLiteral("100"));
        QTest::mouseClick(dialog.computeFrequency, Qt::LeftButton);
        QCOMPARE(dialog.frequency->text(), QStringLiteral("1"));
        dialog.flow->clear();
        QTest::mouseClick(dialog.computeFlow, Qt::LeftButton);
        QCOMPARE(dialog.flow->text(), QStringLiteral("36"));
        dialog.vortexK->setText(QStringLiteral("0"));
        QTest::mouseClick(dialog.computeFlow, Qt::LeftButton);
        QCOMPARE(env.seam.infos.last(), QStringLiteral("流量系数不能为零！"));
        dialog.flow->setText(QStringLiteral("0"));
        QTest::mouseClick(dialog.computeVortexK, Qt::LeftButton);
        QCOMPARE(env.seam.infos.last(), QStringLiteral("流量不能为零！"));
    }

    void workingStateOutputForm()
    {
        // The output-signal form hides the working flow; with it blank the dialog cannot be saved.
        TestEnv env(TestEnv::NotStarted);
        TotalizerFields f;
        f.fdh = kBothCompensation;
        f.sz5 = QStringLiteral("90"), f.sz6 = QStringLiteral("0.6");
        Tfmgzztbj dialog(f);
        dialog.prepare(Tfmgzztbj::OutputSignal, QStringLiteral("MPa"), QStringLiteral("0.00"), QStringLiteral("100.00"));
        dialog.show();
        QCOMPARE(dialog.Mode, 2);
        QVERIFY(!dialog.flowEdit->isVisible());
        QVERIFY(!dialog.pressureEdit->isEnabled());
        QCOMPARE(dialog.temperatureEdit->text(), QStringLiteral("90.00"));
        QVERIFY(dialog.redNote->text().endsWith(QStringLiteral("数据分别为：(0.00， 100.00)")));
        QCOMPARE(dialog.header->text(), QStringLiteral("补偿方式:温压补偿"));
        QCOMPARE(dialog.pressureLabel->text(), QStringLiteral("压力补偿(MPa)"));
        QTest::mouseClick(dialog.saveButton, Qt::LeftButton);
        QCOMPARE(env.seam.infos.last(), QStringLiteral("请输入工作流量！"));
        QVERIFY(dialog.isVisible());
        QVERIFY(f.sz0.isEmpty());
    }

    void workingStateRunConfirmation()
    {
        TestEnv env(TestEnv::NotStarted);
        TotalizerFields f;
        f.fdh = kSupplyReturn;
        f.sz0 = QStringLiteral("500"), f.sz5 = QStringLiteral("30"), f.sz6 = QStringLiteral("90");
        f.ljllyl = QStringLiteral("90.000");
        Tfmgzztbj dialog(f);
        dialog.prepare(Tfmgzztbj::RunConfirmation, QStringLiteral("℃"));
        dialog.show();
        QCOMPARE(dialog.pressureLabel->text(), QStringLiteral("供温补偿(℃)"));
        QCOMPARE(dialog.temperatureLabel->text(), QStringLiteral("回温补偿(℃)"));
        QCOMPARE(dialog.cancelButton->text(), QStringLiteral("终止"));
        QVERIFY(dialog.confirmNote->isVisible());
        QVERIFY(!dialog.flowEdit->isEnabled());
        // The signals stay editable and go into the record on "保存".
        dialog.temperatureSignalEdit->setText(QStringLiteral("111.550"));
        QTest::mouseClick(dialog.saveButton, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(f.ljllwd, QStringLiteral("111.550"));
        QCOMPARE(f.sz5, QStringLiteral("30.00"));
        QVERIFY(env.seam.infos.isEmpty());
    }

    void workingStateChecks()
    {
        TestEnv env(TestEnv::NotStarted);
        TotalizerFields f;
        Tfmgzztbj dialog(f);
        dialog.prepare(Tfmgzztbj::SetUp, QStringLiteral("MPa"));
        dialog.show();
        QVERIFY(!dialog.pressureSignalEdit->isVisible());
        QTest::mouseClick(dialog.saveButton, Qt::LeftButton);
        QTest::keyClicks(dialog.temperatureEdit, QStringLiteral("90"));
        QTest::mouseClick(dialog.saveButton, Qt::LeftButton);
        QTest::keyClicks(dialog.flowEdit, QStringLiteral("500"));
        QTest::mouseClick(dialog.saveButton, Qt::LeftButton);
        QCOMPARE(env.seam.infos, (QStringList{"请输入温补补偿", "请输入工作流量！", "请输入压力(温度)补偿！"}));
        QTest::keyClicks(dialog.pressureEdit, QStringLiteral("0.6"));
        QTest::mouseClick(dialog.saveButton, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(f.sz6, QStringLiteral("0.6"));
    }

    void companion()
    {
        TestEnv env;
        TBjb link;
        link.Module(2).SignalTypes = {tdw{1, 0, 0, {}, QStringLiteral("mA无源"), QStringLiteral("mA")},
                                      tdw{7, 0, 0, {}, QStringLiteral("热电阻 Pt100"), QStringLiteral("Ω")}};
        Companion c;
        c.mc = QStringLiteral("温度传感器"), c.lc0 = QStringLiteral("0"), c.lc1 = QStringLiteral("100");
        c.lcdw = QStringLiteral("℃"), c.td = QStringLiteral("2"), c.lx = kTemperatureOnly;
        Tfmptybbj dialog(c, false, &link);
        dialog.show();
        QCOMPARE(dialog.lc1->text(), QStringLiteral("100.00"));
        QCOMPARE(dialog.role->count(), 3);
        QCOMPARE(dialog.role->currentText(), kTemperatureOnly);
        QCOMPARE(dialog.signal->count(), 2);
        // No signal chosen yet: the derivation asks for one.
        dialog.signal->setCurrentIndex(-1);
        QTest::mouseClick(dialog.deriveButton, Qt::LeftButton);
        QCOMPARE(env.seam.infos.last(), QStringLiteral("请选择QK02X对应信号!"));
        // A current-loop signal changes nothing; the Pt100 gives its table's resistances.
        dialog.signal->setCurrentIndex(0);
        QTest::mouseClick(dialog.deriveButton, Qt::LeftButton);
        QVERIFY(dialog.s0->text().isEmpty());
        dialog.signal->setCurrentIndex(1);
        QTest::mouseClick(dialog.deriveButton, Qt::LeftButton);
        QCOMPARE(dialog.s0->text(), QStringLiteral("100.00"));
        QCOMPARE(dialog.s1->text(), QStringLiteral("138.51")); // IEC 60751: 138.5055 Ω at 100 ℃
        dialog.signalUnit->setCurrentText(QStringLiteral("Ω"));
        QTest::mouseClick(dialog.saveButton, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(c.tdxh, QStringLiteral("热电阻 Pt100"));
        QCOMPARE(c.lc, QStringLiteral("(0.00～100.00)℃"));
        QCOMPARE(c.scxhlc, QStringLiteral("(100.00～138.51)Ω"));
        // A companion saved without a calibrator linked (no signal list) or opened in the other
        // kind of totalizer keeps its signal and role; its ranges are padded, never rounded.
        {
            Companion kept = c;
            kept.tdxh = QStringLiteral("热电阻 Pt100"), kept.lx = kSupplyRole, kept.lc1 = QStringLiteral("0.0016");
            TBjb offline;
            Tfmptybbj offlineDialog(kept, false, &offline);
            QCOMPARE(offlineDialog.signal->currentText(), QStringLiteral("热电阻 Pt100"));
            QCOMPARE(offlineDialog.lc1->text(), QStringLiteral("0.0016"));
            QCOMPARE(offlineDialog.lc0->text(), QStringLiteral("0.00"));
            QTest::mouseClick(offlineDialog.saveButton, Qt::LeftButton);
            QCOMPARE(kept.tdxh, QStringLiteral("热电阻 Pt100"));
            QCOMPARE(kept.lx, kSupplyRole);
            QCOMPARE(kept.lc1, QStringLiteral("0.0016"));
        }
        // A heat totalizer offers its supply and return roles.
        Companion heat;
        Tfmptybbj heatDialog(heat, true, &link);
        QCOMPARE(heatDialog.role->itemText(0), kSupplyRole);
        QCOMPARE(heatDialog.role->itemText(1), kReturnRole);
    }

    // A range end beyond the table (Pt100 ends at 850 ℃) has no signal: the refusal names it and
    // what cannot be done, the field comes forward, and the signal range derived for the earlier
    // range is cleared, so that 保存 does not store it with the new range.
    void companionRangeBeyondTheTable()
    {
        TestEnv env;
        TBjb link;
        link.Module(1).SignalTypes = {tdw{7, 0, 0, {}, QStringLiteral("热电阻 Pt100"), QStringLiteral("Ω")}};
        Companion c;
        c.lc0 = QStringLiteral("0"), c.lc1 = QStringLiteral("100"), c.lcdw = QStringLiteral("℃");
        c.td = QStringLiteral("1"), c.tdxh = QStringLiteral("热电阻 Pt100"), c.scxhlcdw = QStringLiteral("Ω");
        c.lx = kTemperatureOnly;
        Tfmptybbj dialog(c, false, &link);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.signal->currentText(), QStringLiteral("热电阻 Pt100"));
        QTest::mouseClick(dialog.deriveButton, Qt::LeftButton);
        QCOMPARE(dialog.s1->text(), QStringLiteral("138.51")); // IEC 60751: 138.5055 Ω at 100 ℃
        dialog.lc1->selectAll();
        QTest::keyClicks(dialog.lc1, QStringLiteral("900"));
        dialog.name->setFocus();
        QTest::mouseClick(dialog.deriveButton, Qt::LeftButton);
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("温度 900℃ 超出了 Pt100 分度表的范围，无法获取输出信号范围！")});
        QCOMPARE(dialog.s0->text(), QString());
        QCOMPARE(dialog.s1->text(), QString());
        QCOMPARE(dialog.focusWidget(), dialog.lc1);
        QTest::mouseClick(dialog.saveButton, Qt::LeftButton);
        QCOMPARE(c.lc1, QStringLiteral("900"));
        QCOMPARE(c.scxhlc0, QString());
        QCOMPARE(c.scxhlc1, QString());
    }

    // A range end typed as no number in the companion dialog is refused where it can be put
    // right: 自动获取 and 保存 name it by its label and quote it, the field comes forward, the
    // dialog stays open and the companion is as it was. A blank end may be filled later.
    void companionRangeTypos_data()
    {
        QTest::addColumn<QString>("end"); // lc0, lc1, s0, s1
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("derived"); // what 自动获取 says, empty when it reads no range
        QTest::addColumn<QString>("saved");
        const QString range = QStringLiteral("“量程范围”中的“%1”不是有效的数字！");
        const QString signal = QStringLiteral("“输出信号范围”中的“%1”不是有效的数字！");
        QTest::newRow("range low, letter O") << "lc0" << "1O" << range.arg("1O") << range.arg("1O");
        QTest::newRow("range high, full-width") << "lc1" << "１００" << range.arg("１００") << range.arg("１００");
        QTest::newRow("range high, comma") << "lc1" << "100,5" << range.arg("100,5") << range.arg("100,5");
        QTest::newRow("signal low, letter O") << "s0" << "4O" << "" << signal.arg("4O");
        QTest::newRow("signal high, stray letter") << "s1" << "20mA" << "" << signal.arg("20mA");
    }
    void companionRangeTypos()
    {
        QFETCH(QString, end);
        QFETCH(QString, typed);
        QFETCH(QString, derived);
        QFETCH(QString, saved);
        TestEnv env;
        TBjb link;
        link.Module(1).SignalTypes = {tdw{7, 0, 0, {}, QStringLiteral("热电阻 Pt100"), QStringLiteral("Ω")}};
        Companion c;
        c.lc0 = QStringLiteral("0"), c.lc1 = QStringLiteral("100"), c.scxhlc0 = QStringLiteral("4");
        c.scxhlc1 = QStringLiteral("20"), c.td = QStringLiteral("1"), c.lx = kTemperatureOnly;
        const Companion before = c;
        Tfmptybbj dialog(c, false, &link);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QLineEdit *edit = end == u"lc0" ? dialog.lc0 : end == u"lc1" ? dialog.lc1 : end == u"s0" ? dialog.s0 : dialog.s1;
        edit->selectAll();
        typeText(edit, typed);
        dialog.name->setFocus();
        if (!derived.isEmpty()) {
            dialog.signal->setCurrentIndex(dialog.signal->findText(QStringLiteral("热电阻 Pt100")));
            QTest::mouseClick(dialog.deriveButton, Qt::LeftButton);
            QCOMPARE(env.seam.infos, QStringList{derived});
            QCOMPARE(dialog.focusWidget(), edit);
            env.seam.infos.clear();
            dialog.name->setFocus();
        }
        QTest::mouseClick(dialog.saveButton, Qt::LeftButton);
        QCOMPARE(env.seam.infos, QStringList{saved});
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.focusWidget(), edit);
        QCOMPARE(c.lc0, before.lc0);
        QCOMPARE(c.lc1, before.lc1);
        QCOMPARE(c.scxhlc0, before.scxhlc0);
        QCOMPARE(c.scxhlc1, before.scxhlc1);
        // Left blank, it is kept blank.
        edit->clear();
        QTest::mouseClick(dialog.saveButton, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(end == u"lc0" ? c.lc0 : end == u"lc1" ? c.lc1 : end == u"s0" ? c.scxhlc0 : c.scxhlc1, QString());
    }

    // A calculator field typed as no number is named by its caption and quoted, and comes
    // forward; nothing is computed.
    void calculatorTypos()
    {
        TestEnv env;
        Tfmlcxsjs dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.dp->setText(QStringLiteral("100"));
        dialog.density->setText(QStringLiteral("1O"));
        dialog.qmax->setText(QStringLiteral("10"));
        QTest::mouseClick(dialog.computeOrifice, Qt::LeftButton);
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("“工况密度(kg/m3)②”中的“1O”不是有效的数字！")});
        QCOMPARE(dialog.focusWidget(), dialog.density);
        QVERIFY(dialog.orificeK->text().isEmpty());
        env.seam.infos.clear();
        dialog.frequency->setText(QStringLiteral("１"));
        dialog.vortexK->setText(QStringLiteral("100"));
        QTest::mouseClick(dialog.computeFlow, Qt::LeftButton);
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("“频率上限(Hz)”中的“１”不是有效的数字！")});
        QCOMPARE(dialog.focusWidget(), dialog.frequency);
        QVERIFY(dialog.flow->text().isEmpty());
    }
};

QK_TEST(TestFlowDialogs)

#include "test_flow_dialogs.moc"
