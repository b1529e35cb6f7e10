#pragma once
// The automatic pressure run of the transmitter, sensor and controller modules, apart from
// their editors and the signal window: the checks before a run, the window it opens, the
// signal preselected in it, the steps it walks and where each recorded reading goes back.
//
// One routine serves the three modules; each is a RunConfig (which checks apply, which cycle
// counts) and a RunLayout (where a step's texts come from and where its reading returns):
// - transmitter: one data row a point, readings of cycle c in columns 2 + 2c (rising) and
//   3 + 2c (falling), the expected output in column 1;
// - sensor: the same rows, readings in columns 1 + 2c and 2 + 2c, no expected-output column;
// - controller: one grid column a setting (the four settings of the fixed grid), the upper
//   switching value of repetition k in row 1 + k, the lower one in row 6 + k.
// Every cycle walks the points forwards into the rising cells, then backwards into the
// falling ones, so the last point is visited twice at the turn.
#include "pressure_math.h"
#include "pressure_windows.h"

#include <QList>
#include <QString>

namespace pressure {

// --- checks and the window ------------------------------------------------------------------

// The cycles a cycles box text stands for: blank counts as 1, a whole number is itself, any
// other text gives -1 (which no module accepts).
int CycleCountOf(const QString &xszbdl);

// 0 (not chosen yet) says "请选择循环次数！"; a count outside `allowed` is refused naming the
// cycles box xszbdl on the first page, so a run, a point setting or a computation never walks
// columns the grid does not have.
Outcome CheckCycleCount(int cycleCount, const QList<int> &allowed);

// What a module's run checks and may open.
struct RunConfig {
    bool checksCycles = true;          // the controller repeats three times, nothing to choose
    QList<int> cycleCounts{1, 2, 3};   // the counts a run accepts
    bool checksPoints = true;          // the point table must hold a point
    bool oldProtocolOnly = false;      // the controller: Tfmsc386 only, the identity not examined
    bool preselectsSignal = true;      // the output unit preselects the signal of Tfmsc386
};
RunConfig TransmitterRunConfig();
RunConfig SensorRunConfig();      // cycles 1 or 3
RunConfig ControllerRunConfig();  // no cycle or point check, Tfmsc386 only, nothing preselected

// The facts a run starts from.
struct RunFacts {
    int cycleCount = 0;   // CycleCount of the editor (0 until chosen)
    QString deviceId;     // TBjb.DeviceId of the main link, blank when nothing is linked
    bool oldProtocol = false;
    int pointCount = 0;   // rows of the point table
};

// The checks in their order: cycle count, link ("设备尚未联机，无法继续！"), points
// ("请选择需要检定的量程及检定点！"), then the window (identity beginning "4" → Tfmsc41x, else
// old protocol → Tfmsc386, else "请连接压力设备后进行本次操作！"). *window is set only when
// every check passed.
Outcome CheckRun(const RunConfig &config, const RunFacts &facts, PressureWindowKind *window);

// The entry of the signal box to select before the window opens: for Tfmsc386 the output unit
// "V" or "mA" selects its like; anything else (another unit, Tfmsc41x, whose list arrives only
// when it opens, or a module that preselects nothing) selects nothing and gives "".
QString PreselectedSignal(const RunConfig &config, PressureWindowKind window, const QString &outputUnit);

// --- steps ----------------------------------------------------------------------------------

// Where a run's steps come from. Points lie along the grid's rows (data rows from firstPoint
// to the end) or along its columns (the listed ones); "at" means a column for row points and a
// row for column points.
struct RunLayout {
    bool pointsAlongRows = true;
    int firstPoint = kPrecisionHeaderRows; // row points: the first data row
    QList<int> points;                     // column points: the columns, in walking order
    int nominalAt = 0;                     // nominal pressure
    int expectedAt = 1;                    // expected output, -1 when the grid has none
    int risingAt = 2;                      // reading of the rising stroke of the first cycle
    int fallingAt = 3;                     // reading of the falling stroke of the first cycle
    int cycleStride = 2;                   // from one cycle's reading to the next one's
};
RunLayout TransmitterRunLayout();
RunLayout SensorRunLayout();
// The four settings of the controller grid, or only the two of set point 1 when set point 2
// is not used (its columns have no set value to apply).
RunLayout ControllerRunLayout(bool secondSetPoint);
constexpr int kControllerRepetitions = 3;

// One step: the texts the window shows and starts from, and the cell its reading returns to.
struct RunStep {
    QString pressure;  // r_temp3: the nominal pressure as the grid shows it
    QString expected;  // r_temp5: the expected output, "" without such a column
    QString reading;   // r_temp4: the reading cell's text now (blank, or an earlier reading)
    int row = -1;
    int column = -1;
};

// The steps of `cycles` cycles in walking order, each carrying the grid's texts as they stand
// (hand edits and blank points included; texts are kept whole). No steps without points.
QList<RunStep> BuildRunSteps(const Grid &grid, const RunLayout &layout, int cycles);

// After "提交数据": reading k of the window, unchanged, into the cell of step k. Only the
// cells of the steps are written; readings beyond the steps are ignored.
void ApplyRunReadings(Grid *grid, const QList<RunStep> &steps, const QStringList &readings);

} // namespace pressure
