#include "dblink.h"

#include "numtext.h"
#include "publicfun.h"
#include "ui_seam.h"
#include "xlsx_book.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QThread>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <memory>

Q_LOGGING_CATEGORY(lcDb, "db", QtWarningMsg)

Tdm *dm = nullptr;

namespace {

void bindAll(QSqlQuery &query, const QVariantList &params)
{
    for (const QVariant &value : params)
        query.addBindValue(value);
}

// Runs a statement on a query; the statement text is what the error dialog shows.
bool run(QSqlQuery &query, const QString &statement, const QVariantList &params)
{
    query.finish();
    if (!query.prepare(statement))
        return false;
    bindAll(query, params);
    return query.exec();
}

// What the start reads: "czy" for the log-in, "szwd"/"bzj"/"sbxx" for the reminders and the
// notice, "szwd_sublljs1" for the upgrade probe.
struct StartTable {
    const char *table;
    QList<const char *> columns;
};
const StartTable kStartSchema[] = {
    {"czy", {"id", "zh", "mm"}},
    {"szwd", {"id", "sbmc", "xhgg", "wtdw", "jsrq"}},
    {"szwd_sublljs1", {"id"}},
    {"bzj", {"id", "mc", "xh", "zhbh", "zhyxq", "zt"}},
    {"sbxx", {"id", "bh", "mc", "xh", "zt", "whrq", "whry", "jlrq", "zsbh"}},
};

// Where the build puts the schema of a new database (db/schema/*.sql, applied in name order).
const char *const kSchemaFolder = ":/schema";

// A connection's options: the database named by a URI (opened read-write, never created), and
// the busy wait.
QString connectOptions(int busyWaitMs)
{
    return QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(busyWaitMs);
}

bool hasColumn(sqlite3 *db, const char *table, const char *column)
{
    return sqlite3_table_column_metadata(db, "main", table, column, nullptr, nullptr, nullptr, nullptr, nullptr)
           == SQLITE_OK;
}

} // namespace

QStringList MissingStartSchema(sqlite3 *db)
{
    QStringList missing;
    for (const StartTable &t : kStartSchema) {
        if (!db || !hasColumn(db, t.table, nullptr)) {
            missing << QString::fromLatin1(t.table);
            continue;
        }
        for (const char *column : t.columns)
            if (!hasColumn(db, t.table, column))
                missing << QString::fromLatin1(t.table) + QLatin1Char('.') + QString::fromLatin1(column);
    }
    return missing;
}

QStringList MissingStartSchema(const QSqlDatabase &db)
{
    return MissingStartSchema(SqliteHandle(db));
}

sqlite3 *SqliteHandle(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

QString QuoteIdentifier(const QString &name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString EscapeLike(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return escaped;
}

QString SqliteReason(int code, const QString &message)
{
    const int primary = code & 0xff;
    QString reason;
    switch (primary) {
    case SQLITE_FULL:
        reason = QString::fromUtf8(kDiskFull).section(QStringLiteral("，"), 0, 0);
        break;
    case SQLITE_CANTOPEN:
        reason = QStringLiteral("无法打开数据库文件");
        break;
    case SQLITE_IOERR:
        reason = QStringLiteral("读写磁盘出错");
        break;
    case SQLITE_READONLY:
        reason = QStringLiteral("数据库只能读取，不能写入");
        break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        reason = QStringLiteral("没有访问权限");
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        reason = QStringLiteral("数据库正被其他窗口或程序占用");
        break;
    case SQLITE_NOMEM:
        reason = QStringLiteral("内存不足");
        break;
    case SQLITE_CORRUPT:
        reason = QStringLiteral("数据库文件已损坏");
        break;
    case SQLITE_NOTADB:
        reason = QStringLiteral("文件不是数据库");
        break;
    case SQLITE_TOOBIG:
        reason = QStringLiteral("数据过大");
        break;
    case SQLITE_CONSTRAINT:
        reason = QStringLiteral("数据不符合约束");
        break;
    case SQLITE_INTERRUPT:
    case SQLITE_ABORT:
        reason = QStringLiteral("操作被中止");
        break;
    case SQLITE_NOLFS:
        reason = QStringLiteral("文件过大，系统不支持");
        break;
    case SQLITE_ERROR:
        reason = QStringLiteral("数据库语句出错");
        break;
    default:
        reason = QStringLiteral("数据库出错（错误码 %1）").arg(code);
        break;
    }
    // The code's own text adds nothing; a statement's message names what it met.
    const QString said = message.trimmed();
    if (!said.isEmpty() && said != QString::fromUtf8(sqlite3_errstr(code)) && said != QString::fromUtf8(sqlite3_errstr(primary)))
        reason += QStringLiteral("（%1）").arg(said);
    return reason;
}

// --- SqlListModel ------------------------------------------------------------------------------

bool SqlListModel::open(const QString &statement, const QVariantList &params)
{
    statement_ = statement;
    params_ = params;
    QSqlQuery query(dm->ADOC);
    if (!run(query, statement, params)) {
        qCWarning(lcDb) << "list query failed:" << query.lastError().text() << statement;
        Ui().sqlError(statement);
        clear();
        return false;
    }
    setQuery(std::move(query));
    while (!lazy_ && canFetchMore())
        fetchMore();
    return true;
}

QString ReorderStatement(const QString &statement, QList<SortMark> &marks)
{
    QString clause;
    for (SortMark &mark : marks) {
        if (mark.field.isEmpty())
            continue;
        clause += mark.up ? mark.field + QStringLiteral(", ") : mark.field + QStringLiteral(" DESC , ");
        mark.up = !mark.up;
    }
    if (!clause.isEmpty())
        clause = QStringLiteral(" order by ") + clause.left(clause.size() - 2);
    // Cut at the statement's own final order clause only (a column such as "orderno" or a
    // word inside a condition must not cut the statement).
    static const QRegularExpression orderBy(QStringLiteral("\\s+order\\s+by\\s"), QRegularExpression::CaseInsensitiveOption);
    QString base = statement;
    qsizetype last = -1;
    for (auto it = orderBy.globalMatch(statement); it.hasNext();)
        last = it.next().capturedStart();
    if (last >= 0)
        base = statement.left(last);
    return (base.trimmed() + clause).trimmed();
}

// --- failures the user is told about ---------------------------------------------------------------

namespace {
// Set when a failure's reason has been said to the user; cleared when a transaction begins.
bool failureTold = false;

int sqliteCode(const QSqlError &error, const QSqlDatabase &db)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    if (ok && code != 0)
        return code & 0xff;
    sqlite3 *handle = SqliteHandle(db);
    return handle ? (sqlite3_errcode(handle) & 0xff) : 0;
}

// Says a busy database or a full disk and returns true; false for any other failure. Inside a
// transaction only the first failure is said (the rest follow from it).
bool tellTrouble(int code, const QSqlDatabase &db)
{
    const char *text = code == SQLITE_BUSY || code == SQLITE_LOCKED ? kDatabaseBusy : code == SQLITE_FULL ? kDiskFull : nullptr;
    if (!text)
        return false;
    qCWarning(lcDb) << "database trouble, code" << code;
    sqlite3 *handle = SqliteHandle(db);
    const bool inTransaction = handle && sqlite3_get_autocommit(handle) == 0;
    if (!failureTold || !inTransaction)
        ShowInfo(QString::fromUtf8(text));
    failureTold = true;
    return true;
}
} // namespace

void ShowSaveFailed()
{
    if (!failureTold)
        ShowInfo(QString::fromUtf8(kSaveFailedText));
    failureTold = false;
}

// --- DbTransaction -------------------------------------------------------------------------------

DbTransaction::DbTransaction(QSqlDatabase db)
    : db_(db)
{
    failureTold = false;
    // IMMEDIATE takes the write lock now, waiting out another writer; a transaction that read
    // first and then met a writer could only fail.
    active_ = run(QStringLiteral("BEGIN IMMEDIATE"));
    if (!active_)
        qCWarning(lcDb) << "cannot begin a transaction";
}

DbTransaction::~DbTransaction()
{
    if (active_)
        (void)run(QStringLiteral("ROLLBACK"));
}

bool DbTransaction::run(const QString &statement)
{
    QSqlQuery query(db_);
    if (query.exec(statement))
        return true;
    qCWarning(lcDb) << statement << "failed:" << query.lastError().text();
    tellTrouble(sqliteCode(query.lastError(), db_), db_);
    return false;
}

bool DbTransaction::commit()
{
    if (!active_)
        return false;
    if (run(QStringLiteral("COMMIT"))) {
        active_ = false;
        return true;
    }
    // A failed COMMIT (the journal cannot be written) leaves the transaction open: roll back.
    active_ = false;
    (void)run(QStringLiteral("ROLLBACK"));
    return false;
}

// --- Tdm --------------------------------------------------------------------------------------

Tdm::Tdm(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("dm"));
    for (auto &log : readingLogs_) {
        log = new QStandardItemModel(0, int(ReadingLogFields().size()), this);
        log->setHorizontalHeaderLabels(ReadingLogFields());
    }
}

Tdm::~Tdm()
{
    q_show = QSqlQuery();
    q_temp = QSqlQuery();
    q_copy = QSqlQuery();
    q_sxsr = QSqlQuery();
    ADOCmd = QSqlQuery();
    ADOC.close();
    adoccopy.close();
    ADOC = QSqlDatabase();
    adoccopy = QSqlDatabase();
    for (const QString &name : std::as_const(connectionNames_))
        QSqlDatabase::removeDatabase(name);
    Link = nullptr;
    AuxLink = nullptr;
    linkOwner_.reset();
    auxLinkOwner_.reset();
    if (dm == this)
        dm = nullptr;
}

void Tdm::AdoptLinks(std::shared_ptr<TBjb> main, std::shared_ptr<TBjb> aux)
{
    linkOwner_ = std::move(main);
    auxLinkOwner_ = std::move(aux);
    Link = linkOwner_.get();
    AuxLink = auxLinkOwner_.get();
}

QStringList Tdm::ReadingLogFields()
{
    QStringList fields{QStringLiteral("f"), QStringLiteral("dw")};
    for (int i = 1; i <= 16; ++i)
        fields << QStringLiteral("f%1").arg(i);
    fields << QStringLiteral("sj");
    return fields;
}

QStandardItemModel *Tdm::rmcl(int channel) const
{
    return channel >= 1 && channel <= 12 ? readingLogs_[size_t(channel - 1)] : nullptr;
}

Tdm::OpenResult Tdm::openDatabase(QSqlDatabase &db, const QString &baseName, const QString &path)
{
    // Only an existing database file is opened: SQLite would silently create a missing one.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isReadable()) {
        qCWarning(lcDb) << "database missing:" << path;
        return OpenResult::Failed;
    }
    QString name = baseName;
    for (int n = 2; QSqlDatabase::contains(name); ++n)
        name = baseName + QLatin1Char('#') + QString::number(n);
    connectionNames_ << name;
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    url.setQuery(QStringLiteral("mode=rw"));
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db.setConnectOptions(connectOptions(busyWaitMs_));
    if (!db.open()) {
        qCWarning(lcDb) << "cannot open" << path << db.lastError().text();
        return OpenResult::Failed;
    }
    // A file that is not a database opens, then fails on its first statement; one that another
    // program holds locked through the busy wait fails there too, for another reason.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        const int code = sqliteCode(probe.lastError(), db);
        qCWarning(lcDb) << "database unusable:" << path << probe.lastError().text();
        probe = QSqlQuery();
        db.close();
        return code == SQLITE_BUSY || code == SQLITE_LOCKED ? OpenResult::Busy : OpenResult::Failed;
    }
    return OpenResult::Opened;
}

QString Tdm::writeProblem() const
{
    const QFileInfo file(databasePath_);
    if (!file.isWritable())
        return QStringLiteral("文件是只读的或当前用户没有写入权限");
    // SQLite writes a journal beside the database for every change.
    const QFileInfo folder(file.absolutePath());
    if (!folder.isWritable())
        return QStringLiteral("所在文件夹“%1”不允许写入").arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    sqlite3 *db = SqliteHandle(ADOC);
    if (db && sqlite3_db_readonly(db, "main") == 1)
        return QStringLiteral("数据库只能以只读方式打开（只读的文件系统，或文件由更新的程序版本写成）");
    return QString();
}

bool Tdm::DataModuleCreate()
{
    InitOk = true;
    AmbientTemp = QStringLiteral("25");
    DumpImporting = false;
    RealtimeOpen = false;

    if (!LocateConfigFile(RzReg, QStringLiteral("sysfile.ini"))) {
        InitOk = false;
        return false;
    }

    QString path = RzReg.ReadString(QStringLiteral("system"), QStringLiteral("database1"));
    if (!path.isEmpty() && QFileInfo(path).isRelative())
        path = ExeDir() + QLatin1Char('/') + path;
    databasePath_ = path;
    const OpenResult opened = openDatabase(ADOC, QStringLiteral("ADOC"), path);
    if (opened != OpenResult::Opened) {
        ShowInfo(opened == OpenResult::Busy ? QString::fromUtf8(kStartBusy).arg(QDir::toNativeSeparators(path))
                                            : QStringLiteral("数据库连接出错，系统自动退出"));
        InitOk = false;
        return false;
    }
    const QString copyPath = ExeDir() + QStringLiteral("/copy.db");
    const OpenResult copyOpened = openDatabase(adoccopy, QStringLiteral("adoccopy"), copyPath);
    if (copyOpened != OpenResult::Opened) {
        ShowInfo(copyOpened == OpenResult::Busy
                     ? QString::fromUtf8(kStartBusy).arg(QDir::toNativeSeparators(copyPath))
                     : QStringLiteral("数据库连接出错，系统自动退出\n无法打开第二数据库“copy.db”（%1）")
                           .arg(QDir::toNativeSeparators(copyPath)));
        InitOk = false;
        return false;
    }
    // Said once here, so that the first save does not end in a raw statement error.
    const QString unwritable = writeProblem();
    if (!unwritable.isEmpty()) {
        ShowInfo(QStringLiteral("数据库“%1”不能写入：%2。系统自动退出").arg(QDir::toNativeSeparators(path), unwritable));
        InitOk = false;
        return false;
    }
    // A database without what the start reads would only give a series of statement errors
    // and an empty account list: one message naming what is missing instead.
    const QStringList missing = MissingStartSchema(ADOC);
    if (!missing.isEmpty()) {
        ShowInfo(QStringLiteral("数据库“%1”不是本系统的完整数据库，缺少：%2。系统自动退出")
                     .arg(QDir::toNativeSeparators(path), missing.join(QStringLiteral("、"))));
        InitOk = false;
        return false;
    }
    q_show = QSqlQuery(ADOC);
    q_temp = QSqlQuery(ADOC);
    q_copy = QSqlQuery(ADOC);
    q_sxsr = QSqlQuery(ADOC);
    ADOCmd = QSqlQuery(ADOC);

    CommLog.clear();
    LoadImeSetting();

    const QString section = QStringLiteral("系统");
    Inspector = RzReg.ReadString(section, QStringLiteral("检定员"), QStringLiteral("系统管理员"));
    Reviewer = RzReg.ReadString(section, QStringLiteral("复核员"), QStringLiteral("系统管理员"));
    AmbientTemp = RzReg.ReadString(section, QStringLiteral("环境温度"), QStringLiteral("25"));
    Humidity = RzReg.ReadString(section, QStringLiteral("相对湿度"), QStringLiteral("70"));
    ComPort = RzReg.ReadInteger(section, QStringLiteral("串口"), 1);
    PidPort = RzReg.ReadInteger(section, QStringLiteral("PID串口"), 1);
    Graduation = RzReg.ReadString(section, QStringLiteral("分度号"), QStringLiteral("Pt100"));

    PressureUnits = {QStringLiteral("Pa"),    QStringLiteral("kPa"),   QStringLiteral("MPa"),
                     QStringLiteral("psi"),   QStringLiteral("bar"),   QStringLiteral("mbar"),
                     QStringLiteral("kgf/cm2"), QStringLiteral("mmH2O"), QStringLiteral("inH2O"),
                     QStringLiteral("mmHg"),  QStringLiteral("inHg")};

    if (!upgradeOldDatabase())
        InitOk = false;
    return InitOk;
}

namespace {

// Columns that came after the first databases; each is added on its own when missing.
struct UpgradeColumn {
    const char *table;
    const char *column;
    const char *type;
};
const UpgradeColumn kUpgradeColumns[] = {
    {"szwd_sublljs1", "bzzrs", "VARCHAR(20)"}, {"szwd_sublljs1", "xszrs", "VARCHAR(20)"},
    {"szwd_sublljs1", "wcrs", "VARCHAR(20)"},  {"szwd_sublljs1", "md1", "VARCHAR(20)"},
    {"szwd_sublljs1", "xsz1", "VARCHAR(20)"},  {"szwd_sublljs1", "bzz1", "VARCHAR(20)"},
    {"szwd", "bssrxh", "VARCHAR(50)"},         {"szwd", "bssrxx", "VARCHAR(50)"},
    {"szwd", "bssrsx", "VARCHAR(50)"},         {"szwd", "bsscxh", "VARCHAR(50)"},
    {"czy", "token", "TEXT"},
    {"code_counter", "began", "INTEGER"},
};

// The database's user_version from which the running numbers are stored without blanks
// around them; an older one has its stored numbers trimmed by the upgrade.
constexpr int kNumbersTrimmedVersion = 1;
// The running numbers an operator can type, all in szwd.
const char *const kTypedNumbers[] = {"zsbh", "jlbh"};

QString textColumn(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return text ? QString::fromUtf8(text) : QString();
}

// The shipped schema, built in memory from the schema files; nullptr when they cannot be read.
sqlite3 *openShippedSchema()
{
    sqlite3 *shipped = nullptr;
    if (sqlite3_open(":memory:", &shipped) != SQLITE_OK) {
        sqlite3_close(shipped);
        return nullptr;
    }
    const QStringList files = QDir(QString::fromLatin1(kSchemaFolder)).entryList(QDir::Files, QDir::Name);
    for (const QString &name : files) {
        QFile file(QString::fromLatin1(kSchemaFolder) + QLatin1Char('/') + name);
        char *error = nullptr;
        if (!file.open(QIODevice::ReadOnly)
            || sqlite3_exec(shipped, file.readAll().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            qCWarning(lcDb) << "shipped schema unusable:" << name << (error ? error : "");
            sqlite3_free(error);
            sqlite3_close(shipped);
            return nullptr;
        }
    }
    return shipped;
}

// The tables derived from the records, each with the statements that fill it again from them;
// the shipped schema's triggers keep them in step in between.
struct DerivedTable {
    QString name;
    QStringList refill;
};
QList<DerivedTable> derivedTables()
{
    const QString keyword = QStringLiteral("szwd_keyword");
    return {
        {keyword, {QStringLiteral("INSERT INTO %1 (%1) VALUES ('rebuild')").arg(QuoteIdentifier(keyword))}},
        {QStringLiteral("szwd_day_count"),
         {QStringLiteral("DELETE FROM szwd_day_count"),
          QStringLiteral("INSERT INTO szwd_day_count (djlx, day, n) SELECT djlx, substr(jdrq, 1, 10), count(*) "
                         "FROM szwd WHERE djlx IS NOT NULL AND jdrq IS NOT NULL GROUP BY 1, 2")}},
    };
}

int userVersion(sqlite3 *db)
{
    sqlite3_stmt *statement = nullptr;
    int version = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return version;
}

// The columns of a shipped index, or empty for an index the upgrade does not make (a unique
// one, which rows stored without it could break, or one on an expression).
QStringList indexColumns(sqlite3 *shipped, const QString &index)
{
    sqlite3_stmt *statement = nullptr;
    QStringList columns;
    const QByteArray name = index.toUtf8();
    if (sqlite3_prepare_v2(shipped, "SELECT name FROM pragma_index_info(?)", -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, name.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            if (sqlite3_column_type(statement, 0) == SQLITE_NULL) {
                columns.clear();
                break;
            }
            columns << textColumn(statement, 0);
        }
    }
    sqlite3_finalize(statement);
    return columns;
}

// SQL's char() of the characters StoredNumber removes.
QString sqlBlankCharacters()
{
    QStringList codes;
    for (const QChar c : NumberBlankCharacters())
        codes << QString::number(c.unicode());
    return QStringLiteral("char(%1)").arg(codes.join(QStringLiteral(", ")));
}

} // namespace

QString StoredNumber(const QString &typed)
{
    return typed.trimmed();
}

QString NumberBlankCharacters()
{
    // What QString::trimmed removes: the Unicode separators and the ASCII controls of white space.
    QString blanks;
    for (char16_t c = 0; c < 0x3001; ++c)
        if (QChar(c).isSpace())
            blanks += QChar(c);
    return blanks;
}

namespace {

// The user_version from which the counters of the numbered series are seeded.
constexpr int kCountersSeededVersion = 2;
// How long an upgrade may run before the wait popup shows, and how often the screen is
// painted while it runs.
constexpr int kQuietUpgradeMs = 200;
constexpr int kUpgradePaintMs = 50;

// A text as an SQL string literal.
QString sqlText(const QString &text)
{
    QString inner = text;
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

// The text as a GLOB pattern that matches it literally.
QString globLiteral(const QString &text)
{
    QString pattern;
    for (const QChar c : text) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('['))
            pattern += QLatin1Char('[') + c + QLatin1Char(']');
        else
            pattern += c;
    }
    return pattern;
}

// The first day of the period a series' date part names on the day.
QDate periodStart(const CodeSeries &series, const QDate &day)
{
    const QString format = QString::fromLatin1(series.dateFormat);
    if (format.isEmpty())
        return QDate(); // one series for good: it began before any day
    if (!format.contains(QStringLiteral("dd")))
        return QDate(day.year(), day.month(), 1);
    return day;
}

// Seeds the counter of the series' period `head` with the counter of its largest stored code
// (head and the counter's digits), which the numbering went on from until now; its round begins
// there, so at the series' end it goes round to the free numbers below. A period with a counter
// keeps it. A period whose largest code is the last of the series gets no counter: it starts at
// 1 and takes the lowest free number, as it did before.
QString seedStatement(const CodeSeries &series, const QString &head)
{
    const QString column = QuoteIdentifier(QString::fromLatin1(series.column));
    qint64 capacity = 1;
    for (int i = 0; i < series.width; ++i)
        capacity *= 10;
    return QStringLiteral("INSERT OR IGNORE INTO %1 (tbl, col, head, last, began) SELECT %2, %3, %4, last, last FROM "
                          "(SELECT CAST(substr(max(%5), %6) AS INTEGER) AS last FROM %7 WHERE %5 GLOB %8) "
                          "WHERE last > 0 AND last < %9")
        // One pass, so that a prefix holding "%" is taken as it is.
        .arg(QString::fromLatin1(kCodeCounterTable), sqlText(QString::fromLatin1(series.table)),
             sqlText(QString::fromLatin1(series.column)), sqlText(head), column, QString::number(head.toUcs4().size() + 1),
             QuoteIdentifier(QString::fromLatin1(series.table)),
             sqlText(globLiteral(head) + QStringLiteral("[0-9]").repeated(series.width)), QString::number(capacity - 1));
}

// The statements that seed the counters of the numbered series for their current periods:
// every series when the counters are new (countersBegan invalid), otherwise the periods that
// began by the day the counters did and were numbered above the largest stored code until now.
QStringList seedStatements(const QSqlDatabase &db, const QStringList &createdTables, const QDate &countersBegan)
{
    sqlite3 *handle = SqliteHandle(db);
    const QDate today = QDate::currentDate();
    QStringList statements;
    for (const CodeSeries *series : codeseries::kAll) {
        // A table made by this upgrade holds no codes.
        if (createdTables.contains(QString::fromLatin1(series->table)) || !hasColumn(handle, series->table, series->column))
            continue;
        if (countersBegan.isValid()) {
            const QDate start = periodStart(*series, today);
            if (start.isValid() && start > countersBegan)
                continue;
        }
        QStringList prefixes;
        if (*series->prefix) {
            prefixes << QString::fromUtf8(series->prefix);
        } else {
            QSqlQuery query(db);
            // A category table the upgrade makes has no categories yet.
            if (query.exec(QString::fromLatin1(series->prefixes)))
                while (query.next())
                    prefixes << query.value(0).toString();
        }
        QString format = QString::fromLatin1(series->dateFormat);
        format.replace(QStringLiteral("mm"), QStringLiteral("MM"));
        const QString date = format.isEmpty() ? QString() : today.toString(format);
        for (const QString &prefix : std::as_const(prefixes))
            statements << seedStatement(*series, prefix + date);
    }
    return statements;
}

} // namespace

bool Tdm::upgradeStatements(const QSqlDatabase &connection, QStringList &statements)
{
    statements.clear();
    sqlite3 *shipped = openShippedSchema();
    if (!shipped)
        return false;
    auto closeShipped = qScopeGuard([shipped] { sqlite3_close(shipped); });
    sqlite3 *db = SqliteHandle(connection);
    // The shipped schema names every table, index and trigger with its statement: a table the
    // database lacks is made by it, with its indexes; an index it lacks on a table it has is made
    // once the columns below are there; a trigger it lacks is made after them. The tables a
    // full-text table keeps its index in come with it.
    sqlite3_stmt *objects = nullptr;
    sqlite3_prepare_v2(shipped,
                       "SELECT m.type, m.name, m.tbl_name, m.sql, coalesce(l.type, '') FROM sqlite_master m "
                       "LEFT JOIN pragma_table_list l ON l.schema = 'main' AND l.name = m.name "
                       "WHERE m.sql IS NOT NULL AND m.name NOT LIKE 'sqlite_%' AND coalesce(l.type, '') <> 'shadow' "
                       "ORDER BY m.type = 'index', m.rowid",
                       -1, &objects, nullptr);
    const auto exists = [&connection](const QString &name) {
        QSqlQuery probe(connection);
        probe.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ?"));
        probe.addBindValue(name);
        return !probe.exec() || probe.next();
    };
    QStringList created, tableStatements, indexStatements, triggerStatements;
    QList<QStringList> laterIndexColumns;
    QStringList laterIndexTables;
    bool triggersMade = false;
    while (objects && sqlite3_step(objects) == SQLITE_ROW) {
        const QString type = textColumn(objects, 0), name = textColumn(objects, 1);
        const QString table = textColumn(objects, 2), sql = textColumn(objects, 3);
        const bool virtualTable = textColumn(objects, 4) == QLatin1String("virtual");
        if (type == QLatin1String("trigger")) {
            if (!exists(name)) {
                triggerStatements << sql;
                triggersMade = true;
            }
        } else if (type == QLatin1String("table") && virtualTable) {
            if (!exists(name)) {
                created << table;
                tableStatements << sql;
            }
        } else if (type == QLatin1String("table") && !hasColumn(db, table.toUtf8().constData(), nullptr)) {
            created << table;
            tableStatements << sql;
        } else if (type == QLatin1String("index") && created.contains(table)) {
            tableStatements << sql;
        } else if (type == QLatin1String("index")) {
            const QStringList columns = indexColumns(shipped, name);
            if (!exists(name) && !columns.isEmpty()) {
                indexStatements << sql;
                laterIndexColumns << columns;
                laterIndexTables << table;
            }
        }
    }
    sqlite3_finalize(objects);
    statements << tableStatements;
    // Each column on its own: a database that got some of a group's columns gets the rest.
    QStringList added;
    for (const UpgradeColumn &c : kUpgradeColumns) {
        // A table made by this upgrade has its columns already.
        if (hasColumn(db, c.table, c.column) || created.contains(QString::fromLatin1(c.table)))
            continue;
        const QString table = QString::fromLatin1(c.table), column = QString::fromLatin1(c.column);
        statements << QStringLiteral("ALTER TABLE %1 ADD %2 %3 NULL").arg(table, column, QString::fromLatin1(c.type));
        added << table + QLatin1Char('.') + column;
    }
    for (qsizetype i = 0; i < indexStatements.size(); ++i) {
        bool columnsThere = hasColumn(db, laterIndexTables.at(i).toUtf8().constData(), nullptr);
        for (const QString &column : laterIndexColumns.at(i))
            columnsThere = columnsThere
                           && (hasColumn(db, laterIndexTables.at(i).toUtf8().constData(), column.toUtf8().constData())
                               || added.contains(laterIndexTables.at(i) + QLatin1Char('.') + column));
        if (columnsThere)
            statements << indexStatements.at(i);
    }
    statements << triggerStatements;
    const int version = userVersion(db);
    // Numbers typed with blanks around them before they were trimmed on saving: the draw and the
    // check of a typed number compare them exactly.
    if (version < kNumbersTrimmedVersion) {
        // One pass over the records for all of them.
        const QString blanks = sqlBlankCharacters();
        QStringList sets, changed;
        for (const char *column : kTypedNumbers) {
            const QString trimmed = QStringLiteral("trim(%1, %2)").arg(QString::fromLatin1(column), blanks);
            sets << QString::fromLatin1(column) + QStringLiteral(" = ") + trimmed;
            changed << QString::fromLatin1(column) + QStringLiteral(" <> ") + trimmed;
        }
        statements << QStringLiteral("UPDATE szwd SET %1 WHERE %2")
                          .arg(sets.join(QStringLiteral(", ")), changed.join(QStringLiteral(" OR ")));
    }
    // Until now this database was numbered above its largest stored codes, in every period when
    // it had no counters, or in the periods that began by the day an earlier version made them:
    // the current periods' counters go on from there (after the trimming above), so that a
    // number typed near the end of a series never uses up the rest of the period.
    if (version < kCountersSeededVersion) {
        QDate countersBegan;
        const QString counters = QString::fromLatin1(kCodeCounterTable);
        if (!created.contains(counters)) {
            QSqlQuery marker(connection);
            if (marker.exec(QStringLiteral("SELECT last FROM %1 WHERE tbl = '' AND col = '' AND head = ''").arg(counters))
                && marker.next())
                countersBegan = QDate::fromString(marker.value(0).toString(), QStringLiteral("yyyyMMdd"));
        }
        // A database whose counters were there from the start (a new one) numbered by them only.
        if (created.contains(counters) || countersBegan.isValid())
            statements << seedStatements(connection, created, countersBegan);
        statements << QStringLiteral("PRAGMA user_version = %1").arg(kCountersSeededVersion);
    }
    // A table derived from the records (the keyword index, the day counts) made now, or whose
    // triggers were missing, is filled from the records as they stand at the end of the upgrade;
    // from then on its triggers keep it in step.
    for (const DerivedTable &derived : derivedTables())
        if (triggersMade || created.contains(derived.name))
            statements << derived.refill;
    return true;
}

namespace {

// A name as SQLite compares names: ASCII letters in either case are the same.
QString foldedName(const QString &name)
{
    QString folded = name;
    for (QChar &c : folded)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return folded;
}

// One object of a database's schema as SQLite knows it.
struct SchemaObject {
    QString type;  // "table", "view", "index" or "trigger"
    QString kind;  // of a table: "table", "virtual" or "shadow" (one a virtual table keeps its data in)
    QString name;
    QString table; // the table an index or trigger belongs to
    QString sql;
    bool withoutRowid = false;
    bool strict = false;
    bool operator==(const SchemaObject &) const = default;
};
// Every object of the main schema but SQLite's own, by folded name; the triggers apart, their
// names being a namespace of their own.
struct SchemaObjects {
    QHash<QString, SchemaObject> objects;
    QHash<QString, SchemaObject> triggers;
};

SchemaObjects schemaObjects(sqlite3 *db)
{
    SchemaObjects all;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT m.type, coalesce(l.type, ''), m.name, m.tbl_name, coalesce(m.sql, ''), "
                           "coalesce(l.wr, 0), coalesce(l.strict, 0) FROM sqlite_master m "
                           "LEFT JOIN pragma_table_list l ON l.schema = 'main' AND l.name = m.name "
                           "WHERE m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                           -1, &statement, nullptr)
        == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            SchemaObject object{textColumn(statement, 0), textColumn(statement, 1), textColumn(statement, 2),
                                textColumn(statement, 3), textColumn(statement, 4), sqlite3_column_int(statement, 5) != 0,
                                sqlite3_column_int(statement, 6) != 0};
            (object.type == QLatin1String("trigger") ? all.triggers : all.objects).insert(foldedName(object.name), object);
        }
    }
    sqlite3_finalize(statement);
    return all;
}

// The type affinity SQLite gives a column declared so.
QString affinityOf(const QString &declared)
{
    const QString type = declared.toUpper();
    if (type.contains(QLatin1String("INT")))
        return QStringLiteral("INTEGER");
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) || type.contains(QLatin1String("TEXT")))
        return QStringLiteral("TEXT");
    if (type.isEmpty() || type.contains(QLatin1String("BLOB")))
        return QStringLiteral("BLOB");
    if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA")) || type.contains(QLatin1String("DOUB")))
        return QStringLiteral("REAL");
    return QStringLiteral("NUMERIC");
}

// What a column's declaration decides of the values stored and of the statements that write
// them, each part in words for the operator with its value.
QList<std::pair<QString, QString>> columnShape(sqlite3 *db, const QString &table, sqlite3_stmt *column)
{
    const QString name = textColumn(column, 0);
    const char *collation = nullptr;
    int autoincrement = 0;
    sqlite3_table_column_metadata(db, "main", table.toUtf8().constData(), name.toUtf8().constData(), nullptr, &collation,
                                  nullptr, nullptr, &autoincrement);
    return {{QStringLiteral("类型"), affinityOf(textColumn(column, 1))},
            {QStringLiteral("非空"), QString::number(sqlite3_column_int(column, 2))},
            {QStringLiteral("默认值"), sqlite3_column_type(column, 3) == SQLITE_NULL ? QStringLiteral("<无>") : textColumn(column, 3)},
            {QStringLiteral("主键"), QString::number(sqlite3_column_int(column, 4))},
            {QStringLiteral("计算列"), QString::number(sqlite3_column_int(column, 5))},
            {QStringLiteral("排序规则"), QString::fromUtf8(collation ? collation : "").toUpper()},
            {QStringLiteral("自增"), QString::number(autoincrement)}};
}

// Every column of a table with its shape, by folded name.
QHash<QString, std::pair<QString, QList<std::pair<QString, QString>>>> tableColumns(sqlite3 *db, const QString &table)
{
    QHash<QString, std::pair<QString, QList<std::pair<QString, QString>>>> columns;
    sqlite3_stmt *statement = nullptr;
    const QByteArray name = table.toUtf8();
    if (sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\", dflt_value, pk, hidden FROM pragma_table_xinfo(?)", -1,
                           &statement, nullptr)
        == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, name.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(statement) == SQLITE_ROW)
            columns.insert(foldedName(textColumn(statement, 0)), {textColumn(statement, 0), columnShape(db, table, statement)});
    }
    sqlite3_finalize(statement);
    return columns;
}

// The uniqueness a table's own constraints keep (its primary key and UNIQUE columns), each as
// its kind and columns, in a fixed order.
QStringList uniqueKeys(sqlite3 *db, const QString &table)
{
    QStringList keys;
    sqlite3_stmt *indexes = nullptr;
    sqlite3_stmt *columns = nullptr;
    const QByteArray name = table.toUtf8();
    if (sqlite3_prepare_v2(db, "SELECT name, origin FROM pragma_index_list(?) WHERE origin <> 'c'", -1, &indexes, nullptr)
            == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT coalesce(name, '<expr>') FROM pragma_index_info(?) ORDER BY seqno", -1, &columns,
                              nullptr)
               == SQLITE_OK) {
        sqlite3_bind_text(indexes, 1, name.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(indexes) == SQLITE_ROW) {
            const QByteArray index = textColumn(indexes, 0).toUtf8();
            sqlite3_bind_text(columns, 1, index.constData(), -1, SQLITE_TRANSIENT);
            QStringList names;
            while (sqlite3_step(columns) == SQLITE_ROW)
                names << foldedName(textColumn(columns, 0));
            sqlite3_reset(columns);
            keys << textColumn(indexes, 1) + QLatin1Char(':') + names.join(QLatin1Char(','));
        }
    }
    sqlite3_finalize(indexes);
    sqlite3_finalize(columns);
    keys.sort();
    return keys;
}

// What kind of object the operator is told a name holds.
QString kindText(const SchemaObject &object)
{
    if (object.type == QLatin1String("view"))
        return QStringLiteral("视图");
    if (object.type == QLatin1String("index"))
        return QStringLiteral("索引");
    return object.kind == QLatin1String("virtual") ? QStringLiteral("虚拟表") : QStringLiteral("数据表");
}

bool isStartTable(const QString &table)
{
    for (const StartTable &t : kStartSchema)
        if (foldedName(table) == QLatin1String(t.table))
            return true;
    return false;
}

bool isUpgradeColumn(const QString &table, const QString &column)
{
    for (const UpgradeColumn &c : kUpgradeColumns)
        if (foldedName(table) == QLatin1String(c.table) && foldedName(column) == QLatin1String(c.column))
            return true;
    return false;
}

// The folded names of a shipped derived table and of the tables a virtual one keeps its data in.
QStringList derivedFamily(const SchemaObjects &shipped, const QString &table)
{
    QStringList names{foldedName(table)};
    for (const SchemaObject &object : shipped.objects)
        if (object.kind == QLatin1String("shadow") && foldedName(object.name).startsWith(names.first() + QLatin1Char('_')))
            names << foldedName(object.name);
    return names;
}

// The name a CREATE TRIGGER statement gives its trigger, as SQLite reads it: without its
// quotes, and without a schema's name before a dot.
QString triggerName(const QString &sql)
{
    static const QRegularExpression head(
        QStringLiteral("^\\s*CREATE\\s+(?:TEMP\\s+|TEMPORARY\\s+)?TRIGGER\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = head.match(sql);
    if (!match.hasMatch())
        return QString();
    qsizetype at = match.capturedEnd();
    const auto token = [&sql, &at] {
        QString name;
        const QChar open = at < sql.size() ? sql.at(at) : QChar();
        const QChar close = open == u'[' ? QChar(u']') : open;
        if (open == u'"' || open == u'\'' || open == u'`' || open == u'[') {
            for (++at; at < sql.size(); ++at) {
                if (sql.at(at) != close) {
                    name += sql.at(at);
                } else if (close != u']' && at + 1 < sql.size() && sql.at(at + 1) == close) {
                    name += close; // a doubled quote stands for itself
                    ++at;
                } else {
                    ++at;
                    break;
                }
            }
        } else {
            while (at < sql.size() && !sql.at(at).isSpace() && sql.at(at) != u'.' && sql.at(at) != u'(')
                name += sql.at(at++);
        }
        return name;
    };
    QString name = token();
    if (at < sql.size() && sql.at(at) == u'.') {
        ++at;
        name = token();
    }
    return name;
}

// The rows of the schema table that do not name the object their statement makes as SQLite
// knows it (a damaged byte in the type, name or table column, which the integrity check does
// not read): SQLite, and the start's upgrade, would look for the object under another name
// than its own, and a statement that drops it would leave its row behind.
QStringList misnamedSchemaRows(sqlite3 *db)
{
    QStringList rows;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(
            db,
            "SELECT m.type, m.name, coalesce(m.sql, '') FROM sqlite_master m WHERE m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND NOT ("
            "(m.type IN ('table', 'view') AND m.tbl_name = m.name AND EXISTS (SELECT 1 FROM pragma_table_list l "
            "WHERE l.schema = 'main' AND l.name = m.name AND (l.type = 'view') = (m.type = 'view'))) "
            "OR (m.type = 'index' AND EXISTS (SELECT 1 FROM pragma_index_list(m.tbl_name) i WHERE i.name = m.name)) "
            "OR m.type = 'trigger')",
            -1, &statement, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(statement);
        return {QStringLiteral("sqlite_master")};
    }
    while (sqlite3_step(statement) == SQLITE_ROW)
        rows << textColumn(statement, 1);
    sqlite3_finalize(statement);
    if (sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master WHERE type = 'trigger'", -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW)
            if (triggerName(textColumn(statement, 1)) != textColumn(statement, 0))
                rows << textColumn(statement, 0);
    sqlite3_finalize(statement);
    return rows;
}

} // namespace

QStringList ShippedSchemaConflicts(sqlite3 *db)
{
    sqlite3 *shipped = openShippedSchema();
    if (!shipped)
        return {QStringLiteral("程序自带的数据库结构无法读取")};
    auto closeShipped = qScopeGuard([shipped] { sqlite3_close(shipped); });
    // The shipped schema as the start's upgrade leaves a database: with the columns it adds.
    for (const UpgradeColumn &c : kUpgradeColumns) {
        if (!hasColumn(shipped, c.table, nullptr) || hasColumn(shipped, c.table, c.column))
            continue;
        const QByteArray add = QByteArray("ALTER TABLE ") + c.table + " ADD " + c.column + ' ' + c.type + " NULL";
        sqlite3_exec(shipped, add.constData(), nullptr, nullptr, nullptr);
    }
    QStringList conflicts;
    for (const QString &row : misnamedSchemaRows(db))
        conflicts << QStringLiteral("数据库结构表中“%1”的记录与其定义不符").arg(row);
    const SchemaObjects theirs = schemaObjects(shipped);
    const SchemaObjects mine = schemaObjects(db);
    QSet<QString> derived;
    for (const DerivedTable &table : derivedTables())
        for (const QString &name : derivedFamily(theirs, table.name))
            derived.insert(name);
    QStringList tables = theirs.objects.keys();
    tables.sort();
    for (const QString &key : std::as_const(tables)) {
        const SchemaObject &want = theirs.objects[key];
        if (want.type != QLatin1String("table") || want.kind != QLatin1String("table") || derived.contains(key))
            continue;
        const auto found = mine.objects.constFind(key);
        if (found == mine.objects.cend()) {
            // An older database lacks the tables added since; the start's upgrade makes them.
            if (isStartTable(want.name))
                conflicts << QStringLiteral("缺少表 %1").arg(want.name);
            continue;
        }
        const SchemaObject &have = found.value();
        if (have.type == QLatin1String("table") && have.kind.isEmpty())
            continue; // its row misnames it: said above
        if (have.type != QLatin1String("table") || have.kind != QLatin1String("table")) {
            conflicts << QStringLiteral("%1 是%2，不是数据表").arg(want.name, kindText(have));
            continue;
        }
        if (have.withoutRowid != want.withoutRowid || have.strict != want.strict)
            conflicts << QStringLiteral("%1 的存储方式不同").arg(want.name);
        const auto wantColumns = tableColumns(shipped, want.name);
        const auto haveColumns = tableColumns(db, have.name);
        QStringList columnNames = wantColumns.keys();
        columnNames.sort();
        for (const QString &column : std::as_const(columnNames)) {
            const auto &[shown, shape] = wantColumns.value(column);
            const auto there = haveColumns.constFind(column);
            if (there == haveColumns.cend()) {
                if (!isUpgradeColumn(want.name, column))
                    conflicts << QStringLiteral("缺少列 %1.%2").arg(want.name, shown);
                continue;
            }
            QStringList parts;
            for (qsizetype i = 0; i < shape.size(); ++i)
                if (there->second.value(i) != shape.at(i))
                    parts << QStringLiteral("%1 %2，应为 %3").arg(shape.at(i).first, there->second.value(i).second, shape.at(i).second);
            if (!parts.isEmpty())
                conflicts << QStringLiteral("列 %1.%2 的定义不同（%3）").arg(want.name, shown, parts.join(QStringLiteral("；")));
        }
        QStringList extra;
        for (auto c = haveColumns.cbegin(); c != haveColumns.cend(); ++c)
            if (!wantColumns.contains(c.key()))
                extra << c.value().first;
        extra.sort();
        for (const QString &column : std::as_const(extra))
            conflicts << QStringLiteral("多出列 %1.%2").arg(want.name, column);
        if (uniqueKeys(db, have.name) != uniqueKeys(shipped, want.name))
            conflicts << QStringLiteral("%1 的主键或唯一约束不同").arg(want.name);
    }
    return conflicts;
}

bool RebuildDerivedObjects(sqlite3 *db, QString *error, int *code)
{
    const auto fail = [error, code](const QString &why, int rc) {
        if (error)
            *error = why;
        if (code)
            *code = rc & 0xff;
        qCWarning(lcDb).noquote() << "derived objects not made again:" << why;
        return false;
    };
    sqlite3 *shipped = openShippedSchema();
    if (!shipped)
        return fail(QStringLiteral("程序自带的数据库结构无法读取"), SQLITE_OK);
    auto closeShipped = qScopeGuard([shipped] { sqlite3_close(shipped); });
    // Runs a statement; SQLITE_OK, or the failure's code with its reason in *why.
    const auto exec = [db](const QString &statement, QString *why) {
        char *message = nullptr;
        const int rc = sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, &message);
        if (rc != SQLITE_OK)
            *why = SqliteReason(sqlite3_extended_errcode(db), QString::fromUtf8(message ? message : sqlite3_errstr(rc)));
        sqlite3_free(message);
        return rc;
    };
    const auto run = [&](const QStringList &statements, const QString &object) {
        for (const QString &statement : statements) {
            QString why;
            if (const int rc = exec(statement, &why); rc != SQLITE_OK)
                return fail(QStringLiteral("%1（%2）").arg(why, object), rc);
        }
        return true;
    };
    const auto drop = [&](const SchemaObject &object) {
        return run({QStringLiteral("DROP %1 %2").arg(object.type.toUpper(), QuoteIdentifier(object.name))}, object.name);
    };
    const SchemaObjects theirs = schemaObjects(shipped);
    SchemaObjects mine = schemaObjects(db);
    // The program makes no trigger but the shipped ones, and no view: any other (a damaged one
    // among them) would change the records or the derived tables on every later write, or stand
    // where a shipped object belongs. An index not word for word a shipped one could not serve
    // the statements that name it (one made partial), or refuse rows the program writes.
    for (const SchemaObject &trigger : std::as_const(mine.triggers))
        if (theirs.triggers.value(foldedName(trigger.name)).sql != trigger.sql && !drop(trigger))
            return false;
    for (const SchemaObject &object : std::as_const(mine.objects)) {
        const bool unshipped = object.type == QLatin1String("index") && !object.sql.isEmpty()
                               && theirs.objects.value(foldedName(object.name)).sql != object.sql;
        if ((object.type == QLatin1String("view") || unshipped) && !drop(object))
            return false;
    }
    // A derived table holds nothing but what its records give: one that differs from the shipped
    // definition in anything (the tables a full-text index keeps its data in included) is made
    // again from it, and each is filled again from the records.
    mine = schemaObjects(db);
    for (const DerivedTable &derived : derivedTables()) {
        const QStringList family = derivedFamily(theirs, derived.name);
        if (!theirs.objects.contains(family.first()))
            return fail(QStringLiteral("程序自带的数据库结构缺少%1").arg(derived.name), SQLITE_OK);
        bool present = false, same = true;
        for (const QString &name : family) {
            present = present || mine.objects.contains(name);
            same = same && mine.objects.value(name) == theirs.objects.value(name);
        }
        if (!present)
            continue; // an older database: the next start's upgrade makes and fills it
        QStringList statements;
        if (!same) {
            // The table first: a full-text table takes the tables of its data with it.
            for (const QString &name : family) {
                const SchemaObject there = mine.objects.value(name, theirs.objects.value(name));
                statements << QStringLiteral("DROP TABLE IF EXISTS %1").arg(QuoteIdentifier(there.name));
            }
            statements << theirs.objects.value(family.first()).sql;
        }
        if (!run(statements + derived.refill, derived.name))
            return false;
    }
    // The shipped indexes and triggers the database lacks, where their table and its columns are
    // there (an older database gets the others from the next start's upgrade, with the columns).
    mine = schemaObjects(db);
    for (const SchemaObject &index : std::as_const(theirs.objects)) {
        if (index.type != QLatin1String("index") || index.sql.isEmpty() || mine.objects.contains(foldedName(index.name)))
            continue;
        const QByteArray table = index.table.toUtf8();
        const QStringList columns = indexColumns(shipped, index.name);
        bool columnsThere = !columns.isEmpty() && hasColumn(db, table.constData(), nullptr);
        for (const QString &column : columns)
            columnsThere = columnsThere && hasColumn(db, table.constData(), column.toUtf8().constData());
        if (columnsThere && !run({index.sql}, index.name))
            return false;
    }
    for (const SchemaObject &trigger : std::as_const(theirs.triggers))
        if (!mine.triggers.contains(foldedName(trigger.name)) && hasColumn(db, trigger.table.toUtf8().constData(), nullptr)
            && !run({trigger.sql}, trigger.name))
            return false;
    return true;
}

struct Tdm::UpgradeOutcome {
    enum Kind { Done, Busy, Failed } kind = Done;
    QString why;              // what the user is told when it failed
    QStringList statements;   // what was done
};

Tdm::UpgradeOutcome Tdm::runUpgrade(const QString &databaseName, const QString &options)
{
    static QAtomicInt serial;
    const QString name = QStringLiteral("upgrade#%1").arg(serial.fetchAndAddRelaxed(1));
    UpgradeOutcome outcome;
    const auto failed = [&](const QSqlError &error, const QSqlDatabase &db, const QString &statement = QString()) {
        const int code = sqliteCode(error, db);
        outcome.kind = code == SQLITE_BUSY || code == SQLITE_LOCKED ? UpgradeOutcome::Busy : UpgradeOutcome::Failed;
        const QString said = SqliteReason(code, error.databaseText().isEmpty() ? error.text() : error.databaseText());
        outcome.why = code == SQLITE_FULL || statement.isEmpty() ? said : said + QStringLiteral("（") + statement + QStringLiteral("）");
        qCWarning(lcDb) << "upgrade failed:" << error.text() << statement;
    };
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databaseName);
        db.setConnectOptions(options);
        if (!db.open()) {
            failed(db.lastError(), db);
        } else {
            // One transaction: a start that is cut off half-way leaves the database as it was, and
            // the next start does all of it. The write lock is taken first (waiting out another
            // writer), and what is missing is decided again under it, so a program that upgraded
            // meanwhile leaves nothing to do.
            QSqlQuery query(db);
            bool ok = query.exec(QStringLiteral("BEGIN IMMEDIATE"));
            if (!ok)
                failed(query.lastError(), db);
            // Reading the schema table under the lock brings the connection's picture of the
            // schema up to date with what another program committed.
            if (ok && !(ok = query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))))
                failed(query.lastError(), db);
            query.finish();
            if (ok && !(ok = upgradeStatements(db, outcome.statements))) {
                outcome.kind = UpgradeOutcome::Failed;
                outcome.why = QStringLiteral("程序自带的数据库结构无法读取");
            }
            for (qsizetype i = 0; ok && i < outcome.statements.size(); ++i) {
                if (!(ok = query.exec(outcome.statements.at(i))))
                    failed(query.lastError(), db, outcome.statements.at(i));
                query.finish();
            }
            if (ok && !(ok = query.exec(QStringLiteral("COMMIT"))))
                failed(query.lastError(), db);
            if (!ok)
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            query = QSqlQuery();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return outcome;
}

bool Tdm::upgradeOldDatabase()
{
    const QString path = QDir::toNativeSeparators(databasePath_);
    const auto stop = [&](const QString &why) {
        ShowInfo(QStringLiteral("数据库“%1”升级失败：%2。本系统没有对它作任何改动。系统自动退出").arg(path, why));
        return false;
    };
    QStringList statements;
    if (!upgradeStatements(ADOC, statements))
        return stop(QStringLiteral("程序自带的数据库结构无法读取"));
    if (statements.isEmpty())
        return true; // a look without a lock: nothing to add, nothing written
    // The transaction runs on a connection of its own in a worker thread; this one waits for it,
    // keeping the screen painted and showing the wait popup when it takes a while (a large
    // database's numbers are trimmed once, in seconds), so the start never shows nothing.
    UpgradeOutcome outcome;
    const QString name = ADOC.databaseName(), options = connectOptions(busyWaitMs_);
    std::unique_ptr<QThread> worker(QThread::create([&outcome, name, options] { outcome = runUpgrade(name, options); }));
    worker->start();
    if (!worker->wait(QDeadlineTimer(kQuietUpgradeMs))) {
        ShowWait(QString::fromUtf8(kUpgradeWait));
        while (!worker->wait(QDeadlineTimer(kUpgradePaintMs)))
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        HideWait();
    }
    switch (outcome.kind) {
    case UpgradeOutcome::Busy:
        ShowInfo(QString::fromUtf8(kStartBusy).arg(path));
        return false;
    case UpgradeOutcome::Failed:
        return stop(outcome.why);
    case UpgradeOutcome::Done:
        break;
    }
    // This connection reads the schema the upgrade made before its next statement (a statement
    // prepared on the old picture of a table could fail).
    QSqlQuery refresh(ADOC);
    if (!refresh.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        return stop(SqliteReason(sqliteCode(refresh.lastError(), ADOC), refresh.lastError().databaseText()));
    qCInfo(lcDb) << "upgraded an older database:" << outcome.statements;
    return true;
}

void Tdm::reportSqlError(const QSqlQuery &query, const QString &statement)
{
    qCWarning(lcDb) << "statement failed:" << query.lastError().text() << statement;
    // A busy database or a full disk is no fault of the statement: say what it is instead.
    if (tellTrouble(sqliteCode(query.lastError(), ADOC), ADOC))
        return;
    Ui().sqlError(statement);
}

void Tdm::SetBusyWait(int milliseconds)
{
    busyWaitMs_ = milliseconds;
    for (const QSqlDatabase &db : {ADOC, adoccopy})
        if (sqlite3 *handle = SqliteHandle(db))
            sqlite3_busy_timeout(handle, milliseconds);
}

bool Tdm::OpenQuery(QSqlQuery &query, const QString &statement, const QVariantList &params)
{
    if (run(query, statement, params))
        return true;
    reportSqlError(query, statement);
    return false;
}

bool Tdm::OpenIds(const QString &statement, const QVariantList &params, QVector<qint64> &ids)
{
    ids.clear();
    sqlite3 *db = SqliteHandle(ADOC);
    sqlite3_stmt *prepared = nullptr;
    const QByteArray sql = statement.toUtf8();
    bool ok = db && sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &prepared, nullptr) == SQLITE_OK;
    for (int i = 0; ok && i < params.size(); ++i) {
        const QVariant &value = params.at(i);
        int bound = SQLITE_OK;
        if (value.isNull()) {
            bound = sqlite3_bind_null(prepared, i + 1);
        } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong
                   || value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::Bool) {
            bound = sqlite3_bind_int64(prepared, i + 1, value.toLongLong());
        } else if (value.typeId() == QMetaType::Double) {
            bound = sqlite3_bind_double(prepared, i + 1, value.toDouble());
        } else {
            const QByteArray text = value.toString().toUtf8();
            bound = sqlite3_bind_text(prepared, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        ok = bound == SQLITE_OK;
    }
    int step = SQLITE_ROW;
    while (ok && (step = sqlite3_step(prepared)) == SQLITE_ROW)
        ids << sqlite3_column_int64(prepared, 0);
    ok = ok && step == SQLITE_DONE;
    sqlite3_finalize(prepared);
    if (ok)
        return true;
    // Run again the usual way, which says what failed (a busy database, a full disk, the
    // statement) and reads the ids when it went through this time.
    ids.clear();
    QSqlQuery query(ADOC);
    query.setForwardOnly(true);
    if (!OpenQuery(query, statement, params))
        return false;
    while (query.next())
        ids << query.value(0).toLongLong();
    return true;
}

bool Tdm::ExecSql(const QString &statement, const QVariantList &params)
{
    if (run(ADOCmd, statement, params)) {
        ADOCmd.finish();
        return true;
    }
    reportSqlError(ADOCmd, statement);
    return false;
}

bool Tdm::ExecSqlOn(QSqlDatabase db, const QString &statement, const QVariantList &params)
{
    QSqlQuery query(db);
    if (run(query, statement, params))
        return true;
    reportSqlError(query, statement);
    return false;
}

bool Tdm::IsSafeIdentifier(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

QString Tdm::NextDatedCode(const QString &prefix, const QString &table, const QString &column, int width,
                           const QString &dateFormat, const QDate &today, CodeUse use)
{
    // The date format is written the old way ("yymmdd": mm is the month).
    QString qtFormat = dateFormat;
    qtFormat.replace(QStringLiteral("mm"), QStringLiteral("MM"));
    const QString head = prefix + (dateFormat.isEmpty() ? QString() : today.toString(qtFormat));
    if (!IsSafeIdentifier(table) || !IsSafeIdentifier(column) || width < 1 || width > 9) {
        qCWarning(lcDb) << "bad numbering target" << table << column << width;
        return QString();
    }
    qint64 capacity = 1;
    for (int i = 0; i < width; ++i)
        capacity *= 10;
    // The counter goes on from the last number it drew for this prefix and period, so a number
    // typed by hand (even the last of the series) never stops the numbering: the lowest free
    // number above it is taken, and a drawn number is never handed out again, even after its
    // record is deleted. The numbers from the one its round began at up to the last it drew have
    // all been handed out or were taken when it passed them; at the series' end it goes round to
    // the free numbers below that beginning (the counter of an upgraded database began above the
    // largest code stored then, so those below were never drawn by it) and is full only when it
    // comes back to where it began.
    const QString counterTable = QString::fromLatin1(kCodeCounterTable);
    QSqlQuery query(ADOC);
    if (!OpenQuery(query, QStringLiteral("select last, began from %1 where tbl=? and col=? and head=?").arg(counterTable),
                   {table, column, head}))
        return QString();
    // Nothing drawn for this period yet: a round from 1, the lowest free number.
    QList<std::pair<qint64, qint64>> ranges{{1, capacity - 1}};
    qint64 began = 1;
    if (query.next()) {
        const qint64 last = query.value(0).toLongLong();
        // A counter kept before its round was recorded: taken as begun at its last number.
        began = query.value(1).isNull() ? last : query.value(1).toLongLong();
        if (began <= last)
            ranges = {{last + 1, capacity - 1}, {1, began - 1}};
        else // gone round already: up to where it began
            ranges = {{last + 1, began - 1}};
    }
    query.finish();
    // The period's stored codes, in one pass.
    QSet<qint64> taken;
    QSqlQuery stored(ADOC);
    if (!OpenQuery(stored, QStringLiteral("select %1 from %2 where %1 glob ?").arg(QuoteIdentifier(column), QuoteIdentifier(table)),
                   {globLiteral(head) + QStringLiteral("[0-9]").repeated(width)}))
        return QString();
    while (stored.next())
        taken.insert(stored.value(0).toString().right(width).toLongLong());
    stored.finish();
    for (const auto &[from, to] : std::as_const(ranges)) {
        for (qint64 next = std::max<qint64>(from, 1); next <= std::min(to, capacity - 1); ++next) {
            if (taken.contains(next))
                continue;
            if (use == CodeUse::Draw
                && !ExecSql(QStringLiteral("insert into %1 (tbl, col, head, last, began) values (?, ?, ?, ?, ?) "
                                           "on conflict (tbl, col, head) do update set last=excluded.last, "
                                           "began=coalesce(began, excluded.began)")
                                .arg(counterTable),
                            {table, column, head, next, began}))
                return QString();
            return head + QStringLiteral("%1").arg(next, width, 10, QLatin1Char('0'));
        }
    }
    // A full counter is refused.
    failureTold = true;
    ShowInfo(QStringLiteral("编号 %1 的流水号已用完（最多 %2 个），无法生成新的编号！").arg(head).arg(capacity - 1));
    return QString();
}

QString Tdm::NextCode(const QString &prefix, const QString &table, const QString &column, int width, CodeUse use)
{
    return NextDatedCode(prefix, table, column, width, QString(), QDate::currentDate(), use);
}

QString Tdm::NextSeriesCode(const CodeSeries &series, const QDate &today, CodeUse use, const QString &categoryPrefix)
{
    const QString prefix = *series.prefix ? QString::fromUtf8(series.prefix) : categoryPrefix;
    return NextDatedCode(prefix, QString::fromLatin1(series.table), QString::fromLatin1(series.column), series.width,
                         QString::fromLatin1(series.dateFormat), today, use);
}

int Tdm::NextId(const QString &table)
{
    if (!IsSafeIdentifier(table))
        return 0;
    if (!OpenQuery(q_sxsr, QStringLiteral("select coalesce(max(id), 0) + 1 from %1").arg(QuoteIdentifier(table))) || !q_sxsr.next())
        return 0;
    const int id = q_sxsr.value(0).toInt();
    q_sxsr.finish();
    return id;
}

void Tdm::CopyRecordFields(const QSqlRecord &source, QSqlRecord &target)
{
    static const QStringList kept{QStringLiteral("id"), QStringLiteral("zsbh"), QStringLiteral("jlbh"),
                                  QStringLiteral("jdrq"), QStringLiteral("jsrq"), QStringLiteral("jdjl")};
    for (int i = 0; i < source.count(); ++i) {
        const QString name = source.fieldName(i);
        if (kept.contains(name, Qt::CaseInsensitive))
            continue;
        const int at = target.indexOf(name);
        if (at >= 0)
            target.setValue(at, source.isNull(i) ? QVariant() : QVariant(source.value(i).toString()));
    }
}

void Tdm::PumpWait(int milliseconds)
{
    PumpDelay(milliseconds);
}

void Tdm::LoadImeSetting()
{
    ImeName = RzReg.ReadString(QStringLiteral("system"), QStringLiteral("srf"));
}

void Tdm::LoadGridWidths(const QString &form, QTableView *grid)
{
    if (!grid || !grid->model())
        return;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        const int width = RzReg.ReadInteger(form, grid->objectName() + QString::number(c), 0);
        if (width > 0)
            grid->setColumnWidth(c, width);
        else if (!grid->horizontalHeader()->isHidden())
            // Until the user sizes a column, it is at least as wide as its title.
            grid->setColumnWidth(c, std::max(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c)));
    }
}

void Tdm::SaveGridWidths(const QString &form, QTableView *grid)
{
    if (!grid || !grid->model())
        return;
    QList<QPair<QString, QString>> values;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        values.append({grid->objectName() + QString::number(c), QString::number(grid->columnWidth(c))});
    RzReg.WriteValues(form, values);
}

bool Tdm::ExportGridToXls(QTableView *grid)
{
    QAbstractItemModel *model = grid ? grid->model() : nullptr;
    if (!model)
        return false;
    QString path = Ui().saveFileName(QStringLiteral("导出数据"), ExeDir(), QStringLiteral("Excel 工作簿 (*.xlsx)"));
    if (path.isEmpty())
        return false;
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    // A lazily read list holds only the rows scrolled to so far; the file gets them all.
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    QStringList titles;
    QVector<int> widths, columns;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        columns << c;
        titles << model->headerData(c, Qt::Horizontal).toString();
        widths << grid->columnWidth(c);
    }
    QVector<QVector<QVariant>> rows;
    rows.reserve(model->rowCount());
    for (int r = 0; r < model->rowCount(); ++r) {
        QVector<QVariant> row;
        for (int c : std::as_const(columns))
            row << model->data(model->index(r, c), Qt::DisplayRole);
        rows << row;
    }
    QString error;
    if (!WriteXlsxTable(path, titles, widths, rows, &error)) {
        qCWarning(lcDb) << "grid export failed:" << error;
        ShowInfo(QStringLiteral("导出数据失败..."));
        return false;
    }
    if (ConfirmYesNo(QStringLiteral("数据导出成功,是否要打开该文件?")))
        Ui().openDocument(path);
    return true;
}

bool Tdm::OpenVerifyingUnit(QSqlQuery &query, int id)
{
    return OpenQuery(query, QStringLiteral("select * from jddwxx where id=?"), {id});
}

QString Tdm::SignalModeText(const QString &signalName, const QString &code)
{
    if (signalName.contains(QStringLiteral("热电偶"))) {
        if (code == QLatin1String("1")) return QStringLiteral("恒定温度");
        if (code == QLatin1String("2")) return QStringLiteral("内部补偿");
        if (code == QLatin1String("3")) return QStringLiteral("外部补偿");
    } else if (signalName.contains(QStringLiteral("电阻"))) {
        if (code == QLatin1String("1")) return QStringLiteral("二线制");
        if (code == QLatin1String("2")) return QStringLiteral("三线制");
        if (code == QLatin1String("3")) return QStringLiteral("四线制");
    } else if (signalName.contains(QStringLiteral("电流"))) {
        if (code == QLatin1String("1")) return QStringLiteral("内部供电 带24V");
        if (code == QLatin1String("2")) return QStringLiteral("外部供电");
    }
    return QString();
}

void Tdm::ReorderByGrid(QTableView *grid, SqlListModel *model)
{
    if (!grid || !model || model->rowCount() == 0)
        return;
    QHeaderView *header = grid->horizontalHeader();
    QList<SortMark> marks;
    const int section = header->isSortIndicatorShown() ? header->sortIndicatorSection() : -1;
    if (section >= 0 && section < model->columnCount())
        marks.append({QuoteIdentifier(model->record().fieldName(section)), header->sortIndicatorOrder() == Qt::AscendingOrder});
    const QString statement = ReorderStatement(model->statement(), marks);
    if (!marks.isEmpty())
        header->setSortIndicator(section, marks.first().up ? Qt::AscendingOrder : Qt::DescendingOrder);
    model->open(statement, model->params());
}
