/*
 * Builds a frameless dialog with one panel per signal mode and shows the panel that matches Mode.
 * The constructor creates all panels hidden; the first show picks one, adapts the controls to the
 * linked instrument and fits the window size. Each panel's button accepts the dialog, after which
 * the caller reads the controls directly or through WiringIndex and CompensationIndex. Mode
 * therefore has to be set before the first show.
 */
#include "signal_params.h"

#include "dblink.h"
#include "calibrator_state.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Maps the sparse mode numbers to slots of panels_ and setButtons_: mode 8 is slot 3, and an
// unknown mode gives -1.
int panelIndex(int mode)
{
    switch (mode) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 8: return 3;
    default: return -1;
    }
}

QDoubleSpinBox *voltageBox(double maximum)
{
    auto *box = new QDoubleSpinBox;
    box->setRange(0.1, maximum);
    box->setSingleStep(0.1);
    box->setDecimals(1);
    box->setValue(5);
    return box;
}
} // namespace

// The link is kept as a plain pointer and read at the first show, so it must live until then.
// Without one, dm must already exist.
Tfmcssd::Tfmcssd(QWidget *parent, const TBjb *link)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , link_(link ? link : dm->Link)
{
    setWindowTitle(QStringLiteral("档位参数选择"));
    // A plain colour stands in for the background picture.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE8, 0xEE, 0xF4));
    setPalette(pal);
    // Must come before the first addPanel, which adds its frame to layout().
    new QVBoxLayout(this); // the panels stack in it

    // Mode 1: square wave.
    QFrame *wave = addPanel(1, QStringLiteral("方波"));
    auto *waveForm = static_cast<QFormLayout *>(wave->layout());
    edy = voltageBox(9.9);
    edy->setObjectName(QStringLiteral("edy"));
    ezkb = new QSpinBox;
    ezkb->setObjectName(QStringLiteral("ezkb"));
    ezkb->setRange(1, 99);
    ezkb->setValue(50);
    Label3 = new QLabel(QStringLiteral("占空比"));
    Label3->setObjectName(QStringLiteral("Label3"));
    // addPanel leaves the title in row 0 and the button in the last row, so inserting from row 1
    // puts the fields between them.
    waveForm->insertRow(1, QStringLiteral("峰值电压 (V)"), edy);
    waveForm->insertRow(2, Label3, ezkb);
    // The limit starts at 9.9 and rises at the first change of value while ezkb is not hidden: a
    // step from 5.0 to 5.1 opens the range to 24. Where ezkb is hidden it stays at 9.9.
    connect(edy, &QDoubleSpinBox::valueChanged, this, [this] {
        // With a duty ratio the instrument accepts peak voltages up to 24 V.
        if (!ezkb->isHidden())
            edy->setMaximum(24);
    });

    // Mode 2: thermocouple compensation.
    QFrame *cjc = addPanel(2, QStringLiteral("温度补偿"));
    auto *cjcForm = static_cast<QFormLayout *>(cjc->layout());
    c1 = new QRadioButton(QStringLiteral("恒定温度"));
    c2 = new QRadioButton(QStringLiteral("内部补偿  (TC口)"));
    c3 = new QRadioButton(QStringLiteral("环境温度"));
    c1->setObjectName(QStringLiteral("c1"));
    c2->setObjectName(QStringLiteral("c2"));
    c3->setObjectName(QStringLiteral("c3"));
    // The three buttons share the frame as parent and so exclude each other; this default keeps
    // CompensationIndex from returning -1.
    c1->setChecked(true);
    ewd = new QDoubleSpinBox;
    ewd->setObjectName(QStringLiteral("ewd"));
    ewd->setRange(-20, 80);
    ewd->setSingleStep(0.01);
    ewd->setDecimals(2);
    ewd->setValue(20);
    ewd->setSuffix(QStringLiteral(" ℃"));
    cjcForm->insertRow(1, c1, ewd);
    cjcForm->insertRow(2, c2);
    cjcForm->insertRow(3, c3);

    // Mode 3: resistance wiring.
    QFrame *wires = addPanel(3, QStringLiteral("欧姆线制选择"));
    auto *wireForm = static_cast<QFormLayout *>(wires->layout());
    rpom = new QButtonGroup(this);
    const QStringList names{QStringLiteral("二线"), QStringLiteral("三线"), QStringLiteral("四线")};
    for (int i = 0; i < names.size(); ++i) {
        auto *b = new QRadioButton(names.at(i));
        b->setObjectName(QStringLiteral("rpom%1").arg(i));
        // The button's id is its position in names, which is what WiringIndex returns; four-wire,
        // id 2, is the default.
        rpom->addButton(b, i);
        wireForm->insertRow(i + 1, b);
    }
    rpom->button(2)->setChecked(true);

    // Mode 8: pulses.
    QFrame *pulse = addPanel(8, QStringLiteral("脉冲"));
    auto *pulseForm = static_cast<QFormLayout *>(pulse->layout());
    epldy = voltageBox(24);
    epldy->setObjectName(QStringLiteral("epldy"));
    eplsl = new QSpinBox;
    eplsl->setObjectName(QStringLiteral("eplsl"));
    eplsl->setRange(1, 54000);
    eplsl->setValue(50);
    emcgs = new QSpinBox;
    emcgs->setObjectName(QStringLiteral("emcgs"));
    emcgs->setRange(1000, 540000);
    emcgs->setValue(1000);
    Label7 = new QLabel(QStringLiteral("个数"));
    Label7->setObjectName(QStringLiteral("Label7"));
    pulseForm->insertRow(1, QStringLiteral("峰值电压 (V)"), epldy);
    pulseForm->insertRow(2, QStringLiteral("频率"), eplsl);
    pulseForm->insertRow(3, Label7, emcgs);
    // An explicit hide outlasts the showing of the panel, so a caller that wants the count must
    // show both the box and its label.
    emcgs->hide();
    Label7->hide();
}

// The mode must be one that panelIndex knows, as the slot is used unchecked. The frame's layout is
// always a QFormLayout, which the casts in the constructor rely on.
QFrame *Tfmcssd::addPanel(int mode, const QString &title)
{
    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("panel%1").arg(mode));
    frame->setFrameShape(QFrame::StyledPanel);
    auto *form = new QFormLayout(frame); // the title, the panel's own rows, "设定"
    form->addRow(new QLabel(QStringLiteral("<b>%1</b>").arg(title)));
    auto *set = new QPushButton(QStringLiteral("设定"));
    set->setObjectName(QStringLiteral("set%1").arg(mode));
    form->addRow(set);
    connect(set, &QPushButton::clicked, this, &QDialog::accept);
    const int i = panelIndex(mode);
    panels_[i] = frame;
    setButtons_[i] = set;
    frame->hide();
    layout()->addWidget(frame);
    return frame;
}

QFrame *Tfmcssd::panel(int mode) const
{
    const int i = panelIndex(mode);
    return i < 0 ? nullptr : panels_[i];
}

QPushButton *Tfmcssd::setButton(int mode) const
{
    const int i = panelIndex(mode);
    return i < 0 ? nullptr : setButtons_[i];
}

int Tfmcssd::WiringIndex() const
{
    return rpom->checkedId();
}

int Tfmcssd::CompensationIndex() const
{
    if (c1->isChecked())
        return 0;
    if (c2->isChecked())
        return 1;
    if (c3->isChecked())
        return 2;
    return -1;
}

void Tfmcssd::showEvent(QShowEvent *event)
{
    // Done once: a later show keeps the user's entries, and a Mode changed after the first show
    // does not switch the panel.
    if (!prepared_) {
        prepared_ = true;
        // The binary family and the QK487/QK482 have no duty ratio.
        if (link_->BinarySerial || link_->AltTypeCodes) {
            ezkb->hide();
            Label3->hide();
        }
        // A Mode without a panel, such as the initial 0, leaves all four hidden.
        for (int mode : {1, 2, 3, 8})
            panel(mode)->setVisible(mode == Mode);
        // The modular models ("026", "086", "096") set peak voltages to hundredths.
        if (link_->DeviceId.startsWith(QLatin1Char('0'))) {
            // The value goes back to 5 here, so for these models a peak voltage set before the
            // first show is lost.
            for (QDoubleSpinBox *box : {epldy, edy}) {
                box->setDecimals(2);
                box->setSingleStep(0.01);
                box->setValue(5);
            }
        }
        // Runs after the panels are switched, so that the window shrinks to the one shown.
        adjustSize();
    }
    QDialog::showEvent(event);
}

void Tfmcssd::mousePressEvent(QMouseEvent *event)
{
    // Keeps where in the window it was gripped. Pressed at (130,90) with the window at (100,50),
    // the offset is (30,40); a move to (200,100) then puts the window at (170,60).
    if (event->button() == Qt::LeftButton)
        dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QDialog::mousePressEvent(event);
}

void Tfmcssd::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - dragOffset_);
    QDialog::mouseMoveEvent(event);
}
