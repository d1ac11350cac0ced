// Blocks of the body whose in-memory form is their stored image: the report
// settings (held as a u32 byte count and the bytes), the word list table, the
// network configuration and the 61-byte record list (held as the bytes). Each
// is measured by walking its stored layout, so a damaged one is found.
#pragma once

#include "BodyStreams.h"

namespace mprj {

// Consume one stored block of the kind, checking every count inside it.
void skipReportSettings(BodyCursor& in);
void skipWordLists(BodyCursor& in);
// Each setup record list: (count, bytes) of the 64-byte records.
void skipListBlock(BodyCursor& in);

}  // namespace mprj
