// The real-time windows of the binary family and of the 12-channel calibrator, and the
// simulated transmitter on the binary family, against the simulated instruments: what they
// send as a technician uses them, and the readings the instruments report arriving in
// their controls and logs (binary packets whole and cut at every byte).
#include "action_registry.h"
#include "binary_window.h"
#include "channel_window.h"
#include "control_actions.h"
#include "dblink.h"
#include "family_rigs.h"
#include "device_clock.h"
#include "device_link.h"
#include "hid_backend.h"
#include "modal_step.h"
#include "pulse_dialog.h"
#include "realtime_opening.h"
#include "realtime_params.h"
#include "reply_parser.h"
#include "sim_endpoints.h"
#include "sim_readings.h"
#include "sim_streams.h"
#include "calibrator_state.h"
#include "test_env.h"
#include "test_registry.h"
#include "test_time.h"
#include "widget_steps.h"
#include "transmitter_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QQueue>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Takes ints so that bytes above 0x7F, such as 0x80, can be written in a braced list without a
// narrowing error; each is cut to one byte, so callers keep to 0..255.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray out;
    for (int b : list)
        out.append(char(b));
    return out;
}

// The value goes through quint32 first, so shifting a negative number brings in zeros rather than
// copies of the sign bit. For example 1000000 is 0x000F4240 and becomes 00 0F 42 40, the highest
// byte first.
QByteArray bigEndian(qint32 v)
{
    const auto u = quint32(v);
    return bytes({int(u >> 24), int((u >> 16) & 0xFF), int((u >> 8) & 0xFF), int(u & 0xFF)});
}

// The number of a binary value: flag (decimals + 1, + 32 when negative), three digit bytes.
double binaryNumber(const QByteArray &four)
{
    // The casts to quint8 matter: where char is signed, a byte of 0x80 or more would otherwise
    // turn negative and spoil both the flag and the digits. The caller must pass at least four
    // bytes.
    const int flag = quint8(four.at(0));
    const int digits = quint8(four.at(1)) << 16 | quint8(four.at(2)) << 8 | quint8(four.at(3));
    double v = digits;
    // The low four bits hold decimals + 1, so a flag of 1 divides by nothing. Flag 2 with digits
    // 00 00 78 is 120 divided once by ten, which gives 12.0.
    for (int d = 0; d < (flag & 0x0F) - 1; ++d)
        v /= 10;
    return flag & 0x20 ? -v : v;
}

// A 455 window shown on the rig, real-time control entered.
struct BinaryOpen {
    // Success is kept in ok instead of being asserted here, because QVERIFY would only leave this
    // constructor and the test would run on. Each test therefore checks open.ok first. The window
    // works on rig.link, so the rig must be declared before this object and outlive it.
    explicit BinaryOpen(BinaryRig &rig) : window(rig.link)
    {
        window.show();
        ok = qktest::waitFor([&rig] { return rig.readings.streaming(); }, 3000);
        qktest::wait(250); // the window's own wait after command 14
    }
    Tfmsskz455 window;
    bool ok = false;
};

// The simulated transmitter set up as a user does: "V" measured, "mA无源" output, 0..500
// onto 4..20; true once the instrument's reading of 250 has arrived.
bool setUpTransmitter(Tfmbsq *window, BinaryRig &rig)
{
    // Stops at the first choice that fails, so the caller's QVERIFY reports a false result instead
    // of typing into a window that is only half set up.
    if (!choose(window->ccl, QStringLiteral("V")) || !choose(window->csc, QStringLiteral("mA无源")))
        return false;
    typeInto(window->e1, "0");
    typeInto(window->e2, "500");
    typeInto(window->e3, "4");
    typeInto(window->e4, "20");
    // The text must match exactly, so the caller has to set rig.readings.value to "250" before the
    // window opens; with another value this times out after three seconds and returns false.
    return qktest::waitFor([&rig] { return rig.link.MeasureValue == QLatin1String("250"); }, 3000);
}

// Answers every pulse dialog that opens with "开始", as left, and notes its caption.
class PulseAnswers : public QObject {
public:
    // The dialog blocks the code that opened it, so the answer has to come from a timer that keeps
    // firing inside the dialog's own event loop. Create this object before the click that opens a
    // dialog, and keep it in scope until the last one is answered.
    PulseAnswers()
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto *dialog = qobject_cast<Tfmsz *>(QApplication::activeModalWidget());
            // The active modal widget may be another window, or a dialog not yet on screen; the
            // cast and the visibility test skip both until a later tick, so a caption is noted
            // only for a dialog that can be clicked.
            if (dialog && dialog->isVisible()) {
                captions << dialog->windowTitle();
                QTest::mouseClick(dialog->RzBitBtn1, Qt::LeftButton);
            }
        });
        timer_.start(10);
    }
    QStringList captions;

private:
    QTimer timer_;
};

// Readings this far apart do not cross the commands a test looks at.
constexpr int kQuietMs = 60000;

// Shared data table: a test that uses it fetches "cut" and passes it to rig.feed.cut before
// opening its window, so the same expectations run against both ways of delivering the packets.
void familyChunkRows()
{
    QTest::addColumn<bool>("cut");
    QTest::newRow("whole packets") << false;
    QTest::newRow("cut at every byte") << true;
}

} // namespace

class TestBinaryFamilyWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { RegisterControlActions(); }
    void cleanup()
    {
        ActionRegistry::instance().clear();
        // The hook set by the thermocouple test captures that test's local variables by reference.
        // Left in place, it would be called by a later test after those variables are gone.
        SignalParamHook() = nullptr;
    }

    // Runs the whole life of the window through the registered action. The bytes expected at the
    // end are three commands of three bytes each, where the last byte equals the sum of the first
    // two: 1 + 0x2A = 0x2B, 1 + 0x0E = 0x0F and 1 + 0x19 = 0x1A. Codes 0x0E and 0x19 are 14 and
    // 25, which enter and leave real-time control.
    void realtimeControlAroundTheWindow()
    {
        BinaryRig rig;
        QVERIFY(rig.ok);
        bool seen = false;
        // Must be set up before the action is called, since the action does not return until the
        // modal window closes; everything seen while it is open has to be looked at from inside
        // this callback.
        onNextModal([&](QWidget *modal) {
            // Open: the calibrator's readings reach the window's log.
            qktest::whenReady([] { return dm->rmcl(2)->rowCount() >= 1; }, [&, modal] {
            auto *window = qobject_cast<Tfmsskz455 *>(modal);
            // The result is stored rather than asserted, because a failed QVERIFY would leave the
            // callback before modal->close() and the action would never return.
            seen = window && RealtimeWindows().RtBinaryWindow == modal && dm->RealtimeOpen
                && rig.device.RtBinaryWindow == window && window->RzBitBtn2->isHidden();
            modal->close();
            });
        });
        ActionRegistry::instance().find(QStringLiteral("act_xt_sskz"))();
        QVERIFY(seen);
        // The action has returned by now, so the registry pointer, the open flag and the device's
        // pointer must all be reset; a pointer left behind would refer to a closed window.
        QVERIFY(!RealtimeWindows().RtBinaryWindow);
        QVERIFY(!dm->RealtimeOpen);
        QVERIFY(!rig.device.RtBinaryWindow);
        // Remote operation, real-time control on, and off on closing.
        QK_TRY_COMPARE(rig.raws(), (QList<QByteArray>{bytes({1, 0x2A, 0x2B}), bytes({1, 0x0E, 0x0F}),
                                                    bytes({1, 0x19, 0x1A})}));
        QVERIFY(!rig.readings.streaming());
    }

    void readingsArrive_data() { familyChunkRows(); }
    void readingsArrive()
    {
        QFETCH(bool, cut);
        BinaryRig rig;
        QVERIFY(rig.ok);
        // The feed and the simulated readings are set before the window opens, so even the first
        // packet of the stream is delivered and valued the way this row wants.
        rig.feed.cut = cut;
        rig.readings.value = QStringLiteral("-2.5");
        rig.readings.measureCode = 2;
        {
            // The inner scope ends the window's life before the last check: after reject() and
            // destruction, log table 2 must be empty again.
            BinaryOpen open(rig);
            QVERIFY(open.ok);
            // The user picks volts, yet measure code 2 makes the instrument report millivolts. The
            // label and the log must both show what was reported, not what was picked.
            QVERIFY(choose(open.window.CCL, QStringLiteral("V")));
            // The instrument reports millivolts: the unit follows it.
            QK_TRY_COMPARE_WITH_TIMEOUT(open.window.ecl->text(), QStringLiteral("-2.5"), 3000);
            QCOMPARE(open.window.lcldw->text(), QStringLiteral("mV"));
            QK_TRY_VERIFY(dm->rmcl(2)->rowCount() >= 1);
            QCOMPARE(logField(2, 0, "f"), QStringLiteral("-2.5"));
            QCOMPARE(logField(2, 0, "dw"), QStringLiteral("mV"));

            rig.readings.overRange = true;
            QK_TRY_COMPARE_WITH_TIMEOUT(open.window.ecl->text(), QStringLiteral("超量程"), 3000);
            // The over-range text is looked for in the last row because the rows before it still
            // hold the -2.5 readings logged earlier.
            const int last = dm->rmcl(2)->rowCount() - 1;
            QCOMPARE(logField(2, last, "f"), QStringLiteral("超量程"));

            // A reference value is a separate message from the measured readings, and it arrives
            // while those still report over range; it must land in its own label, with the prefix
            // added by the window.
            rig.readings.sendReference(1, QStringLiteral("12.5"));
            QK_TRY_COMPARE_WITH_TIMEOUT(open.window.lscfz->text(), QStringLiteral("参照值：12.5"), 3000);
            open.window.reject();
        }
        QCOMPARE(dm->rmcl(2)->rowCount(), 0);
    }

    void outputGoesToItsModule_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("loopFlag"); // last argument of the output packet
        // Both types use the same module and signal bytes, {1, 4}. What tells them apart is the
        // last byte of the output packet: 1 for the type with the 24 V supply, 0 for the passive
        // one.
        QTest::newRow("mA+24V to the 24 V module") << "mA+24V" << 1;
        QTest::newRow("mA无源 to module 1") << "mA无源" << 0;
    }
    void outputGoesToItsModule()
    {
        QFETCH(QString, type);
        QFETCH(int, loopFlag);
        BinaryRig rig;
        QVERIFY(rig.ok);
        // With a reading only every 60 seconds, no reading packet falls between the commands whose
        // count and order are checked below.
        rig.readings.intervalMs = kQuietMs;
        BinaryOpen open(rig);
        QVERIFY(open.ok);
        rig.settle();
        QVERIFY(choose(open.window.CSC, type));
        // Choosing a type puts the set value back to 0, so a number typed for an earlier type is
        // not carried over to the new one.
        QCOMPARE(open.window.esc->text(), QStringLiteral("0"));
        // The type: code 1 on module 1 with signal 4, the loop switched by the type.
        QK_TRY_VERIFY(!rig.packets(1).isEmpty());
        QCOMPARE(rig.packets(1).first().args.left(2), bytes({1, 4}));
        // The type packet just checked also has code 1. Settling here drops it from the record, so
        // the single packet expected after Return can only be the output itself.
        rig.settle();
        typeInto(open.window.esc, QStringLiteral("12"));
        QTest::keyClick(open.window.esc, Qt::Key_Return);
        QK_TRY_COMPARE(rig.packets(1).size(), 1);
        const QByteArray args = rig.packets(1).first().args;
        QCOMPARE(args.left(2), bytes({1, 4}));
        QCOMPARE(int(quint8(args.back())), loopFlag);
        QVERIFY(rig.env.seam.infos.isEmpty());
        open.window.reject();
    }

    void thermocoupleCompensation_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        // Columns are: dialog answered, choice in the dialog, mode byte sent, temperature sent,
        // label shown. The choice and the mode are not the same number: choice 3 (ambient) is sent
        // as mode 1, while choice 2 (internal) stays 2. Where no constant temperature applies,
        // -999 is sent.
        QTest::newRow("cancelled: constant 20 ℃") << false << 0 << 0 << "20" << "温度补偿，恒定温度：20℃";
        QTest::newRow("internal") << true << 2 << 2 << "-999" << "温度补偿，内部温度";
        QTest::newRow("ambient") << true << 3 << 1 << "-999" << "温度补偿，环境温度";
    }
    void thermocoupleCompensation()
    {
        QFETCH(bool, answered);
        QFETCH(int, choice);
        QFETCH(int, mode);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        BinaryRig rig;
        QVERIFY(rig.ok);
        rig.readings.intervalMs = kQuietMs;
        // Stands in for the parameter dialog. Returning nullopt plays the user cancelling, and the
        // window must then fall back to a constant 20 ℃ with mode 0 rather than leave the
        // compensation unset.
        SignalParamHook() = [&](const SignalParamRequest &) -> std::optional<SignalParamAnswer> {
            if (!answered)
                return std::nullopt;
            SignalParamAnswer a;
            a.Compensation = choice;
            return a;
        };
        BinaryOpen open(rig);
        QVERIFY(open.ok);
        rig.settle();
        QVERIFY(choose(open.window.CSC, QStringLiteral("热电偶 K")));
        QCOMPARE(open.window.lsc->text(), shown);
        QVERIFY(!open.window.lscfz->isHidden());
        // The compensation packet: code 26, the signal, the temperature, module 1, the mode.
        QK_TRY_COMPARE(rig.packets(26).size(), 1);
        // Argument byte 0 is the signal, so the temperature starts at byte 1 and takes four bytes,
        // in the flag and digits form that valueBytes builds. The mode is the last byte.
        const QByteArray args = rig.packets(26).first().args;
        QCOMPARE(args.mid(1, 4), qksim::BinaryDevice::valueBytes(value));
        QCOMPARE(int(quint8(args.back())), mode);
        open.window.reject();
    }

    void closedWhileEnteringLeavesRealtimeControl()
    {
        BinaryRig rig;
        QVERIFY(rig.ok);
        // The calibrator answers the wake byte late, and the window is closed meanwhile: the
        // enter command it interrupted ends there, and nothing of it follows the leave command.
        rig.sim.wakeAnswerDelayMs = 80;
        // The window is built directly, without BinaryOpen, because that helper waits for the
        // readings to stream and so would return only after the moment this test wants to hit.
        Tfmsskz455 window(rig.link);
        DeviceTimer poll;
        // The poll runs every millisecond, so it fires well inside the 80 ms the wake answer is
        // held back. The isVisible() test makes it close the window once and not again on later
        // ticks.
        QObject::connect(&poll, &DeviceTimer::timeout, &window, [&] {
            if (rig.sim.wakesReceived >= 1 && window.isVisible())
                window.reject();
        });
        poll.start(1);
        window.show();
        QK_TRY_VERIFY(!window.isVisible());
        // Waits a full second so that any late piece of the interrupted enter command would reach
        // the simulator and show up after the leave command.
        qktest::wait(1000);
        QList<int> codes;
        for (const auto &p : rig.sim.received)
            codes << p.code;
        QVERIFY2(!codes.isEmpty() && codes.last() == 25, qPrintable(QString::number(codes.size())));
        // The last enter command must come before the last leave command. If the enter was cut off
        // before its packet went out, lastIndexOf gives -1 and the comparison still holds.
        QVERIFY(codes.lastIndexOf(14) < codes.lastIndexOf(25));
        QVERIFY(!rig.readings.streaming());
    }

    void zeroEveryPress()
    {
        BinaryRig rig;
        QVERIFY(rig.ok);
        rig.readings.intervalMs = kQuietMs;
        BinaryOpen open(rig);
        QVERIFY(open.ok);
        // No signal type is chosen yet, so the press must be refused with a message. The choice of
        // "V" that follows is what selects module 4.
        QTest::mouseClick(open.window.bjl4, Qt::LeftButton);
        QCOMPARE(rig.env.seam.infos, QStringList{"请选择有效的信号档位！"});
        QVERIFY(choose(open.window.CCL, QStringLiteral("V")));
        QCOMPARE(rig.link.ModuleNo, QStringLiteral("4"));
        rig.settle();
        // Two presses in quick succession must give two packets with code 37; the second may not
        // be swallowed or merged because the first is still under way.
        QTest::mouseClick(open.window.bjl4, Qt::LeftButton);
        QTest::mouseClick(open.window.bjl4, Qt::LeftButton);
        QK_TRY_COMPARE(rig.packets(37).size(), 2);
        open.window.reject();
    }

    // The calibrator stops acknowledging: the window says so once, however many commands
    // go unacknowledged while it is open.
    void unacknowledgedSaidOnce()
    {
        BinaryRig rig;
        QVERIFY(rig.ok);
        rig.readings.intervalMs = kQuietMs;
        BinaryOpen open(rig);
        QVERIFY(open.ok);
        QVERIFY(choose(open.window.CCL, QStringLiteral("V")));
        rig.settle();
        QVERIFY(rig.env.seam.infos.isEmpty());
        // Acknowledgements are switched off only after the window has opened and settled, so the
        // commands that go unanswered are the two presses below and not those that enter real-time
        // control.
        rig.sim.ackPackets = false;
        QTest::mouseClick(open.window.bjl4, Qt::LeftButton);
        QTest::mouseClick(open.window.bjl4, Qt::LeftButton);
        QK_TRY_VERIFY(rig.packets(37).size() >= 12); // six attempts of each
        QCOMPARE(rig.env.seam.infos, QStringList{binproto::kNotAcknowledgedMessage});
        // Switched back on before closing, so that the commands sent on closing are answered and
        // do not go through their own round of repeats.
        rig.sim.ackPackets = true;
        open.window.reject();
    }

    // The line breaks while the window shows readings: the loss is said at once, the reading is
    // cleared; "输出" is answered with the same words instead of going nowhere unsaid, and
    // closing sends nothing into the dead line and says nothing more.
    void lostLineSaidAndReadingCleared()
    {
        BinaryRig rig;
        QVERIFY(rig.ok);
        rig.readings.value = QStringLiteral("-2.5");
        rig.readings.measureCode = 2;
        BinaryOpen open(rig);
        QVERIFY(open.ok);
        QVERIFY(choose(open.window.CCL, QStringLiteral("V")));
        QVERIFY(choose(open.window.CSC, QStringLiteral("mA无源")));
        QK_TRY_COMPARE_WITH_TIMEOUT(open.window.ecl->text(), QStringLiteral("-2.5"), 3000);
        QVERIFY(rig.env.seam.infos.isEmpty());
        rig.pty.close();
        QK_TRY_COMPARE(rig.env.seam.infos, QStringList{"标准表连接失败，无法发送指令！"});
        QVERIFY(open.window.ecl->text().isEmpty());
        // Gives the window time to repeat itself: if a timer noticed the dead line again and
        // again, the number of messages would have grown past one by the end of this wait.
        qktest::wait(1500);
        QCOMPARE(rig.env.seam.infos.size(), 1);
        typeInto(open.window.esc, QStringLiteral("12"));
        QTest::mouseClick(open.window.RzBitBtn1, Qt::LeftButton);
        // The second message belongs to the click on "输出". The list holds the same text twice:
        // once for the loss itself and once for the command that could not be sent.
        QCOMPARE(rig.env.seam.infos, (QStringList{"标准表连接失败，无法发送指令！", "标准表连接失败，无法发送指令！"}));
        open.window.reject();
        QCOMPARE(rig.env.seam.infos.size(), 2);
    }

    // The line dies while an output of the transmitter waits for its acknowledgement, and the
    // user reads each box: the loss is said once, and the command lost with the line is not
    // said as one the calibrator left unacknowledged.
    void transmitterLineDiesDuringACommand()
    {
        BinaryRig rig;
        QVERIFY(rig.ok);
        // Holds each message box open for 1.5 seconds, so timers and failing commands go on
        // working behind it; this is when a second message could slip in.
        rig.env.seam.readingMs = 1500;
        rig.readings.value = QStringLiteral("250");
        rig.readings.intervalMs = 1000;
        bool checked = false;
        onNextModal([&](QWidget *w) {
            qktest::whenReady([&rig] { return rig.readings.streaming(); }, [&, w] {
                auto *window = qobject_cast<Tfmbsq *>(w);
                // The checks sit in a lambda called on the spot. A failing QVERIFY returns from
                // that lambda only, so the closing code after it still runs and the action can
                // return.
                [&] {
                    QVERIFY(window);
                    QVERIFY(setUpTransmitter(window, rig));
                    rig.settle();
                    // The calibrator takes the output and the line dies before it can acknowledge.
                    connect(&rig.sim, &qksim::BinaryDevice::packetReceived, &rig.sim, [&rig](int code) {
                        if (code == 1)
                            rig.pty.close();
                    });
                    QTest::mouseClick(window->Bstart, Qt::LeftButton);
                    QK_TRY_VERIFY(!rig.pty.isOpen());
                    // Long enough for the 1.5 second box and for the repeats of the lost command
                    // to run out, so a late "not acknowledged" message would be in the list by the
                    // time it is compared.
                    qktest::wait(5000);
                    QVERIFY(!window->Timer1->isActive());
                    QVERIFY(window->Bstart->isEnabled());
                    QCOMPARE(rig.env.seam.infos, QStringList{"标准表连接失败，无法发送指令！"});
                    // Reached only when every check above has passed, so checked also tells the
                    // outer test that the callback ran to its end.
                    checked = true;
                }();
                if (window)
                    QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
                else
                    w->close();
            });
        });
        ActionRegistry::instance().find(QStringLiteral("act_xx_bsq"))();
        QVERIFY(checked);
        // Compared again after the window has closed: leaving real-time control over the dead line
        // must not add another message.
        QCOMPARE(rig.env.seam.infos, QStringList{"标准表连接失败，无法发送指令！"});
    }

    void transmitterOnTheBinaryFamily_data() { familyChunkRows(); }
    void transmitterOnTheBinaryFamily()
    {
        QFETCH(bool, cut);
        BinaryRig rig;
        QVERIFY(rig.ok);
        rig.feed.cut = cut;
        rig.readings.value = QStringLiteral("250");
        rig.readings.intervalMs = 1000;
        bool checked = false;
        onNextModal([&](QWidget *w) {
            // Remote operation and real-time control for as long as the window is open.
            qktest::whenReady([&rig] { return rig.readings.streaming(); }, [&, w] {
            [&] {
            auto *window = qobject_cast<Tfmbsq *>(w);
            QVERIFY(window);
            QVERIFY(setUpTransmitter(window, rig));
            rig.settle();
            QTest::mouseClick(window->Bstart, Qt::LeftButton);
            QVERIFY(qktest::waitFor([window] { return window->r_temp2->rowCount() >= 2; }, 3000));
            // 250 lies halfway in 0..500, so the output is halfway in 4..20: 4 + 250 / 500 * 16 =
            // 12.
            QCOMPARE(window->r_temp2->item(0, 2)->text(), QStringLiteral("12"));
            QTest::mouseClick(window->Bend, Qt::LeftButton);
            checked = true;
            }();
            if (auto *window = qobject_cast<Tfmbsq *>(w))
                QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
            else
                w->close();
            });
        });
        // Cleared just before the action, so the packets checked afterwards all come from this one
        // opening of the window.
        rig.sim.received.clear();
        ActionRegistry::instance().find(QStringLiteral("act_xx_bsq"))();
        QVERIFY(checked);
        // Outputs of 12 mA on module 1, signal 4; real-time control left on closing.
        const QList<qksim::BinaryDevice::Packet> outputs = rig.packets(1);
        QVERIFY(!outputs.isEmpty());
        QCOMPARE(outputs.last().args.left(2), bytes({1, 4}));
        // The value follows the module and signal bytes, so it takes argument bytes 2 to 5. It is
        // decoded to a number, so the test does not depend on how many decimals were used to send
        // it.
        QCOMPARE(binaryNumber(outputs.last().args.mid(2, 4)), 12.0);
        QK_TRY_COMPARE(rig.sim.received.last().code, 25);
        QK_TRY_VERIFY(!rig.readings.streaming());
    }
};

class TestChannelWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { RegisterControlActions(); }
    void cleanup() { ActionRegistry::instance().clear(); }

    void rowsFollowTheReportedChannels()
    {
        // One channel of each kind, numbered from 1 in the order given. As the checks show, 16 and
        // 48 become output rows, 32 and 64 measurement rows, and the panel pl appears for 48 and
        // 64.
        ChannelRig rig({16, 32, 48, 64});
        // Identification comes before the window is created, because the rows are laid out from
        // the modules the link knows at that point.
        QVERIFY(rig.identify());
        bool seen = false;
        onNextModal([&](QWidget *modal) {
            // The checks run apart, so a failing one still closes the window.
            [&] {
            auto *window = qobject_cast<Tfmsskz096 *>(modal);
            QVERIFY(window);
            QVERIFY(RealtimeWindows().RtChannelWindow == modal && dm->RealtimeOpen);
            QVERIFY(rig.device.RtChannelWindow == window);
            // Rows 5 to 12 have no reported channel. They stay in place but disabled, with their
            // controls hidden, so row(n) can still be called for all twelve.
            for (int n = 5; n <= 12; ++n) {
                Tfmsskz096::Row &r = window->row(n);
                QVERIFY(!r.Panel->isEnabled());
                QVERIFY(!r.CheckBox->isEnabled());
                for (QWidget *w : std::initializer_list<QWidget *>{r.types, r.value, r.action, r.log, r.marker})
                    QVERIFY(w->isHidden());
            }
            const QStringList markers{"输", "测", "输", "测"};
            const QStringList actions{"输出", "读取", "输出", "读取"};
            for (int n = 1; n <= 4; ++n) {
                Tfmsskz096::Row &r = window->row(n);
                QCOMPARE(r.marker->text(), markers[n - 1]);
                QCOMPARE(r.action->text(), actions[n - 1]);
                QCOMPARE(r.range->text(), rig.link.Module(n).Id);
                QCOMPARE(r.types->count(), int(rig.link.Module(n).SignalTypes.size()));
                QCOMPARE(r.pl->isHidden(), n <= 2);
                QCOMPARE(r.value->isReadOnly(), n % 2 == 0);
            }
            QVERIFY(!window->row(4).rate->isEnabled());
            QCOMPARE(window->row(4).rate->currentText(), QStringLiteral("100"));
            // Switch boxes are named by a two-digit row and then the switch number: rck0316 is row
            // 3, switch 16. rck1216 must exist too, although channel 12 is not reported, since the
            // boxes are created for unreported rows as well.
            QVERIFY(window->findChild<QCheckBox *>(QStringLiteral("rck0316")));
            QVERIFY(window->findChild<QCheckBox *>(QStringLiteral("rck1216")));

            // Select all takes the reported rows of its kind only.
            tick(window->RzCheckBox2);
            QList<bool> ticked;
            for (int n = 1; n <= 6; ++n)
                ticked << window->row(n).CheckBox->isChecked();
            // Rows 1 and 3 are the reported outputs. Rows 5 and 6 stay unticked because nothing is
            // reported there.
            QCOMPARE(ticked, (QList<bool>{true, false, true, false, false, false}));
            tick(window->RzCheckBox3);
            QVERIFY(window->row(2).CheckBox->isChecked() && window->row(4).CheckBox->isChecked());
            QVERIFY(!window->row(6).CheckBox->isChecked());
            seen = true;
            }();
            // Ticked measurement rows without a type: the stop step on closing names the first.
            modal->close();
        });
        ActionRegistry::instance().find(QStringLiteral("act_xt_sskz"))();
        QVERIFY(seen);
        // Rows 2 and 4 were both ticked without a type, yet only one message is expected, for the
        // lower channel: the stop step ends at the first row it cannot handle.
        QCOMPARE(rig.env.seam.infos, QStringList{"CH2 请选择正确的档位！"});
        QVERIFY(!dm->RealtimeOpen);
        QVERIFY(!rig.device.RtChannelWindow);
        QVERIFY(!RealtimeWindows().RtChannelWindow);
    }

    void frequencyOutputWithTheDialogsDefaults()
    {
        ChannelRig rig({16});
        QVERIFY(rig.identify());
        Tfmsskz096 window(rig.link);
        window.show();
        Tfmsskz096::Row &r = window.row(1);
        QVERIFY(choose(r.types, QStringLiteral("50000Hz")));
        QCOMPARE(r.range->text(), QStringLiteral("0～50000 Hz"));
        QCOMPARE(r.unit->text(), QStringLiteral("Hz"));
        // Choosing the type sends a record of its own. Forgetting it here leaves exactly the three
        // records of the output to be counted.
        rig.forget();
        typeInto(r.value, QStringLiteral("1000"));
        PulseAnswers answers;
        QTest::mouseClick(r.action, Qt::LeftButton);
        QCOMPARE(answers.captions, QStringList{"参数设置"});
        QK_TRY_COMPARE(rig.records().size(), 3);
        const auto records = rig.records();
        QList<int> types;
        for (const auto &rec : records) {
            QCOMPARE(rec.channel, 1);
            types << rec.type;
        }
        // The order is part of the check: the frequency in record 12 goes first, then the voltage
        // in 13, then the count in 14. The comparisons by index below rely on it.
        QCOMPARE(types, (QList<int>{12, 13, 14}));
        QCOMPARE(records[0].value, bigEndian(1000 * 1000)); // Hz in thousandths
        QCOMPARE(records[1].value, bigEndian(5 * 100000));  // the peak voltage, 5 V
        QCOMPARE(records[2].value, bigEndian(0));           // a count of 0: a frequency
        window.reject();
    }

    void switchOutputSendsTheRowsBoxes()
    {
        ChannelRig rig({16, 16, 48});
        QVERIFY(rig.identify());
        Tfmsskz096 window(rig.link);
        window.show();
        Tfmsskz096::Row &r = window.row(3);
        QVERIFY(!r.pl->isHidden());
        QVERIFY(r.BTWB->isHidden());
        QVERIFY(choose(r.types, QStringLiteral("开关(+24V)")));
        // Switches 1 and 16 are the two ends of the row, so a mistake in bit order or byte order
        // cannot go unnoticed.
        tick(window.findChild<QCheckBox *>(QStringLiteral("rck031")));
        tick(window.findChild<QCheckBox *>(QStringLiteral("rck0316")));
        rig.forget();
        QTest::mouseClick(r.action, Qt::LeftButton);
        QCOMPARE(r.value->text(), QStringLiteral("1000000000000001"));
        QK_TRY_COMPARE(rig.records().size(), 1);
        const auto rec = rig.records().first();
        QCOMPARE(rec.channel, 3);
        QCOMPARE(rec.type, 0x21); // switch type 1 with its 24 V supply
        // Switch 1 is the lowest bit of the first byte and switch 16 the highest bit of the
        // second, giving 01 80. The text in the value box runs the same way, with switch 1 at the
        // left.
        QCOMPARE(rec.value.left(2), bytes({0x01, 0x80}));
        window.reject();
    }

    // Choosing a switch output's type sends the type with every switch off; only the
    // row's "输出" sets switches.
    void switchOutputTypeLeavesSwitchesOff_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("24 V") << QStringLiteral("开关(+24V)");
        QTest::newRow("passive") << QStringLiteral("开关(无源)");
    }
    void switchOutputTypeLeavesSwitchesOff()
    {
        QFETCH(QString, type);
        ChannelRig rig({16, 16, 48});
        QVERIFY(rig.identify());
        Tfmsskz096 window(rig.link);
        window.show();
        Tfmsskz096::Row &r = window.row(3);
        rig.forget();
        QVERIFY(choose(r.types, type));
        QK_TRY_COMPARE(rig.records().size(), 1);
        const auto rec = rig.records().first();
        QCOMPARE(rec.channel, 3);
        QCOMPARE(rec.command, 0);
        QCOMPARE(rec.flags, 0);
        // The type is plain 1 for both rows of the table, without the 0x20 that the output of a 24
        // V row carries (0x21 in the test above).
        QCOMPARE(rec.type, 1);
        QCOMPARE(rec.value, QByteArray(4, '\0'));
        // The first byte of the report is skipped. The ten that follow start with channel 3 and
        // have type 1 in fourth place; the four value bytes and the two after them are zero.
        QCOMPARE(rig.sim.reports.first().mid(1, 10), QByteArray::fromHex("03000001000000000000"));
        window.reject();
    }

    void outputKeepsItsSign_data()
    {
        QTest::addColumn<bool>("group");
        QTest::newRow("the row's button") << false;
        QTest::newRow("选中输出") << true;
    }
    void outputKeepsItsSign()
    {
        QFETCH(bool, group);
        ChannelRig rig({16, 16});
        QVERIFY(rig.identify());
        Tfmsskz096 window(rig.link);
        window.show();
        Tfmsskz096::Row &r = window.row(2);
        QVERIFY(choose(r.types, QStringLiteral("10V")));
        typeInto(r.value, QStringLiteral("-5"));
        rig.forget();
        // The row's button and the group button take different routes through the window, but for
        // one ticked row both must send the same single record.
        if (group) {
            tick(r.CheckBox);
            QTest::mouseClick(window.RzBitBtn17, Qt::LeftButton);
        } else {
            QTest::mouseClick(r.action, Qt::LeftButton);
        }
        QK_TRY_COMPARE(rig.records().size(), 1);
        const auto rec = rig.records().first();
        QCOMPARE(rec.channel, 2);
        QCOMPARE(rec.type, 4);
        // As the instrument reads it: -500000 (top four bits 0001), not an unreadable
        // plain two's complement.
        QCOMPARE(rec.value, QByteArray::fromHex("1ff85ee0"));
        // Reads the record back: -500000 is 0xFFF85EE0 in two's complement, and putting 0001 in
        // the top four bits gives the 1FF85EE0 above. The reading must restore the sign and return
        // -500000.
        QCOMPARE(rec.settingValue(), std::optional<qint32>(-5 * 100000));
        QVERIFY(rig.env.seam.infos.isEmpty());

        // Letters, and a value too large for the record, are refused with nothing sent.
        const QString refused = group ? QStringLiteral("CH2 请输入有效的输出数字！") : QStringLiteral("请输入有效的输出数字！");
        // 99999999 is a valid number, but times 100000 it is far beyond 32 bits, so it has to be
        // refused before the record is built instead of being sent with its top cut off.
        for (const QString &typed : {QStringLiteral("abc"), QStringLiteral("99999999")}) {
            rig.forget();
            rig.env.seam.clear();
            typeInto(r.value, typed);
            if (group)
                QTest::mouseClick(window.RzBitBtn17, Qt::LeftButton);
            else
                QTest::mouseClick(r.action, Qt::LeftButton);
            QCOMPARE(rig.env.seam.infos, QStringList{refused});
            // A refused value must leave no trace on the line; the short wait lets a report sent
            // by mistake arrive before the list is checked.
            qktest::wait(100);
            QVERIFY(rig.sim.reports.isEmpty());
        }
        window.reject();
    }

    void sampleRateRecord()
    {
        // Eight output channels come first so that the measurement channel is number 9, which is
        // also the first byte expected in the report below.
        ChannelRig rig({16, 16, 16, 16, 16, 16, 16, 16, 32});
        QVERIFY(rig.identify());
        Tfmsskz096 window(rig.link);
        window.show();
        Tfmsskz096::Row &r = window.row(9);
        QVERIFY(!r.rate->isHidden());
        // No type yet: refused.
        QVERIFY(choose(r.rate, QStringLiteral("10")));
        QCOMPARE(rig.env.seam.infos, QStringList{"请选择有效的档位！"});
        QVERIFY(choose(r.types, QStringLiteral("±25mA 无源")));
        rig.forget();
        QVERIFY(choose(r.rate, QStringLiteral("2000")));
        QK_TRY_COMPARE(rig.sim.reports.size(), 1);
        QCOMPARE(rig.sim.reports.first().mid(1, 10), QByteArray::fromHex("09500212000000000000"));
        window.reject();
    }

    void groupOutputStaysWithinOneSend()
    {
        // Twelve output channels, the most the window has rows for. Four of them send three
        // records and eight send one: 4 * 3 + 8 = 20 records.
        ChannelRig rig(QList<int>(12, 16));
        QVERIFY(rig.identify());
        Tfmsskz096 window(rig.link);
        window.show();
        for (int n = 1; n <= 12; ++n) {
            Tfmsskz096::Row &r = window.row(n);
            // Rows 1, 4, 7 and 10 output a frequency: three records each.
            QVERIFY(choose(r.types, n % 3 == 1 ? QStringLiteral("50000Hz") : QStringLiteral("10V")));
            typeInto(r.value, QStringLiteral("1"));
        }
        tick(window.RzCheckBox2);
        rig.forget();
        PulseAnswers answers;
        QTest::mouseClick(window.RzBitBtn17, Qt::LeftButton);
        QCOMPARE(answers.captions,
                 (QStringList{"参数设置 通道：1", "参数设置 通道：4", "参数设置 通道：7", "参数设置 通道：10"}));
        QK_TRY_COMPARE(rig.records().size(), 20);
        qktest::wait(100);
        // The twenty records must go out as two sends of ten, neither larger. The wait before this
        // line gives an unwanted third send the time to appear.
        QCOMPARE(rig.sends(), (QList<int>{10, 10}));
        QList<int> channels;
        // Types 13 and 14 are the extra records of a frequency output. Leaving them out keeps one
        // record per channel, so the list shows that each row was sent once and in order.
        for (const auto &rec : rig.records())
            if (rec.type != 13 && rec.type != 14)
                channels << rec.channel;
        QCOMPARE(channels, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        window.reject();
    }

    void readingsArrive()
    {
        ChannelRig rig({16, 16, 32, 16, 16, 16, 64});
        rig.readings.readings.insert(3, {0, 123450}); // 1.2345 V
        // The last two numbers are the switch bytes in reverse of the order used for output: 0x80
        // holds switch 16 and 0x01 holds switch 1.
        rig.readings.readings.insert(7, {1, 0, 0x80, 0x01}); // switches 1 and 16 closed
        QVERIFY(rig.identify());
        Tfmsskz096 window(rig.link);
        dm->RealtimeOpen = true; // as the opening action does around the modal show
        window.show();
        Tfmsskz096::Row &three = window.row(3);
        Tfmsskz096::Row &seven = window.row(7);
        QVERIFY(choose(three.types, QStringLiteral("±10V")));
        QVERIFY(choose(seven.types, QStringLiteral("开关(+24V)")));
        QTest::mouseClick(three.action, Qt::LeftButton);
        // The raw reading counts in hundred-thousandths, 123450 / 100000 = 1.2345, and is shown
        // with five decimals, so the final zero belongs to the expected text.
        QK_TRY_COMPARE(three.value->text(), QStringLiteral("1.23450"));
        QCOMPARE(three.ljl->text(), QStringLiteral("1"));
        QCOMPARE(logField(3, 0, "f"), QStringLiteral("1.23450"));
        QCOMPARE(logField(3, 0, "dw"), QStringLiteral("V"));
        QTest::mouseClick(seven.action, Qt::LeftButton);
        QK_TRY_VERIFY(seven.rck[0]->isChecked());
        QList<bool> states;
        for (QCheckBox *b : seven.rck)
            states << b->isChecked();
        QList<bool> expected(16, false);
        expected.first() = expected.last() = true;
        QCOMPARE(states, expected);

        // Continuous reading of the ticked measurement rows until "终止".
        tick(window.RzCheckBox3);
        QTest::mouseClick(window.RzBitBtn18, Qt::LeftButton);
        QCOMPARE(window.RzBitBtn18->text(), QStringLiteral("终止"));
        QVERIFY(!window.rtc->isEnabled());
        // Only the ticked measurement rows may stream. The output channels stay out although they
        // are reported as well.
        QK_TRY_COMPARE(rig.readings.streamingChannels(), (QSet<int>{3, 7}));
        QK_TRY_VERIFY(dm->rmcl(3)->rowCount() >= 3);
        QTest::mouseClick(window.RzBitBtn18, Qt::LeftButton);
        QCOMPARE(window.RzBitBtn18->text(), QStringLiteral("选中连续读取"));
        QVERIFY(window.rtc->isEnabled());
        QK_TRY_VERIFY(rig.readings.streamingChannels().isEmpty());

        // "记录全清" empties the logs; "热电偶内置温补" is the link's.
        QTest::mouseClick(window.RzBitBtn1, Qt::LeftButton);
        QCOMPARE(dm->rmcl(3)->rowCount(), 0);
        tick(window.rtc);
        QVERIFY(rig.link.InternalCjc);

        // Closing while streaming stops the ticked channels.
        QTest::mouseClick(window.RzBitBtn18, Qt::LeftButton);
        // Waits until both channels really stream again before closing; otherwise the empty set
        // checked after reject() could just mean that streaming had never started.
        QK_TRY_COMPARE(rig.readings.streamingChannels(), (QSet<int>{3, 7}));
        window.reject();
        // The flag is shared by all tests through dm, and no action resets it here, so it is put
        // back by hand.
        dm->RealtimeOpen = false;
        QK_TRY_VERIFY(rig.readings.streamingChannels().isEmpty());
        QVERIFY(rig.env.seam.infos.isEmpty());
    }

    // Row 1 has a type and row 2 has none. Starting says nothing and still turns the button to
    // "终止"; the message about CH2 comes when reading is stopped, and no report goes out in
    // between, not even for row 1.
    void continuousReadingWithoutAType()
    {
        ChannelRig rig({32, 32});
        QVERIFY(rig.identify());
        Tfmsskz096 window(rig.link);
        window.show();
        QVERIFY(choose(window.row(1).types, QStringLiteral("±10V")));
        tick(window.RzCheckBox3);
        rig.forget();
        QTest::mouseClick(window.RzBitBtn18, Qt::LeftButton);
        QCOMPARE(window.RzBitBtn18->text(), QStringLiteral("终止"));
        QVERIFY(rig.env.seam.infos.isEmpty());
        QTest::mouseClick(window.RzBitBtn18, Qt::LeftButton);
        QCOMPARE(window.RzBitBtn18->text(), QStringLiteral("选中连续读取"));
        QCOMPARE(rig.env.seam.infos, QStringList{"CH2 请选择正确的档位！"});
        qktest::wait(100);
        QVERIFY(rig.sim.reports.isEmpty());
        // Closing runs the stop step for ticked rows, which would raise the CH2 message again;
        // unticking row 2 lets the window close quietly.
        window.row(2).CheckBox->setChecked(false);
        window.reject();
    }

    void coldJunctionValue()
    {
        ChannelRig rig({16});
        // Set before identification, so the simulated channel holds its temperature from the first
        // exchange. The button must then bring exactly this number into the row's label.
        rig.sim.channels[0].compensation = 23.45;
        QVERIFY(rig.identify());
        Tfmsskz096 window(rig.link);
        window.show();
        QTest::mouseClick(window.row(1).BTWB, Qt::LeftButton);
        QK_TRY_COMPARE(window.row(1).ljl->text(), QStringLiteral("23.45"));
        window.reject();
    }
};

// Registers each class with the test runner. The .moc include has to stay at the end, because
// classes with Q_OBJECT declared in a .cpp file need their generated code compiled after their
// definitions.
QK_TEST(TestBinaryFamilyWindows)
QK_TEST(TestChannelWindow)
#include "test_realtime_families.moc"
