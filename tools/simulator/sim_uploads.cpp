/*
 * Plays back stored calibrator records when the simulated device reports a request. Text requests
 * become a list of XMPC frames, which passes through the fault switches and is then queued on
 * timers with growing delays. The old-protocol read takes one of two paths: either all record
 * chunks are queued at once, or a dump goes out one chunk at a time, each further chunk waiting
 * for the program's answer. That dialogue lives in nextChunk_, corruptSent_ and repeatSent_, which
 * a new read request resets. The builders at the end only return reply bytes and send nothing.
 */
#include "sim_uploads.h"

#include "device_clock.h"

#include <algorithm>
#include <utility>

namespace qksim {

namespace {
// Writes the low count bytes of value, lowest first: 0x1234 over 2 bytes becomes 34 12. The array
// must already reach at + count. Signed fields are cast to quint32 by the callers, which keeps
// their two's complement bits.
void putLe(QByteArray &bytes, int at, quint32 value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

// A chunk is 11 header bytes, 188 data bytes and 1 checksum byte, 200 in all; changing one
// constant means changing the layout in dumpChunk too.
constexpr int kDumpChunkBytes = 200;
constexpr int kDumpDataBytes = 188;
} // namespace

SimUploads::SimUploads(SimCalibrator *device, QObject *parent) : QObject(parent), device_(device)
{
    connect(device, &SimCalibrator::requestReceived, this, &SimUploads::onRequest);
}

QByteArray SimUploads::xmpc(int kind, const QStringList &values)
{
    return SimCalibrator::textFrame(QStringLiteral("XMPC"), QStringList{QStringLiteral("1"), QString::number(kind)} + values);
}

// With no runs the upload is still framed, by kind 1 and kind 5. Each run is opened by its kind 2
// header and closed by an empty kind 4.
QList<QByteArray> SimUploads::loggerFrames() const
{
    QList<QByteArray> frames{xmpc(1, {})};
    for (const LoggerRun &run : loggerRuns) {
        frames << xmpc(2, {run.date, run.time, run.interval, run.type, run.graduation, run.unit, run.reference,
                           run.mode, run.second});
        for (const LoggerSample &s : run.samples)
            frames << xmpc(3, {s.time, s.value, QStringLiteral("0"), QStringLiteral("0"), s.overRange});
        frames << xmpc(4, {});
    }
    frames << xmpc(5, {});
    return frames;
}

QList<QByteArray> SimUploads::taskFrames() const
{
    QList<QByteArray> frames;
    for (const CalibrationTask &task : tasks) {
        frames << xmpc(16, {task.name}) << xmpc(17, {task.deviceNo})
               << xmpc(18, {task.temperature, task.humidity, task.date}) << xmpc(19, task.measure)
               << xmpc(20, task.output);
        for (int i = 0; i < task.settings.size(); ++i)
            frames << xmpc(21, {QString::number(i), task.settings.at(i)});
        // The first element of a point is its record kind and the rest are its values, so a point
        // must not be an empty list.
        for (const QStringList &point : task.points)
            frames << xmpc(point.first().toInt(), point.mid(1));
    }
    frames << xmpc(26, {});
    return frames;
}

QList<QByteArray> SimUploads::notebookFrames() const
{
    QList<QByteArray> frames;
    for (const Notebook &book : notebooks) {
        // The entry count goes out ahead of the entries and is taken from the list itself, so the
        // two agree unless a fault switch drops frames.
        frames << xmpc(32, {book.number}) << xmpc(33, {QString::number(book.entries.size())});
        for (const NotebookEntry &e : book.entries)
            frames << xmpc(34, {e.date, e.time}) << xmpc(35, e.measure) << xmpc(36, e.output) << xmpc(37, {e.keyed})
                   << xmpc(38, {});
    }
    frames << xmpc(39, {});
    return frames;
}

QByteArray SimUploads::mdataRecordBytes(const MdataRecordData &r)
{
    // The fields fill bytes 0 to 15; byte 16 stays zero.
    QByteArray bytes(17, '\0');
    putLe(bytes, 0, r.seconds, 4);
    putLe(bytes, 4, quint32(r.output), 4);
    putLe(bytes, 8, quint32(r.pressure), 4);
    bytes[12] = char(r.unit);
    bytes[13] = char(r.decimals);
    bytes[14] = char(r.outputKind);
    bytes[15] = char(r.outputDecimals);
    return bytes;
}

QByteArray SimUploads::mdataEndRecord()
{
    // Read as a record, the seconds field holds 0x80000001 and all other fields are zero.
    QByteArray bytes(17, '\0');
    bytes[0] = 0x01;
    bytes[3] = char(0x80);
    return bytes;
}

QList<QByteArray> SimUploads::mdataChunks() const
{
    QList<QByteArray> records;
    for (const MdataRecordData &r : mdataRecords)
        records << mdataRecordBytes(r);
    records << mdataEndRecord();
    // The limit is capped at the number of real records, so the end record is dropped even when
    // the cut lies beyond them. A cut of 0 leaves no chunks at all.
    if (mdataCutAfter >= 0)
        records = records.mid(0, std::min<qsizetype>(mdataCutAfter, mdataRecords.size()));
    QList<QByteArray> chunks;
    // mdataPerChunk is the loop step and must be at least 1. Three records plus the end record,
    // two per chunk, give two chunks.
    for (int i = 0; i < records.size(); i += mdataPerChunk) {
        QByteArray chunk;
        for (int k = i; k < records.size() && k < i + mdataPerChunk; ++k)
            chunk += QByteArrayLiteral("1:F:MDATA:") + records.at(k) + ':';
        chunks << chunk;
    }
    return chunks;
}

QByteArray SimUploads::dumpRecordBytes(const DumpRecordData &r)
{
    QByteArray bytes(14, '\0');
    bytes[0] = char(r.year);
    bytes[1] = char(r.month);
    bytes[2] = char(r.day);
    bytes[3] = char(r.hour);
    bytes[4] = char(r.minute);
    bytes[5] = char(r.second);
    bytes[6] = char(r.unit);
    bytes[7] = char(r.decimals);
    putLe(bytes, 8, quint32(r.value), 4);
    putLe(bytes, 12, r.tenths, 2);
    return bytes;
}

QByteArray SimUploads::dumpMemory() const
{
    QByteArray memory;
    for (const DumpRecordData &r : dumpRecords)
        memory += dumpRecordBytes(r);
    return memory;
}

int SimUploads::dumpChunkCount() const
{
    const int size = int(dumpMemory().size());
    // Rounds up, and gives one chunk even for empty memory. Records are 14 bytes and may straddle
    // chunks: 14 of them make 196 bytes, hence two chunks.
    return std::max(1, (size + kDumpDataBytes - 1) / kDumpDataBytes);
}

QByteArray SimUploads::dumpChunk(int index, bool corrupt) const
{
    const QByteArray memory = dumpMemory();
    // The end address is one past the last byte: 14 records from 0x2000 end at 0x20C4.
    const quint32 end = dumpEndOverride ? dumpEndOverride : dumpStart + quint32(memory.size());
    QByteArray chunk(kDumpChunkBytes, '\0');
    chunk[0] = 0x01;
    // Each chunk carries the address of its own first data byte, so chunk 1 of a dump at 0x2000
    // says 0x20BC. Bytes 5 and 10 stay zero.
    putLe(chunk, 1, dumpStart + quint32(index * kDumpDataBytes), 4);
    putLe(chunk, 6, end, 4);
    const QByteArray data = memory.mid(index * kDumpDataBytes, kDumpDataBytes);
    // The last chunk may hold fewer than 188 data bytes; the rest stays zero and still counts in
    // the fixed size.
    for (int i = 0; i < data.size(); ++i)
        chunk[11 + i] = data.at(i);
    unsigned sum = 0;
    for (int i = 0; i < kDumpChunkBytes - 1; ++i)
        sum += static_cast<unsigned char>(chunk.at(i));
    // Adding 1 to the sum modulo 256 always gives a wrong checksum, while the data bytes stay
    // intact.
    chunk[kDumpChunkBytes - 1] = char((sum + (corrupt ? 1 : 0)) & 0xFF);
    return chunk;
}

void SimUploads::sendPaced(const QList<QByteArray> &frames)
{
    int delay = device_->replyDelayMs;
    for (const QByteArray &frame : frames) {
        // The frame is captured by value because the list may be gone when the timer fires. The
        // output callback is looked up at that moment, not when the frame is queued.
        DeviceTimer::singleShot(delay, this, [this, frame] {
            if (device_->output)
                device_->output(frame);
        });
        delay += gapMs;
    }
}

QList<QByteArray> SimUploads::withFaults(QList<QByteArray> frames) const
{
    // The end frame goes first; being last, its removal leaves the positions in lostFrames valid.
    if (!sendEndFrame && !frames.isEmpty())
        frames.removeLast();
    QList<QByteArray> kept;
    for (int i = 0; i < frames.size(); ++i)
        if (!lostFrames.contains(i))
            kept << frames.at(i);
    if (cutAfterBytes < 0)
        return kept;
    QList<QByteArray> cut;
    qsizetype left = cutAfterBytes;
    for (const QByteArray &frame : std::as_const(kept)) {
        if (left <= 0)
            break;
        // With a cut at 10 bytes and two 8-byte frames, the first passes whole and the second is
        // trimmed to 2 bytes; left then falls below zero and the loop stops.
        cut << frame.left(left);
        left -= frame.size();
    }
    return cut;
}

void SimUploads::sendChunk(int index, bool corrupt)
{
    ++chunksSent;
    const QByteArray chunk = dumpChunk(index, corrupt);
    const int pieces = std::max(1, dumpPieces);
    // Rounding up keeps the piece count from exceeding the request: 200 bytes in 3 pieces leave as
    // 67, 67 and 66.
    const int size = int((chunk.size() + pieces - 1) / pieces);
    int delay = device_->replyDelayMs;
    for (int at = 0; at < chunk.size(); at += size) {
        const QByteArray piece = chunk.mid(at, size);
        DeviceTimer::singleShot(delay, this, [this, piece] {
            if (device_->output)
                device_->output(piece);
        });
        delay += dumpPieceGapMs;
    }
}

void SimUploads::onRequest(const QString &name)
{
    if (device_->silent || device_->received.isEmpty())
        return;
    // The signal carries just the name; verb and protocol come from the newest received entry, so
    // the device must record a request before it emits the signal.
    const Request &request = device_->received.last();
    if (!request.oldProtocol) {
        if (name == QLatin1String("UCPC")) {
            // Over USB and the network the program asks a second time once the upload runs;
            // the instrument goes on with the one upload.
            if (loggerRunning_)
                return;
            loggerRunning_ = true;
            QList<QByteArray> frames = withFaults(loggerFrames());
            sendPaced(frames);
            // Done once the last frame has left.
            DeviceTimer::singleShot(device_->replyDelayMs + gapMs * int(frames.size() - 1), this, [this] { loggerRunning_ = false; });
        } else if (name == QLatin1String("UTASK")) {
            sendPaced(withFaults(taskFrames()));
        } else if (name == QLatin1String("URECO")) {
            sendPaced(withFaults(notebookFrames()));
        }
        return;
    }
    if (request.verb == QLatin1String("R") && name == QLatin1String("MDATA")) {
        // The presence of dump records decides which kind of module answers, so mdataRecords are
        // ignored while there are any.
        if (!dumpRecords.isEmpty()) {
            nextChunk_ = skipChunk == 0 ? 1 : 0;
            corruptSent_ = false;
            repeatSent_ = false;
            const bool corrupt = corruptChunk == nextChunk_;
            corruptSent_ = corrupt;
            sendChunk(nextChunk_, corrupt);
        } else {
            sendPaced(mdataChunks());
        }
        return;
    }
    // The program's answer to a dump chunk.
    if (dumpRecords.isEmpty())
        return;
    if (request.verb == QLatin1String("F") && name == QLatin1String("MDATA")) {
        ++chunksAccepted;
        // nextChunk_ stays put here, so the answer to the repeat is the one that moves on. Both
        // answers count in chunksAccepted.
        if (nextChunk_ == repeatChunk && !repeatSent_) {
            // The answer went unheard: the same chunk once more.
            repeatSent_ = true;
            sendChunk(nextChunk_, false);
            return;
        }
        ++nextChunk_;
        // With skipChunk 2, accepting chunk 1 leads straight to chunk 3.
        if (nextChunk_ == skipChunk)
            ++nextChunk_;
    } else if (request.verb == QLatin1String("E")) {
        // nextChunk_ is left alone, so the code below sends the refused chunk again.
        ++chunksRefused;
    } else {
        return;
    }
    // Past the last chunk the dump is over and further answers are only counted.
    if (nextChunk_ >= dumpChunkCount())
        return;
    // A corrupted chunk is refused once and then resent with a correct sum, because corruptSent_
    // stays set until the next read request.
    const bool corrupt = nextChunk_ == corruptChunk && !corruptSent_;
    corruptSent_ = corruptSent_ || corrupt;
    sendChunk(nextChunk_, corrupt);
}

namespace replies {

QByteArray identity(const QString &id, const QStringList &modules)
{
    return SimCalibrator::textFrame(QStringLiteral("XIDN"), QStringList{id} + modules);
}

QByteArray moduleList(const QStringList &modules)
{
    return SimCalibrator::textFrame(QStringLiteral("XID"), modules);
}

QByteArray reading(const QString &module, const QString &type, const QString &value, const QString &f5,
                   const QString &f6, const QString &f7)
{
    return SimCalibrator::textFrame(QStringLiteral("XMS"), {module, type, value, f5, f6, f7});
}

QByteArray outputState(const QString &module, const QString &type, const QString &cjc, const QString &ohms,
                       const QString &millivolts)
{
    // The third value is fixed at "0", so the caller's three optional values land behind it.
    return SimCalibrator::textFrame(QStringLiteral("XOS"), {module, type, QStringLiteral("0"), cjc, ohms, millivolts});
}

QByteArray outputPressure(const QString &value, const QString &range)
{
    return SimCalibrator::textFrame(QStringLiteral("XYL"), {QStringLiteral("0"), value, QStringLiteral("0"), range});
}

QByteArray range(const QString &low, const QString &high)
{
    return SimCalibrator::oldReply(QStringLiteral("ORAN"), {low, high});
}

QByteArray pressure(const QString &value, const QString &unit)
{
    return SimCalibrator::oldReply(QStringLiteral("MRMD"), {value, unit});
}

QByteArray loopPower(const QString &state)
{
    return SimCalibrator::oldReply(QStringLiteral("PW24V"), {state});
}

} // namespace replies

} // namespace qksim
