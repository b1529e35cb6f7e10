// Every field a computation of a module reads as a number, found from the menu by typing values
// of each form into every field the editor offers and pressing each button of the record's
// pages: a typo of its form ("2O5", "±0.O256MPa", "2O℃") is refused by that computation and by
// 保存 at the field, naming it and quoting the text, never read as the number its digits make.
// A field a computation only carries as text (a line of a result) may keep any text. Then every
// refusal of a number field or cell that 保存 shows names its place and quotes the text; and
// every message a typo in a field or cell brings from a button of the record's pages, or from a
// window such a button opens, quotes the typo.
#include "menu_editors.h"
#include "publicfun.h"
#include "test_registry.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// A new record under the set-up, every reading table holding three rows of "1", a range 0–100.
void Prepare(VerificationEditor &editor, const QString &setUp)
{
    if (!setUp.isEmpty())
        if (auto *box = qobject_cast<QComboBox *>(editor.control(QStringLiteral("jdff"))))
            box->setCurrentText(setUp);
    for (const char *column : {"lc0", "lc1"})
        if (editor.control(QLatin1String(column)) && IsBlank(editor.fieldText(QLatin1String(column))))
            editor.setFieldText(QLatin1String(column), QLatin1String(column) == QLatin1String("lc0") ? "0" : "100");
    FillReadingTables(editor);
}

// The buttons of the record's shown pages that are not the editor's own (保存, 取消, 设计, the
// standards list's), in page order: the computations, point settings and runs.
QList<QPushButton *> PageButtons(VerificationEditor &editor)
{
    QList<QPushButton *> out;
    for (int page = 0; page < editor.pages()->count(); ++page) {
        if (!editor.pages()->isTabVisible(page))
            continue;
        for (QPushButton *button : editor.pages()->widget(page)->findChildren<QPushButton *>())
            if (button->isVisibleTo(editor.pages()->widget(page)) && button->isEnabled())
                out << button;
    }
    return out;
}

// Presses a button as the operator does; any window it opens is closed unanswered, after
// `opened` (when given) has walked it. `spare`: a window under a walk of its own, left open.
void Press(QPushButton *button, QWidget *spare = nullptr, const std::function<void(QDialog *)> &opened = {})
{
    QTimer closer;
    bool walking = false;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (walking)
            return;
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        if (QWidget *modal = QApplication::activeModalWidget())
            if (auto *dialog = qobject_cast<QDialog *>(modal);
                dialog && dialog != spare && !qobject_cast<VerificationEditor *>(dialog)) {
                if (opened) {
                    walking = true;
                    opened(dialog);
                    walking = false;
                }
                if (dialog->isVisible())
                    dialog->reject();
            }
    });
    closer.start(0);
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// Everything the editor shows but the field under test, and what it said: the state a
// computation leaves. Text typed into the field stands as "§" where a message quotes it, and
// with `carried` wherever it is shown again (a field carried into a result as text).
QString Outcome(VerificationEditor &editor, const QString &column, const QString &typed, const QStringList &told,
                bool carried = false)
{
    QStringList parts;
    for (const EditorField &field : editor.config().fields)
        if (field.column != column && editor.control(field.column))
            parts << field.column + u'=' + editor.fieldText(field.column);
    for (QTableWidget *grid : editor.findChildren<QTableWidget *>())
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                if (const QTableWidgetItem *item = grid->item(r, c))
                    parts << item->text();
    QString said = told.join(u'|');
    if (!typed.trimmed().isEmpty())
        said.replace(typed.trimmed(), QStringLiteral("§"));
    QString all = parts.join(u'|') + u'#' + said;
    return carried && !typed.trimmed().isEmpty() ? all.replace(typed.trimmed(), QStringLiteral("§")) : all;
}

// A refusal names a field by its label, up to the unit the label may carry after "/" or "(" in
// the field's caption ("温度系数/(hPa/℃)" is named "温度系数"), blanks aside.
bool Names(const QString &told, const QString &name)
{
    const QString words = name.section(u'/', 0, 0).section(u'(', 0, 0).section(u'（', 0, 0);
    return words.isEmpty() || Squeezed(told).contains(words);
}

struct Form {
    QStringList legitimate; // two values of the form, read apart by a computation that reads it
    QString typo;
};

// The forms a typed quantity takes: a plain number, an allowance with "±" and the record's
// unit, a temperature with its unit. Values with digits that stand nowhere else in a record.
QList<Form> Forms(const QString &unit)
{
    return {{{QStringLiteral("0.4375"), QStringLiteral("0.6875")}, QStringLiteral("2O5")},
            {{QStringLiteral("±0.4375") + unit, QStringLiteral("±0.6875") + unit}, QStringLiteral("±0.O256") + unit},
            {{QStringLiteral("36.25℃"), QStringLiteral("18.75℃")}, QStringLiteral("2O℃")}};
}

// The fields of a module walked by typosOfReadFieldsRefused are shared out over this many rows,
// so that no part holds up the parallel run.
constexpr int kTypoShards = 3;

// The rows of typosOfReadFieldsRefused: each module's shares, every parts-th from part on (and of
// those, the ctest entry's share, inPartOfClass).
void typoRows(int part, int parts)
{
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("shard");
    for (int i = 0; i < Modules().size(); ++i)
        for (int shard = 0; shard < kTypoShards; ++shard)
            if ((i * kTypoShards + shard) % parts == part && inPartOfClass())
                QTest::newRow(qPrintable(Modules().at(i).caption + QStringLiteral(" %1").arg(shard + 1))) << i << shard;
}

// For every field the editor offers and every button of the shown pages: a field whose two
// values of a form leave different states behind (other than the text shown back) is read by
// that button; then the typo of the form is refused by it at the field (named, quoted), and by
// 保存, nothing saved.
void typosOfReadFieldsRefused()
{
    QK_SKIP_WITHOUT_ROWS();
    QFETCH(int, module);
    QFETCH(int, shard);
    const Module &m = Modules().at(module);
    TestEnv env;
    QStringList failures, read;
    for (const QString &setUp : SetUpsOf(m.config)) {
        VerificationEditor editor(m.config);
        editor.show();
        Prepare(editor, setUp);
        const QList<QPushButton *> buttons = PageButtons(editor);
        int index = -1;
        for (const EditorField &field : m.config.fields) {
            // This row's share of the fields.
            if (++index % kTypoShards != shard)
                continue;
            QWidget *control = editor.control(field.column);
            QLineEdit *line = control ? TypedLine(editor, control) : nullptr;
            if (!line || (field.column == QLatin1String("jdff") && qobject_cast<QComboBox *>(control)))
                continue;
            const QString was = editor.fieldText(field.column);
            const QString name = Squeezed(field.name.isEmpty() ? field.label : field.name);
            for (QPushButton *button : buttons) {
                // On its page, in front as the operator sees it.
                const int page = editor.pageOf(button);
                if (page < 0 || !button->isVisibleTo(editor.pages()->widget(page)) || !button->isEnabled())
                    continue;
                editor.pages()->setCurrentIndex(page);
                // A number field holds plain numbers only (保存 refuses the other forms).
                QList<Form> forms = Forms(editor.fieldText(QStringLiteral("lcdw")).trimmed());
                if (field.holds != FieldHolds::Text && field.holds != FieldHolds::Quantity)
                    forms = forms.mid(0, 1);
                for (const Form &form : std::as_const(forms)) {
                    const auto pressWith = [&](const QString &value, bool carried) {
                        editor.setFieldText(field.column, value);
                        env.seam.infos.clear();
                        Press(button);
                        return Outcome(editor, field.column, value, env.seam.infos, carried);
                    };
                    const QString second = pressWith(form.legitimate.at(1), false);
                    const QString first = pressWith(form.legitimate.at(0), false);
                    if (first == second)
                        continue;
                    // The first value again: a button whose work does not repeat (adding a row,
                    // a run that counts) tells nothing of the field.
                    const QString carriedState = pressWith(form.legitimate.at(0), true);
                    if (Outcome(editor, field.column, form.legitimate.at(0), env.seam.infos) != first)
                        break;
                    const QString where = m.caption + u' ' + setUp + u' ' + field.column + u'(' + name + QStringLiteral(") ")
                                          + Squeezed(button->text()) + QStringLiteral(" \"") + form.typo + u'"';
                    read << field.column + u'(' + name + u')' + u'@' + Squeezed(button->text());
                    // The typo, pressed: refused at the field, named and quoted.
                    editor.pages()->setCurrentIndex(page);
                    TypeInto(line, form.typo);
                    const QString untouched = Outcome(editor, field.column, form.typo, {});
                    env.seam.infos.clear();
                    Press(button);
                    const QString told = env.seam.infos.join(u'|');
                    // Carried into a result as the text it is, like the first value: no number read.
                    if (Outcome(editor, field.column, form.typo, env.seam.infos, true) == carriedState) {
                        editor.setFieldText(field.column, was);
                        break;
                    }
                    // Refused, naming the field and quoting the text; or nothing computed from it,
                    // the record as it stood before the press (a computation that stops at another
                    // cell first has not read the typo).
                    if (told.contains(form.typo) && Names(told, name)) {
                    } else if (Outcome(editor, field.column, form.typo, {}) != untouched) {
                        failures << where + QStringLiteral(": computed, told: ") + told;
                    } else if (editor.focusWidget() == line || editor.focusWidget() == control) {
                        // Stopped at the field in words that neither name it nor quote the text.
                        failures << where + QStringLiteral(": refused without naming or quoting: ") + told;
                    }
                    // 保存 refuses it too.
                    editor.setFieldText(field.column, form.typo);
                    env.seam.infos.clear();
                    const int before = SavedRecords();
                    QTest::mouseClick(editor.saveButton(), Qt::LeftButton);
                    const QString saveTold = env.seam.infos.join(u'|');
                    if (!editor.isVisible() || SavedRecords() != before)
                        failures << where + QStringLiteral(": saved");
                    else if (!saveTold.contains(form.typo) || !Names(saveTold, name))
                        failures << where + QStringLiteral(": 保存 told: ") + saveTold;
                    if (!editor.isVisible())
                        editor.show();
                    break;
                }
                editor.setFieldText(field.column, was);
            }
            editor.setFieldText(field.column, was);
        }
    }
    read.removeDuplicates();
    qInfo("%s: read %s", qPrintable(m.caption), qPrintable(read.join(u' ')));
    for (const QString &failure : std::as_const(failures))
        qWarning("%s", qPrintable(failure));
    QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 typos not refused at their fields").arg(failures.size())));
}

// Every field the editor offers that 保存 reads (a number, a quantity, a listed value): a typo
// typed there is refused naming the field by the words its place shows (its label, or for a
// reading of a row labelled at its first field only, the test and the reading) and quoting the
// text; never "“”" for a field without a label.
void saveRefusalsNameTheirField()
{
    QK_SKIP_WITHOUT_ROWS();
    QFETCH(int, module);
    const Module &m = Modules().at(module);
    TestEnv env;
    QStringList failures;
    for (const QString &setUp : SetUpsOf(m.config)) {
        VerificationEditor editor(m.config);
        editor.show();
        Prepare(editor, setUp);
        for (const EditorField &field : m.config.fields) {
            QWidget *control = editor.control(field.column);
            QLineEdit *line = control ? TypedLine(editor, control) : nullptr;
            if (!line || field.holds == FieldHolds::Text)
                continue;
            const QString was = editor.fieldText(field.column);
            const QString typo = QStringLiteral("2O5");
            TypeInto(line, typo);
            env.seam.infos.clear();
            QTest::mouseClick(editor.saveButton(), Qt::LeftButton);
            const QString told = env.seam.infos.join(u'|');
            const QString words = Squeezed(field.name.isEmpty() ? field.label : field.name);
            const QString where = m.caption + u' ' + setUp + u' ' + field.column + QStringLiteral(": ") + told;
            if (!editor.isVisible()) {
                failures << where + QStringLiteral(" (saved)");
                editor.show();
            } else if (!told.contains(typo) || told.contains(QStringLiteral("“”")) || words.isEmpty()
                       || !Names(told, words)) {
                failures << where;
            }
            editor.setFieldText(field.column, was);
        }
    }
    for (const QString &failure : std::as_const(failures))
        qWarning("%s", qPrintable(failure));
    QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 refusals that name no field").arg(failures.size())));
}

// The entries of a module walked by refusalsQuoteTheText are shared out over this many rows,
// so that no part holds up the parallel run.
constexpr int kQuoteShards = 4;

// The rows of refusalsQuoteTheText: each module's shares, every parts-th from part on (and of
// those, the ctest entry's share, inPartOfClass).
void quoteRows(int part, int parts)
{
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("shard");
    for (int i = 0; i < Modules().size(); ++i)
        for (int shard = 0; shard < kQuoteShards; ++shard)
            if ((i * kQuoteShards + shard) % parts == part && inPartOfClass())
                QTest::newRow(qPrintable(Modules().at(i).caption + QStringLiteral(" %1").arg(shard + 1))) << i << shard;
}

// The buttons of a window that close it, pressed last: 保存 and 确定 with the typo in place only
// (a refusal keeps the window open), the others not at all.
bool Confirms(const QPushButton *button)
{
    const QString text = Squeezed(button->text());
    return text == QStringLiteral("保存") || text == QStringLiteral("确定");
}
bool Leaves(const QPushButton *button)
{
    static const QStringList words{QStringLiteral("不保存"), QStringLiteral("关闭"), QStringLiteral("取消"),
                                   QStringLiteral("退出")};
    return words.contains(Squeezed(button->text()));
}

// The messages a press gave with the typo that it did not give with a number there, which do not
// quote the typo: what the operator is told of a typo without being shown it.
void NoteUnquoted(const QStringList &withNumber, const QStringList &withTypo, const QString &typo, const QString &where,
                  QStringList *failures)
{
    for (const QString &told : withTypo)
        if (!told.isEmpty() && !withNumber.contains(told) && !told.contains(typo))
            *failures << where + QStringLiteral(": ") + told;
}

// A window a button of the editor opens: each line the operator types into holds a number, then
// the typo, and each of its buttons is pressed with either; then 保存 or 确定 with the typo.
void WalkWindow(QDialog *window, TestEnv &env, const QString &typo, const QString &where, QStringList *failures)
{
    QList<QLineEdit *> lines;
    for (QLineEdit *line : window->findChildren<QLineEdit *>())
        if (line->isVisibleTo(window) && line->isEnabled() && !line->isReadOnly())
            lines << line;
    QList<QPushButton *> buttons, confirms;
    for (QPushButton *button : window->findChildren<QPushButton *>())
        if (button->isVisibleTo(window) && button->isEnabled() && !Leaves(button))
            (Confirms(button) ? confirms : buttons) << button;
    for (QLineEdit *line : std::as_const(lines)) {
        const QString was = line->text();
        for (QPushButton *button : std::as_const(buttons)) {
            const auto press = [&](const QString &text) {
                line->setText(text);
                env.seam.infos.clear();
                Press(button, window);
                return env.seam.infos;
            };
            const QStringList withNumber = press(QStringLiteral("1"));
            if (!window->isVisible())
                return;
            NoteUnquoted(withNumber, press(typo), typo,
                         where + u'>' + Squeezed(window->windowTitle()) + u'>' + Squeezed(button->text()), failures);
            if (!window->isVisible())
                return;
        }
        line->setText(was);
    }
    // Every other line holds a number, so that a refusal of a blank one is not taken for one of
    // the typo.
    for (QPushButton *button : std::as_const(confirms))
        for (QLineEdit *line : std::as_const(lines)) {
            const QString was = line->text();
            for (QLineEdit *other : std::as_const(lines))
                other->setText(QStringLiteral("1"));
            line->setText(typo);
            env.seam.infos.clear();
            Press(button, window);
            if (!window->isVisible())
                return;
            NoteUnquoted({}, env.seam.infos, typo,
                         where + u'>' + Squeezed(window->windowTitle()) + u'>' + Squeezed(button->text()), failures);
            line->setText(was);
        }
}

// Every field that holds a number, a quantity or a listed value and every kind of cell (the first
// cell of each column of a grid) the editor offers on a shown page holds a number, then the typo
// "2O5", and each button of the shown pages is
// pressed with either; a window a button opens is walked the same way once. Every message the
// typo brings that a number did not bring quotes it: the operator is shown what was refused.
void refusalsQuoteTheText()
{
    QK_SKIP_WITHOUT_ROWS();
    QFETCH(int, module);
    QFETCH(int, shard);
    const Module &m = Modules().at(module);
    TestEnv env;
    const QString typo = QStringLiteral("2O5");
    QStringList failures;
    int entries = 0, windows = 0;
    for (const QString &setUp : SetUpsOf(m.config)) {
        VerificationEditor editor(m.config);
        editor.show();
        Prepare(editor, setUp);
        struct Entry {
            QString name;
            std::function<void(const QString &)> put;
            QString was;
            int page;          // where it is typed, -1 above the pages
            bool cell = false; // read by the buttons of its own page only
        };
        QList<Entry> walk;
        // The fields that hold a number, a quantity or a listed value (a field of words that a
        // computation reads is walked by typosOfReadFieldsRefused).
        for (const EditorField &field : m.config.fields) {
            QWidget *control = editor.control(field.column);
            if (!control || !TypedLine(editor, control) || field.holds == FieldHolds::Text
                || (field.column == QLatin1String("jdff") && qobject_cast<QComboBox *>(control)))
                continue;
            // A blank field holds a number, so that a message a blank field and a typo share is
            // not taken for what the record as prepared says.
            if (IsBlank(editor.fieldText(field.column)))
                editor.setFieldText(field.column, QStringLiteral("1"));
            walk.append({field.column, [&editor, column = field.column](const QString &text) { editor.setFieldText(column, text); },
                         editor.fieldText(field.column), editor.pageOf(control)});
        }
        for (const auto &[page, grid] : ShownGrids(editor))
            for (int column = 0; column < grid->columnCount(); ++column)
                for (int row = 0; row < grid->rowCount(); ++row)
                    if (CellTyped(grid, row, column)) {
                        walk.append({grid->objectName() + QStringLiteral("(%1,%2)").arg(row).arg(column),
                                     [grid, row, column](const QString &text) { TypeCell(grid, row, column, text); },
                                     CellText(grid, row, column), page, true});
                        break;
                    }
        // This row's share of the entries.
        QList<Entry> share;
        for (int i = shard; i < walk.size(); i += kQuoteShards)
            share << walk.at(i);
        walk = share;
        entries += int(walk.size());
        QSet<QString> windowsWalked;
        const QList<QPushButton *> buttons = PageButtons(editor);
        // What each button says of the record as prepared.
        QHash<QPushButton *, QStringList> said;
        for (QPushButton *button : buttons) {
            const int page = editor.pageOf(button);
            if (page < 0 || !button->isVisibleTo(editor.pages()->widget(page)) || !button->isEnabled())
                continue;
            editor.pages()->setCurrentIndex(page);
            env.seam.infos.clear();
            Press(button);
            said[button] = env.seam.infos;
        }
        for (const Entry &entry : std::as_const(walk)) {
            for (QPushButton *button : buttons) {
                const int page = editor.pageOf(button);
                if (page < 0 || !button->isVisibleTo(editor.pages()->widget(page)) || !button->isEnabled()
                    || (entry.cell && page != entry.page))
                    continue;
                const QString where = m.caption + u' ' + setUp + u' ' + entry.name + u'@' + Squeezed(button->text());
                const auto press = [&](const QString &text) {
                    if (entry.page >= 0)
                        editor.pages()->setCurrentIndex(entry.page);
                    entry.put(text);
                    editor.pages()->setCurrentIndex(page);
                    env.seam.infos.clear();
                    Press(button, nullptr, [&](QDialog *window) {
                        const QString key = setUp + u'@' + Squeezed(button->text());
                        // The first share walks the windows.
                        if (shard != 0 || windowsWalked.contains(key))
                            return;
                        windowsWalked.insert(key);
                        ++windows;
                        const QStringList before = env.seam.infos;
                        WalkWindow(window, env, typo, m.caption + u' ' + key, &failures);
                        env.seam.infos = before;
                    });
                    return env.seam.infos;
                };
                // What the typo brings that the record as prepared did not; what a number there
                // says too (a button whose work does not repeat, such as deleting a row, says
                // something else the second time) is not the typo's.
                const QStringList withTypo = press(typo);
                QStringList found;
                NoteUnquoted(said.value(button), withTypo, typo, where, &found);
                if (!found.isEmpty())
                    NoteUnquoted(said.value(button) + press(QStringLiteral("1")), withTypo, typo, where, &failures);
                if (!editor.isVisible())
                    editor.show();
            }
            if (entry.page >= 0)
                editor.pages()->setCurrentIndex(entry.page);
            entry.put(entry.was);
        }
    }
    failures.removeDuplicates();
    qInfo("%s: %d entries, %d windows", qPrintable(m.caption), entries, windows);
    for (const QString &failure : std::as_const(failures))
        qWarning("%s", qPrintable(failure));
    QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 refusals that do not quote the typo").arg(failures.size())));
}

} // namespace

// The modules in eight parts, so that no part holds up the parallel run.
class TestTypedQuantitiesA : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typosOfReadFieldsRefused_data() { typoRows(0, 8); }
    void typosOfReadFieldsRefused() { ::typosOfReadFieldsRefused(); }
    void saveRefusalsNameTheirField_data() { moduleRows(0, 8); }
    void saveRefusalsNameTheirField() { ::saveRefusalsNameTheirField(); }
    void refusalsQuoteTheText_data() { quoteRows(0, 8); }
    void refusalsQuoteTheText() { ::refusalsQuoteTheText(); }
};

class TestTypedQuantitiesB : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typosOfReadFieldsRefused_data() { typoRows(1, 8); }
    void typosOfReadFieldsRefused() { ::typosOfReadFieldsRefused(); }
    void saveRefusalsNameTheirField_data() { moduleRows(1, 8); }
    void saveRefusalsNameTheirField() { ::saveRefusalsNameTheirField(); }
    void refusalsQuoteTheText_data() { quoteRows(1, 8); }
    void refusalsQuoteTheText() { ::refusalsQuoteTheText(); }
};

class TestTypedQuantitiesC : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typosOfReadFieldsRefused_data() { typoRows(2, 8); }
    void typosOfReadFieldsRefused() { ::typosOfReadFieldsRefused(); }
    void saveRefusalsNameTheirField_data() { moduleRows(2, 8); }
    void saveRefusalsNameTheirField() { ::saveRefusalsNameTheirField(); }
    void refusalsQuoteTheText_data() { quoteRows(2, 8); }
    void refusalsQuoteTheText() { ::refusalsQuoteTheText(); }
};

class TestTypedQuantitiesD : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typosOfReadFieldsRefused_data() { typoRows(3, 8); }
    void typosOfReadFieldsRefused() { ::typosOfReadFieldsRefused(); }
    void saveRefusalsNameTheirField_data() { moduleRows(3, 8); }
    void saveRefusalsNameTheirField() { ::saveRefusalsNameTheirField(); }
    void refusalsQuoteTheText_data() { quoteRows(3, 8); }
    void refusalsQuoteTheText() { ::refusalsQuoteTheText(); }
};

class TestTypedQuantitiesE : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typosOfReadFieldsRefused_data() { typoRows(4, 8); }
    void typosOfReadFieldsRefused() { ::typosOfReadFieldsRefused(); }
    void saveRefusalsNameTheirField_data() { moduleRows(4, 8); }
    void saveRefusalsNameTheirField() { ::saveRefusalsNameTheirField(); }
    void refusalsQuoteTheText_data() { quoteRows(4, 8); }
    void refusalsQuoteTheText() { ::refusalsQuoteTheText(); }
};

class TestTypedQuantitiesF : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typosOfReadFieldsRefused_data() { typoRows(5, 8); }
    void typosOfReadFieldsRefused() { ::typosOfReadFieldsRefused(); }
    void saveRefusalsNameTheirField_data() { moduleRows(5, 8); }
    void saveRefusalsNameTheirField() { ::saveRefusalsNameTheirField(); }
    void refusalsQuoteTheText_data() { quoteRows(5, 8); }
    void refusalsQuoteTheText() { ::refusalsQuoteTheText(); }
};

class TestTypedQuantitiesG : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typosOfReadFieldsRefused_data() { typoRows(6, 8); }
    void typosOfReadFieldsRefused() { ::typosOfReadFieldsRefused(); }
    void saveRefusalsNameTheirField_data() { moduleRows(6, 8); }
    void saveRefusalsNameTheirField() { ::saveRefusalsNameTheirField(); }
    void refusalsQuoteTheText_data() { quoteRows(6, 8); }
    void refusalsQuoteTheText() { ::refusalsQuoteTheText(); }
};

class TestTypedQuantitiesH : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typosOfReadFieldsRefused_data() { typoRows(7, 8); }
    void typosOfReadFieldsRefused() { ::typosOfReadFieldsRefused(); }
    void saveRefusalsNameTheirField_data() { moduleRows(7, 8); }
    void saveRefusalsNameTheirField() { ::saveRefusalsNameTheirField(); }
    void refusalsQuoteTheText_data() { quoteRows(7, 8); }
    void refusalsQuoteTheText() { ::refusalsQuoteTheText(); }
};

QK_TEST(TestTypedQuantitiesA)
QK_TEST(TestTypedQuantitiesB)
QK_TEST(TestTypedQuantitiesC)
QK_TEST(TestTypedQuantitiesD)
QK_TEST(TestTypedQuantitiesE)
QK_TEST(TestTypedQuantitiesF)
QK_TEST(TestTypedQuantitiesG)
QK_TEST(TestTypedQuantitiesH)

#include "test_typed_quantities.moc"
