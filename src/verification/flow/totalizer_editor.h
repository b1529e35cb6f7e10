#pragma once
// The flow-totalizer module on the verification skeleton (list "Tfmlljs", editor "Tfmlljsbj",
// djlx "流量积算仪"): the record's fields (meter type, totalizer kind, medium, compensation,
// heat algorithm, orifice and gas data), the companion instruments with their dialog, the
// natural-gas composition, and the meter kind that locks medium and compensation of a heat
// totalizer. The rules live in totalizer_math.h and the test computations beside it.
#include "test_pages.h"
#include "totalizer_math.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QComboBox;
class QPushButton;
class QTableWidget;
class QToolButton;
class TBjb;
namespace flow {
class FlowLookups;
}
class VerificationEditor;
struct VerificationConfig;

VerificationConfig LljsConfig();
// What the export adds to the module's templates: the accumulated heat's column heading in
// C98 of a record ("检定记录" in its name), the orifice meter's empty cell beside the flow
// coefficient, and the unit of the ambient temperature.
struct ExportRules;
ExportRules LljsExportRules();

class Tfmlljsbj : public TestPages {
    Q_OBJECT
public:
    explicit Tfmlljsbj(VerificationEditor &editor);
    ~Tfmlljsbj() override;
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
    // "计算" beside the flow coefficient: the flow-coefficient calculator, modal.
    void OpenFlowCoefficient();
    // The unit beside the flow coefficient follows the meter type ("流量输入").
    void ShowMeterFactorUnit();
    // The seventeen composition cells.
    QStringList CompositionCells() const;

    // --- "基本检测" -----------------------------------------------------------------------
    QTableWidget *instantGrid() const { return instant_; }
    QTableWidget *accumulatedFlowGrid() const { return flowGrid_; }
    QTableWidget *accumulatedHeatGrid() const { return heatGrid_; }
    enum Group { Instant = 0, AccumulatedFlow = 1, AccumulatedHeat = 2, kGroups = 3 };
    // The buttons "1.参数设定", "2.数据推算" (the instantaneous group: its menu button "数据推算"),
    // "过程执行" and "4.误差计算" of a group.
    QPushButton *groupButton(Group group, Step step) const;
    QPushButton *deriveButton(Group group) const { return derive_[group]; }
    QToolButton *instantDeriveMenu() const { return deriveMenu_; }
    QAction *recomputeAction() const { return recompute_; }
    QAction *keepDensityAction() const { return keepDensity_; }

    // The record's texts the computations read and write.
    flow::TotalizerFields Fields() const;
    void StoreFields(const flow::TotalizerFields &f);
    // The nine points as the instantaneous grid holds them.
    gridtexts::Grid InstantPoints() const;

    void SetInstantPoints();
    void DeriveInstant(bool keepDensity);
    void RunInstant();
    void ComputeInstantErrors();
    void SetAccumulatedPoints(bool heat);
    void DeriveAccumulated(bool heat);
    void RunAccumulated(bool heat);
    void ComputeAccumulatedErrors(bool heat);

    // --- "辅助检测" and the quantity control on "结论及其它信息" ----------------------------------
    enum AuxGroup { Compensation = 0, OutputSignal = 1, QuantityControl = 2, kAuxGroups = 3 };
    QTableWidget *compensationGrid() const { return compensation_; }
    QTableWidget *outputGrid() const { return output_; }
    QTableWidget *quantityGrid() const { return quantity_; }
    // "1.参数设定", "2.数据推算", "3.过程执行", "4.误差计算" of a group (the quantity control
    // has the last only); step 0 … 3.
    QPushButton *auxButton(AuxGroup group, int step) const { return aux_[group][step]; }
    QPushButton *manualButton() const { return manual_; }

    void SetCompensationPoints();
    void RunCompensation();
    void ComputeCompensationErrors();
    // A change of "变送源": the source's range from its companion, and the controls it needs.
    void OutputSourceChanged();
    void SetOutputPoints();
    void DeriveOutput();
    void RunOutput();
    void ComputeOutputErrors();
    void ComputeQuantityErrors();
    // "手工控制".
    void ManualControl();

    // The property routines of the computations (the program's own unless a test sets others)
    // and the calibrator the runs drive (the main link unless a test sets another).
    void setLookups(const flow::FlowLookups *lookups) { lookups_ = lookups; }
    void setLink(TBjb *link) { link_ = link; }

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
    void buildBasicTests();
    void loadBasicTests();
    bool readBasicTests();
    void buildAuxiliaryTests();
    void loadAuxiliaryTests();
    // The three tables into the record; false, with the cell brought forward, when one holds a
    // theoretical or measured value typed as no number.
    bool readAuxiliaryTests();
    void placeQuantityControl();
    using TableComputation = gridtexts::Outcome (*)(flow::TotalizerFields &, gridtexts::Grid *);
    using TableRenderer = void (*)(QTableWidget *, const gridtexts::Grid &);
    // A table's errors: computed over its cells, drawn again, the result field stored.
    void computeTableErrors(QTableWidget *grid, TableComputation compute, TableRenderer render);
    // A table rule's refusal at its cell of the grid (below the title row, right of the fixed
    // columns), the grid's page in front.
    void refuseInTable(const gridtexts::Outcome &outcome, QTableWidget *grid);
    void renderInstant(const gridtexts::Grid &points);
    void renderAccumulated();
    // The grids' current cells into the record's texts and back, after a unit or kind change.
    void refreshGrids();
    void refuse(const gridtexts::Outcome &outcome, QTableWidget *grid = nullptr);
    const flow::FlowLookups &lookups();
    TBjb *link() const;
    // The companions ordered by channel, kept in that order in the list.
    QList<flow::Companion> sortCompanionsByChannel();
    bool checkRun(const QString &modelMessage = QString());
    // The record's ambient temperature as a run's cold junction; false, refused at its field,
    // when it is blank or no temperature.
    bool coldJunction(double *temperature);

    QTableWidget *companions_ = nullptr;
    QTableWidget *gas_ = nullptr;
    QPushButton *add_ = nullptr, *edit_ = nullptr, *delete_ = nullptr, *densityTool_ = nullptr;
    QTableWidget *instant_ = nullptr, *flowGrid_ = nullptr, *heatGrid_ = nullptr;
    QPushButton *buttons_[kGroups][3] = {};
    QPushButton *derive_[kGroups] = {};
    QToolButton *deriveMenu_ = nullptr;
    QAction *recompute_ = nullptr, *keepDensity_ = nullptr;
    QTableWidget *compensation_ = nullptr, *output_ = nullptr, *quantity_ = nullptr;
    QPushButton *aux_[kAuxGroups][4] = {};
    QPushButton *manual_ = nullptr;
    QWidget *sourceRange_ = nullptr;
    // Owned here until it sits on the conclusion page.
    QPointer<QWidget> quantityBox_;
    const flow::FlowLookups *lookups_ = nullptr;
    std::unique_ptr<flow::FlowLookups> ownLookups_;
    TBjb *link_ = nullptr;
    bool rendering_ = false;
};
