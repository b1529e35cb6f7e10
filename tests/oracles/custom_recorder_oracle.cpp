// The custom edition of the process recorder (record kind "工业过程定制版"): each point row of
// each channel as the edition's working gives it from the record as stored.
//
// A row (szwd_sub1, with a point jdd; blank or "-" count as 0) has the required accuracy a, the
// larger of 0.002·p and 1.1 on the signed point, written "±" + a in the value format (scz8, "0.00"
// when blank). Its two readings, those 是否调整 (bzbbh) names — as found w11 (up), w21 (down),
// grid columns 3 and 4, or "调整后" as left w31, w41, columns 5 and 6 — "-" counting as p, are
// corrected by e (ezhi) when e is not 0 (the reading's electrical value from the graduation's
// table plus e, turned back into a temperature); each deviation is p minus the corrected
// reading. The error (wc) is the downward deviation when its size exceeds the upward one's, else
// the upward one; ismaxcol is the upward column when the upward size exceeds the downward one,
// else the downward column; tzz "不符合No Pass" when |error| > a, else "符合Pass". These stand only
// while every row's two readings are there: else the error and verdict are blank and ismaxcol
// "0", as they are while a reading lies beyond the graduation's table. e blank or no number
// leaves them unsaid.
#include "graduation_tables.h"
#include "instrument_oracle.h"
#include "oracle.h"

namespace oracle::customrecorder {

const QString kRows = QStringLiteral("szwd_sub1");
const QString kDash = QStringLiteral("-");

Figures CustomRecorderFigures(const Stored &record)
{
    using instruments::Decimal;
    using instruments::LargerSize;
    Figures out;
    const QString format = instruments::FormatOf(record);
    const bool asLeft = record.field(QStringLiteral("bzbbh")).trimmed() == QStringLiteral("调整后");
    const QString up = asLeft ? QStringLiteral("w31") : QStringLiteral("w11");
    const QString down = asLeft ? QStringLiteral("w41") : QStringLiteral("w21");
    const int upColumn = asLeft ? 5 : 3;

    struct Row {
        int row;
        double p;
        QString readings[2];
    };
    QList<Row> rows;
    for (int r = 0; r < record.rows(kRows); ++r) {
        const QString point = record.cell(kRows, r, QStringLiteral("jdd")).trimmed();
        if (point.isEmpty())
            continue;
        Row row{r, 0, {record.cell(kRows, r, up).trimmed(), record.cell(kRows, r, down).trimmed()}};
        if (point != kDash) {
            const std::optional<double> p = Number(point);
            if (!p)
                return out;
            row.p = *p;
        }
        rows << row;
    }
    for (const Row &r : rows) {
        const double share = Decimal(0.002 * r.p);
        out << Expected{kRows, r.row, QStringLiteral("dlz"), QStringLiteral("±") + AtFormat(share > 1.1 ? share : 1.1, format)};
    }
    const std::optional<double> e = Number(record.field(QStringLiteral("ezhi")));
    if (!e)
        return out;
    const tables::Graduation graduation = tables::GraduationOf(record.field(QStringLiteral("fdh")));
    bool blank = false;
    struct Result {
        QString error, verdict, column;
    };
    QList<Result> results;
    for (const Row &r : rows) {
        double deviation[2] = {};
        for (int k = 0; k < 2; ++k) {
            double reading = r.p;
            if (r.readings[k].isEmpty()) {
                blank = true;
                continue;
            }
            if (r.readings[k] != kDash) {
                const std::optional<double> v = Number(r.readings[k]);
                if (!v)
                    return out;
                reading = *v;
            }
            double corrected = reading;
            if (*e != 0) {
                const std::optional<double> x = tables::ValueAt(graduation, reading);
                const std::optional<double> t = x ? tables::TemperatureAt(graduation, *x + *e) : std::nullopt;
                if (!t) {
                    blank = true;
                    continue;
                }
                corrected = *t;
            }
            deviation[k] = Decimal(r.p - corrected);
        }
        const double error = LargerSize(deviation[1], deviation[0]) ? deviation[1] : deviation[0];
        const double share = Decimal(0.002 * r.p);
        const double required = share > 1.1 ? share : 1.1;
        results << Result{AtFormat(error, format),
                          LargerSize(error, required) ? QStringLiteral("不符合No Pass") : QStringLiteral("符合Pass"),
                          QString::number(LargerSize(deviation[0], deviation[1]) ? upColumn : upColumn + 1)};
    }
    for (int i = 0; i < rows.size(); ++i) {
        const Result r = blank ? Result{QString(), QString(), QStringLiteral("0")} : results.at(i);
        out << Expected{kRows, rows.at(i).row, QStringLiteral("wc"), r.error}
            << Expected{kRows, rows.at(i).row, QStringLiteral("tzz"), r.verdict}
            << Expected{kRows, rows.at(i).row, QStringLiteral("ismaxcol"), r.column};
    }
    return out;
}

QK_ORACLE(QStringLiteral("工业过程定制版"), QStringList{kRows}, CustomRecorderFigures);

} // namespace oracle::customrecorder
