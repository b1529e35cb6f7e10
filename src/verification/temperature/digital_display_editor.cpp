#include "digital_display_editor.h"

#include "digital_display_math.h"
#include "indicator_grids.h"
#include "publicfun.h"
#include "report_fields.h"
#include "temperature_derivation.h"
#include "verification_config.h"
#include "verification_editor.h"

#include <QHeaderView>
#include <QTabWidget>
#include <QTableWidget>

using namespace indicator;

namespace {

const QString kWdszNominalMethod = QStringLiteral("标称电量值法");

} // namespace

VerificationConfig WdszConfig()
{
    VerificationConfig config = SzwdConfig();
    config.listName = QStringLiteral("Tfmwdsz");
    config.listCaption = QStringLiteral("温度显示仪－数字");
    config.editorName = QStringLiteral("fmwdszbj");
    config.editorCaption = QStringLiteral("温度显示仪－数字 ");
    config.djlx = QStringLiteral("温度数字");
    config.defaults << QPair<QString, QVariant>{QStringLiteral("jydz"), QStringLiteral(">=20MΩ")}
                    << QPair<QString, QVariant>{QStringLiteral("yjwj"),
                                                QStringLiteral("《JJF 1664-2017 温度显示仪校准规范》")};
    // Sensitivity, the raw-record and fluctuation fields (Tags 115, 116, 146) have no control
    // here: the row keeps what it holds, and the designer offers none of them.
    // The mean of a point's readings is computed here beside its error.
    SetComputedColumns(config, QStringLiteral("r_temp"), {"tzz", "wc"}, QStringLiteral("误差计算"), QStringLiteral("advs1"));
    // The largest error of the points.
    SetDerivedFields(config, QStringLiteral("r_temp"), {QStringLiteral("sjzdwc")});
    const QList<int> hiddenTags{115, 116, 146};
    for (EditorField &f : config.fields) {
        if (hiddenTags.contains(f.tag))
            f.page = FieldPage::None;
        else if (f.column == QLatin1String("jdff"))
            f.items = {kWdszNominalMethod};
        else if (f.column == QLatin1String("dsjszpy"))
            f.label = QStringLiteral("不确定度");
        else if (f.column == QLatin1String("bhgxm"))
            f.label = QStringLiteral("重复性");
    }
    // What the fields hold: the numbers and the values picked from a list are checked by 保存.
    MarkFields(config, FieldHolds::Number, {"fbl", "zdyxwc", "ezhi", "jddj", "sjzdwc"});
    MarkFields(config, FieldHolds::Listed, {"scz8"});
    // Its results: what its buttons write, and what its tests without a computation give.
    MarkResults(config, {"sjzdwc"});
    UseIndicatorPart<Tfmwdszbj>(config);
    config.derive = display::DeriveWdsz;
    return config;
}

Tfmwdszbj::Tfmwdszbj(VerificationEditor &editor)
    : Tfmszwdbj(editor)
{
    // The only method; the combo shows it and cannot change it.
    if (QWidget *method = editor.control(QStringLiteral("jdff")))
        method->setEnabled(false);
    // This editor's fields are bound from the designer's field list, never by a double-click.
    editor.setProperty(reportfields::kNoControlPickProperty, true);
}

Tfmwdszbj *Tfmwdszbj::of(VerificationEditor &editor)
{
    return qobject_cast<Tfmwdszbj *>(Tfmszwdbj::of(editor));
}

void Tfmwdszbj::ApplyMethod()
{
    showMethod(Nominal);
    QTabWidget *tabs = editor().pages();
    tabs->setTabVisible(tabs->indexOf(page(SetPoint)), false);
    grid(SetPoint)->setVisible(false);
}

QList<NominalRow> Tfmwdszbj::newNominalRows(const QList<double> &points,
                                            const std::function<double(double)> &referenceValue,
                                            const QString &format) const
{
    return display::DisplayRows(points, referenceValue, format);
}

void Tfmwdszbj::RenderGrid(Method method)
{
    if (method != Nominal) {
        Tfmszwdbj::RenderGrid(method);
        return;
    }
    // Padded, never rounded, as every redraw of the indicator's grids.
    const gridtexts::DrawnAsStored padded;
    RenderNominalGrid(grid(Nominal), NominalRowsOf(*editor().memoryTable(QStringLiteral("r_temp"))), ValueFormat(),
                      NominalTitles::Display);
    // The display's grid: columns of 100 and rows of 25 pixels unless the operator resizes them.
    grid(Nominal)->horizontalHeader()->setDefaultSectionSize(100);
    grid(Nominal)->verticalHeader()->setDefaultSectionSize(25);
}

void Tfmwdszbj::ComputeErrors(Method method)
{
    if (method != Nominal) {
        Tfmszwdbj::ComputeErrors(method);
        return;
    }
    std::optional<Correction> correction;
    if (!correctionOf(&correction))
        return;
    ShowWait(QStringLiteral("正在计算误差，请稍后...."));
    display::DisplayResult result;
    const Outcome outcome =
        display::ComputeDisplayErrors(NominalGridCells(grid(Nominal)), *correction, ValueFormat(), &result);
    if (outcome.ok)
        WriteNominalResults(grid(Nominal), result.means, result.errors);
    // The popup goes before any message, also when a cell stopped the computation.
    HideWait();
    if (!showRefusal(outcome, grid(Nominal))) // an empty message: the table lookup has spoken
        return;
    editor().setFieldText(QStringLiteral("sjzdwc"), result.maxError);
}
