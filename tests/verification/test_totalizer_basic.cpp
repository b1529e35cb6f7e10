// The page "基本检测" of the flow-totalizer editor as the operator uses it: a water totalizer
// with a vortex flowmeter taken from its points through the derived standard values to the
// errors, saved and reopened; the instantaneous and accumulated runs against the simulated
// four-module "026" (its answers cut into single bytes), with the readings back in their cells;
// and the runs refused before any panel opens.
#include "../control/control_rig.h"
#include "dblink.h"
#include "editor_steps.h"
#include "flow_dialogs.h"
#include "flow_lookups.h"
#include "totalizer_editor.h"
#include "totalizer_grids.h"
#include "reference_csv.h"
#include "accumulated_math.h"
#include "report_designer.h"
#include "report_export.h"
#include "step_panels.h"
#include "test_time.h"
#include "xlsx_template.h"

#include <QSqlQuery>
#include "test_registry.h"
#include "vf_fixture.h"

#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <memory>

using namespace vftest;
using namespace flow;

namespace {

using BasicRig = ModuleEditorRig<Tfmlljsbj>;

// Water densities and enthalpies by temperature, a straight Pt100-like table (100 Ω at 0 ℃, 0.385 Ω/℃) and a
// straight type K table (0.041 mV/℃).
class WaterTableLookups : public FlowLookups {
public:
    QMap<double, double> density{{90, 965.3}, {70, 977.8}, {60, 983.2}, {30, 995.7}};
    QMap<double, double> enthalpy{{90, 377.0}, {30, 126.6}};
    double WaterSteamDensity(double, double t) const override { return density.value(t, 0); }
    double SteamDensity(double, double) const override { return 0; }
    double SteamEnthalpy(double, double) const override { return 0; }
    double WaterDensity(double, double) const override { return 0; }
    double WaterEnthalpy(double, double t) const override { return enthalpy.value(t, 0); }
    double HeatCoefficient(double, double) const override { return 0; }
    double NaturalGasDensity(const aga8::Composition &, double, double) const override { return 0; }
    ReferenceTableResult ReferenceValueAt(const QString &graduation, bool, double t) const override
    {
        ReferenceTableResult r;
        if (graduation == QLatin1String("Pt100") || graduation == QLatin1String("K")) {
            r.status = ReferenceTableResult::Found;
            r.value = graduation == QLatin1String("K") ? 0.041 * t : 100 + 0.385 * t;
        }
        return r;
    }
};

// A companion row in the columns of szwd_sublljspt.
QStringList CompanionRow(const QString &role, const QString &lc0, const QString &lc1, const QString &s0,
                         const QString &s1, const QString &channel, const QString &signal, const QString &unit,
                         const QString &signalUnit)
{
    return {QStringLiteral("仪表"), lc0, lc1, unit, QString(), QString(), s0, s1, signalUnit, QString(), QString(),
            channel, signal, role};
}

// The water totalizer's fields typed on "基本信息" and its companions in the list.
void PrepareWaterRecord(BasicRig &rig, const QList<QStringList> &companions)
{
    rig.set("fbl", kVortex);
    rig.set("xxhqcc", QStringLiteral("常规"));
    rig.set("jiezhi", kWater);
    rig.set("fdh", kBothCompensation);
    rig.set("lc0", QStringLiteral("0"));
    rig.set("lc1", QStringLiteral("100"));
    rig.set("ybxs", QStringLiteral("1000"));
    rig.set("jddj", QStringLiteral("0.2"));
    MemoryTable *table = rig.editor.memoryTable(QStringLiteral("szwd_sublljspt"));
    for (const QStringList &row : companions)
        table->appendRow(row);
    rig.part->reload();
}

QList<QStringList> WaterCompanionRows()
{
    return {CompanionRow(kFlowRole, "0", "100", "0", "1000", "1", "Hz 方波", "t/h", "Hz"),
            CompanionRow(kPressureOnly, "0", "1.6", "4", "20", "3", "mA无源", "MPa", "mA"),
            CompanionRow(kTemperatureOnly, "0", "200", "100", "175.86", "2", "热电阻 Pt100", "℃", "Ω")};
}

QString PointColumn(const QTableWidget *grid, int column)
{
    QStringList out;
    for (int r = kInstantTitleRows; r < grid->rowCount(); ++r)
        out << GridText(grid, r, column);
    return out.join(u' ');
}

// Brings the editor's page that holds a widget to the front.
void showPageOf(VerificationEditor &editor, QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (editor.pages()->indexOf(w) >= 0)
            editor.pages()->setCurrentWidget(w);
}

void ShowBasicPage(VerificationEditor &editor)
{
    for (int i = 0; i < editor.pages()->count(); ++i)
        if (editor.pages()->tabText(i) == QStringLiteral("基本检测"))
            editor.pages()->setCurrentIndex(i);
}

// Runs `act` on the modal window of type W once it is open (nothing when another opens).
template <typename W>
void WhenOpen(const std::function<void(W *)> &act)
{
    QTimer::singleShot(0, [act] {
        if (auto *w = qobject_cast<W *>(QApplication::activeModalWidget()))
            act(w);
    });
}

QStringList TakeFrames(ControlRig &rig, int waitMs = 300)
{
    qktest::wait(waitMs);
    const QStringList out = rig.bodies();
    rig.forget();
    return out;
}

// The simulated 026: three output modules, one measurement module, answers one byte at a time.
struct Flow026 : ControlRig {
    Flow026()
        : ControlRig(QStringLiteral("026A2023001"))
    {
        sim.chunkSize = 1;
        realtime.setModules({"A1001", "A2002", "A3003", "B4004"});
        identified = ok && identify();
    }
    bool identified = false;
};

// Exports the editor's record into a shipped template and reads the cell a binding names
// (control, detail), rowsDown rows below it: a grid's rows go down from its bound cell.
struct ExportedRecord {
    ExportedRecord(VerificationEditor &editor, const QString &templateName)
        : name(templateName)
    {
        ok = installShippedTemplate(name) && printWithTemplate(editor, name)
             && book.open(ReportOutputFolder() + QLatin1Char('/') + editor.fieldText(QStringLiteral("zsbh")) + name);
    }
    QString cell(const char *control, const char *detail, int rowsDown = 0) const
    {
        QSqlQuery b(dm->ADOC);
        b.prepare(QStringLiteral("select lt2 from bb where fname='Tfmlljsbj' and bbname=? and lt1=? and "
                                 "coalesce(lt3, '')=?"));
        b.addBindValue(name);
        b.addBindValue(QLatin1String(control));
        b.addBindValue(QLatin1String(detail));
        if (!b.exec() || !b.next())
            return QStringLiteral("<no binding>");
        const QStringList at = b.value(0).toString().split(QLatin1Char('|'));
        return book.cellText(at.value(0).toInt(), at.value(1).toInt() + rowsDown);
    }
    QString name;
    XlsxTemplate book;
    bool ok = false;
};

} // namespace

class TestLljsBasicTests : public QObject {
    Q_OBJECT
    VerificationConfig config = LljsConfig();

private slots:
    // Points, derived standards, readings typed, errors; saved and reopened.
    void instantaneousRecord()
    {
        TestEnv env;
        WaterTableLookups lookups;
        int id = 0;
        {
            BasicRig rig(config, 0, 0);
            rig.part->setLookups(&lookups);
            PrepareWaterRecord(rig, WaterCompanionRows());
            ShowBasicPage(rig.editor);
            QTableWidget *grid = rig.part->instantGrid();
            QTest::mouseClick(rig.part->groupButton(Tfmlljsbj::Instant, TestPages::Points), Qt::LeftButton);
            // Five flow points over 0–1000 Hz at 0.6 MPa and 90 ℃, then 70 and 60 ℃, then 0.5 and 0.7 MPa.
            QCOMPARE(PointColumn(grid, kSignal),
                     QStringLiteral("0.00 250.00 500.00 750.00 1000.00 1000.00 1000.00 1000.00 1000.00"));
            QCOMPARE(PointColumn(grid, kTemperature),
                     QStringLiteral("90.000 90.000 90.000 90.000 90.000 70.000 60.000 90.000 90.000"));
            QCOMPARE(PointColumn(grid, kPressure),
                     QStringLiteral("0.600 0.600 0.600 0.600 0.600 0.600 0.600 0.500 0.700"));
            QCOMPARE(rig.get("sz0"), QStringLiteral("500.00"));
            QCOMPARE(GridText(grid, 2, kPressure), QStringLiteral("(MPa)"));
            QCOMPARE(GridText(grid, 2, kTemperatureSignal), QStringLiteral("(Ω)"));
            // "保留密度" is offered for a mass unit only.
            QMenu *menu = rig.part->instantDeriveMenu()->menu();
            QMetaObject::invokeMethod(menu, "aboutToShow");
            QVERIFY(rig.part->keepDensityAction()->isVisible());
            rig.part->recomputeAction()->trigger();
            // 0.6 MPa on 4–20 mA over 0–1.6 MPa: 10.000 mA; Pt100 at 90 ℃: 134.650 Ω.
            QCOMPARE(GridText(grid, 3, kPressureSignal), QStringLiteral("10.000"));
            QCOMPARE(GridText(grid, 3, kTemperatureSignal), QStringLiteral("134.650"));
            // x × 3.6 × ρ / K with K 1000: 250 Hz × 3.6 × 965.3 / 1000 = 868.7700 t/h.
            QCOMPARE(PointColumn(grid, kStandard), QStringLiteral("0.0000 868.7700 1737.5400 2606.3100 3475.0800 "
                                                             "3520.0800 3539.5200 3475.0800 3475.0800"));
            QCOMPARE(rig.get("yxwc"), QStringLiteral("±0.20%"));
            // (867.9 − 868.77) / 868.77 = −0.10 %, (1741 − 1737.54) / 1737.54 = 0.20 %.
            typeCell(grid, 4, kShown, QStringLiteral("867.9"));
            typeCell(grid, 5, kShown, QStringLiteral("1741.0"));
            QTest::mouseClick(rig.part->groupButton(Tfmlljsbj::Instant, TestPages::Compute), Qt::LeftButton);
            QCOMPARE(GridText(grid, 4, kError), QStringLiteral("-0.10"));
            QCOMPARE(GridText(grid, 5, kError), QStringLiteral("0.20"));
            QCOMPARE(rig.get("sjzdwc"), QStringLiteral("0.20"));
            // The unit "kg/h" changes the headings, not the values.
            rig.set("ezhi", QStringLiteral("kg/h"));
            QCOMPARE(GridText(grid, 2, kStandard), QStringLiteral("(kg/h)"));
            QCOMPARE(GridText(grid, 4, kStandard), QStringLiteral("868.7700"));
            rig.set("ezhi", QStringLiteral("m3/h"));
            QMetaObject::invokeMethod(menu, "aboutToShow");
            QVERIFY(!rig.part->keepDensityAction()->isVisible());
            rig.set("ezhi", QStringLiteral("t/h"));
            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QCOMPARE(rig.editor.result(), int(QDialog::Accepted));
            id = rig.editor.record().id();
        }
        QVERIFY(id > 0);
        QSqlQuery q(dm->ADOC);
        q.prepare(QStringLiteral("select bzz, xsz, wc from szwd_sublljs1 where fid=? order by id"));
        q.addBindValue(id);
        QVERIFY(q.exec());
        QStringList stored;
        while (q.next())
            stored << q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString();
        QCOMPARE(stored.size(), kInstantPoints);
        QCOMPARE(stored[1], QStringLiteral("868.7700|867.9|-0.10"));
        {
            BasicRig rig(config, id, 1);
            QCOMPARE(GridText(rig.part->instantGrid(), 5, kShown), QStringLiteral("1741.0"));
            QCOMPARE(GridText(rig.part->instantGrid(), 5, kError), QStringLiteral("0.20"));
            QCOMPARE(rig.get("sjzdwc"), QStringLiteral("0.20"));
            QCOMPARE(GridText(rig.part->instantGrid(), 3, kTemperatureSignal), QStringLiteral("134.650"));

            // Every shipped binding names a control the editor has; both records read back.
            int bindings = 0;
            QString misfit;
            QStringList shipped = shippedBindingTemplates(&rig.editor, QStringLiteral("Tfmlljsbj"), &bindings, &misfit);
            shipped.sort();
            QCOMPARE(shipped, (QStringList{"流量积算仪双密度检定记录.xlsx", "流量积算仪检定记录.xlsx"}));
            QVERIFY2(misfit.isEmpty(), qPrintable(misfit));
            const QString zsbh = rig.get("zsbh");
            rig.set("hjwd", QStringLiteral("20"));
            for (const QString name : {QStringLiteral("流量积算仪检定记录.xlsx"), QStringLiteral("流量积算仪双密度检定记录.xlsx")}) {
                QVERIFY(installShippedTemplate(name));
                QVERIFY(printWithTemplate(rig.editor, name));
                XlsxTemplate book;
                QVERIFY(book.open(ReportOutputFolder() + QLatin1Char('/') + zsbh + name));
                const bool two = name.contains(QStringLiteral("双密度"));
                // The points from row 21 on (Excel), the second point's standard and reading; the
                // error column follows the shown flow, after the second density's three columns
                // in the two-density record.
                QCOMPARE(book.cellText(6, 21), QStringLiteral("868.7700"));
                QCOMPARE(book.cellText(7, 21), QStringLiteral("867.9"));
                QCOMPARE(book.cellText(two ? 11 : 8, 21), QStringLiteral("-0.10"));
                QCOMPARE(book.cellText(3, 29), QStringLiteral("0.20"));
                QCOMPARE(book.cellText(2, 1), rig.get("jlbh"));
                // The accumulated heat's second heading of a flow totalizer in C98, the ambient
                // temperature with its unit.
                QCOMPARE(book.cellText(2, 97), QStringLiteral("压力"));
                QCOMPARE(book.cellText(2, 11), QStringLiteral("20℃"));
            }

            // A two-density record without bindings of its own opens in the designer with those
            // of the single-density record.
            const int single = Scalar("select count(*) from bb where fname='Tfmlljsbj' and bbname=?",
                                      {QStringLiteral("流量积算仪检定记录.xlsx")}).toInt();
            QSqlQuery drop(dm->ADOC);
            QVERIFY(drop.exec(QStringLiteral("delete from bb where fname='Tfmlljsbj' and bbname='流量积算仪双密度检定记录.xlsx'")));
            auto *designer = rig.editor.findChild<ReportDesigner *>();
            QVERIFY(designer);
            designer->OpenDesigner();
            QVERIFY(designer->LoadTemplateFile(ReportTemplateFolder() + QStringLiteral("/流量积算仪双密度检定记录.xlsx")));
            QVERIFY(single > 0);
            QCOMPARE(int(designer->design().bindings().size()), single);
            QCOMPARE(designer->design().templateName(), QStringLiteral("流量积算仪双密度检定记录.xlsx"));
            designer->CloseDesigner();
        }
    }

    // "重新计算" with the program's own property routines: a pressure typed in kPa into the MPa
    // cell is refused with its cell named and current, not derived as a density of 0; a gas
    // record without a composition is refused on the composition table; a published test gas
    // then gives its published density.
    void statesOutsideTheTables()
    {
        TestEnv env;
        BasicRig rig(config, 0, 0);
        PrepareWaterRecord(rig, WaterCompanionRows());
        ShowBasicPage(rig.editor);
        QTableWidget *grid = rig.part->instantGrid();
        QTest::mouseClick(rig.part->groupButton(Tfmlljsbj::Instant, TestPages::Points), Qt::LeftButton);
        rig.part->recomputeAction()->trigger();
        QVERIFY(!GridText(grid, 3, kStandard).isEmpty());
        const int before = env.seam.infos.size();
        typeCell(grid, 3, kPressure, QStringLiteral("600"));
        rig.part->recomputeAction()->trigger();
        // 600.101325 MPa lies above the 100 MPa that IAPWS-IF97 reaches.
        QCOMPARE(env.seam.infos.mid(before),
                 QStringList{QStringLiteral("第1点的“压力值”“600”超出水和水蒸气物性（IAPWS-IF97）的计算范围（压力 "
                                            "600.101325 MPa，温度 90 ℃），无法求得密度！")});
        QCOMPARE(grid->currentRow(), 3);
        QCOMPARE(grid->currentColumn(), int(kPressure));
        QCOMPARE(GridText(grid, 3, kDensity), QString());
        QCOMPARE(GridText(grid, 3, kStandard), QString());

        // Natural gas at 6 MPa absolute and 20 ℃, the composition still blank.
        rig.set("jiezhi", kGas);
        rig.set("zdyxwc", QStringLiteral("0"));
        typeCell(grid, 3, kPressure, QStringLiteral("6"));
        typeCell(grid, 3, kTemperature, QStringLiteral("20"));
        rig.part->recomputeAction()->trigger();
        QCOMPARE(env.seam.infos.last(),
                 QStringLiteral("“天然气组分”表尚未输入，请在“配套仪表、通道设定”页输入天然气各组分的摩尔百分数！"));
        QCOMPARE(rig.editor.pages()->tabText(rig.editor.pages()->currentIndex()), QStringLiteral("配套仪表、通道设定"));
        QTableWidget *gas = rig.part->gasGrid();
        QCOMPARE(gas->currentRow(), 1);
        QCOMPARE(gas->currentColumn(), 1);
        // The Gulf Coast test gas in mole per cent, typed in the table's order.
        const QList<double> fractions = ReferenceGasFractions(QStringLiteral("Gulf Coast"));
        for (int i = 0; i < kGasComponents; ++i)
            typeCell(gas, 1, i + 1, QString::number(fractions.value(aga8::kListedPosition[size_t(i)] - 1) * 100, 'g', 10));
        typeCell(gas, 1, 5, QStringLiteral("9.65222")); // methane typed in per mille by mistake
        rig.part->recomputeAction()->trigger();
        QVERIFY2(env.seam.infos.last().startsWith(QStringLiteral("“天然气组分”表的摩尔百分数合计为")),
                 qPrintable(env.seam.infos.last()));
        typeCell(gas, 1, 5, QStringLiteral("96.5222"));
        const int infos = env.seam.infos.size();
        ShowBasicPage(rig.editor);
        rig.part->recomputeAction()->trigger();
        QCOMPARE(env.seam.infos.size(), infos);
        // The published Z at 293.15 K and 6 MPa, as a density ρ = M·p / (Z·R·T).
        double published = 0;
        for (const QStringList &r : ReferenceRows(QStringLiteral("aga8/aga8_test_cases.csv"), QStringLiteral("Gulf Coast")))
            if (r.value(1).toDouble() == 293.15 && r.value(2).toDouble() == 6)
                published = r.value(6).toDouble();
        QVERIFY(published > 0);
        const double shown = GridText(grid, 3, kDensity).toDouble();
        QVERIFY2(std::abs(shown - published) < 2e-4, qPrintable(GridText(grid, 3, kDensity)));
    }

    // The water table ends at its last row (158 ℃ at 0.6 MPa): a supply temperature beyond it
    // has no density there, where the table's last row used to stand in.
    void tablesEndWhereTheirRowsEnd_data()
    {
        QTest::addColumn<QString>("supply");
        QTest::addColumn<QString>("message");
        QTest::newRow("150 ℃ in the table") << "150" << "";
        QTest::newRow("300 ℃ beyond it")
            << "300" << "工作状态参数的“供温补偿”“300”超出水的物性表的计算范围（温度 300 ℃），无法求得密度！";
    }
    void tablesEndWhereTheirRowsEnd()
    {
        QFETCH(QString, supply);
        QFETCH(QString, message);
        TestEnv env;
        TotalizerFields f;
        f.fbl = kVortex, f.xxhqcc = kHeatKind, f.jiezhi = kWater, f.fdh = kSupplyReturn;
        f.lc1 = QStringLiteral("100"), f.zdyxwc = QStringLiteral("0.101325"), f.ybxs = QStringLiteral("1000");
        f.ezhi = QStringLiteral("t/h");
        f.sz0 = QStringLiteral("500"), f.sz6 = supply, f.sz5 = QStringLiteral("30");
        SetAccumulatedFlowPoints(f);
        Companion flowInput, supplyRow, returnRow;
        flowInput.lx = kFlowRole, flowInput.lc0 = "0", flowInput.lc1 = "100", flowInput.scxhlc0 = "0", flowInput.scxhlc1 = "1000";
        supplyRow.lx = kSupplyRole, supplyRow.lc0 = "0", supplyRow.lc1 = "400", supplyRow.scxhlc0 = "4", supplyRow.scxhlc1 = "20";
        returnRow = supplyRow;
        returnRow.lx = kReturnRole;
        const ProgramLookups lookups(*dm);
        const Outcome o = DeriveAccumulatedFlow(f, {flowInput, supplyRow, returnRow}, {}, {}, lookups);
        QCOMPARE(o.message, message);
        QCOMPARE(f.l1bzz.isEmpty(), !message.isEmpty());
    }

    // The instantaneous run: companions in channel order, the thermocouple's cold junction from
    // the record, step 1 sent on show, the readings back into the shown column.
    void instantaneousRun()
    {
        Flow026 rig;
        QVERIFY(rig.identified);
        const QString setting = dm->AmbientTemp;
        BasicRig editor(config, 0, 0);
        // Listed out of channel order: temperature on 2 before the flow input on 1.
        PrepareWaterRecord(editor, {CompanionRow(kTemperatureOnly, "0", "200", "0", "0", "2", "热电偶 K", "℃", "mV"),
                                    CompanionRow(kFlowRole, "0", "100", "0", "1000", "1", "Hz 方波", "t/h", "Hz")});
        editor.set("fdh", kTemperatureOnly);
        editor.set("hjwd", QStringLiteral("18.5℃"));
        ShowBasicPage(editor.editor);
        QTest::mouseClick(editor.part->groupButton(Tfmlljsbj::Instant, TestPages::Points), Qt::LeftButton);
        QCOMPARE(GridText(editor.part->instantGrid(), 4, kSignal), QStringLiteral("250.00"));
        rig.forget();
        QStringList shown, second;
        bool heatHidden = false;
        WhenOpen<Tfmsc026>([&](Tfmsc026 *panel) {
            shown = TakeFrames(rig);
            heatHidden = !panel->heatRow.reading->isVisible();
            QTest::keyClicks(panel->flowRow.reading, QStringLiteral("0.2"));
            QTest::mouseClick(panel->nextButton, Qt::LeftButton);
            second = TakeFrames(rig);
            QTest::keyClicks(panel->flowRow.reading, QStringLiteral("869.1"));
            QTest::mouseClick(panel->submitButton, Qt::LeftButton);
        });
        QTest::mouseClick(editor.part->groupButton(Tfmlljsbj::Instant, TestPages::Run), Qt::LeftButton);
        // The types (pulse output at 5 V; thermocouple compensated at the record's 18.5 ℃; the
        // measurement module), then the first point: 0 Hz and 90 ℃.
        QCOMPARE(shown, (QStringList{":OS:1:6:0:5:50:", ":OS:2:20:0:1:18.5:", ":MS:4:0:", ":OS:1:6:0.000:",
                                     ":OS:2:20:90.00:"}));
        QCOMPARE(second, (QStringList{":OS:1:6:250.000:", ":OS:2:20:90.00:"}));
        QVERIFY(heatHidden);
        // The list keeps the channel order; the readings are in the shown column.
        QCOMPARE(editor.part->Companions().at(0).lx, kFlowRole);
        QCOMPARE(GridText(editor.part->instantGrid(), 3, kShown), QStringLiteral("0.2"));
        QCOMPARE(GridText(editor.part->instantGrid(), 4, kShown), QStringLiteral("869.1"));
        // The record's temperature went to the panel only; the program's setting is as it was.
        QCOMPARE(dm->AmbientTemp, setting);
        // Closing zeroed the three output modules.
        QCOMPARE(TakeFrames(rig, 500), (QStringList{":OS:1:1:0.000000:", ":OS:2:1:0.000000:", ":OS:3:1:0.000000:"}));

        // "手工控制" on the conclusion page: the free panel over the four modules, with the
        // record's cold junction; closing it zeroes the outputs again.
        double coldJunction = 0;
        QString kinds;
        WhenOpen<Tfmsc026auto>([&](Tfmsc026auto *panel) {
            coldJunction = panel->ColdJunction;
            for (const auto &channel : panel->channels)
                kinds += channel.kind->text() + u' ';
            panel->reject();
        });
        QTest::mouseClick(editor.part->manualButton(), Qt::LeftButton);
        QCOMPARE(coldJunction, 18.5);
        QCOMPARE(kinds, QStringLiteral("输出 输出 输出 测量 "));
        QCOMPARE(TakeFrames(rig, 500), (QStringList{":OS:1:1:0.000000:", ":OS:2:1:0.000000:", ":OS:3:1:0.000000:"}));
    }

    // The record's ambient temperature is the runs' cold junction: a typo of "25℃" or a blank is
    // refused at 环境温度 before any panel opens, never read as 2 ℃ or 0 ℃; the form as written
    // ("+20.5 ℃", "-5") is read as it says.
    void ambientTemperatureOfRuns_data()
    {
        QTest::addColumn<QString>("hjwd");
        QTest::addColumn<QString>("refusal"); // empty: the panel opens with `junction`
        QTest::addColumn<double>("junction");
        const QString form = QStringLiteral("”不是有效的数值，请输入一个数字（可带单位“℃”）！");
        QTest::newRow("letter O") << "2O℃" << QStringLiteral("“环境温度”中的“2O℃") + form << 0.0;
        QTest::newRow("decimal comma") << "20,5℃" << QStringLiteral("“环境温度”中的“20,5℃") + form << 0.0;
        QTest::newRow("full-width digits") << "２５℃" << QStringLiteral("“环境温度”中的“２５℃") + form << 0.0;
        QTest::newRow("another unit") << "25K" << QStringLiteral("“环境温度”中的“25K") + form << 0.0;
        QTest::newRow("plus-minus") << "±25℃" << QStringLiteral("“环境温度”中的“±25℃") + form << 0.0;
        QTest::newRow("blank") << " " << QStringLiteral("请输入环境温度！") << 0.0;
        QTest::newRow("with sign and blank") << "+20.5 ℃" << QString() << 20.5;
        QTest::newRow("without unit") << "-5" << QString() << -5.0;
    }
    void ambientTemperatureOfRuns()
    {
        QFETCH(QString, hjwd);
        QFETCH(QString, refusal);
        QFETCH(double, junction);
        Flow026 rig;
        QVERIFY(rig.identified);
        BasicRig editor(config, 0, 0);
        PrepareWaterRecord(editor, {CompanionRow(kTemperatureOnly, "0", "200", "0", "0", "2", "热电偶 K", "℃", "mV"),
                                    CompanionRow(kFlowRole, "0", "100", "0", "1000", "1", "Hz 方波", "t/h", "Hz")});
        editor.set("fdh", kTemperatureOnly);
        editor.set("hjwd", hjwd);
        ShowBasicPage(editor.editor);
        QTest::mouseClick(editor.part->groupButton(Tfmlljsbj::Instant, TestPages::Points), Qt::LeftButton);
        // The instantaneous run, then 手工控制.
        for (QPushButton *button : {editor.part->groupButton(Tfmlljsbj::Instant, TestPages::Run), editor.part->manualButton()}) {
            rig.env.seam.infos.clear();
            bool opened = false;
            double taken = -1;
            QTimer::singleShot(0, [&] {
                if (auto *panel = qobject_cast<StepPanel *>(QApplication::activeModalWidget())) {
                    opened = true;
                    taken = panel->ColdJunction;
                    panel->reject();
                } else if (auto *manual = qobject_cast<Tfmsc026auto *>(QApplication::activeModalWidget())) {
                    opened = true;
                    taken = manual->ColdJunction;
                    manual->reject();
                }
            });
            QTest::mouseClick(button, Qt::LeftButton);
            qktest::wait(300);
            rig.forget();
            if (refusal.isEmpty()) {
                QVERIFY2(opened, qPrintable(rig.env.seam.infos.join(u'|')));
                QCOMPARE(taken, junction);
            } else {
                QVERIFY(!opened);
                QCOMPARE(rig.env.seam.infos, QStringList{refusal});
                QCOMPARE(editor.editor.focusWidget(), editor.editor.control(QStringLiteral("hjwd")));
            }
        }
    }

    // The accumulated flow: set-up through the working-state dialog, the standard total, the
    // timed run with its rest and working values, the readings and the error.
    void accumulatedFlowRun()
    {
        Flow026 rig;
        QVERIFY(rig.identified);
        WaterTableLookups lookups;
        BasicRig editor(config, 0, 0);
        editor.part->setLookups(&lookups);
        PrepareWaterRecord(editor, {CompanionRow(kFlowRole, "0", "100", "0", "1000", "1", "Hz 方波", "t/h", "Hz"),
                                    CompanionRow(kPressureOnly, "0", "1.6", "4", "20", "3", "mA无源", "MPa", "mA"),
                                    CompanionRow(kTemperatureOnly, "0", "200", "0", "0", "2", "热电偶 K", "℃", "mV")});
        ShowBasicPage(editor.editor);
        QTest::mouseClick(editor.part->groupButton(Tfmlljsbj::Instant, TestPages::Points), Qt::LeftButton);
        WhenOpen<Tfmgzztbj>([](Tfmgzztbj *dialog) { QTest::mouseClick(dialog->saveButton, Qt::LeftButton); });
        QTest::mouseClick(editor.part->groupButton(Tfmlljsbj::AccumulatedFlow, TestPages::Points), Qt::LeftButton);
        QTableWidget *grid = editor.part->accumulatedFlowGrid();
        QCOMPARE(GridText(grid, 2, 0), QStringLiteral("500.00"));
        QCOMPARE(GridText(grid, 2, 1), QStringLiteral("660.000"));
        // One second keeps the run short: 500 Hz × 965.3 kg/m3 × 3.6 / 3600 / 1000 × 1 s = 0.48265 t.
        typeCell(grid, 2, 1, QStringLiteral("1"));
        QTest::mouseClick(editor.part->deriveButton(Tfmlljsbj::AccumulatedFlow), Qt::LeftButton);
        QCOMPARE(GridText(grid, 2, 2), QStringLiteral("0.4827"));
        QCOMPARE(GridText(grid, 2, 7), QStringLiteral("1737.5400"));
        // 0.6 MPa on 4–20 mA over 0–1.6 MPa.
        QCOMPARE(editor.get("ljllyl"), QStringLiteral("10.000"));
        // 90 ℃ on the type K table: 3.690 mV.
        QCOMPARE(editor.get("ljllwd"), QStringLiteral("3.690"));
        rig.forget();
        QStringList rest, working, restAgain;
        WhenOpen<Tfmgzztbj>([&](Tfmgzztbj *dialog) {
            WhenOpen<Tfmsc026lj>([&](Tfmsc026lj *panel) {
                rest = TakeFrames(rig);
                QVERIFY(!panel->submitButton->isVisible());
                QTest::keyClicks(panel->initialEdit, QStringLiteral("100.0000"));
                QTest::mouseClick(panel->startButton, Qt::LeftButton);
                working = TakeFrames(rig, 200);
                QVERIFY(qktest::waitFor([panel] { return panel->submitButton->isVisible(); }, 5000));
                restAgain = TakeFrames(rig, 100);
                QTest::keyClicks(panel->finalEdit, QStringLiteral("100.4840"));
                QTest::mouseClick(panel->submitButton, Qt::LeftButton);
            });
            QTest::mouseClick(dialog->saveButton, Qt::LeftButton);
        });
        QTest::mouseClick(editor.part->groupButton(Tfmlljsbj::AccumulatedFlow, TestPages::Run), Qt::LeftButton);
        // Channels in order 1 (flow), 2 (thermocouple), 3 (pressure): at rest "0", working 500 Hz,
        // 90 ℃ simulated by the thermocouple and the 10 mA of 0.6 MPa.
        QCOMPARE(rest.mid(rest.size() - 3), (QStringList{":OS:1:6:0.000:", ":OS:2:20:0.00:", ":OS:3:4:0.000000:"}));
        QCOMPARE(working, (QStringList{":OS:1:6:500.000:", ":OS:2:20:90.00:", ":OS:3:4:10.00000:"}));
        QCOMPARE(restAgain, (QStringList{":OS:1:6:0.000:", ":OS:2:20:0.00:", ":OS:3:4:0.000000:"}));
        QCOMPARE(GridText(grid, 2, 3), QStringLiteral("100.0000"));
        QCOMPARE(GridText(grid, 2, 4), QStringLiteral("100.4840"));
        // 0.4840 against 0.4827: (0.4840 − 0.4827) / 0.4827 = 0.27 %.
        QTest::mouseClick(editor.part->groupButton(Tfmlljsbj::AccumulatedFlow, TestPages::Compute), Qt::LeftButton);
        QCOMPARE(GridText(grid, 2, 5), QStringLiteral("0.4840"));
        QCOMPARE(GridText(grid, 2, 6), QStringLiteral("0.27"));
        QCOMPARE(editor.get("sz1"), QStringLiteral("0.27"));

        // Saved and reopened, then exported: the data row and the result in their bound cells.
        QTest::mouseClick(editor.editor.saveButton(), Qt::LeftButton);
        QCOMPARE(editor.editor.result(), int(QDialog::Accepted));
        BasicRig reopened(config, editor.editor.record().id(), 1);
        QCOMPARE(GridText(reopened.part->accumulatedFlowGrid(), 2, 6), QStringLiteral("0.27"));
        const ExportedRecord exported(reopened.editor, QStringLiteral("流量积算仪检定记录.xlsx"));
        QVERIFY(exported.ok);
        QCOMPARE(exported.cell("advs2", "5"), QStringLiteral("0.4840"));
        QCOMPARE(exported.cell("advs2", "6"), QStringLiteral("0.27"));
        QCOMPARE(exported.cell("RzDBEdit68", ""), QStringLiteral("0.27"));
    }

    // A unit or kind change redraws the accumulated grids: what was typed there is padded to the
    // new format, never rounded, and saved as typed.
    void redrawKeepsTypedReadings()
    {
        TestEnv env;
        BasicRig editor(config, 0, 0);
        editor.set("xxhqcc", kHeatKind);
        editor.set("xxhqc", QStringLiteral("MJ/h"));
        ShowBasicPage(editor.editor);
        QTableWidget *heat = editor.part->accumulatedHeatGrid();
        QTableWidget *flowGrid = editor.part->accumulatedFlowGrid();
        typeCell(heat, 2, 6, QStringLiteral("50.12345"));
        typeCell(heat, 2, 7, QStringLiteral("170.9"));
        typeCell(flowGrid, 2, 3, QStringLiteral("100.123456"));
        // GJ: the heat figures at three decimals from now on.
        editor.set("xxhqc", QStringLiteral("GJ/h"));
        editor.set("ezhi", QStringLiteral("kg/h"));
        editor.set("xxhqcc", QStringLiteral("常规"));
        QCOMPARE(GridText(heat, 2, 6), QStringLiteral("50.12345"));
        QCOMPARE(GridText(heat, 2, 7), QStringLiteral("170.900"));
        QCOMPARE(GridText(flowGrid, 2, 3), QStringLiteral("100.123456"));
        QVERIFY(editor.part->readGrids());
        QCOMPARE(editor.get("l2csz"), QStringLiteral("50.12345"));
        QCOMPARE(editor.get("l1csz"), QStringLiteral("100.123456"));
    }

    // The accumulated heat of a heat totalizer (supply and return on two thermocouples): set-up,
    // the standard heat by specific enthalpy, the run with its half-time step, the error.
    void accumulatedHeatRun()
    {
        Flow026 rig;
        QVERIFY(rig.identified);
        WaterTableLookups lookups;
        BasicRig editor(config, 0, 0);
        editor.part->setLookups(&lookups);
        PrepareWaterRecord(editor, {CompanionRow(kFlowRole, "0", "100", "0", "1000", "1", "Hz 方波", "t/h", "Hz"),
                                    CompanionRow(kSupplyRole, "0", "150", "0", "0", "2", "热电偶 K", "℃", "mV"),
                                    CompanionRow(kReturnRole, "0", "150", "0", "0", "3", "热电偶 K", "℃", "mV")});
        editor.set("xxhqcc", kHeatKind);
        editor.set("bd1", QStringLiteral("比焓"));
        editor.set("xxhqc", QStringLiteral("MJ/h"));
        editor.set("jyy", QStringLiteral("1.0"));
        ShowBasicPage(editor.editor);
        QTest::mouseClick(editor.part->groupButton(Tfmlljsbj::Instant, TestPages::Points), Qt::LeftButton);
        WhenOpen<Tfmgzztbj>([](Tfmgzztbj *dialog) { QTest::mouseClick(dialog->saveButton, Qt::LeftButton); });
        QTest::mouseClick(editor.part->groupButton(Tfmlljsbj::AccumulatedHeat, TestPages::Points), Qt::LeftButton);
        QTableWidget *grid = editor.part->accumulatedHeatGrid();
        QCOMPARE(GridText(grid, 0, 1), QStringLiteral("温度1"));
        // Supply 90 ℃ and return 30 ℃ from the working state, 660 s.
        QCOMPARE((QStringList{GridText(grid, 2, 0), GridText(grid, 2, 1), GridText(grid, 2, 2), GridText(grid, 2, 3)}),
                 (QStringList{"500.00", "90.00", "30.00", "660.000"}));
        typeCell(grid, 2, 3, QStringLiteral("1"));
        QTest::mouseClick(editor.part->deriveButton(Tfmlljsbj::AccumulatedHeat), Qt::LeftButton);
        // M = 500 × 965.3 × 3.6 / 3600 / 1000 × 1 = 0.48265 t at the supply density (both flows);
        // Q = 0.48265 × (377.0 − 126.6) = 120.85556 MJ, derived to three decimals and shown to
        // four in MJ.
        QCOMPARE(GridText(grid, 2, 5), QStringLiteral("120.8560"));
        // 90 ℃ on the type K table: 3.690 mV; 30 ℃: 1.230 mV.
        QCOMPARE(editor.get("ljrlyl"), QStringLiteral("3.690"));
        QCOMPARE(editor.get("ljrlwd1"), QStringLiteral("1.230"));
        rig.forget();
        QStringList working, later;
        WhenOpen<Tfmgzztbj>([&](Tfmgzztbj *dialog) {
            WhenOpen<Tfmsc026lj>([&](Tfmsc026lj *panel) {
                TakeFrames(rig);
                QTest::keyClicks(panel->initialEdit, QStringLiteral("50.0000"));
                QTest::mouseClick(panel->startButton, Qt::LeftButton);
                working = TakeFrames(rig, 200);
                QVERIFY(qktest::waitFor([panel] { return panel->submitButton->isVisible(); }, 5000));
                later = TakeFrames(rig, 100);
                QTest::keyClicks(panel->finalEdit, QStringLiteral("170.9000"));
                QTest::mouseClick(panel->submitButton, Qt::LeftButton);
            });
            QTest::mouseClick(dialog->saveButton, Qt::LeftButton);
        });
        QTest::mouseClick(editor.part->groupButton(Tfmlljsbj::AccumulatedHeat, TestPages::Run), Qt::LeftButton);
        // The working values: the thermocouples simulate the supply and return temperatures; the
        // same again from half time, then the rest values.
        const QStringList values = {":OS:1:6:500.000:", ":OS:2:20:90.00:", ":OS:3:20:30.00:"};
        QCOMPARE(working, values);
        QCOMPARE(later, (values + QStringList{":OS:1:6:0.000:", ":OS:2:20:0.00:", ":OS:3:20:0.00:"}));
        QCOMPARE(GridText(grid, 2, 6), QStringLiteral("50.0000"));
        QTest::mouseClick(editor.part->groupButton(Tfmlljsbj::AccumulatedHeat, TestPages::Compute), Qt::LeftButton);
        // 170.9 − 50 = 120.9 against 120.856: 0.04 %.
        QCOMPARE(GridText(grid, 2, 8), QStringLiteral("120.9000"));
        QCOMPARE(GridText(grid, 2, 9), QStringLiteral("0.04"));
        QCOMPARE(editor.get("sz2"), QStringLiteral("0.04"));

        // Saved and reopened, then exported: the heat row and the result in their bound cells.
        QTest::mouseClick(editor.editor.saveButton(), Qt::LeftButton);
        QCOMPARE(editor.editor.result(), int(QDialog::Accepted));
        BasicRig reopened(config, editor.editor.record().id(), 1);
        QCOMPARE(GridText(reopened.part->accumulatedHeatGrid(), 2, 9), QStringLiteral("0.04"));
        const ExportedRecord exported(reopened.editor, QStringLiteral("流量积算仪检定记录.xlsx"));
        QVERIFY(exported.ok);
        QCOMPARE(exported.cell("advs3", "8"), QStringLiteral("120.9000"));
        QCOMPARE(exported.cell("RzDBEdit69", ""), QStringLiteral("0.04"));
        QCOMPARE(exported.book.cellText(2, 97), QStringLiteral("温度1")); // a heat totalizer's heading
    }

    // A cell of the compensation display, the output signal or the quantity control typed as no
    // number (a letter O, full-width digits of a Chinese input method, a decimal comma, a stray
    // letter) is refused through the window, named and made current, with no error shown, by the
    // computation and by 保存 alike (its page in front, nothing saved); corrected, the
    // hand-computed error: (501 − 500) / 1000, (8.016 − 8) / 8 and (10.02 − 10) / 10 in %, and
    // the record saves.
    void mistypedAuxiliaryCell_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        const int c = Tfmlljsbj::Compensation, q = Tfmlljsbj::QuantityControl;
        const QString measured = "第一通道“0.5 Amax”的实测值", quantity = "“0.2 qmax”的实测值";
        QTest::newRow("补偿显示 letter O") << c << "5O1" << measured;
        QTest::newRow("补偿显示 full-width") << c << "５０１" << measured;
        QTest::newRow("补偿显示 comma") << c << "501,0" << measured;
        QTest::newRow("补偿显示 stray letter") << c << "501a" << measured;
        const int o = Tfmlljsbj::OutputSignal;
        const QString output = "“0.2 qmax”的实测值";
        QTest::newRow("输出信号 letter O") << o << "8.O16" << output;
        QTest::newRow("输出信号 full-width") << o << "８.０１６" << output;
        QTest::newRow("输出信号 comma") << o << "8,016" << output;
        QTest::newRow("输出信号 stray letter") << o << "8.016x" << output;
        QTest::newRow("定量控制 letter O") << q << "1O.02" << quantity;
        QTest::newRow("定量控制 full-width") << q << "１０.０２" << quantity;
        QTest::newRow("定量控制 comma") << q << "10,02" << quantity;
        QTest::newRow("定量控制 stray letter") << q << "10.02x" << quantity;
    }
    void mistypedAuxiliaryCell()
    {
        QFETCH(int, table);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        TestEnv env;
        BasicRig rig(config, 0, 0);
        PrepareWaterRecord(rig, WaterCompanionRows());
        const auto aux = Tfmlljsbj::AuxGroup(table);
        QTableWidget *grid = nullptr;
        int row = 0, column = 0;
        QString corrected, error;
        if (aux == Tfmlljsbj::Compensation) {
            grid = rig.part->compensationGrid();
            QTest::mouseClick(rig.part->auxButton(aux, 0), Qt::LeftButton); // the theoretical values
            showPageOf(rig.editor, grid);
            // Every channel displays its theoretical values, but 501 at 0.5 Amax of the first.
            for (int ch = 0; ch < 3; ++ch)
                for (int i = 0; i < 5; ++i)
                    typeCell(grid, 2 + 3 * ch, 2 + i, GridText(grid, 1 + 3 * ch, 2 + i));
            row = 2, column = 4, corrected = "501", error = "0.10";
        } else if (aux == Tfmlljsbj::OutputSignal) {
            grid = rig.part->outputGrid();
            showPageOf(rig.editor, grid);
            const QStringList theory = {"8", "10", "12", "16", "20"}, measured = {"8.016", "10", "12", "16", "20"};
            for (int c = 0; c < 5; ++c) {
                typeCell(grid, 1, c + 1, theory[c]);
                typeCell(grid, 2, c + 1, measured[c]);
            }
            row = 2, column = 1, corrected = "8.016", error = "0.20";
        } else {
            grid = rig.part->quantityGrid();
            showPageOf(rig.editor, grid);
            const QStringList theory = {"10", "25", "50"}, measured = {"10.02", "25", "50"};
            for (int c = 0; c < 3; ++c) {
                typeCell(grid, 1, c + 1, theory[c]);
                typeCell(grid, 2, c + 1, measured[c]);
            }
            row = 2, column = 1, corrected = "10.02", error = "0.20";
        }
        typeCell(grid, row, column, typed);
        grid->setCurrentCell(1, column + 1);
        QTest::mouseClick(rig.part->auxButton(aux, 3), Qt::LeftButton);
        QCOMPARE(env.seam.infos, QStringList{name + "中的“" + typed + "”不是有效的数字！"});
        QCOMPARE(grid->currentRow(), row);
        QCOMPARE(grid->currentColumn(), column);
        const int firstValue = aux == Tfmlljsbj::Compensation ? 2 : 1; // after the row titles
        for (int c = firstValue; c < grid->columnCount(); ++c)
            QCOMPARE(GridText(grid, row + 1, c), QString()); // no error shown

        const QString message = name + "中的“" + typed + "”不是有效的数字！";
        const auto saved = [] {
            QSqlQuery q(dm->ADOC);
            return q.exec("select count(*) from szwd where djlx='流量积算仪'") && q.next() ? q.value(0).toInt() : -1;
        };
        rig.editor.pages()->setCurrentIndex(0);
        grid->setCurrentCell(1, column + 1);
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QCOMPARE(env.seam.infos, (QStringList{message, message}));
        QVERIFY(rig.editor.pages()->currentWidget()->isAncestorOf(grid));
        QCOMPARE(grid->currentRow(), row);
        QCOMPARE(grid->currentColumn(), column);
        QCOMPARE(rig.editor.record().id(), 0);
        QCOMPARE(saved(), 0);

        typeCell(grid, row, column, corrected);
        QTest::mouseClick(rig.part->auxButton(aux, 3), Qt::LeftButton);
        QCOMPARE(env.seam.infos.size(), 2);
        QCOMPARE(GridText(grid, row + 1, column), error);
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QCOMPARE(env.seam.infos.size(), 2);
        QVERIFY(rig.editor.record().id() > 0);
        QCOMPARE(saved(), 1);
    }

    // An output signal a run read over range ("超量程") is the record of what was read: 保存
    // keeps it (the computation refuses it, named), as it keeps a blank cell.
    void overRangeOutputSaved()
    {
        TestEnv env;
        int id = 0;
        {
            BasicRig rig(config, 0, 0);
            PrepareWaterRecord(rig, WaterCompanionRows());
            QTableWidget *grid = rig.part->outputGrid();
            showPageOf(rig.editor, grid);
            typeCell(grid, 1, 1, "8");
            typeCell(grid, 2, 1, "超量程");
            QTest::mouseClick(rig.part->auxButton(Tfmlljsbj::OutputSignal, 3), Qt::LeftButton);
            QCOMPARE(env.seam.infos, QStringList{"“0.2 qmax”的实测值中的“超量程”不是有效的数字！"});
            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QCOMPARE(env.seam.infos.size(), 1);
            id = rig.editor.record().id();
        }
        QVERIFY(id > 0);
        BasicRig reopened(config, id, 1);
        QCOMPARE(GridText(reopened.part->outputGrid(), 2, 1), QString("超量程"));
    }

    // The compensation display, output signal and quantity control from their points to their
    // errors, the two runs against the simulated 026, saved and reopened.
    void auxiliaryTests()
    {
        Flow026 rig;
        QVERIFY(rig.identified);
        WaterTableLookups lookups;
        int id = 0;
        {
            BasicRig editor(config, 0, 0);
            editor.part->setLookups(&lookups);
            PrepareWaterRecord(editor, {CompanionRow(kFlowRole, "0", "100", "0", "1000", "1", "Hz 方波", "t/h", "Hz"),
                                        CompanionRow(kPressureOnly, "0", "1.6", "4", "20", "3", "mA无源", "MPa", "mA"),
                                        CompanionRow(kTemperatureOnly, "0", "200", "0", "8.138", "2", "热电偶 K", "℃",
                                                     "mV")});
            ShowBasicPage(editor.editor);
            QTest::mouseClick(editor.part->groupButton(Tfmlljsbj::Instant, TestPages::Points), Qt::LeftButton);

            // Compensation display: the flow input over its signal range, the others over their ranges.
            QTableWidget *compensation = editor.part->compensationGrid();
            QTest::mouseClick(editor.part->auxButton(Tfmlljsbj::Compensation, 0), Qt::LeftButton);
            QCOMPARE(GridText(compensation, 1, 1), QStringLiteral("理论计算值"));
            const QStringList theoretical[3] = {{"0.0000", "250.0000", "500.0000", "750.0000", "1000.0000"},
                                                {"0.0000", "0.4000", "0.8000", "1.2000", "1.6000"},
                                                {"0.0000", "50.0000", "100.0000", "150.0000", "200.0000"}};
            for (int ch = 0; ch < 3; ++ch)
                for (int i = 0; i < 5; ++i)
                    QCOMPARE(GridText(compensation, 1 + ch * 3, 2 + i), theoretical[ch][i]);
            // Displayed values equal to the theoretical ones, but 251 Hz at 250 and 0.81 MPa at 0.8.
            const QStringList displayed[3] = {{"0", "251", "500", "750", "1000"},
                                              {"0", "0.4", "0.81", "1.2", "1.6"},
                                              {"0", "50", "100", "150", "200"}};
            rig.forget();
            QStringList first, second;
            WhenOpen<Tfmsc026bc>([&](Tfmsc026bc *panel) {
                first = TakeFrames(rig);
                for (int step = 0; step < 5; ++step) {
                    for (int ch = 1; ch <= 3; ++ch)
                        QTest::keyClicks(panel->row(ch).displayed, displayed[ch - 1][step]);
                    if (step < 4)
                        QTest::mouseClick(panel->nextButton, Qt::LeftButton);
                    if (step == 0)
                        second = TakeFrames(rig);
                }
                QTest::mouseClick(panel->submitButton, Qt::LeftButton);
            });
            QTest::mouseClick(editor.part->auxButton(Tfmlljsbj::Compensation, 2), Qt::LeftButton);
            // Step 1 and 2: the pressure as its 4–20 mA signal (0.4 MPa: 8 mA), the thermocouple
            // given its temperature.
            QCOMPARE(first.mid(first.size() - 3), (QStringList{":OS:1:6:0.000:", ":OS:3:4:4.00000:", ":OS:2:20:0.00:"}));
            QCOMPARE(second, (QStringList{":OS:1:6:250.000:", ":OS:3:4:8.00000:", ":OS:2:20:50.00:"}));
            QCOMPARE(GridText(compensation, 2, 3), QStringLiteral("251.0000"));
            QTest::mouseClick(editor.part->auxButton(Tfmlljsbj::Compensation, 3), Qt::LeftButton);
            // (251 − 250) / 1000 = 0.10 %; (0.81 − 0.8) / 1.6 = 0.625 → 0.63 %.
            QCOMPARE(GridText(compensation, 3, 3), QStringLiteral("0.10"));
            QCOMPARE(GridText(compensation, 6, 4), QStringLiteral("0.63"));
            QCOMPARE(editor.get("sz3"), QStringLiteral("0.63"));

            // Output signal from the instantaneous flow, 4–20 mA.
            editor.set("bssrxh", QStringLiteral("瞬时流量"));
            QVERIFY(!editor.part->auxButton(Tfmlljsbj::OutputSignal, 0)->isHidden());
            QVERIFY(editor.editor.control(QStringLiteral("bssrxx"))->isHidden()
                    || editor.editor.control(QStringLiteral("bssrxx"))->parentWidget()->isHidden());
            editor.set("scxh1", QStringLiteral("4"));
            editor.set("scxh2", QStringLiteral("20"));
            QTest::mouseClick(editor.part->auxButton(Tfmlljsbj::OutputSignal, 1), Qt::LeftButton);
            QTableWidget *output = editor.part->outputGrid();
            QCOMPARE((QStringList{GridText(output, 1, 1), GridText(output, 1, 2), GridText(output, 1, 3),
                                  GridText(output, 1, 4), GridText(output, 1, 5)}),
                     (QStringList{"7.2000", "10.4000", "13.6000", "16.8000", "20.0000"}));
            // The working pressure 0.6 MPa as 10 mA; 90 ℃ on the type K table as 3.690 mV.
            QCOMPARE(editor.get("scxhyl1"), QStringLiteral("10.000"));
            QCOMPARE(editor.get("scxhwd1"), QStringLiteral("3.690"));
            const QStringList measured = {"7.21", "10.40", "13.59", "16.80", "20.02"};
            QStringList outputFirst;
            WhenOpen<Tfmsc026scxh>([&](Tfmsc026scxh *panel) {
                outputFirst = TakeFrames(rig);
                for (int step = 0; step < 5; ++step) {
                    QTest::keyClicks(panel->row(4).value, measured[step]);
                    if (step < 4)
                        QTest::mouseClick(panel->nextButton, Qt::LeftButton);
                }
                QTest::mouseClick(panel->submitButton, Qt::LeftButton);
            });
            rig.forget();
            QTest::mouseClick(editor.part->auxButton(Tfmlljsbj::OutputSignal, 2), Qt::LeftButton);
            // Step 1: the vortex input at a fifth of 0–1000 Hz, the pressure's signal and the
            // thermocouple's working temperature.
            QCOMPARE(outputFirst.mid(outputFirst.size() - 3),
                     (QStringList{":OS:1:6:200.000:", ":OS:3:4:10.00000:", ":OS:2:20:90.00:"}));
            QCOMPARE(GridText(output, 2, 1), QStringLiteral("7.2100"));
            QTest::mouseClick(editor.part->auxButton(Tfmlljsbj::OutputSignal, 3), Qt::LeftButton);
            // (7.21 − 7.2) / 7.2 = 0.14 %, (13.59 − 13.6) / 13.6 = −0.07 %, (20.02 − 20) / 20 = 0.10 %.
            QCOMPARE((QStringList{GridText(output, 3, 1), GridText(output, 3, 3), GridText(output, 3, 5)}),
                     (QStringList{"0.14", "-0.07", "0.10"}));
            QCOMPARE(editor.get("sz4"), QStringLiteral("0.14"));

            // Resumed: steps 1 and 2 walked over, 3 to 5 typed again, step 4 first as "16.8O":
            // "提交数据" names it and stays on step 4 showing it; corrected, the question names
            // 第1～2步, and "保留" keeps their readings as the record holds them.
            rig.env.seam.choices << 0;
            QStringList mistyped;
            WhenOpen<Tfmsc026scxh>([&](Tfmsc026scxh *panel) {
                for (int step = 0; step < 5; ++step) {
                    if (step >= 2)
                        QTest::keyClicks(panel->row(4).value, step == 3 ? QStringLiteral("16.8O") : measured[step]);
                    if (step < 4)
                        QTest::mouseClick(panel->nextButton, Qt::LeftButton);
                }
                QTest::mouseClick(panel->submitButton, Qt::LeftButton);
                mistyped << QString::fromLatin1(panel->isVisible() ? "open" : "closed") << QString::number(panel->StepNo)
                         << panel->row(4).value->text();
                panel->row(4).value->selectAll();
                QTest::keyClicks(panel->row(4).value, measured[3]);
                QTest::mouseClick(panel->submitButton, Qt::LeftButton);
            });
            const qsizetype asked = rig.env.seam.questions.size();
            const qsizetype said = rig.env.seam.infos.size();
            QTest::mouseClick(editor.part->auxButton(Tfmlljsbj::OutputSignal, 2), Qt::LeftButton);
            QCOMPARE(mistyped, (QStringList{"open", "4", "16.8O"}));
            QCOMPARE(rig.env.seam.infos.mid(said),
                     QStringList{QStringLiteral("第4步 的“流量变送输出”中的“16.8O”不是有效的数字！")});
            QCOMPARE(rig.env.seam.questions.size(), asked + 1);
            QVERIFY2(rig.env.seam.questions.last().startsWith(QStringLiteral("第1～2步本次没有记录读数")),
                     qPrintable(rig.env.seam.questions.last()));
            QCOMPARE((QStringList{GridText(output, 2, 1), GridText(output, 2, 2), GridText(output, 2, 5)}),
                     (QStringList{"7.2100", "10.4000", "20.0200"}));

            // Quantity control, typed: 10.02 at 10, 24.9 at 25, 50.1 at 50.
            QTableWidget *quantity = editor.part->quantityGrid();
            editor.editor.pages()->setCurrentIndex(editor.editor.pages()->count() - 1);
            const QStringList typedTheory = {"10", "25", "50"}, typedMeasured = {"10.02", "24.9", "50.1"};
            for (int c = 0; c < 3; ++c) {
                typeCell(quantity, 1, c + 1, typedTheory[c]);
                typeCell(quantity, 2, c + 1, typedMeasured[c]);
            }
            QTest::mouseClick(editor.part->auxButton(Tfmlljsbj::QuantityControl, 3), Qt::LeftButton);
            QCOMPARE((QStringList{GridText(quantity, 3, 1), GridText(quantity, 3, 2), GridText(quantity, 3, 3)}),
                     (QStringList{"0.20", "-0.40", "0.20"}));
            QCOMPARE(editor.get("jydz"), QStringLiteral("-0.40"));
            QTest::mouseClick(editor.editor.saveButton(), Qt::LeftButton);
            QCOMPARE(editor.editor.result(), int(QDialog::Accepted));
            id = editor.editor.record().id();
        }
        QVERIFY(id > 0);
        {
            BasicRig editor(config, id, 1);
            QCOMPARE(GridText(editor.part->compensationGrid(), 6, 4), QStringLiteral("0.63"));
            QCOMPARE(GridText(editor.part->outputGrid(), 2, 5), QStringLiteral("20.0200"));
            QCOMPARE(GridText(editor.part->quantityGrid(), 2, 2), QStringLiteral("24.9"));
            QCOMPARE(editor.get("jydz"), QStringLiteral("-0.40"));
            QCOMPARE(editor.get("bssrxh"), QStringLiteral("瞬时流量"));

            // Exported into the shipped record and read back (one title row in each of these grids).
            const ExportedRecord exported(editor.editor, QStringLiteral("流量积算仪检定记录.xlsx"));
            QVERIFY(exported.ok);
            QCOMPARE(exported.cell("advs4", "4", 5), QStringLiteral("0.63"));    // second channel at 0.5 Amax
            QCOMPARE(exported.cell("advs5", "5", 1), QStringLiteral("20.0200")); // output signal at qmax
            QCOMPARE(exported.cell("advs6", "2", 1), QStringLiteral("24.9"));    // quantity measured at 0.5 qmax
            QCOMPARE(exported.cell("RzDBEdit70", ""), QStringLiteral("0.63"));   // sz3
            QCOMPARE(exported.cell("RzDBEdit38", ""), QStringLiteral("-0.40"));  // jydz
        }
        QSqlQuery q(dm->ADOC);
        q.prepare(QStringLiteral("select count(*) from szwd_sublljs2 where fid=?"));
        q.addBindValue(id);
        QVERIFY(q.exec() && q.next());
        QCOMPARE(q.value(0).toInt(), 9);
    }

    // What stops a run before its panel opens.
    void runsRefused_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("companions");
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("accumulated");
        QTest::addColumn<QString>("message");
        QTest::newRow("not linked") << "" << "" << 2 << "660" << false << "设备尚未联机，无法继续！";
        QTest::newRow("other model") << "086A1" << "086" << 2 << "660" << true << "联机的设备非QK02X，无法执行！";
        QTest::newRow("four companions") << "026A1" << "026" << 4 << "660" << false
                                         << "配套仪表最多3个（对应通道1～3），请删除多余的配套仪表！";
        QTest::newRow("time zero") << "026A1" << "026" << 2 << "0" << true << "积算时间必须大于0！";
        QTest::newRow("time not a number") << "026A1" << "026" << 2 << "x" << true << "请输入正确的积算时间！";
    }
    void runsRefused()
    {
        QFETCH(QString, device);
        QFETCH(QString, model);
        QFETCH(int, companions);
        QFETCH(QString, time);
        QFETCH(bool, accumulated);
        QFETCH(QString, message);
        TestEnv env;
        dm->Link->DeviceId = device;
        dm->Link->ModelCode = model;
        BasicRig rig(config, 0, 0);
        QList<QStringList> rows;
        for (int n = 0; n < companions; ++n)
            rows << CompanionRow(kFlowRole, "0", "100", "0", "1000", QString::number(n + 1), "Hz 方波", "t/h", "Hz");
        PrepareWaterRecord(rig, rows);
        rig.editor.record().setText(QStringLiteral("l1sj"), time);
        rig.part->reload();
        bool opened = false;
        QTimer::singleShot(0, [&opened] {
            if (auto *w = QApplication::activeModalWidget(); w && qobject_cast<QDialog *>(w)
                                                             && !qobject_cast<VerificationEditor *>(w)) {
                opened = true;
                qobject_cast<QDialog *>(w)->reject();
            }
        });
        QTest::mouseClick(rig.part->groupButton(accumulated ? Tfmlljsbj::AccumulatedFlow : Tfmlljsbj::Instant,
                                                TestPages::Run),
                          Qt::LeftButton);
        QVERIFY(!opened);
        QCOMPARE(env.seam.infos.value(env.seam.infos.size() - 1), message);
    }
};

QK_TEST(TestLljsBasicTests)

#include "test_totalizer_basic.moc"
