/*
 * Builds the unit converter dialogs around ConverterPanel, which receives the labels, a number
 * mask, a conversion function and groups of unit positions. Four of the dialogs take labels and
 * factors from one unit table through tablePanel, so a field and its factor share a position.
 * Temperature passes its own labels and function, since its scales differ by offsets as well as
 * factors. The temperature and flow dialogs also select their first unit whenever they are shown.
 */
#include "converter_windows.h"

#include "converters.h"
#include "tool_widgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The order is kept, because a label's position is also the unit index handed to ConvertTable.
QStringList labelsOf(const QList<converters::Unit> &units)
{
    QStringList labels;
    for (const converters::Unit &u : units)
        labels << u.label;
    return labels;
}

// Both ends are included: range(7, 9) gives 7, 8, 9.
QList<int> range(int from, int to)
{
    QList<int> r;
    for (int i = from; i <= to; ++i)
        r << i;
    return r;
}

// The conversion function holds the unit list by reference, so the list must outlive the panel.
// The lists passed here are static ones from converters.cpp; a temporary list would leave the
// reference dangling.
ConverterPanel *tablePanel(const QList<converters::Unit> &units, const QString &mask, const QList<QList<int>> &columns,
                           QWidget *parent, const QString &prefix = QStringLiteral("RzNumericEdit"))
{
    return new ConverterPanel(
        labelsOf(units), mask, prefix, [&units](int k, double v) { return converters::ConvertTable(units, k, v); },
        columns, parent);
}

const QString kSixDecimals = QStringLiteral("0.000000");

} // namespace

Tfmwdzh::Tfmwdzh(QWidget *parent)
    : QDialog(parent)
{
    QVBoxLayout *layout = SetupToolDialog(this, QStringLiteral("fmwdzh"), QStringLiteral("温度转换"));
    auto *heads = new QHBoxLayout;
    heads->addWidget(new QLabel(QStringLiteral("类型"), this));
    heads->addWidget(new QLabel(QStringLiteral("温度值"), this));
    layout->addLayout(heads);
    // The labels must stand in the order in which ConvertTemperature fills its results, from ℃ to
    // °Ra.
    panel_ = new ConverterPanel({QStringLiteral("摄氏度 ℃"), QStringLiteral("华氏度 ℉"), QStringLiteral("开尔文  K"),
                                 QStringLiteral("列氏度 °R"), QStringLiteral("兰氏度°Ra")},
                                QStringLiteral("0.0000"), QStringLiteral("RzNumericEdit"), converters::ConvertTemperature,
                                {range(0, 4)}, this);
    layout->addWidget(panel_);
    AddCloseButton(this, layout, QStringLiteral("取消"));
}

// Runs at every show event, so a dialog opened again starts once more from the ℃ field.
void Tfmwdzh::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    panel_->field(0)->setFocus();
    panel_->setActive(0);
    panel_->convertFrom(0);
}

Tfmylzh::Tfmylzh(QWidget *parent)
    : QDialog(parent)
{
    QVBoxLayout *layout = SetupToolDialog(this, QStringLiteral("fmylzh"), QStringLiteral("压力转换"));
    // The 14 units are split into two groups of seven; a unit added to the table must also be
    // added to one of these ranges.
    panel_ = tablePanel(converters::PressureUnits(), kSixDecimals, {range(0, 6), range(7, 13)}, this);
    layout->addWidget(panel_);
    AddCloseButton(this, layout, QStringLiteral("关闭"));
}

Tfmlltool::Tfmlltool(QWidget *parent)
    : QDialog(parent)
{
    QVBoxLayout *layout = SetupToolDialog(this, QStringLiteral("fmlltool"), QStringLiteral("流量转换"));
    auto *groups = new QHBoxLayout;
    auto *massBox = new QGroupBox(QStringLiteral("质量流率"), this);
    auto *volumeBox = new QGroupBox(QStringLiteral("体积流率"), this);
    // Each panel has its own table and its own name prefix, so the two groups in this dialog stay
    // apart.
    mass_ = tablePanel(converters::MassFlowUnits(), kSixDecimals, {range(0, 6)}, massBox, QStringLiteral("MassEdit"));
    volume_ = tablePanel(converters::VolumeFlowUnits(), kSixDecimals, {range(0, 9)}, volumeBox, QStringLiteral("VolumeEdit"));
    // Both groups get the same frame of headings above the panel; the layout is created on the box
    // itself, which makes it the box's layout.
    for (auto [box, panel] : {std::pair{massBox, mass_}, std::pair{volumeBox, volume_}}) {
        auto *v = new QVBoxLayout(box);
        auto *heads = new QHBoxLayout;
        heads->addWidget(new QLabel(QStringLiteral("类型"), box));
        heads->addWidget(new QLabel(QStringLiteral("值"), box));
        v->addLayout(heads);
        v->addWidget(panel);
        groups->addWidget(box);
    }
    layout->addLayout(groups);
    AddCloseButton(this, layout, QStringLiteral("取消"));
}

// Only the mass group is activated and converted here; the volume group is left as it is.
void Tfmlltool::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    mass_->field(0)->setFocus();
    mass_->setActive(0);
    mass_->convertFrom(0);
}

Tfmzlzh::Tfmzlzh(QWidget *parent)
    : QDialog(parent)
{
    QVBoxLayout *layout = SetupToolDialog(this, QStringLiteral("fmzlzh"), QStringLiteral("质量转换"));
    // The second group lists 公担, the last row of the table, between 磅 and 斤. The numbers remain
    // table positions, so the order can change here without touching the factors.
    panel_ = tablePanel(converters::MassUnits(), kSixDecimals, {range(0, 6), {7, 10, 8, 9}}, this);
    layout->addWidget(panel_);
    AddCloseButton(this, layout, QStringLiteral("关闭"));
}

Tfmnlzh::Tfmnlzh(QWidget *parent)
    : QDialog(parent)
{
    QVBoxLayout *layout = SetupToolDialog(this, QStringLiteral("fmnlzh"), QStringLiteral("功率转换"));
    // The ten units are split seven and three, with J, the base unit, last.
    panel_ = tablePanel(converters::EnergyUnits(), kSixDecimals, {range(0, 6), range(7, 9)}, this);
    layout->addWidget(panel_);
    AddCloseButton(this, layout, QStringLiteral("关闭"));
}
