/*
 * Configures the digital barometer module and runs its one test page, where readings are typed and
 * errors computed. The memory table kDigitalRows holds the rows without their serial column:
 * RenderGrid draws the screen grid from it and ReadGrid takes the grid back into it. Typed
 * readings live only in the screen grid until ReadGrid runs, so it must come before a redraw that
 * is to keep them. SetPoints replaces the rows, while ComputeErrors works on a copy of the screen
 * cells and writes the copy back. The flag live_ holds back the reactions to combo boxes while a
 * record is loading.
 */
#include "digital_barometer_editor.h"

#include "barometer_grids.h"
#include "point_dialogs.h"
#include "publicfun.h"
#include "record_store.h"
#include "report_fields.h"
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

using namespace barometers;

namespace {

const QString kReadingPage = QStringLiteral("常规检定");

// The point dialog proposes six points a side, the barometer side rounded up to tens.
constexpr int kProposedPoints = 6;
constexpr int kRoundToTens = 10;

// Column widths and row heights of advs4.
constexpr int kSerialWidth = 20;
constexpr int kValueWidth = 47;
constexpr int kRowHeight = 25;
constexpr int kCaptionRowHeight = 60;

// Each block is first row, first column, rows, columns. In the top title row, column 0 spans all
// three title rows, columns 1 to 4 and 5 to 8 form two groups, 9 and 10 share a block two rows
// deep, and 11 to 18 form the last group. The second row splits the first two groups into pairs.
// Blocks must not overlap, and they assume exactly three title rows.
QList<TitleBlock> QyjTitleBlocks()
{
    return {{0, 0, 3, 1},  {0, 1, 1, 4},  {0, 5, 1, 4},  {0, 9, 2, 2},  {0, 11, 1, 8}, {1, 1, 1, 2},
            {1, 3, 1, 2},  {1, 5, 1, 2},  {1, 7, 1, 2},  {1, 11, 2, 1}, {1, 12, 2, 1}, {1, 15, 2, 1},
            {1, 16, 2, 1}, {1, 17, 2, 1}, {1, 18, 2, 1}};
}

} // namespace

VerificationConfig QyjConfig()
{
    // Starts from the settings shared by the pressure family; what is assigned below replaces them
    // for this module.
    VerificationConfig config = PressureFamilyConfig();
    config.listName = QStringLiteral("fmqyj");
    config.listCaption = QStringLiteral("数字式气压计");
    config.editorName = QStringLiteral("fmqyjbj");
    config.editorCaption = QStringLiteral("数字式气压计");
    config.djlx = kDigitalDjlx;
    config.basisRecordKind = QStringLiteral("压力检定");
    config.detailTables = {{QStringLiteral("szwd_qyj"), kDigitalRows, DigitalStoredColumns()}};
    config.deleteOrder = {QStringLiteral("szwd_qyj")};
    config.rangeTextForm = RangeTextForm::Bracketed;
    config.defaults = {{QStringLiteral("scz9"), QStringLiteral("合格")},
                       {QStringLiteral("jdff"), kDigitalDjlx},
                       {QStringLiteral("lcdw"), QStringLiteral("hPa")}};
    config.listColumns = DefaultListColumns();
    // Only the heading of this column changes; the other default columns keep theirs.
    for (ListColumn &column : config.listColumns)
        if (column.field == QLatin1String("jdff"))
            column.title = QStringLiteral("设备类型");
    config.imeColumns = {QStringLiteral("gllb"), QStringLiteral("wtdwdz"), QStringLiteral("sbmc"), QStringLiteral("zzcj"),
                         QStringLiteral("jddd"), QStringLiteral("yjwj"),   QStringLiteral("hjwd"), QStringLiteral("qtyq"),
                         QStringLiteral("wg"),   QStringLiteral("bz")};
    // Bound from the designer's field list only.
    config.noPickControls = {QStringLiteral("RzDBEdit14"),      QStringLiteral("RzDBComboBox4"),
                             QStringLiteral("RzDBComboBox6"),   QStringLiteral("RzDBComboBox7"),
                             QStringLiteral("RzDBEdit36"),      QStringLiteral("RzDBComboBox10"),
                             QStringLiteral("RzDBEdit20"),      QStringLiteral("RzDBEdit31"),
                             QStringLiteral("RzDBButtonEdit5"), QStringLiteral("RzDBEdit44"),
                             QStringLiteral("RzDBEdit45"),      QStringLiteral("RzDBEdit46"),
                             QStringLiteral("RzDBEdit47"),      QStringLiteral("RzDBEdit48")};

    using K = FieldKind;
    using P = FieldPage;
    QList<EditorField> common = PressureCommonFields();
    // Adapts this module's own copy of the common fields, so the wording of other modules stays as
    // it is.
    for (EditorField &f : common) {
        if (f.column == QLatin1String("jdff"))
            f.items = {QStringLiteral("压力变送器")};
        else if (f.column == QLatin1String("lcdw"))
            f.items = {QStringLiteral("hPa")};
        else if (f.column == QLatin1String("lc"))
            f.label = QStringLiteral("测量量程");
        else if (f.column == QLatin1String("bz"))
            f.label = QStringLiteral("备注");
    }
    const QList<EditorField> basic{
        ModuleField("sfsj", "RzDBComboBox6", QStringLiteral("准确度\n等级"), 601, K::Combo, P::Basic,
                    {QStringLiteral("0.01级"), QStringLiteral("0.02级"), QStringLiteral("0.03级"),
                     QStringLiteral("0.04级"), QStringLiteral("0.05级"), QStringLiteral("0.1级"), QStringLiteral("0.2级"),
                     QStringLiteral("0.5级"), QString()}),
        ModuleField("scz2", "RzDBComboBox12", QStringLiteral("报表精度"), 602, K::Combo, P::Basic,
                    {QStringLiteral("0.0"), QStringLiteral("0.00"), QStringLiteral("0.000"), QStringLiteral("0.0000"),
                     QStringLiteral("0.00000"), QStringLiteral("0.000000")}),
        ModuleField("scz4", "RzDBEdit36", QStringLiteral("大气压力"), 603, K::Edit, P::Basic),
        ModuleField("scz6", "RzDBComboBox10", QStringLiteral("使用介质"), 604, K::Combo, P::Basic,
                    {QStringLiteral("空气"), QStringLiteral("氮气"), QStringLiteral("变压器油"), QStringLiteral("药用甘油"),
                     QStringLiteral("乙二醇混合液"), QStringLiteral("水")}),
    };
    const QList<EditorField> conclusion{
        ModuleField("scz9", "RzDBEdit35", QStringLiteral("密封性"), 605, K::Edit, P::Conclusion),
    };
    // The field list is built anew from the common, basic and conclusion fields, so anything the
    // family configuration had put there is dropped.
    config.fields.clear();
    // No class-to-allowance field and no adjustment boxes on this record.
    for (const EditorField &f : WithModuleFields(common, basic, conclusion))
        if (!QStringList{"jddj", "cwtz", "ctzq", "ctzh"}.contains(f.column))
            config.fields << f;
    // The results on the reading page, created there.
    config.fields << ModuleField("fbl", "RzDBEdit10", QStringLiteral("最大允许误差"), 606, K::Edit, P::None)
                  << ModuleField("sz6", "RzDBEdit20", QStringLiteral("稳定性绝对值最大值"), 607, K::Edit, P::None)
                  << ModuleField("scz0", "RzDBEdit31", QStringLiteral("回程误差最大值"), 608, K::Edit, P::None);

    // What the fields hold: the numbers and the values picked from a list are checked by 保存.
    MarkFields(config, FieldHolds::Number, {"scz4", "sz6", "scz0"});
    MarkFields(config, FieldHolds::Listed, {"sfsj", "scz2"});
    // Its results: what its buttons write, and what its tests without a computation give.
    MarkResults(config, {"fbl", "scz0", "sz6"});
    UseTestPages<Tfmqyjbj>(config);
    // The averages, hysteresis, errors and results of a point; the corrections are typed.
    SetComputedColumns(config, kDigitalRows, {"bavg", "qavg", "qavg1", "qavg2", "qhc", "qwc", "qwdx", "qxzz"},
                       QStringLiteral("误差计算"), QStringLiteral("advs4"));
    // The allowance and the largest values of the points.
    SetDerivedFields(config, kDigitalRows, {QStringLiteral("fbl"), QStringLiteral("sz6"), QStringLiteral("scz0")});
    // Every figure 误差计算 writes follows from the class, the result format and the readings.
    config.derive = DeriveDigital;
    return config;
}

// --- the editor's part ----------------------------------------------------------------------------

Tfmqyjbj::Tfmqyjbj(VerificationEditor &editor)
    : TestPages(editor, QStringLiteral("qyjTestPages"))
{
    const VerificationConfig &config = editor.config();
    QWidget *page = addMethodPage(Readings, kReadingPage, QStringLiteral("误差计算"), QStringLiteral("advs4"));
    // The cells the computation reads as numbers, refused by a save at their place as it refuses them.
    editor.addNumberGrid(gridOf(Readings), DigitalNumberCells());
    // Readings are typed: no run.
    buttonOf(Readings, Run)->hide();
    // Set on the grid itself, so it stays in force when RenderGrid fills the grid again.
    MoveRightOnEnter(gridOf(Readings));

    // The result boxes get a row of their own, which goes below the grid page's content once it is
    // filled.
    auto *results = new QWidget(page);
    auto *resultGrid = new QGridLayout(results);
    resultGrid->setContentsMargins(0, 0, 0, 0);
    int at = 0;
    for (const char *column : {"fbl", "sz6", "scz0"}) {
        // The lookup is dereferenced without a check, so these three columns must stay in the list
        // QyjConfig builds.
        const EditorField f = *FindField(config, QLatin1String(column));
        auto *label = new QLabel(f.label, results);
        label->setProperty(reportfields::kTagProperty, f.tag);
        auto *edit = new QLineEdit(results);
        editor.bindControl(f, edit);
        // Each result takes two grid columns, label then box: fbl in 0 and 1, sz6 in 2 and 3, scz0
        // in 4 and 5. After the loop at is 3, which puts the unit in column 6.
        resultGrid->addWidget(label, 0, at * 2);
        resultGrid->addWidget(edit, 0, at * 2 + 1);
        ++at;
    }
    resultGrid->addWidget(new QLabel(QStringLiteral("hPa"), results), 0, at * 2);
    page->layout()->addWidget(results);
    placeUnitBeside(QStringLiteral("scz4"), QStringLiteral("hPa"));

    // The cast gives null when there is no such control or it is of another kind, and the setting
    // is then skipped.
    if (auto *range = qobject_cast<QLineEdit *>(editor.control(QStringLiteral("lc"))))
        range->setReadOnly(true);
    // A combo box has a line edit only when it is editable, hence the second check. Locking that
    // line edit stops free typing but still lets a value be picked from the list.
    if (auto *kind = qobject_cast<QComboBox *>(editor.control(QStringLiteral("xmlx"))); kind && kind->lineEdit())
        kind->lineEdit()->setReadOnly(true);

    // With this object as context, the connection ends when the page object is destroyed.
    if (auto *type = qobject_cast<QComboBox *>(editor.control(QStringLiteral("jdff"))))
        connect(type, &QComboBox::currentTextChanged, this, [this] {
            if (live_)
                ApplyMethod();
        });
    // The grid is read back first because RenderGrid draws from the memory table; without that,
    // readings typed since the last read would be lost.
    if (auto *format = qobject_cast<QComboBox *>(editor.control(QStringLiteral("scz2"))))
        connect(format, &QComboBox::currentTextChanged, this, [this] {
            // Redrawn from what the grid holds: a reading typed (or a result emptied) since the
            // rows were loaded or last read stays as it is, only drawn at the new format.
            if (live_ && ReadGrid())
                RenderGrid(true);
        });
}

Tfmqyjbj *Tfmqyjbj::of(VerificationEditor &editor)
{
    // The name must equal the one the constructor passes to TestPages. The result is null when the
    // editor has no such child.
    return editor.findChild<Tfmqyjbj *>(QStringLiteral("qyjTestPages"), Qt::FindDirectChildrenOnly);
}

void Tfmqyjbj::reload()
{
    // Loading may change the combo boxes. Without this, the format handler could read the old
    // screen grid into the memory table and replace the rows just loaded.
    live_ = false;
    TestPages::reload();
    // Called directly because the device type handler was held back during the load.
    ApplyMethod();
    live_ = true;
}

QString Tfmqyjbj::ValueFormat() const
{
    // Takes xh1 from the record for the computed results; the report format scz2 is passed to the
    // grid separately.
    return gridtexts::ValueFormat(editor().record().text(QStringLiteral("xh1")));
}

void Tfmqyjbj::ApplyMethod()
{
    // An existing record keeps its basis text whatever its device type reads.
    if (editor().EditMode != 0)
        return;
    const QString basis = DigitalMethodBasis(text("jdff"));
    // A device type without a basis text leaves the field as it stands instead of emptying it.
    if (!basis.isEmpty())
        editor().setFieldText(QStringLiteral("yjwj"), basis);
}

// A blank field counts as one cycle, while 0, a negative number or a text such as 2.5 gives 0.
// SetPoints treats that 0 as a refusal.
int Tfmqyjbj::SetCycles() const
{
    const QString cycles = editor().record().text(QStringLiteral("xszbdl")).trimmed();
    if (cycles.isEmpty())
        return 1;
    bool ok = false;
    const int n = cycles.toInt(&ok);
    return ok && n > 0 ? n : 0;
}

void Tfmqyjbj::RenderGrid(bool redraw)
{
    const MemoryTable &rows = *editor().memoryTable(kDigitalRows);
    Grid stored;
    // The empty first cell stands for the serial column, which is not stored; it shifts the stored
    // texts to their grid columns. ReadGrid undoes this by leaving column 0 out.
    for (int r = 0; r < rows.rowCount(); ++r)
        stored << (QStringList{QString()} + rows.row(r));
    QTableWidget *grid = gridOf(Readings);
    ShowGrid(grid, DigitalRenderGrid(stored, text("lcdw"), text("scz2"), ValueFormat(), redraw), kDigitalHeaderRows,
             QyjTitleBlocks());
    grid->setColumnWidth(0, kSerialWidth);
    for (int c = 1; c < kDigitalColumns; ++c)
        grid->setColumnWidth(c, kValueWidth);
    // Hiding the column only takes it off the screen; its cells remain in the table.
    grid->setColumnHidden(kDigitalPointColumn, true);
    // Row 2 is the last title row and carries the long captions, so it is made taller.
    for (int r = 0; r < grid->rowCount(); ++r)
        grid->setRowHeight(r, r == 2 ? kCaptionRowHeight : kRowHeight);
}

bool Tfmqyjbj::ReadGrid()
{
    MemoryTable *rows = editor().memoryTable(kDigitalRows);
    // The table is replaced as a whole, so a row whose serial cell is blank disappears from it:
    // DataRows leaves such rows out.
    rows->clearRows();
    for (const QStringList &row : DataRows(GridCells(gridOf(Readings)), kDigitalHeaderRows))
        rows->appendRow(row.mid(1, kDigitalColumns - 1));
    return true;
}

// Checks and dialog come before any change: a refused range or a cancelled dialog leaves the
// existing rows and their readings in place. Once confirmed, the old rows go completely.
void Tfmqyjbj::SetPoints()
{
    if (SetCycles() == 0) {
        ShowInfo(QStringLiteral("请选择循环次数！"));
        return;
    }
    QList<double> proposed;
    // Called for its checks on the range; the points actually used are those the dialog returns.
    if (const Outcome checked = DigitalPoints(text("lc0"), text("lc1"), text("lcdw"), &proposed); !checked.ok) {
        showRefusal(checked);
        return;
    }
    const auto points = AskSidePoints(&editor(), {.lc0 = text("lc0"), .lc1 = text("lc1"), .lcdw = text("lcdw"),
                                                  .negativeCount = kProposedPoints, .positiveCount = kProposedPoints,
                                                  .roundMode = kRoundToTens});
    if (!points)
        return;
    MemoryTable *rows = editor().memoryTable(kDigitalRows);
    rows->clearRows();
    // The serial cell is dropped because the memory table doesn't hold it.
    for (const QStringList &row : DigitalRowsFromPoints(*points))
        rows->appendRow(row.mid(1));
    RenderGrid();
}

// The class and the range come from the fields and the readings from the screen grid, so values
// typed a moment ago count without being read into the memory table first.
void Tfmqyjbj::ComputeErrors()
{
    QTableWidget *grid = gridOf(Readings);
    Grid cells = GridCells(grid);
    DigitalResult result;
    const Outcome outcome = DigitalErrors(text("sfsj"), text("lc0"), text("lc1"), &cells, ValueFormat(), &result);
    // A stop is refused whole: the editor puts back whatever was written before it.
    WriteGridCells(grid, cells);
    // Set before the outcome is looked at, so an allowance already worked out is written even when
    // a reading then stops the computation. A blank one leaves the field alone.
    if (!result.fbl.isEmpty())
        editor().setFieldText(QStringLiteral("fbl"), result.fbl);
    if (!outcome.ok) {
        showRefusal(outcome, gridOf(Readings));
        return;
    }
    // Reached only when the computation went through, unlike the allowance above.
    editor().setFieldText(QStringLiteral("scz0"), result.scz0);
}
