#include "modules.h"

#include "asset_list.h"
#include "control_actions.h"
#include "data_maintenance_dialog.h"
#include "dblink.h"
#include "formdh.h"
#include "login.h"
#include "module_steps.h"
#include "pickers.h"
#include "record_actions.h"
#include "task_module_picker.h"
#include "temperature_actions.h"
#include "tfmautosj.h"
#include "tfmtxzl.h"
#include "tool_actions.h"
#include "ui_seam.h"
#include "verification_actions.h"

void RegisterModules()
{
    // The main window carries out its own actions (about, close, calculator, manual, window
    // menus); every area registers the openers of the windows it has.
    RegisterAccountActions();
    RegisterPickerActions();
    RegisterLinkActions();
    RegisterFirmwareActions();
    RegisterVerificationActions();
    RegisterTemperatureActions();
    RegisterControlActions();
    // Programmed output and measurement monitoring ask for their module first.
    StepHooks().pickTaskModule = [](int role) {
        return dm && dm->Link && PickTaskModule(*dm->Link, role, DialogParent());
    };
    RegisterToolActions();
    RegisterRecordActions();
    // The navigation page's asset reminders open the asset read-only; an asset is deleted only
    // after the operator types back the confirmation code of the data maintenance.
    Tfmdh::OpenAssetForViewing = OpenAssetForViewing;
    SetCodeConfirmation([](const QString &reason, QWidget *parent) {
        Tfmtpyz dialog(parent);
        dialog.setWindowTitle(QStringLiteral("校验码验证"));
        dialog.setReason(reason);
        return dialog.exec() == QDialog::Accepted;
    });
}
