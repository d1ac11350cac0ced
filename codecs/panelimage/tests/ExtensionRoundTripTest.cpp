// The plug-in extension block through a framework plug-in: the reference
// plug-in's test build with the extension query of ordinal 75 writes it,
// an upload through it rebuilds the record, and the rebuilt project gives
// the image it came from; the reference plug-in itself has no query.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "PageFixtures.h"
#include "SyntheticImages.h"

namespace savegettest {
namespace {

constexpr DWORD kExtensionSlot = 33;

class ExtensionRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(codec.saveProject, nullptr);
        project.setTitle("Extension");
        project.addPanelInfo(2, 5, 0);
        project.project().targetSetup.projectMemory = 4;
        AddExtensionRecord(project.handle());
    }
    std::vector<BYTE> encode(sPROJECTREF reference, const char* plugin) {
        SaveCallbacks callbacks = callbacksFor(plugin);
        HGLOBAL image = 0, defaults = 0;
        if (codec.saveProject(reference, &image, &defaults, &callbacks, capability) <= 0 || !image) return {};
        if (defaults) GlobalFree(defaults);
        std::vector<BYTE> bytes = blockBytes(image);
        GlobalFree(image);
        return WithoutEncodingTime(bytes);
    }
    HGLOBAL upload(const std::vector<BYTE>& image, const char* plugin) {
        const HGLOBAL block = GlobalAlloc(GHND, image.size());
        std::memcpy(win32::resolve(block, image.size()).data(), image.data(), image.size());
        const saveget::UploadCallbacks callbacks = uploadCallbacksFor(plugin);
        const HGLOBAL decoded = codec.getProject({block, 0, 0}, &callbacks, capability);
        GlobalFree(block);
        return decoded;
    }
    static std::vector<BYTE> record(HGLOBAL project) {
        const BYTE* p = static_cast<const BYTE*>(GlobalLock(project));
        HGLOBAL handle = 0;
        std::memcpy(&handle, p + 615, 4);
        const bool flagged = p[613] != 0;
        GlobalUnlock(project);
        return flagged && handle ? blockBytes(handle) : std::vector<BYTE>{};
    }
    Codec codec;
    TestProject project;
    BYTE capability[200] = {};
};

TEST_F(ExtensionRoundTrip, TheRecordComesBackAndGivesTheImageItCameFrom) {
    MessageLog log;
    const std::vector<BYTE> first = encode(project.reference(), kExtensionPlugin);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(encode(project.reference(), kExtensionPlugin), first);  // one project, one image
    const DWORD element = DirectorySlot(first, kExtensionSlot);
    ASSERT_NE(element, 0u);
    EXPECT_EQ(U16(first, element + 68 + 4), 3);  // P: two pairs in group 0, one in group 1

    const HGLOBAL decoded = upload(first, kExtensionPlugin);
    ASSERT_NE(decoded, 0u);
    const std::vector<BYTE> original = record(project.handle()), back = record(decoded);
    ASSERT_EQ(back.size(), original.size());
    // The head but for the communication record, and every group and item
    // with its two reference blocks. An upload knows a reference by its size
    // code alone: a word comes back in the plug-in's word format for the
    // image's pair (13), and the extension's reference of a bit pair as a bit.
    std::vector<BYTE> expected = original;
    constexpr std::size_t kFormat = 3, kB = 2, kA = 34;
    const std::size_t group0 = 208 + 12, group1 = group0 + 2 * 66 + 12;
    for (const std::size_t word : {group0 + kB, group0 + kA, group1 + kA, group1 + 66 + kB, group1 + 66 + kA})
        expected[word + kFormat] = 13;
    expected[group0 + 66 + kB + kFormat] = 1;
    EXPECT_EQ(std::vector<BYTE>(back.begin(), back.begin() + 8), std::vector<BYTE>(expected.begin(), expected.begin() + 8));
    EXPECT_EQ(std::vector<BYTE>(back.begin() + 72, back.end()), std::vector<BYTE>(expected.begin() + 72, expected.end()));
    EXPECT_EQ(encode({decoded, 0, 0}, kExtensionPlugin), first);
    GlobalFree(decoded);
    for (const auto& box : log.boxes) ADD_FAILURE() << box.text;
}

TEST_F(ExtensionRoundTrip, APluginWithoutTheQueryNeitherWritesNorReadsTheBlock) {
    MessageLog log;
    const std::vector<BYTE> plain = encode(project.reference(), "P32MPLC014.dll");
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(DirectorySlot(plain, kExtensionSlot), 0u);
    const std::vector<BYTE> image = encode(project.reference(), kExtensionPlugin);
    const HGLOBAL decoded = upload(image, "P32MPLC014.dll");
    ASSERT_NE(decoded, 0u);
    EXPECT_TRUE(record(decoded).empty());
    GlobalFree(decoded);
}

// A block whose group counts add up to more items than one record can hold:
// the record's size was summed in 32 bits, so 1,000 groups of 65,535 items
// made a record of a few kilobytes, and its groups were written past its end.
// Such a block is refused; the rest of the image still comes back.
TEST_F(ExtensionRoundTrip, GroupCountsPastWhatARecordHoldsAreRefused) {
    MessageLog log;  // the changed bytes no longer match their checksums: the upload goes on
    std::vector<BYTE> image = encode(project.reference(), kExtensionPlugin);
    const DWORD element = DirectorySlot(image, kExtensionSlot);
    ASSERT_NE(element, 0u);
    constexpr DWORD kGroupTable = 58, kGroups = 1000, kItemSize = 66;
    const DWORD countsAt = kGroupTable + 6 + 2 * kGroups;
    const DWORD counts = element + countsAt;
    image.resize(std::max<std::size_t>(image.size(), counts + 6 + 2 * kGroups));
    const auto put16 = [&](DWORD at, DWORD value) {
        image[at] = static_cast<BYTE>(value);
        image[at + 1] = static_cast<BYTE>(value >> 8);
    };
    put16(element + kGroupTable + 4, countsAt);
    for (DWORD i = 0; i < kGroups; ++i) put16(element + kGroupTable + 6 + 2 * i, 0);
    put16(counts + 4, 0);  // no pairs
    DWORD left = 0xFFFFFFFFu / kItemSize + 1;  // 66-byte items just past 4 GB
    for (DWORD i = 0; i < kGroups; ++i) {
        const DWORD n = std::min<DWORD>(left, 0xFFFF);
        put16(counts + 6 + 2 * i, n);
        left -= n;
    }
    ASSERT_EQ(left, 0u);
    const HGLOBAL decoded = upload(image, kExtensionPlugin);
    ASSERT_NE(decoded, 0u);
    EXPECT_TRUE(record(decoded).empty());
    GlobalFree(decoded);
}

}  // namespace
}  // namespace savegettest
