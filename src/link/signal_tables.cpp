// The signal types each calibrator family and each module kind offers. Kept as tables in
// one place: the rows are what the instruments' firmware accepts, and the order is the
// order of the type combos the operator sees.
#include "calibrator_state.h"

#include <QStringView>

#include <initializer_list>

namespace {

// --- QK41X family ----------------------------------------------------------------------------
// Models "416", "418", "417", "412" and "414" have the wider voltage and current ranges.
bool isWideRangeModel(const QString &model)
{
    // The list is built once, on the first call, and the match is on the whole model code: "416"
    // is wide, while "416X" or any other code starting with "41" falls back to the narrow ranges.
    static const QStringList wide{"416", "418", "417", "412", "414"};
    return wide.contains(model);
}

// Both ends are in the unit of the row that holds the range, so {0, 30.0999} in a mA row is
// milliamperes.
struct Range {
    double min;
    double max;
};

// One row can feed both lists. A nullptr name, not an empty range, is what keeps a row out of a
// list, so a new type needs a name on each side where it is to be offered. Frequency takes
// separate rows because output names two wave forms (codes 6 and 7) while measurement has one "Hz"
// with code 6. Types whose range does not depend on the model repeat the same numbers in the
// normal and the wide field.
struct FamilyBRow {
    const char *outputName; // nullptr: not an output type
    const char *measureName; // nullptr: not a measurement type
    const char *unit;
    int code;
    Range output;
    Range outputWide;
    Range measure;
    Range measureWide;
};

// A placeholder range, not a mark of absence: the pressure row and the "通道关" entry are offered
// with it, so their limits are both 0.
constexpr Range kNone{0, 0};

// clang-format off
const FamilyBRow kFamilyB[] = {
    {"V", "DC V", "V", 1, {-10.99999, 10.99999}, {-10.99999, 24}, {-59.9999, 59.999}, {-300, 300}},
    {"mV", "DC mV", "mV", 2, {-109.9999, 109.9999}, {-109.9999, 109.9999}, {-119.9999, 119.9999}, {-119.9999, 119.9999}},
    {"mA无源", "mA无源", "mA", 4, {0, 30.0999}, {0, 55}, {-23.9999, 23.9999}, {-119.999, 119.999}},
    {"mA+24V", "mA+24V", "mA", 9, {0, 30.0999}, {0, 55}, {-23.9999, 23.9999}, {-119.999, 119.999}},
    {"Ω", "Ω", "Ω", 5, {0, 4000}, {0, 4000}, {0, 4000}, {0, 4000}},
    {"Hz 方波", nullptr, "Hz", 6, {0, 54999.9}, {0, 54999.9}, kNone, kNone},
    {"Hz 正弦波", nullptr, "Hz", 7, {0, 54999.9}, {0, 54999.9}, kNone, kNone},
    {nullptr, "Hz", "Hz", 6, kNone, kNone, {0, 599999}, {0, 599999}},
    {nullptr, "AC V 交流", "V", 13, kNone, kNone, {0, 300}, {0, 300}},
    {"脉冲", "脉冲", "个", 8, {1, 999999}, {1, 999999}, {0, 999999}, {0, 999999}},
    {"热电偶 S", "热电偶 S", "℃", 17, {-20, 1768}, {-20, 1768}, {-35, 1768}, {-35, 1768}},
    {"热电偶 R", "热电偶 R", "℃", 18, {-20, 1768}, {-20, 1768}, {-35, 1768}, {-35, 1768}},
    {"热电偶 B", "热电偶 B", "℃", 19, {600, 1820}, {600, 1820}, {0, 1820}, {0, 1820}},
    {"热电偶 K", "热电偶 K", "℃", 20, {-250, 1372}, {-250, 1372}, {-210, 1372}, {-210, 1372}},
    {"热电偶 N", "热电偶 N", "℃", 21, {-200, 1300}, {-200, 1300}, {-205, 1300}, {-205, 1300}},
    {"热电偶 E", "热电偶 E", "℃", 22, {-250, 1000}, {-250, 1000}, {-230, 1000}, {-230, 1000}},
    {"热电偶 J", "热电偶 J", "℃", 23, {-210, 1200}, {-210, 1200}, {-200, 1200}, {-200, 1200}},
    {"热电偶 T", "热电偶 T", "℃", 24, {-250, 400}, {-250, 400}, {-235, 400}, {-235, 400}},
    {"热电偶 WR3-25", "热电偶 WR3-25", "℃", 25, {0, 2315}, {0, 2315}, {0, 2315}, {0, 2315}},
    {"热电偶 WR5-26", "热电偶 WR5-26", "℃", 26, {0, 2315}, {0, 2315}, {0, 2315}, {0, 2315}},
    {"热电阻 Pt10", "热电阻 Pt10", "℃", 33, {-200, 850}, {-200, 850}, {-200, 850}, {-200, 850}},
    {"热电阻 Pt50", "热电阻 Pt50", "℃", 34, {-200, 850}, {-200, 850}, {-200, 850}, {-200, 850}},
    {"热电阻 Pt100", "热电阻 Pt100", "℃", 35, {-200, 850}, {-200, 850}, {-200, 850}, {-200, 850}},
    {"热电阻 Pt200", "热电阻 Pt200", "℃", 36, {-200, 850}, {-200, 850}, {-200, 850}, {-200, 850}},
    {"热电阻 Pt400", "热电阻 Pt400", "℃", 37, {-200, 850}, {-200, 850}, {-200, 850}, {-200, 850}},
    {"热电阻 Pt500", "热电阻 Pt500", "℃", 38, {-200, 850}, {-200, 850}, {-200, 850}, {-200, 850}},
    {"热电阻 Pt1000", "热电阻 Pt1000", "℃", 39, {-200, 850}, {-200, 850}, {-200, 850}, {-200, 850}},
    {"热电阻 Cu50", "热电阻 Cu50", "℃", 40, {-40, 150}, {-40, 150}, {-40, 150}, {-40, 150}},
    {"热电阻 Cu100", "热电阻 Cu100", "℃", 41, {-40, 150}, {-40, 150}, {-40, 150}, {-40, 150}},
    {"热电阻 BA1", "热电阻 BA1", "℃", 42, {-190, 650}, {-190, 650}, {-190, 650}, {-190, 650}},
    {"热电阻 BA3", "热电阻 BA3", "℃", 43, {-40, 100}, {-40, 100}, {-40, 100}, {-40, 100}},
    {"热电阻 G", "热电阻 G", "℃", 44, {-40, 150}, {-40, 150}, {-40, 150}, {-40, 150}},
    {nullptr, "开关", " ", 11, kNone, kNone, {0, 1}, {0, 1}},
    {"压力", "压力", "kPa", 12, kNone, kNone, kNone, kNone},
};

// --- binary serial family and QK487 / QK482 --------------------------------------------------
struct FamilyCRow {
    // Unlike the rows of the 41x models, a row here belongs to one list and has one range; models
    // differ by omission through leftOut.
    const char *name;
    const char *unit;
    int code;
    int altCode;           // with AltTypeCodes
    Range range;
    const char *leftOut;   // models without this type, separated by blanks
};

// With the normal codes both mA rows send 4, so only the name tells them apart; with the
// alternative codes they become 9 and 4. A search by code alone therefore finds the first mA row
// in the normal case.
const FamilyCRow kFamilyCOutput[] = {
    {"V", "V", 1, 1, {0, 10.99999}, "428"},
    {"mV", "mV", 2, 2, {-99.9999, 109.9999}, "478"},
    {"mA+24V", "mA", 4, 9, {0, 30.0999}, "428"},
    {"mA无源", "mA", 4, 4, {0, 30.0999}, "428"},
    {"Ω", "Ω", 5, 5, {0, 4000}, "465 478"},
    {"Hz 方波", "Hz", 6, 6, {0, 54999.9}, "486 485 465 428"},
    {"Hz 正弦波", "Hz", 7, 7, {0, 54999.9}, "486 485 465 428"},
};

// An empty leftOut offers the row to every model of the family. The Ω range here is the general
// one; buildFamilyC narrows it for the 485.
const FamilyCRow kFamilyCMeasure[] = {
    {"V", "V", 1, 1, {-59.9999, 59.9999}, ""},
    {"mA+24V", "mA", 4, 9, {-119.999, 119.999}, ""},
    {"mA无源", "mA", 4, 4, {-119.999, 119.999}, ""},
    {"Ω", "Ω", 5, 5, {0, 5999.99}, "465 478"},
    {"Hz", "Hz", 6, 6, {0, 59999.9}, "486 485 465 428"},
};

// Thermocouples and resistance thermometers, in both lists; the measurement list also
// lacks some on the 485 (measureLeftOut).
struct FamilyCTemperatureRow {
    // Its leftOut applies to output and measurement alike, whereas measureLeftOut takes the type
    // from the measurement list alone.
    FamilyCRow row;
    const char *measureLeftOut;
};

// The 485 shows the two filters: it can output Pt1000 and Ba3 but is not offered them for
// measurement. Sensor codes hold only within their own table: 34 is Pt100 here with the
// alternative codes, but Pt50 in kFamilyB.
const FamilyCTemperatureRow kFamilyCTemperature[] = {
    {{"热电偶 S", "℃", 8, 17, {-20, 1768}, "478"}, ""},
    {{"热电偶 R", "℃", 9, 18, {-20, 1768}, "478"}, ""},
    {{"热电偶 B", "℃", 10, 19, {-20, 1768}, "478"}, ""},
    {{"热电偶 K", "℃", 11, 20, {-250, 1372}, "478"}, ""},
    {{"热电偶 N", "℃", 12, 21, {-200, 1300}, "478"}, ""},
    {{"热电偶 E", "℃", 13, 22, {-250, 1000}, "478"}, ""},
    {{"热电偶 J", "℃", 14, 23, {-210, 1200}, "478"}, ""},
    {{"热电偶 T", "℃", 15, 24, {-250, 400}, "478"}, ""},
    {{"热电偶 WR3-25", "℃", 16, 25, {0, 2315}, "478"}, ""},
    {{"热电偶 WR5-26", "℃", 17, 26, {0, 2315}, "478"}, ""},
    {{"热电阻 Pt100", "℃", 19, 34, {-200, 850}, "465 478"}, ""},
    {{"热电阻 Pt1000", "℃", 20, 35, {-200, 850}, "465 478"}, "485"},
    {{"热电阻 Cu50", "℃", 21, 36, {-50, 150}, "465 478"}, ""},
    {{"热电阻 Ba1", "℃", 22, 37, {-200, 650}, "465 478"}, ""},
    {{"热电阻 Ba3", "℃", 24, 39, {-50, 100}, "465 478"}, "485"},
    {{"热电阻 G", "℃", 25, 40, {-50, 150}, "465 478"}, ""},
};

// A model must be listed here to get any rows of this family; being named in a leftOut is not
// enough. Models that no leftOut names, such as "482" or "488", get every row.
const QStringList kFamilyCModels{"482", "486", "485", "488", "487", "428", "478", "465", "866"};

// --- module and channel lists ------------------------------------------------------------------
struct ModuleRow {
    // Ranges here do not vary with the model, so there is no wide or left-out field; the module's
    // kind alone picks the table.
    const char *name;
    const char *unit;
    int code;
    Range range;
    const char *format;
};

// Modules of the modular models: output (M1) and measurement (M2).
const ModuleRow kModuleOutput[] = {
    {"V", "V", 1, {-10.99999, 54.9999}, ""},
    {"mV", "mV", 2, {-109.9999, 109.9999}, ""},
    {"mA无源", "mA", 4, {0, 219.9999}, ""},
    {"mA+24V", "mA", 9, {0, 219.9999}, ""},
    {"Ω", "Ω", 5, {0, 5000}, ""},
    {"Hz 方波", "Hz", 6, {0, 54999.99}, ""},
    {"Hz 正弦波", "Hz", 7, {0, 54999.99}, ""},
};
// Kept apart from the output table because ranges and names differ: V reaches ±109.9999 here
// against -10.99999 to 54.9999 for output, and one frequency entry replaces two.
const ModuleRow kModuleMeasure[] = {
    {"V", "V", 1, {-109.9999, 109.9999}, ""},
    {"mV", "mV", 2, {-109.9999, 109.9999}, ""},
    {"mA无源", "mA", 4, {0, 219.9999}, ""},
    {"mA+24V", "mA", 9, {0, 219.9999}, ""},
    {"Ω", "Ω", 5, {0, 5499}, ""},
    {"Hz ", "Hz", 6, {0, 54999}, ""}, // the trailing blank is part of the name
};
// Appended for both output and measurement modules, so a changed limit or code takes effect on
// both sides.
const ModuleRow kModuleTemperature[] = {
    {"热电偶 S", "℃", 17, {-35, 1768}, ""},
    {"热电偶 R", "℃", 18, {-35, 1768}, ""},
    {"热电偶 B", "℃", 19, {0, 1820}, ""},
    {"热电偶 K", "℃", 20, {-210, 1372}, ""},
    {"热电偶 N", "℃", 21, {-205, 1300}, ""},
    {"热电偶 E", "℃", 22, {-230, 1000}, ""},
    {"热电偶 J", "℃", 23, {-200, 1200}, ""},
    {"热电偶 T", "℃", 24, {-235, 400}, ""},
    {"热电偶 WR3-25", "℃", 25, {0, 2315}, ""},
    {"热电偶 WR5-26", "℃", 26, {0, 2315}, ""},
    {"热电阻 Pt10", "℃", 33, {-200, 850}, ""},
    {"热电阻 Pt100", "℃", 34, {-200, 850}, ""},
    {"热电阻 Pt1000", "℃", 35, {-200, 850}, ""},
    {"热电阻 Cu50", "℃", 36, {-40, 150}, ""},
    {"热电阻 BA1", "℃", 37, {-190, 650}, ""},
    {"热电阻 BA2", "℃", 38, {-190, 650}, ""},
    {"热电阻 BA3", "℃", 39, {-40, 100}, ""},
    {"热电阻 G", "℃", 40, {-40, 150}, ""},
};

// Analogue output channel of the 12-channel model. Codes from 100 up are temperatures:
// code div 100 tells thermocouple (1) or RTD (2), code mod 100 the sensor index.
const ModuleRow kChannelOutput[] = {
    {"100mV", "mV", 0, {0, 100}, "0.0000"},
    {"-100mV", "mV", 1, {-100, 0}, "0.0000"},
    {"1V", "V", 2, {0, 1}, "0.000000"},
    {"-1V", "V", 3, {-1, 0}, "0.000000"},
    {"10V", "V", 4, {0, 10}, "0.00000"},
    {"-10V", "V", 5, {-10, 0}, "0.00000"},
    {"25mA+24V", "mA", 6, {0, 25}, "0.0000"},
    {"25mA 无源", "mA", 7, {0, 25}, "0.0000"},
    {"-25mA 无源", "mA", 8, {-25, 0}, "0.0000"},
    {"4000Ω", "Ω", 9, {0, 4000}, "0.00"},
    {"400Ω", "Ω", 10, {0, 400}, "0.000"},
    {"40Ω", "Ω", 11, {0, 40}, "0.0000"},
    {"50000Hz", "Hz", 12, {0, 50000}, "0.00"},
    {"热电偶 S", "℃", 100, {-20, 1768}, "0.00"},
    {"热电偶 R", "℃", 101, {-20, 1768}, "0.00"},
    {"热电偶 J", "℃", 102, {-200, 1200}, "0.00"},
    {"热电偶 K", "℃", 103, {-240, 1372}, "0.00"},
    {"热电偶 T", "℃", 104, {-200, 400}, "0.00"},
    {"热电偶 N", "℃", 105, {-200, 1300}, "0.00"},
    {"热电偶 E", "℃", 106, {-240, 1000}, "0.00"},
    {"热电偶 B", "℃", 107, {600, 1820}, "0.00"},
    {"热电阻 Pt100", "℃", 200, {-200, 850}, "0.00"},
    {"热电阻 Pt1000", "℃", 201, {-200, 850}, "0.0"},
    {"热电阻 Cu50", "℃", 202, {-50, 150}, "0.00"},
    {"热电阻 BA1", "℃", 203, {-200, 650}, "0.00"},
    {"热电阻 BA3", "℃", 204, {-50, 100}, "0.00"},
    {"热电阻 G", "℃", 205, {-50, 150}, "0.00"},
};
// Codes are meaningful only together with the module kind: 0 is ±10V here but 100mV in
// kChannelOutput.
const ModuleRow kChannelInput[] = {
    {"±10V", "V", 0, {-10, 10}, "0.00000"},
    {"±25mA 无源", "mA", 2, {-25, 25}, "0.0000"},
};
// Both entries carry code 1 and the same range, so the name is all that distinguishes them.
const ModuleRow kChannelSwitch[] = {
    {"开关(无源)", "通断", 1, {0, 1}, "0"},
    {"开关(+24V)", "通断", 1, {0, 1}, "0"},
};
// clang-format on

tdw makeType(const char *name, const char *unit, int code, Range range, const char *format = "")
{
    // The names hold Chinese text and signs such as Ω and ℃, so the conversion must be from UTF-8
    // and this source must stay saved in that encoding.
    tdw t;
    t.Name = QString::fromUtf8(name);
    t.Unit = QString::fromUtf8(unit);
    t.Code = code;
    t.MinValue = range.min;
    t.MaxValue = range.max;
    t.ValueFormat = QString::fromUtf8(format);
    return t;
}

bool leftOutFor(const char *models, const QString &model)
{
    // Whole entries are compared: "465 478" matches "478" but not "47". Skipping empty parts turns
    // "" into an empty list; without it the split would yield one empty entry, which an empty
    // model code would match.
    return QString::fromLatin1(models).split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(model);
}

// Takes the table as an array reference, so its length is known to the loop. It adds to what the
// list already holds, which lets a caller chain two tables; clearing is the caller's job.
template <typename Rows>
void appendModuleRows(SignalTypeList &list, const Rows &rows)
{
    for (const ModuleRow &r : rows)
        list.append(makeType(r.name, r.unit, r.code, r.range, r.format));
}

void buildFamilyB(const QString &model, bool serialLink, SignalTypeList &output, SignalTypeList &measure)
{
    // Added before the table so that "通道关" is the first entry, at index 0, of both lists.
    if (serialLink) {
        output.append(makeType("通道关", "-", 0, kNone));
        measure.append(makeType("通道关", "-", 0, kNone));
    }
    const bool wide = isWideRangeModel(model);
    for (const FamilyBRow &r : kFamilyB) {
        // For the V row, model "416" gets an output range of -10.99999 to 24 and a measurement
        // range of ±300; a narrow model gets ±10.99999 and -59.9999 to 59.999.
        if (r.outputName)
            output.append(makeType(r.outputName, r.unit, r.code, wide ? r.outputWide : r.output));
        if (r.measureName)
            measure.append(makeType(r.measureName, r.unit, r.code, wide ? r.measureWide : r.measure));
    }
}

void appendFamilyCRow(SignalTypeList &list, const FamilyCRow &r, const QString &model, bool alt)
{
    if (leftOutFor(r.leftOut, model))
        return;
    // K thermocouples, for example, are entered with code 11, or with 20 when alt is set; name and
    // range stay the same.
    list.append(makeType(r.name, r.unit, alt ? r.altCode : r.code, r.range));
}

// Electrical types go in first and temperatures after them, in both lists. For the 478 the filters
// leave V, the two mA types and both Hz wave forms as output, and no temperatures at all.
void buildFamilyC(const QString &model, bool alt, SignalTypeList &output, SignalTypeList &measure)
{
    for (const FamilyCRow &r : kFamilyCOutput)
        appendFamilyCRow(output, r, model, alt);
    for (const FamilyCRow &r : kFamilyCMeasure) {
        // Works on a copy because the table is constant and shared by all models.
        FamilyCRow row = r;
        // Tests the normal code, whichever code set is in use; in this table 5 belongs to the Ω
        // row alone.
        if (model == QLatin1String("485") && row.code == 5)
            row.range = {0, 599.999}; // the 485 measures resistance to 600 Ω only
        appendFamilyCRow(measure, row, model, alt);
    }
    for (const FamilyCTemperatureRow &t : kFamilyCTemperature) {
        appendFamilyCRow(output, t.row, model, alt);
        // Measurement passes two filters: this one, then the row's own leftOut inside
        // appendFamilyCRow.
        if (!leftOutFor(t.measureLeftOut, model))
            appendFamilyCRow(measure, t.row, model, alt);
    }
}

} // namespace

// Depends on ModelCode, AltTypeCodes and the main link's SerialLink as they are at the call, so it
// has to run again after any of them changes. OutputTypes and MeasureTypes must already point to
// lists.
void TBjb::BuildModelSignalTypes()
{
    SignalTypeList &output = *OutputTypes;
    SignalTypeList &measure = *MeasureTypes;
    // Cleared before the model is examined, so a model that no branch knows ends with two empty
    // lists, not those of the previous one.
    output.clear();
    measure.clear();

    // This model is compared with its "QK" prefix, the others by their bare number. Only
    // measurement types are added; its output list stays empty.
    if (ModelCode == QLatin1String("QK3886")) {
        measure.append(makeType("DC V", "V", 2, {-30, 30}, "0.0000"));
        measure.append(makeType("mA", "mA", 3, {-30, 30}, "0.0000"));
        measure.append(makeType("开关", "0通/1断", 1, {0, 1}, "0"));
        return;
    }
    if (ModelCode.startsWith(QLatin1String("41"))) {
        // The "通道关" entry is offered only over the serial port of the main calibrator.
        buildFamilyB(ModelCode, MainLink().SerialLink, output, measure);
        return;
    }
    if (kFamilyCModels.contains(ModelCode))
        buildFamilyC(ModelCode, AltTypeCodes, output, measure);
    // Modular and 12-channel models get their types per module.
}

// Kind must be set first. The old list is dropped on each call, so repeating it after a change of
// kind leaves no stale or doubled entries.
void BuildModuleSignalTypes(Ttd &module)
{
    SignalTypeList &list = module.SignalTypes;
    list.clear();
    switch (module.Kind) {
    // The order of the two calls is the order in the list: 7 electrical types, then the 18
    // temperatures.
    case KindOutputModule:
        appendModuleRows(list, kModuleOutput);
        appendModuleRows(list, kModuleTemperature);
        break;
    case KindMeasureModule:
        appendModuleRows(list, kModuleMeasure);
        appendModuleRows(list, kModuleTemperature);
        break;
    case KindAnalogOutputChannel:
        appendModuleRows(list, kChannelOutput);
        break;
    case KindAnalogInputChannel:
        appendModuleRows(list, kChannelInput);
        break;
    // Switch outputs and inputs offer the same two entries.
    case KindSwitchOutputChannel:
    case KindSwitchInputChannel:
        appendModuleRows(list, kChannelSwitch);
        break;
    // Any other kind is left with the empty list.
    default:
        break;
    }
}
