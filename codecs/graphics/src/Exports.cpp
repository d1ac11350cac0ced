// The exports of P32XSG. The working exports run their bodies under a guard:
// an exception ends the call with a message box and the result 0.
#include <cstdint>
#include <exception>

#include "ByteAccess.h"

#include "GraphicsReader.h"
#include "GraphicsWriter.h"
#include "Hourglass.h"
#include "UtilityFrame.h"
#include "YieldHook.h"
#include "sGFXPARAMS.h"
#include "win32/exports.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32/module.h"

namespace {

// The application's allocator, taken when the library is loaded.
APPFMALLOCPROC applicationAllocator = nullptr;

constexpr const char* kNotImplemented = " Not Implemented...";

// The window arrives as an integer field; the step through uintptr_t brings it to pointer width
// before it becomes a handle.
HWND windowOf(const sGFXPARAMS& params) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(params.window)); }

// Runs `body`; an exception shows `message` without owner and caption.
template <class Body>
DWORD guarded(const char* message, Body body) {
    // Catching every type keeps C++ exceptions from crossing the exported boundary into the host.
    // It also lets the cursor calls that follow guarded() in the exports run after a failure.
    try {
        return body();
    } catch (...) {
        MessageBox(nullptr, message, "", MB_OK);
        return 0;
    }
}

DWORD notImplemented() {
    MessageBox(nullptr, kNotImplemented, "", MB_OK);
    return 0;
}

// dataHandle leads to the caller's variable that holds the handle, not to the block itself, so the
// handle has to be read out of those 4 bytes first.
HGLOBAL callerData(const sGFXPARAMS& params) { return xsg::readAt<HGLOBAL>(win32::resolve(params.dataHandle, 4), 0); }

// Frees the hourglass frames, shows the arrow and hides and shows the cursor
// once, so the arrow is drawn at once.
void endBusyCursor() { UnloadHourglass(); }

// The block stays locked while DecodeGraphics reads through `bytes`, which points straight into
// it. The palette sizes are 4 bytes a colour: 64 for 16 colours, 1024 for 256 and 32 for 8.
DWORD readGraphics(const sGFXPARAMS& params) {
    const HGLOBAL data = callerData(params);
    if (!data || !GlobalLock(data)) return 0;
    const auto bytes = win32::resolve(data);
    auto* project = win32::resolveAs<sPROJECT>(params.project);
    xsg::PanelPalettes palettes{win32::resolve(params.palette16, 64), win32::resolve(params.palette256, 1024),
                                win32::resolve(params.palette8, 32)};
    // A missing project skips the decoder but still reaches the unlock below. A result of 1 means
    // that the tables were walked, not that each picture could be rebuilt.
    const bool read = project && xsg::DecodeGraphics(bytes, *project, palettes, (params.flags & GFX_FLAG_PIXEL_FORMAT) != 0);
    GlobalUnlock(data);
    return read ? 1 : 0;
}

}  // namespace

// Returning FALSE on process attach makes Windows fail the load, so the library does not stay
// loaded without an allocator. The other reasons have nothing to do here.
WIN32_EXPORT BOOL DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    applicationAllocator = GetAppFmalloc();
    return applicationAllocator != nullptr;
}

WIN32_EXPORT DWORD GetProject(sGFXPARAMS* params) {
    if (!params) return 0;
    xsg::setHostWindow(windowOf(*params));
    LoadHourglass();
    const DWORD result = guarded("Exception during graphic decoding...", [&] { return readGraphics(*params); });
    endBusyCursor();
    return result;
}

WIN32_EXPORT DWORD SaveProject(sGFXPARAMS* params) {
    if (!params) return 0;
    xsg::showWaitCursor();
    xsg::setHostWindow(windowOf(*params));
    LoadHourglass();
    const DWORD result = guarded("Exception during graphic coding...", [&] { return xsg::EncodeGraphics(*params); });
    endBusyCursor();
    return result;
}

namespace {

// Result 0 stands for null parameters, an exception or an encoder that produced no file; callers
// cannot tell these apart.
DWORD saveTable(sGFXPARAMS* params, xsg::TableFile which, const char* message) {
    if (!params) return 0;
    xsg::showWaitCursor();
    xsg::setHostWindow(windowOf(*params));
    const DWORD result = guarded(message, [&] { return xsg::EncodeTableFile(*params, which); });
    if (result == 0) UnloadHourglass();
    xsg::showArrowCursor();
    return result;
}

}  // namespace

WIN32_EXPORT DWORD SaveTTFBitmapFile(sGFXPARAMS* params) {
    return saveTable(params, xsg::TableFile::TrueTypeBitmaps, "Exception during TTF bitmap file save...");
}

WIN32_EXPORT DWORD SaveAlarmIconsFile(sGFXPARAMS* params) {
    return saveTable(params, xsg::TableFile::AlarmIcons, "Exception during Alarm Icons file save...");
}

// Offset 1 is where encodeCells stores the full size of a kind 0 file, 257 bytes a block: 514 for
// two blocks. encodePixels keeps its total at offset 8 instead.
WIN32_EXPORT DWORD SizeofProject(sGFXPARAMS* params) {
    if (!params) return 0;
    return xsg::readAt<DWORD>(win32::resolve(callerData(*params)), 1);
}

// Placeholders kept for hosts that bind them; they only say so.
WIN32_EXPORT WORD CalculateCRC(DWORD, DWORD) { return static_cast<WORD>(notImplemented()); }
// The alias refers to the linker symbol by its string, so both exports share one body. Renaming
// CalculateCRC means changing the string too.
WIN32_EXPORT WORD CRC16OfBuffer(DWORD, DWORD) __attribute__((alias("CalculateCRC")));
WIN32_EXPORT DWORD ExpPavimoToSSFDCBitmap(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD) {
    return notImplemented();
}
WIN32_EXPORT WORD ExpPutSSFDCChecksum(DWORD, DWORD, DWORD, DWORD, DWORD) { return static_cast<WORD>(notImplemented()); }
WIN32_EXPORT DWORD ExpXILINXBitmapSize(DWORD, DWORD, DWORD, DWORD) { return notImplemented(); }
WIN32_EXPORT DWORD ExpXILINXToSSFDCBitmap(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD) { return notImplemented(); }
