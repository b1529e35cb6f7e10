#pragma once
// The digital barometer module on the verification skeleton (list "Tfmqyj", editor form
// "fmqyjbj", djlx "数字式气压计"): the pressure-family record with its own reading table
// szwd_qyj, the page "常规检定" with its points from the pressure point dialog, the reading
// grid advs4 typed by the operator, and the computation of the averages, corrected errors and
// hysteresis. The rules live in digital_barometer_math.h.
#include "digital_barometer_math.h"
#include "test_pages.h"

class QPushButton;
class QTableWidget;
class VerificationEditor;
struct VerificationConfig;

VerificationConfig QyjConfig();

class Tfmqyjbj : public TestPages {
    Q_OBJECT
public:
    enum Page { Readings = 0 };

    explicit Tfmqyjbj(VerificationEditor &editor);
    static Tfmqyjbj *of(VerificationEditor &editor);

    QTableWidget *readingGrid() const { return gridOf(Readings); } // advs4
    QPushButton *pointsButton() const { return buttonOf(Readings, Points); }
    QPushButton *computeButton() const { return buttonOf(Readings, Compute); }

    // --- operations -------------------------------------------------------------------------
    void ApplyMethod();
    // The cycles of the record: xszbdl, blank counting as 1; 0 when it reads 0 or no number.
    int SetCycles() const;
    void SetPoints();
    void ComputeErrors();
    // The grid from the reading rows; a redraw (the report format changed) pads every value and
    // never rounds one away: only the points and 误差计算 write values at a format.
    void RenderGrid(bool redraw = false);
    bool ReadGrid();
    bool readGrids() override { return ReadGrid(); }
    void reload() override;
    QString ValueFormat() const;

protected:
    void setPointsOf(int) override { SetPoints(); }
    void runOf(int) override {}
    void computeOf(int) override { ComputeErrors(); }
    void methodChanged() override {}
    void renderPage(int) override { RenderGrid(); }

private:
    bool live_ = false;
};
