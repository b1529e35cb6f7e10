/*
 * Runs the pressure and electrical sides of one dialog over a single link. A read, asked for by
 * button or by the shared timer, waits for the link, fills its value box and adds a row to that
 * side's log; a pressure read then refreshes the unit panel from the text just shown. Since the
 * window can be closed or deleted, or the link lost, during that wait, the code after it checks
 * again before it touches controls or logs. The first show queues the start-up that opens the
 * logs, and closing stops the timer before it closes them.
 */
#include "pressure_window.h"

#include "dblink.h"
#include "device_clock.h"
#include "numtext.h"
#include "pressure_units.h"
#include "publicfun.h"
#include "realtime_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

namespace {
// These numbers tie each side to its log: the reset, the open use, the appended rows and the
// viewer must agree on them.
constexpr int kPressureLog = 1;
constexpr int kElectricalLog = 2;
constexpr int kContinuousReadMs = 1000; // both sides read once a second while ticked
constexpr int kCloseSettleMs = 100;     // a read still waiting finishes before the logs go
const QString kPanelFormat = QStringLiteral("0.000000");
// The panel shows these units of UnitFactors(), by index.
constexpr int kPanelUnits[] = {1, 2, 3, 7, 8, 9, 10, 11, 12, 13};
} // namespace

Tfmsskz386::Tfmsskz386(TBjb &link, QWidget *parent) : QDialog(parent), link_(link)
{
    setWindowTitle(QStringLiteral("实时控制"));
    resize(718, 437);
    if (link_.MeasureTypes)
        measureTypes_ = *link_.MeasureTypes;
    // The controls must exist before the combo is filled. The combo is filled from the same copied
    // list that CCLChange later looks the choice up in, so the two stay in step.
    buildControls();
    FillTypeCombo(CCL, measureTypes_);
}

// Covers a window destroyed without passing through done(); closed_ keeps the closing steps from
// running twice.
Tfmsskz386::~Tfmsskz386()
{
    if (!closed_)
        FormClose();
}

void Tfmsskz386::buildControls()
{
    auto *pressure = new QGroupBox(this);
    auto *title1 = named(new QLabel(QStringLiteral("压力"), pressure), "RzLabel5");
    RzComboBox1 = named(new QComboBox(pressure), "RzComboBox1");
    RzComboBox1->addItem(QStringLiteral("压力"));
    esc = named(new QLineEdit(pressure), "esc");
    lscdw = named(new QLabel(QStringLiteral("kPa"), pressure), "lscdw");
    RzBitBtn1 = named(new QPushButton(QStringLiteral("读取"), pressure), "RzBitBtn1");
    RzCheckBox1 = named(new QCheckBox(QStringLiteral("连续读取"), pressure), "RzCheckBox1");
    bjl4 = named(new QPushButton(QStringLiteral("校零"), pressure), "bjl4");
    SpeedButton1 = named(new QToolButton(pressure), "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("数据记录"));
    SpeedButton1->setAutoRaise(true);
    RzCheckBox4 = named(new QCheckBox(QStringLiteral("单位转换"), pressure), "RzCheckBox4");
    RzCheckBox4->setChecked(true);
    RzPanel1 = named(new QFrame(pressure), "RzPanel1");
    auto *panelLayout = new QGridLayout(RzPanel1);
    int row = 0;
    for (int index : kPanelUnits) {
        auto *edit = new QLineEdit(RzPanel1);
        // RzNumericEdit2 Torr, 3 bar, 4 psi, 8 mmHg .. 14 kg/cm2: the number is the index + 1.
        edit->setObjectName(QStringLiteral("RzNumericEdit%1").arg(index + 1));
        edit->setReadOnly(true);
        panelEdits[index] = edit;
        // Two edit and label pairs share a grid row: the fourth unit (row = 3) lands in grid row
        // 1, edit in column 2 and label in column 3.
        panelLayout->addWidget(edit, row / 2, (row % 2) * 2);
        panelLayout->addWidget(new QLabel(QLatin1String(UnitFactors()[index].unit), RzPanel1), row / 2, (row % 2) * 2 + 1);
        ++row;
    }
    auto *pLayout = new QGridLayout(pressure);
    pLayout->addWidget(title1, 0, 0);
    pLayout->addWidget(RzComboBox1, 0, 1, 1, 2);
    pLayout->addWidget(esc, 1, 0);
    pLayout->addWidget(lscdw, 1, 1);
    pLayout->addWidget(RzBitBtn1, 1, 2);
    pLayout->addWidget(RzCheckBox1, 2, 0);
    pLayout->addWidget(bjl4, 2, 1);
    pLayout->addWidget(SpeedButton1, 2, 2);
    pLayout->addWidget(RzCheckBox4, 3, 0);
    pLayout->addWidget(RzPanel1, 4, 0, 1, 3);
    pLayout->setRowStretch(5, 1);

    auto *electrical = new QGroupBox(this);
    auto *title2 = named(new QLabel(QStringLiteral("电信号"), electrical), "RzLabel6");
    CCL = named(new QComboBox(electrical), "CCL");
    ecl = named(new QLineEdit(electrical), "ecl");
    ecl->setReadOnly(true);
    lcldw = named(new QLabel(QStringLiteral("V"), electrical), "lcldw");
    lcl = named(new QLabel(electrical), "lcl");
    RzBitBtn2 = named(new QPushButton(QStringLiteral("读取"), electrical), "RzBitBtn2");
    RzCheckBox2 = named(new QCheckBox(QStringLiteral("连续读取"), electrical), "RzCheckBox2");
    RzCheckBox3 = named(new QCheckBox(QStringLiteral("24V"), electrical), "RzCheckBox3");
    SpeedButton2 = named(new QToolButton(electrical), "SpeedButton2");
    SpeedButton2->setText(QStringLiteral("数据记录"));
    SpeedButton2->setAutoRaise(true);
    auto *eLayout = new QGridLayout(electrical);
    eLayout->addWidget(title2, 0, 0);
    eLayout->addWidget(CCL, 0, 1, 1, 2);
    eLayout->addWidget(ecl, 1, 0);
    eLayout->addWidget(lcldw, 1, 1);
    eLayout->addWidget(RzBitBtn2, 1, 2);
    eLayout->addWidget(lcl, 2, 0, 1, 3);
    eLayout->addWidget(RzCheckBox2, 3, 0);
    eLayout->addWidget(RzCheckBox3, 3, 1);
    eLayout->addWidget(SpeedButton2, 3, 2);
    eLayout->setRowStretch(4, 1);

    RzBitBtn3 = LayOutHalves(this, pressure, electrical, {RzBitBtn1, bjl4, RzBitBtn2});

    // One timer serves both sides; it is started by ContinuousChanged, not here.
    Timer2 = named(new DeviceTimer(this), "Timer2");
    Timer2->setInterval(kContinuousReadMs);

    connect(RzBitBtn1, &QPushButton::clicked, this, &Tfmsskz386::RzBitBtn1Click);
    connect(esc, &QLineEdit::returnPressed, this, &Tfmsskz386::RzBitBtn1Click);
    connect(RzBitBtn2, &QPushButton::clicked, this, &Tfmsskz386::RzBitBtn2Click);
    connect(bjl4, &QPushButton::clicked, this, &Tfmsskz386::bjl4Click);
    connect(RzCheckBox1, &QCheckBox::toggled, this, &Tfmsskz386::ContinuousChanged);
    connect(RzCheckBox2, &QCheckBox::toggled, this, &Tfmsskz386::ContinuousChanged);
    // clicked, unlike toggled, is not emitted when code changes the box, so the supply command
    // goes out on a user's click alone.
    connect(RzCheckBox3, &QCheckBox::clicked, this, &Tfmsskz386::RzCheckBox3Click);
    connect(RzCheckBox4, &QCheckBox::toggled, RzPanel1, &QWidget::setVisible);
    connect(CCL, &QComboBox::currentIndexChanged, this, &Tfmsskz386::CCLChange);
    connect(Timer2, &DeviceTimer::timeout, this, &Tfmsskz386::Timer2Timer);
    linkCheck_.watch(link_, this, [this] { stopOnLostLink(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { ShowReadingLog(kPressureLog, this); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { ShowReadingLog(kElectricalLog, this); });
    connect(RzBitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

// Queues FormShow once. Spontaneous show events, such as a restore from the minimized state, and
// later shows do not reset the logs again.
void Tfmsskz386::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!shown_ && !event->spontaneous()) {
        shown_ = true;
        // The work-mode command waits and pumps events: it runs from the event loop.
        QMetaObject::invokeMethod(this, &Tfmsskz386::FormShow, Qt::QueuedConnection);
    }
}

void Tfmsskz386::FormShow()
{
    // The queued call can arrive after the window has been closed; the logs must not be reopened
    // then.
    if (closed_)
        return;
    // The logs are reset first and then held open, so the window starts with fresh ones.
    ResetReadingLog(kPressureLog);
    ResetReadingLog(kElectricalLog);
    pressureLog_.emplace(kPressureLog);
    electricalLog_.emplace(kElectricalLog);
    if (link_.ModelCode == QLatin1String("QK3866")) {
        // A pressure module without an electrical side.
        for (QWidget *w : {static_cast<QWidget *>(CCL), static_cast<QWidget *>(ecl), static_cast<QWidget *>(RzCheckBox2),
                           static_cast<QWidget *>(RzCheckBox3), static_cast<QWidget *>(RzBitBtn2)})
            w->setEnabled(false);
    } else if (CCL->count() > 0) {
        // Setting an index that is already current emits no signal, so the handler is called
        // directly for 0. From another index, such as -1, setCurrentIndex triggers it through the
        // connection.
        if (CCL->currentIndex() == 0)
            CCLChange();
        else
            CCL->setCurrentIndex(0);
    }
}

// Accept and reject both end here, so the timer and logs are shut down before the dialog reports
// its result.
void Tfmsskz386::done(int result)
{
    if (!closed_)
        FormClose();
    QDialog::done(result);
}

void Tfmsskz386::FormClose()
{
    // Set before events are pumped: a read that ends during the wait sees it and returns without
    // writing to a log about to close.
    closed_ = true;
    Timer2->stop();
    QPointer<Tfmsskz386> alive(this);
    PumpDelay(kCloseSettleMs);
    // Pumped events may delete the window, after which its members must not be touched.
    if (!alive)
        return;
    if (dm)
        dm->RealtimeOpen = false;
    electricalLog_.reset();
    pressureLog_.reset();
}

// Makes the chosen type the current one and sends it to the module. The module number and signal
// code have to be stored in the link before SetSignalType is called. Without a valid choice, the
// earlier type, unit label and link settings stay.
void Tfmsskz386::CCLChange()
{
    const tdw *type = ChosenType(CCL, measureTypes_);
    if (!type)
        return;
    CurrentType = *type;
    lcldw->setText(type->Unit);
    link_.ModuleNo = QStringLiteral("2");
    link_.SignalCode = QString::number(type->Code);
    // The old protocol sends the work mode from SignalCode ("1:W:WORK:" + code).
    link_.SetSignalType(0, QString(), 0);
    lcl->clear();
}

// Reads one pressure and passes it on to the box, the log and the unit panel. Blank replies stop
// early, while an over-range reply is logged as text but does not change the panel.
void Tfmsskz386::readPressure()
{
    QPointer<Tfmsskz386> alive(this);
    const QString value = link_.ReadMeasurement(QString(), QStringLiteral("2"));
    // Closed during the read's wait: its logs are closed, the reading belongs to no one. The
    // line died during it: the loss cleared the boxes, and what came before shows no more.
    if (!alive || closed_ || !linkCheck_.stillLinked())
        return;
    if (IsBlank(value)) {
        // No answer, or no valid reading: no value, and no row in the log.
        esc->clear();
        // While the link is down, a blank reply is not reported as a reading fault.
        if (link_.Connected)
            noReading_.tell(link_.LastReadingFault);
        return;
    }
    if (IsOverRange(value)) {
        esc->setText(OverRangeText());
    } else {
        // Before the first reply there is no number to show: the field stays blank.
        bool ok = false;
        const double number = value.toDouble(&ok);
        // The link's own pressure format is used when it has one, otherwise three decimals.
        esc->setText(ok ? FormatFloat(link_.PressureFormat.isEmpty() ? QStringLiteral("0.000") : link_.PressureFormat, number)
                        : QString());
    }
    // The unit label must be updated before the next two steps, because the log row and Convert()
    // both take the unit from it.
    lscdw->setText(link_.SecondUnit);
    AppendReadingLogRow(kPressureLog, {{QStringLiteral("sj"), ReadingLogTime()},
                                       {QStringLiteral("f"), esc->text()},
                                       {QStringLiteral("dw"), lscdw->text()}});
    Convert();
}

// Works like readPressure, but the unit in the log row is the label set by CCLChange, not one that
// comes with the reading.
void Tfmsskz386::readElectrical()
{
    QPointer<Tfmsskz386> alive(this);
    const QString value = link_.ReadMeasurement(QString(), QStringLiteral("1"));
    if (!alive || closed_ || !linkCheck_.stillLinked())
        return;
    if (IsBlank(value)) {
        ecl->clear();
        if (link_.Connected)
            noReading_.tell(link_.LastReadingFault);
        return;
    }
    // Over range is "超量程" however the reading was asked for.
    ecl->setText(ShownReading(value));
    AppendReadingLogRow(kElectricalLog, {{QStringLiteral("sj"), ReadingLogTime()},
                                         {QStringLiteral("f"), ecl->text()},
                                         {QStringLiteral("dw"), lcldw->text()}});
}

void Tfmsskz386::RzBitBtn1Click()
{
    readPressure();
}

void Tfmsskz386::RzBitBtn2Click()
{
    readElectrical();
}

// Reached from the link watch and from a timer tick that finds the link gone. The continuous boxes
// stay ticked; changing one so that at least one is ticked starts the timer again.
void Tfmsskz386::stopOnLostLink()
{
    Timer2->stop();
    esc->clear();
    ecl->clear();
    // Units that the panel does not show have a null entry here.
    for (QLineEdit *edit : panelEdits)
        if (edit)
            edit->clear();
}

void Tfmsskz386::Timer2Timer()
{
    // Checked before reading, so a tick on a dead link clears the boxes instead of waiting for an
    // answer.
    if (!linkCheck_.stillLinked()) {
        stopOnLostLink();
        return;
    }
    QPointer<Tfmsskz386> alive(this);
    if (RzCheckBox1->isChecked())
        readPressure();
    // The pressure read may have waited, so the window and link are checked again before the
    // second read. A ticked box that FormShow disabled does not count.
    if (alive && !closed_ && !linkCheck_.lost() && RzCheckBox2->isChecked() && RzCheckBox2->isEnabled())
        readElectrical();
}

// Hides a side's read button while that side is read continuously. The timer runs as long as at
// least one box is ticked.
void Tfmsskz386::ContinuousChanged()
{
    RzBitBtn1->setVisible(!RzCheckBox1->isChecked());
    RzBitBtn2->setVisible(!RzCheckBox2->isChecked());
    if (RzCheckBox1->isChecked() || RzCheckBox2->isChecked()) {
        linkCheck_.startAgain();
        // A timer already running for the other side keeps its rhythm; a closed window does not
        // start it again.
        if (!Timer2->isActive() && !closed_)
            Timer2->start();
    } else {
        Timer2->stop();
    }
}

void Tfmsskz386::bjl4Click()
{
    link_.ZeroChannel(1);
}

void Tfmsskz386::RzCheckBox3Click()
{
    link_.SetLoopPower(RzCheckBox3->isChecked());
}

// Converts the text on show, not the raw reading, so the panel carries the rounding of the
// pressure box. For "101.325" in kPa the pascal value is 101325, which gives 1.01325 bar and
// 14.696178 psi.
void Tfmsskz386::Convert()
{
    const std::optional<double> pascal = PressureInPa(esc->text(), lscdw->text());
    if (!pascal)
        return; // an over-range or missing reading leaves the panel as it was
    for (int index = 0; index < kPressureUnitCount; ++index)
        if (QLineEdit *edit = panelEdits[index])
            edit->setText(FormatFloat(kPanelFormat, PressureInUnit(*pascal, index)));
}
