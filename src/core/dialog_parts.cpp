#include "dialog_parts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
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

namespace {

// Watches the dialog itself: a key arrives there only when the focused widget left it unused.
class ReturnKeeper : public QObject {
public:
    explicit ReturnKeeper(QDialog *dialog) : QObject(dialog) { dialog->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The dialog is taken as one only for the events below: others (those of its
        // destruction among them) arrive while it may no longer be a QDialog.
        if (watched != parent())
            return false;
        if (event->type() == QEvent::KeyPress) {
            auto *dialog = static_cast<QDialog *>(watched);
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // A button the operator moved the focus to is pressed, as a focused button is
                // on a desktop; a field's unused Return presses nothing.
                auto *button = qobject_cast<QPushButton *>(dialog->focusWidget());
                if (button && button->window() == dialog && button->isEnabled())
                    button->click();
                event->accept();
                return true;
            }
        }
        // Before the dialog picks a default among its buttons as it is shown: none, so that
        // no button is drawn as one (a button clicked later would otherwise become it).
        if (event->type() == QEvent::Show)
            for (QPushButton *button : watched->findChildren<QPushButton *>()) {
                if (button->window() != watched)
                    continue; // a dialog of its own inside keeps its keys
                button->setDefault(false);
                button->setAutoDefault(false);
            }
        return false;
    }
};

} // namespace

void KeepReturnFromButtons(QDialog *dialog)
{
    new ReturnKeeper(dialog);
}
