#include "control_actions.h"

void RegisterControlActions()
{
    // Each control window adds the opener of its action here as it lands.
}
