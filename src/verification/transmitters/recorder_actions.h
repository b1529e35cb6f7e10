#pragma once
// Registers the menu action of the process recorder module.
void RegisterRecorderActions();
