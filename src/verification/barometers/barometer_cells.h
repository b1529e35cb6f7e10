#pragma once
// Cell access shared by the barometer computations: texts of a grid, the number a computation
// needs from a cell (blank and non-numbers stop, naming the cell), and a value written with
// the record's format.
#include "pressure_math.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace barometers {

using pressure::Grid;
using pressure::Outcome;

QString Cell(const Grid &grid, int row, int column);
// Writes a cell, growing the grid as far as needed.
void SetCell(Grid *grid, int row, int column, const QString &text);

// A computed value rounded to the 10 decimals comparisons use, so what is written is what was
// judged.
double Clean(double value);

// A value in the format; a blank format gives the general number form.
QString FormatValue(const QString &format, double value);

// A stored value as a grid shows it: blank stays blank, a number in the format, other text as
// it is (the computations name it; it is never shown as 0 or as the mask).
QString ShownValue(const QString &format, const QString &text);

// The data rows a save keeps: from headerRows on, those whose column 0 is not blank, texts as
// shown.
Grid DataRows(const Grid &grid, int headerRows);

// The words naming a cell to the operator ("第2行的“气压示值”").
using CellNamer = std::function<QString(int row, int column)>;

// The number in a cell that a computation needs: a blank cell and text that is no number stop
// with a message naming the cell.
bool CellNumber(const Grid &grid, int row, int column, const CellNamer &names, double *value, Outcome *failure);

} // namespace barometers
