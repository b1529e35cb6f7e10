#include "indicator_editor.h"

#include "analog_math.h"
#include "indicator_grids.h"
#include "numtext.h"
#include "point_dialogs.h"
#include "publicfun.h"
#include "record_store.h"
#include "report_fields.h"
#include "temperature_derivation.h"
#include "verification_editor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace indicator;

namespace {

const QString kTransitionMethod = QStringLiteral("寻找转换点法");
const QString kNominalMethod = QStringLiteral("标称电量值法");
const QString kSetPointPage = QStringLiteral("位式控制");
const QString kSzwdModuleMessage = QStringLiteral("请退出本界面，重新选择通道后继续！");

} // namespace

VerificationConfig SzwdConfig()
{
    VerificationConfig config;
    config.listName = QStringLiteral("Tfmszwd");
    config.listCaption = QStringLiteral("数字温度指示调节仪");
    config.editorName = QStringLiteral("fmszwdbj");
    config.editorCaption = QStringLiteral("数字温度指示调节仪 ");
    config.djlx = QStringLiteral("数字温度");
    config.detailTables = {
        {QStringLiteral("szwd_sub1"), QStringLiteral("r_temp"),
         {"jdd", "dlz", "xz1", "xz2", "w11", "w12", "w21", "w22", "tzz", "wc"}},
        {QStringLiteral("szwd_sub2"), QStringLiteral("r_temp1"), {"sdd", "qhz1", "qhz2", "wc", "sjmaxz1", "sjmaxz2", "yxwc"}},
        {QStringLiteral("szwd_sub3"), QStringLiteral("r_temp3"),
         {"xsz", "dlz", "zhd1", "zhd2", "zhd3", "zhd4", "bzd11", "bzd12", "bzd21", "bzd22", "bzd31", "bzd32", "bzd41",
          "bzd42", "wc1", "wc2", "wc3", "wc4", "fa1", "fa2", "fb1", "fb2"}},
    };
    config.ensureOutputModule = true;
    config.moduleRole = 1;
    config.defaults = {{QStringLiteral("lcdw"), QStringLiteral("℃")}, {QStringLiteral("jdff"), kNominalMethod}};
    config.graduationFromLink = true;
    config.composeRangeText = true;
    // A binary-family calibrator leaves remote operation when the editor closes (the digital
    // display, built on this editor, too; the analog editors send nothing).
    config.leaveRemoteOnClose = true;

    using K = FieldKind;
    using P = FieldPage;
    // Component names and Tags are what stored report bindings refer to.
    const QList<EditorField> basic{
        IndicatorField("fdh"),
        IndicatorField("bcfs"),
        IndicatorField("fbl"),
        ModuleField("zdyxwc", "RzDBEdit9", QStringLiteral("最大允许\n误差系数"), 114, K::Edit, P::Basic),
        ModuleField("lmd", "RzDBEdit11", QStringLiteral("灵敏度"), 115, K::Edit, P::Basic),
        IndicatorField("scz8"),
        IndicatorField("ezhi"),
    };
    // The first control of Tag 116 is the sz1 edit: the designer pairs the Tag's labels with it.
    const QList<EditorField> conclusion{
        IndicatorField("sjzdwc"),
        ModuleField("dsjszpy", "RzDBEdit29", QStringLiteral("短时间示值漂移"), 147, K::Edit, P::Conclusion),
        ModuleField("sz1", "RzDBEdit30", QStringLiteral("原始记录"), 116, K::Edit, P::Conclusion),
        ModuleField("sz2", "RzDBEdit31", QString(), 116, K::Edit, P::Conclusion),
        ModuleField("sz3", "RzDBEdit32", QString(), 116, K::Edit, P::Conclusion),
        ModuleField("sz4", "RzDBEdit33", QString(), 116, K::Edit, P::Conclusion),
        ModuleField("sz5", "RzDBEdit34", QString(), 116, K::Edit, P::Conclusion),
        ModuleField("sz6", "RzDBEdit35", QString(), 116, K::Edit, P::Conclusion),
        ModuleField("sz0", "RzDBEdit14", QStringLiteral("t0"), 116, K::Edit, P::Conclusion),
        ModuleField("xszbdl", "RzDBEdit28", QStringLiteral("显示值波动量"), 146, K::Edit, P::Conclusion),
        ModuleField("bd0", "RzDBEdit36", QStringLiteral("原始记录"), 116, K::Edit, P::Conclusion),
        ModuleField("bd1", "RzDBEdit37", QString(), 116, K::Edit, P::Conclusion),
    };
    QList<EditorField> common = CommonEditorFields();
    for (EditorField &f : common) {
        if (f.column == QLatin1String("yxwc"))
            f.page = P::None; // on the method pages, created there
        if (f.column == QLatin1String("jdff"))
            f.items = {kTransitionMethod, kNominalMethod};
    }
    config.fields = WithModuleFields(common, basic, conclusion);
    config.fields << ModuleField("jiezhi", "RzDBComboBox6", QString(), 0, K::Combo, P::None, {kByClass, kByResolution});

    // What the fields hold: the numbers and the values picked from a list are checked by 保存.
    MarkFields(config, FieldHolds::Number, {"fbl", "zdyxwc", "lmd", "ezhi", "jddj", "sjzdwc", "sz0", "sz1", "sz2",
                                            "sz3", "sz4", "sz5", "sz6", "bd0", "bd1"});
    MarkFields(config, FieldHolds::Listed, {"scz8"});
    // Its results: what its buttons write, and what its tests without a computation give.
    MarkResults(config, {"sjzdwc", "lmd", "dsjszpy"});
    // The raw readings of the fluctuation and drift tests (原始记录, t0): typed, read by no
    // computation, so changing one asks for none.
    MarkResults(config, {"sz0", "sz1", "sz2", "sz3", "sz4", "sz5", "sz6", "bd0", "bd1"});
    // Only the first reading of each row carries the label 原始记录: every one is named by its test.
    NameReadingRow(config, QStringLiteral("短时间示值漂移"), QStringLiteral("原始记录"),
                   {"sz1", "sz2", "sz3", "sz4", "sz5", "sz6"});
    NameReadingRow(config, QStringLiteral("显示值波动量"), QStringLiteral("原始记录"), {"bd0", "bd1"});
    UseIndicatorPart<Tfmszwdbj>(config);
    // The allowance 参数计算 works from the mode, the range, the resolution and the class: a
    // save refuses it as it was worked with others, and the results worked with another one.
    config.computedFields << VerificationConfig::ComputedFields{
        {}, {QStringLiteral("yxwc")}, QStringLiteral("参数计算"), {}, true,
        {QStringLiteral("jiezhi"), QStringLiteral("lc0"), QStringLiteral("lc1"), QStringLiteral("fbl"),
         QStringLiteral("zdyxwc"), QStringLiteral("jddj")}};
    // The error of a point; the errors and resolutions of a transition point.
    SetComputedColumns(config, QStringLiteral("r_temp"), {"wc"}, QStringLiteral("误差计算"), QStringLiteral("advs1"));
    SetComputedColumns(config, QStringLiteral("r_temp3"), {"wc1", "wc2", "wc3", "wc4", "fa1", "fa2", "fb1", "fb2"},
                       QStringLiteral("数据计算"), QStringLiteral("advs3"));
    // The largest error of the method grid shown.
    SetDerivedFields(config, QStringLiteral("r_temp"), {QStringLiteral("sjzdwc")});
    SetDerivedFields(config, QStringLiteral("r_temp3"), {QStringLiteral("sjzdwc")});
    // A set point's allowances, its set-point error and its switching difference.
    SetComputedColumns(config, QStringLiteral("r_temp1"), {"wc", "sjmaxz1", "yxwc", "sjmaxz2"}, QStringLiteral("误差计算"),
                       QStringLiteral("advs2"));
    config.derive = DeriveSzwd;
    return config;
}

// --- the editor's part ----------------------------------------------------------------------

Tfmszwdbj::Tfmszwdbj(VerificationEditor &editor)
    : IndicatorTestPages(editor, QStringLiteral("szwdTestPages"))
{
    const VerificationConfig &config = editor.config();

    // One "允许误差" line, moved onto whichever method page is shown.
    allowedErrorLine_ = new QWidget(&editor);
    allowedErrorLine_->setObjectName(QStringLiteral("allowedErrorLine"));
    auto *line = new QHBoxLayout(allowedErrorLine_);
    line->setContentsMargins(0, 0, 0, 0);
    const EditorField *yxwcField = FindField(config, QStringLiteral("yxwc"));
    auto *yxwcLabel = new QLabel(yxwcField->label, allowedErrorLine_);
    yxwcLabel->setProperty(reportfields::kTagProperty, yxwcField->tag);
    yxwc_ = new QLineEdit(allowedErrorLine_);
    editor.bindControl(*yxwcField, yxwc_);
    allowedErrorButton_ = new QPushButton(QStringLiteral("参数计算"), allowedErrorLine_);
    allowedErrorButton_->setAutoDefault(false);
    jiezhi_ = new QComboBox(allowedErrorLine_);
    jiezhi_->setEditable(true); // a record may hold no mode yet
    jiezhi_->addItems(FindField(config, QStringLiteral("jiezhi"))->items);
    editor.bindControl(*FindField(config, QStringLiteral("jiezhi")), jiezhi_);
    line->addWidget(yxwcLabel);
    line->addWidget(yxwc_);
    line->addWidget(allowedErrorButton_);
    line->addWidget(jiezhi_);
    line->addStretch();
    connect(allowedErrorButton_, &QPushButton::clicked, this,
            [this] { runComputation(allowedErrorButton_, [this] { ComputeAllowedError(); }); });

    addMethodPage(Transition, kTransitionMethod, QStringLiteral("数据计算"), QStringLiteral("advs3"));
    addMethodPage(Nominal, kNominalMethod, QStringLiteral("误差计算"), QStringLiteral("advs1"));
    addMethodPage(SetPoint, kSetPointPage, QStringLiteral("误差计算"), QStringLiteral("advs2"));
    // A cell typed as no number is refused by a save at its cell, as the computation refuses it:
    // stored, it would be printed as typed and lost to every error.
    editor.addNumberGrid(gridOf(Nominal), NominalNumberCells());
    editor.addNumberGrid(gridOf(Transition), TransitionNumberCells());
    editor.addNumberGrid(gridOf(SetPoint), SetPointNumberCells());
    placeUnitBeside(QStringLiteral("ezhi"), QStringLiteral("mV(Ω)"));
    connectFields();
}

Tfmszwdbj *Tfmszwdbj::of(VerificationEditor &editor)
{
    return editor.findChild<Tfmszwdbj *>(QStringLiteral("szwdTestPages"), Qt::FindDirectChildrenOnly);
}

void Tfmszwdbj::ApplyMethod()
{
    showMethod(text("jdff") == kTransitionMethod ? Transition : Nominal);
}

void Tfmszwdbj::showMethod(Method method)
{
    const bool transition = method == Transition;
    QTabWidget *tabs = editor().pages();
    tabs->setTabVisible(tabs->indexOf(pageOf(Transition)), transition);
    tabs->setTabVisible(tabs->indexOf(pageOf(Nominal)), !transition);
    gridOf(Transition)->setVisible(transition);
    gridOf(Nominal)->setVisible(!transition);
    // The allowed-error line belongs to the method page shown.
    auto *layout = static_cast<QVBoxLayout *>(pageOf(transition ? Transition : Nominal)->layout());
    if (QLayout *previous = allowedErrorLine_->parentWidget()->layout())
        previous->removeWidget(allowedErrorLine_);
    allowedErrorLine_->setParent(pageOf(transition ? Transition : Nominal));
    layout->insertWidget(1, allowedErrorLine_);
    allowedErrorLine_->show();
    showFirstPage();
}

void Tfmszwdbj::ComputeAllowedError()
{
    AllowedErrorInput in{jiezhi_->currentText(), text("lc0"), text("lc1"), text("fbl"), text("zdyxwc"), text("jddj")};
    QString result;
    const Outcome outcome = indicator::ComputeAllowedError(in, &result);
    if (!outcome.ok) {
        // The input asked for comes forward: the mode on this page, the others on the first.
        showRefusal(outcome);
        return;
    }
    yxwc_->setText(result);
}

bool Tfmszwdbj::referenceValues(const QList<double> &points, QList<double> *values)
{
    // Only a graduation of the shipped reference tables is looked up; the lookup says when
    // there is none, and a point beyond the table is named rather than given the value 0.
    // Either way no point is set.
    const analog::TableRow table = analog::ShippedTable(SensorOf(text("fdh")));
    values->clear();
    for (double p : points) {
        double value = 0;
        const Outcome outcome = analog::NominalValue(table, p, &value);
        if (!showRefusal(outcome)) // a point beyond the table, or the lookup has spoken
            return false;
        *values << value;
    }
    return true;
}

void Tfmszwdbj::SetPoints(Method method)
{
    QList<double> proposed;
    if (!proposePoints(method == SetPoint, nullptr, &proposed))
        return;
    const QString format = ValueFormat();
    // The points are written at the value format, and their electrical values are those of the
    // points as written.
    QList<double> points;
    for (double p : proposed)
        tempderive::PointAtFormat(p, format, &points.emplace_back());
    if (method == SetPoint) {
        QList<SetPointRow> rows;
        for (double p : points)
            rows << SetPointRow{FormatFloat(format, p)};
        StoreSetPointRows(*editor().memoryTable(QStringLiteral("r_temp1")), rows);
        RenderGrid(SetPoint);
        return;
    }
    QList<double> values;
    if (!referenceValues(points, &values))
        return;
    int next = 0;
    const auto reference = [&](double) { return values.value(next++); };
    if (method == Nominal)
        StoreNominalRows(*editor().memoryTable(QStringLiteral("r_temp")), newNominalRows(points, reference, format));
    else
        StoreTransitionRows(*editor().memoryTable(QStringLiteral("r_temp3")), TransitionRows(points, reference, format));
    RenderGrid(method);
}

QList<NominalRow> Tfmszwdbj::newNominalRows(const QList<double> &points,
                                           const std::function<double(double)> &referenceValue,
                                           const QString &format) const
{
    return NominalRows(points, referenceValue, format);
}

bool Tfmszwdbj::run(const QList<RunStep> &steps, bool search, bool resume, QStringList *readings)
{
    return runCalibrator(RunStepTable(steps), {search, search, resume, int(steps.size())}, readings);
}

void Tfmszwdbj::RunProcess(Method method)
{
    const QString format = ValueFormat();
    QStringList readings;
    if (method == Nominal) {
        MemoryTable &table = *editor().memoryTable(QStringLiteral("r_temp"));
        QList<NominalRow> rows = NominalRowsOf(table);
        if (!checkBeforeRun(int(rows.size()), method == SetPoint, kSzwdModuleMessage))
            return;
        const QList<RunStep> steps = NominalSteps(rows, format);
        const auto held = [&rows](const PlannedStep &s) { return *rows[s.row].reading(s.field); };
        if (!run(WithHeldReadings(steps, held), false, false, &readings))
            return;
        for (int i = 0; i < steps.size(); ++i)
            *rows[steps[i].row].reading(steps[i].field) = readings.value(i);
        StoreNominalRows(table, rows);
    } else if (method == Transition) {
        MemoryTable &table = *editor().memoryTable(QStringLiteral("r_temp3"));
        QList<TransitionRow> rows = TransitionRowsOf(table);
        if (!checkBeforeRun(int(rows.size()), method == SetPoint, kSzwdModuleMessage))
            return;
        const QList<RunStep> steps = TransitionSteps(rows, format);
        const auto held = [&rows](const PlannedStep &s) { return *rows[s.row].field(s.field); };
        if (!run(WithHeldReadings(steps, held), true, true, &readings))
            return;
        for (int i = 0; i < steps.size(); ++i)
            *rows[steps[i].row].field(steps[i].field) = readings.value(i);
        StoreTransitionRows(table, rows);
    } else {
        MemoryTable &table = *editor().memoryTable(QStringLiteral("r_temp1"));
        QList<SetPointRow> rows = SetPointRowsOf(table);
        if (!checkBeforeRun(int(rows.size()), method == SetPoint, kSzwdModuleMessage))
            return;
        const QList<RunStep> steps = SetPointSteps(rows, format);
        const auto held = [&rows](const PlannedStep &s) {
            return s.field == QLatin1String("bzd1") ? rows[s.row].qhz1 : rows[s.row].qhz2;
        };
        if (!run(WithHeldReadings(steps, held), true, false, &readings))
            return;
        for (int i = 0; i < steps.size(); ++i) {
            SetPointRow &row = rows[steps[i].row];
            (steps[i].field == QLatin1String("bzd1") ? row.qhz1 : row.qhz2) = readings.value(i);
        }
        StoreSetPointRows(table, rows);
    }
    // The readings handed back beside those the record kept, each as recorded.
    const gridtexts::DrawnAsStored asStored;
    RenderGrid(method);
}

bool Tfmszwdbj::correctionOf(std::optional<Correction> *correction)
{
    double e = 0;
    if (!readCorrection(&e))
        return false;
    correction->emplace(SensorOf(text("fdh")), e);
    return true;
}

void Tfmszwdbj::ComputeErrors(Method method)
{
    const QString format = ValueFormat();
    if (method == SetPoint) {
        SetPointResult result;
        const Outcome outcome = ComputeSetPointErrors(SetPointGridCells(gridOf(SetPoint)), text("lc0"), text("lc1"),
                                                      text("fbl"), text("zdyxwc"), format, &result);
        if (!outcome.ok) {
            showRefusal(outcome, gridOf(SetPoint));
            return;
        }
        WriteSetPointResults(gridOf(SetPoint), result);
        return;
    }
    std::optional<Correction> correction;
    if (!correctionOf(&correction))
        return;
    ShowWait(QStringLiteral("正在计算误差，请稍后...."));
    Outcome outcome;
    QString maxError;
    if (method == Nominal) {
        NominalResult result;
        outcome = ComputeNominalErrors(NominalGridCells(gridOf(Nominal)), *correction, format, &result);
        if (outcome.ok) {
            WriteNominalErrors(gridOf(Nominal), result.errors);
            maxError = result.maxError;
        }
    } else {
        TransitionResult result;
        outcome = ComputeTransitionErrors(TransitionGridCells(gridOf(Transition)), *correction, format, &result);
        WriteTransitionResults(gridOf(Transition), result.points);
        maxError = result.maxError;
    }
    HideWait();
    if (!outcome.ok) {
        showRefusal(outcome, gridOf(method)); // an empty message: the table lookup has spoken
        return;
    }
    editor().setFieldText(QStringLiteral("sjzdwc"), maxError);
}

void Tfmszwdbj::RenderGrid(Method method)
{
    // A redraw shows every value as the rows hold it, padded to the format but never rounded:
    // only the point setting, a run and a computation write values at the format.
    const gridtexts::DrawnAsStored padded;
    const QString format = ValueFormat();
    switch (method) {
    case Nominal:
        RenderNominalGrid(gridOf(method), NominalRowsOf(*editor().memoryTable(QStringLiteral("r_temp"))), format);
        break;
    case Transition:
        RenderTransitionGrid(gridOf(method), TransitionRowsOf(*editor().memoryTable(QStringLiteral("r_temp3"))), format);
        break;
    case SetPoint:
        RenderSetPointGrid(gridOf(method), SetPointRowsOf(*editor().memoryTable(QStringLiteral("r_temp1"))), format);
        break;
    }
}

bool Tfmszwdbj::ReadGrid()
{
    StoreNominalRows(*editor().memoryTable(QStringLiteral("r_temp")), ReadNominalGrid(gridOf(Nominal)));
    StoreSetPointRows(*editor().memoryTable(QStringLiteral("r_temp1")), ReadSetPointGrid(gridOf(SetPoint)));
    StoreTransitionRows(*editor().memoryTable(QStringLiteral("r_temp3")), ReadTransitionGrid(gridOf(Transition)));
    return true;
}
