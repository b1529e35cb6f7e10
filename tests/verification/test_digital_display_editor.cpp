// The digital temperature display editor: what a new record shows, its points, the mean-minus-
// point errors as the operator types readings, and one record run with the simulated
// calibrator, saved, reopened and exported through the shipped template.
#include "action_registry.h"
#include "dblink.h"
#include "editor_steps.h"
#include "wait_popup.h"
#include "indicator_grids.h"
#include "process_window.h"
#include "report_fields.h"
#include "field_picker.h"
#include "report_designer.h"
#include "report_export.h"
#include "temperature_actions.h"
#include "test_registry.h"
#include "verification_editor.h"
#include "verification_list.h"
#include "vf_rig.h"
#include "indicator_editor.h"
#include "digital_display_editor.h"
#include "xlsx_template.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSpinBox>
#include <QSqlQuery>

using namespace indicator;
using namespace vftest;

namespace {

struct WdszRig : ModuleEditorRig<Tfmwdszbj> {
    explicit WdszRig(int recordId = 0, int editMode = 0) : ModuleEditorRig(WdszConfig(), recordId, editMode) {}
    void click(Tfmszwdbj::Step step) { QTest::mouseClick(part->button(Tfmszwdbj::Nominal, step), Qt::LeftButton); }
    QTableWidget *grid() const { return part->grid(Tfmszwdbj::Nominal); }
    // Range 0..100 ℃, thermocouple K at 0°.
    void range()
    {
        set("lc0", "0");
        set("lc1", "100");
        set("fdh", "热电偶 K");
        set("bcfs", "0° 恒温");
    }
    // Points straight into the rows, as a loaded record has them.
    void points(const QList<double> &points)
    {
        StoreNominalRows(*editor.memoryTable("r_temp"), NominalRows(points, [](double) { return 0.0; }, "0.00"));
        part->RenderGrid(Tfmszwdbj::Nominal);
    }
};

QString labelOfTag(QWidget *editor, int tag)
{
    for (QLabel *label : editor->findChildren<QLabel *>())
        if (label->property("Tag").toInt() == tag)
            return label->text();
    return QString();
}

} // namespace

class TestWdszEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The menu entry opens the module's list; its new record carries the module's defaults.
    void newRecord()
    {
        TestEnv env;
        dm->Link->ModelCode = "416";
        dm->Link->BuildModelSignalTypes();
        RegisterTemperatureActions();
        ActionRegistry::instance().find("act_ec_wdsz")();
        VerificationList *list = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "Tfmwdsz" && w->isVisible())
                list = qobject_cast<VerificationList *>(w);
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), QString("温度显示仪－数字"));
        list->close();

        WdszRig rig;
        QCOMPARE(rig.editor.windowTitle(), QString("温度显示仪－数字 "));
        QCOMPARE(rig.editor.objectName(), QString("fmwdszbj"));
        QCOMPARE(visibleTabs(rig.editor.pages()), (QStringList{"基本信息", "标称电量值法", "结论及其它信息"}));
        QCOMPARE(rig.get("jdff"), QString("标称电量值法"));
        QVERIFY(!rig.editor.control("jdff")->isEnabled());
        QCOMPARE(rig.get("yjwj"), QString("《JJF 1664-2017 温度显示仪校准规范》"));
        QCOMPARE(rig.get("jydz"), QString(">=20MΩ"));
        QCOMPARE(rig.get("lcdw"), QString("℃"));
        QCOMPARE(labelOfTag(&rig.editor, 147), QString("不确定度"));
        QCOMPARE(labelOfTag(&rig.editor, 292), QString("重复性"));
        for (const char *hidden : {"lmd", "xszbdl", "sz1", "bd0"})
            QVERIFY2(!rig.editor.control(hidden), hidden);
        QVERIFY(!rig.part->grid(Tfmszwdbj::Transition)->isVisibleTo(&rig.editor));
        QVERIFY(!rig.part->grid(Tfmszwdbj::SetPoint)->isVisibleTo(&rig.editor));
        QVERIFY(rig.part->page(Tfmszwdbj::Nominal)->isAncestorOf(rig.part->allowedErrorEdit()));
    }

    // With a template loaded in the designer, a double-click on a control picks its field in
    // the indicator's editor and nothing in this one.
    void doubleClickPicksNothing_data()
    {
        QTest::addColumn<bool>("display");
        QTest::newRow("indicator editor picks") << false;
        QTest::newRow("display editor does not") << true;
    }
    void doubleClickPicksNothing()
    {
        QFETCH(bool, display);
        TestEnv env;
        VerificationEditor editor(display ? WdszConfig() : SzwdConfig());
        editor.show();
        auto *designer = editor.findChild<ReportDesigner *>();
        QVERIFY(designer);
        QTest::mouseClick(editor.designButton(), Qt::LeftButton);
        env.seam.fileNames.enqueue(QStringLiteral(QK_REPORT_TEMPLATE_DIR "/温度显示仪（数字）校准记录.xlsx"));
        QTest::mouseClick(designer->loadButton, Qt::LeftButton);
        QVERIFY(designer->sheet->isVisible());
        QTest::mouseDClick(editor.control("zsbh"), Qt::LeftButton);
        QCOMPARE(designer->picker && designer->picker->isVisible(), !display);
    }

    void allowedError_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("coefficient");
        QTest::addColumn<QString>("yxwc");
        QTest::addColumn<QString>("message");
        QTest::newRow("class 0.5") << "按精度（精确度）计算" << "" << "±1" << "";
        QTest::newRow("coefficient 0.2") << "按分辨力计算" << "0.2" << "±0.5" << "";
        // The coefficient field holds a number, as 保存 reads it: text with it, or a typo, is
        // refused, never read by its digits.
        QTest::newRow("coefficient 0.2%") << "按分辨力计算" << "0.2%" << "old" << "“最大允许误差系数”中的“0.2%”不是有效的数字！";
        QTest::newRow("coefficient 0.O2") << "按分辨力计算" << "0.O2" << "old" << "“最大允许误差系数”中的“0.O2”不是有效的数字！";
        QTest::newRow("coefficient without digits") << "按分辨力计算" << "%" << "old" << "“最大允许误差系数”中的“%”不是有效的数字！";
    }
    void allowedError()
    {
        QFETCH(QString, mode);
        QFETCH(QString, coefficient);
        QFETCH(QString, yxwc);
        QFETCH(QString, message);
        TestEnv env;
        WdszRig rig;
        rig.set("lc0", "-50");
        rig.set("lc1", "150");
        rig.set("jddj", "0.5");
        rig.set("fbl", "0.1");
        rig.set("zdyxwc", coefficient);
        rig.part->allowedErrorEdit()->setText("old");
        rig.part->modeBox()->setCurrentText(mode);
        QTest::mouseClick(rig.part->allowedErrorButton(), Qt::LeftButton);
        QCOMPARE(rig.part->allowedErrorEdit()->text(), yxwc);
        QCOMPARE(env.seam.infos, message.isEmpty() ? QStringList() : QStringList{message});
    }

    // Five points of 0..100 ℃ on type K: every point read on both strokes.
    void points()
    {
        TestEnv env;
        WdszRig rig;
        rig.range();
        acceptPointDialogWhenOpen();
        rig.click(Tfmszwdbj::Points);
        QTableWidget *grid = rig.grid();
        QCOMPARE(grid->rowCount(), 12);
        QCOMPARE(cellText(grid, 0, 3), QString("           仪表显示值(℃)"));
        QCOMPARE(grid->columnSpan(0, 3), 3);
        QCOMPARE(cellText(grid, 1, 5), QString("平均值"));
        QCOMPARE(cellText(grid, 0, 6), QString("\r示值误差\r(℃)"));
        QCOMPARE(cellText(grid, 6, 0), QString("50.00"));
        QCOMPARE(cellText(grid, 6, 1), QString("2.023")); // type K at 50 ℃
        QCOMPARE(cellText(grid, 10, 2), QString("上行程"));
        QCOMPARE(cellText(grid, 11, 2), QString("下行程"));
        for (int r = 2; r < 12; ++r)
            for (int c = 3; c <= 4; ++c)
                QCOMPARE(cellText(grid, r, c), QString());
        QVERIFY(env.seam.infos.isEmpty());
    }

    // Readings typed into the grid and "误差计算".
    void errors_data()
    {
        QTest::addColumn<QList<double>>("points");
        QTest::addColumn<QStringList>("readings"); // w11, w12, w21, w22 per point
        QTest::addColumn<QString>("e");
        QTest::addColumn<QStringList>("means");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QString>("sjzdwc");
        QTest::addColumn<QString>("message");
        QTest::newRow("mean of four") << QList<double>{100} << QStringList{"100.1", "100.3", "100.2", "100.2"} << "0"
                                      << QStringList{"100.20"} << QStringList{"0.20"} << "0.20" << "";
        QTest::newRow("dash the point") << QList<double>{40} << QStringList{"40", "37.6", "-", "40"} << "0"
                                        << QStringList{"39.40"} << QStringList{"-0.60"} << "-0.60" << "";
        // A reading not taken is no reading of 0: named, nothing computed.
        QTest::newRow("blank reading stops")
            << QList<double>{40, 60} << QStringList{"40", "40", "-", "40", "60", "60", "", "60"} << "0"
            << QStringList{"", ""} << QStringList{"", ""} << ""
            << "被检点 60.00 的“第二次 上行程”尚未填写，请填写后再计算（空白不按 0 计）！";
        QTest::newRow("equal magnitudes: the earlier point")
            << QList<double>{10, 20} << QStringList{"10.3", "10.3", "10.3", "10.3", "19.7", "19.7", "19.7", "19.7"} << "0"
            << QStringList{"10.30", "19.70"} << QStringList{"0.30", "-0.30"} << "0.30" << "";
        QTest::newRow("e through the K table") << QList<double>{100} << QStringList{"100", "100", "100", "100"} << "0.1"
                                               << QStringList{"102.41"} << QStringList{"2.41"} << "2.41" << "";
        QTest::newRow("reading not a number")
            << QList<double>{10, 20} << QStringList{"10", "10", "10", "10", "2O", "20", "20", "20"} << "0"
            << QStringList{"", ""} << QStringList{"", ""} << "" << "第2个检定点的“Ⅰ 上行程”中的“2O”不是有效的数字！";
        QTest::newRow("no points") << QList<double>{} << QStringList{} << "0" << QStringList{} << QStringList{} << "0.00"
                                   << "";
        QTest::newRow("e blank") << QList<double>{10} << QStringList{"10", "10", "10", "10"} << "" << QStringList{""}
                                 << QStringList{""} << "" << "请输入修正 e ！";
    }
    void errors()
    {
        QFETCH(QList<double>, points);
        QFETCH(QStringList, readings);
        QFETCH(QString, e);
        QFETCH(QStringList, means);
        QFETCH(QStringList, errors);
        QFETCH(QString, sjzdwc);
        QFETCH(QString, message);
        TestEnv env;
        WdszRig rig;
        rig.range();
        rig.set("ezhi", e);
        rig.points(points);
        QTableWidget *grid = rig.grid();
        for (int k = 0; k < points.size(); ++k)
            for (int i = 0; i < 4; ++i)
                typeCell(grid, 2 * k + 2 + i % 2, 3 + i / 2, readings.at(4 * k + i));
        rig.click(Tfmszwdbj::Compute);
        QStringList shownMeans, shownErrors;
        for (int k = 0; k < points.size(); ++k) {
            shownMeans << cellText(grid, 2 * k + 2, 5);
            shownErrors << cellText(grid, 2 * k + 2, 6);
        }
        QCOMPARE(shownMeans, means);
        QCOMPARE(shownErrors, errors);
        QCOMPARE(rig.get("sjzdwc"), sjzdwc);
        QCOMPARE(env.seam.infos, message.isEmpty() ? QStringList() : QStringList{message});
        QVERIFY(!TFmwait::exists() || !TFmwait::instance()->isVisible()); // the popup went
    }

    // A refusal brings what it names forward, as in every other family: the reading that is no
    // number, not entered or beyond the table once moved by e becomes the grid's current cell; a
    // missing e gets the focus on the first page.
    void refusalFocusesItsCell_data()
    {
        QTest::addColumn<QStringList>("readings"); // w11, w12, w21, w22 of points 10 and 20
        QTest::addColumn<QString>("e");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        const QStringList all{"10", "10", "10", "10", "20", "20", "20", "20"};
        QStringList typo = all, blank = all;
        QStringList beyond = all;
        typo[4] = "2O";  // point 20, first time up: row 4, column 3
        blank[6] = "";   // point 20, second time up: row 4, column 4
        beyond[5] = "1400"; // point 20, first time down: row 5, column 3; type K ends at 1372 ℃
        QTest::newRow("reading not a number") << typo << "0" << 4 << 3;
        QTest::newRow("reading not entered") << blank << "0" << 4 << 4;
        QTest::newRow("reading beyond the table under e") << beyond << "0.1" << 5 << 3;
        QTest::newRow("e not entered") << all << "" << -1 << -1;
    }
    void refusalFocusesItsCell()
    {
        QFETCH(QStringList, readings);
        QFETCH(QString, e);
        QFETCH(int, row);
        QFETCH(int, column);
        TestEnv env;
        WdszRig rig;
        rig.range();
        rig.set("ezhi", e);
        rig.points({10, 20});
        QTableWidget *grid = rig.grid();
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < 4; ++i)
                typeCell(grid, 2 * k + 2 + i % 2, 3 + i / 2, readings.at(4 * k + i));
        rig.click(Tfmszwdbj::Compute);
        QCOMPARE(env.seam.infos.size(), 1);
        if (row >= 0) {
            QVERIFY(grid->isVisible());
            QCOMPARE(grid->currentRow(), row);
            QCOMPARE(grid->currentColumn(), column);
        } else {
            QCOMPARE(rig.editor.pages()->currentIndex(), 0);
            QCOMPARE(rig.editor.focusWidget(), rig.editor.control("ezhi"));
        }
    }
};

class TestWdszRecord : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Three points, 4N = 12 steps: up, down, up, down; then errors, save, reopen and export.
    void record()
    {
        SerialRig rig;
        QVERIFY(rig.ok);
        const QString templateName = QStringLiteral("温度显示仪（数字）校准记录.xlsx");
        QVERIFY(installShippedTemplate(templateName));
        rig.env.seam.documentsOpen = false;

        auto editor = std::make_unique<WdszRig>();
        editor->range();
        editor->set("ezhi", "0");
        editor->editor.record().setText("lmd", "0.04"); // no control: the row keeps it
        acceptPointDialogWhenOpen([](PointDialog *dialog) {
            static_cast<Tfmjlcbj *>(dialog)->ejdd->setValue(3);
            dialog->ComputePoints();
        });
        editor->click(Tfmszwdbj::Points);
        QCOMPARE(editor->grid()->rowCount(), 8);

        const QStringList expected{"0", "50", "100", "100", "50", "0", "0", "50", "100", "100", "50", "0"};
        QStringList readings, sent;
        for (int i = 0; i < expected.size(); ++i)
            readings << QString::number(expected.at(i).toDouble() + 0.1 * (i % 4));
        QString failure;
        driveRunWhenOpen(rig.sim, readings, &failure, &sent);
        editor->click(Tfmszwdbj::Run);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QStringList wanted;
        rig.link.SignalCode = "20"; // the run's type K (closing left the outputs at 0 V)
        for (const QString &value : expected)
            wanted << QStringLiteral(":OS:1:20:%1:").arg(rig.link.FormatOutputValue(value.toDouble()));
        QCOMPARE(sent, wanted);

        // Point 50: w11 50.1 (step 2), w12 50.0 (step 5), w21 50.3 (step 8), w22 50.2 (step 11).
        QTableWidget *grid = editor->grid();
        QCOMPARE(cellText(grid, 4, 3), QString("50.10"));
        QCOMPARE(cellText(grid, 5, 3), QString("50.00"));
        QCOMPARE(cellText(grid, 4, 4), QString("50.30"));
        QCOMPARE(cellText(grid, 5, 4), QString("50.20"));
        editor->click(Tfmszwdbj::Compute);
        QCOMPARE(cellText(grid, 4, 5), QString("50.15"));
        QCOMPARE(cellText(grid, 4, 6), QString("0.15"));
        const QString maxError = editor->get("sjzdwc");
        QVERIFY(rig.env.seam.infos.isEmpty());

        QTest::mouseClick(editor->editor.saveButton(), Qt::LeftButton);
        QCOMPARE(editor->editor.result(), int(QDialog::Accepted));
        const int id = editor->editor.record().id();
        QVERIFY(id > 0);
        const QVector<QStringList> before = reportfields::GridTexts(grid);
        editor.reset();

        QSqlQuery q(dm->ADOC);
        QVERIFY(q.exec(QStringLiteral("select djlx, lmd, jydz, sjzdwc from szwd where id=%1").arg(id)) && q.next());
        QCOMPARE(q.value(0).toString(), QString("温度数字"));
        QCOMPARE(q.value(1).toString(), QString("0.04"));
        QCOMPARE(q.value(2).toString(), QString(">=20MΩ"));
        QCOMPARE(q.value(3).toString(), maxError);
        QVERIFY(q.exec(QStringLiteral("select tzz, wc, xz2 from szwd_sub1 where fid=%1 order by id").arg(id)));
        QVERIFY(q.next() && q.next());
        QCOMPARE(q.value(0).toString(), QString("50.15"));
        QCOMPARE(q.value(2).toString(), QString("下行程"));

        WdszRig reopened(id, 1);
        QCOMPARE(reportfields::GridTexts(reopened.grid()), before);

        ReportExport exporter(&reopened.editor);
        QCOMPARE(exporter.ListTemplates(), QStringList{templateName});
        QVERIFY(exporter.ExportRecord(templateName));
        XlsxTemplate book;
        QVERIFY(book.open(exporter.lastFile()));
        QCOMPARE(book.cellText(0, 19), QString("50.00")); // advs1 column 0, second point
        QCOMPARE(book.cellText(4, 19), QString("50.30"));
        QCOMPARE(book.cellText(5, 19), QString("50.15"));
        QCOMPARE(book.cellText(6, 19), QString("0.15"));
        QCOMPARE(book.cellText(1, 33), maxError); // 实际最大误差 below the eight template points
        QCOMPARE(book.cellText(5, 33), QString());  // 不确定度, typed by nobody
    }
};

QK_TEST(TestWdszEditor)
QK_TEST(TestWdszRecord)
#include "test_digital_display_editor.moc"
