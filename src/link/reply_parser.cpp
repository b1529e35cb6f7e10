#include "reply_parser.h"

#include "binary_family.h"
#include "channel_records.h"
#include "model_actions.h"

#include "comm_log.h"
#include "device_ops.h"
#include "dblink.h"
#include "device_link.h"
#include "numtext.h"
#include "publicfun.h"
#include "reading_log.h"
#include "calibrator_state.h"
#include "text_codec.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QSignalBlocker>
#include <QWidget>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcParser, "link.parser", QtWarningMsg)

namespace {
// A reply that cannot be handled as a whole: too few fields or a field that is not the
// number it must be. Thrown and caught inside the parser only.
struct Dropped {
    const char *why;
};

// HID reports of a firmware update begin with this byte; while the last one did, no reply
// is parsed.
constexpr std::uint8_t kFirmwareReportMark = 0xA5;
// Module numbers of the modular models' reading logs.
constexpr int kSingleModuleLog = 2;

const QString kReferencePrefix = QStringLiteral("参照值：");

bool isModular(const TBjb &link)
{
    return link.ModelCode == QLatin1String("026") || link.ModelCode == QLatin1String("086");
}

double number(const QString &text)
{
    double value = 0;
    if (!ParseDecimal(text.trimmed(), &value))
        throw Dropped{"not a number"};
    return value;
}

int code(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw Dropped{"not a code"};
    return value;
}

// A reading as it is stored (StoredReading). A value that is no clean number, nor "OVER" nor
// "???", was damaged on its way: the calibrator answered, but gave no valid reading, and that
// is what is stored (so the request counts as answered and the window says so).
QString readingOf(const QString &value)
{
    const std::optional<QString> stored = StoredReading(value);
    if (!stored)
        qCInfo(lcParser) << "reading not a number, stored as no valid reading:" << value;
    return stored.value_or(NoValidReadingMark());
}

// Whether a reading reply was damaged on its way: its reading, or for a temperature type (17
// and up) the millivolts or ohms in field 4 too, is no value StoredReading takes. None of the
// values of such a reply is a reading.
bool damagedReading(const QString &reading, int type, const QString &field4)
{
    return !StoredReading(reading) || (type >= 17 && !StoredReading(field4));
}

// The reference caption of a temperature type ("参照值：4.096 mV"): the frame's millivolts or
// ohms when they are a clean number, otherwise (a field damaged on the line, "20ORAN1.2") none.
QString referenceCaption(const QString &value, const QString &unit)
{
    double number = 0;
    return ParseDecimal(value.trimmed(), &number) ? kReferencePrefix + value + unit : QString();
}

// The reference value the link keeps with its unit, as the caption shows it; none for a value
// that is no clean number.
QString referenceText(const QString &value, const QString &unit)
{
    double number = 0;
    return ParseDecimal(value.trimmed(), &number) ? value + unit : QString();
}

// Type 9 is reported without its sign: only a leading "-" goes, an exponent keeps its own.
QString WithoutSign(const QString &value)
{
    const QString t = value.trimmed();
    return t.startsWith(QLatin1Char('-')) && !IsOverRange(t) ? t.mid(1) : value;
}

void appendReading(int log, const QString &value, const QString &unit)
{
    AppendReadingLogRow(log, {{QStringLiteral("sj"), ReadingLogTime()}, {QStringLiteral("f"), value}, {QStringLiteral("dw"), unit}});
}

} // namespace

// The fields of one reply, split at ":". A text frame is "{", the name, its values, the
// checksum field and "}"; an old-protocol reply "1", "F", the name, its values.
class ReplyParser::Reply {
public:
    explicit Reply(const QByteArray &reply)
    {
        for (const QByteArray &piece : textproto::SplitFields(reply, QByteArrayLiteral(":")))
            fields_ << QString::fromLatin1(piece);
        // A whole text frame ends with its checksum field and "}" (HID: and zero bytes);
        // neither is a value, so a short reply cannot pass them off as its last fields.
        valueEnd_ = int(fields_.size());
        if (valueEnd_ >= 2 && fields_.first() == QLatin1String("{") && fields_.last().startsWith(QLatin1Char('}')))
            valueEnd_ -= 2;
    }
    int size() const { return int(fields_.size()); }
    // A text frame begins with its "{": bytes that lost it (or came with others before it)
    // are no reply of a text calibrator, whatever names and values they hold.
    bool isFrame() const { return !fields_.isEmpty() && fields_.first() == QLatin1String("{"); }
    // An old-protocol reply begins "1:F:": bytes whose start was damaged on the line ("3:F:",
    // "1" and noise before ":F:"), or that are the rest of a reply cut by a read, are no reply,
    // whatever names and values they hold; they are logged as they came and read as nothing.
    bool isOldReply() const
    {
        return fields_.size() > 2 && fields_.at(0) == QLatin1String("1") && fields_.at(1) == QLatin1String("F");
    }
    bool has(int n) const { return n >= 0 && n < valueEnd_; }
    // Field n, or "" when the reply has fewer.
    QString operator[](int n) const { return has(n) ? fields_.at(n) : QString(); }
    // Field n, which the handler needs.
    QString at(int n) const
    {
        if (!has(n))
            throw Dropped{"too few fields"};
        return fields_.at(n);
    }
    void require(int n) const { (void)at(n); }
    // Values from field n up to the field before the checksum.
    QStringList values(int from) const
    {
        return from < valueEnd_ ? fields_.mid(from, valueEnd_ - from) : QStringList();
    }

private:
    QStringList fields_;
    int valueEnd_ = 0;
};

// --- widgets found by name ------------------------------------------------------------------

QWidget *WidgetRealtimeControls::find(const QString &name) const
{
    return window_ ? window_->findChild<QWidget *>(name) : nullptr;
}

bool WidgetRealtimeControls::setText(const QString &name, const QString &text)
{
    QWidget *w = find(name);
    if (auto *label = qobject_cast<QLabel *>(w)) {
        label->setText(text);
        return true;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        edit->setText(text);
        return true;
    }
    return false;
}

std::optional<QString> WidgetRealtimeControls::text(const QString &name) const
{
    QWidget *w = find(name);
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    return std::nullopt;
}

std::optional<bool> WidgetRealtimeControls::isVisible(const QString &name) const
{
    QWidget *w = find(name);
    if (!w)
        return std::nullopt;
    return !w->isHidden();
}

std::optional<int> WidgetRealtimeControls::comboIndex(const QString &name) const
{
    if (auto *combo = qobject_cast<QComboBox *>(find(name)))
        return combo->currentIndex();
    return std::nullopt;
}

bool WidgetRealtimeControls::setComboIndex(const QString &name, int index)
{
    auto *combo = qobject_cast<QComboBox *>(find(name));
    if (!combo || index < 0 || index >= combo->count())
        return false;
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(index);
    return true;
}

std::optional<QString> WidgetRealtimeControls::comboText(const QString &name) const
{
    if (auto *combo = qobject_cast<QComboBox *>(find(name)))
        return combo->currentText();
    return std::nullopt;
}

bool WidgetRealtimeControls::setComboText(const QString &name, const QString &text)
{
    auto *combo = qobject_cast<QComboBox *>(find(name));
    if (!combo)
        return false;
    const int index = combo->findText(text);
    if (index < 0)
        return false;
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(index);
    return true;
}

// --- the parser ----------------------------------------------------------------------------------

ReplyParser::ReplyParser(DeviceLink *device, QObject *parent)
    : QObject(parent),
      device_(device),
      link_(device->link()),
      aux_(device->auxLink()),
      log_(dm ? &dm->CommLog : nullptr),
      uploads_(device)
{
}

ReplyParser::~ReplyParser() = default;

bool ReplyParser::DumpImporting() const
{
    return dm && dm->DumpImporting;
}

void ReplyParser::NotebookDumpFrame(const QByteArray &chunk)
{
    uploads_.NotebookDumpFrame(chunk);
}

void ReplyParser::ParseDeviceReply(const QByteArray &reply, int /*index*/)
{
    // A firmware update's status report was the last HID report: it owns the link now.
    if (link_->HidInByte(1) == kFirmwareReportMark)
        return;
    commlog::AppendReply(log_, reply);
    const Reply f(reply);
    if (f.size() == 0)
        return;
    try {
        handleDevice(reply, f);
    } catch (const Dropped &d) {
        qCInfo(lcParser) << "reply dropped:" << d.why << reply;
    }
}

void ReplyParser::handleDevice(const QByteArray &reply, const Reply &f)
{
    const QString f1 = f[1];
    const QString f2 = f[2];
    const bool old = link_->OldProtocol;
    if (f.isOldReply()) {
        if (f2 == QLatin1String("OTYPE"))
            handleOldIdentity(*link_, f);
        else if (old && f2 == QLatin1String("MRMDD"))
            storeElectrical(*link_, f);
        else if (f2 == QLatin1String("ORAN"))
            handleRange(*link_, f);
        else if (old && f2 == QLatin1String("MRMD"))
            handlePressure(*link_, f);
        else if (old && f2 == QLatin1String("PW24V"))
            link_->LoopPowerState = f.at(3) == QLatin1String("1") ? 1 : 0;
        else if (old && f2 == QLatin1String("MDATA"))
            uploads_.MdataRecord(reply);
        else
            return;
    } else if (!f.isFrame()) {
        qCInfo(lcParser) << "no text frame, not read:" << reply;
        return;
    } else if (f1 == QLatin1String("XIDN"))
        handleIdentity(f);
    else if (f1 == QLatin1String("XID"))
        handleModuleList(f);
    else if (f1 == QLatin1String("XMPC")) {
        f.require(3);
        uploads_.UploadRecord(f.values(3));
    } else if (f1 == QLatin1String("XOS")) {
        link_->NoteOutputConfirmed(); // the calibrator has set the output
        handleOutputState(f);
    } else if (f1 == QLatin1String("XYL"))
        handleOutputPressure(f);
    else if (f1 == QLatin1String("XMS")) {
        if (isModular(*link_))
            handleModularReading(f);
        else
            handleSingleReading(f);
    } else {
        return;
    }
    // A reply of the calibrator, read whole: the line answers.
    if (device_)
        device_->NoteReplyTaken();
}

void ReplyParser::ParseAuxReply(const QByteArray &reply, int)
{
    commlog::AppendReply(log_, reply);
    const Reply f(reply);
    if (f.size() == 0)
        return;
    const QString name = f[2];
    if (!f.isOldReply())
        return;
    try {
        if (name == QLatin1String("OTYPE"))
            handleOldIdentity(*aux_, f);
        else if (aux_->OldProtocol && name == QLatin1String("MRMDD"))
            storeElectrical(*aux_, f);
        else if (name == QLatin1String("ORAN"))
            handleRange(*aux_, f);
        else if (aux_->OldProtocol && name == QLatin1String("MRMD"))
            handlePressure(*aux_, f);
        else if (aux_->OldProtocol && name == QLatin1String("PW24V"))
            aux_->LoopPowerState = f.at(3) == QLatin1String("1") ? 1 : 0;
    } catch (const Dropped &d) {
        qCInfo(lcParser) << "auxiliary reply dropped:" << d.why << reply;
    }
}

// --- old pressure modules -------------------------------------------------------------------------

void ReplyParser::handleOldIdentity(TBjb &link, const Reply &f)
{
    const QString identity = f.at(3);
    link.DeviceId = identity;
    link.Connected = true;
    const QString head = identity.left(3);
    link.ModelCode = head == QLatin1String("QK4") || head == QLatin1String("388") ? QStringLiteral("QK3886")
                                                                                  : QStringLiteral("QK3866");
    link.BuildModelSignalTypes();
    link.OldProtocol = true;
}

void ReplyParser::handleRange(TBjb &link, const Reply &f)
{
    const double low = std::fabs(number(KeepNumericChars(f.at(3))));
    const double high = number(KeepNumericChars(f.at(4)));
    double m = std::max(low, high);
    if (m > 1000) {
        link.PressureScale = 1000;
        m /= 1000;
    } else {
        link.PressureScale = 1;
    }
    if (m >= 10 && m < 100)
        link.PressureFormat = QStringLiteral("0.0000");
    else if (m < 10)
        link.PressureFormat = QStringLiteral("0.00000");
    else
        link.PressureFormat = QStringLiteral("0.000");
}

void ReplyParser::handlePressure(TBjb &link, const Reply &f)
{
    const QString value = f.at(3);
    QString unit = f.at(4);
    // A value with stray characters inside is no number: its digits are not pulled together.
    QString reading = readingOf(value);
    double pressure = 0;
    if (!IsOverRange(reading) && ParseDecimal(reading.trimmed(), &pressure))
        reading = GeneralNumberText(pressure / link.PressureScale);
    if (link.PressureScale == 1000)
        unit = QStringLiteral("MPa");
    if (unit.trimmed() == QLatin1String("KPA"))
        unit = QStringLiteral("kPa");
    else if (unit == QLatin1String("PA"))
        unit = QStringLiteral("Pa");
    link.SecondValue = reading;
    link.SecondStamp = link.StampReading();
    link.SecondUnit = unit;
}

void ReplyParser::storeElectrical(TBjb &link, const Reply &f)
{
    link.MeasureValue = readingOf(f.at(3));
    link.MeasureStamp = link.StampReading();
}

// --- identity of the text models -----------------------------------------------------------------

int ReplyParser::takeModule(int number, const QString &identity)
{
    Ttd &module = link_->Module(number);
    if (identity.contains(QLatin1Char('A'))) {
        module.Id = identity;
        module.Kind = KindOutputModule;
    } else if (identity.contains(QLatin1Char('B'))) {
        module.Id = identity;
        module.Kind = KindMeasureModule;
    } else {
        module.Id.clear();
        module.Kind = KindNone;
    }
    BuildModuleSignalTypes(module);
    return module.Kind;
}

void ReplyParser::handleIdentity(const Reply &f)
{
    const QString identity = f.at(2);
    link_->OldProtocol = false;
    link_->DeviceId = identity;
    link_->Connected = true;
    link_->ModelCode = identity.left(3);
    if (link_->ModelCode == QLatin1String("487") || link_->ModelCode == QLatin1String("482"))
        link_->AltTypeCodes = true;

    // Every identity reply hands the calibrator back to its keys and its own display.
    QPointer<ReplyParser> alive(this);
    device_->SendDeviceCommand(QStringLiteral("RTCO"));
    PumpDelay(kRemoteSwitchWaitMs);
    if (!alive)
        return;
    device_->SendDeviceCommand(QStringLiteral("COMI"));

    QString &model = link_->ModelCode;
    if (model == QLatin1String("412") || model == QLatin1String("436") || model == QLatin1String("414"))
        model = QStringLiteral("416");
    else if (model == QLatin1String("413") || model == QLatin1String("410"))
        model = QStringLiteral("419");

    if (model == QLatin1String("086")) {
        QString caption = QStringLiteral("编号:") + identity + QLatin1Char('\n');
        const QStringList modules = f.values(3);
        for (int i = 0; i < modules.size(); ++i) {
            const int number = i == 0 ? 1 : 2;
            caption += QStringLiteral("模块%1:").arg(number) + modules.at(i);
            const int kind = takeModule(number, modules.at(i));
            if (kind == KindOutputModule)
                caption += QStringLiteral(" 输出");
            else if (kind == KindMeasureModule)
                caption += QStringLiteral(" 测量");
            caption += QLatin1Char('\n');
        }
        Q_EMIT navigationLabelChanged(true, caption);
    }
    if (model == QLatin1String("086") || model == QLatin1String("026"))
        offerModularMenu();
}

void ReplyParser::offerModularMenu()
{
    const ModelMenuRow &row = ModelMenuRowOf(ModelMenu::Modular);
    for (const QString &name : row.shown)
        Q_EMIT actionVisibleChanged(name, true);
    for (const QString &name : row.hidden)
        Q_EMIT actionVisibleChanged(name, false);
    for (const QString &name : row.off)
        Q_EMIT actionEnabledChanged(name, false);
}

void ReplyParser::handleModuleList(const Reply &f)
{
    if (link_->ModelCode != QLatin1String("026")) {
        Q_EMIT navigationLabelChanged(false, QString());
        return;
    }
    QString caption = link_->DeviceId + QLatin1Char('\n');
    const QStringList modules = f.values(2);
    for (int i = 0; i < modules.size(); ++i) {
        const int number = i + 1;
        const int kind = takeModule(number, modules.at(i));
        if (kind == KindOutputModule)
            caption += QStringLiteral("输%1:").arg(number) + modules.at(i) + QLatin1Char(';');
        else if (kind == KindMeasureModule)
            caption += QStringLiteral("测%1:").arg(number) + modules.at(i) + QLatin1Char(';');
        if (number == 2)
            caption += QLatin1Char('\n');
    }
    Q_EMIT navigationLabelChanged(true, caption);
}

// --- output state and output pressure ---------------------------------------------------------------

void ReplyParser::handleOutputState(const Reply &f)
{
    RealtimeControls *window = dm && dm->RealtimeOpen ? (isModular(*link_) ? RtModuleWindow : RtWindow) : nullptr;
    if (isModular(*link_)) {
        const QString module = f.at(2);
        const QString type = f.at(3);
        const int t = IsBlank(type) ? 0 : code(type);
        if (!IsBlank(type) && t > 16)
            f.require(7);
        link_->ReplyModule = module;
        link_->SecondUnit = type;
        if (IsBlank(type))
            return;
        const QString label = QStringLiteral("lscfz") + module.trimmed();
        if (t <= 16) {
            if (window)
                window->setText(label, QString());
            return;
        }
        const QString unit = t > 32 ? QStringLiteral(" Ω") : QStringLiteral(" mV");
        const QString value = t > 32 ? f.at(6) : f.at(7);
        link_->ReferenceText = referenceText(value, unit);
        if (t < 31)
            link_->OutputCjcText = f.at(5) + QStringLiteral("℃");
        if (window)
            window->setText(label, referenceCaption(value, unit));
        return;
    }

    const QString type = f.at(3);
    const int t = IsBlank(type) ? 0 : code(type);
    if (!IsBlank(type) && t > 16)
        f.require(7);
    link_->SecondUnit = type;
    if (IsBlank(type) || t <= 16)
        return;
    const QString unit = t > 32 ? QStringLiteral(" Ω") : QStringLiteral(" mV");
    const QString value = t > 32 ? f.at(6) : f.at(7);
    link_->ReferenceText = referenceText(value, unit);
    if (t < 31)
        link_->OutputCjcText = (link_->AltTypeCodes ? f.at(6) : f.at(5)) + QStringLiteral("℃");
    if (!window)
        return;
    if (!window->setText(QStringLiteral("lscfz"), referenceCaption(value, unit)))
        return;
    if (t < 31)
        window->setText(QStringLiteral("lsc"), link_->OutputModeText + QLatin1Char(':') + link_->OutputCjcText);
}

void ReplyParser::handleOutputPressure(const Reply &f)
{
    // The value is a reading as every other: over range is the mark, and a value that is no
    // clean number ("1XMS01.325") is no valid reading, never a text to show.
    const QString value = readingOf(f.at(3));
    const QString range = f.at(5);
    link_->OutputPressure = value;
    link_->OutputPressureStamp = link_->StampReading();
    link_->OutputPressureUnit = QStringLiteral("kPa");
    double r = 0;
    double v = 0;
    if (IsOverRange(value) || !ParseDecimal(range.trimmed(), &r) || !ParseDecimal(value.trimmed(), &v)) {
        // An unreadable range, or no number to scale, leaves the value as stored, in kPa.
        link_->PressureFormat = QStringLiteral("0.000");
        return;
    }
    double factor = 1;
    if (r > 1000) {
        r /= 1000;
        link_->OutputPressureUnit = QStringLiteral("MPa");
        factor = 0.001;
    }
    if (r >= 10 && r < 100)
        link_->PressureFormat = QStringLiteral("0.000");
    else if (r < 10)
        link_->PressureFormat = QStringLiteral("0.0000");
    else
        link_->PressureFormat = QStringLiteral("0.00");
    link_->OutputPressure = FormatFloat(link_->PressureFormat, v * factor);
}

// --- readings ----------------------------------------------------------------------------------------

void ReplyParser::handleModularReading(const Reply &f)
{
    const QString module = f.at(2);
    const int n = code(module);
    const int t = code(f.at(3));
    f.require(t < 17 ? 4 : 7);

    // A module over its range reports a word, which is no reading; "???" is none either. A
    // reply with a value that is no clean number (the reading, or the millivolts or ohms of a
    // temperature) was damaged: none of its values is a reading.
    const QString reading = t < 17 ? f.at(4) : (t < 33 ? f.at(7) : f.at(6));
    const bool damaged = damagedReading(reading, t, f.at(4));
    const QString value = damaged ? NoValidReadingMark() : readingOf(reading);
    link_->ReplyModule = module;
    link_->MeasureCode = f.at(3);
    link_->MeasureUnit = link_->FindSignalType(t, false).Unit;
    if (t < 17) {
        link_->SecondValue.clear();
    } else {
        if (t < 33 && !damaged)
            link_->MeasureCjcText = f.at(5) + QStringLiteral("℃");
        link_->SecondValue = damaged ? NoValidReadingMark() : f.at(4);
    }
    const ReadingStamp stamp = link_->StampReading();
    link_->MeasureValue = value;
    link_->MeasureStamp = stamp;
    link_->SecondStamp = stamp;
    Ttd &slot = link_->Module(n);
    slot.ReadingText = link_->MeasureValue;
    slot.SecondReadingText = link_->SecondValue;
    slot.Stamp = stamp;
    appendReading(n, ShownReading(slot.ReadingText), link_->MeasureUnit);

    RealtimeControls *window = dm && dm->RealtimeOpen ? RtModuleWindow : nullptr;
    if (!window)
        return;
    const QString number = QString::number(n);
    const QString combo = QStringLiteral("CSC") + number;
    const QString unitLabel = QStringLiteral("lscdw") + number;
    if (t == 1 || t == 2) {
        const std::optional<int> index = window->comboIndex(combo);
        if (!index)
            return;
        if (t == 1 && *index == 1) {
            if (!window->setComboIndex(combo, 0) || !window->setText(unitLabel, QStringLiteral("V")))
                return;
        } else if (t == 2 && *index == 0) {
            if (!window->setComboIndex(combo, 1) || !window->setText(unitLabel, QStringLiteral("mV")))
                return;
        }
    }
    const QString reference = QStringLiteral("lscfz") + number;
    const std::optional<bool> shown = window->isVisible(reference);
    if (!shown)
        return;
    if (*shown) {
        QString caption;
        if (t >= 17 && t < 31)
            caption = referenceCaption(link_->SecondValue, QStringLiteral(" mV"));
        else if (t >= 31)
            caption = referenceCaption(link_->SecondValue, QStringLiteral(" Ω"));
        if (!window->setText(reference, caption))
            return;
    }
    QString shownValue = ShownReading(link_->MeasureValue);
    if (t == 9)
        shownValue = WithoutSign(shownValue);
    window->setText(QStringLiteral("esc") + number, shownValue);
}

void ReplyParser::handleSingleReading(const Reply &f)
{
    const QString &model = link_->ModelCode;
    if (model != QLatin1String("416") && model != QLatin1String("419") && !link_->AltTypeCodes)
        return;
    if (f.at(2) == QLatin1String("1"))
        return; // the output module's echo
    const int t = code(f.at(3));
    f.require(t < 17 ? 4 : 7);

    // Over range is no reading: it is kept as the mark every window shows as "超量程"; "???"
    // (no valid measurement) stays no reading, never 0. A reply with a value that is no clean
    // number (the reading, or the millivolts or ohms of a temperature: "1.2M0") was damaged:
    // none of its values is a reading. Resistance thermometers report the temperature in field 6.
    const QString raw = t < 17 ? f.at(4) : f.at(7);
    const bool overRange = raw.contains(QLatin1String("OVER"));
    const QString reading = overRange ? raw : (t >= 33 ? f.at(6) : raw);
    const bool damaged = damagedReading(reading, t, f.at(4));
    QString value = damaged ? NoValidReadingMark() : overRange ? OverRangeMark() : readingOf(reading);
    device_->RetryCount = 0;
    link_->MeasureCode = f.at(3);
    if (t >= 17) {
        if (t < 33 && !damaged)
            link_->MeasureCjcText = f.at(6) + QStringLiteral("℃");
        link_->SecondValue = damaged ? NoValidReadingMark() : f.at(4);
    }
    if (t == 9)
        value = WithoutSign(value);
    link_->MeasureValue = value;
    link_->MeasureStamp = link_->StampReading();
    if (t >= 17)
        link_->SecondStamp = link_->MeasureStamp;

    RealtimeControls *window = dm && dm->RealtimeOpen ? RtWindow : nullptr;
    if (!window)
        return;
    if (t == 12 && !overRange) {
        double v = 0;
        if (ParseDecimal(link_->MeasureValue.trimmed(), &v)) {
            link_->MeasureUnit = link_->OutputPressureUnit;
            if (link_->SerialLink) {
                if (!window->setText(QStringLiteral("lcldw"), f[5]))
                    return;
            } else {
                const QString format = IsBlank(link_->PressureFormat) ? QStringLiteral("0.000") : link_->PressureFormat;
                link_->MeasureValue = FormatFloat(format, link_->OutputPressureUnit == QLatin1String("kPa") ? v / 1000 : v);
                link_->MeasureCode = QStringLiteral("12");
                if (!window->setText(QStringLiteral("lcldw"), link_->OutputPressureUnit))
                    return;
            }
        }
    }
    if (t == 11 && !overRange && IsCleanReading(link_->MeasureValue))
        link_->MeasureValue = link_->MeasureValue == QLatin1String("0") ? QStringLiteral("闭合") : QStringLiteral("断开");
    if (t == 1 || t == 2) {
        const std::optional<QString> shown = window->comboText(QStringLiteral("CCL"));
        if (!shown)
            return;
        const QString from = t == 1 ? QStringLiteral("mV") : QStringLiteral("V");
        const QString to = t == 1 ? QStringLiteral("V") : QStringLiteral("mV");
        if (*shown == QStringLiteral("DC ") + from || *shown == from) {
            const QString target = shown->startsWith(QLatin1String("DC ")) ? QStringLiteral("DC ") + to : to;
            if (!window->setComboText(QStringLiteral("CCL"), target) || !window->setText(QStringLiteral("lcldw"), to))
                return;
        }
    }
    if (t > 12) {
        const std::optional<bool> shown = window->isVisible(QStringLiteral("lclfz"));
        if (!shown)
            return;
        if (*shown) {
            if (t <= 30) {
                if (!window->setText(QStringLiteral("lclfz"), referenceCaption(link_->SecondValue, QStringLiteral(" mV"))))
                    return;
                if (link_->AltTypeCodes
                    && !window->setText(QStringLiteral("lcl"), link_->MeasureModeText + QLatin1Char(':') + link_->MeasureCjcText))
                    return;
            } else if (!window->setText(QStringLiteral("lclfz"), referenceCaption(link_->SecondValue, QStringLiteral(" Ω")))) {
                return;
            }
        }
    }
    if (!window->setText(QStringLiteral("ecl"), ShownReading(link_->MeasureValue)))
        return;
    const std::optional<QString> unit = window->text(QStringLiteral("lcldw"));
    if (!unit)
        return;
    appendReading(kSingleModuleLog, ShownReading(link_->MeasureValue), *unit);
}

void ReplyParser::ParseBinaryPacket()
{
    if (device_)
        ::ParseBinaryPacket(*device_);
}

void ReplyParser::ParseChannelRecords()
{
    if (device_)
        ::ParseChannelRecords(*device_);
}

ReplyParser *ParserOf(const TBjb &link)
{
    return link.Device ? dynamic_cast<ReplyParser *>(link.Device->replyHandler()) : nullptr;
}

bool RequestUpload(DeviceLink &device, UploadWriter::UploadKind kind)
{
    if (auto *parser = dynamic_cast<ReplyParser *>(device.replyHandler()))
        return parser->uploads().RequestUpload(kind);
    return UploadWriter::SendRequest(device, kind);
}
