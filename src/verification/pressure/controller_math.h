#pragma once
// The computations of the pressure controller module, apart from its editor: the set values
// of the set-point dialog and the means, repeatability, set-point deviation and switching
// differential of the fixed reading grid, with the three results and the failed items.
//
// The reading grid advs4 (Grid of 15 rows, 5 columns). Columns 1 to 4 are the four settings:
// set point 1 and 2 with the switching differential at its minimum, then at its maximum. Rows:
// 1 set values; 2–4 upper switching values of repetitions 1–3, 5 their mean, 6 their
// repeatability (% of span); 7–9 lower switching values, 10 mean, 11 repeatability; 13 the
// set-point deviations (% of span, cells 1–4: upper mean of column 1, of column 3, lower mean
// of column 1, of column 3); 14 the switching differential of the column. Conventions as in
// pressure_math.h; a computation that stops has written nothing.
#include "derivation.h"
#include "pressure_math.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace pressure {

constexpr int kControllerRows = 15;
constexpr int kControllerColumns = 5;
constexpr int kControllerSetValueRow = 1;
constexpr int kControllerUpperRow = 2;     // first upper switching value
constexpr int kControllerUpperMeanRow = 5;
constexpr int kControllerUpperRepeatRow = 6;
constexpr int kControllerLowerRow = 7;     // first lower switching value
constexpr int kControllerLowerMeanRow = 10;
constexpr int kControllerLowerRepeatRow = 11;
constexpr int kControllerDeviationRow = 13;
constexpr int kControllerDifferentialRow = 14;

// The grid as the record's szwd_subylkzq row shows it (no row: an empty map): the fixed texts
// (the editor spans row 0–1 and 12–13 of column 0, 2–4 and 7–9 of column 0, and the column
// pairs 1–2 and 3–4 of rows 0 and 12), the set values f0 in columns 1 and 3 and f1 in columns
// 2 and 4 unless it is "0" (set point 2 not used), and every stored cell as its text.
Grid ControllerGrid(const QMap<QString, QString> &row);
// The stored cells of the grid (rows 2 to 14 of columns 1 to 4) as the row's fields: sx<i><k>,
// xx<i><k>, sv<i>, sf<i>, xv<i>, xf<i>, sl<i>, sd<i>. Row 1 is not read back: f0 and f1
// change only through the set-point dialog.
QMap<QString, QString> ControllerRowFields(const Grid &grid);

QStringList ControllerClasses(); // "0.5级", "1.0级", "1.5级", "2.0级", "4.0级"
// The class value by its exact text ("0.5级" 0.5 … "4.0级" 4, "2.5级" 2.5); another class is
// refused ("请选择准确度等级！").
const gridtexts::ClassTable<double> &ControllerClassTable();

// The set-point dialog: the set value at `percent` of the range elc0..elc1. Nothing when a
// limit is no number.
std::optional<double> PercentToSetValue(const QString &elc0, const QString &elc1, double percent);

// "检定点设定" before its dialog: CheckRange (a range written either way, but with a span:
// "请输入正确的量程信息！"), the resolution scz2 ("请选择分辨力!").
Outcome CheckControllerPointSetting(const QString &lc0, const QString &lc1, const QString &lcdw,
                                    const QString &scz2);

// What the confirmed dialog writes: f0 = scz4 = set value 1 in the resolution format; with set
// point 2 ticked f1 = scz5 = set value 2 likewise, else f1 "0" and scz5 empty.
struct ControllerSetPoints {
    QString f0, f1, scz4, scz5;
};
ControllerSetPoints ControllerSetPointTexts(const QString &scz2, double setValue1, bool secondTicked,
                                            double setValue2);

struct ControllerFields {
    QString scz2;            // resolution format
    QString sfsj;            // class
    QString lc0, lc1, lcdw;  // range
    QString scz4;            // set value 1, the reference of every deviation
};

// The fields of a record as its computations read them.
ControllerFields ControllerFieldsFrom(const derivation::FieldText &text);

struct ControllerResult {
    QString fbl, sz5, lmd;   // allowances: "±" class, class with one decimal, "±" 10 % of span
    QString scz0, sz6;       // largest set-point deviation (magnitude), result
    QString scz1, sz7;       // largest repeatability, result
    QString scz3, zdyxwc;    // largest switching differential (magnitude), result
    QString bhgxm;
};

// What "误差计算" works out of the fields and the grid, as far as they allow. Checks in order:
// resolution, class (the table's; another is refused), CheckRange with a span |lc1 − lc0|
// other than 0; then, column by column 1 to 4, its upper and its lower group: a group whose
// three readings are blank takes no part; a group with some but not all readings stops naming
// the first blank one (or the first that is no number); a lower group whose upper group is blank
// stops naming the upper group's first cell (the differential needs both means); a group of
// column 1 or 3 needs scz4 as a number (field "scz4"). Per measured group: mean (resolution
// format), repeatability D × 100 / S ("0.0"), the deviation (M − scz4) / S × 100 ("0.0") of
// columns 1 and 3, the differential upper − lower mean (resolution format). Largest magnitudes
// are replaced only by strictly larger ones. Results: repeatability and deviation against the
// class value, the differential against 0.1 × S (equal passes), each judged unrounded.
struct ControllerWork {
    // The first refusal the button meets, in the order above; ok: it writes everything below.
    Outcome stop;
    // Rows 5, 6, 10, 11, 13 and 14 of columns 1 to 4 ((row, column) -> text; empty: blank):
    // a group not measured (blank, or begun and not finished) has no mean, repeatability,
    // deviation or differential, whatever its cells held before. A measured group's figure is
    // left out while what it reads besides is not there: the mean and differential the
    // resolution, the repeatability the span, the deviation the span and set value 1.
    QMap<std::pair<int, int>, QString> cells;
    // Each allowance once what it reads is there (fbl the resolution and class, sz5 the class,
    // lmd the resolution and span; empty otherwise); the largest values, results and failed
    // items when nothing stops, blank otherwise.
    ControllerResult result;
    // The resolution, class and range pass the button's checks: the largest values, results and
    // failed items can be said (blank while the grid is not worked whole).
    bool summarised = false;
};
ControllerWork WorkController(const ControllerFields &fields, const Grid &grid);

// "误差计算": WorkController, and when nothing stops its cells into the grid and its result
// into *result. Nothing in the grid or *result is written when something stops.
Outcome ComputeControllerErrors(const ControllerFields &fields, Grid *grid, ControllerResult *result);

// The stored field of the szwd_subylkzq row behind a cell of the grid (rows 2 to 14 of columns
// 1 to 4: sx<i><k>, sv<i> …); empty for another cell.
QString ControllerFieldAt(int row, int column);

// The module's derivation (derivation.h): from the resolution, class, range, set value 1 and
// the switching values of the szwd_subylkzq row, every figure "误差计算" writes: the means,
// repeatabilities, deviations and differentials of the row, the allowances fbl, sz5 and lmd,
// the largest values scz0, scz1, scz3, their results sz6, sz7, zdyxwc and the failed items.
// Nothing while the resolution, class or range cannot be read (the button names them).
derivation::Figures DeriveController(const derivation::StoredRecord &record);

// Which cells of the grid hold numbers: the three upper and three lower switching values of
// each of the four settings, named as the computation names them.
gridtexts::NumberCells ControllerNumberCells();

} // namespace pressure
