/*
 * Turns grid cells and record fields, held as text, into numbers and back, and words the refusal
 * when a text cannot be used. Readers test for blank first, then parse, and hand back an Outcome
 * or leave one in the CellReader, so a caller stops at the first refusal. Range checks build on
 * the field reader, and CheckNumbers runs the same cell reader over a whole grid. Showing a value
 * goes through ShownValue, which a counter shared by the DrawnAsStored objects switches from
 * rounding to padding.
 */
#include "grid_texts.h"

#include "numtext.h"
#include "publicfun.h"

#include <cmath>

namespace gridtexts {

QString Cell(const Grid &grid, int row, int column)
{
    // QList::value gives an empty row or text for an index out of range, negative ones included,
    // so no bounds check is needed.
    return grid.value(row).value(column);
}

void SetCell(Grid *grid, int row, int column, const QString &text)
{
    // Row and column must not be negative: the loops would add nothing and the indexing would be
    // out of range.
    while (grid->size() <= row)
        grid->append(QStringList());
    // Taken only after the rows have grown, since an append can move them and leave a reference
    // dangling.
    QStringList &cells = (*grid)[row];
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
}

Outcome Outcome::fieldFailure(const QString &text, const QString &field, bool firstPage)
{
    Outcome o;
    o.ok = false;
    o.message = text;
    o.field = field;
    o.firstPage = firstPage;
    return o;
}

Outcome Outcome::failure(const QString &text)
{
    Outcome o;
    o.ok = false;
    o.message = text;
    return o;
}

Outcome Outcome::cellFailure(const QString &text, int row, int column)
{
    Outcome o;
    o.ok = false;
    o.message = text;
    o.row = row;
    o.column = column;
    return o;
}

double Clean(double value)
{
    return RoundDecimal(value, 10);
}

bool LargerMagnitude(double a, double b)
{
    return CompareDecimal(std::fabs(a), std::fabs(b)) > 0;
}

QString ValueFormat(const QString &precision)
{
    return IsBlank(precision) ? QStringLiteral("0.00") : precision.trimmed();
}

QString FormatValue(const QString &format, double value)
{
    // A blank format passes the value through Clean first; a real format gets the value as it is
    // and does the rounding itself.
    return IsBlank(format) ? GeneralNumberText(Clean(value)) : FormatFloat(format.trimmed(), value);
}

namespace {
// Loads run on the GUI thread only; a count, since a load may draw through nested helpers.
int drawingAsStored = 0;
} // namespace

DrawnAsStored::DrawnAsStored()
{
    ++drawingAsStored;
}

DrawnAsStored::~DrawnAsStored()
{
    --drawingAsStored;
}

bool DrawingAsStored()
{
    return drawingAsStored > 0;
}

namespace {
// Digits after the decimal point of a number's text: "16.0000" has four, "16" none.
qsizetype DecimalsOf(QStringView text)
{
    const qsizetype point = text.indexOf(u'.');
    qsizetype digits = 0;
    // The test of point ends the loop at once when there is no point, where i would start at 0.
    // Counting stops at the first character that is no digit, so "1.50E3" has two.
    for (qsizetype i = point + 1; point >= 0 && i < text.size() && text[i].isDigit(); ++i)
        ++digits;
    return digits;
}
} // namespace

QString ShownValue(const QString &format, const QString &stored)
{
    // A stored record keeps every digit it holds: the format pads a value ("4.096" at "0.0000"
    // shows "4.0960") but never rounds one away.
    if (drawingAsStored > 0)
        return PaddedValue(format, stored);
    // Reached only while no DrawnAsStored lives. From here a number may lose digits to the format:
    // "4.034" at "0.00" becomes "4.03".
    if (IsBlank(stored))
        return QString();
    double value = 0;
    if (!ParseDecimal(stored.trimmed(), &value))
        return stored;
    return FormatValue(format, value);
}

QString PaddedValue(const QString &format, const QString &stored)
{
    if (IsBlank(stored))
        return QString();
    double value = 0;
    if (!ParseDecimal(stored.trimmed(), &value))
        return stored;
    const QString shown = FormatValue(format, value);
    // Every digit stays: the format pads a value ("4.096" at "0.0000" shows "4.0960") but never
    // rounds one away, a zero neither ("16.0000", as the calibrator reads it, stays so at
    // "0.000"). A blank format shows the general form.
    double again = 0;
    // Two tests, as a value can survive while digits are lost. "1.257" at "0.00" gives "1.26",
    // which reads back as another number; "16.0000" at "0.000" gives "16.000", the same number
    // with three decimals instead of four. Both return the stored text. A blank format skips the
    // digit count.
    if (!(ParseDecimal(shown, &again) && again == value)
        || (!IsBlank(format) && DecimalsOf(shown) < DecimalsOf(stored.trimmed())))
        return stored;
    return shown;
}

QString RecordedValue(const QString &format, const QString &recorded)
{
    // Lives until the return, so ShownValue takes its padding branch whether or not the caller
    // holds a guard of its own.
    const DrawnAsStored asStored;
    return ShownValue(format, recorded);
}

QString NotEnteredMessage(const QString &cellName)
{
    return cellName + QStringLiteral("尚未填写，请填写后再计算（空白不按 0 计）！");
}

QString NotANumberMessage(const QString &cellName, const QString &text)
{
    return cellName + QStringLiteral("中的“") + text.trimmed() + QStringLiteral("”不是有效的数字！");
}

namespace {
// A label as a message names it: "最大允许\n误差系数" is "最大允许误差系数".
QString LabelWords(const QString &label)
{
    // simplified() turns line breaks into single spaces, which remove() then drops, so spaces
    // between words go too.
    return label.simplified().remove(u' ');
}
} // namespace

QString FieldNotANumberMessage(const QString &label, const QString &text)
{
    return NotANumberMessage(QStringLiteral("“") + LabelWords(label) + QStringLiteral("”"), text);
}

Outcome ReadFieldNumber(const QString &text, const QString &column, const QString &label, double *value,
                        bool firstPage)
{
    if (IsBlank(text))
        return Outcome::fieldFailure(QStringLiteral("请输入") + LabelWords(label) + QStringLiteral("！"), column, firstPage);
    if (!ParseDecimal(text.trimmed(), value))
        return Outcome::fieldFailure(FieldNotANumberMessage(label, text), column, firstPage);
    return {};
}

namespace {
QStringList OfferedUnits(const QuantityForm &form)
{
    QStringList offered;
    for (const QString &unit : form.units)
        if (!unit.trimmed().isEmpty())
            offered << unit.trimmed();
    // A unit listed twice would otherwise be quoted twice in the refusal.
    offered.removeDuplicates();
    return offered;
}
} // namespace

QString NotAQuantityMessage(const QString &fieldName, const QString &text, const QuantityForm &form)
{
    QStringList quoted;
    for (const QString &unit : OfferedUnits(form))
        quoted << QStringLiteral("“") + unit + QStringLiteral("”");
    QStringList may;
    if (form.plusMinus)
        may << QStringLiteral("“±”");
    if (!quoted.isEmpty())
        may << QStringLiteral("单位") + quoted.join(u'或');
    // With "±" allowed and the unit "℃" this reads "（可带“±”及单位“℃”）"; a form that allows neither
    // gets no bracket at all.
    const QString allowed = may.isEmpty() ? QString() : QStringLiteral("（可带") + may.join(u'及') + QStringLiteral("）");
    return fieldName + QStringLiteral("中的“") + text.trimmed() + QStringLiteral("”不是有效的数值，请输入一个数字") + allowed
           + QStringLiteral("！");
}

Outcome ReadQuantity(const QString &text, const QuantityForm &form, const QString &column, const QString &fieldName,
                     const QString &notEntered, double *value, bool firstPage, bool *present)
{
    // Cleared before any check, so every early return leaves it false, refusals as well as an
    // accepted blank.
    if (present)
        *present = false;
    if (IsBlank(text)) {
        if (notEntered.isEmpty())
            return {};
        return Outcome::fieldFailure(notEntered, column, firstPage);
    }
    double read = 0;
    bool plusMinus = false;
    // The parser reports a leading "±" and the form decides on it: "±0.5" is refused when
    // plusMinus is false. The number goes into a local, so a refusal leaves *value untouched.
    if (!ParseQuantity(text, OfferedUnits(form), &read, &plusMinus) || (plusMinus && !form.plusMinus))
        return Outcome::fieldFailure(NotAQuantityMessage(fieldName, text, form), column, firstPage);
    if (value)
        *value = read;
    if (present)
        *present = true;
    return {};
}

bool CellReader::blank(int row, int column) const
{
    return IsBlank(text(row, column));
}

bool CellReader::number(int row, int column, double *value)
{
    return number(row, column, nameOf(row, column), value);
}

bool CellReader::number(int row, int column, const ReadingPlace &place, double *value)
{
    return number(row, column, PlaceName(place), value);
}

bool CellReader::number(int row, int column, const QString &name, double *value)
{
    // A success does not clear failure_, so failure() describes this call only when it returned
    // false.
    if (blank(row, column)) {
        failure_ = Outcome::cellFailure(NotEnteredMessage(name), row, column);
        return false;
    }
    if (ParseDecimal(text(row, column), value))
        return true;
    failure_ = Outcome::cellFailure(NotANumberMessage(name, text(row, column)), row, column);
    return false;
}

bool CellReader::reading(int row, int column, double standard, double *value)
{
    // Must come before number(), which knows no dash and would leave it to the number parser.
    if (text(row, column).trimmed() == kStandardDash) {
        *value = standard;
        return true;
    }
    return number(row, column, value);
}

bool CellReader::optional(int row, int column, bool dashAllowed, double *value, bool *present)
{
    *present = false;
    // *value is not written on this path, so a caller has to look at *present before using it.
    if (blank(row, column) || (dashAllowed && text(row, column).trimmed() == kStandardDash))
        return true;
    *present = true;
    // Text that is no number returns false with *present already true; the return value has to be
    // checked first.
    return number(row, column, value);
}

bool CellReader::fail(int row, int column)
{
    failure_ = Outcome::cellFailure(NotEnteredMessage(nameOf(row, column)), row, column);
    return false;
}

bool AllBlank(const CellReader &cells, std::initializer_list<std::pair<int, int>> positions)
{
    // An empty list of positions counts as all blank.
    for (const auto &[row, column] : positions)
        if (!cells.blank(row, column))
            return false;
    return true;
}

QString CompleteClassText(const QString &sfsj)
{
    // The character is looked for anywhere in the text, not just at its end, so it is never added
    // a second time.
    if (IsBlank(sfsj) || sfsj.contains(u'级'))
        return sfsj;
    return sfsj + u'级';
}

Outcome ClassRefusal(bool firstPage)
{
    return Outcome::fieldFailure(QStringLiteral("请选择准确度等级！"), QStringLiteral("sfsj"), firstPage);
}

QString BadRangeMessage()
{
    return QStringLiteral("请输入正确的量程信息！");
}

Outcome ReadSpan(const RangeFields &range, SpanRule rule, bool firstPage, double *span, double *lower, double *upper)
{
    double a = 0, b = 0;
    if (Outcome o = ReadFieldNumber(range.lower, range.lowerField, range.lowerLabel, &a, firstPage); !o.ok)
        return o;
    if (Outcome o = ReadFieldNumber(range.upper, range.upperField, range.upperLabel, &b, firstPage); !o.ok)
        return o;
    // Every allowance is a share of the span and every point lies on it: without one there is
    // nothing to compare against.
    const int order = CompareDecimal(b, a);
    // With lower 100 and upper 0, Magnitude gives a span of 100 while Ascending refuses; equal
    // limits are refused under both. The outputs are written only after this test, so a refusal
    // leaves them as they were.
    if (order == 0 || (rule == SpanRule::Ascending && order < 0))
        return Outcome::fieldFailure(BadRangeMessage(), range.upperField, firstPage);
    *span = rule == SpanRule::Magnitude ? std::fabs(b - a) : b - a;
    if (lower)
        *lower = a;
    if (upper)
        *upper = b;
    return {};
}

Outcome CheckRange(const QString &lc0, const QString &lc1, const QString &lcdw, double *low, double *high,
                   SpanRule rule)
{
    const QString missing = QStringLiteral("请输入正确的量程下限和上限，以及量程单位");
    // All three blanks are tested before any parsing, so a missing entry gets this shared message
    // rather than ReadSpan's wording for a single limit. The unit is only tested for being blank.
    if (IsBlank(lc0))
        return Outcome::fieldFailure(missing, QStringLiteral("lc0"), true);
    if (IsBlank(lc1))
        return Outcome::fieldFailure(missing, QStringLiteral("lc1"), true);
    if (IsBlank(lcdw))
        return Outcome::fieldFailure(missing, QStringLiteral("lcdw"), true);
    double span = 0;
    return ReadSpan({lc0, lc1}, rule, true, &span, low, high);
}

Outcome CheckLimitsAndSpan(const ClassRange &f, double *span)
{
    if (IsBlank(f.lc0))
        return Outcome::fieldFailure(QStringLiteral("请输入量程下限！"), QStringLiteral("lc0"), f.firstPage);
    if (IsBlank(f.lc1))
        return Outcome::fieldFailure(QStringLiteral("请输入量程上限！"), QStringLiteral("lc1"), f.firstPage);
    // Comes before the limits are parsed: with a limit that is no number and no unit chosen, the
    // unit is asked for first.
    if (f.unitNeeded && IsBlank(f.lcdw))
        return Outcome::fieldFailure(QStringLiteral("请选择单位！"), QStringLiteral("lcdw"), f.firstPage);
    return ReadSpan({f.lc0, f.lc1}, f.rule, f.firstPage, span);
}

std::function<QList<std::pair<int, int>>(const Grid &)> ColumnsFrom(int firstRow, const QList<int> &columns)
{
    // Captured by value, since the returned function outlives the arguments. The row count is read
    // from the grid at each call: four rows with firstRow 2 and columns 1 and 3 give (2,1), (2,3),
    // (3,1), (3,3).
    return [firstRow, columns](const Grid &grid) {
        QList<std::pair<int, int>> cells;
        for (int r = firstRow; r < grid.size(); ++r)
            for (int c : columns)
                cells.append({r, c});
        return cells;
    };
}

Outcome CheckNumbers(const Grid &grid, const NumberCells &description)
{
    // The reader keeps a reference to the grid, not a copy, so the grid must stay alive and
    // unchanged during the check.
    CellReader reader(grid, description.names);
    for (const auto &[row, column] : description.cells(grid)) {
        const QString text = reader.text(row, column).trimmed();
        if (reader.blank(row, column))
            continue;
        // A mark at a cell markAt rejects is not skipped; it goes on to the number tests below.
        if (description.marks.contains(text)
            && (!description.markAt || description.markAt(row, column)))
            continue;
        double value = 0;
        // Only the text after the sign is parsed, so "±0.5" passes on "0.5". If that part is no
        // number, the whole text goes to the reader below.
        if (description.allowanceAt && text.startsWith(u'±') && description.allowanceAt(row, column)
            && ParseDecimal(text.mid(1), &value))
            continue;
        // A message of the description's own replaces only the words; the refusal points at the
        // same cell either way.
        if (!reader.number(row, column, &value))
            return description.message ? Outcome::cellFailure(description.message(row, column, text), row, column)
                                       : reader.failure();
    }
    // Runs only once every described cell has passed. A description that sets unkept must set
    // unkeptMessage too, as it is called without a test and an empty std::function throws.
    if (description.unkept)
        for (const auto &[row, column] : description.unkept(grid))
            if (!IsBlank(Cell(grid, row, column)))
                return Outcome::cellFailure(description.unkeptMessage(row, column, Cell(grid, row, column).trimmed()),
                                            row, column);
    return {};
}

} // namespace gridtexts
