#pragma once
// Registers the menu actions of the temperature indicator-controller and display modules.
void RegisterTemperatureActions();
