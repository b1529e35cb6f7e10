#pragma once
// "校准任务" editor: completes an uploaded calibration task with certificate information
// (customer, manufacturer, standards, verifying organisation, people, dates, conclusion),
// lets the points be corrected, and carries the report designer and the export of the task
// into its templates (form name "fmjzrwbj").
#include "task_records.h"

#include <QDialog>
#include <QHash>

class MemoryTable;
class QBoxLayout;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;
class QVBoxLayout;
class ReportDesigner;
class UnsavedWorkGuard;

class Tfmjzrwbj : public QDialog {
    Q_OBJECT
public:
    explicit Tfmjzrwbj(QWidget *parent = nullptr);
    ~Tfmjzrwbj() override;

    int RecordId = 0;
    int EditMode = 1;

    // Reads the task into the editor (run when the editor is first shown); false when the
    // task is gone.
    bool LoadRecord();
    // "保存": true when the task was written; the editor then closes with OK.
    bool SaveRecord();
    void CancelRecord();
    void AddStandard();
    void RzBitBtnSwitchClick();
    // Leaving "精度等级": the conclusion items carry the class.
    void ApplyClassToVerdicts();

    // The field of a taskjl column (QLineEdit, QComboBox, QDateEdit or QPlainTextEdit).
    QWidget *field(const QString &column) const { return fields_.value(column); }
    QString fieldText(const QString &column) const;
    void setFieldText(const QString &column, const QString &text);

    QTabWidget *tabs = nullptr;
    QTableView *DBGridEh1 = nullptr; // points
    QTableView *DBGridEh2 = nullptr; // standards
    QComboBox *jdjl = nullptr;
    QDateEdit *jsrq = nullptr;
    QToolButton *jsrqBack = nullptr;    // "（加减半年）" back
    QToolButton *jsrqForward = nullptr; // and forward
    QPushButton *switchButton = nullptr; // "数据切换"
    QPushButton *act_ok = nullptr;       // "保存"
    QPushButton *act_cancel = nullptr;   // "不保存"
    QPushButton *designButton = nullptr; // "报表设计"
    QToolButton *printButton = nullptr;  // "打印"
    ReportDesigner *designer = nullptr;
    MemoryTable *R_bzj = nullptr;
    MemoryTable *r_temp = nullptr;
    int view = 0; // "数据切换": 0 all, 1 converted, 2 raw

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildBasicPage();
    QWidget *buildPointsPage();
    QWidget *buildConclusionPage();
    QLineEdit *addEdit(QWidget *page, QGridLayout *grid, int row, int column, const QString &caption,
                       const QString &name, int tag, QToolButton **picker = nullptr);
    void addNavigator(QWidget *page, QBoxLayout *bar, QTableView *grid, MemoryTable *table);
    void commitGridEdits();
    void applyView();
    void showVerifyingUnit();
    void calibrationDateChanged();
    void shiftValidUntil(int months);
    void pickOrganisation(int kind);
    void pickStandardFields();
    void pickPerson(const QString &column);
    void pickVerifyingUnit();

    QHash<QString, QWidget *> fields_;
    QHash<QString, QLineEdit *> unitFields_;
    taskrecords::TaskRecord task_;
    taskrecords::PointModel *points_ = nullptr;
    QVBoxLayout *dock_ = nullptr;
    bool loaded_ = false;
    bool dateArmed_ = false;
    UnsavedWorkGuard *unsaved_ = nullptr;
};
