// The tag editor program.
#include "tagbench/TagBenchApp.h"

int main(int argc, char** argv) { return TagBenchMain(argc, argv); }
