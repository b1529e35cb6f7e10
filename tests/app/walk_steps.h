#pragma once
// The steps the walks over the verification editors share: dialogs answered as they come, the
// buttons and places of the shown pages, typing as the operator types, a record filled as a
// technician's first typing leaves it, the places the computations write, the records the
// database holds, and the seeds and length of a walk (QK_WALK_SEEDS "7,8,9", QK_WALK_STEPS).
#include "computed_results.h"
#include "dblink.h"
#include "grid_items.h"
#include "module_actions.h"
#include "report_fields.h"
#include "test_pages.h"
#include "typed_text.h"
#include "verification_editor.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QMenu>
#include <QAction>

#include <algorithm>
#include <memory>

// Modal dialogs a button opens (the points dialog, a picker) are answered as they come: accepted
// (the points proposed) or closed, as the walk's generator says; never when no generator is given,
// always when `accept` is.
class DialogAnswerer : public QObject {
public:
    explicit DialogAnswerer(QRandomGenerator *random = nullptr, bool accept = false) : random_(random), accept_(accept)
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || qobject_cast<VerificationEditor *>(dialog))
                return;
            if (accept_ || (random_ && random_->bounded(4) != 0))
                dialog->accept();
            else
                dialog->reject();
        });
        timer_.start(10);
    }
    // Every dialog accepted from now on (true), or as before.
    void setAccepting(bool accept) { accept_ = accept; }

private:
    QRandomGenerator *random_;
    bool accept_;
    QTimer timer_;
};

inline bool shownOnPage(VerificationEditor &editor, const QWidget *widget)
{
    const int page = widget ? editor.pageOf(widget) : -1;
    return page >= 0 && editor.pages()->isTabVisible(page) && widget->isVisibleTo(editor.pages()->widget(page))
           && widget->isEnabled();
}

// The buttons of the shown pages whose caption holds the words, in page order.
inline QList<QPushButton *> buttonsCaptioned(VerificationEditor &editor, const QString &words)
{
    QList<QPushButton *> out;
    for (int page = 0; page < editor.pages()->count(); ++page)
        for (QPushButton *button : editor.pages()->widget(page)->findChildren<QPushButton *>())
            if (button->text().contains(words) && shownOnPage(editor, button))
                out << button;
    return out;
}

// The buttons of the shown pages whose caption is `caption`: push buttons, and tool buttons whose
// menu holds the ways they work ("数据推算").
inline QList<QAbstractButton *> buttonsNamed(VerificationEditor &editor, const QString &caption)
{
    QList<QAbstractButton *> out;
    for (int page = 0; page < editor.pages()->count(); ++page)
        for (QAbstractButton *button : editor.pages()->widget(page)->findChildren<QAbstractButton *>())
            if ((qobject_cast<QPushButton *>(button) || qobject_cast<QToolButton *>(button)) && button->text() == caption
                && shownOnPage(editor, button))
                out << button;
    return out;
}

// The button a refusal names ("请先按“<button>”"; `said` is the refusal, or the caption alone), as
// the operator finds it: of the shown buttons so captioned, the one the refusal focused (a group's
// "4.误差计算" among others on one page), else the one on the page the refusal quotes
// (“<page>”中…; two pages may each have a 误差计算), else the one on the page it brought forward,
// else the last. None when it names no button the shown pages have.
inline QAbstractButton *namedButton(VerificationEditor &editor, const QString &said)
{
    QString caption = said.section(QStringLiteral("请先按“"), 1).section(u'”', 0, 0);
    if (caption.isEmpty() && !said.contains(QStringLiteral("请先按")))
        caption = said;
    if (caption.isEmpty())
        return nullptr;
    if (auto *focused = qobject_cast<QAbstractButton *>(editor.focusWidget());
        focused && focused->text() == caption && shownOnPage(editor, focused))
        return focused;
    QAbstractButton *last = nullptr, *inFront = nullptr, *onPage = nullptr;
    for (QAbstractButton *candidate : buttonsNamed(editor, caption)) {
        last = candidate;
        const int page = editor.pageOf(candidate);
        if (page == editor.pages()->currentIndex())
            inFront = candidate;
        const QString title = editor.pages()->tabText(page);
        if (!title.isEmpty() && said.contains(u'“' + title + u'”'))
            onPage = candidate;
    }
    return onPage ? onPage : inFront ? inFront : last;
}

// A button pressed as the operator presses it: a tool button's menu opened and its first shown
// way picked ("数据推算" → "重新计算"), any other button clicked.
inline void pressButton(QAbstractButton *button)
{
    auto *tool = qobject_cast<QToolButton *>(button);
    if (!tool || !tool->menu()) {
        button->click();
        return;
    }
    QMetaObject::invokeMethod(tool->menu(), "aboutToShow");
    for (QAction *action : tool->menu()->actions())
        if (action->isVisible() && action->isEnabled()) {
            action->trigger();
            return;
        }
}

// Everything the editor shows that a computation may write: every field and every grid cell,
// keyed by its place.
inline QHash<QString, QString> shownState(VerificationEditor &editor)
{
    QHash<QString, QString> out;
    for (const EditorField &field : editor.config().fields)
        if (editor.control(field.column))
            out.insert(field.column, editor.fieldText(field.column).trimmed());
    for (QTableWidget *grid : editor.findChildren<QTableWidget *>()) {
        const QList<QStringList> cells = GridCells(grid);
        for (int r = 0; r < cells.size(); ++r)
            for (int c = 0; c < cells.at(r).size(); ++c)
                out.insert(QStringLiteral("%1(%2,%3)").arg(grid->objectName()).arg(r).arg(c), cells.at(r).at(c).trimmed());
    }
    return out;
}

// The places whose text differs, "place: before → after"; only places that held something
// before count when `filledOnly` (a result left blank is no figure stored).
inline QStringList differences(const QHash<QString, QString> &before, const QHash<QString, QString> &after, bool filledOnly)
{
    QStringList out;
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        if (filledOnly && it.value().isEmpty())
            continue;
        const QString now = after.value(it.key());
        if (!computedresults::SameValue(now, it.value()))
            out << it.key() + QStringLiteral(": “") + it.value() + QStringLiteral("” → “") + now + u'”';
    }
    out.sort();
    return out;
}

// A field typed over as the operator does, its page brought forward.
inline void typeOver(VerificationEditor &editor, QLineEdit *line, const QString &text)
{
    editor.pages()->setCurrentIndex(editor.pageOf(line));
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    typeText(line, text);
}

// A record of the module as the blank-cells walk makes it: every reading table three rows of
// "1", every blank cell of a grid and one-line field of a test page "1", the range 0..1.
inline void fillAsTechnician(VerificationEditor &editor)
{
    const VerificationConfig &config = editor.config();
    FillReadingTables(editor);
    static const QList<QPair<QString, QString>> typed{
        {"lc0", "0"},    {"lc1", "1"},  {"fbl", "0.1"},  {"jddj", "0.5"},  {"fdh", "热电偶 K"}, {"bcfs", "0° 恒温"},
        {"yxwc", "20"}, {"scz4", "4"}, {"scz5", "20"},  {"scz6", "mA"},   {"ezhi", "0"}};
    for (const auto &[column, text] : typed)
        if (editor.control(column))
            editor.setFieldText(column, text);
    for (const EditorField &field : config.fields) {
        auto *box = qobject_cast<QComboBox *>(editor.control(field.column));
        for (int i = 0; box && box->currentText().trimmed().isEmpty() && i < box->count(); ++i)
            box->setCurrentIndex(i);
    }
    for (QTableWidget *grid : editor.findChildren<QTableWidget *>())
        for (int row = grid->property(reportfields::kFixedRowsProperty).toInt(); row < grid->rowCount(); ++row)
            for (int column = 0; column < grid->columnCount(); ++column)
                if (GridText(grid, row, column).trimmed().isEmpty())
                    GridItem(grid, row, column)->setText(QStringLiteral("1"));
    for (int page = 1; page < editor.pages()->count() - 1; ++page)
        for (const EditorField &field : config.fields)
            if (auto *edit = qobject_cast<QLineEdit *>(editor.control(field.column));
                edit && editor.pageOf(edit) == page && !edit->isReadOnly() && edit->text().trimmed().isEmpty())
                edit->setText(QStringLiteral("1"));
}

inline int newestRecord()
{
    QSqlQuery q(dm->ADOC);
    return q.exec(QStringLiteral("select max(id) from szwd")) && q.next() ? q.value(0).toInt() : 0;
}

// The stored rows of a record's reading table, each row its columns by name.
inline QList<QHash<QString, QString>> storedRows(const QString &table, int id)
{
    QList<QHash<QString, QString>> rows;
    QSqlQuery q(dm->ADOC);
    q.prepare(QStringLiteral("select * from ") + table + QStringLiteral(" where fid = ? order by id"));
    q.addBindValue(id);
    if (!q.exec())
        return rows;
    while (q.next()) {
        QHash<QString, QString> row;
        for (int i = 0; i < q.record().count(); ++i)
            row.insert(q.record().fieldName(i), q.value(i).toString());
        rows << row;
    }
    return rows;
}

inline QString storedColumn(int id, const QString &column)
{
    QSqlQuery q(dm->ADOC);
    q.prepare(QStringLiteral("select * from szwd where id = ?"));
    q.addBindValue(id);
    return q.exec() && q.next() ? q.value(column).toString() : QString();
}

// The computation buttons of the shown pages in the order an operator works them: derived values
// first (an allowance read by the verdicts), then the computations of results.
inline QList<QPushButton *> computationButtons(VerificationEditor &editor)
{
    QList<QPushButton *> buttons = buttonsCaptioned(editor, QStringLiteral("计算"));
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](QPushButton *a, QPushButton *b) { return a->text() == QStringLiteral("计算") && b->text() != QStringLiteral("计算"); });
    return buttons;
}

inline QList<quint32> walkSeeds()
{
    QList<quint32> seeds{20261218u, 883u};
    const QByteArray given = qgetenv("QK_WALK_SEEDS");
    if (!given.isEmpty()) {
        seeds.clear();
        for (const QByteArray &part : given.split(','))
            seeds << part.trimmed().toUInt();
    }
    return seeds;
}

inline int walkSteps()
{
    const int given = qEnvironmentVariableIntValue("QK_WALK_STEPS");
    return given > 0 ? given : 160;
}

// A computation button by its caption and the title of its page.
inline QString buttonKey(VerificationEditor &editor, QPushButton *button)
{
    return editor.pages()->tabText(editor.pageOf(button)) + u'/' + button->text();
}

// The places a computation writes, learnt by pressing every computation on a filled record: the
// walk types readings and inputs only, as a technician does (a result typed over by hand is his
// and is kept by design). A grid's rows the probe had are known cell by cell; a row the record
// gains later (a point 检定点设定 adds) holds results in the columns where the probe's rows below
// the titles had them.
struct WrittenPlaces {
    QSet<QString> places;                   // "column" of a field, "grid(row,column)" of a cell
    QHash<QString, QSet<QString>> byButton; // the places of each computation, by buttonKey
    QHash<QString, int> probedRows;         // by grid: the rows the probe had
    QHash<QString, QSet<int>> columns;      // by grid: the columns a data row had results in

    bool field(const QString &column) const { return places.contains(column); }
    bool cell(const QString &grid, int row, int column) const
    {
        if (places.contains(QStringLiteral("%1(%2,%3)").arg(grid).arg(row).arg(column)))
            return true;
        return probedRows.contains(grid) && row >= probedRows.value(grid) && columns.value(grid).contains(column);
    }
    void insert(const QString &place) { places.insert(place); }
};

inline WrittenPlaces writtenPlaces(const VerificationConfig &config, const QString &setUp = {})
{
    WrittenPlaces out;
    VerificationEditor probe(config);
    probe.show();
    if (!setUp.isEmpty())
        if (auto *box = qobject_cast<QComboBox *>(probe.control(QStringLiteral("jdff"))))
            box->setCurrentText(setUp);
    fillAsTechnician(probe);
    const auto pressAll = [&] {
        for (QPushButton *button : buttonsCaptioned(probe, QStringLiteral("计算"))) {
            const QHash<QString, QString> before = shownState(probe);
            button->click();
            const QHash<QString, QString> after = shownState(probe);
            for (auto it = after.constBegin(); it != after.constEnd(); ++it)
                if (it.value() != before.value(it.key())) {
                    out.places.insert(it.key());
                    out.byButton[buttonKey(probe, button)].insert(it.key());
                }
        }
    };
    pressAll();
    pressAll();
    // A result the filled readings give as the fill typed it ("1.00" for a mean of ones) shows
    // no change: every number cell then differs from the others, and the computations run again.
    for (QTableWidget *grid : probe.findChildren<QTableWidget *>())
        for (int row = grid->property(reportfields::kFixedRowsProperty).toInt(); row < grid->rowCount(); ++row)
            for (int column = 0; column < grid->columnCount(); ++column) {
                bool number = false;
                const double value = GridText(grid, row, column).trimmed().toDouble(&number);
                if (number && (GridItem(grid, row, column)->flags() & Qt::ItemIsEditable))
                    GridItem(grid, row, column)->setText(QString::number(value + 0.013 * (row * 7 + column + 1), 'f', 3));
            }
    pressAll();
    for (QTableWidget *grid : probe.findChildren<QTableWidget *>()) {
        const QString name = grid->objectName();
        out.probedRows.insert(name, grid->rowCount());
        for (int row = grid->property(reportfields::kFixedRowsProperty).toInt(); row < grid->rowCount(); ++row)
            for (int column = 0; column < grid->columnCount(); ++column)
                if (out.places.contains(QStringLiteral("%1(%2,%3)").arg(name).arg(row).arg(column)))
                    out.columns[name].insert(column);
    }
    probe.reject();
    return out;
}

// The cells of a number grid an operator types readings into: shown, editable, and no place a
// computation writes.
// Whether a cell lies under another's span (a merged cell shows the first of its rows and
// columns only): no operator can type there.
inline bool coveredBySpan(const QTableWidget *grid, int row, int column)
{
    // Cells taken row by row: one not under an earlier span starts its own (perhaps of 1 × 1).
    QSet<std::pair<int, int>> covered;
    for (int r = 0; r <= row; ++r)
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (covered.contains({r, c}))
                continue;
            for (int dr = 0; dr < grid->rowSpan(r, c); ++dr)
                for (int dc = 0; dc < grid->columnSpan(r, c); ++dc)
                    if (dr || dc)
                        covered.insert({r + dr, c + dc});
        }
    return covered.contains({row, column});
}

inline QList<std::pair<int, int>> typableCells(VerificationEditor &editor, QTableWidget *grid, const WrittenPlaces &written)
{
    QList<std::pair<int, int>> cells;
    for (const auto &[row, column] : editor.numberCells(grid)->cells(GridCells(grid)))
        if (row < grid->rowCount() && column < grid->columnCount() && !grid->isColumnHidden(column) && !grid->isRowHidden(row)
            && (GridItem(grid, row, column)->flags() & Qt::ItemIsEditable) && !written.cell(grid->objectName(), row, column)
            && !coveredBySpan(grid, row, column))
            cells << std::pair{row, column};
    return cells;
}

// Every place given (a field's column, "grid(row,column)") emptied.
inline void blankPlaces(VerificationEditor &editor, const QSet<QString> &places)
{
    for (const QString &place : places) {
        if (!place.contains(u'(')) {
            editor.setFieldText(place, QString());
            continue;
        }
        const QString name = place.section(u'(', 0, 0);
        const QStringList at = place.section(u'(', 1).chopped(1).split(u',');
        if (auto *grid = editor.findChild<QTableWidget *>(name))
            if (at.value(0).toInt() < grid->rowCount() && at.value(1).toInt() < grid->columnCount())
                GridItem(grid, at.value(0).toInt(), at.value(1).toInt())->setText(QString());
    }
}

inline std::unique_ptr<VerificationEditor> filledEditor(const VerificationConfig &config, const QString &setUp)
{
    auto editor = std::make_unique<VerificationEditor>(config);
    editor->show();
    if (!setUp.isEmpty())
        if (auto *box = qobject_cast<QComboBox *>(editor->control(QStringLiteral("jdff"))))
            box->setCurrentText(setUp);
    fillAsTechnician(*editor);
    return editor;
}

