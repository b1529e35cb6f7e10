#include "modules.h"

#include "login.h"
#include "pickers.h"
#include "tfmautosj.h"
#include "tfmtxzl.h"
#include "tool_actions.h"

void RegisterModules()
{
    // The main window carries out its own actions (about, close, calculator, manual, window
    // menus); the areas that build module windows add their registration calls here.
    RegisterAccountActions();
    RegisterPickerActions();
    RegisterToolActions();
    RegisterLinkActions();
    RegisterFirmwareActions();
}
