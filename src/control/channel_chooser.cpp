/*
 * Offers sixteen channels as radio buttons and lets the confirm button accept the dialog only once
 * one is chosen. The button's handler asks ChosenIndex for the selection, and a caller can use the
 * same method after the dialog has closed.
 */
#include "channel_chooser.h"

#include "publicfun.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
constexpr int kChannelColumns = 16;
constexpr int kItemsPerRow = 4;
} // namespace

Tfmchsel::Tfmchsel(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmchsel"));
    setWindowTitle(QStringLiteral("通道选择"));
    RzRadioGroup1 = new QGroupBox(this);
    RzRadioGroup1->setObjectName(QStringLiteral("RzRadioGroup1"));
    auto *grid = new QGridLayout(RzRadioGroup1);
    for (int i = 0; i < kChannelColumns; ++i) {
        // Radio buttons with the same parent exclude one another, so at most one is checked; none
        // is at first.
        auto *item = new QRadioButton(QStringLiteral("CH%1").arg(i + 1), RzRadioGroup1);
        // Fills row by row: i = 5 (CH6) goes to row 1, column 1, both counted from 0.
        grid->addWidget(item, i / kItemsPerRow, i % kItemsPerRow);
        items.append(item);
    }
    RzBitBtn1 = new QPushButton(QStringLiteral("选择"), this);
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(RzBitBtn1);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RzRadioGroup1);
    layout->addLayout(buttons);
    connect(RzBitBtn1, &QPushButton::clicked, this, &Tfmchsel::RzBitBtn1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Counts from 0, so CH1 gives 0 and CH16 gives 15; -1 means no choice yet.
int Tfmchsel::ChosenIndex() const
{
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i)->isChecked())
            return i;
    return -1;
}

void Tfmchsel::RzBitBtn1Click()
{
    if (ChosenIndex() < 0) {
        ShowInfo(QStringLiteral("请选择有效的通道！"));
        return;
    }
    accept();
}
