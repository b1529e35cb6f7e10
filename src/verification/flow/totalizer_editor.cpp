/*
 * Sets up the flow totalizer's record for the generic verification editor and runs the part of the
 * editor that is special to it. LljsConfig describes the tables, fields, defaults, computed cells
 * and export hooks; the editor part then builds the companion and gas page and fills it from the
 * memory tables. Companion edits go straight into their memory table, whereas gas shares stay in
 * the grid until readGrids copies them back. The grid is redrawn after each companion change,
 * because its row numbers serve as memory table indexes. Column names are shared with the
 * derivation, so a renamed column has to change in both places.
 */
#include "totalizer_editor.h"

#include "dblink.h"
#include "flow_dialogs.h"
#include "flow_lookups.h"
#include "publicfun.h"
#include "record_store.h"
#include "report_designer.h"
#include "report_export.h"
#include "xlsx_template.h"
#include "totalizer_derivation.h"
#include "totalizer_runs.h"
#include "verification_editor.h"
#include "verification_hooks.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace flow;

namespace {

const QString kCompanionTable = QStringLiteral("szwd_sublljspt");

// The names do double duty: they are the columns of the detail table and the keys CompanionField
// turns into members of a Companion. The grid list below picks eight of the fourteen; it shows lc
// and scxhlc but not the separate lc0, lc1, lcdw, scxhlc0, scxhlc1 and scxhlcdw.
const QStringList kCompanionColumns = {"mc",      "lc0",  "lc1", "lcdw", "lc", "scxh", "scxhlc0", "scxhlc1",
                                       "scxhlcdw", "scxhlc", "jddj", "td",  "tdxh", "lx"};
// The companion grid: column and title.
const QList<QPair<const char *, const char *>> kCompanionGridColumns = {
    {"mc", "仪表名称"},       {"lc", "量程范围"},   {"scxh", "输出信号类型"}, {"scxhlc", "输出信号范围"},
    {"jddj", "准确度等级"},   {"td", "026对应通道"}, {"tdxh", "026对应信号"}, {"lx", "类型"}};

} // namespace

// The hooks are handed a plain QWidget, so both cast it back to the editor and do nothing when the
// cast fails. The first runs before the sheet is filled, the second after a binding, where it can
// overwrite the cell at the given column and row.
ExportRules LljsExportRules()
{
    ExportRules rules;
    // The record's accumulated heat shows "温度1" (heat) or "压力" (flow) over its second column.
    rules.beforeFill = [](QWidget *editor, XlsxTemplate &book, const QString &name, const ReportRowPlacement &placement) {
        // The text comes from the live heat grid rather than from a stored field, so the editor's
        // part has to be reachable; without it the template's own cell stays. Row 97 is a template
        // row, and placement.row gives the row it has in this sheet.
        auto *record = qobject_cast<VerificationEditor *>(editor);
        Tfmlljsbj *part = record ? Tfmlljsbj::of(*record) : nullptr;
        if (part && name.contains(QStringLiteral("检定记录")))
            book.setCellText(2, placement.row(97), GridText(part->accumulatedHeatGrid(), 0, 1));
    };
    rules.afterBinding = [](QWidget *editor, XlsxTemplate &book, const QString &, const ReportBinding &binding,
                            int column, int row) {
        auto *record = qobject_cast<VerificationEditor *>(editor);
        if (!record)
            return;
        // An orifice meter has no pulse factor unit: the cell one row below and four columns
        // left of the flow coefficient stays empty.
        if (binding.control == QLatin1String("RzDBEdit62") && record->fieldText(QStringLiteral("fbl")) == kOrifice
            && column >= 4)
            book.setCellText(column - 4, row + 1, QString());
        // The ambient temperature always carries its unit.
        if (binding.control == QLatin1String("RzDBEdit12")) {
            // A unit already typed is not doubled: "25" is written as "25℃", while "25℃" is left
            // as the binding wrote it. An empty field yields the unit alone.
            const QString text = record->fieldText(QStringLiteral("hjwd"));
            if (!text.contains(QStringLiteral("℃")))
                book.setCellText(column, row, text + QStringLiteral("℃"));
        }
    };
    return rules;
}

VerificationConfig LljsConfig()
{
    VerificationConfig config;
    config.listName = QStringLiteral("Tfmlljs");
    config.listCaption = QStringLiteral("流量积算仪");
    config.editorName = QStringLiteral("Tfmlljsbj");
    config.editorCaption = QStringLiteral("流量积算仪");
    config.djlx = QStringLiteral("流量积算仪");
    // Saved after the standards in this order; the composition always as seventeen rows.
    DetailTable gas{kGasTable, QStringLiteral("r_gas"), {QStringLiteral("bl")}};
    // Components are told apart by their row position alone, as the table has just the column bl.
    // A fixed row count keeps each share at its index even when some are blank.
    gas.fixedRows = kGasComponents;
    config.detailTables = {
        {kCompanionTable, QStringLiteral("r_pt"), kCompanionColumns},
        {QStringLiteral("szwd_sublljs2"), QStringLiteral("r_temp2"), {"z0", "z1", "z2", "z3", "z4"}},
        {QStringLiteral("szwd_sublljs3"), QStringLiteral("r_temp3"), {"z0", "z1", "z2", "z3", "z4"}},
        {QStringLiteral("szwd_sublljs4"), QStringLiteral("r_temp4"), {"z0", "z1", "z2"}},
        {QStringLiteral("szwd_sublljs1"), QStringLiteral("r_temp1"), InstantTableColumns()},
        gas,
    };
    // Deletion has its own order, apart from the saving order above: the four reading tables go
    // first, then the gas, and the companions last. A detail table added above needs an entry here
    // too.
    config.deleteOrder = {QStringLiteral("szwd_sublljs1"), QStringLiteral("szwd_sublljs2"),
                          QStringLiteral("szwd_sublljs3"), QStringLiteral("szwd_sublljs4"), kGasTable,
                          kCompanionTable};
    // Several columns hold something other than their name suggests, so go by the field labels
    // below: zdyxwc is the atmospheric pressure in MPa, and 0.101325 is one standard atmosphere.
    config.defaults = {{QStringLiteral("lcdw"), QStringLiteral("t/h")},
                       {QStringLiteral("ezhi"), QStringLiteral("t/h")},
                       {QStringLiteral("wg"), QStringLiteral("合格")},
                       {QStringLiteral("xszbdl"), QStringLiteral("合格")},
                       {QStringLiteral("zdyxwc"), QStringLiteral("0.101325")},
                       // No insulation test here: the column holds the quantity control's result.
                       {QStringLiteral("jydz"), QString()},
                       {QStringLiteral("yjwj"), QStringLiteral("JJG 1003-2016《流量积算仪检定规程》")}};
    config.exportRules = LljsExportRules();
    config.configureReports = [](VerificationEditor &, ReportDesigner &designer) {
        // The two-density record starts from the single-density record's layout.
        designer.design().bindingFallback = [](const QString &name) {
            // The name is matched by containment, so a path or prefix before it does no harm. Any
            // other report gets an empty string, meaning no fallback layout.
            return name.contains(QStringLiteral("流量积算仪双密度检定记录.xls")) ? QStringLiteral("流量积算仪检定记录.xlsx")
                                                                             : QString();
        };
    };
    config.composeRangeText = true;
    config.rangeTextForm = RangeTextForm::Bracketed;
    config.listColumns = {
        {"jdrq", "检定/校准/检测日期"}, {"wtdw", "委托方"},          {"zsbh", "证书编号"},
        {"sbmc", "被检设备|名称"},      {"xhgg", "被检设备|型号"},   {"sbbh", "被检设备|编号"},
        {"zzcj", "被检设备|制造厂家"},  {"fzr", "仪表系数"},         {"jiezhi", "介质"},
        {"fdh", "补偿方式"},            {"fbl", "流量输入"},         {"cjd", "类型|检定"},
        {"cjz", "类型|校准"},           {"cjc", "类型|检测"},        {"jdjl", "检定结论"},
    };

    using K = FieldKind;
    using P = FieldPage;
    QList<EditorField> common;
    // Each field is taken by value, so the changes here touch this module's copy and leave the
    // shared common fields as they are for other record types.
    for (EditorField f : CommonEditorFields()) {
        if (f.column == QLatin1String("jdff")) {
            // The differential pressure of an orifice meter takes the method's place.
            f.label = QStringLiteral("差压上限\n(kPa)");
            f.kind = K::Edit;
            // The field turns from a list into a plain edit, so the choices that belonged to the
            // verification method must go with it.
            f.items.clear();
        } else if (f.column == QLatin1String("lcdw")) {
            f.kind = K::Combo;
            f.items = {QStringLiteral("t/h"), QStringLiteral("kg/h"), QStringLiteral("kg/s"), QStringLiteral("m3/h")};
        } else if (f.column == QLatin1String("yxwc")) {
            f.label = QStringLiteral("最大允许误差");
        } else if (f.column == QLatin1String("jydz")) {
            // The quantity control's result takes the insulation field's place.
            f.label = QStringLiteral("实际定量控制最大误差");
            f.page = FieldPage::None;
        }
        common << f;
    }
    // The labels, not the column names, tell what is stored: fdh holds the compensation mode,
    // xxhqcc the meter kind and bd1 the algorithm. ApplyMeterKind and the constructor look these
    // controls up by column name, so a renamed column would make their lookups come back null and
    // the behaviour silently stop.
    const QList<EditorField> basic{
        ModuleField("fbl", "RzDBComboBox10", QStringLiteral("流量输入"), 401, K::Combo, P::Basic,
                    {kVortex, kOrifice, kMagnetic}),
        ModuleField("xxhqcc", "RzDBComboBox11", QStringLiteral("仪表类型"), 402, K::Combo, P::Basic,
                    {QStringLiteral("常规"), kHeatKind}),
        ModuleField("jiezhi", "RzDBComboBox12", QStringLiteral("介质"), 403, K::Combo, P::Basic,
                    {kSuperheated, kSaturated, kGas, kWater}),
        ModuleField("fdh", "RzDBComboBox13", QStringLiteral("补偿方式"), 404, K::Combo, P::Basic,
                    {kBothCompensation, kSupplyReturn, kPressureOnly, kTemperatureOnly}),
        ModuleField("bd1", "RzDBComboBox14", QStringLiteral("计  算"), 405, K::Combo, P::Basic,
                    {QStringLiteral("比焓"), kHeatCoefficientAlgorithm, kTwoDensityAlgorithm}),
        ModuleField("zdyxwc", "RzDBEdit60", QStringLiteral("大气压力\n(MPa)"), 406, K::Edit, P::Basic),
        ModuleField("bd0", "RzDBEdit61", QStringLiteral("标况压缩因子Zn"), 407, K::Edit, P::Basic),
        ModuleField("ybxs", "RzDBEdit62", QStringLiteral("仪表系数\n流量 K"), 408, K::Edit, P::Basic),
        ModuleField("jyy", "RzDBEdit63", QStringLiteral("工况压力\n(MPa)"), 409, K::Edit, P::Basic),
        ModuleField("jcr", "RzDBEdit64", QStringLiteral("工况温度\n(℃)"), 410, K::Edit, P::Basic),
    };
    const QList<EditorField> conclusion{
        ModuleField("xszbdl", "RzDBEdit65", QStringLiteral("小信号切除"), 411, K::Edit, P::Conclusion),
        ModuleField("dsjszpy", "RzDBEdit66", QStringLiteral("实测小信号切除点为设计工况最大流量的(%)"), 412, K::Edit,
                    P::Conclusion),
    };
    // The form's hints beside their fields, and the flow coefficient's unit and calculator.
    QList<EditorField> basicFields = basic;
    QList<EditorField> conclusionFields = conclusion;
    // The loop goes over pointers because a braced list of the field lists themselves would hold
    // copies, and the notes and button set below would be lost.
    for (QList<EditorField> *fields : {&basicFields, &conclusionFields}) {
        for (EditorField &f : *fields) {
            if (f.column == QLatin1String("bd0")) {
                f.note = QStringLiteral("天然气必填");
            } else if (f.column == QLatin1String("ybxs")) {
                // The unit label is filled by ShowMeterFactorUnit according to the flow input, and
                // the constructor connects the button to OpenFlowCoefficient.
                f.unitLabel = true;
                f.button = QStringLiteral("计算");
                f.note = QStringLiteral("参数见流量计铭牌(无需输入单位)");
            } else if (f.column == QLatin1String("jcr")) {
                f.note = QStringLiteral("工况数据，确定基本检测中标准点温度和压力的取值");
            } else if (f.column == QLatin1String("dsjszpy")) {
                f.note = QStringLiteral("不大于5%，节流装置8%");
            }
        }
    }
    // The module's fields are merged in after their notes and buttons are set, since later changes
    // to the local lists would no longer reach the configuration. The test group controls follow
    // with page None, as their place is decided elsewhere.
    config.fields = WithModuleFields(common, basicFields, conclusionFields);
    // The controls of the test groups, placed by the editor's part.
    config.fields << ModuleField("ezhi", "RzDBComboBox15", QStringLiteral("流量单位"), 413, K::Combo, P::None,
                                 {QStringLiteral("t/h"), QStringLiteral("kg/h"), QStringLiteral("kg/s"),
                                  QStringLiteral("m3/h")})
                  << ModuleField("xxhqc", "RzDBComboBox16", QStringLiteral("热能单位"), 414, K::Combo, P::None,
                                 {QStringLiteral("GJ/h"), QStringLiteral("MJ/h"), QStringLiteral("MJ/s")})
                  << ModuleField("sjzdwc", "RzDBEdit67", QStringLiteral("实际最大误差"), 415, K::Edit, P::None)
                  << ModuleField("sz1", "RzDBEdit68", QStringLiteral("实际累积流量最大误差"), 416, K::Edit, P::None)
                  << ModuleField("sz2", "RzDBEdit69", QStringLiteral("实际累积热量最大误差"), 417, K::Edit, P::None)
                  << ModuleField("sz3", "RzDBEdit70", QStringLiteral("实际补偿参量最大误差"), 418, K::Edit, P::None)
                  << ModuleField("sz4", "RzDBEdit71", QStringLiteral("实际输出信号最大误差"), 419, K::Edit, P::None)
                  << ModuleField("bssrxh", "RzDBComboBox17", QStringLiteral("变送源"), 420, K::Combo, P::None,
                                 {QStringLiteral("温度/回温"), QStringLiteral("压力/供温"), QStringLiteral("瞬时流量"),
                                  QStringLiteral("其它")})
                  << ModuleField("bssrxx", "RzDBEdit72", QStringLiteral("下限"), 421, K::Edit, P::None)
                  << ModuleField("bssrsx", "RzDBEdit73", QStringLiteral("上限"), 422, K::Edit, P::None)
                  << ModuleField("scxh1", "RzDBEdit74", QStringLiteral("输出信号 下限"), 423, K::Edit, P::None)
                  << ModuleField("scxh2", "RzDBEdit75", QStringLiteral("上限"), 424, K::Edit, P::None);
    // What the fields hold: the numbers and the values picked from a list are checked by 保存.
    // 差压上限 (jdff) takes the method's column but holds a number the orifice computation reads.
    MarkFields(config, FieldHolds::Number, {"jdff", "zdyxwc", "bd0", "ybxs", "jyy", "jcr", "jddj", "dsjszpy", "sjzdwc",
                                            "sz1", "sz2", "sz3", "sz4", "bssrxx", "bssrsx", "scxh1", "scxh2"});
    // Its results: what its buttons write, and what its tests without a computation give.
    // The ambient temperature is the runs' cold junction: "25℃", read as it says or refused.
    MarkQuantity(config, "hjwd", {{QStringLiteral("℃")}, false});
    MarkResults(config, {"sjzdwc", "sz3", "sz4", "dsjszpy"});
    // Ties this class to the editors made from the configuration; Tfmlljsbj::of depends on it when
    // it casts an editor's test pages back.
    UseTestPages<Tfmlljsbj>(config);
    // The errors of an instantaneous-flow point; the error row of each channel's or test's
    // theoretical, measured and error rows; the difference and error of the accumulated tests.
    const QString compute = QStringLiteral("4.误差计算");
    SetComputedColumns(config, QStringLiteral("r_temp1"), {"wc", "wcrs"}, compute, QStringLiteral("advs1"));
    // Rows come in groups of three and index 2 within a group is computed: rows 2, 5, 8 and so on
    // are errors, while 0 and 1, 3 and 4 hold the theoretical and measured values. TableFigures in
    // the derivation steps through the rows in the same way with top + 2.
    SetComputedRows(config, QStringLiteral("r_temp2"), 3, {2}, compute, QStringLiteral("advs4"));
    SetComputedRows(config, QStringLiteral("r_temp3"), 3, {2}, compute, QStringLiteral("advs5"));
    SetComputedRows(config, QStringLiteral("r_temp4"), 3, {2}, compute, QStringLiteral("advs6"));
    // The largest errors worked from the instantaneous points and from the quantity control.
    SetDerivedFields(config, QStringLiteral("r_temp1"), {QStringLiteral("sjzdwc")});
    SetDerivedFields(config, QStringLiteral("r_temp4"), {QStringLiteral("jydz")});
    // Inputs come first, then the results worked from them. AccumulatedFigures uses the same two
    // sets and expects blank results while one of the three inputs is blank, so both lists must
    // stay in step.
    config.computedFields.append({{"l1csz", "l1zzz", "l1bzz"}, {"l1cz", "l1wc", "sz1"}, compute, QStringLiteral("advs2")});
    config.computedFields.append({{"l2csz", "l2zzz", "l2bzz"}, {"l2cz", "l2wc", "sz2"}, compute, QStringLiteral("advs3")});
    // What 保存 compares the record with: every figure the set-ups, the derivations of the standard
    // values and the error computations write (an editor's pages pass the property routines they
    // were given).
    config.derive = [](const derivation::StoredRecord &record) {
        // The lookups are built inside the call, so dm is dereferenced when a record is derived
        // and not when the configuration is made. They can be local because Derive returns its
        // figures by value and needs the routines just while it runs.
        const ProgramLookups lookups(*dm);
        return Derive(record, lookups);
    };
    return config;
}

// --- the editor's part ----------------------------------------------------------------------

Tfmlljsbj::Tfmlljsbj(VerificationEditor &editor)
    : TestPages(editor, QStringLiteral("lljsTestPages"))
{
    // Replaces the configuration's derivation for this editor with one that asks lookups() at each
    // call, so the comparison on saving uses the same property routines as the pages. The lambda
    // holds this part and must not be run after the part is gone.
    editor.setDerivation([this](const derivation::StoredRecord &record) { return Derive(record, lookups()); });
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *buttons = new QHBoxLayout;
    add_ = new QPushButton(QStringLiteral("新增"), page);
    edit_ = new QPushButton(QStringLiteral("修改"), page);
    delete_ = new QPushButton(QStringLiteral("删除"), page);
    buttons->addWidget(add_);
    buttons->addWidget(edit_);
    buttons->addWidget(delete_);
    buttons->addStretch();
    layout->addLayout(buttons);
    companions_ = new QTableWidget(page);
    companions_->setObjectName(QStringLiteral("DBGridEh3"));
    // The grid is a view of the memory table. Text typed into a cell would not reach the table and
    // would vanish at the next redraw, so changes go through the dialog.
    companions_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    companions_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With one whole row selected at most, currentRow names the companion that the edit and delete
    // buttons act on.
    companions_->setSelectionMode(QAbstractItemView::SingleSelection);
    companions_->setColumnCount(int(kCompanionGridColumns.size()));
    QStringList titles;
    for (const auto &[column, title] : kCompanionGridColumns)
        titles << QString::fromUtf8(title);
    companions_->setHorizontalHeaderLabels(titles);
    companions_->verticalHeader()->hide();
    layout->addWidget(companions_, 1);

    auto *gasBox = new QGroupBox(QStringLiteral("天然气组分"), page);
    auto *gasLayout = new QVBoxLayout(gasBox);
    // Column 0 holds the titles, so component i sits in column i + 1: the first in column 1, the
    // seventeenth in column 17. Row 0 has the names and row 1 the shares.
    gas_ = new QTableWidget(2, kGasComponents + 1, gasBox);
    gas_->setObjectName(QStringLiteral("gasGrid"));
    gas_->horizontalHeader()->hide();
    gas_->verticalHeader()->hide();
    gas_->setMaximumHeight(80);
    SetGridTitle(gas_, 0, 0, QStringLiteral("气体名称"));
    SetGridTitle(gas_, 1, 0, QStringLiteral("组分/%"));
    for (int i = 0; i < kGasComponents; ++i)
        SetGridTitle(gas_, 0, i + 1, QString::fromLatin1(kGasComponentNames[i]));
    gasLayout->addWidget(gas_);
    // A share typed as no number is refused by a save at its cell, as the density refuses it.
    editor.addNumberGrid(gas_, flow::CompositionNumberCells());
    densityTool_ = new QPushButton(QStringLiteral("套用密度工具"), gasBox);
    auto *gasButtons = new QHBoxLayout;
    gasButtons->addStretch();
    gasButtons->addWidget(densityTool_);
    gasLayout->addLayout(gasButtons);
    layout->addWidget(gasBox);
    editor.addTestPage(page, QStringLiteral("配套仪表、通道设定"));
    buildBasicTests();
    buildAuxiliaryTests();

    connect(add_, &QPushButton::clicked, this, &Tfmlljsbj::AddCompanion);
    connect(edit_, &QPushButton::clicked, this, &Tfmlljsbj::EditCompanion);
    connect(delete_, &QPushButton::clicked, this, &Tfmlljsbj::DeleteCompanion);
    connect(companions_, &QTableWidget::cellDoubleClicked, this, &Tfmlljsbj::EditCompanion);
    connect(densityTool_, &QPushButton::clicked, this, &Tfmlljsbj::ApplyDensityTool);
    // The lookups return null when the control is missing or is no combo box, and the connection
    // is then skipped. These signals cover later changes by the operator; reload calls the same
    // two slots for a loaded record.
    if (QComboBox *kind = combo("xxhqcc"))
        connect(kind, &QComboBox::currentTextChanged, this, &Tfmlljsbj::ApplyMeterKind);
    if (QComboBox *meter = combo("fbl"))
        connect(meter, &QComboBox::currentTextChanged, this, &Tfmlljsbj::ShowMeterFactorUnit);
    if (QPushButton *compute = editor.fieldButton(QStringLiteral("ybxs")))
        connect(compute, &QPushButton::clicked, this, &Tfmlljsbj::OpenFlowCoefficient);
}

void Tfmlljsbj::OpenFlowCoefficient()
{
    // A calculator only: the operator copies the coefficient into the record by hand.
    Tfmlcxsjs dialog(&editor());
    dialog.exec();
}

void Tfmlljsbj::ShowMeterFactorUnit()
{
    // Vortex and ultrasonic meters give pulses per cubic metre; the other kinds no unit.
    if (QLabel *unit = editor().unitLabel(QStringLiteral("ybxs")))
        unit->setText(editor().fieldText(QStringLiteral("fbl")) == kVortex ? QStringLiteral("1/m3") : QString());
}

// Returns null when the editor's test pages belong to another record type, so callers have to
// check, as the export hook does.
Tfmlljsbj *Tfmlljsbj::of(VerificationEditor &editor)
{
    return qobject_cast<Tfmlljsbj *>(TestPages::of(editor));
}

QComboBox *Tfmlljsbj::combo(const char *column) const
{
    return qobject_cast<QComboBox *>(editor().control(QLatin1String(column)));
}

// The list is built anew from the memory table at each call, in row order. Changing an entry does
// not change the record; it has to be written back with setValue or StoreRows.
QList<Companion> Tfmlljsbj::Companions() const
{
    return RowsOf<Companion>(*editor().memoryTable(kCompanionTable), CompanionField);
}

// Grid row r must show memory table row r, since editing and deleting pass the grid's row number
// on unchanged. The result of CompanionField is dereferenced without a check, so a column added to
// the grid list must be one it knows.
void Tfmlljsbj::renderCompanions()
{
    const QList<Companion> list = Companions();
    companions_->setRowCount(int(list.size()));
    for (int r = 0; r < list.size(); ++r) {
        Companion c = list[r];
        for (int col = 0; col < kCompanionGridColumns.size(); ++col)
            companions_->setItem(r, col,
                                 new QTableWidgetItem(*CompanionField(c, QLatin1String(kCompanionGridColumns[col].first))));
    }
}

void Tfmlljsbj::renderGas()
{
    MemoryTable *table = editor().memoryTable(kGasTable);
    // A record may have fewer gas rows than there are components. The remaining cells are blanked
    // rather than skipped, or they would keep the shares of the record shown before.
    for (int i = 0; i < kGasComponents; ++i)
        SetGridText(gas_, 1, i + 1, i < table->rowCount() ? table->value(i, QStringLiteral("bl")) : QString());
}

// Gives one entry per component, blanks included, because the density computation and the stored
// rows both identify a component by its position.
QStringList Tfmlljsbj::CompositionCells() const
{
    QStringList cells;
    for (int i = 0; i < kGasComponents; ++i)
        cells << GridText(gas_, 1, i + 1);
    return cells;
}

// The dialog works on the local copy c, and the memory table is written after it is accepted, so
// cancelling leaves the row untouched. The return value lets AddCompanion take back the row it
// appended.
bool Tfmlljsbj::editCompanionRow(int row)
{
    MemoryTable *table = editor().memoryTable(kCompanionTable);
    QList<Companion> list = Companions();
    Companion c = list.value(row);
    Tfmptybbj dialog(c, editor().fieldText(QStringLiteral("xxhqcc")) == kHeatKind, nullptr, &editor());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Walks the table's own columns and skips those that CompanionField does not know, so columns
    // that are no part of a companion keep their values.
    for (const QString &column : table->columns())
        if (const QString *value = CompanionField(c, column))
            table->setValue(row, column, *value);
    return true;
}

void Tfmlljsbj::AddCompanion()
{
    MemoryTable *table = editor().memoryTable(kCompanionTable);
    // The row is appended before the dialog opens because editCompanionRow reads and writes an
    // existing row by index; a cancelled dialog removes it again.
    const int row = table->appendRow();
    if (!editCompanionRow(row))
        table->removeRowAt(row);
    renderCompanions();
    // After a cancel the row no longer exists, so the last one is selected: with three companions
    // the new row is 3, and min(3, 2) gives 2. An empty list gives -1, which selects nothing.
    companions_->selectRow(qMin(row, companions_->rowCount() - 1));
}

void Tfmlljsbj::EditCompanion()
{
    // Also reached by a double click, whose cell arguments are dropped; the clicked cell is then
    // the current one. currentRow is -1 while no cell is current.
    const int row = companions_->currentRow();
    if (companions_->rowCount() == 0 || row < 0) {
        ShowInfo(QStringLiteral("请选择有效的数据！"));
        return;
    }
    editCompanionRow(row);
    renderCompanions();
    companions_->selectRow(row);
}

void Tfmlljsbj::DeleteCompanion()
{
    const int row = companions_->currentRow();
    if (companions_->rowCount() == 0 || row < 0) {
        ShowInfo(QStringLiteral("请选择有效的数据！"));
        return;
    }
    if (!ConfirmYesNo(QStringLiteral("确定要删除该数据吗？")))
        return;
    // The redraw must follow at once, because the grid rows below the deleted one would otherwise
    // point one place too far in the memory table.
    editor().memoryTable(kCompanionTable)->removeRowAt(row);
    renderCompanions();
}

void Tfmlljsbj::ApplyDensityTool()
{
    if (!Hooks().queryGasComposition)
        return;
    // The hook is optional and may return nothing, in which case the shares stay as they are.
    // Chosen shares go into the grid alone and reach the memory table at the next readGrids; a
    // list that is too short blanks the remaining components.
    const std::optional<QStringList> chosen = Hooks().queryGasComposition(CompositionCells(), &editor());
    if (!chosen)
        return;
    for (int i = 0; i < kGasComponents; ++i)
        SetGridText(gas_, 1, i + 1, chosen->value(i));
}

void Tfmlljsbj::ApplyMeterKind()
{
    QComboBox *medium = combo("jiezhi");
    QComboBox *mode = combo("fdh");
    QComboBox *algorithm = combo("bd1");
    if (!medium || !mode || !algorithm)
        return;
    // A heat meter is fixed to water and supply/return compensation, and both controls are locked.
    // On leaving that kind, supply/return is replaced by combined compensation, while the medium
    // stays at water until the operator picks another. A different compensation mode already
    // chosen on a non-heat meter is kept.
    const bool heat = editor().fieldText(QStringLiteral("xxhqcc")) == kHeatKind;
    if (heat) {
        editor().setFieldText(QStringLiteral("jiezhi"), kWater);
        editor().setFieldText(QStringLiteral("fdh"), kSupplyReturn);
    } else if (editor().fieldText(QStringLiteral("fdh")) == kSupplyReturn) {
        editor().setFieldText(QStringLiteral("fdh"), kBothCompensation);
    }
    medium->setEnabled(!heat);
    mode->setEnabled(!heat);
    algorithm->setVisible(heat);
    // The control for keeping the density is hidden for heat meters. The pointer may still be
    // null, hence the check.
    if (keepDensity_)
        keepDensity_->setVisible(!heat);
    if (QLabel *label = editor().label(QStringLiteral("bd1")))
        label->setVisible(heat);
}

// Redraws everything from the memory tables and fields of the current record. ApplyMeterKind comes
// last, so that the locked and hidden controls match the meter kind after the test groups have
// been loaded; it may also set the medium and the compensation mode.
void Tfmlljsbj::reload()
{
    renderCompanions();
    renderGas();
    loadBasicTests();
    loadAuxiliaryTests();
    ShowMeterFactorUnit();
    ApplyMeterKind();
}

// Copies the grids back into the memory tables and returns false as soon as a test group refuses.
// Companions are not read here, since their dialog has already written them to their table.
bool Tfmlljsbj::readGrids()
{
    if (!readAuxiliaryTests())
        return false;
    MemoryTable *table = editor().memoryTable(kGasTable);
    // The gas rows are rebuilt from scratch, one per component in grid order and blank ones too.
    // Appending without clearing would add a second set behind the first and shift nothing into
    // its proper place.
    table->clearRows();
    for (const QString &cell : CompositionCells())
        table->appendRow({cell});
    return readBasicTests();
}

QList<Companion> Tfmlljsbj::sortCompanionsByChannel()
{
    // The sorted order is stored in the record and not just shown, and the redraw keeps grid rows
    // and table rows aligned. The caller gets the same list, so positions in it match the rows of
    // the memory table.
    const QList<Companion> sorted = SortedByChannel(Companions());
    StoreRows(*editor().memoryTable(kCompanionTable), sorted, CompanionField);
    renderCompanions();
    return sorted;
}
