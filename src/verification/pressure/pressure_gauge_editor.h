#pragma once
// The pressure-family editor on the verification skeleton, as the JJG 49 / JJG 52 pressure
// gauge module has it (list "Tfmyljd", editor "Tfmyljdbj", djlx "压力检定"): the pressure
// record's fields, the device type with its basis text, class list and grid layout, the pages
// "示值检定" (advs1 for ordinary gauges, advs4 for precision gauges) and
// "电接点压力表设定点偏差、切换差" (advs2), and the buttons that set points, compute errors,
// the allowed error and the results. The rules live in pressure_math.h, the grids in
// pressure_grids.h.
#include "pressure_math.h"
#include "pressure_pages.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class VerificationEditor;
struct VerificationConfig;

// What every module of the pressure family shares: the reading tables and their delete order,
// the device catalogue's seven fields, the valid-until date left alone by the verification
// date, the range text (bracketed on a unit change), the class box relabelling the verdicts,
// the certificate blank mark with ten cleared rows, the list columns, and the common fields
// under the family's component names. A module adds its names, djlx, fields and pages.
VerificationConfig PressureFamilyConfig();
QList<EditorField> PressureCommonFields();

// The configuration of the pressure-gauge module.
VerificationConfig YljdConfig();

class Tfmyljdbj : public PressurePages {
    Q_OBJECT
public:
    enum Page { Indication = 0, SetPoint = 1 };

    explicit Tfmyljdbj(VerificationEditor &editor);
    static Tfmyljdbj *of(VerificationEditor &editor);

    QTableWidget *ordinaryGrid() const { return gridOf(Indication); } // advs1
    QTableWidget *precisionGrid() const { return advs4_; }
    QTableWidget *setPointGrid() const { return gridOf(SetPoint); }    // advs2
    QPushButton *button(Page page, Step step) const { return buttonOf(page, step); }
    QPushButton *allowedErrorButton() const { return allowedError_; } // "计算" beside jddj
    QPushButton *verdictButton() const { return verdict_; }           // "获取"
    QComboBox *classBox() const;
    QSpinBox *cyclesBox() const { return cycles_; }
    bool precisionShown() const;

    // --- operations -------------------------------------------------------------------------
    void ApplyMethod();
    void SetCycles();
    // "双针双管" clicked: the ordinary grid in the other layout, with what it holds.
    void ChangeDuplex();
    void GenerateSetPoints();
    void SetPoints();
    void ComputeErrors();
    void ComputeAllowedError();
    void DeriveVerdict();
    void ComputeSetPointErrors();
    void RenderGrid(Page page);
    bool ReadGrid();
    bool readGrids() override { return ReadGrid(); }
    void reload() override;
    QString ValueFormat() const;

protected:
    void setPointsOf(int page) override;
    void runOf(int) override {}
    void computeOf(int page) override;
    void methodChanged() override { ApplyMethod(); }
    void renderPage(int page) override { RenderGrid(Page(page)); }

private:
    void renderOrdinary();
    void renderPrecision();
    void setClassList(const QStringList &classes);
    void showPrecision(bool precision);
    pressure::GaugeFields gaugeFields() const;
    QTableWidget *shownReadingGrid() const;

    QTableWidget *advs4_ = nullptr;
    QSpinBox *cycles_ = nullptr;
    QLabel *cyclesLabel_ = nullptr;
    QPushButton *allowedError_ = nullptr;
    QPushButton *verdict_ = nullptr;
    // Field reactions wait until the record is in the controls (loading sets the fields).
    bool live_ = false;
};
