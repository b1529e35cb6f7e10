/*
 * Builds a form from rows of field specifications and moves values between its controls and a
 * database row. makeControl() registers each control and its kind under the field name, and
 * value() and setValue() use that kind to pick the right cast and conversion. load() and store()
 * match these names with the row's columns, so a field without a column is passed over. Amounts
 * are the exception to plain conversion: unreadable text is kept as typed and reported by
 * AmountProblem().
 */
#include "record_form.h"

#include "numtext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>

namespace {
// The lowest date of a date edit stands for "no date".
const QDate kNoDate(1900, 1, 1);
// Used for display as well as for reading and writing the stored text, so changing a format also
// changes what is saved.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
} // namespace

// Each field takes 2 * span grid columns, the first for its label and the rest for the control.
// With span 2 at column 0 the label is in column 0, the control covers 1 to 3 and the next field
// starts at 4. A check box carries its own caption, so its label column stays empty. Hints are
// only labels and are never registered, so loading and saving pass them by.
RecordForm::RecordForm(const QList<QList<FieldSpec>> &rows, QWidget *parent)
    : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    int r = 0;
    for (const QList<FieldSpec> &row : rows) {
        int column = 0;
        for (const FieldSpec &spec : row) {
            if (spec.kind == FieldSpec::Hint) {
                auto *hint = new QLabel(spec.caption, this);
                hint->setStyleSheet(QStringLiteral("color: #c00000"));
                grid->addWidget(hint, r, column, 1, 2 * spec.span);
                column += 2 * spec.span;
                continue;
            }
            QWidget *control = makeControl(spec);
            if (spec.kind == FieldSpec::Check) {
                grid->addWidget(control, r, column + 1, 1, 2 * spec.span - 1);
            } else {
                auto *label = new QLabel(spec.caption, this);
                label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                grid->addWidget(label, r, column);
                grid->addWidget(control, r, column + 1, 1, 2 * spec.span - 1);
            }
            column += 2 * spec.span;
        }
        ++r;
    }
}

// Returns the widget to put in the grid, which is not always the one registered: for a field with
// a button it is a box around both, while controls_ holds the line edit inside. Hint makes no
// control and must not be passed in, as the code after the switch uses the pointer.
QWidget *RecordForm::makeControl(const FieldSpec &spec)
{
    QWidget *control = nullptr;
    QWidget *placed = nullptr;
    switch (spec.kind) {
    case FieldSpec::Text:
    case FieldSpec::Decimal:
    case FieldSpec::Shown:
    case FieldSpec::Picker:
    case FieldSpec::Button: {
        auto *edit = new QLineEdit(this);
        // An amount takes what a person types ("1,200.50", "1200元", full-width digits); the
        // save reads it or names the field (AmountProblem).
        edit->setReadOnly(spec.kind == FieldSpec::Shown || spec.kind == FieldSpec::Button);
        control = edit;
        if (spec.kind == FieldSpec::Picker || spec.kind == FieldSpec::Button) {
            auto *box = new QWidget(this);
            auto *line = new QHBoxLayout(box);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(1);
            edit->setParent(box);
            line->addWidget(edit, 1);
            auto *button = new QToolButton(box);
            button->setText(QStringLiteral("…"));
            button->setObjectName(spec.field + QStringLiteral("Button"));
            line->addWidget(button);
            buttons_.insert(spec.field, button);
            // The field name is captured by value, because the specification may be gone when the
            // button is clicked.
            connect(button, &QToolButton::clicked, this, [this, field = spec.field] { Q_EMIT buttonClicked(field); });
            placed = box;
        }
        break;
    }
    case FieldSpec::Memo: {
        auto *memo = new QPlainTextEdit(this);
        memo->setMaximumHeight(64);
        control = memo;
        break;
    }
    case FieldSpec::Date: {
        auto *edit = new QDateEdit(this);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(kDateFormat);
        edit->setMinimumDate(kNoDate);
        // Qt shows this text in place of the minimum date, so "no date" looks blank. It is a space
        // because an empty text would switch the feature off.
        edit->setSpecialValueText(QStringLiteral(" "));
        edit->setDate(kNoDate);
        control = edit;
        break;
    }
    case FieldSpec::DateTime: {
        auto *edit = new QDateTimeEdit(this);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(kDateTimeFormat);
        control = edit;
        break;
    }
    case FieldSpec::Combo:
    case FieldSpec::TypedCombo: {
        auto *combo = new QComboBox(this);
        combo->setEditable(spec.kind == FieldSpec::TypedCombo);
        // The blank first entry lets the user choose nothing, and setValue() selects it for an
        // empty value.
        combo->addItem(QString());
        combo->addItems(spec.items);
        control = combo;
        break;
    }
    case FieldSpec::Check:
        control = new QCheckBox(spec.caption, this);
        break;
    case FieldSpec::Number: {
        auto *spin = new QSpinBox(this);
        // The spin box clamps to this range, so a stored value outside it is changed as soon as it
        // is shown.
        spin->setRange(0, 999999);
        spin->setGroupSeparatorShown(true);
        control = spin;
        break;
    }
    case FieldSpec::Hint:
        break;
    }
    control->setObjectName(spec.field);
    captions_.insert(spec.field, spec.caption);
    if (spec.kind == FieldSpec::Decimal)
        amountFields_ << spec.field;
    controls_.insert(spec.field, control);
    kinds_.insert(spec.field, spec.kind);
    return placed ? placed : control;
}

// The field must be one of the form's own, since the control is used without a null test. The
// default branch serves the kinds built on a plain line edit.
QVariant RecordForm::value(const QString &field) const
{
    QWidget *w = controls_.value(field);
    switch (kinds_.value(field)) {
    case FieldSpec::Memo:
        return static_cast<QPlainTextEdit *>(w)->toPlainText();
    case FieldSpec::Date: {
        const QDate d = static_cast<QDateEdit *>(w)->date();
        return d == kNoDate ? QVariant() : QVariant(d.toString(kDateFormat));
    }
    case FieldSpec::DateTime:
        return static_cast<QDateTimeEdit *>(w)->dateTime().toString(kDateTimeFormat);
    case FieldSpec::Combo:
    case FieldSpec::TypedCombo:
        return static_cast<QComboBox *>(w)->currentText();
    case FieldSpec::Check:
        return static_cast<QCheckBox *>(w)->isChecked() ? 1 : 0;
    case FieldSpec::Number:
        return static_cast<QSpinBox *>(w)->value();
    // Empty text gives null rather than 0. A readable amount becomes a number, so "1200.50" and
    // "1200.5" give the same value; anything else comes back as typed, so it is not lost before
    // AmountProblem() reports it.
    case FieldSpec::Decimal: {
        const QString text = static_cast<QLineEdit *>(w)->text().trimmed();
        double amount = 0;
        if (text.isEmpty())
            return QVariant();
        return ParseAmount(text, &amount) ? QVariant(amount) : QVariant(text);
    }
    default:
        return static_cast<QLineEdit *>(w)->text();
    }
}

// A field the form does not have is ignored.
void RecordForm::setValue(const QString &field, const QVariant &v)
{
    QWidget *w = controls_.value(field);
    if (!w)
        return;
    const QString text = v.isNull() ? QString() : v.toString();
    switch (kinds_.value(field)) {
    case FieldSpec::Memo:
        static_cast<QPlainTextEdit *>(w)->setPlainText(text);
        break;
    case FieldSpec::Date: {
        // Only the first ten characters count, so "2024-03-05 10:00:00" is read as 2024-03-05.
        // Empty or unreadable text shows as no date.
        const QDate d = QDate::fromString(text.left(10), kDateFormat);
        static_cast<QDateEdit *>(w)->setDate(d.isValid() ? d : kNoDate);
        break;
    }
    case FieldSpec::DateTime: {
        // Tries the full format, then the date alone at midnight, then falls back to the current
        // time, because this control has no blank state.
        QDateTime t = QDateTime::fromString(text, kDateTimeFormat);
        if (!t.isValid())
            t = QDateTime(QDate::fromString(text.left(10), kDateFormat), QTime(0, 0));
        static_cast<QDateTimeEdit *>(w)->setDateTime(t.isValid() ? t : QDateTime::currentDateTime());
        break;
    }
    case FieldSpec::Combo:
    case FieldSpec::TypedCombo: {
        auto *combo = static_cast<QComboBox *>(w);
        int at = combo->findText(text);
        if (at < 0 && !text.isEmpty()) {
            // A stored value outside the offered items is shown as it is.
            combo->addItem(text);
            at = combo->count() - 1;
        }
        // The index is still -1 only if the text is empty and no blank entry was found; the first
        // entry is then taken.
        combo->setCurrentIndex(qMax(at, 0));
        if (combo->isEditable())
            combo->setEditText(text);
        break;
    }
    case FieldSpec::Check:
        static_cast<QCheckBox *>(w)->setChecked(v.toInt() != 0);
        break;
    case FieldSpec::Number:
        static_cast<QSpinBox *>(w)->setValue(v.toInt());
        break;
    default:
        static_cast<QLineEdit *>(w)->setText(text);
        break;
    }
}

// Controls without a column in the row keep what they show.
void RecordForm::load(const QSqlRecord &row)
{
    for (auto it = controls_.cbegin(); it != controls_.cend(); ++it)
        if (row.indexOf(it.key()) >= 0)
            setValue(it.key(), row.value(it.key()));
}

// Shown fields are for display only, so the row keeps its own value for them. Button fields are
// read-only for typing but are stored, as their content can be set through setText().
void RecordForm::store(QSqlRecord &row) const
{
    for (auto it = controls_.cbegin(); it != controls_.cend(); ++it) {
        const int at = row.indexOf(it.key());
        if (at >= 0 && kinds_.value(it.key()) != FieldSpec::Shown)
            row.setValue(at, value(it.key()));
    }
}

QString RecordForm::text(const QString &field) const
{
    const QVariant v = value(field);
    return v.isNull() ? QString() : v.toString();
}

void RecordForm::setText(const QString &field, const QString &value)
{
    setValue(field, value);
}

// Disables the controls instead of making them read-only, so Shown and Button edits remain closed
// to typing when the form is enabled again. The buttons need their own loop because they sit
// beside the edit, not inside it.
void RecordForm::setReadOnly(bool readOnly)
{
    for (QWidget *w : std::as_const(controls_))
        w->setEnabled(!readOnly);
    for (QToolButton *b : std::as_const(buttons_))
        b->setEnabled(!readOnly);
}

// Reads the controls rather than the row and stops at the first amount that cannot be read, so the
// user is told of one field at a time. An empty amount is accepted.
std::optional<SaveProblem> RecordForm::AmountProblem() const
{
    for (const QString &field : amountFields_) {
        const QString text = static_cast<QLineEdit *>(controls_.value(field))->text().trimmed();
        double amount = 0;
        if (!text.isEmpty() && !ParseAmount(text, &amount))
            return SaveProblem{AmountRefusal(captions_.value(field), text), field};
    }
    return std::nullopt;
}

QString AmountRefusal(const QString &caption, const QString &text)
{
    // Both values go into one arg() call, so a "%1" or "%2" typed by the user is not taken for a
    // placeholder.
    return QStringLiteral("%1“%2”不是有效的金额，请输入数字（如 1200.50）！").arg(caption, text);
}

void RecordForm::focusField(const QString &field)
{
    if (QWidget *w = controls_.value(field))
        w->setFocus();
}
