#pragma once
// A run window takes readings that reach the record only through its hand-back button ("完成",
// "提交数据"); its close box and the Esc key would drop them with the window unasked. The guard
// watches the window for both and, when the readings differ from those the window opened with,
// asks "本次读数尚未带回记录（按“…”带回），确定放弃吗？" before they go: "取消" keeps the
// window as it was (its timer, the calibrator's state), "确定" lets it close as it always did.
// The window's own "关闭" button, an explicit choice, and the closes the window makes itself
// are not asked about.
// Use: create it in the window's constructor with the hand-back caption and a function giving
// the readings the caller would read back on OK; remember() once the window shows its first
// step; release() when the window starts closing by its own choice.
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class QDialog;

class HandBackGuard : public QObject {
public:
    using Readings = std::function<QStringList()>;
    HandBackGuard(QDialog *window, const QString &handBackCaption, Readings readings);

    // The readings as the window opened. Only the first call counts: a window shown again
    // (restored from the task bar) has not opened anew.
    void remember();
    // The window closes by its own choice: nothing more is asked.
    void release() { released_ = true; }
    // True when nothing was recorded or typed since the window opened, or the operator agrees
    // to drop it.
    bool mayDrop() const;
    QString question() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QDialog *window_;
    QString caption_;
    Readings readings_;
    std::optional<QStringList> opening_;
    bool released_ = false;
};
