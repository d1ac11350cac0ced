/*
 * Encodes one project into a panel image held in a global memory block. EncodeProjectImage resets
 * the pass state, loads the controller plug-in and binds its exports, sizes a buffer and hands it
 * to runWriters, which calls one writer after another along the step table. A single cursor runs
 * through the writers: an element that moves it forward gets its start stored in the head or the
 * directory, and one that does not gets a cleared slot. Settings, results and refusal flags travel
 * between the writers in one shared pass state, so passes must not overlap. The plug-in has to
 * stay loaded until the last writer is done and is given back on each way out after it was
 * requested.
 */
#include "EncodingPass.h"

#include <cstdio>
#include <cstring>

#include "AlarmElements.h"
#include "CodecMessages.h"
#include "ControllerTables.h"
#include "ForthProgram.h"
#include "AreaMapWriters.h"
#include "DriverBinding.h"
#include "ExtensionBlock.h"
#include "HeadTableWriters.h"
#include "ObjectBindings.h"
#include "LanguageTable.h"
#include "MacroSets.h"
#include "Image.h"
#include "ModemStrings.h"
#include "NetworkBlocks.h"
#include "NodeTable.h"
#include "ObjectSection.h"
#include "PageObjectSection.h"
#include "PageTable.h"
#include "PageTextTables.h"
#include "PictureRecords.h"
#include "RecipeElement.h"
#include "ReportFolder.h"
#include "WriteGroups.h"
#include "StringPool.h"
#include "SchedulerElement.h"
#include "StoredLists.h"
#include "NamedLists.h"
#include "TagList.h"
#include "TransferJobs.h"
#include "UploadProtection.h"
#include "SecondProtocol.h"
#include "SpecialPagesElement.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "ProjectSetupBlocks.h"
#include "codecsupport/LockedReference.h"
#include "win32/memory.h"

namespace saveget {
namespace {

// Shared by every writer through CurrentPass(). It is overwritten at the start of each pass and
// keeps its last values afterwards; its callbacks pointer refers to the caller's structure, so it
// may be followed only while EncodeProjectImage runs.
PassState currentPass;

constexpr DWORD kTranslationSize = 256;

// Common exit for failures that tell the user something. It does not know about the image block,
// so a caller that has already allocated one must free it first, as the failed GlobalLock path
// does.
LONG failWith(UINT id, HGLOBAL* imageOut) {
    ShowPassError(CodecString(id));
    ReleaseMainPlugin();
    if (imageOut) *imageOut = 0;
    return 0;
}

// Null when the caller's handle does not resolve, so each use has to test the pointer.
SaveResult* resultRecord(const SaveCallbacks& callbacks) { return win32::resolveAs<SaveResult>(callbacks.result); }

// Clears both the pass and the plug-in run before filling them, so flags, offsets and bound
// exports of an earlier project cannot leak in. It must run before the plug-in is loaded: the
// assignment to `run` would otherwise wipe the module handle and its exports.
void setPassState(sPROJECT& project, const SaveCallbacks& callbacks, const BYTE* capability) {
    PassState& pass = currentPass;
    pass = {};
    pass.callbacks = &callbacks;
    pass.panelCapability = capability;
    pass.panelInfo = win32::resolve(projectDword(project, project::kPanelInfo), panelinfo::kSize).data();
    // Major version times 100 plus minor, so 6 and 25 give 625. Without panel information the
    // version keeps its default.
    if (pass.panelInfo)
        pass.panelVersion = static_cast<WORD>(pass.panelInfo[panelinfo::kVersionMajor] * 100 +
                                              pass.panelInfo[panelinfo::kVersionMinor]);
    pass.optionFlagsA = callbacks.optionFlagsA;
    pass.optionFlagsB = callbacks.optionFlagsB;
    // Extended memory needs three things together: the prefix form, resolvable panel information
    // and the panel's own flag. It decides which steps run, which sizing applies and whether
    // limits are checked.
    pass.prefixForm = (callbacks.optionFlagsA & kOptionPrefixForm) != 0;
    pass.extendedMemory =
        pass.prefixForm && pass.panelInfo && (pass.panelInfo[panelinfo::kMemoryFlags] & panelinfo::kExtendedMemory);
    pass.downloadFlags = callbacks.downloadFlags;
    // A caller that gives no recipe memory gets 0x8000, that is 32768. The separate flag lets a
    // given value of 0 count as a real setting.
    pass.recipeMemory = callbacks.recipeMemoryGiven ? callbacks.recipeMemory : 0x8000;

    DriverRun& run = CurrentRun();
    run = {};
    run.project = &project;
    run.loadDriver = callbacks.loadDriver;
    run.releaseDriver = callbacks.releaseDriver;
    run.loadDriverByProtocol = callbacks.loadDriverByProtocol;
    run.longAddress = UsesLongAddresses(project);
    ResetStringPool();
}

// The pass's temporary tables go on every exit.
struct PassTables {
    // Runs on early returns and on a rethrown exception as well. Recipe defaults still unclaimed
    // here belong to nobody else, for example after a refused project or when the caller passed no
    // place for them, so they are freed.
    ~PassTables() {
        FreeStringPool();
        FreeWriteTable();
        if (const HGLOBAL unclaimed = TakeRecipeDefaults()) GlobalFree(unclaimed);
    }
};

// Says where an element's start is stored and in what form. HeadNear and HeadPageOffset are both
// written as a page offset, HeadFar and Directory as a far pointer; None stores nothing.
enum class SlotKind { None, HeadNear, HeadPageOffset, HeadFar, Directory };

// An element writer: the offset after its element, or at most `cursor` when
// it wrote nothing.
using ElementWriter = DWORD (*)(sPROJECT& project, Image& image, DWORD cursor);

// Which memory mode runs a step (extended memory places two elements late).
enum class Mode { Any, Normal, Extended };

// One row of the table below. The row order fixes the layout in the image; `number` does not take
// part in it and may repeat, as 12 and 47 do.
struct Step {
    int number;
    const char* element;
    SlotKind kind;
    // For the head kinds an offset from the start of the image, for Directory an offset from the
    // start of the directory. Unused for None.
    DWORD slot;
    bool limitAfter;  // CheckImageLimit on the cursor after it, in normal memory mode
    ElementWriter writer;  // null: the element's writer is not part of the codec yet
    Mode mode = Mode::Any;
};

DWORD writeCharacterTranslation(sPROJECT&, Image& image, DWORD cursor) {
    const SaveCallbacks& callbacks = *currentPass.callbacks;
    // Returning the cursor unchanged reports the element as absent, which makes runWriters clear
    // its directory slot. This covers both a flag that is off and a table that does not resolve.
    if (!callbacks.translationFlag) return cursor;
    const auto table = win32::resolve(callbacks.panelTranslation, kTranslationSize);
    if (table.empty()) return cursor;
    // Four zero bytes precede the 256 table bytes, so an element starting at 1000 ends at 1260.
    image.put32(cursor, 0);
    image.putBytes(cursor + 4, table.data(), kTranslationSize);
    return cursor + 4 + kTranslationSize;
}

// The elements behind the directory, in the order the panel expects them.
// Writers that place their element themselves (page rule, fix-ups) do so
// inside; the slot receives the element's final start.
constexpr Step kSteps[] = {
    {5, "network node table", SlotKind::Directory, 0, false, WriteNetworkNodeTable},
    {6, "character translation table", SlotKind::Directory, slot::kCharacterTranslation, false,
     writeCharacterTranslation},
    {7, "network block", SlotKind::Directory, 27, false, WriteNetworkBlock},
    {8, "password table", SlotKind::HeadNear, kHeadPasswords, false, WritePasswordTable},
    {9, "message table", SlotKind::HeadNear, kHeadMessages, false, WriteMessageTable},
    {10, "page table", SlotKind::HeadPageOffset, kHeadPageTable, false, WritePageTable},
    {11, "shared file names", SlotKind::None, 0, false, WriteSharedFileNames},
    {12, "alarm element and texts", SlotKind::Directory, 6, false, WriteAlarmElement},
    {12, "message texts", SlotKind::None, 0, false, WriteMessageTexts},
    {13, "extra reserved data area", SlotKind::Directory, 18, false, WriteExtraAreaRecord},
    {14, "controller transfer jobs", SlotKind::Directory, 21, false, WriteTransferJobs},
    {15, "16-byte record table", SlotKind::Directory, 24, false, WriteRecordTable16},
    {16, "setup word", SlotKind::Directory, 66, false, WriteSetupWord},
    {17, "password timeout", SlotKind::Directory, 54, false, WritePasswordTimeout},
    {18, "user character set", SlotKind::HeadFar, kHeadCharacterSet, false, WriteCharacterDefinitions},
    {19, "two byte strings", SlotKind::HeadFar, kHeadByteStrings, false, WriteByteStrings},
    {20, "text list", SlotKind::HeadFar, kHeadTextList, false, WriteTextList},
    {21, "recipe element", SlotKind::Directory, 12, false, WriteRecipes},
    {21, "recipe field index", SlotKind::Directory, 96, false, WriteRecipeFieldIndex},
    {22, "optimised write table", SlotKind::Directory, 105, false, WriteOptimisedWriteTable},
    {23, "macro directory and sets", SlotKind::Directory, 9, false, WriteMacroDirectory},
    {24, "plug-in extension block", SlotKind::Directory, 33, false, WriteExtensionBlock},
    {25, "page object section", SlotKind::Directory, 39, false, WritePageObjectSection, Mode::Normal},
    {25, "object section", SlotKind::Directory, 90, false, WriteObjectSectionElement, Mode::Normal},
    {26, "picture block", SlotKind::Directory, 42, false, WritePictureBlock},
    {27, "page text table of kind 1", SlotKind::Directory, 45, false, WritePageTextsKind1},
    {28, "page text table of kind 2", SlotKind::Directory, 60, false, WritePageTextsKind2},
    {29, "bitmap table", SlotKind::Directory, 51, false, WriteBitmapTable, Mode::Normal},
    {30, "special pages", SlotKind::Directory, 48, true, EncodeSpecialPages},
    {31, "report folder", SlotKind::Directory, 84, false, WriteReportFolder},
    {32, "stored block A", SlotKind::Directory, 108, false, WriteStoredBlockA},
    {33, "stored block B", SlotKind::Directory, 141, false, WriteStoredBlockB},
    {34, "double-protocol value block", SlotKind::Directory, 117, false, WriteDoubleProtocolValues},
    {35, "Forth program", SlotKind::Directory, 81, false, WriteForthProgram},
    {36, "tag list", SlotKind::Directory, 57, false, WriteTagList},
    {37, "upload protection block", SlotKind::Directory, 87, false, WriteUploadProtection},
    {38, "language table", SlotKind::Directory, 75, true, WriteLanguageTable},
    {39, "second protocol block", SlotKind::Directory, 123, false, WriteSecondProtocol},
    {40, "modem string block", SlotKind::Directory, 93, false, WriteModemStrings},
    {41, "132-byte setup block", SlotKind::Directory, 114, false, WriteTransferSetup},
    {42, "data exchange end", SlotKind::Directory, slot::kDataExchangeEnd, false, nullptr},
    {43, "reserved area map", SlotKind::Directory, 99, false, WriteAreaMap},
    {44, "multi-page recipe groups", SlotKind::Directory, 102, false, WriteRecipeGroups},
    {45, "panel information copy", SlotKind::Directory, 120, false, WritePanelInfoCopy},
    {46, "scheduler", SlotKind::Directory, 138, false, WriteScheduler},
    {47, "page object section", SlotKind::Directory, 39, false, WritePageObjectSection, Mode::Extended},
    {47, "object section", SlotKind::Directory, 90, false, WriteObjectSectionElement, Mode::Extended},
    {47, "bitmap table", SlotKind::Directory, 51, false, WriteBitmapTable, Mode::Extended},
    {48, "stored list of 10-byte items", SlotKind::Directory, 126, true, WriteStoredList10},
    {49, "stored list of 6-byte items", SlotKind::Directory, 129, true, WriteStoredList6},
    {50, "named list", SlotKind::Directory, 132, false, WriteNamedList},
    {50, "named address list", SlotKind::Directory, 135, true, WriteNamedAddressList},
    {51, "setup extension list", SlotKind::Directory, 147, false, WriteSetupExtensionList},
    {52, "alarm classes", SlotKind::Directory, 150, false, WriteAlarmAttributeSets},
    {53, "alarm class index", SlotKind::Directory, 153, false, WriteAlarmIndex},
    {54, "binding table", SlotKind::Directory, 165, false, WriteBindingTable},
    {55, "text table", SlotKind::Directory, 168, true, WriteTextTable},
    {56, "object binding block", SlotKind::Directory, 159, true, WriteObjectBindingBlock},
    {57, "list block", SlotKind::Directory, 162, true, WriteListBlock},
};

// Stores an element's start, or clears the slot when nothing was written, in which case `start` is
// ignored. Clearing matters because the slot then reads as absent rather than pointing at the next
// element.
void setSlot(Image& image, DWORD directory, const Step& step, DWORD start, bool written) {
    switch (step.kind) {
        case SlotKind::None: return;
        case SlotKind::HeadNear:
        case SlotKind::HeadPageOffset:
            if (written) image.putPageOffset(step.slot, start);
            else image.put16(step.slot, 0);
            return;
        case SlotKind::HeadFar:
            if (written) image.putFarPtr(step.slot, start);
            else image.clearFarPtr(step.slot);
            return;
        case SlotKind::Directory:
            if (written) image.putFarPtr(directory + step.slot, start);
            else image.clearFarPtr(directory + step.slot);
            return;
    }
}

void limitCheck(const Image& image, DWORD cursor) {
    // The limit applies only in normal memory mode; extended mode records a page number at the end
    // instead.
    if (!currentPass.extendedMemory) image.CheckImageLimit(cursor);
}

// Step 3: the plug-in's own data right behind the panel setup block.
DWORD writeSpecialData(sPROJECT& project, Image& image, DWORD cursor) {
    const DriverRun& run = CurrentRun();
    // The slot's position inside the panel setup block depends on the address length, and the
    // block's offset comes from the pass state, so the panel setup must have been written before.
    const DWORD slotAt = currentPass.panelSetupOffset + SpecialDataSlot(run.addressLength);
    // The plug-in writes straight into the image buffer at the given offset and answers with the
    // end of its data. The answer is read as signed, so negative values, 0 and anything not beyond
    // the cursor all count as no data: with a cursor of 1024, an answer of 1024 clears the slot.
    const LONG end = static_cast<LONG>(run.exports.putSpecialFile(&project, image.at(0), cursor));
    if (end < 1 || static_cast<DWORD>(end) <= cursor) {
        image.put16(slotAt, 0);
        return cursor;
    }
    // The slot holds 16 bits, so the data must start below offset 65536.
    image.put16(slotAt, static_cast<WORD>(cursor));
    return static_cast<DWORD>(end);
}

// Step 4: the directory, kept inside one page.
DWORD placeDirectory(Image& image, DWORD cursor, DWORD& directory) {
    directory = cursor;
    DWORD end = cursor + kDirectorySize;
    image.at(directory, kDirectorySize);
    // May shift the start and the end together to meet the page rule, so the head pointer is
    // written only afterwards and the returned end is the adjusted one.
    image.KeepInPage(directory, end);
    image.putFarPtr(kHeadDirectory, directory);
    return end;
}

// Step 57 in extended memory mode: the page of the reported size goes into
// the panel setup block instead of a limit check.
void markExtendedMemoryPage(Image& image) {
    const SaveResult* result = resultRecord(*currentPass.callbacks);
    // The reported size was zeroed at the start of the pass, so a result that no writer filled, or
    // a missing one, gives page 1. Otherwise pages of 32768 bytes are counted from 1: 70000 /
    // 32768 is 2, which stores 3.
    const DWORD reported = result ? result->reportedSize : 0;
    // The byte lies behind 46 bytes and four addresses of the setup block; with 14-byte addresses
    // that is offset 102.
    image.put8(currentPass.panelSetupOffset + 46 + 4 * CurrentRun().addressLength,
               static_cast<BYTE>(reported / 0x8000 + 1));
}

// The elements in their fixed order; returns the image size.
DWORD runWriters(sPROJECT& project, Image& image) {
    // The cursor starts behind the head, whose slots are filled in as the elements get their
    // places. The directory has to be placed before the loop because its slots are addressed
    // relative to it.
    DWORD cursor = kHeadSize;
    cursor = WriteProjectInfo(project, image, cursor);
    cursor = WritePanelSetup(project, image, cursor);
    cursor = writeSpecialData(project, image, cursor);
    DWORD directory = 0;
    cursor = placeDirectory(image, cursor, directory);
    for (const Step& step : kSteps) {
        // Mode::Any matches neither side and always runs. The bitmap table, for instance, runs at
        // step 29 in normal mode and at step 47 in extended mode, into the same slot either way.
        if (step.mode == (currentPass.extendedMemory ? Mode::Normal : Mode::Extended)) continue;
        // Defaults a writer may override: one that moves its element sets elementStart to the
        // final place, and one that needs another slot sets elementSlot. Both must be reset for
        // each step, or an override would carry over to the next element.
        currentPass.elementStart = cursor;
        currentPass.elementSlot = -1;
        // A step without a writer behaves like an element that wrote nothing: its slot is cleared
        // and the cursor stays.
        const DWORD end = step.writer ? step.writer(project, image, cursor) : cursor;
        const bool written = end > cursor;
        Step placed = step;
        // The override replaces only the offset; the step's kind still decides whether it counts
        // from the head or from the directory.
        if (currentPass.elementSlot >= 0) placed.slot = static_cast<DWORD>(currentPass.elementSlot);
        setSlot(image, directory, placed, currentPass.elementStart, written);
        if (written) cursor = end;
        if (step.limitAfter) limitCheck(image, cursor);
    }
    // Has to precede the checksum trailer, since it still changes a byte of the panel setup block.
    if (currentPass.extendedMemory) markExtendedMemoryPage(image);
    WriteChecksumTrailer(image, cursor);
    return cursor;
}

void fillPrefix(BYTE* buffer, const SaveCallbacks& callbacks, DWORD imageSize) {
    // Zeroing first means an identity or value that does not resolve leaves its bytes 0. Byte 0 is
    // 1, bytes 1-3 hold the identity, 4-7 the value, 8-11 the image size and 12-15 the end of the
    // data.
    std::memset(buffer, 0, kPrefixSize);
    buffer[0] = 1;
    if (const auto identity = win32::resolve(callbacks.prefixIdentity, 3); !identity.empty())
        std::memcpy(buffer + 1, identity.data(), 3);
    if (const auto value = win32::resolve(callbacks.prefixValue, 4); !value.empty()) std::memcpy(buffer + 4, value.data(), 4);
    writeField<DWORD>(buffer, 8, imageSize);
    // Each full run of kChecksumBlock + 1 bytes contains one checksum byte, so the division counts
    // those bytes. An image of two full runs and 10 more bytes loses 2. The prefix is then added,
    // as this end is counted from the start of the whole block.
    const DWORD endOfData = imageSize - (imageSize / (kChecksumBlock + 1));
    writeField<DWORD>(buffer, 12, endOfData + kPrefixSize);
}

HGLOBAL allocateImage(DWORD size) {
    // GHND gives a movable, zero-filled block: it must be locked before use, and gaps that no
    // writer touches read as 0.
    HGLOBAL block = GlobalAlloc(GHND, size);
    if (!block) block = GlobalAlloc(GHND, size);  // once more after the heap had a chance to settle
    return block;
}

}  // namespace

PassState& CurrentPass() { return currentPass; }

// Returns the total size with the image in `imageOut`, which the caller then owns and frees.
// Failure returns 0, but an image that is too large returns the size it would need with `imageOut`
// still 0, so success must be judged by the handle and not by a nonzero return.
LONG EncodeProjectImage(sPROJECTREF reference, HGLOBAL* imageOut, HGLOBAL* recipeDefaultsOut,
                        const SaveCallbacks* callbacks, const BYTE* panelCapability) {
    // Cleared ahead of the first return, so the caller never reads a stale handle after a failure.
    if (imageOut) *imageOut = 0;
    if (recipeDefaultsOut) *recipeDefaultsOut = 0;
    if (!callbacks || !imageOut) return 0;
    codecsupport::LockedReference locked(reference);
    PassTables tables;
    sPROJECT* project = locked.as<sPROJECT>();
    if (!project) return 0;
    setPassState(*project, *callbacks, panelCapability);
    SaveResult* result = resultRecord(*callbacks);
    // Cleared before anything can fail. markExtendedMemoryPage relies on this zero when no writer
    // reports a size.
    if (result) *result = {};

    DriverRequest request{};
    request.kind = 2;
    // The request carries only the low byte of the protocol number. The comparison with getPlcType
    // below uses all 16 bits and so catches a plug-in that serves another protocol.
    request.protocol = request.protocolAgain = static_cast<BYTE>(projectWord(*project, project::kProtocolNumber));
    DriverRun& run = CurrentRun();
    run.mainModule = callbacks->loadDriver ? callbacks->loadDriver(0, &request) : nullptr;
    if (!run.mainModule) return failWith(kMessageCantLoadDriver, imageOut);
    // Must come before any call through `run.exports`, whose pointers are null until bound.
    if (!BindDriverExports(run.mainModule, run.exports)) return failWith(kMessageCantFindExport, imageOut);
    if (static_cast<WORD>(run.exports.getPlcType()) != projectWord(*project, project::kProtocolNumber))
        return failWith(kMessageBadDriver, imageOut);
    // Done before the buffer exists, so a refusal here has only the plug-in to give back.
    if (!EvenRecipeGroups(*project)) return failWith(kMessageTransferAborted, imageOut);

    // Each memory mode reads its own size code from the project. The sizing yields both the bytes
    // to allocate and the limit the image is checked against.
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
    // The image begins behind the prefix, so offsets inside it are the same with and without one;
    // only the total size and the prefix's own end field include it.
    const DWORD prefix = currentPass.prefixForm ? kPrefixSize : 0;
    Image image(buffer.subspan(prefix), sizing.limit);

    // The panel setup block carries the printer's port settings.
    CopyPrinterSettingsToProject(*project);
    DWORD imageSize = 0;
    try {
        imageSize = runWriters(*project, image);
    } catch (const ImageOverflow& overflow) {
        // Too large an image is no error message here: the needed size goes into the result and
        // the return value, and the caller decides what to tell the user. The block is freed, so
        // no partial image escapes.
        GlobalUnlock(block);
        GlobalFree(block);
        if (result) {
            result->reportedSize = overflow.neededSize;
            result->prefixForm = currentPass.prefixForm ? 1 : 0;
        }
        ReleaseMainPlugin();
        return static_cast<LONG>(overflow.neededSize);
    } catch (...) {
        // Any other fault: nothing of the pass outlives it; the export reports it.
        GlobalUnlock(block);
        GlobalFree(block);
        ReleaseMainPlugin();
        throw;
    }
    // Written last because it needs the final image size, and before the unlock because `buffer`
    // points into the locked block.
    if (prefix) fillPrefix(buffer.data(), *callbacks, imageSize);
    GlobalUnlock(block);
    const DWORD total = imageSize + prefix;
    // Cuts the working buffer down to the bytes used. If that fails the old block is still valid
    // and is handed on at its full size, so the length must be taken from the return value and not
    // from the block.
    HGLOBAL finished = GlobalReAlloc(block, total, 0);
    if (!finished) finished = block;
    locked.unlock();
    ReleaseMainPlugin();
    if (result) {
        result->imageSize = total;
        result->recipeBytes = currentPass.recipeBytes;
        result->recipeMemory = currentPass.recipeMemory;
        result->prefixForm = currentPass.prefixForm ? 1 : 0;
        // In extended mode the reported size keeps the value the page number was computed from.
        if (!currentPass.extendedMemory) result->reportedSize = total;
    }
    // The refusals from here on are raised by flags the writers left in the pass state. They are
    // tested in turn and the first one returns, so a project with several faults shows one
    // message. Each must free `finished`, which the caller has not received yet.
    if (currentPass.recipeOverflow) {
        char text[256];
        // The message is a format string with two unsigned places, available memory first and
        // needed bytes second. Text beyond 255 characters is cut off.
        std::snprintf(text, sizeof text, CodecString(kMessageRecipeMemory).c_str(),
                      static_cast<unsigned>(static_cast<WORD>(currentPass.recipeMemory)),
                      static_cast<unsigned>(currentPass.recipeBytes));
        ShowPassError(text);
        GlobalFree(finished);
        return 0;
    }
    // Boxes of 0 pixels would come back as boxes of no cells, which no later
    // download accepts: the project is refused and the user told why.
    if (currentPass.noCharacterCell) {
        ShowCodecMessage(kMessageNoCharacterCell, MB_ICONINFORMATION);
        GlobalFree(finished);
        return 0;
    }
    if (currentPass.wrongData) {
        ShowCodecMessage(kMessageWrongProjectData, MB_ICONINFORMATION);
        GlobalFree(finished);
        return 0;  // a failure is a failure: no image and no size
    }
    *imageOut = finished;
    // Passes ownership to the caller before the destructor of `tables` would free the block.
    if (recipeDefaultsOut) *recipeDefaultsOut = TakeRecipeDefaults();
    return static_cast<LONG>(total);
}

}  // namespace saveget
