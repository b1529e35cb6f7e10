/*
 * Presents a monitoring run as a table model and as a line chart. MonitorSampleModel holds no
 * samples of its own but reads the run it refers to, so whoever changes the run must tell it
 * afterwards. ChartFeed spreads the points over several line series of limited length that look
 * like one curve, and fits both axes as points arrive. Points come one at a time through add()
 * while recording, or all at once through load(), which clears first.
 */
#include "monitor_model.h"

#include "numtext.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

// Only the reference is kept, so the run must outlive the model's use.
MonitorSampleModel::MonitorSampleModel(MonitorRun &run, QObject *parent)
    : QAbstractTableModel(parent)
    , run_(run)
{
}

int MonitorSampleModel::rowCount(const QModelIndex &parent) const
{
    // Table cells have no children, so a valid parent gets no rows.
    return parent.isValid() ? 0 : int(run_.samples().size());
}

int MonitorSampleModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 6;
}

QVariant MonitorSampleModel::data(const QModelIndex &index, int role) const
{
    // The row is checked against the run itself, which may already be shorter than the view
    // believes until reset() is called.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= run_.samples().size())
        return {};
    const MonitorSample &s = run_.samples().at(index.row());
    const auto number = [](double v, const QString &format) {
        return format.isEmpty() ? GeneralNumberText(v) : FormatFloat(format, v);
    };
    switch (index.column()) {
    case 0:
        return s.xh;
    case 1:
        return s.sj.toString(QStringLiteral("hh:mm:ss"));
    case 2:
        return number(s.xssj, format1_);
    case 3:
        return s.dw;
    case 4:
        // No second reading gives a blank cell, not a zero.
        return s.xssj1 ? QVariant(number(*s.xssj1, format2_)) : QVariant();
    case 5:
        return s.dw1;
    }
    return {};
}

QVariant MonitorSampleModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char *const titles[] = {"序号", "时间", "测量一|数据", "测量一|单位", "测量二|数据", "测量二|单位"};
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 && section < 6)
        return QString::fromUtf8(titles[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void MonitorSampleModel::setFormats(const QString &one, const QString &two)
{
    format1_ = one;
    format2_ = two;
    // Columns 2 to 4 span both value columns, the ones the formats affect.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 2), index(rowCount() - 1, 4));
}

// Call once for each sample, after it is in the run: with 5 samples now stored, row 4 is announced
// as new.
void MonitorSampleModel::sampleAppended()
{
    const int row = rowCount() - 1;
    beginInsertRows({}, row, row);
    endInsertRows();
}

void MonitorSampleModel::reset()
{
    beginResetModel();
    endResetModel();
}

ChartFeed::ChartFeed(QLineSeries *series, QValueAxis *axisX, QValueAxis *axisY)
    : segments_{series}
    , axisX_(axisX)
    , axisY_(axisY)
{
}

QLineSeries *ChartFeed::openSegment(const QList<QPointF> &start)
{
    QLineSeries *first = segments_.first();
    auto *piece = new QLineSeries;
    piece->setPen(first->pen());
    // The series must belong to the chart before an axis can be attached; from here on the chart
    // owns it.
    first->chart()->addSeries(piece);
    piece->attachAxis(axisX_);
    piece->attachAxis(axisY_);
    piece->replace(start);
    segments_.append(piece);
    return piece;
}

void ChartFeed::add(int xh, double value, double largest, double smallest)
{
    if (points_.isEmpty()) {
        low_ = high_ = value;
    } else {
        low_ = std::min(low_, value);
        high_ = std::max(high_, value);
    }
    const QPointF point(xh, value);
    QLineSeries *piece = segments_.last();
    // A full piece is left alone and a new one begins with the last point already drawn, so the
    // curve has no gap at the joint. This must precede the append to points_, or last() would be
    // the new point.
    if (piece->count() >= kSegmentPoints)
        piece = openSegment({points_.last()});
    points_.append(point);
    fitX(xh);
    fitY(largest, smallest);
    piece->append(point);
}

void ChartFeed::load(const QList<QPointF> &points, double largest, double smallest)
{
    clear();
    if (points.isEmpty())
        return;
    points_ = points;
    low_ = high_ = points.first().y();
    int last = 1;
    for (const QPointF &p : points) {
        low_ = std::min(low_, p.y());
        high_ = std::max(high_, p.y());
        last = std::max(last, int(p.x()));
    }
    fitX(last);
    fitY(largest, smallest);
    segments_.first()->replace(points.mid(0, kSegmentPoints));
    // Neighbouring pieces share one point, hence the step of one less than the length. With a
    // length of 4, ten points split into indexes 0-3, 3-6 and 6-9.
    for (qsizetype from = kSegmentPoints; from < points.size(); from += kSegmentPoints - 1)
        openSegment(points.mid(from - 1, kSegmentPoints));
}

// Every change of an axis range makes the chart map all its points anew, so the X axis grows
// by half its length at a time instead of by one sample.
void ChartFeed::fitX(int xh)
{
    if (xh <= xEnd_)
        return;
    // Samples added one by one move the end through 2, 3, 4, 6, 9, 13. The 2 keeps the range from
    // collapsing at the first sample, and xh wins when a loaded run is longer than the growth
    // step.
    xEnd_ = std::max({2, xh, xEnd_ + xEnd_ / 2});
    axisX_->setRange(1, xEnd_);
}

void ChartFeed::fitY(double largest, double smallest)
{
    double low = 0, high = 0;
    // The given extremes get a margin of a tenth: 0 and 10 make -1 to 11. When they span nothing,
    // the range comes from the points seen so far; a flat 50 gives 45 to 55 and a flat 0 gives -1
    // to 1.
    if (largest > smallest) {
        const double d = std::abs(largest - smallest) / 10;
        low = smallest - d;
        high = largest + d;
    } else {
        const double d = high_ > low_ ? (high_ - low_) / 10 : std::max(1.0, std::abs(high_) / 10);
        low = low_ - d;
        high = high_ + d;
    }
    if (low != axisY_->min() || high != axisY_->max())
        axisY_->setRange(low, high);
}

void ChartFeed::clear()
{
    while (segments_.size() > 1) {
        QLineSeries *piece = segments_.takeLast();
        // removeSeries() hands ownership back, so the piece must be deleted here. The first series
        // stays, because others hold a pointer to it and new pieces copy its pen.
        piece->chart()->removeSeries(piece);
        delete piece;
    }
    segments_.first()->clear();
    points_.clear();
    // Without this fitX() would take the old length as still covering a shorter run. The value
    // limits need no reset, as add() and load() start them from their first point.
    xEnd_ = 0;
    axisX_->setRange(0, 1);
    axisY_->setRange(0, 1);
}

// The view owns the chart, and the chart owns the series and axes, so the returned pointers are
// valid only as long as the view. Axes are added to the chart before the series is attached to
// them.
QChartView *MonitorChartView(QLineSeries *&series, QValueAxis *&axisX, QValueAxis *&axisY)
{
    auto *chart = new QChart;
    chart->legend()->hide();
    series = new QLineSeries;
    series->setColor(Qt::red);
    chart->addSeries(series);
    axisX = new QValueAxis;
    axisX->setLabelFormat(QStringLiteral("%d"));
    axisY = new QValueAxis;
    axisY->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisX);
    series->attachAxis(axisY);
    auto *view = new QChartView(chart);
    view->setMinimumHeight(200);
    return view;
}

QString AxisLabelFormat(const QString &mask)
{
    const int dot = int(mask.indexOf(QLatin1Char('.')));
    // Counts the characters after the dot: "0.000" has 5 with the dot at 1, giving "%.3f", and "0"
    // gives "%.0f".
    return QStringLiteral("%.%1f").arg(dot < 0 ? 0 : int(mask.size()) - dot - 1);
}

// An unreadable upper text changes nothing; an unreadable lower text leaves just the maximum set.
void SetAxisRange(QValueAxis *axis, const QString &high, const QString &low)
{
    double top = 0, bottom = 0;
    if (!ParseDecimal(high.trimmed(), &top))
        return;
    axis->setMax(top);
    if (!ParseDecimal(low.trimmed(), &bottom))
        return;
    axis->setMin(bottom);
}
