// The JJG 882 pressure transmitter module: its reading grid drawn and read back, the checks of
// point setting, and the operator's path through list and editor: describe the transmitter,
// set the points with their expected outputs, record readings with the calibrator (an old
// pressure module on a pty, answers cut at every byte) and by typing, compute, save, reopen,
// copy, export into the shipped record template, delete.
//
// Hand computation of the path: range 0 to 1 MPa, output 4 to 20 mA (span 16), class 0.5级,
// first verification: MPE = 0.5 % × 16 = 0.08 mA, hysteresis limit 0.4 % × 16 = 0.064 mA.
// Points 0, 0.25, 0.5, 0.75, 1 MPa give 4, 8, 12, 16, 20 mA. Readings (cycle 1 up, down,
// cycle 2 up, down) and the results by the error rule:
//   4 mA:  4.002  4.010  4.004  4.002  error +0.010 (down, cycle 1)   hysteresis 0.008
//   8 mA:  8.020  8.030  8.010  8.050  error +0.050 (down, cycle 2)   hysteresis 0.040
//  12 mA: 12.060 11.990 12.000 12.000  error +0.060                   hysteresis 0.070
//  16 mA: 15.920 15.990 15.950 15.960  error -0.080                   hysteresis 0.070
//  20 mA: 20.080 20.000 20.000 20.000  error +0.080 (ties -0.080: the earlier point stays)
//                                                                     hysteresis 0.080
// Largest error -0.080 = MPE: passes. Largest hysteresis 0.080 > 0.064: fails.
#include "editor_steps.h"
#include "oracle.h"
#include "record_store.h"
#include "report_fields.h"
#include "report_export.h"
#include "test_pages.h"
#include "test_registry.h"
#include "transmitter_grid.h"
#include "verification_config.h"
#include "verification_hooks.h"
#include "verification_list.h"
#include "vf_fixture.h"
#include "xlsx_template.h"
#include "transmitter_editor.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "pressure_windows.h"

using namespace vftest;

namespace {

using YlbsqRig = ModuleEditorRig<Tfmylbsqbj>;

void describe(YlbsqRig &rig)
{
    rig.set("sbmc", "压力变送器");
    rig.set("xhgg", "3051");
    rig.set("lcdw", "MPa");
    rig.set("lc0", "0");
    rig.set("lc1", "1");
    rig.set("scz4", "4");
    rig.set("scz5", "20");
    rig.set("scz6", "mA");
    rig.set("sfsj", "0.5级");
    rig.set("sz0", "首次检定");
    rig.set("scz2", "0.000");
    rig.set("xh1", "0.000");
    rig.set("xszbdl", "2");
}

// The transmitter of describe() with one cycle, its five points set through the point dialog;
// the reading grid.
QTableWidget *oneCyclePoints(YlbsqRig &rig)
{
    describe(rig);
    rig.set("xszbdl", "1");
    acceptPointDialogWhenOpen();
    QTest::mouseClick(rig.part->button(TestPages::Points), Qt::LeftButton);
    return rig.part->readingGrid();
}

const QStringList kPointOutputs{"4.000", "8.000", "12.000", "16.000", "20.000"};

// A record of the one-cycle transmitter with every reading at its point's output (typed as
// `outputs` gives them), computed and saved; its id (0 when it was not saved).
int storeRecordAtOutputs(const VerificationConfig &config, const QStringList &outputs = kPointOutputs)
{
    YlbsqRig e(config, 0, 0);
    QTableWidget *grid = oneCyclePoints(e);
    for (int k = 0; k < 5; ++k)
        for (int c : {2, 3})
            typeCell(grid, 3 + k, c, outputs.at(k));
    QTest::mouseClick(e.part->button(TestPages::Compute), Qt::LeftButton);
    QTest::mouseClick(e.editor.saveButton(), Qt::LeftButton);
    return e.editor.result() == QDialog::Accepted ? e.editor.record().id() : 0;
}

// Once the run's window is the modal one: "下一步" over steps 1-5, steps 6-10 recorded as the
// calibrator reads `reading`, then "提交数据" up to `presses` times while the window stays open
// (a question answered "返回" keeps it), `seen` getting "open" or "closed" after each; a window
// still open is closed.
void RecordStepsSixToTenWhenOpen(const QString &reading, int presses, QStringList *seen)
{
    QTimer::singleShot(0, [=] {
        PressureSignalWindow *w = nullptr;
        if (!waitFor([&] { return (w = qobject_cast<PressureSignalWindow *>(QApplication::activeModalWidget())); }))
            return;
        for (int step = 1; step <= 10; ++step) {
            if (step > 1)
                QTest::mouseClick(w->button("下一步"), Qt::LeftButton);
            if (step <= 5)
                continue;
            QVERIFY(waitFor([&] { return w->signalReading()->text() == reading; }));
            QTest::mouseClick(w->button("记录"), Qt::LeftButton);
        }
        for (int i = 0; i < presses && w->isVisible(); ++i) {
            QTest::mouseClick(w->button("提交数据"), Qt::LeftButton);
            *seen << QString::fromLatin1(w->isVisible() ? "open" : "closed");
        }
        if (w->isVisible())
            w->reject();
    });
}

} // namespace

class TestYlbsqEditor : public QObject {
    Q_OBJECT
    VerificationConfig config = YlbsqConfig();

private slots:
    void init() { Hooks() = VerificationHooks(); }

    // Header texts, pressures with the resolution, other values with the value format, stored
    // text that is no number as stored; read back as shown, rows without a pressure dropped.
    void gridDrawnAndReadBack()
    {
        TestEnv env;
        QTableWidget grid;
        MemoryTable rows(pressure::PrecisionColumns());
        int r = rows.appendRow();
        for (const auto &[column, value] : {std::pair{"bzz", "0.25"}, {"dlz", "8"}, {"xz111", "8.0125"},
                                            {"xz112", "超量程"}, {"xz211", "-0.004"}, {"hcwc", "0.01"}})
            rows.setValue(r, QLatin1String(column), QString::fromUtf8(value));
        pressure::RenderTransmitterGrid(&grid, rows, "MPa", "mA", "0.0000", "0.000");
        QCOMPARE(grid.rowCount(), 4);
        QCOMPARE(grid.columnCount(), 10);
        QCOMPARE(cellText(&grid, 0, 0), QString("\r 实际压力值\r    MPa"));
        QCOMPARE(cellText(&grid, 0, 1), QString("\r 理论输出值\r  mA"));
        QCOMPARE(cellText(&grid, 0, 2), QString("        实际输出值 mA"));
        QCOMPARE(grid.columnSpan(0, 2), 6);
        QCOMPARE(grid.rowSpan(0, 2), 2);
        QCOMPARE(cellText(&grid, 2, 4), QString("  正行程"));
        QCOMPARE(cellText(&grid, 2, 7), QString("  反行程"));
        QCOMPARE(cellText(&grid, 0, 8), QString("\r 示值误差\r mA"));
        QCOMPARE(cellText(&grid, 0, 9), QString("\r 回程误差\r mA"));
        QCOMPARE(cellText(&grid, 3, 0), QString("0.2500"));
        QCOMPARE(cellText(&grid, 3, 1), QString("8.000"));
        QCOMPARE(cellText(&grid, 3, 2), QString("8.013")); // 8.0125 half away from zero
        QCOMPARE(cellText(&grid, 3, 3), QString("超量程"));
        QCOMPARE(cellText(&grid, 3, 4), QString());
        QCOMPARE(cellText(&grid, 3, 8), QString("-0.004"));
        QCOMPARE(cellText(&grid, 3, 9), QString("0.010"));

        grid.setRowCount(5);
        SetGridText(&grid, 4, 2, "9");
        MemoryTable back(pressure::PrecisionColumns());
        pressure::ReadTransmitterGrid(&grid, &back);
        QCOMPARE(back.rowCount(), 1);
        QCOMPARE(back.value(0, "bzz"), QString("0.2500"));
        QCOMPARE(back.value(0, "xz112"), QString("超量程"));
        QCOMPARE(back.value(0, "xz211"), QString("-0.004"));
        QCOMPARE(back.value(0, "hcwc"), QString("0.010"));
        QCOMPARE(back.value(0, "wc"), QString());

        // No points: one empty data row.
        pressure::RenderTransmitterGrid(&grid, MemoryTable(pressure::PrecisionColumns()), "kPa", "V", "0.00", "0.00");
        QCOMPARE(grid.rowCount(), 4);
    }

    // A change of "分辨力" draws the pressures in the new resolution and keeps the readings typed
    // since the points were set; a redraw pads, never rounds (0.25 MPa stays 0.25 at "0.0").
    void resolutionChangeKeepsReadings()
    {
        TestEnv env;
        YlbsqRig rig(config, 0, 0);
        describe(rig);
        acceptPointDialogWhenOpen(); // 0, 0.25, 0.5, 0.75, 1 MPa
        QTest::mouseClick(rig.part->button(TestPages::Points), Qt::LeftButton);
        QTableWidget *grid = rig.part->readingGrid();
        QCOMPARE(cellText(grid, 4, 0), QString("0.250"));
        typeRow(grid, 4, 2, {"8.020", "8.030"});
        rig.set("scz2", "0.0");
        QCOMPARE(cellText(grid, 4, 0), QString("0.250"));
        QCOMPARE(cellText(grid, 4, 2), QString("8.020"));
        QCOMPARE(cellText(grid, 4, 3), QString("8.030"));
        rig.set("scz2", "0.0000");
        QCOMPARE(cellText(grid, 4, 0), QString("0.2500"));
        QCOMPARE(cellText(grid, 4, 2), QString("8.020"));
        QVERIFY(env.seam.infos.isEmpty());
    }

    // Readings typed finer than 精度 (4.034 at "0.00", MPE 0.2 % of 16 mA = 0.032: 0.034 fails),
    // then "分辨力" changed: the grid pads, never rounds, and 保存 right after stores the readings
    // as typed beside the results they give.
    void redrawKeepsTypedReadings()
    {
        TestEnv env;
        YlbsqRig rig(config, 0, 0);
        QTableWidget *grid = oneCyclePoints(rig);
        rig.set("sfsj", "0.2级");
        rig.set("xh1", "0.00");
        typeRow(grid, 3, 2, {"4.034", "4.033"});
        for (int k = 1; k < 5; ++k)
            typeRow(grid, 3 + k, 2, {kPointOutputs.at(k), kPointOutputs.at(k)});
        QTest::mouseClick(rig.part->button(TestPages::Compute), Qt::LeftButton);
        QCOMPARE(rig.get("sz6"), QString("不合格"));
        rig.set("scz2", "0.00");
        QCOMPARE(cellText(grid, 3, 2), QString("4.034"));
        QCOMPARE(cellText(grid, 3, 3), QString("4.033"));
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QVERIFY2(env.seam.infos.isEmpty(), qPrintable(env.seam.infos.join('|')));
        const int id = rig.editor.record().id();
        QCOMPARE(Scalar("select xz111||'/'||xz112||'/'||xz211 from szwd_subyljd4 where fid=? order by id", {id}).toString(),
                 QString("4.034/4.033/0.03"));
        QCOMPARE(Scalar("select scz0||'/'||sz6 from szwd where id=?", {id}).toString(), QString("0.03/不合格"));
        QCOMPARE(oracle::Disagreements(id), QStringList());
    }

    // The pressure range changed after 检定点设定, before any computation (a record saved to go
    // on later): 保存 names 检定点设定, and once it is pressed the points' theoretical outputs
    // are those of the new range: 0–1.6 MPa over 4–20 mA gives 6.500 mA at 0.25 MPa.
    void rangeChangedAfterPoints()
    {
        TestEnv env;
        YlbsqRig rig(config, 0, 0);
        oneCyclePoints(rig);
        rig.set("lc1", "1.6");
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QCOMPARE(env.seam.infos,
                 QStringList{"“常规检定”中检定点的值与现有的量程或字段不符，请先按“检定点设定”重新设定检定点，再保存！"});
        QCOMPARE(rig.editor.pages()->currentIndex(), rig.editor.pageOf(rig.part->button(TestPages::Points)));
        env.seam.infos.clear();
        acceptPointDialogWhenOpen(); // 0, 0.4, 0.8, 1.2, 1.6 MPa
        QTest::mouseClick(rig.part->button(TestPages::Points), Qt::LeftButton);
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QVERIFY2(env.seam.infos.isEmpty(), qPrintable(env.seam.infos.join('|')));
        QCOMPARE(Scalar("select group_concat(bzz||'='||dlz, ' ') from szwd_subyljd4 where fid=?", {rig.editor.record().id()})
                     .toString(),
                 QString("0.000=4.000 0.400=8.000 0.800=12.000 1.200=16.000 1.600=20.000"));
        QCOMPARE(oracle::Disagreements(rig.editor.record().id()), QStringList());
    }

    // "检定点设定" refuses before its dialog: each message names what is missing.
    void pointSettingRefused_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("cycles beyond three") << "xszbdl" << "4" << "循环次数只能为1、2或3次，请重新选择！";
        QTest::newRow("no pressure span") << "lc1" << "0" << "请输入正确的量程信息！";
        QTest::newRow("output limit blank") << "scz5" << "" << "请输入正确的输出量程下限和上限，以及量程单位";
        // Both filled, and the same: not asked for as if missing.
        QTest::newRow("output limits equal") << "scz5" << "4.0" << "“输出上限”与“输出下限”相同，请输入正确的输出量程！";
        QTest::newRow("output limit no number") << "scz4" << "4mA" << "“输出下限”中的“4mA”不是有效的数字！";
    }
    void pointSettingRefused()
    {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TestEnv env;
        YlbsqRig rig(config, 0, 0);
        describe(rig);
        rig.set(column.toLatin1().constData(), text);
        rig.editor.pages()->setCurrentIndex(1);
        QTest::mouseClick(rig.part->button(TestPages::Points), Qt::LeftButton);
        QCOMPARE(env.seam.infos, QStringList{message});
        QCOMPARE(rig.editor.pages()->currentIndex(), 0);
        QCOMPARE(rig.editor.memoryTable("r_temp4")->rowCount(), 0);
    }

    // A reading that is no number is refused naming its cell; nothing is written.
    void overRangeReadingRefused()
    {
        TestEnv env;
        YlbsqRig rig(config, 0, 0);
        QTableWidget *grid = oneCyclePoints(rig);
        for (int row = 3; row < 8; ++row)
            for (int column : {2, 3})
                typeCell(grid, row, column, "12");
        grid->item(5, 3)->setText(QStringLiteral("超量程"));
        QTest::mouseClick(rig.part->button(TestPages::Compute), Qt::LeftButton);
        QCOMPARE(env.seam.infos.size(), 1);
        QVERIFY2(env.seam.infos.first().contains(QStringLiteral("第3个检定点的“第一次反行程”")),
                 qPrintable(env.seam.infos.first()));
        QCOMPARE(grid->currentRow(), 5);
        QCOMPARE(grid->currentColumn(), 3);
        QVERIFY(cellText(grid, 3, 8).isEmpty());
        QVERIFY(rig.get("fbl").isEmpty());
    }

    void userPath()
    {
        SerialRig rig(qksim::SimCalibrator::Protocol::OldAscii, "QK3886A001", "QK3886", 1);
        QVERIFY(rig.ok);
        rig.env.seam.documentsOpen = false;
        rig.state.pressureReadings = {"0"};
        rig.state.measureReadings = {"4.002"};
        QVERIFY(installShippedTemplate(QStringLiteral("压力变送器检定记录.xlsx")));
        VerificationList list(config);
        list.setAttribute(Qt::WA_DeleteOnClose, false);
        list.show();
        QCOMPARE(list.windowTitle(), QString("压力变送器检定"));
        // No duplex-gauge column in this list.
        for (int c = 0; c < list.q_show()->columnCount(); ++c)
            QVERIFY(!static_cast<const QAbstractItemModel *>(list.q_show())->headerData(c, Qt::Horizontal).toString().contains(QStringLiteral("双针双管")));
        QVERIFY(list.q_show()->columnCount() > 5);

        int id = 0;
        {
            YlbsqRig e(config, 0, 0);
            QCOMPARE(e.editor.windowTitle(), QString("压力变送器检定"));
            QCOMPARE(visibleTabs(e.editor.pages()), (QStringList{"基本信息", "常规检定", "结论及其它信息"}));
            QCOMPARE(e.get("jdff"), QString("压力变送器"));
            QCOMPARE(e.get("scz9"), QString("合格"));
            QCOMPARE(e.get("yjwj"), QString("《JJG 882-2015 压力变送器检定规程》"));
            describe(e);
            QCOMPARE(e.get("scz7"), QString("(4～20)mA"));
            QCOMPARE(comboItems(e.editor.verdictBox()), (QStringList{"符合0.5级 ", "不符合0.5级 ", "合格", "不合格"}));

            acceptPointDialogWhenOpen([](PointDialog *dialog) {
                QCOMPARE(static_cast<Tfmyljlcbj *>(dialog)->ejddz->value(), 5);
                QCOMPARE(dialog->PointCount(), 5);
            });
            QTest::mouseClick(e.part->button(TestPages::Points), Qt::LeftButton);
            QTableWidget *grid = e.part->readingGrid();
            QCOMPARE(grid->rowCount(), 8);
            QCOMPARE(cellText(grid, 4, 0), QString("0.250"));
            QCOMPARE(cellText(grid, 4, 1), QString("8.000"));
            QCOMPARE(e.editor.memoryTable("r_temp4")->value(3, "dlz"), QString("16"));

            // The run: "mA" preselected from the output unit; step 1 recorded, then the last
            // step (20 of 2 × 2 × 5) submitted: row 3, cycle 2 falling.
            QStringList stepPressures;
            QTimer::singleShot(0, [&] {
                PressureSignalWindow *w = nullptr;
                if (!waitFor([&] { return (w = qobject_cast<PressureSignalWindow *>(QApplication::activeModalWidget())); }))
                    return;
                QVERIFY(waitFor([&] { return rig.state.workCode == "3"; }));
                QVERIFY(waitFor([&] { return w->signalReading()->text() == "4.002"; }));
                stepPressures = w->r_temp3;
                QTest::mouseClick(w->button("记录"), Qt::LeftButton);
                for (int i = 0; i < 19; ++i)
                    QTest::mouseClick(w->button("下一步"), Qt::LeftButton);
                // The last step's own reading, not step 1's.
                QVERIFY(waitFor([&] { return w->signalReading()->text() == "4.002"; }));
                QTest::mouseClick(w->button("提交数据"), Qt::LeftButton);
            });
            QTest::mouseClick(e.part->button(TestPages::Run), Qt::LeftButton);
            QVERIFY2(rig.env.seam.infos.isEmpty(), qPrintable(rig.env.seam.infos.join('|')));
            QCOMPARE(stepPressures.size(), 20);
            QCOMPARE(stepPressures.mid(3, 4), (QStringList{"0.750", "1.000", "1.000", "0.750"}));
            QCOMPARE(cellText(grid, 3, 2), QString("4.002"));
            QCOMPARE(cellText(grid, 3, 5), QString("4.002"));
            QCOMPARE(cellText(grid, 4, 2), QString());

            // The rest typed by hand.
            const QStringList typed[] = {{"", "4.010", "4.004", ""},
                                         {"8.020", "8.030", "8.010", "8.050"},
                                         {"12.060", "11.990", "12.000", "12.000"},
                                         {"15.920", "15.990", "15.950", "15.960"},
                                         {"20.080", "20.000", "20.000", "20.000"}};
            for (int k = 0; k < 5; ++k)
                for (int c = 0; c < 4; ++c)
                    if (!typed[k].at(c).isEmpty())
                        typeCell(grid, 3 + k, 2 + c, typed[k].at(c));
            QTest::mouseClick(e.part->button(TestPages::Compute), Qt::LeftButton);
            QVERIFY2(rig.env.seam.infos.isEmpty(), qPrintable(rig.env.seam.infos.join('|')));
            QCOMPARE(cellText(grid, 3, 8), QString("0.010"));
            QCOMPARE(cellText(grid, 3, 9), QString("0.008"));
            QCOMPARE(cellText(grid, 4, 8), QString("0.050"));
            QCOMPARE(cellText(grid, 6, 8), QString("-0.080"));
            QCOMPARE(cellText(grid, 7, 8), QString("0.080"));
            QCOMPARE(cellText(grid, 7, 9), QString("0.080"));
            QCOMPARE(e.get("fbl"), QString("±0.080"));
            QCOMPARE(e.get("sz5"), QString("0.064"));
            QCOMPARE(e.get("scz0"), QString("-0.080"));
            QCOMPARE(e.get("sz6"), QString("合格"));
            QCOMPARE(e.get("scz1"), QString("0.080"));
            QCOMPARE(e.get("sz7"), QString("不合格"));
            QCOMPARE(e.get("bhgxm"), QString("回程误差允许:0.064mA，实测:0.080mA;\r\n"));

            QTest::mouseClick(e.editor.saveButton(), Qt::LeftButton);
            QCOMPARE(e.editor.result(), int(QDialog::Accepted));
            id = e.editor.record().id();
        }
        QVERIFY(id > 0);
        QCOMPARE(Scalar("select count(*) from szwd_subyljd4 where fid=?", {id}).toInt(), 5);
        QCOMPARE(Scalar("select count(*) from szwd_sub2 where fid=?", {id}).toInt(), 0);
        QCOMPARE(Scalar("select bzz||'/'||dlz||'/'||xz111||'/'||xz122||'/'||xz211||'/'||hcwc from szwd_subyljd4 "
                        "where fid=? and bzz='0.500'",
                        {id})
                     .toString(),
                 QString("0.500/12.000/12.060/12.000/0.060/0.070"));
        QCOMPARE(Scalar("select djlx||'/'||scz7||'/'||xszbdl||'/'||fbl||'/'||sz7 from szwd where id=?", {id}).toString(),
                 QString("压力变送器/(4～20)mA/2/±0.080/不合格"));

        // Reopened: the same cells; the stored basis stays.
        {
            YlbsqRig e(config, id, 1);
            QCOMPARE(e.part->CycleCount(), 2);
            QCOMPARE(cellText(e.part->readingGrid(), 5, 3), QString("11.990"));
            QCOMPARE(cellText(e.part->readingGrid(), 7, 9), QString("0.080"));
            QCOMPARE(e.get("scz7"), QString("(4～20)mA"));

            // The record template: advs4 from row 18, the third point (0.5 MPa) in row 20; the
            // results below the ten template rows.
            QVERIFY(printWithTemplate(e.editor, QStringLiteral("压力变送器检定记录.xlsx")));
            XlsxTemplate record;
            QVERIFY(record.open(ReportOutputFolder() + QLatin1Char('/') + e.get("zsbh")
                                + QStringLiteral("压力变送器检定记录.xlsx")));
            QCOMPARE(record.cellText(0, 20), QString("0.500"));
            QCOMPARE(record.cellText(1, 20), QString("12.000"));
            QCOMPARE(record.cellText(3, 20), QString("11.990"));
            QCOMPARE(record.cellText(9, 20), QString("0.070"));
            QCOMPARE(record.cellText(1, 28), QString("-0.080"));
            QCOMPARE(record.cellText(4, 29), QString("0.064"));
            QCOMPARE(record.cellText(8, 29), QString("不合格"));
            QCOMPARE(record.cellText(4, 5), QString("(4～20)mA"));
            QCOMPARE(record.cellText(0, 0), QString("压力变送器检定原始记录"));
        }

        // Copied through the list: new numbers, the readings taken over, the basis set again.
        QVERIFY(list.FindRecords());
        QCOMPARE(list.q_show()->rowCount(), 1);
        list.grid()->setCurrentIndex(list.q_show()->index(0, 0));
        int copy = 0;
        QTimer::singleShot(0, &list, [&copy] {
            auto *editor = qobject_cast<VerificationEditor *>(QApplication::activeModalWidget());
            if (!editor)
                return;
            QCOMPARE(cellText(Tfmylbsqbj::of(*editor)->readingGrid(), 5, 2), QString("12.060"));
            QCOMPARE(editor->fieldText("yjwj"), QString("《JJG 882-2015 压力变送器检定规程》"));
            QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
            copy = editor->record().id();
        });
        list.CopyRecord();
        QVERIFY(copy > 0 && copy != id);
        QCOMPARE(Scalar("select count(*) from szwd_subyljd4 where fid=?", {copy}).toInt(), 5);
        QCOMPARE(list.q_show()->rowCount(), 2);

        // Deleted through the list: the record and its rows go, the copy stays.
        for (int row = 0; row < list.q_show()->rowCount(); ++row)
            if (list.q_show()->idAt(row) == id)
                list.grid()->setCurrentIndex(list.q_show()->index(row, 0));
        list.DeleteRecord();
        QCOMPARE(rig.env.seam.infos.last(), QString("删除成功！"));
        for (const char *table : {"szwd_subyljd1", "szwd_subyljd4", "szwd_sub2", "szwd_bzj"})
            QCOMPARE(Scalar(QStringLiteral("select count(*) from %1 where fid=?").arg(QLatin1String(table)), {id}).toInt(), 0);
        QCOMPARE(Scalar("select count(*) from szwd where id=?", {id}).toInt(), 0);
        QCOMPARE(Scalar("select count(*) from szwd_subyljd4 where fid=?", {copy}).toInt(), 5);
    }

    // Every shipped binding names a control the editor has and a cell inside the sheet.
    // A stored record with every reading at its point's output (errors and hysteresis 0,
    // 合格) re-run (修改, 过程执行) with the calibrator now reading 8.000 mA at every step,
    // each recorded and handed back with 提交数据. 保存 without 误差计算 stores nothing and
    // names it; computed, the first point (4 mA) has by hand the error 8.000 − 4 = +4.000 and
    // the hysteresis |8.000 − 8.000| = 0.000: the errors beyond the MPE of 0.08 mA turn 示值
    // 合格 into 不合格, the hysteresis stays 合格, and that is what is stored.
    void rerunHandedBackIsComputedBeforeSave()
    {
        SerialRig rig(qksim::SimCalibrator::Protocol::OldAscii, "QK3886A001", "QK3886", 1);
        QVERIFY(rig.ok);
        rig.state.pressureReadings = {"0"};
        rig.state.measureReadings = {"8.000"};
        const int id = storeRecordAtOutputs(config);
        QVERIFY2(rig.env.seam.infos.isEmpty(), qPrintable(rig.env.seam.infos.join('|')));
        QCOMPARE(Scalar("select sz6||'/'||sz7 from szwd where id=?", {id}).toString(), QString("合格/合格"));
        const QString storedRow = QStringLiteral("select xz111||'/'||xz112||'/'||xz211||'/'||hcwc from szwd_subyljd4 "
                                                 "where fid=? and bzz='0.000'");
        QCOMPARE(Scalar(storedRow, {id}).toString(), QString("4.000/4.000/0.000/0.000"));

        YlbsqRig e(config, id, 1);
        QTableWidget *grid = e.part->readingGrid();
        QTimer::singleShot(0, [&] {
            PressureSignalWindow *w = nullptr;
            if (!waitFor([&] { return (w = qobject_cast<PressureSignalWindow *>(QApplication::activeModalWidget())); }))
                return;
            // Ten steps: the five points rising, then falling.
            for (int step = 0; step < 10; ++step) {
                if (step > 0)
                    QTest::mouseClick(w->button("下一步"), Qt::LeftButton);
                QVERIFY(waitFor([&] { return w->signalReading()->text() == "8.000"; }));
                QTest::mouseClick(w->button("记录"), Qt::LeftButton);
            }
            QTest::mouseClick(w->button("提交数据"), Qt::LeftButton);
        });
        QTest::mouseClick(e.part->button(TestPages::Run), Qt::LeftButton);
        QVERIFY2(rig.env.seam.infos.isEmpty(), qPrintable(rig.env.seam.infos.join('|')));
        QCOMPARE(cellText(grid, 3, 2), QString("8.000"));
        QCOMPARE(cellText(grid, 3, 3), QString("8.000"));
        QCOMPARE(cellText(grid, 7, 3), QString("8.000"));
        QCOMPARE(cellText(grid, 3, 8), QString("0.000"));

        e.editor.pages()->setCurrentIndex(0);
        QTest::mouseClick(e.editor.saveButton(), Qt::LeftButton);
        QVERIFY(e.editor.isVisible());
        QCOMPARE(rig.env.seam.infos,
                 QStringList{QStringLiteral("“常规检定”中的结果与现有的读数或字段不符，请先按“误差计算”重新计算，再保存！")});
        QCOMPARE(e.editor.pages()->currentWidget(), grid->parentWidget());
        QCOMPARE(Scalar(storedRow, {id}).toString(), QString("4.000/4.000/0.000/0.000"));
        QCOMPARE(Scalar("select sz6||'/'||sz7 from szwd where id=?", {id}).toString(), QString("合格/合格"));

        rig.env.seam.infos.clear();
        QTest::mouseClick(e.part->button(TestPages::Compute), Qt::LeftButton);
        QVERIFY2(rig.env.seam.infos.isEmpty(), qPrintable(rig.env.seam.infos.join('|')));
        QCOMPARE(cellText(grid, 3, 8), QString("4.000"));
        QCOMPARE(cellText(grid, 3, 9), QString("0.000"));
        QTest::mouseClick(e.editor.saveButton(), Qt::LeftButton);
        QCOMPARE(e.editor.result(), int(QDialog::Accepted));
        QCOMPARE(Scalar(storedRow, {id}).toString(), QString("8.000/8.000/4.000/0.000"));
        QCOMPARE(Scalar("select sz6||'/'||sz7 from szwd where id=?", {id}).toString(), QString("不合格/合格"));
        QCOMPARE(oracle::Disagreements(id), QStringList());
    }

    // A stored record (one cycle, ten steps, every reading at its point's output) resumed after
    // the calibrator dropped out at step 6: 修改, 过程执行, "下一步" five times, steps 6-10
    // recorded at 8.000 mA, 提交数据. The question names 第1～5步: "保留" keeps their stored
    // readings as they were, so that computed and saved the first point holds its stored rising
    // 4.000 beside the new falling 8.000 (error by hand 8.000 − 4 = +4.000, hysteresis
    // |4.000 − 8.000| = 4.000); "清除" hands them back blank and nothing is saved; "返回" (the
    // box closed) keeps the window open until one of them is chosen.
    void resumedRunAsksAboutStoredReadings_data()
    {
        QTest::addColumn<QList<int>>("choices");
        QTest::addColumn<bool>("kept");
        QTest::newRow("保留") << QList<int>{0} << true;
        QTest::newRow("清除") << QList<int>{1} << false;
        QTest::newRow("返回, then 保留") << QList<int>{-1, 0} << true;
    }
    void resumedRunAsksAboutStoredReadings()
    {
        QFETCH(QList<int>, choices);
        QFETCH(bool, kept);
        SerialRig rig(qksim::SimCalibrator::Protocol::OldAscii, "QK3886A001", "QK3886", 1);
        QVERIFY(rig.ok);
        rig.state.pressureReadings = {"0"};
        rig.state.measureReadings = {"8.000"};
        const int id = storeRecordAtOutputs(config);
        QVERIFY(id > 0);
        const QString storedRow = QStringLiteral("select xz111||'/'||xz112||'/'||xz211||'/'||hcwc from szwd_subyljd4 "
                                                 "where fid=? and bzz='0.000'");
        QCOMPARE(Scalar(storedRow, {id}).toString(), QString("4.000/4.000/0.000/0.000"));

        YlbsqRig e(config, id, 1);
        QTableWidget *grid = e.part->readingGrid();
        for (int choice : choices)
            rig.env.seam.choices << choice;
        const qsizetype asked = rig.env.seam.questions.size();
        QStringList seen;
        RecordStepsSixToTenWhenOpen(QStringLiteral("8.000"), int(choices.size()), &seen);
        QTest::mouseClick(e.part->button(TestPages::Run), Qt::LeftButton);
        QStringList closes(choices.size() - 1, QStringLiteral("open"));
        QCOMPARE(seen, closes << QStringLiteral("closed"));
        QVERIFY2(rig.env.seam.infos.isEmpty(), qPrintable(rig.env.seam.infos.join('|')));
        const QStringList questions = rig.env.seam.questions.mid(asked);
        QCOMPARE(questions.size(), choices.size());
        for (const QString &question : questions)
            QVERIFY2(question.startsWith(QStringLiteral("第1～5步本次没有记录读数，记录中原有的读数保留吗？")),
                     qPrintable(question));
        for (int k = 0; k < 5; ++k) {
            QCOMPARE(cellText(grid, 3 + k, 2), kept ? kPointOutputs.at(k) : QString());
            QCOMPARE(cellText(grid, 3 + k, 3), QString("8.000"));
        }
        if (!kept) {
            QCOMPARE(Scalar(storedRow, {id}).toString(), QString("4.000/4.000/0.000/0.000"));
            return;
        }
        QTest::mouseClick(e.part->button(TestPages::Compute), Qt::LeftButton);
        QVERIFY2(rig.env.seam.infos.isEmpty(), qPrintable(rig.env.seam.infos.join('|')));
        QCOMPARE(cellText(grid, 3, 8), QString("4.000"));
        QCOMPARE(cellText(grid, 3, 9), QString("4.000"));
        QTest::mouseClick(e.editor.saveButton(), Qt::LeftButton);
        QCOMPARE(e.editor.result(), int(QDialog::Accepted));
        QCOMPARE(Scalar(storedRow, {id}).toString(), QString("4.000/8.000/4.000/4.000"));
    }

    // Readings recorded to the calibrator's resolution, a zero finer than the value format
    // ("4.0000" at "0.000"), keep every digit: a stored record reopened shows them as stored;
    // resumed after a dropout at step 6 (steps 6-10 recorded at "8.0000", "保留" for 1-5), the
    // kept and the new show as recorded side by side; computed and saved, then reopened and
    // saved again, the database holds them as recorded.
    void readingsKeepTheirDigits()
    {
        SerialRig rig(qksim::SimCalibrator::Protocol::OldAscii, "QK3886A001", "QK3886", 1);
        QVERIFY(rig.ok);
        rig.state.pressureReadings = {"0"};
        rig.state.measureReadings = {"8.0000"};
        const QStringList outputs{"4.0000", "8.0000", "12.0000", "16.0000", "20.0000"};
        const int id = storeRecordAtOutputs(config, outputs);
        QVERIFY(id > 0);
        const QString storedRow = QStringLiteral("select xz111||'/'||xz112 from szwd_subyljd4 where fid=? and bzz='0.000'");
        QCOMPARE(Scalar(storedRow, {id}).toString(), QString("4.0000/4.0000"));
        {
            YlbsqRig e(config, id, 1);
            QTableWidget *grid = e.part->readingGrid();
            for (int k = 0; k < 5; ++k)
                QCOMPARE(cellText(grid, 3 + k, 2), outputs.at(k));
            rig.env.seam.choices << 0; // 保留
            QStringList seen;
            RecordStepsSixToTenWhenOpen(QStringLiteral("8.0000"), 1, &seen);
            QTest::mouseClick(e.part->button(TestPages::Run), Qt::LeftButton);
            QCOMPARE(seen, QStringList{QStringLiteral("closed")});
            for (int k = 0; k < 5; ++k) {
                QCOMPARE(cellText(grid, 3 + k, 2), outputs.at(k));
                QCOMPARE(cellText(grid, 3 + k, 3), QString("8.0000"));
            }
            QTest::mouseClick(e.part->button(TestPages::Compute), Qt::LeftButton);
            QTest::mouseClick(e.editor.saveButton(), Qt::LeftButton);
            QVERIFY2(rig.env.seam.infos.isEmpty(), qPrintable(rig.env.seam.infos.join('|')));
            QCOMPARE(e.editor.result(), int(QDialog::Accepted));
        }
        QCOMPARE(Scalar(storedRow, {id}).toString(), QString("4.0000/8.0000"));
        YlbsqRig again(config, id, 1);
        QTest::mouseClick(again.editor.saveButton(), Qt::LeftButton);
        QCOMPARE(again.editor.result(), int(QDialog::Accepted));
        QCOMPARE(Scalar(storedRow, {id}).toString(), QString("4.0000/8.0000"));
    }

    void shippedBindingsFitTheEditor()
    {
        TestEnv env;
        YlbsqRig rig(config, 0, 0);
        QSqlQuery q(dm->ADOC);
        QVERIFY(q.exec(QStringLiteral("select bbname, lt1, lt2 from bb where fname='Tfmylbsqbj'")));
        QStringList templates;
        int rows = 0;
        while (q.next()) {
            ++rows;
            if (!templates.contains(q.value(0).toString()))
                templates << q.value(0).toString();
            QVERIFY2(reportfields::FindComponent(&rig.editor, q.value(1).toString()), qPrintable(q.value(1).toString()));
            int column = 0, row = 0;
            QVERIFY(reportfields::ParseBindingCell(q.value(2).toString(), &column, &row));
        }
        QVERIFY(rows > 40);
        templates.sort();
        QCOMPARE(templates, (QStringList{"压力变送器检定记录.xlsx", "压力变送器检定证书.xlsx"}));
    }
};

QK_TEST(TestYlbsqEditor)
#include "test_transmitter_editor.moc"
