#pragma once
// The reading grids of the verification computations as plain cell texts, and what a
// computation over them says when it stops. The families' computations share these; their
// own wording for naming a cell, and their own reading rules, stay with them.
#include <QList>
#include <QString>
#include <QStringList>

namespace gridtexts {

// The cell texts of a grid, row by row, header rows included, so a row and column are the
// grid's own. Rows may be shorter than the grid is wide: a missing cell reads blank and is
// added when written.
using Grid = QList<QStringList>;

QString Cell(const Grid &grid, int row, int column);
// Writes a cell, growing the grid (rows and cells) as far as needed.
void SetCell(Grid *grid, int row, int column, const QString &text);

// What a rule says when it stops. ok is true when it went through.
struct Outcome {
    bool ok = true;
    QString message;        // the operator's message, empty when ok
    QString field;          // record column the message is about ("sz0", "sfsj", "lc0", "jddj", ...)
    bool firstPage = false; // the editor shows its first page ("基本信息") with the message
    int row = -1;           // the grid cell that stopped a computation, -1 when none
    int column = -1;
    bool setPointCell = false; // pressure gauges: that cell lies in the set points (advs2)

    static Outcome fieldFailure(const QString &text, const QString &field, bool firstPage = false);
    static Outcome cellFailure(const QString &text, int row, int column);
};

// A difference or mean of typed decimals without the noise of binary arithmetic (10.0125 − 10
// is 0.01249999999999929, which a mask of three decimals would write 0.012): rounded to 10
// decimals, the precision every comparison uses, so that what is written is what was judged.
double Clean(double value);
// |a| > |b|, compared as decimals.
bool LargerMagnitude(double a, double b);

// Number format of computed cells: the record's precision text, "0.00" when blank.
QString ValueFormat(const QString &precision);

// The messages of a needed cell that is blank, or holds text that is no number, after the
// words that name the cell ("第2行的“气压示值”").
QString NotEnteredMessage(const QString &cellName);
QString NotANumberMessage(const QString &cellName, const QString &text);

// The class text as the allowance tables know it: "级" appended when the text has none
// ("1.6(1.5)" becomes "1.6(1.5)级"); blank stays blank.
QString CompleteClassText(const QString &sfsj);

// The range checks of a point setting: lc0, lc1 and lcdw filled ("请输入正确的量程下限和上限，
// 以及量程单位"), lc0 and lc1 numbers ("量程数据请输入正确的数字！"); both show the first page.
Outcome CheckRange(const QString &lc0, const QString &lc1, const QString &lcdw, double *low = nullptr,
                   double *high = nullptr);

} // namespace gridtexts
