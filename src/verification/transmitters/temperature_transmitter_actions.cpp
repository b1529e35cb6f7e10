#include "temperature_transmitter_actions.h"

#include "action_registry.h"
#include "verification_config.h"
#include "verification_list.h"
#include "temperature_transmitter_editor.h"

namespace {

// The list of the temperature transmitter module, one window at a time.
QPointer<VerificationList> fmwdbsq;

} // namespace

void RegisterTemperatureTransmitterActions()
{
    ActionRegistry::instance().add(QStringLiteral("act_ec_wdbsq"), [] {
        static const VerificationConfig config = WdbsqConfig();
        ShowVerificationList(fmwdbsq, config);
    });
}
