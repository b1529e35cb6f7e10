// The custom process recorder edition's derivation: every figure its buttons write, worked from
// the record as a save stores it by the computation the buttons run (custom_recorder_math.h).
#include "custom_recorder_math.h"

#include "numtext.h"
#include "publicfun.h"

namespace customrecorder {

derivation::Figures DeriveFigures(const derivation::StoredRecord &record,
                                  const std::optional<indicator::Correction> &correction)
{
    const QString table = QStringLiteral("r_temp");
    const QString page = QStringLiteral("详细检定");
    const QString compute = QStringLiteral("误差计算");
    const QString dash = QStringLiteral("-");
    const QString format = indicator::ValueFormat(record.field(QStringLiteral("scz8")));
    const bool adjusted = record.field(QStringLiteral("bzbbh")).trimmed() == QStringLiteral("调整后");
    const int upColumn = adjusted ? 5 : 3;
    const char *const readings[4] = {"w11", "w21", "w31", "w41"};

    QList<RowCells> cells;
    QList<int> rows;
    bool blank = false, unreadable = false, typed = false;
    for (int r = 0; r < record.rowCount(table); ++r) {
        RowCells c;
        c.point = record.cell(table, r, QStringLiteral("jdd"));
        if (IsBlank(c.point))
            continue; // a row without a point is not kept
        double value = 0;
        if (c.point.trimmed() != dash && !ParseDecimal(c.point.trimmed(), &value))
            unreadable = true;
        c.up = record.cell(table, r, QString::fromLatin1(readings[adjusted ? 2 : 0]));
        c.down = record.cell(table, r, QString::fromLatin1(readings[adjusted ? 3 : 1]));
        for (const QString &text : {c.up.trimmed(), c.down.trimmed()}) {
            if (text.isEmpty())
                blank = true;
            else if (text != dash && !ParseDecimal(text, &value))
                unreadable = true;
        }
        for (const char *column : readings)
            typed = typed || !IsBlank(record.cell(table, r, QString::fromLatin1(column)));
        cells << c;
        rows << r;
    }
    derivation::Figures figures;
    if (cells.isEmpty() || unreadable)
        return figures;
    // Before any reading is typed the points are set again; after, 误差计算 works the required
    // accuracies afresh and keeps the readings.
    const QString pointsButton = typed ? compute : QStringLiteral("检定点设定");
    const auto figure = [&](int row, const char *column, const QString &value, const QString &button) {
        figures << derivation::Figure{{table, row, QString::fromLatin1(column)}, value, button, page};
    };
    for (int i = 0; i < cells.size(); ++i) {
        double p = 0;
        if (cells.at(i).point.trimmed() != dash)
            ParseDecimal(cells.at(i).point.trimmed(), &p);
        figure(rows.at(i), "dlz", custom::RequiredAccuracyText(p, format), pointsButton);
    }
    if (!correction)
        return figures;
    // A reading the graduation's table cannot correct stops the computation like a blank one.
    QList<RowResult> results;
    const bool worked = !blank && ComputeRows(cells, *correction, format, &results).ok;
    for (int i = 0; i < cells.size(); ++i) {
        const RowResult result = worked ? results.at(i) : RowResult{};
        figure(rows.at(i), "wc", result.error, compute);
        figure(rows.at(i), "tzz", result.verdict, compute);
        figure(rows.at(i), "ismaxcol",
               worked ? QString::number(result.upColumn ? upColumn : upColumn + 1) : QStringLiteral("0"), compute);
    }
    return figures;
}

} // namespace customrecorder
