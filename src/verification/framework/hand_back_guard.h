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

// --- readings of the record a run did not take again ---------------------------------------------
// A run hands back only the readings it took; a run resumed after a break (the calibrator lost
// at step 6, steps 1-5 recorded and saved before) would otherwise clear what the record holds
// for the steps it did not take again, unasked. At the hand-back the window names those steps
// and asks.

// The steps (0-based) this run took no reading for whose record holds one.
QList<int> UntakenStoredSteps(const QList<bool> &takenHere, const QStringList &stored);
// The steps as the operator counts them: "第1～5、8、10～12步".
QString StepListText(const QList<int> &steps);
// "第1～5步本次没有记录读数，记录中原有的读数保留吗？ ...": the steps named; nothing asked
// for none.
QString StoredReadingsQuestion(const QList<int> &steps);
enum class StoredReadingsAnswer {
    Keep,  // "保留": those readings stay as the record holds them
    Clear, // "清除": those steps go back without a reading
    Back,  // "返回" (also the box closed): nothing is handed back, the run stays open
};
// Asks about the steps; Keep without asking when there are none.
StoredReadingsAnswer AskStoredReadings(const QList<int> &steps);
