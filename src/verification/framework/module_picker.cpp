/*
 * Offers a calibrator's module slots as radio buttons and writes the chosen slots into the main
 * link. On the first show fillGroups asks WantedModuleKind which kind each group needs, and
 * ModuleItems marks the slots that match. Button ids equal slot numbers, which is how Choose gets
 * from a checked button back to the module. ModuleRole must be set before the groups are filled,
 * since it selects the kinds and the visible groups.
 */
#include "module_picker.h"

#include "dblink.h"
#include "publicfun.h"
#include "calibrator_state.h"

#include <QButtonGroup>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
bool twelveChannel(const TBjb &link)
{
    return link.ModelCode == QLatin1String("096");
}
constexpr int kChannelItemHeight = 30; // the 12 channels need bigger items to be told apart
constexpr int kChannelItemPoints = 10;
} // namespace

int ModuleSlotCount(const TBjb &link)
{
    return twelveChannel(link) ? 12 : 4;
}

int WantedModuleKind(const TBjb &link, int role, bool outputGroup)
{
    // Measuring kinds are twice the output kind: with k = 16, role 2 gives 32 for either group,
    // and role 0 gives 16 for output and 32 for measuring.
    const int k = twelveChannel(link) ? KindAnalogOutputChannel : KindOutputModule;
    if (role == 1 || role == 2)
        return k * role;
    return outputGroup ? k : 2 * k;
}

QList<ModuleItem> ModuleItems(const TBjb &link, int wantedKind)
{
    QList<ModuleItem> items;
    // Slots count from 1, and unusable ones stay in the list so that position and slot number keep
    // matching.
    for (int n = 1; n <= ModuleSlotCount(link); ++n) {
        const Ttd &module = link.Module(n);
        items.append({QString::number(n) + QStringLiteral(". ") + module.Id,
                      !IsBlank(module.Id) && module.Kind == wantedKind});
    }
    return items;
}

Tfmmkselm::Tfmmkselm(QWidget *parent)
    : QDialog(parent)
    , link_(dm->Link)
{
    setWindowTitle(QStringLiteral("模块选择"));
    auto *layout = new QVBoxLayout(this);
    auto *groups = new QHBoxLayout;
    RzRadioGroup1 = new QGroupBox(QStringLiteral("输出模块选择"));
    RzRadioGroup2 = new QGroupBox(QStringLiteral("测量模块选择"));
    RzRadioGroup1->setObjectName(QStringLiteral("RzRadioGroup1"));
    RzRadioGroup2->setObjectName(QStringLiteral("RzRadioGroup2"));
    new QVBoxLayout(RzRadioGroup1);
    new QVBoxLayout(RzRadioGroup2);
    outputButtons_ = new QButtonGroup(this);
    measureButtons_ = new QButtonGroup(this);
    groups->addWidget(RzRadioGroup1);
    groups->addWidget(RzRadioGroup2);
    layout->addLayout(groups);
    auto *choose = new QPushButton(QStringLiteral("选择"));
    choose->setObjectName(QStringLiteral("choose"));
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(choose);
    layout->addLayout(row);
    connect(choose, &QPushButton::clicked, this, &Tfmmkselm::Choose);
}

void Tfmmkselm::showEvent(QShowEvent *event)
{
    if (!filled_)
        fillGroups();
    QDialog::showEvent(event);
}

void Tfmmkselm::fillGroups()
{
    filled_ = true;
    fillGroup(RzRadioGroup1, outputButtons_, WantedModuleKind(*link_, ModuleRole, true));
    fillGroup(RzRadioGroup2, measureButtons_, WantedModuleKind(*link_, ModuleRole, false));
    // Both groups are filled whatever the role; the role only hides the one not needed.
    RzRadioGroup2->setVisible(ModuleRole != 1);
    RzRadioGroup1->setVisible(ModuleRole != 2);
}

void Tfmmkselm::fillGroup(QGroupBox *group, QButtonGroup *buttons, int wantedKind)
{
    const QList<ModuleItem> items = ModuleItems(*link_, wantedKind);
    for (int i = 0; i < items.size(); ++i) {
        auto *item = new QRadioButton(items.at(i).text);
        item->setEnabled(items.at(i).enabled);
        if (twelveChannel(*link_)) {
            QFont font = item->font();
            font.setPointSize(kChannelItemPoints);
            item->setFont(font);
            item->setMinimumHeight(kChannelItemHeight);
        }
        // Id i + 1 is the slot number, because ModuleItems starts at slot 1; the first item gets
        // id 1.
        buttons->addButton(item, i + 1);
        group->layout()->addWidget(item);
    }
}

QRadioButton *Tfmmkselm::outputItem(int slot) const
{
    return qobject_cast<QRadioButton *>(outputButtons_->button(slot));
}

QRadioButton *Tfmmkselm::measureItem(int slot) const
{
    return qobject_cast<QRadioButton *>(measureButtons_->button(slot));
}

void Tfmmkselm::Choose()
{
    // Covers a call made before the dialog was ever shown, when the groups hold no buttons yet.
    if (!filled_)
        fillGroups();
    const QString wiring = QStringLiteral("请按要求接好线路，请注意，你选择的是通道：");
    // A hidden group is not asked for (role 2 chooses the measuring module alone).
    if (ModuleRole != 2) {
        const int slot = outputButtons_->checkedId();
        // checkedId() is -1 while nothing is checked, so the test also rejects an untouched group.
        if (slot < 1) {
            ShowInfo(QStringLiteral("请选择有效的模块！"));
            return;
        }
        link_->OutputModule = QString::number(slot);
        // An address inside the link's module entry, not a copy, so it is valid only as long as
        // that entry.
        link_->OutputTypes = &link_->Module(slot).SignalTypes;
        ShowInfo(wiring + outputButtons_->button(slot)->text());
    }
    if (ModuleRole == 1) {
        accept();
        return;
    }
    const int slot = measureButtons_->checkedId();
    if (slot < 1) {
        ShowInfo(QStringLiteral("请选择有效的模块！"));
        return;
    }
    link_->MeasureModule = QString::number(slot);
    link_->MeasureTypes = &link_->Module(slot).SignalTypes;
    ShowInfo(wiring + measureButtons_->button(slot)->text());
    accept();
}
