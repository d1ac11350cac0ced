// The panel loader program: its command line, then its window.
#pragma once

int MirLoaderMain(int argc, const char* const* argv);
