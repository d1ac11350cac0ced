/*
 * Drives the language manager through inserting, deleting, moving and renaming languages and
 * checks what each edit does to the project image. An edit has to keep several things in step: the
 * language records, the page titles packed into one string for all languages, the start and
 * current language indexes, the fonts and the report texts. A fake host stands in for the
 * surrounding editor and must be registered before the manager is used. Tests build their
 * languages with one helper, edit them, then read back through the manager or directly from the
 * image. A hand-made report block supplies texts and damaged chains.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ModelTestSupport.h"
#include "StringFolder.h"
#include "model/project/MLImp.h"
#include "model/chunks/SVGDataChunk.h"
#include "model/pages/PageLayers.h"
#include "model/chunks/ProjectImage.h"
#include "modelservices/LanguageHost.h"
#include "win32/memory.h"

namespace {

// Moves the page records' layers into language 0 as the utility library
// does, and logs what the manager reports.
class FakeLanguageHost : public model::LanguageHost {
public:
    void SetModified() override { ++modified; }
    // The tests compare the last log line, so the wording here is part of what they expect.
    void PushInsertLanguage(int index, const std::string& name) override { log.push_back("insert " + name); }
    void PushDeleteLanguage(int index) override { log.push_back("delete " + std::to_string(index)); }
    void PushMoveLanguage(int from, int to, const std::string&) override {
        log.push_back("move " + std::to_string(from) + ">" + std::to_string(to));
    }
    bool DefaultToMultiLang(sPROJECT& project) override {
        sLANGREC* record = model::GetLanguageRecord(project, 0);
        // The name index is saved and put back, so that language 0 keeps its name whatever the
        // allocation does to the record.
        const WORD name = record->nameText;
        if (!model::AllocLanguageRecord(*record, project.languagePageEntries, project.languageSpecialEntries))
            return false;
        record->nameText = name;
        // Pages count from 1 and entries from 0, in steps of 20 bytes: page 3 has its entry at
        // byte 40.
        for (int page = 1; page <= project.pageCount; ++page) {
            sPAGEREC* pageRecord = model::GetPageRecord(project, page);
            auto* entry = win32::resolveAs<sLANGTEXTENTRY>(record->pageEntries + (page - 1) * 20);
            entry->charLayer = pageRecord->charLayer;
            entry->attributeLayer = pageRecord->attributeLayer;
            // The handles move rather than being copied. Left in both places, a layer block would
            // have two owners and could be freed twice. The colour layer is not touched, since it
            // stays in the page record.
            pageRecord->charLayer = pageRecord->attributeLayer = 0;
        }
        return true;
    }
    // Reports success without moving layers back; the tests here look at names, titles and indexes
    // after returning to one language.
    bool MultiLangToDefault(sPROJECT&) override { return true; }

    int modified = 0;
    std::vector<std::string> log;
};

class LanguagesTest : public ::testing::Test {
protected:
    LanguagesTest() {
        model::SetCurrentLanguageHost(&host);
        // The globals are shared by the whole process, so a current language set by an earlier
        // test must not carry over.
        model::CurrentLanguageGlobals() = {};
        for (int page = 1; page <= 3; ++page)
            model::GetPageRecord(image.Project(), page)->nameText =
                CheckStringIn(("Title " + std::to_string(page)).c_str(), &image.Project());
    }
    // The host is a member and dies right after this body, so the global pointer to it has to go
    // first.
    ~LanguagesTest() override { model::SetCurrentLanguageHost(nullptr); }

    // A project of `count` languages named L0, L1 ... with page titles
    // "Title n" in language 0 and "Tn-i" in language i.
    void MakeLanguages(CEnhMLImp& languages, int count) {
        languages.LoadFromImage(&image.Project());
        ASSERT_TRUE(languages.EnableLanguages());
        ASSERT_TRUE(languages.RenameLanguage(0, "L0") == FALSE);  // one language: no renaming
        // Index -1 appends, and the last argument names the language whose texts are copied.
        for (int i = 1; i < count; ++i) ASSERT_TRUE(languages.InsertLanguage(-1, "L" + std::to_string(i), 0));
        // Renaming works once there are two languages, so this helper needs a count of at least 2.
        ASSERT_TRUE(languages.RenameLanguage(0, "L0"));
        for (int page = 1; page <= 3; ++page) {
            sPAGEREC* record = model::GetPageRecord(image.Project(), page);
            CLightMLStringBasic title(count);
            title.PutLanguage(0, CString(("Title " + std::to_string(page)).c_str()));
            for (int i = 1; i < count; ++i)
                title.PutLanguage(i, CString(("T" + std::to_string(page) + "-" + std::to_string(i)).c_str()));
            // TRUE gives up the old title before its index is overwritten; afterwards nothing
            // would lead to that string any more.
            RemoveString(record->nameText, &image.Project(), nullptr, 0, TRUE);
            // One string holds the title in all languages, and the page record keeps just its
            // index.
            record->nameText = CheckStringIn(title.GetNormalized().GetString(), &image.Project());
        }
        // The titles were changed directly in the image, so the manager has to read them again.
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
    // A page the project does not have gives an empty title, not an error.
    EXPECT_EQ(languages.GetPageTitle(9), "");
    EXPECT_EQ(languages.GetLanguageOption(), 0);
}

TEST_F(LanguagesTest, InsertingCopiesTheSourceIntoEveryTitle) {
    CEnhMLImp languages;
    MakeLanguages(languages, 2);
    ASSERT_TRUE(languages.InsertLanguage(-1, "Third", 1));
    EXPECT_EQ(languages.GetLanguageCount(), 3);
    EXPECT_EQ(languages.GetLanguageNames(), (std::vector<std::string>{"L0", "L1", "Third"}));
    // The new language is a copy of language 1, so its title for page 2 is that of L1.
    EXPECT_EQ(languages.GetPageTitleIn(2, 2), "T2-1");
    EXPECT_EQ(languages.GetPageTitleIn(2, 0), "Title 2");
    // With three languages, 3 lies just past the end and is refused; appending goes through -1.
    EXPECT_FALSE(languages.InsertLanguage(3, "Past", 0));

    // Inserting before the start-up language moves it up.
    ASSERT_TRUE(languages.SetStartLanguage(1));
    // Language 2 took its titles from L1, so the new language 0 reads T3-1 on page 3. The others
    // move up by one, and the start index goes from 1 to 2 to stay with L1.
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
    // With one language left the project goes back to the single-language form, in which the
    // remaining language is called Default, in the manager and in the image, and no longer L0.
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
    // Index 5 does not exist and is refused like the current language.
    EXPECT_FALSE(languages.DeleteLanguage(5));
    // Language 2 becomes language 1, and its titles move with it: page 1 now shows T1-2 under
    // index 1.
    ASSERT_TRUE(languages.DeleteLanguage(1));
    EXPECT_EQ(languages.GetCurrentLanguage(), 1);  // follows the shifted global
    EXPECT_EQ(languages.GetPageTitle(1), "T1-2");
}

TEST_F(LanguagesTest, MovingReordersRecordsTitlesAndIndexes) {
    CEnhMLImp languages;
    MakeLanguages(languages, 3);
    ASSERT_TRUE(languages.SetStartLanguage(1));
    // L0 goes to the end and the two others each move down one place, so the start language L1
    // changes from index 1 to 0.
    ASSERT_TRUE(languages.MoveLanguage(0, 2, "L0"));
    EXPECT_EQ(languages.GetLanguageNames(), (std::vector<std::string>{"L1", "L2", "L0"}));
    EXPECT_EQ(image.Project().startLanguage, 0);
    EXPECT_EQ(languages.GetPageTitleIn(1, 0), "T1-1");
    EXPECT_EQ(languages.GetPageTitleIn(1, 2), "Title 1");
    // A move onto its own place counts as success.
    EXPECT_TRUE(languages.MoveLanguage(1, 1, "L2"));
}

TEST_F(LanguagesTest, MovedIndexesFollowTheMove) {
    struct Case {
        int from, to, i, expected;
    };
    // The moved index becomes the target, those passed over shift by one towards the gap, and the
    // rest stay. For 0 to 2, index 1 becomes 0 and 2 becomes 1; for 3 to 1, index 4 lies outside
    // and stays 4.
    const Case cases[] = {{0, 2, 0, 2}, {0, 2, 1, 0}, {0, 2, 2, 1}, {2, 0, 0, 1}, {2, 0, 1, 2}, {2, 0, 2, 0},
                          {1, 2, 0, 0}, {3, 1, 4, 4}};
    for (const Case& c : cases) EXPECT_EQ(CMLImp::MovedIndex(c.from, c.to, c.i), c.expected);
}

TEST_F(LanguagesTest, CharacterSetsGiveTheirCodePages) {
    struct Case {
        BYTE charSet;
        UINT codePage;
    };
    // A result of 0 means that the character set brings no code page of its own.
    const Case cases[] = {{134, 20936}, {136, 950}, {130, 1361}, {128, 932}, {238, 1250}, {0, 0}, {77, 0}};
    for (const Case& c : cases) EXPECT_EQ(model::CharsetToCodePage(c.charSet), c.codePage) << int(c.charSet);
}

TEST_F(LanguagesTest, LanguageFontsRoundTripThroughTheSetupBlock) {
    // The fonts are stored in this block, so it has to exist before StoreIntoImage.
    image.Project().setupBlock = win32::heapCalloc(model::kSetupBlockSize);
    CEnhMLImp languages;
    MakeLanguages(languages, 2);
    languages.LoadFromImage(&image.Project());  // no font table: Arial for every language
    ASSERT_NE(languages.GetLanguageFont(1), nullptr);
    // In a LOGFONTA the face name begins at byte 28, after five LONGs and eight single bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(languages.GetLanguageFont(1)->data() + 28)), "Arial");
    model::LogFontBytes chinese = *languages.GetLanguageFont(1);
    chinese[model::kLogFontCharSetOffset] = 134;
    languages.SetLanguageFont(1, chinese);
    // Until this call the changed font is held by the manager alone.
    ASSERT_TRUE(languages.StoreIntoImage());

    // A second manager knows nothing but the image, so what it reports must have been stored
    // there.
    CEnhMLImp back;
    back.LoadFromImage(&image.Project());
    EXPECT_EQ(back.GetLanguageCharset(1), 134);
    EXPECT_EQ(back.GetLanguageCodePage(1), 20936u);
    EXPECT_EQ(back.GetLanguageCodePage(0), 0u);

    model::LogFontBytes greek{};
    greek[model::kLogFontCharSetOffset] = 161;
    // Fonts are matched by language name: L0 takes the new one, and Nobody matches no language and
    // is passed over.
    back.CopyFontsByName({{"L0", greek}, {"Nobody", chinese}});
    EXPECT_EQ(back.GetLanguageCodePage(0), 1253u);
}

}  // namespace

namespace {

// A report image with one report: its name, a header holding a label and a
// page-number field, and a footer holding a report-name field.
class ReportImage {
public:
    ReportImage(sPROJECT& project, const std::vector<std::string>& name, const std::vector<std::string>& label,
                const std::vector<std::string>& footer)
        : project_(project) {
        // The offsets below are the layout the report code walks: the report count at 0 of the
        // root, and in a report the name at 0 and its next report at 64.
        root_ = Block(252);
        report_ = Block(68);
        Put<WORD>(root_, 0, 1);
        // Both root entries lead to the same block because there is just one report.
        Put<VADDR>(root_, 244, report_);
        Put<VADDR>(root_, 248, report_);
        Put<VADDR>(report_, 0, Text(name));
        labelField_ = Field(5, Text(label));
        pageField_ = Field(0, 0);
        // Offset 20 of a field links to the next field. The label therefore leads to the
        // page-number field, whose link stays 0 and ends the chain.
        Put<VADDR>(labelField_, 20, pageField_);
        // The header section starts at 28 and the footer at 40, each with its field count at +2
        // and its first field at +4.
        Put<WORD>(report_, 28 + 2, 2);
        Put<VADDR>(report_, 28 + 4, labelField_);
        footerField_ = Field(6, Text(footer));
        Put<WORD>(report_, 40 + 2, 1);
        Put<VADDR>(report_, 40 + 4, footerField_);
        project.reportDefinitions = root_;
    }
    ~ReportImage() {
        // The text handles are read back from the records, since a language edit may have replaced
        // the ones set at construction. This has to come before the blocks holding them are freed.
        for (VADDR text : {Get<VADDR>(report_, 0), Get<VADDR>(labelField_, 12), Get<VADDR>(footerField_, 12)})
            win32::heapFree(text);
        for (VADDR block : {root_, report_, labelField_, pageField_, footerField_}) win32::heapFree(block);
        // The project outlives this object and must not keep a handle to freed blocks.
        project_.reportDefinitions = 0;
    }

    std::string Name(int language) const { return Language(Get<VADDR>(report_, 0), language); }
    std::string Label(int language) const { return Language(Get<VADDR>(labelField_, 12), language); }
    std::string Footer(int language) const { return Language(Get<VADDR>(footerField_, 12), language); }
    // Each text field's length word against its text.
    bool LengthsMatch() const {
        for (VADDR field : {labelField_, footerField_})
            if (Get<WORD>(field, 6) != model::RecordText(Get<VADDR>(field, 12)).size()) return false;
        // A field without text must stay that way: an edit may neither give it a text nor a
        // length.
        return Get<VADDR>(pageField_, 12) == 0 && Get<WORD>(pageField_, 6) == 0;
    }
    VADDR Report() const { return report_; }
    VADDR LabelField() const { return labelField_; }

    template <typename T>
    static void Put(VADDR block, std::size_t offset, T value) {
        // The resolved range has to reach to the end of the value, hence offset plus size.
        std::memcpy(win32::resolve(block, offset + sizeof(T)).data() + offset, &value, sizeof(T));
    }
    template <typename T>
    static T Get(VADDR block, std::size_t offset) {
        T value{};
        std::memcpy(&value, win32::resolve(block, offset + sizeof(T)).data() + offset, sizeof(T));
        return value;
    }

private:
    static VADDR Block(std::size_t size) { return win32::heapCalloc(size); }
    static VADDR Text(const std::vector<std::string>& languages) {
        CLightMLStringBasic text(static_cast<int>(languages.size()));
        for (std::size_t i = 0; i < languages.size(); ++i) text.PutLanguage(static_cast<int>(i), languages[i].c_str());
        return model::CopyRecordText(static_cast<const char*>(text.GetNormalized()));
    }
    VADDR Field(WORD type, VADDR text) {
        const VADDR field = Block(24);
        Put<WORD>(field, 4, type);
        Put<VADDR>(field, 12, text);
        // The length word at 6 must agree with the text at 12, which is what LengthsMatch checks
        // after each edit. A field without text gets 0.
        Put<WORD>(field, 6, static_cast<WORD>(model::RecordText(text).size()));
        return field;
    }
    std::string Language(VADDR text, int language) const {
        // The packed text is split by the project's present language count, so the answer is right
        // just while texts and count have been changed together. A count of 0 is taken as 1.
        const int count = std::max(1, static_cast<int>(project_.languageCount));
        return static_cast<const char*>(CLightMLStringBasic(model::RecordText(text).c_str(), count).GetLanguage(language));
    }

    sPROJECT& project_;
    VADDR root_ = 0, report_ = 0, labelField_ = 0, pageField_ = 0, footerField_ = 0;
};

}  // namespace

TEST_F(LanguagesTest, LanguageEditsRewriteTheReportTexts) {
    CEnhMLImp languages;
    MakeLanguages(languages, 2);
    // Built after the languages, so that the insertions in MakeLanguages do not rewrite these
    // two-language texts.
    ReportImage reports(image.Project(), {"Shift", "Schicht"}, {"Line 4 of 4", "Linie"}, {"Shift", "S"});

    ASSERT_TRUE(languages.InsertLanguage(-1, "Third", 1));
    EXPECT_EQ(reports.Name(2), "Schicht");
    EXPECT_EQ(reports.Label(2), "Linie");
    EXPECT_EQ(reports.Label(0), "Line 4 of 4");
    EXPECT_EQ(reports.Footer(2), "S");
    EXPECT_TRUE(reports.LengthsMatch());

    // Third comes first and L0 goes from 0 to 1, so Schicht and Shift are expected in that order.
    ASSERT_TRUE(languages.MoveLanguage(2, 0, "Third"));
    EXPECT_EQ(reports.Name(0), "Schicht");
    EXPECT_EQ(reports.Name(1), "Shift");
    EXPECT_TRUE(reports.LengthsMatch());

    // The start and current language cannot be deleted, so both are set to L0 at index 1 before
    // language 0 goes. They follow it down to 0, which leaves L1 at index 1 free to be deleted.
    ASSERT_TRUE(languages.SetStartLanguage(1));
    languages.SetCurrentLanguage(1);
    ASSERT_EQ(languages.GetCurrentLanguage(), 1);
    ASSERT_TRUE(languages.DeleteLanguage(0));
    ASSERT_TRUE(languages.DeleteLanguage(1));
    EXPECT_EQ(reports.Name(0), "Shift");
    EXPECT_EQ(reports.Footer(0), "Shift");
    EXPECT_EQ(reports.Label(0), "Line 4 of 4");
    EXPECT_TRUE(reports.LengthsMatch());  // the footer's length follows too
}

TEST_F(LanguagesTest, DamagedReportChainsAreWalkedNoFurtherThanTheyHold) {
    CEnhMLImp languages;
    MakeLanguages(languages, 2);
    ReportImage reports(image.Project(), {"A", "B"}, {"C", "D"}, {"E", "F"});
    // The image claims 40 reports, the report names itself as next, and the
    // header claims more fields than its chain holds.
    ReportImage::Put<WORD>(image.Project().reportDefinitions, 0, 40);
    // A report that links to itself would keep a walk going for ever unless it notices blocks
    // already visited or stops in some other way.
    ReportImage::Put<VADDR>(reports.Report(), 64, reports.Report());
    ReportImage::Put<WORD>(reports.Report(), 28 + 2, 9);
    const VADDR stub = win32::heapCalloc(4);  // too short for a field record
    // Takes the place of the link to the page-number field. That block is still freed, because
    // ReportImage keeps its handle.
    ReportImage::Put<VADDR>(reports.LabelField(), 20, stub);
    ASSERT_TRUE(languages.InsertLanguage(-1, "Third", 0));
    // The edit succeeds in spite of the damage, and the texts that can be reached get their third
    // language from language 0.
    EXPECT_EQ(reports.Name(2), "A");
    EXPECT_EQ(reports.Label(2), "C");
    CLightMLStringBasic once(3);  // rewritten once, however often the chain leads back
    for (int i = 0; i < 3; ++i) once.PutLanguage(i, i == 1 ? "B" : "A");
    EXPECT_EQ(model::RecordText(ReportImage::Get<VADDR>(reports.Report(), 0)),
              std::string(static_cast<const char*>(once.GetNormalized())));
    // Unlinked before it is freed, so that the label never leads to a released block.
    ReportImage::Put<VADDR>(reports.LabelField(), 20, 0);
    win32::heapFree(stub);
}

TEST_F(LanguagesTest, TitlesAreShownInTheirDisplayBuffer) {
    CEnhMLImp languages;
    const std::string longTitle(60, 'x');
    sPAGEREC* record = model::GetPageRecord(image.Project(), 1);
    RemoveString(record->nameText, &image.Project(), nullptr, 0, TRUE);
    record->nameText = CheckStringIn(longTitle.c_str(), &image.Project());
    languages.LoadFromImage(&image.Project());
    // Of 60 characters the display form shows 45.
    EXPECT_EQ(languages.GetPageTitleIn(1, 0), std::string(45, 'x'));
    // Editing keeps the whole text.
    ASSERT_TRUE(languages.EnableLanguages());
    ASSERT_TRUE(languages.InsertLanguage(-1, "Second", 0));
    std::vector<char> stored(512);
    ASSERT_NE(RemoveString(record->nameText, &image.Project(), stored.data(), 512, FALSE), nullptr);
    // The new language was copied from the stored string and not from the shortened display form,
    // so all 60 characters arrive.
    EXPECT_EQ(CLightMLStringBasic(stored.data(), 2).GetLanguage(1), CString(longTitle.c_str()));
}
