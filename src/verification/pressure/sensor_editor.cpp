/*
 * Describes the static pressure sensor's record as a configuration and runs its test page. The
 * memory table r_temp4 holds the points: SetPoints fills it, RenderGrid draws it into the grid,
 * and ReadGrid builds it anew from the cells, which is how typed readings reach the table. The
 * count kept in cycleCount_ comes from the field xszbdl and has to be current before points are
 * set or a run starts. The zero drift goes its own way, from five fields through a free function
 * into a sixth, without touching table or grid.
 */
#include "sensor_editor.h"

#include "auto_pressure_run.h"
#include "instrument_pages.h"
#include "module_pages.h"
#include "numtext.h"
#include "point_dialogs.h"
#include "publicfun.h"
#include "record_store.h"
#include "verification_editor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

using namespace pressure;

namespace {

const QString kSensorType = QStringLiteral("压力传感器");
// One column for the standard pressure and two strokes for each of three cycles: 1 + 3 * 2 = 7.
constexpr int kSensorColumns = 7;
constexpr int kSensorPointsASide = 5;
// Fields of r_temp4 behind columns 1 to 6: cycle c rising, falling.
const char *const kSensorReadingFields[] = {"xz111", "xz112", "xz121", "xz122", "xz131", "xz132"};
// The zero readings at the marks 0, 15, 30, 45, 60.
const char *const kZeroColumns[] = {"tszd1", "tszd2", "tszd3", "tszd4", "tszd5"};

} // namespace

// Starts from the family's configuration and replaces what differs. The field list is settled in
// steps: the module's fields are merged in, the adjustment boxes taken out, the test page's fields
// appended, and the marks set last, when the columns they name are in the list.
VerificationConfig YlcgqConfig()
{
    VerificationConfig config = InstrumentFamilyConfig(kSensorType);
    config.listName = QStringLiteral("Tfmylcgq");
    config.listCaption = QStringLiteral("压力传感器（静态）");
    config.editorName = QStringLiteral("Tfmylcgqbj");
    config.editorCaption = QStringLiteral("压力传感器（静态）");
    // The readings of szwd_subyljd1 are carried through unchanged; set points are not kept: the
    // grid read-back empties r_temp1, so a save removes the record's szwd_sub2 rows.

    using K = FieldKind;
    using P = FieldPage;
    // The cycle list offers 3 and nothing else, in keeping with the grid, whose heading and
    // reading fields are laid out for three cycles.
    const QList<EditorField> basic{
        ModuleField("sfsj", "RzDBComboBox6", QStringLiteral("准确度\n等级"), 170, K::Combo, P::Basic, SensorClasses()),
        ModuleField("scz2", "RzDBComboBox12", QStringLiteral("分辨力"), 302, K::Combo, P::Basic,
                    {QStringLiteral("0.0"), QStringLiteral("0.00"), QStringLiteral("0.000"), QStringLiteral("0.0000"),
                     QStringLiteral("0.00000"), QStringLiteral("0.000000")}),
        ModuleField("xszbdl", "RzDBComboBox13", QStringLiteral("循环"), 311, K::Combo, P::Basic, {QStringLiteral("3")}),
        ModuleField("scz6", "RzDBComboBox10", QStringLiteral("输出单位"), 312, K::Combo, P::Basic,
                    {QStringLiteral("mA"), QStringLiteral("V"), QStringLiteral("MPa"), QStringLiteral("kPa"),
                     QStringLiteral("Pa"), QStringLiteral("－")}),
    };
    const QList<EditorField> conclusion{
        ModuleField("scz9", "RzDBEdit35", QStringLiteral("密封性"), 304, K::Edit, P::Conclusion),
        ModuleField("zdyxwc", "RzDBComboBox11", QStringLiteral("静压影响"), 309, K::Combo, P::Conclusion,
                    {QStringLiteral("合格"), QStringLiteral("不合格"), QStringLiteral(" ")}),
        ModuleField("l1cz", "RzDBEdit27", QStringLiteral("零位输出值\n(不加压)"), 313, K::Edit, P::Conclusion),
        ModuleField("tszd10", "RzDBEdit51", QStringLiteral("零位输出值\n（加压）"), 314, K::Edit, P::Conclusion),
        ModuleField("tszd11", "RzDBEdit9", QStringLiteral("零位2"), 315, K::Edit, P::Conclusion),
        ModuleField("tszd12", "RzDBEdit32", QStringLiteral("零位3"), 316, K::Edit, P::Conclusion),
        ModuleField("l1wc", "RzDBEdit55", QStringLiteral("零位变化实际"), 317, K::Edit, P::Conclusion),
        ModuleField("sz7", "RzDBEdit30", QStringLiteral("灵敏度"), 177, K::Edit, P::Conclusion),
        ModuleField("sz5", "RzDBEdit54", QStringLiteral("周期稳定性"), 183, K::Edit, P::Conclusion),
        ModuleField("lmd", "RzDBEdit11", QStringLiteral("重复性"), 115, K::Edit, P::Conclusion),
        ModuleField("scz1", "RzDBEdit33", QStringLiteral("迟滞"), 176, K::Edit, P::Conclusion),
        ModuleField("sz3", "RzDBEdit29", QStringLiteral("线性"), 179, K::Edit, P::Conclusion),
        ModuleField("tszd9", "RzDBEdit28", QStringLiteral("供电电压"), 146, K::Edit, P::Conclusion),
    };
    config.fields = WithModuleFields(config.fields, basic, conclusion);
    // A sensor record has no adjustment boxes.
    config.fields.removeIf([](const EditorField &f) {
        return f.column == QLatin1String("cwtz") || f.column == QLatin1String("ctzq") || f.column == QLatin1String("ctzh");
    });
    // On the test page, created there.
    config.fields << ModuleField("scz3", "RzDBComboBox15", QStringLiteral("工作直线\n（曲线）方程"), 180, K::Combo, P::None,
                                 {QStringLiteral("线形"), QStringLiteral("端点平移直线"), QStringLiteral("最小二乘直线")})
                  << ModuleField("sz6", "RzDBEdit20", QStringLiteral("基本误差结果"), 175, K::Edit, P::None)
                  << ModuleField("scz0", "RzDBEdit31", QStringLiteral("基本误差值"), 174, K::Edit, P::None)
                  << ModuleField("fbl", "RzDBEdit10", QStringLiteral("基本允差"), 113, K::Edit, P::None)
                  << ModuleField("tszd1", "RzDBEdit34", QStringLiteral("0"), 320, K::Edit, P::None)
                  << ModuleField("tszd2", "RzDBEdit53", QStringLiteral("15"), 321, K::Edit, P::None)
                  << ModuleField("tszd3", "RzDBEdit57", QStringLiteral("30"), 322, K::Edit, P::None)
                  << ModuleField("tszd4", "RzDBEdit58", QStringLiteral("45"), 323, K::Edit, P::None)
                  << ModuleField("tszd5", "RzDBEdit61", QStringLiteral("60"), 324, K::Edit, P::None)
                  << ModuleField("ljrlwd1", "RzDBEdit59", QStringLiteral("零位漂移结果"), 303, K::Edit, P::None);

    // What the fields hold: the numbers and the values picked from a list are checked by 保存.
    MarkFields(config, FieldHolds::Number, {"l1cz", "tszd10", "tszd11", "tszd12", "l1wc", "tszd1", "tszd2", "tszd3",
                                            "tszd4", "tszd5", "ljrlwd1"});
    // Being a combo box does not make a field Listed: scz3, scz6 and zdyxwc are combo boxes too
    // and get no such mark here.
    MarkFields(config, FieldHolds::Listed, {"sfsj", "scz2", "xszbdl"});
    // Its results: what its buttons write, and what its tests without a computation give.
    MarkResults(config, {"l1cz", "tszd10", "tszd11", "tszd12", "l1wc", "sz5", "lmd", "sz3"});
    UseTestPages<Tfmylcgqbj>(config);
    // The zero drift from the zero readings; the grid's results are typed.
    config.computedFields.append({{"tszd1", "tszd2", "tszd3", "tszd4", "tszd5"}, {"ljrlwd1"}, QStringLiteral("计算")});
    // The zero drift follows from the zero readings and the format alone.
    config.derive = DeriveSensor;
    return config;
}

// --- the editor's part ----------------------------------------------------------------------------

Tfmylcgqbj::Tfmylcgqbj(VerificationEditor &editor)
    : InstrumentPages(editor, QStringLiteral("ylcgqTestPages"), kSensorType, QString())
{
    // Nothing on this page is computed but the zero drift, which has its own button.
    button(Compute)->hide();

    auto *results = new QWidget(page());
    auto *resultFields = new QGridLayout(results);
    resultFields->setContentsMargins(0, 0, 0, 0);
    int at = 0;
    for (const char *column : {"scz3", "sz6", "scz0", "fbl"})
        addPageField(column, resultFields, 0, at++);
    resultFields->addWidget(new QLabel(QStringLiteral("零位漂移"), results), 1, 0);
    at = 0;
    // The array's order is also the order of the marks, and ComputeZeroDrift reads the fields
    // through the same array, so both stay in step.
    for (const char *column : kZeroColumns)
        addPageField(column, resultFields, 2, at++);
    addPageField("ljrlwd1", resultFields, 3, 0);
    zeroDrift_ = new QPushButton(QStringLiteral("计算"), results);
    zeroDrift_->setObjectName(QStringLiteral("RzBitBtn9"));
    // In a dialog Qt lets Enter press an auto-default button; without this line Enter in a reading
    // could start the computation.
    zeroDrift_->setAutoDefault(false);
    resultFields->addWidget(zeroDrift_, 3, 2);
    page()->layout()->addWidget(results);
    editor.addNumberGrid(grid(), SensorNumberCells());

    if (auto *range = qobject_cast<QLineEdit *>(editor.control(QStringLiteral("lc"))))
        range->setReadOnly(true);
    for (const char *column : {"jdff", "sfsj", "xszbdl"})
        PickOnly(editor, QLatin1String(column));
    placeBeside(QStringLiteral("xszbdl"), new QLabel(QStringLiteral("次"), &editor));
    auto *note = new QLabel(QStringLiteral("蓝色部分，适用差压传感器"), &editor);
    note->setStyleSheet(QStringLiteral("color: grey"));
    placeBeside(QStringLiteral("zdyxwc"), note);
    // These six captions are the blue part that the grey note speaks of, as applying to
    // differential pressure sensors; a field added here or dropped changes what the note covers.
    for (const char *column : {"zdyxwc", "l1cz", "tszd10", "tszd11", "tszd12", "l1wc"})
        if (QLabel *label = editor.label(QLatin1String(column)))
            label->setStyleSheet(QStringLiteral("color: blue"));
    BindFromFieldListOnly(editor, {QStringLiteral("jdff"), QStringLiteral("sfsj"), QStringLiteral("lcdw"),
                                   QStringLiteral("scz6"), QStringLiteral("xszbdl"), QStringLiteral("scz3"),
                                   QStringLiteral("sz6"), QStringLiteral("scz0"), QStringLiteral("sz7"),
                                   QStringLiteral("scz1"), QStringLiteral("sz3"), QStringLiteral("jlbh")});

    connect(zeroDrift_, &QPushButton::clicked, this, [this] { runComputation(page(), [this] { ComputeZeroDrift(); }); });
    // A new count needs no redraw, because the grid shows three cycles whatever the count is.
    onComboChange("xszbdl", [this] { SetCycles(); });
    // A new number format redraws every value from the text it was typed, run or loaded with,
    // padded to the format but never rounded, so nothing typed or run since the grid was drawn
    // is lost or changed; the units change the header only.
    onComboChange("scz2", [this] {
        // The format is read once per change and copied into the function below. That function
        // ignores the column, since pressures and readings share one format here; the transmitter
        // has two.
        const QString format = text("scz2");
        ReformatCells(grid(), kSensorTitleRows,
                      [format](int, const QString &shown) { return gridtexts::PaddedValue(format, shown); });
    });
    for (const char *column : {"lcdw", "scz6"})
        onComboChange(column, [this] { renderHeader(); });
}

// The name has to equal the one the constructor passes to its base class. The result is null when
// the editor has no direct child of that name and class.
Tfmylcgqbj *Tfmylcgqbj::of(VerificationEditor &editor)
{
    return editor.findChild<Tfmylcgqbj *>(QStringLiteral("ylcgqTestPages"), Qt::FindDirectChildrenOnly);
}

void Tfmylcgqbj::reload()
{
    // The count is set first, so that it belongs to the loaded record before the base class goes
    // on. It is not left to the combo box, which reports a change only if its text differs.
    SetCycles();
    InstrumentPages::reload();
}

void Tfmylcgqbj::SetCycles()
{
    cycleCount_ = CycleCountOf(text("xszbdl"));
}

// Draws from the table alone, so text typed since the last ReadGrid is replaced by what the table
// holds.
void Tfmylcgqbj::RenderGrid()
{
    const MemoryTable &points = *editor().memoryTable(QStringLiteral("r_temp4"));
    // scz2 blank shows the values in general form here, not as "0.00".
    const QString format = text("scz2");
    QTableWidget *g = grid();
    // An empty table still gets one blank row to type in: 10 points make 13 rows, no points make
    // 4.
    ResetGrid(g, kSensorColumns, points.rowCount() + kSensorTitleRows + (points.rowCount() == 0 ? 1 : 0),
              kSensorTitleRows);
    renderHeader();
    for (int r = 0; r < points.rowCount(); ++r) {
        const int row = kSensorTitleRows + r;
        SetGridText(g, row, 0, gridtexts::ShownValue(format, points.value(r, QStringLiteral("bzz"))));
        // Column 0 holds the pressure, so the readings start at 1 and follow the order of
        // kSensorReadingFields; ReadGrid walks the same array, which keeps each reading in its
        // field.
        int column = 1;
        for (const char *name : kSensorReadingFields)
            SetGridText(g, row, column++, gridtexts::ShownValue(format, points.value(r, QLatin1String(name))));
    }
    for (int r = kSensorTitleRows + points.rowCount(); r < g->rowCount(); ++r)
        for (int c = 0; c < kSensorColumns; ++c)
            SetGridText(g, r, c, QString());
}

// Writes titles only, so a change of units can call it without disturbing the readings below.
void Tfmylcgqbj::renderHeader()
{
    QTableWidget *g = grid();
    SetGridTitle(g, 0, 0, QStringLiteral("\r 标准压力值\r    ") + text("lcdw"), kSensorTitleRows, 1);
    SetGridTitle(g, 0, 1, QString(41, u' ') + QStringLiteral("实际输出值 ") + text("scz6"), 1, 6);
    const QString cycles[] = {QStringLiteral("第一次检定 "), QStringLiteral("第二次检定 "), QStringLiteral("第三次检定 ")};
    // Cycle c takes columns 1 + 2c and 2 + 2c: for c = 1 the cycle title starts at column 3 and
    // spans two, with the rising stroke in 3 and the falling one in 4.
    for (int c = 0; c < 3; ++c) {
        SetGridTitle(g, 1, 1 + 2 * c, QString(11, u' ') + cycles[c], 1, 2);
        SetGridTitle(g, 2, 1 + 2 * c, QStringLiteral("  正行程"));
        SetGridTitle(g, 2, 2 + 2 * c, QStringLiteral("  反行程"));
    }
}

// Rebuilds r_temp4 from the cells and reports success in every case; a text that is no number is
// stored as it stands and not refused here.
bool Tfmylcgqbj::ReadGrid()
{
    editor().memoryTable(QStringLiteral("r_temp1"))->clearRows();
    MemoryTable &points = *editor().memoryTable(QStringLiteral("r_temp4"));
    points.clearRows();
    const Grid cells = GridCells(grid());
    for (int r = kSensorTitleRows; r < cells.size(); ++r) {
        // A row without a pressure is dropped with its readings, and later rows move up: with grid
        // row 4 blank, rows 3 and 5 become table rows 0 and 1.
        if (IsBlank(cells[r].value(0)))
            continue; // no standard value, no point
        const int row = points.appendRow();
        // Every cell is kept whole: the columns are text without a width, and a reading cut short
        // on save would be a different reading.
        points.setValue(row, QStringLiteral("bzz"), cells[r].value(0));
        int column = 1;
        for (const char *name : kSensorReadingFields)
            points.setValue(row, QLatin1String(name), cells[r].value(column++));
    }
    return true;
}

// Check, dialog, table, grid, in that order: a refusal or a cancelled dialog leaves the points as
// they were, while a confirmed one clears them together with their readings.
void Tfmylcgqbj::SetPoints()
{
    const Outcome checked = CheckSensorPointSetting(cycleCount_, text("lc0"), text("lc1"), text("lcdw"));
    if (!checked.ok) {
        showRefusal(checked);
        return;
    }
    const auto chosen = AskSidePoints(&editor(), {.lc0 = text("lc0"), .lc1 = text("lc1"), .lcdw = text("lcdw"),
                                                  .negativeCount = kSensorPointsASide,
                                                  .positiveCount = kSensorPointsASide});
    if (!chosen)
        return;
    MemoryTable &points = *editor().memoryTable(QStringLiteral("r_temp4"));
    points.clearRows();
    // Pressures are stored as plain numbers and not in the format scz2; RenderGrid formats them on
    // drawing, so the chosen format does not shape the stored value.
    for (double point : *chosen) {
        const int row = points.appendRow();
        points.setValue(row, QStringLiteral("bzz"), GeneralNumberText(point));
        points.setValue(row, QStringLiteral("dlz"), QStringLiteral("0"));
    }
    RenderGrid();
}

void Tfmylcgqbj::RunProcess()
{
    AutoRunInput input;
    input.config = SensorRunConfig();
    input.layout = SensorRunLayout();
    input.cycleCount = cycleCount_;
    // Counted in the table, not in the grid, so rows typed by hand count once ReadGrid has taken
    // them over.
    input.pointCount = editor().memoryTable(QStringLiteral("r_temp4"))->rowCount();
    input.outputUnit = text("scz6");
    const AutoRunResult result = RunAutomaticPressure(&editor(), grid(), input);
    if (result.end == AutoRunEnd::Refused)
        showRefusal(result.refusal);
}

// Leaves ljrlwd1 unchanged on a refusal, since the field is set after the check.
void Tfmylcgqbj::ComputeZeroDrift()
{
    QStringList readings;
    for (const char *column : kZeroColumns)
        readings << text(column);
    QString drift;
    // The namespace is needed: inside the class the plain name finds the member function, which
    // takes no arguments, and the call would not compile.
    const Outcome outcome = pressure::ComputeZeroDrift(readings, text("scz2"), &drift);
    if (!outcome.ok) {
        showRefusal(outcome);
        return;
    }
    editor().setFieldText(QStringLiteral("ljrlwd1"), drift);
}
