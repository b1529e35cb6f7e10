/*
 * Decides from the link's model code and device id whether an action may go on to open its window.
 * RunPreStep branches on the step, calls the installed picker hooks only for models built of
 * modules, and returns false as soon as a picker or the link test refuses.
 */
#include "module_steps.h"

#include "publicfun.h"
#include "calibrator_state.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSteps, "app.actions", QtWarningMsg)

ModuleStepHooks &StepHooks()
{
    static ModuleStepHooks hooks;
    return hooks;
}

namespace {

bool pickVerificationModule(int role, PreStep step)
{
    if (!StepHooks().pickVerificationModule) {
        // Without the picker the action cannot know the module: it ends as if cancelled.
        qCWarning(lcSteps) << "module picker not available";
        return false;
    }
    return StepHooks().pickVerificationModule(role, step);
}

bool linkPresent(const TBjb &link)
{
    if (!IsBlank(link.DeviceId))
        return true;
    ShowInfo(QStringLiteral("请联机后再进行本次操作！"));
    return false;
}

bool pickTaskModule(int role)
{
    if (!StepHooks().pickTaskModule) {
        qCWarning(lcSteps) << "task module picker not available";
        return false;
    }
    return StepHooks().pickTaskModule(role);
}

} // namespace

bool RunPreStep(PreStep step, TBjb &link)
{
    const bool multi = IsMultiModuleModel(link.ModelCode);
    switch (step) {
    case PreStep::None:
        return true;
    case PreStep::PickerOutput:
        return !multi || pickVerificationModule(1, step);
    case PreStep::PickerBoth:
        return !multi || pickVerificationModule(0, step);
    case PreStep::TaskOutput:
        // On other models the && stops before the picker, so only the link test can end the
        // action.
        if (multi && !pickTaskModule(1))
            return false;
        return linkPresent(link);
    case PreStep::TaskMeasure:
        if (multi && !pickTaskModule(2))
            return false;
        if (!linkPresent(link))
            return false;
        // The pause runs even when no send hook is installed, and neither changes the result.
        if (link.BinarySerial) {
            if (StepHooks().sendBinaryCommand)
                StepHooks().sendBinaryCommand(kBinaryStopOutputCommand, QStringLiteral("0"));
            PumpDelay(kBinaryCommandPauseMs);
        }
        return true;
    case PreStep::FlowNotice:
        // The notice does not stop the window from opening.
        if (!IsModularModel(link.ModelCode))
            ShowInfo(QStringLiteral("流量积算仪仅支持 QK028！"));
        return true;
    case PreStep::SimTransmitter:
        if (IsModularModel(link.ModelCode))
            return pickVerificationModule(0, step);
        // Models without a module choice get fixed numbers. A 096 comes here too, since
        // IsModularModel excludes it: output is 1, and measurement is 4 with BinarySerial set,
        // otherwise 2.
        link.OutputModule = QStringLiteral("1");
        link.MeasureModule = link.BinarySerial ? QStringLiteral("4") : QStringLiteral("2");
        return true;
    }
    return true;
}
