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
// The decimals a mask gives ("0.00" -> 2, "0" or blank -> 0).
int Decimals(const QString &mask);
// Equal at 10 decimals, as every limit and tie is judged.
bool Same10(double a, double b);

} // namespace oracle

#define QK_ORACLE_CAT2(a, b) a##b
#define QK_ORACLE_CAT(a, b) QK_ORACLE_CAT2(a, b)
// QK_ORACLE(djlx, tables, function): registers a module's oracle at start.
#define QK_ORACLE(djlx, tables, function)                                                                              \
    static const bool QK_ORACLE_CAT(qkOracleRegistered, __LINE__) = oracle::Register(djlx, oracle::Entry{tables, function})
