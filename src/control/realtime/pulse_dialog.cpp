/*
 * Collects the peak voltage and pulse count for an output that the start button accepts. The two
 * radio buttons decide whether the count can be edited, and the count itself carries the mode: 0
 * stands for a continuous frequency. The results stay in the public spin boxes after the dialog
 * closes.
 */
#include "pulse_dialog.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
constexpr double kPeakMax = 9.9;
constexpr double kPeakDefault = 5;
constexpr int kCountMax = 999999;
} // namespace

Tfmsz::Tfmsz(QWidget *parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("fmsz"));
    setWindowTitle(QStringLiteral("参数设置"));
    auto *page = new QGroupBox(QStringLiteral("参数设定"), this);
    cpl = new QRadioButton(QStringLiteral("频率"), page);
    cpl->setObjectName(QStringLiteral("cpl"));
    cpl->setChecked(true);
    cmc = new QRadioButton(QStringLiteral("脉冲"), page);
    cmc->setObjectName(QStringLiteral("cmc"));
    edy = new QDoubleSpinBox(page);
    edy->setObjectName(QStringLiteral("edy"));
    edy->setRange(0, kPeakMax);
    edy->setSingleStep(0.1);
    edy->setDecimals(2);
    edy->setValue(kPeakDefault);
    esl = new QSpinBox(page);
    esl->setObjectName(QStringLiteral("esl"));
    esl->setRange(0, kCountMax);
    esl->setValue(0);
    // Matches the preselected frequency mode, since setChecked above does not run cplClick.
    esl->setEnabled(false);
    RzBitBtn1 = new QPushButton(QStringLiteral("开始"), this);
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));

    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("输出信号"), page), 0, 0);
    grid->addWidget(cpl, 0, 1);
    grid->addWidget(cmc, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("峰值电压"), page), 1, 0);
    grid->addWidget(edy, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("0.1-9.9 V"), page), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("脉冲数量"), page), 2, 0);
    grid->addWidget(esl, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("0－999999"), page), 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("0为频率"), page), 3, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(page);
    layout->addWidget(RzBitBtn1, 0, Qt::AlignRight);

    // The handlers follow user clicks only; code that switches a radio button must set the count
    // box itself.
    connect(cpl, &QRadioButton::clicked, this, &Tfmsz::cplClick);
    connect(cmc, &QRadioButton::clicked, this, &Tfmsz::cmcClick);
    connect(RzBitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

// Drops a typed count: after 500 in pulse mode, going to frequency and back starts from 0 again.
void Tfmsz::cplClick()
{
    if (!cpl->isChecked())
        return;
    esl->setEnabled(false);
    esl->setValue(0);
}

// Only unlocks the box. The count stays 0, which still means frequency, until a number is entered.
void Tfmsz::cmcClick()
{
    if (cmc->isChecked())
        esl->setEnabled(true);
}
