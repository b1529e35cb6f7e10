// The verdict list of every verification module from the menu follows the accuracy class as it
// stands. After each thing an operator does that sets the class or makes the program write it
// (a class picked or typed, a device type chosen, which replaces the class list, a 保存 that
// tidies a typed number), every item that names a class names the one the class field now reads:
// a verdict picked from the list prints the record's class, never an earlier one.
#include "action_registry.h"
#include "module_actions.h"
#include "modules.h"
#include "test_env.h"
#include "test_registry.h"
#include "typed_text.h"
#include "verification_editor.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace {

QStringList ItemsOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; box && i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Whether the items name no class but the current one: an item holding "符合" is the module's
// own item as the list first offered it (no class given to it yet), or its words up to "符合"
// followed by the class and the module's mark (" 级", or a blank after a class that carries
// its "级"). A blank class leaves the items as they were. Empty when they do; else what is wrong.
QString StaleItem(const QStringList &offered, const QStringList &items, const QString &classText, bool *carriesClass)
{
    static const QString mark = QStringLiteral("符合");
    if (classText.trimmed().isEmpty())
        return {};
    if (items.size() != offered.size())
        return QStringLiteral("the list has %1 items, it offered %2").arg(items.size()).arg(offered.size());
    for (int i = 0; i < items.size(); ++i) {
        const int at = offered[i].indexOf(mark);
        if (at < 0 || items[i] == offered[i])
            continue;
        const QString head = offered[i].left(at + mark.size()) + classText;
        if (items[i] != head + QStringLiteral(" 级") && items[i] != head + QLatin1Char(' '))
            return QStringLiteral("“%1” beside the class “%2”").arg(items[i], classText);
        *carriesClass = true;
    }
    return {};
}

// A field the operator types into: shown, enabled and not read-only.
QLineEdit *TypedLineOf(QWidget *control)
{
    auto *line = qobject_cast<QLineEdit *>(control);
    if (auto *box = qobject_cast<QComboBox *>(control))
        line = box->isEditable() ? box->lineEdit() : nullptr;
    return line && !line->isReadOnly() && control->isEnabled() ? line : nullptr;
}

// Types a text and leaves the field with Tab, as the operator moves on.
void TypeAndLeave(QLineEdit *line, const QString &text)
{
    line->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    typeText(line, text);
    QTest::keyClick(line, Qt::Key_Tab);
}

// A new record's editor of the module as the operator starts on it: shown, a customer given and
// the allowance typed (leaving it relabels the list too, where the class is another field); each
// step the walk takes is checked against the list.
class NewRecord {
public:
    NewRecord(const VerificationConfig &config, const QString &action)
        : config_(config), action_(action), editor_(config), closer_(&editor_)
    {
        editor_.RecordId = 0;
        editor_.EditMode = 0;
        editor_.show();
        editor_.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor_));
        offered_ = ItemsOf(editor_.verdictBox());
        if (QLineEdit *customer = TypedLineOf(editor_.control(QStringLiteral("wtdw"))))
            TypeAndLeave(customer, QStringLiteral("某电厂"));
        if (QLineEdit *allowance = TypedLineOf(editor_.control(QStringLiteral("jddj")));
            allowance && allowance != typedClass()) {
            TypeAndLeave(allowance, QStringLiteral("0.5"));
            check(QStringLiteral("allowance typed"));
        }
    }

    VerificationEditor &editor() { return editor_; }
    QComboBox *classBox() const { return qobject_cast<QComboBox *>(classField()); }
    QLineEdit *typedClass() const { return TypedLineOf(classField()); }
    QComboBox *types() const { return qobject_cast<QComboBox *>(editor_.control(QStringLiteral("jdff"))); }

    void check(const QString &step)
    {
        const QString classText = editor_.fieldText(config_.verdictClassColumn);
        classGiven = classGiven || !classText.trimmed().isEmpty();
        const QString wrong = StaleItem(offered_, ItemsOf(editor_.verdictBox()), classText, &carriesClass);
        QVERIFY2(wrong.isEmpty(), qPrintable(action_ + QStringLiteral(", ") + step + QStringLiteral(": ") + wrong));
    }
    void chooseClass(int index)
    {
        classBox()->setCurrentIndex(index);
        check(QStringLiteral("class “%1”").arg(classBox()->itemText(index)));
    }
    void chooseType(int index)
    {
        types()->setCurrentIndex(index);
        QCoreApplication::processEvents();
        check(QStringLiteral("device type “%1”").arg(types()->itemText(index)));
    }
    bool offersClassItems() const { return offered_.join(QString()).contains(QStringLiteral("符合")); }

    bool classGiven = false;
    bool carriesClass = false;

private:
    QWidget *classField() const { return editor_.control(config_.verdictClassColumn); }

    const VerificationConfig &config_;
    QString action_;
    VerificationEditor editor_;
    DialogCloser closer_;
    QStringList offered_;
};

} // namespace

class TestVerdictsFollowClass : public QObject {
    Q_OBJECT
private slots:
    void init() { ActionRegistry::instance().clear(); }
    void cleanup() { ActionRegistry::instance().clear(); }

    void walk_data() { ActionRows(); }
    // Every class the new record's list offers, then each device type (which may replace the
    // class list); then, from each device type, every class of its list and each other device
    // type; a class typed by hand with blanks about it, then 保存. The list is checked after
    // every step against the class field as it then reads.
    void walk()
    {
        QFETCH(QString, action);
        TestEnv env;
        RegisterModules();
        const std::optional<VerificationConfig> config = ListConfigOf(action);
        QVERIFY(config);
        bool offersClassItems = false, classGiven = false, carriesClass = false;
        const auto tally = [&](const NewRecord &record) {
            offersClassItems = offersClassItems || record.offersClassItems();
            classGiven = classGiven || record.classGiven;
            carriesClass = carriesClass || record.carriesClass;
        };
        int firstClasses = 0;
        {
            NewRecord probe(*config, action);
            if (!probe.editor().verdictBox() || !probe.editor().control(config->verdictClassColumn))
                QSKIP("no verdict list built from a class");
            firstClasses = probe.classBox() ? probe.classBox()->count() : 0;
        }
        // Before a device type: each class of the list as the record opens, then the device types.
        for (int c = 0; c < firstClasses; ++c) {
            NewRecord record(*config, action);
            record.chooseClass(c);
            for (int t = 0; record.types() && t < record.types()->count() && !QTest::currentTestFailed(); ++t)
                record.chooseType(t);
            tally(record);
            if (QTest::currentTestFailed())
                return;
        }
        // From each device type: its classes, each followed by the other device types and back.
        {
            NewRecord record(*config, action);
            const int types = record.types() ? record.types()->count() : 0;
            for (int from = 0; from < types && record.classBox(); ++from) {
                record.chooseType(from);
                for (int c = 0; c < record.classBox()->count() && !QTest::currentTestFailed(); ++c) {
                    record.chooseClass(c);
                    for (int to = 0; to < types && !QTest::currentTestFailed(); ++to)
                        if (to != from) {
                            record.chooseType(to);
                            record.chooseType(from);
                        }
                }
                if (QTest::currentTestFailed())
                    return;
            }
            // 保存 takes a typed number without its blanks, the class among them.
            if (QLineEdit *line = record.typedClass()) {
                TypeAndLeave(line, QStringLiteral(" 0.5 "));
                record.check(QStringLiteral("class typed"));
                record.editor().saveButton()->click();
                record.check(QStringLiteral("保存"));
            }
            tally(record);
        }
        if (offersClassItems && classGiven)
            QVERIFY2(carriesClass, qPrintable(action + QStringLiteral(": no verdict ever carried the class")));
    }
};

QK_TEST(TestVerdictsFollowClass)
#include "test_verdicts.moc"
