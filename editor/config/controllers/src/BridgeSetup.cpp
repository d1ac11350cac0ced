/*
 * Runs a plug-in's bridge dialog on a project and stores the bridge data it hands back. The
 * overload that takes a module looks up the export and passes it to the overload that does the
 * work. That one fills a zeroed parameter block and a table of setting texts, calls the dialog,
 * and replaces the project's handle only on a reported change. Both temporary blocks live just for
 * the call, while the bridge data handle stays with the project.
 */
#include "controllers/BridgeSetup.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "PanelBaudCode.h"
#include "ProjectRecordOffsets.h"
#include "win32/memory.h"
#include "win32/module.h"

namespace controllers {

namespace {

namespace pr = projectrecord;

// The baud rates, then the parities, as the plug-in's dialog offers them.
constexpr std::array<const char*, kPanelBaudCodeCount + 3> kSettingTexts = [] {
    std::array<const char*, kPanelBaudCodeCount + 3> texts{};
    std::copy(kPanelBaudNames.begin(), kPanelBaudNames.end(), texts.begin());
    texts[kPanelBaudCodeCount] = "None";
    texts[kPanelBaudCodeCount + 1] = "Odd";
    texts[kPanelBaudCodeCount + 2] = "Even";
    return texts;
}();

// One global block: the table of text addresses (ended by 0), then the
// texts. Freed by the caller.
HGLOBAL makeSettingTexts() {
    constexpr std::size_t count = std::size(kSettingTexts);
    // The extra entry is never written; the zeroed allocation leaves it 0, which ends the table.
    std::size_t bytes = (count + 1) * sizeof(VADDR);
    for (const char* text : kSettingTexts) bytes += std::strlen(text) + 1;
    const HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, bytes);
    const std::span<BYTE> span = win32::resolve(block, bytes);
    if (span.empty()) return block;
    BYTE* texts = span.data() + (count + 1) * sizeof(VADDR);
    for (std::size_t i = 0; i < count; ++i) {
        const VADDR at = win32::addressOf(texts);
        // Entries are 4-byte addresses into this same block, so one GlobalFree releases table and
        // texts together. "None" takes 5 bytes with its terminator, so "Odd" starts 5 bytes after
        // it.
        std::memcpy(span.data() + i * sizeof(VADDR), &at, sizeof at);
        const std::size_t length = std::strlen(kSettingTexts[i]) + 1;
        std::memcpy(texts, kSettingTexts[i], length);
        texts += length;
    }
    return block;
}

WORD readWord(const BYTE* at) {
    WORD value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

VADDR readAddress(const BYTE* at) {
    VADDR value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The project's bridge data become the block the dialog handed back; the
// old block goes unless it is the same one.
void keepBridgeData(BYTE* root, HGLOBAL returned) {
    const HGLOBAL held = readAddress(root + pr::kListBlock);
    // The handle counts only while the flag is non-zero. A dialog that edited the block in place
    // returns the same handle, which must survive.
    if (readWord(root + pr::kListBlockFlag) != 0 && held != 0 && held != returned) GlobalFree(held);
    // A returned handle of 0 clears the flag too, leaving the project without bridge data.
    const WORD present = returned != 0 ? 1 : 0;
    std::memcpy(root + pr::kListBlockFlag, &present, sizeof present);
    std::memcpy(root + pr::kListBlock, &returned, sizeof returned);
}

}  // namespace

int RunBridgeSetup(HWND owner, sPROJECT& project, BridgeSetupExport dialog, const std::function<void()>& setModified) {
    if (dialog == nullptr) return kBridgeDataKept;
    const HGLOBAL blockHandle = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, sizeof(sBRIDGESETUP));
    auto* block = win32::resolveAs<sBRIDGESETUP>(blockHandle);
    if (block == nullptr) return kBridgeDataKept;
    const HGLOBAL texts = makeSettingTexts();
    BYTE* root = reinterpret_cast<BYTE*>(&project);
    block->size = sizeof(sBRIDGESETUP);
    block->project = win32::addressOf(&project);
    block->plcSetup = win32::addressOf(project.targetSetup.plcSetup);
    // A GMEM_FIXED handle is the block's own address, so it serves directly as the table address.
    block->settingTexts = texts;
    const HGLOBAL held = readAddress(root + pr::kListBlock);
    if (readWord(root + pr::kListBlockFlag) != 0 && held != 0) block->bridgeData = held;

    int result = kBridgeDataKept;
    if (dialog(owner, block) != FALSE && block->changed != 0) {
        // The new handle is stored before the callback runs, so setModified already sees the
        // updated project.
        keepBridgeData(root, block->bridgeData);
        if (setModified) setModified();
        result = kBridgeDataChanged;
    }
    GlobalFree(texts);
    GlobalFree(blockHandle);
    return result;
}

int RunBridgeSetup(HWND owner, sPROJECT* project, HMODULE kept, const std::function<void()>& setModified) {
    if (kept == nullptr || project == nullptr) return kBridgeDataKept;
    // A missing export gives null, which the other overload answers with kBridgeDataKept.
    auto dialog = reinterpret_cast<BridgeSetupExport>(GetProcAddress(kept, MAKEINTRESOURCE(kBridgeSetupOrdinal)));
    return RunBridgeSetup(owner, *project, dialog, setModified);
}

}  // namespace controllers
