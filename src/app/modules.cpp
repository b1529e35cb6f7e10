#include "modules.h"

#include "asset_list.h"
#include "barometer_actions.h"
#include "control_actions.h"
#include "data_maintenance_dialog.h"
#include "distributor_actions.h"
#include "dblink.h"
#include "flow_actions.h"
#include "density_query_window.h"
#include "navigation_page.h"
#include "history_picker.h"
#include "login.h"
#include "module_picker.h"
#include "module_steps.h"
#include "numtext.h"
#include "pickers.h"
#include "pressure_actions.h"
#include "realtime_params.h"
#include "record_actions.h"
#include "recorder_actions.h"
#include "signal_params.h"
#include "task_module_picker.h"
#include "temperature_actions.h"
#include "temperature_transmitter_actions.h"
#include "firmware_window.h"
#include "comm_log_window.h"
#include "tool_actions.h"
#include "ui_seam.h"
#include "verification_actions.h"
#include "verification_hooks.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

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
    RegisterPressureActions();
    RegisterDistributorActions();
    RegisterRecorderActions();
    RegisterTemperatureTransmitterActions();
    RegisterBarometerActions();
    RegisterFlowActions();
    // The flow-totalizer record edits its gas composition in the density query window.
    Hooks().queryGasComposition = [](const QStringList &composition, QWidget *parent) -> std::optional<QStringList> {
        Tfmgrzqzh window(parent);
        window.setComposition(composition);
        if (window.exec() != QDialog::Accepted)
            return std::nullopt;
        return window.compositionTexts();
    };
    // The verification modules' pickers of earlier places and basis documents and of the
    // calibrator's modules, before a module opens and inside its editor.
    Hooks().pickHistory = [](int kind, const QString &recordKind, QWidget *parent) -> std::optional<QString> {
        Tfmlssjsel dialog(parent);
        dialog.HistoryKind = kind;
        dialog.RecordKind = recordKind;
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.ChosenValue();
    };
    Hooks().pickModule = [](int role, QWidget *parent) {
        Tfmmkselm dialog(parent);
        dialog.ModuleRole = role;
        return dialog.exec() == QDialog::Accepted;
    };
    StepHooks().pickVerificationModule = [](int role, PreStep) { return Hooks().pickModule(role, DialogParent()); };
    RegisterControlActions();
    // The real-time windows ask for a signal type's parameters through the framework's dialog.
    SignalParamHook() = [](const SignalParamRequest &request) -> std::optional<SignalParamAnswer> {
        Tfmcssd dialog(DialogParent());
        dialog.Mode = request.Mode;
        if (request.SineWave) {
            dialog.ezkb->hide();
            dialog.Label3->hide();
            dialog.edy->setMaximum(9.9);
        }
        if (request.DutyHidden) {
            dialog.ezkb->hide();
            dialog.Label3->hide();
        }
        if (request.NoAmbient) {
            dialog.c3->hide();
            dialog.ewd->setValue(0);
            dialog.ewd->setEnabled(false);
        }
        dialog.ezkb->setEnabled(!request.DutyDisabled);
        dialog.emcgs->setVisible(request.ShowCount);
        dialog.Label7->setVisible(request.ShowCount);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        SignalParamAnswer answer;
        answer.PeakVoltage = GeneralNumberText(dialog.edy->value());
        answer.Duty = QString::number(dialog.ezkb->value());
        answer.Compensation = dialog.CompensationIndex() + 1; // none (-1) becomes 0
        answer.Temperature = GeneralNumberText(dialog.ewd->value());
        answer.Wiring = dialog.WiringIndex();
        answer.PulseVoltage = GeneralNumberText(dialog.epldy->value());
        answer.Frequency = QString::number(dialog.eplsl->value());
        answer.Count = QString::number(dialog.emcgs->value());
        return answer;
    };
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
