#include "pressure_actions.h"

#include "action_registry.h"
#include "generator_editor.h"
#include "controller_editor.h"
#include "locomotive_gauge_editor.h"
#include "reducer_editor.h"
#include "sensor_editor.h"
#include "digital_gauge_editor.h"
#include "verification_config.h"
#include "verification_list.h"
#include "transmitter_editor.h"
#include "pressure_gauge_editor.h"

namespace {

// The list of the JJG 49 / JJG 52 pressure gauge module, one window at a time.
QPointer<VerificationList> fmyljd;
// The list of the JJG 882 pressure transmitter module.
QPointer<VerificationList> fmylbsq;
// The gas reducer and the pressure generator lists.
QPointer<VerificationList> fmqtjyq;
QPointer<VerificationList> fmbzylfsq;
// The digital pressure gauge list and the locomotive pressure gauge list.
QPointer<VerificationList> fmszylj;
QPointer<VerificationList> fmjdcylb;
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
    ActionRegistry::instance().add(QStringLiteral("act_er_ylbsq"), [] {
        static const VerificationConfig config = YlbsqConfig();
        ShowVerificationList(fmylbsq, config);
    });
    ActionRegistry::instance().add(QStringLiteral("act_ec_qtjyq"), [] {
        static const VerificationConfig config = QtjyqConfig();
        ShowVerificationList(fmqtjyq, config);
    });
    ActionRegistry::instance().add(QStringLiteral("act_ec_bzylfsq"), [] {
        static const VerificationConfig config = BzylfsqConfig();
        ShowVerificationList(fmbzylfsq, config);
    });
    ActionRegistry::instance().add(QStringLiteral("act_er_szyljj"), [] {
        static const VerificationConfig config = SzyljConfig();
        ShowVerificationList(fmszylj, config);
    });
    ActionRegistry::instance().add(QStringLiteral("act_ec_jdclylb"), [] {
        static const VerificationConfig config = JdcylbConfig();
        ShowVerificationList(fmjdcylb, config);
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
