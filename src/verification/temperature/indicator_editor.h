#pragma once
// The JJG 617 digital temperature indicator-controller module: its configuration of the
// verification skeleton (list "Tfmszwd", editor "fmszwdbj") and the editor's own part, which
// builds the test pages "寻找转换点法", "标称电量值法" and "位式控制" and runs their steps:
// points, the calibrator run and the error computation. The rules themselves live in
// indicator_math.h and the grid layouts in indicator_grids.h.
#include "indicator_math.h"
#include "indicator_pages.h"

#include <QPointer>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class VerificationEditor;
struct VerificationConfig;

VerificationConfig SzwdConfig();

class Tfmszwdbj : public IndicatorTestPages {
    Q_OBJECT
public:
    enum Method { Transition = 0, Nominal = 1, SetPoint = 2 };

    // Builds the test pages into the editor; the part lives as the editor's child.
    explicit Tfmszwdbj(VerificationEditor &editor);
    static Tfmszwdbj *of(VerificationEditor &editor);

    QTableWidget *grid(Method method) const { return gridOf(method); }
    QWidget *page(Method method) const { return pageOf(method); }
    QPushButton *button(Method method, Step step) const { return buttonOf(method, step); }
    QPushButton *allowedErrorButton() const { return allowedErrorButton_; }
    QComboBox *modeBox() const { return jiezhi_; }
    QLineEdit *allowedErrorEdit() const { return yxwc_; }

    // --- operations -------------------------------------------------------------------------
    // A module built on this editor (the digital temperature display) shows the nominal page
    // its own way and computes its own errors there; the rest is shared.
    virtual void ApplyMethod();
    void ComputeAllowedError();
    void SetPoints(Method method);
    void RunProcess(Method method);
    virtual void ComputeErrors(Method method);
    virtual void RenderGrid(Method method);
    bool ReadGrid();
    bool readGrids() override { return ReadGrid(); }

protected:
    void setPointsOf(int page) override { SetPoints(Method(page)); }
    void runOf(int page) override { RunProcess(Method(page)); }
    void computeOf(int page) override { ComputeErrors(Method(page)); }
    void methodChanged() override { ApplyMethod(); }
    void renderPage(int page) override { RenderGrid(Method(page)); }

    // The rows of newly set points of the nominal method.
    virtual QList<indicator::NominalRow> newNominalRows(const QList<double> &points,
                                                        const std::function<double(double)> &referenceValue,
                                                        const QString &format) const;
    // Shows the method page and its grid, hides the other method's, and moves the
    // allowed-error line onto it.
    void showMethod(Method method);
    bool correctionOf(std::optional<indicator::Correction> *correction);

private:
    bool referenceValues(const QList<double> &points, QList<double> *values);
    bool run(const QList<indicator::RunStep> &steps, bool search, bool resume, QStringList *readings);

    QWidget *allowedErrorLine_ = nullptr;
    QPushButton *allowedErrorButton_ = nullptr;
    QComboBox *jiezhi_ = nullptr;
    QLineEdit *yxwc_ = nullptr;
};
