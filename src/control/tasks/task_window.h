#pragma once
// "校准任务": asks the calibrator to upload its calibration tasks, lists the stored tasks of a
// date range (with a keyword) and shows the chosen task's points; "修改" completes a task in
// the task editor, "删除" removes it with its points.
#include <QPointer>
#include <QWidget>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QTableView;
class QToolButton;

namespace taskrecords {
class PointModel;
}

class Tfmjzrw : public QWidget {
    Q_OBJECT
public:
    explicit Tfmjzrw(QWidget *parent = nullptr);

    QDateEdit *dd1 = nullptr;             // "日期"
    QDateEdit *dd2 = nullptr;             // "截至"
    QLineEdit *ekey = nullptr;            // "关键字"
    QPushButton *act_find = nullptr;      // "查找"
    QToolButton *RzToolButton5 = nullptr; // "下载数据"
    QToolButton *act_edit = nullptr;      // "修改"
    QToolButton *act_del = nullptr;       // "删除"
    QLabel *lbl = nullptr;
    QTableView *DBGridEh1 = nullptr;      // tasks
    QTableView *DBGridEh2 = nullptr;      // points of the current task
    QPushButton *RzBitBtn3 = nullptr;     // "数据切换"
    int view = 0;                         // "数据切换": 0 all, 1 converted, 2 raw

    void act_findExecute();
    void d_showDataChange();
    void RzToolButton5Click();
    void act_editExecute();
    void act_delExecute();
    void RzBitBtn3Click();

    // The current task's id, 0 for none.
    int currentTaskId() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString currentField(const QString &column) const;
    void applyView();
    QSqlQueryModel *tasks_ = nullptr;
    QSqlQueryModel *pointRows_ = nullptr;
    taskrecords::PointModel *points_ = nullptr;
    bool shown_ = false;
};

extern QPointer<Tfmjzrw> fmjzrw;
void OpenTaskWindow();
