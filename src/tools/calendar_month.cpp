/*
 * Keeps a calendar date valid while its year and month change separately, and builds the 42 cells
 * of a month grid. The setters refuse a change that would lose the day, and ShowMonth answers a
 * refusal by moving the day back and setting both again. MonthCells does not use that date; it
 * works from a year and month alone.
 */
#include "calendar_month.h"

#include "lunar.h"

namespace {

int daysIn(int year, int month) { return QDate(year, month, 1).daysInMonth(); }

// Days a spin step moves the day back when the new month lacks it (31 becomes 28).
constexpr int kDayStepBack = 3;

} // namespace

CalendarDate::CalendarDate(const QDate &date)
    : year_(date.year())
    , month_(date.month())
    , day_(date.day())
{
}

// An ignored year also returns true, so that ShowMonth does not move the day for it. False arises
// only for 29 February and a year without one.
bool CalendarDate::setYear(int year)
{
    if (year < 1)
        return true;
    if (day_ > daysIn(year, month_))
        return false;
    year_ = year;
    return true;
}

bool CalendarDate::setMonth(int month)
{
    if (month < 1 || month > 12)
        return true;
    if (day_ > daysIn(year_, month))
        return false;
    month_ = month;
    return true;
}

void CalendarDate::setDay(int day)
{
    if (day >= 1 && day <= daysIn(year_, month_))
        day_ = day;
}

// A refusal needs a day of 29 or more, so three days back lands on 26 to 28, which every month
// has; the second pass therefore cannot be refused for the day. From 31 March, month 4 gives 28
// April.
void ShowMonth(CalendarDate &calendar, const QString &yearText, const QString &monthText)
{
    bool yearOk = false, monthOk = false;
    const int year = yearText.trimmed().toInt(&yearOk);
    const int month = monthText.trimmed().toInt(&monthOk);
    if (!yearOk || !monthOk)
        return;
    if (calendar.setYear(year) && calendar.setMonth(month))
        return;
    calendar.setDay(calendar.day() - kDayStepBack);
    (void)calendar.setYear(year);
    (void)calendar.setMonth(month);
}

bool WrapMonth(int &year, int &month)
{
    if (month == 13) {
        ++year;
        month = 1;
        return true;
    }
    if (month == 0) {
        --year;
        month = 12;
        return true;
    }
    return false;
}

// Six weeks hold any month, as at most 6 leading days and 31 days of its own make 37. A month
// starting on Sunday has no leading days.
QVector<CalendarCell> MonthCells(int year, int month)
{
    QVector<CalendarCell> cells;
    const QDate first(year, month, 1);
    // Qt counts Monday as 1 and Sunday as 7; the grid starts on Sunday.
    const QDate start = first.addDays(-(first.dayOfWeek() % 7));
    for (int i = 0; i < 42; ++i) {
        CalendarCell c;
        c.date = start.addDays(i);
        c.inMonth = c.date.month() == month;
        const LunarDate lunar = GregorianToLunar(c.date);
        // The first source with a text wins, from lunar festival down to lunar day; of a Gregorian
        // festival text only the first word is kept.
        QString text = LunarFestival(c.date).trimmed();
        if (text.isEmpty())
            text = GregorianFestival(c.date).trimmed().section(QLatin1Char(' '), 0, 0);
        if (text.isEmpty() && SolarTermOf(c.date.year(), c.date.month(), c.date.day()) > 0)
            text = SolarTermName(SolarTermOf(c.date.year(), c.date.month(), c.date.day())).remove(QLatin1Char(' '));
        if (text.isEmpty() && lunar.isValid())
            text = lunar.day == 1 ? (lunar.leap ? QStringLiteral("闰") : QString()) + LunarMonthName(lunar.month, true).trimmed()
                                  : LunarDayName(lunar.day);
        c.lunarText = text;
        cells.append(c);
    }
    return cells;
}
