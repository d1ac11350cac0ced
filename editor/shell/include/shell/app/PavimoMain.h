// What the editor program's main does, callable from tests: starts the
// application from the program folder and runs its message loop.
#pragma once

// Runs the editor; the exit code. programFolder null: the program's own folder.
int PavimoMain(int argc, const char* const* argv, const char* programFolder = nullptr);
