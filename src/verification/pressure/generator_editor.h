#pragma once
// The automatic standard pressure generator module on the pressure-family editor (list
// "Tfmbzylfsq", editor "Tfmbzylfsqbj", djlx "自动标准压力发生器"). Three test pages, every
// reading typed: "示值检定" (advs4, rows in szwd_subyljd4) with its points from the pressure
// point dialog and the one computation (allowances, row means, periodic stability,
// indication error, hysteresis; generator_math.h), "控制稳定性" (advs2, five rows, into
// szwd_subyljd1) and "升/降压过程" (advs3, five rows, into szwd_submn3 by the record's own id,
// so a copy starts without them). No page drives the calibrator.
#include "generator_math.h"
#include "test_pages.h"

class QPushButton;
class QTableWidget;
class VerificationEditor;
struct VerificationConfig;

VerificationConfig BzylfsqConfig();

class Tfmbzylfsqbj : public TestPages {
    Q_OBJECT
public:
    enum Page { Indication = 0, Stability = 1, RiseFall = 2 };

    explicit Tfmbzylfsqbj(VerificationEditor &editor);
    static Tfmbzylfsqbj *of(VerificationEditor &editor);

    QTableWidget *grid(Page page) const { return gridOf(page); } // advs4, advs2, advs3
    QPushButton *button(Page page, Step step) const { return buttonOf(page, step); }
    int CycleCount() const { return cycleCount_; }

    // --- operations -------------------------------------------------------------------------
    void ApplyMethod();
    void SetCycles();
    void SetPoints();
    void ComputeErrors();
    void RenderGrid(Page page);
    bool ReadGrid();
    // "分辨力" changed: advs4 drawn again in the new format from what it shows, padded, never
    // rounded.
    void ChangeResolution();
    QString ValueFormat() const;
    bool readGrids() override { return ReadGrid(); }
    void reload() override;

protected:
    void setPointsOf(int page) override;
    void runOf(int) override {}
    void computeOf(int page) override;
    void methodChanged() override { ApplyMethod(); }
    void renderPage(int page) override { RenderGrid(Page(page)); }

private:
    int cycleCount_ = 1;
    // Field reactions wait until the record is in the controls (loading sets the fields).
    bool live_ = false;
};
