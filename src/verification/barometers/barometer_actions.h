#pragma once
// The menu actions of the digital and aneroid barometer modules.
void RegisterBarometerActions();
