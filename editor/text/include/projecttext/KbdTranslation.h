// The keyboard translation of typed text: characters typed on the PC become
// the characters of the panel font (direction 0, the forward table) and back
// (direction 1, the reverse table), through the two tables the panel display
// model loads for its font.
#pragma once

#include "pavimotext_export.h"
#include "win32/types.h"

struct sPANELWINDOW;

// Translates `length` bytes of the text in place (0: up to its zero); a
// table entry of 0 leaves the byte as it is. A packed multi-language text is
// translated language by language and packed again into the same buffer.
// Returns 1.
PAVIMOTEXT_EXPORT int TranslateKbdText(int direction, char* text, int length, const sPANELWINDOW& display);
