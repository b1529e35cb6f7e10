#pragma once
// "密度查询": densities and related properties of water, saturated and superheated steam,
// gases, crude oil and natural gas (AGA 8 detail method). Opened stand-alone from the menu,
// or by the flow-totalizer editor to edit a natural-gas composition ("保存" then visible).
// Only "取消" stores the composition in section "JL"; "保存" and the close box store nothing.
#include "density_query_logic.h"

#include <QDialog>

class NumericEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class Tfmgrzqzh : public QDialog {
    Q_OBJECT
public:
    explicit Tfmgrzqzh(QWidget *parent = nullptr);

    // Composition use: the 17 fraction texts in the tab's row order (blank counts as 0) are
    // shown instead of the stored ones, and "保存" becomes visible.
    void setComposition(const QStringList &fractions);
    QStringList compositionTexts() const;

    QTabWidget *tabs() const { return tabs_; }

    // The tabs' operations, as their buttons run them.
    void QueryWater();
    void QuerySaturated(bool byTemperature);
    void QuerySuperheated();
    void QueryGeneralGas();
    void QueryNaturalGas();
    void QueryOil();
    void ComputeAga8();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildWater();
    QWidget *buildSaturated();
    QWidget *buildSuperheated();
    QWidget *buildGas();
    QWidget *buildOil();
    QWidget *buildAga8();
    void updateSums();
    // The IAPWS IF 1997 column of a tab: prefix + "IfDensity", "IfEnthalpy", "IfEnergy",
    // "IfEntropy", "IfRegion".
    void showIf97(const QString &prefix, const tmd &w);
    void cancelAndStore();
    // Reads a field; false (after telling the user) when it holds no number.
    bool read(NumericEdit *edit, double *value);

    QTabWidget *tabs_;
    QPushButton *save_;
    bool composition_ = false;
    bool shown_ = false;

    // window state read on show
    QStringList temperatures_;
    densityquery::PressureTable densityTable_, propertyTable_;
    int saturatedMode_ = 0; // 0 none, 1 temperature, 2 pressure

    // water
    QComboBox *waterClass_;
    NumericEdit *waterT_;
    // saturated steam
    NumericEdit *satT_, *satAtm_, *satP_;
    QComboBox *satKind_;
    // superheated steam
    NumericEdit *shT_, *shAtm_, *shP_;
    QComboBox *shKind_;
    // gases
    NumericEdit *ggRho_, *ggT_, *ggP_, *ngRho_, *ngZn_, *ngZf_, *ngT_, *ngP_;
    // oil
    NumericEdit *oilRho_, *oilT_;
    // AGA 8
    QRadioButton *amounts_, *fractions_;
    QCheckBox *percent_;
    QList<NumericEdit *> zl_, mol_;
    NumericEdit *agaP_, *agaT_;
    QLineEdit *amountSum_, *fractionSum_;
    QPushButton *compute_;
};
