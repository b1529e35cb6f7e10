#include "single_window.h"

#include "dblink.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>

namespace {
QPointer<QMdiArea> childArea;

QMdiSubWindow *frameOf(QWidget *window)
{
    return qobject_cast<QMdiSubWindow *>(window->parentWidget());
}
} // namespace

SingleWindow::SingleWindow(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void SingleWindow::restoreGridWidths()
{
    if (!dm)
        return;
    for (QTableView *grid : findChildren<QTableView *>())
        dm->LoadGridWidths(objectName(), grid);
}

void SingleWindow::closeEvent(QCloseEvent *event)
{
    if (dm) {
        for (QTableView *grid : findChildren<QTableView *>())
            if (!grid->objectName().isEmpty())
                dm->SaveGridWidths(objectName(), grid);
    }
    QWidget::closeEvent(event);
}

void SetChildWindowArea(QMdiArea *area)
{
    childArea = area;
}

QMdiArea *ChildWindowArea()
{
    return childArea;
}

void ShowChildWindow(QWidget *window)
{
    if (!window)
        return;
    QMdiSubWindow *frame = frameOf(window);
    if (!frame && childArea) {
        frame = childArea->addSubWindow(window);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->setWindowIcon(window->windowIcon());
    }
    const bool navigation = window->windowTitle().contains(QStringLiteral("导航"));
    if (frame) {
        if (navigation)
            frame->show();
        else
            frame->showMaximized();
        window->show();
        if (childArea)
            childArea->setActiveSubWindow(frame);
        return;
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void CloseChildWindow(QWidget *window)
{
    if (!window)
        return;
    if (QMdiSubWindow *frame = frameOf(window))
        frame->close();
    else
        window->close();
}
