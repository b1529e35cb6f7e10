/*
 * Reference files are parsed afresh on each call by one small line-based reader, and the public
 * functions pick rows or a column from its result. A quoted field therefore cannot span lines, and
 * an unreadable file or unknown gas stops the whole run through qFatal.
 */
#include "reference_csv.h"

#include <QFile>

#include <utility>

namespace {
QList<QStringList> readCsv(const QString &name, bool keepHeader)
{
    QFile f(QStringLiteral(QK_SOURCE_DIR "/db/reference/") + name);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", qPrintable(f.fileName()));
    QList<QStringList> rows;
    bool header = true;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty())
            continue;
        QStringList fields;
        QString field;
        bool inQuotes = false;
        // Quotes only switch the comma's meaning and are dropped: a,"b,c",d gives a then b,c then
        // d.
        for (QChar c : line) {
            if (c == QLatin1Char('"'))
                inQuotes = !inQuotes;
            else if (c == QLatin1Char(',') && !inQuotes)
                fields << std::exchange(field, QString());
            else
                field += c;
        }
        // No comma follows the last field, so it is added here; a line ending in a comma gets an
        // empty one.
        fields << field;
        if (!header || keepHeader)
            rows << fields;
        header = false;
    }
    return rows;
}
} // namespace

QList<QStringList> ReadReferenceCsv(const QString &name)
{
    return readCsv(name, false);
}

QList<QStringList> ReferenceRows(const QString &name, const QString &key)
{
    QList<QStringList> rows;
    for (const QStringList &row : ReadReferenceCsv(name))
        if (row.value(0) == key)
            rows << row;
    return rows;
}

QList<double> ReferenceGasFractions(const QString &gas)
{
    const QList<QStringList> rows = readCsv(QStringLiteral("aga8/aga8_test_gases_mole_fraction.csv"), true);
    const qsizetype column = rows.value(0).indexOf(gas);
    // Covers both a name not found (-1) and column 0, which is not accepted as a gas.
    if (column < 1)
        qFatal("no reference gas %s", qPrintable(gas));
    QList<double> x;
    for (qsizetype r = 1; r < rows.size(); ++r)
        x << rows[r].value(column).toDouble();
    return x;
}
