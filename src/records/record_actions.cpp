#include "record_actions.h"

void RegisterRecordActions()
{
    // Each record window adds the opener of its action here as it lands.
}
