#include "shell/panel/PanelFontSwitches.h"

#include <cstring>

#include "shell/project/TouchFolder.h"
#include "win32/memory.h"

namespace {

constexpr std::size_t kFontPages = 710;
constexpr std::size_t kColourFlags = 712;
constexpr std::size_t kFontRecord = 492;
constexpr std::size_t kFontRecordBytes = 32;
constexpr std::size_t kCharacterSet = 505;
constexpr std::size_t kSetLengths = 524;
constexpr std::size_t kSetBlockA = 527;
constexpr std::size_t kSetBlockB = 531;
constexpr std::size_t kSetArea = 525;
constexpr std::size_t kSetAreaBytes = 24;
constexpr std::size_t kSetTail = 549;
// The panel font's name: eight bytes; the touch block's flags follow at 742
// and its pointer at 746.
constexpr std::size_t kFontName = 734;
constexpr std::size_t kFontNameBytes = 8;

PanelFontBitmapBuilder builder;

BYTE* At(sPROJECT& project, std::size_t offset) { return reinterpret_cast<BYTE*>(&project) + offset; }

template <typename T>
T Read(const sPROJECT& project, std::size_t offset) {
    T value{};
    std::memcpy(&value, reinterpret_cast<const BYTE*>(&project) + offset, sizeof value);
    return value;
}

template <typename T>
void Write(sPROJECT& project, std::size_t offset, T value) {
    std::memcpy(At(project, offset), &value, sizeof value);
}

void FreeBlock(VADDR block) {
    if (block && !win32::heapFree(block)) GlobalFree(block);
}

// Drops the downloadable character set. The handles at 527 and 531 are read
// before the word at 524 is cleared, since that word reaches into 527.
void DropCharacterSet(sPROJECT& project) {
    const VADDR blockA = Read<VADDR>(project, kSetBlockA);
    const VADDR blockB = Read<VADDR>(project, kSetBlockB);
    FreeBlock(Read<VADDR>(project, kCharacterSet));
    std::memset(At(project, kFontRecord), 0, kFontRecordBytes);
    Write<DWORD>(project, kSetLengths, 0);
    FreeBlock(blockA);
    FreeBlock(blockB);
    std::memset(At(project, kSetArea), 0, kSetAreaBytes);
    Write<WORD>(project, kSetTail, 0);
}

void RebuildBitmap(sPROJECT& project) {
    if (builder) builder(project);
}

}  // namespace

void SetPanelFontBitmapBuilder(PanelFontBitmapBuilder newBuilder) { builder = std::move(newBuilder); }

WORD GetPanelFontPages(const sPROJECT& project) { return Read<WORD>(project, kFontPages); }
bool HasColourPlaneFlag(const sPROJECT& project) { return (Read<BYTE>(project, kColourFlags) & 0x01) != 0; }

void SetPanelFontBitmapMode(bool on, sPROJECT& project, int touchGrid) {
    if (on) {
        Write<WORD>(project, kFontPages, project.pageCount);
        if (Read<WORD>(project, kFontRecord) != 0) DropCharacterSet(project);
        RebuildBitmap(project);
        return;
    }
    FreeBlock(project.graphicFont);
    project.graphicFont = 0;
    std::memset(At(project, kFontName), 0, kFontNameBytes);
    Write<WORD>(project, kFontPages, 0);
    if (touchGrid > 2) RemoveTouchFolder(project, 0);
}

void SetColourPlaneMode(bool on, sPROJECT& project, bool panelFontSwitch) {
    if (on) {
        if (!panelFontSwitch) RebuildBitmap(project);
        *At(project, kColourFlags) |= 0x01;
        return;
    }
    if (!panelFontSwitch && GetPanelFontPages(project) == project.pageCount) RebuildBitmap(project);
    *At(project, kColourFlags) &= static_cast<BYTE>(~0x01);
}
