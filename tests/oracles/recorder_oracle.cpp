// The process recorder (JJG 74, record kind "工业过程"): the allowances, the indication and
// recording parts and the alarm set points as the regulation's working gives them from the
// record as stored.
//
// Allowances, from the shipped permissible-error table gygcwc (the row of the device type jdff
// and the class jddj, zs and jl in percent of the span lc1 − lc0): indication allowance ±zs·span/100,
// recording allowance ±jl·span/100; a first verification (sfsj "是") allows the hysteresis
// zs·span/200 (indication) and zs·span/100 (recording), a later one zs·span·0.008 and jl·span·0.008;
// values in general form. Without the table's row they are typed by hand and nothing is said;
// with it, a range not running upwards gives none (blank).
//
// Each point p of a part (szwd_subgygc1 indication, szwd_subgygc3 recording): its nominal
// electrical value from the graduation's table (three decimals on the indication part, general
// form on the recording part; none for an electrical signal); with its readings (rising xz11,
// xz21, xz31, falling xz12, xz22, xz32, "—" a stroke not taken that counts as p): the basic error,
// the deviation p − x of largest size taken in that order (a later one only when strictly larger),
// and the hysteresis |(x11 − x12) + (x21 − x22) + (x31 − x32)|/3, in the value format. Each part's
// largest basic error (by size, the earlier winning a tie) and largest hysteresis, read from the
// written figures, from 0, in general form: sjzdwc and sz7 (indication), xszbdl and sz6
// (recording). These stand only while every point of both parts has its six readings and its
// nominal value (a point beyond the graduation's table, or a graduation without one, has none,
// and its value is blank): else they are blank.
//
// Each set point s with its upper and lower switching values u, l (szwd_sub2): the actual
// set-point error (u + l)/2 − s and switching difference |u − l| in the value format; the
// allowances from MPE, the size of the indication allowance zdyxwc: ±MPE and MPE for a digital
// instrument (jdff "数字指示") or a scale (fbl) longer than 140 mm, otherwise ±2·MPE and 1.5·MPE,
// in general form. Blank while a switching value is blank.
#include "dblink.h"
#include "graduation_tables.h"
#include "instrument_oracle.h"
#include "oracle.h"

#include <QSqlQuery>

#include <cmath>

namespace oracle::recorder {

const QString kIndication = QStringLiteral("szwd_subgygc1");
const QString kRecording = QStringLiteral("szwd_subgygc3");
const QString kAlarm = QStringLiteral("szwd_sub2");
const QString kNoStroke = QStringLiteral("—");

void Allowances(const Stored &record, Figures *out)
{
    using instruments::General;
    const std::optional<double> lc0 = Number(record.field(QStringLiteral("lc0")));
    const std::optional<double> lc1 = Number(record.field(QStringLiteral("lc1")));
    const QString sfsj = record.field(QStringLiteral("sfsj")).trimmed();
    const QString jddj = record.field(QStringLiteral("jddj")).trimmed();
    const QString jdff = record.field(QStringLiteral("jdff")).trimmed();
    if (!lc0 || !lc1 || sfsj.isEmpty() || !Number(jddj) || jdff.isEmpty())
        return;
    QSqlQuery q(dm->ADOC);
    q.prepare(QStringLiteral("select zs, jl from gygcwc where lx = ? and jddj = ? order by id"));
    q.addBindValue(jdff);
    q.addBindValue(jddj);
    if (!q.exec())
        return;
    while (q.next()) {
        if (q.value(0).isNull() || q.value(1).isNull())
            continue;
        const double zs = q.value(0).toDouble(), jl = q.value(1).toDouble();
        const double span = *lc1 - *lc0;
        if (!(span > 0)) {
            for (const char *column : {"zdyxwc", "bd0", "lmd", "bd1"})
                *out << Expected{QString(), -1, QString::fromLatin1(column), QString()};
            return;
        }
        const bool first = sfsj == QStringLiteral("是");
        *out << Expected{QString(), -1, QStringLiteral("zdyxwc"), QStringLiteral("±") + General(zs * span / 100)}
             << Expected{QString(), -1, QStringLiteral("bd0"), QStringLiteral("±") + General(jl * span / 100)}
             << Expected{QString(), -1, QStringLiteral("lmd"), General(first ? zs * span / 200 : zs * span * 0.008)}
             << Expected{QString(), -1, QStringLiteral("bd1"), General(first ? zs * span / 100 : jl * span * 0.008)};
        return;
    }
}

struct Point {
    int row;
    double p;
    double x[6]; // x11, x21, x31, x12, x22, x32
};
struct PartPoints {
    QList<Point> points;
    bool blank = false;
    bool unreadable = false;
};

PartPoints PointsOf(const Stored &record, const QString &table)
{
    const char *const columns[6] = {"xz11", "xz21", "xz31", "xz12", "xz22", "xz32"};
    PartPoints part;
    for (int r = 0; r < record.rows(table); ++r) {
        const QString point = record.cell(table, r, QStringLiteral("bzz"));
        if (point.trimmed().isEmpty())
            continue;
        const std::optional<double> p = Number(point);
        if (!p) {
            part.unreadable = true;
            continue;
        }
        Point held{r, *p, {}};
        for (int i = 0; i < 6; ++i) {
            const QString text = record.cell(table, r, QString::fromLatin1(columns[i])).trimmed();
            const std::optional<double> x = Number(text);
            if (text == kNoStroke)
                held.x[i] = *p;
            else if (text.isEmpty())
                part.blank = true;
            else if (!x)
                part.unreadable = true;
            else
                held.x[i] = *x;
        }
        part.points << held;
    }
    return part;
}

void Parts(const Stored &record, Figures *out)
{
    using instruments::Decimal;
    using instruments::LargerSize;
    const QString format = instruments::FormatOf(record);
    const tables::Graduation graduation = tables::GraduationOf(record.field(QStringLiteral("fdh")));
    const QString tableNames[2] = {kIndication, kRecording};
    const PartPoints parts[2] = {PointsOf(record, kIndication), PointsOf(record, kRecording)};
    bool allFound = true;
    for (int k = 0; k < 2; ++k)
        for (const Point &p : parts[k].points) {
            const std::optional<double> v = graduation.sensor ? tables::ValueAt(graduation, p.p) : std::nullopt;
            allFound = allFound && (v || !graduation.sensor);
            *out << Expected{tableNames[k], p.row, QStringLiteral("dlz"),
                             !v ? QString() : k == 0 ? AtFormat(*v, QStringLiteral("0.000")) : instruments::General(*v)};
        }
    if (parts[0].unreadable || parts[1].unreadable || (parts[0].points.isEmpty() && parts[1].points.isEmpty()))
        return;
    const bool complete = !parts[0].blank && !parts[1].blank && allFound;
    const char *const summaries[2][2] = {{"sjzdwc", "sz7"}, {"xszbdl", "sz6"}};
    for (int k = 0; k < 2; ++k) {
        double largestError = 0, largestHysteresis = 0;
        for (const Point &p : parts[k].points) {
            QString errorText, hysteresisText;
            if (complete) {
                // Deviations in the order x11, x21, x31, x12, x22, x32.
                double error = Decimal(p.p - p.x[0]);
                for (int i = 1; i < 6; ++i)
                    if (LargerSize(p.p - p.x[i], error))
                        error = Decimal(p.p - p.x[i]);
                const double hysteresis =
                    Decimal(std::fabs((p.x[0] - p.x[3]) + (p.x[1] - p.x[4]) + (p.x[2] - p.x[5])) / 3);
                errorText = AtFormat(error, format);
                hysteresisText = AtFormat(hysteresis, format);
                if (LargerSize(errorText.toDouble(), largestError))
                    largestError = errorText.toDouble();
                if (Decimal(hysteresisText.toDouble()) > Decimal(largestHysteresis))
                    largestHysteresis = hysteresisText.toDouble();
            }
            *out << Expected{tableNames[k], p.row, QStringLiteral("wc"), errorText}
                 << Expected{tableNames[k], p.row, QStringLiteral("hcwc"), hysteresisText};
        }
        *out << Expected{QString(), -1, QString::fromLatin1(summaries[k][0]),
                         complete ? instruments::General(largestError) : QString()}
             << Expected{QString(), -1, QString::fromLatin1(summaries[k][1]),
                         complete ? instruments::General(largestHysteresis) : QString()};
    }
}

// The size of the indication allowance: "±0.5", "0.5", "+0.5" or "-0.5", with the record's range
// unit after it or not; nothing for any other text.
std::optional<double> AllowanceSize(const QString &text, const QString &unit)
{
    QString t = text.trimmed();
    if (!unit.trimmed().isEmpty() && t.endsWith(unit.trimmed()))
        t.chop(unit.trimmed().size());
    t = t.trimmed();
    if (t.startsWith(QStringLiteral("±")))
        t = t.mid(1);
    const std::optional<double> v = Number(t);
    if (!v)
        return std::nullopt;
    return std::fabs(*v);
}

void SetPoints(const Stored &record, Figures *out)
{
    using instruments::General;
    const QString format = instruments::FormatOf(record);
    const bool digital = record.field(QStringLiteral("jdff")).trimmed() == QStringLiteral("数字指示");
    std::optional<double> scale;
    if (!digital) {
        scale = Number(record.field(QStringLiteral("fbl")));
        if (!scale)
            return;
    }
    const std::optional<double> mpe =
        AllowanceSize(record.field(QStringLiteral("zdyxwc")), record.field(QStringLiteral("lcdw")));
    if (!mpe)
        return;
    const bool fine = digital || instruments::Decimal(*scale) > 140;
    const QString setPointAllowance = QStringLiteral("±") + General(fine ? *mpe : 2 * *mpe);
    const QString switchingAllowance = General(fine ? *mpe : 1.5 * *mpe);
    struct Row {
        int row;
        double s, u, l;
    };
    QList<Row> rows;
    bool blank = false;
    for (int r = 0; r < record.rows(kAlarm); ++r) {
        const QString sdd = record.cell(kAlarm, r, QStringLiteral("sdd"));
        if (sdd.trimmed().isEmpty())
            continue;
        const std::optional<double> s = Number(sdd);
        const QString upper = record.cell(kAlarm, r, QStringLiteral("qhz1"));
        const QString lower = record.cell(kAlarm, r, QStringLiteral("qhz2"));
        if (!s || (!upper.trimmed().isEmpty() && !Number(upper)) || (!lower.trimmed().isEmpty() && !Number(lower)))
            return;
        blank = blank || upper.trimmed().isEmpty() || lower.trimmed().isEmpty();
        rows << Row{r, *s, Number(upper).value_or(0), Number(lower).value_or(0)};
    }
    for (const Row &r : rows) {
        const auto at = [&](const char *column, const QString &value) {
            *out << Expected{kAlarm, r.row, QString::fromLatin1(column), blank ? QString() : value};
        };
        at("wc", setPointAllowance);
        at("sjmaxz1", AtFormat(instruments::Decimal((r.u + r.l) / 2 - r.s), format));
        at("yxwc", switchingAllowance);
        at("sjmaxz2", AtFormat(instruments::Decimal(std::fabs(r.u - r.l)), format));
    }
}

Figures RecorderFigures(const Stored &record)
{
    Figures out;
    Allowances(record, &out);
    Parts(record, &out);
    SetPoints(record, &out);
    return out;
}

QK_ORACLE(QStringLiteral("工业过程"), (QStringList{kIndication, kAlarm, kRecording}), RecorderFigures);

} // namespace oracle::recorder
