/*
 * Remembers the first blank among the cells passed to need and builds the message naming it.
 */
#include "needed_readings.h"

#include "grid_texts.h"
#include "publicfun.h"

QString PlaceName(const ReadingPlace &place)
{
    return QStringLiteral("%1 的“%2”").arg(place.row.trimmed(), place.reading);
}

QString BlankReadingMessage(const ReadingPlace &place)
{
    return gridtexts::NotEnteredMessage(PlaceName(place));
}

bool NeededReadings::need(const QString &text, const ReadingPlace &place)
{
    if (!IsBlank(text))
        return true;
    // Later blanks do not overwrite the place, so a caller may check the remaining cells too.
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
