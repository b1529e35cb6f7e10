#include "data_maintenance.h"

#include "dblink.h"
#include "publicfun.h"
#include "ui_seam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTemporaryFile>
#include <QVariant>

#include <sqlite3.h>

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
    QString errorText() const { return db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory"); }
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
        setError(error, QStringLiteral("cannot open %1: %2").arg(targetPath, target.errorText()));
        return false;
    }
    sqlite3_backup *backup = sqlite3_backup_init(target.handle(), "main", source, "main");
    if (!backup) {
        setError(error, QStringLiteral("backup not started: %1").arg(target.errorText()));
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
        setError(error, QStringLiteral("copy failed: %1").arg(target.errorText()));
        return false;
    }
    if (!target.close()) {
        setError(error, QStringLiteral("copy not closed: %1").arg(target.errorText()));
        return false;
    }
    return true;
}

// A temporary file beside the given path, removed unless kept.
class SiblingTempFile {
public:
    explicit SiblingTempFile(const QString &besidePath)
    {
        QTemporaryFile file(QFileInfo(besidePath).absolutePath() + QStringLiteral("/.qk-XXXXXX.tmp"));
        file.setAutoRemove(false);
        if (file.open()) {
            path_ = file.fileName();
            file.close();
        }
    }
    ~SiblingTempFile()
    {
        if (!path_.isEmpty() && !kept_) {
            QFile::remove(path_);
            QFile::remove(path_ + QStringLiteral("-journal"));
        }
    }
    SiblingTempFile(const SiblingTempFile &) = delete;
    SiblingTempFile &operator=(const SiblingTempFile &) = delete;

    bool isValid() const { return !path_.isEmpty(); }
    QString path() const { return path_; }
    void keep() { kept_ = true; }

private:
    QString path_;
    bool kept_ = false;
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
    if (!QFileInfo(path).isFile()) {
        setError(error, QStringLiteral("no file %1").arg(path));
        return false;
    }
    SqliteFile file(path, SQLITE_OPEN_READONLY);
    if (!file.isOpen()) {
        setError(error, QStringLiteral("cannot open %1: %2").arg(path, file.errorText()));
        return false;
    }
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(file.handle(), "PRAGMA integrity_check", -1, &statement, nullptr) != SQLITE_OK) {
        setError(error, QStringLiteral("%1 is not a database: %2").arg(path, file.errorText()));
        return false;
    }
    const bool stepped = sqlite3_step(statement) == SQLITE_ROW;
    const QString verdict = stepped ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)))
                                    : file.errorText();
    sqlite3_finalize(statement);
    if (!stepped || verdict != QLatin1String("ok")) {
        setError(error, QStringLiteral("%1 is damaged: %2").arg(path, verdict));
        return false;
    }
    // Everything the next start reads must be there, or that start could not even log in.
    const QStringList missing = MissingStartSchema(file.handle());
    if (!missing.isEmpty()) {
        setError(error, QStringLiteral("%1 is not a complete database of this program (missing %2)")
                            .arg(path, missing.join(QStringLiteral(", "))));
        return false;
    }
    return true;
}

bool RestoreDatabaseFrom(const QString &backup, const QString &databasePath,
                         const std::function<void()> &closeDatabase, QString *error)
{
    if (!IsProgramDatabase(backup, error))
        return false;
    SiblingTempFile temp(databasePath);
    if (!temp.isValid()) {
        setError(error, QStringLiteral("cannot write beside %1").arg(databasePath));
        return false;
    }
    {
        SqliteFile source(backup, SQLITE_OPEN_READONLY);
        if (!source.isOpen() || !copyInto(source.handle(), temp.path(), error))
            return false;
    }
    if (!IsProgramDatabase(temp.path(), error))
        return false;
    if (QFileInfo::exists(databasePath))
        QFile::setPermissions(temp.path(), QFile::permissions(databasePath));

    if (closeDatabase)
        closeDatabase();
    // A journal left beside the database belongs to it; renaming another file under it would
    // let SQLite apply that journal to the restored data.
    for (const char *suffix : {"-journal", "-wal"})
        if (QFileInfo::exists(databasePath + QLatin1String(suffix))) {
            setError(error, QStringLiteral("%1 still has a journal").arg(databasePath));
            return false;
        }
    if (std::rename(QFile::encodeName(temp.path()).constData(), QFile::encodeName(databasePath).constData()) != 0) {
        setError(error, QStringLiteral("cannot replace %1").arg(databasePath));
        return false;
    }
    temp.keep();
    return true;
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
    const bool done = RestoreDatabaseFrom(WithBackupExtension(chosen), dm->DatabasePath(), closeMainDatabase);
    HideWait();
    ShowInfo(done ? QStringLiteral("还原成功，系统将自动退出，请重新运行本系统！")
                  : QStringLiteral("还原失败，系统将自动退出，请重新运行本系统！"));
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
