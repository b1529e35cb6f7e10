// 保存 of every verification module the program registers refuses an entry that holds no number
// where the entry holds a number: typed with a letter O, full-width digits or a decimal comma,
// the entry is named, its page comes to the front with the field or cell current, and nothing
// is saved. Two walks: the cells each grid's description names (in the computation's words), and
// every editable field bound to a record column and every editable cell of every grid on a
// shown page as the editor offers them, so an entry nobody described fails unless the walk's
// own list of text entries names it. A blank entry and the grid's own marks are saved as they
// are; a number is stored without the blanks around it.
#include "action_registry.h"
#include "dblink.h"
#include "grid_texts.h"
#include "menu_editors.h"
#include "menu_map.h"
#include "modules.h"
#include "report_export.h"
#include "test_env.h"
#include "test_registry.h"
#include "typed_text.h"
#include "verification_config.h"
#include "verification_editor.h"
#include "verification_list.h"
#include "xlsx_book.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRect>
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

// A new record of the module with every reading table holding rows of "1", drawn into the
// grids, under the set-up given.
void Prepare(VerificationEditor &editor, const QString &setUp)
{
    if (!setUp.isEmpty())
        if (auto *box = qobject_cast<QComboBox *>(editor.control(QStringLiteral("jdff"))))
            box->setCurrentText(setUp);
    FillReadingTables(editor);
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

// The kind of a cell: its name without the numbers that count points, rows and loops.
QString KindOf(const QString &name)
{
    static const QRegularExpression counts(QStringLiteral("第\\d+(个|行|次|点)"));
    return QString(name).replace(counts, QStringLiteral("第n\\1"));
}

// What the module's computation says of a cell that holds no number: the cell's name and the
// text, the gas composition by the component its column heads.
QString Refusal(const QTableWidget *grid, int row, int column, const QString &name, const QString &typed)
{
    if (grid->objectName() == QLatin1String("gasGrid"))
        return QStringLiteral("天然气组分“") + CellText(grid, row - 1, column) + QStringLiteral("”的值“") + typed
               + QStringLiteral("”不是有效的数字！");
    return name + QStringLiteral("中的“") + typed + QStringLiteral("”不是有效的数字！");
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
                    QCOMPARE(env.seam.infos, QStringList{Refusal(grid, row, column, named, typed)});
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
        // Results typed (filled in, or walked) before marks were typed into their readings
        // stand for the readings the marks replaced: the save passes the marks and asks only
        // for the computation.
        if (editor.isVisible() && env.seam.infos.size() == 1
            && (env.seam.infos.constFirst().contains(QStringLiteral("结果还是改动前"))
                || env.seam.infos.constFirst().contains(QStringLiteral("与现有的读数或字段不符")))
            && env.seam.infos.constFirst().contains(QStringLiteral("请先按“")))
            continue;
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

// --- every entry as the operator meets it ----------------------------------------------------

// The entries that hold text by design, by record column for a field, with the reason; "*" for
// every module, otherwise the module's action. Several columns of one reason share a row.
struct TextEntry {
    const char *module;
    const char *entries;
    const char *reason;
};
const QList<TextEntry> kTextEntries{
    {"*", "jlbh zsbh sbbh nbbh bzbbh bzbclbzzsbh", "numbers of records, certificates and instruments: identifiers that may hold letters"},
    {"*", "wtdw wtdwdz sbmc xhgg zzcj jddd yjwj bzbmc bzbgg jdry fhry", "names, addresses, models, places and documents"},
    {"*", "gllb qtyq wg jyqd jdjl bz bhgxm", "words: class of management, conditions, appearance, verdicts, remarks"},
    {"*", "lcdw lc bzbclfw bzbclbqdd bzbyxq", "a unit, a range or uncertainty written with its unit, a date"},
    {"*", "hjwd hjsd jydz", "ambient conditions and insulation written with unit and relation (\"25℃\", \"70%RH\", \">20MΩ\")"},
    {"*", "jdff xmlx fdh bcfs", "choices: method, task kind, graduation, compensation"},
    // Choices a module offers in an editable list, and identifiers of a module.
    {"act_ec_szwd act_ec_wdsz", "jiezhi", "choice of how the allowance is computed"},
    {"act_ec_lljs", "fbl xxhqcc jiezhi", "choices: flow input, instrument type, medium"},
    {"act_er_ylkzq", "jddj sz0 bd0", "choices: set point adjustable, switching differential adjustable, medium"},
    {"act_er_ylbsq", "sz0 scz6 jddj bd0", "choices: kind of verification, output unit, type, medium"},
    {"act_ec_qyj", "scz6", "choice of medium"},
    {"act_er_szyljj act_ec_yljd", "bd0", "choice of medium"},
    {"act_ec_yljd", "sz0 bcfs", "choices: stop pin, kind of regulation"},
    {"act_ec_ylcgq", "scz6 scz3", "choices: output unit, working line"},
    {"act_er_khqyb", "scz6", "choice of instrument type"},
    {"act_ec_gygc", "sfsj", "choice: first verification 是/否"},
    {"act_dz_jly", "tszd10 tszd8 jiezhi", "choices: 好/不好/符合要求, 是/否"},
    {"act_ec_wdbsq", "xszbdl", "choice of output unit"},
    {"act_ec_pdq", "fbl", "signal range written with its unit (\"(4~20)mA\")"},
    {"act_ec_qtjyq", "scz3 sz5", "numbers of the two gauges: identifiers"},
    {"act_dz_ckyb act_dz_jly", "lmd", "the furnace used: a name"},
    {"act_er_ylkzq", "ljrlwd1", "range of set points written as a range"},
    // Verdicts, written by a computation or typed.
    {"act_er_ylkzq", "scz9 sz6 sz7 zdyxwc", "verdicts (合格/不合格)"},
    {"act_ec_qtjyq", "scz9 tszd3 lmd scz5 tszd4", "verdicts of tightness, pointer steadiness and zero"},
    {"act_er_szyljj", "sz6 sz7 sz3 zdyxwc ljrlwd1", "verdicts (合格/不合格)"},
    {"act_ec_bzylfsq act_ec_qyj act_er_ylbsq act_ec_ylcgq", "scz9", "verdict of tightness"},
    {"act_ec_jdclylb", "zdyxwc", "verdict of zero"},
    {"act_ec_gygc", "sz4", "verdict of recording quality"},
    {"act_dz_jly", "xszbdl", "verdict of the adjustment check"},
    {"act_er_ylbsq", "zdyxwc sz6 sz7", "verdicts (合格/不合格)"},
    {"act_ec_pdq", "sz6 sz7", "verdicts (合格/不合格)"},
    {"act_ec_yljd", "zdyxwc lmd xszbdl sz5 sz6 sz7 sz3", "verdicts (合格/不合格)"},
    {"act_ec_ylcgq", "zdyxwc sz6", "verdicts (合格/不合格)"},
    {"act_er_khqyb", "scz3", "verdict of the temperature coefficient"},
    {"act_ec_lljs", "xszbdl", "verdict of the small-signal cut-off"},
    // Allowances written with their ± sign (and unit) by a computation or typed so.
    {"act_ec_szwd act_ec_wdsz act_ec_mnwd act_ec_wdmn act_ec_lljs", "yxwc", "allowance written with ± by 参数计算"},
    {"act_ec_mnwd act_ec_wdmn act_ec_gygc", "zdyxwc", "allowance written with ± by 参数计算"},
    {"act_dz_ckyb", "scz0", "allowance written with ±"},
    {"act_er_ylkzq", "fbl lmd", "allowances written with ±"},
    {"act_ec_qtjyq", "sz7 scz6", "allowances written with ±"},
    {"act_er_szyljj act_ec_yljd act_ec_pdq", "jddj", "allowance written with ± and unit"},
    {"act_er_szyljj act_er_ylbsq act_ec_qyj act_ec_ylcgq", "fbl", "allowance written with ±"},
    {"act_ec_bzylfsq", "scz3 sz7 scz1", "allowances written with ± or as a share of the span"},
    {"act_ec_gygc", "bd0", "allowance written with ±"},
    {"act_er_ylbsq", "l1zzz", "allowance of the static-pressure zero change, written with ± or %"},
    // Results typed as the certificate states them, with their unit, %FS or U and k.
    {"act_ec_szwd act_dz_ckyb", "dsjszpy xszbdl", "drift and fluctuation stated with their unit"},
    {"act_ec_wdsz", "dsjszpy", "uncertainty stated as U and k"},
    {"act_ec_wdmn", "xszbdl", "uncertainty stated as U and k"},
    {"act_ec_wdbsq", "dsjszpy", "notes on the rising and falling temperature test"},
    {"act_ec_gygc", "sz0 sz1 sz5 sz3", "results stated with their unit or %"},
    {"act_dz_jly", "dsjszpy zdyxwc fbl scz0 scz1", "insulation written with relation and unit (\">20MΩ\", \"/\")"},
    {"act_dz_jly", "tszd7 tszd9 sjzdwc scz2 scz3", "results stated with their unit, 限制说明"},
    {"act_ec_ylcgq", "sz7 sz5 lmd scz1 sz3 scz0 tszd9", "characteristics stated in %FS, the supply voltage with its unit"},
    // Grid cells, by grid and the heading of their column (or the title of their row).
    {"act_ec_wdmn", "advs1.示值误差(℃)/上行程 advs1.示值误差(℃)/下行程", "the error with its electrical equivalent on a second line"},
    {"act_ec_wdbsq", "advs1.误差", "the error with its temperature in brackets (\"0.01\r(0.05℃)\")"},
    {"act_ec_yljd", "advs2.检定结果", "verdict of a set point"},
    {"act_ec_qyj", "advs4.序号", "the row's ordinal, numbered again by the grid"},
    {"act_dz_ckyb", "advs1.限制说明 advs1.是否通过 advs2.备注", "limitation words, verdict, remark"},
    {"act_dz_jly", "advs1.限制说明Limitation advs1.是否通过CalpassFail", "limitation words, verdict"},
};

bool TextEntryOf(const QString &action, const QString &entry)
{
    for (const TextEntry &t : kTextEntries) {
        const QStringList modules = QString::fromUtf8(t.module).split(u' ');
        if ((modules.contains(QStringLiteral("*")) || modules.contains(action))
            && QString::fromUtf8(t.entries).split(u' ').contains(entry))
            return true;
    }
    return false;
}


// The heading of a grid column as the operator reads it: the header item, else the titles above
// the cell from the top (a group title over several columns, then the column's own), joined by
// "/", as far down as the grid's title cells go.
QString ColumnHeading(const QTableWidget *grid, int row, int column)
{
    if (const QTableWidgetItem *head = grid->horizontalHeaderItem(column); head && !head->text().trimmed().isEmpty())
        return Squeezed(head->text());
    QStringList titles;
    for (int r = 0; r < row;) {
        // The cell that covers (r, column): itself or a title spanning over it from the left.
        int anchor = column;
        while (anchor > 0 && !grid->item(r, anchor) && anchor - 1 + grid->columnSpan(r, anchor - 1) <= column)
            --anchor;
        for (int c = column; c >= 0; --c)
            if (c + grid->columnSpan(r, c) > column && grid->item(r, c)) {
                anchor = c;
                break;
            }
        const QTableWidgetItem *item = grid->item(r, anchor);
        if (!item || (item->flags() & Qt::ItemIsEditable))
            break;
        if (!item->text().trimmed().isEmpty())
            titles << Squeezed(item->text());
        r += std::max(1, grid->rowSpan(r, anchor));
    }
    return titles.isEmpty() ? QStringLiteral("#%1").arg(column) : titles.join(u'/');
}

// The title of a grid row as the operator reads it at its left (a grid laid out by rows), up to
// its unit: the nearest cell to the left that the operator does not type into.
QString RowTitle(const QTableWidget *grid, int row, int column)
{
    for (int c = column - 1; c >= 0; --c) {
        const QTableWidgetItem *item = grid->item(row, c);
        if (item && !(item->flags() & Qt::ItemIsEditable) && !item->text().trimmed().isEmpty())
            return Squeezed(item->text()).section(u'/', 0, 0);
    }
    return QString();
}

bool Refused(VerificationEditor &editor, TestEnv &env, QStringList *why)
{
    env.seam.infos.clear();
    const int before = SavedRecords();
    QTest::mouseClick(editor.saveButton(), Qt::LeftButton);
    if (!editor.isVisible() || SavedRecords() != before) {
        *why << QStringLiteral("saved");
        return false;
    }
    if (env.seam.infos.size() != 1)
        *why << QStringLiteral("told: ") + env.seam.infos.join(u'|');
    return why->isEmpty();
}


// Every editable field bound to a record column and every editable cell of every grid on a
// page the method shows, found on the editor as the operator sees it: each text of kNoNumbers
// is refused by 保存 at its entry, nothing saved, unless the entry holds text by design
// (kTextEntries). Then the record with the entries as they were is saved.
void numberEntriesRefused()
{
    QFETCH(int, module);
    const Module &m = Modules().at(module);
    TestEnv env;
    QStringList failures, found;
    for (const QString &setUp : [&] {
             VerificationEditor probe(m.config);
             probe.show();
             return SetUps(probe);
         }()) {
        VerificationEditor editor(m.config);
        editor.show();
        Prepare(editor, setUp);
        const QString where = m.caption + u' ' + setUp;
        for (const EditorField &field : m.config.fields) {
            QWidget *control = editor.control(field.column);
            QLineEdit *line = control ? TypedLine(editor, control) : nullptr;
            if (!line || TextEntryOf(m.action, field.column))
                continue;
            found << field.column + u'(' + Squeezed(field.label) + u')'
                         + (qobject_cast<QComboBox *>(control)
                                ? u'[' + field.items.join(u',') + u'|' + editor.fieldText(field.column) + u']'
                                : u'{' + editor.fieldText(field.column) + u'}');
            const QString was = editor.fieldText(field.column);
            for (const QString &typed : kNoNumbers) {
                editor.pages()->setCurrentIndex(editor.pageOf(control) == 0 ? editor.pages()->count() - 1 : 0);
                TypeInto(line, typed);
                QStringList why;
                if (Refused(editor, env, &why)) {
                    const QString told = env.seam.infos.value(0);
                    if (!told.contains(typed))
                        why << QStringLiteral("told: ") + told;
                    if (const QLabel *label = editor.label(field.column); label && !told.contains(Squeezed(label->text())))
                        why << QStringLiteral("not named: ") + told;
                    if (const int page = editor.pageOf(control); page >= 0 && editor.pages()->currentIndex() != page)
                        why << QStringLiteral("page not shown");
                    if (editor.focusWidget() != line && editor.focusWidget() != control)
                        why << QStringLiteral("not current");
                    if (line->text() != typed)
                        why << QStringLiteral("text changed");
                }
                if (!why.isEmpty())
                    failures << where + QStringLiteral(" field %1 (%2) \"%3\": %4")
                                            .arg(field.column, Squeezed(field.label), typed, why.join(u';'));
                if (!editor.isVisible())
                    editor.show(); // saved: noted above, and the walk goes on

            }
            editor.setFieldText(field.column, was);
        }
        for (const auto &[page, grid] : ShownGrids(editor)) {
            for (int row = 0; row < grid->rowCount(); ++row) {
                for (int column = 0; column < grid->columnCount(); ++column) {
                    if (!CellTyped(grid, row, column))
                        continue;
                    const QString heading = ColumnHeading(grid, row, column);
                    if (TextEntryOf(m.action, grid->objectName() + u'.' + heading)
                        || TextEntryOf(m.action, grid->objectName() + u'.' + RowTitle(grid, row, column)))
                        continue;
                    found << grid->objectName() + u'.' + heading;
                    const QString was = CellText(grid, row, column);
                    for (const QString &typed : kNoNumbers) {
                        editor.pages()->setCurrentIndex(page == 0 ? editor.pages()->count() - 1 : 0);
                        TypeCell(grid, row, column, typed);
                        QStringList why;
                        if (Refused(editor, env, &why)) {
                            const QString told = env.seam.infos.value(0);
                            if (!told.contains(typed))
                                why << QStringLiteral("told: ") + told;
                            if (editor.pages()->currentIndex() != page)
                                why << QStringLiteral("page not shown");
                            if (grid->currentRow() != row || grid->currentColumn() != column)
                                why << QStringLiteral("not current");
                            if (CellText(grid, row, column) != typed)
                                why << QStringLiteral("text changed");
                        }
                        if (!why.isEmpty())
                            failures << where + QStringLiteral(" %1 %2,%3 (%4) \"%5\": %6")
                                                    .arg(grid->objectName())
                                                    .arg(row)
                                                    .arg(column)
                                                    .arg(heading, typed, why.join(u';'));
                        if (!editor.isVisible())
                            editor.show(); // saved: noted above, and the walk goes on
                    }
                    TypeCell(grid, row, column, was);
                }
            }
        }
        env.seam.infos.clear();
        const int before = SavedRecords();
        QTest::mouseClick(editor.saveButton(), Qt::LeftButton);
        if (editor.isVisible() || SavedRecords() != before + 1)
            failures << where + QStringLiteral(": corrected, not saved (shown %1, %2 saved): ").arg(editor.isVisible()).arg(SavedRecords() - before)
                            + env.seam.infos.join(u'|') + env.seam.questions.join(u'|');
    }
    found.removeDuplicates();
    qInfo("%s: %s", qPrintable(m.caption), qPrintable(found.join(u' ')));
    // One line each: a long failure text is cut.
    for (const QString &failure : std::as_const(failures))
        qWarning("%s", qPrintable(failure));
    QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 entries not refused as they should be").arg(failures.size())));
}

// 数字温度指示调节仪 with the range 0–400 ℃: 量程上限 typed "2O0" is refused by 保存, no record
// and so no certificate exists; typed " 400" the record is saved with 400 and the certificate
// prints the range as typed without the blanks.
void rangeThroughCertificate()
{
    const QList<Module> &modules = Modules();
    TestEnv env;
    env.seam.documentsOpen = false;
    const QString certificate = QStringLiteral("数字温度指示调节仪检定证书.xlsx");
    QVERIFY(QDir().mkpath(ReportTemplateFolder()));
    QVERIFY(QFile::copy(QStringLiteral(QK_REPORT_TEMPLATE_DIR "/") + certificate,
                        ReportTemplateFolder() + QLatin1Char('/') + certificate));
    const Module *m = nullptr;
    for (const Module &each : modules)
        if (each.action == QLatin1String("act_ec_szwd"))
            m = &each;
    QVERIFY(m);
    VerificationEditor editor(m->config);
    editor.show();
    auto *lower = qobject_cast<QLineEdit *>(editor.control(QStringLiteral("lc0")));
    auto *upper = qobject_cast<QLineEdit *>(editor.control(QStringLiteral("lc1")));
    QVERIFY(lower && upper);
    TypeInto(lower, QStringLiteral("0"));
    TypeInto(upper, QStringLiteral("2O0"));
    const int before = SavedRecords();
    editor.pages()->setCurrentIndex(editor.pages()->count() - 1);
    QTest::mouseClick(editor.saveButton(), Qt::LeftButton);
    QCOMPARE(env.seam.infos, QStringList{QStringLiteral("“量程上限”中的“2O0”不是有效的数字！")});
    QVERIFY(editor.isVisible());
    QCOMPARE(editor.pages()->currentIndex(), 0);
    QCOMPARE(editor.focusWidget(), upper);
    QCOMPARE(SavedRecords(), before);
    QVERIFY(QDir(ReportOutputFolder()).entryList(QDir::Files).isEmpty());

    env.seam.infos.clear();
    TypeInto(upper, QStringLiteral(" 400 "));
    QTest::mouseClick(editor.saveButton(), Qt::LeftButton);
    QVERIFY2(!editor.isVisible(), qPrintable(env.seam.infos.join(u'|')));
    QCOMPARE(SavedRecords(), before + 1);
    QSqlQuery q(dm->ADOC);
    QVERIFY(q.exec(QStringLiteral("select id, lc0, lc1, lc from szwd order by id desc limit 1")) && q.next());
    QCOMPARE(q.value(1).toString(), QStringLiteral("0"));
    QCOMPARE(q.value(2).toString(), QStringLiteral("400"));
    QCOMPARE(q.value(3).toString(), QStringLiteral("0～400℃"));

    VerificationEditor saved(m->config);
    saved.RecordId = q.value(0).toInt();
    saved.EditMode = 1;
    saved.show();
    QCOMPARE(saved.fieldText(QStringLiteral("lc1")), QStringLiteral("400"));
    env.seam.infos.clear();
    ReportExport exporter(&saved);
    QVERIFY(exporter.ExportRecord(certificate));
    QVector<QStringList> rows;
    QVERIFY(ReadXlsxSheet(exporter.lastFile(), 0, &rows));
    // The certificate prints the range in C21.
    QCOMPARE(rows.value(20).value(2), QStringLiteral("0～400℃"));
}

// 温度变送器 before 检定点设定: a reading typed in a column without a point would be dropped by
// the save; it is refused there, saying why, and nothing is saved.
void readingWithoutPoint()
{
    const QList<Module> &modules = Modules();
    TestEnv env;
    const Module *m = nullptr;
    for (const Module &each : modules)
        if (each.action == QLatin1String("act_ec_wdbsq"))
            m = &each;
    QVERIFY(m);
    VerificationEditor editor(m->config);
    editor.show();
    auto *grid = editor.findChild<QTableWidget *>(QStringLiteral("advs1"));
    QVERIFY(grid);
    // The first reading (row 3) of the first point's column (3), no point set.
    TypeCell(grid, 3, 3, QStringLiteral("20,5"));
    QCOMPARE(CellText(grid, 3, 3), QStringLiteral("20,5"));
    const int before = SavedRecords();
    editor.pages()->setCurrentIndex(0);
    QTest::mouseClick(editor.saveButton(), Qt::LeftButton);
    QCOMPARE(env.seam.infos, QStringList{QStringLiteral("第1列尚无被校点，其中的“20,5”不会保存，请先进行检定点设定！")});
    QVERIFY(editor.isVisible());
    QCOMPARE(SavedRecords(), before);
    QVERIFY(editor.pages()->currentWidget()->isAncestorOf(grid));
    QCOMPARE(grid->currentRow(), 3);
    QCOMPARE(grid->currentColumn(), 3);
}

} // namespace

// The modules in four parts, so that no part holds up the parallel run; each part walks its
// modules' described cells and then every entry the editor offers.
class TestGridNumbersA : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusedAtTheirCells_data() { moduleRows(0, 4); }
    void refusedAtTheirCells() { ::refusedAtTheirCells(); }
    void numberEntriesRefused_data() { moduleRows(0, 4); }
    void numberEntriesRefused() { ::numberEntriesRefused(); }
};

class TestGridNumbersB : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusedAtTheirCells_data() { moduleRows(1, 4); }
    void refusedAtTheirCells() { ::refusedAtTheirCells(); }
    void numberEntriesRefused_data() { moduleRows(1, 4); }
    void numberEntriesRefused() { ::numberEntriesRefused(); }
};

class TestGridNumbersC : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusedAtTheirCells_data() { moduleRows(2, 4); }
    void refusedAtTheirCells() { ::refusedAtTheirCells(); }
    void numberEntriesRefused_data() { moduleRows(2, 4); }
    void numberEntriesRefused() { ::numberEntriesRefused(); }
};

class TestGridNumbersD : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusedAtTheirCells_data() { moduleRows(3, 4); }
    void refusedAtTheirCells() { ::refusedAtTheirCells(); }
    void numberEntriesRefused_data() { moduleRows(3, 4); }
    void numberEntriesRefused() { ::numberEntriesRefused(); }
};

class TestNumberFieldExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rangeThroughCertificate() { ::rangeThroughCertificate(); }
    void readingWithoutPoint() { ::readingWithoutPoint(); }
};

QK_TEST(TestGridNumbersA)
QK_TEST(TestGridNumbersB)
QK_TEST(TestGridNumbersC)
QK_TEST(TestGridNumbersD)
QK_TEST(TestNumberFieldExport)

#include "test_grid_numbers.moc"
