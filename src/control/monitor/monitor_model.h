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

// Adds a sample's point to a chart's line and fits the Y axis around the extremes (a tenth of
// the spread each side); with no spread yet the axis fits the points. The line is drawn as
// consecutive series of at most kSegmentPoints points, each starting at the last point of the
// one before: a new point makes the chart re-map and re-stroke only the last piece, so a tick
// costs the same at 10,000 samples as at 100.
class ChartFeed {
public:
    static constexpr int kSegmentPoints = 256;

    ChartFeed(QLineSeries *series, QValueAxis *axisX, QValueAxis *axisY);
    void add(int xh, double value, double largest, double smallest);
    // A stored run's points at once (one replace per piece, one axis fit).
    void load(const QList<QPointF> &points, double largest, double smallest);
    void clear();

    // The points shown, in order.
    const QList<QPointF> &points() const { return points_; }

private:
    QLineSeries *openSegment(const QList<QPointF> &start);
    void fitY(double largest, double smallest);
    void fitX(int xh);

    QList<QLineSeries *> segments_; // the first is the window's own series
    QList<QPointF> points_;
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
