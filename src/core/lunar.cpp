/*
 * Turns Gregorian dates into lunar dates and builds the calendar line with year names, solar terms
 * and festivals. A date becomes a day offset from the start of the tables, from which whole years
 * and then months are subtracted until the rest falls inside one month. Month lengths, leap months
 * and solar terms come from packed tables indexed by year, so dates beyond them yield a default
 * result that callers test with isValid(). The text functions build on that conversion and return
 * empty strings for input they cannot name.
 */
#include "lunar.h"

#include "lunar_tables.h"

#include <QStringList>

using namespace lunar_tables;

namespace {
// The lunar new year of 1901 fell on 1901-02-19, 49 days after 1901-01-01; the days before
// belong to months 11 (from its 11th day) and 12 of lunar 1900.
constexpr int kDaysBeforeLunar1901 = 49;
constexpr int kDaysLeftInMonth11Of1900 = 19;

const QDate &tableStart()
{
    static const QDate start(kFirstYear, 1, 1);
    return start;
}

bool inTables(int year)
{
    return year >= kFirstYear && year <= kLastYear;
}

// Does no range check: the year must have passed inTables() first.
int monthWord(int year)
{
    return kMonthSizes[year - kFirstYear];
}

struct Festival {
    int month;
    int day;
    const char16_t *name;
};

// Gregorian festivals by month and day.
constexpr Festival kGregorianFestivals[] = {
    {1, 1, u"元旦"},       {2, 14, u"情人节"},   {3, 8, u"妇女节"},  {3, 12, u"植树节"},
    {3, 15, u"消费者权益日"}, {4, 1, u"愚人节"},    {5, 1, u"劳动节"},  {5, 4, u"青年节"},
    {5, 12, u"护士节"},    {6, 1, u"儿童节"},    {7, 1, u"建党节 香港回归纪念"},
    {8, 1, u"建军节"},     {9, 10, u"教师节"},   {10, 1, u"国庆节"}, {10, 6, u"老人节"},
    {10, 24, u"联合国日"}, {12, 20, u"澳门回归纪念"}, {12, 25, u"圣诞节"},
};

// Festivals by lunar month and day.
constexpr Festival kLunarFestivals[] = {
    {1, 1, u"春节"},   {1, 15, u"元宵节"}, {5, 5, u"端午节"},   {7, 7, u"七夕情人节"},
    {8, 15, u"中秋节"}, {9, 9, u"重阳节"},  {12, 8, u"腊八节"}, {12, 24, u"小年"},
};

// The festival's text as the calendar line shows it: a space, then the name.
template <size_t N>
QString festivalOn(const Festival (&table)[N], int month, int day)
{
    QString result;
    for (const Festival &f : table)
        if (f.month == month && f.day == day)
            result = QLatin1Char(' ') + QString::fromUtf16(f.name);
    return result;
}

QChar at(const char16_t *text, int index)
{
    return QChar(text[index]);
}
} // namespace

int LunarLeapMonth(int year)
{
    if (!inTables(year))
        return 0;
    const int offset = year - kFirstYear;
    const int packed = kLeapMonths[offset / 2];
    // One byte holds two years: 1901, at offset 0, is the high half of byte 0, and 1902 the low
    // half. Zero means no leap month.
    return offset % 2 == 0 ? packed >> 4 : packed & 0x0F;
}

LunarMonthSize LunarMonthDays(int year, int month)
{
    if (!inTables(year))
        return {30, 0};
    if (month < 1 || month > 12)
        return {0, 0};
    const int word = monthWord(year);
    const int leap = LunarLeapMonth(year);
    // Month 1 is bit 15 and each later month is one bit lower, but a leap month takes the bit
    // right after its own month. With leap month 4, month 4 is bit 12, the leap month bit 11 and
    // month 5 bit 10. A set bit means 30 days, a clear one 29.
    int bit = 16 - month;
    if (leap > 0 && month > leap)
        --bit;
    LunarMonthSize size;
    size.days = (word >> bit) & 1 ? 30 : 29;
    if (month == leap)
        size.leapDays = (word >> (bit - 1)) & 1 ? 30 : 29;
    return size;
}

int LunarYearDays(int year)
{
    int total = 0;
    for (int month = 1; month <= 12; ++month) {
        const LunarMonthSize size = LunarMonthDays(year, month);
        total += size.days + size.leapDays;
    }
    return total;
}

LunarDate DayOffsetToLunar(qint64 n)
{
    LunarDate lunar;
    if (n < 0)
        return lunar;
    // The days before the 1901 new year are worked out by hand. Offset 0 is day 11 of month 11, 18
    // is day 29, 19 is day 1 of month 12 and 48 is day 30.
    if (n < kDaysBeforeLunar1901) {
        lunar.year = kFirstYear - 1;
        if (n < kDaysLeftInMonth11Of1900) {
            lunar.month = 11;
            lunar.day = int(n) + 11;
        } else {
            lunar.month = 12;
            lunar.day = int(n) - (kDaysLeftInMonth11Of1900 - 1);
        }
        return lunar;
    }
    n -= kDaysBeforeLunar1901;
    int year = kFirstYear;
    // Offsets count from zero, so a year of 354 days covers 0 to 353 and a remainder of 354
    // already belongs to the next year. Running past the last table year returns the untouched
    // default.
    while (LunarYearDays(year) <= n) {
        n -= LunarYearDays(year);
        if (++year > kLastYear)
            return lunar;
    }
    int month = 1;
    bool leap = false;
    // The remainder is smaller than the year's length, so the loop breaks at a month from 1 to 12.
    // A leap month follows its ordinary one: if month 4 has 30 days, a leap part of 29, and 35
    // remain, then 5 are left and the result is leap month 4, day 6.
    for (; month <= 12; ++month) {
        const LunarMonthSize size = LunarMonthDays(year, month);
        if (size.days > n)
            break;
        n -= size.days;
        if (size.leapDays > 0) {
            if (size.leapDays > n) {
                leap = true;
                break;
            }
            n -= size.leapDays;
        }
    }
    lunar.year = year;
    lunar.month = month;
    lunar.day = int(n) + 1;
    lunar.leap = leap;
    return lunar;
}

LunarDate GregorianToLunar(const QDate &date)
{
    // A date before the tables gives a negative offset, which the conversion answers with the
    // default result.
    if (!date.isValid())
        return {};
    return DayOffsetToLunar(DaysBetween(tableStart(), date));
}

int SolarTermOf(int year, int month, int day)
{
    if (!inTables(year) || month < 1 || month > 12)
        return 0;
    const int packed = kSolarTerms[year - kFirstYear][month - 1];
    // The high half counts days back from the 15th to the month's first term, the low half days
    // forward to its second. Halves of 9 and 6 put the terms on the 6th and the 21st. January's
    // terms are numbered 1 and 2, December's 23 and 24.
    const int termDay = day < 15 ? 15 - (packed >> 4) : 15 + (packed & 0x0F);
    if (day != termDay)
        return 0;
    return day <= 15 ? 2 * month - 1 : 2 * month;
}

// Each name starts with a space so it can be appended directly to the day; index 0, meaning no
// term, adds nothing.
QString SolarTermName(int index)
{
    static const char16_t *const names[] = {
        u" 小 寒", u" 大 寒", u" 立 春", u" 雨 水", u" 惊 蛰", u" 春 分", u" 清 明", u" 谷 雨",
        u" 立 夏", u" 小 满", u" 芒 种", u" 夏 至", u" 小 暑", u" 大 暑", u" 立 秋", u" 处 暑",
        u" 白 露", u" 秋 分", u" 寒 露", u" 霜 降", u" 立 冬", u" 小 雪", u" 大 雪", u" 冬 至",
    };
    if (index < 1 || index > 24)
        return {};
    return QString::fromUtf16(names[index - 1]);
}

QString GanZhiYearText(int year)
{
    // Years counted from 4 AD (甲子); the zodiac animal of 卯 is the rabbit.
    const int n = year - 4;
    // C++ remainders can be negative, so 10 is added and the remainder taken again. For 1901, n is
    // 1897, giving stem 7 (辛), branch 1 (丑) and the ox. Year 3 gives n = -1, stem 9 and branch 11.
    const int stem = ((n % 10) + 10) % 10;
    const int branch = ((n % 12) + 12) % 12;
    QString text;
    text += at(u"甲乙丙丁戊己庚辛壬癸", stem);
    text += at(u"子丑寅卯辰巳午未申酉戌亥", branch);
    text += QLatin1Char(' ');
    text += at(u"鼠牛虎兔龙蛇马羊猴鸡狗猪", branch);
    text += QChar(u'年');
    return text;
}

QString ChineseYearDigits(int year)
{
    // Zero is written with the Latin capital O, as the calendar line always has it.
    static const char16_t digits[] = u"O一二三四五六七八九";
    QString text;
    for (QChar c : QString::number(year))
        text += c.isDigit() ? QChar(digits[c.digitValue()]) : c;
    return text;
}

// Names of a single numeral are padded with two spaces in front, so callers that join the text
// trim it. The flag chooses between 正月 and 一月 for month 1.
QString LunarMonthName(int month, bool firstMonthAsZheng)
{
    if (month == 1 && !firstMonthAsZheng)
        return QStringLiteral("  一月");
    if (month >= 1 && month <= 10)
        return QStringLiteral("  ") + at(u"正二三四五六七八九十", month - 1) + QChar(u'月');
    if (month == 11)
        return QStringLiteral("十一月");
    if (month == 12)
        return QStringLiteral("十二月");
    return {};
}

QString LunarDayName(int day)
{
    if (day < 1 || day > 30)
        return {};
    static const char16_t tens[] = u"初十廿三";
    static const char16_t units[] = u"一二三四五六七八九十";
    // Whole tens are handled apart because the rule below works on day - 1: it would give day 30
    // the tens character of the twenties. Day 10 does fit that rule, as 初十.
    if (day == 20 || day == 30)
        return QString(QChar(tens[day / 10])) + QChar(u'十');
    return QString(QChar(tens[(day - 1) / 10])) + QChar(units[(day - 1) % 10]);
}

QString GregorianFestival(const QDate &date)
{
    if (!date.isValid())
        return {};
    QString result = festivalOn(kGregorianFestivals, date.month(), date.day());
    const bool sunday = date.dayOfWeek() == Qt::Sunday;
    // Days 1 to 7 give 1, 8 to 14 give 2 and 15 to 21 give 3, so on a Sunday this is its number
    // within the month.
    const int sundayNumber = (date.day() - 1) / 7 + 1;
    auto add = [&result](const QString &name) {
        if (!result.isEmpty())
            result += QLatin1Char(' ');
        result += name;
    };
    if (sunday && date.month() == 5 && sundayNumber == 2)
        add(QStringLiteral("母亲节"));
    if (sunday && date.month() == 6 && sundayNumber == 3)
        add(QStringLiteral("父亲节"));
    return result;
}

QString LunarFestival(const QDate &date)
{
    const LunarDate lunar = GregorianToLunar(date);
    if (!lunar.isValid())
        return {};
    QString result;
    // A leap month repeats its month's number but not its festivals.
    if (!lunar.leap)
        result = festivalOn(kLunarFestivals, lunar.month, lunar.day);
    // The last month may have 29 or 30 days, so the eve is recognised by the next day being the
    // new year. The test on day 26 only spares the second conversion on other days.
    if (lunar.month == 12 && lunar.day > 26) {
        const LunarDate next = GregorianToLunar(date.addDays(1));
        if (next.month == 1 && next.day == 1)
            result = QStringLiteral("除夕");
    }
    return result;
}

QString LunarDateText(const QDate &date)
{
    const LunarDate lunar = GregorianToLunar(date);
    if (!lunar.isValid())
        return {};
    const QString monthDay = (LunarMonthName(lunar.month, true) + LunarDayName(lunar.day)).trimmed();
    // The year shown is the lunar one, so a January date before the new year carries the previous
    // year's name, while the solar term is looked up by the Gregorian date. The separating spaces
    // stay even when a festival part is empty.
    return ChineseYearDigits(lunar.year) + QLatin1Char(' ') + GanZhiYearText(lunar.year) + QLatin1Char(' ')
           + monthDay + SolarTermName(SolarTermOf(date.year(), date.month(), date.day())) + QLatin1Char(' ')
           + GregorianFestival(date) + QLatin1Char(' ') + LunarFestival(date);
}

// Counts calendar days; negative when b is earlier than a.
qint64 DaysBetween(const QDate &a, const QDate &b)
{
    return a.daysTo(b);
}

qint64 DaysBetween(const QDateTime &a, const QDateTime &b)
{
    constexpr qint64 kMsPerDay = 24 * 60 * 60 * 1000;
    // Division drops the fraction towards zero, so this counts full 24-hour spans: 47 hours give
    // 1, and 23 hours across midnight give 0, where the date overload would give 1.
    return a.msecsTo(b) / kMsPerDay;
}
