#pragma once
// The automatic pressure run as an editor starts it with "过程执行": the checks in their order,
// the signal window the main link calls for (Tfmsc41x or Tfmsc386), the preselected output
// signal, the steps taken from the editor's reading grid as it shows them now, the modal window,
// and on "提交数据" each step's reading written back into the cell the step came from.
//
// The rules themselves (checks, window choice, step order, write-back) are the plain functions
// of pressure_run.h; this is the one place that joins them to a grid widget and a window, so
// every pressure module's run is a RunConfig and a RunLayout:
//   transmitter: TransmitterRunConfig(), TransmitterRunLayout(), cycles from the cycles box;
//   sensor:      SensorRunConfig(), SensorRunLayout(), cycles 1 or 3;
//   controller:  ControllerRunConfig(), ControllerRunLayout(...), kControllerRepetitions.
#include "pressure_run.h"

#include <QString>

#include <functional>

class QTableWidget;
class QWidget;
class TBjb;
class PressureSignalWindow;

namespace pressure {

// What an editor hands a run.
struct AutoRunInput {
    RunConfig config;
    RunLayout layout;
    // The cycles walked: the editor's CycleCount (0 until chosen); a module whose config checks
    // no cycles passes the count it always walks.
    int cycleCount = 0;
    int pointCount = 0;   // rows of the point table (the run needs one when the config says so)
    QString outputUnit;   // the output unit box: "V" / "mA" preselect their entry in Tfmsc386
    // Called once the window holds its steps and preselection, just before it is shown.
    std::function<void(PressureSignalWindow &)> beforeShow;
};

enum class AutoRunEnd {
    Refused,   // a check failed before any window opened; the outcome says why
    Closed,    // the operator left with "关闭": the grid is as it was
    Submitted, // "提交数据": every step's reading is in its cell
};

struct AutoRunResult {
    AutoRunEnd end = AutoRunEnd::Refused;
    Outcome refusal; // the message and field of a refused run, for the editor to show
};

// Runs one automatic pressure run over `grid` (its data rows or columns as the layout says).
// Nothing is shown for a refusal: the editor tells the operator and points at the field. The
// window drives `link` (the data module's main link when null) and, on the binary family, reads
// the pressure from `auxLink` (the auxiliary link when null).
[[nodiscard]] AutoRunResult RunAutomaticPressure(QWidget *parent, QTableWidget *grid, const AutoRunInput &input,
                                                 TBjb *link = nullptr, TBjb *auxLink = nullptr);

} // namespace pressure
