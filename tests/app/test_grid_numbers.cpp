// 保存 of every verification module the program registers refuses a grid cell that holds no
// number wherever a computation reads the cell as a number: typed with a letter O, full-width
// digits or a decimal comma, the cell is named in the computation's words, its page comes to the
// front with the cell current, and nothing is saved. A blank cell and the grid's own marks are
// saved as they are.
#include "action_registry.h"
#include "dblink.h"
#include "grid_texts.h"
#include "menu_map.h"
#include "modules.h"
#include "test_env.h"
#include "test_registry.h"
#include "typed_text.h"
#include "verification_config.h"
#include "verification_editor.h"
#include "verification_list.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

// The texts that are no number although they look like one: a letter O for a zero, full-width
// digits as a Chinese input method gives them, a decimal comma.
const QStringList kNoNumbers{QStringLiteral("2O5"), QStringLiteral("２０５"), QStringLiteral("20,5")};

struct Module {
    QString action;
    QString caption;
    VerificationConfig config;
};

// The verification modules as the program registers them: every entry of the instrument and
// custom-edition tabs whose opener shows a record list.
QList<Module> RegisteredModules()
{
    TestEnv env;
    ActionRegistry::instance().clear();
    RegisterModules();
    QList<Module> modules;
    for (const ModuleAction &def : ModuleActions()) {
        const QString tab = def.navTab ? QString::fromUtf8(def.navTab) : QString();
        const ActionRegistry::Handler open = ActionRegistry::instance().find(QString::fromLatin1(def.name));
        if (!open || (tab != QStringLiteral("二次仪表") && tab != QStringLiteral("定制版")))
            continue;
        QSet<QWidget *> before;
        for (QWidget *w : QApplication::topLevelWidgets())
            before.insert(w);
        open();
        QList<QPointer<VerificationList>> lists;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *list = qobject_cast<VerificationList *>(w); list && !before.contains(w))
                lists << list;
        for (const QPointer<VerificationList> &list : std::as_const(lists)) {
            if (!list)
                continue;
            modules.append({QString::fromLatin1(def.name), MenuCaption(def.caption), list->config()});
            delete list.data();
        }
    }
    ActionRegistry::instance().clear();
    return modules;
}

const QList<Module> &Modules()
{
    static const QList<Module> modules = RegisteredModules();
    return modules;
}

int SavedRecords()
{
    QSqlQuery q(dm->ADOC);
    return q.exec(QStringLiteral("select count(*) from szwd")) && q.next() ? q.value(0).toInt() : -1;
}

// The editor's method or device-type choices: each shows its own grids.
QStringList SetUps(VerificationEditor &editor)
{
    auto *box = qobject_cast<QComboBox *>(editor.control(QStringLiteral("jdff")));
    QStringList choices;
    for (int i = 0; box && i < box->count(); ++i)
        if (!box->itemText(i).isEmpty())
            choices << box->itemText(i);
    return choices.isEmpty() ? QStringList{QString()} : choices;
}

// A new record of the module with every reading table holding rows of "1", drawn into the
// grids, under the set-up given.
void Prepare(VerificationEditor &editor, const QString &setUp)
{
    if (!setUp.isEmpty())
        if (auto *box = qobject_cast<QComboBox *>(editor.control(QStringLiteral("jdff"))))
            box->setCurrentText(setUp);
    for (const DetailTable &table : editor.config().detailTables) {
        if (table.deleteOnly)
            continue;
        MemoryTable *rows = editor.memoryTable(table.memoryName);
        if (!rows)
            continue;
        rows->clearRows();
        for (int r = 0; r < 3; ++r)
            rows->appendRow(QStringList(rows->columns().size(), QStringLiteral("1")));
    }
    if (editor.config().afterLoad)
        editor.config().afterLoad(editor);
}

bool GridShown(VerificationEditor &editor, QTableWidget *grid)
{
    const int page = editor.pageOf(grid);
    return page >= 0 && editor.pages()->isTabVisible(page) && grid->isVisibleTo(editor.pages()->widget(page));
}

// Types into a cell as the operator does (select, edit in place, Enter); a cell the operator
// cannot edit (a computed one) gets the text as a stored record would bring it.
void PutCell(QTableWidget *grid, int row, int column, const QString &text)
{
    QTableWidgetItem *item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    if (!(item->flags() & Qt::ItemIsEditable)) {
        item->setText(text);
        return;
    }
    grid->setCurrentCell(row, column);
    grid->editItem(item);
    auto *edit = grid->viewport()->findChild<QLineEdit *>();
    if (!edit) {
        item->setText(text);
        return;
    }
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString CellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

// The kind of a cell: its name without the numbers that count points, rows and loops.
QString KindOf(const QString &name)
{
    static const QRegularExpression counts(QStringLiteral("第\\d+(个|行|次|点)"));
    return QString(name).replace(counts, QStringLiteral("第n\\1"));
}

// What the module's computation says of a cell that holds no number: the cell's name and the
// text, but in the digital indicators' computations one sentence, in the analog ones the text
// alone, and the gas composition by the component its column heads.
QString Refusal(const QString &action, const QTableWidget *grid, int row, int column, const QString &name,
                const QString &typed)
{
    if (action == QLatin1String("act_ec_szwd") || action == QLatin1String("act_ec_wdsz"))
        return QStringLiteral("请输入合法的数字！");
    if (action == QLatin1String("act_ec_mnwd"))
        return QStringLiteral("表格中的“") + typed + QStringLiteral("”不是有效的数字，请改正后再计算！");
    // The accumulated totals' initial and final values, headed so in the grid's second row.
    if (action == QLatin1String("act_ec_lljs") && row == 2
        && (CellText(grid, 1, column) == QStringLiteral("初始值") || CellText(grid, 1, column) == QStringLiteral("终止值")))
        return QStringLiteral("初始值和结束值请输入有效的数字！");
    if (grid->objectName() == QLatin1String("gasGrid"))
        return QStringLiteral("天然气组分“") + CellText(grid, row - 1, column) + QStringLiteral("”的值“") + typed
               + QStringLiteral("”不是有效的数字！");
    return name + QStringLiteral("中的“") + typed + QStringLiteral("”不是有效的数字！");
}

void moduleRows(int part, int parts)
{
    QTest::addColumn<int>("module");
    for (int i = 0; i < Modules().size(); ++i)
        if (i % parts == part)
            QTest::newRow(qPrintable(Modules().at(i).caption)) << i;
}

// Every cell kind of every grid a module registers, in every set-up that shows the grid: each
// text of kNoNumbers is refused by 保存 at its cell in the computation's words, nothing saved;
// then, with the grid's own marks in the cells that may hold them, the record is saved.
void refusedAtTheirCells()
{
    QFETCH(int, module);
    const Module &m = Modules().at(module);
    TestEnv env;
    QSet<QString> gridsShown, gridsWithCells;
    int kinds = 0;
    for (const QString &setUp : [&] {
             VerificationEditor probe(m.config);
             probe.show();
             return SetUps(probe);
         }()) {
        VerificationEditor editor(m.config);
        editor.show();
        Prepare(editor, setUp);
        for (QTableWidget *grid : editor.numberGrids()) {
            const QString where = m.caption + u' ' + setUp + u' ' + grid->objectName();
            if (!GridShown(editor, grid))
                continue;
            gridsShown.insert(grid->objectName());
            const std::optional<gridtexts::NumberCells> cells = editor.numberCells(grid);
            QVERIFY2(cells, qPrintable(where + QStringLiteral(": no description of its number cells")));
            const gridtexts::Grid texts = [grid] {
                gridtexts::Grid g;
                for (int r = 0; r < grid->rowCount(); ++r) {
                    QStringList row;
                    for (int c = 0; c < grid->columnCount(); ++c)
                        row << CellText(grid, r, c);
                    g << row;
                }
                return g;
            }();
            QSet<QString> seen;
            for (const auto &[row, column] : cells->cells(texts)) {
                if (row >= grid->rowCount() || column >= grid->columnCount())
                    continue;
                const QString name = cells->names(row, column);
                if (seen.contains(KindOf(name)))
                    continue;
                seen.insert(KindOf(name));
                gridsWithCells.insert(grid->objectName());
                ++kinds;
                const QString was = CellText(grid, row, column);
                for (const QString &typed : kNoNumbers) {
                    env.seam.infos.clear();
                    editor.pages()->setCurrentIndex(0);
                    PutCell(grid, row, column, typed);
                    QCOMPARE(CellText(grid, row, column), typed);
                    const int before = SavedRecords();
                    QTest::mouseClick(editor.saveButton(), Qt::LeftButton);
                    const QString at = where + QStringLiteral(" %1,%2 %3").arg(row).arg(column).arg(typed);
                    QVERIFY2(editor.isVisible(), qPrintable(at + QStringLiteral(": saved")));
                    QCOMPARE(SavedRecords(), before);
                    // Named by the grid as it stands (a cell kept as a mark above renames the row).
                    const QString named = editor.numberCells(grid)->names(row, column);
                    QCOMPARE(env.seam.infos, QStringList{Refusal(m.action, grid, row, column, named, typed)});
                    QVERIFY2(editor.pages()->currentWidget()->isAncestorOf(grid), qPrintable(at));
                    QCOMPARE(grid->currentRow(), row);
                    QCOMPARE(grid->currentColumn(), column);
                    QCOMPARE(CellText(grid, row, column), typed);
                }
                // The grid's own mark where it keeps one is saved as it is (and blank cells
                // beyond the points); otherwise the number the cell held is typed back.
                QString kept = was;
                for (const QString &mark : cells->marks)
                    if (!cells->markAt || cells->markAt(row, column))
                        kept = mark;
                PutCell(grid, row, column, kept);
            }
        }
        env.seam.infos.clear();
        const int before = SavedRecords();
        QTest::mouseClick(editor.saveButton(), Qt::LeftButton);
        QVERIFY2(!editor.isVisible(),
                 qPrintable(m.caption + u' ' + setUp + QStringLiteral(": not saved: ") + env.seam.infos.join(u'|')));
        QCOMPARE(SavedRecords(), before + 1);
    }
    // A grid registered as holding numbers that some set-up shows has cells to type into (a
    // grid the module never shows, such as the transition grid of the digital display, holds
    // nothing the operator types).
    for (const QString &grid : std::as_const(gridsShown))
        QVERIFY2(gridsWithCells.contains(grid), qPrintable(m.caption + u' ' + grid + QStringLiteral(" has no cells")));
    qInfo("%s: %d cell kinds", qPrintable(m.caption), kinds);
}

} // namespace

// The modules in three parts, so that no part holds up the parallel run.
class TestGridNumbersA : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusedAtTheirCells_data() { moduleRows(0, 3); }
    void refusedAtTheirCells() { ::refusedAtTheirCells(); }
};

class TestGridNumbersB : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusedAtTheirCells_data() { moduleRows(1, 3); }
    void refusedAtTheirCells() { ::refusedAtTheirCells(); }
};

class TestGridNumbersC : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusedAtTheirCells_data() { moduleRows(2, 3); }
    void refusedAtTheirCells() { ::refusedAtTheirCells(); }
};

QK_TEST(TestGridNumbersA)
QK_TEST(TestGridNumbersB)
QK_TEST(TestGridNumbersC)

#include "test_grid_numbers.moc"
