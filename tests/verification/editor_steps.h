#pragma once
// What the temperature editor tests do as the operator: type into a field or a grid cell, read
// a cell, and save the points the point dialog proposes.
#include "point_dialogs.h"
#include "verification_editor.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace vftest {

inline QString cellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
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

// Types into a grid cell as the operator does: select, edit in place, Enter.
inline void typeCell(QTableWidget *grid, int row, int column, const QString &text)
{
    QWidget *page = grid->parentWidget();
    if (auto *tabs = qobject_cast<QTabWidget *>(page->parentWidget()->parentWidget()))
        tabs->setCurrentWidget(page);
    grid->setCurrentCell(row, column);
    grid->editItem(grid->item(row, column));
    auto *edit = grid->viewport()->findChild<QLineEdit *>();
    QVERIFY(edit);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    // The delegate commits from the event queue; the closed editor then goes, so the next
    // cell's editor is the only one.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(grid->item(row, column)->text(), text);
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

} // namespace vftest
