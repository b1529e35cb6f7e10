#include "pressure_actions.h"

#include "action_registry.h"
#include "controller_editor.h"
#include "sensor_editor.h"
#include "verification_config.h"
#include "verification_list.h"
#include "yljd_editor.h"

namespace {

// The list of the JJG 49 / JJG 52 pressure gauge module, one window at a time.
QPointer<VerificationList> fmyljd;
// The lists of the pressure controller and the static pressure sensor modules.
QPointer<VerificationList> fmylkzq;
QPointer<VerificationList> fmylcgq;

} // namespace

void RegisterPressureActions()
{
    ActionRegistry::instance().add(QStringLiteral("act_ec_yljd"), [] {
        static const VerificationConfig config = YljdConfig();
        ShowVerificationList(fmyljd, config);
    });
    ActionRegistry::instance().add(QStringLiteral("act_er_ylkzq"), [] {
        static const VerificationConfig config = YlkzqConfig();
        ShowVerificationList(fmylkzq, config);
    });
    ActionRegistry::instance().add(QStringLiteral("act_ec_ylcgq"), [] {
        static const VerificationConfig config = YlcgqConfig();
        ShowVerificationList(fmylcgq, config);
    });
}
