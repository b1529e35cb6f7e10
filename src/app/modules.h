#pragma once
// Registers the openers of every module whose window is built, before the main window is
// made; each area adds its own Register...Actions() call to RegisterModules.
void RegisterModules();
