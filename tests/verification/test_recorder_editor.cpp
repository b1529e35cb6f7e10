// The JJG 74 process recorder editor: its grids drawn and read back, its pages as the operator
// meets them without a calibrator (graduation, points, allowances from the permissible-error
// table, computations, what keeps a run from starting), and one record taken through the
// indication, recording and alarm runs of the simulated calibrator to the saved, reopened,
// copied, deleted and exported record. Expected values are worked out by hand in the comments.
#include "action_registry.h"
#include "dblink.h"
#include "editor_steps.h"
#include "recorder_actions.h"
#include "recorder_editor.h"
#include "recorder_grids.h"
#include "report_export.h"
#include "report_fields.h"
#include "test_env.h"
#include "test_registry.h"
#include "verification_editor.h"
#include "verification_hooks.h"
#include "verification_list.h"
#include "vf_fixture.h"
#include "vf_rig.h"
#include "xlsx_template.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace vftest;
using namespace recorder;

namespace {

using GygcRig = ModuleEditorRig<Tfmgygcbj>;

const QString kGygcRecordTemplate = QStringLiteral("工业过程测量记录仪检定记录.xlsx");

void useGygcModel(const QString &model, const QString &device)
{
    dm->Link->ModelCode = model;
    dm->Link->DeviceId = device;
    dm->Link->OutputModule.clear();
    dm->Link->BuildModelSignalTypes();
}

// A record ready for points: 0..100 ℃ on thermocouple K at 0°.
void describeGygc(GygcRig &rig, const QString &graduation = QStringLiteral("热电偶 K"))
{
    rig.set("lc0", "0");
    rig.set("lc1", "100");
    rig.set("fdh", graduation);
    rig.set("bcfs", "0° 恒温");
}

void pressButton(QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Block k (from 0) of a part: "point dlz | up1 up2 up3 | down1 down2 down3 | e h", "_" for a
// blank cell.
QString gygcBlock(const QTableWidget *grid, Part part, int k)
{
    const int r = BlockRow(part, k);
    const auto cell = [grid](int row, int column) {
        const QString text = cellText(grid, row, column);
        return text.isEmpty() ? QStringLiteral("_") : text;
    };
    return QStringList{cell(r, 1) + ' ' + cell(r, 2),
                       QStringList{cell(r, 3), cell(r + 1, 3), cell(r + 2, 3)}.join(' '),
                       QStringList{cell(r, 4), cell(r + 1, 4), cell(r + 2, 4)}.join(' '),
                       cell(r, 5) + ' ' + cell(r, 6)}
        .join(QStringLiteral(" | "));
}

QList<RecorderPoint> gygcPoints(const QStringList &values)
{
    QList<RecorderPoint> rows;
    QList<double> numbers;
    for (const QString &v : values)
        numbers << v.toDouble();
    if (!ReadingPoints(numbers, {}, &rows).ok)
        return {};
    return rows;
}

// Drives the run window once it is open. A reading run: at each step waits for the step's
// output on the wire, types the reading, "下一步", and "完成" after the last. A search run
// (alarm): at each step waits for the start value's output, types the found value over the
// output and records it ("记录(自动下一步)"), "完成" after the last. The outputs are left in
// *sent, what went wrong in *failure.
void driveGygcRunWhenOpen(const qksim::SimCalibrator &sim, const QStringList &values, bool search, QString *failure,
                   QStringList *sent)
{
    QTimer::singleShot(0, [&sim, values, search, failure, sent] {
        auto *run = qobject_cast<Tfmsc *>(QApplication::activeModalWidget());
        if (!run) {
            *failure = QStringLiteral("no run window");
            return;
        }
        // Earlier runs' outputs are on the wire already; the set-up adds one.
        const int before = int(named(sim, "OS").size());
        if (!waitFor([&] { return run->setUpFinished(); }, 10000))
            *failure = QStringLiteral("no set-up");
        for (int i = 0; failure->isEmpty() && i < values.size(); ++i) {
            if (!waitFor([&] { return named(sim, "OS").size() == before + 2 + i; }, 3000)) {
                *failure = QStringLiteral("no output at step %1").arg(i);
                break;
            }
            *sent << named(sim, "OS").last();
            if (search) {
                typeInto(run->outputEdit(), values.at(i));
                pressButton(run->recordButton());
            } else {
                typeInto(run->readingEdit(), values.at(i));
                if (i + 1 < values.size())
                    pressButton(run->nextButton());
            }
        }
        pressButton(run->finishButton());
        if (run->isVisible())
            run->reject();
    });
}

QStringList gygcOutputs(TBjb &link, const QStringList &values)
{
    link.SignalCode = QStringLiteral("20"); // the run's type K (closing left the outputs at 0 V)
    QStringList frames;
    for (const QString &v : values)
        frames << QStringLiteral(":OS:1:20:%1:").arg(link.FormatOutputValue(v.toDouble()));
    return frames;
}

} // namespace

// The grids drawn from their rows and read back.
class TestGygcGrids : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readingGrid_data()
    {
        QTest::addColumn<bool>("analog");
        QTest::addColumn<QString>("pointTitle");
        QTest::addColumn<QString>("readingTitle");
        QTest::newRow("digital") << false << "标准器示值/℃" << "      仪表示值℃";
        QTest::newRow("analog") << true << "仪表示值/℃" << "      标准器示值℃";
    }
    void readingGrid()
    {
        QFETCH(bool, analog);
        QFETCH(QString, pointTitle);
        QFETCH(QString, readingTitle);
        QTableWidget grid;
        QList<RecorderPoint> indication = gygcPoints({"0", "50", "100"});
        indication[0].dlz = "0";
        indication[1].dlz = "2.0225";
        indication[1].xz11 = "50.1";
        indication[1].xz22 = "断线"; // a note typed into a cell stays what it is
        indication[1].hcwc = "0.05";
        QList<RecorderPoint> recording = gygcPoints({"0", "100"});
        recording[1].xz21 = "99.9";
        RenderReadingGrid(&grid, indication, recording, analog, QStringLiteral("℃"), QStringLiteral("0.00"));
        QCOMPARE(grid.rowCount(), 32);
        QCOMPARE(grid.columnCount(), 7);
        QCOMPARE(cellText(&grid, 1, 1), pointTitle);
        QCOMPARE(cellText(&grid, 0, 3), readingTitle);
        QCOMPARE(cellText(&grid, 1, 2), QString("对应标称电量值/mV(Ω)"));
        QCOMPARE(cellText(&grid, 0, 5), QString("\n基本误差/℃"));
        QCOMPARE(grid.isColumnHidden(6), !analog);
        QCOMPARE(grid.rowSpan(2, 0), 15);
        QVERIFY(cellText(&grid, 17, 0).endsWith(QStringLiteral("  记\n  录\n  部\n  分")));
        QCOMPARE(grid.rowSpan(5, 1), 3);
        QCOMPARE(grid.property("FixedRows").toInt(), 2);
        // Indication formatted, "—" and notes as stored; recording as stored; empty blocks empty.
        QCOMPARE(gygcBlock(&grid, Part::Indication, 0), QString("0.00 0.000 | — — — | _ _ _ | _ _"));
        QCOMPARE(gygcBlock(&grid, Part::Indication, 1), QString("50.00 2.023 | 50.10 _ _ | _ 断线 _ | _ 0.05"));
        QCOMPARE(gygcBlock(&grid, Part::Indication, 2), QString("100.00 _ | _ _ _ | — — — | _ _"));
        QCOMPARE(gygcBlock(&grid, Part::Indication, 3), QString("_ _ | _ _ _ | _ _ _ | _ _"));
        QCOMPARE(gygcBlock(&grid, Part::Recording, 1), QString("100 _ | _ 99.9 _ | — — — | _ _"));
        QVERIFY(!(grid.item(5, 1)->flags() & Qt::ItemIsEditable));
        QVERIFY(grid.item(6, 3)->flags() & Qt::ItemIsEditable);

        // Read back: the blocks with a point, as shown.
        const QList<RecorderPoint> read = ReadReadingGrid(&grid, Part::Indication);
        QCOMPARE(read.size(), 3);
        QCOMPARE(read[1].bzz, QString("50.00"));
        QCOMPARE(read[1].xz11, QString("50.10"));
        QCOMPARE(read[1].xz22, QString("断线"));
        QCOMPARE(read[2].xz32, QString("—"));
        QCOMPARE(ReadReadingGrid(&grid, Part::Recording).size(), 2);
    }

    void alarmGrid()
    {
        QTableWidget grid;
        RenderAlarmGrid(&grid, {}, QStringLiteral("0.0"));
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(cellText(&grid, 0, 3), QString("设定点误差\n允许值"));
        QVERIFY(ReadAlarmGrid(&grid).isEmpty());
        RenderAlarmGrid(&grid, {AlarmRow{"10", "9.85", "", "±0.50", "0.1", "0.5", ""}, AlarmRow{"50"}},
                        QStringLiteral("0.0"));
        QCOMPARE(grid.rowCount(), 3);
        const QStringList first{cellText(&grid, 1, 0), cellText(&grid, 1, 1), cellText(&grid, 1, 2), cellText(&grid, 1, 3),
                                cellText(&grid, 1, 4), cellText(&grid, 1, 5), cellText(&grid, 1, 6)};
        // 9.85 to one decimal half away from zero: 9.9; the allowance text as stored.
        QCOMPARE(first, (QStringList{"10.0", "9.9", "", "±0.50", "0.1", "0.5", ""}));
        grid.item(2, 0)->setText(QString());
        const QList<AlarmRow> read = ReadAlarmGrid(&grid);
        QCOMPARE(read.size(), 1);
        QCOMPARE(read[0].yxwc, QString("0.5"));
    }
};

// The editor's pages as the operator uses them, without a calibrator.
class TestGygcEditor : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestEnv> env;
    const VerificationConfig config = GygcConfig();

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnv>();
        Hooks() = VerificationHooks();
        useGygcModel(QStringLiteral("416"), QString());
    }
    void cleanup() { env.reset(); }

    void pagesAndGraduation()
    {
        GygcRig rig(config, 0, 0);
        QCOMPARE(visibleTabs(rig.editor.pages()),
                 (QStringList{"基本信息", "指示、记录部分", "位式控制", "结论及其它信息"}));
        QCOMPARE(rig.editor.windowTitle(), QString("工业过程测量记录仪 "));
        QCOMPARE(rig.get("jdff"), QString("数字指示"));
        QCOMPARE(rig.get("jydz"), QString("均>20MΩ"));
        QCOMPARE(rig.get("jyqd"), QString("无击穿"));
        QCOMPARE(rig.get("wg"), QString("合格"));
        QCOMPARE(rig.editor.label("jdff")->text(), QString("设备类型"));
        // The buttons of the reading page, left to right.
        QLayout *bar = rig.part->readingGrid()->parentWidget()->layout()->itemAt(0)->layout();
        QStringList captions;
        for (int i = 0; i < bar->count(); ++i)
            if (auto *button = qobject_cast<QPushButton *>(bar->itemAt(i)->widget()))
                captions << button->text();
        QCOMPARE(captions, (QStringList{"检定点设定", "指示检定", "记录检定", "误差计算"}));

        // Sensors and the signals naming "V"; "mA无源" is not offered.
        auto *graduation = qobject_cast<QComboBox *>(rig.editor.control("fdh"));
        QStringList offered;
        for (int i = 0; i < graduation->count(); ++i)
            offered << graduation->itemText(i);
        QVERIFY(offered.contains("热电偶 K") && offered.contains("热电阻 Pt100"));
        QVERIFY(offered.contains("mA+24V") && offered.contains("mV") && offered.contains("V"));
        QVERIFY(!offered.contains("mA无源"));

        // A graduation of the list gives the range its unit; the kind and code by characters.
        graduation->setCurrentText("mA+24V");
        QCOMPARE(rig.get("lcdw"), QString("mA"));
        QCOMPARE(rig.editor.record().text("xh1"), QString("mA+24V"));
        QCOMPARE(rig.editor.record().text("xh2"), QString());
        QVERIFY(rig.editor.control("bcfs")->isHidden());
        graduation->setCurrentText("热电偶 K");
        QCOMPARE(rig.get("lcdw"), QString("℃"));
        QCOMPARE(rig.editor.record().text("xh1"), QString("热电偶"));
        QCOMPARE(rig.editor.record().text("xh2"), QString("K"));
        QVERIFY(!rig.editor.control("bcfs")->isHidden());
        // A text the list does not hold leaves the unit alone.
        rig.set("lcdw", "mV");
        graduation->setCurrentText("热电阻 Xy9");
        QCOMPARE(rig.get("lcdw"), QString("mV"));
        QCOMPARE(rig.editor.record().text("xh2"), QString("Xy9"));

        rig.set("lc0", "0");
        rig.set("lc1", "100");
        QCOMPARE(rig.get("lc"), QString("0～100mV"));

        // Leaving the class puts it into the verdict items that hold "符合".
        auto *accuracyClass = qobject_cast<QLineEdit *>(rig.editor.control("jddj"));
        accuracyClass->setText("0.5");
        Q_EMIT accuracyClass->editingFinished();
        QCOMPARE(rig.editor.verdictBox()->itemText(0), QString("符合0.5 级"));
        QCOMPARE(rig.editor.verdictBox()->itemText(2), QString("合格"));

        // The hysteresis column follows the device type; a reading typed into the grid stays.
        StorePoints(*rig.editor.memoryTable("r_temp"), gygcPoints({"0", "50"}));
        rig.part->RenderGrid(Tfmgygcbj::Reading);
        typeCell(rig.part->readingGrid(), 5, 3, "50.2");
        QVERIFY(rig.part->readingGrid()->isColumnHidden(6));
        rig.set("jdff", "模拟指示");
        QCOMPARE(cellText(rig.part->readingGrid(), 5, 3), QString("50.20"));
        QVERIFY(!rig.part->readingGrid()->isColumnHidden(6));
        QCOMPARE(cellText(rig.part->readingGrid(), 1, 1), QString("仪表示值/mV"));
    }

    // Five points over 0..100 in both parts; the nominal values of type K from the shipped
    // table (50 ℃: 2.023 mV); more than five refused, nothing changed.
    void readingPoints()
    {
        GygcRig rig(config, 0, 0);
        describeGygc(rig);
        acceptPointDialogWhenOpen([](PointDialog *dialog) {
            QCOMPARE(dialog->PointCount(), 5);
            QVERIFY(!static_cast<Tfmjlcbj *>(dialog)->ejdd->isEnabled());
        });
        pressButton(rig.part->button(Tfmgygcbj::Reading, TestPages::Points));
        QTableWidget *grid = rig.part->readingGrid();
        QCOMPARE(gygcBlock(grid, Part::Indication, 0), QString("0.00 0.000 | — — — | _ _ _ | _ _"));
        QCOMPARE(gygcBlock(grid, Part::Indication, 2), QString("50.00 2.023 | _ _ _ | _ _ _ | _ _"));
        QCOMPARE(gygcBlock(grid, Part::Indication, 4), QString("100.00 4.096 | _ _ _ | — — — | _ _"));
        QCOMPARE(gygcBlock(grid, Part::Recording, 2), QString("50 2.023 | _ _ _ | _ _ _ | _ _"));
        QCOMPARE(rig.editor.memoryTable("r_temp3")->rowCount(), 5);
        QVERIFY(env->seam.infos.isEmpty());

        // Six points: refused with a message, the five stay.
        acceptPointDialogWhenOpen([](PointDialog *dialog) {
            static_cast<Tfmjlcbj *>(dialog)->ejdd->setValue(6);
            dialog->ComputePoints();
        });
        pressButton(rig.part->button(Tfmgygcbj::Reading, TestPages::Points));
        QCOMPARE(env->seam.infos, QStringList{"指示部分和记录部分各最多容纳5个检定点，现有6个，请删除多余的检定点！"});
        QCOMPARE(rig.editor.memoryTable("r_temp")->rowCount(), 5);
        QCOMPARE(gygcBlock(grid, Part::Indication, 2), QString("50.00 2.023 | _ _ _ | _ _ _ | _ _"));

        // A point beyond type K's table (1372 ℃) is named; no value 0 is made up.
        env->seam.infos.clear();
        rig.set("lc1", "1400");
        acceptPointDialogWhenOpen();
        pressButton(rig.part->button(Tfmgygcbj::Reading, TestPages::Points));
        QCOMPARE(env->seam.infos, QStringList{"温度 1400℃ 超出了 K 分度表的范围，无法计算标称电量值！"});
        QCOMPARE(gygcBlock(grid, Part::Indication, 2), QString("50.00 2.023 | _ _ _ | _ _ _ | _ _"));

        // An electrical signal has no nominal values; the alarm points at 10, 50 and 90 %.
        env->seam.infos.clear();
        rig.set("fdh", "mV");
        rig.set("lc1", "100");
        acceptPointDialogWhenOpen();
        pressButton(rig.part->button(Tfmgygcbj::Reading, TestPages::Points));
        QCOMPARE(gygcBlock(grid, Part::Indication, 1), QString("25.00 _ | _ _ _ | _ _ _ | _ _"));
        acceptPointDialogWhenOpen();
        pressButton(rig.part->button(Tfmgygcbj::Alarm, TestPages::Points));
        QTableWidget *alarm = rig.part->alarmGrid();
        QCOMPARE(alarm->rowCount(), 4);
        QCOMPARE(QStringList({cellText(alarm, 1, 0), cellText(alarm, 2, 0), cellText(alarm, 3, 0)}),
                 (QStringList{"10.00", "50.00", "90.00"}));
        QVERIFY(env->seam.infos.isEmpty());
    }

    void pointChecks_data()
    {
        QTest::addColumn<QString>("lc1");
        QTest::addColumn<QString>("graduation");
        QTest::addColumn<QString>("compensation");
        QTest::addColumn<QString>("message");
        QTest::newRow("range incomplete") << "" << "热电偶 K" << "0° 恒温" << "请输入正确的量程下限和上限，以及量程单位";
        QTest::newRow("range not a number") << "1OO" << "热电偶 K" << "0° 恒温" << "“量程上限”中的“1OO”不是有效的数字！";
        QTest::newRow("no graduation") << "100" << "" << "0° 恒温" << "请选择分度号!";
        QTest::newRow("no compensation") << "100" << "热电偶 K" << "" << "请选择补偿方式!";
    }
    void pointChecks()
    {
        QFETCH(QString, lc1);
        QFETCH(QString, graduation);
        QFETCH(QString, compensation);
        QFETCH(QString, message);
        GygcRig rig(config, 0, 0);
        rig.set("lcdw", "℃");
        rig.set("lc0", "0");
        rig.set("lc1", lc1);
        rig.set("fdh", graduation);
        rig.set("bcfs", compensation);
        for (int page : {int(Tfmgygcbj::Reading), int(Tfmgygcbj::Alarm)}) {
            env->seam.infos.clear();
            rig.editor.pages()->setCurrentIndex(2);
            acceptPointDialogWhenOpen();
            pressButton(rig.part->button(Tfmgygcbj::Page(page), TestPages::Points));
            QCoreApplication::processEvents(); // the dialog step, pending since no dialog opened
            QCOMPARE(env->seam.infos, QStringList{message});
            QCOMPARE(rig.editor.pages()->currentIndex(), 0);
        }
        QCOMPARE(rig.editor.memoryTable("r_temp")->rowCount(), 0);
        QCOMPARE(rig.editor.memoryTable("r_temp1")->rowCount(), 0);
    }

    // The allowances from a row of gygcwc (fixture rows: the shipped table is empty).
    void allowances_data()
    {
        QTest::addColumn<QString>("jdff");
        QTest::addColumn<QString>("jddj");
        QTest::addColumn<QString>("sfsj");
        QTest::addColumn<QString>("expected"); // zdyxwc bd0 lmd bd1, or the message
        // Span 100, zs 0.5, jl 1.0: ±0.5, ±1; first 100·0.5/200 = 0.25, 100·0.5/100 = 0.5;
        // later 100·0.5·0.008 = 0.4, 100·1.0·0.008 = 0.8.
        QTest::newRow("first") << "数字指示" << "0.5" << "是" << "±0.5 ±1 0.25 0.5";
        QTest::newRow("later") << "数字指示" << "0.5" << "否" << "±0.5 ±1 0.4 0.8";
        // Analog class 1.0 (zs 1.0, jl 1.5): ±1, ±1.5; later 0.8, 100·1.5·0.008 = 1.2.
        QTest::newRow("analog later") << "模拟指示" << "1.0" << "否" << "±1 ±1.5 0.8 1.2";
        QTest::newRow("no row") << "数字指示" << "0.2" << "是" << "系统无法自动计算，请手工输入！";
        QTest::newRow("row of the other type") << "模拟指示" << "0.5" << "是" << "系统无法自动计算，请手工输入！";
        QTest::newRow("no first-verification answer")
            << "数字指示" << "0.5" << "" << "请输入正确的量程下限和上限，精度等级，是否首检以及设备类型！";
    }
    void allowances()
    {
        QFETCH(QString, jdff);
        QFETCH(QString, jddj);
        QFETCH(QString, sfsj);
        QFETCH(QString, expected);
        QVERIFY(Exec("insert into gygcwc (lx, jddj, zs, jl) values ('数字指示', '0.5', 0.5, 1.0)"));
        QVERIFY(Exec("insert into gygcwc (lx, jddj, zs, jl) values ('模拟指示', '1.0', 1.0, 1.5)"));
        GygcRig rig(config, 0, 0);
        rig.set("lc0", "0");
        rig.set("lc1", "100");
        rig.set("jdff", jdff);
        rig.set("jddj", jddj);
        rig.set("sfsj", sfsj);
        rig.set("zdyxwc", "kept");
        rig.editor.pages()->setCurrentIndex(3);
        pressButton(rig.part->allowanceButton());
        const QString got = QStringList{rig.get("zdyxwc"), rig.get("bd0"), rig.get("lmd"), rig.get("bd1")}.join(' ');
        if (expected.startsWith(QStringLiteral("±"))) {
            QVERIFY2(env->seam.infos.isEmpty(), qPrintable(env->seam.infos.join('|')));
            QCOMPARE(got, expected);
            // The second "计算" gives the same.
            rig.set("bd0", "");
            pressButton(rig.part->recordingAllowanceButton());
            QCOMPARE(rig.get("bd0"), expected.section(' ', 1, 1));
        } else {
            QCOMPARE(env->seam.infos, QStringList{expected});
            QCOMPARE(rig.get("zdyxwc"), QString("kept"));
        }
    }

    // Readings typed into the grid and "误差计算"; a blank reading stops the computation.
    void readingErrors()
    {
        GygcRig rig(config, 0, 0);
        rig.set("lcdw", "℃");
        StorePoints(*rig.editor.memoryTable("r_temp"), gygcPoints({"0", "50"}));
        StorePoints(*rig.editor.memoryTable("r_temp3"), gygcPoints({"0", "50"}));
        rig.part->RenderGrid(Tfmgygcbj::Reading);
        QTableWidget *grid = rig.part->readingGrid();
        // Indication, 0: down 0.2 0.1 0.1 → e −0.2, h |−0.4|/3 = 0.13; 50: up 50.3 50.1 49.7
        // → −0.3, then 0.3 of equal size keeps −0.3; h |(50.3−50)+(50.1−50)+(49.7−50)|/3 = 0.03.
        const QStringList indication{"0.2", "0.1", "0.1", "50.3", "50.1", "49.7"};
        const QStringList recording{"0", "0", "0", "50", "50", ""};
        for (int i = 0; i < 3; ++i) {
            typeCell(grid, 2 + i, 4, indication[i]);
            typeCell(grid, 5 + i, 3, indication[3 + i]);
            typeCell(grid, 17 + i, 4, recording[i]);
            if (!recording[3 + i].isEmpty())
                typeCell(grid, 20 + i, 3, recording[3 + i]);
        }
        pressButton(rig.part->button(Tfmgygcbj::Reading, TestPages::Compute));
        QCOMPARE(env->seam.infos,
                 QStringList{"记录部分 被检点 50 的“上行程第三次”尚未填写，请填写后再计算（空白不按 0 计）！"});
        QCOMPARE(grid->currentRow(), 22);
        QCOMPARE(grid->currentColumn(), 3);
        QCOMPARE(cellText(grid, 2, 5), QString()); // nothing written
        QCOMPARE(rig.get("sjzdwc"), QString());

        env->seam.infos.clear();
        typeCell(grid, 22, 3, "50");
        pressButton(rig.part->button(Tfmgygcbj::Reading, TestPages::Compute));
        QVERIFY(env->seam.infos.isEmpty());
        QCOMPARE(gygcBlock(grid, Part::Indication, 0), QString("0.00 _ | — — — | 0.2 0.1 0.1 | -0.20 0.13"));
        QCOMPARE(gygcBlock(grid, Part::Indication, 1), QString("50.00 _ | 50.3 50.1 49.7 | — — — | -0.30 0.03"));
        QCOMPARE(gygcBlock(grid, Part::Indication, 2), QString("_ _ | _ _ _ | _ _ _ | 0.00 0.00"));
        QCOMPARE(rig.get("sjzdwc"), QString("-0.3"));
        QCOMPARE(rig.get("sz7"), QString("0.13"));
        QCOMPARE(rig.get("xszbdl"), QString("0"));
        QCOMPARE(rig.get("sz6"), QString("0"));
    }

    // The alarm allowances: a digital instrument or a scale longer than 140 mm takes the
    // indication allowance, a shorter analog scale twice it and 1.5 times it.
    void alarmErrors_data()
    {
        QTest::addColumn<QString>("jdff");
        QTest::addColumn<QString>("fbl");
        QTest::addColumn<QString>("results"); // columns 3 to 6 of the set point, or the message
        // 50 with 50.4 / 49.8: (50.4 + 49.8)/2 − 50 = 0.1, |50.4 − 49.8| = 0.6; MPE 0.5.
        QTest::newRow("digital") << "数字指示" << "" << "±0.5 0.10 0.5 0.60";
        QTest::newRow("analog 140") << "模拟指示" << "140" << "±1 0.10 0.75 0.60";
        QTest::newRow("analog 140.1") << "模拟指示" << "140.1" << "±0.5 0.10 0.5 0.60";
        QTest::newRow("analog without scale length") << "模拟指示" << "" << "在基本信息页面请输入标尺长度！";
        QTest::newRow("scale length text") << "模拟指示" << "14O" << "标尺长度仅输入数字！“标尺长度”中的“14O”不是有效的数字！";
    }
    void alarmErrors()
    {
        QFETCH(QString, jdff);
        QFETCH(QString, fbl);
        QFETCH(QString, results);
        GygcRig rig(config, 0, 0);
        rig.set("jdff", jdff);
        rig.set("fbl", fbl);
        rig.set("zdyxwc", "±0.5");
        StoreAlarmRows(*rig.editor.memoryTable("r_temp1"), AlarmPoints({50}));
        rig.part->RenderGrid(Tfmgygcbj::Alarm);
        QTableWidget *grid = rig.part->alarmGrid();
        typeCell(grid, 1, 1, "50.4");
        typeCell(grid, 1, 2, "49.8");
        pressButton(rig.part->button(Tfmgygcbj::Alarm, TestPages::Compute));
        const QString got = QStringList{cellText(grid, 1, 3), cellText(grid, 1, 4), cellText(grid, 1, 5),
                                        cellText(grid, 1, 6)}.join(' ');
        if (results.startsWith(QStringLiteral("±"))) {
            QVERIFY(env->seam.infos.isEmpty());
            QCOMPARE(got, results);
        } else {
            QCOMPARE(env->seam.infos, QStringList{results});
            QCOMPARE(got, QString("   "));
        }
    }

    // An alarm switching value typed with a letter O or full-width digits is refused by 保存 in
    // the words of 误差计算, at its cell, nothing saved; corrected, 50 with 50.4 / 49.8 gives by
    // hand (50.4 + 49.8)/2 − 50 = 0.10 and |50.4 − 49.8| = 0.60, and the record saves them.
    void mistypedSwitchingValueIsRefusedThenCorrectedSaves()
    {
        GygcRig rig(config, 0, 0);
        rig.set("jdff", "数字指示");
        rig.set("zdyxwc", "±0.5");
        StoreAlarmRows(*rig.editor.memoryTable("r_temp1"), AlarmPoints({50}));
        rig.part->RenderGrid(Tfmgygcbj::Alarm);
        QTableWidget *grid = rig.part->alarmGrid();
        typeCell(grid, 1, 2, "49.8");
        const int before = Scalar("select count(*) from szwd").toInt();
        for (const QString typed : {QStringLiteral("5O.4"), QStringLiteral("５０.４")}) {
            env->seam.infos.clear();
            typeCell(grid, 1, 1, typed);
            rig.editor.pages()->setCurrentIndex(0);
            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QVERIFY(rig.editor.isVisible());
            QCOMPARE(env->seam.infos,
                     QStringList{QStringLiteral("设定点 50.00 的“上切换值”中的“") + typed + QStringLiteral("”不是有效的数字！")});
            QCOMPARE(rig.editor.pages()->currentWidget(), grid->parentWidget());
            QCOMPARE(grid->currentRow(), 1);
            QCOMPARE(grid->currentColumn(), 1);
            QCOMPARE(Scalar("select count(*) from szwd").toInt(), before);
        }
        typeCell(grid, 1, 1, "50.4");
        pressButton(rig.part->button(Tfmgygcbj::Alarm, TestPages::Compute));
        QCOMPARE(cellText(grid, 1, 4), QString("0.10"));
        QCOMPARE(cellText(grid, 1, 6), QString("0.60"));
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QVERIFY(!rig.editor.isVisible());
        QCOMPARE(Scalar("select count(*) from szwd").toInt(), before + 1);
        QCOMPARE(Scalar("select qhz1||'/'||qhz2 from szwd_sub2 where fid=(select max(id) from szwd)").toString(),
                 QString("50.4/49.8"));
    }

    // What keeps a run from starting: the refusal, and no run window.
    void runRefusals_data()
    {
        QTest::addColumn<int>("run"); // 0 indication, 1 recording, 2 alarm
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("pointList");
        QTest::addColumn<QString>("graduation");
        QTest::addColumn<QString>("message");
        const QStringList some{"0", "50", "100"};
        QTest::newRow("not linked") << 0 << "" << "416" << some << "热电偶 K" << "设备尚未联机，无法继续！";
        QTest::newRow("modular without module") << 0 << "026A1" << "026" << some << "热电偶 K"
                                                << "请退出本界面，重新选择通道后继续！";
        // The recording run does not ask for the channel.
        QTest::newRow("recording without points") << 1 << "026A1" << "026" << QStringList{} << "热电偶 K"
                                                  << "请选择需要检定的量程及检定点！";
        QTest::newRow("set points before the link") << 2 << "" << "416" << QStringList{} << "热电偶 K"
                                                    << "请选择需要检定的量程及检定点！";
        QTest::newRow("no graduation") << 2 << "416A1" << "416" << some << "" << "请选择分度号！";
        QTest::newRow("graduation not offered") << 1 << "416A1" << "416" << some << "热电偶 Z9"
                                                << "当前标准设备不提供“热电偶 Z9”信号，无法执行检定过程！";
        QTest::newRow("a single point") << 0 << "416A1" << "416" << QStringList{"50"} << "热电偶 K"
                                        << "没有需要执行的检定步骤！";
    }
    void runRefusals()
    {
        QFETCH(int, run);
        QFETCH(QString, device);
        QFETCH(QString, model);
        QFETCH(QStringList, pointList);
        QFETCH(QString, graduation);
        QFETCH(QString, message);
        useGygcModel(model, device);
        GygcRig rig(config, 0, 0);
        describeGygc(rig, graduation);
        StorePoints(*rig.editor.memoryTable("r_temp"), gygcPoints(pointList));
        StorePoints(*rig.editor.memoryTable("r_temp3"), gygcPoints(pointList));
        QList<double> numbers;
        for (const QString &p : pointList)
            numbers << p.toDouble();
        StoreAlarmRows(*rig.editor.memoryTable("r_temp1"), AlarmPoints(numbers));
        rig.part->reload(); // the grids show the points, as after setting them
        bool windowOpened = false;
        // Bound to the editor: a refused run leaves the check pending, and it must not reach
        // a later test's window.
        QTimer::singleShot(0, &rig.editor, [&] {
            if (auto *window = qobject_cast<Tfmsc *>(QApplication::activeModalWidget())) {
                windowOpened = true;
                window->reject();
            }
        });
        QPushButton *buttons[] = {rig.part->button(Tfmgygcbj::Reading, TestPages::Run), rig.part->recordingRunButton(),
                                  rig.part->button(Tfmgygcbj::Alarm, TestPages::Run)};
        pressButton(buttons[run]);
        QVERIFY(!windowOpened);
        QCOMPARE(env->seam.infos, QStringList{message});
    }

    // How each run prepares the run window: the output type of the graduation, the 24 V loop
    // for "mA+24V", the search mode for an analog instrument and always for the alarm run
    // (which starts off its set points), the compensation of a thermocouple, the unit label
    // and the steps. Nothing is linked, so the window closes itself unfinished.
    void runWindowSettings_data()
    {
        QTest::addColumn<int>("run"); // 0 indication, 1 recording, 2 alarm
        QTest::addColumn<QString>("graduation");
        QTest::addColumn<QString>("jdff");
        QTest::addColumn<QString>("expected"); // type loop search offset compensation unit steps
        QTest::newRow("digital thermocouple") << 0 << "热电偶 K" << "数字指示" << "热电偶 K|0|0|0|0° 恒温|℃|12";
        QTest::newRow("analog thermocouple") << 1 << "热电偶 K" << "模拟指示" << "热电偶 K|0|1|0|0° 恒温|℃|12";
        QTest::newRow("loop current") << 0 << "mA+24V" << "数字指示" << "mA+24V|1|0|0||mA|12";
        QTest::newRow("alarm on a resistance thermometer")
            << 2 << "热电阻 Pt100" << "数字指示" << "热电阻 Pt100|0|1|1||℃|6";
    }
    void runWindowSettings()
    {
        QFETCH(int, run);
        QFETCH(QString, graduation);
        QFETCH(QString, jdff);
        QFETCH(QString, expected);
        useGygcModel(QStringLiteral("416"), QStringLiteral("416A1"));
        GygcRig rig(config, 0, 0);
        describeGygc(rig, graduation);
        rig.set("jdff", jdff);
        StorePoints(*rig.editor.memoryTable("r_temp"), gygcPoints({"0", "50", "100"}));
        StorePoints(*rig.editor.memoryTable("r_temp3"), gygcPoints({"0", "50", "100"}));
        StoreAlarmRows(*rig.editor.memoryTable("r_temp1"), AlarmPoints({10, 50, 90}));
        rig.part->reload();
        QString seen;
        QTimer::singleShot(0, &rig.editor, [&] {
            if (auto *window = qobject_cast<Tfmsc *>(QApplication::activeModalWidget())) {
                seen = QStringList{window->SignalType.Name, QString::number(window->LoopPower),
                                   QString::number(window->SearchMode), QString::number(window->AutoOffset),
                                   window->Compensation, window->ldw->text(), QString::number(window->r_sub.size())}
                           .join('|');
                window->reject();
            }
        });
        QPushButton *buttons[] = {rig.part->button(Tfmgygcbj::Reading, TestPages::Run), rig.part->recordingRunButton(),
                                  rig.part->button(Tfmgygcbj::Alarm, TestPages::Run)};
        pressButton(buttons[run]);
        QCOMPARE(env->seam.infos, QStringList());
        QCOMPARE(seen, expected);
        // Closed unfinished: nothing written back.
        QCOMPARE(rig.editor.memoryTable("r_temp")->value(1, "xz11"), QString());
        QCOMPARE(rig.editor.memoryTable("r_temp1")->value(0, "qhz1"), QString());
    }

    // The menu action opens the module's list, one window however often it is chosen.
    void menuActionOpensTheList()
    {
        RegisterRecorderActions();
        const auto open = ActionRegistry::instance().find(QStringLiteral("act_ec_gygc"));
        QVERIFY(open);
        open();
        open();
        QList<VerificationList *> lists;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *list = qobject_cast<VerificationList *>(w); list && list->isVisible())
                lists << list;
        QCOMPARE(lists.size(), 1);
        QCOMPARE(lists.first()->windowTitle(), QString("工业过程测量记录仪"));
        QCOMPARE(lists.first()->objectName(), QString("Tfmgygc"));
        lists.first()->close();
    }

    // Every shipped binding names a control the editor has.
    void shippedBindingsFitTheEditor()
    {
        GygcRig rig(config, 0, 0);
        QSqlQuery q(dm->ADOC);
        QVERIFY(q.exec(QStringLiteral("select bbname, lt1, lt2 from bb where fname='fmgygcbj'")));
        QStringList templates;
        int rows = 0;
        while (q.next()) {
            ++rows;
            if (!templates.contains(q.value(0).toString()))
                templates << q.value(0).toString();
            QVERIFY2(reportfields::FindComponent(&rig.editor, q.value(1).toString()), qPrintable(q.value(1).toString()));
        }
        QVERIFY(rows > 40);
        templates.sort();
        QCOMPARE(templates, (QStringList{"工业过程测量记录仪检定记录.xlsx", "工业过程测量记录仪检定证书.xlsx"}));
        QCOMPARE(Scalar("select count(*) from gygcwc").toInt(), 0); // shipped empty
    }
};

// One record from points through the three runs of the simulated calibrator (answers cut at
// every byte) to save, reopen, copy, delete and the export read back.
class TestGygcRecord : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void userPath()
    {
        SerialRig rig;
        QVERIFY(rig.ok);
        rig.env.seam.documentsOpen = false;
        Hooks() = VerificationHooks();
        QVERIFY(installShippedTemplate(kGygcRecordTemplate));
        const VerificationConfig config = GygcConfig();
        VerificationList list(config);
        list.setAttribute(Qt::WA_DeleteOnClose, false);
        list.show();

        int id = 0;
        {
            auto editor = std::make_unique<GygcRig>(config, 0, 0);
            describeGygc(*editor);
            editor->set("sbmc", "记录仪");
            editor->set("xhgg", "XR-1");
            editor->set("zdyxwc", "±0.5");
            acceptPointDialogWhenOpen();
            pressButton(editor->part->button(Tfmgygcbj::Reading, TestPages::Points));
            QTableWidget *grid = editor->part->readingGrid();

            // Indication run of a digital instrument: 5 points, four steps a series, 24 in all;
            // each outputs its point, the instrument's indication typed. Every reading is the
            // point + 0.1 but the second step of series 2 (50 on the way down) reads 50.3.
            const QStringList order{"25", "50", "75", "100", "75", "50", "25", "0", "25", "50", "75", "100",
                                    "75", "50", "25", "0",  "25", "50", "75", "100", "75", "50", "25", "0"};
            QStringList readings, sent;
            for (int i = 0; i < order.size(); ++i)
                readings << QString::number(order[i].toDouble() + (i == 5 ? 0.3 : 0.1));
            QString failure;
            driveGygcRunWhenOpen(rig.sim, readings, false, &failure, &sent);
            pressButton(editor->part->button(Tfmgygcbj::Reading, TestPages::Run));
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            QCOMPARE(sent, gygcOutputs(rig.link, order));
            QCOMPARE(named(rig.sim, "OS").first(), QString(":OS:1:20:0:1:0:")); // type K, 0° fixed
            QCOMPARE(gygcBlock(grid, Part::Indication, 0), QString("0.00 0.000 | — — — | 0.10 0.10 0.10 | _ _"));
            QCOMPARE(gygcBlock(grid, Part::Indication, 2), QString("50.00 2.023 | 50.10 50.10 50.10 | 50.30 50.10 50.10 | _ _"));
            QCOMPARE(gygcBlock(grid, Part::Indication, 4), QString("100.00 4.096 | 100.10 100.10 100.10 | — — — | _ _"));

            // A correction typed into the indication part outlives the recording run.
            typeCell(grid, BlockRow(Part::Indication, 1), 3, "25.3");

            // Recording run: the same 24 steps; all on the point but 74.8 at 75 in series 1.
            QStringList recorded;
            for (int i = 0; i < order.size(); ++i)
                recorded << (i == 2 ? QStringLiteral("74.8") : order[i]);
            sent.clear();
            driveGygcRunWhenOpen(rig.sim, recorded, false, &failure, &sent);
            pressButton(editor->part->recordingRunButton());
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            QCOMPARE(sent, gygcOutputs(rig.link, order));
            // Recorded values stay as typed.
            QCOMPARE(gygcBlock(grid, Part::Recording, 3), QString("75 3.059 | 74.8 75 75 | 75 75 75 | _ _"));
            QCOMPARE(gygcBlock(grid, Part::Indication, 1), QString("25.00 1.000 | 25.30 25.10 25.10 | 25.10 25.10 25.10 | _ _"));

            // Errors, by hand: indication 0: down 0.1 ×3 → e −0.1, h 0.1; 25 and 75: −0.1, 0;
            // 50: −0.1 … −0.3 → −0.3, h |(50.1−50.3)|/3 = 0.07; 100: −0.1, 0.1. Recording 75:
            // 0.2, h |74.8−75|/3 = 0.07; the others 0.
            pressButton(editor->part->button(Tfmgygcbj::Reading, TestPages::Compute));
            QVERIFY2(rig.env.seam.infos.isEmpty(), qPrintable(rig.env.seam.infos.join('|')));
            QCOMPARE(cellText(grid, BlockRow(Part::Indication, 0), 5) + ' ' + cellText(grid, BlockRow(Part::Indication, 0), 6),
                     QString("-0.10 0.10"));
            QCOMPARE(cellText(grid, BlockRow(Part::Indication, 2), 5) + ' ' + cellText(grid, BlockRow(Part::Indication, 2), 6),
                     QString("-0.30 0.07"));
            QCOMPARE(cellText(grid, BlockRow(Part::Recording, 3), 5) + ' ' + cellText(grid, BlockRow(Part::Recording, 3), 6),
                     QString("0.20 0.07"));
            QCOMPARE(editor->get("sjzdwc"), QString("-0.3"));
            QCOMPARE(editor->get("sz7"), QString("0.1"));
            QCOMPARE(editor->get("xszbdl"), QString("0.2"));
            QCOMPARE(editor->get("sz6"), QString("0.07"));

            // Alarm run: set points 10, 50, 90, two steps each, searched from the set point
            // − 2 (upper switching) and + 2 (lower switching); the found values recorded.
            acceptPointDialogWhenOpen();
            pressButton(editor->part->button(Tfmgygcbj::Alarm, TestPages::Points));
            sent.clear();
            driveGygcRunWhenOpen(rig.sim, {"10.2", "9.8", "50.4", "49.8", "90.1", "89.7"}, true, &failure, &sent);
            pressButton(editor->part->button(Tfmgygcbj::Alarm, TestPages::Run));
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            QCOMPARE(sent, gygcOutputs(rig.link, {"8", "12", "48", "52", "88", "92"}));
            QCOMPARE(rig.env.seam.infos, QStringList{"任务完成！"});
            rig.env.seam.infos.clear();
            QTableWidget *alarm = editor->part->alarmGrid();
            QCOMPARE(cellText(alarm, 2, 1) + ' ' + cellText(alarm, 2, 2), QString("50.40 49.80"));
            // 50: (50.4 + 49.8)/2 − 50 = 0.1, |0.6|; 90: (90.1 + 89.7)/2 − 90 = −0.1, 0.4.
            pressButton(editor->part->button(Tfmgygcbj::Alarm, TestPages::Compute));
            QVERIFY(rig.env.seam.infos.isEmpty());
            QCOMPARE(QStringList({cellText(alarm, 2, 3), cellText(alarm, 2, 4), cellText(alarm, 2, 5), cellText(alarm, 2, 6)}),
                     (QStringList{"±0.5", "0.10", "0.5", "0.60"}));
            QCOMPARE(cellText(alarm, 3, 4), QString("-0.10"));

            pressButton(editor->editor.saveButton());
            QCOMPARE(editor->editor.result(), int(QDialog::Accepted));
            id = editor->editor.record().id();
        }
        QVERIFY(id > 0);
        QCOMPARE(Scalar("select djlx||'/'||xh1||'/'||xh2||'/'||lc||'/'||sjzdwc from szwd where id=?", {id}).toString(),
                 QString("工业过程/热电偶/K/0～100℃/-0.3"));
        QCOMPARE(Scalar("select count(*) from szwd_subgygc1 where fid=?", {id}).toInt(), 5);
        QCOMPARE(Scalar("select count(*) from szwd_subgygc3 where fid=?", {id}).toInt(), 5);
        QCOMPARE(Scalar("select count(*) from szwd_sub2 where fid=?", {id}).toInt(), 3);
        QCOMPARE(Scalar("select xz12||'/'||wc||'/'||hcwc from szwd_subgygc1 where fid=? and bzz='50.00'", {id}).toString(),
                 QString("50.30/-0.30/0.07"));
        QCOMPARE(Scalar("select xz11||'/'||xz32 from szwd_subgygc1 where fid=? and bzz='0.00'", {id}).toString(),
                 QString("—/0.10"));
        QCOMPARE(Scalar("select qhz1||'/'||qhz2||'/'||wc||'/'||yxwc from szwd_sub2 where fid=? and sdd='50.00'", {id})
                     .toString(),
                 QString("50.40/49.80/±0.5/0.5"));
        QCOMPARE(Scalar("select count(*) from sjb where mc='记录仪' and xhgg='XR-1'").toInt(), 1);

        // Reopened: the same cells; then the export through "打印", read back.
        {
            GygcRig reopened(config, id, 1);
            QTableWidget *grid = reopened.part->readingGrid();
            QCOMPARE(gygcBlock(grid, Part::Indication, 2), QString("50.00 2.023 | 50.10 50.10 50.10 | 50.30 50.10 50.10 | -0.30 0.07"));
            QCOMPARE(gygcBlock(grid, Part::Recording, 3), QString("75 3.059 | 74.8 75 75 | 75 75 75 | 0.20 0.07"));
            QCOMPARE(cellText(reopened.part->alarmGrid(), 3, 2), QString("89.70"));
            QCOMPARE(reopened.get("sz6"), QString("0.07"));
            QVERIFY(printWithTemplate(reopened.editor, kGygcRecordTemplate));
            // The reading grid from row 17, three rows a block; the alarm grid from row 49 (the
            // headings repeated where a grid goes on over a page left out).
            const QVector<QStringList> book = recordRows(rig.env.seam.documents.last());
            QCOMPARE(book.value(23).value(1), QString("50.00"));
            QCOMPARE(book.value(23).value(2), QString("2.023"));
            QCOMPARE(book.value(23).value(4), QString("50.30"));
            QCOMPARE(book.value(23).value(5), QString("-0.30"));
            QCOMPARE(book.value(17).value(3), QString("—"));
            QCOMPARE(book.value(41).value(3), QString("74.8"));  // recording block 4 (75), upward 1
            QCOMPARE(book.value(41).value(5), QString("0.20"));
            QCOMPARE(book.value(50).value(0), QString("50.00"));
            QCOMPARE(book.value(50).value(6), QString("0.60"));
            QCOMPARE(book.value(54).value(5), QString("-0.3"));  // 指示实际误差
            QCOMPARE(book.value(55).value(7), QString("0.07"));  // 记录实际回差
            QCOMPARE(book.value(14).value(0), QString("指示、记录部分")); // the template's text stays
        }

        // The list finds it; a copy through the list takes the rows under new numbers.
        QVERIFY(list.FindRecords());
        QCOMPARE(list.q_show()->rowCount(), 1);
        list.grid()->setCurrentIndex(list.q_show()->index(0, 0));
        int copy = 0;
        QTimer::singleShot(0, &list, [&copy] {
            auto *editor = qobject_cast<VerificationEditor *>(QApplication::activeModalWidget());
            if (!editor)
                return;
            QCOMPARE(cellText(Tfmgygcbj::of(*editor)->readingGrid(), 8, 4), QString("50.30"));
            QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
            copy = editor->record().id();
        });
        list.CopyRecord();
        QVERIFY(copy > 0 && copy != id);
        for (const char *table : {"szwd_subgygc1", "szwd_subgygc3"})
            QCOMPARE(Scalar(QStringLiteral("select count(*) from %1 where fid=?").arg(QLatin1String(table)), {copy}).toInt(), 5);
        QCOMPARE(Scalar("select count(*) from szwd_sub2 where fid=?", {copy}).toInt(), 3);
        QVERIFY(Scalar("select zsbh from szwd where id=?", {copy}) != Scalar("select zsbh from szwd where id=?", {id}));

        // Delete the original through the list: its rows go, the copy's stay.
        QCOMPARE(list.q_show()->rowCount(), 2);
        for (int row = 0; row < list.q_show()->rowCount(); ++row)
            if (list.q_show()->idAt(row) == id)
                list.grid()->setCurrentIndex(list.q_show()->index(row, 0));
        list.DeleteRecord();
        QCOMPARE(rig.env.seam.infos.last(), QString("删除成功！"));
        for (const char *table : {"szwd_subgygc1", "szwd_subgygc3", "szwd_sub2", "szwd_bzj"})
            QCOMPARE(Scalar(QStringLiteral("select count(*) from %1 where fid=?").arg(QLatin1String(table)), {id}).toInt(), 0);
        QCOMPARE(Scalar("select count(*) from szwd where id=?", {id}).toInt(), 0);
        QCOMPARE(Scalar("select count(*) from szwd_subgygc1 where fid=?", {copy}).toInt(), 5);
    }

    // The indication run of a digital instrument (5 points, 24 steps), every reading typed, the
    // sixth (50 on the way down) as "1O.5": "完成" refuses it naming the step, the window stays
    // on step 6 showing it; corrected there, the readings reach the grid as typed, padded to the
    // format ("50.3" as 50.30) and never rounded ("50.104" stays).
    void mistypedReadingStaysOnItsStep()
    {
        SerialRig rig;
        QVERIFY(rig.ok);
        Hooks() = VerificationHooks();
        GygcRig editor(GygcConfig(), 0, 0);
        describeGygc(editor);
        acceptPointDialogWhenOpen();
        pressButton(editor.part->button(Tfmgygcbj::Reading, TestPages::Points));
        const QStringList order{"25", "50", "75", "100", "75", "50", "25", "0", "25", "50", "75", "100",
                                "75", "50", "25", "0",  "25", "50", "75", "100", "75", "50", "25", "0"};
        QStringList readings;
        for (int i = 0; i < order.size(); ++i)
            readings << QString::number(order[i].toDouble() + 0.1) + QStringLiteral("04");
        readings[5] = QStringLiteral("50.3");
        QString failure;
        QStringList seen;
        driveMistypedRunWhenOpen(rig.sim, readings, 5, QStringLiteral("1O.5"), &failure, &seen);
        pressButton(editor.part->button(Tfmgygcbj::Reading, TestPages::Run));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(seen, (QStringList{"open", "检测点：50.00， 当前 6/总计 24", "1O.5"}));
        QCOMPARE(rig.env.seam.infos,
                 QStringList{QStringLiteral("第6步（检测点 50.00，下行程） 的“读数”中的“1O.5”不是有效的数字！")});
        QTableWidget *grid = editor.part->readingGrid();
        QCOMPARE(gygcBlock(grid, Part::Indication, 2),
                 QString("50.00 2.023 | 50.104 50.104 50.104 | 50.30 50.104 50.104 | _ _"));
        QCOMPARE(gygcBlock(grid, Part::Indication, 0), QString("0.00 0.000 | — — — | 0.104 0.104 0.104 | _ _"));
    }
};

QK_TEST(TestGygcGrids)
QK_TEST(TestGygcEditor)
QK_TEST(TestGygcRecord)
#include "test_recorder_editor.moc"
