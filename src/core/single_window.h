#pragma once
// The contract of every single child window (a module's list window): one global per window,
// created on first use, shown again and brought forward later, forgotten when it closes.
//
//   QPointer<Tfmszwd> fmszwd;                          // the window's global
//   ShowSingleWindow(fmszwd, [] { return new Tfmszwd; });
//
// The window derives from SingleWindow: on closing it stores the column widths of its grids
// (section = its object name, key = grid name + column), closes its frame in the child area
// with it, and it is freed, which clears the QPointer global, so the next use creates it anew.
#include <QPointer>
#include <QWidget>

#include <functional>

class QMdiArea;

class SingleWindow : public QWidget {
    Q_OBJECT
public:
    explicit SingleWindow(QWidget *parent = nullptr);

    // Restores the stored column widths of every grid that has a model; call after the
    // first query has filled the grids.
    void restoreGridWidths();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool frameClosing_ = false; // the frame in the child area is closing (or was closed from here)
};

// The area that holds the child windows: the main window installs its own; without one (a
// test without the main window) single windows are shown as windows of their own.
void SetChildWindowArea(QMdiArea *area);
QMdiArea *ChildWindowArea();

// Puts the window into the child area (when it is not there yet), shows it and brings it
// forward; a child whose caption contains "导航" is shown as it is, any other maximised.
void ShowChildWindow(QWidget *window);

// Closes a child window together with its frame in the child area (closing the window alone
// would leave an empty frame behind), or the window itself when it has no frame.
void CloseChildWindow(QWidget *window);

// Creates the window through `create` when the global is empty, then shows it.
template <typename W>
W *ShowSingleWindow(QPointer<W> &global, const std::function<W *()> &create)
{
    if (!global)
        global = create();
    if (global)
        ShowChildWindow(global);
    return global;
}
template <typename W, typename F>
W *ShowSingleWindow(QPointer<W> &global, F create)
{
    return ShowSingleWindow<W>(global, std::function<W *()>(create));
}
