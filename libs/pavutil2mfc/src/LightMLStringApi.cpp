/*
 * Exposes CLightMLStringBasic as C functions over a handle and buffers that the caller owns.
 * LMLStringConstruct hands out an object, or null when memory runs out, and its holder must give
 * it to LMLStringDestruct; in between, the put and get functions work on that object and treat a
 * null handle as nothing to do. LMLExtractLanguage and LMLStringIsEmpty need no handle, as they
 * parse the text into a temporary object. Null input text is read as empty.
 */
#include "LightMLStringApi.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "CLightMLStringBasic.h"

namespace {

CString textOrEmpty(LPCSTR text) { return text ? CString(text) : CString(); }

// Copies the whole text and its terminator, or nothing when it does not fit.
bool copyWhole(const CString& text, LPSTR out, int outSize) {
    if (out == nullptr || outSize < 1) return false;
    // The terminator needs a byte too: five characters fit only when outSize is at least 6.
    if (text.GetLength() >= outSize) {
        out[0] = '\0';
        return false;
    }
    std::memcpy(out, text.GetString(), static_cast<std::size_t>(text.GetLength()) + 1);
    return true;
}

}  // namespace

extern "C" HLMLSTRING LMLStringConstruct() { return new (std::nothrow) CLightMLStringBasic(); }

extern "C" void LMLStringDestruct(HLMLSTRING handle) { delete handle; }

extern "C" void LMLStringPut(HLMLSTRING handle, LPCSTR text) {
    if (handle) handle->PutNormalized(textOrEmpty(text));
}

extern "C" void LMLStringGet(HLMLSTRING handle, LPSTR out) {
    // No size is passed in, so out must have room for kMaxPackedBuffer bytes.
    LMLStringGetSized(handle, out, pavutil2mfc::kMaxPackedBuffer);
}

extern "C" BOOL LMLStringGetSized(HLMLSTRING handle, LPSTR out, int outSize) {
    if (handle == nullptr) return FALSE;
    return copyWhole(handle->GetNormalized(), out, outSize) ? TRUE : FALSE;
}

extern "C" void LMLStringPutLanguage(HLMLSTRING handle, int index, LPCSTR text) {
    if (handle) handle->PutLanguage(index, textOrEmpty(text));
}

extern "C" void LMLStringGetLanguage(HLMLSTRING handle, int index, LPSTR out, int outSize) {
    if (handle == nullptr || out == nullptr || outSize < 1) return;
    const CString language = handle->GetLanguage(index);
    // A language that is too long is cut to outSize - 1 bytes here, while copyWhole would give
    // nothing.
    const std::size_t length = std::min<std::size_t>(language.GetLength(), static_cast<std::size_t>(outSize) - 1);
    std::memcpy(out, language.GetString(), length);
    out[length] = '\0';
}

extern "C" LPSTR LMLExtractLanguage(LPCSTR text, int, int index, LPSTR out, int outSize) {
    CLightMLStringBasic string;
    string.PutNormalized(textOrEmpty(text));
    return copyWhole(string.GetLanguage(index), out, outSize) ? out : nullptr;
}

extern "C" BOOL LMLStringIsEmpty(LPCSTR text, int) {
    CLightMLStringBasic string;
    string.PutNormalized(textOrEmpty(text));
    return string.IsEmpty();
}

extern "C" BOOL LMLIsBSTRString(LPCSTR text) { return CLightMLStringBasic::IsBSTRString(textOrEmpty(text)); }

extern "C" int LMLNumLanguages(HLMLSTRING handle) { return handle ? handle->NumLanguages() : 0; }
