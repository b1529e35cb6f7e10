/*
 * Offers sixteen channels as radio buttons and accepts only when one is checked. The choice is not
 * stored separately: ChosenIndex reads it from the buttons, whose position in the list is the
 * channel number less one.
 */
#include "channel_chooser.h"

#include "dialog_parts.h"
#include "publicfun.h"

#include <QGridLayout>
#include <QGroupBox>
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
        auto *item = new QRadioButton(QStringLiteral("CH%1").arg(i + 1), RzRadioGroup1);
        // Filled row by row: CH6 has index 5 and lands in row 1, column 1, both counted from 0.
        grid->addWidget(item, i / kItemsPerRow, i % kItemsPerRow);
        items.append(item);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RzRadioGroup1);
    // A local is enough, since nothing here needs the cancel button after it is made.
    QPushButton *cancel = nullptr;
    AddDialogButtons(this, layout, RzBitBtn1, QStringLiteral("选择"), Tfmico::Ok, cancel, QStringLiteral("取消"));
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    connect(RzBitBtn1, &QPushButton::clicked, this, &Tfmchsel::RzBitBtn1Click);
}

int Tfmchsel::ChosenIndex() const
{
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i)->isChecked())
            return i;
    return -1;
}

void Tfmchsel::RzBitBtn1Click()
{
    // No button is checked at the start, so the dialog can be confirmed without a choice; it then
    // stays open.
    if (ChosenIndex() < 0) {
        ShowInfo(QStringLiteral("请选择有效的通道！"));
        return;
    }
    accept();
}
