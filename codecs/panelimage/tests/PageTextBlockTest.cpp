// Page text blocks and image texts written into an image and read back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CodecSupport.h"
#include "CodecTestSupport.h"
#include "Image.h"
#include "ImageTexts.h"
#include "LightMLStringApi.h"
#include "ProjectFields.h"
#include "sPAGEREC.h"

namespace saveget {
namespace {

using savegettest::TestProject;

class PageTextBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetCodecAllocator(&AppFmallocExport);
        project.project().pageCount = 1;
        project.project().pages = project.keep(sizeof(sPAGEREC));
    }
    void TearDown() override {
        for (VADDR record : decoded) win32::heapFree(record);
    }
    // A project block {u32 m, m bytes}.
    VADDR block(const std::string& bytes) {
        const VADDR address = project.keep(4 + bytes.size());
        BYTE* target = win32::resolve(address, 4 + bytes.size()).data();
        writeField<DWORD>(target, 0, static_cast<DWORD>(bytes.size()));
        std::memcpy(target + 4, bytes.data(), bytes.size());
        return address;
    }
    BYTE* page() { return win32::resolve(project.project().pages, sizeof(sPAGEREC)).data(); }
    // Languages with a per-page list of one 20-byte entry each.
    std::vector<BYTE*> setLanguages(unsigned count) {
        project.bytes()[project::kLanguageCount] = static_cast<BYTE>(count);
        const VADDR records = project.keep(11 * count);
        project.project().languages = records;
        std::vector<BYTE*> entries;
        for (unsigned i = 0; i < count; ++i) {
            const VADDR list = project.keep(20);
            writeField<VADDR>(win32::resolve(records + 11 * i, 11).data(), 3, list);
            entries.push_back(win32::resolve(list, 20).data());
        }
        return entries;
    }
    std::string recordText(VADDR record) {
        decoded.push_back(record);
        const auto bytes = win32::resolve(record);
        const DWORD length = readField<DWORD>(bytes.data(), 0);
        return std::string(reinterpret_cast<const char*>(bytes.data() + 4), length);
    }

    TestProject project;
    std::vector<BYTE> buffer = std::vector<BYTE>(0x10000, 0);
    Image image{buffer, 0x10000};
    std::vector<VADDR> decoded;
};

TEST_F(PageTextBlockTest, SingleLanguageBlocks) {
    writeField<VADDR>(page(), 45, block("abc"));
    DWORD offset = 0x100, end = 0;
    ASSERT_EQ(EncodePageTextBlock(0, project.project(), 0, image, offset, end), 1);
    EXPECT_EQ(end, 0x105u);
    EXPECT_EQ(std::vector<BYTE>(buffer.begin() + 0x100, buffer.begin() + 0x105), (std::vector<BYTE>{3, 0, 'a', 'b', 'c'}));
    EXPECT_EQ(EncodePageTextBlock(1, project.project(), 0, image, offset, end), 0);

    writeField<VADDR>(page(), 45, 0);
    BYTE table[256] = {};
    table['a'] = 'A';
    ASSERT_TRUE(DecodePageTextBlock(0, project.project(), 0, buffer, 0x100, table));
    EXPECT_EQ(recordText(readField<VADDR>(page(), 45)), "Abc");
    ASSERT_TRUE(DecodePageTextBlock(1, project.project(), 0, buffer, 0, table));
    EXPECT_EQ(readField<VADDR>(page(), 56), 0u);
}

TEST_F(PageTextBlockTest, PerLanguageBlocksAreMovedIntoOnePageAndRelocated) {
    auto entries = setLanguages(2);
    writeField<VADDR>(entries[0], 12, block("ab"));
    DWORD offset = 0x7FF8, end = 0;  // 2 * 2 + 4 + 2 bytes cross the page
    ASSERT_EQ(EncodePageTextBlock(0, project.project(), 0, image, offset, end), 1);
    EXPECT_EQ(offset, 0x8000u);
    EXPECT_EQ(end, 0x800Au);
    for (DWORD i = 0x7FF8; i < 0x8000; ++i) EXPECT_EQ(buffer[i], 0xFF);
    EXPECT_EQ(std::vector<BYTE>(buffer.begin() + 0x8000, buffer.begin() + 0x800A),
              (std::vector<BYTE>{4, 0, 8, 0, 2, 0, 'a', 'b', 0, 0}));

    writeField<VADDR>(entries[0], 12, 0);
    writeField<VADDR>(entries[1], 16, 0x1234);  // a stale kind 1 pointer
    ASSERT_TRUE(DecodePageTextBlock(0, project.project(), 0, buffer, 0x8000, nullptr));
    EXPECT_EQ(recordText(readField<VADDR>(entries[0], 12)), "ab");
    EXPECT_EQ(recordText(readField<VADDR>(entries[1], 12)), "");
    ASSERT_TRUE(DecodePageTextBlock(1, project.project(), 0, buffer, 0, nullptr));
    EXPECT_EQ(readField<VADDR>(entries[0], 16), 0u);
    EXPECT_EQ(readField<VADDR>(entries[1], 16), 0u);
}

TEST_F(PageTextBlockTest, HostileBlocksAreRefused) {
    setLanguages(2);
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        DWORD offset;
    } cases[] = {
        {"entry before the block", {0, 0, 0, 0}, 0x10},
        {"entry past the image", {0xF0, 0xFF, 0x04, 0}, 0x10},
        {"length past the image", {0x14, 0, 0x18, 0, 0xFF, 0x7F}, 0x10},
        {"table cut", {0x14}, 0x10},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes(c.offset, 0);
        bytes.insert(bytes.end(), c.bytes.begin(), c.bytes.end());
        EXPECT_FALSE(DecodePageTextBlock(0, project.project(), 0, bytes, c.offset, nullptr)) << c.what;
    }
    EXPECT_FALSE(DecodePageTextBlock(0, project.project(), 5, buffer, 0, nullptr));  // no such page
}

TEST_F(PageTextBlockTest, ImageTextsReadBack) {
    char out[64];
    const BYTE single[] = {3, 'a', 'b', 'c'};
    ASSERT_TRUE(DecodeImageText(project.project(), out, single));
    EXPECT_STREQ(out, "abc");
    const BYTE cut[] = {9, 'a'};
    EXPECT_FALSE(DecodeImageText(project.project(), out, cut));

    // An image without a language table has one language: a text whose
    // characters happen to look like a packed multi-language text is still
    // the text it is, and the encoder writes a project text that holds
    // several languages in the one-language form, as its first language.
    const BYTE packedLooking[] = {6, 0x09, 0x80, 0x05, 0x80, 'a', 'b'};
    ASSERT_TRUE(DecodeImageText(project.project(), out, packedLooking));
    EXPECT_EQ(std::string(out), std::string(reinterpret_cast<const char*>(packedLooking + 1), 6));
    std::vector<BYTE> oneLanguage(64, 0);
    std::memcpy(oneLanguage.data(), packedLooking + 1, 6);
    BYTE none = 1;
    oneLanguage.resize(EncodeImageText(project.project(), oneLanguage, none));
    EXPECT_EQ(oneLanguage, (std::vector<BYTE>{2, 'a', 'b'}));
    EXPECT_EQ(none, 0);

    setLanguages(2);
    std::vector<BYTE> form(64, 0);
    std::memcpy(form.data(), "eins\xFFzwei\xFF", 11);
    BYTE allEmpty = 0;
    form.resize(EncodeImageText(project.project(), form, allEmpty));
    ASSERT_TRUE(DecodeImageText(project.project(), out, form));
    char language[16];
    ExtractLanguageText(project.project(), out, 1, sizeof language, language);
    EXPECT_STREQ(language, "zwei");
    form.pop_back();
    EXPECT_FALSE(DecodeImageText(project.project(), out, form));
}

// The packed text an image text of several languages decodes to is the one
// the multi-language text object packs from the same languages (a language
// ending at its first zero byte), up to the most languages whose longest
// texts all fit and past them; a packed text too long for the buffer leaves
// it empty.
TEST_F(PageTextBlockTest, AnImageTextOfSeveralLanguagesPacksAsTheTextObjectDoes) {
    struct Row {
        unsigned languages;
        std::size_t length;  // of each language's text
        bool zeroInside;     // a zero byte in the middle of each text
        std::size_t out;     // the buffer
    } rows[] = {{2, 5, false, 1024}, {3, 0, false, 1024}, {2, 7, true, 1024}, {63, 255, false, 20000},
                {64, 255, false, 20000}, {70, 200, true, 20000}, {2, 40, false, 40}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.languages) + " x " + std::to_string(row.length));
        setLanguages(row.languages);
        std::vector<BYTE> source(2 * row.languages, 0);
        HLMLSTRING object = LMLStringConstruct();
        for (unsigned i = 0; i < row.languages; ++i) {
            std::string text(row.length, static_cast<char>('a' + i % 26));
            if (row.zeroInside && !text.empty()) text[text.size() / 2] = '\0';
            source.push_back(static_cast<BYTE>(text.size()));
            source.insert(source.end(), text.begin(), text.end());
            LMLStringPutLanguage(object, static_cast<int>(i), text.c_str());
        }
        std::vector<char> expected(row.out, 'x');
        if (!LMLStringGetSized(object, expected.data(), static_cast<int>(expected.size()))) expected[0] = '\0';
        LMLStringDestruct(object);
        std::vector<char> out(row.out, 'x');
        ASSERT_TRUE(DecodeImageText(project.project(), out, source));
        EXPECT_EQ(std::string(out.data()), std::string(expected.data()));
        source.pop_back();
        EXPECT_FALSE(DecodeImageText(project.project(), out, source));
    }
}

}  // namespace
}  // namespace saveget
