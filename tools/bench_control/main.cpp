// bench_control: cost of one monitoring tick over a 10,000-sample run: the sample taken, its
// grid row and its chart point, with the grid and chart shown and events processed. Run a
// Release build:
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel --target bench_control
//   QT_QPA_PLATFORM=offscreen build-rel/hosttools/bench_control
#include "monitor_model.h"
#include "monitor_rules.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QTableView>
#include <QValueAxis>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    MonitorRun run;
    MonitorSampleModel model(run);
    QWidget window;
    auto *grid = new QTableView;
    grid->setModel(&model);
    auto *chart = new QChart;
    auto *series = new QLineSeries;
    chart->addSeries(series);
    auto *axisX = new QValueAxis;
    auto *axisY = new QValueAxis;
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisX);
    series->attachAxis(axisY);
    auto *layout = new QHBoxLayout(&window);
    layout->addWidget(grid);
    layout->addWidget(new QChartView(chart));
    window.resize(1200, 700);
    window.show();
    ChartFeed feed(series, axisX, axisY);

    constexpr int kSamples = 10000;
    std::vector<double> ms;
    ms.reserve(kSamples);
    MonitorReading reading;
    reading.unit = QStringLiteral("mV");
    QElapsedTimer timer;
    for (int i = 0; i < kSamples; ++i) {
        reading.value = QString::number(10 + 5 * std::sin(i / 50.0), 'f', 4);
        timer.start();
        const MonitorSample &s = run.appendTimed(reading, QTime(8, 0).addMSecs(i * 500));
        model.sampleAppended();
        grid->scrollToBottom();
        feed.add(s.xh, run.chartValue(s), run.largest(), run.smallest());
        app.processEvents();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    const auto mean = [&](int from, int to) {
        double sum = 0;
        for (int i = from; i < to; ++i)
            sum += ms[i];
        return sum / (to - from);
    };
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    std::printf("monitoring tick over %d samples: mean %.3f ms, first 1000 %.3f ms, last 1000 %.3f ms, "
                "p99 %.3f ms, max %.3f ms\n",
                kSamples, mean(0, kSamples), mean(0, 1000), mean(kSamples - 1000, kSamples),
                sorted[kSamples * 99 / 100], sorted.back());
    return 0;
}
