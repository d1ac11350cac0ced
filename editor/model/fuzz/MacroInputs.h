// The first byte of a macro fuzz input names the decoder of the rest.
#pragma once

enum MacroInputKind : unsigned char {
    kMacroBlockInput = 0,
    kMacroArchiveInput = 1,
    kKeyListArchiveInput = 2,
    kMacroInputKinds = 3,
};
