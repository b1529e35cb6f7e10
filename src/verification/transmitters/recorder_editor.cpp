#include "recorder_editor.h"

#include "dblink.h"
#include "numtext.h"
#include "point_dialogs.h"
#include "process_window.h"
#include "publicfun.h"
#include "record_store.h"
#include "recorder_grids.h"
#include "calibrator_state.h"
#include "verification_editor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <optional>


using namespace recorder;

namespace {

const QString kReadingPage = QStringLiteral("指示、记录部分");
const QString kAlarmPage = QStringLiteral("位式控制");
const QString kIndicationRows = QStringLiteral("r_temp");
const QString kRecordingRows = QStringLiteral("r_temp3");
const QString kAlarmRows = QStringLiteral("r_temp1");

} // namespace

bool LoadAllowanceRows(const QString &lx, const QString &jddj, QList<AllowanceRow> *rows)
{
    rows->clear();
    QSqlQuery query(dm->ADOC);
    if (!dm->OpenQuery(query, QStringLiteral("select lx, jddj, zs, jl from gygcwc where lx=? and jddj=? order by id"),
                       {lx, jddj}))
        return false;
    while (query.next()) {
        bool zsOk = false, jlOk = false;
        AllowanceRow row{query.value(0).toString(), query.value(1).toString(), query.value(2).toDouble(&zsOk),
                         query.value(3).toDouble(&jlOk)};
        // A row without both percentages cannot give the allowances: it does not fit.
        if (zsOk && jlOk && !query.value(2).isNull() && !query.value(3).isNull())
            *rows << row;
    }
    return true;
}

VerificationConfig GygcConfig()
{
    VerificationConfig config;
    config.listName = QStringLiteral("Tfmgygc");
    config.listCaption = QStringLiteral("工业过程测量记录仪");
    config.editorName = QStringLiteral("fmgygcbj");
    config.editorCaption = QStringLiteral("工业过程测量记录仪 ");
    config.djlx = QStringLiteral("工业过程");
    config.detailTables = {
        {QStringLiteral("szwd_subgygc1"), kIndicationRows, ReadingColumns()},
        {QStringLiteral("szwd_sub2"), kAlarmRows, AlarmColumns()},
        {QStringLiteral("szwd_subgygc3"), kRecordingRows, ReadingColumns()},
    };
    config.ensureOutputModule = true;
    config.moduleRole = 1;
    config.defaults = {{QStringLiteral("jydz"), QStringLiteral("均>20MΩ")},
                       {QStringLiteral("jyqd"), QStringLiteral("无击穿")},
                       {QStringLiteral("wg"), QStringLiteral("合格")},
                       {QStringLiteral("jdff"), kDigital}};
    // The catalogue keeps and gives the name, number, type, maker and range only.
    config.deviceTypeExtras.clear();
    config.deviceTypePicked.clear();
    config.graduationFromLink = true;
    // Sensors and the electrical signals whose names hold "V" (so "mA+24V", not "mA无源").
    config.graduationWords = {QStringLiteral("热电"), QStringLiteral("V")};
    config.composeRangeText = true;
    config.verdictGate = VerdictGate::ClassGiven;
    config.imeColumns = {QStringLiteral("gllb"), QStringLiteral("wtdwdz"), QStringLiteral("sbmc"),
                         QStringLiteral("zzcj"), QStringLiteral("jddd"),   QStringLiteral("yjwj"),
                         QStringLiteral("hjwd"), QStringLiteral("qtyq"),   QStringLiteral("wg"),
                         QStringLiteral("sz3"),  QStringLiteral("bz")};
    // Bound from the designer's field list only: first verification, device type, record
    // number and the verifying organisation's fields.
    config.noPickControls = {QStringLiteral("RzDBComboBox6"), QStringLiteral("RzDBComboBox4"),
                             QStringLiteral("RzDBEdit51"),    QStringLiteral("RzDBButtonEdit5"),
                             QStringLiteral("RzDBEdit44"),    QStringLiteral("RzDBEdit45"),
                             QStringLiteral("RzDBEdit46"),    QStringLiteral("RzDBEdit47"),
                             QStringLiteral("RzDBEdit48")};

    using K = FieldKind;
    using P = FieldPage;
    // Component names and Tags are what the shipped report bindings refer to.
    const QList<EditorField> basic{
        ModuleField("fdh", "RzDBComboBox2", QStringLiteral("分度号\n(信号)"), 109, K::Combo, P::Basic),
        ModuleField("bcfs", "RzDBComboBox3", QStringLiteral("补偿方式"), 0, K::Combo, P::Basic,
                    {QStringLiteral("环境温度"), QStringLiteral("0° 恒温"), QStringLiteral("内置或补偿导线")}),
        ModuleField("fbl", "RzDBEdit10", QStringLiteral("标尺长度"), 113, K::Edit, P::Basic),
        ModuleField("sfsj", "RzDBComboBox6", QStringLiteral("首次检定"), 170, K::Combo, P::Basic,
                    {QStringLiteral("是"), QStringLiteral("否")}),
        ModuleField("scz8", "RzDBComboBox13", QStringLiteral("精度"), 181, K::Combo, P::Basic,
                    {QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("0.00"), QStringLiteral("0.000"),
                     QStringLiteral("0.0000")}),
    };
    const QList<EditorField> conclusion{
        ModuleField("zdyxwc", "RzDBEdit9", QStringLiteral("指示允许误差"), 114, K::Edit, P::Conclusion),
        ModuleField("lmd", "RzDBEdit11", QStringLiteral("指示允许回差"), 115, K::Edit, P::Conclusion),
        ModuleField("sjzdwc", "RzDBEdit27", QStringLiteral("指示实际误差"), 145, K::Edit, P::Conclusion),
        ModuleField("sz7", "RzDBEdit35", QStringLiteral("指示实际回差"), 601, K::Edit, P::Conclusion),
        ModuleField("bd0", "RzDBEdit36", QStringLiteral("记录允许误差"), 602, K::Edit, P::Conclusion),
        ModuleField("bd1", "RzDBEdit37", QStringLiteral("记录允许回差"), 603, K::Edit, P::Conclusion),
        ModuleField("xszbdl", "RzDBEdit28", QStringLiteral("记录实际误差"), 146, K::Edit, P::Conclusion),
        ModuleField("sz6", "RzDBEdit34", QStringLiteral("记录实际回差"), 604, K::Edit, P::Conclusion),
        ModuleField("sz0", "RzDBEdit14", QStringLiteral("重复性"), 605, K::Edit, P::Conclusion),
        ModuleField("sz1", "RzDBEdit30", QStringLiteral("设定点误差"), 606, K::Edit, P::Conclusion),
        ModuleField("sz5", "RzDBEdit33", QStringLiteral("切换差"), 607, K::Edit, P::Conclusion),
        ModuleField("sz4", "RzDBEdit32", QStringLiteral("记录质量"), 608, K::Edit, P::Conclusion),
        ModuleField("sz3", "RzDBEdit29", QStringLiteral("稳定性"), 609, K::Edit, P::Conclusion),
    };
    QList<EditorField> common;
    for (EditorField f : CommonEditorFields()) {
        if (f.column == QLatin1String("yxwc"))
            continue; // the allowances are the module's own fields
        if (f.column == QLatin1String("jdff")) {
            f.label = QStringLiteral("设备类型");
            f.items = {kAnalog, kDigital};
        } else if (f.column == QLatin1String("bz")) {
            f.label = QStringLiteral("阶越相应\n时间");
        }
        common << f;
    }
    config.fields = WithModuleFields(common, basic, conclusion);

    // What the fields hold: the numbers and the values picked from a list are checked by 保存.
    MarkFields(config, FieldHolds::Number, {"fbl", "jddj", "lmd", "sjzdwc", "sz7", "bd1", "xszbdl", "sz6"});
    MarkFields(config, FieldHolds::Listed, {"scz8"});
    // The indication allowance, "±0.5" as 参数计算 writes it, may carry the range's unit.
    MarkQuantity(config, "zdyxwc", {}, true);
    // Its results: what its buttons write, and what its tests without a computation give.
    MarkResults(config, {"sjzdwc", "sz7", "xszbdl", "sz6"});
    UseTestPages<Tfmgygcbj>(config);
    // The allowances its buttons work from the range and the class: a save refuses it as it was
    // worked with another range or class, and the results worked with another allowance.
    config.computedFields << VerificationConfig::ComputedFields{
        {}, {QStringLiteral("zdyxwc"), QStringLiteral("bd0"), QStringLiteral("lmd"), QStringLiteral("bd1")},
        QStringLiteral("计算"), {}, true,
        {QStringLiteral("lc0"), QStringLiteral("lc1"), QStringLiteral("sfsj"), QStringLiteral("jddj"), QStringLiteral("jdff")}};
    // The basic error and hysteresis of a point in both parts; the allowances and actual values
    // of a set point.
    // The largest error and the verdicts of the points.
    for (const QString &rows : {kIndicationRows, kRecordingRows}) {
        SetComputedColumns(config, rows, {"wc", "hcwc"}, QStringLiteral("误差计算"), QStringLiteral("advs1"));
        SetDerivedFields(config, rows,
                         {QStringLiteral("sjzdwc"), QStringLiteral("sz6"), QStringLiteral("sz7"), QStringLiteral("xszbdl")});
    }
    SetComputedColumns(config, kAlarmRows, {"wc", "sjmaxz1", "yxwc", "sjmaxz2"}, QStringLiteral("误差计算"),
                       QStringLiteral("advs2"));
    // Every figure its buttons derive, as the record about to be stored gives them.
    config.derive = [allowance = *FindField(config, QStringLiteral("zdyxwc"))](const derivation::StoredRecord &record) {
        DerivationInputs inputs;
        inputs.referenceValue =
            transmitters::QuietReferenceLookup(transmitters::SplitGraduation(record.field(QStringLiteral("fdh"))));
        inputs.allowanceForm = QuantityFormOf(allowance, record.field(QStringLiteral("lcdw")));
        // Without the record's row the allowances are typed by hand: nothing is said of them.
        LoadAllowanceRows(record.field(QStringLiteral("jdff")).trimmed(), record.field(QStringLiteral("jddj")).trimmed(),
                          &inputs.allowanceRows);
        return DeriveFigures(record, inputs);
    };
    return config;
}

// --- the editor's part ----------------------------------------------------------------------------

Tfmgygcbj::Tfmgygcbj(VerificationEditor &editor)
    : TestPages(editor, QStringLiteral("gygcTestPages"))
{
    QWidget *reading = addMethodPage(Reading, kReadingPage, QStringLiteral("误差计算"), QStringLiteral("advs1"));
    buttonOf(Reading, Run)->setText(QStringLiteral("指示检定"));
    recordingRun_ = new QPushButton(QStringLiteral("记录检定"), reading);
    recordingRun_->setAutoDefault(false);
    // The page's button bar is its first row: the recording run goes after the indication run.
    if (auto *bar = qobject_cast<QHBoxLayout *>(reading->layout()->itemAt(0)->layout()))
        bar->insertWidget(2, recordingRun_);
    connect(recordingRun_, &QPushButton::clicked, this, [this] { buttonWork([this] { RunRecording(); }); });
    addMethodPage(Alarm, kAlarmPage, QStringLiteral("误差计算"), QStringLiteral("advs2"));
    // A cell typed as no number is refused by a save at its cell, as the computations refuse it.
    editor.addNumberGrid(gridOf(Reading), VerificationEditor::NumberDescription(
                                              [this] { return ReadingNumberCellsOf(GridCells(gridOf(Reading))); }));
    editor.addNumberGrid(gridOf(Alarm), VerificationEditor::NumberDescription(
                                            [this] { return AlarmNumberCellsOf(GridCells(gridOf(Alarm))); }));

    placeUnitBeside(QStringLiteral("fbl"), QStringLiteral("mm"));
    allowance_ = new QPushButton(QStringLiteral("计算"), &editor);
    allowance_->setAutoDefault(false);
    placeBeside(QStringLiteral("zdyxwc"), allowance_);
    // The recording allowances come from the same table row: its "计算" repeats the computation.
    recordingAllowance_ = new QPushButton(QStringLiteral("计算"), &editor);
    recordingAllowance_->setAutoDefault(false);
    placeBeside(QStringLiteral("bd0"), recordingAllowance_);
    for (QPushButton *button : {allowance_, recordingAllowance_})
        connect(button, &QPushButton::clicked, this,
                [this, button] { runComputation(button, [this] { ComputeRecorderAllowances(); }); });

    if (auto *graduation = qobject_cast<QComboBox *>(editor.control(QStringLiteral("fdh"))))
        connect(graduation, &QComboBox::currentTextChanged, this, &Tfmgygcbj::ApplyGraduation);
    if (auto *type = qobject_cast<QComboBox *>(editor.control(QStringLiteral("jdff"))))
        connect(type, &QComboBox::currentTextChanged, this, &Tfmgygcbj::ApplyMethod);
}

Tfmgygcbj *Tfmgygcbj::of(VerificationEditor &editor)
{
    return editor.findChild<Tfmgygcbj *>(QStringLiteral("gygcTestPages"), Qt::FindDirectChildrenOnly);
}

QString Tfmgygcbj::ValueFormat() const
{
    return recorder::ValueFormat(text("scz8"));
}

void Tfmgygcbj::reload()
{
    ApplyGraduation();
    TestPages::reload();
}

void Tfmgygcbj::setPointsOf(int page)
{
    if (page == Reading)
        SetReadingPoints();
    else
        SetAlarmPoints();
}

void Tfmgygcbj::runOf(int page)
{
    if (page == Reading)
        RunIndication();
    else
        RunAlarmPoints();
}

void Tfmgygcbj::computeOf(int page)
{
    if (page == Reading)
        ComputeReadingErrors();
    else
        ComputeAlarmErrors();
}

void Tfmgygcbj::ApplyGraduation()
{
    const QString fdh = text("fdh");
    // An item of the list carries its output type: the range takes that type's unit.
    auto *graduation = qobject_cast<QComboBox *>(editor().control(QStringLiteral("fdh")));
    const SignalTypeList *types = dm && dm->Link ? dm->Link->OutputTypes : nullptr;
    const int item = graduation ? graduation->findText(fdh) : -1;
    if (item >= 0 && types) {
        const int index = graduation->itemData(item).toInt();
        if (index >= 0 && index < types->size())
            editor().setFieldText(QStringLiteral("lcdw"), types->at(index).Unit);
    }
    const transmitters::GraduationParts parts = transmitters::SplitGraduation(fdh);
    editor().record().setText(QStringLiteral("xh1"), parts.kind);
    editor().record().setText(QStringLiteral("xh2"), parts.code);
    if (QWidget *compensation = editor().control(QStringLiteral("bcfs")))
        compensation->setHidden(!parts.thermocouple());
    if (QLabel *caption = editor().label(QStringLiteral("bcfs")))
        caption->setHidden(!parts.thermocouple());
}

void Tfmgygcbj::ApplyMethod()
{
    // The headers and the hysteresis column follow the device type; what was typed into the
    // grid is kept (before its first drawing the grid holds nothing to keep).
    if (readingGrid()->rowCount() == kReadingRows)
        readReadingGrid();
    RenderGrid(Reading);
}

void Tfmgygcbj::readReadingGrid()
{
    StorePoints(*editor().memoryTable(kIndicationRows), ReadReadingGrid(readingGrid(), Part::Indication));
    StorePoints(*editor().memoryTable(kRecordingRows), ReadReadingGrid(readingGrid(), Part::Recording));
}

void Tfmgygcbj::ComputeRecorderAllowances()
{
    QList<AllowanceRow> rows;
    if (!LoadAllowanceRows(text("jdff").trimmed(), text("jddj").trimmed(), &rows))
        return;
    Allowances allowances;
    const AllowanceFields fields{text("lc0"), text("lc1"), text("sfsj"), text("jddj"), text("jdff")};
    if (!showRefusal(recorder::ComputeRecorderAllowances(fields, rows, &allowances)))
        return;
    editor().setFieldText(QStringLiteral("zdyxwc"), allowances.zdyxwc);
    editor().setFieldText(QStringLiteral("bd0"), allowances.bd0);
    editor().setFieldText(QStringLiteral("lmd"), allowances.lmd);
    editor().setFieldText(QStringLiteral("bd1"), allowances.bd1);
}

bool Tfmgygcbj::checkPointSetting()
{
    const QWidget *compensation = editor().control(QStringLiteral("bcfs"));
    const RangeFields fields{text("lc0"), text("lc1"), text("lcdw"), text("fdh"),
                             compensation && !compensation->isHidden(), text("bcfs")};
    return showRefusal(CheckPointSetting(fields));
}

bool Tfmgygcbj::askPoints(PointDialog &dialog, QList<double> *points)
{
    dialog.elc0->setText(text("lc0"));
    dialog.elc1->setText(text("lc1"));
    dialog.elcdw->setText(text("lcdw"));
    dialog.ComputePoints();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *points = dialog.Points();
    return true;
}

void Tfmgygcbj::SetReadingPoints()
{
    if (!checkPointSetting())
        return;
    Tfmjlcbj dialog(&editor());
    dialog.ejdd->setValue(kMaxPartPoints);
    dialog.ejdd->setEnabled(false);
    QList<double> points;
    if (!askPoints(dialog, &points))
        return;
    QList<RecorderPoint> rows;
    if (!showRefusal(ReadingPoints(points, transmitters::ReferenceLookup(transmitters::SplitGraduation(text("fdh"))), &rows)))
        return;
    StorePoints(*editor().memoryTable(kIndicationRows), rows);
    StorePoints(*editor().memoryTable(kRecordingRows), rows);
    RenderGrid(Reading, true);
}

bool Tfmgygcbj::runCalibrator(bool alarm, StepTable *steps)
{
    // The run needs the output type the graduation's list item carries.
    auto *graduation = qobject_cast<QComboBox *>(editor().control(QStringLiteral("fdh")));
    const SignalTypeList *types = dm->Link->OutputTypes;
    const int item = graduation ? graduation->findText(text("fdh")) : -1;
    const int index = item < 0 ? -1 : graduation->itemData(item).toInt();
    if (!types || index < 0 || index >= types->size()) {
        ShowInfo(QStringLiteral("标准表没有该分度号的输出类型，无法继续！"));
        return false;
    }
    if (steps->isEmpty()) {
        ShowInfo(QStringLiteral("没有需要执行的检定步骤！"));
        return false;
    }
    const transmitters::GraduationParts parts = transmitters::SplitGraduation(text("fdh"));
    const RunSettings settings = RecorderRunSettings(text("fdh"), text("jdff"), alarm);
    Tfmsc run(&editor());
    run.SignalType = types->at(index);
    run.GraduationName = parts.code;
    if (parts.thermocouple())
        run.Compensation = text("bcfs");
    run.LoopPower = settings.loopPower;
    run.SearchMode = settings.searchMode;
    run.AutoOffset = settings.autoOffset;
    run.ldw->setText(text("lcdw"));
    run.pc->setCurrentIndex(0); // "标准表输出"
    run.r_sub = *steps;
    run.StepCount = int(steps->size());
    if (run.exec() != QDialog::Accepted)
        return false;
    *steps = run.r_sub;
    return true;
}

transmitters::RunContext Tfmgygcbj::runContext(bool hasPoints) const
{
    const TBjb &link = *dm->Link;
    // The graduations the linked calibrator offers are the items of the list.
    auto *graduation = qobject_cast<QComboBox *>(editor().control(QStringLiteral("fdh")));
    QStringList offered;
    for (int i = 0; graduation && i < graduation->count(); ++i)
        offered << graduation->itemText(i);
    return {link.DeviceId, link.ModelCode, link.OutputModule, hasPoints, text("fdh"), offered};
}

void Tfmgygcbj::runPart(Part part)
{
    // What the grid shows is what the run starts from: readings typed into either part and
    // computed results are kept, the run's readings written over them.
    readReadingGrid();
    MemoryTable &table = *editor().memoryTable(part == Part::Indication ? kIndicationRows : kRecordingRows);
    QList<RecorderPoint> rows = PointsOf(table);
    const transmitters::RunContext context = runContext(!rows.isEmpty());
    const auto kind = part == Part::Indication ? transmitters::RunKind::Indication : transmitters::RunKind::Recording;
    if (!showRefusal(transmitters::CheckRun(kind, context)))
        return;
    StepTable steps = ReadingSteps(rows);
    if (!runCalibrator(false, &steps))
        return;
    if (!showRefusal(ApplyReadingRun(steps, &rows)))
        return;
    StorePoints(table, rows);
    // The readings handed back beside those the record kept, each as recorded.
    const gridtexts::DrawnAsStored asStored;
    RenderGrid(Reading);
}

void Tfmgygcbj::RunIndication()
{
    runPart(Part::Indication);
}

void Tfmgygcbj::RunRecording()
{
    runPart(Part::Recording);
}

void Tfmgygcbj::ComputeReadingErrors()
{
    QTableWidget *grid = readingGrid();
    Grid cells = GridCells(grid);
    ReadingSummary summary;
    if (!showRefusal(recorder::ComputeReadingErrors(ValueFormat(), &cells, &summary,
                                                    transmitters::ReferenceLookup(transmitters::SplitGraduation(text("fdh")))),
                     grid))
        return;
    WriteGridCells(grid, cells);
    editor().setFieldText(QStringLiteral("sjzdwc"), summary.sjzdwc);
    editor().setFieldText(QStringLiteral("sz7"), summary.sz7);
    editor().setFieldText(QStringLiteral("xszbdl"), summary.xszbdl);
    editor().setFieldText(QStringLiteral("sz6"), summary.sz6);
}

void Tfmgygcbj::SetAlarmPoints()
{
    if (!checkPointSetting())
        return;
    Tfmwlcbj dialog(&editor());
    QList<double> points;
    if (!askPoints(dialog, &points))
        return;
    StoreAlarmRows(*editor().memoryTable(kAlarmRows), AlarmPoints(points));
    RenderGrid(Alarm, true);
}

void Tfmgygcbj::RunAlarmPoints()
{
    StoreAlarmRows(*editor().memoryTable(kAlarmRows), ReadAlarmGrid(alarmGrid()));
    MemoryTable &table = *editor().memoryTable(kAlarmRows);
    QList<AlarmRow> rows = AlarmRowsOf(table);
    const transmitters::RunContext context = runContext(!rows.isEmpty());
    if (!showRefusal(transmitters::CheckRun(transmitters::RunKind::Alarm, context)))
        return;
    const QString format = ValueFormat();
    StepTable steps;
    if (!showRefusal(AlarmSteps(rows, format, &steps)))
        return;
    if (!runCalibrator(true, &steps))
        return;
    if (!showRefusal(ApplyAlarmRun(steps, format, &rows)))
        return;
    StoreAlarmRows(table, rows);
    const gridtexts::DrawnAsStored asStored;
    RenderGrid(Alarm);
}

void Tfmgygcbj::ComputeAlarmErrors()
{
    QTableWidget *grid = alarmGrid();
    Grid cells = GridCells(grid);
    const AlarmFields fields{text("jdff"), text("fbl"), text("zdyxwc"),
                             QuantityFormOf(*FindField(editor().config(), QStringLiteral("zdyxwc")), text("lcdw"))};
    if (!showRefusal(recorder::ComputeAlarmErrors(fields, ValueFormat(), &cells), grid))
        return;
    WriteGridCells(grid, cells);
}

void Tfmgygcbj::RenderGrid(Page page, bool fresh)
{
    // Only the points just set are written with the value format; a grid drawn again (another
    // device type, a run's readings handed back) shows every value it holds padded to the
    // format, never rounded.
    std::optional<gridtexts::DrawnAsStored> asHeld;
    if (!fresh)
        asHeld.emplace();
    const QString format = ValueFormat();
    if (page == Reading) {
        RenderReadingGrid(readingGrid(), PointsOf(*editor().memoryTable(kIndicationRows)),
                          PointsOf(*editor().memoryTable(kRecordingRows)), text("jdff").trimmed() == kAnalog,
                          text("lcdw"), format);
    } else {
        RenderAlarmGrid(alarmGrid(), AlarmRowsOf(*editor().memoryTable(kAlarmRows)), format);
    }
}

bool Tfmgygcbj::ReadGrid()
{
    readReadingGrid();
    StoreAlarmRows(*editor().memoryTable(kAlarmRows), ReadAlarmGrid(alarmGrid()));
    return true;
}
