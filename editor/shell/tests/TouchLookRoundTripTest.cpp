// A touch button placed on a page of the editor looks the same after the
// project was saved, closed and opened again, and what its sheet changed
// is still there.
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

// Before the window layer, whose Qt headers define "slots".
#include "model/touch/KeyTouchData.h"
#include "model/touch/MeterInstrumentData.h"
#include "model/touch/TimeBoxData.h"
#include "model/touch/OldTouchCellData.h"
#include "model/touch/PushTouchCellData.h"
#include "model/touch/TrendWndData.h"

#include "TouchProjectFixture.h"
#include "model/pages/PageData.h"
#include "model/panel/PanelDisplayData.h"
#include "model/pages/PageVector.h"
#include "pageview/commands/ObjectCmds.h"
#include "pageview/views/PageView.h"
#include "shell/document/DocumentChunks.h"
#include "shell/document/PavimoDoc.h"
#include "model/macros/MacroKeyData.h"
#include "model/macros/MacroKeyDataVector.h"
#include "model/macros/ParameterlessPrimitives.h"
#include "model/macros/PrimitiveDataVector.h"
#include "touchobjects/MeterInstrumentOb.h"
#include "touchobjects/TCPageIds.h"
#include "touchobjects/TimeBoxOb.h"
#include "touchobjects/TCMultiStyleOb.h"
#include "touchobjects/TCPps.h"
#include "win32ui/testing.h"
#include "win32/memory.h"
#include "testsupport/TestDibs.h"

namespace {

// Places touch cells on page 1 of a new project, saves, closes and reopens it, and compares what
// comes back with values copied beforehand. Cells go in through a CInsertObCmd run by the document
// or straight into the page with AddObject. Checks read the view's objects, found by ButtonOnPage,
// or the page data itself. Pointers to the document, its view objects and chunks belong to the
// session that was closed, so they are fetched again from the reopened document. One test saves
// nothing and checks a panel model's meter limit instead.
class TouchLookRoundTripTest : public shelltest::TouchProjectFixture {
protected:
    // Returns the first object in the view's order that casts to Object, so a test with several
    // cells has to ask for distinct types. Null means no page view or no such object, which is why
    // callers assert the result before using it.
    template <class Object = CTCPushBtnOb>
    Object* ButtonOnPage(CPavimoDoc* doc) {
        CPageView* view = ViewOf(doc);
        if (!view) return nullptr;
        for (CPavOb* object : view->GetPageObjects().GetObjects())
            if (auto* button = dynamic_cast<Object*>(object)) return button;
        return nullptr;
    }
    static CPageView* ViewOf(CPavimoDoc* doc) {
        // The empty check has to come before front(), which is undefined on an empty container.
        // Only the first view is considered; if it is not a page view the cast gives null.
        return doc && !doc->GetViews().empty() ? dynamic_cast<CPageView*>(doc->GetViews().front()) : nullptr;
    }
    // Saves the project under the name, closes it and opens it again.
    CPavimoDoc* SaveCloseAndOpen(CPavimoDoc* doc, const char* name) {
        const std::filesystem::path project = folder.path() / "projects" / name;
        // The path is set just before Save As and cleared right after, so that it stands for this
        // one call only. The "projects" folder already exists because NewProject creates it.
        files.answer = project.string();
        doc->OnFileSaveAs();
        files.answer.clear();
        // The caller's document pointer must not be used after this call. Callers overwrite it
        // with the returned one, which they assert because nothing here checks that opening
        // worked.
        doc->OnCloseDocument();
        app->OpenDocumentFile(project.string().c_str());
        return app->GetCurrentDoc();
    }
    // The button drawn for the panel image, as bytes.
    static std::vector<BYTE> Rendered(CPavOb& object, int state) {
        const HGLOBAL dib = object.RenderToDib(state, 0, 1);
        // A failed drawing becomes an empty vector, so callers have to rule out emptiness before
        // an equality of two drawings means anything.
        if (!dib) return {};
        const auto* bytes = static_cast<const BYTE*>(GlobalLock(dib));
        // The bytes are copied while the block is locked, because the pointer is invalid once it
        // is unlocked and freed. GlobalSize covers the whole block, so header, colours and pixels
        // are compared together.
        std::vector<BYTE> copy(bytes, bytes + GlobalSize(dib));
        GlobalUnlock(dib);
        GlobalFree(dib);
        return copy;
    }

    shelltest::FileDialogAnswer files;
};

// Compares drawings rather than records: both states are rendered to bytes before the save and
// again from the reopened project, and must match exactly.
TEST_F(TouchLookRoundTripTest, APlacedButtonLooksTheSameAfterSaveAndOpen) {
    CPavimoDoc* doc = NewProject(true);
    ASSERT_NE(doc, nullptr);
    auto* chunk = new CPushTouchCellData;
    // On the fixture's cells of 8 x 8 this is 10 cells wide, (96 - 16) / 8, and 5 high, (56 - 16)
    // / 8.
    chunk->SetRectExact({16, 16, 96, 56});
    sTOUCHREC& record = chunk->GetTouchRecord();
    // The value goes into both the head's subKind and the record's style; the other tests that set
    // a style keep the two equal as well.
    record.head.subKind = record.style = 4;  // "3D Rectangle"
    record.verticalAlign = 2;                // centre legend
    chunk->SetText(0, "Pump");
    ASSERT_NE(doc->RunCommand(new CInsertObCmd(doc, chunk, 1)), 0);

    CTCPushBtnOb* button = ButtonOnPage(doc);
    ASSERT_NE(button, nullptr) << "the page shows the button through its look";
    ASSERT_NE(button->GetLook(), nullptr);
    // State 0 is the released look and state 1 the pressed one. The vectors own their bytes, so
    // they outlive the document closed below.
    const std::vector<BYTE> released = Rendered(*button, 0), pressed = Rendered(*button, 1);
    ASSERT_FALSE(released.empty());
    // Shows that the state reaches the drawing; otherwise the two comparisons at the end would
    // test the same picture twice.
    EXPECT_NE(released, pressed);

    const std::filesystem::path project = folder.path() / "projects" / "Pump.ppr";
    files.answer = project.string();
    doc->OnFileSaveAs();
    files.answer.clear();
    doc->OnCloseDocument();

    app->OpenDocumentFile(project.string().c_str());
    doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    // NewProject set this bit for the first drawing. It is set again before the reopened button is
    // drawn, so that both drawings are made with the same capability.
    model::CurrentDisplayRecord().capabilities |= DISPLAY_CAP_PIXEL_ZORDER;
    button = ButtonOnPage(doc);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Rendered(*button, 0), released);
    EXPECT_EQ(Rendered(*button, 1), pressed);
}

// Cells placed on a page are edited in their sheets as a user would; what
// the sheets changed survives saving, closing and opening the project.
TEST_F(TouchLookRoundTripTest, WhatTheSheetsChangedIsThereAfterSaveAndOpen) {
    CPavimoDoc* doc = NewProject(true);
    ASSERT_NE(doc, nullptr);
    auto* key = new CAsciiTouchCellData;
    key->SetRectExact({16, 16, 96, 56});
    // The key starts as a rectangle so that finding Round after the reopening can only come from
    // the choice made in the sheet.
    key->GetTouchRecord().head.subKind = key->GetTouchRecord().style = touch::kStyleRectangle;
    auto* button = new COldTouchCellData;
    button->SetDefaults();
    // The key ends at x 96 and this button starts at 112, so the points passed to EditObProperties
    // below, (40, 30) and (140, 30), each lie inside one cell only.
    button->SetRectExact({112, 16, 192, 56});
    button->GetTouchRecord().head.subKind = button->GetTouchRecord().style = touch::kStyleRectangle;
    // The starting action is 1 with a key; the sheet is expected to turn it into 3, the macro
    // action checked below.
    button->GetButtonRecord().action = 1;
    button->GetButtonRecord().keyCode = 'A';
    ASSERT_NE(doc->RunCommand(new CInsertObCmd(doc, key, 1)), 0);
    ASSERT_NE(doc->RunCommand(new CInsertObCmd(doc, button, 1)), 0);
    CPageView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);

    // The ASCII key: Round, the character "7", blink on touch.
    CTCAsciiKeyOb* keyOb = ButtonOnPage<CTCAsciiKeyOb>(doc);
    ASSERT_NE(keyOb, nullptr);
    view->SelectOb(keyOb, 0);
    std::string caption;
    // The script has to be queued before EditObProperties, which runs the sheet and returns only
    // when it is closed. The lambda therefore runs inside that call and may write to the local
    // caption by reference.
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        auto* pps = dynamic_cast<CTCPps*>(CWnd::FromHandlePermanent(sheet.dialog()));
        // A failed ASSERT in here returns from the lambda only, not from the test.
        ASSERT_NE(pps, nullptr);
        caption = sheet.caption();
        // The controls are children of the active page, so they need a pilot on the page's own
        // window, while the caption and OK belong to the sheet.
        win32::DialogPilot general(pps->GetActivePage()->GetSafeHwnd());
        general.setText(IDC_TC_KEY, "7");
        // The first style of the list, Round.
        LVITEM round{};
        // stateMask names the bits to change and state gives their values, so both must hold the
        // same flags for the item to become selected and focused.
        round.stateMask = round.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessage(general.control(IDC_TC_STYLE_LIST), LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&round));
        win32::DialogPilot::settle();
        // Page indexes start at 0, so this is the third page. The pilot above still refers to the
        // first page's window, which is why a new one is made from the page that is active now.
        pps->SetActivePage(2);
        win32::DialogPilot attributes(pps->GetActivePage()->GetSafeHwnd());
        attributes.check(IDC_ATTR_BLINK, true);
        sheet.press(IDOK);
    });
    EXPECT_TRUE(view->EditObProperties(keyOb, CPoint(40, 30)));
    EXPECT_EQ(caption, "ASCII Key Button Properties");

    // The generic button: a macro of its own instead of the key.
    CTCGenericBtnOb* buttonOb = ButtonOnPage<CTCGenericBtnOb>(doc);
    ASSERT_NE(buttonOb, nullptr);
    view->SelectOb(buttonOb, 0);
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        auto* pps = dynamic_cast<CTCPps*>(CWnd::FromHandlePermanent(sheet.dialog()));
        ASSERT_NE(pps, nullptr);
        win32::DialogPilot general(pps->GetActivePage()->GetSafeHwnd());
        general.check(IDC_TC_KIND_MACRO, true);
        sheet.press(IDOK);
    });
    EXPECT_TRUE(view->EditObProperties(buttonOb, CPoint(140, 30)));
    // Looked up again so that the checks below apply to the object the page shows after the edit,
    // whatever the edit did with the earlier one.
    buttonOb = ButtonOnPage<CTCGenericBtnOb>(doc);
    ASSERT_NE(buttonOb, nullptr);
    auto* editedButton = dynamic_cast<COldTouchCellData*>(buttonOb->GetChunk());
    ASSERT_NE(editedButton, nullptr);
    // Copied by value because it is compared with the reopened button's code and used to find the
    // macro there, when this chunk is gone.
    const WORD code = editedButton->GetButtonRecord().keyCode;
    // The unary plus promotes the member to int, so a mismatch is printed as a number and not as a
    // character.
    EXPECT_EQ(+editedButton->GetButtonRecord().action, 3);
    ASSERT_NE(code, 0);
    CMacroKeyDataVector* keys = doc->GetPageKeyMacros(1);
    ASSERT_NE(keys, nullptr);
    // The page files a button's macro under the button's code with KEY_CODE_USER_BASE set. The
    // cast is needed because the bitwise or yields an int.
    CMacroKeyData* macro = keys->FindKey(static_cast<WORD>(code | KEY_CODE_USER_BASE), FALSE);
    ASSERT_NE(macro, nullptr) << "the page keeps the button's macro";
    CString description;
    buttonOb->GetDescription(description);
    EXPECT_EQ(std::string(description.GetString()), " Generic Button \r\n Macro :  No Macros ");
    // The macro gets an action, as the macro editor would give it.
    macro->GetPrimitiveList(2)->Append(new CPrimitiveEnterTimeDate);


    // From here keyOb, buttonOb, keys and macro are stale and only the copied code is still of
    // use. The objects are looked up again in the new document.
    doc = SaveCloseAndOpen(doc, "Sheets.ppr");
    ASSERT_NE(doc, nullptr);
    keyOb = ButtonOnPage<CTCAsciiKeyOb>(doc);
    ASSERT_NE(keyOb, nullptr);
    auto* reopenedKey = dynamic_cast<CAsciiTouchCellData*>(keyOb->GetChunk());
    ASSERT_NE(reopenedKey, nullptr);
    EXPECT_EQ(reopenedKey->GetCode(), '7');
    EXPECT_EQ(reopenedKey->GetText(0), "7") << "an empty legend took the character";
    EXPECT_TRUE(reopenedKey->IsBlinkOnTouch());
    EXPECT_EQ(+reopenedKey->GetTouchRecord().head.subKind, touch::kStyleRound);
    EXPECT_EQ(+reopenedKey->GetTouchRecord().style, touch::kStyleRound);

    // The generic button is there again, still starting a macro of its own.
    buttonOb = ButtonOnPage<CTCGenericBtnOb>(doc);
    ASSERT_NE(buttonOb, nullptr) << "the generic button survives the save";
    auto* reopenedButton = dynamic_cast<COldTouchCellData*>(buttonOb->GetChunk());
    ASSERT_NE(reopenedButton, nullptr);
    EXPECT_EQ(+reopenedButton->GetButtonRecord().action, 3);
    EXPECT_EQ(reopenedButton->GetButtonRecord().keyCode, code);
    CMacroKeyDataVector* reopenedKeys = doc->GetPageKeyMacros(1);
    ASSERT_NE(reopenedKeys, nullptr);
    // The lookup uses the code from before the save, so it succeeds only if button and macro still
    // share the same key.
    CMacroKeyData* reopenedMacro = reopenedKeys->FindKey(static_cast<WORD>(code | KEY_CODE_USER_BASE), FALSE);
    ASSERT_NE(reopenedMacro, nullptr) << "the page keeps the button's macro";
    // The count of 1 is the single primitive appended to list 2 before the save.
    EXPECT_EQ(reopenedMacro->GetPrimitiveList(2)->GetCount(), 1);
}

// A meter and a trend window on a graphic page are there again after the
// project was saved, closed and opened, with what their records held.
TEST_F(TouchLookRoundTripTest, MetersAndTrendWindowsSurviveSaveAndOpen) {
    CPavimoDoc* doc = NewProject(true);
    ASSERT_NE(doc, nullptr);
    CDocumentChunks* chunks = doc->GetChunks();
    auto* meter = new CMeterInstrumentData;
    meter->SetDefaults();
    meter->SetRectExact({16, 16, 136, 136});
    meter->GetMeterRecord().angleRange = 180;
    // The default gauge size is read and not written down as a number, so the check after
    // reopening does not depend on what SetDefaults chooses.
    const BYTE meterGaugeSize = meter->GetMeterRecord().gaugeSize;
    auto* trend = new CTrendWndData;
    trend->SetDefaults();
    trend->SetRectExact({150, 16, 300, 136});
    ASSERT_TRUE(chunks->chunks.pages.FindPage(1)->AddObject(chunks, meter, false, false));
    ASSERT_TRUE(chunks->chunks.pages.FindPage(1)->AddObject(chunks, trend, false, false));
    // Confirms the meter is on the page before the save, so that a missing one afterwards points
    // to saving or opening.
    ASSERT_EQ(chunks->chunks.pages.FindPage(1)->CountTouchCellsOfKind(model::kTouchMeter), 1);

    doc = SaveCloseAndOpen(doc, "Meters.ppr");
    ASSERT_NE(doc, nullptr);
    CPageData* page = doc->GetChunks()->chunks.pages.FindPage(1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->CountTouchCellsOfKind(model::kTouchMeter), 1) << "the meter survives the save";
    EXPECT_EQ(page->CountTouchCellsOfKind(model::kTouchTrendWindow), 1) << "the trend window survives the save";
    // The cast skips the trend window in the same list. The loop would check nothing if no meter
    // were there; the count above covers that case.
    for (CObDataChunk* object : page->GetList(model::PageList::TouchCells))
        if (auto* reopened = dynamic_cast<CMeterInstrumentData*>(object)) {
            EXPECT_EQ(reopened->GetMeterRecord().angleRange, 180);
            EXPECT_EQ(reopened->GetMeterRecord().gaugeSize, meterGaugeSize);
        }
    CMeterInstrumentOb* shown = ButtonOnPage<CMeterInstrumentOb>(doc);
    ASSERT_NE(shown, nullptr) << "the page view draws the meter as a meter";
    CString description;
    shown->GetDescription(description);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the text after "PLC Ref : " open.
    EXPECT_EQ(std::string(description.GetString()).rfind(" Meter Instrument \r\n PLC Ref : ", 0), 0u);
}

// The head of a meter's record, its background and transparency among it,
// comes back from the saved project as the save left it.
TEST_F(TouchLookRoundTripTest, AMetersRecordHeadComesBackAsItWasSaved) {
    CPavimoDoc* doc = NewProject(true);
    ASSERT_NE(doc, nullptr);
    CDocumentChunks* chunks = doc->GetChunks();
    for (const BYTE drawMode : {BYTE{1}, BYTE{2}}) {
        auto* meter = new CMeterInstrumentData;
        meter->SetDefaults();
        // Draw mode 1 gives x 16 to 136 and draw mode 2 gives 146 to 266, so the two meters stand
        // side by side with 10 pixels between them.
        meter->SetRectExact({16 + 130 * (drawMode - 1), 16, 136 + 130 * (drawMode - 1), 136});
        meter->GetRecord()->drawMode = drawMode;
        meter->GetRecord()->colour2 = 12;
        ASSERT_TRUE(chunks->chunks.pages.FindPage(1)->AddObject(chunks, meter, false, false));
    }
    // Copies each touch cell's record head into a map by object number, so the comparison does not
    // depend on the order of the list and the copies outlive the document.
    const auto heads = [](CPavimoDoc* of) {
        std::map<DWORD, std::vector<BYTE>> found;
        for (CObDataChunk* object : of->GetChunks()->chunks.pages.FindPage(1)->GetList(model::PageList::TouchCells)) {
            const auto* head = reinterpret_cast<const BYTE*>(object->GetRecord());
            std::vector<BYTE> bytes(head, head + sizeof(sOBHDR));
            // The link field is assigned anew by a save and says nothing about the meter, so it is
            // zeroed on both sides before comparing.
            std::fill_n(bytes.begin() + offsetof(sOBHDR, link), sizeof(DWORD), BYTE{0});
            found[object->GetNumber()] = bytes;
        }
        return found;
    };
    // The steps of SaveCloseAndOpen are written out because the heads must be read between saving
    // and closing: they are to be compared as the save left them.
    const std::filesystem::path project = folder.path() / "projects" / "MeterHeads.ppr";
    files.answer = project.string();
    doc->OnFileSaveAs();
    files.answer.clear();
    const auto saved = heads(doc);
    doc->OnCloseDocument();
    app->OpenDocumentFile(project.string().c_str());
    doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    const auto reopened = heads(doc);
    ASSERT_EQ(reopened.size(), saved.size());
    for (const auto& [number, bytes] : saved) {
        // Checked first because at() below throws for a number that is missing. Together with the
        // equal sizes it shows that both maps hold the same numbers.
        ASSERT_TRUE(reopened.count(number));
        for (std::size_t at = 0; at < bytes.size(); ++at)
            EXPECT_EQ(reopened.at(number)[at], bytes[at]) << "meter " << number << " byte " << at;
    }
}

// A panel model that allows four meters a page: a fifth one drawn with the
// tool is refused when the tool asks it to start, with the model's limit,
// and is not inserted.
TEST_F(TouchLookRoundTripTest, APageWithAsManyMetersAsThePanelAllowsRefusesANewOne) {
    CPavimoDoc* doc = NewProject(true);
    ASSERT_NE(doc, nullptr);
    CPageView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    const std::filesystem::path model = folder.write("METERS4.INI", "[Attributes]\nMaxInstrumentsOnPage=4\n");
    CPanelDisplayData panel;
    ASSERT_TRUE(panel.ReadModelDescriptionFile(model.string(), 600, TRUE));
    panel.GetRecord()->firmwareMajor = 6;
    // Kept so that the global pointer can be put back; it is about to refer to a local object of
    // this test.
    CPanelDisplayData* previous = model::CurrentPanelModel();
    model::SetCurrentPanelModel(&panel);

    CDocumentChunks* chunks = doc->GetChunks();
    const auto newMeter = [&](int at) {
        auto* meter = new CMeterInstrumentData;
        meter->SetDefaults();
        meter->SetRectExact({at, 16, at + 60, 76});
        return meter;
    };
    // Below the limit the new meter's sheet opens (and is cancelled here).
    std::string caption;
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        caption = sheet.caption();
        sheet.press(IDCANCEL);
    });
    // The page holds no meter yet, so InitNew gets as far as opening the sheet, and the false
    // result comes from the scripted Cancel.
    CMeterInstrumentOb fourth(newMeter(16));
    EXPECT_FALSE(fourth.InitNew(view));
    EXPECT_EQ(caption, "Meter Instrument Properties");
    // The chunk was never handed to a page, so the test deletes it itself.
    delete fourth.GetChunk();
    // The meters start at x 16, 80, 144 and 208 and are 60 wide, so they leave gaps of 4 and the
    // last ends at 268, within the panel's 40 x 8 = 320 pixels.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(chunks->chunks.pages.FindPage(1)->AddObject(chunks, newMeter(16 + 64 * i), false, false));
    // Leaves only the boxes raised by the refused meter to be counted below.
    boxes.clear();
    CMeterInstrumentOb fifth(newMeter(16));
    // InitNew returns false here as it did for the cancelled sheet, so the message box is what
    // tells a refusal from a cancel.
    EXPECT_FALSE(fifth.InitNew(view));
    delete fifth.GetChunk();
    // Put back before the assertion that follows, since a failed ASSERT leaves the test at once
    // while panel is about to go out of scope.
    model::SetCurrentPanelModel(previous);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Can not place the Gauge. Panel supports maximum of 4 gauges on a page for this panel.");
    EXPECT_EQ(chunks->chunks.pages.FindPage(1)->CountTouchCellsOfKind(model::kTouchMeter), 4);
}

// A trend time field drawn with its tool goes through its sheet at once; what
// the sheet chose is on the page and there again after saving and opening.
TEST_F(TouchLookRoundTripTest, ATrendTimeFieldFromItsSheetSurvivesSaveAndOpen) {
    CPavimoDoc* doc = NewProject(true);
    ASSERT_NE(doc, nullptr);
    CPageView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    auto* box = new CTimeBoxData;
    box->SetDefaults();
    box->SetRectExact({16, 16, 96, 32});
    CTimeBoxOb tool(box);
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        auto* pps = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(sheet.dialog()));
        ASSERT_NE(pps, nullptr);
        win32::DialogPilot general(pps->GetActivePage()->GetSafeHwnd());
        // Each box is set explicitly, on or off, so the result does not rest on the defaults.
        // Days, months, hours and minutes without seconds, years and AM/PM give the "DD-MM hh:mm"
        // expected below.
        for (int id : {IDC_TC_TIMEBOX_SECONDS, IDC_TC_TIMEBOX_YEARS, IDC_TC_TIMEBOX_AMPM}) general.check(id, false);
        for (int id : {IDC_TC_TIMEBOX_HOURS, IDC_TC_TIMEBOX_MINUTES, IDC_TC_TIMEBOX_DAYS, IDC_TC_TIMEBOX_MONTHS})
            general.check(id, true);
        general.setText(IDC_TC_TIMEBOX_VARIABLE, "Clock1");
        sheet.press(IDOK);
    });
    // InitNew runs the sheet on the chunk and returns true after OK. It does not put the field on
    // the page; the insert command on the next line does.
    ASSERT_TRUE(tool.InitNew(view));
    ASSERT_NE(doc->RunCommand(new CInsertObCmd(doc, box, 1)), 0);

    doc = SaveCloseAndOpen(doc, "Clock.ppr");
    ASSERT_NE(doc, nullptr);
    CPageData* page = doc->GetChunks()->chunks.pages.FindPage(1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->CountTouchCellsOfKind(model::kTouchTimeBox), 1);
    CTimeBoxOb* shown = ButtonOnPage<CTimeBoxOb>(doc);
    ASSERT_NE(shown, nullptr) << "the page view draws the field as a trend time field";
    EXPECT_EQ(std::string(shown->GetDisplayText().GetString()), "DD-MM hh:mm");
    CString description;
    shown->GetDescription(description);
    EXPECT_EQ(std::string(description.GetString()), " Trend Time Field \r\n Variable value : Clock1 ");
}

// The pictures of a button's states live only in the project's bitmap
// table: a picture that is on no page comes back with the button after
// save and open.
TEST_F(TouchLookRoundTripTest, AButtonKeepsItsStatePicturesThatAreOnNoPage) {
    CPavimoDoc* doc = NewProject(true);
    ASSERT_NE(doc, nullptr);
    auto* chunk = new CPushTouchCellData;
    chunk->SetRectExact({16, 16, 96, 56});
    sTOUCHREC& record = chunk->GetTouchRecord();
    record.head.subKind = record.style = 5;  // pictures of the user's own
    const char* names[] = {"PUSHOFF", "PUSHON"};
    for (int state = 0; state < 2; ++state) {
        // The seeds 3 and 4 give the two states different pictures, so exchanged states would show
        // up in the comparison.
        chunk->GetStateBitmap(state)->SetDibHandle(testsupport::SeededDib(static_cast<BYTE>(state + 3)));
        chunk->SetPictureName(state, names[state]);
    }
    ASSERT_NE(doc->RunCommand(new CInsertObCmd(doc, chunk, 1)), 0);
    CTCPushBtnOb* button = ButtonOnPage(doc);
    ASSERT_NE(button, nullptr);
    auto* placed = dynamic_cast<CPushTouchCellData*>(button->GetChunk());
    ASSERT_NE(placed, nullptr);
    std::vector<std::vector<BYTE>> pictures;
    for (int state = 0; state < 2; ++state) {
        // The picture bytes are copied out of the placed chunk's blocks, since those go with the
        // document when it is closed.
        const auto bytes = win32::resolve(placed->GetStateDib(state), GlobalSize(placed->GetStateDib(state)));
        pictures.emplace_back(bytes.begin(), bytes.end());
        ASSERT_FALSE(pictures.back().empty());
    }

    doc = SaveCloseAndOpen(doc, "Pictures.ppr");
    ASSERT_NE(doc, nullptr);
    model::CurrentDisplayRecord().capabilities |= DISPLAY_CAP_PIXEL_ZORDER;
    button = ButtonOnPage(doc);
    ASSERT_NE(button, nullptr);
    auto* reopened = dynamic_cast<CPushTouchCellData*>(button->GetChunk());
    ASSERT_NE(reopened, nullptr);
    for (int state = 0; state < 2; ++state) {
        SCOPED_TRACE(names[state]);
        EXPECT_EQ(reopened->GetPictureName(state), names[state]);
        const HGLOBAL dib = reopened->GetStateDib(state);
        // Must hold before the handle is measured and resolved below.
        ASSERT_TRUE(dib) << "the state's picture survives the save";
        const auto bytes = win32::resolve(dib, GlobalSize(dib));
        EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.end()), pictures[static_cast<std::size_t>(state)]);
    }
    CPageData* page = doc->GetChunks()->chunks.pages.FindPage(1);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->GetList(model::PageList::Bitmaps).empty()) << "the page takes no state picture for a bitmap";
    EXPECT_EQ(page->GetList(model::PageList::TouchCells).size(), 1u);
}

// On a character touch panel whose setup turns meters on, a meter and a
// button are there again after save and open.
TEST_F(TouchLookRoundTripTest, ACharacterPanelWithMetersKeepsItsMetersAndButtons) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    CDocumentChunks* chunks = doc->GetChunks();
    chunks->chunks.targetSetup.GetRecord()->features2 |= 0x01;  // the panel setup's meter switch
    // The meter switch in the panel setup and this bit in the display record are separate
    // settings, and the test turns on both before placing a meter.
    model::CurrentDisplayRecord().capabilities |= DISPLAY_CAP_METERS;
    auto* button = new CPushTouchCellData;
    button->SetRectExact({16, 16, 96, 56});
    button->GetTouchRecord().head.subKind = button->GetTouchRecord().style = touch::kStyleRectangle;
    button->SetText(0, "Pump");
    auto* meter = new CMeterInstrumentData;
    meter->SetDefaults();
    meter->SetRectExact({120, 16, 200, 96});
    meter->GetMeterRecord().angleRange = 180;
    ASSERT_NE(doc->RunCommand(new CInsertObCmd(doc, button, 1)), 0);
    ASSERT_TRUE(chunks->chunks.pages.FindPage(1)->AddObject(chunks, meter, false, false));

    doc = SaveCloseAndOpen(doc, "Cells.ppr");
    ASSERT_NE(doc, nullptr);
    // This program folder's display type has no panel font, which the
    // reopened project, naming none, says; nothing else is said.
    for (const auto& box : boxes.shown())
        EXPECT_NE(box.text.find("does not contain the Font information"), std::string::npos)
            << "no object is refused on reading: " << box.text;
    CPageData* page = doc->GetChunks()->chunks.pages.FindPage(1);
    ASSERT_NE(page, nullptr);
    // These two counts also make sure that the loop below meets one button and one meter, since
    // its checks run only for objects that are found.
    EXPECT_EQ(page->CountTouchCellsOfKind(model::kTouchPushButton), 1);
    EXPECT_EQ(page->CountTouchCellsOfKind(model::kTouchMeter), 1);
    for (CObDataChunk* object : page->GetList(model::PageList::TouchCells)) {
        if (auto* reopened = dynamic_cast<CPushTouchCellData*>(object)) EXPECT_EQ(reopened->GetText(0), "Pump");
        if (auto* reopened = dynamic_cast<CMeterInstrumentData*>(object))
            EXPECT_EQ(reopened->GetMeterRecord().angleRange, 180);
    }
}

}  // namespace
