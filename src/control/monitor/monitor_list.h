#pragma once
// "测量监测": the single list of named monitoring runs, with the samples of the current run in
// a grid and a chart; it opens the run window to record a new run or to continue one.
#include "monitor_model.h"
#include "monitor_rules.h"
#include "monitor_run_window.h"
#include "single_window.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QLineSeries;
class QTableView;
class QValueAxis;
class SqlListModel;
class TBjb;

class Tfmcljc : public SingleWindow {
    Q_OBJECT
public:
    explicit Tfmcljc(TBjb *link, QWidget *parent = nullptr);
    ~Tfmcljc() override;

    QLineEdit *ekey = nullptr;
    QLabel *lbl = nullptr;
    QTableView *DBGridEh1 = nullptr;
    QTableView *DBGridEh2 = nullptr;
    QLabel *footer = nullptr;
    QLineEdit *rmax = nullptr;
    QLineEdit *rmin = nullptr;
    SqlListModel *d_show = nullptr;
    MonitorSampleModel *d_sub = nullptr;
    QLineSeries *series = nullptr;
    QValueAxis *axisY = nullptr;

    void act_findExecute();
    void act_addExecute();
    void act_editExecute();
    void act_delExecute();
    void act_dcExecute();
    void setRangeClick(); // "设定"
    const ChartFeed &chart() const { return *feed_; }

    // The calibrator operations of the run windows it opens (the main link's when empty).
    MonitorDevice device;

private:
    int currentId() const;
    void d_showDataChange();
    void openEditor(int mode, int id);

    TBjb *link_;
    MonitorRun shown_;
    ChartFeed *feed_ = nullptr;
};

extern QPointer<Tfmcljc> fmcljc;
