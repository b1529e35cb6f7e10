#pragma once
// The numbers of a blank-separated text ("4 8.5 -2"), for tables that state several expected
// values in one cell.
#include <QList>
#include <QString>

namespace verification_test {

inline QList<double> Numbers(const QString &text)
{
    QList<double> out;
    for (const QString &part : text.split(u' ', Qt::SkipEmptyParts))
        out << part.toDouble();
    return out;
}

} // namespace verification_test
