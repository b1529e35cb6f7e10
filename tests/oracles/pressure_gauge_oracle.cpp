// JJG 49 / JJG 52 pressure gauges (压力检定), by the rules as the record keeps them. Worked here
// from the stored record alone, apart from the program's computations.
//
// - 计算: jddj = "±" + the class's percentage (1.0级 1.6, 1.6(1.5)级 2.5, 2.5级 4, 4.0级 4, the
//   precision classes their own number; "级" added when the class lacks it) of the span
//   V = |lc1 − lc0|, shortest text, + the unit; needs the device type, an ordinary gauge's stop
//   pin, the class, both limits (numbers, V not 0) and the unit.
// - The grid the device type shows: a precision gauge (精密压力表) the rows of szwd_subyljd4 with
//   the cycles sz4, any other type the rows of szwd_subyljd1, in two pointers when 双针双管 is
//   ticked. Values at the format xh1 ("0.00" when blank).
//   Single pointer: error U − S, replaced by D − S when larger in magnitude; hysteresis |U − D|
//   ("—" is S). Duplex: the largest of U − S, D − S, U' − S, D' − S (the earlier on a tie), the
//   larger hysteresis of the two pointers, the larger pointer difference of the two directions.
//   Precision: the errors cycle 1 rising, falling, …, the falling one of cycle 1 winning a tie
//   with its rising one and later ones replacing only when larger; the largest |rising −
//   falling|; the mean of the readings. A point with a reading missing has them blank.
// - 获取, once every point has its readings: allowance A (lower %) up to 90 % of V, B (upper %)
//   above (precision: A for errors and hysteresis), taps against B; each value judged unrounded,
//   reported as the grid shows it; the zero point, the error, the hysteresis (ordinary gauges
//   report the failing value, precision gauges the largest), the taps (largest), and the set
//   points (the last failing one, its largest deviation or differential by sign) in the
//   failed items.
// - The set points: U − S, D − S, |U − D| against jddj's number, "不合格" when one is over.
#include "pressure_oracles.h"

namespace pressure_gauge_oracle {

using namespace pressure_oracles;

const QString kOrdinaryTable = QStringLiteral("szwd_subyljd1");
const QString kPrecisionTable = QStringLiteral("szwd_subyljd4");
const QString kSetPointTable = QStringLiteral("szwd_sub2");

struct Percent {
    double mpe = 0, lower = 0, upper = 0;
};

std::optional<Percent> ClassOf(QString sfsj)
{
    if (!sfsj.contains(QStringLiteral("级")) && !Blank(sfsj))
        sfsj += QStringLiteral("级");
    const QList<std::pair<QString, Percent>> table{
        {"1.0级", {1.6, 1.0, 1.6}},    {"1.6(1.5)级", {2.5, 1.6, 2.5}}, {"2.5级", {4, 2.5, 4}},
        {"4.0级", {4, 4, 4}},          {"0.1级", {0.1, 0.1, 0.1}},      {"0.16级", {0.16, 0.16, 0.16}},
        {"0.25级", {0.25, 0.25, 0.25}}, {"0.4级", {0.4, 0.4, 0.4}},     {"0.6级", {0.6, 0.6, 0.6}}};
    for (const auto &[name, percent] : table)
        if (name == sfsj)
            return percent;
    return std::nullopt;
}

// A reading: a number, or "—" where it stands for the standard; nullopt when missing (blank),
// and `bad` set when it is text that is no number.
std::optional<double> Reading(const QString &text, double standard, bool dashAllowed, bool *bad)
{
    if (Blank(text))
        return std::nullopt;
    if (dashAllowed && text.trimmed() == QStringLiteral("—"))
        return standard;
    const auto value = oracle::Number(text);
    if (!value)
        *bad = true;
    return value;
}

// One point worked: its place, its standard, error, hysteresis and third figure (pointer
// difference or mean), and its taps in the order they are judged.
struct Point {
    int row = -1;
    double standard = 0, error = 0, hysteresis = 0, third = 0;
    QList<QString> taps;
};

// A row is a point (Worked), a point with a reading missing, one holding text that is no number,
// or no point at all (nothing typed in it).
enum class State { Worked, Missing, Bad, None };

State WorkOrdinary(const oracle::Stored &s, int r, bool duplex, Point *p)
{
    const auto cell = [&](const char *column) { return s.cell(kOrdinaryTable, r, QLatin1String(column)); };
    bool bad = false;
    QStringList typed{"xz11", "xz12", "xz21", "xz22"};
    if (duplex)
        typed << "xz31" << "xz32" << "xz41" << "xz42";
    if (Blank(cell("bzz"))) {
        for (const QString &column : typed)
            if (!Blank(s.cell(kOrdinaryTable, r, column)))
                return State::Missing;
        return State::None;
    }
    const auto standard = oracle::Number(cell("bzz"));
    if (!standard)
        return State::Bad;
    const double S = *standard;
    const auto U = Reading(cell("xz11"), S, true, &bad), D = Reading(cell("xz12"), S, true, &bad);
    std::optional<double> U2, D2;
    if (duplex) {
        U2 = Reading(cell("xz31"), S, true, &bad);
        D2 = Reading(cell("xz32"), S, true, &bad);
    }
    // A single pointer's taps must be numbers, blank or "—" for its errors to be worked; they
    // take no part in them.
    QStringList tapColumns{"xz21", "xz22"};
    if (duplex)
        tapColumns << "xz41" << "xz42";
    for (const QString &column : tapColumns) {
        const QString t = s.cell(kOrdinaryTable, r, column);
        if (!duplex && !Blank(t) && t.trimmed() != QStringLiteral("—") && !oracle::Number(t))
            bad = true;
        p->taps << t;
    }
    if (bad)
        return State::Bad;
    if (!U || !D || (duplex && (!U2 || !D2)))
        return State::Missing;
    p->row = r;
    p->standard = S;
    if (!duplex) {
        p->error = Larger(*D - S, *U - S) ? Decimal(*D - S) : Decimal(*U - S);
        p->hysteresis = Decimal(std::fabs(*U - *D));
        return State::Worked;
    }
    double error = *U - S;
    for (double e : {*D - S, *U2 - S, *D2 - S})
        if (Larger(e, error))
            error = e;
    double hysteresis = std::fabs(*U - *D);
    if (Larger(*U2 - *D2, hysteresis))
        hysteresis = std::fabs(*U2 - *D2);
    double difference = std::fabs(*U - *U2);
    if (Larger(*D - *D2, difference))
        difference = std::fabs(*D - *D2);
    p->error = Decimal(error);
    p->hysteresis = Decimal(hysteresis);
    p->third = Decimal(difference);
    return State::Worked;
}

State WorkPrecision(const oracle::Stored &s, int r, int n, Point *p)
{
    // A row without its standard is no point of a precision gauge.
    if (Blank(s.cell(kPrecisionTable, r, "bzz")))
        return State::None;
    const auto standard = oracle::Number(s.cell(kPrecisionTable, r, "bzz"));
    if (!standard)
        return State::Bad;
    const double S = *standard;
    double readings[6] = {S, S, S, S, S, S};
    bool missing = false, bad = false;
    for (int c = 1; c <= n; ++c)
        for (int d = 1; d <= 2; ++d) {
            const auto v = Reading(s.cell(kPrecisionTable, r, QStringLiteral("xz1%1%2").arg(c).arg(d)), S, false, &bad);
            if (!v)
                missing = true;
            else
                readings[2 * (c - 1) + d - 1] = *v;
        }
    if (bad)
        return State::Bad;
    if (missing)
        return State::Missing;
    double error = Larger(readings[0] - S, readings[1] - S) ? readings[0] - S : readings[1] - S;
    for (int i = 2; i < 6; ++i)
        if (Larger(readings[i] - S, error))
            error = readings[i] - S;
    double hysteresis = 0, sum = 0;
    for (int c = 0; c < n; ++c) {
        if (Above(std::fabs(readings[2 * c] - readings[2 * c + 1]), hysteresis))
            hysteresis = std::fabs(readings[2 * c] - readings[2 * c + 1]);
        sum += readings[2 * c] + readings[2 * c + 1];
    }
    p->row = r;
    p->standard = S;
    p->error = Decimal(error);
    p->hysteresis = Decimal(hysteresis);
    p->third = Decimal(sum / (2 * n));
    // Taps cycle by cycle, the falling one before the rising one (gathered by the verdict).
    return State::Worked;
}

// One value of a judged item.
struct Value {
    double value = 0;
    QString text;
    double allowance = 0;
};

struct Judged {
    QString largest = QStringLiteral("0");
    std::optional<Value> worst;
};

Judged Judge(const QList<Value> &values)
{
    Judged out;
    std::optional<Value> largest;
    for (const Value &v : values) {
        if (!largest || Larger(v.value, largest->value))
            largest = v;
        if (Above(std::fabs(v.value), v.allowance) && (!out.worst || Larger(v.value, out.worst->value)))
            out.worst = v;
    }
    if (largest)
        out.largest = largest->text;
    return out;
}

oracle::Figures Figures(const oracle::Stored &s)
{
    oracle::Figures out;
    const QString jdff = s.field("jdff"), lcdw = s.field("lcdw"), jddj = s.field("jddj");
    const bool precision = jdff == QStringLiteral("精密压力表");
    const bool duplex = !precision && Ticked(s.field("szsg"));
    const QString mask = Blank(s.field("xh1")) ? QStringLiteral("0.00") : s.field("xh1").trimmed();
    const auto lc0 = oracle::Number(s.field("lc0")), lc1 = oracle::Number(s.field("lc1"));
    const std::optional<Percent> percent = ClassOf(s.field("sfsj"));
    const bool stopPinGiven = precision || !Blank(s.field("sz0"));
    const double V = lc0 && lc1 ? std::fabs(*lc1 - *lc0) : 0;
    const bool ranged = percent && lc0 && lc1 && Above(V, 0);

    // 计算
    if (!Blank(jdff) && (jdff != QStringLiteral("普通压力表") || !Blank(s.field("sz0"))) && ranged && !Blank(lcdw))
        out << oracle::Expected{{}, -1, "jddj", QStringLiteral("±") + Shortest(V * percent->mpe / 100) + lcdw};

    // 误差计算 of the indication page.
    const QString table = precision ? kPrecisionTable : kOrdinaryTable;
    const QString sz4 = s.field("sz4").trimmed();
    const int n = sz4 == QStringLiteral("2") ? 2 : sz4 == QStringLiteral("3") ? 3 : 1;
    QList<Point> points;
    bool everyPoint = true;
    for (int r = 0; r < s.rows(table); ++r) {
        Point p;
        const State state = precision ? WorkPrecision(s, r, n, &p) : WorkOrdinary(s, r, duplex, &p);
        QStringList columns = precision ? QStringList{"hcwc", "szcz", "wc"} : QStringList{"wc", "hcwc"};
        if (duplex)
            columns << "szcz";
        if (state == State::None)
            continue;
        if (state == State::Bad) {
            everyPoint = false;
            continue;
        }
        if (state == State::Missing) {
            everyPoint = false;
            for (const QString &column : columns)
                out << oracle::Expected{table, r, column, QString()};
            continue;
        }
        points << p;
        const QHash<QString, double> values{{"wc", p.error},
                                            {"hcwc", p.hysteresis},
                                            {"szcz", p.third}};
        for (const QString &column : columns)
            out << oracle::Expected{table, r, column, oracle::AtFormat(values.value(column), mask)};
    }

    // 误差计算 of the set points, against jddj in the range's unit.
    const std::optional<double> allowance = Allowance(jddj, lcdw);
    QString setPointLine;
    bool setPointsJudged = true;
    for (int r = 0; r < s.rows(kSetPointTable); ++r) {
        const QString sdd = s.cell(kSetPointTable, r, "sdd"), up = s.cell(kSetPointTable, r, "qhz1"),
                      down = s.cell(kSetPointTable, r, "qhz2");
        if (Blank(sdd))
            continue;
        const auto S = oracle::Number(sdd), U = oracle::Number(up), D = oracle::Number(down);
        const bool complete = !Blank(up) && !Blank(down);
        if (complete && !allowance)
            setPointsJudged = false;
        if (!allowance || !S || (!Blank(up) && !U) || (!Blank(down) && !D)) {
            if (complete)
                setPointsJudged = false;
            continue;
        }
        if (!complete) {
            for (const char *column : {"sjmaxz1", "sjmaxz2", "wc", "yxwc"})
                out << oracle::Expected{kSetPointTable, r, column, QString()};
            continue;
        }
        const double rising = Decimal(*U - *S), falling = Decimal(*D - *S), differential = Decimal(std::fabs(*U - *D));
        const bool failed = Above(std::fabs(rising), *allowance) || Above(std::fabs(falling), *allowance)
                            || Above(differential, *allowance);
        out << oracle::Expected{kSetPointTable, r, "sjmaxz1", oracle::AtFormat(rising, mask)}
            << oracle::Expected{kSetPointTable, r, "sjmaxz2", oracle::AtFormat(falling, mask)}
            << oracle::Expected{kSetPointTable, r, "wc", oracle::AtFormat(differential, mask)}
            << oracle::Expected{kSetPointTable, r, "yxwc", failed ? QStringLiteral("不合格") : QStringLiteral("合格")};
        if (failed) {
            double largest = 0;
            bool first = true;
            for (double v : {rising, falling, differential}) {
                const double shown = oracle::AtFormat(v, mask).toDouble();
                if (first || Above(shown, largest))
                    largest = shown;
                first = false;
            }
            setPointLine = QStringLiteral("设定点偏差或切换差允许：") + jddj + QStringLiteral("，实际：") + Shortest(largest)
                           + lcdw + QStringLiteral(";\r\n");
        }
    }

    // 获取: once every point has its readings and the record gives the allowances.
    if (!stopPinGiven || !ranged || !everyPoint || points.isEmpty() || !setPointsJudged)
        return out;
    const double A = V * percent->lower / 100, B = V * percent->upper / 100;
    QList<Value> zero, errors, hysteresis, taps;
    bool tapsRead = true;
    const auto tap = [&](const QString &typed) {
        if (Blank(typed) || typed.trimmed() == QStringLiteral("—"))
            return;
        const auto v = oracle::Number(typed);
        if (!v) {
            tapsRead = false;
            return;
        }
        taps << Value{*v, Padded(typed, mask), B};
    };
    for (const Point &p : points) {
        const double allowance = precision || !Above(p.standard / V, 0.9) ? A : B;
        const QString errorText = oracle::AtFormat(p.error, mask);
        if (std::llround(p.standard * 1e10) == 0)
            zero << Value{p.error, errorText, A};
        errors << Value{p.error, errorText, allowance};
        hysteresis << Value{p.hysteresis, oracle::AtFormat(p.hysteresis, mask), allowance};
        if (!precision)
            for (const QString &typed : p.taps)
                tap(typed);
    }
    if (precision)
        for (int i = 1; i <= n; ++i)
            for (const Point &p : points) {
                tap(s.cell(kPrecisionTable, p.row, QStringLiteral("xz2%1%2").arg(i).arg(2)));
                tap(s.cell(kPrecisionTable, p.row, QStringLiteral("xz2%1%2").arg(i).arg(1)));
            }
    if (!tapsRead)
        return out;

    QString bhgxm;
    QString zdyxwc, scz3;
    for (const Value &z : zero) {
        const bool failed = Above(std::fabs(z.value), z.allowance);
        zdyxwc = failed ? QStringLiteral("不合格") : QStringLiteral("合格");
        scz3 = z.text;
        if (failed)
            bhgxm += FailedLine(QStringLiteral("零位误差"), Shortest(z.allowance), z.text, lcdw);
    }
    if (!zero.isEmpty())
        out << oracle::Expected{{}, -1, "zdyxwc", zdyxwc} << oracle::Expected{{}, -1, "scz3", scz3};
    const auto item = [&](const QList<Value> &values, const QString &label, bool reportFailing, const char *value,
                          const char *verdict) {
        const Judged j = Judge(values);
        out << oracle::Expected{{}, -1, value, j.worst && reportFailing ? j.worst->text : j.largest}
            << oracle::Expected{{}, -1, verdict, j.worst ? QStringLiteral("不合格") : QStringLiteral("合格")};
        if (j.worst)
            bhgxm += FailedLine(label, Shortest(j.worst->allowance), j.worst->text, lcdw);
    };
    item(errors, QStringLiteral("示值误差"), !precision, "scz0", "sz6");
    item(hysteresis, QStringLiteral("回程误差"), !precision, "scz1", "sz7");
    item(taps, QStringLiteral("轻敲位移"), false, "scz2", "sz3");
    // A blank failed-items text beside verdicts says that nothing failed.
    oracle::Expected items{{}, -1, "bhgxm", bhgxm + setPointLine};
    items.blankStands = Blank(s.field("sz6")) && Blank(s.field("sz7")) && Blank(s.field("sz3"));
    out << items;
    return out;
}

QK_ORACLE(QStringLiteral("压力检定"), (QStringList{kOrdinaryTable, kPrecisionTable, kSetPointTable}), Figures);

} // namespace pressure_gauge_oracle
