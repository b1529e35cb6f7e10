#pragma once
// The six readings of a test point, taken over three cycles of a rising and a falling stroke,
// and the order in which a run takes them: rising from the first point to the last, falling
// back from the last to the first, three times over.
#include "instrument_cells.h"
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
    // The reading held in the field of that name, blank for any other name.
    QString reading(const QString &name) const;
};

struct RunSeries {
    const char *field; // the reading field the series fills
    bool rising;       // first point to last, or back
};
// xz11 rising, xz12 falling, xz21 rising, xz22 falling, xz31 rising, xz32 falling.
extern const RunSeries kRunSeries[6];

// Which run is about to start.
enum class RunKind {
    Transmitter, // the transmitter's six series
    Indication,  // the recorder's indication part
    Recording,   // the recorder's recording part
    Alarm,       // the recorder's alarm set points
};

// What a run checks before its window opens.
struct RunContext {
    QString deviceId;            // blank while no calibrator is linked
    QString modelCode;           // "026" and "086" need a chosen output module
    QString outputModule;
    bool hasPoints = false;      // the points (set points) of the run exist
    QString graduation;          // the text of the graduation combo
    QStringList offered;         // the graduations the linked calibrator offers
};

// The checks of a run, in its order, each with its message: the link, the output module of a
// modular calibrator (not for the recording part), the points, the graduation; the alarm run
// asks for its set points first. A graduation the linked calibrator does not offer carries no
// signal type, so it starts no run either.
Outcome CheckRun(RunKind kind, const RunContext &context);

// The message when a finished run's steps do not belong to the points they go back to.
QString RunMismatchMessage();

// The recorded values of a finished run, step by step, all read before any is written back:
// a kept step gives the record's reading as it came in, a blank value stays blank (no
// reading), over range stays "超量程" (no reading either), a number is written by write(text as
// typed, value), anything else refuses the whole run with a message naming the step (the run
// window refuses such a value before it closes, so this is the last guard).
Outcome ReadRunValues(const StepTable &steps, const std::function<QString(const QString &, double)> &write,
                      QStringList *values);

} // namespace transmitters
