// The rules a module with a derivation keeps, each a table over every module from the menu and
// every method or device type, its places found on the editor as the operator meets them:
// - a redraw (every list, box or count of the shown pages whose change redraws a grid) shows the
//   readings typed finer than the format as typed, and 保存 right after keeps them so;
// - a field a point's value follows from (every number field and list of the first page),
//   changed after the points were set and the figures worked: 保存 names what to press, and
//   obeying stores what the module's oracle gives;
// - every 获取, on readings that fail and no 误差计算: it refuses, writing nothing, or gives what
//   the readings give;
// - every button 保存 names lets it on once pressed (a figure written again unchanged counts);
// - verdicts under the coarsest display formats are those the unrounded figures give.
// Modules without a derivation yet are passed over at one marked place (derivation_checks.h).
#include "action_registry.h"
#include "derivation_checks.h"
#include "module_actions.h"
#include "modules.h"
#include "test_env.h"
#include "test_registry.h"
#include "walk_steps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

namespace {

// The share of the modules of this ctest entry (qk_add_split_test: QK_TEST_PART "k/n").
void partRows()
{
    const QList<QByteArray> split = qgetenv("QK_TEST_PART").split('/');
    const int parts = split.size() == 2 ? qMax(1, split.at(1).toInt()) : 1;
    ActionRows(split.size() == 2 ? qBound(0, split.at(0).toInt() - 1, parts - 1) : 0, parts);
}

// Readings in turn finer than any format the modules offer (a redraw must keep every digit) and
// coarser than any (a redraw pads them: that is how a redraw shows).
QString finerAndCoarser(int k)
{
    return QString::number(1 + k / 2) + (k % 2 ? QStringLiteral(".5") : QStringLiteral(".0345678"));
}

// A record of the module under a set-up as a technician starts it (every figure a computation
// writes blank), the points set as 检定点设定 proposes them, every reading cell of the shown
// grids then typed with `reading(k)`; with `computed`, every computation and 获取 pressed.
std::unique_ptr<VerificationEditor> workedEditor(const VerificationConfig &config, const QString &setUp,
                                                 const WrittenPlaces &written, DialogAnswerer &answerer,
                                                 const std::function<QString(int)> &reading, bool computed,
                                                 const std::function<void(VerificationEditor &)> &before = {})
{
    std::unique_ptr<VerificationEditor> editor = filledEditor(config, setUp);
    blankPlaces(*editor, written.places);
    if (before)
        before(*editor);
    const QHash<QString, QString> unset = shownState(*editor);
    answerer.setAccepting(true);
    for (QPushButton *button : buttonsCaptioned(*editor, QStringLiteral("检定点设定")))
        button->click();
    answerer.setAccepting(false);
    // The readings are typed; a number 检定点设定 wrote in a cell the operator may type over (a
    // point's electrical value) is no reading and keeps what it wrote.
    const QHash<QString, QString> set = shownState(*editor);
    int k = 0;
    for (QTableWidget *grid : editor->numberGrids()) {
        if (!shownOnPage(*editor, grid))
            continue;
        for (const auto &[row, column] : typableCells(*editor, grid, written)) {
            const QString place = QStringLiteral("%1(%2,%3)").arg(grid->objectName()).arg(row).arg(column);
            if (oracle::Number(set.value(place)) && set.value(place) != unset.value(place))
                continue;
            typeCell(grid, row, column, reading(k++));
        }
    }
    QCoreApplication::processEvents();
    if (computed) {
        QList<QPushButton *> buttons = computationButtons(*editor);
        buttons << buttonsCaptioned(*editor, QStringLiteral("获取"));
        for (QPushButton *button : buttons)
            button->click();
        QCoreApplication::processEvents();
    }
    return editor;
}

// The lists, boxes and counts of the shown pages an operator may change (the set-up, the verdict
// and the certificate kind aside), each as the ways to change it.
struct Switch {
    QString name;
    std::function<void(VerificationEditor &)> apply;
};
QList<Switch> switchesOf(VerificationEditor &editor, const WrittenPlaces &written)
{
    QList<Switch> out;
    for (const EditorField &field : editor.config().fields) {
        auto *box = qobject_cast<QComboBox *>(editor.control(field.column));
        if (!box || !shownOnPage(editor, box) || written.field(field.column) || field.column == QLatin1String("jdff")
            || field.column == QLatin1String("jdjl") || field.column == QLatin1String("xmlx"))
            continue;
        for (int i = 0; i < box->count(); ++i)
            if (i != box->currentIndex() && !box->itemText(i).trimmed().isEmpty()) {
                const QString column = field.column, item = box->itemText(i);
                out << Switch{column + u'=' + item, [column, item](VerificationEditor &e) {
                                  qobject_cast<QComboBox *>(e.control(column))->setCurrentText(item);
                              }};
            }
    }
    for (int page = 1; page < editor.pages()->count() - 1; ++page) {
        QWidget *widget = editor.pages()->widget(page);
        for (QCheckBox *box : widget->findChildren<QCheckBox *>())
            if (shownOnPage(editor, box)) {
                const QString name = box->objectName();
                out << Switch{name, [name](VerificationEditor &e) { e.findChild<QCheckBox *>(name)->click(); }};
            }
        for (QSpinBox *spin : widget->findChildren<QSpinBox *>())
            if (shownOnPage(editor, spin)) {
                const QString name = spin->objectName();
                out << Switch{name, [name](VerificationEditor &e) {
                                  auto *s = e.findChild<QSpinBox *>(name);
                                  s->setValue(s->value() < s->maximum() ? s->value() + 1 : s->minimum());
                              }};
            }
    }
    return out;
}

// The cells of the shown number grids that hold a number (readings and figures alike).
QHash<QString, QString> numberTexts(VerificationEditor &editor)
{
    QHash<QString, QString> out;
    for (QTableWidget *grid : editor.numberGrids())
        if (shownOnPage(editor, grid))
            for (const auto &[row, column] : editor.numberCells(grid)->cells(GridCells(grid)))
                if (row < grid->rowCount() && column < grid->columnCount())
                    out.insert(QStringLiteral("%1(%2,%3)").arg(grid->objectName()).arg(row).arg(column),
                               GridText(grid, row, column));
    return out;
}

// The grid a place "grid(row,column)" is in.
QString gridOfPlace(const QString &place)
{
    return place.section(u'(', 0, 0);
}

// The grids whose points a change set again: of the numbers typed into such a grid none is shown
// any more, neither as typed nor at another format (a redraw keeps or pads or, wrongly, rounds
// them); each of its cells is blank or holds a value of the change's own. A control mode that
// gives a gauge's set points does this: its grid holds the points that mode gives, the readings
// typed for the points before emptied with them.
QSet<QString> gridsSetAgain(const QHash<QString, QString> &typed, const QHash<QString, QString> &shown)
{
    QSet<QString> typedIn, kept;
    for (auto it = typed.constBegin(); it != typed.constEnd(); ++it) {
        const std::optional<double> was = oracle::Number(it.value());
        if (!was)
            continue;
        const QString grid = gridOfPlace(it.key());
        typedIn.insert(grid);
        const QString now = shown.value(it.key()).trimmed();
        const int point = now.indexOf(u'.');
        const QString mask = point < 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(now.size() - point - 1, u'0');
        if (oracle::SameFigure(now, it.value()) || (oracle::Number(now) && now == oracle::AtFormat(*was, mask)))
            kept.insert(grid);
    }
    return typedIn - kept;
}

// A typed value kept where it was typed or, where a layout moved the columns (a count of cycles
// stepped), elsewhere in its row of the same grid: the same figure, padded, never rounded.
bool keptInRow(const QHash<QString, QString> &shown, const QString &place, const QString &typed)
{
    if (oracle::SameFigure(shown.value(place), typed))
        return true;
    const QString row = place.section(u',', 0, 0) + u',';
    for (auto it = shown.constBegin(); it != shown.constEnd(); ++it)
        if (it.key().startsWith(row) && oracle::SameFigure(it.value(), typed))
            return true;
    return false;
}

// The visible columns of each number grid, by name.
QHash<QString, int> visibleColumns(VerificationEditor &editor)
{
    QHash<QString, int> out;
    for (QTableWidget *grid : editor.numberGrids()) {
        int shown = 0;
        for (int c = 0; c < grid->columnCount(); ++c)
            shown += grid->isColumnHidden(c) ? 0 : 1;
        out.insert(grid->objectName(), shown);
    }
    return out;
}

// The module's oracle, or the test passed over (the marked place).
#define QK_ORACLE_OR_SKIP(config, entry)                                                                                \
    QString skipped;                                                                                                    \
    const std::optional<oracle::Entry> entry = oracleOrSkip(config, &skipped);                                          \
    if (!entry)                                                                                                         \
    QSKIP(qPrintable(skipped))

// Item: a redraw pads, never rounds, and 保存 keeps what was typed.
void redrawsKeepTypedReadings()
{
    QFETCH(QString, action);
    TestEnv env;
    RegisterModules();
    const std::optional<VerificationConfig> config = ListConfigOf(action);
    QVERIFY(config);
    QK_ORACLE_OR_SKIP(*config, entry);
    DialogAnswerer answerer;
    int redraws = 0, pointsSet = 0;
    for (const QString &setUp : SetUpsOf(*config)) {
        const WrittenPlaces written = writtenPlaces(*config, setUp);
        QList<Switch> switches;
        {
            std::unique_ptr<VerificationEditor> probe = workedEditor(*config, setUp, written, answerer, finerAndCoarser, false);
            switches = switchesOf(*probe, written);
        }
        for (const Switch &change : std::as_const(switches)) {
            std::unique_ptr<VerificationEditor> editor = workedEditor(*config, setUp, written, answerer, finerAndCoarser, false);
            const QHash<QString, QString> typed = numberTexts(*editor);
            const QHash<QString, int> columnsBefore = visibleColumns(*editor);
            // A grid drawn again: its cells made anew, or written over (padded).
            QSet<QTableWidgetItem *> items;
            for (QTableWidget *grid : editor->numberGrids())
                for (int r = 0; r < grid->rowCount(); ++r)
                    for (int c = 0; c < grid->columnCount(); ++c)
                        if (QTableWidgetItem *item = grid->item(r, c))
                            items.insert(item);
            change.apply(*editor);
            QCoreApplication::processEvents();
            const QHash<QString, QString> shown = numberTexts(*editor);
            bool redrawn = false;
            for (auto it = typed.constBegin(); it != typed.constEnd(); ++it)
                redrawn = redrawn || (shown.contains(it.key()) && shown.value(it.key()) != it.value());
            for (QTableWidget *grid : editor->numberGrids())
                for (int r = 0; r < grid->rowCount(); ++r)
                    for (int c = 0; c < grid->columnCount(); ++c)
                        if (QTableWidgetItem *item = grid->item(r, c); item && !items.contains(item) && !item->text().isEmpty())
                            redrawn = true;
            if (!redrawn)
                continue;
            const QString where = action + u' ' + setUp + u' ' + change.name;
            // A grid whose points the change set again is no redraw: its readings went with the
            // points they were typed for; what is saved then must be what the oracle gives.
            const QSet<QString> setAgain = gridsSetAgain(typed, shown);
            // A layout with fewer columns (a cycle dropped) takes the readings of those with it.
            const QHash<QString, int> columnsAfter = visibleColumns(*editor);
            const auto redrawnCell = [&](const QString &place) {
                const QString grid = gridOfPlace(place);
                return !setAgain.contains(grid) && columnsAfter.value(grid) >= columnsBefore.value(grid);
            };
            if (!setAgain.isEmpty()) {
                QString why;
                QVERIFY2(saveObeying(*editor, env.seam, answerer, {}, {}, nullptr, &why), qPrintable(where + u' ' + why));
                const QStringList disagree = oracle::Disagreements(newestRecord());
                QVERIFY2(disagree.isEmpty(), qPrintable(where + QStringLiteral(": stored figures the stored inputs do not give:\n")
                                                        + disagree.join(u'\n')));
                ++pointsSet;
            }
            ++redraws;
            for (auto it = typed.constBegin(); it != typed.constEnd(); ++it)
                if (it.value().contains(QStringLiteral(".0345678")) && shown.contains(it.key()) && redrawnCell(it.key()))
                    QVERIFY2(keptInRow(shown, it.key(), it.value()),
                             qPrintable(where + u' ' + it.key() + QStringLiteral(": typed “") + it.value()
                                        + QStringLiteral("”, shows “") + shown.value(it.key()) + u'”'));
            // 保存 right after keeps them (a change that makes the points' values stale is refused
            // naming what to press: the readings then are not what is being judged here).
            if (setAgain.isEmpty()) {
                env.seam.infos.clear();
                editor->saveButton()->click();
                QCoreApplication::processEvents();
            }
            if (editor->isVisible()) {
                QVERIFY2(env.seam.infos.join(u'|').contains(u'“'), qPrintable(where + u' ' + env.seam.infos.join(u'|')));
                continue;
            }
            VerificationEditor reopened(*config);
            reopened.RecordId = newestRecord();
            reopened.EditMode = 1;
            reopened.show();
            const QHash<QString, QString> stored = numberTexts(reopened);
            for (auto it = typed.constBegin(); it != typed.constEnd(); ++it)
                if (it.value().contains(QStringLiteral(".0345678")) && stored.contains(it.key()) && redrawnCell(it.key()))
                    QVERIFY2(keptInRow(stored, it.key(), it.value()),
                             qPrintable(where + u' ' + it.key() + QStringLiteral(": typed “") + it.value()
                                        + QStringLiteral("”, stored “") + stored.value(it.key()) + u'”'));
        }
    }
    qInfo("%s: %d redraws (%d setting points again)", qPrintable(action), redraws, pointsSet);
}

// The number fields and lists of the first page an operator may change (no result, no set-up).
QStringList firstPageInputs(VerificationEditor &editor, const WrittenPlaces &written)
{
    QStringList out;
    for (const EditorField &field : editor.config().fields) {
        QWidget *control = editor.control(field.column);
        auto *edit = qobject_cast<QLineEdit *>(control);
        auto *box = qobject_cast<QComboBox *>(control);
        if (!control || editor.pageOf(control) != 0 || !shownOnPage(editor, control) || field.result
            || written.field(field.column) || field.column == QLatin1String("jdff") || field.column == QLatin1String("xmlx"))
            continue;
        if ((edit && !edit->isReadOnly() && field.holds == FieldHolds::Number) || (box && box->count() > 1))
            out << field.column;
    }
    return out;
}

// Another value for an input: a number further off, the next item of a list.
void changeInput(VerificationEditor &editor, const QString &column)
{
    if (auto *box = qobject_cast<QComboBox *>(editor.control(column))) {
        int next = (box->currentIndex() + 1) % box->count();
        if (box->itemText(next).trimmed().isEmpty())
            next = (next + 1) % box->count();
        box->setCurrentIndex(next);
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor.control(column))) {
        bool number = false;
        const double was = edit->text().trimmed().toDouble(&number);
        typeOver(editor, edit, QString::number(number ? was + 2.5 : 2.5));
    }
    QCoreApplication::processEvents();
}

// A record worked and saved; its id (0 when not saved, *why then says why).
int workedRecord(const VerificationConfig &config, const QString &setUp, const WrittenPlaces &written, RecordingSeam &seam,
                 DialogAnswerer &answerer, QString *why)
{
    std::unique_ptr<VerificationEditor> editor =
        workedEditor(config, setUp, written, answerer, [](int k) { return QString::number(1 + k % 7); }, true);
    if (!saveObeying(*editor, seam, answerer, {}, {}, nullptr, why))
        return 0;
    return newestRecord();
}

// Item: a field the points' values follow from, changed after they were set and worked.
void pointValuesFollowTheirFields()
{
    QFETCH(QString, action);
    TestEnv env;
    RegisterModules();
    const std::optional<VerificationConfig> config = ListConfigOf(action);
    QVERIFY(config);
    QK_ORACLE_OR_SKIP(*config, entry);
    DialogAnswerer answerer;
    int changed = 0;
    for (const QString &setUp : SetUpsOf(*config)) {
        const WrittenPlaces written = writtenPlaces(*config, setUp);
        QString why;
        const int id = workedRecord(*config, setUp, written, env.seam, answerer, &why);
        QVERIFY2(id > 0, qPrintable(action + u' ' + setUp + QStringLiteral(": not saved: ") + why));
        QCOMPARE(oracle::Disagreements(id), QStringList());
        QStringList inputs;
        {
            VerificationEditor probe(*config);
            probe.RecordId = id;
            probe.EditMode = 1;
            probe.show();
            inputs = firstPageInputs(probe, written);
        }
        for (const QString &column : std::as_const(inputs)) {
            VerificationEditor editor(*config);
            editor.RecordId = id;
            editor.EditMode = 1;
            editor.show();
            changeInput(editor, column);
            const QString where = action + u' ' + setUp + u' ' + column + QStringLiteral(" := ") + editor.fieldText(column);
            QVERIFY2(saveObeying(editor, env.seam, answerer, {}, {}, nullptr, &why), qPrintable(where + u' ' + why));
            const QStringList disagree = oracle::Disagreements(id);
            QVERIFY2(disagree.isEmpty(), qPrintable(where + QStringLiteral(": stored figures the stored inputs do not give:\n")
                                                    + disagree.join(u'\n')));
            ++changed;
        }
    }
    qInfo("%s: %d inputs changed", qPrintable(action), changed);
}

// Item: 获取 on readings that fail, 误差计算 not pressed.
void verdictsFromReadings()
{
    QFETCH(QString, action);
    TestEnv env;
    RegisterModules();
    const std::optional<VerificationConfig> config = ListConfigOf(action);
    QVERIFY(config);
    QK_ORACLE_OR_SKIP(*config, entry);
    DialogAnswerer answerer;
    int pressed = 0;
    for (const QString &setUp : SetUpsOf(*config)) {
        const WrittenPlaces written = writtenPlaces(*config, setUp);
        const auto failing = [](int k) { return QString::number(900 + k); };
        std::unique_ptr<VerificationEditor> probe = workedEditor(*config, setUp, written, answerer, failing, false);
        const int buttons = int(buttonsCaptioned(*probe, QStringLiteral("获取")).size());
        probe.reset();
        for (int b = 0; b < buttons; ++b) {
            std::unique_ptr<VerificationEditor> editor = workedEditor(*config, setUp, written, answerer, failing, false);
            QPushButton *button = buttonsCaptioned(*editor, QStringLiteral("获取")).value(b);
            const oracle::Stored before = workOf(*editor);
            const int refusals = editor->refusalCount();
            env.seam.infos.clear();
            button->click();
            QCoreApplication::processEvents();
            ++pressed;
            const oracle::Stored after = workOf(*editor);
            const QString where = action + u' ' + setUp + QStringLiteral(" 获取 #%1 ").arg(b) + env.seam.infos.join(u'|');
            for (const oracle::Expected &figure : entry->figures(after)) {
                const QString was = textAt(before, figure), now = textAt(after, figure);
                if (oracle::SameFigure(was, now))
                    continue;
                // A refusal writes nothing; what it wrote is what the readings give.
                QVERIFY2(editor->refusalCount() == refusals,
                         qPrintable(where + QStringLiteral(": refused, yet wrote ") + placeKey(figure)));
                QVERIFY2(oracle::SameFigure(now, figure.value),
                         qPrintable(where + u' ' + placeKey(figure) + QStringLiteral(": “") + now
                                    + QStringLiteral("”, the readings give “") + figure.value + u'”'));
            }
        }
    }
    qInfo("%s: %d presses of 获取", qPrintable(action), pressed);
}

// Item: a button 保存 names, pressed (and going through), never leaves 保存 naming it again for
// the same figures.
void namedButtonsLetOn()
{
    QFETCH(QString, action);
    TestEnv env;
    RegisterModules();
    const std::optional<VerificationConfig> config = ListConfigOf(action);
    QVERIFY(config);
    QK_ORACLE_OR_SKIP(*config, entry);
    DialogAnswerer answerer;
    int named = 0;
    for (const QString &setUp : SetUpsOf(*config)) {
        const WrittenPlaces written = writtenPlaces(*config, setUp);
        QString why;
        const int id = workedRecord(*config, setUp, written, env.seam, answerer, &why);
        QVERIFY2(id > 0, qPrintable(action + u' ' + setUp + QStringLiteral(": not saved: ") + why));
        QStringList inputs;
        {
            VerificationEditor probe(*config);
            probe.RecordId = id;
            probe.EditMode = 1;
            probe.show();
            inputs = firstPageInputs(probe, written);
        }
        for (const QString &column : std::as_const(inputs)) {
            VerificationEditor editor(*config);
            editor.RecordId = id;
            editor.EditMode = 1;
            editor.show();
            changeInput(editor, column);
            const QString where = action + u' ' + setUp + u' ' + column;
            for (int attempt = 0; attempt < 40 && editor.isVisible(); ++attempt) {
                env.seam.infos.clear();
                editor.saveButton()->click();
                QCoreApplication::processEvents();
                if (!editor.isVisible())
                    break;
                const QString said = env.seam.infos.join(u'|');
                const QString caption = said.section(QStringLiteral("请先按“"), 1).section(u'”', 0, 0);
                QAbstractButton *button = namedButton(editor, said);
                if (!button) {
                    correctFocused(editor, attempt);
                    continue;
                }
                ++named;
                const int refusals = editor.refusalCount();
                answerer.setAccepting(true);
                pressButton(button);
                QCoreApplication::processEvents();
                answerer.setAccepting(false);
                if (editor.refusalCount() != refusals) {
                    correctFocused(editor, attempt);
                    continue;
                }
                // It went through: 保存 says something else now, or goes through.
                env.seam.infos.clear();
                editor.saveButton()->click();
                QCoreApplication::processEvents();
                QVERIFY2(!editor.isVisible() || env.seam.infos.join(u'|') != said,
                         qPrintable(where + QStringLiteral(": “") + caption + QStringLiteral("” pressed, 保存 still says: ") + said));
            }
            QVERIFY2(!editor.isVisible(), qPrintable(where + QStringLiteral(": never saved: ") + env.seam.infos.join(u'|')));
            QCOMPARE(oracle::Disagreements(id), QStringList());
        }
    }
    qInfo("%s: %d buttons named and pressed", qPrintable(action), named);
}

// Item: under the coarsest format each list offers, the verdicts are those of the unrounded
// figures: readings 0.3 off a ladder of quarter steps (the points of the range 0 to 1 the fill
// gives, five to a row), off by less than the format shows yet more than a class allows.
void coarseFormatsJudgedFine()
{
    QFETCH(QString, action);
    TestEnv env;
    RegisterModules();
    const std::optional<VerificationConfig> config = ListConfigOf(action);
    QVERIFY(config);
    QK_ORACLE_OR_SKIP(*config, entry);
    static const QRegularExpression mask(QStringLiteral("^0(\\.0+)?$"));
    DialogAnswerer answerer;
    int saved = 0;
    for (const QString &setUp : SetUpsOf(*config)) {
        const WrittenPlaces written = writtenPlaces(*config, setUp);
        // The range 0 to 1 as typed last (a unit chosen by the fill may have set another).
        const auto zeroToOne = [](VerificationEditor &e) {
            for (const auto &[column, text] : {std::pair{"lc0", "0"}, std::pair{"lc1", "1"}})
                if (auto *edit = qobject_cast<QLineEdit *>(e.control(QLatin1String(column))); edit && !edit->isReadOnly())
                    typeOver(e, edit, QLatin1String(text));
        };
        std::unique_ptr<VerificationEditor> editor = workedEditor(
            *config, setUp, written, answerer, [](int k) { return QString::number(0.25 * (k % 5) + 0.3, 'g', 10); }, false,
            zeroToOne);
        int formats = 0;
        for (const EditorField &field : config->fields)
            if (auto *box = qobject_cast<QComboBox *>(editor->control(field.column)); box && shownOnPage(*editor, box))
                for (int i = 0; i < box->count(); ++i)
                    if (box->itemText(i) == QStringLiteral("0") && mask.match(box->itemText(box->count() - 1)).hasMatch()) {
                        box->setCurrentIndex(i);
                        ++formats;
                    }
        QCoreApplication::processEvents();
        if (formats == 0)
            continue;
        QList<QPushButton *> buttons = computationButtons(*editor);
        buttons << buttonsCaptioned(*editor, QStringLiteral("获取"));
        for (QPushButton *button : buttons)
            button->click();
        QString why;
        QVERIFY2(saveObeying(*editor, env.seam, answerer, {}, {}, nullptr, &why), qPrintable(action + u' ' + setUp + u' ' + why));
        const QStringList disagree = oracle::Disagreements(newestRecord());
        QVERIFY2(disagree.isEmpty(), qPrintable(action + u' ' + setUp + QStringLiteral(": ") + disagree.join(u'\n')));
        ++saved;
    }
    qInfo("%s: %d records under coarse formats", qPrintable(action), saved);
}

} // namespace

class TestRedrawsKeepReadings : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }
    void kept_data() { partRows(); }
    void kept() { redrawsKeepTypedReadings(); }
};

class TestPointValuesFollowFields : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }
    void followed_data() { partRows(); }
    void followed() { pointValuesFollowTheirFields(); }
};

class TestVerdictsFromReadings : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }
    void judged_data() { partRows(); }
    void judged() { verdictsFromReadings(); }
};

class TestNamedButtonsLetOn : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }
    void letOn_data() { partRows(); }
    void letOn() { namedButtonsLetOn(); }
};

class TestCoarseFormats : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }
    void judged_data() { partRows(); }
    void judged() { coarseFormatsJudgedFine(); }
};

QK_TEST(TestRedrawsKeepReadings)
QK_TEST(TestPointValuesFollowFields)
QK_TEST(TestVerdictsFromReadings)
QK_TEST(TestNamedButtonsLetOn)
QK_TEST(TestCoarseFormats)
#include "test_derivation_items.moc"
