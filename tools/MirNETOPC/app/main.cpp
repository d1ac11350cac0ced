// The OPC server program for the panel network.
#include "opcapp/MirNETOPCApp.h"

int main(int argc, char** argv) { return MirNETOPCMain(argc, argv); }
