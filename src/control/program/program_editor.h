#pragma once
// "程控输出编辑": the modal editor of one programmed output (EditMode 0 new or copy, 1 edit),
// and in run mode (99) the runner that plays it on the linked calibrator.
#include "process_run.h"
#include "program_rules.h"
#include "calibrator_state.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;
class DeviceTimer;

// The calibrator operations a program uses; the main link's by default.
struct ProgramOutput {
    std::function<void(int mode, const QString &text, double value)> setSignalType;
    std::function<void(const QString &value, const QString &module, const QString &pulse)> setOutputValue;
    std::function<void(int code)> binaryCommand; // then a 200 ms wait
    std::function<void(int ms)> wait;
};

class Tfmckscbj : public QDialog {
    Q_OBJECT
public:
    explicit Tfmckscbj(int editMode, int recordId, TBjb *link, QWidget *parent = nullptr);
    ~Tfmckscbj() override;

    ProgramOutput output;

    int EditMode = 0;
    int RecordId = 0;

    QLineEdit *mc = nullptr;
    QComboBox *CSC = nullptr;
    QLineEdit *fz1 = nullptr;
    QLineEdit *fz2 = nullptr;
    QDoubleSpinBox *ys = nullptr;
    QLabel *range = nullptr;
    QPushButton *stepButton = nullptr; // "步级"
    QPushButton *addStep = nullptr;    // navigator "新增"
    QPushButton *deleteStep = nullptr; // navigator "删除"
    QTableView *DBGridEh1 = nullptr;
    QStandardItemModel *r_temp = nullptr;
    QPushButton *act_ok = nullptr;
    QPushButton *act_cancel = nullptr;

    QGroupBox *runner = nullptr;
    QLabel *lbz = nullptr, *lsc = nullptr, *ldw = nullptr, *lys = nullptr;
    QRadioButton *once = nullptr, *forward = nullptr, *forwardBack = nullptr;
    QPushButton *Bstart = nullptr, *bpause = nullptr, *Bend = nullptr, *Btop = nullptr, *Bnext = nullptr;
    DeviceTimer *Timer1 = nullptr;

    // The step generator's numbers, as its dialog gives them (after its checks passed).
    void generateSteps(const QString &start, const QString &end, const QString &increment);
    // Opens the generator dialog ("步级"); its OK generates.
    void RzToolbarButton1Click();
    ProgramRunner *runnerState() const { return runner_.get(); }
    // One tick of the runner (the timer's handler).
    void Timer1Timer();

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void CSCChange();
    void rTempInsert();
    // "保存": true when the program was written and the editor closed with OK.
    bool act_okExecute();
    void BstartClick();
    void apply(const RunnerAction &action);
    void setIdleButtons();
    // The run ends where it is: timer off, buttons idle, the step shown cleared.
    void haltRun();
    // "终止": haltRun() and the output back to 0.
    void BendClick();
    QList<ProgramStep> steps() const;
    void updateRange();
    LoopMode loopMode() const;

    TBjb *link_;
    double lcmin_ = 0, lcmax_ = 0;
    QString moduleText_;
    tdw type_;
    std::unique_ptr<ProgramRunner> runner_;
    bool closedOnce_ = false;
    // With the link lost the run halts and the loss is said once.
    DriveCheck linkCheck_;
    int startSerial_ = 0; // counts starts; "终止" and closing count too, so a waiting start yields
};
