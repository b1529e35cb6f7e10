// reftables: writes the shipped thermocouple ("OO_") and resistance-thermometer ("OZ_")
// reference tables, one row per whole degree, computed from the reference functions kept
// under db/reference.
//
//   reftables OUTDIR REFDIR TABLE...
//
// For every TABLE ("OO_K", "OO_Wre5-26", "OZ_Pt100", ...) it writes OUTDIR/TABLE.csv
// (columns temp, v), and OUTDIR/reference_tables.sql creating all of them. dbbuild loads
// the CSV files into the table named by the file.
//
// Thermocouples: ITS-90 reference functions E(t) = sum c_i t^i (plus the exponential term of
// type K above 0 °C), in mV, rounded to 0.001 mV like the published tables. The
// tungsten-rhenium function comes from its own file with the same layout.
// Platinum: the Callendar-Van Dusen equation with the IEC 60751 constants, scaled by R0
// (Pt10 ... Pt1000), rounded to 0.0001 Ω (0.00001 Ω below R0 = 100 Ω).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string &what)
{
    std::cerr << "reftables: " << what << '\n';
    std::exit(1);
}

// A CSV file of plain fields (no quoting in these files), addressed by column name.
struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    int column(const std::string &name) const
    {
        for (size_t i = 0; i < header.size(); ++i)
            if (header[i] == name)
                return int(i);
        return -1;
    }
};

Table readCsv(const fs::path &path)
{
    std::ifstream in(path);
    if (!in)
        fail("cannot read " + path.string());
    Table table;
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        std::vector<std::string> fields;
        std::stringstream split(line);
        std::string field;
        while (std::getline(split, field, ','))
            fields.push_back(field);
        if (first)
            table.header = fields;
        else
            table.rows.push_back(fields);
        first = false;
    }
    return table;
}

long double number(const std::string &text, const std::string &where)
{
    char *end = nullptr;
    const long double value = std::strtold(text.c_str(), &end);
    if (text.empty() || *end != '\0')
        fail(where + ": not a number: " + text);
    return value;
}

struct Range {
    long double tMin = 0, tMax = 0;
    std::vector<long double> c; // c[i] multiplies t^i
};

// The ranges of one thermocouple type, in file order.
std::vector<Range> loadRanges(const Table &file, const std::string &keyColumn, const std::string &key,
                              const std::string &name)
{
    const int kKey = file.column(keyColumn), kRange = file.column("range"), kMin = file.column("t_min_C"),
              kMax = file.column("t_max_C"), kI = file.column("i"), kC = file.column("c_i");
    if (kKey < 0 || kRange < 0 || kMin < 0 || kMax < 0 || kI < 0 || kC < 0)
        fail(name + ": missing columns");
    std::map<int, Range> byRange;
    for (const auto &row : file.rows) {
        if (row.size() != file.header.size())
            fail(name + ": short row");
        if (row[size_t(kKey)] != key)
            continue;
        Range &range = byRange[std::atoi(row[size_t(kRange)].c_str())];
        range.tMin = number(row[size_t(kMin)], name);
        range.tMax = number(row[size_t(kMax)], name);
        const size_t i = size_t(std::atoi(row[size_t(kI)].c_str()));
        if (range.c.size() <= i)
            range.c.resize(i + 1, 0);
        range.c[i] = number(row[size_t(kC)], name);
    }
    std::vector<Range> ranges;
    for (auto &[n, range] : byRange)
        ranges.push_back(range);
    return ranges;
}

long double polynomial(const std::vector<long double> &c, long double t)
{
    long double sum = 0;
    for (size_t i = c.size(); i-- > 0;)
        sum = sum * t + c[i];
    return sum;
}

// The value in units of 10^-decimals, rounded half away from zero, as text without "-0".
std::string fixed(long double value, int decimals)
{
    long long scaled = std::llround(value * std::pow(10.0L, decimals));
    const bool negative = scaled < 0;
    if (negative)
        scaled = -scaled;
    std::string digits = std::to_string(scaled);
    if (digits.size() <= size_t(decimals))
        digits.insert(0, size_t(decimals) + 1 - digits.size(), '0');
    digits.insert(digits.size() - size_t(decimals), ".");
    return (negative ? "-" : "") + digits;
}

struct Row {
    int temp;
    std::string value;
};

std::vector<Row> thermocoupleRows(const fs::path &refDir, const std::string &graduation)
{
    const bool tungsten = graduation.rfind("Wre", 0) == 0;
    const fs::path file = refDir / "thermocouple" / (tungsten ? "wre_emf_coefficients.csv" : "its90_emf_coefficients.csv");
    const Table table = readCsv(file);
    const std::vector<Range> ranges = loadRanges(table, tungsten ? "graduation" : "type", graduation, file.string());
    if (ranges.empty())
        fail("no reference function for thermocouple " + graduation);

    // Type K carries a0·exp(a1·(t − a2)²) on its upper range.
    bool exponential = false;
    long double a0 = 0, a1 = 0, a2 = 0, expMin = 0, expMax = 0;
    if (!tungsten) {
        const fs::path expFile = refDir / "thermocouple" / "its90_emf_k_exponential.csv";
        const Table exp = readCsv(expFile);
        for (const auto &row : exp.rows) {
            if (row.at(size_t(exp.column("type"))) != graduation)
                continue;
            exponential = true;
            a0 = number(row.at(size_t(exp.column("a0"))), expFile.string());
            a1 = number(row.at(size_t(exp.column("a1"))), expFile.string());
            a2 = number(row.at(size_t(exp.column("a2"))), expFile.string());
            expMin = number(row.at(size_t(exp.column("t_min_C"))), expFile.string());
            expMax = number(row.at(size_t(exp.column("t_max_C"))), expFile.string());
        }
    }

    std::vector<Row> rows;
    const int first = int(std::ceil(ranges.front().tMin));
    const int last = int(std::floor(ranges.back().tMax));
    for (int t = first; t <= last; ++t) {
        const Range *range = nullptr;
        for (const Range &r : ranges)
            if (t >= r.tMin && t <= r.tMax) {
                range = &r;
                break;
            }
        if (!range)
            fail("thermocouple " + graduation + ": no range holds " + std::to_string(t) + " °C");
        long double emf = polynomial(range->c, t);
        // The two ranges of K meet at 0 °C; the exponential term belongs to the upper one.
        if (exponential && t > expMin && t <= expMax)
            emf += a0 * std::exp(a1 * (t - a2) * (t - a2));
        rows.push_back({t, fixed(emf, 3)});
    }
    return rows;
}

// A decimal constant as an exact integer in units of 10^-scale ("3.9083e-3" at scale 15 is
// 3908300000000); a constant with more digits than the scale holds is refused.
__int128 exactScaled(const std::string &text, int scale, const std::string &where)
{
    std::string mantissa = text;
    int exponent = 0;
    const size_t e = text.find_first_of("eE");
    if (e != std::string::npos) {
        mantissa = text.substr(0, e);
        exponent = std::atoi(text.c_str() + e + 1);
    }
    bool negative = false;
    if (!mantissa.empty() && (mantissa[0] == '-' || mantissa[0] == '+')) {
        negative = mantissa[0] == '-';
        mantissa.erase(0, 1);
    }
    const size_t dot = mantissa.find('.');
    if (dot != std::string::npos) {
        exponent -= int(mantissa.size() - dot - 1);
        mantissa.erase(dot, 1);
    }
    if (mantissa.empty() || mantissa.find_first_not_of("0123456789") != std::string::npos)
        fail(where + ": not a number: " + text);
    __int128 value = 0;
    for (char digit : mantissa)
        value = value * 10 + (digit - '0');
    for (int shift = exponent + scale; shift != 0;) {
        if (shift > 0) {
            value *= 10;
            --shift;
        } else {
            if (value % 10 != 0)
                fail(where + ": more digits than the computation keeps: " + text);
            value /= 10;
            ++shift;
        }
    }
    return negative ? -value : value;
}

// value / 10^drop rounded half away from zero, as text with `decimals` decimals.
std::string roundExact(__int128 value, int drop, int decimals)
{
    const bool negative = value < 0;
    if (negative)
        value = -value;
    __int128 divisor = 1;
    for (int i = 0; i < drop; ++i)
        divisor *= 10;
    __int128 rounded = (value + divisor / 2) / divisor;
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(rounded % 10)));
        rounded /= 10;
    } while (rounded != 0);
    if (digits.size() <= size_t(decimals))
        digits.insert(0, size_t(decimals) + 1 - digits.size(), '0');
    digits.insert(digits.size() - size_t(decimals), ".");
    const bool zero = digits.find_first_not_of("0.") == std::string::npos;
    return (negative && !zero ? "-" : "") + digits;
}

// Computed in exact decimal arithmetic (the constants are short decimals), so a value that
// lies exactly half-way is rounded up as printed tables do, not by a binary accident.
std::vector<Row> platinumRows(const fs::path &refDir, const std::string &graduation)
{
    const std::string r0Text = graduation.substr(2);
    if (r0Text.empty() || r0Text.find_first_not_of("0123456789") != std::string::npos)
        fail("bad platinum graduation " + graduation);
    const long long r0 = std::atoll(r0Text.c_str());
    const fs::path file = refDir / "rtd" / "iec60751_platinum_cvd.csv";
    const Table table = readCsv(file);
    // The constants are the same for every R0; the Pt100 row carries them.
    constexpr int kScale = 15;
    const int kName = table.column("graduation");
    for (const auto &row : table.rows) {
        if (row.at(size_t(kName)) != "Pt100")
            continue;
        const std::string where = file.string();
        const __int128 a = exactScaled(row.at(size_t(table.column("A_per_C"))), kScale, where);
        const __int128 b = exactScaled(row.at(size_t(table.column("B_per_C2"))), kScale, where);
        const __int128 c = exactScaled(row.at(size_t(table.column("C_per_C4"))), kScale, where);
        const int first = int(number(row.at(size_t(table.column("t_min_C"))), where));
        const int last = int(number(row.at(size_t(table.column("t_max_C"))), where));
        const int decimals = r0 < 100 ? 5 : 4;
        __int128 one = 1;
        for (int i = 0; i < kScale; ++i)
            one *= 10;
        std::vector<Row> rows;
        for (int t = first; t <= last; ++t) {
            const __int128 x = t;
            __int128 ratio = one + a * x + b * x * x;
            if (t < 0)
                ratio += c * (x - 100) * x * x * x;
            rows.push_back({t, roundExact(ratio * r0, kScale - decimals, decimals)});
        }
        return rows;
    }
    fail(file.string() + ": no Pt100 constants");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::cerr << "usage: reftables OUTDIR REFDIR TABLE...\n";
        return 2;
    }
    const fs::path out = argv[1];
    const fs::path refDir = argv[2];
    fs::create_directories(out);
    std::ostringstream schema;
    schema << "-- Thermocouple (mV) and resistance-thermometer (ohm) reference tables, one row per whole degree.\n";
    for (int i = 3; i < argc; ++i) {
        const std::string table = argv[i];
        const std::string graduation = table.substr(3);
        std::vector<Row> rows;
        if (table.rfind("OO_", 0) == 0)
            rows = thermocoupleRows(refDir, graduation);
        else if (table.rfind("OZ_Pt", 0) == 0)
            rows = platinumRows(refDir, graduation);
        else
            fail("no reference function for table " + table);
        schema << "CREATE TABLE IF NOT EXISTS \"" << table
               << "\" (temp INTEGER PRIMARY KEY, v REAL NOT NULL);\n";
        std::ofstream csv(out / (table + ".csv"), std::ios::binary | std::ios::trunc);
        csv << "temp,v\n";
        for (const Row &row : rows)
            csv << row.temp << ',' << row.value << '\n';
        if (!csv)
            fail("cannot write " + (out / (table + ".csv")).string());
    }
    const fs::path sqlPath = out / "reference_tables.sql";
    std::ofstream sql(sqlPath, std::ios::binary | std::ios::trunc);
    sql << schema.str();
    if (!sql)
        fail("cannot write " + sqlPath.string());
    return 0;
}
