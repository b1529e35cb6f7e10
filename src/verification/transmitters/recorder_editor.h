#pragma once
// The JJG 74 process recorder module on the verification skeleton (list "Tfmgygc", editor
// "Tfmgygcbj", form name "fmgygcbj", djlx "工业过程"): its configuration and the editor's own
// part, which builds the pages "指示、记录部分" (reading grid advs1) and "位式控制" (alarm grid
// advs2), the graduation and device-type reactions, the allowances from the permissible-error
// table gygcwc, and the runs of the calibrator through the run window. The rules live in
// recorder_math.h, the grids in recorder_grids.h.
#include "recorder_math.h"
#include "test_pages.h"

#include <QList>

class PointDialog;
class QPushButton;
class QTableWidget;
class VerificationEditor;
struct VerificationConfig;

VerificationConfig GygcConfig();

// The rows of gygcwc whose device type and class are those given (both bound as parameters);
// false when the table could not be read (the SQL error dialog has told the user).
bool LoadAllowanceRows(const QString &lx, const QString &jddj, QList<recorder::AllowanceRow> *rows);

class Tfmgygcbj : public TestPages {
    Q_OBJECT
public:
    enum Page { Reading = 0, Alarm = 1 };

    explicit Tfmgygcbj(VerificationEditor &editor);
    static Tfmgygcbj *of(VerificationEditor &editor);

    QTableWidget *readingGrid() const { return gridOf(Reading); } // advs1
    QTableWidget *alarmGrid() const { return gridOf(Alarm); }     // advs2
    // The reading page: "检定点设定", "指示检定", "记录检定", "误差计算"; the alarm page:
    // "检定点设定", "过程执行", "误差计算".
    QPushButton *button(Page page, Step step) const { return buttonOf(page, step); }
    QPushButton *recordingRunButton() const { return recordingRun_; }
    QPushButton *allowanceButton() const { return allowance_; }          // "计算" beside zdyxwc
    QPushButton *recordingAllowanceButton() const { return recordingAllowance_; } // beside bd0

    // --- operations -------------------------------------------------------------------------
    void ApplyGraduation();
    void ApplyMethod();
    void ComputeRecorderAllowances();
    void SetReadingPoints();
    void RunIndication();
    void RunRecording();
    void ComputeReadingErrors();
    void SetAlarmPoints();
    void RunAlarmPoints();
    void ComputeAlarmErrors();
    // A page's grid from its memory table; fresh: the points just set, written with the value
    // format (else every value is shown padded to it, never rounded).
    void RenderGrid(Page page, bool fresh = false);
    bool ReadGrid();
    bool readGrids() override { return ReadGrid(); }
    void reload() override;
    QString ValueFormat() const;

protected:
    void setPointsOf(int page) override;
    void runOf(int page) override;
    void computeOf(int page) override;
    void methodChanged() override { ApplyMethod(); }
    void renderPage(int page) override { RenderGrid(Page(page)); }

private:
    // The checks before a point dialog, told and on the first page when one fails.
    bool checkPointSetting();
    // Proposes the points of the range in the dialog; true with them after "保存".
    bool askPoints(PointDialog &dialog, QList<double> *points);
    // The reading grid as shown into both parts' memory tables.
    void readReadingGrid();
    // What the checks before a run look at.
    transmitters::RunContext runContext(bool hasPoints) const;
    // Runs the reading steps of a part through the run window and writes the readings back.
    void runPart(recorder::Part part);
    // Shows the run window for the steps; true after "完成" with the recorded values in steps.
    bool runCalibrator(bool alarm, StepTable *steps);

    QPushButton *recordingRun_ = nullptr;
    QPushButton *allowance_ = nullptr;
    QPushButton *recordingAllowance_ = nullptr;
};
