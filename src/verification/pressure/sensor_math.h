#pragma once
// The computations of the static pressure sensor module, apart from its editor: the zero
// drift and the way the reading grid shows a stored value.
#include "derivation.h"
#include "pressure_math.h"

#include <QString>
#include <QStringList>

namespace pressure {

QStringList SensorClasses(); // "0.01级" … "4.0级"

// The reading grid: three heading rows, then per point its standard pressure and the outputs of
// three cycles, forward and back, every one a number typed or run.
constexpr int kSensorTitleRows = 3;
gridtexts::NumberCells SensorNumberCells();

// "检定点设定" before the point dialog: the cycles chosen (0, before the record is loaded,
// "请选择循环次数！"), then CheckRange (lc1 above lc0, "请输入正确的量程信息！": points of a range
// without span would all be one pressure).
Outcome CheckSensorPointSetting(int cycleCount, const QString &lc0, const QString &lc1, const QString &lcdw);

// The zero drift ljrlwd1 from the zero readings tszd1 … tszd5 (marks 0, 15, 30, 45, 60): the
// difference tszd1 − tszdk of largest magnitude, the earlier mark winning a tie, 0 when all
// are equal; with its sign, in the format scz2 ("0.00" when blank). A reading that is blank or
// no number stops with "请输入正确的零位漂移数据！" naming its field; nothing is written then.
Outcome ComputeZeroDrift(const QStringList &tszd, const QString &scz2, QString *ljrlwd1);

// The module's derivation (derivation.h): the zero drift ljrlwd1 that "计算" writes from the zero
// readings tszd1 … tszd5 and the format scz2, nothing else (the range, the units and the grid
// play no part in it). Blank while a zero reading is blank; nothing while one is no number (保存
// names that field first).
derivation::Figures DeriveSensor(const derivation::StoredRecord &record);

} // namespace pressure
