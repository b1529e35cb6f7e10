// The natural-gas property window and its component picker: the summation-factor results on a
// fixture composition, the warning on a fraction sum other than 1, and the picker's rules.
#include "dblink.h"
#include "gas_component_picker.h"
#include "natural_gas_window.h"
#include "action_registry.h"
#include "gas_summation.h"
#include "numtext.h"
#include "test_env.h"
#include "test_registry.h"
#include "tool_actions.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// The test gas of the ISO 6976 worked example (mole per cent).
const QList<QPair<QString, double>> kTestGas = {
    {QStringLiteral("甲烷"), 92.47}, {QStringLiteral("乙烷"), 3.50},   {QStringLiteral("丙烷"), 0.98},
    {QStringLiteral("正丁烷"), 0.22}, {QStringLiteral("异丁烷"), 0.34}, {QStringLiteral("正戊烷"), 0.06},
    {QStringLiteral("氮气"), 1.75},   {QStringLiteral("二氧化碳"), 0.68},
};

// Ticks exactly the test gas's components and loads them into the window with their fractions.
void loadTestGas(Tfmwxjs &w, const QString &metering, const QString &combustion, double scale = 1.0)
{
    // Every tick is cleared first, since a component left ticked by earlier data would load as an
    // extra row and break the row count check below.
    QVERIFY(dm->ExecSql(QStringLiteral("update newgas set isck=0")));
    // The successful update alone does not show that a name exists in newgas; the comparison of
    // the row count with the size of kTestGas does.
    for (const auto &[name, percent] : kTestGas)
        QVERIFY(dm->ExecSql(QStringLiteral("update newgas set isck=1 where mc=?"), {name}));
    QVERIFY(w.loadComponents(metering, combustion));
    QCOMPARE(w.model()->rowCount(), kTestGas.size());
    // Rows are matched to kTestGas by name, so the order in which the window lists the components
    // does not matter. Fifteen digits keep a small scale visible: 0.9247 × 0.9999999 =
    // 0.92469990753, which the default six digits would round back to 0.9247.
    for (int r = 0; r < w.model()->rowCount(); ++r) {
        const QString name = w.model()->item(r, 1)->text();
        for (const auto &[n, percent] : kTestGas)
            if (n == name)
                w.model()->item(r, 2)->setText(QString::number(percent / 100 * scale, 'g', 15));
    }
}

} // namespace

class TestGasWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Checks the window against the published figures, then the number formats, and last
    // recomputes density, relative density and Wobbe index from the component rows.
    void isoWorkedExample()
    {
        // Declared before the window, so it is destroyed after it; env.seam collects the messages
        // that the tests compare.
        TestEnv env;
        Tfmwxjs w;
        loadTestGas(w, QStringLiteral("15"), QStringLiteral("15"));
        w.computeParameters();
        // The eight percentages add up to exactly 100.00, so no message about the sum may appear.
        QVERIFY(env.seam.infos.isEmpty());
        // Published for this gas at 15/15 ℃: superior 38959.47 kJ/m³, inferior 35144.88 kJ/m³.
        // newgas keeps the component values to 0.0001 MJ/m³, which allows 0.05 kJ/m³.
        QVERIFY(std::abs(w.resultText(QStringLiteral("superior")).toDouble() - 38.95947) < 5e-5);
        QVERIFY(std::abs(w.resultText(QStringLiteral("inferior")).toDouble() - 35.14488) < 5e-5);
        // Six decimals for Z, two for the tonne volume, the reference temperatures as shown.
        QCOMPARE(w.resultText(QStringLiteral("Z")).section(QLatin1Char('.'), 1).size(), 6);
        // section() returns what follows the first point, so its length is the number of decimals;
        // a text without a point would give 0.
        QCOMPARE(w.resultText(QStringLiteral("tonneVolume")).section(QLatin1Char('.'), 1).size(), 2);
        QCOMPARE(w.resultText(QStringLiteral("metering")), QStringLiteral("15"));
        // Mole fractions are the volume fractions.
        QCOMPARE(w.model()->item(0, 4)->text(), w.model()->item(0, 2)->text());
        // The density and relative density follow from Z and the molar mass.
        QList<GasComponentRow> rows = w.rows();
        // Computed again from the window's own rows to get unrounded numbers: the window shows the
        // density to six decimals, too coarse for the 1e-12 comparisons below.
        const GasSummationResult r = ComputeSummationFactor(rows, 15);
        QCOMPARE(w.resultText(QStringLiteral("density")), FormatFloat(QStringLiteral("0.000000"), r.density));
        // M is the mean molar mass, each component's fraction times its molar mass, summed.
        double M = 0;
        for (const GasComponentRow &row : rows)
            M += row.tj * row.mol;
        // The real-gas law p·M/(R·T·Z), with 101.325 kPa and 15 ℃ = 288.15 K. With g/mol and kPa
        // the result is in kg/m³: M = 28.9626 and Z = 1 would give about 1.2249.
        QVERIFY(std::abs(r.density - M * 101.325 / (8.31451 * 288.15 * r.Z)) < 1e-12);
        // The molar mass ratio to air, corrected by both compressibilities; 0.99958 is the value
        // airCompressibility() expects at 15 ℃, so it must change together with the metering
        // temperature.
        QVERIFY(std::abs(r.relativeDensity - M / 28.9626 * 0.99958 / r.Z) < 1e-12);
        QVERIFY(std::abs(r.wobbe - r.superior / std::sqrt(r.relativeDensity)) < 1e-12);
    }

    void warnsOnSumOtherThanOne_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("warned");
        // Most of these decimal fractions have no exact binary form, so the window's check has to
        // accept the rounding error of their sum without warning.
        QTest::newRow("sum 1") << 1.0 << false;
        // A deviation of only 1e-7 must still warn, which puts an upper limit on the tolerance of
        // the sum check.
        QTest::newRow("sum 0.9999999") << 0.9999999 << true;
        QTest::newRow("sum 1.01") << 1.01 << true;
    }
    void warnsOnSumOtherThanOne()
    {
        QFETCH(double, scale);
        QFETCH(bool, warned);
        TestEnv env;
        Tfmwxjs w;
        loadTestGas(w, QStringLiteral("20"), QStringLiteral("25"), scale);
        w.computeParameters();
        QCOMPARE(env.seam.infos.contains(QStringLiteral("请注意，体积含量总和不为 1 ，按确定后继续运算！")), warned);
        // It computes anyway.
        QVERIFY(!w.resultText(QStringLiteral("Z")).isEmpty());
    }

    // A fraction that cannot be read as a number ends the computation, unlike a wrong sum, which
    // only warns.
    void fractionThatIsNoNumberStops()
    {
        TestEnv env;
        Tfmwxjs w;
        loadTestGas(w, QStringLiteral("20"), QStringLiteral("20"));
        // The second row is spoiled, so the message has to name the offending component and not
        // simply the first one.
        const QString name = w.model()->item(1, 1)->text();
        w.model()->item(1, 2)->setText(QStringLiteral("0.O35")); // letter O typed for a zero
        w.computeParameters();
        // Comparing the whole list also proves that no warning about the sum follows the refusal.
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("请输入正确的体积分数：") + name});
        QVERIFY(w.resultText(QStringLiteral("Z")).isEmpty());
        QCOMPARE(w.model()->item(1, 2)->text(), QStringLiteral("0.O35")); // the typing is kept
    }

    // "计算参数" before any component is chosen asks for components and computes nothing.
    void computeWithoutComponentsAsksForThem()
    {
        TestEnv env;
        Tfmwxjs w;
        w.show();
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btCompute")), Qt::LeftButton);
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("请先点击“选择组分”选择天然气组分！")});
        // The second way to have no components: loading succeeds with nothing ticked, and
        // computing must then ask again, which makes two messages in all.
        QVERIFY(dm->ExecSql(QStringLiteral("update newgas set isck=0")));
        QVERIFY(w.loadComponents(QStringLiteral("0"), QStringLiteral("25")));
        w.computeParameters();
        QCOMPARE(env.seam.infos.size(), 2);
        QVERIFY(w.resultText(QStringLiteral("density")).isEmpty());
        QVERIFY(w.resultText(QStringLiteral("wobbe")).isEmpty());
    }

    // As a user: "选择组分", pick the temperatures in the picker, type the fractions into the
    // grid, "计算参数", read the results.
    void userPath()
    {
        TestEnv env;
        QVERIFY(dm->ExecSql(QStringLiteral("update newgas set isck=0")));
        for (const auto &[name, percent] : kTestGas)
            QVERIFY(dm->ExecSql(QStringLiteral("update newgas set isck=1 where mc=?"), {name}));
        Tfmwxjs w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        bool picked = false;
        // Queued before the click because the picker is modal: the click on btChoose does not
        // return until the picker closes, so this lambda has to run inside the picker's own event
        // loop.
        QTimer::singleShot(0, [&picked] {
            auto *picker = qobject_cast<Tfmgassel *>(QApplication::activeModalWidget());
            QVERIFY(picker);
            // Metering is set before combustion, because a change of metering empties the
            // combustion choice.
            picker->meteringCombo()->setCurrentText(QStringLiteral("15"));
            picker->combustionCombo()->setCurrentText(QStringLiteral("15"));
            for (QPushButton *b : picker->findChildren<QPushButton *>())
                if (b->text() == QStringLiteral("选择"))
                    QTest::mouseClick(b, Qt::LeftButton);
            // Reached only when the picker was found; a failed QVERIFY leaves just the lambda, so
            // the check of this flag after the click is what stops the test itself.
            picked = true;
        });
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btChoose")), Qt::LeftButton);
        QVERIFY(picked);
        auto *grid = w.findChild<QTableView *>(QStringLiteral("grid"));
        // The rows are on screen, one per ticked component.
        QCOMPARE(grid->verticalHeader()->count(), kTestGas.size());
        const QModelIndex first = grid->model()->index(0, 2);
        // Looking up the cell at the centre of its own rectangle succeeds only if the row is
        // really laid out inside the viewport.
        QCOMPARE(grid->indexAt(grid->visualRect(first).center()), first);
        // The combustion temperature shows whole in its box.
        auto *combustion = w.findChild<QLineEdit *>(QStringLiteral("combustion"));
        QCOMPARE(combustion->text(), QStringLiteral("15"));
        QVERIFY(combustion->width() >= combustion->fontMetrics().horizontalAdvance(QStringLiteral("000000.000000")));
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            const QString name = grid->model()->index(r, 1).data().toString();
            const auto it = std::find_if(kTestGas.begin(), kTestGas.end(), [&name](const auto &g) { return g.first == name; });
            QVERIFY(it != kTestGas.end());
            const QModelIndex cell = grid->model()->index(r, 2);
            grid->setCurrentIndex(cell);
            grid->edit(cell);
            // Qt deletes a closed editor later, through the event loop, so those of earlier rows
            // may still be children of the viewport; the visible one belongs to this cell.
            QLineEdit *editor = nullptr;
            for (QLineEdit *e : grid->viewport()->findChildren<QLineEdit *>())
                if (e->isVisible())
                    editor = e;
            QVERIFY(editor);
            QTest::keyClicks(editor, QString::number(it->second / 100, 'g', 15));
            QTest::keyClick(editor, Qt::Key_Return);
        }
        // Enter hands the typed text over once the event loop runs.
        QTRY_COMPARE(w.findChild<QLabel *>(QStringLiteral("lbSum"))->text(), QStringLiteral("1"));
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btCompute")), Qt::LeftButton);
        QVERIFY(env.seam.infos.isEmpty());
        QVERIFY(std::abs(w.resultText(QStringLiteral("superior")).toDouble() - 38.95947) < 5e-5);
        QVERIFY(std::abs(w.resultText(QStringLiteral("inferior")).toDouble() - 35.14488) < 5e-5);
        QVERIFY(!w.resultText(QStringLiteral("density")).isEmpty());
    }

    // For metering at 15 the picker offers only combustion at 15, so 15/25 is refused. The second
    // pair must be turned down before its text reaches the database, hence no SQL error.
    void refusesPairsThePickerDoesNotOffer()
    {
        TestEnv env;
        Tfmwxjs w;
        QVERIFY(!w.loadComponents(QStringLiteral("15"), QStringLiteral("25")));
        QVERIFY(!w.loadComponents(QStringLiteral("20; drop table newgas"), QStringLiteral("20")));
        QVERIFY(env.seam.sqlErrors.isEmpty());
    }

    void airCompressibility_data()
    {
        QTest::addColumn<int>("metering");
        QTest::addColumn<double>("z");
        QTest::newRow("0 ℃") << 0 << 0.99941;
        QTest::newRow("15 ℃") << 15 << 0.99958;
        QTest::newRow("20 ℃") << 20 << 0.99963;
    }
    void airCompressibility()
    {
        QFETCH(int, metering);
        QFETCH(double, z);
        QCOMPARE(AirCompressibility(metering), z);
    }

    void actionRegistered()
    {
        RegisterToolActions();
        QVERIFY(ActionRegistry::instance().contains(QStringLiteral("act_cx_wxjs")));
    }
};

class TestGasPicker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The combustion list depends on metering: 15 leaves one entry, 20 two and 0 three, the last
    // being 25.
    void combustionFollowsMetering()
    {
        TestEnv env;
        Tfmgassel p;
        QCOMPARE(p.meteringCombo()->currentIndex(), -1);
        QCOMPARE(p.combustionCombo()->count(), 1);
        p.meteringCombo()->setCurrentText(QStringLiteral("15"));
        QCOMPARE(p.combustionCombo()->count(), 1);
        QCOMPARE(p.combustionCombo()->itemText(0), QStringLiteral("15"));
        p.meteringCombo()->setCurrentText(QStringLiteral("0"));
        QCOMPARE(p.combustionCombo()->count(), 3);
        p.combustionCombo()->setCurrentIndex(2);
        QCOMPARE(p.combustionCombo()->currentText(), QStringLiteral("25"));
        // Changing the metering choice empties the combustion choice.
        p.meteringCombo()->setCurrentText(QStringLiteral("20"));
        QCOMPARE(p.combustionCombo()->currentText(), QString());
        QCOMPARE(p.combustionCombo()->count(), 2);
    }

    // Each call to choose() reports only the first missing temperature, metering before
    // combustion, and the dialog is accepted only once both are set.
    void chooseNeedsBothTemperatures()
    {
        TestEnv env;
        Tfmgassel p;
        p.choose();
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("请选择计量温度！")});
        p.meteringCombo()->setCurrentText(QStringLiteral("20"));
        p.choose();
        QCOMPARE(env.seam.infos.last(), QStringLiteral("请选择燃烧温度！"));
        QCOMPARE(p.result(), int(QDialog::Rejected));
        p.combustionCombo()->setCurrentText(QStringLiteral("20"));
        p.choose();
        QCOMPARE(p.result(), int(QDialog::Accepted));
    }

    // The ticks must reach newgas without choose() being called, so changing them and closing the
    // picker is enough.
    void ticksAreStored()
    {
        TestEnv env;
        {
            // The inner block destroys this picker before the next one is built, so the second can
            // show the ticks only by reading them from the table.
            Tfmgassel p;
            QVERIFY(p.model()->rowCount() > 20);
            QCOMPARE(p.model()->item(0, 2)->text(), QStringLiteral("甲烷"));
            p.model()->item(0, 0)->setCheckState(Qt::Unchecked);
            p.model()->item(1, 0)->setCheckState(Qt::Unchecked);
            p.model()->item(20, 0)->setCheckState(Qt::Checked);
        }
        Tfmgassel again;
        QCOMPARE(again.model()->item(0, 0)->checkState(), Qt::Unchecked);
        QCOMPARE(again.model()->item(20, 0)->checkState(), Qt::Checked);
        QSqlQuery q(dm->ADOC);
        // Reads the table directly, so the check does not depend on the picker both writing and
        // reading; id 1 stands for the first row, 甲烷, unticked above.
        QVERIFY(dm->OpenQuery(q, QStringLiteral("select isck from newgas where id=1")) && q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }
};

QK_TEST(TestGasWindow)
QK_TEST(TestGasPicker)

#include "test_gas_window.moc"
