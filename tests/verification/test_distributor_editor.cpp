// The power distributor module through the operator's path: a new record's defaults, the unit
// setting the range, the allowed error, the points, a run against the simulated calibrator with
// two points marked not tested and one step never recorded, the computation naming that cell,
// a typed reading, the results, save, reopen, a second loop, the export into the shipped record
// read back, copy and delete through the list.
#include "dblink.h"
#include "editor_steps.h"
#include "oracle.h"
#include "distributor_editor.h"
#include "report_fields.h"
#include "stepping_dialog.h"
#include "test_env.h"
#include "test_pages.h"
#include "test_registry.h"
#include "verification_hooks.h"
#include "verification_list.h"
#include "vf_fixture.h"
#include "xlsx_template.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace vftest;

namespace {

using PdqRig = ModuleEditorRig<Tfmpdqbj>;

// A row of the reading grid, columns 3 to 7.
QStringList gridRow(const QTableWidget *grid, int row)
{
    QStringList cells;
    for (int c = 3; c < 8; ++c)
        cells << cellText(grid, row, c);
    return cells;
}

// Drives "检定流程" once it is open: at each step waits for the given reading to show and
// records it ("" leaves the step unrecorded), then submits on the last step.
// `submits` is how often 提交数据 is pressed while the dialog stays open (a question answered
// with "返回" keeps it).
void driveSteps(qksim::InstrumentState &state, const QStringList &readings, QString *failure, QStringList *labels,
                int submits = 1)
{
    QTimer::singleShot(0, [&state, readings, failure, labels, submits] {
        auto *run = qobject_cast<Tfmsc2xh *>(QApplication::activeModalWidget());
        if (!run) {
            *failure = QStringLiteral("no run dialog");
            return;
        }
        if (!waitFor([&] { return run->pollTimer()->isActive(); }, 10000))
            *failure = QStringLiteral("no set-up");
        for (int i = 0; failure->isEmpty() && i < readings.size(); ++i) {
            labels->append(run->progress()->text());
            if (!readings.at(i).isEmpty()) {
                state.measureReadings = {readings.at(i)};
                if (!waitFor([&] { return run->liveValue()->text() == readings.at(i); }, 5000)) {
                    *failure = QStringLiteral("no reading at step %1").arg(i + 1);
                    break;
                }
                QTest::mouseClick(run->button(QStringLiteral("记录")), Qt::LeftButton);
            }
            if (i + 1 < readings.size())
                QTest::mouseClick(run->button(QStringLiteral("下一步")), Qt::LeftButton);
        }
        for (int i = 0; i < submits && run->isVisible(); ++i) {
            QTest::mouseClick(run->button(QStringLiteral("提交数据")), Qt::LeftButton);
            if (run->isVisible() && i + 1 == submits)
                *failure = QStringLiteral("the dialog stayed open after the last 提交数据");
        }
        if (run->isVisible())
            run->reject();
    });
}

} // namespace

class TestPdqEditor : public QObject {
    Q_OBJECT
    VerificationConfig config = PdqConfig();

private Q_SLOTS:
    void init() { Hooks() = VerificationHooks(); }

    // Points the dialog proposes are refused when the grid cannot hold them: a negative lower
    // end adds points on the negative side.
    void pointsTheGridCannotHold()
    {
        TestEnv env;
        PdqRig rig(config, 0, 0);
        rig.set("lcdw", "mA");
        rig.set("lc0", "-10");
        rig.set("lc1", "10");
        acceptPointDialogWhenOpen();
        QTest::mouseClick(rig.part->button(TestPages::Points), Qt::LeftButton);
        QCOMPARE(env.seam.infos.size(), 1);
        QVERIFY2(env.seam.infos.first().contains(QStringLiteral("配电器每个回路检定5个点")),
                 qPrintable(env.seam.infos.first()));
        QVERIFY(rig.editor.memoryTable("r_temp4")->rowCount() == 0);
        // No calibrator: the run refuses before anything else.
        QTest::mouseClick(rig.part->button(TestPages::Run), Qt::LeftButton);
        QCOMPARE(env.seam.infos.last(), QString("设备尚未联机，无法继续！"));
    }

    // An old pressure module sources no current and would read its pressure as the
    // distributor's output: the run refuses it, naming why, and no run dialog opens.
    void oldPressureModuleRefused()
    {
        SerialRig device(qksim::SimCalibrator::Protocol::OldAscii, "QK3886A001", "QK3886");
        QVERIFY(device.ok);
        PdqRig rig(config, 0, 0);
        rig.set("lcdw", "mA");
        acceptPointDialogWhenOpen();
        QTest::mouseClick(rig.part->button(TestPages::Points), Qt::LeftButton);
        QVERIFY(rig.editor.memoryTable("r_temp4")->rowCount() > 0);
        bool opened = false;
        QTimer::singleShot(0, [&] {
            if (auto *run = qobject_cast<Tfmsc2xh *>(QApplication::activeModalWidget())) {
                opened = true;
                run->reject();
            }
        });
        QTest::mouseClick(rig.part->button(TestPages::Run), Qt::LeftButton);
        QVERIFY(!opened);
        QCOMPARE(device.env.seam.infos,
                 QStringList{"联机的设备是压力模块，不能输出配电器的输入电流，无法进行配电器检定！"});
        QVERIFY(device.sim.received.isEmpty());
    }

    // A record whose ten readings (1-5 V distributor, 4-20 mA) are typed, resumed: the five up
    // steps walked over with "下一步", the five down steps recorded, 提交数据. The question names
    // 第1～5步; "保留" keeps the typed up readings as they were, "清除" hands them back blank,
    // "返回" (the box closed) keeps the dialog open until one is chosen; the down readings are
    // this run's either way. Every reading is a zero finer than the format ("0.000") and shows
    // as typed or recorded, never cut.
    void resumedRunAsksAboutStoredReadings_data()
    {
        QTest::addColumn<QList<int>>("choices");
        QTest::addColumn<bool>("kept");
        QTest::newRow("保留") << QList<int>{0} << true;
        QTest::newRow("清除") << QList<int>{1} << false;
        QTest::newRow("返回, then 清除") << QList<int>{-1, 1} << false;
    }
    void resumedRunAsksAboutStoredReadings()
    {
        QFETCH(QList<int>, choices);
        QFETCH(bool, kept);
        SerialRig device(qksim::SimCalibrator::Protocol::Text, "416A2024001", "416", 1);
        QVERIFY(device.ok);
        device.link.OwnOutputTypes() = {tdw{4, 0, 30, "0.000", "mA无源", "mA"}};
        device.link.OwnMeasureTypes() = {tdw{1, -30, 30, "0.0000", "DC V", "V"}, tdw{4, 0, 22, "0.000", "mA无源", "mA"}};
        PdqRig rig(config, 0, 0);
        rig.set("lcdw", "V");
        acceptPointDialogWhenOpen();
        QTest::mouseClick(rig.part->button(TestPages::Points), Qt::LeftButton);
        QTableWidget *grid = rig.part->readingGrid();
        const QStringList up{"1.0010", "2.0010", "3.0010", "4.0010", "5.0010"};
        for (int k = 0; k < 5; ++k) {
            typeCell(grid, 1, 3 + k, up.at(k));
            typeCell(grid, 2, 3 + k, QStringLiteral("9.999"));
        }
        for (int choice : choices)
            device.env.seam.choices << choice;
        const qsizetype asked = device.env.seam.questions.size();
        // Up 4..20 mA walked over, down 20..4 mA recorded.
        QString failure;
        QStringList labels;
        driveSteps(device.state, {"", "", "", "", "", "5.0020", "4.0020", "3.0020", "2.0020", "1.0020"}, &failure, &labels,
                   int(choices.size()));
        QTest::mouseClick(rig.part->button(TestPages::Run), Qt::LeftButton);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QStringList questions = device.env.seam.questions.mid(asked);
        QCOMPARE(questions.size(), choices.size());
        for (const QString &question : questions)
            QVERIFY2(question.startsWith(QStringLiteral("第1～5步本次没有记录读数，记录中原有的读数保留吗？")),
                     qPrintable(question));
        QCOMPARE(gridRow(grid, 1), kept ? up : QStringList(5, QString()));
        QCOMPARE(gridRow(grid, 2), (QStringList{"1.0020", "2.0020", "3.0020", "4.0020", "5.0020"}));
    }

    // A 0 to 2.5 V distributor: the point dialog shows 0.63 for the 8 mA input, but its
    // expected output stays 0.625 V, so a perfect reading has no error (class 0.5: allowance
    // 2.5 × 0.5 % / 4 = 0.003125 V; a rounded expected value would give 0.005 and fail).
    void expectedValuesKeepFullPrecision()
    {
        TestEnv env;
        PdqRig rig(config, 0, 0);
        rig.set("lcdw", "V");
        rig.set("lc0", "0");
        rig.set("lc1", "2.5");
        rig.set("sfsj", "0.5级");
        QString shown;
        acceptPointDialogWhenOpen([&shown](PointDialog *dialog) { shown = dialog->PointText(1); });
        QTest::mouseClick(rig.part->button(TestPages::Points), Qt::LeftButton);
        QCOMPARE(shown, QString("0.63")); // the dialog's own point, through its mask
        QCOMPARE(rig.part->theoretical(), (QStringList{"0", "0.625", "1.25", "1.875", "2.5"}));
        QTableWidget *grid = rig.part->readingGrid();
        const QStringList perfect{"0.000", "0.625", "1.250", "1.875", "2.500"};
        for (int c = 0; c < 5; ++c) {
            typeCell(grid, 1, 3 + c, perfect.at(c));
            typeCell(grid, 2, 3 + c, perfect.at(c));
        }
        QTest::mouseClick(rig.part->button(TestPages::Compute), Qt::LeftButton);
        QVERIFY2(env.seam.infos.isEmpty(), qPrintable(env.seam.infos.join('|')));
        QCOMPARE(gridRow(grid, 3), (QStringList{"0.000", "0.000", "0.000", "0.000", "0.000"}));
        QCOMPARE(rig.get("sz6"), QString("合格"));
    }

    // A record of a 4 to 20 mA distributor at 0.5级 with its allowance and points set; its grid.
    QTableWidget *pointsSet(PdqRig &rig)
    {
        rig.set("lcdw", "mA");
        rig.set("sfsj", "0.5级");
        QTest::mouseClick(rig.part->allowedErrorButton(), Qt::LeftButton);
        acceptPointDialogWhenOpen();
        QTest::mouseClick(rig.part->button(TestPages::Points), Qt::LeftButton);
        return rig.part->readingGrid();
    }

    // Readings of a 0 to 10 mA distributor worked against the 4 to 20 mA points, then the range
    // (or the unit) corrected: 保存 names what works the points' values and the allowance again,
    // each press lets it on, and what it stores is what the stored range and readings give by
    // hand: 0 mA read 0.005 up, 0.010 down is −0.010 (hysteresis 0.005) against ±0.05 mA.
    void rangeChangedAfterPoints_data()
    {
        QTest::addColumn<QString>("change"); // "field=text;..."
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("first"); // the bottom row's theoretical value, error, hysteresis
        QTest::addColumn<QString>("results");
        QTest::newRow("range corrected") << "lc0=0;lc1=10" << "0 2.5 5 7.5 10" << "0/-0.010/0.005" << "±0.05mA/合格/合格";
        // 1 to 5 V: a quarter of 0.5 % of 4 V; 1 V read 0.005 up, 0.010 down: 0.995.
        QTest::newRow("unit changed") << "lcdw=V" << "1 2 3 4 5" << "1/0.995/0.005" << "±0.005V/不合格/合格";
    }
    void rangeChangedAfterPoints()
    {
        QFETCH(QString, change);
        QFETCH(QString, points);
        QFETCH(QString, first);
        QFETCH(QString, results);
        TestEnv env;
        PdqRig rig(config, 0, 0);
        QTableWidget *grid = pointsSet(rig);
        const QStringList up{"0.005", "2.505", "5.005", "7.505", "10.005"};
        const QStringList down{"0.010", "2.510", "5.010", "7.510", "10.010"};
        for (int k = 0; k < 5; ++k) {
            typeCell(grid, 1, 3 + k, up.at(k));
            typeCell(grid, 2, 3 + k, down.at(k));
        }
        QTest::mouseClick(rig.part->button(TestPages::Compute), Qt::LeftButton);
        QCOMPARE(rig.get("sz6"), QString("不合格"));
        for (const QString &step : change.split(u';'))
            rig.set(step.section(u'=', 0, 0).toLatin1().constData(), step.section(u'=', 1));
        QStringList named;
        for (int press = 0; press < 4; ++press) {
            env.seam.infos.clear();
            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            if (!rig.editor.isVisible())
                break;
            QCOMPARE(env.seam.infos.size(), 1);
            const QString said = env.seam.infos.first();
            QPushButton *button = said.contains(QStringLiteral("“误差计算”")) ? rig.part->button(TestPages::Compute)
                                  : said.contains(QStringLiteral("“计算”"))   ? rig.part->allowedErrorButton()
                                                                              : nullptr;
            QVERIFY2(button, qPrintable(said));
            QCOMPARE(rig.editor.pages()->currentIndex(), rig.editor.pageOf(button));
            named << button->text();
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QCOMPARE(named, (QStringList{"误差计算", "计算"}));
        QVERIFY(!rig.editor.isVisible());
        const int id = rig.editor.record().id();
        QCOMPARE(Scalar("select group_concat(bzz, ' ') from (select bzz from szwd_subyljd4 where fid=? order by id limit 5)", {id})
                     .toString(),
                 points);
        QCOMPARE(Scalar("select bzz||'/'||wc||'/'||hcwc from szwd_subyljd4 where fid=? order by id desc limit 1", {id}).toString(),
                 first);
        QCOMPARE(Scalar("select jddj||'/'||sz6||'/'||sz7 from szwd where id=?", {id}).toString(), results);
        QCOMPARE(oracle::Disagreements(id), QStringList());
    }

    // "获取" without "误差计算": judged from the readings, never from error cells left blank.
    // 12 mA read 12.51 both ways is −0.51 against ±0.08: 不合格, and so it is stored; with a
    // reading missing, it says which and writes nothing.
    void verdictFromReadings()
    {
        TestEnv env;
        PdqRig rig(config, 0, 0);
        QTableWidget *grid = pointsSet(rig);
        const QStringList readings{"4", "8", "12.51", "16", "20"};
        for (int k = 0; k < 5; ++k)
            typeCell(grid, 1, 3 + k, readings.at(k));
        for (int k = 0; k < 4; ++k)
            typeCell(grid, 2, 3 + k, readings.at(k));
        QTest::mouseClick(rig.part->verdictButton(), Qt::LeftButton);
        QCOMPARE(env.seam.infos, QStringList{"回路1在输入20mA处的“反行程”尚未填写，请填写后再计算（空白不按 0 计）！"});
        QCOMPARE(rig.get("sz6") + rig.get("scz0"), QString());
        typeCell(grid, 2, 7, "20");
        env.seam.infos.clear();
        QTest::mouseClick(rig.part->verdictButton(), Qt::LeftButton);
        QVERIFY2(env.seam.infos.isEmpty(), qPrintable(env.seam.infos.join('|')));
        QCOMPARE(rig.get("scz0") + '/' + rig.get("sz6"), QString("-0.510/不合格"));
        QCOMPARE(gridRow(grid, 3), QStringList(5, QString()));
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QVERIFY2(!rig.editor.isVisible(), qPrintable(env.seam.infos.join('|')));
        QCOMPARE(Scalar("select scz0||'/'||sz6||'/'||bhgxm from szwd where id=?", {rig.editor.record().id()}).toString(),
                 QString("-0.510/不合格/测量误差允许:±0.08mA，实测:-0.510mA;\r\n"));
        QCOMPARE(oracle::Disagreements(rig.editor.record().id()), QStringList());
    }

    // 数据精度 "0" against an allowance of 0.005 mA (0 to 5 mA at 0.1级): the 0 mA point read
    // 0.151 up and 0 down has a hysteresis of 0.151, shown "0" but over 0.005: 不合格, quoted in
    // full among the failed items.
    void coarseFormatJudgedFine()
    {
        TestEnv env;
        PdqRig rig(config, 0, 0);
        rig.set("lcdw", "mA");
        rig.set("lc0", "0");
        rig.set("lc1", "5");
        rig.set("sfsj", "0.1级");
        rig.set("sz0", "0");
        acceptPointDialogWhenOpen();
        QTest::mouseClick(rig.part->button(TestPages::Points), Qt::LeftButton);
        QTableWidget *grid = rig.part->readingGrid();
        const QStringList up{"0.151", "1.25", "2.5", "3.75", "5"}, down{"0", "1.25", "2.5", "3.75", "5"};
        for (int k = 0; k < 5; ++k) {
            typeCell(grid, 1, 3 + k, up.at(k));
            typeCell(grid, 2, 3 + k, down.at(k));
        }
        QTest::mouseClick(rig.part->button(TestPages::Compute), Qt::LeftButton);
        QCOMPARE(gridRow(grid, 4).first(), QString("0"));
        QCOMPARE(rig.get("scz1") + '/' + rig.get("sz7"), QString("0/不合格"));
        QCOMPARE(rig.get("bhgxm"), QString("测量误差允许:±0.005mA，实测:-0.151mA;\r\n回程误差允许:0.005mA，实测:0.151mA;\r\n"));
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QVERIFY2(!rig.editor.isVisible(), qPrintable(env.seam.infos.join('|')));
        QCOMPARE(Scalar("select sz6||'/'||sz7 from szwd where id=?", {rig.editor.record().id()}).toString(),
                 QString("不合格/不合格"));
        QCOMPARE(oracle::Disagreements(rig.editor.record().id()), QStringList());
    }

    // The allowance holds a quantity: "2O5" is refused at its field, quoting it; a typed allowance
    // of the right form is stored as typed.
    void allowanceTypoRefused()
    {
        TestEnv env;
        PdqRig rig(config, 0, 0);
        rig.set("lcdw", "mA");
        rig.set("jddj", "2O5");
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QVERIFY(rig.editor.isVisible());
        QCOMPARE(env.seam.infos.size(), 1);
        QVERIFY2(env.seam.infos.first().contains(QStringLiteral("“2O5”")), qPrintable(env.seam.infos.first()));
        QCOMPARE(rig.editor.focusWidget(), rig.editor.control("jddj"));
        rig.set("jddj", "±0.1mA");
        env.seam.infos.clear();
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QVERIFY2(!rig.editor.isVisible(), qPrintable(env.seam.infos.join('|')));
        QCOMPARE(Scalar("select jddj from szwd where id=?", {rig.editor.record().id()}).toString(), QString("±0.1mA"));
    }

    // A second loop drawn keeps the readings typed finer than 数据精度 as typed.
    void redrawKeepsTypedReadings()
    {
        TestEnv env;
        PdqRig rig(config, 0, 0);
        QTableWidget *grid = pointsSet(rig);
        typeCell(grid, 1, 3, "4.0034");
        rig.part->loopsBox()->setValue(2);
        QCOMPARE(cellText(grid, 1, 3), QString("4.0034"));
        rig.part->loopsBox()->setValue(1);
        QCOMPARE(cellText(grid, 1, 3), QString("4.0034"));
    }

    // Every shipped binding names a control the editor has, in a cell of its template, one
    // binding a cell.
    void shippedBindingsFitTheEditor()
    {
        TestEnv env;
        PdqRig rig(config, 0, 0);
        QSqlQuery q(dm->ADOC);
        QVERIFY(q.exec(QStringLiteral("select bbname, lt1, lt2 from bb where fname='fmpdqbj'")));
        QSet<QString> templates, cells;
        while (q.next()) {
            templates << q.value(0).toString();
            QVERIFY2(reportfields::FindComponent(&rig.editor, q.value(1).toString()), qPrintable(q.value(1).toString()));
            int column = 0, row = 0;
            QVERIFY(reportfields::ParseBindingCell(q.value(2).toString(), &column, &row));
            const QString cell = q.value(0).toString() + q.value(2).toString();
            QVERIFY2(!cells.contains(cell), qPrintable(cell));
            cells << cell;
        }
        QCOMPARE(templates, (QSet<QString>{"配电器校准记录.xlsx", "配电器检定证书.xlsx"}));
    }

    // The certificate of a record without failed items: "以下空白" one row above and one column
    // left of the failed-items cell, beside its caption, ending the certificate; the template's
    // own texts kept but the printed mark below the memo, which it clears.
    void certificateBlankMark()
    {
        TestEnv env;
        env.seam.documentsOpen = false;
        const QString name = QStringLiteral("配电器检定证书.xlsx");
        QVERIFY(installShippedTemplate(name));
        PdqRig rig(config, 0, 0);
        rig.set("sbmc", "配电器");
        QVERIFY(printWithTemplate(rig.editor, name));
        XlsxTemplate shipped, filled;
        QVERIFY(shipped.open(QStringLiteral(QK_REPORT_TEMPLATE_DIR "/") + name));
        QVERIFY(filled.open(ReportOutputFolder() + QLatin1Char('/') + rig.get("zsbh") + name));
        int failedRow = -1;
        for (int row = 0; row < 60 && failedRow < 0; ++row)
            if (shipped.cellText(0, row) == QStringLiteral("不合格项"))
                failedRow = row;
        QVERIFY(failedRow > 0);
        QCOMPARE(filled.cellText(1, failedRow), QString("以下空白"));
        QCOMPARE(shipped.cellText(1, failedRow + 10), QString("以下空白"));
        QCOMPARE(filled.cellText(1, failedRow + 10), QString());
        QCOMPARE(filled.cellText(2, 5), QString("配电器")); // 计量器具名称
        for (int row = 0; row < 60; ++row)
            for (int column = 0; column < 8; ++column)
                if (!shipped.cellText(column, row).isEmpty() && row != failedRow + 10)
                    QCOMPARE(filled.cellText(column, row), shipped.cellText(column, row));
    }

    void userPath()
    {
        SerialRig device(qksim::SimCalibrator::Protocol::Text, "416A2024001", "416", 1);
        QVERIFY(device.ok);
        TestEnv &env = device.env;
        device.link.OwnOutputTypes() = {tdw{4, 0, 30, "0.000", "mA无源", "mA"}};
        device.link.OwnMeasureTypes() = {tdw{1, -30, 30, "0.0000", "DC V", "V"}, tdw{4, 0, 22, "0.000", "mA无源", "mA"}};
        env.seam.documentsOpen = false;
        QVERIFY(installShippedTemplate(QStringLiteral("配电器校准记录.xlsx")));
        VerificationList list(config);
        list.setAttribute(Qt::WA_DeleteOnClose, false);
        list.show();

        int id = 0;
        {
            PdqRig rig(config, 0, 0);
            Tfmpdqbj *part = rig.part;
            QVERIFY(part);
            QCOMPARE(visibleTabs(rig.editor.pages()), (QStringList{"基本信息", "测量误差和回程误差检定", "结论及其它信息"}));
            QCOMPARE(rig.get("fbl"), QString("(4~20)mA"));
            QCOMPARE(rig.get("yjwj"), QString("《YJF 007-2017 冶金行业计量技术规范－配电器校准规范》"));
            QCOMPARE(rig.get("sz4"), QString("1"));
            QVERIFY(rig.get("jyqd").isEmpty());
            QVERIFY(rig.get("lcdw").isEmpty());
            rig.set("sbmc", "配电器");
            rig.set("xhgg", "PD-1");
            rig.set("wtdw", "某钢铁厂");
            // The unit sets the range; typing an end gives the plain range text.
            rig.set("lcdw", "mA");
            QCOMPARE(rig.get("lc0") + "|" + rig.get("lc1") + "|" + rig.get("lc"), QString("4|20|(4～20)mA"));
            rig.set("lc1", "21");
            QCOMPARE(rig.get("lc"), QString("4～21mA"));
            rig.set("lcdw", "V");
            QCOMPARE(rig.get("lc0") + "|" + rig.get("lc1") + "|" + rig.get("lc"), QString("1|5|(1～5)V"));
            rig.set("sfsj", "0.2级");
            QCOMPARE(comboItems(rig.editor.verdictBox()), (QStringList{"符合0.2级 ", "不符合0.2级 ", "合格", "不合格"}));
            // MPE 4 V × 0.2 % = 0.008 V; a voltage output is held to a quarter of it.
            QTest::mouseClick(part->allowedErrorButton(), Qt::LeftButton);
            QCOMPARE(rig.get("jddj"), QString("±0.002V"));

            acceptPointDialogWhenOpen([](PointDialog *dialog) {
                auto *points = static_cast<Tfmyljlcbj *>(dialog);
                QCOMPARE(points->ejddz->value(), 5);
                QVERIFY(!points->ejddz->isEnabled());
            });
            QTest::mouseClick(part->button(TestPages::Points), Qt::LeftButton);
            QTableWidget *grid = part->readingGrid();
            QCOMPARE(grid->rowCount(), 5);
            QCOMPARE(gridRow(grid, 0), (QStringList{"4", "8", "12", "16", "20"}));
            QCOMPARE(cellText(grid, 1, 0), QString("\r\r\r  回路1\r  (V)"));
            QCOMPARE(part->theoretical(), (QStringList{"1", "2", "3", "4", "5"}));
            QCOMPARE(rig.editor.memoryTable("r_temp4")->value(3, "xz112"), QString("16"));

            // The 8 and 12 mA points are not tested in this record.
            for (int row : {1, 2})
                for (int column : {4, 5})
                    grid->item(row, column)->setText(QStringLiteral("—"));
            // Up 4, 16, 20 mA, then down 20, 16 (never recorded), 4 mA.
            QString failure;
            QStringList labels;
            driveSteps(device.state, {"1.002", "4.003", "4.998", "5.001", "", "0.999"}, &failure, &labels);
            QTest::mouseClick(part->button(TestPages::Run), Qt::LeftButton);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            QCOMPARE(labels, (QStringList{"第一回路 上行程", "第一回路 上行程", "第一回路 上行程", "第一回路 下行程",
                                          "第一回路 下行程", "第一回路 下行程"}));
            QCOMPARE(gridRow(grid, 1), (QStringList{"1.002", "—", "—", "4.003", "4.998"}));
            QCOMPARE(gridRow(grid, 2), (QStringList{"0.999", "—", "—", "", "5.001"}));

            // The unrecorded step is named, never taken for its theoretical value.
            QTest::mouseClick(part->button(TestPages::Compute), Qt::LeftButton);
            QCOMPARE(env.seam.infos.size(), 1);
            QVERIFY2(env.seam.infos.first().contains(QStringLiteral("回路1在输入16mA处的“反行程”尚未填写")),
                     qPrintable(env.seam.infos.first()));
            QCOMPARE(grid->currentRow(), 2);
            QCOMPARE(grid->currentColumn(), 6);
            typeCell(grid, 2, 6, "3.999");

            // Errors t − reading; the larger magnitude, the down error on a tie; hysteresis
            // |e_up − e_down|: 4 mA −0.002 / 0.003, 16 mA −0.003 / 0.004, 20 mA 0.002 / 0.003.
            QTest::mouseClick(part->button(TestPages::Compute), Qt::LeftButton);
            QCOMPARE(env.seam.infos.size(), 1);
            QCOMPARE(gridRow(grid, 3), (QStringList{"-0.002", "", "", "-0.003", "0.002"}));
            QCOMPARE(gridRow(grid, 4), (QStringList{"0.003", "", "", "0.004", "0.003"}));
            QCOMPARE(rig.get("scz0") + "|" + rig.get("sz6"), QString("-0.003|不合格"));
            QCOMPARE(rig.get("scz1") + "|" + rig.get("sz7"), QString("0.004|不合格"));
            QCOMPARE(rig.get("bhgxm"), QString("回程误差允许:0.002V，实测:0.003V;\r\n"
                                               "测量误差允许:±0.002V，实测:-0.003V;\r\n"
                                               "回程误差允许:0.002V，实测:0.004V;\r\n"
                                               "回程误差允许:0.002V，实测:0.003V;\r\n"));
            // The verification date leaves the valid-until date alone in this module.
            const QString until = rig.get("jsrq");
            auto *date = qobject_cast<QDateTimeEdit *>(rig.editor.control("jdrq"));
            date->setDate(date->date().addDays(-30));
            QCOMPARE(rig.get("jsrq"), until);

            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QCOMPARE(rig.editor.result(), int(QDialog::Accepted));
            id = rig.editor.record().id();
        }
        QVERIFY(id > 0);
        QCOMPARE(oracle::Disagreements(id), QStringList());
        QCOMPARE(Scalar("select count(*) from szwd_subyljd4 where fid=?", {id}).toInt(), 10);
        QSqlQuery rows(dm->ADOC);
        QVERIFY(rows.exec(QStringLiteral("select bzz, xz111, xz112, coalesce(wc, ''), coalesce(hcwc, '') "
                                         "from szwd_subyljd4 where fid=%1 order by id").arg(id)));
        QStringList stored;
        while (rows.next())
            stored << QStringList{rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString(),
                                  rows.value(3).toString(), rows.value(4).toString()}
                          .join('/');
        QCOMPARE(stored, (QStringList{"1/1.002/4//", "2/—/8//", "3/—/12//", "4/4.003/16//", "5/4.998/20//",
                                      "5/5.001/20/0.002/0.003", "4/3.999/16/-0.003/0.004", "3/—/12//", "2/—/8//",
                                      "1/0.999/4/-0.002/0.003"}));
        QCOMPARE(Scalar("select djlx||'/'||lc||'/'||jddj||'/'||sz6 from szwd where id=?", {id}).toString(),
                 QString("配电器检定/(1～5)V/±0.002V/不合格"));
        QCOMPARE(Scalar("select lc0||'~'||lc1||lcdw from sjb where mc='配电器' and xhgg='PD-1'").toString(),
                 QString("1~5V"));

        // Reopened: the same cells; a second loop shows its headings with empty cells.
        {
            PdqRig rig(config, id, 1);
            QTableWidget *grid = rig.part->readingGrid();
            QCOMPARE(gridRow(grid, 2), (QStringList{"0.999", "—", "—", "3.999", "5.001"}));
            QCOMPARE(gridRow(grid, 4), (QStringList{"0.003", "", "", "0.004", "0.003"}));
            QCOMPARE(rig.get("lc"), QString("(1～5)V"));

            // The record through the shipped template: the grid's columns downward from row 17.
            QVERIFY(printWithTemplate(rig.editor, QStringLiteral("配电器校准记录.xlsx")));
            XlsxTemplate filled;
            QVERIFY(filled.open(ReportOutputFolder() + QLatin1Char('/') + rig.get("zsbh")
                                + QStringLiteral("配电器校准记录.xlsx")));
            QCOMPARE(filled.cellText(3, 16), QString("1.002"));
            QCOMPARE(filled.cellText(3, 17), QString("0.999"));
            QCOMPARE(filled.cellText(6, 17), QString("3.999"));
            QCOMPARE(filled.cellText(6, 18), QString("-0.003"));
            QCOMPARE(filled.cellText(7, 19), QString("0.003"));
            QCOMPARE(filled.cellText(4, 16), QString("—"));
            QCOMPARE(filled.cellText(1, 5), QString("(1～5)V"));
            QCOMPARE(filled.cellText(6, 5), QString("±0.002V"));
            QCOMPARE(filled.cellText(1, 25), QString("0.004"));
            // The memo's lines, as a cell's lines.
            QCOMPARE(filled.cellText(5, 26), QString("回程误差允许:0.002V，实测:0.003V;\n"
                                                     "测量误差允许:±0.002V，实测:-0.003V;\n"
                                                     "回程误差允许:0.002V，实测:0.004V;\n"
                                                     "回程误差允许:0.002V，实测:0.003V;\n"));
            QCOMPARE(filled.cellText(0, 15), QString("序号")); // the template's own text kept
            QCOMPARE(filled.cellText(0, 20), QString("回路2"));  // and the captions of the grid's rows
            QCOMPARE(filled.cellText(1, 19), QString("回程误差"));

            typeCell(grid, 1, 7, "5.002");
            rig.part->loopsBox()->setValue(2);
            QCOMPARE(grid->rowCount(), 9);
            QCOMPARE(cellText(grid, 5, 0), QString("\r\r\r  回路2\r  (V)"));
            QCOMPARE(gridRow(grid, 5), (QStringList{"", "", "", "", ""}));
            QCOMPARE(gridRow(grid, 1), (QStringList{"1.002", "—", "—", "4.003", "5.002"}));
            rig.editor.CancelRecord();
        }

        // Copy through the list: new numbers, the readings taken over.
        QVERIFY(list.FindRecords());
        QCOMPARE(list.q_show()->rowCount(), 1);
        list.grid()->setCurrentIndex(list.q_show()->index(0, 0));
        int copy = 0;
        QTimer::singleShot(0, &list, [&copy] {
            auto *editor = qobject_cast<VerificationEditor *>(QApplication::activeModalWidget());
            if (!editor)
                return;
            QCOMPARE(gridRow(Tfmpdqbj::of(*editor)->readingGrid(), 1), (QStringList{"1.002", "—", "—", "4.003", "4.998"}));
            QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
            copy = editor->record().id();
        });
        list.CopyRecord();
        QVERIFY(copy > 0 && copy != id);
        QCOMPARE(Scalar("select count(*) from szwd_subyljd4 where fid=?", {copy}).toInt(), 10);
        QVERIFY(Scalar("select zsbh from szwd where id=?", {copy}) != Scalar("select zsbh from szwd where id=?", {id}));

        // Delete the original through the list: its readings go with it, the copy keeps its own.
        for (int row = 0; row < list.q_show()->rowCount(); ++row)
            if (list.q_show()->idAt(row) == id)
                list.grid()->setCurrentIndex(list.q_show()->index(row, 0));
        list.DeleteRecord();
        QCOMPARE(env.seam.infos.last(), QString("删除成功！"));
        QCOMPARE(Scalar("select count(*) from szwd_subyljd4 where fid=?", {id}).toInt(), 0);
        QCOMPARE(Scalar("select count(*) from szwd where id=?", {id}).toInt(), 0);
        QCOMPARE(Scalar("select count(*) from szwd_subyljd4 where fid=?", {copy}).toInt(), 10);
    }
};

QK_TEST(TestPdqEditor)
#include "test_distributor_editor.moc"
