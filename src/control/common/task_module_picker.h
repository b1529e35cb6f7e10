#pragma once
// The module picker of programmed output and measurement monitoring ("模块选择"): one entry
// per slot of the main link, enabled when the slot holds a module of the wanted role. The
// chosen slot's number goes into TBjb.OutputModule for both roles.
#include "module_picker.h" // ModuleSlotCount

#include <QDialog>
#include <QList>
#include <QString>

class QGroupBox;
class QPushButton;
class QRadioButton;
class TBjb;

struct ModulePickerEntry {
    QString text;  // "1. " + the module's identity
    bool enabled = false;
};

// Role 1 output, 2 measurement; kinds 1/2, on the 12-channel model 16/32.
QList<ModulePickerEntry> ModulePickerEntries(const TBjb &link, int role);

class Tfmmksel : public QDialog {
    Q_OBJECT
public:
    explicit Tfmmksel(TBjb &link, QWidget *parent = nullptr);

    int ModuleRole = 1;
    int SlotCount = 4;

    QGroupBox *RzRadioGroup1;
    QList<QRadioButton *> items;
    QPushButton *RzBitBtn1; // "选择"

    // Fills the entries for ModuleRole; runs when the picker is shown.
    void FormShow();
    void RzBitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TBjb &link_;
};

// The pre-step of "程控输出" (role 1) and "测量监测" (role 2) on the multi-module models:
// the picker, then the chosen module's signal types lent to the link. True on OK.
bool PickTaskModule(TBjb &link, int role, QWidget *parent = nullptr);
