#include "pressure_actions.h"

#include "action_registry.h"
#include "jdcylb_editor.h"
#include "szylj_editor.h"
#include "verification_config.h"
#include "verification_list.h"
#include "yljd_editor.h"

namespace {

// The list of the JJG 49 / JJG 52 pressure gauge module, one window at a time.
QPointer<VerificationList> fmyljd;
// The digital pressure gauge list and the locomotive pressure gauge list.
QPointer<VerificationList> fmszylj;
QPointer<VerificationList> fmjdcylb;

} // namespace

void RegisterPressureActions()
{
    ActionRegistry::instance().add(QStringLiteral("act_ec_yljd"), [] {
        static const VerificationConfig config = YljdConfig();
        ShowVerificationList(fmyljd, config);
    });
    ActionRegistry::instance().add(QStringLiteral("act_er_szyljj"), [] {
        static const VerificationConfig config = SzyljConfig();
        ShowVerificationList(fmszylj, config);
    });
    ActionRegistry::instance().add(QStringLiteral("act_ec_jdclylb"), [] {
        static const VerificationConfig config = JdcylbConfig();
        ShowVerificationList(fmjdcylb, config);
    });
}
