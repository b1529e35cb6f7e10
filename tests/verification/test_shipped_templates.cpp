#include "dblink.h"
#include "report_export.h"
#include "test_env.h"
#include "test_registry.h"
#include "xlsx_template.h"

#include <QDir>
#include <QSqlQuery>
#include <QTest>

// The templates that ship for the temperature indicator editors come with bindings in the
// shipped database that a new user's export can follow as they stand.
class TestShippedTemplates : public QObject {
    Q_OBJECT

private slots:
    void bindingsFitTheirTemplates_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QStringList>("templates");
        QTest::newRow("digital") << "fmszwdbj"
                                 << QStringList{"数字温度指示调节仪检定记录.xlsx", "数字温度指示调节仪检定证书.xlsx"};
        QTest::newRow("analog") << "fmmnwdbj"
                                << QStringList{"模拟式温度指示调节仪检定记录.xlsx", "模拟式温度指示调节仪检定证书.xlsx"};
    }
    void bindingsFitTheirTemplates()
    {
        QFETCH(QString, editor);
        QFETCH(QStringList, templates);
        TestEnv env;
        // Component names of the temperature indicator editors that bindings may store.
        QStringList names{QStringLiteral("DBGridEh2"), QStringLiteral("advs1"), QStringLiteral("advs2"),
                          QStringLiteral("advs3"), QStringLiteral("RzDBMemo1"), QStringLiteral("RzDBMemo2"),
                          QStringLiteral("RzDBDateTimePicker1"), QStringLiteral("RzDBDateTimePicker2")};
        for (int i = 1; i <= 51; ++i)
            names << QStringLiteral("RzDBEdit%1").arg(i);
        for (int i = 1; i <= 5; ++i)
            names << QStringLiteral("RzDBButtonEdit%1").arg(i);
        for (int i : {1, 2, 4, 5, 13})
            names << QStringLiteral("RzDBComboBox%1").arg(i);
        for (int i = 1; i <= 6; ++i)
            names << QStringLiteral("RzDBCheckBox%1").arg(i);

        QSqlQuery q(dm->ADOC);
        QVERIFY(dm->OpenQuery(q, QStringLiteral("SELECT bbname, lt1, lt2, lt3 FROM bb WHERE fname = ? ORDER BY id"),
                              {editor}));
        QMap<QString, int> perTemplate;
        QSet<QString> cells;
        while (q.next()) {
            const QString bbname = q.value(0).toString(), control = q.value(1).toString();
            const QString cell = q.value(2).toString();
            ++perTemplate[bbname];
            QVERIFY2(names.contains(control), qPrintable(control));
            QVERIFY2(!cells.contains(bbname + cell), qPrintable(bbname + cell)); // one binding per cell
            cells << bbname + cell;
            XlsxTemplate book;
            QVERIFY(book.open(QStringLiteral(QK_REPORT_TEMPLATE_DIR "/") + bbname));
            const QStringList parts = cell.split(QLatin1Char('|'));
            QCOMPARE(parts.size(), 2);
            const int column = parts[0].toInt(), row = parts[1].toInt();
            QVERIFY(XlsxTemplate::inSheet(column, row));
            if (control.startsWith(QLatin1String("RzDBCheckBox")))
                QCOMPARE(book.cellText(column, row), QStringLiteral("( )") + q.value(3).toString());
        }
        QCOMPARE(perTemplate.keys(), templates);
    }
};

QK_TEST(TestShippedTemplates)
#include "test_shipped_templates.moc"
