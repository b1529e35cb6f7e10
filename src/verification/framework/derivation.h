#pragma once
// Every figure a record stores that a computation or the point setting derives (a point's
// theoretical or electrical value, an allowance, an error, a largest error, a verdict, a
// failed-items line), shown or hidden, follows from what the record stores beside it: the fields
// (range, unit, output range, graduation, class, formats), the points and the readings.
//
// Each module has one derivation: a function without widgets from the record as it is about to be
// stored to every figure it derives. The module's buttons write what it gives; 保存 runs it on the
// record and compares figure by figure: a figure that differs is refused naming the button that
// writes it, a figure that agrees never blocks, whatever was pressed before. A figure the operator
// typed by hand stands as typed while what the derivation gives for it stays as it was when typed.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <utility>

struct VerificationConfig;
struct VerificationRecord;

namespace derivation {

// A record's field text by its column: the editor's fields as shown, or a stored record's. A
// module reads the fields its computations take through one function of this, for both.
using FieldText = std::function<QString(const QString &column)>;

// A module's fields struct filled from its columns: {column, member} pairs, read through `text`.
template <typename Fields>
Fields FieldsFrom(const FieldText &text, std::initializer_list<std::pair<const char *, QString Fields::*>> columns)
{
    Fields fields;
    for (const auto &[column, member] : columns)
        fields.*member = text(QLatin1String(column));
    return fields;
}

// The record as the save stores it: the szwd fields by column, and each reading table's rows by
// the table's memory name ("r_temp"), cells in the table's column order.
struct StoredRecord {
    QHash<QString, QString> fields;
    QHash<QString, QStringList> columns;    // memory name -> the table's columns
    QHash<QString, QList<QStringList>> rows; // memory name -> rows

    // The text of a field or cell as stored; empty for a column or row the record does not have.
    QString field(const QString &column) const;
    FieldText fieldText() const
    {
        return [this](const QString &column) { return field(column); };
    }
    int rowCount(const QString &memoryName) const;
    QString cell(const QString &memoryName, int row, const QString &column) const;
    // Setters, for building a record by hand (tests) or a changed copy of one.
    void setField(const QString &column, const QString &text);
    void setCell(const QString &memoryName, int row, const QString &column, const QString &text);
};

// The record an editor holds, as its save would store it (the grids already read back).
StoredRecord FromRecord(const VerificationRecord &record, const VerificationConfig &config);

// Where a figure is stored: a cell of a reading table (its memory name, row and column), or a
// field of the record (table empty, row -1, column the szwd column).
struct Place {
    QString table;
    int row = -1;
    QString column;

    bool isField() const { return table.isEmpty(); }
    bool operator==(const Place &) const = default;
};
size_t qHash(const Place &place, size_t seed = 0);

// One figure the derivation gives.
struct Figure {
    Place place;
    // What the button writes there, at the record's format ("0.034" at "0.000"); empty: the
    // figure is blank (an error beside a blank reading).
    QString value;
    // The caption of the button that writes it ("误差计算", "检定点设定", "计算", "获取"), and the
    // title of the page that holds that button (empty: the page that shows the place).
    QString button;
    QString page;
    // The object name of that button where a page holds several of one caption (a group's
    // "4.误差计算" among others); empty: any button of the caption.
    QString buttonName;
    // A blank stored in the place stands for a figure not worked yet (a record saved to go on
    // later): it says nothing the derivation could contradict. False where a blank says something
    // itself (a failed-items text left blank beside a verdict reads "nothing failed").
    bool blankStands = true;
};
using Figures = QList<Figure>;

// The text a record stores at a place (a field, or a cell of a reading table).
QString TextAt(const StoredRecord &record, const Place &place);

// A module's derivation. A figure whose inputs are incomplete or not numbers (a blank range, a
// reading typed as no number) is left out: nothing can be said of it until they are.
using Derive = std::function<Figures(const StoredRecord &)>;

// Whether a stored text is the figure: the same text, or both numbers of the same value ("8" and
// "8.000"; "0.034" is not "0.03"). Blanks around either do not count.
bool Agrees(const QString &stored, const QString &derived);

} // namespace derivation
