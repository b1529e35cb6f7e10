// The perpetual calendar: the day clamp, the month spin wrapping into the neighbouring year,
// typed months that do not wrap, and the month grid with lunar dates. Also the tool actions:
// every tool of the menu has a window behind it.
#include "action_registry.h"
#include "calendar_window.h"
#include "test_env.h"
#include "test_registry.h"
#include "tool_actions.h"

#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

QSpinBox *spin(QWidget &w, const char *name) { return w.findChild<QSpinBox *>(QLatin1String(name)); }

// The month grid's cell text for a date, or empty when the date is not shown.
QString cellOf(QTableWidget *grid, const QDate &date)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            if (grid->item(r, c) && grid->item(r, c)->data(Qt::UserRole).toDate() == date)
                return grid->item(r, c)->text();
    return QString();
}

} // namespace

class TestPerpetualCalendar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clamp_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QDate>("shown");
        QTest::newRow("31st into a 30-day month") << QDate(2024, 1, 31) << 2024 << 4 << QDate(2024, 4, 28);
        QTest::newRow("29 Feb into a common year") << QDate(2024, 2, 29) << 2023 << 2 << QDate(2023, 2, 26);
        QTest::newRow("a day every month has") << QDate(2024, 1, 15) << 2030 << 6 << QDate(2030, 6, 15);
    }
    void clamp()
    {
        QFETCH(QDate, today);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QDate, shown);
        Tfmwnl w(nullptr, today);
        spin(w, "eyear")->setValue(year);
        spin(w, "emonth")->setValue(month);
        QCOMPARE(w.calendar().date(), shown);
    }

    void monthSpinWrapsIntoTheNeighbouringYear()
    {
        Tfmwnl w(nullptr, QDate(2008, 12, 10));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QSpinBox *month = spin(w, "emonth");
        month->stepBy(1);
        QCOMPARE(spin(w, "eyear")->value(), 2009);
        QCOMPARE(month->value(), 1);
        QCOMPARE(w.calendar().date(), QDate(2009, 1, 10));
        month->stepBy(-1);
        QCOMPARE(w.calendar().date(), QDate(2008, 12, 10));

        // A typed 13 does not wrap: typing "1" shows January, the "3" after it changes nothing.
        QApplication::setActiveWindow(&w);
        month->setFocus();
        month->findChild<QLineEdit *>()->selectAll();
        QTest::keyClicks(month, QStringLiteral("13"));
        QCOMPARE(month->value(), 13);
        QCOMPARE(spin(w, "eyear")->value(), 2008);
        QCOMPARE(w.calendar().date(), QDate(2008, 1, 10));
    }

    void gridShowsLunarDates()
    {
        Tfmwnl w(nullptr, QDate(2024, 2, 1));
        // 2024-02-10 is the lunar new year, 2024-02-04 the start of spring.
        QCOMPARE(cellOf(w.grid(), QDate(2024, 2, 10)), QStringLiteral("10\n春节"));
        QCOMPARE(cellOf(w.grid(), QDate(2024, 2, 4)), QStringLiteral("4\n立春"));
        QCOMPARE(cellOf(w.grid(), QDate(2024, 2, 20)), QStringLiteral("20\n十一"));
        // The grid starts on the Sunday before the 1st (2024-01-28).
        QCOMPARE(w.grid()->item(0, 0)->data(Qt::UserRole).toDate(), QDate(2024, 1, 28));
    }
};

class TestToolActions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyToolOpensFromItsAction_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("title");
        const QList<QPair<const char *, const char *>> tools = {
            {"act_cx_rgbd", "热工宝典"},   {"act_cx_grzq", "密度查询"},   {"act_cx_wxjs", "天然气物性计算"},
            {"act_cx_wdwc", "误差计算"},   {"act_cx_ylzh", "压力转换"},   {"act_cx_wdzh", "温度转换"},
            {"act_cx_llzh", "流量转换"},   {"act_cx_zlzh", "质量转换"},   {"act_cx_nlzh", "功率转换"},
            {"act_cx_xxjs", "线性查表计算器"}, {"act_cx_bsq", "变送器计算"}, {"RzClockStatus1Click", "万年历"},
        };
        for (const auto &[action, title] : tools)
            QTest::newRow(action) << QString::fromLatin1(action) << QString::fromUtf8(title);
    }
    void everyToolOpensFromItsAction()
    {
        QFETCH(QString, action);
        QFETCH(QString, title);
        TestEnv env;
        ActionRegistry::instance().clear();
        RegisterToolActions();
        const ActionRegistry::Handler open = ActionRegistry::instance().find(action);
        QVERIFY(open);
        QString seen;
        QTimer::singleShot(0, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal) {
                seen = modal->windowTitle();
                modal->close();
            }
        });
        open();
        QCOMPARE(seen, title);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QK_TEST(TestPerpetualCalendar)
QK_TEST(TestToolActions)
#include "test_calendar.moc"
