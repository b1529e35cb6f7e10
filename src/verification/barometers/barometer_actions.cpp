/*
 * Registers two menu actions, each opening the list window of its barometer module.
 */
#include "barometer_actions.h"

#include "action_registry.h"
#include "aneroid_barometer_editor.h"
#include "digital_barometer_editor.h"
#include "verification_config.h"
#include "verification_list.h"

namespace {

// The list of each module, one window at a time.
QPointer<VerificationList> fmqyj;
QPointer<VerificationList> fmkhqyb;

} // namespace

void RegisterBarometerActions()
{
    ActionRegistry::instance().add(QStringLiteral("act_ec_qyj"), [] {
        // Built when the action first runs and then kept for later runs.
        static const VerificationConfig config = QyjConfig();
        ShowVerificationList(fmqyj, config);
    });
    // The QPointer turns null when its window is destroyed.
    ActionRegistry::instance().add(QStringLiteral("act_er_khqyb"), [] {
        static const VerificationConfig config = KhqybConfig();
        ShowVerificationList(fmkhqyb, config);
    });
}
