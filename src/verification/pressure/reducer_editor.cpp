#include "reducer_editor.h"

#include "module_pages.h"
#include "point_dialogs.h"
#include "pressure_grids.h"
#include "publicfun.h"
#include "record_store.h"
#include "sensor_math.h"
#include "verification_editor.h"
#include "pressure_gauge_editor.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace pressure;

namespace {

// The memory columns behind the six grid columns of each gauge: standard pressure, readings
// after tapping (rising, falling), pointer movement on tapping (rising, falling), hysteresis.
const QStringList kHighColumns = ReducerHighColumns();
const QStringList kLowColumns = ReducerLowColumns();

// What each gauge's page holds: its grid's memory table, its limits, its range text, and the
// fields its computation writes (allowed error, hysteresis, tap shift, indication error).
struct ReducerGaugePage {
    const char *memory;
    const QStringList *columns;
    const char *lower, *upper, *range;
    const char *allowed, *hysteresis, *tapShift, *indicationError;
    const char *pointsButton, *computeButton;
};
const ReducerGaugePage kGaugePages[] = {
    {"r_temp4", &kHighColumns, "sz6", "scz0", "fbl", "sz7", "tszd1", "tszd2", "scz4", "RzBitBtn12", "RzBitBtn13"},
    {"r_temp", &kLowColumns, "lc0", "lc1", "lc", "scz6", "ljrlwd1", "tszd9", "tszd5", "RzBitBtn14", "RzBitBtn16"},
};

void drawReducerHeaders(QTableWidget *grid)
{
    SetGridTitle(grid, 0, 0, QStringLiteral("\r  标准压力"), 2, 1);
    SetGridTitle(grid, 0, 1, QStringLiteral("   被校表轻敲后的示值"), 1, 2);
    SetGridTitle(grid, 0, 3, QStringLiteral("    轻敲指针变动量"), 1, 2);
    SetGridTitle(grid, 0, 5, QStringLiteral("\r  回程误差"), 2, 1);
    for (int c : {1, 3}) {
        SetGridTitle(grid, 1, c, QStringLiteral("  升压"));
        SetGridTitle(grid, 1, c + 1, QStringLiteral("  降压"));
    }
}

} // namespace

VerificationConfig QtjyqConfig()
{
    VerificationConfig config = PressureFamilyConfig();
    config.listName = QStringLiteral("Tfmqtjyq");
    config.listCaption = QStringLiteral("带弹簧管压力表的气体减压器");
    config.editorName = QStringLiteral("Tfmqtjyqbj");
    config.editorCaption = config.listCaption;
    config.djlx = kGasReducer;
    // The rows of szwd_submn3 that no page shows: those of the record's own id, saved as
    // exactly five rows.
    DetailTable riseFall{QStringLiteral("szwd_submn3"), QStringLiteral("r_temp3"),
                         {"bzz", "dlz", "xz11", "xz12", "xz13", "xz21", "xz22", "xz23", "wc1", "wc2", "wc3", "hcwc"}};
    riseFall.ownRowsOnly = true;
    riseFall.fixedRows = 5;
    config.detailTables << riseFall;
    config.deleteOrder << riseFall.table;
    // Both range texts are the module's own: bracketed, without the unit.
    config.composeRangeText = false;
    config.defaults = {{"jdff", kGasReducer}, {"lcdw", QStringLiteral("MPa")}, {"jydz", QVariant()}, {"jyqd", QVariant()}};
    config.listColumns.removeIf([](const ListColumn &c) { return c.field == QLatin1String("szsg"); });

    using K = FieldKind;
    using P = FieldPage;
    QList<EditorField> common = PressureCommonFields();
    for (EditorField &f : common) {
        if (f.column == QLatin1String("jdff"))
            f.items = {kGasReducer};
        else if (f.column == QLatin1String("lcdw"))
            f.items = {QStringLiteral("MPa")};
        else if (f.column == QLatin1String("jydz"))
            f.label = QStringLiteral("安全阀检查");
        else if (f.column == QLatin1String("lc"))
            f.label = QStringLiteral("测量量程");
    }
    const QList<EditorField> basic{
        ModuleField("sfsj", "RzDBComboBox6", QStringLiteral("准确度\n等级"), 170, K::Combo, P::Basic, ReducerClasses()),
        ResolutionField(),
    };
    const QList<EditorField> conclusion{
        ModuleField("scz9", "RzDBEdit35", QStringLiteral("密封性"), 302, K::Edit, P::Conclusion),
    };
    // The module's fields where the common ones place them; then neither the allowed error,
    // the adjustment boxes nor the insulation strength, and the low gauge's range on its page.
    config.fields = OnTestPages(WithoutColumns(WithModuleFields(common, basic, conclusion),
                                               {"jddj", "cwtz", "ctzq", "ctzh", "jyqd"}),
                                {"lc0", "lc1", "lc"});
    // The two gauge pages create these.
    config.fields << ModuleField("scz3", "RzDBEdit62", QStringLiteral("编号"), 310, K::Edit, P::None)
                  << ModuleField("sz6", "RzDBEdit20", QStringLiteral("量程下限"), 311, K::Edit, P::None)
                  << ModuleField("scz0", "RzDBEdit31", QStringLiteral("量程上限"), 312, K::Edit, P::None)
                  << ModuleField("fbl", "RzDBEdit10", QStringLiteral("量程范围"), 313, K::Edit, P::None)
                  << ModuleField("sz7", "RzDBEdit49", QStringLiteral("高压允许误差"), 314, K::Edit, P::None)
                  << ModuleField("tszd1", "RzDBEdit34", QStringLiteral("回程误差"), 315, K::Edit, P::None)
                  << ModuleField("tszd2", "RzDBEdit53", QStringLiteral("轻敲移位"), 316, K::Edit, P::None)
                  << ModuleField("tszd3", "RzDBEdit57", QStringLiteral("指针偏转平稳性"), 317, K::Edit, P::None)
                  << ModuleField("scz5", "RzDBEdit37", QStringLiteral("零位"), 318, K::Edit, P::None)
                  << ModuleField("scz4", "RzDBEdit36", QStringLiteral("示值误差"), 319, K::Edit, P::None)
                  << ModuleField("sz5", "RzDBEdit54", QStringLiteral("编号"), 320, K::Edit, P::None)
                  << ModuleField("scz6", "RzDBEdit9", QStringLiteral("低压允许误差"), 324, K::Edit, P::None)
                  << ModuleField("ljrlwd1", "RzDBEdit59", QStringLiteral("回程误差"), 325, K::Edit, P::None)
                  << ModuleField("tszd9", "RzDBEdit28", QStringLiteral("轻敲移位"), 326, K::Edit, P::None)
                  << ModuleField("lmd", "RzDBEdit11", QStringLiteral("指针偏转平稳性"), 327, K::Edit, P::None)
                  << ModuleField("tszd4", "RzDBEdit58", QStringLiteral("零位"), 328, K::Edit, P::None)
                  << ModuleField("tszd5", "RzDBEdit61", QStringLiteral("示值误差"), 329, K::Edit, P::None);

    // What the fields hold: the numbers and the values picked from a list are checked by 保存.
    MarkFields(config, FieldHolds::Number, {"sz6", "scz0", "tszd1", "tszd2", "scz4", "ljrlwd1", "tszd9", "tszd5"});
    MarkFields(config, FieldHolds::Listed, {"sfsj", "scz2"});
    // Its results: what its buttons write, and what its tests without a computation give.
    MarkResults(config, {"sz7", "tszd1", "tszd2", "scz4", "scz6", "ljrlwd1", "tszd9", "tszd5"});
    UseTestPages<Tfmqtjyqbj>(config);
    // Column 5 of each gauge's grid: the hysteresis of the row.
    SetComputedColumns(config, QStringLiteral("r_temp4"), {"wc"}, QStringLiteral("误差计算"), QStringLiteral("advs4"));
    SetComputedColumns(config, QStringLiteral("r_temp"), {"hcwc"}, QStringLiteral("误差计算"), QStringLiteral("advs2"));
    // What each gauge's 误差计算 writes beside its rows: the allowance, the hysteresis, the tap
    // shift and the indication error.
    for (const ReducerGaugePage &page : kGaugePages)
        SetDerivedFields(config, QLatin1String(page.memory),
                         {QLatin1String(page.allowed), QLatin1String(page.hysteresis), QLatin1String(page.tapShift),
                          QLatin1String(page.indicationError)});
    config.derive = DeriveReducer;
    return config;
}

// --- the editor's part ----------------------------------------------------------------------------

Tfmqtjyqbj::Tfmqtjyqbj(VerificationEditor &editor)
    : TestPages(editor, QStringLiteral("qtjyqTestPages"))
{
    const QStringList tops[] = {{"scz3", "sz6", "scz0", "fbl", "sz7"}, {"sz5", "lc0", "lc1", "lc", "scz6"}};
    const QStringList results[] = {{"tszd1", "tszd2", "tszd3", "scz5", "scz4"},
                                   {"ljrlwd1", "tszd9", "lmd", "tszd4", "tszd5"}};
    const QString titles[] = {QStringLiteral("高压"), QStringLiteral("低压")};
    const QString grids[] = {QStringLiteral("advs4"), QStringLiteral("advs2")};
    for (int page : {High, Low}) {
        const ReducerGaugePage &gauge = kGaugePages[page];
        QWidget *widget = addMethodPage(page, titles[page], QStringLiteral("误差计算"), grids[page]);
        // The cells the computation reads as numbers, refused by a save at their place as it refuses them.
        editor.addNumberGrid(gridOf(page), ReducerNumberCells());
        AddPageFields(editor, widget, tops[page], 0);
        AddPageFields(editor, widget, results[page]);
        // Readings are typed: a gauge page has no run.
        buttonOf(page, Run)->hide();
        buttonOf(page, Points)->setObjectName(QLatin1String(gauge.pointsButton));
        buttonOf(page, Compute)->setObjectName(QLatin1String(gauge.computeButton));
        if (auto *range = qobject_cast<QLineEdit *>(editor.control(QLatin1String(gauge.range))))
            range->setReadOnly(true);
        for (const char *limit : {gauge.lower, gauge.upper})
            if (auto *edit = qobject_cast<QLineEdit *>(editor.control(QLatin1String(limit))))
                connect(edit, &QLineEdit::textChanged, this, [this, page] { composeRange(Page(page)); });
    }
    placeUnitBeside(QStringLiteral("sz7"), QStringLiteral("MPa"));
    placeUnitBeside(QStringLiteral("scz6"), QStringLiteral("MPa"));
    for (const char *column : {"jdff", "sfsj", "xmlx"})
        PickOnly(editor, QLatin1String(column));
    BindFromFieldListOnly(editor, {"jlbh", "jdff", "sfsj", "lcdw", "scz3", "sz6", "scz0", "scz4", "tszd5"});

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

Tfmqtjyqbj *Tfmqtjyqbj::of(VerificationEditor &editor)
{
    return editor.findChild<Tfmqtjyqbj *>(QStringLiteral("qtjyqTestPages"), Qt::FindDirectChildrenOnly);
}

void Tfmqtjyqbj::reload()
{
    live_ = false;
    TestPages::reload();
    live_ = true;
}

void Tfmqtjyqbj::composeRange(Page page)
{
    // Only while the record is edited or appended, never while it is only viewed.
    if (!live_ || editor().EditMode == 99)
        return;
    const ReducerGaugePage &gauge = kGaugePages[page];
    editor().setFieldText(QLatin1String(gauge.range), ReducerRangeText(text(gauge.lower), text(gauge.upper)));
}

void Tfmqtjyqbj::ApplyMethod()
{
    // A new record or a copy takes the basis of its device type; an edited one keeps its own.
    if (editor().EditMode == 0 && text("jdff") == kGasReducer)
        editor().setFieldText(QStringLiteral("yjwj"), ReducerBasis());
}

ReducerFields Tfmqtjyqbj::fieldsOf(Page page) const
{
    return ReducerFieldsFrom(page == High ? ReducerGauge::High : ReducerGauge::Low, fieldText());
}

void Tfmqtjyqbj::RenderGrid(Page page)
{
    QTableWidget *grid = gridOf(page);
    const MemoryTable &rows = *editor().memoryTable(QLatin1String(kGaugePages[page].memory));
    ResetGrid(grid, kReducerColumns, kReducerHeaderRows + std::max(1, rows.rowCount()), kReducerHeaderRows);
    drawReducerHeaders(grid);
    const QString resolution = text("scz2");
    // The low-pressure grid shows what is stored; the high-pressure grid its numbers (all but
    // the standard pressure) in the resolution's format.
    DrawRows(grid, kReducerHeaderRows, rows, *kGaugePages[page].columns,
             [page, &resolution](int column, const QString &stored) {
                 return page == High && column > 0 ? gridtexts::ShownValue(resolution, stored) : stored;
             });
}

void Tfmqtjyqbj::ChangeResolution()
{
    // The grid as it stands, typed readings and computed hysteresis included, so a change of
    // the format never drops what the operator typed since the grid was last drawn; the
    // standard pressure stays as it is, the other numbers are padded to the format, never
    // rounded (only 误差计算 writes values at the format).
    const QString resolution = text("scz2");
    ReformatCells(gridOf(High), kReducerHeaderRows, [&resolution](int column, const QString &cell) {
        return column > 0 && column < kReducerColumns ? PaddedValue(resolution, cell) : cell;
    });
}

bool Tfmqtjyqbj::ReadGrid()
{
    // The high-pressure hysteresis is kept as a number: a cell that is none is refused before
    // the save begins, naming it.
    const Outcome checked = CheckReducerHighGrid(GridCells(gridOf(High)));
    if (!checked.ok) {
        showRefusal(checked, gridOf(High));
        return false;
    }
    for (int page : {High, Low})
        // Every cell as it stands: the high gauge's hysteresis keeps the decimals it was written with.
        ReadRows(gridOf(page), kReducerHeaderRows, *kGaugePages[page].columns, false, -1,
                 editor().memoryTable(QLatin1String(kGaugePages[page].memory)));
    return true;
}

void Tfmqtjyqbj::SetPoints(Page page)
{
    const ReducerFields fields = fieldsOf(page);
    const Outcome checked = CheckReducerPointSetting(fields);
    if (!checked.ok) {
        showRefusal(checked);
        return;
    }
    Tfmwlcbj dialog(&editor());
    dialog.elc0->setText(fields.lower);
    dialog.elc1->setText(fields.upper);
    dialog.elcdw->setText(fields.lcdw);
    dialog.ComputePoints();
    if (dialog.exec() != QDialog::Accepted)
        return;
    MemoryTable *rows = editor().memoryTable(QLatin1String(kGaugePages[page].memory));
    rows->clearRows();
    for (int i = 0; i < dialog.PointCount(); ++i)
        rows->appendRow({dialog.PointText(i)});
    RenderGrid(page);
}

void Tfmqtjyqbj::ComputeErrors(Page page)
{
    const ReducerGaugePage &gauge = kGaugePages[page];
    QTableWidget *grid = gridOf(page);
    Grid cells = GridCells(grid);
    ReducerResult result;
    const Outcome outcome = ComputeReducerErrors(fieldsOf(page), &cells, &result);
    // A stop is refused whole: the editor puts back whatever was written before it.
    if (!result.allowed.isEmpty())
        editor().setFieldText(QLatin1String(gauge.allowed), result.allowed);
    WriteGridCells(grid, cells);
    if (!outcome.ok) {
        showRefusal(outcome, grid);
        return;
    }
    editor().setFieldText(QLatin1String(gauge.hysteresis), result.hysteresis);
    editor().setFieldText(QLatin1String(gauge.tapShift), result.tapShift);
    editor().setFieldText(QLatin1String(gauge.indicationError), result.indicationError);
}
