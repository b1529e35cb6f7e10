// Numbering on a database upgraded from an older one (no counters yet, numbered above its
// largest stored code): the upgrade seeds each series' counter for its current period with the
// largest number stored before it, so a number typed near the end of the series as the first
// after the upgrade neither takes the draws to the series' last number nor uses the period up;
// and one stored near the end before the upgrade leaves the series going round to the numbers
// the older program left free. One row per numbered series, each drawn the way its window or
// store draws it.
#include "asset_records.h"
#include "asset_register.h"
#include "business_editors.h"
#include "code_series.h"
#include "dblink.h"
#include "notebook_records.h"
#include "orders.h"
#include "record_store.h"
#include "records_fixture.h"
#include "settlements.h"
#include "task_records.h"
#include "test_env.h"
#include "test_registry.h"

#include <QSqlDatabase>
#include <QTest>

#include <functional>
#include <sqlite3.h>

using namespace fixture;

namespace {

// A category of assets, whose code prefixes its assets' numbers.
const QString kCategory = QStringLiteral("YQ");

struct SeriesRow {
    const CodeSeries *series;
    QString prefix;                              // the series' prefix (a category's for assets)
    std::function<bool(const QString &)> type;   // stores a number typed by hand
    std::function<QString()> next;               // stores a record numbered as the program does
};

// The period's head of a series today: prefix and date part.
QString headOf(const SeriesRow &row)
{
    QString format = QString::fromLatin1(row.series->dateFormat);
    format.replace(QStringLiteral("mm"), QStringLiteral("MM"));
    return row.prefix + (format.isEmpty() ? QString() : QDate::currentDate().toString(format));
}

QString numbered(const SeriesRow &row, int counter)
{
    return headOf(row) + QStringLiteral("%1").arg(counter, row.series->width, 10, QLatin1Char('0'));
}

// The counter before the series' last: 998, or 9998 for four digits.
int nearTheEnd(const SeriesRow &row)
{
    int capacity = 1;
    for (int i = 0; i < row.series->width; ++i)
        capacity *= 10;
    return capacity - 2;
}

// The period's numbers stored more than once.
int storedTwice(const SeriesRow &row)
{
    return scalar(QStringLiteral("select count(*) - count(distinct %2) from %1 where %2 like ?").arg(row.series->table,
                                                                                                   row.series->column),
                  {headOf(row) + QLatin1Char('%')})
        .toInt();
}

bool storeNumber(const CodeSeries &series, const QString &number)
{
    return dm->ExecSql(QStringLiteral("insert into %1 (%2) values (?)").arg(series.table, series.column), {number});
}

// A save that draws its number inside its transaction, as the business and asset windows do.
std::function<QString()> drawnBy(const CodeSeries &series, std::function<QString()> draw)
{
    return [&series, draw] {
        DbTransaction transaction(dm->ADOC);
        const QString number = draw();
        if (number.isEmpty() || !storeNumber(series, number) || !transaction.commit())
            return QString();
        return number;
    };
}

// A number only proposed (the task editor, the uploads): stored as proposed.
std::function<QString()> proposedBy(const CodeSeries &series, std::function<QString()> propose)
{
    return [&series, propose] {
        const QString number = propose();
        return !number.isEmpty() && storeNumber(series, number) ? number : QString();
    };
}

std::function<bool(const QString &)> typedInto(const CodeSeries &series)
{
    return [&series](const QString &number) { return storeNumber(series, number); };
}

// The verification record store: a record saved with its proposed numbers or a typed one.
VerificationConfig recordConfig()
{
    VerificationConfig config;
    config.djlx = QStringLiteral("数字温度");
    config.fields = CommonEditorFields();
    return config;
}

QString saveRecord(const QString &column, const QString &typed = QString())
{
    RecordStore store(recordConfig());
    VerificationRecord record;
    if (!store.LoadRecord(record, 0, 0, QDateTime::currentDateTime(), DefaultsFromDataModule()))
        return QString();
    record.setText(QStringLiteral("sbmc"), QStringLiteral("温度显示仪"));
    record.standards->appendRow({QStringLiteral("标准"), "QK-4", "B1", "0~100", "0.02", "Z1", "2099-01-01"});
    if (!typed.isEmpty())
        record.setText(column, typed);
    return store.SaveRecord(record) ? record.text(column) : QString();
}

// The order window: a new order saved with its proposed number or a typed one.
QString saveOrder(const QString &typed = QString())
{
    Tfmjdddbj editor;
    if (!editor.Load())
        return QString();
    editor.form->setText(QStringLiteral("khmc"), QStringLiteral("甲"));
    editor.setOrderLines({{0, "A", "压力表", "", "", "", "", 100, ""}});
    if (!typed.isEmpty())
        editor.form->setText(QStringLiteral("bh"), typed);
    return editor.Save() ? editor.row.value(QStringLiteral("bh")).toString() : QString();
}

QList<SeriesRow> seriesRows()
{
    using namespace codeseries;
    const auto prefix = [](const CodeSeries &s) { return QString::fromUtf8(s.prefix); };
    QList<SeriesRow> rows;
    rows << SeriesRow{&kCertificate, prefix(kCertificate),
                      [](const QString &n) { return saveRecord(QStringLiteral("zsbh"), n) == n; },
                      [] { return saveRecord(QStringLiteral("zsbh")); }};
    rows << SeriesRow{&kRecord, prefix(kRecord), [](const QString &n) { return saveRecord(QStringLiteral("jlbh"), n) == n; },
                      [] { return saveRecord(QStringLiteral("jlbh")); }};
    rows << SeriesRow{&kOrder, prefix(kOrder), [](const QString &n) { return saveOrder(n) == n; }, [] { return saveOrder(); }};
    rows << SeriesRow{&kCustomer, prefix(kCustomer), typedInto(kCustomer),
                      drawnBy(kCustomer, [] { return NextCustomerNumber(CodeUse::Draw); })};
    rows << SeriesRow{&kReceipt, prefix(kReceipt), typedInto(kReceipt),
                      drawnBy(kReceipt, [] { return NextSettlementNumber(Settlement::Receipt, QDate::currentDate(), CodeUse::Draw); })};
    rows << SeriesRow{&kInvoice, prefix(kInvoice), typedInto(kInvoice),
                      drawnBy(kInvoice, [] { return NextSettlementNumber(Settlement::Invoice, QDate::currentDate(), CodeUse::Draw); })};
    rows << SeriesRow{&kAsset, kCategory, typedInto(kAsset),
                      drawnBy(kAsset, [] { return NextAssetNumber(kCategory, QDate::currentDate(), CodeUse::Draw); })};
    rows << SeriesRow{&kMaintenance, prefix(kMaintenance), typedInto(kMaintenance),
                      drawnBy(kMaintenance, [] { return NextRecordNumber(RecordKind::Maintenance, QDate::currentDate(), CodeUse::Draw); })};
    rows << SeriesRow{&kSending, prefix(kSending), typedInto(kSending),
                      drawnBy(kSending, [] { return NextRecordNumber(RecordKind::Sending, QDate::currentDate(), CodeUse::Draw); })};
    rows << SeriesRow{&kRepair, prefix(kRepair), typedInto(kRepair),
                      drawnBy(kRepair, [] { return NextRecordNumber(RecordKind::Repair, QDate::currentDate(), CodeUse::Draw); })};
    rows << SeriesRow{&kTaskCertificate, prefix(kTaskCertificate), typedInto(kTaskCertificate),
                      proposedBy(kTaskCertificate, [] { return taskrecords::NewCertificateNumber(); })};
    rows << SeriesRow{&kTaskRecord, prefix(kTaskRecord), typedInto(kTaskRecord),
                      proposedBy(kTaskRecord, [] { return taskrecords::NewRecordNumber(); })};
    rows << SeriesRow{&kNotebook, prefix(kNotebook), typedInto(kNotebook), [] {
                          const int id = notebookrecords::AppendMemoryNotebook(QStringLiteral("QK-SIM"));
                          return id > 0 ? scalar(QStringLiteral("select sbbh from jlb where id=?"), {id}).toString() : QString();
                      }};
    rows << SeriesRow{&kUploadedTask, prefix(kUploadedTask), typedInto(kUploadedTask),
                      proposedBy(kUploadedTask, [] { return dm->NextSeriesCode(codeseries::kUploadedTask); })};
    return rows;
}

// The database as an older installation left it: no counters (and no user_version), its
// series numbered above their largest stored numbers, today's up to 003 and any `more`, the
// asset category kCategory; and the shipped database lacks the columns the start adds.
bool makeOlderDatabase(const QString &path, const SeriesRow &row, const QList<int> &more = {})
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return false;
    QStringList statements{QStringLiteral("DROP TABLE code_counter"), QStringLiteral("PRAGMA user_version = 0"),
                           QStringLiteral("INSERT INTO sbfl (fldm, flmc) VALUES ('%1', '仪器')").arg(kCategory)};
    for (const int counter : QList<int>{1, 2, 3} + more)
        statements << QStringLiteral("INSERT INTO %1 (%2) VALUES ('%3')")
                          .arg(row.series->table, row.series->column, numbered(row, counter));
    bool ok = true;
    for (const QString &statement : std::as_const(statements))
        ok = ok && sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// One row per numbered series.
void seriesData()
{
    QTest::addColumn<int>("row");
    const QList<SeriesRow> rows = seriesRows();
    QCOMPARE(qsizetype(rows.size()), qsizetype(std::size(codeseries::kAll)));
    for (int i = 0; i < rows.size(); ++i) {
        const CodeSeries &s = *rows.at(i).series;
        QTest::newRow(QStringLiteral("%1.%2 %3").arg(s.table, s.column, headOf(rows.at(i))).toUtf8().constData()) << i;
    }
}

} // namespace

class TestUpgradedNumbering : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typedNumberNearTheEndLeavesTheSeriesGoing_data() { seriesData(); }
    void numberNearTheEndStoredBeforeTheUpgrade_data() { seriesData(); }

    // The older database's series goes on from its largest stored number 003: a number typed as
    // "…998" first after the upgrade is kept, and the next two records get 004 and 005 (before,
    // they got 999 and then "流水号已用完" for the rest of the period, or for good).
    void typedNumberNearTheEndLeavesTheSeriesGoing()
    {
        QFETCH(int, row);
        const SeriesRow series = seriesRows().at(row);
        TestEnv env(TestEnv::NotStarted);
        QVERIFY(makeOlderDatabase(env.path(QStringLiteral("DB.db")), series));
        QVERIFY(env.startDataModule());

        const QString typed = numbered(series, nearTheEnd(series));
        QVERIFY(series.type(typed));
        QCOMPARE(series.next(), numbered(series, 4));
        QCOMPARE(series.next(), numbered(series, 5));
        QCOMPARE(scalar(QStringLiteral("select count(*) from %1 where %2=?").arg(series.series->table, series.series->column),
                        {typed})
                     .toInt(),
                 1);
        QCOMPARE(env.seam.infos, QStringList());
        QCOMPARE(env.seam.sqlErrors, QStringList());
    }

    // The older database already holds "…998" in the current period (typed with the older
    // program): the upgrade seeds the counter there, the next record gets 999, and the ones
    // after it go round to the lowest numbers no record holds, 004 and 005 (before, "流水号已用完"
    // for the rest of the period, or for good), none handed out twice.
    void numberNearTheEndStoredBeforeTheUpgrade()
    {
        QFETCH(int, row);
        const SeriesRow series = seriesRows().at(row);
        TestEnv env(TestEnv::NotStarted);
        QVERIFY(makeOlderDatabase(env.path(QStringLiteral("DB.db")), series, {nearTheEnd(series)}));
        QVERIFY(env.startDataModule());

        QCOMPARE(series.next(), numbered(series, nearTheEnd(series) + 1));
        QCOMPARE(series.next(), numbered(series, 4));
        QCOMPARE(series.next(), numbered(series, 5));
        // A number typed meanwhile is passed over.
        QVERIFY(series.type(numbered(series, 6)));
        QCOMPARE(series.next(), numbered(series, 7));
        QCOMPARE(storedTwice(series), 0);
        QCOMPARE(env.seam.infos, QStringList());
        QCOMPARE(env.seam.sqlErrors, QStringList());
    }
};

QK_TEST(TestUpgradedNumbering)
#include "test_upgraded_numbers.moc"
