#pragma once
// The computations of the custom edition of the process recorder: the point rows of its
// channels (five points on the recorded trace, the same five on the displayed reading), the
// twenty-step run of one channel, and the error of a point row against the required accuracy
// with the reading column that gave it. Cell texts in, cell texts out.
#include "custom_indicator_math.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace customrecorder {

// The label of a channel's row group: c + "通道记录" / "通道测量", a carriage return and the
// English words, then the unit.
QString RowLabel(int channel, bool reading);
// The label up to its line break ("1通道记录").
QString ShortLabel(const QString &label);

struct PointRow {
    QString jdd, bz;
};
// For channels 1..channels: the points on the trace, then the same points on the reading.
QList<PointRow> PointRows(int channels, const QStringList &points, const QString &format);

// The 20 steps of channel n (from 1) over rows (ten a channel): the trace up and down, the
// reading up and down; into w11/w21, or w31/w41 when adjusted. Empty when the rows do not hold
// the channel.
QList<indicator::RunStep> ChannelSteps(const QList<PointRow> &rows, int channel, bool adjusted, const QString &format);

// A point row's cells as the grid shows them: the point (column 1) and its upward and downward
// readings; row and upColumn place them (the grid row; the upward reading's column, 3 调整前 or
// 5 调整后, the downward one beside it). Unplaced (-1), a refusal names the cell in words only.
inline constexpr int kPointColumn = 1;
struct RowCells {
    QString point, up, down;
    int row = -1;
    int upColumn = -1;
};
// A refusal at a row's point (reading -1), its upward (0) or its downward (1) reading.
indicator::Outcome RowCellRefusal(const QString &text, const RowCells &cells, int reading);
struct RowResult {
    QString required; // "±" + A
    QString error;
    QString verdict;  // "符合Pass" / "不符合No Pass"
    bool upColumn = false; // the reading that gave ismaxcol is the upward one
};
// Per row: the deviation p − r' of each reading ("-" reads as p; p blank or "-" counts as 0);
// the error is the downward deviation when strictly larger in magnitude, else the upward one,
// while the upward column is named only when strictly larger (a tie names the downward
// column). A blank reading stops the computation naming it, as does text that is no number.
// Rows whose point is blank are not rows (their result is empty).
indicator::Outcome ComputeRows(const QList<RowCells> &rows, const indicator::Correction &correction,
                               const QString &format, QList<RowResult> *results);
// Which cells of the grid hold numbers: in each row with a standard, the standard and the
// readings at each given upward column and the downward one beside it ("-" kept), named as the
// computation names them (the grid given: the names read its standards).
gridtexts::NumberCells RowNumberCells(const gridtexts::Grid &grid, int titleRows, const QList<int> &upColumns);

// Every figure "检定点设定" and "误差计算" derive, from the record as it is to be stored (r_temp,
// 是否调整 in bzbbh, the format) and the correction of the readings (custom::QuietCorrection):
// each row's required accuracy dlz ("±" + A of its point; by "误差计算" once a reading is typed,
// by "检定点设定" before) and, while every row has the two readings 是否调整 names, its error
// wc, verdict tzz and the column of the reading that gave it, ismaxcol (3 or 4 调整前, 5 or 6
// 调整后); a blank reading, or one the graduation's table cannot correct, leaves every error and
// verdict blank and ismaxcol "0" (the computation refuses then); without a correction (e not
// given as a number) nothing is said of them.
derivation::Figures DeriveFigures(const derivation::StoredRecord &record,
                                  const std::optional<indicator::Correction> &correction);

} // namespace customrecorder
