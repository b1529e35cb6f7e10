#pragma once
// Backup and restore of the main database, and the four-digit confirmation code that guards
// the restore. A backup is a consistent copy of the open database made with SQLite's online
// backup, written under a temporary name and moved to the chosen name only when complete, and
// it never replaces an existing file. A restore accepts only a file that is a sound database of
// this program that the program can write, and swaps it in by an atomic rename, so the current
// database is either left as it was or wholly replaced.
#include <QDateTime>
#include <QString>

#include <functional>

class QRandomGenerator;
class QSqlDatabase;

// The extension of backup files.
QString BackupExtension();
// The save dialog's proposal: yyyymmddhhmmss of now + ".CF".
QString ProposedBackupName(const QDateTime &now);
// The chosen name with ".CF" appended unless it already ends so.
QString WithBackupExtension(const QString &fileName);

// Copies the open database to a new file; false (and nothing written) when the file exists or
// anything fails. The reason goes to *error.
[[nodiscard]] bool BackupDatabaseTo(QSqlDatabase db, const QString &target, QString *error = nullptr);
// True when the file opens as an SQLite database, passes the integrity check, holds every
// table and column the start needs (MissingStartSchema) and has the shipped schema's tables
// and columns as the program declares them (ShippedSchemaConflicts, which names what differs).
[[nodiscard]] bool IsProgramDatabase(const QString &path, QString *error = nullptr);
// Replaces the database file by a copy of the backup: checks the backup, copies it beside the
// database, makes the copy take a write with everything derived from the records (keyword
// index, day counts, the shipped indexes and triggers) made again as the shipped schema defines
// it (RebuildDerivedObjects), checks it again, calls closeDatabase, then renames the copy over
// the database. On any failure the database file stays as it was and *error says why, in words
// for the operator (a full disk as such).
[[nodiscard]] bool RestoreDatabaseFrom(const QString &backup, const QString &databasePath,
                                       const std::function<void()> &closeDatabase, QString *error = nullptr);

// Removes what a backup or restore that was cut off (the program killed) left in the database's
// folder: our temporary copies (".qk-" six characters ".tmp") and SQLite's journals of them
// that no running program is making. Nothing else is touched. Called at the start.
void RemoveLeftoverCopies(const QString &databasePath);

// The flows behind "备份数据库" and "还原数据库" on the program's open database, with their
// dialogs and messages. The restore asks the confirmation code through verify (the dialog
// Tfmtpyz in the program) and ends the program once a file was chosen.
void RunBackup();
void RunRestore(const std::function<bool(const QString &reason)> &verify);

// Four random digits and the check of what the operator typed.
class ConfirmationCode {
public:
    static QString Draw(QRandomGenerator &random);
    // The typed text, trimmed, must be the code.
    static bool Accepts(const QString &code, const QString &typed);
};
