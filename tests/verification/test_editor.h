#pragma once
// A small verification editor that keeps the binding contract of report_fields.h: labelled
// fields with Tags, check boxes, a memo, a date, a string grid and a data grid.
#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTableView;
class QTableWidget;
class QTextEdit;
class QPushButton;
class QToolButton;

class TestEditor : public QWidget {
public:
    explicit TestEditor(QWidget *parent = nullptr);

    // Fills the string grid's data rows (column 1 = the given texts) after `fixedRows` title rows.
    void setReadings(const QStringList &values, int fixedRows = 1);
    void setStandards(const QStringList &names);

    QLineEdit *certificate;  // RzDBEdit3, Tag 101
    QLineEdit *customer;     // RzDBEdit4, Tag 103
    QDateEdit *date;         // RzDBDateTimePicker1, Tag 152
    QCheckBox *verify;       // RzDBCheckBox1 "检定", Tag 511
    QCheckBox *calibrate;    // RzDBCheckBox2 "校准", Tag 512
    QTextEdit *failures;     // RzDBMemo2, Tag 292
    QTableWidget *readings;  // advs2
    QTableView *standards;   // DBGridEh2
    QStandardItemModel *standardsModel;
    QToolButton *print;      // "打印"
    QPushButton *design;     // "报表设计"
};
