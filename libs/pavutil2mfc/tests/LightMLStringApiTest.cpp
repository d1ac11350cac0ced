#include <gtest/gtest.h>

#include <array>
#include <string>

#include "LightMLStringApi.h"

namespace {

const std::string kPackedAbC("\x0F\x80\x05\x80" "ab" "\x03\x80" "c");

class LightMLStringApi : public ::testing::Test {
protected:
    void SetUp() override { handle_ = LMLStringConstruct(); ASSERT_NE(handle_, nullptr); }
    void TearDown() override { LMLStringDestruct(handle_); }
    HLMLSTRING handle_ = nullptr;
};

TEST_F(LightMLStringApi, PutAndGetWriteOnlyThePackedText) {
    LMLStringPut(handle_, "ab\xFF" "c\xFF");  // one document language: only "ab"
    LMLStringPut(handle_, kPackedAbC.c_str());
    EXPECT_EQ(LMLNumLanguages(handle_), 2);
    std::array<char, 32> out;
    out.fill('?');
    LMLStringGet(handle_, out.data());
    EXPECT_EQ(std::string(out.data()), kPackedAbC);
    EXPECT_EQ(out[kPackedAbC.size() + 1], '?');
}

TEST_F(LightMLStringApi, SizedGetRefusesASmallBuffer) {
    LMLStringPut(handle_, kPackedAbC.c_str());
    struct Case {
        int size;
        BOOL result;
        std::string text;
    };
    const Case cases[] = {
        {static_cast<int>(kPackedAbC.size()) + 1, TRUE, kPackedAbC},
        {static_cast<int>(kPackedAbC.size()), FALSE, ""},
        {1, FALSE, ""},
    };
    for (const Case& c : cases) {
        std::array<char, 32> out;
        out.fill('?');
        EXPECT_EQ(LMLStringGetSized(handle_, out.data(), c.size), c.result) << c.size;
        EXPECT_EQ(std::string(out.data(), c.text.size() + 1), c.text + '\0') << c.size;
    }
    EXPECT_EQ(LMLStringGetSized(handle_, nullptr, 0), FALSE);
}

TEST_F(LightMLStringApi, LanguagesAreSetAndReadCut) {
    LMLStringPutLanguage(handle_, 1, "hello");
    std::array<char, 8> out{};
    LMLStringGetLanguage(handle_, 1, out.data(), 3);
    EXPECT_STREQ(out.data(), "he");
    LMLStringGetLanguage(handle_, 9, out.data(), 8);
    EXPECT_STREQ(out.data(), "");
}

TEST(LightMLStringExtract, CopiesOnlyAWholeLanguage) {
    struct Case {
        const char* name;
        int index;
        int size;
        bool returned;
        std::string out;
    };
    const Case cases[] = {
        {"fits", 0, 3, true, "ab"},
        {"exactly the length: overflow", 0, 2, false, ""},
        {"no language there: empty", 5, 4, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<char, 8> out;
        out.fill('?');
        LPSTR result = LMLExtractLanguage(kPackedAbC.c_str(), 0, c.index, out.data(), c.size);
        EXPECT_EQ(result != nullptr, c.returned);
        EXPECT_EQ(std::string(out.data(), c.out.size() + 1), c.out + '\0');
    }
    EXPECT_EQ(LMLExtractLanguage("x", 0, 0, nullptr, 0), nullptr);
}

TEST(LightMLStringQueries, EmptyAndPacked) {
    struct Case {
        std::string text;
        BOOL empty;
        BOOL packed;
    };
    const Case cases[] = {
        {"", TRUE, TRUE},
        {std::string("\x05\x80\x01\x80"), TRUE, TRUE},
        {kPackedAbC, FALSE, TRUE},
        {"x", FALSE, FALSE},
        {"\xFF\xFF", TRUE, FALSE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LMLStringIsEmpty(c.text.c_str(), 0), c.empty) << ::testing::PrintToString(c.text);
        EXPECT_EQ(LMLIsBSTRString(c.text.c_str()), c.packed) << ::testing::PrintToString(c.text);
    }
}

TEST(LightMLStringQueries, NullHandlesAreIgnored) {
    char out[4] = "x";
    LMLStringPut(nullptr, "a");
    LMLStringGet(nullptr, out);
    LMLStringPutLanguage(nullptr, 0, "a");
    LMLStringGetLanguage(nullptr, 0, out, 4);
    LMLStringDestruct(nullptr);
    EXPECT_EQ(LMLNumLanguages(nullptr), 0);
    EXPECT_STREQ(out, "x");
}

}  // namespace
