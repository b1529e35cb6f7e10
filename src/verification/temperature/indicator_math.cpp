/*
 * Computes the results of temperature indicator tests from cell texts: the permissible error, and
 * the errors of the nominal-value, transition-point and set-point methods. Row builders create the
 * blank tables, step builders list the order in which their readings are taken, and the compute
 * functions later turn the filled cells into formatted results. A computation first looks for
 * missing readings, then parses numbers, and in the first two methods then passes readings through
 * a Correction. Failures travel back as an Outcome that carries a message and the field or the
 * grid row and column to point at. Row and column arithmetic here must therefore match the grid
 * layouts.
 */
#include "indicator_math.h"

#include "analog_math.h"
#include "needed_readings.h"
#include "numtext.h"
#include "publicfun.h"
#include "reftables.h"

#include <array>
#include <cmath>
#include <tuple>

namespace indicator {

namespace {

// The same mark is written by NominalRows, skipped by NominalSteps and CheckNominalReadings, and
// replaced by the point's value in ReadingValue, so these must agree on it.
const QString kDash = QStringLiteral("-");

bool IsNumber(const QString &text, double *value)
{
    return ParseDecimal(text.trimmed(), value);
}

bool IsDash(const QString &text)
{
    return text.trimmed() == kDash;
}

// A reading cell: "-" counts the point, anything else must be a number (a blank one has
// stopped the computation before).
bool ReadingValue(const QString &text, double point, double *value)
{
    // The mark has to be tested before parsing, since it is not a number and would otherwise be
    // refused as a typo.
    if (IsDash(text)) {
        *value = point;
        return true;
    }
    return IsNumber(text, value);
}

// Strictly greater, so two values of equal size count as not greater; the callers' choice between
// a positive and a negative error of the same size rests on this.
bool MagnitudeGreater(double a, double b)
{
    return CompareDecimal(std::fabs(a), std::fabs(b)) > 0;
}

// The inputs of a resolution-mode allowance: range, resolution and the coefficient "a" of the
// maximum permissible error. A coefficient without digits cannot be converted either.
Outcome readResolutionInputs(const QString &lc0Text, const QString &lc1Text, const QString &resolutionText,
                             const QString &coefficient, double *lc0, double *lc1, double *resolution, double *a)
{
    // Blanks are looked for in all four fields before any text is parsed, so an empty coefficient
    // is reported ahead of a mistyped lower limit.
    if (Outcome o = AskForBlank({{lc0Text, "lc0"}, {lc1Text, "lc1"}, {resolutionText, "fbl"}, {coefficient, "zdyxwc"}},
                                QStringLiteral("请输入正确的量程下限和上限、分辨力和最大允许误差系数！"));
        !o.ok)
        return o;
    // The limits are parsed here only to fix the order of complaints: lower limit, upper limit,
    // resolution, coefficient. The parsed v is dropped; lc0 and lc1 are filled by ReadRangeAnd at
    // the end.
    for (const Input &limit : {Input{lc0Text, "lc0", u"量程下限"}, Input{lc1Text, "lc1", u"量程上限"}})
        if (double v = 0; !IsNumber(limit.text, &v))
            return gridtexts::ReadFieldNumber(limit.text, QString::fromLatin1(limit.column),
                                              QString::fromUtf16(limit.label), &v);
    if (!IsNumber(resolutionText, resolution))
        return gridtexts::ReadFieldNumber(resolutionText, QStringLiteral("fbl"), QStringLiteral("分辨力"), resolution);
    // Parses the limits again, reads the coefficient and, last of all, checks that the range
    // ascends.
    return ReadRangeAnd(lc0Text, lc1Text, {coefficient, "zdyxwc", u"最大允许误差系数"}, false, lc0, lc1, a);
}

} // namespace

// Readings 0 to 3 run up and down of Ⅰ, then up and down of Ⅱ: the remainder by 2 picks the row of
// the pair and the quotient the column. With two title rows, point 1 and reading 3 give row 2 + 2
// + 1 = 5 and column 3 + 1 = 4.
Outcome NominalReadingRefusal(const QString &text, int point, int reading)
{
    return Outcome::cellFailure(text, kNominalTitleRows + 2 * point + reading % 2, 3 + reading / 2);
}

// Point and transition count from 0. With three title rows, point 1, transition 2 and cycle 1 give
// row 3 + 4 + 2 = 9, column 6.
Outcome TransitionReadingRefusal(const QString &text, int point, int transition, int cycle)
{
    return Outcome::cellFailure(text, kTransitionTitleRows + 4 * point + transition, cycle == 0 ? 3 : 6);
}

// The first 1 skips the title row and the second skips the set-point column, so set point 0 with
// which = 1, the lower switching value, is row 1, column 2.
Outcome SetPointReadingRefusal(const QString &text, int setPoint, int which)
{
    return Outcome::cellFailure(text, 1 + setPoint, 1 + which);
}

// The message is the same whichever input is blank; the order of the list decides which field is
// named when several are.
Outcome AskForBlank(std::initializer_list<Input> inputs, const QString &missing, bool firstPage)
{
    for (const Input &in : inputs)
        if (IsBlank(in.text))
            return Outcome::fieldFailure(missing, QString::fromLatin1(in.column), firstPage);
    return {};
}

// All three texts are checked as numbers before the limits are compared, so a typo in the third
// field is reported ahead of a range in the wrong order. The value may already be written when the
// range check then fails, so callers must use the outputs only on success.
Outcome ReadRangeAnd(const QString &lc0, const QString &lc1, const Input &other, bool firstPage, double *low,
                     double *high, double *value)
{
    const gridtexts::RangeFields range{lc0.trimmed(), lc1.trimmed()};
    // Needed only as targets for the two number checks; low and high are filled by
    // ReadAscendingSpan.
    double a = 0, b = 0;
    if (Outcome o = gridtexts::ReadFieldNumber(range.lower, range.lowerField, range.lowerLabel, &a, firstPage); !o.ok)
        return o;
    if (Outcome o = gridtexts::ReadFieldNumber(range.upper, range.upperField, range.upperLabel, &b, firstPage); !o.ok)
        return o;
    if (Outcome o = gridtexts::ReadFieldNumber(other.text, QString::fromLatin1(other.column),
                                               QString::fromUtf16(other.label), value, firstPage);
        !o.ok)
        return o;
    return ReadAscendingSpan(lc0, lc1, firstPage, low, high);
}

// Callers need the limits and work out the span themselves, so the span read here is dropped.
Outcome ReadAscendingSpan(const QString &lc0, const QString &lc1, bool firstPage, double *low, double *high)
{
    double span = 0;
    return gridtexts::ReadSpan({lc0.trimmed(), lc1.trimmed()}, gridtexts::SpanRule::Ascending, firstPage, &span, low,
                               high);
}

// Splits by position: three characters of kind, one separator of whatever sort, and the rest as
// code. "热电偶 K" gives kind "热电偶", code "K" and thermocouple true; a text of four characters or
// fewer leaves the code empty.
Sensor SensorOf(const QString &graduation)
{
    Sensor s;
    s.kind = graduation.left(3);
    s.code = graduation.mid(4);
    s.thermocouple = s.kind == QStringLiteral("热电偶");
    return s;
}

// Builds both lookups from the sensor. The lambdas capture the table and the sensor by value, so
// the Correction does not depend on the argument outliving the constructor.
Correction::Correction(const Sensor &sensor, double e)
    : e_(e),
      graduation_(analog::ShippedTable(sensor).graduation),
      toValue_([table = analog::ShippedTable(sensor)](double t, double *x) {
          // The rows of both whole degrees around t must exist: one beyond the table never
          // reads as 0.
          const Outcome outcome = analog::NominalValue(table, t, x);
          // The presence of a message separates the two failures: with one the value lies outside
          // the table, without one the lookup itself failed. Apply words a message of its own only
          // for Outside.
          return outcome.ok ? Lookup::Found : outcome.message.isEmpty() ? Lookup::Failed : Lookup::Outside;
      }),
      toTemperature_([sensor](double x, double *t) {
          bool ok = false, inside = false;
          *t = ReferenceTableTemperature(sensor.code, sensor.thermocouple, x, &ok, &inside);
          // The ok flag is tested first, as inside says something only about a lookup that worked.
          return !ok ? Lookup::Failed : inside ? Lookup::Found : Lookup::Outside;
      })
{
}

// Takes the two lookups from the caller instead of deriving them from a sensor; apply treats both
// kinds of object alike.
Correction::Correction(double e, const QString &graduation, ToValue toValue, ToTemperature toTemperature)
    : e_(e), graduation_(graduation), toValue_(std::move(toValue)), toTemperature_(std::move(toTemperature))
{
}

// Converts the reading to its electrical value, adds e there, and converts the sum back to a
// temperature. The output is written only on success, and t is passed by value, so callers may
// hand in the same variable as reading and result.
bool Correction::apply(double t, double *corrected, QString *message) const
{
    // Cleared first so that a false return with an empty message can only mean Lookup::Failed;
    // callers pass that empty text on as it is.
    if (message)
        message->clear();
    // Without a correction no table is consulted, so a reading beyond the table is still accepted
    // unchanged.
    if (e_ == 0) {
        *corrected = t;
        return true;
    }
    const QString reading = GeneralNumberText(t);
    double x = 0, v = 0;
    Lookup found = toValue_(t, &x);
    if (found == Lookup::Outside && message)
        *message = BeyondTableMessage(QStringLiteral("读数 %1℃ ").arg(reading), graduation_,
                                      QStringLiteral("无法按修正 e 换算"));
    if (found != Lookup::Found)
        return false;
    // The reading may lie inside the table and the shifted value outside it, which is why this
    // second lookup has a message of its own.
    found = toTemperature_(x + e_, &v);
    if (found == Lookup::Outside && message)
        *message = BeyondTableMessage(QStringLiteral("读数 %1℃ 加上修正 e 后").arg(reading), graduation_,
                                      QStringLiteral("无法换算"));
    if (found != Lookup::Found)
        return false;
    *corrected = v;
    return true;
}

// Two modes: percentage of the range plus the resolution, or accuracy class as a percentage of the
// range. For 0 to 400, a coefficient of 0.5 and a resolution of 0.1 give 0.5 * 0.01 * 400 + 0.1 =
// 2.1, while class 0.5 alone gives 2. A mode that is neither blank nor kByResolution is handled as
// accuracy class.
Outcome ComputeAllowedError(const AllowedErrorInput &in, QString *text)
{
    if (IsBlank(in.mode))
        return Outcome::fieldFailure(QStringLiteral("请选择计算方式！"), QStringLiteral("jiezhi"));
    double lc0 = 0, lc1 = 0;
    if (in.mode.trimmed() == kByResolution) {
        double resolution = 0, a = 0;
        if (Outcome o = readResolutionInputs(in.lc0, in.lc1, in.resolution, in.coefficient, &lc0, &lc1, &resolution, &a);
            !o.ok)
            return o;
        *text = QStringLiteral("±") + GeneralNumberText(a * 0.01 * (lc1 - lc0) + resolution);
        return {};
    }
    if (Outcome o = AskForBlank({{in.lc0, "lc0"}, {in.lc1, "lc1"}, {in.accuracyClass, "jddj"}},
                                QStringLiteral("请输入正确的量程下限和上限、精度等级！"));
        !o.ok)
        return o;
    double accuracyClass = 0;
    if (Outcome o = ReadRangeAnd(in.lc0, in.lc1, {in.accuracyClass, "jddj", u"精度等级"}, false, &lc0, &lc1,
                                 &accuracyClass);
        !o.ok)
        return o;
    *text = QStringLiteral("±") + GeneralNumberText(accuracyClass * 0.01 * (lc1 - lc0));
    return {};
}

// Returns the value with its sign, not its absolute size: 0.2, -0.3, 0.1 gives -0.3. Of values
// equal in size the earliest stays, and an empty list gives 0.
double LargestMagnitude(const QList<double> &values)
{
    double kept = 0;
    // Marks that a first value has been taken, so that value is kept whatever its size.
    bool any = false;
    for (double v : values) {
        if (!any || MagnitudeGreater(v, kept))
            kept = v;
        any = true;
    }
    return kept;
}

// --- nominal electrical value method ------------------------------------------------------

Outcome CheckNominalReadings(const QList<NominalCells> &cells, const QString (&names)[4])
{
    // Collects the missing readings of the whole grid into one message, while cell and reading
    // remember just the first of them for the refusal to point at.
    NeededReadings needed;
    int cell = -1, reading = -1;
    for (int i = 0; i < cells.size(); ++i)
        for (int k = 0; k < 4; ++k)
            if (!IsDash(cells[i].readings[k])
                && !needed.need(cells[i].readings[k], {QStringLiteral("被检点 ") + cells[i].point.trimmed(), names[k]})
                && cell < 0) {
                // The test for an earlier find stands last in the condition, so need() still runs
                // for later readings; moved to the front, it would cut them out of the message.
                cell = i;
                reading = k;
            }
    return needed.complete() ? Outcome{} : NominalReadingRefusal(needed.message(), cell, reading);
}

namespace {

// A cell of a grid that holds no number, refused where `at` points, named by the grid's
// description and quoting the text.
Outcome BadCell(const gridtexts::NumberCells &cells, Outcome at, const QString &text)
{
    // Overwrites any message already in the outcome, which is why callers pass an empty one and
    // supply only the position.
    at.message = gridtexts::NotANumberMessage(cells.names(at.row, at.column), text);
    return at;
}

// A nominal reading: "-" counts the point; other text must be a number, else refused at its cell.
Outcome NominalReading(const QString &text, double point, int i, int k, double *value)
{
    return ReadingValue(text, point, value) ? Outcome{}
                                            : BadCell(NominalNumberCells(), NominalReadingRefusal(QString(), i, k), text);
}

} // namespace

gridtexts::NumberCells NominalNumberCells()
{
    // Two rows a point: the point in column 0, readings Ⅰ and Ⅱ of both directions in
    // columns 3 and 4; "-" counts a point or reading as the point itself.
    const auto cells = [](const gridtexts::Grid &grid) {
        // The loop below demands both rows of a pair, so a trailing half pair is left out and no
        // cell beyond the grid is named.
        QList<std::pair<int, int>> out;
        // The adjustment and the error the computation writes, in columns 5 and 6 of the pair.
        for (int r = kNominalTitleRows; r + 1 < grid.size(); r += 2)
            out << std::pair{r, 0} << std::pair{r, 3} << std::pair{r + 1, 3} << std::pair{r, 4} << std::pair{r + 1, 4}
                << std::pair{r, 5} << std::pair{r, 6};
        return out;
    };
    // Expects only the columns listed above: for columns 3 and 4 the index is twice the column
    // offset plus the row within the pair, so column 4 in the second row gives 2 * 1 + 1 = 3, "Ⅱ
    // 下行程". Columns 1 and 2 would index before the array.
    const auto names = [](int row, int column) {
        static const QString readings[] = {QStringLiteral("Ⅰ 上行程"), QStringLiteral("Ⅰ 下行程"),
                                           QStringLiteral("Ⅱ 上行程"), QStringLiteral("Ⅱ 下行程")};
        const int point = (row - kNominalTitleRows) / 2;
        const QString what = column == 0   ? QStringLiteral("检定点")
                             : column == 5 ? QStringLiteral("调整值")
                             : column == 6 ? QStringLiteral("误差")
                                           : readings[2 * (column - 3) + (row - kNominalTitleRows) % 2];
        return QStringLiteral("第%1个检定点的“%2”").arg(point + 1).arg(what);
    };
    return {cells, names, {kDash}};
}

gridtexts::NumberCells TransitionNumberCells()
{
    // Four rows a point: its standard value in column 0, the inputs A1, A2, A1', A2' of cycle Ⅰ
    // in column 3 and of cycle Ⅱ in column 6.
    const auto cells = [](const gridtexts::Grid &grid) {
        QList<std::pair<int, int>> out;
        // A group is taken only if its fourth row exists. The differences sit in the first row of
        // the group, the inputs and errors in all four.
        for (int r = kTransitionTitleRows; r + 3 < grid.size(); r += 4) {
            // With the differences of each cycle and the errors the computation writes.
            out << std::pair{r, 0} << std::pair{r, 4} << std::pair{r, 5} << std::pair{r, 7} << std::pair{r, 8};
            for (int t = 0; t < 4; ++t)
                out << std::pair{r + t, 3} << std::pair{r + t, 6} << std::pair{r + t, 9};
        }
        return out;
    };
    // Columns below 6 belong to cycle Ⅰ and the others to Ⅱ, though the point and error names
    // leave the cycle out. Column 6, six rows below the titles, is point 6 / 4 = 1 and input 6 % 4
    // = 2, named "Ⅱ A1'" of the second point.
    const auto names = [](int row, int column) {
        static const QString inputs[] = {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A1'"),
                                         QStringLiteral("A2'")};
        const int point = (row - kTransitionTitleRows) / 4;
        const QString cycle = column < 6 ? QStringLiteral("Ⅰ ") : QStringLiteral("Ⅱ ");
        const QString what = column == 0                  ? QStringLiteral("输入标准值")
                             : column == 4 || column == 7 ? cycle + QStringLiteral("|A1-A2|")
                             : column == 5 || column == 8 ? cycle + QStringLiteral("|A1'-A2'|")
                             : column == 9 ? QStringLiteral("误差（%1）").arg(inputs[(row - kTransitionTitleRows) % 4])
                                           : cycle + inputs[(row - kTransitionTitleRows) % 4];
        return QStringLiteral("第%1个转换点的“%2”").arg(point + 1).arg(what);
    };
    return {cells, names};
}

gridtexts::NumberCells SetPointNumberCells()
{
    // One row a set point: the set point, the upper and the lower switching value.
    const auto names = [](int row, int column) {
        static const QString what[] = {QStringLiteral("设定点"),       QStringLiteral("上切换值"),
                                       QStringLiteral("下切换值"),     QStringLiteral("设定点误差允许值"),
                                       QStringLiteral("设定点误差实际最大值"), QStringLiteral("切换差允许值"),
                                       QStringLiteral("切换差实际最大值")};
        // With a single title row, the grid row is already the set point's number counted from 1.
        return QStringLiteral("第%1个设定点的“%2”").arg(row).arg(what[column]);
    };
    // With the allowances ("±" before the set point's) and largest values the computation writes.
    gridtexts::NumberCells description{gridtexts::ColumnsFrom(1, {0, 1, 2, 3, 4, 5, 6}), names};
    description.allowanceAt = [](int, int column) { return column == 3; };
    return description;
}

// Yields five numbers per point: the nominal value at index 0 and the four readings at 1 to 4, in
// the order of names. The list may be partly filled on failure, so use it only when the outcome is
// ok.
Outcome NominalValues(const QList<NominalCells> &cells, const QString (&names)[4], const Correction &correction,
                      QList<std::array<double, 5>> *values)
{
    if (Outcome blank = CheckNominalReadings(cells, names); !blank.ok)
        return blank;
    values->clear();
    for (int i = 0; i < cells.size(); ++i) {
        const NominalCells &c = cells[i];
        std::array<double, 5> v{};
        // A blank or "-" point is no error and leaves the value at the 0 it was initialised with.
        // The point must be settled before the readings, because a "-" reading takes its value.
        if (!IsBlank(c.point) && !IsDash(c.point) && !IsNumber(c.point, &v[0]))
            return BadCell(NominalNumberCells(), Outcome::cellFailure(QString(), kNominalTitleRows + 2 * i, 0), c.point);
        for (int k = 0; k < 4; ++k)
            if (Outcome o = NominalReading(c.readings[k], v[0], i, k, &v[k + 1]); !o.ok)
                return o;
        *values << v;
    }
    // Only then through the tables: a typo is named before any lookup speaks.
    for (int i = 0; i < values->size(); ++i)
        for (int k = 1; k <= 4; ++k) {
            // A reference, so the corrected reading replaces the raw one in place. Index 0 is
            // passed over: the nominal value is never corrected.
            double &v = (*values)[i][k];
            QString why;
            if (!correction.apply(v, &v, &why))
                return NominalReadingRefusal(why, i, k - 1); // empty: the lookup has told the operator
        }
    return {};
}

// Maps a step's field name to the member it fills. The pointer refers into this row and lasts only
// as long as the row does; an unknown name gives null.
QString *NominalRow::reading(const QString &field)
{
    if (field == QLatin1String("w11")) return &w11;
    if (field == QLatin1String("w12")) return &w12;
    if (field == QLatin1String("w21")) return &w21;
    if (field == QLatin1String("w22")) return &w22;
    return nullptr;
}

QList<NominalRow> NominalRows(const QList<double> &points, const std::function<double(double)> &referenceValue,
                              const QString &format)
{
    QList<NominalRow> rows;
    for (double p : points) {
        NominalRow row;
        row.jdd = FormatFloat(format, p);
        row.dlz = FormatFloat(QStringLiteral("0.000"), referenceValue(p));
        row.xz1 = QStringLiteral("上行程");
        row.xz2 = QStringLiteral("下行程");
        rows << row;
    }
    if (!rows.isEmpty()) {
        // The first point cannot be approached from below nor the last from above, so these
        // readings are marked as not taken. With points 0, 100 and 200, 0 has no upward and 200 no
        // downward reading; a single point gets the mark in all four.
        rows.first().w11 = rows.first().w21 = kDash;
        rows.last().w12 = rows.last().w22 = kDash;
    }
    return rows;
}

// Orders the readings as the run takes them: up through the points, back down, then both again.
// Three rows fresh from NominalRows give rows 1, 2 for w11 and 1, 0 for w12, then the same for w21
// and w22, eight steps in all.
QList<RunStep> NominalSteps(const QList<NominalRow> &rows, const QString &format)
{
    QList<RunStep> steps;
    const QString up = QStringLiteral("上行程"), down = QStringLiteral("下行程");
    auto add = [&](int i, const QString &field, const QString &stroke) {
        // A copy, because reading() is not const. Its result is used without a null check, so
        // field must be one of the four names in the loop below.
        NominalRow row = rows[i];
        if (row.reading(field)->trimmed() == kDash)
            return;
        double p = 0;
        // A point that is not a number goes into the step as typed.
        const QString value = IsNumber(row.jdd, &p) ? FormatFloat(format, p) : row.jdd;
        steps << RunStep{i, field, stroke, value};
    };
    for (const auto &[field, upward] : {std::pair{QStringLiteral("w11"), true}, {QStringLiteral("w12"), false},
                                        {QStringLiteral("w21"), true}, {QStringLiteral("w22"), false}}) {
        if (upward)
            for (int i = 0; i < rows.size(); ++i)
                add(i, field, up);
        else
            for (int i = int(rows.size()) - 1; i >= 0; --i)
                add(i, field, down);
    }
    return steps;
}

Outcome ComputeNominalErrors(const QList<NominalCells> &cells, const Correction &correction,
                             const QString &format, NominalResult *result)
{
    static const QString names[4] = {QStringLiteral("Ⅰ 上行程"), QStringLiteral("Ⅰ 下行程"), QStringLiteral("Ⅱ 上行程"),
                                     QStringLiteral("Ⅱ 下行程")};
    // Every cell is checked before anything is written, so a typo loses no earlier result.
    QList<std::array<double, 5>> values;
    if (Outcome o = NominalValues(cells, names, correction, &values); !o.ok)
        return o;
    NominalResult out;
    QList<double> pointErrors;
    for (const auto &v : values) {
        // Reading minus nominal value. At 100 with readings 100.2, 99.7, 100.1 and 99.9 the
        // deviations are 0.2, -0.3, 0.1 and -0.1, so the point's error is -0.3.
        const QList<double> deviations = {v[1] - v[0], v[2] - v[0], v[3] - v[0], v[4] - v[0]};
        const double error = LargestMagnitude(deviations);
        pointErrors << error;
        out.errors << FormatFloat(format, error);
    }
    // Picked from the unrounded errors and formatted once, whereas the transition method compares
    // the rounded ones.
    out.maxError = FormatFloat(format, LargestMagnitude(pointErrors));
    *result = out;
    return {};
}

// --- transition-point method ---------------------------------------------------------------

QString *TransitionRow::field(const QString &name)
{
    // "bzd" + transition (1..4) + cycle (1..2)
    if (name.size() != 5 || !name.startsWith(QLatin1String("bzd")))
        return nullptr;
    // digitValue gives -1 for a character that is not a digit, so the range test rejects it too.
    // "bzd32" leads to bzd[2][1], the A1' input of the second cycle.
    const int a = name[3].digitValue(), c = name[4].digitValue();
    if (a < 1 || a > 4 || c < 1 || c > 2)
        return nullptr;
    return &bzd[a - 1][c - 1];
}

QList<TransitionRow> TransitionRows(const QList<double> &points,
                                    const std::function<double(double)> &referenceValue,
                                    const QString &format)
{
    QList<TransitionRow> rows;
    for (double p : points) {
        TransitionRow row;
        row.xsz = FormatFloat(format, p);
        row.dlz = FormatFloat(QStringLiteral("0.000"), referenceValue(p));
        // The order of these labels is the first index of bzd, and the grid rows and the inputs of
        // a computation follow it as well.
        row.zhd[0] = QStringLiteral("A1");
        row.zhd[1] = QStringLiteral("A2");
        row.zhd[2] = QStringLiteral("A1'");
        row.zhd[3] = QStringLiteral("A2'");
        rows << row;
    }
    return rows;
}

// Two steps per point and stroke. For two points, cycle 1 takes bzd11 and bzd21 at row 0, then at
// row 1, and on the way back bzd41 and bzd31 at row 1, then at row 0.
QList<RunStep> TransitionSteps(const QList<TransitionRow> &rows, const QString &format)
{
    QList<RunStep> steps;
    const QString up = QStringLiteral("上行程"), down = QStringLiteral("下行程");
    auto add = [&](int i, const QString &first, const QString &second, const QString &stroke) {
        double p = 0;
        const QString value = IsNumber(rows[i].xsz, &p) ? FormatFloat(format, p) : rows[i].xsz;
        steps << RunStep{i, first, stroke, value} << RunStep{i, second, stroke, value};
    };
    for (const QString &cycle : {QStringLiteral("1"), QStringLiteral("2")}) {
        for (int i = 0; i < rows.size(); ++i)
            add(i, QStringLiteral("bzd1") + cycle, QStringLiteral("bzd2") + cycle, up);
        // Downwards A2' comes before A1', the reverse of their order in the grid.
        for (int i = int(rows.size()) - 1; i >= 0; --i)
            add(i, QStringLiteral("bzd4") + cycle, QStringLiteral("bzd3") + cycle, down);
    }
    return steps;
}

namespace {

// An input of the transition grid: a number, else refused at its cell.
Outcome TransitionInput(const QString &text, int i, int t, int cycle, double *value)
{
    // A "-" is refused here like other text without a number; only the nominal method lets it
    // stand for the point.
    return IsNumber(text, value) ? Outcome{}
                                 : BadCell(TransitionNumberCells(), TransitionReadingRefusal(QString(), i, t, cycle), text);
}

} // namespace

// Works point by point and, on a failure, hands over the points finished so far with the maximum
// left unset, unlike the other two methods, which leave result untouched.
Outcome ComputeTransitionErrors(const QList<TransitionCells> &cells, const Correction &correction,
                                const QString &format, TransitionResult *result)
{
    static const QString names[4] = {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A1'"),
                                     QStringLiteral("A2'")};
    TransitionResult out;
    QList<double> errors;
    for (int i = 0; i < cells.size(); ++i) {
        const TransitionCells &c = cells[i];
        // A point with an input not taken stops here, as one with a typo does: the points
        // before keep their results. The reading named is inputs[t][cycle] as 2 t + cycle.
        NeededReadings needed;
        // The first missing input as one number: 5 splits into t = 2 and cycle = 1, which is A1'
        // of cycle Ⅱ.
        int reading = -1;
        for (int t = 0; t < 4; ++t)
            for (int cycle = 0; cycle < 2; ++cycle)
                if (!needed.need(c.inputs[t][cycle], {QStringLiteral("仪表显示值 ") + c.point.trimmed(),
                                                      (cycle == 0 ? QStringLiteral("Ⅰ ") : QStringLiteral("Ⅱ ")) + names[t]})
                    && reading < 0)
                    reading = 2 * t + cycle;
        if (!needed.complete()) {
            *result = out;
            return TransitionReadingRefusal(needed.message(), i, reading / 2, reading % 2);
        }
        double x = 0;
        double a[4][2];
        // The points before keep their results; the maximum is not written.
        if (!IsNumber(c.point, &x)) {
            *result = out;
            return BadCell(TransitionNumberCells(), Outcome::cellFailure(QString(), kTransitionTitleRows + 4 * i, 0),
                           c.point);
        }
        // All eight inputs are parsed before the first is corrected, so a typo is reported ahead
        // of a table lookup that fails.
        for (int t = 0; t < 4; ++t)
            for (int cycle = 0; cycle < 2; ++cycle)
                if (Outcome o = TransitionInput(c.inputs[t][cycle], i, t, cycle, &a[t][cycle]); !o.ok) {
                    *result = out;
                    return o;
                }
        for (int t = 0; t < 4; ++t)
            for (int cycle = 0; cycle < 2; ++cycle) {
                QString why;
                if (!correction.apply(a[t][cycle], &a[t][cycle], &why)) {
                    *result = out;
                    return TransitionReadingRefusal(why, i, t, cycle); // empty: the lookup has told the operator
                }
            }
        TransitionPointResult r;
        for (int cycle = 0; cycle < 2; ++cycle) {
            // Taken from the corrected values, as the errors below are.
            r.resolution[cycle][0] = FormatFloat(format, std::fabs(a[0][cycle] - a[1][cycle]));
            r.resolution[cycle][1] = FormatFloat(format, std::fabs(a[2][cycle] - a[3][cycle]));
        }
        for (int t = 0; t < 4; ++t) {
            // Standard value minus input, the opposite sense to the nominal method. With x = 100
            // and inputs 99.8 and 100.3 the two are 0.2 and -0.3, and -0.3 is kept; at equal size
            // the second cycle wins.
            const double first = x - a[t][0], second = x - a[t][1];
            const double error = MagnitudeGreater(first, second) ? first : second;
            r.errors[t] = FormatFloat(format, error);
            // The largest error is the largest of the errors as the grid shows them.
            double written = 0;
            ParseDecimal(r.errors[t], &written);
            errors << written;
        }
        out.points << r;
    }
    out.maxError = FormatFloat(format, LargestMagnitude(errors));
    *result = out;
    return {};
}

// --- set-point check ------------------------------------------------------------------------

Outcome CheckSwitchingReadings(const QList<SetPointCells> &cells)
{
    // Rows without a set point are skipped and demand no readings.
    NeededReadings needed;
    int cell = -1, reading = -1;
    for (int i = 0; i < cells.size(); ++i) {
        const SetPointCells &c = cells[i];
        if (IsBlank(c.setPoint))
            continue;
        const QString row = QStringLiteral("设定点 ") + c.setPoint.trimmed();
        // Both calls are made before either result is tested, so a row lacking both values reports
        // both.
        const bool upper = needed.need(c.upper, {row, QStringLiteral("上切换值")});
        const bool lower = needed.need(c.lower, {row, QStringLiteral("下切换值")});
        if ((!upper || !lower) && cell < 0) {
            cell = i;
            reading = upper ? 1 : 0; // 0 the upper switching value, 1 the lower
        }
    }
    return needed.complete() ? Outcome{} : SetPointReadingRefusal(needed.message(), cell, reading);
}

// The column is the grid's own, 0 for the set point, 1 and 2 for the switching values, and the
// added 1 skips the title row.
Outcome SetPointCellNumber(const QString &text, int setPoint, int column, double *value)
{
    return IsNumber(text, value) ? Outcome{}
                                 : BadCell(SetPointNumberCells(), Outcome::cellFailure(QString(), 1 + setPoint, column), text);
}

QList<RunStep> SetPointSteps(const QList<SetPointRow> &rows, const QString &format)
{
    QList<RunStep> steps;
    for (int i = 0; i < rows.size(); ++i) {
        double p = 0;
        const QString value = IsNumber(rows[i].sdd, &p) ? FormatFloat(format, p) : rows[i].sdd;
        // The upper switching value is taken before the lower one, point after point.
        steps << RunStep{i, QStringLiteral("bzd1"), QStringLiteral("上切换"), value}
              << RunStep{i, QStringLiteral("bzd2"), QStringLiteral("下切换"), value};
    }
    return steps;
}

Outcome ComputeSetPointErrors(const QList<SetPointCells> &cells, const QString &lc0Text, const QString &lc1Text,
                              const QString &resolutionText, const QString &coefficient, const QString &format,
                              SetPointResult *result)
{
    double lc0 = 0, lc1 = 0, resolution = 0, a = 0;
    if (Outcome o = readResolutionInputs(lc0Text, lc1Text, resolutionText, coefficient, &lc0, &lc1, &resolution, &a);
        !o.ok)
        return o;
    // Missing readings are reported before any cell is parsed, and only after the allowance inputs
    // have passed.
    const Outcome blank = CheckSwitchingReadings(cells);
    if (!blank.ok)
        return blank;
    SetPointResult out;
    // The coefficient's percentage of the range alone limits the switching difference; the
    // set-point error is allowed the resolution on top. For 0 to 400, coefficient 0.5 and
    // resolution 0.1 these are 2 and 2.1.
    const double span = a * 0.01 * (lc1 - lc0);
    out.allowedError = QStringLiteral("±") + GeneralNumberText(span + resolution);
    out.allowedSwitching = GeneralNumberText(span);
    for (const SetPointCells &c : cells) {
        if (IsBlank(c.setPoint)) {
            // Empty entries keep both lists in step with the rows, so index i of a result still
            // belongs to cell i.
            out.setPointErrors << QString();
            out.switchingDifferences << QString();
            continue;
        }
        double b = 0, up = 0, down = 0;
        // The index comes from the element's address, so c must stay a reference into cells; a
        // copy would make the subtraction meaningless.
        const int row = int(&c - cells.constData());
        for (const auto &[text, column, value] : {std::tuple{&c.setPoint, 0, &b}, {&c.upper, 1, &up}, {&c.lower, 2, &down}})
            if (Outcome o = SetPointCellNumber(*text, row, column, value); !o.ok)
                return o;
        // The error is the mean of both switching values minus the set point. With 100.4 and 99.8
        // at 100 it is 100.1 - 100 = 0.1, and the switching difference is 0.6.
        out.setPointErrors << FormatFloat(format, (up + down) / 2 - b);
        out.switchingDifferences << FormatFloat(format, std::fabs(up - down));
    }
    *result = out;
    return {};
}

} // namespace indicator
