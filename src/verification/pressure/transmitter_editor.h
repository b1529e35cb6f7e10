#pragma once
// The JJG 882 pressure transmitter module on the pressure-family editor (list "Tfmylbsq",
// editor "Tfmylbsqbj", djlx "压力变送器"): the output range of the transmitter, class and
// category, the page "常规检定" with its points and expected outputs, the automatic run with
// the calibrator, the error computation and its results. The rules live in transmitter_math.h,
// the grid in transmitter_grid.h, the run in auto_pressure_run.h.
#include "pressure_math.h"
#include "test_pages.h"

class QTableWidget;
class VerificationEditor;
struct VerificationConfig;

VerificationConfig YlbsqConfig();

class Tfmylbsqbj : public TestPages {
    Q_OBJECT
public:
    explicit Tfmylbsqbj(VerificationEditor &editor);
    static Tfmylbsqbj *of(VerificationEditor &editor);

    QTableWidget *readingGrid() const { return gridOf(0); } // advs4
    QPushButton *button(Step step) const { return buttonOf(0, step); }
    int CycleCount() const { return cycleCount_; }

    // --- operations -------------------------------------------------------------------------
    void SetCycles();
    void SetPoints();
    void RunProcess();
    void ComputeErrors();
    void RenderGrid();
    // "分辨力" changed: the grid's values in the new resolution, readings kept.
    void ChangeResolution();
    bool ReadGrid();
    void ApplyMethod();
    void ComposeOutputRangeText();
    QString ValueFormat() const;
    QString ResolutionFormat() const;

    bool readGrids() override { return ReadGrid(); }
    void reload() override;

protected:
    void setPointsOf(int) override { SetPoints(); }
    void runOf(int) override { RunProcess(); }
    void computeOf(int) override { ComputeErrors(); }
    void methodChanged() override { ApplyMethod(); }
    void renderPage(int) override { RenderGrid(); }

private:
    // Field reactions wait until the record is in the controls, and never act on a record that
    // is only viewed.
    bool editing() const;

    int cycleCount_ = 0;
    bool live_ = false;
};
