/*
 * One function-local static holds the dialog hook, and AskSignalParams answers nullopt while it is
 * empty.
 */
#include "realtime_params.h"

SignalParamDialog &SignalParamHook()
{
    static SignalParamDialog hook;
    return hook;
}

std::optional<SignalParamAnswer> AskSignalParams(const SignalParamRequest &request)
{
    const SignalParamDialog &hook = SignalParamHook();
    return hook ? hook(request) : std::nullopt;
}
