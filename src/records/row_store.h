#pragma once
// Row-level helpers shared by the record windows: one row of a table as a QSqlRecord, written
// back with bound values, and the date ranges of the plans, statistics and lists.
#include "code_use.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

// A statement of a list with its bound values.
struct ListQuery {
    QString statement;
    QVariantList params;
};

// A failed save check: the message and the column whose control takes the focus.
struct SaveProblem {
    QString message;
    QString field;
};

// The row `id` of the table (every column); a row of the table's columns, all null, when the
// id names no row. False after an SQL error (the error dialog has been shown).
[[nodiscard]] bool LoadRow(const QString &table, int id, QSqlRecord &row);
// The running number of a new record: proposed when its editor opened (the text it showed)
// and drawn for good inside the save's transaction, so two editors or two program instances
// never store the same number and a number is not handed out again after a delete. Empty
// (nothing to draw) for an edited record.
struct NumberDraw {
    QString column = QStringLiteral("bh");
    QString proposed;
    std::function<QString()> draw; // the next number, drawn (empty when the counter is full)
};
// Inside the caller's transaction: when the row still shows the proposed number (or is blank
// where none could be proposed), the number is drawn and put into the row; a number the user
// typed instead stays. False when none could be drawn (the user has been told).
[[nodiscard]] bool DrawNumber(QSqlRecord &row, const NumberDraw &number);

// Inserts the row when its id is null or 0 (and sets the new id), otherwise updates it by id.
// Runs on the main connection, so a caller's DbTransaction covers it.
[[nodiscard]] bool WriteRow(const QString &table, QSqlRecord &row);
// Writes one row in its own transaction, drawing its number first; on failure the row is as
// it was.
[[nodiscard]] bool SaveRow(const QString &table, QSqlRecord &row, const NumberDraw &number = {});
// True when the statement finds at least one row.
[[nodiscard]] bool Exists(const QString &statement, const QVariantList &params);
// The statement without its final order clause: counts and sums need no sorting.
QString WithoutOrder(const QString &statement);
// The number of rows the list statement gives (0 after an error).
int CountRows(const ListQuery &query);
// The sum of a column over a list's rows, as text with two decimals.
QString SumText(const ListQuery &query, const QString &column);

// Date and time text as the records keep it.
QString DateTimeText(const QDateTime &moment);
QString NowText();
QString DateText(const QDate &day);

// A date range of the plans, statistics and lists: from the start day's 00:00 up to and
// including 00:00 of the day after the end day. Dates are text, so "2022-07-16" and
// "2022-07-16 00:00:00" both fall inside an end day of 2022-07-15.
struct DateRange {
    QString from;  // "yyyy-MM-dd"
    QString until; // "yyyy-MM-dd 00:00:00" of the day after the end
};
DateRange RangeOf(const QDate &start, const QDate &end);
// The range of a report window; nothing when the start is after the end (the caller says
// "开始日期必须小于结束日期！").
std::optional<DateRange> ReportRange(const QDate &start, const QDate &end);
inline const char *const kRangeRefused = "开始日期必须小于结束日期！";

// " and (a like ? or b like ? ...)" with one bound value per column, matching the text as a
// substring; empty (no filter) when the text is blank.
QString KeywordFilter(const QStringList &columns, const QString &text, QVariantList &params);
