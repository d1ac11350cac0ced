// The panel loader as a program.
#include "MirLoader.h"

int main(int argc, char** argv) { return MirLoaderMain(argc, argv); }
