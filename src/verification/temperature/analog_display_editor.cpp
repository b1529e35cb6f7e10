#include "analog_display_editor.h"

#include "analog_grids.h"
#include "analog_display_math.h"
#include "indicator_grids.h"
#include "publicfun.h"
#include "temperature_derivation.h"
#include "verification_config.h"
#include "verification_editor.h"
#include "analog_display_grids.h"

#include <QTabWidget>
#include <QTableWidget>

VerificationConfig WdmnConfig()
{
    VerificationConfig config = MnwdConfig();
    config.listName = QStringLiteral("Tfmwdmn");
    config.listCaption = QStringLiteral("温度显示仪－模拟");
    config.editorName = QStringLiteral("fmwdmnbj");
    config.editorCaption = QStringLiteral("温度显示仪－模拟");
    config.djlx = QStringLiteral("温度模拟");
    // The largest errors are the operator's reading of the grids here: no control writes or
    // shows them, and the row keeps what it holds. Tag 145 names the uncertainty instead.
    QList<EditorField> fields;
    for (EditorField f : config.fields) {
        if (f.column == QLatin1String("sjzdwc") || f.column == QLatin1String("lmd"))
            f.page = FieldPage::None;
        else if (f.column == QLatin1String("bhgxm"))
            f.label = QStringLiteral("重复性");
        fields << f;
        if (f.column == QLatin1String("ctzh"))
            fields << EditorField{QStringLiteral("xszbdl"), QStringLiteral("RzDBEdit28"), QStringLiteral("不确定度"), 145,
                                  FieldKind::Edit, FieldPage::Conclusion, {}};
    }
    config.fields = fields;
    // What the fields hold: the numbers and the values picked from a list are checked by 保存.
    MarkFields(config, FieldHolds::Number, {"fbl", "ezhi", "jddj"});
    MarkFields(config, FieldHolds::Listed, {"scz8"});
    UseIndicatorPart<Tfmwdmnbj>(config);
    // Its deviation grid's 误差计算 writes the means of the readings (xz15, xz16 rising, xz25,
    // xz26 falling) beside the errors: results of the row like them, never readings.
    SetComputedColumns(config, QStringLiteral("r_temp"),
                       {"xz15", "xz16", "xz25", "xz26", "wc1", "wc2", "wc3", "wc4", "wc5", "wc6", "wc7", "wc8", "wc9", "hcwc"},
                       QStringLiteral("误差计算"), QStringLiteral("advs1"));
    config.derive = display::DeriveWdmn;
    return config;
}

Tfmwdmnbj::Tfmwdmnbj(VerificationEditor &editor)
    : Tfmmnwdbj(editor)
{
}

Tfmwdmnbj *Tfmwdmnbj::of(VerificationEditor &editor)
{
    return qobject_cast<Tfmwdmnbj *>(Tfmmnwdbj::of(editor));
}

void Tfmwdmnbj::ApplyMethod()
{
    Tfmmnwdbj::ApplyMethod();
    // The on-off page is kept for the rows a record may hold there, never shown.
    QTabWidget *tabs = editor().pages();
    tabs->setTabVisible(tabs->indexOf(page(OnOff)), false);
    grid(OnOff)->setVisible(false);
}

void Tfmwdmnbj::addFullRangeMarks(QList<analog::FullRangeRow> &rows) const
{
    display::MarkFullRangeEnds(rows);
}

indicator::Outcome Tfmwdmnbj::deviationSteps(const QList<analog::DeviationRow> &rows, const QString &format,
                                             QList<analog::AnalogStep> *steps) const
{
    return display::DeviationSteps(rows, format, steps);
}

QList<analog::AnalogStep> Tfmwdmnbj::fullRangeSteps(const QList<analog::FullRangeRow> &rows,
                                                    const QString &format) const
{
    return display::FullRangeSteps(rows, format);
}

void Tfmwdmnbj::ComputeErrors(Method method)
{
    if (method == OnOff)
        return; // never shown
    double e = 0; // required and checked, but no formula of this module uses it
    if (!readCorrection(&e))
        return;
    ShowWait(QStringLiteral("正在计算误差，请稍后...."));
    indicator::Outcome outcome;
    const analog::TableRow table = analog::ShippedTable(indicator::SensorOf(text("fdh")));
    if (method == Deviation) {
        QList<display::DeviationPointResult> results;
        outcome = display::ComputeDeviationErrors(display::DeviationGridCells(grid(Deviation)), ValueFormat(), table,
                                                  &results);
        if (outcome.ok)
            display::WriteDeviationResults(grid(Deviation), results);
    } else {
        QList<display::FullRangePointResult> results;
        outcome = display::ComputeFullRangeErrors(display::FullRangeGridCells(grid(FullRange)), ValueFormat(), table,
                                                  &results);
        if (outcome.ok)
            display::WriteFullRangeResults(grid(FullRange), results);
    }
    HideWait();
    showRefusal(outcome, grid(method)); // an empty message: the table lookup has spoken
}

void Tfmwdmnbj::RenderGrid(Method method)
{
    // Padded, never rounded, as every redraw of the indicator's grids.
    const gridtexts::DrawnAsStored padded;
    const QString format = ValueFormat();
    if (method == Deviation)
        display::RenderDeviationGrid(grid(method), analog::DeviationRowsOf(*editor().memoryTable(QStringLiteral("r_temp"))),
                                     format);
    else if (method == FullRange)
        display::RenderFullRangeGrid(grid(method),
                                     analog::FullRangeRowsOf(*editor().memoryTable(QStringLiteral("r_temp3"))), format);
    else
        Tfmmnwdbj::RenderGrid(method);
}

// A reading typed as no number is refused by a save at its cell: stored, it would come back as
// the mask's 0.00 and be printed and computed as 0.
gridtexts::NumberCells Tfmwdmnbj::deviationNumbers() const
{
    return display::DeviationNumberCells(display::DeviationGridCells(gridOf(Deviation)));
}

gridtexts::NumberCells Tfmwdmnbj::fullRangeNumbers() const
{
    return display::FullRangeNumberCells(display::FullRangeGridCells(gridOf(FullRange)));
}

bool Tfmwdmnbj::ReadGrid()
{
    analog::StoreDeviationRows(*editor().memoryTable(QStringLiteral("r_temp")),
                               display::ReadDeviationGrid(grid(Deviation)));
    indicator::StoreSetPointRows(*editor().memoryTable(QStringLiteral("r_temp1")),
                                 indicator::ReadSetPointGrid(grid(OnOff)));
    analog::StoreFullRangeRows(*editor().memoryTable(QStringLiteral("r_temp3")),
                               display::ReadFullRangeGrid(grid(FullRange)));
    return true;
}
