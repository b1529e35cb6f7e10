#pragma once
// A run window takes readings that reach the record only through its hand-back button ("完成",
// "提交数据"); its close box and the Esc key would drop them with the window unasked. The guard
// is the program's one guard of unsaved work (UnsavedWorkGuard) with the run windows' question:
// when the readings differ from those the window opened with, it asks
// "本次读数尚未带回记录（按“…”带回），确定放弃吗？" before they go: "取消" keeps the window as it
// was (its timer, the calibrator's state), "确定" lets it close as it always did. The window's
// own "关闭" button, an explicit choice, and the closes the window makes itself are not asked
// about.
// Use: create it in the window's constructor with the hand-back caption and a function giving
// the readings the caller would read back on OK; remember() once the window shows its first
// step; release() when the window starts closing by its own choice.
#include "unsaved_work.h"

#include <QStringList>

class HandBackGuard : public UnsavedWorkGuard {
public:
    using Readings = std::function<QStringList()>;
    HandBackGuard(QDialog *window, const QString &handBackCaption, Readings readings);

    // The readings as the window opened. Only the first call counts: a window shown again
    // (restored from the task bar) has not opened anew.
    void remember();
};
