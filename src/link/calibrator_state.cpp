/*
 * Holds the state of a calibrator link: it sets up and resets that state, orders readings in time,
 * looks up signal types and picks the number format a value is shown in. Several methods do not
 * work on their own link alone. They go through MainLink, so the main link's protocol flags decide
 * the format even when another link asks, and a unit found in a look-up is stored there. Look-ups
 * that find nothing return an empty type, a scratch module or 0 rather than failing, so callers
 * must expect these.
 */
#include "calibrator_state.h"

#include "dblink.h"
#include "device_clock.h"
#include "numtext.h"

namespace {
// The empty signal type that look-ups return when nothing matches; no list owns it.
const tdw &emptySignalType()
{
    static const tdw empty;
    return empty;
}

bool isModularModel(const QString &model)
{
    return model == QLatin1String("026") || model == QLatin1String("086");
}

// a <= limit and a < limit on decimals, so a reading typed as 549.9991 meets its limit.
bool atMost(double a, double limit) { return CompareDecimal(a, limit) <= 0; }
// Strict, unlike atMost: 1.1 itself already falls into the next coarser format of DisplayFormat.
bool below(double a, double limit) { return CompareDecimal(a, limit) < 0; }

// Fewer decimals as the value grows: 549.999 gets three, 550 gets two and 5500 gets one. Expects a
// value without sign, as DisplayFormat passes it.
QString frequencyFormat(double a)
{
    if (atMost(a, 549.9991))
        return QStringLiteral("0.000");
    if (atMost(a, 5499.99))
        return QStringLiteral("0.00");
    return QStringLiteral("0.0");
}

QString resistanceFormat(double a, bool modular)
{
    // The steps lie at 50 and 500 for a modular model, at 40 and 400 otherwise, so 45 is shown
    // with four decimals on the first and three on the second.
    const double fine = modular ? 50 : 40;
    if (atMost(a, fine))
        return QStringLiteral("0.0000");
    if (atMost(a, fine * 10))
        return QStringLiteral("0.000");
    return QStringLiteral("0.00");
}
} // namespace

void CreateLinkObjects(Tdm &data)
{
    data.AdoptLinks(std::make_shared<TBjb>(), std::make_shared<TBjb>());
}

TBjb::TBjb()
{
    PressureScale = 1.0;
    UseOwnSignalTypes();
    AwaitFirstByte = true;
}

// The serial decides the order and the clock only the age, so two stamps of the same millisecond
// still compare correctly. With a mark at 1000 ms and withinMs 500, a later reading at 1500 ms
// passes and one at 1501 ms does not.
bool StoredAfter(const ReadingStamp &reading, const ReadingStamp &mark, std::optional<int> withinMs)
{
    if (reading.serial <= mark.serial)
        return false;
    return !withinMs || reading.atMs - mark.atMs <= *withinMs;
}

namespace {
// One sequence for every link: the main and the auxiliary link's readings and marks compare.
quint64 gReadingSerial = 0;
} // namespace

ReadingStamp TBjb::StampReading()
{
    return {++gReadingSerial, devclock::now()};
}

// A mark takes a serial of its own from the shared sequence: readings stamped before it have
// smaller serials, later ones larger. Only the global counter changes, which is why the method can
// be const.
ReadingStamp TBjb::ReadingMark() const
{
    return {++gReadingSerial, devclock::now()};
}

void TBjb::ForgetConnection()
{
    BinarySerial = false;
    OldProtocol = false;
    AltTypeCodes = false;
    AwaitFirstByte = true;

    DeviceId.clear();
    ModelCode.clear();
    DeviceNumbers.clear();

    ModuleNo.clear();
    SignalCode.clear();
    RangeCode.clear();
    OutputModule.clear();
    MeasureModule.clear();
    ReplyModule.clear();

    ownOutputTypes_.clear();
    ownMeasureTypes_.clear();
    // Clearing the link's own lists is not enough when the pointers were turned to other lists:
    // look-ups would go on finding types there.
    UseOwnSignalTypes();
    // A stamp assigned keeps the one it replaces as its previous: a cleared stamp keeps none.
    const auto clearStamp = [](SlotStamp &stamp) {
        // The cast assigns the base part only, which bypasses the assignment that would record the
        // replaced serial.
        static_cast<ReadingStamp &>(stamp) = ReadingStamp();
        stamp.previousSerial = 0;
    };
    for (Ttd &module : Modules) {
        module = Ttd();
        // Has to follow the module's reset, because that assignment leaves the old serial behind
        // as the stamp's previous one.
        clearStamp(module.Stamp);
    }
    scratchModule_ = Ttd();

    MeasureValue.clear();
    MeasureCode.clear();
    SecondValue.clear();
    SecondUnit.clear();
    ReferenceText.clear();
    MeasureUnit.clear();
    OutputUnit.clear();
    OutputModeText.clear();
    MeasureModeText.clear();
    OutputCjcText.clear();
    MeasureCjcText.clear();
    OutputPressure.clear();
    OutputPressureUnit.clear();
    PressureFormat.clear();
    // Back to 1.0 as in the constructor, not to zero like the numbers around it.
    PressureScale = 1.0;
    PulseVoltage = 0;
    PulseFrequency = 0;
    LoopPowerState = 0;
    clearStamp(MeasureStamp);
    ReportStamps.clear();
    clearStamp(SecondStamp);
    clearStamp(OutputPressureStamp);
    LastReadingFault = ReadingFault::None;
    ForgetOutputsAndRequests();

    ChannelBuf.fill(0);
    ChannelLen = 0;
    ChannelInBuf.fill(0);
    ChannelInLen = 0;
    InternalCjc = false;

    WakeAcked = false;
    CommandAcked = false;
    NotebookDownload = false;
    NotebookStep = 0;
}

void TBjb::UseOwnSignalTypes()
{
    OutputTypes = &ownOutputTypes_;
    MeasureTypes = &ownMeasureTypes_;
}

// Module numbers start at 1. Any other number gives the scratch module, emptied at each such call,
// so what is written there reaches no real module and does not last.
Ttd &TBjb::Module(int number)
{
    if (number >= 1 && number <= kModuleCount)
        return Modules[number - 1];
    scratchModule_ = Ttd();
    return scratchModule_;
}

const Ttd &TBjb::Module(int number) const
{
    if (number >= 1 && number <= kModuleCount)
        return Modules[number - 1];
    return scratchModule_;
}

// k counts from 1. A position outside the report gives 0, which the caller cannot tell from a
// received zero byte.
std::uint8_t TBjb::HidInByte(int k) const
{
    if (k < 1 || k > HidInBytes.size())
        return 0;
    return static_cast<std::uint8_t>(HidInBytes.at(k - 1));
}

// Without a data module or a main link in it, the link stands in for itself, so callers need no
// null check.
const TBjb &TBjb::MainLink() const
{
    return (dm && dm->Link) ? *dm->Link : *this;
}

TBjb &TBjb::MainLink()
{
    return (dm && dm->Link) ? *dm->Link : *this;
}

// The first entry with the code wins. The result is a reference into the list, so it must not be
// kept beyond a change of that list.
const tdw &TBjb::FindSignalType(int code, bool fromOutput) const
{
    const SignalTypeList *list = fromOutput ? OutputTypes : MeasureTypes;
    if (list) {
        for (const tdw &t : *list)
            if (t.Code == code)
                return t;
    }
    return emptySignalType();
}

// Hands back the name through the parameter but stores the unit in the main link, hence the
// const_cast in a const method. When no type has the code, both the name and the unit keep their
// earlier values.
void TBjb::SignalNameAndUnit(int code, bool measure, QString &name) const
{
    const SignalTypeList *list = measure ? MeasureTypes : OutputTypes;
    if (!list)
        return;
    for (const tdw &t : *list) {
        if (t.Code != code)
            continue;
        name = t.Name;
        TBjb &main = const_cast<TBjb *>(this)->MainLink();
        (measure ? main.MeasureUnit : main.OutputUnit) = t.Unit;
        return;
    }
}

// The branches are tried in order: binary family, multi-channel, old protocol, then the rest. The
// signal code is this link's own except in the multi-channel branch. The sign is ignored, and fine
// matters only in the binary branch: there, code "1" with -5 gives "0.00000" when fine and
// "0.0000" otherwise.
QString TBjb::DisplayFormat(bool fine, double value) const
{
    const TBjb &main = MainLink();
    const double a = qAbs(value);
    const QString &code = SignalCode;
    const bool modular = isModularModel(ModelCode);
    auto is = [&code](const char *c) { return code == QLatin1String(c); };

    if (main.BinarySerial) {
        if (is("1")) {
            if (below(a, 1.1))
                return fine ? QStringLiteral("0.000000") : QStringLiteral("0.00000");
            if (below(a, 11))
                return fine ? QStringLiteral("0.00000") : QStringLiteral("0.0000");
            if (below(a, 60))
                return fine ? QStringLiteral("0.0000") : QStringLiteral("0.000");
            return QStringLiteral("0.00");
        }
        if (is("2"))
            return fine ? QStringLiteral("0.0000") : QStringLiteral("0.000");
        // Here fine counts for modular models only; the others go by the size of the value alone.
        if (is("4")) {
            if (!modular)
                return below(a, 30.1) ? QStringLiteral("0.0000") : QStringLiteral("0.000");
            if (!fine)
                return QStringLiteral("0.000");
            if (atMost(a, 2))
                return QStringLiteral("0.000000");
            if (atMost(a, 20))
                return QStringLiteral("0.00000");
            return QStringLiteral("0.0000");
        }
        if (is("5"))
            return resistanceFormat(a, isModularModel(main.ModelCode));
        if (is("6") || is("7"))
            return frequencyFormat(a);
        // Codes are compared as text, so "8" matches but "08" falls through to two decimals.
        for (int c = 8; c <= 17; ++c)
            if (code == QString::number(c))
                return QStringLiteral("0.0");
        return QStringLiteral("0.00");
    }

    if (main.IsMultiChannel) {
        // A code that is not a number names no type: no format rather than an error.
        bool ok = false;
        // The code comes from the main link, but the type is looked up in this link's own measure
        // list; a code missing there gives the empty type's format.
        const int number = main.SignalCode.toInt(&ok);
        return ok ? FindSignalType(number, false).ValueFormat : QString();
    }

    if (OldProtocol)
        return QStringLiteral("0.000");
    if (is("1")) {
        if (below(a, 1.1))
            return QStringLiteral("0.000000");
        if (below(a, 11))
            return QStringLiteral("0.00000");
        if (below(a, 60))
            return QStringLiteral("0.0000");
        return QStringLiteral("0.00");
    }
    if (is("2"))
        return QStringLiteral("0.0000");
    if (is("4") || is("9")) {
        if (modular) {
            if (atMost(a, 2))
                return QStringLiteral("0.000000");
            if (atMost(a, 20))
                return QStringLiteral("0.00000");
            return QStringLiteral("0.0000");
        }
        return below(a, 30.1) ? QStringLiteral("0.0000") : QStringLiteral("0.000");
    }
    if (is("8") || is("11"))
        return QStringLiteral("0");
    if (is("5"))
        return resistanceFormat(a, isModularModel(main.ModelCode));
    if (is("6") || is("7"))
        return frequencyFormat(a);
    return QStringLiteral("0.00");
}

QString TBjb::FormatOutputValue(double value) const
{
    return FormatFloat(DisplayFormat(true, value), value);
}

// Looks at modules 1 to 4 in order; 0 means none, as module numbers start at 1.
int TBjb::FirstMeasureModule() const
{
    for (int n = 1; n <= 4; ++n)
        if (Module(n).Kind == KindMeasureModule)
            return n;
    return 0;
}

// The name must match exactly, including case; 0 stands for not found.
int FindSignalCode(const Ttd &module, const QString &name)
{
    for (const tdw &t : module.SignalTypes)
        if (t.Name == name)
            return t.Code;
    return 0;
}

// The first character is the lowest bit: "10000000" gives 1 and "01000000" gives 2. Anything but
// '1' counts as 0, a short text leaves the upper bits 0, and characters after the eighth are
// ignored.
std::uint8_t BitsToByte(const QString &bits)
{
    std::uint8_t value = 0;
    for (int i = 0; i < bits.size() && i < 8; ++i)
        if (bits.at(i) == QLatin1Char('1'))
            value |= static_cast<std::uint8_t>(1u << i);
    return value;
}

// Writes the highest bit first, the opposite order to BitsToByte: 1 becomes "00000001", which
// BitsToByte would read as 128. The text is always eight characters long.
QString ByteToBits(std::uint8_t value)
{
    QString bits;
    for (int i = 7; i >= 0; --i)
        bits += (value >> i) & 1 ? QLatin1Char('1') : QLatin1Char('0');
    return bits;
}
