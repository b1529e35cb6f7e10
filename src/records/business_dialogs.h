#pragma once
// The business pickers: customers Tfmkh (maintained in place, or picked), the order-line
// picker Tfmddsel and the invoicing-data picker Tfmkhkpxx.
#include "pickers.h"
#include "settlements.h"

#include <QDialog>
#include <QIdentityProxyModel>
#include <QSet>

class QLabel;
class QLineEdit;
class QTableView;
class SqlListModel;

// Customers, table kh; a new row is numbered CT + 4 digits at once.
class Tfmkh : public RefTableDialog {
    Q_OBJECT
public:
    explicit Tfmkh(QWidget *parent = nullptr);
};
std::optional<QSqlRecord> PickCustomer(QWidget *parent = nullptr);

// A tick column over a lazily read list: the ticks live in this copy only.
class TickProxy : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    int tickColumn = 2;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    const QSet<int> &ticked() const { return ticked_; } // source rows
    void clearTicks();

private:
    QSet<int> ticked_;
};

class Tfmddsel : public QDialog {
    Q_OBJECT
public:
    explicit Tfmddsel(QWidget *parent = nullptr);
    int InvoiceMode = 0; // 1 = lines not yet invoiced, 0 = lines not yet received

    void search();
    // The ticked rows as lines of a receipt or invoice (amount = fee).
    QList<SettlementLine> pickedLines() const;
    void tick(int row, bool on = true);

    QLineEdit *keywordEdit = nullptr;
    QTableView *grid = nullptr;
    SqlListModel *model = nullptr;
    TickProxy *ticks = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool started_ = false;
};

class Tfmkhkpxx : public QDialog {
    Q_OBJECT
public:
    explicit Tfmkhkpxx(QWidget *parent = nullptr);
    int PickMode = 0;

    void search();
    void pick();
    QSqlRecord chosenRecord() const;

    QLineEdit *keywordEdit = nullptr;
    QLabel *counter = nullptr;
    QTableView *grid = nullptr;
    SqlListModel *model = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool started_ = false;
    int total_ = 0;
};
std::optional<QSqlRecord> PickInvoicingData(QWidget *parent = nullptr);
