#pragma once
// Runs a step on the next modal window that opens (the step closes it), for flows that show
// a window with exec().
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

inline void onNextModal(std::function<void(QWidget *)> step, QWidget *notThis = nullptr)
{
    auto poll = std::make_shared<std::function<void()>>();
    // Held weakly: once that window is gone, a new window may take its address, and it is
    // then the next modal window, not the one to pass over.
    *poll = [step, notThis = QPointer<QWidget>(notThis), weak = std::weak_ptr<std::function<void()>>(poll)] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != notThis && modal->isVisible()) {
            step(modal);
            return;
        }
        if (auto again = weak.lock())
            QTimer::singleShot(10, [again] { (*again)(); });
    };
    QTimer::singleShot(10, [poll] { (*poll)(); });
}
