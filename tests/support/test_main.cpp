#include "test_registry.h"
#include "test_time.h"

#include "device_clock.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <cstdio>
#include <cstdlib>

std::map<std::string, qktest::Factory> &qktest::registry()
{
    static std::map<std::string, Factory> classes;
    return classes;
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each test's folder and database copy live in memory where the system offers it: every
    // committed transaction syncs its file, which on a disk shared by many parallel tests
    // costs more than everything else they do.
    if (qEnvironmentVariableIsEmpty("TMPDIR") && QFileInfo(QStringLiteral("/dev/shm")).isWritable()
        && QDir().mkpath(QStringLiteral("/dev/shm/qktests")))
        qputenv("TMPDIR", "/dev/shm/qktests");
    QApplication app(argc, argv);
    auto &classes = qktest::registry();
    // Device timing runs on virtual time in every test (test_time.h).
    VirtualClock clock;
    // Stopped and joined when main returns, before the program's statics go.
    const qktest::Watchdog watchdog;

    // First argument: a class name (ctest), "--list", or QtTest options for every class.
    if (argc > 1 && std::string(argv[1]) == "--list") {
        for (const auto &[name, factory] : classes)
            std::printf("%s\n", name.c_str());
        return 0;
    }
    if (argc > 1 && argv[1][0] != '-') {
        auto it = classes.find(argv[1]);
        if (it == classes.end()) {
            std::fprintf(stderr, "unknown test class %s\n", argv[1]);
            return 2;
        }
        auto test = it->second();
        argv[1] = argv[0];
        return QTest::qExec(test.get(), argc - 1, argv + 1);
    }
    int failed = 0;
    for (const auto &[name, factory] : classes) {
        // Children of a test run only when named: they hang or work long on purpose.
        if (name.rfind("Child", 0) == 0)
            continue;
        auto test = factory();
        failed += QTest::qExec(test.get(), argc, argv) != 0;
    }
    return failed;
}
