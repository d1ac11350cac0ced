// The data exchanger as a program.
#include "App.h"

int main(int argc, char** argv) { return RunZedoDerodizur(argc, argv); }
