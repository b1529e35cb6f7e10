#pragma once
// Cell helpers shared by the digital gauge, locomotive gauge, gas reducer and pressure
// generator computations: the words that name a cell by its test point and column heading,
// the allowance of a class as a share of the span, and the columns that a save stores as
// numbers, which must hold a number or nothing before the save starts.
#include "grid_cells.h"

#include <QString>
#include <QStringList>

namespace pressure {

// "第2个检定点的“正行程”": the point counted from 1 and the column heading.
QString PointCellName(int point, const QString &caption);

// Names the cells of a grid with one row a point: data rows from headerRows, captions by
// column.
CellNamer PointCellNamer(int headerRows, const QStringList &captions);

// The class percentage of a class text by exact match in the module's table ({"0.5级", 0.5},
// ...), 0 for a text the table does not list.
struct ClassShare {
    const char16_t *name;
    double percent;
};
double PercentOfClass(const QString &classText, std::initializer_list<ClassShare> table);

// The checks of a computation's range: lc0 and lc1 are numbers (else `notNumber`, naming the
// field) with a span other than 0 ("请输入正确的量程信息！" naming the upper limit: every
// allowance is a share of the span, and none can be met without one). *span is |upper − lower|.
struct RangeFields {
    QString lower, upper;           // the limits' texts
    QString lowerField, upperField; // their record columns
};
Outcome ReadRangeSpan(const RangeFields &range, const QString &notNumber, bool firstPage, double *span);

// Before a save: every data row whose column 0 is not blank holds in `column` a number or
// nothing, else the cell is named ("…中的“x”不是有效的数字！") and the save must not start.
Outcome CheckStoredNumbers(const Grid &grid, int headerRows, int column, const CellNamer &names);

// How a column stored as a number reads back after the save: blank stays blank, a number in
// its shortest decimal form (0.010 becomes 0.01), other text as it is (CheckStoredNumbers
// refuses it first).
QString StoredNumberText(const QString &text);

// A value written with a number pattern that may be blank: blank gives the general number
// form.
QString PatternText(const QString &pattern, double value);

} // namespace pressure
