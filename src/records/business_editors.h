#pragma once
// The editors with lines: the order editor Tfmjdddbj and the receipt and invoice editors
// Tfmskdbj and Tfmkpdbj. The lines live in a table in memory until "保存" writes header and
// lines in one transaction.
#include "record_dialog.h"
#include "settlements.h"

class QLabel;
class QStandardItemModel;
class QTableView;
class QToolBar;

// The line table under a header form, with its navigator and footer sums.
class LinesPanel : public QWidget {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString caption;
        bool editable = true;
        bool amount = false; // typed as people type amounts (ParseAmount)
    };
    LinesPanel(const QList<Column> &columns, const QStringList &sumFields, QWidget *parent = nullptr);

    int lineCount() const;
    QVariant value(int row, const QString &field) const;
    // An amount column's value; 0 when blank or no amount.
    double amount(int row, const QString &field) const;
    // The first amount cell whose text is no amount: its refusal, with that cell made current.
    std::optional<SaveProblem> AmountProblem();
    void setValue(int row, const QString &field, const QVariant &value);
    int appendLine();
    void removeLine(int row);
    int currentLine() const;
    void clear();
    // Hands an open cell editor's text to the line ("保存 "), or drops it ("撤销 ").
    void commitEditor();
    void revertEditor();
    void updateSums();

    QToolBar *navigator = nullptr;
    QTableView *grid = nullptr;
    QStandardItemModel *lines = nullptr;
    QLabel *sums = nullptr;

private:
    QList<Column> columns_;
    QStringList sumFields_;
};

class Tfmjdddbj : public RecordDialog {
    Q_OBJECT
public:
    explicit Tfmjdddbj(QWidget *parent = nullptr);

    QList<OrderLine> orderLines() const;
    void setOrderLines(const QList<OrderLine> &lines);
    void addLine();
    // Removes the current line unless a receipt or invoice names it.
    void deleteLine();

    LinesPanel *panel = nullptr;

protected:
    void prepareNew() override;
    void afterLoad() override;
    std::optional<SaveProblem> check() override;
    bool write() override;

private:
    void pickField(const QString &field);
};

class SettlementEditor : public RecordDialog {
    Q_OBJECT
public:
    SettlementEditor(Settlement kind, QWidget *parent = nullptr);

    Settlement kind() const { return kind_; }
    QList<SettlementLine> settlementLines() const;
    void setSettlementLines(const QList<SettlementLine> &lines);
    // "选择": the open order lines picked in the order-line picker are added.
    void pickLines();
    void addPicked(const QList<SettlementLine> &picked);

    LinesPanel *panel = nullptr;

protected:
    void prepareNew() override;
    void afterLoad() override;
    std::optional<SaveProblem> check() override;
    bool write() override;

private:
    void pickField(const QString &field);
    Settlement kind_;
};

class Tfmskdbj : public SettlementEditor {
    Q_OBJECT
public:
    explicit Tfmskdbj(QWidget *parent = nullptr) : SettlementEditor(Settlement::Receipt, parent) {}
};
class Tfmkpdbj : public SettlementEditor {
    Q_OBJECT
public:
    explicit Tfmkpdbj(QWidget *parent = nullptr) : SettlementEditor(Settlement::Invoice, parent) {}
};

// Open an editor modally; true after OK. viewOnly disables "保存".
bool OpenOrderEditor(int editMode, int recordId, bool viewOnly, QWidget *parent = nullptr);
bool OpenSettlementEditor(Settlement kind, int editMode, int recordId, bool viewOnly, QWidget *parent = nullptr);
