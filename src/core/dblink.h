#pragma once
// The data module: created first, lives for the whole run, and owns the database
// connections, the settings file, the two calibrator links, the logged-in operator, the
// in-memory reading logs and the communication log. Everything that touches the database
// goes through its helpers, so every statement is reported the same way on failure and
// every value enters SQL as a bound parameter.
#include "code_series.h"
#include "code_use.h"
#include "ini_file.h"
#include "item_record.h"

#include <QDate>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <memory>

class QStandardItemModel;
class QTableView;
class TBjb;
struct sqlite3;

// The tables and columns that the start needs before anything else can work (log-in and
// accounts, the reminders and status-bar notice, the probes of the column upgrade); columns
// the upgrade adds are not among them. Returns what the database lacks, as "table" or
// "table.column", in a fixed order; empty when nothing is missing.
QStringList MissingStartSchema(sqlite3 *db);
QStringList MissingStartSchema(const QSqlDatabase &db);
// The SQLite connection behind an open QSQLITE database, or nullptr.
sqlite3 *SqliteHandle(const QSqlDatabase &db);
// How a database's schema differs from the shipped one (the schema files the build applies,
// with the columns the start's upgrade adds) where nothing can be made again from the records:
// a row of the schema table that misnames the object its statement makes; a table the start
// reads missing (another one the upgrade makes); a shipped table held by
// another kind of object; a shipped column missing (one the upgrade adds excepted), declared
// otherwise (type affinity, NOT NULL, default, key, collation, computed) or beside a column the
// shipped table lacks; another uniqueness or storage of a table. One item per difference,
// naming it, in words for the operator; empty when there is none. The triggers, indexes, views
// and tables derived from the records are RebuildDerivedObjects' to make again.
QStringList ShippedSchemaConflicts(sqlite3 *db);
// Everything of the database that its records and the shipped schema determine, made again from
// them inside the caller's write transaction on db: the triggers and indexes that are not word
// for word shipped ones and every view (none is shipped) are dropped, and the shipped ones the
// database lacks made where their table has the columns; each table derived from the records
// (the keyword index szwd_keyword, the day counts szwd_day_count, kept in step by the triggers)
// that differs from its shipped definition in any way, its kind included (a view of that name),
// is made again from it, and every one is filled again from the records. A database without a
// derived table (an older one) gets it, filled, from the next start's upgrade. False, with the
// failing statement's reason in *error and SQLite's result code in *code (SQLITE_OK when the
// shipped schema could not be read), when any of it fails.
[[nodiscard]] bool RebuildDerivedObjects(sqlite3 *db, QString *error = nullptr, int *code = nullptr);
// SQLite's reason for a result code (primary or extended), in words for the operator; the
// message SQLite gave follows in brackets when it says more than the code (the table or column
// a statement names).
QString SqliteReason(int code, const QString &message = QString());

// A list window's query: remembers its statement and parameters so it can run again
// (searches, re-sorting by a column title).
class SqlListModel : public QSqlQueryModel {
    Q_OBJECT
public:
    using QSqlQueryModel::QSqlQueryModel;
    // Runs the statement; on failure shows the SQL error dialog and returns false.
    bool open(const QString &statement, const QVariantList &params = {});
    bool reload() { return open(statement_, params_); }
    QString statement() const { return statement_; }
    QVariantList params() const { return params_; }
    // A lazy list fetches its rows as the grid scrolls to them, so a large register opens at
    // once; rowCount() is then the number fetched so far.
    void setLazy(bool lazy) { lazy_ = lazy; }

private:
    QString statement_;
    QVariantList params_;
    bool lazy_ = false;
};

// One column's sort marker of a list grid; `up` is the marker showing ascending.
struct SortMark {
    QString field;
    bool up = false;
};
// The statement re-sorted by the marked columns: a marker showing up sorts ascending and
// turns down, any other sorts descending and turns up. The old order clause is replaced;
// without marks the statement runs without one.
QString ReorderStatement(const QString &statement, QList<SortMark> &marks);

// A table or column name as SQL text: in double quotes, a quote inside doubled.
QString QuoteIdentifier(const QString &name);
// The text as part of a LIKE pattern that matches it literally; the statement's LIKE
// names the backslash as its escape character.
QString EscapeLike(const QString &text);

// Said instead of the statement dialog when the database stays locked by another window or
// program through the busy wait, and when the disk (or the database's size limit) is full.
// Nothing was written either way, and the window keeps what the user entered.
inline const char *const kDatabaseBusy =
    "数据库正被其他窗口或程序占用，等待数秒后仍无法写入。本次没有保存任何内容，窗口中的数据仍在，请稍后再试！";
inline const char *const kDiskFull =
    "磁盘空间已满，无法写入数据库。本次没有保存任何内容，窗口中的数据仍在，请腾出磁盘空间后再试！";
inline const char *const kSaveFailedText = "数据保存出错，请和开发人员联系！";
// Said when the start cannot use the database (%1) because another program holds it through
// the busy wait; the start ends without having changed anything.
inline const char *const kStartBusy =
    "数据库“%1”正被其他程序占用，等待数秒后仍无法使用，本系统没有对它作任何改动。请关闭占用它的程序（或等它的操作完成）后重新启动本系统。系统自动退出";

// A running number (certificate or record number) as it is stored and compared: without the
// blanks around it that typing or pasting leaves, so "JDZ240305003 " names the same record as
// "JDZ240305003" and an exact comparison can use the column's index.
QString StoredNumber(const QString &typed);
// The characters StoredNumber removes, as the second argument of SQL's trim(), for the
// numbers stored before they were trimmed.
QString NumberBlankCharacters();

// Tells the user that a save failed: kSaveFailedText, unless the reason has been said already
// since the save's transaction began (a busy database, a full disk, a full counter).
void ShowSaveFailed();

// A transaction on a connection that rolls back unless committed, so a save or delete that
// fails half-way writes nothing. It starts by taking the write lock (waiting out another
// writer for the busy wait), so two program instances saving at once take turns instead of
// failing half-way.
class DbTransaction {
public:
    explicit DbTransaction(QSqlDatabase db);
    ~DbTransaction();
    DbTransaction(const DbTransaction &) = delete;
    DbTransaction &operator=(const DbTransaction &) = delete;
    bool active() const { return active_; }
    [[nodiscard]] bool commit();

private:
    [[nodiscard]] bool run(const QString &statement);
    QSqlDatabase db_;
    bool active_ = false;
};

// The table that keeps the last counter drawn per numbered column, prefix and period; older
// databases get it at start, with each series' counter for its current period seeded by the
// largest code stored (codeseries::kAll). A database whose counters an earlier version made
// holds the row ('', '', '', yyyymmdd) there, the day they began: the upgrade seeds the periods
// that began by then and have no counter yet.
inline constexpr const char *kCodeCounterTable = "code_counter";
// Said by the wait popup while the start upgrades an older database that takes a while.
inline const char *const kUpgradeWait = "首次启动：正在升级数据库，请稍候...";

class Tdm : public QObject {
    Q_OBJECT
public:
    explicit Tdm(QObject *parent = nullptr);
    ~Tdm() override;

    // The start sequence; its outcome is InitOk.
    bool DataModuleCreate();

    // --- statements -------------------------------------------------------------------
    // Both show the SQL error dialog with the failing statement and return false on failure.
    [[nodiscard]] bool OpenQuery(QSqlQuery &query, const QString &statement, const QVariantList &params = {});
    // The first column of every row of a statement on the main connection, as whole numbers (a
    // list's ids), read straight from SQLite: tens of thousands of ids cost a fraction of what
    // as many rows of a QSqlQuery do. Shows the error dialog as OpenQuery does.
    [[nodiscard]] bool OpenIds(const QString &statement, const QVariantList &params, QVector<qint64> &ids);
    [[nodiscard]] bool ExecSql(const QString &statement, const QVariantList &params = {});
    // Same, on another connection (the second database).
    [[nodiscard]] bool ExecSqlOn(QSqlDatabase db, const QString &statement, const QVariantList &params = {});

    // --- running numbers ------------------------------------------------------------------
    // prefix + date part + zero-padded counter: the lowest number above the last one drawn for
    // that prefix and period that no stored code holds, so a code typed by hand, the last of the
    // series included, never stops the numbering. A period with nothing drawn yet starts at 1
    // and takes the lowest free number (the upgrade of an older database has seeded the
    // counters of the periods it numbered: they go on from its largest stored codes). At the
    // series' end the counter goes round to the lowest free number below the one it began at
    // (for a seeded counter, the codes the older program left free), so it is full only when no
    // number is left that it has not passed and no stored code holds. Propose
    // only looks (an editor shows the number when it opens); Draw also records the counter, so
    // the number is never handed out again, even after its record is deleted: call it inside
    // the transaction that stores the number. An empty result means the counter has no room
    // left (the user has been told) or the database failed.
    QString NextDatedCode(const QString &prefix, const QString &table, const QString &column, int width,
                          const QString &dateFormat, const QDate &today = QDate::currentDate(),
                          CodeUse use = CodeUse::Propose);
    QString NextCode(const QString &prefix, const QString &table, const QString &column, int width,
                     CodeUse use = CodeUse::Propose);
    // The next code of one of the program's series (code_series.h); a series numbered per
    // category takes the category's prefix.
    QString NextSeriesCode(const CodeSeries &series, const QDate &today = QDate::currentDate(),
                           CodeUse use = CodeUse::Propose, const QString &categoryPrefix = QString());
    int NextId(const QString &table);

    // Copies every field of the source into the target's field of the same name, except the
    // record's numbers, dates and verdict.
    static void CopyRecordFields(const QSqlRecord &source, QSqlRecord &target);

    void PumpWait(int milliseconds);
    void LoadImeSetting();
    void LoadGridWidths(const QString &form, QTableView *grid);
    void SaveGridWidths(const QString &form, QTableView *grid);
    // Exports the visible columns of a grid to a workbook the user names; true when written.
    bool ExportGridToXls(QTableView *grid);
    [[nodiscard]] bool OpenVerifyingUnit(QSqlQuery &query, int id);
    static QString SignalModeText(const QString &signalName, const QString &code);
    void ReorderByGrid(QTableView *grid, SqlListModel *model);

    // The reading log of channel or module 1..12 (columns f, dw, f1..f16, sj).
    QStandardItemModel *rmcl(int channel) const;
    static QStringList ReadingLogFields();

    // How long a statement waits for another connection's lock before it fails (5 s unless
    // set; tests shorten it, also before DataModuleCreate, whose upgrade waits as long).
    void SetBusyWait(int milliseconds);

    // True when the name is a plain identifier usable as a table or column name.
    static bool IsSafeIdentifier(const QString &name);

    // --- components -------------------------------------------------------------------------
    QSqlDatabase ADOC;     // main database; editors' transactions run on it
    QSqlDatabase adoccopy; // "copy.db"
    QSqlQuery q_show;
    QSqlQuery q_temp;
    QSqlQuery q_copy;
    QSqlQuery q_sxsr;
    QSqlQuery ADOCmd;
    IniFile RzReg;

    // --- members ------------------------------------------------------------------------------
    QString SqlText;
    bool InitOk = false;
    QString ImeName;
    QString Graduation;
    QString Inspector;
    QString Reviewer;
    QStringList PressureUnits;
    Tbglb CurrentUser;
    // The main calibrator and the auxiliary pressure device. The link layer creates them
    // (CreateLinkObjects) once the data module has started; the data module keeps them alive
    // until it is destroyed, so every window can reach them through dm.
    TBjb *Link = nullptr;
    TBjb *AuxLink = nullptr;
    void AdoptLinks(std::shared_ptr<TBjb> main, std::shared_ptr<TBjb> aux);
    int PidPort = 1;
    int ComPort = 1;
    int ImportNotebookId = 0;
    int ImportRecordNo = 0;
    QString AmbientTemp;
    QString Humidity;
    QStringList CommLog;
    bool RealtimeOpen = false;
    bool DumpImporting = false;

    // Path of the main database file as opened.
    QString DatabasePath() const { return databasePath_; }

private:
    enum class OpenResult { Opened, Failed, Busy };
    OpenResult openDatabase(QSqlDatabase &db, const QString &baseName, const QString &path);
    // Why the main database cannot be written, or empty when it can.
    QString writeProblem() const;
    // Brings an older database to the shipped schema in one transaction: the tables it lacks
    // (with their indexes), each column it lacks, the indexes of its tables it lacks, the
    // running numbers stored with blanks around them trimmed, and the counters of the numbered
    // series seeded. What is missing is decided inside the transaction, so a second program
    // starting at the same time finds it done. The transaction runs on a connection of its own
    // in a worker thread while this one keeps the screen painted: an upgrade that takes a while
    // shows the wait popup (kUpgradeWait). False (after telling the user why) when it could not
    // be done; nothing is changed then.
    bool upgradeOldDatabase();
    struct UpgradeOutcome;
    // The upgrade's transaction on a connection of its own (database name and options as the
    // main connection's), run by the worker thread.
    static UpgradeOutcome runUpgrade(const QString &databaseName, const QString &options);
    // The statements that bring the database as it is now to the shipped schema; empty when
    // nothing is missing. False when the shipped schema cannot be read.
    static bool upgradeStatements(const QSqlDatabase &db, QStringList &statements);
    void reportSqlError(const QSqlQuery &query, const QString &statement);

    QString databasePath_;
    int busyWaitMs_ = 5000;
    QStringList connectionNames_;
    std::array<QStandardItemModel *, 12> readingLogs_{};
    // Owners of Link and AuxLink; the deleters come from where the objects were made.
    std::shared_ptr<TBjb> linkOwner_;
    std::shared_ptr<TBjb> auxLinkOwner_;
};

// The one data module of the running program.
extern Tdm *dm;
