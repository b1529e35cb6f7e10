#pragma once
// Small workbooks for tests, drawn with libxlsxwriter the way a user's template looks: a
// first sheet with texts, styles, merged blocks and column widths, and optionally a second
// sheet whose formula reads the first one.
#include <QColor>
#include <QList>
#include <QRect>
#include <QString>

struct FixtureCell {
    int column = 0;
    int row = 0;
    QString text;
    bool bold = false;
    QColor fill;
    bool wrap = false; // a long text goes on over further lines
};

struct FixtureBook {
    QList<FixtureCell> cells;
    QList<QRect> merges; // (column, row, width, height)
    QList<std::pair<int, double>> widths; // column, width in characters
    bool formulaSheet = false; // adds "汇总" with =Sheet1!A1 and a defined name
};

bool MakeFixtureWorkbook(const QString &path, const FixtureBook &book);

// One part of a package written by WriteFixtureZip. The part holds `data`, deflated when
// asked; it may claim another inflated size than it holds (a damaged or hostile package),
// beyond 4 GiB too.
struct FixtureZipEntry {
    QByteArray name;
    QByteArray data;
    bool deflated = false;
    qint64 claimedSize = -1; // -1: the true size
};

// The parts of a package, in its order; empty when it is unreadable.
QList<FixtureZipEntry> ReadFixtureZip(const QString &path);
// Writes a package of the given parts, byte by byte as the zip format lays them out.
bool WriteFixtureZip(const QString &path, const QList<FixtureZipEntry> &entries);
