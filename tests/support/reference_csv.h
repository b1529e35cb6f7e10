#pragma once
// The published reference figures shipped under db/reference, read by the tests that compare
// the program's results with them.
#include <QList>
#include <QStringList>

// Rows of a reference CSV (header row dropped); quoted fields are not split. A missing file
// ends the test run.
QList<QStringList> ReadReferenceCsv(const QString &name);
// The rows whose first field is `key`.
QList<QStringList> ReferenceRows(const QString &name, const QString &key);
// The 21 mole fractions of a published AGA 8 test gas ("Gulf Coast", "Amarillo", ...) in the
// report's component order.
QList<double> ReferenceGasFractions(const QString &gas);
