#include "auto_pressure_run.h"

#include "dblink.h"
#include "pressure_windows.h"
#include "test_pages.h"

#include <QComboBox>
#include <QTableWidget>

#include <memory>

namespace pressure {

namespace {

std::unique_ptr<PressureSignalWindow> CreateWindow(PressureWindowKind kind, QWidget *parent, TBjb *link, TBjb *aux)
{
    if (kind == PressureWindowKind::Qk41x)
        return std::make_unique<Tfmsc41x>(parent, link, aux);
    return std::make_unique<Tfmsc386>(parent, link);
}

// Selects the entry of the signal box whose text is `signal`; nothing when blank or absent.
void Preselect(PressureSignalWindow &window, const QString &signal)
{
    if (signal.isEmpty())
        return;
    const int at = window.signalCombo()->findText(signal);
    if (at >= 0)
        window.signalCombo()->setCurrentIndex(at);
}

} // namespace

AutoRunResult RunAutomaticPressure(QWidget *parent, QTableWidget *grid, const AutoRunInput &input, TBjb *link,
                                   TBjb *auxLink)
{
    AutoRunResult result;
    TBjb *main = link ? link : dm->Link;
    RunFacts facts;
    facts.cycleCount = input.cycleCount;
    facts.pointCount = input.pointCount;
    if (main) {
        facts.deviceId = main->DeviceId;
        facts.oldProtocol = main->OldProtocol;
    }
    PressureWindowKind kind = PressureWindowKind::None;
    result.refusal = CheckRun(input.config, facts, &kind);
    if (!result.refusal.ok)
        return result;

    // The steps carry the grid's texts as they stand now, hand edits included.
    Grid cells = GridCells(grid);
    const QList<RunStep> steps = BuildRunSteps(cells, input.layout, input.cycleCount);

    std::unique_ptr<PressureSignalWindow> window = CreateWindow(kind, parent, main, auxLink);
    Preselect(*window, PreselectedSignal(input.config, kind, input.outputUnit));
    for (const RunStep &step : steps) {
        window->r_temp3 << step.pressure;
        window->r_temp5 << step.expected;
        window->r_temp4 << step.reading;
    }
    if (input.beforeShow)
        input.beforeShow(*window);

    if (window->exec() != QDialog::Accepted) {
        result.end = AutoRunEnd::Closed;
        return result;
    }
    // Re-read the grid: nothing may type into it while the window is modal, but the cells the
    // run does not own are kept exactly as they are either way.
    cells = GridCells(grid);
    ApplyRunReadings(&cells, steps, window->r_temp4);
    WriteGridCells(grid, cells);
    result.end = AutoRunEnd::Submitted;
    return result;
}

} // namespace pressure
