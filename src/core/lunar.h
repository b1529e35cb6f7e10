#pragma once
// Chinese calendar routines: a Gregorian date as one line of Chinese calendar text (year in
// Chinese digits, stem-branch name and zodiac animal, lunar month and day, the solar term of
// the day and the festivals of both calendars). They work from the built-in tables for the
// years 1901 to 2100 and keep no state. Outside the tables a date has no lunar date and its
// calendar line is empty.
#include <QDate>
#include <QDateTime>
#include <QString>

struct LunarDate {
    int year = 0;  // 0: outside the tables
    int month = 0; // 1..12; a leap month carries the number of the month it follows
    int day = 0;
    bool leap = false; // the day lies in the year's leap month
    bool isValid() const { return year != 0; }
};

// Days of a lunar month and of the leap month that follows it (0 when there is none).
struct LunarMonthSize {
    int days = 0;
    int leapDays = 0;
};

QString LunarDateText(const QDate &date);
// Days since 1901-01-01 to the lunar date.
LunarDate DayOffsetToLunar(qint64 days);
LunarDate GregorianToLunar(const QDate &date);
int LunarLeapMonth(int year);
LunarMonthSize LunarMonthDays(int year, int month);
int LunarYearDays(int year);
// 0, or the solar term index 1 (小寒) to 24 (冬至) that falls on the day.
int SolarTermOf(int year, int month, int day);
QString SolarTermName(int index);
QString GanZhiYearText(int year);
QString ChineseYearDigits(int year);
QString LunarMonthName(int month, bool firstMonthAsZheng);
QString LunarDayName(int day);
QString GregorianFestival(const QDate &date);
QString LunarFestival(const QDate &date);
// Whole days from a to b (b - a, truncated toward zero).
qint64 DaysBetween(const QDate &a, const QDate &b);
qint64 DaysBetween(const QDateTime &a, const QDateTime &b);
