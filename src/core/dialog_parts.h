#pragma once
// Small pieces the login, account, settings and confirmation dialogs share.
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
