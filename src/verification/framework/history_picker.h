#pragma once
// "历史数据选择": picks a place of verification or a basis document used before. The caller
// sets HistoryKind and RecordKind, shows it modally and, after OK, takes ChosenValue() (the
// first field of the current row of q_show) into the record's jddd or yjwj.
#include <QDialog>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

// The distinct earlier values: kind 0 the places (jddd) of every record, kind 1 the basis
// documents (yjwj) of the records of one module kind (djlx). False on a database error
// (already shown).
bool LoadHistoryValues(int historyKind, const QString &recordKind, QStringList *values);

class Tfmlssjsel : public QDialog {
    Q_OBJECT
public:
    explicit Tfmlssjsel(QWidget *parent = nullptr);

    int HistoryKind = 0;  // 0 places of verification, 1 basis documents
    QString RecordKind;   // djlx of the calling module

    QStandardItemModel *q_show = nullptr;
    QString ChosenValue() const;

    // "选择" and a double click: refuses on an empty list, else closes with OK.
    void Choose();
    QTableView *grid() const { return grid_; }
    QLabel *headerLabel() const { return header_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadList();
    QLabel *header_ = nullptr;
    QTableView *grid_ = nullptr;
    bool loaded_ = false;
};
