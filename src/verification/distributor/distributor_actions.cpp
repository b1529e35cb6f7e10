#include "distributor_actions.h"

#include "action_registry.h"
#include "distributor_editor.h"
#include "verification_config.h"
#include "verification_list.h"

namespace {

// The list of the power distributor module, one window at a time.
QPointer<VerificationList> fmpdq;

} // namespace

void RegisterDistributorActions()
{
    // The module picker of the modular calibrators runs before this, from the menu's own step.
    ActionRegistry::instance().add(QStringLiteral("act_ec_pdq"), [] {
        static const VerificationConfig config = PdqConfig();
        ShowVerificationList(fmpdq, config);
    });
}
