// Every window that sets the calibrator's output, opened as a user opens it (a control window
// from its menu entry, then its list's and its own buttons; a verification run window from its
// editor's button) against the simulated calibrator, made to drive the output and then closed
// by its close box or Esc: the last command the calibrator receives is the one its own stop
// sends, as the stop row of the same window shows, or for a window without a stop one that
// ends its output or real-time control. The real-time windows of the binary family and of
// the 12-channel calibrator, on lines of their own, are closed the same way.
#include "action_registry.h"
#include "binary_window.h"
#include "channel_window.h"
#include "control_actions.h"
#include "control_rig.h"
#include "distributor_editor.h"
#include "editor_steps.h"
#include "family_rigs.h"
#include "modal_step.h"
#include "module_window.h"
#include "point_dialogs.h"
#include "process_window.h"
#include "program_editor.h"
#include "program_list.h"
#include "program_store.h"
#include "realtime_window.h"
#include "step_panels.h"
#include "stepping_dialog.h"
#include "temperature_transmitter_editor.h"
#include "test_registry.h"
#include "test_time.h"
#include "totalizer_editor.h"
#include "transmitter_window.h"
#include "widget_steps.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include <functional>
#include <optional>

namespace {

// The output frames ("OS") among the frames the calibrator received since the last forget().
QStringList outputs(const ControlRig &rig)
{
    return rig.bodies().filter(QRegularExpression(QStringLiteral("^:OS:")));
}

struct OutputWindow {
    const char *name;
    // The calibrator: a single-module 416, or the modular 026 (three output modules and a
    // measurement module) that the flow totalizer's windows need.
    bool modular = false;
    // Whether a modal window is this one (a window may show dialogs before it, such as the
    // editor's point dialog).
    std::function<bool(QWidget *)> is;
    // Opens the window as a user does: the menu entry's action and what follows it.
    std::function<void(ControlRig &rig)> open;
    // What the user does in the open window to make it drive the output (nothing for a window
    // that sets it by itself), and when it drives: the calibrator received an output.
    std::function<void(ControlRig &rig, QDialog &window)> start;
    std::function<bool(ControlRig &rig, QDialog &window)> driving;
    // The window's own stop; none where closing is its only stop.
    std::function<void(QDialog &window)> stop;
    // The last frame the stop sends, by hand.
    QString stopFrame;
};

void trigger(const char *action)
{
    ActionRegistry::instance().find(QString::fromLatin1(action))();
}

QAction *toolAction(QWidget *window, const QString &text)
{
    for (QAction *a : window->findChild<QToolBar *>()->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// A module's editor, its fields typed by `describe` and its points proposed, then "过程执行":
// the run window opens.
template <typename Part>
void runFromEditor(ControlRig &rig, const VerificationConfig &config,
                   const std::function<void(vftest::ModuleEditorRig<Part> &)> &describe)
{
    rig.sim.answerOutputs = true; // a text calibrator answers each output once it has set it
    vftest::ModuleEditorRig<Part> editor(config, 0, 0);
    describe(editor);
    vftest::acceptPointDialogWhenOpen();
    QTest::mouseClick(editor.part->button(TestPages::Points), Qt::LeftButton);
    QTest::mouseClick(editor.part->button(TestPages::Run), Qt::LeftButton);
}

const QList<OutputWindow> &outputWindows()
{
    static const QList<OutputWindow> windows{
        // 程控输出 → a program of one voltage step (2.5 V, switched by hand) → 执行 → 开始.
        {"程控输出",
         false,
         [](QWidget *w) { return qobject_cast<Tfmckscbj *>(w) != nullptr; },
         [](ControlRig &rig) {
             int voltage = 0;
             for (const tdw &t : *rig.link.OutputTypes)
                 if (t.Name == QLatin1String("V"))
                     voltage = t.Code;
             QVERIFY(voltage != 0);
             QVERIFY(ProgramStore::Save(0,
                                        RecordRow{{"mc", "P1"}, {"xh", "V"}, {"dwh", voltage}, {"fz1", 0}, {"fz2", 0},
                                                  {"lcmin", -10}, {"lcmax", 24}},
                                        {{"2.5", 0}}) > 0);
             trigger("act_xt_cksc");
             QVERIFY(fmcksc);
             toolAction(fmcksc, QStringLiteral("执行"))->trigger();
         },
         [](ControlRig &, QDialog &window) { QTest::mouseClick(static_cast<Tfmckscbj &>(window).Bstart, Qt::LeftButton); },
         [](ControlRig &rig, QDialog &) { return outputs(rig).filter(QStringLiteral(":2.5")).size() == 1; },
         [](QDialog &window) { QTest::mouseClick(static_cast<Tfmckscbj &>(window).Bend, Qt::LeftButton); },
         QStringLiteral(":OS:1:1:0.000000:")},
        // 模拟变送器: 0-500 in, 4-20 mA out, following the calibrator's reading of 250.
        {"模拟变送器",
         false,
         [](QWidget *w) { return qobject_cast<Tfmbsq *>(w) != nullptr; },
         [](ControlRig &rig) {
             rig.link.MeasureValue = QStringLiteral("250");
             trigger("act_xx_bsq");
         },
         [](ControlRig &, QDialog &window) {
             auto &transmitter = static_cast<Tfmbsq &>(window);
             QVERIFY(choose(transmitter.csc, QStringLiteral("mA无源")));
             typeInto(transmitter.e1, "0");
             typeInto(transmitter.e2, "500");
             typeInto(transmitter.e3, "4");
             typeInto(transmitter.e4, "20");
             QTest::mouseClick(transmitter.Bstart, Qt::LeftButton);
         },
         [](ControlRig &rig, QDialog &) { return !outputs(rig).isEmpty(); },
         [](QDialog &window) { QTest::mouseClick(static_cast<Tfmbsq &>(window).Bend, Qt::LeftButton); },
         QStringLiteral(":COMI:")},
        // 实时控制: 2.5 V typed and sent with 输出. The window has no stop of its own: its
        // "关闭" is the close the close box and Esc must match.
        {"实时控制",
         false,
         [](QWidget *w) { return qobject_cast<Tfmsskz *>(w) != nullptr; },
         [](ControlRig &) { trigger("act_xt_sskz"); },
         [](ControlRig &, QDialog &window) {
             auto &realtime = static_cast<Tfmsskz &>(window);
             QVERIFY(choose(realtime.CSC, QStringLiteral("V")));
             realtime.esc->setFocus();
             realtime.esc->selectAll();
             QTest::keyClicks(realtime.esc, QStringLiteral("2.5"));
             QTest::mouseClick(realtime.RzBitBtn1, Qt::LeftButton);
         },
         [](ControlRig &rig, QDialog &) { return outputs(rig).filter(QStringLiteral(":2.5")).size() == 1; },
         [](QDialog &window) { QTest::mouseClick(static_cast<Tfmsskz &>(window).RzBitBtn3, Qt::LeftButton); },
         QStringLiteral(":COMI:")},
        // 实时控制 on the modular 026: 2.5 V sent from each of its three output panels. It has
        // no stop but its closing, which takes the calibrator out of real-time control
        // ("RTCO", then "COMI") and its output modules with it.
        {"模块实时控制",
         true,
         [](QWidget *w) { return qobject_cast<Tfmsskz0 *>(w) != nullptr; },
         [](ControlRig &) { trigger("act_xt_sskz"); },
         [](ControlRig &, QDialog &window) {
             auto &modules = static_cast<Tfmsskz0 &>(window);
             for (int n = 1; n <= 3; ++n) {
                 Tfmsskz0::Panel &panel = modules.panel(n);
                 QVERIFY(choose(panel.CSC, QStringLiteral("V")));
                 typeInto(panel.esc, "2.5");
                 QTest::mouseClick(panel.RzBitBtn, Qt::LeftButton);
             }
         },
         [](ControlRig &rig, QDialog &) { return outputs(rig).filter(QStringLiteral(":2.5")).size() == 3; },
         nullptr,
         QStringLiteral(":COMI:")},
        // JJF 1183 温度变送器: a transmitter of 0-300 ℃ on type K, its points proposed, then
        // "过程执行": 检定过程 sets the first step's output (type K, 0 ℃). It has no stop but
        // its closing, which sets the output to 0 V.
        {"检定过程",
         false,
         [](QWidget *w) { return qobject_cast<Tfmsc *>(w) != nullptr; },
         [](ControlRig &rig) {
             runFromEditor<Tfmwdbsqbj>(rig, WdbsqConfig(), [](vftest::ModuleEditorRig<Tfmwdbsqbj> &editor) {
                 editor.set("lc0", "0");
                 editor.set("lc1", "300");
                 editor.set("fdh", "热电偶 K");
                 editor.set("bcfs", "0° 恒温");
                 editor.set("jddj", "0.5");
                 QTest::keyClick(editor.part->outputRangeList(), Qt::Key_Down);
                 editor.set("scz8", "0.0000");
             });
         },
         [](ControlRig &, QDialog &) {},
         [](ControlRig &rig, QDialog &window) { return static_cast<Tfmsc &>(window).setUpFinished() && !outputs(rig).isEmpty(); },
         nullptr,
         QStringLiteral(":OS:1:1:0.000000:")},
        // YJF 0007 配电器: its points proposed, then "过程执行": 检定流程 sets the first step's
        // current. Its stop is "关闭".
        {"配电器检定流程",
         false,
         [](QWidget *w) { return qobject_cast<Tfmsc2xh *>(w) != nullptr; },
         [](ControlRig &rig) {
             runFromEditor<Tfmpdqbj>(rig, PdqConfig(),
                                     [](vftest::ModuleEditorRig<Tfmpdqbj> &editor) { editor.set("lcdw", "mA"); });
         },
         [](ControlRig &, QDialog &) {},
         [](ControlRig &rig, QDialog &window) {
             return static_cast<Tfmsc2xh &>(window).pollTimer()->isActive() && !outputs(rig).isEmpty();
         },
         [](QDialog &window) { QTest::mouseClick(static_cast<Tfmsc2xh &>(window).button(QStringLiteral("关闭")), Qt::LeftButton); },
         QStringLiteral(":OS:1:1:0.000000:")},
        // JJG 1003 流量积算仪 (QK028 only): "手工控制" opens the free panel over the modules;
        // 2.5 V typed on output module 1 and sent with its "输出". It has no stop but its
        // closing, which sets every output module to 0 V, module 3 last.
        {"流量积算仪手工控制",
         true,
         [](QWidget *w) { return qobject_cast<flow::Tfmsc026auto *>(w) != nullptr; },
         [](ControlRig &) {
             vftest::ModuleEditorRig<Tfmlljsbj> editor(LljsConfig(), 0, 0);
             QTest::mouseClick(editor.part->manualButton(), Qt::LeftButton);
         },
         [](ControlRig &, QDialog &window) {
             auto &panel = static_cast<flow::Tfmsc026auto &>(window);
             QVERIFY(choose(panel.channels[0].signal, QStringLiteral("V")));
             typeInto(panel.channels[0].value, "2.5");
             QTest::mouseClick(panel.channels[0].button, Qt::LeftButton);
         },
         [](ControlRig &rig, QDialog &) { return outputs(rig).filter(QStringLiteral(":OS:1:1:2.5")).size() == 1; },
         nullptr,
         QStringLiteral(":OS:3:1:0.000000:")},
    };
    return windows;
}

enum class Way { Stop, CloseBox, Escape };

// Closes the modal window by its close box or Esc (the key at the widget with the focus).
void closeBy(Way way, QDialog *dialog)
{
    if (way == Way::CloseBox) {
        dialog->windowHandle()->close();
        return;
    }
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus && dialog->isAncestorOf(focus) ? focus : dialog, Qt::Key_Escape);
}

// Whether the value bytes of a 12-channel record are all zero: nothing output, no switch on.
bool outputsNothing(const qksim::ChannelDevice::Record &record)
{
    return record.value.count('\0') == record.value.size();
}

} // namespace

class TestOutputWindowsClose : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { RegisterControlActions(); }
    void cleanup()
    {
        delete fmcksc;
        ActionRegistry::instance().clear();
    }

    void closedWhileDriving_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("way");
        for (int i = 0; i < outputWindows().size(); ++i) {
            const QByteArray name = outputWindows().at(i).name;
            if (outputWindows().at(i).stop)
                QTest::newRow(name + ", its stop") << i << int(Way::Stop);
            QTest::newRow(name + ", close box") << i << int(Way::CloseBox);
            QTest::newRow(name + ", Esc") << i << int(Way::Escape);
        }
    }
    void closedWhileDriving()
    {
        QFETCH(int, window);
        QFETCH(int, way);
        const OutputWindow &member = outputWindows().at(window);
        ControlRig rig(member.modular ? QStringLiteral("026A2023001") : QStringLiteral("416A2024001"));
        QVERIFY(rig.ok);
        if (member.modular) {
            rig.realtime.setModules({"A1001", "A2002", "A3003", "B4004"});
            QVERIFY(rig.identify());
        } else {
            rig.single(QStringLiteral("416"));
        }
        bool opened = false, driven = false, closed = false, finished = false;
        QString last;
        const auto lastFrame = [&rig] { return rig.bodies().value(rig.bodies().size() - 1); };
        QPointer<QDialog> dialog;
        // Each step runs once what it needs holds, while the windows' own waits run as they would.
        qktest::whenReady(
            [&] {
                dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                return dialog && dialog->isVisible() && member.is(dialog);
            },
            [&] {
                opened = true;
                member.start(rig, *dialog);
                qktest::whenReady([&] { return !dialog || member.driving(rig, *dialog); }, [&] {
                    driven = dialog && member.driving(rig, *dialog);
                    if (!driven) {
                        finished = true;
                        return;
                    }
                    switch (Way(way)) {
                    case Way::Stop: {
                        member.stop(*dialog);
                        const qint64 stoppedAt = devclock::now();
                        qktest::whenReady([stoppedAt] { return devclock::now() - stoppedAt >= 500; }, [&] {
                            last = lastFrame();
                            if (dialog && dialog->isVisible())
                                dialog->reject();
                            finished = true;
                        });
                        return;
                    }
                    case Way::CloseBox:
                        dialog->windowHandle()->close();
                        break;
                    case Way::Escape: {
                        QWidget *focus = QApplication::focusWidget();
                        QTest::keyClick(focus && dialog->isAncestorOf(focus) ? focus : dialog.data(), Qt::Key_Escape);
                        break;
                    }
                    }
                    closed = !dialog || !dialog->isVisible();
                    if (dialog && dialog->isVisible())
                        dialog->reject();
                    finished = true;
                });
            });
        member.open(rig);
        QVERIFY(qktest::waitFor([&] { return finished; }, 5000)); // no step is left to run later
        QVERIFY(opened);
        QVERIFY2(driven, qPrintable(rig.env.seam.infos.join(QLatin1Char('|')) + QLatin1String(" / ")
                                    + rig.bodies().join(QLatin1Char(' '))));
        if (Way(way) != Way::Stop) {
            QVERIFY(closed);
            qktest::wait(500);
            last = lastFrame();
        }
        QVERIFY2(last == member.stopFrame, qPrintable(rig.bodies().join(QLatin1Char(' '))));
    }

    // The real-time windows on the lines of their own, opened from the menu: 实时控制 of the
    // binary family (486) driving 12 mA, whose closing leaves real-time control (command 25,
    // `01 19 1A`); 实时控制 of the 12-channel calibrator driving an analog output (2.5 V) and a
    // switch output (switches 1 and 16 on), whose closing sets each driven channel's type
    // again with nothing output (value bytes zero), after the stop of its measurement rows.
    // The binary rows also close while the output's packet waits for its acknowledgement (the
    // calibrator acknowledging it late, or never): nothing of that output may follow the leave
    // command.
    void closedWhileDrivingOnOtherLines_data()
    {
        QTest::addColumn<bool>("channels");
        QTest::addColumn<int>("way");
        QTest::addColumn<int>("ackDelayMs"); // -1: never acknowledged
        for (const bool channels : {false, true}) {
            const QByteArray name = channels ? "12通道实时控制" : "二进制实时控制";
            QTest::newRow(name + ", close box") << channels << int(Way::CloseBox) << 0;
            QTest::newRow(name + ", Esc") << channels << int(Way::Escape) << 0;
        }
        for (const int ackDelayMs : {120, -1}) {
            const QByteArray acks = ackDelayMs < 0 ? ", output never acknowledged" : ", output acknowledged late";
            QTest::newRow("二进制实时控制, close box" + acks) << false << int(Way::CloseBox) << ackDelayMs;
            QTest::newRow("二进制实时控制, Esc" + acks) << false << int(Way::Escape) << ackDelayMs;
        }
    }
    void closedWhileDrivingOnOtherLines()
    {
        QFETCH(bool, channels);
        QFETCH(int, way);
        QFETCH(int, ackDelayMs);
        bool driven = false, closed = false;
        QPointer<QDialog> dialog;
        const auto closeWhenDriving = [&](const std::function<bool()> &driving) {
            qktest::whenReady([&, driving] { return !dialog || driving(); }, [&, driving] {
                driven = dialog && driving();
                if (dialog)
                    closeBy(Way(way), dialog);
                closed = !dialog || !dialog->isVisible();
                if (dialog && dialog->isVisible())
                    dialog->reject();
            });
        };
        if (!channels) {
            BinaryRig rig;
            QVERIFY(rig.ok);
            onNextModal([&](QWidget *modal) {
                dialog = qobject_cast<Tfmsskz455 *>(modal);
                if (!dialog) {
                    modal->close();
                    return;
                }
                auto *window = static_cast<Tfmsskz455 *>(dialog.data());
                qktest::whenReady([&rig] { return rig.readings.streaming(); }, [&, window] {
                    QVERIFY(choose(window->CSC, QStringLiteral("mA无源")));
                    rig.settle(); // the type's own packet
                    typeInto(window->esc, QStringLiteral("12"));
                    if (ackDelayMs < 0)
                        rig.sim.ackPackets = false;
                    rig.sim.ackDelayMs = std::max(ackDelayMs, 0);
                    // Closed once the output's packet is there, while it may still wait.
                    closeWhenDriving([&rig] { return !rig.packets(1).isEmpty(); });
                    QTest::mouseClick(window->RzBitBtn1, Qt::LeftButton);
                });
            });
            trigger("act_xt_sskz");
            QVERIFY(driven);
            QVERIFY(closed);
            // Every attempt of every command over.
            qktest::wait(2000);
            QVERIFY(!rig.sim.received.isEmpty());
            QCOMPARE(rig.sim.received.last().code, kBinaryLeaveRealtime);
            QCOMPARE(rig.sim.received.last().raw, QByteArray("\x01\x19\x1A", 3));
            return;
        }
        ChannelRig rig({16, 32, 48});
        QVERIFY(rig.identify());
        onNextModal([&](QWidget *modal) {
            dialog = qobject_cast<Tfmsskz096 *>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            auto &window = static_cast<Tfmsskz096 &>(*dialog.data());
            QVERIFY(choose(window.row(1).types, QStringLiteral("10V")));
            typeInto(window.row(1).value, QStringLiteral("2.5"));
            QTest::mouseClick(window.row(1).action, Qt::LeftButton);
            QVERIFY(window.row(3).types->count() > 0);
            window.row(3).types->setCurrentIndex(0);
            window.row(3).rck[0]->setChecked(true);
            window.row(3).rck[15]->setChecked(true);
            QTest::mouseClick(window.row(3).action, Qt::LeftButton);
            const auto lastOf = [&rig](int channel) {
                std::optional<qksim::ChannelDevice::Record> last;
                for (const auto &record : rig.records())
                    if (record.channel == channel)
                        last = record;
                return last;
            };
            closeWhenDriving([lastOf] {
                const auto analog = lastOf(1), switches = lastOf(3);
                return analog && switches && !outputsNothing(*analog) && !outputsNothing(*switches);
            });
        });
        trigger("act_xt_sskz");
        QVERIFY(driven);
        QVERIFY(closed);
        qktest::wait(500);
        QList<int> ended;
        for (const int channel : {1, 3}) {
            std::optional<qksim::ChannelDevice::Record> last;
            for (const auto &record : rig.records())
                if (record.channel == channel)
                    last = record;
            if (last && outputsNothing(*last))
                ended << channel;
        }
        QCOMPARE(ended, (QList<int>{1, 3}));
        // The device's last record is one of them.
        QVERIFY(!rig.records().isEmpty());
        const qksim::ChannelDevice::Record last = rig.records().last();
        QVERIFY(last.channel == 1 || last.channel == 3);
        QVERIFY(outputsNothing(last));
    }
};

QK_TEST(TestOutputWindowsClose)
#include "test_output_windows.moc"
