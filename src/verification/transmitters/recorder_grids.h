#pragma once
// The two grids of the process recorder editor drawn from its memory tables and read back:
// the reading grid advs1 (an indication part and a recording part of five three-row blocks,
// one block a point) and the alarm grid advs2 (one row a set point). Plain functions over a
// QTableWidget, so a test reaches them without the editor.
#include "recorder_math.h"

#include <QList>
#include <QString>
#include <QStringList>

class MemoryTable;
class QTableWidget;

namespace recorder {

// The columns of the reading tables (szwd_subgygc1, szwd_subgygc3) and of the set points
// (szwd_sub2) as this module keeps them.
QStringList ReadingColumns();
QStringList AlarmColumns();

QList<RecorderPoint> PointsOf(const MemoryTable &table);
void StorePoints(MemoryTable &table, const QList<RecorderPoint> &rows);
QList<AlarmRow> AlarmRowsOf(const MemoryTable &table);
void StoreAlarmRows(MemoryTable &table, const QList<AlarmRow> &rows);

// Draws the reading grid: headers by device type (analog: the instrument's scale value is the
// point, the standard's value the reading), the indication rows formatted with the record's
// format (a "—" stroke, and any stored text that is no number, shown as stored), the
// recording rows as stored; the hysteresis column only for an analog instrument. A part
// shows at most five points.
void RenderReadingGrid(QTableWidget *grid, const QList<RecorderPoint> &indication,
                       const QList<RecorderPoint> &recording, bool analog, const QString &unit,
                       const QString &format);
// Every block of a part whose point cell is not blank, in block order, as shown.
QList<RecorderPoint> ReadReadingGrid(const QTableWidget *grid, Part part);

// Draws the alarm grid: one row a set point (one empty row without any), each value
// formatted but the set-point error allowance, shown as stored.
void RenderAlarmGrid(QTableWidget *grid, const QList<AlarmRow> &rows, const QString &format);
// Every row whose set point is not blank, as shown.
QList<AlarmRow> ReadAlarmGrid(const QTableWidget *grid);

} // namespace recorder
