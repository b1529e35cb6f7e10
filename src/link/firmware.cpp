/*
 * Cuts firmware files into blocks and packets and streams them to the calibrator, one packet for
 * each prompt it sends back. LoadFiles checks the files and stores each one's version digit and
 * FileLayout; FirmwareUpdate::start takes that list, sends one preparation for the whole list, and
 * the prepare timer leads to beginFile. From there onReport drives sendPacket until the final
 * packet, and finishFile moves on to the next file or ends the update. The state decides which
 * reports count, while block_ and packet_ name the next packet to send. An answer timer bounds
 * each wait for a report, and fail is the common exit for errors.
 */
#include "firmware.h"

#include "device_clock.h"
#include "device_link.h"
#include "calibrator_state.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <cstring>

Q_LOGGING_CATEGORY(lcFirmware, "link.firmware", QtWarningMsg)

namespace firmware {

int FileLayout::packetsIn(int block) const
{
    return block == blocks ? lastBlockPackets : kPacketsPerBlock;
}

// The final packet is tested first because a last block can also hold 18 packets: with 1010 bytes
// left over, packet 18 carries 7 bytes, not 21.
int FileLayout::packetLength(int block, int packet) const
{
    if (block == blocks && packet == lastBlockPackets)
        return lastPacketLength;
    return packet == kPacketsPerBlock ? kBlockTailSize : kPacketSize;
}

// Block and packet count from 1. Block 3, packet 8 starts at 2 * 1024 + 7 * 59 = 2461.
qint64 FileLayout::offset(int block, int packet) const
{
    return qint64(block - 1) * kBlockSize + qint64(packet - 1) * kPacketSize;
}

bool FileLayout::isFinal(int block, int packet) const
{
    return block == blocks && packet == lastBlockPackets;
}

// The packet limit depends on the block, so the block range is checked before packetsIn is asked.
bool FileLayout::isValid(int block, int packet) const
{
    return block >= 1 && block <= blocks && packet >= 1 && packet <= packetsIn(block);
}

// A size of zero or less gives a layout with no blocks, for which isValid accepts nothing. 2500
// bytes give 3 blocks: 452 bytes remain for the last one, cut into 8 packets, the last of 39
// bytes.
FileLayout CutFile(qint64 size)
{
    FileLayout layout;
    layout.size = std::max<qint64>(0, size);
    if (layout.size == 0)
        return layout;
    const qint64 rest = layout.size % kBlockSize;
    layout.blocks = int(layout.size / kBlockSize + (rest > 0 ? 1 : 0));
    // An exact multiple of 1024 ends in a full block; the formulas below would give it zero
    // packets.
    if (rest == 0) {
        layout.lastBlockPackets = kPacketsPerBlock;
        layout.lastPacketLength = kBlockTailSize;
    } else {
        layout.lastBlockPackets = int((rest + kPacketSize - 1) / kPacketSize);
        layout.lastPacketLength = int(rest - qint64(layout.lastBlockPackets - 1) * kPacketSize);
    }
    return layout;
}

std::optional<int> VersionDigit(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    // Covers both a name without a dot (-1) and one that starts with a dot (0), where no character
    // precedes it.
    if (dot < 1)
        return std::nullopt;
    const QChar c = name.at(dot - 1);
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        return std::nullopt;
    return c.unicode() - '0';
}

int ClearingStep(int blocks)
{
    // Below 100 blocks the division gives 0; the bar then fills in one tick.
    return std::max(1, blocks / 100);
}

// Adding whole - 1 before dividing rounds up, so 1 of 300 already shows 1 percent. The result is
// capped at 100 when part exceeds whole.
int CeilPercent(qint64 part, qint64 whole)
{
    if (whole <= 0 || part <= 0)
        return 0;
    return int(std::min<qint64>(100, (part * 100 + whole - 1) / whole));
}

// Each file weighs the same whatever its size: the second of three files at 50 percent gives 150
// of 300, so 50.
int OverallPercent(int index, int count, int filePercent)
{
    return CeilPercent(qint64(index) * 100 + filePercent, qint64(count) * 100);
}

Status StatusOf(const QByteArray &report)
{
    if (report.size() < 3 || quint8(report.at(0)) != kHead1 || quint8(report.at(1)) != kHead2)
        return Status::Other;
    switch (quint8(report.at(2))) {
    case kStatusReady:
        return Status::Ready;
    case kStatusFirstPacket:
        // The fourth byte alone separates an accepted start from a plain packet prompt; a
        // three-byte report counts as the prompt.
        return report.size() > 3 && quint8(report.at(3)) == kStatusStartAccepted ? Status::StartAccepted
                                                                                  : Status::FirstPacket;
    case kStatusNextPacket:
        return Status::NextPacket;
    case kStatusBlockDone:
        return Status::BlockDone;
    default:
        return Status::Other;
    }
}

// Looks at the stored last report, which clearStatus invalidates, so this turns false once a file
// has begun and until a new ready report is stored.
bool DeviceReady(const TBjb &link)
{
    return StatusOf(link.HidInBytes) == Status::Ready;
}

// All or nothing: the files are collected in a local list, and the caller's list stays untouched
// when one of them fails.
bool LoadFiles(const QStringList &paths, QList<UpdateFile> *files, QString *error)
{
    QList<UpdateFile> loaded;
    for (const QString &path : paths) {
        const QString shown = QFileInfo(path).fileName();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("无法读取文件：") + path;
            return false;
        }
        // Checked before readAll, so an oversized file is never loaded into memory.
        if (file.size() > kMaxFileSize) {
            *error = QStringLiteral("文件过大，不是有效的升级文件：") + path;
            return false;
        }
        UpdateFile f;
        f.path = path;
        f.data = file.readAll();
        // readAll cannot report a failure itself. Asking here, before the empty check, keeps a
        // read error from being reported as an empty file.
        if (file.error() != QFileDevice::NoError) {
            *error = QStringLiteral("无法读取文件：") + path;
            return false;
        }
        if (f.data.isEmpty()) {
            *error = QStringLiteral("文件为空：") + path;
            return false;
        }
        const std::optional<int> digit = VersionDigit(path);
        if (!digit) {
            *error = QStringLiteral("文件名的第一个“.”之前不是版本号数字：") + shown;
            return false;
        }
        f.versionDigit = *digit;
        f.layout = CutFile(f.data.size());
        loaded.append(f);
    }
    *files = loaded;
    return true;
}

} // namespace firmware

using namespace firmware;

namespace {
const QString kWriteFailed = QStringLiteral("无法向仪器发送升级数据，升级已中止。");
const QString kOutOfStep = QStringLiteral("仪器的应答与升级文件不符，升级已中止。");
} // namespace

FirmwareUpdate::FirmwareUpdate(DeviceLink *link, QObject *parent)
    : QObject(parent), link_(link), prepareTimer_(new DeviceTimer(this)), answerTimer_(new DeviceTimer(this))
{
    prepareTimer_->setSingleShot(true);
    prepareTimer_->setInterval(kPrepareWaitMs);
    connect(prepareTimer_, &DeviceTimer::timeout, this, &FirmwareUpdate::beginFile);
    answerTimer_->setSingleShot(true);
    // The message is read when the timer fires, so timeoutMessage_ must describe the current wait
    // whenever the timer is armed.
    connect(answerTimer_, &DeviceTimer::timeout, this, [this] { fail(timeoutMessage_); });
    if (link_)
        connect(link_, &DeviceLink::hidReportArrived, this, &FirmwareUpdate::onReport);
}

FirmwareUpdate::~FirmwareUpdate() = default;

void FirmwareUpdate::setStartAnswerTimeout(int baseMs, int perBlockMs)
{
    startBaseMs_ = baseMs;
    startPerBlockMs_ = perBlockMs;
}

// Past the last file, or before any was given, the index has no entry; the static empty layout
// keeps the returned reference valid.
const FileLayout &FirmwareUpdate::layout() const
{
    static const FileLayout none;
    return fileIndex_ < files_.size() ? files_.at(fileIndex_).layout : none;
}

// Whole seconds, rounded down. The count keeps growing after the update has ended, since the start
// time is not reset.
qint64 FirmwareUpdate::elapsedSeconds() const
{
    return startedMs_ < 0 ? 0 : (devclock::now() - startedMs_) / 1000;
}

// A refusal at the first check emits nothing, but a failed preparation report both emits failed
// and returns false.
bool FirmwareUpdate::start(const QList<UpdateFile> &files)
{
    if (running() || files.isEmpty() || !link_ || !link_->hasHidDevice())
        return false;
    files_ = files;
    fileIndex_ = 0;
    block_ = packet_ = 0;
    startedMs_ = devclock::now();
    state_ = State::Preparing;
    if (!send(kPrepare, kArgumentOne)) {
        fail(kWriteFailed);
        return false;
    }
    prepareTimer_->start();
    return true;
}

// A finishFile call still queued finds the state Idle and does nothing.
void FirmwareUpdate::abort()
{
    prepareTimer_->stop();
    answerTimer_->stop();
    state_ = State::Idle;
}

void FirmwareUpdate::fail(const QString &message)
{
    prepareTimer_->stop();
    answerTimer_->stop();
    // Set before the signal goes out, so receivers already see running() as false.
    state_ = State::Failed;
    qCWarning(lcFirmware) << "update stopped:" << message;
    Q_EMIT failed(message);
}

void FirmwareUpdate::armAnswerTimer(int ms)
{
    answerTimer_->start(std::max(1, ms));
}

bool FirmwareUpdate::send(quint8 command, quint8 argument, const QByteArray &data)
{
    link_->PrepareFirmwareReport();
    QByteArray &report = link_->HidReport;
    report[kCommandByte] = char(command);
    report[kArgumentByte] = char(argument);
    if (command == kData) {
        report[kLengthByte] = char(kDataLengthByte);
        // The copy is capped at 59 bytes, which fills the report exactly: 6 + 59 = 65.
        std::memcpy(report.data() + kDataStart, data.constData(), size_t(std::min<qsizetype>(data.size(), kPacketSize)));
    }
    return link_->SendHidReport();
}

void FirmwareUpdate::clearStatus()
{
    // Only a fresh status report counts for the next step; the reply parser works again
    // once the first byte is no longer A5.
    QByteArray &status = link_->link()->HidInBytes;
    if (!status.isEmpty())
        status[0] = 0;
}

void FirmwareUpdate::beginFile()
{
    const UpdateFile &file = files_.at(fileIndex_);
    state_ = State::WaitingStart;
    block_ = packet_ = 0;
    // Cleared before sending, so an answer to this start report cannot be wiped by mistake.
    clearStatus();
    if (!send(kStartFile, quint8(file.versionDigit))) {
        fail(kWriteFailed);
        return;
    }
    timeoutMessage_ = QStringLiteral("仪器没有应答升级请求，升级已中止：") + QFileInfo(file.path).fileName();
    // The wait grows with the file because more flash must be cleared: with the default bounds,
    // 200 blocks allow 30000 + 200 * 100 = 50000 ms.
    armAnswerTimer(startBaseMs_ + startPerBlockMs_ * file.layout.blocks);
    Q_EMIT clearingStarted(fileIndex_, ClearingStep(file.layout.blocks));
}

void FirmwareUpdate::onReport(const QByteArray &report)
{
    const Status status = StatusOf(report);
    if (state_ == State::WaitingStart) {
        // The start answer also asks for the first packet.
        if (status != Status::StartAccepted)
            return;
        state_ = State::Streaming;
        block_ = packet_ = 1;
        Q_EMIT streamingStarted(fileIndex_);
        sendPacket();
        return;
    }
    // After the final packet the state is FileDone, so a late block confirmation does not trigger
    // another packet.
    if (state_ != State::Streaming)
        return;
    switch (status) {
    case Status::BlockDone:
        ++block_;
        packet_ = 1;
        sendPacket();
        break;
    case Status::NextPacket:
    case Status::FirstPacket:
    case Status::StartAccepted:
        sendPacket();
        break;
    // Other reports send nothing and leave the answer timer running, so they do not extend the
    // wait.
    default:
        break;
    }
}

void FirmwareUpdate::sendPacket()
{
    const UpdateFile &file = files_.at(fileIndex_);
    const FileLayout &cut = file.layout;
    if (!cut.isValid(block_, packet_)) {
        // A prompt past the end of a block or of the file: sending on would write the
        // wrong bytes into the calibrator's flash.
        fail(kOutOfStep);
        return;
    }
    const bool final = cut.isFinal(block_, packet_);
    const QByteArray data = file.data.mid(cut.offset(block_, packet_), cut.packetLength(block_, packet_));
    const quint8 argument = quint8(file.versionDigit + (final ? kFinalPacketFlag : 0));
    clearStatus();
    if (!send(kData, argument, data)) {
        fail(kWriteFailed);
        return;
    }
    const int sentBlock = block_;
    // Advances only after a successful send. After packet 18 it stands at 19, which isValid
    // rejects unless a block confirmation first resets it to 1.
    const int sentPacket = packet_++;
    if (final) {
        answerTimer_->stop();
        state_ = State::FileDone;
        if (!send(kEnd, kArgumentOne)) {
            fail(kWriteFailed);
            return;
        }
        // Announced after the report at hand is handled, so the receivers may show a modal
        // message without running inside the link's receive path.
        QMetaObject::invokeMethod(this, &FirmwareUpdate::finishFile, Qt::QueuedConnection);
    } else {
        timeoutMessage_ = QStringLiteral("仪器停止应答，升级已中止：%1 第%2块第%3包之后没有应答。")
                              .arg(QFileInfo(file.path).fileName())
                              .arg(sentBlock)
                              .arg(sentPacket);
        armAnswerTimer(promptTimeoutMs_);
    }
    Q_EMIT packetSent(sentBlock, sentPacket);
}

void FirmwareUpdate::finishFile()
{
    // The call was queued, so an abort or a new start may have changed the state in the meantime.
    if (state_ != State::FileDone)
        return;
    // A receiver of fileFinished may delete this object or abort the update; both are checked
    // before any member is used to go on.
    QPointer<FirmwareUpdate> alive(this);
    Q_EMIT fileFinished(fileIndex_);
    if (!alive || state_ != State::FileDone)
        return;
    ++fileIndex_;
    if (fileIndex_ < files_.size()) {
        beginFile();
        return;
    }
    state_ = State::Idle;
    Q_EMIT allFinished();
}
