#include "dialog_parts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

void AddDialogButtons(QDialog *dialog, QBoxLayout *layout, QPushButton *&confirm, const QString &confirmText,
                      Tfmico::Role confirmRole, QPushButton *&cancel, const QString &cancelText)
{
    confirm = new QPushButton(Tfmico::instance()->icon(confirmRole), confirmText, dialog);
    confirm->setDefault(true);
    cancel = new QPushButton(Tfmico::instance()->icon(Tfmico::Cancel), cancelText, dialog);
    cancel->setAutoDefault(false);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(confirm);
    row->addWidget(cancel);
    layout->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

void MakePasswordField(QLineEdit *edit)
{
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}
