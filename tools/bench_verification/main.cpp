// Times the verification list and record store over a generated database of 100,000 szwd
// records: the list's first screen, a keyword search, the list's paging (its first screen, the
// next page, a jump to the middle and to the end, when a keyword's total arrived and the
// longest the window was held meanwhile, for a year's, a month's and a day's rows with
// keywords found in every record, in some, in none, of one, two and more characters, each
// beside one pass of SQLite over the range's rows), and
// saving a record with 3 standards and 30 reading rows; then the export of a pressure-gauge
// record (压力表检定记录, its fields and 10 reading rows) from the module's editor, and the
// pages of two hostile sheets: a text of 32,767 characters in a wrapped column one character
// wide, and a merged block down to the sheet's last row. The module benchmarked holds 9 in 10
// of those records; the list's paging is then timed again over a second database of as many
// records shared by six modules (all keep their records in szwd, told apart by djlx), for a
// module holding 1 in 5 of them and one holding 1 in 10, with a choice filter and over a year
// and 10 years besides. Fails when a list screen was not read, when a list does not hold the
// rows and total of the plain LIKE test, or when a list that finds nothing would not have
// found the keyword in its range's oldest record (the view is run again with it planted
// there: a list that stopped early misses it). Usage: bench_verification
// [records] [folder of DB.db and copy.db] [seconds between records] [folder to keep the
// generated databases in] (the folder defaults to the database build of this build tree, the
// records lie 300 s apart, newest now); the list's paging figures are meant at 1000000
// records, 300 s apart (about nine years) and 31 s apart (all within a year). Kept databases
// are copied to the folder (the shared one to its subfolder "shared") after they are
// generated and taken from there by a later run with the same folder, which then generates
// nothing (their records lie back from the time they were generated).
#include "bench_database.h"
#include "bench_seam.h"
#include "dblink.h"
#include "pressure_gauge_editor.h"
#include "publicfun.h"
#include "record_store.h"
#include "report_export.h"
#include "verification_config.h"
#include "verification_editor.h"
#include "verification_list.h"
#include "xlsx_book.h"
#include "xlsx_pages.h"
#include "xlsx_template.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kDefaultRecords = 100000;
constexpr int kRuns = 7;
const QString kKind = QStringLiteral("数字温度");

// Who keeps the records of a generated database: the module benchmarked holds 9 in 10 of them
// (a laboratory of one kind of instrument), or six modules take turns, four of them holding 1
// in 5 each and two 1 in 10 (a laboratory verifying several kinds of instrument; the pressure
// modules' records name gauges).
enum class Layout { OneModule, Shared };
// The modules of the shared database whose lists are timed.
const QString kOneInFive = kKind;
const QString kOneInTen = QStringLiteral("温度模拟");
// The method of every third record, the choice the choice views pick.
const QString kChosenMethod = QStringLiteral("寻找转换点法");

QString moduleOf(Layout layout, int record)
{
    if (layout == Layout::OneModule)
        return record % 10 == 0 ? QStringLiteral("模拟温度") : kKind;
    static const QStringList turns{kOneInFive,
                                   kOneInFive,
                                   QStringLiteral("温度数字"),
                                   QStringLiteral("温度数字"),
                                   QStringLiteral("压力检定"),
                                   QStringLiteral("压力检定"),
                                   QStringLiteral("数字压力计"),
                                   QStringLiteral("数字压力计"),
                                   kOneInTen,
                                   QStringLiteral("模拟温度")};
    return turns.at(record % turns.size());
}

// The list of a module of the benchmark's databases, with the choice box of the pressure
// modules on the verification method.
VerificationConfig benchConfig(const QString &djlx = kKind)
{
    VerificationConfig config;
    config.listName = QStringLiteral("Tfmszwd");
    config.listCaption = QStringLiteral("数字温度指示调节仪");
    config.editorName = QStringLiteral("Tfmszwdbj");
    config.editorCaption = config.listCaption;
    config.djlx = djlx;
    config.detailTables = {
        {QStringLiteral("szwd_sub1"), QStringLiteral("r_temp"),
         {"jdd", "dlz", "xz1", "xz2", "w11", "w12", "w21", "w22", "tzz", "wc"}},
        {QStringLiteral("szwd_sub2"), QStringLiteral("r_temp1"), {"sdd", "qhz1", "qhz2", "wc", "sjmaxz1", "sjmaxz2", "yxwc"}},
        {QStringLiteral("szwd_sub3"), QStringLiteral("r_temp3"), {"xsz", "dlz", "zhd1", "zhd2", "zhd3", "zhd4"}},
    };
    config.fields = CommonEditorFields();
    config.listChoice = {QStringLiteral("检定方法"), QStringLiteral("RzComboBox1"), QStringLiteral("jdff"), QStringLiteral("全部"),
                         {QStringLiteral("全部"), QStringLiteral("标称电量值法"), kChosenMethod}};
    return config;
}

bool generate(int records, int spacing, Layout layout)
{
    // Records `spacing` seconds apart back from now, each with a standard and three reading
    // rows, as a busy laboratory's database would hold.
    QSqlDatabase db = dm->ADOC;
    db.transaction();
    QSqlQuery master(db), standard(db), reading(db);
    master.prepare(QStringLiteral("insert into szwd (djlx, zsbh, jlbh, sbmc, xhgg, sbbh, wtdw, zzcj, jdff, cjd, jdjl, jdrq, jsrq) "
                                  "values (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    standard.prepare(QStringLiteral("insert into szwd_bzj (fid, bzbmc, bzbgg) values (?,?,?)"));
    reading.prepare(QStringLiteral("insert into szwd_sub1 (fid, jdd, dlz, wc) values (?,?,?,?)"));
    const QDateTime now = QDateTime::currentDateTime();
    const QStringList devices{"数字温度指示调节仪", "温度显示仪", "温控器", "数显表"};
    // The pressure modules' instruments, in the shared database.
    const QStringList gauges{"压力表", "精密压力表", "数字压力计", "压力变送器"};
    const QStringList customers{"某化工厂", "某电厂", "某钢铁公司", "某制药厂", "某水务集团", "某石化分公司"};
    for (int i = 1; i <= records; ++i) {
        const QDateTime when = now.addSecs(-qint64(i) * spacing); // newest first
        const QString module = moduleOf(layout, i);
        master.addBindValue(module);
        master.addBindValue(QStringLiteral("JDZ%1").arg(i, 9, 10, QLatin1Char('0')));
        master.addBindValue(QStringLiteral("J%1").arg(i, 8, 10, QLatin1Char('0')));
        master.addBindValue(module.contains(QStringLiteral("压力")) ? gauges.at(i % gauges.size()) : devices.at(i % devices.size()));
        master.addBindValue(QStringLiteral("XM-%1").arg(i % 97));
        master.addBindValue(QStringLiteral("S%1").arg(i));
        master.addBindValue(customers.at(i % customers.size()) + QString::number(i % 50));
        master.addBindValue(QStringLiteral("仪表厂%1").arg(i % 31));
        master.addBindValue(i % 3 == 0 ? kChosenMethod : QStringLiteral("标称电量值法"));
        master.addBindValue(1);
        master.addBindValue(QStringLiteral("合格"));
        master.addBindValue(StoredDateTime(when));
        master.addBindValue(StoredDateTime(ValidUntil(when)));
        if (!master.exec())
            return false;
        const QVariant id = master.lastInsertId();
        standard.addBindValue(id);
        standard.addBindValue(QStringLiteral("过程校验仪"));
        standard.addBindValue(QStringLiteral("QK-4"));
        if (!standard.exec())
            return false;
        for (int r = 0; r < 3; ++r) {
            reading.addBindValue(id);
            reading.addBindValue(QString::number(r * 100));
            reading.addBindValue(QStringLiteral("4.096"));
            reading.addBindValue(QStringLiteral("0.1"));
            if (!reading.exec())
                return false;
        }
    }
    return db.commit();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Reads what the grid shows on its first screen, as painting it would.
void touchFirstScreen(QTableView *grid)
{
    QAbstractItemModel *model = grid->model();
    const int rows = std::min(model->rowCount(), grid->viewport()->height() / std::max(1, grid->rowHeight(0)) + 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            model->data(model->index(r, c), Qt::DisplayRole);
}

double elapsedMs(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Scrolls the grid so that the row stands at its top and reads the screen from there, as a
// user dragging the scroll bar there would see it; the milliseconds it took.
double showScreenAt(QTableView *grid, int row)
{
    QElapsedTimer timer;
    timer.start();
    QAbstractItemModel *model = grid->model();
    grid->scrollTo(model->index(row, 0), QAbstractItemView::PositionAtTop);
    const int rows = grid->viewport()->height() / std::max(1, grid->rowHeight(0)) + 1;
    for (int r = row; r < std::min(model->rowCount(), row + rows); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            model->data(model->index(r, c), Qt::DisplayRole);
    return elapsedMs(timer);
}

void printTimes(const char *what, const std::vector<double> &times)
{
    std::printf("%s median %.1f ms (max %.1f)\n", what, median(times), *std::max_element(times.begin(), times.end()));
}

// Whether the rows the grid shows from `row` on are read and are those of `ids` there.
bool screenHolds(QTableView *grid, int row, const QVector<qint64> &ids)
{
    auto *model = static_cast<RecordListModel *>(grid->model());
    const int rows = grid->viewport()->height() / std::max(1, grid->rowHeight(0)) + 1;
    for (int r = row; r < std::min(model->rowCount(), row + rows); ++r)
        if (r >= ids.size() || model->idAt(r) != ids.at(r))
            return false;
    return true;
}

// A view of a module's list: its dates, keyword and choice (empty: "全部").
struct ListView {
    QString djlx;
    QDate start, end;
    QString keyword;
    QString choice;
};

// The view's test written out here as a plain statement's condition (LIKE "%" keyword "%",
// escaped, over the five searched columns; the method equal to the choice), its values
// appended to `params`.
QString plainWhere(const ListView &view, QVariantList *params)
{
    QString where = QStringLiteral("djlx = ? and jdrq >= ? and jdrq <= ?");
    *params << view.djlx << view.start.toString(QStringLiteral("yyyy-MM-dd"))
            << view.end.addDays(1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    if (!view.keyword.isEmpty()) {
        QString escaped = view.keyword;
        escaped.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("%"), QLatin1String("\\%"));
        escaped.replace(QLatin1String("_"), QLatin1String("\\_"));
        where += QStringLiteral(" and (sbmc like ? escape '\\' or xhgg like ? escape '\\' or wtdw like ? escape '\\' "
                                "or zzcj like ? escape '\\' or sbbh like ? escape '\\')");
        for (int i = 0; i < 5; ++i)
            *params << QLatin1Char('%') + escaped + QLatin1Char('%');
    }
    if (!view.choice.isEmpty()) {
        where += QStringLiteral(" and jdff = ?");
        *params << view.choice;
    }
    return where;
}

bool prepared(QSqlQuery &query, const QString &statement, const QVariantList &params)
{
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        return false;
    for (const QVariant &value : params)
        query.addBindValue(value);
    return true;
}

// The ids the view must list, newest first, by one plain statement; with the time of one plain
// pass of SQLite counting them (the floor of any search of a keyword no index answers), the
// median of three. False when a statement failed.
bool plainIds(const ListView &view, QVector<qint64> *ids, double *ms)
{
    QVariantList params;
    const QString where = plainWhere(view, &params);
    QSqlQuery query(dm->ADOC);
    if (!prepared(query, QStringLiteral("select id from szwd where ") + where + QStringLiteral(" order by id desc"), params)
        || !query.exec())
        return false;
    ids->clear();
    while (query.next())
        ids->push_back(query.value(0).toLongLong());
    if (!prepared(query, QStringLiteral("select count(*) from szwd where ") + where, params))
        return false;
    std::vector<double> times;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (!query.exec() || !query.next() || query.value(0).toLongLong() != ids->size())
            return false;
        times.push_back(elapsedMs(timer));
    }
    *ms = median(times);
    return true;
}

// Medians of a view's runs, in milliseconds, and what its lists showed.
struct ListFigures {
    double first = 0, next = 0, middle = 0, last = 0, total = 0, held = 0;
    int rows = 0;
    bool shown = true; // every list held the plain statement's rows where read, its counter their total
};

// Opens the view's list `runs` times and times its paging: the first screen, the next page, a
// jump to the middle and to the last page of a freshly searched list (no page read before but
// the first and the next), when the total arrived, and the longest the window was held.
ListFigures measureList(const VerificationConfig &config, const ListView &view, const QVector<qint64> &ids, int runs)
{
    std::vector<double> first, next, total, middle, last, held;
    ListFigures figures;
    for (int run = 0; run < runs; ++run) {
        VerificationList list(config);
        list.resize(1280, 800);
        list.show();
        QCoreApplication::processEvents();
        list.startDate()->setDate(view.start);
        list.endDate()->setDate(view.end);
        list.keywordEdit()->setText(view.keyword);
        if (!view.choice.isEmpty())
            list.choiceBox()->setCurrentText(view.choice);
        RecordListModel *model = list.q_show();
        // The longest the window was held, by the search or by one turn of the event loop
        // while the list counts: what a key typed meanwhile waits.
        double longest = 0;
        const auto turn = [&longest] {
            QElapsedTimer once;
            once.start();
            QCoreApplication::processEvents();
            longest = std::max(longest, elapsedMs(once));
        };
        QElapsedTimer timer;
        timer.start();
        list.FindRecords();
        longest = elapsedMs(timer);
        // The first page as the user meets it: shown once whole, or the list counted.
        while (model->counting() && model->rowCount() == 0)
            turn();
        touchFirstScreen(list.grid());
        first.push_back(elapsedMs(timer));
        bool shown = screenHolds(list.grid(), 0, ids);
        // The next page as a user scrolling on meets it: once its ids are read.
        timer.restart();
        while (model->counting() && model->rowCount() <= RecordListModel::kPageRows)
            turn();
        next.push_back(elapsedMs(timer) + showScreenAt(list.grid(), RecordListModel::kPageRows));
        shown = shown && screenHolds(list.grid(), RecordListModel::kPageRows, ids);
        timer.restart();
        while (model->counting())
            turn();
        held.push_back(longest);
        total.push_back(first.back() + next.back() + elapsedMs(timer));
        const int rows = model->rowCount();
        middle.push_back(showScreenAt(list.grid(), rows / 2));
        shown = shown && screenHolds(list.grid(), rows / 2, ids);
        last.push_back(showScreenAt(list.grid(), std::max(0, rows - 30)));
        shown = shown && screenHolds(list.grid(), std::max(0, rows - 30), ids);
        shown = shown && rows == ids.size() && list.counterLabel()->text().endsWith(QStringLiteral("总计：") + QString::number(rows));
        figures.shown = figures.shown && shown;
        figures.rows = rows;
    }
    figures.first = median(first);
    figures.next = median(next);
    figures.middle = median(middle);
    figures.last = median(last);
    figures.total = median(total);
    figures.held = median(held);
    return figures;
}

// Makes the oldest record of the view's range (its lowest id, the last a list walks to) one the
// view lists: the keyword appended to its manufacturer, its method the choice. What it held
// before is kept in `before` for unplant(); 0 when the range holds no record (or the statement
// failed).
qint64 plantInOldest(const ListView &view, QSqlRecord *before)
{
    ListView range = view;
    range.keyword.clear();
    range.choice.clear();
    QVariantList params;
    QSqlQuery query(dm->ADOC);
    if (!prepared(query, QStringLiteral("select id, zzcj, jdff from szwd where ") + plainWhere(range, &params)
                             + QStringLiteral(" order by id limit 1"),
                  params)
        || !query.exec() || !query.next())
        return 0;
    *before = query.record();
    const qint64 id = query.value(0).toLongLong();
    query.finish();
    const QString zzcj = before->value(QStringLiteral("zzcj")).toString() + view.keyword;
    const QString jdff = view.choice.isEmpty() ? before->value(QStringLiteral("jdff")).toString() : view.choice;
    return prepared(query, QStringLiteral("update szwd set zzcj = ?, jdff = ? where id = ?"), {zzcj, jdff, id}) && query.exec() ? id : 0;
}

bool unplant(const QSqlRecord &before)
{
    QSqlQuery query(dm->ADOC);
    return prepared(query, QStringLiteral("update szwd set zzcj = ?, jdff = ? where id = ?"),
                    {before.value(QStringLiteral("zzcj")), before.value(QStringLiteral("jdff")), before.value(QStringLiteral("id"))})
           && query.exec();
}

// A view of the benchmark: its range from `months` months (else `days` days) back up to
// `back` days before today, its keyword and choice.
struct View {
    const char *name;
    QString keyword;
    int months;
    int days;
    int back;
    QString choice;
};

// The paging of the module's list (measureList) for each view, beside the time of one pass of
// SQLite over the range's rows; a view that lists nothing is run again with its keyword and
// choice planted in the range's oldest record, which it must then list alone. Fails when a
// list did not hold the plain statement's rows and total.
bool benchPaging(const char *title, const VerificationConfig &config, const std::vector<View> &views, int runs)
{
    std::printf("%s:\n", title);
    bool done = true;
    double firstMost = 0, heldMost = 0;
    QString firstView, heldView;
    const auto report = [&](const View &view, const ListView &list, const ListFigures &figures, const char *what) {
        QString name = QLatin1String(view.name);
        if (!view.keyword.isEmpty())
            name += QStringLiteral(" \"%1\"").arg(view.keyword);
        if (!view.choice.isEmpty())
            name += QStringLiteral(" 检定方法 %1").arg(view.choice);
        name += QLatin1String(what);
        // A keyword planted in the range's oldest record shows its one row when the list is
        // counted: its time is the whole walk's, no first page's.
        if (figures.rows > 0 && *what == '\0' && figures.first > firstMost) {
            firstMost = figures.first;
            firstView = name;
        }
        if (figures.held > heldMost) {
            heldMost = figures.held;
            heldView = name;
        }
        if (!figures.shown) {
            std::fprintf(stderr, "the list of %s, %s..%s, %d rows, did not hold the plain statement's rows and total\n",
                         qPrintable(name), qPrintable(list.start.toString(Qt::ISODate)), qPrintable(list.end.toString(Qt::ISODate)),
                         figures.rows);
            done = false;
        }
        return name;
    };
    for (const View &view : views) {
        ListView list{config.djlx, {}, QDate::currentDate().addDays(-view.back), view.keyword, view.choice};
        list.start = view.months > 0 ? list.end.addMonths(-view.months) : list.end.addDays(1 - view.days);
        QVector<qint64> ids;
        double floorMs = 0;
        if (!plainIds(list, &ids, &floorMs)) {
            std::fprintf(stderr, "the plain statement failed\n");
            return false;
        }
        const ListFigures figures = measureList(config, list, ids, runs);
        const QString name = report(view, list, figures, "");
        std::printf("  %s, %s..%s, %d rows: first %.1f, next %.1f, middle %.1f, last %.1f, total after %.1f ms, "
                    "held the window %.1f ms at most; SQLite's pass over the range %.1f ms\n",
                    qPrintable(name), qPrintable(list.start.toString(Qt::ISODate)), qPrintable(list.end.toString(Qt::ISODate)),
                    figures.rows, figures.first, figures.next, figures.middle, figures.last, figures.total, figures.held, floorMs);
        if (!ids.isEmpty() || (view.keyword.isEmpty() && view.choice.isEmpty()))
            continue;
        // Found nowhere: the same list must find the view in the range's oldest record (a range
        // without records has nothing to walk).
        QSqlRecord before;
        const qint64 oldest = plantInOldest(list, &before);
        if (oldest == 0)
            continue;
        const ListFigures planted = measureList(config, list, {oldest}, runs);
        report(view, list, planted, ", planted in the oldest record");
        std::printf("    found in the range's oldest record alone: %d row after %.1f ms, held the window %.1f ms at most\n",
                    planted.rows, planted.total, planted.held);
        if (!unplant(before)) {
            std::fprintf(stderr, "the planted record could not be restored\n");
            return false;
        }
    }
    std::printf("  %s: first page at most %.1f ms (%s), the window held at most %.1f ms (%s)\n", title, firstMost,
                qPrintable(firstView), heldMost, qPrintable(heldView));
    return done;
}

// The views of the database one module holds 9 in 10 of: a year, a month and a day, keywords
// found in every record, in one of four and one of three, of one and two characters, "%" and
// "_" alone and found nowhere.
const std::vector<View> &oneModuleViews()
{
    static const std::vector<View> views{
        {"year", QString(), 12, 0, 0, QString()},
        {"month", QString(), 0, 31, 0, QString()},
        {"year, in every record", QStringLiteral("仪表厂"), 12, 0, 0, QString()},
        {"year, in every record", QStringLiteral("XM-"), 12, 0, 0, QString()},
        {"year, 1 in 4", QStringLiteral("数字温度指示"), 12, 0, 0, QString()},
        {"year, 1 in 3", QStringLiteral("仪表厂1"), 12, 0, 0, QString()},
        {"year, 1 in 30", QStringLiteral("化工厂1"), 12, 0, 0, QString()},
        {"year, 1 character", QStringLiteral("温"), 12, 0, 0, QString()},
        {"year, 1 character", QStringLiteral("7"), 12, 0, 0, QString()},
        {"year, 2 characters", QStringLiteral("电厂"), 12, 0, 0, QString()},
        {"year, % alone", QStringLiteral("%"), 12, 0, 0, QString()},
        {"year, _ alone", QStringLiteral("_"), 12, 0, 0, QString()},
        {"year, no match", QStringLiteral("无此厂家"), 12, 0, 0, QString()},
        {"year, no match, 1 character", QStringLiteral("Q"), 12, 0, 0, QString()},
        {"one day", QStringLiteral("仪表厂"), 0, 1, 30, QString()},
        {"month, 2 characters", QStringLiteral("厂1"), 0, 31, 0, QString()},
        {"month, 1 character", QStringLiteral("7"), 0, 31, 0, QString()},
    };
    return views;
}

// The views of a module sharing its table with others: a year and 10 years, keywords of one
// and two characters, "%" and "_" alone, found nowhere, a choice alone and with a keyword, and
// keywords the keyword index answers, one of them found in other modules' records alone.
const std::vector<View> &sharedViews()
{
    static const std::vector<View> views{
        {"year", QString(), 12, 0, 0, QString()},
        {"year, 1 character", QStringLiteral("温"), 12, 0, 0, QString()},
        {"year, 1 character", QStringLiteral("7"), 12, 0, 0, QString()},
        {"year, 2 characters", QStringLiteral("电厂"), 12, 0, 0, QString()},
        {"year, 2 characters", QStringLiteral("厂1"), 12, 0, 0, QString()},
        {"year, % alone", QStringLiteral("%"), 12, 0, 0, QString()},
        {"year, _ alone", QStringLiteral("_"), 12, 0, 0, QString()},
        {"year, no match, 1 character", QStringLiteral("Q"), 12, 0, 0, QString()},
        {"year, choice", QString(), 12, 0, 0, kChosenMethod},
        {"year, choice and 1 character", QStringLiteral("7"), 12, 0, 0, kChosenMethod},
        {"year, 1 in 3", QStringLiteral("仪表厂1"), 12, 0, 0, QString()},
        {"year, with letters", QStringLiteral("XM-1"), 12, 0, 0, QString()},
        {"year, no match", QStringLiteral("无此厂家"), 12, 0, 0, QString()},
        {"year, other modules' instrument", QStringLiteral("压力表"), 12, 0, 0, QString()},
        {"month, 1 character", QStringLiteral("7"), 0, 31, 0, QString()},
        {"10 years", QString(), 120, 0, 0, QString()},
        {"10 years, 1 character", QStringLiteral("温"), 120, 0, 0, QString()},
        {"10 years, 1 character", QStringLiteral("7"), 120, 0, 0, QString()},
        {"10 years, 2 characters", QStringLiteral("电厂"), 120, 0, 0, QString()},
        {"10 years, % alone", QStringLiteral("%"), 120, 0, 0, QString()},
        {"10 years, _ alone", QStringLiteral("_"), 120, 0, 0, QString()},
        {"10 years, no match, 1 character", QStringLiteral("Q"), 120, 0, 0, QString()},
        {"10 years, choice", QString(), 120, 0, 0, kChosenMethod},
        {"10 years, 1 in 3", QStringLiteral("仪表厂1"), 120, 0, 0, QString()},
        {"10 years, other modules' instrument", QStringLiteral("压力表"), 120, 0, 0, QString()},
    };
    return views;
}

// Exports a pressure-gauge record from the module's editor kRuns times; the median time of
// one export, or a negative value when an export failed. The editor is closed by its close
// box, which asks whether to save the record typed into it: it is not saved.
double benchExport(BenchSeam &seam, std::vector<double> *times)
{
    const QString name = QStringLiteral("压力表检定记录.xlsx");
    QDir().mkpath(ReportTemplateFolder());
    QFile::copy(QStringLiteral(QK_REPORT_TEMPLATE_DIR "/") + name, ReportTemplateFolder() + QLatin1Char('/') + name);
    seam.answer(QStringLiteral("记录尚未保存，是否保存？"), 1);
    const VerificationConfig config = YljdConfig();
    VerificationEditor editor(config);
    editor.RecordId = 0;
    editor.EditMode = 0;
    editor.show();
    QCoreApplication::processEvents();
    const std::pair<const char *, const char *> fields[] = {
        {"sbmc", "压力表"}, {"xhgg", "Y-100"}, {"wtdw", "某化工厂"}, {"sbbh", "S2024001"}, {"zzcj", "某仪表厂"},
        {"lc0", "0"},       {"lc1", "1.6"},   {"lcdw", "MPa"},      {"zsbh", "JDZ2024-001"}, {"jlbh", "J2024-001"}};
    for (const auto &[column, text] : fields)
        editor.setFieldText(QLatin1String(column), QString::fromUtf8(text));
    if (auto *grid = editor.findChild<QTableWidget *>(QStringLiteral("advs1"))) {
        grid->setRowCount(std::max(grid->rowCount(), 12));
        for (int r = 2; r < 12; ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                grid->setItem(r, c, new QTableWidgetItem(QString::number(r * 0.16 + c * 0.01, 'f', 2)));
    }
    auto *exporter = editor.findChild<ReportExport *>();
    bool ok = exporter != nullptr;
    QElapsedTimer timer;
    for (int run = 0; ok && run < kRuns; ++run) {
        seam.infos.clear();
        timer.restart();
        ok = exporter->ExportRecord(name) && seam.infos.value(0).startsWith(QStringLiteral("导出成功"));
        times->push_back(elapsedMs(timer));
        // The workbook written holds the record: read back, it shows the certificate number.
        QVector<QStringList> rows;
        ok = ok && ReadXlsxSheet(exporter->lastFile(), 0, &rows)
             && std::any_of(rows.cbegin(), rows.cend(), [](const QStringList &row) {
                    return row.contains(QStringLiteral("JDZ2024-001"));
                });
        QFile::remove(exporter->lastFile());
    }
    if (!ok)
        std::fprintf(stderr, "export failed: %s\n", qPrintable(seam.infos.join(QLatin1Char('|'))));
    editor.close();
    return ok ? median(*times) : -1;
}

// A sheet of eight columns `width` characters wide fitted to the A4 width, its title repeated
// on each page: a wrapped cell over A-F in row 21 with a text as long as a cell holds, "以下空白"
// in row 31 and, when asked, a merged block from row 33 to the sheet's last row.
bool writeHostileSheet(const QString &path, double width, bool mergeToEnd)
{
    lxw_workbook *book = workbook_new(path.toUtf8().constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Sheet1");
    worksheet_set_paper(sheet, 9);
    worksheet_fit_to_pages(sheet, 1, 0);
    worksheet_set_column(sheet, 0, 7, width, nullptr);
    worksheet_repeat_rows(sheet, 0, 0);
    lxw_format *wrap = workbook_add_format(book);
    format_set_font_size(wrap, 10);
    format_set_text_wrap(wrap);
    worksheet_write_string(sheet, 0, 0, "记录", nullptr);
    worksheet_merge_range(sheet, 20, 0, 20, 5, "", wrap);
    worksheet_write_string(sheet, 30, 0, "以下空白", nullptr);
    if (mergeToEnd)
        worksheet_merge_range(sheet, 32, 0, LXW_ROW_MAX - 1, 7, "", nullptr);
    return workbook_close(book) == LXW_NO_ERROR;
}

// Lays out a hostile sheet's pages kRuns times as the export does (texts fitted, pages broken,
// the workbook written); the median time, or a negative value when a step failed.
double benchHostilePages(const QString &folder, double width, bool mergeToEnd, int *breaks)
{
    const QString source = folder + QStringLiteral("/hostile.xlsx"), saved = folder + QStringLiteral("/laid-out.xlsx");
    if (!writeHostileSheet(source, width, mergeToEnd))
        return -1;
    QString text;
    while (text.size() < XlsxTemplate::kMaxCellText)
        text += QStringLiteral("示值误差超差 ");
    text.truncate(XlsxTemplate::kMaxCellText);
    std::vector<double> times;
    QElapsedTimer timer;
    for (int run = 0; run < kRuns; ++run) {
        XlsxTemplate book;
        if (!book.open(source) || !book.setCellText(0, 20, text))
            return -1;
        timer.restart();
        SheetPages pages(book, {QPoint(0, 20)});
        pages.fitTexts();
        pages.breakPages();
        if (!book.saveAs(saved))
            return -1;
        times.push_back(elapsedMs(timer));
        *breaks = int(pages.pageStarts().size());
    }
    return median(times);
}

// The benchmark's arguments.
struct Arguments {
    int records = kDefaultRecords;
    QString templates;
    int spacing = 300;
    QString kept; // folder of the kept databases, or empty
};

// Starts the data module on a scratch copy of the built databases with the layout's records:
// the database kept in `kept` when there is one, else generated (and kept there when a folder
// is named). False after a message when a step failed.
bool startDatabase(const QTemporaryDir &dir, Tdm &data, const Arguments &args, const QString &kept, Layout layout)
{
    const bool reuse = !kept.isEmpty() && QFile::exists(kept + QStringLiteral("/DB.db"));
    if (!StartScratchDataModule(dir, data, reuse ? kept : args.templates)) {
        std::fprintf(stderr, "cannot start the data module\n");
        return false;
    }
    if (reuse) {
        std::printf("took the database kept in %s\n", qPrintable(kept));
        return true;
    }
    QElapsedTimer timer;
    timer.start();
    if (!generate(args.records, args.spacing, layout)) {
        std::fprintf(stderr, "cannot generate records\n");
        return false;
    }
    std::printf("generated %d records, %d s apart, in %.0f ms\n", args.records, args.spacing, elapsedMs(timer));
    if (kept.isEmpty())
        return true;
    QDir().mkpath(kept);
    for (const char *name : {"DB.db", "copy.db"}) {
        if (!QFile::copy(dir.filePath(QLatin1String(name)), kept + QLatin1Char('/') + QLatin1String(name))) {
            std::fprintf(stderr, "cannot keep the database in %s\n", qPrintable(kept));
            return false;
        }
    }
    return true;
}

// The paging of a view is timed over this many lists; a small run opens each once.
int pagingRuns(const Arguments &args)
{
    return args.records >= 10000 ? kRuns : 1;
}

// Everything but the shared database's lists, over the database the module holds 9 in 10 of;
// the exit status.
int benchOneModuleDatabase(BenchSeam &seam, const Arguments &args)
{
    QTemporaryDir dir;
    Tdm data;
    if (!startDatabase(dir, data, args, args.kept, Layout::OneModule))
        return 1;

    QElapsedTimer timer;
    const VerificationConfig config = benchConfig();
    std::vector<double> firstScreen, plainSearch, search, save;
    for (int run = 0; run < kRuns; ++run) {
        timer.restart();
        auto *list = new VerificationList(config);
        list->resize(1280, 800);
        list->show();
        QCoreApplication::processEvents();
        touchFirstScreen(list->grid());
        firstScreen.push_back(elapsedMs(timer));
        const int listRows = list->q_show()->rowCount();

        timer.restart();
        list->FindRecords();
        touchFirstScreen(list->grid());
        plainSearch.push_back(elapsedMs(timer));

        list->keywordEdit()->setText(QStringLiteral("化工厂1"));
        timer.restart();
        list->FindRecords();
        touchFirstScreen(list->grid());
        search.push_back(elapsedMs(timer));
        if (run == 0) {
            while (list->q_show()->counting())
                QCoreApplication::processEvents();
            std::printf("list rows %d, keyword rows %d\n", listRows, list->q_show()->rowCount());
        }
        if (listRows == 0 || list->q_show()->rowCount() == 0) {
            std::fprintf(stderr, "the list shows %d records, the keyword %d\n", listRows, list->q_show()->rowCount());
            return 1;
        }
        list->setAttribute(Qt::WA_DeleteOnClose, false);
        list->close();
        delete list;
    }
    std::printf("first screen of the list: median %.1f ms (min %.1f)\n", median(firstScreen),
                *std::min_element(firstScreen.begin(), firstScreen.end()));
    std::printf("search without keyword:   median %.1f ms (min %.1f)\n", median(plainSearch),
                *std::min_element(plainSearch.begin(), plainSearch.end()));
    std::printf("keyword search:           median %.1f ms (min %.1f)\n", median(search),
                *std::min_element(search.begin(), search.end()));

    if (!benchPaging("the module holding 9 in 10 records", config, oneModuleViews(), pagingRuns(args)))
        return 1;

    RecordStore store(config);
    const auto stored = [](const char *table) {
        QSqlQuery count(dm->ADOC);
        return count.exec(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))) && count.next()
                   ? count.value(0).toLongLong()
                   : -1;
    };
    const qint64 recordsBefore = stored("szwd"), readingsBefore = stored("szwd_sub1");
    for (int run = 0; run < kRuns; ++run) {
        VerificationRecord record;
        if (!store.LoadRecord(record, 0, 0, QDateTime::currentDateTime(), DefaultsFromDataModule()))
            return 1;
        record.setText(QStringLiteral("sbmc"), QStringLiteral("数字温度指示调节仪"));
        record.setText(QStringLiteral("xhgg"), QStringLiteral("XM-%1").arg(run));
        for (int s = 0; s < 3; ++s)
            record.standards->appendRow({QStringLiteral("标准%1").arg(s), "QK-4", "B1", "0~100", "0.02", "Z1", "2027-01-01"});
        for (int t = 0; t < 3; ++t)
            for (int r = 0; r < 10; ++r)
                record.readings.at(t)->appendRow({QString::number(r * 10), "4.096", "1", "2", "3", "4", "5", "6", "7", "8"});
        timer.restart();
        if (!store.SaveRecord(record)) {
            std::fprintf(stderr, "save failed\n");
            return 1;
        }
        save.push_back(elapsedMs(timer));
    }
    std::printf("save, 3 standards + 30 readings: median %.1f ms (min %.1f)\n", median(save),
                *std::min_element(save.begin(), save.end()));
    if (stored("szwd") != recordsBefore + kRuns || stored("szwd_sub1") != readingsBefore + 10 * kRuns) {
        std::fprintf(stderr, "the saves did not store their records and readings\n");
        return 1;
    }

    std::vector<double> exports;
    if (benchExport(seam, &exports) < 0)
        return 1;
    std::printf("export of a pressure-gauge record: median %.1f ms (min %.1f)\n", median(exports),
                *std::min_element(exports.begin(), exports.end()));

    int breaks = 0;
    const double longText = benchHostilePages(dir.path(), 1, false, &breaks);
    if (longText < 0)
        return 1;
    std::printf("pages of 32,767 characters in a column 1 wide: median %.1f ms, %d breaks\n", longText, breaks);
    if (breaks < 2) {
        std::fprintf(stderr, "the long text was laid out on one page\n");
        return 1;
    }
    const double toEnd = benchHostilePages(dir.path(), 10, true, &breaks);
    if (toEnd < 0)
        return 1;
    std::printf("pages of a sheet merged to its last row:      median %.1f ms, %d breaks\n", toEnd, breaks);
    return 0;
}

// The lists of the modules holding 1 in 5 and 1 in 10 of a database shared by six modules; the
// exit status.
int benchSharedDatabase(const Arguments &args)
{
    QTemporaryDir dir;
    Tdm data;
    if (!startDatabase(dir, data, args, args.kept.isEmpty() ? QString() : args.kept + QStringLiteral("/shared"), Layout::Shared))
        return 1;
    const bool done = benchPaging("a database shared by six modules, the module holding 1 in 5", benchConfig(kOneInFive),
                                  sharedViews(), pagingRuns(args))
                      && benchPaging("a database shared by six modules, the module holding 1 in 10", benchConfig(kOneInTen),
                                     sharedViews(), pagingRuns(args));
    return done ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchSeam seam;
    Arguments args;
    if (argc > 1)
        args.records = std::max(1, atoi(argv[1]));
    args.templates = argc > 2 && *argv[2] ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(QK_DB_TEMPLATE_DIR);
    if (argc > 3)
        args.spacing = std::max(1, atoi(argv[3]));
    if (argc > 4)
        args.kept = QString::fromLocal8Bit(argv[4]);
    const int status = benchOneModuleDatabase(seam, args);
    return status != 0 ? status : benchSharedDatabase(args);
}
