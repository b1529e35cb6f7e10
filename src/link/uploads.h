#pragma once
// Records the calibrator uploads, written into the database reply by reply: data-logger runs
// and samples (jlysb, jlyrq, jlysj, jlysjjl), calibration tasks with their points (taskjl,
// taskjl_sub), notebooks with their entries (jlb, jlbsub) from the text models, the QK388's
// notebook records and the QK386's notebook memory dump.
//
// A task or notebook is written only once it is complete, with its points or entries, in one
// transaction; one cut short stores nothing and leaves a copy stored before as it was. A task is
// complete once closed by its end record (or the next task's header) holding the points its
// count gives; a notebook once it holds the entries its count gives. So are
// a QK388 notebook's records, at its end record. A run, task or notebook that the calibrator
// sends again is found by its start time, name or number and stored once. Every received value
// enters SQL as a bound parameter.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <array>
#include <cstdint>
#include <vector>

class DeviceLink;
class QDateTime;
class DeviceTimer;
class TBjb;

namespace uploads {
// The id of the calibrator's row in jlysb (its identity in jqbh), appended when it has none;
// 0 on a database failure. Every upload hangs off this row.
int FindOrAppendCalibrator(const QString &deviceId);

// Capacity of the notebook memory-dump buffer (about 21,400 records of 14 bytes).
constexpr int kDumpBufSize = 300001;
// One chunk of a QK386 memory dump and the data it carries.
constexpr int kDumpFrameSize = 200;
constexpr int kDumpDataOffset = 11;
constexpr int kDumpDataBytes = 188;
constexpr int kDumpRecordSize = 14;
// The module wants its answer to a dump chunk given time before the next one.
constexpr int kDumpAnswerWaitMs = 50;
// What DumpEnd holds after an import.
constexpr int kDumpEndAfterImport = 30000;
// The pieces of one dump chunk follow each other closer than this; a piece that waited
// longer for its rest is given up.
constexpr int kDumpPieceGapLimitMs = 1000;
constexpr char kDumpAccepted[] = "1:F:MDATA:OK:\n\r";
constexpr char kDumpRejected[] = "1:E:0:0:\n\r";
// Shown at the end of an upload during which received data had to be thrown away.
extern const QString kRecordsLostMessage;
// The calibrator sends an upload's records a few milliseconds apart; an upload that has sent
// nothing for this long will not send its end record any more. The wait runs from the request.
constexpr int kUploadIdleLimitMs = 10000;
// The data logger sends only once the operator confirmed the upload on the calibrator: its
// first record may come this long after the request.
constexpr int kLoggerConfirmLimitMs = 30000;
// Shown when an upload ended that way and what arrived whole is kept.
extern const QString kUploadStoppedMessage;
// Shown when an upload ended without its end record: stopped sending, or the line was lost;
// whether something of it was kept (stored, or found stored before).
QString UploadStoppedMessage(bool lineLost, bool keptSome);
// Shown when nothing at all came after an upload request within the wait.
extern const QString kUploadUnansweredMessage;
// A notebook that did not arrive whole (entries or a part of its header missing, or received
// data thrown away while it came): none of it is stored.
QString NotebookShortMessage(const QString &number);
// A calibration task that did not arrive whole (a part of its header missing, or received data
// thrown away while it came): none of it is stored.
QString TaskShortMessage(const QString &name);
// A notebook download that stopped before its end (nothing of it is stored).
extern const QString kNotebookDownloadStoppedMessage;
// Removes a notebook row that a download made and never filled (no entries, no count yet).
void DropUnfilledNotebook(int notebookId);
// A memory download that ended with chunks missing: nothing of it is stored.
extern const QString kDumpIncompleteMessage;
// A memory download larger than the buffer: the records beyond it are not stored.
extern const QString kDumpTooLargeMessage;

// Little-endian integer of count (1..4) bytes from the position; 0 outside the bytes.
quint32 BytesToInt(const std::uint8_t *bytes, int size, int first, int count);
// "yyyy-mm-dd hh:mm:ss", the date alone at exactly midnight; empty for an invalid one.
QString DateTimeText(const QDateTime &moment);
// Unit of a dump record's unit code: 1 "MPa" ... 11 "inhg", any other "kPa".
QString DumpUnitName(int code);
// Signed value divided by 10 per decimal, as general decimal text ("12.34").
QString ScaledValueText(qint64 value, int decimals);
// The date of a device's digits: "240501" or "20240501" gives "2024-05-01". Empty when the
// digits are not a date.
QString LoggerDateText(const QString &digits);
// "93005" or "093005" gives "09:30:05"; empty when the digits are not a time.
QString LoggerTimeText(const QString &digits);
} // namespace uploads

class UploadWriter : public QObject {
    Q_OBJECT
public:
    explicit UploadWriter(DeviceLink *device, QObject *parent = nullptr);

    // The XMPC uploads a window asks for.
    enum class UploadKind { Logger, Task, Notebook };
    // Sends the upload request ("UCPC" "2:" "1:", "UTASK" or "URECO" with "1:" "1:"); the idle
    // limit runs from now, so an upload that brings nothing whole, or nothing at all, ends with
    // a message as one that stops halfway does. True when the request was sent.
    bool RequestUpload(UploadKind kind);
    // The request alone, for a link whose replies no writer watches.
    static bool SendRequest(DeviceLink &device, UploadKind kind);

    // One XMPC reply: values = its fields from the sub-code on (f3, f4, ...), without the
    // checksum and the frame end.
    void UploadRecord(const QStringList &values);
    // One "1:F:MDATA:" reply of a QK388 module: its record is the 17 bytes after the header.
    // A reply cut short is dropped.
    void MdataRecord(const QByteArray &reply);
    // One serial read of a QK386 memory dump. Reads are gathered into 200-byte chunks; each
    // chunk is checked, stored at its address (address - DumpStart) and answered. A chunk
    // stored already (the module sent it again) is answered OK and not stored twice.
    void NotebookDumpFrame(const QByteArray &read);
    // Writes the collected dump into jlbsub and counts the entries into jlb.zs. A dump with
    // chunks missing stores nothing: the user is told and the notebook row of the download
    // is removed.
    void ImportNotebookDump();
    // The notebook window empties the dump buffer before it requests a memory download.
    void ResetDumpBuffer();
    // A notebook download (memory dump or QK388 records) given up by the window: nothing more
    // is taken, and the notebook row made for it goes when it holds no entry.
    void AbandonNotebookDownload();

    // --- working state of the uploads -------------------------------------------------------
    bool LoggerGroupOpen = false; // samples are stored into the current run
    std::vector<std::uint8_t> DumpBuf;
    int DumpLen = 0;
    quint32 DumpStart = 0;
    quint32 DumpEnd = 0;
    // Length of the dump that holds records. The import takes it from the dump's own
    // addresses; the notebook window may set it earlier, which the import corrects.
    qint64 DumpValidLen = 0;
    // Wait after each answer to a dump chunk; tests that feed chunks directly shorten it.
    int DumpAnswerWaitMs = uploads::kDumpAnswerWaitMs;
    // How long a running upload may send nothing before it counts as ended.
    int UploadIdleLimitMs = uploads::kUploadIdleLimitMs;
    // How long a data-logger request waits for its first record.
    int LoggerConfirmLimitMs = uploads::kLoggerConfirmLimitMs;

Q_SIGNALS:
    // A data-logger upload ended: the logger window rebuilds its tree (LoadLoggerTree).
    void loggerUploadEnded();
    // A notebook upload or download ended: the notebook window rebuilds its tree.
    void notebookUploadEnded();
    // A task upload ended: the task list runs its find.
    void taskUploadEnded();
    // The notebook window's "下载数据" may be used again.
    void notebookDownloadEnabled(bool enabled);

private:
    enum class Current { None, Task, Notebook };
    using Running = UploadKind;
    struct Lookup {
        QString name;
        int id = 0;
        bool found = false;
    };
    void loggerRecord(int sub, const QStringList &v);
    void taskRecord(int sub, const QStringList &v);
    void taskPoint(int sub, const QStringList &v);
    void switchPoint(const QStringList &v);
    void notebookRecord(int sub, const QStringList &v);
    // Puts one side of a notebook entry into the entry being received; false when the record
    // cannot be read.
    bool fillEntrySide(const QString &side, const QStringList &v);
    bool findCalibrator();
    // Starts the header of a task or notebook upload; false when the record is too short or
    // the calibrator's row cannot be had.
    bool beginHeader(const QStringList &v);
    // Ends the task being received: closed by its end record or the next task's header, or cut
    // off (the upload stopped). Stored when closed and whole; otherwise noted as not stored.
    void finishTask(bool closed);
    // The task being received holds every point its point count "b_ds" gives.
    bool taskPointsComplete() const;
    // Gives a task to be stored its running number ("JZ" + date + count) unless it has one.
    void numberTask();
    // Stores the notebook being received once it holds the entries its count gives.
    void notebookProgress();
    // Ends the notebook being received: closed by its end record or the next header, or cut
    // off (the upload stopped, or it became complete). Stored when whole; otherwise noted.
    void finishNotebook(bool closed);
    // Nothing received was thrown away on the link since the current header came.
    bool receivedIntact() const;
    // Ends the task or notebook being received: when whole, its header and the rows held under
    // it are written in one transaction (postHeader); otherwise nothing of it is stored, a
    // copy stored before keeps what it held, and the user is told with shortMessage.
    bool storeHeld(bool whole, const QString &table, const QString &children, const QString &shortMessage);
    // Writes the task or notebook header (a new row or the one it replaces), deletes the rows
    // under it and writes the given ones there, in one transaction.
    bool postHeader(const QString &table, const QString &children, const QList<QVariantMap> &rows);
    bool insertRow(const QString &table, const QVariantMap &row, int *newId = nullptr);
    bool updateRow(const QString &table, int id, const QVariantMap &row);
    // The point of the running task with this number, added when new.
    QVariantMap &taskPointRow(int number);
    Lookup typeByCode(const QString &code, bool byOutputCode);
    QString unitByCode(const QString &code, const Lookup &type);
    QString graduationByCode(const QString &code, const Lookup &type);
    QString codeLookup(const QString &statement, const QString &code, const Lookup &type);
    void finishNotebookDownload();
    // Writes the QK388 records kept so far in one transaction; false (the download ended,
    // nothing stored) when the database refused.
    bool storeMdataRows();
    // The end of an upload: its record came (or it stopped sending); the user hears of what
    // was lost.
    void finishUpload(bool stopped);
    // An upload asked for, or begun on the calibrator, runs from now; bytesAtRequest: what the
    // link had received before it.
    void beginUpload(UploadKind kind, qint64 bytesAtRequest);
    // The upload sent nothing for its idle limit (or nothing since its request), or its line
    // was lost: it ends now.
    void uploadStopped();
    void lineLost();
    void dumpChunk(const QByteArray &chunk);
    void answerDumpChunk(bool accepted);

    DeviceLink *device_;
    TBjb *link_;
    int calibratorId_ = 0;
    int runId_ = 0;
    Current current_ = Current::None;
    // The task or notebook header being received and the rows under it (task points or
    // notebook entries, in the order they came), held until it is complete and written
    // together; drops on the link are counted from its header.
    QVariantMap header_;
    int headerId_ = 0;     // the row it replaces (or its row once written)
    QList<QVariantMap> heldRows_;
    int headerDropsAtStart_ = 0;
    // Whether the running task's settings are done (points follow them).
    bool taskSettingsDone_ = false;
    // The notebook being received: whether its count came, and whether a record of it was
    // lost or could not be read (it is then not stored). The entry being received.
    bool notebookCounted_ = false;
    bool notebookBroken_ = false;
    QVariantMap entry_;
    bool entryOpen_ = false;
    // An XMPC upload runs from its first start record to its end record; drops of received
    // data on the link are counted from its start.
    bool uploadRunning_ = false;
    Running running_ = Running::Logger;
    int dropsAtStart_ = 0;
    // Since the upload's request or start: whether a record of it came, the link's received
    // bytes at the request, whether something of it was kept, and whether it ends by the
    // line's loss.
    bool recordsSeen_ = false;
    qint64 bytesAtRequest_ = 0;
    bool keptSome_ = false;
    bool stoppedByLoss_ = false;
    QStringList shortfalls_; // notebooks of this upload that did not arrive whole
    bool orphanRecords_ = false; // task or notebook records came without their header
    DeviceTimer *idleTimer_;
    // Memory dump: the chunk being gathered, which bytes of DumpBuf a chunk filled, whether
    // the first chunk (giving DumpStart) came, and chunks that could not be placed.
    QByteArray dumpPending_;
    qint64 dumpLastPieceMs_ = 0;
    std::vector<bool> dumpFilled_;
    bool dumpStarted_ = false;
    bool dumpOutside_ = false;
    // QK388 records of the running download, stored at its end record.
    QList<QVariantMap> mdataRows_;
};
