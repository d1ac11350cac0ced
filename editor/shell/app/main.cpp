// The editor program.
#include "shell/PavimoMain.h"

int main(int argc, char** argv) { return PavimoMain(argc, argv); }
