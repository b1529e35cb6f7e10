#pragma once
// The stored notebooks (jlysb calibrators, jlb notebooks, jlbsub entries) as the notebook
// window shows them: tree levels read one parent at a time, the entry grid's statement, the
// header row a memory download needs, and the deletion of a notebook with its entries.
#include <QList>
#include <QString>

namespace notebookrecords {

struct Node {
    int id = 0;
    int parentId = 0;
    QString caption;
};

constexpr int kCalibratorLevel = 0;
constexpr int kNotebookLevel = 1;

// Calibrators (caption jqbh), or the notebooks of one (caption sbbh + " [" + zs + "]").
QList<Node> Calibrators();
QList<Node> Notebooks(int calibratorId);

// The statement of the entry grid (one bound parameter: the notebook's id) and its titles.
QString EntryStatement();
QStringList EntryTitles();

// Appends the notebook of a memory download: "JLB" + yymmdd + three digits, under the
// calibrator's row (appended when new). Its id, 0 on a failure.
int AppendMemoryNotebook(const QString &deviceId);

// Deletes the notebook and its entries in one transaction; false (nothing deleted) on a failure.
bool DeleteNotebook(int notebookId);

} // namespace notebookrecords
