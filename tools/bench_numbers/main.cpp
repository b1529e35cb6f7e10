// Times what the certificate and record numbers cost over a generated database of 1,000,000
// szwd records: the check that a typed number is no other record's (exact on the stored,
// trimmed numbers, with the column's index; and, for comparison, the comparison of trimmed
// texts that reads every record), saving a record with drawn and with typed numbers, and the
// start that trims the numbers an older database stored with blanks (once) and the starts after
// it. Usage: bench_numbers [records] [folder of DB.db and copy.db] (the folder defaults to the
// database build of this build tree).
#include "bench_database.h"
#include "bench_seam.h"
#include "dblink.h"
#include "publicfun.h"
#include "record_store.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kDefaultRecords = 1000000;
constexpr int kRuns = 15;

double elapsedMs(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The median and the smallest of kRuns runs, in ms; a run returning false stops the benchmark.
bool measure(const char *what, const std::function<bool(int run)> &step)
{
    std::vector<double> times;
    QElapsedTimer timer;
    for (int run = 0; run < kRuns; ++run) {
        timer.restart();
        if (!step(run)) {
            std::fprintf(stderr, "%s failed\n", what);
            return false;
        }
        times.push_back(elapsedMs(timer));
    }
    std::sort(times.begin(), times.end());
    std::printf("%-58s median %8.3f ms (min %8.3f)\n", what, times.at(times.size() / 2), times.front());
    return true;
}

// A laboratory's years of records, 900 certificates a day and 9000 records a month, every
// hundredth number stored with a blank after it as an older version let it be typed.
bool generate(int records)
{
    QSqlDatabase db = dm->ADOC;
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("insert into szwd (djlx, zsbh, jlbh, sbmc, jdrq) values (?,?,?,?,?)"));
    const QDate today = QDate::currentDate();
    for (int i = 0; i < records; ++i) {
        const QDate day = today.addDays(-(i / 900));
        const QString blank = i % 100 == 0 ? QStringLiteral(" ") : QString();
        insert.addBindValue(QStringLiteral("数字温度"));
        insert.addBindValue(QStringLiteral("JDZ") + day.toString(QStringLiteral("yyMMdd"))
                            + QStringLiteral("%1").arg(i % 900 + 1, 3, 10, QLatin1Char('0')) + blank);
        insert.addBindValue(QStringLiteral("J%1%2").arg(100000 + i / 9000).arg(i % 9000 + 1, 4, 10, QLatin1Char('0')) + blank);
        insert.addBindValue(QStringLiteral("温度显示仪"));
        insert.addBindValue(StoredDateTime(QDateTime(day, QTime(9, 0))));
        if (!insert.exec())
            return false;
    }
    return db.commit();
}

// The statement's single number, or -1 when it failed.
qint64 scalarQuery(const QString &statement, const QVariantList &params = {})
{
    QSqlQuery query(dm->ADOC);
    return dm->OpenQuery(query, statement, params) && query.next() ? query.value(0).toLongLong() : -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchSeam seam;
    const int records = argc > 1 ? std::max(1, atoi(argv[1])) : kDefaultRecords;
    const QString templates = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(QK_DB_TEMPLATE_DIR);

    QTemporaryDir dir;
    QElapsedTimer timer;
    {
        Tdm first;
        if (!StartScratchDataModule(dir, first, templates)) {
            std::fprintf(stderr, "cannot start the data module\n");
            return 1;
        }
        timer.start();
        if (!generate(records)) {
            std::fprintf(stderr, "cannot generate records\n");
            return 1;
        }
        // As an older database: numbers stored with blanks, not yet trimmed.
        if (!dm->ExecSql(QStringLiteral("PRAGMA user_version = 0")))
            return 1;
        std::printf("generated %d records in %.0f ms\n", records, elapsedMs(timer));
    }

    // The start that trims the stored numbers, then the starts that find nothing to do.
    std::vector<double> starts;
    for (int run = 0; run < 4; ++run) {
        Tdm data;
        dm = &data;
        timer.restart();
        if (!data.DataModuleCreate()) {
            std::fprintf(stderr, "start failed\n");
            return 1;
        }
        starts.push_back(elapsedMs(timer));
    }
    std::printf("%-58s %8.1f ms\n", "start trimming the stored numbers (once)", starts.front());
    std::printf("%-58s %8.1f ms\n", "start with nothing to upgrade", *std::min_element(starts.begin() + 1, starts.end()));

    Tdm data;
    dm = &data;
    if (!data.DataModuleCreate())
        return 1;
    // The start trimmed every number: none is left with a blank.
    if (scalarQuery(QStringLiteral("select count(*) from szwd")) != records
        || scalarQuery(QStringLiteral("select count(*) from szwd where zsbh like '% ' or jlbh like '% '")) != 0) {
        std::fprintf(stderr, "the start left numbers untrimmed or records missing\n");
        return 1;
    }
    // The numbers typed are those of a record in the middle, as generated: each check finds it
    // once (a new record's id 0 is no record's).
    const int middle = records / 2;
    const QString day = QDate::currentDate().addDays(-(middle / 900)).toString(QStringLiteral("yyMMdd"));
    const QVariantList typedZsbh{QStringLiteral("JDZ%1%2").arg(day).arg(middle % 900 + 1, 3, 10, QLatin1Char('0')), 0};
    const QVariantList typedJlbh{QStringLiteral("J%1%2").arg(100000 + middle / 9000).arg(middle % 9000 + 1, 4, 10, QLatin1Char('0')), 0};
    bool ok = measure("number check, exact on the index (now), zsbh + jlbh", [&](int) {
        return scalarQuery(QStringLiteral("select exists (select 1 from szwd where zsbh=? and id<>?)"), typedZsbh) == 1
               && scalarQuery(QStringLiteral("select exists (select 1 from szwd where jlbh=? and id<>?)"), typedJlbh) == 1;
    });
    ok = ok && measure("number check, trim() of every record (before), zsbh + jlbh", [&](int) {
        return scalarQuery(QStringLiteral("select count(*) from szwd where trim(zsbh)=? and id<>?"), typedZsbh) == 1
               && scalarQuery(QStringLiteral("select count(*) from szwd where trim(jlbh)=? and id<>?"), typedJlbh) == 1;
    });

    VerificationConfig config;
    config.djlx = QStringLiteral("数字温度");
    config.fields = CommonEditorFields();
    RecordStore store(config);
    const QDateTime now = QDateTime::currentDateTime();
    const auto save = [&](bool typeNumbers, int run) {
        VerificationRecord record;
        if (!store.LoadRecord(record, 0, 0, now, DefaultsFromDataModule()))
            return false;
        record.setText(QStringLiteral("sbmc"), QStringLiteral("温度显示仪"));
        record.setText(QStringLiteral("xhgg"), QStringLiteral("XM-1"));
        record.standards->appendRow({QStringLiteral("标准"), "QK-4", "B1", "0~100", "0.02", "Z1", "2027-01-01"});
        if (typeNumbers) {
            record.setText(QStringLiteral("zsbh"), QStringLiteral("ZS-%1 ").arg(run));
            record.setText(QStringLiteral("jlbh"), QStringLiteral(" JL-%1").arg(run));
        }
        return store.SaveRecord(record);
    };
    ok = ok && measure("save of a new record, drawn numbers", [&](int run) { return save(false, run); });
    ok = ok && measure("save of a new record, typed numbers", [&](int run) { return save(true, run); });
    // Every save stored its record, the typed numbers trimmed.
    if (ok && (scalarQuery(QStringLiteral("select count(*) from szwd")) != records + 2 * kRuns
               || scalarQuery(QStringLiteral("select count(*) from szwd where zsbh like 'ZS-%' and zsbh not like '% '")) != kRuns)) {
        std::fprintf(stderr, "the saves did not store their %d records\n", 2 * kRuns);
        ok = false;
    }
    dm = nullptr;
    return ok ? 0 : 1;
}
