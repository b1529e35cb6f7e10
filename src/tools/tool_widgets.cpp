/*
 * Builds the number field, dialog frame and converter panel used by the tool windows. In a panel,
 * focus makes a field active, and a text change in the active field runs the conversion and
 * rewrites the others. Writing to a field emits the same change signal as typing, so the active
 * number is what keeps one conversion from starting another.
 */
#include "tool_widgets.h"

#include "numtext.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

NumericEdit::NumericEdit(const QString &mask, QWidget *parent)
    : QLineEdit(parent)
    , mask_(mask)
{
    // Every part of the pattern is optional, so "-" and "." pass while typing and readValue has to
    // sort them out; an exponent cannot be typed.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[+-]?\\d*\\.?\\d*")), this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValue(0);
    connect(this, &QLineEdit::editingFinished, this, &NumericEdit::clampToRange);
}

bool NumericEdit::readValue(double *value) const
{
    if (text().trimmed().isEmpty()) {
        *value = 0;
        return true;
    }
    return ParseDecimal(text(), value);
}

// Gives 0 for a partial entry as well as an empty one; use readValue where the two must differ.
double NumericEdit::value() const
{
    double v = 0;
    return readValue(&v) ? v : 0.0;
}

void NumericEdit::setValue(double value)
{
    setText(FormatFloat(mask_, value));
}

void NumericEdit::setRange(double minimum, double maximum)
{
    ranged_ = true;
    min_ = minimum;
    max_ = maximum;
}

void NumericEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    Q_EMIT entered();
}

// Does nothing until setRange was called, and leaves a partial entry as it stands. With a range of
// 0 to 100, a typed 120 becomes 100 in the field's mask.
void NumericEdit::clampToRange()
{
    double v = 0;
    if (!ranged_ || !readValue(&v))
        return;
    if (v < min_)
        setValue(min_);
    else if (v > max_)
        setValue(max_);
}

QVBoxLayout *SetupToolDialog(QDialog *dialog, const QString &objectName, const QString &title,
                             const QString &panelTitle)
{
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(title);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(dialog);
    // Ties the dialog to its layout's size hint, so it follows the content and the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto *label = new QLabel(panelTitle.isEmpty() ? title : panelTitle, dialog);
    label->setObjectName(QStringLiteral("lbTitle"));
    label->setFrameStyle(QFrame::Panel | QFrame::Raised);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    label->setFont(font);
    layout->addWidget(label);
    return layout;
}

void AddCloseButton(QDialog *dialog, QVBoxLayout *layout, const QString &caption)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    auto *close = new QPushButton(caption, dialog);
    close->setObjectName(QStringLiteral("btClose"));
    // Otherwise Enter in a field could press this button and close the dialog.
    close->setAutoDefault(false);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    row->addWidget(close);
    layout->addLayout(row);
}

ConverterPanel::ConverterPanel(const QStringList &labels, const QString &mask, const QString &namePrefix,
                               std::function<QVector<double>(int, double)> convert, const QList<QList<int>> &columns,
                               QWidget *parent)
    : QWidget(parent)
    , convert_(std::move(convert))
{
    // One index serves the labels, the fields and convert_; only object names and active_ count
    // from 1, leaving 0 for no active field.
    for (int i = 0; i < labels.size(); ++i) {
        auto *edit = new NumericEdit(mask, this);
        edit->setObjectName(namePrefix + QString::number(i + 1));
        connect(edit, &NumericEdit::entered, this, [this, i] { active_ = i + 1; });
        connect(edit, &QLineEdit::textChanged, this, [this, i] {
            if (active_ == i + 1)
                convertFrom(i);
        });
        fields_.append(edit);
    }
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int c = 0; c < columns.size(); ++c)
        for (int r = 0; r < columns[c].size(); ++r) {
            const int i = columns[c][r];
            // Each layout column takes two grid columns, label then field: column 1 fills grid
            // columns 2 and 3.
            grid->addWidget(new QLabel(labels.at(i), this), r, c * 2);
            grid->addWidget(fields_.at(i), r, c * 2 + 1);
        }
}

// Expects the active field's index: with another field active, writing to that one could convert
// back over the source.
void ConverterPanel::convertFrom(int index)
{
    double v = 0;
    if (!fields_.at(index)->readValue(&v))
        return; // a partial entry converts nothing
    // Must hold a value for every field, as at(j) does not tolerate a short list. The source is
    // skipped below so its text is not reformatted during typing.
    const QVector<double> values = convert_(index, v);
    for (int j = 0; j < fields_.size(); ++j)
        if (j != index)
            fields_.at(j)->setValue(values.at(j));
}
