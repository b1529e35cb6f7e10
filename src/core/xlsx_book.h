#pragma once
// Writing and reading plain .xlsx workbooks: the grid export writes one sheet of titles
// and rows; the reader gives a sheet's cell texts back (tests, template inspection).
#include <QString>
#include <QStringList>
#include <QVector>

// Writes a sheet: a title row, then the rows; column widths in pixels of the grid.
// Cells that hold numbers are written as numbers. False with a reason on failure, also when
// a cell does not fit a sheet (a text over 32767 characters); nothing is written then.
bool WriteXlsxTable(const QString &path, const QStringList &titles, const QVector<int> &widthsPx,
                    const QVector<QVector<QVariant>> &rows, QString *error = nullptr);

// Reads the sheet with the given 0-based position in the workbook into rows of cell texts
// (shared strings, inline strings and values). Missing cells read as empty texts.
bool ReadXlsxSheet(const QString &path, int sheetIndex, QVector<QStringList> *rows, QString *error = nullptr);

// "A1" from a 0-based column and row, and back; false for a name outside A1:XFD1048576.
QString CellName(int column, int row);
bool ParseCellName(const QString &name, int *column, int *row);
