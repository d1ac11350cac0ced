// Message fields: the object, its general page, the two messages pages and
// the sheet that swaps them when the font style changes.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "CLightMLStringBasic.h"
#include "FieldFixture.h"
#include "ModelTestSupport.h"
#include "controls/SpecialCharacterPicker.h"
#include "fields/FieldMsgText.h"
#include "fields/FieldPps.h"
#include "objbase/ObAttribPpg.h"
#include "model/chunks/ChunkUtils.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/MsgString.h"
#include "model/fields/MsgTextField.h"
#include "modelservices/PanelTextHost.h"
#include "testsupport/DialogPictures.h"
#include "win32/memory.h"
#include "win32ui/clipboard.h"

namespace {

using fieldtest::FieldTest;

// Builds message fields, runs the property sheet on them by script and reads the stored texts
// back. The helpers work on the field's first message list alone, so a test that needs a second
// list must set it up itself. Every change made through the sheet goes through Run, which ends
// with OK; what a page stores before that has to be checked inside the script.
class MessageFieldTest : public FieldTest {
protected:
    // A message field `columns` wide with the messages first .. last and
    // the texts of language 0 (language 1 gets "<text>-1").
    std::unique_ptr<CTTFMsgTextField> NewMessages(int columns, LONG first, LONG last,
                                                  const std::vector<std::string>& texts = {}) {
        auto field = NewField<CTTFMsgTextField>(columns, model::kDisplayMessage);
        tagFIELDREC& record = *field->GetFieldRecord();
        // Both ends belong to the range, so 5 .. 7 means three messages. The number of texts is
        // not tied to it: tests pass fewer texts than numbers, or more, to see how the field
        // copes.
        record.display.minimum = static_cast<DWORD>(first);
        record.display.maximum = static_cast<DWORD>(last);
        auto& lists = field->GetMessageLists();
        // A field may come without a list, and front() on an empty vector is undefined, so one is
        // added first. DeleteAll then makes the given texts the list's whole content.
        if (lists.empty()) lists.push_back(std::make_unique<CMsgString>());
        lists.front()->DeleteAll();
        for (const std::string& text : texts) {
            auto* message = new CLightMLStringBasic(2);
            message->PutLanguage(0, CString(text.c_str()));
            // The suffix makes the two languages tell apart in a check: "b" is stored as "b" and
            // "b-1".
            message->PutLanguage(1, CString((text + "-1").c_str()));
            lists.front()->Append(message);
        }
        return field;
    }
    // The index is the position in the list and not the message number: with the range 5 .. 7,
    // number 5 is index 0. There is no bounds check, so a test must know that the list is long
    // enough.
    static std::string Text(CMsgTextField& field, int index, int language = 0) {
        return field.GetMessageLists().front()->GetStringVector()[static_cast<std::size_t>(index)]
            ->GetLanguage(language)
            .GetString();
    }
    // Runs the message sheet on the field; the script ends with OK.
    int Run(CMsgTextField& field, const std::function<void(win32::DialogPilot&, CFieldPps&)>& script) {
        // The script has to be registered before EditProperties, which opens the sheet and returns
        // only when it is closed.
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            auto* sheet = dynamic_cast<CFieldPps*>(CWnd::FromHandlePermanent(pilot.dialog()));
            ASSERT_NE(sheet, nullptr);
            // A failed ASSERT inside the script leaves the script alone, so OK below is still
            // pressed and the sheet closes. Results go out through variables captured by
            // reference.
            script(pilot, *sheet);
            pilot.press(IDOK);
        });
        CFieldMsgTextOb object;
        object.AttachData(&field);
        return object.EditProperties(nullptr, &field);
    }
    // The controls are children of the page and not of the sheet, so a pilot on the page's window
    // is needed to reach them. It belongs to the page active at the time of the call; take a new
    // one after changing pages.
    static win32::DialogPilot Shown(CFieldPps& pps) { return win32::DialogPilot(pps.GetActivePage()->GetSafeHwnd()); }
    static void Picture(const win32::DialogPilot& sheet, UINT templateId) {
        win32::renderWindowToPng(sheet.dialog(), (testsupport::dialogPictureFolder() /
                                                  ("ObjectPage" + std::to_string(templateId) + ".png"))
                                                     .string());
    }
    // The messages page, shown.
    template <class Page>
    static Page* ShowMessages(CFieldPps& pps) {
        // The messages page is the third of the sheet's four, after the general page and the font
        // page and before the attributes. The cast gives null when the sheet holds the other kind
        // of messages page, which is why callers check the result.
        pps.SetActivePage(2);
        return dynamic_cast<Page*>(pps.GetActivePage());
    }
    TestImage image{env.document};
};

// A panel with TrueType text.
class TrueTypeMessageTest : public MessageFieldTest {
protected:
    // The panel's abilities are set in the constructor, so they hold before a test creates its
    // first field.
    TrueTypeMessageTest() {
        env.panel.displayFlags = DISPLAY_FLAG_TRUETYPE_TEXT;
        env.panel.capabilityFlags = DISPLAY_CAP_PIXEL_ZORDER;
    }
    std::unique_ptr<CTTFMsgTextField> NewTrueType(LONG first, LONG last, const std::vector<std::string>& texts) {
        auto field = NewMessages(12, first, last, texts);
        field->SetFontKind(CHUNK_FONT_TRUETYPE);
        LOGFONT font{};
        // A negative height asks GDI for a character height of 13 rather than a cell height.
        font.lfHeight = -13;
        // One byte less than the array is copied; the last byte stays zero from the initialisation
        // and ends the name even if it filled the array.
        std::strncpy(font.lfFaceName, "DejaVu Sans", sizeof font.lfFaceName - 1);
        field->SetLogFont(reinterpret_cast<const BYTE*>(&font));
        // An area of 96 by 32 pixels with its corner at (8, 8). The drawing test scans exactly
        // this area, so the two must change together.
        field->SetRectExact({8, 8, 104, 40});
        return field;
    }
};

// Draws the object on a white 200 by 40 bitmap and returns the pixels, so that two states can be
// compared as images. The flags go to Draw unchanged.
QImage Render(CFieldMsgTextOb& object, int flags = 0) {
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP target = CreateCompatibleBitmap(memory, 200, 40);
    HGDIOBJ old = SelectObject(memory, reinterpret_cast<HGDIOBJ>(target));
    RECT all{0, 0, 200, 40};
    FillRect(memory, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    CDC dc;
    dc.Attach(memory);
    object.Draw(&dc, nullptr, flags);
    // CDC deletes the device context it still holds when it is destroyed. Detaching gives the
    // context back, so that it can be used below and is deleted once.
    dc.Detach();
    // The bitmap must be out of the device context before it is read and deleted, since GDI does
    // not delete a bitmap that is still selected.
    SelectObject(memory, old);
    DeleteDC(memory);
    // In this format each pixel reads back as opaque, so it can be compared with a qRgb value
    // directly.
    QImage image = win32::imageOfBitmap(target)->convertToFormat(QImage::Format_RGB32);
    DeleteObject(reinterpret_cast<HGDIOBJ>(target));
    return image;
}

// One pixel that is not pure white is enough to make the image count as drawn on, so even faint
// smoothing at a letter's edge counts.
bool IsBlank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
    return true;
}

// ---- the object ------------------------------------------------------------------------------

TEST_F(MessageFieldTest, APanelFontFieldIsOneRowOfPlaceholdersWhateverItsMessagesSay) {
    auto field = NewMessages(12, 0, 1, {"Pump on", "Pump off"});
    // Three rows are set on purpose, so that the check below can see the height brought down to
    // one row.
    field->SetSizeInCells({12, 3});
    CFieldMsgTextOb object;
    object.AttachData(field.get());
    object.RectFromData();
    EXPECT_EQ(object.GetPlaceholderText(), std::string(12, 'M'));
    EXPECT_EQ(field->GetSizeInCells().cy, 1) << "one row high";
    // One row of the panel font is 8 pixels high here.
    EXPECT_EQ(object.GetRect().Height(), 8);
    const QImage first = Render(object);
    // Two things change before the second drawing: the text of message 0 and, through the click,
    // the message previewed. Neither may show.
    field->GetMessageLists().front()->GetStringVector()[0]->PutLanguage(0, CString("something else"));
    object.OnLButtonDown(0, 0, 0);
    EXPECT_EQ(Render(object), first) << "the messages do not change the drawing";
    EXPECT_FALSE(IsBlank(first)) << "something is drawn";
}

// The preview is a position counted from 0 and not a message number: the range is 5 .. 7, yet the
// values are 0 .. 2. It starts at 0, so four clicks give 1, 2, back to 0, and 1.
TEST_F(MessageFieldTest, ClicksStepThroughTheMessagesAndWrap) {
    auto field = NewMessages(8, 5, 7, {"a", "b", "c"});
    CFieldMsgTextOb object;
    std::vector<int> shown;
    // The click comes before AttachData, so the object has to answer without a field.
    EXPECT_TRUE(object.OnLButtonDown(0, 0, 0)) << "no chunk: repaint all the same";
    object.AttachData(field.get());
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(object.OnLButtonDown(0, 0, 0));
        shown.push_back(object.GetPreviewMessage());
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(MessageFieldTest, TheDescriptionNamesTheKindAndTheAddress) {
    auto field = NewMessages(8, 0, 3);
    CFieldMsgTextOb object;
    object.AttachData(field.get());
    CString text;
    object.GetDescription(text);
    const std::string description = text.GetString();
    // Searching backwards from position 0 can match at the very start only, which makes this a
    // test for a prefix. The address itself is not pinned down; the next check just asks that
    // something follows.
    EXPECT_EQ(description.rfind(" Text Message \r\n PLC Ref : ", 0), 0u) << description;
    EXPECT_GT(description.size(), std::string(" Text Message \r\n PLC Ref : ").size()) << "with the address";
}

TEST_F(TrueTypeMessageTest, TheTrueTypeFieldDrawsThePreviewMessageAndNothingBeyondTheTexts) {
    // Four numbers but three texts: number 3 is within the range and has no text. Text 0 is empty,
    // so its picture serves as the reference for "nothing written".
    auto field = NewTrueType(0, 3, {"", "Alarm", "Pump"});
    field->GetRecord()->drawMode = 2;
    CFieldMsgTextOb object;
    object.AttachData(field.get());
    const QImage empty = Render(object);
    object.SetPreviewMessage(1);
    const QImage alarm = Render(object);
    object.SetPreviewMessage(2);
    const QImage pump = Render(object);
    object.SetPreviewMessage(3);
    EXPECT_EQ(Render(object), empty) << "a number beyond the texts draws an empty message";
    EXPECT_NE(alarm, empty);
    EXPECT_NE(alarm, pump);
    // The page-image builder's rendering: white on black.
    object.SetPreviewListAndMessage(0, 1);
    const QImage panel = Render(object, 1);
    // The point lies two pixels right of and one below the corner of the field's area.
    EXPECT_EQ(panel.pixel(10, 9), qRgb(0, 0, 0)) << "black background";
    bool white = false;
    // The search stays inside the field's area. The bitmap around it is white from the start, so a
    // search over the whole picture would succeed without any text.
    for (int y = 8; y < 40; ++y)
        for (int x = 8; x < 104; ++x) white = white || panel.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_TRUE(white) << "white text";
    // NewMessages fills list 0 alone. With list 1 chosen even the black background must be
    // missing, so the bitmap stays white.
    object.SetPreviewListAndMessage(1, 1);
    EXPECT_TRUE(IsBlank(Render(object, 1))) << "no such list: nothing is drawn";
}

// ---- the general page ----------------------------------------------------------------------

TEST_F(MessageFieldTest, TheWidthEditTakesAtMost128) {
    const struct {
        const char* typed;
        const char* shown;
        LONG cells;
    } cases[] = {{"128", "128", 128}, {"200", "128", 128}, {"20", "20", 20}};
    // The text is read back while the sheet is still open, so 200 must turn into 128 as it is
    // typed and not just when OK is pressed. The field's own width is checked after OK.
    for (const auto& c : cases) {
        auto field = NewMessages(8, 0, 1, {"a", "b"});
        std::string shownText;
        Run(*field, [&](win32::DialogPilot& sheet, CFieldPps& pps) {
            win32::DialogPilot page = Shown(pps);
            page.setText(IDC_FIELD_WIDTH, c.typed);
            shownText = page.text(IDC_FIELD_WIDTH);
            if (std::string(c.typed) == "200") Picture(sheet, IDD_FIELD_MSG_GENERAL);
        });
        EXPECT_EQ(shownText, c.shown) << c.typed;
        EXPECT_EQ(field->GetSizeInCells().cx, c.cells) << c.typed;
    }
}

TEST_F(MessageFieldTest, ApplyingAPanelFontFieldCutsEveryLanguageToItsWidth) {
    // The project needs the second language too, as the cut is expected in both.
    image.AddLanguages(2);
    auto field = NewMessages(4, 0, 1, {"Pump running", "Off"});
    ASSERT_EQ(+field->GetKindCode(), MSG_FIELD_KIND);
    // The script does nothing, so the cut comes from OK alone. At four cells "Pump running"
    // becomes "Pump" and "Off-1" becomes "Off-", while "Off" fits and stays as it is.
    EXPECT_EQ(Run(*field, [](win32::DialogPilot&, CFieldPps&) {}), IDOK);
    EXPECT_EQ(Text(*field, 0, 0), "Pump");
    EXPECT_EQ(Text(*field, 0, 1), "Pump");
    EXPECT_EQ(Text(*field, 1, 0), "Off");
    EXPECT_EQ(Text(*field, 1, 1), "Off-");
}

// A message field can carry further records behind a handle. The read/write choice must be written
// to these as well as to the field's own record.
TEST_F(MessageFieldTest, ReadWriteReachesTheReferenceTable) {
    auto field = NewMessages(8, 0, 1);
    tagFIELDREC& record = *field->GetFieldRecord();
    std::vector<tagFIELDREC> table(2);
    // `table` supplies just the initial bytes. The result is read through the record's handle
    // further down, and extraCount has to agree with the number of entries put there.
    record.extraRecords = model::DupBuffer(table.data(), table.size() * sizeof(tagFIELDREC));
    record.extraCount = 2;
    bool enabled = false;
    Run(*field, [&](win32::DialogPilot&, CFieldPps& pps) {
        win32::DialogPilot page = Shown(pps);
        enabled = page.isEnabled(IDC_FIELD_READ_WRITE);
        if (enabled) page.press(IDC_FIELD_READ_WRITE);
    });
    // Whether the button is available depends on the test plug-in. Without it nothing was pressed,
    // and the checks below would fail for the wrong reason.
    if (!enabled) GTEST_SKIP() << "the test plug-in offers no read/write messages";
    // Only bit 0 of the access byte is looked at; the other bits may have any value.
    EXPECT_EQ(record.display.access & 1, 1);
    const auto* entries = reinterpret_cast<const tagFIELDREC*>(win32::resolve(record.extraRecords, 2 * sizeof(tagFIELDREC)).data());
    EXPECT_EQ(entries[0].display.access & 1, 1);
    EXPECT_EQ(entries[1].display.access & 1, 1);
}

// ---- the list page -------------------------------------------------------------------------

TEST_F(MessageFieldTest, TheCountKeepsAtMost1024MessagesFromTheFirst) {
    auto field = NewMessages(8, 0, 3, {"a", "b", "c", "d"});
    std::string count;
    int items = 0;
    Run(*field, [&](win32::DialogPilot& sheet, CFieldPps& pps) {
        auto* page = ShowMessages<CFieldMessagesPpg>(pps);
        ASSERT_NE(page, nullptr);
        win32::DialogPilot pilot(page->GetSafeHwnd());
        // The count is cut to 1024 at once, and the list grows to as many items while the page is
        // open.
        pilot.setText(IDC_MSG_COUNT, "2000");
        count = pilot.text(IDC_MSG_COUNT);
        items = page->GetList().GetItemCount();
        // The last count typed is the one that OK applies: six messages from number 0 give the
        // range 0 .. 5. The four texts lie within it and must survive the way up to 1024 and back.
        pilot.setText(IDC_MSG_COUNT, "6");
        Picture(sheet, IDD_FIELD_MESSAGES);
    });
    EXPECT_EQ(count, "1024");
    EXPECT_EQ(items, 1024);
    // The unary plus hands the macro a plain value, so that no reference is bound to a member of
    // the record.
    EXPECT_EQ(+field->GetFieldRecord()->display.minimum, 0u);
    EXPECT_EQ(+field->GetFieldRecord()->display.maximum, 5u);
    EXPECT_EQ(Text(*field, 3), "d") << "the texts survive";
}

TEST_F(MessageFieldTest, TheFirstNumberMovesTheRange) {
    auto field = NewMessages(8, 0, 3, {"a", "b", "c", "d"});
    std::string firstValue;
    Run(*field, [&](win32::DialogPilot&, CFieldPps& pps) {
        auto* page = ShowMessages<CFieldMessagesPpg>(pps);
        ASSERT_NE(page, nullptr);
        win32::DialogPilot pilot(page->GetSafeHwnd());
        // The count stays at four while the start moves, so the last number follows: 10 + 4 - 1 =
        // 13. The list shows the new numbers before OK.
        pilot.setText(IDC_MSG_FIRST, "10");
        firstValue = std::string(page->GetList().GetIndexText(0).GetString());
    });
    EXPECT_EQ(firstValue, "10");
    EXPECT_EQ(+field->GetFieldRecord()->display.minimum, 10u);
    EXPECT_EQ(+field->GetFieldRecord()->display.maximum, 13u);
}

// The 120 characters entered exceed both limits, so the stored length shows which one applied: 80
// for a field 100 wide, 12 for a field 12 wide.
TEST_F(MessageFieldTest, TheListEditorTakesTheWidthButNeverMoreThan80) {
    const struct {
        int width;
        std::size_t taken;
    } cases[] = {{100, 80}, {12, 12}};
    for (const auto& c : cases) {
        auto field = NewMessages(c.width, 0, 1, {"", ""});
        Run(*field, [&](win32::DialogPilot&, CFieldPps& pps) {
            auto* page = ShowMessages<CFieldMessagesPpg>(pps);
            ASSERT_NE(page, nullptr);
            HWND edit = page->GetList().BeginInPlaceEdit(0);
            ASSERT_NE(edit, nullptr);
            ::SetWindowText(edit, std::string(120, 'x').c_str());
            // Ending with true takes the text over into the list. The field is read after OK.
            page->GetList().EndInPlaceEdit(true);
        });
        EXPECT_EQ(Text(*field, 0).size(), c.taken) << c.width;
    }
}

// Ten texts are stored for a range of four numbers. Showing the page and pressing OK must drop the
// six beyond the range, although nothing was edited.
TEST_F(MessageFieldTest, ApplyKeepsTheMessagesTheListShows) {
    auto field = NewMessages(8, 0, 3, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    Run(*field, [&](win32::DialogPilot&, CFieldPps& pps) { ASSERT_NE(ShowMessages<CFieldMessagesPpg>(pps), nullptr); });
    EXPECT_EQ(field->GetMessageLists().front()->GetStringVector().size(), 4u);
}

TEST_F(MessageFieldTest, SelectLanguageNeedsASecondLanguage) {
    for (const int languages : {1, 2}) {
        image.AddLanguages(languages);
        auto field = NewMessages(8, 0, 1, {"a", "b"});
        // Starts as true, so that the pass with one language cannot succeed when the button was
        // never asked.
        bool enabled = true;
        Run(*field, [&](win32::DialogPilot&, CFieldPps& pps) {
            auto* page = ShowMessages<CFieldMessagesPpg>(pps);
            ASSERT_NE(page, nullptr);
            enabled = page->GetTextToolBar().SendMessage(TB_ISBUTTONENABLED, ID_TEXT_SELECT_LANGUAGE) != 0;
        });
        EXPECT_EQ(enabled, languages > 1) << languages;
    }
}

TEST_F(MessageFieldTest, ALanguageChoiceShowsItsTextsAndReachesTheSheetWithTheLanguageFourth) {
    image.AddLanguages(2);
    auto field = NewMessages(8, 0, 1, {"a", "b"});
    std::string shownText;
    Run(*field, [&](win32::DialogPilot&, CFieldPps& pps) {
        auto* page = ShowMessages<CFieldMessagesPpg>(pps);
        ASSERT_NE(page, nullptr);
        // The edit is made in language 0 just before the switch and is not committed in any other
        // way, so the switch must save it. The text read afterwards is that of item 1 in language
        // 1, "b-1".
        page->GetList().SetText(0, "A");
        ASSERT_TRUE(page->GetTextToolBar().SelectLanguage(1));
        shownText = page->GetList().GetText(1).GetString();
    });
    EXPECT_EQ(shownText, "b-1");
    EXPECT_EQ(Text(*field, 0, 0), "A") << "the texts of the language left are kept";
    const CProjLangSelectedMsg notice(1, 7, 9);
    std::uint32_t words[5];
    // Copies the first 20 bytes of the message to look at them as 32-bit words. The language is
    // the first argument of the constructor but stands in word 3 in memory; the other two
    // arguments come first. The layout is what is tested, so members cannot be reordered freely.
    std::memcpy(words, &notice, sizeof words);
    EXPECT_EQ(words[0], 7u);
    EXPECT_EQ(words[1], 9u);
    EXPECT_EQ(words[3], 1u) << "the language is the fourth value";
}

TEST_F(MessageFieldTest, ReloadAndCommitOfTheControllerSheet) {
    auto field = NewMessages(8, 0, 1, {"a", "b"});
    std::string reloadedCount, kept;
    Run(*field, [&](win32::DialogPilot&, CFieldPps& pps) {
        auto* page = ShowMessages<CFieldMessagesPpg>(pps);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetPageType(), 4u);
        // The record is changed behind the page's back. The box shows the new count only once the
        // reload message makes the page read the record again: 0 .. 2 gives 3.
        field->GetFieldRecord()->display.maximum = 2;
        EXPECT_EQ(page->SendMessage(kFieldReload), 1);
        reloadedCount = win32::DialogPilot(page->GetSafeHwnd()).text(IDC_MSG_COUNT);
        page->GetList().SetText(1, "changed");
        EXPECT_EQ(page->SendMessage(kFieldCommitEdits), 1);
        // Read while the sheet is still open: the commit message must have stored the edit,
        // without waiting for OK.
        kept = Text(*field, 1);
    });
    EXPECT_EQ(reloadedCount, "3");
    EXPECT_EQ(kept, "changed");
}

TEST_F(MessageFieldTest, PastedLinesAreCutToTheListLimit) {
    // At five cells "first line" is cut to "first" and "second" to "secon".
    auto field = NewMessages(5, 0, 2, {"", "", ""});
    Run(*field, [&](win32::DialogPilot&, CFieldPps& pps) {
        auto* page = ShowMessages<CFieldMessagesPpg>(pps);
        ASSERT_NE(page, nullptr);
        const std::string lines = "first line\r\nsecond\r\nthird one\r\nfourth";
        // The clipboard needs a movable block, and text in this format ends with a zero byte,
        // hence the extra byte.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, lines.size() + 1);
        std::memcpy(GlobalLock(block), lines.c_str(), lines.size() + 1);
        GlobalUnlock(block);
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        // From here on the block belongs to the system, so the test does not free it.
        SetClipboardData(CF_TEXT, block);
        CloseClipboard();
        // Item 1 alone must be selected, as the paste starts at the selection. Of the four lines
        // two find room, in items 1 and 2; "third one" and "fourth" are dropped.
        page->GetList().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        page->GetList().SetItemState(0, 0, LVIS_SELECTED);
        EXPECT_EQ(page->GetList().PasteLines(), 2) << "from the selected item to the end of the list";
        // Copy gives the selected items' texts, a line each.
        for (int i = 0; i < 3; ++i) page->GetList().SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
        // SendMessage returns after the command was handled, so the clipboard holds the copy when
        // it is opened below.
        page->SendMessage(WM_COMMAND, ID_MSG_COPY);
        ASSERT_TRUE(OpenClipboard(nullptr));
        HGLOBAL copied = GetClipboardData(CF_TEXT);
        ASSERT_NE(copied, HGLOBAL{});
        // Each text is followed by a line break, the empty one of item 0 too, which explains the
        // break at the start. The block still belongs to the clipboard and is just unlocked.
        EXPECT_STREQ(static_cast<const char*>(GlobalLock(copied)), "\r\nfirst\r\nsecon\r\n");
        GlobalUnlock(copied);
        CloseClipboard();
    });
    EXPECT_EQ(Text(*field, 0), "");
    EXPECT_EQ(Text(*field, 1), "first");
    EXPECT_EQ(Text(*field, 2), "secon");
}

// ---- the multi-line page --------------------------------------------------------------------

MSG KeyDown(UINT key) {
    // Everything but the message and the key stays zero, including the window. That is enough for
    // a direct call of PreTranslateMessage, which is how the tests use it.
    MSG message{};
    message.message = WM_KEYDOWN;
    message.wParam = key;
    return message;
}

TEST_F(TrueTypeMessageTest, PageUpAndPageDownStepThroughTheNumbersAndStopAtTheEnds) {
    auto field = NewTrueType(5, 7, {"five", "six", "seven"});
    std::vector<int> numbers;
    std::vector<std::string> texts;
    int previewed = -1;
    Run(*field, [&](win32::DialogPilot& sheet, CFieldPps& pps) {
        auto* page = ShowMessages<CFieldMultilineMsgPpg>(pps);
        ASSERT_NE(page, nullptr);
        win32::DialogPilot pilot(page->GetSafeHwnd());
        // Page Up raises the number and Page Down lowers it. From 5 the steps are 6, 7, 7 and then
        // 6, 5, 5: the numbers stop at the ends and do not wrap, unlike clicks on the object.
        for (const UINT key : {VK_PRIOR, VK_PRIOR, VK_PRIOR, VK_NEXT, VK_NEXT, VK_NEXT}) {
            MSG message = KeyDown(key);
            // The key counts as handled at the ends too, where the number does not change.
            EXPECT_TRUE(page->PreTranslateMessage(&message));
            numbers.push_back(page->GetCurrentNumber());
            texts.push_back(pilot.text(IDC_MSG_EDITOR));
        }
        MSG other = KeyDown('A');
        EXPECT_FALSE(page->PreTranslateMessage(&other)) << "other keys go on";
        // One more step from 5 to 6, so the preview position expected is 6 - 5 = 1.
        MSG up = KeyDown(VK_PRIOR);
        page->PreTranslateMessage(&up);
        previewed = dynamic_cast<CFieldMsgTextOb*>(pps.GetObject())->GetPreviewMessage();
        Picture(sheet, IDD_FIELD_MULTILINE_MSG);
    });
    EXPECT_EQ(numbers, (std::vector<int>{6, 7, 7, 6, 5, 5}));
    EXPECT_EQ(texts, (std::vector<std::string>{"six", "seven", "seven", "six", "five", "five"}));
    EXPECT_EQ(previewed, 1) << "the preview draws the message the page shows";
}

TEST_F(TrueTypeMessageTest, EveryKeystrokeReachesTheChunkAndANumberOutsideTheRangeIsPutBack) {
    auto field = NewTrueType(0, 2, {"a", "b", "c"});
    std::string current;
    Run(*field, [&](win32::DialogPilot&, CFieldPps& pps) {
        auto* page = ShowMessages<CFieldMultilineMsgPpg>(pps);
        ASSERT_NE(page, nullptr);
        win32::DialogPilot pilot(page->GetSafeHwnd());
        pilot.setText(IDC_MSG_EDITOR, "Tank\r\nfull");
        // Read before OK: the editor writes to the field on each change, and the line break is
        // kept.
        EXPECT_EQ(Text(*field, 0), "Tank\r\nfull") << "stored at once";
        // 9 lies outside 0 .. 2, so the box returns to the number in use and the page stays on
        // message 0.
        pilot.setText(IDC_MSG_CURRENT, "9");
        current = pilot.text(IDC_MSG_CURRENT);
        EXPECT_EQ(page->GetCurrentNumber(), 0);
    });
    EXPECT_EQ(current, "0");
}

TEST_F(TrueTypeMessageTest, ATextOverTheBudgetIsRefusedAndTheOldOneKept) {
    auto field = NewTrueType(0, 1, {"old", "b"});
    Run(*field, [&](win32::DialogPilot&, CFieldPps& pps) {
        auto* page = ShowMessages<CFieldMultilineMsgPpg>(pps);
        ASSERT_NE(page, nullptr);
        // Cleared first, so that the front entry is the message raised by this edit and not an
        // earlier one.
        shown.clear();
        win32::DialogPilot(page->GetSafeHwnd()).setText(IDC_MSG_EDITOR, std::string(16400, 'x'));
    });
    // Must stop the test here when nothing was reported, since front() on an empty list is
    // undefined.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "Text edit operation failed since text length exceeds the maximum allowed size.");
    EXPECT_EQ(Text(*field, 0), "old");
}

TEST_F(TrueTypeMessageTest, TheCountOfTheMultiLinePageKeeps1024Messages) {
    auto field = NewTrueType(0, 1, {"a", "b"});
    std::string count;
    Run(*field, [&](win32::DialogPilot&, CFieldPps& pps) {
        auto* page = ShowMessages<CFieldMultilineMsgPpg>(pps);
        ASSERT_NE(page, nullptr);
        win32::DialogPilot pilot(page->GetSafeHwnd());
        pilot.setText(IDC_MSG_COUNT, "2000");
        count = pilot.text(IDC_MSG_COUNT);
    });
    EXPECT_EQ(count, "1024");
    // 1024 messages from number 0 end at 1023. The list itself must have been filled up too, as
    // just two texts were given.
    EXPECT_EQ(+field->GetFieldRecord()->display.maximum, 1023u);
    EXPECT_GE(field->GetMessageLists().front()->GetStringVector().size(), 1024u);
}

// Custom to Fixed asks first; the sheet then lists the messages one line each.
TEST_F(TrueTypeMessageTest, FixedStyleTruncatesOnYesAndSwapsTheMessagesPage) {
    const struct {
        int reply;
        const char* kept;
        bool listPage;
    } cases[] = {{IDNO, "one\r\ntwo", false}, {IDYES, "one", true}};
    for (const auto& c : cases) {
        // The reply has to be in place before the sheet runs, because the question comes up while
        // the script presses the button.
        answer = c.reply;
        auto field = NewTrueType(0, 0, {"one\r\ntwo"});
        bool before = false, list = false, multi = false;
        shown.clear();
        Run(*field, [&](win32::DialogPilot&, CFieldPps& pps) {
            before = ShowMessages<CFieldMultilineMsgPpg>(pps) != nullptr;
            pps.SetActivePage(1);
            win32::DialogPilot(pps.GetActivePage()->GetSafeHwnd()).press(IDC_MSG_FONT_FIXED);
            // The page is asked for again after the style change, since the sheet may hold another
            // page at this position by now.
            pps.SetActivePage(2);
            // The cast to the multi-line page is tried first, so a page that passes both casts
            // does not count as the list page.
            list = dynamic_cast<CFieldMultilineMsgPpg*>(pps.GetActivePage()) == nullptr &&
                   dynamic_cast<CFieldMessagesPpg*>(pps.GetActivePage()) != nullptr;
            multi = dynamic_cast<CFieldMultilineMsgPpg*>(pps.GetActivePage()) != nullptr;
            EXPECT_EQ(pps.GetPageCount(), 4);
            EXPECT_NE(dynamic_cast<CObAttribPpg*>(pps.GetPage(3)), nullptr) << "the attributes stay last";
        });
        EXPECT_TRUE(before);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], " Changing the style from Custom/Global to Fixed, Messages will be truncated ");
        // The cut falls at the line break and not at the field's width: "one\r\ntwo" has 8
        // characters and would fit into 12 cells. In language 1 the "-1" goes with the second
        // line.
        EXPECT_EQ(Text(*field, 0), c.kept);
        EXPECT_EQ(Text(*field, 0, 1), c.reply == IDYES ? "one" : "one\r\ntwo-1");
        EXPECT_EQ(list, c.listPage);
        EXPECT_EQ(multi, !c.listPage);
    }
}

// The picker inserts into the list of the one-line page and into the
// editor of the multi-line page.
class RecordingPicker : public controls::SpecialCharacterPicker {
public:
    // Both ways of naming a target are recorded alike, so it does not matter which one a page
    // uses.
    void ShowFor(ICharInsertTarget* chosen) override { target = chosen; }
    void SetTarget(ICharInsertTarget* chosen) override { target = chosen; }
    ICharInsertTarget* target = nullptr;
};

TEST_F(TrueTypeMessageTest, SpecialCharactersGoToTheControlThatHoldsTheText) {
    RecordingPicker picker;
    // The picker is a local object behind a global pointer. The pointer must be reset at the end,
    // before the picker goes out of scope.
    controls::SetCurrentSpecialCharacterPicker(&picker);
    for (const bool trueType : {false, true}) {
        auto field = NewTrueType(0, 1, {"a", "b"});
        // Back to the panel font, for which the sheet offers the one-line list.
        if (!trueType) field->SetFontKind(CHUNK_FONT_PANEL);
        picker.target = nullptr;
        ICharInsertTarget* expected = nullptr;
        Run(*field, [&](win32::DialogPilot&, CFieldPps& pps) {
            pps.SetActivePage(2);
            CPropertyPage* page = pps.GetActivePage();
            if (auto* list = dynamic_cast<CFieldMessagesPpg*>(page); list && !trueType) expected = &list->GetList();
            if (trueType)
                expected = dynamic_cast<CDropEdit*>(CWnd::FromHandlePermanent(::GetDlgItem(page->GetSafeHwnd(), IDC_MSG_EDITOR)));
            page->SendMessage(WM_COMMAND, ID_TEXT_SPECIAL_CHARACTERS);
        });
        // Without this check two null pointers would compare equal below, and the test would pass
        // although no target was named.
        EXPECT_NE(expected, nullptr) << trueType;
        EXPECT_EQ(picker.target, expected) << trueType;
    }
    controls::SetCurrentSpecialCharacterPicker(nullptr);
}

// The project's keyboard translation: 'a' on the keyboard is 'b' in the
// editor, and 'b' in the editor is 'a' on the panel.
class SwappingKeys : public model::PanelTextHost {
public:
    bool KeyboardTranslationOn() const override { return true; }
    // Direction 0 turns 'a' into 'b', any other direction turns 'b' into 'a'; other characters
    // pass unchanged. Each direction replaces one letter, so a 'b' that is typed stays 'b'.
    std::string TranslateKbdText(int direction, const std::string& text) const override {
        std::string out = text;
        for (char& c : out)
            if (c == (direction == 0 ? 'a' : 'b')) c = direction == 0 ? 'b' : 'a';
        return out;
    }
};

TEST_F(MessageFieldTest, TypedCharactersOfAPanelFontFieldPassTheKeyboardTranslation) {
    SwappingKeys keys;
    model::SetCurrentPanelTextHost(&keys);
    auto field = NewMessages(8, 0, 1, {"", ""});
    std::string shownText;
    Run(*field, [&](win32::DialogPilot&, CFieldPps& pps) {
        auto* page = ShowMessages<CFieldMessagesPpg>(pps);
        ASSERT_NE(page, nullptr);
        HWND edit = page->GetList().BeginInPlaceEdit(0);
        ASSERT_NE(edit, nullptr);
        // The characters are sent one by one, the way typing arrives. 'c' is the control: the
        // translation leaves it alone in both directions.
        for (const char typed : {'a', 'c'}) ::SendMessage(edit, WM_CHAR, static_cast<WPARAM>(typed), 0);
        page->GetList().EndInPlaceEdit(true);
        shownText = page->GetList().GetText(0).GetString();
    });
    // Reset after the sheet has closed, because storing the text needs the translation as well,
    // and before `keys` goes out of scope.
    model::SetCurrentPanelTextHost(nullptr);
    EXPECT_EQ(shownText, "bc") << "typed through the translation";
    // "ac" was typed, "bc" is shown, and storing translates the 'b' back to 'a'.
    EXPECT_EQ(Text(*field, 0), "ac") << "stored in the panel's characters";
}

}  // namespace
