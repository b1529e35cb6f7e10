#pragma once
// The gas reducer module on the pressure-family editor (list "Tfmqtjyq", editor "Tfmqtjyqbj",
// djlx "气体减压器"): one record covers the reducer's two Bourdon-tube gauges, the
// high-pressure gauge on the page "高压" (grid advs4, rows in szwd_subyljd4) and the
// low-pressure gauge on the page "低压" (grid advs2, rows in szwd_subyljd1). Each gauge takes
// its 10 %, 50 % and 90 % points from the point dialog, its readings typed, and computes its
// hysteresis, tap shift, indication error and allowed error (reducer_math.h). The record also
// keeps five rows of szwd_submn3 of its own id that no page shows.
#include "reducer_math.h"
#include "test_pages.h"

class QPushButton;
class QTableWidget;
class VerificationEditor;
struct VerificationConfig;

VerificationConfig QtjyqConfig();

class Tfmqtjyqbj : public TestPages {
    Q_OBJECT
public:
    enum Page { High = 0, Low = 1 };

    explicit Tfmqtjyqbj(VerificationEditor &editor);
    static Tfmqtjyqbj *of(VerificationEditor &editor);

    QTableWidget *grid(Page page) const { return gridOf(page); } // advs4, advs2
    QPushButton *button(Page page, Step step) const { return buttonOf(page, step); }

    // --- operations -------------------------------------------------------------------------
    void ApplyMethod();
    void SetPoints(Page page);
    void ComputeErrors(Page page);
    void RenderGrid(Page page);
    bool ReadGrid();
    // "分辨力" changed: the high-pressure grid as it stands, numbers in the new format.
    void ChangeResolution();
    bool readGrids() override { return ReadGrid(); }
    void reload() override;

protected:
    void setPointsOf(int page) override { SetPoints(Page(page)); }
    void runOf(int) override {}
    void computeOf(int page) override { ComputeErrors(Page(page)); }
    void methodChanged() override { ApplyMethod(); }
    void renderPage(int page) override { RenderGrid(Page(page)); }

private:
    pressure::ReducerFields fieldsOf(Page page) const;
    void composeRange(Page page);
    // Field reactions wait until the record is in the controls (loading sets the fields).
    bool live_ = false;
};
