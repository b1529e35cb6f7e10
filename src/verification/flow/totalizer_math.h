#pragma once
// What the flow-totalizer record and its tests share, apart from the windows: the companion
// instruments found by role, the signal of a companion quantity, the unit scaling of flows
// and heats, the permissible-error text of the class, the gas composition of the record and
// the three calculators of the flow-coefficient dialog.
#include "derivation.h"
#include "grid_texts.h"

#include <aga8.h>

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace flow {

class FlowLookups;
using gridtexts::Outcome;

// Texts of the record and of its dialogs.
inline const QString kVortex = QStringLiteral("涡街/超声波");
inline const QString kOrifice = QStringLiteral("节流");
inline const QString kMagnetic = QStringLiteral("电磁");
inline const QString kHeatKind = QStringLiteral("热能积算");
inline const QString kSuperheated = QStringLiteral("过热蒸汽");
inline const QString kSaturated = QStringLiteral("饱和蒸汽");
inline const QString kGas = QStringLiteral("天然气");
inline const QString kWater = QStringLiteral("水");
inline const QString kBothCompensation = QStringLiteral("温压补偿");
inline const QString kSupplyReturn = QStringLiteral("温温补偿");
inline const QString kPressureOnly = QStringLiteral("压力补偿");
inline const QString kTemperatureOnly = QStringLiteral("温度补偿");
inline const QString kHeatCoefficientAlgorithm = QStringLiteral("热系数");
inline const QString kTwoDensityAlgorithm = QStringLiteral("比焓－双密度");
inline const QString kFlowRole = QStringLiteral("流量输入");
inline const QString kSupplyRole = QStringLiteral("温度补偿(供温)");
inline const QString kReturnRole = QStringLiteral("温度补偿(回温)");
// A quantity a point does not use.
inline const QString kUnused = QStringLiteral("ˉ");

// The record's fields the tests read and write, as text.
struct TotalizerFields {
    QString fbl;    // meter type: "涡街/超声波", "节流", "电磁"
    QString xxhqcc; // totalizer kind: "常规" or "热能积算"
    QString jiezhi; // medium
    QString fdh;    // compensation mode
    QString bd1;    // heat algorithm
    QString lc1;    // upper range value of the flow
    QString jdff;   // differential pressure at the upper range value, kPa
    QString zdyxwc; // atmospheric pressure, MPa
    QString bd0;    // compressibility at standard conditions
    QString ybxs;   // flow coefficient K
    QString jyy, jcr; // working pressure and temperature
    QString ezhi;   // flow unit
    QString xxhqc;  // heat unit
    QString jddj;   // class
    QString hjwd;   // ambient temperature
    QString yxwc, sjzdwc;
    QString sz0, sz5, sz6; // the working state: flow signal, temperature, pressure
    QString ljllyl, ljllwd, ljrlyl, ljrlwd1;
    QString l1xh, l1sj, l1bzz, l1csz, l1zzz, l1cz, l1wc, fzr, sz1;
    QString l2xh, l2wd2, l2wd1, l2jssj, l2bzzzl, l2bzz, l2csz, l2zzz, l2cz, l2wc, sz2;
    QString sz3;
    QString bssrxh, bssrxx, bssrsx, scxh1, scxh2, scxhyl1, scxhwd1, sz4;
    QString jydz;

    bool heatKind() const { return xxhqcc == kHeatKind; }
};

// The record's columns the computations read and write, with their members.
const QList<QPair<const char *, QString TotalizerFields::*>> &TotalizerFieldColumns();
// The fields of a record by those columns, read through `text` (the editor's or a stored record's).
TotalizerFields TotalizerFieldsFrom(const derivation::FieldText &text);

// The roles that stand for pressure and temperature on this kind of totalizer.
QString PressureRole(const TotalizerFields &f);
QString TemperatureRole(const TotalizerFields &f);

// A number as people type it (surrounding blanks allowed).
bool ReadNumber(const QString &text, double *value);
// A cell that holds the mark of an unused quantity.
bool IsUnused(const QString &text);
QString Fixed3(double value); // "0.000"
QString Fixed4(double value); // "0.0000"

// One companion instrument (a row of szwd_sublljspt), as text.
struct Companion {
    QString mc, lc0, lc1, lcdw, lc, scxh, scxhlc0, scxhlc1, scxhlcdw, scxhlc, jddj, td, tdxh, lx;
};

// A companion's text by its column of the companion table (szwd_sublljspt); none for another column.
QString *CompanionField(Companion &c, const QString &column);

// The labels of a companion's two ranges in the companion dialog, by which refusals name them.
inline const QString kCompanionRangeLabel = QStringLiteral("量程范围");
inline const QString kCompanionSignalRangeLabel = QStringLiteral("输出信号范围");

// The words telling the first range end of a companion typed as no number, naming the
// companion by its role and the end by its label and quoting the text
// ("配套仪表页面中类型为“压力补偿”的仪表，“量程范围”中的“2O5”不是有效的数字！"); empty when every
// end is blank or a number. `signalRange`: the output signal range is read too.
QString CompanionRangeTypo(const Companion &c, bool signalRange = true);

// A companion found by its role: its row (-1 when no companion holds the role), its ranges as
// numbers and its calibrator signal name.
struct CompanionRange {
    int row = -1;
    double lc0 = 0, lc1 = 0, s0 = 0, s1 = 0;
    bool rangesRead = false; // all four ranges were numbers
    QString typo;            // CompanionRangeTypo of the companion
    QString signalName;      // tdxh
    QString unit;            // lcdw
    QString signalUnit;      // scxhlcdw
    bool found() const { return row >= 0; }
    // A thermocouple or resistance thermometer the calibrator simulates by its table.
    bool bySensorTable() const;
};

struct CompanionRows {
    CompanionRange flow, pressure, temperature;
    double flowSignalFactor = 0; // record lc1 / (flow s1 − flow s0), 0 without a signal span
};

// The first companion of each role: flow "流量输入", pressure "压力补偿" or "温度补偿(供温)",
// temperature "温度补偿" or "温度补偿(回温)". Ranges that are not numbers stay 0.
CompanionRows LocateCompanionRows(const QList<Companion> &companions, const QString &recordLc1);

// The message when no companion holds a role the operation needs.
QString MissingRoleMessage(const QString &role);

// A refusal of a companion's ranges at the companion list: `message`, followed by the words
// that quote a range end typed as no number (CompanionRange::typo).
Outcome CompanionRangeRefusal(const CompanionRange &row, const QString &message);

// A compensation companion that is there must have numbers for its ranges: the first failure,
// before anything is derived.
Outcome CheckCompensationRanges(const CompanionRows &rows);
// The signal of a compensation quantity on its companion (`role` names it when missing); a
// failure names the cell (point, column) or, with point -1, the companion list.
// The linear signal of a pressure on its companion whatever the companion's signal type.
Outcome LinearSignalOf(const CompanionRange &row, const QString &role, double v, double *signal);
Outcome CompensationSignalOf(const CompanionRange &row, const QString &role, double v, const FlowLookups &lookups,
                             int point, int column, double *signal);

// The signal a companion gives for its quantity v: its sensor table for a "热电" signal, else
// linear over its ranges. Fails on a table that cannot be read, a quantity beyond the sensor
// table (then `refusal` names the quantity and the graduation: "…无法计算补偿信号！") or a range
// without a span.
bool CompanionSignal(const CompanionRange &row, double v, const FlowLookups &lookups, double *signal,
                     QString *refusal = nullptr);

// x in t/h (m3/h for a volumetric unit) into the flow unit: × 1000 for "kg", then ÷ 3600 for
// a per-second unit.
double ScaleToFlowUnit(const QString &flowUnit, double x);
// x in MJ/s into the heat unit: ÷ 1000 for "GJ", then × 3600 when perHour and the unit is
// per hour.
double ScaleToHeatUnit(const QString &heatUnit, bool perHour, double x);
// The part of the flow unit before "/" ("t", "kg", "m3").
QString TotalUnit(const QString &flowUnit);
// The number a text converts to, 0 when it does not.
double NumberOrZero(const QString &text);

// The permissible-error text of a class ("0.2" gives "±0.20%"); `current` for any other class.
QString PermissibleErrorText(const QString &jddj, const QString &current);

// The seventeen composition cells (mole per cent, in the record's order "CO2" … "O2") as an
// AGA 8 composition of fractions. A blank cell counts 0, but a composition must be there: every
// cell blank, a text that is not a number, a negative share or shares that do not sum to 100 %
// (within the tolerance of the composition check, ±0.001 %) stop with a message naming the
// composition table (field "szwd_sublljs5", column the component where there is one).
inline constexpr int kGasComponents = 17;
inline const QString kGasTable = QStringLiteral("szwd_sublljs5");
extern const char *const kGasComponentNames[kGasComponents];
Outcome CompositionFromCells(const QStringList &cells, aga8::Composition *x);
// "天然气组分“CH4”的值“x”不是有效的数字！": a share that is no number, as the composition
// refuses it (component counted from 0).
QString CompositionNotANumber(int component, const QString &text);
// Which cells of the composition grid hold numbers (row 1, a column a component after the
// title column): a save refuses any other text there in the words above.
gridtexts::NumberCells CompositionNumberCells();

// --- what a computation names when it stops -----------------------------------------------

// A field of the record as the operator finds it: "基本信息的“差压上限”", "工作状态参数的
// “压力补偿”", "累积流量的“积算时间”".
QString FieldName(const TotalizerFields &f, const QString &field);
// The two ends of a range typed in two fields (scxh1 and scxh2, bssrxx and bssrsx), each a
// number; else `message` at the first that is not, followed, for a text that is no number, by
// the field's name and the text quoted.
Outcome ReadRangeFields(const TotalizerFields &f, std::pair<const char *, const char *> fields, const QString &message,
                        double *low, double *high);
// A refusal about a field; a field of "基本信息" brings that page forward.
Outcome FieldRefusal(const QString &message, const QString &field);
// The text of a field the computations name (empty for another).
QString FieldText(const TotalizerFields &f, const QString &field);
// The number a field holds; blank or not a number stops with a message naming the field
// (which the editor then shows).
Outcome ReadField(const TotalizerFields &f, const QString &field, double *value);

// A property of the medium at a state (a pressure or supply temperature first, a temperature
// or return temperature second), or why the routine has none: `secondInput` tells which input
// lies outside the routine's range (the first when the pair does, as in region 3).
struct StateProperty {
    double value = 0;
    bool ok = false;
    bool secondInput = false;
    // Inside the routine's range but no value found for the state (AGA 8's density bracket
    // holds no solution, as for natural gas above about 60 MPa): not "outside the range".
    bool noSolution = false;
    QString source; // the routine as a message names it
};
// Densities (kg/m3): IAPWS-IF97; the steam tables (p = 0 saturated at t, t = 0 saturated at p,
// else superheated); superheated steam by IF97, else by the tables; the water tables;
// natural gas by AGA 8 (t in ℃).
StateProperty If97DensityAt(const FlowLookups &lookups, double p, double t);
StateProperty SteamTableDensityAt(const FlowLookups &lookups, double p, double t);
// Superheated steam looks in the tables at (tableP, tableT), which the accumulated tests choose
// by the compensation mode.
StateProperty SuperheatedDensityAt(const FlowLookups &lookups, double p, double t, double tableP, double tableT);
StateProperty WaterTableDensityAt(const FlowLookups &lookups, double p, double t);
StateProperty NaturalGasDensityAt(const FlowLookups &lookups, const aga8::Composition &x, double t, double p);
// Enthalpies (kJ/kg) from the steam and the water tables; the heat coefficient of a supply and
// a return temperature.
StateProperty SteamTableEnthalpyAt(const FlowLookups &lookups, double p, double t);
StateProperty WaterTableEnthalpyAt(const FlowLookups &lookups, double p, double t);
StateProperty HeatCoefficientAt(const FlowLookups &lookups, double supply, double ret);
// "第1点的“压力值”“600”超出水和水蒸气物性（IAPWS-IF97）的计算范围（压力 600.101325 MPa，
// 温度 90 ℃），无法求得密度！": the input's name and text, the state as the routine took it.
// For a state inside the range without a solution: "第1点的“压力值”“100”：天然气物性（AGA 8）
// 在该状态（压力 100.101325 MPa，温度 20 ℃）下求不出密度！"
QString NoValueMessage(const QString &inputName, const QString &inputText, const StateProperty &property,
                       const QString &state, const QString &quantity);
// "压力 p MPa，温度 t ℃" and "供温 s ℃，回温 r ℃".
QString PressureTemperatureText(double p, double t);
QString SupplyReturnText(double supply, double ret);

// Why a standard flow has no value for the flow signal x, named by `signalName`: a vortex
// meter's coefficient of 0, an orifice's negative differential pressure or a signal below its
// range.
Outcome FlowFormulaFault(const TotalizerFields &f, double k, double jdff, double x, double lo,
                         const QString &signalName, const Outcome &atSignal);

// The flow-coefficient dialog. Formula one (orifice): K = Qmax / √(Δp × ρ × 1000).
Outcome OrificeCoefficient(double dp, double density, double qmax, double *k);
// Formula two (orifice, reference): K = π × (√2 / 4) × d² × C × ε / √(1 − β⁴) × 3.6.
Outcome OrificeReferenceCoefficient(double c, double epsilon, double d, double pi, double beta, double *k);
// Formula three (vortex), any one from the other two: f = Q × K / 3600.
double VortexFrequency(double q, double k);
Outcome VortexFlow(double f, double k, double *q);
Outcome VortexCoefficient(double f, double q, double *k);

} // namespace flow
