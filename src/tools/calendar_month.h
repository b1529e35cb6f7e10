#pragma once
// The perpetual calendar's month: the date the calendar shows as the year and month fields
// change (a day the new month lacks moves back by three), the wrap of the month spin into
// the neighbouring year, and the cells of the month grid with their lunar dates.
#include <QDate>
#include <QString>
#include <QVector>

// The calendar's own date. Setting a year below 1 or a month outside 1..12 is ignored;
// setting one that leaves the day outside the new month is refused.
class CalendarDate {
public:
    explicit CalendarDate(const QDate &date = QDate::currentDate());
    bool setYear(int year);   // false: refused
    bool setMonth(int month); // false: refused
    int year() const { return year_; }
    int month() const { return month_; }
    int day() const { return day_; }
    void setDay(int day);
    QDate date() const { return QDate(year_, month_, day_); }

private:
    int year_, month_, day_;
};

// Shows the year and month typed in the two fields: year first, then month; when the day does
// not exist there, the day moves back by three and both are set again. Texts that are not
// whole numbers change nothing (the user is still typing).
void ShowMonth(CalendarDate &calendar, const QString &yearText, const QString &monthText);

// After a spin step of the month field: 13 turns into January of the next year, 0 into
// December of the previous one. Returns true and sets year and month when it wrapped.
bool WrapMonth(int &year, int &month);

// One cell of the month grid (6 weeks × 7 days, weeks from Sunday).
struct CalendarCell {
    QDate date;
    bool inMonth = false;
    QString lunarText; // festival, solar term, the lunar month on its first day, else the lunar day
};
QVector<CalendarCell> MonthCells(int year, int month);
