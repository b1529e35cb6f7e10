#pragma once
// The calibrator's records and how it sends them when asked, and the fields of its reading
// and identity replies.
//
// Text models answer "UCPC" (data logger), "UTASK" (calibration tasks) and "URECO"
// (notebooks) with a stream of "XMPC" frames: field 2 is "1", field 3 the record kind
// (1..5 logger, 16..30 task, 32..39 notebook), then its values. Frames leave one by one,
// a few milliseconds apart, as the instrument's serial output does.
//
// Pressure modules answer "1:R:MDATA:0:0:": a QK388 with its notebook records, each reply
// "1:F:MDATA:" + 17 record bytes + ":", two to a chunk, then the end record; a QK386 with
// its notebook memory, 200-byte chunks (address, end address, 188 data bytes, byte-sum
// checksum), the next one after the program's "1:F:MDATA:OK:" and the same one again after
// "1:E:0:0:".
#include "sim_calibrator.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>

namespace qksim {

struct LoggerSample {
    QString time;              // digits "93010"
    QString value;             // "12.345" or "???"
    QString overRange = "0";
};

struct LoggerRun {
    QString date;              // "240501" or "20240501"
    QString time;              // "93005"
    QString interval = "1";
    QString type = "1";        // signal type code
    QString graduation = "0";  // 0: none
    QString unit = "1";
    QString reference = "0";
    QString mode = "1";
    QString second = "0";
    QList<LoggerSample> samples;
};

struct CalibrationTask {
    QString name;
    QString deviceNo;
    QString temperature = "20";
    QString humidity = "50";
    QString date = "20240501";
    QStringList measure = {"1", "1", "0", "0", "0"};  // type, unit, graduation, two parameters
    QStringList output = {"1", "1", "0", "0", "0"};
    QStringList settings = {"0", "100", "4", "20", "0.1", "0.1", "5", "0", "0"}; // "0".."8"
    // Point records as sent: the record kind (22..30) and its values.
    QList<QStringList> points;
};

struct NotebookEntry {
    QString date = "20240501";
    QString time = "93005";
    QStringList measure = {"1", "1", "1.2345", "1", "0", "0", "0"}; // type, unit, value, 3 params, state
    QStringList output = {"1", "1", "0", "1", "0", "0", "1"};
    QString keyed = "0";
};

struct Notebook {
    QString number;
    QList<NotebookEntry> entries;
};

// A QK388 notebook record.
struct MdataRecordData {
    quint32 seconds = 0;       // since 2020-01-01 00:00:00
    qint32 output = 0;
    qint32 pressure = 0;
    quint8 unit = 1;           // index into Pa, kPa, MPa, ...
    quint8 decimals = 0;
    quint8 outputKind = 3;     // 2 voltage, 3 current, other switch
    quint8 outputDecimals = 0;
};

// A QK386 notebook memory record (14 bytes).
struct DumpRecordData {
    int year = 24;             // years after 2000; 0 marks an empty slot
    int month = 5, day = 1, hour = 9, minute = 30, second = 5;
    quint8 unit = 0;
    quint8 decimals = 0;
    qint32 value = 0;
    quint16 tenths = 0;
};

class SimUploads : public QObject {
    Q_OBJECT
public:
    explicit SimUploads(SimCalibrator *device, QObject *parent = nullptr);

    // What the instrument holds.
    QList<LoggerRun> loggerRuns;
    QList<CalibrationTask> tasks;
    QList<Notebook> notebooks;
    QList<MdataRecordData> mdataRecords;
    QList<DumpRecordData> dumpRecords;

    // QK386 memory: where the notebook begins; the end address the chunks announce (0: the
    // end of the records), for a module that reports a wrong one.
    quint32 dumpStart = 0x2000;
    quint32 dumpEndOverride = 0;
    // This chunk (from 0) goes out once with a broken checksum.
    int corruptChunk = -1;
    // Replies per QK388 chunk (the module sends two; a read may join chunks).
    int mdataPerChunk = 2;
    // Pause between the frames or chunks of an upload.
    int gapMs = 8;

    // Fault switches of an upload.
    // QK386: this chunk (from 0) goes out a second time after it was accepted, as a module
    // does that missed the answer; the next one follows the answer to the repeat.
    int repeatChunk = -1;
    // QK386: this chunk is never sent; the module goes on with the one after it.
    int skipChunk = -1;
    // QK386: each chunk leaves in this many pieces, dumpPieceGapMs apart.
    int dumpPieces = 1;
    int dumpPieceGapMs = 0;
    // XMPC uploads: the frames at these positions (from 0, as the frame lists give them) are
    // lost on the way; without the end frame the upload simply stops.
    QList<int> lostFrames;
    bool sendEndFrame = true;
    // XMPC uploads: the line goes dead after this many bytes of the upload (>= 0): the frame
    // the cut falls in arrives only up to it, and nothing follows.
    int cutAfterBytes = -1;
    // QK388: the module stops after this many records (>= 0); its end record never comes.
    int mdataCutAfter = -1;

    // What the program answered to the dump chunks.
    int chunksAccepted = 0;
    int chunksRefused = 0;
    int chunksSent = 0;

    // The frames of one upload, in the order they leave.
    QList<QByteArray> loggerFrames() const;
    QList<QByteArray> taskFrames() const;
    QList<QByteArray> notebookFrames() const;
    QList<QByteArray> mdataChunks() const;
    QByteArray dumpMemory() const;
    QByteArray dumpChunk(int index, bool corrupt = false) const;
    int dumpChunkCount() const;

    static QByteArray xmpc(int kind, const QStringList &values);
    static QByteArray mdataRecordBytes(const MdataRecordData &record);
    static QByteArray mdataEndRecord();
    static QByteArray dumpRecordBytes(const DumpRecordData &record);

    // Sends frames one after another, gapMs apart.
    void sendPaced(const QList<QByteArray> &frames);

private:
    void onRequest(const QString &name);
    // The frames of an upload less the lost ones (and the end frame when it is switched off),
    // cut at cutAfterBytes.
    QList<QByteArray> withFaults(QList<QByteArray> frames) const;
    // One dump chunk, in pieces when asked.
    void sendChunk(int index, bool corrupt);

    SimCalibrator *device_;
    int nextChunk_ = 0;
    bool corruptSent_ = false;
    bool repeatSent_ = false;
    bool loggerRunning_ = false;
};

// Replies of the identity and reading requests, as the instrument words them.
namespace replies {
// "XIDN": the identity, then the module identities of a modular model.
QByteArray identity(const QString &id, const QStringList &modules = {});
// "XID" of the 026: its module identities.
QByteArray moduleList(const QStringList &modules);
// "XMS": module, type code, value (or raw mV / Ω), cold junction, resistance
// temperature, thermocouple temperature.
QByteArray reading(const QString &module, const QString &type, const QString &value, const QString &f5 = "0",
                   const QString &f6 = "0", const QString &f7 = "0");
// "XOS": module, type code, then f4..f7.
QByteArray outputState(const QString &module, const QString &type, const QString &cjc = "0",
                       const QString &ohms = "0", const QString &millivolts = "0");
// "XYL": pressure value and range.
QByteArray outputPressure(const QString &value, const QString &range);
// Old protocol: "1:F:ORAN:low:high:", "1:F:MRMD:value:unit:", "1:F:PW24V:state:".
QByteArray range(const QString &low, const QString &high);
QByteArray pressure(const QString &value, const QString &unit);
QByteArray loopPower(const QString &state);
} // namespace replies

} // namespace qksim
