// The page "辅助检测" of the flow-totalizer editor (compensation display, output signal) and the
// quantity control group on "结论及其它信息", with "手工控制": their grids over the record's
// tables, their numbered buttons wired to the computations and the step panels.
#include "totalizer_editor.h"

#include "accumulated_math.h"
#include "flow_dialogs.h"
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
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace flow;
using gridtexts::Grid;

namespace {

// These names key the editor's in-memory tables. Loading and reading back use the same constant
// for each grid, so a changed name must stay the name of a table the editor holds: memoryTable()'s
// result is dereferenced unchecked.
const QString kCompensationTable = QStringLiteral("szwd_sublljs2");
const QString kOutputTable = QStringLiteral("szwd_sublljs3");
const QString kQuantityTable = QStringLiteral("szwd_sublljs4");
// Compared with the whole text of the field bssrxh, so it must stay equal, character for
// character, to the list item for this source; otherwise OutputSourceChanged() would treat that
// source as one with a typed range.
const QString kRateSource = QStringLiteral("瞬时流量");

} // namespace

// Builds both test groups and the quantity group once, before a record is shown. The lambdas
// create and bind the controls, so the signal connections at the end come after all the groups
// they refer to.
void Tfmlljsbj::buildAuxiliaryTests()
{
    const VerificationConfig &config = editor().config();
    // The found description is dereferenced at once, so each column named in this function must
    // exist in the editor's configuration.
    auto field = [&config](const char *column) { return *FindField(config, QLatin1String(column)); };
    auto bound = [&](const char *column, QWidget *parent, QBoxLayout *line, bool withLabel = true) {
        const EditorField f = field(column);
        if (withLabel) {
            auto *label = new QLabel(f.label, parent);
            label->setProperty("Tag", f.tag);
            line->addWidget(label);
        }
        QWidget *control = nullptr;
        if (f.kind == FieldKind::Combo) {
            auto *box = new QComboBox(parent);
            box->addItems(f.items);
            control = box;
        } else {
            auto *edit = new QLineEdit(parent);
            edit->setMaximumWidth(90);
            control = edit;
        }
        // Binding ties the control to its record field; the label is only decoration and can be
        // left out through withLabel without losing the binding.
        editor().bindControl(f, control);
        line->addWidget(control);
        return control;
    };
    auto group = [&](AuxGroup g, const QString &title, const char *result, const QString &gridName, QWidget *page,
                     bool steps) {
        auto *box = new QGroupBox(title, page);
        auto *boxLayout = new QVBoxLayout(box);
        auto *line = new QHBoxLayout;
        const QStringList captions = {QStringLiteral("1.参数设定"), QStringLiteral("2.数据推算"),
                                      QStringLiteral("3.过程执行"), QStringLiteral("4.误差计算")};
        // Without steps the loop starts at 3 and creates just the error button. For the quantity
        // control the entries 0 to 2 of its row in aux_ are therefore not set here and must not be
        // used.
        for (int step = steps ? 0 : 3; step < 4; ++step) {
            aux_[g][step] = new QPushButton(captions[step], box);
            // The name carries the step counted from 1: step 0 of grid "advs4" becomes "advs41",
            // and the quantity control's single button, step 3 of "advs6", becomes "advs64".
            aux_[g][step]->setObjectName(gridName + QString::number(step + 1));
            line->addWidget(aux_[g][step]);
        }
        line->addStretch();
        bound(result, box, line);
        boxLayout->addLayout(line);
        auto *grid = new QTableWidget(box);
        grid->setObjectName(gridName);
        boxLayout->addWidget(grid, 1);
        // The caller needs the box as well as the grid: the output group gets another line
        // inserted into it, and the quantity box is moved to a different page.
        return std::pair{box, grid};
    };

    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto [compensationBox, compensationGrid] =
        group(Compensation, QStringLiteral("补偿参量显示值"), "sz3", QStringLiteral("advs4"), page, true);
    compensation_ = compensationGrid;
    layout->addWidget(compensationBox, 3);
    auto [outputBox, outputGrid] =
        group(OutputSignal, QStringLiteral("输出信号检测"), "sz4", QStringLiteral("advs5"), page, true);
    output_ = outputGrid;
    auto *sourceLine = new QHBoxLayout;
    bound("bssrxh", outputBox, sourceLine);
    // One holder for both limits and their labels, so that OutputSourceChanged() shows or hides
    // the whole range with a single call.
    sourceRange_ = new QWidget(outputBox);
    auto *rangeLine = new QHBoxLayout(sourceRange_);
    rangeLine->setContentsMargins(0, 0, 0, 0);
    bound("bssrxx", sourceRange_, rangeLine);
    bound("bssrsx", sourceRange_, rangeLine);
    sourceLine->addWidget(sourceRange_);
    sourceLine->addSpacing(20);
    bound("scxh1", outputBox, sourceLine);
    bound("scxh2", outputBox, sourceLine);
    sourceLine->addWidget(new QLabel(QStringLiteral("带变送输出的积算仪（常规为  4～20mA  无源）"), outputBox));
    sourceLine->addStretch();
    // Index 0 puts the source line above the buttons. The cast holds because group() gives each
    // box a QVBoxLayout.
    static_cast<QVBoxLayout *>(outputBox->layout())->insertLayout(0, sourceLine);
    layout->addWidget(outputBox, 2);
    editor().addTestPage(page, QStringLiteral("辅助检测"));

    // The quantity control and the manual control, placed on the conclusion page once the
    // editor has built it.
    auto [quantityBox, quantityGrid] =
        group(QuantityControl, QStringLiteral("定量控制"), "jydz", QStringLiteral("advs6"), nullptr, false);
    // This box was made with a null page and so has no parent yet. placeQuantityControl() gives it
    // one, and until then the destructor is responsible for it.
    quantityBox_ = quantityBox;
    quantity_ = quantityGrid;
    quantity_->setMaximumHeight(130);
    manual_ = new QPushButton(QStringLiteral("手工控制"), quantityBox);
    manual_->setObjectName(QStringLiteral("manualControl"));
    // Item 0 of the box is still the button line, since only the output box had a line inserted
    // above it. The manual button thus lands to the left of the error button; a line inserted
    // before it would break this lookup.
    static_cast<QHBoxLayout *>(quantityBox->layout()->itemAt(0)->layout())->insertWidget(0, manual_);
    // A first attempt, which does nothing if the conclusion page is not among the tabs yet;
    // loadAuxiliaryTests() tries again.
    placeQuantityControl();
    // A cell typed as no number is refused by a save at its cell, as the computations refuse
    // it: stored, it would be printed as typed and lost to every error.
    const std::pair<QTableWidget *, gridtexts::NumberCells (*)(int)> described[] = {
        {compensation_, &CompensationNumberCells}, {output_, &OutputSignalNumberCells},
        {quantity_, &QuantityControlNumberCells}};
    // The number of fixed columns is read from the grid when the description is asked for, not
    // here: the grids have not been rendered yet, and a property that is not set would count as 0.
    for (const auto &[grid, describe] : described)
        editor().addNumberGrid(grid, VerificationEditor::NumberDescription([grid, describe] {
                                   return describe(grid->property("fixedColumns").toInt());
                               }));

    // What the set-ups, derivations and runs write is theirs, never typed by hand.
    connect(aux_[Compensation][0], &QPushButton::clicked, this, [this] { buttonWork([this] { SetCompensationPoints(); }); });
    connect(aux_[Compensation][2], &QPushButton::clicked, this, [this] { buttonWork([this] { RunCompensation(); }); });
    connect(aux_[Compensation][3], &QPushButton::clicked, this,
            [this] { runComputation(compensation_, [this] { ComputeCompensationErrors(); }); });
    connect(aux_[OutputSignal][0], &QPushButton::clicked, this, [this] { buttonWork([this] { SetOutputPoints(); }); });
    connect(aux_[OutputSignal][1], &QPushButton::clicked, this, [this] { buttonWork([this] { DeriveOutput(); }); });
    connect(aux_[OutputSignal][2], &QPushButton::clicked, this, [this] { buttonWork([this] { RunOutput(); }); });
    connect(aux_[OutputSignal][3], &QPushButton::clicked, this,
            [this] { runComputation(output_, [this] { ComputeOutputErrors(); }); });
    connect(aux_[QuantityControl][3], &QPushButton::clicked, this,
            [this] { runComputation(quantity_, [this] { ComputeQuantityErrors(); }); });
    connect(manual_, &QPushButton::clicked, this, &Tfmlljsbj::ManualControl);
    if (QComboBox *source = combo("bssrxh"))
        connect(source, &QComboBox::currentTextChanged, this, [this] {
            // Once a record is shown; loading runs the change itself, after the companions.
            if (output_->rowCount() > 0)
                OutputSourceChanged();
        });
}

void Tfmlljsbj::placeQuantityControl()
{
    // A parent means the box has been placed, so repeated calls are harmless: inserting it into a
    // page's layout makes that page's widget its parent.
    if (!quantityBox_ || quantityBox_->parentWidget())
        return;
    QTabWidget *pages = editor().pages();
    // The page is found by its tab title, so the text here must match the editor's. If no such tab
    // exists, or its layout is not vertical, the box simply stays without a parent. Index 1 puts
    // it below the page's first item.
    for (int i = 0; i < pages->count(); ++i)
        if (pages->tabText(i) == QStringLiteral("结论及其它信息"))
            if (auto *layout = qobject_cast<QVBoxLayout *>(pages->widget(i)->layout()))
                layout->insertWidget(1, quantityBox_);
}

void Tfmlljsbj::loadAuxiliaryTests()
{
    placeQuantityControl();
    // A record without a source shows none (a list box would show its first item).
    if (QComboBox *source = combo("bssrxh"); source && editor().record().text(QStringLiteral("bssrxh")).isEmpty())
        source->setCurrentIndex(-1);
    RenderCompensationGrid(compensation_, MemoryTableRows(*editor().memoryTable(kCompensationTable)));
    RenderOutputSignalGrid(output_, MemoryTableRows(*editor().memoryTable(kOutputTable)));
    RenderQuantityControlGrid(quantity_, MemoryTableRows(*editor().memoryTable(kQuantityTable)));
    // Called directly because the combo box's signal cannot be relied on here: it is ignored while
    // the output grid has no rows, and it is not sent when the new record has the same source as
    // the last.
    OutputSourceChanged();
}

// Copies the grids back into the tables that loadAuxiliaryTests() renders from. It has no refusal
// of its own; cells that are no number are dealt with through the descriptions registered with
// addNumberGrid().
bool Tfmlljsbj::readAuxiliaryTests()
{
    StoreMemoryTableRows(*editor().memoryTable(kCompensationTable), ReadTableGrid(compensation_));
    StoreMemoryTableRows(*editor().memoryTable(kOutputTable), ReadTableGrid(output_));
    StoreMemoryTableRows(*editor().memoryTable(kQuantityTable), ReadTableGrid(quantity_));
    return true;
}

// --- compensation display -----------------------------------------------------------------

void Tfmlljsbj::SetCompensationPoints()
{
    Grid rows;
    // The flow:: prefix is required: inside this method the plain name would find the member
    // itself. The rows start out empty rather than from the grid, so accepted points replace the
    // grid's former content.
    const Outcome outcome = flow::SetCompensationPoints(Companions(), &rows);
    if (!outcome.ok) {
        refuse(outcome); // the grid keeps what it held
        return;
    }
    RenderCompensationGrid(compensation_, rows);
}

void Tfmlljsbj::RunCompensation()
{
    // The link, the companions and the cold junction are checked in this order before the panel is
    // built, and a stop at one of them leaves the grid as it was.
    if (!checkRun())
        return;
    const QList<Companion> companions = Companions();
    if (const Outcome outcome = CheckRunCompanions(companions); !outcome.ok) {
        refuse(outcome);
        return;
    }
    double junction = 0;
    if (!coldJunction(&junction))
        return;
    Grid rows = ReadTableGrid(compensation_);
    const TotalizerFields f = Fields();
    Tfmsc026bc panel(*link(), &editor());
    PrepareRunPanel(panel, f, junction);
    const QList<ChannelStepSet> sets = CompensationRunSets(*link(), companions, rows);
    // Panel sets are counted from 1 and the list from 0, so sets[0] goes to panel.set(1).
    for (int n = 0; n < sets.size(); ++n)
        panel.set(n + 1) = sets[n];
    if (panel.exec() != QDialog::Accepted)
        return;
    QList<ChannelStepSet> taken;
    // Reads back by the panel's own count, not by the number of sets handed over, and in panel
    // order, so that index 0 of the list is again set 1.
    for (int n = 1; n <= panel.setCount(); ++n)
        taken << panel.set(n);
    // The readings are merged into the rows read before the panel opened, which keeps the other
    // cells; a cancelled panel never gets this far.
    TakeCompensationReadings(taken, int(companions.size()), &rows);
    RenderCompensationGrid(compensation_, rows);
}

void Tfmlljsbj::ComputeCompensationErrors()
{
    computeTableErrors(compensation_, &flow::ComputeCompensationErrors, &RenderCompensationGrid);
}

// --- output signal ------------------------------------------------------------------------

void Tfmlljsbj::OutputSourceChanged()
{
    const QString source = editor().fieldText(QStringLiteral("bssrxh"));
    const bool rate = source == kRateSource;
    aux_[OutputSignal][0]->setVisible(rate);
    // RunOutput() tests this flag with isHidden(), which reports an explicit hide. It therefore
    // decides whether the range is checked, even when the page itself is not the one in front.
    sourceRange_->setVisible(!rate);
    QString low, high;
    // Only a source with a range of its own overwrites the two limits; when the call returns
    // false, the typed limits stay.
    if (OutputSourceRange(source, Companions(), &low, &high)) {
        editor().setFieldText(QStringLiteral("bssrxx"), low);
        editor().setFieldText(QStringLiteral("bssrsx"), high);
    }
}

void Tfmlljsbj::SetOutputPoints()
{
    TotalizerFields f = Fields();
    const CompanionRows rows = LocateCompanionRows(Companions(), f.lc1);
    Tfmgzztbj dialog(f, &editor());
    // The two cells are the shown flow of the first and the fifth point: the title rows come
    // first, so kInstantTitleRows is the row of point 0 and kInstantTitleRows + 4 that of point 4.
    dialog.prepare(Tfmgzztbj::OutputSignal, rows.pressure.unit, GridText(instant_, kInstantTitleRows, kShown),
                   GridText(instant_, kInstantTitleRows + 4, kShown));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The output test keeps its working state in its own pair of fields, copied from sz6 and sz5
    // only after the dialog was accepted.
    f.scxhyl1 = f.sz6;
    f.scxhwd1 = f.sz5;
    StoreFields(f);
}

void Tfmlljsbj::DeriveOutput()
{
    TotalizerFields f = Fields();
    Grid rows = ReadTableGrid(output_);
    const Outcome outcome = DeriveOutputSignal(f, Companions(), lookups(), &rows);
    // Fields and grid are written even when the derivation stopped, so what it reached stays
    // visible. The refusal comes last, over the finished grid.
    StoreFields(f);
    RenderOutputSignalGrid(output_, rows);
    if (!outcome.ok)
        refuse(outcome);
}

void Tfmlljsbj::RunOutput()
{
    if (!checkRun(QStringLiteral("联机的设备非QK028，无法执行！")))
        return;
    TotalizerFields f = Fields();
    // The source range is needed only where it is shown (the instantaneous flow steps by the
    // flow companion's own range).
    if (!sourceRange_->isHidden()) {
        double low = 0, high = 0;
        if (const Outcome o = ReadRangeFields(f, {"bssrxx", "bssrsx"}, QStringLiteral("请输入正确的变送源范围！"), &low,
                                              &high);
            !o.ok) {
            refuse(o);
            return;
        }
    }
    const QList<Companion> companions = Companions();
    int measure = 0;
    // Besides checking the companions, this fills measure, which OutputRunSets() needs below; the
    // order of the two calls is fixed.
    if (const Outcome outcome = CheckMeasuredRun(*link(), companions, &measure); !outcome.ok) {
        refuse(outcome);
        return;
    }
    QList<ChannelStepSet> sets;
    if (const Outcome outcome = OutputRunSets(*link(), f, companions, measure, &sets); !outcome.ok) {
        refuse(outcome);
        return;
    }
    double junction = 0;
    if (!coldJunction(&junction))
        return;
    // The grid's present rows are passed to the sets before these are copied into the panel; done
    // after the copy, it would not reach the panel.
    HoldOutputReadings(ReadTableGrid(output_), &sets);
    Tfmsc026scxh panel(*link(), &editor());
    PrepareRunPanel(panel, f, junction);
    for (int n = 0; n < sets.size(); ++n)
        panel.set(n + 1) = sets[n];
    panel.OfferChannelOutputs();
    if (panel.exec() != QDialog::Accepted)
        return;
    Grid rows = ReadTableGrid(output_);
    // The first four panel sets are taken whatever number was built above, in the order 1 to 4.
    TakeOutputReadings({panel.set(1), panel.set(2), panel.set(3), panel.set(4)}, &rows);
    RenderOutputSignalGrid(output_, rows);
}

void Tfmlljsbj::ComputeOutputErrors()
{
    computeTableErrors(output_, &ComputeOutputSignalErrors, &RenderOutputSignalGrid);
}

// --- quantity control ---------------------------------------------------------------------

void Tfmlljsbj::ComputeQuantityErrors()
{
    computeTableErrors(quantity_, &ComputeQuantityControlErrors, &RenderQuantityControlGrid);
}

// The shared path of the three error computations on this page. Both function arguments must
// belong to the given grid, since the rows read from it are computed and drawn back by them.
void Tfmlljsbj::computeTableErrors(QTableWidget *grid, TableComputation compute, TableRenderer render)
{
    TotalizerFields f = Fields();
    Grid rows = ReadTableGrid(grid);
    const Outcome outcome = compute(f, &rows);
    StoreFields(f);
    // Rendering comes before the refusal, so that the refused cell is shown in the grid as it
    // finally stands.
    render(grid, rows);
    if (!outcome.ok)
        refuseInTable(outcome, grid);
}

void Tfmlljsbj::refuseInTable(const Outcome &outcome, QTableWidget *grid)
{
    Outcome shown = outcome;
    if (shown.row >= 0 && shown.column >= 0) {
        // The computation counts data rows and value columns from 0, while the grid has one
        // heading row and some fixed columns. With one fixed column, row 0 and column 2 become
        // grid row 1 and column 3. A negative index means no cell and is left alone.
        shown.row += 1;
        shown.column += grid->property("fixedColumns").toInt();
    }
    showRefusal(shown, grid);
}

void Tfmlljsbj::ManualControl()
{
    double junction = 0;
    if (!coldJunction(&junction))
        return;
    // The panel's result is ignored, as nothing is written back to the record from here. Only the
    // cold junction is required beforehand.
    Tfmsc026auto panel(*link(), &editor());
    panel.ColdJunction = junction;
    panel.exec();
}
