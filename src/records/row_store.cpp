/*
 * Moves single table rows between the database and QSqlRecord, and builds the parts of list
 * statements. A row from LoadRow goes back through SaveRow, which draws the number, writes and
 * commits in that order; a null or zero id turns the write into an insert. The query helpers keep
 * statement text and bound values apart, so both must grow in the same order.
 */
#include "row_store.h"

#include "dblink.h"
#include "publicfun.h"

#include <QSqlField>
#include <QSqlQuery>

bool LoadRow(const QString &table, int id, QSqlRecord &row)
{
    QSqlQuery query(dm->ADOC);
    if (!dm->OpenQuery(query, QStringLiteral("select * from %1 where id=?").arg(QuoteIdentifier(table)), {id}))
        return false;
    if (query.next()) {
        row = query.record();
        return true;
    }
    // A select without rows still describes its columns, so the caller gets a blank row to fill;
    // its null id later makes WriteRow insert it.
    row = query.record();
    for (int i = 0; i < row.count(); ++i)
        row.setNull(i);
    return true;
}

bool WriteRow(const QString &table, QSqlRecord &row)
{
    const QVariant id = row.value(QStringLiteral("id"));
    const bool insert = id.isNull() || id.toLongLong() == 0;
    QStringList columns;
    QVariantList values;
    for (int i = 0; i < row.count(); ++i) {
        // The id is left out of an insert so that the database assigns it; an update sets it to
        // its own value.
        if (insert && row.fieldName(i).compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
            continue;
        columns << QuoteIdentifier(row.fieldName(i));
        values << (row.isNull(i) ? QVariant() : row.value(i));
    }
    QSqlQuery query(dm->ADOC);
    if (insert) {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        const QString statement = QStringLiteral("insert into %1 (%2) values (%3)")
                                      .arg(QuoteIdentifier(table), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        if (!dm->OpenQuery(query, statement, values))
            return false;
        row.setValue(QStringLiteral("id"), query.lastInsertId());
        return true;
    }
    QStringList sets;
    for (const QString &c : std::as_const(columns))
        sets << c + QStringLiteral("=?");
    // The where clause has the last placeholder, so the id is bound once more: columns id and bh
    // need three values.
    values << id;
    return dm->OpenQuery(query, QStringLiteral("update %1 set %2 where id=?").arg(QuoteIdentifier(table), sets.join(QLatin1Char(','))),
                         values);
}

bool DrawNumber(QSqlRecord &row, const NumberDraw &number)
{
    // A blank number is drawn too: the counter may have been full when the editor opened.
    if (!number.draw || row.value(number.column).toString() != number.proposed)
        return true;
    const QString drawn = number.draw();
    if (drawn.isEmpty())
        return false;
    row.setValue(number.column, drawn);
    return true;
}

bool SaveRow(const QString &table, QSqlRecord &row, const NumberDraw &number)
{
    // DrawNumber and WriteRow change the row in memory, which no rollback undoes. A new id left
    // behind by a failed commit would turn the next try into an update of a row that was never
    // kept.
    const QSqlRecord before = row;
    DbTransaction transaction(dm->ADOC);
    if (!transaction.active() || !DrawNumber(row, number) || !WriteRow(table, row) || !transaction.commit()) {
        row = before;
        return false;
    }
    return true;
}

bool Exists(const QString &statement, const QVariantList &params)
{
    QSqlQuery query(dm->ADOC);
    return dm->OpenQuery(query, statement, params) && query.next();
}

QString WithoutOrder(const QString &statement)
{
    const int at = statement.lastIndexOf(QLatin1String(" order by "), -1, Qt::CaseInsensitive);
    // A closing parenthesis after the match means the order clause belongs to a subquery, and
    // cutting there would break the statement.
    if (at < 0 || statement.indexOf(QLatin1Char(')'), at) >= 0)
        return statement;
    return statement.left(at);
}

int CountRows(const ListQuery &list)
{
    QSqlQuery query(dm->ADOC);
    if (!dm->OpenQuery(query, QStringLiteral("select count(*) from (%1)").arg(WithoutOrder(list.statement)), list.params) || !query.next())
        return 0;
    return query.value(0).toInt();
}

QString SumText(const ListQuery &query, const QString &column)
{
    QSqlQuery q(dm->ADOC);
    if (!dm->OpenQuery(q, QStringLiteral("select sum(%1) from (%2)").arg(QuoteIdentifier(column), WithoutOrder(query.statement)), query.params) || !q.next())
        return QString();
    // The sum over no rows is null and reads as 0, giving "0.00"; empty text comes only from a
    // failed query.
    return QString::number(q.value(0).toDouble(), 'f', 2);
}

QString DateTimeText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString NowText()
{
    return DateTimeText(QDateTime::currentDateTime());
}

QString DateText(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

DateRange RangeOf(const QDate &start, const QDate &end)
{
    return {DateText(start), DateText(end.addDays(1)) + QStringLiteral(" 00:00:00")};
}

std::optional<DateRange> ReportRange(const QDate &start, const QDate &end)
{
    // Equal days pass and give a range of one day.
    if (start > end)
        return std::nullopt;
    return RangeOf(start, end);
}

// Starts with " and ", so the statement must already have a where clause. For columns khmc and nsh
// and the text "ab" it gives two like terms joined by "or" and appends "%ab%" twice; call it in
// the order in which the placeholders appear.
QString KeywordFilter(const QStringList &columns, const QString &text, QVariantList &params)
{
    if (IsBlank(text))
        return QString();
    QStringList parts;
    for (const QString &column : columns) {
        parts << column + QStringLiteral(" like ? escape '\\'");
        params << QLatin1Char('%') + EscapeLike(text) + QLatin1Char('%');
    }
    return QStringLiteral(" and (%1)").arg(parts.join(QStringLiteral(" or ")));
}
