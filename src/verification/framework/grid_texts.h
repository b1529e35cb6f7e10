#pragma once
// The reading grids of the verification computations as plain cell texts, what a computation
// over them says when it stops, and the rules every family's computations share: the reader of
// the cells they need, a stored value as a grid shows it, the class tables of the allowances
// and the checks of a range and its span. The words that name a cell stay with each family.
#include "needed_readings.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <initializer_list>
#include <utility>

namespace gridtexts {

// The cell texts of a grid, row by row, header rows included, so a row and column are the
// grid's own. Rows may be shorter than the grid is wide: a missing cell reads blank and is
// added when written.
using Grid = QList<QStringList>;

QString Cell(const Grid &grid, int row, int column);
// Writes a cell, growing the grid (rows and cells) as far as needed.
void SetCell(Grid *grid, int row, int column, const QString &text);

// What a rule says when it stops. ok is true when it went through.
struct Outcome {
    bool ok = true;
    QString message;        // the operator's message, empty when ok
    QString field;          // record column the message is about ("sz0", "sfsj", "lc0", "jddj", ...)
    bool firstPage = false; // the editor shows its first page ("基本信息") with the message
    int row = -1;           // the grid cell that stopped a computation, -1 when none
    int column = -1;
    bool setPointCell = false; // pressure gauges: that cell lies in the set points (advs2)

    static Outcome fieldFailure(const QString &text, const QString &field, bool firstPage = false);
    static Outcome cellFailure(const QString &text, int row, int column);
    // A refusal about no one field or cell; an empty text when a lookup has told the operator.
    static Outcome failure(const QString &text);
};

// A difference or mean of typed decimals without the noise of binary arithmetic (10.0125 − 10
// is 0.01249999999999929, which a mask of three decimals would write 0.012): rounded to 10
// decimals, the precision every comparison uses, so that what is written is what was judged.
double Clean(double value);
// |a| > |b|, compared as decimals.
bool LargerMagnitude(double a, double b);

// Number format of computed cells: the record's precision text, "0.00" when blank.
QString ValueFormat(const QString &precision);

// A value written with a number format that may be blank: blank gives the general number form
// (up to 15 significant digits, after Clean).
QString FormatValue(const QString &format, double value);
// A stored value as a grid or field shows it: blank stays blank, a number is written with the
// format (FormatValue), any other text as stored, so a "超量程" of a run or a typed word stays
// visible and is never turned into a number the mask makes up.
QString ShownValue(const QString &format, const QString &stored);
// A value as a redraw shows it (a format, unit, layout or count changed): padded to the format
// ("4.03" at "0.000" shows "4.030"), never rounded ("4.034" at "0.00" stays "4.034"); blank
// stays blank, other text as it is. Only a computation or the points write values at the format.
QString PaddedValue(const QString &format, const QString &stored);

// While one lives (a stored record being loaded or copied, the readings a run hands back drawn
// beside those the record kept), ShownValue never rounds a stored value: a reading finer than
// the format ("1.257" at "0.00", "16.0000" at "0.000") is shown, read by the computations and
// saved again as the database holds it; a value the format only pads ("4.096" at "0.0000") is
// shown padded, the same number. Rounding to the format applies where a value is written fresh:
// points set, results computed.
class DrawnAsStored {
public:
    DrawnAsStored();
    ~DrawnAsStored();
    DrawnAsStored(const DrawnAsStored &) = delete;
    DrawnAsStored &operator=(const DrawnAsStored &) = delete;
};
// True while a DrawnAsStored lives: a grid that works a figure out as it draws (a required
// accuracy from its point) draws the stored figure instead, when there is one.
bool DrawingAsStored();
// A reading a run hands back, as the record keeps it: padded to the format, never rounded
// ("16.0" at "0.000" is "16.000", "16.0004" and "16.0000" stay as recorded); other text as it
// came. A grid drawn from such readings is drawn while a DrawnAsStored lives.
QString RecordedValue(const QString &format, const QString &recorded);

// The messages of a needed cell that is blank, or holds text that is no number, after the
// words that name the cell ("第2个检定点的“正行程”"); every family's computations use these
// two wordings.
QString NotEnteredMessage(const QString &cellName);
QString NotANumberMessage(const QString &cellName, const QString &text);

// A number field a computation reads, named by the label the editor shows it under ("量程下限",
// blanks and line breaks aside): blank is "请输入量程下限！", other text that is no number
// "“量程下限”中的“2O5”不是有效的数字！" as 保存 words it (FieldNotANumberMessage), each at the
// field. *value is written when the text is a number.
Outcome ReadFieldNumber(const QString &text, const QString &column, const QString &label, double *value,
                        bool firstPage = false);
QString FieldNotANumberMessage(const QString &label, const QString &text);

// How a field that holds a quantity writes it (FieldHolds::Quantity): one number, led by "±"
// where plusMinus allows it, followed by nothing or one of the units.
struct QuantityForm {
    QStringList units;
    bool plusMinus = true;
};

// A quantity field's text read by ParseQuantity in its form, at the field. Blank is
// `notEntered` (empty: no refusal for blank, *value untouched and *present false); other text
// that is no quantity of the form is NotAQuantityMessage, naming the field by `fieldName`
// ("“环境温度”"). Every computation and run reads such a field through this, as 保存 does.
Outcome ReadQuantity(const QString &text, const QuantityForm &form, const QString &column, const QString &fieldName,
                     const QString &notEntered, double *value, bool firstPage = false, bool *present = nullptr);
// "“环境温度”中的“2O℃”不是有效的数值，请输入一个数字（可带单位“℃”）！"
QString NotAQuantityMessage(const QString &fieldName, const QString &text, const QuantityForm &form);

// A reading cell holding this stands for the standard value of its point (CellReader::reading).
inline const QString kStandardDash = QStringLiteral("—");

// The words that name a cell to the operator ("第2个检定点的“正行程”").
using CellNamer = std::function<QString(int row, int column)>;

// Reads the cells a computation needs; the first that cannot be read leaves its reason in
// failure(), naming the cell through the namer (or the name a call gives) and pointing at it.
class CellReader {
public:
    explicit CellReader(const Grid &grid, CellNamer names = {}) : grid_(grid), names_(std::move(names)) {}

    QString text(int row, int column) const { return Cell(grid_, row, column); }
    bool blank(int row, int column) const;

    // A number that must be there: blank and other text stop. The second form names the cell
    // by the place given ("被检点 100 的“Ⅰ 上行程”").
    bool number(int row, int column, double *value);
    bool number(int row, int column, const ReadingPlace &place, double *value);
    // A reading of a grid where "—" stands for the standard value.
    bool reading(int row, int column, double standard, double *value);
    // A cell that may be left blank (or "—" when dashAllowed): present tells whether it holds a
    // number. False only for other text.
    bool optional(int row, int column, bool dashAllowed, double *value, bool *present);
    // Stops at a blank cell the computation needs although the rule would not read it as a
    // number yet (one reading of a group filled, another not).
    bool fail(int row, int column);

    const Outcome &failure() const { return failure_; }

private:
    bool number(int row, int column, const QString &name, double *value);
    QString nameOf(int row, int column) const { return names_ ? names_(row, column) : QString(); }

    const Grid &grid_;
    CellNamer names_;
    Outcome failure_;
};

// True when every cell at the positions is blank.
bool AllBlank(const CellReader &cells, std::initializer_list<std::pair<int, int>> positions);

// --- cells that hold numbers ---------------------------------------------------------------------

// Which cells of a grid hold numbers, as its computation reads them, and the words that name a
// cell: one description per grid, read by the computation (its reader names cells through
// `names`) and by the save, so that a save refuses what the computation would refuse, at its
// cell and in its words.
struct NumberCells {
    // The cells (row, column) that hold numbers, for the grid's texts as they stand (the rows
    // grow with the points).
    std::function<QList<std::pair<int, int>>(const Grid &)> cells;
    CellNamer names;
    // The grid's own texts such a cell may hold besides a number ("—" for the standard value
    // or a point not tested, "-", "超量程"), at the cells markAt accepts (every described cell
    // when it is empty). Blank is always kept: a record in progress is saved as it stands.
    QStringList marks;
    std::function<bool(int row, int column)> markAt;
    // The refusal's text where the computation words it its own way ("请输入合法的数字！");
    // empty: NotANumberMessage of the cell's name and text.
    std::function<QString(int row, int column, const QString &text)> message;
    // Cells that hold an allowance, a number written after "±" ("±0.5") as the computation
    // writes it; none when empty.
    std::function<bool(int row, int column)> allowanceAt;
    // Cells the grid offers but keeps nothing of (a column where no point is set yet): text
    // typed there would be lost without a word, so it is refused with `unkeptMessage`.
    std::function<QList<std::pair<int, int>>(const Grid &)> unkept;
    std::function<QString(int row, int column, const QString &text)> unkeptMessage;
};

// The cells at `columns` of every row from firstRow on.
std::function<QList<std::pair<int, int>>(const Grid &)> ColumnsFrom(int firstRow, const QList<int> &columns);

// The first described cell holding text that is neither blank, one of the grid's marks nor a
// clean number: refused as CellReader refuses it (NotANumberMessage), pointing at the cell;
// then the first unkept cell that is not blank.
Outcome CheckNumbers(const Grid &grid, const NumberCells &description);

// --- accuracy classes --------------------------------------------------------------------------

// The class text as the allowance tables know it: "级" appended when the text has none
// ("1.6(1.5)" becomes "1.6(1.5)级"); blank stays blank.
QString CompleteClassText(const QString &sfsj);

// What a class that no allowance can be read for gets: "请选择准确度等级！" on the class field
// (sfsj).
Outcome ClassRefusal(bool firstPage = false);

// A module's allowance table: each class as its list offers it and what the module's rules read
// for it (a share of the span, a limit in hPa, a row of several allowances). A class is found
// by its exact text only, so a class the table does not hold ("1级", "1", " 0.5级", "0.5 级",
// "abc" against a table of "1.0级" and "0.5级") is refused, never judged against an allowance
// of 0.
template <typename Value>
class ClassTable {
public:
    struct Row {
        const char16_t *name;
        Value value;
    };
    ClassTable(std::initializer_list<Row> rows) : rows_(rows) {}

    QStringList names() const
    {
        QStringList out;
        for (const Row &row : rows_)
            out << QString::fromUtf16(row.name);
        return out;
    }
    // The value of a class, or nullptr when the table does not hold it.
    const Value *find(const QString &classText) const
    {
        for (const Row &row : rows_)
            if (QStringView(row.name) == classText)
                return &row.value;
        return nullptr;
    }
    // The value of a class; a blank class or one the table does not hold is refused
    // (ClassRefusal) and *value stays as it was.
    Outcome lookUp(const QString &classText, Value *value, bool firstPage = false) const
    {
        const Value *found = find(classText);
        if (!found)
            return ClassRefusal(firstPage);
        *value = *found;
        return {};
    }

private:
    QList<Row> rows_;
};

// --- ranges --------------------------------------------------------------------------------------

// "请输入正确的量程信息！": a range whose limits give no span a rule can use.
QString BadRangeMessage();

// What a rule that takes the span of a range needs of its limits.
enum class SpanRule {
    // The span is |upper − lower|: a range written from either end means the same range.
    Magnitude,
    // The span is upper − lower and must be above 0: reversed limits are refused as equal ones
    // are, since the rule would give negative allowances or points running backwards.
    Ascending,
};

// The limits of a range, the record fields that hold them and their labels.
struct RangeFields {
    QString lower, upper;
    QString lowerField = QStringLiteral("lc0");
    QString upperField = QStringLiteral("lc1");
    QString lowerLabel = QStringLiteral("量程下限");
    QString upperLabel = QStringLiteral("量程上限");
};

// Both limits numbers (else ReadFieldNumber's refusal, naming the limit and quoting its text)
// giving a span by `rule` (else BadRangeMessage naming the upper limit). *span is the span;
// lower and upper the numbers.
Outcome ReadSpan(const RangeFields &range, SpanRule rule, bool firstPage, double *span, double *lower = nullptr,
                 double *upper = nullptr);

// The range checks of a point setting, each on the first page: lc0, lc1 and lcdw filled
// ("请输入正确的量程下限和上限，以及量程单位"), lc0 and lc1 numbers (ReadSpan's refusal),
// and a span by `rule` (BadRangeMessage naming lc1): the point dialogs propose points from the
// lower limit up, so by default lc1 must lie above lc0.
Outcome CheckRange(const QString &lc0, const QString &lc1, const QString &lcdw, double *low = nullptr,
                   double *high = nullptr, SpanRule rule = SpanRule::Ascending);

// The fields an allowance of a class over a range reads, and how.
struct ClassRange {
    QString sfsj;             // the class, as the module's table knows it
    QString lc0, lc1, lcdw;   // range and unit
    bool unitNeeded = false;  // the unit is written into the result: it must be chosen
    SpanRule rule = SpanRule::Magnitude;
    bool firstPage = false;   // the refusal shows the first page
};

// The limits and unit of ClassRange, checked in the order the operator is asked for them, each
// naming its field: lc0 "请输入量程下限！", lc1 "请输入量程上限！", the unit when needed
// "请选择单位！", then ReadSpan (limits no number or no span: BadRangeMessage).
Outcome CheckLimitsAndSpan(const ClassRange &fields, double *span);

// The class checks of an allowance and then its range: the class through the module's table
// (ClassTable::lookUp), then CheckLimitsAndSpan. *value and *span are written when both pass.
template <typename Value>
Outcome CheckClassAndRange(const ClassTable<Value> &classes, const ClassRange &fields, Value *value, double *span)
{
    Value found{};
    if (Outcome o = classes.lookUp(fields.sfsj, &found, fields.firstPage); !o.ok)
        return o;
    if (Outcome o = CheckLimitsAndSpan(fields, span); !o.ok)
        return o;
    *value = found;
    return {};
}

} // namespace gridtexts
