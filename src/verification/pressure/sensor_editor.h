#pragma once
// The static pressure sensor module on the pressure-family editor (list "Tfmylcgq", editor
// "Tfmylcgqbj", djlx "压力传感器"): points from the pressure point dialog, the sensor's output
// on the rising and falling stroke of one or three cycles in advs4 (stored in szwd_subyljd4),
// the zero readings at five marks with their drift; every other result is typed. The rules
// live in sensor_math.h.
#include "sensor_math.h"
#include "test_pages.h"

class QPushButton;
class QTableWidget;

VerificationConfig YlcgqConfig();

class Tfmylcgqbj : public TestPages {
    Q_OBJECT
public:
    explicit Tfmylcgqbj(VerificationEditor &editor);
    static Tfmylcgqbj *of(VerificationEditor &editor);

    QTableWidget *grid() const { return gridOf(0); } // advs4
    QPushButton *button(Step step) const { return buttonOf(0, step); }
    QPushButton *zeroDriftButton() const { return zeroDrift_; } // "计算"
    int CycleCount() const { return cycleCount_; }

    void SetPoints();
    void RunProcess();
    void ComputeZeroDrift();
    void SetCycles();
    void RenderGrid();
    bool ReadGrid();
    bool readGrids() override { return ReadGrid(); }
    void ApplyMethod();
    void reload() override;

protected:
    void setPointsOf(int) override { SetPoints(); }
    void runOf(int) override { RunProcess(); }
    void computeOf(int) override {}
    void methodChanged() override { ApplyMethod(); }
    void renderPage(int) override { RenderGrid(); }

private:
    QPushButton *zeroDrift_ = nullptr;
    int cycleCount_ = 0; // 0 until the record is loaded
    bool live_ = false;
};
