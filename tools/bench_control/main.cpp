// bench_control: cost of one monitoring tick as a run grows to 10,000 samples, measured on the
// run window itself: the sample taken, its grid row, both charts' points and axes, the labels,
// and the window painted (events processed) after each tick. Run a Release build:
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel --target bench_control
//   QT_QPA_PLATFORM=offscreen build-rel/hosttools/bench_control [samples, 10000 unless given]
#include "bench_seam.h"
#include "device_clock.h"
#include "monitor_run_window.h"
#include "calibrator_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchSeam seam;
    // The figures are given at 100, 1,000 and 10,000 samples, as far as the run goes.
    const int samples = std::max(100, argc > 1 ? std::atoi(argv[1]) : 10000);

    // An old-protocol link: both measurements, so both charts grow. Requests and waits are
    // left out; only the window's own work is timed.
    TBjb link;
    link.DeviceId = QStringLiteral("QK3886A001");
    link.ModelCode = QStringLiteral("QK3886");
    link.OldProtocol = true;
    link.BuildModelSignalTypes();
    link.MeasureUnit = QStringLiteral("V");
    link.SecondUnit = QStringLiteral("kPa");
    link.PressureFormat = QStringLiteral("0.00");
    QDateTime clock(QDate(2026, 1, 5), QTime(8, 0));
    MonitorDevice device;
    device.command = [](const QString &, const QString &) {};
    device.binaryCommand = [](int) {};
    device.setSignalType = [](int, double) {};
    device.zero = [](int) {};
    device.wait = [](int) {};
    device.now = [&clock] { return clock; };

    Tfmcljcbj window(0, 0, &link, nullptr, device);
    window.show();
    window.CSC->setCurrentIndex(0);
    window.RzBitBtn5->click();
    window.RzDBCheckBox1->setChecked(true);
    window.Bstart->click();
    window.Timer1->stop(); // the loop below is the timer
    app.processEvents();

    std::vector<double> ms, work;
    ms.reserve(size_t(samples));
    work.reserve(size_t(samples));
    QElapsedTimer timer;
    for (int i = 0; i < samples; ++i) {
        link.MeasureValue = QString::number(10 + 5 * std::sin(i / 50.0), 'f', 4);
        link.SecondValue = QString::number(250 + 20 * std::cos(i / 70.0), 'f', 2);
        clock = clock.addMSecs(1000);
        timer.start();
        window.Timer1Timer();
        work.push_back(double(timer.nsecsElapsed()) / 1e6);
        app.processEvents();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // Mean of the 50 ticks ending at the given sample count.
    const auto around = [](const std::vector<double> &v, int count) {
        double sum = 0;
        for (int i = count - 50; i < count; ++i)
            sum += v[size_t(i)];
        return sum / 50;
    };
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    std::printf("monitoring tick (run window, both charts, painted):");
    for (int count : {100, 1000, 10000})
        if (count <= samples)
            std::printf(" at %d samples %.3f ms,", count, around(ms, count));
    std::printf(" p99 %.3f ms, max %.3f ms\n", sorted[size_t(samples) * 99 / 100], sorted.back());
    std::printf("of which the tick itself (sample, row, points, axes, labels):");
    for (int count : {100, 1000, 10000})
        if (count <= samples)
            std::printf(" at %d samples %.3f ms", count, around(work, count));
    std::printf("\n");
    return 0;
}
