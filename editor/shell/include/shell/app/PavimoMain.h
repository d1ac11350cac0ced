// What the editor program's main does, callable from tests: starts the
// application from the program folder and runs its message loop.
#pragma once

#include "pavimoshell_export.h"

// Runs the editor; the exit code. programFolder null: the program's own folder.
PAVIMOSHELL_EXPORT int PavimoMain(int argc, const char* const* argv, const char* programFolder = nullptr);
