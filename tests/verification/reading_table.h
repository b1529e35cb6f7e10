#pragma once
// The table of reading cases the run windows are tried with (the distributor's "检定流程", the
// run window's "读取", the transmitter's six series): which calibrator, how late its frames
// come, and when the operator presses. In the suite a representative set of latencies runs;
// with QK_FULL_SWEEP set (the ctest entries "…ReadingTable.sweep1", "….sweep2", ..., label
// "sweep"), every latency from 0 to 3000 ms in steps of 100 ms, shared out among the entries.
#include "sim_calibrator.h"
#include "sim_endpoints.h"
#include "sim_readings.h"
#include "sim_streams.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTest>
#include <QtGlobal>

#include <algorithm>
#include <functional>

namespace readingtable {

// How the calibrator gives its readings.
enum class Calibrator {
    Answering,   // text: answers each request, nothing else
    Reports500,  // text: in remote operation also reports by itself every 0.5 s
    Reports1000, // text: ... every 1 s
    Binary,      // binary family: reports once a second, one queued as each command begins
};

inline QString name(Calibrator c)
{
    switch (c) {
    case Calibrator::Answering:
        return QStringLiteral("answering");
    case Calibrator::Reports500:
        return QStringLiteral("reporting every 0.5 s");
    case Calibrator::Reports1000:
        return QStringLiteral("reporting every 1 s");
    case Calibrator::Binary:
        return QStringLiteral("binary, a report queued before each command");
    }
    return QString();
}

inline const QList<Calibrator> &textCalibrators()
{
    static const QList<Calibrator> all{Calibrator::Answering, Calibrator::Reports500, Calibrator::Reports1000};
    return all;
}

inline bool fullSweep()
{
    return !qEnvironmentVariableIsEmpty("QK_FULL_SWEEP");
}

// Every latency from 0 to 3000 ms in steps of 100 ms in the full sweep; in the suite a
// representative set (none, short, 1050 ms, long, the longest). QK_SWEEP_PART "k/n" takes
// the k-th of n shares of the sweep (one ctest entry each): runs of three latencies in turn, so
// that each share has long and short ones and answers cut every way (setUpText).
inline QList<int> latencies()
{
    if (!fullSweep())
        return {0, 100, 1050, 2000, 3000};
    int part = 1;
    int parts = 1;
    const QList<QByteArray> split = qgetenv("QK_SWEEP_PART").split('/');
    if (split.size() == 2 && split.at(0).toInt() >= 1 && split.at(0).toInt() <= split.at(1).toInt()) {
        part = split.at(0).toInt();
        parts = split.at(1).toInt();
    }
    QList<int> all;
    for (int i = 0, ms = 0; ms <= 3000; ++i, ms += 100)
        if ((i / 3) % parts == part - 1)
            all << ms;
    return all;
}

// When the operator presses "记录" / "读取" after the step was shown: at any moment from
// latency + 1.5 s on; the steps take turns at four of them.
inline int pressAfterMs(int latencyMs, int step)
{
    static const int kLater[] = {0, 400, 1100, 2600};
    return latencyMs + 1500 + kLater[step % 4];
}

// The rows "calibrator, latency" of a table over the text calibrators and the binary family.
inline void addCalibratorRows()
{
    QTest::addColumn<int>("calibrator");
    QTest::addColumn<int>("latencyMs");
    for (Calibrator c : textCalibrators() + QList<Calibrator>{Calibrator::Binary})
        for (int ms : latencies())
            QTest::addRow("%s, %d ms", qPrintable(name(c)), ms) << int(c) << ms;
}

// The text calibrator: every answer latencyMs late, outputs set as their answer leaves, in remote
// operation reporting by itself, with the given measurement for the value it outputs. Its
// answers come whole, cut at every byte, or joined with what leaves at the same moment, the
// latencies taking turns.
inline void setUpText(qksim::SimCalibrator &sim, qksim::SerialEndpoint &line, qksim::InstrumentState &state,
                      Calibrator c, int latencyMs, const QString &measureCode,
                      const std::function<QString(double)> &measureOf)
{
    sim.answerOutputs = true;
    sim.replyDelayMs = latencyMs;
    sim.chunkSize = (latencyMs / 100) % 3 == 1 ? 1 : 0;
    line.joinReads = (latencyMs / 100) % 3 == 2;
    state.reportEveryMs = c == Calibrator::Reports500 ? 500 : c == Calibrator::Reports1000 ? 1000 : 0;
    state.measureCode = measureCode;
    state.measureOf = measureOf;
}

// The binary family: it reports the given measurement (code, value for the value it outputs)
// once a second, and one report is queued as each command of the PC begins; its own packets
// reach the PC latencyMs after it queued them (its wake is that late; its answers to the PC's
// wakes and packets stay prompt, or nothing would be acknowledged).
inline void setUpBinary(qksim::BinaryDevice &sim, qksim::BinaryReadingStream &stream, int latencyMs, int measureCode,
                        const std::function<QString(double)> &valueOf)
{
    sim.sendGapMs = std::max(30, latencyMs);
    stream.intervalMs = 1000;
    stream.reportBeforeCommand = true;
    stream.measureCode = measureCode;
    stream.valueOf = valueOf;
}

} // namespace readingtable
