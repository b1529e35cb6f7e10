#pragma once
// The reminders of the program: the expiry notice that scrolls in the main window's status
// bar and the four lists of the navigation page (standard equipment, verified instruments,
// asset maintenance, asset metrology). Plain statements over the main database, dated by
// the caller so the rules can be tested on any day.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Tdm;

// Days ahead that count as "due soon".
inline constexpr int kStandardWarnDays = 15;
inline constexpr int kVerifiedWarnDays = 25;
inline constexpr int kAssetWarnDays = 15;
// Assets dated in this year or earlier never appear in the reminders.
inline constexpr int kAssetLastIgnoredYear = 2021;

// The text of the status bar's marquee: standard equipment in use (zt 0) whose validity ends
// within the next days, then the equipment whose validity has ended (today included).
// Empty when nothing is due. A failing statement shows the SQL error dialog and the text is
// built from what was read.
QString ExpiryNoticeText(Tdm &data, const QDate &today);

enum class ReminderList { Standards, Verified, Maintenance, Metrology };
inline constexpr int kReminderListCount = 4;

struct ReminderQuery {
    QString statement;
    QVariantList params;
    QStringList columns; // result columns shown by the grid, in order (id first, hidden)
    QStringList titles;  // their titles, "" for the hidden id
};

// The statement of one list; `qt` is the computed remark ("超期3天", "还有5天就要到期").
ReminderQuery MakeReminderQuery(ReminderList list, const QDate &today);
// Title of the list's panel and the settings key of its switch (section "系统").
QString ReminderTitle(ReminderList list);
QString ReminderSwitchKey(ReminderList list);

// Height of each of the four panels in an area `areaHeight` high: collapsed panels keep their
// title height, the expanded ones share the rest equally in whole pixels.
inline constexpr int kReminderTitleHeight = 20;
QList<int> ReminderPanelHeights(int areaHeight, const QList<bool> &collapsed);
