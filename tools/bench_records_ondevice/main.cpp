// Benchmark of the data-logger window on a large database: 10,000 runs of one day, one of
// them with 100,000 samples. Measures opening the window (its tree), opening the day, and
// choosing the long run (fields, grid, curve). Built in Release, run by hand:
//   bench_records_ondevice [runs] [samples]
#include "bench_database.h"
#include "bench_seam.h"
#include "dblink.h"
#include "logger_window.h"
#include "publicfun.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineSeries>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTime>
#include <QTreeWidget>

#include <cstdio>

namespace {
// Fills a scratch database with one calibrator, one day and its runs, then drives a real Tfmjly
// window through it, one timer serving each stage in turn. The stages depend on order: the data
// module must be open before fill() writes through dm, and the day must be expanded before its
// first run is selected. Row and point counts are checked against what was inserted, so a run that
// shows incomplete data exits with 1.
void fill(int runs, int samples)
{
    QSqlQuery q(dm->ADOC);
    // One transaction spans both loops, so the inserts are not committed one by one.
    dm->ADOC.transaction();
    q.exec(QStringLiteral("insert into jlysb (id, jqbh) values (1, 'QK416A0001')"));
    q.exec(QStringLiteral("insert into jlyrq (id, fid, rq) values (1, 1, '2024-05-01')"));
    q.prepare(QStringLiteral("insert into jlysj (id, fid, dt, xh, xh1, dwh, jgsj, fz1, fz2) values (?, 1, ?, '热电偶', 'K', '℃', '1', '2', '0')"));
    for (int i = 1; i <= runs; ++i) {
        q.addBindValue(i);
        q.addBindValue(QTime(0, 0).addSecs(i).toString(QStringLiteral("hh:mm:ss")));
        q.exec();
    }
    q.prepare(QStringLiteral("insert into jlysjjl (fid, sj, f, clc) values (1, ?, ?, 0)"));
    for (int i = 0; i < samples; ++i) {
        // QTime wraps at midnight, so times repeat from sample 86400 on: sample 99999 is stored as
        // 03:46:39.
        q.addBindValue(QTime(0, 0).addSecs(i).toString(QStringLiteral("hh:mm:ss")));
        // Readings cycle from 20 to 29.99, e.g. sample 1234 gives 22.34; samples 0, 97, 194 and so
        // on are not numbers.
        q.addBindValue(i % 97 == 0 ? QStringLiteral("???") : QString::number(20.0 + (i % 1000) / 100.0));
        q.exec();
    }
    dm->ADOC.commit();
}
} // namespace

int main(int argc, char *argv[])
{
    // Must precede QApplication, which picks its platform plugin on construction; a value already
    // set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchSeam seam;
    const int runs = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int samples = argc > 2 ? std::atoi(argv[2]) : 100000;

    QTemporaryDir dir;
    Tdm data;
    if (!StartScratchDataModule(dir, data)) {
        std::fprintf(stderr, "database did not open\n");
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    fill(runs, samples);
    std::printf("filled %d runs and %d samples in %lld ms\n", runs, samples, timer.elapsed());

    timer.restart();
    auto *window = new Tfmjly;
    window->resize(1200, 800);
    window->show();
    // Handles the pending show and paint events, so their cost falls inside the measured time.
    QApplication::processEvents();
    std::printf("window with its tree shown: %lld ms\n", timer.elapsed());

    timer.restart();
    QTreeWidgetItem *calibrator = window->ET->topLevelItem(0);
    calibrator->setExpanded(true);
    QTreeWidgetItem *day = calibrator->child(0);
    day->setExpanded(true);
    QApplication::processEvents();
    std::printf("day with %d runs opened: %lld ms\n", day->childCount(), timer.elapsed());
    if (day->childCount() != runs) {
        std::fprintf(stderr, "the day shows %d runs of %d\n", day->childCount(), runs);
        return 1;
    }

    timer.restart();
    window->ET->setCurrentItem(day->child(0));
    QApplication::processEvents();
    std::printf("run with %d samples chosen (fields, grid, %lld charted points): %lld ms\n", samples,
                static_cast<long long>(window->series->count()), timer.elapsed());
    // Every sample but the "???" ones (each 97th, from the first) is a point of the curve.
    const int charted = samples - (samples + 96) / 97;
    if (window->series->count() != charted) {
        std::fprintf(stderr, "the curve holds %lld points of %d\n", static_cast<long long>(window->series->count()), charted);
        return 1;
    }
    // Deleted here because widgets must go before the QApplication, which is destroyed when main
    // returns.
    delete window;
    return 0;
}
