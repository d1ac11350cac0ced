// The language table of the image: how many languages the panel switches
// between, which one it starts with, and each language's name and code. Its
// reader is DecodeLanguageTable (SettingDecoders.h).
#pragma once

#include "Image.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

// Written only for a project with more than one language: without it the
// panel and an upload read every multi-language text as one text.
//   0  2 bytes  0
//   2  2 bytes  the first two bytes of the project's language area
//   4  u8       L = number of languages
//   5  u8       start-up language + 1
//   6  L x far  each language's name in the shared string pool, or 00 00 00
//   6 + 3L      L code bytes
DWORD WriteLanguageTable(sPROJECT& project, Image& image, DWORD cursor);

}  // namespace saveget
