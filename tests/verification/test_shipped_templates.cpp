#include "dblink.h"
#include "report_export.h"
#include "test_env.h"
#include "test_registry.h"
#include "xlsx_book.h"
#include "xlsx_pages.h"
#include "xlsx_template.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// A grid value that tells where it belongs.
QString gridValue(const QString &grid, const QString &column, int row)
{
    return grid + QLatin1Char(':') + column + QLatin1Char(':') + QString::number(row);
}

// An editor with the controls a shipped template's bindings name: grids of `rows` rows whose
// texts tell where they belong (gridValue), every other control showing its own name.
struct BoundEditor {
    QWidget widget;
    QMap<QString, QStringList> gridColumns; // grid -> its bound columns (index or field)
    QList<ReportBinding> gridBindings;
    QList<ReportBinding> plainBindings;
    QStringList plain;

    bool build(const QString &templateName, int rows)
    {
        QSqlQuery q(dm->ADOC);
        if (!dm->OpenQuery(q, QStringLiteral("SELECT fname, lt1, lt2, lt3 FROM bb WHERE bbname = ? ORDER BY id"),
                           {templateName}))
            return false;
        while (q.next()) {
            widget.setObjectName(q.value(0).toString());
            const QString control = q.value(1).toString();
            if (control.startsWith(QLatin1String("advs")) || control.startsWith(QLatin1String("DBGrid"))) {
                gridColumns[control] << q.value(3).toString();
                gridBindings << ReportBinding{control, q.value(2).toString(), q.value(3).toString()};
            } else {
                plainBindings << ReportBinding{control, q.value(2).toString(), q.value(3).toString()};
                if (!plain.contains(control))
                    plain << control;
            }
        }
        for (auto it = gridColumns.cbegin(); it != gridColumns.cend(); ++it) {
            if (it.key().startsWith(QLatin1String("advs"))) {
                int columns = 12;
                for (const QString &column : it.value())
                    columns = std::max(columns, column.toInt() + 1);
                auto *grid = new QTableWidget(rows, columns, &widget);
                grid->setObjectName(it.key());
                for (int r = 0; r < rows; ++r)
                    for (int c = 0; c < columns; ++c)
                        grid->setItem(r, c, new QTableWidgetItem(gridValue(it.key(), QString::number(c), r)));
            } else {
                auto *grid = new QTableView(&widget);
                grid->setObjectName(it.key());
                auto *model = new QStandardItemModel(rows, int(it.value().size()), grid);
                for (int c = 0; c < it.value().size(); ++c) {
                    model->setHeaderData(c, Qt::Horizontal, it.value()[c], reportfields::kFieldNameRole);
                    for (int r = 0; r < rows; ++r)
                        model->setItem(r, c, new QStandardItem(gridValue(it.key(), it.value()[c], r)));
                }
                grid->setModel(model);
            }
        }
        for (const QString &control : std::as_const(plain)) {
            QWidget *w = control.startsWith(QLatin1String("RzDBCheckBox")) ? static_cast<QWidget *>(new QCheckBox(&widget))
                         : control.startsWith(QLatin1String("RzDBMemo"))
                             ? static_cast<QWidget *>(new QPlainTextEdit(control, &widget))
                             : new QLineEdit(control, &widget);
            w->setObjectName(control);
        }
        return !plain.isEmpty();
    }
    // Gives a bound text control a text; false when the template binds no such control.
    bool setText(const QString &control, const QString &text)
    {
        if (auto *memo = widget.findChild<QPlainTextEdit *>(control)) {
            memo->setPlainText(text);
            return true;
        }
        if (auto *line = widget.findChild<QLineEdit *>(control)) {
            line->setText(text);
            return true;
        }
        return false;
    }
};

// The non-empty cells of a sheet in reading order, as "A1 text".
QStringList cellsInOrder(const QVector<QStringList> &rows)
{
    QStringList out;
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty())
                out << CellName(c, r) + QLatin1Char(' ') + rows[r][c];
    return out;
}

// A row's height on paper: the one the file gives it, or for a row the file leaves to the
// spreadsheet program, the line of its tallest font (a row of 10-point Song prints 13.2 pt
// high, one of the workbook's default 11-point font 15 pt).
double printedHeight(const XlsxTemplate &book, int row)
{
    if (book.rowHeightGiven(row))
        return book.rowHeight(row);
    double tallest = 0;
    for (const XlsxTemplate::ShownCell &cell : book.rowCells(row))
        tallest = std::max(tallest, cell.look.fontSize == 11 ? 15 : cell.look.fontSize * 1.32);
    return tallest > 0 ? tallest : book.rowHeight(row);
}

// How a filled sheet falls on its pages, from its page set-up as the file gives it: A4 and
// its margins, the scale (for a sheet fitted to the page width, the scale at which its columns
// of 7-pixel characters fill the width) and the manual breaks.
struct PrintedPages {
    double body = 0; // points of the sheet a page holds
    QVector<int> starts;
    std::pair<int, int> titles{-1, -1};
    double titlesHeight = 0;
    const XlsxTemplate &book;

    explicit PrintedPages(const XlsxTemplate &sheet) : book(sheet)
    {
        const XlsxTemplate::PageSetup page = book.pageSetup();
        double scale = page.scale / 100.0;
        if (page.fitToPage) {
            double columns = 0;
            for (int c = 0; c < book.columnCount(); ++c)
                columns += (book.columnWidth(c) < 0 ? 9.14 : book.columnWidth(c)) * 5.25;
            scale = std::min(1.0, (page.paperWidth - (page.left + page.right) * 72) / columns);
        }
        body = (page.paperHeight - (page.top + page.bottom) * 72) / scale;
        starts = book.rowBreaks();
        titles = book.printTitleRows();
        for (int r = titles.first; r >= 0 && r <= titles.second; ++r)
            titlesHeight += printedHeight(book, r);
    }
    int pageOf(int row) const
    {
        return int(std::upper_bound(starts.begin(), starts.end(), row) - starts.begin());
    }
    // The points rows first .. last - 1 take on their page, with the titles repeated above them.
    double pageHeight(int first, int last) const
    {
        double height = first > titles.second && titles.first >= 0 ? titlesHeight : 0;
        for (int r = first; r < last; ++r)
            height += printedHeight(book, r);
        return height;
    }
};

// The last row of a sheet holding a text.
int lastTextRow(const QVector<QStringList> &rows)
{
    for (int r = int(rows.size()) - 1; r >= 0; --r)
        for (const QString &text : rows[r])
            if (!text.trimmed().isEmpty())
                return r;
    return -1;
}

// A shipped template copied into the folder the export reads; false when it could not be.
bool installTemplate(const QString &templateName)
{
    return QDir().mkpath(ReportTemplateFolder())
           && QFile::copy(QStringLiteral(QK_REPORT_TEMPLATE_DIR "/") + templateName,
                          ReportTemplateFolder() + QLatin1Char('/') + templateName);
}

// The shipped templates whose name holds `part` (or not, when `holding` is false).
QStringList shippedTemplates(const QString &part, bool holding = true)
{
    QStringList names;
    for (const QString &name : QDir(QStringLiteral(QK_REPORT_TEMPLATE_DIR)).entryList({QStringLiteral("*.xlsx")}, QDir::Files, QDir::Name))
        if (name.contains(part) == holding)
            names << name;
    return names;
}

bool rowHasFill(const XlsxTemplate &book, int row)
{
    for (const XlsxTemplate::ShownCell &cell : book.rowCells(row))
        if (cell.look.fill.isValid())
            return true;
    return false;
}

// The merged block holding a cell, or the cell alone.
QRect blockAt(const XlsxTemplate &book, int column, int row)
{
    for (const QRect &m : book.mergedBlocks())
        if (m.contains(column, row))
            return m;
    return QRect(column, row, 1, 1);
}

// The row at or below `from` whose cell in `column` holds `text`; -1 when none does.
int rowOfText(const QVector<QStringList> &rows, int column, const QString &text, int from = 0)
{
    for (int r = std::max(from, 0); r < rows.size(); ++r)
        if (rows[r].value(column) == text)
            return r;
    return -1;
}

// A text the export may have cut into pieces, read from its first non-empty cell in `column`
// at or below `row`: each piece but the first starts with "（续上页）" and a line end and begins
// a page, each but the last ends with a line end and "（接下页）", and each lies on one page.
// Returns the pieces' texts joined (a piece may end inside a line of the whole), and the number
// of pieces and the rows of the last one in *pieces and *end; empty when a piece breaks these
// rules.
QString textPieces(const XlsxTemplate &book, const QVector<QStringList> &rows, const PrintedPages &pages, int column,
                   int row, int *pieces, QRect *end)
{
    QString text;
    *pieces = 0;
    for (bool goesOn = true; goesOn; ++*pieces) {
        while (row < rows.size() && rows[row].value(column).isEmpty())
            ++row;
        if (row >= rows.size())
            return {};
        QString piece = rows[row].value(column);
        if (*pieces > 0) {
            if (!piece.startsWith(QStringLiteral("（续上页）\n")) || !pages.starts.contains(row))
                return {};
            piece.remove(0, 6);
        }
        goesOn = piece.endsWith(QStringLiteral("\n（接下页）"));
        if (goesOn)
            piece.chop(6);
        text += piece;
        *end = blockAt(book, column, row);
        if (pages.pageOf(end->top()) != pages.pageOf(end->bottom()))
            return {};
        row = end->bottom() + 1;
    }
    return text;
}

// A text without its line ends: what a reader finds in it whatever lines it takes.
QString withoutLineEnds(QString text)
{
    return text.remove(QLatin1Char('\n'));
}

// A test's rows of shipped templates (column templateName): those whose name holds `part`, or
// not; there are at least `atLeast` of them.
void shippedTemplateRows(const QString &part, bool holding, int atLeast)
{
    QTest::addColumn<QString>("templateName");
    const QStringList names = shippedTemplates(part, holding);
    QVERIFY(names.size() >= atLeast);
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << name;
}

// Every shipped template filled from a grown record (every grid beyond its rows, 14-line
// memos, long header values), read back from the produced file as it is printed: the rows
// repeated on each page are no grid's heading where the sheet holds more than one grid;
// each grid's heading is on the page of its first row, and again at the top of each page its
// rows go on to; no page holds more rows than fit on it, so the breaks set are the ones
// printed; a memo's rows are tall enough for its 14 lines and on one page; a header value
// wider than its cell has rows for all its lines.
void checkGrownRecord(const QString &templateName)
{
    constexpr int kRows = 40;
    TestEnv env;
    QVERIFY(installTemplate(templateName));
    BoundEditor editor;
    QVERIFY(editor.build(templateName, kRows));
    QStringList failures;
    for (int i = 1; i <= 14; ++i)
        failures << QStringLiteral("第%1个检定点示值误差超差").arg(i);
    const QString memo = failures.join(QLatin1Char('\n'));
    // 36, 27 and 31 characters.
    const QMap<QString, QString> headerValues{
        {QStringLiteral("RzDBEdit4"), QStringLiteral("国家管网集团西南管道有限责任公司成都输油气分公司计量检定测试中心一实验室")},
        {QStringLiteral("RzDBEdit8"), QStringLiteral("上海自动化仪表有限公司自动化仪表三厂第二分厂压力表车间")},
        {QStringLiteral("RzDBEdit7"), QStringLiteral("DPI620G-IS-PM620-25MPa 智能型压力校验仪")}};
    QCOMPARE(headerValues.value(QStringLiteral("RzDBEdit4")).size(), 36);
    QCOMPARE(headerValues.value(QStringLiteral("RzDBEdit8")).size(), 27);
    for (const QString &control : {QStringLiteral("RzDBMemo1"), QStringLiteral("RzDBMemo2")})
        editor.setText(control, memo);
    for (auto it = headerValues.cbegin(); it != headerValues.cend(); ++it)
        editor.setText(it.key(), it.value());

    ReportExport exporter(&editor.widget);
    QVERIFY(exporter.ExportRecord(templateName));
    QCOMPARE(env.seam.infos, QStringList{QStringLiteral("导出成功！")});
    XlsxTemplate book;
    QVERIFY(book.open(exporter.lastFile()));
    QVector<QStringList> rows;
    QVERIFY(ReadXlsxSheet(exporter.lastFile(), 0, &rows));
    const PrintedPages pages(book);

    // Repeated rows hold no grid's heading, where a later grid would print under it.
    QSet<QString> grids;
    for (const ReportBinding &b : std::as_const(editor.gridBindings))
        grids << b.control;
    if (pages.titles.first >= 0 && grids.size() > 1)
        for (int r = pages.titles.first; r <= pages.titles.second; ++r)
            QVERIFY2(!rowHasFill(book, r), qPrintable(QStringLiteral("print titles reach row %1").arg(r + 1)));

    // Each grid's heading (a filled row at most three rows above its first row) on the
    // page of that row.
    for (const ReportBinding &b : std::as_const(editor.gridBindings)) {
        const QStringList cell = b.cell.split(QLatin1Char('|'));
        const int column = cell[0].toInt();
        const int first = rowOfText(rows, column, gridValue(b.control, b.detail, 0), cell[1].toInt());
        QVERIFY2(first >= 0, qPrintable(b.control + QLatin1Char(' ') + b.cell));
        for (int r = first - 1; r >= std::max(0, first - 3); --r)
            if (rowHasFill(book, r)) {
                QVERIFY2(pages.pageOf(r) == pages.pageOf(first),
                         qPrintable(QStringLiteral("%1: heading in row %2, first row %3 on the next page")
                                        .arg(b.control)
                                        .arg(r + 1)
                                        .arg(first + 1)));
                break;
            }
    }

    // A grid that goes on over a page break has its heading again at the top of the next page:
    // the rows of template texts right above its first row, unless the page titles hold them.
    const auto isValue = [&](const QString &text) {
        return editor.plain.contains(text) || editor.gridColumns.contains(text.section(QLatin1Char(':'), 0, 0))
               || headerValues.values().contains(text);
    };
    const auto rowTexts = [&](int r) {
        QStringList texts = rows.value(r);
        while (!texts.isEmpty() && texts.last().isEmpty())
            texts.removeLast();
        return texts;
    };
    for (const ReportBinding &b : std::as_const(editor.gridBindings)) {
        const QStringList cell = b.cell.split(QLatin1Char('|'));
        const int column = cell[0].toInt();
        const int first = rowOfText(rows, column, gridValue(b.control, b.detail, 0), cell[1].toInt());
        const int last = rowOfText(rows, column, gridValue(b.control, b.detail, kRows - 1), first);
        QVERIFY(first >= 0 && last > first);
        int top = first;
        while (top > 0 && first - top < 6 && !rowTexts(top - 1).isEmpty()
               && std::none_of(rows[top - 1].cbegin(), rows[top - 1].cend(), isValue))
            --top;
        if (top == first || (pages.titles.first >= 0 && top <= pages.titles.second))
            continue;
        for (int start : std::as_const(pages.starts)) {
            if (start <= first || start > last)
                continue;
            for (int r = top; r < first; ++r)
                QVERIFY2(rowTexts(start + r - top) == rowTexts(r),
                         qPrintable(QStringLiteral("%1: row %2 of the page from row %3 is %4, not the heading's %5")
                                        .arg(b.control)
                                        .arg(r - top + 1)
                                        .arg(start + 1)
                                        .arg(rowTexts(start + r - top).join(QLatin1Char('|')), rowTexts(r).join(QLatin1Char('|')))));
        }
    }

    // Each page holds what fits on it, and breaks go no further than the last text.
    const int lastRow = lastTextRow(rows);
    QVERIFY(pages.starts.isEmpty() || pages.starts.last() <= lastRow);
    int top = 0;
    for (int start : pages.starts + QVector<int>{lastRow + 1}) {
        const double height = pages.pageHeight(top, start);
        QVERIFY2(height <= pages.body,
                 qPrintable(QStringLiteral("rows %1 to %2 take %3 pt of a page's %4")
                                .arg(top + 1)
                                .arg(start)
                                .arg(height)
                                .arg(pages.body)));
        top = start;
    }

    // Memos: all 14 lines, in rows of 12 pt a line or more, on one page (or, in a cell too
    // narrow for them on a page, in pieces that say they go on).
    for (const QString &control : {QStringLiteral("RzDBMemo1"), QStringLiteral("RzDBMemo2")}) {
        const auto binding = std::find_if(editor.plainBindings.cbegin(), editor.plainBindings.cend(),
                                          [&](const ReportBinding &b) { return b.control == control; });
        if (binding == editor.plainBindings.cend())
            continue;
        const int column = binding->cell.section(QLatin1Char('|'), 0, 0).toInt();
        int row = 0;
        while (row < rows.size() && !rows[row].value(column).startsWith(failures.first()))
            ++row;
        int pieces = 0;
        QRect block;
        QCOMPARE(withoutLineEnds(textPieces(book, rows, pages, column, row, &pieces, &block)), withoutLineEnds(memo));
        if (pieces > 1)
            continue;
        double height = 0;
        for (int r = block.top(); r <= block.bottom(); ++r)
            height += book.rowHeight(r);
        QVERIFY2(height >= 14 * 12.0, qPrintable(QStringLiteral("%1: %2 pt").arg(control).arg(height)));
    }

    // Header values: a value wider than its cell (Chinese characters 10 pt wide, others 5)
    // has a row for every line, unless its cell shrinks it.
    for (auto it = headerValues.cbegin(); it != headerValues.cend(); ++it) {
        const auto binding = std::find_if(editor.plainBindings.cbegin(), editor.plainBindings.cend(),
                                          [&](const ReportBinding &b) { return b.control == it.key(); });
        if (binding == editor.plainBindings.cend())
            continue;
        const int column = binding->cell.section(QLatin1Char('|'), 0, 0).toInt();
        const int row = rowOfText(rows, column, it.value());
        QVERIFY2(row >= 0, qPrintable(it.key()));
        if (book.cellLook(column, row).shrink)
            continue;
        const QRect block = blockAt(book, column, row);
        double width = 0, text = 0, height = 0;
        for (int c = block.left(); c <= block.right(); ++c)
            width += (book.columnWidth(c) < 0 ? 9.14 : book.columnWidth(c)) * 5.25;
        for (const QChar ch : it.value())
            text += ch.unicode() >= 0x2000 ? 10 : 5;
        for (int r = block.top(); r <= block.bottom(); ++r)
            height += book.rowHeight(r);
        const int lines = int(std::ceil(text / (width - 4)));
        QVERIFY2(height >= lines * 12.0,
                 qPrintable(QStringLiteral("%1: %2 lines in %3 pt").arg(it.key()).arg(lines).arg(height)));
    }
}

} // namespace

// The templates that ship for the verification editors come with bindings in the shipped
// database that a new user's export can follow as they stand.
class TestShippedTemplates : public QObject {
    Q_OBJECT

    static QString blockName(const QRect &m)
    {
        return CellName(m.left(), m.top()) + QLatin1Char(':') + CellName(m.right(), m.bottom());
    }

private slots:
    void bindingsFitTheirTemplates_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QStringList>("templates");
        QTest::newRow("digital") << "fmszwdbj"
                                 << QStringList{"数字温度指示调节仪检定记录.xlsx", "数字温度指示调节仪检定证书.xlsx"};
        QTest::newRow("analog") << "fmmnwdbj"
                                << QStringList{"模拟式温度指示调节仪检定记录.xlsx", "模拟式温度指示调节仪检定证书.xlsx"};
    }
    void bindingsFitTheirTemplates()
    {
        QFETCH(QString, editor);
        QFETCH(QStringList, templates);
        TestEnv env;
        // Component names of the temperature indicator editors that bindings may store.
        QStringList names{QStringLiteral("DBGridEh2"), QStringLiteral("advs1"), QStringLiteral("advs2"),
                          QStringLiteral("advs3"), QStringLiteral("RzDBMemo1"), QStringLiteral("RzDBMemo2"),
                          QStringLiteral("RzDBDateTimePicker1"), QStringLiteral("RzDBDateTimePicker2")};
        for (int i = 1; i <= 51; ++i)
            names << QStringLiteral("RzDBEdit%1").arg(i);
        for (int i = 1; i <= 5; ++i)
            names << QStringLiteral("RzDBButtonEdit%1").arg(i);
        for (int i : {1, 2, 4, 5, 13})
            names << QStringLiteral("RzDBComboBox%1").arg(i);
        for (int i = 1; i <= 6; ++i)
            names << QStringLiteral("RzDBCheckBox%1").arg(i);

        QSqlQuery q(dm->ADOC);
        QVERIFY(dm->OpenQuery(q, QStringLiteral("SELECT bbname, lt1, lt2, lt3 FROM bb WHERE fname = ? ORDER BY id"),
                              {editor}));
        QMap<QString, int> perTemplate;
        QSet<QString> cells;
        while (q.next()) {
            const QString bbname = q.value(0).toString(), control = q.value(1).toString();
            const QString cell = q.value(2).toString();
            ++perTemplate[bbname];
            QVERIFY2(names.contains(control), qPrintable(control));
            QVERIFY2(!cells.contains(bbname + cell), qPrintable(bbname + cell)); // one binding per cell
            cells << bbname + cell;
            XlsxTemplate book;
            QVERIFY(book.open(QStringLiteral(QK_REPORT_TEMPLATE_DIR "/") + bbname));
            const QStringList parts = cell.split(QLatin1Char('|'));
            QCOMPARE(parts.size(), 2);
            const int column = parts[0].toInt(), row = parts[1].toInt();
            QVERIFY(XlsxTemplate::inSheet(column, row));
            if (control.startsWith(QLatin1String("RzDBCheckBox")))
                QCOMPARE(book.cellText(column, row), QStringLiteral("( )") + q.value(3).toString());
        }
        QCOMPARE(perTemplate.keys(), templates);
    }

    // Every shipped template is a sound workbook for a spreadsheet program and for the export:
    // no two merged blocks overlap (the program would offer to repair the file and drop some),
    // and every bound cell is the top-left cell of its merged block or outside any block, so
    // what the export writes there is shown.
    void mergesAreSound_data()
    {
        QTest::addColumn<QString>("templateName");
        const QStringList names = QDir(QStringLiteral(QK_REPORT_TEMPLATE_DIR))
                                      .entryList({QStringLiteral("*.xlsx")}, QDir::Files, QDir::Name);
        QVERIFY(names.size() >= 30);
        for (const QString &name : names)
            QTest::newRow(qPrintable(name)) << name;
    }
    void mergesAreSound()
    {
        QFETCH(QString, templateName);
        XlsxTemplate book;
        QVERIFY(book.open(QStringLiteral(QK_REPORT_TEMPLATE_DIR "/") + templateName));
        const QVector<QRect> merges = book.mergedBlocks();
        for (int i = 0; i < merges.size(); ++i)
            for (int j = i + 1; j < merges.size(); ++j)
                QVERIFY2(!merges[i].intersects(merges[j]),
                         qPrintable(QStringLiteral("%1 overlaps %2").arg(blockName(merges[i]), blockName(merges[j]))));

        TestEnv env;
        QSqlQuery q(dm->ADOC);
        QVERIFY(dm->OpenQuery(q, QStringLiteral("SELECT lt1, lt2 FROM bb WHERE bbname = ? ORDER BY id"), {templateName}));
        int bindings = 0;
        while (q.next()) {
            ++bindings;
            const QStringList cell = q.value(1).toString().split(QLatin1Char('|'));
            QCOMPARE(cell.size(), 2);
            const QPoint at(cell[0].toInt(), cell[1].toInt());
            for (const QRect &m : merges)
                QVERIFY2(!m.contains(at) || m.topLeft() == at,
                         qPrintable(QStringLiteral("%1 at %2 lies inside %3")
                                        .arg(q.value(0).toString(), CellName(at.x(), at.y()), blockName(m))));
        }
        QVERIFY(bindings > 0);
    }

    // The failed-items memo is captioned as such wherever it is bound: in the row's nearest
    // text to its left, or on a certificate in the caption above-left of it. Only the
    // temperature display calibration records keep the memo for the repeatability.
    void memoCaptions_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("caption");
        TestEnv env;
        QSqlQuery q(dm->ADOC);
        QVERIFY(dm->OpenQuery(q, QStringLiteral("SELECT DISTINCT bbname FROM bb WHERE lt1 = 'RzDBMemo2' ORDER BY bbname")));
        int templates = 0;
        while (q.next()) {
            const QString name = q.value(0).toString();
            ++templates;
            QTest::newRow(qPrintable(name)) << name
                                            << (name.startsWith(QStringLiteral("温度显示仪")) ? QStringLiteral("重复性")
                                                                                              : QStringLiteral("不合格项"));
        }
        QVERIFY(templates >= 25);
    }
    void memoCaptions()
    {
        QFETCH(QString, templateName);
        QFETCH(QString, caption);
        TestEnv env;
        QSqlQuery q(dm->ADOC);
        QVERIFY(dm->OpenQuery(q, QStringLiteral("SELECT lt2 FROM bb WHERE bbname = ? AND lt1 = 'RzDBMemo2'"), {templateName}));
        QVERIFY(q.next());
        const QStringList cell = q.value(0).toString().split(QLatin1Char('|'));
        const int column = cell[0].toInt(), row = cell[1].toInt();
        QVector<QStringList> rows;
        QVERIFY(ReadXlsxSheet(QStringLiteral(QK_REPORT_TEMPLATE_DIR "/") + templateName, 0, &rows));
        QString found;
        for (int r : {row, row - 1})
            for (int c = column - 1; c >= 0 && found.isEmpty() && r >= 0; --c)
                found = rows.value(r).value(c);
        QCOMPARE(found, caption);
    }

    // A certificate whose failed-items memo is empty says "以下空白" after its last content:
    // nothing of the filled sheet follows the mark. With failed items the memo's text is the
    // last content but for the printed mark after it. The mark's cell and the cleared one are
    // the module's (one row above and one column left of the memo; 10 rows below the mark, 7
    // for the pressure controllers).
    void blankMarkEndsCertificate_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<int>("clearRows");
        QTest::addColumn<QString>("memo");
        TestEnv env;
        QSqlQuery q(dm->ADOC);
        // Every certificate of the modules with the rule binds the memo.
        QVERIFY(dm->OpenQuery(q, QStringLiteral("SELECT DISTINCT bbname FROM bb WHERE lt1 = 'RzDBMemo2' "
                                                "AND bbname LIKE '%检定证书%' ORDER BY bbname")));
        QStringList certificates;
        while (q.next())
            certificates << q.value(0).toString();
        const QStringList expected{
            "压力传感器检定证书.xlsx", "压力变送器检定证书.xlsx", "压力控制器检定证书.xlsx",
            "压力表检定证书.xlsx",     "数字压力计检定证书.xlsx", "数字式气压计检定证书.xlsx",
            "机车车辆专用压力表检定证书.xlsx", "空盒气压表检定证书.xlsx", "配电器检定证书.xlsx"};
        QCOMPARE(QSet<QString>(certificates.begin(), certificates.end()), QSet<QString>(expected.begin(), expected.end()));
        for (const QString &name : expected)
            for (const QString &memo : {QString(), QStringLiteral("示值误差超差")})
                QTest::newRow(qPrintable(name + (memo.isEmpty() ? QStringLiteral(", no failed items") : QString())))
                    << name << (name.startsWith(QStringLiteral("压力控制器")) ? 7 : 10) << memo;
    }
    void blankMarkEndsCertificate()
    {
        QFETCH(QString, templateName);
        QFETCH(int, clearRows);
        QFETCH(QString, memo);
        TestEnv env;
        QVERIFY(QDir().mkpath(ReportTemplateFolder()));
        const QString source = QStringLiteral(QK_REPORT_TEMPLATE_DIR "/") + templateName;
        QVERIFY(QFile::copy(source, ReportTemplateFolder() + QLatin1Char('/') + templateName));
        BoundEditor editor;
        QVERIFY(editor.build(templateName, 2));
        QVERIFY(editor.setText(QStringLiteral("RzDBMemo2"), memo));
        ReportExport exporter(&editor.widget);
        exporter.setBlankBelowRule(true, clearRows);
        QVERIFY(exporter.ExportRecord(templateName));
        QVERIFY(exporter.lastSkipped().isEmpty());
        QVector<QStringList> rows;
        QVERIFY(ReadXlsxSheet(exporter.lastFile(), 0, &rows));
        const QStringList cells = cellsInOrder(rows);
        QVERIFY(!cells.isEmpty());
        QVERIFY2(cells.last().endsWith(QStringLiteral(" 以下空白")), qPrintable(cells.last()));
        QCOMPARE(cells.filter(QStringLiteral("以下空白")).size(), 1);
        if (!memo.isEmpty())
            QVERIFY2(cells.value(cells.size() - 2).endsWith(QLatin1Char(' ') + memo), qPrintable(cells.join(QLatin1Char('|'))));
        // The standards and the captions still stand, above the mark, and a verification
        // certificate speaks of verification throughout.
        for (const QString &label : {QStringLiteral("检定所用标准器"), QStringLiteral("不合格项"), QStringLiteral("检定结果")})
            QVERIFY2(!cells.filter(QLatin1Char(' ') + label).isEmpty(), qPrintable(label));
        QVERIFY2(cells.filter(QStringLiteral("校准")).isEmpty(), qPrintable(cells.filter(QStringLiteral("校准")).join('|')));
    }

    // A record with more rows than every block of a shipped template: read back from the
    // produced file, it holds every value, one under the other from its bound cell, and every
    // label of the template in its order and column.
    void longRecordsGrowTheTemplate_data()
    {
        QTest::addColumn<QString>("templateName");
        const char *const names[] = {"数字温度指示调节仪检定记录.xlsx", "数字温度指示调节仪检定证书.xlsx",
                                     "校准任务记录.xlsx", "模拟式温度指示调节仪检定记录.xlsx",
                                     "模拟式温度指示调节仪检定证书.xlsx", "温度显示仪（数字）校准记录.xlsx",
                                     "温度显示仪（模拟）校准记录.xlsx"};
        for (const char *name : names)
            QTest::newRow(name) << QString::fromUtf8(name);
    }
    void longRecordsGrowTheTemplate()
    {
        QFETCH(QString, templateName);
        // More rows than any block of the shipped templates holds (the largest holds 27).
        constexpr int kRows = 40;
        TestEnv env;
        QVERIFY(QDir().mkpath(ReportTemplateFolder()));
        const QString source = QStringLiteral(QK_REPORT_TEMPLATE_DIR "/") + templateName;
        QVERIFY(QFile::copy(source, ReportTemplateFolder() + QLatin1Char('/') + templateName));

        BoundEditor editor;
        QVERIFY(editor.build(templateName, kRows));
        QVERIFY(!editor.gridBindings.isEmpty());
        const QMap<QString, QStringList> &gridColumns = editor.gridColumns;
        const QStringList &plain = editor.plain;
        const auto value = gridValue;

        ReportExport exporter(&editor.widget);
        QVERIFY(exporter.ExportRecord(templateName));
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("导出成功！")});
        QVERIFY(exporter.lastSkipped().isEmpty());
        QVector<QStringList> before, after;
        QVERIFY(ReadXlsxSheet(source, 0, &before));
        QVERIFY(ReadXlsxSheet(exporter.lastFile(), 0, &after));

        // Every value, one under the other in its bound column, starting at or below its cell; a
        // page the values go on to begins with the rows of their heading repeated, which are
        // left out of the labels below.
        XlsxTemplate filled;
        QVERIFY(filled.open(exporter.lastFile()));
        const QVector<int> starts = filled.rowBreaks();
        QSet<int> repeated;
        for (const ReportBinding &b : std::as_const(editor.gridBindings)) {
            const QStringList cell = b.cell.split(QLatin1Char('|'));
            const int column = cell[0].toInt(), row = cell[1].toInt();
            int start = row;
            while (start < after.size() && after[start].value(column) != value(b.control, b.detail, 0))
                ++start;
            QVERIFY2(start < after.size(), qPrintable(b.control + QLatin1Char(' ') + b.cell));
            for (int i = 0, r = start; i < kRows; ++i, ++r) {
                if (i > 0 && starts.contains(r))
                    while (r < after.size() && after[r].value(column) != value(b.control, b.detail, i))
                        repeated.insert(r++);
                QCOMPARE(after.value(r).value(column), value(b.control, b.detail, i));
            }
        }
        for (int r : std::as_const(repeated))
            after[r].clear();
        // Every label, in reading order and in its column, once the written values are left out.
        auto labels = [&](const QVector<QStringList> &rows) {
            QStringList out;
            for (const QStringList &row : rows)
                for (int c = 0; c < row.size(); ++c)
                    if (!row[c].isEmpty() && !plain.contains(row[c]) && !gridColumns.contains(row[c].section(QLatin1Char(':'), 0, 0)))
                        out << QString::number(c) + QLatin1Char(' ') + row[c];
            return out;
        };
        QCOMPARE(labels(after), labels(before));
        QVERIFY(after.size() > before.size());
        // Merged blocks never overlap: a spreadsheet program would have to repair the file.
        XlsxTemplate grown, shipped;
        QVERIFY(grown.open(exporter.lastFile()) && shipped.open(source));
        const QVector<QRect> merges = grown.mergedBlocks();
        QVERIFY(merges.size() >= shipped.mergedBlocks().size());
        for (int i = 0; i < merges.size(); ++i)
            for (int j = i + 1; j < merges.size(); ++j)
                QVERIFY2(!merges[i].intersects(merges[j]), qPrintable(QStringLiteral("%1 %2").arg(i).arg(j)));
    }
};

// Records filled beyond every grid's rows, as they print (checkGrownRecord).
class TestGrownRecords : public QObject {
    Q_OBJECT

private slots:
    void grownRecordsPrintWhole_data() { shippedTemplateRows(QStringLiteral("证书"), false, 20); }
    void grownRecordsPrintWhole()
    {
        QFETCH(QString, templateName);
        checkGrownRecord(templateName);
    }
};

// Certificates filled beyond every grid's rows, as they print (checkGrownRecord).
class TestGrownCertificates : public QObject {
    Q_OBJECT

private slots:
    void grownCertificatesPrintWhole_data() { shippedTemplateRows(QStringLiteral("证书"), true, 12); }
    void grownCertificatesPrintWhole()
    {
        QFETCH(QString, templateName);
        checkGrownRecord(templateName);
    }
};

// Long texts and the ends of pages of shipped templates, read back from the produced file.
class TestPrintedPages : public QObject {
    Q_OBJECT

    // Exports the record `editor` holds into its template with the certificates' blank mark;
    // the produced file read back into *book and *rows.
    static void exportAndRead(TestEnv &env, BoundEditor &editor, const QString &templateName, XlsxTemplate *book,
                              QVector<QStringList> *rows)
    {
        ReportExport exporter(&editor.widget);
        exporter.setBlankBelowRule(true, templateName.startsWith(QStringLiteral("压力控制器")) ? 7 : 10);
        QVERIFY(exporter.ExportRecord(templateName));
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("导出成功！")});
        QVERIFY(book->open(exporter.lastFile()));
        QVERIFY(ReadXlsxSheet(exporter.lastFile(), 0, rows));
    }

private slots:
    // A memo longer than a page goes on over the pages that follow: each piece says that it
    // goes on or where it comes from, begins its own page, and together they hold every line.
    void longMemoGoesOn_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::newRow("record") << QStringLiteral("压力表检定记录.xlsx");
        QTest::newRow("certificate") << QStringLiteral("压力表检定证书.xlsx");
    }
    void longMemoGoesOn()
    {
        QFETCH(QString, templateName);
        TestEnv env;
        QVERIFY(installTemplate(templateName));
        BoundEditor editor;
        QVERIFY(editor.build(templateName, 2));
        QStringList lines;
        for (int i = 1; i <= 90; ++i)
            lines << QStringLiteral("第%1项：示值误差超差").arg(i);
        QVERIFY(editor.setText(QStringLiteral("RzDBMemo2"), lines.join(QLatin1Char('\n'))));
        XlsxTemplate book;
        QVector<QStringList> rows;
        exportAndRead(env, editor, templateName, &book, &rows);
        if (QTest::currentTestFailed())
            return;
        const PrintedPages pages(book);
        const auto binding = std::find_if(editor.plainBindings.cbegin(), editor.plainBindings.cend(),
                                          [](const ReportBinding &b) { return b.control == QLatin1String("RzDBMemo2"); });
        QVERIFY(binding != editor.plainBindings.cend());
        const int column = binding->cell.section(QLatin1Char('|'), 0, 0).toInt();
        int pieces = 0;
        QRect last;
        QCOMPARE(withoutLineEnds(textPieces(book, rows, pages, column, binding->cell.section(QLatin1Char('|'), 1, 1).toInt(),
                                            &pieces, &last)),
                 withoutLineEnds(lines.join(QLatin1Char('\n'))));
        QVERIFY(pieces > 1);
        // The certificate's printed mark still ends it, after the memo's last piece.
        if (templateName.contains(QStringLiteral("证书")))
            QVERIFY(cellsInOrder(rows).last().endsWith(QStringLiteral(" 以下空白")));
        // Each further piece has its caption beside it, "（续）" whole: on the caption's line
        // where the cell is wide enough for both (Chinese characters 10 pt wide), else on a line
        // of its own.
        int further = 0;
        for (int start : std::as_const(pages.starts)) {
            if (!rows.value(start).value(column).startsWith(QStringLiteral("（续上页）")))
                continue;
            ++further;
            int c = column - 1;
            while (c >= 0 && rows.value(start).value(c).isEmpty())
                --c;
            QVERIFY(c >= 0);
            const QString caption = rows.value(start).value(c);
            const QRect cell = blockAt(book, c, start);
            double width = 0;
            for (int k = cell.left(); k <= cell.right(); ++k)
                width += (book.columnWidth(k) < 0 ? 9.14 : book.columnWidth(k)) * 5.25;
            if (caption == QStringLiteral("不合格项（续）"))
                QVERIFY2(width - 4 >= 70 || !book.cellLook(c, start).wrap, qPrintable(QString::number(width)));
            else
                QCOMPARE(caption, QStringLiteral("不合格项\n（续）"));
        }
        QCOMPARE(further, pieces - 1);
    }

    // A certificate whose failed items run onto further pages says on each whose it is: the
    // rows printed at the top of every page hold its title and its number. The caption of the
    // failed items is on the page of their first line, never the last line of a page; on each
    // further page the caption goes on beside the text as "不合格项（续）". The blank mark ends the
    // certificate on a page that holds more than the mark.
    void certificatesSayWhoseOnEveryPage_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<int>("lines");
        const QStringList names = shippedTemplates(QStringLiteral("证书"));
        QVERIFY(names.size() >= 12);
        for (const QString &name : names)
            for (int lines : {13, 90})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2 lines").arg(name).arg(lines))) << name << lines;
    }
    void certificatesSayWhoseOnEveryPage()
    {
        QFETCH(QString, templateName);
        QFETCH(int, lines);
        TestEnv env;
        QVERIFY(installTemplate(templateName));
        BoundEditor editor;
        QVERIFY(editor.build(templateName, 2));
        QStringList failures;
        for (int i = 1; i <= lines; ++i)
            failures << QStringLiteral("第%1项：示值误差超差").arg(i);
        const bool memo = editor.setText(QStringLiteral("RzDBMemo2"), failures.join(QLatin1Char('\n')));
        XlsxTemplate book;
        QVector<QStringList> rows;
        exportAndRead(env, editor, templateName, &book, &rows);
        if (QTest::currentTestFailed())
            return;
        const PrintedPages pages(book);

        // The titles printed on every page: the certificate's title and number.
        QVERIFY2(pages.titles.first >= 0, "no rows printed on every page");
        bool title = false, number = false;
        for (int r = pages.titles.first; r <= pages.titles.second; ++r)
            for (const QString &text : rows.value(r)) {
                title = title || QString(text).remove(QLatin1Char(' ')).contains(QStringLiteral("检定证书"));
                number = number || text == QStringLiteral("RzDBEdit3");
            }
        QVERIFY(title);
        QVERIFY(number);
        if (!memo)
            return;

        // The memo's caption on the page of its first line, and beside each further piece.
        const auto binding = std::find_if(editor.plainBindings.cbegin(), editor.plainBindings.cend(),
                                          [](const ReportBinding &b) { return b.control == QLatin1String("RzDBMemo2"); });
        const int column = binding->cell.section(QLatin1Char('|'), 0, 0).toInt();
        int first = 0;
        while (first < rows.size() && !rows[first].value(column).startsWith(failures.first()))
            ++first;
        QVERIFY(first < rows.size());
        int captionRow = -1;
        for (int r : {first, first - 1})
            for (int c = column - 1; c >= 0 && captionRow < 0 && r >= 0; --c)
                if (rows.value(r).value(c) == QStringLiteral("不合格项"))
                    captionRow = r;
        QVERIFY(captionRow >= 0);
        QCOMPARE(pages.pageOf(captionRow), pages.pageOf(first));
        int pieces = 0;
        QRect end;
        QCOMPARE(withoutLineEnds(textPieces(book, rows, pages, column, first, &pieces, &end)),
                 withoutLineEnds(failures.join(QLatin1Char('\n'))));
        QCOMPARE(pieces > 1, lines == 90);
        for (int start : std::as_const(pages.starts)) {
            if (start <= first)
                continue;
            if (!rows.value(start).value(column).startsWith(QStringLiteral("（续上页）")))
                continue;
            QVERIFY2(rows.value(start).filter(QStringLiteral("不合格项")).value(0).remove(QLatin1Char('\n'))
                         == QStringLiteral("不合格项（续）"),
                     qPrintable(rows.value(start).join(QLatin1Char('|'))));
        }

        // No page ends on a caption, and the last page holds more than the blank mark.
        for (int start : std::as_const(pages.starts)) {
            QStringList texts = rows.value(start - 1);
            texts.removeAll(QString());
            QVERIFY2(texts != QStringList{QStringLiteral("不合格项")}, qPrintable(QString::number(start)));
        }
        const int last = lastTextRow(rows);
        const int lastStart = pages.starts.isEmpty() ? 0 : pages.starts.last();
        QVERIFY2(last > lastStart, qPrintable(QStringLiteral("the last page holds row %1 only").arg(last + 1)));
    }

    // Records that fit on a page print on one, and a record that runs over never leaves a page
    // holding only its closing rows: the last page holds a row of a grid too (with the rows of
    // 13.2 pt a 10-point Song prints, the two barometer records take 99 % and 91 % of a page).
    void closingRowsNeverAlone_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::newRow("digital barometer") << QStringLiteral("数字式气压计检定记录.xlsx") << 2 << 1;
        QTest::newRow("aneroid barometer") << QStringLiteral("空盒气压表检定记录.xlsx") << 2 << 1;
        QTest::newRow("calibration task, 30 points") << QStringLiteral("校准任务记录.xlsx") << 30 << 2;
        QTest::newRow("pressure generator") << QStringLiteral("自动标准压力发生器检定记录.xlsx") << 2 << 2;
    }
    void closingRowsNeverAlone()
    {
        QFETCH(QString, templateName);
        QFETCH(int, rows);
        QFETCH(int, pages);
        TestEnv env;
        QVERIFY(installTemplate(templateName));
        BoundEditor editor;
        QVERIFY(editor.build(templateName, rows));
        XlsxTemplate book;
        QVector<QStringList> cells;
        exportAndRead(env, editor, templateName, &book, &cells);
        if (QTest::currentTestFailed())
            return;
        const PrintedPages printed(book);
        QCOMPARE(printed.starts.size() + 1, pages);
        const int last = lastTextRow(cells);
        int top = 0;
        for (int start : printed.starts + QVector<int>{last + 1}) {
            QVERIFY2(printed.pageHeight(top, start) <= printed.body, qPrintable(QString::number(start)));
            top = start;
        }
        bool gridRow = false;
        for (int r = printed.starts.isEmpty() ? 0 : printed.starts.last(); r <= last; ++r)
            for (const QString &text : cells.value(r))
                gridRow = gridRow || editor.gridColumns.contains(text.section(QLatin1Char(':'), 0, 0));
        QVERIFY(gridRow);
    }
};

QK_TEST(TestShippedTemplates)
QK_TEST(TestGrownRecords)
QK_TEST(TestGrownCertificates)
QK_TEST(TestPrintedPages)
#include "test_shipped_templates.moc"
