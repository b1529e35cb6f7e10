// Every verification module the program registers, with a grid cell nobody typed into: a cell
// without an item must read blank and be written without a crash in the editor's
// computations, its save and its export. With a reading typed over in a stored record: 保存
// never stores it beside the results of the reading it replaced. And Return typed in a cell or
// a field of each editor presses none of its buttons.
#include "action_registry.h"
#include "dblink.h"
#include "grid_items.h"
#include "menu_map.h"
#include "module_actions.h"
#include "modules.h"
#include "report_export.h"
#include "report_fields.h"
#include "test_env.h"
#include "test_pages.h"
#include "test_registry.h"
#include "typed_text.h"
#include "verification_editor.h"
#include "verification_list.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QComboBox>
#include <QDialog>
#include <QAbstractSpinBox>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>
#include <optional>

namespace {

bool isComputation(const QPushButton *button)
{
    return button->text().contains(QStringLiteral("计算")) || button->text().contains(QStringLiteral("处理"));
}

// A cell inside a merged block other than its first: the block is read and written through its
// first cell, so the view places it where that cell is.
bool coveredByMerge(const QTableWidget *grid, int row, int column)
{
    const QRect place = grid->visualRect(grid->model()->index(row, column));
    return place.topLeft() != QPoint(grid->columnViewportPosition(column), grid->rowViewportPosition(row));
}

// What a technician fills in before computing, so that a computation goes past its fields to
// the grid: the values below where the editor has the field, and the first offered item of
// every drop-down list still blank that is not blank itself.
void fillFields(VerificationEditor &editor)
{
    static const QList<QPair<QString, QString>> typed{
        {"lc0", "0"},   {"lc1", "400"},      {"fbl", "0.1"},         {"zdyxwc", "0.2"},
        {"jddj", "0.5"}, {"ezhi", "0"},      {"fdh", "热电偶 K"},    {"bcfs", "0° 恒温"},
        {"yxwc", "0.5"}, {"scz4", "4"},      {"scz5", "20"},         {"scz6", "mA"},
        {"tszd1", "0"}, {"tszd2", "0"},      {"tszd3", "0"},         {"tszd4", "0"},
        {"tszd5", "0"}};
    for (const auto &[column, text] : typed)
        if (editor.control(column))
            editor.setFieldText(column, text);
    for (const EditorField &field : editor.config().fields) {
        auto *box = qobject_cast<QComboBox *>(editor.control(field.column));
        for (int i = 0; box && box->currentText().trimmed().isEmpty() && i < box->count(); ++i)
            box->setCurrentIndex(i);
    }
}

// The stored detail rows of a record, as text.
QString storedRows(const VerificationConfig &config, int id)
{
    QString out;
    for (const DetailTable &table : config.detailTables) {
        QSqlQuery q(dm->ADOC);
        q.prepare(QStringLiteral("select * from ") + table.table + QStringLiteral(" where fid = ? order by id"));
        q.addBindValue(id);
        if (!q.exec())
            return QStringLiteral("error");
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out += q.value(i).toString() + u'|';
        out += u'\n';
    }
    return out;
}

// A column of the stored record, as text.
QString storedColumn(int id, const QString &column)
{
    QSqlQuery q(dm->ADOC);
    q.prepare(QStringLiteral("select * from szwd where id = ?"));
    q.addBindValue(id);
    return q.exec() && q.next() ? q.value(column).toString() : QStringLiteral("error");
}

int newestRecord()
{
    QSqlQuery q(dm->ADOC);
    return q.exec(QStringLiteral("select max(id) from szwd")) && q.next() ? q.value(0).toInt() : 0;
}

// A record of the module under a method or device type, every reading table holding three rows
// of "1" (readings and results alike) and every blank cell of its grids and one-line field of its
// test pages "1" as well (results the record keeps in its fields), saved; its id, or 0.
int storedRecord(const VerificationConfig &config, const QString &setUp)
{
    VerificationEditor editor(config);
    editor.show();
    if (!setUp.isEmpty())
        if (auto *box = qobject_cast<QComboBox *>(editor.control(QStringLiteral("jdff"))))
            box->setCurrentText(setUp);
    FillReadingTables(editor);
    for (QTableWidget *grid : editor.findChildren<QTableWidget *>())
        for (int row = grid->property(reportfields::kFixedRowsProperty).toInt(); row < grid->rowCount(); ++row)
            for (int column = 0; column < grid->columnCount(); ++column)
                if (GridText(grid, row, column).trimmed().isEmpty() && !coveredByMerge(grid, row, column))
                    GridItem(grid, row, column)->setText(QStringLiteral("1"));
    for (int page = 1; page < editor.pages()->count() - 1; ++page)
        for (const EditorField &field : config.fields)
            if (auto *edit = qobject_cast<QLineEdit *>(editor.control(field.column));
                edit && editor.pageOf(edit) == page && !edit->isReadOnly() && edit->text().trimmed().isEmpty())
                edit->setText(QStringLiteral("1"));
    if (!editor.SaveRecord())
        return 0;
    return newestRecord();
}

// The shown, enabled computation buttons of a page.
QList<QPushButton *> computationsOn(VerificationEditor &editor, int page)
{
    QList<QPushButton *> buttons;
    QWidget *widget = page >= 0 ? editor.pages()->widget(page) : nullptr;
    for (QPushButton *button : widget ? widget->findChildren<QPushButton *>() : QList<QPushButton *>())
        if (button->text().contains(QStringLiteral("计算")) && button->isVisibleTo(widget) && button->isEnabled())
            buttons << button;
    return buttons;
}

// The computations beside a grid: those in its own bar (the page's, or its group's).
QStringList computationsBeside(VerificationEditor &editor, const QTableWidget *grid)
{
    QStringList captions;
    for (QPushButton *button : computationsOn(editor, editor.pageOf(grid)))
        if (button->parentWidget() == grid->parentWidget())
            captions << button->text();
    return captions;
}

// The bound one-line fields of a test page (neither the first nor the last page) that hold text.
QStringList filledFieldsOn(VerificationEditor &editor, int page)
{
    QStringList columns;
    if (page <= 0 || page >= editor.pages()->count() - 1)
        return columns;
    for (const EditorField &field : editor.config().fields) {
        auto *edit = qobject_cast<QLineEdit *>(editor.control(field.column));
        if (edit && editor.pageOf(edit) == page && edit->isVisibleTo(editor.pages()->widget(page)) && edit->isEnabled()
            && !edit->isReadOnly() && !edit->text().trimmed().isEmpty())
            columns << field.column;
    }
    return columns;
}

// A line the operator types into: a line or an editable list, enabled, not read-only, shown on
// the page in front.
QLineEdit *TypedLine(QWidget *control)
{
    QLineEdit *line = qobject_cast<QLineEdit *>(control);
    if (auto *box = qobject_cast<QComboBox *>(control))
        line = box->isEditable() ? box->lineEdit() : nullptr;
    return line && !line->isReadOnly() && control->isEnabled() && control->isVisible() ? line : nullptr;
}

// The first cell of a shown grid the operator can type into, below its title rows.
std::optional<QPoint> TypedCell(const QTableWidget *grid)
{
    if (!grid->isVisible() || !grid->isEnabled() || grid->editTriggers() == QAbstractItemView::NoEditTriggers)
        return std::nullopt;
    for (int row = grid->property(reportfields::kFixedRowsProperty).toInt(); row < grid->rowCount(); ++row)
        for (int column = 0; column < grid->columnCount(); ++column) {
            if (grid->isRowHidden(row) || grid->isColumnHidden(column) || coveredByMerge(grid, row, column))
                continue;
            const QTableWidgetItem *item = grid->item(row, column);
            if (!item || (item->flags() & Qt::ItemIsEditable))
                return QPoint(column, row);
        }
    return std::nullopt;
}

bool InsideGrid(const QWidget *widget)
{
    for (const QWidget *w = widget->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(w))
            return true;
    return false;
}

// The line of a field the operator types into (not a grid's cell editor, not a date's).
QLineEdit *FieldLine(QWidget *control)
{
    if (!control || qobject_cast<QComboBox *>(control->parentWidget()) || qobject_cast<QAbstractSpinBox *>(control->parentWidget())
        || qobject_cast<QAbstractSpinBox *>(control) || InsideGrid(control))
        return nullptr;
    return TypedLine(control);
}

// The line editing a grid's current cell, or nullptr.
QLineEdit *CellEditor(const QTableWidget *grid)
{
    for (QLineEdit *line : grid->viewport()->findChildren<QLineEdit *>())
        if (line->isVisible())
            return line;
    return nullptr;
}

// The operator's typing of "12" into a line, ended by Return.
void typeThenReturn(QLineEdit *line)
{
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    typeText(line, QStringLiteral("12"));
    QTest::keyClick(line, Qt::Key_Return);
    QCoreApplication::sendPostedEvents();
}

void Activate(QWidget *window)
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

} // namespace

class TestBlankGridCells : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }

    void cellWithoutItem_data() { ActionRows(); }
    // On the first data row of each grid of the editor of a new record, every cell filled but one,
    // left without an item, in turn: every computation button, 保存 and every template's export
    // end with a message or a result, the cell still blank unless the program wrote it.
    void cellWithoutItem()
    {
        QFETCH(QString, action);
        TestEnv env;
        env.seam.documentsOpen = false;
        RegisterModules();
        const std::optional<VerificationConfig> config = ListConfigOf(action);
        QVERIFY(config);
        QDir().mkpath(ReportTemplateFolder());
        for (const QFileInfo &file : QDir(QStringLiteral(QK_REPORT_TEMPLATE_DIR)).entryInfoList({"*.xlsx"}, QDir::Files))
            QFile::copy(file.filePath(), ReportTemplateFolder() + QLatin1Char('/') + file.fileName());

        VerificationEditor editor(*config);
        editor.RecordId = 0;
        editor.EditMode = 0;
        editor.show();
        DialogCloser closer(&editor);
        fillFields(editor);
        int walked = 0;
        for (QTableWidget *grid : editor.findChildren<QTableWidget *>()) {
            const int row = grid->property(reportfields::kFixedRowsProperty).toInt();
            if (row >= grid->rowCount() || !grid->isEnabled())
                continue;
            for (int column = 0; column < grid->columnCount(); ++column) {
                if (coveredByMerge(grid, row, column))
                    continue;
                const QString place = QStringLiteral("%1 %2 (%3,%4)").arg(action, grid->objectName()).arg(row).arg(column);
                for (int c = 0; c < grid->columnCount(); ++c)
                    if (c != column && GridText(grid, row, c).trimmed().isEmpty() && !coveredByMerge(grid, row, c))
                        GridItem(grid, row, c)->setText(QStringLiteral("1"));
                delete grid->takeItem(row, column);
                QVERIFY2(GridText(grid, row, column).isEmpty(), qPrintable(place));
                for (QPushButton *button : editor.findChildren<QPushButton *>())
                    if (isComputation(button) && button->isEnabled() && grid->rowCount() > row)
                        button->click();
                QVERIFY2(editor.isVisible(), qPrintable(place));
                // A save either stores the record and closes the editor, or says why not.
                const qsizetype told = env.seam.infos.size();
                editor.saveButton()->click();
                QVERIFY2(!editor.isVisible() || env.seam.infos.size() > told, qPrintable(place));
                if (!editor.isVisible())
                    editor.show();
                if (QMenu *menu = editor.printButton()->menu()) {
                    Q_EMIT menu->aboutToShow();
                    for (QAction *print : menu->actions())
                        print->trigger();
                }
                QVERIFY2(env.seam.sqlErrors.isEmpty(), qPrintable(place + env.seam.sqlErrors.join('\n')));
                if (grid->rowCount() <= row)
                    break; // the computation redrew the grid without the row
                ++walked;
            }
        }
        QVERIFY2(walked > 0, qPrintable(action + QStringLiteral(": no grid row walked")));
    }
};

namespace {

// A stored record opened with 修改 and one reading typed over: 保存 stores nothing and names
// a computation of the reading's page, which it brings forward; a result typed over by hand
// is the operator's and is saved. Every grid on a shown page with a computation in its bar
// refuses at least one of its cells, and a test page with a computation beside no such grid
// at least one of its fields, so that no module keeps results of other readings. The modules
// are shared among six classes (one module takes up to an eighth of the walk), so that no
// entry of the parallel run holds more than a small part of the walk.
void staleResults()
{
    QFETCH(QString, action);
    TestEnv env;
    RegisterModules();
    const std::optional<VerificationConfig> config = ListConfigOf(action);
    QVERIFY(config);
    DialogCloser closer(nullptr);
    QStringList setUps;
    {
        VerificationEditor probe(*config);
        probe.show();
        if (auto *box = qobject_cast<QComboBox *>(probe.control(QStringLiteral("jdff"))))
            for (int i = 0; i < box->count(); ++i)
                if (!box->itemText(i).isEmpty())
                    setUps << box->itemText(i);
    }
    if (setUps.isEmpty())
        setUps << QString();
    int gridsWalked = 0, fieldPagesWalked = 0, inputsRefused = 0;
    bool anyComputes = false;
    for (const QString &setUp : std::as_const(setUps)) {
        const int id = storedRecord(*config, setUp);
        QVERIFY2(id > 0, qPrintable(action + u' ' + setUp + QStringLiteral(": not saved: ") + env.seam.infos.join(u'|')));
        std::unique_ptr<VerificationEditor> editor;
        const auto open = [&] {
            editor = std::make_unique<VerificationEditor>(*config);
            editor->RecordId = id;
            editor->EditMode = 1;
            editor->show();
        };
        open();
        // One place typed over with "7" and saved: refused (true), naming one of the captions
        // with the place's page in front and nothing stored, or saved as a result typed by
        // hand (false, the record opened again as stored). `restore` puts back what it held.
        const auto refusedAt = [&](const QString &place, const std::function<void()> &type, int page,
                                   const QStringList &captions, const std::function<void()> &restore) {
            const QString stored = storedRows(*config, id);
            env.seam.infos.clear();
            type();
            editor->pages()->setCurrentIndex(0);
            editor->saveButton()->click();
            if (!editor->isVisible()) {
                open();
                return false;
            }
            [&] {
                QCOMPARE(storedRows(*config, id), stored);
                QVERIFY2(env.seam.infos.size() == 1, qPrintable(place + env.seam.infos.join(u'|')));
                bool named = false;
                for (const QString &caption : captions)
                    named = named || env.seam.infos.constFirst().contains(QStringLiteral("按“") + caption + u'”');
                QVERIFY2(named, qPrintable(place + u' ' + env.seam.infos.constFirst()));
                QCOMPARE(editor->pages()->currentIndex(), page);
            }();
            restore();
            return true;
        };
        // The grids as the operator finds them: on a shown page, with a computation in its bar.
        QStringList gridNames;
        QSet<int> besideGrids;
        for (QTableWidget *grid : editor->findChildren<QTableWidget *>()) {
            const int page = editor->pageOf(grid);
            if (page < 0 || !editor->pages()->isTabVisible(page) || !grid->isVisibleTo(editor->pages()->widget(page))
                || computationsBeside(*editor, grid).isEmpty() || !editor->numberCells(grid))
                continue;
            gridNames << grid->objectName();
            for (QPushButton *button : computationsOn(*editor, page))
                if (button->parentWidget() == grid->parentWidget())
                    besideGrids.insert(page);
        }
        for (const QString &name : std::as_const(gridNames)) {
            int refused = 0;
            QTableWidget *grid = editor->findChild<QTableWidget *>(name);
            for (const auto &[row, column] : editor->numberCells(grid)->cells(GridCells(grid))) {
                grid = editor->findChild<QTableWidget *>(name);
                if (row >= grid->rowCount() || column >= grid->columnCount() || grid->isColumnHidden(column)
                    || !(GridItem(grid, row, column)->flags() & Qt::ItemIsEditable) || GridText(grid, row, column).trimmed().isEmpty())
                    continue;
                const QString was = GridText(grid, row, column);
                const QString place = QStringLiteral("%1 %2 %3 (%4,%5)").arg(action, setUp, name).arg(row).arg(column);
                refused += refusedAt(place, [&] { typeCell(grid, row, column, QStringLiteral("7")); }, editor->pageOf(grid),
                                     computationsBeside(*editor, grid), [&] { typeCell(grid, row, column, was); });
                if (QTest::currentTestFailed())
                    return;
            }
            // A module with a derivation judges each result by what the stored inputs give it: a
            // record whose points were never set (this one's fill sets none) has no result its
            // readings give, and a result typed beside them stands; its class walk
            // (test_derivation_walk) checks every figure such a module stores.
            QVERIFY2(refused > 0 || config->derive,
                     qPrintable(action + u' ' + setUp + u' ' + name + QStringLiteral(": no reading refused")));
            ++gridsWalked;
        }
        // The fields of each shown test page with a computation beside no walked grid.
        for (int page = 1; page < editor->pages()->count() - 1; ++page) {
            if (!editor->pages()->isTabVisible(page) || besideGrids.contains(page) || computationsOn(*editor, page).isEmpty())
                continue;
            int refused = 0;
            for (const QString &column : filledFieldsOn(*editor, page)) {
                const QString was = editor->fieldText(column);
                QStringList captions;
                for (QPushButton *button : computationsOn(*editor, page))
                    captions << button->text();
                const QString place = QStringLiteral("%1 %2 %3").arg(action, setUp, column);
                const auto typeField = [&](const QString &text) {
                    auto *edit = qobject_cast<QLineEdit *>(editor->control(column));
                    editor->pages()->setCurrentIndex(page);
                    edit->selectAll();
                    QTest::keyClick(edit, Qt::Key_Delete);
                    typeText(edit, text);
                };
                refused += refusedAt(place, [&] { typeField(QStringLiteral("7")); }, page, captions, [&] { typeField(was); });
                if (QTest::currentTestFailed())
                    return;
            }
            QVERIFY2(refused > 0, qPrintable(action + u' ' + setUp + u' ' + editor->pages()->tabText(page)
                                             + QStringLiteral(": no field refused")));
            ++fieldPagesWalked;
        }
        // Every field on a shown page holding a number or a listed value, changed after the
        // results were loaded: 保存 stores nothing and names a computation of the page it
        // brings forward (results of the old value), or saves (a result typed by hand, or a
        // module without a computation). The range's upper limit, read by every module that
        // computes, is refused wherever a computation's results stand on a shown page.
        bool computes = false;
        for (int page = 0; page < editor->pages()->count(); ++page)
            computes = computes || (editor->pages()->isTabVisible(page) && !computationsOn(*editor, page).isEmpty());
        anyComputes = anyComputes || computes;
        for (const EditorField &field : config->fields) {
            QWidget *widget = editor->control(field.column);
            const int page = widget ? editor->pageOf(widget) : -1;
            auto *edit = qobject_cast<QLineEdit *>(widget);
            auto *box = qobject_cast<QComboBox *>(widget);
            if (field.holds == FieldHolds::Text || page < 0 || !editor->pages()->isTabVisible(page)
                || !widget->isVisibleTo(editor->pages()->widget(page)) || !widget->isEnabled()
                || (edit && edit->isReadOnly()) || (!edit && !(box && box->count() > 1)))
                continue;
            const QString place = QStringLiteral("%1 %2 %3").arg(action, setUp, field.column);
            const QString was = editor->fieldText(field.column);
            const QString stored = storedRows(*config, id) + storedColumn(id, field.column);
            env.seam.infos.clear();
            editor->pages()->setCurrentIndex(page);
            if (edit) {
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Delete);
                typeText(edit, was.trimmed() == QLatin1String("7") ? QStringLiteral("8") : QStringLiteral("7"));
            } else {
                QTest::keyClick(box, box->currentIndex() + 1 < box->count() ? Qt::Key_Down : Qt::Key_Up);
            }
            QVERIFY2(editor->fieldText(field.column) != was, qPrintable(place + QStringLiteral(": not changed")));
            editor->pages()->setCurrentIndex(0);
            editor->saveButton()->click();
            if (!editor->isVisible()) {
                // A module with a derivation refuses a field only where it changes a figure: this
                // record's range has no lower limit, so its upper one gives nothing alone.
                QVERIFY2(field.column != QLatin1String("lc1") || !computes || config->derive,
                         qPrintable(place + QStringLiteral(": saved beside results of the old range")));
                open();
                continue;
            }
            QCOMPARE(storedRows(*config, id) + storedColumn(id, field.column), stored);
            QVERIFY2(env.seam.infos.size() == 1, qPrintable(place + env.seam.infos.join(u'|')));
            const int front = editor->pages()->currentIndex();
            bool named = false;
            // A computation, or a button that derives the values the computations read ("2.数据推算").
            QWidget *frontPage = editor->pages()->widget(front);
            for (QAbstractButton *button : frontPage->findChildren<QAbstractButton *>())
                named = named
                        || (button->isVisibleTo(frontPage) && button->isEnabled()
                            && (qobject_cast<QPushButton *>(button) || qobject_cast<QToolButton *>(button))
                            && env.seam.infos.constFirst().contains(QStringLiteral("按“") + button->text() + u'”'));
            QVERIFY2(named, qPrintable(place + u' ' + env.seam.infos.constFirst()));
            // An input is named; a field that is a reading of a computation is refused as one; a
            // module with a derivation names the page whose results the fields no longer give.
            QVERIFY2(env.seam.infos.constFirst().contains(u'“' + editor->fieldName(field.column) + u'”')
                         || env.seam.infos.constFirst().contains(QStringLiteral("中的读数已改动"))
                         || env.seam.infos.constFirst().contains(QStringLiteral("与现有的读数或字段不符")),
                     qPrintable(place + u' ' + env.seam.infos.constFirst()));
            ++inputsRefused;
            // Put back as it was: the record saves again without a word.
            editor->pages()->setCurrentIndex(page);
            if (edit) {
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Delete);
                typeText(edit, was);
            } else {
                box->setCurrentText(was);
            }
        }
    }
    // (A module with a derivation: as for its readings above.)
    QVERIFY2(inputsRefused > 0 || !anyComputes || config->derive,
             qPrintable(action + QStringLiteral(": no input field refused")));
    qInfo("%s: %d grids, %d pages of fields, %d input fields refused", qPrintable(action), gridsWalked,
          fieldPagesWalked, inputsRefused);
}

} // namespace

class TestStaleResultsA : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }
    void staleResults_data() { ActionRows(0, 6); }
    void staleResults() { ::staleResults(); }
};

class TestStaleResultsB : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }
    void staleResults_data() { ActionRows(1, 6); }
    void staleResults() { ::staleResults(); }
};

class TestStaleResultsC : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }
    void staleResults_data() { ActionRows(2, 6); }
    void staleResults() { ::staleResults(); }
};

class TestStaleResultsD : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }
    void staleResults_data() { ActionRows(3, 6); }
    void staleResults() { ::staleResults(); }
};

class TestStaleResultsE : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }
    void staleResults_data() { ActionRows(4, 6); }
    void staleResults() { ::staleResults(); }
};

class TestStaleResultsF : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }
    void staleResults_data() { ActionRows(5, 6); }
    void staleResults() { ::staleResults(); }
};

class TestReturnInEditors : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }

    // Return typed in a grid cell or a field of a module's editor ends the typing there: it
    // presses no button of the editor (no save, no computation, no run), even after the operator
    // clicked the page's buttons, which a dialog would otherwise make its default.
    void returnPressesNoButton_data() { ActionRows(); }
    void returnPressesNoButton()
    {
        QFETCH(QString, action);
        TestEnv env;
        RegisterModules();
        const std::optional<VerificationConfig> config = ListConfigOf(action);
        QVERIFY(config);
        VerificationEditor editor(*config); // a new record
        editor.show();
        Activate(&editor);
        DialogCloser closer(&editor);
        fillFields(editor);

        QStringList pressed;
        QSet<QPushButton *> watched;
        const auto watchButtons = [&] {
            for (QPushButton *button : editor.findChildren<QPushButton *>())
                if (!watched.contains(button)) {
                    watched.insert(button);
                    connect(button, &QPushButton::clicked, &editor, [&pressed, button] { pressed << button->text(); });
                }
        };
        // No button pressed, the editor open, nothing told (a cell).
        const auto nothingRan = [&](qsizetype told) {
            return pressed.isEmpty() && editor.isVisible() && env.seam.infos.size() == told;
        };
        const auto returnInField = [&](QLineEdit *line, const QString &place) {
            // A field may answer its own new value (a choice typed that the range does not allow).
            line->setFocus();
            typeThenReturn(line);
            QVERIFY2(pressed.isEmpty() && editor.isVisible(), qPrintable(place + QStringLiteral(" pressed ") + pressed.join(u',')));
            QVERIFY2(line->text() == QStringLiteral("12"), qPrintable(place + QStringLiteral(": ") + line->text()));
        };
        QTabWidget *pages = editor.pages();
        int cells = 0, fields = 0;
        for (int page = 0; page < pages->count(); ++page) {
            if (!pages->isTabVisible(page) || !pages->isTabEnabled(page))
                continue;
            pages->setCurrentIndex(page);
            QCoreApplication::processEvents();
            // The page's buttons as the operator clicks them, each of which takes the focus.
            const QList<QPushButton *> buttons = pages->widget(page)->findChildren<QPushButton *>();
            for (QPushButton *button : buttons)
                if (button->isVisible() && button->isEnabled() && editor.isVisible() && pages->currentIndex() == page) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    if (editor.isVisible())
                        Activate(&editor);
                }
            QVERIFY2(editor.isVisible(), qPrintable(action + QStringLiteral(": a button closed the editor")));
            pages->setCurrentIndex(page);
            QCoreApplication::processEvents();
            watchButtons();
            pressed.clear();
            const QString where = QStringLiteral("%1 page %2").arg(action, pages->tabText(page));
            for (QTableWidget *grid : pages->widget(page)->findChildren<QTableWidget *>()) {
                const std::optional<QPoint> cell = TypedCell(grid);
                if (!cell)
                    continue;
                const QString place = QStringLiteral("%1 %2 (%3,%4)").arg(where, grid->objectName()).arg(cell->y()).arg(cell->x());
                if (!grid->item(cell->y(), cell->x()))
                    grid->setItem(cell->y(), cell->x(), new QTableWidgetItem);
                grid->setFocus();
                grid->setCurrentCell(cell->y(), cell->x());
                grid->editItem(grid->item(cell->y(), cell->x()));
                QLineEdit *edit = CellEditor(grid);
                QVERIFY2(edit, qPrintable(place));
                const qsizetype told = env.seam.infos.size();
                typeThenReturn(edit);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                // A second Return falls on the grid, its cell chosen (or on a cell kept in edit).
                QTest::keyClick(CellEditor(grid) ? static_cast<QWidget *>(CellEditor(grid)) : grid, Qt::Key_Return);
                QCoreApplication::sendPostedEvents();
                QVERIFY2(nothingRan(told), qPrintable(place + QStringLiteral(" pressed ") + pressed.join(u',')));
                QVERIFY2(GridText(grid, cell->y(), cell->x()) == QStringLiteral("12"), qPrintable(place));
                ++cells;
            }
            for (QWidget *control : pages->widget(page)->findChildren<QWidget *>())
                if (QLineEdit *line = FieldLine(control)) {
                    returnInField(line, QStringLiteral("%1 field %2").arg(where, control->objectName()));
                    if (QTest::currentTestFailed())
                        return;
                    ++fields;
                }
        }
        // With the report designer open beside the pages, Return in the title's fields.
        QTest::mouseClick(editor.designButton(), Qt::LeftButton);
        Activate(&editor);
        watchButtons();
        pressed.clear();
        for (const EditorField &field : editor.config().fields)
            if (QLineEdit *line = field.page == FieldPage::Title ? FieldLine(editor.control(field.column)) : nullptr)
                returnInField(line, QStringLiteral("%1 designing, field %2").arg(action, field.column));
        QVERIFY2(cells > 0 && fields > 0, qPrintable(action));
    }
};

QK_TEST(TestBlankGridCells)
QK_TEST(TestStaleResultsA)
QK_TEST(TestStaleResultsB)
QK_TEST(TestStaleResultsC)
QK_TEST(TestStaleResultsD)
QK_TEST(TestStaleResultsE)
QK_TEST(TestStaleResultsF)
QK_TEST(TestReturnInEditors)

#include "test_blank_cells.moc"
