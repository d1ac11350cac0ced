#include <gtest/gtest.h>

#include <cstring>

#include "ModelTestSupport.h"
#include "StringFolder.h"
#include "model/MLImp.h"
#include "model/PageLayers.h"
#include "model/ProjectImage.h"
#include "model/services/LanguageHost.h"
#include "win32/memory.h"

namespace {

// Moves the page records' layers into language 0 as the utility library
// does, and logs what the manager reports.
class FakeLanguageHost : public model::LanguageHost {
public:
    void SetModified() override { ++modified; }
    void PushInsertLanguage(int index, const std::string& name) override { log.push_back("insert " + name); }
    void PushDeleteLanguage(int index) override { log.push_back("delete " + std::to_string(index)); }
    void PushMoveLanguage(int from, int to, const std::string&) override {
        log.push_back("move " + std::to_string(from) + ">" + std::to_string(to));
    }
    bool DefaultToMultiLang(sPROJECT& project) override {
        sLANGREC* record = model::GetLanguageRecord(project, 0);
        const WORD name = record->nameText;
        if (!model::AllocLanguageRecord(*record, project.languagePageEntries, project.languageSpecialEntries))
            return false;
        record->nameText = name;
        for (int page = 1; page <= project.pageCount; ++page) {
            sPAGEREC* pageRecord = model::GetPageRecord(project, page);
            auto* entry = win32::resolveAs<sLANGTEXTENTRY>(record->pageEntries + (page - 1) * 20);
            entry->charLayer = pageRecord->charLayer;
            entry->attributeLayer = pageRecord->attributeLayer;
            pageRecord->charLayer = pageRecord->attributeLayer = 0;
        }
        return true;
    }
    bool MultiLangToDefault(sPROJECT&) override { return true; }

    int modified = 0;
    std::vector<std::string> log;
};

class LanguagesTest : public ::testing::Test {
protected:
    LanguagesTest() {
        model::SetCurrentLanguageHost(&host);
        model::CurrentLanguageGlobals() = {};
        for (int page = 1; page <= 3; ++page)
            model::GetPageRecord(image.Project(), page)->nameText =
                CheckStringIn(("Title " + std::to_string(page)).c_str(), &image.Project());
    }
    ~LanguagesTest() override { model::SetCurrentLanguageHost(nullptr); }

    // A project of `count` languages named L0, L1 ... with page titles
    // "Title n" in language 0 and "Tn-i" in language i.
    void MakeLanguages(CEnhMLImp& languages, int count) {
        languages.LoadFromImage(&image.Project());
        ASSERT_TRUE(languages.EnableLanguages());
        ASSERT_TRUE(languages.RenameLanguage(0, "L0") == FALSE);  // one language: no renaming
        for (int i = 1; i < count; ++i) ASSERT_TRUE(languages.InsertLanguage(-1, "L" + std::to_string(i), 0));
        ASSERT_TRUE(languages.RenameLanguage(0, "L0"));
        for (int page = 1; page <= 3; ++page) {
            sPAGEREC* record = model::GetPageRecord(image.Project(), page);
            CLightMLStringBasic title(count);
            title.PutLanguage(0, CString(("Title " + std::to_string(page)).c_str()));
            for (int i = 1; i < count; ++i)
                title.PutLanguage(i, CString(("T" + std::to_string(page) + "-" + std::to_string(i)).c_str()));
            RemoveString(record->nameText, &image.Project(), nullptr, 0, TRUE);
            record->nameText = CheckStringIn(title.GetNormalized().GetString(), &image.Project());
        }
        languages.LoadLanguageTexts();
    }

    ModelEnvironment env;
    TestImage image{env.document};
    FakeLanguageHost host;
};

TEST_F(LanguagesTest, ASingleLanguageProjectIsNamedDefault) {
    CEnhMLImp languages;
    EXPECT_EQ(languages.GetCurrentLanguageName(), "");  // no project
    languages.LoadFromImage(&image.Project());
    EXPECT_EQ(languages.GetLanguageCount(), 1);
    EXPECT_EQ(languages.GetCurrentLanguageName(), "Default");
    EXPECT_EQ(languages.GetPageTitle(2), "Title 2");
    EXPECT_EQ(languages.GetPageTitle(0), "Title 1");  // the editor's current page
    EXPECT_EQ(languages.GetPageTitle(9), "");
    EXPECT_EQ(languages.GetLanguageOption(), 0);
}

TEST_F(LanguagesTest, InsertingCopiesTheSourceIntoEveryTitle) {
    CEnhMLImp languages;
    MakeLanguages(languages, 2);
    ASSERT_TRUE(languages.InsertLanguage(-1, "Third", 1));
    EXPECT_EQ(languages.GetLanguageCount(), 3);
    EXPECT_EQ(languages.GetLanguageNames(), (std::vector<std::string>{"L0", "L1", "Third"}));
    EXPECT_EQ(languages.GetPageTitleIn(2, 2), "T2-1");
    EXPECT_EQ(languages.GetPageTitleIn(2, 0), "Title 2");
    EXPECT_FALSE(languages.InsertLanguage(3, "Past", 0));

    // Inserting before the start-up language moves it up.
    ASSERT_TRUE(languages.SetStartLanguage(1));
    ASSERT_TRUE(languages.InsertLanguage(0, "First", 2));
    EXPECT_EQ(image.Project().startLanguage, 2);
    EXPECT_EQ(languages.GetPageTitleIn(3, 0), "T3-1");
    EXPECT_EQ(languages.GetPageTitleIn(3, 1), "Title 3");
    EXPECT_EQ(host.log.back(), "insert First");
}

TEST_F(LanguagesTest, DeletingLanguageOneOfTwoLeavesDefault) {
    CEnhMLImp languages;
    MakeLanguages(languages, 2);
    EXPECT_FALSE(languages.DeleteLanguage(0));  // the start-up language
    ASSERT_TRUE(languages.DeleteLanguage(1));
    EXPECT_EQ(languages.GetLanguageCount(), 1);
    EXPECT_EQ(image.Project().languageCount, 1);
    EXPECT_EQ(languages.GetLanguageNames(), (std::vector<std::string>{"Default"}));
    std::vector<char> name(64);
    ASSERT_NE(RemoveString(model::GetLanguageRecord(image.Project(), 0)->nameText, &image.Project(), name.data(), 64,
                           FALSE),
              nullptr);
    EXPECT_STREQ(name.data(), "Default");
    // A title left with one language is stored as its plain text.
    ASSERT_NE(RemoveString(model::GetPageRecord(image.Project(), 2)->nameText, &image.Project(), name.data(), 64,
                           FALSE),
              nullptr);
    EXPECT_STREQ(name.data(), "Title 2");
}

TEST_F(LanguagesTest, TheCurrentLanguageCannotBeDeleted) {
    CEnhMLImp languages;
    MakeLanguages(languages, 3);
    ASSERT_TRUE(languages.SetCurrentLanguage(2));
    EXPECT_FALSE(languages.DeleteLanguage(2));
    EXPECT_FALSE(languages.DeleteLanguage(5));
    ASSERT_TRUE(languages.DeleteLanguage(1));
    EXPECT_EQ(languages.GetCurrentLanguage(), 1);  // follows the shifted global
    EXPECT_EQ(languages.GetPageTitle(1), "T1-2");
}

TEST_F(LanguagesTest, MovingReordersRecordsTitlesAndIndexes) {
    CEnhMLImp languages;
    MakeLanguages(languages, 3);
    ASSERT_TRUE(languages.SetStartLanguage(1));
    ASSERT_TRUE(languages.MoveLanguage(0, 2, "L0"));
    EXPECT_EQ(languages.GetLanguageNames(), (std::vector<std::string>{"L1", "L2", "L0"}));
    EXPECT_EQ(image.Project().startLanguage, 0);
    EXPECT_EQ(languages.GetPageTitleIn(1, 0), "T1-1");
    EXPECT_EQ(languages.GetPageTitleIn(1, 2), "Title 1");
    EXPECT_TRUE(languages.MoveLanguage(1, 1, "L2"));
}

TEST_F(LanguagesTest, MovedIndexesFollowTheMove) {
    struct Case {
        int from, to, i, expected;
    };
    const Case cases[] = {{0, 2, 0, 2}, {0, 2, 1, 0}, {0, 2, 2, 1}, {2, 0, 0, 1}, {2, 0, 1, 2}, {2, 0, 2, 0},
                          {1, 2, 0, 0}, {3, 1, 4, 4}};
    for (const Case& c : cases) EXPECT_EQ(CMLImp::MovedIndex(c.from, c.to, c.i), c.expected);
}

TEST_F(LanguagesTest, CharacterSetsGiveTheirCodePages) {
    struct Case {
        BYTE charSet;
        UINT codePage;
    };
    const Case cases[] = {{134, 20936}, {136, 950}, {130, 1361}, {128, 932}, {238, 1250}, {0, 0}, {77, 0}};
    for (const Case& c : cases) EXPECT_EQ(model::CharsetToCodePage(c.charSet), c.codePage) << int(c.charSet);
}

TEST_F(LanguagesTest, LanguageFontsRoundTripThroughTheSetupBlock) {
    image.Project().setupBlock = win32::heapCalloc(model::kSetupBlockSize);
    CEnhMLImp languages;
    MakeLanguages(languages, 2);
    languages.LoadFromImage(&image.Project());  // no font table: Arial for every language
    ASSERT_NE(languages.GetLanguageFont(1), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(languages.GetLanguageFont(1)->data() + 28)), "Arial");
    model::LogFontBytes chinese = *languages.GetLanguageFont(1);
    chinese[model::kLogFontCharSetOffset] = 134;
    languages.SetLanguageFont(1, chinese);
    ASSERT_TRUE(languages.StoreIntoImage());

    CEnhMLImp back;
    back.LoadFromImage(&image.Project());
    EXPECT_EQ(back.GetLanguageCharset(1), 134);
    EXPECT_EQ(back.GetLanguageCodePage(1), 20936u);
    EXPECT_EQ(back.GetLanguageCodePage(0), 0u);

    model::LogFontBytes greek{};
    greek[model::kLogFontCharSetOffset] = 161;
    back.CopyFontsByName({{"L0", greek}, {"Nobody", chinese}});
    EXPECT_EQ(back.GetLanguageCodePage(0), 1253u);
}

}  // namespace
