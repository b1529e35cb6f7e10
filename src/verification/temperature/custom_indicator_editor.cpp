/*
 * Builds the configuration of the customised temperature indicator record and drives its two test
 * pages, the nominal value test and the on-off control test. Each page follows the same path:
 * SetPoints makes rows in a memory table, RunProcess fills them with readings, RenderGrid draws
 * them, and ComputeErrors works from the drawn grid and writes its results back there and into the
 * record's fields. readGrids carries the grids' contents to the memory tables. The field list
 * comes before the pages, which look up their controls in it, and points have to be set before a
 * run has rows to fill. The choice between 调整前 and 调整后 decides which reading columns are used and
 * how the certificate cells are laid out.
 */
#include "custom_indicator_editor.h"

#include "custom_indicator_grids.h"
#include "numtext.h"
#include "point_dialogs.h"
#include "publicfun.h"
#include "report_fields.h"
#include "verification_editor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>


namespace {

const QString kCustomIndicatorDjlx = QStringLiteral("数字温度定制版");
// This text and the next serve as the items of the 是否调整 box, one is its default, and both are
// compared by exact wording in the run, the computation and the export. Changing the wording would
// make values already stored in records match neither.
const QString kCustomAsFound = QStringLiteral("调整前");
const QString kCustomAsLeft = QStringLiteral("调整后");
const QString kCustomModuleMessage = QStringLiteral("请退出本界面，重新选择通道后继续！");
const QString kCustomCertificateMark = QStringLiteral("证书");
// The caption of the two enterprise-standard boxes: the customer's enterprise standard.
const QString kCustomEnterpriseStandard = QStringLiteral("企业标准");

// The cells a certificate takes from the nominal grid: the first row of each point (the odd
// grid rows), one template row each. The error and the maximum go beside a "-" by which
// readings 是否调整 names.
bool customCertificateCells(const QString &adjusted, const ReportBinding &binding, const QTableWidget *grid,
                      const QString &fileName, QList<ExportCell> *cells)
{
    // Returning false leaves the cell list untouched. Only the two test grids, and only file names
    // containing 证书, get past these first checks.
    if (grid->objectName() != QLatin1String("advs1") && grid->objectName() != QLatin1String("advs2"))
        return false;
    if (!fileName.contains(kCustomCertificateMark))
        return false;
    // The binding carries its grid column as text. Text that is no number, or a column outside the
    // grid, ends here, before any cell is read.
    bool ok = false;
    const int column = binding.detail.toInt(&ok);
    if (!ok || column < 0 || column >= grid->columnCount())
        return false;
    const bool nominal = grid->objectName() == QLatin1String("advs1");
    int index = 0;
    // index counts template rows from 0 and moves on once per point, blank values included, so a
    // point without a result still occupies its row and those after it stay in line.
    for (int row : OddGridRows(grid)) {
        const QString value = custom::MergedText(grid, row, column);
        const QString dash = QStringLiteral("-");
        // For the second point (index 1) with error 0.3, 调整前 gives 0.3 at offset 0 and "-" at
        // offset 2, while 调整后 gives "-" at 0 and 0.3 at 2. The maximum does the same with offset
        // 9. If 是否调整 is blank, the error is written alone by the last branch, but the maximum is
        // still laid out as for 调整前.
        if (nominal && column == custom::kErrorColumn && adjusted == kCustomAsFound) {
            *cells << ExportCell{index, 0, value} << ExportCell{index, 2, dash};
        } else if (nominal && column == custom::kErrorColumn && adjusted == kCustomAsLeft) {
            *cells << ExportCell{index, 0, dash} << ExportCell{index, 2, value};
        } else if (nominal && column == custom::kMaximumColumn && adjusted == kCustomAsLeft) {
            *cells << ExportCell{index, 0, dash} << ExportCell{index, 9, value};
        } else if (nominal && column == custom::kMaximumColumn) {
            *cells << ExportCell{index, 0, value} << ExportCell{index, 9, dash};
        } else {
            *cells << ExportCell{index, 0, value};
        }
        ++index;
    }
    return true;
}

} // namespace

// Overwrites just the members it names, so a caller can set its tables, captions and defaults
// before or after it. A value meant to differ from these has to be assigned after the call.
void ApplyCustomEdition(VerificationConfig &config)
{
    config.ensureOutputModule = true;
    config.moduleRole = 1;
    // Three months for a new record, a year on a change of the date, three months a spin.
    config.validMonths = 3;
    config.dateChangeValidMonths = 12;
    config.shiftMonths = 3;
    config.leaveRemoteOnClose = true;
    config.graduationFromLink = true;
    config.composeRangeText = true;
    config.showStandardsList = false; // carried through, never shown
    config.customerAddress = false;   // wtdwdz holds the state as found
    // The first name of each pair is a column of this record. The pairs don't follow the column
    // names: nbbh, labelled 溯源机构 in these editions, goes with syjg, and bzbclbqdd goes with jddj.
    config.standardPicked = {{"bzbmc", "bh"},  {"bzbclbzzsbh", "zhbh"}, {"bzbgg", "xh"},
                             {"nbbh", "syjg"}, {"bzbclbqdd", "jddj"},   {"bzbyxq", "zhyxq"}};
    // sbmc is captioned as the device's number because devicePicked pairs that column with the
    // device's bh.
    config.listColumns = {{"jdrq", "检定日期"},      {"jsrq", "有效日期"},     {"wtdw", "客户名称"},
                          {"zsbh", "证书编号"},      {"jlbh", "记录编号"},     {"sbmc", "被检设备|编号"},
                          {"xhgg", "被检设备|型号"}, {"zzcj", "被检设备|制造厂家"}, {"lmd", "炉子"},
                          {"jdjl", "检定结论"}};
}

// Derives the common fields from the shared list: hidden columns are dropped, some labels
// replaced, and the rest pass through in their original order. Callers may alter the returned list
// freely, since it is their own.
QList<EditorField> CustomEditionCommonFields()
{
    QList<EditorField> common;
    // Columns these editions do not show (the record keeps what a copy brings); sbbh, the
    // issuer, is a field of their own.
    const QStringList hidden{"gllb", "cjd", "cjz", "cjc", "sbbh", "qtyq", "cwtz", "ctzq", "ctzh", "yxwc", "bhgxm"};
    const QList<QPair<QString, QString>> labels{
        {"wtdw", "客户名称"}, {"wtdwdz", "调整前状态"}, {"sbmc", "被测设备"}, {"nbbh", "溯源机构"},
        {"jddj", "精度\n准确度"}, {"yjwj", "检定方法"}, {"bzbclbqdd", "标准表\n最大误差"}, {"jdjl", "检定结论"},
        {"jdff", "修正因子\n是否采用"}};
    // f is a copy on purpose: the new labels and items go into this edition's list and leave the
    // one from CommonEditorFields unchanged.
    for (EditorField f : CommonEditorFields()) {
        if (hidden.contains(f.column))
            continue;
        for (const auto &[column, label] : labels)
            if (f.column == column)
                f.label = label;
        // These two items must stay the same words that CorrectionFlag returns, because its result
        // is written straight into this field.
        if (f.column == QLatin1String("jdff"))
            f.items = {QStringLiteral("是"), QStringLiteral("否")};
        common << f;
    }
    return common;
}

// Decides by the text, not by a number: blank and exactly "0" mean no correction is used, and
// anything else means one is. An entry of "0.5" gives 是, and clearing it gives 否 again.
QString CorrectionFlag(const QString &e)
{
    return IsBlank(e) || e == QLatin1String("0") ? QStringLiteral("否") : QStringLiteral("是");
}

// Assembles the whole description in order: tables and edition settings, then the field list, then
// the calls that mark columns as numbers, results or computed values. Those later calls name
// columns, so a column renamed or removed in the list has to be changed in them too.
VerificationConfig CustomIndicatorConfig()
{
    VerificationConfig config;
    config.listName = QStringLiteral("Tfmcusckyb");
    config.listCaption = QStringLiteral("数字温度指示调节仪-定制版");
    config.editorName = QStringLiteral("fmcusckybbj");
    config.editorCaption = QStringLiteral("数字温度指示调节仪 -定制版");
    config.djlx = kCustomIndicatorDjlx;
    // The second name of each entry is the one the page code passes to memoryTable, so renaming
    // r_temp or r_temp1 here means changing every such call.
    config.detailTables = {
        {QStringLiteral("szwd_sub1"), QStringLiteral("r_temp"),
         {"bz", "jdd", "bzz", "dlz", "xz1", "xz2", "w11", "w12", "w21", "w22", "w31", "w32", "w41", "w42", "tz1",
          "tz2", "wc", "tzz", "maxz", "ismaxcol"}},
        {QStringLiteral("szwd_sub2"), QStringLiteral("r_temp1"),
         {"sdd", "qhz1", "qhz2", "sjmaxz1", "sjmaxz2", "wc", "yxwc", "bz"}},
        // Carried through: no page of this edition shows the transition points.
        {QStringLiteral("szwd_sub3"), QStringLiteral("r_temp3"),
         {"xsz", "dlz", "zhd1", "zhd2", "zhd3", "zhd4", "bzd11", "bzd12", "bzd21", "bzd22", "bzd31", "bzd32", "bzd41",
          "bzd42", "wc1", "wc2", "wc3", "wc4", "fa1", "fa2", "fb1", "fb2"}},
    };
    ApplyCustomEdition(config);
    // With these defaults a new record already satisfies the choices RunProcess insists on: 是否调整
    // is set and the cycle count is 1, within 1 to 3. jdff starts at 否, which is also what
    // CorrectionFlag gives for an empty correction.
    config.defaults = {{QStringLiteral("lcdw"), QStringLiteral("℃")},
                       {QStringLiteral("xmlx"), QStringLiteral("检定证书")},
                       {QStringLiteral("jdff"), QStringLiteral("否")},
                       {QStringLiteral("bzbclfw"), kCustomAsFound},
                       {QStringLiteral("bzbbh"), QStringLiteral("1")},
                       {QStringLiteral("wg"), QStringLiteral("好")}};
    config.verdictItems = {QStringLiteral("合格"), QStringLiteral("不合格")};
    config.deviceNumberInBh = true;
    config.devicePicked = {{"sbmc", "bh"}, {"xhgg", "xhgg"}, {"zzcj", "zzdw"}, {"zdyxwc", "zdyxwc"}, {"fbl", "fbl"},
                           {"lmd", "lmd"}, {"lc0", "lc0"},   {"lc1", "lc1"},   {"lcdw", "lcdw"}};
    config.deviceTypeExtras = {QStringLiteral("lmd"), QStringLiteral("fbl"), QStringLiteral("zdyxwc")};
    // Double-clicks bind nothing in this editor's designer: everything from the field list.
    config.noPickControls = {QStringLiteral("*")};
    config.exportRules.tickWritesCheckMark = true;

    using K = FieldKind;
    using P = FieldPage;
    // Component names and Tags are what stored report bindings refer to.
    const QList<EditorField> basic{
        IndicatorField("fdh"),
        IndicatorField("bcfs"),
        IndicatorField("fbl"),
        ModuleField("lmd", "RzDBEdit11", QStringLiteral("炉子"), 115, K::Edit, P::Basic),
        ModuleField("scz8", "RzDBComboBox13", QStringLiteral("计算精度"), 181, K::Combo, P::Basic,
                    {QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("0.00"), QStringLiteral("0.000")}),
        IndicatorField("ezhi"),
    };
    const QList<EditorField> conclusion{
        IndicatorField("sjzdwc"),
        ModuleField("xszbdl", "RzDBEdit28", QStringLiteral("显示值波动量"), 146, K::Edit, P::Conclusion),
        ModuleField("bd0", "RzDBEdit36", QStringLiteral("原始记录"), 0, K::Edit, P::Conclusion),
        ModuleField("bd1", "RzDBEdit37", QString(), 0, K::Edit, P::Conclusion),
        ModuleField("dsjszpy", "RzDBEdit29", QStringLiteral("短时间示值漂移"), 147, K::Edit, P::Conclusion),
        ModuleField("sz1", "RzDBEdit30", QStringLiteral("原始记录"), 116, K::Edit, P::Conclusion),
        ModuleField("sz2", "RzDBEdit31", QString(), 0, K::Edit, P::Conclusion),
        ModuleField("sz3", "RzDBEdit32", QString(), 0, K::Edit, P::Conclusion),
        ModuleField("sz4", "RzDBEdit33", QString(), 0, K::Edit, P::Conclusion),
        ModuleField("sz5", "RzDBEdit34", QString(), 0, K::Edit, P::Conclusion),
        ModuleField("sz6", "RzDBEdit35", QString(), 0, K::Edit, P::Conclusion),
        ModuleField("sz0", "RzDBEdit14", QStringLiteral("t0"), 0, K::Edit, P::Conclusion),
        ModuleField("sbbh", "RzDBButtonEdit6", QStringLiteral("签发员"), 106, K::ButtonEdit, P::Conclusion),
        ModuleField("bl0", "RzDBCheckBox4", QStringLiteral("检定方法符合 ") + kCustomEnterpriseStandard, 531, K::Check,
                    P::Conclusion),
        ModuleField("bl1", "RzDBCheckBox5", QStringLiteral("检定方法符合 AMS2750F"), 532, K::Check, P::Conclusion),
        ModuleField("bl4", "RzDBCheckBox8", QStringLiteral("检定结果符合 ") + kCustomEnterpriseStandard, 535, K::Check,
                    P::Conclusion),
        ModuleField("bl5", "RzDBCheckBox7", QStringLiteral("检定结果符合 AMS2750F"), 536, K::Check, P::Conclusion),
        ModuleField("bl6", "RzDBCheckBox6", QStringLiteral("检定结果符合 JJG74-2005"), 537, K::Check, P::Conclusion),
        ModuleField("bl2", "RzDBCheckBox9", QStringLiteral("计量确认 符合要求"), 533, K::Check, P::Conclusion),
        ModuleField("bl3", "RzDBCheckBox10", QStringLiteral("计量确认 不符合要求"), 534, K::Check, P::Conclusion),
    };
    QList<EditorField> common = CustomEditionCommonFields();
    // The loop works by reference and replaces entries in place, so the order of the common fields
    // survives. The label of jddj set here overrides the two-line one given by
    // CustomEditionCommonFields.
    for (EditorField &f : common) {
        if (f.column == QLatin1String("jddj")) {
            f.label = QStringLiteral("精度");
        } else if (f.column == QLatin1String("bzbclfw")) {
            // 是否调整 on the nominal page, 循环次数 on the on-off page: the pages build them.
            f = ModuleField("bzbclfw", "RzDBComboBox8", QStringLiteral("是否调整"), 131, K::Combo, P::None,
                            {kCustomAsFound, kCustomAsLeft});
        } else if (f.column == QLatin1String("bzbbh")) {
            f = ModuleField("bzbbh", "RzDBComboBox9", QStringLiteral("循环次数"), 123, K::Combo, P::None,
                            {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
        }
    }
    // The appearance checks after which modules put their conclusion fields are not shown here.
    config.fields = WithModuleFields(common, basic, {}) + conclusion;
    // These four have no page of their own in the field list, as the constructor puts them on the
    // on-off page's bar. The tuples hold plain character pointers, so the Chinese label needs the
    // explicit UTF-8 conversion.
    for (const auto &[column, name, label, tag] :
         {std::tuple{"scz0", "RzDBEdit1", "设定点误差允许值", 601}, std::tuple{"scz1", "RzDBEdit24", "设定点误差实际值", 602},
          std::tuple{"scz2", "RzDBEdit6", "切换差允许值", 603}, std::tuple{"scz3", "RzDBEdit52", "切换差实际值", 604}})
        config.fields << ModuleField(column, name, QString::fromUtf8(label), tag, K::Edit, P::None);

    // What the fields hold: the numbers and the values picked from a list are checked by 保存.
    MarkFields(config, FieldHolds::Number, {"fbl", "ezhi", "jddj", "sjzdwc", "bd0", "bd1", "sz0", "sz1", "sz2",
                                            "sz3", "sz4", "sz5", "sz6", "scz1", "scz2", "scz3"});
    MarkFields(config, FieldHolds::Listed, {"scz8"});
    // Its results: what its buttons write, and what its tests without a computation give.
    MarkResults(config, {"scz0", "scz1", "scz2", "scz3", "sjzdwc", "dsjszpy"});
    // The raw readings of the fluctuation and drift tests (原始记录, t0): typed, read by no
    // computation, so changing one asks for none.
    MarkResults(config, {"sz0", "sz1", "sz2", "sz3", "sz4", "sz5", "sz6", "bd0", "bd1"});
    // Only the first reading of each row carries the label 原始记录: every one is named by its test.
    NameReadingRow(config, QStringLiteral("短时间示值漂移"), QStringLiteral("原始记录"),
                   {"sz1", "sz2", "sz3", "sz4", "sz5", "sz6"});
    NameReadingRow(config, QStringLiteral("显示值波动量"), QStringLiteral("原始记录"), {"bd0", "bd1"});
    UseIndicatorPart<Tfmcusckybbj>(config);
    // The export rules read 是否调整 from the record the editor shows.
    config.exportRules.gridCells = [](const ReportBinding &binding, const QTableWidget *grid, const QString &fileName,
                                      QList<ExportCell> *cells) {
        // window() yields the top-level widget around the grid. When that is not a verification
        // editor the cast gives null, the choice counts as blank, and the error is exported
        // without a "-" beside it.
        auto *editor = qobject_cast<VerificationEditor *>(grid->window());
        const QString adjusted = editor ? editor->fieldText(QStringLiteral("bzbclfw")).trimmed() : QString();
        return customCertificateCells(adjusted, binding, grid, fileName, cells);
    };
    // The required accuracy, error, verdict and maximum of a point and the stroke that gave it;
    // the set-point error and switching difference of a set point.
    SetComputedColumns(config, QStringLiteral("r_temp"), {"dlz", "wc", "tzz", "maxz", "ismaxcol"},
                       QStringLiteral("误差计算"), QStringLiteral("advs1"));
    SetComputedColumns(config, QStringLiteral("r_temp1"), {"wc", "yxwc"}, QStringLiteral("误差计算"), QStringLiteral("advs2"));
    // The largest error of the points, and the allowances and largest values of the set points.
    SetDerivedFields(config, QStringLiteral("r_temp"), {QStringLiteral("sjzdwc")});
    SetDerivedFields(config, QStringLiteral("r_temp1"),
                     {QStringLiteral("scz0"), QStringLiteral("scz1"), QStringLiteral("scz2"), QStringLiteral("scz3")});
    return config;
}

// --- the editor's part ----------------------------------------------------------------------

Tfmcusckybbj::Tfmcusckybbj(VerificationEditor &editor)
    : IndicatorTestPages(editor, QStringLiteral("customIndicatorPages"))
{
    const VerificationConfig &config = editor.config();
    // Builds one test page and puts the fill button and the fields named in columns on its bar, in
    // the order given. Each control is bound to the record through the editor, which is how text()
    // and setFieldText reach it later.
    const auto addPage = [&](Page page, const QString &title, const QString &grid, const QStringList &columns) {
        QWidget *widget = addMethodPage(page, title, QStringLiteral("误差计算"), grid);
        // Both casts are unchecked and rely on addMethodPage giving the page a vertical layout
        // whose first item is the horizontal button bar. A change of that arrangement has to be
        // made here as well.
        auto *bar = static_cast<QHBoxLayout *>(static_cast<QVBoxLayout *>(widget->layout())->itemAt(0)->layout());
        fill_[page] = new QPushButton(QStringLiteral("空行补'-'"), widget);
        // Inside a dialog, a push button is otherwise eligible to be pressed by Enter, so
        // finishing an entry with that key could fill the blank cells.
        fill_[page]->setAutoDefault(false);
        bar->insertWidget(3, fill_[page]);
        connect(fill_[page], &QPushButton::clicked, this, [this, page] { FillBlankCells(page); });
        // Position 3 is taken by the fill button, and label and control pairs follow from 4. On
        // the on-off page the cycle count gets 4 and 5, scz0 gets 6 and 7, and so on.
        int at = 4;
        for (const QString &column : columns) {
            // The pointer is used at once, so every column passed to addPage must be present in
            // config.fields.
            const EditorField *field = FindField(config, column);
            auto *label = new QLabel(field->label, widget);
            label->setProperty(reportfields::kTagProperty, field->tag);
            QWidget *control = nullptr;
            if (field->kind == FieldKind::Combo) {
                auto *box = new QComboBox(widget);
                box->addItems(field->items);
        // Blank until the record gives a value: a stored blank is not the first item.
        box->setCurrentIndex(-1);
                control = box;
            } else {
                control = new QLineEdit(widget);
            }
            editor.bindControl(*field, control);
            bar->insertWidget(at++, label);
            bar->insertWidget(at++, control);
        }
    };
    // The pages come before everything else in the constructor: the number checks below need their
    // grids, and the bound fields need their controls.
    addPage(Nominal, QStringLiteral("标称电量值法"), QStringLiteral("advs1"), {QStringLiteral("bzbclfw")});
    addPage(SetPoint, QStringLiteral("位式控制"), QStringLiteral("advs2"),
            {QStringLiteral("bzbbh"), QStringLiteral("scz0"), QStringLiteral("scz1"), QStringLiteral("scz2"),
             QStringLiteral("scz3")});
    // A cell typed as no number, 调整前 or 调整后, is refused by a save at its cell, as the
    // computation refuses it: stored, it would be printed as typed and lost to every error.
    editor.addNumberGrid(gridOf(Nominal), VerificationEditor::NumberDescription([this] {
                             return custom::NominalNumberCells(GridCells(gridOf(Nominal)), kCustomAsFound, kCustomAsLeft);
                         }));
    // As for the nominal grid, the description is a function called when needed, so the check sees
    // the cells as they stand then and not as they were at construction.
    editor.addNumberGrid(gridOf(SetPoint), VerificationEditor::NumberDescription(
                                               [this] { return custom::SetPointNumberCells(GridCells(gridOf(SetPoint))); }));
    placeUnitBeside(QStringLiteral("ezhi"), QStringLiteral("mV(Ω)"));
    connectFields();
    // textEdited is emitted for typing but not when a program sets the text. Loading a record
    // therefore keeps its stored jdff, and a flag chosen by hand stands until the correction is
    // next edited.
    if (auto *e = qobject_cast<QLineEdit *>(editor.control(QStringLiteral("ezhi"))))
        connect(e, &QLineEdit::textEdited, this, &Tfmcusckybbj::SetCorrectionFlag);
}

// Finds the part by the object name the constructor hands to its base, so the two strings must
// agree. An editor without this part gives null.
Tfmcusckybbj *Tfmcusckybbj::of(VerificationEditor &editor)
{
    return editor.findChild<Tfmcusckybbj *>(QStringLiteral("customIndicatorPages"), Qt::FindDirectChildrenOnly);
}

// The fill button belongs to this class alone and is kept per page in fill_; any other step number
// is taken as a Step of the base class.
QPushButton *Tfmcusckybbj::button(Page page, int step) const
{
    return step == kFillBlanks ? fill_[page] : buttonOf(page, Step(step));
}

void Tfmcusckybbj::SetCorrectionFlag()
{
    editor().setFieldText(QStringLiteral("jdff"), CorrectionFlag(text("ezhi")));
}

// Makes fresh rows, without readings, from the proposed points and draws them. If the proposal
// yields nothing, both the table and the grid stay as they were.
void Tfmcusckybbj::SetPoints(Page page)
{
    QStringList texts;
    QList<double> values;
    if (!proposePoints(page == SetPoint, &texts, &values))
        return;
    const QString format = ValueFormat();
    if (page == SetPoint) {
        QList<custom::SetPointRow> rows;
        // Three rows are made for each set point whatever cycle count is chosen, because the run
        // and the computation both step through the rows in threes. Set points 100 and 200 give
        // six rows: 0 to 2 for 100 and 3 to 5 for 200.
        for (const QString &setPoint : texts)
            for (int cycle = 0; cycle < 3; ++cycle) {
                custom::SetPointRow row;
                row.sdd = setPoint;
                rows << row;
            }
        custom::StoreSetPointRows(*editor().memoryTable(QStringLiteral("r_temp1")), rows);
    } else {
        QList<custom::NominalRow> rows;
        for (double p : values) {
            custom::NominalRow row;
            // The standard value starts out equal to the point. Both take the record's format, so
            // under a one-decimal format the point 100 is stored as 100.0.
            row.jdd = row.bzz = FormatFloat(format, p);
            // One table row holds a whole point with both strokes. In the grid the same point
            // takes two rows, the rising stroke above the falling one.
            row.xz1 = QStringLiteral("上行程");
            row.xz2 = QStringLiteral("下行程");
            rows << row;
        }
        custom::StoreNominalRows(*editor().memoryTable(QStringLiteral("r_temp")), rows);
    }
    RenderGrid(page);
}

// The on-off test passes search as true and the nominal test as false; it sets the first two
// options together. The step count goes along as the last option.
bool Tfmcusckybbj::runSteps(const QList<indicator::RunStep> &steps, bool search, QStringList *readings)
{
    return runCalibrator(RunStepTable(steps), {search, search, false, int(steps.size())}, readings);
}

// Takes the rows from the memory table, runs the steps, and stores the rows only after the run
// succeeded. A refused or broken-off run leaves the table unchanged, since until then the work is
// done on a copy.
void Tfmcusckybbj::RunProcess(Page page)
{
    const QString format = ValueFormat();
    QStringList readings;
    if (page == Nominal) {
        MemoryTable &table = *editor().memoryTable(QStringLiteral("r_temp"));
        QList<custom::NominalRow> rows = custom::NominalRowsOf(table);
        if (!checkBeforeRun(int(rows.size()), false, kCustomModuleMessage))
            return;
        const QString adjusted = text("bzbclfw").trimmed();
        // A blank choice is refused, since it would otherwise count as 调整前 and put the readings in
        // those columns unasked.
        if (adjusted.isEmpty()) {
            showRefusal(indicator::Outcome::fieldFailure(QStringLiteral("请选择是否调整!"), QStringLiteral("bzbclfw")));
            return;
        }
        QStringList points;
        for (const custom::NominalRow &row : rows)
            points << row.jdd;
        const QList<indicator::RunStep> steps = custom::NominalRunSteps(points, adjusted == kCustomAsLeft, format);
        // A step addresses its reading by row number and field. The lambda refers to rows itself,
        // so the list must not be resized before the run is over.
        const auto held = [&rows](const PlannedStep &s) { return *rows[s.row].field(s.field); };
        if (!runSteps(WithHeldReadings(steps, held), false, &readings))
            return;
        // Reading i belongs to step i, which relies on WithHeldReadings keeping the number and
        // order of the steps. Should the list of readings be shorter, value(i) supplies an empty
        // string instead of going out of bounds.
        for (int i = 0; i < steps.size(); ++i)
            *rows[steps[i].row].field(steps[i].field) = readings.value(i);
        custom::StoreNominalRows(table, rows);
    } else {
        MemoryTable &table = *editor().memoryTable(QStringLiteral("r_temp1"));
        QList<custom::SetPointRow> rows = custom::SetPointRowsOf(table);
        if (!checkBeforeRun(int(rows.size()), true, kCustomModuleMessage))
            return;
        bool ok = false;
        // Blank or non-numeric text leaves ok false and is refused along with counts outside 1 to
        // 3.
        const int cycles = text("bzbbh").trimmed().toInt(&ok);
        if (!ok || cycles < 1 || cycles > 3) {
            showRefusal(indicator::Outcome::fieldFailure(QStringLiteral("请选择循环次数（1～3）!"), QStringLiteral("bzbbh")));
            return;
        }
        // Three rows a set point, one per cycle: a table that is not whole groups of three
        // was not made by the point setting and is refused rather than filled out of line.
        if (rows.size() % 3 != 0) {
            showRefusal(indicator::Outcome::failure(QStringLiteral("位式控制的设定点行数应为3的倍数，请重新设定检定点！")));
            return;
        }
        QStringList setPoints;
        // The first row of each group names its set point: with six rows, k is 0 and 3, giving two
        // set points.
        for (int k = 0; k < rows.size(); k += 3)
            setPoints << rows.at(k).sdd;
        const QList<indicator::RunStep> steps = custom::SetPointRunSteps(setPoints, cycles, format);
        const auto held = [&rows](const PlannedStep &s) { return *rows[s.row].field(s.field); };
        if (!runSteps(WithHeldReadings(steps, held), true, &readings))
            return;
        for (int i = 0; i < steps.size(); ++i)
            *rows[steps[i].row].field(steps[i].field) = readings.value(i);
        custom::StoreSetPointRows(table, rows);
    }
    // The readings handed back beside those the record kept, each as recorded.
    const gridtexts::DrawnAsStored asStored;
    // asStored is never mentioned again but takes effect by existing, so it has to be declared
    // before this call and stay alive during it.
    RenderGrid(page);
}

// Reads the cells from the grid, so typed values count even before readGrids has stored them.
// Results go to the grid and the fields, not to the memory table, and a refusal returns before any
// of them is written.
void Tfmcusckybbj::ComputeErrors(Page page)
{
    const QString format = ValueFormat();
    QTableWidget *grid = gridOf(page);
    if (page == SetPoint) {
        const QList<custom::SetPointCycleCells> cells = setPointCells();
        bool ok = false;
        const int cycles = text("bzbbh").trimmed().toInt(&ok);
        custom::SetPointComputation result;
        // Unlike the run, the computation does not refuse an odd cycle count: 0 is raised to 1, 5
        // is lowered to 3, and blank text counts as 3.
        const indicator::Outcome outcome = custom::ComputeSetPoints(cells, ok ? std::clamp(cycles, 1, 3) : 3, text("jddj"), text("lc0"),
                                                 text("lc1"), format, &result);
        if (!showRefusal(outcome, grid))
            return;
        for (int i = 0; i < cells.size(); ++i) {
            // An empty error means that set point gave no result, and its two cells are left as
            // they are.
            if (result.errors.at(i).isEmpty())
                continue;
            // The row can be worked out from the index because setPointCells leaves out no group:
            // the third set point (i = 2) starts six rows below the titles. Results go in the
            // first row of the three.
            const int m = custom::kSetPointTitleRows + 3 * i;
            GridItem(grid, m, 5)->setText(result.errors.at(i));
            GridItem(grid, m, 6)->setText(result.differentials.at(i));
        }
        editor().setFieldText(QStringLiteral("scz0"), result.allowedError);
        editor().setFieldText(QStringLiteral("scz1"), result.maxError);
        editor().setFieldText(QStringLiteral("scz2"), result.allowedDifferential);
        editor().setFieldText(QStringLiteral("scz3"), result.maxDifferential);
        return;
    }
    double e = 0;
    if (!readCorrection(&e))
        return;
    // Anything other than 调整后, a blank included, selects the as-found columns. The same flag picks
    // the columns read and the name handed to the computation, so the two cannot disagree.
    const bool adjusted = text("bzbclfw").trimmed() == kCustomAsLeft;
    const int first = adjusted ? custom::kAsLeftColumn : custom::kAsFoundColumn;
    const QList<custom::NominalPointCells> cells = nominalCells(first);
    ShowWait(QStringLiteral("正在计算误差，请稍后...."));
    custom::NominalComputation result;
    const indicator::Outcome outcome = custom::ComputeNominal(cells, indicator::Correction(indicator::SensorOf(text("fdh")), e), format,
                                           adjusted ? kCustomAsLeft : kCustomAsFound, &result);
    // The wait notice goes away before the outcome is looked at, so it is gone on success and on
    // refusal alike and does not stand in front of a message.
    HideWait();
    if (!showRefusal(outcome, grid)) // an empty message: the table lookup has spoken
        return;
    for (int i = 0; i < result.points.size(); ++i) {
        const custom::NominalPointResult &p = result.points.at(i);
        // Result i matches cell entry i, but its grid row must come from that entry: nominalCells
        // skips pairs without a point, so the index alone would give the wrong row after a gap.
        const int u = cells.at(i).row;
        SetGridText(grid, u, custom::kRequiredColumn, p.required);
        SetGridText(grid, u, custom::kErrorColumn, p.error);
        SetGridText(grid, u, custom::kVerdictColumn, p.verdict);
        SetGridText(grid, u, custom::kMaximumColumn, p.maximum, true);
        // The stroke that gave the maximum is marked by row: u for the rising stroke, u + 1 for
        // the falling one.
        custom::SetStrokeRow(grid, u, p.upperStroke ? u : u + 1);
    }
    editor().setFieldText(QStringLiteral("sjzdwc"), result.maxError);
}

void Tfmcusckybbj::FillBlankCells(Page page)
{
    custom::FillBlankCells(gridOf(page));
}

// Draws from the memory table, so text typed into the grid and not yet taken over by readGrids is
// not among the rows drawn.
void Tfmcusckybbj::RenderGrid(Page page)
{
    const QString format = ValueFormat();
    if (page == Nominal)
        custom::RenderNominalGrid(gridOf(page), custom::NominalRowsOf(*editor().memoryTable(QStringLiteral("r_temp"))), format);
    else
        custom::RenderSetPointGrid(gridOf(page), custom::SetPointRowsOf(*editor().memoryTable(QStringLiteral("r_temp1"))), format);
}

// Collects the points with their four readings from column first and the one after it; the caller
// passes the as-found or as-left column. Each entry keeps its grid row, so results can be written
// back beside it.
QList<custom::NominalPointCells> Tfmcusckybbj::nominalCells(int first) const
{
    const QTableWidget *grid = gridOf(Nominal);
    QList<custom::NominalPointCells> cells;
    // Points take two rows each, and the bound on u + 1 drops a last row that has no partner.
    for (int u = custom::kNominalTitleRows; u + 1 < grid->rowCount(); u += 2) {
        // A pair without a point is no point (the empty row of an empty table).
        if (IsBlank(GridText(grid, u, custom::kPointColumn)))
            continue;
        custom::NominalPointCells c;
        c.row = u;
        c.readingColumn = first;
        c.point = GridText(grid, u, custom::kPointColumn);
        c.standard = GridText(grid, u, custom::kStandardColumn);
        // The order is rising then falling within a column, then the next column. With first = 6
        // the readings come from (u, 6), (u + 1, 6), (u, 7) and (u + 1, 7).
        c.readings[0] = GridText(grid, u, first);
        c.readings[1] = GridText(grid, u + 1, first);
        c.readings[2] = GridText(grid, u, first + 1);
        c.readings[3] = GridText(grid, u + 1, first + 1);
        cells << c;
    }
    return cells;
}

// Gathers one entry per group of three rows. A group with a blank set point is kept, unlike in
// nominalCells, since ComputeErrors derives the grid row from the entry's index.
QList<custom::SetPointCycleCells> Tfmcusckybbj::setPointCells() const
{
    const QTableWidget *grid = gridOf(SetPoint);
    QList<custom::SetPointCycleCells> cells;
    // Only complete groups count: with seven rows below the titles, two groups are read and the
    // seventh row is left out.
    for (int m = custom::kSetPointTitleRows; m + 2 < grid->rowCount(); m += 3) {
        custom::SetPointCycleCells c;
        c.row = m;
        // The set point is read as a merged cell covering the group, whereas the switching values
        // are read row by row, one for each cycle.
        c.setPoint = custom::MergedText(grid, m, custom::kSetPointColumn);
        for (int j = 0; j < 3; ++j) {
            c.upper[j] = GridText(grid, m + j, custom::kUpperSwitchColumn);
            c.lower[j] = GridText(grid, m + j, custom::kLowerSwitchColumn);
        }
        cells << c;
    }
    return cells;
}

// Stores both grids, whichever page is showing, so the two memory tables match the screen
// together. It refuses nothing itself; cells that are no numbers are caught by the checks
// registered in the constructor.
bool Tfmcusckybbj::readGrids()
{
    custom::StoreNominalRows(*editor().memoryTable(QStringLiteral("r_temp")), custom::ReadNominalGrid(gridOf(Nominal)));
    custom::StoreSetPointRows(*editor().memoryTable(QStringLiteral("r_temp1")), custom::ReadSetPointGrid(gridOf(SetPoint)));
    return true;
}
