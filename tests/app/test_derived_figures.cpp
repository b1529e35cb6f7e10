// Every figure a saved record holds that a computation derives (the points' expected values, the
// allowances, the errors, the largest errors, the verdicts) follows from the fields and readings
// saved beside it. Walked as the operator meets the modules, from the menu:
// - a computation that refuses writes nothing, whatever it had worked out before it stopped;
// - a listed field whose list changes with another field keeps a value picked from the earlier
//   list as the same item of the new one, and the record saves;
// - a seeded random walk of typing, picking, 检定点设定, the computation buttons, 保存 and
//   修改 on every module, checked after every save against the module's computations run on a
//   fresh editor of the record as the database holds it (and, for the transmitters, against the
//   expected outputs worked by hand from the stored range): every refused save names what to press.
// The seed is printed with every failure; QK_WALK_SEEDS ("7,8,9") and QK_WALK_STEPS run more by hand.
#include "action_registry.h"
#include "computed_results.h"
#include "dblink.h"
#include "grid_items.h"
#include "menu_map.h"
#include "module_actions.h"
#include "walk_steps.h"
#include "modules.h"
#include "numtext.h"
#include "report_fields.h"
#include "test_env.h"
#include "test_pages.h"
#include "test_registry.h"
#include "typed_text.h"
#include "verification_editor.h"
#include "verification_list.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace {

// "0.00" → 2 decimals; the value in that many decimals, half away from zero, worked by hand.
QString handFormat(const QString &mask, double value)
{
    const int decimals = mask.contains(u'.') ? int(mask.size() - mask.indexOf(u'.') - 1) : 0;
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(std::abs(value) * scale + 1e-9) / scale;
    return QString::number(value < 0 && rounded != 0 ? -rounded : rounded, 'f', decimals);
}

bool readNumber(const QString &text, double *value)
{
    bool ok = false;
    *value = text.trimmed().toDouble(&ok);
    return ok && !text.trimmed().isEmpty();
}

// The expected outputs the stored range gives, worked by hand, against those stored: a pressure
// transmitter's dlz of each pressure bzz (value format xh1, "0.00" when blank), a temperature
// transmitter's llz of each point bzz (value format scz8). Empty when they agree.
QStringList expectedOutputsDisagree(const QString &action, const VerificationConfig &config, int id)
{
    QStringList out;
    const bool pressureTransmitter = action == QLatin1String("act_er_ylbsq");
    const bool temperatureTransmitter = action == QLatin1String("act_ec_wdbsq");
    if (!pressureTransmitter && !temperatureTransmitter)
        return out;
    double lc0 = 0, lc1 = 0, low = 0, high = 0;
    const QString lowColumn = pressureTransmitter ? QStringLiteral("scz4") : QStringLiteral("fbl");
    const QString highColumn = pressureTransmitter ? QStringLiteral("scz5") : QStringLiteral("yxwc");
    if (!readNumber(storedColumn(id, QStringLiteral("lc0")), &lc0) || !readNumber(storedColumn(id, QStringLiteral("lc1")), &lc1)
        || !readNumber(storedColumn(id, lowColumn), &low) || !readNumber(storedColumn(id, highColumn), &high) || lc0 == lc1)
        return out;
    QString format = storedColumn(id, pressureTransmitter ? QStringLiteral("xh1") : QStringLiteral("scz8")).trimmed();
    if (format.isEmpty())
        format = QStringLiteral("0.00");
    QString table;
    for (const DetailTable &detail : config.detailTables)
        if (detail.memoryName == (pressureTransmitter ? QStringLiteral("r_temp4") : QStringLiteral("r_temp")))
            table = detail.table;
    const QString expectedColumn = pressureTransmitter ? QStringLiteral("dlz") : QStringLiteral("llz");
    const QString errorColumn = pressureTransmitter ? QStringLiteral("xz211") : QStringLiteral("wc");
    for (const QHash<QString, QString> &row : storedRows(table, id)) {
        double point = 0;
        // Only rows whose errors were worked: the expected output stands beside them.
        if (!readNumber(row.value(QStringLiteral("bzz")), &point) || row.value(errorColumn).trimmed().isEmpty())
            continue;
        const QString expected = handFormat(format, (point - lc0) * (high - low) / (lc1 - lc0) + low);
        if (!computedresults::SameValue(row.value(expectedColumn).trimmed(), expected))
            out << QStringLiteral("%1 %2: stored %3, the range %4..%5 gives %6")
                       .arg(expectedColumn, row.value(QStringLiteral("bzz")), row.value(expectedColumn))
                       .arg(lc0)
                       .arg(lc1)
                       .arg(expected);
    }
    return out;
}

// The module's computations run on a fresh editor of the stored record: every figure the record
// holds equals what they give from the stored inputs. A computation the stored record makes
// refuse is passed over (its figures are compared when it runs). Empty when all agree.
QStringList storedFiguresDisagree(const VerificationConfig &config, int id)
{
    QStringList out;
    VerificationEditor fresh(config);
    fresh.RecordId = id;
    fresh.EditMode = 1;
    fresh.show();
    for (QPushButton *button : computationButtons(fresh)) {
        const QHash<QString, QString> before = shownState(fresh);
        const int refusals = fresh.refusalCount();
        button->click();
        QCoreApplication::processEvents();
        if (fresh.refusalCount() != refusals)
            continue;
        for (const QString &d : differences(before, shownState(fresh), true))
            out << u'“' + button->text() + QStringLiteral("”: ") + d;
    }
    fresh.reject();
    return out;
}

// One walk of a module under one seed; the failures, each naming the seed and the step.
void walk(const QString &action, const VerificationConfig &config, quint32 seed, RecordingSeam &seam)
{
    QRandomGenerator random(seed);
    DialogAnswerer answerer(&random);
    WrittenPlaces written = writtenPlaces(config);
    const QString where = QStringLiteral("%1 seed %2").arg(action).arg(seed);
    static const QStringList numbers{"0", "1", "1.6", "2.5", "4", "10", "20", "-1", "0.5", "100", "12.01", "3.998"};

    std::unique_ptr<VerificationEditor> editor;
    int id = 0, saves = 0, refusedSaves = 0, computed = 0;
    const auto open = [&] {
        editor = std::make_unique<VerificationEditor>(config);
        editor->RecordId = id;
        editor->EditMode = id > 0 ? 1 : 0;
        editor->show();
        if (id == 0) {
            // Readings and inputs as a technician types them; every figure a computation writes
            // left blank, for the walk's computations to work out.
            fillAsTechnician(*editor);
            blankPlaces(*editor, written.places);
        }
    };
    open();
    const bool tracing = qEnvironmentVariableIsSet("QK_WALK_TRACE");
    const auto trace = [&](const QString &what) {
        if (tracing)
            qInfo().noquote() << what;
    };
    for (int step = 0; step < walkSteps(); ++step) {
        const QString at = where + QStringLiteral(" step %1: ").arg(step);
        const int kind = int(random.bounded(10));
        if (kind <= 1) {
            // A number field of a shown page, typed as the operator types.
            QList<const EditorField *> fields;
            for (const EditorField &field : config.fields) {
                auto *edit = qobject_cast<QLineEdit *>(editor->control(field.column));
                if (field.holds == FieldHolds::Number && !field.result && edit && !edit->isReadOnly()
                    && shownOnPage(*editor, edit) && !written.field(field.column))
                    fields << &field;
            }
            if (fields.isEmpty())
                continue;
            const EditorField *field = fields.at(random.bounded(int(fields.size())));
            auto *edit = qobject_cast<QLineEdit *>(editor->control(field->column));
            const QString typed = numbers.at(random.bounded(int(numbers.size())));
            typeOver(*editor, edit, typed);
            trace(at + field->column + QStringLiteral(" := ") + typed);
        } else if (kind == 2) {
            // An item picked from a list of a shown page (the range's unit, the class, the format).
            QList<QComboBox *> boxes;
            for (const EditorField &field : config.fields) {
                auto *box = qobject_cast<QComboBox *>(editor->control(field.column));
                if (field.holds == FieldHolds::Listed && box && box->count() > 1 && shownOnPage(*editor, box)
                    && !written.field(field.column))
                    boxes << box;
            }
            if (boxes.isEmpty())
                continue;
            QComboBox *box = boxes.at(random.bounded(int(boxes.size())));
            box->setCurrentIndex(random.bounded(box->count()));
            trace(at + box->objectName() + QStringLiteral(" picked ") + box->currentText());
        } else if (kind <= 4) {
            // A reading typed into a cell of a shown grid.
            QList<QTableWidget *> grids;
            for (QTableWidget *grid : editor->numberGrids())
                if (shownOnPage(*editor, grid))
                    grids << grid;
            if (grids.isEmpty())
                continue;
            QTableWidget *grid = grids.at(random.bounded(int(grids.size())));
            const QList<std::pair<int, int>> cells = typableCells(*editor, grid, written);
            if (cells.isEmpty())
                continue;
            const auto [row, column] = cells.at(random.bounded(int(cells.size())));
            const QString typed = numbers.at(random.bounded(int(numbers.size())));
            typeCell(grid, row, column, typed);
            trace(at + QStringLiteral("%1(%2,%3) := ").arg(grid->objectName()).arg(row).arg(column) + typed);
        } else if (kind == 5) {
            const QList<QPushButton *> points = buttonsCaptioned(*editor, QStringLiteral("检定点设定"));
            if (!points.isEmpty()) {
                seam.infos.clear();
                points.at(random.bounded(int(points.size())))->click();
                trace(at + QStringLiteral("检定点设定 ") + seam.infos.join(u'|'));
            }
        } else if (kind <= 7) {
            const QList<QPushButton *> computations = buttonsCaptioned(*editor, QStringLiteral("计算"));
            if (!computations.isEmpty()) {
                seam.infos.clear();
                QPushButton *button = computations.at(random.bounded(int(computations.size())));
                // What it writes is a result from now on: the walk types readings and inputs only.
                const QHash<QString, QString> before = shownState(*editor);
                button->click();
                const QHash<QString, QString> after = shownState(*editor);
                for (auto it = after.constBegin(); it != after.constEnd(); ++it)
                    if (it.value() != before.value(it.key()))
                        written.insert(it.key());
                trace(at + button->text() + u' ' + seam.infos.join(u'|'));
                ++computed;
            }
        } else {
            // 保存: stored and closed, or refused naming what to press or where.
            seam.infos.clear();
            editor->saveButton()->click();
            QCoreApplication::processEvents();
            trace(at + QStringLiteral("保存 ") + (editor->isVisible() ? seam.infos.join(u'|') : QStringLiteral("saved")));
            if (editor->isVisible()) {
                ++refusedSaves;
                QVERIFY2(!seam.infos.isEmpty(), qPrintable(at + QStringLiteral("a save refused without a word")));
                const QString said = seam.infos.constLast();
                QVERIFY2(said.contains(QStringLiteral("请先按“")) || said.contains(u'“') || said.contains(QStringLiteral("请")),
                         qPrintable(at + QStringLiteral("a refusal that names nothing: ") + said));
                if (said.contains(QStringLiteral("结果还是改动前")))
                    QVERIFY2(said.contains(QStringLiteral("请先按“")), qPrintable(at + said));
                continue;
            }
            ++saves;
            if (id == 0)
                id = newestRecord();
            const QStringList disagree = storedFiguresDisagree(config, id) + expectedOutputsDisagree(action, config, id);
            QVERIFY2(disagree.isEmpty(), qPrintable(at + QStringLiteral("saved figures that the stored inputs do not give:\n")
                                                    + disagree.join(u'\n')));
            // 修改: the stored record opened again.
            open();
        }
        if (QTest::currentTestFailed())
            return;
    }
    editor->reject();
    qInfo("%s: %d saves, %d refused saves, %d computations", qPrintable(where), saves, refusedSaves, computed);
}

} // namespace

// Modules whose walk still finds saved figures the stored inputs do not give, with what it
// shows; passed over unless QK_WALK_ALL is set (run by hand to see them).
const QHash<QString, QString> &openFindings()
{
    static const QHash<QString, QString> findings{
    };
    return findings;
}

// Every module of a share, every seed: the walk, its failure naming the seed.
void walkModule()
{
    QFETCH(QString, action);
    if (openFindings().contains(action) && !qEnvironmentVariableIsSet("QK_WALK_ALL"))
        QSKIP(qPrintable(QStringLiteral("open: ") + openFindings().value(action)));
    for (const quint32 seed : walkSeeds()) {
        TestEnv env;
        RegisterModules();
        const std::optional<VerificationConfig> config = ListConfigOf(action);
        QVERIFY(config);
        walk(action, *config, seed, env.seam);
        if (QTest::currentTestFailed())
            return;
        ActionRegistry::instance().clear();
    }
}

// The fields of the stored record that a computation writes (`writtenBy`) although, run on a fresh
// editor of the record, it gives nothing (it refuses: the rows hold no readings to work from) and
// no computation that goes through writes them. Empty when there are none.
QStringList fieldsWithoutComputation(const VerificationConfig &config, int id, const QHash<QString, QSet<QString>> &writtenBy)
{
    QStringList out;
    VerificationEditor fresh(config);
    fresh.RecordId = id;
    fresh.EditMode = 1;
    fresh.show();
    QSet<QString> given, orphaned;
    for (QPushButton *button : computationButtons(fresh)) {
        const int refusals = fresh.refusalCount();
        button->click();
        QCoreApplication::processEvents();
        QSet<QString> fields;
        for (const QString &place : writtenBy.value(buttonKey(fresh, button)))
            if (!place.contains(u'('))
                fields.insert(place);
        (fresh.refusalCount() != refusals ? orphaned : given).unite(fields);
    }
    fresh.reject();
    for (const QString &field : std::as_const(orphaned))
        if (!given.contains(field) && !storedColumn(id, field).trimmed().isEmpty())
            out << field + QStringLiteral(": “") + storedColumn(id, field) + QStringLiteral("” stored, no computation gives it");
    out.sort();
    return out;
}

// A number field the shared fill gave a unit ("mA") holds a number, and a value format is the
// finest offered: values drawn at a format on reopening are not what these tests are about.
void numbersAndFinestFormat(VerificationEditor &editor)
{
    for (const EditorField &field : editor.config().fields) {
        double value = 0;
        if (field.holds == FieldHolds::Number && qobject_cast<QLineEdit *>(editor.control(field.column))
            && !editor.fieldText(field.column).trimmed().isEmpty() && !readNumber(editor.fieldText(field.column), &value))
            editor.setFieldText(field.column, QStringLiteral("1"));
        if (auto *box = qobject_cast<QComboBox *>(editor.control(field.column));
            box && box->count() > 0 && box->itemText(box->count() - 1).startsWith(QStringLiteral("0.00"))
            && box->itemText(box->count() - 1).count(u'0') == box->itemText(box->count() - 1).size() - 1)
            box->setCurrentIndex(box->count() - 1);
    }
}

// A button that works an allowance of its own (参数计算, or a plain 计算 beside another
// computation): the fields it writes on the filled record, by button; empty when there is none.
QHash<QPushButton *, QSet<QString>> allowanceButtons(VerificationEditor &editor)
{
    QHash<QPushButton *, QSet<QString>> out;
    const QList<QPushButton *> buttons = computationButtons(editor);
    if (buttons.size() < 2)
        return out;
    for (QPushButton *button : buttons) {
        if (button->text() != QStringLiteral("参数计算") && button->text() != QStringLiteral("计算"))
            continue;
        const QHash<QString, QString> before = shownState(editor);
        const int refusals = editor.refusalCount();
        button->click();
        QCoreApplication::processEvents();
        if (editor.refusalCount() != refusals)
            continue;
        const QHash<QString, QString> after = shownState(editor);
        for (auto it = after.constBegin(); it != after.constEnd(); ++it)
            if (!it.key().contains(u'(') && it.value() != before.value(it.key()))
                out[button].insert(it.key());
    }
    return out;
}

bool offersAllowance(const VerificationConfig &config)
{
    DialogAnswerer answerer;
    for (const QString &setUp : SetUpsOf(config))
        if (std::unique_ptr<VerificationEditor> editor = filledEditor(config, setUp);
            (numbersAndFinestFormat(*editor), !allowanceButtons(*editor).isEmpty()))
            return true;
    return false;
}

// An allowance worked by its own button, then the range changed and every other computation of
// the record pressed: they work their results afresh but not the allowance, so 保存 either asks
// for the allowance's button or stores only what a fresh computation of the record gives.
void allowanceFollowsItsInputs()
{
    QFETCH(QString, action);
    TestEnv env;
    RegisterModules();
    const std::optional<VerificationConfig> config = ListConfigOf(action);
    QVERIFY(config);
    DialogAnswerer answerer;
    int checked = 0;
    for (const QString &setUp : SetUpsOf(*config)) {
        std::unique_ptr<VerificationEditor> editor = filledEditor(*config, setUp);
        numbersAndFinestFormat(*editor);
        const QHash<QPushButton *, QSet<QString>> allowances = allowanceButtons(*editor);
        auto *upper = qobject_cast<QLineEdit *>(editor->control(QStringLiteral("lc1")));
        if (allowances.isEmpty() || !upper)
            continue;
        const QString where = action + u' ' + setUp;
        typeOver(*editor, upper, QStringLiteral("2"));
        for (QPushButton *button : computationButtons(*editor))
            if (!allowances.contains(button))
                button->click();
        QCoreApplication::processEvents();
        env.seam.infos.clear();
        const int before = newestRecord();
        editor->saveButton()->click();
        QCoreApplication::processEvents();
        ++checked;
        if (editor->isVisible()) {
            QVERIFY2(!env.seam.infos.isEmpty() && env.seam.infos.constLast().contains(QStringLiteral("请先按“")),
                     qPrintable(where + QStringLiteral(": refused without naming what to press: ") + env.seam.infos.join(u'|')));
            continue;
        }
        const int id = newestRecord();
        QVERIFY(id != before);
        const QStringList disagree = storedFiguresDisagree(*config, id);
        QVERIFY2(disagree.isEmpty(), qPrintable(where + QStringLiteral(": saved figures the stored inputs do not give:\n")
                                                + disagree.join(u'\n')));
    }
    QVERIFY(checked > 0);
}

// A figure a computation writes into a field from the whole grid (a largest error, a tap
// displacement), typed by hand on a record no computation has worked yet, then a reading of the
// grid changed: 保存 asks for the computation, or stores only what a fresh computation of the
// record gives. Every module from the menu, every set-up, every field of each computation.
void typedSummaryFollowsItsReadings()
{
    QFETCH(QString, action);
    TestEnv env;
    RegisterModules();
    const std::optional<VerificationConfig> config = ListConfigOf(action);
    QVERIFY(config);
    DialogAnswerer answerer;
    for (const QString &setUp : SetUpsOf(*config)) {
        const WrittenPlaces written = writtenPlaces(*config, setUp);
        const auto prepared = [&] {
            std::unique_ptr<VerificationEditor> editor = filledEditor(*config, setUp);
            blankPlaces(*editor, written.places);
            numbersAndFinestFormat(*editor);
            QCoreApplication::processEvents();
            return editor;
        };
        for (auto by = written.byButton.constBegin(); by != written.byButton.constEnd(); ++by) {
            for (const QString &column : by.value()) {
                // A field worked from fields of its own (an allowance, a zero drift) is walked by
                // TestAllowanceInputs and TestTypedResults.
                bool allowance = false;
                for (const VerificationConfig::ComputedFields &own : config->computedFields)
                    allowance = allowance || own.results.contains(column);
                if (column.contains(u'(') || allowance)
                    continue;
                std::unique_ptr<VerificationEditor> editor = prepared();
                auto *edit = qobject_cast<QLineEdit *>(editor->control(column));
                if (!edit || edit->isReadOnly() || !shownOnPage(*editor, edit))
                    continue;
                // A reading of a shown grid of the computation's page that no computation writes.
                QTableWidget *grid = nullptr;
                int row = -1, cell = -1;
                for (QTableWidget *g : editor->numberGrids()) {
                    if (!shownOnPage(*editor, g) || editor->pages()->tabText(editor->pageOf(g)) != by.key().section(u'/', 0, -2))
                        continue;
                    for (const auto &[r, c] : editor->numberCells(g)->cells(GridCells(g)))
                        if (!grid && r < g->rowCount() && c < g->columnCount() && !written.cell(g->objectName(), r, c)
                            && !g->isRowHidden(r) && !g->isColumnHidden(c) && (GridItem(g, r, c)->flags() & Qt::ItemIsEditable)
                            && !GridText(g, r, c).trimmed().isEmpty())
                            grid = g, row = r, cell = c;
                }
                if (!grid)
                    continue;
                const QString where = QStringLiteral("%1 %2 %3 typed, then %4(%5,%6)")
                                          .arg(action, setUp, column, grid->objectName())
                                          .arg(row)
                                          .arg(cell);
                const QString reading = QString::number(GridText(grid, row, cell).trimmed().toDouble() + 1.5);
                const QString gridName = grid->objectName();
                // A module with a derivation keeps a figure typed by hand while what it follows
                // from stays as it was: one the computation works alike before and after the
                // reading changed (an allowance) is stored as typed.
                if (config->derive) {
                    const auto computed = [&](bool changed) {
                        std::unique_ptr<VerificationEditor> probe = prepared();
                        if (changed)
                            typeCell(probe->findChild<QTableWidget *>(gridName), row, cell, reading);
                        for (QPushButton *button : buttonsCaptioned(*probe, by.key().section(u'/', -1)))
                            if (buttonKey(*probe, button) == by.key())
                                button->click();
                        QCoreApplication::processEvents();
                        return probe->fieldText(column).trimmed();
                    };
                    if (computed(false) == computed(true)) {
                        typeOver(*editor, edit, QStringLiteral("7"));
                        QCoreApplication::processEvents();
                        typeCell(editor->findChild<QTableWidget *>(gridName), row, cell, reading);
                        env.seam.infos.clear();
                        editor->saveButton()->click();
                        QCoreApplication::processEvents();
                        // Refused only for the figures beside it the changed reading gives (a
                        // verdict typed makes its blank failed items say "nothing failed").
                        if (editor->isVisible())
                            QVERIFY2(env.seam.infos.join(u'|').contains(QStringLiteral("请先按“") + by.key().section(u'/', -1) + u'”'),
                                     qPrintable(where + QStringLiteral(": refused without naming what to press: ")
                                                + env.seam.infos.join(u'|')));
                        else
                            QCOMPARE(storedColumn(newestRecord(), column), QStringLiteral("7"));
                        continue;
                    }
                }
                typeOver(*editor, edit, QStringLiteral("7"));
                QCoreApplication::processEvents(); // the operator moves on to the grid
                typeCell(grid, row, cell, reading);
                env.seam.infos.clear();
                const int before = newestRecord();
                editor->saveButton()->click();
                QCoreApplication::processEvents();
                if (editor->isVisible()) {
                    QVERIFY2(env.seam.infos.join(u'|').contains(QStringLiteral("请先按“")),
                             qPrintable(where + QStringLiteral(": refused without naming what to press: ") + env.seam.infos.join(u'|')));
                    continue;
                }
                const int id = newestRecord();
                QVERIFY(id != before);
                {
                    // A cell the record does not keep as typed (a point's value the grid works
                    // out again) changed no reading the summary stands for.
                    VerificationEditor stored(*config);
                    stored.RecordId = id;
                    stored.EditMode = 1;
                    stored.show();
                    auto *again = stored.findChild<QTableWidget *>(gridName);
                    if (!again || !computedresults::SameValue(GridText(again, row, cell).trimmed(), reading))
                        continue;
                }
                const QStringList disagree = storedFiguresDisagree(*config, id);
                QVERIFY2(disagree.isEmpty(), qPrintable(where + QStringLiteral(": saved figures the stored inputs do not give:\n")
                                                        + disagree.join(u'\n')));
            }
        }
    }
}

// Whether the module's editor offers 检定点设定 on a shown page, under any of its methods (device
// types).
bool offersPoints(const VerificationConfig &config)
{
    for (const QString &setUp : SetUpsOf(config))
        if (!buttonsCaptioned(*filledEditor(config, setUp), QStringLiteral("检定点设定")).isEmpty())
            return true;
    return false;
}

// Points set again on a computed record, every 检定点设定 button of every method, its dialog
// accepted and closed: after the range changed, with the range as it was, and on the record saved
// and opened again with 修改. 保存 either refuses naming the button to press, or the record it
// stores holds only results that a fresh computation of it gives.
void pointsSetAgain()
{
    QFETCH(QString, action);
    TestEnv env;
    RegisterModules();
    const std::optional<VerificationConfig> config = ListConfigOf(action);
    QVERIFY(config);
    enum Before { RangeChanged, RangeKept, Reopened };
    const QStringList befores{QStringLiteral("after a range change"), QStringLiteral("range kept"),
                              QStringLiteral("on the record reopened")};
    int runs = 0;
    for (const QString &setUp : SetUpsOf(*config)) {
        const int pointButtons = int(buttonsCaptioned(*filledEditor(*config, setUp), QStringLiteral("检定点设定")).size());
        const WrittenPlaces writtenAll = writtenPlaces(*config, setUp);
        const QHash<QString, QSet<QString>> &writtenBy = writtenAll.byButton;
        const QSet<QString> &written = writtenAll.places;
        for (int b = 0; b < pointButtons; ++b)
            for (const Before before : {RangeChanged, RangeKept, Reopened})
                for (const bool accept : {true, false}) {
                    const QString place = QStringLiteral("%1 %2 检定点设定 #%3 %4, %5")
                                              .arg(action, setUp)
                                              .arg(b)
                                              .arg(befores.at(before), accept ? QStringLiteral("accepted") : QStringLiteral("closed"));
                    auto answerer = std::make_unique<DialogAnswerer>();
                    std::unique_ptr<VerificationEditor> editor = filledEditor(*config, setUp);
                    // Results left for the computations to work out, as the walk leaves them. A
                    // number field the shared fill gives a unit ("mA") holds a number here, and a
                    // value format is the finest offered: values drawn at a format on reopening
                    // are not what this test is about.
                    blankPlaces(*editor, written);
                    numbersAndFinestFormat(*editor);
                    for (QPushButton *button : computationButtons(*editor))
                        button->click();
                    if (before == RangeChanged) {
                        // The range changed as the operator types it.
                        if (auto *upper = qobject_cast<QLineEdit *>(editor->control(QStringLiteral("lc1")));
                            upper && !upper->isReadOnly()) {
                            typeOver(*editor, upper, QStringLiteral("10"));
                        }
                    } else if (before == Reopened) {
                        editor->saveButton()->click();
                        QCoreApplication::processEvents();
                        if (editor->isVisible())
                            continue; // the computed record does not save as it stands
                        editor = std::make_unique<VerificationEditor>(*config);
                        editor->RecordId = newestRecord();
                        editor->EditMode = 1;
                        editor->show();
                    }
                    QPushButton *points = buttonsCaptioned(*editor, QStringLiteral("检定点设定")).value(b);
                    QVERIFY2(points, qPrintable(place));
                    answerer = std::make_unique<DialogAnswerer>(nullptr, accept);
                    points->click();
                    QCoreApplication::processEvents();
                    answerer = std::make_unique<DialogAnswerer>();
                    env.seam.infos.clear();
                    editor->saveButton()->click();
                    QCoreApplication::processEvents();
                    ++runs;
                    if (editor->isVisible()) {
                        const QString said = env.seam.infos.isEmpty() ? QString() : env.seam.infos.constLast();
                        QVERIFY2(said.contains(QStringLiteral("请先按“")),
                                 qPrintable(place + QStringLiteral(": refused without naming what to press: ") + said));
                        continue;
                    }
                    const int id = newestRecord();
                    const QStringList disagree = storedFiguresDisagree(*config, id) + expectedOutputsDisagree(action, *config, id)
                                                 + fieldsWithoutComputation(*config, id, writtenBy);
                    QVERIFY2(disagree.isEmpty(), qPrintable(place + QStringLiteral(": saved figures that the stored inputs do not give:\n")
                                                            + disagree.join(u'\n')));
                }
    }
    QVERIFY2(runs > 0, qPrintable(action));
}

// Every computation of every module, on a filled record as it stands and with the last reading
// of each shown grid left blank (so that a computation stops after the rows before): a
// computation that refuses leaves every field and cell as it was.
void refusedComputationsWriteNothing()
{
    QFETCH(QString, action);
    TestEnv env;
    RegisterModules();
    const std::optional<VerificationConfig> config = ListConfigOf(action);
    QVERIFY(config);
    DialogAnswerer answerer;
    int refusals = 0, computations = 0;
    for (const QString &setUp : SetUpsOf(*config)) {
        const WrittenPlaces written = writtenPlaces(*config, setUp);
        std::unique_ptr<VerificationEditor> probe = filledEditor(*config, setUp);
        const int buttons = int(buttonsCaptioned(*probe, QStringLiteral("计算")).size());
        QStringList grids;
        for (QTableWidget *grid : probe->numberGrids())
            if (shownOnPage(*probe, grid))
                grids << grid->objectName();
        probe.reset();
        // One press: refused (true) when the computation refused, having written nothing.
        const auto press = [&](int b, const QString &gridName, int fromLast, const QString &field = {}) {
            std::unique_ptr<VerificationEditor> editor = filledEditor(*config, setUp);
            QString blankedAt = QStringLiteral("as filled");
            if (!field.isEmpty()) {
                editor->setFieldText(field, QStringLiteral("x"));
                blankedAt = field + QStringLiteral(" “x”");
            } else if (!gridName.isEmpty()) {
                // A reading of the grid (a cell no computation writes), counted from the last.
                QTableWidget *grid = editor->findChild<QTableWidget *>(gridName);
                auto cells = editor->numberCells(grid)->cells(GridCells(grid));
                cells.removeIf([&](const std::pair<int, int> &cell) {
                    return cell.first >= grid->rowCount() || cell.second >= grid->columnCount()
                           || written.cell(gridName, cell.first, cell.second);
                });
                std::sort(cells.begin(), cells.end());
                if (fromLast >= cells.size())
                    return std::optional<bool>();
                const auto [row, column] = cells.at(cells.size() - 1 - fromLast);
                GridItem(grid, row, column)->setText(QStringLiteral("x"));
                blankedAt = QStringLiteral("%1(%2,%3) “x”").arg(gridName).arg(row).arg(column);
            }
            QPushButton *button = buttonsCaptioned(*editor, QStringLiteral("计算")).value(b);
            if (!button)
                return std::optional<bool>();
            const QString place = QStringLiteral("%1 %2 “%3” %4").arg(action, setUp, button->text(), blankedAt);
            const QHash<QString, QString> before = shownState(*editor);
            const int refused = editor->refusalCount();
            button->click();
            QCoreApplication::processEvents();
            if (qEnvironmentVariableIsSet("QK_WALK_DEBUG"))
                qInfo() << place << editor->refusalCount() - refused;
            ++computations;
            if (editor->refusalCount() == refused)
                return std::optional<bool>(false);
            ++refusals;
            const QStringList changed = differences(before, shownState(*editor), false);
            [&] { QVERIFY2(changed.isEmpty(), qPrintable(place + QStringLiteral(": refused, yet wrote\n") + changed.join(u'\n'))); }();
            return std::optional<bool>(true);
        };
        for (int b = 0; b < buttons; ++b) {
            press(b, QString(), 0);
            // A number field of the button's page that no computation writes, made no number.
            {
                std::unique_ptr<VerificationEditor> editor = filledEditor(*config, setUp);
                QPushButton *button = buttonsCaptioned(*editor, QStringLiteral("计算")).value(b);
                QStringList fields;
                for (const EditorField &f : config->fields)
                    if (f.holds == FieldHolds::Number && !f.result && !written.field(f.column) && button
                        && editor->control(f.column) && editor->pageOf(editor->control(f.column)) == editor->pageOf(button)
                        && shownOnPage(*editor, editor->control(f.column)))
                        fields << f.column;
                editor.reset();
                for (const QString &field : std::as_const(fields).mid(0, 8)) {
                    const std::optional<bool> refused = press(b, QString(), 0, field);
                    if (QTest::currentTestFailed())
                        return;
                    if (refused && *refused)
                        break;
                }
            }
            // The last reading the computation reads made no number: it stops after the rows before.
            for (const QString &grid : std::as_const(grids))
                for (int fromLast = 0; fromLast < 24; ++fromLast) {
                    const std::optional<bool> refused = press(b, grid, fromLast);
                    if (QTest::currentTestFailed())
                        return;
                    if (!refused || *refused)
                        break;
                }
        }
    }
    if (computations > 0)
        QVERIFY2(refusals > 0, qPrintable(action + QStringLiteral(": no computation refused")));
}

// A result typed by hand stands for the readings and inputs beside it as they were when it was
// typed. Every computation of every module from the menu, on a filled record with its results
// worked: a result cell the computation writes typed over by hand, then a reading of its row
// changed (or the range's upper limit), is refused by 保存 naming the computation, nothing
// stored; the reading changed first and the result typed after saves, the typed result kept.
void typedResultsFollowTheirReadings()
{
    QFETCH(QString, action);
    TestEnv env;
    RegisterModules();
    const std::optional<VerificationConfig> config = ListConfigOf(action);
    QVERIFY(config);
    DialogAnswerer answerer;
    int pairs = 0, fieldsTyped = 0, computations = 0;
    for (const QString &setUp : SetUpsOf(*config)) {
        const WrittenPlaces written = writtenPlaces(*config, setUp);
        int buttons = 0;
        {
            std::unique_ptr<VerificationEditor> probe = filledEditor(*config, setUp);
            buttons = int(buttonsCaptioned(*probe, QStringLiteral("计算")).size());
        }
        for (int b = 0; b < buttons; ++b) {
            // The filled record with the button's results worked; what it wrote, by place.
            QString caption;
            QStringList wrote;
            const auto computed = [&]() -> std::unique_ptr<VerificationEditor> {
                std::unique_ptr<VerificationEditor> editor = filledEditor(*config, setUp);
                QPushButton *button = buttonsCaptioned(*editor, QStringLiteral("计算")).value(b);
                if (!button)
                    return nullptr;
                caption = button->text();
                const QHash<QString, QString> before = shownState(*editor);
                const int refusals = editor->refusalCount();
                button->click();
                QCoreApplication::processEvents();
                if (editor->refusalCount() != refusals)
                    return nullptr;
                wrote = differences(before, shownState(*editor), false);
                return editor;
            };
            std::unique_ptr<VerificationEditor> editor = computed();
            if (!editor)
                continue;
            ++computations;
            // A result cell the operator can type into, alone kept by 保存 as his; and a reading of
            // its row (the nearest first, else the nearest above it in its column) that no
            // computation writes, alone changed refused by 保存 naming the computation.
            const auto saves = [&](const std::function<void(VerificationEditor &)> &type) {
                std::unique_ptr<VerificationEditor> trial = computed();
                if (!trial)
                    return QStringLiteral("not computed");
                type(*trial);
                env.seam.infos.clear();
                trial->saveButton()->click();
                QCoreApplication::processEvents();
                return trial->isVisible() ? env.seam.infos.join(u'|') : QString();
            };
            QString gridName;
            int resultRow = -1, resultColumn = -1, readingRow = -1, readingColumn = -1;
            int tried = 0;
            const QStringList changes = wrote;
            for (const QString &change : changes) {
                const QString place = change.section(u':', 0, 0);
                if (!place.contains(u'(') || tried >= 6)
                    continue;
                const QString name = place.section(u'(', 0, 0);
                const QStringList at = place.section(u'(', 1).section(u')', 0, 0).split(u',');
                QTableWidget *grid = editor->findChild<QTableWidget *>(name);
                const int row = at.value(0).toInt(), column = at.value(1).toInt();
                if (!grid || !editor->numberCells(grid) || !shownOnPage(*editor, grid)
                    || !(GridItem(grid, row, column)->flags() & Qt::ItemIsEditable))
                    continue;
                ++tried;
                const auto typeInto = [](const QString &gridObject, int r, int c, const QString &text) {
                    return [=](VerificationEditor &e) { typeCell(e.findChild<QTableWidget *>(gridObject), r, c, text); };
                };
                if (!saves(typeInto(name, row, column, QStringLiteral("7"))).isEmpty())
                    continue;
                const auto isReading = [&](int r, int c) {
                    bool number = false;
                    GridText(grid, r, c).trimmed().toDouble(&number);
                    return r >= grid->property(reportfields::kFixedRowsProperty).toInt() && number
                           && !written.cell(name, r, c) && !grid->isColumnHidden(c) && !grid->isRowHidden(r)
                           && (GridItem(grid, r, c)->flags() & Qt::ItemIsEditable);
                };
                QList<std::pair<int, int>> readings;
                for (int d = 1; d < grid->columnCount(); ++d)
                    for (const int c : {column - d, column + d})
                        if (c >= 0 && c < grid->columnCount() && isReading(row, c))
                            readings << std::pair{row, c};
                for (int r = row - 1; r >= 0; --r)
                    if (isReading(r, column))
                        readings << std::pair{r, column};
                for (const auto &[r, c] : readings.mid(0, 3)) {
                    const QString other = QString::number(GridText(grid, r, c).trimmed().toDouble() + 1);
                    if (!saves(typeInto(name, r, c, other)).contains(QStringLiteral("请先按“") + caption + u'”'))
                        continue;
                    gridName = name;
                    resultRow = row, resultColumn = column, readingRow = r, readingColumn = c;
                    break;
                }
                if (!gridName.isEmpty())
                    break;
            }
            // A field result the operator can type into (an allowance, a coefficient), alone kept
            // by 保存; typed, then the range's upper limit changed: refused naming a computation.
            for (const QString &change : changes) {
                const QString column = change.section(u':', 0, 0);
                const auto typeField = [](VerificationEditor &e, const QString &field, const QString &text) {
                    typeOver(e, qobject_cast<QLineEdit *>(e.control(field)), text);
                };
                auto *edit = qobject_cast<QLineEdit *>(editor->control(column));
                auto *range = qobject_cast<QLineEdit *>(editor->control(QStringLiteral("lc1")));
                if (column.contains(u'(') || column == QLatin1String("lc1") || !edit || edit->isReadOnly()
                    || !shownOnPage(*editor, edit) || !range || range->isReadOnly() || !shownOnPage(*editor, range)
                    || !saves([&](VerificationEditor &e) { typeField(e, column, QStringLiteral("7")); }).isEmpty())
                    continue;
                // A module with a derivation holds a typed result against what it follows from: one
                // the range does not enter (a zero drift, a hysteresis), worked alike before and
                // after the change, stands as typed; 保存 refuses then only for the figures beside
                // it that the range gives (an allowance), naming the computation.
                if (config->derive) {
                    const auto worked = [&](bool changed) {
                        std::unique_ptr<VerificationEditor> probe = computed();
                        if (!probe)
                            return QStringLiteral("not computed");
                        if (changed)
                            typeField(*probe, QStringLiteral("lc1"), QStringLiteral("3"));
                        if (QPushButton *button = buttonsCaptioned(*probe, QStringLiteral("计算")).value(b))
                            button->click();
                        QCoreApplication::processEvents();
                        return probe->fieldText(column).trimmed();
                    };
                    if (worked(false) == worked(true)) {
                        editor = computed();
                        QVERIFY(editor);
                        typeField(*editor, column, QStringLiteral("7"));
                        typeField(*editor, QStringLiteral("lc1"), QStringLiteral("3"));
                        env.seam.infos.clear();
                        editor->saveButton()->click();
                        QCoreApplication::processEvents();
                        const QString place =
                            QStringLiteral("%1 %2 “%3” field %4 (the range not among its inputs), then the range")
                                .arg(action, setUp, caption, column);
                        // The figures beside it that the range gives may be another button's
                        // (an allowance with a 参数计算 of its own): the refusal names one shown.
                        if (editor->isVisible())
                            QVERIFY2(namedButton(*editor, env.seam.infos.join(u'|')),
                                     qPrintable(place + QStringLiteral(": refused without naming what to press: ")
                                                + env.seam.infos.join(u'|')));
                        else
                            QCOMPARE(storedColumn(newestRecord(), column), QStringLiteral("7"));
                        ++fieldsTyped;
                        break;
                    }
                }
                editor = computed();
                QVERIFY(editor);
                typeField(*editor, column, QStringLiteral("7"));
                typeField(*editor, QStringLiteral("lc1"), QStringLiteral("3"));
                env.seam.infos.clear();
                editor->saveButton()->click();
                QCoreApplication::processEvents();
                const QString place = QStringLiteral("%1 %2 “%3” field %4, then the range").arg(action, setUp, caption, column);
                // A module with a derivation keeps the figure typed where the range is no input of
                // it (the locomotive gauge's results follow from the standard pressures alone): the
                // computation gives it alike with either range.
                if (config->derive && !editor->isVisible()) {
                    const auto worked = [&](bool ranged) {
                        std::unique_ptr<VerificationEditor> probe = filledEditor(*config, setUp);
                        if (ranged)
                            typeField(*probe, QStringLiteral("lc1"), QStringLiteral("3"));
                        if (QPushButton *button = buttonsCaptioned(*probe, QStringLiteral("计算")).value(b))
                            button->click();
                        QCoreApplication::processEvents();
                        return probe->fieldText(column).trimmed();
                    };
                    QVERIFY2(worked(false) == worked(true), qPrintable(place + QStringLiteral(": saved")));
                    QCOMPARE(storedColumn(newestRecord(), column), QStringLiteral("7"));
                    ++fieldsTyped;
                    break;
                }
                QVERIFY2(editor->isVisible(), qPrintable(place + QStringLiteral(": saved")));
                bool named = false;
                for (QPushButton *button : buttonsCaptioned(*editor, QStringLiteral("计算")))
                    named = named || env.seam.infos.join(u'|').contains(QStringLiteral("请先按“") + button->text() + u'”');
                QVERIFY2(named, qPrintable(place + u' ' + env.seam.infos.join(u'|')));
                ++fieldsTyped;
                break;
            }
            if (gridName.isEmpty())
                continue;
            editor = computed();
            QVERIFY(editor);
            ++pairs;
            const QString where = QStringLiteral("%1 %2 “%3” result %4(%5,%6) reading (%7,%8)")
                                      .arg(action, setUp, caption, gridName)
                                      .arg(resultRow)
                                      .arg(resultColumn)
                                      .arg(readingRow)
                                      .arg(readingColumn);
            const auto grid = [&] { return editor->findChild<QTableWidget *>(gridName); };
            const QString other = QString::number(GridText(grid(), readingRow, readingColumn).trimmed().toDouble() + 1);
            const QString typedResult = QStringLiteral("7");
            const auto refusedNaming = [&](const QString &how, const QStringList &captions) {
                const int before = newestRecord();
                env.seam.infos.clear();
                editor->saveButton()->click();
                QCoreApplication::processEvents();
                QVERIFY2(editor->isVisible(), qPrintable(where + u' ' + how + QStringLiteral(": saved")));
                QCOMPARE(newestRecord(), before);
                QVERIFY2(env.seam.infos.size() == 1, qPrintable(where + u' ' + how + u' ' + env.seam.infos.join(u'|')));
                bool named = false;
                for (const QString &c : captions)
                    named = named || env.seam.infos.constFirst().contains(QStringLiteral("请先按“") + c + QStringLiteral("”重新计算"));
                QVERIFY2(named, qPrintable(where + u' ' + how + u' ' + env.seam.infos.constFirst()));
            };
            // The result typed, then its reading changed.
            typeCell(grid(), resultRow, resultColumn, typedResult);
            typeCell(grid(), readingRow, readingColumn, other);
            refusedNaming(QStringLiteral("result, then reading"), {caption});
            if (QTest::currentTestFailed())
                return;
            // The result typed, then the range's upper limit changed: some computation is named.
            editor = computed();
            QVERIFY(editor);
            if (auto *edit = qobject_cast<QLineEdit *>(editor->control(QStringLiteral("lc1")));
                edit && shownOnPage(*editor, edit) && !edit->isReadOnly()) {
                // A module with a derivation holds a typed result against the range only where the
                // range is an input of it: one the computation works alike with either range (the
                // locomotive gauge's, from the standard pressures alone) stands as typed.
                const auto worked = [&](bool ranged) {
                    std::unique_ptr<VerificationEditor> probe = filledEditor(*config, setUp);
                    if (ranged)
                        typeOver(*probe, qobject_cast<QLineEdit *>(probe->control(QStringLiteral("lc1"))),
                                 QStringLiteral("3"));
                    if (QPushButton *button = buttonsCaptioned(*probe, QStringLiteral("计算")).value(b))
                        button->click();
                    QCoreApplication::processEvents();
                    return GridText(probe->findChild<QTableWidget *>(gridName), resultRow, resultColumn).trimmed();
                };
                if (!config->derive || worked(false) != worked(true)) {
                    typeCell(grid(), resultRow, resultColumn, typedResult);
                    typeOver(*editor, edit, QStringLiteral("3"));
                    QStringList captions;
                    for (QPushButton *button : buttonsCaptioned(*editor, QStringLiteral("计算")))
                        captions << button->text();
                    refusedNaming(QStringLiteral("result, then the range"), captions);
                    if (QTest::currentTestFailed())
                        return;
                }
            }
            // The reading changed, then the result typed: saved with the typed result. A module
            // with a derivation judges each figure alone: the result typed stands, but the other
            // figures the changed reading gives (the row's error beside a typed expected output)
            // are the computation's to work again, which 保存 then names.
            editor = computed();
            QVERIFY(editor);
            typeCell(grid(), readingRow, readingColumn, other);
            typeCell(grid(), resultRow, resultColumn, typedResult);
            env.seam.infos.clear();
            editor->saveButton()->click();
            QCoreApplication::processEvents();
            if (config->derive && editor->isVisible()) {
                QVERIFY2(env.seam.infos.join(u'|').contains(QStringLiteral("请先按“") + caption + u'”'),
                         qPrintable(where + QStringLiteral(" reading, then result: ") + env.seam.infos.join(u'|')));
                continue;
            }
            QVERIFY2(!editor->isVisible(), qPrintable(where + QStringLiteral(" reading, then result: not saved: ")
                                                      + env.seam.infos.join(u'|')));
            VerificationEditor reopened(*config);
            reopened.RecordId = newestRecord();
            reopened.EditMode = 1;
            reopened.show();
            auto *shown = reopened.findChild<QTableWidget *>(gridName);
            QVERIFY2(shown && computedresults::SameValue(GridText(shown, resultRow, resultColumn).trimmed(), typedResult),
                     qPrintable(where + QStringLiteral(" reading, then result: reopened shows ")
                                + (shown ? GridText(shown, resultRow, resultColumn) : QString())));
            reopened.reject();
        }
    }
    qInfo("%s: %d computations, %d result cells and %d result fields typed", qPrintable(action), computations, pairs,
          fieldsTyped);
}

// Words naming the same value in two lists: without blanks and the class mark.
QString bareItem(QString text)
{
    text.remove(u' ');
    if (text.endsWith(QStringLiteral("级")))
        text.chop(1);
    return text;
}

class TestDerivedWalkA : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }
    void walk_data() { ActionRows(0, 4); }
    void walk() { walkModule(); }
};

class TestDerivedWalkB : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }
    void walk_data() { ActionRows(1, 4); }
    void walk() { walkModule(); }
};

class TestDerivedWalkC : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }
    void walk_data() { ActionRows(2, 4); }
    void walk() { walkModule(); }
};

class TestDerivedWalkD : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }
    void walk_data() { ActionRows(3, 4); }
    void walk() { walkModule(); }
};

class TestRefusedComputationsA : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }
    void writeNothing_data() { ActionRows(0, 3); }
    void writeNothing() { refusedComputationsWriteNothing(); }
};

class TestRefusedComputationsB : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }
    void writeNothing_data() { ActionRows(1, 3); }
    void writeNothing() { refusedComputationsWriteNothing(); }
};

class TestRefusedComputationsC : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }
    void writeNothing_data() { ActionRows(2, 3); }
    void writeNothing() { refusedComputationsWriteNothing(); }
};

class TestPointsSetAgainA : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }
    void saved_data() { ActionRows(0, 2, offersPoints); }
    void saved() { pointsSetAgain(); }
};

class TestPointsSetAgainB : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }
    void saved_data() { ActionRows(1, 2, offersPoints); }
    void saved() { pointsSetAgain(); }
};

class TestTypedSummaries : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }
    void followed_data() { ActionRows(0, 1); }
    void followed() { typedSummaryFollowsItsReadings(); }
};

class TestAllowanceInputs : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }
    void followed_data() { ActionRows(0, 1, offersAllowance, 1); }
    void followed() { allowanceFollowsItsInputs(); }
};

// Every listed field of every module whose list changes when another field is set (each item of
// each other list, a few numbers typed into each number field): an item picked from the earlier
// list is, after the change, the new list's item naming the same value whenever the new list has
// one, and 保存 does not refuse it as a value its list does not offer.
class TestListedCarryOver : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }
    void carriedOver_data() { ActionRows(0, 1); }
    void carriedOver()
    {
        QFETCH(QString, action);
        TestEnv env;
        RegisterModules();
        const std::optional<VerificationConfig> config = ListConfigOf(action);
        QVERIFY(config);
        DialogAnswerer answerer;
        int changingLists = 0;
        for (const EditorField &listed : config->fields) {
            if (listed.holds != FieldHolds::Listed)
                continue;
            auto editor = std::make_unique<VerificationEditor>(*config);
            editor->show();
            if (!qobject_cast<QComboBox *>(editor->control(listed.column)))
                continue;
            int turn = 0;
            for (const EditorField &other : config->fields) {
                if (other.column == listed.column)
                    continue;
                QStringList values;
                if (auto *otherBox = qobject_cast<QComboBox *>(editor->control(other.column)))
                    for (int i = 0; i < otherBox->count(); ++i)
                        values << otherBox->itemText(i);
                else if (auto *line = qobject_cast<QLineEdit *>(editor->control(other.column));
                         line && other.holds == FieldHolds::Number && !line->isReadOnly())
                    values = {QStringLiteral("1.6"), QStringLiteral("100")};
                for (const QString &value : std::as_const(values)) {
                    auto *box = qobject_cast<QComboBox *>(editor->control(listed.column));
                    if (box->count() == 0)
                        continue;
                    // Each item of the list picked in turn.
                    box->setCurrentIndex(turn++ % box->count());
                    const QString picked = box->currentText();
                    QStringList before;
                    for (int i = 0; i < box->count(); ++i)
                        before << box->itemText(i);
                    if (auto *line = qobject_cast<QLineEdit *>(editor->control(other.column))) {
                        line->selectAll();
                        QTest::keyClick(line, Qt::Key_Delete);
                        typeText(line, value);
                    } else {
                        editor->setFieldText(other.column, value);
                    }
                    QStringList after;
                    for (int i = 0; i < box->count(); ++i)
                        after << box->itemText(i);
                    if (after == before || picked.trimmed().isEmpty())
                        continue;
                    ++changingLists;
                    QString same;
                    for (const QString &item : std::as_const(after))
                        if (bareItem(item) == bareItem(picked))
                            same = item;
                    const QString place =
                        QStringLiteral("%1 %2 “%3” after %4 = “%5”").arg(action, listed.column, picked, other.column, value);
                    if (same.isEmpty())
                        continue;
                    QVERIFY2(box->currentText() == same,
                             qPrintable(place + QStringLiteral(": shows “") + box->currentText() + u'”'));
                    env.seam.infos.clear();
                    editor->saveButton()->click();
                    for (const QString &said : std::as_const(env.seam.infos))
                        QVERIFY2(!said.contains(QStringLiteral("不是可选的值")), qPrintable(place + u' ' + said));
                    if (!editor->isVisible()) {
                        editor = std::make_unique<VerificationEditor>(*config);
                        editor->show();
                    }
                }
            }
        }
        if (action == QLatin1String("act_ec_yljd"))
            QVERIFY2(changingLists > 0, "the pressure gauge's class list changes with its device type");
    }
};

class TestTypedResultsA : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }
    void followReadings_data() { ActionRows(0, 3); }
    void followReadings() { typedResultsFollowTheirReadings(); }
};

class TestTypedResultsB : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }
    void followReadings_data() { ActionRows(1, 3); }
    void followReadings() { typedResultsFollowTheirReadings(); }
};

class TestTypedResultsC : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }
    void followReadings_data() { ActionRows(2, 3); }
    void followReadings() { typedResultsFollowTheirReadings(); }
};

QK_TEST(TestTypedResultsA)
QK_TEST(TestTypedResultsB)
QK_TEST(TestTypedResultsC)
QK_TEST(TestRefusedComputationsA)
QK_TEST(TestRefusedComputationsB)
QK_TEST(TestRefusedComputationsC)
QK_TEST(TestTypedSummaries)
QK_TEST(TestAllowanceInputs)
QK_TEST(TestListedCarryOver)
QK_TEST(TestPointsSetAgainA)
QK_TEST(TestPointsSetAgainB)
QK_TEST(TestDerivedWalkA)
QK_TEST(TestDerivedWalkB)
QK_TEST(TestDerivedWalkC)
QK_TEST(TestDerivedWalkD)
#include "test_derived_figures.moc"
