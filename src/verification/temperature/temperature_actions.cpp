#include "temperature_actions.h"

#include "action_registry.h"
#include "custom_indicator_editor.h"
#include "custom_recorder_editor.h"
#include "analog_indicator_editor.h"
#include "indicator_editor.h"
#include "verification_config.h"
#include "verification_list.h"
#include "analog_display_editor.h"
#include "digital_display_editor.h"

namespace {

// The list of the JJG 617 module, one window at a time.
QPointer<VerificationList> fmszwd;
// The list of the analog temperature indicator-controller module.
QPointer<VerificationList> fmmnwd;
// The list of the JJF 1664 digital display module.
QPointer<VerificationList> fmwdsz;
// The list of the JJF 1664 analog display module.
QPointer<VerificationList> fmwdmn;
// The list of the custom edition of the digital indicator-controller.
QPointer<VerificationList> fmcusckyb;
// The list of the custom process-recorder edition, open from the program's start.
QPointer<VerificationList> fmcusjly;

void showCustomRecorderList()
{
    static const VerificationConfig config = CustomRecorderConfig();
    ShowVerificationList(fmcusjly, config);
}

} // namespace

void RegisterTemperatureActions()
{
    ActionRegistry::instance().add(QStringLiteral("act_ec_szwd"), [] {
        static const VerificationConfig config = SzwdConfig();
        ShowVerificationList(fmszwd, config);
    });
    ActionRegistry::instance().add(QStringLiteral("act_ec_mnwd"), [] {
        static const VerificationConfig config = MnwdConfig();
        ShowVerificationList(fmmnwd, config);
    });
    ActionRegistry::instance().add(QStringLiteral("act_ec_wdsz"), [] {
        static const VerificationConfig config = WdszConfig();
        ShowVerificationList(fmwdsz, config);
    });
    ActionRegistry::instance().add(QStringLiteral("act_ec_wdmn"), [] {
        static const VerificationConfig config = WdmnConfig();
        ShowVerificationList(fmwdmn, config);
    });
    ActionRegistry::instance().add(QStringLiteral("act_dz_ckyb"), [] {
        static const VerificationConfig config = CustomIndicatorConfig();
        ShowVerificationList(fmcusckyb, config);
    });
    ActionRegistry::instance().add(QStringLiteral("act_dz_jly"), &showCustomRecorderList);
    AddStartWindow(QStringLiteral("fmcusjly"), &showCustomRecorderList);
}
