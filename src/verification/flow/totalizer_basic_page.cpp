// The page "基本检测" of the flow-totalizer editor: the instantaneous flow and heat test, the
// accumulated flow and the accumulated heat tests, each a group with its grid and numbered
// buttons wired to the computations, the working-state dialog and the step panels.
#include "totalizer_editor.h"

#include "accumulated_math.h"
#include "dblink.h"
#include "flow_dialogs.h"
#include "flow_lookups.h"
#include "totalizer_grids.h"
#include "publicfun.h"
#include "calibrator_state.h"
#include "totalizer_runs.h"
#include "verification_editor.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace flow;
using gridtexts::Grid;

namespace {

// Holds the points of the instantaneous test alone; the two accumulated tests have no table and
// are kept in the record's fields.
const QString kPointTable = QStringLiteral("szwd_sublljs1");

QPushButton *namedButton(const QString &caption, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

Tfmlljsbj::~Tfmlljsbj()
{
    // Once placed on a page, the quantity box belongs to its parent widget and Qt deletes it with
    // that. Without a parent nothing else would free it, so only that case is handled here.
    if (quantityBox_ && !quantityBox_->parentWidget())
        delete quantityBox_;
}

void Tfmlljsbj::buildBasicTests()
{
    // The page is built before a record is shown. The grids stay without rows until
    // loadBasicTests(), and refreshGrids() uses that as its sign to do nothing.
    const VerificationConfig &config = editor().config();
    auto field = [&config](const char *column) { return *FindField(config, QLatin1String(column)); };
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);

    // A group: the numbered buttons, the group's own controls, the result field, the grid.
    auto group = [&](Group g, const QString &title, const char *result, const QString &gridName, bool menu) {
        auto *box = new QGroupBox(title, page);
        auto *boxLayout = new QVBoxLayout(box);
        auto *line = new QHBoxLayout;
        buttons_[g][Points] = namedButton(QStringLiteral("1.参数设定"), gridName + QStringLiteral("Points"), box);
        line->addWidget(buttons_[g][Points]);
        // Only the instantaneous group has the menu, because it offers two derivations. Its entry
        // in derive_ is therefore not set here, and the connections below use the menu's actions
        // instead.
        if (menu) {
            deriveMenu_ = new QToolButton(box);
            deriveMenu_->setObjectName(gridName + QStringLiteral("Derive"));
            deriveMenu_->setText(QStringLiteral("数据推算"));
            // With InstantPopup a click opens the menu at once; the button has no action of its
            // own that would need a connection.
            deriveMenu_->setPopupMode(QToolButton::InstantPopup);
            auto *popup = new QMenu(deriveMenu_);
            recompute_ = popup->addAction(QStringLiteral("重新计算"));
            keepDensity_ = popup->addAction(QStringLiteral("保留密度"));
            deriveMenu_->setMenu(popup);
            // A volumetric flow unit has no density to keep.
            connect(popup, &QMenu::aboutToShow, this, [this] {
                keepDensity_->setVisible(!editor().fieldText(QStringLiteral("ezhi")).contains(QStringLiteral("m3")));
            });
            line->addWidget(deriveMenu_);
        } else {
            derive_[g] = namedButton(QStringLiteral("2.数据推算"), gridName + QStringLiteral("Derive"), box);
            line->addWidget(derive_[g]);
        }
        buttons_[g][Run] = namedButton(menu ? QStringLiteral("过程执行") : QStringLiteral("3.过程执行"),
                                       gridName + QStringLiteral("Run"), box);
        buttons_[g][Compute] = namedButton(QStringLiteral("4.误差计算"), gridName + QStringLiteral("Compute"), box);
        line->addWidget(buttons_[g][Run]);
        line->addWidget(buttons_[g][Compute]);
        if (menu) {
            // The units of flow and heat sit in the instantaneous group but also matter to the
            // accumulated tests, which read them through the same record fields.
            for (const char *column : {"ezhi", "xxhqc"}) {
                auto *unit = new QComboBox(box);
                unit->addItems(field(column).items);
                editor().bindControl(field(column), unit);
                line->addWidget(unit);
            }
        }
        const EditorField r = field(result);
        auto *label = new QLabel(r.label, box);
        label->setProperty("Tag", r.tag);
        auto *edit = new QLineEdit(box);
        edit->setMaximumWidth(80);
        editor().bindControl(r, edit);
        line->addStretch();
        line->addWidget(label);
        line->addWidget(edit);
        line->addWidget(new QLabel(QStringLiteral("%"), box));
        boxLayout->addLayout(line);
        auto *grid = new QTableWidget(box);
        grid->setObjectName(gridName);
        boxLayout->addWidget(grid, 1);
        // The instantaneous grid gets three parts of the height and each accumulated grid one, so
        // 3 of 5 parts in all.
        layout->addWidget(box, menu ? 3 : 1);
        return grid;
    };
    instant_ = group(Instant, QStringLiteral("瞬时流量"), "sjzdwc", QStringLiteral("advs1"), true);
    // A point's cell typed as no number is refused by a save at its cell, named as the
    // derivation and the errors name it.
    editor().addNumberGrid(instant_, VerificationEditor::NumberDescription(
                                         [this] { return InstantNumberCells(Fields(), kInstantTitleRows); }));
    flowGrid_ = group(AccumulatedFlow, QStringLiteral("累积流量"), "sz1", QStringLiteral("advs2"), false);
    heatGrid_ = group(AccumulatedHeat, QStringLiteral("累积热量"), "sz2", QStringLiteral("advs3"), false);
    // The fields are fetched when the description is asked for, so it follows the record as it is
    // then. The flag selects the flow grid with false and the heat grid with true, as in the other
    // accumulated methods.
    editor().addNumberGrid(flowGrid_, VerificationEditor::NumberDescription(
                                          [this] { return AccumulatedNumberCells(Fields(), false); }));
    editor().addNumberGrid(heatGrid_, VerificationEditor::NumberDescription(
                                          [this] { return AccumulatedNumberCells(Fields(), true); }));
    editor().addTestPage(page, QStringLiteral("基本检测"));

    // What the set-ups, derivations and runs write is theirs, never typed by hand.
    connect(buttons_[Instant][Points], &QPushButton::clicked, this, [this] { buttonWork([this] { SetInstantPoints(); }); });
    connect(recompute_, &QAction::triggered, this, [this] { buttonWork([this] { DeriveInstant(false); }); });
    connect(keepDensity_, &QAction::triggered, this, [this] { buttonWork([this] { DeriveInstant(true); }); });
    connect(buttons_[Instant][Run], &QPushButton::clicked, this, [this] { buttonWork([this] { RunInstant(); }); });
    // The whole page is handed over here, not a single grid as on the auxiliary page, because
    // these errors also depend on fields and cells outside the group's own grid.
    connect(buttons_[Instant][Compute], &QPushButton::clicked, this,
            [this, page] { runComputation(page, [this] { ComputeInstantErrors(); }); });
    // One set of connections serves both tests. The flag heat is captured by value, so each button
    // keeps the value of its own pass through the loop.
    for (Group g : {AccumulatedFlow, AccumulatedHeat}) {
        const bool heat = g == AccumulatedHeat;
        connect(buttons_[g][Points], &QPushButton::clicked, this,
                [this, heat] { buttonWork([this, heat] { SetAccumulatedPoints(heat); }); });
        connect(derive_[g], &QPushButton::clicked, this,
                [this, heat] { buttonWork([this, heat] { DeriveAccumulated(heat); }); });
        connect(buttons_[g][Run], &QPushButton::clicked, this,
                [this, heat] { buttonWork([this, heat] { RunAccumulated(heat); }); });
        connect(buttons_[g][Compute], &QPushButton::clicked, this,
                [this, page, heat] { runComputation(page, [this, heat] { ComputeAccumulatedErrors(heat); }); });
    }
    // The units, the kind, the medium and the algorithm change headings and columns.
    for (const char *column : {"ezhi", "xxhqc", "xxhqcc", "jiezhi", "bd1"})
        if (QComboBox *box = combo(column))
            connect(box, &QComboBox::currentTextChanged, this, &Tfmlljsbj::refreshGrids);
}

QPushButton *Tfmlljsbj::groupButton(Group group, Step step) const
{
    return buttons_[group][step];
}

// Returns a copy of the record's fields as they are now. Changes to the copy reach the editor only
// through StoreFields(), and a copy taken earlier does not see later edits.
TotalizerFields Tfmlljsbj::Fields() const
{
    return TotalizerFieldsFrom(fieldText());
}

void Tfmlljsbj::StoreFields(const TotalizerFields &f)
{
    // Walks the table of columns and member pointers, so a field missing from that table would be
    // silently left out. Only differing texts are written: refreshGrids() calls this from within a
    // combo box's change, and rewriting equal values there would be needless.
    for (const auto &[column, member] : TotalizerFieldColumns()) {
        const QString name = QLatin1String(column);
        if (editor().fieldText(name) != f.*member)
            editor().setFieldText(name, f.*member);
    }
}

Grid Tfmlljsbj::InstantPoints() const
{
    return ReadInstantGrid(instant_);
}

const FlowLookups &Tfmlljsbj::lookups()
{
    // Lookups set from outside take precedence. Otherwise the program's own are created at the
    // first use and kept, so dm must be valid by then.
    if (lookups_)
        return *lookups_;
    if (!ownLookups_)
        ownLookups_ = std::make_unique<ProgramLookups>(*dm);
    return *ownLookups_;
}

TBjb *Tfmlljsbj::link() const
{
    // Asked anew at each call, so a link set from outside takes effect at once. The callers
    // dereference the result, so one of the two must be present.
    return link_ ? link_ : dm->Link;
}

// Translates the row and column of a computation into those of the grid, then shows the message.
// Call it after rendering, with the grid the row belongs to; without a grid the indices are passed
// on unshifted.
void Tfmlljsbj::refuse(const gridtexts::Outcome &outcome, QTableWidget *grid)
{
    gridtexts::Outcome shown = outcome;
    // The composition table comes forward with its component's cell (the first without one).
    if (outcome.field == kGasTable) {
        // The components stand in grid row 1 from column 1 on: component 2 is shown at column 3,
        // and a missing column, -1, at column 1.
        shown.row = 1;
        shown.column = 1 + qMax(0, outcome.column);
        showRefusal(shown, gas_);
        gas_->setFocus();
        return;
    }
    // The rules name a point or data row; the grid shows its title rows above them.
    if (grid && shown.row >= 0) {
        // The accumulated grids have two title rows, so data row 3 is grid row 5 there. A row
        // without a column is shown at column 0.
        shown.row += grid == instant_ ? kInstantTitleRows : 2;
        shown.column = qMax(0, shown.column);
    }
    showRefusal(shown, grid);
    // If the outcome names a field that has a control, the focus is not drawn to the grid.
    if (grid && shown.row >= 0 && !editor().control(outcome.field))
        grid->setFocus();
}

bool Tfmlljsbj::checkRun(const QString &modelMessage)
{
    // An empty message selects the overload with its default text; a caller such as RunOutput()
    // can name its own device requirement. A failure concerns no field or cell, so it is a plain
    // notice and not a refusal.
    const Outcome checked = modelMessage.isEmpty() ? CheckRunLink(*link()) : CheckRunLink(*link(), modelMessage);
    if (!checked.ok)
        ShowInfo(checked.message);
    return checked.ok;
}

// On failure the refusal has already been shown, so callers just return. The temperature may be
// used only when the result is true.
bool Tfmlljsbj::coldJunction(double *temperature)
{
    // If the configuration has no such field, a default quantity form is used instead of
    // dereferencing a null pointer.
    const EditorField *field = FindField(editor().config(), QStringLiteral("hjwd"));
    const Outcome read = ColdJunctionOf(editor().fieldText(QStringLiteral("hjwd")),
                                        field ? QuantityFormOf(*field, QString()) : gridtexts::QuantityForm{}, temperature);
    if (!read.ok)
        refuse(read);
    return read.ok;
}

// --- drawing ------------------------------------------------------------------------------

void Tfmlljsbj::renderInstant(const Grid &points)
{
    const TotalizerFields f = Fields();
    // The headings take their signal and quantity units from the companions located through lc1,
    // and the flow and heat units from the record, so the fields must be stored before this is
    // called.
    const CompanionRows rows = LocateCompanionRows(Companions(), f.lc1);
    InstantUnits units;
    units.flowSignal = rows.flow.signalUnit;
    units.pressure = rows.pressure.unit;
    units.pressureSignal = rows.pressure.signalUnit;
    units.temperature = rows.temperature.unit;
    units.temperatureSignal = rows.temperature.signalUnit;
    units.flowUnit = f.ezhi;
    units.heatUnit = f.xxhqc;
    // While the flag is set, refreshGrids() returns at once, so a change signalled during drawing
    // cannot start another drawing. It is a plain flag and not a counter: the two render methods
    // must run one after the other, not nested.
    rendering_ = true;
    RenderInstantGrid(instant_, points, units, f.heatKind(), f.bd1 == kTwoDensityAlgorithm);
    rendering_ = false;
}

void Tfmlljsbj::renderAccumulated()
{
    const TotalizerFields f = Fields();
    const CompanionRows rows = LocateCompanionRows(Companions(), f.lc1);
    rendering_ = true;
    RenderAccumulatedFlowGrid(flowGrid_, f, rows.flow.signalUnit);
    // The last argument is read from the instantaneous grid as drawn. Where both are redrawn,
    // renderInstant() has to come first, or this heading would show the former text.
    RenderAccumulatedHeatGrid(heatGrid_, f, rows.flow.signalUnit, GridText(instant_, 2, kPressure));
    rendering_ = false;
}

void Tfmlljsbj::refreshGrids()
{
    // Only once a record is shown: while its fields are filled the grids hold nothing yet.
    if (rendering_ || !instant_ || instant_->rowCount() == 0)
        return;
    // Everything typed is read out before anything is drawn, since drawing replaces the cells. The
    // accumulated cells go through the record's fields, because the render methods fetch the
    // fields afresh.
    const Grid points = InstantPoints();
    TotalizerFields f = Fields();
    ReadAccumulatedFlowGrid(flowGrid_, &f);
    ReadAccumulatedHeatGrid(heatGrid_, &f);
    StoreFields(f);
    renderInstant(points);
    renderAccumulated();
}

// --- instantaneous flow and heat ----------------------------------------------------------

void Tfmlljsbj::SetInstantPoints()
{
    TotalizerFields f = Fields();
    Grid points = InstantPoints();
    QString warning;
    // The warning is separate from the outcome: it is shown even when the points were set. A
    // refusal then leaves both the fields and the grid untouched.
    const Outcome outcome = SetInstantaneousPoints(f, Companions(), &points, &warning);
    if (!warning.isEmpty())
        ShowInfo(warning);
    if (!outcome.ok) {
        refuse(outcome);
        return;
    }
    // The fields go first because both render methods read them again, and the accumulated grids
    // follow the instantaneous one, whose text they use.
    StoreFields(f);
    renderInstant(points);
    renderAccumulated();
}

void Tfmlljsbj::DeriveInstant(bool keepDensity)
{
    TotalizerFields f = Fields();
    Grid points = InstantPoints();
    // The variant that keeps the density is not given the composition cells; only the full
    // derivation is.
    const Outcome outcome = keepDensity
                                ? DeriveInstantaneousKeepingDensity(f, Companions(), lookups(), &points)
                                : DeriveInstantaneous(f, Companions(), CompositionCells(), lookups(), &points);
    // The points done before a stop keep their new values.
    StoreFields(f);
    renderInstant(points);
    // The grid is passed so that the row of the refused point is shifted past the title rows.
    if (!outcome.ok)
        refuse(outcome, instant_);
}

void Tfmlljsbj::RunInstant()
{
    if (!checkRun())
        return;
    int measure = 0;
    // Also fills measure, which selects nothing here but is needed to build the run sets further
    // down.
    if (const Outcome outcome = CheckMeasuredRun(*link(), Companions(), &measure); !outcome.ok) {
        refuse(outcome);
        return;
    }
    double junction = 0;
    if (!coldJunction(&junction))
        return;
    Grid points = InstantPoints();
    // The run sets are built from the companions in channel order, unlike the checks above, which
    // take them as listed.
    const QList<Companion> sorted = sortCompanionsByChannel();
    const TotalizerFields f = Fields();
    Tfmsc026 panel(*link(), &editor());
    // The record's ambient temperature is the panel's cold junction; the program's setting stays.
    PrepareRunPanel(panel, f, junction);
    panel.HeatLevel = InstantHeatLevel(f);
    const QList<ChannelStepSet> sets = InstantaneousRunSets(*link(), f, sorted, points, measure);
    // Panel sets count from 1, so sets[0] becomes panel.set(1); the loop after the run reads them
    // back the same way.
    for (int n = 0; n < sets.size(); ++n)
        panel.set(n + 1) = sets[n];
    if (panel.exec() != QDialog::Accepted)
        return;
    QList<ChannelStepSet> back;
    for (int n = 1; n <= panel.setCount(); ++n)
        back << panel.set(n);
    // The readings go into the points read before the panel opened. Cancelling returns earlier, so
    // a broken-off run changes no cell of the grid.
    TakeInstantaneousReadings(back, &points);
    renderInstant(points);
}

void Tfmlljsbj::ComputeInstantErrors()
{
    TotalizerFields f = Fields();
    Grid points = InstantPoints();
    const Outcome outcome = ComputeInstantaneousErrors(f, &points);
    // Stored even after a refusal, and before drawing, since renderInstant() takes its units and
    // kind from the record and not from this copy.
    StoreFields(f);
    renderInstant(points);
    if (!outcome.ok)
        refuse(outcome, instant_);
}

// --- accumulated flow and heat ------------------------------------------------------------

void Tfmlljsbj::SetAccumulatedPoints(bool heat)
{
    TotalizerFields f = Fields();
    // The cells of both grids are laid over the fields first; without this, text typed but not yet
    // stored would be lost when the grids are redrawn.
    ReadAccumulatedFlowGrid(flowGrid_, &f);
    ReadAccumulatedHeatGrid(heatGrid_, &f);
    if (!heat) {
        // The working pressure and its signal from the first point, where it has them; a blank
        // point leaves what the record holds.
        const Grid points = InstantPoints();
        // Pressure and signal are copied as a pair and depend on the pressure alone: if it is
        // blank, the signal is not taken either, so the two cannot come from different sources.
        if (!IsBlank(gridtexts::Cell(points, 0, kPressure))) {
            f.sz6 = gridtexts::Cell(points, 0, kPressure);
            f.ljllyl = gridtexts::Cell(points, 0, kPressureSignal);
        }
    }
    const CompanionRows rows = LocateCompanionRows(Companions(), f.lc1);
    Tfmgzztbj dialog(f, &editor());
    dialog.prepare(Tfmgzztbj::SetUp, rows.pressure.unit);
    // Nothing has been stored so far, so cancelling also drops the pressure taken from the first
    // point.
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (heat)
        SetAccumulatedHeatPoints(f);
    else
        SetAccumulatedFlowPoints(f);
    StoreFields(f);
    renderAccumulated();
}

void Tfmlljsbj::DeriveAccumulated(bool heat)
{
    TotalizerFields f = Fields();
    ReadAccumulatedFlowGrid(flowGrid_, &f);
    ReadAccumulatedHeatGrid(heatGrid_, &f);
    // Only the flow derivation uses the first instantaneous point. With no points at all, value(0)
    // yields an empty row instead of an access out of range.
    const Outcome outcome =
        heat ? DeriveAccumulatedHeat(f, Companions(), CompositionCells(), lookups())
             : DeriveAccumulatedFlow(f, Companions(), InstantPoints().value(0), CompositionCells(), lookups());
    StoreFields(f);
    renderAccumulated();
    // A refusal in the column kStandard2 concerns a cell of the instantaneous point, so that grid
    // is passed and the row shifted. Any other refusal is shown without a grid.
    if (!outcome.ok)
        refuse(outcome, outcome.row >= 0 && outcome.column == kStandard2 ? instant_ : nullptr);
}

void Tfmlljsbj::RunAccumulated(bool heat)
{
    double junction = 0;
    // The cold junction is asked for only when the link check has passed, so at most one message
    // appears.
    if (!checkRun() || !coldJunction(&junction))
        return;
    TotalizerFields f = Fields();
    ReadAccumulatedFlowGrid(flowGrid_, &f);
    ReadAccumulatedHeatGrid(heatGrid_, &f);
    double seconds = 0;
    Outcome outcome = CheckRunCompanions(Companions());
    // The time is read only if the companions passed, so the first failure is the one reported.
    // Heat takes it from l2jssj, flow from l1sj.
    if (outcome.ok)
        outcome = IntegrationTimeOf(heat ? f.l2jssj : f.l1sj, &seconds);
    if (!outcome.ok) {
        refuse(outcome);
        return;
    }
    // Runs before the dialog is made, so that the confirmation starts from fields already matched
    // with the instantaneous points.
    MatchWorkingSignal(f, InstantPoints());
    const CompanionRows rows = LocateCompanionRows(Companions(), f.lc1);
    Tfmgzztbj dialog(f, &editor());
    dialog.prepare(Tfmgzztbj::RunConfirmation, rows.pressure.unit);
    if (dialog.exec() != QDialog::Accepted)
        return; // "终止"
    // The confirmed working state is stored before the run and remains in the record even if the
    // panel is cancelled afterwards.
    StoreFields(f);
    const QList<Companion> sorted = sortCompanionsByChannel();
    Tfmsc026lj panel(*link(), &editor());
    panel.HeatMode = heat;
    panel.IntegrationTime = seconds;
    PrepareRunPanel(panel, f, junction);
    const QList<ChannelStepSet> sets = AccumulatedRunSets(*link(), f, sorted, heat);
    // Bounded by the panel's count as well as the list's, so surplus sets are not handed over.
    for (int n = 0; n < sets.size() && n < panel.setCount(); ++n)
        panel.set(n + 1) = sets[n];
    if (panel.exec() != QDialog::Accepted)
        return;
    (heat ? f.l2csz : f.l1csz) = panel.initialEdit->text();
    (heat ? f.l2zzz : f.l1zzz) = panel.finalEdit->text();
    // The initial and final readings from the panel's edits go to l2csz and l2zzz for heat, or to
    // l1csz and l1zzz for flow. The errors are not computed here; that takes a press of the error
    // button.
    StoreFields(f);
    renderAccumulated();
}

void Tfmlljsbj::ComputeAccumulatedErrors(bool heat)
{
    TotalizerFields f = Fields();
    ReadAccumulatedFlowGrid(flowGrid_, &f);
    ReadAccumulatedHeatGrid(heatGrid_, &f);
    const Outcome outcome = heat ? ComputeAccumulatedHeatErrors(f) : ComputeAccumulatedFlowErrors(f);
    StoreFields(f);
    renderAccumulated();
    // Passed without a grid, so a row in the outcome would not be shifted; the accumulated tests
    // live in fields.
    if (!outcome.ok)
        refuse(outcome);
}

// --- the record ---------------------------------------------------------------------------

void Tfmlljsbj::loadBasicTests()
{
    const Grid points = MemoryTableRows(*editor().memoryTable(kPointTable));
    // The default is set before drawing because the heading of the heat columns uses this unit.
    if (editor().fieldText(QStringLiteral("xxhqc")).isEmpty())
        editor().setFieldText(QStringLiteral("xxhqc"), QStringLiteral("GJ/h"));
    renderInstant(points);
    renderAccumulated();
}

bool Tfmlljsbj::readBasicTests()
{
    const Grid points = InstantPoints();
    MemoryTable *table = editor().memoryTable(kPointTable);
    // A grid with nothing but empty cells is stored as an empty table, not as blank rows. A single
    // filled cell, even "0", stores all the rows, so each point keeps its position.
    bool any = false;
    for (const QStringList &row : points)
        for (const QString &cell : row)
            any = any || !cell.isEmpty();
    StoreMemoryTableRows(*table, any ? points : Grid());
    // The accumulated cells are read last and put into the record's fields, which is where
    // loadBasicTests() draws them from.
    TotalizerFields f = Fields();
    ReadAccumulatedFlowGrid(flowGrid_, &f);
    ReadAccumulatedHeatGrid(heatGrid_, &f);
    StoreFields(f);
    return true;
}
