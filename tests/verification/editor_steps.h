#pragma once
// What the temperature editor tests do as the operator: type into a field or a grid cell, read
// a cell, and save the points the point dialog proposes.
#include "grid_items.h"
#include "point_dialogs.h"
#include "report_export.h"
#include "report_fields.h"
#include "process_window.h"
#include "verification_editor.h"
#include "verification_list.h"
#include "vf_rig.h"
#include "xlsx_book.h"
#include "typed_text.h"
#include "xlsx_template.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSqlQuery>
#include <QPushButton>
#include <QToolButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace vftest {

inline QString cellText(const QTableWidget *grid, int row, int column)
{
    return GridText(grid, row, column);
}

inline void typeInto(QWidget *widget, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        // The test keyboard types ASCII only; other text is pasted in.
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            QTest::keyClicks(edit, text);
        else
            edit->insert(text);
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        combo->setCurrentText(text);
    }
}

// Picks an item of a list the operator chooses from (its line takes no typing), as a click on
// the item does.
inline void pickItem(QComboBox *combo, const QString &text)
{
    QVERIFY(combo->lineEdit() && combo->lineEdit()->isReadOnly());
    const int index = combo->findText(text);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    QCOMPARE(combo->currentText(), text);
}

// Types into an editable combo box key by key, as the operator does (each key changes its text).
inline void typeKeys(QComboBox *combo, const QString &text)
{
    combo->lineEdit()->selectAll();
    QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(combo->lineEdit(), text);
    QCOMPARE(combo->currentText(), text);
}

// Types into a grid cell as the operator does (typed_text.h).
using ::typeCell;

// Types a row of cells from a column on ("" leaves a cell as it is).
inline void typeRow(QTableWidget *grid, int row, int firstColumn, const QStringList &texts)
{
    for (int i = 0; i < texts.size(); ++i)
        if (!texts.at(i).isEmpty())
            typeCell(grid, row, firstColumn + i, texts.at(i));
}

// Where a refusal leaves the operator: the field it names has the focus or, when it names no
// field, the cell it names is current and its grid has the keys.
inline void checkComesForward(VerificationEditor &editor, const QTableWidget *grid, const QString &focused, int row,
                              int column)
{
    if (!focused.isEmpty()) {
        QWidget *field = editor.control(focused);
        QVERIFY(field);
        QCOMPARE(editor.focusWidget(), field);
    } else {
        QCOMPARE(grid->currentRow(), row);
        QCOMPARE(grid->currentColumn(), column);
        // The cell takes the keys: the correction is typed at once.
        QCOMPARE(editor.focusWidget(), grid);
    }
}

// Types a column of cells from a row on.
inline void typeColumn(QTableWidget *grid, int firstRow, int column, const QStringList &texts)
{
    for (int i = 0; i < texts.size(); ++i)
        typeCell(grid, firstRow + i, column, texts.at(i));
}

// The items a drop-down list offers, in order.
inline QStringList comboItems(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Once the point dialog is open: runs prepare on it, then saves the points it proposes.
inline void acceptPointDialogWhenOpen(const std::function<void(PointDialog *)> &prepare = {})
{
    QTimer::singleShot(0, [prepare] {
        if (auto *dialog = qobject_cast<PointDialog *>(QApplication::activeModalWidget())) {
            if (prepare)
                prepare(dialog);
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        }
    });
}

// Exports the record through the editor's "打印" menu as the operator does: opens the menu and
// picks the template's entry. False when the menu does not offer it.
inline bool printWithTemplate(VerificationEditor &editor, const QString &templateName)
{
    QMenu *menu = editor.printButton()->menu();
    if (!menu)
        return false;
    Q_EMIT menu->aboutToShow();
    for (QAction *action : menu->actions()) {
        if (action->text() == QFileInfo(templateName).fileName()) {
            action->trigger();
            return true;
        }
    }
    return false;
}

// The cell texts of an exported sheet as its record reads, without the heading rows the export
// repeats at the top of a page a grid goes on to: at a page break, the rows that copy a run
// of rows above it.
inline QVector<QStringList> recordRows(const QString &path)
{
    QVector<QStringList> rows;
    XlsxTemplate book;
    if (!ReadXlsxSheet(path, 0, &rows) || !book.open(path))
        return {};
    const QVector<int> starts = book.rowBreaks();
    for (auto it = starts.crbegin(); it != starts.crend(); ++it) {
        const int start = *it;
        for (int top = start - 1; top >= 0; --top) {
            int count = 0;
            while (start + count < rows.size() && top + count < start && !rows[top + count].join(QString()).isEmpty()
                   && rows[start + count] == rows[top + count])
                ++count;
            if (count > 0) {
                rows.remove(start, count);
                break;
            }
        }
    }
    return rows;
}

// Drives the run window once it is open: waits for its set-up, then at each step for the
// step's output on the wire, types the step's reading (or, at the steps listed in readSteps,
// takes it with "读取") and goes on; "完成" after the last.
// What went wrong is left in *failure (empty when nothing did), the outputs in *sent.
inline void driveRunWhenOpen(const qksim::SimCalibrator &sim, const QStringList &readings, QString *failure,
                             QStringList *sent, const QList<int> &readSteps = {})
{
    QTimer::singleShot(0, [&sim, readings, failure, sent, readSteps] {
        auto *run = qobject_cast<Tfmsc *>(QApplication::activeModalWidget());
        if (!run) {
            *failure = QStringLiteral("no run window");
            return;
        }
        if (!waitFor([&] { return run->setUpFinished(); }, 10000))
            *failure = QStringLiteral("no set-up");
        for (int i = 0; failure->isEmpty() && i < readings.size(); ++i) {
            if (!waitFor([&] { return named(sim, "OS").size() == 2 + i; }, 3000)) {
                *failure = QStringLiteral("no output at step %1").arg(i);
                break;
            }
            *sent << named(sim, "OS").last();
            if (readSteps.contains(i))
                QTest::mouseClick(run->RzBitBtn7, Qt::LeftButton);
            else
                typeInto(run->readingEdit(), readings.at(i));
            if (i + 1 < readings.size())
                QTest::mouseClick(run->nextButton(), Qt::LeftButton);
        }
        QTest::mouseClick(run->finishButton(), Qt::LeftButton);
        if (run->isVisible())
            run->reject();
    });
}

// "检定过程" driven once open as the operator does: the readings typed step by step, the one at
// `mistyped` as `typo` instead, "完成" on the last step. The window is to stay open on the
// mistyped step with the refusal: *seen gets "open" or "closed", the progress line and the
// reading shown, as the first "完成" left them. Where it stayed open the right reading is typed
// there and "完成" pressed again; *failure says when the run window did not close then.
inline void driveMistypedRunWhenOpen(const qksim::SimCalibrator &sim, const QStringList &readings, int mistyped,
                                     const QString &typo, QString *failure, QStringList *seen)
{
    QTimer::singleShot(0, [&sim, readings, mistyped, typo, failure, seen] {
        auto *run = qobject_cast<Tfmsc *>(QApplication::activeModalWidget());
        if (!run) {
            *failure = QStringLiteral("no run window");
            return;
        }
        if (!waitFor([&] { return run->setUpFinished(); }, 10000))
            *failure = QStringLiteral("no set-up");
        for (int i = 0; failure->isEmpty() && i < readings.size(); ++i) {
            if (!waitFor([&] { return named(sim, "OS").size() >= 2 + i; }, 3000)) {
                *failure = QStringLiteral("no output at step %1").arg(i + 1);
                break;
            }
            typeInto(run->readingEdit(), i == mistyped ? typo : readings.at(i));
            if (i + 1 < readings.size())
                QTest::mouseClick(run->nextButton(), Qt::LeftButton);
        }
        QTest::mouseClick(run->finishButton(), Qt::LeftButton);
        *seen << QString::fromLatin1(run->isVisible() ? "open" : "closed") << run->progressLine()->text()
              << run->readingEdit()->text();
        if (!run->isVisible())
            return;
        typeInto(run->readingEdit(), readings.at(mistyped));
        QTest::mouseClick(run->finishButton(), Qt::LeftButton);
        if (run->isVisible()) {
            *failure = QStringLiteral("the corrected run did not close");
            run->reject();
        }
    });
}

// Puts a template that ships with the program into the test's report folder, as the program's
// installation does.
inline bool installShippedTemplate(const QString &name)
{
    return QDir().mkpath(ReportTemplateFolder())
           && QFile::copy(QStringLiteral(QK_REPORT_TEMPLATE_DIR "/") + name,
                          ReportTemplateFolder() + QLatin1Char('/') + name);
}

// The templates named by the shipped bindings of an editor's form, in order of first use, and
// how many bindings there are; *misfit names the first binding whose control the editor lacks
// or whose cell is no cell (empty when every one fits).
inline QStringList shippedBindingTemplates(QWidget *editor, const QString &form, int *rows, QString *misfit)
{
    QStringList templates;
    *rows = 0;
    QSqlQuery q(dm->ADOC);
    if (!dm->OpenQuery(q, QStringLiteral("select bbname, lt1, lt2 from bb where fname=?"), {form})) {
        *misfit = QStringLiteral("no bindings read");
        return templates;
    }
    while (q.next()) {
        ++*rows;
        if (!templates.contains(q.value(0).toString()))
            templates << q.value(0).toString();
        int column = 0, row = 0;
        if (misfit->isEmpty()
            && (!reportfields::FindComponent(editor, q.value(1).toString())
                || !reportfields::ParseBindingCell(q.value(2).toString(), &column, &row)))
            *misfit = q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString();
    }
    return templates;
}

// The titles of the pages a user can see.
inline QStringList visibleTabs(const QTabWidget *pages)
{
    QStringList titles;
    for (int i = 0; i < pages->count(); ++i)
        if (pages->isTabVisible(i))
            titles << pages->tabText(i);
    return titles;
}

// An editor opened on a record as its list opens it (0 with no id: a new record), with the
// module's test-page part, and the operator's typing into and reading of its fields.
template <typename Part>
struct ModuleEditorRig {
    ModuleEditorRig(const VerificationConfig &config, int recordId, int editMode) : editor(config)
    {
        editor.RecordId = recordId;
        editor.EditMode = editMode;
        editor.show();
        part = Part::of(editor);
    }
    void set(const char *column, const QString &text) { typeInto(editor.control(QLatin1String(column)), text); }
    QString get(const char *column) const { return editor.fieldText(QLatin1String(column)); }

    VerificationEditor editor;
    Part *part = nullptr;
};

// Makes the list's row of record `id` current, as the operator's click does; false when the
// list does not show it.
inline bool chooseListRow(VerificationList &list, int id)
{
    for (int row = 0; row < list.q_show()->rowCount(); ++row) {
        if (list.q_show()->idAt(row) == id) {
            list.grid()->setCurrentIndex(list.q_show()->index(row, 0));
            return true;
        }
    }
    return false;
}

// "复制" on the list's row of record `id`: `check` looks at the editor that opens, which is
// then saved. The copy's id, 0 when no editor opened.
inline int copyThroughList(VerificationList &list, int id, const std::function<void(VerificationEditor &)> &check)
{
    if (!chooseListRow(list, id))
        return 0;
    int copy = 0;
    QTimer::singleShot(0, &list, [&copy, check] {
        auto *editor = qobject_cast<VerificationEditor *>(QApplication::activeModalWidget());
        if (!editor)
            return;
        check(*editor);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        copy = editor->record().id();
    });
    list.CopyRecord();
    return copy;
}

} // namespace vftest
