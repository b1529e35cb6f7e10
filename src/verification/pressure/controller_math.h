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

struct ControllerResult {
    QString fbl, sz5, lmd;   // allowances: "±" class, class with one decimal, "±" 10 % of span
    QString scz0, sz6;       // largest set-point deviation (magnitude), result
    QString scz1, sz7;       // largest repeatability, result
    QString scz3, zdyxwc;    // largest switching differential (magnitude), result
    QString bhgxm;
};

// "误差计算". Checks in order: resolution, class (the table's; another is refused), CheckRange
// with a span |lc1 − lc0| other than 0. For each column 1 to 4, the upper group, then the lower group: a group whose three readings are blank empties its mean
// and repeatability and takes no part; a group with some but not all readings stops naming the
// first blank one; a lower group whose upper group is blank stops naming the upper group's
// first cell (the differential needs both means); a group of column 1 or 3 needs scz4 as a
// number (field "scz4"). Then mean (resolution format), repeatability D × 100 / S ("0.0"),
// the deviation (M − scz4) / S × 100 ("0.0") of columns 1 and 3, the differential upper − lower
// mean (resolution format). Largest magnitudes are replaced only by strictly larger ones.
// Results: repeatability and deviation against the class value, the differential against
// 0.1 × S (equal passes). Nothing in the grid or *result is written when something stops;
// rows 13 and 14 of a column without readings keep their text.
Outcome ComputeControllerErrors(const ControllerFields &fields, Grid *grid, ControllerResult *result);
// Which cells of the grid hold numbers: the three upper and three lower switching values of
// each of the four settings, named as the computation names them.
gridtexts::NumberCells ControllerNumberCells();

} // namespace pressure
