#pragma once
// The flow-totalizer module on the verification skeleton (list "Tfmlljs", editor "Tfmlljsbj",
// djlx "流量积算仪"): the record's fields (meter type, totalizer kind, medium, compensation,
// heat algorithm, orifice and gas data), the companion instruments with their dialog, the
// natural-gas composition, and the meter kind that locks medium and compensation of a heat
// totalizer. The rules live in totalizer_math.h and the test computations beside it.
#include "test_pages.h"
#include "totalizer_math.h"

class QComboBox;
class QPushButton;
class QTableWidget;
class VerificationEditor;
struct VerificationConfig;

VerificationConfig LljsConfig();

class Tfmlljsbj : public TestPages {
    Q_OBJECT
public:
    explicit Tfmlljsbj(VerificationEditor &editor);
    static Tfmlljsbj *of(VerificationEditor &editor);

    QTableWidget *companionGrid() const { return companions_; }
    QTableWidget *gasGrid() const { return gas_; }
    QPushButton *addCompanionButton() const { return add_; }
    QPushButton *editCompanionButton() const { return edit_; }
    QPushButton *deleteCompanionButton() const { return delete_; }
    QPushButton *densityToolButton() const { return densityTool_; }

    // The companions as the record holds them now.
    QList<flow::Companion> Companions() const;
    // "新增", "修改", "删除" of the companion list.
    void AddCompanion();
    void EditCompanion();
    void DeleteCompanion();
    // "套用密度工具": the composition through the density query window.
    void ApplyDensityTool();
    // A heat totalizer takes water with supply and return compensation, locked; another kind
    // leaves supply and return compensation for temperature and pressure.
    void ApplyMeterKind();
    // The seventeen composition cells.
    QStringList CompositionCells() const;

    void reload() override;
    bool readGrids() override;

protected:
    void setPointsOf(int) override {}
    void runOf(int) override {}
    void computeOf(int) override {}
    void methodChanged() override {}
    void renderPage(int) override {}

private:
    void renderCompanions();
    void renderGas();
    // Opens the companion dialog on row `row` of the companion table; false when cancelled.
    bool editCompanionRow(int row);
    QComboBox *combo(const char *column) const;

    QTableWidget *companions_ = nullptr;
    QTableWidget *gas_ = nullptr;
    QPushButton *add_ = nullptr, *edit_ = nullptr, *delete_ = nullptr, *densityTool_ = nullptr;
};
