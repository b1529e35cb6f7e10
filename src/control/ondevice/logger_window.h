#pragma once
// "数据记录仪": asks the calibrator to upload its data-logger runs and shows what arrived as
// a tree of calibrators, days and runs, with a run's fields, samples and curve.
#include <QPointer>
#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QSpinBox;
class QSqlQueryModel;
class QTableView;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QChart;
class QLineSeries;
class QValueAxis;

class Tfmjly : public QWidget {
    Q_OBJECT
public:
    explicit Tfmjly(QWidget *parent = nullptr);

    // Rebuilds the tree: the calibrators, each read further as it is opened.
    void LoadLoggerTree();

    QTreeWidget *ET = nullptr;
    QToolButton *RzToolButton5 = nullptr; // "下载数据"
    QLineEdit *RzEdit1 = nullptr;         // "信号"
    QLineEdit *RzEdit2 = nullptr;         // "间隔时间"
    QLineEdit *RzEdit3 = nullptr;         // "单位"
    QLineEdit *RzEdit4 = nullptr;         // "辅助一"
    QLineEdit *RzEdit5 = nullptr;         // "辅助二"
    QTableView *DBGridEh2 = nullptr;
    QChart *Chart1 = nullptr;
    QLineSeries *series = nullptr;
    QSpinBox *RzSpinEdit1 = nullptr;      // "小数位"
    // The sample time of each charted point.
    QStringList pointLabels;

    void ETClick();
    void RzSpinEdit1Change();
    void act_delExecute();
    void act_dcExecute();
    void RzToolButton5Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillChildren(QTreeWidgetItem *item);
    void clearFields();
    QSqlQueryModel *samples_ = nullptr;
    QAction *downloadAction_ = nullptr;
    QValueAxis *axisX_ = nullptr;
    QValueAxis *axisY_ = nullptr;
    bool shown_ = false;
};

extern QPointer<Tfmjly> fmjly;
void OpenLoggerWindow();
