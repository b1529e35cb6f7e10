#include "dblink.h"
#include "report_export.h"
#include "test_env.h"
#include "test_registry.h"
#include "xlsx_book.h"
#include "xlsx_template.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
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

    // A record with more rows than every block of a shipped template: read back from the
    // produced file, it holds every value, one under the other from its bound cell, and every
    // label of the template in its order and column.
    void longRecordsGrowTheTemplate_data()
    {
        QTest::addColumn<QString>("templateName");
        const char *const names[] = {"数字温度指示调节仪检定记录.xlsx", "数字温度指示调节仪检定证书.xlsx",
                                     "校准任务记录.xlsx", "模拟式温度指示调节仪检定记录.xlsx",
                                     "模拟式温度指示调节仪检定证书.xlsx", "温度显示仪（数字）校准记录.xlsx",
                                     "温度显示仪（模拟）校准记录.xlsx"};
        for (const char *name : names)
            QTest::newRow(name) << QString::fromUtf8(name);
    }
    void longRecordsGrowTheTemplate()
    {
        QFETCH(QString, templateName);
        // More rows than any block of the shipped templates holds (the largest holds 27).
        constexpr int kRows = 40;
        TestEnv env;
        QVERIFY(QDir().mkpath(ReportTemplateFolder()));
        const QString source = QStringLiteral(QK_REPORT_TEMPLATE_DIR "/") + templateName;
        QVERIFY(QFile::copy(source, ReportTemplateFolder() + QLatin1Char('/') + templateName));

        // An editor with the controls the template's bindings name: grids full of rows whose
        // texts tell where they belong, every other control showing its own name.
        QSqlQuery q(dm->ADOC);
        QVERIFY(dm->OpenQuery(q, QStringLiteral("SELECT fname, lt1, lt2, lt3 FROM bb WHERE bbname = ? ORDER BY id"),
                              {templateName}));
        QWidget editor;
        QMap<QString, QStringList> gridColumns; // grid -> its bound columns (index or field)
        QList<ReportBinding> gridBindings;
        QStringList plain;
        while (q.next()) {
            editor.setObjectName(q.value(0).toString());
            const QString control = q.value(1).toString();
            if (control.startsWith(QLatin1String("advs")) || control.startsWith(QLatin1String("DBGrid"))) {
                gridColumns[control] << q.value(3).toString();
                gridBindings << ReportBinding{control, q.value(2).toString(), q.value(3).toString()};
            } else if (!plain.contains(control)) {
                plain << control;
            }
        }
        QVERIFY(!gridBindings.isEmpty());
        auto value = [](const QString &grid, const QString &column, int row) {
            return grid + QLatin1Char(':') + column + QLatin1Char(':') + QString::number(row);
        };
        for (auto it = gridColumns.cbegin(); it != gridColumns.cend(); ++it) {
            if (it.key().startsWith(QLatin1String("advs"))) {
                auto *grid = new QTableWidget(kRows, 12, &editor);
                grid->setObjectName(it.key());
                for (int r = 0; r < kRows; ++r)
                    for (int c = 0; c < 12; ++c)
                        grid->setItem(r, c, new QTableWidgetItem(value(it.key(), QString::number(c), r)));
            } else {
                auto *grid = new QTableView(&editor);
                grid->setObjectName(it.key());
                auto *model = new QStandardItemModel(kRows, int(it.value().size()), grid);
                for (int c = 0; c < it.value().size(); ++c) {
                    model->setHeaderData(c, Qt::Horizontal, it.value()[c], reportfields::kFieldNameRole);
                    for (int r = 0; r < kRows; ++r)
                        model->setItem(r, c, new QStandardItem(value(it.key(), it.value()[c], r)));
                }
                grid->setModel(model);
            }
        }
        for (const QString &control : plain) {
            QWidget *w = control.startsWith(QLatin1String("RzDBCheckBox")) ? static_cast<QWidget *>(new QCheckBox(&editor))
                                                                            : new QLineEdit(control, &editor);
            w->setObjectName(control);
        }

        ReportExport exporter(&editor);
        QVERIFY(exporter.ExportRecord(templateName));
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("导出成功！")});
        QVERIFY(exporter.lastSkipped().isEmpty());
        QVector<QStringList> before, after;
        QVERIFY(ReadXlsxSheet(source, 0, &before));
        QVERIFY(ReadXlsxSheet(exporter.lastFile(), 0, &after));

        // Every value, one under the other in its bound column, starting at or below its cell.
        for (const ReportBinding &b : gridBindings) {
            const QStringList cell = b.cell.split(QLatin1Char('|'));
            const int column = cell[0].toInt(), row = cell[1].toInt();
            int start = row;
            while (start < after.size() && after[start].value(column) != value(b.control, b.detail, 0))
                ++start;
            QVERIFY2(start < after.size(), qPrintable(b.control + QLatin1Char(' ') + b.cell));
            for (int i = 0; i < kRows; ++i)
                QCOMPARE(after.value(start + i).value(column), value(b.control, b.detail, i));
        }
        // Every label, in reading order and in its column, once the written values are left out.
        auto labels = [&](const QVector<QStringList> &rows) {
            QStringList out;
            for (const QStringList &row : rows)
                for (int c = 0; c < row.size(); ++c)
                    if (!row[c].isEmpty() && !plain.contains(row[c]) && !gridColumns.contains(row[c].section(QLatin1Char(':'), 0, 0)))
                        out << QString::number(c) + QLatin1Char(' ') + row[c];
            return out;
        };
        QCOMPARE(labels(after), labels(before));
        QVERIFY(after.size() > before.size());
        // Merged blocks never overlap: a spreadsheet program would have to repair the file.
        XlsxTemplate grown, shipped;
        QVERIFY(grown.open(exporter.lastFile()) && shipped.open(source));
        const QVector<QRect> merges = grown.mergedBlocks();
        QVERIFY(merges.size() >= shipped.mergedBlocks().size());
        for (int i = 0; i < merges.size(); ++i)
            for (int j = i + 1; j < merges.size(); ++j)
                QVERIFY2(!merges[i].intersects(merges[j]), qPrintable(QStringLiteral("%1 %2").arg(i).arg(j)));
    }
};

QK_TEST(TestShippedTemplates)
#include "test_shipped_templates.moc"
