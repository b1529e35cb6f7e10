#pragma once
// Registers the menu actions of the engineering tool windows and the perpetual calendar
// behind the clock pane of the status bar.
void RegisterToolActions();
