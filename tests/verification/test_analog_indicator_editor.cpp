// The analog temperature indicator-controller editor: its grids, the checks and computations
// of its three test pages as the operator meets them, and records taken through runs of the
// simulated calibrator to the saved, reopened and exported record.
#include "analog_grids.h"
#include "dblink.h"
#include "editor_steps.h"
#include "indicator_grids.h"
#include "analog_indicator_editor.h"
#include "publicfun.h"
#include "indicator_editor.h"
#include "analog_indicator_grids.h"
#include "numtext.h"
#include "point_dialogs.h"
#include "process_window.h"
#include "record_store.h"
#include "field_picker.h"
#include "report_designer.h"
#include "reftables.h"
#include "action_registry.h"
#include "temperature_actions.h"
#include "verification_list.h"
#include "report_export.h"
#include "test_registry.h"
#include "verification_editor.h"
#include "vf_rig.h"
#include "xlsx_template.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace analog;
using vftest::acceptPointDialogWhenOpen;
using vftest::cellText;
using vftest::typeCell;
using vftest::typeInto;
using vftest::waitFor;

namespace {

using M = Tfmmnwdbj;

// An editor of a new (or stored) record on the main link as it stands.
struct MnwdRig {
    explicit MnwdRig(int recordId = 0, int editMode = 0)
    {
        editor.RecordId = recordId;
        editor.EditMode = editMode;
        editor.show();
        part = Tfmmnwdbj::of(editor);
    }
    void set(const char *column, const QString &text) { typeInto(editor.control(QLatin1String(column)), text); }
    QString get(const char *column) const { return editor.fieldText(QLatin1String(column)); }
    void click(M::Method method, M::Step step)
    {
        editor.pages()->setCurrentWidget(part->page(method));
        QTest::mouseClick(part->button(method, step), Qt::LeftButton);
    }
    // A record ready for points: range 0..400 ℃, thermocouple K at 0°.
    void range(const QString &graduation = QStringLiteral("热电偶 K"))
    {
        set("lc0", "0");
        set("lc1", "400");
        set("fdh", graduation);
        set("bcfs", "0° 恒温");
    }
    // SetPoints of a page with the point dialog's proposal saved (prepared first).
    void points(M::Method method, const std::function<void(PointDialog *)> &prepare = {})
    {
        acceptPointDialogWhenOpen(prepare);
        click(method, M::Points);
    }
    QTableWidget *grid(M::Method method) const { return part->grid(method); }
    QStringList gridTexts(M::Method method) const
    {
        QStringList out;
        for (int r = 0; r < grid(method)->rowCount(); ++r)
            for (int c = 0; c < grid(method)->columnCount(); ++c)
                out << cellText(grid(method), r, c);
        return out;
    }

    VerificationEditor editor{MnwdConfig()};
    Tfmmnwdbj *part = nullptr;
};

// A record of range 0..400 ℃ (K, class 1.5, e 0) with the points of a method set and every
// reading typed with its line's point, but the one at (row, column).
void readingsAtPoints(MnwdRig &rig, M::Method m, int row, int column)
{
    rig.range();
    rig.set("ezhi", "0");
    rig.set("jddj", "1.5");
    if (m == M::FullRange)
        rig.set("jdff", "全量程指示");
    rig.points(m);
    QTableWidget *grid = rig.grid(m);
    const int perLine = m == M::Deviation ? 9 : m == M::FullRange ? 3 : 1;
    const int firstRow = m == M::OnOff ? 1 : 2;
    const auto pointOf = [&](int r) { return cellText(grid, r - (r - firstRow) % perLine, 0); };
    QList<std::pair<int, int>> readings;
    if (m == M::Deviation) {
        for (int r = 2; r < grid->rowCount(); ++r) {
            const int k = (r - 2) % 9;
            if (k < 6)
                readings.append({r, 3});
            if (k >= 3)
                readings.append({r, 4});
        }
    } else if (m == M::FullRange) {
        for (int r = 2; r < grid->rowCount(); ++r)
            readings << std::pair{r, 2} << std::pair{r, 3};
    } else {
        for (int r = 1; r < grid->rowCount(); ++r)
            readings << std::pair{r, 1} << std::pair{r, 2};
    }
    for (const auto &[r, c] : readings)
        if (r != row || c != column)
            typeCell(grid, r, c, pointOf(r));
}

QString refK(double t)
{
    return FormatFloat(QStringLiteral("0.000"), ReferenceTableValue(QStringLiteral("K"), true, t));
}

DeviationRow deviationRow(const QString &bzz, const QString &d)
{
    DeviationRow row;
    row.bzz = bzz;
    row.pc[0] = "+" + d;
    row.pc[1] = "0";
    row.pc[2] = "-" + d;
    return row;
}

} // namespace

// The grids rendered from their rows and read back.
class TestMnwdGrids : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void deviationLayout()
    {
        QTableWidget grid;
        mnwd::RenderDeviationGrid(&grid, {}, "0.00");
        QCOMPARE(grid.rowCount(), 3);
        DeviationRow row = deviationRow("200", "20");
        row.dlz[0] = "8.5377";
        row.xz1[3] = "199.5";
        row.xz2[5] = "180.2";
        row.wc[8] = "-0.2";
        row.hcwc = "1.1";
        mnwd::RenderDeviationGrid(&grid, {deviationRow("40", "20"), row}, "0.0");
        QCOMPARE(grid.rowCount(), 20);
        QCOMPARE(grid.columnCount(), 7);
        QCOMPARE(grid.columnWidth(2), 125);
        QCOMPARE(grid.columnWidth(3), 100);
        QCOMPARE(cellText(&grid, 0, 0), QString("        被检表刻度线"));
        QCOMPARE(grid.columnSpan(0, 2), 3);
        QCOMPARE(cellText(&grid, 0, 5), QString("\r基本误差\r(℃)"));
        QCOMPARE(grid.rowSpan(0, 6), 2);
        QCOMPARE(cellText(&grid, 1, 2), QString("标称电量值(mV,Ω)"));
        // The second scale line: rows 11..19.
        QCOMPARE(cellText(&grid, 11, 0), QString("200.0"));
        QCOMPARE(grid.rowSpan(11, 0), 9);
        QCOMPARE(cellText(&grid, 11, 1), QString("20.0"));
        QCOMPARE(cellText(&grid, 17, 1), QString("-20.0"));
        QCOMPARE(grid.rowSpan(14, 1), 3);
        QCOMPARE(cellText(&grid, 11, 2), QString("8.538"));
        QCOMPARE(cellText(&grid, 14, 3), QString("199.5"));
        QCOMPARE(cellText(&grid, 19, 4), QString("180.2"));
        QCOMPARE(cellText(&grid, 17, 3), QString("/"));
        QCOMPARE(cellText(&grid, 11, 4), QString("/"));
        QCOMPARE(grid.rowSpan(17, 3), 3);
        QCOMPARE(cellText(&grid, 19, 5), QString("-0.2"));
        QCOMPARE(cellText(&grid, 11, 6), QString("1.1"));
        QCOMPARE(grid.rowSpan(11, 6), 9);
        QVERIFY(!(grid.item(11, 0)->flags() & Qt::ItemIsEditable));
        QVERIFY(!(grid.item(14, 1)->flags() & Qt::ItemIsEditable));
        QVERIFY(!(grid.item(17, 3)->flags() & Qt::ItemIsEditable));
        QVERIFY(grid.item(14, 3)->flags() & Qt::ItemIsEditable);
        QCOMPARE(grid.property("FixedRows").toInt(), 2);

        grid.item(2, 0)->setText(" "); // a scale line whose set value is blank is left out
        const QList<DeviationRow> read = mnwd::ReadDeviationGrid(&grid);
        QCOMPARE(read.size(), 1);
        QCOMPARE(read[0].pc[0], QString("20.0"));
        QCOMPARE(read[0].dlz[0], QString("8.538"));
        QCOMPARE(read[0].xz1[3], QString("199.5"));
        QCOMPARE(read[0].xz2[5], QString("180.2"));
        QCOMPARE(read[0].hcwc, QString("1.1"));
    }

    void fullRangeLayout()
    {
        QTableWidget grid;
        mnwd::RenderFullRangeGrid(&grid, {}, "0.00");
        QCOMPARE(grid.rowCount(), 3);
        FullRangeRow row;
        row.bzz = "100.0";
        row.dlz = "4.096";
        row.xz2[1] = "99.8";
        row.hcwc = "-0.70";
        mnwd::RenderFullRangeGrid(&grid, {row}, "0.00");
        QCOMPARE(grid.rowCount(), 5);
        QCOMPARE(grid.columnCount(), 6);
        QCOMPARE(grid.columnWidth(4), 120);
        QCOMPARE(cellText(&grid, 0, 2), QString("       标准器示值(℃)"));
        QCOMPARE(cellText(&grid, 0, 4), QString("\r基本误差(℃)"));
        QCOMPARE(cellText(&grid, 1, 3), QString("     下行程"));
        QCOMPARE(cellText(&grid, 2, 0), QString("100.00"));
        QCOMPARE(grid.rowSpan(2, 1), 3);
        QCOMPARE(cellText(&grid, 3, 3), QString("99.80"));
        QCOMPARE(cellText(&grid, 2, 5), QString("-0.70")); // as stored
        QVERIFY(!(grid.item(2, 1)->flags() & Qt::ItemIsEditable));
        const QList<FullRangeRow> read = mnwd::ReadFullRangeGrid(&grid);
        QCOMPARE(read.size(), 1);
        QCOMPARE(read[0].xz2[1], QString("99.80"));
        QCOMPARE(read[0].dlz, QString("4.096"));
    }
};

// The editor's pages as the operator uses them, without a calibrator.
class TestMnwdEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The report designer on this editor as a user meets it: a reloaded binding and a
    // double-click pick show the field's caption, never the value the record holds; the
    // controls this module keeps from double-clicks, a control without a Tag and the editor
    // itself are never picked; the field list holds no empty or repeated entries.
    void designerShowsCaptionsAndPicksOnlyBindableControls()
    {
        TestEnv env;
        const QString templateName = QStringLiteral("模拟式温度指示调节仪检定记录.xlsx");
        QVERIFY(vftest::installShippedTemplate(templateName));
        MnwdRig rig;
        rig.set("xhgg", "XMT-808");
        rig.set("ezhi", "0.1");
        auto *designer = rig.editor.findChild<ReportDesigner *>();
        QVERIFY(designer);
        QTest::mouseClick(rig.editor.designButton(), Qt::LeftButton);
        env.seam.fileNames.enqueue(ReportTemplateFolder() + QLatin1Char('/') + templateName);
        QTest::mouseClick(designer->loadButton, Qt::LeftButton);
        QVERIFY(designer->sheet->isVisible());
        // The shipped record binds 型号规格 (RzDBEdit7) at F4 and the correction e at H14.
        QCOMPARE(designer->sheet->item(3, 5)->text(), QString("型号规格"));
        QCOMPARE(designer->sheet->item(13, 7)->text(), QString("修正  e"));

        QStringList items;
        for (int i = 0; i < designer->fieldList->count(); ++i)
            items << designer->fieldList->item(i)->text();
        QVERIFY(items.contains(QString("  型号规格  [XMT-808]")));
        // The on-off grid's two columns titled "实际最大值" are told apart by their column.
        QCOMPARE(items.filter(QStringLiteral("实际最大值（第")).size(), 2);
        for (const QString &item : items) {
            QVERIFY2(!item.trimmed().startsWith(QLatin1Char('[')), qPrintable(item));
            const QStringList parts = item.split(QStringLiteral("→"));
            for (int i = 1; i < parts.size(); ++i)
                QVERIFY2(parts.at(i).trimmed() != parts.at(i - 1).section(QStringLiteral(". "), -1).trimmed(),
                         qPrintable(item));
            if (item.at(0).isDigit()) // grid columns; two fields may share a caption ("回程误差")
                QVERIFY2(items.count(item) == 1, qPrintable(item));
        }
        // The JJG 617 editor's raw-record fields: three labels of Tag 116, two of them
        // "原始记录", and blank ones beside the other edits; one entry per caption, none empty.
        VerificationEditor digital(SzwdConfig());
        QStringList rawRecord;
        for (const FieldEntry &e : ReportDesign(&digital).FieldList()) {
            QVERIFY2(!IsBlank(e.field.Caption), qPrintable(e.text));
            if (e.field.Id == 116)
                rawRecord << e.field.Caption;
        }
        QCOMPARE(rawRecord, (QStringList{"原始记录", "t0"}));
        // The deviation grid's "基本误差 (℃)" spans both title rows: it is named once.
        const QStringList basic = items.filter(QRegularExpression(QStringLiteral("^\\d+\\. .*基本误差")));
        QCOMPARE(basic.size(), 1);
        QVERIFY2(!basic.first().contains(QStringLiteral("→")), qPrintable(basic.first()));

        QTest::mouseDClick(rig.editor.control("xhgg"), Qt::LeftButton);
        QVERIFY(designer->picker->isVisible());
        QCOMPARE(designer->picker->RzEdit1->text(), QString("型号规格"));
        QCOMPARE(designer->picker->RzEdit2->text(), QString("XMT-808"));
        designer->sheet->setCurrentCell(40, 7);
        QTest::mouseClick(designer->sheet->viewport(), Qt::LeftButton,
                          {}, designer->sheet->visualRect(designer->sheet->model()->index(40, 7)).center());
        QVERIFY(designer->picker->isHidden());

        for (const char *column : {"ezhi", "jdff", "bcfs", "yxwc", "jlbh"}) {
            QTest::mouseDClick(rig.editor.control(QLatin1String(column)), Qt::LeftButton);
            QVERIFY2(designer->picker->isHidden(), column);
        }
        QTest::mouseDClick(&rig.editor, Qt::LeftButton, {}, QPoint(2, 2)); // no control there
        QVERIFY(designer->picker->isHidden());
        for (const ReportBinding &b : designer->design().bindings())
            QVERIFY2(b.control != rig.editor.objectName(), qPrintable(b.cell));
    }

    // The menu action opens the module's list, once.
    void menuActionOpensTheList()
    {
        TestEnv env;
        RegisterTemperatureActions();
        const ActionRegistry::Handler open = ActionRegistry::instance().find("act_ec_mnwd");
        QVERIFY(open);
        open();
        open();
        QList<VerificationList *> lists;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *list = qobject_cast<VerificationList *>(w); list && list->objectName() == "Tfmmnwd")
                lists << list;
        QCOMPARE(lists.size(), 1);
        QVERIFY(lists.first()->isVisible());
        QCOMPARE(lists.first()->windowTitle(), QString("模拟式温度指示调节仪"));
        lists.first()->close();
    }

    void pagesAndMethod()
    {
        TestEnv env;
        MnwdRig rig;
        QTabWidget *pages = rig.editor.pages();
        QStringList titles;
        for (int i = 0; i < pages->count(); ++i)
            titles << pages->tabText(i);
        QCOMPARE(titles, (QStringList{"基本信息", "全量程指示", "偏差指示", "位式控制", "结论及其它信息"}));
        QCOMPARE(rig.editor.windowTitle().trimmed(), QString("模拟式温度指示调节仪"));
        QCOMPARE(rig.get("jdff"), QString("偏差指示"));
        QCOMPARE(rig.get("lcdw"), QString("℃"));
        QCOMPARE(rig.editor.record().text("djlx"), QString("模拟温度"));
        QVERIFY(!pages->isTabVisible(1));
        QVERIFY(pages->isTabVisible(2));
        QVERIFY(pages->isTabVisible(3));

        pages->setCurrentIndex(3);
        rig.set("jdff", "全量程指示");
        QVERIFY(pages->isTabVisible(1));
        QVERIFY(!pages->isTabVisible(2));
        QVERIFY(pages->isTabVisible(3));
        QCOMPARE(pages->currentIndex(), 0);

        // The unit of e and the allowed-error button sit on the first page.
        auto *eHolder = rig.editor.control("ezhi")->parentWidget();
        QVERIFY(eHolder->findChild<QLabel *>() && eHolder->findChild<QLabel *>()->text() == QString("℃"));
        QVERIFY(rig.editor.pages()->widget(0)->isAncestorOf(rig.part->allowedErrorButton()));
        rig.set("fdh", "热电阻 Pt100");
        QVERIFY(rig.editor.control("bcfs")->isHidden());
        QCOMPARE(rig.editor.record().text("xh2"), QString("Pt100"));
    }

    void allowedError_data()
    {
        QTest::addColumn<QString>("lc0");
        QTest::addColumn<QString>("lc1");
        QTest::addColumn<QString>("resolution");
        QTest::addColumn<QString>("accuracyClass");
        QTest::addColumn<QString>("zdyxwc");
        QTest::addColumn<QString>("yxwc");
        QTest::addColumn<QString>("message");
        QTest::newRow("0..400 class 1.5") << "0" << "400" << "1" << "1.5" << "±6" << "±3" << "";
        QTest::newRow("-50..50 class 1") << "-50" << "50" << "0.5" << "1" << "±1" << "±0.5" << "";
        QTest::newRow("resolution missing") << "0" << "400" << "" << "1.5" << "old" << "old"
                                            << "请输入正确的量程下限和上限、分辨力和精度等级！";
    }
    void allowedError()
    {
        QFETCH(QString, lc0);
        QFETCH(QString, lc1);
        QFETCH(QString, resolution);
        QFETCH(QString, accuracyClass);
        QFETCH(QString, zdyxwc);
        QFETCH(QString, yxwc);
        QFETCH(QString, message);
        TestEnv env;
        MnwdRig rig;
        rig.set("lc0", lc0);
        rig.set("lc1", lc1);
        rig.set("fbl", resolution);
        rig.set("jddj", accuracyClass);
        rig.set("zdyxwc", "old");
        rig.set("yxwc", "old");
        QTest::mouseClick(rig.part->allowedErrorButton(), Qt::LeftButton);
        QCOMPARE(rig.get("zdyxwc"), zdyxwc);
        QCOMPARE(rig.get("yxwc"), yxwc);
        QCOMPARE(env.seam.infos, message.isEmpty() ? QStringList() : QStringList{message});
    }

    // Range 0..400 and deviation 20: set values 40, 200, 360 and the nominal values of the marks.
    void deviationPoints()
    {
        TestEnv env;
        MnwdRig rig;
        rig.range();
        bool dialogAsExpected = false;
        rig.points(M::Deviation, [&](PointDialog *dialog) {
            auto *jlcbj = qobject_cast<Tfmjlcbj *>(dialog);
            dialogAsExpected = jlcbj && jlcbj->ejdd->value() == 3 && !jlcbj->ejdd->isEnabled()
                && jlcbj->Panel2->isVisible() && jlcbj->RzSpinEdit1->value() == 20;
        });
        QVERIFY(dialogAsExpected);
        QTableWidget *grid = rig.grid(M::Deviation);
        QCOMPARE(grid->rowCount(), 29);
        QCOMPARE((QStringList{cellText(grid, 2, 0), cellText(grid, 11, 0), cellText(grid, 20, 0)}),
                 (QStringList{"40.00", "200.00", "360.00"}));
        QCOMPARE((QStringList{cellText(grid, 2, 1), cellText(grid, 5, 1), cellText(grid, 8, 1)}),
                 (QStringList{"20.00", "0.00", "-20.00"}));
        QCOMPARE((QStringList{cellText(grid, 2, 2), cellText(grid, 5, 2), cellText(grid, 8, 2)}),
                 (QStringList{refK(60), refK(40), refK(20)}));
        const MemoryTable &table = *rig.editor.memoryTable("r_temp");
        QCOMPARE(table.value(0, "pc1"), QString("+20"));
        QCOMPARE(table.value(0, "pc3"), QString("-20"));
        // Written as the grid shows and a save stores it.
        QCOMPARE(table.value(0, "dlz1"), FormatFloat("0.000", ReferenceTableValue("K", true, 60)));
        QVERIFY(env.seam.infos.isEmpty());
    }

    void otherPoints()
    {
        TestEnv env;
        MnwdRig rig;
        rig.range();
        rig.points(M::FullRange);
        QTableWidget *grid = rig.grid(M::FullRange);
        QCOMPARE(grid->rowCount(), 17);
        QCOMPARE(cellText(grid, 5, 0), QString("100.00"));
        QCOMPARE(cellText(grid, 5, 1), refK(100));
        rig.points(M::OnOff);
        QCOMPARE(rig.grid(M::OnOff)->rowCount(), 4);
        QCOMPARE(cellText(rig.grid(M::OnOff), 2, 0), QString("200.00"));

        // A range beyond the graduation's table says so and keeps the rows.
        rig.set("lc1", "1400");
        rig.points(M::FullRange);
        QCOMPARE(env.seam.infos, QStringList{"温度 1400℃ 超出了 K 分度表的范围，无法计算标称电量值！"});
        QCOMPARE(cellText(grid, 5, 0), QString("100.00"));
    }

    // The e = 0.3 scale line of the operator: 199.5 rising and 200.6 falling at the mark 0.
    void deviationErrors()
    {
        TestEnv env;
        MnwdRig rig;
        rig.range();
        rig.points(M::Deviation);
        QTableWidget *grid = rig.grid(M::Deviation);
        rig.click(M::Deviation, M::Compute);
        QCOMPARE(env.seam.infos, QStringList{"请输入修正 e ！"});
        QCOMPARE(rig.editor.pages()->currentIndex(), 0);
        QCOMPARE(rig.editor.focusWidget(), rig.editor.control("ezhi"));
        QCOMPARE(cellText(grid, 2, 5), QString());

        rig.set("ezhi", "0.3");
        typeCell(grid, 14, 3, "199.5");
        typeCell(grid, 14, 4, "200.6");
        // Readings of one scale line only: the others were not measured, which is no reading
        // of 0 (it would print errors of hundreds). The first blank cell is named.
        rig.click(M::Deviation, M::Compute);
        QCOMPARE(env.seam.infos.last(),
                 QString("设定值 40.00 偏差值 20.00 的“上行程 第1次”尚未填写，请填写后再计算（空白不按 0 计）！"));
        QCOMPARE(cellText(grid, 14, 5), QString());
        QCOMPARE(rig.get("sjzdwc"), QString());

        // Every other reading on its mark: rising rows 0-5 and falling rows 3-8 of each line.
        for (int line = 0; line < 3; ++line) {
            const double s = 40 + 160 * line;
            for (int k = 0; k < 9; ++k) {
                const double mark = s + (k < 3 ? 20 : k < 6 ? 0 : -20);
                const int row = 2 + 9 * line + k;
                if (k < 6 && row != 14)
                    typeCell(grid, row, 3, QString::number(mark));
                if (k >= 3 && row != 14)
                    typeCell(grid, row, 4, QString::number(mark));
            }
        }
        rig.click(M::Deviation, M::Compute);
        QCOMPARE(cellText(grid, 14, 5), QString("-0.90"));
        QCOMPARE(cellText(grid, 11, 6), QString("1.10"));
        QCOMPARE(cellText(grid, 11, 5), QString("-0.30"));
        QCOMPARE(rig.get("sjzdwc"), QString("-0.90"));
        QCOMPARE(rig.get("lmd"), QString("1.10"));

        typeCell(grid, 3, 3, "4O");
        rig.click(M::Deviation, M::Compute);
        QCOMPARE(env.seam.infos.last(), QString("设定值 40.00 偏差值 20.00 的“上行程 第2次”中的“4O”不是有效的数字！"));
        QCOMPARE(cellText(grid, 14, 5), QString("-0.90")); // nothing rewritten
    }

    void fullRangeErrors()
    {
        TestEnv env;
        MnwdRig rig;
        rig.range();
        rig.set("ezhi", "0");
        rig.set("jdff", "全量程指示");
        rig.points(M::FullRange);
        QTableWidget *grid = rig.grid(M::FullRange);
        // Scale value 100 (rows 5-7): cycle 1 100.4 / 99.8, cycle 2 rising 0.7 below falling.
        typeCell(grid, 5, 2, "100.4");
        typeCell(grid, 5, 3, "99.8");
        typeCell(grid, 6, 2, "99.5");
        typeCell(grid, 6, 3, "100.2");
        rig.click(M::FullRange, M::Compute);
        QCOMPARE(env.seam.infos, QStringList{"刻度值 0.00 的“上行程 第1次”尚未填写，请填写后再计算（空白不按 0 计）！"});
        QCOMPARE(cellText(grid, 5, 4), QString());
        // The other scale lines read exactly.
        for (int line = 0; line < 5; ++line)
            for (int cycle = 0; cycle < 3; ++cycle) {
                const int row = 2 + 3 * line + cycle;
                if (line == 1 && cycle < 2)
                    continue;
                typeCell(grid, row, 2, QString::number(100 * line));
                typeCell(grid, row, 3, QString::number(100 * line));
            }
        rig.click(M::FullRange, M::Compute);
        QCOMPARE(cellText(grid, 5, 4), QString("-0.40"));
        QCOMPARE(cellText(grid, 6, 4), QString("0.50"));
        QCOMPARE(cellText(grid, 5, 5), QString("-0.70"));
        QCOMPARE(rig.get("sjzdwc"), QString("0.50"));
        QCOMPARE(env.seam.infos.size(), 1);
    }

    // A reading not taken or one that is no number stops the computation at its cell: the
    // grid's current cell, as in the other temperature modules. Every other reading is taken.
    void refusalComesForward_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text"); // typed into that cell; "" leaves it blank
        QTest::addColumn<QString>("message");
        const QString blank = QStringLiteral("尚未填写，请填写后再计算（空白不按 0 计）！");
        // Set value 200 (rows 11-19), mark 0 (rows 14-16): its falling reading of cycle 2.
        QTest::newRow("偏差指示: reading not taken")
            << int(M::Deviation) << 15 << 4 << "" << "设定值 200.00 偏差值 0.00 的“下行程 第2次”" + blank;
        QTest::newRow("偏差指示: reading no number")
            << int(M::Deviation) << 21 << 3 << "38O" << "设定值 360.00 偏差值 20.00 的“上行程 第2次”中的“38O”不是有效的数字！";
        // Scale value 200 (rows 8-10), cycle 2.
        QTest::newRow("全量程指示: reading not taken")
            << int(M::FullRange) << 9 << 3 << "" << "刻度值 200.00 的“下行程 第2次”" + blank;
        QTest::newRow("全量程指示: reading no number")
            << int(M::FullRange) << 9 << 2 << "2OO" << "刻度值 200.00 的“上行程 第2次”中的“2OO”不是有效的数字！";
        QTest::newRow("位式控制: switching value not taken")
            << int(M::OnOff) << 2 << 1 << "" << "设定点 200.00 的“上切换值”" + blank;
        QTest::newRow("位式控制: switching value no number")
            << int(M::OnOff) << 3 << 2 << "36O" << "第3个设定点的“下切换值”中的“36O”不是有效的数字！";
    }
    void refusalComesForward()
    {
        QFETCH(int, method);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TestEnv env;
        MnwdRig rig;
        const auto m = M::Method(method);
        readingsAtPoints(rig, m, row, column);
        QTableWidget *grid = rig.grid(m);
        if (!text.isEmpty())
            typeCell(grid, row, column, text);
        grid->setCurrentCell(grid->rowCount() - 1, 0);
        rig.click(m, M::Compute);
        QCOMPARE(env.seam.infos, QStringList{message});
        QCOMPARE(rig.editor.pages()->currentWidget(), rig.part->page(m));
        vftest::checkComesForward(rig.editor, grid, QString(), row, column);

        // 保存 refuses a reading typed as no number alike (mistypedReadingRefusedAtSave); one not
        // taken is a record in progress: saved and opened again, its cell is blank, never the
        // mask's 0.00 that would compute as a reading of 0, and the computation stops there again.
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        if (!text.isEmpty()) {
            QCOMPARE(env.seam.infos, (QStringList{message, message}));
            vftest::checkComesForward(rig.editor, grid, QString(), row, column);
            QCOMPARE(rig.editor.record().id(), 0);
            return;
        }
        const int id = rig.editor.record().id();
        QVERIFY(id > 0);
        MnwdRig reopened(id, 1);
        QTableWidget *again = reopened.grid(m);
        QCOMPARE(cellText(again, row, column), text);
        again->setCurrentCell(again->rowCount() - 1, 0);
        reopened.click(m, M::Compute);
        QCOMPARE(env.seam.infos, (QStringList{message, message}));
        vftest::checkComesForward(reopened.editor, again, QString(), row, column);
    }

    // A reading typed as no number (a letter O, full-width digits of a Chinese input method, a
    // decimal comma, a stray letter) is refused by 保存 at its cell, in the computation's words:
    // the page in front, the cell current, nothing saved. Held in the record's rows (a record
    // kept from before), it shows as typed, never as the mask's 0.00. Corrected, the point gives
    // its error by hand, every other reading at its point: set value s at mark p read s + p − 0.3
    // rising, (s + p) − reading = 0.30; scale value t read t − 0.3 rising, 0.30; the third set
    // point's lower switching value sp − 0.6, (sp + sp − 0.6) / 2 − sp = −0.30 and |Δ| 0.60.
    void mistypedReadingRefusedAtSave_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        const int d = M::Deviation, f = M::FullRange, o = M::OnOff;
        // The third set value's mark p1, rising, cycle 2; the third scale value's rising reading
        // of cycle 2; the third set point's lower switching value.
        QTest::newRow("偏差指示 letter O") << d << 21 << 3 << "3O0";
        QTest::newRow("偏差指示 full-width") << d << 21 << 3 << "３００";
        QTest::newRow("偏差指示 comma") << d << 21 << 3 << "300,0";
        QTest::newRow("偏差指示 stray letter") << d << 21 << 3 << "300k";
        QTest::newRow("全量程指示 letter O") << f << 9 << 2 << "2O0";
        QTest::newRow("全量程指示 full-width") << f << 9 << 2 << "２００";
        QTest::newRow("全量程指示 comma") << f << 9 << 2 << "200,0";
        QTest::newRow("全量程指示 stray letter") << f << 9 << 2 << "200e";
        QTest::newRow("位式控制 letter O") << o << 3 << 2 << "36O";
        QTest::newRow("位式控制 full-width") << o << 3 << 2 << "３６０";
        QTest::newRow("位式控制 comma") << o << 3 << 2 << "360,0";
        QTest::newRow("位式控制 stray letter") << o << 3 << 2 << "x360";
    }
    void mistypedReadingRefusedAtSave()
    {
        QFETCH(int, method);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, typed);
        TestEnv env;
        MnwdRig rig;
        const auto m = M::Method(method);
        readingsAtPoints(rig, m, row, column);
        QTableWidget *grid = rig.grid(m);
        typeCell(grid, row, column, typed);
        // Named by its line and reading as the grid shows them, quoting the text.
        const QString cell = m == M::Deviation    ? QStringLiteral("设定值 360.00 偏差值 20.00 的“上行程 第2次”")
                             : m == M::FullRange ? QStringLiteral("刻度值 200.00 的“上行程 第2次”")
                                                 : QStringLiteral("第3个设定点的“下切换值”");
        const QString message = cell + QStringLiteral("中的“%1”不是有效的数字！").arg(typed);
        const auto saved = [] {
            QSqlQuery q(dm->ADOC);
            return q.exec("select count(*) from szwd where djlx='模拟温度'") && q.next() ? q.value(0).toInt() : -1;
        };

        rig.editor.pages()->setCurrentIndex(0);
        grid->setCurrentCell(0, 0);
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QCOMPARE(env.seam.infos, QStringList{message});
        QCOMPARE(rig.editor.pages()->currentWidget(), rig.part->page(m));
        vftest::checkComesForward(rig.editor, grid, QString(), row, column);
        QCOMPARE(rig.editor.record().id(), 0);
        QCOMPARE(saved(), 0);

        // Held in the rows, it is drawn as typed and the computation stops there.
        if (m == M::Deviation)
            StoreDeviationRows(*rig.editor.memoryTable("r_temp"), mnwd::ReadDeviationGrid(grid));
        else if (m == M::FullRange)
            StoreFullRangeRows(*rig.editor.memoryTable("r_temp3"), mnwd::ReadFullRangeGrid(grid));
        else
            indicator::StoreSetPointRows(*rig.editor.memoryTable("r_temp1"), indicator::ReadSetPointGrid(grid));
        rig.part->RenderGrid(m);
        QCOMPARE(cellText(grid, row, column), typed);
        grid->setCurrentCell(0, 0);
        rig.click(m, M::Compute);
        QCOMPARE(env.seam.infos, (QStringList{message, message}));
        vftest::checkComesForward(rig.editor, grid, QString(), row, column);

        const int perLine = m == M::Deviation ? 9 : m == M::FullRange ? 3 : 1;
        const double point = cellText(grid, row - (row - (m == M::OnOff ? 1 : 2)) % perLine, 0).toDouble();
        const int errorColumn = m == M::Deviation ? 5 : 4;
        QString corrected;
        if (m == M::Deviation)
            corrected = QString::number(point + cellText(grid, row - 1, 1).toDouble() - 0.3, 'f', 2);
        else
            corrected = QString::number(point - (m == M::FullRange ? 0.3 : 0.6), 'f', 2);
        typeCell(grid, row, column, corrected);
        rig.click(m, M::Compute);
        QCOMPARE(env.seam.infos.size(), 2);
        QCOMPARE(cellText(grid, row, errorColumn), QString(m == M::OnOff ? "-0.30" : "0.30"));
        if (m == M::OnOff)
            QCOMPARE(cellText(grid, row, 6), QString("0.60"));
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QCOMPARE(env.seam.infos.size(), 2);
        QVERIFY(rig.editor.record().id() > 0);
        QCOMPARE(saved(), 1);
    }

    // Computing on a tab without rows writes nothing and sets the summaries to 0; the on-off
    // tab sets neither.
    void emptyTabs()
    {
        TestEnv env;
        MnwdRig rig;
        rig.range();
        rig.set("ezhi", "0");
        rig.set("jddj", "1.5");
        rig.set("sjzdwc", "5");
        rig.set("lmd", "5");
        rig.click(M::OnOff, M::Compute);
        QCOMPARE(rig.get("sjzdwc"), QString("5"));
        rig.click(M::Deviation, M::Compute);
        QCOMPARE(rig.grid(M::Deviation)->rowCount(), 3);
        QCOMPARE(cellText(rig.grid(M::Deviation), 2, 5), QString());
        QCOMPARE(rig.get("sjzdwc"), QString("0.00"));
        QCOMPARE(rig.get("lmd"), QString("0.00"));
        QVERIFY(env.seam.infos.isEmpty());
    }

    void onOffErrors_data()
    {
        QTest::addColumn<QString>("accuracyClass");
        QTest::addColumn<QStringList>("row"); // columns 3 to 6, or the message
        QTest::newRow("class 1.5") << "1.5" << QStringList{"±6", "0.20", "3", "0.80"};
        QTest::newRow("class without digits") << "A级" << QStringList{"“精度等级”中的“A级”不是有效的数字！"};
    }
    void onOffErrors()
    {
        QFETCH(QString, accuracyClass);
        QFETCH(QStringList, row);
        TestEnv env;
        MnwdRig rig;
        rig.range();
        rig.set("fbl", "1");
        rig.set("jddj", "1.5");
        QTest::mouseClick(rig.part->allowedErrorButton(), Qt::LeftButton);
        rig.set("jddj", accuracyClass);
        rig.points(M::OnOff);
        QTableWidget *grid = rig.grid(M::OnOff);
        typeCell(grid, 1, 1, "40.2");
        typeCell(grid, 2, 1, "200.6");
        typeCell(grid, 2, 2, "199.8");
        typeCell(grid, 3, 1, "360.2");
        typeCell(grid, 3, 2, "359.8");
        rig.click(M::OnOff, M::Compute);
        if (accuracyClass == QLatin1String("1.5")) {
            // The lower switching value of 40 was not taken: no reading of 0, named.
            QCOMPARE(env.seam.infos,
                     QStringList{"设定点 40.00 的“下切换值”尚未填写，请填写后再计算（空白不按 0 计）！"});
            QCOMPARE(cellText(grid, 2, 4), QString());
            typeCell(grid, 1, 2, "39.8");
            env.seam.infos.clear();
            rig.click(M::OnOff, M::Compute);
        }
        if (row.size() == 1) {
            QCOMPARE(env.seam.infos, row);
            QCOMPARE(cellText(grid, 2, 4), QString());
            return;
        }
        QCOMPARE((QStringList{cellText(grid, 2, 3), cellText(grid, 2, 4), cellText(grid, 2, 5), cellText(grid, 2, 6)}),
                 row);
    }

    // What keeps a run from starting: the refusal and no run window.
    void runRefusals_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("rows");
        QTest::addColumn<QString>("graduation");
        QTest::addColumn<QString>("message");
        QTest::newRow("no calibrator") << int(M::Deviation) << "" << "416" << true << "热电偶 K" << "设备尚未联机，无法继续！";
        QTest::newRow("full range, modular without output module")
            << int(M::FullRange) << "026A1" << "026" << true << "热电偶 K" << "请退出本准界面，重新选择通道后继续！";
        QTest::newRow("deviation, modular without output module")
            << int(M::Deviation) << "086A1" << "086" << true << "热电偶 K" << "请退出本界面，重新选择通道后继续！";
        QTest::newRow("on-off, modular without output module")
            << int(M::OnOff) << "026A1" << "026" << true << "热电偶 K" << "请退出本界面，重新选择通道后继续！";
        QTest::newRow("on-off without points, before the link")
            << int(M::OnOff) << "" << "416" << false << "热电偶 K" << "请选择需要检定的量程及检定点！";
        QTest::newRow("no points") << int(M::FullRange) << "416A1" << "416" << false << "热电偶 K"
                                   << "请选择需要检定的量程及检定点！";
        QTest::newRow("no graduation") << int(M::Deviation) << "416A1" << "416" << true << "" << "请选择分度号！";
        QTest::newRow("graduation not offered") << int(M::FullRange) << "416A1" << "416" << true << "热电偶 Z9"
                                                << "标准表没有该分度号的输出类型，无法继续！";
    }
    void runRefusals()
    {
        QFETCH(int, method);
        QFETCH(QString, device);
        QFETCH(QString, model);
        QFETCH(bool, rows);
        QFETCH(QString, graduation);
        QFETCH(QString, message);
        TestEnv env;
        dm->Link->ModelCode = model;
        dm->Link->BuildModelSignalTypes();
        dm->Link->DeviceId = device;
        dm->Link->OutputModule.clear();
        MnwdRig rig;
        rig.range(graduation);
        if (rows) {
            StoreDeviationRows(*rig.editor.memoryTable("r_temp"), {deviationRow("200", "20")});
            FullRangeRow full;
            full.bzz = "100";
            StoreFullRangeRows(*rig.editor.memoryTable("r_temp3"), {full});
            indicator::StoreSetPointRows(*rig.editor.memoryTable("r_temp1"), {indicator::SetPointRow{"200"}});
        }
        bool windowOpened = false;
        QTimer::singleShot(0, [&] {
            if (auto *run = qobject_cast<Tfmsc *>(QApplication::activeModalWidget())) {
                windowOpened = true;
                run->reject();
            }
        });
        rig.click(M::Method(method), M::Run);
        QVERIFY(!windowOpened);
        QCOMPARE(env.seam.infos, QStringList{message});
    }
};

// Records with the simulated calibrator on the main link.
class TestMnwdRecord : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Full range over 0 and 400 ℃: the operator reads each step, computes, saves, reopens and
    // prints the shipped record template.
    void fullRangeRecord()
    {
        vftest::SerialRig rig;
        QVERIFY(rig.ok);
        QVERIFY(QDir().mkpath(ReportTemplateFolder()));
        const QString templateName = QStringLiteral("模拟式温度指示调节仪检定记录.xlsx");
        QVERIFY(QFile::copy(QStringLiteral(QK_REPORT_TEMPLATE_DIR "/") + templateName,
                            ReportTemplateFolder() + QLatin1Char('/') + templateName));
        rig.env.seam.documentsOpen = false;

        auto editor = std::make_unique<MnwdRig>();
        editor->range();
        editor->set("ezhi", "0");
        editor->set("sbmc", "模拟式温度指示调节仪");
        // The other two tabs hold rows as well; all three are saved with the record.
        editor->points(M::Deviation);
        typeCell(editor->grid(M::Deviation), 14, 3, "199.50");
        editor->points(M::OnOff);
        editor->set("jdff", "全量程指示");
        editor->points(M::FullRange, [](PointDialog *dialog) {
            auto *jlcbj = qobject_cast<Tfmjlcbj *>(dialog);
            jlcbj->ejdd->setValue(2);
            QTest::mouseClick(jlcbj->computeButton(), Qt::LeftButton);
        });
        QCOMPARE(editor->grid(M::FullRange)->rowCount(), 8);

        // Three cycles, each rising 0 and 400 and falling 400 and 0; each step's value on the
        // wire, the indication typed as the reading, "下一步" and at the end "完成".
        const QStringList expected{"0", "400", "400", "0", "0", "400", "400", "0", "0", "400", "400", "0"};
        // 400.3004 is finer than the format ("0.00"): it stays as typed, never rounded.
        const QStringList typed{"0.2", "400.4", "399.5", "-0.1", "0.1", "400.2", "399.9", "0", "0", "400", "400.3004", "0"};
        QStringList sent;
        QString failure;
        QTimer::singleShot(0, [&] {
            auto *run = qobject_cast<Tfmsc *>(QApplication::activeModalWidget());
            if (!run) {
                failure = "no run window";
                return;
            }
            if (!waitFor([&] { return run->setUpFinished(); }, 10000))
                failure = "no set-up";
            for (int i = 0; failure.isEmpty() && i < expected.size(); ++i) {
                if (!waitFor([&] { return vftest::named(rig.sim, "OS").size() == 2 + i; }, 3000)) {
                    failure = QStringLiteral("no output at step %1").arg(i);
                    break;
                }
                sent << vftest::named(rig.sim, "OS").last();
                typeInto(run->readingEdit(), typed.at(i));
                if (i + 1 < expected.size())
                    QTest::mouseClick(run->nextButton(), Qt::LeftButton);
            }
            QTest::mouseClick(run->finishButton(), Qt::LeftButton);
            if (run->isVisible())
                run->reject();
        });
        editor->click(M::FullRange, M::Run);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QStringList wanted;
        rig.link.SignalCode = "20"; // the run's type K (closing left the outputs at 0 V)
        for (const QString &value : expected)
            wanted << QStringLiteral(":OS:1:20:%1:").arg(rig.link.FormatOutputValue(value.toDouble()));
        QCOMPARE(sent, wanted);

        QTableWidget *grid = editor->grid(M::FullRange);
        QCOMPARE((QStringList{cellText(grid, 2, 2), cellText(grid, 2, 3), cellText(grid, 5, 2), cellText(grid, 5, 3)}),
                 (QStringList{"0.20", "-0.10", "400.40", "399.50"}));
        QCOMPARE(cellText(grid, 7, 3), QString("400.3004")); // cycle 3, falling at 400
        editor->click(M::FullRange, M::Compute);
        QCOMPARE(cellText(grid, 5, 4), QString("0.50")); // falling 399.5 beats rising 400.4
        QCOMPARE(cellText(grid, 5, 5), QString("0.90"));
        QCOMPARE(editor->get("sjzdwc"), QString("0.50"));
        QCOMPARE(editor->get("lmd"), QString("0.90"));
        QVERIFY(rig.env.seam.infos.isEmpty());

        QTest::mouseClick(editor->editor.saveButton(), Qt::LeftButton);
        QCOMPARE(editor->editor.result(), int(QDialog::Accepted));
        const int id = editor->editor.record().id();
        QVERIFY(id > 0);
        const QStringList before = editor->gridTexts(M::FullRange) + editor->gridTexts(M::Deviation)
            + editor->gridTexts(M::OnOff);
        editor.reset();

        QSqlQuery q(dm->ADOC);
        QVERIFY(q.exec(QStringLiteral("select djlx, jdff, sjzdwc, lmd from szwd where id=%1").arg(id)) && q.next());
        QCOMPARE(q.value(0).toString(), QString("模拟温度"));
        QCOMPARE(q.value(1).toString(), QString("全量程指示"));
        QCOMPARE(q.value(2).toString(), QString("0.50"));
        QCOMPARE(q.value(3).toString(), QString("0.90"));
        QVERIFY(q.exec(QStringLiteral("select bzz, xz11, hcwc from szwd_submn3 where fid=%1 order by id").arg(id)));
        QVERIFY(q.next() && q.next());
        QCOMPARE(q.value(0).toString(), QString("400.00"));
        QCOMPARE(q.value(1).toString(), QString("400.40"));
        QCOMPARE(q.value(2).toString(), QString("0.90"));

        for (const char *table : {"szwd_submn1", "szwd_sub2"}) {
            QVERIFY(q.exec(QStringLiteral("select count(*) from %1 where fid=%2").arg(table).arg(id)) && q.next());
            QCOMPARE(q.value(0).toInt(), 3);
        }

        MnwdRig reopened(id, 1);
        QCOMPARE(reopened.gridTexts(M::FullRange) + reopened.gridTexts(M::Deviation) + reopened.gridTexts(M::OnOff),
                 before);
        QCOMPARE(cellText(reopened.grid(M::Deviation), 14, 3), QString("199.50"));
        QVERIFY(reopened.editor.pages()->isTabVisible(1));

        // The operator's way: the editor's "打印" menu offers the shipped template and exports.
        QVERIFY(vftest::printWithTemplate(reopened.editor, templateName));
        QCOMPARE(rig.env.seam.documents.size(), 1);
        // The full-range table starts at row 47: three rows per scale line, the merged value
        // repeated on each (the heading repeated where it goes on over a page left out).
        const QVector<QStringList> printed = vftest::recordRows(rig.env.seam.documents.last());
        QCOMPARE(printed.value(47).value(0), QString("0.00"));
        QCOMPARE(printed.value(49).value(0), QString("0.00"));
        QCOMPARE(printed.value(50).value(0), QString("400.00"));
        QCOMPARE(printed.value(50).value(2), QString("400.40"));
        QCOMPARE(printed.value(50).value(4), QString("0.50"));
    }

    // The deviation run: 12 steps per scale line in cycle order, readings back into their
    // columns; a run closed without "完成" changes nothing.
    void deviationRun()
    {
        vftest::SerialRig rig;
        QVERIFY(rig.ok);
        MnwdRig editor;
        editor.range();
        editor.points(M::Deviation);
        QTableWidget *grid = editor.grid(M::Deviation);
        typeCell(grid, 14, 3, "199.5"); // typed since the grid was rendered

        StepTable offered;
        QString failure;
        auto openRun = [&](bool finish) {
            QTimer::singleShot(0, [&, finish] {
                auto *run = qobject_cast<Tfmsc *>(QApplication::activeModalWidget());
                if (!run) {
                    failure = "no run window";
                    return;
                }
                if (!waitFor([&] { return run->setUpFinished(); }, 10000))
                    failure = "no set-up";
                offered = run->r_sub;
                if (!finish) {
                    run->close();
                    return;
                }
                // The readings 0, 1, 2, ... in step order, as recorded by the window.
                for (int i = 0; i < run->r_sub.size(); ++i)
                    run->r_sub[i].ds = QString::number(i);
                run->FinishRun();
            });
            editor.click(M::Deviation, M::Run);
        };

        const QStringList untouched = editor.gridTexts(M::Deviation);
        openRun(false);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(editor.gridTexts(M::Deviation), untouched);
        QCOMPARE(editor.editor.memoryTable("r_temp")->value(0, "xz11"), QString());

        QCOMPARE(offered.size(), 36);
        QStringList first;
        for (int i = 0; i < 4; ++i)
            first << offered[i].jdd + "/" + offered[i].bzd + "/" + offered[i].xh + "/" + offered[i].xc;
        QCOMPARE(first, (QStringList{"40.00/40.00/xz14/上行程", "60.00/40.00/xz11/上行程", "40.00/40.00/xz21/下行程",
                                     "20.00/40.00/xz24/下行程"}));
        QCOMPARE(offered[12].xh, QString("xz15")); // cycle 2 of the first scale line
        QCOMPARE(offered[12].jdd, QString("40.00"));

        openRun(true);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // First scale line (rows 2-10): step 0 at 0 rising, 1 at +d, 2 at 0 falling, 3 at -d.
        QCOMPARE(cellText(grid, 2, 3), QString("1.00"));
        QCOMPARE(cellText(grid, 5, 3), QString("0.00"));
        QCOMPARE(cellText(grid, 5, 4), QString("2.00"));
        QCOMPARE(cellText(grid, 8, 4), QString("3.00"));
        QCOMPARE(cellText(grid, 6, 3), QString("12.00")); // cycle 2 at 0 rising
        QCOMPARE(cellText(grid, 14, 3), QString("4.00"));  // the typed value is replaced by the run
        QCOMPARE(cellText(grid, 10, 4), QString("27.00")); // cycle 3 at -d falling
    }
};

QK_TEST(TestMnwdGrids)
QK_TEST(TestMnwdEditor)
QK_TEST(TestMnwdRecord)
#include "test_analog_indicator_editor.moc"
