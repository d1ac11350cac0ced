// The editor program.
#include "shell/app/PavimoMain.h"

int main(int argc, char** argv) { return PavimoMain(argc, argv); }
