// The logical font of a chunk for one language: a chunk that takes its
// fonts from the project's font table shows each language in the face and
// character set of that language's entry.
#pragma once

#include "modelservices/ObjectFont.h"
#include "pavimomodel_export.h"

namespace model {

// The logical font a chunk of the font kind shows in the language: the
// given one, with the face name and character set of the language's entry
// of the project font table for font kind 4 when the table has a face.
PAVIMOMODEL_EXPORT LogFontBytes LanguageLogFont(const LogFontBytes& logFont, SHORT fontKind, int language);

}  // namespace model
