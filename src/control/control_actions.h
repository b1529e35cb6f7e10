#pragma once
// Registers the menu actions of the control and on-device record windows that exist.
void RegisterControlActions();
