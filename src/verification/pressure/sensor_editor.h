#pragma once
// The static pressure sensor module on the pressure-family editor (list "Tfmylcgq", editor
// "Tfmylcgqbj", djlx "压力传感器"): points from the pressure point dialog, the sensor's output
// on the rising and falling stroke of one or three cycles in advs4 (stored in szwd_subyljd4),
// the zero readings at five marks with their drift; every other result is typed. The rules
// live in sensor_math.h.
#include "sensor_math.h"
#include "instrument_pages.h"


VerificationConfig YlcgqConfig();

class Tfmylcgqbj : public InstrumentPages {
    Q_OBJECT
public:
    explicit Tfmylcgqbj(VerificationEditor &editor);
    static Tfmylcgqbj *of(VerificationEditor &editor);

    QPushButton *zeroDriftButton() const { return zeroDrift_; } // "计算"
    int CycleCount() const { return cycleCount_; }

    void SetPoints();
    void RunProcess();
    void ComputeZeroDrift();
    void SetCycles();
    void RenderGrid();
    bool ReadGrid();
    bool readGrids() override { return ReadGrid(); }
    void reload() override;

protected:
    void setPointsOf(int) override { SetPoints(); }
    void runOf(int) override { RunProcess(); }
    void computeOf(int) override {}
    void renderPage(int) override { RenderGrid(); }

private:
    void renderHeader();
    QPushButton *zeroDrift_ = nullptr;
    int cycleCount_ = 0; // 0 until the record is loaded
};
