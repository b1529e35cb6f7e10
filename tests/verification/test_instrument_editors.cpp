// The pressure controller and the static pressure sensor modules as the operator uses them:
// list, editor, set points, the automatic run against a simulated calibrator (replies cut at
// every byte), typed readings, computations, save, reopen, copy, delete, and the export into
// the shipped templates read back.
#include "action_registry.h"
#include "controller_editor.h"
#include "dblink.h"
#include "editor_steps.h"
#include "pressure_actions.h"
#include "pressure_windows.h"
#include "report_export.h"
#include "report_fields.h"
#include "sensor_editor.h"
#include "test_pages.h"
#include "test_registry.h"
#include "test_time.h"
#include "verification_list.h"
#include "vf_fixture.h"
#include "xlsx_template.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace vftest;

namespace {

using ControllerRig = ModuleEditorRig<Tfmylkzqbj>;
using SensorRig = ModuleEditorRig<Tfmylcgqbj>;

// Runs `user` once the run's signal window is the modal one; a window left open is closed.
void onInstrumentRunWindow(const std::function<void(PressureSignalWindow &)> &user)
{
    QTimer::singleShot(0, [user] {
        PressureSignalWindow *window = nullptr;
        (void)qktest::waitFor([&] {
            window = qobject_cast<PressureSignalWindow *>(QApplication::activeModalWidget());
            return window != nullptr;
        });
        if (!window)
            return;
        user(*window);
        if (window->isVisible())
            window->reject();
    });
}

void pressButton(PressureSignalWindow &w, const QString &caption, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(w.button(caption), Qt::LeftButton);
}

// The non-blank cells of rows from `firstRow` on, columns 1 up, as "row,column=text".
QStringList filledCells(const QTableWidget *grid, int firstRow, const QList<int> &skipRows = {})
{
    QStringList out;
    for (int r = firstRow; r < grid->rowCount(); ++r)
        if (!skipRows.contains(r))
            for (int c = 1; c < grid->columnCount(); ++c)
                if (const QString t = GridText(grid, r, c); !t.isEmpty())
                    out << QStringLiteral("%1,%2=%3").arg(r).arg(c).arg(t);
    return out;
}

// Clicks `button`; true when a modal window came up meanwhile (it is closed again).
bool clickOpensAWindow(QPushButton *button)
{
    bool seen = false;
    QTimer::singleShot(0, [&seen] {
        if (auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            seen = true;
            window->reject();
        }
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    return seen;
}

// Accepts the set-point dialog once it is open, after `prepare`.
void acceptSetPointDialog(const std::function<void(Tfmjlckzqbj *)> &prepare = {})
{
    QTimer::singleShot(0, [prepare] {
        if (auto *dialog = qobject_cast<Tfmjlckzqbj *>(QApplication::activeModalWidget())) {
            if (prepare)
                prepare(dialog);
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        }
    });
}

// The workbook an export produced from the record's certificate number and the template.
bool openExport(XlsxTemplate *book, const QString &zsbh, const QString &templateName)
{
    return book->open(ReportOutputFolder() + QLatin1Char('/') + zsbh + templateName);
}

void selectListedRecord(VerificationList &list, int id)
{
    for (int row = 0; row < list.q_show()->rowCount(); ++row)
        if (list.q_show()->idAt(row) == id)
            list.grid()->setCurrentIndex(list.q_show()->index(row, 0));
}

} // namespace

// --- the pressure controller ----------------------------------------------------------------------

class TestControllerEditor : public QObject {
    Q_OBJECT
    VerificationConfig config = YlkzqConfig();

private slots:
    // The two menu entries open their lists, one window each.
    void menuActionsOpenTheLists_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("caption");
        QTest::newRow("controller") << "act_er_ylkzq" << "Tfmylkzq" << "压力控制器检定";
        QTest::newRow("sensor") << "act_ec_ylcgq" << "Tfmylcgq" << "压力传感器（静态）";
    }
    void menuActionsOpenTheLists()
    {
        QFETCH(QString, action);
        QFETCH(QString, list);
        QFETCH(QString, caption);
        TestEnv env;
        RegisterPressureActions();
        const ActionRegistry::Handler open = ActionRegistry::instance().find(action);
        QVERIFY(open);
        open();
        open();
        QList<VerificationList *> shown;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *l = qobject_cast<VerificationList *>(w); l && l->objectName() == list && l->isVisible())
                shown << l;
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first()->windowTitle(), caption);
        shown.first()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The set-point dialog: 10 % and 90 % of the range on opening; a share recomputes only a
    // ticked set point; a value typed by hand stays until its share changes.
    void setPointDialog()
    {
        TestEnv env;
        Tfmjlckzqbj dialog;
        dialog.elc0->setText("0");
        dialog.elc1->setText("1.6");
        dialog.show();
        QCOMPARE(dialog.RzNumericEdit3->text(), QString("0.160"));
        QCOMPARE(dialog.RzNumericEdit4->text(), QString("1.440"));
        QVERIFY(!dialog.RzCheckBox1->isEnabled() && dialog.RzCheckBox1->isChecked());
        dialog.RzNumericEdit3->setValue(0.2);
        QCOMPARE(dialog.setValue(0), 0.2);
        dialog.RzCheckBox2->setChecked(false);
        dialog.RzNumericEdit2->setValue(50);
        QCOMPARE(dialog.RzNumericEdit4->text(), QString("1.440")); // unticked: unchanged
        dialog.RzNumericEdit1->setValue(25);
        QCOMPARE(dialog.RzNumericEdit3->text(), QString("0.400")); // 25 % of 1.6
        // A range of 0 to 1.234: 10 % is 0.1234 in full, though the edit shows three decimals.
        dialog.elc1->setText("1.234");
        dialog.RzNumericEdit1->setValue(10);
        QCOMPARE(dialog.setValue(0), 0.1234);
    }

    // Set point 2 unticked: f1 "0", no set value in columns 2 and 4, scz5 empty; the readings
    // typed before the set points changed stay.
    void secondSetPointUnticked()
    {
        TestEnv env;
        ControllerRig rig(config, 0, 0);
        rig.set("lcdw", "kPa");
        rig.set("lc0", "0");
        rig.set("lc1", "100");
        rig.set("scz2", "0.0");
        QTableWidget *grid = rig.part->grid();
        typeCell(grid, 2, 1, "10.2");
        QCOMPARE(grid->currentColumn(), 2); // Enter moved right
        typeCell(grid, 7, 3, "9.8");
        acceptSetPointDialog([](Tfmjlckzqbj *dialog) { dialog->RzCheckBox2->setChecked(false); });
        QTest::mouseClick(rig.part->button(TestPages::Points), Qt::LeftButton);
        QCOMPARE(rig.get("scz4"), QString("10.0"));
        QVERIFY(rig.get("scz5").isEmpty());
        QCOMPARE(QStringList({cellText(grid, 1, 1), cellText(grid, 1, 2), cellText(grid, 1, 3), cellText(grid, 1, 4)}),
                 (QStringList{"10.0", "", "10.0", ""}));
        QCOMPARE(filledCells(grid, 2, {12}), (QStringList{"2,1=10.2", "7,3=9.8"}));
        rig.set("sbmc", "压力开关");
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QCOMPARE(rig.editor.result(), int(QDialog::Accepted));
        QCOMPARE(Scalar("select f0||'/'||f1||'/'||sx11||'/'||xx31 from szwd_subylkzq where fid=?",
                        {rig.editor.record().id()})
                     .toString(),
                 QString("10.0/0/10.2/9.8"));
    }

    // Set points need a range with a span and a resolution; each refusal names its field.
    void setPointsRefused_data()
    {
        QTest::addColumn<QString>("lc0");
        QTest::addColumn<QString>("lc1");
        QTest::addColumn<QString>("scz2");
        QTest::addColumn<QString>("message");
        QTest::newRow("upper limit blank") << "0" << "" << "0.000" << "请输入正确的量程下限和上限，以及量程单位";
        QTest::newRow("limit not a number") << "0" << "1.6MPa" << "0.000" << "“量程上限”中的“1.6MPa”不是有效的数字！";
        QTest::newRow("no span") << "1.6" << "1.6" << "0.000" << "请输入正确的量程信息！";
        QTest::newRow("no resolution") << "0" << "1.6" << "" << "请选择分辨力!";
    }
    void setPointsRefused()
    {
        QFETCH(QString, lc0);
        QFETCH(QString, lc1);
        QFETCH(QString, scz2);
        QFETCH(QString, message);
        TestEnv env;
        ControllerRig rig(config, 0, 0);
        rig.set("lcdw", "MPa");
        rig.set("lc0", lc0);
        rig.set("lc1", lc1);
        rig.set("scz2", scz2);
        QVERIFY(!clickOpensAWindow(rig.part->button(TestPages::Points)));
        QCOMPARE(env.seam.infos, QStringList{message});
        QVERIFY(rig.get("scz4").isEmpty());
    }

    // A reading that is no number, or a group left half typed, stops the computation naming the
    // cell; nothing is written.
    void computationRefusesBadCells_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows"); // typed into this many rows from `row` down
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("pointRow");
        QTest::newRow("over range text")
            << 3 << 1 << "OVER" << 1 << "设定点1（切换差调至最小）的“第2次上切换值”中的“OVER”不是有效的数字！" << 3;
        QTest::newRow("partial group")
            << 3 << 1 << "" << 1 << "设定点1（切换差调至最小）的“第2次上切换值”尚未填写，请填写后再计算（空白不按 0 计）！" << 3;
        QTest::newRow("lower group without its upper group")
            << 7 << 3 << "0.1" << 3 << "设定点1（切换差调至最大）的“第1次上切换值”尚未填写，请填写后再计算（空白不按 0 计）！" << 2;
    }
    void computationRefusesBadCells()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(int, rows);
        QFETCH(QString, message);
        QFETCH(int, pointRow);
        TestEnv env;
        ControllerRig rig(config, 0, 0);
        rig.set("lc0", "0");
        rig.set("lc1", "1.6");
        rig.set("lcdw", "MPa");
        rig.set("scz2", "0.000");
        rig.set("sfsj", "0.5级");
        acceptSetPointDialog();
        QTest::mouseClick(rig.part->button(TestPages::Points), Qt::LeftButton);
        QTableWidget *grid = rig.part->grid();
        typeCell(grid, 2, 1, "0.19");
        typeCell(grid, 3, 1, "0.20");
        typeCell(grid, 4, 1, "0.21");
        for (int r = row; r < row + rows; ++r) {
            if (text.isEmpty())
                grid->item(r, column)->setText(QString());
            else
                typeCell(grid, r, column, text);
        }
        QTest::mouseClick(rig.part->button(TestPages::Compute), Qt::LeftButton);
        QCOMPARE(env.seam.infos, QStringList{message});
        QCOMPARE(grid->currentRow(), pointRow);
        QCOMPARE(grid->currentColumn(), column);
        QVERIFY(cellText(grid, 5, 1).isEmpty());
        QVERIFY(rig.get("sz6").isEmpty() && rig.get("fbl").isEmpty());
    }

    // Range 0 to 1.6 MPa, resolution 0.000, class 0.5级, default shares: set values 0.160 and
    // 1.440. The run on an old pressure module brings two readings; the rest is typed.
    //   column 1 upper 0.19, 0.20, 0.21: mean 0.200, range 0.02 → 0.02 × 100 / 1.6 = 1.25 → 1.3,
    //            deviation (0.200 − 0.160) / 1.6 × 100 = 2.5;
    //   column 1 lower 0.15 × 3: mean 0.150, 0.0, deviation −0.625 → −0.6; differential 0.050;
    //   column 3 upper 0.17 × 3: mean 0.170, 0.0, deviation 0.625 → 0.6;
    //   column 3 lower 0.00, 0.01, 0.02: mean 0.010, 1.3, deviation −9.375 → −9.4;
    //            differential 0.160 = 10 % of the span: passes.
    // Results: deviation 9.4 > 0.5 fails, repeatability 1.3 > 0.5 fails, differential passes.
    void userPath()
    {
        SerialRig dev(qksim::SimCalibrator::Protocol::OldAscii, "QK3886A001", "QK3886", 1);
        QVERIFY(dev.ok);
        RecordingSeam &seam = dev.env.seam;
        seam.documentsOpen = false;
        QVERIFY(installShippedTemplate(QStringLiteral("压力控制器检定记录.xlsx")));
        QVERIFY(installShippedTemplate(QStringLiteral("压力控制器检定证书.xlsx")));
        VerificationList list(config);
        list.setAttribute(Qt::WA_DeleteOnClose, false);
        list.show();

        int id = 0;
        QString zsbh;
        {
            ControllerRig rig(config, 0, 0);
            QCOMPARE(rig.get("jdff"), QString("压力控制器"));
            QCOMPARE(rig.get("yjwj"), QString("《JJG 544-2011 压力控制器检定规程》"));
            QCOMPARE(rig.get("jydz"), QString(">50MΩ"));
            QCOMPARE(rig.get("scz9"), QString("合格"));
            QTableWidget *grid = rig.part->grid();
            QCOMPARE(grid->rowCount(), 15);
            QCOMPARE(grid->columnCount(), 5);
            QCOMPARE(cellText(grid, 0, 1), QString("切换差调至最小(切换差不可调)"));
            QCOMPARE(grid->columnSpan(0, 1), 2);
            QCOMPARE(grid->rowSpan(2, 0), 3);
            QCOMPARE(cellText(grid, 12, 3), QString("设定点控制下切换值"));
            QCOMPARE(cellText(grid, 14, 0), QString("切换差"));

            rig.set("sbmc", "压力控制器");
            rig.set("xhgg", "YK-1");
            rig.set("lcdw", "MPa");
            rig.set("lc0", "0");
            rig.set("lc1", "1.6");
            QCOMPARE(rig.get("lc"), QString("(0～1.6)MPa"));
            rig.set("scz2", "0.000");
            rig.set("sfsj", "0.5级");
            QCOMPARE(rig.editor.verdictBox()->itemText(0), QString("符合0.5级 "));

            acceptSetPointDialog();
            QTest::mouseClick(rig.part->button(TestPages::Points), Qt::LeftButton);
            QCOMPARE(rig.get("scz4"), QString("0.160"));
            QCOMPARE(rig.get("scz5"), QString("1.440"));
            QCOMPARE(QStringList({cellText(grid, 1, 1), cellText(grid, 1, 2), cellText(grid, 1, 3), cellText(grid, 1, 4)}),
                     (QStringList{"0.160", "1.440", "0.160", "1.440"}));

            // The run: three repetitions, each the four settings upwards, then downwards.
            dev.state.measureReadings = {"0.19"};
            dev.state.pressureReadings = {"0.16"};
            QStringList pressures;
            onInstrumentRunWindow([&](PressureSignalWindow &w) {
                pressures = w.r_temp3;
                QCOMPARE(w.windowTitle(), QString("QK3886信号"));
                QCOMPARE(w.signalCombo()->currentIndex(), -1); // nothing preselected
                // The window sets "no signal" as it opens; then the operator picks "mA".
                QVERIFY(waitFor([&] { return named(dev.sim, "WORK").size() == 1; }));
                w.signalCombo()->setCurrentIndex(2);
                QVERIFY(waitFor([&] { return dev.state.workCode == "3"; }));
                QVERIFY(waitFor([&] { return w.signalReading()->text() == "0.19"; }));
                pressButton(w, "记录");
                pressButton(w, "下一步", 7); // step 8: lower value of column 1, repetition 1
                dev.state.measureReadings = {"0.15"};
                QVERIFY(waitFor([&] { return w.signalReading()->text() == "0.15"; }));
                pressButton(w, "提交数据");
            });
            QTest::mouseClick(rig.part->button(TestPages::Run), Qt::LeftButton);
            QVERIFY2(seam.infos.isEmpty(), qPrintable(seam.infos.join('|')));
            QCOMPARE(pressures.size(), 24);
            QCOMPARE(pressures.mid(0, 8).join(' '), QString("0.160 1.440 0.160 1.440 1.440 0.160 1.440 0.160"));
            QCOMPARE(named(dev.sim, "WORK"), (QStringList{"1:W:WORK:0:\n\r", "1:W:WORK:3:\n\r"}));
            QCOMPARE(filledCells(grid, 2, {12}), (QStringList{"2,1=0.19", "7,1=0.15"}));

            typeCell(grid, 3, 1, "0.20");
            typeCell(grid, 4, 1, "0.21");
            typeCell(grid, 8, 1, "0.15");
            typeCell(grid, 9, 1, "0.15");
            for (int r : {2, 3, 4})
                typeCell(grid, r, 3, "0.17");
            typeCell(grid, 7, 3, "0.00");
            typeCell(grid, 8, 3, "0.01");
            typeCell(grid, 9, 3, "0.02");
            QTest::mouseClick(rig.part->button(TestPages::Compute), Qt::LeftButton);
            QVERIFY2(seam.infos.isEmpty(), qPrintable(seam.infos.join('|')));
            const auto column = [grid](int c) {
                QStringList out;
                for (int r : {5, 6, 10, 11, 14})
                    out << cellText(grid, r, c);
                return out.join(' ');
            };
            QCOMPARE(column(1), QString("0.200 1.3 0.150 0.0 0.050"));
            QCOMPARE(column(3), QString("0.170 0.0 0.010 1.3 0.160"));
            QCOMPARE(QStringList({cellText(grid, 13, 1), cellText(grid, 13, 2), cellText(grid, 13, 3), cellText(grid, 13, 4)}),
                     (QStringList{"2.5", "0.6", "-0.6", "-9.4"}));
            QCOMPARE(rig.get("fbl") + ' ' + rig.get("sz5") + ' ' + rig.get("lmd"), QString("±0.500 0.5 ±0.160"));
            QCOMPARE(rig.get("scz0") + ' ' + rig.get("sz6"), QString("9.4 不合格"));
            QCOMPARE(rig.get("scz1") + ' ' + rig.get("sz7"), QString("1.3 不合格"));
            QCOMPARE(rig.get("scz3") + ' ' + rig.get("zdyxwc"), QString("0.160 合格"));
            QCOMPARE(rig.get("bhgxm"), QString("设定点偏差允许:±0.500，实测:9.4;\r\n重复性误差允许:0.5，实测:1.3;\r\n"));
            QVERIFY(rig.get("jdjl").isEmpty()); // the verdict stays the operator's

            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QCOMPARE(rig.editor.result(), int(QDialog::Accepted));
            id = rig.editor.record().id();
            zsbh = rig.get("zsbh");
        }
        QVERIFY(id > 0);
        QCOMPARE(Scalar("select djlx from szwd where id=?", {id}).toString(), QString("压力控制器"));
        QCOMPARE(Scalar("select count(*) from szwd_subylkzq where fid=?", {id}).toInt(), 1);
        const int rowId = Scalar("select id from szwd_subylkzq where fid=?", {id}).toInt();
        QCOMPARE(Scalar("select f0||'/'||f1||'/'||sx11||'/'||xx11||'/'||sv1||'/'||sl4||'/'||sd3 from szwd_subylkzq "
                        "where fid=?",
                        {id})
                     .toString(),
                 QString("0.160/1.440/0.19/0.15/0.200/-9.4/0.160"));

        // Reopened: the grid from the row; a change saved updates that same row. One switching
        // value of a setting not measured before: the results no longer follow from the grid
        // (the computation would ask for the rest of the group), so 保存 names it. The group
        // typed whole (range 0.02 as before): the stored results still follow, and it saves.
        {
            ControllerRig rig(config, id, 1);
            QTableWidget *grid = rig.part->grid();
            QCOMPARE(cellText(grid, 1, 2), QString("1.440"));
            QCOMPARE(cellText(grid, 2, 1), QString("0.19"));
            QCOMPARE(cellText(grid, 13, 4), QString("-9.4"));
            QCOMPARE(rig.get("yjwj"), QString("《JJG 544-2011 压力控制器检定规程》"));
            seam.infos.clear();
            typeCell(grid, 2, 4, "1.45");
            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QVERIFY(rig.editor.isVisible());
            QVERIFY2(seam.infos.join(u'|').contains(QStringLiteral("请先按“误差计算”")), qPrintable(seam.infos.join(u'|')));
            typeCell(grid, 3, 4, "1.46");
            typeCell(grid, 4, 4, "1.44");
            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QCOMPARE(rig.editor.result(), int(QDialog::Accepted));
        }
        QCOMPARE(Scalar("select count(*) from szwd_subylkzq where fid=?", {id}).toInt(), 1);
        QCOMPARE(Scalar("select id||'/'||sx41 from szwd_subylkzq where fid=?", {id}).toString(),
                 QStringLiteral("%1/1.45").arg(rowId));

        // The record and the certificate, read back.
        {
            ControllerRig rig(config, id, 1);
            QVERIFY(printWithTemplate(rig.editor, QStringLiteral("压力控制器检定记录.xlsx")));
            XlsxTemplate record;
            QVERIFY(openExport(&record, zsbh, QStringLiteral("压力控制器检定记录.xlsx")));
            QCOMPARE(record.cellText(1, 16), QString("0.160")); // set value 1
            QCOMPARE(record.cellText(2, 16), QString("1.440"));
            QCOMPARE(record.cellText(1, 17), QString("0.19"));  // grid row 2
            QCOMPARE(record.cellText(1, 20), QString("0.200")); // its mean
            QCOMPARE(record.cellText(4, 28), QString("-9.4"));  // grid row 13
            QCOMPARE(record.cellText(3, 29), QString("0.160")); // grid row 14
            QCOMPARE(record.cellText(1, 30), QString("9.4"));
            QVERIFY(printWithTemplate(rig.editor, QStringLiteral("压力控制器检定证书.xlsx")));
            XlsxTemplate certificate;
            QVERIFY(openExport(&certificate, zsbh, QStringLiteral("压力控制器检定证书.xlsx")));
            QCOMPARE(certificate.cellText(2, 9), QString("《JJG 544-2011 压力控制器检定规程》"));
        }

        // A copy: the set values and standards go along, the switching values do not.
        QVERIFY(list.FindRecords());
        QCOMPARE(list.q_show()->rowCount(), 1);
        selectListedRecord(list, id);
        int copy = 0;
        QTimer::singleShot(0, &list, [&copy] {
            auto *editor = qobject_cast<VerificationEditor *>(QApplication::activeModalWidget());
            if (!editor)
                return;
            QTableWidget *grid = Tfmylkzqbj::of(*editor)->grid();
            QCOMPARE(editor->fieldText("scz4"), QString("0.160"));
            QVERIFY(cellText(grid, 2, 1).isEmpty());
            QVERIFY(cellText(grid, 1, 1).isEmpty());
            QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
            copy = editor->record().id();
        });
        list.CopyRecord();
        QVERIFY(copy > 0 && copy != id);
        QCOMPARE(Scalar("select coalesce(sx11, '')||'/'||coalesce(f0, '') from szwd_subylkzq where fid=?", {copy})
                     .toString(),
                 QString("/"));
        QCOMPARE(Scalar("select sx11 from szwd_subylkzq where fid=?", {id}).toString(), QString("0.19"));

        // Delete the original: its switching values and standards go with it.
        QVERIFY(list.FindRecords());
        selectListedRecord(list, id);
        list.DeleteRecord();
        QCOMPARE(seam.infos.last(), QString("删除成功！"));
        for (const char *table : {"szwd_subylkzq", "szwd_bzj"})
            QCOMPARE(Scalar(QStringLiteral("select count(*) from %1 where fid=?").arg(QLatin1String(table)), {id}).toInt(), 0);
        QCOMPARE(Scalar("select count(*) from szwd where id=?", {id}).toInt(), 0);
        QCOMPARE(Scalar("select count(*) from szwd_subylkzq where fid=?", {copy}).toInt(), 1);
    }

    // Readings of a setting cleared after "误差计算": 保存 names the computation; pressed, it
    // takes that setting's mean, repeatability and differential away with them (they stood
    // beside readings no longer there), and the record is stored without them.
    void clearedReadingsTakeTheirFiguresAlong()
    {
        TestEnv env;
        ControllerRig rig(config, 0, 0);
        rig.set("lcdw", "MPa");
        rig.set("lc0", "0");
        rig.set("lc1", "1.6");
        rig.set("scz2", "0.000");
        rig.set("sfsj", "0.5级");
        acceptSetPointDialog();
        QTest::mouseClick(rig.part->button(TestPages::Points), Qt::LeftButton);
        QTableWidget *grid = rig.part->grid();
        // Setting 1: upper 0.19, 0.20, 0.21 (mean 0.200), lower 0.15 (0.150): differential
        // 0.050. Setting 4: upper 1.45, lower 1.41: 1.450, 1.410, differential 0.040.
        const QStringList upper1{"0.19", "0.20", "0.21"};
        for (int k = 0; k < 3; ++k) {
            typeCell(grid, 2 + k, 1, upper1[k]);
            typeCell(grid, 7 + k, 1, "0.15");
            typeCell(grid, 2 + k, 4, "1.45");
            typeCell(grid, 7 + k, 4, "1.41");
        }
        QTest::mouseClick(rig.part->button(TestPages::Compute), Qt::LeftButton);
        QVERIFY2(env.seam.infos.isEmpty(), qPrintable(env.seam.infos.join(u'|')));
        QCOMPARE(cellText(grid, 5, 4) + u' ' + cellText(grid, 14, 4), QString("1.450 0.040"));
        for (int k = 0; k < 3; ++k) {
            grid->item(2 + k, 4)->setText(QString());
            grid->item(7 + k, 4)->setText(QString());
        }
        rig.set("sbmc", "压力开关");
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QVERIFY(rig.editor.isVisible());
        QCOMPARE(env.seam.infos.size(), 1);
        QVERIFY2(env.seam.infos.first().contains(QStringLiteral("“误差计算”")), qPrintable(env.seam.infos.first()));
        env.seam.infos.clear();
        QTest::mouseClick(rig.part->button(TestPages::Compute), Qt::LeftButton);
        QVERIFY2(env.seam.infos.isEmpty(), qPrintable(env.seam.infos.join(u'|')));
        QStringList column4;
        for (int r : {5, 6, 10, 11, 14})
            column4 << cellText(grid, r, 4);
        QCOMPARE(column4, QStringList(5));
        QCOMPARE(rig.get("scz3"), QString("0.050"));
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QVERIFY2(!rig.editor.isVisible(), qPrintable(env.seam.infos.join(u'|')));
        QCOMPARE(Scalar("select coalesce(sv4, '')||'/'||coalesce(sd4, '')||'/'||sd1 from szwd_subylkzq where fid=?",
                        {rig.editor.record().id()})
                     .toString(),
                 QString("//0.050"));
    }

    // The controller runs only on an old pressure module, whatever the identity says.
    void runRefused_data()
    {
        QTest::addColumn<QString>("deviceId");
        QTest::addColumn<bool>("old");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing linked") << "" << false << "设备尚未联机，无法继续！";
        QTest::newRow("QK4 calibrator") << "416A2024001" << false << "请连接压力设备后进行本次操作！";
    }
    void runRefused()
    {
        QFETCH(QString, deviceId);
        QFETCH(bool, old);
        QFETCH(QString, message);
        TestEnv env;
        dm->Link->DeviceId = deviceId;
        dm->Link->OldProtocol = old;
        ControllerRig rig(config, 0, 0);
        QVERIFY(!clickOpensAWindow(rig.part->button(TestPages::Run)));
        QCOMPARE(env.seam.infos, QStringList{message});
    }
};

// --- the static pressure sensor ------------------------------------------------------------------

class TestSensorEditor : public QObject {
    Q_OBJECT
    VerificationConfig config = YlcgqConfig();

    // Zero readings 10.00, 10.25, 9.50, 10.50, 10.00 typed and computed: differences −0.25,
    // 0.50, −0.50, 0.00, the mark 30 wins the tie with 45.
    static void computeZeroDrift(SensorRig &rig)
    {
        rig.set("scz2", "0.00");
        const char *const zeros[] = {"tszd1", "tszd2", "tszd3", "tszd4", "tszd5"};
        const QStringList readings{"10.00", "10.25", "9.50", "10.50", "10.00"};
        for (int k = 0; k < 5; ++k)
            rig.set(zeros[k], readings[k]);
        QTest::mouseClick(rig.part->zeroDriftButton(), Qt::LeftButton);
        QCOMPARE(rig.get("ljrlwd1"), QString("0.50"));
    }

private slots:
    // The zero drift of computeZeroDrift; a reading that is no number is pointed at.
    void zeroDrift()
    {
        TestEnv env;
        SensorRig rig(config, 0, 0);
        computeZeroDrift(rig);
        rig.set("tszd3", "9.5x");
        QTest::mouseClick(rig.part->zeroDriftButton(), Qt::LeftButton);
        QCOMPARE(env.seam.infos, QStringList{"请输入正确的零位漂移数据！零位漂移的“30”中的“9.5x”不是有效的数字！"});
        QCOMPARE(rig.editor.focusWidget(), rig.editor.findChild<QWidget *>("RzDBEdit57"));
        QCOMPARE(rig.get("ljrlwd1"), QString("0.50"));
    }

    // The zero drift of computeZeroDrift (0.50), then the third reading typed over with 10.75:
    // 保存 stores nothing and names the zero drift's 计算; computed, the differences −0.25,
    // −0.75, −0.50, 0.00 give by hand −0.75, and that is what is stored.
    void zeroDriftTypedOverIsComputedBeforeSave()
    {
        TestEnv env;
        SensorRig rig(config, 0, 0);
        computeZeroDrift(rig);
        rig.set("tszd3", "10.75");
        const int before = Scalar("select count(*) from szwd").toInt();
        rig.editor.pages()->setCurrentIndex(0);
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QVERIFY(rig.editor.isVisible());
        QCOMPARE(env.seam.infos,
                 QStringList{QStringLiteral("“常规检定”中的结果与现有的读数或字段不符，请先按“计算”重新计算，再保存！")});
        QVERIFY(rig.editor.pages()->currentWidget()->isAncestorOf(rig.part->zeroDriftButton()));
        QCOMPARE(Scalar("select count(*) from szwd").toInt(), before);
        env.seam.infos.clear();
        QTest::mouseClick(rig.part->zeroDriftButton(), Qt::LeftButton);
        QCOMPARE(rig.get("ljrlwd1"), QString("-0.75"));
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QVERIFY2(!rig.editor.isVisible(), qPrintable(env.seam.infos.join(u'|')));
        QCOMPARE(Scalar("select tszd3||'/'||ljrlwd1 from szwd where id=(select max(id) from szwd)").toString(),
                 QString("10.75/-0.75"));
    }

    // The zero drift is worked from the five zero readings and the format alone: the range
    // corrected after "计算" (1.6 to 2.5 MPa) asks for nothing, and the record is stored with
    // the drift the readings give (differences −0.001, −0.002, −0.001, 0.000).
    void rangeCorrectedAfterZeroDrift()
    {
        TestEnv env;
        SensorRig rig(config, 0, 0);
        rig.set("lcdw", "MPa");
        rig.set("lc0", "0");
        rig.set("lc1", "1.6");
        rig.set("scz2", "0.000");
        const char *const zeros[] = {"tszd1", "tszd2", "tszd3", "tszd4", "tszd5"};
        const QStringList readings{"0.000", "0.001", "0.002", "0.001", "0.000"};
        for (int k = 0; k < 5; ++k)
            rig.set(zeros[k], readings[k]);
        QTest::mouseClick(rig.part->zeroDriftButton(), Qt::LeftButton);
        QCOMPARE(rig.get("ljrlwd1"), QString("-0.002"));
        rig.set("lc1", "2.5");
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QVERIFY2(!rig.editor.isVisible(), qPrintable(env.seam.infos.join(u'|')));
        QCOMPARE(Scalar("select lc1||'/'||ljrlwd1 from szwd where id=?", {rig.editor.record().id()}).toString(),
                 QString("2.5/-0.002"));
    }

    // A new number format draws the grid again padded, never rounded: a reading typed finer
    // than the format is shown, and stored by the 保存 right after, as typed; the points'
    // values 检定点设定 wrote keep their digits too (only 检定点设定 writes them at a format).
    void formatChangeKeepsTypedReadings()
    {
        TestEnv env;
        SensorRig rig(config, 0, 0);
        rig.set("lcdw", "MPa");
        rig.set("lc0", "0");
        rig.set("lc1", "10");
        rig.set("scz2", "0.000");
        acceptPointDialogWhenOpen();
        QTest::mouseClick(rig.part->button(TestPages::Points), Qt::LeftButton);
        QTableWidget *grid = rig.part->grid();
        QCOMPARE(cellText(grid, 4, 0), QString("2.500"));
        typeCell(grid, 4, 1, "7.234");
        typeCell(grid, 4, 2, "7.2");
        rig.set("scz2", "0.00");
        QCOMPARE(QStringList({cellText(grid, 4, 0), cellText(grid, 4, 1), cellText(grid, 4, 2)}),
                 (QStringList{"2.500", "7.234", "7.20"}));
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QVERIFY2(!rig.editor.isVisible(), qPrintable(env.seam.infos.join(u'|')));
        QCOMPARE(Scalar("select xz111||'/'||xz112 from szwd_subyljd4 where fid=? order by id limit 1 offset 1",
                        {rig.editor.record().id()})
                     .toString(),
                 QString("7.234/7.20"));
    }

    // A sensor of 0 to 10 MPa with an mA output, three cycles, on an old pressure module
    // ("mA" preselected) or a QK4 calibrator (the operator picks the signal). Five points a
    // side: 0, 2.5, 5, 7.5, 10. 30 steps: cycle 1 rows 3–7 into column 1, rows 7–3 into
    // column 2, cycle 2 into 3 and 4, cycle 3 into 5 and 6. Step 1 (row 3, column 1) and
    // step 26 (row 7, column 6) are recorded.
    void userPath_data()
    {
        QTest::addColumn<bool>("old");
        QTest::addColumn<int>("chunk");
        QTest::newRow("old module, replies cut at every byte") << true << 1;
        QTest::newRow("QK4, replies cut at every byte") << false << 1;
        QTest::newRow("QK4, whole replies") << false << 0;
    }
    void userPath()
    {
        QFETCH(bool, old);
        QFETCH(int, chunk);
        SerialRig dev(old ? qksim::SimCalibrator::Protocol::OldAscii : qksim::SimCalibrator::Protocol::Text,
                      old ? "QK3886A001" : "416A2024001", old ? "QK3886" : "416", chunk);
        QVERIFY(dev.ok);
        if (!old)
            dev.link.OwnMeasureTypes() = {tdw{1, -30, 30, "0.0000", "DC V", "V"}, tdw{4, 0, 22, "0.000", "mA", "mA"}};
        RecordingSeam &seam = dev.env.seam;
        seam.documentsOpen = false;
        QVERIFY(installShippedTemplate(QStringLiteral("压力传感器检定记录.xlsx")));
        QVERIFY(installShippedTemplate(QStringLiteral("压力传感器检定证书.xlsx")));
        VerificationList list(config);
        list.setAttribute(Qt::WA_DeleteOnClose, false);
        list.show();

        int id = 0;
        QString zsbh;
        {
            SensorRig rig(config, 0, 0);
            QCOMPARE(rig.get("jdff"), QString("压力传感器"));
            QCOMPARE(rig.get("yjwj"), QString("《JJG 860-2015 压力传感器（静态）》"));
            QCOMPARE(rig.get("scz9"), QString("合格"));
            QCOMPARE(rig.part->CycleCount(), 1);
            QVERIFY(!rig.editor.control("ctzq") && !rig.editor.control("jddj")); // not a gauge's fields
            rig.set("sbmc", "压力传感器");
            rig.set("xhgg", "CY-1");
            rig.set("lcdw", "MPa");
            rig.set("lc0", "0");
            rig.set("lc1", "10");
            rig.set("scz6", "mA");
            rig.set("xszbdl", "3");
            QCOMPARE(rig.part->CycleCount(), 3);
            QTableWidget *grid = rig.part->grid();
            QCOMPARE(cellText(grid, 0, 0), QString("\r 标准压力值\r    MPa"));
            QCOMPARE(cellText(grid, 0, 1), QString(41, ' ') + QStringLiteral("实际输出值 mA"));
            QCOMPARE(cellText(grid, 1, 3), QString("           第二次检定 "));
            QCOMPARE(cellText(grid, 2, 6), QString("  反行程"));

            acceptPointDialogWhenOpen();
            QTest::mouseClick(rig.part->button(TestPages::Points), Qt::LeftButton);
            QCOMPARE(grid->rowCount(), 8);
            QStringList standards;
            for (int r = 3; r < 8; ++r)
                standards << cellText(grid, r, 0);
            QCOMPARE(standards.join(' '), QString("0 2.5 5 7.5 10")); // general form: scz2 blank
            QVERIFY(filledCells(grid, 3).isEmpty());

            dev.state.pressureReadings = {"0"};
            dev.state.measureReadings = {"4.001"};
            QStringList pressures;
            onInstrumentRunWindow([&](PressureSignalWindow &w) {
                pressures = w.r_temp3;
                if (old) {
                    QCOMPARE(w.signalCombo()->currentText(), QString("mA"));
                    QVERIFY(waitFor([&] { return dev.state.workCode == "3"; }));
                } else {
                    QVERIFY(waitFor([&] { return w.signalCombo()->count() > 0; }));
                    w.signalCombo()->setCurrentIndex(w.signalCombo()->findText("mA"));
                }
                QVERIFY(waitFor([&] { return w.signalReading()->text() == "4.001"; }));
                pressButton(w, "记录");
                pressButton(w, "下一步", 25);
                dev.state.measureReadings = {"19.998"};
                QVERIFY(waitFor([&] { return w.signalReading()->text() == "19.998"; }));
                pressButton(w, "提交数据");
            });
            QTest::mouseClick(rig.part->button(TestPages::Run), Qt::LeftButton);
            QVERIFY2(seam.infos.isEmpty(), qPrintable(seam.infos.join('|')));
            QCOMPARE(pressures.size(), 30);
            QCOMPARE(pressures.mid(0, 10).join(' '), QString("0 2.5 5 7.5 10 10 7.5 5 2.5 0"));
            QCOMPARE(filledCells(grid, 3), (QStringList{"3,1=4.001", "7,6=19.998"}));
            if (old) {
                QCOMPARE(named(dev.sim, "WORK"), QStringList{"1:W:WORK:3:\n\r"});
            } else {
                QCOMPARE(named(dev.sim, "OS").value(0), QString(":OS:1:12:0:"));
                QVERIFY(named(dev.sim, "MS").contains(":MS:2:4:"));
            }
            QVERIFY(dev.state.pressureRequests > 0);

            typeCell(grid, 4, 1, "7.2");
            // A reading is a number: text typed there is refused at its cell, nothing saved.
            typeCell(grid, 6, 1, "abcdefghijklmnopqrstuv");
            seam.infos.clear();
            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QCOMPARE(seam.infos, QStringList{QStringLiteral(
                                     "第4个检定点的“第一次检定正行程”中的“abcdefghijklmnopqrstuv”不是有效的数字！")});
            QVERIFY(rig.editor.isVisible());
            QCOMPARE(grid->currentRow(), 6);
            QCOMPARE(grid->currentColumn(), 1);
            QCOMPARE(Scalar("select count(*) from szwd where djlx='压力传感器'").toInt(), 0);
            seam.infos.clear();
            typeCell(grid, 6, 1, "7.55");
            // Another output unit relabels the header and keeps every reading.
            rig.set("scz6", "V");
            QCOMPARE(cellText(grid, 0, 1), QString(41, ' ') + QStringLiteral("实际输出值 V"));
            QCOMPARE(filledCells(grid, 3), (QStringList{"3,1=4.001", "4,1=7.2", "6,1=7.55", "7,6=19.998"}));
            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QCOMPARE(rig.editor.result(), int(QDialog::Accepted));
            id = rig.editor.record().id();
            zsbh = rig.get("zsbh");
        }
        QVERIFY(id > 0);
        QCOMPARE(Scalar("select count(*) from szwd_subyljd4 where fid=?", {id}).toInt(), 5);
        QCOMPARE(Scalar("select group_concat(bzz||':'||coalesce(xz111, '')||':'||coalesce(xz132, ''), ' ') from "
                        "(select * from szwd_subyljd4 where fid=? order by id)",
                        {id})
                     .toString(),
                 QString("0:4.001: 2.5:7.2: 5:: 7.5:7.55: 10::19.998"));
        QCOMPARE(Scalar("select xszbdl||'/'||djlx from szwd where id=?", {id}).toString(), QString("3/压力传感器"));

        // Reopened: a resolution redraws the values through it, a reading typed just before
        // included. Set points of an older record are not kept by a save.
        QVERIFY(Exec("insert into szwd_sub2 (fid, sdd) values (?, '5')", {id}));
        {
            SensorRig rig(config, id, 1);
            QCOMPARE(rig.part->CycleCount(), 3);
            QTableWidget *grid = rig.part->grid();
            QCOMPARE(cellText(grid, 4, 0), QString("2.5"));
            typeCell(grid, 5, 1, "6.1");
            rig.set("scz2", "0.000");
            QCOMPARE(cellText(grid, 4, 0), QString("2.500"));
            QCOMPARE(cellText(grid, 3, 1), QString("4.001"));
            QCOMPARE(cellText(grid, 5, 1), QString("6.100"));
            QCOMPARE(cellText(grid, 6, 1), QString("7.550"));
            QVERIFY(printWithTemplate(rig.editor, QStringLiteral("压力传感器检定记录.xlsx")));
            XlsxTemplate record;
            QVERIFY(openExport(&record, zsbh, QStringLiteral("压力传感器检定记录.xlsx")));
            QCOMPARE(record.cellText(0, 19), QString("2.500"));
            QCOMPARE(record.cellText(1, 19), QString("7.200"));
            QCOMPARE(record.cellText(6, 22), QString("19.998"));
            QCOMPARE(record.cellText(1, 20), QString("6.100"));
            QCOMPARE(record.cellText(1, 21), QString("7.550"));
            QCOMPARE(record.cellText(8, 13), QString("3"));
            // The certificate: no failed items, so "以下空白" one row above and one column left
            // of the memo's cell.
            QVERIFY(printWithTemplate(rig.editor, QStringLiteral("压力传感器检定证书.xlsx")));
            XlsxTemplate certificate;
            QVERIFY(openExport(&certificate, zsbh, QStringLiteral("压力传感器检定证书.xlsx")));
            QCOMPARE(certificate.cellText(2, 9), QString("《JJG 860-2015 压力传感器（静态）》"));
            QCOMPARE(certificate.cellText(2, 24), QString("(0～10)MPa"));
            QCOMPARE(certificate.cellText(1, 29), QString("以下空白"));
            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QCOMPARE(rig.editor.result(), int(QDialog::Accepted));
        }
        QCOMPARE(Scalar("select count(*) from szwd_sub2 where fid=?", {id}).toInt(), 0);
        QCOMPARE(Scalar("select xz111 from szwd_subyljd4 where fid=? and bzz='5.000'", {id}).toString(), QString("6.100"));

        // Copy takes the readings; deleting the original leaves the copy whole.
        QVERIFY(list.FindRecords());
        selectListedRecord(list, id);
        int copy = 0;
        QTimer::singleShot(0, &list, [&copy] {
            auto *editor = qobject_cast<VerificationEditor *>(QApplication::activeModalWidget());
            if (!editor)
                return;
            QCOMPARE(cellText(Tfmylcgqbj::of(*editor)->grid(), 3, 1), QString("4.001"));
            QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
            copy = editor->record().id();
        });
        list.CopyRecord();
        QVERIFY(copy > 0 && copy != id);
        QVERIFY(list.FindRecords());
        selectListedRecord(list, id);
        list.DeleteRecord();
        QCOMPARE(seam.infos.last(), QString("删除成功！"));
        for (const char *table : {"szwd_subyljd1", "szwd_subyljd4", "szwd_sub2", "szwd_bzj"})
            QCOMPARE(Scalar(QStringLiteral("select count(*) from %1 where fid=?").arg(QLatin1String(table)), {id}).toInt(), 0);
        QCOMPARE(Scalar("select count(*) from szwd_subyljd4 where fid=?", {copy}).toInt(), 5);
    }

    // Points need a range with a span; the refusal shows the first page and no dialog.
    void setPointsRefused_data()
    {
        QTest::addColumn<QString>("lc0");
        QTest::addColumn<QString>("lc1");
        QTest::addColumn<QString>("message");
        QTest::newRow("lower limit blank") << "" << "10" << "请输入正确的量程下限和上限，以及量程单位";
        QTest::newRow("limit not a number") << "0" << "1O" << "“量程上限”中的“1O”不是有效的数字！";
        QTest::newRow("no span") << "10" << "10" << "请输入正确的量程信息！";
    }
    void setPointsRefused()
    {
        QFETCH(QString, lc0);
        QFETCH(QString, lc1);
        QFETCH(QString, message);
        TestEnv env;
        SensorRig rig(config, 0, 0);
        rig.set("lcdw", "MPa");
        rig.set("lc0", lc0);
        rig.set("lc1", lc1);
        rig.editor.pages()->setCurrentWidget(rig.part->grid()->parentWidget());
        QVERIFY(!clickOpensAWindow(rig.part->button(TestPages::Points)));
        QCOMPARE(env.seam.infos, QStringList{message});
        QCOMPARE(rig.editor.pages()->currentIndex(), 0);
    }

    // Every shipped binding of the two editors names a control the editor has and a cell.
    void shippedBindingsFitTheEditors_data()
    {
        QTest::addColumn<bool>("controller");
        QTest::addColumn<QStringList>("templates");
        QTest::newRow("controller") << true << QStringList{"压力控制器检定记录.xlsx", "压力控制器检定证书.xlsx"};
        QTest::newRow("sensor") << false << QStringList{"压力传感器检定记录.xlsx", "压力传感器检定证书.xlsx"};
    }
    void shippedBindingsFitTheEditors()
    {
        QFETCH(bool, controller);
        QFETCH(QStringList, templates);
        TestEnv env;
        const VerificationConfig editorConfig = controller ? YlkzqConfig() : config;
        VerificationEditor editor(editorConfig);
        editor.show();
        QSqlQuery q(dm->ADOC);
        q.prepare(QStringLiteral("select bbname, lt1, lt2 from bb where fname=?"));
        q.addBindValue(editorConfig.editorName);
        QVERIFY(q.exec());
        QStringList seen;
        while (q.next()) {
            if (!seen.contains(q.value(0).toString()))
                seen << q.value(0).toString();
            QVERIFY2(reportfields::FindComponent(&editor, q.value(1).toString()), qPrintable(q.value(1).toString()));
            int column = 0, row = 0;
            QVERIFY(reportfields::ParseBindingCell(q.value(2).toString(), &column, &row));
        }
        seen.sort();
        templates.sort();
        QCOMPARE(seen, templates);
    }

    // A cycle count the grid cannot hold is refused before any window opens.
    void runRefusesOtherCycles()
    {
        TestEnv env;
        dm->Link->DeviceId = QStringLiteral("QK3886A001");
        dm->Link->OldProtocol = true;
        SensorRig rig(config, 0, 0);
        rig.editor.memoryTable("r_temp4")->appendRow({"5"});
        rig.part->RenderGrid();
        rig.editor.setFieldText("xszbdl", "2");
        QVERIFY(!clickOpensAWindow(rig.part->button(TestPages::Run)));
        QCOMPARE(env.seam.infos, QStringList{"循环次数只能为1或3次，请重新选择！"});
    }
};

QK_TEST(TestControllerEditor)
QK_TEST(TestSensorEditor)
#include "test_instrument_editors.moc"
