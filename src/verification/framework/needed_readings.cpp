#include "needed_readings.h"

#include "publicfun.h"

QString BlankReadingMessage(const ReadingPlace &place)
{
    return QStringLiteral("%1 的“%2”没有读数，请填写后再计算（空白不按 0 计）！").arg(place.row.trimmed(), place.reading);
}

bool NeededReadings::need(const QString &text, const ReadingPlace &place)
{
    if (!IsBlank(text))
        return true;
    if (!blankSeen_) {
        blankSeen_ = true;
        firstBlank_ = place;
    }
    return false;
}

QString NeededReadings::message() const
{
    return blankSeen_ ? BlankReadingMessage(firstBlank_) : QString();
}
