#pragma once
// The calibration tasks uploaded from the calibrator (taskjl, points in taskjl_sub, standards
// used in taskjl_bzj) as the task list and the task editor use them: the list's search, the
// point grid's titles, the raw/converted view switch and the red marks, the numbers a task
// gets on its first edit, and saving and deleting a task in one transaction.
#include <QDate>
#include <QHash>
#include <QIdentityProxyModel>
#include <QString>
#include <QStringList>
#include <QVariantList>

class MemoryTable;

namespace taskrecords {

// The list's statement: tasks dated from `from` to `to` (both included) with the keyword in
// name, sbbh, sbmc, sbxh, sjdw or zzcj (a blank keyword matches all), ordered by rq.
struct Search {
    QString statement;
    QVariantList params;
};
Search SearchStatement(const QDate &from, const QDate &to, const QString &keyword);

// Columns of the point grids (list and editor), in this order.
QStringList PointColumns(); // xh, f22, f23, f24, f33, f34, wc1, wc2
enum PointColumn { ColXh, ColF22, ColF23, ColF24, ColF33, ColF34, ColWc1, ColWc2 };
// The point grid's statement (one bound parameter: the task's id).
QString PointStatement();

// Titles of f22, f23, f24, f33, f34 for a task: units of the output (sc_dwh) and of the
// measured signal (cl_dwh); a switch task reads its up and down strokes without "原始".
// The first title is the list's "标准值"/"标准点" caption, given by the caller.
QStringList PointTitles(const QString &standardCaption, const QString &measuredUnit, const QString &outputUnit,
                        bool switchTask);
bool IsSwitchTask(const QString &measuredSignal);

// "数据切换": 0 shows raw and converted values, 1 only the converted, 2 only the raw.
inline int NextView(int view) { return (view + 1) % 3; }
bool RawShown(int view);
bool ConvertedShown(int view);

// A value out of tolerance is drawn red: f23 and f33 by wc1, f24 and f34 by wc2.
bool OutOfTolerance(int column, const QString &wc1, const QString &wc2);

// The grid model of the points: titles given per task and red text for values out of
// tolerance. The source holds the columns of PointColumns() in that order.
class PointModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    void setTitles(const QStringList &titles); // f22, f23, f24, f33, f34
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList titles_;
};

// Numbers a task gets when first edited: a blank certificate number "JDZ" + yymmdd + three
// digits (an uploaded "JZ…" stays), a blank record number "J" + yymm + four digits.
QString NewCertificateNumber(const QDate &today = QDate::currentDate());
QString NewRecordNumber(const QDate &today = QDate::currentDate());

// The columns of taskjl the editor writes back.
QStringList EditorColumns();
// The standards (R_bzj) columns, as saved in taskjl_bzj.
QStringList StandardColumns(); // mc, xh, lc, jddj, zhbh, zhyxq

// A task as the editor holds it.
struct TaskRecord {
    int id = 0;
    QHash<QString, QString> fields; // taskjl columns by name (texts)
    // Numbers drawn when the editor opened; drawn again on saving when taken meanwhile.
    bool newCertificateNumber = false;
    bool newRecordNumber = false;
};
// Reads the task with its standards and points (points ordered by xh); false when it is gone.
bool LoadTask(int id, TaskRecord *task, MemoryTable *standards, MemoryTable *points);
// Writes the task row, its standards and its points in one transaction; false (nothing
// written) on a failure.
[[nodiscard]] bool SaveTask(TaskRecord &task, const MemoryTable &standards, const MemoryTable &points);
// Deletes the task and its points in one transaction; false (nothing deleted) on a failure.
[[nodiscard]] bool DeleteTask(int id);

} // namespace taskrecords
