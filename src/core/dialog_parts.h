#pragma once
// Small pieces the program's dialogs share.
#include "icons.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QBoxLayout;
class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

// Appends the right-aligned row of a confirm button (the default) and a cancel button that
// rejects the dialog.
void AddDialogButtons(QDialog *dialog, QBoxLayout *layout, QPushButton *&confirm, const QString &confirmText,
                      Tfmico::Role confirmRole, QPushButton *&cancel, const QString &cancelText);
// A password field: masked with "*".
void MakePasswordField(QLineEdit *edit);
// A record editor holding typed work: Return or Enter that a field or a grid cell leaves unused
// ends the typing there and presses no button of the dialog (no save, no computation, no run),
// and no button is shown as the dialog's default. What a field or a grid does on Return itself
// (a search, the next cell) is untouched; Return or Space presses a button that has the focus.
void KeepReturnFromButtons(QDialog *dialog);

// Where a window of `size` stands centred over `over` (a window's frame), kept inside `screen`
// as far as it fits there.
QPoint CentredOver(const QRect &over, const QSize &size, const QRect &screen);
// Places a window centred over the window holding `over` (over its screen when `over` is null),
// from that window's own geometry, before the window is first shown: a window created at the
// screen's corner and moved while it is shown (Qt centres a dialog so) keeps, under a window
// manager and for a window without a frame, a native position that may stay at 0,0, and what
// opens over it (a dialog, a list's drop-down) then opens at the screen's top left.
void CentreOver(QWidget *window, const QWidget *over);
