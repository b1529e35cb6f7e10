// The programmed-output editor: steps generated and saved, and the runner playing a stored
// program through its buttons with the calibrator's operations recorded.
#include "dblink.h"
#include "program_editor.h"
#include "program_list.h"
#include "program_store.h"
#include "tbjb.h"
#include "test_env.h"
#include "test_registry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {
struct Rig {
    TestEnv env;
    TBjb link;
    QStringList calls;
    Rig()
    {
        link.ModelCode = QStringLiteral("416");
        link.OutputModule = QStringLiteral("1");
        link.BuildModelSignalTypes();
    }
    void attach(Tfmckscbj &editor)
    {
        editor.output.setSignalType = [this](int mode, const QString &text, double value) {
            calls << QStringLiteral("type %1 %2 %3").arg(mode).arg(text).arg(value);
        };
        editor.output.setOutputValue = [this](const QString &value, const QString &, const QString &) {
            calls << value;
        };
        editor.output.wait = [](int) {};
    }
    int voltageCode() const
    {
        for (const tdw &t : *link.OutputTypes)
            if (t.Name == QLatin1String("V"))
                return t.Code;
        return 0;
    }
};
} // namespace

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
        QTest::mouseClick(editor.stepButton, Qt::LeftButton);
        QCOMPARE(rig.env.seam.infos, QStringList{"请先设定信号！"});
        editor.CSC->setCurrentIndex(editor.CSC->findText("V"));
        QCOMPARE(editor.range->text(), QString("量程：-10.99999～24"));
        editor.generateSteps("0", "30", "10");
        QCOMPARE(rig.env.seam.infos.last(), QString("输出值大于输出量程！"));
        QCOMPARE(editor.r_temp->rowCount(), 3); // 0, 10, 20; 30 is refused
        QCOMPARE(editor.r_temp->item(2, 1)->text(), QString("20"));
        QTest::mouseClick(editor.act_ok, Qt::LeftButton);
        QCOMPARE(rig.env.seam.infos.last(), QString("请输入一个程控名称！"));
        QTest::keyClicks(editor.mc, "ramp");
        QTest::mouseClick(editor.act_ok, Qt::LeftButton);
        QCOMPARE(editor.result(), int(QDialog::Accepted));

        Tfmckscbj copy(0, 1, &rig.link); // a copy starts with the source's name and steps
        rig.attach(copy);
        QCOMPARE(copy.mc->text(), QString("ramp"));
        QCOMPARE(copy.CSC->currentText(), QString("V"));
        QCOMPARE(copy.r_temp->rowCount(), 3);
        QTest::mouseClick(copy.act_ok, Qt::LeftButton);
        QCOMPARE(rig.env.seam.infos.last(), QString("程控名称重复，无法保存！"));
        QVERIFY(copy.result() != QDialog::Accepted);
    }

    void run()
    {
        Rig rig;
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
        QTest::mouseClick(editor.forwardBack, Qt::LeftButton);
        QTest::mouseClick(editor.Bstart, Qt::LeftButton);
        QVERIFY(editor.Timer1->isActive());
        QCOMPARE(editor.Timer1->interval(), 100);
        QCOMPARE(rig.calls.takeFirst(), QString("type 0  0"));
        for (int i = 0; i < 22; ++i)
            editor.Timer1Timer();
        QCOMPARE(rig.calls, QStringList({"1", "2", "3", "4", "3", "2", "1", "2", "3", "4", "3"}));
        QCOMPARE(editor.lbz->text(), QString("3/4"));
        rig.calls.clear();
        QTest::mouseClick(editor.once, Qt::LeftButton);
        QCOMPARE(editor.runnerState()->step(), 2); // the last tick selected step 2, going back
        QTest::mouseClick(editor.Bnext, Qt::LeftButton);
        QTest::mouseClick(editor.Bnext, Qt::LeftButton);
        QVERIFY(rig.calls.isEmpty()); // a chosen step is sent on the next tick
        QTest::mouseClick(editor.Bnext, Qt::LeftButton); // past the last step
        QCOMPARE(rig.calls, QStringList{"0"});
        QVERIFY(!editor.Timer1->isActive());
        QVERIFY(editor.Bstart->isEnabled() && !editor.bpause->isEnabled());
    }

    void refusedWithoutTheSignal()
    {
        Rig rig;
        const int id = ProgramStore::Save(0, RecordRow{{"mc", "P"}, {"xh", "其它"}, {"dwh", 9999}}, {{"1", 1}});
        Tfmckscbj editor(99, id, &rig.link);
        rig.attach(editor);
        QTest::mouseClick(editor.Bstart, Qt::LeftButton);
        QCOMPARE(rig.env.seam.infos, QStringList{"当前校验仪没有本程控的输出信号，无法执行！"});
        QVERIFY(rig.calls.isEmpty());
        QVERIFY(!editor.Timer1->isActive());
    }
};

class TestProgramList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findAndDelete()
    {
        Rig rig;
        QVERIFY(ProgramStore::Save(0, RecordRow{{"mc", "up-1"}, {"ys", 1}}, {{"1", 1}, {"2", 2}}) > 0);
        QVERIFY(ProgramStore::Save(0, RecordRow{{"mc", "down-1"}}, {{"5", 0}}) > 0);
        Tfmcksc list(&rig.link);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(list.lbl->text(), QString("当前:1/总计：2"));
        QCOMPARE(list.d_sub->rowCount(), 2);
        QCOMPARE(list.d_show->data(list.d_show->index(0, 5)).toString(), QString("1.0"));
        QTest::keyClicks(list.ekey, "down");
        QTest::keyClick(list.ekey, Qt::Key_Return);
        QCOMPARE(list.d_show->rowCount(), 1);
        QCOMPARE(list.d_sub->data(list.d_sub->index(0, 1)).toInt(), 5);

        list.act_doExecute(); // no calibrator linked
        QCOMPARE(rig.env.seam.infos.last(), QString("请联机后再进行本次操作！"));
        rig.env.seam.answers.enqueue(true);
        list.act_delExecute();
        QCOMPARE(rig.env.seam.questions.last(), QString("确定要删除该 'down-1' 程控输出吗？"));
        QCOMPARE(rig.env.seam.infos.last(), QString("删除成功！"));
        QCOMPARE(list.d_show->rowCount(), 0);
        list.act_delExecute();
        QCOMPARE(rig.env.seam.infos.last(), QString("没有数据可提供操作！"));
        list.RzToolButton5Click();
        QCOMPARE(rig.env.seam.infos.last(), QString("请选择有效的数据源！"));
    }
};

QK_TEST(TestProgramEditor)
QK_TEST(TestProgramList)
#include "test_program_editor.moc"
