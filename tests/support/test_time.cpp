#include "test_time.h"

#include "device_clock.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include <pthread.h>
#include <time.h>

namespace {
// What the watchdog reports: kept up to date by the GUI thread, read by the watchdog's own.
std::mutex noteLock;
std::string testNote;    // class::function(tag)
std::string waitNote;    // the innermost wait of a test
std::string modalNote;   // the modal window open now
// Set when the program ends: the watchdog's thread leaves its loop at once.
bool stopWatching = false;
std::condition_variable stopSignal;

void setNote(std::string &note, std::string text)
{
    const std::lock_guard<std::mutex> guard(noteLock);
    note = std::move(text);
}

std::string describe(QWidget *w)
{
    if (!w)
        return {};
    return std::string(w->metaObject()->className()) + " \"" + w->windowTitle().toStdString() + "\"";
}

// A check that failed inside a dialog handler returns from the handler and leaves the dialog
// open: close every modal window at once, so the test fails instead of hanging.
void closeModalsAfterFailure()
{
    for (int i = 0; i < 20 && QTest::currentTestFailed(); ++i) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        if (modal->isVisible())
            modal->hide();
    }
}
} // namespace

namespace qktest {
void wait(int ms)
{
    if (VirtualClock *clock = VirtualClock::current())
        clock->advance(ms);
    else
        QTest::qWait(ms);
}

bool waitFor(const std::function<bool()> &condition, int ms, std::source_location where)
{
    setNote(waitNote, std::string("waitFor at ") + where.file_name() + ":" + std::to_string(where.line()));
    bool held = false;
    if (VirtualClock *clock = VirtualClock::current())
        held = clock->advanceUntil(condition, ms);
    else
        held = QTest::qWaitFor(condition, ms);
    setNote(waitNote, {});
    return held;
}

bool waitForSignal(QSignalSpy &spy, int ms, std::source_location where)
{
    const qsizetype before = spy.size();
    return waitFor([&spy, before] { return spy.size() > before; }, ms, where);
}

void whenReady(std::function<bool()> ready, std::function<void()> step, int ms, std::source_location where)
{
    constexpr int kSliceMs = 10;
    if (ready()) {
        step();
        return;
    }
    VirtualClock *clock = VirtualClock::current();
    if (ms <= 0) {
        QTest::qFail(qPrintable(QStringLiteral("the condition did not hold in time")), where.file_name(),
                     int(where.line()));
        return;
    }
    int left = ms;
    if (clock && !clock->waiting()) {
        clock->advance(kSliceMs);
        left -= kSliceMs;
        // What the slice did may be what was awaited: no check is left pending past it.
        if (ready()) {
            step();
            return;
        }
    } else if (!clock) {
        left -= 1;
    }
    QTimer::singleShot(clock ? 0 : 1, qApp,
                       [ready = std::move(ready), step = std::move(step), left, where]() mutable {
                           whenReady(std::move(ready), std::move(step), left, where);
                       });
}

int execLettingTimePass(QDialog &dialog, int ms, std::source_location where)
{
    QTimer::singleShot(0, &dialog, [&dialog, ms, where] {
        whenReady([open = QPointer<QDialog>(&dialog)] { return !open || !open->isVisible(); }, [] {}, ms, where);
    });
    return dialog.exec();
}

void DeviceStopwatch::start()
{
    started_ = devclock::now();
}

qint64 DeviceStopwatch::elapsed() const
{
    return devclock::now() - started_;
}

Watchdog::Watchdog()
{
    // The GUI thread notes where the test stands; modal windows of a failed test are closed.
    watch_ = std::make_unique<QTimer>();
    QObject::connect(watch_.get(), &QTimer::timeout, qApp, [] {
        const char *function = QTest::currentTestFunction();
        const char *tag = QTest::currentDataTag();
        const QObject *object = QTest::testObject();
        std::string test = object ? object->metaObject()->className() : "";
        if (function)
            test += std::string("::") + function + (tag ? std::string("(") + tag + ")" : std::string());
        setNote(testNote, test);
        setNote(modalNote, describe(QApplication::activeModalWidget()));
        closeModalsAfterFailure();
    });
    watch_->start(50);
    {
        const std::lock_guard<std::mutex> guard(noteLock);
        stopWatching = false;
    }

    // The program's thread does the work: its processor time says whether it works, also when a
    // loaded machine gives it little of it.
    clockid_t workClock{};
    const bool haveWorkClock = pthread_getcpuclockid(pthread_self(), &workClock) == 0;
    // QK_TEST_STALL_SECONDS shortens the stall window for the watchdog's own test.
    const int stallSeconds = qEnvironmentVariableIntValue("QK_TEST_STALL_SECONDS") > 0
        ? qEnvironmentVariableIntValue("QK_TEST_STALL_SECONDS")
        : kStallSeconds;
    thread_ = std::thread([workClock, haveWorkClock, stallSeconds] {
        using namespace std::chrono;
        // Less work than this in a whole stall window is idling: the watch timer and a blinking
        // cursor cost a few milliseconds a minute, where a test given a sliver of a loaded
        // machine still does far more.
        const nanoseconds workPerStall = duration_cast<nanoseconds>(seconds(stallSeconds)) / 120;
        const auto workDone = [&]() -> nanoseconds {
            timespec t{};
            if (!haveWorkClock || clock_gettime(workClock, &t) != 0)
                return {};
            return seconds(t.tv_sec) + nanoseconds(t.tv_nsec);
        };
        const auto started = steady_clock::now();
        auto progressAt = started;
        auto workAtProgress = workDone();
        std::string testAtProgress;
        const char *why = nullptr;
        int bound = 0;
        std::unique_lock<std::mutex> lock(noteLock);
        while (!why) {
            if (stopSignal.wait_for(lock, seconds(1), [] { return stopWatching; }))
                return;
            const auto now = steady_clock::now();
            const nanoseconds work = workDone();
            if (testNote != testAtProgress) {
                testAtProgress = testNote;
                progressAt = now;
                workAtProgress = work;
            }
            if (work - workAtProgress >= workPerStall) {
                progressAt = now;
                workAtProgress = work;
            }
            if (now - started >= seconds(kWatchdogSeconds)) {
                why = "its time bound";
                bound = kWatchdogSeconds;
            } else if (haveWorkClock && now - progressAt >= seconds(stallSeconds)) {
                why = "no progress";
                bound = stallSeconds;
            }
        }
        std::fprintf(stderr,
                     "\nFAIL: the test program stopped itself (%s: %d s).\n  test: %s\n  waiting: %s\n  modal window: %s\n",
                     why, bound,
                     testNote.empty() ? "(none)" : testNote.c_str(),
                     waitNote.empty() ? "(not in a test wait: a modal window or a busy loop)" : waitNote.c_str(),
                     modalNote.empty() ? "(none)" : modalNote.c_str());
        std::fflush(stderr);
        std::_Exit(3);
    });
}

Watchdog::~Watchdog()
{
    watch_.reset();
    {
        const std::lock_guard<std::mutex> guard(noteLock);
        stopWatching = true;
    }
    stopSignal.notify_all();
    thread_.join();
}
} // namespace qktest
