#pragma once
// The reading-log viewer "数据记录": one of the data module's in-memory reading logs in a
// grid (time, reading, the sixteen switch columns when asked for, unit), with its row
// counter, "清空", the workbook export and the chart of one column.
#include <QDialog>
#include <QIdentityProxyModel>
#include <QList>
#include <QPointF>

class QLabel;
class QStandardItemModel;
class QTableView;
class QToolButton;

// "当前:" + current row (from 1) + "/总计：" + rows.
QString ReadingLogStatus(int currentRow, int rowCount);
// One point per row whose value in the column (a reading log field: "f", "f1" ...) reads as
// a number, x being the row's number from 1. Rows holding words ("断开", "超量程") are
// left out of the line.
QList<QPointF> ReadingLogPoints(const QStandardItemModel &log, const QString &column);

// The grid's view of a reading log: columns sj, f, f1..f16, dw with their captions.
class ReadingLogColumns : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit ReadingLogColumns(QObject *parent = nullptr);
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex &proxy) const override;
    QModelIndex mapFromSource(const QModelIndex &source) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The grid column of a log field.
    static int ColumnOf(const QString &field);

private:
    QList<int> toSource_;
    QList<int> fromSource_;
};

class Tfmsjjl : public QDialog {
    Q_OBJECT
public:
    // The log to show (the data source d_temp); not owned.
    explicit Tfmsjjl(QStandardItemModel *log, QWidget *parent = nullptr);

    bool SwitchColumns = false;

    QTableView *DBGridEh1;
    QLabel *lbl;
    QToolButton *ToolButton13; // "清空"
    QToolButton *actok;        // "Excel"
    QToolButton *ToolButton15; // "图示"
    QToolButton *print;        // "打印", never enabled
    QToolButton *Actexit;      // "退出"

    void UpdateStatus();
    void ClearLog();
    void ExportLog();
    // Charts the reading column, or a switch column chosen in the channel chooser.
    void ShowChart();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QStandardItemModel *log_;
    ReadingLogColumns *columns_;
};
