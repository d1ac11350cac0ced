// The project's language list changed in the started editor: every page and
// the alarm list follow an insert, delete or move of the language table;
// the languages dialog's batch stops at the first change that fails; and
// "&Languages..." runs the dialog through its runner.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Before the window layer, whose Qt headers define "slots".
#include "model/touch/MeterInstrumentData.h"
#include "model/touch/PushTouchCellData.h"

#include "TouchProjectFixture.h"
#include "model/alarms/AlarmOptions.h"
#include "model/project/MLImp.h"
#include "model/pages/PageData.h"
#include "model/text/StaticText.h"
#include "model/alarms/AlarmData.h"
#include "model/alarms/AlarmBlock.h"
#include "pageview/commands/LanguageCmds.h"
#include "kernel/objects/PanelWindow.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/Managers.h"
#include "shell/document/ShellCommands.h"
#include "win32ui/testing.h"

namespace {

// Starts every test with a project of three languages: the one that EnableLanguages leaves at
// index 0, then "Second" at 1 and "Third" at 2. An index of -1 makes InsertLanguage append. The
// table belongs to the document, so neither pointer is freed here.
class LanguagesCommandTest : public shelltest::TouchProjectFixture {
protected:
    void SetUp() override {
        TouchProjectFixture::SetUp();
        doc = NewProject(false);
        ASSERT_NE(doc, nullptr);
        table = doc->GetTextTable();
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(table->EnableLanguages());
        ASSERT_TRUE(table->InsertLanguage(-1, "Second", 0));
        ASSERT_TRUE(table->InsertLanguage(-1, "Third", 0));
        ASSERT_EQ(table->GetLanguageCount(), 3);
    }
    void TearDown() override {
        // Runners set by the tests can capture local variables by reference, so the runner is
        // taken out before the application shuts down. The manager can be null if SetUp did not
        // get far enough.
        if (g_pProjectMgr != nullptr) g_pProjectMgr->SetLanguagesDialogRunner({});
        TouchProjectFixture::TearDown();
    }
    void command(UINT id) { app->m_pMainWnd->SendMessage(WM_COMMAND, id); }
    // Asks for the state the way a menu does, through a command update sent to the main window, so
    // the answer comes from the same handlers that the user's menu relies on.
    bool enabled(UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(app->m_pMainWnd, FALSE);
        return ui.m_bEnabled;
    }

    // A text on each of two pages and an alarm, each in the three languages.
    void addTexts() {
        CDocumentChunks& chunks = *doc->GetChunks();
        // A new project already has page 1; this insert brings it to the two pages that the loop
        // looks up.
        ASSERT_TRUE(chunks.chunks.pages.InsertPage(1));
        for (int page : {1, 2}) {
            auto* text = new CStaticText("Start");
            // The count is raised first so that indexes 1 and 2 exist when their texts are set.
            // Each text carries its own index, which lets a test recognise a language after it has
            // moved.
            text->SetLanguageCount(3);
            for (int language = 0; language < 3; ++language)
                text->SetText(language, "Text" + std::to_string(language));
            text->SetRectExact({0, 0, 40, 8});
            ASSERT_TRUE(chunks.chunks.pages.FindPage(page)->AddObject(&chunks, text, false, false));
            // The page keeps the object; the pointer stored here is only for looking at it later.
            texts.push_back(text);
        }
        auto* block = new CAlarmBlock;
        // The block gets two records, but only record 1 has texts. The alarm pointer leads into
        // the block and is good only as long as the alarm list keeps it.
        block->AddRecords(2);
        for (int language = 0; language < 3; ++language)
            block->GetRecord(1)->PutLanguageText(language, ("Alarm" + std::to_string(language)).c_str());
        chunks.alarms.AddBlock(block);
        alarm = block->GetRecord(1);
    }

    CPavimoDoc* doc = nullptr;
    CMLImp* table = nullptr;
    std::vector<CStaticText*> texts;
    CAlarmRecord* alarm = nullptr;
};

TEST_F(LanguagesCommandTest, AnAppendedLanguageIsTheFourthOnEveryPageAndInTheAlarmList) {
    addTexts();
    ASSERT_EQ(texts[0]->GetLanguageCount(), 3);
    ASSERT_TRUE(table->InsertLanguage(-1, "Fourth", 0));
    EXPECT_EQ(table->GetLanguageCount(), 4);
    for (CStaticText* text : texts) {
        EXPECT_EQ(text->GetLanguageCount(), 4) << "every page's texts have the language";
        EXPECT_EQ(text->GetObjectText(3, 0), text->GetObjectText(0, 0)) << "index 3 starts as the start language";
        EXPECT_EQ(text->GetObjectText(2, 0), "Text2") << "the others keep their places";
    }
    EXPECT_EQ(alarm->GetLanguageText(3), alarm->GetLanguageText(0));
    EXPECT_EQ(alarm->GetLanguageText(2), CString("Alarm2"));
    // The panel window holds a language count of its own, which has to follow the table.
    EXPECT_EQ(PanelWindow().languageCount, 4);
    EXPECT_TRUE(doc->IsModified());

    // Deleting and moving reach the pages and the alarm list the same way.
    ASSERT_TRUE(table->DeleteLanguage(1));
    // Before the delete a text read Text0, Text1, Text2, Text0, the last being the copy made for
    // "Fourth". Without index 1 it reads Text0, Text2, Text0.
    for (CStaticText* text : texts) {
        EXPECT_EQ(text->GetLanguageCount(), 3);
        EXPECT_EQ(text->GetObjectText(1, 0), "Text2");
    }
    EXPECT_EQ(alarm->GetLanguageText(1), CString("Alarm2"));
    EXPECT_EQ(PanelWindow().languageCount, 3);
    // Moving index 1 to 2 turns Text0, Text2, Text0 into Text0, Text0, Text2.
    ASSERT_TRUE(table->MoveLanguage(1, 2, "Third"));
    EXPECT_EQ(texts[0]->GetObjectText(2, 0), "Text2");
    EXPECT_EQ(alarm->GetLanguageText(2), CString("Alarm2"));
}

TEST_F(LanguagesCommandTest, ABatchRunsItsChangesUntilOneFails) {
    std::vector<std::unique_ptr<CPavCmd>> changes;
    changes.push_back(std::make_unique<CMLConfRenameCmd>(table, 1, "Second", "Zweite"));
    // With index -1 the language is looked up by name. No language has this one, so the change
    // fails, and the rename of "Third" after it must not run.
    changes.push_back(std::make_unique<CMLConfDelLangCmd>(table, -1, "Nowhere"));
    changes.push_back(std::make_unique<CMLConfRenameCmd>(table, 2, "Third", "Dritte"));
    // The batch is handed over to the document, so it is created with new and not deleted here.
    auto* batch = new CMLConfLangCmd(doc, 0, std::move(changes), {});
    ASSERT_TRUE(doc->DoCommand(batch)) << "the batch itself does not fail";
    // The first name is taken from the table itself, because the test does not set it; only the
    // other two are really compared.
    EXPECT_EQ(table->GetLanguageNames(), (std::vector<std::string>{table->GetLanguageNames()[0], "Zweite", "Third"}));
    EXPECT_EQ(table->GetLanguageCount(), 3);

    // Deleting by name finds the language; an insert and the default follow.
    std::vector<std::unique_ptr<CPavCmd>> more;
    more.push_back(std::make_unique<CMLConfDelLangCmd>(table, -1, "Zweite"));
    more.push_back(std::make_unique<CMLConfInslangCmd>(table, -1, "Neu"));
    // Index 2 depends on the two changes before it. The delete leaves two languages and the insert
    // puts "Neu" at index 2, so that is the one made the start language; before the batch, index 2
    // was "Third".
    more.push_back(std::make_unique<CMLConfSetDLangCmd>(table, 2));
    // This batch is run directly and not through the document, so it stays at hand for
    // ExecutedCount to be read.
    CMLConfLangCmd second(doc, 0, std::move(more), {});
    ASSERT_TRUE(second.Execute());
    EXPECT_EQ(second.ExecutedCount(), 3u);
    EXPECT_EQ(table->GetLanguageNames().back(), "Neu");
    EXPECT_EQ(table->GetLanguageCount(), 3);
    EXPECT_EQ(int(doc->GetProject()->startLanguage), 2);
}

// The editor's own runner shows the language configuration; Cancel there
// changes nothing.
TEST_F(LanguagesCommandTest, LanguagesOpensTheLanguageConfiguration) {
    EXPECT_TRUE(enabled(ID_LANGUAGES));
    std::string caption;
    // The script has to be in place before the command is sent, because the command does not
    // return until the dialog has closed.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        caption = pilot.caption();
        pilot.press(IDCANCEL);
    }, IDCANCEL);
    command(ID_LANGUAGES);
    EXPECT_EQ(caption, "Configure Languages");
    EXPECT_EQ(table->GetLanguageCount(), 3);
    // Cancel must not leave an empty step in the undo history either.
    EXPECT_EQ(doc->UndoCount(), 0u);
}

// A language added in the dialog reaches every text once, through the
// language table's own notice to the document.
TEST_F(LanguagesCommandTest, ALanguageAddedInTheDialogIsInEveryTextOnce) {
    constexpr int kLanguagesToolBar = 131, kAddLanguage = 33095;
    addTexts();
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.pressToolbarButton(kLanguagesToolBar, kAddLanguage);
        pilot.press(IDOK);
    }, IDCANCEL);
    command(ID_LANGUAGES);
    EXPECT_EQ(table->GetLanguageCount(), 4);
    // Four languages and not five: if the dialog changed the texts itself as well as the table,
    // each text would get the new language twice.
    for (CStaticText* text : texts) {
        EXPECT_EQ(text->GetLanguageCount(), 4);
        EXPECT_EQ(text->GetObjectText(2, 0), "Text2");
    }
    EXPECT_EQ(alarm->GetLanguageText(2), CString("Alarm2"));
}

TEST_F(LanguagesCommandTest, LanguagesRunsTheDialogAndOnlyOkReadsTheLanguagesAgain) {
    // An empty runner stands for an editor without a languages dialog, and the command is then
    // disabled.
    g_pProjectMgr->SetLanguagesDialogRunner({});
    EXPECT_FALSE(enabled(ID_LANGUAGES)) << "no dialog to run";
    int runs = 0;
    // The runner captures this by reference, so changing it later switches the same runner from
    // Cancel to OK.
    INT_PTR answer = IDCANCEL;
    g_pProjectMgr->SetLanguagesDialogRunner([&](CPavimoDoc& document) {
        ++runs;
        EXPECT_EQ(&document, doc);
        // The language is added only on the OK path, as a dialog would have done by the time it
        // returns IDOK.
        if (answer == IDOK) EXPECT_TRUE(document.GetTextTable()->InsertLanguage(-1, "Fourth", 0));
        return answer;
    });
    EXPECT_TRUE(enabled(ID_LANGUAGES));
    // An undoable step: Cancel leaves it, OK's language reload (which
    // cannot be undone) ends the history.
    command(ID_NEXT_LANGUAGE);
    // There must be one step in the history here, or the later checks could not tell a kept
    // history from a cleared one.
    ASSERT_EQ(doc->UndoCount(), 1u);
    command(ID_LANGUAGES);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(doc->UndoCount(), 1u);
    answer = IDOK;
    command(ID_LANGUAGES);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(table->GetLanguageCount(), 4);
    EXPECT_EQ(doc->UndoCount(), 0u);
}

TEST_F(LanguagesCommandTest, LanguagesIsNotOfferedWithoutAProject) {
    // With a runner in place, the missing project is the only reason left for the command to be
    // disabled.
    g_pProjectMgr->SetLanguagesDialogRunner([](CPavimoDoc&) { return IDOK; });
    // SetUp has changed the project, so closing it can ask about saving; the answer is queued
    // beforehand. The doc pointer is not used after the close, which may destroy the document.
    boxes.queueAnswer(IDNO);
    doc->OnCloseDocument();
    EXPECT_FALSE(enabled(ID_LANGUAGES));
}

}  // namespace

namespace {

constexpr UINT kUpdateObjectsBox = 1277;
// Both bits are needed. The tests mask with this value and compare with it again, so an object
// with just one of them fails.
constexpr BYTE kLanguageFontFlags = TOUCHREC_FLAG_FONT_TABLE | TOUCHREC_FLAG_CODE_PAGES;

// Objects of a page that the switch to the configured fonts reaches.
struct FontObjects {
    CPushTouchCellData* button = nullptr;
    CMeterInstrumentData* fixedMeter = nullptr;  // drawn in the panel's fixed font
    CMeterInstrumentData* meter = nullptr;       // drawn in a font of its own
    CStaticText* trueTypeText = nullptr;
    CStaticText* panelText = nullptr;            // the panel's own font
};

// Puts one object of each kind on the page. The page keeps them, and the returned pointers are
// good only while it does.
FontObjects AddFontObjects(CDocumentChunks& chunks, CPageData& page) {
    FontObjects made;
    made.button = new CPushTouchCellData;
    made.button->SetRectExact({16, 16, 96, 56});
    made.fixedMeter = new CMeterInstrumentData;
    made.fixedMeter->SetDefaults();
    made.fixedMeter->SetRectExact({16, 64, 136, 184});
    // The fixed font is a bit in the alignment field, next to the alignment value 2. The second
    // meter has the same 2 without the bit, so the two differ in what the font switch looks at.
    made.fixedMeter->GetTouchRecord().verticalAlign = TOUCHREC_FIXED_FONT | 2;
    made.meter = new CMeterInstrumentData;
    made.meter->SetDefaults();
    made.meter->SetRectExact({140, 64, 260, 184});
    made.meter->GetTouchRecord().verticalAlign = 2;
    made.trueTypeText = new CStaticText("TrueType");
    made.trueTypeText->SetFontKind(CHUNK_FONT_TRUETYPE);
    made.trueTypeText->SetRectExact({100, 16, 180, 32});
    made.panelText = new CStaticText("Panel");
    made.panelText->SetRectExact({100, 40, 140, 48});
    // The list type is written out because the pointers have different classes and a bare braced
    // list would not settle on their common base. The check is an EXPECT, since a fatal ASSERT
    // cannot be used in a function that returns a value.
    for (CObDataChunk* object : std::initializer_list<CObDataChunk*>{made.button, made.fixedMeter, made.meter,
                                                                     made.trueTypeText, made.panelText})
        EXPECT_TRUE(page.AddObject(&chunks, object, false, false));
    return made;
}

// A batch with this single change and no fonts of its own. Each call makes a new one, so no case
// runs a batch that has already been executed.
std::unique_ptr<CMLConfLangCmd> ObjectFontsBatch(CPavimoDoc* doc) {
    std::vector<std::unique_ptr<CPavCmd>> changes;
    changes.push_back(std::make_unique<CMLConfSetObFlagCmd>(doc));
    return std::make_unique<CMLConfLangCmd>(doc, 0, std::move(changes), std::map<std::string, model::LogFontBytes>{});
}

// Every touch object takes the configured fonts; a page's meter leaves the
// fixed font, a special page's keeps it; TrueType texts follow only on a
// graphic panel that draws TrueType texts; panel-font texts never change.
TEST_F(LanguagesCommandTest, ObjectFontsReachEveryTouchObjectAndTrueTypeTextsOnlyWhereThePanelDrawsThem) {
    struct Case {
        bool graphicPanel;
        bool trueTypeTexts;
        SHORT trueTypeKind;  // the TrueType text's font kind after the switch
    };
    const Case cases[] = {
        {true, true, CHUNK_FONT_LANGUAGE},
        {true, false, CHUNK_FONT_TRUETYPE},
        {false, true, CHUNK_FONT_TRUETYPE},
    };
    CDocumentChunks& chunks = *doc->GetChunks();
    sDISPLAYREC& display = PanelWindow().display;
    // The display is a reference to the panel's live record, so a copy is kept. Each case derives
    // its flags from the copy, which stops bits of one case from reaching the next, and the copy
    // is put back at the end.
    const sDISPLAYREC kept = display;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "graphic " << c.graphicPanel << ", TrueType texts " << c.trueTypeTexts);
        display.capabilities = static_cast<WORD>(c.graphicPanel ? kept.capabilities | SETUP_GRAPHIC_PANEL
                                                                : kept.capabilities & ~SETUP_GRAPHIC_PANEL);
        display.displayFlags = static_cast<WORD>(c.trueTypeTexts ? kept.displayFlags | DISPLAY_FLAG_TRUETYPE_TEXT
                                                                 : kept.displayFlags & ~DISPLAY_FLAG_TRUETYPE_TEXT);
        CPageData* page = chunks.chunks.pages.FindPage(1);
        ASSERT_NE(page, nullptr);
        const FontObjects onPage = AddFontObjects(chunks, *page);
        auto special = std::make_unique<CPageData>(32814);
        // The list of special pages gets a bare pointer while the unique_ptr stays the owner. It
        // must be taken out of the list before the round ends, or the list would point to a
        // destroyed page.
        chunks.chunks.specialPages.push_back(special.get());
        const FontObjects onSpecial = AddFontObjects(chunks, *special);
        // Set anew in every round; otherwise the language font left by the previous round would
        // satisfy the check below.
        chunks.alarms.SetFontKind(CHUNK_FONT_TRUETYPE);

        ASSERT_TRUE(ObjectFontsBatch(doc)->Execute());
        chunks.chunks.specialPages.Remove(special.get());

        for (const FontObjects* objects : {&onPage, &onSpecial})
            for (CTouchCellData* touch : std::initializer_list<CTouchCellData*>{objects->button, objects->fixedMeter,
                                                                               objects->meter}) {
                EXPECT_EQ(touch->GetTouchRecord().head.flags & kLanguageFontFlags, kLanguageFontFlags);
                EXPECT_EQ(touch->GetFontKind(), CHUNK_FONT_LANGUAGE);
                EXPECT_TRUE(touch->UsesFontTable());
                EXPECT_TRUE(touch->UsesCodePages());
            }
        // The expected 1 shows that the field is replaced: clearing only the fixed-font bit would
        // have left 2.
        EXPECT_EQ(WORD{onPage.fixedMeter->GetTouchRecord().verticalAlign}, 1) << "a page's meter leaves the fixed font";
        EXPECT_EQ(WORD{onPage.meter->GetTouchRecord().verticalAlign}, 2) << "a meter in its own font keeps its alignment";
        EXPECT_EQ(WORD{onSpecial.fixedMeter->GetTouchRecord().verticalAlign}, TOUCHREC_FIXED_FONT | 2)
            << "special pages have no meter rule";
        for (const FontObjects* objects : {&onPage, &onSpecial}) {
            EXPECT_EQ(objects->trueTypeText->GetFontKind(), c.trueTypeKind);
            EXPECT_EQ(objects->panelText->GetFontKind(), CHUNK_FONT_PANEL);
        }
        EXPECT_EQ(chunks.alarms.GetFontKind(), CHUNK_FONT_LANGUAGE);
        // Page 1 lives on into the next round, which adds the same five objects again, so these
        // are removed. The special page's objects need no such step because that page ends with
        // the round.
        page->RemoveObjects(&chunks, CObDataChunkVector{onPage.button, onPage.fixedMeter, onPage.meter,
                                                        onPage.trueTypeText, onPage.panelText},
                            true);
    }
    display = kept;
}

// The path a user takes: the language configuration, its box for the
// objects, Yes to the question, OK; the project saved, closed and opened
// again keeps every touch object in the configured fonts.
TEST_F(LanguagesCommandTest, ObjectFontsChosenInTheLanguageConfigurationAreThereAfterReopening) {
    // Meters live on graphic pages; the page objects keep their records there.
    model::CurrentDisplayRecord().capabilities |= DISPLAY_CAP_PIXEL_ZORDER;
    CDocumentChunks& chunks = *doc->GetChunks();
    CPageData* page = chunks.chunks.pages.FindPage(1);
    ASSERT_NE(page, nullptr);
    const FontObjects made = AddFontObjects(chunks, *page);
    // The answer to the question is queued before the command runs, since the box appears while
    // the command is still at work.
    boxes.queueAnswer(IDYES);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.check(kUpdateObjectsBox, true);
        pilot.press(IDOK);
    }, IDCANCEL);
    command(ID_LANGUAGES);
    // Must hold before the next line, as back() on an empty list is undefined.
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_EQ(boxes.shown().back().text, "Do you want to use multilanguage fonts for all objects in project?");
    EXPECT_EQ(made.button->GetFontKind(), CHUNK_FONT_LANGUAGE);
    EXPECT_TRUE(doc->IsModified());

    // Everything taken from the old document, such as chunks and the made pointers, is out of date
    // from here on. The page is looked up again and its objects are recognised by type and number.
    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);
    page = doc->GetChunks()->chunks.pages.FindPage(1);
    ASSERT_NE(page, nullptr);
    int touchObjects = 0, fixedFont = 0;
    for (CObDataChunk* object : page->GetList(model::PageList::TouchCells)) {
        auto* touch = dynamic_cast<CTouchCellData*>(object);
        ASSERT_NE(touch, nullptr);
        ++touchObjects;
        EXPECT_EQ(touch->GetTouchRecord().head.flags & kLanguageFontFlags, kLanguageFontFlags);
        EXPECT_EQ(touch->GetFontKind(), CHUNK_FONT_LANGUAGE);
        if (touch->GetTouchRecord().verticalAlign & TOUCHREC_FIXED_FONT) ++fixedFont;
    }
    // Without this count a page that came back empty would pass, because the loop's checks would
    // never run.
    EXPECT_EQ(touchObjects, 3) << "the button and both meters are there again";
    EXPECT_EQ(fixedFont, 0) << "the meter left the fixed font";
}

// No to the question leaves every object in its own font.
TEST_F(LanguagesCommandTest, NoToTheObjectFontsQuestionLeavesTheObjectsAlone) {
    CDocumentChunks& chunks = *doc->GetChunks();
    const FontObjects made = AddFontObjects(chunks, *chunks.chunks.pages.FindPage(1));
    // Read before the dialog, so the test compares with the button's real starting font and does
    // not assume which one it is.
    const SHORT buttonKind = made.button->GetFontKind();
    boxes.queueAnswer(IDNO);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.check(kUpdateObjectsBox, true);
        pilot.press(IDOK);
    }, IDCANCEL);
    command(ID_LANGUAGES);
    EXPECT_EQ(made.button->GetFontKind(), buttonKind);
    // Neither of the two bits may be set, not just one of them missing.
    EXPECT_EQ(made.button->GetTouchRecord().head.flags & kLanguageFontFlags, 0);
    EXPECT_EQ(WORD{made.fixedMeter->GetTouchRecord().verticalAlign}, TOUCHREC_FIXED_FONT | 2);
}

TEST(LanguageCommandTypes, ObjectFontsHaveTheirOwnTypeNumber) {
    // Neither the constructor nor the type number may need a document, and Execute has to notice
    // the null pointer and return 0 before using it.
    EXPECT_EQ(CMLConfSetObFlagCmd(nullptr).GetTypeID(), 357u);
    EXPECT_EQ(CMLConfSetObFlagCmd(nullptr).Execute(), 0) << "no document, nothing to switch";
}

}  // namespace
