#pragma once
// Whether a record's results still belong to what it holds: results stored beside readings are
// the results of those readings and of the fields they were computed with. The editor keeps the
// readings, results and inputs as a computation left them (or as the record was loaded) and
// compares them with what it holds at a save.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace computedresults {

// Readings and results row by row (or group by group), and the inputs by column. A row whose
// results were typed by hand stands for the inputs as they were then (rowInputs, by row; a row
// without its own stands for `inputs`).
struct Rows {
    QList<QStringList> readings, results;
    QHash<QString, QString> inputs;
    QList<QHash<QString, QString>> rowInputs;
};

// Texts the same as values: a stored "8" and the grid's "8.000" are one reading.
bool SameValue(const QString &a, const QString &b);
// Some row's readings changed since then while its results, not blank, stayed as they were:
// results typed over by hand are the operator's (compared, once TakeRow took them, with the
// readings beside them when typed), and a row new since then had no results computed from
// anything.
bool AnyStale(const Rows &now, const Rows &then);
// Some row's results, not blank, stand as they were computed (or loaded).
bool AnyStanding(const Rows &now, const Rows &then);
// The rows whose results differ from those `seen` held: typed since then (by hand, or written
// by anything but their computation). A row `seen` did not hold counts as blank before.
QList<int> ChangedResults(const Rows &now, const Rows &seen);
// Results typed by hand stand for the readings and inputs beside them when they were typed:
// row r of `then` becomes row r of `now` (rows between stay without results of their own).
void TakeRow(Rows &then, const Rows &now, int r);
// The first input, in the order given, whose value now differs from the one some row's
// standing results (AnyStanding) were computed, loaded or typed with; empty for none.
QString StandingChangedInput(const Rows &now, const Rows &then, const QStringList &order,
                             const QSet<QString> &picked = {});
// The first input, in the order given, whose value differs from the one the results were
// computed (or loaded) with; empty for none. An input picked from a list (`picked`: a number
// format "0.0", a class) is the item itself and differs by its text: "0.0" and "0.0000" are two
// formats, not one number.
QString ChangedInput(const QHash<QString, QString> &now, const QHash<QString, QString> &then, const QStringList &order,
                     const QSet<QString> &picked = {});

} // namespace computedresults
