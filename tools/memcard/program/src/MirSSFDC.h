// The card program: runs the card operations its command line asks for on
// one card device and answers its exit code (0, 1, -1 or a card error code
// 4096 to 4121; the process encodes it with EncodeCardExitStatus).
#pragma once

int MirSSFDCMain(int argc, const char* const* argv);
