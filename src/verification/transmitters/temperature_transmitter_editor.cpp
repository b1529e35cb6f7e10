/*
 * Describes the temperature transmitter module to the list and editor windows and drives the
 * editor's readings page. The points of a record exist twice, as rows of r_temp and as columns of
 * the grid: RenderGrid draws the rows, and ReadGrid takes the cells back. Whoever redraws must
 * read the grid first, or what was typed is lost. Setting points, running the process and
 * computing errors each stop with a message at a failed check, before their results are written.
 */
#include "temperature_transmitter_editor.h"

#include "dblink.h"
#include "point_dialogs.h"
#include "process_window.h"
#include "publicfun.h"
#include "record_store.h"
#include "report_fields.h"
#include "calibrator_state.h"
#include "verification_editor.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

// The module's rules, named short.
namespace bsq = transmitter;

namespace {

const QString kWdbsqReadingsPage = QStringLiteral("记录数据");
const QString kWdbsqMemoryTable = QStringLiteral("r_temp");
const QString kWdbsqMilliampere = QStringLiteral("mA");

// The memory table's fields in grid row order (rows 0 to 11).
const char *const kWdbsqRowFields[bsq::kGridRows] = {"bzz",  "dlz",  "llz",  "xz11", "xz12", "xz21",
                                           "xz22", "xz31", "xz32", "xavg", "xpt",  "wc"};

// Maps a column name of r_temp to the member of a row; names not listed here are left to the row's
// own field(), which has to know the six readings. Loading, storing and reading the grid all go
// through this function, so a new column needs its entry here.
QString *WdbsqPointField(bsq::PointRow &row, const QString &column)
{
    if (column == QLatin1String("bzz")) return &row.bzz;
    if (column == QLatin1String("dlz")) return &row.dlz;
    if (column == QLatin1String("llz")) return &row.llz;
    if (column == QLatin1String("xavg")) return &row.xavg;
    if (column == QLatin1String("xpt")) return &row.xpt;
    if (column == QLatin1String("wc")) return &row.wc;
    return row.field(column);
}

} // namespace

// The column names given here, in WdbsqPointField and in kWdbsqRowFields have to agree, since
// values travel between table and grid by name.
VerificationConfig WdbsqConfig()
{
    VerificationConfig config;
    config.listName = QStringLiteral("Tfmwdbsq");
    config.listCaption = QStringLiteral("温度变送器(不带传感器)");
    config.editorName = QStringLiteral("fmwdbsqbj");
    config.editorCaption = QStringLiteral("温度变送器(不带传感器)");
    config.djlx = QStringLiteral("温度变送器");
    // Ties the stored detail table to the memory table r_temp; the twelve columns stand in the
    // same order as the grid rows.
    config.detailTables = {{QStringLiteral("szwd_subbsq1"), kWdbsqMemoryTable,
                            {"bzz", "dlz", "llz", "xz11", "xz12", "xz21", "xz22", "xz31", "xz32", "xavg", "xpt", "wc"}}};
    // CheckRun refuses a run on a modular calibrator while its output module is blank.
    config.ensureOutputModule = true;
    config.moduleRole = 0; // an output and a measuring module
    config.defaults = {{QStringLiteral("lcdw"), QStringLiteral("℃")}};
    // The catalogue takes and gives the sensitivity and the output lower limit besides the
    // fixed columns.
    config.deviceTypeExtras = {QStringLiteral("lmd"), QStringLiteral("fbl")};
    config.deviceTypePicked = {QStringLiteral("fbl"), QStringLiteral("lmd")};
    config.graduationFromLink = true;
    config.composeRangeText = true;
    config.verdictGate = VerdictGate::ClassGiven;
    config.verdictItems = {QStringLiteral("符合精度"), QStringLiteral("不符合精度"), QStringLiteral("合格"),
                           QStringLiteral("不合格")};
    config.listColumns = {
        {"jdrq", "检定/校准/检测日期"}, {"wtdw", "委托方"},        {"zsbh", "证书编号"},
        {"sbmc", "被检设备|名称"},      {"xhgg", "被检设备|型号"}, {"sbbh", "被检设备|编号"},
        {"zzcj", "被检设备|制造厂家"},  {"cjd", "类型|检定"},      {"cjz", "类型|校准"},
        {"cjc", "类型|检测"},           {"jdjl", "检定结论"},
    };
    config.imeColumns << QStringLiteral("hjwd") << QStringLiteral("dsjszpy");
    // These are object names, not columns: RzDBEdit49 is the name jlbh receives below, and
    // RzDBComboBox6 is the output unit. Renaming a control means changing it here too.
    config.noPickControls = {QStringLiteral("RzDBComboBox4"), QStringLiteral("RzDBComboBox6"),
                             QStringLiteral("RzDBEdit49"),    QStringLiteral("RzDBButtonEdit5"),
                             QStringLiteral("RzDBEdit44"),    QStringLiteral("RzDBEdit45"),
                             QStringLiteral("RzDBEdit46"),    QStringLiteral("RzDBEdit47"),
                             QStringLiteral("RzDBEdit48")};

    using K = FieldKind;
    using P = FieldPage;
    QList<EditorField> common;
    // Each field is taken by value, so the changes below stay within this module's configuration.
    for (EditorField f : CommonEditorFields()) {
        if (f.column == QLatin1String("yxwc"))
            continue; // the output upper limit, among the basic fields below
        if (f.column == QLatin1String("jlbh"))
            f.objectName = QStringLiteral("RzDBEdit49");
        else if (f.column == QLatin1String("nbbh"))
            f.objectName = QStringLiteral("RzDBEdit2");
        else if (f.column == QLatin1String("jdff")) {
            // In this module the column jdff holds the power supply condition; the recorder keeps
            // its device type in the same column.
            f.label = QStringLiteral("供电情况");
            f.items = {QStringLiteral("符合规定要求"), QStringLiteral("不符合规定要求")};
        }
        common << f;
    }
    // Component names and Tags are what stored report bindings refer to.
    const QList<EditorField> basic{
        ModuleField("fdh", "RzDBComboBox2", QStringLiteral("分度号"), 109, K::Combo, P::Basic),
        ModuleField("bcfs", "RzDBComboBox3", QStringLiteral("补偿方式"), 0, K::Combo, P::Basic,
                    {QStringLiteral("环境温度"), QStringLiteral("0° 恒温"), QStringLiteral("内置或补偿导线")}),
        ModuleField("scz8", "RzDBComboBox13", QStringLiteral("精度"), 181, K::Combo, P::Basic,
                    {QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("0.00"), QStringLiteral("0.000"),
                     QStringLiteral("0.0000")}),
        ModuleField("fbl", "RzDBEdit10", QStringLiteral("输出量程\n下限"), 113, K::Edit, P::Basic),
        ModuleField("yxwc", "RzDBEdit42", QStringLiteral("输出量程\n上限"), 129, K::Edit, P::Basic),
        ModuleField("xszbdl", "RzDBComboBox6", QStringLiteral("单位"), 230, K::Combo, P::Basic,
                    {kWdbsqMilliampere, QStringLiteral("V")}),
        ModuleField("zdyxwc", "RzDBEdit9", QStringLiteral("补偿修正"), 114, K::Edit, P::Basic),
    };
    const QList<EditorField> conclusion{
        ModuleField("dsjszpy", "RzDBEdit29", QStringLiteral("升降温试验说明"), 147, K::Edit, P::Conclusion),
    };
    config.fields = WithModuleFields(common, basic, conclusion);
    // On the readings page, created there.
    config.fields << ModuleField("sjzdwc", "RzDBEdit27", QStringLiteral("U/mA,k=2"), 145, K::Edit, P::None);

    // What the fields hold: the numbers and the values picked from a list are checked by 保存.
    MarkFields(config, FieldHolds::Number, {"fbl", "yxwc", "zdyxwc", "jddj", "sjzdwc"});
    // The chosen text goes through ValueFormat into both the drawing of the grid and the error
    // computation, so it has to be one of the listed patterns.
    MarkFields(config, FieldHolds::Listed, {"scz8"});
    // Its results: what its buttons write, and what its tests without a computation give.
    MarkResults(config, {"sjzdwc"});
    UseTestPages<Tfmwdbsqbj>(config);
    // The mean, its deviation and the error of a point.
    SetComputedColumns(config, kWdbsqMemoryTable, {"xavg", "xpt", "wc"}, QStringLiteral("误差计算"),
                       QStringLiteral("advs1"));
    return config;
}

// --- the editor's part ----------------------------------------------------------------------

Tfmwdbsqbj::Tfmwdbsqbj(VerificationEditor &editor)
    : TestPages(editor, QStringLiteral("wdbsqTestPages"))
{
    // The button caption and the grid name advs1 are the ones SetComputedColumns receives in
    // WdbsqConfig; keep the two places in step.
    QWidget *page = addMethodPage(0, kWdbsqReadingsPage, QStringLiteral("误差计算"), QStringLiteral("advs1"));
    // A cell typed as no number is refused by a save at its cell, as the computation refuses it:
    // stored, it would be printed as typed and lost to every error.
    editor.addNumberGrid(gridOf(0), VerificationEditor::NumberDescription(
                                        [this] { return bsq::ReadingNumberCells(GridCells(grid())); }));
    // The static casts check nothing: they rely on the page having a vertical layout whose first
    // item is the horizontal button bar. A change to how addMethodPage builds the page has to be
    // followed here.
    auto *layout = static_cast<QVBoxLayout *>(page->layout());
    auto *bar = static_cast<QHBoxLayout *>(layout->itemAt(0)->layout());
    bar->insertWidget(3, new QLabel(QStringLiteral("根据设备精度等级，自动选择7个点或者5个点。"), page));

    // The expanded uncertainty below the grid, its label naming the output unit.
    const EditorField uncertainty = *FindField(editor.config(), QStringLiteral("sjzdwc"));
    auto *line = new QHBoxLayout;
    uncertaintyLabel_ = new QLabel(uncertainty.label, page);
    // Stored report bindings refer to tags, and this label is made by hand, so it must be given
    // the field's tag explicitly.
    uncertaintyLabel_->setProperty(reportfields::kTagProperty, uncertainty.tag);
    auto *edit = new QLineEdit(page);
    editor.bindControl(uncertainty, edit);
    line->addWidget(uncertaintyLabel_);
    line->addWidget(edit);
    line->addStretch();
    layout->addLayout(line);

    // The output range list: only its drop-down shows, at the right of the lower limit.
    rzc_ = new QComboBox(&editor);
    rzc_->setObjectName(QStringLiteral("rzc"));
    for (const bsq::OutputRange &range : bsq::OutputRanges())
        rzc_->addItem(range.choice);
    // QComboBox selects the first item added to an empty list; clearing the selection avoids
    // suggesting a range the record does not hold.
    rzc_->setCurrentIndex(-1);
    rzc_->setFixedWidth(24);
    rzc_->view()->setMinimumWidth(90);
    placeBeside(QStringLiteral("fbl"), rzc_);
    // textActivated is sent only for a choice made by the user, also when the same entry is picked
    // again, so filling the list in code never overwrites the output range fields.
    connect(rzc_, &QComboBox::textActivated, this, &Tfmwdbsqbj::ChooseOutputRange);
    placeUnitBeside(QStringLiteral("zdyxwc"), QStringLiteral("mV(Ω)"));

    if (auto *range = qobject_cast<QLineEdit *>(editor.control(QStringLiteral("lc"))))
        range->setReadOnly(true);
    // The certificate kind follows the task boxes; it is not typed.
    if (auto *kind = qobject_cast<QComboBox *>(editor.control(QStringLiteral("xmlx"))); kind && kind->lineEdit())
        kind->lineEdit()->setReadOnly(true);

    // currentTextChanged also comes when code changes the text, so xh1 and xh2 follow a graduation
    // that was not picked by hand.
    if (auto *graduation = qobject_cast<QComboBox *>(editor.control(QStringLiteral("fdh"))))
        connect(graduation, &QComboBox::currentTextChanged, this, &Tfmwdbsqbj::ApplyGraduation);
    if (auto *kind = qobject_cast<QComboBox *>(editor.control(QStringLiteral("xmlx"))))
        connect(kind, &QComboBox::currentTextChanged, this, &Tfmwdbsqbj::ApplyGraduation);
    if (auto *unitBox = qobject_cast<QComboBox *>(editor.control(QStringLiteral("xszbdl"))))
        connect(unitBox, &QComboBox::currentTextChanged, this, [this] {
            // live_ is down while reload works. Reading the grid at that moment could put cells of
            // the previous drawing over the rows just loaded into r_temp.
            if (!live_)
                return;
            // The grid is drawn again under the new unit; what was typed into it is kept.
            ReadGrid();
            RenderGrid();
        });
}

// Finds the pages by the object name the constructor hands to TestPages, among the editor's direct
// children; null when the editor has none. The two name texts must stay equal.
Tfmwdbsqbj *Tfmwdbsqbj::of(VerificationEditor &editor)
{
    return editor.findChild<Tfmwdbsqbj *>(QStringLiteral("wdbsqTestPages"), Qt::FindDirectChildrenOnly);
}

// Read from the field at each call rather than kept, so titles, reading format and measuring
// signal follow the current choice.
QString Tfmwdbsqbj::unit() const
{
    return text("xszbdl");
}

// Gives a working list: changes to it reach r_temp only through holdRows. The table must exist
// under this name, as the pointer is used without a test.
QList<bsq::PointRow> Tfmwdbsqbj::heldRows() const
{
    return RowsOf<bsq::PointRow>(*editor().memoryTable(kWdbsqMemoryTable), WdbsqPointField);
}

// Changes r_temp only; a caller that wants the rows seen calls RenderGrid afterwards.
void Tfmwdbsqbj::holdRows(const QList<bsq::PointRow> &rows)
{
    StoreRows(*editor().memoryTable(kWdbsqMemoryTable), rows, WdbsqPointField);
}

void Tfmwdbsqbj::reload()
{
    live_ = false;
    // Called directly because a combo whose text stays the same sends no signal; xh1, xh2 and the
    // compensation field would then not be set for the loaded record.
    ApplyGraduation();
    TestPages::reload();
    live_ = true;
}

// Keeps the record's two graduation columns and the compensation field in line with fdh. For "热电偶
// K", xh1 becomes "热电偶", xh2 "K", and the field shows; for "mA+24V", xh1 takes the whole text, xh2
// is blank, and the field and its caption are hidden.
void Tfmwdbsqbj::ApplyGraduation()
{
    const transmitters::GraduationParts parts = transmitters::SplitGraduation(text("fdh"));
    editor().record().setText(QStringLiteral("xh1"), parts.kind);
    editor().record().setText(QStringLiteral("xh2"), parts.code);
    const bool thermocouple = parts.thermocouple();
    // The hidden state is more than looks: SetPoints reads it to tell the check whether a
    // compensation method is required.
    if (QWidget *compensation = editor().control(QStringLiteral("bcfs")))
        compensation->setHidden(!thermocouple);
    if (QLabel *caption = editor().label(QStringLiteral("bcfs")))
        caption->setHidden(!thermocouple);
}

void Tfmwdbsqbj::ChooseOutputRange(const QString &choice)
{
    const bsq::OutputRange *range = bsq::FindOutputRange(choice);
    // A text that matches no known range leaves all three fields alone.
    if (!range)
        return;
    editor().setFieldText(QStringLiteral("fbl"), range->low);
    editor().setFieldText(QStringLiteral("yxwc"), range->high);
    // The unit comes last, so both limits are already in place when a changed unit causes the grid
    // to be redrawn.
    editor().setFieldText(QStringLiteral("xszbdl"), range->unit);
}

// Works in three stages: the field check, the dialog in which the points are confirmed, and the
// building of the new rows in a list apart. The grid is cleared and r_temp replaced only after all
// three succeed, so a cancelled dialog keeps the present points and readings.
void Tfmwdbsqbj::SetPoints()
{
    bsq::PointFields fields;
    fields.jddj = text("jddj");
    fields.lc0 = text("lc0");
    fields.lc1 = text("lc1");
    fields.lcdw = text("lcdw");
    fields.fbl = text("fbl");
    fields.yxwc = text("yxwc");
    fields.xszbdl = unit();
    fields.fdh = text("fdh");
    const QWidget *compensation = editor().control(QStringLiteral("bcfs"));
    // isHidden tells whether the control itself was hidden. isVisible would also be false while
    // the control's tab page is not in front, and the compensation check would then be skipped.
    fields.compensationShown = compensation && !compensation->isHidden();
    fields.bcfs = text("bcfs");
    int count = 0;
    if (const bsq::Outcome outcome = bsq::CheckPointSetting(fields, &count); !outcome.ok) {
        showRefusal(outcome, grid());
        return;
    }

    Tfmjlcbj dialog(&editor());
    dialog.elc0->setText(fields.lc0.trimmed());
    dialog.elc1->setText(fields.lc1.trimmed());
    dialog.elcdw->setText(fields.lcdw.trimmed());
    dialog.OutputLow = StrToFloatOrZero(fields.fbl.trimmed());
    dialog.OutputHigh = StrToFloatOrZero(fields.yxwc.trimmed());
    dialog.ComputePoints();
    // The count comes from CheckPointSetting and is locked against editing. The points are
    // computed once more afterwards because the first call worked with the count the dialog opened
    // with.
    dialog.ejdd->setValue(count);
    dialog.ejdd->setEnabled(false);
    dialog.ComputePoints();
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QList<double> points = dialog.Points();

    // More points than the grid holds, or a lookup that fails, change nothing.
    QList<bsq::PointRow> rows;
    // The fields are those read before the dialog, so the points are worked with the values that
    // passed the check. For an electrical signal ReferenceLookup returns an empty function; for a
    // sensor the lookup itself reports a temperature beyond its table.
    const bsq::Outcome outcome =
        bsq::SetPoints(fields, points, transmitters::ReferenceLookup(transmitters::SplitGraduation(fields.fdh)),
                               &rows);
    if (!outcome.ok) {
        showRefusal(outcome, grid());
        return;
    }
    // Earlier readings are discarded with the earlier points.
    for (int c = bsq::kFirstPointColumn; c < grid()->columnCount(); ++c)
        for (int r = 0; r < grid()->rowCount(); ++r)
            delete grid()->takeItem(r, c);
    // Must precede the drawing, since RenderGrid takes its values from r_temp and not from the
    // list.
    holdRows(rows);
    RenderGrid();
}

// Goes from the grid to r_temp, through the checks and the run window, and back to r_temp and the
// grid. Cancelling the window drops the run's readings, while the corrections stored at the start
// stay in r_temp.
void Tfmwdbsqbj::RunProcess()
{
    // What the grid shows is what the run starts from: corrections typed into it are kept.
    ReadGrid();
    // The run's readings are entered into this list, and r_temp receives it only after
    // ApplyRunReadings has accepted them.
    QList<bsq::PointRow> rows = heldRows();
    const TBjb &link = *dm->Link;
    auto *graduation = qobject_cast<QComboBox *>(editor().control(QStringLiteral("fdh")));
    transmitters::RunContext context;
    context.deviceId = link.DeviceId;
    context.modelCode = link.ModelCode;
    context.outputModule = link.OutputModule;
    context.hasPoints = !rows.isEmpty();
    context.graduation = text("fdh");
    // The combo's own entries serve as the offered graduations. Without a combo the list stays
    // empty, which CheckRun refuses, so graduation can be used below without another null test.
    for (int i = 0; graduation && i < graduation->count(); ++i)
        context.offered << graduation->itemText(i);
    if (const bsq::Outcome outcome = transmitters::CheckRun(transmitters::RunKind::Transmitter, context); !outcome.ok) {
        showRefusal(outcome, grid());
        return;
    }
    // The graduation's item carries its output type's place in the link's list.
    const int typeIndex = graduation->itemData(graduation->findText(context.graduation)).toInt();
    // The index was put into the combo earlier, so it is checked against the list as it stands
    // now: with five types, index 4 is the last accepted and 5 is refused.
    const SignalTypeList *types = link.OutputTypes;
    if (!types || typeIndex < 0 || typeIndex >= types->size()) {
        ShowInfo(QStringLiteral("当前标准设备不提供“%1”信号，无法执行检定过程！").arg(context.graduation.trimmed()));
        return;
    }

    Tfmsc run(&editor());
    run.SignalType = types->at(typeIndex);
    // The output signal follows the graduation, but what is measured is the transmitter's own
    // output, so this code follows the output unit.
    run.MeasureSignalCode = bsq::MeasureSignalCode(unit(), link.BinarySerial);
    // Passed on for a thermocouple only: ApplyGraduation hides bcfs without clearing it, so the
    // field may still hold a text from an earlier graduation.
    if (transmitters::SplitGraduation(context.graduation).thermocouple())
        run.Compensation = text("bcfs");
    run.ldw->setText(text("lcdw"));
    run.pc->setCurrentIndex(0);
    // With the tab bar hidden, the operator cannot leave the page selected above by clicking a
    // tab.
    run.pc->tabBar()->hide();
    // ApplyRunReadings later matches these steps against the same rows, so the list must not
    // change while the window is open.
    run.r_sub = bsq::RunSteps(rows);
    run.RzBitBtn7->show();
    if (run.exec() != QDialog::Accepted)
        return;
    const bsq::Outcome outcome = bsq::ApplyRunReadings(run.r_sub, bsq::ReadingFormat(unit()), &rows);
    if (!outcome.ok) {
        showRefusal(outcome, grid());
        return;
    }
    holdRows(rows);
    // The readings handed back beside those the record kept, each as recorded.
    const gridtexts::DrawnAsStored asStored;
    // The object declared above works through its lifetime, so it must still exist during this
    // call and cannot be shortened to a temporary.
    RenderGrid();
}

// Computes on a copy of the cell texts, not on r_temp, so typed corrections count at once. The
// results return to the cells and reach r_temp when the grid is next read.
void Tfmwdbsqbj::ComputeErrors()
{
    const bsq::RangeFields range{text("lc0"), text("lc1"), text("fbl"), text("yxwc")};
    bsq::Grid cells = GridCells(grid());
    const bsq::Outcome outcome =
        bsq::ComputeErrors(range, bsq::ValueFormat(text("scz8")),
                           transmitters::ReferenceLookup(transmitters::SplitGraduation(text("fdh"))), &cells);
    if (!outcome.ok) {
        showRefusal(outcome, grid());
        return;
    }
    WriteGridCells(grid(), cells);
}

// Rebuilds the whole grid from r_temp, with the titles in the current output unit and the values
// in the format chosen in scz8. Cells not yet read back are lost.
void Tfmwdbsqbj::RenderGrid()
{
    const QString u = unit();
    // The record's reading format is renewed at each drawing, so it changes together with the unit
    // in the titles.
    editor().record().setText(QStringLiteral("bd0"), bsq::ReadingFormat(u));
    QTableWidget *g = grid();
    ResetGrid(g, bsq::kGridColumns, bsq::kGridRows, 0);
    g->setColumnWidth(0, 60);
    g->setColumnWidth(1, 70);
    for (int c = 2; c < bsq::kGridColumns; ++c)
        g->setColumnWidth(c, 85);
    for (int r = 0; r < bsq::kGridRows; ++r)
        g->setRowHeight(r, r == bsq::kErrorRow ? 40 : 25);

    // The last two arguments are the span in rows and columns: 1, 3 covers the three title
    // columns, and 6, 1 further down covers the six reading rows.
    SetGridTitle(g, bsq::kPointRow, 0, QStringLiteral("        被校点/℃"), 1, 3);
    SetGridTitle(g, bsq::kReferenceRow, 0, QStringLiteral("    对应电量值/mV(Ω)"), 1, 3);
    SetGridTitle(g, bsq::kTheoreticalRow, 0, QStringLiteral("    理论输出值/") + u, 1, 3);
    SetGridTitle(g, bsq::kFirstReadingRow, 0, QStringLiteral("\r\r\r实际输出值/") + u, 6, 1);
    const QString cycles[3] = {QStringLiteral("\r第一次"), QStringLiteral("\r第二次"), QStringLiteral("\r第三次")};
    // Each cycle takes two rows. For i = 2 the upward stroke lies 4 rows and the downward stroke 5
    // rows below the first reading, where kWdbsqRowFields has xz31 and xz32.
    for (int i = 0; i < 3; ++i) {
        SetGridTitle(g, bsq::kFirstReadingRow + 2 * i, 1, cycles[i], 2, 1);
        SetGridTitle(g, bsq::kFirstReadingRow + 2 * i, 2, QStringLiteral("上行程"));
        SetGridTitle(g, bsq::kFirstReadingRow + 2 * i + 1, 2, QStringLiteral("下行程"));
    }
    SetGridTitle(g, bsq::kMeanRow, 0, QStringLiteral("        平均值/") + u, 1, 3);
    SetGridTitle(g, bsq::kDeviationRow, 0, QStringLiteral("        s/√n/") + u, 1, 3);
    SetGridTitle(g, bsq::kErrorRow, 0, QStringLiteral("        误差/") + u, 1, 3);

    const QString format = bsq::ValueFormat(text("scz8"));
    const MemoryTable &table = *editor().memoryTable(kWdbsqMemoryTable);
    // The table is turned on its side: its row i becomes grid column kFirstPointColumn + i, and
    // each of its fields a grid row. The second bound keeps the columns within the grid.
    for (int i = 0; i < table.rowCount() && i < bsq::kMaxPoints; ++i) {
        const int c = bsq::kFirstPointColumn + i;
        for (int r = 0; r < bsq::kGridRows; ++r) {
            const QString stored = table.value(i, QLatin1String(kWdbsqRowFields[r]));
            // The error is shown exactly as stored, while the other rows go through the chosen
            // format. Only the point row is read-only, because points change through SetPoints,
            // which also works out their electrical and output values.
            SetGridText(g, r, c, r == bsq::kErrorRow ? stored : gridtexts::ShownValue(format, stored),
                        r == bsq::kPointRow);
        }
    }
    // Point cells stay read-only where no point is held yet, too.
    for (int c = bsq::kFirstPointColumn; c < bsq::kGridColumns; ++c)
        if (!g->item(bsq::kPointRow, c))
            SetGridText(g, bsq::kPointRow, c, QString(), true);
    // The grid has no title rows: the designer names a column by its first three rows.
    const QVector<QStringList> texts = reportfields::GridTexts(g);
    // Comes after the cells are filled, as the names are made from their texts: a column whose
    // first three cells read 100, 4.096 and 12 is named "100→4.096→12".
    for (int c = 0; c < bsq::kGridColumns; ++c) {
        QStringList parts;
        for (int r = bsq::kPointRow; r <= bsq::kTheoreticalRow; ++r)
            parts << texts[r].value(c).trimmed();
        g->setHorizontalHeaderItem(c, new QTableWidgetItem(parts.join(QStringLiteral("→"))));
    }
    // Replaces the caption from the configuration, which names mA: with the unit V it reads
    // "U/V,k=2".
    uncertaintyLabel_->setText(QStringLiteral("U/") + u + QStringLiteral(",k=2"));
}

// The result is true in every case: a cell that is no number is not refused here but through the
// number grid registered in the constructor.
bool Tfmwdbsqbj::readGrids()
{
    return ReadGrid();
}

// Goes through the point columns from left to right and adds one row for each that has a point, so
// gaps close: points in the first and third point columns become rows 0 and 1 and stand side by
// side at the next drawing.
bool Tfmwdbsqbj::ReadGrid()
{
    QList<bsq::PointRow> rows;
    for (int c = bsq::kFirstPointColumn; c < grid()->columnCount(); ++c) {
        if (IsBlank(GridText(grid(), bsq::kPointRow, c)))
            continue; // a column without a point is not saved, whatever it holds
        bsq::PointRow row;
        // The pointer is written through without a test, so every name in kWdbsqRowFields must be
        // one that WdbsqPointField resolves.
        for (int r = 0; r < bsq::kGridRows; ++r)
            *WdbsqPointField(row, QLatin1String(kWdbsqRowFields[r])) = GridText(grid(), r, c);
        rows << row;
    }
    // Also runs when no column has a point: the list is then empty, and RunProcess takes that as
    // having no points.
    holdRows(rows);
    return true;
}
