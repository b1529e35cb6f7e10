#pragma once
// The computations of the digital temperature display: its nominal electrical value method
// reads the display twice on each stroke at every point, and the indication error of a point
// is the mean of its four readings minus the point. The grid and the run steps are those of
// the indicator's nominal method (indicator_grids.h, indicator_math.h).
#include "indicator_math.h"

namespace display {

// Rows for new points: the point, its electrical value from the reference table and the
// stroke names; every point is read on both strokes, so no reading is marked "-".
// The point is written at the value format, its electrical value at "0.000".
QList<indicator::NominalRow> DisplayRows(const QList<double> &points,
                                         const std::function<double(double)> &referenceValue, const QString &format);

struct DisplayResult {
    QStringList means;  // one per point, formatted
    QStringList errors; // mean − point, formatted
    QString maxError;   // the error of largest magnitude (the earlier point on a tie)
};
// A blank point or "-" counts 0; a blank reading is no reading and stops the computation,
// named; a reading "-" counts the point; with
// e ≠ 0 each reading is moved by e on the electrical side first. A point or reading of any
// other text that is not a number stops the computation before anything is computed.
indicator::Outcome ComputeDisplayErrors(const QList<indicator::NominalCells> &cells,
                                        const indicator::Correction &correction, const QString &format,
                                        DisplayResult *result);

} // namespace display
