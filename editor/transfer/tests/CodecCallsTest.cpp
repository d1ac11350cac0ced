// The codec calls: the option and callback block as the editor fills it, the
// capability lookup, and a project encoded through the panel image codec
// with the reference plug-in and decoded back.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <span>
#include <utility>
#include <string>
#include <vector>

#include "ProjectRecordOffsets.h"
#include "sINTERNALPLCREC.h"
#include "sOBLISTREC.h"
#include "sPROJECT.h"
#include "sPROJECTEXT.h"
#include "testsupport/LoadedLibraries.h"
#include "testsupport/SyntheticProject.h"
#include "testsupport/TempFolder.h"
#include "transfer/CodecCalls.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "testsupport/FixedClock.h"

namespace {

using transfer::CapabilityNumbers;
using transfer::EncodeSettings;
using transfer::FirmwareVersion;

// Copies the block's raw bytes, so that the tests can check positions as well as named fields.
std::vector<BYTE> Bytes(const sCODECBLOCK& block) {
    const auto* bytes = reinterpret_cast<const BYTE*>(&block);
    return {bytes, bytes + sizeof block};
}

// The offset passes through CodecBlockAt before it indexes the bytes, so the tests name block
// offsets and not positions in the C++ struct.
BYTE At(const sCODECBLOCK& block, std::size_t offset) { return Bytes(block)[CodecBlockAt(offset)]; }

TEST(CodecBlockTest, WithoutIdentificationTheDefaultsAndTheOptionsApply) {
    EncodeSettings settings;
    settings.colourGraphics = true;
    settings.externalMemory = true;
    settings.downloadNewTags = true;
    settings.downloadTextObInfo = true;
    settings.downloadObFormatInfo = true;
    sMEMORYUSE use{};
    // The null identification makes the call fall back to its defaults, such as 60 and 255 at
    // offsets 13 and 14, where the next test finds the panel's bytes.
    sCODECBLOCK block = transfer::FillEncodeBlock(settings, nullptr, {4, 50, 0}, &use);
    EXPECT_EQ(At(block, 12), 1);
    EXPECT_EQ(At(block, 13), 60);
    EXPECT_EQ(At(block, 14), 255);
    EXPECT_EQ(At(block, 56), 80);
    EXPECT_EQ(At(block, 37), 0x02 | 0x08 | 0x10 | 0x40 | 0x80);
    EXPECT_EQ(At(block, 44), 0x01);
    // The memory use record is an output as well: the call notes the external memory setting in
    // it.
    EXPECT_EQ(use.externalMemory, 1);

    // "Disable Upload" takes away what only an upload reads.
    settings.disableUpload = true;
    settings.largeRecipeSupport = true;
    block = transfer::FillEncodeBlock(settings, nullptr, {4, 50, 0}, &use);
    EXPECT_EQ(At(block, 44), 0x02 | 0x04);
    // 0xC0 covers bits 0x40 and 0x80, the two that were set before uploads were disabled.
    EXPECT_EQ(At(block, 37) & 0xC0, 0);
    EXPECT_EQ(At(block, 37), 0x02 | 0x08 | 0x10);
}

TEST(CodecBlockTest, ThePanelsIdentificationGivesItsOwnBytes) {
    std::vector<BYTE> identification(0x40, 0);
    identification[0x2B] = 7;
    identification[0x2C] = 9;
    identification[0x21] = 2;     // colour panel
    identification[0x0F] = 0x70;  // external memory
    identification[0x2F] = 33;
    // Words are stored low byte first: 0x34 and 0x12 read as 0x1234.
    identification[0x1A] = 0x34;
    identification[0x1B] = 0x12;
    identification[0x32] = 0x78;
    identification[0x33] = 0x56;
    EncodeSettings settings;
    // Contradicts the colour byte of the identification above; the panel's own byte is expected to
    // decide.
    settings.colourGraphics = false;
    // The memory use record is optional and may be null.
    sCODECBLOCK block = transfer::FillEncodeBlock(settings, identification.data(), {4, 50, 0}, nullptr);
    EXPECT_EQ(At(block, 13), 7);
    EXPECT_EQ(At(block, 14), 9);
    EXPECT_EQ(At(block, 20), 33);
    EXPECT_EQ(block.recipeMemory, 0x1234);
    EXPECT_EQ(At(block, 37), 0x02 | 0x10);  // no report folder: byte 0x39 is 0
    settings.networkEnabled = true;
    // With the network enabled, the recipe memory comes from the word at 0x32 instead of the one
    // at 0x1A.
    block = transfer::FillEncodeBlock(settings, identification.data(), {4, 50, 0}, nullptr);
    EXPECT_EQ(block.recipeMemory, 0x5678);
}

TEST(PanelCapabilitiesTest, AVersionWithoutAKeyTakesTheLastKeyNotAboveIt) {
    testsupport::TempFolder folder;
    const std::string ini = folder.write("Pavimo32.ini",
                                         "[PanelCapabilities]\n4.50=1,2,3,4,5\n"
                                         "4.55=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\n4.70=6,7,8,9,10\n"
                                         "5=11,12,13,14,15\n5.10b=21,22,23,24,25\n")
                                .string();
    // "5" keeps the minor number of the key before it: it stands for 5.70.
    // The value of 4.55 does not parse (more numbers than a version has):
    // 4.60 skips it for 4.50.
    struct Case {
        const char* version;
        LONG first;
    };
    // Keys are taken in file order, so 5.70 gets the row of 5.10b, the last key not above it,
    // although "5" stands for 5.70. "5.5" has minor number 5, which is below 10, and falls back to
    // 4.70. A letter ranks versions too: 5.10a lies below 5.10b and 5.10c above it. 3.0 is below
    // every key and gets the first row.
    for (const Case& test : std::vector<Case>{{"4.50", 1}, {"4.60", 1}, {"4.70", 6}, {"4.99", 6}, {"5.5", 6},
                                              {"5.70", 21}, {"5.10a", 6}, {"5.10c", 21}, {"3.0", 1}}) {
        SCOPED_TRACE(test.version);
        // Zeroed in each round, so a value left from the previous version cannot satisfy the
        // checks.
        CapabilityNumbers numbers{};
        EXPECT_TRUE(transfer::LookupPanelCapabilities(ini, test.version, numbers));
        EXPECT_EQ(numbers[0], test.first);
        // The rows used here count upwards by one, so the fifth number confirms that the same row
        // was read through to its end.
        EXPECT_EQ(numbers[4], test.first + 4);
    }
    // The capability numbers reach the block; without the section all are 0
    // and the recipe memory follows capability 3.
    EncodeSettings settings;
    settings.iniFile = ini;
    // Version 4.60 resolves to the 4.50 row, 1 to 5. Numbers 1, 2, 4 and 5 show up in the block
    // directly, while the third shows only through the recipe memory.
    sCODECBLOCK block = transfer::FillEncodeBlock(settings, nullptr, {4, 60, 0}, nullptr);
    EXPECT_EQ(At(block, 18), 1);
    EXPECT_EQ(At(block, 19), 2);
    // The same offset held the panel's byte 0x2F in the test with an identification.
    EXPECT_EQ(At(block, 20), 4);
    EXPECT_EQ(block.capability5, 5);
    EXPECT_EQ(block.recipeMemory, 0x4000);
    settings.iniFile = (folder.path() / "missing.ini").string();
    CapabilityNumbers none{};
    // False reports that the section was not found, and the block built from the same settings
    // then has zeros.
    EXPECT_FALSE(transfer::LookupPanelCapabilities(settings.iniFile, "4.50", none));
    block = transfer::FillEncodeBlock(settings, nullptr, {4, 60, 0}, nullptr);
    EXPECT_EQ(block.recipeMemory, 0);
    EXPECT_EQ(At(block, 18), 0);
}

// The codec asks for the project's plug-in: the reference plug-in here.
HMODULE LoadReference(DWORD, DriverRequest*) { return LoadLibrary("P32MPLC014.dll"); }
void Release(HMODULE module) {
    // A null handle is accepted, so the release callback can also follow a load that failed.
    if (module != nullptr) FreeLibrary(module);
}
// Answers every request for a plug-in by protocol with "none", which leaves the reference plug-in
// as the only one supplied.
HMODULE NoOtherPlugin(WORD, sPROJECT*, WORD, uPLCSETUP*, WORD, HMODULE) { return nullptr; }

// Loads the codec and builds a synthetic 12-page project for each test. The encode and decode
// settings share the plug-in callbacks and the environment buffer, and tests change single
// settings before they call Encode or Upload.
class CodecRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The codec allocates through the application's allocator.
        codec_ = testsupport::loadWithApplicationAllocator("P32SAVEGET.dll");
        // A fatal failure here ends SetUp with the project handle still 0.
        ASSERT_NE(codec_, nullptr);
        testsupport::SyntheticProjectSpec spec;
        spec.pages = 12;
        spec.languages = 1;
        spec.referenceAddresses = true;
        project = testsupport::BuildSyntheticProject(spec);
        settings.loadDriver = &LoadReference;
        settings.releaseDriver = &Release;
        settings.loadDriverByProtocol = &NoOtherPlugin;
        // Both settings keep a bare pointer into this vector, so it must not be resized or
        // replaced after SetUp.
        settings.environment = environment.data();
        decode.loadDriver = &LoadReference;
        decode.releaseDriver = &Release;
        decode.loadDriverByProtocol = &NoOtherPlugin;
        decode.environment = environment.data();
        decode.releaseProject = &testsupport::ReleaseProject;
        // Only the decoding side collects messages by default; a test that expects one from the
        // encoding sets its own callback.
        decode.showMessage = [this](const char* text) { messages.emplace_back(text); };
    }
    void TearDown() override {
        // Both handles are checked because TearDown also runs after a SetUp that stopped early.
        if (project) testsupport::ReleaseProject(project);
        if (codec_) FreeLibrary(codec_);
    }

    // Decodes a copy of the image and returns the project's handle, or 0 when the decoding is
    // refused. The copy is freed here in either case; the caller has to release a nonzero result
    // with ReleaseProject.
    HGLOBAL Upload(const std::vector<BYTE>& image) {
        const HGLOBAL block = win32::globalCopy(image);
        transfer::DecodeResult result;
        const HGLOBAL decoded = transfer::DecodePanelImage({block, 0, 0}, nullptr, nullptr, 0, 0, result,
                                                           LoadLibrary(transfer::kPanelImageCodec), decode);
        GlobalFree(block);
        return decoded;
    }

    // Returns the image as plain bytes, with an empty vector standing for failure. The codec's
    // block is freed here, so callers hold nothing but the copy.
    std::vector<BYTE> Encode(HGLOBAL source, sMEMORYUSE* use) {
        HGLOBAL image = 0;
        const LONG size = transfer::EncodePanelImage({source, 0, 0}, &image, nullptr, nullptr, false, {4, 50, 0}, use,
                                                     settings);
        std::vector<BYTE> bytes;
        // Both are checked: a size that is not positive signals failure, and without a handle
        // there is nothing to copy.
        if (size > 0 && image != 0) {
            const auto held = win32::resolve(image, static_cast<std::size_t>(size));
            bytes.assign(held.begin(), held.end());
        }
        if (image != 0) GlobalFree(image);
        return bytes;
    }

    HMODULE codec_ = nullptr;
    HGLOBAL project = 0;
    std::vector<BYTE> environment = std::vector<BYTE>(512, 0);
    EncodeSettings settings;
    transfer::DecodeSettings decode;
    std::vector<std::string> messages;
};

TEST_F(CodecRoundTripTest, AProjectEncodesThroughTheCodecAndComesBack) {
    sMEMORYUSE use{};
    use.firmwareType = 5;
    const std::vector<BYTE> image = Encode(project, &use);
    ASSERT_FALSE(image.empty());
    // The record reports the size of the very image that was returned.
    EXPECT_EQ(use.imageSize, image.size());
    EXPECT_GT(use.countedImageSize, 0u);
    EXPECT_EQ(use.firmwareType, 5) << "set by the editor after the codec cleared the record";
    EXPECT_EQ(use.flags, 0u);

    const HGLOBAL decoded = Upload(image);
    ASSERT_NE(decoded, 0u);
    const auto* original = win32::resolveAs<sPROJECT>(project);
    const auto* back = win32::resolveAs<sPROJECT>(decoded);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->pageCount, original->pageCount);
    // The uploaded project can go to the panel again.
    EXPECT_FALSE(Encode(decoded, nullptr).empty());
    testsupport::ReleaseProject(decoded);
    EXPECT_TRUE(messages.empty());
}

TEST_F(CodecRoundTripTest, AProtectedImageOpensOnlyWithItsPassword) {
    auto* root = reinterpret_cast<BYTE*>(win32::resolveAs<sPROJECT>(project));
    // Written into the project record before encoding, so that the image carries the password.
    std::memcpy(root + projectrecord::kUploadPassword, "s3cret", 6);
    const std::vector<BYTE> image = Encode(project, nullptr);
    ASSERT_FALSE(image.empty());

    // The same letters in upper case: the comparison is case-sensitive.
    decode.askUploadPassword = [] { return std::optional<std::string>("S3CRET"); };
    EXPECT_EQ(Upload(image), 0u);
    EXPECT_EQ(messages, std::vector<std::string>{"Invalid password for project upload!"});
    // Messages pile up over several uploads, so they are cleared before each new expectation.
    messages.clear();
    decode.askUploadPassword = [] { return std::optional<std::string>(); };  // cancelled
    EXPECT_EQ(Upload(image), 0u);
    // Cancelling the question also yields no project and one message, just like a wrong password.
    EXPECT_EQ(messages.size(), 1u);

    messages.clear();
    decode.askUploadPassword = [] { return std::optional<std::string>("s3cret"); };
    const HGLOBAL decoded = Upload(image);
    ASSERT_NE(decoded, 0u);
    EXPECT_TRUE(messages.empty());
    testsupport::ReleaseProject(decoded);
}

TEST_F(CodecRoundTripTest, TooManyInternalVariablesStopTheEncoding) {
    settings.internalVariables = 100;
    // SetUp gives only the decode settings a message callback, so the encoding needs one here.
    settings.showMessage = [this](const char* text) { messages.emplace_back(text); };
    HGLOBAL image = 0;
    EXPECT_EQ(transfer::EncodePanelImage({project, 0, 0}, &image, nullptr, nullptr, false, {4, 50, 0}, nullptr, settings),
              -1);
    // A refused encoding leaves the image handle at 0, so there is nothing to free.
    EXPECT_EQ(image, 0u);
    EXPECT_EQ(messages, std::vector<std::string>{"Can't save project due to too many Internal variables defined"});
    // This setting lifts the limit: the same 100 variables now encode.
    settings.manyInternalVariables = true;
    EXPECT_FALSE(Encode(project, nullptr).empty());
}

}  // namespace

namespace {

TEST_F(CodecRoundTripTest, ALargeRecipePanelsRecipeBlockCarriesTheEncodingDate) {
    settings.largeRecipeSupport = true;
    HGLOBAL image = 0;
    HGLOBAL recipes = 0;
    // The clock is fixed so that the date bytes can be compared exactly. Each value differs from
    // zero, so a field that was not written would show.
    const testsupport::FixedClock clock{2026, 12, 31, 23, 59, 59};
    ASSERT_GT(transfer::EncodePanelImage({project, 0, 0}, &image, &recipes, nullptr, false, {4, 50, 0}, nullptr, settings),
              0);
    const auto block = win32::resolve(recipes, 12);
    ASSERT_FALSE(block.empty()) << "the codec gives the recipe defaults a block of their own";
    // The first five bytes stay zero and the date starts at byte 5.
    EXPECT_EQ(std::vector<BYTE>(block.begin(), block.begin() + 5), std::vector<BYTE>(5, 0));
    // The order is seconds, minutes, hours, day, month, then the year low byte first: 2026 is
    // 0x07EA, giving 0xEA, 0x07.
    EXPECT_EQ(std::vector<BYTE>(block.begin() + 5, block.begin() + 12), (std::vector<BYTE>{59, 59, 23, 31, 12, 0xEA, 0x07}));
    GlobalFree(image);
    // The recipe block is a second handle, which the caller frees separately from the image.
    GlobalFree(recipes);
}

}  // namespace

namespace {

// ---- the deferred items around an encoding ---------------------------------

// A project folder whose shared list and page entries hold small records:
// kind 7 items with an owner key, and items of another kind.
class DeferredItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The project is a plain member without a codec behind it, so the extension folder has to
        // be flagged and attached by hand.
        project.extensionFlags = PROJECTEXT_PRESENT_MASK;
        project.extension = win32::heapCalloc(sizeof(sPROJECTEXT));
        folder = win32::resolveAs<sPROJECTEXT>(project.extension);
        // Marker 4 is what makes the folder count; with 0 the gathering ignores it, as a later
        // test checks.
        folder->marker = 4;
    }
    void TearDown() override {
        // Records are freed before the lists that name them, and the folder last, because
        // Entries() and the shared list are reached through it.
        for (VADDR item : items) win32::heapFree(item);
        for (const sOBLISTREC& entry : Entries()) win32::heapFree(entry.records);
        win32::heapFree(folder->pageLists);
        // The shared list may not exist: some tests never make one, and the gathering is expected
        // not to create it when it skips the folder.
        if (auto* shared = win32::resolveAs<sOBLISTREC>(folder->trendBuffers)) win32::heapFree(shared->records);
        win32::heapFree(folder->trendBuffers);
        win32::heapFree(project.extension);
    }

    // An item of `kind` with owner key `key`, named by its address.
    VADDR Item(BYTE kind, DWORD key) {
        // Items are 1031 bytes long, with the kind at byte 0 and the four-byte owner key at byte
        // 1011. The key is the page index plus one; 0 means that no page owns the item.
        const VADDR item = win32::heapCalloc(1031);
        auto bytes = win32::resolve(item, 1031);
        bytes[0] = kind;
        // Offset 1011 is not aligned for a DWORD, so the key is copied instead of accessed through
        // a pointer.
        std::memcpy(bytes.data() + 1011, &key, sizeof key);
        items.push_back(item);
        return item;
    }
    static void Fill(sOBLISTREC& list, const std::vector<VADDR>& content) {
        // The count and the array are set together, and an empty list has no array at all.
        // Spreading and gathering check one against the other.
        list.count = static_cast<WORD>(content.size());
        list.records = content.empty() ? 0 : win32::heapCalloc(content.size() * sizeof(VADDR));
        if (!content.empty()) std::memcpy(win32::resolve(list.records).data(), content.data(), content.size() * sizeof(VADDR));
    }
    void Shared(const std::vector<VADDR>& content) {
        folder->trendBuffers = win32::heapCalloc(sizeof(sOBLISTREC));
        Fill(*win32::resolveAs<sOBLISTREC>(folder->trendBuffers), content);
    }
    // Page entries with their page index and items.
    void Pages(const std::vector<std::pair<WORD, std::vector<VADDR>>>& pages) {
        // The count must be set before Entries() is called below, since it determines the length
        // of the span.
        folder->pageListCount = static_cast<WORD>(pages.size());
        folder->pageLists = win32::heapCalloc(pages.size() * sizeof(sOBLISTREC));
        for (std::size_t i = 0; i < pages.size(); ++i) {
            sOBLISTREC& entry = Entries()[i];
            entry.kind = OBLIST_KIND_PAGE;
            entry.pageIndex = pages[i].first;
            Fill(entry, pages[i].second);
        }
    }
    std::span<sOBLISTREC> Entries() {
        auto bytes = win32::resolve(folder->pageLists, std::size_t{folder->pageListCount} * sizeof(sOBLISTREC));
        // An array that does not resolve gives an empty span, so loops over the entries do
        // nothing.
        return {reinterpret_cast<sOBLISTREC*>(bytes.data()), bytes.empty() ? 0u : folder->pageListCount};
    }
    static std::vector<VADDR> Content(const sOBLISTREC& list) {
        std::vector<VADDR> content(list.count);
        if (list.count) std::memcpy(content.data(), win32::resolve(list.records).data(), list.count * sizeof(VADDR));
        return content;
    }
    std::vector<VADDR> SharedContent() { return Content(*win32::resolveAs<sOBLISTREC>(folder->trendBuffers)); }
    static DWORD Key(VADDR item) {
        DWORD key = 0;
        std::memcpy(&key, win32::resolve(item).data() + 1011, sizeof key);
        return key;
    }

    sPROJECT project{};
    sPROJECTEXT* folder = nullptr;
    std::vector<VADDR> items;
};

TEST_F(DeferredItemsTest, PageItemsGoToTheirPageForTheEncodingAndComeBackAfter) {
    // Keys 1 and 2 belong to page indexes 0 and 1. Key 0 marks an item without a page, and key 9
    // names a page that has no entry here.
    const VADDR global = Item(7, 0), second = Item(7, 2), first = Item(7, 1), secondToo = Item(7, 2);
    const VADDR cell = Item(1, 0), orphan = Item(7, 9);
    Shared({global, second, first, secondToo, orphan});
    Pages({{0, {cell}}, {1, {}}});

    transfer::SpreadDeferredItems(project);
    // The spread item is appended behind what the page already holds.
    EXPECT_EQ(Content(Entries()[0]), (std::vector<VADDR>{cell, first}));
    EXPECT_EQ(Content(Entries()[1]), (std::vector<VADDR>{second, secondToo}));
    EXPECT_EQ(SharedContent(), (std::vector<VADDR>{global, orphan})) << "the rest keeps its order";

    transfer::GatherDeferredItems(project);
    // The cell is of kind 1, so the gathering leaves it on the page.
    EXPECT_EQ(Content(Entries()[0]), std::vector<VADDR>{cell});
    EXPECT_TRUE(Content(Entries()[1]).empty());
    // Gathered items are appended in page order, not put back where they were: first now precedes
    // second, although it followed it at the start.
    EXPECT_EQ(SharedContent(), (std::vector<VADDR>{global, orphan, first, second, secondToo}));
    // The round trip must leave the keys as they were, otherwise the next spreading would send
    // items to other pages.
    for (const auto& [item, key] : std::vector<std::pair<VADDR, DWORD>>{{first, 1}, {second, 2}, {secondToo, 2}, {global, 0}})
        EXPECT_EQ(Key(item), key);
}

TEST_F(DeferredItemsTest, TheGatheringMakesTheSharedListAndKeysThePageItems) {
    const VADDR buffer = Item(7, 0), cell = Item(2, 0);
    // The page holds a buffer whose key is still 0 and there is no shared list, so the gathering
    // has to supply both.
    Pages({{4, {buffer, cell}}});
    transfer::GatherDeferredItems(project);
    EXPECT_EQ(SharedContent(), std::vector<VADDR>{buffer});
    // Page index 4 gives owner key 5, taken from the entry the item was found in.
    EXPECT_EQ(Key(buffer), 5u);
    EXPECT_EQ(Content(Entries()[0]), std::vector<VADDR>{cell});
}

TEST_F(DeferredItemsTest, AFolderWithoutItsMarkerOrWithACountPastItsArrayIsLeftAlone) {
    const VADDR buffer = Item(7, 1);
    Pages({{0, {buffer}}});
    folder->marker = 0;
    transfer::GatherDeferredItems(project);
    // With the wrong marker not even an empty shared list is created.
    EXPECT_EQ(VADDR{folder->trendBuffers}, 0u);
    EXPECT_EQ(Content(Entries()[0]), std::vector<VADDR>{buffer});

    // A shared list that claims more items than its array holds.
    folder->marker = 4;
    Shared({Item(7, 1)});
    // The array has room for one item. A count of 40 does not fit it, so the list must not be
    // walked.
    win32::resolveAs<sOBLISTREC>(folder->trendBuffers)->count = 40;
    transfer::SpreadDeferredItems(project);
    transfer::GatherDeferredItems(project);
    // This covers both directions: spreading would have added the shared item with key 1 to this
    // page, and gathering would have taken the buffer away.
    EXPECT_EQ(Content(Entries()[0]), std::vector<VADDR>{buffer});
    win32::resolveAs<sOBLISTREC>(folder->trendBuffers)->count = 1;
}

// ---- the internal controller of a decoded image ----------------------------

sINTERNALPLCREC* InternalRecord(const sPROJECT& project) {
    VADDR record = 0;
    // The record's address is kept as four bytes at offset 20 of the setup block; 0 there means no
    // record and gives a null pointer.
    std::memcpy(&record, win32::resolve(project.setupBlock + 20, 4).data(), sizeof record);
    return win32::resolveAs<sINTERNALPLCREC>(record);
}

// Each row states the project's protocol, the record it starts with, and what is expected in the
// record and at the proxy. Protocol 107 is the one that gets a record, and only while the
// controller is enabled. A new record has runtime 89.
TEST(DecodedInternalControllerTest, TheProjectGetsItsRecordAndTheProxyItsRuntime) {
    const struct {
        const char* name;
        bool enabled;
        WORD protocol;
        WORD existing;  // the runtime of a record the project has, 0 for none
        bool recordAfter;
        std::vector<WORD> proxied;
        BYTE byte5, byte6;
    } cases[] = {
        {"a new record for runtime 89", true, 107, 0, true, {89}, 1, 0},
        {"a record of runtime 175 is kept", true, 107, 175, true, {175}, 0, 9},
        {"a record of runtime 89 is marked", true, 107, 89, true, {89}, 1, 0},
        {"the manager has it disabled", false, 107, 0, false, {}, 0, 0},
        {"another protocol", true, 30, 0, false, {}, 0, 0},
    };
    for (const auto& c : cases) {
        sPROJECT project{};
        std::memcpy(reinterpret_cast<BYTE*>(&project) + projectrecord::kProtocolNumber, &c.protocol, sizeof c.protocol);
        // GHND zeroes the block, so offset 20 reads as "no record" until the test stores an
        // address there.
        project.setupBlock = GlobalAlloc(GHND, 420);
        if (c.existing != 0) {
            const VADDR record = win32::heapCalloc(sizeof(sINTERNALPLCREC));
            auto* held = win32::resolveAs<sINTERNALPLCREC>(record);
            held->size = 68;
            held->choice = c.existing;
            // A planted value that shows whether byte 6 was rewritten: for runtime 89 it turns
            // from 9 into 0, for runtime 175 it stays 9.
            reinterpret_cast<BYTE*>(held)[6] = 9;
            std::memcpy(win32::resolve(project.setupBlock + 20, 4).data(), &record, sizeof record);
        }
        transfer::DecodeSettings settings;
        settings.internalControllerEnabled = c.enabled;
        std::vector<WORD> proxied;
        settings.proxyInternalController = [&proxied](WORD runtime) { proxied.push_back(runtime); };
        // True is expected even where no record is made: a disabled controller or another protocol
        // is not a failure.
        EXPECT_TRUE(transfer::PrepareDecodedInternalController(project, settings)) << c.name;
        const sINTERNALPLCREC* record = InternalRecord(project);
        EXPECT_EQ(record != nullptr, c.recordAfter) << c.name;
        // The proxy must be called once with the record's runtime, or not at all.
        EXPECT_EQ(proxied, c.proxied) << c.name;
        if (record != nullptr) {
            EXPECT_EQ(WORD{record->size}, 68) << c.name;
            const auto* bytes = reinterpret_cast<const BYTE*>(record);
            EXPECT_EQ(bytes[5], c.byte5) << c.name;
            EXPECT_EQ(bytes[6], c.byte6) << c.name;
            // The setup block holds only the address, so the record is freed on its own before the
            // block.
            win32::heapFree(win32::addressOf(record));
        }
        GlobalFree(project.setupBlock);
    }
}

TEST(DecodedInternalControllerTest, AProjectWithoutSetupBlockKeepsNoRecord) {
    sPROJECT project{};
    const WORD protocol = 107;
    std::memcpy(reinterpret_cast<BYTE*>(&project) + projectrecord::kProtocolNumber, &protocol, sizeof protocol);
    transfer::DecodeSettings settings;
    settings.internalControllerEnabled = true;
    bool proxied = false;
    settings.proxyInternalController = [&proxied](WORD) { proxied = true; };
    // The record's address has no place to go without a setup block. That is reported as false,
    // and the proxy must not be started for a record the project does not have.
    EXPECT_FALSE(transfer::PrepareDecodedInternalController(project, settings));
    EXPECT_FALSE(proxied);
}

}  // namespace

namespace {

// The kind 7 items of a project's page entries and its shared list.
struct DeferredPlaces {
    std::vector<std::pair<WORD, DWORD>> pageItems;  // (page index, owner key)
    std::vector<DWORD> sharedKeys;
};

// Reads the extension folder independently of the code under test, so the same check works on a
// project before, during and after an encoding and on a decoded one.
DeferredPlaces DeferredItemsOf(const sPROJECT& project) {
    DeferredPlaces places;
    const auto* folder = win32::resolveAs<sPROJECTEXT>(project.extension);
    if (folder == nullptr) return places;
    auto keyOf = [](VADDR item, std::optional<DWORD>& key) {
        const auto bytes = win32::resolve(item, 1015);
        // Leaves the key unset for an item that does not resolve or is of another kind, which the
        // caller then skips.
        if (bytes.empty() || bytes[0] != 7) return;
        DWORD value = 0;
        std::memcpy(&value, bytes.data() + 1011, sizeof value);
        key = value;
    };
    auto each = [&](const sOBLISTREC& list, auto visit) {
        const auto array = win32::resolve(list.records, std::size_t{list.count} * sizeof(VADDR));
        // The array is resolved for the full count, so a list whose count exceeds its array is
        // passed over as a whole.
        for (std::size_t i = 0; i < list.count && !array.empty(); ++i) {
            VADDR item = 0;
            std::memcpy(&item, array.data() + i * sizeof item, sizeof item);
            std::optional<DWORD> key;
            keyOf(item, key);
            if (key) visit(*key);
        }
    };
    const auto entries = win32::resolve(folder->pageLists, std::size_t{folder->pageListCount} * sizeof(sOBLISTREC));
    for (std::size_t i = 0; i < folder->pageListCount && !entries.empty(); ++i) {
        sOBLISTREC entry;
        std::memcpy(&entry, entries.data() + i * sizeof entry, sizeof entry);
        // The page index comes from the entry, not from the key, so the two can be checked
        // separately.
        each(entry, [&](DWORD key) { places.pageItems.emplace_back(entry.pageIndex, key); });
    }
    // A project without a shared list simply yields no shared keys.
    if (const auto* shared = win32::resolveAs<sOBLISTREC>(folder->trendBuffers))
        each(*shared, [&](DWORD key) { places.sharedKeys.push_back(key); });
    return places;
}

TEST_F(CodecRoundTripTest, APageTrendBufferReachesThePanelInItsPageAndTheProjectKeepsItShared) {
    auto* root = win32::resolveAs<sPROJECT>(project);
    root->extensionFlags |= 0x01;
    root->extension = win32::heapCalloc(sizeof(sPROJECTEXT));
    auto* folder = win32::resolveAs<sPROJECTEXT>(root->extension);
    folder->layout = PROJECTEXT_LAYOUT_OBJECT_LISTS;
    folder->marker = 4;
    folder->pageListCount = 1;
    folder->totalLists = 1;
    // The allocation is zeroed, so the entry's page index is 0 and its own list is empty; only the
    // kind has to be set.
    folder->pageLists = win32::heapCalloc(sizeof(sOBLISTREC));
    auto* entry = win32::resolveAs<sOBLISTREC>(folder->pageLists);
    entry->kind = OBLIST_KIND_PAGE;
    folder->trendBuffers = win32::heapCalloc(sizeof(sOBLISTREC));
    auto* shared = win32::resolveAs<sOBLISTREC>(folder->trendBuffers);
    shared->count = 1;
    shared->records = win32::heapCalloc(sizeof(VADDR));
    const VADDR buffer = win32::heapCalloc(1031);
    win32::resolve(buffer)[0] = 7;
    // Owner key 1 means page index 0, the single page entry made above.
    const DWORD page1 = 1;
    std::memcpy(win32::resolve(buffer).data() + 1011, &page1, sizeof page1);
    std::memcpy(win32::resolve(shared->records).data(), &buffer, sizeof buffer);

    int doubleProtocolFiles = 0;
    // Runs inside the encoding, after the items were spread and before the codec, so it can see
    // the project in its temporary state.
    settings.prepareDoubleProtocolFiles = [&](sPROJECT& held) {
        ++doubleProtocolFiles;
        // The codec is still to run: the buffer is on its page already.
        EXPECT_EQ(DeferredItemsOf(held).pageItems.size(), 1u);
    };
    const std::vector<BYTE> image = Encode(project, nullptr);
    ASSERT_FALSE(image.empty());
    // The encoding works on this same project and undoes the spreading afterwards, so the original
    // pointer is inspected and not a copy.
    const DeferredPlaces after = DeferredItemsOf(*root);
    EXPECT_TRUE(after.pageItems.empty());
    EXPECT_EQ(doubleProtocolFiles, 1) << "made once, before the codec ran";
    EXPECT_EQ(after.sharedKeys, std::vector<DWORD>{1}) << "the project holds the buffer as before";

    const HGLOBAL decoded = Upload(image);
    ASSERT_NE(decoded, 0u);
    // The image was taken while the buffer was on its page, so that is where the decoded project
    // has it.
    const DeferredPlaces panel = DeferredItemsOf(*win32::resolveAs<sPROJECT>(decoded));
    // (The owner key of a decoded buffer is the codec's.)
    ASSERT_EQ(panel.pageItems.size(), 1u) << "the panel found it on its page";
    // Only the page index is compared, because the key in a decoded project need not match the one
    // that was encoded.
    EXPECT_EQ(panel.pageItems[0].first, 0);
    testsupport::ReleaseProject(decoded);
}

}  // namespace

namespace {

TEST_F(CodecRoundTripTest, AnImageOfTheInternalControllerComesBackWithItsRecord) {
    const std::vector<BYTE> image = Encode(project, nullptr);
    ASSERT_FALSE(image.empty());
    // The codec takes the protocol from the plug-in it ran; the drivers'
    // adjustment of the loaded project names the internal controller here,
    // as the internal controller's plug-in does.
    decode.adjustProject = [](HGLOBAL loaded) {
        const WORD internal = 107;
        std::memcpy(win32::resolve(loaded).data() + projectrecord::kProtocolNumber, &internal, sizeof internal);
    };
    decode.internalControllerEnabled = true;
    std::vector<WORD> proxied;
    decode.proxyInternalController = [&proxied](WORD runtime) { proxied.push_back(runtime); };
    const HGLOBAL decoded = Upload(image);
    ASSERT_NE(decoded, 0u);
    const sINTERNALPLCREC* record = InternalRecord(*win32::resolveAs<sPROJECT>(decoded));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(WORD{record->size}, 68);
    // The synthetic project brings no internal record of its own, so the decoding creates one with
    // runtime 89 and byte 5 set, as in the first row of the table test.
    EXPECT_EQ(WORD{record->choice}, 89);
    EXPECT_EQ(reinterpret_cast<const BYTE*>(record)[5], 1);
    // The proxy is started once for the whole decoding, with the runtime of the new record.
    EXPECT_EQ(proxied, std::vector<WORD>{89});
    testsupport::ReleaseProject(decoded);
}

}  // namespace
