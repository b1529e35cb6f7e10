#pragma once
// Asking before a window's unsaved work goes. Every window that holds typed or recorded work
// the database does not have yet (the record editors, the run windows, the control windows)
// installs one UnsavedWorkGuard: it watches the window's close box and the Esc key and, when
// the work differs from what the window remembered as loaded, asks before it goes. Nothing is
// asked where nothing changed, and nothing about the closes the window makes itself.
//
// The work is compared as a WorkSnapshot: texts keyed by each part's own name (a field's
// column, a grid's object name), so the order in which widgets are found, or in which pages
// were shown, never counts as a change.
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

class QAbstractItemModel;
class QDialog;
class QWidget;

using WorkSnapshot = QMap<QString, QString>;

// The cells of a model as text, row by row.
QString ModelText(const QAbstractItemModel *model);
// Every grid (an item view with a model) on `root`'s window, each under its object name; a
// date box's calendar, a window of its own, is not part of it. Grids of one window carry
// distinct names (GridNameFaults lists those that do not).
void AddGrids(WorkSnapshot &snapshot, const QWidget *root);
// The grids of `root`'s window without a name of their own, or sharing one: one a line.
QStringList GridNameFaults(const QWidget *root);

class UnsavedWorkGuard : public QObject {
    Q_OBJECT
public:
    using Snapshot = std::function<WorkSnapshot()>;
    // Writes the work; true when it was written (the window then closes), false when refused
    // (the routine has said why, and the window stays with the work).
    using Save = std::function<bool()>;

    static const QString kUnsavedRecord; // "记录尚未保存，是否保存？"

    // An editor: asks kUnsavedRecord with "保存", "不保存" and "取消". `escapeCloses` false for
    // a window on which Esc does something else than closing: only its close box is watched.
    UnsavedWorkGuard(QDialog *window, Snapshot snapshot, Save save, bool escapeCloses = true);
    // A window whose work leaves only through a button of its own (a run window's hand-back):
    // asks `dropQuestion` with "确定" (the work goes) and "取消" (the window stays).
    UnsavedWorkGuard(QDialog *window, Snapshot snapshot, const QString &dropQuestion);

    // The guard of a window, or nullptr.
    static UnsavedWorkGuard *of(const QWidget *window);

    // The work as loaded, against which a change is told. Before it nothing is asked (a window
    // that only shows a record never calls it).
    void remember();
    bool remembered() const { return remembered_; }
    // The window closes by its own choice: nothing more is asked.
    void release() { released_ = true; }
    bool changed() const;
    // True when the window may close: nothing changed, or the operator's answer lets it go
    // ("保存" with the work written, "不保存", "确定"). A refused save or "取消" keeps it.
    bool mayClose();
    QString question() const { return question_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Answer { Close, Closed, Keep };
    Answer ask();

    QDialog *window_;
    Snapshot snapshot_;
    Save save_;
    QString question_;
    bool escapeCloses_ = true;
    WorkSnapshot loaded_;
    bool remembered_ = false;
    bool released_ = false;
};
