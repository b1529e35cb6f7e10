// The history picker, the module picker and the signal parameter dialog: what each offers,
// what a choice leaves for the caller, and the refusals.
#include "dblink.h"
#include "history_picker.h"
#include "module_picker.h"
#include "signal_params.h"
#include "calibrator_state.h"
#include "test_env.h"
#include "test_registry.h"
#include "vf_rig.h"

#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using vftest::execWith;

namespace {
// Sorted so that a comparison does not depend on the order the query returns. Duplicates are kept,
// so a value listed twice by a picker would fail the test.
QStringList column(const QStandardItemModel *model)
{
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->index(r, 0).data().toString();
    out.sort();
    return out;
}
} // namespace

class TestHistoryPicker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An empty expected list also selects the refusal path in lists(). The non-empty lists are
    // written in code point order, the order column() sorts into, which puts the blank place
    // first.
    void lists_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("recordKind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("expected");
        // Kind 0 ignores the module: the request is for JJG617, yet 现场 and the blank place come
        // from JJG951 rows. Four stored rows give three distinct places.
        QTest::newRow("places of every module") << 0 << "JJG617" << "检定地点选择" << QStringList{"", "实验室", "现场"};
        // Kind 1 does filter by module. Both JJG617 rows carry the same document, so one entry is
        // expected, and JJG 951-2000 must stay out.
        QTest::newRow("documents of the module") << 1 << "JJG617" << "依据文件选择" << QStringList{"JJG 617-1996"};
        // No stored djlx equals this text, so nothing may be listed. Spliced into the statement
        // between quotes, it would make the condition true and bring rows back.
        QTest::newRow("kind is a value, not SQL") << 1 << "x' or '1'='1" << "依据文件选择" << QStringList();
    }
    void lists()
    {
        QFETCH(int, kind);
        QFETCH(QString, recordKind);
        QFETCH(QString, caption);
        QFETCH(QStringList, expected);
        TestEnv env;
        // The values stand in the order djlx, jddd, yjwj. The repeated first row shows whether
        // duplicates collapse, and the blank place shows whether empty values are kept.
        const QList<QVariantList> rows{{"JJG617", "实验室", "JJG 617-1996"}, {"JJG617", "实验室", "JJG 617-1996"},
                                       {"JJG951", "现场", "JJG 951-2000"}, {"JJG951", "", "JJG 951-2000"}};
        for (const QVariantList &row : rows)
            QVERIFY(dm->ExecSql("insert into szwd (djlx, jddd, yjwj) values (?, ?, ?)", row));
        Tfmlssjsel picker;
        picker.HistoryKind = kind;
        picker.RecordKind = recordKind;
        QStringList listed;
        QString header;
        const int result = execWith(picker, [&] {
            listed = column(picker.q_show);
            header = picker.headerLabel()->text();
            // With nothing listed, choosing must give the message and leave the picker open, so
            // the close button has to end it. Returning here also avoids the code below, where
            // last would be -1.
            if (expected.isEmpty()) {
                QTest::mouseClick(picker.findChild<QPushButton *>("choose"), Qt::LeftButton);
                QVERIFY(picker.isVisible());
                QTest::mouseClick(picker.findChild<QPushButton *>("close"), Qt::LeftButton);
                return;
            }
            // This is the last row in the model's own order, not in the sorted copy. The
            // ChosenValue check after the run reads the same row.
            const int last = picker.q_show->rowCount() - 1;
            // visualRect() answers in viewport coordinates, which is why the clicks go to the
            // viewport and not to the grid itself.
            const QRect cell = picker.grid()->visualRect(picker.q_show->index(last, 0));
            QTest::mouseClick(picker.grid()->viewport(), Qt::LeftButton, {}, cell.center());
            // No button is pressed on this path, so the Accepted result has to come from the
            // clicks on the row.
            QTest::mouseDClick(picker.grid()->viewport(), Qt::LeftButton, {}, cell.center());
        });
        // Checked after the dialog has ended, because a failing QCOMPARE returns from the function
        // it stands in, and inside the lambda that would be the lambda alone.
        QCOMPARE(listed, expected);
        QCOMPARE(header, caption);
        QCOMPARE(picker.windowTitle(), caption);
        if (expected.isEmpty()) {
            QCOMPARE(result, int(QDialog::Rejected));
            // Exactly one message: the refused choice gives it, and closing adds none.
            QCOMPARE(env.seam.infos, QStringList{"请选择正确的数据！"});
        } else {
            QCOMPARE(result, int(QDialog::Accepted));
            QCOMPARE(picker.ChosenValue(), picker.q_show->index(picker.q_show->rowCount() - 1, 0).data().toString());
            QVERIFY(env.seam.infos.isEmpty());
        }
    }
};

class TestModulePicker : public QObject {
    Q_OBJECT
private:
    // A modular calibrator: output modules in slots 1 and 4, a measuring module in 2, slot 3
    // empty; or the 12-channel model with its channel kinds.
    static void fitModules(TBjb &link, bool twelve)
    {
        link.ModelCode = twelve ? "096" : "026";
        // Kinds by slot, 0 meaning an empty one. By the expectations in entries_data(), kinds 1
        // and 16 can be chosen for output, 2 and 32 for measuring, and 48 and 64 for neither.
        const QList<int> kinds = twelve ? QList<int>{16, 32, 16, 48, 64, 32, 16, 16, 32, 16, 0, 16}
                                        : QList<int>{1, 2, 0, 1};
        // Slots count from 1 and the list from 0, so slot 2 takes kinds.at(1).
        for (int n = 1; n <= kinds.size(); ++n) {
            Ttd &module = link.Module(n);
            module.Kind = kinds.at(n - 1);
            // An empty slot gets a blank Id, which is why its entry later reads "3. " with nothing
            // after the number.
            module.Id = kinds.at(n - 1) ? QStringLiteral("M%1").arg(n) : QString();
            BuildModuleSignalTypes(module);
        }
    }

private Q_SLOTS:
    // A character's position is the slot number: "1001" means slots 1 and 4 enabled, 2 and 3
    // disabled. The length of outputEnabled also tells entries() how many slots to ask for.
    void entries_data()
    {
        QTest::addColumn<bool>("twelve");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("outputEnabled");  // one character per slot
        QTest::addColumn<QString>("measureEnabled");
        QTest::newRow("4 slots, both") << false << 0 << "1001" << "0100";
        // With role 1 or 2 both groups carry the pattern of the requested role, even the group
        // that is then hidden.
        QTest::newRow("4 slots, output") << false << 1 << "1001" << "1001";
        QTest::newRow("4 slots, measuring") << false << 2 << "0100" << "0100";
        QTest::newRow("12 channels, both") << true << 0 << "101000110101" << "010001001000";
        QTest::newRow("12 channels, measuring") << true << 2 << "010001001000" << "010001001000";
    }
    void entries()
    {
        QFETCH(bool, twelve);
        QFETCH(int, role);
        QFETCH(QString, outputEnabled);
        QFETCH(QString, measureEnabled);
        TestEnv env;
        fitModules(*dm->Link, twelve);
        Tfmmkselm picker;
        picker.ModuleRole = role;
        QString out;
        QString measure;
        QString thirdText;
        bool outputShown = false;
        bool measureShown = false;
        execWith(picker, [&] {
            for (int n = 1; n <= outputEnabled.size(); ++n) {
                out += picker.outputItem(n)->isEnabled() ? "1" : "0";
                measure += picker.measureItem(n)->isEnabled() ? "1" : "0";
            }
            // One past the last slot, 5 or 13, must give a null item, so the picker offers no more
            // entries than the model has slots.
            QVERIFY(!picker.outputItem(outputEnabled.size() + 1));
            thirdText = picker.outputItem(3)->text();
            // Read while the picker is open, since isVisible() is false for the children of a
            // closed dialog.
            outputShown = picker.RzRadioGroup1->isVisible();
            measureShown = picker.RzRadioGroup2->isVisible();
            picker.reject();
        });
        QCOMPARE(out, outputEnabled);
        QCOMPARE(measure, measureEnabled);
        QCOMPARE(thirdText, twelve ? QString("3. M3") : QString("3. "));
        QCOMPARE(outputShown, role != 2);
        QCOMPARE(measureShown, role != 1);
    }

    // ModuleRole keeps its default, which has to ask for both modules: the picker may not close
    // until an output and a measuring module are chosen.
    void chooseBoth()
    {
        TestEnv env;
        TBjb &link = *dm->Link;
        fitModules(link, false);
        Tfmmkselm picker;
        const int result = execWith(picker, [&] {
            QPushButton *choose = picker.findChild<QPushButton *>("choose");
            // The three clicks give five messages: a refusal; the wiring note for slot 4 and a
            // refusal; then the notes for slots 4 and 2. The output half is processed again on
            // each click.
            QTest::mouseClick(choose, Qt::LeftButton); // nothing chosen
            vftest::clickRadio(picker.outputItem(4));
            QTest::mouseClick(choose, Qt::LeftButton); // output stored, measuring missing
            QVERIFY(picker.isVisible());
            vftest::clickRadio(picker.measureItem(2));
            QTest::mouseClick(choose, Qt::LeftButton);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        const QString wiring = "请按要求接好线路，请注意，你选择的是通道：";
        QCOMPARE(env.seam.infos, (QStringList{"请选择有效的模块！", wiring + "4. M4", "请选择有效的模块！",
                                              wiring + "4. M4", wiring + "2. M2"}));
        QCOMPARE(link.OutputModule, QString("4"));
        QCOMPARE(link.MeasureModule, QString("2"));
        // Addresses are compared, not contents: the link must point at the chosen module's own
        // SignalTypes, so a copy with equal entries would fail.
        QCOMPARE(link.OutputTypes, &link.Module(4).SignalTypes);
        QCOMPARE(link.MeasureTypes, &link.Module(2).SignalTypes);
        QVERIFY(!link.OutputTypes->isEmpty());
    }

    // Role 2 asks only for the measuring module and leaves the output choice alone.
    void measuringOnly()
    {
        TestEnv env;
        TBjb &link = *dm->Link;
        fitModules(link, false);
        // Set beforehand so that the later check can tell an untouched choice from one that was
        // cleared or overwritten.
        link.OutputModule = "1";
        Tfmmkselm picker;
        picker.ModuleRole = 2;
        const int result = execWith(picker, [&] {
            vftest::clickRadio(picker.measureItem(2));
            QTest::mouseClick(picker.findChild<QPushButton *>("choose"), Qt::LeftButton);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(link.OutputModule, QString("1"));
        QCOMPARE(link.MeasureModule, QString("2"));
        // One message, the wiring note for the measuring module. A second would mean that the
        // output half had run as well.
        QCOMPARE(env.seam.infos.size(), 1);
    }
};

class TestSignalParams : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void panels_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("square wave") << 1;
        QTest::newRow("compensation") << 2;
        QTest::newRow("wiring") << 3;
        QTest::newRow("pulse") << 8;
        // Mode 5 has no panel and no set button, so panels() expects nothing shown and has to
        // reject the dialog itself.
        QTest::newRow("no such mode") << 5;
    }
    void panels()
    {
        QFETCH(int, mode);
        TestEnv env;
        Tfmcssd dialog;
        dialog.Mode = mode;
        QList<int> shown;
        const int result = execWith(dialog, [&] {
            // Every known panel is tried, not just the requested one, so a second panel left
            // visible is caught too.
            for (int m : {1, 2, 3, 8})
                if (dialog.panel(m)->isVisible())
                    shown << m;
            if (QPushButton *set = dialog.setButton(mode))
                QTest::mouseClick(set, Qt::LeftButton);
            else
                dialog.reject();
        });
        QCOMPARE(shown, mode == 5 ? QList<int>() : QList<int>{mode});
        QCOMPARE(result, mode == 5 ? int(QDialog::Rejected) : int(QDialog::Accepted));
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    }

    void defaultsAndChoices()
    {
        TestEnv env;
        Tfmcssd dialog;
        dialog.Mode = 2;
        // Read before the dialog is shown. Mode is 2, yet the fields of the other panels are
        // checked as well, so their defaults may not depend on the mode.
        QCOMPARE(dialog.CompensationIndex(), 0);
        QCOMPARE(dialog.ewd->value(), 20.0);
        QCOMPARE(dialog.ewd->minimum(), -20.0);
        QCOMPARE(dialog.ewd->maximum(), 80.0);
        QCOMPARE(dialog.WiringIndex(), 2);
        QCOMPARE(dialog.edy->maximum(), 9.9);
        QCOMPARE(dialog.ezkb->value(), 50);
        QCOMPARE(dialog.eplsl->value(), 50);
        QCOMPARE(dialog.emcgs->minimum(), 1000);
        // isHidden() and not isVisible(): before the dialog is shown isVisible() is false for
        // every child and would prove nothing.
        QVERIFY(dialog.emcgs->isHidden());
        const int result = execWith(dialog, [&] {
            // The index counts from 0, so the third choice, c3, gives 2.
            vftest::clickRadio(dialog.c3);
            QTest::mouseClick(dialog.setButton(2), Qt::LeftButton);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(dialog.CompensationIndex(), 2);
    }

    void familyAndModel_data()
    {
        QTest::addColumn<bool>("binary");
        QTest::addColumn<QString>("deviceId");
        QTest::addColumn<bool>("dutyShown");
        QTest::addColumn<QString>("voltageText");
        QTest::newRow("text model") << false << "416A2024001" << true << "5.0";
        QTest::newRow("binary family") << true << "486A2024001" << false << "5.0";
        QTest::newRow("modular model") << false << "026A2024001" << true << "5.00";
    }
    void familyAndModel()
    {
        QFETCH(bool, binary);
        QFETCH(QString, deviceId);
        QFETCH(bool, dutyShown);
        QFETCH(QString, voltageText);
        TestEnv env;
        // The link is set up before the dialog is built, so the test holds whether the dialog
        // reads it on construction or on showing.
        dm->Link->BinarySerial = binary;
        dm->Link->DeviceId = deviceId;
        Tfmcssd dialog;
        dialog.Mode = 1;
        bool duty = false;
        QString text;
        double maximumAfterChange = 0;
        execWith(dialog, [&] {
            duty = dialog.ezkb->isVisible() && dialog.Label3->isVisible();
            text = dialog.edy->text();
            // Stepping changes the value, and that change is what lifts the maximum. Before it the
            // limit is 9.9, as defaultsAndChoices() checks.
            dialog.edy->stepUp();
            maximumAfterChange = dialog.edy->maximum();
            dialog.reject();
        });
        QCOMPARE(duty, dutyShown);
        QCOMPARE(text, voltageText);
        // With a duty ratio the peak voltage may go up to 24 V once it is changed.
        QCOMPARE(maximumAfterChange, dutyShown ? 24.0 : 9.9);
    }
};

// Q_OBJECT classes declared in a .cpp file need the .moc include at the end, as Qt finds the test
// slots through the meta-object code in it.
QK_TEST(TestHistoryPicker)
QK_TEST(TestModulePicker)
QK_TEST(TestSignalParams)
#include "test_pickers.moc"
