/*
 * Runs a modal dialog that reads a measured value from the link, converts it linearly and sends
 * the result back as an output value. Choosing a type on either side stores its code and module in
 * the link and sends its parameters. Start checks the ranges, fixes the slope and starts a timer;
 * each tick maps the link's stored reading, lists it and outputs it. The stop button, a lost link
 * and closing all end the run through the same method. Several calls wait on the device and the
 * window can be gone afterwards, so a QPointer is checked before members are touched again.
 */
#include "transmitter_window.h"

#include "binary_family.h"
#include "device_clock.h"
#include "device_link.h"
#include "grid_items.h"
#include "numtext.h"
#include "publicfun.h"
#include "realtime_params.h"
#include "realtime_parts.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
constexpr int kTickMs = 500;            // the transmitter updates twice a second
constexpr int kRemoteOnWaitMs = 200;    // binary family: after command 42
constexpr int kRemoteSettleMs = 50;     // binary family: after command 14
constexpr int kLeaveWaitMs = 200;       // binary family: after command 25 on closing
constexpr int kRemoteCommand = 42;
constexpr int kEnterRealtime = 14;
constexpr int kLeaveRealtime = 25;
const QString kPressure = QStringLiteral("压力");

bool multiModule(const TBjb &link)
{
    return link.ModelCode == QLatin1String("026") || link.ModelCode == QLatin1String("086");
}

// Each entry carries its index in the full type list, because leaving out the pressure type shifts
// the rows: of three types with pressure second, the third sits in row 1 but carries 2. QComboBox
// selects the first added entry by itself, so the selection is cleared to make the user choose.
void fillWithoutPressure(QComboBox *combo, const SignalTypeList &types)
{
    combo->clear();
    for (int i = 0; i < types.size(); ++i)
        if (types.at(i).Name != kPressure)
            combo->addItem(types.at(i).Name, i);
    combo->setCurrentIndex(-1);
}

// Looks the type up by the index stored with the entry, not by the row. The pointer refers into
// the given list; it is null when nothing is chosen.
const tdw *typeOf(const QComboBox *combo, const SignalTypeList &types)
{
    if (combo->currentIndex() < 0)
        return nullptr;
    const int i = combo->currentData().toInt();
    return i >= 0 && i < types.size() ? &types.at(i) : nullptr;
}

QLineEdit *rangeField(QWidget *parent, const char *name)
{
    auto *edit = named(new QLineEdit(parent), name);
    edit->setText(QStringLiteral("0.0000"));
    return edit;
}
} // namespace

// The type lists are copied, so the indexes stored in the combo boxes stay valid even if the link
// gets other lists while the window is open. Without a list the box stays empty.
Tfmbsq::Tfmbsq(TBjb &link, QWidget *parent) : QDialog(parent), link_(link)
{
    setWindowTitle(QStringLiteral("变送器计算"));
    if (link_.OutputTypes)
        outputTypes_ = *link_.OutputTypes;
    if (link_.MeasureTypes)
        measureTypes_ = *link_.MeasureTypes;
    buildControls();
}

Tfmbsq::~Tfmbsq() = default;

void Tfmbsq::buildControls()
{
    auto *panel = new QGroupBox(QStringLiteral("模拟变送器"), this);
    ccl = named(new QComboBox(panel), "ccl");
    lcldw = named(new QLabel(QStringLiteral("单位"), panel), "lcldw");
    lcl = named(new QLabel(panel), "lcl");
    e1 = rangeField(panel, "e1");
    e2 = rangeField(panel, "e2");
    csc = named(new QComboBox(panel), "csc");
    lscdw = named(new QLabel(panel), "lscdw");
    lsc = named(new QLabel(panel), "lsc");
    e3 = rangeField(panel, "e3");
    e4 = rangeField(panel, "e4");
    auto *grid = new QGridLayout(panel);
    grid->addWidget(new QLabel(QStringLiteral("输入"), panel), 0, 0);
    grid->addWidget(ccl, 0, 1, 1, 3);
    grid->addWidget(lcldw, 0, 4);
    grid->addWidget(lcl, 1, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("范围"), panel), 2, 0);
    grid->addWidget(e1, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("～"), panel), 2, 2);
    grid->addWidget(e2, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("输出"), panel), 3, 0);
    grid->addWidget(csc, 3, 1, 1, 3);
    grid->addWidget(lscdw, 3, 4);
    grid->addWidget(lsc, 4, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("转化"), panel), 5, 0);
    grid->addWidget(e3, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("～"), panel), 5, 2);
    grid->addWidget(e4, 5, 3);
    auto *help = new QLabel(QStringLiteral("操作\n① 选择一个输入信号，\n② 选择一个输出信号，\n③ 设定线性转换公式，\n"
                                           "④ 系统根据输入信号，\n⑤ 自动转换数据输出。"),
                            panel);
    help->setObjectName(QStringLiteral("Label4"));
    auto *example = new QLabel(QStringLiteral("说明\n如:输入Pt100（0～500），\n输出mA（4～20）\n当测量到温度数据后自动\n"
                                              "变成mA输出。\n(250℃转换成12mA)"),
                               panel);
    example->setObjectName(QStringLiteral("Label7"));
    grid->addWidget(help, 6, 0, 1, 3);
    grid->addWidget(example, 6, 3, 1, 2);

    r_temp2 = new QStandardItemModel(0, 3, this);
    r_temp2->setHorizontalHeaderLabels({QStringLiteral("时间"), QStringLiteral("输入数据"), QStringLiteral("输出数据")});
    DBGridEh1 = named(new QTableView(this), "DBGridEh1");
    DBGridEh1->setModel(r_temp2);
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->setColumnWidth(0, 174);
    DBGridEh1->setColumnWidth(1, 98);
    DBGridEh1->setColumnWidth(2, 86);
    footer = named(new QLabel(QStringLiteral("平均"), this), "footer");

    Bstart = named(new QPushButton(QStringLiteral("开始"), this), "Bstart");
    Bend = named(new QPushButton(QStringLiteral("终止"), this), "Bend");
    Bend->setEnabled(false);
    BitBtn2 = named(new QPushButton(QStringLiteral("关闭"), this), "BitBtn2");
    // In a QDialog, Enter in a range field would otherwise press an auto-default button and could
    // start or stop a run.
    for (QPushButton *b : {Bstart, Bend, BitBtn2})
        b->setAutoDefault(false);

    auto *logSide = new QVBoxLayout;
    logSide->addWidget(DBGridEh1, 1);
    logSide->addWidget(footer);
    auto *top = new QHBoxLayout;
    top->addWidget(panel);
    top->addLayout(logSide, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Bstart);
    buttons->addWidget(Bend);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    Timer1 = named(new DeviceTimer(this), "Timer1");
    Timer1->setInterval(kTickMs);

    // The boxes are filled before the signals are connected; otherwise filling would run the type
    // change and send a type nobody chose.
    fillWithoutPressure(csc, outputTypes_);
    fillWithoutPressure(ccl, measureTypes_);
    connect(ccl, &QComboBox::currentIndexChanged, this, &Tfmbsq::cclChange);
    connect(csc, &QComboBox::currentIndexChanged, this, &Tfmbsq::cscChange);
    connect(Bstart, &QPushButton::clicked, this, &Tfmbsq::BstartClick);
    connect(Bend, &QPushButton::clicked, this, &Tfmbsq::BendClick);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfmbsq::ActcancelExecute);
    connect(Timer1, &DeviceTimer::timeout, this, &Tfmbsq::Timer1Timer);
    linkCheck_.watch(link_, this, [this] { BendClick(); });
}

void Tfmbsq::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example after minimising, and must
    // not send the entry commands again. The queued call lets the show event finish before
    // FormShow starts its waits.
    if (!shown_ && !event->spontaneous()) {
        shown_ = true;
        QMetaObject::invokeMethod(this, &Tfmbsq::FormShow, Qt::QueuedConnection);
    }
}

void Tfmbsq::FormShow()
{
    // The text protocol needs nothing here; it enters real-time control only when a run starts.
    if (!link_.BinarySerial || !link_.Device || closing_)
        return;
    // A command the calibrator leaves unacknowledged is said once while the window is open.
    new UnacknowledgedNotice(link_.Device, this);
    // The binary family goes into remote operation for as long as the window is open.
    QPointer<Tfmbsq> alive(this);
    // Command 42 has to come before command 14, with a wait between them. The window or the device
    // can disappear during that wait, so both are checked before the second command.
    SendBinaryCommand(*link_.Device, kRemoteCommand);
    PumpDelay(kRemoteOnWaitMs);
    if (!alive || !link_.Device)
        return;
    SendBinaryCommand(*link_.Device, kEnterRealtime);
    PumpDelay(kRemoteSettleMs);
}

void Tfmbsq::cclChange()
{
    typeChanged(ccl, false);
}

void Tfmbsq::cscChange()
{
    typeChanged(csc, true);
}

// Applies a choice on either side: loop-supply check, link fields, parameter dialog, then the
// send. A refused entry is replaced by the one before it and the method calls itself; since the
// row drops each time, this ends at an accepted entry or at -1. Refused row 3 tries row 2; refused
// row 0 leaves no choice.
void Tfmbsq::typeChanged(QComboBox *combo, bool outputSide)
{
    QComboBox *other = outputSide ? ccl : csc;
    if (combo->currentIndex() >= 0) {
        if (const auto refusal = LoopSupplyConflict(outputSide, other->currentText(), combo->currentText())) {
            ShowInfo(*refusal);
            // Step back one entry, as the other real-time windows do; that entry is then the
            // type in force and is applied like a choice of its own.
            {
                // Without the blocker the index change would run this method through the signal,
                // and the call below would run it a second time.
                const QSignalBlocker block(combo);
                combo->setCurrentIndex(combo->currentIndex() > 0 ? combo->currentIndex() - 1 : -1);
            }
            typeChanged(combo, outputSide);
            return;
        }
    }
    const tdw *type = typeOf(combo, outputSide ? outputTypes_ : measureTypes_);
    // With no choice nothing is sent, and the link keeps the type set before.
    if (!type)
        return;
    // CurrentType, SignalCode and ModuleNo are shared by both sides and the last choice wins. That
    // is why each tick points them at the output again before sending.
    CurrentType = *type;
    (outputSide ? lscdw : lcldw)->setText(type->Unit);
    link_.SignalCode = QString::number(type->Code);
    const bool binary = link_.BinarySerial;
    if (outputSide) {
        // The binary family has fixed modules, "1" for output and "4" for measuring; the others
        // use the modules stored in the link.
        link_.ModuleNo = binary ? QStringLiteral("1") : link_.OutputModule;
    } else if (binary) {
        link_.MeasureUnit = type->Unit;
        link_.ModuleNo = QStringLiteral("4");
        link_.MeasureCode = QString::number(type->Code);
    } else {
        link_.ModuleNo = link_.MeasureModule;
    }
    const PanelSide side = outputSide ? PanelSide::Output : PanelSide::Measure;
    std::optional<SignalParamAnswer> answer;
    // A type without parameters opens no dialog. That case and a cancelled dialog both leave the
    // answer empty, and the type is still sent with the outcome for an empty answer.
    if (const auto request = TransmitterParamRequest(type->Name, side, binary))
        answer = AskSignalParams(*request);
    const ParamOutcome outcome = TransmitterParamOutcome(type->Name, side, binary, answer);
    // The pulse settings in the link are overwritten only when the outcome carries them, and
    // before the type is sent.
    if (outcome.pulseVoltage)
        link_.PulseVoltage = *outcome.pulseVoltage;
    if (outcome.pulseFrequency)
        link_.PulseFrequency = *outcome.pulseFrequency;
    link_.SetSignalType(outcome.mode, outcome.pulseText, outcome.value);
    (outputSide ? lsc : lcl)->setText(outcome.text);
}

void Tfmbsq::BstartClick()
{
    linkCheck_.startAgain();
    TransmitterRanges ranges;
    // A refused start returns before the slope and the list change, so the results of the last run
    // stay visible.
    if (const auto refusal = ReadTransmitterRanges(e1->text(), e2->text(), e3->text(), e4->text(), ranges)) {
        ShowInfo(*refusal);
        return;
    }
    // The slope holds for the whole run: 0..500 onto 4..20 gives 16 / 500 = 0.032. Changes to e2
    // or e4 take effect at the next start, while e1 and e3 are read on every tick.
    Slope = ranges.slope();
    r_temp2->removeRows(0, r_temp2->rowCount());
    updateFooter();
    if (!link_.BinarySerial) {
        QPointer<Tfmbsq> alive(this);
        // The binary family entered real-time control when the window opened. The window can be
        // closed during this call, and the timer must not start then.
        link_.SwitchRemoteMode(QStringLiteral("RTCI"));
        if (!alive || closing_)
            return;
    }
    Timer1->start();
    Bend->setEnabled(true);
    Bstart->setEnabled(false);
}

// Ends a run, and is also called when none is active, as on closing. The timer stops first so that
// no tick sends an output after the instrument has left real-time control. With the link lost no
// command is sent, but the buttons still return to their idle state.
void Tfmbsq::BendClick()
{
    Timer1->stop();
    if (!link_.BinarySerial && !linkCheck_.lost())
        link_.SwitchRemoteMode(QStringLiteral("COMI"));
    Bend->setEnabled(false);
    Bstart->setEnabled(true);
}

void Tfmbsq::Timer1Timer()
{
    // Checked before anything is mapped, so a lost link ends the run without another row or
    // output.
    if (!linkCheck_.stillLinked()) {
        BendClick();
        return;
    }
    // The range fields stay editable during a run: the start of each range is read again;
    // a field emptied meanwhile skips the tick.
    const std::optional<double> r1 = RangeFieldValue(e1->text());
    const std::optional<double> o1 = RangeFieldValue(e3->text());
    if (!r1 || !o1)
        return;
    // The two-module models keep a reading for each module; the others have a single one in the
    // link.
    const QString reading = multiModule(link_) ? link_.Module(link_.MeasureModule.toInt()).ReadingText
                                               : link_.MeasureValue;
    const std::optional<double> x = TransmitterInput(reading);
    // A switch state cannot be mapped, so the tick adds no row and the output keeps its last
    // value.
    if (!x)
        return;
    // A reading of 250 on 0..500 onto 4..20 gives (250 - 0) * 0.032 + 4 = 12.
    const double y = MapTransmitterReading(*x, *r1, Slope, *o1);
    // The list shows 0 where 0 was mapped, so each row agrees with its output value and the
    // averages.
    const QString input = IsBlank(reading) || reading.trimmed() == QLatin1String("???") ? QStringLiteral("0") : reading;
    r_temp2->appendRow({new QStandardItem(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))),
                        new QStandardItem(input), new QStandardItem(GeneralNumberText(y))});
    updateFooter();
    // If a measuring type was chosen last, CurrentType still holds it; the output's own type has
    // to be back in place before SignalCode is taken from it.
    if (const tdw *type = typeOf(csc, outputTypes_))
        CurrentType = *type;
    link_.ModuleNo = link_.OutputModule;
    if (CurrentType)
        link_.SignalCode = QString::number(CurrentType->Code);
    // The output is not held to the output type's range: the transmitter follows its input.
    link_.SetOutputValue(link_.FormatOutputValue(y), link_.OutputModule, QString());
}

void Tfmbsq::updateFooter()
{
    // Averages the whole list again after each row. The empty list is handled first because the
    // sums are divided by the row count. Every tick adds a row even if the reading has not
    // changed, so a value that lasts longer weighs more: outputs 4, 12 and 12 average 9.333.
    const int rows = r_temp2->rowCount();
    if (rows == 0) {
        footer->setText(QStringLiteral("平均"));
        return;
    }
    double in = 0, out = 0;
    for (int r = 0; r < rows; ++r) {
        in += StrToFloatOrZero(GridText(r_temp2, r, 1));
        out += StrToFloatOrZero(GridText(r_temp2, r, 2));
    }
    footer->setText(QStringLiteral("平均    %1    %2").arg(GeneralNumberText(in / rows), GeneralNumberText(out / rows)));
}

void Tfmbsq::ActcancelExecute()
{
    // reject() ends in done(), as Escape and the title bar's close button do, so every way of
    // closing runs the same shutdown.
    reject();
}

void Tfmbsq::done(int result)
{
    // The flag is set before the first wait. A second close during the wait then skips the
    // shutdown commands, and a start still in progress sees that it must not run the timer.
    if (!closing_) {
        closing_ = true;
        QPointer<Tfmbsq> alive(this);
        BendClick();
        if (!alive)
            return;
        // Only the binary family still has to leave real-time control here; the text protocol was
        // switched back when the run was ended above. A lost link gets no closing command.
        if (link_.BinarySerial && link_.Device && !linkCheck_.lost()) {
            const DeviceLink::CommandScope stop(link_.Device, DeviceLink::CommandScope::Kind::Stop);
            SendBinaryCommand(*link_.Device, kLeaveRealtime);
            PumpDelay(kLeaveWaitMs);
            if (!alive)
                return;
        }
    }
    QDialog::done(result);
}

void OpenTransmitterWindow(TBjb &link, QWidget *owner)
{
    // On the two-module models the menu's step has run the module picker with both roles:
    // the modules and their type lists are the ones chosen there.
    if (!multiModule(link)) {
        link.OutputModule = QStringLiteral("1");
        // The modules are set before the window exists, because choosing a type uses them at once.
        link.MeasureModule = link.BinarySerial ? QStringLiteral("4") : QStringLiteral("2");
    }
    // The owner can delete the window while exec() runs. The QPointer is then null and the delete
    // does nothing.
    QPointer<Tfmbsq> window = new Tfmbsq(link, owner);
    window->exec();
    delete window.data();
}
