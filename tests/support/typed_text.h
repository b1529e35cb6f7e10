#pragma once
// Typing as a person does: keys for ASCII, and what a Chinese input method commits for
// anything else (full-width digits and punctuation, "元", "￥"), one character at a time; and
// into a grid cell, edited in place.
#include "grid_items.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QString>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QWidget>

inline void typeText(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
            continue;
        }
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QCoreApplication::sendEvent(widget, &commit);
    }
}

// Types into a grid cell as the operator does: its page to the front, the cell selected, edited
// in place, Enter.
inline void typeCell(QTableWidget *grid, int row, int column, const QString &text)
{
    QWidget *page = grid->parentWidget();
    if (auto *tabs = qobject_cast<QTabWidget *>(page->parentWidget()->parentWidget()))
        tabs->setCurrentWidget(page);
    grid->setCurrentCell(row, column);
    // Through the cell's place, as a double click opens it: a cell nobody typed into has no item.
    grid->edit(grid->model()->index(row, column));
    auto *edit = grid->viewport()->findChild<QLineEdit *>();
    QVERIFY(edit);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text); // full-width digits as a Chinese input method commits them
    QTest::keyClick(edit, Qt::Key_Return);
    // The delegate commits from the event queue; the closed editor then goes, so the next
    // cell's editor is the only one.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(GridText(grid, row, column), text);
}
