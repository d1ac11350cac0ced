// The editor's language-bound strings and the keyboard translation of texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kernel/objects/PanelWindow.h"
#include "projecttext/KbdTranslation.h"
#include "projecttext/LightMLString.h"

namespace {

class LanguageTextTest : public ::testing::Test {
protected:
    void TearDown() override { SetProjectLanguageSource({}); }
    static void project(int count, int current) {
        SetProjectLanguageSource([=] { return ProjectLanguages{count, current}; });
    }
};

TEST_F(LanguageTextTest, WithoutAProjectAStringHasOneLanguage) {
    CLightMLString text;
    EXPECT_EQ(text.NumLanguages(), 1);
    text.SetNormalized("Motor");
    EXPECT_EQ(text.GetCurrentLanguage(), "Motor");
}

TEST_F(LanguageTextTest, StoredTextsFollowTheProjectsLanguages) {
    project(3, 0);
    CLightMLString text;
    text.SetNormalized("");
    EXPECT_EQ(text.NumLanguages(), 3) << "an empty text is one empty text per language";
    text.SetNormalized("plain");
    EXPECT_EQ(text.NumLanguages(), 1) << "a flat text without the separator is one text";
    EXPECT_EQ(text.GetLanguage(0), "plain");

    CLightMLString two;
    two.SetNumLangs(2);
    two.PutLanguage(0, "Start");
    two.PutLanguage(1, "Debut");
    project(3, 1);
    CLightMLString read;
    read.SetNormalized(two.GetNormalized());
    EXPECT_EQ(read.GetCurrentLanguage(), "Debut");
    project(3, 2);
    EXPECT_EQ(read.GetCurrentLanguage(), "") << "the current language is not stored";
    project(0, 0);
    CLightMLString none;
    none.SetNormalized("");
    EXPECT_EQ(none.NumLanguages(), 1) << "a count of 0 is one language";
}

// The panel font maps "a" to 0x84.
struct KeyboardTables : ::testing::Test {
    void SetUp() override {
        clear();
        PanelWindow().keyboardForward['a'] = 0x84;
        PanelWindow().keyboardReverse[0x84] = 'a';
    }
    void TearDown() override { clear(); }
    static void clear() {
        PanelWindow().keyboardForward.fill(0);
        PanelWindow().keyboardReverse.fill(0);
    }
};

TEST_F(KeyboardTables, TextsTranslateByteByByteAndPackedTextsPerLanguage) {
    char plain[] = "banana";
    EXPECT_EQ(TranslateKbdText(0, plain, 0, PanelWindow()), 1);
    EXPECT_EQ(std::string(plain), "b\x84n\x84n\x84") << "bytes without an entry stay";
    EXPECT_EQ(TranslateKbdText(1, plain, 2, PanelWindow()), 1);
    EXPECT_EQ(std::string(plain), "ban\x84n\x84") << "only the given length";

    CLightMLStringBasic languages(2);
    languages.PutLanguage(0, "cat");
    languages.PutLanguage(1, "chat");
    CString packed;
    languages.GetBSTR(packed);
    ASSERT_TRUE(CLightMLStringBasic::IsBSTRString(packed));
    std::string buffer(packed.GetString(), static_cast<std::size_t>(packed.GetLength()));
    buffer.push_back('\0');
    TranslateKbdText(0, buffer.data(), 0, PanelWindow());
    CLightMLStringBasic back;
    back.PutBSTR(CString(buffer.c_str()));
    EXPECT_EQ(back.GetLanguage(0), "c\x84t");
    EXPECT_EQ(back.GetLanguage(1), "ch\x84t");
}

}  // namespace
