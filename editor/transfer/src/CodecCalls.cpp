#include "transfer/CodecCalls.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <span>
#include <vector>

#include "IniRangeNumbers.h"
#include "PanelTimeStamp.h"
#include "ProjectRecordOffsets.h"
#include "sINTERNALPLCREC.h"
#include "sOBLISTREC.h"
#include "sPROJECT.h"
#include "sPROJECTEXT.h"
#include "win32/ini.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32/time.h"

namespace transfer {

namespace {

constexpr const char* kCapabilitySection = "PanelCapabilities";
constexpr std::size_t kCapabilityValues = 15;

// Identification record bytes the block takes.
constexpr std::size_t kIdRecipeMemory = 0x1A;
constexpr std::size_t kIdOptionByte = 0x1F;
constexpr std::size_t kIdPanelClass = 0x21;
constexpr std::size_t kIdByte2B = 0x2B;
constexpr std::size_t kIdByte2C = 0x2C;
constexpr std::size_t kIdCapability4 = 0x2F;
constexpr std::size_t kIdCapability5 = 0x30;
constexpr std::size_t kIdNetworkRecipeMemory = 0x32;
constexpr std::size_t kIdReportFolder = 0x39;
constexpr std::size_t kIdMemoryKind = 0x0F;
constexpr BYTE kColourPanelClass = 2;
constexpr BYTE kExternalMemoryKind = 0x70;

constexpr BYTE kDefaultByte2B = 60;
constexpr BYTE kDefaultByte2C = 255;
constexpr WORD kDefaultRecipeMemory = 0x4000;
constexpr BYTE kCodecBlockSize = 80;

constexpr int kFewInternalVariables = 100;
constexpr int kManyInternalVariables = 16384;

WORD IdWord(const BYTE* identification, std::size_t at) {
    WORD value;
    std::memcpy(&value, identification + at, sizeof value);
    return value;
}

// A capability key's version: major, minor (the previous key's when the
// key has none) and letter.
struct KeyVersion {
    unsigned major = 0;
    unsigned minor = 0;
    char letter = 0;
};

KeyVersion ParseKeyVersion(const std::string& key, unsigned previousMinor) {
    KeyVersion version;
    version.minor = previousMinor;
    std::size_t at = 0;
    while (at < key.size() && std::isdigit(static_cast<unsigned char>(key[at])))
        version.major = version.major * 10 + static_cast<unsigned>(key[at++] - '0');
    if (at < key.size() && key[at] == '.') {
        ++at;
        if (at < key.size() && std::isdigit(static_cast<unsigned char>(key[at]))) {
            version.minor = 0;
            while (at < key.size() && std::isdigit(static_cast<unsigned char>(key[at])))
                version.minor = version.minor * 10 + static_cast<unsigned>(key[at++] - '0');
        }
    }
    if (at < key.size()) version.letter = key[at];
    return version;
}

bool NotAbove(const KeyVersion& key, const KeyVersion& wanted) {
    if (key.major != wanted.major) return key.major < wanted.major;
    if (key.minor != wanted.minor) return key.minor < wanted.minor;
    return static_cast<unsigned char>(key.letter) <= static_cast<unsigned char>(wanted.letter);
}

std::vector<std::string> SectionKeys(const std::string& iniFile) {
    char names[4096] = {};
    GetPrivateProfileString(kCapabilitySection, nullptr, "", names, sizeof names, iniFile.c_str());
    std::vector<std::string> keys;
    for (const char* name = names; *name != '\0' && name < names + sizeof names; name += std::strlen(name) + 1)
        keys.emplace_back(name);
    return keys;
}

bool ReadNumbers(const std::string& iniFile, const std::string& key, CapabilityNumbers& numbers) {
    LONG values[kCapabilityValues] = {};
    if (GetIniRangeNumbers(iniFile.c_str(), kCapabilitySection, key.c_str(), "", values, kCapabilityValues) != 0)
        return false;
    for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = values[2 + i];
    return true;
}

// The keys that may stand for the version, best first: those not above it
// from the last in file order back, then the first key of the section.
std::vector<std::string> FallbackKeys(const std::vector<std::string>& keys, const KeyVersion& wanted) {
    std::vector<std::string> candidates;
    unsigned minor = 0;
    for (const std::string& key : keys) {
        const KeyVersion version = ParseKeyVersion(key, minor);
        minor = version.minor;
        if (NotAbove(version, wanted)) candidates.insert(candidates.begin(), key);
    }
    if (!keys.empty()) candidates.push_back(keys.front());
    return candidates;
}

BYTE EncodeFlagsA(const EncodeSettings& settings, const BYTE* identification) {
    BYTE flags = 0;
    if (identification != nullptr) {
        if (identification[kIdPanelClass] == kColourPanelClass) flags |= kCodecColourGraphics;
        if (identification[kIdReportFolder] != 0) flags |= kCodecReportFolder;
        if (identification[kIdMemoryKind] == kExternalMemoryKind) flags |= kCodecExternalMemory;
    } else {
        if (settings.colourGraphics) flags |= kCodecColourGraphics;
        flags |= kCodecReportFolder;
        if (settings.externalMemory) flags |= kCodecExternalMemory;
    }
    if (settings.downloadNewTags) flags |= kCodecNewTags;
    if (settings.downloadTextObInfo) flags |= kCodecTextObjectInfo;
    return flags;
}

WORD RecipeMemory(const EncodeSettings& settings, const BYTE* identification, const CapabilityNumbers& numbers) {
    if (identification != nullptr)
        return IdWord(identification, settings.networkEnabled ? kIdNetworkRecipeMemory : kIdRecipeMemory);
    if (settings.modelRecipeMemory) return static_cast<WORD>(std::min<LONG>(*settings.modelRecipeMemory, 0xFFFF));
    return numbers[2] != 0 ? kDefaultRecipeMemory : 0;
}

// The codec's own record of the encoding, from the editor's block.
SaveCallbacks ToSaveCallbacks(const sCODECBLOCK& block) {
    SaveCallbacks callbacks{};
    callbacks.loadDriver = block.loadDriver;
    callbacks.releaseDriver = block.releaseDriver;
    callbacks.loadDriverByProtocol = block.loadDriverByProtocol;
    callbacks.recipeMemoryGiven = block.one;
    callbacks.recipeMemory = block.recipeMemory;
    callbacks.translationFlag = block.translate;
    callbacks.textTranslation = block.textTable;
    callbacks.panelTranslation = block.panelTable;
    callbacks.optionFlagsA = block.flagsAB;
    callbacks.optionFlagsB = block.flagsC;
    callbacks.prefixIdentity = block.time;
    callbacks.prefixValue = block.date;
    return callbacks;
}

// What the codec reported, in the editor's memory-use record.
void TakeResult(const SaveResult& result, sMEMORYUSE& record) {
    record.imageSize = result.imageSize;
    record.recipeSize = result.recipeBytes;
    record.recipeLimit = result.recipeMemory;
    record.countedImageSize = result.reportedSize;
    record.flags = (result.pageError & 0x01) ? kMemoryUseCodecStopped : 0;
    record.largeRecipeSize = result.recipeDefaultBlockSize;
}

// A large-recipe panel's recipe block carries the time it was made.
void StampRecipeBlock(HGLOBAL block) {
    const auto bytes = win32::resolve(block);
    if (bytes.size() < 12) return;
    std::memset(bytes.data(), 0, 5);
    PutPanelTimeStamp(bytes.data() + 5, win32::currentTime());
}

using SaveProjectProc = LONG (*)(sPROJECTREF, HGLOBAL*, HGLOBAL*, const SaveCallbacks*, const BYTE*);
using GetProjectProc = HGLOBAL (*)(sPROJECTREF, const void*, const BYTE*);

}  // namespace

std::string VersionText(const FirmwareVersion& version) {
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u", static_cast<unsigned>(version.major), static_cast<unsigned>(version.minor));
    std::string result = text;
    if (version.letter != 0) result.push_back(version.letter);
    return result;
}

bool LookupPanelCapabilities(const std::string& iniFile, const std::string& version, CapabilityNumbers& numbers) {
    numbers.fill(0);
    if (ReadNumbers(iniFile, version, numbers)) return true;
    // A value that does not parse is skipped for the next best key.
    for (const std::string& key : FallbackKeys(SectionKeys(iniFile), ParseKeyVersion(version, 0)))
        if (ReadNumbers(iniFile, key, numbers)) return true;
    numbers.fill(0);
    return false;
}

sCODECBLOCK FillEncodeBlock(const EncodeSettings& settings, const BYTE* identification, const FirmwareVersion& version,
                            sMEMORYUSE* memoryUse) {
    CapabilityNumbers numbers{};
    LookupPanelCapabilities(settings.iniFile, VersionText(version), numbers);
    sCODECBLOCK block{};
    block.loadDriver = settings.loadDriver;
    block.releaseDriver = settings.releaseDriver;
    block.loadDriverByProtocol = settings.loadDriverByProtocol;
    block.one = 1;
    block.identification2B = identification ? identification[kIdByte2B] : kDefaultByte2B;
    block.identification2C = identification ? identification[kIdByte2C] : kDefaultByte2C;
    block.recipeMemory = RecipeMemory(settings, identification, numbers);
    block.capability1 = static_cast<BYTE>(numbers[0]);
    block.capability2 = static_cast<BYTE>(numbers[1]);
    block.capability4 = identification ? identification[kIdCapability4] : static_cast<BYTE>(numbers[3]);
    block.capability5 = identification ? IdWord(identification, kIdCapability5) : static_cast<WORD>(numbers[4]);
    block.translate = settings.translate ? 1 : 0;
    block.textTable = settings.textTable;
    block.panelTable = settings.panelTable;
    block.flagsAB = EncodeFlagsA(settings, identification);
    if (settings.downloadObFormatInfo) block.flagsC |= kCodecObjectFormatInfo;
    if (settings.disableUpload) block.flagsC |= kCodecDisableUpload;
    if (settings.largeRecipeSupport) block.flagsC |= kCodecLargeRecipes;
    // An image that cannot be uploaded carries none of the upload's extra
    // lists.
    if (block.flagsC & kCodecDisableUpload) {
        block.flagsC &= static_cast<BYTE>(~kCodecObjectFormatInfo);
        block.flagsAB &= static_cast<BYTE>(~(kCodecNewTags | kCodecTextObjectInfo));
    }
    if (memoryUse != nullptr) memoryUse->externalMemory = (block.flagsAB & kCodecExternalMemory) ? 1 : 0;
    block.blockSize = kCodecBlockSize;
    block.time = settings.time;
    block.date = settings.date;
    return block;
}

LONG EncodePanelImage(sPROJECTREF project, HGLOBAL* image, HGLOBAL* recipeDefaults, const BYTE* identification,
                      bool useIdentification, const FirmwareVersion& version, sMEMORYUSE* memoryUse,
                      const EncodeSettings& settings) {
    if (image) *image = 0;
    if (recipeDefaults) *recipeDefaults = 0;
    const int limit = settings.manyInternalVariables ? kManyInternalVariables : kFewInternalVariables;
    if (settings.internalVariables >= limit) {
        if (settings.showMessage) settings.showMessage("Can't save project due to too many Internal variables defined");
        return -1;
    }
    HMODULE codec = LoadLibrary(kPanelImageCodec);
    if (codec == nullptr) return -1;
    auto saveProject = reinterpret_cast<SaveProjectProc>(GetProcAddress(codec, "SaveProject"));
    if (saveProject == nullptr) {
        if (memoryUse) memoryUse->imageSize = 0;
        FreeLibrary(codec);
        return -1;
    }
    FirmwareVersion used = version;
    if (useIdentification && identification != nullptr) used = {identification[1], identification[2], 0};
    const BYTE* panelIdentification = useIdentification ? identification : nullptr;
    const sCODECBLOCK block = FillEncodeBlock(settings, panelIdentification, used, memoryUse);
    SaveCallbacks callbacks = ToSaveCallbacks(block);
    // The codec's report lives in a block of its own for the pass.
    callbacks.result = win32::heapCalloc(sizeof(SaveResult));
    HGLOBAL recipes = 0;
    sPROJECT* root = win32::resolveAs<sPROJECT>(project.reference);
    if (root != nullptr) SpreadDeferredItems(*root);
    if (root != nullptr && settings.prepareDoubleProtocolFiles) settings.prepareDoubleProtocolFiles(*root);
    const LONG size = saveProject(project, image, &recipes, &callbacks, settings.environment);
    if (root != nullptr) GatherDeferredItems(*root);
    SaveResult result{};
    if (const auto* reported = win32::resolveAs<SaveResult>(callbacks.result)) result = *reported;
    win32::heapFree(callbacks.result);
    if (memoryUse != nullptr) {
        // The codec cleared the record before its pass: the editor's own
        // bytes go in after it.
        const BYTE firmwareType = memoryUse->firmwareType;
        TakeResult(result, *memoryUse);
        memoryUse->imageSize = size > 0 ? static_cast<DWORD>(size) : 0;
        memoryUse->externalMemory = (block.flagsAB & kCodecExternalMemory) ? 1 : 0;
        memoryUse->firmwareType = firmwareType;
    }
    if ((block.flagsC & kCodecLargeRecipes) && recipes != 0) StampRecipeBlock(recipes);
    if (recipeDefaults)
        *recipeDefaults = recipes;
    else if (recipes != 0)
        GlobalFree(recipes);
    FreeLibrary(codec);
    return size;
}

namespace {

// The application resource record of an upload: three banks of (selected,
// shown) version bytes at 1, 6 and 11, their running versions at 4, 9 and
// 14; byte 16 selects the bank shown, byte 18 the running version compared.
constexpr std::size_t kResourceBankStride = 5;
constexpr std::size_t kResourceShownBank = 16;
constexpr std::size_t kResourceRunningBank = 18;

BYTE DecodeFlagsB(const BYTE* identification, const BYTE* resources, VADDR modifiedRecipeData, BYTE& firmware) {
    BYTE flags = 0;
    firmware = 0;
    if (resources != nullptr) {
        const int shown = resources[kResourceShownBank];
        const int running = resources[kResourceRunningBank];
        if (shown >= 1 && shown <= 3) {
            const BYTE* bank = resources + 1 + (shown - 1) * kResourceBankStride;
            firmware = bank[1];
            if (running >= 1 && running <= 3 && bank[0] == resources[4 + (running - 1) * kResourceBankStride])
                flags |= kCodecRunningFirmware;
        }
    }
    if (identification != nullptr && identification[kIdPanelClass] == kColourPanelClass) flags |= kCodecColourPanel;
    if (modifiedRecipeData != 0) flags |= kCodecRecipeDataGiven;
    return flags;
}

sCODECBLOCK FillDecodeBlock(const DecodeSettings& settings, const BYTE* identification, const BYTE* resources,
                            VADDR modifiedRecipeData, VADDR recipeDefaults) {
    sCODECBLOCK block{};
    block.loadDriver = settings.loadDriver;
    block.releaseDriver = settings.releaseDriver;
    block.loadDriverByProtocol = settings.loadDriverByProtocol;
    block.one = 1;
    block.identification2B = identification ? identification[kIdByte2B] : kDefaultByte2B;
    block.identification2C = identification ? identification[kIdByte2C] : kDefaultByte2C;
    block.recipeMemory = identification ? IdWord(identification, kIdRecipeMemory) : 0;
    block.flagsAB = DecodeFlagsB(identification, resources, modifiedRecipeData, block.firmwareVersion);
    block.modifiedRecipeData = modifiedRecipeData;
    if (modifiedRecipeData != 0) block.flagsC = kCodecRecipeDataGiven;
    block.colourTable = settings.colourTable;
    block.blockSize = kCodecBlockSize;
    block.identification1F = identification ? identification[kIdOptionByte] : 0;
    block.recipeDefaults = recipeDefaults;
    return block;
}

// The project's upload password: at most 8 characters at byte 842.
std::string UploadPassword(const sPROJECT& project) {
    const char* text = reinterpret_cast<const char*>(&project) + projectrecord::kUploadPassword;
    return std::string(text, strnlen(text, 8));
}

}  // namespace

HGLOBAL DecodePanelImage(sPROJECTREF image, const BYTE* identification, const BYTE* resources,
                         VADDR modifiedRecipeData, VADDR recipeDefaults, DecodeResult& result, HMODULE codec,
                         const DecodeSettings& settings) {
    const sCODECBLOCK block = FillDecodeBlock(settings, identification, resources, modifiedRecipeData, recipeDefaults);
    auto getProject = reinterpret_cast<GetProjectProc>(GetProcAddress(codec, "GetProject"));
    if (getProject == nullptr) return 0;
    const HGLOBAL project = getProject(image, &block, settings.environment);
    FreeLibrary(codec);
    if (project == 0) return 0;
    const auto* root = win32::resolveAs<sPROJECT>(project);
    if (root == nullptr) return project;
    result.externalMemory = reinterpret_cast<const BYTE*>(root)[projectrecord::kExtendedMemoryCode] != 0;
    // A file, card or USB image of a protected project opens only with its
    // password; a panel's upload has asked for it already.
    if (identification == nullptr) {
        const std::string password = UploadPassword(*root);
        if (!password.empty()) {
            const std::optional<std::string> entered =
                settings.askUploadPassword ? settings.askUploadPassword() : std::nullopt;
            if (!entered || *entered != password) {
                if (settings.showMessage) settings.showMessage("Invalid password for project upload!");
                if (settings.releaseProject) settings.releaseProject(project);
                return 0;
            }
        }
    }
    if (settings.adjustProject) settings.adjustProject(project);
    if (auto* loaded = win32::resolveAs<sPROJECT>(project)) PrepareDecodedInternalController(*loaded, settings);
    return project;
}

namespace {

// The project's protocol of the internal controller.
constexpr WORD kInternalControllerProtocol = 107;
// The setup block's pointer to the internal controller record.
constexpr VADDR kSetupInternalController = 20;
// Record bytes the decoding sets for the runtime 89.
constexpr std::size_t kRecordRuntimeByte5 = 5;
constexpr std::size_t kRecordRuntimeByte6 = 6;

// The record the setup block names, made when it has none; null when the
// project has no setup block or memory runs out.
sINTERNALPLCREC* InternalControllerRecord(sPROJECT& project) {
    const auto slot = win32::resolve(project.setupBlock + kSetupInternalController, sizeof(VADDR));
    if (slot.empty()) return nullptr;
    VADDR record = 0;
    std::memcpy(&record, slot.data(), sizeof record);
    if (auto* held = win32::resolveAs<sINTERNALPLCREC>(record)) return held;
    // A value that names no live block of a whole record is replaced.
    record = win32::heapCalloc(sizeof(sINTERNALPLCREC));
    auto* made = win32::resolveAs<sINTERNALPLCREC>(record);
    if (made == nullptr) return nullptr;
    made->size = sizeof(sINTERNALPLCREC);
    made->choice = kInternalRuntimeIsagraf;
    std::memcpy(slot.data(), &record, sizeof record);
    return made;
}

}  // namespace

bool PrepareDecodedInternalController(sPROJECT& project, const DecodeSettings& settings) {
    WORD protocol = 0;
    std::memcpy(&protocol, reinterpret_cast<const BYTE*>(&project) + projectrecord::kProtocolNumber, sizeof protocol);
    if (!settings.internalControllerEnabled || protocol != kInternalControllerProtocol) return true;
    sINTERNALPLCREC* record = InternalControllerRecord(project);
    if (record == nullptr) return false;
    if (settings.proxyInternalController) settings.proxyInternalController(record->choice);
    if (record->choice == kInternalRuntimeIsagraf) {
        auto* bytes = reinterpret_cast<BYTE*>(record);
        bytes[kRecordRuntimeByte5] = 1;
        bytes[kRecordRuntimeByte6] = 0;
    }
    return true;
}

namespace {

// Items of this kind (their first byte) are deferred: a trend buffer.
constexpr BYTE kDeferredItemKind = 7;
// The owner key of a deferred item: 0 for the shared list, else the index
// of its entry + 1.
constexpr std::size_t kDeferredItemKey = 1011;

// The deferred item lists of a project; null without a folder.
sPROJECTEXT* DeferredFolder(sPROJECT& project) {
    if ((project.extensionFlags & PROJECTEXT_PRESENT_MASK) == 0) return nullptr;
    return win32::resolveAs<sPROJECTEXT>(project.extension);
}

std::span<sOBLISTREC> DeferredEntries(const sPROJECTEXT& folder) {
    if (folder.pageListCount == 0) return {};
    const auto bytes = win32::resolve(folder.pageLists, std::size_t{folder.pageListCount} * sizeof(sOBLISTREC));
    if (bytes.empty()) return {};
    return {reinterpret_cast<sOBLISTREC*>(bytes.data()), folder.pageListCount};
}

// The items of a list; none when its count runs past its array.
std::optional<std::vector<VADDR>> ListItems(const sOBLISTREC& list) {
    std::vector<VADDR> items(list.count);
    if (list.count == 0) return items;
    const auto bytes = win32::resolve(list.records, items.size() * sizeof(VADDR));
    if (bytes.empty()) return std::nullopt;
    std::memcpy(items.data(), bytes.data(), bytes.size());
    return items;
}

// A new array of the items (0 for none); false when memory runs out.
bool NewItemArray(const std::vector<VADDR>& items, VADDR& array) {
    array = 0;
    if (items.empty()) return true;
    array = win32::heapCalloc(items.size() * sizeof(VADDR));
    const auto bytes = win32::resolve(array, items.size() * sizeof(VADDR));
    if (bytes.empty()) return false;
    std::memcpy(bytes.data(), items.data(), bytes.size());
    return true;
}

void TakeItemArray(sOBLISTREC& list, VADDR array, std::size_t count) {
    if (list.records != 0) win32::heapFree(list.records);
    list.records = array;
    list.count = static_cast<WORD>(count);
}

// Both lists take their new items, or (when memory runs out) neither does:
// no item is ever held by two lists or by none.
bool MoveItems(sOBLISTREC& first, const std::vector<VADDR>& firstItems, sOBLISTREC& second,
               const std::vector<VADDR>& secondItems) {
    VADDR firstArray = 0, secondArray = 0;
    if (!NewItemArray(firstItems, firstArray) || !NewItemArray(secondItems, secondArray)) {
        if (firstArray) win32::heapFree(firstArray);
        if (secondArray) win32::heapFree(secondArray);
        return false;
    }
    TakeItemArray(first, firstArray, firstItems.size());
    TakeItemArray(second, secondArray, secondItems.size());
    return true;
}

// The owner key of a deferred item; none for any other item.
std::optional<DWORD> DeferredKey(VADDR item) {
    const auto bytes = win32::resolve(item, kDeferredItemKey + sizeof(DWORD));
    if (bytes.empty() || bytes[0] != kDeferredItemKind) return std::nullopt;
    DWORD key = 0;
    std::memcpy(&key, bytes.data() + kDeferredItemKey, sizeof key);
    return key;
}

void SetDeferredKey(VADDR item, DWORD key) {
    const auto bytes = win32::resolve(item, kDeferredItemKey + sizeof(DWORD));
    if (!bytes.empty()) std::memcpy(bytes.data() + kDeferredItemKey, &key, sizeof key);
}

}  // namespace

void SpreadDeferredItems(sPROJECT& project) {
    sPROJECTEXT* folder = DeferredFolder(project);
    auto* shared = folder != nullptr ? win32::resolveAs<sOBLISTREC>(folder->trendBuffers) : nullptr;
    if (shared == nullptr) return;
    std::optional<std::vector<VADDR>> rest = ListItems(*shared);
    if (!rest) return;
    for (sOBLISTREC& entry : DeferredEntries(*folder)) {
        std::optional<std::vector<VADDR>> own = ListItems(entry);
        if (!own) continue;
        const DWORD key = DWORD{entry.pageIndex} + 1;
        std::vector<VADDR> kept;
        for (VADDR item : *rest) (DeferredKey(item) == key ? *own : kept).push_back(item);
        if (kept.size() == rest->size() || !MoveItems(entry, *own, *shared, kept)) continue;
        *rest = std::move(kept);
    }
}

void GatherDeferredItems(sPROJECT& project) {
    sPROJECTEXT* folder = DeferredFolder(project);
    if (folder == nullptr || folder->marker == 0) return;
    if (folder->trendBuffers == 0) folder->trendBuffers = win32::heapCalloc(sizeof(sOBLISTREC));
    auto* shared = win32::resolveAs<sOBLISTREC>(folder->trendBuffers);
    if (shared == nullptr) return;
    std::optional<std::vector<VADDR>> items = ListItems(*shared);
    if (!items) return;
    for (sOBLISTREC& entry : DeferredEntries(*folder)) {
        std::optional<std::vector<VADDR>> own = ListItems(entry);
        if (!own) continue;
        std::vector<VADDR> kept, moved;
        for (VADDR item : *own) (DeferredKey(item).has_value() ? moved : kept).push_back(item);
        if (moved.empty()) continue;
        std::vector<VADDR> joined = *items;
        joined.insert(joined.end(), moved.begin(), moved.end());
        if (!MoveItems(*shared, joined, entry, kept)) continue;
        for (VADDR item : moved) SetDeferredKey(item, DWORD{entry.pageIndex} + 1);
        *items = std::move(joined);
    }
}

namespace {

DWORD CallGraphicsCoder(const char* exportName, sGFXPARAMS& block) {
    HMODULE coder = LoadLibrary(kGraphicsCoder);
    if (coder == nullptr) return 0;
    using GraphicsProc = DWORD (*)(sGFXPARAMS*);
    auto call = reinterpret_cast<GraphicsProc>(GetProcAddress(coder, exportName));
    const DWORD result = call != nullptr ? call(&block) : 0;
    FreeLibrary(coder);
    return result;
}

}  // namespace

DWORD XsgSaveProject(sGFXPARAMS& block) { return CallGraphicsCoder("SaveProject", block); }
DWORD XsgGetProject(sGFXPARAMS& block) { return CallGraphicsCoder("GetProject", block); }
DWORD XsgSaveTTFBitmapFile(sGFXPARAMS& block) { return CallGraphicsCoder("SaveTTFBitmapFile", block); }
DWORD XsgSaveAlarmIconsFile(sGFXPARAMS& block) { return CallGraphicsCoder("SaveAlarmIconsFile", block); }

}  // namespace transfer
