/*
 * Reads and changes the panel details that a project image carries in its panel model block and
 * its target setup. The model number read from the block is the key to the installed model file.
 * When the lookup finds no file of that very model, a caller can store another choice in the
 * block, which later reads then return. The panel's display record is a separate source, from
 * which capability bits are copied into the image. The block is reached by byte offsets; a project
 * without one gives 0xFFFF on reading and keeps no model data on writing.
 */
#include "shell/transfer/UploadedImage.h"

#include <algorithm>
#include <cstring>

#include "model/panel/PanelDisplayData.h"
#include "model/panel/PanelFile.h"
#include "model/chunks/ProjectChunks.h"
#include "model/panel/PanelMap.h"
#include "win32/path.h"

namespace {

constexpr WORD kNoModel = 0xFFFF;
// The panel model block.
constexpr std::size_t kModelNumberAt = 4;
constexpr std::size_t kModelNameAt = 20;
constexpr std::size_t kFilledCountAt = 102;
constexpr std::size_t kModelFlagsAt = 112;
constexpr WORD kModelTouchUsed = 0x0008;
// The panel display setup: capability word (record word 102) and flags
// byte (low byte of record word 116).
constexpr WORD kSetupTouchUsed = 0x0008;
constexpr WORD kSetupTouchScreen = 0x1000;
// Bits 3-5 of the flags byte: the kinds of dynamic objects the panel takes.
constexpr WORD kSetupObjectsBit3 = 0x0008;
constexpr WORD kSetupObjectsBit4 = 0x0010;
constexpr WORD kSetupObjectsBit5 = 0x0020;
// Where the image keeps them: target setup byte 405 bits 6 and 7, byte 406
// bits 0 and 1.
constexpr BYTE kImageTouchScreen = 0x40;
constexpr BYTE kImageObjectsBit3 = 0x80;
constexpr BYTE kImageObjectsBit4 = 0x01;
constexpr BYTE kImageObjectsBit5 = 0x02;

// Sets or clears the given bit and leaves the others: withBit(0x41, 0x40, false) gives 0x01.
BYTE withBit(BYTE value, BYTE bit, bool on) { return static_cast<BYTE>(on ? value | bit : value & ~bit); }

}  // namespace

WORD PanelModelNumberOf(const sPROJECT& project) {
    const BYTE* block = model::GetPanelModelBlock(project);
    if (block == nullptr) return kNoModel;
    WORD number = 0;
    std::memcpy(&number, block + kModelNumberAt, sizeof number);
    return number;
}

std::string FindInstalledPanelModelFile(WORD modelNumber, const std::string& programFolder) {
    if (modelNumber == kNoModel) return {};
    const std::string file = panelfiles::FindModelFileByCode(modelNumber, win32::joinPath(programFolder, "Panels"));
    if (file.empty()) return {};
    // The lookup falls back to the generic panel's file: that is no file of this model.
    const auto number = model::CPanelFile(file).GetInt("MfgCode", model::CPanelFile::kModel);
    // A file with no MfgCode entry, or with another model's number, counts as not installed and
    // gives the empty string.
    return number && *number == modelNumber ? file : std::string();
}

void StorePanelModelChoice(sPROJECT& project, const PanelModelEntry& model) {
    BYTE* block = model::GetPanelModelBlock(project);
    if (block == nullptr) return;
    const WORD number = static_cast<WORD>(model.modelNumber);
    std::memcpy(block + kModelNumberAt, &number, sizeof number);
    // The name field runs from byte 20 up to the count at byte 102, so 82 bytes. Zeroing it first
    // and copying at most 81 removes the tail of a longer old name and leaves a closing zero.
    constexpr std::size_t room = kFilledCountAt - kModelNameAt;
    std::memset(block + kModelNameAt, 0, room);
    std::memcpy(block + kModelNameAt, model.name.data(), std::min(model.name.size(), room - 1));
}

void CopyPanelFlagsIntoImage(sPROJECT& project, const sDISPLAYREC& display) {
    sTARGSETUP& setup = project.targetSetup;
    setup.features1 = withBit(setup.features1, kImageTouchScreen, (display.displayFlags & kSetupTouchScreen) != 0);
    setup.features1 = withBit(setup.features1, kImageObjectsBit3, (display.capabilities & kSetupObjectsBit3) != 0);
    setup.features2 = withBit(setup.features2, kImageObjectsBit4, (display.capabilities & kSetupObjectsBit4) != 0);
    setup.features2 = withBit(setup.features2, kImageObjectsBit5, (display.capabilities & kSetupObjectsBit5) != 0);
    BYTE* block = model::GetPanelModelBlock(project);
    // The setup bits above are already written here; a project without the block misses just the
    // touch flag that follows.
    if (block == nullptr) return;
    WORD flags = 0;
    std::memcpy(&flags, block + kModelFlagsAt, sizeof flags);
    flags = static_cast<WORD>((display.displayFlags & kSetupTouchUsed) != 0 ? flags | kModelTouchUsed
                                                                            : flags & ~kModelTouchUsed);
    std::memcpy(block + kModelFlagsAt, &flags, sizeof flags);
}
