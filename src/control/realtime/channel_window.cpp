/*
 * Runs real-time control of twelve channels, one row each, fitted to the module on that channel. A
 * row's type, action or rate puts records into the link's shared buffer, which is cleared first,
 * filled through the channel_commands functions and passed on by send(). Readings come back
 * through the Show functions while the window is registered as the device's RtChannelWindow.
 * drivenTypes_ remembers which outputs are in use, so that done() can end them before the window
 * lets go of the device.
 */
#include "channel_window.h"

#include "dblink.h"
#include "device_link.h"
#include "numtext.h"
#include "publicfun.h"
#include "pulse_dialog.h"
#include "reading_log_viewer.h"
#include "realtime_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// The marker label is also the row's state: isOutputRow and isMeasureRow compare its text with
// these two, so changing a label changes how the row is treated.
const QString kOutputMarker = QStringLiteral("输");
const QString kMeasureMarker = QStringLiteral("测");
const QString kNoTypeMessage = QStringLiteral("请选择正确的档位！");
const QString kNoRateTypeMessage = QStringLiteral("请选择有效的档位！");
const QString kNotNumberMessage = QStringLiteral("请输入有效的输出数字！");
// These two captions double as the state of RzBitBtn18, whose handler compares the button text to
// tell a start from a stop.
const QString kStartContinuous = QStringLiteral("选中连续读取");
const QString kStopContinuous = QStringLiteral("终止");
const QString kLoopChannel = QStringLiteral("24V");
const QStringList kRates{"2.5", "5", "10", "20", "40", "80"};
const QStringList kFastRates{"100", "400", "800", "1000", "2000"};
constexpr int kFirstFastRateRow = 7;       // rows 7..12 sample up to 2000/s
constexpr int kSwitchInputRate = 100;      // what a switch input row shows, fixed
constexpr int kTypeSettleMs = 300;         // after a channel's type record
constexpr int kReadOnceWaitMs = 50;        // after a read request
constexpr int kSampleRateWaitMs = 350;     // after a sampling-rate record
constexpr int kBatchGapMs = 350;           // between two sends of one group output
constexpr int kCjcWaitMs = 100;            // the cold-junction value answers within this
const QColor kMeasureColour(0, 0, 255);
const QColor kMeasureField(255, 255, 193);

void setTextColour(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

void setFieldColour(QLineEdit *edit, const QColor &colour)
{
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, colour);
    edit->setPalette(p);
}

QString channelCaption(int n)
{
    return QStringLiteral("CH") + QString::number(n) + QLatin1Char(' ');
}
} // namespace

Tfmsskz096::Tfmsskz096(TBjb &link, QWidget *parent) : QDialog(parent), link_(link)
{
    drivenTypes_.fill(kNotDriven);
    setObjectName(QStringLiteral("fmsskz096"));
    setWindowTitle(QStringLiteral("实时控制"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    auto *group = named(new QGroupBox(this), QStringLiteral("GroupBox1"));
    auto *rowsLayout = new QVBoxLayout(group);
    auto *headings = new QHBoxLayout;
    for (const char *h : {"通道", "类型", "信号", "数据", "单位", "采样/s", "功能键", "量程", "测量记录"})
        headings->addWidget(new QLabel(QString::fromUtf8(h), group), 1);
    rowsLayout->addLayout(headings);
    for (int n = 1; n <= 12; ++n) {
        buildRow(n, group);
        rowsLayout->addWidget(row(n).Panel);
    }

    RzCheckBox2 = named(new QCheckBox(QStringLiteral("输出全选"), this), QStringLiteral("RzCheckBox2"));
    RzCheckBox3 = named(new QCheckBox(QStringLiteral("测量全选"), this), QStringLiteral("RzCheckBox3"));
    RzBitBtn17 = named(new QPushButton(QStringLiteral("选中输出"), this), QStringLiteral("RzBitBtn17"));
    RzBitBtn18 = named(new QPushButton(kStartContinuous, this), QStringLiteral("RzBitBtn18"));
    rtc = named(new QCheckBox(QStringLiteral("热电偶内置温补"), this), QStringLiteral("rtc"));
    setTextColour(rtc, Qt::red);
    RzBitBtn1 = named(new QPushButton(QStringLiteral("记录全清"), this), QStringLiteral("RzBitBtn1"));
    RzBitBtn3 = named(new QPushButton(QStringLiteral("关闭"), this), QStringLiteral("RzBitBtn3"));
    RzBitBtn20 = named(new QPushButton(QStringLiteral("选中切档"), this), QStringLiteral("RzBitBtn20"));
    // Hidden, yet its handler is in use: stopping continuous reading and closing the window both
    // call it.
    RzBitBtn20->hide();
    auto *bottom = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{RzCheckBox2, RzCheckBox3, RzBitBtn17, RzBitBtn18, rtc})
        bottom->addWidget(w);
    bottom->addStretch();
    bottom->addWidget(RzBitBtn1);
    bottom->addWidget(RzBitBtn3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Push buttons in a dialog are auto-default, so Enter in a value field could press one of them
    // besides running that row's action.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    connect(RzCheckBox2, &QCheckBox::clicked, this, [this](bool on) { SelectAll(true, on); });
    connect(RzCheckBox3, &QCheckBox::clicked, this, [this](bool on) { SelectAll(false, on); });
    connect(RzBitBtn17, &QPushButton::clicked, this, &Tfmsskz096::RzBitBtn17Click);
    connect(RzBitBtn18, &QPushButton::clicked, this, &Tfmsskz096::RzBitBtn18Click);
    connect(RzBitBtn20, &QPushButton::clicked, this, &Tfmsskz096::RzBitBtn20Click);
    connect(rtc, &QCheckBox::clicked, this, [this](bool on) { link_.MainLink().InternalCjc = on; });
    connect(RzBitBtn1, &QPushButton::clicked, this, &Tfmsskz096::RzBitBtn1Click);
    connect(RzBitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

Tfmsskz096::~Tfmsskz096()
{
    detachFromDevice();
}

// Builds row n in its output form; SetUpChannelRows later adapts it to the module. Object names
// are numbered from n: in row 3 the marker is Label6, the unit Label7, the range Label35, the
// action RzBitBtn23 and the log button RzBitBtn57.
void Tfmsskz096::buildRow(int n, QWidget *parent)
{
    Row &r = row(n);
    const QString no = QString::number(n);
    r.Panel = named(new QWidget(parent), QStringLiteral("Panel") + no);
    r.CheckBox = named(new QCheckBox(QStringLiteral("CH") + no, r.Panel), QStringLiteral("CheckBox") + no);
    r.marker = named(new QLabel(kOutputMarker, r.Panel), QStringLiteral("Label") + QString::number(2 * n));
    r.types = named(new QComboBox(r.Panel), QStringLiteral("RzComboBox") + no);
    r.value = named(new QLineEdit(r.Panel), QStringLiteral("RzEdit") + no);
    r.unit = named(new QLabel(r.Panel), QStringLiteral("Label") + QString::number(2 * n + 1));
    // The rate can be typed as well as chosen; a text the device has no code for goes out
    // as the slowest rate.
    r.rate = named(new QComboBox(r.Panel), QStringLiteral("ccy") + no);
    r.rate->setEditable(true);
    r.rate->setInsertPolicy(QComboBox::NoInsert);
    r.rate->addItems(kRates);
    if (n >= kFirstFastRateRow)
        r.rate->addItems(kFastRates);
    r.rate->setCurrentText(QStringLiteral("5"));
    r.action = named(new QPushButton(QStringLiteral("输出"), r.Panel), QStringLiteral("RzBitBtn") + QString::number(20 + n));
    r.range = named(new QLabel(r.Panel), QStringLiteral("Label") + QString::number(32 + n));
    r.BTWB = named(new QPushButton(QStringLiteral("温补值"), r.Panel), QStringLiteral("BTWB") + no);
    r.log = named(new QPushButton(QStringLiteral("记录"), r.Panel), QStringLiteral("RzBitBtn") + QString::number(54 + n));
    r.log->setToolTip(QStringLiteral("查看测量记录"));
    r.ljl = named(new QLabel(r.Panel), QStringLiteral("ljl") + no);
    r.pl = named(new QWidget(r.Panel), QStringLiteral("pl") + no);
    auto *switches = new QHBoxLayout(r.pl);
    switches->setContentsMargins(0, 0, 0, 0);
    for (int b = 1; b <= 16; ++b) {
        // The row takes two digits to keep the names apart: switch 11 of row 1 is rck0111 and
        // switch 1 of row 11 is rck111. With a single digit both would be rck111.
        auto *box = named(new QCheckBox(r.pl), QStringLiteral("rck") + TwoDigitText(n) + QString::number(b));
        r.rck[size_t(b - 1)] = box;
        switches->addWidget(box);
    }
    r.pl->hide();

    auto *line = new QHBoxLayout;
    line->addWidget(r.CheckBox);
    line->addWidget(r.marker);
    line->addWidget(r.types, 2);
    line->addWidget(r.value, 2);
    line->addWidget(r.unit);
    line->addWidget(r.rate);
    line->addWidget(r.action);
    line->addWidget(r.range, 2);
    line->addWidget(r.BTWB);
    line->addWidget(r.log);
    line->addWidget(r.ljl);
    auto *box = new QVBoxLayout(r.Panel);
    box->setContentsMargins(0, 0, 0, 0);
    box->addLayout(line);
    box->addWidget(r.pl);

    // Connected after the widgets got their first contents, so filling the rate list sends
    // nothing. The range is shown first because ApplyChannelType waits after sending.
    connect(r.types, &QComboBox::currentIndexChanged, this, [this, n] {
        ShowTypeRange(n);
        ApplyChannelType(n);
    });
    connect(r.action, &QPushButton::clicked, this, [this, n] { RunChannelAction(n); });
    connect(r.value, &QLineEdit::returnPressed, this, [this, n] { RunChannelAction(n); });
    connect(r.rate, &QComboBox::currentIndexChanged, this, [this, n] { SendSampleRate(n); });
    // Sends only a text the list lacks; a listed rate is left to the index signal above.
    connect(r.rate->lineEdit(), &QLineEdit::returnPressed, this, [this, n] {
        if (row(n).rate->findText(row(n).rate->currentText()) < 0)
            SendSampleRate(n);
    });
    connect(r.BTWB, &QPushButton::clicked, this, [this, n] { ReadCjcValue(n); });
    connect(r.log, &QPushButton::clicked, this, [this, n] { ShowChannelLog(n); });
}

void Tfmsskz096::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored.
    // The set-up belongs to the first show made by the program.
    if (shown_ || event->spontaneous())
        return;
    shown_ = true;
    // The logs take the parser's rows while the window is open.
    for (int n = 1; n <= 12; ++n)
        logs_[size_t(n - 1)] = std::make_unique<ReadingLogUse>(n);
    SetUpChannelRows();
    // Registered after the rows are set up, so readings do not reach rows that still lack their
    // direction and type list.
    device_ = link_.Device;
    if (device_)
        device_->RtChannelWindow = this;
}

// The close button, Escape and the title bar all end up here. closed_ is set before anything is
// sent, so a second call during the clean-up goes straight to QDialog::done.
void Tfmsskz096::done(int result)
{
    if (shown_ && !closed_) {
        closed_ = true;
        // The device stops streaming the ticked measurement channels, and the output channels
        // this window drove are left outputting nothing.
        QPointer<Tfmsskz096> alive(this);
        RzBitBtn20Click();
        // Stopping may show a message for a row without a type, and the window may be gone when
        // that returns.
        if (!alive)
            return;
        // Has to come before detachFromDevice, since send() does nothing once device_ is null.
        EndOutputs();
        detachFromDevice();
        for (auto &log : logs_)
            log.reset();
    }
    QDialog::done(result);
}

void Tfmsskz096::detachFromDevice()
{
    // Cleared only while it still points to this window, so another one registered since then
    // stays. A second call, from the destructor after done(), finds device_ null and changes
    // nothing.
    if (device_ && device_->RtChannelWindow == this)
        device_->RtChannelWindow = nullptr;
    device_ = nullptr;
}

// Fits each row to its module. Output kinds get an editable white field and no rate or log, input
// kinds a read-only field with both; an absent module or one of another kind leaves the row
// disabled.
void Tfmsskz096::SetUpChannelRows()
{
    for (int n = 1; n <= 12; ++n) {
        Row &r = row(n);
        const Ttd &c = link_.Module(n);
        if (!c.Present) {
            r.Panel->setEnabled(false);
            r.CheckBox->setEnabled(false);
            for (QWidget *w : std::initializer_list<QWidget *>{r.BTWB, r.marker, r.types, r.log, r.value, r.action, r.rate})
                w->hide();
            continue;
        }
        r.range->setText(c.Id);
        r.CheckBox->setEnabled(true);
        r.Panel->setEnabled(true);
        for (QWidget *w : std::initializer_list<QWidget *>{r.action, r.types, r.value, r.BTWB})
            w->show();
        switch (c.Kind) {
        case KindAnalogOutputChannel:
        case KindSwitchOutputChannel:
            if (c.Kind == KindSwitchOutputChannel) {
                r.pl->show();
                r.BTWB->hide();
            }
            r.marker->setText(kOutputMarker);
            setTextColour(r.marker, Qt::black);
            setTextColour(r.CheckBox, Qt::black);
            r.log->hide();
            r.action->setText(QStringLiteral("输出"));
            r.value->setReadOnly(false);
            setFieldColour(r.value, Qt::white);
            r.rate->hide();
            break;
        case KindAnalogInputChannel:
        case KindSwitchInputChannel:
            if (c.Kind == KindSwitchInputChannel) {
                r.pl->show();
                // Here the boxes only display the input states. ShowSwitches can still set them,
                // as setChecked works on a disabled box.
                r.pl->setEnabled(false);
                r.rate->setEnabled(false);
                // Signals are blocked so that showing the fixed rate cannot set off a
                // sampling-rate record.
                const QSignalBlocker quiet(r.rate);
                r.rate->setEditText(QString::number(kSwitchInputRate));
            }
            r.BTWB->hide();
            r.marker->setText(kMeasureMarker);
            setTextColour(r.marker, kMeasureColour);
            setTextColour(r.CheckBox, kMeasureColour);
            r.log->show();
            r.action->setText(QStringLiteral("读取"));
            r.value->setReadOnly(true);
            setFieldColour(r.value, kMeasureField);
            ResetReadingLog(n);
            break;
        default:
            r.Panel->setEnabled(false);
            r.CheckBox->setEnabled(false);
            for (QWidget *w : std::initializer_list<QWidget *>{r.marker, r.types, r.log, r.value, r.action})
                w->hide();
            break;
        }
        // chosenType looks the combo's choice up in this list, so the list and the combo have to
        // be filled together.
        r.typeList = c.SignalTypes;
        FillTypeCombo(r.types, r.typeList);
    }
}

const tdw *Tfmsskz096::chosenType(int n) const
{
    const Row &r = rows_[size_t(n - 1)];
    return ChosenType(r.types, r.typeList);
}

// Rows of absent modules also count as output rows, because they keep the marker buildRow gave
// them. Their disabled, unticked check box is what keeps them out of the group output.
bool Tfmsskz096::isOutputRow(int n) const
{
    return rows_[size_t(n - 1)].marker->text() == kOutputMarker;
}

bool Tfmsskz096::isMeasureRow(int n) const
{
    return rows_[size_t(n - 1)].marker->text() == kMeasureMarker;
}

bool Tfmsskz096::loop24V(int n) const
{
    return rows_[size_t(n - 1)].types->currentText().contains(kLoopChannel);
}

// Gives sixteen characters, switch 1 first: with switches 1 and 3 ticked the text is
// 1010000000000000.
QString Tfmsskz096::switchText(int n) const
{
    QString bits;
    for (const QCheckBox *box : rows_[size_t(n - 1)].rck)
        bits += box->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return bits;
}

// Returns false without a device. Callers clear the buffer before they fill it, so records of an
// earlier action do not go out again.
bool Tfmsskz096::send()
{
    return device_ && SendChannelRecords(*device_);
}

void Tfmsskz096::ShowTypeRange(int n)
{
    Row &r = row(n);
    const tdw *type = chosenType(n);
    // Enter in the value field still works while the button is off, which is why RunChannelAction
    // tests the type itself.
    r.action->setEnabled(type != nullptr);
    if (!type) {
        r.range->clear();
        return;
    }
    r.range->setText(GeneralNumberText(type->MinValue) + QStringLiteral("～") + GeneralNumberText(type->MaxValue)
                     + QLatin1Char(' ') + type->Unit);
    r.unit->setText(type->Unit);
}

void Tfmsskz096::ApplyChannelType(int n)
{
    const tdw *type = chosenType(n);
    if (!type) {
        ShowInfo(kNoTypeMessage);
        return;
    }
    Ttd &c = link_.Module(n);
    c.ValueFormat = type->ValueFormat;
    ClearChannelRecords(link_);
    AddChannelRecords(link_, n, {ChannelActionRecord(ChannelAction::Type, c.Kind, type->Code, loop24V(n))});
    // A type record leaves the channel outputting nothing, so after a successful send there is
    // nothing to end on closing. If the send failed the old entry stays, and EndOutputs still
    // covers the channel.
    if (send())
        drivenTypes_[size_t(n - 1)] = kNotDriven;
    PumpDelay(kTypeSettleMs);
}

// Gathers what row n is to output. With nullopt the caller must stop: the user has been told
// already, or the window is gone. The caller also has to make sure a type is chosen, as its code
// is read here without a test.
std::optional<QList<ChannelRecordArgs>> Tfmsskz096::outputRecords(int n, const QString &pulseCaption,
                                                                  const QString &notNumberMessage)
{
    Row &r = row(n);
    Ttd &c = link_.Module(n);
    // The switch boxes are the whole value here, so the number field is not parsed.
    if (c.Kind == KindSwitchOutputChannel)
        return QList<ChannelRecordArgs>{SwitchOutputRecord(loop24V(n), switchText(n))};
    const tdw *type = chosenType(n);
    double value = 0;
    if (!ParseDecimal(r.value->text().trimmed(), &value)) {
        ShowInfo(notNumberMessage);
        return std::nullopt;
    }
    // A frequency output also needs a peak voltage and a pulse count. They are kept in the module,
    // so cancelling the dialog goes on with the previous values and does not call off the output.
    if (type->Code == kFrequencyCode) {
        QPointer<Tfmsskz096> alive(this);
        Tfmsz dialog(this);
        dialog.setWindowTitle(pulseCaption);
        const bool accepted = dialog.exec() == QDialog::Accepted;
        if (!alive)
            return std::nullopt;
        if (accepted) {
            c.PeakVoltage = dialog.edy->value();
            c.PulseCount = dialog.esl->value();
        }
    }
    return AnalogOutputRecords(type->Code, value, c.PeakVoltage, c.PulseCount);
}

// Shared by the row's button and by Enter in its value field. An input row asks for one reading,
// which is displayed through ShowChannelReading; an output row sends what outputRecords gathered.
void Tfmsskz096::RunChannelAction(int n)
{
    Row &r = row(n);
    const tdw *type = chosenType(n);
    if (!type) {
        ShowInfo(kNoTypeMessage);
        return;
    }
    const Ttd &c = link_.Module(n);
    ClearChannelRecords(link_);
    if (!isOutputRow(n)) {
        if (c.Kind == KindAnalogInputChannel || c.Kind == KindSwitchInputChannel) {
            AddChannelRecords(link_, n, {ChannelActionRecord(ChannelAction::ReadOnce, c.Kind, type->Code, loop24V(n))});
            send();
        }
        PumpDelay(kReadOnceWaitMs);
    } else {
        // For display only: outputRecords reads the boxes again and not this text.
        if (c.Kind == KindSwitchOutputChannel)
            r.value->setText(switchText(n));
        const auto records = outputRecords(n, QStringLiteral("参数设置"), kNotNumberMessage);
        if (!records)
            return;
        if (!AddChannelRecords(link_, n, *records)) {
            // A value the record cannot carry is refused, not sent cut short.
            ShowInfo(kNotNumberMessage);
            // A frequency output has three records, and those accepted before the refusal would
            // otherwise stay in the buffer.
            ClearChannelRecords(link_);
            return;
        }
        send();
        // Noted whatever send() returned, so closing sends an end for this channel even if the
        // output may not have arrived.
        drivenTypes_[size_t(n - 1)] = type->Code;
    }
    r.action->setFocus();
}

// Works through the ticked output rows in channel order and gathers their records, sending in
// between when the next row would not fit. Messages and the pulse dialog carry the channel number,
// since several rows may ask in turn.
void Tfmsskz096::RzBitBtn17Click()
{
    ClearChannelRecords(link_);
    int pending = 0;
    for (int n = 1; n <= 12; ++n) {
        Row &r = row(n);
        if (!isOutputRow(n) || !r.CheckBox->isChecked())
            continue;
        if (!chosenType(n)) {
            ShowInfo(channelCaption(n) + kNoTypeMessage);
            return;
        }
        const QString notNumber = channelCaption(n) + kNotNumberMessage;
        const auto records
            = outputRecords(n, QStringLiteral("参数设置") + QStringLiteral(" 通道：") + QString::number(n), notNumber);
        if (!records)
            return;
        // One send carries twelve records at most.
        if (FlushBeforeRow(pending, int(records->size()))) {
            // With ten records waiting, a frequency row of three would make thirteen, so the ten
            // go first; with nine waiting the total is twelve and the row still joins them. The
            // row's own records are added after this, so they are not split over two sends.
            QPointer<Tfmsskz096> alive(this);
            send();
            PumpDelay(kBatchGapMs);
            if (!alive)
                return;
            // Buffer and counter are emptied together, because the limit is judged by the counter
            // alone.
            ClearChannelRecords(link_);
            pending = 0;
        }
        if (!AddChannelRecords(link_, n, *records)) {
            ShowInfo(notNumber);
            return;
        }
        pending += int(records->size());
        // Taken as driven once its records are pending: ending an output it never got is harmless.
        drivenTypes_[size_t(n - 1)] = chosenType(n)->Code;
    }
    if (pending > 0)
        send();
}

void Tfmsskz096::RzBitBtn18Click()
{
    // While reading runs, this press stops the ticked channels and unlocks the built-in
    // compensation box, which is locked when reading starts.
    if (RzBitBtn18->text() == kStopContinuous) {
        RzBitBtn18->setText(kStartContinuous);
        RzBitBtn20Click();
        rtc->setEnabled(true);
        return;
    }
    RzBitBtn18->setText(kStopContinuous);
    rtc->setEnabled(false);
    ClearChannelRecords(link_);
    for (int n = 1; n <= 12; ++n) {
        if (!isMeasureRow(n) || !row(n).CheckBox->isChecked())
            continue;
        const tdw *type = chosenType(n);
        if (!type)
            return;
        const int kind = link_.Module(n).Kind;
        if (kind == KindAnalogInputChannel || kind == KindSwitchInputChannel)
            AddChannelRecords(link_, n, {ChannelActionRecord(ChannelAction::Continuous, kind, type->Code, loop24V(n))});
    }
    // One record a channel makes twelve at most, which fits a single send, so no batching is
    // needed. With no measurement row ticked nothing is sent.
    if (link_.ChannelLen > 0)
        send();
}

// Stops reading on the measurement rows ticked at this moment, with selector 0 in place of the 2
// that started it.
void Tfmsskz096::RzBitBtn20Click()
{
    ClearChannelRecords(link_);
    for (int n = 1; n <= 12; ++n) {
        if (!isMeasureRow(n) || !row(n).CheckBox->isChecked())
            continue;
        const tdw *type = chosenType(n);
        if (!type) {
            ShowInfo(channelCaption(n) + kNoTypeMessage);
            return;
        }
        const int kind = link_.Module(n).Kind;
        AddChannelRecords(link_, n, {ChannelActionRecord(ChannelAction::Stop, kind, type->Code, loop24V(n))});
    }
    if (link_.ChannelLen > 0)
        send();
}

void Tfmsskz096::EndOutputs()
{
    // A channel's type record sets it with nothing output (a switch output with every switch
    // off), as choosing its type does.
    ClearChannelRecords(link_);
    for (int n = 1; n <= 12; ++n) {
        // The remembered code is used and not the combo's choice, since it is the one the channel
        // was last made to output.
        const int code = drivenTypes_[size_t(n - 1)];
        if (code == kNotDriven)
            continue;
        AddChannelRecords(link_, n, {ChannelActionRecord(ChannelAction::Type, link_.Module(n).Kind, code, loop24V(n))});
        drivenTypes_[size_t(n - 1)] = kNotDriven;
    }
    if (link_.ChannelLen > 0)
        send();
}

void Tfmsskz096::SendSampleRate(int n)
{
    const tdw *type = chosenType(n);
    if (!type) {
        ShowInfo(kNoRateTypeMessage);
        return;
    }
    // Goes by the text shown, so typed and chosen rates are handled alike. Records still in the
    // buffer are replaced.
    PutSingleRecord(link_, SampleRateRecord(n, type->Code, row(n).rate->currentText()));
    send();
    PumpDelay(kSampleRateWaitMs);
}

void Tfmsskz096::ReadCjcValue(int n)
{
    ClearChannelRecords(link_);
    AddChannelQuery(link_, n, chanproto::kCompensation, 1);
    send();
    QPointer<Tfmsskz096> alive(this);
    PumpDelay(kCjcWaitMs);
    // Shows what the module holds after the wait; without an answer by then that is the earlier
    // value. The same label carries the log count on input rows, where the button for this reading
    // is hidden.
    if (alive)
        row(n).ljl->setText(GeneralNumberText(link_.Module(n).CjcValue));
}

void Tfmsskz096::ShowChannelLog(int n)
{
    Tfmsjjl viewer(ReadingLog(n), this);
    viewer.SwitchColumns = link_.Module(n).Kind == KindSwitchInputChannel;
    viewer.exec();
}

void Tfmsskz096::SelectAll(bool outputRows, bool ticked)
{
    for (int n = 1; n <= 12; ++n) {
        Row &r = row(n);
        // Rows without a usable module have a disabled panel and stay unticked, even though an
        // absent one is marked as output.
        if (r.Panel->isEnabled() && (outputRows ? isOutputRow(n) : isMeasureRow(n)))
            r.CheckBox->setChecked(ticked);
    }
}

void Tfmsskz096::RzBitBtn1Click()
{
    for (int n = 1; n <= 12; ++n)
        ResetReadingLog(n);
}

void Tfmsskz096::ShowChannelReading(int channel, const QString &text)
{
    if (channel >= 1 && channel <= 12)
        row(channel).value->setText(text);
}

QString Tfmsskz096::ChannelUnit(int channel) const
{
    // The unit is the one ShowTypeRange last wrote for the row; a channel outside 1 to 12 gives an
    // empty text.
    return channel >= 1 && channel <= 12 ? rows_[size_t(channel - 1)].unit->text() : QString();
}

void Tfmsskz096::ShowLogCount(int channel, int rows)
{
    if (channel >= 1 && channel <= 12)
        row(channel).ljl->setText(QString::number(rows));
}

void Tfmsskz096::ShowSwitches(int channel, const std::array<std::uint8_t, 16> &switches)
{
    if (channel < 1 || channel > 12)
        return;
    // Entry 0 belongs to switch 1. A value of 1 ticks the box and any other value clears it, so
    // the row shows the latest states in full.
    for (int b = 0; b < 16; ++b)
        row(channel).rck[size_t(b)]->setChecked(switches[size_t(b)] == 1);
}
