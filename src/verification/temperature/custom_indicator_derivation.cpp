// The custom indicator-controller edition's derivation: every figure its buttons write, worked
// from the record as a save stores it by the computations the buttons run
// (custom_indicator_math.h).
#include "custom_indicator_math.h"

#include "numtext.h"
#include "publicfun.h"
#include "reftables.h"

#include <algorithm>

namespace custom {

// The derivation's own pieces, named apart from the editor's batch mates.
namespace derived {

const QString kCompute = QStringLiteral("误差计算");
const QString kDashText = QStringLiteral("-");

// What a set of cells allows a computation that needs them all: a blank cell, a cell that is no
// number (a "-" reads as its standard or set point).
struct Needed {
    bool blank = false;
    bool unreadable = false;
    bool typed = false;
    void take(const QString &text)
    {
        const QString t = text.trimmed();
        double value = 0;
        if (t.isEmpty())
            blank = true;
        else if (t != kDashText && !ParseDecimal(t, &value))
            unreadable = true;
        if (!t.isEmpty())
            typed = true;
    }
};

void DeriveNominal(const derivation::StoredRecord &record, const std::optional<Correction> &correction,
                   const QString &format, derivation::Figures *figures)
{
    const QString table = QStringLiteral("r_temp");
    const QString page = QStringLiteral("标称电量值法");
    const bool adjusted = record.field(QStringLiteral("bzbclfw")).trimmed() == QStringLiteral("调整后");
    const char *const found[4] = {"w11", "w12", "w21", "w22"};
    const char *const left[4] = {"w31", "w32", "w41", "w42"};
    QList<NominalPointCells> cells;
    QList<int> rows;
    Needed needed, any;
    bool standardsRead = true;
    for (int r = 0; r < record.rowCount(table); ++r) {
        NominalPointCells c;
        c.point = record.cell(table, r, QStringLiteral("jdd"));
        if (IsBlank(c.point))
            continue; // a pair without a point is not kept
        c.standard = record.cell(table, r, QStringLiteral("bzz"));
        const QString standard = c.standard.trimmed();
        double value = 0;
        if (!standard.isEmpty() && standard != kDashText && !ParseDecimal(standard, &value))
            standardsRead = false;
        for (int k = 0; k < 4; ++k) {
            c.readings[k] = record.cell(table, r, QString::fromLatin1(adjusted ? left[k] : found[k]));
            needed.take(c.readings[k]);
            any.take(record.cell(table, r, QString::fromLatin1(found[k])));
            any.take(record.cell(table, r, QString::fromLatin1(left[k])));
        }
        cells << c;
        rows << r;
    }
    if (cells.isEmpty())
        return;
    // Before any reading is typed the points are set again; after, 误差计算 works the
    // required accuracies afresh and keeps the readings.
    const QString pointsButton = any.typed ? kCompute : QStringLiteral("检定点设定");
    const auto figure = [&](int row, const char *column, const QString &value, const QString &button) {
        *figures << derivation::Figure{{table, row, QString::fromLatin1(column)}, value, button, page};
    };
    if (!standardsRead)
        return;
    for (int i = 0; i < cells.size(); ++i) {
        const QString standard = cells.at(i).standard.trimmed();
        double s = 0;
        if (standard != kDashText)
            ParseDecimal(standard, &s);
        figure(rows.at(i), "dlz", RequiredAccuracyText(s, format), pointsButton);
    }
    if (needed.unreadable || !correction)
        return;
    // A reading the graduation's table cannot correct stops the computation like a blank one:
    // no result stands then.
    NominalComputation result;
    const QString title = adjusted ? QStringLiteral("调整后") : QStringLiteral("调整前");
    const bool worked = !needed.blank && ComputeNominal(cells, *correction, format, title, &result).ok;
    if (!worked)
        result = NominalComputation{};
    for (int i = 0; i < cells.size(); ++i) {
        const NominalPointResult p = worked ? result.points.at(i) : NominalPointResult{};
        // The stroke row is the grid's: 3 + 2 × the point's place, or the row below it.
        const int upper = kNominalTitleRows + 2 * i;
        figure(rows.at(i), "wc", p.error, kCompute);
        figure(rows.at(i), "tzz", p.verdict, kCompute);
        figure(rows.at(i), "maxz", p.maximum, kCompute);
        figure(rows.at(i), "ismaxcol", worked ? QString::number(p.upperStroke ? upper : upper + 1) : QString(),
               kCompute);
    }
    *figures << derivation::Figure{{QString(), -1, QStringLiteral("sjzdwc")}, result.maxError, kCompute, page};
}

void DeriveSetPoints(const derivation::StoredRecord &record, const QString &format, derivation::Figures *figures)
{
    const QString table = QStringLiteral("r_temp1");
    const QString page = QStringLiteral("位式控制");
    const int rows = record.rowCount(table);
    // Three rows a set point, one a cycle, as the point setting makes them.
    if (rows == 0 || rows % 3 != 0)
        return;
    bool ok = false;
    const int typedCycles = record.field(QStringLiteral("bzbbh")).trimmed().toInt(&ok);
    const int cycles = ok ? std::clamp(typedCycles, 1, 3) : 3;
    QList<SetPointCycleCells> cells;
    Needed needed;
    for (int k = 0; k < rows / 3; ++k) {
        SetPointCycleCells c;
        c.setPoint = record.cell(table, 3 * k, QStringLiteral("sdd"));
        for (int j = 0; j < 3; ++j) {
            c.upper[j] = record.cell(table, 3 * k + j, QStringLiteral("qhz2"));
            c.lower[j] = record.cell(table, 3 * k + j, QStringLiteral("sjmaxz2"));
            // Beyond the cycles run a blank value counts as the set point.
            if (j < cycles) {
                needed.take(c.upper[j]);
                needed.take(c.lower[j]);
            }
        }
        cells << c;
    }
    const QString jddj = record.field(QStringLiteral("jddj"));
    const QString lc0 = record.field(QStringLiteral("lc0"));
    const QString lc1 = record.field(QStringLiteral("lc1"));
    // The class and the range read first: not given as numbers, nothing is said; a range the
    // computation refuses (not running upwards) leaves no figure, as a blank switching value does.
    double number = 0;
    for (const QString &text : {jddj, lc0, lc1})
        if (!ParseDecimal(text.trimmed(), &number))
            return;
    if (needed.unreadable)
        return;
    SetPointComputation result;
    if (!ComputeSetPoints({}, cycles, jddj, lc0, lc1, format, &result).ok || needed.blank)
        result = SetPointComputation{};
    else if (!ComputeSetPoints(cells, cycles, jddj, lc0, lc1, format, &result).ok)
        return; // a set point typed as no number: refused at its cell
    const auto field = [&](const char *column, const QString &value) {
        *figures << derivation::Figure{{QString(), -1, QString::fromLatin1(column)}, value, kCompute, page};
    };
    for (int k = 0; k < cells.size(); ++k)
        for (int j = 0; j < 3; ++j)
            for (const auto &[column, values] : {std::pair{"wc", &result.errors}, std::pair{"yxwc", &result.differentials}})
                *figures << derivation::Figure{{table, 3 * k + j, QString::fromLatin1(column)}, values->value(k), kCompute,
                                               page};
    field("scz0", result.allowedError);
    field("scz1", result.maxError);
    field("scz2", result.allowedDifferential);
    field("scz3", result.maxDifferential);
}

} // namespace derived

std::optional<Correction> QuietCorrection(const QString &fdh, const QString &ezhi)
{
    double e = 0;
    if (!ParseDecimal(ezhi.trimmed(), &e))
        return std::nullopt;
    const indicator::Sensor sensor = indicator::SensorOf(fdh);
    // A graduation without a table corrects no reading: the button tells why when pressed.
    if (e != 0 && ReferenceTableName(sensor.code, sensor.thermocouple).isEmpty()) {
        using Lookup = Correction::Lookup;
        return Correction(
            e, sensor.code, [](double, double *) { return Lookup::Failed; },
            [](double, double *) { return Lookup::Failed; });
    }
    return Correction(sensor, e);
}

derivation::Figures DeriveFigures(const derivation::StoredRecord &record, const std::optional<Correction> &correction)
{
    derivation::Figures figures;
    const QString format = indicator::ValueFormat(record.field(QStringLiteral("scz8")));
    derived::DeriveNominal(record, correction, format, &figures);
    derived::DeriveSetPoints(record, format, &figures);
    return figures;
}

} // namespace custom
