/*
 * Runs the test dialogs that drive a calibrator link: they source a step's output values, take or
 * accept readings and keep them in step records until the operator submits. StepNo counts from 1
 * and picks the record at StepNo - 1 in the numbered sets, which every step panel shares with its
 * base. ShowStep() fills the widgets from the records and then sends the outputs, so whatever was
 * typed has to be stored before the step changes. A concrete panel supplies its own rows, storing
 * and reading lists, and the base calls them. Calls on the link can outlast the panel, so its
 * members are touched afterwards only behind a guard.
 */
#include "step_panels.h"

#include "device_clock.h"
#include "hand_back_guard.h"
#include "numtext.h"
#include "publicfun.h"
#include "calibrator_state.h"
#include "grid_texts.h"
#include "needed_readings.h"
#include "process_run.h"
#include "totalizer_math.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <utility>

namespace flow {

namespace {

// The grey ground tells the operator that a cell cannot be typed in. A panel that later opens such
// a cell must clear the style along with the read-only flag, as OfferChannelOutputs() does.
const QString kReadOnlyStyle = QStringLiteral("background-color: #F0F0F0");

QLineEdit *cellEdit(QWidget *parent, bool readOnly)
{
    auto *edit = new QLineEdit(parent);
    edit->setReadOnly(readOnly);
    if (readOnly)
        edit->setStyleSheet(kReadOnlyStyle);
    return edit;
}

// Whether a reading row of the instantaneous panel takes a reading at a step: not where the
// test excludes it ("ˉ"), nor, for the heat and second-flow rows, where it has no standard.
bool readingOpen(const StepRecord &record, bool blankExcludes)
{
    // With a blank bzz the flow row (blankExcludes false) stays open, while the heat and
    // second-flow rows (true) close. The unused mark closes a row in either case.
    return !IsUnused(record.bzz) && !(blankExcludes && record.bzz.trimmed().isEmpty());
}

// Each item carries its type code as data, which the manual panel reads back through
// currentData(); the step panels look the code up by name instead.
void fillSignalList(QComboBox *list, const TBjb &link, int module)
{
    // Clearing and filling would otherwise emit currentIndexChanged, and a connected
    // ApplyChannelSignal() would command the calibrator with types nobody chose.
    const QSignalBlocker quiet(list);
    list->clear();
    for (const tdw &type : link.Module(module).SignalTypes)
        list->addItem(type.Name, type.Code);
    // Adding to an empty combo box selects its first item, so the choice is taken back here. The
    // manual panel counts an index below 0 as "no type chosen" and sends nothing for it.
    list->setCurrentIndex(-1);
}

} // namespace

// The type is recognised by parts of its name and the first match wins. `kind` matters only for a
// name with "Hz": with "输出" the last argument is 5, otherwise 0. `coldJunction` is used only for a
// "热电偶" name. A name that matches nothing gets the same call as a frequency that is not an output.
void ApplySignalMode(TBjb &link, const QString &signalName, const QString &kind, double coldJunction)
{
    if (signalName.contains(QStringLiteral("Hz")))
        link.SetSignalType(0, QString(), kind == QStringLiteral("输出") ? 5 : 0);
    else if (signalName.contains(QStringLiteral("Ω")) || signalName.contains(QStringLiteral("热电阻")))
        link.SetSignalType(2, QString(), 0);
    else if (signalName.contains(QStringLiteral("热电偶")))
        link.SetSignalType(1, QString(), coldJunction);
    else
        link.SetSignalType(0, QString(), 0);
}

// --- the common core -----------------------------------------------------------------------

ModulePanel::ModulePanel(TBjb &link, QWidget *parent)
    : QDialog(parent)
    , link_(link)
{
}

void ModulePanel::done(int result)
{
    // Whatever way the panel closes, the calibrator's outputs go back to zero.
    if (!closing_) {
        // Set before the reset, so that a second done() arriving during it does not reset again,
        // and so that a read still waiting sees the panel closing and gives up.
        closing_ = true;
        link_.ResetOutputModules();
    }
    QDialog::done(result);
}

// Gives no value when the panel was destroyed or began to close during the read; the caller must
// then leave its widgets alone. A blank reading is still returned as a value, after the operator
// was told of the fault, provided the link is connected.
std::optional<QString> ModulePanel::readModule(int module)
{
    QPointer<ModulePanel> self(this);
    link_.MeasureModule = QString::number(module);
    // Only an answer to a request sent after the panel last set its outputs is of what they
    // source now.
    const QString reading = link_.ReadMeasurement(QStringLiteral("0.000000"), QString::number(module), false, outputsSetAt_);
    if (!self || closing_)
        return std::nullopt;
    if (IsBlank(reading) && link_.Connected)
        noReading_.tell(link_.LastReadingFault);
    return ShownReading(reading);
}

// Has to follow the output commands, not precede them: readModule() passes this mark on as the
// limit before which an answer does not count. Marked too early, a reading of the previous output
// could pass for one of the new.
void ModulePanel::noteOutputsSet()
{
    outputsSetAt_ = link_.ReadingMark();
}

// `channels` is the number of rows shown and `sets` the number of record sets, which may be
// larger: the instantaneous panel has 4 rows but 7 sets, and its sets 5 to 7 feed reading rows of
// its own.
StepPanel::StepPanel(TBjb &link, const QString &caption, int channels, int sets, bool stepButtons, QWidget *parent)
    : ModulePanel(link, parent)
    , sets_(sets)
{
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    auto *title = new QLabel(caption, this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    headerLabel = new QLabel(this);
    headerLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    head->addWidget(title);
    head->addStretch();
    head->addWidget(headerLabel);
    layout->addLayout(head);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("通道")), 0, 0, 1, 2, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("类别")), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("通道号")), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("信号")), 0, 2, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("类型")), 0, 3, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("当前值")), 0, 4, 2, 1);
    for (int n = 1; n <= channels; ++n) {
        ChannelRow r;
        r.kind = cellEdit(this, true);
        r.module = cellEdit(this, true);
        r.signal = new QComboBox(this);
        r.role = cellEdit(this, true);
        // Output values are the steps' own; channel 4 takes a typed or read measurement.
        r.value = cellEdit(this, n <= 3);
        r.output = new QPushButton(QStringLiteral("输出"), this);
        r.output->hide();
        // Grid rows 0 and 1 hold the headings, so channel 1 lands in row 2 and channel 4 in row 5.
        const int at = n + 1;
        grid->addWidget(r.kind, at, 0);
        grid->addWidget(r.module, at, 1);
        grid->addWidget(r.signal, at, 2);
        grid->addWidget(r.role, at, 3);
        grid->addWidget(r.value, at, 4);
        grid->addWidget(r.output, at, 6);
        if (n <= 3)
            connect(r.signal, &QComboBox::currentIndexChanged, this, [this, n] { ApplyChannelSignal(n); });
        rows_ << r;
    }
    layout->addLayout(grid);
    // Left empty here; the constructor of the concrete panel puts its own layout and reading rows
    // into it.
    body_ = new QWidget(this);
    layout->addWidget(body_);

    auto *steps = new QHBoxLayout;
    stepEdit = cellEdit(this, true);
    countEdit = cellEdit(this, true);
    stepEdit->setMaximumWidth(40);
    countEdit->setMaximumWidth(40);
    previousButton = new QPushButton(QStringLiteral("上一步"), this);
    nextButton = new QPushButton(QStringLiteral("下一步"), this);
    steps->addWidget(new QLabel(QStringLiteral("步骤")));
    steps->addWidget(stepEdit);
    steps->addWidget(new QLabel(QStringLiteral("/")));
    steps->addWidget(countEdit);
    steps->addStretch();
    steps->addWidget(previousButton);
    steps->addWidget(nextButton);
    layout->addLayout(steps);
    // The step widgets are hidden rather than left out, because ShowStep() writes to stepEdit and
    // countEdit in every panel, also in the accumulation panel that moves its steps by timer.
    for (QWidget *w : {static_cast<QWidget *>(stepEdit), static_cast<QWidget *>(countEdit),
                       static_cast<QWidget *>(previousButton), static_cast<QWidget *>(nextButton)})
        w->setVisible(stepButtons);

    auto *bottom = new QHBoxLayout;
    submitButton = new QPushButton(QStringLiteral("提交数据"), this);
    closeButton = new QPushButton(QStringLiteral("关闭"), this);
    bottom->addStretch();
    bottom->addWidget(submitButton);
    bottom->addWidget(closeButton);
    layout->addLayout(bottom);
    connect(previousButton, &QPushButton::clicked, this, &StepPanel::PreviousStep);
    connect(nextButton, &QPushButton::clicked, this, &StepPanel::NextStep);
    connect(submitButton, &QPushButton::clicked, this, &StepPanel::Submit);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // readings() comes from the concrete panel, which does not exist yet while this constructor
    // runs. The guard gets a function to call later, and showEvent() has it remember the starting
    // state.
    handBack_ = new HandBackGuard(this, QStringLiteral("提交数据"), [this] { return readings(); });
}

void StepPanel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Set up at the first show only: restored from minimised, the panel stays at its step with
    // what was typed there.
    if (std::exchange(started_, true))
        return;
    StepNo = 1;
    // Signal types are applied channel by channel before ShowStep() sends the first values. A
    // channel without records, or whose first record names no module, keeps an empty list.
    for (int n = 1; n <= int(rows_.size()); ++n) {
        if (set(n).isEmpty() || set(n).first().tdid.trimmed().isEmpty())
            continue;
        fillSignalList(row(n).signal, link_, set(n).first().tdid.toInt());
        ApplyChannelSignal(n);
    }
    ShowStep();
    // Comes after ShowStep(), so that readings() finds the edits already filled with the first
    // step's records.
    handBack_->remember();
}

void StepPanel::done(int result)
{
    // The guard is let go and a pending press ended while the panel is still whole; only then does
    // the base reset the outputs and close the dialog.
    handBack_->release();
    // A press still held or waiting for its reading recorded nothing: said before the panel goes.
    step_.endPress();
    ModulePanel::done(result);
}

// The shown step's record is out of date until StoreStepReadings() runs, so its value comes from
// the edit. At step 2, records "1", "2", "3" with "2.5" in the edit give "1", "2.5", "3". When the
// set is shorter than StepNo the edit is ignored.
QStringList StepPanel::typed(int setNo, QString StepRecord::*field, const QLineEdit *edit) const
{
    QStringList values;
    const ChannelStepSet &records = set(setNo);
    for (int i = 0; i < records.size(); ++i)
        values << (i == StepNo - 1 ? edit->text() : records.at(i).*field);
    return values;
}

void StepPanel::ApplyChannelSignal(int channel)
{
    if (set(channel).isEmpty())
        return;
    // The index is clamped because sets may differ in length: at step 4 a set with one record
    // gives qBound(0, 3, 0) = 0, its only record. The emptiness test above keeps the upper bound
    // from falling to -1.
    const StepRecord &record = set(channel).value(qBound(0, StepNo - 1, int(set(channel).size()) - 1));
    if (record.tdid.trimmed().isEmpty())
        return;
    link_.ModuleNo = record.tdid.trimmed();
    // Channels 1-3 keep their record's own type whatever the list shows; the measuring channel
    // takes the list's choice, and the record's own type while the list shows none yet (on
    // show, before the first step has chosen it).
    const QString listed = row(channel).signal->currentText();
    const QString name = channel <= 3 || IsBlank(listed) ? record.xhmc : listed;
    link_.SignalCode = QString::number(FindSignalCode(link_.Module(record.tdid.toInt()), name));
    ApplySignalMode(link_, record.xhmc, record.tdlb, ColdJunction);
}

// Shows the records of StepNo and sources their outputs. Calling it again for the same step
// discards edits that were not stored and sends the outputs once more.
void StepPanel::ShowStep()
{
    stepEdit->setText(QString::number(StepNo));
    countEdit->setText(QString::number(stepCount()));
    if (rows_.size() >= 3)
        row(3).signal->setEnabled(!set(3).isEmpty());
    for (int n = 1; n <= int(rows_.size()); ++n) {
        ChannelRow &r = row(n);
        const bool has = StepNo - 1 < set(n).size();
        // Where a set is shorter than the step count a blank record stands in, which clears the
        // cells left by the step before.
        const StepRecord record = has ? set(n).at(StepNo - 1) : StepRecord();
        r.kind->setText(record.tdlb);
        r.module->setText(record.tdid);
        // Channels 1-3 follow the record even when its type is not in the list, which then shows
        // no choice. For channel 4 a blank type leaves the operator's choice standing.
        if (has && (n <= 3 || !record.xhmc.trimmed().isEmpty())) {
            // Selecting the record's type is display only; without the blocker it would run
            // ApplyChannelSignal() in the middle of showing the step.
            const QSignalBlocker quiet(r.signal);
            r.signal->setCurrentIndex(r.signal->findText(record.xhmc));
        }
        r.role->setText(record.lx);
        r.value->setText(record.dqz);
    }
    showReadings();
    // The outputs wait for their answers: a "读取" meanwhile is taken once they are out. What
    // was read before is of the step before.
    QPointer<StepPanel> self(this);
    // Every enterWait() needs its leaveWait() below. The one way out between them is taken when
    // the panel, and step_ with it, is already gone.
    step_.enterWait();
    step_.newStep();
    bool sent = false;
    bool allSet = true;
    // Only the first three channels source values; the fourth is the measuring channel and its dqz
    // is never sent.
    for (int n = 1; n <= qMin(3, int(rows_.size())); ++n) {
        if (StepNo - 1 >= set(n).size())
            continue;
        // Copied so that the record stays valid throughout the link call, during which the panel
        // may be destroyed.
        const StepRecord record = set(n).at(StepNo - 1);
        if (!sends(record))
            continue;
        link_.ModuleNo = record.tdid.trimmed();
        link_.SignalCode = QString::number(record.xhid);
        // The call stands before allSet in the expression, so an earlier failure does not keep the
        // remaining outputs from being sent. With answers true, false, true all three commands go
        // out and allSet ends false.
        allSet = link_.SetOutputValue(record.dqz, record.tdid.trimmed(), QString()) && allSet;
        sent = true;
        if (!self)
            return;
    }
    // The calibrator carries out its commands in order: the last output confirmed, all were.
    if (sent)
        step_.outputSent(allSet);
    else
        step_.shownWithoutOutput();
    noteOutputsSet();
    // A press on "读取" that was held while the outputs were on their way is carried out now,
    // against the new outputs.
    if (step_.leaveWait())
        ReadMeasuredChannel();
}

void StepPanel::noteChannelOutput(bool set)
{
    step_.outputSent(set);
    noteOutputsSet();
}

// A record is sent only with a positive xhid and a value that is not the unused mark. A step where
// no record passes is reported to step_ as shown without output, so no confirmation is expected.
bool StepPanel::sends(const StepRecord &record) const
{
    return record.xhid > 0 && !IsUnused(record.dqz);
}

void StepPanel::PreviousStep()
{
    // ShowStep() overwrites the edits from the records, so what was typed has to be stored first.
    // At step 1 StepNo stays, yet the step is shown again and its outputs are sent again.
    StoreStepReadings();
    if (StepNo <= 1)
        ShowInfo(QStringLiteral("已经到头了"));
    else
        --StepNo;
    ShowStep();
}

void StepPanel::NextStep()
{
    StoreStepReadings();
    // At the last step, for example 9 of 9, the operator is told so and the same step is shown
    // anew; StepNo never passes stepCount() here.
    if (StepNo >= stepCount())
        ShowInfo(QStringLiteral("已经完成所有步骤！"));
    else
        ++StepNo;
    ShowStep();
}

// Storing comes first because the question about stored readings looks at the records, not at the
// edits. If either check refuses, the panel stays open with everything typed kept.
void StepPanel::Submit()
{
    StoreStepReadings();
    if (typedValuesHandBack() && askStoredReadings())
        accept();
}

// Finds the steps where a reading that goes back is blank although the record holds a former one,
// and asks what to do with them. False means that the operator went back or that the panel closed
// while the question was open.
bool StepPanel::askStoredReadings()
{
    // A step counts as untaken where one of its readings that go back is blank while the
    // record holds one there.
    const auto untakenAt = [this](int i) {
        for (const auto &[setNo, field] : handedBack()) {
            // A set may be shorter than the step count, and then has no say at the later steps.
            if (setNo > setCount() || i >= set(setNo).size())
                continue;
            const StepRecord &record = set(setNo).at(i);
            if (IsBlank(record.*field) && !IsBlank(record.stored) && !IsUnused(record.stored))
                return true;
        }
        return false;
    };
    QList<int> untaken;
    for (int i = 0; i < stepCount(); ++i)
        if (untakenAt(i))
            untaken << i;
    QPointer<StepPanel> self(this);
    const StoredReadingsAnswer answer = AskStoredReadings(untaken);
    if (!self || closing() || answer == StoredReadingsAnswer::Back)
        return false;
    // Only blank fields are filled. At a step where one field is blank with "12.5" stored and
    // another holds a typed "3.1", the first becomes "12.5" and the second keeps "3.1".
    if (answer == StoredReadingsAnswer::Keep)
        for (int i : untaken)
            for (const auto &[setNo, field] : handedBack())
                if (setNo <= setCount() && i < set(setNo).size()) {
                    StepRecord &record = set(setNo)[i];
                    if (IsBlank(record.*field) && !IsUnused(record.stored))
                        record.*field = record.stored;
                }
    return true;
}

// Stops at the first text that cannot go back as a reading, names its place and returns false.
// Marks for unused cells pass. If the value belongs to another step the panel moves there, which
// also sends that step's outputs. The values must already be in the records, or ShowStep() would
// lose them.
bool StepPanel::typedValuesHandBack()
{
    for (const TypedValue &v : typedValues()) {
        if (ReadingHandsBack(v.text) || IsUnused(v.text))
            continue;
        const QString place = v.step > 0 ? PlaceName({QStringLiteral("第%1步").arg(v.step), v.name})
                                         : QStringLiteral("“%1”").arg(v.name);
        ShowInfo(gridtexts::NotANumberMessage(place, v.text));
        // The message runs before this test, and the panel may have been closed under it; showing
        // a step then would set outputs that closing has just reset.
        if (v.step > 0 && v.step != StepNo && !closing()) {
            StepNo = v.step;
            ShowStep();
        }
        return false;
    }
    return true;
}

namespace {

// The values of a set's field at every step, the shown step's from its edit, named by `name`
// (the step's role where blank, "读数" without one) and left out where `taken` says the step takes none.
QList<StepPanel::TypedValue> typedOf(const QStringList &texts, const ChannelStepSet &records, const QString &name,
                                     const std::function<bool(const StepRecord &)> &taken = {})
{
    // Steps are numbered as StepNo is: the record at index 0 gives step 1. Step 0 is left for
    // values that belong to no step, such as those of the accumulation panel.
    QList<StepPanel::TypedValue> values;
    for (int i = 0; i < texts.size() && i < records.size(); ++i)
        if (!taken || taken(records.at(i)))
            values << StepPanel::TypedValue{
                i + 1, !name.isEmpty() ? name : !IsBlank(records.at(i).lx) ? records.at(i).lx : QStringLiteral("读数"),
                texts.at(i)};
    return values;
}

} // namespace

// Takes one reading of module 4 for the step shown. A press during another read is dropped; one
// made while the outputs are still on their way is held, and ShowStep() calls here again once they
// are out.
void StepPanel::ReadMeasuredChannel()
{
    if (step_.refusePress() || reading_ || step_.holdPress())
        return;
    // A step shown during the read's wait is not the step the reading was asked for.
    QPointer<StepPanel> self(this);
    // Kept to compare after the wait: the operator may have moved on meanwhile, and the value must
    // not land in another step's cell.
    const int step = step_.shownStep();
    reading_ = true;
    link_.MeasureModule = QStringLiteral("4");
    // The condition turns false as soon as the panel is gone or closing, another step is shown or
    // the link is lost, so the wait has no reason to go on.
    const bool counted = step_.await(QStringLiteral("0.000000"), QStringLiteral("4"), [&] {
        return self && !closing() && step_.shownStep() == step && link_.Connected;
    });
    if (!self)
        return;
    // Cleared before the returns below; left set, it would turn away every later press.
    reading_ = false;
    // Another step shown meanwhile, or closing, ended the press and said so.
    if (closing() || step_.shownStep() != step)
        return;
    if (!counted) {
        // The value keeps what this run typed or read for the step; the press says it took none.
        if (link_.Connected)
            SayNoReading(step_.fault());
        return;
    }
    row(4).value->setText(ShownReading(step_.reading()));
}


// --- instantaneous flow and heat ---------------------------------------------------------

Tfmsc026::Tfmsc026(TBjb &link, QWidget *parent)
    : StepPanel(link, QStringLiteral("瞬时流量/热量检测"), 4, 7, true, parent)
{
    row(4).value->setReadOnly(false);
    row(4).value->setStyleSheet(QString());
    auto *grid = new QGridLayout(body());
    const auto addRow = [&](ReadingRow &r, int at, const QString &role) {
        r.role = new QLabel(role, body());
        r.standard = cellEdit(body(), true);
        r.reading = cellEdit(body(), false);
        grid->addWidget(r.role, at, 0);
        grid->addWidget(r.standard, at, 1);
        grid->addWidget(r.reading, at, 2);
    };
    grid->addWidget(new QLabel(QStringLiteral("标准值")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("积算仪显示值")), 0, 2);
    addRow(flowRow, 1, QStringLiteral("积算仪显示值(流量)"));
    addRow(secondFlowRow, 2, QStringLiteral("积算仪显示值(XX)"));
    addRow(heatRow, 3, QStringLiteral("积算仪显示值(热能)"));
    readButton = new QPushButton(QStringLiteral("读取"), this);
    grid->addWidget(readButton, 0, 3);
    connect(readButton, &QPushButton::clicked, this, &Tfmsc026::ReadMeasuredChannel);
}

// The heat row appears from HeatLevel 1 on, the second-flow row only at level 2. At level 1 the
// panel therefore shows flow and heat.
void Tfmsc026::showReadings()
{
    for (ReadingRow *r : {&secondFlowRow, &heatRow})
        for (QWidget *w : {static_cast<QWidget *>(r->role), static_cast<QWidget *>(r->standard),
                           static_cast<QWidget *>(r->reading)})
            w->setVisible(r == &heatRow ? HeatLevel >= 1 : HeatLevel == 2);
    const auto show = [this](ReadingRow &r, int setNo, bool roleFromSet, bool blankExcludes) {
        const bool has = StepNo - 1 < set(setNo).size();
        const StepRecord record = has ? set(setNo).at(StepNo - 1) : StepRecord();
        if (roleFromSet)
            r.role->setText(record.lx);
        r.standard->setText(record.bzz);
        // An excluded row shows the unused mark in place of its record's dqz and cannot be typed
        // in. StoreStepReadings() then writes that mark into the record.
        const bool open = readingOpen(record, blankExcludes);
        r.reading->setEnabled(open);
        r.reading->setText(open ? record.dqz : kUnused);
    };
    // The rows read sets 5, 7 and 6 in this order on screen. The heat row keeps its fixed caption,
    // while the other two take theirs from the record's lx.
    show(flowRow, 5, true, false);
    show(secondFlowRow, 7, true, true);
    show(heatRow, 6, false, true);
    if (flowRow.reading->isEnabled())
        flowRow.reading->setFocus();
}

void Tfmsc026::StoreStepReadings()
{
    const auto store = [this](int setNo, const QString &text) {
        if (StepNo - 1 < set(setNo).size())
            set(setNo)[StepNo - 1].dqz = text;
    };
    store(4, row(4).value->text());
    store(5, flowRow.reading->text());
    store(6, heatRow.reading->text());
    store(7, secondFlowRow.reading->text());
}

// The sets follow one another as 4, 5, 6, 7, each with one text per step. Channel 4 is included
// although its measurement does not hand back.
QStringList Tfmsc026::readings() const
{
    QStringList values = typed(4, &StepRecord::dqz, row(4).value);
    // A row the test excludes at a step holds no reading there, whatever its record says
    // before the step was shown.
    const auto add = [&](const ReadingRow &r, int setNo, bool blankExcludes) {
        const QStringList texts = typed(setNo, &StepRecord::dqz, r.reading);
        for (int i = 0; i < texts.size(); ++i)
            values << (readingOpen(set(setNo).at(i), blankExcludes) ? texts.at(i) : kUnused);
    };
    add(flowRow, 5, false);
    add(heatRow, 6, true);
    add(secondFlowRow, 7, true);
    return values;
}

QList<std::pair<int, QString StepRecord::*>> Tfmsc026::handedBack() const
{
    // Set 4 is left out, so a missing channel 4 measurement never raises the question about stored
    // readings.
    return {{5, &StepRecord::dqz}, {6, &StepRecord::dqz}, {7, &StepRecord::dqz}};
}

QList<StepPanel::TypedValue> Tfmsc026::typedValues() const
{
    // Channel 4's measurement stays with the panel; the reading rows hand back.
    QList<TypedValue> values;
    const auto add = [&](const ReadingRow &r, int setNo, bool blankExcludes) {
        values << typedOf(typed(setNo, &StepRecord::dqz, r.reading), set(setNo), QString(),
                          [blankExcludes](const StepRecord &record) { return readingOpen(record, blankExcludes); });
    };
    add(flowRow, 5, false);
    add(heatRow, 6, true);
    add(secondFlowRow, 7, true);
    return values;
}

// --- accumulation --------------------------------------------------------------------------

Tfmsc026lj::Tfmsc026lj(TBjb &link, QWidget *parent)
    : StepPanel(link, QStringLiteral("累积流量检测"), 3, 5, false, parent)
{
    auto *grid = new QGridLayout(body());
    initialEdit = cellEdit(body(), false);
    finalEdit = cellEdit(body(), false);
    startLabel = new QLabel(body());
    nowLabel = new QLabel(body());
    progress = new QProgressBar(body());
    progress->setRange(0, 100);
    startButton = new QPushButton(QStringLiteral("开始"), body());
    grid->addWidget(new QLabel(QStringLiteral("初始值")), 0, 0);
    grid->addWidget(initialEdit, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("终止值")), 0, 2);
    grid->addWidget(finalEdit, 0, 3);
    grid->addWidget(startLabel, 1, 1);
    grid->addWidget(nowLabel, 1, 3);
    grid->addWidget(progress, 2, 0, 1, 3);
    grid->addWidget(startButton, 2, 3);
    // Hidden until the integration time is over; AccumulationTick() shows it when the final value
    // can be read.
    submitButton->hide();
    timer_ = new DeviceTimer(this);
    timer_->setInterval(200);
    connect(timer_, &DeviceTimer::timeout, this, &Tfmsc026lj::AccumulationTick);
    connect(startButton, &QPushButton::clicked, this, &Tfmsc026lj::StartAccumulation);
}

void Tfmsc026lj::showEvent(QShowEvent *event)
{
    // HeatMode is not known to the constructor, so the title is corrected when the panel is shown.
    if (HeatMode)
        setWindowTitle(QStringLiteral("累积热量检测"));
    StepPanel::showEvent(event);
    initialEdit->setFocus();
}

// Step 2 is the running state: its outputs are sent before the clock starts, so the time they take
// to set does not count. Step 1 is shown before the start and again after the end.
void Tfmsc026lj::StartAccumulation()
{
    if (initialEdit->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("请先记录积算仪的累积流量初始值！"));
        return;
    }
    // Written as a negation so that a NaN is refused too. The time is a divisor in
    // AccumulationTick().
    if (!(IntegrationTime > 0)) {
        ShowInfo(QStringLiteral("积算时间必须大于0！"));
        return;
    }
    StepNo = 2;
    ShowStep();
    startButton->setEnabled(false);
    StartTime = QDateTime::currentDateTime();
    startLabel->setText(StartTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    // The elapsed time is measured from this mark; StartTime is only the date and time shown to
    // the operator.
    startedMs_ = devclock::now();
    timer_->start();
}

void Tfmsc026lj::AccumulationTick()
{
    const qint64 ms = devclock::now() - startedMs_;
    nowLabel->setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    // IntegrationTime is in seconds. With 600 s, 150000 ms give 150000 * 100 / 600 / 1000 = 25,
    // shown as 24 after the subtraction. At 0 ms the result is -1, which the bounds below lift to
    // 0.
    const double percent = std::ceil(double(ms) * 100 / IntegrationTime / 1000) - 1;
    progress->setValue(int(qBound(0.0, percent, 100.0)));
    if (double(ms) >= IntegrationTime * 1000) {
        // Stopped before the step change and the message, either of which may let events through;
        // another tick would end the run a second time.
        timer_->stop();
        StepNo = 1;
        ShowStep();
        submitButton->show();
        ShowInfo(QStringLiteral("累积时间结束，请输入终止值，并提交数据！"));
        return;
    }
    // 500 ms per second of integration is the half-way point: 300000 ms for 600 s. The end is
    // tested first, so a tick that comes only after the full time goes straight to step 1 and
    // skips step 3.
    if (HeatMode && HalfPending && double(ms) >= IntegrationTime * 500) {
        StepNo = 3;
        ShowStep();
        HalfPending = false;
    }
}

// Replaces the base's Submit(): both values live in edits, not in step records, so there is
// nothing to store per step and no stored reading to ask about.
void Tfmsc026lj::Submit()
{
    if (finalEdit->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("请输入终止值"));
        return;
    }
    if (typedValuesHandBack())
        accept();
}

QList<StepPanel::TypedValue> Tfmsc026lj::typedValues() const
{
    // Step 0 makes typedValuesHandBack() name only the field and leave the shown step, and with it
    // the outputs, as they are.
    return {{0, QStringLiteral("初始值"), initialEdit->text()}, {0, QStringLiteral("终止值"), finalEdit->text()}};
}

QStringList Tfmsc026lj::readings() const
{
    return {initialEdit->text(), finalEdit->text()};
}

// --- compensation display ------------------------------------------------------------------

Tfmsc026bc::Tfmsc026bc(TBjb &link, QWidget *parent)
    : StepPanel(link, QStringLiteral("补偿参量检测"), 3, 5, true, parent)
{
    auto *grid = new QGridLayout(body());
    grid->addWidget(new QLabel(QStringLiteral("积算仪显示值")), 0, 1);
    for (int n = 1; n <= 3; ++n) {
        row(n).displayed = cellEdit(body(), false);
        grid->addWidget(new QLabel(QStringLiteral("通道%1").arg(n)), n, 0);
        grid->addWidget(row(n).displayed, n, 1);
    }
}

void Tfmsc026bc::showReadings()
{
    for (int n = 1; n <= 3; ++n) {
        const bool has = StepNo - 1 < set(n).size();
        row(n).displayed->setEnabled(has);
        row(n).displayed->setText(has ? set(n).at(StepNo - 1).z1 : QString());
    }
}

// The displayed value goes into z1, because dqz is the value ShowStep() sends to the calibrator; a
// reading written there would change the output when the step is shown again.
void Tfmsc026bc::StoreStepReadings()
{
    for (int n = 1; n <= 3; ++n)
        if (StepNo - 1 < set(n).size())
            set(n)[StepNo - 1].z1 = row(n).displayed->text();
}

QList<std::pair<int, QString StepRecord::*>> Tfmsc026bc::handedBack() const
{
    return {{1, &StepRecord::z1}, {2, &StepRecord::z1}, {3, &StepRecord::z1}};
}

QList<StepPanel::TypedValue> Tfmsc026bc::typedValues() const
{
    QList<TypedValue> values;
    // The name is given here because the three channels share one column heading; without the
    // channel number the message would not tell which cell is meant.
    for (int n = 1; n <= 3; ++n)
        values << typedOf(typed(n, &StepRecord::z1, row(n).displayed), set(n),
                          QStringLiteral("通道%1 积算仪显示值").arg(n));
    return values;
}

QStringList Tfmsc026bc::readings() const
{
    // All steps of channel 1 come first, then those of channels 2 and 3: with five steps in each
    // set, channel 2 starts at index 5.
    QStringList values;
    for (int n = 1; n <= 3; ++n)
        values << typed(n, &StepRecord::z1, row(n).displayed);
    return values;
}

// --- output signal -------------------------------------------------------------------------

Tfmsc026scxh::Tfmsc026scxh(TBjb &link, QWidget *parent)
    : StepPanel(link, QStringLiteral("输出信号测量"), 4, 5, true, parent)
{
    row(4).value->setReadOnly(false);
    row(4).value->setStyleSheet(QString());
    auto *line = new QHBoxLayout(body());
    readButton = new QPushButton(QStringLiteral("读取"), body());
    line->addStretch();
    line->addWidget(readButton);
    connect(readButton, &QPushButton::clicked, this, &Tfmsc026scxh::ReadMeasuredChannel);
    for (int n = 1; n <= 3; ++n)
        connect(row(n).output, &QPushButton::clicked, this, [this, n] { SendChannelOutput(n); });
}

// Lets the operator type values for the three output channels and send them one by one. Until this
// is called the cells are read-only and the buttons hidden by the base.
void Tfmsc026scxh::OfferChannelOutputs()
{
    for (int n = 1; n <= 3; ++n) {
        row(n).value->setReadOnly(false);
        row(n).value->setStyleSheet(QString());
        row(n).output->show();
    }
}

// Sends the text in the edit, not the record's dqz. The typed value is not stored, as
// StoreStepReadings() keeps set 4 only, so showing the step again returns to the record's value.
void Tfmsc026scxh::SendChannelOutput(int channel)
{
    if (StepNo - 1 >= set(channel).size())
        return;
    const StepRecord &record = set(channel).at(StepNo - 1);
    if (record.xhid <= 0)
        return;
    link_.ModuleNo = record.tdid.trimmed();
    link_.SignalCode = QString::number(record.xhid);
    QPointer<Tfmsc026scxh> self(this);
    // From here on the name `set` means this result and hides the accessor used above; a later
    // access to the records in this scope would need this->set().
    const bool set = link_.SetOutputValue(row(channel).value->text(), record.tdid.trimmed(), QString());
    // Tells step_ of the new output and moves the mark, so that the next reading is one taken with
    // this value.
    if (self)
        noteChannelOutput(set);
}

void Tfmsc026scxh::StoreStepReadings()
{
    if (StepNo - 1 < set(4).size())
        set(4)[StepNo - 1].dqz = row(4).value->text();
}

QStringList Tfmsc026scxh::readings() const
{
    return typed(4, &StepRecord::dqz, row(4).value);
}

QList<std::pair<int, QString StepRecord::*>> Tfmsc026scxh::handedBack() const
{
    return {{4, &StepRecord::dqz}};
}

QList<StepPanel::TypedValue> Tfmsc026scxh::typedValues() const
{
    return typedOf(typed(4, &StepRecord::dqz, row(4).value), set(4), QString());
}

// --- manual control ------------------------------------------------------------------------

Tfmsc026auto::Tfmsc026auto(TBjb &link, QWidget *parent)
    : ModulePanel(link, parent)
{
    setWindowTitle(QStringLiteral("手工控制"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("通道")), 0, 0, 1, 2, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("类别")), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("通道号")), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("信号")), 0, 2, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("当前值")), 0, 3, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("输出/测量")), 0, 4, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("操作")), 0, 5, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("微调")), 0, 7, 2, 1);
    for (int n = 1; n <= 4; ++n) {
        Channel &c = channels[n - 1];
        const Ttd &module = link.Module(n);
        c.output = module.Kind == KindOutputModule;
        const bool measure = module.Kind == KindMeasureModule;
        // A module that is neither output nor measure still gets its widgets, only hidden, so the
        // pointers in `channels` are valid for all four channels.
        const bool present = c.output || measure;
        c.kind = new QLabel(c.output ? QStringLiteral("输出") : measure ? QStringLiteral("测量") : QString(), this);
        c.module = new QLabel(present ? QString::number(n) : QString(), this);
        c.signal = new QComboBox(this);
        c.value = cellEdit(this, measure);
        c.button = new QPushButton(n <= 3 ? QStringLiteral("输出") : QStringLiteral("读取"), this);
        c.minus = new QPushButton(QStringLiteral("-"), this);
        c.plus = new QPushButton(QStringLiteral("+"), this);
        c.step = cellEdit(this, false);
        const int at = n + 1;
        grid->addWidget(c.kind, at, 0);
        grid->addWidget(c.module, at, 1);
        grid->addWidget(c.signal, at, 2);
        grid->addWidget(c.value, at, 3);
        grid->addWidget(c.button, at, 4);
        grid->addWidget(c.minus, at, 5);
        grid->addWidget(c.plus, at, 6);
        grid->addWidget(c.step, at, 7);
        if (present)
            fillSignalList(c.signal, link, n);
        for (QWidget *w : {static_cast<QWidget *>(c.value), static_cast<QWidget *>(c.button),
                           static_cast<QWidget *>(c.signal)})
            w->setVisible(present);
        // Nudging makes sense only where a value is sourced; a measuring channel shows no step or
        // +/- buttons.
        for (QWidget *w : {static_cast<QWidget *>(c.minus), static_cast<QWidget *>(c.plus),
                           static_cast<QWidget *>(c.step)})
            w->setVisible(c.output);
        connect(c.signal, &QComboBox::currentIndexChanged, this, [this, n] { ApplyChannelSignal(n); });
        connect(c.button, &QPushButton::clicked, this, [this, n] { SendOrReadChannel(n); });
        connect(c.minus, &QPushButton::clicked, this, [this, n] { NudgeChannel(n, -1); });
        connect(c.plus, &QPushButton::clicked, this, [this, n] { NudgeChannel(n, 1); });
    }
    layout->addLayout(grid);
    auto *bottom = new QHBoxLayout;
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

namespace {

// The number a channel's edit holds. Else the operator is told `message`, followed, for a text
// that is no number, by the channel and the column naming the edit and the text quoted.
bool channelNumber(QLineEdit *edit, int n, const QString &column, const QString &message, double *value)
{
    // A blank edit gets `message` alone, since there is no text to quote. In either failure the
    // focus goes to the edit at fault and *value must not be used.
    if (ReadNumber(edit->text(), value))
        return true;
    ShowInfo(IsBlank(edit->text())
                 ? message
                 : message + gridtexts::NotANumberMessage(QStringLiteral("通道%1的“%2”").arg(n).arg(column), edit->text()));
    edit->setFocus();
    return false;
}

} // namespace

// Remembers the chosen code in c.code, which later sends of this channel use. Nothing happens
// while the list shows no choice.
void Tfmsc026auto::ApplyChannelSignal(int n)
{
    Channel &c = channels[n - 1];
    if (c.signal->currentIndex() < 0)
        return;
    link_.ModuleNo = QString::number(n);
    c.code = c.signal->currentData().toInt();
    link_.SignalCode = QString::number(c.code);
    // The label's text serves as data here: ApplySignalMode() compares it with "输出" to choose the
    // frequency mode, so changing the caption changes what is sent.
    ApplySignalMode(link_, c.signal->currentText(), c.kind->text(), ColdJunction);
}

void Tfmsc026auto::SendOrReadChannel(int n)
{
    Channel &c = channels[n - 1];
    if (!c.output) {
        // Without a value the panel may already be destroyed, and c with it, so the edit is
        // touched only when a reading came back.
        if (const std::optional<QString> shown = readModule(n))
            c.value->setText(*shown);
        return;
    }
    double value = 0;
    if (!channelNumber(c.value, n, QStringLiteral("当前值"), QStringLiteral("请输入正确的数字！"), &value))
        return;
    link_.ModuleNo = QString::number(n);
    link_.SignalCode = QString::number(c.code);
    // The number was parsed only as a check; the trimmed text itself goes out, in the digits the
    // operator typed.
    link_.SetOutputValue(c.value->text().trimmed(), QString::number(n), QString());
    noteOutputsSet();
}

// Adds or subtracts the step and sends the result at once: 4 with step 0.5 and direction -1
// becomes 3.5. The new value must be in the edit first, because SendOrReadChannel() reads it from
// there.
void Tfmsc026auto::NudgeChannel(int n, int direction)
{
    Channel &c = channels[n - 1];
    double value = 0, step = 0;
    const QString message = QStringLiteral("输出值或微调值请输入正确的数字！");
    // The second edit is looked at only when the first holds a number, so the operator gets one
    // message at a time.
    if (!channelNumber(c.value, n, QStringLiteral("当前值"), message, &value)
        || !channelNumber(c.step, n, QStringLiteral("微调"), message, &step))
        return;
    c.value->setText(GeneralNumberText(gridtexts::Clean(value + direction * step)));
    SendOrReadChannel(n);
}


} // namespace flow
