#pragma once
// The sample grid's model and the chart feed of a monitoring run. Both grow by one row or
// point per sample, so a long run costs the same per sample as a short one.
#include "monitor_rules.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointF>

class QChartView;
class QLineSeries;
class QValueAxis;

class MonitorSampleModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit MonitorSampleModel(MonitorRun &run, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Display formats of the two data columns (blank: general form).
    void setFormats(const QString &one, const QString &two);
    // After the run gained a sample at its end, or was reset.
    void sampleAppended();
    void reset();

private:
    MonitorRun &run_;
    QString format1_, format2_;
};

// Adds a sample's point to a line series and fits the Y axis around the extremes (a tenth of
// the spread each side); with no spread yet the axis fits the points.
class ChartFeed {
public:
    ChartFeed(QLineSeries *series, QValueAxis *axisX, QValueAxis *axisY);
    void add(int xh, double value, double largest, double smallest);
    // A stored run's points at once (one replace of the series, one axis fit).
    void load(const QList<QPointF> &points, double largest, double smallest);
    void clear();

private:
    void fitY(double largest, double smallest);
    void fitX(int xh);

    QLineSeries *series_;
    QValueAxis *axisX_;
    QValueAxis *axisY_;
    double low_ = 0, high_ = 0;
    int xEnd_ = 0;
};

// A red line chart over two value axes, as the monitoring windows show a measurement.
QChartView *MonitorChartView(QLineSeries *&series, QValueAxis *&axisX, QValueAxis *&axisY);
// "0.00" -> "%.2f": a decimal mask as an axis label format.
QString AxisLabelFormat(const QString &mask);
// "设定": the axis takes the typed maximum, then the minimum; a text that is no number stops there.
void SetAxisRange(QValueAxis *axis, const QString &high, const QString &low);
