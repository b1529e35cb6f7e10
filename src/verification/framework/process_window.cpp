#include "process_window.h"

#include "binary_family.h"
#include "dblink.h"
#include "device_clock.h"
#include "device_link.h"
#include "grid_texts.h"
#include "hand_back_guard.h"
#include "numtext.h"
#include "publicfun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr int kBeforeSwitchMs = 100;      // after the first step is shown
constexpr int kAfterSwitchMs = 1000;      // the calibrator settles on its new range
constexpr int kAutoOutputDelayMs = 500;   // automatic output after a move
constexpr int kNudgeLockMs = 500;         // a nudge button stays disabled this long
constexpr int kNoLinkCloseMs = 500;       // the window closes itself this long after opening
constexpr int kProcessRemoteOffWaitMs = 200;     // after the binary family's remote-off on closing
constexpr int kProcessRemoteOffCode = 25;        // binary family: remote operation off

const QStringList kNudgeSteps{"0.01", "0.02", "0.05", "0.1", "0.2", "0.5", "1", "2", "5"};
const QStringList kOffsets{"0.3", "0.5", "0.8", "1", "1.5", "2", "2.5", "3", "4", "5", "6", "7", "8", "9", "10"};
const QStringList kWirings{"2", "3", "4"};

QComboBox *fixedList(const QStringList &items, const QString &current, const char *name)
{
    auto *box = new QComboBox; // not editable: only the items can be chosen
    box->addItems(items);
    box->setCurrentText(current);
    box->setObjectName(QLatin1String(name));
    return box;
}

QLabel *hint(const QString &text)
{
    auto *label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: gray"));
    return label;
}

bool modularModel(const TBjb &link)
{
    return link.ModelCode == QLatin1String("026") || link.ModelCode == QLatin1String("086");
}
} // namespace

Tfmsc::Tfmsc(QWidget *parent, TBjb *link)
    : QDialog(parent)
    , link_(link ? link : dm->Link)
{
    setWindowTitle(QStringLiteral("检定过程"));
    setFixedSize(664, 354);
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    linkLine_ = new QLabel(QStringLiteral("标准表联机情况"));
    linkLine_->setObjectName(QStringLiteral("linkLine"));
    ldw = new QLabel;
    ldw->setObjectName(QStringLiteral("ldw"));
    top->addWidget(linkLine_, 1);
    top->addWidget(new QLabel(QStringLiteral("单位：")));
    top->addWidget(ldw);
    layout->addLayout(top);

    pc = new QTabWidget;
    pc->setObjectName(QStringLiteral("pc"));
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    outputEdit_ = new QLineEdit;
    outputEdit_->setObjectName(QStringLiteral("jdd"));
    readingEdit_ = new QLineEdit;
    readingEdit_->setObjectName(QStringLiteral("ds"));
    outputButton_ = new QPushButton(QStringLiteral("输出"));
    outputButton_->setObjectName(QStringLiteral("output"));
    autoOutput_ = new QCheckBox(QStringLiteral("自动输出"));
    autoOutput_->setObjectName(QStringLiteral("autoOutput"));
    RzBitBtn7 = new QPushButton(QStringLiteral("读取"));
    RzBitBtn7->setObjectName(QStringLiteral("RzBitBtn7"));
    RzBitBtn7->hide();
    down_ = new QToolButton;
    down_->setArrowType(Qt::LeftArrow);
    down_->setObjectName(QStringLiteral("down"));
    up_ = new QToolButton;
    up_->setArrowType(Qt::RightArrow);
    up_->setObjectName(QStringLiteral("up"));
    stepList_ = fixedList(kNudgeSteps, QStringLiteral("0.05"), "stepList");
    stepList_->setToolTip(QStringLiteral("按箭头自动加减时的增值"));
    auto *nudgeRow = new QHBoxLayout;
    nudgeRow->addWidget(down_);
    nudgeRow->addWidget(stepList_);
    nudgeRow->addWidget(up_);
    grid->addWidget(new QLabel(QStringLiteral("标准表输出值")), 0, 0);
    grid->addWidget(outputEdit_, 0, 1);
    grid->addWidget(outputButton_, 0, 2);
    grid->addLayout(nudgeRow, 0, 3);
    grid->addWidget(hint(QStringLiteral("确认输出值，按输出按钮标准表输出信号")), 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("被检表显示值")), 2, 0);
    grid->addWidget(readingEdit_, 2, 1);
    grid->addWidget(RzBitBtn7, 2, 2);
    grid->addWidget(hint(QStringLiteral("查看被检表显示值，手工输入到本单元格")), 3, 1, 1, 3);
    grid->addWidget(autoOutput_, 4, 0);
    grid->addWidget(hint(QStringLiteral("选中，上下进程的时自动输出标准值")), 4, 1, 1, 3);

    offsetPanel_ = new QWidget;
    auto *offsetRow = new QHBoxLayout(offsetPanel_);
    offsetRow->setContentsMargins(0, 0, 0, 0);
    offsetList_ = fixedList(kOffsets, QStringLiteral("2"), "offsetList");
    offsetRow->addWidget(new QLabel(QStringLiteral("输出值自动±")));
    offsetRow->addWidget(offsetList_);
    recordPanel_ = new QWidget;
    auto *recordRow = new QHBoxLayout(recordPanel_);
    recordRow->setContentsMargins(0, 0, 0, 0);
    record_ = new QPushButton(QStringLiteral("记录(自动下一步)"));
    record_->setObjectName(QStringLiteral("record"));
    recordRow->addWidget(record_);
    grid->addWidget(offsetPanel_, 5, 1);
    grid->addWidget(recordPanel_, 5, 3);

    channelPanel_ = new QWidget;
    auto *channelRow = new QHBoxLayout(channelPanel_);
    channelRow->setContentsMargins(0, 0, 0, 0);
    channels_ = new QLabel;
    channels_->setObjectName(QStringLiteral("channels"));
    wiringLabel_ = new QLabel(QStringLiteral("线制"));
    wiringList_ = fixedList(kWirings, QStringLiteral("2"), "wiringList");
    channelRow->addWidget(channels_, 1);
    channelRow->addWidget(wiringLabel_);
    channelRow->addWidget(wiringList_);
    grid->addWidget(channelPanel_, 6, 0, 1, 4);
    pc->addTab(page, QStringLiteral("标准表输出"));
    layout->addWidget(pc, 1);

    auto *bottom = new QHBoxLayout;
    stroke_ = new QLabel;
    stroke_->setObjectName(QStringLiteral("stroke"));
    progress_ = new QLabel;
    progress_->setObjectName(QStringLiteral("progress"));
    previous_ = new QPushButton(QStringLiteral("上一步"));
    next_ = new QPushButton(QStringLiteral("下一步"));
    finish_ = new QPushButton(QStringLiteral("完成"));
    previous_->setObjectName(QStringLiteral("previous"));
    next_->setObjectName(QStringLiteral("next"));
    finish_->setObjectName(QStringLiteral("finish"));
    finish_->setEnabled(false);
    bottom->addWidget(new QLabel(QStringLiteral("行程")));
    bottom->addWidget(stroke_);
    bottom->addWidget(new QLabel(QStringLiteral("当前进程")));
    bottom->addWidget(progress_, 1);
    bottom->addWidget(previous_);
    bottom->addWidget(next_);
    bottom->addWidget(finish_);
    layout->addLayout(bottom);

    // Search-mode and modularModel-model parts appear only where the run needs them.
    for (QWidget *w : {static_cast<QWidget *>(down_), static_cast<QWidget *>(up_),
                       static_cast<QWidget *>(stepList_), offsetPanel_, recordPanel_, channelPanel_})
        w->hide();
    wiringLabel_->hide();
    wiringList_->hide();

    // "完成" hands the readings back; the close box and Esc ask before they go with the window.
    handBack_ = new HandBackGuard(this, QStringLiteral("完成"), [this] {
        QStringList readings;
        for (const ProcessStep &row : std::as_const(r_sub))
            readings << row.ds;
        return readings;
    });

    noLinkClose_ = new DeviceTimer(this);
    noLinkClose_->setSingleShot(true);
    connect(noLinkClose_, &DeviceTimer::timeout, this, &QDialog::reject);

    connect(outputEdit_, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (run_.count() > 0)
            run_.step().jdd = text;
    });
    connect(readingEdit_, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (run_.count() > 0)
            run_.step().ds = text;
    });
    connect(outputButton_, &QPushButton::clicked, this, &Tfmsc::OutputStepValue);
    connect(autoOutput_, &QCheckBox::toggled, this, &Tfmsc::AutoOutputStep);
    connect(previous_, &QPushButton::clicked, this, &Tfmsc::PreviousStep);
    connect(next_, &QPushButton::clicked, this, &Tfmsc::NextStep);
    connect(finish_, &QPushButton::clicked, this, &Tfmsc::FinishRun);
    connect(down_, &QToolButton::clicked, this, &Tfmsc::NudgeOutputDown);
    connect(up_, &QToolButton::clicked, this, &Tfmsc::NudgeOutputUp);
    connect(record_, &QPushButton::clicked, this, &Tfmsc::RecordStepValue);
    connect(RzBitBtn7, &QPushButton::clicked, this, &Tfmsc::ReadStepValue);
    // A step's output whose confirmation does not come is sent again, as it was.
    step_.setResend([this] {
        return !closing_ && mayDrive() && OutputValue(*link_, sentValue_, settings(), chosenWiring()) == OutputOutcome::Sent;
    });
}

Tfmsc::~Tfmsc() = default;

ProcessSettings Tfmsc::settings() const
{
    return {SignalType, Compensation, MeasureSignalCode, LoopPower};
}

int Tfmsc::chosenWiring() const
{
    return wiringList_->isHidden() ? 0 : wiringList_->currentText().toInt();
}

bool Tfmsc::mayDrive()
{
    return driveCheck_(*link_, closing_);
}

void Tfmsc::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (started_)
        return;
    started_ = true;
    // What the caller's steps held is an earlier run's: a step shows and hands back only what
    // this run read or had typed for it, and what the record holds is kept aside for the
    // question at "完成".
    stored_.clear();
    for (ProcessStep &step : r_sub) {
        stored_ << step.ds;
        step.ds.clear();
        step.kept = false;
    }
    handBack_->remember();
    // The sequence pumps events while it waits, so it runs after the show has finished.
    QTimer::singleShot(0, this, &Tfmsc::openingSequence);
}

void Tfmsc::openingSequence()
{
    QPointer<Tfmsc> self(this);
    // A "读取" while the first step goes out is taken once it is out, and then a move that came
    // meanwhile is made.
    step_.enterWait();
    stepping_ = true;
    openingSteps();
    if (!self)
        return;
    stepping_ = false;
    if (step_.leaveWait() && !closing_)
        ReadStepValue();
    movesAfterWait();
}

void Tfmsc::openingSteps()
{
    QPointer<Tfmsc> self(this);
    auto alive = [&] { return self && !closing_; };
    ShowWait();
    if (SearchMode) {
        for (QWidget *w : {static_cast<QWidget *>(down_), static_cast<QWidget *>(up_),
                           static_cast<QWidget *>(stepList_), recordPanel_})
            w->show();
        autoOutput_->setChecked(true);
    }
    if (IsBlank(link_->DeviceId)) {
        ShowInfo(QStringLiteral("标准设备无法连接！"));
        HideWait();
        noLinkClose_->start(kNoLinkCloseMs);
        return;
    }
    linkLine_->setText(QStringLiteral("标准表:") + link_->DeviceId + QStringLiteral("  信号:") + SignalType.Name);
    run_.first();
    offsetPanel_->setVisible(AutoOffset);
    if (modularModel(*link_)) {
        QString text;
        if (!IsBlank(link_->OutputModule))
            text += QStringLiteral("输出通道：") + link_->OutputModule + QStringLiteral(";    ");
        if (!IsBlank(link_->MeasureModule))
            text += QStringLiteral("测量通道：") + link_->MeasureModule + QStringLiteral(";   ");
        channels_->setText(text);
        channelPanel_->show();
        const bool wiring = SignalType.Code == 5 || SignalType.Code > 32;
        wiringLabel_->setVisible(wiring);
        wiringList_->setVisible(wiring);
    }
    ShowStep();
    PumpDelay(kBeforeSwitchMs);
    if (alive() && mayDrive())
        switchRange([&] { return alive() && mayDrive(); });
    if (alive())
        PumpDelay(kAfterSwitchMs);
    if (!alive()) {
        HideWait();
        return;
    }
    setUpDone_ = true;
    AutoOutputStep();
    if (alive())
        autoOutput_->setChecked(true); // a change runs AutoOutputStep once more
    HideWait();
}

// Remote operation, signal type and range on the calibrator; set only when every command of it
// was taken. Returns whether the sequence ran to its end.
bool Tfmsc::switchRange(const std::function<bool()> &keepGoing)
{
    // Judged by its own commands: one of another window still on its way may give up meanwhile.
    const DeviceLink::AcknowledgementWatch watch(link_->Device);
    const int live = LiveCountOf(link_);
    QPointer<Tfmsc> self(this);
    const bool done = SwitchRange(*link_, settings(), keepGoing);
    if (!self)
        return false;
    rangeSet_ = done && watch.allAcknowledged();
    rangeLive_ = live;
    return done;
}

void Tfmsc::loadStep()
{
    if (run_.count() == 0)
        return;
    outputEdit_->setText(run_.step().jdd);
    readingEdit_->setText(run_.step().ds);
}

void Tfmsc::ShowStep()
{
    if (run_.count() == 0)
        return;
    ++stepSerial_;
    step_.newStep();
    progress_->setText(run_.progressText());
    stroke_->setText(run_.step().xc);
    if (SearchMode && AutoOffset)
        run_.step().jdd = SearchStartValue(run_.step(), offsetList_->currentText().toDouble(), ResumeFromLast,
                                           LastRecorded);
    previous_->setEnabled(run_.previousEnabled());
    next_->setEnabled(run_.nextEnabled());
    if (run_.finishEnabled())
        finish_->setEnabled(true);
    loadStep();
}

void Tfmsc::OutputStepValue()
{
    if (run_.count() == 0)
        return;
    if (IsBlank(outputEdit_->text())) {
        outputEdit_->setText(QStringLiteral("0"));
        run_.step().jdd = outputEdit_->text();
    }
    outputCurrentStep();
    if (!closing_) {
        readingEdit_->selectAll();
        readingEdit_->setFocus();
    }
}

void Tfmsc::outputCurrentStep()
{
    if (closing_)
        return;
    if (!mayDrive()) {
        run_.markOutput(false);
        return;
    }
    QPointer<Tfmsc> self(this);
    if (!rangeSet_ || rangeLive_ != LiveCountOf(link_)) {
        const bool done = switchRange([&] { return self && !closing_ && mayDrive(); });
        if (!self || closing_)
            return;
        if (!rangeSet_) {
            run_.markOutput(false);
            if (done)
                ShowInfo(binproto::kNotAcknowledgedMessage);
            return;
        }
    }
    const int serial = stepSerial_;
    const QString value = outputEdit_->text();
    outputTried_ = serial;
    const OutputOutcome outcome = OutputValue(*link_, value, settings(), chosenWiring());
    // The step's readings are those the calibrator gives after it confirmed this output; an
    // output that did not reach it leaves the step with none.
    if (self && serial == stepSerial_ && outcome != OutputOutcome::OutOfRange) {
        sentValue_ = value;
        step_.outputSent(outcome == OutputOutcome::Sent);
    }
    switch (outcome) {
    case OutputOutcome::Sent:
        run_.markOutput(true);
        if (self && serial == stepSerial_)
            outputSerial_ = serial;
        break;
    case OutputOutcome::OutOfRange:
        break; // said; nothing was sent and the step stays as it was
    case OutputOutcome::NotSent:
        run_.markOutput(false);
        // The window's close ended the output on its way (its stop goes last): no loss.
        if (!closing_)
            driveCheck_.reportLost();
        break;
    case OutputOutcome::NotAcknowledged:
        run_.markOutput(false);
        if (self)
            ShowInfo(binproto::kNotAcknowledgedMessage);
        break;
    }
}

bool Tfmsc::stepOutputSet(bool anyStep)
{
    const int failed = anyStep ? run_.firstFailed() : (run_.currentFailed() ? run_.current() : -1);
    if (failed < 0)
        return true;
    ShowInfo(StepNotOutputMessage());
    return false;
}

void Tfmsc::AutoOutputStep()
{
    if (autoOutput_->isChecked() && setUpDone_) {
        QPointer<Tfmsc> self(this);
        PumpDelay(kAutoOutputDelayMs);
        if (!self || closing_)
            return;
        OutputStepValue();
    }
    readingEdit_->selectAll();
    readingEdit_->setFocus();
}

void Tfmsc::PreviousStep()
{
    if (stepping_) {
        movesWaiting_ << false;
        return;
    }
    run_.previous();
    ShowStep();
    readingEdit_->selectAll();
    readingEdit_->setFocus();
}

void Tfmsc::NextStep()
{
    if (stepping_) {
        movesWaiting_ << true;
        return;
    }
    if (!stepOutputSet(false))
        return;
    if (!run_.next()) {
        ShowInfo(QStringLiteral("任务完成！"));
        autoOutput_->setChecked(false);
        return;
    }
    // The step's output goes out after a pause and waits for its answer: a "读取" meanwhile is
    // taken once it is out, and then a move that came meanwhile is made.
    QPointer<Tfmsc> self(this);
    step_.enterWait();
    stepping_ = true;
    ShowStep();
    AutoOutputStep();
    if (!self)
        return;
    stepping_ = false;
    if (step_.leaveWait() && !closing_)
        ReadStepValue();
    movesAfterWait();
}

void Tfmsc::movesAfterWait()
{
    QPointer<Tfmsc> self(this);
    while (self && !closing_ && !stepping_ && !movesWaiting_.isEmpty()) {
        if (movesWaiting_.takeFirst())
            NextStep();
        else
            PreviousStep();
    }
}

void Tfmsc::nudge(QToolButton *button, bool up)
{
    if (run_.count() == 0)
        return;
    QString nudged;
    if (!NudgedValue(outputEdit_->text(), stepList_->currentText().toDouble(), up, &nudged)) {
        ShowInfo(gridtexts::NotANumberMessage(QStringLiteral("“标准表输出值”"), outputEdit_->text()));
        outputEdit_->setFocus();
        return;
    }
    QPointer<Tfmsc> self(this);
    button->setEnabled(false);
    run_.step().jdd = nudged;
    outputEdit_->setText(run_.step().jdd);
    if (autoOutput_->isChecked())
        OutputStepValue();
    if (!self)
        return;
    PumpDelay(kNudgeLockMs);
    if (self)
        button->setEnabled(true);
}

void Tfmsc::NudgeOutputDown()
{
    nudge(down_, false);
}

void Tfmsc::NudgeOutputUp()
{
    nudge(up_, true);
}

void Tfmsc::RecordStepValue()
{
    if (run_.count() == 0 || !stepOutputSet(false))
        return;
    run_.step().ds = outputEdit_->text();
    LastRecorded = outputEdit_->text();
    readingEdit_->setText(run_.step().ds);
    NextStep();
}

void Tfmsc::ReadStepValue()
{
    if (run_.count() == 0 || closing_ || !link_->Connected || step_.refusePress() || reading_ || step_.holdPress())
        return;
    QPointer<Tfmsc> self(this);
    // A reading is of this step only when the calibrator gave it after it confirmed the step's
    // output: before that it sourced another step's value. With no output sent for the step
    // nothing was asked, so nothing went unanswered: the output is what is missing.
    if (outputSerial_ != stepSerial_) {
        if (outputTried_ == stepSerial_)
            SayNoReading(ReadingFault::NoAnswer);
        else
            ShowInfo(StepNotOutputMessage());
        return;
    }
    const int serial = stepSerial_;
    reading_ = true;
    const bool counted = step_.await(QStringLiteral("0.000000"), link_->MeasureModule, [&] {
        return self && !closing_ && serial == stepSerial_ && link_->Connected;
    });
    // A step shown meanwhile is not the step this reading was asked for.
    if (!self)
        return;
    reading_ = false;
    if (closing_ || serial != stepSerial_)
        return;
    if (!counted) {
        // Nothing answered for this step, or no valid reading: the step keeps its reading, and
        // is given none of another's.
        SayNoReading(step_.fault());
        return;
    }
    const QString reading = step_.reading();
    double value = 0;
    if (IsOverRange(reading))
        run_.step().ds = OverRangeText();
    else if (ParseDecimal(reading.trimmed(), &value))
        run_.step().ds = GeneralNumberText(std::fabs(value));
    else
        return;
    readingEdit_->setText(run_.step().ds);
}

void Tfmsc::FinishRun()
{
    if (!stepOutputSet(true))
        return;
    // A typed reading that is no number is refused before the window goes, on its own step:
    // only it is typed again, and nothing the run took is lost.
    if (const int bad = FirstUnreadableStep(r_sub); bad >= 0) {
        ShowInfo(UnreadableStepMessage(r_sub, bad));
        showStepAt(bad);
        return;
    }
    QList<bool> taken;
    for (const ProcessStep &step : std::as_const(r_sub))
        taken << !IsBlank(step.ds);
    const QList<int> untaken = UntakenStoredSteps(taken, stored_);
    QPointer<Tfmsc> self(this);
    const StoredReadingsAnswer answer = AskStoredReadings(untaken);
    if (!self || closing_)
        return;
    switch (answer) {
    case StoredReadingsAnswer::Back:
        return;
    case StoredReadingsAnswer::Keep:
        // A reading the step got while the question was open is this run's and stays.
        for (int i : untaken)
            if (IsBlank(r_sub[i].ds)) {
                r_sub[i].ds = stored_.at(i);
                r_sub[i].kept = true;
            }
        break;
    case StoredReadingsAnswer::Clear:
        break;
    }
    accept();
}

void Tfmsc::showStepAt(int index)
{
    if (closing_ || !run_.go(index))
        return;
    ShowStep();
    readingEdit_->selectAll();
    readingEdit_->setFocus();
}

void Tfmsc::done(int result)
{
    if (closing_)
        return;
    closing_ = true;
    handBack_->release();
    noLinkClose_->stop();
    // A press still held or waiting for its reading recorded nothing: said before the window goes.
    step_.endPress();
    // Nothing is left sourcing: the outputs back to zero on every family (once the set-up
    // reached the calibrator), and the binary family handed back to local operation.
    if (link_->Connected && link_->Device && !IsBlank(link_->DeviceId)) {
        QPointer<Tfmsc> self(this);
        // A step output still on its way ends here, so nothing of it follows the stop.
        const DeviceLink::CommandScope stop(link_->Device, DeviceLink::CommandScope::Kind::Stop);
        link_->ResetOutputModules();
        if (!self)
            return;
        if (link_->BinarySerial) {
            SendBinaryCommand(*link_->Device, kProcessRemoteOffCode);
            PumpDelay(kProcessRemoteOffWaitMs);
            if (!self)
                return;
        }
    }
    QDialog::done(result);
}
