#pragma once
// Registers the menu actions of the pressure-gauge modules.
void RegisterPressureActions();
