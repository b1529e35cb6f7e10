#pragma once
// Oracles of the verification modules: what a stored record's derived figures (a point's
// theoretical or electrical value, an allowance, an error, a largest error, a verdict, a failed-
// items line) must be, worked from the fields, points and readings the database holds beside them
// by the regulation's formulas. They are written apart from the program's computations and never
// call them, so that a computation that reads the wrong cells or an old range is found.
//
// One oracle per record kind (szwd.djlx), registered with QK_ORACLE in its own file; a walk finds
// the modules from the menu and fails on a module that has none.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace oracle {

// A record as the database holds it: its szwd row, and each reading table's rows (by table
// name, "szwd_sub1") in id order, cells by column. Texts as stored; a NULL is empty.
struct Stored {
    QHash<QString, QString> fields;
    QHash<QString, QList<QHash<QString, QString>>> tables;

    QString field(const QString &column) const { return fields.value(column); }
    int rows(const QString &table) const { return int(tables.value(table).size()); }
    QString cell(const QString &table, int row, const QString &column) const
    {
        return tables.value(table).value(row).value(column);
    }
};

// The record of szwd id `id` and the rows of the tables named, read through the program's open
// database connection.
Stored ReadStored(int id, const QStringList &tables);

// One figure as the regulation gives it: where it is stored (table empty: a szwd field; else a
// reading table's row and column) and its text at the record's format (a verdict, a failed-items
// text as it is). An empty value: the figure must be blank.
struct Expected {
    QString table;
    int row = -1;
    QString column;
    QString value;
    // A blank stored in the place is no figure (not worked yet, a record saved to go on later)
    // and is not held against the value; false where a blank says something itself (a
    // failed-items text left blank beside a verdict reads "nothing failed").
    bool blankStands = true;
};
using Figures = QList<Expected>;

// A module's oracle. A figure that cannot be worked (an input blank or no number) is left out.
using Oracle = std::function<Figures(const Stored &)>;

// The reading tables an oracle reads, besides its function.
struct Entry {
    QStringList tables;
    Oracle figures;
};
bool Register(const QString &djlx, const Entry &entry);
std::optional<Entry> Find(const QString &djlx);
QStringList Registered();

// --- helpers written from the rules every module shares ------------------------------------

// A number typed or stored as text: plain decimal notation with an optional sign, blanks around
// allowed; anything else (blank, "2O5", full-width digits, "20,5", "超量程") is no number.
std::optional<double> Number(const QString &text);
// A value at a format mask ("0.000": three decimals, "0": none): rounded half away from zero,
// after first rounding to 15 significant digits.
QString AtFormat(double value, const QString &mask);
// A value worked from typed decimals with the floating-point error of its sums taken off:
// rounded at 10 decimals (no reading carries more), so that a difference of readings near 1000
// that is a half at the format (−4.525 at "0.00") rounds as the half it is.
double Decimal(double value);
// |a| > |b| as decimals (at 10 decimals).
bool Larger(double a, double b);
// The decimals a mask gives ("0.00" -> 2, "0" or blank -> 0).
int Decimals(const QString &mask);
// Equal at 10 decimals, as every limit and tie is judged.
bool Same10(double a, double b);

// A stored text is the figure: the same text, or both numbers of the same value at 10 decimals
// ("8" and "8.000"; "0.034" is not "0.03"). Blanks around either do not count.
bool SameFigure(const QString &stored, const QString &expected);
// The figures the record holds otherwise than given, one line each ("szwd_subyljd4 row 3 wc:
// stored “0.02”, expected “0.03”"); a blank stored where the figure lets a blank stand is none.
QStringList Disagreements(const Stored &stored, const Figures &expected);
// The record of szwd id `id` against its kind's oracle; "no oracle for …" when there is none.
QStringList Disagreements(int id);

} // namespace oracle

#define QK_ORACLE_CAT2(a, b) a##b
#define QK_ORACLE_CAT(a, b) QK_ORACLE_CAT2(a, b)
// QK_ORACLE(djlx, tables, function): registers a module's oracle at start. Named by a counter,
// not a line: the oracles' files are compiled in batches, two of them in one unit.
#define QK_ORACLE(djlx, tables, function)                                                                              \
    static const bool QK_ORACLE_CAT(qkOracleRegistered, __COUNTER__) = oracle::Register(djlx, oracle::Entry{tables, function})
