// The flow-totalizer record on the verification skeleton, as the operator uses it: a new
// record's defaults, the meter kind, the companion instruments through their dialog, the gas
// composition typed and taken from the density tool, then save, reopen, copy and delete
// through the list across the record's seven tables.
#include "editor_steps.h"
#include "flow_dialogs.h"
#include "totalizer_editor.h"
#include "test_env.h"
#include "test_registry.h"
#include "verification_hooks.h"
#include "verification_list.h"
#include "vf_fixture.h"
#include "modal_step.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace vftest;
using namespace flow;

namespace {

using LljsRig = ModuleEditorRig<Tfmlljsbj>;

// Once the companion dialog is open: fills it, then saves or cancels.
void fillCompanionWhenOpen(const QString &name, const QString &low, const QString &high, const QString &role,
                           bool save = true)
{
    // The companion dialog is modal, so the click that opens it does not return until the dialog
    // closes. This must therefore be called before that click: the zero-length timer waits for the
    // dialog's own event loop and fires inside it. The lambda copies its arguments because this
    // function has returned by then.
    QTimer::singleShot(0, [=] {
        auto *dialog = qobject_cast<Tfmptybbj *>(QApplication::activeModalWidget());
        // With no dialog of this type on top the step does nothing, and the caller's check on the
        // companion row count shows the failure instead of a null pointer being used.
        if (!dialog)
            return;
        typeInto(dialog->name, name);
        typeInto(dialog->lc0, low);
        typeInto(dialog->lc1, high);
        dialog->unit->setCurrentText(QStringLiteral("MPa"));
        typeInto(dialog->s0, QStringLiteral("4"));
        typeInto(dialog->s1, QStringLiteral("20"));
        dialog->signalUnit->setCurrentText(QStringLiteral("mA"));
        dialog->role->setCurrentText(role);
        // Clicked last, because the fields have to be filled before the dialog is saved or
        // cancelled.
        QTest::mouseClick(save ? dialog->saveButton : dialog->cancelButton, Qt::LeftButton);
    });
}

// Reads one column of the rows belonging to record fid, ordered by id so that results can be
// compared by position. The column is pasted into the SQL as text, which lets callers pass an
// expression such as coalesce(bl, ''); only fid is bound.
QStringList tableColumn(const QString &table, const QString &column, int fid)
{
    QStringList out;
    QSqlQuery q(dm->ADOC);
    q.prepare(QStringLiteral("select %1 from %2 where fid=? order by id").arg(column, table));
    q.addBindValue(fid);
    q.exec();
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

// Each test slot runs between init and cleanup with a TestEnv of its own, so records saved by one
// slot are not counted on by another. Rigs and lists are locals of the slots and are gone before
// cleanup drops the environment they work in.
class TestLljsEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    VerificationConfig config = LljsConfig();

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        // The hooks are global and outlive a slot. Resetting them keeps the composition hook
        // installed by userPath, whose lambda would still answer, out of later slots.
        Hooks() = VerificationHooks();
    }
    void cleanup() { env.reset(); }

    void newRecordDefaults()
    {
        // Id 0 with mode 0 opens a new record; userPath passes a real id with mode 1 to reopen a
        // saved one.
        LljsRig rig(config, 0, 0);
        QCOMPARE(rig.get("lcdw"), QStringLiteral("t/h"));
        QCOMPARE(rig.get("zdyxwc"), QStringLiteral("0.101325"));
        QCOMPARE(rig.get("xszbdl"), QStringLiteral("合格"));
        QCOMPARE(rig.get("wg"), QStringLiteral("合格"));
        QCOMPARE(rig.get("yjwj"), QStringLiteral("JJG 1003-2016《流量积算仪检定规程》"));
        QCOMPARE(rig.editor.record().text(QStringLiteral("djlx")), QStringLiteral("流量积算仪"));
        const auto *from = qobject_cast<QDateTimeEdit *>(rig.editor.control(QStringLiteral("jdrq")));
        const auto *until = qobject_cast<QDateTimeEdit *>(rig.editor.control(QStringLiteral("jsrq")));
        QVERIFY(from && until);
        // The end date is the last day of a one-year span: a start of 2023-03-10 gives 2024-03-09.
        // From 29 February addYears falls back to the 28th, so 2024-02-29 gives 2025-02-27.
        QCOMPARE(until->date(), from->date().addYears(1).addDays(-1));
        // Seventeen empty composition cells under their component names.
        QCOMPARE(GridText(rig.part->gasGrid(), 0, 5), QStringLiteral("CH4"));
        // QStringList(17) is a list of seventeen empty strings, so this checks both the number of
        // cells and that each is blank.
        QCOMPARE(rig.part->CompositionCells(), QStringList(17));
    }

    void meterKind()
    {
        LljsRig rig(config, 0, 0);
        // Medium and compensation are first set to values the heat kind does not allow, so the
        // checks below prove that choosing it overwrites them.
        rig.set("jiezhi", kSaturated);
        rig.set("fdh", kBothCompensation);
        rig.set("xxhqcc", kHeatKind);
        QCOMPARE(rig.get("jiezhi"), kWater);
        QCOMPARE(rig.get("fdh"), kSupplyReturn);
        QVERIFY(!rig.editor.control(QStringLiteral("jiezhi"))->isEnabled());
        QVERIFY(!rig.editor.control(QStringLiteral("fdh"))->isEnabled());
        // isHidden reads the control's own flag, so the result does not depend on whether the page
        // holding it is showing.
        QVERIFY(!rig.editor.control(QStringLiteral("bd1"))->isHidden());
        rig.set("xxhqcc", QStringLiteral("常规"));
        // Leaving the heat kind is not symmetrical: the compensation chosen earlier comes back,
        // while the medium stays at water and does not return to saturated.
        QCOMPARE(rig.get("fdh"), kBothCompensation);
        QCOMPARE(rig.get("jiezhi"), kWater);
        QVERIFY(rig.editor.control(QStringLiteral("fdh"))->isEnabled());
        QVERIFY(rig.editor.control(QStringLiteral("bd1"))->isHidden());
    }

    // "计算" beside the flow coefficient opens the flow-coefficient calculator; the unit beside
    // the coefficient follows the meter type; the form's hints stand beside their fields.
    void flowCoefficientAndHints()
    {
        LljsRig rig(config, 0, 0);
        QPushButton *compute = rig.editor.fieldButton(QStringLiteral("ybxs"));
        QVERIFY(compute);
        QCOMPARE(compute->text(), QStringLiteral("计算"));
        QVERIFY(compute->isVisibleTo(&rig.editor));
        QString opened;
        // Registered before the click, which blocks while the calculator is open. Capturing opened
        // by reference works because the variable is still in scope when the handler runs. The
        // title is recorded only for the calculator's type, so a different dialog leaves it empty
        // and fails the comparison.
        onNextModal([&opened](QWidget *w) {
            if (qobject_cast<Tfmlcxsjs *>(w))
                opened = w->windowTitle();
            for (QPushButton *b : w->findChildren<QPushButton *>())
                if (b->text() == QStringLiteral("关闭"))
                    QTest::mouseClick(b, Qt::LeftButton);
        }, &rig.editor);
        QTest::mouseClick(compute, Qt::LeftButton);
        QCOMPARE(opened, QStringLiteral("-"));
        // Closing the calculator must not take the editor down with it.
        QVERIFY(rig.editor.isVisible());

        QLabel *unit = rig.editor.unitLabel(QStringLiteral("ybxs"));
        QVERIFY(unit);
        rig.set("fbl", kVortex);
        QCOMPARE(unit->text(), QStringLiteral("1/m3"));
        // Orifice is chosen after vortex on purpose: the label already holds "1/m3", so an empty
        // text proves that the unit is cleared and not merely never set.
        rig.set("fbl", kOrifice);
        QCOMPARE(unit->text(), QString());

        const QList<QPair<const char *, const char *>> hints{
            {"bd0", "天然气必填"},
            {"ybxs", "参数见流量计铭牌(无需输入单位)"},
            {"jcr", "工况数据，确定基本检测中标准点温度和压力的取值"},
            {"dsjszpy", "不大于5%，节流装置8%"}};
        for (const auto &[column, text] : hints) {
            // A hint label is found by object name, the column followed by "Note", for example
            // "bd0Note".
            auto *note = rig.editor.findChild<QLabel *>(QLatin1String(column) + QStringLiteral("Note"));
            QVERIFY2(note, column);
            QCOMPARE(note->text(), QString::fromUtf8(text));
            // Beside its own field, on the field's page.
            QCOMPARE(note->parentWidget(), rig.editor.control(QLatin1String(column))->parentWidget());
        }
    }

    void userPath()
    {
        VerificationList list(config);
        // The list lives on the stack, so Qt must not delete it when it closes.
        list.setAttribute(Qt::WA_DeleteOnClose, false);
        list.show();
        int id = 0;
        {
            LljsRig rig(config, 0, 0);
            rig.set("sbmc", QStringLiteral("流量积算仪"));
            rig.set("xhgg", QStringLiteral("XSJ-39"));
            rig.set("lc0", QStringLiteral("0"));
            rig.set("lc1", QStringLiteral("100"));
            // The range text is built from both limits and the default unit: 0, 100 and t/h give
            // "(0～100)t/h".
            QCOMPARE(rig.get("lc"), QStringLiteral("(0～100)t/h"));
            // A cancelled "新增" leaves no row; a saved one shows its range texts.
            fillCompanionWhenOpen(QStringLiteral("压力变送器"), "0", "1.6", kPressureOnly, false);
            QTest::mouseClick(rig.part->addCompanionButton(), Qt::LeftButton);
            QCOMPARE(rig.part->companionGrid()->rowCount(), 0);
            fillCompanionWhenOpen(QStringLiteral("压力变送器"), "0", "1.6", kPressureOnly);
            QTest::mouseClick(rig.part->addCompanionButton(), Qt::LeftButton);
            fillCompanionWhenOpen(QStringLiteral("温度变送器"), "0", "200", kTemperatureOnly);
            QTest::mouseClick(rig.part->addCompanionButton(), Qt::LeftButton);
            QCOMPARE(rig.part->companionGrid()->rowCount(), 2);
            QCOMPARE(rig.part->companionGrid()->item(0, 1)->text(), QStringLiteral("(0～1.6)MPa"));
            QCOMPARE(rig.part->companionGrid()->item(1, 7)->text(), kTemperatureOnly);
            // "删除" asks first; declined, nothing changes.
            rig.part->companionGrid()->setCurrentCell(1, 0);
            // The answer is queued before the click, since the question is asked and answered
            // while the click is being handled.
            env->seam.answers.enqueue(false);
            QTest::mouseClick(rig.part->deleteCompanionButton(), Qt::LeftButton);
            QCOMPARE(env->seam.questions.last(), QStringLiteral("确定要删除该数据吗？"));
            QCOMPARE(rig.part->companionGrid()->rowCount(), 2);
            // The composition typed, then replaced through the density tool.
            typeCell(rig.part->gasGrid(), 1, 5, QStringLiteral("90"));
            // Stands in for the density tool: it takes the current composition and returns an
            // edited copy. List index 4 is grid column 5, so the 90 typed for CH4 must give way to
            // 96.5.
            Hooks().queryGasComposition = [](const QStringList &given, QWidget *) -> std::optional<QStringList> {
                QStringList chosen = given;
                chosen[4] = QStringLiteral("96.5"); // CH4
                chosen[1] = QStringLiteral("3.5");  // N2
                return chosen;
            };
            QTest::mouseClick(rig.part->densityToolButton(), Qt::LeftButton);
            QCOMPARE(GridText(rig.part->gasGrid(), 1, 5), QStringLiteral("96.5"));
            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QCOMPARE(rig.editor.result(), int(QDialog::Accepted));
            // Read after the save, and kept outside this block so that the record can be looked up
            // once its editor is gone.
            id = rig.editor.record().id();
        }
        QVERIFY(id > 0);
        // The expected shares, blank except for two, serve for the stored rows, the reopened
        // editor and the copy alike.
        QStringList composition(17);
        composition[1] = QStringLiteral("3.5");
        composition[4] = QStringLiteral("96.5");
        // coalesce reads a null share as an empty string, so a cell left blank matches whichever
        // way it was stored.
        QCOMPARE(tableColumn(QStringLiteral("szwd_sublljs5"), QStringLiteral("coalesce(bl, '')"), id), composition);
        // Rows come back in the order the companions were added, pressure before temperature; the
        // cancelled one has left no trace.
        QCOMPARE(tableColumn(QStringLiteral("szwd_sublljspt"), QStringLiteral("lx"), id),
                 (QStringList{kPressureOnly, kTemperatureOnly}));
        // The signal limits 4 and 20 with mA, filled in by the helper, are stored as one text.
        QCOMPARE(tableColumn(QStringLiteral("szwd_sublljspt"), QStringLiteral("scxhlc"), id).first(),
                 QStringLiteral("(4～20)mA"));

        // Reopened, and a companion edited in place.
        {
            // A fresh rig has only the id to go on, so what it shows was loaded from the tables
            // and not left over from the first editor.
            LljsRig rig(config, id, 1);
            QCOMPARE(rig.part->companionGrid()->rowCount(), 2);
            QCOMPARE(rig.part->CompositionCells(), composition);
            QCOMPARE(rig.part->Companions().at(1).lc1, QStringLiteral("200"));
        }

        // Copied through the list: companions and composition come along.
        QVERIFY(list.FindRecords());
        QCOMPARE(list.q_show()->rowCount(), 1);
        // CopyRecord works on the current row, so the record is selected first.
        list.grid()->setCurrentIndex(list.q_show()->index(0, 0));
        int copy = 0;
        // Queued before CopyRecord, which blocks in the modal editor it opens. If no editor
        // appears, copy stays 0 and the check after the call fails.
        QTimer::singleShot(0, &list, [&copy] {
            auto *editor = qobject_cast<VerificationEditor *>(QApplication::activeModalWidget());
            if (!editor)
                return;
            QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
            copy = editor->record().id();
        });
        list.CopyRecord();
        // A differing id shows that a second record was saved and the source was not overwritten.
        QVERIFY(copy > 0 && copy != id);
        QCOMPARE(tableColumn(QStringLiteral("szwd_sublljs5"), QStringLiteral("coalesce(bl, '')"), copy), composition);
        QCOMPARE(tableColumn(QStringLiteral("szwd_sublljspt"), QStringLiteral("mc"), copy).size(), 2);

        // Deleted through the list: no row of the record is left in any of its tables.
        for (int row = 0; row < list.q_show()->rowCount(); ++row)
            if (list.q_show()->idAt(row) == id)
                list.grid()->setCurrentIndex(list.q_show()->index(row, 0));
        // Two records exist by now, so the row was picked by id and not by position; deleting the
        // wrong one would break both counts below.
        list.DeleteRecord();
        QCOMPARE(env->seam.infos.last(), QStringLiteral("删除成功！"));
        for (const char *table : {"szwd_sublljs1", "szwd_sublljs2", "szwd_sublljs3", "szwd_sublljs4", "szwd_sublljs5",
                                  "szwd_sublljspt", "szwd_bzj"})
            QCOMPARE(Scalar(QStringLiteral("select count(*) from %1 where fid=?").arg(QLatin1String(table)), {id}).toInt(), 0);
        // The copy must keep its seventeen rows, which shows that the delete was limited to the
        // chosen record.
        QCOMPARE(Scalar("select count(*) from szwd_sublljs5 where fid=?", {copy}).toInt(), 17);
    }

    // A row is stored for each component even when nothing was typed, so a share's position in the
    // ordered rows still tells which component it belongs to.
    void emptyCompositionStoresSeventeenBlankRows()
    {
        LljsRig rig(config, 0, 0);
        rig.set("sbmc", QStringLiteral("流量积算仪"));
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        const int id = rig.editor.record().id();
        QVERIFY(id > 0);
        QCOMPARE(tableColumn(QStringLiteral("szwd_sublljs5"), QStringLiteral("coalesce(bl, '')"), id), QStringList(17));
    }
};

QK_TEST(TestLljsEditor)

#include "test_totalizer_editor.moc"
