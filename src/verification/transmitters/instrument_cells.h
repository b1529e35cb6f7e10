#pragma once
// Reading grids as plain cell texts, and what a computation over them says when it stops.
//
// The transmitter and recorder computations take their grids as the texts the operator sees
// (Grid: row by row, a row and column here are the grid's own) and give back the cells they
// write. A rule that stops on bad input returns an Outcome whose message is the text the
// operator sees and which names the record field or the grid cell to point at.
//
// Shared conventions:
// - A blank reading is not a reading of 0: the first blank cell a computation needs stops it,
//   named the way the operator finds it (the point, then the reading's caption).
// - A cell that is neither blank nor a number stops the computation, quoting the text.
#include <QList>
#include <QString>
#include <QStringList>

namespace transmitters {

// The cell texts of a grid, row by row. Rows may be shorter than the grid is wide: a missing
// cell reads blank and is added when written.
using Grid = QList<QStringList>;

QString Cell(const Grid &grid, int row, int column);
void SetCell(Grid *grid, int row, int column, const QString &text);

// What a rule says when it stops. ok is true when it went through.
struct Outcome {
    bool ok = true;
    QString message;        // the operator's message, empty when ok
    QString field;          // record column the message is about ("lc0", "jddj", ...)
    bool firstPage = false; // the editor shows its first page ("基本信息") with the message
    int row = -1;           // the grid cell that stopped a computation, -1 when none
    int column = -1;

    static Outcome fieldFailure(const QString &text, const QString &field, bool firstPage = false);
    static Outcome cellFailure(const QString &text, int row, int column);
};

// "被校点 16.7 的“第一次 上行程”没有读数，…": where is the point ("被校点 16.7"), what the
// caption of the reading.
QString BlankCellMessage(const QString &where, const QString &what);
QString BadNumberMessage(const QString &where, const QString &what, const QString &text);

// Reads the cells a computation needs; the first that cannot be read leaves its reason in
// failure().
class CellReader {
public:
    explicit CellReader(const Grid &grid) : grid_(grid) {}

    QString text(int row, int column) const { return Cell(grid_, row, column); }
    bool blank(int row, int column) const;

    // A number that must be there: blank and other text stop, named by where and what.
    bool number(int row, int column, const QString &where, const QString &what, double *value);

    const Outcome &failure() const { return failure_; }

private:
    const Grid &grid_;
    Outcome failure_;
};

// A computed difference or mean without the noise of binary arithmetic (12.02 − 12 is
// 0.019999999999999574): rounded to 10 decimals, the precision every comparison uses, so
// what is written is what was judged.
double Clean(double value);

// |a| > |b|, compared as decimals.
bool LargerMagnitude(double a, double b);

// Number format of the grid values: the record's precision (scz8), "0.00" when blank.
QString ValueFormat(const QString &scz8);

// A record field that must be a number: the value, or false for blank and other text.
bool FieldNumber(const QString &text, double *value);

} // namespace transmitters
