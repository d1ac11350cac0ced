// The font of an object's title as its Layout page edits it: each language
// in the face the project's font table gives it, 16 pixels high in the edit.
#pragma once

#include "pavimoobjectbase_export.h"
#include "afxui/afxwin.h"

namespace objbase {

// The edit's font for the title's 60-byte LOGFONT in the language (the
// font table's face for font kind 4), 16 pixels high; the caller deletes it.
// `codePage` gets the code page pasted and composed text is converted with.
PAVIMOOBJECTBASE_EXPORT HFONT CreateTitleEditFont(const BYTE* logFont, SHORT fontKind, int language, UINT& codePage);

// The font a multi-language title's font dialog starts from: the title's own
// with the face and character set of the language's font-table entry. False
// when the entry gives the title nothing else (`start` is then `own`).
PAVIMOOBJECTBASE_EXPORT bool LanguageStartFont(const LOGFONT& own, int language, LOGFONT& start);

}  // namespace objbase
