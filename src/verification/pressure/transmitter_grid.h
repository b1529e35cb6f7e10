#pragma once
// The reading grid advs4 of the pressure transmitter module and its memory table r_temp4
// (rows of szwd_subyljd4): one row a point under three header rows; column 0 the nominal
// pressure (bzz), 1 the expected output (dlz), 2 to 7 the rising and falling readings of
// cycles 1 to 3 (xz111, xz112, xz121, xz122, xz131, xz132), 8 the error (xz211) and 9 the
// hysteresis (hcwc). The other reading columns are not used and stay blank.
#include <QString>

class MemoryTable;
class QTableWidget;

namespace pressure {

// Captions of the header: the pressure unit (lcdw) and the output unit (scz6) as the boxes show
// them. Pressures are padded to the resolution format, never rounded; every other value is drawn
// with the value format; a blank value leaves its cell blank, a stored text that is no number
// shows as stored.
void RenderTransmitterGrid(QTableWidget *grid, const MemoryTable &rows, const QString &pressureUnit,
                           const QString &outputUnit, const QString &resolutionFormat, const QString &valueFormat);
// The cell texts as shown, one row per data row whose nominal pressure is not blank.
void ReadTransmitterGrid(const QTableWidget *grid, MemoryTable *rows);

} // namespace pressure
