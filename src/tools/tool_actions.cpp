#include "tool_actions.h"

#include "action_registry.h"
#include "calculator_windows.h"
#include "converter_windows.h"
#include "density_query_window.h"
#include "calendar_window.h"
#include "natural_gas_window.h"
#include "handbook_windows.h"

namespace {

// Each tool window is created for one use, shown modally and freed when it closes.
template <typename Window>
void addModal(const char *action)
{
    ActionRegistry::instance().add(QString::fromLatin1(action), [] {
        Window window;
        window.exec();
    });
}

} // namespace

void RegisterToolActions()
{
    addModal<Tfmwxjs>("act_cx_wxjs");
    addModal<Tfmgrzqzh>("act_cx_grzq");
    addModal<Tfmrgbd>("act_cx_rgbd");
    addModal<Tfmwdwcjsq>("act_cx_wdwc");
    addModal<Tfmwdzh>("act_cx_wdzh");
    addModal<Tfmylzh>("act_cx_ylzh");
    addModal<Tfmlltool>("act_cx_llzh");
    addModal<Tfmzlzh>("act_cx_zlzh");
    addModal<Tfmnlzh>("act_cx_nlzh");
    addModal<Tfmxxcb>("act_cx_xxjs");
    addModal<Tfmbsqzh>("act_cx_bsq");
    // The clock pane of the status bar opens the perpetual calendar.
    addModal<Tfmwnl>("RzClockStatus1Click");
}
