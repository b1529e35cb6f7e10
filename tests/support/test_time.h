#pragma once
// Time in tests. Every test program runs on a virtual device clock (installed by its main):
// the program's waits, polls and time-outs and the simulator's delays run in virtual time, which
// passes only while the program waits or a test lets it pass here, so no outcome depends on how
// busy the machine is and a wait costs no wall time. A test that needs a real peer opens a
// RealTimeScope (device_clock.h) and sizes its waits for a loaded machine.
#include <functional>
#include <source_location>

namespace qktest {
// Lets ms pass: events are processed and every device timer due fires at its time.
void wait(int ms);
// Lets time pass until the condition holds (checked after every event and timer), at most ms;
// true when it held. The watchdog names the place of the wait if the program stops there.
bool waitFor(const std::function<bool()> &condition, int ms = 5000,
             std::source_location where = std::source_location::current());

// A test program stops itself after this long, saying which test ran and what it waited on,
// well before the test runner's own time-out.
constexpr int kWatchdogSeconds = 60;
void startWatchdog();
} // namespace qktest
