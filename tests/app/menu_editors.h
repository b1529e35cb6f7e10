#pragma once
// The verification modules as the menu opens them, and the steps every walk over their editors
// takes as an operator does: the set-ups a record offers, the fields a person types into,
// typing, and counting the saved records.
#include "action_registry.h"
#include "dblink.h"
#include "menu_map.h"
#include "module_actions.h"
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
#include <QSet>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

struct Module {
    QString action;
    QString caption;
    VerificationConfig config;
};

// The verification modules as the program registers them: every entry of the instrument and
// custom-edition tabs whose opener shows a record list.
inline QList<Module> RegisteredModules()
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

inline const QList<Module> &Modules()
{
    static const QList<Module> modules = RegisteredModules();
    return modules;
}

inline int SavedRecords()
{
    QSqlQuery q(dm->ADOC);
    return q.exec(QStringLiteral("select count(*) from szwd")) && q.next() ? q.value(0).toInt() : -1;
}

// A field the operator types into: a line or an editable list, enabled, on a page the method
// shows (or the title panel above the pages).
inline QLineEdit *TypedLine(VerificationEditor &editor, QWidget *control)
{
    QLineEdit *line = qobject_cast<QLineEdit *>(control);
    if (auto *box = qobject_cast<QComboBox *>(control))
        line = box->isEditable() ? box->lineEdit() : nullptr;
    if (!line || line->isReadOnly() || !control->isEnabled())
        return nullptr;
    const int page = editor.pageOf(control);
    if (page < 0)
        return control->isVisibleTo(&editor) ? line : nullptr;
    return editor.pages()->isTabVisible(page) && control->isVisibleTo(editor.pages()->widget(page)) ? line : nullptr;
}

// A cell the operator can type into: editable, shown, and not hidden under a merged block
// (which the operator reaches through its first cell only).
inline bool CellTyped(const QTableWidget *grid, int row, int column)
{
    if (grid->editTriggers() == QAbstractItemView::NoEditTriggers || grid->isRowHidden(row) || grid->isColumnHidden(column))
        return false;
    const QRect place = grid->visualRect(grid->model()->index(row, column));
    if (place.topLeft() != QPoint(grid->columnViewportPosition(column), grid->rowViewportPosition(row)))
        return false;
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? bool(item->flags() & Qt::ItemIsEditable) : true;
}

inline void TypeInto(QLineEdit *line, const QString &text)
{
    line->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    typeText(line, text);
}

inline QString Squeezed(QString text)
{
    return text.simplified().remove(u' ');
}

inline QString CellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

// Types into a cell as the operator does (select, edit in place), then leaves the cell, which
// hands the text to the grid; a cell without an editor gets the text as a record brings it.
inline void TypeCell(QTableWidget *grid, int row, int column, const QString &text)
{
    QTableWidgetItem *item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    grid->setCurrentCell(row, column);
    grid->editItem(item);
    QLineEdit *edit = nullptr;
    for (QLineEdit *candidate : grid->viewport()->findChildren<QLineEdit *>())
        if (candidate->isVisible())
            edit = candidate;
    if (!edit) {
        item->setText(text);
        return;
    }
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
    grid->setCurrentCell(-1, -1);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The grids on the pages the record's set-up shows, each with its page.
inline QList<std::pair<int, QTableWidget *>> ShownGrids(VerificationEditor &editor)
{
    QList<std::pair<int, QTableWidget *>> out;
    for (int page = 0; page < editor.pages()->count(); ++page) {
        if (!editor.pages()->isTabVisible(page))
            continue;
        for (QTableWidget *grid : editor.pages()->widget(page)->findChildren<QTableWidget *>())
            if (grid->isVisibleTo(editor.pages()->widget(page)))
                out.append({page, grid});
    }
    return out;
}

// Whether the next row of the class's tables is this ctest entry's when the class is split
// (qktest::inPart). Rows are counted across the class's tables in the order QtTest runs them,
// so that one heavy module's tables fall to different entries.
inline bool inPartOfClass()
{
    static int row = 0;
    return qktest::inPart(row++);
}

// A split class's table that left this entry no rows: QtTest runs the function once without
// data, which has nothing to check here.
#define QK_SKIP_WITHOUT_ROWS()                                                                     \
    do {                                                                                           \
        if (!QTest::currentDataTag())                                                              \
            QSKIP("no rows of this table in this part");                                           \
    } while (false)

// The rows of a table test over the modules: every parts-th module from part on (and of those,
// the ctest entry's share when the class is split, inPartOfClass).
inline void moduleRows(int part, int parts)
{
    QTest::addColumn<int>("module");
    for (int i = 0; i < Modules().size(); ++i)
        if (i % parts == part && inPartOfClass())
            QTest::newRow(qPrintable(Modules().at(i).caption)) << i;
}
