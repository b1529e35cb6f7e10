#include "dialog_parts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <algorithm>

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

QPoint CentredOver(const QRect &over, const QSize &size, const QRect &screen)
{
    QPoint at(over.x() + (over.width() - size.width()) / 2, over.y() + (over.height() - size.height()) / 2);
    if (screen.isValid()) {
        at.setX(std::max(screen.left(), std::min(at.x(), screen.right() + 1 - size.width())));
        at.setY(std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - size.height())));
    }
    return at;
}

void CentreOver(QWidget *window, const QWidget *over)
{
    const QWidget *under = over ? over->window() : nullptr;
    if (under == window)
        return;
    const QScreen *screen = under ? under->screen() : window->screen();
    const QRect desk = screen ? screen->availableGeometry() : QRect();
    window->adjustSize();
    window->move(CentredOver(under ? under->frameGeometry() : desk, window->size(), desk));
}
