#include "verification_actions.h"

void RegisterVerificationActions()
{
    // Each verification module adds the opener of its list window here as it lands.
}
