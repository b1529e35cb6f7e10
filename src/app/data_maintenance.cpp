#include "data_maintenance.h"

#include "dblink.h"
#include "publicfun.h"
#include "ui_seam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTemporaryFile>
#include <QUrl>
#include <QVariant>

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>

Q_LOGGING_CATEGORY(lcMaintenance, "app.maintenance", QtWarningMsg)

namespace {
// Pauses between tries while another connection holds a lock during the copy.
constexpr int kBusyRetries = 50;
constexpr int kBusyPauseMs = 100;

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
    qCWarning(lcMaintenance).noquote() << text;
}

// One sqlite3 connection of our own, closed when it goes out of scope.
class SqliteFile {
public:
    SqliteFile(const QString &path, int flags)
    {
        rc_ = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr);
        if (rc_ == SQLITE_OK)
            sqlite3_busy_timeout(db_, 5000);
    }
    ~SqliteFile() { sqlite3_close_v2(db_); }
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    bool isOpen() const { return rc_ == SQLITE_OK; }
    sqlite3 *handle() const { return db_; }
    QString errorText() const
    {
        return db_ ? SqliteReason(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_))) : SqliteReason(SQLITE_NOMEM);
    }
    // Closes now and reports whether everything was written.
    bool close()
    {
        const int rc = sqlite3_close(db_);
        if (rc == SQLITE_OK)
            db_ = nullptr;
        return rc == SQLITE_OK;
    }

private:
    sqlite3 *db_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

// Copies database "main" of source into the (empty) file at targetPath.
bool copyInto(sqlite3 *source, const QString &targetPath, QString *error)
{
    SqliteFile target(targetPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!target.isOpen()) {
        setError(error, QStringLiteral("无法新建文件“%1”：%2").arg(QDir::toNativeSeparators(targetPath), target.errorText()));
        return false;
    }
    sqlite3_backup *backup = sqlite3_backup_init(target.handle(), "main", source, "main");
    if (!backup) {
        setError(error, QStringLiteral("无法开始复制：%1").arg(target.errorText()));
        return false;
    }
    int rc = SQLITE_OK;
    for (int tries = 0; tries < kBusyRetries; ++tries) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        sqlite3_sleep(kBusyPauseMs);
    }
    const int finish = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE || finish != SQLITE_OK) {
        setError(error, QStringLiteral("复制失败：%1").arg(SqliteReason(rc != SQLITE_DONE ? rc : finish)));
        return false;
    }
    if (!target.close()) {
        setError(error, QStringLiteral("副本未能写完：%1").arg(target.errorText()));
        return false;
    }
    return true;
}

// The name of our temporary files: a copy being made (and SQLite's journals of it) beside the
// file it becomes. QTemporaryFile puts six characters for the XXXXXX.
const char *const kTempPattern = ".qk-XXXXXX.tmp";
const QRegularExpression &leftoverName()
{
    static const QRegularExpression name(QStringLiteral("^(\\.qk-.{6}\\.tmp)(-journal|-wal|-shm)?$"));
    return name;
}

// A temporary file beside the given path, removed unless kept. While it lives it is locked, so
// that another program's start does not take it for the leftover of one that was killed.
class SiblingTempFile {
public:
    explicit SiblingTempFile(const QString &besidePath)
        : file_(QFileInfo(besidePath).absolutePath() + QLatin1Char('/') + QLatin1String(kTempPattern))
    {
        file_.setAutoRemove(false);
        if (file_.open() && ::flock(file_.handle(), LOCK_EX | LOCK_NB) == 0)
            path_ = file_.fileName();
        else if (file_.isOpen())
            QFile::remove(file_.fileName());
    }
    ~SiblingTempFile()
    {
        if (!path_.isEmpty() && !kept_)
            for (const char *suffix : {"", "-journal", "-wal", "-shm"})
                QFile::remove(path_ + QLatin1String(suffix));
        // Closing the file lets the lock go.
    }
    SiblingTempFile(const SiblingTempFile &) = delete;
    SiblingTempFile &operator=(const SiblingTempFile &) = delete;

    bool isValid() const { return !path_.isEmpty(); }
    QString path() const { return path_; }
    void keep() { kept_ = true; }

private:
    QTemporaryFile file_;
    QString path_;
    bool kept_ = false;
};

// Opens a file only to read it, as one that nothing changes meanwhile: SQLite then writes
// nothing beside it (a file marked for write-ahead logging would otherwise get a -wal and a
// -shm file next to the operator's backup, or not open at all on a write-protected stick).
class ReadOnlyFile : public SqliteFile {
public:
    explicit ReadOnlyFile(const QString &path) : SqliteFile(immutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI) {}

private:
    static QString immutableUri(const QString &path)
    {
        QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        url.setQuery(QStringLiteral("immutable=1"));
        return url.toString(QUrl::FullyEncoded);
    }
};

void closeMainDatabase()
{
    dm->q_show.finish();
    dm->q_temp.finish();
    dm->q_copy.finish();
    dm->q_sxsr.finish();
    dm->ADOCmd.finish();
    dm->ADOC.close();
}

QString backupFilter()
{
    return QStringLiteral("*.CF (*.CF)");
}
} // namespace

QString BackupExtension()
{
    return QStringLiteral(".CF");
}

QString ProposedBackupName(const QDateTime &now)
{
    return now.toString(QStringLiteral("yyyyMMddhhmmss")) + BackupExtension();
}

QString WithBackupExtension(const QString &fileName)
{
    return fileName.endsWith(BackupExtension(), Qt::CaseInsensitive) ? fileName : fileName + BackupExtension();
}

bool BackupDatabaseTo(QSqlDatabase db, const QString &target, QString *error)
{
    sqlite3 *source = SqliteHandle(db);
    if (!source) {
        setError(error, QStringLiteral("the database is not open"));
        return false;
    }
    const QFileInfo info(target);
    if (info.exists() || info.isSymLink()) {
        setError(error, QStringLiteral("%1 exists already").arg(target));
        return false;
    }
    if (!info.absoluteDir().exists()) {
        setError(error, QStringLiteral("no folder %1").arg(info.absolutePath()));
        return false;
    }
    SiblingTempFile temp(target);
    if (!temp.isValid()) {
        setError(error, QStringLiteral("cannot write in %1").arg(info.absolutePath()));
        return false;
    }
    if (!copyInto(source, temp.path(), error))
        return false;
    // QFile::rename never replaces an existing file, so a file that appeared meanwhile stays.
    if (!QFile::rename(temp.path(), target)) {
        setError(error, QStringLiteral("cannot name the copy %1").arg(target));
        return false;
    }
    temp.keep();
    return true;
}

bool IsProgramDatabase(const QString &path, QString *error)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile()) {
        setError(error, QStringLiteral("找不到文件“%1”").arg(shown));
        return false;
    }
    ReadOnlyFile file(path);
    if (!file.isOpen()) {
        setError(error, QStringLiteral("文件“%1”无法打开：%2").arg(shown, file.errorText()));
        return false;
    }
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(file.handle(), "PRAGMA integrity_check", -1, &statement, nullptr) != SQLITE_OK) {
        setError(error, QStringLiteral("文件“%1”不是数据库或已损坏：%2").arg(shown, file.errorText()));
        return false;
    }
    const bool stepped = sqlite3_step(statement) == SQLITE_ROW;
    const QString verdict = stepped ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)))
                                    : file.errorText();
    sqlite3_finalize(statement);
    if (!stepped || verdict != QLatin1String("ok")) {
        qCWarning(lcMaintenance).noquote() << path << "fails the integrity check:" << verdict;
        setError(error, QStringLiteral("文件“%1”已损坏（数据库完整性检查未通过）").arg(shown));
        return false;
    }
    // Everything the next start reads must be there, or that start could not even log in.
    const QStringList missing = MissingStartSchema(file.handle());
    if (!missing.isEmpty()) {
        setError(error, QStringLiteral("文件“%1”不是本系统的完整数据库，缺少：%2")
                            .arg(shown, missing.join(QStringLiteral("、"))));
        return false;
    }
    // Every table and column the program reads and writes as it declares them: a statement that
    // met another would fail on every save, or a value be stored otherwise than it was typed.
    const QStringList conflicts = ShippedSchemaConflicts(file.handle());
    if (!conflicts.isEmpty()) {
        constexpr qsizetype kShown = 6;
        QString list = conflicts.mid(0, kShown).join(QStringLiteral("；"));
        if (conflicts.size() > kShown)
            list += QStringLiteral("等，共 %1 处").arg(conflicts.size());
        setError(error, QStringLiteral("文件“%1”的数据库结构与本系统的不符：%2").arg(shown, list));
        return false;
    }
    return true;
}

namespace {
// Makes the copy one the program can use, before it replaces anything: in the rollback
// journal the program runs with, taking a write (a file that SQLite would open only for
// reading, such as one marked as written by a newer file format, is refused here instead of
// at the next start), and with everything derived from the records made again from them, so
// that a damaged keyword index or day count, which the integrity check does not see, never
// hides records. All of it is one transaction on the copy.
bool makeCopyUsable(const QString &path, const QString &backup, QString *error)
{
    const QString shown = QDir::toNativeSeparators(backup);
    SqliteFile copy(path, SQLITE_OPEN_READWRITE);
    if (!copy.isOpen()) {
        setError(error, QStringLiteral("“%1”的副本无法以读写方式打开：%2").arg(shown, copy.errorText()));
        return false;
    }
    QString why;
    const auto run = [&](const char *statement) {
        const int rc = sqlite3_exec(copy.handle(), statement, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            why = copy.errorText();
        return rc;
    };
    // Nothing of it stays when a step fails; the reason was taken before the rollback.
    const auto rollBack = [&copy] { sqlite3_exec(copy.handle(), "ROLLBACK", nullptr, nullptr, nullptr); };
    const auto unwritable = [&](int rc) {
        rollBack();
        setError(error, (rc & 0xff) == SQLITE_READONLY
                            ? QStringLiteral("文件“%1”只能以只读方式打开（由更新的程序版本写成，或已损坏），本系统无法在其中保存")
                                  .arg(shown)
                            : QStringLiteral("文件“%1”的副本无法写入：%2").arg(shown, why));
        return false;
    };
    // A copy marked for write-ahead logging would run so after the swap, with files of its
    // own beside the database that a later restore would take for an unfinished journal.
    if (const int rc = run("PRAGMA journal_mode = DELETE"); rc != SQLITE_OK)
        return unwritable(rc);
    if (sqlite3_db_readonly(copy.handle(), "main") == 1)
        return unwritable(SQLITE_READONLY);
    if (const int rc = run("BEGIN IMMEDIATE"); rc != SQLITE_OK)
        return unwritable(rc);
    int version = 0;
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(copy.handle(), "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            version = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    // Written again as it is, so that even a copy with nothing derived in it takes a write here.
    const QByteArray keepVersion = "PRAGMA user_version = " + QByteArray::number(version);
    if (const int rc = run(keepVersion.constData()); rc != SQLITE_OK)
        return unwritable(rc);
    int code = SQLITE_OK;
    if (!RebuildDerivedObjects(copy.handle(), &why, &code)) {
        // The place the copy is written failing (a full disk, a write error) is no fault of the
        // backup's.
        if (code == SQLITE_FULL || code == SQLITE_IOERR || code == SQLITE_CANTOPEN || code == SQLITE_PERM
            || code == SQLITE_READONLY || code == SQLITE_NOMEM || code == SQLITE_BUSY || code == SQLITE_LOCKED
            || code == SQLITE_NOLFS)
            return unwritable(code);
        rollBack();
        setError(error, QStringLiteral("文件“%1”中由记录得出的部分（关键字索引、日计数、索引或触发器）已损坏，无法重建：%2").arg(shown, why));
        return false;
    }
    if (const int rc = run("COMMIT"); rc != SQLITE_OK)
        return unwritable(rc);
    if (!copy.close()) {
        setError(error, QStringLiteral("“%1”的副本未能写完：%2").arg(shown, copy.errorText()));
        return false;
    }
    return true;
}
} // namespace

bool RestoreDatabaseFrom(const QString &backup, const QString &databasePath,
                         const std::function<void()> &closeDatabase, QString *error)
{
    if (!IsProgramDatabase(backup, error))
        return false;
    const QString shownDatabase = QDir::toNativeSeparators(databasePath);
    SiblingTempFile temp(databasePath);
    if (!temp.isValid()) {
        setError(error, QStringLiteral("无法在数据库“%1”所在的文件夹写入").arg(shownDatabase));
        return false;
    }
    {
        ReadOnlyFile source(backup);
        if (!source.isOpen()) {
            setError(error, QStringLiteral("文件“%1”无法打开：%2").arg(QDir::toNativeSeparators(backup), source.errorText()));
            return false;
        }
        if (!copyInto(source.handle(), temp.path(), error))
            return false;
    }
    if (!makeCopyUsable(temp.path(), backup, error) || !IsProgramDatabase(temp.path(), error))
        return false;
    if (QFileInfo::exists(databasePath))
        QFile::setPermissions(temp.path(), QFile::permissions(databasePath));

    if (closeDatabase)
        closeDatabase();
    // A journal left beside the database belongs to it; renaming another file under it would
    // let SQLite apply that journal to the restored data.
    for (const char *suffix : {"-journal", "-wal"})
        if (QFileInfo::exists(databasePath + QLatin1String(suffix))) {
            setError(error, QStringLiteral("数据库“%1”旁还有未写完的日志文件").arg(shownDatabase));
            return false;
        }
    if (std::rename(QFile::encodeName(temp.path()).constData(), QFile::encodeName(databasePath).constData()) != 0) {
        setError(error, QStringLiteral("无法替换数据库“%1”").arg(shownDatabase));
        return false;
    }
    temp.keep();
    return true;
}

void RemoveLeftoverCopies(const QString &databasePath)
{
    if (databasePath.isEmpty())
        return;
    const QDir folder = QFileInfo(databasePath).absoluteDir();
    for (const QString &name : folder.entryList({QStringLiteral(".qk-*")}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch ours = leftoverName().match(name);
        if (!ours.hasMatch())
            continue;
        // A journal goes with its copy: both stay while a program holds the copy's lock.
        const QString path = folder.filePath(name);
        const QString copy = folder.filePath(ours.captured(1));
        const int handle = ::open(QFile::encodeName(copy).constData(), O_RDONLY | O_CLOEXEC);
        const bool held = handle >= 0 && ::flock(handle, LOCK_EX | LOCK_NB) != 0;
        if (handle >= 0)
            ::close(handle);
        if (held)
            continue;
        if (QFile::remove(path))
            qCInfo(lcMaintenance).noquote() << "removed the leftover" << path;
    }
}

void RunBackup()
{
    // A backup never replaces a file: a name that is taken is refused and the dialog comes
    // again, instead of a "replace?" question that would end in a failure.
    QString target;
    QString proposed = ExeDir() + QLatin1Char('/') + ProposedBackupName(QDateTime::currentDateTime());
    for (;;) {
        const QString chosen = Ui().saveNewFileName(QStringLiteral("备份数据库"), proposed, backupFilter());
        if (chosen.isEmpty())
            return;
        target = WithBackupExtension(chosen);
        const QFileInfo info(target);
        if (!info.exists() && !info.isSymLink())
            break;
        ShowInfo(QStringLiteral("文件“%1”已经存在，备份不覆盖已有的文件，请另选一个文件名！").arg(info.fileName()));
        proposed = target;
    }
    ShowWait();
    const bool done = BackupDatabaseTo(dm->ADOC, target);
    HideWait();
    ShowInfo(done ? QStringLiteral("备份成功！") : QStringLiteral("备份失败！"));
}

void RunRestore(const std::function<bool(const QString &reason)> &verify)
{
    if (!ConfirmYesNo(QStringLiteral("本操作会覆盖调现在的数据，数据将会恢复到备份前的状态，确定继续吗？")))
        return;
    if (!verify || !verify(QStringLiteral("你正在还原数据库，系统为了防止误操作，请验证！")))
        return;
    const QString chosen = Ui().openFileName(QStringLiteral("还原数据库"), ExeDir(), backupFilter());
    if (chosen.isEmpty())
        return;
    ShowWait();
    QString why;
    const bool done = RestoreDatabaseFrom(WithBackupExtension(chosen), dm->DatabasePath(), closeMainDatabase, &why);
    HideWait();
    // A refusal says why, so that the operator can choose another backup.
    ShowInfo(done ? QStringLiteral("还原成功，系统将自动退出，请重新运行本系统！")
                  : QStringLiteral("还原失败，系统将自动退出，请重新运行本系统！\n") + why);
    Ui().exitProgram(done ? 0 : 1);
}

QString ConfirmationCode::Draw(QRandomGenerator &random)
{
    QString code;
    for (int i = 0; i < 4; ++i)
        code += QChar(u'0' + random.bounded(10));
    return code;
}

bool ConfirmationCode::Accepts(const QString &code, const QString &typed)
{
    return !code.isEmpty() && typed.trimmed() == code;
}
