/*
 * Describes the pressure transmitter's record as a configuration and runs its one test page.
 * SetPoints turns the range and the chosen pressures into rows of r_temp4 and draws them; a run
 * and the operator then work on the grid, ComputeErrors calculates from the cells and writes back
 * into cells and fields, and ReadGrid takes the grid into the table. Two members steer this:
 * cycleCount_, the number form of xszbdl, which the point check, the run and the computation use,
 * and live_, which keeps the change handlers quiet while reload() fills the controls.
 */
#include "transmitter_editor.h"

#include "auto_pressure_run.h"
#include "module_pages.h"
#include "point_dialogs.h"
#include "pressure_run.h"
#include "publicfun.h"
#include "record_store.h"
#include "report_fields.h"
#include "transmitter_grid.h"
#include "transmitter_math.h"
#include "verification_editor.h"
#include "pressure_gauge_editor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace pressure;

namespace {

const QString kRoutinePage = QStringLiteral("常规检定");
const QString kStaticPressureNote = QStringLiteral("蓝色部分，适用差压变送器");
// Points a side the point dialog proposes for a transmitter.
constexpr int kTransmitterSidePoints = 5;

// The result fields of "常规检定", in their order on the page.
const char *const kTransmitterResultColumns[] = {"scz0", "sz6", "scz1", "sz7", "fbl", "sz5"};
// The static-pressure fields of differential transmitters, captioned in blue.
const char *const kStaticPressureColumns[] = {"l1cz", "l1zzz", "l1wc", "zdyxwc"};

// Reads one byte as one character, which suits the digits and points of number formats; Chinese
// text passed here would come out garbled.
QStringList Formats(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *t : texts)
        out << QLatin1String(t);
    return out;
}

} // namespace

// Builds the field list from an adapted copy of the common fields and not from the family
// configuration's own list, which the assignment further down replaces; settings for a field
// therefore belong in common, in the two lists or in the fields appended after them.
VerificationConfig YlbsqConfig()
{
    VerificationConfig config = PressureFamilyConfig();
    config.listName = QStringLiteral("Tfmylbsq");
    config.listCaption = QStringLiteral("压力变送器检定");
    config.editorName = QStringLiteral("Tfmylbsqbj");
    config.editorCaption = QStringLiteral("压力变送器检定");
    config.djlx = QStringLiteral("压力变送器");
    config.verdictItems = VerdictItems();
    // The set-point rows are no part of a transmitter record: deleted with it, never written.
    for (DetailTable &detail : config.detailTables)
        if (detail.table == QLatin1String("szwd_sub2"))
            detail.deleteOnly = true;
    config.listColumns.removeIf([](const ListColumn &c) { return c.field == QLatin1String("szsg"); });
    // The assignment replaces whatever defaults the family configuration brought along.
    config.defaults = {{QStringLiteral("jdff"), QStringLiteral("压力变送器")}, {QStringLiteral("scz9"), QStringLiteral("合格")}};

    using K = FieldKind;
    using P = FieldPage;
    QList<EditorField> common = PressureCommonFields();
    for (EditorField &f : common) {
        if (f.column == QLatin1String("jdff")) {
            f.items = {QStringLiteral("压力变送器")};
        } else if (f.column == QLatin1String("jddj")) {
            // Here jddj is the kind of transmitter, not an allowance.
            f.objectName = QStringLiteral("RzDBComboBox9");
            f.label = QStringLiteral("类型");
            f.kind = K::Combo;
            f.items = {QStringLiteral("常规"), QStringLiteral("差压"), QStringLiteral("绝压")};
        }
    }
    // Two formats are kept apart: scz2 governs the pressure column of the grid and is read by
    // ResolutionFormat, xh1 governs the other columns and is read by ValueFormat.
    const QList<EditorField> basic{
        ModuleField("sfsj", "RzDBComboBox6", QStringLiteral("准确度\n等级"), 170, K::Combo, P::Basic, TransmitterClasses()),
        ModuleField("sz0", "RzDBComboBox2", QStringLiteral("类别"), 171, K::Combo, P::Basic, TransmitterCategories()),
        ModuleField("scz4", "RzDBEdit36", QStringLiteral("输出下限"), 185, K::Edit, P::Basic),
        ModuleField("scz5", "RzDBEdit37", QStringLiteral("输出上限"), 186, K::Edit, P::Basic),
        ModuleField("scz6", "RzDBComboBox10", QStringLiteral("单位"), 187, K::Combo, P::Basic, TransmitterOutputUnits()),
        ModuleField("scz7", "RzDBEdit41", QStringLiteral("输出量程"), 188, K::Edit, P::Basic),
        ModuleField("xh1", "RzDBComboBox14", QStringLiteral("精度"), 172, K::Combo, P::Basic,
                    Formats({"0", "0.0", "0.00", "0.000", "0.0000"})),
        ModuleField("scz2", "RzDBComboBox12", QStringLiteral("分辨力"), 189, K::Combo, P::Basic,
                    Formats({"0.0", "0.00", "0.000", "0.0000", "0.00000", "0.000000"})),
        ModuleField("xszbdl", "RzDBComboBox13", QStringLiteral("循环"), 190, K::Combo, P::Basic, Formats({"1", "2", "3"})),
    };
    // The last choice of zdyxwc is a single space, so a judgement once picked can be emptied again
    // from the list.
    const QList<EditorField> conclusion{
        ModuleField("scz9", "RzDBEdit35", QStringLiteral("密封性"), 193, K::Edit, P::Conclusion),
        ModuleField("bd0", "RzDBComboBox8", QStringLiteral("检定使用介质"), 182, K::Combo, P::Conclusion,
                    {QStringLiteral("空气"), QStringLiteral("氮气"), QStringLiteral("变压器油"), QStringLiteral("药用甘油"),
                     QStringLiteral("乙二醇混合液"), QStringLiteral("水")}),
        ModuleField("l1cz", "RzDBEdit27", QStringLiteral("工作压力"), 194, K::Edit, P::Conclusion),
        ModuleField("l1zzz", "RzDBEdit51", QStringLiteral("零位变化允许"), 195, K::Edit, P::Conclusion),
        ModuleField("l1wc", "RzDBEdit55", QStringLiteral("零位变化实际"), 196, K::Edit, P::Conclusion),
        ModuleField("zdyxwc", "RzDBComboBox11", QStringLiteral("静压影响"), 114, K::Combo, P::Conclusion,
                    {QStringLiteral("合格"), QStringLiteral("不合格"), QStringLiteral(" ")}),
    };
    config.fields = WithModuleFields(common, basic, conclusion);
    // On "常规检定", created there.
    config.fields << ModuleField("scz0", "RzDBEdit31", QStringLiteral("示值误差值"), 174, K::Edit, P::None)
                  << ModuleField("sz6", "RzDBEdit20", QStringLiteral("示值误差结果"), 175, K::Edit, P::None)
                  << ModuleField("scz1", "RzDBEdit33", QStringLiteral("回程误差值"), 176, K::Edit, P::None)
                  << ModuleField("sz7", "RzDBEdit30", QStringLiteral("回程误差结果"), 177, K::Edit, P::None)
                  << ModuleField("fbl", "RzDBEdit10", QStringLiteral("示值允差"), 113, K::Edit, P::None)
                  << ModuleField("sz5", "RzDBEdit54", QStringLiteral("回程允差"), 183, K::Edit, P::None);

    // What the fields hold: the numbers and the values picked from a list are checked by 保存.
    MarkFields(config, FieldHolds::Number, {"scz4", "scz5", "l1cz", "l1wc", "scz0", "scz1", "sz5"});
    MarkFields(config, FieldHolds::Listed, {"sfsj", "xh1", "scz2", "xszbdl"});
    // Its results: what its buttons write, and what its tests without a computation give.
    MarkResults(config, {"fbl", "sz5", "scz0", "sz6", "scz1", "sz7", "l1wc"});
    UseTestPages<Tfmylbsqbj>(config);
    // Columns 8 and 9: error and hysteresis.
    SetComputedColumns(config, QStringLiteral("r_temp4"), {"xz211", "hcwc"}, QStringLiteral("误差计算"),
                       QStringLiteral("advs4"));
    // The allowance, largest values, verdicts and failed items of the points.
    SetDerivedFields(config, QStringLiteral("r_temp4"),
                     {QStringLiteral("bhgxm"), QStringLiteral("fbl"), QStringLiteral("scz0"), QStringLiteral("scz1"),
                      QStringLiteral("sz5"), QStringLiteral("sz6"), QStringLiteral("sz7")});
    // Every figure its buttons write follows from the ranges, class, formats and readings.
    config.derive = DeriveTransmitter;
    return config;
}

// --- the editor's part ----------------------------------------------------------------------------

Tfmylbsqbj::Tfmylbsqbj(VerificationEditor &editor)
    : TestPages(editor, QStringLiteral("ylbsqTestPages"))
{
    const VerificationConfig &config = editor.config();
    // The page comes first, because the grid and the buttons fetched by index 0 below belong to
    // it.
    QWidget *page = addMethodPage(0, kRoutinePage, QStringLiteral("误差计算"), QStringLiteral("advs4"));
    // The cells the computation reads as numbers, refused by a save at their place as it refuses them.
    editor.addNumberGrid(gridOf(0), TransmitterNumberCells());
    buttonOf(0, Points)->setObjectName(QStringLiteral("RzBitBtn12"));
    buttonOf(0, Run)->setObjectName(QStringLiteral("RzBitBtn3"));
    buttonOf(0, Compute)->setObjectName(QStringLiteral("RzBitBtn13"));

    // The results under the grid, two to a line.
    auto *results = new QWidget(page);
    auto *resultGrid = new QGridLayout(results);
    resultGrid->setContentsMargins(0, 0, 0, 0);
    int at = 0;
    for (const char *column : kTransmitterResultColumns) {
        // The pointer is used at once, so a column in the array must also be in the
        // configuration's field list; YlbsqConfig appends these six.
        const EditorField f = *FindField(config, QLatin1String(column));
        auto *label = new QLabel(f.label, results);
        label->setProperty(reportfields::kTagProperty, f.tag);
        auto *edit = new QLineEdit(results);
        editor.bindControl(f, edit);
        resultGrid->addWidget(label, at / 2, (at % 2) * 2);
        resultGrid->addWidget(edit, at / 2, (at % 2) * 2 + 1);
        ++at;
    }
    page->layout()->addWidget(results);

    // Read-only stops typing and not the program: ComposeOutputRangeText still writes scz7.
    for (const char *column : {"lc", "scz7"})
        if (auto *edit = qobject_cast<QLineEdit *>(editor.control(QLatin1String(column))))
            edit->setReadOnly(true);
    // The certificate kind follows the task boxes; it is not typed.
    if (auto *kind = qobject_cast<QComboBox *>(editor.control(QStringLiteral("xmlx"))); kind && kind->lineEdit())
        kind->lineEdit()->setReadOnly(true);
    placeBeside(QStringLiteral("xszbdl"), new QLabel(QStringLiteral("次"), &editor));
    for (const char *column : kStaticPressureColumns)
        if (QLabel *label = editor.label(QLatin1String(column)))
            label->setStyleSheet(QStringLiteral("color: blue"));
    auto *note = new QLabel(kStaticPressureNote, &editor);
    note->setStyleSheet(QStringLiteral("color: grey"));
    placeBeside(QStringLiteral("l1cz"), note);
    // Bound from the designer's field list only, never by a double-click on the control.
    for (const char *column : {"jdff", "sfsj", "lcdw", "scz4", "scz6", "xszbdl", "jlbh", "scz0", "scz1", "sz6", "sz7"})
        if (QWidget *control = editor.control(QLatin1String(column)))
            control->setProperty(reportfields::kNoControlPickProperty, true);
    for (const char *name : {"RzDBButtonEdit5", "RzDBEdit44", "RzDBEdit45", "RzDBEdit46", "RzDBEdit47", "RzDBEdit48"})
        if (auto *unitField = editor.findChild<QWidget *>(QLatin1String(name)))
            unitField->setProperty(reportfields::kNoControlPickProperty, true);

    // Connects a field, edit or combo box, to a member function that runs only while editing()
    // holds. Both reaction and the pointer this are copied into the connected function, which
    // outlives the constructor; a field without a control fits neither cast and gets no
    // connection.
    const auto onChange = [this, &editor](const char *column, auto reaction) {
        QWidget *control = editor.control(QLatin1String(column));
        const auto react = [this, reaction] {
            if (editing())
                (this->*reaction)();
        };
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            connect(edit, &QLineEdit::textChanged, this, react);
        else if (auto *combo = qobject_cast<QComboBox *>(control))
            connect(combo, &QComboBox::currentTextChanged, this, react);
    };
    onChange("jdff", &Tfmylbsqbj::ApplyMethod);
    onChange("xszbdl", &Tfmylbsqbj::SetCycles);
    onChange("scz2", &Tfmylbsqbj::ChangeResolution);
    for (const char *column : {"scz4", "scz5", "scz6"})
        onChange(column, &Tfmylbsqbj::ComposeOutputRangeText);
}

// Finds the page object through the name given to the base class in the constructor; null if the
// editor has no direct child of that name and class.
Tfmylbsqbj *Tfmylbsqbj::of(VerificationEditor &editor)
{
    return editor.findChild<Tfmylbsqbj *>(QStringLiteral("ylbsqTestPages"), Qt::FindDirectChildrenOnly);
}

// Gate for the change handlers: closed while reload() runs, so filling the controls sets off
// nothing, and closed in edit mode 99.
bool Tfmylbsqbj::editing() const
{
    return live_ && editor().EditMode != 99;
}

QString Tfmylbsqbj::ValueFormat() const
{
    // The qualified name calls the free function; unqualified, ValueFormat would find this member
    // and not compile with an argument.
    return pressure::ValueFormat(text("xh1"));
}

QString Tfmylbsqbj::ResolutionFormat() const
{
    return pressure::ValueFormat(text("scz2"));
}

// Filling the controls raises change signals, which could otherwise rewrite fields such as yjwj
// and scz7 over the values just loaded. SetCycles is called directly for the same reason: with
// live_ false its handler does not run.
void Tfmylbsqbj::reload()
{
    live_ = false;
    SetCycles();
    TestPages::reload();
    live_ = true;
}

void Tfmylbsqbj::SetCycles()
{
    cycleCount_ = CycleCountOf(text("xszbdl"));
}

void Tfmylbsqbj::ApplyMethod()
{
    // A stored record keeps its basis; a new or copied one takes its device type's.
    if (editor().EditMode != 0)
        return;
    const QString basis = TransmitterBasisOf(text("jdff"));
    // With no basis known for the device type, the text already in yjwj stays.
    if (!basis.isEmpty())
        editor().setFieldText(QStringLiteral("yjwj"), basis);
}

// scz7 is a pure product of the limits and the unit, so it is overwritten as a whole whenever one
// of them changes.
void Tfmylbsqbj::ComposeOutputRangeText()
{
    editor().setFieldText(QStringLiteral("scz7"), OutputRangeText(text("scz4"), text("scz5"), text("scz6")));
}

void Tfmylbsqbj::RenderGrid()
{
    // The two formats are passed in the order pressure, output; both are plain strings, so a swap
    // would compile and go unnoticed.
    RenderTransmitterGrid(readingGrid(), *editor().memoryTable(QStringLiteral("r_temp4")), text("lcdw"), text("scz6"),
                          ResolutionFormat(), ValueFormat());
}

void Tfmylbsqbj::ChangeResolution()
{
    // The pressures are drawn again in the new resolution from the text each cell had when it
    // was typed, run or drawn, so the readings taken since the points were set stay; a redraw
    // pads every value, never rounds one (a reading typed finer than the format stays as typed).
    const QString resolution = ResolutionFormat(), format = ValueFormat();
    // With the format 0.00 a cell 1.5 becomes 1.50, while 1.234 stays. Column 0 holds the
    // pressures and takes the resolution, the other columns take the output format.
    ReformatCells(readingGrid(), kPrecisionHeaderRows, [&](int column, const QString &text) {
        return gridtexts::PaddedValue(column == 0 ? resolution : format, text);
    });
}

// Reports success in every case: numbers are not judged here but through the cells registered in
// the constructor.
bool Tfmylbsqbj::ReadGrid()
{
    ReadTransmitterGrid(readingGrid(), editor().memoryTable(QStringLiteral("r_temp4")));
    return true;
}

// Two checks guard the old points: the range and cycle count before the dialog opens, and the
// conversion of the chosen pressures after it. A refusal or a cancelled dialog leaves the table
// and the grid unchanged.
void Tfmylbsqbj::SetPoints()
{
    TransmitterRange range;
    range.lc0 = text("lc0");
    range.lc1 = text("lc1");
    range.lcdw = text("lcdw");
    range.scz4 = text("scz4");
    range.scz5 = text("scz5");
    range.scz6 = text("scz6");
    if (const Outcome checked = CheckTransmitterPointSetting(cycleCount_, range); !checked.ok) {
        showRefusal(checked, readingGrid());
        return;
    }
    const auto points = AskSidePoints(&editor(), {.lc0 = range.lc0, .lc1 = range.lc1, .lcdw = range.lcdw,
                                                  .negativeCount = kTransmitterSidePoints,
                                                  .positiveCount = kTransmitterSidePoints, .format = ValueFormat()});
    if (!points)
        return;
    // The rows are built in a local list first, so a conversion that fails halfway leaves r_temp4
    // as it was.
    QList<TransmitterPoint> rows;
    if (const Outcome outcome = TransmitterPoints(range, *points, &rows); !outcome.ok) {
        showRefusal(outcome, readingGrid());
        return;
    }
    MemoryTable *table = editor().memoryTable(QStringLiteral("r_temp4"));
    table->clearRows();
    for (const TransmitterPoint &row : std::as_const(rows)) {
        const int r = table->appendRow();
        table->setValue(r, QStringLiteral("bzz"), row.bzz);
        table->setValue(r, QStringLiteral("dlz"), row.dlz);
    }
    RenderGrid();
}

void Tfmylbsqbj::RunProcess()
{
    AutoRunInput input;
    input.config = TransmitterRunConfig();
    input.layout = TransmitterRunLayout();
    input.cycleCount = cycleCount_;
    // The count comes from the table, so the points have to be in r_temp4 before a run; SetPoints
    // puts them there.
    input.pointCount = editor().memoryTable(QStringLiteral("r_temp4"))->rowCount();
    input.outputUnit = text("scz6");
    const AutoRunResult result = RunAutomaticPressure(&editor(), readingGrid(), input);
    if (result.end == AutoRunEnd::Refused)
        showRefusal(result.refusal, readingGrid());
}

void Tfmylbsqbj::ComputeErrors()
{
    // lmd and scz3 are stored with the record without a control of their own: read as stored.
    TransmitterFields fields = TransmitterFieldsFrom(fieldText());
    fields.cycleCount = cycleCount_;
    // Works on a copy of the cells taken from the grid, not from r_temp4, so fresh readings count
    // at once; the copy is written back after success, and a refusal leaves grid and fields as
    // they were.
    Grid cells = GridCells(readingGrid());
    TransmitterResult result;
    if (const Outcome outcome = ComputeTransmitterErrors(fields, &cells, &result); !outcome.ok) {
        showRefusal(outcome, readingGrid());
        return;
    }
    // Puts the computed columns into the grid; r_temp4 gets them with the next ReadGrid.
    WriteGridCells(readingGrid(), cells);
    // bhgxm has no edit among the results on this page but is written with the six others, so that
    // the failed items match the verdicts shown.
    const QList<QPair<const char *, QString>> written{
        {"fbl", result.fbl},   {"sz5", result.sz5}, {"scz0", result.scz0},    {"sz6", result.sz6},
        {"scz1", result.scz1}, {"sz7", result.sz7}, {"bhgxm", result.bhgxm},
    };
    for (const auto &[column, value] : written)
        editor().setFieldText(QLatin1String(column), value);
}
