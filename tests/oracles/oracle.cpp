/*
 * Compares a stored record with figures worked independently of the program. Modules register an
 * Entry under their djlx, normally during static initialisation through QK_ORACLE.
 * Disagreements(int) then finds the entry for the record's kind, reads the szwd row and the tables
 * that entry names, passes them to its function and checks each returned figure against the stored
 * text. The number helpers decide how texts are parsed, rounded and matched.
 */
#include "oracle.h"

#include "dblink.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace oracle {

namespace {

QHash<QString, Entry> &entries()
{
    // Built on first use, because registrations run from static initialisers in other files, whose
    // order is not fixed.
    static QHash<QString, Entry> all;
    return all;
}

QHash<QString, QString> rowOf(const QSqlQuery &query)
{
    QHash<QString, QString> out;
    const QSqlRecord record = query.record();
    // Keys are lower-cased, so oracles must ask for columns in lower case.
    for (int i = 0; i < record.count(); ++i)
        out.insert(record.fieldName(i).toLower(), query.value(i).isNull() ? QString() : query.value(i).toString());
    return out;
}

} // namespace

Stored ReadStored(int id, const QStringList &tables)
{
    Stored out;
    QSqlQuery master(dm->ADOC);
    master.prepare(QStringLiteral("select * from szwd where id = ?"));
    master.addBindValue(id);
    if (master.exec() && master.next())
        out.fields = rowOf(master);
    for (const QString &table : tables) {
        // The table names are the oracles' own constants, never user text.
        QSqlQuery rows(dm->ADOC);
        rows.prepare(QStringLiteral("select * from %1 where fid = ? order by id").arg(table));
        rows.addBindValue(id);
        QList<QHash<QString, QString>> list;
        if (rows.exec())
            while (rows.next())
                list << rowOf(rows);
        // A failed query still leaves an entry, with no rows.
        out.tables.insert(table, list);
    }
    return out;
}

bool Register(const QString &djlx, const Entry &entry)
{
    // A second registration of the same djlx replaces the first; the result only gives QK_ORACLE's
    // static something to hold.
    entries().insert(djlx, entry);
    return true;
}

std::optional<Entry> Find(const QString &djlx)
{
    const auto it = entries().constFind(djlx);
    if (it == entries().constEnd())
        return std::nullopt;
    return *it;
}

QStringList Registered()
{
    return entries().keys();
}

std::optional<double> Number(const QString &text)
{
    static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString t = text.trimmed();
    if (!plain.match(t).hasMatch())
        return std::nullopt;
    return t.toDouble();
}

int Decimals(const QString &mask)
{
    const int dot = int(mask.indexOf(u'.'));
    return dot < 0 ? 0 : int(mask.size()) - dot - 1;
}

QString AtFormat(double value, const QString &mask)
{
    // 15 significant digits first, so that 0.1 + 0.2 rounds as 0.3 does.
    const double clean = value == 0 ? 0 : QString::number(value, 'g', 15).toDouble();
    const int decimals = Decimals(mask);
    const double scale = std::pow(10.0, decimals);
    // The product is cleaned again: 1.005 * 100 falls just below 100.5 in binary, and 15 digits
    // restore the half, giving 1.01. Working on the magnitude makes halves go away from zero.
    const double scaled = QString::number(std::fabs(clean) * scale, 'g', 15).toDouble();
    double rounded = std::floor(scaled + 0.5) / scale;
    if (clean < 0)
        rounded = -rounded;
    QString text = QString::number(rounded, 'f', decimals);
    // A small negative such as -0.001 at "0.00" would print "-0.00"; the sign goes when only zeros
    // remain.
    if (QString(text).remove(u'-').remove(u'0').remove(u'.').isEmpty())
        text.remove(u'-');
    return text;
}

double Decimal(double value)
{
    return std::round(value * 1e10) / 1e10;
}

bool Larger(double a, double b)
{
    // Equal magnitudes give false, so a caller replacing its maximum keeps the earlier value on a
    // tie.
    return std::llround(std::fabs(a) * 1e10) > std::llround(std::fabs(b) * 1e10);
}

bool Same10(double a, double b)
{
    return std::llround(a * 1e10) == std::llround(b * 1e10);
}

bool SameFigure(const QString &stored, const QString &expected)
{
    const QString a = stored.trimmed(), b = expected.trimmed();
    if (a == b)
        return true;
    const std::optional<double> x = Number(a), y = Number(b);
    // A blank is no number, so an empty expected value matches only blank text.
    return x && y && Same10(*x, *y);
}

QStringList Disagreements(const Stored &stored, const Figures &expected)
{
    QStringList out;
    for (const Expected &figure : expected) {
        // An absent row or column reads as empty, so it passes wherever blankStands is true.
        const QString text = figure.table.isEmpty() ? stored.field(figure.column)
                                                    : stored.cell(figure.table, figure.row, figure.column);
        if (SameFigure(text, figure.value) || (figure.blankStands && text.trimmed().isEmpty()))
            continue;
        const QString place = figure.table.isEmpty() ? figure.column
                                                     : QStringLiteral("%1 row %2 %3").arg(figure.table).arg(figure.row).arg(figure.column);
        out << place + QStringLiteral(": stored “") + text + QStringLiteral("”, expected “") + figure.value + QStringLiteral("”");
    }
    return out;
}

QStringList Disagreements(int id)
{
    QSqlQuery kind(dm->ADOC);
    kind.prepare(QStringLiteral("select djlx from szwd where id = ?"));
    kind.addBindValue(id);
    const QString djlx = kind.exec() && kind.next() ? kind.value(0).toString() : QString();
    const std::optional<Entry> entry = Find(djlx);
    if (!entry)
        return {QStringLiteral("no oracle for “") + djlx + QStringLiteral("”")};
    // One snapshot serves both the working and the comparison.
    const Stored stored = ReadStored(id, entry->tables);
    return Disagreements(stored, entry->figures(stored));
}

} // namespace oracle
