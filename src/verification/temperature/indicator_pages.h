#pragma once
// What the test pages of the temperature indicator editors share: one page per test method
// with its three buttons ("检定点设定", "过程执行" and the computation) over a string grid, the
// graduation fields (xh1, xh2, the compensation combo), the checks before points and before a
// run, the correction e, and the calibrator run through the run window. Each module's part
// derives from it and adds its own pages, rows and rules.
#include "process_run.h"
#include "test_pages.h"
#include "verification_config.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QPushButton;
class QTableWidget;
class QWidget;
class VerificationEditor;

// A field the temperature indicator editors share, with the component name and Tag that stored
// report bindings use in all of them: "fdh", "bcfs", "fbl", "scz8", "ezhi" or "sjzdwc".
EditorField IndicatorField(const char *column);

class IndicatorTestPages : public TestPages {
    Q_OBJECT
public:
    // The part of an editor, whichever module made it.
    static IndicatorTestPages *of(VerificationEditor &editor);
    // After a record is loaded: the graduation fields, every page's grid from its memory
    // table, and the pages the method shows.
    void reload() override;

    // xh1/xh2 from the graduation; the compensation combo only for a thermocouple.
    void ApplyGraduation();
    // The record's value format: its precision text, "0.00" when blank.
    QString ValueFormat() const;

protected:
    // The part lives as the editor's child under the given object name.
    IndicatorTestPages(VerificationEditor &editor, const QString &name);

    // Wires the graduation, task kind and method fields to ApplyGraduation and methodChanged.
    void connectFields();

    // Range, unit, graduation and compensation, in this order; a failure shows its message
    // and the first page.
    bool checkBeforePoints();
    // After checkBeforePoints, the point dialog of a page: the set points at 10, 50 and 90 %
    // (setPoints) or five points over the range. The points as proposed, as text and value
    // (either may be null); false when a check failed or the dialog was cancelled.
    bool proposePoints(bool setPoints, QStringList *texts, QList<double> *values);
    // The link, the output module of a multi-module calibrator (moduleMessage), the points
    // and the graduation, in this order; emptyFirst also refuses an empty table before all.
    bool checkBeforeRun(int pointCount, bool emptyFirst, const QString &moduleMessage);
    // The correction e: given ("请输入修正 e ！", first page, focus) and a number.
    bool readCorrection(double *e);

    struct RunOptions {
        bool search = false;
        bool autoOffset = false;
        bool resume = false;
        int stepCount = 0;
    };
    // Runs the steps through the run window on the graduation's output type. True after
    // "完成", with one reading per step as recorded, padded to the value format and never
    // rounded (RecordedValue), or the record's own (as the step carried it in) where the
    // operator kept it; the caller draws them while a DrawnAsStored lives. The window refuses
    // a reading typed as no number ("2O5") on its step before it closes (were one to come, it
    // stays as typed, for the computation to refuse at its cell, never "0.00").
    bool runCalibrator(const StepTable &steps, const RunOptions &options, QStringList *readings);
};

// The planned steps, each with the reading the record holds where its reading goes back
// (`held` reads that place): the run window keeps them aside and asks before it clears them.
template <typename Held>
QList<PlannedStep> WithHeldReadings(QList<PlannedStep> steps, Held &&held)
{
    for (PlannedStep &step : steps)
        step.stored = held(step);
    return steps;
}

// Gives a configuration the test pages of `Part` (an IndicatorTestPages).
template <typename Part>
void UseIndicatorPart(VerificationConfig &config)
{
    UseTestPages<Part>(config);
}
