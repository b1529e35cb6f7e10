#pragma once
// "天然气组分选择": ticks the components of newgas that the property window uses (the ticks
// are stored in newgas and come back next time) and chooses the metering and combustion
// reference temperatures.
#include <QDialog>

class QComboBox;
class QStandardItemModel;
class QTableView;

class Tfmgassel : public QDialog {
    Q_OBJECT
public:
    explicit Tfmgassel(QWidget *parent = nullptr);

    QComboBox *meteringCombo() const { return metering_; }
    QComboBox *combustionCombo() const { return combustion_; }
    QStandardItemModel *model() const { return model_; }

    // "选择": both temperatures must be chosen.
    void choose();

private:
    void loadRows();
    void refillCombustion();

    QTableView *grid_;
    QStandardItemModel *model_;
    QComboBox *metering_;
    QComboBox *combustion_;
    bool loading_ = false;
};
