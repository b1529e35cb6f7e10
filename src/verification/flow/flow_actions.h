#pragma once
// Registers the menu action of the flow-totalizer module.
void RegisterFlowActions();
