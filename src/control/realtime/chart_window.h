#pragma once
// The chart window "图表显示": one column of a reading log as a line, its values shown on
// demand, saved as a bitmap.
#include <QDialog>
#include <QList>
#include <QPointF>

class QCheckBox;
class QPushButton;
class QChartView;
class QLineSeries;

// The name a chosen file is saved under: ".bmp" added unless the name already ends with it.
QString BitmapFileName(const QString &chosen);

class TFmtbcx : public QDialog {
    Q_OBJECT
public:
    explicit TFmtbcx(QWidget *parent = nullptr);

    void SetPoints(const QList<QPointF> &points);

    QChartView *ct1;
    QLineSeries *series;
    QCheckBox *CheckBox1;   // "显示值"
    QPushButton *actsave;   // "导出"
    QPushButton *Actcancel; // "关闭"

    // Asks for a file and saves the chart there; false when cancelled or not written.
    bool SaveChart();
};
