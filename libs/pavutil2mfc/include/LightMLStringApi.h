// The plain interface to multi-language strings, for modules that do not use
// the class. A handle is a pointer to a CLightMLStringBasic; every function
// ignores a null handle.
#pragma once

#include "win32/types.h"

class CLightMLStringBasic;
using HLMLSTRING = CLightMLStringBasic*;

extern "C" {

// A new string with one empty language; null when memory runs out.
HLMLSTRING LMLStringConstruct();
void LMLStringDestruct(HLMLSTRING handle);
// Replaces the languages from a packed or separator-form text.
void LMLStringPut(HLMLSTRING handle, LPCSTR text);
// Copies the packed form and its terminator into out, which must hold
// 16386 bytes (the largest packed text); prefer LMLStringGetSized.
void LMLStringGet(HLMLSTRING handle, LPSTR out);
// As LMLStringGet into a buffer of outSize bytes. FALSE, and an empty text
// when there is room for one, when the packed form does not fit.
BOOL LMLStringGetSized(HLMLSTRING handle, LPSTR out, int outSize);
void LMLStringPutLanguage(HLMLSTRING handle, int index, LPCSTR text);
// The language's text cut to outSize - 1 bytes, and a terminator.
void LMLStringGetLanguage(HLMLSTRING handle, int index, LPSTR out, int outSize);
// One language of a packed or separator-form text. Returns out, or null
// (with out emptied when it has room) when the language does not fit.
LPSTR LMLExtractLanguage(LPCSTR text, int unused, int index, LPSTR out, int outSize);
BOOL LMLStringIsEmpty(LPCSTR text, int unused);
BOOL LMLIsBSTRString(LPCSTR text);
int LMLNumLanguages(HLMLSTRING handle);

}

namespace pavutil2mfc {
// The room LMLStringGet's callers give: the largest packed text and its terminator.
inline constexpr int kMaxPackedBuffer = 16386;
}  // namespace pavutil2mfc
