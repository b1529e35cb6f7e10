/*
 * Builds a small fixed-size tool window with two read-only edits and keeps it beside the mouse by
 * polling: a repeating timer, owned by the window, calls the same move that starting makes once.
 * Nothing here fills the edits or shows the window; both are left to the code that uses it.
 */
#include "field_picker.h"

#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// How often the picker moves to the mouse while it follows it.
constexpr int kFollowIntervalMs = 200;
constexpr int kWidth = 179, kHeight = 116;
} // namespace

Tfmbb::Tfmbb(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), timer_(new QTimer(this))
{
    setObjectName(QStringLiteral("fmbb"));
    setFixedSize(kWidth, kHeight);
    auto *group = new QGroupBox(QStringLiteral("报表设计"), this);
    auto *grid = new QGridLayout(group);
    RzEdit1 = new QLineEdit(group);
    RzEdit1->setObjectName(QStringLiteral("RzEdit1"));
    RzEdit1->setReadOnly(true);
    RzEdit2 = new QLineEdit(group);
    RzEdit2->setObjectName(QStringLiteral("RzEdit2"));
    RzEdit2->setReadOnly(true);
    grid->addWidget(new QLabel(QStringLiteral("字段信息"), group), 0, 0);
    grid->addWidget(RzEdit1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("当前显示"), group), 1, 0);
    grid->addWidget(RzEdit2, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(group);
    timer_->setInterval(kFollowIntervalMs);
    connect(timer_, &QTimer::timeout, this, &Tfmbb::FollowCursor);
}

void Tfmbb::startFollowing()
{
    // The first timeout comes only after a full interval, so the window is placed at once.
    FollowCursor();
    timer_->start();
}

void Tfmbb::stopFollowing()
{
    timer_->stop();
}

bool Tfmbb::following() const
{
    return timer_->isActive();
}

void Tfmbb::FollowCursor()
{
    // The gap keeps the cursor's hot spot outside the window, so a click lands on what lies
    // beneath.
    move(QCursor::pos() + QPoint(2, 0));
}
