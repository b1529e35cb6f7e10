#pragma once
// Registers the menu actions of the engineering tool windows that exist.
void RegisterToolActions();
