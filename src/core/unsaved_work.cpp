#include "unsaved_work.h"

#include "publicfun.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>

const QString UnsavedWorkGuard::kUnsavedRecord = QStringLiteral("记录尚未保存，是否保存？");

QString ModelText(const QAbstractItemModel *model)
{
    QString out;
    if (!model)
        return out;
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            out += model->index(r, c).data(Qt::DisplayRole).toString();
            out += QChar(0x1f);
        }
        out += QChar(0x1e);
    }
    return out;
}

namespace {

// The grids of root's window that hold cells: a date box's calendar is a window of its own, a
// grid's header bars show its titles.
QList<const QAbstractItemView *> windowGrids(const QWidget *root)
{
    QList<const QAbstractItemView *> grids;
    for (const QAbstractItemView *grid : root->findChildren<QAbstractItemView *>())
        if (grid->window() == root->window() && grid->model() && !qobject_cast<const QHeaderView *>(grid))
            grids << grid;
    return grids;
}

} // namespace

void AddGrids(WorkSnapshot &snapshot, const QWidget *root)
{
    int unnamed = 0;
    for (const QAbstractItemView *grid : windowGrids(root)) {
        // A grid without a name is a fault GridNameFaults reports; it is kept apart here by the
        // order it was found in.
        const QString name = grid->objectName().isEmpty() ? QStringLiteral("?%1").arg(unnamed++) : grid->objectName();
        snapshot.insert(QStringLiteral("grid:") + name, ModelText(grid->model()));
    }
}

QStringList GridNameFaults(const QWidget *root)
{
    QStringList faults;
    QMap<QString, int> uses;
    for (const QAbstractItemView *grid : windowGrids(root)) {
        if (grid->objectName().isEmpty())
            faults << QStringLiteral("%1: a %2 without a name").arg(root->window()->objectName(),
                                                                   QString::fromLatin1(grid->metaObject()->className()));
        else if (++uses[grid->objectName()] == 2)
            faults << QStringLiteral("%1: two grids named %2").arg(root->window()->objectName(), grid->objectName());
    }
    return faults;
}

UnsavedWorkGuard::UnsavedWorkGuard(QDialog *window, Snapshot snapshot, Save save, bool escapeCloses)
    : QObject(window)
    , window_(window)
    , snapshot_(std::move(snapshot))
    , save_(std::move(save))
    , question_(kUnsavedRecord)
    , escapeCloses_(escapeCloses)
{
    window->installEventFilter(this);
}

UnsavedWorkGuard::UnsavedWorkGuard(QDialog *window, Snapshot snapshot, const QString &dropQuestion)
    : QObject(window)
    , window_(window)
    , snapshot_(std::move(snapshot))
    , question_(dropQuestion)
{
    window->installEventFilter(this);
}

UnsavedWorkGuard *UnsavedWorkGuard::of(const QWidget *window)
{
    return window ? window->findChild<UnsavedWorkGuard *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void UnsavedWorkGuard::remember()
{
    loaded_ = snapshot_();
    remembered_ = true;
}

bool UnsavedWorkGuard::changed() const
{
    return remembered_ && snapshot_() != loaded_;
}

UnsavedWorkGuard::Answer UnsavedWorkGuard::ask()
{
    if (!save_)
        return ConfirmYesNo(question_) ? Answer::Close : Answer::Keep;
    switch (AskSaveChanges(question_)) {
    case SaveAnswer::Save:
        // The save closes the window with OK; a refused one has said why.
        if (!save_())
            return Answer::Keep;
        if (window_->isVisible())
            window_->accept();
        return Answer::Closed;
    case SaveAnswer::Discard:
        return Answer::Close;
    case SaveAnswer::Cancel:
        break;
    }
    return Answer::Keep;
}

bool UnsavedWorkGuard::mayClose()
{
    return !changed() || ask() != Answer::Keep;
}

bool UnsavedWorkGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != window_ || released_ || !window_->isVisible())
        return false;
    // The close box sends Close; Esc reaches the dialog as a key its focused control left
    // unused, and QDialog rejects on it without a Close. (QDialog's own close at the end of
    // done() is eaten before it gets here, so "保存", "取消" and the program's own closes are
    // never asked about.)
    const bool closeBox = event->type() == QEvent::Close;
    const bool escape = escapeCloses_ && event->type() == QEvent::KeyPress
                        && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel);
    if ((!closeBox && !escape) || !changed())
        return false;
    switch (ask()) {
    case Answer::Close:
        return false; // the window closes as it always did
    case Answer::Closed:
        // Saved and closed with OK: the close box's event ends quietly on the hidden window;
        // the key is spent, so that no reject follows the OK.
        return escape;
    case Answer::Keep:
        break;
    }
    if (closeBox)
        event->ignore(); // the window stays
    else
        event->accept(); // the key is spent
    return true;
}
