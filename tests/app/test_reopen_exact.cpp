// A stored record opened again (修改) or copied holds exactly what the database holds: every
// module from the menu, every method or device type, its points set (检定点设定), with readings
// and number fields typed finer than the value format ("1.00007" where it is "0.00") and coarser
// ("1.2" where it is "0.000"), computed and saved. The reopened editor shows every typed value
// with every digit typed (a coarser one may be padded to the format, the same number; none is
// rounded), a 保存 right away stores the same values, and a copy saved right away stores the
// same readings and results.
#include "grid_items.h"
#include "menu_editors.h"
#include "numtext.h"
#include "point_dialogs.h"
#include "report_fields.h"
#include "test_pages.h"
#include "test_registry.h"
#include "typed_text.h"

#include <QDialog>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTimer>

#include <memory>

namespace {

// Dialogs a button opens are answered as they come: the points 检定点设定 proposes accepted
// while `accepting`, a picker or a calculator a computation opens closed.
class DialogAnswerer : public QObject {
public:
    DialogAnswerer()
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || qobject_cast<VerificationEditor *>(dialog))
                return;
            if (auto *points = qobject_cast<PointDialog *>(dialog); points && accepting)
                QTest::mouseClick(points->saveButton(), Qt::LeftButton);
            else
                accepting ? dialog->accept() : dialog->reject();
        });
        timer_.start(10);
    }
    bool accepting = false;

private:
    QTimer timer_;
};

bool ShownOnPage(VerificationEditor &editor, const QWidget *widget)
{
    const int page = editor.pageOf(widget);
    return page >= 0 && editor.pages()->isTabVisible(page) && widget->isVisibleTo(editor.pages()->widget(page));
}

QList<QPushButton *> ButtonsCaptioned(VerificationEditor &editor, const QString &words)
{
    QList<QPushButton *> out;
    for (int page = 0; page < editor.pages()->count(); ++page)
        for (QPushButton *button : editor.pages()->widget(page)->findChildren<QPushButton *>())
            if (button->text().contains(words) && ShownOnPage(editor, button) && button->isEnabled())
                out << button;
    return out;
}

bool IsNumber(const QString &text)
{
    double value = 0;
    return !text.trimmed().isEmpty() && ParseDecimal(text.trimmed(), &value);
}

// Finer than any value format the modules offer (up to four decimals), or coarser than most.
QString Finer(const QString &text)
{
    const QString t = text.trimmed();
    return t.contains(u'.') ? t + QStringLiteral("0007") : t + QStringLiteral(".00007");
}

QString Coarser(const QString &text)
{
    double value = 0;
    ParseDecimal(text.trimmed(), &value);
    return QString::number(value + 0.2, 'f', 1);
}

// Every field and every grid cell as the editor shows it, keyed by its place.
QHash<QString, QString> Shown(VerificationEditor &editor)
{
    QHash<QString, QString> out;
    for (const EditorField &field : editor.config().fields)
        if (editor.control(field.column))
            out.insert(field.column, editor.fieldText(field.column));
    for (QTableWidget *grid : editor.findChildren<QTableWidget *>()) {
        const QList<QStringList> cells = GridCells(grid);
        for (int r = grid->property(reportfields::kFixedRowsProperty).toInt(); r < cells.size(); ++r)
            for (int c = 0; c < cells.at(r).size(); ++c)
                out.insert(QStringLiteral("%1(%2,%3)").arg(grid->objectName()).arg(r).arg(c), cells.at(r).at(c));
    }
    return out;
}

// A text as a value: a number by its value (the format pads "1.2" to "1.200", the same number;
// rounding "1.00007" to "1.00" is another), any other text as it stands.
QString AsValue(const QString &text)
{
    double value = 0;
    return !text.trimmed().isEmpty() && ParseDecimal(text.trimmed(), &value) ? QString::number(value, 'g', 17) : text;
}

QStringList Differences(const QHash<QString, QString> &before, const QHash<QString, QString> &after)
{
    QStringList out;
    for (auto it = before.constBegin(); it != before.constEnd(); ++it)
        if (AsValue(after.value(it.key())) != AsValue(it.value()))
            out << it.key() + QStringLiteral(": “") + it.value() + QStringLiteral("” → “") + after.value(it.key()) + u'”';
    out.sort();
    return out;
}

// The record as the database holds it: its row of szwd (`master`; a copy has its own) and the
// rows of every reading table (a copy's only of those a copy takes over), each without the
// columns that tie it to its record (a save writes the rows afresh, under new ids).
QStringList Stored(const VerificationConfig &config, int id, bool master)
{
    const QStringList ties{QStringLiteral("id"), QStringLiteral("fid")};
    QStringList out;
    const auto rows = [&](const QString &sql, const QString &table) {
        QSqlQuery q(dm->ADOC);
        q.prepare(sql);
        q.addBindValue(id);
        if (!q.exec())
            return;
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i)
                if (table == QLatin1String("szwd") || !ties.contains(q.record().fieldName(i)))
                    row << q.record().fieldName(i) + u'=' + AsValue(q.value(i).toString());
            out << table + u' ' + row.join(u' ');
        }
    };
    if (master)
        rows(QStringLiteral("select * from szwd where id = ?"), QStringLiteral("szwd"));
    for (const DetailTable &table : config.detailTables)
        if (master || !table.ownRowsOnly)
            rows(QStringLiteral("select * from ") + table.table + QStringLiteral(" where fid = ? order by id"), table.table);
    return out;
}

QStringList Changed(const QStringList &before, const QStringList &after)
{
    QStringList out;
    for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i)
        if (before.value(i) != after.value(i))
            out << QStringLiteral("was: ") + before.value(i) << QStringLiteral("now: ") + after.value(i);
    return out;
}

// A new record of the set-up with its readings and number fields typed finer and coarser than
// the value format, every computation pressed; saved, its id (0 when 保存 refused, told why).
// Cells that are no reading although the operator may type into them: the grid numbers them
// again as it draws them.
bool Renumbered(const QString &action, const QTableWidget *grid, int column)
{
    return action == QLatin1String("act_ec_qyj") && grid->objectName() == QLatin1String("advs4") && column == 0;
}

// `typed` is what the walk typed, place by place, that the editor still showed as it saved
// (a computation writes over a result typed before it).
int SavedFineRecord(const Module &m, const QString &setUp, TestEnv &env, DialogAnswerer &answerer, QString *why,
                    QHash<QString, QString> *typed)
{
    VerificationEditor editor(m.config);
    editor.show();
    if (!setUp.isEmpty())
        if (auto *box = qobject_cast<QComboBox *>(editor.control(QStringLiteral("jdff"))))
            box->setCurrentText(setUp);
    FillReadingTables(editor);
    for (const auto &[column, text] : QList<QPair<QString, QString>>{{"lc0", "0"}, {"lc1", "1"}})
        if (editor.control(column))
            editor.setFieldText(column, text);
    for (const EditorField &field : m.config.fields) {
        auto *box = qobject_cast<QComboBox *>(editor.control(field.column));
        for (int i = 0; box && box->currentText().trimmed().isEmpty() && i < box->count(); ++i)
            box->setCurrentIndex(i);
    }
    // The points as 检定点设定 proposes them, drawn at the value format.
    answerer.accepting = true;
    for (QPushButton *button : ButtonsCaptioned(editor, QStringLiteral("检定点设定")))
        button->click();
    answerer.accepting = false;
    int count = 0;
    const auto other = [&count](const QString &text) { return ++count % 2 ? Finer(text) : Coarser(text); };
    for (const EditorField &field : m.config.fields) {
        QWidget *control = editor.control(field.column);
        auto *line = qobject_cast<QLineEdit *>(control);
        if (!line || !TypedLine(editor, control) || !IsNumber(line->text()))
            continue;
        const QString text = other(line->text());
        TypeInto(line, text);
        typed->insert(field.column, text);
    }
    for (QTableWidget *grid : editor.findChildren<QTableWidget *>()) {
        if (!ShownOnPage(editor, grid))
            continue;
        for (int row = 0; row < grid->rowCount(); ++row)
            for (int column = 0; column < grid->columnCount(); ++column) {
                const QString was = GridText(grid, row, column);
                if (!CellTyped(grid, row, column) || !IsNumber(was) || Renumbered(m.action, grid, column))
                    continue;
                const QString text = other(was);
                typeCell(grid, row, column, text);
                typed->insert(QStringLiteral("%1(%2,%3)").arg(grid->objectName()).arg(row).arg(column), text);
                if (QTest::currentTestFailed())
                    return 0;
            }
    }
    // A result typed by hand stands for the readings beside it as they were when it was typed:
    // the operator goes over what he typed once more, each cell emptied and typed again, then
    // each field, so that a result typed before the readings it follows from stands for them.
    for (auto it = typed->constBegin(); it != typed->constEnd(); ++it) {
        if (!it.key().contains(u'('))
            continue;
        auto *grid = editor.findChild<QTableWidget *>(it.key().section(u'(', 0, 0));
        const QStringList at = it.key().section(u'(', 1).chopped(1).split(u',');
        typeCell(grid, at.value(0).toInt(), at.value(1).toInt(), QString());
        typeCell(grid, at.value(0).toInt(), at.value(1).toInt(), it.value());
    }
    for (auto it = typed->constBegin(); it != typed->constEnd(); ++it)
        if (!it.key().contains(u'('))
            if (auto *line = qobject_cast<QLineEdit *>(editor.control(it.key()))) {
                TypeInto(line, QString());
                TypeInto(line, it.value());
            }
    for (int round = 0; round < 2; ++round)
        for (QPushButton *button : ButtonsCaptioned(editor, QStringLiteral("计算")))
            button->click();
    // 保存, obeying what it names (a button that works figures afresh from the fields typed);
    // only what still shows as typed counts as typed.
    const int before = SavedRecords();
    for (int attempt = 0; attempt < 4; ++attempt) {
        env.seam.infos.clear();
        editor.pages()->setCurrentIndex(0);
        const QHash<QString, QString> shown = Shown(editor);
        for (auto it = typed->begin(); it != typed->end();)
            it = shown.value(it.key()) == it.value() ? std::next(it) : typed->erase(it);
        QTest::mouseClick(editor.saveButton(), Qt::LeftButton);
        if (!editor.isVisible())
            break;
        const QString said = env.seam.infos.join(u'|');
        const QString press = said.section(QStringLiteral("请先按“"), 1).section(u'”', 0, 0);
        QPushButton *named = nullptr;
        for (QPushButton *button : ButtonsCaptioned(editor, press))
            if (!press.isEmpty() && button->text() == press)
                named = button;
        if (!named)
            break;
        answerer.accepting = true;
        named->click();
        answerer.accepting = false;
    }
    if (editor.isVisible() || SavedRecords() != before + 1) {
        *why = env.seam.infos.join(u'|');
        return 0;
    }
    return editor.record().id();
}

void reopenedAsStored()
{
    QFETCH(int, module);
    const Module &m = Modules().at(module);
    TestEnv env;
    DialogAnswerer answerer;
    QStringList failures;
    for (const QString &setUp : SetUpsOf(m.config)) {
        const QString where = m.caption + u' ' + setUp;
        QString why;
        QHash<QString, QString> typed;
        const int id = SavedFineRecord(m, setUp, env, answerer, &why, &typed);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(id > 0, qPrintable(where + QStringLiteral(": not saved: ") + why));
        QVERIFY2(!typed.isEmpty(), qPrintable(where + QStringLiteral(": nothing typed")));
        qInfo("%s: %d places typed", qPrintable(where), int(typed.size()));
        const QStringList stored = Stored(m.config, id, true);
        {
            // 修改: every field and cell typed shows what was typed; 保存 right away stores the
            // record unchanged.
            VerificationEditor reopened(m.config);
            reopened.RecordId = id;
            reopened.EditMode = 1;
            reopened.show();
            for (const QString &d : Differences(typed, Shown(reopened)))
                failures << where + QStringLiteral(" reopened shows: ") + d;

            QTest::mouseClick(reopened.saveButton(), Qt::LeftButton);
            if (reopened.isVisible())
                failures << where + QStringLiteral(": reopened, not saved: ") + env.seam.infos.join(u'|');
            for (const QString &change : Changed(stored, Stored(m.config, id, true)))
                failures << where + QStringLiteral(" saved again: ") + change;
        }
        // 复制 and 保存 right away: the copy holds the readings and results of the record.
        {
            VerificationEditor copy(m.config);
            copy.RecordId = id;
            copy.EditMode = 0;
            copy.show();
            const int before = SavedRecords();
            QTest::mouseClick(copy.saveButton(), Qt::LeftButton);
            if (copy.isVisible() || SavedRecords() != before + 1) {
                failures << where + QStringLiteral(": copy not saved: ") + env.seam.infos.join(u'|');
                continue;
            }
            for (const QString &change : Changed(Stored(m.config, id, false), Stored(m.config, copy.record().id(), false)))
                failures << where + QStringLiteral(" copy saved: ") + change;
        }
    }
    for (const QString &failure : std::as_const(failures))
        qWarning("%s", qPrintable(failure));
    QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 places not as stored").arg(failures.size())));
}

} // namespace

class TestReopenedAsStoredA : public QObject {
    Q_OBJECT
private slots:
    void reopenedAsStored_data() { moduleRows(0, 4); }
    void reopenedAsStored() { ::reopenedAsStored(); }
};

class TestReopenedAsStoredB : public QObject {
    Q_OBJECT
private slots:
    void reopenedAsStored_data() { moduleRows(1, 4); }
    void reopenedAsStored() { ::reopenedAsStored(); }
};

class TestReopenedAsStoredC : public QObject {
    Q_OBJECT
private slots:
    void reopenedAsStored_data() { moduleRows(2, 4); }
    void reopenedAsStored() { ::reopenedAsStored(); }
};

class TestReopenedAsStoredD : public QObject {
    Q_OBJECT
private slots:
    void reopenedAsStored_data() { moduleRows(3, 4); }
    void reopenedAsStored() { ::reopenedAsStored(); }
};

QK_TEST(TestReopenedAsStoredA)
QK_TEST(TestReopenedAsStoredB)
QK_TEST(TestReopenedAsStoredC)
QK_TEST(TestReopenedAsStoredD)

#include "test_reopen_exact.moc"
