#include "modules.h"

#include "control_actions.h"
#include "login.h"
#include "pickers.h"
#include "record_actions.h"
#include "tfmautosj.h"
#include "tfmtxzl.h"
#include "tool_actions.h"
#include "verification_actions.h"

void RegisterModules()
{
    // The main window carries out its own actions (about, close, calculator, manual, window
    // menus); every area registers the openers of the windows it has.
    RegisterAccountActions();
    RegisterPickerActions();
    RegisterLinkActions();
    RegisterFirmwareActions();
    RegisterVerificationActions();
    RegisterControlActions();
    RegisterToolActions();
    RegisterRecordActions();
}
