/*
 * Gives windows a shared life in the MDI area: they open inside a frame, restore and save their
 * grid column widths, and are deleted on closing. Window and frame must go together whichever is
 * closed first, so the window watches its frame's close event and keeps a flag that stops the two
 * from closing each other in turn.
 */
#include "single_window.h"

#include "dblink.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>

namespace {
// A QPointer turns null when the area is destroyed, after which windows open as top-level ones.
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

// Finds only the grids that already exist, so call it after the window's widgets are built and
// named.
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
    // Closed from inside ("退出"), the window goes with its frame in the child area: the frame
    // would stay behind as an empty child window. Closed through the frame, the frame is
    // closing already and takes the window with it.
    QMdiSubWindow *frame = event->isAccepted() && !frameClosing_ ? frameOf(this) : nullptr;
    if (frame) {
        // Set before close(), so a close event that comes back to this window does not close the
        // frame again.
        frameClosing_ = true;
        frame->close();
    }
}

bool SingleWindow::event(QEvent *event)
{
    // Entering the area reparents the window, which is the moment its frame first becomes known.
    if (event->type() == QEvent::ParentChange) {
        if (QMdiSubWindow *frame = frameOf(this))
            frame->installEventFilter(this);
    }
    return QWidget::event(event);
}

bool SingleWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close && watched == parentWidget())
        frameClosing_ = true;
    // The event is only noted, not consumed, so the frame goes on closing.
    return QWidget::eventFilter(watched, event);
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
    // Navigation windows keep their normal size; the others fill the area.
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
