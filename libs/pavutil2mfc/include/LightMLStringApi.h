// The plain interface to multi-language strings, for modules that do not use
// the class. A handle is a pointer to a CLightMLStringBasic; every function
// ignores a null handle.
#pragma once

#include "pavutil2mfc_export.h"
#include "win32/types.h"

class CLightMLStringBasic;
using HLMLSTRING = CLightMLStringBasic*;

extern "C" {

// A new string with one empty language; null when memory runs out.
PAVUTIL2MFC_EXPORT HLMLSTRING LMLStringConstruct();
PAVUTIL2MFC_EXPORT void LMLStringDestruct(HLMLSTRING handle);
// Replaces the languages from a packed or separator-form text.
PAVUTIL2MFC_EXPORT void LMLStringPut(HLMLSTRING handle, LPCSTR text);
// Copies the packed form and its terminator into out, which must hold
// 16386 bytes (the largest packed text); prefer LMLStringGetSized.
PAVUTIL2MFC_EXPORT void LMLStringGet(HLMLSTRING handle, LPSTR out);
// As LMLStringGet into a buffer of outSize bytes. FALSE, and an empty text
// when there is room for one, when the packed form does not fit.
PAVUTIL2MFC_EXPORT BOOL LMLStringGetSized(HLMLSTRING handle, LPSTR out, int outSize);
PAVUTIL2MFC_EXPORT void LMLStringPutLanguage(HLMLSTRING handle, int index, LPCSTR text);
// The language's text cut to outSize - 1 bytes, and a terminator.
PAVUTIL2MFC_EXPORT void LMLStringGetLanguage(HLMLSTRING handle, int index, LPSTR out, int outSize);
// One language of a packed or separator-form text. Returns out, or null
// (with out emptied when it has room) when the language does not fit.
PAVUTIL2MFC_EXPORT LPSTR LMLExtractLanguage(LPCSTR text, int unused, int index, LPSTR out, int outSize);
PAVUTIL2MFC_EXPORT BOOL LMLStringIsEmpty(LPCSTR text, int unused);
PAVUTIL2MFC_EXPORT BOOL LMLIsBSTRString(LPCSTR text);
PAVUTIL2MFC_EXPORT int LMLNumLanguages(HLMLSTRING handle);
}

namespace pavutil2mfc {
// The room LMLStringGet's callers give: the largest packed text and its terminator.
inline constexpr int kMaxPackedBuffer = 16386;
}  // namespace pavutil2mfc
