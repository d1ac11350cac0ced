// The keypad editor program.
#include "keypad/MirKeyApp.h"

int main(int argc, char** argv) { return keypad::KeypadMain(argc, argv); }
