#pragma once
// Small pieces the program's dialogs share.
#include "icons.h"

#include <QString>

class QBoxLayout;
class QDialog;
class QLineEdit;
class QPushButton;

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
