#pragma once
// The JJF 1664 analog temperature display module: the analog indicator-controller editor with
// its own texts and two test methods of its own, deviation indication in two cycles over six
// grid rows per set value and full-range indication with errors in mV/Ω and in ℃
// (analog_display_math.h, analog_display_grids.h). The on-off page stays in the editor, never shown, so rows a
// record already holds there are kept on save.
#include "analog_indicator_editor.h"

VerificationConfig WdmnConfig();

class Tfmwdmnbj : public Tfmmnwdbj {
    Q_OBJECT
public:
    explicit Tfmwdmnbj(VerificationEditor &editor);
    static Tfmwdmnbj *of(VerificationEditor &editor);

    void ApplyMethod() override;
    void ComputeErrors(Method method);
    void RenderGrid(Method method) override;
    bool ReadGrid() override;

protected:
    void computeOf(int page) override { ComputeErrors(Method(page)); }
    analog::MarkOrder markOrder() const override { return analog::MarkOrder::MinusFirst; }
    void addFullRangeMarks(QList<analog::FullRangeRow> &rows) const override;
    gridtexts::NumberCells deviationNumbers() const override;
    gridtexts::NumberCells fullRangeNumbers() const override;
    indicator::Outcome deviationSteps(const QList<analog::DeviationRow> &rows, const QString &format,
                                      QList<analog::AnalogStep> *steps) const override;
    QList<analog::AnalogStep> fullRangeSteps(const QList<analog::FullRangeRow> &rows,
                                             const QString &format) const override;
};
