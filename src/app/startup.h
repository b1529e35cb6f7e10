#pragma once
// The program's start: the data module, the main window and the other windows that live for
// the whole run, in their fixed order. The main window's first showing then runs the rest
// (splash, login, navigation page, expiry notice).

#include <QtGlobal>

// Creates the data module (which opens the databases), the main window, the wait popup, the
// shared pictures and the splash, and shows the main window maximised. A failed data-module
// start is reported when the main window is first shown, which then ends the program.
void StartProgram();

// Called when the main window has become usable; logs the time since StartProgram under the
// logging category "app.start" (info).
void MarkProgramUsable();
// Milliseconds from StartProgram to MarkProgramUsable, or -1 before.
qint64 StartDurationMs();
