// bench_control: cost of one monitoring tick as a run grows to 10,000 samples, measured on the
// run window itself: the tick's two requests sent through the link, the simulated old pressure
// module's answers parsed, the sample taken, its grid row, both charts' points and axes, the
// labels, and the window painted (events processed) after each tick. The waits between request
// and answer run on a virtual device clock, so they cost no wall time. The run fails unless
// every tick took its sample. Run a Release build:
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel --target bench_control
//   QT_QPA_PLATFORM=offscreen build-rel/hosttools/bench_control [samples, 10000 unless given]
#include "bench_seam.h"
#include "calibrator_state.h"
#include "device_clock.h"
#include "device_link.h"
#include "monitor_model.h"
#include "monitor_run_window.h"
#include "reply_parser.h"
#include "sim_calibrator.h"
#include "sim_endpoints.h"
#include "sim_readings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>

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

    // Device waits run on virtual time: the answers come as on the line, without the wall time.
    VirtualClock virtualTime;
    // An old pressure module on an in-memory serial line: each tick asks for both readings, so
    // both charts grow. Its answers follow a slow curve, one per request.
    qksim::SimCalibrator sim;
    sim.setProtocol(qksim::SimCalibrator::Protocol::OldAscii);
    sim.setIdentity(QStringLiteral("QK3886A001"));
    qksim::InstrumentState state{&sim};
    for (int i = 0; i < samples; ++i) {
        state.measureReadings << QString::number(10 + 5 * std::sin(i / 50.0), 'f', 4);
        state.pressureReadings << QString::number(250 + 20 * std::cos(i / 70.0), 'f', 2);
    }
    qksim::SerialEndpoint line{&sim};
    TBjb link, aux;
    QStringList commLog;
    DeviceLink device{&link, &aux, &commLog};
    ReplyParser parser{&device};
    device.setReplyHandler(&parser);
    link.AwaitFirstByte = false;
    if (!line.isOpen() || !device.openSerial(line.portPath())) {
        std::fprintf(stderr, "the simulated calibrator's line did not open\n");
        return 1;
    }
    link.DeviceId = sim.identity();
    link.ModelCode = QStringLiteral("QK3886");
    link.OldProtocol = true;
    link.BuildModelSignalTypes();
    link.MeasureUnit = QStringLiteral("V");
    link.SecondUnit = QStringLiteral("kPa");
    link.PressureFormat = QStringLiteral("0.00");
    // The window's own device operations (the link's); only the run's clock is the benchmark's.
    QDateTime clock(QDate(2026, 1, 5), QTime(8, 0));
    MonitorDevice operations;
    operations.now = [&clock] { return clock; };

    Tfmcljcbj window(0, 0, &link, nullptr, operations);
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
        clock = clock.addMSecs(1000);
        timer.start();
        window.Timer1Timer();
        work.push_back(double(timer.nsecsElapsed()) / 1e6);
        app.processEvents();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        // What the link let go (deleteLater) goes between ticks, as in the program's event
        // loop; this loop runs outside one, where it would pile up and slow every later tick.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Mean of the 50 ticks ending at the given sample count.
    const auto around = [](const std::vector<double> &v, int count) {
        double sum = 0;
        for (int i = count - 50; i < count; ++i)
            sum += v[size_t(i)];
        return sum / 50;
    };
    // Every tick must have taken its sample, with both readings, into the run and its grid.
    const int taken = int(window.run().samples().size());
    const int rows = window.sampleModel()->rowCount();
    const int second = int(std::count_if(window.run().samples().cbegin(), window.run().samples().cend(),
                                         [](const MonitorSample &s) { return s.xssj1.has_value(); }));
    if (taken != samples || rows != samples || second != samples || state.measureRequests != samples
        || state.pressureRequests != samples) {
        std::fprintf(stderr, "the run took %d samples (%d grid rows, %d with the pressure) in %d ticks, "
                             "asking %d and %d times; the figures measure no sample\n",
                     taken, rows, second, samples, state.measureRequests, state.pressureRequests);
        return 1;
    }
    // Each sample holds its own tick's answers, and nothing was said.
    for (int i = 0; i < samples; ++i) {
        const MonitorSample &s = window.run().samples().at(i);
        if (s.xssj != state.measureReadings.at(i).toDouble() || *s.xssj1 != state.pressureReadings.at(i).toDouble()) {
            std::fprintf(stderr, "sample %d holds %g and %g, not its tick's answers\n", i + 1, s.xssj, *s.xssj1);
            return 1;
        }
    }
    if (!seam.infos.isEmpty()) {
        std::fprintf(stderr, "the run said: %s\n", seam.infos.join(QStringLiteral(" | ")).toLocal8Bit().constData());
        return 1;
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    std::printf("monitoring tick (run window, both charts, painted):");
    for (int count : {100, 1000, 10000})
        if (count <= samples)
            std::printf(" at %d samples %.3f ms,", count, around(ms, count));
    std::printf(" p99 %.3f ms, max %.3f ms\n", sorted[size_t(samples) * 99 / 100], sorted.back());
    std::printf("of which the tick itself (requests, answers parsed, sample, row, points, axes, labels):");
    for (int count : {100, 1000, 10000})
        if (count <= samples)
            std::printf(" at %d samples %.3f ms", count, around(work, count));
    std::printf("\n");
    return 0;
}
