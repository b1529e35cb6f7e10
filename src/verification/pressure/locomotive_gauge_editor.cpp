#include "locomotive_gauge_editor.h"

#include "numtext.h"
#include "point_cells.h"
#include "publicfun.h"
#include "record_store.h"
#include "verification_editor.h"
#include "pressure_gauge_editor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace pressure;

namespace {

const QString kJdcylbTestPage = QStringLiteral("示值检定");
constexpr int kJdcylbColumnWidth = 85;
constexpr int kJdcylbPointerWidth = 40;

// The result panels: common points, other points; each error, hysteresis, tap change and
// pointer difference.
const char *const kJdcylbCommonResults[] = {"scz0", "scz1", "scz2", "jyqd"};
const char *const kJdcylbOtherResults[] = {"sz6", "sz7", "sz3", "jydz"};

} // namespace

namespace pressure {

void RenderLocomotiveGrid(QTableWidget *grid, const MemoryTable &rows, bool duplex, const QString &xh1)
{
    const QString cr = QStringLiteral("\r");
    const int count = rows.rowCount();
    ResetGrid(grid, kLocomotiveColumns, kLocomotiveHeaderRows + (count == 0 ? 1 : count), kLocomotiveHeaderRows);
    SetGridTitle(grid, 0, 0, cr + QStringLiteral("  标准压力"), 2);
    SetGridTitle(grid, 0, 1, QStringLiteral("指针") + cr + QStringLiteral("颜色"), 2);
    SetGridTitle(grid, 0, 2, QStringLiteral("升压"), 1, 2);
    SetGridTitle(grid, 0, 4, QStringLiteral("降压"), 1, 2);
    SetGridTitle(grid, 1, 2, QStringLiteral("轻敲前"));
    SetGridTitle(grid, 1, 3, QStringLiteral("轻敲后"));
    SetGridTitle(grid, 1, 4, QStringLiteral("轻敲前"));
    SetGridTitle(grid, 1, 5, QStringLiteral("轻敲后"));
    SetGridTitle(grid, 0, 6, cr + QStringLiteral("  示值误差"), 2);
    SetGridTitle(grid, 0, 7, cr + QStringLiteral("  回程误差"), 2);
    SetGridTitle(grid, 0, 8, QStringLiteral("  轻敲位移") + cr + QStringLiteral("  变动量"), 2);
    SetGridTitle(grid, 0, 9, QStringLiteral("  两指针") + cr + QStringLiteral("  示值之差"), 2);
    for (int c = 0; c < kLocomotiveColumns; ++c)
        grid->setColumnWidth(c, kJdcylbColumnWidth);
    grid->setColumnWidth(1, kJdcylbPointerWidth);
    // The pointer and the difference belong to duplex gauges only.
    grid->setColumnHidden(1, !duplex);
    grid->setColumnHidden(kLocomotiveDifferenceColumn, !duplex);

    const QStringList columns = LocomotiveGridColumns();
    for (int i = 0; i < (count == 0 ? 1 : count); ++i) {
        const int r = kLocomotiveHeaderRows + i;
        for (int c = 0; c < kLocomotiveColumns; ++c)
            SetGridText(grid, r, c, QString());
        if (count == 0)
            break;
        if (duplex) {
            if (i % 2 == 0 && i + 1 < count) {
                grid->setSpan(r, 0, 2, 1);
                grid->setSpan(r, kLocomotiveDifferenceColumn, 2, 1);
            }
            SetGridText(grid, r, 1, LocomotivePointerColour(i));
        }
        for (int c = 0; c < kLocomotiveColumns; ++c) {
            const QString stored = rows.value(i, columns.at(c));
            if (IsBlank(stored))
                continue;
            // A stored text that is no number (typed before, or by another program) is shown
            // as it is rather than refusing to open the record; column 1 names the pointer.
            SetGridText(grid, r, c, c == 1 ? stored : gridtexts::ShownValue(xh1, stored));
        }
    }
}

void ReadLocomotiveGrid(const QTableWidget *grid, MemoryTable *rows)
{
    // Every cell as it stands: the pointer difference keeps the decimals it was written with.
    ReadRows(grid, kLocomotiveHeaderRows, LocomotiveGridColumns(), false, -1, rows);
}

} // namespace pressure

VerificationConfig JdcylbConfig()
{
    VerificationConfig config = PressureFamilyConfig();
    config.listName = QStringLiteral("Tfmjdcylb");
    config.listCaption = QStringLiteral("机车车辆专用压力表");
    config.editorName = QStringLiteral("fmjdcylbbj");
    config.editorCaption = QStringLiteral("机车车辆专用压力表");
    config.djlx = kLocomotiveGauge;
    config.verdictItems = LocomotiveVerdictItems();
    // No class is chosen here, so the verdict items never carry one.
    config.verdictsFollowClass = false;
    // jydz and jyqd hold the pointer differences here, not insulation texts. The range is in
    // kPa (the page shows it beside the range), and a new record says so: the point setting
    // needs a unit and the page has no control for it.
    config.defaults = {{QStringLiteral("zdyxwc"), QStringLiteral("合格")},
                       {QStringLiteral("jdff"), kOrdinaryGauge},
                       {QStringLiteral("jydz"), QVariant()},
                       {QStringLiteral("jyqd"), QVariant()},
                       {QStringLiteral("lcdw"), QStringLiteral("kPa")}};
    config.listColumns.removeIf([](const ListColumn &c) { return c.field == QLatin1String("jdff"); });

    using K = FieldKind;
    using P = FieldPage;
    // The page has no unit, MPE, device type or insulation controls: those columns travel in
    // the record unseen (or, jydz and jyqd, as results on the test page).
    QList<EditorField> common = PressureCommonFields();
    common.removeIf([](const EditorField &f) {
        for (const char *column : {"lcdw", "jddj", "jdff", "jydz", "jyqd"})
            if (f.column == QLatin1String(column))
                return true;
        return false;
    });
    const QList<EditorField> basic{
        ModuleField("xh1", "RzDBComboBox9", QStringLiteral("精度"), 172, K::Combo, P::Basic,
                    {QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("0.00"), QStringLiteral("0.000"),
                     QStringLiteral("0.0000")}),
        ModuleField("szsg", "RzDBCheckBox7", QStringLiteral("是"), 524, K::Check, P::Basic),
    };
    const QList<EditorField> conclusion{
        ModuleField("zdyxwc", "RzDBEdit9", QStringLiteral("零位"), 114, K::Edit, P::Conclusion),
    };
    config.fields = WithModuleFields(common, basic, conclusion);
    // On the test page, created there.
    config.fields << ModuleField("scz0", "RzDBEdit31", QStringLiteral("最大示值误差"), 174, K::Edit, P::None)
                  << ModuleField("scz1", "RzDBEdit33", QStringLiteral("最大回程误差"), 176, K::Edit, P::None)
                  << ModuleField("scz2", "RzDBEdit32", QStringLiteral("最大轻敲偏移变动量"), 178, K::Edit, P::None)
                  << ModuleField("jyqd", "RzDBEdit39", QStringLiteral("最大两指针示值之差"), 149, K::Edit, P::None)
                  << ModuleField("sz6", "RzDBEdit20", QStringLiteral("最大示值误差"), 175, K::Edit, P::None)
                  << ModuleField("sz7", "RzDBEdit30", QStringLiteral("最大回程误差"), 177, K::Edit, P::None)
                  << ModuleField("sz3", "RzDBEdit29", QStringLiteral("最大轻敲偏移变动量"), 179, K::Edit, P::None)
                  << ModuleField("jydz", "RzDBEdit38", QStringLiteral("最大两指针示值之差"), 148, K::Edit, P::None);

    // What the fields hold: the numbers and the values picked from a list are checked by 保存.
    MarkFields(config, FieldHolds::Number, {"scz0", "scz1", "scz2", "sz6", "sz7", "sz3"});
    MarkFields(config, FieldHolds::Listed, {"xh1"});
    // Its results: what its buttons write, and what its tests without a computation give.
    MarkResults(config, {"scz0", "scz1", "scz2", "sz6", "sz7", "sz3"});
    UseTestPages<Tfmjdcylbbj>(config);
    // Columns 6 to 9: error, hysteresis, tap change, pointer difference.
    SetComputedColumns(config, QStringLiteral("r_temp4"), {"xz212", "hcwc", "szcz", "wc"}, QStringLiteral("误差计算"),
                       QStringLiteral("advs4"));
    // The largest values and verdicts of the points.
    SetDerivedFields(config, QStringLiteral("r_temp4"), {QStringLiteral("scz0"), QStringLiteral("scz1"), QStringLiteral("scz2"), QStringLiteral("sz3"), QStringLiteral("sz6"), QStringLiteral("sz7")});
    config.derive = DeriveLocomotiveGauge;
    return config;
}

// --- the editor's part ----------------------------------------------------------------------------

Tfmjdcylbbj::Tfmjdcylbbj(VerificationEditor &editor)
    : PressurePages(editor, QStringLiteral("jdcylbTestPages"))
{
    const VerificationConfig &config = editor.config();
    auto field = [&config](const char *column) { return *FindField(config, QLatin1String(column)); };

    QWidget *page = addMethodPage(0, kJdcylbTestPage, QStringLiteral("误差计算"), QStringLiteral("advs4"));
    // The cells the computation reads as numbers, refused by a save at their place as it refuses them.
    editor.addNumberGrid(gridOf(0), VerificationEditor::NumberDescription([this] { return LocomotiveNumberCells(duplex()); }));
    buttonOf(0, Points)->setObjectName(QStringLiteral("RzBitBtn12"));
    QPushButton *run = buttonOf(0, Run);
    run->setObjectName(QStringLiteral("RzBitBtn3"));
    run->setText(QStringLiteral("指示检定"));
    run->setEnabled(false); // readings are typed
    buttonOf(0, Compute)->setObjectName(QStringLiteral("RzBitBtn13"));

    auto *panels = new QHBoxLayout;
    const std::pair<const char *, const char *const *> groups[] = {{"常用点", kJdcylbCommonResults},
                                                                   {"其它点", kJdcylbOtherResults}};
    for (const auto &[title, columns] : groups) {
        auto *box = new QGroupBox(QString::fromUtf8(title), page);
        auto *grid = new QGridLayout(box);
        for (int i = 0; i < 4; ++i) {
            const EditorField f = field(columns[i]);
            auto *edit = new QLineEdit(box);
            editor.bindControl(f, edit);
            grid->addWidget(fieldLabel(f, box), i, 0);
            grid->addWidget(edit, i, 1);
        }
        panels->addWidget(box);
    }
    static_cast<QVBoxLayout *>(page->layout())->addLayout(panels);

    verdict_ = addButtonBeside(QStringLiteral("bhgxm"), QStringLiteral("获取"), "RzBitBtn8");
    placeBeside(QStringLiteral("szsg"), new QLabel(QStringLiteral("双针双管"), &editor), true);
    placeUnitBeside(QStringLiteral("lc"), QStringLiteral("kPa"));
    fixRangeAndKind();
    bindFromFieldListOnly({"szsg", "jlbh", "scz0", "scz1", "scz2", "jyqd", "sz6", "sz7", "sz3", "jydz"});

    connect(verdict_, &QPushButton::clicked, this, &Tfmjdcylbbj::DeriveVerdict);
    if (auto *box = qobject_cast<QCheckBox *>(editor.control(QStringLiteral("szsg"))))
        connect(box, &QCheckBox::clicked, this, &Tfmjdcylbbj::duplexClicked);
}

Tfmjdcylbbj *Tfmjdcylbbj::of(VerificationEditor &editor)
{
    return editor.findChild<Tfmjdcylbbj *>(QStringLiteral("jdcylbTestPages"), Qt::FindDirectChildrenOnly);
}

bool Tfmjdcylbbj::duplex() const
{
    return text("szsg") == QLatin1String("1");
}

void Tfmjdcylbbj::reload()
{
    TestPages::reload();
    enableDifferences();
}

void Tfmjdcylbbj::enableDifferences()
{
    for (const char *column : {"jyqd", "jydz"})
        if (QWidget *control = editor().control(QLatin1String(column)))
            control->setEnabled(duplex());
}

void Tfmjdcylbbj::duplexClicked()
{
    // The rows as they stand, readings typed since the points were set included, drawn in the
    // other layout padded to the pattern, never rounded; the computed cells of the old layout
    // are left for 误差计算 to write again.
    ReadLocomotiveGrid(readingGrid(), editor().memoryTable(QStringLiteral("r_temp4")));
    const gridtexts::DrawnAsStored asTyped;
    RenderGrid();
    enableDifferences();
}

void Tfmjdcylbbj::ApplyMethod()
{
    // Every opening, in every mode: the one device type of this module and its basis.
    if (text("jdff") == kOrdinaryGauge)
        editor().setFieldText(QStringLiteral("yjwj"), LocomotiveGaugeBasis());
}

void Tfmjdcylbbj::RenderGrid()
{
    RenderLocomotiveGrid(readingGrid(), *editor().memoryTable(QStringLiteral("r_temp4")), duplex(), text("xh1"));
}

bool Tfmjdcylbbj::ReadGrid()
{
    // The pointer differences are stored as numbers: checked before anything is read or the
    // save begins, so a refused save changes neither the grid nor the database.
    const Outcome checked = CheckLocomotiveGrid(GridCells(readingGrid()), duplex());
    if (!checked.ok) {
        showRefusal(checked, readingGrid());
        return false;
    }
    ReadLocomotiveGrid(readingGrid(), editor().memoryTable(QStringLiteral("r_temp4")));
    return true;
}

void Tfmjdcylbbj::SetPoints()
{
    QStringList points;
    const Outcome outcome = LocomotivePoints(text("lc0"), text("lc1"), text("lcdw"), duplex(), &points);
    if (!outcome.ok) {
        showRefusal(outcome);
        return;
    }
    MemoryTable *rows = editor().memoryTable(QStringLiteral("r_temp4"));
    rows->clearRows();
    for (const QString &point : std::as_const(points))
        rows->appendRow({point});
    RenderGrid();
}

void Tfmjdcylbbj::ComputeErrors()
{
    LocomotiveResult result;
    // Without the duplex tick the pointer differences stay as they are.
    result.jyqd = text("jyqd");
    result.jydz = text("jydz");
    const bool pairs = duplex();
    const QString pattern = text("xh1");
    if (!computeOnGrid(readingGrid(),
                       [&](Grid *cells) { return ComputeLocomotiveErrors(pairs, pattern, cells, &result); }))
        return;
    const QList<QPair<const char *, QString>> fields{
        {"scz0", result.scz0}, {"scz1", result.scz1}, {"scz2", result.scz2}, {"jyqd", result.jyqd},
        {"sz6", result.sz6},   {"sz7", result.sz7},   {"sz3", result.sz3},   {"jydz", result.jydz},
    };
    for (const auto &[column, value] : fields)
        editor().setFieldText(QLatin1String(column), value);
}

void Tfmjdcylbbj::DeriveVerdict()
{
    // No rule derives this module's verdict: the button says so and changes nothing.
    showRefusal(DeriveLocomotiveVerdict());
}
