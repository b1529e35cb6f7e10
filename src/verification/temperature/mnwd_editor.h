#pragma once
// The analog (pointer) temperature indicator-controller module: its configuration of the
// verification skeleton (list "Tfmmnwd", editor "fmmnwdbj") and the editor's own part, which
// builds the test pages "全量程指示", "偏差指示" and "位式控制" and runs their steps: points,
// the calibrator run and the error computation. The rules live in analog_math.h, the grid
// layouts in mnwd_grids.h.
#include "indicator_pages.h"

class QPushButton;
class QTableWidget;
class QWidget;
class VerificationEditor;
struct VerificationConfig;

VerificationConfig MnwdConfig();

class Tfmmnwdbj : public IndicatorTestPages {
    Q_OBJECT
public:
    enum Method { FullRange = 0, Deviation = 1, OnOff = 2 };

    // Builds the test pages into the editor; the part lives as the editor's child.
    explicit Tfmmnwdbj(VerificationEditor &editor);
    static Tfmmnwdbj *of(VerificationEditor &editor);

    QTableWidget *grid(Method method) const { return gridOf(method); }
    QWidget *page(Method method) const { return pageOf(method); }
    QPushButton *button(Method method, Step step) const { return buttonOf(method, step); }
    QPushButton *allowedErrorButton() const { return allowedErrorButton_; }

    // --- operations -------------------------------------------------------------------------
    void ApplyMethod();
    void ComputeAllowedError();
    void SetPoints(Method method);
    void RunProcess(Method method);
    void ComputeErrors(Method method);
    void RenderGrid(Method method);
    bool ReadGrid();

protected:
    void setPointsOf(int page) override { SetPoints(Method(page)); }
    void runOf(int page) override { RunProcess(Method(page)); }
    void computeOf(int page) override { ComputeErrors(Method(page)); }
    void methodChanged() override { ApplyMethod(); }

private:
    QPushButton *allowedErrorButton_ = nullptr;
};
