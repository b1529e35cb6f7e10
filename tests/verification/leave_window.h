#pragma once
// The ways a person leaves a run window without handing its readings back: the title bar's
// close box (the window system's close), Esc in the control that has the focus, or the
// window's own "关闭".
#include "recording_seam.h"

#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>

namespace vftest {

enum class Leave { CloseBox, Escape, CloseButton };

inline void leaveWindow(QWidget &window, QWidget *focus, Leave way)
{
    switch (way) {
    case Leave::CloseBox:
        window.windowHandle()->close();
        break;
    case Leave::Escape:
        QTest::keyClick(focus, Qt::Key_Escape);
        break;
    case Leave::CloseButton:
        for (QPushButton *button : window.findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("关闭") && button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
                break;
            }
        break;
    }
}

// The question a run window asks before the readings its hand-back button would hand back go.
inline QString HandBackQuestion(const QString &handBackCaption)
{
    return QStringLiteral("本次读数尚未带回记录（按“%1”带回），确定放弃吗？").arg(handBackCaption);
}

// Leaves the window `way`. Where it is to ask, the first try is answered "取消" and `kept`
// checks what that kept; the second try is answered "确定".
inline void leaveAnswering(RecordingSeam &seam, QWidget &window, QWidget *focus, Leave way, bool asks,
                           const std::function<void()> &kept)
{
    if (asks) {
        seam.answers.enqueue(false);
        leaveWindow(window, focus, way);
        kept();
        seam.answers.enqueue(true);
    }
    leaveWindow(window, focus, way);
}

} // namespace vftest
