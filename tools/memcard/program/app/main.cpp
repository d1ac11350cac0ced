// The card program as a process.
#include "MirSSFDC.h"
#include "memcard/CardExitStatus.h"

int main(int argc, char** argv) { return memcard::EncodeCardExitStatus(MirSSFDCMain(argc, argv)); }
