#include "recorder_actions.h"

#include "action_registry.h"
#include "recorder_editor.h"
#include "verification_config.h"
#include "verification_list.h"

namespace {

// The list of the JJG 74 process recorder module, one window at a time.
QPointer<VerificationList> fmgygc;

} // namespace

void RegisterRecorderActions()
{
    // The module picker on the modular calibrators runs before, as the menu map says.
    ActionRegistry::instance().add(QStringLiteral("act_ec_gygc"), [] {
        static const VerificationConfig config = GygcConfig();
        ShowVerificationList(fmgygc, config);
    });
}
