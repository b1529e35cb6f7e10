// The Chinese calendar line of the login dialog: lunar dates, month tables, solar terms and
// festivals against the published calendar.
#include "lunar.h"
#include "lunar_tables.h"
#include "test_registry.h"

#include <QTest>

// Checks the lunar calendar functions from the bottom up and as the finished text line. Slots with
// a _data partner run once for each row, with the columns fetched by name; the others loop or
// compare directly. Single rows pin known dates, while everyDayFollowsOn walks the whole supported
// range, 1901-01-01 to 2100-12-31, to catch breaks between them. The range opens in month 11 of
// lunar year 1900, so the end of that year must work too.
class TestLunar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void calendarLine_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        // The text is year digits, stem and branch with the animal, month and day, then solar term
        // and festivals; the spaces are part of the expected value. The year is the lunar one, so
        // the day before this still reads 2023.
        QTest::newRow("new year 2024") << QDate(2024, 2, 10) << QStringLiteral("二O二四 甲辰 龙年 正月初一   春节");
        QTest::newRow("eve of 2024") << QDate(2024, 2, 9) << QStringLiteral("二O二三 癸卯 兔年 十二月三十  除夕");
        // The line carries no mark for a leap month: its first day reads like that of the ordinary
        // second month.
        QTest::newRow("leap second month") << QDate(2023, 3, 22) << QStringLiteral("二O二三 癸卯 兔年 二月初一  ");
        QTest::newRow("start of spring") << QDate(2024, 2, 4) << QStringLiteral("二O二三 癸卯 兔年 十二月廿五 立 春  ");
        QTest::newRow("mother's day") << QDate(2024, 5, 12) << QStringLiteral("二O二四 甲辰 龙年 四月初五  护士节 母亲节 ");
        QTest::newRow("first table day") << QDate(1901, 1, 1) << QStringLiteral("一九OO 庚子 鼠年 十一月十一  元旦 ");
        QTest::newRow("day twenty") << QDate(2024, 2, 29) << QStringLiteral("二O二四 甲辰 龙年 正月廿十  ");
        QTest::newRow("last table day") << QDate(2100, 12, 31) << QStringLiteral("二一OO 庚申 猴年 十二月初一  ");
        // A date outside the tables gives an empty string, not a partial line.
        QTest::newRow("before the tables") << QDate(1900, 12, 31) << QString();
    }
    void calendarLine()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(LunarDateText(date), text);
    }

    void lunarDates_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<bool>("leap");
        // Day offset 0. Days 11 to 29 of month 11 take 19 days and month 12 takes 30, so offset 49
        // is new year, 1901-02-19.
        QTest::newRow("1901-01-01") << QDate(1901, 1, 1) << 1900 << 11 << 11 << false;
        QTest::newRow("last day of lunar 1900") << QDate(1901, 2, 18) << 1900 << 12 << 30 << false;
        QTest::newRow("new year 1901") << QDate(1901, 2, 19) << 1901 << 1 << 1 << false;
        QTest::newRow("new year 1950") << QDate(1950, 2, 17) << 1950 << 1 << 1 << false;
        QTest::newRow("new year 2000") << QDate(2000, 2, 5) << 2000 << 1 << 1 << false;
        QTest::newRow("new year 2025") << QDate(2025, 1, 29) << 2025 << 1 << 1 << false;
        QTest::newRow("new year 2026") << QDate(2026, 2, 17) << 2026 << 1 << 1 << false;
        // A leap month repeats the number of the month before it, so only the flag tells them
        // apart. This one has 29 days, which puts 3/1 on April 20.
        QTest::newRow("leap 2023") << QDate(2023, 3, 22) << 2023 << 2 << 1 << true;
        QTest::newRow("after leap 2023") << QDate(2023, 4, 20) << 2023 << 3 << 1 << false;
        // Published: month 3 of 2025 has 30 days, so 4/1 is April 28.
        QTest::newRow("2025 3/30") << QDate(2025, 4, 27) << 2025 << 3 << 30 << false;
        QTest::newRow("2025 4/1") << QDate(2025, 4, 28) << 2025 << 4 << 1 << false;
        QTest::newRow("2025 leap 6/1") << QDate(2025, 7, 25) << 2025 << 6 << 1 << true;
    }
    void lunarDates()
    {
        QFETCH(QDate, date);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(bool, leap);
        // Offsets count from 1901-01-01, so that date must stay the first argument.
        const LunarDate lunar = DayOffsetToLunar(DaysBetween(QDate(1901, 1, 1), date));
        QCOMPARE(lunar.year, year);
        QCOMPARE(lunar.month, month);
        QCOMPARE(lunar.day, day);
        QCOMPARE(lunar.leap, leap);
    }

    void yearTables_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("word");
        QTest::addColumn<int>("leapMonth");
        QTest::addColumn<int>("days");
        // A leapMonth of 0 means none. Twelve months, six of 30 days and six of 29, make 354; a
        // leap year's thirteen, seven of 30 and six of 29, make 384.
        QTest::newRow("1901") << 1901 << 0x4AE0 << 0 << 354;
        QTest::newRow("2020") << 2020 << 0x74A8 << 4 << 384;
        QTest::newRow("2023") << 2023 << 0x4DA8 << 2 << 384;
        QTest::newRow("2024") << 2024 << 0x4B60 << 0 << 354;
        QTest::newRow("2025 as published") << 2025 << 0xA570 << 6 << 384;
        QTest::newRow("2057 astronomical") << 2057 << 0x6B20 << 0 << 354;
        QTest::newRow("2100") << 2100 << 0xD520 << 0 << 354;
    }
    void yearTables()
    {
        QFETCH(int, year);
        QFETCH(int, word);
        QFETCH(int, leapMonth);
        QFETCH(int, days);
        // The raw table word is compared as well as the lengths, so a changed entry shows up
        // directly. The cast gives QCOMPARE two values of the same type.
        QCOMPARE(int(lunar_tables::kMonthSizes[year - lunar_tables::kFirstYear]), word);
        QCOMPARE(LunarLeapMonth(year), leapMonth);
        QCOMPARE(LunarYearDays(year), days);
    }

    void monthSizes()
    {
        // 2057: months 8 and 9 have 30 and 29 days (the common table has them swapped).
        QCOMPARE(LunarMonthDays(2057, 8).days, 30);
        QCOMPARE(LunarMonthDays(2057, 9).days, 29);
        // 2023: month 2 of 30 days is followed by a leap month of 29.
        QCOMPARE(LunarMonthDays(2023, 2).days, 30);
        QCOMPARE(LunarMonthDays(2023, 2).leapDays, 29);
        // A month with no leap month after it reports 0 leap days.
        QCOMPARE(LunarMonthDays(2023, 3).leapDays, 0);
        // 2025: months 3 and 4 as published, leap 6 of 29.
        QCOMPARE(LunarMonthDays(2025, 3).days, 30);
        QCOMPARE(LunarMonthDays(2025, 4).days, 29);
        QCOMPARE(LunarMonthDays(2025, 6).leapDays, 29);
        QCOMPARE(LunarMonthDays(1900, 5).days, 30);
        QCOMPARE(LunarMonthDays(1900, 5).leapDays, 0);
    }

    void everyDayFollowsOn()
    {
        // From 1901 to 2100 each day is the next lunar day or the first of a month of 29 or 30.
        LunarDate previous = DayOffsetToLunar(0);
        int newYears = 0;
        // Starts on January 2 because previous already holds January 1, offset 0.
        for (QDate d(1901, 1, 2); d <= QDate(2100, 12, 31); d = d.addDays(1)) {
            const LunarDate lunar = GregorianToLunar(d);
            QVERIFY2(lunar.isValid(), qPrintable(d.toString(Qt::ISODate)));
            if (lunar.day == 1) {
                // A new month may only begin once the one before has reached day 29 or 30; a month
                // cut short or run over fails here.
                QVERIFY2(previous.day == 29 || previous.day == 30, qPrintable(d.toString(Qt::ISODate)));
                // Adds 1 for the first day of an ordinary month 1; a leap first month would not
                // count as a new year.
                newYears += lunar.month == 1 && !lunar.leap;
            } else {
                // Inside a month the day rises by one and the month number stays, so a skipped day
                // or a month change without a day 1 fails.
                QVERIFY2(lunar.day == previous.day + 1 && lunar.month == previous.month, qPrintable(d.toString(Qt::ISODate)));
            }
            previous = lunar;
        }
        // One lunar new year falls in each Gregorian year from 1901 to 2100.
        QCOMPARE(newYears, 200);
    }

    void solarTerms2024()
    {
        // Two terms a month, in order from January. Term 3 gives month (3 + 1) / 2 = 2 and days[2]
        // = 4, so February 4; term 4 also gives month 2, with day 19.
        const int days[24] = {6, 20, 4, 19, 5, 20, 4, 19, 5, 20, 5, 21, 6, 22, 7, 22, 7, 22, 8, 23, 7, 22, 6, 21};
        for (int term = 1; term <= 24; ++term) {
            const int month = (term + 1) / 2;
            const int day = days[term - 1];
            QCOMPARE(SolarTermOf(2024, month, day), term);
            // A day without a term gives 0. The table's days run from 4 to 23, so both neighbours
            // stay inside the month.
            QCOMPARE(SolarTermOf(2024, month, day - 1), 0);
            QCOMPARE(SolarTermOf(2024, month, day + 1), 0);
        }
        QCOMPARE(SolarTermName(3), QStringLiteral(" 立 春"));
        QCOMPARE(SolarTermName(24), QStringLiteral(" 冬 至"));
        // A year before the tables gives 0, the same answer as a day without a term.
        QCOMPARE(SolarTermOf(1900, 1, 6), 0);
        QCOMPARE(SolarTermOf(2100, 12, 22), 24);
    }

    void gregorianFestivals_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("nurses and mothers") << QDate(2024, 5, 12) << QStringLiteral(" 护士节 母亲节");
        // A festival set by weekday stands without a leading space when alone, while one on a
        // fixed date brings its own.
        QTest::newRow("mother's day alone") << QDate(2025, 5, 11) << QStringLiteral("母亲节");
        // The Sundays of May 2024 fall on 5, 12 and 19; only the second is Mother's Day. In June
        // it is the third, the 16th.
        QTest::newRow("first Sunday of May") << QDate(2024, 5, 5) << QString();
        QTest::newRow("third Sunday of May") << QDate(2024, 5, 19) << QString();
        QTest::newRow("father's day") << QDate(2024, 6, 16) << QStringLiteral("父亲节");
        QTest::newRow("second Sunday of June") << QDate(2024, 6, 9) << QString();
        QTest::newRow("two names") << QDate(2024, 7, 1) << QStringLiteral(" 建党节 香港回归纪念");
        QTest::newRow("plain day") << QDate(2024, 7, 2) << QString();
    }
    void gregorianFestivals()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(GregorianFestival(date), text);
    }

    void lunarFestivals_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("spring festival") << QDate(2024, 2, 10) << QStringLiteral(" 春节");
        // This twelfth month has 29 days, so the eve must be found as the month's last day, not as
        // day 30.
        QTest::newRow("new year's eve on the 29th") << QDate(2025, 1, 28) << QStringLiteral("除夕");
        // Day 24 of the twelfth month; calendarLine has the following day as 廿五.
        QTest::newRow("little new year") << QDate(2024, 2, 3) << QStringLiteral(" 小年");
        QTest::newRow("dragon boat") << QDate(2009, 5, 28) << QStringLiteral(" 端午节");
        // The leap fifth month of 2009 repeats the month's number, not its festival.
        QTest::newRow("leap fifth month") << QDate(2009, 6, 27) << QString();
        QTest::newRow("mid-autumn") << QDate(2024, 9, 17) << QStringLiteral(" 中秋节");
    }
    void lunarFestivals()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(LunarFestival(date), text);
    }

    void names()
    {
        // From 2023 to 2024 the ten stems wrap from 癸 to 甲 while the branches move on from 卯 to 辰,
        // so the two cycles must run separately.
        QCOMPARE(GanZhiYearText(2023), QStringLiteral("癸卯 兔年"));
        QCOMPARE(GanZhiYearText(2024), QStringLiteral("甲辰 龙年"));
        QCOMPARE(ChineseYearDigits(2024), QStringLiteral("二O二四"));
        // The flag chooses between 正月 and 一月 for the first month. Short names are led by two
        // spaces, which the calendar line does not show.
        QCOMPARE(LunarMonthName(1, true), QStringLiteral("  正月"));
        QCOMPARE(LunarMonthName(1, false), QStringLiteral("  一月"));
        QCOMPARE(LunarMonthName(11, true), QStringLiteral("十一月"));
        QCOMPARE(LunarDayName(10), QStringLiteral("初十"));
        QCOMPARE(LunarDayName(21), QStringLiteral("廿一"));
        QCOMPARE(LunarDayName(30), QStringLiteral("三十"));
        // The times are 36 hours apart: whole 24-hour days are counted, so the result is 1
        // although the dates differ by 2.
        QCOMPARE(DaysBetween(QDateTime(QDate(2024, 1, 1), QTime(18, 0)), QDateTime(QDate(2024, 1, 3), QTime(6, 0))), 1);
    }
};

QK_TEST(TestLunar)
#include "test_lunar.moc"
