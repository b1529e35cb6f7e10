// Every window of the control area that sets the calibrator's output, opened as a user opens it
// (its menu entry, then its list's and its own buttons) against the simulated calibrator, made
// to drive the output and then closed by its close box or Esc: the last command the calibrator
// receives is the one its own stop sends, as the stop row of the same window shows.
#include "action_registry.h"
#include "control_actions.h"
#include "control_rig.h"
#include "modal_step.h"
#include "program_editor.h"
#include "program_list.h"
#include "program_store.h"
#include "realtime_window.h"
#include "test_registry.h"
#include "test_time.h"
#include "transmitter_window.h"
#include "widget_steps.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include <functional>

namespace {

// The output frames ("OS") among the frames the calibrator received since the last forget().
QStringList outputs(const ControlRig &rig)
{
    return rig.bodies().filter(QRegularExpression(QStringLiteral("^:OS:")));
}

struct OutputWindow {
    const char *name;
    // Opens the window as a user does: the menu entry's action and what follows it.
    std::function<void(ControlRig &rig)> open;
    // Makes the open window drive the output; true once the calibrator received an output.
    std::function<bool(ControlRig &rig, QDialog &window)> drive;
    // The window's own stop.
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

const QList<OutputWindow> &outputWindows()
{
    static const QList<OutputWindow> windows{
        // 程控输出 → a program of one voltage step (2.5 V, switched by hand) → 执行 → 开始.
        {"程控输出",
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
         [](ControlRig &rig, QDialog &window) {
             auto &runner = static_cast<Tfmckscbj &>(window);
             QTest::mouseClick(runner.Bstart, Qt::LeftButton);
             return qktest::waitFor([&] { return outputs(rig).filter(QStringLiteral(":2.5")).size() == 1; }, 3000);
         },
         [](QDialog &window) { QTest::mouseClick(static_cast<Tfmckscbj &>(window).Bend, Qt::LeftButton); },
         QStringLiteral(":OS:1:1:0.000000:")},
        // 模拟变送器: 0-500 in, 4-20 mA out, following the calibrator's reading of 250.
        {"模拟变送器",
         [](ControlRig &rig) {
             rig.link.MeasureValue = QStringLiteral("250");
             trigger("act_xx_bsq");
         },
         [](ControlRig &rig, QDialog &window) {
             auto &transmitter = static_cast<Tfmbsq &>(window);
             if (!choose(transmitter.csc, QStringLiteral("mA无源")))
                 return false;
             typeInto(transmitter.e1, "0");
             typeInto(transmitter.e2, "500");
             typeInto(transmitter.e3, "4");
             typeInto(transmitter.e4, "20");
             QTest::mouseClick(transmitter.Bstart, Qt::LeftButton);
             return qktest::waitFor([&] { return !outputs(rig).isEmpty(); }, 3000);
         },
         [](QDialog &window) { QTest::mouseClick(static_cast<Tfmbsq &>(window).Bend, Qt::LeftButton); },
         QStringLiteral(":COMI:")},
        // 实时控制: 2.5 V typed and sent with 输出. The window has no stop of its own: its
        // "关闭" is the close the close box and Esc must match.
        {"实时控制",
         [](ControlRig &) { trigger("act_xt_sskz"); },
         [](ControlRig &rig, QDialog &window) {
             auto &realtime = static_cast<Tfmsskz &>(window);
             if (!choose(realtime.CSC, QStringLiteral("V")))
                 return false;
             realtime.esc->setFocus();
             realtime.esc->selectAll();
             QTest::keyClicks(realtime.esc, QStringLiteral("2.5"));
             QTest::mouseClick(realtime.RzBitBtn1, Qt::LeftButton);
             return qktest::waitFor([&] { return outputs(rig).filter(QStringLiteral(":2.5")).size() == 1; }, 3000);
         },
         [](QDialog &window) { QTest::mouseClick(static_cast<Tfmsskz &>(window).RzBitBtn3, Qt::LeftButton); },
         QStringLiteral(":COMI:")},
    };
    return windows;
}

enum class Way { Stop, CloseBox, Escape };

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
        ControlRig rig(QStringLiteral("416A2024001"));
        QVERIFY(rig.ok);
        rig.single(QStringLiteral("416"));
        bool opened = false, driven = false, closed = false;
        QString last;
        onNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<QDialog *>(modal);
            opened = dialog != nullptr;
            if (!dialog)
                return;
            driven = member.drive(rig, *dialog);
            switch (Way(way)) {
            case Way::Stop:
                member.stop(*dialog);
                qktest::wait(500);
                last = rig.bodies().value(rig.bodies().size() - 1);
                break;
            case Way::CloseBox:
                dialog->windowHandle()->close();
                break;
            case Way::Escape: {
                QWidget *focus = QApplication::focusWidget();
                QTest::keyClick(focus && dialog->isAncestorOf(focus) ? focus : dialog, Qt::Key_Escape);
                break;
            }
            }
            closed = !dialog->isVisible();
            if (dialog->isVisible())
                dialog->reject();
        });
        member.open(rig);
        QVERIFY(opened);
        QVERIFY(driven);
        if (Way(way) != Way::Stop) {
            QVERIFY(closed);
            qktest::wait(500);
            last = rig.bodies().value(rig.bodies().size() - 1);
        }
        QCOMPARE(last, member.stopFrame);
        QVERIFY(rig.env.seam.questions.isEmpty());
    }
};

QK_TEST(TestOutputWindowsClose)
#include "test_output_windows.moc"
