// Benchmark of the asset register on a large database: how long the asset list takes to open
// and to search when the register holds 100,000 assets, and how long the order list, the
// order-line picker and the order execution table take on 100,000 orders. Built in Release, run by hand:
//   bench_records [assets]
#include "asset_list.h"
#include "business_dialogs.h"
#include "business_windows.h"
#include "bench_database.h"
#include "bench_seam.h"
#include "dblink.h"
#include "publicfun.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Every column is derived from i, so a given count gives the same rows on each run and main can
// work out how many a search must find.
void fillAssets(int count)
{
    QSqlQuery q(dm->ADOC);
    // One transaction around all inserts, so that the fill does not pay for a commit per row.
    dm->ADOC.transaction();
    q.exec(QStringLiteral("insert into sbfl (fldm, flmc) values ('YL','压力'),('WD','温度'),('DX','电学')"));
    q.prepare(QStringLiteral("insert into sbxx (bh, zt, djrq, lbid, mc, xh, gg, abc, fl1, jlrq, whrq) values (?,?,?,?,?,?,?,?,?,?,?)"));
    static const char *const states[] = {"在用", "限用", "在库", "报废"};
    for (int i = 0; i < count; ++i) {
        // Values are bound by position, so their order must follow the column list of the insert;
        // after exec the next addBindValue starts at the first placeholder again.
        q.addBindValue(QStringLiteral("YL2207%1").arg(i, 6, 10, QLatin1Char('0')));
        // The cycles have different lengths, which mixes the values: i = 5 gets the second state,
        // lbid 3, type Y-5 and class C.
        q.addBindValue(QString::fromUtf8(states[i % 4]));
        q.addBindValue(QStringLiteral("2022-07-15 08:00:00"));
        q.addBindValue(1 + i % 3);
        q.addBindValue(QStringLiteral("压力表%1").arg(i));
        q.addBindValue(QStringLiteral("Y-%1").arg(i % 100));
        q.addBindValue(QStringLiteral("0-%1MPa").arg(i % 60));
        q.addBindValue(QString(QLatin1Char("ABC"[i % 3])));
        q.addBindValue(QStringLiteral("计量"));
        // Months run from 01 to 12 and start over: i = 11 gives 2023-12-01, i = 12 gives
        // 2023-01-01.
        q.addBindValue(QStringLiteral("2023-%1-01").arg(1 + i % 12, 2, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("2023-%1-15").arg(1 + i % 12, 2, 10, QLatin1Char('0')));
        q.exec();
    }
    dm->ADOC.commit();
}

// Order i and its single line share the id i, and so does the receipt where there is one, so the
// rows can be linked without reading back generated ids.
void fillOrders(int count)
{
    QSqlQuery order(dm->ADOC);
    QSqlQuery line(dm->ADOC);
    QSqlQuery receipt(dm->ADOC);
    QSqlQuery settled(dm->ADOC);
    dm->ADOC.transaction();
    order.prepare(QStringLiteral("insert into jddd (id, bh, zt, rq, khmc, lxdh) values (?,?,?,?,?,?)"));
    line.prepare(QStringLiteral("insert into jdddsub (id, fid, sbbh, sbmc, jdfy) values (?,?,?,?,?)"));
    receipt.prepare(QStringLiteral("insert into jdskd (id, bh, rq, fkdw, je) values (?,?,?,?,?)"));
    settled.prepare(QStringLiteral("insert into jdskdsub (fid, ddid, ddsubid, dj, je) values (?,?,?,?,?)"));
    const QDate today = QDate::currentDate();
    for (int i = 1; i <= count; ++i) {
        // Dates reach back 0 to 79 days, inside the 90 days and the 3 months the timed windows are
        // labelled with. Order 79 is the oldest, order 80 is dated today again.
        const QString day = today.addDays(-(i % 80)).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 09:00:00");
        order.addBindValue(i);
        order.addBindValue(QStringLiteral("DD%1").arg(i, 9, 10, QLatin1Char('0')));
        order.addBindValue(QStringLiteral("待检"));
        order.addBindValue(day);
        order.addBindValue(QStringLiteral("客户%1").arg(i % 500));
        order.addBindValue(QStringLiteral("010-%1").arg(i));
        order.exec();
        line.addBindValue(i);
        line.addBindValue(i);
        line.addBindValue(QStringLiteral("S%1").arg(i));
        line.addBindValue(QStringLiteral("压力表"));
        line.addBindValue(100.0);
        line.exec();
        // Only even orders get a receipt, so 100,000 orders give 50,000 receipts and the odd ones
        // stay without. The receipt repeats the order's date and customer text.
        if (i % 2 == 0) {
            receipt.addBindValue(i);
            receipt.addBindValue(QStringLiteral("SK%1").arg(i, 9, 10, QLatin1Char('0')));
            receipt.addBindValue(day);
            receipt.addBindValue(QStringLiteral("客户%1").arg(i % 500));
            receipt.addBindValue(100.0);
            receipt.exec();
            // Bound in turn to fid, ddid and ddsubid: the receipt, the order and the order line,
            // all numbered i.
            settled.addBindValue(i);
            settled.addBindValue(i);
            settled.addBindValue(i);
            settled.addBindValue(100.0);
            settled.addBindValue(100.0);
            settled.exec();
        }
    }
    dm->ADOC.commit();
}

// A benchmark whose work was not done measures nothing: it says so and fails.
int failed(const QString &what)
{
    // The byte array behind constData() lives until the end of this statement, long enough for the
    // print. The returned 1 is the exit status, so main can report and leave in one return.
    std::fprintf(stderr, "%s\n", what.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // Must come before QApplication, which picks its platform plugin when constructed. A platform
    // set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchSeam seam;
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;

    QTemporaryDir dir;
    // Declared after dir and before the windows, so it is destroyed after the windows that use it
    // and before the temporary folder is removed.
    Tdm data;
    if (!StartScratchDataModule(dir, data)) {
        std::fprintf(stderr, "database did not open\n");
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    fillAssets(count);
    std::printf("filled %d assets in %lld ms\n", count, timer.elapsed());

    // Restarted before the window is constructed, so that whatever its constructor does counts as
    // opening.
    timer.restart();
    Tfmsbxx list;
    list.resize(1400, 900);
    list.show();
    // show() alone leaves painting to the event loop; handling the pending events here brings the
    // drawing into the measured time.
    QApplication::processEvents();
    std::printf("asset list open and drawn: %lld ms (%d rows fetched of %d)\n", timer.elapsed(), list.q_sbxx->rowCount(), count);

    if (list.q_sbxx->rowCount() == 0)
        return failed("the asset list shows no asset");

    // This figure covers the search and the drawing of its first rows; fetching the remaining rows
    // is timed separately below.
    timer.restart();
    list.keywordEdit->setText(QStringLiteral("Y-42"));
    list.FindAssets();
    QApplication::processEvents();
    std::printf("keyword search: %lld ms\n", timer.elapsed());

    // The list fetches its rows lazily, a batch whenever the grid reaches its end: scrolled to
    // the end again until nothing is left to fetch, as a user holding End would.
    timer.restart();
    int scrolls = 0;
    // The body runs before the test, so even a result that fits into the first batch is scrolled
    // and drawn once.
    do {
        list.grid->scrollToBottom();
        QApplication::processEvents();
        ++scrolls;
    } while (list.q_sbxx->canFetchMore(QModelIndex()));
    std::printf("scroll to the end of the search result: %lld ms (%d scrolls)\n", timer.elapsed(), scrolls);
    // Every hundredth asset, from the 43rd on, is of type Y-42; scrolled to the end, all are read.
    const int typed = count / 100 + (count % 100 > 42 ? 1 : 0);
    // For 100,000 assets typed is 1000; for 150 it is 1 + 1 = 2, the assets with i = 42 and 142.
    // Any other row count means the times above were taken on the wrong amount of work.
    if (list.q_sbxx->rowCount() != typed)
        return failed(QStringLiteral("the search shows %1 assets of %2").arg(list.q_sbxx->rowCount()).arg(typed));

    // Orders are filled only now, so the asset figures above are taken before these rows exist.
    timer.restart();
    fillOrders(count);
    std::printf("filled %d orders (one line each, every second one received) in %lld ms\n", count, timer.elapsed());

    timer.restart();
    {
        // The block ends the window's life before the next timer.restart(), so closing it is not
        // charged to the following measurement. The same holds for the two blocks below.
        MasterDetailWindow orders(OrderListConfig());
        orders.resize(1400, 900);
        orders.show();
        QApplication::processEvents();
        std::printf("order list open and drawn (last 90 days): %lld ms\n", timer.elapsed());
        // Checked after the time is printed, so the check adds nothing to the figure; an empty
        // list still ends the run with status 1.
        if (orders.model->rowCount() == 0)
            return failed("the order list shows no order");
    }
    timer.restart();
    {
        Tfmddsel picker;
        picker.show();
        QApplication::processEvents();
        std::printf("order-line picker, receipt mode: %lld ms\n", timer.elapsed());
        if (picker.model->rowCount() == 0)
            return failed("the order-line picker shows no line");
    }
    timer.restart();
    {
        DateReportWindow table(ExecutionReport());
        table.resize(1400, 900);
        table.show();
        QApplication::processEvents();
        std::printf("order execution table (last 3 months): %lld ms\n", timer.elapsed());
        if (table.model->rowCount() == 0)
            return failed("the order execution table shows no order");
    }
    return 0;
}
