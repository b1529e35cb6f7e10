#include "hand_back_guard.h"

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

void HandBackGuard::remember()
{
    if (!remembered())
        UnsavedWorkGuard::remember();
}
