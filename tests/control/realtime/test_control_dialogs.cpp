// The small windows of the control area through what a user does: the module picker, the
// reading-log viewer with its counter and "清空", and the chart with its bitmap export and
// the channel chooser.
#include "channel_chooser.h"
#include "chart_window.h"
#include "dblink.h"
#include "modal_step.h"
#include "task_module_picker.h"
#include "reading_log_viewer.h"
#include "calibrator_state.h"
#include "test_env.h"
#include "test_registry.h"
#include "xlsx_book.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {
// Builds one row per reading by walking the field list in its own order, so a text lands in the
// right column wherever its field stands. Fields not named here get an empty text, and so does
// "f2" once switches runs out. With readings {"1.5", "断开"} the second row has "断开" in "f" and a
// time ending in 10:00:01:000; the single digit put after the 0 keeps the times well formed for up
// to ten readings.
void fillLog(QStandardItemModel *log, const QStringList &readings, const QStringList &switches = {})
{
    const QStringList fields = Tdm::ReadingLogFields();
    for (int i = 0; i < readings.size(); ++i) {
        QList<QStandardItem *> row;
        for (const QString &field : fields) {
            QString text;
            if (field == QLatin1String("f"))
                text = readings.at(i);
            else if (field == QLatin1String("dw"))
                text = QStringLiteral("V");
            else if (field == QLatin1String("sj"))
                text = QStringLiteral("2026-12-16 10:00:0%1:000").arg(i);
            else if (field == QLatin1String("f2") && i < switches.size())
                text = switches.at(i);
            // An unfilled field still gets an item, because a skipped one would shift the later
            // texts one column to the left.
            row << new QStandardItem(text);
        }
        // The model takes ownership of the items, so nothing here frees them.
        log->appendRow(row);
    }
}
} // namespace

class TestControlDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void viewerCountsAndClears()
    {
        TestEnv env;
        QStandardItemModel *log = dm->rmcl(2);
        fillLog(log, {"1", "2", "3", "4", "5"});
        Tfmsjjl viewer(log);
        viewer.show();
        QCOMPARE(viewer.lbl->text(), QStringLiteral("当前:1/总计：5"));
        QCOMPARE(viewer.DBGridEh1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("时间"));
        QCOMPARE(viewer.DBGridEh1->model()->index(2, 1).data().toString(), QStringLiteral("3"));
        QVERIFY(viewer.DBGridEh1->isColumnHidden(2)); // "CH1" only with the switch columns
        // Model rows count from 0, so row 3 is the fourth record and the counter has to read 4.
        viewer.DBGridEh1->setCurrentIndex(viewer.DBGridEh1->model()->index(3, 0));
        QCOMPARE(viewer.lbl->text(), QStringLiteral("当前:4/总计：5"));
        QTest::mouseClick(viewer.ToolButton13, Qt::LeftButton);
        // Clearing empties the log model itself, not just the grid's view of it.
        QCOMPARE(log->rowCount(), 0);
        QCOMPARE(viewer.lbl->text(), QStringLiteral("当前:0/总计：0"));
    }

    void exportKeepsTheGridsColumns()
    {
        TestEnv env;
        QStandardItemModel *log = dm->rmcl(3);
        fillLog(log, {"1.5", "断开"});
        Tfmsjjl viewer(log);
        viewer.show();
        // The file name and the answer are queued before the click, since the export asks for both
        // while the click is still being handled.
        env.seam.fileNames.enqueue(env.path("log"));
        env.seam.answers.enqueue(false); // do not open it
        QTest::mouseClick(viewer.actok, Qt::LeftButton);
        QVector<QStringList> rows;
        QVERIFY(ReadXlsxSheet(env.path("log.xlsx"), 0, &rows));
        // Sheet row 0 is the heading and row 2 the second reading. Comparing whole rows also
        // proves that the hidden switch columns stay out, and a missing row comes back from
        // value() as an empty list, which fails the comparison.
        QCOMPARE(rows.value(0), (QStringList{"时间", "数据", "单位"}));
        QCOMPARE(rows.value(2), (QStringList{"2026-12-16 10:00:01:000", "断开", "V"}));
    }

    void chartOfReadingsExportsBitmap_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("name without extension") << "abc" << "abc.bmp";
        QTest::newRow("existing bitmap chosen") << "old.bmp" << "old.bmp";
    }
    void chartOfReadingsExportsBitmap()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        TestEnv env;
        QStandardItemModel *log = dm->rmcl(1);
        fillLog(log, {"1.5", "断开", "2.5", "超量程"});
        Tfmsjjl viewer(log);
        viewer.show();
        env.seam.fileNames.enqueue(env.path(typed));
        // -1 cannot be a point count, so a chart that did not open is told apart from an empty
        // one.
        int points = -1;
        // Armed before the click on the viewer, because that click returns only after the modal
        // chart has closed.
        onNextModal([&points](QWidget *modal) {
            auto *chart = qobject_cast<TFmtbcx *>(modal);
            if (!chart) {
                modal->close();
                return;
            }
            points = int(chart->series->count());
            QTest::mouseClick(chart->CheckBox1, Qt::LeftButton);
            QVERIFY(chart->series->pointLabelsVisible());
            QTest::mouseClick(chart->actsave, Qt::LeftButton);
            QTest::mouseClick(chart->Actcancel, Qt::LeftButton);
        }, &viewer);
        // No switch columns: the reading column is charted at once, without the chooser.
        QTest::mouseClick(viewer.ToolButton15, Qt::LeftButton);
        // Of the four readings "1.5" and "2.5" are numbers; "断开" and "超量程" give no point.
        QCOMPARE(points, 2);
        QVERIFY(QFileInfo(env.path(written)).size() > 0);
        QVERIFY(!QFileInfo::exists(env.path(written + ".bmp")));
    }

    void switchColumnsGoThroughTheChooser()
    {
        TestEnv env;
        QStandardItemModel *log = dm->rmcl(7);
        fillLog(log, {"0101", "0110", "1111"}, {"1", "0", "1"});
        Tfmsjjl viewer(log);
        viewer.SwitchColumns = true;
        viewer.show();
        QVERIFY(!viewer.DBGridEh1->isColumnHidden(2));
        // "CH1" is column 2, so channel n stands in column n + 1 and "CH16" in column 17.
        QCOMPARE(viewer.DBGridEh1->model()->headerData(17, Qt::Horizontal).toString(), QStringLiteral("CH16"));
        QList<QPointF> charted;
        onNextModal([&charted, &viewer](QWidget *modal) {
            auto *chooser = qobject_cast<Tfmchsel *>(modal);
            if (!chooser) {
                modal->close();
                return;
            }
            QTest::mouseClick(chooser->RzBitBtn1, Qt::LeftButton); // nothing chosen yet
            chooser->items.at(1)->setChecked(true);
            // The chart opens from inside the chooser, so its step is armed here, before the
            // confirming click.
            onNextModal([&charted](QWidget *chartWindow) {
                if (auto *chart = qobject_cast<TFmtbcx *>(chartWindow))
                    charted = chart->series->points();
                chartWindow->close();
            }, chooser);
            QTest::mouseClick(chooser->RzBitBtn1, Qt::LeftButton);
        }, &viewer);
        QTest::mouseClick(viewer.ToolButton15, Qt::LeftButton);
        QCOMPARE(env.seam.infos, QStringList{"请选择有效的通道！"});
        // x is the record's number from 1. y comes from "f2" ("1", "0", "1") and not from readings
        // such as "0101".
        QCOMPARE(charted, (QList<QPointF>{QPointF(1, 1), QPointF(2, 0), QPointF(3, 1)}));
    }

    void pickerEnablesByRole_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("enabledEntry"); // the only one, from 0
        QTest::newRow("026 measurement") << "026" << 2 << "测量模块选择" << 4 << 1;
        QTest::newRow("026 output") << "026" << 1 << "输出模块选择" << 4 << 0;
        QTest::newRow("096 measurement") << "096" << 2 << "测量模块选择" << 12 << 1;
    }
    void pickerEnablesByRole()
    {
        QFETCH(QString, model);
        QFETCH(int, role);
        QFETCH(QString, title);
        QFETCH(int, entries);
        QFETCH(int, enabledEntry);
        TestEnv env;
        TBjb &link = *dm->Link;
        link.ModelCode = model;
        // The "096" model numbers its module kinds in steps of 16, so the two modules get 16 and
        // 32 there and 1 and 2 on "026".
        const int unit = model == QLatin1String("096") ? 16 : 1;
        // A module left over on the shared link could enable a further entry, so all twelve are
        // blanked before two are set.
        for (int n = 1; n <= 12; ++n)
            link.Module(n) = Ttd{};
        link.Module(1).Id = QStringLiteral("A0001");
        link.Module(1).Kind = unit;
        link.Module(2).Id = QStringLiteral("B0002");
        link.Module(2).Kind = 2 * unit;
        Tfmmksel picker(link);
        picker.ModuleRole = role;
        picker.show();
        QCOMPARE(picker.RzRadioGroup1->title(), title);
        QCOMPARE(picker.items.size(), entries);
        for (int i = 0; i < entries; ++i)
            QCOMPARE(picker.items.at(i)->isEnabled(), i == enabledEntry);
        // Confirming without a choice must give the message and leave the picker open for another
        // try.
        QTest::mouseClick(picker.RzBitBtn1, Qt::LeftButton);
        QCOMPARE(env.seam.infos, QStringList{"请选择有效的模块！"});
        QVERIFY(picker.isVisible());
        QTest::mouseClick(picker.items.at(enabledEntry), Qt::LeftButton);
        QTest::mouseClick(picker.RzBitBtn1, Qt::LeftButton);
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        // The choice is stored as a module number from 1, so entry 1 becomes "2". It is read from
        // OutputModule in the measurement rows too.
        QCOMPARE(link.OutputModule, QString::number(enabledEntry + 1));
        QCOMPARE(env.seam.infos.last(),
                 QStringLiteral("请按要求接好线路，请注意，你选择的是通道：") + picker.items.at(enabledEntry)->text());
    }

    void pickedModuleLendsItsTypes()
    {
        TestEnv env;
        TBjb &link = *dm->Link;
        link.ModelCode = QStringLiteral("026");
        link.Module(2).Id = QStringLiteral("B0002");
        link.Module(2).Kind = KindMeasureModule;
        BuildModuleSignalTypes(link.Module(2));
        onNextModal([](QWidget *modal) {
            auto *picker = qobject_cast<Tfmmksel *>(modal);
            if (!picker) {
                modal->close();
                return;
            }
            picker->items.at(1)->setChecked(true);
            QTest::mouseClick(picker->RzBitBtn1, Qt::LeftButton);
        });
        QVERIFY(PickTaskModule(link, 2));
        // The addresses are compared: the link must point at the module's own list, so a copy with
        // equal contents would fail.
        QCOMPARE(link.MeasureTypes, &link.Module(2).SignalTypes);
        link.UseOwnSignalTypes();
    }
};

QK_TEST(TestControlDialogs)
#include "test_control_dialogs.moc"
