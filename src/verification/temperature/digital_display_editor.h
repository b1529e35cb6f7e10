#pragma once
// The JJF 1664 digital temperature display module: the JJG 617 editor with its own texts and
// defaults and a single test method, "标称电量值法", whose error is the mean of the four
// readings of a point minus the point (digital_display_math.h). The indicator's other method pages
// stay in the editor, hidden, so rows a record already holds there are kept on save.
#include "indicator_editor.h"

VerificationConfig WdszConfig();

class Tfmwdszbj : public Tfmszwdbj {
    Q_OBJECT
public:
    explicit Tfmwdszbj(VerificationEditor &editor);
    static Tfmwdszbj *of(VerificationEditor &editor);

    void ApplyMethod() override;
    void ComputeErrors(Method method) override;
    void RenderGrid(Method method) override;

protected:
    QList<indicator::NominalRow> newNominalRows(const QList<double> &points,
                                                const std::function<double(double)> &referenceValue,
                                                const QString &format) const override;
};
