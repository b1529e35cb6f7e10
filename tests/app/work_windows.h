#pragma once
// The form names of the windows the guard of unsaved work is tried on, answer by answer
// (test_unsaved_work.cpp); the window walk finds every window that holds work and checks that
// it is one of them or a verification editor.
#include <QStringList>

QStringList WorkWindowForms();
