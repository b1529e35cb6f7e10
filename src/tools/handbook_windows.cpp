/*
 * Runs two dialogs over the thermocouple and resistance-thermometer tables: one converts between
 * temperature and electrical value, the other works out an instrument's error, with a second tab
 * that needs no table. Their base class waits for the first show to read the table names, then
 * calls FillGraduations, which ends in ShowTableRange; later changes of 类型 or 信号 enter that chain
 * at their own step. Because fields write to one another, each window remembers which side the
 * user typed, and its signal handlers check that before calculating. Free functions and lookup
 * objects do the arithmetic, while the methods here read fields and show results or refusals.
 */
#include "handbook_windows.h"

#include "calculators.h"
#include "converters.h"
#include "dblink.h"
#include "numtext.h"
#include "publicfun.h"
#include "tool_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// This text is both the item shown in 类型 and the value thermocouple() compares with, so the two
// uses must keep sharing one constant.
const QString kThermocouple = QStringLiteral("热电偶");
const QString kResistance = QStringLiteral("热电阻");

// The sensor kind alone fixes the unit: a thermocouple gives a voltage in mV, a resistance
// thermometer a resistance in Ω.
QString electricalUnit(bool thermocouple) { return thermocouple ? QStringLiteral("mV") : QStringLiteral("Ω"); }

// Adding items to an empty combo selects the first one, so a list filled here already has a
// selection before its caller connects any signal.
QComboBox *combo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    return c;
}

NumericEdit *numeric(QWidget *parent, const char *name, const QString &mask, bool readOnly = false)
{
    auto *e = new NumericEdit(mask, parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    return e;
}

QLabel *label(QWidget *parent, const QString &text, const char *name = nullptr)
{
    auto *l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

// ---- shared by both windows ------------------------------------------------------------------

ReferenceTableDialog::ReferenceTableDialog(QWidget *parent)
    : QDialog(parent)
{
}

// A derived constructor must call this before it lays out kind_, graduation_ or range_, which are
// null until then. `parent` owns the widgets, but the signals go to the dialog itself, so the
// selectors may sit on a tab page.
void ReferenceTableDialog::createSelectors(QWidget *parent)
{
    kind_ = combo(parent, "RzComboBox1", {kThermocouple, kResistance});
    graduation_ = combo(parent, "RzComboBox2", {});
    range_ = label(parent, QString(), "Label9");
    range_->setStyleSheet(QStringLiteral("color: blue"));
    // Before the first show the table names have not been read, so an earlier change is ignored
    // here; showEvent then fills the list for whatever kind is selected by that time.
    connect(kind_, &QComboBox::currentIndexChanged, this, [this] {
        if (shown_)
            FillGraduations();
    });
    connect(graduation_, &QComboBox::currentIndexChanged, this, [this] {
        if (shown_)
            ShowTableRange();
    });
}

bool ReferenceTableDialog::thermocouple() const
{
    return kind_->currentText() == kThermocouple;
}

// False when the chosen kind has no graduation to offer, and also while Tfmrgbd::FillGraduations
// has the list emptied. Conversions and lookups test this before they use the graduation name.
bool ReferenceTableDialog::hasGraduation() const
{
    return !IsBlank(graduation_->currentText());
}

void ReferenceTableDialog::fillGraduationList()
{
    // Clearing and refilling would otherwise fire currentIndexChanged and run ShowTableRange on a
    // half-built list. Since the signal is held back, the caller has to call ShowTableRange
    // afterwards, as both FillGraduations overrides do.
    const QSignalBlocker block(graduation_);
    graduation_->clear();
    graduation_->addItems(AvailableGraduations(tableNames_, thermocouple()));
    // Index -1 leaves the current text empty, so showRange clears the label instead of looking up
    // a table without a name.
    graduation_->setCurrentIndex(graduation_->count() > 0 ? 0 : -1);
}

// One window passes the index of its unit combo and the other passes converters::Celsius, so the
// order of the unit texts has to agree with the converters constants.
void ReferenceTableDialog::showRange(int temperatureUnit)
{
    if (hasGraduation())
        range_->setText(TableRangeText(graduation_->currentText(), thermocouple(), temperatureUnit));
    else
        range_->clear();
}

void ReferenceTableDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Hiding and showing the dialog again stops here, which keeps the selections and typed numbers
    // of the earlier use.
    if (shown_)
        return;
    shown_ = true;
    // The names are read once per dialog, so a table added to the database later is not listed in
    // this instance. Doing it at show rather than in the constructor also means the pure virtual
    // FillGraduations runs on a fully built derived object.
    tableNames_ = dm->ADOC.tables();
    FillGraduations();
    firstShown();
}

// ---- thermal handbook ------------------------------------------------------------------------

Tfmrgbd::Tfmrgbd(QWidget *parent)
    : ReferenceTableDialog(parent)
{
    QVBoxLayout *layout = SetupToolDialog(this, QStringLiteral("fmrgbd"), QStringLiteral("热工宝典"));
    auto *grid = new QGridLayout;
    createSelectors(this);
    unit_ = combo(this, "RzComboBox3", converters::TemperatureUnitTexts());
    grid->addWidget(label(this, QStringLiteral("类型")), 0, 0);
    grid->addWidget(kind_, 0, 1);
    grid->addWidget(label(this, QStringLiteral("信号")), 1, 0);
    grid->addWidget(graduation_, 1, 1);
    grid->addWidget(label(this, QStringLiteral("温度单位")), 2, 0);
    grid->addWidget(unit_, 2, 1);
    grid->addWidget(range_, 0, 2, 3, 2);
    layout->addLayout(grid);

    // The cold-junction fields share one panel, as do the radio buttons and the lead-resistance
    // fields, so that FillGraduations can switch each group with a single setVisible call.
    coldPanel_ = new QWidget(this);
    auto *cold = new QGridLayout(coldPanel_);
    compensate_ = new QCheckBox(QStringLiteral("温补"), coldPanel_);
    compensate_->setObjectName(QStringLiteral("RzCheckBox1"));
    coldTemperature_ = numeric(coldPanel_, "RzNumericEdit1", QStringLiteral("0.00"));
    // Matches the unticked checkbox. The enabled state is more than looks: ConvertHandbook reads
    // it as the compensation flag.
    coldTemperature_->setEnabled(false);
    coldUnit_ = label(coldPanel_, QStringLiteral("℃"));
    coldValue_ = new QLineEdit(coldPanel_);
    coldValue_->setObjectName(QStringLiteral("Rzedit1"));
    coldValue_->setReadOnly(true);
    coldValue_->setText(QStringLiteral("0.0000"));
    cold->addWidget(compensate_, 0, 0);
    cold->addWidget(coldTemperature_, 0, 1);
    cold->addWidget(coldUnit_, 0, 2);
    cold->addWidget(coldValue_, 0, 3);
    cold->addWidget(label(coldPanel_, QStringLiteral("mV")), 0, 4);
    cold->addWidget(label(coldPanel_, QStringLiteral("输出－温补\n测量＋温补"), "Label4"), 0, 5);
    layout->addWidget(coldPanel_);

    auto *values = new QGridLayout;
    value_ = numeric(this, "RzNumericEdit2", QStringLiteral("0.0000"));
    temperature_ = numeric(this, "RzNumericEdit3", QStringLiteral("0.00"));
    valueAt_ = numeric(this, "RzNumericEdit4", QStringLiteral("0.0000"), true);
    valueUnit_ = label(this, QStringLiteral("mV"));
    temperatureUnit_ = label(this, QStringLiteral("℃"));
    valueAtUnit_ = label(this, QStringLiteral("mV"));
    values->addWidget(label(this, QStringLiteral("电量值")), 0, 0);
    values->addWidget(value_, 0, 1);
    values->addWidget(valueUnit_, 0, 2);
    values->addWidget(label(this, QStringLiteral("温度值")), 1, 0);
    values->addWidget(temperature_, 1, 1);
    values->addWidget(temperatureUnit_, 1, 2);
    values->addWidget(label(this, QStringLiteral("→")), 1, 3);
    values->addWidget(valueAt_, 1, 4);
    values->addWidget(valueAtUnit_, 1, 5);
    layout->addLayout(values);
    // Says when a temperature shown is the table's end because the value lies beyond it.
    notice_ = label(this, QString(), "tableNotice");
    notice_->setStyleSheet(QStringLiteral("color: red"));
    notice_->setWordWrap(true);
    layout->addWidget(notice_);

    radioPanel_ = new QWidget(this);
    auto *radios = new QHBoxLayout(radioPanel_);
    output_ = new QRadioButton(QStringLiteral("输出"), radioPanel_);
    output_->setObjectName(QStringLiteral("RzRadioButton1"));
    measure_ = new QRadioButton(QStringLiteral("测量"), radioPanel_);
    measure_->setObjectName(QStringLiteral("RzRadioButton2"));
    output_->setChecked(true);
    radios->addWidget(output_);
    radios->addWidget(measure_);
    layout->addWidget(radioPanel_);

    leadPanel_ = new QWidget(this);
    auto *lead = new QGridLayout(leadPanel_);
    lead_ = numeric(leadPanel_, "RzNumericEdit5", QStringLiteral("0.0000"));
    outputTemperature_ = numeric(leadPanel_, "RzNumericEdit6", QStringLiteral("0.00"), true);
    lead->addWidget(label(leadPanel_, QStringLiteral("二线制导线电阻")), 0, 0);
    lead->addWidget(lead_, 0, 1);
    lead->addWidget(label(leadPanel_, QStringLiteral("Ω")), 0, 2);
    lead->addWidget(label(leadPanel_, QStringLiteral("扣除二线电阻后只需输出（输出＋线阻）")), 1, 0);
    lead->addWidget(outputTemperature_, 1, 1);
    lead->addWidget(label(leadPanel_, QStringLiteral("℃")), 1, 2);
    leadPanel_->hide();
    layout->addWidget(leadPanel_);
    AddCloseButton(this, layout, QStringLiteral("关闭"));

    // Changes made before the dialog is visible are skipped, because firstShown calls unitChanged
    // once the graduations are listed and brings the labels up to date.
    connect(unit_, &QComboBox::currentIndexChanged, this, [this] {
        if (isVisible())
            unitChanged();
    });
    // Entering 电量值 only records the field; the direction turns to FromValue when its text then
    // changes. A user who merely passes through the field therefore keeps the earlier direction.
    connect(value_, &NumericEdit::entered, this, [this] { enteredEdit_ = 2; });
    connect(value_, &QLineEdit::textChanged, this, [this] {
        if (enteredEdit_ == 2) {
            direction_ = HandbookDirection::FromValue;
            ConvertHandbook();
        }
    });
    // Unlike 电量值, entering 温度值 switches the direction at once. It also moves enteredEdit_ off 2,
    // so that a result written into 电量值 is not mistaken for typing and converted back.
    connect(temperature_, &NumericEdit::entered, this, [this] {
        enteredEdit_ = 3;
        direction_ = HandbookDirection::FromTemperature;
    });
    // The direction test breaks the loop between the fields. For example, typing in 电量值 sets
    // FromValue, the conversion writes 温度值, and that textChanged arrives here but stops because
    // the direction is not FromTemperature.
    for (NumericEdit *e : {temperature_, lead_})
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (direction_ == HandbookDirection::FromTemperature)
                ConvertHandbook();
        });
    // Has no direction test of its own: the cold-junction temperature matters whichever side was
    // typed, and ConvertHandbook returns by itself while the direction is still None.
    connect(coldTemperature_, &QLineEdit::textChanged, this, &Tfmrgbd::ConvertHandbook);
    connect(output_, &QRadioButton::clicked, this, &Tfmrgbd::ConvertHandbook);
    connect(measure_, &QRadioButton::clicked, this, &Tfmrgbd::ConvertHandbook);
    connect(compensate_, &QCheckBox::toggled, coldTemperature_, &QWidget::setEnabled);
}

// Fits the form to the sensor kind. 热电偶 shows the compensation and 输出/测量 panels with mV labels,
// and 热电阻 shows the lead-resistance panel with Ω labels. The new list is filled last, and
// ShowTableRange then recalculates if a temperature is the source.
void Tfmrgbd::FillGraduations()
{
    // The old graduation goes first, so that nothing converts with the new kind and the old
    // graduation while the fields below are reset.
    {
        const QSignalBlocker block(graduation_);
        graduation_->clear();
    }
    const bool tc = thermocouple();
    // Resetting the field can fire textChanged and so call ConvertHandbook, which returns at once
    // because no graduation is selected at this point.
    coldTemperature_->setValue(0);
    coldPanel_->setVisible(tc);
    radioPanel_->setVisible(tc);
    // Unticking also disables the cold-junction field through the toggled connection. Without it,
    // a tick left from 热电偶 would still count as compensation for a resistance table while its
    // panel is hidden.
    if (!tc)
        compensate_->setChecked(false);
    valueUnit_->setText(electricalUnit(tc));
    valueAtUnit_->setText(electricalUnit(tc));
    leadPanel_->setVisible(!tc);
    fillGraduationList();
    ShowTableRange();
}

// With a temperature as the source, the same temperature is converted again in the newly chosen
// table. The range label is updated in either direction.
void Tfmrgbd::ShowTableRange()
{
    showRange(unit_->currentIndex());
    if (direction_ == HandbookDirection::FromTemperature)
        ConvertHandbook();
}

// The direct ConvertHandbook call is needed for the FromValue direction, which ShowTableRange does
// not recalculate. At first show the direction is None, so nothing is converted and just the range
// and unit labels are set.
void Tfmrgbd::unitChanged()
{
    ConvertHandbook();
    ShowTableRange();
    temperatureUnit_->setText(unit_->currentText());
    coldUnit_->setText(unit_->currentText());
}

// Gathers the form into a HandbookInput, lets the global function of the same name calculate, and
// writes back the results it supplies. Reached from field edits, radio clicks and table or unit
// changes, so it must cope with a form that is not ready.
void Tfmrgbd::ConvertHandbook()
{
    if (!hasGraduation() || direction_ == HandbookDirection::None)
        return;
    HandbookInput in;
    in.direction = direction_;
    in.unit = unit_->currentIndex();
    in.compensate = coldTemperature_->isEnabled();
    // isVisibleTo asks whether the panel would show if the dialog did, so the flag follows the
    // sensor kind even while the dialog itself is hidden. It is true for 热电阻 and false for 热电偶.
    in.leadCompensation = leadPanel_->isVisibleTo(this);
    // A field still being typed ("-") is no number yet: nothing is computed from it.
    if (!coldTemperature_->readValue(&in.coldJunction) || !value_->readValue(&in.value) ||
        !temperature_->readValue(&in.temperature) || !lead_->readValue(&in.leadResistance))
        return;
    // The leading :: is required, since the plain name would find this member function instead of
    // the free one.
    const HandbookResult r = ::ConvertHandbook(in, ReferenceLookups(graduation_->currentText(), thermocouple()));
    // Set before the outcome is examined, so a notice from the previous conversion does not linger
    // beside a new result or refusal.
    notice_->setText(r.notice);
    if (!r.ok && !r.refusal.isEmpty()) {
        // A temperature beyond the table has no value: what was computed from the one before
        // is no longer shown.
        const QSignalBlocker blockValue(value_), blockTemperature(temperature_);
        // With signals blocked, these clears cannot reach the handlers above. Otherwise emptying
        // 电量值 while enteredEdit_ is 2 would turn the direction to FromValue and start another
        // conversion.
        valueAt_->clear();
        (direction_ == HandbookDirection::FromTemperature ? value_ : temperature_)->clear();
        outputTemperature_->clear();
        ShowInfo(r.refusal);
        return;
    }
    // A failure that carries no refusal text gets the general message, and the fields keep what
    // they held.
    if (!r.ok) {
        ShowInfo(QStringLiteral("请输入正确的数据！"));
        return;
    }
    // The optional results are written only when present, so a field the conversion did not
    // address keeps its content, including the number the user is typing.
    if (r.coldJunctionValue)
        coldValue_->setText(FormatFloat(QStringLiteral("0.0000"), *r.coldJunctionValue));
    valueAt_->setValue(r.valueAtTemperature);
    if (r.temperature)
        temperature_->setValue(*r.temperature);
    if (r.value)
        value_->setValue(*r.value);
    if (r.outputTemperature)
        outputTemperature_->setValue(*r.outputTemperature);
}

// ---- error calculator ------------------------------------------------------------------------

Tfmwdwcjsq::Tfmwdwcjsq(QWidget *parent)
    : ReferenceTableDialog(parent)
{
    QVBoxLayout *layout = SetupToolDialog(this, QStringLiteral("fmwdwcjsq"), QStringLiteral("误差计算"));
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("RzPageControl1"));
    auto *first = new QWidget(tabs);
    auto *g = new QGridLayout(first);
    createSelectors(first);
    temperature_ = numeric(first, "RzNumericEdit3", QStringLiteral("0.00"));
    value_ = numeric(first, "RzNumericEdit2", QStringLiteral("0.00000"));
    model_ = combo(first, "RzComboBox3", CalibratorModels());
    // The defaults are picked before the combos are connected below. ApplyAccuracyTable would
    // otherwise run now, while the error fields it writes have not been created.
    model_->setCurrentText(QStringLiteral("QK482"));
    class_ = combo(first, "RzComboBox4", AccuracyClasses());
    class_->setCurrentText(QStringLiteral("0.02"));
    reading_ = numeric(first, "RzNumericEdit1", QStringLiteral("0.00000"));
    rangeError_ = numeric(first, "RzNumericEdit4", QStringLiteral("0.00000"));
    actual_ = numeric(first, "RzNumericEdit6", QStringLiteral("0.00000"), true);
    actualCelsius_ = numeric(first, "RzNumericEdit5", QStringLiteral("0.0000"), true);
    int row = 0;
    // Adds one caption, field and unit line and moves to the next row. With `electrical` set, the
    // unit label is created even for an empty text and kept in unitLabels_, so FillGraduations can
    // later switch it between mV and Ω.
    const auto addRow = [&](const QString &caption, QWidget *w, const QString &unit = QString(), bool electrical = false) {
        g->addWidget(label(first, caption), row, 0);
        g->addWidget(w, row, 1);
        if (!unit.isEmpty() || electrical) {
            QLabel *u = label(first, unit);
            g->addWidget(u, row, 2);
            if (electrical)
                unitLabels_ << u;
        }
        ++row;
    };
    addRow(QStringLiteral("类型"), kind_);
    addRow(QStringLiteral("信号"), graduation_);
    g->addWidget(range_, row++, 0, 1, 3);
    addRow(QStringLiteral("温度值"), temperature_, QStringLiteral("℃"));
    addRow(QStringLiteral("电量值"), value_, QString(), true);
    addRow(QStringLiteral("仪表型号"), model_);
    addRow(QStringLiteral("精度等级"), class_);
    addRow(QStringLiteral("读数误差"), reading_, QStringLiteral("％"));
    addRow(QStringLiteral("量程误差"), rangeError_, QString(), true);
    addRow(QStringLiteral("实际误差±"), actual_, QString(), true);
    addRow(QStringLiteral("实际误差±"), actualCelsius_, QStringLiteral("℃"));
    auto *query = new QPushButton(QStringLiteral("查询"), first);
    query->setObjectName(QStringLiteral("RzBitBtn1"));
    g->addWidget(query, row++, 1);
    g->addWidget(label(first, QStringLiteral("机型和精度请查看仪器标识\n若误差标识有误，可按指定输入")), 0, 3, 3, 1);
    g->addWidget(label(first, QStringLiteral("查询步骤\n1、选择类型、信号\n2、输入温度\n3、确认仪表型号和精度等级或输入误差\n4、点击“查询”按钮")),
                 3, 3, 5, 1);
    tabs->addTab(first, QStringLiteral("温度误差计算"));

    auto *second = new QWidget(tabs);
    auto *g2 = new QGridLayout(second);
    current_ = numeric(second, "RzNumericEdit7", QStringLiteral("0.00000"));
    generalReading_ = numeric(second, "RzNumericEdit8", QStringLiteral("0.00000"));
    generalRange_ = numeric(second, "RzNumericEdit9", QStringLiteral("0.00000"));
    generalActual_ = numeric(second, "RzNumericEdit10", QStringLiteral("0.00000"), true);
    g2->addWidget(label(second, QStringLiteral("当前值")), 0, 0);
    g2->addWidget(current_, 0, 1);
    g2->addWidget(label(second, QStringLiteral("读数误差")), 1, 0);
    g2->addWidget(generalReading_, 1, 1);
    g2->addWidget(label(second, QStringLiteral("％")), 1, 2);
    g2->addWidget(label(second, QStringLiteral("量程误差值")), 2, 0);
    g2->addWidget(generalRange_, 2, 1);
    g2->addWidget(label(second, QStringLiteral("实际误差值±")), 3, 0);
    g2->addWidget(generalActual_, 3, 1);
    auto *query2 = new QPushButton(QStringLiteral("查询"), second);
    query2->setObjectName(QStringLiteral("RzBitBtn2"));
    g2->addWidget(query2, 4, 1);
    tabs->addTab(second, QStringLiteral("通用误差计算"));
    layout->addWidget(tabs);
    AddCloseButton(this, layout, QStringLiteral("关闭"));

    // 温度值 reacts to textChanged, which also fires when code writes the field, hence the
    // showingValueTemperature_ guard. 电量值 uses textEdited, which fires for user edits alone, so a
    // value filled in from the table does not count as typed.
    connect(temperature_, &QLineEdit::textChanged, this, &Tfmwdwcjsq::ShowElectricalValue);
    connect(value_, &QLineEdit::textEdited, this, &Tfmwdwcjsq::ShowValueTemperature);
    connect(model_, &QComboBox::currentIndexChanged, this, &Tfmwdwcjsq::ApplyAccuracyTable);
    connect(class_, &QComboBox::currentIndexChanged, this, &Tfmwdwcjsq::ApplyAccuracyTable);
    connect(query, &QPushButton::clicked, this, &Tfmwdwcjsq::ComputeCalibratorError);
    connect(query2, &QPushButton::clicked, this, &Tfmwdwcjsq::ComputeGeneralError);
}

// listed_ must be set before ShowTableRange, because lookUpTemperature returns nothing until then
// and 电量值 would not be filled for the new list.
void Tfmwdwcjsq::FillGraduations()
{
    for (QLabel *u : unitLabels_)
        u->setText(electricalUnit(thermocouple()));
    fillGraduationList();
    listed_ = true;
    ShowTableRange();
}

// This window works in ℃ throughout, so the range has a fixed unit. Choosing another table takes
// the value from 温度值 again, even if 电量值 had been typed by hand.
void Tfmwdwcjsq::ShowTableRange()
{
    showRange(converters::Celsius);
    ShowElectricalValue();
}

// An empty optional means no lookup was possible; a temperature outside the table is a result with
// status Outside. Callers depend on that difference: they pass over the first quietly and report
// the second.
std::optional<ReferenceTableResult> Tfmwdwcjsq::lookUpTemperature() const
{
    double t = 0;
    if (!listed_ || !hasGraduation() || !temperature_->readValue(&t))
        return std::nullopt;
    return ReferenceLookups(graduation_->currentText(), thermocouple()).valueAt(t);
}

void Tfmwdwcjsq::clearComputedValues()
{
    value_->clear();
    actual_->clear();
    actualCelsius_->clear();
}

void Tfmwdwcjsq::ShowElectricalValue()
{
    // 温度值 written from a typed 电量值 names that value's temperature: the value stays.
    if (showingValueTemperature_)
        return;
    // A temperature typed, or a table chosen, sets 电量值 again: it is the temperature's from now.
    valueTyped_ = false;
    // Dropped together with valueTyped_, because the stored temperature belonged to the earlier
    // typed value and possibly to another table.
    valueTemperature_.reset();
    const std::optional<ReferenceTableResult> v = lookUpTemperature();
    if (!v)
        return;
    if (v->found()) {
        value_->setValue(v->value);
    } else if (v->status == ReferenceTableResult::Outside) {
        // A temperature beyond the table has no value: nothing computed from the one before
        // stays to be queried.
        clearComputedValues();
        ShowInfo(v->refusal);
    }
}

// The reverse of ShowElectricalValue: finds the temperature of the typed value, keeps it unrounded
// for the error calculation and shows it in 温度值. The stored result is reset first, so an
// unfinished number leaves none behind.
void Tfmwdwcjsq::ShowValueTemperature()
{
    valueTyped_ = true;
    valueTemperature_.reset();
    double a = 0;
    if (listed_ && hasGraduation() && value_->readValue(&a))
        valueTemperature_ = ReferenceLookups(graduation_->currentText(), thermocouple()).temperatureAt(a);
    // A value beyond the table has no temperature (its end is no answer here): 温度值 is
    // left empty, and 查询 says why.
    showingValueTemperature_ = true;
    // The flag must stay set across both branches, since clearing the field fires textChanged just
    // as setting it does. ShowElectricalValue would then reset valueTyped_ and could overwrite the
    // number being typed.
    if (valueTemperature_ && !valueTemperature_->clamped)
        temperature_->setValue(valueTemperature_->celsius);
    else
        temperature_->clear();
    showingValueTemperature_ = false;
}

// Looks up the error figures for the instrument, class and sensor kind at the present 电量值. If
// there is no entry, both error fields stay as they are, which lets figures typed by hand be used.
void Tfmwdwcjsq::ApplyAccuracyTable()
{
    double v = 0;
    if (!value_->readValue(&v))
        return;
    const auto errors = AccuracyFor(model_->currentText(), class_->currentText(), thermocouple(), v);
    if (!errors)
        return;
    reading_->setValue(errors->reading);
    rangeError_->setValue(errors->range);
}

// Settles the temperature first, then refreshes the error figures, then calculates. The electrical
// error is shown even when it cannot be turned into ℃.
void Tfmwdwcjsq::ComputeCalibratorError()
{
    double t = 0;
    if (valueTyped_) {
        // A typed 电量值 is judged at its own temperature, not at what 温度值 shows rounded.
        if (!valueTemperature_)
            return;
        if (valueTemperature_->clamped) {
            actual_->clear();
            actualCelsius_->clear();
            ShowInfo(ValueBeyondTableMessage(value_->value(), graduation_->currentText(), thermocouple(),
                                             QStringLiteral("无法计算实际误差")));
            return;
        }
        // If the lookup gave 100.004, 温度值 shows 100.00 under its 0.00 mask, but the calculation
        // goes on with 100.004.
        t = valueTemperature_->celsius;
    } else {
        // The temperature it is judged against must lie in the table, or there is no error to give.
        if (const auto v = lookUpTemperature(); v && v->status == ReferenceTableResult::Outside) {
            clearComputedValues();
            ShowInfo(v->refusalSaying(QStringLiteral("无法计算实际误差")));
            return;
        }
        if (!temperature_->readValue(&t))
            return;
    }
    // Must come before the fields are read below, so that the figures belong to the current 电量值
    // and not to the one present when the model or class was last changed.
    ApplyAccuracyTable();
    double a = 0, r = 0, c = 0;
    if (!value_->readValue(&a) || !reading_->readValue(&r) || !rangeError_->readValue(&c))
        return;
    const auto lookups = ReferenceLookups(graduation_->currentText(), thermocouple());
    const bool listed = hasGraduation();
    // Turns an electrical value at an end of the error band into a temperature, and passes on
    // whether the table had to clamp it. An empty result tells the calculation that no temperature
    // is available there.
    const auto bandEnd = [&lookups, listed](double e) -> std::optional<BandEndTemperature> {
        if (!listed)
            return std::nullopt;
        const auto t = lookups.temperatureAt(e);
        if (!t)
            return std::nullopt;
        return BandEndTemperature{t->celsius, t->clamped};
    };
    const CalibratorError e = ::ComputeCalibratorError(a, r, c, t, bandEnd);
    actual_->setValue(e.electrical);
    if (e.ok) {
        actualCelsius_->setValue(e.celsius);
        return;
    }
    // The electrical error stays visible and just the ℃ field is emptied. With a value of 20, an
    // error of 0.01 and a thermocouple, the message below starts with 误差带 20±0.01mV.
    actualCelsius_->clear();
    // Only a band wider than the whole table has no end inside it.
    if (e.bandBeyond)
        ShowInfo(BeyondTableMessage(QStringLiteral("误差带 %1±%2%3 ")
                                        .arg(GeneralNumberText(a), GeneralNumberText(e.electrical),
                                             electricalUnit(thermocouple())),
                                    graduation_->currentText(), QStringLiteral("无法计算温度的实际误差")));
}

// Works from the second tab's fields alone, so it needs no graduation. If one of the three inputs
// is not a number, the previous result stays.
void Tfmwdwcjsq::ComputeGeneralError()
{
    double current = 0, r = 0, c = 0;
    if (!current_->readValue(&current) || !generalReading_->readValue(&r) || !generalRange_->readValue(&c))
        return;
    generalActual_->setValue(::ComputeGeneralError(current, r, c));
}
