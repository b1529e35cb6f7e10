#pragma once
// The custom edition of the process recorder ("工业过程定制版"): its configuration of the
// verification skeleton (list "Tfmcusjly", editor "fmcusjlybj") and the editor's page "详细检定":
// ten point rows a channel (trace and reading), one calibrator run a channel chosen from the
// menu of "过程执行", and the errors against the required accuracy. The rules live in
// custom_recorder_math.h.
#include "custom_recorder_math.h"
#include "indicator_pages.h"

class QMenu;
class QPushButton;
class QTableWidget;
class VerificationEditor;
struct VerificationConfig;

VerificationConfig CustomRecorderConfig();

class Tfmcusjlybj : public IndicatorTestPages {
    Q_OBJECT
public:
    static constexpr int kTitleRows = 2;

    explicit Tfmcusjlybj(VerificationEditor &editor);
    static Tfmcusjlybj *of(VerificationEditor &editor);

    QTableWidget *grid() const { return gridOf(0); }
    QPushButton *button(int step) const { return step == 3 ? fill_ : buttonOf(0, Step(step)); }
    QMenu *channelMenu() const { return channels_; }

    void SetPoints();
    void RunRecorderChannel(int channel);
    void ComputeErrors();
    void FillBlankCells();
    void RenderGrid();
    bool readGrids() override;
    void SetCorrectionFlag();

    // The reading column that gave a row's error (3 to 6), or -1 before it is computed.
    static int ErrorColumnOf(const QTableWidget *grid, int row);

protected:
    void setPointsOf(int) override { SetPoints(); }
    void runOf(int) override {}
    void computeOf(int) override { ComputeErrors(); }
    void methodChanged() override {}
    void renderPage(int) override { RenderGrid(); }

private:
    // The rows' cells as the computation reads them, the readings of the columns from `up`
    // (3 调整前, 5 调整后).
    QList<customrecorder::RowCells> rowCells(int up) const;

    QPushButton *fill_ = nullptr;
    QMenu *channels_ = nullptr;
};
