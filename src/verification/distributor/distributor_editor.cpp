/*
 * Describes the power distributor record to the verification skeleton and runs its one test page.
 * The memory table r_temp4 holds the readings; the grid is drawn from it, and typed texts go back
 * into it when the grid is read, the loop count changes or a run is accepted. The theoretical
 * values travel beside the cells in theoretical_. The arithmetic is done by the functions in the
 * distributor namespace; the methods here gather the inputs, show a refusal or write the results.
 * While a record loads, live_ is false, which keeps control signals from changing it.
 */
#include "distributor_editor.h"

#include "dblink.h"
#include "numtext.h"
#include "point_dialogs.h"
#include "publicfun.h"
#include "record_store.h"
#include "report_fields.h"
#include "stepping_dialog.h"
#include "verification_editor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace distributor;

namespace {

const QString kTestPage = QStringLiteral("测量误差和回程误差检定");
const QString kBasis = QStringLiteral("《YJF 007-2017 冶金行业计量技术规范－配电器校准规范》");
constexpr int kMaxLoops = 2;
constexpr int kRowsOfLoop = 4; // grid rows of a loop: up, down, error, hysteresis

// The result fields of the test page, in their order.
const char *const kResultColumns[] = {"sz6", "sz7", "scz0", "scz1"};

QLabel *taggedLabel(const QString &text, int tag, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty(reportfields::kTagProperty, tag);
    return label;
}

// Ties a stored column name to its member, for both loading and storing rows. The names must match
// the column list of r_temp4 in PdqConfig; an unknown name gives null. The pointer is into the
// given row and is good only as long as that row.
QString *RowField(ReadingRow &row, const QString &column)
{
    if (column == QLatin1String("bzz"))
        return &row.bzz;
    if (column == QLatin1String("xz111"))
        return &row.xz111;
    if (column == QLatin1String("xz112"))
        return &row.xz112;
    if (column == QLatin1String("wc"))
        return &row.wc;
    if (column == QLatin1String("hcwc"))
        return &row.hcwc;
    return nullptr;
}

// Decides for the rows as a whole: one filled text keeps them all, including blank rows between,
// because a row is known by its position.
bool Empty(const ReadingRows &rows)
{
    for (const ReadingRow &row : rows)
        if (!IsBlank(row.bzz) || !IsBlank(row.xz111) || !IsBlank(row.wc) || !IsBlank(row.hcwc))
            return false;
    return true;
}

} // namespace

// Builds the configuration in order: the table and the fields first, then the marks and computed
// columns that refer to them by name. A column renamed here must also be renamed in RowField,
// kResultColumns and the editor's part below.
VerificationConfig PdqConfig()
{
    using K = FieldKind;
    using P = FieldPage;
    VerificationConfig config;
    config.listName = QStringLiteral("Tfmpdq");
    config.listCaption = QStringLiteral("配电器检定");
    config.editorName = QStringLiteral("fmpdqbj");
    config.editorCaption = QStringLiteral("配电器检定");
    config.djlx = kDjlx;
    // The module writes five columns of the pressure family's two-reading table.
    config.detailTables = {{QStringLiteral("szwd_subyljd4"), QStringLiteral("r_temp4"),
                            {QStringLiteral("bzz"), QStringLiteral("xz111"), QStringLiteral("xz112"),
                             QStringLiteral("wc"), QStringLiteral("hcwc")}}};
    UsePressureFamilyForms(config);
    config.listColumns = {
        {"jdrq", "检定/校准/检测日期"}, {"wtdw", "委托方"},          {"zsbh", "证书编号"},
        {"sbmc", "被检设备|名称"},      {"xhgg", "被检设备|型号"},   {"sbbh", "被检设备|编号"},
        {"zzcj", "被检设备|制造厂家"},  {"sfsj", "被检设备|准确度等级"}, {"cjd", "类型|检定"},
        {"cjz", "类型|校准"},           {"cjc", "类型|检测"},        {"jdjl", "检定结论"},
    };
    // The traceability institution takes the insulation-strength slot, without its default.
    config.defaults = {{QStringLiteral("fbl"), QStringLiteral("(4~20)mA")},
                       {QStringLiteral("yjwj"), kBasis},
                       {QStringLiteral("sz4"), QStringLiteral("1")},
                       {QStringLiteral("jyqd"), QString()}};

    QList<EditorField> common;
    EditorField traceability;
    // Each field is taken by value, so the new labels and kinds apply to this module and the
    // common definitions stay as they are.
    for (EditorField f : CommonEditorFields()) {
        if (f.column == QLatin1String("yxwc") || f.column == QLatin1String("jdff"))
            continue;
        // Taken out of the common list and put back at the end of the module's basic fields, so it
        // appears once. The column is still jyqd; only its label and page differ.
        if (f.column == QLatin1String("jyqd")) {
            traceability = f;
            traceability.label = QStringLiteral("溯源机构");
            traceability.page = P::Basic;
            continue;
        }
        if (f.column == QLatin1String("lc0"))
            f.label = QStringLiteral("测量下限");
        else if (f.column == QLatin1String("lc1"))
            f.label = QStringLiteral("测量上限");
        else if (f.column == QLatin1String("lc"))
            f.label = QStringLiteral("测量量程");
        else if (f.column == QLatin1String("lcdw")) {
            // The unit has to be a combo box: the editor's part looks for one on lcdw to follow a
            // change of unit.
            f.objectName = QStringLiteral("RzDBComboBox7");
            f.kind = K::Combo;
            f.items = {QStringLiteral("mA"), QStringLiteral("V")};
        } else if (f.column == QLatin1String("jddj"))
            f.label = QStringLiteral("最大允许误差");
        common << f;
    }
    const QList<EditorField> basic{
        ModuleField("sfsj", "RzDBComboBox6", QStringLiteral("准确度等级"), 170, K::Combo, P::Basic,
                    {QStringLiteral("0.1级"), QStringLiteral("0.2级"), QStringLiteral("0.5级"), QStringLiteral("1.0级"),
                     QStringLiteral("1.5级"), QStringLiteral("2.5级")}),
        ModuleField("fbl", "RzDBEdit10", QStringLiteral("分度号"), 113, K::Edit, P::Basic),
        ModuleField("sz0", "RzDBComboBox9", QStringLiteral("数据精度"), 172, K::Combo, P::Basic,
                    {QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("0.00"), QStringLiteral("0.000"),
                     QStringLiteral("0.0000"), QStringLiteral("0.00000")}),
        traceability,
    };
    config.fields = WithModuleFields(common, basic, {});
    // On the test page, created there.
    config.fields << ModuleField("sz4", "RzDBSpinEdit1", QStringLiteral("回路数"), 173, K::Edit, P::None)
                  << ModuleField("sz6", "RzDBEdit20", QStringLiteral("测量误差结果"), 175, K::Edit, P::None)
                  << ModuleField("sz7", "RzDBEdit30", QStringLiteral("回程误差结果"), 177, K::Edit, P::None)
                  << ModuleField("scz0", "RzDBEdit31", QStringLiteral("测量误差值"), 174, K::Edit, P::None)
                  << ModuleField("scz1", "RzDBEdit33", QStringLiteral("回程误差值"), 176, K::Edit, P::None);
    // What the fields hold: the numbers and the values picked from a list are checked by 保存.
    MarkFields(config, FieldHolds::Number, {"scz0", "scz1"});
    // Listed fields are held to their choices, which matters because the class and the value
    // format feed the computations.
    MarkFields(config, FieldHolds::Listed, {"sfsj", "sz0"});
    // The allowance "±0.08mA", in the record's unit: a typo in it is no allowance.
    MarkQuantity(config, "jddj", {}, true);
    // Its results: what its buttons write, and what its tests without a computation give.
    MarkResults(config, {"scz0", "sz6", "scz1", "sz7"});
    UseTestPages<Tfmpdqbj>(config);
    // The allowance its button works from the range and the class: a save refuses it as it was
    // worked with another range or class, and the results worked with another allowance.
    config.computedFields << VerificationConfig::ComputedFields{
        {}, {QStringLiteral("jddj")}, QStringLiteral("计算"), {}, true,
        {QStringLiteral("sfsj"), QStringLiteral("lc0"), QStringLiteral("lc1"), QStringLiteral("lcdw")}};
    // The error and hysteresis of a point, kept on its upward row although they come from its
    // downward row as well: a loop's rows are compared together.
    SetComputedColumns(config, QStringLiteral("r_temp4"), {"wc", "hcwc"}, QStringLiteral("误差计算"),
                       QStringLiteral("advs1"));
    // Needs the detail table set further up, as first() must not be called on an empty list.
    config.detailTables.first().groupRows = distributor::kRowsPerLoop;
    // Every figure its buttons write follows from the range, class, format and readings.
    config.derive = distributor::Derive;
    return config;
}

// --- the editor's part ----------------------------------------------------------------------------

Tfmpdqbj::Tfmpdqbj(VerificationEditor &editor) : TestPages(editor, QStringLiteral("pdqTestPages"))
{
    const VerificationConfig &config = editor.config();
    // The result is dereferenced at once, so each name asked for must be a field of PdqConfig.
    auto field = [&config](const char *column) { return *FindField(config, QLatin1String(column)); };

    QWidget *page = addMethodPage(0, kTestPage, QStringLiteral("误差计算"), QStringLiteral("advs1"));
    // The cells the computation reads as numbers, refused by a save at their place as it refuses them.
    editor.addNumberGrid(gridOf(0), distributor::NumberCells());
    auto *results = new QWidget(page);
    auto *resultGrid = new QGridLayout(results);
    resultGrid->setContentsMargins(0, 0, 0, 0);
    const EditorField loops = field("sz4");
    loops_ = new QSpinBox(results);
    // Set before the field is bound, so a value put into the box afterwards is held to 1 or 2.
    loops_->setRange(1, kMaxLoops);
    editor.bindControl(loops, loops_);
    resultGrid->addWidget(taggedLabel(loops.label, loops.tag, results), 0, 0);
    resultGrid->addWidget(loops_, 0, 1);
    auto *note = new QLabel(QStringLiteral("改动回路数后请重新设定检定点"), results);
    note->setStyleSheet(QStringLiteral("color: grey"));
    resultGrid->addWidget(note, 0, 2, 1, 2);
    int at = 0;
    for (const char *column : kResultColumns) {
        const EditorField f = field(column);
        auto *edit = new QLineEdit(results);
        editor.bindControl(f, edit);
        // Two results share a row, each with a label and an edit. For scz0, at is 2: row 2, label
        // in column 0, edit in column 1. For sz7, at is 1: row 1, columns 2 and 3. Row 0 belongs
        // to the loop count.
        resultGrid->addWidget(taggedLabel(f.label, f.tag, results), 1 + at / 2, (at % 2) * 2);
        resultGrid->addWidget(edit, 1 + at / 2, (at % 2) * 2 + 1);
        ++at;
    }
    // Index 1 puts the panel second in the page; the cast holds only while the page's layout is a
    // QVBoxLayout.
    static_cast<QVBoxLayout *>(page->layout())->insertWidget(1, results);
    buttonOf(0, Run)->setText(QStringLiteral("误差检定"));
    buttonOf(0, Points)->setObjectName(QStringLiteral("RzBitBtn12"));
    buttonOf(0, Run)->setObjectName(QStringLiteral("RzBitBtn3"));
    buttonOf(0, Compute)->setObjectName(QStringLiteral("RzBitBtn13"));

    allowedError_ = new QPushButton(QStringLiteral("计算"), &editor);
    allowedError_->setObjectName(QStringLiteral("RzBitBtn22"));
    // In a dialog, Enter in a line edit would otherwise press an auto-default button and start a
    // computation nobody asked for.
    allowedError_->setAutoDefault(false);
    placeBeside(QStringLiteral("jddj"), allowedError_);
    verdict_ = new QPushButton(QStringLiteral("获取"), &editor);
    verdict_->setObjectName(QStringLiteral("RzBitBtn8"));
    verdict_->setAutoDefault(false);
    placeBeside(QStringLiteral("bhgxm"), verdict_);
    // The range text is made from the two ends and the unit, so it is not typed.
    if (auto *range = qobject_cast<QLineEdit *>(editor.control(QStringLiteral("lc"))))
        range->setReadOnly(true);
    // A combo box that is not editable has no line edit, hence the second test.
    if (auto *kind = qobject_cast<QComboBox *>(editor.control(QStringLiteral("xmlx"))); kind && kind->lineEdit())
        kind->lineEdit()->setReadOnly(true);

    connect(allowedError_, &QPushButton::clicked, this,
            [this] { runComputation(allowedError_, [this] { ComputeAllowedError(); }); });
    connect(verdict_, &QPushButton::clicked, this, [this] { runComputation(verdict_, [this] { DeriveVerdict(); }); });
    connect(loops_, &QSpinBox::valueChanged, this, [this] {
        // While a record loads, the grid may still show the previous one; storing its texts now
        // would write them over the rows just loaded.
        if (!live_)
            return;
        // The loops drawn change; what was typed into the grid stays as typed.
        storeRows(withTypedReadings());
        // Drawn from the stored rows, so the store has to come first or the typed texts would be
        // lost.
        RenderGrid();
    });
    // Connected before the skeleton's range text, which then sees the new ends.
    if (auto *unit = qobject_cast<QComboBox *>(editor.control(QStringLiteral("lcdw"))))
        connect(unit, &QComboBox::currentTextChanged, this, [this] {
            // On loading, the limits stored in the record must stand; only the operator's choice
            // of a unit replaces them.
            if (live_)
                unitChosen();
        });
}

// Looks up the pages by the name given in the constructor, so the two texts must stay equal. Null
// when the editor has no such child.
Tfmpdqbj *Tfmpdqbj::of(VerificationEditor &editor)
{
    return editor.findChild<Tfmpdqbj *>(QStringLiteral("pdqTestPages"), Qt::FindDirectChildrenOnly);
}

QString Tfmpdqbj::ValueFormat() const
{
    return distributor::ValueFormat(text("sz0"));
}

void Tfmpdqbj::reload()
{
    // Stays false until the controls are filled, because setting them sends the same signals as
    // the operator's input.
    live_ = false;
    // A record without a loop count gets 1 before the page is reloaded, since the drawing takes
    // the number of loops from the spin box.
    if (IsBlank(editor().record().text(QStringLiteral("sz4"))))
        editor().setFieldText(QStringLiteral("sz4"), QStringLiteral("1"));
    TestPages::reload();
    live_ = true;
}

// Replaces both range ends with those of the new unit, including ends the operator typed. The
// points, errors and allowance are not worked again here.
void Tfmpdqbj::unitChosen()
{
    // In this mode a change of unit leaves the limits alone.
    if (editor().EditMode == 99)
        return;
    const UnitRange range = RangeForUnit(text("lcdw"));
    editor().setFieldText(QStringLiteral("lc0"), range.lc0);
    editor().setFieldText(QStringLiteral("lc1"), range.lc1);
}

// The braces fill the struct by position, so this order must follow the order of its members.
Fields Tfmpdqbj::fields() const
{
    return {text("sfsj"), text("lc0"), text("lc1"), text("lcdw")};
}

// Returns a separate copy of the rows. A change to it reaches the record only through storeRows.
ReadingRows Tfmpdqbj::heldRows() const
{
    return RowsOf<ReadingRow>(*editor().memoryTable(QStringLiteral("r_temp4")), RowField);
}

void Tfmpdqbj::storeRows(const ReadingRows &rows)
{
    StoreRows(*editor().memoryTable(QStringLiteral("r_temp4")), rows, RowField);
}

// Lays the grid's texts over the stored rows without storing them; the caller decides that.
// Without stored rows the result is empty, whatever the grid shows, because a reading needs a
// point to belong to.
ReadingRows Tfmpdqbj::withTypedReadings() const
{
    // Readings typed into the grid (a "—" for a point not tested among them) count as held;
    // rows the grid does not show stay as they are.
    ReadingRows rows = heldRows();
    const ReadingRows shown = distributor::ReadGrid(gridState());
    // Rows are matched by position and replaced whole. With two loops stored and one drawn, the
    // first loop's rows come from the grid and the second loop's stay as stored.
    for (int i = 0; i < rows.size() && i < shown.size(); ++i)
        rows[i] = shown[i];
    return rows;
}

// Takes the cells from the widget, so texts typed but not yet stored are included. theoretical_
// has to belong to the grid as last drawn or computed.
ReadingGrid Tfmpdqbj::gridState() const
{
    return {GridCells(readingGrid()), theoretical_};
}

// Draws what is stored, for the loops chosen in the spin box. Texts typed since the last store are
// overwritten, so callers that want to keep them store first.
void Tfmpdqbj::RenderGrid()
{
    showGrid(distributor::RenderGrid(heldRows(), loops_->value(), text("lcdw"), ValueFormat()));
}

// Lays out one header row and then four rows a loop. The theoretical values are taken over with
// the cells, so that a later gridState pairs the two correctly.
void Tfmpdqbj::showGrid(const ReadingGrid &state)
{
    QTableWidget *grid = readingGrid();
    const Grid &cells = state.cells;
    theoretical_ = state.theoretical;
    ResetGrid(grid, kGridColumns, int(cells.size()), 1);
    SetGridTitle(grid, 0, 0, gridtexts::Cell(cells, 0, 0));
    SetGridTitle(grid, 0, 1, gridtexts::Cell(cells, 0, 1), 1, 2);
    for (int c = kFirstPointColumn; c < kGridColumns; ++c)
        SetGridTitle(grid, 0, c, gridtexts::Cell(cells, 0, c));
    // The loops start at rows 1 and 5; two loops need 9 rows in all. The condition keeps the block
    // within the cells given.
    for (int top = 1; top + kRowsOfLoop <= cells.size(); top += kRowsOfLoop) {
        // The loop's name spans its four rows. The upward and downward rows have a title in
        // columns 1 and 2 each, while error and hysteresis have one title across both.
        SetGridTitle(grid, top, 0, gridtexts::Cell(cells, top, 0), kRowsOfLoop, 1);
        SetGridTitle(grid, top, 1, gridtexts::Cell(cells, top, 1));
        SetGridTitle(grid, top, 2, gridtexts::Cell(cells, top, 2));
        SetGridTitle(grid, top + 1, 1, gridtexts::Cell(cells, top + 1, 1));
        SetGridTitle(grid, top + 1, 2, gridtexts::Cell(cells, top + 1, 2));
        SetGridTitle(grid, top + 2, 1, gridtexts::Cell(cells, top + 2, 1), 1, 2);
        SetGridTitle(grid, top + 3, 1, gridtexts::Cell(cells, top + 3, 1), 1, 2);
        // Only the point columns get plain cell texts; the columns before them are titles.
        for (int r = top; r < top + kRowsOfLoop; ++r)
            for (int c = kFirstPointColumn; c < kGridColumns; ++c)
                SetGridText(grid, r, c, gridtexts::Cell(cells, r, c));
    }
    grid->setColumnWidth(0, 70);
    for (int r = 1; r < grid->rowCount(); ++r)
        grid->setRowHeight(r, 26);
}

// Takes the grid into the record. Nothing is refused here, so it returns true in every case.
bool Tfmpdqbj::ReadGrid()
{
    const ReadingGrid state = gridState();
    // Unlike withTypedReadings this replaces the stored rows outright: what the grid no longer
    // shows is dropped. After going from two loops to one, the second loop's rows leave the record
    // at this step.
    ReadingRows rows = distributor::ReadGrid(state);
    // A record without points keeps no rows.
    if (Empty(rows))
        rows.clear();
    storeRows(rows);
    return true;
}

// Checks the range, asks for the points and starts the rows anew. A refused range or a cancelled
// dialog leaves the stored rows and the grid as they are.
void Tfmpdqbj::SetPoints()
{
    double low = 0, high = 0;
    const Outcome checked = gridtexts::CheckRange(text("lc0"), text("lc1"), text("lcdw"), &low, &high);
    if (!checked.ok) {
        showRefusal(checked, readingGrid());
        return;
    }
    // Five inputs a loop: the positive side always has five points.
    const auto points = AskSidePoints(&editor(), {.lc0 = GeneralNumberText(low), .lc1 = GeneralNumberText(high),
                                                  .lcdw = text("lcdw"), .positiveCount = kPointCount,
                                                  .positiveCountFixed = true});
    if (!points)
        return;
    // The dialog shows the points to two decimals; the expected outputs keep full precision.
    const QList<double> exact = ExactPoints(*points, low, high, QStringLiteral("0.00"));
    ReadingRows rows;
    // Rows are built for the loop count now in the spin box, which is why a changed count calls
    // for setting the points again. They are built apart from the store, so a refusal costs
    // nothing.
    const Outcome built = RowsFromPoints(exact, text("lcdw"), loops_->value(), &rows);
    if (!built.ok) {
        showRefusal(built, readingGrid());
        return;
    }
    // This is where the earlier readings and errors are given up, since the new rows replace the
    // old ones whole.
    storeRows(rows);
    RenderGrid();
}

// Checks the connection, turns the rows into steps, lets the operator go through them in a dialog
// and puts the accepted readings back into the rows.
void Tfmpdqbj::RunProcess()
{
    // Uses the link given to these pages, or the shared one of the data module when there is none.
    TBjb &l = link ? *link : *dm->Link;
    if (const Outcome linked = CheckRunLink(l.DeviceId, l.OldProtocol); !linked.ok) {
        ShowInfo(linked.message);
        return;
    }
    // Typed readings count here, so a point marked "—" in the grid is known as not tested when the
    // steps are built.
    ReadingRows rows = withTypedReadings();
    const QList<RunStep> steps = BuildRunSteps(rows);
    if (rows.isEmpty() || steps.isEmpty()) {
        ShowInfo(QStringLiteral("请选择需要检定的量程及检定点！"));
        return;
    }
    Tfmsc2xh dialog(&editor(), &l);
    dialog.OutputUnit = text("lcdw");
    dialog.setSteps(steps);
    // Cancelling stores nothing, and the grid keeps the texts typed into it.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The readings go into the same rows the steps were built from, so the rows must not be
    // changed in between.
    ApplyRunReadings(dialog.steps(), &rows);
    storeRows(rows);
    // The readings handed back beside those the record kept, each as recorded.
    const gridtexts::DrawnAsStored asStored;
    // asStored has to be alive during this draw; it ends with the method, and later draws use the
    // normal format again.
    RenderGrid();
}

void Tfmpdqbj::ComputeErrors()
{
    // The errors and then the results they give; nothing is written unless both go through.
    ReadingGrid state = gridState();
    Verdict verdict;
    Outcome outcome = distributor::ComputeErrors(fields(), &state, ValueFormat());
    // The verdict is drawn from the state the first call has just filled, not from the widget,
    // which still shows the old errors.
    if (outcome.ok)
        outcome = distributor::DeriveVerdict(fields(), state, ValueFormat(), &verdict);
    if (!outcome.ok) {
        showRefusal(outcome, readingGrid());
        return;
    }
    // Only the grid and the result fields are written. The stored rows take the new errors when
    // the grid is next read into them.
    WriteGridCells(readingGrid(), state.cells);
    theoretical_ = state.theoretical;
    showVerdict(verdict);
}

// Works the allowance from class, range and unit and overwrites the field, also where the operator
// typed one. A refusal leaves the old text in place.
void Tfmpdqbj::ComputeAllowedError()
{
    QString jddj;
    const Outcome outcome = distributor::ComputeAllowedError(fields(), &jddj);
    if (!outcome.ok) {
        showRefusal(outcome, readingGrid());
        return;
    }
    editor().setFieldText(QStringLiteral("jddj"), jddj);
}

// Judges the errors now standing in the grid and does not work them again, so after a changed
// reading ComputeErrors has to run first.
void Tfmpdqbj::DeriveVerdict()
{
    Verdict verdict;
    const Outcome outcome = distributor::DeriveVerdict(fields(), gridState(), ValueFormat(), &verdict);
    if (!outcome.ok) {
        showRefusal(outcome, readingGrid());
        return;
    }
    showVerdict(verdict);
}

// Writes the five fields together, blank values included, so that nothing from an earlier verdict
// stays beside a new one. ComputeErrors and DeriveVerdict both end here.
void Tfmpdqbj::showVerdict(const Verdict &verdict)
{
    const QList<QPair<const char *, QString>> values{{"scz0", verdict.scz0}, {"sz6", verdict.sz6},
                                                    {"scz1", verdict.scz1},  {"sz7", verdict.sz7},
                                                    {"bhgxm", verdict.bhgxm}};
    for (const auto &[column, value] : values)
        editor().setFieldText(QLatin1String(column), value);
}
