// The notebook window through what a user does: open it from its action, download from the
// simulator in the text, old and binary protocols, choose a notebook, delete; and the
// device-number chooser.
#include "action_registry.h"
#include "binary_device.h"
#include "control_actions.h"
#include "modal_step.h"
#include "notebook_window.h"
#include "parser_rig.h"
#include "test_registry.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QDate>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

using qksim::DumpRecordData;
using qksim::Notebook;
using qksim::NotebookEntry;

namespace {
Tfmjlb *openNotebooks()
{
    RegisterControlActions();
    ActionRegistry::instance().find(QStringLiteral("act_xx_jlb"))();
    if (fmjlb)
        (void)QTest::qWaitForWindowExposed(fmjlb);
    return fmjlb;
}

QTreeWidgetItem *topItem(QTreeWidget *tree, const QString &caption)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == caption)
            return tree->topLevelItem(i);
    return nullptr;
}

void chooseNotebook(QTreeWidget *tree, QTreeWidgetItem *item)
{
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

QStringList captions(QTreeWidgetItem *parent)
{
    QStringList texts;
    for (int i = 0; i < parent->childCount(); ++i)
        texts << parent->child(i)->text(0);
    return texts;
}

// A binary-family calibrator (486) with two notebooks on a serial line, linked and identified.
struct BinaryNotebookRig {
    BinaryNotebookRig()
    {
        device.setReplyHandler(&parser);
        sim.output = [this](const QByteArray &bytes) { pty.write(bytes); };
        link.AwaitFirstByte = false;
        ok = device.openSerial(pty.portPath());
        link.BinarySerial = true;
        link.DeviceId = "486A2024001";
        link.ModelCode = "486";
        link.BuildModelSignalTypes();
        sim.deviceNumbers = {"12AB", "7"};
        const qksim::BinaryDevice::NotebookEntry first{1, 1, "12.5", 2, "-0.05", false, "3", 2024, 3, 5, 10, 30};
        qksim::BinaryDevice::NotebookEntry second = first;
        second.number = 2;
        sim.notebooks.insert("12AB", {first, second});
    }
    // The chooser, when it opens, gets the first number chosen (or is closed when it offers
    // none); what it offered is kept. The step acts only while the test that set it runs.
    void chooseFirstOffered()
    {
        onNextModal([this, live = live](QWidget *modal) {
            auto *chooser = qobject_cast<Tfmjlbsel *>(modal);
            if (!*live || !chooser)
                return;
            chooserShown = true;
            const QList<QRadioButton *> items = chooser->RzRadioGroup1->findChildren<QRadioButton *>();
            for (QRadioButton *item : items)
                offered << item->text();
            if (items.isEmpty()) {
                QTest::mouseClick(chooser->RzBitBtn2, Qt::LeftButton);
                return;
            }
            QTest::mouseClick(items.at(0), Qt::LeftButton, {}, QPoint(6, items.at(0)->height() / 2));
            QTest::mouseClick(chooser->RzBitBtn1, Qt::LeftButton);
        });
    }
    ~BinaryNotebookRig() { *live = false; }

    TestEnv env;
    DeviceLink device{dm->Link, dm->AuxLink, &dm->CommLog};
    ReplyParser parser{&device};
    qksim::BinaryDevice sim;
    qksim::SerialEndpoint pty{[this](const QByteArray &bytes) { sim.feed(bytes); }};
    TBjb &link = *dm->Link;
    std::shared_ptr<bool> live = std::make_shared<bool>(true);
    QStringList offered;
    bool chooserShown = false;
    bool ok = false;
};
} // namespace

class TestNotebookWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        if (fmjlb)
            delete fmjlb.data();
    }

    // A text model: the question, "URECO", and the notebook under the linked calibrator, which
    // is the one opened; choosing it lists its entries.
    void textModelDownload()
    {
        ParserRig rig;
        rig.link.DeviceId = "416A2024001";
        rig.link.ModelCode = "416";
        QVERIFY(dm->ExecSql("insert into jlysb (jqbh) values ('OTHER')"));
        NotebookEntry entry;
        rig.records.notebooks = {Notebook{"NB1", {entry, entry}}};
        Tfmjlb *w = openNotebooks();
        QVERIFY(w);
        QSignalSpy ended(&rig.parser.uploads(), &UploadWriter::notebookUploadEnded);
        QTest::mouseClick(w->RzToolButton3, Qt::LeftButton);
        QCOMPARE(rig.env.seam.questions, QStringList{"确定要下载记录本中的数据吗？"});
        QK_TRY_VERIFY(!rig.sim.received.isEmpty());
        QCOMPARE(rig.sim.received.last().name, QStringLiteral("URECO"));
        QCOMPARE(rig.sim.received.last().fields.mid(0, 2), (QStringList{"1", "1"}));
        QVERIFY(qktest::waitForSignal(ended, 5000));
        QTreeWidgetItem *other = topItem(w->ET, "OTHER");
        QTreeWidgetItem *linked = topItem(w->ET, "416A2024001");
        QVERIFY(other && linked);
        QVERIFY(linked->isExpanded());
        QVERIFY(!other->isExpanded());
        QCOMPARE(captions(linked), QStringList{"NB1 [2]"});
        chooseNotebook(w->ET, linked->child(0));
        QVERIFY(w->DBGridEh2->model());
        QCOMPARE(w->DBGridEh2->model()->rowCount(), 2);
        chooseNotebook(w->ET, linked);
        QVERIFY(!w->DBGridEh2->model());
    }

    void downloadNeedsLink()
    {
        TestEnv env;
        Tfmjlb *w = openNotebooks();
        QTest::mouseClick(w->RzToolButton3, Qt::LeftButton);
        QCOMPARE(env.seam.infos, QStringList{"请联机后再进行本次操作！"});
        QVERIFY(env.seam.questions.isEmpty());
    }

    // A QK386 memory download: a new notebook numbered by date, the dump chunks answered, and
    // "下载数据" disabled until the import has ended.
    void memoryDownload()
    {
        ParserRig rig;
        QVERIFY(rig.identifyOld("386B0002"));
        rig.sim.replyDelayMs = 300; // the first chunk comes after the window's first wait
        rig.records.dumpRecords = {DumpRecordData{}, DumpRecordData{}, DumpRecordData{}};
        Tfmjlb *w = openNotebooks();
        QSignalSpy ended(&rig.parser.uploads(), &UploadWriter::notebookUploadEnded);
        QTest::mouseClick(w->RzToolButton3, Qt::LeftButton);
        QVERIFY(!w->RzToolButton3->isEnabled());
        QVERIFY(qktest::waitForSignal(ended, 5000));
        QK_TRY_VERIFY(w->RzToolButton3->isEnabled());
        QVERIFY(rig.pty.receivedBytes.contains("1:R:MDATA:0:0:\n\r"));
        QVERIFY(rig.pty.receivedBytes.contains("1:F:MDATA:OK:\n\r"));
        const QString number = "JLB" + QDate::currentDate().toString("yyMMdd") + "001";
        QTreeWidgetItem *linked = topItem(w->ET, "386B0002");
        QVERIFY(linked);
        QCOMPARE(captions(linked), QStringList{number + " [3]"});
    }

    // A memory download that never gets an answer is given up with a message; the button
    // may be used again.
    void memoryDownloadWithoutAnswer()
    {
        ParserRig rig;
        QVERIFY(rig.identifyOld("386B0002"));
        rig.sim.replyDelayMs = 60000;
        Tfmjlb *w = openNotebooks();
        w->idleLimitMs = 1000;
        QTest::mouseClick(w->RzToolButton3, Qt::LeftButton);
        QVERIFY(!w->RzToolButton3->isEnabled());
        QK_TRY_VERIFY_WITH_TIMEOUT(w->RzToolButton3->isEnabled(), 5000);
        QCOMPARE(rig.env.seam.infos.value(0), QStringLiteral("记录本数据下载中断，请重新下载！"));
        QVERIFY(!dm->DumpImporting);
        // The notebook made for the download goes with it: no empty notebook is left.
        QCOMPARE(dbValue("select count(*) from jlb").toInt(), 0);
        QVERIFY(captions(topItem(w->ET, "386B0002")).isEmpty());
    }

    // The binary family: command 5 asks for the device numbers, the chooser lists those
    // reported, command 8 downloads the chosen notebook into this calibrator's own notebook
    // (another calibrator's notebook of that number is left as it was).
    void binaryDownload()
    {
        BinaryNotebookRig rig;
        QVERIFY(rig.ok);
        TBjb &link = rig.link;
        QVERIFY(dm->ExecSql("insert into jlysb (id, jqbh) values (9, 'OTHER')"));
        QVERIFY(dm->ExecSql("insert into jlb (id, fid, sbbh, zs) values (20, 9, '12AB', 1)"));
        QVERIFY(dm->ExecSql("insert into jlbsub (fid, xh, keyz) values (20, 1, 'kept')"));

        Tfmjlb *w = openNotebooks();
        rig.chooseFirstOffered();
        QTest::mouseClick(w->RzToolButton3, Qt::LeftButton);
        QCOMPARE(rig.env.seam.questions, QStringList{"确定要下载记录本中的数据吗？"});
        QCOMPARE(rig.offered, (QStringList{"12AB", "7"}));
        QK_TRY_VERIFY_WITH_TIMEOUT(!link.NotebookDownload, 8000);
        QTreeWidgetItem *linked = topItem(w->ET, "486A2024001");
        QVERIFY(linked);
        QCOMPARE(captions(linked), QStringList{"12AB [2]"});
        QCOMPARE(dbRows("select keyz from jlbsub where fid=20"), (QList<QStringList>{{"kept"}}));
        QCOMPARE(dbValue("select count(*) from jlbsub where fid<>20").toInt(), 2);
    }

    // The calibrator leaves the list request (5) or the download request (8) unacknowledged:
    // the user is told, as in the other binary windows; nothing is offered for an unanswered
    // list and nothing is stored.
    void binaryCommandNotAcknowledged_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("list request") << 5 << QStringList();
        QTest::newRow("download request") << 8 << QStringList{"12AB", "7"};
    }
    void binaryCommandNotAcknowledged()
    {
        QFETCH(int, code);
        QFETCH(QStringList, offered);
        BinaryNotebookRig rig;
        QVERIFY(rig.ok);
        QObject::connect(&rig.sim, &qksim::BinaryDevice::packetReceived, &rig.sim,
                         [&rig, code](int received) { rig.sim.ackPackets = received != code; });
        Tfmjlb *w = openNotebooks();
        rig.chooseFirstOffered();
        QTest::mouseClick(w->RzToolButton3, Qt::LeftButton);
        QCOMPARE(rig.offered, offered);
        QCOMPARE(rig.chooserShown, !offered.isEmpty());
        QCOMPARE(rig.env.seam.infos, QStringList{binproto::kNotAcknowledgedMessage});
        QVERIFY(!rig.link.NotebookDownload);
        QCOMPARE(dbValue("select count(*) from jlb").toInt(), 0);
        QCOMPARE(dbValue("select count(*) from jlbsub").toInt(), 0);
        QVERIFY(w->RzToolButton3->isEnabled());
    }

    // A QK3886 that stops after two of its three records: the download is reported as cut and
    // nothing of it stays; downloaded again whole, it is the one notebook with three entries.
    void cutQk388DownloadStoresNothing()
    {
        ParserRig rig;
        QVERIFY(rig.identifyOld("388A0001"));
        rig.device.ReplyDelay = 20;
        rig.records.gapMs = 80;
        rig.records.mdataPerChunk = 1;
        rig.records.mdataRecords = {currentOutputRecord(), currentOutputRecord(), currentOutputRecord()};
        rig.records.mdataCutAfter = 2;
        Tfmjlb *w = openNotebooks();
        w->idleLimitMs = 1000;
        QTest::mouseClick(w->RzToolButton3, Qt::LeftButton);
        QVERIFY(!w->RzToolButton3->isEnabled());
        QK_TRY_VERIFY_WITH_TIMEOUT(w->RzToolButton3->isEnabled(), 5000);
        QCOMPARE(rig.env.seam.infos, QStringList{"记录本数据下载中断，请重新下载！"});
        QCOMPARE(dbValue("select count(*) from jlb").toInt(), 0);
        QCOMPARE(dbValue("select count(*) from jlbsub").toInt(), 0);

        rig.records.mdataCutAfter = -1;
        QSignalSpy ended(&rig.parser.uploads(), &UploadWriter::notebookUploadEnded);
        QTest::mouseClick(w->RzToolButton3, Qt::LeftButton);
        QVERIFY(qktest::waitForSignal(ended, 5000));
        QCOMPARE(dbRows("select zs from jlb"), (QList<QStringList>{{"3"}}));
        QCOMPARE(dbRows("select xh from jlbsub order by xh"), (QList<QStringList>{{"1"}, {"2"}, {"3"}}));
        QCOMPARE(rig.env.seam.infos.size(), 1);
    }

    void deleteRules()
    {
        TestEnv env;
        QVERIFY(dm->ExecSql("insert into jlysb (id, jqbh) values (1, 'C1')"));
        QVERIFY(dm->ExecSql("insert into jlb (id, fid, sbbh, zs) values (5, 1, 'NB1', '2')"));
        QVERIFY(dm->ExecSql("insert into jlbsub (fid, xh) values (5, 1), (5, 2)"));
        Tfmjlb *w = openNotebooks();
        QAction *del = w->findChild<QAction *>("act_del");
        del->trigger();
        QTreeWidgetItem *calibrator = topItem(w->ET, "C1");
        QVERIFY(calibrator);
        chooseNotebook(w->ET, calibrator);
        del->trigger();
        QCOMPARE(env.seam.infos, (QStringList{"请选择有效的数据！", "无法删除机器编号！"}));
        calibrator->setExpanded(true);
        chooseNotebook(w->ET, calibrator->child(0));
        env.seam.answers.enqueue(false);
        del->trigger();
        QCOMPARE(dbValue("select count(*) from jlbsub").toInt(), 2);
        del->trigger();
        QCOMPARE(env.seam.questions.value(1), QStringLiteral("确定要删除该记录本NB1 [2] 的所有数据吗？"));
        QCOMPARE(dbValue("select count(*) from jlbsub").toInt(), 0);
        QCOMPARE(dbValue("select count(*) from jlb").toInt(), 0);
        QVERIFY(topItem(w->ET, "C1"));
    }

    // "选择" without a choice keeps the chooser open; with one it gives the chosen index.
    void deviceNumberChooser()
    {
        TestEnv env;
        Tfmjlbsel chooser({"3", "7"});
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        QTest::mouseClick(chooser.RzBitBtn1, Qt::LeftButton);
        QCOMPARE(env.seam.infos, QStringList{"请选择有效的设备号！"});
        QVERIFY(chooser.isVisible());
        const QList<QRadioButton *> items = chooser.RzRadioGroup1->findChildren<QRadioButton *>();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(1)->text(), QStringLiteral("7"));
        QTest::mouseClick(items.at(1), Qt::LeftButton, {}, QPoint(6, items.at(1)->height() / 2));
        QTest::mouseClick(chooser.RzBitBtn1, Qt::LeftButton);
        QCOMPARE(chooser.result(), int(QDialog::Accepted));
        QCOMPARE(chooser.chosen(), 1);
    }
};
QK_TEST(TestNotebookWindow)

#include "test_notebook_window.moc"
