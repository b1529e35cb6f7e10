#pragma once
// The power distributor module on the verification skeleton (list "Tfmpdq", editor "fmpdqbj",
// djlx "配电器检定"): its record fields, the page "测量误差和回程误差检定" with the transposed
// reading grid of one or two loops, the points through the pressure point dialog, the run
// through "检定流程", the errors, the allowed error and the results. The rules live in
// distributor_math.h.
#include "distributor_math.h"
#include "test_pages.h"

class QComboBox;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TBjb;

// The configuration of the power distributor module.
VerificationConfig PdqConfig();

class Tfmpdqbj : public TestPages {
    Q_OBJECT
public:
    explicit Tfmpdqbj(VerificationEditor &editor);
    static Tfmpdqbj *of(VerificationEditor &editor);

    QTableWidget *readingGrid() const { return gridOf(0); } // advs1
    QPushButton *button(Step step) const { return buttonOf(0, step); }
    QPushButton *allowedErrorButton() const { return allowedError_; } // "计算" beside jddj
    QPushButton *verdictButton() const { return verdict_; }           // "获取"
    QSpinBox *loopsBox() const { return loops_; }
    // The theoretical value of each point column, kept beside the grid.
    const QStringList &theoretical() const { return theoretical_; }

    // The link the run drives (the data module's main link unless a test sets another).
    TBjb *link = nullptr;

    // --- operations -------------------------------------------------------------------------
    void SetPoints();
    void RunProcess();
    void ComputeErrors();
    void ComputeAllowedError();
    void DeriveVerdict();
    void RenderGrid();
    bool ReadGrid();
    bool readGrids() override { return ReadGrid(); }
    void reload() override;
    QString ValueFormat() const;

protected:
    void setPointsOf(int) override { SetPoints(); }
    void runOf(int) override { RunProcess(); }
    void computeOf(int) override { ComputeErrors(); }
    void methodChanged() override {}
    void renderPage(int) override { RenderGrid(); }

private:
    distributor::Fields fields() const;
    distributor::ReadingRows heldRows() const;
    void storeRows(const distributor::ReadingRows &rows);
    // The held rows with what the grid shows of them.
    distributor::ReadingRows withTypedReadings() const;
    // The grid's cells with the theoretical values beside them.
    distributor::ReadingGrid gridState() const;
    void showGrid(const distributor::ReadingGrid &grid);
    void showVerdict(const distributor::Verdict &verdict);
    void unitChosen();
    // Tells the user why a rule stopped and points at the field or cell.

    QSpinBox *loops_ = nullptr;
    QPushButton *allowedError_ = nullptr;
    QPushButton *verdict_ = nullptr;
    QStringList theoretical_;
    // Field reactions wait until the record is in the controls (loading sets the fields).
    bool live_ = false;
};
