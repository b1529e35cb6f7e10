/*
 * Runs real-time control of the calibrator's modules, one panel per module slot. The constructor
 * builds the panels, switches real-time control on, fits each panel to the kind of module in its
 * slot, and only then hands the controls to the record parser. Choosing a type updates the link's
 * signal settings and the panel's texts; the output and zero buttons check that choice again
 * before they send. Closing goes the other way: the parser is detached first, then real-time
 * control is left.
 */
#include "module_window.h"

#include "dblink.h"
#include "publicfun.h"
#include "realtime_parts.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>

namespace {
// The sizes hold a grid two panels wide: 3 * 5 + 2 * 344 = 703 across, and 3 * 5 + 2 * 255 = 525
// down, one pixel under the height. Change them together.
constexpr int kWidth = 703;
constexpr int kHeight = 526;
constexpr int kPanelWidth = 344;
constexpr int kPanelHeight = 255;
constexpr int kMargin = 5;

// Indexed by panel number minus one, so it needs an entry for every panel up to kPanels.
const char *const kChannelNames[] = {"通道 一", "通道 二", "通道 三", "通道 四"};

QString numbered(const char *name, int n)
{
    return QString::fromLatin1(name) + QString::number(n);
}
} // namespace

Tfmsskz0::Tfmsskz0(TBjb &link, QWidget *parent) : QDialog(parent), link_(link), controls_(this)
{
    setObjectName(QStringLiteral("fmsskz0"));
    setWindowTitle(QStringLiteral("QK02X/086 实时控制"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    resize(kWidth, kHeight);
    for (int n = 1; n <= kPanels; ++n)
        buildPanel(n);

    // FormCreate: real-time control on, then one panel per module.
    QPointer<Tfmsskz0> alive(this);
    // The window can be destroyed during the wait, so no member may be touched after it until
    // alive has been checked.
    SendNamedCommand(link_, QStringLiteral("RTCI"));
    PumpDelay(kRealtimeSwitchWaitMs);
    if (!alive)
        return;
    for (int n = 1; n <= kPanels; ++n) {
        Panel &p = panel(n);
        const Ttd &slot = link_.Module(n);
        p.kind = slot.Kind;
        // An empty slot keeps its panel hidden, with no types filled in and no log opened.
        if (p.kind == KindNone) {
            p.panel->hide();
            continue;
        }
        const bool output = p.kind == KindOutputModule;
        p.panel->show();
        p.rzsc->setText(output ? QStringLiteral("输出") : QStringLiteral("测量"));
        // Kind and types have to be set before the combo is filled: a change of its current entry
        // runs CSCChange, which reads both.
        p.types = slot.SignalTypes;
        FillTypeCombo(p.CSC, p.types);
        p.SpeedButton->setVisible(!output);
        p.RzBitBtn->setVisible(output);
        p.bjl->setVisible(!output);
        if (!output) {
            // The slot's log starts empty with the window and takes readings while it lives.
            ResetReadingLog(n);
            p.log.emplace(n);
        }
    }
    // Registered last, when kinds and logs are in place. Without a parser the window still opens,
    // but takes no readings through it.
    parser_ = ParserOf(link_);
    if (parser_)
        parser_->RtModuleWindow = &controls_;
    linkCheck_.watch(link_, this, [this] { clearReadings(); });
}

Tfmsskz0::~Tfmsskz0()
{
    // Covers a window destroyed without done(); after done() the call finds parser_ null and
    // changes nothing.
    detachFromParser();
}

void Tfmsskz0::buildPanel(int n)
{
    Panel &p = panel(n);
    p.panel = new QFrame(this);
    // The first panel's name is lower case; the parser looks them up either way.
    p.panel->setObjectName(n == 1 ? QStringLiteral("panel1") : numbered("Panel", n));
    p.panel->setFrameShape(QFrame::Panel);
    p.panel->setAutoFillBackground(true);
    // Panels inherit the dialog's black palette, so each sets its own light window colour.
    QPalette light = p.panel->palette();
    light.setColor(QPalette::Window, QColor(224, 232, 240));
    p.panel->setPalette(light);
    // Panels fill row by row: n = 2 lands at x = 354, y = 5, and n = 3 at x = 5, y = 265.
    p.panel->setGeometry(kMargin + ((n - 1) % 2) * (kPanelWidth + kMargin),
                         kMargin + ((n - 1) / 2) * (kPanelHeight + kMargin), kPanelWidth, kPanelHeight);

    auto make = [&](auto *widget, const QString &name, int x, int y, int w, int h) {
        widget->setObjectName(name);
        widget->setGeometry(x, y, w, h);
        return widget;
    };
    QWidget *host = p.panel;
    p.rzsc = make(new QLabel(host), numbered("rzsc", n), 10, 8, 60, 22);
    p.ltd = make(new QLabel(QString::fromUtf8(kChannelNames[n - 1]), host), numbered("ltd", n), 250, 8, 80, 22);
    p.CSC = make(new QComboBox(host), numbered("CSC", n), 10, 38, 320, 26);
    p.llc = make(new QLabel(host), numbered("llc", n), 10, 72, 320, 22);
    p.esc = make(new QLineEdit(host), numbered("esc", n), 10, 102, 180, 28);
    p.lscdw = make(new QLabel(QStringLiteral("V"), host), numbered("lscdw", n), 196, 102, 50, 28);
    p.RzBitBtn = make(new QPushButton(QStringLiteral("输出"), host), numbered("RzBitBtn", n), 250, 102, 80, 28);
    // Takes the same place as the output button; the constructor shows one of the two, according
    // to the module kind.
    p.bjl = make(new QPushButton(QStringLiteral("校零"), host), numbered("bjl", n), 250, 102, 80, 28);
    p.lsc = make(new QLabel(host), numbered("lsc", n), 10, 140, 320, 22);
    p.lscfz = make(new QLabel(host), numbered("lscfz", n), 10, 168, 320, 22);
    p.SpeedButton = make(new QToolButton(host), numbered("SpeedButton", n), 250, 210, 80, 28);
    p.SpeedButton->setText(QStringLiteral("数据记录"));
    p.SpeedButton->setAutoRaise(true);
    // With auto-default on, Enter in a field could also click one of these buttons, besides the
    // returnPressed handler below.
    for (QPushButton *b : {p.RzBitBtn, p.bjl})
        b->setAutoDefault(false);

    connect(p.CSC, &QComboBox::currentIndexChanged, this, [this, n] { CSCChange(n); });
    connect(p.RzBitBtn, &QPushButton::clicked, this, [this, n] { RzBitBtnClick(n); });
    connect(p.esc, &QLineEdit::returnPressed, this, [this, n] {
        // A measurement panel's field takes typing, but Enter sends nothing there.
        if (!panel(n).RzBitBtn->isHidden())
            RzBitBtnClick(n);
    });
    connect(p.bjl, &QPushButton::clicked, this, [this, n] { bjlClick(n); });
    connect(p.SpeedButton, &QToolButton::clicked, this, [this, n] { SpeedButtonClick(n); });
}

void Tfmsskz0::done(int result)
{
    // However closed (关闭, the close box, Esc), the calibrator leaves real-time control, its
    // output modules with it, unless the link is gone. The logs stay open.
    if (!closed_) {
        // Set before leaving real-time control, so a second close arriving meanwhile does not
        // start the sequence again. If LeaveRealtimeControl returns false, this call ends without
        // closing the dialog, and a later one goes straight to QDialog::done.
        closed_ = true;
        detachFromParser();
        if (!linkCheck_.lost() && !LeaveRealtimeControl(link_, this))
            return;
    }
    QDialog::done(result);
}

void Tfmsskz0::detachFromParser()
{
    // The pointer is cleared only while it still names this window's controls; a registration made
    // by another window stays.
    if (parser_ && parser_->RtModuleWindow == &controls_)
        parser_->RtModuleWindow = nullptr;
    parser_ = nullptr;
}

void Tfmsskz0::clearReadings()
{
    for (Panel &p : panels_) {
        // A measurement panel's value and every panel's reference value came from the
        // calibrator; an output panel's value is the user's own and stays.
        if (p.kind == KindMeasureModule)
            p.esc->clear();
        p.lscfz->clear();
    }
}

void Tfmsskz0::CSCChange(int n)
{
    Panel &p = panel(n);
    const bool output = p.kind == KindOutputModule;
    // The old value belonged to the previous type, so it goes back to 0 before the new type
    // applies, even when no type is chosen.
    if (output)
        p.esc->setText(QStringLiteral("0"));
    const tdw *type = ChosenType(p.CSC, p.types);
    if (!type)
        return;
    CurrentType = *type;
    p.lscdw->setText(type->Unit);
    p.llc->setText(output ? RangeText(*type) : QString());
    link_.ModuleNo = QString::number(n);
    link_.SignalCode = QString::number(type->Code);
    // The reference line shows from code 16 up; code 15 still hides it.
    p.lscfz->setVisible(type->Code > 15);

    const PanelSide side = output ? PanelSide::Output : PanelSide::Measure;
    std::optional<SignalParamAnswer> answer;
    // Only types that need parameters yield a request. For the others answer stays empty, and
    // ParamOutcomeFor works out the result from that.
    if (const auto request = ParamRequestFor(type->Name, side, WindowStyle::Modular))
        answer = AskSignalParams(*request);
    const ParamOutcome out = ParamOutcomeFor(type->Name, side, WindowStyle::Modular, answer);
    link_.SetSignalType(out.mode, out.pulseText, out.value);
    // The mode text is stored for the panel's own side, output or measurement; an outcome without
    // one leaves the earlier text standing.
    if (out.modeText)
        (output ? link_.OutputModeText : link_.MeasureModeText) = *out.modeText;
    p.lsc->setText(out.text);
}

void Tfmsskz0::RzBitBtnClick(int n)
{
    Panel &p = panel(n);
    // Each panel checks against its own type and keeps its own last value; another panel's
    // type is never used.
    const tdw *type = ChosenType(p.CSC, p.types);
    // A refused type ends the click before CurrentType changes or any value is sent.
    if (!UseChosenType(link_, type, QString::number(n)))
        return;
    CurrentType = *type;
    SendPanelOutput(link_, p.esc, *type, p.lastOutput, QString::number(n));
}

void Tfmsskz0::bjlClick(int n)
{
    Panel &p = panel(n);
    const tdw *type = ChosenType(p.CSC, p.types);
    if (!UseChosenType(link_, type, QString::number(n)))
        return;
    CurrentType = *type;
    // Pressed only once the type is accepted, so a refused click does not advance this panel's
    // zero state. press() gives the kind to send, and the button's Tag property then follows the
    // new state.
    const int kind = p.zero.press();
    p.bjl->setProperty("Tag", p.zero.tag());
    link_.ZeroChannel(kind);
}

void Tfmsskz0::SpeedButtonClick(int n)
{
    ShowReadingLog(n, this);
}
