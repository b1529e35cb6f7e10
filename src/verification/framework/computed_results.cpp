/*
 * Compares two snapshots of a record, the present one and one kept from earlier, to tell which
 * results still stand and whether what they rest on has moved. Rows are matched by index, and
 * texts by SameValue, so a mere change of number format is no change. Standing decides whether a
 * row's results are filled and unchanged, and both AnyStanding and StandingChangedInput build on
 * it. TakeRow is the one function that alters a snapshot, bringing a single row of the kept one up
 * to date.
 */
#include "computed_results.h"

#include "grid_texts.h"
#include "publicfun.h"

namespace computedresults {

bool SameValue(const QString &a, const QString &b)
{
    // Equal texts settle it first, which covers blanks and words; a blank against "0" differs,
    // because a blank does not convert to a number.
    if (a == b)
        return true;
    bool numberA = false, numberB = false;
    const double x = a.toDouble(&numberA), y = b.toDouble(&numberB);
    return numberA && numberB && gridtexts::Clean(x) == gridtexts::Clean(y);
}

namespace {

bool SameValues(const QStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (!SameValue(a.at(i), b.at(i)))
            return false;
    return true;
}

} // namespace

bool AnyStale(const Rows &now, const Rows &then)
{
    // Both snapshots need at least as many result rows as reading rows, since results are indexed
    // by the reading row. A reading going from "8" to "9" beside an unchanged result "0.1" makes
    // the row stale.
    for (int r = 0; r < now.readings.size() && r < then.readings.size(); ++r)
        if (!IsBlank(now.results.at(r).join(QString())) && !SameValues(now.readings.at(r), then.readings.at(r))
            && SameValues(now.results.at(r), then.results.at(r)))
            return true;
    return false;
}

namespace {

bool Standing(const Rows &now, const Rows &then, int r)
{
    return r < now.results.size() && r < then.results.size() && !IsBlank(now.results.at(r).join(QString()))
           && SameValues(now.results.at(r), then.results.at(r));
}

} // namespace

bool AnyStanding(const Rows &now, const Rows &then)
{
    for (int r = 0; r < now.results.size(); ++r)
        if (Standing(now, then, r))
            return true;
    return false;
}

QList<int> ChangedResults(const Rows &now, const Rows &seen)
{
    QList<int> out;
    for (int r = 0; r < now.results.size(); ++r) {
        // An empty list stands both for a row beyond the end and for one TakeRow added as padding;
        // such a row is reported only if it now holds some result.
        const QStringList before = r < seen.results.size() ? seen.results.at(r) : QStringList();
        if (before.isEmpty() ? !IsBlank(now.results.at(r).join(QString())) : !SameValues(now.results.at(r), before))
            out << r;
    }
    return out;
}

void TakeRow(Rows &then, const Rows &now, int r)
{
    if (r >= now.results.size() || r >= now.readings.size())
        return;
    // Pads all three lists up to r so the assignments below have a slot: taking row 3 into a list
    // of one row adds rows 1 to 3.
    while (then.results.size() <= r)
        then.results << QStringList();
    while (then.readings.size() <= r)
        then.readings << QStringList();
    while (then.rowInputs.size() <= r)
        then.rowInputs << QHash<QString, QString>();
    then.readings[r] = now.readings.at(r);
    then.results[r] = now.results.at(r);
    then.rowInputs[r] = now.inputs;
}

QString StandingChangedInput(const Rows &now, const Rows &then, const QStringList &order, const QSet<QString> &picked)
{
    for (int r = 0; r < now.results.size(); ++r) {
        if (!Standing(now, then, r))
            continue;
        // An empty hash is what padding leaves, so it means the row has no inputs of its own and
        // falls back to the shared ones.
        const QHash<QString, QString> &own = r < then.rowInputs.size() && !then.rowInputs.at(r).isEmpty()
                                                 ? then.rowInputs.at(r)
                                                 : then.inputs;
        // Rows are the outer loop: the column returned belongs to the earliest standing row that
        // has a changed input.
        if (const QString column = ChangedInput(now.inputs, own, order, picked); !column.isEmpty())
            return column;
    }
    return {};
}

QString ChangedInput(const QHash<QString, QString> &now, const QHash<QString, QString> &then, const QStringList &order,
                     const QSet<QString> &picked)
{
    // A column the earlier snapshot lacks is skipped, as there is nothing to compare it with; one
    // missing only now compares as blank.
    for (const QString &column : order)
        if (then.contains(column)
            && (picked.contains(column) ? now.value(column) != then.value(column) : !SameValue(now.value(column), then.value(column))))
            return column;
    return {};
}

} // namespace computedresults
