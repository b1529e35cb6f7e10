/*
 * Shows and runs one monitoring recording: it opens a new or stored run, collects calibrator
 * readings as grid rows and chart points, and saves them. Sending the signal with RzBitBtn5Click()
 * unlocks the start button; BstartClick() then starts the timer or, without automatic recording,
 * enables manual samples. A timer tick passes through ticker_ to takeTimedSample(), a manual one
 * goes through BwriteClick(), and both end in charted(). The grid model reads run_ directly, so
 * changes to run_ are followed by a call on the model. done() switches the calibrator's reports
 * off, however the window ends.
 */
#include "monitor_run_window.h"

#include "binary_family.h"
#include "channel_records.h"
#include "dblink.h"
#include "device_clock.h"
#include "device_link.h"
#include "dialog_parts.h"
#include "monitor_store.h"
#include "numtext.h"
#include "publicfun.h"
#include "realtime_params.h"
#include "unsaved_work.h"

#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {
constexpr int kRemotePauseMs = 200;     // between "COMO" and "RTCI", "RTCO" and "COMI"
constexpr int kBinaryStartWaitMs = 200; // after the binary family's command 14
constexpr int kBinaryRemoteOn = 14;     // binary family: real-time reports on
constexpr int kBinaryRemoteOff = 25;    // and off
constexpr int kNewRunDelayMs = 200;     // a new run's stored delay before the minimum applies
constexpr int kMinDelayMs = 500;        // timed samples of a text-protocol calibrator
constexpr int kSlowMinDelayMs = 1000;   // old-protocol and binary calibrators: a tick waits 500 ms
constexpr int kMaxDelayMs = 10000000;
constexpr int kMaxEndAmount = 100000000;
const QString kSwitchSignal = QStringLiteral("开关");
// A manual sample takes a reading no older than two of the calibrator's reports (about one a
// second): an older one is the last word of a calibrator that went silent.
constexpr int kManualSampleFreshMs = 2000;

bool MultiModule(const QString &model)
{
    return model == QLatin1String("026") || model == QLatin1String("086") || model == QLatin1String("096");
}

// Narrower than MultiModule(): "096" is missing here, so its manual samples and zeroing do not
// follow the module choice by model, while its timed samples do.
bool Modular(const QString &model)
{
    return model == QLatin1String("026") || model == QLatin1String("086");
}

// "???" (the calibrator has no valid measurement) or a text that is no number: no sample. An
// over-range word is a sample of its own kind.
bool noValidReading(const QString &value)
{
    return !IsCleanReading(value) && !value.contains(QLatin1String("OVER"));
}

} // namespace

// Code, unit and second value come from the link itself; just the value and its stamp may come
// from the output module. For "096" without the multi-channel flag, a timed sample reads the
// module's text and a manual one MeasureValue.
MonitorReading MonitorReadingOf(const TBjb &link, bool switchSignal, bool manual)
{
    MonitorReading r;
    // A timed sample of a multi-module model reads the chosen module; by hand only the two
    // modular models do. The 12-channel model keeps its channels' readings in the same slots.
    const bool fromModule = link.IsMultiChannel
        || (manual ? Modular(link.ModelCode) : MultiModule(link.ModelCode));
    r.value = fromModule ? link.Module(link.OutputModule.toInt()).ReadingText : link.MeasureValue;
    // The stamp must come from the same source as the value, or the age test would judge a
    // different reading from the one stored.
    r.stamp = fromModule ? link.Module(link.OutputModule.toInt()).Stamp : link.MeasureStamp;
    r.code = link.MeasureCode;
    r.unit = link.MeasureUnit;
    r.switchSignal = switchSignal;
    r.oldProtocol = link.OldProtocol;
    r.secondValue = link.SecondValue;
    r.secondUnit = link.SecondUnit;
    return r;
}

// The order matters: widgets, model, feeds and ticker come first because openRun() fills and uses
// them, and the signals are connected after it so that filling the fields does not set off their
// handlers.
Tfmcljcbj::Tfmcljcbj(int editMode, int recordId, TBjb *link, QWidget *parent, const MonitorDevice &device)
    : QDialog(parent)
    , EditMode(editMode)
    , RecordId(recordId)
    , link_(link)
    , device_(device)
{
    setObjectName(QStringLiteral("fmcljcbj"));
    setWindowTitle(QStringLiteral("测量检测执行"));
    // Each device function the caller left empty gets a default that works on the link; one that
    // was passed in is kept. The defaults look at link_->Device when called, so a device that is
    // gone by then is noticed.
    if (!device_.command)
        device_.command = [this](const QString &name, const QString &fields) {
            if (link_->Device)
                link_->Device->SendDeviceCommand(name, fields);
            else
                ShowInfo(QStringLiteral("标准表连接失败，无法发送指令！"));
        };
    if (!device_.binaryCommand)
        device_.binaryCommand = [this](int code) {
            if (link_->Device)
                SendBinaryCommand(*link_->Device, code, QStringLiteral("0"));
        };
    // The channel records are cleared before the single one is added, so requests do not pile up
    // from tick to tick.
    if (!device_.channelRead)
        device_.channelRead = [this](int channel, int typeCode) {
            ClearChannelRecords(*link_);
            AddChannelRecord(*link_, channel, typeCode, 0, 0, false, 1, QString());
            if (link_->Device)
                SendChannelRecords(*link_->Device);
        };
    if (!device_.setSignalType)
        device_.setSignalType = [this](int mode, double value) { link_->SetSignalType(mode, QString(), value); };
    if (!device_.zero)
        device_.zero = [this](int kind) { link_->ZeroChannel(kind); };
    if (!device_.wait)
        device_.wait = [](int ms) { PumpDelay(ms); };
    if (!device_.now)
        device_.now = [] { return QDateTime::currentDateTime(); };

    auto *layout = new QVBoxLayout(this);
    auto *head = new QGridLayout;
    RzDBEdit1 = new QLineEdit;
    RzDBEdit1->setObjectName(QStringLiteral("RzDBEdit1"));
    CSC = new QComboBox;
    CSC->setObjectName(QStringLiteral("CSC"));
    RzDBEdit2 = new QLineEdit;
    RzDBEdit2->setReadOnly(true);
    RzDBEdit3 = new QLineEdit;
    RzDBEdit3->setReadOnly(true);
    head->addWidget(new QLabel(QStringLiteral("测量名称")), 0, 0);
    head->addWidget(RzDBEdit1, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("测量信号")), 0, 2);
    head->addWidget(CSC, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("参数一")), 1, 0);
    head->addWidget(RzDBEdit2, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("参数二")), 1, 2);
    head->addWidget(RzDBEdit3, 1, 3);
    layout->addLayout(head);

    auto *options = new QHBoxLayout;
    RzDBCheckBox1 = new QCheckBox(QStringLiteral("自动记录"));
    RzDBCheckBox1->setObjectName(QStringLiteral("RzDBCheckBox1"));
    options->addWidget(RzDBCheckBox1);
    RzPanel1 = new QWidget;
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    auto *panel = new QHBoxLayout(RzPanel1);
    panel->setContentsMargins(0, 0, 0, 0);
    RzDBSpinEdit1 = new QSpinBox;
    RzDBSpinEdit1->setObjectName(QStringLiteral("RzDBSpinEdit1"));
    // The lower limit starts at 200 because a spin box clamps what it is given: a stored delay of
    // 300 would be changed if the limit were 500 from the start. openRun() raises it where needed.
    RzDBSpinEdit1->setRange(kNewRunDelayMs, kMaxDelayMs);
    RzDBSpinEdit1->setSingleStep(50);
    panel->addWidget(new QLabel(QStringLiteral("延时")));
    panel->addWidget(RzDBSpinEdit1);
    panel->addWidget(new QLabel(QStringLiteral("毫秒")));
    panel->addWidget(new QLabel(QStringLiteral("结束")));
    RzDBCheckBox4 = new QCheckBox(QStringLiteral("自动"));
    RzDBCheckBox4->setObjectName(QStringLiteral("RzDBCheckBox4"));
    panel->addWidget(RzDBCheckBox4);
    RzDBSpinEdit3 = new QSpinBox;
    RzDBSpinEdit3->setObjectName(QStringLiteral("RzDBSpinEdit3"));
    RzDBSpinEdit3->setRange(1, kMaxEndAmount);
    RzDBSpinEdit3->setValue(3);
    panel->addWidget(RzDBSpinEdit3);
    RzDBComboBox1 = new QComboBox;
    RzDBComboBox1->setObjectName(QStringLiteral("RzDBComboBox1"));
    RzDBComboBox1->addItems({QStringLiteral("秒"), QStringLiteral("分"), QStringLiteral("次")});
    panel->addWidget(RzDBComboBox1);
    RzPanel1->hide();
    options->addWidget(RzPanel1);
    options->addStretch();
    RzBitBtn7 = new QPushButton(QStringLiteral("校零"));
    RzBitBtn5 = new QPushButton(QStringLiteral("切换档位"));
    options->addWidget(RzBitBtn7);
    options->addWidget(RzBitBtn5);
    layout->addLayout(options);

    auto *runButtons = new QHBoxLayout;
    Bstart = new QPushButton(QStringLiteral("开始"));
    bpause = new QPushButton(QStringLiteral("暂停"));
    Bend = new QPushButton(QStringLiteral("终止"));
    Bwrite = new QPushButton(QStringLiteral("记录"));
    RzBitBtn3 = new QPushButton(QStringLiteral("清空数据"));
    RzBitBtn4 = new QPushButton(QStringLiteral("Excel"));
    // All four start disabled. Bstart is unlocked by RzBitBtn5Click(), so a recording cannot begin
    // before a signal has been sent; the other three follow from BstartClick().
    for (QPushButton *b : {Bstart, bpause, Bend, Bwrite}) {
        runButtons->addWidget(b);
        b->setEnabled(false);
    }
    runButtons->addWidget(RzBitBtn3);
    runButtons->addWidget(RzBitBtn4);
    runButtons->addStretch();
    layout->addLayout(runButtons);

    // The model keeps a reference to run_ and has no copy of the samples. After run_ changes, call
    // sampleAppended() or reset(), or the view's row count no longer matches.
    model_ = new MonitorSampleModel(run_, this);
    DBGridEh1 = new QTableView;
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setModel(model_);
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->verticalHeader()->hide();
    // Fixed row heights: a long run never measures every row.
    DBGridEh1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    footer = new QLabel;
    footer->setObjectName(QStringLiteral("footer"));

    auto *pages = new QTabWidget;
    QValueAxis *axisX1 = nullptr, *axisX2 = nullptr;
    // Builds one chart tab and hands its label and two range fields back through the reference
    // parameters, so that Label5, rmax and the others point at the widgets of their tab.
    const auto page = [&](const QString &title, QChartView *view, QLabel *&label, QLineEdit *&high, QLineEdit *&low,
                          const QString &highCaption, const QString &lowCaption, QValueAxis *axis) {
        auto *w = new QWidget;
        auto *v = new QVBoxLayout(w);
        v->addWidget(view, 1);
        auto *row = new QHBoxLayout;
        label = new QLabel;
        row->addWidget(label);
        row->addStretch();
        high = new QLineEdit;
        low = new QLineEdit;
        row->addWidget(new QLabel(highCaption));
        row->addWidget(high);
        row->addWidget(new QLabel(lowCaption));
        row->addWidget(low);
        auto *set = new QPushButton(QStringLiteral("设定"));
        row->addWidget(set);
        v->addLayout(row);
        // The pointers are captured by value, since the references and the lambda's parameters are
        // gone by the time the button is clicked.
        connect(set, &QPushButton::clicked, this, [axis, high, low] { SetAxisRange(axis, high->text(), low->text()); });
        pages->addTab(w, title);
    };
    // The charts are made before the tabs because MonitorChartView() sets the axis pointers that
    // page() takes by value.
    QChartView *chart1 = MonitorChartView(series1, axisX1, axisY1);
    chart1->setObjectName(QStringLiteral("DBChart1"));
    QChartView *chart2 = MonitorChartView(series2, axisX2, axisY2);
    chart2->setObjectName(QStringLiteral("DBChart2"));
    page(QStringLiteral("测量一"), chart1, Label5, rmax, rmin, QStringLiteral("Y轴高度"), QStringLiteral("零点"), axisY1);
    page(QStringLiteral("测量二"), chart2, Label9, rmax1, rmin1, QStringLiteral("Y轴最大值"), QStringLiteral("最小值"),
         axisY2);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label9->setObjectName(QStringLiteral("Label9"));
    // The feeds are plain objects without a Qt parent, so the destructor deletes them.
    feed1_ = new ChartFeed(series1, axisX1, axisY1);
    feed2_ = new ChartFeed(series2, axisX2, axisY2);

    auto *samples = new QVBoxLayout;
    samples->addWidget(DBGridEh1, 1);
    samples->addWidget(footer);
    auto *body = new QHBoxLayout;
    body->addLayout(samples, 2);
    body->addWidget(pages, 3);
    layout->addLayout(body, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    act_ok = new QPushButton(QStringLiteral("保存"));
    act_cancel = new QPushButton(QStringLiteral("不保存"));
    bottom->addWidget(act_ok);
    bottom->addWidget(act_cancel);
    layout->addLayout(bottom);
    resize(1100, 640);

    Timer1 = new DeviceTimer(this);
    // A channel request takes the output module and signal code at the moment of sending, so a
    // signal changed during a run is used from the next tick on.
    ticker_.send = [this](const MonitorRequest &request) {
        if (request.kind == MonitorRequest::ChannelRecord)
            device_.channelRead(link_->OutputModule.toInt(), link_->SignalCode.toInt());
        else
            device_.command(request.command, QString());
    };
    ticker_.wait = [this](int ms) { device_.wait(ms); };
    ticker_.takeSample = [this] { takeTimedSample(); };
    // On a lost link the timer stops and the buttons are reset; the samples taken so far stay in
    // the run and can still be saved.
    linkCheck_.watch(*link_, this, [this] { StopMonitoring(); });

    // A command the calibrator leaves unacknowledged is said once while the window is open.
    if (link_->BinarySerial)
        new UnacknowledgedNotice(link_->Device, this);
    openRun();

    // Connected after openRun(): showing the stored signal there would otherwise run CSCChange()
    // and open its parameter dialog.
    connect(CSC, &QComboBox::currentIndexChanged, this, &Tfmcljcbj::CSCChange);
    connect(RzDBCheckBox1, &QCheckBox::toggled, RzPanel1, &QWidget::setVisible);
    connect(RzBitBtn5, &QPushButton::clicked, this, &Tfmcljcbj::RzBitBtn5Click);
    connect(RzBitBtn7, &QPushButton::clicked, this, &Tfmcljcbj::RzBitBtn7Click);
    connect(Bstart, &QPushButton::clicked, this, &Tfmcljcbj::BstartClick);
    connect(Bwrite, &QPushButton::clicked, this, &Tfmcljcbj::BwriteClick);
    connect(bpause, &QPushButton::clicked, this, &Tfmcljcbj::bpauseClick);
    connect(Bend, &QPushButton::clicked, this, &Tfmcljcbj::BendClick);
    connect(RzBitBtn3, &QPushButton::clicked, this, &Tfmcljcbj::RzBitBtn3Click);
    connect(RzBitBtn4, &QPushButton::clicked, this, [this] {
        if (dm)
            (void)dm->ExportGridToXls(DBGridEh1);
    });
    connect(Timer1, &DeviceTimer::timeout, this, &Tfmcljcbj::Timer1Timer);
    connect(act_ok, &QPushButton::clicked, this, [this] { act_okExecute(); });
    KeepReturnFromButtons(this); // Return in a field saves, runs and sends nothing
    connect(act_cancel, &QPushButton::clicked, this, [this] {
        Timer1->stop();
        reject();
    });
    // The run as opened: samples recorded, or a setting typed since, are asked about before
    // the close box or Esc drops them.
    auto *unsaved = new UnsavedWorkGuard(
        this,
        [this] {
            WorkSnapshot work{{QStringLiteral("mc"), RzDBEdit1->text()},
                              {QStringLiteral("signal"), CSC->currentText()},
                              {QStringLiteral("cs1"), RzDBEdit2->text()},
                              {QStringLiteral("cs2"), RzDBEdit3->text()},
                              {QStringLiteral("autorun"), RzDBCheckBox1->isChecked() ? QStringLiteral("1") : QString()},
                              {QStringLiteral("ys"), RzDBSpinEdit1->text()},
                              {QStringLiteral("autoend"), RzDBCheckBox4->isChecked() ? QStringLiteral("1") : QString()},
                              {QStringLiteral("endsj"), RzDBSpinEdit3->text()},
                              {QStringLiteral("enddw"), RzDBComboBox1->currentText()}};
            AddGrids(work, this); // the samples
            return work;
        },
        [this] { return act_okExecute(); });
    // Taken last, when openRun() has filled the fields and loaded the samples, so that merely
    // opening a stored run does not count as a change.
    unsaved->remember();
}

Tfmcljcbj::~Tfmcljcbj()
{
    delete feed1_;
    delete feed2_;
}

// Each combo item carries its index in MeasureTypes as data. The result is null when nothing is
// chosen, no list exists or the index is out of range; otherwise it points into the link's list
// and holds until that list changes.
const tdw *Tfmcljcbj::chosenType() const
{
    const int i = CSC->currentData().isValid() ? CSC->currentData().toInt() : -1;
    if (!link_->MeasureTypes || i < 0 || i >= link_->MeasureTypes->size())
        return nullptr;
    return &link_->MeasureTypes->at(i);
}

// Sets the value to the minimum as well, even if it was longer. A caller that wants to keep a
// longer delay must read it first.
void Tfmcljcbj::setDelayMinimum(int ms)
{
    RzDBSpinEdit1->setMinimum(ms);
    RzDBSpinEdit1->setValue(ms);
}

// The formats are kept twice: the model formats the grid columns with them, and the window's copy
// formats the averages in the footer.
void Tfmcljcbj::setColumnFormats(const QString &one, const QString &two)
{
    format1_ = one;
    format2_ = two;
    model_->setFormats(one, two);
}

void Tfmcljcbj::openRun()
{
    ShowWait();
    // Real-time reports on; the old pressure modules have no such mode and are asked per tick.
    if (link_->BinarySerial) {
        // The binary family is sent its off command on opening; its reports are switched on in
        // BstartClick().
        device_.binaryCommand(kBinaryRemoteOff);
    } else if (!link_->OldProtocol) {
        device_.command(QStringLiteral("COMO"), QString());
        device_.wait(kRemotePauseMs);
        device_.command(QStringLiteral("RTCI"), QString());
    }
    if (link_->MeasureTypes)
        for (int i = 0; i < link_->MeasureTypes->size(); ++i)
            CSC->addItem(link_->MeasureTypes->at(i).Name, i);
    // A combo box selects its first item by itself when it is filled, which would look like a
    // chosen signal.
    CSC->setCurrentIndex(-1);

    const RecordRow row = EditMode == 1 ? MonitorStore::Load(RecordId) : RecordRow();
    if (EditMode == 1) {
        RzDBEdit1->setText(row.value(QStringLiteral("mc")).toString());
        dwmc_ = row.value(QStringLiteral("dwmc")).toString();
        dwh_ = row.value(QStringLiteral("dwh")).toString();
        RzDBEdit2->setText(row.value(QStringLiteral("cs1")).toString());
        RzDBEdit3->setText(row.value(QStringLiteral("cs2")).toString());
        RzDBCheckBox1->setChecked(row.value(QStringLiteral("autorun")).toBool());
        // Set by hand because the check box is not yet connected to the panel.
        RzPanel1->setVisible(RzDBCheckBox1->isChecked());
        // The limit is still 200 here, so a stored 300 is kept, while a missing value reads as 0
        // and becomes 200.
        RzDBSpinEdit1->setValue(row.value(QStringLiteral("ys")).toInt());
        RzDBCheckBox4->setChecked(row.value(QStringLiteral("autoend")).toBool());
        RzDBSpinEdit3->setValue(std::max(1, row.value(QStringLiteral("endsj")).toInt()));
        // An unknown stored unit gives -1 and leaves the first entry, "秒", selected.
        const int unit = RzDBComboBox1->findText(row.value(QStringLiteral("enddw")).toString());
        if (unit >= 0)
            RzDBComboBox1->setCurrentIndex(unit);
        jd1_ = row.value(QStringLiteral("jd1")).toString();
        jd_ = row.value(QStringLiteral("jd")).toString();
        // The stored signal is shown, nothing is sent until "切换档位".
        if (link_->MeasureTypes)
            for (int i = 0; i < link_->MeasureTypes->size(); ++i)
                if (QString::number(link_->MeasureTypes->at(i).Code) == dwh_) {
                    CSC->setCurrentIndex(CSC->findData(i));
                    break;
                }
        setColumnFormats(jd1_, jd_);
        // The run is filled before the model is reset, because the view reads the new rows from
        // it.
        run_.load(MonitorStore::LoadSamples(RecordId));
        model_->reset();
        QList<QPointF> one, two;
        one.reserve(run_.samples().size());
        for (const MonitorSample &s : run_.samples()) {
            one.append(QPointF(s.xh, run_.chartValue(s)));
            // The sums are built once here; charted() then adds to them, so the averages need no
            // pass over the whole run at each sample.
            sum1_ += s.xssj;
            if (s.xssj1) {
                two.append(QPointF(s.xh, *s.xssj1));
                sum2_ += *s.xssj1;
                ++count2_;
            }
        }
        feed1_->load(one, run_.largest(), run_.smallest());
        feed2_->load(two, run_.largestTwo(), run_.smallestTwo());
        // The axis labels are set from the loaded masks directly, since takeTimedSample() touches
        // them only when a mask grows.
        axisY1->setLabelFormat(AxisLabelFormat(run_.maskOne()));
        axisY2->setLabelFormat(AxisLabelFormat(run_.maskTwo()));
        Label5->setText(run_.extremesLabel());
        Label9->setText(run_.extremesLabelTwo(true));
        showRanges();
        showAverages();
    } else {
        // The 200 does not last: the next line raises the limit to 500 and the value with it. For
        // old-protocol and binary calibrators it becomes 1000 further down.
        RzDBSpinEdit1->setValue(kNewRunDelayMs);
        setDelayMinimum(kMinDelayMs);
    }
    // For these models the signal is sent at opening, as if the button had been pressed, and that
    // also enables Bstart.
    if (link_->ModelCode.left(5) == QLatin1String("QK386"))
        RzBitBtn5Click();
    if (link_->OldProtocol || link_->BinarySerial) {
        // A stored longer delay is kept; only a shorter one is raised to the minimum.
        const int stored = RzDBSpinEdit1->value();
        setDelayMinimum(kSlowMinDelayMs);
        RzDBSpinEdit1->setValue(std::max(stored, kSlowMinDelayMs));
    }
    HideWait();
}

// Choosing a signal records its name and code and, for resistance and temperature types, asks for
// the parameters. Nothing goes to the calibrator until RzBitBtn5Click().
void Tfmcljcbj::CSCChange()
{
    const tdw *type = chosenType();
    if (!type)
        return;
    dwmc_ = type->Name;
    dwh_ = QString::number(type->Code);
    const bool wiring = type->Name.contains(QStringLiteral("Ω")) || type->Name.contains(QStringLiteral("热电阻"));
    const bool couple = type->Name.contains(QStringLiteral("热电偶"));
    // Other signals ask nothing, and the two parameter fields keep their text.
    if (!wiring && !couple)
        return;
    SignalParamRequest request;
    request.Mode = wiring ? SignalParamRequest::Wiring : SignalParamRequest::Compensation;
    const std::optional<SignalParamAnswer> answer = AskSignalParams(request);
    // Without an answer the parameters stay as they were, but the new name and code are already
    // recorded.
    if (!answer)
        return;
    if (wiring) {
        // The dialog counts wirings from 0, the run from 1: answer 2 is stored as "3".
        RzDBEdit2->setText(QString::number(answer->Wiring + 1));
        RzDBEdit3->setText(QStringLiteral("0"));
        return;
    }
    // The dialog's order is constant, internal, ambient; the run stores 1, 3, 2.
    switch (answer->Compensation) {
    case 1:
        RzDBEdit2->setText(QStringLiteral("1"));
        // Only the constant compensation has a temperature of its own; the other two store 0.
        RzDBEdit3->setText(answer->Temperature);
        break;
    case 2:
        RzDBEdit2->setText(QStringLiteral("3"));
        RzDBEdit3->setText(QStringLiteral("0"));
        break;
    case 3:
        RzDBEdit2->setText(QStringLiteral("2"));
        RzDBEdit3->setText(QStringLiteral("0"));
        break;
    default:
        break;
    }
}

// Sends the chosen or stored signal with its two parameters and sets the column formats for it.
// Empty parameter fields count as 0.
void Tfmcljcbj::RzBitBtn5Click()
{
    const double cs1 = RzDBEdit2->text().toDouble();
    const double cs2 = RzDBEdit3->text().toDouble();
    QString name;
    if (link_->BinarySerial) {
        link_->ModuleNo = QStringLiteral("4");
        // The first column goes to the general form; the second keeps its format.
        setColumnFormats(QString(), format2_);
        link_->SignalCode = dwh_;
        link_->SignalNameAndUnit(dwh_.toInt(), true, name);
        // The 24V test comes first and ignores both parameters. Otherwise the first parameter is
        // the mode, and for a thermocouple it goes out one lower: a stored 3 is sent as mode 2.
        if (dwmc_.contains(QLatin1String("24V")))
            device_.setSignalType(24, 0);
        else if (dwmc_.contains(QStringLiteral("热电偶")))
            device_.setSignalType(int(cs1) - 1, cs2);
        else
            device_.setSignalType(int(cs1), cs2);
    } else {
        link_->ModuleNo = QStringLiteral("2");
        // Multi-module models address the module in use instead of the fixed "2".
        if (MultiModule(link_->ModelCode))
            link_->ModuleNo = link_->OutputModule;
        // The format follows the signal being chosen, not the one before it.
        link_->SignalCode = dwh_;
        QString one = link_->DisplayFormat(true, 0);
        QString two = format2_;
        if (link_->OldProtocol) {
            // A switch reads as a whole number; other old-protocol signals show four decimals.
            one = CSC->currentText() == kSwitchSignal ? QStringLiteral("0") : QStringLiteral("0.0000");
            two = link_->PressureFormat;
        }
        setColumnFormats(one, two);
        link_->SignalNameAndUnit(dwh_.toInt(), true, name);
        device_.setSignalType(int(cs1), cs2);
        // These two signal codes need a further command, which follows the signal type.
        if (link_->SignalCode == QLatin1String("11"))
            device_.command(QStringLiteral("ULM"), QString());
        else if (link_->SignalCode == QLatin1String("8"))
            device_.command(QStringLiteral("PULS"), QStringLiteral("2:0:"));
    }
    zeroToggle_ = false;
    Bstart->setEnabled(true);
}

void Tfmcljcbj::RzBitBtn7Click()
{
    link_->ModuleNo = link_->BinarySerial ? QStringLiteral("4") : QStringLiteral("2");
    if (Modular(link_->ModelCode))
        link_->ModuleNo = link_->OutputModule;
    // The first press after a range switch zeroes (1), then it alternates with 2.
    device_.zero(zeroToggle_ ? 2 : 1);
    zeroToggle_ = !zeroToggle_;
}

// Starts a recording or, with automatic recording off, opens manual sampling. Samples already in
// the run stay, and new ones are appended behind them.
void Tfmcljcbj::BstartClick()
{
    linkCheck_.startAgain();
    if (IsBlank(link_->DeviceId)) {
        ShowInfo(QStringLiteral("请联机后再进行本次操作！"));
        return;
    }
    if (link_->BinarySerial) {
        // Reports are switched on before either way of sampling, with a pause so the calibrator
        // can change over before the first reading is expected.
        device_.binaryCommand(kBinaryRemoteOn);
        device_.wait(kBinaryStartWaitMs);
    }
    // Manual sampling needs no timer: Bwrite takes the samples and Bend closes the session.
    // Clearing stays possible between samples.
    if (!RzDBCheckBox1->isChecked()) {
        for (QPushButton *b : {Bwrite, Bend, RzBitBtn3})
            b->setEnabled(true);
        Bstart->setEnabled(false);
        return;
    }
    Timer1->setInterval(RzDBSpinEdit1->value());
    // The end settings are copied here, so editing the fields during a recording has no effect
    // until the next start. Time and count begin at zero, whatever the run already holds.
    autoEnd_.configure(RzDBCheckBox4->isChecked(), RzDBSpinEdit3->value(), RzDBComboBox1->currentText());
    autoEnd_.start(device_.now());
    Bend->setEnabled(true);
    bpause->setEnabled(true);
    Bstart->setEnabled(false);
    // The run must not be emptied between ticks; StopMonitoring() unlocks the button again.
    RzBitBtn3->setEnabled(false);
    // Masks only grow, so they are set back to let the axis labels follow this recording's values.
    run_.setMasks(QStringLiteral("0"), QStringLiteral("0"));
    setColumnFormats(link_->DisplayFormat(false, 0), format2_);
    if (link_->OldProtocol) {
        const QString one = CSC->currentText() == kSwitchSignal ? QStringLiteral("0") : QStringLiteral("0.0000");
        const QString two = link_->PressureFormat;
        // With a fixed mask such as "0.0000" the axis labels change only for a value whose mask is
        // longer than six characters. The same pair goes to jd1_ and jd_, which are saved with the
        // run.
        run_.setMasks(one, two);
        jd1_ = one;
        jd_ = two;
        setColumnFormats(one, two);
    }
    // Marked just before the timer starts, so a reading stored before the start cannot become the
    // first sample.
    sampleSince_ = link_->ReadingMark();
    Timer1->start();
}

// Returns true when a tick ran, even if its reading was refused as a sample; false on a lost link
// or while another tick is still waiting.
bool Tfmcljcbj::Timer1Timer()
{
    if (!linkCheck_.stillLinked()) {
        StopMonitoring();
        return false;
    }
    // This test must precede the new mark below. A tick arriving inside another's wait would
    // otherwise move sampleSince_ forward, and the answer the outer tick waits for would count as
    // too old.
    if (ticker_.busy())
        return false;
    // A sample is a reading stored for this tick: after its requests where the tick asks, else
    // (the calibrator reports by itself) since the tick before. A late answer, or the last
    // report of a calibrator that went silent, is no sample.
    const bool asks = !MonitorTickRequests(link_->OldProtocol, link_->IsMultiChannel).isEmpty();
    if (asks)
        sampleSince_ = link_->ReadingMark();
    // The waits pump events, so the window may be destroyed before tick() returns; its members are
    // touched afterwards only if it still exists.
    QPointer<Tfmcljcbj> self(this);
    const bool ran = ticker_.tick(link_->OldProtocol, link_->IsMultiChannel);
    // Moved on after the tick, so the next one needs a report stored later than this point and the
    // same report is not sampled twice.
    if (self && !asks)
        sampleSince_ = link_->ReadingMark();
    return ran;
}

// A reading becomes a sample only when it is new enough for it and valid ("???": the
// calibrator has no valid measurement); otherwise the window says so once.
bool Tfmcljcbj::takesSample(const MonitorReading &reading, bool newEnough)
{
    if (!newEnough) {
        noReading_.tell();
        return false;
    }
    if (noValidReading(reading.value)) {
        noReading_.tell(ReadingFault::NoValidReading);
        return false;
    }
    // Set for accepted readings only; BwriteClick() uses it to demand a newer reading than the
    // previous sample.
    lastSampleAt_ = link_->ReadingMark();
    return true;
}

void Tfmcljcbj::takeTimedSample()
{
    // Copied before the append, because the comparison below needs the old lengths to see whether
    // a mask has grown.
    const QString mask1 = run_.maskOne(), mask2 = run_.maskTwo();
    const MonitorReading reading = MonitorReadingOf(*link_, CSC->currentText() == kSwitchSignal, false);
    // A refused reading adds no row and does not count towards an end by number of samples.
    if (!takesSample(reading, StoredAfter(reading.stamp, sampleSince_)))
        return;
    const MonitorSample &sample = run_.appendTimed(reading, device_.now().time());
    if (run_.maskOne().size() > mask1.size())
        axisY1->setLabelFormat(AxisLabelFormat(run_.maskOne()));
    if (run_.maskTwo().size() > mask2.size())
        axisY2->setLabelFormat(AxisLabelFormat(run_.maskTwo()));
    Label9->setText(run_.extremesLabelTwo(false));
    Label5->setText(run_.extremesLabel());
    charted(sample);
    // Asked after the sample is stored and drawn, so the one that ends the recording is part of
    // it.
    if (autoEnd_.sampleTaken(device_.now()))
        StopMonitoring();
}

// A sample joined the run: one grid row and one point per chart, nothing redrawn from scratch.
void Tfmcljcbj::charted(const MonitorSample &sample)
{
    // The sample is already in run_ at this point, as the model requires. The reference passed in
    // points into the run's list, so nothing may be appended before this method is done.
    model_->sampleAppended();
    feed1_->add(sample.xh, run_.chartValue(sample), run_.largest(), run_.smallest());
    sum1_ += sample.xssj;
    // The second chart, sum and count move only for samples that carry a second value.
    if (sample.xssj1) {
        feed2_->add(sample.xh, *sample.xssj1, run_.largestTwo(), run_.smallestTwo());
        sum2_ += *sample.xssj1;
        ++count2_;
    }
    showRanges();
    showAverages();
}

// Shows the axes' actual ends. It runs after each sample, so text typed into these fields but not
// yet applied is overwritten.
void Tfmcljcbj::showRanges()
{
    rmax->setText(GeneralNumberText(axisY1->max()));
    rmin->setText(GeneralNumberText(axisY1->min()));
    rmax1->setText(GeneralNumberText(axisY2->max()));
    rmin1->setText(GeneralNumberText(axisY2->min()));
}

void Tfmcljcbj::showAverages()
{
    const int n = int(run_.samples().size());
    // An empty run has no average; leaving here also avoids a division by zero.
    if (n == 0) {
        footer->clear();
        return;
    }
    const auto shown = [](double v, const QString &format) {
        return format.isEmpty() ? GeneralNumberText(v) : FormatFloat(format, v);
    };
    QString text = QStringLiteral("%1   平均 %2").arg(n).arg(shown(sum1_ / n, format1_));
    // The second average has its own count, as not every sample needs a second value: 10 samples
    // of which 4 have one divide sum2_ by 4.
    if (count2_ > 0)
        text += QStringLiteral("   %1").arg(shown(sum2_ / count2_, format2_));
    footer->setText(text);
}

void Tfmcljcbj::BwriteClick()
{
    // Both kinds of sampling wait while events are pumped, so a second click can arrive in the
    // middle; it is dropped.
    if (manualBusy_ || ticker_.busy())
        return;
    QPointer<Tfmcljcbj> self(this);
    // A manual sample is a reading newer than the previous sample and fresh. Where the
    // calibrator is asked for its readings, it is asked now, and only the answer counts.
    ReadingStamp since = lastSampleAt_;
    const QList<MonitorRequest> requests = MonitorTickRequests(link_->OldProtocol, link_->IsMultiChannel);
    if (!requests.isEmpty()) {
        // The requests go out past ticker_.tick(), so ticker_.busy() stays false and this flag has
        // to block a second click.
        manualBusy_ = true;
        // Marked before the first request, so a value stored earlier cannot pass for the answer.
        since = link_->ReadingMark();
        for (const MonitorRequest &request : requests) {
            ticker_.send(request);
            device_.wait(request.waitMs);
            // The window was destroyed during the wait: leave without touching a member,
            // manualBusy_ included.
            if (!self)
                return;
        }
        manualBusy_ = false;
    }
    const MonitorReading reading = MonitorReadingOf(*link_, CSC->currentText() == kSwitchSignal, true);
    // Both tests must hold. A report stored 1500 ms ago and not yet sampled is taken, one of 2500
    // ms is not, and a second click before the next report is refused.
    if (!takesSample(reading, StoredAfter(reading.stamp, since) && devclock::now() - reading.stamp.atMs <= kManualSampleFreshMs))
        return;
    // Manual samples change neither extremes nor masks, so the two Max/Min labels are not
    // refreshed here.
    charted(run_.appendManual(reading, device_.now().time()));
}

// Switches between stopped and running with the interval set at the start; a delay typed while
// paused applies from the next BstartClick().
void Tfmcljcbj::bpauseClick()
{
    // Time-based ends keep counting from the start while paused.
    Timer1->isActive() ? Timer1->stop() : Timer1->start();
}

// Common end for the stop button, the automatic end and a lost link. It sends nothing to the
// calibrator; BendClick() and done() do that. Disabling Bend also matters for saving, because
// act_okExecute() passes its state on as the sign of a running recording.
void Tfmcljcbj::StopMonitoring()
{
    Bstart->setEnabled(true);
    for (QPushButton *b : {Bend, bpause, Bwrite})
        b->setEnabled(false);
    Timer1->stop();
    RzBitBtn3->setEnabled(true);
}

void Tfmcljcbj::BendClick()
{
    StopMonitoring();
    if (link_->BinarySerial && !linkCheck_.lost())
        device_.binaryCommand(kBinaryRemoteOff);
}

void Tfmcljcbj::RzBitBtn3Click()
{
    if (!ConfirmYesNo(QStringLiteral("确定要清除所有测量记录吗？")))
        return;
    feed1_->clear();
    feed2_->clear();
    // The run is emptied before the model is reset, so the view reads no rows. Numbering starts
    // again at 1, and the next sample sets a new base unit.
    run_.clear();
    model_->reset();
    // The sums are kept outside run_ and must be cleared with it, or old values would enter the
    // next averages.
    sum1_ = sum2_ = 0;
    count2_ = 0;
    Label5->clear();
    Label9->clear();
    showAverages();
}

// Returns true once the run is stored and the window accepted. On a refusal or a failed save it
// returns false and the window stays open with its samples; the unsaved-work guard uses the same
// result.
bool Tfmcljcbj::act_okExecute()
{
    // 0 stands for a run without a record of its own, so saving creates one.
    const int ownId = EditMode == 1 ? RecordId : 0;
    const QString name = RzDBEdit1->text().trimmed();
    const QString refusal = MonitorStore::SaveRefusal(Bend->isEnabled(), name, ownId);
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return false;
    }
    // openRun() reads the same keys back, so a key changed here must change there too. The first
    // parameter is stored as a whole number, the second with decimals.
    const RecordRow row{{QStringLiteral("mc"), name},
                        {QStringLiteral("dwmc"), dwmc_},
                        {QStringLiteral("dwh"), dwh_},
                        {QStringLiteral("cs1"), RzDBEdit2->text().toInt()},
                        {QStringLiteral("cs2"), RzDBEdit3->text().toDouble()},
                        {QStringLiteral("autorun"), RzDBCheckBox1->isChecked() ? 1 : 0},
                        {QStringLiteral("ys"), RzDBSpinEdit1->value()},
                        {QStringLiteral("autoend"), RzDBCheckBox4->isChecked() ? 1 : 0},
                        {QStringLiteral("endsj"), RzDBSpinEdit3->value()},
                        {QStringLiteral("enddw"), RzDBComboBox1->currentText()},
                        {QStringLiteral("jd1"), jd1_},
                        {QStringLiteral("jd"), jd_}};
    ShowWait();
    const int id = MonitorStore::Save(ownId, row, run_.samples());
    HideWait();
    if (id == 0) {
        ShowSaveFailed();
        return false;
    }
    // Set before accept(), so the caller finds the stored record's id when the dialog returns.
    RecordId = id;
    accept();
    return true;
}

void Tfmcljcbj::closeEvent(QCloseEvent *event)
{
    Timer1->stop();
    QDialog::closeEvent(event);
}

// accept() and reject() both come through here, so the calibrator is released in one place, in the
// reverse of the order used by openRun().
void Tfmcljcbj::done(int result)
{
    Timer1->stop();
    // Real-time reports off, once, however the window ends.
    // With the link lost nothing can reach the calibrator.
    if (!closed_ && !linkCheck_.lost()) {
        // Set before sending, because the wait below pumps events and a second close arriving then
        // must not send the commands again.
        closed_ = true;
        if (link_->BinarySerial) {
            device_.binaryCommand(kBinaryRemoteOff);
        } else if (!link_->OldProtocol) {
            device_.command(QStringLiteral("RTCO"), QString());
            device_.wait(kRemotePauseMs);
            device_.command(QStringLiteral("COMI"), QString());
        }
    }
    QDialog::done(result);
}
