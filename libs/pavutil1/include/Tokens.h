// Splitting a text at delimiter characters.
#pragma once

#include "p32pavutil1_export.h"
#include "win32/types.h"

extern "C" {
// The next token of *cursor into token (which holds maximum + 1 bytes), cut
// to maximum characters; the cursor moves past the token and its delimiter.
// Two adjacent delimiters give an empty token. Null (and a null cursor) at
// the end of the text.
P32PAVUTIL1_EXPORT LPSTR GetNextToken(LPSTR token, LPSTR* cursor, LPCSTR delimiters, int maximum);
}
