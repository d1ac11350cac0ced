// The exports of P32SAVEGET. Their bodies run under a guard: a fault ends the
// call with a message box and the result 0 or null.
#include <exception>

#include "CodecSupport.h"
#include "DecodingPass.h"
#include "EncodingPass.h"
#include "FrameReader.h"
#include "Image.h"
#include "P32SAVEGET.h"
#include "RecoveryFile.h"
#include "UtilityFrame.h"
#include "win32/exports.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32/module.h"

namespace {

template <class Result, class Body>
Result guarded(const char* message, Body body) {
    try {
        return body();
    } catch (...) {
        MessageBox(nullptr, message, "", MB_OK);
        return Result{};
    }
}

}  // namespace

WIN32_EXPORT BOOL DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    saveget::SetCodecAllocator(GetAppFmalloc());
    return saveget::CodecAllocator() != nullptr;
}

WIN32_EXPORT LONG SaveProject(sPROJECTREF project, HGLOBAL* image, HGLOBAL* recipeDefaults,
                              const SaveCallbacks* callbacks, const BYTE* panelCapability) {
    return guarded<LONG>("Exception during project coding...", [&] {
        return saveget::EncodeProjectImage(project, image, recipeDefaults, callbacks, panelCapability);
    });
}

WIN32_EXPORT DWORD SizeofProject(const BYTE* head) {
    return head ? saveget::ImageSizeFromHead(head) : 0;
}

WIN32_EXPORT int IsUploadSupported(const BYTE* head, DWORD length) {
    if (!head || length < 2) return 0;
    const DWORD info = head[0] | (DWORD{head[1]} << 8);
    // The flags byte must lie inside what the caller gave.
    if (info > length || info + 15 >= length) return 0;
    return head[info + 15] & 1;
}

WIN32_EXPORT HGLOBAL GetProject(sPROJECTREF image, const void* callbacks, const BYTE* panelCapability) {
    return guarded<HGLOBAL>("Exception during project decoding...",
                            [&] { return saveget::DecodeProjectImage(image, callbacks, panelCapability); });
}

WIN32_EXPORT WORD GetURFFileStatus(const BYTE* file, DWORD length) { return saveget::RecoveryFileStatus(file, length); }

WIN32_ORDINAL_TABLE({2, "GetProject"}, {3, "SaveProject"}, {4, "SizeofProject"}, {5, "GetURFFileStatus"},
                    {6, "IsUploadSupported"})
