#pragma once
// Measurement monitoring without windows: unit conversion to a run's base unit, turning a
// reading into a sample, extremes and masks, the automatic end, and what a tick asks of each
// protocol family.
#include "calibrator_state.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <functional>
#include <optional>

constexpr double kOverRangeValue = -88888;   // stored for a reading that reports "OVER"
constexpr double kNoLargest = -9999999;      // extremes before the first sample
constexpr double kNoSmallest = 9999999;

// Rule A (the list, a stored run loading): base "mV" ×1000, base "V" ÷1000, other bases as is.
double ToBaseUnitA(double value, const QString &unit, const QString &baseUnit);
// Rule B (timed samples, chart points): base "mV" ×1000, any other base ÷1000.
double ToBaseUnitB(double value, const QString &unit, const QString &baseUnit);

// The calibrator's state one sample is taken from.
struct MonitorReading {
    QString value;          // TBjb.MeasureValue, or the module's reading text on 026/086/096
    QString code;           // TBjb.MeasureCode
    QString unit;           // TBjb.MeasureUnit
    bool switchSignal = false; // the chosen signal is "开关"
    bool oldProtocol = false;
    QString secondValue;    // TBjb.SecondValue (old protocol)
    QString secondUnit;
    ReadingStamp stamp;     // when the value was stored
};

struct MonitorSample {
    int xh = 0;
    QTime sj;
    double xssj = 0;
    QString dw;
    std::optional<double> xssj1;
    QString dw1;
};

class MonitorRun {
public:
    // A timed sample: the value's "OVER" and conversion rules, masks, extremes (rule B).
    const MonitorSample &appendTimed(const MonitorReading &reading, const QTime &now);
    // A manual sample: no conversion, masks or extremes.
    const MonitorSample &appendManual(const MonitorReading &reading, const QTime &now);
    // A stored run, in sample order: masks and extremes (rule A); numbering continues after it.
    void load(const QList<MonitorSample> &samples);
    void clear();

    // The chart value of a sample (rule B against the base unit).
    double chartValue(const MonitorSample &sample) const;

    const QList<MonitorSample> &samples() const { return samples_; }
    int nextNumber() const { return next_; }
    QString baseUnit() const { return base_; }
    double largest() const { return max1_; }
    double smallest() const { return min1_; }
    double largestTwo() const { return max2_; }
    double smallestTwo() const { return min2_; }
    QString maskOne() const { return mask1_; }
    QString maskTwo() const { return mask2_; }
    void setMasks(const QString &one, const QString &two) { mask1_ = one; mask2_ = two; }
    // "Max:… Min:…(unit)" and the second measurement's label; empty before the first extreme.
    QString extremesLabel() const;
    QString extremesLabelTwo(bool loaded) const;

private:
    MonitorSample &appendRow(const MonitorReading &reading, const QTime &now);
    void growMask(QString &mask, double value);

    QList<MonitorSample> samples_;
    int next_ = 1;
    QString base_;
    double max1_ = kNoLargest, min1_ = kNoSmallest;
    double max2_ = kNoLargest, min2_ = kNoSmallest;
    QString mask1_ = QStringLiteral("0"), mask2_ = QStringLiteral("0");
};

// The run's end by time ("秒", "分") or by the number of samples ("次") of one recording.
class AutoEnd {
public:
    void configure(bool enabled, int amount, const QString &unit);
    void start(const QDateTime &now);
    // Counts a sample; true when the run has reached its end.
    bool sampleTaken(const QDateTime &now);

private:
    bool enabled_ = false;
    int amount_ = 3;
    QString unit_;
    QDateTime started_;
    int count_ = 0;
};

// One request of a tick: a text command or the 12-channel read-once record, then a wait.
struct MonitorRequest {
    enum Kind { Text, ChannelRecord } kind = Text;
    QString command;
    int waitMs = 0;
};
// Old protocol: two text requests 250 ms apart; 12-channel: one read-once record, 100 ms;
// others report continuously and are asked nothing.
QList<MonitorRequest> MonitorTickRequests(bool oldProtocol, bool multiChannel);

// Runs a tick's requests through the window's senders. Waits pump events, so a timer tick can
// arrive inside them: such a tick is dropped, never started inside another.
class MonitorTicker {
public:
    std::function<void(const MonitorRequest &)> send;
    std::function<void(int)> wait;
    std::function<void()> takeSample;

    // False when a tick was already running.
    bool tick(bool oldProtocol, bool multiChannel);
    bool busy() const { return busy_; }

private:
    bool busy_ = false;
};
