#pragma once
// The computations of the automatic standard pressure generator module, apart from its
// editor: the maximum permissible error of a class, the basis document of a device type, and
// the indication errors of the reading grid with the row means, the periodic stability, the
// indication error and the hysteresis.
//
// The indication grid advs4 (Grid, four header rows, 8 columns): 0 the indication of the
// standard; 1 and 2 the periodic-stability readings (up and down stroke); 3 and 4 the first
// cycle (up, down), 5 and 6 the second; 7 the mean of the four cycle readings. The control-
// stability grid advs2 and the rise-and-fall grid advs3 are typed and not computed. Conventions
// as in pressure_math.h.
#include "derivation.h"
#include "pressure_math.h"

#include <QString>
#include <QStringList>

namespace pressure {

inline const QString kPressureGenerator = QStringLiteral("自动标准压力发生器");

constexpr int kGeneratorHeaderRows = 4;
constexpr int kGeneratorColumns = 8;
constexpr int kGeneratorMeanColumn = 7;
// advs2: 10 columns, 4 header rows, always five data rows; advs3: 6 columns, 3 header rows,
// always five data rows, every one of them saved.
constexpr int kGeneratorStabilityColumns = 10;
constexpr int kGeneratorStabilityHeaderRows = 4;
constexpr int kGeneratorRiseFallColumns = 6;
constexpr int kGeneratorRiseFallHeaderRows = 3;
constexpr int kGeneratorFixedDataRows = 5;

// The class percentages: "0.01级" 0.01 … "0.5级" 0.5; the list offers them in this order.
const gridtexts::ClassTable<double> &GeneratorClassTable();
QStringList GeneratorClasses(); // "0.01级", "0.02级", "0.05级", "0.1级", "0.2级", "0.5级"

// The basis document a new record or a copy starts with for a device type; empty for a type
// that leaves yjwj as it is.
QString GeneratorBasisFor(const QString &jdff);

struct GeneratorFields {
    int cycleCount = 0; // CycleCount (CycleCountOf the hidden cycles box xszbdl)
    QString sfsj;       // class
    QString lc0, lc1;   // range
    QString scz2;       // resolution: ValueFormat, "0.00" when blank
};

// The fields of a record as its computations read them (cycleCount left to the caller).
GeneratorFields GeneratorFieldsFrom(const derivation::FieldText &text);

// What "误差计算" writes: the allowances in the resolution with one more decimal, the results
// in the resolution. MPE = |lc1 − lc0| × class percentage / 100.
struct GeneratorResult {
    QString scz3, scz5, scz0; // "±" MPE; MPE (stability); MPE (hysteresis)
    QString sz6;              // indication error, signed
    QString fbl;              // hysteresis, magnitude
    QString scz4;             // periodic stability, magnitude
};

// What "误差计算" works out of the fields and advs4 as shown, as far as they allow. Checks in
// order: the cycle count (CheckCycleCount), class ("请选择准确度等级！" for a blank class and one
// the table does not hold), lc0 and lc1 numbers ("“量程下限”中的“x”不是有效的数字！"), a span
// other than 0 ("请输入正确的量程信息！"), each on the first page; then each row from row 4 with
// a standard value m: m a number, the stability readings c1, c2 both given or both left blank
// (no stability check at that point; one of them alone stops naming the other), the four cycle
// readings c3 … c6 numbers (a blank one stops naming its cell). S takes m − c1, m − c2; E takes
// m − c3 … m − c6; H takes c3 − c4, c5 − c6; each starts at 0 and takes a candidate only when
// strictly larger in magnitude (the earlier row, then the earlier candidate, wins a tie).
struct GeneratorRowWork {
    int row = 0;  // grid row
    // The mean of the four cycle readings in the value format (column 7); blank while one of
    // them is blank or no number: a mean stands only beside its readings.
    QString mean;
};
struct GeneratorWork {
    Outcome stop;                 // the first refusal in the order above; ok: the button writes all
    QList<GeneratorRowWork> rows; // every row with a standard value, in grid order
    // The allowances (the resolution with one more decimal; MPE = |lc1 − lc0| × class
    // percentage / 100) once class and range are read, blank otherwise; the results in the
    // resolution when nothing stops, blank otherwise.
    GeneratorResult result;
    // The cycles, class and range pass the checks: the results can be said (blank while the
    // grid is not worked whole).
    bool summarised = false;
};
GeneratorWork WorkGenerator(const GeneratorFields &fields, const Grid &readings);

// "误差计算": WorkGenerator into the grid and *result. A stop in the rows leaves the allowances
// and the means of the rows before it written and the three results as the caller passed them;
// a stop in the fields writes nothing.
Outcome ComputeGeneratorErrors(const GeneratorFields &fields, Grid *readings, GeneratorResult *result);

// The module's derivation (derivation.h): from the cycles, class, range, resolution and the
// indication rows of r_temp4, every figure "误差计算" writes: each row's mean wc, the allowances
// scz3, scz5 and scz0, and the indication error sz6, hysteresis fbl and periodic stability scz4.
// The control-stability and rise-and-fall pages are typed and derive nothing.
derivation::Figures DeriveGenerator(const derivation::StoredRecord &record);

// Before the save: the mean column (stored as a number) of every row with a standard value
// holds a number or nothing.
Outcome CheckGeneratorGrid(const Grid &readings);
// Which cells of the indication grid hold numbers (the standard value, the stability and
// cycle readings, the mean), named as the computation names them.
gridtexts::NumberCells GeneratorNumberCells();
// The typed grids of the control stability (advs2) and of the rise and fall (advs3): every cell
// below the headings is a reading or a result written by hand.
gridtexts::NumberCells GeneratorStabilityNumberCells();
gridtexts::NumberCells GeneratorRiseFallNumberCells();

} // namespace pressure
