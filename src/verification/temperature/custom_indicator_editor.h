#pragma once
// The custom edition of the digital temperature indicator-controller ("数字温度定制版"): its
// configuration of the verification skeleton (list "Tfmcusckyb", editor "fmcusckybbj") and the
// editor's part with the pages "标称电量值法" (as-found and as-left readings judged against
// the required accuracy) and "位式控制" (switching values of up to three cycles). The rules
// live in custom_indicator_math.h, the grid layouts in custom_indicator_grids.h.
#include "custom_indicator_math.h"
#include "indicator_pages.h"

class QComboBox;
class QPushButton;
class QTableWidget;
class QWidget;
class VerificationEditor;
struct VerificationConfig;

struct EditorField;

// What the two custom editions share: three months of validity with a year on a change of the
// date, the module picker, the pickers' columns, the list's columns, no standards list, and
// binary command 25 "0" when the editor closes.
void ApplyCustomEdition(VerificationConfig &config);
// The common fields as these editions show them: relabelled, without the ones they hide.
QList<EditorField> CustomEditionCommonFields();
// jdff from the correction e: "否" when e is blank or exactly "0", else "是".
QString CorrectionFlag(const QString &e);

VerificationConfig CustomIndicatorConfig();

class Tfmcusckybbj : public IndicatorTestPages {
    Q_OBJECT
public:
    enum Page { Nominal = 0, SetPoint = 1 };
    static constexpr int kFillBlanks = 3; // the fourth button of a page

    explicit Tfmcusckybbj(VerificationEditor &editor);
    static Tfmcusckybbj *of(VerificationEditor &editor);

    QTableWidget *grid(Page page) const { return gridOf(page); }
    QWidget *page(Page page) const { return pageOf(page); }
    QPushButton *button(Page page, int step) const;

    void SetPoints(Page page);
    void RunProcess(Page page);
    void ComputeErrors(Page page);
    void FillBlankCells(Page page);
    void RenderGrid(Page page);
    bool readGrids() override;
    // jdff follows the correction e: "否" when e is blank or exactly "0", else "是".
    void SetCorrectionFlag();

protected:
    void setPointsOf(int page) override { SetPoints(Page(page)); }
    void runOf(int page) override { RunProcess(Page(page)); }
    void computeOf(int page) override { ComputeErrors(Page(page)); }
    void methodChanged() override {}
    void renderPage(int page) override { RenderGrid(Page(page)); }

private:
    bool runSteps(const QList<indicator::RunStep> &steps, bool search, QStringList *readings);
    // The cells of the grids as the computations read them: the points with the readings of the
    // columns from `first` (调整前 or 调整后), and the set points with their cycles.
    QList<custom::NominalPointCells> nominalCells(int first) const;
    QList<custom::SetPointCycleCells> setPointCells() const;

    QPushButton *fill_[2] = {};
};
