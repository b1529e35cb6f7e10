// The temperature transmitter editor as the operator meets it: the output range list, the
// points and their theoretical outputs, the readings grid and the error computation, the
// calibrator run against the simulated calibrator (reads cut at every byte), and one record
// saved, reopened, copied, deleted through the list and exported into its shipped template.
// Expected values are worked out by hand from the transmitter rules and the published
// thermocouple (ITS-90 type K) and platinum resistance (IEC 60751) tables.
#include "action_registry.h"
#include "dblink.h"
#include "device_ops.h"
#include "editor_steps.h"
#include "numtext.h"
#include "reading_table.h"
#include "record_store.h"
#include "report_export.h"
#include "report_fields.h"
#include "temperature_transmitter_actions.h"
#include "test_env.h"
#include "test_pages.h"
#include "test_registry.h"
#include "test_time.h"
#include "verification_list.h"
#include "vf_fixture.h"
#include "vf_rig.h"
#include "modal_step.h"
#include "temperature_transmitter_editor.h"
#include "xlsx_template.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>

using vftest::acceptPointDialogWhenOpen;
using vftest::cellText;
using vftest::named;
using vftest::typeCell;
using vftest::waitFor;

namespace {

using WdbsqRig = vftest::ModuleEditorRig<Tfmwdbsqbj>;

const QString kRecordTemplate = QStringLiteral("温度变送器校准记录.xlsx");

void useModel(TBjb &link, const QString &model)
{
    link.ModelCode = model;
    link.BuildModelSignalTypes();
}

// A transmitter of lc0..lc1 ℃ on the given graduation, class and output range choice (picked
// in the output range list with the arrow key as often as `presses`).
void describe(WdbsqRig &rig, const QString &lc1, const QString &graduation, const QString &accuracyClass,
              int presses = 1)
{
    rig.set("lc0", "0");
    rig.set("lc1", lc1);
    rig.set("fdh", graduation);
    rig.set("bcfs", "0° 恒温");
    rig.set("jddj", accuracyClass);
    QComboBox *ranges = rig.part->outputRangeList();
    for (int i = 0; i < presses; ++i)
        QTest::keyClick(ranges, Qt::Key_Down);
}

// A transmitter of 0..200 ℃ on type K, one point 100 ℃ (12 mA), its six readings typed.
void typeReadingsAt100(WdbsqRig &rig, const QStringList &readings)
{
    describe(rig, "200", "热电偶 K", "0.5");
    rig.set("scz8", "0.0000");
    MemoryTable &table = *rig.editor.memoryTable("r_temp");
    const int point = table.appendRow();
    table.setValue(point, "bzz", "100");
    table.setValue(point, "dlz", "4.096");
    table.setValue(point, "llz", "12.0000");
    rig.part->RenderGrid();
    for (int i = 0; i < 6; ++i)
        typeCell(rig.part->grid(), 3 + i, 3, readings.at(i));
}

// Once the run window is open: each of the steps, once its output went out, read with "读取"
// (what the step then shows is noted), then "完成".
void readEveryStepWhenOpen(const qksim::SimCalibrator &sim, int steps, QStringList *taken, QString *failure)
{
    QTimer::singleShot(0, [&sim, steps, taken, failure] {
        auto *run = qobject_cast<Tfmsc *>(QApplication::activeModalWidget());
        if (!run || !waitFor([&] { return run->setUpFinished(); }, 10000)) {
            *failure = QStringLiteral("no run window");
            return;
        }
        for (int s = 0; s < steps && failure->isEmpty(); ++s) {
            // (An output whose confirmation does not come is sent again: more may have gone.)
            if (!waitFor([&] { return named(sim, "OS").size() >= 2 + s; }, 3000))
                *failure = QStringLiteral("no output at step %1").arg(s + 1);
            QTest::mouseClick(run->RzBitBtn7, Qt::LeftButton);
            *taken << run->readingEdit()->text();
            if (s + 1 < steps)
                QTest::mouseClick(run->nextButton(), Qt::LeftButton);
        }
        QTest::mouseClick(run->finishButton(), Qt::LeftButton);
    });
}

// Four points 0, 75, 150, 225 ℃ of a 0..300 ℃ type K transmitter, 4-20 mA: a run of 24 steps.
void fourPointsOf300(WdbsqRig &editor)
{
    describe(editor, "300", "热电偶 K", "0.5");
    editor.set("scz8", "0.0000");
    acceptPointDialogWhenOpen([](PointDialog *dialog) { dialog->r_sub->removeRow(4); });
    QTest::mouseClick(editor.part->button(TestPages::Points), Qt::LeftButton);
}

QStringList row(const QTableWidget *grid, int r)
{
    QStringList texts;
    for (int c = 3; c < grid->columnCount(); ++c)
        if (!cellText(grid, 0, c).isEmpty())
            texts << cellText(grid, r, c);
    return texts;
}

} // namespace

// The editor's pages without a calibrator.
class TestWdbsqEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    VerificationConfig config = WdbsqConfig();

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnv>();
        useModel(*dm->Link, "416");
    }
    void cleanup() { env.reset(); }

    void newRecord()
    {
        WdbsqRig rig(config, 0, 0);
        QCOMPARE(vftest::visibleTabs(rig.editor.pages()), (QStringList{"基本信息", "记录数据", "结论及其它信息"}));
        QCOMPARE(rig.get("lcdw"), QString("℃"));
        QCOMPARE(rig.get("jdff"), QString());
        QCOMPARE(rig.editor.record().text("djlx"), QString("温度变送器"));
        auto *graduation = qobject_cast<QComboBox *>(rig.editor.control("fdh"));
        QVERIFY(graduation->count() > 0);
        for (int i = 0; i < graduation->count(); ++i)
            QVERIFY(graduation->itemText(i).contains("热电"));
        rig.set("fdh", "热电阻 Pt100");
        QVERIFY(rig.editor.control("bcfs")->isHidden());
        QCOMPARE(rig.editor.record().text("xh1"), QString("热电阻"));
        QCOMPARE(rig.editor.record().text("xh2"), QString("Pt100"));
        rig.set("fdh", "热电偶 K");
        QVERIFY(!rig.editor.control("bcfs")->isHidden());
        QCOMPARE(rig.part->grid()->rowCount(), 12);
        QCOMPARE(rig.part->grid()->columnCount(), 10);
        QCOMPARE(cellText(rig.part->grid(), 0, 0), QString("        被校点/℃"));
        QCOMPARE(rig.part->grid()->columnSpan(0, 0), 3);
        QCOMPARE(rig.part->grid()->rowSpan(3, 0), 6);
        QCOMPARE(rig.part->grid()->rowHeight(11), 40);
        // The designer names a grid column by its first three rows.
        QCOMPARE(reportfields::GridColumnTitle(rig.part->grid(), 1), QString("被校点/℃→对应电量值/mV(Ω)→理论输出值/")); // no output unit yet
    }

    // The output range list writes the unit and both limits; the grid, the uncertainty label
    // and the reading format follow the unit.
    void outputRange_data()
    {
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QString>("bd0");
        QTest::newRow("4-20 mA") << 1 << "mA" << "4" << "20" << "0.0000";
        QTest::newRow("0-10 mA") << 2 << "mA" << "0" << "10" << "0.0000";
        QTest::newRow("1-5 V") << 3 << "V" << "1" << "5" << "0.000000";
    }
    void outputRange()
    {
        QFETCH(int, presses);
        QFETCH(QString, unit);
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(QString, bd0);
        WdbsqRig rig(config, 0, 0);
        describe(rig, "100", "热电偶 K", "0.5", presses);
        QCOMPARE(rig.get("xszbdl"), unit);
        QCOMPARE(rig.get("fbl"), low);
        QCOMPARE(rig.get("yxwc"), high);
        QCOMPARE(rig.editor.record().text("bd0"), bd0);
        QCOMPARE(cellText(rig.part->grid(), 2, 0), QStringLiteral("    理论输出值/") + unit);
        QCOMPARE(cellText(rig.part->grid(), 11, 0), QStringLiteral("        误差/") + unit);
        QCOMPARE(rig.part->uncertaintyLabel()->text(), QStringLiteral("U/") + unit + QStringLiteral(",k=2"));
    }

    // A change of the output unit draws the grid again under the new unit; readings typed
    // into it are kept, and a column without a point is not kept, as it is never saved.
    void unitChangeKeepsTypedReadings()
    {
        WdbsqRig rig(config, 0, 0);
        describe(rig, "100", "热电偶 K", "0.5");
        acceptPointDialogWhenOpen();
        QTest::mouseClick(rig.part->button(TestPages::Points), Qt::LeftButton);
        QTableWidget *grid = rig.part->grid();
        typeCell(grid, 5, 4, "8.03");
        grid->setItem(5, 8, new QTableWidgetItem); // an empty cell beyond the five points
        typeCell(grid, 5, 8, "1.5");
        rig.set("xszbdl", "V");
        QCOMPARE(cellText(grid, 2, 0), QString("    理论输出值/V"));
        QCOMPARE(cellText(grid, 5, 4), QString("8.03"));
        QCOMPARE(cellText(grid, 5, 8), QString());
        QCOMPARE(rig.editor.record().text("bd0"), QString("0.000000"));
        QCOMPARE(rig.editor.memoryTable("r_temp")->value(1, "xz21"), QString("8.03"));
    }

    // A reading typed into the grid of a saved record, then the close box: the editor asks
    // "记录尚未保存，是否保存？"; "保存" stores the reading and closes, "不保存" closes and
    // leaves the stored record as it was, "取消" keeps the editor open with the reading. A
    // save refused (the record deleted elsewhere meanwhile) keeps the editor open too. An
    // untouched record closes without a question, and "不保存" asks nothing.
    void closeBoxAsksToSave_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("recordGone");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<QString>("stored");
        QTest::newRow("保存") << "保存" << false << false << "8.03";
        QTest::newRow("不保存") << "不保存" << false << false << "";
        QTest::newRow("取消") << "取消" << false << true << "";
        QTest::newRow("保存, refused") << "保存" << true << true << "";
    }
    void closeBoxAsksToSave()
    {
        QFETCH(QString, answer);
        QFETCH(bool, recordGone);
        QFETCH(bool, stays);
        QFETCH(QString, stored);
        const QString asked = QStringLiteral("记录尚未保存，是否保存？");
        env->seam.realChoiceBoxes = true;
        int id = 0;
        {
            WdbsqRig rig(config, 0, 0);
            describe(rig, "100", "热电偶 K", "0.5");
            acceptPointDialogWhenOpen();
            QTest::mouseClick(rig.part->button(TestPages::Points), Qt::LeftButton);
            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            id = rig.editor.record().id();
        }
        QVERIFY(id > 0);
        env->seam.clear(); // the point dialog's question
        auto storedReading = [&] {
            WdbsqRig rig(config, id, 1);
            return cellText(rig.part->grid(), 5, 4);
        };
        {
            // Opened and closed untouched: no question.
            WdbsqRig rig(config, id, 1);
            QVERIFY(rig.editor.windowHandle()->close());
            QVERIFY(!rig.editor.isVisible());
            QVERIFY(env->seam.questions.isEmpty());
        }
        {
            WdbsqRig rig(config, id, 1);
            typeCell(rig.part->grid(), 5, 4, "8.03");
            if (recordGone)
                QVERIFY(Exec("delete from szwd where id=?", {id}));
            QStringList offered;
            onNextModal([&](QWidget *box) {
                for (QPushButton *b : box->findChildren<QPushButton *>())
                    offered << b->text();
                for (QPushButton *b : box->findChildren<QPushButton *>())
                    if (b->text() == answer) {
                        QTest::mouseClick(b, Qt::LeftButton);
                        return;
                    }
            }, &rig.editor);
            rig.editor.windowHandle()->close(); // the close box
            QCOMPARE(env->seam.questions, QStringList{asked});
            QCOMPARE(offered, (QStringList{"保存", "不保存", "取消"}));
            QCOMPARE(rig.editor.isVisible(), stays);
            if (stays) {
                QCOMPARE(cellText(rig.part->grid(), 5, 4), QString("8.03"));
                if (recordGone)
                    QCOMPARE(env->seam.infos.last(), QStringLiteral("该记录已不存在（可能已在别处删除），没有保存！"));
                return;
            }
            QCOMPARE(rig.editor.result(), int(answer == "保存" ? QDialog::Accepted : QDialog::Rejected));
        }
        QCOMPARE(storedReading(), stored);
        // "不保存" closes without a question, whatever was changed.
        env->seam.clear();
        WdbsqRig rig(config, id, 1);
        typeCell(rig.part->grid(), 5, 4, "9.99");
        QTest::mouseClick(rig.editor.cancelButton(), Qt::LeftButton);
        QVERIFY(!rig.editor.isVisible());
        QVERIFY(env->seam.questions.isEmpty());
        QCOMPARE(storedReading(), stored);
    }

    // Points from the point dialog: the count follows the class (below 0.2 seven, else five)
    // and cannot be changed there; theoretical outputs by linear mapping, reference values from
    // the graduation's table.
    void points_data()
    {
        QTest::addColumn<QString>("accuracyClass");
        QTest::addColumn<QString>("graduation");
        QTest::addColumn<QString>("precision");
        QTest::addColumn<QStringList>("points");
        QTest::addColumn<QStringList>("references");
        QTest::addColumn<QStringList>("outputs");
        QTest::addColumn<QStringList>("heldOutputs");
        // 4 + 16 × 16.7 / 100 = 6.672, 4 + 16 × 33.3 / 100 = 9.328, ...
        QTest::newRow("class 0.1, seven points")
            << "0.1" << "热电偶 K" << ""
            << QStringList{"0.00", "16.70", "33.30", "50.00", "66.70", "83.30", "100.00"}
            << QStringList{"0.00", "", "", "2.02", "", "", "4.10"}
            << QStringList{"4.00", "6.67", "9.33", "12.00", "14.67", "17.33", "20.00"}
            << QStringList{"4.0000", "6.6720", "9.3280", "12.0000", "14.6720", "17.3280", "20.0000"};
        // Type K: 0 ℃ 0.000 mV, 50 ℃ 2.023 mV, 100 ℃ 4.096 mV.
        QTest::newRow("class 0.2, five points") << "0.2" << "热电偶 K" << "0.000"
                                                << QStringList{"0.000", "25.000", "50.000", "75.000", "100.000"}
                                                << QStringList{"0.000", "", "2.023", "", "4.096"}
                                                << QStringList{"4.000", "8.000", "12.000", "16.000", "20.000"}
                                                << QStringList{"4.0000", "8.0000", "12.0000", "16.0000", "20.0000"};
        // Pt100: 100 (1 + 3.9083e-3 × 50 − 5.775e-7 × 50²) = 119.397 Ω; no compensation asked.
        QTest::newRow("Pt100, class 0.5") << "0.5" << "热电阻 Pt100" << "0.000"
                                          << QStringList{"0.000", "25.000", "50.000", "75.000", "100.000"}
                                          << QStringList{"100.000", "", "119.397", "", ""}
                                          << QStringList{"4.000", "8.000", "12.000", "16.000", "20.000"}
                                          << QStringList{"4.0000", "8.0000", "12.0000", "16.0000", "20.0000"};
    }
    void points()
    {
        QFETCH(QString, accuracyClass);
        QFETCH(QString, graduation);
        QFETCH(QString, precision);
        QFETCH(QStringList, points);
        QFETCH(QStringList, references);
        QFETCH(QStringList, outputs);
        QFETCH(QStringList, heldOutputs);
        WdbsqRig rig(config, 0, 0);
        describe(rig, "100", graduation, accuracyClass);
        rig.set("scz8", precision);
        int proposed = 0;
        bool countFixed = false;
        acceptPointDialogWhenOpen([&](PointDialog *dialog) {
            proposed = dialog->PointCount();
            countFixed = !static_cast<Tfmjlcbj *>(dialog)->ejdd->isEnabled();
        });
        QTest::mouseClick(rig.part->button(TestPages::Points), Qt::LeftButton);
        QVERIFY2(env->seam.infos.isEmpty(), qPrintable(env->seam.infos.join('|')));
        QCOMPARE(proposed, int(points.size()));
        QVERIFY(countFixed);
        QTableWidget *grid = rig.part->grid();
        QCOMPARE(row(grid, 0), points);
        QCOMPARE(reportfields::GridColumnTitle(grid, 3), points.first() + "→" + references.first() + "→" + outputs.first());
        QCOMPARE(row(grid, 2), outputs);
        for (int k = 0; k < references.size(); ++k)
            if (!references.at(k).isEmpty())
                QCOMPARE(cellText(grid, 1, 3 + k), references.at(k));
        QStringList held;
        const MemoryTable &table = *rig.editor.memoryTable("r_temp");
        for (int r = 0; r < table.rowCount(); ++r)
            held << table.value(r, "llz");
        QCOMPARE(held, heldOutputs);
        QVERIFY(!(grid->item(0, 3)->flags() & Qt::ItemIsEditable));
        QVERIFY(grid->item(3, 3)->flags() & Qt::ItemIsEditable);
    }

    // What stops the points, each with its message; nothing is set.
    void pointRefusals_data()
    {
        QTest::addColumn<QString>("accuracyClass");
        QTest::addColumn<QString>("lc1");
        QTest::addColumn<int>("extraPoints"); // added in the dialog
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("page");
        // The class field is on the first page: it comes forward with the focus.
        QTest::newRow("class blank") << "" << "100" << 0 << "请输入精度等级" << 0;
        QTest::newRow("class no number") << "abc" << "100" << 0 << "精度等级请按标准的数据输入，请不要包含非法数字!“精度等级”中的“abc”不是有效的数字！" << 0;
        QTest::newRow("range no number") << "0.5" << "1OO" << 0 << "“量程上限”中的“1OO”不是有效的数字！" << 0;
        // Seven points proposed, one more added: the grid holds seven, the eighth is refused.
        QTest::newRow("eighth point") << "0.1" << "100" << 1 << "记录最多容纳7个检定点，现有8个，请删除多余的检定点！" << 1;
    }
    void pointRefusals()
    {
        QFETCH(QString, accuracyClass);
        QFETCH(QString, lc1);
        QFETCH(int, extraPoints);
        QFETCH(QString, message);
        QFETCH(int, page);
        WdbsqRig rig(config, 0, 0);
        describe(rig, lc1, "热电偶 K", accuracyClass);
        rig.editor.pages()->setCurrentIndex(1);
        if (extraPoints > 0) // only then does the dialog open
            acceptPointDialogWhenOpen([extraPoints](PointDialog *dialog) {
                for (int i = 0; i < extraPoints; ++i)
                    dialog->r_sub->appendRow({new QStandardItem("120"), new QStandardItem()});
            });
        QTest::mouseClick(rig.part->button(TestPages::Points), Qt::LeftButton);
        QCOMPARE(env->seam.infos, QStringList{message});
        QCOMPARE(rig.editor.pages()->currentIndex(), page);
        QCOMPARE(rig.editor.memoryTable("r_temp")->rowCount(), 0);
        QCOMPARE(cellText(rig.part->grid(), 0, 3), QString());
    }

    // "误差计算" over readings typed into the grid.
    void errors_data()
    {
        QTest::addColumn<QString>("yxwc");
        QTest::addColumn<QStringList>("readings");
        QTest::addColumn<QStringList>("results"); // mean, s/√n, error
        QTest::addColumn<QString>("message");
        // Range 0..200 ℃ onto 4..20 mA, k = 200 / 16 = 12.5 ℃/mA. Mean 12.0200, error 0.0200
        // mA = 0.25 ℃; s = √(6 × 0.01² / 5) = 0.010954, s/√6 = 0.004472.
        QTest::newRow("published example")
            << "20" << QStringList{"12.0100", "12.0300", "12.0100", "12.0300", "12.0100", "12.0300"}
            << QStringList{"12.0200", "0.0045", "0.0200\r(0.25℃)"} << "";
        QTest::newRow("blank reading stops")
            << "20" << QStringList{"12.0100", "12.0300", "", "12.0300", "12.0100", "12.0300"}
            << QStringList{"", "", ""}
            << "被校点 100.0000 的“第二次 上行程”尚未填写，请填写后再计算（空白不按 0 计）！";
        QTest::newRow("reading no number")
            << "20" << QStringList{"12.0100", "12.0300", "12.0100", "12.O3", "12.0100", "12.0300"}
            << QStringList{"", "", ""} << "被校点 100.0000 的“第二次 下行程”中的“12.O3”不是有效的数字！";
        QTest::newRow("equal output limits")
            << "4" << QStringList{"12.0100", "12.0300", "12.0100", "12.0300", "12.0100", "12.0300"}
            << QStringList{"", "", ""} << "输出量程的上限与下限相等，无法换算误差！";
    }
    void errors()
    {
        QFETCH(QString, yxwc);
        QFETCH(QStringList, readings);
        QFETCH(QStringList, results);
        QFETCH(QString, message);
        WdbsqRig rig(config, 0, 0);
        typeReadingsAt100(rig, readings);
        QTableWidget *grid = rig.part->grid();
        rig.set("yxwc", yxwc);
        QTest::mouseClick(rig.part->button(TestPages::Compute), Qt::LeftButton);
        QCOMPARE((QStringList{cellText(grid, 9, 3), cellText(grid, 10, 3), cellText(grid, 11, 3)}), results);
        QCOMPARE(env->seam.infos, message.isEmpty() ? QStringList() : QStringList{message});
    }

    // A reading typed as no number (a letter O, full-width digits of a Chinese input method, a
    // decimal comma, a stray letter) is refused by 保存 at its cell, named as the computation
    // names it: the page in front, the cell current, nothing saved. Held in the record's rows
    // (a record kept from before), it shows as typed, never as the mask's 0.0000. Corrected, the
    // published example gives its mean 12.0200 and error 0.0200 mA (0.25 ℃) and saves.
    void mistypedReadingRefusedAtSave_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("letter O") << "12.O3";
        QTest::newRow("full-width") << "１２.０３";
        QTest::newRow("comma") << "12,03";
        QTest::newRow("stray letter") << "12.03x";
    }
    void mistypedReadingRefusedAtSave()
    {
        QFETCH(QString, typed);
        const auto saved = [] {
            QSqlQuery q(dm->ADOC);
            return q.exec("select count(*) from szwd where djlx='温度变送器'") && q.next() ? q.value(0).toInt() : -1;
        };
        const QString message = "被校点 100.0000 的“第二次 下行程”中的“" + typed + "”不是有效的数字！";
        WdbsqRig rig(config, 0, 0);
        rig.set("yxwc", "20");
        typeReadingsAt100(rig, {"12.0100", "12.0300", "12.0100", typed, "12.0100", "12.0300"});
        QTableWidget *grid = rig.part->grid();
        rig.editor.pages()->setCurrentIndex(0);
        grid->setCurrentCell(0, 0);
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QCOMPARE(env->seam.infos, QStringList{message});
        QVERIFY(rig.editor.pages()->currentWidget()->isAncestorOf(grid)); // 记录数据 in front
        vftest::checkComesForward(rig.editor, grid, QString(), 6, 3);
        QCOMPARE(rig.editor.record().id(), 0);
        QCOMPARE(saved(), 0);

        // Held in the rows, it is drawn as typed and the computation stops there.
        QVERIFY(rig.part->ReadGrid());
        rig.part->RenderGrid();
        QCOMPARE(cellText(grid, 6, 3), typed);
        QCOMPARE(cellText(grid, 5, 3), QString("12.0100"));
        QTest::mouseClick(rig.part->button(TestPages::Compute), Qt::LeftButton);
        QCOMPARE(env->seam.infos, (QStringList{message, message}));
        vftest::checkComesForward(rig.editor, grid, QString(), 6, 3);
        QCOMPARE(cellText(grid, 11, 3), QString()); // no error written

        typeCell(grid, 6, 3, "12.0300");
        QTest::mouseClick(rig.part->button(TestPages::Compute), Qt::LeftButton);
        QCOMPARE((QStringList{cellText(grid, 9, 3), cellText(grid, 11, 3)}),
                 (QStringList{"12.0200", "0.0200\r(0.25℃)"}));
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QCOMPARE(env->seam.infos.size(), 2);
        QVERIFY(rig.editor.record().id() > 0);
        QCOMPARE(saved(), 1);
    }

    // What keeps a run from starting: the refusal, and no run window.
    void runRefusals_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("points");
        QTest::addColumn<QString>("graduation");
        QTest::addColumn<QString>("message");
        QTest::newRow("no calibrator") << "" << "416" << true << "热电偶 K" << "设备尚未联机，无法继续！";
        QTest::newRow("modular without output module") << "026A1" << "026" << true << "热电偶 K"
                                                       << "请退出本界面，重新选择通道后继续！";
        QTest::newRow("no points") << "416A1" << "416" << false << "热电偶 K" << "请选择需要检定的量程及检定点！";
        QTest::newRow("no graduation") << "416A1" << "416" << true << "" << "请选择分度号！";
        QTest::newRow("graduation not offered") << "416A1" << "416" << true << "热电偶 Z9"
                                                << "当前标准设备不提供“热电偶 Z9”信号，无法执行检定过程！";
    }
    void runRefusals()
    {
        QFETCH(QString, device);
        QFETCH(QString, model);
        QFETCH(bool, points);
        QFETCH(QString, graduation);
        QFETCH(QString, message);
        useModel(*dm->Link, model);
        dm->Link->DeviceId = device;
        dm->Link->OutputModule.clear();
        WdbsqRig rig(config, 0, 0);
        describe(rig, "100", "热电偶 K", "0.5");
        if (points) {
            acceptPointDialogWhenOpen();
            QTest::mouseClick(rig.part->button(TestPages::Points), Qt::LeftButton);
        }
        rig.set("fdh", graduation);
        bool windowOpened = false;
        QTimer::singleShot(0, [&] {
            if (auto *run = qobject_cast<Tfmsc *>(QApplication::activeModalWidget())) {
                windowOpened = true;
                run->reject();
            }
        });
        QTest::mouseClick(rig.part->button(TestPages::Run), Qt::LeftButton);
        qktest::wait(10); // the watch for a run window has looked
        QVERIFY(!windowOpened);
        QCOMPARE(env->seam.infos, QStringList{message});
    }
};

// The run against the simulated calibrator, and one record through its whole life.
class TestWdbsqRecord : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Four points 0, 75, 150, 225 ℃ of a 0..300 ℃ type K transmitter: 24 steps, rising 1..4
    // and falling 4..1 three times; the measuring channel set to the output's signal code, the
    // first reading taken with "读取" (its sign dropped), the others typed; every reading
    // back in its point's field, formatted for the output unit.
    void run_data()
    {
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("measure");   // the measuring channel's set-up frame
        QTest::addColumn<QStringList>("lows");  // theoretical outputs of the four points
        QTest::addColumn<QString>("firstRead"); // the first reading as shown
        QTest::addColumn<QString>("lastTyped"); // xz32 of point 1, typed last
        // 4 + 16 × p / 300: 4, 8, 12, 16 mA; 1 + 4 × p / 300: 1, 2, 3, 4 V.
        QTest::newRow("4-20 mA") << 1 << ":MS:2:9:" << QStringList{"4", "8", "12", "16"} << "4.0200" << "4.0000";
        QTest::newRow("1-5 V") << 3 << ":MS:2:1:" << QStringList{"1", "2", "3", "4"} << "1.020000" << "1.000000";
    }
    void run()
    {
        QFETCH(int, presses);
        QFETCH(QString, measure);
        QFETCH(QStringList, lows);
        QFETCH(QString, firstRead);
        QFETCH(QString, lastTyped);
        vftest::SerialRig rig; // answers one byte at a time
        QVERIFY(rig.ok);
        WdbsqRig editor(WdbsqConfig(), 0, 0);
        describe(editor, "300", "热电偶 K", "0.5", presses);
        editor.set("scz8", presses == 3 ? "0.000000" : "0.0000");
        acceptPointDialogWhenOpen([](PointDialog *dialog) { dialog->r_sub->removeRow(4); });
        QTest::mouseClick(editor.part->button(TestPages::Points), Qt::LeftButton);
        QCOMPARE(row(editor.part->grid(), 0).size(), 4);
        // A reference value corrected in the grid before the run stays after it.
        typeCell(editor.part->grid(), 1, 4, "3.1");

        const QList<int> order{0, 1, 2, 3, 3, 2, 1, 0};
        const double points[] = {0, 75, 150, 225};
        QStringList wanted, readings;
        for (int s = 0; s < 24; ++s) {
            const int k = order.at(s % 8);
            rig.link.SignalCode = "20"; // the run's type K (closing left the outputs at 0 V)
            wanted << QStringLiteral(":OS:1:20:%1:").arg(rig.link.FormatOutputValue(points[k]));
            // Rising a little above the theoretical output, falling on it.
            const double value = lows.at(k).toDouble() + (s % 8 < 4 ? 0.02 : 0);
            readings << QString::number(value, 'f', 2);
        }
        rig.state.measureReadings = {QStringLiteral("-") + readings.first()};
        QString failure;
        QStringList sent;
        vftest::driveRunWhenOpen(rig.sim, readings, &failure, &sent, {0}); // the first reading taken with "读取"
        QTest::mouseClick(editor.part->button(TestPages::Run), Qt::LeftButton);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(named(rig.sim, "MS").join('|'), measure);
        QCOMPARE(named(rig.sim, "OS").first(), QString(":OS:1:20:0:1:0:")); // type K at 0° fixed
        QCOMPARE(sent, wanted);
        QCOMPARE(named(rig.sim, "ULM").size(), 1);

        QTableWidget *grid = editor.part->grid();
        QCOMPARE(cellText(grid, 3, 3), firstRead);  // xz11 of 0 ℃, read
        QCOMPARE(cellText(grid, 8, 3), lastTyped);  // xz32 of 0 ℃, the last step
        QCOMPARE(cellText(grid, 4, 6).toDouble(), lows.at(3).toDouble()); // xz12 of 225 ℃, step 5
        QCOMPARE(cellText(grid, 7, 5).toDouble(), lows.at(2).toDouble() + 0.02); // xz31 of 150 ℃
        QCOMPARE(cellText(grid, 1, 4).toDouble(), 3.1);
        QVERIFY2(rig.env.seam.infos.isEmpty(), qPrintable(rig.env.seam.infos.join('|')));
    }

    // Four points of a 0..300 ℃ type K transmitter (24 steps), every reading typed, the third
    // (150 ℃ rising) as "1O.5": "完成" refuses it naming the step, and the window stays open on
    // step 3 showing it; corrected there, every one of the 24 readings reaches its cell.
    void mistypedReadingStaysOnItsStep()
    {
        vftest::SerialRig rig;
        QVERIFY(rig.ok);
        WdbsqRig editor(WdbsqConfig(), 0, 0);
        fourPointsOf300(editor);
        const QList<int> order{0, 1, 2, 3, 3, 2, 1, 0};
        QStringList readings; // a value of its own for every step
        for (int s = 0; s < 24; ++s)
            readings << QStringLiteral("%1.%2").arg(4 + 4 * order.at(s % 8)).arg(10 + s);
        QString failure;
        QStringList seen;
        vftest::driveMistypedRunWhenOpen(rig.sim, readings, 2, QStringLiteral("1O.5"), &failure, &seen);
        QTest::mouseClick(editor.part->button(TestPages::Run), Qt::LeftButton);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(seen, (QStringList{"open", "检测点：150.00， 当前 3/总计 24", "1O.5"}));
        QCOMPARE(rig.env.seam.infos,
                 QStringList{QStringLiteral("第3步（检测点 150.00，上行程） 的“读数”中的“1O.5”不是有效的数字！")});
        // Step s reads point order[s % 8] in series s / 4 (rising, falling, three times).
        QTableWidget *grid = editor.part->grid();
        for (int s = 0; s < 24; ++s)
            QCOMPARE(cellText(grid, 3 + s / 4, 3 + order.at(s % 8)).toDouble(), readings.at(s).toDouble());
    }

    // A record whose 24 readings are typed, resumed: "下一步" over the first 12 steps, the last
    // 12 typed, "完成". The question names 第1～12步; "保留" keeps their readings as they stood,
    // "清除" leaves them blank, "返回" (or the box closed) keeps the run open on its step until
    // it is answered; the twelve typed come back whatever the answer. Kept and new readings are
    // a digit finer than the format ("0.0000"): each shows as typed, never rounded.
    void resumeAsksAboutStoredReadings_data()
    {
        QTest::addColumn<QList<int>>("choices");
        QTest::addColumn<bool>("kept");
        QTest::newRow("保留") << QList<int>{0} << true;
        QTest::newRow("清除") << QList<int>{1} << false;
        QTest::newRow("返回, then 清除") << QList<int>{-1, 1} << false;
    }
    void resumeAsksAboutStoredReadings()
    {
        QFETCH(QList<int>, choices);
        QFETCH(bool, kept);
        vftest::SerialRig rig;
        QVERIFY(rig.ok);
        WdbsqRig editor(WdbsqConfig(), 0, 0);
        fourPointsOf300(editor);
        QTableWidget *grid = editor.part->grid();
        for (int r = 3; r <= 8; ++r)
            for (int c = 3; c <= 6; ++c)
                typeCell(grid, r, c, QStringLiteral("9.%1005").arg(r * 10 + c));
        for (int choice : choices)
            rig.env.seam.choices << choice;
        const qsizetype asked = rig.env.seam.questions.size();
        QStringList seen;
        QString failure;
        QTimer::singleShot(0, [&] {
            auto *run = qobject_cast<Tfmsc *>(QApplication::activeModalWidget());
            if (!run || !waitFor([&] { return run->setUpFinished(); }, 10000)) {
                failure = QStringLiteral("no run window");
                return;
            }
            for (int s = 0; s < 24 && failure.isEmpty(); ++s) {
                if (!waitFor([&] { return named(rig.sim, "OS").size() >= 2 + s; }, 3000))
                    failure = QStringLiteral("no output at step %1").arg(s + 1);
                if (s >= 12)
                    vftest::typeInto(run->readingEdit(), QStringLiteral("12.%1").arg(10000 + s));
                if (s + 1 < 24)
                    QTest::mouseClick(run->nextButton(), Qt::LeftButton);
            }
            for (int i = 0; i < choices.size() && run->isVisible(); ++i) {
                QTest::mouseClick(run->finishButton(), Qt::LeftButton);
                seen << QString::fromLatin1(run->isVisible() ? "open" : "closed");
            }
            if (run->isVisible())
                run->reject();
        });
        QTest::mouseClick(editor.part->button(TestPages::Run), Qt::LeftButton);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QStringList closes(choices.size() - 1, QStringLiteral("open"));
        QCOMPARE(seen, closes << QStringLiteral("closed"));
        const QStringList questions = rig.env.seam.questions.mid(asked);
        QCOMPARE(questions.size(), choices.size());
        for (const QString &question : questions)
            QVERIFY2(question.startsWith(QStringLiteral("第1～12步本次没有记录读数，记录中原有的读数保留吗？")),
                     qPrintable(question));
        QVERIFY2(rig.env.seam.infos.isEmpty(), qPrintable(rig.env.seam.infos.join('|')));
        // Steps 1-12 are the first three series of four (rows 3-5), steps 13-24 the last three
        // (rows 6-8); step s reads point order[s % 8].
        const QList<int> order{0, 1, 2, 3, 3, 2, 1, 0};
        for (int s = 12; s < 24; ++s)
            QCOMPARE(cellText(grid, 3 + s / 4, 3 + order.at(s % 8)), QStringLiteral("12.%1").arg(10000 + s));
        for (int r = 3; r <= 5; ++r)
            for (int c = 3; c <= 6; ++c)
                QCOMPARE(cellText(grid, r, c), kept ? QStringLiteral("9.%1005").arg(r * 10 + c) : QString());
    }

    // The transmitter's output over range at 150 ℃: "读取" gives "超量程", which reaches the
    // grid as the word (never 0 and never refusing the run), and the computation names it.
    void overRangeReadingStaysAWord()
    {
        vftest::SerialRig rig;
        QVERIFY(rig.ok);
        rig.state.measureCode = "9";
        rig.state.measureOf = [](double t) {
            return qFuzzyCompare(t, 150) ? QStringLiteral("OVER") : QString::number(4 + 16 * t / 300, 'f', 4);
        };
        WdbsqRig editor(WdbsqConfig(), 0, 0);
        describe(editor, "300", "热电偶 K", "0.5");
        editor.set("scz8", "0.0000");
        acceptPointDialogWhenOpen([](PointDialog *dialog) { dialog->r_sub->removeRow(4); });
        QTest::mouseClick(editor.part->button(TestPages::Points), Qt::LeftButton);
        QStringList taken;
        QString failure;
        readEveryStepWhenOpen(rig.sim, 24, &taken, &failure);
        QTest::mouseClick(editor.part->button(TestPages::Run), Qt::LeftButton);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(taken.at(2), QString("超量程"));
        QTableWidget *grid = editor.part->grid();
        QCOMPARE(cellText(grid, 3, 5), QString("超量程")); // xz11 of 150 ℃
        QCOMPARE(cellText(grid, 3, 4), QString("8.0000"));
        QVERIFY2(rig.env.seam.infos.isEmpty(), qPrintable(rig.env.seam.infos.join('|')));
        QTest::mouseClick(editor.part->button(TestPages::Compute), Qt::LeftButton);
        QCOMPARE(rig.env.seam.infos.size(), 1);
        QVERIFY2(rig.env.seam.infos.first().contains(QStringLiteral("超量程")), qPrintable(rig.env.seam.infos.first()));
    }

    // A binary-family calibrator measures a current with code 4 (module 4); a run window
    // closed without "完成" leaves the readings as they were.
    void binaryFamilyMeasuresWithCodeFour()
    {
        vftest::BinaryRig rig;
        QVERIFY(rig.ok);
        rig.link.BuildModelSignalTypes();
        WdbsqRig editor(WdbsqConfig(), 0, 0);
        describe(editor, "300", "热电偶 K", "0.5");
        acceptPointDialogWhenOpen();
        QTest::mouseClick(editor.part->button(TestPages::Points), Qt::LeftButton);
        typeCell(editor.part->grid(), 3, 3, "4.01");
        QList<QByteArray> setUp;
        QTimer::singleShot(0, [&] {
            auto *run = qobject_cast<Tfmsc *>(QApplication::activeModalWidget());
            if (!run)
                return;
            waitFor([&] { return run->setUpFinished(); }, 10000);
            for (const auto &packet : rig.sim.received)
                if (packet.code == 1)
                    setUp << packet.args.left(2);
            run->reject();
        });
        QTest::mouseClick(editor.part->button(TestPages::Run), Qt::LeftButton);
        QVERIFY(!setUp.isEmpty());
        QCOMPARE(setUp.first(), QByteArray("\x04\x04", 2)); // module 4, signal code 4
        QCOMPARE(cellText(editor.part->grid(), 3, 3), QString("4.01"));
        QCOMPARE(cellText(editor.part->grid(), 4, 3), QString());
    }

    // Add, points, readings, errors, save, reopen, copy and delete through the list, export
    // into the shipped template read back.
    void wholeRecord()
    {
        TestEnv env;
        useModel(*dm->Link, "416");
        env.seam.documentsOpen = false;
        QVERIFY(vftest::installShippedTemplate(kRecordTemplate));
        const VerificationConfig config = WdbsqConfig();
        VerificationList list(config);
        list.setAttribute(Qt::WA_DeleteOnClose, false);
        list.show();

        int id = 0;
        QList<QStringList> shown;
        {
            WdbsqRig rig(config, 0, 0);
            describe(rig, "200", "热电偶 K", "0.5");
            rig.set("scz8", "0.0000");
            rig.set("sbmc", "温度变送器");
            rig.set("jdff", "符合规定要求");
            acceptPointDialogWhenOpen();
            QTest::mouseClick(rig.part->button(TestPages::Points), Qt::LeftButton);
            QTableWidget *grid = rig.part->grid();
            QCOMPARE(row(grid, 0), (QStringList{"0.0000", "50.0000", "100.0000", "150.0000", "200.0000"}));
            // Point 100 ℃ as in the published example; the others exactly on their outputs.
            const QStringList example{"12.0100", "12.0300", "12.0100", "12.0300", "12.0100", "12.0300"};
            for (int k = 0; k < 5; ++k)
                for (int i = 0; i < 6; ++i)
                    typeCell(grid, 3 + i, 3 + k, k == 2 ? example.at(i) : cellText(grid, 2, 3 + k));
            QTest::mouseClick(rig.part->button(TestPages::Compute), Qt::LeftButton);
            QVERIFY2(env.seam.infos.isEmpty(), qPrintable(env.seam.infos.join('|')));
            QCOMPARE(cellText(grid, 9, 5), QString("12.0200"));
            QCOMPARE(cellText(grid, 10, 5), QString("0.0045"));
            QCOMPARE(cellText(grid, 11, 5), QString("0.0200\r(0.25℃)"));
            QCOMPARE(cellText(grid, 11, 3), QString("0.0000\r(0.00℃)"));
            rig.set("sjzdwc", "0.02");
            shown = GridCells(grid);
            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QCOMPARE(rig.editor.result(), int(QDialog::Accepted));
            id = rig.editor.record().id();
        }
        QVERIFY(id > 0);
        QCOMPARE(Scalar("select count(*) from szwd_subbsq1 where fid=?", {id}).toInt(), 5);
        QCOMPARE(Scalar("select xavg||'/'||xpt from szwd_subbsq1 where fid=? and bzz=100", {id}).toString(),
                 QString("12.0200/0.0045"));
        QCOMPARE(Scalar("select bd0||'/'||xh1||'/'||xh2||'/'||djlx from szwd where id=?", {id}).toString(),
                 QString("0.0000/热电偶/K/温度变送器"));

        // Reopened: the grid as it was saved, and exported into the shipped record.
        {
            WdbsqRig rig(config, id, 1);
            QCOMPARE(GridCells(rig.part->grid()), shown);
            QCOMPARE(rig.get("fdh"), QString("热电偶 K"));
            QCOMPARE(rig.part->uncertaintyLabel()->text(), QString("U/mA,k=2"));
            ReportExport exporter(&rig.editor);
            QVERIFY(exporter.ListTemplates().contains(kRecordTemplate));
            QVERIFY(exporter.ExportRecord(kRecordTemplate));
            XlsxTemplate book;
            QVERIFY(book.open(exporter.lastFile()));
            QCOMPARE(book.cellText(3, 16), QString("0.0000"));   // the first point
            QCOMPARE(book.cellText(5, 16), QString("100.0000")); // the third point
            QCOMPARE(book.cellText(5, 17), QString("4.0960"));   // type K at 100 ℃
            QCOMPARE(book.cellText(5, 18), QString("12.0000"));
            QCOMPARE(book.cellText(5, 20), QString("12.0300"));  // xz12
            QCOMPARE(book.cellText(5, 25), QString("12.0200"));
            QCOMPARE(book.cellText(5, 26), QString("0.0045"));
            QVERIFY(book.cellText(5, 27).endsWith(QString("(0.25℃)")));
            QCOMPARE(book.cellText(0, 16), QString("被校点(℃)")); // the titles stay
            QCOMPARE(book.cellText(1, 3), QString("温度变送器"));
            QCOMPARE(book.cellText(7, 6), QString("符合规定要求"));
            QCOMPARE(book.cellText(3, 28), QString("0.02"));
        }

        // Copied through the list: the readings come along under the new record.
        QVERIFY(list.FindRecords());
        QCOMPARE(list.q_show()->rowCount(), 1);
        list.grid()->setCurrentIndex(list.q_show()->index(0, 0));
        int copy = 0;
        QTimer::singleShot(0, &list, [&copy] {
            auto *editor = qobject_cast<VerificationEditor *>(QApplication::activeModalWidget());
            if (!editor)
                return;
            QCOMPARE(cellText(Tfmwdbsqbj::of(*editor)->grid(), 4, 5), QString("12.0300"));
            QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
            copy = editor->record().id();
        });
        list.CopyRecord();
        QVERIFY(copy > 0 && copy != id);
        QCOMPARE(Scalar("select count(*) from szwd_subbsq1 where fid=?", {copy}).toInt(), 5);

        // Deleted through the list: its readings and standards go with it, the copy stays.
        for (int r = 0; r < list.q_show()->rowCount(); ++r)
            if (list.q_show()->idAt(r) == id)
                list.grid()->setCurrentIndex(list.q_show()->index(r, 0));
        list.DeleteRecord();
        QCOMPARE(env.seam.infos.last(), QString("删除成功！"));
        QCOMPARE(Scalar("select count(*) from szwd_subbsq1 where fid=?", {id}).toInt(), 0);
        QCOMPARE(Scalar("select count(*) from szwd where id=?", {id}).toInt(), 0);
        QCOMPARE(Scalar("select count(*) from szwd_subbsq1 where fid=?", {copy}).toInt(), 5);
    }

    // The menu action opens the module's one list, whose grid has no method column.
    void menuActionOpensTheList()
    {
        TestEnv env;
        RegisterTemperatureTransmitterActions();
        const ActionRegistry::Handler open = ActionRegistry::instance().find(QStringLiteral("act_ec_wdbsq"));
        QVERIFY(open);
        open();
        open();
        QList<VerificationList *> lists;
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *list = qobject_cast<VerificationList *>(widget); list && list->objectName() == "Tfmwdbsq")
                lists << list;
        QCOMPARE(lists.size(), 1);
        QVERIFY(lists.first()->isVisible());
        QCOMPARE(lists.first()->windowTitle(), QString("温度变送器(不带传感器)"));
        QStringList titles;
        for (int c = 0; c < lists.first()->q_show()->columnCount(); ++c)
            titles << lists.first()->q_show()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QVERIFY2(!titles.join('|').contains("检定方法"), qPrintable(titles.join('|')));
        QVERIFY2(titles.join('|').contains("检定结论"), qPrintable(titles.join('|')));
        delete lists.first();
    }

    // Every shipped binding of the editor names a control it has and a cell inside the sheet.
    void shippedBindingsFitTheEditor()
    {
        TestEnv env;
        WdbsqRig rig(WdbsqConfig(), 0, 0);
        int rows = 0;
        QString misfit;
        const QStringList templates = vftest::shippedBindingTemplates(&rig.editor, QStringLiteral("fmwdbsqbj"), &rows, &misfit);
        QVERIFY2(misfit.isEmpty(), qPrintable(misfit));
        QVERIFY(rows > 40);
        QCOMPARE(templates, QStringList{kRecordTemplate});
    }
};

// The six series read while the calibrator is slow or loses answers.
namespace {
// The six series over four points, each step read with "读取" as soon as its output went out,
// while the calibrator's answers are late, by a delay from 0 to 3 s in steps of 100 ms, or
// lost. The transmitter under test gives 4 + 16 × t / 300 mA for the t ℃ the calibrator
// simulates, and the calibrator answers each request with what it measures when the request
// comes. A step gets the reading of its own output or stays blank, and each "读取" that takes
// nothing says so: a late or lost answer never hands one step's reading to the next. The
// computation then names the first blank reading instead of taking it for 0.
void checkSixSeriesWithLateOrLostAnswers(int lateMs, int loseEvery, int loseEveryReading = 0)
{
    vftest::SerialRig rig; // answers one byte at a time
    QVERIFY(rig.ok);
    rig.state.measureCode = "9";
    rig.state.measureOf = [](double t) { return QString::number(4 + 16 * t / 300, 'f', 4); };
    WdbsqRig editor(WdbsqConfig(), 0, 0);
    describe(editor, "300", "热电偶 K", "0.5");
    editor.set("scz8", "0.0000");
    acceptPointDialogWhenOpen([](PointDialog *dialog) { dialog->r_sub->removeRow(4); });
    QTest::mouseClick(editor.part->button(TestPages::Points), Qt::LeftButton);
    rig.sim.replyDelayMs = lateMs;
    rig.sim.loseEvery = loseEvery;
    rig.sim.loseEveryReading = loseEveryReading;

    const QList<int> order{0, 1, 2, 3, 3, 2, 1, 0};
    const QStringList own{"4", "8", "12", "16"}; // 0, 75, 150, 225 ℃
    QStringList taken;
    QString failure;
    readEveryStepWhenOpen(rig.sim, 24, &taken, &failure);
    QTest::mouseClick(editor.part->button(TestPages::Run), Qt::LeftButton);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    QCOMPARE(taken.size(), 24);
    int blank = 0;
    for (int s = 0; s < 24; ++s) {
        blank += taken.at(s).isEmpty() ? 1 : 0;
        QVERIFY2(taken.at(s).isEmpty() || taken.at(s) == own.at(order.at(s % 8)),
                 qPrintable(QStringLiteral("step %1: %2, not %3").arg(s + 1).arg(taken.at(s), own.at(order.at(s % 8)))));
    }
    // "读取" waits for the step's reading: nothing lost, every step has it. A press whose answer
    // was lost waits out the line's hold and asks again; a step still without its reading (the
    // answer to that lost too) is missed, and each "读取" that takes nothing says so.
    qInfo("%d of 24 steps without a reading", blank);
    if (loseEvery == 0 && loseEveryReading == 0)
        QCOMPARE(blank, 0);
    if (loseEveryReading == 1)
        QCOMPARE(blank, 24);
    QCOMPARE(int(rig.env.seam.infos.count(NoReadingMessage())), blank);
    QCOMPARE(int(rig.env.seam.infos.size()), blank);

    // The grid holds each step's own reading or nothing.
    QTableWidget *grid = editor.part->grid();
    for (int s = 0; s < 24; ++s) {
        const int column = 3 + order.at(s % 8);
        const int readingRow = 3 + s / 4;
        const QString wanted = taken.at(s).isEmpty() ? QString() : QString::number(taken.at(s).toDouble(), 'f', 4);
        QCOMPARE(cellText(grid, readingRow, column), wanted);
    }
    if (blank == 0)
        return;
    QTest::mouseClick(editor.part->button(TestPages::Compute), Qt::LeftButton);
    QVERIFY2(rig.env.seam.infos.last().contains(QStringLiteral("空白不按 0 计")), qPrintable(rig.env.seam.infos.last()));
}
} // namespace

// The latencies shared out between two classes, so that each test program stays short.
class TestWdbsqLateAnswers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sixSeriesWithLateOrLostAnswers_data()
    {
        QTest::addColumn<int>("lateMs");
        QTest::addColumn<int>("loseEvery");
        QTest::addColumn<int>("loseEveryReading");
        for (int late = 0; late <= 1500; late += 100)
            QTest::addRow("every answer %d ms late", late) << late << 0 << 0;
        QTest::newRow("every third answer lost") << 0 << 3 << 0;
        QTest::newRow("every second answer lost") << 0 << 2 << 0;
        // No reading comes at all: every step is blank, said at each "读取", and the
        // computation names the first blank instead of taking it for 0.
        QTest::newRow("every reading answer lost") << 0 << 0 << 1;
    }
    void sixSeriesWithLateOrLostAnswers()
    {
        QFETCH(int, lateMs);
        QFETCH(int, loseEvery);
        QFETCH(int, loseEveryReading);
        checkSixSeriesWithLateOrLostAnswers(lateMs, loseEvery, loseEveryReading);
    }
};

class TestWdbsqLaterAnswers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sixSeriesWithLateAnswers_data()
    {
        QTest::addColumn<int>("lateMs");
        for (int late = 1600; late <= 3000; late += 100)
            QTest::addRow("every answer %d ms late", late) << late;
    }
    void sixSeriesWithLateAnswers()
    {
        QFETCH(int, lateMs);
        checkSixSeriesWithLateOrLostAnswers(lateMs, 0);
    }
};

namespace {
// Once the run window is open: each step shown ("下一步"; the first once the set-up finished),
// "读取" pressed once pressAfter(step) ms later (what the step then shows is noted), then "完成".
void readEachStepAtPaceWhenOpen(int steps, std::function<int(int)> pressAfter, QStringList *taken, QString *failure)
{
    QTimer::singleShot(0, [steps, pressAfter, taken, failure] {
        auto *run = qobject_cast<Tfmsc *>(QApplication::activeModalWidget());
        if (!run || !waitFor([&] { return run->setUpFinished(); }, 10000)) {
            *failure = QStringLiteral("no run window");
            return;
        }
        for (int s = 0; s < steps; ++s) {
            qktest::DeviceStopwatch shown;
            if (s > 0)
                QTest::mouseClick(run->nextButton(), Qt::LeftButton);
            qktest::wait(int(std::max<qint64>(0, pressAfter(s) - shown.elapsed())));
            QTest::mouseClick(run->RzBitBtn7, Qt::LeftButton);
            *taken << run->readingEdit()->text();
        }
        QTest::mouseClick(run->finishButton(), Qt::LeftButton);
    });
}
} // namespace

// The table of cases through the transmitter's six series ("读取" at every step): a calibrator
// answering only, reporting by itself every 0.5 s and every 1 s, and the binary family with a
// report queued before each command, every frame (the binary family: its own packets) late by
// each latency; "读取" pressed once at a moment from latency + 1.5 s after each step was shown.
// Two points (0 and 150 ℃ of a 0..300 ℃ type K transmitter, 4 + 16 × t / 300 mA): every one of
// the twelve steps holds its own reading, and nothing is said.
class TestWdbsqReadingTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sixSeriesEachStepItsOwnReading_data()
    {
        readingtable::addCalibratorRows();
    }
    void sixSeriesEachStepItsOwnReading()
    {
        QFETCH(int, calibrator);
        QFETCH(int, latencyMs);
        const auto own = [](double t) { return 4 + 16 * t / 300; };
        const bool binary = readingtable::Calibrator(calibrator) == readingtable::Calibrator::Binary;
        std::unique_ptr<vftest::SerialRig> text;
        std::unique_ptr<vftest::BinaryRig> bin;
        std::unique_ptr<qksim::BinaryReadingStream> stream;
        TestEnv *env = nullptr;
        if (binary) {
            bin = std::make_unique<vftest::BinaryRig>();
            QVERIFY(bin->ok);
            bin->link.BuildModelSignalTypes();
            stream = std::make_unique<qksim::BinaryReadingStream>(&bin->sim);
            readingtable::setUpBinary(bin->sim, *stream, latencyMs, 4,
                                      [own](double t) { return QString::number(own(t), 'f', 3); });
            env = &bin->env;
        } else {
            text = std::make_unique<vftest::SerialRig>(qksim::SimCalibrator::Protocol::Text, "416A2024001", "416", 0);
            QVERIFY(text->ok);
            readingtable::setUpText(text->sim, text->pty, text->state, readingtable::Calibrator(calibrator), latencyMs, "9",
                                    [own](double t) { return QString::number(own(t), 'f', 4); });
            env = &text->env;
        }
        WdbsqRig editor(WdbsqConfig(), 0, 0);
        describe(editor, "300", "热电偶 K", "0.5");
        editor.set("scz8", "0.0000");
        // Two points: 0 and 150 ℃.
        acceptPointDialogWhenOpen([](PointDialog *dialog) {
            dialog->r_sub->removeRow(4);
            dialog->r_sub->removeRow(3);
            dialog->r_sub->removeRow(1);
        });
        QTest::mouseClick(editor.part->button(TestPages::Points), Qt::LeftButton);
        QCOMPARE(row(editor.part->grid(), 0).size(), 2);

        QStringList taken;
        QString failure;
        readEachStepAtPaceWhenOpen(12, [latencyMs](int step) { return readingtable::pressAfterMs(latencyMs, step); },
                                   &taken, &failure);
        QTest::mouseClick(editor.part->button(TestPages::Run), Qt::LeftButton);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(taken.size(), 12);
        const QList<int> order{0, 1, 1, 0}; // rising 0, 150 ℃, falling 150, 0 ℃
        for (int s = 0; s < 12; ++s) {
            const double wanted = own(order.at(s % 4) == 0 ? 0 : 150);
            QVERIFY2(!taken.at(s).isEmpty() && SameDecimal(taken.at(s).toDouble(), wanted),
                     qPrintable(QStringLiteral("step %1: \"%2\", not %3").arg(s + 1).arg(taken.at(s)).arg(wanted)));
        }
        QVERIFY2(env->seam.infos.isEmpty(), qPrintable(env->seam.infos.join('|')));
    }
};

QK_TEST(TestWdbsqEditor)
QK_TEST(TestWdbsqRecord)
QK_TEST(TestWdbsqLateAnswers)
QK_TEST(TestWdbsqLaterAnswers)
QK_TEST(TestWdbsqReadingTable)
#include "test_temperature_transmitter_editor.moc"
