/*
 * Turns the text of a flow-totalizer record and its companion instruments into numbers, signals
 * and medium properties, or into a refusal that names the field or cell at fault.
 * LocateCompanionRows picks the companions by role, CheckCompensationRanges vets their ranges, and
 * the signal functions then map a quantity onto a companion's output. Density and enthalpy lookups
 * go through FlowLookups and come back as a StateProperty, from which NoValueMessage words a miss.
 * Most operations return an Outcome and write their result through a pointer, so the result counts
 * only when the Outcome is ok. Nothing here keeps changing state between calls: the shared tables
 * of labels and columns are constant.
 */
#include "totalizer_math.h"

#include "flow_lookups.h"
#include "gas_composition.h"
#include "heat_coefficient.h"
#include "if97.h"
#include "instantaneous_math.h"
#include "numtext.h"
#include "publicfun.h"
#include "reftables.h"
#include "steam_tables.h"

#include <QHash>

#include <cmath>

namespace flow {

namespace {

// The orifice calculators give this when the value under the root is not positive or the result is
// not finite; it carries no field name, as their inputs are not record fields.
const QString kCalculationFault = QStringLiteral("数据计算有误，请确认数据！");

} // namespace

// On a heat totalizer the supply temperature takes the slot that pressure has on other kinds, so
// callers can treat the two alike; TemperatureRole does the same with the return temperature.
QString PressureRole(const TotalizerFields &f)
{
    return f.heatKind() ? kSupplyRole : kPressureOnly;
}

QString TemperatureRole(const TotalizerFields &f)
{
    return f.heatKind() ? kReturnRole : kTemperatureOnly;
}

bool ReadNumber(const QString &text, double *value)
{
    return ParseDecimal(text.trimmed(), value);
}

bool IsUnused(const QString &text)
{
    return text.trimmed() == kUnused;
}

QString Fixed3(double value)
{
    return FormatFloat(QStringLiteral("0.000"), value);
}

QString Fixed4(double value)
{
    return FormatFloat(QStringLiteral("0.0000"), value);
}

// The two characters are shared by the thermocouple (热电偶) and resistance thermometer (热电阻) names,
// so one substring test catches both; CompanionSignal tells them apart later.
bool CompanionRange::bySensorTable() const
{
    return signalName.contains(QStringLiteral("热电"));
}

// Scans the list once for each role and stops at the first match, so a later companion with the
// same role is ignored. A range that fails to parse does not stop the search: the row still counts
// as found, with rangesRead false and the faulty text kept in typo.
CompanionRows LocateCompanionRows(const QList<Companion> &companions, const QString &recordLc1)
{
    CompanionRows rows;
    const auto locate = [&companions](CompanionRange &range, const QStringList &roles) {
        for (int i = 0; i < companions.size(); ++i) {
            const Companion &c = companions[i];
            if (!roles.contains(c.lx))
                continue;
            range.row = i;
            range.signalName = c.tdxh;
            range.unit = c.lcdw;
            range.signalUnit = c.scxhlcdw;
            // The four reads are separate statements, not one && chain, so that a bad first end
            // does not leave the later ends unread.
            const bool a = ReadNumber(c.lc0, &range.lc0), b = ReadNumber(c.lc1, &range.lc1);
            const bool s = ReadNumber(c.scxhlc0, &range.s0), t = ReadNumber(c.scxhlc1, &range.s1);
            range.rangesRead = a && b && s && t;
            range.typo = CompanionRangeTypo(c);
            return;
        }
    };
    locate(rows.flow, {kFlowRole});
    locate(rows.pressure, {kPressureOnly, kSupplyRole});
    locate(rows.temperature, {kTemperatureOnly, kReturnRole});
    double lc1 = 0;
    const double span = rows.flow.s1 - rows.flow.s0;
    // Flow per unit of signal: an upper range value of 160 on a 4 to 20 signal gives 160 / 16 =
    // 10. Without a flow companion both signal ends are 0, so the span test also covers that case
    // and the factor stays 0.
    if (ReadNumber(recordLc1, &lc1) && span != 0)
        rows.flowSignalFactor = lc1 / span;
    return rows;
}

// Blank ends are passed over here because a blank is a missing entry, not a typo; the caller's own
// message covers it.
QString CompanionRangeTypo(const Companion &c, bool signalRange)
{
    // The quantity range must stay ahead of the signal range, as the loop drops the last two
    // entries when signalRange is false.
    const std::pair<const QString *, const QString *> ends[] = {{&c.lc0, &kCompanionRangeLabel},
                                                                {&c.lc1, &kCompanionRangeLabel},
                                                                {&c.scxhlc0, &kCompanionSignalRangeLabel},
                                                                {&c.scxhlc1, &kCompanionSignalRangeLabel}};
    for (int i = 0; i < (signalRange ? 4 : 2); ++i) {
        const auto &[text, label] = ends[i];
        double value = 0;
        if (!IsBlank(*text) && !ReadNumber(*text, &value))
            return QStringLiteral("配套仪表页面中类型为“%1”的仪表，").arg(c.lx)
                   + gridtexts::FieldNotANumberMessage(*label, *text);
    }
    return QString();
}

// The typo is empty when the ends are merely blank, and then the message stands alone.
Outcome CompanionRangeRefusal(const CompanionRange &row, const QString &message)
{
    return Outcome::fieldFailure(message + row.typo, QStringLiteral("szwd_sublljspt"));
}

QString MissingRoleMessage(const QString &role)
{
    return QStringLiteral("请在配套仪表页面上输入类型为“%1”的配套仪表！").arg(role);
}

// A companion that is absent passes, since only the operation needing it can tell whether that
// matters; the signal functions report it then. They do not look at rangesRead themselves, so this
// check has to run first, or an unread end would enter the interpolation as 0. Pressure is
// reported before temperature when both are bad.
Outcome CheckCompensationRanges(const CompanionRows &rows)
{
    if (rows.pressure.found() && !rows.pressure.rangesRead)
        return CompanionRangeRefusal(rows.pressure, QStringLiteral("请输入正确的压力补偿量程！"));
    if (rows.temperature.found() && !rows.temperature.rangesRead)
        return CompanionRangeRefusal(rows.temperature, QStringLiteral("请输入正确的温度补偿量程！"));
    return {};
}

// Interpolates between the range ends: 0.8 on a range of 0 to 1.6 with a 4 to 20 signal gives 4 +
// 0.8 × 16 / 1.6 = 12. A quantity outside the range is extrapolated, not clamped. The equal-ends
// test guards the division.
Outcome LinearSignalOf(const CompanionRange &row, const QString &role, double v, double *signal)
{
    if (!row.found())
        return Outcome::fieldFailure(MissingRoleMessage(role), QStringLiteral("szwd_sublljspt"));
    if (row.lc1 == row.lc0)
        return Outcome::fieldFailure(QStringLiteral("请输入正确的压力补偿量程！"), QStringLiteral("szwd_sublljspt"));
    *signal = row.s0 + (v - row.lc0) * (row.s1 - row.s0) / (row.lc1 - row.lc0);
    return {};
}

// Wraps CompanionSignal with the missing-role check and the wording of its failures. The Outcome
// can fail with an empty message, so callers must go by ok and not by whether there is text.
Outcome CompensationSignalOf(const CompanionRange &row, const QString &role, double v, const FlowLookups &lookups,
                             int point, int column, double *signal)
{
    if (!row.found())
        return Outcome::fieldFailure(MissingRoleMessage(role), QStringLiteral("szwd_sublljspt"));
    QString refusal;
    if (CompanionSignal(row, v, lookups, signal, &refusal))
        return {};
    // A quantity beyond the sensor table is refused by the table's lookup; a table that cannot
    // be read has been reported by the table, so nothing more is said; a range without a span
    // has no signal.
    const QString message = !refusal.isEmpty()   ? refusal
                            : row.bySensorTable() ? QString()
                                : (role == kPressureOnly || role == kSupplyRole ? QStringLiteral("请输入正确的压力补偿量程！")
                                                                                : QStringLiteral("请输入正确的温度补偿量程！"));
    // A negative point means the quantity belongs to no grid row, so the refusal goes to the
    // companion list instead of a cell.
    return point < 0 ? Outcome::fieldFailure(message, QStringLiteral("szwd_sublljspt"))
                     : Outcome::cellFailure(message, point, column);
}

// On failure the signal is left as it was. An unfound row needs no test of its own: its default
// ranges are equal and its name is empty, so it falls through to the span check and returns false.
bool CompanionSignal(const CompanionRange &row, double v, const FlowLookups &lookups, double *signal,
                     QString *refusal)
{
    if (row.bySensorTable()) {
        // The flag is true for a thermocouple name and false for the other sensor names, which
        // bySensorTable has limited to those containing 热电.
        const ReferenceTableResult r = lookups.ReferenceValueAt(
            GraduationOfSignal(row.signalName), row.signalName.contains(QStringLiteral("热电偶")), v);
        if (!r.found()) {
            if (refusal)
                *refusal = r.refusalSaying(QStringLiteral("无法计算补偿信号"));
            return false;
        }
        *signal = r.value;
        return true;
    }
    if (row.lc1 == row.lc0)
        return false;
    *signal = row.s0 + (v - row.lc0) * (row.s1 - row.s0) / (row.lc1 - row.lc0);
    return true;
}

// Both steps can apply: 3.6 t/h in "kg/s" becomes 3600 and then 1, while "t/h" leaves the number
// alone. The unit is matched by substring, so a lower-case s anywhere in its text counts as per
// second.
double ScaleToFlowUnit(const QString &flowUnit, double x)
{
    if (flowUnit.contains(QStringLiteral("kg")))
        x *= 1000;
    if (flowUnit.contains(QLatin1Char('s')))
        x /= 3600;
    return x;
}

// For example 0.5 MJ/s in "GJ/h" is 0.5 / 1000 × 3600 = 1.8. With perHour false the time part of
// the unit is ignored and only the energy prefix is scaled.
double ScaleToHeatUnit(const QString &heatUnit, bool perHour, double x)
{
    if (heatUnit.contains(QStringLiteral("GJ")))
        x /= 1000;
    if (perHour && heatUnit.contains(QLatin1Char('h')))
        x *= 3600;
    return x;
}

// A unit without a slash comes back whole.
QString TotalUnit(const QString &flowUnit)
{
    return flowUnit.section(QLatin1Char('/'), 0, 0);
}

// Blank and mistyped text both give 0 here, so this suits only callers that need not tell them
// from a real zero; ReadField makes that distinction.
double NumberOrZero(const QString &text)
{
    double value = 0;
    return ReadNumber(text, &value) ? value : 0;
}

// The pointer leads into the caller's own Companion, so it serves for writing as well as reading
// and is valid only as long as that object. An unknown column gives null, which the caller has to
// test.
QString *CompanionField(Companion &c, const QString &column)
{
    static const QHash<QString, QString Companion::*> members = {
        {"mc", &Companion::mc},         {"lc0", &Companion::lc0},         {"lc1", &Companion::lc1},
        {"lcdw", &Companion::lcdw},     {"lc", &Companion::lc},           {"scxh", &Companion::scxh},
        {"scxhlc0", &Companion::scxhlc0}, {"scxhlc1", &Companion::scxhlc1}, {"scxhlcdw", &Companion::scxhlcdw},
        {"scxhlc", &Companion::scxhlc}, {"jddj", &Companion::jddj},       {"td", &Companion::td},
        {"tdxh", &Companion::tdxh},     {"lx", &Companion::lx}};
    const auto it = members.constFind(column);
    return it == members.constEnd() ? nullptr : &(c.*(*it));
}

// Compares the class as a number, not as text, so "0.2" and "0.20级" find the same entry. A valid
// number that is not one of the listed classes also keeps the current text.
QString PermissibleErrorText(const QString &jddj, const QString &current)
{
    // The class as a number, perhaps with its "级" ("0.5", "1.0级"): a typo ("0.O5") is no
    // class and leaves the allowance as it was, never the class its digits make.
    double value = 0;
    if (!ParseQuantity(jddj, {QStringLiteral("级")}, &value))
        return current;
    static const QList<QPair<double, QString>> texts = {
        {0.05, QStringLiteral("±0.05%")}, {0.1, QStringLiteral("±0.10%")}, {0.2, QStringLiteral("±0.20%")},
        {0.5, QStringLiteral("±0.50%")},  {1.0, QStringLiteral("±1.00%")}};
    for (const auto &[cls, text] : texts)
        if (SameDecimal(value, cls))
            return text;
    return current;
}

// The position in this array is the component's index everywhere below: in the cells, in the
// percent array and in refusals. Reordering it would attach messages to the wrong gas.
const char *const kGasComponentNames[kGasComponents] = {"CO2",     "N2",      "H2",      "CO",    "CH4",   "C2H6",
                                                        "C3H8",    "i-C4H10", "n-C4H10", "i-C5H12", "n-C5H12",
                                                        "C6H14",   "C7H16",   "C8H18",   "H2O",   "H2S",   "O2"};

QString CompositionNotANumber(int component, const QString &text)
{
    return QStringLiteral("天然气组分“%1”的值“%2”不是有效的数字！")
        .arg(QLatin1String(kGasComponentNames[component]), text.trimmed());
}

gridtexts::NumberCells CompositionNumberCells()
{
    // Row 1 holds the shares, column 0 the row's title.
    QList<int> columns;
    // Shifted by one past the title column, so CO2 is in column 1 and O2 in column 17; the two
    // callbacks below subtract the one again.
    for (int i = 0; i < kGasComponents; ++i)
        columns << i + 1;
    return {gridtexts::ColumnsFrom(1, columns),
            [](int, int column) {
                return QStringLiteral("天然气组分“%1”").arg(QLatin1String(kGasComponentNames[column - 1]));
            },
            {},
            {},
            [](int, int column, const QString &text) { return CompositionNotANumber(column - 1, text); }};
}

// Checks in a fixed order: text that is no number, a wholly blank table, a negative share, then
// the sum. The composition is written only after all of them pass.
Outcome CompositionFromCells(const QStringList &cells, aga8::Composition *x)
{
    // A component of -1 means the refusal concerns the table as a whole and not one column.
    const auto refuse = [](const QString &message, int component) {
        Outcome o = Outcome::fieldFailure(message, kGasTable);
        o.column = component;
        return o;
    };
    // Zero-initialised so that blank cells, and entries past the end of a short list, count as 0
    // in the sum.
    std::array<double, aga8::kListedComponents> percent{};
    bool any = false;
    for (int i = 0; i < kGasComponents; ++i) {
        const QString text = i < cells.size() ? cells[i].trimmed() : QString();
        any = any || !text.isEmpty();
        if (!text.isEmpty() && !ReadNumber(text, &percent[size_t(i)]))
            return refuse(CompositionNotANumber(i, text), i);
    }
    // A new record's composition is blank: no gas to compute a density of.
    if (!any)
        return refuse(QStringLiteral("“天然气组分”表尚未输入，请在“配套仪表、通道设定”页输入天然气各组分的摩尔百分数！"), -1);
    const gascomposition::Check check = gascomposition::CheckListed(percent, true);
    // The index can be used on cells directly, because only a share read from a cell can be
    // negative; the ones missing from the list are 0.
    if (check.fault == gascomposition::Check::Negative)
        return refuse(QStringLiteral("“天然气组分”表中“%1”的值“%2”为负数，组分不能为负！")
                          .arg(QLatin1String(kGasComponentNames[check.index]), cells[check.index].trimmed()),
                      check.index);
    if (check.fault == gascomposition::Check::Sum)
        return refuse(QStringLiteral("“天然气组分”表的摩尔百分数合计为%1，必须为100（允许偏差±%2）！")
                          .arg(GeneralNumberText(RoundDecimal(check.sum, 6)),
                               GeneralNumberText(gascomposition::kPercentTolerance)),
                      -1);
    // The record keeps mole per cent; AGA 8 takes fractions.
    *x = aga8::CompositionFromListed(percent, true);
    return {};
}

namespace {

// Links a column name to its member, to the words the operator sees, and to whether the field sits
// on the page a refusal must bring forward.
struct FieldLabel {
    const char *field;
    QString TotalizerFields::*member;
    const char *place;
    const char *label;
    bool firstPage;
};

// A field that a computation reads through ReadField or ReadRangeFields needs a row here: without
// one FieldText yields an empty string, and the field is refused as not entered whatever it holds.
const FieldLabel kFieldLabels[] = {
    {"lc1", &TotalizerFields::lc1, "基本信息", "量程上限", true},
    {"jdff", &TotalizerFields::jdff, "基本信息", "差压上限", true},
    {"zdyxwc", &TotalizerFields::zdyxwc, "基本信息", "大气压力", true},
    {"bd0", &TotalizerFields::bd0, "基本信息", "标况压缩因子Zn", true},
    {"ybxs", &TotalizerFields::ybxs, "基本信息", "仪表系数", true},
    {"jyy", &TotalizerFields::jyy, "基本信息", "工况压力", true},
    {"jcr", &TotalizerFields::jcr, "基本信息", "工况温度", true},
    {"sz0", &TotalizerFields::sz0, "工作状态参数", "工作流量(输入信号)", false},
    {"sz6", &TotalizerFields::sz6, "工作状态参数", "压力补偿", false},
    {"sz5", &TotalizerFields::sz5, "工作状态参数", "温度补偿", false},
    {"l1xh", &TotalizerFields::l1xh, "累积流量", "输入信号", false},
    {"l1sj", &TotalizerFields::l1sj, "累积流量", "积算时间", false},
    {"l2xh", &TotalizerFields::l2xh, "累积热量", "输入信号", false},
    {"l2wd2", &TotalizerFields::l2wd2, "累积热量", "温度1", false},
    {"l2wd1", &TotalizerFields::l2wd1, "累积热量", "温度2", false},
    {"l2jssj", &TotalizerFields::l2jssj, "累积热量", "积算时间", false},
    {"scxh1", &TotalizerFields::scxh1, "辅助检测", "输出信号下限", false},
    {"scxh2", &TotalizerFields::scxh2, "辅助检测", "输出信号上限", false},
    {"bssrxx", &TotalizerFields::bssrxx, "辅助检测", "变送源下限", false},
    {"bssrsx", &TotalizerFields::bssrsx, "辅助检测", "变送源上限", false},
};

const FieldLabel *fieldLabel(const QString &field)
{
    for (const FieldLabel &l : kFieldLabels)
        if (field == QLatin1String(l.field))
            return &l;
    return nullptr;
}

} // namespace

// Some labels depend on the record. The working-state slots take supply and return names in
// supply/return mode, and l2wd2 is a pressure unless the totalizer is of the heat kind. A field
// without a row is quoted by its column name.
QString FieldName(const TotalizerFields &f, const QString &field)
{
    const FieldLabel *l = fieldLabel(field);
    if (!l)
        return QStringLiteral("“%1”").arg(field);
    QString label = QString::fromUtf8(l->label);
    // Supply and return compensation keep the supply and return temperatures there.
    const bool supplyReturn = CompensationModeOf(f.fdh) == kSupplyReturn;
    if (supplyReturn && field == QLatin1String("sz6"))
        label = QStringLiteral("供温补偿");
    else if (supplyReturn && field == QLatin1String("sz5"))
        label = QStringLiteral("回温补偿");
    else if (field == QLatin1String("l2wd2") && !f.heatKind())
        label = QStringLiteral("压力");
    return QString::fromUtf8(l->place) + QStringLiteral("的“") + label + QStringLiteral("”");
}

// An unlisted field still gives a refusal, only without asking for the first page.
Outcome FieldRefusal(const QString &message, const QString &field)
{
    const FieldLabel *l = fieldLabel(field);
    return Outcome::fieldFailure(message, field, l && l->firstPage);
}

QString FieldText(const TotalizerFields &f, const QString &field)
{
    const FieldLabel *l = fieldLabel(field);
    return l ? f.*(l->member) : QString();
}

// Blank and malformed text get different messages, since the operator has to do different things
// about them.
Outcome ReadField(const TotalizerFields &f, const QString &field, double *value)
{
    const QString text = FieldText(f, field);
    if (ReadNumber(text, value))
        return {};
    const QString name = FieldName(f, field);
    return FieldRefusal(IsBlank(text) ? gridtexts::NotEnteredMessage(name) : gridtexts::NotANumberMessage(name, text),
                        field);
}

// Reads the low end first and stops at the first failure, so low may already be written when high
// is refused. It does not compare the two ends; order and span are left to the caller.
Outcome ReadRangeFields(const TotalizerFields &f, std::pair<const char *, const char *> fields, const QString &message,
                        double *low, double *high)
{
    const std::pair<QString, double *> ends[] = {{QString::fromLatin1(fields.first), low},
                                                 {QString::fromLatin1(fields.second), high}};
    for (const auto &[field, value] : ends) {
        const QString text = FieldText(f, field);
        if (!ReadNumber(text, value))
            return FieldRefusal(
                IsBlank(text) ? message : message + gridtexts::NotANumberMessage(FieldName(f, field), text), field);
    }
    return {};
}

namespace {

const QString kIf97 = QStringLiteral("水和水蒸气物性（IAPWS-IF97）");
const QString kSteamTables = QStringLiteral("水蒸气表");
const QString kWaterTables = QStringLiteral("水的物性表");
const QString kAga8 = QStringLiteral("天然气物性（AGA 8）");

// The finite test matters most for the enthalpies: a NaN passes their "not 0" check and would
// otherwise count as a value.
StateProperty valued(double value, bool ok, bool secondInput, const QString &source)
{
    StateProperty p;
    p.value = value;
    p.ok = ok && std::isfinite(value);
    p.secondInput = secondInput;
    p.source = source;
    return p;
}

} // namespace

// A density that is not above 0 means no value. The miss is laid to the temperature when that is
// outside coverage, otherwise to the pressure.
StateProperty If97DensityAt(const FlowLookups &lookups, double p, double t)
{
    const double rho = lookups.WaterSteamDensity(p, t);
    return valued(rho, rho > 0, !If97TemperatureCovered(t), kIf97);
}

StateProperty SteamTableDensityAt(const FlowLookups &lookups, double p, double t)
{
    const double rho = lookups.SteamDensity(p, t);
    // Saturated steam by temperature (p = 0) or by pressure (t = 0) has one input; superheated
    // steam lays a miss to the temperature outside the tables' limits, else to the pressure.
    const bool second = p == 0 || (t != 0 && !steamtables::SuperheatedTemperatureCovered(t));
    return valued(rho, rho > 0, second, kSteamTables);
}

// The tables are consulted only when IF97 has no value, and at their own state, which may differ
// from (p, t). If they miss as well, the source names both routines, while secondInput is judged
// on the table state alone.
StateProperty SuperheatedDensityAt(const FlowLookups &lookups, double p, double t, double tableP, double tableT)
{
    const StateProperty byIf97 = If97DensityAt(lookups, p, t);
    if (byIf97.ok)
        return byIf97;
    StateProperty byTables = SteamTableDensityAt(lookups, tableP, tableT);
    byTables.source = kIf97 + QStringLiteral("及") + kSteamTables;
    return byTables;
}

// A miss is laid to the second input, the temperature, whatever the pressure was;
// WaterTableEnthalpyAt does the same.
StateProperty WaterTableDensityAt(const FlowLookups &lookups, double p, double t)
{
    const double rho = lookups.WaterDensity(p, t);
    return valued(rho, rho > 0, true, kWaterTables);
}

// The temperature comes before the pressure here, unlike in the functions above. It is converted
// to kelvin, 20 ℃ becoming 293.15, and the range tests use that converted value.
StateProperty NaturalGasDensityAt(const FlowLookups &lookups, const aga8::Composition &x, double t, double p)
{
    const double T = t + 273.15;
    const double rho = lookups.NaturalGasDensity(x, T, p);
    StateProperty property = valued(rho, rho > 0, !aga8::TemperatureInRange(T), kAga8);
    // Separates a failed solution inside the permitted range from a state outside it, so that
    // NoValueMessage does not call a permitted state out of range.
    property.noSolution = !property.ok && aga8::InRange(T, p);
    return property;
}

// The tables hold no enthalpy of exactly 0 (their first rows lie above it): 0 is no value.
StateProperty SteamTableEnthalpyAt(const FlowLookups &lookups, double p, double t)
{
    const double h = lookups.SteamEnthalpy(p, t);
    const bool second = p == 0 || (t != 0 && !steamtables::SuperheatedTemperatureCovered(t));
    return valued(h, h != 0, second, kSteamTables);
}

StateProperty WaterTableEnthalpyAt(const FlowLookups &lookups, double p, double t)
{
    const double h = lookups.WaterEnthalpy(p, t);
    return valued(h, h != 0, true, kWaterTables);
}

// When the supply temperature is covered, a miss must come from the return temperature, hence the
// second input; otherwise the supply is named.
StateProperty HeatCoefficientAt(const FlowLookups &lookups, double supply, double ret)
{
    const double k = lookups.HeatCoefficient(supply, ret);
    return valued(k, k > 0, heatcoeff::SupplyCovered(supply), QStringLiteral("热系数表"));
}

// All texts go into a single arg call, which substitutes them in one pass, so a "%1" typed by the
// operator is not taken for a placeholder.
QString NoValueMessage(const QString &inputName, const QString &inputText, const StateProperty &property,
                       const QString &state, const QString &quantity)
{
    if (property.noSolution)
        return QStringLiteral("%1“%2”：%3在该状态（%4）下求不出%5！")
            .arg(inputName, inputText.trimmed(), property.source, state, quantity);
    return QStringLiteral("%1“%2”超出%3的计算范围（%4），无法求得%5！")
        .arg(inputName, inputText.trimmed(), property.source, state, quantity);
}

// Rounding to ten decimals hides binary residue: 0.7 + 0.1 is held as 0.7999999999999999 and is
// shown as 0.8.
QString PressureTemperatureText(double p, double t)
{
    return QStringLiteral("压力 %1 MPa，温度 %2 ℃").arg(GeneralNumberText(RoundDecimal(p, 10)),
                                                        GeneralNumberText(RoundDecimal(t, 10)));
}

QString SupplyReturnText(double supply, double ret)
{
    return QStringLiteral("供温 %1 ℃，回温 %2 ℃").arg(GeneralNumberText(RoundDecimal(supply, 10)),
                                                      GeneralNumberText(RoundDecimal(ret, 10)));
}

// Called once a standard flow has already failed, to find the reason; it always returns a failure.
// Faults of the record's own fields come first, as they spoil every signal alike. Otherwise
// atSignal supplies the place to point at, and only its ok flag and message are replaced.
Outcome FlowFormulaFault(const TotalizerFields &f, double k, double jdff, double x, double lo,
                         const QString &signalName, const Outcome &atSignal)
{
    const QString meter = f.fbl.trimmed();
    if (meter == kVortex && k == 0)
        return FieldRefusal(FieldName(f, QStringLiteral("ybxs")) + QStringLiteral("为0，无法计算标准流量！"),
                            QStringLiteral("ybxs"));
    if (meter == kOrifice && jdff < 0)
        return FieldRefusal(FieldName(f, QStringLiteral("jdff")) + QStringLiteral("为负数，无法计算标准流量！"),
                            QStringLiteral("jdff"));
    Outcome o = atSignal;
    o.ok = false;
    o.message = meter == kOrifice && x < lo
                    ? signalName + QStringLiteral("低于流量信号的下限，无法计算节流装置的标准流量！")
                    : signalName + QStringLiteral("无法计算出标准流量，请检查该值及流量系数！");
    return o;
}

// With Δp 2.5, density 4 and Qmax 200 the root is √10000 = 100 and K is 2. The test is written as
// a negation so that NaN is refused along with zero and negative products.
Outcome OrificeCoefficient(double dp, double density, double qmax, double *k)
{
    const double under = dp * density * 1000;
    if (!(under > 0))
        return Outcome::fieldFailure(kCalculationFault, QString());
    *k = qmax / std::sqrt(under);
    return {};
}

// A beta of 1 or more makes the value under the root zero or negative and is refused before the
// division. The finite test afterwards catches overflow or NaN from the other inputs; k has been
// written by then, so it must not be used on failure.
Outcome OrificeReferenceCoefficient(double c, double epsilon, double d, double pi, double beta, double *k)
{
    const double under = 1 - std::pow(beta, 4);
    if (!(under > 0))
        return Outcome::fieldFailure(kCalculationFault, QString());
    *k = pi * (std::sqrt(2.0) / 4) * d * d * c * epsilon / std::sqrt(under) * 3.6;
    if (!std::isfinite(*k))
        return Outcome::fieldFailure(kCalculationFault, QString());
    return {};
}

// The three vortex functions are one relation solved for each term, 3600 being the seconds in an
// hour: Q = 100 and K = 720 give f = 20, and VortexFlow and VortexCoefficient lead back to 100 and
// 720.
double VortexFrequency(double q, double k)
{
    return q * k / 3600;
}

// Here K is the divisor, and in VortexCoefficient it is Q, so each refuses a zero in its own
// divisor and leaves the output untouched.
Outcome VortexFlow(double f, double k, double *q)
{
    if (k == 0)
        return Outcome::fieldFailure(QStringLiteral("流量系数不能为零！"), QString());
    *q = f * 3600 / k;
    return {};
}

Outcome VortexCoefficient(double f, double q, double *k)
{
    if (q == 0)
        return Outcome::fieldFailure(QStringLiteral("流量不能为零！"), QString());
    *k = f / q * 3600;
    return {};
}

// Built on the first call and shared afterwards. A member added to TotalizerFields needs an entry
// here too, or TotalizerFieldsFrom leaves it empty.
const QList<QPair<const char *, QString TotalizerFields::*>> &TotalizerFieldColumns()
{
    using F = TotalizerFields;
    static const QList<QPair<const char *, QString F::*>> columns = {
        {"fbl", &F::fbl},         {"xxhqcc", &F::xxhqcc},   {"jiezhi", &F::jiezhi},   {"fdh", &F::fdh},
        {"bd1", &F::bd1},         {"lc1", &F::lc1},         {"jdff", &F::jdff},       {"zdyxwc", &F::zdyxwc},
        {"bd0", &F::bd0},         {"ybxs", &F::ybxs},       {"jyy", &F::jyy},         {"jcr", &F::jcr},
        {"ezhi", &F::ezhi},       {"xxhqc", &F::xxhqc},     {"jddj", &F::jddj},       {"hjwd", &F::hjwd},
        {"yxwc", &F::yxwc},       {"sjzdwc", &F::sjzdwc},   {"sz0", &F::sz0},         {"sz5", &F::sz5},
        {"sz6", &F::sz6},         {"ljllyl", &F::ljllyl},   {"ljllwd", &F::ljllwd},   {"ljrlyl", &F::ljrlyl},
        {"ljrlwd1", &F::ljrlwd1}, {"l1xh", &F::l1xh},       {"l1sj", &F::l1sj},       {"l1bzz", &F::l1bzz},
        {"l1csz", &F::l1csz},     {"l1zzz", &F::l1zzz},     {"l1cz", &F::l1cz},       {"l1wc", &F::l1wc},
        {"fzr", &F::fzr},         {"sz1", &F::sz1},         {"l2xh", &F::l2xh},       {"l2wd2", &F::l2wd2},
        {"l2wd1", &F::l2wd1},     {"l2jssj", &F::l2jssj},   {"l2bzzzl", &F::l2bzzzl}, {"l2bzz", &F::l2bzz},
        {"l2csz", &F::l2csz},     {"l2zzz", &F::l2zzz},     {"l2cz", &F::l2cz},       {"l2wc", &F::l2wc},
        {"sz2", &F::sz2},         {"sz3", &F::sz3},         {"bssrxh", &F::bssrxh},   {"bssrxx", &F::bssrxx},
        {"bssrsx", &F::bssrsx},   {"scxh1", &F::scxh1},     {"scxh2", &F::scxh2},     {"scxhyl1", &F::scxhyl1},
        {"scxhwd1", &F::scxhwd1}, {"sz4", &F::sz4},         {"jydz", &F::jydz}};
    return columns;
}

// Asks the reader once for each listed column and copies the text as it comes, without trimming or
// checking; that is left to the readers of the single fields.
TotalizerFields TotalizerFieldsFrom(const derivation::FieldText &text)
{
    TotalizerFields f;
    for (const auto &[column, member] : TotalizerFieldColumns())
        f.*member = text(QLatin1String(column));
    return f;
}

} // namespace flow
