#pragma once
// What the tests of the modules with a derivation share: the module's oracle (tests/oracles),
// or the one marked place that passes over a module without one; the editor's work as the
// oracle reads a record; and 保存 obeying what each refusal names.
#include "derivation.h"
#include "oracle.h"
#include "recording_seam.h"
#include "walk_steps.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <functional>
#include <optional>

// ---- modules not derived yet ----------------------------------------------------------------
// While some modules have no derivation and no oracle yet, the tests pass them over naming them
// (QSKIP with *skipped); once every module has one, a module without an oracle fails here
// instead.
inline std::optional<oracle::Entry> oracleOrSkip(const VerificationConfig &config, QString *skipped)
{
    std::optional<oracle::Entry> entry = oracle::Find(config.djlx);
    if (!entry)
        *skipped = QStringLiteral("no oracle yet for “%1” (%2)").arg(config.djlx, config.listCaption);
    return entry;
}
// ----------------------------------------------------------------------------------------------

// A place of the record: a field's column, or "table/row/column".
inline QString placeKey(const oracle::Expected &figure)
{
    return figure.table.isEmpty() ? figure.column : QStringLiteral("%1/%2/%3").arg(figure.table).arg(figure.row).arg(figure.column);
}

inline QString textAt(const oracle::Stored &stored, const oracle::Expected &figure)
{
    return figure.table.isEmpty() ? stored.field(figure.column) : stored.cell(figure.table, figure.row, figure.column);
}

// The editor's work as the database would hold it once saved (the fields as shown, the grids
// read back, each reading table under its own name), for the oracle to read.
inline oracle::Stored workOf(VerificationEditor &editor)
{
    oracle::Stored out;
    const std::optional<derivation::StoredRecord> work = editor.workAsStored();
    if (!work)
        return out;
    for (auto it = work->fields.constBegin(); it != work->fields.constEnd(); ++it)
        out.fields.insert(it.key().toLower(), it.value());
    for (const DetailTable &table : editor.config().detailTables) {
        QList<QHash<QString, QString>> rows;
        for (int r = 0; r < work->rowCount(table.memoryName); ++r) {
            QHash<QString, QString> row;
            for (const QString &column : work->columns.value(table.memoryName))
                row.insert(column, work->cell(table.memoryName, r, column));
            rows << row;
        }
        out.tables.insert(table.table, rows);
    }
    return out;
}

// What a refusal leaves in front corrected: the field it focused given a number (a list its
// first item), else the cell it made current on the page in front: blank or no number, or any
// number where the refusal gave the grid the keys (a reading beyond the graduation's table). The
// values are tried in turn over the attempts (an upper limit below the lower one is corrected by
// a larger one). A description of what was corrected, empty for nothing.
inline QString correctFocused(VerificationEditor &editor, int attempt)
{
    static const QStringList values{"1", "100", "0", "10", "1000"};
    const QString value = values.at(attempt % values.size());
    QWidget *focused = editor.focusWidget();
    const VerificationConfig &config = editor.config();
    bool onField = false;
    for (const EditorField &field : config.fields)
        if (QWidget *control = editor.control(field.column);
            control && focused && (control == focused || control->isAncestorOf(focused))
            && editor.pageOf(control) == editor.pages()->currentIndex())
            onField = true;
    if (!onField) {
        for (QTableWidget *grid : editor.numberGrids()) {
            const int row = grid->currentRow(), column = grid->currentColumn();
            bool number = false;
            GridText(grid, row, column).trimmed().toDouble(&number);
            // A number is typed over only where the refusal put the keys (a reading the
            // graduation's table cannot correct); elsewhere the current cell may be a leftover.
            const bool refusedHere = focused && (focused == grid || grid->isAncestorOf(focused));
            if (!shownOnPage(editor, grid) || editor.pageOf(grid) != editor.pages()->currentIndex() || row < 0 || column < 0
                || (number && !refusedHere))
                continue;
            typeCell(grid, row, column, value);
            return QStringLiteral("%1(%2,%3)").arg(grid->objectName()).arg(row).arg(column);
        }
    }
    for (const EditorField &field : config.fields) {
        QWidget *control = editor.control(field.column);
        if (!control || editor.pageOf(control) < 0 || !(control == focused || control->isAncestorOf(focused)))
            continue;
        if (auto *box = qobject_cast<QComboBox *>(control); box && box->count() > 0) {
            int item = 0;
            while (item + 1 < box->count() && box->itemText(item).trimmed().isEmpty())
                ++item;
            box->setCurrentIndex(item);
        } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            typeOver(editor, edit, value);
        }
        QCoreApplication::processEvents();
        return field.column;
    }
    return {};
}

// 保存, obeying what each refusal names until it goes through: the button it names pressed (the
// dialogs it opens accepted; `pressed` after it), or what it points at corrected (through
// `correcting`, which runs the correction it is given). As long as each refusal says something
// new: the same words six times over is a refusal that obeying does not mend. True when stored;
// else *failure says why. *refusals counts the refused saves.
inline bool saveObeying(VerificationEditor &editor, RecordingSeam &seam, DialogAnswerer &answerer,
                        const std::function<void(const std::function<void()> &)> &correcting,
                        const std::function<void()> &pressed, int *refusals, QString *failure)
{
    QString last;
    int same = 0;
    const auto correct = [&](int attempt) {
        if (correcting)
            correcting([&] { correctFocused(editor, attempt); });
        else
            correctFocused(editor, attempt);
    };
    for (int attempt = 0; attempt < 200 && same < 6; ++attempt) {
        seam.infos.clear();
        editor.saveButton()->click();
        QCoreApplication::processEvents();
        if (!editor.isVisible())
            return true;
        if (refusals)
            ++*refusals;
        if (seam.infos.isEmpty()) {
            *failure = QStringLiteral("a save refused without a word");
            return false;
        }
        const QString said = seam.infos.constLast();
        if (!said.contains(u'“')) {
            *failure = QStringLiteral("a refusal that names nothing: ") + said;
            return false;
        }
        const QString named = said.section(QStringLiteral("请先按“"), 1).section(u'”', 0, 0);
        if (named.isEmpty()) {
            same = said == last ? same + 1 : 0;
            last = said;
            correct(attempt);
            continue;
        }
        QAbstractButton *button = namedButton(editor, said);
        if (!button) {
            *failure = QStringLiteral("names a button the shown pages do not have: ") + said;
            return false;
        }
        answerer.setAccepting(true);
        const int before = editor.refusalCount();
        seam.infos.clear();
        pressButton(button);
        QCoreApplication::processEvents();
        answerer.setAccepting(false);
        if (pressed)
            pressed();
        const QString told = said + u'|' + seam.infos.join(u'|');
        same = told == last ? same + 1 : 0;
        last = told;
        // The button's own refusal points at what to correct.
        if (editor.refusalCount() != before)
            correct(attempt);
    }
    *failure = QStringLiteral("obeying every refusal never let 保存 through: ") + seam.infos.join(u'|');
    return false;
}
