/*
 * Feeds a run's readings to the unsaved-work guard as one snapshot and settles what becomes of
 * stored readings for steps the run skipped. UntakenStoredSteps finds those steps, and
 * AskStoredReadings puts them into one question through StepListText. The index of the chosen
 * button becomes the returned answer.
 */
#include "hand_back_guard.h"

#include "publicfun.h"
#include "ui_seam.h"

namespace {

QString dropQuestion(const QString &handBackCaption)
{
    return QStringLiteral("本次读数尚未带回记录（按“%1”带回），确定放弃吗？").arg(handBackCaption);
}

} // namespace

HandBackGuard::HandBackGuard(QDialog *window, const QString &handBackCaption, Readings readings)
    : UnsavedWorkGuard(
          window,
          [readings = std::move(readings)] {
              // A run's readings in their steps' order: one part, one text per step.
              return WorkSnapshot{{QStringLiteral("readings"), readings().join(QChar(0x1f))}};
          },
          dropQuestion(handBackCaption))
{
}

// A later call would move the baseline onto readings taken meanwhile, and closing would then drop
// them without a question.
void HandBackGuard::remember()
{
    if (!remembered())
        UnsavedWorkGuard::remember();
}

QList<int> UntakenStoredSteps(const QList<bool> &takenHere, const QStringList &stored)
{
    QList<int> steps;
    // value(i) is false past the end of takenHere, so a shorter list counts its missing steps as
    // not taken.
    for (int i = 0; i < stored.size(); ++i)
        if (!takenHere.value(i) && !IsBlank(stored.at(i)))
            steps << i;
    return steps;
}

QString StepListText(const QList<int> &steps)
{
    QStringList parts;
    // Expects ascending steps; 0, 1, 2, 4 gives "第1～3、5步".
    for (int i = 0; i < steps.size();) {
        int j = i;
        while (j + 1 < steps.size() && steps[j + 1] == steps[j] + 1)
            ++j;
        parts << (j == i ? QString::number(steps[i] + 1)
                         : QStringLiteral("%1～%2").arg(steps[i] + 1).arg(steps[j] + 1));
        i = j + 1;
    }
    return QStringLiteral("第") + parts.join(QStringLiteral("、")) + QStringLiteral("步");
}

QString StoredReadingsQuestion(const QList<int> &steps)
{
    return StepListText(steps)
           + QStringLiteral("本次没有记录读数，记录中原有的读数保留吗？\n"
                            "“保留”：这些步的原有读数不变；“清除”：清除这些步的读数；“返回”：回到检定步骤。");
}

StoredReadingsAnswer AskStoredReadings(const QList<int> &steps)
{
    if (steps.isEmpty())
        return StoredReadingsAnswer::Keep;
    switch (Ui().choose(QStringLiteral("注意"), StoredReadingsQuestion(steps),
                        {QStringLiteral("保留"), QStringLiteral("清除"), QStringLiteral("返回")})) {
    case 0:
        return StoredReadingsAnswer::Keep;
    case 1:
        return StoredReadingsAnswer::Clear;
    default:
        return StoredReadingsAnswer::Back;
    }
}
