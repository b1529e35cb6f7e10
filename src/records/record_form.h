#pragma once
// A form of labelled controls bound to the columns of one row, laid out row by row: the
// editors of this area describe their fields and let the form fill and read them. Each
// control's object name is its column.
#include "row_store.h"

#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QStringList>
#include <QWidget>

class QGridLayout;
class QToolButton;

struct FieldSpec {
    enum Kind {
        Text,     // line edit
        Memo,     // several lines
        Date,     // date edit that may stay blank ("yyyy-MM-dd")
        DateTime, // date and time edit ("yyyy-MM-dd hh:mm:ss")
        Combo,    // fixed items, no typing
        TypedCombo, // items offered, any text accepted
        Check,    // 0/1
        Number,   // whole number
        Decimal,  // an amount as people type it (ParseAmount), or blank
        Picker,   // line edit with a button; typing allowed
        Button,   // read-only text with a button (filled only by the button)
        Shown,    // read-only text
        Hint      // a line of text, no column
    };
    QString field;
    QString caption;
    Kind kind = Text;
    QStringList items;
    int span = 1; // grid columns the control takes
};

// The refusal of a text that is no amount, naming the field by its caption.
QString AmountRefusal(const QString &caption, const QString &text);

class RecordForm : public QWidget {
    Q_OBJECT
public:
    explicit RecordForm(const QList<QList<FieldSpec>> &rows, QWidget *parent = nullptr);

    // Fills the controls from the row's columns of the same name.
    void load(const QSqlRecord &row);
    // Writes the controls into the row's columns of the same name.
    void store(QSqlRecord &row) const;

    QWidget *control(const QString &field) const { return controls_.value(field); }
    // The columns the form shows a control for.
    QStringList fields() const { return controls_.keys(); }
    QToolButton *button(const QString &field) const { return buttons_.value(field); }
    QString text(const QString &field) const;
    void setText(const QString &field, const QString &value);
    void setReadOnly(bool readOnly);
    // The first amount field whose text is no amount: the refusal naming it, and the field.
    std::optional<SaveProblem> AmountProblem() const;
    // Puts the focus on a field's control (after a failed check).
    void focusField(const QString &field);

Q_SIGNALS:
    void buttonClicked(const QString &field);

private:
    QWidget *makeControl(const FieldSpec &spec);
    QVariant value(const QString &field) const;
    void setValue(const QString &field, const QVariant &value);

    QHash<QString, QWidget *> controls_;
    QHash<QString, QToolButton *> buttons_;
    QHash<QString, FieldSpec::Kind> kinds_;
    QHash<QString, QString> captions_;
    QStringList amountFields_; // in the form's order
};
