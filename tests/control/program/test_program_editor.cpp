// The programmed-output editor: steps generated and saved, and the runner playing a stored
// program through its buttons with the calibrator's operations recorded.
#include "binary_family.h"
#include "control_rig.h"
#include "dblink.h"
#include "program_editor.h"
#include "program_list.h"
#include "program_store.h"
#include "realtime_params.h"
#include "calibrator_state.h"
#include "test_env.h"
#include "test_registry.h"
#include "test_time.h"
#include "vf_rig.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {
// Edits, stores and plays output programs through the editor window, then searches and deletes
// them in the list window. The plain tests use Rig, which records the editor's output operations
// as texts in calls; the later ones let the editor talk to a simulated calibrator and inspect the
// packets, commands or messages. A program is normally saved first, and its id opens an editor
// with 99 as first argument, which plays it. Start sets the signal type, waits, and then lets
// Timer1 send the steps. A rig must outlive its editors, because the attached functions refer to
// it.
struct Rig {
    // Declared before link, so it is constructed first and destroyed last.
    TestEnv env;
    TBjb link;
    QStringList calls;
    Rig()
    {
        link.ModelCode = QStringLiteral("416");
        link.OutputModule = QStringLiteral("1");
        // Called after the model code is set, because the output types are built for that model.
        // Changing ModelCode later without another call keeps the list built here.
        link.BuildModelSignalTypes();
    }
    // Replaces the three operations the runner uses to reach a calibrator, so no link has to be
    // open. Call it before the first start, and before a test installs its own wait, which it
    // would overwrite.
    void attach(Tfmckscbj &editor)
    {
        editor.output.setSignalType = [this](int mode, const QString &text, double value) {
            // An empty text leaves two spaces in a row: mode 0 with no text and value 0 is
            // recorded as "type 0  0".
            calls << QStringLiteral("type %1 %2 %3").arg(mode).arg(text).arg(value);
        };
        editor.output.setOutputValue = [this](const QString &value, const QString &, const QString &) {
            calls << value;
        };
        // Returns at once, so a start goes straight on to the timer.
        editor.output.wait = [](int) {};
    }
    int voltageCode() const
    {
        for (const tdw &t : *link.OutputTypes)
            if (t.Name == QLatin1String("V"))
                return t.Code;
        // Zero means that the list has no type named V.
        return 0;
    }
};

// A program "P" of voltage steps, stored for the link's own output types; 0 when the link has
// no voltage output.
int savedVoltageProgram(TBjb &link, const QList<ProgramStep> &steps)
{
    // The link must already have its output types built; only the module is set here.
    link.OutputModule = QStringLiteral("1");
    int voltage = 0;
    for (const tdw &t : *link.OutputTypes)
        if (t.Name == QLatin1String("V"))
            voltage = t.Code;
    // Zero is the marker for "not found", and the callers check the returned id before they open
    // an editor.
    if (voltage == 0)
        return 0;
    // The type code stored in dwh ties the program to this link's output list;
    // refusedWithoutTheSignal uses a foreign code to have the start refused.
    return ProgramStore::Save(0,
                              RecordRow{{"mc", "P"}, {"xh", "V"}, {"dwh", voltage}, {"fz1", 0}, {"fz2", 0},
                                        {"lcmin", -10}, {"lcmax", 24}},
                              steps);
}
} // namespace

// Tests with Rig mostly call the timer's handler themselves, so they count ticks; tests with a
// simulated calibrator let the real timer run and wait for a state.
class TestProgramEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void generateAndSave()
    {
        Rig rig;
        Tfmckscbj editor(0, 0, &rig.link);
        rig.attach(editor);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // No signal is chosen yet, so there is no range to check steps against and the editor
        // refuses.
        QTest::mouseClick(editor.stepButton, Qt::LeftButton);
        QCOMPARE(rig.env.seam.infos, QStringList{"请先设定信号！"});
        editor.CSC->setCurrentIndex(editor.CSC->findText("V"));
        QCOMPARE(editor.range->text(), QString("量程：-10.99999～24"));
        // Arguments are first value, last value and increment. The range ends at 24, so generation
        // stops at 30 but keeps the steps it has already made.
        editor.generateSteps("0", "30", "10");
        QCOMPARE(rig.env.seam.infos.last(), QString("输出值大于输出量程！"));
        QCOMPARE(editor.r_temp->rowCount(), 3); // 0, 10, 20; 30 is refused
        QCOMPARE(editor.r_temp->item(2, 1)->text(), QString("20"));
        // The name is still empty, so this save must be refused and the window stays open for the
        // next attempt.
        QTest::mouseClick(editor.act_ok, Qt::LeftButton);
        QCOMPARE(rig.env.seam.infos.last(), QString("请输入一个程控名称！"));
        QTest::keyClicks(editor.mc, "ramp");
        QTest::mouseClick(editor.act_ok, Qt::LeftButton);
        QCOMPARE(editor.result(), int(QDialog::Accepted));

        // The second argument is the id of the source, which relies on the program saved above
        // having got id 1.
        Tfmckscbj copy(0, 1, &rig.link); // a copy starts with the source's name and steps
        rig.attach(copy);
        QCOMPARE(copy.mc->text(), QString("ramp"));
        QCOMPARE(copy.CSC->currentText(), QString("V"));
        QCOMPARE(copy.r_temp->rowCount(), 3);
        // The copied name was not edited, so it collides with its source and the save is refused.
        QTest::mouseClick(copy.act_ok, Qt::LeftButton);
        QCOMPARE(rig.env.seam.infos.last(), QString("程控名称重复，无法保存！"));
        QVERIFY(copy.result() != QDialog::Accepted);
    }

    void run()
    {
        Rig rig;
        // Four steps of 0.1 s each; values equal step numbers, which makes the recorded order easy
        // to read.
        const int id = ProgramStore::Save(0,
                                          RecordRow{{"mc", "P"}, {"xh", "V"}, {"dwh", rig.voltageCode()},
                                                    {"fz1", 0}, {"fz2", 0}, {"lcmin", -10}, {"lcmax", 24}},
                                          {{"1", 0.1}, {"2", 0.1}, {"3", 0.1}, {"4", 0.1}});
        Tfmckscbj editor(99, id, &rig.link);
        rig.attach(editor);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QVERIFY(!editor.act_ok->isVisible());
        QCOMPARE(editor.act_cancel->text(), QString("关闭"));
        QVERIFY(editor.Bstart->isEnabled() && !editor.Bnext->isEnabled());
        // The play mode is chosen before the start: forwards to the last step, then back, and so
        // on.
        QTest::mouseClick(editor.forwardBack, Qt::LeftButton);
        QTest::mouseClick(editor.Bstart, Qt::LeftButton);
        QVERIFY(editor.Timer1->isActive());
        // The step's 0.1 s becomes a timer interval of 100 ms.
        QCOMPARE(editor.Timer1->interval(), 100);
        // Taking the type call out leaves only step values for the comparison below.
        QCOMPARE(rig.calls.takeFirst(), QString("type 0  0"));
        // Sending a step and selecting the next one take separate ticks, so 22 ticks give 11
        // outputs. The end steps are not repeated at a turn: 4 is followed by 3, and 1 by 2.
        for (int i = 0; i < 22; ++i)
            editor.Timer1Timer();
        QCOMPARE(rig.calls, QStringList({"1", "2", "3", "4", "3", "2", "1", "2", "3", "4", "3"}));
        // The label shows the step last sent, 3, although the last tick has already selected step
        // 2.
        QCOMPARE(editor.lbz->text(), QString("3/4"));
        rig.calls.clear();
        QTest::mouseClick(editor.once, Qt::LeftButton);
        QCOMPARE(editor.runnerState()->step(), 2); // the last tick selected step 2, going back
        // The runner now goes forwards from step 2, so two clicks select steps 3 and 4.
        QTest::mouseClick(editor.Bnext, Qt::LeftButton);
        QTest::mouseClick(editor.Bnext, Qt::LeftButton);
        QVERIFY(rig.calls.isEmpty()); // a chosen step is sent on the next tick
        QTest::mouseClick(editor.Bnext, Qt::LeftButton); // past the last step
        // Leaving the last step ends a single run, and the end itself sends zero without waiting
        // for a tick.
        QCOMPARE(rig.calls, QStringList{"0"});
        QVERIFY(!editor.Timer1->isActive());
        QVERIFY(editor.Bstart->isEnabled() && !editor.bpause->isEnabled());
    }

    // "终止" or closing while the start waits for the calibrator to settle: the run does not
    // begin; a second "开始" in that wait is the one run, not restarted by the first.
    void stopDuringTheStartWait_data()
    {
        // The text selects what happens inside the replaced wait below.
        QTest::addColumn<QString>("during");
        QTest::newRow("终止") << QStringLiteral("stop");
        QTest::newRow("关闭") << QStringLiteral("close");
        QTest::newRow("终止, then 开始 again") << QStringLiteral("restart");
    }
    void stopDuringTheStartWait()
    {
        QFETCH(QString, during);
        Rig rig;
        const int id = ProgramStore::Save(0,
                                          RecordRow{{"mc", "P"}, {"xh", "V"}, {"dwh", rig.voltageCode()},
                                                    {"fz1", 0}, {"fz2", 0}, {"lcmin", -10}, {"lcmax", 24}},
                                          {{"1", 0.1}, {"2", 0.1}, {"3", 0.1}});
        Tfmckscbj editor(99, id, &rig.link);
        rig.attach(editor);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QTest::mouseClick(editor.forward, Qt::LeftButton); // a loop: only "终止" or closing ends it
        int waits = 0;
        int stepBeforeTheFirstWaitEnds = 0;
        // Installed after attach(), which sets its own wait. The editor calls it from within the
        // start click, so everything in it happens while that first start is still unfinished.
        editor.output.wait = [&](int) {
            // The restart below makes the editor wait a second time; returning here keeps the
            // function from stopping and restarting without end.
            if (++waits > 1)
                return; // the second start's wait
            // All three rows stop the run first; closing or starting again comes on top of that.
            QTest::mouseClick(editor.Bend, Qt::LeftButton);
            if (during == QLatin1String("close")) {
                editor.reject();
            } else if (during == QLatin1String("restart")) {
                QTest::mouseClick(editor.Bstart, Qt::LeftButton);
                // With sending and selecting on alternate ticks, five ticks send steps 1, 2 and 3.
                // The second run is thus past step 1 when the first start continues.
                for (int i = 0; i < 5; ++i)
                    editor.Timer1Timer();
                stepBeforeTheFirstWaitEnds = editor.runnerState()->step();
            }
        };
        QTest::mouseClick(editor.Bstart, Qt::LeftButton);
        if (during == QLatin1String("restart")) {
            QVERIFY(editor.Timer1->isActive());
            QVERIFY(!editor.Bstart->isEnabled());
            // Had the first start carried on after its wait, the runner would be back at its first
            // step.
            QCOMPARE(editor.runnerState()->step(), stepBeforeTheFirstWaitEnds); // not started afresh
            QVERIFY(stepBeforeTheFirstWaitEnds > 1);
        } else {
            QVERIFY(!editor.Timer1->isActive());
            // Longer than two timer intervals of 100 ms, so a timer left running would have sent a
            // step by now.
            qktest::wait(250);
            // Matches only the step values 1 to 3; the type call and a zero sent by the stop are
            // allowed.
            QCOMPARE(rig.calls.filter(QRegularExpression("^[123]$")), QStringList());
        }
        if (during == QLatin1String("stop")) {
            QVERIFY(editor.Bstart->isEnabled());
            QVERIFY(!editor.Bend->isEnabled());
            QVERIFY(editor.DBGridEh1->isEnabled());
        }
    }

    // Choosing the output signal asks the signal parameter dialog and keeps its answer in the
    // program's two parameters; a dialog closed without "设定" changes nothing.
    void signalParametersAsked_data()
    {
        // The expected fz1 and fz2 follow from the fixed answer in the test. A square wave keeps
        // duty 40 and peak 3, a sine wave only the peak. Compensation 1, 2 and 3 is stored as 1, 3
        // and 2, and the temperature 25 is kept only for the constant one, otherwise 0. Wiring
        // index 2 is stored as 3.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<int>("compensation");
        QTest::addColumn<int>("mode");      // asked; 0 when nothing is asked
        QTest::addColumn<bool>("dutyShown");
        QTest::addColumn<QString>("fz1");
        QTest::addColumn<QString>("fz2");
        QTest::newRow("square wave") << "416" << "Hz 方波" << true << 0 << 1 << true << "40" << "3";
        QTest::newRow("sine wave: no duty ratio") << "416" << "Hz 正弦波" << true << 0 << 1 << false << "" << "3";
        QTest::newRow("wave, dialog cancelled") << "416" << "Hz 方波" << false << 0 << 1 << true << "" << "";
        QTest::newRow("thermocouple constant") << "416" << "热电偶 K" << true << 1 << 2 << false << "1" << "25";
        QTest::newRow("thermocouple internal") << "416" << "热电偶 K" << true << 2 << 2 << false << "3" << "0";
        QTest::newRow("thermocouple ambient") << "416" << "热电偶 K" << true << 3 << 2 << false << "2" << "0";
        QTest::newRow("resistance on 026: wiring") << "026" << "热电阻 Pt100" << true << 0 << 3 << false << "3" << "";
        QTest::newRow("resistance on 416: nothing") << "416" << "热电阻 Pt100" << true << 0 << 0 << false << "" << "";
    }
    void signalParametersAsked()
    {
        QFETCH(QString, model);
        QFETCH(QString, type);
        QFETCH(bool, answered);
        QFETCH(int, compensation);
        QFETCH(int, mode);
        QFETCH(bool, dutyShown);
        QFETCH(QString, fz1);
        QFETCH(QString, fz2);
        Rig rig;
        rig.link.ModelCode = model; // the 416's output types, asked as on this model
        QList<SignalParamRequest> asked;
        // Takes the place of the dialog and notes each request. An empty result stands for a
        // dialog closed without an answer.
        SignalParamHook() = [&](const SignalParamRequest &request) -> std::optional<SignalParamAnswer> {
            asked << request;
            if (!answered)
                return std::nullopt;
            // Every field is filled whatever was asked, so the test also shows that the editor
            // takes only those that belong to the signal.
            SignalParamAnswer a;
            a.PeakVoltage = QStringLiteral("3");
            a.Duty = QStringLiteral("40");
            a.Compensation = compensation;
            a.Temperature = QStringLiteral("25");
            a.Wiring = 2;
            return a;
        };
        Tfmckscbj editor(0, 0, &rig.link);
        rig.attach(editor);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.CSC->setCurrentIndex(editor.CSC->findText(type));
        // The hook is shared and captures this test's locals by reference, so it is cleared as
        // soon as the choice is made.
        SignalParamHook() = {};
        QCOMPARE(asked.size(), mode ? 1 : 0);
        if (mode) {
            QCOMPARE(asked.first().Mode, mode);
            // The duty setting has a meaning only in wave requests, so other modes are not
            // compared.
            if (mode == SignalParamRequest::Wave)
                QCOMPARE(!asked.first().DutyHidden, dutyShown);
        }
        QCOMPARE(editor.fz1->text(), fz1);
        QCOMPARE(editor.fz2->text(), fz2);
        if (type == QStringLiteral("Hz 方波") && answered) {
            // Saved with the program, and its run sets the wave with them.
            QTest::keyClicks(editor.mc, "wave");
            editor.generateSteps("100", "200", "100");
            QTest::mouseClick(editor.act_ok, Qt::LeftButton);
            QCOMPARE(editor.result(), int(QDialog::Accepted));
            // The editor does not hand out the new id, so it is looked up by the program's name.
            QSqlQuery q(dm->ADOC);
            QVERIFY(dm->OpenQuery(q, QStringLiteral("SELECT id FROM cksc WHERE mc = ?"), {QStringLiteral("wave")}));
            QVERIFY(q.next());
            const int id = q.value(0).toInt();
            // Compared as numbers, so the way the database formats 40 does not matter.
            QCOMPARE(ProgramStore::Load(id).value("fz1").toDouble(), 40.0);
            QCOMPARE(ProgramStore::Load(id).value("fz2").toDouble(), 3.0);
            Tfmckscbj run(99, id, &rig.link);
            rig.attach(run);
            QTest::mouseClick(run.Bstart, Qt::LeftButton);
            // Mode 0, then the duty ratio 40 as text and the peak voltage 3 as value: the stored
            // parameters reach the output in this order.
            QCOMPARE(rig.calls.first(), QString("type 0 40 3"));
            // Ends the run while the rig it records into still exists.
            run.reject();
        }
    }

    // The binary calibrator stops acknowledging while a program plays on it: the window says
    // so once, however many of its outputs go unacknowledged.
    void binaryUnacknowledgedSaidOnce()
    {
        vftest::BinaryRig rig;
        QVERIFY(rig.ok);
        // This rig brings its own link, so the type list is built here and the code of V is looked
        // up in it. No attach() follows: the editor's outputs go to the simulated calibrator.
        rig.link.UseOwnSignalTypes();
        rig.link.BuildModelSignalTypes();
        int voltage = 0;
        for (const tdw &t : *rig.link.OutputTypes)
            if (t.Name == QLatin1String("V"))
                voltage = t.Code;
        QVERIFY(voltage != 0);
        const int id = ProgramStore::Save(0,
                                          RecordRow{{"mc", "P"}, {"xh", "V"}, {"dwh", voltage}, {"fz1", 0},
                                                    {"fz2", 0}, {"lcmin", -10}, {"lcmax", 24}},
                                          {{"1", 0.2}, {"2", 0.2}, {"3", 0.2}});
        Tfmckscbj editor(99, id, &rig.link);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QVERIFY(rig.env.seam.infos.isEmpty());
        // Switched off only after the window is open, so the unanswered commands counted below
        // come from the run.
        rig.sim.ackPackets = false;
        QTest::mouseClick(editor.Bstart, Qt::LeftButton);
        QK_TRY_VERIFY(rig.device.UnacknowledgedCommands() >= 3); // the type and two outputs
        // At least three commands failed by now, yet the list must hold exactly one message.
        QCOMPARE(rig.env.seam.infos, QStringList{binproto::kNotAcknowledgedMessage});
        // Acknowledging again lets the commands sent on closing complete without further waits.
        rig.sim.ackPackets = true;
        editor.reject();
    }

    // "终止" or the window's close comes while a step's output waits for an acknowledgement the
    // binary calibrator never gives: once every attempt is over, the last output it took is the
    // zero, and on a close the last packet of all is remote operation off (42).
    void binaryStopEndsTheStepOnItsWay_data()
    {
        QTest::addColumn<int>("way"); // 0 终止, 1 close box, 2 Esc
        QTest::newRow("终止") << 0;
        QTest::newRow("close box") << 1;
        QTest::newRow("Esc") << 2;
    }
    void binaryStopEndsTheStepOnItsWay()
    {
        QFETCH(int, way);
        vftest::BinaryRig rig;
        QVERIFY(rig.ok);
        rig.link.UseOwnSignalTypes();
        rig.link.BuildModelSignalTypes();
        const int id = savedVoltageProgram(rig.link, {{"1", 0.2}, {"2", 0.2}, {"3", 0.2}});
        QVERIFY(id != 0);
        Tfmckscbj editor(99, id, &rig.link);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // A packet of the source (module 1) and its four value bytes.
        const auto isOutput = [](const qksim::BinaryDevice::Packet &p) {
            // The length is checked before any byte is read; isZero relies on it, as it looks at
            // bytes 2 to 5.
            return p.code == 1 && p.args.size() >= 7 && p.args.at(0) == 1;
        };
        const auto isZero = [](const qksim::BinaryDevice::Packet &p) { return p.args.mid(2, 4) == QByteArray(4, '\0'); };
        // Must precede the start, so that the step's output is still waiting when the stop
        // arrives.
        rig.sim.ackPackets = false;
        bool stopped = false;
        // Armed before the start click. The condition holds once the newest packet is a source
        // output other than zero, which means that a step, not the type setting or a zero, is on
        // its way.
        qktest::whenReady(
            [&] {
                return !rig.sim.received.isEmpty() && isOutput(rig.sim.received.last()) && !isZero(rig.sim.received.last());
            },
            [&] {
                if (way == 0)
                    QTest::mouseClick(editor.Bend, Qt::LeftButton);
                else if (way == 1)
                    editor.windowHandle()->close();
                else
                    QTest::keyClick(&editor, Qt::Key_Escape);
                stopped = true;
            });
        QTest::mouseClick(editor.Bstart, Qt::LeftButton);
        // Shows that the stop really happened during a step; without it the checks below could
        // pass on a run that never got there.
        QK_TRY_VERIFY(stopped);
        qktest::wait(3000); // every attempt over
        const QList<qksim::BinaryDevice::Packet> &got = rig.sim.received;
        // The packets as hex, used only to explain a failed check.
        QStringList trace;
        qsizetype lastOutput = -1;
        for (qsizetype i = 0; i < got.size(); ++i) {
            trace << QString::fromLatin1(got.at(i).raw.toHex(' '));
            // Ends as the index of the newest source output, repeated attempts included.
            if (isOutput(got.at(i)))
                lastOutput = i;
        }
        QVERIFY2(lastOutput >= 0 && isZero(got.at(lastOutput)), qPrintable(trace.join(QLatin1String(" | "))));
        // After 终止 the window stays open, so remote operation need not be switched off and the
        // last packet is not checked.
        if (way != 0)
            QVERIFY2(got.last().code == 42, qPrintable(trace.join(QLatin1String(" | "))));
        rig.sim.ackPackets = true;
        editor.reject();
    }

    // The line breaks while a program plays: the run halts where it is and the loss is said
    // once, on the binary and the text family alike; no step counts on into the dead line
    // and closing says nothing more.
    void lostLineHaltsTheRun_data()
    {
        QTest::addColumn<bool>("binary");
        QTest::newRow("binary family") << true;
        QTest::newRow("text family") << false;
    }
    void lostLineHaltsTheRun()
    {
        QFETCH(bool, binary);
        // Only the rig for this row is built, since each brings its own environment. Both are
        // declared before the editor, so the references below stay valid until it is gone.
        std::optional<vftest::BinaryRig> binaryRig;
        std::optional<vftest::SerialRig> textRig;
        if (binary)
            binaryRig.emplace();
        else
            textRig.emplace();
        TBjb &link = binary ? binaryRig->link : textRig->link;
        qksim::SerialEndpoint &line = binary ? binaryRig->pty : textRig->pty;
        const QStringList &infos = binary ? binaryRig->env.seam.infos : textRig->env.seam.infos;
        QVERIFY(binary ? binaryRig->ok : textRig->ok);
        link.UseOwnSignalTypes();
        link.BuildModelSignalTypes();
        // One second a step leaves time to break the line while the first step is still active.
        const int id = savedVoltageProgram(link, {{"1", 1}, {"2", 1}, {"3", 1}, {"4", 1}});
        QVERIFY(id > 0);
        Tfmckscbj editor(99, id, &link);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QTest::mouseClick(editor.Bstart, Qt::LeftButton);
        // The label shows that step 1 has been sent, so the break comes in the middle of a run and
        // not during its start.
        QK_TRY_COMPARE_WITH_TIMEOUT(editor.lbz->text(), QStringLiteral("1/4"), 3000);
        QVERIFY(infos.isEmpty());
        line.close();
        // As long as the whole program of four one-second steps, so a run that went on would have
        // shown itself.
        qktest::wait(4000);
        QCOMPARE(infos, QStringList{"标准表连接失败，无法发送指令！"});
        QVERIFY(!editor.Timer1->isActive());
        QVERIFY(editor.Bstart->isEnabled());
        QVERIFY(editor.lbz->text().isEmpty());
        editor.reject();
        // The count is unchanged after closing, so the close did not report the loss a second
        // time.
        QCOMPARE(infos.size(), 1);
    }

    // Over the network the peer goes silent while a program plays: the link is not live while
    // it reconnects, so the run halts at the loss; no step counts on, nothing but the
    // reconnection's identity requests goes out, and the loss is said once, also when the
    // reconnection gives up.
    void networkLossHaltsTheRun()
    {
        ControlRig rig(QStringLiteral("416A2024001"));
        QVERIFY(rig.ok);
        // The network connection has to stand before the calibrator can be identified over it.
        QVERIFY(rig.useNetwork());
        QVERIFY(rig.identify());
        rig.single(QStringLiteral("416"));
        TBjb &link = rig.link;
        const int id = savedVoltageProgram(link, {{"5", 1}, {"10", 1}, {"20", 1}});
        QVERIFY(id > 0);
        Tfmckscbj editor(99, id, &link);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QTest::mouseClick(editor.Bstart, Qt::LeftButton);
        QK_TRY_COMPARE_WITH_TIMEOUT(editor.lbz->text(), QStringLiteral("1/3"), 3000);
        QVERIFY(rig.env.seam.infos.isEmpty());
        // A text the label never shows, so a signal that was not received cannot be mistaken for
        // an empty label.
        QString stepAtLoss = QStringLiteral("unset");
        // The step is noted at the moment of the loss, before the halt has cleared the label.
        // Commands recorded so far are then dropped, so that names() later holds only what was
        // sent after the loss.
        connect(&rig.device, &DeviceLink::networkLost, &editor, [&] {
            stepAtLoss = editor.lbz->text();
            rig.forget();
        });
        // Set before the drop, so the reconnection's requests are recorded but get no reply.
        rig.sim.silent = true;
        // The reconnection runs inside (its waits pump events) until it gives up.
        rig.net->dropConnection();
        QCOMPARE(stepAtLoss, QStringLiteral("1/3"));
        qktest::wait(3000);
        QVERIFY(!link.Connected);
        QVERIFY(!editor.Timer1->isActive());
        QVERIFY(editor.Bstart->isEnabled());
        QVERIFY(editor.lbz->text().isEmpty());
        const QStringList sent = rig.names();
        // An empty list would pass the next comparison, which builds a list of the same length
        // holding only IDN.
        QVERIFY(!sent.isEmpty());
        QCOMPARE(sent, QStringList(sent.size(), QStringLiteral("IDN")));
        QCOMPARE(rig.env.seam.infos, QStringList{"标准表连接失败，无法发送指令！"});
        editor.reject();
        qktest::wait(500);
        // Closing the window after the loss must not put any further command on the line.
        QCOMPARE(rig.names(), sent);
        QCOMPARE(rig.env.seam.infos.size(), 1);
    }

    void refusedWithoutTheSignal()
    {
        Rig rig;
        // The type code 9999 is meant to match none of the link's outputs.
        const int id = ProgramStore::Save(0, RecordRow{{"mc", "P"}, {"xh", "其它"}, {"dwh", 9999}}, {{"1", 1}});
        Tfmckscbj editor(99, id, &rig.link);
        rig.attach(editor);
        QTest::mouseClick(editor.Bstart, Qt::LeftButton);
        QCOMPARE(rig.env.seam.infos, QStringList{"当前校验仪没有本程控的输出信号，无法执行！"});
        // The refusal comes before the signal type is set, so not even a type call is recorded.
        QVERIFY(rig.calls.isEmpty());
        QVERIFY(!editor.Timer1->isActive());
    }
};

// Uses Rig only for its environment and link; the link is never connected, which the refused run
// relies on.
class TestProgramList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findAndDelete()
    {
        Rig rig;
        // The two programs differ in their number of steps, 2 and 1, so the step table shows which
        // one is current.
        QVERIFY(ProgramStore::Save(0, RecordRow{{"mc", "up-1"}, {"ys", 1}}, {{"1", 1}, {"2", 2}}) > 0);
        QVERIFY(ProgramStore::Save(0, RecordRow{{"mc", "down-1"}}, {{"5", 0}}) > 0);
        Tfmcksc list(&rig.link);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(list.lbl->text(), QString("当前:1/总计：2"));
        // The step table follows the current program, here up-1 with its two steps.
        QCOMPARE(list.d_sub->rowCount(), 2);
        QCOMPARE(list.d_show->data(list.d_show->index(0, 5)).toString(), QString("1.0"));
        QTest::keyClicks(list.ekey, "down");
        // The search runs on Return and accepts part of a name: "down" finds down-1.
        QTest::keyClick(list.ekey, Qt::Key_Return);
        QCOMPARE(list.d_show->rowCount(), 1);
        // The search also moved the step table to down-1, whose only step has the value 5.
        QCOMPARE(list.d_sub->data(list.d_sub->index(0, 1)).toInt(), 5);

        list.act_doExecute(); // no calibrator linked
        QCOMPARE(rig.env.seam.infos.last(), QString("请联机后再进行本次操作！"));
        // The answer has to be queued first, because the question is asked while the deletion
        // runs.
        rig.env.seam.answers.enqueue(true);
        list.act_delExecute();
        QCOMPARE(rig.env.seam.questions.last(), QString("确定要删除该 'down-1' 程控输出吗？"));
        QCOMPARE(rig.env.seam.infos.last(), QString("删除成功！"));
        // The search text still applies: up-1 remains stored but does not match, so no row is
        // left.
        QCOMPARE(list.d_show->rowCount(), 0);
        // With no row to act on, the deletion ends in a message.
        list.act_delExecute();
        QCOMPARE(rig.env.seam.infos.last(), QString("没有数据可提供操作！"));
        list.RzToolButton5Click();
        QCOMPARE(rig.env.seam.infos.last(), QString("请选择有效的数据源！"));
    }
};

QK_TEST(TestProgramEditor)
QK_TEST(TestProgramList)
#include "test_program_editor.moc"
