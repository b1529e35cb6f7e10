#include "hand_back_guard.h"

#include "publicfun.h"

#include <QDialog>
#include <QKeyEvent>

HandBackGuard::HandBackGuard(QDialog *window, const QString &handBackCaption, Readings readings)
    : QObject(window)
    , window_(window)
    , caption_(handBackCaption)
    , readings_(std::move(readings))
{
    window->installEventFilter(this);
}

void HandBackGuard::remember()
{
    if (!opening_)
        opening_ = readings_();
}

QString HandBackGuard::question() const
{
    return QStringLiteral("本次读数尚未带回记录（按“%1”带回），确定放弃吗？").arg(caption_);
}

bool HandBackGuard::mayDrop() const
{
    const bool taken = opening_ && readings_() != *opening_;
    return !taken || ConfirmYesNo(question());
}

bool HandBackGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != window_ || released_ || !window_->isVisible())
        return false;
    // The close box sends Close; Esc reaches the dialog as a key its focused control left
    // unused, and QDialog rejects on it without a Close. (QDialog's own close at the end of
    // done() is eaten before it gets here.)
    const bool closeBox = event->type() == QEvent::Close;
    const bool escape = event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel);
    if ((!closeBox && !escape) || mayDrop())
        return false;
    if (closeBox)
        event->ignore(); // the window stays
    else
        event->accept(); // the key is spent
    return true;
}
