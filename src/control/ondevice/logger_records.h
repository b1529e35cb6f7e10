#pragma once
// The stored data-logger records (jlysb calibrators, jlyrq days, jlysj runs, jlysjjl samples)
// as the logger window shows them: tree levels read one parent at a time, the texts of a
// run's fields, its curve, and the deletion of a run with its samples.
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

namespace loggerrecords {

// One node of the logger tree: the row's id, its parent's id and its text.
struct Node {
    int id = 0;
    int parentId = 0;
    QString caption;
};

// Tree levels: 0 calibrator, 1 day, 2 run.
constexpr int kCalibratorLevel = 0;
constexpr int kDayLevel = 1;
constexpr int kRunLevel = 2;

// The nodes of a level under the parent (ignored for calibrators), in id order.
QList<Node> Children(int level, int parentId);

// The texts of the fields "信号", "间隔时间", "单位", "辅助一" and "辅助二" of a run.
struct RunFields {
    QString signal;
    QString interval;
    QString unit;
    QString aux1;
    QString aux2;
};
// False when the run is not stored (or the read failed).
bool ReadRun(int runId, RunFields *fields);
// "辅助一" and "辅助二" of a run by the first family its signal text names.
QString AuxOne(const QString &signal, const QString &modeCode);
QString AuxTwo(const QString &signal, const QString &second);

// The run's curve in sample order: one point per sample whose reading is a number (x = the
// sample's place among the charted points), with the sample's time as label.
QList<QPointF> RunCurve(int runId, QStringList *labels);

// The statement of the sample grid (one bound parameter: the run's id).
QString SampleStatement();

// Deletes the run and its samples in one transaction; false (nothing deleted) on a failure.
bool DeleteRun(int runId);

} // namespace loggerrecords
