// The digital barometer and the aneroid barometer modules on the pressure-family editor: the
// operator's path through list and editor (points, typed readings, computations, save, reopen,
// copy, delete) and the export into the shipped templates read back. Expected values are
// worked out by hand from the barometer rules (working in the comments).
#include "action_registry.h"
#include "barometer_actions.h"
#include "dblink.h"
#include "editor_steps.h"
#include "oracle.h"
#include "aneroid_barometer_editor.h"
#include "digital_barometer_editor.h"
#include "report_designer.h"
#include "record_store.h"
#include "report_fields.h"
#include "test_env.h"
#include "test_pages.h"
#include "test_registry.h"
#include "verification_hooks.h"
#include "verification_list.h"
#include "vf_fixture.h"
#include "xlsx_template.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace vftest;

namespace {

QString rowTexts(const QTableWidget *grid, int row, const QList<int> &columns)
{
    QStringList out;
    for (int c : columns)
        out << cellText(grid, row, c);
    return out.join(u' ');
}

// Copies the record through the list as the operator does and saves the copy unchanged;
// returns the copy's id (0 when no editor opened).
int copyThroughList(VerificationList &list, int source)
{
    for (int row = 0; row < list.q_show()->rowCount(); ++row)
        if (list.q_show()->idAt(row) == source)
            list.grid()->setCurrentIndex(list.q_show()->index(row, 0));
    int copy = 0;
    QTimer::singleShot(0, &list, [&copy] {
        auto *editor = qobject_cast<VerificationEditor *>(QApplication::activeModalWidget());
        if (!editor)
            return;
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        copy = editor->record().id();
    });
    list.CopyRecord();
    return copy;
}

void deleteThroughList(VerificationList &list, int id)
{
    QVERIFY(list.FindRecords());
    for (int row = 0; row < list.q_show()->rowCount(); ++row)
        if (list.q_show()->idAt(row) == id)
            list.grid()->setCurrentIndex(list.q_show()->index(row, 0));
    list.DeleteRecord();
}

// Exports the record into a shipped template through the "打印" menu and opens the file made.
bool exportInto(VerificationEditor &editor, const QString &name, XlsxTemplate *book)
{
    return installShippedTemplate(name) && printWithTemplate(editor, name)
           && book->open(ReportOutputFolder() + QLatin1Char('/') + editor.fieldText(QStringLiteral("zsbh")) + name);
}

} // namespace

// Every shipped binding of a barometer editor names a control the editor has (a grid binding
// a column it shows) and a cell inside the sheet; each module ships a record and a certificate.
class TestBarometerTemplates : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;

private slots:
    void init() { env = std::make_unique<TestEnv>(); }
    void cleanup() { env.reset(); }

    void bindingsFitTheEditor_data()
    {
        QTest::addColumn<bool>("digital");
        QTest::addColumn<QString>("templates");
        QTest::newRow("digital") << true << "数字式气压计检定记录.xlsx|数字式气压计检定证书.xlsx";
        QTest::newRow("aneroid") << false << "空盒气压表检定记录.xlsx|空盒气压表检定证书.xlsx";
    }
    void bindingsFitTheEditor()
    {
        QFETCH(bool, digital);
        QFETCH(QString, templates);
        const VerificationConfig config = digital ? QyjConfig() : KhqybConfig();
        VerificationEditor editor(config);
        editor.show();
        QSqlQuery q(dm->ADOC);
        QVERIFY(q.prepare(QStringLiteral("select bbname, lt1, lt2, lt3 from bb where fname=? order by bbname")));
        q.addBindValue(config.editorName);
        QVERIFY(q.exec());
        QStringList names;
        while (q.next()) {
            if (!names.contains(q.value(0).toString()))
                names << q.value(0).toString();
            const QString control = q.value(1).toString();
            QWidget *found = reportfields::FindComponent(&editor, control);
            QVERIFY2(found, qPrintable(control));
            if (auto *grid = qobject_cast<QTableWidget *>(found)) {
                const int column = q.value(3).toInt();
                QVERIFY2(column < grid->columnCount() && !grid->isColumnHidden(column), qPrintable(control));
            }
            int column = 0, row = 0;
            QVERIFY(reportfields::ParseBindingCell(q.value(2).toString(), &column, &row));
        }
        QCOMPARE(names.join(u'|'), templates);
    }
};

// --- digital barometer --------------------------------------------------------------------------------

using QyjRig = ModuleEditorRig<Tfmqyjbj>;

class TestQyjEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    VerificationConfig config = QyjConfig();

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        Hooks() = VerificationHooks();
        env->seam.documentsOpen = false;
    }
    void cleanup() { env.reset(); }

    // Another report format redraws the readings as the grid holds them: a reading typed since
    // the points were set is kept (drawn at the new format), a result emptied stays empty.
    void formatKeepsWhatTheGridHolds()
    {
        QyjRig rig(config, 0, 0);
        rig.set("lc0", "800");
        rig.set("lc1", "1060");
        rig.set("sfsj", "0.02级");
        rig.set("scz2", "0.00");
        acceptPointDialogWhenOpen([](PointDialog *) {});
        QTest::mouseClick(rig.part->pointsButton(), Qt::LeftButton);
        QTableWidget *grid = rig.part->readingGrid();
        QCOMPARE(grid->rowCount(), 9);
        typeRow(grid, 3, 1, {"1000.0", "1000.5", "1000.2", "1000.6", "1000.0", "1000.7", "1000.2", "1000.6"});
        typeRow(grid, 4, 1, {"860.25", "860.3", "860", "860.3", "860", "860.3", "860", "860.3"});
        for (int row = 5; row < 9; ++row)
            typeCell(grid, row, 0, "");
        rig.set("scz2", "0.000");
        QCOMPARE(rowTexts(grid, 3, {1, 2, 8}), QString("1000.000 1000.500 1000.600"));
        QCOMPARE(cellText(grid, 4, 1), QString("860.250"));
        QTest::mouseClick(rig.part->computeButton(), Qt::LeftButton);
        QVERIFY2(env->seam.infos.isEmpty(), qPrintable(env->seam.infos.join('|')));
        QVERIFY(!cellText(grid, 3, 13).isEmpty());
        typeCell(grid, 3, 13, "");
        rig.set("scz2", "0.0000");
        QCOMPARE(cellText(grid, 3, 13), QString());
        QCOMPARE(cellText(grid, 3, 1), QString("1000.0000"));
    }


    // Another report format only redraws: a reading typed finer than the new format stays as
    // typed (padded, never rounded), and 保存 right after keeps it; the results stay at the
    // decimals 误差计算 writes them in, so a record saved again holds them as a fresh
    // computation writes them. Each stored figure is what its readings give.
    void redrawKeepsReadingsAndResults()
    {
        int id = 0;
        {
            QyjRig rig(config, 0, 0);
            rig.set("lc0", "800");
            rig.set("lc1", "1060");
            rig.set("sfsj", "0.1级");
            rig.set("scz2", "0.000");
            acceptPointDialogWhenOpen([](PointDialog *) {});
            QTest::mouseClick(rig.part->pointsButton(), Qt::LeftButton);
            QTableWidget *grid = rig.part->readingGrid();
            typeRow(grid, 3, 1, {"1000.034", "1000.5", "1000.2", "1000.6", "1000.0", "1000.7", "1000.2", "1000.6"});
            for (int row = 4; row < 9; ++row)
                typeCell(grid, row, 0, "");
            QTest::mouseClick(rig.part->computeButton(), Qt::LeftButton);
            QVERIFY2(env->seam.infos.isEmpty(), qPrintable(env->seam.infos.join('|')));
            // (1000.034 + 1000.2 + 1000.0 + 1000.2) / 4 = 1000.1085 → 1000.11 at the result
            // format "0.00"; the corrections written 0 at it; rising (0.466 + 0.7) / 2 = 0.583.
            QCOMPARE(rowTexts(grid, 3, {1, 9, 10, 13}), QString("1000.034 1000.11 0.00 0.58"));
            rig.set("scz2", "0.0");
            QCOMPARE(rowTexts(grid, 3, {1, 2, 9, 13}), QString("1000.034 1000.5 1000.11 0.58"));
            rig.set("scz2", "0.0000");
            QCOMPARE(rowTexts(grid, 3, {1, 2, 9, 13}), QString("1000.0340 1000.5000 1000.11 0.58"));
            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QVERIFY2(rig.editor.result() == int(QDialog::Accepted), qPrintable(env->seam.infos.join('|')));
            id = rig.editor.record().id();
        }
        QCOMPARE(Scalar("select b11||'/'||bavg||'/'||qavg1 from szwd_qyj where fid=?", {id}).toString(),
                 QString("1000.0340/1000.11/0.58"));
        QCOMPARE(oracle::Disagreements(id), QStringList());
        // Opened again and saved: the results as 误差计算 writes them, not at the report format.
        {
            QyjRig rig(config, id, 1);
            QCOMPARE(rowTexts(rig.part->readingGrid(), 3, {1, 9, 13}), QString("1000.0340 1000.11 0.58"));
            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QCOMPARE(rig.editor.result(), int(QDialog::Accepted));
        }
        QCOMPARE(Scalar("select bavg||'/'||qavg||'/'||qhc from szwd_qyj where fid=?", {id}).toString(),
                 QString("1000.11/1000.60/0.10"));
    }

    // A reading changed after 误差计算 is refused by 保存 naming 误差计算; pressing it lets the
    // next 保存 through, and the stored figures are those of the readings.
    void changedReadingNamesTheComputation()
    {
        QyjRig rig(config, 0, 0);
        rig.set("lc0", "800");
        rig.set("lc1", "1060");
        rig.set("sfsj", "0.1级");
        acceptPointDialogWhenOpen([](PointDialog *) {});
        QTest::mouseClick(rig.part->pointsButton(), Qt::LeftButton);
        QTableWidget *grid = rig.part->readingGrid();
        typeRow(grid, 3, 1, {"1000.0", "1000.5", "1000.2", "1000.6", "1000.0", "1000.7", "1000.2", "1000.6"});
        for (int row = 4; row < 9; ++row)
            typeCell(grid, row, 0, "");
        QTest::mouseClick(rig.part->computeButton(), Qt::LeftButton);
        typeCell(grid, 3, 2, "1001.5");
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QVERIFY(rig.editor.isVisible());
        QCOMPARE(env->seam.infos.join('|'), QString("“常规检定”中的结果与现有的读数或字段不符，请先按“误差计算”重新计算，再保存！"));
        QTest::mouseClick(rig.part->computeButton(), Qt::LeftButton);
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QCOMPARE(rig.editor.result(), int(QDialog::Accepted));
        const int id = rig.editor.record().id();
        // Rising (1001.5 − 1000.0 + 0.7) / 2 = 1.1.
        QCOMPARE(Scalar("select qavg1 from szwd_qyj where fid=?", {id}).toString(), QString("1.10"));
        QCOMPARE(oracle::Disagreements(id), QStringList());
    }

    // The device type sets the basis text of a new record only.
    void basisFollowsDeviceType_data()
    {
        QTest::addColumn<int>("editMode");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("basis");
        QTest::newRow("new, own type") << 0 << "数字式气压计" << "《JJG 1084-2013 数字式气压计》";
        QTest::newRow("new, transmitter") << 0 << "压力变送器" << "《JJG 882-2015 压力变送器检定规程》";
        QTest::newRow("new, other text") << 0 << "气压表" << "《JJG 1084-2013 数字式气压计》";
        QTest::newRow("existing record") << 1 << "压力变送器" << "旧依据";
    }
    void basisFollowsDeviceType()
    {
        QFETCH(int, editMode);
        QFETCH(QString, type);
        QFETCH(QString, basis);
        int id = 0;
        if (editMode == 1) {
            QyjRig rig(config, 0, 0);
            rig.set("yjwj", "旧依据");
            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            id = rig.editor.record().id();
            QVERIFY(id > 0);
        }
        QyjRig rig(config, id, editMode);
        QCOMPARE(rig.get("yjwj"), editMode == 0 ? QString("《JJG 1084-2013 数字式气压计》") : QString("旧依据"));
        QCOMPARE(rig.get("jdff"), QString("数字式气压计"));
        rig.set("jdff", type);
        QCOMPARE(rig.get("yjwj"), basis);
    }

    // Each menu action opens its module's list, one window however often it is chosen.
    void menuOpensOneList_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("digital") << "act_ec_qyj" << "fmqyj" << "数字式气压计";
        QTest::newRow("aneroid") << "act_er_khqyb" << "Tfmkhqyb" << "空盒气压表和空盒气压计";
    }
    void menuOpensOneList()
    {
        QFETCH(QString, action);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        RegisterBarometerActions();
        const ActionRegistry::Handler open = ActionRegistry::instance().find(action);
        QVERIFY(open);
        open();
        open();
        QList<VerificationList *> lists;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *list = qobject_cast<VerificationList *>(w); list && list->objectName() == name)
                lists << list;
        QCOMPARE(lists.size(), 1);
        QCOMPARE(lists.first()->windowTitle(), caption);
        lists.first()->close();
    }

    // The earlier basis texts offered are those of the pressure-gauge records.
    void basisFromPressureRecords()
    {
        QString asked;
        Hooks().pickHistory = [&asked](int kind, const QString &recordKind, QWidget *) -> std::optional<QString> {
            asked = QString::number(kind) + u' ' + recordKind;
            return QStringLiteral("《JJG 49-2013》");
        };
        for (const VerificationConfig &module : {config, KhqybConfig()}) {
            VerificationEditor editor(module);
            editor.show();
            editor.pickAction(QStringLiteral("yjwj"))->trigger();
            QCOMPARE(asked, QString("1 压力检定"));
            QCOMPARE(editor.fieldText(QStringLiteral("yjwj")), QString("《JJG 49-2013》"));
        }
    }

    // An installation older than the module: the database lacks its table and bindings. The
    // program started on it makes the table, and a record saves with its rows.
    void savesOnAnOlderDatabase()
    {
        QVERIFY(dm->ExecSql(QStringLiteral("DROP TABLE szwd_qyj")));
        QVERIFY(dm->ExecSql(QStringLiteral("DELETE FROM bb WHERE fname = 'fmqyjbj'")));
        QVERIFY(env->startDataModule());
        QyjRig rig(config, 0, 0);
        rig.set("lc0", "800");
        rig.set("lc1", "1060");
        rig.set("sfsj", "0.02级");
        QTableWidget *grid = rig.part->readingGrid();
        typeCell(grid, 3, 0, "1");
        typeRow(grid, 3, 1, {"1000.0", "1000.5"});
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QVERIFY2(env->seam.infos.isEmpty(), qPrintable(env->seam.infos.join('|')));
        QCOMPARE(rig.editor.result(), int(QDialog::Accepted));
        QCOMPARE(Scalar("select b11 from szwd_qyj where fid=?", {rig.editor.record().id()}).toString(), QString("1000.0"));
    }

    // No class, or a class typed outside the list, stops with its message and writes nothing
    // (nothing is judged against ±0.0); a cleared serial cell is neither computed nor saved.
    void classAndRowsWithoutSerial()
    {
        QyjRig rig(config, 0, 0);
        rig.set("lc0", "800");
        rig.set("lc1", "1060");
        QTableWidget *grid = rig.part->readingGrid();
        QCOMPARE(grid->rowCount(), 4); // one empty data row
        QTest::mouseClick(rig.part->computeButton(), Qt::LeftButton);
        QCOMPARE(env->seam.infos, QStringList{"请选择准确度等级！"});
        QVERIFY(rig.get("fbl").isEmpty());
        rig.set("sfsj", "0.3级");
        QTest::mouseClick(rig.part->computeButton(), Qt::LeftButton);
        QCOMPARE(env->seam.infos, (QStringList{"请选择准确度等级！", "请选择准确度等级！"}));
        QVERIFY(rig.get("fbl").isEmpty());
        rig.set("sfsj", "0.03级");
        typeRow(grid, 3, 1, {"1", "2"}); // readings, but no serial number
        QTest::mouseClick(rig.part->computeButton(), Qt::LeftButton);
        QCOMPARE(env->seam.infos.size(), 2);
        QCOMPARE(rig.get("fbl"), QString("±0.3"));
        QCOMPARE(rig.get("scz0"), QString("0.00"));
        QVERIFY(cellText(grid, 3, 9).isEmpty());
        QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
        QCOMPARE(Scalar("select count(*) from szwd_qyj where fid=?", {rig.editor.record().id()}).toInt(), 0);
    }

    // 800 to 1060 hPa, class 0.02级: six points from the dialog, two points read, the others
    // dropped; computed, saved, reopened in another format, exported, copied and deleted.
    void userPath()
    {
        VerificationList list(config);
        list.setAttribute(Qt::WA_DeleteOnClose, false);
        list.show();
        int id = 0;
        {
            QyjRig rig(config, 0, 0);
            rig.set("sbmc", "数字式气压计");
            rig.set("xhgg", "DPI-740");
            rig.set("wtdw", "某气象站");
            rig.set("lc0", "800");
            rig.set("lc1", "1060");
            rig.set("sfsj", "0.02级");
            rig.set("scz2", "0.00");
            QCOMPARE(rig.get("lc"), QString("(800～1060)hPa"));
            QCOMPARE(rig.get("lcdw"), QString("hPa"));
            QCOMPARE(rig.get("scz9"), QString("合格"));
            QCOMPARE(comboItems(rig.editor.verdictBox()), (QStringList{"符合0.02级 ", "不符合0.02级 ", "合格", "不合格"}));

            acceptPointDialogWhenOpen([](PointDialog *dialog) { QCOMPARE(dialog->PointCount(), 6); });
            QTest::mouseClick(rig.part->pointsButton(), Qt::LeftButton);
            QTableWidget *grid = rig.part->readingGrid();
            QCOMPARE(grid->rowCount(), 9);
            QCOMPARE(cellText(grid, 0, 1), QString("        第一次压力循环 hPa"));
            QVERIFY(grid->isColumnHidden(19));
            QStringList points, starts;
            for (int row = 3; row < 9; ++row) {
                points << cellText(grid, row, 19);
                starts << cellText(grid, row, 1);
            }
            QCOMPARE(points.join(u' '), QString("800.00 860.00 910.00 960.00 1010.00 1060.00"));
            QCOMPARE(starts, points);

            // Point 1: the worked example (rising errors 0.3 and 0.5, mean 0.40; falling 0.2
            // twice; hysteresis 0.1; qwc 0.40). Point 2: readings equal, corrections blank.
            typeRow(grid, 3, 1, {"1000.0", "1000.5", "1000.2", "1000.6", "1000.0", "1000.7", "1000.2", "1000.6"});
            // Enter went on along the row.
            QCOMPARE(grid->currentColumn(), 9);
            typeCell(grid, 3, 10, "0.1");
            typeCell(grid, 3, 12, "-0.1");
            typeRow(grid, 4, 1, {"860", "860.3", "860", "860.3", "860", "860.3", "860", "860.3"});
            typeCell(grid, 4, 17, "0.05");
            for (int row = 5; row < 9; ++row)
                typeCell(grid, row, 0, "");
            QTest::mouseClick(rig.part->computeButton(), Qt::LeftButton);
            QVERIFY2(env->seam.infos.isEmpty(), qPrintable(env->seam.infos.join('|')));
            const QList<int> computed{9, 10, 11, 12, 13, 14, 15, 16};
            QCOMPARE(rowTexts(grid, 3, computed), QString("1000.10 0.1 1000.60 -0.1 0.40 0.20 0.10 0.40"));
            QCOMPARE(rowTexts(grid, 4, computed), QString("860.00 0.00 860.30 0.00 0.30 0.30 0.00 0.30"));
            QCOMPARE(rig.get("fbl"), QString("±0.2"));
            QCOMPARE(rig.get("scz0"), QString("0.10"));
            rig.set("sz6", "0.03");
            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QCOMPARE(rig.editor.result(), int(QDialog::Accepted));
            id = rig.editor.record().id();
        }
        QVERIFY(id > 0);
        QSqlQuery q(dm->ADOC);
        QVERIFY(q.exec(QStringLiteral("select bzz, b11, q22, bc, qc, qavg1, qhc, qwc, qwdx from szwd_qyj where fid=%1 "
                                      "order by id").arg(id)));
        QStringList stored;
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < 9; ++c)
                row << q.value(c).toString();
            stored << row.join(u'/');
        }
        QCOMPARE(stored, (QStringList{"800.00/1000.0/1000.6/0.1/-0.1/0.40/0.10/0.40/",
                                      "860.00/860/860.3/0.00/0.00/0.30/0.00/0.30/0.05"}));
        QCOMPARE(Scalar("select fbl||'/'||scz0||'/'||sz6||'/'||lc||'/'||djlx from szwd where id=?", {id}).toString(),
                 QString("±0.2/0.10/0.03/(800～1060)hPa/数字式气压计"));

        // Reopened: the rows in their order; another report format redraws them.
        {
            QyjRig rig(config, id, 1);
            QTableWidget *grid = rig.part->readingGrid();
            QCOMPARE(grid->rowCount(), 5);
            QCOMPARE(rowTexts(grid, 3, {0, 1, 13, 19}), QString("1 1000.00 0.40 800.00"));
            QCOMPARE(rowTexts(grid, 4, {0, 1, 17}), QString("2 860.00 0.05"));
            rig.set("scz2", "0.000");
            // The readings and the points at the new format; the results as 误差计算 writes them.
            QCOMPARE(rowTexts(grid, 3, {1, 9, 13, 19}), QString("1000.000 1000.10 0.40 800.000"));

            // The record and the certificate, read back.
            XlsxTemplate record;
            QVERIFY(exportInto(rig.editor, QStringLiteral("数字式气压计检定记录.xlsx"), &record));
            QCOMPARE(record.cellText(1, 17), QString("1000.000"));
            QCOMPARE(record.cellText(13, 17), QString("0.40"));
            QCOMPARE(record.cellText(16, 18), QString("0.30"));
            QCOMPARE(record.cellText(3, 23), QString("±0.2"));
            QCOMPARE(record.cellText(10, 23), QString("0.10"));
            QCOMPARE(record.cellText(11, 4), QString("(800～1060)hPa"));
            XlsxTemplate certificate;
            QVERIFY(exportInto(rig.editor, QStringLiteral("数字式气压计检定证书.xlsx"), &certificate));
            QCOMPARE(certificate.cellText(2, 9), QString("《JJG 1084-2013 数字式气压计》"));
            QSqlQuery at(dm->ADOC);
            QVERIFY(at.exec(QStringLiteral("select lt2 from bb where fname='fmqyjbj' and lt1='RzDBMemo2' "
                                           "and bbname='数字式气压计检定证书.xlsx'")));
            QVERIFY(at.next());
            const QStringList cell = at.value(0).toString().split(u'|');
            const int column = cell.at(0).toInt(), row = cell.at(1).toInt();
            QCOMPARE(certificate.cellText(column - 1, row - 1), QString("以下空白"));
        }

        // Copy through the list: new numbers, the readings carried; deleting the source leaves
        // no reading rows of it and keeps the copy's.
        QVERIFY(list.FindRecords());
        const int copy = copyThroughList(list, id);
        QVERIFY(copy > 0 && copy != id);
        QCOMPARE(Scalar("select count(*) from szwd_qyj where fid=?", {copy}).toInt(), 2);
        QVERIFY(Scalar("select zsbh from szwd where id=?", {copy}) != Scalar("select zsbh from szwd where id=?", {id}));
        deleteThroughList(list, id);
        QCOMPARE(env->seam.infos.last(), QString("删除成功！"));
        QCOMPARE(Scalar("select count(*) from szwd_qyj where fid=?", {id}).toInt(), 0);
        QCOMPARE(Scalar("select count(*) from szwd where id=?", {id}).toInt(), 0);
        QCOMPARE(Scalar("select count(*) from szwd_qyj where fid=?", {copy}).toInt(), 2);
    }
};

// --- aneroid barometer ----------------------------------------------------------------------------------

using KhqybRig = ModuleEditorRig<Tfmkhqybbj>;

class TestKhqybEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    VerificationConfig config = KhqybConfig();

    static void describe(KhqybRig &rig, const QString &kind, const QString &upper)
    {
        rig.set("sbmc", "空盒气压表");
        rig.set("xhgg", "DYM3");
        rig.set("lc0", "800");
        rig.set("lc1", upper);
        rig.set("scz6", kind);
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        Hooks() = VerificationHooks();
        env->seam.documentsOpen = false;
    }
    void cleanup() { env.reset(); }

    // The designer offers the fields of the pages, both grids' columns, and the insulation
    // and tightness fields of the panel that is never shown.
    void designerOffersTheFields()
    {
        KhqybRig rig(config, 0, 0);
        ReportDesign design(&rig.editor);
        QStringList offered;
        for (const FieldEntry &entry : design.FieldList())
            offered << entry.field.ControlName << entry.field.ControlName + u':' + entry.field.Detail;
        for (const char *expected : {"RzDBEdit38", "RzDBEdit39", "RzDBEdit35:合格", "RzDBEdit10", "RzDBComboBox8",
                                     "RzDBComboBox6", "advs4:5", "advs1:8"})
            QVERIFY2(offered.contains(QString::fromUtf8(expected)), expected);
        QCOMPARE(rig.get("scz9"), QString("合格"));
        QCOMPARE(rig.get("jydz"), QString(">20MΩ"));
        QVERIFY(!rig.editor.control("scz9")->isVisible());
    }


    // 温系计算, then the range changed (a new record, and one opened again): the coefficient is
    // what the readings give whatever the range, so 保存 goes through at once; a temperature
    // changed after it is refused naming 温系计算, the errors then naming 误差计算, and pressing
    // each as named lets 保存 through with every figure the readings give.
    void rangeAfterCoefficient()
    {
        int id = 0;
        {
            KhqybRig rig(config, 0, 0);
            describe(rig, "空盒气压表", "990");
            QTableWidget *coefficient = rig.part->coefficientGrid();
            typeRow(coefficient, 2, 1, {"0.3", "1000", "30", "1001"});
            typeRow(coefficient, 3, 1, {"0.3", "1000", "-10", "998.5"});
            QTest::mouseClick(rig.part->button(Tfmkhqybbj::Coefficient, TestPages::Compute), Qt::LeftButton);
            rig.set("lc1", "1060");
            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QVERIFY2(rig.editor.result() == int(QDialog::Accepted), qPrintable(env->seam.infos.join('|')));
            id = rig.editor.record().id();
        }
        QCOMPARE(Scalar("select lc1||'/'||fbl from szwd where id=?", {id}).toString(), QString("1060/-0.06"));
        {
            KhqybRig rig(config, id, 1);
            rig.set("lc1", "1050");
            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QVERIFY2(rig.editor.result() == int(QDialog::Accepted), qPrintable(env->seam.infos.join('|')));
        }
        {
            KhqybRig rig(config, id, 1);
            rig.part->intervalBox()->setCurrentText("50");
            QTest::mouseClick(rig.part->button(Tfmkhqybbj::Indication, TestPages::Points), Qt::LeftButton);
            QTableWidget *grid = rig.part->indicationGrid();
            for (int row = 2; row < grid->rowCount(); ++row)
                typeCell(grid, row, 1, "0.2"), typeRow(grid, row, 3, {"20", "849"});
            QTest::mouseClick(rig.part->button(Tfmkhqybbj::Indication, TestPages::Compute), Qt::LeftButton);
            // The second temperature read again: Δp2 − Δp1 = 2.5 over −30 → −0.0833 → −0.08.
            typeCell(rig.part->coefficientGrid(), 3, 3, "0");
            QStringList said;
            for (int attempt = 0; attempt < 4 && rig.editor.isVisible(); ++attempt) {
                env->seam.infos.clear();
                QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
                if (!rig.editor.isVisible())
                    break;
                said << env->seam.infos.join('|');
                const bool coefficientNamed = said.last().contains(QStringLiteral("“温系计算”"));
                QTest::mouseClick(rig.part->button(coefficientNamed ? Tfmkhqybbj::Coefficient : Tfmkhqybbj::Indication,
                                                   TestPages::Compute),
                                  Qt::LeftButton);
            }
            QCOMPARE(said, (QStringList{"“温度系数”中的结果与现有的读数或字段不符，请先按“温系计算”重新计算，再保存！",
                                        "“示值检定”中的结果与现有的读数或字段不符，请先按“误差计算”重新计算，再保存！"}));
            QCOMPARE(rig.editor.result(), int(QDialog::Accepted));
        }
        // 20 × −0.08 = −1.6: 850.2 − (849 − 1.6) = 2.8.
        QCOMPARE(Scalar("select fbl from szwd where id=?", {id}).toString(), QString("-0.08"));
        QCOMPARE(Scalar("select xz41 from szwd_subyljd1 where fid=? order by id limit 1", {id}).toString(), QString("2.80"));
        QCOMPARE(oracle::Disagreements(id), QStringList());
    }

    // A refused point setting says why, shows the page to mend and loses nothing: the points
    // and readings on screen stay.
    void refusedPointsLoseNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("firstPage");
        QTest::newRow("no kind") << "" << "990" << "请选择设备类型!" << true;
        QTest::newRow("no step") << "空盒气压表" << "990" << "请选择间隔点！" << false;
        QTest::newRow("no upper limit") << "空盒气压表" << "" << "请输入正确的量程下限和上限，以及量程单位" << true;
        QTest::newRow("no number") << "空盒气压计" << "99O" << "“量程上限”中的“99O”不是有效的数字！" << true;
    }
    void refusedPointsLoseNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, upper);
        QFETCH(QString, message);
        QFETCH(bool, firstPage);
        KhqybRig rig(config, 0, 0);
        describe(rig, kind, upper);
        QTableWidget *grid = rig.part->indicationGrid();
        typeRow(grid, 2, 0, {"900", "0.1"});
        QTest::mouseClick(rig.part->button(Tfmkhqybbj::Indication, TestPages::Points), Qt::LeftButton);
        QCOMPARE(env->seam.infos, QStringList{message});
        QVERIFY(env->seam.questions.isEmpty());
        QCOMPARE(rig.editor.pages()->currentIndex() == 0, firstPage);
        QCOMPARE(cellText(grid, 2, 0) + u' ' + cellText(grid, 2, 1), QString("900 0.1"));
    }

    // The instrument kind chooses the points; a barograph has no step to choose.
    void pointsByKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("points");
        QTest::newRow("barograph above 960") << "空盒气压计" << "1060" << "" << "960.00 990.00 1010.00 1030.00 1050.00";
        QTest::newRow("barograph at 960") << "空盒气压计" << "960" << "" << "870.00 900.00 920.00 940.00 960.00";
        QTest::newRow("barometer step 50") << "空盒气压表" << "1005" << "50" << "850.00 900.00 950.00 1000.00 1005.00";
        QTest::newRow("barometer step 30") << "空盒气压表" << "1050" << "30"
                                           << "830.00 860.00 890.00 920.00 950.00 980.00 1010.00 1040.00 1050.00";
    }
    void pointsByKind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, upper);
        QFETCH(QString, step);
        QFETCH(QString, points);
        KhqybRig rig(config, 0, 0);
        describe(rig, kind, upper);
        QCOMPARE(rig.part->intervalShown(), kind != QStringLiteral("空盒气压计"));
        if (!step.isEmpty())
            rig.part->intervalBox()->setCurrentText(step);
        QTest::mouseClick(rig.part->button(Tfmkhqybbj::Indication, TestPages::Points), Qt::LeftButton);
        QVERIFY2(env->seam.infos.isEmpty(), qPrintable(env->seam.infos.join('|')));
        QTableWidget *grid = rig.part->indicationGrid();
        QStringList shown;
        for (int row = 2; row < grid->rowCount(); ++row)
            shown << cellText(grid, row, 0);
        QCOMPARE(shown.join(u' '), points);
    }

    // A barometer of 800 to 990 hPa, step 50: the temperature test (the worked example:
    // Δp −0.70 and 1.80, t2 − t1 −40, Δp2 − Δp1 2.50, k = 2.5 / −40 = −0.0625 → −0.06), the four
    // points read and computed with k = −0.06, saved, reopened, points set again, exported,
    // copied and deleted.
    void userPath()
    {
        VerificationList list(config);
        list.setAttribute(Qt::WA_DeleteOnClose, false);
        list.show();
        int id = 0;
        {
            KhqybRig rig(config, 0, 0);
            describe(rig, "空盒气压表", "990");
            QCOMPARE(rig.get("yjwj"), QString("《JJG 272-2007 空盒气压表和空盒气压计》"));
            QCOMPARE(rig.get("lc"), QString("(800～990)hPa"));
            QCOMPARE(rig.get("jdff"), QString("空盒气压表/计"));
            QCOMPARE(comboItems(rig.editor.verdictBox()), (QStringList{"符合要求", "不符合要求", "合格", "不合格"}));

            // The indication test needs the coefficient first.
            QTest::mouseClick(rig.part->button(Tfmkhqybbj::Indication, TestPages::Compute), Qt::LeftButton);
            QCOMPARE(env->seam.infos, QStringList{"请先检定温度系数！"});
            env->seam.infos.clear();

            // The rows typed without 指示值, which the coefficient does not read.
            QTableWidget *coefficient = rig.part->coefficientGrid();
            QCOMPARE(coefficient->rowCount(), 4);
            typeRow(coefficient, 2, 1, {"0.3", "1000", "30", "1001"});
            typeRow(coefficient, 3, 1, {"0.3", "1000", "-10", "998.5"});
            QTest::mouseClick(rig.part->button(Tfmkhqybbj::Coefficient, TestPages::Compute), Qt::LeftButton);
            QVERIFY2(env->seam.infos.isEmpty(), qPrintable(env->seam.infos.join('|')));
            QCOMPARE(cellText(coefficient, 2, 5) + u' ' + cellText(coefficient, 3, 5), QString("-0.70 1.80"));
            QCOMPARE(rig.get("sz6") + u' ' + rig.get("scz0") + u' ' + rig.get("fbl"), QString("-40.00 2.50 -0.06"));

            rig.part->intervalBox()->setCurrentText("50");
            QTest::mouseClick(rig.part->button(Tfmkhqybbj::Indication, TestPages::Points), Qt::LeftButton);
            QTableWidget *grid = rig.part->indicationGrid();
            QCOMPARE(grid->rowCount(), 6);
            // 气压值 p0 + c; t × k; r + t × k; (p0 + c) − (r + t × k):
            // 850: 850.2, −1.2, 849 − 1.2 = 847.8, 2.4;  900: 900.1, −1.5, 901 − 1.5 = 899.5, 0.6;
            // 950: 950, −0.6, 950.5 − 0.6 = 949.9, 0.1;  990: 989.9, 0 × k = 0, 989.7, 0.2.
            typeCell(grid, 2, 1, "0.2"), typeRow(grid, 2, 3, {"20", "849"});
            typeCell(grid, 3, 1, "0.1"), typeRow(grid, 3, 3, {"25", "901"});
            typeCell(grid, 4, 1, "0"), typeRow(grid, 4, 3, {"10", "950.5"});
            typeCell(grid, 5, 1, "-0.1"), typeRow(grid, 5, 3, {"0", "989.7"});
            typeCell(grid, 5, 8, "0.15");
            // A reading typed with a letter O or full-width digits is refused by 保存 in the
            // computation's words, at its cell, nothing saved; typed again, it computes below.
            const int records = Scalar("select count(*) from szwd").toInt();
            for (const QString typed : {QStringLiteral("9O1"), QStringLiteral("９０１")}) {
                typeCell(grid, 3, 4, typed);
                // A field of the page last typed into: the cell to correct takes the keyboard.
                rig.editor.control("sfsj")->setFocus();
                rig.editor.pages()->setCurrentIndex(0);
                QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
                QVERIFY(rig.editor.isVisible());
                QCOMPARE(env->seam.infos, QStringList{QStringLiteral("示值检定第2行的“气压示值”中的“") + typed
                                                      + QStringLiteral("”不是有效的数字！")});
                QCOMPARE(rig.editor.pages()->currentWidget(), grid->parentWidget());
                QCOMPARE(grid->currentRow(), 3);
                QCOMPARE(grid->currentColumn(), 4);
                QCOMPARE(rig.editor.focusWidget(), grid);
                QCOMPARE(Scalar("select count(*) from szwd").toInt(), records);
                env->seam.infos.clear();
            }
            typeCell(grid, 3, 4, "901");
            QTest::mouseClick(rig.part->button(Tfmkhqybbj::Indication, TestPages::Compute), Qt::LeftButton);
            QVERIFY2(env->seam.infos.isEmpty(), qPrintable(env->seam.infos.join('|')));
            const QList<int> computed{2, 5, 6, 7};
            QCOMPARE(rowTexts(grid, 2, computed), QString("850.20 -1.20 847.80 2.40"));
            QCOMPARE(rowTexts(grid, 3, computed), QString("900.10 -1.50 899.50 0.60"));
            QCOMPARE(rowTexts(grid, 4, computed), QString("950.00 -0.60 949.90 0.10"));
            QCOMPARE(rowTexts(grid, 5, computed), QString("989.90 0.00 989.70 0.20"));
            QCOMPARE(cellText(grid, 5, 8), QString("0.15"));
            rig.set("sfsj", "合格");
            QTest::mouseClick(rig.editor.saveButton(), Qt::LeftButton);
            QCOMPARE(rig.editor.result(), int(QDialog::Accepted));
            id = rig.editor.record().id();
        }
        QVERIFY(id > 0);
        QCOMPARE(Scalar("select group_concat(bzz||'/'||xz12||'/'||xz41, ' ') from (select * from szwd_subyljd1 "
                        "where fid=? order by id)", {id}).toString(),
                 QString("850.00/850.20/2.40 900.00/900.10/0.60 950.00/950.00/0.10 990.00/989.90/0.20"));
        QCOMPARE(Scalar("select group_concat(coalesce(bzz, '')||'/'||xz121||'/'||xz131, ' ') from (select * from "
                        "szwd_subyljd4 where fid=? order by id)", {id}).toString(),
                 QString("/30/-0.70 /-10/1.80"));
        QCOMPARE(Scalar("select fbl||'/'||sz6||'/'||scz0||'/'||scz6||'/'||bcfs||'/'||sfsj from szwd where id=?", {id})
                     .toString(),
                 QString("-0.06/-40.00/2.50/空盒气压表/50/合格"));

        {
            KhqybRig rig(config, id, 1);
            QTableWidget *grid = rig.part->indicationGrid();
            QCOMPARE(rowTexts(grid, 3, {0, 1, 4, 7}), QString("900.00 0.10 901.00 0.60"));
            QCOMPARE(cellText(rig.part->coefficientGrid(), 3, 3), QString("-10.00"));

            // The record read back: the temperature rows from row 16, the points from row 22.
            XlsxTemplate record;
            QVERIFY(exportInto(rig.editor, QStringLiteral("空盒气压表检定记录.xlsx"), &record));
            QCOMPARE(record.cellText(5, 16) + u' ' + record.cellText(5, 17), QString("-0.70 1.80"));
            QCOMPARE(record.cellText(5, 18), QString("-0.06"));
            QCOMPARE(record.cellText(0, 22) + u' ' + record.cellText(7, 25), QString("850.00 0.20"));
            QCOMPARE(record.cellText(8, 25), QString("0.15"));
            QCOMPARE(record.cellText(2, 36), QString("合格"));
            XlsxTemplate certificate;
            QVERIFY(exportInto(rig.editor, QStringLiteral("空盒气压表检定证书.xlsx"), &certificate));
            QCOMPARE(certificate.cellText(2, 9), QString("《JJG 272-2007 空盒气压表和空盒气压计》"));

            // Equal temperatures: the differences are written and there is no coefficient, so
            // none of other readings stands beside them (误差计算 then asks for one); the
            // operator is told why.
            env->seam.infos.clear();
            typeCell(rig.part->coefficientGrid(), 3, 3, "30");
            QTest::mouseClick(rig.part->button(Tfmkhqybbj::Coefficient, TestPages::Compute), Qt::LeftButton);
            QCOMPARE(env->seam.infos, QStringList{"两次温度值相同，无法计算温度系数，请检查温度值！"});
            QCOMPARE(rig.get("sz6") + u' ' + rig.get("scz0") + u'|' + rig.get("fbl"), QString("0.00 2.50|"));
            QCOMPARE(cellText(rig.part->coefficientGrid(), 3, 5), QString("1.80"));
            env->seam.infos.clear();
            QTest::mouseClick(rig.part->button(Tfmkhqybbj::Indication, TestPages::Compute), Qt::LeftButton);
            QCOMPARE(env->seam.infos, QStringList{"请先检定温度系数！"});
            env->seam.infos.clear();

            // Setting the points again over readings asks first: no keeps everything, yes
            // clears the readings with the old points.
            env->seam.answers.enqueue(false);
            QTest::mouseClick(rig.part->button(Tfmkhqybbj::Indication, TestPages::Points), Qt::LeftButton);
            QCOMPARE(env->seam.questions.size(), 1);
            // A new step sets no points and leaves the typed readings on screen.
            rig.part->intervalBox()->setCurrentText("30");
            QCOMPARE(cellText(grid, 3, 4), QString("901.00"));
            QVERIFY(env->seam.infos.isEmpty());
            env->seam.answers.enqueue(true);
            QTest::mouseClick(rig.part->button(Tfmkhqybbj::Indication, TestPages::Points), Qt::LeftButton);
            QCOMPARE(env->seam.questions.size(), 2);
            QCOMPARE(grid->rowCount(), 2 + 7); // 830 ... 980, 990
            QCOMPARE(cellText(grid, 3, 0), QString("860.00"));
            for (int c = 1; c < 9; ++c)
                QVERIFY(cellText(grid, 3, c).isEmpty());
            rig.editor.CancelRecord();
        }

        QVERIFY(list.FindRecords());
        const int copy = copyThroughList(list, id);
        QVERIFY(copy > 0 && copy != id);
        QCOMPARE(Scalar("select count(*) from szwd_subyljd1 where fid=?", {copy}).toInt(), 4);
        QCOMPARE(Scalar("select count(*) from szwd_subyljd4 where fid=?", {copy}).toInt(), 2);
        deleteThroughList(list, id);
        QCOMPARE(env->seam.infos.last(), QString("删除成功！"));
        for (const char *table : {"szwd_subyljd1", "szwd_subyljd4", "szwd_sub2", "szwd_bzj"})
            QCOMPARE(Scalar(QStringLiteral("select count(*) from %1 where fid=?").arg(QLatin1String(table)), {id}).toInt(), 0);
        QCOMPARE(Scalar("select count(*) from szwd_subyljd1 where fid=?", {copy}).toInt(), 4);
    }
};

QK_TEST(TestBarometerTemplates)
QK_TEST(TestQyjEditor)
QK_TEST(TestKhqybEditor)
#include "test_barometer_editors.moc"
