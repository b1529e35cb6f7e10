#include "grid_cells.h"

#include "numtext.h"
#include "publicfun.h"

#include <algorithm>

namespace pressure {

QString FailedItemLine(const QString &item, const QString &allowed, const QString &measured, const QString &unit)
{
    return item + QStringLiteral("允许:") + allowed + unit + QStringLiteral("，实测:") + measured + unit
           + QStringLiteral(";\r\n");
}

QString CycleNumeral(int cycle)
{
    static const QString numerals[] = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")};
    return cycle >= 1 && cycle <= 3 ? numerals[cycle - 1] : QString::number(cycle);
}

int ColumnCount(const Grid &grid)
{
    qsizetype count = 0;
    for (const QStringList &row : grid)
        count = std::max(count, row.size());
    return int(count);
}

} // namespace pressure
