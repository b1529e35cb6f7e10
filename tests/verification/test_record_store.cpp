// The record store of the verification skeleton: date rules, verdict items, numbering,
// defaults, copies, saving and deleting in one transaction, and the list's search.
#include "dblink.h"
#include "grid_texts.h"
#include "numtext.h"
#include "needed_readings.h"
#include "record_store.h"
#include "calibrator_state.h"
#include "computed_results.h"
#include "test_env.h"
#include "test_registry.h"
#include "verification_list.h"
#include "vf_fixture.h"

#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>

namespace {

QDateTime at(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The id of the record with the certificate number; 0 when there is none.
int IdOf(const QString &zsbh)
{
    QSqlQuery query(dm->ADOC);
    query.prepare(QStringLiteral("select id from szwd where zsbh = ?"));
    query.addBindValue(zsbh);
    return query.exec() && query.next() ? query.value(0).toInt() : 0;
}

// The first value of a statement's first row; invalid when it failed or gave no row.
QVariant valueOf(const QString &statement, const QVariantList &params = {})
{
    QSqlQuery query(dm->ADOC);
    query.prepare(statement);
    for (const QVariant &param : params)
        query.addBindValue(param);
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

const RecordDefaults kDefaults{QStringLiteral("25"), QStringLiteral("70"), QStringLiteral("张三"), QStringLiteral("李四")};

// A stored record of the test module with two standards and readings in both tables.
int saveSampleRecord(const RecordStore &store, const QDateTime &now, const QString &sbmc = QStringLiteral("数显表"))
{
    VerificationRecord record;
    if (!store.LoadRecord(record, 0, 0, now, kDefaults))
        return 0;
    record.setText("sbmc", sbmc);
    record.setText("xhgg", "XM-1");
    record.setText("wtdw", "某化工厂");
    record.setText("jdjl", "合格");
    record.setValue("jddwxxid", 3);
    record.standards->appendRow({"标准表A", "QK-1", "B001", "0~100", "0.02", "Z1", "2026-01-01"});
    record.standards->appendRow({"标准表B", "QK-2", "B002", "0~50", "0.05", "Z2", "2026-02-01"});
    for (int i = 0; i < 3; ++i)
        record.readings.at(0)->appendRow({QString::number(i * 100), "mV", "x1", "x2"});
    record.readings.at(1)->appendRow({"50", "49.8", "50.2"});
    if (!store.SaveRecord(record))
        return 0;
    return record.id();
}

} // namespace

// --- rules without a database ---------------------------------------------------------------------

class TestRecordRules : public QObject {
    Q_OBJECT
private slots:
    // Results belong to the readings and inputs they were computed with: a row whose reading
    // changed while its results stand is stale; results typed over or blank are not; a reading
    // written with other digits is the same reading; an input changed while a result stands is
    // named.
    void resultsOfOtherReadings_data()
    {
        QTest::addColumn<QStringList>("readingsNow");
        QTest::addColumn<QStringList>("resultsNow");
        QTest::addColumn<QString>("rangeNow");
        QTest::addColumn<bool>("stale");
        QTest::addColumn<QString>("changedInput");
        // Computed with the readings 0.82 / 0.81, error 0.02, 合格, range 1.6.
        QTest::newRow("as computed") << QStringList{"0.82", "0.81"} << QStringList{"0.02", "合格"} << "1.6" << false << "";
        QTest::newRow("reading typed over") << QStringList{"0.83", "0.81"} << QStringList{"0.02", "合格"} << "1.6" << true << "";
        QTest::newRow("result typed too") << QStringList{"0.83", "0.81"} << QStringList{"0.03", "不合格"} << "1.6" << false << "";
        QTest::newRow("results blank") << QStringList{"0.83", "0.81"} << QStringList{"", ""} << "1.6" << false << "";
        QTest::newRow("other digits") << QStringList{"0.820", "0.81"} << QStringList{"0.020", "合格"} << "1.60" << false << "";
        QTest::newRow("range changed") << QStringList{"0.82", "0.81"} << QStringList{"0.02", "合格"} << "4" << false << "lc1";
        QTest::newRow("range changed, results blank") << QStringList{"0.82", "0.81"} << QStringList{"", ""} << "4" << false << "";
    }
    void resultsOfOtherReadings()
    {
        QFETCH(QStringList, readingsNow);
        QFETCH(QStringList, resultsNow);
        QFETCH(QString, rangeNow);
        QFETCH(bool, stale);
        QFETCH(QString, changedInput);
        const computedresults::Rows then{{{"0.82", "0.81"}}, {{"0.02", "合格"}}, {{"lc1", "1.6"}}};
        const computedresults::Rows now{{readingsNow}, {resultsNow}, {{"lc1", rangeNow}}};
        QCOMPARE(computedresults::AnyStale(now, then), stale);
        const QString changed = computedresults::ChangedInput(now.inputs, then.inputs, {QStringLiteral("lc1")});
        QCOMPARE(changed.isEmpty() || !computedresults::AnyStanding(now, then) ? QString() : changed, changedInput);
    }

    // A value format picked from its list is an item, not a number: "0.0" and "0.0000" are two
    // formats (both read as 0), while a typed range keeps "1.6" and "1.60" one value.
    void pickedFormatChanged()
    {
        const QHash<QString, QString> then{{"scz2", "0.0"}, {"lc1", "1.6"}};
        const QSet<QString> picked{QStringLiteral("scz2")};
        const QStringList order{QStringLiteral("lc1"), QStringLiteral("scz2")};
        QCOMPARE(computedresults::ChangedInput({{"scz2", "0.0000"}, {"lc1", "1.60"}}, then, order, picked), QStringLiteral("scz2"));
        QCOMPARE(computedresults::ChangedInput({{"scz2", "0.0"}, {"lc1", "1.60"}}, then, order, picked), QString());
        QCOMPARE(computedresults::ChangedInput({{"scz2", "0.0000"}, {"lc1", "1.6"}}, then, order), QString());
    }

    // The rule every computation follows: a blank needed cell is no reading of 0, and the
    // first one met is the one named; blanks of spaces count as blank.
    void blankReadingsAreNamed()
    {
        NeededReadings needed;
        QVERIFY(needed.complete());
        QVERIFY(needed.message().isEmpty());
        QVERIFY(needed.need(QStringLiteral("0"), {QStringLiteral("被检点 10"), QStringLiteral("Ⅰ 上行程")}));
        QVERIFY(!needed.need(QStringLiteral(" \t"), {QStringLiteral("被检点 20"), QStringLiteral("Ⅰ 下行程")}));
        QVERIFY(!needed.need(QString(), {QStringLiteral("被检点 30"), QStringLiteral("Ⅱ 上行程")}));
        QVERIFY(needed.need(QStringLiteral("-"), {QStringLiteral("被检点 40"), QStringLiteral("Ⅱ 下行程")}));
        QVERIFY(!needed.complete());
        QCOMPARE(needed.message(), QStringLiteral("被检点 20 的“Ⅰ 下行程”尚未填写，请填写后再计算（空白不按 0 计）！"));
    }

    // The one reader of needed cells every family's computations use, with one wording: a blank
    // cell (spaces too) is no reading of 0, other text no number; "—" stands for the standard
    // only where the rule reads a reading.
    void cellReader_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("how"); // number, reading (standard 5), optional, optional with dash
        QTest::addColumn<QString>("expected");
        const QString blank = QStringLiteral("第1个检定点的“正行程”尚未填写，请填写后再计算（空白不按 0 计）！ @2,1");
        QTest::newRow("number") << "1.25" << "number" << "1.25";
        QTest::newRow("blank") << "" << "number" << blank;
        QTest::newRow("spaces") << "  " << "number" << blank;
        QTest::newRow("word") << " 超量程 " << "number"
                              << "第1个检定点的“正行程”中的“超量程”不是有效的数字！ @2,1";
        QTest::newRow("dash as a reading") << "—" << "reading" << "5";
        QTest::newRow("dash as a number") << "—" << "number" << "第1个检定点的“正行程”中的“—”不是有效的数字！ @2,1";
        QTest::newRow("optional blank") << "" << "optional" << "none";
        QTest::newRow("optional dash") << "—" << "dash" << "none";
        QTest::newRow("optional word") << "x" << "optional" << "第1个检定点的“正行程”中的“x”不是有效的数字！ @2,1";
    }
    void cellReader()
    {
        QFETCH(QString, cell);
        QFETCH(QString, how);
        QFETCH(QString, expected);
        gridtexts::Grid grid;
        gridtexts::SetCell(&grid, 2, 1, cell);
        gridtexts::CellReader cells(grid, [](int row, int) {
            return QStringLiteral("第%1个检定点的“正行程”").arg(row - 1);
        });
        double value = 0;
        bool present = true, ok = false;
        if (how == QLatin1String("number"))
            ok = cells.number(2, 1, &value);
        else if (how == QLatin1String("reading"))
            ok = cells.reading(2, 1, 5, &value);
        else
            ok = cells.optional(2, 1, how == QLatin1String("dash"), &value, &present);
        const gridtexts::Outcome &o = cells.failure();
        const QString got = !ok ? o.message + QStringLiteral(" @%1,%2").arg(o.row).arg(o.column)
                            : present ? GeneralNumberText(value) : QStringLiteral("none");
        QCOMPARE(got, expected);
        // A place names a cell the same way: the place, then the caption.
        if (how == QLatin1String("number") && cell.trimmed().isEmpty()) {
            gridtexts::CellReader placed(grid);
            QVERIFY(!placed.number(2, 1, ReadingPlace{QStringLiteral("被检点 10"), QStringLiteral("Ⅰ 上行程")}, &value));
            QCOMPARE(placed.failure().message,
                     BlankReadingMessage({QStringLiteral("被检点 10"), QStringLiteral("Ⅰ 上行程")}));
        }
    }

    // How every family's grid shows a stored value: blank stays blank, a number goes through the
    // format (a blank format: the shortest form), any other text is shown as stored and never
    // turned into a number the mask makes up.
    void shownValues_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("reopened"); // a stored record being loaded: padded, never rounded
        QTest::newRow("number") << "0.000" << "1.25" << "1.250" << "1.250";
        QTest::newRow("rounded half away") << "0.0" << "-0.25" << "-0.3" << "-0.25";
        QTest::newRow("with blanks around") << "0.00" << " 2 " << "2.00" << "2.00";
        QTest::newRow("blank format") << "" << "2.500" << "2.5" << "2.5";
        QTest::newRow("blank format, binary noise") << " " << "0.30000000000000004" << "0.3" << "0.30000000000000004";
        QTest::newRow("blank") << "0.00" << "" << "" << "";
        QTest::newRow("blanks") << "0.00" << "  " << "" << "";
        QTest::newRow("over range") << "0.00" << "超量程" << "超量程" << "超量程";
        QTest::newRow("stroke not taken") << "0.00" << "—" << "—" << "—";
        QTest::newRow("typed word") << "0.00" << "12,1" << "12,1" << "12,1";
        QTest::newRow("result") << "0.00" << "合格" << "合格" << "合格";
        QTest::newRow("finer than the format") << "0.00" << "1.257" << "1.26" << "1.257";
        // A calibrator's reading to its own resolution: no digit of it is dropped, a zero neither.
        QTest::newRow("finer by a zero") << "0.000" << "16.0000" << "16.000" << "16.0000";
        QTest::newRow("finer by zeros, negative") << "0.0" << "-0.500" << "-0.5" << "-0.500";
        QTest::newRow("coarser than the format") << "0.000" << "1.2" << "1.200" << "1.200";
    }
    void shownValues()
    {
        QFETCH(QString, format);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, reopened);
        QCOMPARE(gridtexts::ShownValue(format, stored), shown);
        {
            const gridtexts::DrawnAsStored asStored;
            QVERIFY(gridtexts::DrawingAsStored());
            QCOMPARE(gridtexts::ShownValue(format, stored), reopened);
        }
        QVERIFY(!gridtexts::DrawingAsStored());
        QCOMPARE(gridtexts::ShownValue(format, stored), shown);
    }

    void validUntil_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("until");
        QTest::newRow("leap day, one year") << "2024-02-29 09:30:00" << 12 << "2025-02-27 09:30:00";
        QTest::newRow("ordinary day") << "2024-03-15 08:00:00" << 12 << "2025-03-14 08:00:00";
        QTest::newRow("first of month") << "2024-03-01 00:00:00" << 12 << "2025-02-28 00:00:00";
        QTest::newRow("three months, clamped") << "2024-11-30 10:00:00" << 3 << "2025-02-27 10:00:00";
    }
    void validUntil()
    {
        QFETCH(QString, from);
        QFETCH(int, months);
        QFETCH(QString, until);
        QCOMPARE(StoredDateTime(ValidUntil(at(from), months)), until);
    }

    void shiftValidUntil_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("to");
        QTest::newRow("half a year down, clamped") << "2025-08-31 10:00:00" << -6 << "2025-02-28 10:00:00";
        QTest::newRow("half a year up, clamped") << "2025-08-31 10:00:00" << 6 << "2026-02-28 10:00:00";
        QTest::newRow("into a leap February") << "2023-08-31 10:00:00" << 6 << "2024-02-29 10:00:00";
    }
    void shiftValidUntil()
    {
        QFETCH(QString, from);
        QFETCH(int, months);
        QFETCH(QString, to);
        QCOMPARE(StoredDateTime(ShiftValidUntil(at(from), months)), to);
    }

    void verdictItems_data()
    {
        QTest::addColumn<QString>("classText");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("class 0.5") << "0.5" << QStringList{"符合0.5 级", "不符合0.5 级", "合格", "不合格"};
        QTest::newRow("class changed again") << "1.0" << QStringList{"符合1.0 级", "不符合1.0 级", "合格", "不合格"};
    }
    void verdictItems()
    {
        QFETCH(QString, classText);
        QFETCH(QStringList, items);
        const QStringList offered{"符合精度要求", "不符合精度要求", "合格", "不合格"};
        // Applying twice gives the same as once: the text is cut at the first "符合".
        QCOMPARE(ClassVerdictItems(ClassVerdictItems(offered, "0.2"), classText), items);
    }

    void verdictItemsWithAClassBox()
    {
        // The pressure family's form: the class text as chosen and one blank.
        const QStringList offered{"符合精度要求", "不符合精度要求", "合格", "不合格"};
        QCOMPARE(ClassVerdictItems(ClassVerdictItems(offered, "1.0级", " "), "1.6(1.5)级", " "),
                 (QStringList{"符合1.6(1.5)级 ", "不符合1.6(1.5)级 ", "合格", "不合格"}));
    }

    void rangeText_data()
    {
        QTest::addColumn<bool>("bracketed");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << false << QStringLiteral("0～1.6MPa");
        QTest::newRow("bracketed") << true << QStringLiteral("(0～1.6)MPa");
    }
    void rangeText()
    {
        QFETCH(bool, bracketed);
        QFETCH(QString, text);
        QCOMPARE(RangeText("0", "1.6", "MPa", bracketed), text);
    }

    void taskKinds()
    {
        QCOMPARE(TaskKindCertificate(0), QStringLiteral("检定证书"));
        QCOMPARE(TaskKindCertificate(1), QStringLiteral("校准证书"));
        QCOMPARE(TaskKindCertificate(2), QStringLiteral("检测报告"));
    }

    void graduationNamesTakeThermocouplesAndRtds()
    {
        TBjb link;
        SignalTypeList types;
        for (const char *name : {"直流电压 mV", "热电偶 K", "热电阻 Pt100", "直流电流 mA", "热电偶 S"})
            types << tdw{1, 0, 1, QString(), QString::fromUtf8(name), QString()};
        link.OutputTypes = &types;
        QCOMPARE(GraduationNames(link), (QStringList{"热电偶 K", "热电阻 Pt100", "热电偶 S"}));
        types.clear();
        QVERIFY(GraduationNames(link).isEmpty());
    }
};

// --- records in the database ----------------------------------------------------------------------

class TestRecordStore : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    const QDateTime now = at("2024-02-29 09:30:00");

private slots:
    void init() { env = std::make_unique<TestEnv>(); }
    void cleanup() { env.reset(); }

    void newRecordGetsNumbersAndDefaults()
    {
        RecordStore store(TestModuleConfig());
        VerificationRecord record;
        QVERIFY(store.LoadRecord(record, 0, 0, now, kDefaults));
        QVERIFY(record.isNew);
        QCOMPARE(record.text("zsbh"), QStringLiteral("JDZ240229001"));
        QCOMPARE(record.text("jlbh"), QStringLiteral("J24020001"));
        QCOMPARE(record.text("jdrq"), QStringLiteral("2024-02-29 09:30:00"));
        QCOMPARE(record.text("jsrq"), QStringLiteral("2025-02-27 09:30:00"));
        QCOMPARE(record.text("hjwd"), QStringLiteral("25℃"));
        QCOMPARE(record.text("hjsd"), QStringLiteral("70%RH"));
        QCOMPARE(record.text("jdry"), QStringLiteral("张三"));
        QCOMPARE(record.text("fhry"), QStringLiteral("李四"));
        QCOMPARE(record.text("wg"), QStringLiteral("合格"));
        QCOMPARE(record.text("jydz"), QStringLiteral(">20MΩ"));
        QCOMPARE(record.text("jyqd"), QStringLiteral("无击穿"));
        QCOMPARE(record.text("djlx"), QStringLiteral("测试仪表"));
        QCOMPARE(record.text("lcdw"), QStringLiteral("℃")); // the module's own default
        QCOMPARE(record.text("jdff"), QStringLiteral("标称电量值法"));
    }

    void copyTakesEverythingButNumbersDatesAndConclusion()
    {
        RecordStore store(TestModuleConfig());
        const int source = saveSampleRecord(store, now);
        QVERIFY(source > 0);
        const QStringList before = DumpRecordTables();

        const QDateTime later = at("2024-03-05 14:00:00");
        VerificationRecord copy;
        QVERIFY(store.LoadRecord(copy, source, 0, later, kDefaults));
        QCOMPARE(copy.text("zsbh"), QStringLiteral("JDZ240305001"));
        QCOMPARE(copy.text("jlbh"), QStringLiteral("J24030001"));
        QCOMPARE(copy.text("jdrq"), QStringLiteral("2024-03-05 14:00:00"));
        QCOMPARE(copy.text("jsrq"), QStringLiteral("2025-03-04 14:00:00"));
        QVERIFY(copy.text("jdjl").isEmpty());
        QCOMPARE(copy.text("sbmc"), QStringLiteral("数显表"));
        QCOMPARE(copy.text("wtdw"), QStringLiteral("某化工厂"));
        QCOMPARE(copy.text("jddwxxid"), QStringLiteral("3"));
        QCOMPARE(copy.standards->rowCount(), 2);
        QCOMPARE(copy.readings.at(0)->rowCount(), 3);
        QCOMPARE(copy.readings.at(1)->value(0, "qhz2"), QStringLiteral("50.2"));

        // Cancelling the copy writes nothing and uses no number.
        QCOMPARE(DumpRecordTables(), before);
        VerificationRecord next;
        QVERIFY(store.LoadRecord(next, source, 0, later, kDefaults));
        QCOMPARE(next.text("zsbh"), QStringLiteral("JDZ240305001"));

        QVERIFY(store.SaveRecord(copy));
        QVERIFY(copy.id() != source);
        // The source is unchanged; the copy has its own standards and readings.
        for (const QString &line : before)
            QVERIFY2(DumpRecordTables().contains(line), qPrintable(line));
        QCOMPARE(Scalar("select count(*) from szwd_bzj where fid=?", {copy.id()}).toInt(), 2);
        QCOMPARE(Scalar("select count(*) from szwd_sub1 where fid=?", {copy.id()}).toInt(), 3);
        QCOMPARE(Scalar("select jdd from szwd_sub1 where fid=? order by id desc limit 1", {copy.id()}).toString(),
                 QStringLiteral("200"));
    }

    void numberTakenMeanwhileIsDrawnAgain()
    {
        RecordStore store(TestModuleConfig());
        VerificationRecord first, second;
        QVERIFY(store.LoadRecord(first, 0, 0, now, kDefaults));
        QVERIFY(store.LoadRecord(second, 0, 0, now, kDefaults));
        QCOMPARE(second.text("zsbh"), first.text("zsbh"));
        QVERIFY(store.SaveRecord(first));
        QVERIFY(store.SaveRecord(second));
        QVERIFY(second.text("zsbh") != first.text("zsbh"));
        QVERIFY(second.text("jlbh") != first.text("jlbh"));
        QCOMPARE(Scalar("select count(distinct zsbh) from szwd").toInt(), 2);
    }

    // A certificate exported before its record was deleted keeps a number of its own: the next
    // record does not get it again. The first numbers of the day and month stay 001 and 0001.
    void deletedRecordsNumbersAreNotHandedOutAgain()
    {
        RecordStore store(TestModuleConfig());
        const QDateTime today = QDateTime::currentDateTime();
        const QString day = today.toString(QStringLiteral("yyMMdd")), month = today.toString(QStringLiteral("yyMM"));
        VerificationRecord first;
        QVERIFY(store.LoadRecord(first, 0, 0, today, kDefaults));
        QCOMPARE(first.text("zsbh"), QStringLiteral("JDZ") + day + QStringLiteral("001"));
        QCOMPARE(first.text("jlbh"), QStringLiteral("J") + month + QStringLiteral("0001"));
        QVERIFY(store.SaveRecord(first));
        QCOMPARE(first.text("zsbh"), QStringLiteral("JDZ") + day + QStringLiteral("001"));
        QVERIFY(store.DeleteRecord(first.id()));
        QCOMPARE(RowCount("szwd"), 0);

        VerificationRecord next;
        QVERIFY(store.LoadRecord(next, 0, 0, today, kDefaults));
        QCOMPARE(next.text("zsbh"), QStringLiteral("JDZ") + day + QStringLiteral("002"));
        QCOMPARE(next.text("jlbh"), QStringLiteral("J") + month + QStringLiteral("0002"));
        QVERIFY(store.SaveRecord(next));
        QCOMPARE(Scalar("select zsbh from szwd").toString(), QStringLiteral("JDZ") + day + QStringLiteral("002"));
        QCOMPARE(Scalar("select jlbh from szwd").toString(), QStringLiteral("J") + month + QStringLiteral("0002"));
    }

    // A certificate or record number typed by the operator that another record holds (any
    // module's) is refused, naming which; nothing is written. A record keeps its own number.
    void typedNumbersHeldElsewhereAreRefused_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("why");
        const int certificate = int(StoreFailure::CertificateNumberTaken);
        const int record = int(StoreFailure::RecordNumberTaken);
        const int none = int(StoreFailure::None);
        // The other record holds JDZ240101001 / J24010001 (another module's record).
        QTest::newRow("new, certificate number of another") << false << "zsbh" << "JDZ240101001" << certificate;
        QTest::newRow("new, with blanks around it") << false << "zsbh" << " JDZ240101001 " << certificate;
        QTest::newRow("new, record number of another") << false << "jlbh" << "J24010001" << record;
        QTest::newRow("new, a free number") << false << "zsbh" << "JDZ240101002" << none;
        QTest::newRow("edit, certificate number of another") << true << "zsbh" << "JDZ240101001" << certificate;
        QTest::newRow("edit, record number of another") << true << "jlbh" << "J24010001" << record;
        QTest::newRow("edit, its own number again") << true << "zsbh" << "JDZ240229001" << none;
    }
    void typedNumbersHeldElsewhereAreRefused()
    {
        QFETCH(bool, edit);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(int, why);
        QVERIFY(Exec("insert into szwd (djlx, zsbh, jlbh) values ('压力检定', 'JDZ240101001', 'J24010001')"));
        RecordStore store(TestModuleConfig());
        VerificationRecord record;
        if (edit) {
            const int id = saveSampleRecord(store, now); // JDZ240229001, J24020001
            QVERIFY(id > 0);
            QVERIFY(store.LoadRecord(record, id, 1, now, kDefaults));
        } else {
            QVERIFY(store.LoadRecord(record, 0, 0, now, kDefaults));
        }
        record.setText(column, typed);
        record.setText("bz", "改过");
        const QStringList before = DumpRecordTables();
        StoreFailure failure = StoreFailure::None;
        QCOMPARE(store.SaveRecord(record, &failure), why == int(StoreFailure::None));
        QCOMPARE(int(failure), why);
        if (why != int(StoreFailure::None)) {
            QCOMPARE(DumpRecordTables(), before);
            // The record stays as typed for a second try.
            QCOMPARE(record.text(column), typed);
            QCOMPARE(record.isNew, !edit);
        }
        QVERIFY(env->seam.sqlErrors.isEmpty());
    }

    // A number typed with blanks around it is stored without them, so the next number to be
    // drawn, typed that way, is seen as taken by the draw too: the records after it draw on
    // instead of being refused one after the other.
    void typedNumberWithBlanksDoesNotBlockTheSeries_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        const QString ideographic(QChar(0x3000));
        QTest::newRow("certificate number, blank after") << "zsbh" << "" << " ";
        QTest::newRow("certificate number, blank before") << "zsbh" << " " << "";
        QTest::newRow("certificate number, tab after") << "zsbh" << "" << "\t";
        QTest::newRow("certificate number, ideographic space") << "zsbh" << ideographic << ideographic;
        QTest::newRow("record number, blank after") << "jlbh" << "" << " ";
        QTest::newRow("record number, blanks around") << "jlbh" << "  " << "  ";
    }
    void typedNumberWithBlanksDoesNotBlockTheSeries()
    {
        QFETCH(QString, column);
        QFETCH(QString, before);
        QFETCH(QString, after);
        const auto series = [&](int n) {
            return column == QLatin1String("zsbh") ? QStringLiteral("JDZ240229%1").arg(n, 3, 10, QLatin1Char('0'))
                                                   : QStringLiteral("J2402%1").arg(n, 4, 10, QLatin1Char('0'));
        };
        RecordStore store(TestModuleConfig());
        for (int n = 1; n <= 2; ++n)
            QVERIFY(saveSampleRecord(store, now) > 0);
        VerificationRecord typed;
        QVERIFY(store.LoadRecord(typed, 0, 0, now, kDefaults));
        QCOMPARE(typed.text(column), series(3));
        typed.setText(column, before + series(3) + after);
        QVERIFY(store.SaveRecord(typed));
        QCOMPARE(Scalar(QStringLiteral("select %1 from szwd where id=?").arg(column), {typed.id()}).toString(), series(3));
        for (int n = 4; n <= 6; ++n) {
            VerificationRecord next;
            QVERIFY(store.LoadRecord(next, 0, 0, now, kDefaults));
            StoreFailure failure = StoreFailure::None;
            QVERIFY(store.SaveRecord(next, &failure));
            QCOMPARE(next.text(column), series(n));
        }
        QVERIFY(env->seam.sqlErrors.isEmpty());
    }

    // A value set on a column the table lacks (a database whose upgrade did not add it) is
    // refused before anything is written, never dropped while the save reports success; an
    // empty one loses nothing.
    void valueForAMissingColumnIsRefused()
    {
        QVERIFY(Exec("ALTER TABLE szwd DROP COLUMN bssrxx"));
        RecordStore store(TestModuleConfig());
        VerificationRecord record;
        QVERIFY(store.LoadRecord(record, 0, 0, now, kDefaults));
        record.setText("sbmc", "热量积算仪");
        record.setText("bssrxh", "温度/回温");
        record.setText("bssrxx", "4");
        const QStringList before = DumpRecordTables();
        StoreFailure failure = StoreFailure::None;
        QVERIFY(!store.SaveRecord(record, &failure));
        QCOMPARE(failure, StoreFailure::MissingColumns);
        QCOMPARE(DumpRecordTables(), before);
        QVERIFY(record.isNew);
        QCOMPARE(MissingColumnsText(record), QStringLiteral("数据库的表 szwd 缺少字段：bssrxx，本次没有保存任何内容，窗口中的数据仍在。"
                                                            "请重新启动本系统以完成数据库升级后再保存！"));

        VerificationRecord empty;
        QVERIFY(store.LoadRecord(empty, 0, 0, now, kDefaults));
        empty.setText("bssrxx", "");
        QVERIFY(store.SaveRecord(empty));
        QVERIFY(env->seam.sqlErrors.isEmpty());
    }

    // Two editors on one database, both given the same free number by hand: the first to save
    // keeps it, the second is refused instead of storing a twin.
    void twoEditorsTypingOneNumber()
    {
        RecordStore store(TestModuleConfig());
        VerificationRecord first, second;
        QVERIFY(store.LoadRecord(first, 0, 0, now, kDefaults));
        QVERIFY(store.LoadRecord(second, 0, 0, now, kDefaults));
        first.setText("zsbh", "JDZ240229500");
        second.setText("zsbh", "JDZ240229500");
        QVERIFY(store.SaveRecord(first));
        StoreFailure failure = StoreFailure::None;
        QVERIFY(!store.SaveRecord(second, &failure));
        QCOMPARE(failure, StoreFailure::CertificateNumberTaken);
        QCOMPARE(Scalar("select count(*) from szwd where zsbh='JDZ240229500'").toInt(), 1);
        // The drawn record number of the second is not stored either, and is not lost: the
        // next save draws again.
        second.setText("zsbh", "JDZ240229501");
        QVERIFY(store.SaveRecord(second));
        QCOMPARE(Scalar("select count(distinct jlbh) from szwd").toInt(), 2);
    }

    void editKeepsIdAndNumbersAndReplacesDetailRows()
    {
        RecordStore store(TestModuleConfig());
        const int id = saveSampleRecord(store, now);
        const QString zsbh = Scalar("select zsbh from szwd where id=?", {id}).toString();
        const QString jlbh = Scalar("select jlbh from szwd where id=?", {id}).toString();

        VerificationRecord record;
        QVERIFY(store.LoadRecord(record, id, 1, at("2024-06-01 10:00:00"), kDefaults));
        QVERIFY(!record.isNew);
        QCOMPARE(record.standards->rowCount(), 2);
        record.standards->removeRowAt(0);
        record.readings.at(0)->clearRows();
        record.readings.at(0)->appendRow({"999"});
        record.setText("bz", "改过");
        QVERIFY(store.SaveRecord(record));

        QCOMPARE(record.id(), id);
        QCOMPARE(RowCount("szwd"), 1);
        QCOMPARE(Scalar("select zsbh from szwd where id=?", {id}).toString(), zsbh);
        QCOMPARE(Scalar("select jlbh from szwd where id=?", {id}).toString(), jlbh);
        QCOMPARE(Scalar("select bz from szwd where id=?", {id}).toString(), QStringLiteral("改过"));
        QCOMPARE(Scalar("select group_concat(bzbmc) from szwd_bzj where fid=?", {id}).toString(), QStringLiteral("标准表B"));
        QCOMPARE(Scalar("select group_concat(jdd) from szwd_sub1 where fid=?", {id}).toString(), QStringLiteral("999"));
        QCOMPARE(Scalar("select count(*) from szwd_sub2 where fid=?", {id}).toInt(), 1);
    }

    void deviceCatalogue_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("existingModel");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("same name and model: no row") << "数显表" << "XM-1" << 1;
        QTest::newRow("changed model: a second row") << "数显表" << "XM-0" << 2;
        // The catalogue holds named instruments only.
        QTest::newRow("no name: no row") << "" << "XM-0" << 1;
        QTest::newRow("blank name: no row") << " \t " << "XM-0" << 1;
    }
    void deviceCatalogue()
    {
        QFETCH(QString, name);
        QFETCH(QString, existingModel);
        QFETCH(int, rowsAfter);
        QVERIFY(Exec("insert into sjb (mc, xhgg) values (?, ?)", {"数显表", existingModel}));
        RecordStore store(TestModuleConfig());
        VerificationRecord record;
        QVERIFY(store.LoadRecord(record, 0, 0, now, kDefaults));
        for (const auto &[column, value] : QList<QPair<QString, QString>>{
                 {"sbmc", name}, {"xhgg", "XM-1"}, {"sbbh", "S-9"}, {"zzcj", "某厂"}, {"lc0", "0"},
                 {"lc1", "400"}, {"fbl", "0.1"}, {"lmd", "0.05"}, {"zdyxwc", "0.5"}})
            record.setText(column, value);
        QVERIFY(store.SaveRecord(record));
        QCOMPARE(Scalar("select count(*) from sjb").toInt(), rowsAfter);
        if (rowsAfter == 2) {
            QCOMPARE(Scalar("select mc||'/'||bh||'/'||zzdw||'/'||lc0||'/'||lc1||'/'||lcdw||'/'||fbl||'/'||lmd||'/'||zdyxwc "
                            "from sjb where xhgg='XM-1'")
                         .toString(),
                     QStringLiteral("数显表/S-9/某厂/0/400/℃/0.1/0.05/0.5"));
        }
        // Saving the same record again adds nothing more.
        QVERIFY(store.SaveRecord(record));
        QCOMPARE(Scalar("select count(*) from sjb").toInt(), rowsAfter);
    }

    void failedSaveChangesNothing_data()
    {
        QTest::addColumn<bool>("editExisting");
        QTest::addColumn<QString>("failingTable");
        QTest::newRow("new record, readings fail") << false << "szwd_sub2";
        QTest::newRow("new record, catalogue fails") << false << "sjb";
        QTest::newRow("edit, standards fail") << true << "szwd_bzj";
        QTest::newRow("edit, last reading table fails") << true << "szwd_sub2";
    }
    void failedSaveChangesNothing()
    {
        QFETCH(bool, editExisting);
        QFETCH(QString, failingTable);
        RecordStore store(TestModuleConfig());
        const int existing = saveSampleRecord(store, now);
        VerificationRecord record;
        QVERIFY(store.LoadRecord(record, editExisting ? existing : 0, editExisting ? 1 : 0, now, kDefaults));
        record.setText("sbmc", "另一台表");
        record.setText("xhgg", "XM-7");
        record.readings.at(1)->appendRow({"80", "79", "81"});
        const QString zsbh = record.text("zsbh");
        const QStringList before = DumpRecordTables();

        QVERIFY(AddFailingTrigger("insert", failingTable));
        QVERIFY(!store.SaveRecord(record));
        QCOMPARE(DumpRecordTables(), before);
        QCOMPARE(record.isNew, !editExisting);
        QCOMPARE(record.id(), editExisting ? existing : 0);
        QCOMPARE(record.text("zsbh"), zsbh);
        QVERIFY(!env->seam.sqlErrors.isEmpty());

        // A second save after the fault is mended writes the whole record.
        QVERIFY(DropFailingTrigger(failingTable));
        QVERIFY(store.SaveRecord(record));
        QCOMPARE(Scalar("select sbmc from szwd where id=?", {record.id()}).toString(), QStringLiteral("另一台表"));
        QCOMPARE(Scalar("select zsbh from szwd where id=?", {record.id()}).toString(), zsbh);
        QCOMPARE(Scalar("select count(*) from szwd_sub2 where fid=?", {record.id()}).toInt(), editExisting ? 2 : 1);
        QCOMPARE(Scalar("select count(*) from szwd_sub1 where fid=?", {record.id()}).toInt(), editExisting ? 3 : 0);
        QCOMPARE(RowCount("szwd"), editExisting ? 1 : 2);
    }

    void deleteIsOneTransaction_data()
    {
        QTest::addColumn<QString>("failingTable");
        QTest::newRow("no fault") << "";
        QTest::newRow("standards fail") << "szwd_bzj";
        QTest::newRow("master row fails last") << "szwd";
    }
    void deleteIsOneTransaction()
    {
        QFETCH(QString, failingTable);
        RecordStore store(TestModuleConfig());
        const int keep = saveSampleRecord(store, now, "留下的表");
        const int id = saveSampleRecord(store, now);
        QVERIFY(keep > 0 && id > 0);
        const QStringList before = DumpRecordTables();
        if (!failingTable.isEmpty())
            QVERIFY(AddFailingTrigger("delete", failingTable));
        const bool deleted = store.DeleteRecord(id);
        QCOMPARE(deleted, failingTable.isEmpty());
        if (!deleted) {
            QCOMPARE(DumpRecordTables(), before);
            return;
        }
        QCOMPARE(Scalar("select count(*) from szwd where id=?", {id}).toInt(), 0);
        for (const char *table : {"szwd_bzj", "szwd_sub1", "szwd_sub2"})
            QCOMPARE(Scalar(QStringLiteral("select count(*) from %1 where fid=?").arg(QLatin1String(table)), {id}).toInt(), 0);
        QCOMPARE(Scalar("select count(*) from szwd_sub1 where fid=?", {keep}).toInt(), 3);
    }

    // A module whose tables use every option: szwd_sub1 plain (carried through without a page),
    // szwd_sub2 the record's own rows only, szwd_sub3 one row updated in place, szwd_submn3
    // exactly five rows of its own, szwd_submn1 deleted with the record and never written.
    void detailTableOptions()
    {
        VerificationConfig config = TestModuleConfig();
        config.detailTables[1].ownRowsOnly = true;
        DetailTable inPlace{QStringLiteral("szwd_sub3"), QStringLiteral("r_temp3"), {"xsz", "dlz"}};
        inPlace.singleRowInPlace = true;
        inPlace.ownRowsOnly = true;
        DetailTable five{QStringLiteral("szwd_submn3"), QStringLiteral("r_temp4"), {"bzz", "xz11"}};
        five.fixedRows = 5;
        five.ownRowsOnly = true;
        DetailTable gone{QStringLiteral("szwd_submn1"), QStringLiteral("r_temp5"), {"bzz"}};
        gone.deleteOnly = true;
        config.detailTables << inPlace << five << gone;
        RecordStore store(config);

        VerificationRecord record;
        QVERIFY(store.LoadRecord(record, 0, 0, now, kDefaults));
        record.readings.at(0)->appendRow({"0"});
        record.readings.at(1)->appendRow({"50"});
        record.readings.at(2)->appendRow({"甲", "乙"});
        for (int i = 0; i < 7; ++i)
            record.readings.at(3)->appendRow({QString::number(i)});
        record.readings.at(4)->appendRow({"不写"});
        QVERIFY(store.SaveRecord(record));
        const int id = record.id();
        QVERIFY(Exec("insert into szwd_submn1 (fid, bzz) values (?, '别处写的')", {id}));
        QCOMPARE(Scalar("select group_concat(bzz) from szwd_submn3 where fid=?", {id}).toString(),
                 QStringLiteral("0,1,2,3,4"));
        const int inPlaceId = Scalar("select id from szwd_sub3 where fid=?", {id}).toInt();

        // Editing: the own rows come back; the single row is updated and keeps its id; fewer
        // held rows are padded with empty ones.
        VerificationRecord edit;
        QVERIFY(store.LoadRecord(edit, id, 1, now, kDefaults));
        QCOMPARE(edit.readings.at(1)->rowCount(), 1);
        QCOMPARE(edit.readings.at(2)->value(0, "xsz"), QStringLiteral("甲"));
        QCOMPARE(edit.readings.at(4)->rowCount(), 0);
        edit.readings.at(2)->setValue(0, "xsz", "丙");
        edit.readings.at(3)->clearRows();
        edit.readings.at(3)->appendRow({"9"});
        QVERIFY(store.SaveRecord(edit));
        QCOMPARE(Scalar("select count(*) from szwd_sub3 where fid=?", {id}).toInt(), 1);
        QCOMPARE(Scalar("select id||xsz||dlz from szwd_sub3 where fid=?", {id}).toString(),
                 QString::number(inPlaceId) + QStringLiteral("丙乙"));
        QCOMPARE(Scalar("select group_concat(coalesce(bzz, '')) from szwd_submn3 where fid=?", {id}).toString(),
                 QStringLiteral("9,,,,"));
        QCOMPARE(Scalar("select count(*) from szwd_submn1 where fid=?", {id}).toInt(), 1);

        // A copy takes the source's plain rows only and saves five empty rows.
        VerificationRecord copy;
        QVERIFY(store.LoadRecord(copy, id, 0, now, kDefaults));
        QCOMPARE(copy.readings.at(0)->rowCount(), 1);
        QCOMPARE(copy.readings.at(1)->rowCount(), 0);
        QCOMPARE(copy.readings.at(2)->rowCount(), 0);
        QCOMPARE(copy.readings.at(3)->rowCount(), 0);
        QVERIFY(store.SaveRecord(copy));
        QCOMPARE(Scalar("select count(*) from szwd_sub1 where fid=?", {copy.id()}).toInt(), 1);
        QCOMPARE(Scalar("select count(*) from szwd_sub2 where fid=?", {copy.id()}).toInt(), 0);
        QCOMPARE(Scalar("select count(*) from szwd_sub3 where fid=?", {copy.id()}).toInt(), 0);
        QCOMPARE(Scalar("select count(*) from szwd_submn3 where fid=? and coalesce(bzz, '')=''", {copy.id()}).toInt(), 5);

        // Deleting takes every table, the one never written included.
        QVERIFY(store.DeleteRecord(id));
        for (const char *table : {"szwd_sub1", "szwd_sub2", "szwd_sub3", "szwd_submn3", "szwd_submn1"})
            QCOMPARE(Scalar(QStringLiteral("select count(*) from %1 where fid=?").arg(QLatin1String(table)), {id}).toInt(), 0);
        QCOMPARE(Scalar("select count(*) from szwd_submn3 where fid=?", {copy.id()}).toInt(), 5);
    }

    // A record deleted elsewhere while it was open: the save finds no row to update, writes
    // nothing under the missing id and says why; deleting it again changes nothing either.
    void recordGoneMeanwhile()
    {
        RecordStore store(TestModuleConfig());
        const int keep = saveSampleRecord(store, now, "留下的表");
        const int id = saveSampleRecord(store, now);
        VerificationRecord record;
        QVERIFY(store.LoadRecord(record, id, 1, now, kDefaults));
        RecordStore elsewhere(TestModuleConfig());
        QVERIFY(elsewhere.DeleteRecord(id));
        const QStringList before = DumpRecordTables();

        record.setText("bz", "改过");
        StoreFailure why = StoreFailure::None;
        QVERIFY(!store.SaveRecord(record, &why));
        QCOMPARE(int(why), int(StoreFailure::RecordGone));
        QCOMPARE(DumpRecordTables(), before);
        for (const char *table : {"szwd_bzj", "szwd_sub1", "szwd_sub2"})
            QCOMPARE(Scalar(QStringLiteral("select count(*) from %1 where fid=?").arg(QLatin1String(table)), {id}).toInt(), 0);

        why = StoreFailure::None;
        QVERIFY(!store.DeleteRecord(id, &why));
        QCOMPARE(int(why), int(StoreFailure::RecordGone));
        QCOMPARE(DumpRecordTables(), before);
        QCOMPARE(Scalar("select count(*) from szwd where id=?", {keep}).toInt(), 1);
    }

    void storedFormNeverTakesInjectedNames()
    {
        VerificationConfig config = TestModuleConfig();
        config.detailTables << DetailTable{QStringLiteral("szwd_sub3; drop table szwd"), QStringLiteral("x"), {"xsz"}};
        config.deviceTypeExtras << QStringLiteral("lmd) values (1); --");
        RecordStore store(config);
        QCOMPARE(store.config().detailTables.size(), 2);
        QVERIFY(saveSampleRecord(store, now) > 0);
        QCOMPARE(RowCount("szwd"), 1);
    }
};

// --- the list's search ------------------------------------------------------------------------------

class TestRecordSearch : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;

    int listed(const QDate &start, const QDate &end, const QString &keyword, const QString &choice = QString())
    {
        VerificationConfig config = TestModuleConfig();
        config.listChoice = {QStringLiteral("设备类型"), QStringLiteral("RzComboBox1"), QStringLiteral("jdff"),
                             QStringLiteral("全部"), {}};
        RecordStore store(config);
        RecordListModel model;
        if (!model.open(store.Filter(start, end, keyword, choice.isNull() ? config.listChoice.allText : choice)))
            return -1;
        return model.rowCount();
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        InsertRecord("A", "2024-02-29 23:59:59");
        InsertRecord("B", "2024-03-01 00:00:00", {"sbmc", "压力表 100%"});
        InsertRecord("C", "2024-03-01 16:20:00", {"xhgg", "WZ_100"});
        InsertRecord("D", "2024-03-02 00:00:00", {"wtdw", "某化工厂"});
        InsertRecord("E", "2024-03-02 00:00:01", {"zzcj", "某仪表厂"});
        InsertRecord("F", "2024-03-01 12:00:00", {"sbbh", "C:\\x"});
        QVERIFY(Exec("insert into szwd (djlx, zsbh, jdrq) values ('别的模块', 'G', '2024-03-01 12:00:00')"));
    }
    void cleanup() { env.reset(); }

    void dateRange_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<int>("rows");
        // The same day lists that day and the records stamped 0:00 the next day.
        QTest::newRow("one day") << QDate(2024, 3, 1) << QDate(2024, 3, 1) << 4;
        QTest::newRow("the day before") << QDate(2024, 2, 29) << QDate(2024, 2, 29) << 2;
        QTest::newRow("three days") << QDate(2024, 2, 29) << QDate(2024, 3, 2) << 6;
    }
    void dateRange()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(int, rows);
        QCOMPARE(listed(start, end, QString()), rows);
    }

    void keyword_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("rows");
        QTest::newRow("blanks filter nothing") << "   " << 6;
        QTest::newRow("device name") << "压力" << 1;
        QTest::newRow("model") << "wz_1" << 1;
        QTest::newRow("customer") << "化工" << 1;
        QTest::newRow("manufacturer") << "仪表厂" << 1;
        QTest::newRow("serial number") << "C:" << 1;
        QTest::newRow("percent is literal") << "100%" << 1;
        QTest::newRow("underscore is literal") << "_1" << 1;
        QTest::newRow("backslash is literal") << "\\x" << 1;
        QTest::newRow("quote cannot break out") << "' or 1=1 --" << 0;
        QTest::newRow("no match") << "无此表" << 0;
    }
    void keyword()
    {
        QFETCH(QString, keyword);
        QFETCH(int, rows);
        QCOMPARE(listed(QDate(2024, 2, 1), QDate(2024, 3, 31), keyword), rows);
    }

    void choiceNarrowsTheList_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("rows");
        QTest::newRow("all") << QString() << "全部" << 6;
        QTest::newRow("ordinary gauges") << QString() << "普通压力表" << 2;
        QTest::newRow("precision gauges") << QString() << "精密压力表" << 1;
        QTest::newRow("with a keyword") << "化工" << "普通压力表" << 1;
        QTest::newRow("typed text is a value") << QString() << "普通压力表' or '1'='1" << 0;
        QTest::newRow("blank choice") << QString() << "" << 0;
    }
    void choiceNarrowsTheList()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, choice);
        QFETCH(int, rows);
        QVERIFY(Exec("update szwd set jdff='普通压力表' where zsbh in ('B', 'D')"));
        QVERIFY(Exec("update szwd set jdff='精密压力表' where zsbh='C'"));
        QCOMPARE(listed(QDate(2024, 2, 1), QDate(2024, 3, 31), keyword, choice), rows);
    }

    void rowsArriveNewestFirstAPageAtATime()
    {
        for (int i = 0; i < RecordListModel::kPageRows * 2; ++i)
            InsertRecord(QStringLiteral("N%1").arg(i), "2024-03-10 10:00:00");
        RecordStore store(TestModuleConfig());
        RecordListModel model;
        QVERIFY(model.open(store.Filter(QDate(2024, 3, 1), QDate(2024, 3, 31), QString())));
        QCOMPARE(model.rowCount(), RecordListModel::kPageRows * 2 + 5);
        QCOMPARE(model.pagesRead(), 0);
        QCOMPARE(model.data(model.index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("N199"));
        QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("2024-03-10"));
        QCOMPARE(model.pagesRead(), 1);
        QCOMPARE(model.record(model.rowCount() - 1).value("zsbh").toString(), QStringLiteral("B"));
        QCOMPARE(model.pagesRead(), 2);

        // A narrow range is read through the date index, in the same order.
        QVERIFY(model.open(store.Filter(QDate(2024, 3, 1), QDate(2024, 3, 1), QString())));
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.record(0).value("zsbh").toString(), QStringLiteral("F"));
        QCOMPARE(model.record(3).value("zsbh").toString(), QStringLiteral("B"));
    }

    // The list by keyword lists exactly the rows of the LIKE test ("%" keyword "%", escaped,
    // over sbmc, xhgg, wtdw, zzcj and sbbh) in their order, whether the keyword index answers
    // (three characters or more) or not: letters beyond A-Z keep their case (the index folds
    // them, the LIKE test does not), and letters folded onto A-Z (the Kelvin sign, the long s)
    // are not them; "%", "_", quotes and blanks are literal; a keyword of no character of a case
    // (answered by the index alone) lists the same rows; and it stays so after records are
    // changed, deleted and added, the index kept in step.
    void keywordRowsAreTheLikeRows_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("one digit") << "1" << QStringList{"K12", "K4", "K3", "K2", "K1", "C", "B"};
        QTest::newRow("one underscore") << "_" << QStringList{"K3", "C"};
        QTest::newRow("one percent") << "%" << QStringList{"K4", "B"};
        QTest::newRow("two Chinese") << "化工" << QStringList{"K3", "K1", "D"};
        QTest::newRow("Chinese and a digit") << "化工厂1" << QStringList{"K3", "K1"};
        QTest::newRow("three Chinese") << "热电阻" << QStringList{"K1"};
        QTest::newRow("A-Z either case") << "pt1" << QStringList{"K1"};
        QTest::newRow("hyphen") << "PT-" << QStringList{"K2"};
        QTest::newRow("percent literal") << "100%" << QStringList{"K4", "B"};
        QTest::newRow("underscore literal") << "S_0" << QStringList{"K3"};
        QTest::newRow("small umlaut keeps its case") << "äpf" << QStringList{"K6"};
        QTest::newRow("capital umlaut keeps its case") << "ÄPF" << QStringList{"K5"};
        QTest::newRow("small Greek") << "σιγ" << QStringList{"K8"};
        QTest::newRow("capital Greek") << "ΣΙΓ" << QStringList{"K7"};
        QTest::newRow("double quotes") << "\"好\"" << QStringList{"K5"};
        QTest::newRow("single quote") << "O'N" << QStringList{"K6"};
        QTest::newRow("leading blanks") << "  空" << QStringList{"K9"};
        QTest::newRow("digits of a stored number") << "234" << QStringList{"K12"};
        // Letters another character folds onto, and letters of other alphabets' cases: the
        // LIKE test keeps them apart, so the index alone does not decide.
        QTest::newRow("k is not the Kelvin sign") << "kg-" << QStringList{"K15"};
        QTest::newRow("s is not the long s") << "sta" << QStringList{"K15"};
        QTest::newRow("small fullwidth") << "ａｂｃ" << QStringList{"K15"};
        QTest::newRow("capital fullwidth") << "ＡＢＣ" << QStringList{"K14"};
        QTest::newRow("sharp s is not its capital") << "ßer" << QStringList{"K15"};
        QTest::newRow("circled small") << "ⓐⓑⓒ" << QStringList{"K15"};
        // No character of a case: the index decides alone, here as the LIKE test.
        QTest::newRow("fullwidth digits and brackets") << "（１２）" << QStringList{"K14"};
        QTest::newRow("Chinese punctuation") << "厂，三" << QStringList{"K15"};
        QTest::newRow("no match") << "无此表" << QStringList{};
    }
    void keywordRowsAreTheLikeRows()
    {
        QFETCH(QString, keyword);
        QFETCH(QStringList, rows);
        // Besides the records of init() (B "压力表 100%", C "WZ_100", D "某化工厂", ...):
        const QString march = QStringLiteral("2024-03-%1 10:00:00");
        QVERIFY(InsertRecord("K1", march.arg(10), {"sbmc", "Pt100 热电阻", "wtdw", "某化工厂1"}) > 0);
        QVERIFY(InsertRecord("K2", march.arg(11), {"xhgg", "PT-100", "zzcj", "某仪表厂"}) > 0);
        QVERIFY(InsertRecord("K3", march.arg(12), {"wtdw", "化工厂12号", "sbbh", "S_01"}) > 0);
        QVERIFY(InsertRecord("K4", march.arg(13), {"sbbh", "100%", "sbmc", "温度计"}) > 0);
        QVERIFY(InsertRecord("K5", march.arg(14), {"sbmc", "Äpfel-Messer", "wtdw", "他说\"好\""}) > 0);
        QVERIFY(InsertRecord("K6", march.arg(15), {"sbmc", "äpfel", "xhgg", "O'Neil"}) > 0);
        QVERIFY(InsertRecord("K7", march.arg(16), {"zzcj", "ΣΙΓΜΑ 仪器"}) > 0);
        QVERIFY(InsertRecord("K8", march.arg(17), {"zzcj", "σιγμα 仪器"}) > 0);
        QVERIFY(InsertRecord("K9", march.arg(18), {"wtdw", "  空格 "}) > 0);
        QVERIFY(Exec("insert into szwd (djlx, zsbh, jdrq, wtdw) values ('别的模块', 'K10', ?, '某化工厂1')", {march.arg(19)}));
        QVERIFY(InsertRecord("K11", "2024-05-01 10:00:00", {"wtdw", "某化工厂1"}) > 0);
        QVERIFY(InsertRecord("K12", march.arg(20), {"sbbh", 12345}) > 0);
        QVERIFY(InsertRecord("K14", march.arg(22), {"xhgg", "\u212Ag-2 \u017Ftat ＡＢＣ", "sbmc", "ẞer ⒶⒷⒸ（１２）"}) > 0);
        QVERIFY(InsertRecord("K15", march.arg(23), {"xhgg", "kg-2 stat ａｂｃ", "sbmc", "ßer ⓐⓑⓒ", "wtdw", "一厂，三厂"}) > 0);

        RecordStore store(TestModuleConfig());
        const QDate start(2024, 3, 1), end(2024, 3, 31);
        // The rows of the LIKE test, written out in the fixture.
        const auto likeRows = [&] { return LikeRows(start, end, keyword); };
        const auto listedRows = [&] {
            RecordListModel model;
            QStringList found;
            if (!model.open(store.Filter(start, end, keyword)))
                return QStringList{"failed"};
            for (int row = 0; row < model.rowCount(); ++row)
                found << model.record(row).value("zsbh").toString();
            return found;
        };
        QCOMPARE(store.Filter(start, end, keyword).keywordIndexed, keyword.toUcs4().size() >= 3);
        QCOMPARE(likeRows(), rows);
        QCOMPARE(listedRows(), rows);

        // Changed (by a statement and by a save), deleted and added records: the index follows.
        QVERIFY(Exec("update szwd set wtdw = '某电厂', sbmc = 'äpfel Ä' where zsbh in ('K1', 'K6')"));
        QVERIFY(Exec("update szwd set sbbh = '_1%', zzcj = '  空' where zsbh = 'K7'"));
        QVERIFY(Exec("delete from szwd where zsbh = 'K4'"));
        VerificationRecord record;
        QVERIFY(store.LoadRecord(record, IdOf("K3"), 1, QDateTime::currentDateTime(), kDefaults));
        record.setText("wtdw", "PT1-化工厂1σιγ");
        QVERIFY(store.SaveRecord(record));
        QVERIFY(store.DeleteRecord(IdOf("K8")));
        QVERIFY(InsertRecord("K13", march.arg(21), {"xhgg", "pT100%", "wtdw", "化工厂1期 \"好\" O'N"}) > 0);
        QCOMPARE(listedRows(), likeRows());
        QVERIFY(Exec("insert into szwd_keyword (szwd_keyword, rank) values ('integrity-check', 1)"));
    }

    // A keyword over thousands of records: the list shows its first page at once, the LIKE
    // test's first rows in their order, and the rest of its rows and its total once counted
    // (a search still counting is replaced by the next); the rows and total are then those of
    // the LIKE test, for keywords of one, two and more characters, answered by the keyword
    // index alone, by it and the row, or by the rows; a keyword found nowhere lists nothing.
    void keywordListCountsAfterItsFirstPage_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("deferred");
        QTest::newRow("one character") << "1" << true;
        QTest::newRow("two characters") << "厂1" << true;
        QTest::newRow("three, the index decides") << "化工厂1" << true;
        QTest::newRow("three with letters") << "pt-3" << true;
        QTest::newRow("one character, nowhere") << "%" << false;
        QTest::newRow("three, nowhere") << "无此表" << false;
    }
    void keywordListCountsAfterItsFirstPage()
    {
        QFETCH(QString, keyword);
        QFETCH(bool, deferred);
        QVERIFY(InsertManyRecords(2600, QDateTime(QDate(2024, 5, 19), QTime(10, 0))));
        const QDate start(2024, 5, 2), end(2024, 5, 17);
        const QStringList like = LikeRows(start, end, keyword);
        RecordStore store(TestModuleConfig());
        const auto listed = [](const RecordListModel &model) {
            QStringList rows;
            for (int row = 0; row < model.rowCount(); ++row)
                rows << model.record(row).value("zsbh").toString();
            return rows;
        };
        RecordListModel model;
        QSignalSpy counted(&model, &RecordListModel::counted);
        QVERIFY(model.open(store.Filter(start, end, QStringLiteral("1"))));
        QVERIFY(model.counting());
        QVERIFY(model.open(store.Filter(start, end, keyword)));
        QCOMPARE(model.counting(), deferred);
        if (deferred) {
            QVERIFY(like.size() > 2 * RecordListModel::kPageRows);
            QCOMPARE(model.rowCount(), RecordListModel::kPageRows);
            QCOMPARE(listed(model), like.mid(0, RecordListModel::kPageRows));
            QVERIFY(counted.wait(20000));
        }
        QVERIFY(!model.counting());
        QCOMPARE(model.rowCount(), like.size());
        QCOMPARE(listed(model), like);
        QCOMPARE(counted.size(), deferred ? 1 : 0);

        // An export reads the rest at once.
        RecordListModel atOnce;
        QVERIFY(atOnce.open(store.Filter(start, end, keyword)));
        atOnce.finishCount();
        QVERIFY(!atOnce.counting());
        QCOMPARE(listed(atOnce), like);
    }

    // A keyword of one or two characters (tested on the table's rows) found rarely or nowhere
    // over a range of many slices: the search reads one slice, not the range, and the list shows
    // whole pages of the LIKE test's rows, in their order, as the slices come, then all of them
    // and their total.
    void shortKeywordIsReadInSlices_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::newRow("percent, nowhere") << "%";
        QTest::newRow("underscore, nowhere") << "_";
        QTest::newRow("two characters, in some") << "S7";
        QTest::newRow("one character, in some") << "8";
    }
    void shortKeywordIsReadInSlices()
    {
        QFETCH(QString, keyword);
        QVERIFY(InsertManyRecords(4000, QDateTime(QDate(2024, 5, 19), QTime(10, 0))));
        const QDate start(2024, 3, 10), end(2024, 5, 19); // all 4000, none of init()'s
        const QStringList like = LikeRows(start, end, keyword);
        RecordStore store(TestModuleConfig());
        QVERIFY(!store.Filter(start, end, keyword).keywordIndexed);
        RecordListModel model;
        const auto listed = [](const RecordListModel &list) {
            QStringList rows;
            for (int row = 0; row < list.rowCount(); ++row)
                rows << list.record(row).value("zsbh").toString();
            return rows;
        };
        // What the list shows after each slice: whole pages of the LIKE test's first rows.
        int slicesShown = 0;
        bool prefixes = true;
        connect(&model, &QAbstractItemModel::rowsInserted, this, [&] {
            ++slicesShown;
            prefixes = prefixes && (!model.counting() || model.rowCount() % RecordListModel::kPageRows == 0)
                       && listed(model) == like.mid(0, model.rowCount());
        });
        QSignalSpy counted(&model, &RecordListModel::counted);
        QVERIFY(model.open(store.Filter(start, end, keyword)));
        QVERIFY(model.counting());
        QCOMPARE(model.rowCount() % RecordListModel::kPageRows, 0);
        QCOMPARE(listed(model), like.mid(0, model.rowCount()));
        QVERIFY(counted.wait(20000));
        QVERIFY(prefixes);
        QCOMPARE(model.rowCount(), like.size());
        QCOMPARE(listed(model), like);
        if (like.size() > RecordListModel::kPageRows)
            QVERIFY(slicesShown > 0);

        // An export reads the rest at once, also before the first page was whole.
        RecordListModel atOnce;
        QVERIFY(atOnce.open(store.Filter(start, end, keyword)));
        atOnce.finishCount();
        QVERIFY(!atOnce.counting());
        QCOMPARE(listed(atOnce), like);
    }

    // The list's count of a date range is the number of its rows whatever jdrq holds (a date
    // alone, the day after's 0:00, a time past it, a malformed or empty date, a number, none),
    // and stays so after records are added, changed (module and date), copied and deleted, the
    // day counts kept in step with the records.
    void rangeCountIsTheRowCount_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::newRow("one day") << QDate(2024, 3, 1) << QDate(2024, 3, 1);
        QTest::newRow("the odd dates' day") << QDate(2024, 3, 3) << QDate(2024, 3, 3);
        QTest::newRow("the day after it") << QDate(2024, 3, 4) << QDate(2024, 3, 4);
        QTest::newRow("end before start") << QDate(2024, 3, 4) << QDate(2024, 3, 3);
        QTest::newRow("decades") << QDate(2000, 1, 1) << QDate(2030, 12, 31);
    }
    void rangeCountIsTheRowCount()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        for (const char *stamp : {"2024-03-03", "2024-03-03 23:59:59", "2024-03-04", "2024-03-04 00:00:00", "2024-03-04 00:00:00.5",
                                  "2024-03-04 00:00:01", "2024-3-3 10:00", "2024-03-03T08:00", "", "2024-03"})
            QVERIFY(InsertRecord(QStringLiteral("O") + QString::fromLatin1(stamp), QString::fromLatin1(stamp)) > 0);
        QVERIFY(Exec("insert into szwd (djlx, zsbh, jdrq) values ('测试仪表', 'number', 20240303), ('测试仪表', 'none', null), "
                     "(null, 'no module', '2024-03-03 10:00:00')"));
        RecordStore store(TestModuleConfig());
        const auto counted = [&] {
            RecordListModel model;
            return model.open(store.Filter(start, end, QString())) ? model.rowCount() : -1;
        };
        const auto rows = [&] {
            return valueOf("select count(*) from szwd where djlx = '测试仪表' and jdrq >= ? and jdrq <= ?",
                           {start.toString(Qt::ISODate), end.addDays(1).toString(Qt::ISODate) + QStringLiteral(" 00:00:00")})
                .toInt();
        };
        const auto inStep = [] {
            return valueOf("select group_concat(djlx || '|' || day || '|' || n, ',') from (select * from szwd_day_count "
                           "where n <> 0 order by djlx, day)")
                       .toString()
                   == valueOf("select group_concat(djlx || '|' || day || '|' || n, ',') from (select djlx, substr(jdrq, 1, 10) as day, "
                              "count(*) as n from szwd where djlx is not null and jdrq is not null group by 1, 2 order by 1, 2)")
                          .toString();
        };
        QCOMPARE(counted(), rows());
        QVERIFY(inStep());

        QVERIFY(Exec("update szwd set jdrq = '2024-03-04 00:00:00' where zsbh in ('B', 'O2024-03-03')"));
        QVERIFY(Exec("update szwd set djlx = '别的模块' where zsbh in ('C', 'O2024-03-04')"));
        QVERIFY(Exec("update szwd set djlx = '测试仪表', jdrq = '2024-03-03 12:00:00' where zsbh = 'G'"));
        QVERIFY(Exec("update szwd set jdrq = null where zsbh = 'O2024-03-03 23:59:59'"));
        QVERIFY(Exec("update szwd set jdrq = '2024-03-01 08:00:00' where zsbh = 'none'"));
        QVERIFY(store.DeleteRecord(IdOf("D")));
        QVERIFY(Exec("delete from szwd where zsbh = 'O2024-03-04 00:00:00'"));
        VerificationRecord copy;
        QVERIFY(store.LoadRecord(copy, IdOf("O2024-03-03T08:00"), 0, QDateTime(QDate(2024, 3, 3), QTime(9, 0)), kDefaults));
        QVERIFY(store.SaveRecord(copy));
        VerificationRecord moved;
        QVERIFY(store.LoadRecord(moved, IdOf("E"), 1, QDateTime::currentDateTime(), kDefaults));
        moved.setText("jdrq", "2024-03-03 07:00:00");
        QVERIFY(store.SaveRecord(moved));
        QCOMPARE(counted(), rows());
        QVERIFY(inStep());
    }

    // Every row stands where it stood when each page sorted its whole range: by id, newest
    // first, whatever the dates (ties, out of order) and other modules' rows in between;
    // read page after page or jumping to the end first, over a wide range (read walking the
    // table), a narrow one (read through the date index) and with a keyword.
    void pagesHoldTheirRowsHoweverRead_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("view");
        QTest::newRow("wide range") << QDate(2023, 1, 1) << QDate(2024, 12, 31) << QString() << 0;
        QTest::newRow("narrow range") << QDate(2024, 5, 1) << QDate(2024, 5, 31) << QString() << 1;
        QTest::newRow("narrow range and keyword") << QDate(2024, 5, 1) << QDate(2024, 5, 31) << "化工" << 2;
        QTest::newRow("wide range and keyword") << QDate(2023, 1, 1) << QDate(2024, 12, 31) << "化工" << 3;
    }
    void pagesHoldTheirRowsHoweverRead()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, keyword);
        QFETCH(int, view);
        // After the records of init(), 800 records of 2023 and 260 of May 2024 stamped on 20
        // instants out of their order, every tenth of another module, two of three made for a
        // chemical plant; the lists of what each view shows, oldest first.
        QList<QStringList> shown{{"A", "B", "C", "D", "E", "F"}, {}, {}, {"D"}};
        QVERIFY(dm->ADOC.transaction());
        for (int i = 0; i < 1060; ++i) {
            const bool may = i >= 800;
            const QString number = QStringLiteral("P%1").arg(i);
            const QString stamp = may ? QStringLiteral("2024-05-%1 10:00:00").arg(1 + i * 7 % 20, 2, 10, QLatin1Char('0'))
                                      : QStringLiteral("2023-%1-15 08:00:00").arg(1 + i % 12, 2, 10, QLatin1Char('0'));
            const QString customer = i % 3 ? QStringLiteral("某化工厂") : QStringLiteral("某电厂");
            if (i % 10 == 9) {
                QVERIFY(Exec("insert into szwd (djlx, zsbh, jdrq, wtdw) values ('别的模块', ?, ?, ?)", {number, stamp, customer}));
                continue;
            }
            QVERIFY(InsertRecord(number, stamp, {"wtdw", customer}) > 0);
            shown[0] << number;
            if (may)
                shown[1] << number;
            if (may && i % 3)
                shown[2] << number;
            if (i % 3)
                shown[3] << number;
        }
        QVERIFY(dm->ADOC.commit());
        QStringList expected = shown.at(view);
        std::reverse(expected.begin(), expected.end());
        QVERIFY(expected.size() > RecordListModel::kPageRows);

        RecordStore store(TestModuleConfig());
        RecordListModel model;
        const auto listedRows = [&](bool fromTheEnd) {
            QStringList rows(model.rowCount());
            for (int k = 0; k < model.rowCount(); ++k) {
                const int row = fromTheEnd ? model.rowCount() - 1 - k : k;
                rows[row] = model.record(row).value("zsbh").toString();
            }
            return rows;
        };
        QVERIFY(model.open(store.Filter(start, end, keyword)));
        QCOMPARE(listedRows(false), expected);
        QVERIFY(model.reload());
        QCOMPARE(model.pagesRead(), 0);
        QCOMPARE(listedRows(true), expected);
        // A jump to the middle reads that page alone.
        QVERIFY(model.reload());
        const int middle = model.rowCount() / 2;
        QCOMPARE(model.record(middle).value("zsbh").toString(), expected.at(middle));
        QCOMPARE(model.pagesRead(), 1);
    }
};

// The list of a module whose records share table szwd with other modules' (every module keeps
// its records there): 30,000 records 9,600 s apart (nine a day) from 2015 on, a module holding
// two in ten of them (in pairs of ids), one holding one in ten, and two in ten of a module whose
// dates run out of record order (a day's records of its own lie among its records of other
// days). Models "PT-" i mod 7, customers "某化工厂" i mod 13, serial numbers "S" i,
// manufacturer "某仪表厂" in every record, "%" and "_" in a few instrument names, every third
// record's method "寻找转换点法". Built once; each case adds records of its module at the edges
// of its range (the first instant in, the instant before out, the day after's 0:00 in, a
// second later out) both below and above the others' ids, and removes them afterwards.
class TestSharedRecordList : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;

    static constexpr int kRecords = 30000;
    static constexpr int kSpacingSeconds = 9600;
    // The first record's id: ids below it are free for the edge records under the others'.
    static constexpr int kFirstId = 1000;

    static QDateTime first() { return QDateTime(QDate(2015, 1, 1), QTime(0, 0)); }
    static QDate lastDay() { return first().addSecs(qint64(kRecords - 1) * kSpacingSeconds).date(); }

    static void insertEdges(const QString &module, const QString &keyword, const QString &choice, const QDate &start,
                            const QDate &end)
    {
        QVERIFY(dm->ADOC.transaction());
        int edge = 0;
        for (const bool below : {true, false}) {
            for (const QDateTime &when : {start.startOfDay(), start.startOfDay().addSecs(-1), end.addDays(1).startOfDay(),
                                          end.addDays(1).startOfDay().addSecs(1)}) {
                ++edge;
                QVERIFY(Exec(QStringLiteral("insert into szwd (id, djlx, zsbh, jdrq, sbmc, zzcj, jdff) "
                                            "values (?, ?, ?, ?, ?, '某仪表厂', ?)"),
                             {below ? QVariant(edge) : QVariant(), module, QStringLiteral("EDGE%1").arg(edge),
                              when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), QStringLiteral("边界") + keyword,
                              choice.isEmpty() ? QStringLiteral("标称电量值法") : choice}));
            }
        }
        QVERIFY(dm->ADOC.commit());
    }

    static QStringList listed(const RecordListModel &model)
    {
        QStringList rows;
        for (int row = 0; row < model.rowCount(); ++row)
            rows << model.record(row).value("zsbh").toString();
        return rows;
    }

    // The module's list of the view holds the rows of the plain LIKE test and the choice, in
    // their order: whole pages of them as the slices come, then all once counted. Whether its
    // search left the list counting (it read one slice, not the range) is `sliced`.
    void checkList(const QString &module, const QString &keyword, const QString &choice, const QDate &start, const QDate &end,
                   bool sliced, bool asExported)
    {
        VerificationConfig config = TestModuleConfig();
        config.djlx = module;
        config.listChoice = {QStringLiteral("检定方法"), QStringLiteral("RzComboBox1"), QStringLiteral("jdff"), QStringLiteral("全部"),
                             {}};
        const ListFilter filter = RecordStore(config).Filter(start, end, keyword, choice.isEmpty() ? config.listChoice.allText : choice);
        const QStringList like = LikeRows(start, end, keyword, choice, module);
        RecordListModel model;
        bool prefixes = true;
        connect(&model, &QAbstractItemModel::rowsInserted, this, [&] {
            prefixes = prefixes && (!model.counting() || model.rowCount() % RecordListModel::kPageRows == 0)
                       && listed(model) == like.mid(0, model.rowCount());
        });
        QSignalSpy counted(&model, &RecordListModel::counted);
        QVERIFY(model.open(filter));
        QCOMPARE(model.counting(), sliced);
        QCOMPARE(listed(model), like.mid(0, model.rowCount()));
        if (model.counting())
            QVERIFY(counted.wait(20000));
        QVERIFY(prefixes);
        QCOMPARE(listed(model), like);
        if (!asExported)
            return;
        RecordListModel atOnce;
        QVERIFY(atOnce.open(filter));
        atOnce.finishCount();
        QCOMPARE(listed(atOnce), like);
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>();
        QVERIFY(dm->ADOC.transaction());
        // The scrambled dates: 7919 is prime to the record count, so i * 7919 mod count visits
        // every slot once.
        QVERIFY(Exec(QStringLiteral(
                         "with recursive n(i) as (select 0 union all select i + 1 from n where i + 1 < ?) "
                         "insert into szwd (id, djlx, zsbh, jdrq, sbmc, xhgg, wtdw, sbbh, zzcj, jdff) "
                         "select ? + i, case when i % 10 < 2 then '二成模块' when i % 10 = 2 then '一成模块' "
                         "when i % 10 in (3, 4) then '乱序模块' else '别的模块' end, 'R' || i, "
                         "strftime('%Y-%m-%d %H:%M:%S', ?, "
                         "((case when i % 10 in (3, 4) then i * 7919 % ? else i end) * ?) || ' seconds'), "
                         "case when i % 37 = 0 then '温度计100%' when i % 41 = 0 then 'WZ_1' else '温度计' end, "
                         "'PT-' || (i % 7), '某化工厂' || (i % 13), 'S' || i, '某仪表厂', "
                         "case when i % 3 = 0 then '寻找转换点法' else '标称电量值法' end from n"),
                     {kRecords, kFirstId, first().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), kRecords, kSpacingSeconds}));
        QVERIFY(dm->ADOC.commit());
        QCOMPARE(Scalar("select count(*) from szwd where djlx = '一成模块'").toInt(), kRecords / 10);
    }
    void cleanup() { QVERIFY(Exec("delete from szwd where zsbh like 'EDGE%'")); }
    void cleanupTestCase() { env.reset(); }

    // Every view lists exactly the rows of the plain LIKE test and the choice, in their order,
    // and counts them: whole pages of them as the slices come (the search itself reads one
    // slice: the list is still counting when it returns), then all; also read at once as an
    // export does.
    void listsTheLikeRows_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<bool>("sliced"); // the range is walked in slices, not read at once
        const QDate from = first().date(), to = lastDay();
        QTest::newRow("2 in 10, one character") << "二成模块" << "7" << QString() << from << to << true;
        QTest::newRow("1 in 10, two characters") << "一成模块" << "厂1" << QString() << from << to << true;
        QTest::newRow("1 in 10, percent") << "一成模块" << "%" << QString() << from << to << true;
        QTest::newRow("1 in 10, underscore") << "一成模块" << "_" << QString() << from << to << true;
        QTest::newRow("1 in 10, nowhere") << "一成模块" << "Q" << QString() << from << to << true;
        QTest::newRow("1 in 10, a choice") << "一成模块" << QString() << "寻找转换点法" << from << to << true;
        QTest::newRow("1 in 10, a choice and a keyword") << "一成模块" << "7" << "寻找转换点法" << from << to << true;
        QTest::newRow("1 in 10, the keyword index") << "一成模块" << "化工厂1" << QString() << from << to << true;
        QTest::newRow("2 in 10, part of the years") << "二成模块" << "7" << QString() << from.addYears(2) << to.addYears(-2) << true;
        QTest::newRow("dates out of order, part of the years")
            << "乱序模块" << "1" << QString() << from.addYears(2) << to.addYears(-2) << true;
        QTest::newRow("dates out of order, a month")
            << "乱序模块" << "1" << QString() << from.addYears(4) << from.addYears(4).addMonths(1) << false;
    }
    void listsTheLikeRows()
    {
        QFETCH(QString, module);
        QFETCH(QString, keyword);
        QFETCH(QString, choice);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(bool, sliced);
        insertEdges(module, keyword, choice, start, end);
        QVERIFY(LikeRows(start, end, keyword, choice, module).contains(QStringLiteral("EDGE1")));
        checkList(module, keyword, choice, start, end, sliced, true);
    }

    // The slices' bounds lose and repeat no record: over a keyword found in every record of the
    // module holding its records in pairs of ids (and one far below the others' ids, a record
    // of long ago dated anew), ten ends a day apart move the bounds across the records' ids
    // (nine a day), so that bounds fall on either record of a pair and beside it; the count
    // then differs from the plain LIKE's whenever a bound loses or repeats one.
    void sliceBoundsLoseNoRecord()
    {
        VerificationConfig config = TestModuleConfig();
        config.djlx = QStringLiteral("二成模块");
        RecordStore store(config);
        const QDate start = first().date();
        QVERIFY(Exec(QStringLiteral("insert into szwd (id, djlx, zsbh, jdrq, zzcj) values (1, ?, 'EDGE1', ?, '某仪表厂')"),
                     {config.djlx, start.addYears(3).startOfDay().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}));
        for (int shift = 0; shift < 10; ++shift) {
            const QDate end = lastDay().addDays(-shift);
            RecordListModel model;
            QSignalSpy counted(&model, &RecordListModel::counted);
            QVERIFY(model.open(store.Filter(start, end, QStringLiteral("仪"))));
            QVERIFY(model.counting());
            QVERIFY(counted.wait(20000));
            QCOMPARE(model.rowCount(), LikeRows(start, end, QStringLiteral("仪"), QString(), config.djlx).size());
        }
    }
};

QK_TEST(TestRecordRules)
QK_TEST(TestRecordStore)
QK_TEST(TestRecordSearch)
QK_TEST(TestSharedRecordList)
#include "test_record_store.moc"
