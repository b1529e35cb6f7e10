// The step generator dialog through the keyboard and its buttons.
#include "step_range_dialog.h"
#include "test_env.h"
#include "test_registry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Drives the dialog as an operator would: each row is typed into the three fields in order and
// Actok is clicked. Accepted settings close the dialog, while a refused row leaves it open with
// exactly one message, which the test reads from env.seam.infos.
class TestStepDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void confirm_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("accepted") << QStringList{"0", "10", "2.5"} << QString();
        QTest::newRow("equal ends") << QStringList{"3", "3", "1"} << "起始数据不能等于终止数据";
        QTest::newRow("not a number") << QStringList{"0", "", "1"} << "请输入有效的数字";
        QTest::newRow("wrong sign") << QStringList{"10", "0", "1"} << "起始数据大于终止数据，步级增长必须为负数！";
    }
    void confirm()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        TestEnv env(TestEnv::NotStarted);
        Tfmbjsz dialog("0", "20");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.title->text(), QString("步级设置    量程(0～20)"));
        QLineEdit *edits[] = {dialog.RzEdit1, dialog.RzEdit2, dialog.RzEdit3};
        for (int i = 0; i < 3; ++i)
            QTest::keyClicks(edits[i], typed.at(i));
        QTest::mouseClick(dialog.Actok, Qt::LeftButton);
        QCOMPARE(env.seam.infos, message.isEmpty() ? QStringList() : QStringList{message});
        // A refused click leaves result() at QDialog's initial 0, which equals Rejected, so the
        // isVisible() check is what shows that the dialog was not closed.
        QCOMPARE(dialog.result(), message.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(dialog.isVisible(), !message.isEmpty());
    }
};

QK_TEST(TestStepDialog)
#include "test_step_dialog.moc"
