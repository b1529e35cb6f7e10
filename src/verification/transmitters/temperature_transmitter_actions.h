#pragma once
// Registers the menu action of the temperature transmitter module ("act_ec_wdbsq").
void RegisterTemperatureTransmitterActions();
