#include "flow_actions.h"

#include "action_registry.h"
#include "totalizer_editor.h"
#include "verification_config.h"
#include "verification_list.h"

#include <QPointer>

namespace {

// The list of the flow-totalizer module, one window at a time.
QPointer<VerificationList> fmlljs;

} // namespace

void RegisterFlowActions()
{
    ActionRegistry::instance().add(QStringLiteral("act_ec_lljs"), [] {
        static const VerificationConfig config = LljsConfig();
        ShowVerificationList(fmlljs, config);
    });
}
