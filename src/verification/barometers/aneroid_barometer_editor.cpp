#include "aneroid_barometer_editor.h"

#include "barometer_grids.h"
#include "publicfun.h"
#include "record_store.h"
#include "report_fields.h"
#include "verification_editor.h"
#include "pressure_gauge_editor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace barometers;

namespace {

const QString kSetPointRows = QStringLiteral("r_temp1");

constexpr int kTitleRowHeight = 35;
constexpr int kColumnWidth = 95;

const QStringList kVerdicts{QStringLiteral("合格"), QStringLiteral("不合格"), QStringLiteral("符合要求"),
                            QStringLiteral("不符合要求")};

// Rows of a memory table in the grid's column order.
Grid StoredRows(const MemoryTable &table, const QStringList &columns)
{
    Grid rows;
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList row;
        for (const QString &column : columns)
            row << table.value(r, column);
        rows << row;
    }
    return rows;
}

void StoreGridRows(MemoryTable *table, const QStringList &columns, const Grid &rows)
{
    table->clearRows();
    for (const QStringList &row : rows) {
        const int r = table->appendRow();
        for (int c = 0; c < columns.size(); ++c)
            table->setValue(r, columns.at(c), row.value(c));
    }
}

} // namespace

VerificationConfig KhqybConfig()
{
    VerificationConfig config = PressureFamilyConfig();
    config.listName = QStringLiteral("Tfmkhqyb");
    config.listCaption = QStringLiteral("空盒气压表和空盒气压计");
    config.editorName = QStringLiteral("fmkhqybbj");
    config.editorCaption = QStringLiteral("空盒气压表和空盒气压计");
    config.djlx = kAneroidDjlx;
    config.basisRecordKind = QStringLiteral("压力检定");
    config.rangeTextForm = RangeTextForm::Bracketed;
    // No class on this record: the verdicts are chosen, never relabelled.
    config.verdictsFollowClass = false;
    config.verdictGate = VerdictGate::ClassGiven;
    config.verdictClassColumn = QStringLiteral("jddj");
    config.verdictItems = {QStringLiteral("符合要求"), QStringLiteral("不符合要求"), QStringLiteral("合格"),
                           QStringLiteral("不合格")};
    config.defaults = {{QStringLiteral("jdff"), kAneroidDjlx},
                       {QStringLiteral("lcdw"), QStringLiteral("hPa")},
                       {QStringLiteral("scz2"), QStringLiteral("0.00")},
                       {QStringLiteral("scz9"), QStringLiteral("合格")}};
    config.listColumns = {
        {"jdrq", "检定/校准/检测日期"}, {"wtdw", "委托方"},        {"zsbh", "证书编号"},
        {"sbmc", "被检设备|名称"},      {"xhgg", "被检设备|型号"}, {"sbbh", "被检设备|编号"},
        {"zzcj", "被检设备|制造厂家"},  {"jdff", "设备类型"},      {"cjd", "类型|检定"},
        {"cjz", "类型|校准"},           {"cjc", "类型|检测"},      {"jdjl", "检定结论"},
    };
    config.imeColumns = {QStringLiteral("gllb"), QStringLiteral("wtdwdz"), QStringLiteral("sbmc"), QStringLiteral("zzcj"),
                         QStringLiteral("jddd"), QStringLiteral("yjwj"),   QStringLiteral("hjwd"), QStringLiteral("qtyq"),
                         QStringLiteral("wg"),   QStringLiteral("bz")};
    // Bound from the designer's field list only.
    config.noPickControls = {QStringLiteral("RzDBEdit14"),    QStringLiteral("RzDBComboBox4"),
                             QStringLiteral("RzDBComboBox2"), QStringLiteral("RzDBComboBox7"),
                             QStringLiteral("RzDBComboBox3"), QStringLiteral("RzDBComboBox6"),
                             QStringLiteral("RzDBComboBox8"), QStringLiteral("RzDBEdit20"),
                             QStringLiteral("RzDBEdit31"),    QStringLiteral("RzDBButtonEdit5"),
                             QStringLiteral("RzDBEdit44"),    QStringLiteral("RzDBEdit45"),
                             QStringLiteral("RzDBEdit46"),    QStringLiteral("RzDBEdit47"),
                             QStringLiteral("RzDBEdit48")};

    using K = FieldKind;
    using P = FieldPage;
    QList<EditorField> common = PressureCommonFields();
    for (EditorField &f : common) {
        if (f.column == QLatin1String("jdff"))
            f.items = {kAneroidDjlx};
        else if (f.column == QLatin1String("lcdw"))
            f.items = {QStringLiteral("hPa")};
        else if (f.column == QLatin1String("lc"))
            f.label = QStringLiteral("测量量程");
        else if (f.column == QLatin1String("bzbmc"))
            f.label = QStringLiteral("气压标准器");
        else if (f.column == QLatin1String("bzbgg"))
            f.label = QStringLiteral("标准表\n型号规格");
        else if (f.column == QLatin1String("bzbclbqdd"))
            f.label = QStringLiteral("温度计编号");
        else if (f.column == QLatin1String("qtyq"))
            f.label = QStringLiteral("其它要求");
    }
    const QList<EditorField> basic{
        ModuleField("scz6", "RzDBComboBox2", QStringLiteral("设备类型"), 611, K::Combo, P::Basic,
                    {kBarograph, kBarometer}),
    };
    config.fields.clear();
    // No class, allowance, adjustment or standard's range, certificate and validity fields on
    // this record; the insulation fields sit on the panel that is never shown.
    const QStringList absent{"jddj", "cwtz", "ctzq", "ctzh", "bzbclfw", "bzbclbzzsbh", "bzbyxq"};
    for (EditorField f : WithModuleFields(common, basic, {})) {
        if (absent.contains(f.column))
            continue;
        if (f.column == QLatin1String("jydz") || f.column == QLatin1String("jyqd"))
            f.page = P::None;
        config.fields << f;
    }
    // On the test pages, created there.
    config.fields << ModuleField("sz6", "RzDBEdit20", QStringLiteral("t1-t2/℃"), 612, K::Edit, P::None)
                  << ModuleField("scz0", "RzDBEdit31", QStringLiteral("△p1-△p2/hPa"), 613, K::Edit, P::None)
                  << ModuleField("fbl", "RzDBEdit10", QStringLiteral("温度系数/(hPa/℃)"), 614, K::Edit, P::None)
                  << ModuleField("scz3", "RzDBComboBox8", QStringLiteral("温系结论"), 615, K::Combo, P::None, kVerdicts)
                  << ModuleField("bcfs", "RzDBComboBox3", QStringLiteral("间隔点"), 616, K::Combo, P::None,
                                 {QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("50")})
                  << ModuleField("sfsj", "RzDBComboBox6", QStringLiteral("示值结论"), 617, K::Combo, P::None, kVerdicts)
                  << ModuleField("scz9", "RzDBEdit35", QStringLiteral("密封性"), 618, K::Edit, P::None);

    // What the fields hold: the numbers and the values picked from a list are checked by 保存.
    MarkFields(config, FieldHolds::Number, {"sz6", "scz0", "fbl"});
    // Its results: what its buttons write, and what its tests without a computation give.
    MarkResults(config, {"sz6", "scz0", "fbl"});
    UseTestPages<Tfmkhqybbj>(config);
    // The pressure difference of the coefficient grid (5); of the indication grid the pressures,
    // the coefficient's correction and the difference (2, 5, 6, 7), the mean being typed.
    SetComputedColumns(config, kCoefficientRows, {"xz131"}, QStringLiteral("温系计算"), QStringLiteral("advs4"));
    // 温系计算 also writes the temperature difference, the pressure differences' difference and
    // the coefficient, which 误差计算 reads: errors worked with another coefficient are refused.
    config.computedFields << VerificationConfig::ComputedFields{
        {}, {QStringLiteral("sz6"), QStringLiteral("scz0"), QStringLiteral("fbl")}, QStringLiteral("温系计算"),
        QStringLiteral("advs4"), true, {QStringLiteral("lc0"), QStringLiteral("lc1"), QStringLiteral("xh1")}};
    SetComputedColumns(config, kIndicationRows, {"xz12", "xz31", "xz32", "xz41"}, QStringLiteral("误差计算"),
                       QStringLiteral("advs1"));
    // Every figure its two computations write follows from the readings, the coefficient and
    // the formats.
    config.derive = DeriveAneroid;
    return config;
}

// --- the editor's part ----------------------------------------------------------------------------

Tfmkhqybbj::Tfmkhqybbj(VerificationEditor &editor)
    : TestPages(editor, QStringLiteral("khqybTestPages"))
{
    const VerificationConfig &config = editor.config();
    auto field = [&config](const char *column) { return *FindField(config, QLatin1String(column)); };
    auto tagged = [](const EditorField &f, QWidget *parent) {
        auto *label = new QLabel(f.label, parent);
        label->setProperty(reportfields::kTagProperty, f.tag);
        return label;
    };
    auto combo = [&editor](const EditorField &f, bool editable, QWidget *parent) {
        auto *box = new QComboBox(parent);
        box->setEditable(editable);
        box->addItems(f.items);
        box->setCurrentIndex(-1);
        editor.bindControl(f, box);
        return box;
    };

    // "温度系数": the two-row grid, "温系计算" and its results.
    QWidget *coefficient = addMethodPage(Coefficient, QStringLiteral("温度系数"), QStringLiteral("温系计算"),
                                         QStringLiteral("advs4"));
    // The cells the computation reads as numbers, refused by a save at their place as it refuses them.
    editor.addNumberGrid(gridOf(Coefficient), CoefficientNumberCells());
    auto *results = new QWidget(coefficient);
    auto *resultGrid = new QGridLayout(results);
    resultGrid->setContentsMargins(0, 0, 0, 0);
    int at = 0;
    for (const char *column : {"sz6", "scz0", "fbl"}) {
        const EditorField f = field(column);
        auto *edit = new QLineEdit(results);
        editor.bindControl(f, edit);
        resultGrid->addWidget(tagged(f, results), 0, at * 2);
        resultGrid->addWidget(edit, 0, at * 2 + 1);
        ++at;
    }
    resultGrid->addWidget(tagged(field("scz3"), results), 0, at * 2);
    resultGrid->addWidget(combo(field("scz3"), true, results), 0, at * 2 + 1);
    coefficient->layout()->addWidget(results);

    // "示值检定": the step, the points, the indication grid and its verdict.
    QWidget *indication = addMethodPage(Indication, QStringLiteral("示值检定"), QStringLiteral("误差计算"),
                                        QStringLiteral("advs1"));
    editor.addNumberGrid(gridOf(Indication), IndicationNumberCells());
    auto *stepLine = new QHBoxLayout;
    intervalLabel_ = tagged(field("bcfs"), indication);
    interval_ = combo(field("bcfs"), false, indication);
    stepLine->addWidget(intervalLabel_);
    stepLine->addWidget(interval_);
    stepLine->addStretch();
    static_cast<QVBoxLayout *>(indication->layout())->insertLayout(0, stepLine);
    auto *verdictLine = new QHBoxLayout;
    verdictLine->addWidget(tagged(field("sfsj"), indication));
    verdictLine->addWidget(combo(field("sfsj"), false, indication));
    verdictLine->addStretch();
    static_cast<QVBoxLayout *>(indication->layout())->addLayout(verdictLine);

    // Insulation and tightness keep their defaults on a panel that is never shown; a template
    // can still bind them from the designer's field list.
    auto *unseen = new QWidget(&editor);
    unseen->setObjectName(QStringLiteral("Panel9"));
    auto *unseenFields = new QGridLayout(unseen);
    at = 0;
    for (const char *column : {"jydz", "jyqd", "scz9"}) {
        const EditorField f = field(column);
        auto *edit = new QLineEdit(unseen);
        editor.bindControl(f, edit);
        unseenFields->addWidget(tagged(f, unseen), at, 0);
        unseenFields->addWidget(edit, at, 1);
        ++at;
    }
    unseen->hide();

    // Readings are typed: no run, and "温度系数" sets no points.
    for (Page page : {Coefficient, Indication})
        buttonOf(page, Run)->hide();
    buttonOf(Coefficient, Points)->hide();
    for (Page page : {Coefficient, Indication})
        MoveRightOnEnter(gridOf(page));

    if (auto *range = qobject_cast<QLineEdit *>(editor.control(QStringLiteral("lc"))))
        range->setReadOnly(true);
    if (auto *kind = qobject_cast<QComboBox *>(editor.control(QStringLiteral("xmlx"))); kind && kind->lineEdit())
        kind->lineEdit()->setReadOnly(true);
    // The first device type is the module's kind and cannot be typed.
    if (auto *type = qobject_cast<QComboBox *>(editor.control(QStringLiteral("jdff")))) {
        type->setEditable(false);
        connect(type, &QComboBox::currentTextChanged, this, [this] {
            if (live_)
                ApplyMethod();
        });
    }
    if (auto *kind = qobject_cast<QComboBox *>(editor.control(QStringLiteral("scz6"))))
        connect(kind, &QComboBox::currentTextChanged, this, &Tfmkhqybbj::showInterval);
    connect(interval_, &QComboBox::currentTextChanged, this, [this] {
        if (live_)
            IntervalChanged();
    });
}

Tfmkhqybbj *Tfmkhqybbj::of(VerificationEditor &editor)
{
    return editor.findChild<Tfmkhqybbj *>(QStringLiteral("khqybTestPages"), Qt::FindDirectChildrenOnly);
}

void Tfmkhqybbj::reload()
{
    live_ = false;
    TestPages::reload();
    ApplyMethod();
    showInterval();
    live_ = true;
}

bool Tfmkhqybbj::intervalShown() const
{
    return !interval_->isHidden();
}

void Tfmkhqybbj::showInterval()
{
    const bool barograph = text("scz6") == kBarograph;
    interval_->setHidden(barograph);
    intervalLabel_->setHidden(barograph);
}

void Tfmkhqybbj::ApplyMethod()
{
    // A new record and a copy take the basis text; an existing record keeps its own.
    if (editor().EditMode == 0)
        editor().setFieldText(QStringLiteral("yjwj"), kAneroidBasis);
}

void Tfmkhqybbj::RenderGrid(Page page)
{
    const QString format = text("scz2");
    QTableWidget *grid = gridOf(page);
    if (page == Coefficient) {
        const Grid rows = StoredRows(*editor().memoryTable(kCoefficientRows), CoefficientStoredColumns());
        ShowGrid(grid, RenderCoefficientGrid(rows, format), kAneroidHeaderRows,
                 {{0, 0, 1, 3}, {0, 4, 1, 2}});
    } else {
        const Grid rows = StoredRows(*editor().memoryTable(kIndicationRows), IndicationStoredColumns());
        ShowGrid(grid, RenderIndicationGrid(rows, format), kAneroidHeaderRows,
                 {{0, 0, 1, 3}, {0, 4, 1, 3}, {0, 7, 2, 1}, {0, 8, 2, 1}});
    }
    for (int c = 0; c < grid->columnCount(); ++c)
        grid->setColumnWidth(c, kColumnWidth);
    grid->setRowHeight(1, kTitleRowHeight);
}

bool Tfmkhqybbj::ReadGrid()
{
    StoreGridRows(editor().memoryTable(kIndicationRows), IndicationStoredColumns(),
                  DataRows(GridCells(gridOf(Indication)), kAneroidHeaderRows));
    // The temperature test is kept by its place: both rows whenever either holds anything, so
    // readings typed without a 指示值 (which the coefficient does not use) are never dropped
    // and the second temperature never moves up into the first row.
    const Grid cells = GridCells(gridOf(Coefficient));
    bool filled = false;
    for (int r = kAneroidHeaderRows; r < cells.size(); ++r)
        for (const QString &cell : cells.at(r))
            filled = filled || !IsBlank(cell);
    StoreGridRows(editor().memoryTable(kCoefficientRows), CoefficientStoredColumns(),
                  filled ? cells.mid(kAneroidHeaderRows, 2) : Grid());
    return true;
}

void Tfmkhqybbj::setPointsOf(int page)
{
    if (page == Indication)
        SetPoints();
}

void Tfmkhqybbj::computeOf(int page)
{
    if (page == Coefficient)
        ComputeCoefficient();
    else
        ComputeErrors();
}

void Tfmkhqybbj::SetPoints()
{
    QList<double> points;
    if (const Outcome outcome = AneroidPoints(text("lc0"), text("lc1"), text("lcdw"), text("scz6"), text("bcfs"), &points);
        !outcome.ok) {
        showRefusal(outcome);
        return;
    }
    // Readings typed for the earlier points would be saved beside the new points: the operator
    // is asked first, and they go with the old points.
    if (IndicationHasReadings(GridCells(gridOf(Indication)))
        && !ConfirmYesNo(QStringLiteral("重新设定检定点将清除示值检定中已录入的数据，是否继续？")))
        return;
    StoreGridRows(editor().memoryTable(kIndicationRows), IndicationStoredColumns(), IndicationRowsFromPoints(points));
    RenderGrid(Indication);
}

void Tfmkhqybbj::IntervalChanged()
{
    if (const Outcome outcome = pressure::CheckRange(text("lc0"), text("lc1"), text("lcdw")); !outcome.ok) {
        showRefusal(outcome);
        return;
    }
    // The set points have no place in this record; the grid keeps what the operator typed.
    editor().memoryTable(kSetPointRows)->clearRows();
}

void Tfmkhqybbj::ComputeCoefficient()
{
    QTableWidget *grid = gridOf(Coefficient);
    Grid cells = GridCells(grid);
    CoefficientResult result;
    const Outcome outcome = TemperatureCoefficient(text("lc0"), text("lc1"), &cells,
                                                   AneroidValueFormat(text("xh1")), &result);
    WriteGridCells(grid, cells);
    if (result.sz6.isEmpty()) {
        // A stop before both rows were worked is refused whole: the editor puts back whatever
        // was written before it.
        showRefusal(outcome, grid);
        return;
    }
    editor().setFieldText(QStringLiteral("sz6"), result.sz6);
    editor().setFieldText(QStringLiteral("scz0"), result.scz0);
    // Equal temperatures give the two differences and no coefficient: the coefficient of other
    // readings goes (误差计算 then asks for one), and the operator is told why.
    editor().setFieldText(QStringLiteral("fbl"), result.fbl);
    if (!outcome.ok)
        ShowInfo(outcome.message);
}

void Tfmkhqybbj::ComputeErrors()
{
    QTableWidget *grid = gridOf(Indication);
    Grid cells = GridCells(grid);
    const Outcome outcome = IndicationErrors(text("fbl"), &cells, text("scz2"));
    WriteGridCells(grid, cells);
    if (!outcome.ok)
        showRefusal(outcome, grid);
}
