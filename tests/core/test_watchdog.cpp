// The test programs' watchdog stops a program that hangs, and never one that works slowly.
#include "test_registry.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <cmath>

// Run only as children of TestWatchdog, with a stall window of 2 s.
class ChildIdleModal : public QObject {
    Q_OBJECT
private slots:
    // A modal window that nobody closes: the program idles in its loop.
    void hangs()
    {
        QDialog dialog;
        dialog.exec();
    }
};

class ChildSlowWork : public QObject {
    Q_OBJECT
private slots:
    // One test function that works longer than the stall window without waiting on anything.
    void worksLong()
    {
        QElapsedTimer timer;
        timer.start();
        volatile double sink = 0;
        while (timer.elapsed() < 4000)
            for (int i = 0; i < 10000; ++i)
                sink = sink + std::sqrt(double(i));
        QVERIFY(sink > 0);
    }
};

class TestWatchdog : public QObject {
    Q_OBJECT
private:
    struct Outcome {
        int exitCode = -1;
        QString errors;
    };
    static Outcome runChild(const char *testClass)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QK_TEST_STALL_SECONDS"), QStringLiteral("2"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(testClass)});
        if (!child.waitForFinished(120000)) {
            child.kill();
            child.waitForFinished();
        }
        return {child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1,
                QString::fromUtf8(child.readAllStandardError())};
    }

private slots:
    void stopsAnIdleHang()
    {
        const Outcome outcome = runChild("ChildIdleModal");
        QCOMPARE(outcome.exitCode, 3);
        QVERIFY2(outcome.errors.contains(QStringLiteral("no progress")), qPrintable(outcome.errors));
        QVERIFY2(outcome.errors.contains(QStringLiteral("ChildIdleModal::hangs")), qPrintable(outcome.errors));
    }
    void letsSlowWorkFinish()
    {
        const Outcome outcome = runChild("ChildSlowWork");
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.errors));
    }
};

QK_TEST(ChildIdleModal)
QK_TEST(ChildSlowWork)
QK_TEST(TestWatchdog)
#include "test_watchdog.moc"
