// The process recorder's derivation: every figure its buttons write, worked from the record as
// a save stores it by the same pieces the buttons use (recorder_math.h).
#include "recorder_math.h"

#include "numtext.h"
#include "publicfun.h"

namespace recorder {

// The derivation's own pieces, named apart from the editor's batch mates.
namespace derived {

// A point of a part as the record holds it: the point and its six readings in the order of
// BlockErrors ("—" read as the point).
struct HeldPoint {
    int row = 0;
    double p = 0;
    double readings[6] = {};
};

// The points of a part, and what its readings allow the computation: blank readings, typed
// ones, texts that are no number.
struct HeldPart {
    QList<HeldPoint> points;
    bool unreadable = false; // a point or reading that is no number
    bool blank = false;      // a reading not taken
    bool typed = false;      // a reading other than "—"
};

HeldPart ReadPart(const derivation::StoredRecord &record, const QString &table)
{
    static const char *const columns[6] = {"xz11", "xz21", "xz31", "xz12", "xz22", "xz32"};
    HeldPart part;
    for (int r = 0; r < record.rowCount(table); ++r) {
        const QString point = record.cell(table, r, QStringLiteral("bzz")).trimmed();
        if (point.isEmpty())
            continue; // a block without a point is not kept
        HeldPoint held;
        held.row = r;
        if (!ParseDecimal(point, &held.p)) {
            part.unreadable = true;
            continue;
        }
        for (int i = 0; i < 6; ++i) {
            const QString reading = record.cell(table, r, QString::fromLatin1(columns[i])).trimmed();
            if (reading == kNoStroke) {
                held.readings[i] = held.p;
            } else if (reading.isEmpty()) {
                part.blank = true;
            } else {
                part.typed = true;
                if (!ParseDecimal(reading, &held.readings[i]))
                    part.unreadable = true;
            }
        }
        part.points << held;
    }
    return part;
}

} // namespace derived

derivation::Figures DeriveFigures(const derivation::StoredRecord &record, const DerivationInputs &inputs)
{
    const QString kReadingPage = QStringLiteral("指示、记录部分");
    const QString kAlarmPage = QStringLiteral("位式控制");
    const QString kCompute = QStringLiteral("误差计算");
    derivation::Figures figures;
    const QString format = ValueFormat(record.field(QStringLiteral("scz8")));
    const auto fieldFigure = [&figures](const char *column, const QString &value, const QString &button,
                                        const QString &page) {
        figures << derivation::Figure{{QString(), -1, QString::fromLatin1(column)}, value, button, page};
    };

    // The allowances from the permissible-error table.
    Allowances allowances;
    const AllowanceFields allowanceFields{record.field(QStringLiteral("lc0")), record.field(QStringLiteral("lc1")),
                                          record.field(QStringLiteral("sfsj")), record.field(QStringLiteral("jddj")),
                                          record.field(QStringLiteral("jdff"))};
    // Without the table's row for the type and class the allowances are typed by hand: nothing
    // is said of them. With it, a range the computation refuses (not running upwards) leaves
    // none.
    bool tabled = false;
    for (const AllowanceRow &row : inputs.allowanceRows)
        tabled = tabled || (row.lx == allowanceFields.jdff.trimmed() && row.jddj == allowanceFields.jddj.trimmed());
    double number = 0;
    bool given = tabled && !IsBlank(allowanceFields.sfsj);
    for (const QString &text : {allowanceFields.lc0, allowanceFields.lc1, allowanceFields.jddj})
        given = given && ParseDecimal(text.trimmed(), &number);
    if (given) {
        if (!ComputeRecorderAllowances(allowanceFields, inputs.allowanceRows, &allowances).ok)
            allowances = Allowances{};
        const QString button = QStringLiteral("计算");
        const QString page = QStringLiteral("结论及其它信息");
        fieldFigure("zdyxwc", allowances.zdyxwc, button, page);
        fieldFigure("bd0", allowances.bd0, button, page);
        fieldFigure("lmd", allowances.lmd, button, page);
        fieldFigure("bd1", allowances.bd1, button, page);
    }

    // The two parts of the reading page, computed together.
    const Part parts[2] = {Part::Indication, Part::Recording};
    const QString tables[2] = {QStringLiteral("r_temp"), QStringLiteral("r_temp3")};
    const derived::HeldPart held[2] = {derived::ReadPart(record, tables[0]), derived::ReadPart(record, tables[1])};
    // Before any reading is typed the points are set again; after, 误差计算 works their values
    // afresh and keeps the readings.
    const QString pointsButton = held[0].typed || held[1].typed ? kCompute : QStringLiteral("检定点设定");
    // A point beyond the graduation's table, or a graduation without one, has no nominal value
    // and stops the computation.
    bool lookedUp = true;
    for (int k = 0; k < 2; ++k)
        for (const derived::HeldPoint &p : held[k].points) {
            bool ok = true;
            const double value = inputs.referenceValue ? inputs.referenceValue(p.p, &ok) : 0;
            lookedUp = lookedUp && ok;
            figures << derivation::Figure{{tables[k], p.row, QStringLiteral("dlz")},
                                          inputs.referenceValue && ok ? ElectricalValueText(parts[k], value) : QString(),
                                          pointsButton, kReadingPage};
        }
    const bool anyPoint = !held[0].points.isEmpty() || !held[1].points.isEmpty();
    if (anyPoint && !held[0].unreadable && !held[1].unreadable) {
        // The computation refuses while a reading is blank or a nominal value is not found: then
        // no result stands anywhere.
        const bool complete = !held[0].blank && !held[1].blank && lookedUp;
        const char *const summaries[2][2] = {{"sjzdwc", "sz7"}, {"xszbdl", "sz6"}};
        for (int k = 0; k < 2; ++k) {
            PartLargest largest;
            for (const derived::HeldPoint &p : held[k].points) {
                QString errorText, hysteresisText;
                if (complete) {
                    double error = 0, hysteresis = 0;
                    BlockErrors(p.p, p.readings, &error, &hysteresis);
                    errorText = FormatFloat(format, error);
                    hysteresisText = FormatFloat(format, hysteresis);
                    largest.take(errorText, hysteresisText);
                }
                figures << derivation::Figure{{tables[k], p.row, QStringLiteral("wc")}, errorText, kCompute, kReadingPage}
                        << derivation::Figure{{tables[k], p.row, QStringLiteral("hcwc")}, hysteresisText, kCompute,
                                              kReadingPage};
            }
            fieldFigure(summaries[k][0], complete ? GeneralNumberText(largest.error) : QString(), kCompute, kReadingPage);
            fieldFigure(summaries[k][1], complete ? GeneralNumberText(largest.hysteresis) : QString(), kCompute,
                        kReadingPage);
        }
    }

    // The alarm page: the allowances from its fields, the actual values from the switching values.
    const QString alarm = QStringLiteral("r_temp1");
    AlarmAllowances alarmAllowances;
    const AlarmFields alarmFields{record.field(QStringLiteral("jdff")), record.field(QStringLiteral("fbl")),
                                  record.field(QStringLiteral("zdyxwc")), inputs.allowanceForm};
    if (!ReadAlarmAllowances(alarmFields, &alarmAllowances).ok)
        return figures;
    struct SetPoint {
        int row;
        double s, upper, lower;
    };
    QList<SetPoint> setPoints;
    bool blank = false;
    for (int r = 0; r < record.rowCount(alarm); ++r) {
        const QString sdd = record.cell(alarm, r, QStringLiteral("sdd")).trimmed();
        if (sdd.isEmpty())
            continue;
        SetPoint point{r, 0, 0, 0};
        const QString upper = record.cell(alarm, r, QStringLiteral("qhz1")).trimmed();
        const QString lower = record.cell(alarm, r, QStringLiteral("qhz2")).trimmed();
        if (!ParseDecimal(sdd, &point.s))
            return figures;
        for (const auto &[text, value] : {std::pair{upper, &point.upper}, std::pair{lower, &point.lower}}) {
            if (text.isEmpty())
                blank = true;
            else if (!ParseDecimal(text, value))
                return figures;
        }
        setPoints << point;
    }
    for (const SetPoint &p : setPoints) {
        AlarmActuals results;
        if (!blank)
            results = AlarmActualsOf(p.s, p.upper, p.lower, format);
        const auto cell = [&](const char *column, const QString &value) {
            figures << derivation::Figure{{alarm, p.row, QString::fromLatin1(column)}, blank ? QString() : value, kCompute,
                                          kAlarmPage};
        };
        cell("wc", alarmAllowances.setPoint);
        cell("sjmaxz1", results.setPointError);
        cell("yxwc", alarmAllowances.switching);
        cell("sjmaxz2", results.switchingDifference);
    }
    return figures;
}

} // namespace recorder
