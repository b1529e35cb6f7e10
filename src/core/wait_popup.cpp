/*
 * Shows and hides one shared busy window and keeps it clear of modal boxes. showText() places and
 * paints the window and sets the busy cursor; hideWait() undoes both and counts the call.
 * WaitPopupAside uses that count to tell, when a box closes, whether the work hid the popup in the
 * meantime.
 */
#include "wait_popup.h"

#include "icons.h"
#include "publicfun.h"
#include "ui_seam.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScreen>

namespace {
QPointer<TFmwait> waitWindow;
}

TFmwait *TFmwait::instance()
{
    if (!waitWindow)
        waitWindow = new TFmwait;
    return waitWindow;
}

bool TFmwait::exists()
{
    return !waitWindow.isNull();
}

TFmwait::TFmwait(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Fmwait"));
    setFixedSize(483, 48);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 4, 10, 4);
    auto *picture = new QLabel(this);
    picture->setPixmap(Tfmico::instance()->icon(Tfmico::Wait, 32).pixmap(32, 32));
    layout->addWidget(picture);
    label_ = new QLabel(defaultText(), this);
    QFont font(QStringLiteral("新宋体"));
    font.setPixelSize(19);
    font.setBold(true);
    label_->setFont(font);
    layout->addWidget(label_, 1);
}

void TFmwait::showText(const QString &text)
{
    // A long text switches to smaller type, which then stays for later texts.
    if (AnsiByteLength(text) > 36 && !small_) {
        QFont font = label_->font();
        font.setPixelSize(-1);
        font.setPointSize(13);
        label_->setFont(font);
        small_ = true;
    }
    label_->setText(text);
    // Centres by subtracting the popup's own middle: over a 1000 x 800 window at (0, 0) the centre
    // is (499, 399), the popup's is (241, 23), so it moves to (258, 376).
    if (QWidget *anchor = DialogParent())
        move(anchor->geometry().center() - rect().center());
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center()); // before any window, as at start
    // Override cursors form a stack. Pushing once however many texts follow lets the single
    // restore in hideWait() bring the normal cursor back.
    if (!cursorSet_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorSet_ = true;
    }
    show();
    raise();
    repaint(); // paint now: the long operation that follows blocks the event loop
}

void TFmwait::hideWait()
{
    // Counted even when the popup is already hidden, since a hide during a modal box must still be
    // noticed.
    ++hides_;
    hide();
    if (cursorSet_) {
        QApplication::restoreOverrideCursor();
        cursorSet_ = false;
    }
}

QString TFmwait::text() const
{
    return label_->text();
}

void TFmwait::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, QColor(192, 192, 192));
    painter.fillRect(rect(), gradient);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

WaitPopupAside::WaitPopupAside()
{
    // exists() comes first because instance() would create the popup. An aside nested in another
    // finds it hidden and does nothing.
    if (!TFmwait::exists() || !TFmwait::instance()->isVisible())
        return;
    TFmwait *popup = TFmwait::instance();
    aside_ = true;
    text_ = popup->text();
    popup->hideWait(); // the busy cursor goes with it: the box is to be clicked
    // Read after the hide above, so that one is not taken for the work's end: a count of 4 becomes
    // 5 and is stored, and only a further hide, making 6, keeps the popup away.
    hides_ = popup->hides();
}

WaitPopupAside::~WaitPopupAside()
{
    if (aside_ && TFmwait::exists() && TFmwait::instance()->hides() == hides_)
        TFmwait::instance()->showText(text_);
}
