#pragma once
// "天然气物性计算": natural-gas properties at the metering reference conditions by the
// summation-factor method, for the components chosen in the picker and the volume fractions
// typed into the grid.
#include "gas_summation.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTableView;

class Tfmwxjs : public QDialog {
    Q_OBJECT
public:
    explicit Tfmwxjs(QWidget *parent = nullptr);

    // Fills the working table with the ticked newgas rows for these reference temperatures
    // (texts of the picker); false for a pair the picker does not offer or a failed query.
    bool loadComponents(const QString &metering, const QString &combustion);
    // "计算参数".
    void computeParameters();

    QStandardItemModel *model() const { return model_; }
    QList<GasComponentRow> rows() const;
    // The text of a result field: "Z", "density", "relativeDensity", "superior", "inferior",
    // "wobbe", "tonneVolume", "molarDensity", "metering", "combustion".
    QString resultText(const QString &name) const;

private:
    void chooseComponents();
    void updateSum();

    QTableView *grid_;
    QStandardItemModel *model_;
    QLabel *sum_;
    QString metering_;
    QString combustion_;
};
