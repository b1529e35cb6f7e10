#pragma once
// What a module action does before its window opens: the module picker on the calibrators
// built of modules, the link test of the instrument-control windows, the flow totalizer's
// notice and the simulated transmitter's module numbers. Plain logic over the link, so the
// rules are tested without windows; the pickers and the binary command come in as hooks
// that their areas install.
#include "menu_map.h"

#include <functional>

class TBjb;

struct ModuleStepHooks {
    // Shows the verification modules' picker (role 1 output module only, 0 both) modally; after
    // OK copies the chosen module's signal types into the link as `step` requires. True on OK.
    std::function<bool(int role, PreStep step)> pickVerificationModule;
    // Shows the picker of programmed output (role 1) or measurement monitoring (role 2)
    // modally; after OK copies the chosen module's signal types. True on OK.
    std::function<bool(int role)> pickTaskModule;
    // Sends a command of the binary serial family with one argument.
    std::function<void(int command, const QString &argument)> sendBinaryCommand;
};

// The hooks in force; empty until the areas that own them install theirs.
ModuleStepHooks &StepHooks();

// Runs the step on the main link; false when the action ends here (a cancelled picker, no
// calibrator where one is needed). Messages go through the message seam.
bool RunPreStep(PreStep step, TBjb &link);

// The binary serial family wants this command before a measuring window opens, and a pause.
inline constexpr int kBinaryStopOutputCommand = 42;
inline constexpr int kBinaryCommandPauseMs = 100;
