#pragma once
// The computations of the linear table calculator, the transmitter calculator and the
// calibrator error calculator, apart from their windows.
#include <QString>

#include <functional>
#include <optional>

// --- linear table ----------------------------------------------------------------------------
// The texts of the calculator's fields: the axes y1, y2 (columns) and x1, x2 (rows), the table
// values e1 (x1,y1), e2 (x1,y2), e3 (x2,y1), e4 (x2,y2), and the point x, y.
struct LinearTableInput {
    QString y1, y2, x1, x2;
    QString e1, e2, e3, e4;
    QString x, y;
};
struct LinearTableResult {
    QString message; // empty when computed
    double value = 0;
    QString text;    // the value with one decimal more than e1's text shows
};
// Axes are checked first, then the table, then the point; the first unreadable group names
// the fault. Equal axis values take the right-hand column or the first row.
LinearTableResult InterpolateTable(const LinearTableInput &in);
// The mask of the result: one decimal more than the text shows, at least one ("1.0" gives
// "0.00", "5" gives "0.0").
QString ResultMask(const QString &text);

// --- transmitter -------------------------------------------------------------------------------
enum class TransmitterLaw { Linear, Square, SquareRoot };
struct TransmitterRange {
    double i0 = 0, i1 = 0; // input "下限" (origin) and "上限" (far end)
    double o0 = 0, o1 = 0; // output likewise
};
struct TransmitterResult {
    QString message; // "输入上下限不能相等" / "输出上下限不能相等"; empty when computed
    double value = 0;
};
// The output for an input value and the input for an output value. The square and square-root
// laws work on the signed fraction of the span, so the two directions are exact inverses also
// for a span that falls (far end below origin) on either side.
TransmitterResult OutputFromInput(const TransmitterRange &r, TransmitterLaw law, double input);
TransmitterResult InputFromOutput(const TransmitterRange &r, TransmitterLaw law, double output);

// --- calibrator error -----------------------------------------------------------------------------
// The model list of the error calculator, "误差指定" first and last.
const QStringList &CalibratorModels();
// The class list: "0.01", "0.02", "0.05" and an empty item.
const QStringList &AccuracyClasses();

// The reading error r (% of reading) and the range error c (mV or Ω) of a model and class for
// a thermocouple or resistance-thermometer value V. Empty when the model keeps what the user
// typed ("误差指定" and unlisted models).
struct AccuracyErrors {
    double reading = 0;
    double range = 0;
};
std::optional<AccuracyErrors> AccuracyFor(const QString &model, const QString &accuracyClass, bool thermocouple,
                                          double value);

// The temperature of one end of the error band a ± error: `beyond` when the end lies past the
// table, which then has no temperature for it.
struct BandEndTemperature {
    double celsius = 0;
    bool beyond = false;
};
// The error of a reading a with reading error r % and range error c: the electrical error and,
// through `temperatureAt` (empty when a lookup failed), the error in ℃ against the temperature
// t. At a table's first or last row one end of the band lies past the table; the error in ℃ is
// then the inner end's alone (the table's end step is the sensitivity there on both sides).
struct CalibratorError {
    bool ok = false;           // the error in ℃ is known
    bool bandBeyond = false;   // not ok: both ends of the band lie past the table
    double electrical = 0;
    double celsius = 0;
};
CalibratorError ComputeCalibratorError(double a, double r, double c, double t,
                                       const std::function<std::optional<BandEndTemperature>(double)> &temperatureAt);
// 当前值 × 读数误差 / 100 + 量程误差值.
double ComputeGeneralError(double current, double reading, double range);
