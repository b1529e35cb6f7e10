#include "generator_editor.h"

#include "module_pages.h"
#include "numtext.h"
#include "point_dialogs.h"
#include "pressure_grids.h"
#include "pressure_run.h"
#include "publicfun.h"
#include "record_store.h"
#include "verification_editor.h"
#include "pressure_gauge_editor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace pressure;

namespace {

// The memory columns behind each grid's columns, in grid order.
const QStringList kIndicationColumns{"bzz", "xz111", "xz112", "xz121", "xz122", "xz131", "xz132", "wc"};
const QStringList kStabilityColumns{"bzz", "xz11", "xz12", "xz21", "xz22", "xz31", "xz32", "xz41", "xz42", "hcwc"};
const QStringList kRiseFallColumns{"bzz", "xz11", "xz12", "xz21", "xz22", "hcwc"};
// The point dialog proposes this many points on each side of zero.
constexpr int kGeneratorPointsPerSide = 5;

// advs4: the standard, the periodic-stability check and two cycles with their mean.
void drawIndicationHeaders(QTableWidget *grid, const QString &unit)
{
    SetGridTitle(grid, 0, 0, QStringLiteral("\r 标准器示值\r    (") + unit + QStringLiteral(")"), 4, 1);
    SetGridTitle(grid, 0, 1, QStringLiteral("      周期稳定性检查"), 1, 2);
    SetGridTitle(grid, 1, 1, QStringLiteral("        压力发生器示值(") + unit + QStringLiteral(")"), 2, 2);
    SetGridTitle(grid, 0, 3, QStringLiteral("                             示值误差检定"), 1, 5);
    SetGridTitle(grid, 1, 3, QStringLiteral("                             压力发生器示值(") + unit + QStringLiteral(")"), 1, 5);
    SetGridTitle(grid, 2, 3, QStringLiteral("          第一次循环 "), 1, 2);
    SetGridTitle(grid, 2, 5, QStringLiteral("          第二次循环 "), 1, 2);
    SetGridTitle(grid, 2, 7, QStringLiteral("  平均值"), 2, 1);
    for (int c = 1; c <= 6; ++c)
        SetGridTitle(grid, 3, c, c % 2 == 1 ? QStringLiteral("  正行程") : QStringLiteral("  反行程"));
}

// advs2: the largest and smallest reading within 30 s per stroke of two cycles.
void drawStabilityHeaders(QTableWidget *grid, const QString &unit)
{
    SetGridTitle(grid, 0, 0, QStringLiteral("\r  检定点\r(") + unit + QStringLiteral(")"), 4, 1);
    SetGridTitle(grid, 0, 1, QStringLiteral("                                   30s 内测试系统示值 (") + unit + QStringLiteral(")"), 1, 8);
    SetGridTitle(grid, 1, 1, QStringLiteral("                           第一循环"), 1, 4);
    SetGridTitle(grid, 1, 5, QStringLiteral("                           第二循环"), 1, 4);
    for (int c : {1, 5}) {
        SetGridTitle(grid, 2, c, QStringLiteral("          正行程"), 1, 2);
        SetGridTitle(grid, 2, c + 2, QStringLiteral("          反行程"), 1, 2);
    }
    for (int c = 1; c <= 8; ++c)
        SetGridTitle(grid, 3, c, c % 2 == 1 ? QStringLiteral("最大值") : QStringLiteral("最小值"));
    SetGridTitle(grid, 0, 9, QStringLiteral("\r      控制\r   稳定性\r    (") + unit + QStringLiteral(")"), 4, 1);
}

// advs3: the largest reading and the mean per stroke, and the overshoot.
void drawRiseFallHeaders(QTableWidget *grid, const QString &unit)
{
    SetGridTitle(grid, 0, 0, QStringLiteral("\r检定点\r(") + unit + QStringLiteral(")"), 3, 1);
    SetGridTitle(grid, 0, 1, QStringLiteral("           升/降压过程测试系统示值 (") + unit + QStringLiteral(")"), 1, 4);
    SetGridTitle(grid, 0, 5, QStringLiteral("\r 控制超测量\r   /回测量 \r   (") + unit + QStringLiteral(")"), 3, 1);
    SetGridTitle(grid, 1, 1, QStringLiteral("           正行程"), 1, 2);
    SetGridTitle(grid, 1, 3, QStringLiteral("           反行程"), 1, 2);
    for (int c : {1, 3}) {
        SetGridTitle(grid, 2, c, QStringLiteral("   最大值"));
        SetGridTitle(grid, 2, c + 1, QStringLiteral("示值平均值"));
    }
}

} // namespace

VerificationConfig BzylfsqConfig()
{
    VerificationConfig config = PressureFamilyConfig();
    config.listName = QStringLiteral("Tfmbzylfsq");
    config.listCaption = kPressureGenerator;
    config.editorName = QStringLiteral("Tfmbzylfsqbj");
    config.editorCaption = kPressureGenerator;
    config.djlx = kPressureGenerator;
    // The rise and fall rows: those of the record's own id (a copy starts without them), five
    // a record, blank ones included.
    DetailTable riseFall{QStringLiteral("szwd_submn3"), QStringLiteral("r_temp3"),
                         {"bzz", "dlz", "xz11", "xz12", "xz13", "xz21", "xz22", "xz23", "wc1", "wc2", "wc3", "hcwc"}};
    riseFall.ownRowsOnly = true;
    riseFall.fixedRows = kGeneratorFixedDataRows;
    config.detailTables << riseFall;
    config.deleteOrder << riseFall.table;
    config.rangeTextForm = RangeTextForm::Bracketed;
    config.defaults = {{"jdff", kPressureGenerator}, {"scz9", QStringLiteral("合格")}};
    config.listColumns.removeIf([](const ListColumn &c) { return c.field == QLatin1String("szsg"); });

    using K = FieldKind;
    using P = FieldPage;
    QList<EditorField> common = PressureCommonFields();
    for (EditorField &f : common) {
        if (f.column == QLatin1String("jdff"))
            f.items = {kPressureGenerator};
        else if (f.column == QLatin1String("lc"))
            f.label = QStringLiteral("测量量程");
    }
    const QList<EditorField> basic{
        ModuleField("sfsj", "RzDBComboBox6", QStringLiteral("准确度\n等级"), 170, K::Combo, P::Basic, GeneratorClasses()),
        ResolutionField(),
    };
    const QList<EditorField> conclusion{
        ModuleField("scz9", "RzDBEdit35", QStringLiteral("密封性"), 302, K::Edit, P::Conclusion),
    };
    // The module's fields where the common ones place them; then neither the allowed error nor
    // the adjustment boxes.
    config.fields = WithoutColumns(WithModuleFields(common, basic, conclusion), {"jddj", "cwtz", "ctzq", "ctzh"});
    // The test pages create these.
    config.fields << ModuleField("scz3", "RzDBEdit62", QStringLiteral("示值允差"), 330, K::Edit, P::None)
                  << ModuleField("sz6", "RzDBEdit20", QStringLiteral("示值误差"), 331, K::Edit, P::None)
                  << ModuleField("scz0", "RzDBEdit31", QStringLiteral("回程允差"), 332, K::Edit, P::None)
                  << ModuleField("fbl", "RzDBEdit10", QStringLiteral("回程误差"), 333, K::Edit, P::None)
                  << ModuleField("scz5", "RzDBEdit37", QStringLiteral("稳定性允差"), 334, K::Edit, P::None)
                  << ModuleField("scz4", "RzDBEdit36", QStringLiteral("稳定性误差"), 335, K::Edit, P::None)
                  << ModuleField("tszd1", "RzDBEdit34", QStringLiteral("0"), 336, K::Edit, P::None)
                  << ModuleField("tszd2", "RzDBEdit53", QStringLiteral("15"), 337, K::Edit, P::None)
                  << ModuleField("tszd3", "RzDBEdit57", QStringLiteral("30"), 338, K::Edit, P::None)
                  << ModuleField("tszd4", "RzDBEdit58", QStringLiteral("45"), 339, K::Edit, P::None)
                  << ModuleField("tszd5", "RzDBEdit61", QStringLiteral("60"), 340, K::Edit, P::None)
                  << ModuleField("ljrlwd1", "RzDBEdit59", QStringLiteral("零位漂移结果"), 341, K::Edit, P::None)
                  << ModuleField("sz7", "RzDBEdit30", QStringLiteral("控制稳定性允差"), 342, K::Edit, P::None)
                  << ModuleField("sz5", "RzDBEdit54", QStringLiteral("控制稳定性最大值"), 343, K::Edit, P::None)
                  << ModuleField("scz1", "RzDBEdit33", QStringLiteral("压力控制超（回）调量允许值"), 344, K::Edit, P::None)
                  << ModuleField("sz3", "RzDBEdit29", QStringLiteral("压力控制超（回）调量最大值"), 345, K::Edit, P::None)
                  << ModuleField("tszd9", "RzDBEdit28", QStringLiteral("控制响应时间最大值"), 346, K::Edit, P::None)
                  << ModuleField("lmd", "RzDBEdit11", QStringLiteral("目标压力持续时间"), 347, K::Edit, P::None);

    // What the fields hold: the numbers and the values picked from a list are checked by 保存.
    MarkFields(config, FieldHolds::Number, {"sz6", "scz0", "fbl", "scz5", "scz4", "tszd1", "tszd2", "tszd3",
                                            "tszd4", "tszd5", "ljrlwd1", "sz5", "sz3", "tszd9", "lmd"});
    MarkFields(config, FieldHolds::Listed, {"sfsj", "scz2"});
    // Its results: what its buttons write, and what its tests without a computation give.
    MarkResults(config, {"scz3", "scz5", "scz0", "sz6", "fbl", "scz4", "ljrlwd1", "lmd", "sz3", "sz5", "tszd1", "tszd2", "tszd3",
                          "tszd4", "tszd5", "tszd9"});
    UseTestPages<Tfmbzylfsqbj>(config);
    // Column 7 of the indication grid: the mean of the cycles (the other pages are typed).
    SetComputedColumns(config, QStringLiteral("r_temp4"), {"wc"}, QStringLiteral("误差计算"), QStringLiteral("advs4"));
    // The allowance, largest values and verdicts of the indication points.
    SetDerivedFields(config, QStringLiteral("r_temp4"), {QStringLiteral("fbl"), QStringLiteral("scz0"), QStringLiteral("scz3"), QStringLiteral("scz4"), QStringLiteral("scz5"), QStringLiteral("sz6")});
    // Every figure "误差计算" writes follows from the cycles, class, range, resolution and the
    // indication readings.
    config.derive = DeriveGenerator;
    return config;
}

// --- the editor's part ----------------------------------------------------------------------------

Tfmbzylfsqbj::Tfmbzylfsqbj(VerificationEditor &editor)
    : TestPages(editor, QStringLiteral("bzylfsqTestPages"))
{
    QWidget *indication = addMethodPage(Indication, QStringLiteral("示值检定"), QStringLiteral("误差计算"),
                                        QStringLiteral("advs4"));
    // The cells the computation reads as numbers, refused by a save at their place as it refuses them.
    editor.addNumberGrid(gridOf(Indication), GeneratorNumberCells());
    AddPageFields(editor, indication, {"scz3", "sz6", "scz0", "fbl", "scz5", "scz4"}, -1, 2);
    static_cast<QVBoxLayout *>(indication->layout())->addWidget(new QLabel(QStringLiteral("零位漂移"), indication));
    AddPageFields(editor, indication, {"tszd1", "tszd2", "tszd3", "tszd4", "tszd5", "ljrlwd1"}, -1, 6);
    QWidget *stability = addMethodPage(Stability, QStringLiteral("控制稳定性"), QStringLiteral("误差计算"),
                                       QStringLiteral("advs2"));
    AddPageFields(editor, stability, {"sz7", "sz5"}, -1, 2);
    QWidget *riseFall = addMethodPage(RiseFall, QStringLiteral("升/降压过程"), QStringLiteral("数据计算"),
                                      QStringLiteral("advs3"));
    AddPageFields(editor, riseFall, {"scz1", "sz3", "tszd9", "lmd"}, -1, 2);
    editor.addNumberGrid(gridOf(Stability), GeneratorStabilityNumberCells());
    editor.addNumberGrid(gridOf(RiseFall), GeneratorRiseFallNumberCells());
    // Every reading is typed: the runs, and the points and computations of the pages filled by
    // hand, stay disabled. The rise and fall page names its buttons in its own order.
    buttonOf(Indication, Run)->setEnabled(false);
    for (int page : {Stability, RiseFall})
        for (Step step : {Points, Run, Compute})
            buttonOf(page, step)->setEnabled(false);
    buttonOf(Indication, Points)->setObjectName(QStringLiteral("RzBitBtn12"));
    buttonOf(Indication, Run)->setObjectName(QStringLiteral("RzBitBtn3"));
    buttonOf(Indication, Compute)->setObjectName(QStringLiteral("RzBitBtn13"));
    if (auto *bar = qobject_cast<QHBoxLayout *>(static_cast<QVBoxLayout *>(riseFall->layout())->itemAt(0)->layout())) {
        bar->removeWidget(buttonOf(RiseFall, Run));
        bar->insertWidget(0, buttonOf(RiseFall, Run));
    }

    if (auto *range = qobject_cast<QLineEdit *>(editor.control(QStringLiteral("lc"))))
        range->setReadOnly(true);
    PickOnly(editor, QStringLiteral("xmlx"));
    BindFromFieldListOnly(editor, {"jlbh", "jdff", "sfsj", "lcdw", "scz3", "sz6", "scz0", "scz4", "sz7", "scz1", "sz3"});

    if (auto *type = qobject_cast<QComboBox *>(editor.control(QStringLiteral("jdff"))))
        connect(type, &QComboBox::currentTextChanged, this, [this] {
            if (live_)
                ApplyMethod();
        });
    if (auto *resolution = qobject_cast<QComboBox *>(editor.control(QStringLiteral("scz2"))))
        connect(resolution, &QComboBox::currentTextChanged, this, [this] {
            if (live_)
                ChangeResolution();
        });
}

Tfmbzylfsqbj *Tfmbzylfsqbj::of(VerificationEditor &editor)
{
    return editor.findChild<Tfmbzylfsqbj *>(QStringLiteral("bzylfsqTestPages"), Qt::FindDirectChildrenOnly);
}

QString Tfmbzylfsqbj::ValueFormat() const
{
    return pressure::ValueFormat(text("scz2"));
}

void Tfmbzylfsqbj::reload()
{
    live_ = false;
    SetCycles();
    TestPages::reload();
    live_ = true;
}

void Tfmbzylfsqbj::SetCycles()
{
    // Fixed while the editor is open; the hidden cycles box (xszbdl) is blank in most records.
    cycleCount_ = CycleCountOf(text("xszbdl"));
}

void Tfmbzylfsqbj::ApplyMethod()
{
    // A new record or a copy takes the basis of its device type; an edited one keeps its own.
    if (editor().EditMode != 0)
        return;
    const QString basis = GeneratorBasisFor(text("jdff"));
    if (!basis.isEmpty())
        editor().setFieldText(QStringLiteral("yjwj"), basis);
}

void Tfmbzylfsqbj::RenderGrid(Page page)
{
    QTableWidget *grid = gridOf(page);
    const QString unit = text("lcdw");
    struct Layout {
        const char *memory;
        const QStringList *columns;
        int columnCount, headerRows, minimumRows;
        void (*headers)(QTableWidget *, const QString &);
    };
    static const Layout layouts[] = {
        {"r_temp4", &kIndicationColumns, kGeneratorColumns, kGeneratorHeaderRows, 1, &drawIndicationHeaders},
        {"r_temp", &kStabilityColumns, kGeneratorStabilityColumns, kGeneratorStabilityHeaderRows,
         kGeneratorFixedDataRows, &drawStabilityHeaders},
        {"r_temp3", &kRiseFallColumns, kGeneratorRiseFallColumns, kGeneratorRiseFallHeaderRows,
         kGeneratorFixedDataRows, &drawRiseFallHeaders},
    };
    const Layout &layout = layouts[page];
    const MemoryTable &rows = *editor().memoryTable(QLatin1String(layout.memory));
    // The typed grids hold five rows; rows a record brought beyond them are shown, not dropped.
    ResetGrid(grid, layout.columnCount, layout.headerRows + std::max(layout.minimumRows, rows.rowCount()),
              layout.headerRows);
    layout.headers(grid, unit);
    const QString format = ValueFormat();
    DrawRows(grid, layout.headerRows, rows, *layout.columns,
             [&format](int, const QString &stored) { return gridtexts::ShownValue(format, stored); });
    for (int r = layout.headerRows; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            GridItem(grid, r, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void Tfmbzylfsqbj::ChangeResolution()
{
    // From the grid as it stands: the readings typed since the points were set, and the means,
    // are drawn again in the new format, padded but never rounded, instead of being dropped; a
    // mean then asks for "误差计算" where the new format gives it otherwise.
    const QString format = ValueFormat();
    ReformatCells(gridOf(Indication), kGeneratorHeaderRows,
                  [&format](int, const QString &cell) { return gridtexts::PaddedValue(format, cell); });
}

bool Tfmbzylfsqbj::ReadGrid()
{
    // The mean column is kept as a number: a cell that is none is refused before the save
    // begins, naming it, and nothing is read or written.
    const Outcome checked = CheckGeneratorGrid(GridCells(gridOf(Indication)));
    if (!checked.ok) {
        showRefusal(checked, gridOf(Indication));
        return false;
    }
    VerificationEditor &e = editor();
    ReadRows(gridOf(RiseFall), kGeneratorRiseFallHeaderRows, kRiseFallColumns, true, -1,
             e.memoryTable(QStringLiteral("r_temp3")));
    ReadRows(gridOf(Stability), kGeneratorStabilityHeaderRows, kStabilityColumns, false, -1,
             e.memoryTable(QStringLiteral("r_temp")));
    ReadRows(gridOf(Indication), kGeneratorHeaderRows, kIndicationColumns, false, kGeneratorMeanColumn,
             e.memoryTable(QStringLiteral("r_temp4")));
    return true;
}

void Tfmbzylfsqbj::setPointsOf(int page)
{
    if (page == Indication)
        SetPoints();
}

void Tfmbzylfsqbj::computeOf(int page)
{
    if (page == Indication)
        ComputeErrors();
}

void Tfmbzylfsqbj::SetPoints()
{
    Outcome checked = CheckCycleCount(cycleCount_, {1, 2, 3});
    if (checked.ok)
        checked = CheckRange(text("lc0"), text("lc1"), text("lcdw"));
    if (!checked.ok) {
        showRefusal(checked);
        return;
    }
    const auto points = AskSidePoints(&editor(), {.lc0 = text("lc0"), .lc1 = text("lc1"), .lcdw = text("lcdw"),
                                                  .negativeCount = kGeneratorPointsPerSide,
                                                  .positiveCount = kGeneratorPointsPerSide});
    if (!points)
        return;
    MemoryTable *rows = editor().memoryTable(QStringLiteral("r_temp4"));
    rows->clearRows();
    for (double point : *points)
        rows->appendRow({GeneralNumberText(point), QStringLiteral("0")});
    RenderGrid(Indication);
}

void Tfmbzylfsqbj::ComputeErrors()
{
    GeneratorFields fields = GeneratorFieldsFrom(fieldText());
    fields.cycleCount = cycleCount_;
    QTableWidget *grid = gridOf(Indication);
    Grid cells = GridCells(grid);
    GeneratorResult result;
    const Outcome outcome = ComputeGeneratorErrors(fields, &cells, &result);
    VerificationEditor &e = editor();
    // A stop is refused whole: the editor puts back whatever was written before it.
    if (!result.scz3.isEmpty()) {
        e.setFieldText(QStringLiteral("scz3"), result.scz3);
        e.setFieldText(QStringLiteral("scz5"), result.scz5);
        e.setFieldText(QStringLiteral("scz0"), result.scz0);
    }
    WriteGridCells(grid, cells);
    if (!outcome.ok) {
        showRefusal(outcome, grid);
        return;
    }
    e.setFieldText(QStringLiteral("sz6"), result.sz6);
    e.setFieldText(QStringLiteral("fbl"), result.fbl);
    e.setFieldText(QStringLiteral("scz4"), result.scz4);
}
