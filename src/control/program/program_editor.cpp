/*
 * Builds the dialog that edits one stored program or plays it on the linked calibrator. The
 * constructor loads the record and its steps into the widgets; from then on the rows of r_temp are
 * the working copy, and steps() turns them into the list that act_okExecute() saves and
 * BstartClick() hands to a ProgramRunner. During a run the timer asks the runner for one action
 * per tick, and apply() turns that action into output commands and labels. Starting, halting and
 * closing all advance startSerial_, which tells a start still waiting for the signal to settle
 * that it has been overtaken.
 */
#include "program_editor.h"

#include "binary_family.h"
#include "device_link.h"
#include "dblink.h"
#include "device_clock.h"
#include "dialog_parts.h"
#include "grid_items.h"
#include "numtext.h"
#include "program_store.h"
#include "publicfun.h"
#include "step_range_dialog.h"
#include "unsaved_work.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
constexpr int kBinaryWaitMs = 200;       // around the binary family's remote commands
constexpr int kSignalSettleMs = 1000;    // the calibrator settles on a new signal type
constexpr int kRemoteOnCode = 41;        // binary family: programmed output starts
constexpr int kRemoteOffCode = 42;       // and ends
constexpr int kColumnNumber = 0, kColumnValue = 1, kColumnDelay = 2;

// For these two models a run puts the chosen output module into ModuleNo; BstartClick() gives
// other models module "1".
bool ModularModel(const QString &model)
{
    return model == QLatin1String("026") || model == QLatin1String("086");
}
} // namespace

Tfmckscbj::Tfmckscbj(int editMode, int recordId, TBjb *link, QWidget *parent)
    : QDialog(parent)
    , EditMode(editMode)
    , RecordId(recordId)
    , link_(link)
{
    setObjectName(QStringLiteral("fmckscbj"));
    setWindowTitle(QStringLiteral("程控输出编辑"));
    // The functions are set before the widgets are built because the constructor itself sends the
    // remote-on command through them further down. The member is public, so a caller can put other
    // functions in their place afterwards.
    output.setSignalType = [this](int mode, const QString &text, double value) {
        link_->SetSignalType(mode, text, value);
    };
    output.setOutputValue = [this](const QString &value, const QString &module, const QString &pulse) {
        link_->SetOutputValue(value, module, pulse);
    };
    output.binaryCommand = [this](int code) {
        if (link_->Device)
            SendBinaryCommand(*link_->Device, code);
    };
    output.wait = [](int ms) { PumpDelay(ms); };

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    mc = new QLineEdit;
    mc->setObjectName(QStringLiteral("mc"));
    form->addRow(QStringLiteral("程控名称"), mc);
    CSC = new QComboBox;
    CSC->setObjectName(QStringLiteral("CSC"));
    form->addRow(QStringLiteral("设定信号"), CSC);
    fz1 = new QLineEdit;
    fz1->setReadOnly(true);
    fz2 = new QLineEdit;
    fz2->setReadOnly(true);
    form->addRow(QStringLiteral("参数一"), fz1);
    form->addRow(QStringLiteral("参数二"), fz2);
    ys = new QDoubleSpinBox;
    ys->setObjectName(QStringLiteral("ys"));
    // A delay of 0 makes the runner hold a step until the operator moves on; other values count
    // down in seconds. The value here is the default given to new and generated steps, while each
    // grid row keeps its own delay.
    ys->setRange(0, 8);
    ys->setSingleStep(0.5);
    ys->setDecimals(1);
    ys->setSuffix(QStringLiteral(" 秒"));
    form->addRow(QStringLiteral("输出延时"), ys);
    form->addRow(QString(), new QLabel(QStringLiteral("0 秒手动控制，其它延时时间")));
    range = new QLabel;
    form->addRow(range);
    layout->addLayout(form);

    auto *tools = new QHBoxLayout;
    stepButton = new QPushButton(QStringLiteral("步级"));
    addStep = new QPushButton(QStringLiteral("新增"));
    deleteStep = new QPushButton(QStringLiteral("删除"));
    tools->addWidget(stepButton);
    tools->addWidget(addStep);
    tools->addWidget(deleteStep);
    tools->addStretch();
    layout->addLayout(tools);
    r_temp = new QStandardItemModel(0, 3, this);
    r_temp->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("输出值"), QStringLiteral("延时(秒)")});
    DBGridEh1 = new QTableView;
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setModel(r_temp);
    DBGridEh1->verticalHeader()->hide();
    layout->addWidget(DBGridEh1);

    runner = new QGroupBox;
    auto *run = new QFormLayout(runner);
    lbz = new QLabel;
    lsc = new QLabel;
    ldw = new QLabel;
    lys = new QLabel;
    run->addRow(QStringLiteral("当前步骤"), lbz);
    run->addRow(QStringLiteral("输 出 值"), lsc);
    run->addRow(QStringLiteral("输出单位"), ldw);
    run->addRow(QStringLiteral("剩余延时"), lys);
    auto *modes = new QHBoxLayout;
    once = new QRadioButton(QStringLiteral("单次"));
    forward = new QRadioButton(QStringLiteral("正向循环"));
    forwardBack = new QRadioButton(QStringLiteral("正反向循环"));
    once->setChecked(true);
    modes->addWidget(once);
    modes->addWidget(forward);
    modes->addWidget(forwardBack);
    run->addRow(modes);
    auto *buttons = new QHBoxLayout;
    Bstart = new QPushButton(QStringLiteral("开始"));
    bpause = new QPushButton(QStringLiteral("暂停"));
    Bend = new QPushButton(QStringLiteral("终止"));
    Btop = new QPushButton(QStringLiteral("上一步"));
    Bnext = new QPushButton(QStringLiteral("下一步"));
    for (QPushButton *b : {Bstart, bpause, Bend, Btop, Bnext})
        buttons->addWidget(b);
    run->addRow(buttons);
    layout->addWidget(runner);
    // This interval is provisional: BstartClick() sets the runner's own tick length before the
    // timer starts.
    Timer1 = new DeviceTimer(this);
    Timer1->setInterval(100);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    act_ok = new QPushButton(QStringLiteral("保存"));
    act_cancel = new QPushButton(QStringLiteral("不保存"));
    bottom->addWidget(act_ok);
    bottom->addWidget(act_cancel);
    layout->addLayout(bottom);

    // Every type of the calibrator's output list but the bare pulse type.
    if (link_->OutputTypes)
        for (int i = 0; i < link_->OutputTypes->size(); ++i)
            if (link_->OutputTypes->at(i).Name != QStringLiteral("脉冲"))
                CSC->addItem(link_->OutputTypes->at(i).Name, i);
    // Adding the first item to an empty combo box selects it. Index -1 restores "no signal
    // chosen", the state that adding a step, generating steps and saving test for.
    CSC->setCurrentIndex(-1);

    // A command the calibrator leaves unacknowledged is said once while the window is open.
    if (link_->BinarySerial)
        new UnacknowledgedNotice(link_->Device, this);
    // The loss can be reported before any run was started, so the callback checks runner_, which
    // haltRun() uses without a check of its own.
    linkCheck_.watch(*link_, this, [this] {
        if (runner_)
            haltRun();
    });
    // Remote output is opened here and closed by kRemoteOffCode in done(). The wait gives the
    // calibrator time before further commands follow.
    if (link_->BinarySerial && output.binaryCommand) {
        output.binaryCommand(kRemoteOnCode);
        output.wait(kBinaryWaitMs);
    }
    // Without a record id the row is empty, so the fields start blank and both range limits are 0
    // until a signal is chosen. A copy arrives with the id of its source and is filled from it
    // like an edit.
    const RecordRow row = RecordId > 0 ? ProgramStore::Load(RecordId) : RecordRow();
    mc->setText(row.value(QStringLiteral("mc")).toString());
    fz1->setText(row.value(QStringLiteral("fz1")).toString());
    fz2->setText(row.value(QStringLiteral("fz2")).toString());
    ys->setValue(row.value(QStringLiteral("ys")).toDouble());
    lcmin_ = row.value(QStringLiteral("lcmin")).toDouble();
    lcmax_ = row.value(QStringLiteral("lcmax")).toDouble();
    // The signal is found again by its stored code in the present calibrator's list. When nothing
    // matches, the combo box stays at -1 and type_ keeps its initial value. type_ is set by hand
    // here because CSCChange() is not connected yet.
    const QString code = row.value(QStringLiteral("dwh")).toString();
    if (!IsBlank(code) && link_->OutputTypes)
        for (int i = 0; i < CSC->count(); ++i)
            if (link_->OutputTypes->at(CSC->itemData(i).toInt()).Code == code.toInt()) {
                CSC->setCurrentIndex(i);
                type_ = link_->OutputTypes->at(CSC->itemData(i).toInt());
            }
    if (RecordId > 0) {
        const QList<ProgramStep> stored = ProgramStore::LoadSteps(RecordId);
        for (int i = 0; i < stored.size(); ++i)
            r_temp->appendRow({new QStandardItem(QString::number(i + 1)), new QStandardItem(stored.at(i).value),
                               new QStandardItem(FormatFloat(QStringLiteral("0.0"), stored.at(i).delay))});
    }
    const bool running = EditMode == 99;
    runner->setVisible(running);
    act_ok->setVisible(!running);
    if (running)
        act_cancel->setText(QStringLiteral("关闭"));
    // Raising the minimum also lifts a loaded 0 to 1.0 in the field. It happens before the
    // snapshot of unsaved work is taken, so the lifted value does not count as a change by the
    // operator.
    if (link_->BinarySerial)
        ys->setMinimum(1.0); // no hand stepping in the binary family
    updateRange();
    setIdleButtons();

    // Connected only after loading: otherwise selecting the stored signal above would run
    // CSCChange(), which replaces the stored range and can open the parameter dialog.
    connect(CSC, &QComboBox::currentIndexChanged, this, &Tfmckscbj::CSCChange);
    connect(stepButton, &QPushButton::clicked, this, &Tfmckscbj::RzToolbarButton1Click);
    connect(addStep, &QPushButton::clicked, this, &Tfmckscbj::rTempInsert);
    connect(deleteStep, &QPushButton::clicked, this, [this] {
        // The row is -1 when the grid has no current cell, and then nothing is deleted.
        const int row = DBGridEh1->currentIndex().row();
        if (row >= 0)
            r_temp->removeRow(row);
    });
    connect(act_ok, &QPushButton::clicked, this, [this] { act_okExecute(); });
    KeepReturnFromButtons(this); // Return in a field saves, runs and sends nothing
    connect(act_cancel, &QPushButton::clicked, this, [this] {
        Timer1->stop();
        reject();
    });
    connect(Bstart, &QPushButton::clicked, this, &Tfmckscbj::BstartClick);
    connect(Timer1, &DeviceTimer::timeout, this, &Tfmckscbj::Timer1Timer);
    connect(bpause, &QPushButton::clicked, this, [this] {
        if (!runner_)
            return;
        runner_->togglePause();
        // The timer follows the state the runner reports after the toggle, so a toggle that the
        // runner ignores cannot set it going by itself.
        runner_->timerOn() ? Timer1->start() : Timer1->stop();
    });
    connect(Btop, &QPushButton::clicked, this, [this] {
        // Stepping back or forward within the program sends nothing at once. The runner resets its
        // counter, and the next tick of a running timer sends the value of the new step; during a
        // pause that waits until the run is resumed.
        if (runner_)
            apply(runner_->previous());
    });
    connect(Bnext, &QPushButton::clicked, this, [this] {
        if (!runner_)
            return;
        runner_->mode = loopMode();
        apply(runner_->next());
    });
    connect(Bend, &QPushButton::clicked, this, &Tfmckscbj::BendClick);

    // The program as loaded: a name, a signal or a step typed since is asked about before the
    // close box or Esc drops it. Playing a program (99) changes nothing of it.
    auto *unsaved = new UnsavedWorkGuard(
        this,
        [this] {
            WorkSnapshot work{{QStringLiteral("mc"), mc->text()},   {QStringLiteral("CSC"), CSC->currentText()},
                              {QStringLiteral("fz1"), fz1->text()}, {QStringLiteral("fz2"), fz2->text()},
                              {QStringLiteral("ys"), ys->text()}};
            AddGrids(work, this);
            return work;
        },
        [this] { return act_okExecute(); });
    // Taken last, when all fields and steps are loaded, so that loading itself is not seen as
    // unsaved work.
    if (!running)
        unsaved->remember();
}

Tfmckscbj::~Tfmckscbj() = default;

LoopMode Tfmckscbj::loopMode() const
{
    return forward->isChecked() ? LoopMode::Forward : forwardBack->isChecked() ? LoopMode::ForwardBack : LoopMode::Once;
}

void Tfmckscbj::updateRange()
{
    range->setText(QStringLiteral("量程：%1～%2").arg(GeneralNumberText(lcmin_), GeneralNumberText(lcmax_)));
}

// The enabled state of Bend also serves as the mark of an active run: done() reads it to decide
// whether the output must be brought back to 0.
void Tfmckscbj::setIdleButtons()
{
    Bstart->setEnabled(true);
    for (QPushButton *b : {bpause, Bend, Btop, Bnext})
        b->setEnabled(false);
}

// "终止": the run stops and the calibrator's output goes back to 0.
void Tfmckscbj::BendClick()
{
    if (!runner_)
        return;
    // Halting comes first, so the timer is off and a waiting start is cancelled before the zero
    // goes out; otherwise a tick could send a step value after it.
    haltRun();
    // A step output still on its way ends here, so nothing of it follows the zero.
    const DeviceLink::CommandScope stop(link_->Device, DeviceLink::CommandScope::Kind::Stop);
    output.setOutputValue(QStringLiteral("0"), link_->OutputModule, link_->IsMultiChannel ? fz2->text() : QString());
}

void Tfmckscbj::haltRun()
{
    ++startSerial_; // a start still in its wait does not begin
    // stop() returns an action with the value 0, which is dropped here on purpose of this method's
    // contract: it sends nothing. BendClick() sends the zero itself, and after a lost link there
    // is none to send.
    runner_->stop();
    Timer1->stop();
    setIdleButtons();
    DBGridEh1->setEnabled(true);
    for (QLabel *l : {lbz, lsc, ldw, lys})
        l->clear();
}

void Tfmckscbj::CSCChange()
{
    if (CSC->currentIndex() < 0 || !link_->OutputTypes)
        return;
    // The item data is the position in OutputTypes, not the combo row, as the two differ once the
    // pulse type is left out. With that type at position 2, combo row 2 holds 3.
    type_ = link_->OutputTypes->at(CSC->currentData().toInt());
    // The new limits replace those loaded from the record. Steps already in the grid are not
    // touched here; saving checks them against the new range.
    lcmin_ = type_.MinValue;
    lcmax_ = type_.MaxValue;
    // The wave, pulse, wiring and compensation parameters come from the signal parameter
    // dialog; closed without "设定" it changes nothing.
    if (const auto request = ProgramSignalRequest(type_.Name, link_->ModelCode, link_->IsMultiChannel,
                                                  link_->BinarySerial)) {
        if (const auto answer = AskSignalParams(*request)) {
            // The present texts go in as the starting point, so a parameter the dialog did not ask
            // for keeps its content.
            const ProgramParams params = ProgramParamsFromAnswer(*request, *answer, {fz1->text(), fz2->text()});
            fz1->setText(params.fz1);
            fz2->setText(params.fz2);
        }
    }
    updateRange();
}

void Tfmckscbj::rTempInsert()
{
    if (CSC->currentIndex() < 0) {
        ShowInfo(QStringLiteral("请先选择输出信号！"));
        return;
    }
    const int row = r_temp->rowCount();
    // The new row has no value yet and takes its delay from the field above. The value cell is
    // opened for typing right away.
    r_temp->appendRow({new QStandardItem(QString::number(row + 1)), new QStandardItem(),
                       new QStandardItem(FormatFloat(QStringLiteral("0.0"), ys->value()))});
    DBGridEh1->setCurrentIndex(r_temp->index(row, kColumnValue));
    DBGridEh1->edit(r_temp->index(row, kColumnValue));
}

void Tfmckscbj::RzToolbarButton1Click()
{
    if (CSC->currentIndex() < 0) {
        ShowInfo(QStringLiteral("请先设定信号！"));
        CSC->setFocus();
        return;
    }
    Tfmbjsz dialog(GeneralNumberText(lcmin_), GeneralNumberText(lcmax_), this);
    if (dialog.exec() == QDialog::Accepted)
        generateSteps(dialog.RzEdit1->text(), dialog.RzEdit2->text(), dialog.RzEdit3->text());
}

void Tfmckscbj::generateSteps(const QString &start, const QString &end, const QString &increment)
{
    // The old steps go before the new ones are known, so a generation that yields nothing leaves
    // the grid empty.
    r_temp->removeRows(0, r_temp->rowCount());
    const GeneratedSteps generated = GenerateSteps(start, end, increment, lcmin_, lcmax_);
    const QString delay = FormatFloat(QStringLiteral("0.0"), ys->value());
    for (int i = 0; i < generated.values.size(); ++i)
        r_temp->appendRow({new QStandardItem(QString::number(i + 1)), new QStandardItem(generated.values.at(i)),
                           new QStandardItem(delay)});
    // Steps made before the range was left stay in the grid. With a range of 0 to 20, going from 0
    // to 30 by 5 keeps 0, 5, 10, 15 and 20, and the message tells why 25 is missing.
    if (!generated.stopMessage.isEmpty())
        ShowInfo(generated.stopMessage);
}

QList<ProgramStep> Tfmckscbj::steps() const
{
    QList<ProgramStep> list;
    // The order of the rows is the order of the steps; the number column is not read. A delay text
    // that is not a number becomes 0.
    for (int r = 0; r < r_temp->rowCount(); ++r)
        list << ProgramStep{GridText(r_temp, r, kColumnValue).trimmed(), GridText(r_temp, r, kColumnDelay).toDouble()};
    return list;
}

bool Tfmckscbj::act_okExecute()
{
    const bool signalChosen = CSC->currentIndex() >= 0;
    if (IsBlank(mc->text()) || !signalChosen) {
        // The step count is passed as 1 because the steps have not been looked at yet; this
        // refusal is about the name or the signal.
        ShowInfo(ProgramStore::SaveRefusal(mc->text(), signalChosen, 1, EditMode == 1 ? RecordId : 0));
        return false;
    }
    const QList<ProgramStep> list = steps();
    for (const ProgramStep &step : list) {
        // Checking stops at the first bad step, so the operator sees one message at a time and
        // nothing has been written.
        const QString message = CheckStepValue(step.value, lcmin_, lcmax_);
        if (!message.isEmpty()) {
            ShowInfo(message);
            return false;
        }
    }
    // Only an edit passes its own id. A copy also has RecordId set, but to its source, so it
    // passes 0 and is not saved over the program it was made from.
    const int ownId = EditMode == 1 ? RecordId : 0;
    const QString refusal = ProgramStore::SaveRefusal(mc->text().trimmed(), true, int(list.size()), ownId);
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return false;
    }
    // Name and code come from type_, which loading and CSCChange() keep in step with the combo
    // box. Blank parameter texts are stored as 0.
    const RecordRow row{{QStringLiteral("mc"), mc->text().trimmed()}, {QStringLiteral("xh"), type_.Name},
                        {QStringLiteral("dwh"), type_.Code}, {QStringLiteral("fz1"), fz1->text().toDouble()},
                        {QStringLiteral("fz2"), fz2->text().toDouble()}, {QStringLiteral("ys"), ys->value()},
                        {QStringLiteral("lcmin"), lcmin_}, {QStringLiteral("lcmax"), lcmax_}};
    // An id of 0 means the save failed; the editor stays open with everything typed still in it.
    if (ProgramStore::Save(ownId, row, list) == 0) {
        ShowSaveFailed();
        return false;
    }
    accept();
    return true;
}

void Tfmckscbj::BstartClick()
{
    linkCheck_.startAgain();
    const QList<ProgramStep> list = steps();
    // The code comes from the loaded program and is looked up in the linked calibrator's types,
    // because the program may have been stored with a different one.
    const int code = type_.Code;
    const tdw &type = link_->FindSignalType(code, true);
    // A program made for another calibrator cannot be played on this one.
    if (code == 0 || type.Code != code || IsBlank(type.Name)) {
        ShowInfo(QStringLiteral("当前校验仪没有本程控的输出信号，无法执行！"));
        return;
    }
    if (list.isEmpty())
        return;
    // The runner gets its own list of steps and the limits of the calibrator's type, not the
    // limits stored with the program. It must exist before the wait below, since BendClick() does
    // nothing without it.
    runner_ = std::make_unique<ProgramRunner>(list, type.MinValue, type.MaxValue, link_->BinarySerial);
    Bstart->setEnabled(false);
    for (QPushButton *b : {bpause, Bend, Btop, Bnext})
        b->setEnabled(true);
    link_->ModuleNo = ModularModel(link_->ModelCode) ? link_->OutputModule : QStringLiteral("1");
    link_->SignalCode = QString::number(code);
    ldw->setText(type.Unit);
    const SignalTypeCall call = ProgramSignalTypeCall(type.Name, fz1->text().toDouble(), fz2->text().toDouble(),
                                                      link_->IsMultiChannel, link_->BinarySerial);
    // The signal type goes out before any value, and the wait that follows gives the calibrator
    // time to settle on it.
    output.setSignalType(call.mode, call.text, call.value);
    // The wait lets the operator press "终止", close the editor or start again; the run
    // starts only when this start is still the one wanted.
    const int start = ++startSerial_;
    // Events run during the wait, so the dialog may be gone afterwards; no member may be read
    // before this pointer is checked. If "终止" and a new start came in between, the older start
    // sees a higher serial and returns.
    QPointer<Tfmckscbj> alive(this);
    output.wait(kSignalSettleMs);
    if (!alive || start != startSerial_)
        return;
    DBGridEh1->setEnabled(false);
    runner_->start();
    // start() sends nothing. The first step value goes out on the first tick, one interval later.
    Timer1->setInterval(runner_->tickMs());
    Timer1->start();
}

void Tfmckscbj::Timer1Timer()
{
    if (!runner_)
        return;
    // With the link gone there is no zero to send, so the run is only halted.
    if (!linkCheck_.stillLinked()) {
        haltRun();
        return;
    }
    // The mode is read anew on each tick, so the operator can change it during a run; it takes
    // effect when a step passes the end of the program.
    runner_->mode = loopMode();
    apply(runner_->tick());
}

// Carries out one action of the runner. The order of the tests matters: an out-of-range value must
// not be sent, and a finished action also has its send flag set, so it has to be handled before
// the ordinary send.
void Tfmckscbj::apply(const RunnerAction &action)
{
    if (action.outOfRange) {
        // The buttons keep their running state, so "终止" stays available and closing still brings
        // the output to 0.
        Timer1->stop();
        ShowInfo(QStringLiteral("输出的信号超出量程范围！"));
        return;
    }
    // After the last step the runner's step number is one past the grid, for example 4 with three
    // rows, so it is checked before a row is selected.
    if (action.step >= 1 && action.step <= r_temp->rowCount())
        DBGridEh1->setCurrentIndex(r_temp->index(action.step - 1, kColumnValue));
    if (action.finished) {
        Timer1->stop();
        setIdleButtons();
        DBGridEh1->setEnabled(true);
        output.setOutputValue(QStringLiteral("0"), link_->OutputModule, QString());
        return;
    }
    if (action.send) {
        lbz->setText(QStringLiteral("%1/%2").arg(action.step).arg(r_temp->rowCount()));
        lsc->setText(action.value);
        QString pulse;
        QString module = link_->OutputModule;
        // In the binary family a 24V type is addressed as module "24" whatever output module is
        // chosen. Otherwise a multi-channel calibrator gets the second parameter along with each
        // value.
        if (link_->BinarySerial && type_.Name.contains(QLatin1String("24V")))
            module = QStringLiteral("24");
        else if (link_->IsMultiChannel)
            pulse = fz2->text();
        output.setOutputValue(action.value, module, pulse);
    }
    // A step without a delay waits for the operator, so there is no countdown to pause. A later
    // step that counts enables the button again.
    if (action.handStepping) {
        bpause->setEnabled(false);
        lys->setText(QStringLiteral("手工切换"));
    } else if (action.counting) {
        bpause->setEnabled(true);
        lys->setText(FormatFloat(QStringLiteral("0.0"), action.remaining));
    }
}

void Tfmckscbj::closeEvent(QCloseEvent *event)
{
    // Cancels a start still in its wait before the base class goes on with closing.
    ++startSerial_;
    Timer1->stop();
    QDialog::closeEvent(event);
}

void Tfmckscbj::done(int result)
{
    // Closed while a run drives the output (from "开始" until it ends, "终止" offered): the
    // close stops it as "终止" does, so the calibrator is not left sourcing the last step.
    if (runner_ && Bend->isEnabled()) {
        QPointer<Tfmckscbj> alive(this);
        BendClick();
        if (!alive)
            return;
    }
    ++startSerial_;
    Timer1->stop();
    // With the link lost there is no one to receive the remote-off command. The flag is set before
    // the wait because events run during it, and a second close then must not send the command
    // again.
    if (!closedOnce_ && link_->BinarySerial && output.binaryCommand && !linkCheck_.lost()) {
        closedOnce_ = true;
        const DeviceLink::CommandScope stop(link_->Device, DeviceLink::CommandScope::Kind::Stop);
        output.binaryCommand(kRemoteOffCode);
        output.wait(kBinaryWaitMs);
    }
    QDialog::done(result);
}
