#pragma once
// The temperature transmitter module (transmitters without sensor): its configuration of the
// verification skeleton (list "Tfmwdbsq", editor "fmwdbsqbj", djlx "温度变送器") and the
// editor's own part, the page "记录数据" with the transposed readings grid advs1: points with
// their reference values and theoretical outputs, the six-series calibrator run and the error
// computation. The rules live in temperature_transmitter_math.h.
#include "temperature_transmitter_math.h"
#include "test_pages.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class VerificationEditor;
struct VerificationConfig;

VerificationConfig WdbsqConfig();

class Tfmwdbsqbj : public TestPages {
    Q_OBJECT
public:
    explicit Tfmwdbsqbj(VerificationEditor &editor);
    static Tfmwdbsqbj *of(VerificationEditor &editor);

    QTableWidget *grid() const { return gridOf(0); }                 // advs1
    QPushButton *button(Step step) const { return buttonOf(0, step); }
    QComboBox *outputRangeList() const { return rzc_; }              // rzc, not stored
    QLabel *uncertaintyLabel() const { return uncertaintyLabel_; }   // "U/" + unit + ",k=2"

    // --- operations -------------------------------------------------------------------------
    void ApplyGraduation();
    void ChooseOutputRange(const QString &choice);
    void SetPoints();
    void RunProcess();
    void ComputeErrors();
    // The grid from r_temp; fresh: the points just set, written with the value format (else
    // every value is shown padded to it, never rounded).
    void RenderGrid(bool fresh = false);
    bool ReadGrid();
    // Before a save: a reading typed as no number is refused at its cell, else ReadGrid.
    bool readGrids() override;
    void reload() override;

protected:
    void setPointsOf(int) override { SetPoints(); }
    void runOf(int) override { RunProcess(); }
    void computeOf(int) override { ComputeErrors(); }
    void methodChanged() override {}
    void renderPage(int) override { RenderGrid(); }

private:
    QString unit() const;
    QList<transmitter::PointRow> heldRows() const;
    void holdRows(const QList<transmitter::PointRow> &rows);
    // Tells the operator why a rule stopped and points at the page or cell.

    QComboBox *rzc_ = nullptr;
    QLabel *uncertaintyLabel_ = nullptr;
    // Field reactions wait until the record is in the controls (loading sets the fields).
    bool live_ = false;
};
