#pragma once
// The locomotive and rolling-stock pressure gauge module on the pressure-family editor (list
// "Tfmjdcylb", editor form "fmjdcylbbj", djlx "机车车辆专用压力表"): the fixed test points of a
// range, the reading grid advs4 (two header rows, 10 columns; a duplex gauge has a red and a
// black row per point) and the results of the common points 400, 500, 600 apart from those of
// the other points. The technician chooses the verdict. The rules live in
// locomotive_gauge_math.h.
#include "locomotive_gauge_math.h"
#include "pressure_pages.h"

class MemoryTable;
class QPushButton;
class QTableWidget;
struct VerificationConfig;

namespace pressure {

// advs4 from its memory table: the header, then one row per memory row from row 2 (one empty
// data row when there is none); numbers with the pattern xh1 (general form when blank), any
// other stored text as it is. A duplex gauge shows the pointer column and the difference,
// the standard and the difference merged over each red and black pair.
void RenderLocomotiveGrid(QTableWidget *grid, const MemoryTable &rows, bool duplex, const QString &xh1);
// advs4 into its memory table: one row per grid row from row 2 whose standard is filled, the
// cells as they stand (the pointer difference, a number, with the decimals it was written with).
void ReadLocomotiveGrid(const QTableWidget *grid, MemoryTable *rows);

} // namespace pressure

VerificationConfig JdcylbConfig();

class Tfmjdcylbbj : public PressurePages {
    Q_OBJECT
public:
    explicit Tfmjdcylbbj(VerificationEditor &editor);
    static Tfmjdcylbbj *of(VerificationEditor &editor);

    QTableWidget *readingGrid() const { return gridOf(0); } // advs4
    QPushButton *button(Step step) const { return buttonOf(0, step); }
    QPushButton *verdictButton() const { return verdict_; } // "获取"

    // --- operations -------------------------------------------------------------------------
    void ApplyMethod();
    void SetPoints();
    void ComputeErrors();
    void DeriveVerdict();
    void RenderGrid();
    bool ReadGrid();
    bool readGrids() override { return ReadGrid(); }
    void reload() override;

protected:
    void setPointsOf(int) override { SetPoints(); }
    void runOf(int) override {}
    void computeOf(int) override { ComputeErrors(); }
    void methodChanged() override { ApplyMethod(); }
    void renderPage(int) override { RenderGrid(); }

private:
    bool duplex() const;
    // The duplex box clicked: the grid drawn again in the other layout, the pointer-difference
    // results enabled with the tick.
    void duplexClicked();
    void enableDifferences();

    QPushButton *verdict_ = nullptr;
};
