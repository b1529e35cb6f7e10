#pragma once
// The map from menu action to module: every action of the main window with its caption,
// the navigation tab whose image button carries it, the window it opens, how that window is
// opened and what the action does before opening. Kept as data so the main menu, the
// navigation page and the tests read one table; an area that builds a window registers the
// action's opener in the ActionRegistry and the action comes alive.
#include "icons.h"

#include <QString>
#include <QStringList>

#include <vector>

enum class OpenRule {
    Single,     // one child window of the main window, created on first use, shown again later
    Modal,      // created, shown modally and freed for each use
    ModalPick0, // modal with the picker's pick mode 0 (maintain)
    Own,        // carried out by the main window itself
};

// What an action does before its window opens.
enum class PreStep {
    None,
    PickerOutput,   // module picker of the verification modules, output module only
    PickerBoth,     // module picker of the verification modules, both modules
    TaskOutput,     // module picker of programmed output, then the link test
    TaskMeasure,    // module picker of measurement monitoring, the link test, the binary wake
    FlowNotice,     // the flow totalizer's notice on models other than the QK028 family
    SimTransmitter, // the simulated transmitter's module numbers
};

struct ModuleAction {
    const char *name;    // "act_ec_szwd", or the handler name of a plain menu item ("N35Click")
    const char *caption; // "\n" breaks the line on the navigation page
    const char *navTab;  // tab of the navigation page carrying its button, or nullptr
    const char *window;  // class of the window opened, or nullptr
    OpenRule rule;
    PreStep step;
    Tfmico::Role picture;
    bool enabledAtDesign = true;
    bool visibleAtDesign = true;
};

// One item of a main-menu group: an action by name, or a separator (nullptr). A caption
// given here replaces the action's.
struct MenuItemDef {
    const char *action;
    const char *caption = nullptr;
};

struct MenuGroupDef {
    const char *caption;
    std::vector<MenuItemDef> items;
};

// Every action of the main window, in the order of the module map.
const std::vector<ModuleAction> &ModuleActions();
// The action of that name, or nullptr.
const ModuleAction *FindModuleAction(const QString &name);
// The groups of the main menu, in order. The group "窗体信息" lists the open child windows
// after its own items.
const std::vector<MenuGroupDef> &MainMenuGroups();
// The tabs of the navigation page, top to bottom; the first holds the reminders.
QStringList NavigationTabs();
// The actions whose buttons sit on a navigation tab, in table order.
QStringList NavigationActions(const QString &tab);
// Caption as a menu shows it (line breaks become spaces).
QString MenuCaption(const char *caption);

// Names of the actions and plain handlers the main window carries out itself.
namespace MainActions {
inline constexpr const char *Link = "act_xt_ldsb";
inline constexpr const char *About = "act_xt_about";
inline constexpr const char *Close = "act_xt_close";
inline constexpr const char *Calculator = "act_cx_calc";
inline constexpr const char *Manual = "act_xt_chm";
inline constexpr const char *SimTransmitter = "act_xx_bsq";
inline constexpr const char *Standards = "act_xt_bzj";
inline constexpr const char *Modules = "act_xt_ecyb";    // the group item "二次仪表"; does nothing
inline constexpr const char *Settings = "N35Click";       // "其它设定"
inline constexpr const char *CommLog = "N77Click";        // "通讯指令": the communication-log viewer
inline constexpr const char *MaximizeAll = "N60Click";    // "最大化"
inline constexpr const char *CloseAll = "N61Click";       // "全部关闭"
// Not actions, but openers other areas register under these names.
inline constexpr const char *Calendar = "RzClockStatus1Click"; // the perpetual calendar Tfmwnl
} // namespace MainActions

// The calibrators built of modules: the module picker runs before the verification modules.
bool IsMultiModuleModel(const QString &modelCode);
// The models of the QK028 family (two interchangeable module slots).
bool IsModularModel(const QString &modelCode);
