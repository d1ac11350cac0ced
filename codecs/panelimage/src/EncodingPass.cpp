#include "EncodingPass.h"

#include <cstdio>
#include <cstring>

#include "CodecMessages.h"
#include "DriverBinding.h"
#include "Image.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "ProjectSetupBlocks.h"
#include "win32/memory.h"

namespace saveget {
namespace {

PassState currentPass;

constexpr DWORD kTranslationSize = 256;

// The project of the reference, locked for the call when it is a handle.
class LockedProject {
public:
    explicit LockedProject(ProjectReference reference) {
        if (reference.isPointer) {
            project_ = win32::resolveAs<sPROJECT>(reference.value);
            return;
        }
        if (GlobalLock(reference.value)) {
            handle_ = reference.value;
            project_ = win32::resolveAs<sPROJECT>(reference.value);
        }
    }
    ~LockedProject() { unlock(); }
    void unlock() {
        if (handle_) GlobalUnlock(handle_);
        handle_ = 0;
    }
    sPROJECT* get() const { return project_; }

private:
    sPROJECT* project_ = nullptr;
    HGLOBAL handle_ = 0;
};

void releaseMainPlugin() {
    DriverRun& run = CurrentRun();
    if (run.mainModule && run.releaseDriver) run.releaseDriver(run.mainModule);
    run.mainModule = nullptr;
}

LONG failWith(UINT id, HGLOBAL* imageOut) {
    ShowPassError(CodecString(id));
    releaseMainPlugin();
    if (imageOut) *imageOut = 0;
    return 0;
}

SaveResult* resultRecord(const SaveCallbacks& callbacks) { return win32::resolveAs<SaveResult>(callbacks.result); }

void setPassState(sPROJECT& project, const SaveCallbacks& callbacks, const BYTE* capability) {
    PassState& pass = currentPass;
    pass = {};
    pass.callbacks = &callbacks;
    pass.panelCapability = capability;
    pass.panelInfo = win32::resolve(projectDword(project, project::kPanelInfo), panelinfo::kSize).data();
    if (pass.panelInfo)
        pass.panelVersion = static_cast<WORD>(pass.panelInfo[panelinfo::kVersionMajor] * 100 +
                                              pass.panelInfo[panelinfo::kVersionMinor]);
    pass.optionFlagsA = callbacks.optionFlagsA;
    pass.optionFlagsB = callbacks.optionFlagsB;
    pass.prefixForm = (callbacks.optionFlagsA & kOptionPrefixForm) != 0;
    pass.extendedMemory =
        pass.prefixForm && pass.panelInfo && (pass.panelInfo[panelinfo::kMemoryFlags] & panelinfo::kExtendedMemory);
    pass.downloadFlags = callbacks.downloadFlags;
    pass.recipeMemory = callbacks.recipeMemoryGiven ? callbacks.recipeMemory : 0x8000;

    DriverRun& run = CurrentRun();
    run = {};
    run.project = &project;
    run.loadDriver = callbacks.loadDriver;
    run.releaseDriver = callbacks.releaseDriver;
    run.loadDriverByProtocol = callbacks.loadDriverByProtocol;
    run.longAddress = UsesLongAddresses(project);
}

// Runs a writer whose element the slot names; an element of nothing leaves
// the slot null and the cursor in place.
void directorySlot(Image& image, DWORD directory, DWORD slotOffset, DWORD start, DWORD end, DWORD& cursor) {
    if (end <= start) {
        image.clearFarPtr(directory + slotOffset);
        return;
    }
    image.putFarPtr(directory + slotOffset, start);
    cursor = end;
}

void limitCheck(const Image& image, DWORD cursor) {
    if (!currentPass.extendedMemory) image.CheckImageLimit(cursor);
}

// The elements in their fixed order. Elements whose writers are not part of
// this codec yet keep their slots null.
DWORD runWriters(sPROJECT& project, Image& image) {
    const SaveCallbacks& callbacks = *currentPass.callbacks;
    DriverRun& run = CurrentRun();
    DWORD cursor = kHeadSize;
    cursor = WriteProjectInfo(project, image, cursor);
    cursor = WritePanelSetup(project, image, cursor);

    const DWORD specialSlot = currentPass.panelSetupOffset + SpecialDataSlot(run.addressLength);
    const LONG special = static_cast<LONG>(run.exports.putSpecialFile(&project, image.at(0), cursor));
    if (special < 1 || static_cast<DWORD>(special) <= cursor) {
        image.put16(specialSlot, 0);
    } else {
        image.put16(specialSlot, static_cast<WORD>(cursor));
        cursor = static_cast<DWORD>(special);
    }

    DWORD directory = cursor;
    DWORD directoryEnd = cursor + kDirectorySize;
    image.at(directory, kDirectorySize);
    image.KeepInPage(directory, directoryEnd);
    image.putFarPtr(kHeadDirectory, directory);
    cursor = directoryEnd;

    if (callbacks.translationFlag) {
        const auto table = win32::resolve(callbacks.panelTranslation, kTranslationSize);
        if (!table.empty()) {
            const DWORD start = cursor;
            image.put32(start, 0);
            image.putBytes(start + 4, table.data(), kTranslationSize);
            directorySlot(image, directory, slot::kCharacterTranslation, start, start + 4 + kTranslationSize, cursor);
        }
    }

    // Steps with "then limit" in the fixed order: the special pages, the
    // language table, the stored lists and the binding blocks. Their elements
    // are still empty here, so one check at each place holds the limit.
    limitCheck(image, cursor);
    image.clearFarPtr(directory + slot::kDataExchangeEnd);
    if (currentPass.extendedMemory) {
        const DWORD a = run.addressLength;
        const SaveResult* result = resultRecord(callbacks);
        const DWORD reported = result ? result->reportedSize : 0;
        image.put8(currentPass.panelSetupOffset + 46 + 4 * a, static_cast<BYTE>(reported / 0x8000 + 1));
    }
    WriteChecksumTrailer(image, cursor);
    return cursor;
}

void fillPrefix(BYTE* buffer, const SaveCallbacks& callbacks, DWORD imageSize) {
    std::memset(buffer, 0, kPrefixSize);
    buffer[0] = 1;
    if (const auto identity = win32::resolve(callbacks.prefixIdentity, 3); !identity.empty())
        std::memcpy(buffer + 1, identity.data(), 3);
    if (const auto value = win32::resolve(callbacks.prefixValue, 4); !value.empty()) std::memcpy(buffer + 4, value.data(), 4);
    writeField<DWORD>(buffer, 8, imageSize);
    const DWORD endOfData = imageSize - (imageSize / (kChecksumBlock + 1));
    writeField<DWORD>(buffer, 12, endOfData + kPrefixSize);
}

HGLOBAL allocateImage(DWORD size) {
    HGLOBAL block = GlobalAlloc(GHND, size);
    if (!block) block = GlobalAlloc(GHND, size);  // once more after the heap had a chance to settle
    return block;
}

}  // namespace

PassState& CurrentPass() { return currentPass; }

LONG EncodeProjectImage(ProjectReference reference, HGLOBAL* imageOut, HGLOBAL* recipeDefaultsOut,
                        const SaveCallbacks* callbacks, const BYTE* panelCapability) {
    (void)recipeDefaultsOut;
    if (imageOut) *imageOut = 0;
    if (!callbacks || !imageOut) return 0;
    LockedProject locked(reference);
    sPROJECT* project = locked.get();
    if (!project) return 0;
    setPassState(*project, *callbacks, panelCapability);
    SaveResult* result = resultRecord(*callbacks);
    if (result) *result = {};

    DriverRequest request{};
    request.kind = 2;
    request.protocol = request.protocolAgain = static_cast<BYTE>(projectWord(*project, project::kProtocolNumber));
    DriverRun& run = CurrentRun();
    run.mainModule = callbacks->loadDriver ? callbacks->loadDriver(0, &request) : nullptr;
    if (!run.mainModule) return failWith(kMessageCantLoadDriver, imageOut);
    if (!BindDriverExports(run.mainModule, run.exports)) return failWith(kMessageCantFindExport, imageOut);
    if (static_cast<WORD>(run.exports.getPlcType()) != projectWord(*project, project::kProtocolNumber))
        return failWith(kMessageBadDriver, imageOut);

    const ImageSizing sizing = currentPass.extendedMemory
                                   ? SizingForExtendedCode(projectByte(*project, project::kExtendedMemoryCode))
                                   : SizingForMemoryCode(projectByte(*project, project::kMemoryCode));
    const HGLOBAL block = allocateImage(sizing.bufferSize);
    if (!block) {
        locked.unlock();
        return failWith(kMessageNotEnoughMemory, imageOut);
    }
    if (!GlobalLock(block)) {
        GlobalFree(block);
        return failWith(kMessageNotEnoughMemory, imageOut);
    }
    const auto buffer = win32::resolve(block);
    const DWORD prefix = currentPass.prefixForm ? kPrefixSize : 0;
    Image image(buffer.subspan(prefix), sizing.limit);

    DWORD imageSize = 0;
    try {
        imageSize = runWriters(*project, image);
    } catch (const ImageOverflow& overflow) {
        GlobalUnlock(block);
        GlobalFree(block);
        if (result) {
            result->reportedSize = overflow.neededSize;
            result->prefixForm = currentPass.prefixForm ? 1 : 0;
        }
        releaseMainPlugin();
        return static_cast<LONG>(overflow.neededSize);
    }
    if (prefix) fillPrefix(buffer.data(), *callbacks, imageSize);
    GlobalUnlock(block);
    const DWORD total = imageSize + prefix;
    HGLOBAL finished = GlobalReAlloc(block, total, 0);
    if (!finished) finished = block;
    locked.unlock();
    releaseMainPlugin();
    if (result) {
        result->imageSize = total;
        result->recipeBytes = currentPass.recipeBytes;
        result->recipeMemory = currentPass.recipeMemory;
        result->prefixForm = currentPass.prefixForm ? 1 : 0;
        if (!currentPass.extendedMemory) result->reportedSize = total;
    }
    if (currentPass.wrongData) {
        ShowCodecMessage(kMessageWrongProjectData, MB_ICONINFORMATION);
        GlobalFree(finished);
        return 0;  // a failure is a failure: no image and no size
    }
    *imageOut = finished;
    return static_cast<LONG>(total);
}

}  // namespace saveget
