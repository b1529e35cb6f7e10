// The pressure-gauge record's derivation: the figures its buttons write, worked from the record
// as stored through the functions those buttons call (pressure_math.h).
#include "grid_cells.h"
#include "pressure_grids.h"
#include "pressure_math.h"
#include "publicfun.h"

namespace pressure {

namespace {

using derivation::Figures;
using derivation::StoredRecord;

const QString kGaugeBasicPage = QStringLiteral("基本信息");
const QString kGaugeCompute = QStringLiteral("误差计算");

// The cycles of a precision record: sz4, 1 when blank or no count of 1 to 3.
int StoredCycles(const QString &sz4)
{
    bool ok = false;
    const int n = sz4.trimmed().toInt(&ok);
    return ok ? qBound(1, n, 3) : 1;
}

// The reading tables drawn as grids with the texts as stored (never rounded), in the layout the
// record's device type and duplex box give; with the grid row of each stored row.
Grid OrdinaryGridOf(const StoredRecord &record, bool duplex, QList<int> *gridRows)
{
    const QString memory = QStringLiteral("r_temp");
    Grid grid(kOrdinaryHeaderRows, QStringList(kOrdinaryColumns));
    const QStringList red{"xz11", "xz12", "xz21", "xz22"}, black{"xz31", "xz32", "xz41", "xz42"};
    for (int k = 0; k < record.rowCount(memory); ++k) {
        const int row = int(grid.size());
        gridRows->append(row);
        QStringList first(kOrdinaryColumns), second(kOrdinaryColumns);
        first[0] = record.cell(memory, k, QStringLiteral("bzz"));
        for (int i = 0; i < 4; ++i) {
            first[2 + i] = record.cell(memory, k, red.at(i));
            second[2 + i] = record.cell(memory, k, black.at(i));
        }
        grid << first;
        if (duplex)
            grid << second;
    }
    return grid;
}

Grid PrecisionGridOf(const StoredRecord &record, int n, QList<int> *gridRows)
{
    const QString memory = QStringLiteral("r_temp4");
    const int columns = PrecisionColumns(n);
    Grid grid(kPrecisionHeaderRows, QStringList(columns));
    for (int k = 0; k < record.rowCount(memory); ++k) {
        gridRows->append(int(grid.size()));
        QStringList row(columns);
        row[0] = record.cell(memory, k, QStringLiteral("bzz"));
        for (int c = 1; c <= n; ++c)
            for (int d = 1; d <= 2; ++d) {
                row[2 * c - 2 + d] = record.cell(memory, k, QStringLiteral("xz1%1%2").arg(c).arg(d));
                row[2 * n + 2 * c - 2 + d] = record.cell(memory, k, QStringLiteral("xz2%1%2").arg(c).arg(d));
            }
        grid << row;
    }
    return grid;
}

Grid SetPointGridOf(const StoredRecord &record)
{
    const QString memory = QStringLiteral("r_temp1");
    Grid grid(kSetPointHeaderRows, QStringList(kSetPointColumns));
    for (int k = 0; k < record.rowCount(memory); ++k) {
        QStringList row(kSetPointColumns);
        row[0] = record.cell(memory, k, QStringLiteral("sdd"));
        row[1] = record.cell(memory, k, QStringLiteral("qhz1"));
        row[2] = record.cell(memory, k, QStringLiteral("qhz2"));
        grid << row;
    }
    return grid;
}

// The computed cells of one point as 误差计算 writes them, at the grid's columns, stored under
// the table's columns; blank where a reading is missing, nothing where a cell is no number.
void PointFigures(GaugeLayout layout, const Grid &grid, int gridRow, int storedRow, const QString &format,
                  Figures *out)
{
    const bool precision = layout == GaugeLayout::Precision;
    const QString memory = precision ? QStringLiteral("r_temp4") : QStringLiteral("r_temp");
    QList<std::pair<int, QString>> columns; // grid column, stored column
    const int last = ColumnCount(grid) - 1;
    if (precision)
        columns = {{last - 2, QStringLiteral("hcwc")}, {last - 1, QStringLiteral("szcz")}, {last, QStringLiteral("wc")}};
    else
        columns = {{6, QStringLiteral("wc")}, {7, QStringLiteral("hcwc")}};
    if (layout == GaugeLayout::Duplex)
        columns.append({8, QStringLiteral("szcz")});

    // The point alone, so that another point's missing reading does not hide its figures.
    const int header = precision ? kPrecisionHeaderRows : kOrdinaryHeaderRows;
    Grid one = grid.mid(0, header);
    one << grid.value(gridRow);
    if (layout == GaugeLayout::Duplex)
        one << grid.value(gridRow + 1);
    // A row with nothing typed in it is no point and has no figures.
    Grid worked = one;
    const Outcome o = ComputeErrors(layout, &worked, format);
    if (worked == one && o.ok)
        return;
    if (!o.ok && !StoppedAtBlank(one, o))
        return;
    one = worked;
    for (const auto &[column, stored] : columns)
        out->append(CellFigure(memory, storedRow, stored, o.ok ? Cell(one, header, column) : QString(), kGaugeCompute,
                               kIndicationPage));
}

} // namespace

Figures DerivePressureGauge(const StoredRecord &record)
{
    Figures out;
    const bool precision = record.field(QStringLiteral("jdff")) == kPrecisionGauge;
    const GaugeLayout layout = precision                                     ? GaugeLayout::Precision
                               : Ticked(record.field(QStringLiteral("szsg"))) ? GaugeLayout::Duplex
                                                                              : GaugeLayout::SinglePointer;
    const QString format = ValueFormat(record.field(QStringLiteral("xh1")));
    GaugeFields f = GaugeFieldsFrom(record.fieldText());
    f.stopPinEnabled = !precision;

    // "计算": the maximum permissible error of the class over the range.
    QString jddj;
    if (ComputeAllowedError(f, &jddj).ok)
        out << FieldFigure(QStringLiteral("jddj"), jddj, QStringLiteral("计算"), kGaugeBasicPage);

    // "误差计算" of the indication page: each point of the grid the device type shows.
    QList<int> gridRows;
    const Grid readings = precision ? PrecisionGridOf(record, StoredCycles(record.field(QStringLiteral("sz4"))), &gridRows)
                                    : OrdinaryGridOf(record, layout == GaugeLayout::Duplex, &gridRows);
    for (int k = 0; k < gridRows.size(); ++k)
        PointFigures(layout, readings, gridRows.at(k), k, format, &out);

    // "误差计算" of the set points, against the allowance as the record holds it.
    const Grid setPoints = SetPointGridOf(record);
    const gridtexts::QuantityForm form{{f.lcdw}};
    for (int k = 0; k < setPoints.size() - kSetPointHeaderRows; ++k) {
        Grid one = setPoints.mid(0, kSetPointHeaderRows);
        one << setPoints.at(kSetPointHeaderRows + k);
        if (IsBlank(Cell(one, kSetPointHeaderRows, 0)))
            continue;
        const Outcome o = ComputeSetPointErrors(&one, f.jddj, form, format);
        if (!o.ok && !StoppedAtBlank(one, o))
            continue;
        const QStringList columns{"sjmaxz1", "sjmaxz2", "wc", "yxwc"};
        for (int i = 0; i < columns.size(); ++i)
            out << CellFigure(QStringLiteral("r_temp1"), k, columns.at(i),
                              o.ok ? Cell(one, kSetPointHeaderRows, 3 + i) : QString(), kGaugeCompute, kSetPointPage);
    }

    // "获取": the results and failed items, judged from the readings. 误差计算 of the indication
    // page writes them too, with the points' errors they are judged beside: it is the press named.
    VerdictInput in;
    in.fields = f;
    in.layout = layout;
    in.readings = readings;
    in.setPoints = setPoints;
    in.jddjForm = form;
    in.zdyxwc = record.field(QStringLiteral("zdyxwc"));
    in.scz3 = record.field(QStringLiteral("scz3"));
    in.format = format;
    VerdictResult r;
    if (!DeriveVerdict(in, &r).ok)
        return out;
    if (r.zeroJudged)
        out << FieldFigure(QStringLiteral("zdyxwc"), r.zdyxwc, kGaugeCompute, kIndicationPage)
            << FieldFigure(QStringLiteral("scz3"), r.scz3, kGaugeCompute, kIndicationPage);
    const QList<std::pair<const char *, QString>> results{{"scz0", r.scz0}, {"sz6", r.sz6}, {"scz1", r.scz1},
                                                          {"sz7", r.sz7},   {"scz2", r.scz2}, {"sz3", r.sz3},
                                                          {"bhgxm", r.bhgxm}};
    for (const auto &[column, value] : results)
        out << FieldFigure(QLatin1String(column), value, kGaugeCompute, kIndicationPage);
    // A blank failed-items text beside verdicts says that nothing failed.
    out.last().blankStands = IsBlank(record.field(QStringLiteral("sz6"))) && IsBlank(record.field(QStringLiteral("sz7")))
                             && IsBlank(record.field(QStringLiteral("sz3")));
    return out;
}

} // namespace pressure
