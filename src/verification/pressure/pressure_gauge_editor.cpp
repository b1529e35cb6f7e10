#include "pressure_gauge_editor.h"

#include "numtext.h"
#include "point_dialogs.h"
#include "pressure_grids.h"
#include "publicfun.h"
#include "record_store.h"
#include "verification_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace pressure;

namespace {

const QString kComputeWait = QStringLiteral("正在计算误差，请稍后....");
constexpr int kMaxCycles = 3;

// The result fields of the indication page, in their order.
const char *const kResultColumns[] = {"scz0", "sz6", "scz1", "sz7", "scz2", "sz3"};

} // namespace

VerificationConfig PressureFamilyConfig()
{
    VerificationConfig config;
    // Saved in this order after the standards; the list deletes in its own order.
    config.detailTables = {
        {QStringLiteral("szwd_subyljd1"), QStringLiteral("r_temp"), OrdinaryColumns()},
        {QStringLiteral("szwd_subyljd4"), QStringLiteral("r_temp4"), pressure::PrecisionColumns()},
        {QStringLiteral("szwd_sub2"), QStringLiteral("r_temp1"), SetPointColumns()},
    };
    config.deleteOrder = {QStringLiteral("szwd_subyljd1"), QStringLiteral("szwd_sub2"), QStringLiteral("szwd_subyljd4")};
    UsePressureFamilyForms(config);
    config.listColumns = {
        {"jdrq", "检定/校准/检测日期"}, {"wtdw", "委托方"},           {"zsbh", "证书编号"},
        {"sbmc", "被检设备|名称"},      {"xhgg", "被检设备|型号"},    {"sbbh", "被检设备|编号"},
        {"zzcj", "被检设备|制造厂家"},  {"szsg", "被检设备|双针双管"}, {"jdff", "设备类型"},
        {"cjd", "类型|检定"},           {"cjz", "类型|校准"},         {"cjc", "类型|检测"},
        {"jdjl", "检定结论"},
    };
    config.fields = PressureCommonFields();
    return config;
}

QList<EditorField> PressureCommonFields()
{
    using K = FieldKind;
    QList<EditorField> common;
    for (EditorField f : CommonEditorFields()) {
        if (f.column == QLatin1String("yxwc"))
            continue;
        if (f.column == QLatin1String("jlbh"))
            f.objectName = QStringLiteral("RzDBEdit14");
        else if (f.column == QLatin1String("nbbh"))
            f.objectName = QStringLiteral("RzDBEdit2");
        else if (f.column == QLatin1String("lcdw")) {
            f.objectName = QStringLiteral("RzDBComboBox7");
            f.kind = K::Combo;
            f.items = {QStringLiteral("MPa"), QStringLiteral("kPa"), QStringLiteral("Pa")};
        } else if (f.column == QLatin1String("jddj"))
            f.label = QStringLiteral("最大允许\n误差");
        else if (f.column == QLatin1String("jdff"))
            f.label = QStringLiteral("设备类型");
        else if (f.column == QLatin1String("bz"))
            f.label = QStringLiteral("备注");
        common << f;
    }
    return common;
}

VerificationConfig YljdConfig()
{
    VerificationConfig config = PressureFamilyConfig();
    config.listName = QStringLiteral("Tfmyljd");
    config.listCaption = QStringLiteral("压力表检定");
    config.editorName = QStringLiteral("Tfmyljdbj");
    config.editorCaption = QStringLiteral("压力表检定");
    config.djlx = QStringLiteral("压力检定");
    config.verdictItems = VerdictItems();
    config.listChoice = {QStringLiteral("设备类型"), QStringLiteral("RzComboBox1"), QStringLiteral("jdff"),
                         QStringLiteral("全部"), ListDeviceTypes()};

    using K = FieldKind;
    using P = FieldPage;
    QList<EditorField> common = PressureCommonFields();
    for (EditorField &f : common) {
        if (f.column == QLatin1String("jdff"))
            f.items = DeviceTypes();
        else if (f.column == QLatin1String("jddj"))
            f.button = QStringLiteral("计算"); // ComputeAllowedError
    }
    const QList<EditorField> basic{
        ModuleField("sfsj", "RzDBComboBox6", QStringLiteral("准确度\n等级"), 170, K::Combo, P::Basic, InitialClassList()),
        ModuleField("sz0", "RzDBComboBox2", QStringLiteral("止销"), 171, K::Combo, P::Basic,
                    {QStringLiteral("带止销"), QStringLiteral("不带止销")}),
        ModuleField("fbl", "RzDBEdit10", QStringLiteral("分度值"), 113, K::Edit, P::Basic),
        ModuleField("xh1", "RzDBComboBox9", QStringLiteral("精度"), 172, K::Combo, P::Basic,
                    {QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("0.00"), QStringLiteral("0.000"),
                     QStringLiteral("0.0000")}),
        ModuleField("szsg", "RzDBCheckBox7", QStringLiteral("是"), 524, K::Check, P::Basic),
    };
    const QList<EditorField> conclusion{
        ModuleField("zdyxwc", "RzDBEdit9", QStringLiteral("零位误差"), 114, K::Edit, P::Conclusion),
        ModuleField("scz3", "RzDBEdit34", QStringLiteral("零位误差值"), 180, K::Edit, P::Conclusion),
        ModuleField("lmd", "RzDBEdit11", QStringLiteral("指针偏转\n平稳性"), 115, K::Edit, P::Conclusion),
        ModuleField("bd0", "RzDBComboBox8", QStringLiteral("检定使用介质"), 182, K::Combo, P::Conclusion,
                    {QStringLiteral("空气"), QStringLiteral("氮气"), QStringLiteral("变压器油"), QStringLiteral("药用甘油"),
                     QStringLiteral("乙二醇混合液"), QStringLiteral("水")}),
        ModuleField("xszbdl", "RzDBEdit28", QStringLiteral("连通性"), 146, K::Edit, P::Conclusion),
        ModuleField("sz5", "RzDBEdit54", QStringLiteral("禁油要求"), 183, K::Edit, P::Conclusion),
    };
    config.fields = WithModuleFields(common, basic, conclusion);
    // On the test pages, created there.
    config.fields << ModuleField("sz4", "RzDBSpinEdit1", QStringLiteral("检定次数"), 173, K::Edit, P::None)
                  << ModuleField("scz0", "RzDBEdit31", QStringLiteral("示值误差值"), 174, K::Edit, P::None)
                  << ModuleField("sz6", "RzDBEdit20", QStringLiteral("示值误差结果"), 175, K::Edit, P::None)
                  << ModuleField("scz1", "RzDBEdit33", QStringLiteral("回程误差值"), 176, K::Edit, P::None)
                  << ModuleField("sz7", "RzDBEdit30", QStringLiteral("回程误差结果"), 177, K::Edit, P::None)
                  << ModuleField("scz2", "RzDBEdit32", QStringLiteral("轻敲偏移值"), 178, K::Edit, P::None)
                  << ModuleField("sz3", "RzDBEdit29", QStringLiteral("轻敲偏移结果"), 179, K::Edit, P::None)
                  << ModuleField("bcfs", "RzDBComboBox3", QStringLiteral("设定点误差"), 184, K::Combo, P::None,
                                 ControlModes());

    // What the fields hold: the numbers and the values picked from a list are checked by 保存.
    MarkFields(config, FieldHolds::Number, {"fbl", "scz3", "scz0", "scz1", "scz2"});
    MarkFields(config, FieldHolds::Listed, {"sfsj", "xh1"});
    // The allowance of the set points, "±0.04MPa" as 计算 writes it, in the range's unit.
    MarkQuantity(config, "jddj", {}, true);
    // Its results: what its buttons write, and what its tests without a computation give.
    MarkResults(config, {"zdyxwc", "scz3", "scz0", "sz6", "scz1", "sz7", "scz2", "sz3"});
    UseTestPages<Tfmyljdbj>(config);
    // The allowance its button works from the range and the class: a save refuses it as it was
    // worked with another range or class, and the results worked with another allowance.
    config.computedFields << VerificationConfig::ComputedFields{
        {}, {QStringLiteral("jddj")}, QStringLiteral("计算"), {}, true,
        {QStringLiteral("jdff"), QStringLiteral("sz0"), QStringLiteral("sfsj"), QStringLiteral("lc0"), QStringLiteral("lc1"), QStringLiteral("lcdw")}};
    const QString compute = QStringLiteral("误差计算");
    SetComputedColumns(config, QStringLiteral("r_temp"), {"wc", "hcwc", "szcz"}, compute, QStringLiteral("advs1"));
    SetComputedColumns(config, QStringLiteral("r_temp4"), {"hcwc", "szcz", "wc"}, compute, QStringLiteral("advs4"));
    // The largest values, verdicts and failed items of the indication points.
    for (const QString &rows : {QStringLiteral("r_temp"), QStringLiteral("r_temp4")})
        SetDerivedFields(config, rows,
                         {QStringLiteral("bhgxm"), QStringLiteral("scz0"), QStringLiteral("scz1"), QStringLiteral("scz2"),
                          QStringLiteral("sz3"), QStringLiteral("sz6"), QStringLiteral("sz7")});
    SetComputedColumns(config, QStringLiteral("r_temp1"), {"sjmaxz1", "sjmaxz2", "wc", "yxwc"}, compute,
                       QStringLiteral("advs2"));
    config.derive = DerivePressureGauge;
    return config;
}

// --- the editor's part ----------------------------------------------------------------------------

Tfmyljdbj::Tfmyljdbj(VerificationEditor &editor)
    : PressurePages(editor, QStringLiteral("yljdTestPages"))
{
    const VerificationConfig &config = editor.config();
    auto field = [&config](const char *column) { return *FindField(config, QLatin1String(column)); };

    // "示值检定": cycles and results above the two reading grids, one of them shown.
    QWidget *indication = addMethodPage(Indication, kIndicationPage, QStringLiteral("误差计算"), QStringLiteral("advs1"));
    auto *results = new QWidget(indication);
    auto *resultGrid = new QGridLayout(results);
    resultGrid->setContentsMargins(0, 0, 0, 0);
    cyclesLabel_ = fieldLabel(field("sz4"), results);
    cycles_ = new QSpinBox(results);
    cycles_->setRange(1, kMaxCycles);
    editor.bindControl(field("sz4"), cycles_);
    resultGrid->addWidget(cyclesLabel_, 0, 0);
    resultGrid->addWidget(cycles_, 0, 1);
    int at = 0;
    for (const char *column : kResultColumns) {
        const EditorField f = field(column);
        auto *label = fieldLabel(f, results);
        auto *edit = new QLineEdit(results);
        editor.bindControl(f, edit);
        resultGrid->addWidget(label, 1 + at / 2, (at % 2) * 2);
        resultGrid->addWidget(edit, 1 + at / 2, (at % 2) * 2 + 1);
        ++at;
    }
    static_cast<QVBoxLayout *>(indication->layout())->insertWidget(1, results);
    advs4_ = new QTableWidget(indication);
    advs4_->setObjectName(QStringLiteral("advs4"));
    advs4_->setWordWrap(true);
    indication->layout()->addWidget(advs4_);
    // Readings are typed: the run button stays disabled.
    QPushButton *run = buttonOf(Indication, Run);
    run->setText(QStringLiteral("指示检定"));
    run->setObjectName(QStringLiteral("RzBitBtn3"));
    run->setEnabled(false);
    buttonOf(Indication, Points)->setObjectName(QStringLiteral("RzBitBtn12"));
    buttonOf(Indication, Compute)->setObjectName(QStringLiteral("RzBitBtn13"));

    // "电接点压力表设定点偏差、切换差": the control mode gives the set points.
    QWidget *setPoints = addMethodPage(SetPoint, kSetPointPage, QStringLiteral("误差计算"), QStringLiteral("advs2"));
    auto *modeLine = new QHBoxLayout;
    const EditorField mode = field("bcfs");
    auto *modeBox = new QComboBox(setPoints);
    modeBox->setEditable(true);
    modeBox->addItems(mode.items);
    modeLine->addWidget(fieldLabel(mode, setPoints));
    editor.bindControl(mode, modeBox);
    modeLine->addWidget(modeBox);
    modeLine->addStretch();
    static_cast<QVBoxLayout *>(setPoints->layout())->insertLayout(1, modeLine);
    buttonOf(SetPoint, Points)->setObjectName(QStringLiteral("RzBitBtn14"));
    buttonOf(SetPoint, Run)->setObjectName(QStringLiteral("RzBitBtn15"));
    buttonOf(SetPoint, Compute)->setObjectName(QStringLiteral("RzBitBtn16"));
    buttonOf(SetPoint, Points)->setEnabled(false);
    buttonOf(SetPoint, Run)->setEnabled(false);

    allowedError_ = editor.fieldButton(QStringLiteral("jddj"));
    allowedError_->setObjectName(QStringLiteral("RzBitBtn22"));
    // The cells the computations read as numbers, refused by a save at their place as the
    // computations refuse them.
    editor.addNumberGrid(gridOf(Indication), VerificationEditor::NumberDescription([this] {
                             return OrdinaryNumberCells(text("szsg") == QLatin1String("1"));
                         }));
    editor.addNumberGrid(advs4_, VerificationEditor::NumberDescription(
                                     [this] { return PrecisionNumberCells(advs4_->columnCount()); }));
    editor.addNumberGrid(gridOf(SetPoint), SetPointNumberCells());
    verdict_ = addButtonBeside(QStringLiteral("bhgxm"), QStringLiteral("获取"), "RzBitBtn8");
    placeBeside(QStringLiteral("szsg"), new QLabel(QStringLiteral("双针双管"), &editor), true);
    fixRangeAndKind();
    bindFromFieldListOnly({"jdff", "sfsj", "lcdw", "szsg", "jlbh", "sz4", "bcfs", "scz0", "sz6", "scz1", "sz7", "scz2",
                           "sz3"});

    connect(allowedError_, &QPushButton::clicked, this,
            [this] { runComputation(allowedError_, [this] { ComputeAllowedError(); }); });
    // What 获取 writes is its work, judged from the readings; a refusal writes nothing.
    connect(verdict_, &QPushButton::clicked, this, [this] { runComputation(verdict_, [this] { DeriveVerdict(); }); });
    if (auto *type = qobject_cast<QComboBox *>(editor.control(QStringLiteral("jdff"))))
        connect(type, &QComboBox::currentTextChanged, this, [this] {
            if (live_)
                ApplyMethod();
        });
    if (auto *duplex = qobject_cast<QCheckBox *>(editor.control(QStringLiteral("szsg"))))
        connect(duplex, &QCheckBox::clicked, this, &Tfmyljdbj::ChangeDuplex);
    connect(cycles_, &QSpinBox::valueChanged, this, [this] {
        if (live_)
            SetCycles();
    });
    connect(modeBox, &QComboBox::currentTextChanged, this, [this] {
        if (live_)
            GenerateSetPoints();
    });

    // Until a device type applies: the ordinary layout with the form's class items.
    setClassList(InitialClassList());
    showPrecision(false);
}

Tfmyljdbj *Tfmyljdbj::of(VerificationEditor &editor)
{
    return editor.findChild<Tfmyljdbj *>(QStringLiteral("yljdTestPages"), Qt::FindDirectChildrenOnly);
}

QComboBox *Tfmyljdbj::classBox() const
{
    return qobject_cast<QComboBox *>(editor().control(QStringLiteral("sfsj")));
}

bool Tfmyljdbj::precisionShown() const
{
    return !advs4_->isHidden();
}

QString Tfmyljdbj::ValueFormat() const
{
    return pressure::ValueFormat(text("xh1"));
}

void Tfmyljdbj::reload()
{
    live_ = false;
    // A record without cycles counts one, and says so.
    if (IsBlank(editor().record().text(QStringLiteral("sz4"))))
        editor().setFieldText(QStringLiteral("sz4"), QStringLiteral("1"));
    TestPages::reload();
    live_ = true;
}

void Tfmyljdbj::setClassList(const QStringList &classes)
{
    QComboBox *box = classBox();
    if (!box)
        return;
    // A class picked from the earlier list becomes the same class of the new one; a stored class
    // the new list does not hold stays as it is (a save then asks for a class of the list).
    {
        const QSignalBlocker block(box);
        const QString shown = SameListedItem(classes, box->currentText());
        box->clear();
        box->addItems(classes);
        box->setCurrentIndex(-1);
        box->setCurrentText(shown);
    }
    // "1.6(1.5)" became "1.6(1.5)级": the verdicts name the class as it now reads.
    editor().ClassRewritten();
}

void Tfmyljdbj::showPrecision(bool precision)
{
    gridOf(Indication)->setVisible(!precision);
    advs4_->setVisible(precision);
    cycles_->setVisible(precision);
    cyclesLabel_->setVisible(precision);
    for (const char *column : {"szsg", "sz0"})
        if (QWidget *control = editor().control(QLatin1String(column)))
            control->setEnabled(!precision);
}

void Tfmyljdbj::ApplyMethod()
{
    const MethodRule rule = ApplyMethodRule(text("jdff"));
    if (!rule.basis.isEmpty())
        editor().setFieldText(QStringLiteral("yjwj"), rule.basis);
    if (rule.setsLayout)
        setClassList(rule.classes);
    // The grid the device type shows is the one a reopened record shows: the precision grid
    // for a precision gauge, the ordinary grid for any other text, so that what is computed
    // and saved is what the record's own device type reads.
    showPrecision(rule.precision);
}

void Tfmyljdbj::SetCycles()
{
    // The grid is read back in the layout it has before it is drawn in the new one, so the
    // readings of the cycles that remain stay (those of a cycle dropped go with it).
    ReadPrecisionGrid(advs4_, editor().memoryTable(QStringLiteral("r_temp4")));
    // What was typed is drawn again padded to the format, never rounded.
    const gridtexts::DrawnAsStored asTyped;
    renderPrecision();
}

void Tfmyljdbj::ChangeDuplex()
{
    QTableWidget *grid = gridOf(Indication);
    // The layout the grid is drawn in now: the pointer column shows only for a duplex gauge.
    const bool wasDuplex = !grid->isColumnHidden(1);
    const bool duplex = text("szsg") == QLatin1String("1");
    MemoryTable *rows = editor().memoryTable(QStringLiteral("r_temp"));
    if (wasDuplex && !duplex && HasBlackPointerReadings(grid)
        && !ConfirmYesNo(QStringLiteral("取消“双针双管”将丢弃黑指针的读数，确定要取消吗？"))) {
        editor().setFieldText(QStringLiteral("szsg"), QStringLiteral("1"));
        return;
    }
    // The red pointer's readings (a single pointer's) carry over to the other layout, padded to
    // the format as typed, never rounded.
    if (wasDuplex != duplex)
        ReadOrdinaryGrid(grid, wasDuplex, rows);
    const gridtexts::DrawnAsStored asTyped;
    renderOrdinary();
}

void Tfmyljdbj::RenderGrid(Page page)
{
    if (page == SetPoint) {
        RenderSetPointGrid(gridOf(SetPoint), *editor().memoryTable(QStringLiteral("r_temp1")), ValueFormat());
        return;
    }
    renderOrdinary();
    renderPrecision();
}

// Each reading grid is drawn on its own, so the other keeps what was typed into it.
void Tfmyljdbj::renderOrdinary()
{
    RenderOrdinaryGrid(gridOf(Indication), *editor().memoryTable(QStringLiteral("r_temp")),
                       text("szsg") == QLatin1String("1"), ValueFormat());
}

void Tfmyljdbj::renderPrecision()
{
    RenderPrecisionGrid(advs4_, *editor().memoryTable(QStringLiteral("r_temp4")), cycles_->value(), ValueFormat());
}

bool Tfmyljdbj::ReadGrid()
{
    VerificationEditor &e = editor();
    ReadOrdinaryGrid(gridOf(Indication), text("szsg") == QLatin1String("1"), e.memoryTable(QStringLiteral("r_temp")));
    ReadSetPointGrid(gridOf(SetPoint), e.memoryTable(QStringLiteral("r_temp1")));
    ReadPrecisionGrid(advs4_, e.memoryTable(QStringLiteral("r_temp4")));
    return true;
}

void Tfmyljdbj::GenerateSetPoints()
{
    QStringList points;
    const Outcome outcome = pressure::GenerateSetPoints(text("bcfs"), text("lc0"), text("lc1"), text("lcdw"), &points);
    if (!outcome.ok) {
        showRefusal(outcome);
        return;
    }
    MemoryTable *rows = editor().memoryTable(QStringLiteral("r_temp1"));
    rows->clearRows();
    for (const QString &point : std::as_const(points))
        rows->appendRow({point});
    RenderGrid(SetPoint);
}

QTableWidget *Tfmyljdbj::shownReadingGrid() const
{
    return precisionShown() ? advs4_ : gridOf(Indication);
}

void Tfmyljdbj::setPointsOf(int page)
{
    if (page == Indication)
        SetPoints();
}

void Tfmyljdbj::SetPoints()
{
    const Outcome checked = CheckPointSetting(text("sz4"), text("lc0"), text("lc1"), text("lcdw"));
    if (!checked.ok) {
        showRefusal(checked);
        return;
    }
    // A precision gauge takes eight points a side; the proposal shown is recomputed only when
    // the operator presses "计算".
    const int perSide = precisionShown() ? 8 : 0;
    const auto points = AskSidePoints(&editor(), {.lc0 = text("lc0"), .lc1 = text("lc1"), .lcdw = text("lcdw"),
                                                  .negativeCount = perSide, .positiveCount = perSide,
                                                  .countsAfterProposal = true});
    if (!points)
        return;
    MemoryTable *rows = editor().memoryTable(precisionShown() ? QStringLiteral("r_temp4") : QStringLiteral("r_temp"));
    rows->clearRows();
    for (double point : *points)
        rows->appendRow({GeneralNumberText(point)});
    if (precisionShown())
        renderPrecision();
    else
        renderOrdinary();
}

void Tfmyljdbj::computeOf(int page)
{
    if (page == Indication)
        ComputeErrors();
    else
        ComputeSetPointErrors();
}

void Tfmyljdbj::ComputeErrors()
{
    QTableWidget *grid = shownReadingGrid();
    const GaugeLayout layout = precisionShown()            ? GaugeLayout::Precision
                               : text("szsg") == QLatin1String("1") ? GaugeLayout::Duplex
                                                                     : GaugeLayout::SinglePointer;
    Grid cells = GridCells(grid);
    ShowWait(kComputeWait);
    const Outcome outcome = pressure::ComputeErrors(layout, &cells, ValueFormat());
    HideWait();
    // A stop is refused whole: the editor puts back whatever was written before it.
    WriteGridCells(grid, cells);
    if (!outcome.ok) {
        showRefusal(outcome, grid);
        return;
    }
    DeriveVerdict();
}

GaugeFields Tfmyljdbj::gaugeFields() const
{
    GaugeFields fields = GaugeFieldsFrom(fieldText());
    QWidget *stopPin = editor().control(QStringLiteral("sz0"));
    fields.stopPinEnabled = stopPin && stopPin->isEnabled();
    return fields;
}

void Tfmyljdbj::ComputeAllowedError()
{
    QString jddj;
    const Outcome outcome = pressure::ComputeAllowedError(gaugeFields(), &jddj);
    if (!outcome.ok) {
        showRefusal(outcome);
        return;
    }
    editor().setFieldText(QStringLiteral("jddj"), jddj);
}

void Tfmyljdbj::DeriveVerdict()
{
    VerdictInput input;
    input.fields = gaugeFields();
    input.layout = precisionShown()                      ? GaugeLayout::Precision
                   : text("szsg") == QLatin1String("1") ? GaugeLayout::Duplex
                                                         : GaugeLayout::SinglePointer;
    input.readings = GridCells(shownReadingGrid());
    input.setPoints = GridCells(gridOf(SetPoint));
    input.jddjForm = QuantityFormOf(*FindField(editor().config(), QStringLiteral("jddj")), text("lcdw"));
    input.zdyxwc = text("zdyxwc");
    input.scz3 = text("scz3");
    input.format = ValueFormat();
    VerdictResult result;
    const Outcome outcome = pressure::DeriveVerdict(input, &result);
    if (!outcome.ok) {
        showRefusal(outcome, outcome.setPointCell ? gridOf(SetPoint) : shownReadingGrid());
        return;
    }
    VerificationEditor &e = editor();
    const QList<QPair<const char *, QString>> fields{
        {"zdyxwc", result.zdyxwc}, {"scz3", result.scz3}, {"scz0", result.scz0}, {"sz6", result.sz6},
        {"scz1", result.scz1},     {"sz7", result.sz7},   {"scz2", result.scz2}, {"sz3", result.sz3},
        {"bhgxm", result.bhgxm},
    };
    for (const auto &[column, value] : fields)
        e.setFieldText(QLatin1String(column), value);
}

void Tfmyljdbj::ComputeSetPointErrors()
{
    QTableWidget *grid = gridOf(SetPoint);
    Grid cells = GridCells(grid);
    const Outcome outcome = pressure::ComputeSetPointErrors(
        &cells, text("jddj"), QuantityFormOf(*FindField(editor().config(), QStringLiteral("jddj")), text("lcdw")),
        ValueFormat());
    WriteGridCells(grid, cells);
    if (!outcome.ok)
        showRefusal(outcome, grid);
}
