/*
 * Sets up the verification of digital pressure gauges: the module's configuration, the layout of
 * its reading grid and the editor part that joins the two. Readings are held in memory table
 * r_temp4; rendering copies them into the grid and ReadGrid copies them back, while the
 * computations work on the grid's cells directly. The usual path is points, typed readings, point
 * errors, then verdict fields. The arithmetic sits behind the functions of digital_gauge_math.h;
 * the methods here pass in texts and cells, show a refusal, and write fields only after an ok
 * outcome.
 */
#include "digital_gauge_editor.h"

#include "dblink.h"
#include "numtext.h"
#include "point_dialogs.h"
#include "publicfun.h"
#include "record_store.h"
#include "calibrator_state.h"
#include "verification_editor.h"
#include "pressure_gauge_editor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace pressure;

namespace {

const QString kSzyljTestPage = QStringLiteral("常规检定");
// Given to AskSidePoints as both the negative and the positive count.
constexpr int kSzyljPointsPerSide = 5;
constexpr int kSzyljColumnWidth = 64;
// Limits the spin box only; the grid has the columns of two cycles whatever number is chosen.
constexpr int kSzyljMaxCycles = 3;

// The result fields of "常规检定", three to a line: value, result, allowance.
const char *const kSzyljResultLines[][3] = {
    {"scz0", "sz6", "fbl"}, {"scz1", "sz7", "sz5"}, {"scz2", "sz3", "xszbdl"},
    {"scz3", "zdyxwc", "lmd"}, {"ljrlwd1", "ljrlwd2", nullptr},
};

} // namespace

namespace pressure {

// Rebuilds the whole grid, so a cell typed since the last read is replaced by what the table
// holds.
void RenderDigitalGrid(QTableWidget *grid, const MemoryTable &rows)
{
    const QString cr = QStringLiteral("\r");
    const int points = rows.rowCount();
    ResetGrid(grid, kDigitalColumns, kDigitalHeaderRows + (points == 0 ? 1 : points), kDigitalHeaderRows);
    // The last two arguments are the row span and the column span. The spans tile the 4 by 13
    // header: column 0 takes all 4 rows, columns 1 to 4 and 9 to 12 take 1 + 3, columns 5 to 8
    // take 1 + 1 + 1 + 1. A changed span must still leave every column adding up to 4.
    SetGridTitle(grid, 0, 0, cr + QStringLiteral("标准器") + cr + QStringLiteral("示值"), 4);
    SetGridTitle(grid, 0, 1, QStringLiteral("      周期稳定性检定"), 1, 4);
    const QString stability[] = {QStringLiteral("正行程") + cr + QStringLiteral("示值"),
                                 QStringLiteral("反行程") + cr + QStringLiteral("示值"),
                                 QStringLiteral("正行程") + cr + QStringLiteral("示值误差"),
                                 QStringLiteral("反行程") + cr + QStringLiteral("示值误差")};
    for (int i = 0; i < 4; ++i)
        SetGridTitle(grid, 1, 1 + i, cr + stability[i], 3);
    SetGridTitle(grid, 0, 5, QString(20, u' ') + QStringLiteral("示值误差检定"), 1, 8);
    SetGridTitle(grid, 1, 5, QString(13, u' ') + QStringLiteral("压力计示值"), 1, 4);
    SetGridTitle(grid, 2, 5, QStringLiteral("第一次检定"), 1, 2);
    SetGridTitle(grid, 2, 7, QStringLiteral("第二次检定"), 1, 2);
    // Odd columns are up strokes and even ones down strokes: 5 and 6 belong to the first cycle, 7
    // and 8 to the second. WorkDigitalPoint reads the cells by these same numbers.
    for (int c = 5; c <= 8; ++c)
        SetGridTitle(grid, 3, c, c % 2 == 1 ? QStringLiteral("正行程") : QStringLiteral("反行程"));
    const QString results[] = {QStringLiteral("示值误差") + cr + QStringLiteral("最大值"),
                               QStringLiteral("回程误差") + cr + QStringLiteral("最大值"),
                               QStringLiteral("正行程") + cr + QStringLiteral("平均值"),
                               QStringLiteral("反行程") + cr + QStringLiteral("平均值")};
    for (int i = 0; i < 4; ++i)
        SetGridTitle(grid, 1, 9 + i, cr + results[i], 3);
    for (int c = 0; c < kDigitalColumns; ++c)
        grid->setColumnWidth(c, kSzyljColumnWidth);

    // The position of a name in this list is its grid column. ReadDigitalGrid uses the same list,
    // which is what brings each cell back to the column it came from.
    const QStringList columns = DigitalGridColumns();
    // Ten points give 4 + 10 = 14 grid rows. With no points there is still a fifth row, and the
    // test on points fills it with empty text instead of asking the table for a row it does not
    // have.
    for (int r = kDigitalHeaderRows; r < grid->rowCount(); ++r)
        for (int c = 0; c < kDigitalColumns; ++c)
            SetGridText(grid, r, c, points == 0 ? QString() : rows.value(r - kDigitalHeaderRows, columns.at(c)));
}

void ReadDigitalGrid(const QTableWidget *grid, MemoryTable *rows)
{
    // Every cell as it stands: the largest error keeps the decimals its computation wrote.
    ReadRows(grid, kDigitalHeaderRows, DigitalGridColumns(), false, -1, rows);
}

} // namespace pressure

// Starts from the pressure family's configuration and overrides what differs for this device type,
// so a setting not touched here is the family's.
VerificationConfig SzyljConfig()
{
    VerificationConfig config = PressureFamilyConfig();
    config.listName = QStringLiteral("Tfmszylj");
    config.listCaption = QStringLiteral("数字压力计检定");
    config.editorName = QStringLiteral("fmszyljbj");
    config.editorCaption = QStringLiteral("数字压力计检定");
    config.djlx = kDigitalGauge;
    config.verdictItems = VerdictItems();
    config.defaults = {{QStringLiteral("jdff"), kDigitalGauge}};
    config.listColumns.removeIf([](const ListColumn &c) { return c.field == QLatin1String("szsg"); });

    using K = FieldKind;
    using P = FieldPage;
    // Held by value, so narrowing jdff to one item and giving jddj its button changes this
    // module's fields only.
    QList<EditorField> common = PressureCommonFields();
    for (EditorField &f : common) {
        if (f.column == QLatin1String("jdff"))
            f.items = {kDigitalGauge};
        else if (f.column == QLatin1String("jddj"))
            f.button = QStringLiteral("计算"); // ComputeAllowedError
    }
    // The items of sz0 are themselves the format: the chosen text goes trimmed to FormatFloat, so
    // "0.00" gives the computed cells two decimals. The items of sfsj come from the table that
    // also holds the class percentages, so the list offers just the classes the computation can
    // look up.
    const QList<EditorField> basic{
        ModuleField("sfsj", "RzDBComboBox6", QStringLiteral("准确度\n等级"), 170, K::Combo, P::Basic,
                    DigitalGaugeClasses()),
        ModuleField("sz0", "RzDBComboBox2", QStringLiteral("分辨力"), 171, K::Combo, P::Basic,
                    {QStringLiteral("0.0"), QStringLiteral("0.00"), QStringLiteral("0.000"), QStringLiteral("0.0000")}),
    };
    // Of the drift fields only scz9 enters the verdict, where a blank counts as "0"; scz4 to scz8
    // are recorded beside it. Its limit is half the permissible error: with 0.04 allowed, a drift
    // of 0.02 passes and 0.021 fails.
    const QList<EditorField> conclusion{
        ModuleField("bd0", "RzDBComboBox8", QStringLiteral("检定使用介质"), 182, K::Combo, P::Conclusion,
                    {QStringLiteral("空气"), QStringLiteral("氮气"), QStringLiteral("变压器油"), QStringLiteral("药用甘油"),
                     QStringLiteral("乙二醇混合液"), QStringLiteral("水")}),
        ModuleField("scz9", "RzDBEdit35", QStringLiteral("零位漂移"), 185, K::Edit, P::Conclusion),
        ModuleField("scz4", "RzDBEdit36", QStringLiteral("0"), 186, K::Edit, P::Conclusion),
        ModuleField("scz5", "RzDBEdit37", QStringLiteral("15"), 187, K::Edit, P::Conclusion),
        ModuleField("scz6", "RzDBEdit53", QStringLiteral("30"), 188, K::Edit, P::Conclusion),
        ModuleField("scz7", "RzDBEdit57", QStringLiteral("45"), 189, K::Edit, P::Conclusion),
        ModuleField("scz8", "RzDBEdit58", QStringLiteral("60"), 190, K::Edit, P::Conclusion),
    };
    // Assigns the whole list, so the fields appended below have to come after it or they would be
    // lost.
    config.fields = WithModuleFields(common, basic, conclusion);
    // On the test page, created there.
    config.fields << ModuleField("sz4", "RzDBSpinEdit1", QStringLiteral("检定次数"), 173, K::Edit, P::None)
                  << ModuleField("scz0", "RzDBEdit31", QStringLiteral("示值误差值"), 174, K::Edit, P::None)
                  << ModuleField("sz6", "RzDBEdit20", QStringLiteral("示值误差结果"), 175, K::Edit, P::None)
                  << ModuleField("fbl", "RzDBEdit10", QStringLiteral("示值允差"), 113, K::Edit, P::None)
                  << ModuleField("scz1", "RzDBEdit33", QStringLiteral("回程误差值"), 176, K::Edit, P::None)
                  << ModuleField("sz7", "RzDBEdit30", QStringLiteral("回程误差结果"), 177, K::Edit, P::None)
                  << ModuleField("sz5", "RzDBEdit54", QStringLiteral("回程允差"), 183, K::Edit, P::None)
                  << ModuleField("scz2", "RzDBEdit32", QStringLiteral("稳定性"), 178, K::Edit, P::None)
                  << ModuleField("sz3", "RzDBEdit29", QStringLiteral("稳定性结果"), 179, K::Edit, P::None)
                  << ModuleField("xszbdl", "RzDBEdit28", QStringLiteral("稳定性允差"), 146, K::Edit, P::None)
                  << ModuleField("scz3", "RzDBEdit34", QStringLiteral("静压零位误差"), 180, K::Edit, P::None)
                  << ModuleField("zdyxwc", "RzDBEdit9", QStringLiteral("静压零位结果"), 114, K::Edit, P::None)
                  << ModuleField("lmd", "RzDBEdit11", QStringLiteral("静压零位允差"), 115, K::Edit, P::None)
                  << ModuleField("ljrlwd1", "RzDBEdit59", QStringLiteral("零位漂移结果"), 192, K::Edit, P::None)
                  << ModuleField("ljrlwd2", "RzDBEdit60", QStringLiteral("零位漂移允差"), 193, K::Edit, P::None);

    // What the fields hold: the numbers and the values picked from a list are checked by 保存.
    MarkFields(config, FieldHolds::Number, {"scz9", "scz4", "scz5", "scz6", "scz7", "scz8", "scz0", "scz1", "sz5",
                                            "scz2", "xszbdl", "scz3", "lmd", "ljrlwd2"});
    MarkFields(config, FieldHolds::Listed, {"sz0"});
    // The maximum permissible error, "±0.04MPa" as 计算 writes it, in the range's unit: a text
    // that is no such quantity is refused at its field rather than printed.
    MarkQuantity(config, "jddj", {}, true);
    // Its results: what its buttons write, and what its tests without a computation give.
    MarkResults(config, {"scz0", "sz6", "fbl", "scz1", "sz7", "sz5", "scz2", "sz3", "xszbdl", "lmd", "scz9", "ljrlwd1", "ljrlwd2",
                         "scz3", "scz4", "scz5", "scz6", "scz7", "scz8"});
    UseTestPages<Tfmszyljbj>(config);
    // The allowance its button works from the range and the class: a save refuses it as it was
    // worked with another range or class, and the results worked with another allowance.
    config.computedFields << VerificationConfig::ComputedFields{
        {}, {QStringLiteral("jddj")}, QStringLiteral("计算"), {}, true,
        {QStringLiteral("sfsj"), QStringLiteral("lc0"), QStringLiteral("lc1"), QStringLiteral("lcdw")}};
    // Columns 9 to 12; the period-stability errors (3, 4) are typed.
    SetComputedColumns(config, QStringLiteral("r_temp4"), {"wc", "hcwc", "xz231", "xz232"}, QStringLiteral("误差计算"),
                       QStringLiteral("advs4"));
    // The allowance, largest values, verdicts and failed items of the points.
    SetDerivedFields(config, QStringLiteral("r_temp4"),
                     {QStringLiteral("bhgxm"), QStringLiteral("fbl"), QStringLiteral("ljrlwd1"), QStringLiteral("ljrlwd2"),
                      QStringLiteral("lmd"), QStringLiteral("scz0"), QStringLiteral("scz1"), QStringLiteral("scz2"), QStringLiteral("scz9"),
                      QStringLiteral("sz3"), QStringLiteral("sz5"), QStringLiteral("sz6"), QStringLiteral("sz7"),
                      QStringLiteral("xszbdl")});
    // Works the figures again from a stored record through the same functions the buttons call.
    // The columns and fields declared just above name what it returns, so a result added there
    // needs its name here too.
    config.derive = DeriveDigitalGauge;
    return config;
}

// --- the editor's part ----------------------------------------------------------------------------

Tfmszyljbj::Tfmszyljbj(VerificationEditor &editor)
    : PressurePages(editor, QStringLiteral("szyljTestPages"))
{
    const VerificationConfig &config = editor.config();
    // The lookup is dereferenced at once, so every column asked for must be in config.fields. A
    // name added to kSzyljResultLines therefore needs its ModuleField in SzyljConfig.
    auto field = [&config](const char *column) { return *FindField(config, QLatin1String(column)); };

    // Creates page 0 with its grid and step buttons; the gridOf(0) and buttonOf(0, ...) calls
    // below depend on it.
    QWidget *page = addMethodPage(0, kSzyljTestPage, QStringLiteral("误差计算"), QStringLiteral("advs4"));
    // The cells the computation reads as numbers, refused by a save at their place as it refuses them.
    editor.addNumberGrid(gridOf(0), DigitalGaugeNumberCells());
    moveRightOnEnter(gridOf(0));
    QPushButton *points = buttonOf(0, Points);
    QPushButton *run = buttonOf(0, Run);
    points->setObjectName(QStringLiteral("RzBitBtn12"));
    run->setObjectName(QStringLiteral("RzBitBtn3"));
    run->setText(QStringLiteral("指示检定"));
    buttonOf(0, Compute)->setObjectName(QStringLiteral("RzBitBtn13"));

    // The cycles above the grid (stored only), the results below it.
    auto *cyclesLine = new QHBoxLayout;
    const EditorField cyclesField = field("sz4");
    auto *cycles = new QSpinBox(page);
    // QSpinBox clamps a value set outside its range, so 5 would become 3. Setting the range before
    // binding puts these limits in force from the first value on.
    cycles->setRange(1, kSzyljMaxCycles);
    cyclesLine->addWidget(fieldLabel(cyclesField, page));
    editor.bindControl(cyclesField, cycles);
    cyclesLine->addWidget(cycles);
    cyclesLine->addStretch();
    // The cast is unchecked and relies on the page having a QVBoxLayout. Index 1 puts the line
    // after the layout's first item.
    static_cast<QVBoxLayout *>(page->layout())->insertLayout(1, cyclesLine);
    auto *results = new QWidget(page);
    auto *resultGrid = new QGridLayout(results);
    resultGrid->setContentsMargins(0, 0, 0, 0);
    int line = 0;
    for (const auto &columns : kSzyljResultLines) {
        // The null entry ends a short line, as in the last one with two fields. Each field takes
        // two layout columns, label then edit: the third on a line (i = 2) lands in columns 4 and
        // 5.
        for (int i = 0; i < 3 && columns[i]; ++i) {
            const EditorField f = field(columns[i]);
            auto *edit = new QLineEdit(results);
            editor.bindControl(f, edit);
            resultGrid->addWidget(fieldLabel(f, results), line, i * 2);
            resultGrid->addWidget(edit, line, i * 2 + 1);
        }
        ++line;
    }
    page->layout()->addWidget(results);

    // This button comes from the caption SzyljConfig gives jddj; without that caption there would
    // be no field button to fetch here.
    allowedError_ = editor.fieldButton(QStringLiteral("jddj"));
    allowedError_->setObjectName(QStringLiteral("RzBitBtn22"));
    verdict_ = addButtonBeside(QStringLiteral("bhgxm"), QStringLiteral("获取"), "RzBitBtn8");
    fixRangeAndKind();
    // The class and the device type come from their lists; a stored text outside a list is
    // still shown and kept.
    PickOnly(editor, QStringLiteral("sfsj"));
    PickOnly(editor, QStringLiteral("jdff"));
    bindFromFieldListOnly({"jdff", "sfsj", "lcdw", "jlbh", "sz4", "scz0", "sz6", "scz1", "sz7", "scz2", "sz3", "scz3",
                           "scz9"});

    connect(allowedError_, &QPushButton::clicked, this,
            [this] { runComputation(allowedError_, [this] { ComputeAllowedError(); }); });
    // What 获取 writes is its work, judged from the readings; a refusal writes nothing.
    connect(verdict_, &QPushButton::clicked, this, [this] { runComputation(verdict_, [this] { DeriveVerdict(); }); });
    if (auto *type = qobject_cast<QComboBox *>(editor.control(QStringLiteral("jdff"))))
        connect(type, &QComboBox::currentTextChanged, this, [this] {
            // Lets through only changes made after a reload has finished, so showing a record's
            // own type does not rewrite its basis.
            if (live_)
                ApplyMethod();
        });
}

// Finds the part by the object name its constructor passes on, so the two strings must stay equal.
// The result is null when the editor has no such direct child.
Tfmszyljbj *Tfmszyljbj::of(VerificationEditor &editor)
{
    return editor.findChild<Tfmszyljbj *>(QStringLiteral("szyljTestPages"), Qt::FindDirectChildrenOnly);
}

// While the base class refills the controls live_ is false, and the jdff handler ignores the
// signals this raises. The flag also starts false, so the handler stays idle until the first
// reload is done.
void Tfmszyljbj::reload()
{
    live_ = false;
    TestPages::reload();
    live_ = true;
}

// Reached from methodChanged and from the jdff handler. It replaces whatever yjwj holds, which is
// why the edit mode is tested first.
void Tfmszyljbj::ApplyMethod()
{
    // A new record and a copy start with the basis of their device type; an edited record
    // keeps the one it was saved with.
    if (editor().EditMode == 0 && text("jdff") == kDigitalGauge)
        editor().setFieldText(QStringLiteral("yjwj"), DigitalGaugeBasis());
}

void Tfmszyljbj::RenderGrid()
{
    RenderDigitalGrid(readingGrid(), *editor().memoryTable(QStringLiteral("r_temp4")));
}

// On false, r_temp4 still holds what it held before the call, and the refusal has already been
// shown.
bool Tfmszyljbj::ReadGrid()
{
    // The largest errors are stored as numbers: checked before anything is read or the save
    // begins, so a refused save changes neither the grid nor the database.
    const Outcome checked = CheckDigitalGaugeGrid(GridCells(readingGrid()));
    if (!checked.ok) {
        showRefusal(checked, readingGrid());
        return false;
    }
    ReadDigitalGrid(readingGrid(), editor().memoryTable(QStringLiteral("r_temp4")));
    return true;
}

void Tfmszyljbj::SetPoints()
{
    // An unusable range is refused before the dialog opens, since the points are chosen from it.
    const Outcome checked = CheckRange(text("lc0"), text("lc1"), text("lcdw"));
    if (!checked.ok) {
        showRefusal(checked);
        return;
    }
    const auto points = AskSidePoints(&editor(), {.lc0 = text("lc0"), .lc1 = text("lc1"), .lcdw = text("lcdw"),
                                                  .negativeCount = kSzyljPointsPerSide,
                                                  .positiveCount = kSzyljPointsPerSide});
    // Leaving the dialog without points keeps the present rows and their readings.
    if (!points)
        return;
    MemoryTable *rows = editor().memoryTable(QStringLiteral("r_temp4"));
    // From here the old readings are gone: each new row is given its standard value only, and the
    // remaining cells are to be filled afresh.
    rows->clearRows();
    for (double point : *points)
        rows->appendRow({GeneralNumberText(point)});
    // The grid does not follow the memory table by itself, and a later ReadGrid would write the
    // old cells back over the new points.
    RenderGrid();
}

// Writes no cell in either case. The tests run from left to right, so DeviceId is read only once
// dm and its Link are known to exist.
void Tfmszyljbj::RunProcess()
{
    // The readings are typed; the button only says whether a calibrator is linked.
    if (!dm || !dm->Link || IsBlank(dm->Link->DeviceId))
        ShowInfo(QStringLiteral("设备尚未联机，无法继续！"));
}

void Tfmszyljbj::ComputeErrors()
{
    const QString resolution = text("sz0");
    if (computeOnGrid(readingGrid(), [&](Grid *cells) { return ComputeDigitalGaugeErrors(resolution, cells); }))
        DeriveVerdict();
}

DigitalGaugeFields Tfmszyljbj::gaugeFields() const
{
    return DigitalGaugeFieldsFrom(fieldText());
}

// The allowance is the span times the class percentage: 1.6级 over 0 to 2.5 MPa gives 2.5 × 1.6 /
// 100, written "±0.04MPa". A refusal keeps the present jddj.
void Tfmszyljbj::ComputeAllowedError()
{
    QString jddj;
    const Outcome outcome = ComputeDigitalAllowedError(gaugeFields(), &jddj);
    if (!outcome.ok) {
        showRefusal(outcome);
        return;
    }
    editor().setFieldText(QStringLiteral("jddj"), jddj);
}

void Tfmszyljbj::DeriveVerdict()
{
    DigitalGaugeResult result;
    // Judged from the cells now in the grid, so readings not yet taken into r_temp4 count as well.
    const Outcome outcome = DeriveDigitalGaugeVerdict(gaugeFields(), GridCells(readingGrid()), &result);
    if (!outcome.ok) {
        showRefusal(outcome, readingGrid());
        return;
    }
    // zdyxwc and scz3 are absent because the verdict takes them as input. scz9 is both input and
    // result: a blank drift comes back as "0". bhgxm is replaced as a whole, so an item that now
    // passes disappears from it.
    const QList<QPair<const char *, QString>> fields{
        {"scz0", result.scz0}, {"sz6", result.sz6},         {"fbl", result.fbl},         {"scz1", result.scz1},
        {"sz7", result.sz7},   {"sz5", result.sz5},         {"scz2", result.scz2},       {"sz3", result.sz3},
        {"xszbdl", result.xszbdl}, {"lmd", result.lmd},     {"scz9", result.scz9},       {"ljrlwd1", result.ljrlwd1},
        {"ljrlwd2", result.ljrlwd2}, {"bhgxm", result.bhgxm},
    };
    for (const auto &[column, value] : fields)
        editor().setFieldText(QLatin1String(column), value);
}
