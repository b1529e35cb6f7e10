// Times the verification list and record store over a generated database of 100,000 szwd
// records: the list's first screen, a keyword search, the list's paging (its first screen, the
// next page, a jump to the middle and to the end, when a keyword's total arrived and the
// longest the window was held meanwhile, for a year's, a month's and a day's rows with
// keywords found in every record, in some, in none, of one, two and more characters, each
// beside one pass of SQLite over the range's rows), and
// saving a record with 3 standards and 30 reading rows; then the export of a pressure-gauge
// record (压力表检定记录, its fields and 10 reading rows) from the module's editor, and the
// pages of two hostile sheets: a text of 32,767 characters in a wrapped column one character
// wide, and a merged block down to the sheet's last row. Fails when a list screen was not read
// or a keyword's list does not count the rows of the LIKE test. Usage: bench_verification
// [records] [folder of DB.db and copy.db] [seconds between records] [folder to keep the
// generated database in] (the folder defaults to the database build of this build tree, the
// records lie 300 s apart, newest now); the list's paging figures are meant at 1000000
// records, 300 s apart (about nine years) and 31 s apart (all within a year). A kept database
// is copied to the folder after it is generated and taken from there by a later run with the
// same folder, which then generates nothing (its records lie back from the time they were
// generated).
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
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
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

VerificationConfig benchConfig()
{
    VerificationConfig config;
    config.listName = QStringLiteral("Tfmszwd");
    config.listCaption = QStringLiteral("数字温度指示调节仪");
    config.editorName = QStringLiteral("Tfmszwdbj");
    config.editorCaption = config.listCaption;
    config.djlx = kKind;
    config.detailTables = {
        {QStringLiteral("szwd_sub1"), QStringLiteral("r_temp"),
         {"jdd", "dlz", "xz1", "xz2", "w11", "w12", "w21", "w22", "tzz", "wc"}},
        {QStringLiteral("szwd_sub2"), QStringLiteral("r_temp1"), {"sdd", "qhz1", "qhz2", "wc", "sjmaxz1", "sjmaxz2", "yxwc"}},
        {QStringLiteral("szwd_sub3"), QStringLiteral("r_temp3"), {"xsz", "dlz", "zhd1", "zhd2", "zhd3", "zhd4"}},
    };
    config.fields = CommonEditorFields();
    return config;
}

bool generate(int records, int spacing)
{
    // Records `spacing` seconds apart back from now, most of them of the benchmarked module,
    // each with a standard and three reading rows, as a busy laboratory's database would hold.
    QSqlDatabase db = dm->ADOC;
    db.transaction();
    QSqlQuery master(db), standard(db), reading(db);
    master.prepare(QStringLiteral("insert into szwd (djlx, zsbh, jlbh, sbmc, xhgg, sbbh, wtdw, zzcj, jdff, cjd, jdjl, jdrq, jsrq) "
                                  "values (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    standard.prepare(QStringLiteral("insert into szwd_bzj (fid, bzbmc, bzbgg) values (?,?,?)"));
    reading.prepare(QStringLiteral("insert into szwd_sub1 (fid, jdd, dlz, wc) values (?,?,?,?)"));
    const QDateTime now = QDateTime::currentDateTime();
    const QStringList devices{"数字温度指示调节仪", "温度显示仪", "温控器", "数显表"};
    const QStringList customers{"某化工厂", "某电厂", "某钢铁公司", "某制药厂", "某水务集团", "某石化分公司"};
    for (int i = 1; i <= records; ++i) {
        const QDateTime when = now.addSecs(-qint64(i) * spacing); // newest first
        master.addBindValue(i % 10 == 0 ? QStringLiteral("模拟温度") : kKind);
        master.addBindValue(QStringLiteral("JDZ%1").arg(i, 9, 10, QLatin1Char('0')));
        master.addBindValue(QStringLiteral("J%1").arg(i, 8, 10, QLatin1Char('0')));
        master.addBindValue(devices.at(i % devices.size()));
        master.addBindValue(QStringLiteral("XM-%1").arg(i % 97));
        master.addBindValue(QStringLiteral("S%1").arg(i));
        master.addBindValue(customers.at(i % customers.size()) + QString::number(i % 50));
        master.addBindValue(QStringLiteral("仪表厂%1").arg(i % 31));
        master.addBindValue(QStringLiteral("标称电量值法"));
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

// Whether the rows the grid shows from `row` on are read, none of them empty.
bool screenRead(QTableView *grid, int row)
{
    auto *model = static_cast<RecordListModel *>(grid->model());
    const int rows = grid->viewport()->height() / std::max(1, grid->rowHeight(0)) + 1;
    for (int r = row; r < std::min(model->rowCount(), row + rows); ++r)
        if (model->idAt(r) <= 0)
            return false;
    return true;
}

// The rows of the module between two dates holding the keyword, counted by one plain pass of
// SQLite over the range's rows (the LIKE test written out here): the rows the list must count,
// and the floor of the time any search of them can take; -1 when the statement failed.
int likeCount(const QDate &start, const QDate &end, const QString &keyword, double *ms)
{
    QString escaped = keyword;
    escaped.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("%"), QLatin1String("\\%"));
    escaped.replace(QLatin1String("_"), QLatin1String("\\_"));
    const QString pattern = QLatin1Char('%') + escaped + QLatin1Char('%');
    QSqlQuery query(dm->ADOC);
    query.prepare(QStringLiteral("select count(*) from szwd where djlx = ? and jdrq >= ? and jdrq <= ? and (sbmc like ? escape '\\' "
                                 "or xhgg like ? escape '\\' or wtdw like ? escape '\\' or zzcj like ? escape '\\' "
                                 "or sbbh like ? escape '\\')"));
    query.addBindValue(kKind);
    query.addBindValue(start.toString(QStringLiteral("yyyy-MM-dd")));
    query.addBindValue(end.addDays(1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"));
    for (int i = 0; i < 5; ++i)
        query.addBindValue(pattern);
    std::vector<double> times;
    int rows = -1;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (!query.exec() || !query.next())
            return -1;
        rows = query.value(0).toInt();
        times.push_back(elapsedMs(timer));
    }
    *ms = median(times);
    return rows;
}

// The paging of the list: its first screen, the next page, a jump to the middle and to the
// last page of a freshly searched list (no page read before but the first and the next), and
// when the total arrived, with the longest the window was held, for the default range of a year, a month and a day, with keywords
// found in every record, in one of four and one of three, of one and two characters, "%" and
// "_" alone and found nowhere; each beside the time of one pass of SQLite over the range's
// rows (the floor of a keyword no index answers). Fails when a screen was not read or the list
// does not count the rows of the LIKE test.
bool benchPaging(const VerificationConfig &config)
{
    struct View {
        const char *name;
        QString keyword;
        int days; // the range: from this many days back up to today (0: the last 12 months)
        int back; // the range ends this many days back
    };
    const View views[] = {
        {"year", QString(), 0, 0},
        {"month", QString(), 31, 0},
        {"year, in every record", QStringLiteral("仪表厂"), 0, 0},
        {"year, in every record", QStringLiteral("XM-"), 0, 0},
        {"year, 1 in 4", QStringLiteral("数字温度指示"), 0, 0},
        {"year, 1 in 3", QStringLiteral("仪表厂1"), 0, 0},
        {"year, 1 in 30", QStringLiteral("化工厂1"), 0, 0},
        {"year, 1 character", QStringLiteral("温"), 0, 0},
        {"year, 1 character", QStringLiteral("7"), 0, 0},
        {"year, 2 characters", QStringLiteral("电厂"), 0, 0},
        {"year, % alone", QStringLiteral("%"), 0, 0},
        {"year, _ alone", QStringLiteral("_"), 0, 0},
        {"year, no match", QStringLiteral("无此厂家"), 0, 0},
        {"year, no match, 1 character", QStringLiteral("Q"), 0, 0},
        {"one day", QStringLiteral("仪表厂"), 1, 30},
        {"month, 2 characters", QStringLiteral("厂1"), 31, 0},
        {"month, 1 character", QStringLiteral("7"), 31, 0},
    };
    bool done = true;
    for (const View &view : views) {
        const QDate end = QDate::currentDate().addDays(-view.back);
        const QDate start = view.days == 0 ? end.addMonths(-12) : end.addDays(1 - view.days);
        double floorMs = 0;
        const int expected = view.keyword.isEmpty() ? -2 : likeCount(start, end, view.keyword, &floorMs);
        if (expected == -1) {
            std::fprintf(stderr, "the LIKE count failed\n");
            return false;
        }
        std::vector<double> first, next, total, middle, last, held;
        int rows = 0;
        bool read = true;
        for (int run = 0; run < kRuns; ++run) {
            VerificationList list(config);
            list.resize(1280, 800);
            list.show();
            QCoreApplication::processEvents();
            list.startDate()->setDate(start);
            list.endDate()->setDate(end);
            list.keywordEdit()->setText(view.keyword);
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
            read = read && screenRead(list.grid(), 0);
            // The next page as a user scrolling on meets it: once its ids are read.
            timer.restart();
            while (model->counting() && model->rowCount() <= RecordListModel::kPageRows)
                turn();
            const bool hasNext = model->rowCount() > RecordListModel::kPageRows;
            next.push_back(elapsedMs(timer) + showScreenAt(list.grid(), RecordListModel::kPageRows));
            read = read && (!hasNext || screenRead(list.grid(), RecordListModel::kPageRows));
            timer.restart();
            while (model->counting())
                turn();
            held.push_back(longest);
            total.push_back(first.back() + next.back() + elapsedMs(timer));
            rows = model->rowCount();
            middle.push_back(showScreenAt(list.grid(), rows / 2));
            read = read && screenRead(list.grid(), rows / 2);
            last.push_back(showScreenAt(list.grid(), std::max(0, rows - 30)));
            read = read && screenRead(list.grid(), std::max(0, rows - 30));
            const QString counter = list.counterLabel()->text();
            read = read && counter.endsWith(QStringLiteral("总计：") + QString::number(rows));
        }
        std::printf("%s \"%s\", %s..%s, %d rows: first %.1f, next %.1f, middle %.1f, last %.1f, total after %.1f ms, "
                    "held the window %.1f ms at most",
                    view.name, qPrintable(view.keyword), qPrintable(start.toString(Qt::ISODate)), qPrintable(end.toString(Qt::ISODate)),
                    rows, median(first), median(next), median(middle), median(last), median(total), median(held));
        if (expected >= 0)
            std::printf("; SQLite's pass over the range %.1f ms\n", floorMs);
        else
            std::printf("\n");
        std::fflush(stdout);
        if (!read || (expected >= 0 && rows != expected) || (expected < 0 && rows == 0)) {
            std::fprintf(stderr, "the list of %s \"%s\" was not read whole: %d rows of %d%s\n", view.name, qPrintable(view.keyword),
                         rows, expected, read ? "" : ", a screen or the total missing");
            done = false;
        }
    }
    return done;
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

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchSeam seam;
    const int records = argc > 1 ? std::max(1, atoi(argv[1])) : kDefaultRecords;
    const QString templates = argc > 2 && *argv[2] ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(QK_DB_TEMPLATE_DIR);
    const int spacing = argc > 3 ? std::max(1, atoi(argv[3])) : 300;
    const QString kept = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    const bool reuse = !kept.isEmpty() && QFile::exists(kept + QStringLiteral("/DB.db"));

    QTemporaryDir dir;
    Tdm data;
    if (!StartScratchDataModule(dir, data, reuse ? kept : templates)) {
        std::fprintf(stderr, "cannot start the data module\n");
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    if (reuse) {
        std::printf("took the database kept in %s\n", qPrintable(kept));
    } else {
        if (!generate(records, spacing)) {
            std::fprintf(stderr, "cannot generate records\n");
            return 1;
        }
        std::printf("generated %d records, %d s apart, in %.0f ms\n", records, spacing, elapsedMs(timer));
        if (!kept.isEmpty()) {
            QDir().mkpath(kept);
            for (const char *name : {"DB.db", "copy.db"}) {
                if (!QFile::copy(dir.filePath(QLatin1String(name)), kept + QLatin1Char('/') + QLatin1String(name))) {
                    std::fprintf(stderr, "cannot keep the database in %s\n", qPrintable(kept));
                    return 1;
                }
            }
        }
    }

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

    if (!benchPaging(config))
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
    dm = nullptr;
    return 0;
}
