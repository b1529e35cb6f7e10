#include "analog_indicator_editor.h"

#include "analog_grids.h"
#include "analog_math.h"
#include "dblink.h"
#include "indicator_grids.h"
#include "analog_indicator_grids.h"
#include "numtext.h"
#include "point_dialogs.h"
#include "publicfun.h"
#include "temperature_derivation.h"
#include "verification_config.h"
#include "verification_editor.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

#include <memory>

namespace {

const QString kDeviationMethod = QStringLiteral("偏差指示");
const QString kFullRangeMethod = QStringLiteral("全量程指示");
const QString kOnOffPage = QStringLiteral("位式控制");
const QString kModuleMessage = QStringLiteral("请退出本界面，重新选择通道后继续！");
// The full-range run words its refusal with "本准界面"; the text is kept as it stands.
const QString kFullRangeModuleMessage = QStringLiteral("请退出本准界面，重新选择通道后继续！");
const QString kComputing = QStringLiteral("正在计算误差，请稍后....");


} // namespace

VerificationConfig MnwdConfig()
{
    VerificationConfig config;
    config.listName = QStringLiteral("Tfmmnwd");
    config.listCaption = QStringLiteral("模拟式温度指示调节仪");
    config.editorName = QStringLiteral("fmmnwdbj");
    config.editorCaption = QStringLiteral("模拟式温度指示调节仪");
    config.djlx = QStringLiteral("模拟温度");
    config.detailTables = {
        {QStringLiteral("szwd_submn3"), QStringLiteral("r_temp3"),
         {"bzz", "dlz", "xz11", "xz12", "xz13", "xz21", "xz22", "xz23", "wc1", "wc2", "wc3", "hcwc"}},
        {QStringLiteral("szwd_sub2"), QStringLiteral("r_temp1"), {"sdd", "qhz1", "qhz2", "wc", "sjmaxz1", "sjmaxz2", "yxwc"}},
        {QStringLiteral("szwd_submn1"), QStringLiteral("r_temp"),
         {"bzz",  "dlz1", "dlz2", "dlz3", "pc1",  "pc2",  "pc3",  "xz11", "xz12", "xz13", "xz14", "xz15",
          "xz16", "xz21", "xz22", "xz23", "xz24", "xz25", "xz26", "wc1",  "wc2",  "wc3",  "wc4",  "wc5",
          "wc6",  "wc7",  "wc8",  "wc9",  "hcwc"}},
    };
    config.ensureOutputModule = true;
    config.moduleRole = 1;
    config.defaults = {{QStringLiteral("lcdw"), QStringLiteral("℃")}, {QStringLiteral("jdff"), kDeviationMethod}};
    // The device catalogue keeps name, number, type, maker and range only; a pick adds fbl.
    config.deviceTypeExtras = {};
    config.deviceTypePicked = {QStringLiteral("fbl")};
    config.graduationFromLink = true;
    config.composeRangeText = true;
    // A double-click in the report designer picks every bindable control but the record number,
    // the method, the compensation, the allowed hysteresis, the correction e and the
    // verifying organisation's fields (the analog display, built on this editor, too).
    config.noPickControls = {QStringLiteral("RzDBEdit51"), QStringLiteral("RzDBComboBox4"),
                             QStringLiteral("RzDBComboBox3"), QStringLiteral("RzDBEdit42"),
                             QStringLiteral("RzDBEdit49"), QStringLiteral("RzDBButtonEdit5"),
                             QStringLiteral("RzDBEdit44"), QStringLiteral("RzDBEdit45"),
                             QStringLiteral("RzDBEdit46"), QStringLiteral("RzDBEdit47"),
                             QStringLiteral("RzDBEdit48")};

    // Component names and Tags are what stored report bindings refer to.
    QList<EditorField> basic{
        IndicatorField("fdh"),
        IndicatorField("bcfs"),
        IndicatorField("fbl"),
        IndicatorField("scz8"),
        IndicatorField("ezhi"),
        ModuleField("zdyxwc", "RzDBEdit9", QStringLiteral("基本误差"), 114, FieldKind::Edit, FieldPage::Basic),
    };
    const QList<EditorField> conclusion{
        IndicatorField("sjzdwc"),
        ModuleField("lmd", "RzDBEdit11", QStringLiteral("回程误差"), 115, FieldKind::Edit, FieldPage::Conclusion),
    };
    QList<EditorField> common;
    for (EditorField f : CommonEditorFields()) {
        if (f.column == QLatin1String("yxwc")) {
            // The permissible hysteresis sits beside the basic error on the first page.
            f.page = FieldPage::Basic;
            f.label = QStringLiteral("回程误差");
            basic << f;
            continue;
        }
        if (f.column == QLatin1String("jdff"))
            f.items = {kDeviationMethod, kFullRangeMethod};
        common << f;
    }
    config.fields = WithModuleFields(common, basic, conclusion);

    // What the fields hold: the numbers and the values picked from a list are checked by 保存.
    MarkFields(config, FieldHolds::Number, {"fbl", "ezhi", "jddj", "sjzdwc", "lmd"});
    MarkFields(config, FieldHolds::Listed, {"scz8"});
    // Its results: what its buttons write, and what its tests without a computation give.
    MarkResults(config, {"sjzdwc", "lmd"});
    UseIndicatorPart<Tfmmnwdbj>(config);
    // The allowances 参数计算 works from the range, the resolution and the class: a save refuses
    // them as they were worked with others, and the results worked with other ones.
    config.computedFields << VerificationConfig::ComputedFields{
        {}, {QStringLiteral("zdyxwc"), QStringLiteral("yxwc")}, QStringLiteral("参数计算"), {}, true,
        {QStringLiteral("lc0"), QStringLiteral("lc1"), QStringLiteral("fbl"), QStringLiteral("jddj")}};
    // The errors and hysteresis of a scale line in both methods.
    SetComputedColumns(config, QStringLiteral("r_temp"), {"wc1", "wc2", "wc3", "wc4", "wc5", "wc6", "wc7", "wc8", "wc9", "hcwc"},
                       QStringLiteral("误差计算"), QStringLiteral("advs1"));
    SetComputedColumns(config, QStringLiteral("r_temp3"), {"wc1", "wc2", "wc3", "hcwc"}, QStringLiteral("误差计算"),
                       QStringLiteral("advs3"));
    // The largest error and hysteresis of the indication grid shown.
    SetDerivedFields(config, QStringLiteral("r_temp"), {QStringLiteral("sjzdwc"), QStringLiteral("lmd")});
    SetDerivedFields(config, QStringLiteral("r_temp3"), {QStringLiteral("sjzdwc"), QStringLiteral("lmd")});
    // A set point's allowances, its set-point error and its switching difference.
    SetComputedColumns(config, QStringLiteral("r_temp1"), {"wc", "sjmaxz1", "yxwc", "sjmaxz2"}, QStringLiteral("误差计算"),
                       QStringLiteral("advs2"));
    config.derive = analog::DeriveMnwd;
    return config;
}

// --- the editor's part ----------------------------------------------------------------------

Tfmmnwdbj::Tfmmnwdbj(VerificationEditor &editor)
    : IndicatorTestPages(editor, QStringLiteral("mnwdTestPages"))
{
    addMethodPage(FullRange, kFullRangeMethod, QStringLiteral("误差计算"), QStringLiteral("advs3"));
    addMethodPage(Deviation, kDeviationMethod, QStringLiteral("误差计算"), QStringLiteral("advs1"));
    addMethodPage(OnOff, kOnOffPage, QStringLiteral("误差计算"), QStringLiteral("advs2"));
    // A reading, set point or switching value typed as no number is refused by a save at its
    // cell, as the computation refuses it: stored, it would be printed as typed and lost to every
    // error. The grids' layout is the module's (the analog display lays out its own).
    editor.addNumberGrid(gridOf(Deviation), VerificationEditor::NumberDescription([this] { return deviationNumbers(); }));
    editor.addNumberGrid(gridOf(FullRange), VerificationEditor::NumberDescription([this] { return fullRangeNumbers(); }));
    editor.addNumberGrid(gridOf(OnOff), indicator::SetPointNumberCells());
    placeUnitBeside(QStringLiteral("ezhi"), QStringLiteral("℃"));
    allowedErrorButton_ = new QPushButton(QStringLiteral("参数计算"), &editor);
    allowedErrorButton_->setAutoDefault(false);
    placeBeside(QStringLiteral("yxwc"), allowedErrorButton_);
    connect(allowedErrorButton_, &QPushButton::clicked, this,
            [this] { runComputation(allowedErrorButton_, [this] { ComputeAllowedError(); }); });
    connectFields();
}

Tfmmnwdbj *Tfmmnwdbj::of(VerificationEditor &editor)
{
    return editor.findChild<Tfmmnwdbj *>(QStringLiteral("mnwdTestPages"), Qt::FindDirectChildrenOnly);
}

void Tfmmnwdbj::ApplyMethod()
{
    const bool fullRange = text("jdff") == kFullRangeMethod;
    QTabWidget *tabs = editor().pages();
    tabs->setTabVisible(tabs->indexOf(pageOf(FullRange)), fullRange);
    tabs->setTabVisible(tabs->indexOf(pageOf(Deviation)), !fullRange);
    // The designer's field list offers the grids shown.
    gridOf(FullRange)->setVisible(fullRange);
    gridOf(Deviation)->setVisible(!fullRange);
    showFirstPage();
}

void Tfmmnwdbj::ComputeAllowedError()
{
    analog::AllowedErrors errors;
    const indicator::Outcome outcome =
        analog::ComputeAllowedErrors(text("lc0"), text("lc1"), text("fbl"), text("jddj"), &errors);
    if (!showRefusal(outcome))
        return;
    editor().setFieldText(QStringLiteral("zdyxwc"), errors.basic);
    editor().setFieldText(QStringLiteral("yxwc"), errors.hysteresis);
}

void Tfmmnwdbj::SetPoints(Method method)
{
    if (!checkBeforePoints())
        return;
    std::unique_ptr<PointDialog> dialog;
    QDoubleSpinBox *deviation = nullptr;
    if (method == OnOff) {
        dialog = std::make_unique<Tfmwlcbj>(&editor());
    } else {
        auto jlcbj = std::make_unique<Tfmjlcbj>(&editor());
        if (method == Deviation) {
            jlcbj->ejdd->setValue(3);
            jlcbj->ejdd->setEnabled(false);
            jlcbj->Panel2->show();
            jlcbj->PointFractions = {QStringLiteral("0.10"), QStringLiteral("0.50"), QStringLiteral("0.90")};
            deviation = jlcbj->RzSpinEdit1;
        } else {
            jlcbj->ejdd->setValue(5);
        }
        dialog = std::move(jlcbj);
    }
    dialog->elc0->setText(text("lc0"));
    dialog->elc1->setText(text("lc1"));
    dialog->elcdw->setText(text("lcdw"));
    dialog->ComputePoints();
    if (dialog->exec() != QDialog::Accepted)
        return;
    // The points are written at the value format, and their electrical values are those of the
    // points as written.
    const QString format = ValueFormat();
    QList<double> points;
    for (int i = 0; i < dialog->PointCount(); ++i)
        tempderive::PointAtFormat(dialog->Point(i), format, &points.emplace_back());
    const double d = deviation ? deviation->value() : 0;
    dialog.reset();

    if (method == OnOff) {
        QList<indicator::SetPointRow> rows;
        for (double p : points)
            rows << indicator::SetPointRow{FormatFloat(format, p)};
        indicator::StoreSetPointRows(*editor().memoryTable(QStringLiteral("r_temp1")), rows);
        RenderGrid(OnOff);
        return;
    }
    const analog::TableRow table = analog::ShippedTable(indicator::SensorOf(text("fdh")));
    indicator::Outcome outcome;
    if (method == Deviation) {
        QList<analog::DeviationRow> rows;
        outcome = analog::DeviationRows(points, d, GeneralNumberText(d), markOrder(), table, &rows);
        if (outcome.ok)
            analog::StoreDeviationRows(*editor().memoryTable(QStringLiteral("r_temp")), rows);
    } else {
        QList<analog::FullRangeRow> rows;
        outcome = analog::FullRangeRows(points, table, &rows);
        if (outcome.ok) {
            addFullRangeMarks(rows);
            analog::StoreFullRangeRows(*editor().memoryTable(QStringLiteral("r_temp3")), rows);
        }
    }
    if (!showRefusal(outcome)) // an empty message: the table lookup has spoken
        return;
    RenderGrid(method);
}

void Tfmmnwdbj::RunProcess(Method method)
{
    const QString format = ValueFormat();
    QStringList readings;
    if (method == Deviation) {
        MemoryTable &table = *editor().memoryTable(QStringLiteral("r_temp"));
        QList<analog::DeviationRow> rows = analog::DeviationRowsOf(table);
        if (!checkBeforeRun(int(rows.size()), false, kModuleMessage))
            return;
        QList<analog::AnalogStep> steps;
        if (!showRefusal(deviationSteps(rows, format, &steps), gridOf(Deviation)))
            return;
        // One count per scale line and cycle: four steps each.
        const auto held = [&rows](const PlannedStep &s) { return *rows[s.row].field(s.field); };
        if (!runCalibrator(RunStepTable(WithHeldReadings(steps, held)), {true, false, false, int(steps.size()) / 4},
                           &readings))
            return;
        for (int i = 0; i < steps.size(); ++i)
            *rows[steps[i].row].field(steps[i].field) = readings.value(i);
        analog::StoreDeviationRows(table, rows);
    } else if (method == FullRange) {
        MemoryTable &table = *editor().memoryTable(QStringLiteral("r_temp3"));
        QList<analog::FullRangeRow> rows = analog::FullRangeRowsOf(table);
        if (!checkBeforeRun(int(rows.size()), false, kFullRangeModuleMessage))
            return;
        const QList<analog::AnalogStep> steps = fullRangeSteps(rows, format);
        const auto held = [&rows](const PlannedStep &s) { return *rows[s.row].field(s.field); };
        if (!runCalibrator(RunStepTable(WithHeldReadings(steps, held)), {true, false, false, int(steps.size())},
                           &readings))
            return;
        for (int i = 0; i < steps.size(); ++i)
            *rows[steps[i].row].field(steps[i].field) = readings.value(i);
        analog::StoreFullRangeRows(table, rows);
    } else {
        MemoryTable &table = *editor().memoryTable(QStringLiteral("r_temp1"));
        QList<indicator::SetPointRow> rows = indicator::SetPointRowsOf(table);
        if (!checkBeforeRun(int(rows.size()), true, kModuleMessage))
            return;
        const QList<indicator::RunStep> steps = indicator::SetPointSteps(rows, format);
        const auto held = [&rows](const PlannedStep &s) {
            return s.field == QLatin1String("bzd1") ? rows[s.row].qhz1 : rows[s.row].qhz2;
        };
        if (!runCalibrator(RunStepTable(WithHeldReadings(steps, held)), {true, true, false, 2 * int(rows.size())},
                           &readings))
            return;
        for (int i = 0; i < steps.size(); ++i) {
            indicator::SetPointRow &row = rows[steps[i].row];
            (steps[i].field == QLatin1String("bzd1") ? row.qhz1 : row.qhz2) = readings.value(i);
        }
        indicator::StoreSetPointRows(table, rows);
    }
    // The readings handed back beside those the record kept, each as recorded.
    const gridtexts::DrawnAsStored asStored;
    RenderGrid(method);
}

void Tfmmnwdbj::ComputeErrors(Method method)
{
    const QString format = ValueFormat();
    if (method == OnOff) {
        indicator::SetPointResult result;
        const indicator::Outcome outcome =
            analog::ComputeOnOffErrors(indicator::SetPointGridCells(gridOf(OnOff)), text("zdyxwc"), text("lc0"),
                                       text("lc1"), text("jddj"), format, &result);
        if (!showRefusal(outcome, gridOf(OnOff)))
            return;
        indicator::WriteSetPointResults(gridOf(OnOff), result);
        return;
    }
    double e = 0;
    if (!readCorrection(&e))
        return;
    ShowWait(kComputing);
    indicator::Outcome outcome;
    QString maxError, maxHysteresis;
    if (method == Deviation) {
        analog::DeviationResult result;
        outcome = analog::ComputeDeviationErrors(mnwd::DeviationGridCells(gridOf(Deviation)), e, format, &result);
        if (outcome.ok)
            mnwd::WriteDeviationResults(gridOf(Deviation), result);
        maxError = result.maxError;
        maxHysteresis = result.maxHysteresis;
    } else {
        analog::FullRangeResult result;
        outcome = analog::ComputeFullRangeErrors(mnwd::FullRangeGridCells(gridOf(FullRange)), e, format, &result);
        if (outcome.ok)
            mnwd::WriteFullRangeResults(gridOf(FullRange), result);
        maxError = result.maxError;
        maxHysteresis = result.maxHysteresis;
    }
    HideWait();
    if (!showRefusal(outcome, gridOf(method)))
        return;
    editor().setFieldText(QStringLiteral("sjzdwc"), maxError);
    editor().setFieldText(QStringLiteral("lmd"), maxHysteresis);
}

void Tfmmnwdbj::RenderGrid(Method method)
{
    // A redraw shows every value as the rows hold it, padded to the format but never rounded:
    // only the point setting, a run and a computation write values at the format.
    const gridtexts::DrawnAsStored padded;
    const QString format = ValueFormat();
    switch (method) {
    case Deviation:
        mnwd::RenderDeviationGrid(gridOf(method), analog::DeviationRowsOf(*editor().memoryTable(QStringLiteral("r_temp"))),
                                  format);
        break;
    case FullRange:
        mnwd::RenderFullRangeGrid(gridOf(method),
                                  analog::FullRangeRowsOf(*editor().memoryTable(QStringLiteral("r_temp3"))), format);
        break;
    case OnOff:
        indicator::RenderSetPointGrid(gridOf(method),
                                      indicator::SetPointRowsOf(*editor().memoryTable(QStringLiteral("r_temp1"))), format);
        break;
    }
}

gridtexts::NumberCells Tfmmnwdbj::deviationNumbers() const
{
    return analog::DeviationNumberCells(mnwd::DeviationGridCells(gridOf(Deviation)));
}

gridtexts::NumberCells Tfmmnwdbj::fullRangeNumbers() const
{
    return analog::FullRangeNumberCells(mnwd::FullRangeGridCells(gridOf(FullRange)));
}

bool Tfmmnwdbj::ReadGrid()
{
    analog::StoreDeviationRows(*editor().memoryTable(QStringLiteral("r_temp")), mnwd::ReadDeviationGrid(gridOf(Deviation)));
    indicator::StoreSetPointRows(*editor().memoryTable(QStringLiteral("r_temp1")), indicator::ReadSetPointGrid(gridOf(OnOff)));
    analog::StoreFullRangeRows(*editor().memoryTable(QStringLiteral("r_temp3")), mnwd::ReadFullRangeGrid(gridOf(FullRange)));
    return true;
}
