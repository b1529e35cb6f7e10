#pragma once
// The aneroid barometer and barograph module on the verification skeleton (list "Tfmkhqyb",
// editor form "fmkhqybbj", djlx "空盒气压表/计"): the pressure-family record with the pages
// "温度系数" (the two-row temperature test, advs4) and "示值检定" (the points by instrument kind
// and step, the indication grid advs1), both typed by the operator and computed here. The
// rules live in aneroid_barometer_math.h.
#include "aneroid_barometer_math.h"
#include "test_pages.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class VerificationEditor;
struct VerificationConfig;

VerificationConfig KhqybConfig();

class Tfmkhqybbj : public TestPages {
    Q_OBJECT
public:
    enum Page { Coefficient = 0, Indication = 1 };

    explicit Tfmkhqybbj(VerificationEditor &editor);
    static Tfmkhqybbj *of(VerificationEditor &editor);

    QTableWidget *coefficientGrid() const { return gridOf(Coefficient); } // advs4
    QTableWidget *indicationGrid() const { return gridOf(Indication); }   // advs1
    QPushButton *button(Page page, Step step) const { return buttonOf(page, step); }
    QComboBox *intervalBox() const { return interval_; }
    bool intervalShown() const;

    // --- operations -------------------------------------------------------------------------
    void ApplyMethod();
    void SetPoints();
    void IntervalChanged();
    void ComputeCoefficient();
    void ComputeErrors();
    void RenderGrid(Page page);
    bool ReadGrid();
    bool readGrids() override { return ReadGrid(); }
    void reload() override;

protected:
    void setPointsOf(int page) override;
    void runOf(int) override {}
    void computeOf(int page) override;
    void methodChanged() override {}
    void renderPage(int page) override { RenderGrid(Page(page)); }

private:
    void showInterval();

    QComboBox *interval_ = nullptr;
    QLabel *intervalLabel_ = nullptr;
    bool live_ = false;
};
