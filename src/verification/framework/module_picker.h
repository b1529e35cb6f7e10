#pragma once
// "模块选择": which module of a modular calibrator outputs and/or measures. The caller sets
// ModuleRole, shows the dialog modally, and after OK the main link holds the choice:
// OutputModule / OutputTypes and, with a measuring group, MeasureModule / MeasureTypes.
// The link changes at once on "选择", not on return.
#include <QDialog>
#include <QList>

class QButtonGroup;
class QGroupBox;
class QRadioButton;
class TBjb;

struct ModuleItem {
    QString text;   // "3. " + the module's identity
    bool enabled = false;
};

// Slots of the model: 12 channels on the 12-channel model, else 4 modules.
int ModuleSlotCount(const TBjb &link);
// The module kind a group wants: role 0 output k and measuring 2k, role 1 or 2 both k * role,
// with k = 16 on the 12-channel model, else 1.
int WantedModuleKind(const TBjb &link, int role, bool outputGroup);
// One item per slot; an empty slot or one of another kind is disabled.
QList<ModuleItem> ModuleItems(const TBjb &link, int wantedKind);

class Tfmmkselm : public QDialog {
    Q_OBJECT
public:
    // Works on the main calibrator's link (the data module's Link).
    explicit Tfmmkselm(QWidget *parent = nullptr);

    int ModuleRole = 0; // 1 output module only, 2 measuring module only, 0 both

    QGroupBox *RzRadioGroup1 = nullptr; // "输出模块选择"
    QGroupBox *RzRadioGroup2 = nullptr; // "测量模块选择"
    QRadioButton *outputItem(int slot) const;
    QRadioButton *measureItem(int slot) const;

    // "选择".
    void Choose();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillGroups();
    void fillGroup(QGroupBox *group, QButtonGroup *buttons, int wantedKind);
    TBjb *link_;
    QButtonGroup *outputButtons_ = nullptr;
    QButtonGroup *measureButtons_ = nullptr;
    bool filled_ = false;
};
