#include "device_clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {
VirtualClock *installed = nullptr;

QElapsedTimer &realClock()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return clock;
}

// A repeating timer of interval 0 fires once a millisecond on the virtual clock, so that
// virtual time always moves on.
constexpr int kMinVirtualRepeatMs = 1;
} // namespace

// Every device timer, so that installing or removing a virtual clock can carry the running
// ones over with their remaining time, and the virtual clock can find the next one due.
struct DeviceTimerRegistry {
    static std::vector<DeviceTimer *> &all()
    {
        static std::vector<DeviceTimer *> timers;
        return timers;
    }
    static void moveAll()
    {
        const std::vector<DeviceTimer *> timers = all();
        for (DeviceTimer *t : timers)
            t->moveToCurrentClock();
    }
};

namespace devclock {
qint64 now()
{
    return installed ? installed->now_ : realClock().elapsed();
}

void wait(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    if (installed) {
        installed->runTo(installed->now_ + milliseconds, {});
        return;
    }
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(milliseconds);
    loop.exec();
}

bool isVirtual()
{
    return installed != nullptr;
}

int nesting()
{
    // Real waits and modal windows each run an event loop; virtual waits run events themselves.
    return QThread::currentThread()->loopLevel() + (installed ? installed->depth_ : 0);
}
} // namespace devclock

// --- DeviceTimer ---------------------------------------------------------------------------------

DeviceTimer::DeviceTimer(QObject *parent) : QObject(parent)
{
    DeviceTimerRegistry::all().push_back(this);
}

DeviceTimer::~DeviceTimer()
{
    auto &all = DeviceTimerRegistry::all();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

int DeviceTimer::remainingTime() const
{
    if (!active_)
        return -1;
    if (virtual_)
        return int(std::max<qint64>(0, due_ - devclock::now()));
    return real_ ? std::max(0, real_->remainingTime()) : 0;
}

void DeviceTimer::start()
{
    arm(devclock::now() + std::max(0, interval_));
}

void DeviceTimer::start(int milliseconds)
{
    interval_ = milliseconds;
    start();
}

void DeviceTimer::stop()
{
    active_ = false;
    if (real_)
        real_->stop();
}

void DeviceTimer::arm(qint64 dueMs)
{
    active_ = true;
    virtual_ = installed != nullptr;
    if (virtual_) {
        if (real_)
            real_->stop();
        due_ = dueMs;
        order_ = ++installed->order_;
        return;
    }
    if (!real_) {
        real_ = new QTimer(this);
        real_->setTimerType(Qt::PreciseTimer);
        connect(real_, &QTimer::timeout, this, [this] {
            if (singleShot_) {
                active_ = false;
                real_->stop();
            } else if (real_->interval() != interval_) {
                // A timer carried over from virtual time fires its remainder, then keeps its period.
                real_->start(interval_);
            }
            Q_EMIT timeout();
        });
    }
    real_->start(int(std::max<qint64>(0, dueMs - devclock::now())));
}

void DeviceTimer::fire()
{
    if (singleShot_)
        active_ = false;
    else
        arm(due_ + std::max(kMinVirtualRepeatMs, interval_));
    Q_EMIT timeout();
}

void DeviceTimer::moveToCurrentClock()
{
    if (!active_ || virtual_ == (installed != nullptr))
        return;
    const int left = remainingTime();
    stop();
    arm(devclock::now() + left);
}

void DeviceTimer::singleShot(int milliseconds, QObject *context, std::function<void()> slot)
{
    auto *timer = new DeviceTimer(context ? context : QCoreApplication::instance());
    timer->setSingleShot(true);
    connect(timer, &DeviceTimer::timeout, timer, [timer, slot = std::move(slot)] {
        timer->deleteLater();
        slot();
    });
    timer->start(milliseconds);
}

// --- VirtualClock ----------------------------------------------------------------------------------

VirtualClock::VirtualClock()
{
    // Virtual time starts at 0, as the real clock does when the program starts, so that every
    // run of a test sees the same times; a clock installed over another continues its time.
    now_ = installed ? installed->now_ : 0;
    previous_ = installed;
    installed = this;
    DeviceTimerRegistry::moveAll();
}

VirtualClock::~VirtualClock()
{
    if (installed == this) {
        installed = previous_;
        DeviceTimerRegistry::moveAll();
    }
}

VirtualClock *VirtualClock::current()
{
    return installed;
}

void VirtualClock::advance(int milliseconds)
{
    runTo(now_ + std::max(0, milliseconds), {});
}

bool VirtualClock::advanceUntil(const std::function<bool()> &condition, int milliseconds)
{
    return runTo(now_ + std::max(0, milliseconds), condition);
}

DeviceTimer *VirtualClock::nextDue(qint64 target) const
{
    DeviceTimer *next = nullptr;
    for (DeviceTimer *t : DeviceTimerRegistry::all()) {
        if (!t->active_ || !t->virtual_ || t->due_ > target)
            continue;
        if (!next || t->due_ < next->due_ || (t->due_ == next->due_ && t->order_ < next->order_))
            next = t;
    }
    return next;
}

bool VirtualClock::runTo(qint64 target, const std::function<bool()> &condition)
{
    struct Depth {
        int &depth;
        explicit Depth(int &d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } inWait(depth_);
    for (;;) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (condition && condition())
            return true;
        if (installed != this)
            return false; // removed by what ran (a scope of real time); nothing more is ours
        DeviceTimer *next = nextDue(target);
        if (!next)
            break;
        now_ = std::max(now_, next->due_);
        next->fire();
    }
    now_ = std::max(now_, target);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return condition && condition();
}

// --- RealTimeScope ---------------------------------------------------------------------------------

RealTimeScope::RealTimeScope() : suspended_(installed)
{
    installed = nullptr;
    DeviceTimerRegistry::moveAll();
}

RealTimeScope::~RealTimeScope()
{
    installed = suspended_;
    DeviceTimerRegistry::moveAll();
}
