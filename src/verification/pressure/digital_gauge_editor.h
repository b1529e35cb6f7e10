#pragma once
// The digital pressure gauge module on the pressure-family editor (list "Tfmszylj", editor
// form "fmszyljbj", djlx "数字压力计"): the resolution that formats every computed value, the
// fixed class list, the page "常规检定" with the reading grid advs4 (period stability and two
// cycles of indications, four header rows, 13 columns) and the five judged items, and the zero
// drift on the conclusion page. The rules live in digital_gauge_math.h.
#include "digital_gauge_math.h"
#include "pressure_pages.h"

class MemoryTable;
class QPushButton;
class QTableWidget;
struct VerificationConfig;

namespace pressure {

// advs4 from its memory table: the header, then one row per point from row 4 (one empty data
// row when there is none), the values as stored.
void RenderDigitalGrid(QTableWidget *grid, const MemoryTable &rows);
// advs4 into its memory table: one row per grid row from row 4 whose standard value is filled,
// the cells as they stand (the largest error, a number, with the decimals it was written with).
void ReadDigitalGrid(const QTableWidget *grid, MemoryTable *rows);

} // namespace pressure

VerificationConfig SzyljConfig();

class Tfmszyljbj : public PressurePages {
    Q_OBJECT
public:
    explicit Tfmszyljbj(VerificationEditor &editor);
    static Tfmszyljbj *of(VerificationEditor &editor);

    QTableWidget *readingGrid() const { return gridOf(0); } // advs4
    QPushButton *button(Step step) const { return buttonOf(0, step); }
    QPushButton *allowedErrorButton() const { return allowedError_; } // "计算" beside jddj
    QPushButton *verdictButton() const { return verdict_; }           // "获取"

    // --- operations -------------------------------------------------------------------------
    void ApplyMethod();
    void SetPoints();
    void RunProcess();
    void ComputeErrors();
    void ComputeAllowedError();
    void DeriveVerdict();
    void RenderGrid();
    bool ReadGrid();
    bool readGrids() override { return ReadGrid(); }
    void reload() override;

protected:
    void setPointsOf(int) override { SetPoints(); }
    void runOf(int) override { RunProcess(); }
    void computeOf(int) override { ComputeErrors(); }
    void methodChanged() override { ApplyMethod(); }
    void renderPage(int) override { RenderGrid(); }

private:
    pressure::DigitalGaugeFields gaugeFields() const;

    QPushButton *allowedError_ = nullptr;
    QPushButton *verdict_ = nullptr;
    bool live_ = false;
};
