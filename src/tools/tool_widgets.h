#pragma once
// Pieces every tool window shares: the numeric edit, the fixed dialog frame with its title
// panel, and the field-to-field converter panel.
#include <QDialog>
#include <QLineEdit>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

// A field that takes only a number. An empty field reads as 0; a partial entry ("-", ".")
// reads as no number, so nothing computes from it. Values written by the program are shown
// with the field's mask ("0.000000").
class NumericEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumericEdit(const QString &mask, QWidget *parent = nullptr);
    // False while the text is not a number (empty reads as 0).
    bool readValue(double *value) const;
    double value() const;
    void setValue(double value);
    // A value outside the range is replaced by the nearer bound when the focus leaves.
    void setRange(double minimum, double maximum);
    QString mask() const { return mask_; }

Q_SIGNALS:
    void entered(); // the field received the focus

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    void clampToRange();
    QString mask_;
    bool ranged_ = false;
    double min_ = 0, max_ = 0;
};

// A fixed-size dialog with only the close box, centred, with a raised title label on top.
// Returns the layout below the title for the window's own content.
QVBoxLayout *SetupToolDialog(QDialog *dialog, const QString &objectName, const QString &title,
                             const QString &panelTitle = QString());
// A close button bound to closing the window, on the right of a row at the bottom.
void AddCloseButton(QDialog *dialog, QVBoxLayout *layout, const QString &caption);

// Fields converted one from another: entering a field makes it the active one, and only a
// change of the active field converts, so the values written into the others do not convert
// again.
class ConverterPanel : public QWidget {
    Q_OBJECT
public:
    // convert(source, value) gives every field's value (0-based source). columns: the field
    // indexes of each column of the layout, top to bottom.
    ConverterPanel(const QStringList &labels, const QString &mask, const QString &namePrefix,
                   std::function<QVector<double>(int, double)> convert, const QList<QList<int>> &columns,
                   QWidget *parent = nullptr);
    NumericEdit *field(int index) const { return fields_.at(index); }
    int count() const { return int(fields_.size()); }
    // 1-based number of the active field, 0 before any was entered.
    int activeEdit() const { return active_; }
    void setActive(int index) { active_ = index + 1; }
    void convertFrom(int index);

private:
    QList<NumericEdit *> fields_;
    std::function<QVector<double>(int, double)> convert_;
    int active_ = 0;
};
