#pragma once
// The six readings of a test point, taken over three cycles of a rising and a falling stroke,
// and the order in which a run takes them: rising from the first point to the last, falling
// back from the last to the first, three times over.
#include "grid_cells.h"
#include "process_run.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace transmitters {

struct StrokeReadings {
    QString xz11, xz12; // first cycle: rising, falling
    QString xz21, xz22; // second cycle
    QString xz31, xz32; // third cycle
    // The reading field of that name, null for any other name.
    QString *field(const QString &name);
};

struct RunSeries {
    const char *field; // the reading field the series fills
    bool rising;       // first point to last, or back
};
// xz11 rising, xz12 falling, xz21 rising, xz22 falling, xz31 rising, xz32 falling.
extern const RunSeries kRunSeries[6];

// The message when a finished run's steps do not belong to the points they go back to.
QString RunMismatchMessage();

// The recorded values of a finished run, step by step, all read before any is written back:
// a blank value stays blank (no reading), a number is written by write(text as typed, value),
// anything else refuses the whole run with a message naming the step.
Outcome ReadRunValues(const StepTable &steps, const std::function<QString(const QString &, double)> &write,
                      QStringList *values);

} // namespace transmitters
