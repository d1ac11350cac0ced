// A field's folder in the clipboard and catalogue archives: u16 count, u16
// folder kind, then per entry u16 first, u16 last, u16 text identifier, u32
// value and the 6 further bytes; where the entries name pooled texts, each
// entry is followed by its text (32-bit length, then the bytes). The
// identifiers are the writer's: the reader takes each text into the current
// project's pool again, so the loaded folder holds uses of its own.
#pragma once

#include <string>

#include "sFOLDER.h"

class CArchive;

namespace model {

// Which entries carry their text, and how a reader takes it back.
enum class FolderTexts {
    // The recipe folder: every entry of a text folder (kind 0).
    Recipe,
    // The value-text folder: every entry of a message or graphics folder;
    // an entry without a text keeps its identifier.
    ValueTexts,
};

// A text as the archives carry it: a 32-bit length (0 for none), then the
// bytes without a terminator. A reader refuses a text longer than 4096 bytes.
void WriteArchivedText(CArchive& ar, const std::string& text);
std::string ReadArchivedText(CArchive& ar);

void StoreArchivedFolder(CArchive& ar, const sFOLDER& folder, FolderTexts texts);
// The folder gets a block of its own (none for a count of 0). A short or
// damaged archive throws the archive's exception and takes no text uses.
void LoadArchivedFolder(CArchive& ar, sFOLDER& folder, FolderTexts texts);

}  // namespace model
