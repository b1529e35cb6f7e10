// The derivations of the four temperature indicator and display modules, and their oracles,
// against records worked by hand from the regulations' formulas and the published K table
// (0 ℃ 0.000 mV, 50 ℃ 2.023, 99 ℃ 4.055, 100 ℃ 4.096, 101 ℃ 4.138, 102 ℃ 4.179, 103 ℃ 4.220,
// 180 ℃ 7.340, 200 ℃ 8.138, 220 ℃ 8.940; ±1 ℃ ±0.039).
#include "analog_display_editor.h"
#include "analog_indicator_editor.h"
#include "dblink.h"
#include "editor_steps.h"
#include "digital_display_editor.h"
#include "indicator_editor.h"
#include "numtext.h"
#include "oracle.h"
#include "record_store.h"
#include "test_pages.h"
#include "verification_editor.h"
#include "test_env.h"
#include "test_registry.h"
#include "verification_config.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QSqlQuery>
#include <QTest>

namespace {

// An unknown djlx falls through to a default-constructed config instead of failing here, so a
// caller has to notice it. derivation() does so by checking config.derive before calling it.
VerificationConfig ConfigOf(const QString &djlx)
{
    for (const VerificationConfig &config : {SzwdConfig(), MnwdConfig(), WdszConfig(), WdmnConfig()})
        if (config.djlx == djlx)
            return config;
    return {};
}

// "lc0=0" … as fields; "r_temp#1:w11=50.3,w12=49.6" … as rows of a memory table.
derivation::StoredRecord RecordOf(const VerificationConfig &config, const QStringList &fields, const QStringList &rows)
{
    // Builds in memory the kind of record the derivation reads: djlx from the config, then the
    // fields, the columns of each table, and last the rows. The columns must be registered before
    // the rows, because the filling of missing cells asks the record which columns a table has.
    derivation::StoredRecord record;
    record.setField(QStringLiteral("djlx"), config.djlx);
    // Only the first '=' separates, so a value may contain another. Fields are set in list order
    // and the cases lean on that: a list holding "ezhi=0" and later "ezhi=0.1" has to end with
    // 0.1, which lets a case append its change to a shared base list.
    for (const QString &f : fields)
        record.setField(f.section(u'=', 0, 0), f.section(u'=', 1));
    // Tables without rows get their columns too, since the whole set comes from the config and not
    // from the rows of the case.
    for (const DetailTable &table : config.detailTables)
        record.columns.insert(table.memoryName, table.columns);
    // "r_temp#1:w11=50.3,w12=49.6" splits at the first ':' into the place "r_temp#1" and the
    // cells, the place at '#' into table r_temp and row 1, and the cells at ','. A cell's value
    // therefore can't hold a comma, while the row number is taken as written and counts from 0.
    for (const QString &r : rows) {
        const QString place = r.section(u':', 0, 0);
        const QString table = place.section(u'#', 0, 0);
        const int row = place.section(u'#', 1).toInt();
        for (const QString &cell : r.section(u':', 1).split(u','))
            record.setCell(table, row, cell.section(u'=', 0, 0), cell.section(u'=', 1));
        // Every row holds every column of its table.
        for (const QString &column : record.columns.value(table))
            if (record.cell(table, row, column).isNull())
                record.setCell(table, row, column, QString());
    }
    return record;
}

// "r_temp#1.wc" or "sjzdwc".
derivation::Place PlaceOf(const QString &text)
{
    // A name without '#' is a field of the record: empty table and row -1. "r_temp#1.wc" gives
    // table r_temp, row 1 (the text between '#' and '.') and column wc. The oracle comparison uses
    // the same -1 and empty table to match fields.
    if (!text.contains(u'#'))
        return {QString(), -1, text};
    return {text.section(u'#', 0, 0), text.section(u'#', 1).section(u'.', 0, 0).toInt(), text.section(u'.', 1)};
}

// Cases name a table by its memory name, while the oracle's figures carry the database table's
// name; this maps the first to the second. An unknown name gives an empty string, which can't be
// taken for a field because the row would still be 0 or more and not -1.
QString TableOf(const VerificationConfig &config, const QString &memoryName)
{
    for (const DetailTable &table : config.detailTables)
        if (table.memoryName == memoryName)
            return table.table;
    return {};
}

// Stores the record as a save does (szwd row, reading rows in order) and gives its id.
int Store(const VerificationConfig &config, const derivation::StoredRecord &record)
{
    // Names, marks and values are collected in one pass, so the nth '?' belongs to the nth column.
    // Column names go into the statement's text, as SQL can't bind them; the values are bound.
    // djlx needs no special handling, since RecordOf has put it among the fields.
    QSqlQuery q(dm->ADOC);
    QStringList columns, marks;
    QVariantList values;
    for (auto it = record.fields.constBegin(); it != record.fields.constEnd(); ++it) {
        columns << it.key();
        marks << QStringLiteral("?");
        values << it.value();
    }
    q.prepare(QStringLiteral("insert into szwd (%1) values (%2)").arg(columns.join(u','), marks.join(u',')));
    for (const QVariant &v : values)
        q.addBindValue(v);
    // A failed insert, here or for a reading row below, is reported as -1; oracle() stops on it
    // with its check that the id is above 0.
    if (!q.exec())
        return -1;
    // The new szwd id becomes the fid of the reading rows, which is how they belong to the record.
    const int id = q.lastInsertId().toInt();
    // Rows go in by ascending index, because the oracle's figures are later matched by row number:
    // r_temp#1 of a case must come back as the second row of its table.
    for (const DetailTable &table : config.detailTables)
        for (int r = 0; r < record.rowCount(table.memoryName); ++r) {
            QSqlQuery row(dm->ADOC);
            // One mark more than the table has columns: the first is for fid, bound before the
            // cells.
            QStringList rowMarks(table.columns.size() + 1, QStringLiteral("?"));
            row.prepare(QStringLiteral("insert into %1 (fid,%2) values (%3)")
                            .arg(table.table, table.columns.join(u','), rowMarks.join(u',')));
            row.addBindValue(id);
            for (const QString &column : table.columns)
                row.addBindValue(record.cell(table.memoryName, r, column));
            if (!row.exec())
                return -1;
        }
    return id;
}

const QString kNone = QStringLiteral("<none>");

} // namespace

// Holds the temperature modules' calculations against figures worked by hand. One set of cases
// feeds both derivation(), which runs a config's derive on a record in memory, and oracle(), which
// stores the same record and works from what it reads back, so the two are tied to the same
// numbers and not to each other. Two further tests press the editor's real buttons and check that
// a value left from another graduation is noticed. cases() and compare() sit outside the slots so
// that Qt Test doesn't run them as tests.
class TestTemperatureDerivation : public QObject {
    Q_OBJECT
private:
    // Each case: the record kind, its fields and rows, and the figures worked by hand
    // ("place=value"; "<none>": nothing can be said of that place).
    void cases()
    {
        // The names and types here must match the QFETCH lines of both derivation() and oracle(),
        // which look the columns up by name when they run.
        QTest::addColumn<QString>("djlx");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("figures");
        // Base fields of the nominal value cases. The allowance is 0.5 % of the range 100 - 0, so
        // ±0.5, and the format 0.00 gives the errors two decimals. Cases that change a field
        // append to a copy, QStringList(szwd), which leaves this list as it is for the next one.
        const QStringList szwd{"jdff=标称电量值法", "lc0=0", "lc1=100", "lcdw=℃", "fdh=热电偶 K", "scz8=0.00", "ezhi=0",
                               "jiezhi=按精度（精确度）计算", "jddj=0.5"};
        // Deviations 0 ("-"), 0.3, 0 and -0.2; +0.3, -0.4, +0.4, -0.2 (the later +0.4 is no
        // larger); 0.1, 0, 0.2, 0. The third point still holds Pt100's 138.506 Ω.
        const QStringList nominalRows{
            "r_temp#0:jdd=0.00,dlz=0.000,w11=-,w12=0.3,w21=-,w22=-0.2",
            "r_temp#1:jdd=50.00,dlz=2.023,w11=50.3,w12=49.6,w21=50.4,w22=49.8,wc=9",
            "r_temp#2:jdd=100.00,dlz=138.506,w11=100.1,w12=-,w21=100.2,w22=-"};
        // The stored wc=9 of the second point must have no influence: its error comes from the
        // readings, -0.40. The largest error is chosen by size and keeps its sign, -0.40 over 0.30
        // and 0.20. No r_temp1 row is given, so there must be no figure for that table.
        QTest::newRow("JJG 617 nominal value")
            << "数字温度" << szwd << nominalRows
            << QStringList{"yxwc=±0.5",         "r_temp#0.dlz=0.000", "r_temp#1.dlz=2.023", "r_temp#2.dlz=4.096",
                           "r_temp#0.wc=0.30",  "r_temp#1.wc=-0.40",  "r_temp#2.wc=0.20",   "sjzdwc=-0.40",
                           "r_temp1#0.wc=<none>"};
        // A reading of the second point still to take: its error blank, the others as their own
        // readings give them (a blank stored there is one not worked yet), the largest blank.
        QStringList oneToTake = nominalRows;
        // The first point now carries a stored error equal to the one its readings give; the third
        // still has none, and 0.20 is expected there all the same.
        oneToTake[0] += QStringLiteral(",wc=0.30");
        // w22 is blank although -0.40 is still stored. The figure for wc has to be a blank that
        // replaces the stored value, while dlz stays 2.023, as it depends on the point and not on
        // the readings.
        oneToTake[1] = QStringLiteral("r_temp#1:jdd=50.00,dlz=2.023,w11=50.3,w12=49.6,w21=50.4,w22=,wc=-0.40");
        QTest::newRow("JJG 617 a reading to take")
            << "数字温度" << (QStringList(szwd) << "sjzdwc=-0.40") << oneToTake
            << QStringList{"r_temp#0.wc=0.30", "r_temp#1.wc=", "r_temp#2.wc=0.20", "sjzdwc=", "r_temp#1.dlz=2.023"};
        // e = 0.1 mV: 100 ℃ reads 4.096 + 0.1 = 4.196 mV, 102 + 0.017 / 0.041 = 102.41463 ℃.
        QTest::newRow("JJG 617 e on the electrical side")
            << "数字温度" << (QStringList(szwd) << "ezhi=0.1")
            << QStringList{"r_temp#0:jdd=100.00,w11=100,w12=100,w21=100,w22=100"}
            << QStringList{"r_temp#0.wc=2.41", "sjzdwc=2.41"};
        // e blank: nothing can be said of the errors.
        QTest::newRow("JJG 617 e blank") << "数字温度" << (QStringList(szwd) << "ezhi=") << nominalRows
                                         << QStringList{"r_temp#0.wc=<none>", "sjzdwc=<none>", "r_temp#2.dlz=4.096"};
        // x = 100: A1 99.6 | 99.5 gives 0.5 (cycle Ⅱ, larger), A2 100.3 | 100.2 gives -0.3,
        // A1' 100.4 | 100.4 gives -0.4 (a tie: cycle Ⅱ), A2' 99.9 | 99.7 gives 0.3. Set point 50
        // switching at 50.4 and 49.8: error 0.1, difference 0.6; allowances 0.5 % of 100 + 0.1.
        QTest::newRow("JJG 617 transition point and set point")
            << "数字温度"
            << QStringList{"jdff=寻找转换点法", "lc0=0", "lc1=100", "fdh=热电偶 K", "ezhi=0", "jiezhi=按分辨力计算",
                           "fbl=0.1", "zdyxwc=0.5"}
            << QStringList{"r_temp3#0:xsz=100.00,bzd11=99.6,bzd12=99.5,bzd21=100.3,bzd22=100.2,bzd31=100.4,bzd32=100.4,"
                           "bzd41=99.9,bzd42=99.7",
                           "r_temp1#0:sdd=50,qhz1=50.4,qhz2=49.8"}
            << QStringList{"yxwc=±0.6",           "r_temp3#0.dlz=4.096",   "r_temp3#0.fa1=0.70",   "r_temp3#0.fb1=0.50",
                           "r_temp3#0.fa2=0.70",  "r_temp3#0.fb2=0.70",    "r_temp3#0.wc1=0.50",   "r_temp3#0.wc2=-0.30",
                           "r_temp3#0.wc3=-0.40", "r_temp3#0.wc4=0.30",    "sjzdwc=0.50",          "r_temp1#0.wc=±0.6",
                           "r_temp1#0.yxwc=0.5",  "r_temp1#0.sjmaxz1=0.10", "r_temp1#0.sjmaxz2=0.60"};
        // JJG 951, 0..400 ℃ class 1.5: ±6 and ±3. e = 0.3 ℃, set value 200 with marks +20, 0,
        // -20: at 0 the rising 199.5 gives 0.2 and the falling 200.6 gives -0.9 (larger); the
        // hysteresis |200.6 - 199.5| = 1.1.
        const QStringList mnwd{"jdff=偏差指示", "lc0=0", "lc1=400", "fbl=1", "jddj=1.5", "fdh=热电偶 K", "ezhi=0.3",
                               "scz8=0.00", "zdyxwc=±6"};
        // An error here is set value + mark - reading - e. For wc7, 200 - 20 - 179.9 - 0.3 =
        // -0.20; for wc1, 200 + 20 - 219.7 - 0.3 = 0. Only the mark 0 has both strokes, xz14 to
        // xz16 against xz21 to xz23, and the larger error of each pair is kept. The on-off row
        // takes the middle of the switching values, (201 + 199.5) / 2 - 200 = 0.25, and their
        // difference, 1.50.
        QTest::newRow("JJG 951 deviation and on-off")
            << "模拟温度" << mnwd
            << QStringList{"r_temp#0:bzz=200.00,pc1=+20,pc2=0,pc3=-20,xz11=219.7,xz12=219.7,xz13=219.7,xz14=199.5,"
                           "xz15=199.6,xz16=199.7,xz21=200.6,xz22=200.0,xz23=199.7,xz24=179.9,xz25=180.0,xz26=179.5",
                           "r_temp1#0:sdd=200,qhz1=201,qhz2=199.5"}
            << QStringList{"zdyxwc=±6",          "yxwc=±3",             "r_temp#0.dlz1=8.940", "r_temp#0.dlz2=8.138",
                           "r_temp#0.dlz3=7.340", "r_temp#0.wc1=0.00",   "r_temp#0.wc3=0.00",   "r_temp#0.wc4=-0.90",
                           "r_temp#0.wc5=-0.30",  "r_temp#0.wc6=0.00",   "r_temp#0.wc7=-0.20",  "r_temp#0.wc8=-0.30",
                           "r_temp#0.wc9=0.20",   "r_temp#0.hcwc=1.10",  "sjzdwc=-0.90",        "lmd=1.10",
                           "r_temp1#0.wc=±6",     "r_temp1#0.yxwc=3",    "r_temp1#0.sjmaxz1=0.25",
                           "r_temp1#0.sjmaxz2=1.50"};
        // Scale value 100, e = 0: 100.4 rising and 99.8 falling give -0.4 and the difference
        // 0.6; 99.5 and 100.2 give 0.5 and -0.7, the hysteresis.
        QTest::newRow("JJG 951 full range")
            << "模拟温度" << (QStringList(mnwd) << "jdff=全量程指示" << "ezhi=0")
            << QStringList{"r_temp3#0:bzz=100.00,xz11=100.4,xz21=99.8,xz12=99.5,xz22=100.2,xz13=100.0,xz23=100.0"}
            << QStringList{"r_temp3#0.dlz=4.096", "r_temp3#0.wc1=-0.40", "r_temp3#0.wc2=0.50", "r_temp3#0.wc3=0.00",
                           "r_temp3#0.hcwc=-0.70", "sjzdwc=0.50",        "lmd=-0.70"};
        // JJF 1664 digital: 0.2 % of 200 + 0.1 = ±0.5; readings 100.1, 100.3, 100.2, 100.2 give
        // the mean 100.20 and the error 0.20; 50.0, 49.8, 49.9, 49.7 give 49.85 and -0.15.
        QTest::newRow("JJF 1664 digital")
            << "温度数字"
            << QStringList{"lc0=-50", "lc1=150", "fbl=0.1", "zdyxwc=0.2", "jiezhi=按分辨力计算", "fdh=热电偶 K", "ezhi=0"}
            << QStringList{"r_temp#0:jdd=100.00,w11=100.1,w12=100.3,w21=100.2,w22=100.2",
                           "r_temp#1:jdd=50.00,w11=50.0,w12=49.8,w21=49.9,w22=49.7"}
            << QStringList{"yxwc=±0.5",           "r_temp#0.dlz=4.096", "r_temp#0.tzz=100.20", "r_temp#0.wc=0.20",
                           "r_temp#1.dlz=2.023",  "r_temp#1.tzz=49.85", "r_temp#1.wc=-0.15",   "sjzdwc=0.20"};
        // JJF 1664 analog, set value 200, marks -20, 0, +20: the means 199.70, 220.00, 180.30,
        // 200.20 and the errors 0.3, 0, -0.3, -0.2 with the K values at them (±0.3 ℃: ±0.0117).
        const QStringList wdmn{"jdff=偏差指示", "lc0=0", "lc1=400", "fbl=1", "jddj=1", "fdh=热电偶 K", "ezhi=0"};
        // The marks run upwards here, against +20, 0, -20 in the JJG 951 case, so dlz1 is the
        // value at 180 ℃. Readings are averaged in pairs before the error is taken: (199.6 +
        // 199.8) / 2 = 199.70 and 200 - 199.70 = 0.30, with 0.3 × 0.039 = 0.0117 mV in brackets.
        // The carriage return is part of the cell's text and is compared with it.
        QTest::newRow("JJF 1664 analog deviation")
            << "温度模拟" << wdmn
            << QStringList{"r_temp#0:bzz=200.00,pc1=-20,pc2=0,pc3=+20,xz11=199.6,xz12=199.8,xz13=219.9,xz14=220.1,"
                           "xz21=180.2,xz22=180.4,xz23=200.1,xz24=200.3"}
            << QStringList{"zdyxwc=±4",
                           "yxwc=±2",
                           "r_temp#0.dlz1=7.340",
                           "r_temp#0.dlz2=8.138",
                           "r_temp#0.dlz3=8.940",
                           "r_temp#0.xz15=199.70",
                           "r_temp#0.xz16=220.00",
                           "r_temp#0.xz25=180.30",
                           "r_temp#0.xz26=200.20",
                           QStringLiteral("r_temp#0.wc1=0.30\r (0.0117)"),
                           QStringLiteral("r_temp#0.wc2=0.00\r (0.0000)"),
                           QStringLiteral("r_temp#0.wc3=-0.30\r (-0.0117)"),
                           QStringLiteral("r_temp#0.wc4=-0.20\r (-0.0078)")};
        // Full range: the first point has no rising stroke, the last no falling one. At 100 the
        // rising 100.4 and 99.9 give 4.096 - 4.1128 = -0.0168 mV and -0.4 ℃; at 0 the falling
        // 0.2 and -0.1 give -0.0078 mV and -0.2 ℃.
        QTest::newRow("JJF 1664 analog full range")
            << "温度模拟" << (QStringList(wdmn) << "jdff=全量程指示")
            << QStringList{"r_temp3#0:bzz=0.00,dlz=0.000,xz11=-,xz12=-,xz21=0.2,xz22=-0.1,wc1=-,wc3=-",
                           "r_temp3#1:bzz=100.00,dlz=4.096,xz11=100.4,xz12=99.9,xz21=-,xz22=-,wc2=-,hcwc=-"}
            << QStringList{"r_temp3#0.dlz=0.000",  "r_temp3#1.dlz=4.096",  "r_temp3#0.wc2=-0.008", "r_temp3#0.hcwc=-0.20",
                           "r_temp3#1.wc1=-0.017", "r_temp3#1.wc3=-0.40", "r_temp3#0.wc1=<none>", "r_temp3#1.hcwc=<none>"};
    }

    // Checks hand-worked figures against whatever source the caller passes as a lookup, so
    // derivation() and oracle() share one comparison. QVERIFY2 returns only from the function it
    // stands in: the first mismatch ends this loop and marks the test failed, but the caller goes
    // on with its next statement.
    static void compare(const QString &what, const QStringList &figures,
                        const std::function<std::optional<QString>(const derivation::Place &)> &found)
    {
        for (const QString &f : figures) {
            const derivation::Place place = PlaceOf(f.section(u'=', 0, 0));
            const QString expected = f.section(u'=', 1);
            const std::optional<QString> got = found(place);
            // An absent figure and a blank one are told apart by the optional, not by the text.
            // Values are compared as exact strings, so "0.3" does not pass for "0.30": the number
            // of decimals is under test too.
            if (expected == kNone)
                QVERIFY2(!got, qPrintable(what + QStringLiteral(": ") + f + QStringLiteral(" got ") + got.value_or(QString())));
            else
                QVERIFY2(got && *got == expected,
                         qPrintable(what + QStringLiteral(": ") + f + QStringLiteral(" got ") + got.value_or(kNone)));
        }
    }

private Q_SLOTS:
    void derivation_data() { cases(); }
    void derivation()
    {
        QFETCH(QString, djlx);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, figures);
        TestEnv env;
        const VerificationConfig config = ConfigOf(djlx);
        // Stops a djlx that matches no config, whose empty derive could not be called.
        QVERIFY(config.derive);
        const derivation::Figures derived = config.derive(RecordOf(config, fields, rows));
        // Finds a figure by its full place, table, row and column, and takes the first that
        // matches.
        compare(QStringLiteral("derivation"), figures, [&](const derivation::Place &place) -> std::optional<QString> {
            for (const derivation::Figure &f : derived)
                if (f.place == place)
                    return f.value;
            return std::nullopt;
        });
        // Nothing the derivation read told the operator anything.
        QVERIFY(env.seam.infos.isEmpty());
    }

    void oracle_data() { cases(); }
    // Runs the same cases through the database: the record is stored, read back by its id with the
    // tables the oracle's entry names, and worked from there. The derivation itself is not called.
    void oracle()
    {
        QFETCH(QString, djlx);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, figures);
        TestEnv env;
        const VerificationConfig config = ConfigOf(djlx);
        const std::optional<oracle::Entry> entry = oracle::Find(djlx);
        QVERIFY(entry);
        const int id = Store(config, RecordOf(config, fields, rows));
        QVERIFY(id > 0);
        const oracle::Figures expected = entry->figures(oracle::ReadStored(id, entry->tables));
        compare(QStringLiteral("oracle"), figures, [&](const derivation::Place &place) -> std::optional<QString> {
            // A field keeps the empty table name; a cell's memory name is turned into the database
            // name before the search, as the oracle's figures would not match otherwise.
            const QString table = place.isField() ? QString() : TableOf(config, place.table);
            for (const oracle::Expected &e : expected)
                if (e.table == table && e.row == place.row && e.column == place.column)
                    return e.value;
            return std::nullopt;
        });
    }

    // Each button writes what the derivation gives: on a range whose points fall between whole
    // degrees (0 to 125 ℃) at the coarse format "0", 检定点设定, readings a run hands back,
    // the page's computation and 参数计算; the record as a save would store it then agrees with
    // every figure the derivation gives.
    void buttonsWriteTheDerivation_data()
    {
        // "page" is cast to the Method of the digital or the analog part and selects grid and
        // buttons together, so it must agree with "table": in these rows 0 goes with r_temp3, 1
        // with r_temp and 2 with r_temp1. "readings" lists the columns the test fills itself; the
        // figures in the other columns are left to the buttons.
        QTest::addColumn<QString>("djlx");
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("readings");
        const QStringList nominal{"w11", "w12", "w21", "w22"};
        QTest::newRow("JJG 617 nominal") << "数字温度" << "标称电量值法" << 1 << "r_temp" << nominal;
        QTest::newRow("JJG 617 transition") << "数字温度" << "寻找转换点法" << 0 << "r_temp3"
                                            << QStringList{"bzd11", "bzd12", "bzd21", "bzd22", "bzd31", "bzd32",
                                                           "bzd41", "bzd42"};
        // The set point page is reached by its page number, while jdff stays at the nominal value
        // method.
        QTest::newRow("JJG 617 set point") << "数字温度" << "标称电量值法" << 2 << "r_temp1" << QStringList{"qhz1", "qhz2"};
        QTest::newRow("JJG 951 full range") << "模拟温度" << "全量程指示" << 0 << "r_temp3"
                                            << QStringList{"xz11", "xz12", "xz13", "xz21", "xz22", "xz23"};
        QTest::newRow("JJG 951 deviation") << "模拟温度" << "偏差指示" << 1 << "r_temp"
                                           << QStringList{"xz11", "xz12", "xz13", "xz14", "xz15", "xz16",
                                                          "xz21", "xz22", "xz23", "xz24", "xz25", "xz26"};
        QTest::newRow("JJG 951 on-off") << "模拟温度" << "偏差指示" << 2 << "r_temp1" << QStringList{"qhz1", "qhz2"};
        QTest::newRow("JJF 1664 digital") << "温度数字" << "标称电量值法" << 1 << "r_temp" << nominal;
        // Two readings a stroke. The cells of a stroke that a point does not have hold "-" and are
        // passed over when the readings are filled in.
        QTest::newRow("JJF 1664 analog full range") << "温度模拟" << "全量程指示" << 0 << "r_temp3"
                                                    << QStringList{"xz11", "xz12", "xz21", "xz22"};
        QTest::newRow("JJF 1664 analog deviation") << "温度模拟" << "偏差指示" << 1 << "r_temp"
                                                   << QStringList{"xz11", "xz12", "xz13", "xz14", "xz21", "xz22",
                                                                  "xz23", "xz24"};
    }
    // Works the editor as an operator would: fields typed, allowance, points, readings,
    // computation. Then the derivation runs on the record the editor now holds, and what the
    // buttons wrote is compared with what it gives.
    void buttonsWriteTheDerivation()
    {
        QFETCH(QString, djlx);
        QFETCH(QString, method);
        QFETCH(int, page);
        QFETCH(QString, table);
        QFETCH(QStringList, readings);
        TestEnv env;
        VerificationEditor editor(ConfigOf(djlx));
        editor.show();
        const auto set = [&](const char *column, const QString &text) {
            vftest::typeInto(editor.control(QLatin1String(column)), text);
        };
        set("jdff", method);
        set("lc0", "0");
        set("lc1", "125");
        set("fdh", "热电偶 K");
        set("bcfs", "0° 恒温");
        set("scz8", "0");
        set("ezhi", "0");
        set("fbl", "0.1");
        set("zdyxwc", "0.5");
        set("jddj", "1.5");
        QPushButton *allowance = nullptr, *points = nullptr, *compute = nullptr;
        QTableWidget *grid = nullptr;
        // The lookup of the digital part doubles as the test of the kind: when it gives null, the
        // editor is worked through the analog part. jiezhi is typed only for the digital kinds.
        if (Tfmszwdbj *part = Tfmszwdbj::of(editor)) {
            set("jiezhi", "按分辨力计算");
            allowance = part->allowedErrorButton();
            points = part->button(Tfmszwdbj::Method(page), TestPages::Points);
            compute = part->button(Tfmszwdbj::Method(page), TestPages::Compute);
            grid = part->grid(Tfmszwdbj::Method(page));
        } else {
            Tfmmnwdbj *analog = Tfmmnwdbj::of(editor);
            allowance = analog->allowedErrorButton();
            points = analog->button(Tfmmnwdbj::Method(page), TestPages::Points);
            compute = analog->button(Tfmmnwdbj::Method(page), TestPages::Compute);
            grid = analog->grid(Tfmmnwdbj::Method(page));
        }
        QTest::mouseClick(allowance, Qt::LeftButton);
        // Has to come before the click on the points button, so that the dialog opened by that
        // click finds its acceptance already arranged.
        vftest::acceptPointDialogWhenOpen();
        QTest::mouseClick(points, Qt::LeftButton);
        MemoryTable *rows = editor.memoryTable(table);
        // With fewer points the comparison below would say little, and the filling of readings
        // would have next to nothing to work on.
        QVERIFY(rows->rowCount() >= 3);
        // Readings finer than the format around each point, as a run hands them back.
        for (int r = 0; r < rows->rowCount(); ++r) {
            // The point is read from the table's first column. Offsets change sign with the column
            // and grow with column and row, so neighbouring cells differ: in row 0 the first
            // reading is point + 0.0234 and the second point - 0.0246; in row 1 the first is point
            // + 0.0468. The four decimals are far finer than the format "0", so a step that
            // rounded the readings would shift the results.
            const double point = rows->value(r, rows->columns().first()).toDouble();
            for (int k = 0; k < readings.size(); ++k)
                if (rows->value(r, readings[k]).trimmed() != QStringLiteral("-"))
                    rows->setValue(r, readings[k], QString::number(point + (k % 2 ? -0.0123 : 0.0234) * (k + r + 1), 'f', 4));
        }
        // The readings went into the memory rows behind the grid's back. Without this the grid
        // would still show its old cells, and readGrids() further down would carry those back over
        // the readings.
        TestPages::of(editor)->reload();
        // Brings the page of the pressed button to the front. The current tab's title is also what
        // later tells this page's figures from those of other pages.
        editor.pages()->setCurrentWidget(grid->parentWidget());
        QTest::mouseClick(compute, Qt::LeftButton);
        QCOMPARE(env.seam.infos, QStringList());
        QVERIFY(TestPages::of(editor)->readGrids());
        // The record as a save stores it: the fields as their controls hold them.
        derivation::StoredRecord stored = derivation::FromRecord(editor.record(), editor.config());
        // Fields are taken from their controls, over whatever the record holds, because a button
        // may have changed a control that has not been written to the record yet.
        for (const EditorField &field : editor.config().fields)
            stored.setField(field.column, editor.fieldText(field.column));
        // A figure of another page, still blank, is one whose button was not pressed here.
        const QString pressed = editor.pages()->tabText(editor.pages()->currentIndex());
        // Counts the figures really compared. The loop below may skip some, and with none left it
        // would pass without having checked anything; hence the lower limit after it.
        int checked = 0;
        for (const derivation::Figure &f : editor.config().derive(stored)) {
            const QString held = f.place.isField() ? stored.field(f.place.column)
                                                   : stored.cell(f.place.table, f.place.row, f.place.column);
            // All three conditions are needed for a skip. A blank on the pressed page is still
            // compared, and so is a value found on another page, or a figure that names no page.
            if (!f.page.isEmpty() && f.page != pressed && held.trimmed().isEmpty())
                continue;
            // Agreement is left to derivation::Agrees instead of string equality. The message
            // names place, both values and the button, enough to find the step that differs.
            QVERIFY2(derivation::Agrees(held, f.value),
                     qPrintable(QStringLiteral("%1#%2.%3: stored %4, derived %5 (%6)")
                                    .arg(f.place.table).arg(f.place.row).arg(f.place.column, held, f.value, f.button)));
            ++checked;
        }
        QVERIFY2(checked > 10, qPrintable(QStringLiteral("%1 figures; fdh %2 lc1 %3 ezhi %4 rows %5 jdff %6")
                                               .arg(checked).arg(stored.field("fdh"), stored.field("lc1"), stored.field("ezhi"))
                                               .arg(stored.rowCount(table)).arg(stored.field("jdff"))));
    }

    // A point's electrical value left from another graduation (Pt100's 100 … 138.506 Ω beside
    // thermocouple K) differs from the derivation's, named by the button that writes it on the
    // page that shows it.
    void oldGraduationNamesThePoints_data()
    {
        // Each row gives a single point at 100 ℃ without readings, so only the electrical value is
        // of interest. In the two deviation rows dlz2 belongs to the middle mark, 100 + 0,
        // whichever way the outer marks run, and so the same 4.096 is expected throughout.
        QTest::addColumn<QString>("djlx");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("page");
        QTest::newRow("JJG 617 nominal") << "数字温度" << QStringList{"jdff=标称电量值法"}
                                         << "r_temp#0:jdd=100.00,dlz=138.506" << "dlz" << "标称电量值法";
        QTest::newRow("JJG 617 transition") << "数字温度" << QStringList{"jdff=寻找转换点法"}
                                            << "r_temp3#0:xsz=100.00,dlz=138.506" << "dlz" << "寻找转换点法";
        QTest::newRow("JJG 951 deviation") << "模拟温度" << QStringList{"jdff=偏差指示"}
                                           << "r_temp#0:bzz=100.00,pc1=+20,pc2=0,pc3=-20,dlz2=138.506" << "dlz2"
                                           << "偏差指示";
        QTest::newRow("JJG 951 full range") << "模拟温度" << QStringList{"jdff=全量程指示"}
                                            << "r_temp3#0:bzz=100.00,dlz=138.506" << "dlz" << "全量程指示";
        QTest::newRow("JJF 1664 digital") << "温度数字" << QStringList{} << "r_temp#0:jdd=100.00,dlz=138.506" << "dlz"
                                          << "标称电量值法";
        QTest::newRow("JJF 1664 analog deviation") << "温度模拟" << QStringList{"jdff=偏差指示"}
                                                   << "r_temp#0:bzz=100.00,pc1=-20,pc2=0,pc3=+20,dlz2=138.506"
                                                   << "dlz2" << "偏差指示";
        QTest::newRow("JJF 1664 analog full range") << "温度模拟" << QStringList{"jdff=全量程指示"}
                                                    << "r_temp3#0:bzz=100.00,dlz=138.506" << "dlz" << "全量程指示";
    }
    // Derives from a record whose stored electrical value is Pt100's and checks the one figure at
    // that place: its value, that it disagrees with the stored cell, and the button and page it
    // names.
    void oldGraduationNamesThePoints()
    {
        QFETCH(QString, djlx);
        QFETCH(QStringList, fields);
        QFETCH(QString, row);
        QFETCH(QString, column);
        QFETCH(QString, page);
        TestEnv env;
        const VerificationConfig config = ConfigOf(djlx);
        const derivation::StoredRecord record =
            RecordOf(config, QStringList(fields) << "fdh=热电偶 K" << "lc0=0" << "lc1=400", {row});
        const derivation::Place place{row.section(u'#', 0, 0), 0, column};
        // The checks sit inside the loop and would all be passed over if the derivation gave no
        // figure for the place; this flag turns that into a failure.
        bool seen = false;
        for (const derivation::Figure &f : config.derive(record)) {
            if (!(f.place == place))
                continue;
            seen = true;
            QCOMPARE(f.value, QStringLiteral("4.096"));
            // Compares with the cell as it stands in the record, 138.506: a difference this large
            // must not count as agreement.
            QVERIFY(!derivation::Agrees(record.cell(place.table, 0, column), f.value));
            QCOMPARE(f.button, QStringLiteral("检定点设定"));
            QCOMPARE(f.page, page);
        }
        QVERIFY(seen);
    }
};

// A redraw of a test page (the end of a run, a record loaded) shows every value its rows hold
// padded to the record's format, never rounded: saved right after, the rows hold what they held.
class TestTemperatureRedraws : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An empty method leaves jdff at what the editor starts with. The digital kinds run that way,
    // the first of them once more with the transition point method, and both analog kinds run with
    // each of their two methods.
    void padsNeverRounds_data()
    {
        QTest::addColumn<QString>("djlx");
        QTest::addColumn<QString>("method");
        for (const QString &djlx : {QStringLiteral("数字温度"), QStringLiteral("温度数字")})
            QTest::addRow("%s", qPrintable(djlx)) << djlx << QString();
        QTest::newRow("数字温度 寻找转换点法") << "数字温度" << "寻找转换点法";
        for (const QString &djlx : {QStringLiteral("模拟温度"), QStringLiteral("温度模拟")})
            for (const QString &method : {QStringLiteral("偏差指示"), QStringLiteral("全量程指示")})
                QTest::addRow("%s %s", qPrintable(djlx), qPrintable(method)) << djlx << method;
    }
    // Sends values through the grids and back: rows filled, reload() to draw them, readGrids() to
    // read the cells into the rows again. Rounding on either way would show in the rows.
    void padsNeverRounds()
    {
        QFETCH(QString, djlx);
        QFETCH(QString, method);
        TestEnv env;
        VerificationEditor editor(ConfigOf(djlx));
        editor.show();
        auto *format = qobject_cast<QComboBox *>(editor.control(QStringLiteral("scz8")));
        QVERIFY(format);
        // Set before the rows are filled and drawn, so that the redraw works with one decimal.
        // Rounded to it, 12.3456 would come back as 12.3.
        format->setCurrentText(QStringLiteral("0.0"));
        if (!method.isEmpty())
            qobject_cast<QComboBox *>(editor.control(QStringLiteral("jdff")))->setCurrentText(method);
        // Every cell of two rows of every reading table holds a value finer than "0.0", as a
        // record opened again or a reading kept in the run window leaves them.
        const QString held = QStringLiteral("12.3456");
        for (const DetailTable &table : editor.config().detailTables) {
            MemoryTable *rows = editor.memoryTable(table.memoryName);
            // Cleared first, so that exactly the two rows added here are in the table and the row
            // count checked afterwards has a known value.
            rows->clearRows();
            for (int r = 0; r < 2; ++r)
                rows->appendRow(QStringList(rows->columns().size(), held));
        }
        TestPages *pages = TestPages::of(editor);
        pages->reload();
        QVERIFY(pages->readGrids());
        // Blank cells are skipped below, so a round trip that emptied the whole table would go
        // unnoticed without a count of the values compared.
        int compared = 0;
        for (const DetailTable &table : editor.config().detailTables) {
            const MemoryTable *rows = editor.memoryTable(table.memoryName);
            // Reading the grids back must neither drop a row nor add one.
            QCOMPARE(rows->rowCount(), 2);
            for (int r = 0; r < 2; ++r)
                for (const QString &column : rows->columns()) {
                    const QString back = rows->value(r, column);
                    if (back.trimmed().isEmpty())
                        continue; // a column no grid shows
                    double value = 0;
                    // Compared as numbers, not as text: zeros added by padding are allowed, a lost
                    // decimal is not. Exact equality of doubles holds here because equal decimal
                    // values parse to the same double.
                    QVERIFY2(ParseDecimal(back, &value) && value == 12.3456,
                             qPrintable(QStringLiteral("%1 row %2 %3: %4").arg(table.memoryName).arg(r).arg(column, back)));
                    ++compared;
                }
        }
        QVERIFY(compared > 20);
    }
};

// Registers both classes with the test runner. The moc file is included below them because classes
// with Q_OBJECT declared in a .cpp need their generated code compiled in the same file, after the
// declarations.
QK_TEST(TestTemperatureRedraws)
QK_TEST(TestTemperatureDerivation)
#include "test_temperature_derivation.moc"
