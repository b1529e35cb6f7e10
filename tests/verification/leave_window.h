#pragma once
// The ways a person leaves a run window without handing its readings back: the title bar's
// close box (the window system's close), Esc in the control that has the focus, or the
// window's own "关闭".
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <QWindow>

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

} // namespace vftest
