#pragma once
// The analog (pointer) temperature indicator-controller module: its configuration of the
// verification skeleton (list "Tfmmnwd", editor "fmmnwdbj") and the editor's own part, which
// builds the test pages "全量程指示", "偏差指示" and "位式控制" and runs their steps: points,
// the calibrator run and the error computation. The rules live in analog_math.h, the grid
// layouts in analog_indicator_grids.h.
#include "analog_math.h"
#include "indicator_pages.h"

class QPushButton;
class QTableWidget;
class QWidget;
class VerificationEditor;
struct VerificationConfig;

VerificationConfig MnwdConfig();

class Tfmmnwdbj : public IndicatorTestPages {
    Q_OBJECT
public:
    enum Method { FullRange = 0, Deviation = 1, OnOff = 2 };

    // Builds the test pages into the editor; the part lives as the editor's child.
    explicit Tfmmnwdbj(VerificationEditor &editor);
    static Tfmmnwdbj *of(VerificationEditor &editor);

    QTableWidget *grid(Method method) const { return gridOf(method); }
    QWidget *page(Method method) const { return pageOf(method); }
    QPushButton *button(Method method, Step step) const { return buttonOf(method, step); }
    QPushButton *allowedErrorButton() const { return allowedErrorButton_; }

    // --- operations -------------------------------------------------------------------------
    // A module built on this editor (the analog temperature display) lays out its own grids
    // and marks its own rows; the load and save hooks reach them through these.
    virtual void ApplyMethod();
    void ComputeAllowedError();
    void SetPoints(Method method);
    void RunProcess(Method method);
    void ComputeErrors(Method method);
    virtual void RenderGrid(Method method);
    virtual bool ReadGrid();
    bool readGrids() override { return ReadGrid(); }

protected:
    void setPointsOf(int page) override { SetPoints(Method(page)); }
    void runOf(int page) override { RunProcess(Method(page)); }
    void computeOf(int page) override { ComputeErrors(Method(page)); }
    void methodChanged() override { ApplyMethod(); }
    void renderPage(int page) override { RenderGrid(Method(page)); }

    // The order of the deviation marks of new set values.
    virtual analog::MarkOrder markOrder() const { return analog::MarkOrder::PlusFirst; }
    // What new full-range rows carry besides their points and values.
    virtual void addFullRangeMarks(QList<analog::FullRangeRow> &) const {}
    // The number cells of the deviation and full-range grids as this module lays them out.
    virtual gridtexts::NumberCells deviationNumbers() const;
    virtual gridtexts::NumberCells fullRangeNumbers() const;
    // The steps of the runs.
    virtual indicator::Outcome deviationSteps(const QList<analog::DeviationRow> &rows, const QString &format,
                                              QList<analog::AnalogStep> *steps) const
    {
        return analog::DeviationSteps(rows, format, steps);
    }
    virtual QList<analog::AnalogStep> fullRangeSteps(const QList<analog::FullRangeRow> &rows,
                                                     const QString &format) const
    {
        return analog::FullRangeSteps(rows, format);
    }

private:
    QPushButton *allowedErrorButton_ = nullptr;
};
