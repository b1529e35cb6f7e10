// The communication-log viewer "通讯指令": views, refresh, clear and export.
#include "action_registry.h"
#include "recording_seam.h"
#include "calibrator_state.h"
#include "test_registry.h"
#include "test_time.h"
#include "comm_log_window.h"

#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Holds the control character 0x0F between two colons, so the hex view has to show 0F and the
// decimal view 15.
const QString kIdnLine = QStringLiteral("S: {:IDN:\x0f:}");
}

// Each test owns the log and the link and hands the viewer pointers to them, so both are declared
// before the viewer and outlive it. RecordingSeam takes the place of the dialogs: answers and file
// names are queued before the action that asks for them.
class TestCommLogViewer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void views_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("shown");
        QTest::newRow("常规") << "text" << kIdnLine + "\n   R: {:XIDN:4:";
        // The first three characters of a line stay as they are and the rest becomes codes. For a
        // sent line that is "S: "; for a reply it is the indent, so its own "R: " turns into 52 3A
        // 20.
        QTest::newRow("Hex") << "hex"
                             << "S: 7B 3A 49 44 4E 3A 0F 3A 7D \n   52 3A 20 7B 3A 58 49 44 4E 3A 34 3A ";
        QTest::newRow("数字") << "decimal" << "S: 123 58 73 68 78 58 15 58 125 \n   82 58 32 123 58 88 73 68 78 58 52 58 ";
    }
    void views()
    {
        QFETCH(QString, button);
        QFETCH(QString, shown);
        RecordingSeam seam;
        QStringList log{kIdnLine, "   R: {:XIDN:4:"};
        TBjb link;
        Tfmtxzl viewer(nullptr, &log, &link);
        viewer.show();
        QCOMPARE(viewer.windowTitle(), QStringLiteral("通讯指令"));
        QVERIFY(viewer.textButton()->isChecked());
        QVERIFY(viewer.autoRefreshBox()->isChecked());
        QRadioButton *b = button == "hex" ? viewer.hexButton()
                        : button == "decimal" ? viewer.decimalButton() : viewer.textButton();
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(viewer.memo()->toPlainText(), shown);
    }

    void multiChannelShowsTheLogAsItIs()
    {
        RecordingSeam seam;
        QStringList log{"R: 01 30 00 "};
        TBjb link;
        link.IsMultiChannel = true;
        Tfmtxzl viewer(nullptr, &log, &link);
        viewer.hexButton()->setChecked(true);
        viewer.show();
        QVERIFY(viewer.hexButton()->isHidden() && viewer.decimalButton()->isHidden());
        QCOMPARE(viewer.textButton()->text(), QStringLiteral("Hex"));
        QCOMPARE(viewer.memo()->toPlainText(), QStringLiteral("R: 01 30 00 "));
    }

    void followsTheLogEverySecond_data()
    {
        QTest::addColumn<bool>("autoRefresh");
        QTest::newRow("ticked") << true;
        QTest::newRow("unticked") << false;
    }
    void followsTheLogEverySecond()
    {
        QFETCH(bool, autoRefresh);
        RecordingSeam seam;
        QStringList log{kIdnLine};
        TBjb link;
        Tfmtxzl viewer(nullptr, &log, &link);
        viewer.show();
        viewer.autoRefreshBox()->setChecked(autoRefresh);
        // Added after the window was shown, so the line can appear only through a refresh.
        log << "   R: {:XIDN:4:";
        // A little more than the one-second period, which leaves 300 ms for a late timer.
        qktest::wait(1300);
        QCOMPARE(viewer.memo()->toPlainText().contains("XIDN"), autoRefresh);
    }

    void clearAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void clearAsksFirst()
    {
        QFETCH(bool, yes);
        RecordingSeam seam;
        seam.answers.enqueue(yes);
        QStringList log{kIdnLine};
        TBjb link;
        Tfmtxzl viewer(nullptr, &log, &link);
        viewer.show();
        viewer.ClearLog();
        // Comparing the whole list also proves that the question is asked only once.
        QCOMPARE(seam.questions, QStringList{QStringLiteral("确定要清除页面通讯指令信息吗？")});
        QCOMPARE(log.isEmpty(), yes);
        // The memo has to follow the log: both are emptied on yes, and both are kept on no.
        QCOMPARE(viewer.memo()->toPlainText().isEmpty(), yes);
    }

    void exportWritesWhatIsShown()
    {
        RecordingSeam seam;
        QTemporaryDir dir;
        // The name has no extension; the file is looked for as log.txt, so the export has to add
        // the suffix.
        seam.fileNames.enqueue(dir.filePath("log"));
        QStringList log{"S: {:IDN:", "   R: ok"};
        TBjb link;
        Tfmtxzl viewer(nullptr, &log, &link);
        viewer.show();
        QTest::mouseClick(viewer.hexButton(), Qt::LeftButton);
        viewer.ExportLog();
        QFile file(dir.filePath("log.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The export follows the chosen view, here hex, and ends the last line with a line break
        // too.
        QCOMPARE(file.readAll(), QByteArray("S: 7B 3A 49 44 4E 3A \n   52 3A 20 6F 6B \n"));
        QVERIFY(seam.infos.isEmpty());
    }

    void menuEntryIsRegistered()
    {
        // The registry is one shared instance, so it is emptied first; the entry can then come
        // only from RegisterLinkActions.
        ActionRegistry::instance().clear();
        RegisterLinkActions();
        QVERIFY(ActionRegistry::instance().contains("N77Click"));
    }
};

QK_TEST(TestCommLogViewer)
#include "test_comm_log_viewer.moc"
