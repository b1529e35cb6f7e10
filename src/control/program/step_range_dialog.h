#pragma once
// "步级设置": start, end and increment of generated steps. Closes with OK only when the three
// numbers describe a run towards the end; the editor then generates the steps.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class Tfmbjsz : public QDialog {
    Q_OBJECT
public:
    // The range is shown in the title label: "步级设置    量程(min～max)".
    Tfmbjsz(const QString &rangeMin, const QString &rangeMax, QWidget *parent = nullptr);

    QLabel *title = nullptr;
    QLineEdit *RzEdit1 = nullptr; // 起始数据
    QLineEdit *RzEdit2 = nullptr; // 终止数据
    QLineEdit *RzEdit3 = nullptr; // 步级增长
    QPushButton *Actok = nullptr;
    QPushButton *Actcancel = nullptr;

private:
    void ActokExecute();
};
