#include "uploads.h"

#include "dblink.h"
#include "device_clock.h"
#include "device_link.h"
#include "numtext.h"
#include "publicfun.h"
#include "calibrator_state.h"
#include "text_codec.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QPointer>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstring>
#include <utility>

Q_LOGGING_CATEGORY(lcUploads, "link.uploads", QtWarningMsg)

namespace {
// XMPC sub-codes.
enum Sub : int {
    LoggerStart = 1, LoggerRun = 2, LoggerSample = 3, LoggerEnd = 5,
    TaskHeader = 16, TaskDevice = 17, TaskAmbient = 18, TaskMeasure = 19, TaskOutput = 20, TaskSetting = 21,
    TaskUpStd = 22, TaskUpRaw = 23, TaskDownRaw = 24, TaskEnd = 26, TaskUpConv = 27, TaskDownConv = 28,
    TaskUpErrors = 29, TaskDownErrors = 30,
    NoteHeader = 32, NoteCount = 33, NoteEntry = 34, NoteMeasure = 35, NoteOutput = 36, NoteKey = 37,
    NoteSeparator = 38, NoteEnd = 39,
};

// The nine task settings in the order of their numbers "0".."8"; "8" completes the header.
const char *const kTaskSettings[] = {"b_srs", "b_srx", "b_scs", "b_scx", "b_dswc",
                                     "b_mcwc", "b_ds", "b_zhhs", "b_dbsj"};
constexpr int kLastTaskSetting = 8;

// Seconds of a QK388 record count from this moment; this value of its first four bytes
// marks the end of the download.
const QDateTime kMdataEpoch(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
constexpr quint32 kMdataEndMark = 0x80000001u;
constexpr int kMdataOutputVoltage = 2;
constexpr int kMdataOutputCurrent = 3;

const QString kSwitchType = QStringLiteral("开关");
const QString kThermoMark = QStringLiteral("热电");

bool allDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
}

QString padded(const QString &digits)
{
    return digits.size() >= 6 ? digits : QString(6 - digits.size(), QLatin1Char('0')) + digits;
}

bool toInt(const QString &text, int *value)
{
    bool ok = false;
    *value = text.trimmed().toInt(&ok);
    return ok;
}

QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString yesNoState(const QString &flag)
{
    return flag == QLatin1String("1") ? QStringLiteral("常开") : QStringLiteral("常闭");
}
} // namespace

namespace uploads {

const QString kRecordsLostMessage = QStringLiteral("上传的数据在接收时有丢失，部分记录未能保存，请重新上传！");
const QString kUploadStoppedMessage = QStringLiteral("上传未正常结束（设备已停止发送），完整收到的记录已保存，请检查后重新上传！");
const QString kUploadUnansweredMessage = QStringLiteral("设备没有应答上传请求，请检查后重新上传！");

QString UploadStoppedMessage(bool lineLost, bool keptSome)
{
    if (!lineLost && keptSome)
        return kUploadStoppedMessage;
    return QStringLiteral("上传未正常结束（%1），%2，请检查后重新上传！")
        .arg(lineLost ? QStringLiteral("与设备的连接已断开") : QStringLiteral("设备已停止发送"),
             keptSome ? QStringLiteral("完整收到的记录已保存") : QStringLiteral("没有完整收到的记录"));
}

QString NotebookShortMessage(const QString &number)
{
    return QStringLiteral("记录本 %1 的数据不完整，未能保存，请重新上传！").arg(number.trimmed());
}

QString TaskShortMessage(const QString &name)
{
    return QStringLiteral("校准任务 %1 的数据不完整，未能保存，请重新上传！").arg(name.trimmed());
}

const QString kNotebookDownloadStoppedMessage = QStringLiteral("记录本数据下载中断，请重新下载！");

void DropUnfilledNotebook(int notebookId)
{
    if (!dm || notebookId <= 0)
        return;
    (void)dm->ExecSql(QStringLiteral("delete from jlb where id=? and zs is null and not exists "
                                     "(select 1 from jlbsub where fid=?)"),
                      {notebookId, notebookId});
}

const QString kDumpIncompleteMessage = QStringLiteral("记录本数据下载不完整，未保存任何记录，请重新下载！");
const QString kDumpTooLargeMessage = QStringLiteral("记录本数据超出可接收的容量，超出部分的记录未保存！");

quint32 BytesToInt(const std::uint8_t *bytes, int size, int first, int count)
{
    if (!bytes || first < 0 || count < 1 || count > 4 || first > size - count)
        return 0;
    quint32 value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[first + i];
    return value;
}

QString DateTimeText(const QDateTime &moment)
{
    if (!moment.isValid())
        return QString();
    const QString date = moment.date().toString(QStringLiteral("yyyy-MM-dd"));
    if (moment.time() == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') + moment.time().toString(QStringLiteral("hh:mm:ss"));
}

QString DumpUnitName(int code)
{
    static const char *const units[] = {"MPa", "psi", "bar", "mbar", "kgf/cm2", "ozf/in2",
                                        "fth2o", "mmh2o", "inh2o", "mmhg", "inhg"};
    if (code >= 1 && code <= 11)
        return QString::fromLatin1(units[code - 1]);
    return QStringLiteral("kPa");
}

QString ScaledValueText(qint64 value, int decimals)
{
    // The decimal point is put into the digits, so 1234 with 2 decimals is exactly 12.34.
    return GeneralNumberText(InsertDecimalPoint(QString::number(value), std::max(0, decimals)));
}

QString LoggerDateText(const QString &digits)
{
    if (!allDigits(digits))
        return QString();
    const QString d = padded(digits);
    const QString six = d.size() == 8 ? d.mid(2, 6) : d.left(6);
    const QString text = QStringLiteral("20") + six.left(2) + QLatin1Char('-') + six.mid(2, 2) + QLatin1Char('-') + six.mid(4, 2);
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid() ? text : QString();
}

QString LoggerTimeText(const QString &digits)
{
    if (!allDigits(digits))
        return QString();
    const QString d = padded(digits);
    const QString text = d.left(2) + QLatin1Char(':') + d.mid(2, 2) + QLatin1Char(':') + d.mid(4, 2);
    return QTime::fromString(text, QStringLiteral("hh:mm:ss")).isValid() ? text : QString();
}

} // namespace uploads

namespace {
// "20240501" gives "2024-05-01"; empty when it is not a date.
QString eightDigitDate(const QString &digits)
{
    if (digits.size() != 8 || !allDigits(digits))
        return QString();
    const QString text = digits.left(4) + QLatin1Char('-') + digits.mid(4, 2) + QLatin1Char('-') + digits.mid(6, 2);
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid() ? text : QString();
}

// A notebook entry's time: five digits get a leading "0", others are read from the start.
QString entryTimeText(const QString &digits)
{
    if (!allDigits(digits) || digits.size() < 5)
        return QString();
    const QString d = digits.size() == 5 ? QLatin1Char('0') + digits : digits.left(6);
    const QString text = d.left(2) + QLatin1Char(':') + d.mid(2, 2) + QLatin1Char(':') + d.mid(4, 2);
    return QTime::fromString(text, QStringLiteral("hh:mm:ss")).isValid() ? text : QString();
}
} // namespace

UploadWriter::UploadWriter(DeviceLink *device, QObject *parent)
    : QObject(parent), device_(device), link_(device->link()), idleTimer_(new DeviceTimer(this))
{
    idleTimer_->setSingleShot(true);
    connect(idleTimer_, &DeviceTimer::timeout, this, &UploadWriter::uploadStopped);
    // A line known lost brings nothing more: the upload ends now, not after its idle limit.
    // (Said once the signal's own handling is over; the auxiliary port's loss is no loss here.)
    const auto lost = [this] {
        if (uploadRunning_ && !link_->Connected)
            QMetaObject::invokeMethod(this, &UploadWriter::lineLost, Qt::QueuedConnection);
    };
    connect(device, &DeviceLink::transportFailed, this, lost);
    connect(device, &DeviceLink::hidDeviceRemoved, this, lost);
    DumpBuf.assign(uploads::kDumpBufSize, 0);
    dumpFilled_.assign(uploads::kDumpBufSize, false);
}

// --- database helpers ----------------------------------------------------------------------

bool UploadWriter::insertRow(const QString &table, const QVariantMap &row, int *newId)
{
    QStringList columns;
    QStringList marks;
    QVariantList values;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        columns << quoted(it.key());
        marks << QStringLiteral("?");
        values << it.value();
    }
    QSqlQuery query(dm->ADOC);
    const QString statement = QStringLiteral("insert into %1 (%2) values (%3)")
                                  .arg(quoted(table), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    if (!dm->OpenQuery(query, statement, values))
        return false;
    if (newId)
        *newId = query.lastInsertId().toInt();
    return true;
}

bool UploadWriter::updateRow(const QString &table, int id, const QVariantMap &row)
{
    QStringList sets;
    QVariantList values;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        sets << quoted(it.key()) + QStringLiteral("=?");
        values << it.value();
    }
    values << id;
    return dm->ExecSql(QStringLiteral("update %1 set %2 where id=?").arg(quoted(table), sets.join(QLatin1Char(','))), values);
}

int uploads::FindOrAppendCalibrator(const QString &deviceId)
{
    if (!dm)
        return 0;
    for (int round = 0; round < 2; ++round) {
        QSqlQuery query(dm->ADOC);
        if (!dm->OpenQuery(query, QStringLiteral("select id from jlysb where jqbh=? order by id limit 1"), {deviceId}))
            return 0;
        if (query.next())
            return query.value(0).toInt();
        if (round == 0 && !dm->ExecSql(QStringLiteral("insert into jlysb (jqbh) values (?)"), {deviceId}))
            return 0;
    }
    return 0;
}

bool UploadWriter::findCalibrator()
{
    calibratorId_ = uploads::FindOrAppendCalibrator(link_->DeviceId);
    return calibratorId_ > 0;
}

bool UploadWriter::beginHeader(const QStringList &v)
{
    // A task or notebook header: its name or number follows the record code.
    if (v.size() < 2 || !findCalibrator())
        return false;
    ShowWait();
    header_.clear();
    headerId_ = 0;
    return true;
}

QString UploadWriter::codeLookup(const QString &statement, const QString &code, const Lookup &type)
{
    int value = 0;
    if (type.found && toInt(code, &value)) {
        QSqlQuery query(dm->ADOC);
        if (dm->OpenQuery(query, statement, {value, type.id}) && query.next())
            return query.value(0).toString();
    }
    // A code the shipped tables do not name is kept as it came.
    return code;
}

UploadWriter::Lookup UploadWriter::typeByCode(const QString &code, bool byOutputCode)
{
    Lookup type;
    type.name = code;
    int value = 0;
    if (!toInt(code, &value))
        return type;
    QSqlQuery query(dm->ADOC);
    const QString statement = byOutputCode ? QStringLiteral("select id, mc from jlyxh where fid=? order by id")
                                           : QStringLiteral("select id, mc from jlyxh where id=?");
    if (dm->OpenQuery(query, statement, {value}) && query.next()) {
        type.id = query.value(0).toInt();
        type.name = query.value(1).toString();
        type.found = true;
    }
    return type;
}

QString UploadWriter::unitByCode(const QString &code, const Lookup &type)
{
    return codeLookup(QStringLiteral("select dw from jlyxhdw where xh=? and fid=?"), code, type);
}

QString UploadWriter::graduationByCode(const QString &code, const Lookup &type)
{
    return codeLookup(QStringLiteral("select mc from jlyrdoz where xh=? and fid=?"), code, type);
}

// --- XMPC ------------------------------------------------------------------------------------------

bool UploadWriter::SendRequest(DeviceLink &device, UploadKind kind)
{
    const bool logger = kind == UploadKind::Logger;
    const QString name = logger ? QStringLiteral("UCPC") : kind == UploadKind::Task ? QStringLiteral("UTASK") : QStringLiteral("URECO");
    return device.SendDeviceCommand(name, logger ? QStringLiteral("2:") : QStringLiteral("1:"), QStringLiteral("1:"));
}

bool UploadWriter::RequestUpload(UploadKind kind)
{
    const bool logger = kind == UploadKind::Logger;
    const qint64 bytesBefore = device_->ReceivedBytes();
    if (!SendRequest(*device_, kind))
        return false;
    // An upload already sending goes on as it is; the request is answered by it.
    if (uploadRunning_ && recordsSeen_)
        return true;
    beginUpload(kind, bytesBefore);
    idleTimer_->start(logger ? std::max(LoggerConfirmLimitMs, UploadIdleLimitMs) : UploadIdleLimitMs);
    return true;
}

void UploadWriter::beginUpload(UploadKind kind, qint64 bytesAtRequest)
{
    uploadRunning_ = true;
    running_ = kind;
    recordsSeen_ = false;
    keptSome_ = false;
    stoppedByLoss_ = false;
    bytesAtRequest_ = bytesAtRequest;
    dropsAtStart_ = device_->DroppedReceives();
    shortfalls_.clear();
    orphanRecords_ = false;
}

void UploadWriter::UploadRecord(const QStringList &values)
{
    int sub = 0;
    if (values.isEmpty() || !toInt(values.first(), &sub)) {
        qCInfo(lcUploads) << "upload record without a sub-code dropped" << values;
        return;
    }
    const bool starts = sub == LoggerStart || sub == TaskHeader || sub == NoteHeader;
    const bool ends = sub == LoggerEnd || sub == TaskEnd || sub == NoteEnd;
    if (starts && !recordsSeen_) {
        // The first start record names what comes (also of an upload begun on the calibrator).
        // Drops are counted from here: the unfinished end of an earlier exchange, thrown away
        // as this record came, was no record of this upload.
        const Running kind = sub == LoggerStart ? Running::Logger : sub == TaskHeader ? Running::Task : Running::Notebook;
        if (!uploadRunning_)
            beginUpload(kind, device_->ReceivedBytes());
        dropsAtStart_ = device_->DroppedReceives();
        running_ = kind;
    }
    if (uploadRunning_) {
        recordsSeen_ = true;
        idleTimer_->start(UploadIdleLimitMs);
    }
    QPointer<UploadWriter> alive(this);
    if (sub >= LoggerStart && sub <= LoggerEnd)
        loggerRecord(sub, values);
    else if (sub >= TaskHeader && sub <= TaskDownErrors)
        taskRecord(sub, values);
    else if (sub >= NoteHeader && sub <= NoteEnd)
        notebookRecord(sub, values);
    if (!alive || !ends)
        return;
    finishUpload(false);
}

void UploadWriter::finishUpload(bool stopped)
{
    idleTimer_->stop();
    QStringList notes;
    if (stopped) {
        // Nothing at all since the request: the calibrator never answered it. Otherwise what
        // came, and whether any of it was kept.
        if (!stoppedByLoss_ && !recordsSeen_ && device_->ReceivedBytes() == bytesAtRequest_)
            notes << uploads::kUploadUnansweredMessage;
        else
            notes << uploads::UploadStoppedMessage(stoppedByLoss_, keptSome_);
    }
    notes << shortfalls_;
    // Received data thrown away during the upload (frames cut off beyond their bound) may
    // have held records: the upload is not complete and the user must know.
    // So may records that came without the header they belong to.
    const bool dropped = uploadRunning_ && device_->DroppedReceives() != dropsAtStart_;
    if (notes.isEmpty() && (dropped || orphanRecords_))
        notes << uploads::kRecordsLostMessage;
    uploadRunning_ = false;
    recordsSeen_ = false;
    stoppedByLoss_ = false;
    shortfalls_.clear();
    orphanRecords_ = false;
    if (!notes.isEmpty())
        ShowInfo(notes.join(QLatin1Char('\n')));
}

void UploadWriter::lineLost()
{
    if (!uploadRunning_)
        return;
    stoppedByLoss_ = true;
    uploadStopped();
}

void UploadWriter::uploadStopped()
{
    if (!uploadRunning_)
        return;
    qCWarning(lcUploads) << "upload ended without its end record" << (stoppedByLoss_ ? "(line lost)" : "(idle)");
    idleTimer_->stop();
    // What arrived whole stays; a task or notebook cut off is not stored. The windows show
    // what was stored as after an end record.
    finishNotebook(false);
    finishTask(false);
    entryOpen_ = false;
    LoggerGroupOpen = false;
    current_ = Current::None;
    HideWait();
    QPointer<UploadWriter> alive(this);
    switch (running_) {
    case Running::Logger: Q_EMIT loggerUploadEnded(); break;
    case Running::Task: Q_EMIT taskUploadEnded(); break;
    case Running::Notebook: Q_EMIT notebookUploadEnded(); break;
    }
    if (alive)
        finishUpload(true);
}

// Values: v[0] = the sub-code (f3), v[1] = f4, ...
void UploadWriter::loggerRecord(int sub, const QStringList &v)
{
    if (IsBlank(link_->DeviceId))
        return; // no calibrator to file the records under
    switch (sub) {
    case LoggerStart:
        current_ = Current::None;
        LoggerGroupOpen = false;
        if (!findCalibrator())
            return;
        if (!link_->SerialLink)
            device_->SendDeviceCommand(QStringLiteral("UCPC"), QStringLiteral("2:"), QStringLiteral("1:"));
        ShowWait();
        return;
    case LoggerRun: {
        // A run header that cannot be stored closes the group, so its samples are not
        // filed under the run before it.
        LoggerGroupOpen = false;
        if (v.size() < 10 || calibratorId_ <= 0) {
            qCInfo(lcUploads) << "logger run dropped" << v;
            return;
        }
        const QString day = uploads::LoggerDateText(v.at(1).trimmed());
        const QString start = uploads::LoggerTimeText(v.at(2).trimmed());
        if (day.isEmpty() || start.isEmpty()) {
            qCInfo(lcUploads) << "logger run with a bad date or time dropped" << v;
            return;
        }
        DbTransaction tx(dm->ADOC);
        int dayId = 0;
        QSqlQuery query(dm->ADOC);
        if (!dm->OpenQuery(query, QStringLiteral("select id from jlyrq where fid=? and rq=? order by id"), {calibratorId_, day}))
            return;
        if (query.next())
            dayId = query.value(0).toInt();
        else if (!insertRow(QStringLiteral("jlyrq"), {{QStringLiteral("fid"), calibratorId_}, {QStringLiteral("rq"), day}}, &dayId))
            return;
        if (!dm->OpenQuery(query, QStringLiteral("select id from jlysj where fid=? and dt=?"), {dayId, start}))
            return;
        if (query.next()) {
            // Uploaded before: its samples are not stored twice.
            if (tx.active())
                (void)tx.commit();
            keptSome_ = true;
            return;
        }
        const Lookup type = typeByCode(v.at(4), false);
        QVariantMap run{{QStringLiteral("fid"), dayId},
                        {QStringLiteral("dt"), start},
                        {QStringLiteral("xh"), type.name},
                        {QStringLiteral("dwh"), unitByCode(v.at(6), type)},
                        {QStringLiteral("jgsj"), v.at(3)},
                        {QStringLiteral("ckwz"), v.at(7)},
                        {QStringLiteral("fz1"), v.at(8)},
                        {QStringLiteral("fz2"), v.at(9)}};
        if (v.at(5) != QLatin1String("0"))
            run.insert(QStringLiteral("xh1"), graduationByCode(v.at(5), type));
        int id = 0;
        if (!insertRow(QStringLiteral("jlysj"), run, &id))
            return;
        if (tx.active() && !tx.commit())
            return;
        runId_ = id;
        LoggerGroupOpen = true;
        keptSome_ = true;
        return;
    }
    case LoggerSample: {
        if (!LoggerGroupOpen)
            return;
        if (v.size() < 6) {
            qCInfo(lcUploads) << "logger sample dropped" << v;
            return;
        }
        const QString time = uploads::LoggerTimeText(v.at(1).trimmed());
        if (time.isEmpty()) {
            qCInfo(lcUploads) << "logger sample with a bad time dropped" << v;
            return;
        }
        (void)insertRow(QStringLiteral("jlysjjl"), {{QStringLiteral("fid"), runId_},
                                                    {QStringLiteral("sj"), time},
                                                    {QStringLiteral("f"), v.at(2)},
                                                    {QStringLiteral("clc"), v.at(5)}});
        return;
    }
    case LoggerEnd:
        HideWait();
        Q_EMIT loggerUploadEnded();
        return;
    default:
        return;
    }
}

// --- calibration tasks -------------------------------------------------------------------------------

void UploadWriter::taskRecord(int sub, const QStringList &v)
{
    if (sub == TaskHeader) {
        // The calibrator ends only its last task with the end record: the next header closes
        // the task before it.
        finishTask(true);
        current_ = Current::None;
        heldRows_.clear();
        taskSettingsDone_ = false;
        headerDropsAtStart_ = device_->DroppedReceives();
        if (!beginHeader(v))
            return;
        QSqlQuery query(dm->ADOC);
        // Names are compared without surrounding blanks on both sides, so a task sent again
        // finds the row it made before.
        if (!dm->OpenQuery(query, QStringLiteral("select id, bh from taskjl where fid=? and trim(name)=? order by id"),
                           {calibratorId_, v.at(1).trimmed()}))
            return;
        if (query.next()) {
            headerId_ = query.value(0).toInt();
            if (!IsBlank(query.value(1).toString()))
                header_.insert(QStringLiteral("bh"), query.value(1).toString());
        }
        header_.insert(QStringLiteral("fid"), calibratorId_);
        header_.insert(QStringLiteral("name"), v.at(1));
        current_ = Current::Task;
        return;
    }
    if (current_ != Current::Task) {
        if (sub == TaskEnd) {
            Q_EMIT taskUploadEnded();
            HideWait();
        } else {
            orphanRecords_ = true; // its task header was lost or refused
        }
        return;
    }
    switch (sub) {
    case TaskDevice:
        if (v.size() >= 2)
            header_.insert(QStringLiteral("sbbh"), v.at(1));
        return;
    case TaskAmbient: {
        if (v.size() < 4)
            return;
        const QString date = eightDigitDate(v.at(3).trimmed());
        if (date.isEmpty()) {
            qCInfo(lcUploads) << "task date dropped" << v;
            return;
        }
        header_.insert(QStringLiteral("wd"), v.at(1) + QStringLiteral("℃"));
        header_.insert(QStringLiteral("sd"), v.at(2) + QStringLiteral("%RH"));
        header_.insert(QStringLiteral("rq"), date);
        header_.insert(QStringLiteral("jsrq"),
                       QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).addMonths(6).addDays(-1).toString(QStringLiteral("yyyy-MM-dd")));
        return;
    }
    case TaskMeasure:
    case TaskOutput: {
        if (v.size() < 6)
            return;
        const bool output = sub == TaskOutput;
        const QString side = output ? QStringLiteral("sc_") : QStringLiteral("cl_");
        const Lookup type = typeByCode(v.at(1), output);
        header_.insert(side + QStringLiteral("xh"), type.name);
        header_.insert(side + QStringLiteral("dwh"), unitByCode(v.at(2), type));
        // Without a named type the graduation code is kept too.
        if (!type.found || type.name.contains(kThermoMark))
            header_.insert(side + QStringLiteral("xh1"), graduationByCode(v.at(3), type));
        header_.insert(side + QStringLiteral("fz1"), v.at(4));
        header_.insert(side + QStringLiteral("fz2"), v.at(5));
        return;
    }
    case TaskSetting: {
        int number = -1;
        if (v.size() < 3 || !toInt(v.at(1), &number) || number < 0 || number > kLastTaskSetting)
            return;
        header_.insert(QString::fromLatin1(kTaskSettings[number]), v.at(2));
        // The points follow the last setting.
        if (number == kLastTaskSetting)
            taskSettingsDone_ = true;
        return;
    }
    case TaskEnd:
        finishTask(true);
        Q_EMIT taskUploadEnded();
        HideWait();
        return;
    default:
        if (taskSettingsDone_)
            taskPoint(sub, v);
        return;
    }
}

void UploadWriter::finishTask(bool closed)
{
    if (current_ != Current::Task)
        return;
    // Whole: closed by its end record (or the next task's header), every part of its header
    // came (device, date and ambient, both signals, the nine settings), it holds the points
    // its point count "b_ds" gives, and nothing received meanwhile had to be thrown away. A
    // task cut off (the upload stopped) is not whole however much of it came: its later
    // records (points, their errors) may be missing.
    bool whole = closed && taskSettingsDone_ && receivedIntact();
    for (const char *part : {"sbbh", "rq", "cl_xh", "sc_xh"})
        whole = whole && header_.contains(QString::fromLatin1(part));
    for (const char *setting : kTaskSettings)
        whole = whole && header_.contains(QString::fromLatin1(setting));
    whole = whole && taskPointsComplete();
    if (whole)
        numberTask();
    // The points replace the ones stored before.
    (void)storeHeld(whole, QStringLiteral("taskjl"), QStringLiteral("taskjl_sub"),
                    uploads::TaskShortMessage(header_.value(QStringLiteral("name")).toString()));
}

bool UploadWriter::taskPointsComplete() const
{
    // A switch task's readings fall on its labelled rows, which its point count does not give.
    if (header_.value(QStringLiteral("cl_xh")).toString() == kSwitchType)
        return true;
    // Points are numbered 1..b_ds (those beyond were not kept): all of them came.
    int count = 0;
    return toInt(header_.value(QStringLiteral("b_ds")).toString(), &count) && heldRows_.size() == count;
}

void UploadWriter::numberTask()
{
    if (!IsBlank(header_.value(QStringLiteral("bh")).toString()))
        return;
    const QString bh = dm->NextSeriesCode(codeseries::kUploadedTask);
    if (!bh.isEmpty())
        header_.insert(QStringLiteral("bh"), bh);
}

bool UploadWriter::receivedIntact() const
{
    return device_->DroppedReceives() == headerDropsAtStart_;
}

bool UploadWriter::storeHeld(bool whole, const QString &table, const QString &children, const QString &shortMessage)
{
    current_ = Current::None;
    const QList<QVariantMap> rows = std::exchange(heldRows_, {});
    if (!whole) {
        qCWarning(lcUploads) << table << "upload incomplete; nothing of it stored:" << shortMessage;
        shortfalls_ << shortMessage;
        return false;
    }
    const bool stored = postHeader(table, children, rows);
    keptSome_ = keptSome_ || stored;
    return stored;
}

bool UploadWriter::postHeader(const QString &table, const QString &children, const QList<QVariantMap> &rows)
{
    DbTransaction tx(dm->ADOC);
    int id = headerId_;
    if (id > 0) {
        if (!updateRow(table, id, header_))
            return false;
    } else if (!insertRow(table, header_, &id)) {
        return false;
    }
    if (!dm->ExecSql(QStringLiteral("delete from %1 where fid=?").arg(quoted(children)), {id}))
        return false;
    for (QVariantMap row : rows) {
        row.insert(QStringLiteral("fid"), id);
        if (!insertRow(children, row))
            return false;
    }
    if (tx.active() && !tx.commit())
        return false;
    headerId_ = id;
    return true;
}

QVariantMap &UploadWriter::taskPointRow(int number)
{
    for (QVariantMap &row : heldRows_)
        if (row.value(QStringLiteral("xh")).toInt() == number)
            return row;
    heldRows_.append({{QStringLiteral("xh"), number}});
    return heldRows_.last();
}

void UploadWriter::taskPoint(int sub, const QStringList &v)
{
    if (header_.value(QStringLiteral("cl_xh")).toString() == kSwitchType) {
        if (sub == TaskUpStd)
            switchPoint(v);
        return;
    }
    if (sub == TaskUpErrors || sub == TaskDownErrors) {
        // One error per point, in the order the points came.
        const QString column = sub == TaskUpErrors ? QStringLiteral("wc1") : QStringLiteral("wc2");
        for (int i = 0; i < heldRows_.size() && i + 1 < v.size(); ++i)
            heldRows_[i].insert(column, v.at(i + 1));
        return;
    }
    const char *column = nullptr;
    switch (sub) {
    case TaskUpStd: column = "f22"; break;
    case TaskUpRaw: column = "f23"; break;
    case TaskDownRaw: column = "f24"; break;
    case TaskUpConv: column = "f33"; break;
    case TaskDownConv: column = "f34"; break;
    default: return;
    }
    int point = 0;
    int count = 0;
    if (v.size() < 3 || !toInt(v.at(1), &point) || point < 0)
        return;
    // Points beyond the task's point count are not stored.
    if (!toInt(header_.value(QStringLiteral("b_ds")).toString(), &count) || count < point + 1)
        return;
    taskPointRow(point + 1).insert(QString::fromLatin1(column), v.at(2));
}

void UploadWriter::switchPoint(const QStringList &v)
{
    int value = 0;
    if (v.size() < 3 || !toInt(v.at(1), &value) || value < 0)
        return;
    // The calibrator numbers a switch task's readings 0..10; they fall on six labelled rows.
    int p = value > 7 ? value - 4 : value % 4;
    if (p == 3)
        p = 1;
    else if (p == 6)
        p = 5;
    const QString unit = header_.value(QStringLiteral("sc_dwh")).toString();
    const QString flag = v.at(2);
    QVariantMap change;
    switch (value) {
    case 0: case 1: case 8: case 9: change.insert(QStringLiteral("f23"), flag); break;
    case 2: change.insert(QStringLiteral("f23"), yesNoState(flag)); break;
    case 3: case 10: change.insert(QStringLiteral("wc1"), flag); break;
    case 4: case 5: change.insert(QStringLiteral("f24"), flag); break;
    case 6: change.insert(QStringLiteral("f24"), yesNoState(flag)); break;
    case 7: change.insert(QStringLiteral("wc2"), flag); break;
    default: break;
    }
    const bool labelled = std::any_of(heldRows_.cbegin(), heldRows_.cend(), [p](const QVariantMap &row) {
        return row.value(QStringLiteral("xh")).toInt() == p + 1;
    });
    QVariantMap &row = taskPointRow(p + 1);
    if (!labelled) {
        switch (p) {
        case 0: row.insert(QStringLiteral("f22"), QStringLiteral("标准点 ") + unit); break;
        case 1: row.insert(QStringLiteral("f22"), QStringLiteral("切换值 ") + unit); break;
        case 2: row.insert(QStringLiteral("f22"), QStringLiteral("开关状态 ")); break;
        case 4: row.insert(QStringLiteral("f22"), QStringLiteral("切换差 ") + unit); break;
        case 5: row.insert(QStringLiteral("f22"), QStringLiteral("切换误差(%FS) ")); break;
        default: break;
        }
    }
    for (auto it = change.cbegin(); it != change.cend(); ++it)
        row.insert(it.key(), it.value());
}

// --- notebooks of the text models --------------------------------------------------------------------

void UploadWriter::notebookRecord(int sub, const QStringList &v)
{
    if (sub == NoteSeparator)
        return; // follows each entry and carries nothing
    if (sub == NoteHeader) {
        finishNotebook(true); // the next header closes the notebook before it
        current_ = Current::None;
        heldRows_.clear();
        notebookCounted_ = false;
        notebookBroken_ = false;
        entryOpen_ = false;
        headerDropsAtStart_ = device_->DroppedReceives();
        if (!beginHeader(v))
            return;
        QSqlQuery query(dm->ADOC);
        if (!dm->OpenQuery(query, QStringLiteral("select id from jlb where fid=? and trim(sbbh)=? order by id"),
                           {calibratorId_, v.at(1).trimmed()}))
            return;
        if (query.next())
            headerId_ = query.value(0).toInt();
        header_.insert(QStringLiteral("fid"), calibratorId_);
        header_.insert(QStringLiteral("sbbh"), v.at(1));
        current_ = Current::Notebook;
        return;
    }
    if (sub == NoteEnd) {
        finishNotebook(true);
        entryOpen_ = false;
        HideWait();
        Q_EMIT notebookUploadEnded();
        return;
    }
    if (current_ != Current::Notebook) {
        // Its notebook header was lost or refused, or the notebook before it was complete
        // already: these records belong to a notebook whose header never came.
        orphanRecords_ = true;
        return;
    }
    // A record that cannot be read, or one out of its place (a second count, an entry before
    // the count, a side or keyed value without its entry, a new entry before the last one got
    // its keyed value, an entry lacking a side): records of the notebook were lost.
    const auto broken = [this, &v](const char *what) {
        qCInfo(lcUploads) << "notebook record dropped:" << what << v;
        notebookBroken_ = true;
    };
    switch (sub) {
    case NoteCount:
        if (v.size() < 2 || notebookCounted_)
            return broken("count");
        header_.insert(QStringLiteral("zs"), v.at(1));
        notebookCounted_ = true;
        notebookProgress(); // a notebook of no entries is complete now
        return;
    case NoteEntry: {
        const bool wasOpen = std::exchange(entryOpen_, false);
        if (wasOpen || !notebookCounted_ || v.size() < 3)
            return broken("entry start");
        const QString date = eightDigitDate(v.at(1).trimmed());
        const QString time = entryTimeText(v.at(2).trimmed());
        if (date.isEmpty() || time.isEmpty())
            return broken("entry with a bad date or time");
        entry_ = {{QStringLiteral("rq"), date + QLatin1Char(' ') + time}};
        entryOpen_ = true;
        return;
    }
    case NoteMeasure:
    case NoteOutput:
        if (!entryOpen_ || !fillEntrySide(sub == NoteMeasure ? QStringLiteral("cl_") : QStringLiteral("sc_"), v))
            return broken("entry side");
        return;
    case NoteKey:
        if (!std::exchange(entryOpen_, false) || v.size() < 2 || !entry_.contains(QStringLiteral("cl_xh"))
            || !entry_.contains(QStringLiteral("sc_xh")))
            return broken("keyed value");
        entry_.insert(QStringLiteral("keyz"), v.at(1));
        // Entries are numbered 1, 2, 3 ... in the order they came.
        entry_.insert(QStringLiteral("xh"), int(heldRows_.size()) + 1);
        heldRows_.append(entry_);
        notebookProgress();
        return;
    default:
        return;
    }
}

void UploadWriter::notebookProgress()
{
    int expected = 0;
    if (current_ == Current::Notebook && notebookCounted_
        && toInt(header_.value(QStringLiteral("zs")).toString(), &expected) && heldRows_.size() == expected)
        finishNotebook(false);
}

void UploadWriter::finishNotebook(bool closed)
{
    if (current_ != Current::Notebook)
        return;
    // Whole: its count came, no record of it was lost or unreadable, nothing received meanwhile
    // was thrown away, and it holds as many entries as its count says; a count that is no
    // number promises none, and such a notebook is whole only when its end closed it.
    int expected = 0;
    const bool numbered = toInt(header_.value(QStringLiteral("zs")).toString(), &expected);
    const bool whole = notebookCounted_ && !notebookBroken_ && !entryOpen_ && receivedIntact()
        && (numbered ? heldRows_.size() == expected : closed);
    entryOpen_ = false;
    // The entries replace the ones stored before.
    (void)storeHeld(whole, QStringLiteral("jlb"), QStringLiteral("jlbsub"),
                    uploads::NotebookShortMessage(header_.value(QStringLiteral("sbbh")).toString()));
}

bool UploadWriter::fillEntrySide(const QString &side, const QStringList &v)
{
    // v[1] type, v[2] unit, v[3] value, then the graduation (temperature types only), the
    // mode code and a further parameter; v[7] is "1" when the measurement was over range or
    // the output off.
    if (v.size() < 8)
        return false;
    const Lookup type = typeByCode(v.at(1), false);
    QVariantMap part{{side + QStringLiteral("xh"), type.name}, {side + QStringLiteral("dw"), unitByCode(v.at(2), type)}};
    const auto mode = [&type](const QString &code) {
        // Without a named type the mode code is kept as it came.
        return type.found ? Tdm::SignalModeText(type.name, code) : code;
    };
    if (type.name.contains(kThermoMark)) {
        part.insert(side + QStringLiteral("fz1"), graduationByCode(v.at(4), type));
        part.insert(side + QStringLiteral("fz2"), mode(v.at(5)));
        part.insert(side + QStringLiteral("fz3"), v.at(6));
    } else {
        part.insert(side + QStringLiteral("fz1"), QString());
        part.insert(side + QStringLiteral("fz2"), mode(v.at(4)));
        part.insert(side + QStringLiteral("fz3"), v.at(5));
    }
    part.insert(side + QStringLiteral("f"), v.at(3));
    if (v.at(7) == QLatin1String("1")) {
        if (side == QLatin1String("cl_")) {
            part.insert(QStringLiteral("cl_zt"), QStringLiteral("超量程"));
        } else {
            part.insert(QStringLiteral("sc_zt"), QStringLiteral("输出关"));
            for (const char *column : {"sc_xh", "sc_f", "sc_fz1", "sc_fz2", "sc_fz3", "sc_dw"})
                part.insert(QString::fromLatin1(column), QStringLiteral("-"));
        }
    }
    for (auto it = part.cbegin(); it != part.cend(); ++it)
        entry_.insert(it.key(), it.value());
    return true;
}

// --- QK388 notebook records ---------------------------------------------------------------------------

void UploadWriter::finishNotebookDownload()
{
    (void)dm->ExecSql(QStringLiteral("update jlb set zs=(select count(*) from jlbsub where fid=?) where id=?"),
                      {dm->ImportNotebookId, dm->ImportNotebookId});
    HideWait();
    Q_EMIT notebookUploadEnded();
    Q_EMIT notebookDownloadEnabled(true);
}

void UploadWriter::MdataRecord(const QByteArray &reply)
{
    const QByteArray record = textproto::MdataRecordBytes(reply);
    if (record.isEmpty()) {
        qCInfo(lcUploads) << "notebook reply without a whole record dropped:" << reply.toHex(' ');
        return;
    }
    const auto *b = reinterpret_cast<const std::uint8_t *>(record.constData());
    const int size = int(record.size());
    const quint32 seconds = uploads::BytesToInt(b, size, 0, 4);
    if (seconds == kMdataEndMark) {
        // Only now is the notebook whole: its records are stored together or not at all.
        if (storeMdataRows())
            finishNotebookDownload();
        dm->ImportRecordNo = 1;
        return;
    }
    const int unitIndex = b[12];
    if (unitIndex >= dm->PressureUnits.size()) {
        qCInfo(lcUploads) << "notebook record with unit index" << unitIndex << "dropped";
        return;
    }
    const auto output = qint32(uploads::BytesToInt(b, size, 4, 4));
    const auto pressure = qint32(uploads::BytesToInt(b, size, 8, 4));
    QVariantMap row{{QStringLiteral("xh"), dm->ImportRecordNo},
                    {QStringLiteral("rq"), uploads::DateTimeText(kMdataEpoch.addSecs(seconds))},
                    {QStringLiteral("fid"), dm->ImportNotebookId},
                    {QStringLiteral("cl_xh"), QStringLiteral("压力")},
                    {QStringLiteral("cl_f"), GeneralNumberText(InsertDecimalPoint(IntTo8Digits(pressure), b[13]))},
                    {QStringLiteral("cl_dw"), dm->PressureUnits.at(unitIndex)},
                    {QStringLiteral("cl_fz1"), QString()},
                    {QStringLiteral("sc_fz1"), QString()}};
    const int kind = b[14];
    if (kind == kMdataOutputVoltage || kind == kMdataOutputCurrent) {
        row.insert(QStringLiteral("sc_xh"), kind == kMdataOutputVoltage ? QStringLiteral("电压") : QStringLiteral("电流"));
        row.insert(QStringLiteral("sc_dw"), kind == kMdataOutputVoltage ? QStringLiteral("V") : QStringLiteral("mA"));
        row.insert(QStringLiteral("sc_f"), FormatFloat(QStringLiteral("0.0000"), InsertDecimalPoint(IntTo8Digits(output), b[15])));
    } else {
        row.insert(QStringLiteral("sc_xh"), QStringLiteral("开关"));
        row.insert(QStringLiteral("sc_dw"), QStringLiteral("0通1断"));
        row.insert(QStringLiteral("sc_f"), QString::number(output));
    }
    // Kept until the end record: a download cut short stores none of it.
    mdataRows_.append(row);
    ++dm->ImportRecordNo;
}

bool UploadWriter::storeMdataRows()
{
    const QList<QVariantMap> rows = std::exchange(mdataRows_, {});
    bool stored = true;
    {
        DbTransaction tx(dm->ADOC);
        for (const QVariantMap &row : rows)
            if (!insertRow(QStringLiteral("jlbsub"), row)) {
                stored = false;
                break;
            }
        stored = stored && (!tx.active() || tx.commit());
    }
    if (stored)
        return true;
    // The database refused (and said so): the notebook row made for the download goes too.
    uploads::DropUnfilledNotebook(dm->ImportNotebookId);
    HideWait();
    Q_EMIT notebookUploadEnded();
    Q_EMIT notebookDownloadEnabled(true);
    return false;
}

// --- QK386 memory dump ----------------------------------------------------------------------------------

void UploadWriter::ResetDumpBuffer()
{
    std::fill(DumpBuf.begin(), DumpBuf.end(), 0);
    std::fill(dumpFilled_.begin(), dumpFilled_.end(), false);
    DumpLen = 0;
    dumpPending_.clear();
    mdataRows_.clear();
    dumpStarted_ = false;
    dumpOutside_ = false;
}

void UploadWriter::answerDumpChunk(bool accepted)
{
    (void)device_->WriteMainSerialRaw(QByteArray(accepted ? uploads::kDumpAccepted : uploads::kDumpRejected));
    PumpDelay(DumpAnswerWaitMs);
}

void UploadWriter::NotebookDumpFrame(const QByteArray &read)
{
    // The module sends one chunk and waits for its answer; a slow line may hand the chunk
    // over in pieces. A piece whose rest does not follow in time is given up.
    const qint64 now = devclock::now();
    if (!dumpPending_.isEmpty() && now - dumpLastPieceMs_ > uploads::kDumpPieceGapLimitMs) {
        qCInfo(lcUploads) << "dump piece of" << dumpPending_.size() << "bytes given up";
        dumpPending_.clear();
    }
    dumpLastPieceMs_ = now;
    dumpPending_ += read;
    if (dumpPending_.size() < uploads::kDumpFrameSize)
        return; // its rest follows
    const QByteArray bytes = std::exchange(dumpPending_, QByteArray());
    if (bytes.size() % uploads::kDumpFrameSize != 0) {
        // More than whole chunks: the bytes cannot be told apart; the module sends again.
        qCInfo(lcUploads) << "dump read of" << bytes.size() << "bytes refused";
        answerDumpChunk(false);
        return;
    }
    QPointer<UploadWriter> alive(this);
    for (int at = 0; at < bytes.size(); at += uploads::kDumpFrameSize) {
        dumpChunk(bytes.mid(at, uploads::kDumpFrameSize));
        if (!alive || !dm || !dm->DumpImporting)
            return;
    }
}

void UploadWriter::dumpChunk(const QByteArray &chunk)
{
    const auto *b = reinterpret_cast<const std::uint8_t *>(chunk.constData());
    const int size = int(chunk.size());
    unsigned sum = 0;
    for (int i = 0; i < size - 1; ++i)
        sum += b[i];
    if ((sum & 0xFF) != b[size - 1]) {
        qCInfo(lcUploads) << "dump chunk with a wrong checksum refused";
        answerDumpChunk(false);
        return;
    }
    const quint32 address = uploads::BytesToInt(b, size, 1, 4);
    // The first chunk of a dump gives the start address, which may be 0.
    if (!dumpStarted_) {
        DumpStart = address;
        dumpStarted_ = true;
    }
    DumpEnd = uploads::BytesToInt(b, size, 6, 4);
    // Each chunk goes where its address says: a chunk sent again lands on itself.
    const qint64 offset = qint64(address) - qint64(DumpStart);
    const qint64 capacity = qint64(DumpBuf.size());
    if (offset < 0 || offset + uploads::kDumpDataBytes > capacity) {
        qCWarning(lcUploads) << "dump chunk at" << address << "lies outside the buffer; not kept";
        dumpOutside_ = true;
    } else {
        const auto first = dumpFilled_.begin() + offset;
        const auto last = first + uploads::kDumpDataBytes;
        if (std::all_of(first, last, [](bool filled) { return filled; })) {
            qCInfo(lcUploads) << "dump chunk at" << address << "came again; kept once";
        } else {
            std::memcpy(DumpBuf.data() + offset, b + uploads::kDumpDataOffset, uploads::kDumpDataBytes);
            std::fill(first, last, true);
            DumpLen = int(std::max<qint64>(DumpLen, offset + uploads::kDumpDataBytes));
        }
    }
    QPointer<UploadWriter> alive(this);
    answerDumpChunk(true);
    if (!alive || !dm)
        return;
    if (qint64(DumpEnd) - qint64(address) < uploads::kDumpDataBytes) {
        dm->DumpImporting = false;
        ImportNotebookDump();
    }
}

void UploadWriter::AbandonNotebookDownload()
{
    if (!dm)
        return;
    dm->DumpImporting = false;
    dm->ImportRecordNo = 1;
    dumpPending_.clear();
    mdataRows_.clear();
    uploads::DropUnfilledNotebook(dm->ImportNotebookId);
}

void UploadWriter::ImportNotebookDump()
{
    dm->ImportRecordNo = 0;
    dm->DumpImporting = false;
    dumpPending_.clear();
    // The records end where the dump says its memory ends, whenever the first chunk came;
    // what lies beyond the buffer's whole chunks cannot have been kept.
    const qint64 announced = qint64(DumpEnd) - qint64(DumpStart);
    const qint64 capacity = qint64(DumpBuf.size()) / uploads::kDumpDataBytes * uploads::kDumpDataBytes;
    const bool tooLarge = dumpOutside_ || announced > capacity;
    const qint64 expected = std::clamp<qint64>(announced, 0, capacity);
    // Every byte up to there must have come: a dump with a chunk missing is not stored half.
    if (!std::all_of(dumpFilled_.begin(), dumpFilled_.begin() + expected, [](bool filled) { return filled; })) {
        qCWarning(lcUploads) << "dump of" << announced << "bytes ended with chunks missing; nothing stored";
        DumpStart = 0;
        DumpEnd = uploads::kDumpEndAfterImport;
        uploads::DropUnfilledNotebook(dm->ImportNotebookId);
        HideWait();
        Q_EMIT notebookUploadEnded();
        Q_EMIT notebookDownloadEnabled(true);
        ShowInfo(uploads::kDumpIncompleteMessage);
        return;
    }
    DumpValidLen = std::min<qint64>(expected, DumpLen);
    DbTransaction tx(dm->ADOC);
    const std::uint8_t *b = DumpBuf.data();
    for (int at = 0; at + uploads::kDumpRecordSize <= DumpLen; at += uploads::kDumpRecordSize) {
        if (at >= DumpValidLen || b[at] == 0)
            continue;
        const QDate date(2000 + b[at], b[at + 1], b[at + 2]);
        const QTime time(b[at + 3], b[at + 4], b[at + 5]);
        if (!date.isValid() || !time.isValid())
            continue; // an impossible date: the record is skipped
        const auto value = qint32(uploads::BytesToInt(b, DumpLen, at + 8, 4));
        const QVariantMap row{{QStringLiteral("xh"), dm->ImportRecordNo},
                              {QStringLiteral("fid"), dm->ImportNotebookId},
                              {QStringLiteral("rq"), uploads::DateTimeText(QDateTime(date, time))},
                              {QStringLiteral("cl_xh"), QStringLiteral("压力")},
                              {QStringLiteral("cl_f"), uploads::ScaledValueText(value, b[at + 7])},
                              {QStringLiteral("cl_dw"), uploads::DumpUnitName(b[at + 6])},
                              {QStringLiteral("cl_fz1"), QString()},
                              {QStringLiteral("cl_zt"), GeneralNumberText(uploads::BytesToInt(b, DumpLen, at + 12, 2) * 0.1)}};
        if (insertRow(QStringLiteral("jlbsub"), row))
            ++dm->ImportRecordNo;
    }
    if (tx.active())
        (void)tx.commit();
    DumpStart = 0;
    DumpEnd = uploads::kDumpEndAfterImport;
    finishNotebookDownload();
    if (tooLarge)
        ShowInfo(uploads::kDumpTooLargeMessage);
}
