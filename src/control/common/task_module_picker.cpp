/*
 * Lets the user choose one module slot of a link and hands that module's signal types to the link.
 * ModulePickerEntries turns the slots into texts with an enabled flag, the dialog shows them as
 * radio buttons, and its OK handler writes the chosen slot number to the link. PickTaskModule runs
 * the dialog and then reads that number back to find the module. A cancelled dialog leaves the
 * link as it was.
 */
#include "task_module_picker.h"

#include "dialog_parts.h"
#include "publicfun.h"
#include "calibrator_state.h"

#include <QButtonGroup>
#include <QFont>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
bool isChannelModel(const TBjb &link)
{
    return link.ModelCode == QLatin1String("096");
}
} // namespace

QList<ModulePickerEntry> ModulePickerEntries(const TBjb &link, int role)
{
    // The measuring kind is twice the output kind on both sorts of model, so multiplying by the
    // role selects it: 16 * 2 = 32 for a measuring channel.
    const int unit = isChannelModel(link) ? KindAnalogOutputChannel : KindOutputModule;
    QList<ModulePickerEntry> entries;
    for (int n = 1; n <= ModuleSlotCount(link); ++n) {
        const Ttd &slot = link.Module(n);
        // A slot that does not fit is listed but disabled, not skipped, so that entry i stays slot
        // i + 1.
        entries.append({QString::number(n) + QStringLiteral(". ") + slot.Id,
                        slot.Kind == unit * role && !IsBlank(slot.Id)});
    }
    return entries;
}

Tfmmksel::Tfmmksel(TBjb &link, QWidget *parent) : QDialog(parent), link_(link)
{
    setObjectName(QStringLiteral("fmmksel"));
    setWindowTitle(QStringLiteral("模块选择"));
    RzRadioGroup1 = new QGroupBox(this);
    RzRadioGroup1->setObjectName(QStringLiteral("RzRadioGroup1"));
    new QVBoxLayout(RzRadioGroup1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RzRadioGroup1);
    QPushButton *cancel = nullptr;
    AddDialogButtons(this, layout, RzBitBtn1, QStringLiteral("选择"), Tfmico::Ok, cancel, QStringLiteral("取消"));
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    connect(RzBitBtn1, &QPushButton::clicked, this, &Tfmmksel::RzBitBtn1Click);
}

void Tfmmksel::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for example after minimizing;
    // rebuilding the buttons then would lose the user's choice.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void Tfmmksel::FormShow()
{
    // Deleting a button also takes it out of the layout, but the list would keep dangling pointers
    // without the clear.
    qDeleteAll(items);
    items.clear();
    SlotCount = ModuleSlotCount(link_);
    RzRadioGroup1->setTitle(ModuleRole == 1 ? QStringLiteral("输出模块选择") : QStringLiteral("测量模块选择"));
    const bool channels = SlotCount > 4;
    for (const ModulePickerEntry &entry : ModulePickerEntries(link_, ModuleRole)) {
        auto *item = new QRadioButton(entry.text, RzRadioGroup1);
        if (channels) {
            QFont small = item->font();
            small.setPointSize(10);
            item->setFont(small);
            item->setMinimumHeight(30);
        }
        item->setEnabled(entry.enabled);
        RzRadioGroup1->layout()->addWidget(item);
        items.append(item);
    }
}

void Tfmmksel::RzBitBtn1Click()
{
    for (int i = 0; i < items.size(); ++i) {
        if (!items.at(i)->isChecked())
            continue;
        // Works only because the buttons stand in slot order with none left out: the third button,
        // index 2, is module "3".
        link_.OutputModule = QString::number(i + 1);
        ShowInfo(QStringLiteral("请按要求接好线路，请注意，你选择的是通道：") + items.at(i)->text());
        accept();
        return;
    }
    ShowInfo(QStringLiteral("请选择有效的模块！"));
}

bool PickTaskModule(TBjb &link, int role, QWidget *parent)
{
    Tfmmksel picker(link, parent);
    // The role must be set before exec(), since the entries are built when the dialog is shown.
    picker.ModuleRole = role;
    if (picker.exec() != QDialog::Accepted)
        return false;
    // The module's own list is lent to the link, not copied.
    SignalTypeList *types = &link.Module(link.OutputModule.toInt()).SignalTypes;
    if (role == 1)
        link.OutputTypes = types;
    else
        link.MeasureTypes = types;
    return true;
}
