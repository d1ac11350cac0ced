/*
 * Rebuilds a project from an uploaded panel image. DecodeProjectImage checks the frame, reads the
 * few setup values needed to load the main plug-in, allocates the project and hands over to
 * decodeElements, which finds the elements through the image's head and directory. The decoders
 * share the upload state and the driver run, and both must be filled before the first one is
 * called. Their order matters: address form, tags and bindings have to be in place before the
 * elements that refer to them. A failure before decoding gives 0, while an exception during
 * decoding frees the project and goes on to the caller.
 */
#include "DecodingPass.h"

#include <cstring>
#include <utility>

#include "AlarmElements.h"
#include "CodecMessages.h"
#include "ControllerTables.h"
#include "StoredLists.h"
#include "NamedLists.h"
#include "TagList.h"
#include "TransferJobs.h"
#include "UploadProtection.h"
#include "DriverBinding.h"
#include "ExtensionBlock.h"
#include "FrameReader.h"
#include "Image.h"
#include "ImageView.h"
#include "MacroSets.h"
#include "ForthProgram.h"
#include "NetworkBlocks.h"
#include "ObjectBindings.h"
#include "NodeTable.h"
#include "PageDecoder.h"
#include "PictureRecords.h"
#include "ObjectSectionUpload.h"
#include "PageObjectSection.h"
#include "RecipeValues.h"
#include "ReportFolder.h"
#include "SchedulerElement.h"
#include "SecondProtocol.h"
#include "SpecialPagesElement.h"
#include "ProjectFields.h"
#include "SettingDecoders.h"
#include "UploadFields.h"
#include "UploadHelpers.h"
#include "codecsupport/LockedReference.h"
#include "win32/memory.h"

namespace saveget {
namespace {

constexpr UINT kMessageBadChecksums = 505;
constexpr DWORD kProjectSize = sizeof(sPROJECT);
constexpr DWORD kZeroBlockSize = 8;
constexpr BYTE kSetupExtensionId[16] = {0x2F, 0x88, 0x77, 0x47, 0xD5, 0x6F, 0xF8, 0x48,
                                        0xA3, 0x66, 0x2F, 0x78, 0x3D, 0x42, 0x4D, 0xDF};
constexpr WORD kDefaultPasswordTimeout = 600;

// The main plug-in of the call, released on every exit.
struct MainPlugin {
    ~MainPlugin() { ReleaseMainPlugin(); }
};

bool askToContinue() {
    // Reached for a frame that is neither good nor refused, so the user decides. The null caption
    // gives the box the system's default title.
    const std::string text = CodecString(kMessageBadChecksums);
    return MessageBox(nullptr, text.c_str(), nullptr, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void readSetupValues(const ImageView& image, UploadState& state) {
    // The head holds the position of the panel setup, and the other values are read relative to
    // it. They are needed ahead of the real setup decoding because the protocol picks the plug-in
    // and the address length governs every conversion.
    state.panelSetup = image.u16(kHeadPanelSetup);
    state.protocol = image.u8(state.panelSetup + 24);
    state.ownNode = image.u16(state.panelSetup + 16);
    state.addressLength = image.u8(state.panelSetup + 26);
    // Only the two low bits form the mode: a byte of 0x86 gives mode 2.
    state.networkMode = image.u8(state.panelSetup) & 3;
}

bool bindMainPlugin(const UploadCallbacks& callbacks, const UploadState& state) {
    DriverRun& run = CurrentRun();
    DriverRequest request{};
    request.kind = 2;
    request.protocol = request.protocolAgain = static_cast<BYTE>(state.protocol);
    // A host without a load callback is treated like a driver that failed to load.
    run.mainModule = callbacks.loadDriver ? callbacks.loadDriver(0, &request) : nullptr;
    if (!run.mainModule) {
        ShowPassError(CodecString(kMessageCantLoadDriver));
        return false;
    }
    // The module stays in the run when an export is missing; the caller's MainPlugin object gives
    // it back on the way out.
    if (!BindDriverExports(run.mainModule, run.exports)) {
        ShowPassError(CodecString(kMessageCantFindExport));
        return false;
    }
    return true;
}

// The only attached block whose failure ends the upload. callProxy and attachZeroBlock both reach
// their data through it, so it is in place before the first element is decoded.
bool attachSetupExtension(sPROJECT& project) {
    const VADDR block = AllocateForProject(setupext::kSize);
    if (!block) return false;
    BYTE* bytes = win32::resolve(block, setupext::kSize).data();
    std::memcpy(bytes, kSetupExtensionId, sizeof kSetupExtensionId);
    writeField<DWORD>(bytes, setupext::kMarker, 24);
    writeField<DWORD>(&project, project::kSetupBlock, block);
    return true;
}

void attachSecondProtocolBlock(sPROJECT& project) {
    const VADDR block = AllocateForProject(secondprotocol::kSize);
    if (!block) return;
    // selectOffNetwork loads the plug-in for node word 0x2000 by this byte, so the block starts
    // with protocol 1 until an element says otherwise.
    win32::resolve(block, secondprotocol::kSize)[secondprotocol::kProtocolBytes] = 1;
    writeField<DWORD>(&project, project::kSecondProtocol, block);
}

void attachZeroBlock(sPROJECT& project) {
    BYTE* extension = win32::resolve(projectDword(project, project::kSetupBlock), setupext::kSize).data();
    if (!extension) return;
    if (const VADDR block = AllocateForProject(kZeroBlockSize)) writeField<VADDR>(extension, setupext::kZeroBlock, block);
}

// The elements of the image, found through the head and the directory.
class Elements {
public:
    // `directory` 0: the image has none.
    Elements(const ImageView& image, DWORD directory)
        : image_(image), directory_(directory), directoryPresent_(directory != 0) {}
    bool directory() const { return directoryPresent_; }
    // A directory slot whose element lies in the image at a non-zero offset.
    bool slot(DWORD n, DWORD& linear) const {
        // The slot number is a byte offset into the directory, not an index; the slots used here
        // are multiples of three. Without the presence test, a directory position of 0 would make
        // this read a pointer from the head instead.
        return directoryPresent_ && image_.farPtr(directory_ + n, linear) && linear != 0;
    }
    // A slot whose element lies in the image, at whatever offset.
    bool slotInImage(DWORD n, DWORD& linear) const {
        // Unlike slot(), this accepts a pointer to offset 0, which the password timeout uses as a
        // value with a meaning of its own.
        return directoryPresent_ && image_.farPtr(directory_ + n, linear);
    }
    bool nearHead(DWORD field, DWORD& linear) const {
        // The out value is written even when the result is false, so callers may use it only after
        // a true result.
        linear = image_.u16(field);
        return linear != 0 && linear < image_.size();
    }
    bool farHead(DWORD field, DWORD& linear) const { return image_.farPtr(field, linear) && linear != 0; }

private:
    // Held by reference, so the view must outlive this object.
    const ImageView& image_;
    DWORD directory_;
    bool directoryPresent_;
};

void decodePasswordTimeout(sPROJECT& project, const ImageView& image, const Elements& elements) {
    DWORD at = 0;
    if (!elements.slotInImage(54, at)) return;
    // A pointer to offset 0 stands for the panel's default.
    if (at == 0) writeField<WORD>(&project, project::kPasswordTimeout, kDefaultPasswordTimeout);
    else DecodePasswordTimeout(project, image, at);
}

// The page text tables of kinds 1 and 2; a decoded second kind marks the
// project as a colour project.
void decodePageTextTables(sPROJECT& project, const ImageView& image, const Elements& elements) {
    DWORD at = 0;
    // The second kind is looked up only behind the first: an image with slot 60 but no slot 45
    // gets no page texts and no colour mark.
    if (!elements.slot(45, at)) return;
    DecodePageTexts(1, project, image, at);
    if (elements.slot(60, at) && DecodePageTexts(2, project, image, at))
        bytesOf(project)[project::kColourProject] |= 1;
}

// The alarm blocks, or the older message table when the image has none.
void decodeAlarms(sPROJECT& project, const ImageView& image, const Elements& elements) {
    DWORD at = 0;
    ResetAlarmOptions(project);
    // A result of 0 means the blocks settled the alarms. Any other result, or a missing slot,
    // falls through to the message table, and the options are then reset once more at the end.
    if (elements.slot(6, at) && DecodeAlarmBlocks(project, image, at) == 0) return;
    if (elements.nearHead(kHeadMessages, at)) DecodeMessageTable(project, image, at);
    ResetAlarmOptions(project);
}

// The picture block, and the bitmap table only behind it: the pictures'
// pixel sizes come from its cell size.
void decodePictures(sPROJECT& project, const ImageView& image, const Elements& elements) {
    DWORD at = 0;
    if (!elements.slot(42, at) || !DecodePictureBlock(project, image, at)) return;
    DWORD section = 0;
    // Slot 90 is the object section, and its byte 3 is the version that decodeElements also tests;
    // from version 3 on the bitmap table is read in its large form.
    const bool largeBitmapList = elements.slot(90, section) && image.u8(section + 3) > 2;
    if (elements.slot(51, at)) DecodeBitmapTable(project, image, at, largeBitmapList);
}

// The elements in the order the panel's project is rebuilt.
void decodeElements(sPROJECT& project, const ImageView& image, const ImageFrame& frame) {
    UploadState& state = CurrentUpload();
    const Elements elements(image, frame.directory);
    DWORD at = 0;
    // One variable carries the position from lookup to decoder throughout; each lookup overwrites
    // it, so a decoder has to follow its own lookup directly.
    if (elements.slot(114, at)) DecodeTransferSetup(project, image, at);
    // A project with the double-protocol flag was written in long-address
    // form; its value block is decoded late, but every address before it
    // was laid out long, so the form is on before the first one is read.
    if (elements.slot(117, at)) CurrentRun().longAddress = true;
    // Attached whether or not the image has the element, so the decoder below and the plug-in
    // selection can find the block.
    attachSecondProtocolBlock(project);
    if (elements.slot(123, at)) DecodeSecondProtocol(project, image, at);
    state.translationActive = false;
    // The table starts behind a 4-byte head and is taken only when all 256 entries lie in the
    // image; otherwise translation stays off.
    if (elements.slot(30, at) && image.has(at + 4, 256)) {
        std::memcpy(state.translation, image.at(at + 4, 256), 256);
        state.translationActive = true;
    }
    decodePictures(project, image, elements);
    // An absent element is passed on as a null pointer instead of skipping the call, so the
    // decoder itself deals with the absence. The node table, the panel info and the network block
    // work the same way.
    const bool languages = elements.slot(75, at);
    DecodeLanguageTable(project, image, languages ? &at : nullptr);
    if (elements.slot(93, at)) DecodeModemStrings(project, image, at);
    if (elements.nearHead(kHeadProjectInfo, at)) DecodeTitle(project, image, at);
    // IsNetworkProject tests this byte, and the choice between the two ways of selecting a plug-in
    // hangs on it.
    if (!elements.directory()) bytesOf(project)[project::kPanelNetwork] = 0;
    // Slot 0 wins when both slots are filled; the short circuit keeps the position of the first
    // hit.
    const bool nodeTable = elements.slot(0, at) || elements.slot(111, at);
    DecodeNetworkNodeTable(project, image, nodeTable ? &at : nullptr);
    if (elements.nearHead(kHeadPanelSetup, at)) DecodePanelSetupFirstHalf(project, image, at);
    // Addresses decoded later find their tags in it.
    if (elements.slot(57, at)) DecodeTagList(project, image, at);
    if (elements.nearHead(kHeadPanelSetup, at)) DecodePanelSetupSecondHalf(project, image, at);
    if (elements.nearHead(kHeadPasswords, at)) DecodePasswordTable(project, image, at);
    decodeAlarms(project, image, elements);
    if (elements.farHead(kHeadCharacterSet, at)) DecodeCharacterDefinitions(project, image, at);
    if (elements.farHead(kHeadByteStrings, at)) DecodeByteStrings(project, image, at);
    const bool panelInfo = elements.slot(120, at);
    DecodePanelInfo(project, image, panelInfo ? &at : nullptr);
    // The page count is set ahead of the object sections, well before the pages themselves are
    // decoded.
    if (elements.nearHead(kHeadPageTable, at)) project.pageCount = image.u16(at);
    // The page objects find their bindings in the list.
    if (elements.slot(159, at)) {
        DWORD textTable = 0;
        // A slot never succeeds with offset 0, so 0 can stand for "no text table" here.
        DecodeObjectBindingList(project, image, at, elements.slot(168, textTable) ? textTable : 0);
    }
    if (elements.slot(39, at)) DecodePageObjectSection(project, image, at);
    if (elements.slot(90, at)) {
        DWORD bindings = 0;
        // A failed lookup may still have written to the variable, so it is put back to 0, which
        // stands for no binding table.
        if (!elements.slot(165, bindings)) bindings = 0;
        // The head's version byte: 4 and above take the records of graphic
        // panels, 3 those of character-cell panels.
        const BYTE version = image.u8(at + 3);
        DWORD pictureBlock = 0;
        // Versions below 3 fall to the same decoder as the section in slot 39.
        if (version >= 4) UploadObjectSectionV4(project, image, at, bindings);
        else if (version == 3)
            UploadObjectSectionV3(project, image, at, elements.slot(42, pictureBlock) ? pictureBlock : 0, bindings);
        else DecodePageObjectSection(project, image, at);
    }
    if (elements.nearHead(kHeadPageTable, at)) DecodePages(project, image, at);
    if (elements.farHead(kHeadTextList, at)) DecodeTextList(project, image, at);
    DWORD pageTable = 0;
    // The recipe values are decoded only when the image has the page table too, since the decoder
    // is given both positions.
    if (elements.slot(12, at) && elements.nearHead(kHeadPageTable, pageTable)) DecodeRecipeValues(project, image, at, pageTable);
    const bool network = elements.slot(27, at);
    DecodeNetworkBlock(project, image, network ? &at : nullptr);
    if (elements.slot(96, at)) DecodeRecipeFieldIndex(project, image, at);
    if (elements.slot(81, at)) DecodeForthProgram(project, image, at);
    if (elements.slot(18, at)) DecodeExtraAreaRecord(project, image, at);
    if (elements.slot(21, at)) DecodeTransferJobs(project, image, at);
    if (elements.slot(24, at)) DecodeRecordTable16(project, image, at);
    if (elements.slot(66, at)) DecodeSetupWord(project, image, at);
    if (elements.slot(108, at)) DecodeStoredBlockA(project, image, at);
    if (elements.slot(141, at)) DecodeStoredBlockB(project, image, at);
    // The long-address form this element stands for was already switched on at the top; here only
    // the values are stored.
    if (elements.slot(117, at)) DecodeDoubleProtocolValues(project, image, at);
    decodePasswordTimeout(project, image, elements);
    if (elements.slot(9, at)) DecodeMacroDirectory(project, image, at);
    if (elements.slot(33, at)) ReadExtensionBlock(project, image, at);
    decodePageTextTables(project, image, elements);
    if (elements.slot(48, at)) DecodeSpecialPages(project, image, at);
    if (elements.slot(84, at)) ReadReportFolder(project, image, at);
    else CreateReportFolder(project);
    if (elements.slot(87, at)) DecodeUploadProtection(project, image, at);
    if (elements.slot(99, at)) ReadAreaMap(project, image, at);
    if (elements.slot(102, at)) ReadRecipeGroups(project, image, at);
    if (elements.slot(126, at)) DecodeStoredList(project, image, at, kStoredItemSize10);
    if (elements.slot(129, at)) DecodeStoredList(project, image, at, kStoredItemSize6);
    if (elements.slot(132, at)) DecodeNamedList(project, image, at);
    if (elements.slot(135, at)) DecodeNamedAddressList(project, image, at);
    if (elements.slot(138, at)) DecodeSchedulerElement(project, image, at);
    if (elements.slot(147, at)) DecodeSetupExtensionList(project, image, at);
    if (elements.slot(150, at)) DecodeAlarmAttributeSets(project, image, at);
    if (elements.slot(153, at)) DecodeAlarmIndex(project, image, at);
    // Runs whether or not the image has any alarm elements, and must come after the attribute sets
    // and the alarm index.
    FinishAlarmUpload(project);
    if (elements.slot(162, at)) DecodeListBlock(project, image, at);
    if (elements.slot(168, at)) DecodeTextTable(project, image, at);
    // Looks up the extension block through the project, and leaves the pointer unset when either
    // the lookup or the allocation fails.
    attachZeroBlock(project);
    if (elements.directory()) CopyHeadBytesToSetup(project, image);
}

}  // namespace

HGLOBAL DecodeProjectImage(sPROJECTREF reference, const void* callbackRecord, const BYTE* panelCapability) {
    UploadState& state = CurrentUpload();
    // The list of the pass's blocks keeps its room from one pass to the next.
    auto blocks = std::move(state.blocks);
    blocks.clear();
    // Everything left from an earlier upload goes here, so the panel capability and the callbacks
    // are set after this line.
    state = {};
    state.blocks = std::move(blocks);
    state.panelCapability = panelCapability;
    codecsupport::LockedReference locked(reference);
    if (!locked.valid()) return 0;
    ImageFrame frame;
    const FrameStatus status = ReadImageFrame(locked.bytes(), frame);
    if (FrameRefused(status)) return 0;
    // Refused frames have already left, so the question is put only for images that can be read
    // but did not pass as good.
    if (status != FrameStatus::Good && !askToContinue()) return 0;
    const auto* callbacks = static_cast<const UploadCallbacks*>(callbackRecord);
    if (!callbacks) return 0;
    const ImageView image(locked.bytes());
    state.callbacks = callbacks;
    // Must precede the driver run's setup below, which copies the network mode and the address
    // length from the state.
    readSetupValues(image, state);

    DriverRun& run = CurrentRun();
    run = {};
    run.loadDriver = callbacks->loadDriver;
    run.releaseDriver = callbacks->releaseDriver;
    run.loadDriverByProtocol = callbacks->loadDriverByProtocol;
    // This is the first of two sources of the long form; decodeElements also turns it on when slot
    // 117 is present.
    run.longAddress = state.networkMode != 0;
    run.addressLength = state.addressLength;
    // Declared before the load, so a plug-in that loads but lacks an export is released on that
    // return as well.
    MainPlugin plugin;
    if (!bindMainPlugin(*callbacks, state)) return 0;

    // GHND gives movable, zeroed memory: fields that no element fills stay 0, and the handle must
    // be locked before its bytes are used.
    const HGLOBAL handle = GlobalAlloc(GHND, kProjectSize);
    if (!handle) return 0;
    if (!GlobalLock(handle)) {
        GlobalFree(handle);
        return 0;
    }
    sPROJECT& project = *win32::resolveAs<sPROJECT>(handle);
    run.project = &project;
    if (!attachSetupExtension(project)) {
        GlobalUnlock(handle);
        GlobalFree(handle);
        return 0;
    }
    try {
        decodeElements(project, image, frame);
    } catch (...) {
        // Nothing of a project that failed halfway outlives the call.
        GlobalUnlock(handle);
        FreeDecodedProject(handle);
        throw;
    }
    GlobalUnlock(handle);
    // From here the blocks go with the returned project. The pass only forgets its list of them,
    // and frees nothing.
    state.blocks.clear();
    return handle;
}

}  // namespace saveget
