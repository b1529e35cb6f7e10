#pragma once
// The clock that device timing runs on: the waits between a command and its reply, the
// spacing of control and zeroing frames, the polls, accumulation timers and time-outs of the
// windows that talk to a calibrator, and the simulator's own delays.
//
// The program runs on real time. A test installs a VirtualClock: time then stands still until
// the program waits (PumpDelay) or the test advances it, and every timer due meanwhile fires
// at its own virtual time, in order. What a test checks then depends neither on how busy the
// machine is nor on how long the waits are, and a wait costs no wall time.
#include <QObject>
#include <QPointer>

#include <functional>

namespace devclock {
// Milliseconds on the device clock since an arbitrary start.
qint64 now();
// Waits while processing events (device replies, timers, clicks arrive meanwhile).
void wait(int milliseconds);
// True while a virtual clock is installed.
bool isVirtual();
// How deeply the code running now is nested in waits and event loops (a wait, a modal window):
// what runs from an event handled inside a wait is one level deeper than the code that waits.
int nesting();
} // namespace devclock

// A timer on the device clock, with the part of QTimer's interface the program uses.
class DeviceTimer : public QObject {
    Q_OBJECT
public:
    explicit DeviceTimer(QObject *parent = nullptr);
    ~DeviceTimer() override;

    void setInterval(int milliseconds) { interval_ = milliseconds; }
    int interval() const { return interval_; }
    void setSingleShot(bool single) { singleShot_ = single; }
    bool isSingleShot() const { return singleShot_; }
    bool isActive() const { return active_; }
    // Milliseconds until it fires; -1 when inactive.
    int remainingTime() const;

    // (Re)starts it: it fires interval() ms from now.
    void start();
    void start(int milliseconds);
    void stop();

    // Calls slot once, ms from now, unless context is gone by then.
    static void singleShot(int milliseconds, QObject *context, std::function<void()> slot);

Q_SIGNALS:
    void timeout();

private:
    friend class VirtualClock;
    friend struct DeviceTimerRegistry;
    void arm(qint64 dueMs);
    void fire();
    void moveToCurrentClock();

    class QTimer *real_ = nullptr;
    int interval_ = 0;
    bool singleShot_ = false;
    bool active_ = false;
    qint64 due_ = 0;      // on the virtual clock
    quint64 order_ = 0;   // ties fire in the order they were armed
    bool virtual_ = false;
};

// Virtual time for tests. While one exists, the device clock stands still unless the program
// waits or the test advances it. Timers armed before it keep their remaining time.
class VirtualClock {
public:
    VirtualClock();
    ~VirtualClock();
    VirtualClock(const VirtualClock &) = delete;
    VirtualClock &operator=(const VirtualClock &) = delete;

    static VirtualClock *current();

    qint64 now() const { return now_; }
    // Lets ms of virtual time pass: events are processed and every timer due fires at its time.
    void advance(int milliseconds);
    // Lets time pass until the condition holds (checked after every event and timer), at most
    // ms; true when it held.
    bool advanceUntil(const std::function<bool()> &condition, int milliseconds);
    // True while the program (or a test) waits: time is moving under someone's wait already.
    bool waiting() const { return depth_ > 0; }

private:
    friend class DeviceTimer;
    friend qint64 devclock::now();
    friend void devclock::wait(int);
    friend int devclock::nesting();
    // Runs everything due up to target; stops early when the condition (if any) holds.
    bool runTo(qint64 target, const std::function<bool()> &condition);
    DeviceTimer *nextDue(qint64 target) const;

    qint64 now_ = 0;
    quint64 order_ = 0;
    int depth_ = 0;
    VirtualClock *previous_ = nullptr; // the clock this one stands over, back when it goes
};

// Real time for the few tests that need a real peer (a pseudo-terminal, a socket): while it
// exists, the device clock is the real one, as in the program.
class RealTimeScope {
public:
    RealTimeScope();
    ~RealTimeScope();
    RealTimeScope(const RealTimeScope &) = delete;
    RealTimeScope &operator=(const RealTimeScope &) = delete;

private:
    VirtualClock *suspended_;
};
