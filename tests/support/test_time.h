#pragma once
// Time in tests. Every test program runs on a virtual device clock (installed by its main):
// the program's waits, polls and time-outs and the simulator's delays run in virtual time, which
// passes only while the program waits or a test lets it pass here, so no outcome depends on how
// busy the machine is and a wait costs no wall time. A test that needs a real peer opens a
// RealTimeScope (device_clock.h) and sizes its waits for a loaded machine.
#include <QtGlobal>

class QDialog;
class QSignalSpy;
class QTimer;

#include <functional>
#include <memory>
#include <source_location>
#include <thread>

namespace qktest {
// Lets ms pass: events are processed and every device timer due fires at its time.
void wait(int ms);
// Lets time pass until the condition holds (checked after every event and timer), at most ms;
// true when it held. The watchdog names the place of the wait if the program stops there.
bool waitFor(const std::function<bool()> &condition, int ms = 5000,
             std::source_location where = std::source_location::current());

// Lets time pass until the spy records one more signal, at most ms (QSignalSpy::wait on the
// device clock).
bool waitForSignal(QSignalSpy &spy, int ms = 5000, std::source_location where = std::source_location::current());

// For a step of a test that runs from the event loop while the program shows a modal window:
// runs step once ready() holds. Device time passes meanwhile, in slices, but only while nobody
// waits already (the window idles in its own loop); inside a wait of the program the check is
// simply made again, so the program's own waits run as they would, never inside a test's wait.
// Fails the test when ready() has not held after ms of device time.
void whenReady(std::function<bool()> ready, std::function<void()> step, int ms = 10000,
               std::source_location where = std::source_location::current());

// Runs the dialog modally while device time passes (as whenReady lets it) until the dialog
// closes by itself; a dialog still open after ms of device time fails the test and is closed.
int execLettingTimePass(QDialog &dialog, int ms = 10000, std::source_location where = std::source_location::current());

// Elapsed time on the device clock, as a QElapsedTimer gives it on the real one.
class DeviceStopwatch {
public:
    DeviceStopwatch() { start(); }
    void start();
    qint64 elapsed() const;

private:
    qint64 started_ = 0;
};

// A test program that hangs stops itself, saying which test ran and what it waited on. A hang is
// no progress: for kStallSeconds the program's thread neither moved on to another test nor did
// any work of its own (an idle modal window nobody closes, a wait nobody ends). A slow machine
// only makes a program slower, so it is never stopped for that; a busy loop that never ends is
// stopped after kWatchdogSeconds, before the test runner's own time-out.
// The watchdog watches while it lives: main holds it, and its end stops and joins its thread
// before main returns, so the thread never reads what the program's exit has destroyed.
constexpr int kStallSeconds = 60;
constexpr int kWatchdogSeconds = 280;
class Watchdog {
public:
    Watchdog();
    ~Watchdog();
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

private:
    std::unique_ptr<QTimer> watch_;
    std::thread thread_;
};
} // namespace qktest

// QTRY_VERIFY and QTRY_COMPARE on the device clock: time passes (virtual, in every test that
// does not run in real time) until the check holds, at most 5 s or the given time, then it is
// checked as QVERIFY / QCOMPARE do.
#define QK_TRY_VERIFY_WITH_TIMEOUT(expr, ms)                                                                    \
    do {                                                                                                        \
        qktest::waitFor([&]() -> bool { return bool(expr); }, ms);                                             \
        QVERIFY(expr);                                                                                          \
    } while (false)
#define QK_TRY_VERIFY(expr) QK_TRY_VERIFY_WITH_TIMEOUT(expr, 5000)
#define QK_TRY_COMPARE_WITH_TIMEOUT(actual, expected, ms)                                                       \
    do {                                                                                                        \
        qktest::waitFor([&]() -> bool { return (actual) == (expected); }, ms);                                 \
        QCOMPARE(actual, expected);                                                                             \
    } while (false)
#define QK_TRY_COMPARE(actual, expected) QK_TRY_COMPARE_WITH_TIMEOUT(actual, expected, 5000)
