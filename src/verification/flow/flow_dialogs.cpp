/*
 * Builds three dialogs for a flow-totalizer record. The calculator dialog reads its fields, hands
 * the numbers to a formula and shows either the result or the refusal; it stores nothing. The two
 * editors hold a reference to the caller's structure, fill their fields from it on construction
 * and write back in Save just before accept(), so the structure must outlive the dialog and a
 * cancelled dialog leaves it unchanged. Numbers stay text until a button needs them; read() then
 * reports the first bad field and ends the action. The working-state editor gets its captions and
 * visible fields from prepare(), called after construction.
 */
#include "flow_dialogs.h"

#include "action_registry.h"
#include "dblink.h"
#include "flow_lookups.h"
#include "grid_texts.h"
#include "numtext.h"
#include "publicfun.h"
#include "reftables.h"
#include "calibrator_state.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace flow {

namespace {

const QString kFaultyData = QStringLiteral("数据计算有误，请确认数据！");

QLineEdit *numberEdit(QWidget *parent, bool readOnly = false)
{
    // No validator is installed, so a field accepts whatever is typed; whether it is a number is
    // settled when a button reads it.
    auto *edit = new QLineEdit(parent);
    edit->setAlignment(Qt::AlignRight);
    edit->setReadOnly(readOnly);
    return edit;
}

// A row of a calculator: caption and edit, optionally a button beside it. The edit keeps its
// caption, by which a refusal names it.
void addRow(QGridLayout *grid, const QString &caption, QLineEdit *edit, QPushButton *button = nullptr)
{
    edit->setAccessibleName(caption);
    // An empty QGridLayout already counts one row, so the first call fills row 1 and leaves row 0
    // free; each later call appends below the last.
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(caption), row, 0);
    grid->addWidget(edit, row, 1);
    if (button)
        grid->addWidget(button, row, 2);
}

// The number an edit holds. Else the operator is told, the edit made current: `blank` for a
// blank edit, a text that is no number named by the edit's caption and quoted.
bool read(QLineEdit *edit, double *value, const QString &blank = kFaultyData)
{
    if (ReadNumber(edit->text(), value))
        return true;
    ShowInfo(IsBlank(edit->text()) ? blank : gridtexts::FieldNotANumberMessage(edit->accessibleName(), edit->text()));
    edit->setFocus();
    return false;
}

// Six fixed decimals for the two read-only orifice coefficients. The vortex results use
// GeneralNumberText instead, because they land in fields that the next calculation may read.
QString showResult(double value)
{
    return FormatFloat(QStringLiteral("0.000000"), value);
}

} // namespace

// RangeText("0", "1.6", "MPa") gives "(0～1.6)MPa". Blank ends are not left out: the brackets and
// the tilde stay, as in "(～)MPa".
QString RangeText(const QString &low, const QString &high, const QString &unit)
{
    return QStringLiteral("(") + low + QStringLiteral("～") + high + QStringLiteral(")") + unit;
}

// --- flow coefficient ------------------------------------------------------------------------

Tfmlcxsjs::Tfmlcxsjs(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("-"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("流量系数计算"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    auto *one = new QGroupBox(QStringLiteral("1、公式一（节流）"));
    auto *g1 = new QGridLayout(one);
    // The coefficient field is read-only because it is purely a result, like referenceK below. In
    // formula three all the fields are editable, since each can be the unknown.
    dp = numberEdit(one), density = numberEdit(one), qmax = numberEdit(one), orificeK = numberEdit(one, true);
    densityQuery = new QPushButton(QStringLiteral("密度查询"), one);
    addRow(g1, QStringLiteral("差压上限(kPa)①"), dp);
    addRow(g1, QStringLiteral("工况密度(kg/m3)②"), density, densityQuery);
    // rowCount() - 1 is the row that addRow has just made, so this hint must be added directly
    // after the density row to stand beside it.
    g1->addWidget(new QLabel(QStringLiteral("计算体积流量，\n请输入密度为1")), g1->rowCount() - 1, 3);
    addRow(g1, QStringLiteral("最大流量(t/h)③"), qmax);
    computeOrifice = new QPushButton(QStringLiteral("计算"), one);
    addRow(g1, QStringLiteral("流量系数"), orificeK, computeOrifice);
    layout->addWidget(one);

    auto *two = new QGroupBox(QStringLiteral("2、公式二（节流参考算法，以公式一为主）"));
    auto *g2 = new QGridLayout(two);
    c = numberEdit(two), epsilon = numberEdit(two), diameter = numberEdit(two), pi = numberEdit(two);
    beta = numberEdit(two), referenceK = numberEdit(two, true);
    // π is an input like the others, merely filled in beforehand. ComputeReference reads it from
    // the field, so a changed value counts and a blank one stops the calculation.
    pi->setText(QStringLiteral("3.14159"));
    addRow(g2, QStringLiteral("流出系数 C"), c);
    addRow(g2, QStringLiteral("流束膨胀系数 ε"), epsilon);
    addRow(g2, QStringLiteral("开孔直径 d"), diameter);
    addRow(g2, QStringLiteral("π"), pi);
    addRow(g2, QStringLiteral("管径比β"), beta);
    computeReference = new QPushButton(QStringLiteral("计算"), two);
    addRow(g2, QStringLiteral("流量系数"), referenceK, computeReference);
    layout->addWidget(two);

    auto *three = new QGroupBox(QStringLiteral("1、公式三（涡街）"));
    auto *g3 = new QGridLayout(three);
    // The hint takes row 0 across all three columns; addRow then continues from row 1.
    g3->addWidget(new QLabel(QStringLiteral("输入两个参数已知推算出另外一个参数")), 0, 0, 1, 3);
    frequency = numberEdit(three), flow = numberEdit(three), vortexK = numberEdit(three);
    computeFrequency = new QPushButton(QStringLiteral("计算"), three);
    computeFlow = new QPushButton(QStringLiteral("计算"), three);
    computeVortexK = new QPushButton(QStringLiteral("计算"), three);
    addRow(g3, QStringLiteral("频率上限(Hz)"), frequency, computeFrequency);
    addRow(g3, QStringLiteral("最大流量(m3/h)"), flow, computeFlow);
    addRow(g3, QStringLiteral("流量系数(1/m3)"), vortexK, computeVortexK);
    layout->addWidget(three);

    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(computeOrifice, &QPushButton::clicked, this, &Tfmlcxsjs::ComputeOrifice);
    connect(computeReference, &QPushButton::clicked, this, &Tfmlcxsjs::ComputeReference);
    connect(computeFrequency, &QPushButton::clicked, this, &Tfmlcxsjs::ComputeFrequency);
    connect(computeFlow, &QPushButton::clicked, this, &Tfmlcxsjs::ComputeFlow);
    connect(computeVortexK, &QPushButton::clicked, this, &Tfmlcxsjs::ComputeVortexK);
    // The density query is reached through the action registry by name. When nothing is registered
    // under that name the click does nothing.
    connect(densityQuery, &QPushButton::clicked, this, [] {
        if (const auto open = ActionRegistry::instance().find(QStringLiteral("act_cx_grzq")))
            open();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfmlcxsjs::ComputeOrifice()
{
    double a = 0, b = 0, q = 0, k = 0;
    // The conditions short-circuit: the first bad field is reported and focused and the rest are
    // not looked at, so one click gives at most one message.
    if (!read(dp, &a) || !read(density, &b) || !read(qmax, &q)) 
        return;
    // The field is rewritten with four decimals, but q keeps the number as typed, so the
    // coefficient is not calculated from the rounded text. This happens before the formula can
    // refuse.
    qmax->setText(FormatFloat(QStringLiteral("0.0000"), q));
    if (const Outcome o = OrificeCoefficient(a, b, q, &k); !o.ok) {
        ShowInfo(o.message);
        return;
    }
    orificeK->setText(showResult(k));
}

void Tfmlcxsjs::ComputeReference()
{
    double vc = 0, ve = 0, vd = 0, vpi = 0, vb = 0, k = 0;
    if (!read(c, &vc) || !read(epsilon, &ve) || !read(diameter, &vd) || !read(pi, &vpi) || !read(beta, &vb)) 
        return;
    // As with the maximum flow above, only the display is brought to five decimals; vb goes into
    // the formula unrounded.
    beta->setText(FormatFloat(QStringLiteral("0.00000"), vb));
    if (const Outcome o = OrificeReferenceCoefficient(vc, ve, vd, vpi, vb, &k); !o.ok) {
        ShowInfo(o.message);
        return;
    }
    referenceK->setText(showResult(k));
}

void Tfmlcxsjs::ComputeFrequency()
{
    double q = 0, k = 0;
    if (!read(flow, &q) || !read(vortexK, &k)) 
        return;
    // VortexFrequency hands its value back directly, while the two methods below receive an
    // Outcome and may stop with its message.
    frequency->setText(GeneralNumberText(VortexFrequency(q, k)));
}

void Tfmlcxsjs::ComputeFlow()
{
    double f = 0, k = 0, q = 0;
    if (!read(frequency, &f) || !read(vortexK, &k)) 
        return;
    if (const Outcome o = VortexFlow(f, k, &q); !o.ok) {
        ShowInfo(o.message);
        return;
    }
    // The result replaces the text of an editable field, so it can serve as input to the other two
    // buttons straight away, in the precision GeneralNumberText gives it.
    flow->setText(GeneralNumberText(q));
}

void Tfmlcxsjs::ComputeVortexK()
{
    double f = 0, q = 0, k = 0;
    if (!read(frequency, &f) || !read(flow, &q)) 
        return;
    if (const Outcome o = VortexCoefficient(f, q, &k); !o.ok) {
        ShowInfo(o.message);
        return;
    }
    vortexK->setText(GeneralNumberText(k));
}

// --- working state ---------------------------------------------------------------------------

Tfmgzztbj::Tfmgzztbj(TotalizerFields &fields, QWidget *parent)
    : QDialog(parent)
    , fields_(fields)
{
    setWindowTitle(QStringLiteral("工作状态参数设定"));
    auto *layout = new QVBoxLayout(this);
    header = new QLabel(this);
    layout->addWidget(header);
    auto *grid = new QGridLayout;
    // The captions are kept as members because prepare() rewords or hides them once the form is
    // known.
    flowLabel = new QLabel(QStringLiteral("工作流量(输入信号)"), this);
    pressureLabel = new QLabel(QStringLiteral("压力补偿(压力)"), this);
    temperatureLabel = new QLabel(QStringLiteral("温度补偿(℃)"), this);
    pressureSignalLabel = new QLabel(QStringLiteral("对应"), this);
    temperatureSignalLabel = new QLabel(QStringLiteral("对应"), this);
    flowEdit = numberEdit(this), pressureEdit = numberEdit(this), temperatureEdit = numberEdit(this);
    pressureSignalEdit = numberEdit(this), temperatureSignalEdit = numberEdit(this);
    grid->addWidget(flowLabel, 0, 0);
    grid->addWidget(flowEdit, 0, 1);
    grid->addWidget(pressureLabel, 1, 0);
    grid->addWidget(pressureEdit, 1, 1);
    grid->addWidget(pressureSignalLabel, 1, 2);
    grid->addWidget(pressureSignalEdit, 1, 3);
    grid->addWidget(temperatureLabel, 2, 0);
    grid->addWidget(temperatureEdit, 2, 1);
    grid->addWidget(temperatureSignalLabel, 2, 2);
    grid->addWidget(temperatureSignalEdit, 2, 3);
    layout->addLayout(grid);
    confirmNote = new QLabel(QStringLiteral("请确认对应信号数据（可调整）"), this);
    redNote = new QLabel(this);
    redNote->setStyleSheet(QStringLiteral("color: red"));
    redNote->setWordWrap(true);
    // Both notes start hidden; prepare() shows the one that belongs to its form, and the set-up
    // form shows neither.
    confirmNote->hide();
    redNote->hide();
    layout->addWidget(confirmNote);
    layout->addWidget(redNote);
    saveButton = new QPushButton(QStringLiteral("保存"), this);
    cancelButton = new QPushButton(QStringLiteral("不保存"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    // Enter in a field triggers saving, which still passes through the checks of Save.
    saveButton->setDefault(true);
    connect(saveButton, &QPushButton::clicked, this, &Tfmgzztbj::Save);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    flowEdit->setText(fields.sz0);
    pressureEdit->setText(fields.sz6);
    double t = 0;
    // A stored temperature that is no number is shown exactly as it is, so the operator can see
    // and correct it instead of finding an empty field.
    temperatureEdit->setText(ReadNumber(fields.sz5, &t) ? FormatFloat(QStringLiteral("0.00"), t) : fields.sz5);
    pressureSignalEdit->setText(fields.ljllyl);
    temperatureSignalEdit->setText(fields.ljllwd);
}

// Adapts the dialog to one use. It disables and hides widgets but does not restore what an earlier
// call for another form changed, so call it once per dialog, before showing it.
void Tfmgzztbj::prepare(Form form, const QString &pressureUnit, const QString &firstShown, const QString &fifthShown)
{
    header->setText(QStringLiteral("补偿方式:") + fields_.fdh);
    // Under supply and return compensation sz6 holds the supply temperature and sz5 the return
    // temperature, so both captions change and share the unit passed in. Otherwise the temperature
    // caption keeps the ℃ set by the constructor.
    if (CompensationModeOf(fields_.fdh) == kSupplyReturn) {
        pressureLabel->setText(QStringLiteral("供温补偿(") + pressureUnit + QStringLiteral(")"));
        temperatureLabel->setText(QStringLiteral("回温补偿(") + pressureUnit + QStringLiteral(")"));
    } else {
        pressureLabel->setText(QStringLiteral("压力补偿(") + pressureUnit + QStringLiteral(")"));
    }
    // The signal fields are hidden outside the run confirmation but still hold the values loaded
    // from the record, so Save writes those back unchanged.
    const bool signals_ = form == RunConfirmation;
    for (QWidget *w : {static_cast<QWidget *>(pressureSignalLabel), static_cast<QWidget *>(temperatureSignalLabel),
                       static_cast<QWidget *>(pressureSignalEdit), static_cast<QWidget *>(temperatureSignalEdit)})
        w->setVisible(signals_);
    if (form == RunConfirmation) {
        // While confirming a run only the two signal fields stay editable; the working values
        // themselves are fixed. The cancel button gets another caption below but still rejects the
        // dialog.
        for (QLineEdit *e : {flowEdit, pressureEdit, temperatureEdit})
            e->setEnabled(false);
        confirmNote->show();
        cancelButton->setText(QStringLiteral("终止"));
    }
    if (form == OutputSignal) {
        // The other two forms leave Mode at 0.
        Mode = 2;
        redNote->setText(QStringLiteral("请对积算仪 “输出信号” 中对应的 “流量上下限” 进行设定！\n"
                                        "设定参数依据基本设置->瞬时流量 中对应的流量信号上下限中积算仪实际显示值\n"
                                        "数据分别为：")
                         + QStringLiteral("(") + firstShown + QStringLiteral("， ") + fifthShown + QStringLiteral(")"));
        redNote->show();
        // The hidden flow field keeps the sz0 loaded by the constructor, and Save reads it as if
        // it were visible. With the other two working values disabled, this form mainly shows the
        // limits to set.
        flowEdit->hide();
        flowLabel->hide();
        pressureEdit->setEnabled(false);
        temperatureEdit->setEnabled(false);
    }
}

// Checks for presence, not for numbers, in the order temperature, flow, pressure. The two signal
// fields may be blank and are not checked.
void Tfmgzztbj::Save()
{
    if (temperatureEdit->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("请输入温补补偿"));
        return;
    }
    if (flowEdit->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("请输入工作流量！"));
        return;
    }
    if (pressureEdit->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("请输入压力(温度)补偿！"));
        return;
    }
    // The record is first touched here, after the last check, so a refusal leaves it exactly as it
    // was.
    fields_.sz0 = flowEdit->text().trimmed();
    fields_.sz6 = pressureEdit->text().trimmed();
    fields_.sz5 = temperatureEdit->text().trimmed();
    fields_.ljllyl = pressureSignalEdit->text().trimmed();
    fields_.ljllwd = temperatureSignalEdit->text().trimmed();
    accept();
}

// --- companion instrument --------------------------------------------------------------------

Tfmptybbj::Tfmptybbj(Companion &companion, bool heatMode, TBjb *link, QWidget *parent)
    : QDialog(parent)
    , companion_(companion)
    , link_(link ? link : (dm ? dm->Link : nullptr))
{
    setWindowTitle(QStringLiteral("配套仪表"));
    auto *grid = new QGridLayout;
    // An editable box takes texts outside its list; a fixed one can only select what it offers.
    // That is why the signal and role boxes need the companion's own text added further down.
    const auto combo = [this](const QStringList &items, bool editable) {
        auto *box = new QComboBox(this);
        box->addItems(items);
        box->setEditable(editable);
        return box;
    };
    name = new QLineEdit(this);
    lc0 = numberEdit(this), lc1 = numberEdit(this), s0 = numberEdit(this), s1 = numberEdit(this);
    // These fields are placed without addRow, so their names are set here; read() needs them to
    // say which range holds a bad number.
    for (QLineEdit *end : {lc0, lc1})
        end->setAccessibleName(kCompanionRangeLabel);
    for (QLineEdit *end : {s0, s1})
        end->setAccessibleName(kCompanionSignalRangeLabel);
    jddj = new QLineEdit(this);
    unit = combo({"t/h", "kg/h", "kg/s", "m3/h", "Hz", "mA", "Ω", "V", "mV", "℃", "MPa", "kPa"}, true);
    signalKind = combo({"Hz", "mA", "Ω", "V", "mV", "数字协议", ""}, true);
    signalUnit = combo({"Hz", "mA", "Ω", "V", "mV"}, true);
    channel = combo({"1", "2", "3", "4"}, false);
    signal = combo({}, false);
    // A heat totalizer offers supply and return roles where another totalizer offers temperature
    // and pressure; the flow role exists for both.
    role = combo(heatMode ? QStringList{kSupplyRole, kReturnRole, kFlowRole}
                          : QStringList{kTemperatureOnly, kPressureOnly, kFlowRole},
                 false);
    // r moves on in the last addWidget of each grid row. The range row, for instance, puts four
    // widgets at the same r and advances with the unit box; a widget added after that call would
    // land in the next row.
    int r = 0;
    grid->addWidget(new QLabel(QStringLiteral("仪表名称")), r, 0);
    grid->addWidget(name, r++, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("量程范围")), r, 0);
    grid->addWidget(lc0, r, 1);
    grid->addWidget(new QLabel(QStringLiteral("～")), r, 2);
    grid->addWidget(lc1, r, 3);
    grid->addWidget(unit, r++, 4);
    grid->addWidget(new QLabel(QStringLiteral("输出信号类型")), r, 0);
    grid->addWidget(signalKind, r++, 1);
    grid->addWidget(new QLabel(QStringLiteral("输出信号范围")), r, 0);
    grid->addWidget(s0, r, 1);
    grid->addWidget(new QLabel(QStringLiteral("～")), r, 2);
    grid->addWidget(s1, r, 3);
    grid->addWidget(signalUnit, r++, 4);
    grid->addWidget(new QLabel(QStringLiteral("准确度等级")), r, 0);
    grid->addWidget(jddj, r++, 1);
    grid->addWidget(new QLabel(QStringLiteral("02X对应通道")), r, 0);
    grid->addWidget(channel, r++, 1);
    grid->addWidget(new QLabel(QStringLiteral("02X对应信号")), r, 0);
    grid->addWidget(signal, r, 1, 1, 3);
    deriveButton = new QPushButton(QStringLiteral("自动获取"), this);
    grid->addWidget(deriveButton, r++, 4);
    grid->addWidget(new QLabel(QStringLiteral("分配功能")), r, 0);
    grid->addWidget(role, r++, 1, 1, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    handbookButton = new QPushButton(QStringLiteral("热工宝典"), this);
    saveButton = new QPushButton(QStringLiteral("保存"), this);
    cancelButton = new QPushButton(QStringLiteral("不保存"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(handbookButton);
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);

    // The companion's values; numbers are shown with two decimals.
    // Padded to "0.00", never rounded: saving the dialog keeps a range as finely as it was typed.
    const auto shown = [](const QString &text) { return gridtexts::PaddedValue(QStringLiteral("0.00"), text); };
    name->setText(companion.mc);
    lc0->setText(shown(companion.lc0));
    lc1->setText(shown(companion.lc1));
    s0->setText(shown(companion.scxhlc0));
    s1->setText(shown(companion.scxhlc1));
    jddj->setText(companion.jddj);
    unit->setCurrentText(companion.lcdw);
    signalKind->setCurrentText(companion.scxh);
    signalUnit->setCurrentText(companion.scxhlcdw);
    // A channel not among the four gives index -1, so nothing is selected and ChannelChanged
    // leaves the signal list empty.
    channel->setCurrentIndex(channel->findText(companion.td));
    // Called by hand because the box is not connected yet. It must come before the signal is
    // selected, since it clears and refills that list.
    ChannelChanged();
    // A signal or role the lists do not offer now (no calibrator linked, the other kind of
    // totalizer) is the companion's all the same: offered, so that saving keeps it.
    for (const auto &[box, text] : {std::pair{signal, companion.tdxh}, std::pair{role, companion.lx}})
        if (!text.isEmpty() && box->findText(text) < 0)
            box->addItem(text);
    // A blank text that matches no item selects nothing; currentText() is then empty and saving
    // keeps the blank.
    signal->setCurrentIndex(signal->findText(companion.tdxh));
    role->setCurrentIndex(role->findText(companion.lx));

    // Connected after the fields are filled, so the set-up above cannot trigger a refill that
    // would throw away the companion's signal.
    connect(channel, &QComboBox::currentIndexChanged, this, &Tfmptybbj::ChannelChanged);
    connect(deriveButton, &QPushButton::clicked, this, &Tfmptybbj::DeriveSignalRange);
    connect(handbookButton, &QPushButton::clicked, this, [] {
        if (const auto open = ActionRegistry::instance().find(QStringLiteral("act_cx_rgbd")))
            open();
    });
    connect(saveButton, &QPushButton::clicked, this, &Tfmptybbj::Save);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Refills the signal list for the selected channel. The old entries go even without a calibrator
// link, so signals of another channel cannot remain; the list is then empty and the automatic
// range asks for a signal first.
void Tfmptybbj::ChannelChanged()
{
    bool ok = false;
    const int number = channel->currentText().toInt(&ok);
    if (!ok)
        return;
    signal->clear();
    if (!link_)
        return;
    // The type's code travels along as item data, while selecting and saving go by the name.
    for (const tdw &type : link_->Module(number).SignalTypes)
        signal->addItem(type.Name, type.Code);
}

void Tfmptybbj::DeriveSignalRange()
{
    const QString chosen = signal->currentText();
    if (chosen.isEmpty()) {
        ShowInfo(QStringLiteral("请选择QK02X对应信号!"));
        return;
    }
    // The sensor kind is recognised by words in the signal's name. A signal that is neither a
    // resistance thermometer nor a thermocouple has no table here, so the button leaves the fields
    // alone.
    const bool rtd = chosen.contains(QStringLiteral("热电阻"));
    if (!rtd && !chosen.contains(QStringLiteral("热电偶")))
        return;
    double low = 0, high = 0;
    if (!read(lc0, &low, QStringLiteral("请输入正确的数字！")) || !read(lc1, &high, QStringLiteral("请输入正确的数字！")))
        return;
    const QString graduation = GraduationOfSignal(chosen);
    // A range end beyond the table is refused at its field. The range has no signal range then:
    // the ends of an earlier one are cleared, so that 保存 cannot store them with this range.
    double ends[2] = {};
    QLineEdit *const fields[2] = {lc0, lc1};
    const double temperatures[2] = {low, high};
    for (int i = 0; i < 2; ++i) {
        // The table takes a thermocouple flag, hence !rtd. The low end is looked up first, and its
        // value waits in ends[0] until the high end has one too.
        const ReferenceTableResult r = LookUpReferenceValue(graduation, !rtd, temperatures[i]);
        if (r.status == ReferenceTableResult::Outside) {
            s0->clear();
            s1->clear();
            ShowInfo(r.refusalSaying(QStringLiteral("无法获取输出信号范围")));
            fields[i]->setFocus();
        }
        // Also ends the method after the refusal above. The signal fields receive new values only
        // when both ends were found, so they never show half a range.
        if (!r.found())
            return;
        ends[i] = r.value;
    }
    s0->setText(FormatFloat(QStringLiteral("0.00"), ends[0]));
    s1->setText(FormatFloat(QStringLiteral("0.00"), ends[1]));
}

void Tfmptybbj::Save()
{
    // A range end typed as no number is refused here, where it can be corrected, rather than
    // kept for the computations to meet; a blank one may be filled later.
    for (QLineEdit *end : {lc0, lc1, s0, s1}) {
        double value = 0;
        if (!IsBlank(end->text()) && !read(end, &value))
            return;
    }
    // The companion changes only after all four fields have passed. The range ends are stored as
    // trimmed text rather than as parsed numbers, which keeps the typed decimals.
    companion_.mc = name->text();
    companion_.lc0 = lc0->text().trimmed();
    companion_.lc1 = lc1->text().trimmed();
    companion_.lcdw = unit->currentText();
    companion_.scxh = signalKind->currentText();
    companion_.scxhlc0 = s0->text().trimmed();
    companion_.scxhlc1 = s1->text().trimmed();
    companion_.scxhlcdw = signalUnit->currentText();
    companion_.jddj = jddj->text();
    companion_.td = channel->currentText();
    companion_.tdxh = signal->currentText();
    companion_.lx = role->currentText();
    // Built from the members just assigned, so these two lines must follow them. Ends "0.00" and
    // "1.60" with unit "MPa" become "(0.00～1.60)MPa".
    companion_.lc = RangeText(companion_.lc0, companion_.lc1, companion_.lcdw);
    companion_.scxhlc = RangeText(companion_.scxhlc0, companion_.scxhlc1, companion_.scxhlcdw);
    accept();
}

} // namespace flow
