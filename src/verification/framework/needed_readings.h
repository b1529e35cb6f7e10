#pragma once
// A reading the operator has not taken is not a reading of 0. Every computation of a
// verification module goes over the reading cells it needs through NeededReadings before it
// computes anything: the first blank one stops the computation with a message that names the
// cell the way the operator finds it in the grid (the row by its point, the reading by its
// column), so an unmeasured point never prints an error of hundreds on a certificate.
//
// Cells a module marks as not applicable ("-", "/", "—") are the module's own rule: the
// computation handles them itself and does not hand them in here. Text that is not a number
// is the module's own rule too; this only tells blank from given.
//
//   NeededReadings needed;
//   for (const Cells &c : cells)
//       for (int k = 0; k < 4; ++k)
//           if (c.readings[k].trimmed() != "-")
//               needed.need(c.readings[k], {"被检点 " + c.point, kReadingNames[k]});
//   if (!needed.complete())
//       return fail(needed.message());
#include <QString>

// Where a reading lies, as the operator reads the grid: its row by the row's point
// ("被检点 100.00"), the reading by its column ("Ⅰ 上行程").
struct ReadingPlace {
    QString row;
    QString reading;
};

// The words naming a place ("被检点 100.00 的“Ⅰ 上行程”").
QString PlaceName(const ReadingPlace &place);
// The message for a blank reading at a place (gridtexts::NotEnteredMessage of its name).
QString BlankReadingMessage(const ReadingPlace &place);

class NeededReadings {
public:
    // Notes a cell the computation needs, in the order it reads them; false when the cell is
    // blank (the first blank cell is the one the message names).
    bool need(const QString &text, const ReadingPlace &place);
    // True while every needed cell seen holds something.
    bool complete() const { return !blankSeen_; }
    // The message naming the first blank cell; empty while complete.
    QString message() const;
    const ReadingPlace &firstBlank() const { return firstBlank_; }

private:
    bool blankSeen_ = false;
    ReadingPlace firstBlank_;
};
