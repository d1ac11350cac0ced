/*
 * Puts touch-screen objects, mostly time boxes, through defaults, colours, text layout, variable
 * use counts, the project image, drawing order and the archive form. The fixture installs a panel
 * and a host as the current ones, and boxes reach the shared variable list through that host, so
 * both must be in place before a box enters the document. The image tests store objects into raw
 * heap records, load them back or inspect the bytes, and then free those records by hand.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ModelTestSupport.h"
#include "afx/CArchive.h"
#include "afx/CMemFile.h"
#include "model/project/ModelStrings.h"
#include "modelservices/TouchHost.h"
#include "model/touch/BitmapTCData.h"
#include "model/touch/InternalVarList.h"
#include "model/touch/TextBoxData.h"
#include "model/touch/TimeBoxData.h"
#include "model/touch/TouchFolderData.h"
#include "model/touch/TouchPageList.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace {

// Support for text objects is a plain member, so that a test can withdraw it after an object has
// already been created and stored.
class TouchPanel : public FakePanel {
public:
    bool HasTouchScreen() const override { return true; }
    bool HasTextObjects() const override { return textObjects; }
    bool textObjects = true;
};

// Keeps the reports in a vector, where a test can count them and compare their text. The variable
// list is only borrowed: the fixture owns it and sets the pointer in SetUp.
class TestTouchHost : public model::TouchHost {
public:
    CInternalVarList* GetInternalVarList() override { return variables; }
    void ReportUnsupportedObject(const std::string& message) override { reports.push_back(message); }
    CInternalVarList* variables = nullptr;
    std::vector<std::string> reports;
};

class TouchObjects : public testing::Test {
protected:
    void SetUp() override {
        model::SetCurrentPanelDescription(&panel);
        host.variables = &variables;
        model::SetCurrentTouchHost(&host);
    }
    // The current host and panel are plain pointers to fixture members, so they are redirected
    // before those members are destroyed. The panel goes back to the one in env, which outlives
    // the other members.
    void TearDown() override {
        model::SetCurrentTouchHost(nullptr);
        model::SetCurrentPanelDescription(&env.panel);
    }
    // The name is set before AddToDocument, because entering the document is what counts a use of
    // the variable. The caller takes over the heap object, in a unique_ptr or a CTouchCellVector.
    // The default 0x3F is also what a new box has.
    CTimeBoxData* NewTimeBox(const std::string& variable, WORD items = 0x3F) {
        auto* box = new CTimeBoxData;
        box->SetVariableName(variable);
        box->GetTimeBoxRecord().items = items;
        box->SetRect({6, 8, 6 * 8, 8 * 2});
        box->AddToDocument(&env.document);
        return box;
    }

    // Declared first and therefore destroyed last, which keeps env.panel alive after TearDown has
    // made it current again.
    ModelEnvironment env;
    TouchPanel panel;
    TestTouchHost host;
    CInternalVarList variables;
};

// The unary plus hands EXPECT_EQ a promoted copy of a field instead of a reference into the
// record, and makes a BYTE print as a number. The same form is used for record fields throughout.
TEST_F(TouchObjects, DefaultsOfANewTimeBox) {
    CTimeBoxData box;
    const sTIMEBOXREC& record = box.GetTimeBoxRecord();
    EXPECT_EQ(+record.touch.head.type, 11);
    EXPECT_EQ(+record.touch.revision, TOUCHREC_REVISION_NEW);
    EXPECT_EQ(+record.touch.verticalAlign, TOUCHREC_FIXED_FONT);
    EXPECT_EQ(+record.items, 0x3F);
    EXPECT_EQ(+record.values[3], 1);
    EXPECT_EQ(+record.touch.word272, 6);
    EXPECT_EQ(+record.touch.head.drawingLevel, 7);
    EXPECT_EQ(box.GetFontKind(), CHUNK_FONT_PANEL);
    EXPECT_EQ(box.GetTypeName(), "Time box");
    EXPECT_EQ(box.GetTextRows(), 1);
    EXPECT_EQ(box.GetRecordSize(), 464u);
    // State slots run from 0 to 3, so 4 is the first index without a bitmap and 3 the last with
    // one.
    EXPECT_EQ(box.GetStateBitmap(4), nullptr);
    EXPECT_NE(box.GetStateBitmap(3), nullptr);
}

// On colour panels colourA and colourB take the highest index of the palette: 3 bits give 7, 4
// bits give 15, 8 bits give 255. The monochrome panel is the exception, with colourA 0 and colourB
// 1. The background has its own value for each depth.
TEST_F(TouchObjects, ColourDefaultsFollowThePanel) {
    struct Case {
        bool colour;
        int bits;
        bool objects256;
        WORD background, colourB, colourA;
    };
    const Case cases[] = {{false, 1, false, 1, 1, 0}, {true, 3, false, 5, 7, 7}, {true, 4, false, 8, 15, 15},
                          {true, 8, true, 182, 255, 255}};
    for (const Case& c : cases) {
        panel.colour = c.colour;
        panel.colourBits = c.bits;
        panel.objects256 = c.objects256;
        sTOUCHREC record{};
        CTouchCellData::InitTouchColours(record, panel);
        EXPECT_EQ(+record.background, c.background) << c.bits;
        EXPECT_EQ(+record.colourB, c.colourB) << c.bits;
        EXPECT_EQ(+record.colourA, c.colourA) << c.bits;
        EXPECT_EQ(+record.head.colour1, c.colourA) << c.bits;
        EXPECT_EQ(+record.foreground, 0);
    }
}

// With width 4, six of the ten characters are too many, so 6 / 2 = 3 are cut from the front and
// "3456" remains. With width 12 the two spare cells become one blank on each side. RenderText
// works on a copy, and the stored text keeps its full length.
TEST_F(TouchObjects, TextOfALanguageIsCentredIntoTheWidth) {
    CTimeBoxData box;
    box.SetText(0, "0123456789");
    box.GetTouchRecord().width = 4;
    EXPECT_EQ(box.RenderText(0), "3456");
    EXPECT_EQ(box.GetText(0), "0123456789");
    box.GetTouchRecord().width = 12;
    EXPECT_EQ(box.RenderText(0), " 0123456789 ");
}

TEST_F(TouchObjects, TimeBoxSizeInCellsFollowsItsText) {
    CTimeBoxData box;
    // The expected 20 columns are 8 for the date, 1 for the separator, 8 for the time and 3 for
    // the AM/PM part that the 12-hour item adds.
    box.GetTimeBoxRecord().items = TIMEBOX_HOURS | TIMEBOX_MINUTES | TIMEBOX_SECONDS | TIMEBOX_12_HOUR | 0x38;
    box.GetTouchRecord().head.gridCode = 1;
    EXPECT_EQ(box.GetTextSize(), (model::Size{20, 1}));
    box.FitSizeToText();
    EXPECT_EQ(box.GetSizeInCells(), (model::Size{20, 1}));
}

// Uses belong to boxes in the document, not to boxes in memory. Replacing b by the edited copy
// moves one use, so "Clock" goes from 2 to 1 and "Shift" from 0 to 1. A name whose count falls to
// 0 leaves the list, which is why one entry remains at the end.
TEST_F(TouchObjects, TimeBoxesCountTheirVariableWhileInTheDocument) {
    std::unique_ptr<CTimeBoxData> a(NewTimeBox("Clock"));
    std::unique_ptr<CTimeBoxData> b(NewTimeBox("Clock"));
    EXPECT_EQ(variables.GetUseCount("Clock"), 2);

    CTimeBoxData edited;
    // The copy takes the variable name but adds no use, since it is not in the document yet.
    // Otherwise "Clock" would still stand at 2 after the replacement below.
    edited.CopyFrom(*b);
    EXPECT_EQ(edited.GetVariableName(), "Clock");
    edited.SetVariableName("Shift");
    edited.ReplaceInDocument(&env.document, *b);
    EXPECT_EQ(variables.GetUseCount("Clock"), 1);
    EXPECT_EQ(variables.GetUseCount("Shift"), 1);
    edited.ReplaceInDocument(&env.document, edited);  // same name: nothing moves
    EXPECT_EQ(variables.GetUseCount("Shift"), 1);

    a->RemoveFromDocument(&env.document);
    EXPECT_EQ(variables.GetUseCount("Clock"), 0);
    EXPECT_EQ(variables.GetCount(), 1);
}

// Follows three boxes into the project image and back. The folder carries the variable list with
// its counts, the pages carry the objects, and each part has its own store and load call.
TEST_F(TouchObjects, CommitAndReloadKeepTheTouchObjectsAndTheUseCounts) {
    CTouchCellVector list;
    list.push_back(NewTimeBox("Clock"));
    list.push_back(NewTimeBox("Clock", TIMEBOX_HOURS | TIMEBOX_MINUTES));
    list.push_back(NewTimeBox("Shift", TIMEBOX_YEAR));
    static_cast<CTimeBoxData*>(list[1])->GetTimeBoxRecord().placement = TIMEBOX_DATE_ABOVE;
    static_cast<CTimeBoxData*>(list[2])->SetText(0, "shift");

    sPROJECT project{};
    CTouchFolderData folder;
    ASSERT_TRUE(folder.StoreToImage(project, PROJECTEXT_LAYOUT_TOUCH_LISTS, nullptr, variables));
    std::vector<model::TouchPage> pages{{2, &list}};
    ASSERT_TRUE(model::StoreTouchPages(project, pages));
    EXPECT_EQ(+project.extensionFlags & 0x07, 0x01);

    // The document's objects go; what the image holds comes back.
    const model::Size size = list[2]->GetSizeInCells();
    const model::Point cells = list[2]->GetPositionInCells();
    // Size and position have to be read before this call, because the pointers in the list are
    // dead after it.
    list.DeleteAll();
    variables.Clear();

    CInternalVarList reloaded;
    CTouchFolderData loadedFolder;
    // The counts are checked before any page is loaded, so 2 and 1 must come from the stored
    // variable block and not from counting the objects again.
    loadedFolder.LoadFromImage(project, reloaded);
    EXPECT_EQ(+loadedFolder.GetBlock().layout, PROJECTEXT_LAYOUT_TOUCH_LISTS);
    EXPECT_EQ(reloaded.GetUseCount("Clock"), 2);
    EXPECT_EQ(reloaded.GetUseCount("Shift"), 1);

    std::vector<model::TouchPage> loaded = model::LoadTouchPages(project);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(+loaded[0].pageIndex, 2);
    CTouchCellVector& back = *loaded[0].list;
    ASSERT_EQ(back.size(), 3u);
    const char* names[] = {"Clock", "Clock", "Shift"};
    for (std::size_t i = 0; i < back.size(); ++i) {
        auto* box = dynamic_cast<CTimeBoxData*>(back[i]);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetVariableName(), names[i]);
        // New boxes start with TOUCHREC_REVISION_NEW, so this value shows that the record went
        // through loading. The link field holds the object's index in its list.
        EXPECT_EQ(+box->GetTouchRecord().revision, TOUCHREC_REVISION_LOADED);
        EXPECT_EQ(+box->GetRecord()->link, i);
    }
    auto* second = static_cast<CTimeBoxData*>(back[1]);
    EXPECT_EQ(+second->GetTimeBoxRecord().placement, TIMEBOX_DATE_ABOVE);
    EXPECT_EQ(+second->GetTimeBoxRecord().items, TIMEBOX_HOURS | TIMEBOX_MINUTES);
    EXPECT_EQ(static_cast<CTimeBoxData*>(back[2])->GetText(0), "shift");
    EXPECT_EQ(back[2]->GetSizeInCells(), size);
    EXPECT_EQ(back[2]->GetPositionInCells(), cells);
    // The column in the record is one more than the cell position that the object reports.
    EXPECT_EQ(+static_cast<CTimeBoxData*>(back[2])->GetTouchRecord().column, cells.x + 1);

    // The list was made by LoadTouchPages and is the caller's to delete. The image folder is a
    // separate allocation, and freeing it also resets the extension address and the low three flag
    // bits.
    delete loaded[0].list;
    CTouchFolderData::FreeImageFolder(project);
    EXPECT_EQ(+project.extension, 0u);
    EXPECT_EQ(+project.extensionFlags & 0x07, 0);
}

// An invalid object keeps its place in the stored array as a 0 address, so the count stays 2 and
// later entries do not shift.
TEST_F(TouchObjects, ObjectsOutOfUseLeaveANullRecordAndStillCount) {
    CTouchCellVector list;
    list.push_back(NewTimeBox("A"));
    list.push_back(NewTimeBox("B"));
    list[1]->SetValid(FALSE);
    sOBLISTREC entry{};
    ASSERT_TRUE(model::StorePageList(list, entry, nullptr, 1));
    EXPECT_EQ(+entry.count, 2);
    // The array holds one 4-byte address for each object, hence 8 bytes for two.
    const auto records = win32::resolve(entry.records, 8);
    VADDR stored[2];
    std::memcpy(stored, records.data(), sizeof stored);
    EXPECT_NE(stored[0], 0u);
    EXPECT_EQ(stored[1], 0u);
    // FreeTouchRecord accepts 0, so the empty slot needs no check. The records go before the
    // array, which holds the only stored copy of their addresses.
    for (VADDR record : stored) model::FreeTouchRecord(record);
    win32::heapFree(entry.records);
}

TEST_F(TouchObjects, TransparentTimeBoxStoresItsTransparentColourAsTextBackground) {
    panel.pixelAddressed = panel.colour = true;
    panel.colourBits = 4;
    // In mode 1 byte 37 receives a colour chosen by the box, in mode 2 the 9 from colour2 passes
    // through. The four-bit panel set above gives indices 0 to 15 to choose from.
    for (BYTE drawMode : {1, 2}) {
        CTimeBoxData box;
        box.GetTouchRecord().head.drawMode = drawMode;
        box.GetTouchRecord().head.colour2 = 9;
        box.PrepareForStore();
        std::vector<BYTE> image(464, 0);
        box.StoreObjectRecord(image, nullptr, 1);
        // Colour 1 is the first index the box does not use (0, 7, 8 and 15 always count as used).
        EXPECT_EQ(image[37], drawMode == 1 ? 1 : 9) << int{drawMode};
    }
}

// The item values 1, 2 and 4 only serve to tell the boxes apart. A text panel appends each new
// object, while a graphic panel puts it in front, so inserting 1, 2, 4 yields 4, 2, 1.
TEST_F(TouchObjects, DrawingOrderOfTextAndGraphicPanels) {
    for (bool graphic : {false, true}) {
        SCOPED_TRACE(graphic);
        panel.pixelAddressed = graphic;
        CTouchCellVector list;
        for (WORD items : {1, 2, 4}) {
            auto* box = new CTimeBoxData;
            box->GetTimeBoxRecord().items = items;
            model::InsertTouchObject(list, box, panel);
        }
        std::vector<WORD> order;
        for (CObDataChunk* object : list) order.push_back(static_cast<CTimeBoxData*>(object)->GetTimeBoxRecord().items);
        EXPECT_EQ(order, graphic ? (std::vector<WORD>{4, 2, 1}) : (std::vector<WORD>{1, 2, 4}));
    }
}

TEST_F(TouchObjects, UnsupportedObjectsAreReportedAndDropped) {
    CTimeBoxData box;
    box.SetVariableName("V");
    // NewRecord only provides the block; CopyRecordOut fills it. The page entry is then put
    // together by hand with a single record address, so that loading can be tested without a store
    // step.
    const VADDR record = box.NewRecord();
    box.CopyRecordOut(*win32::resolveAs<sTOUCHREC>(record));
    const VADDR array = win32::heapCalloc(sizeof(VADDR));
    std::memcpy(win32::resolve(array, 4).data(), &record, 4);
    sOBLISTREC entry{OBLIST_KIND_PAGE, 4, 1, array};

    // Withdrawn only now, so the stored record itself is a proper time box and the panel is the
    // sole reason for dropping it. The report takes its page number from the last argument of
    // BuildCellList.
    panel.textObjects = false;
    CTouchCellVector list;
    model::BuildCellList(list, entry, nullptr, 5);
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(host.reports.size(), 1u);
    EXPECT_EQ(host.reports[0],
              "Invalid Time box object found in page 5.\nSince project's panel  configuraton doesn't support Time "
              "box, it is removed from the project.");
    // Dropping the object does not release what the page entry points to, so the record and the
    // address array are freed here.
    model::FreeTouchRecord(record);
    win32::heapFree(array);
}

// The two factories differ in what they accept. By kind, 11 of the 14 codes tried give an object.
// From a record, a zero-filled text box is refused even at its full 515 bytes, a time box is
// refused at 300 of its 464 bytes, and a bitmap of 307 bytes gives an object that the panel does
// not support.
TEST_F(TouchObjects, KindFactories) {
    for (int kind = 0; kind <= 13; ++kind) {
        std::unique_ptr<CTouchCellData> empty(model::CreateTouchObjectOfKind(static_cast<WORD>(kind)));
        const bool expected = kind == model::kTouchTextBox || kind == model::kTouchTimeBox ||
                              kind == model::kTouchPanelKey || kind == model::kTouchAsciiKey ||
                              kind == model::kTouchPushButton || kind == model::kTouchIlluminatedButton ||
                              kind == model::kTouchSelectorSwitch || kind == model::kTouchIndicatorLight ||
                              kind == model::kTouchMeter || kind == model::kTouchTrendWindow ||
                              kind == model::kTouchGenericButton;
        EXPECT_EQ(empty != nullptr, expected) << kind;
        if (empty) EXPECT_EQ(empty->GetKindCode(), kind);
    }
    std::vector<BYTE> textBox(515, 0);
    textBox[0] = model::kTouchTextBox;
    EXPECT_EQ(model::CreateTouchObjectFromRecord(textBox, nullptr, 1), nullptr);
    std::vector<BYTE> shortTimeBox(300, 0);
    shortTimeBox[0] = model::kTouchTimeBox;
    EXPECT_EQ(model::CreateTouchObjectFromRecord(shortTimeBox, nullptr, 1), nullptr);
    std::vector<BYTE> bitmap(307, 0);
    bitmap[0] = model::kTouchBitmap;
    std::unique_ptr<CTouchCellData> object(model::CreateTouchObjectFromRecord(bitmap, nullptr, 1));
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(object->IsSupportedByPanel(nullptr, panel));
    EXPECT_EQ(object->GetTypeName(), "Touch cell");
}

TEST_F(TouchObjects, StoredTextBoxKeepsItsTextsAfterTheBoxIsGone) {
    const VADDR record = win32::heapCalloc(sizeof(sTEXTBOXREC));
    {
        CTextBoxData box;
        box.SetText(0, "title");
        auto& lines = box.GetTextBoxRecord().lines;
        // Five bytes, for four letters and the terminating zero.
        lines[3] = win32::heapCalloc(5);
        std::memcpy(win32::resolve(lines[3], 5).data(), "line", 5);
        box.CopyRecordOut(*win32::resolveAs<sTOUCHREC>(record));
    }
    const auto* stored = win32::resolveAs<sTEXTBOXREC>(record);
    EXPECT_STREQ(reinterpret_cast<const char*>(win32::resolve(stored->lines[3], 5).data()), "line");
    EXPECT_FALSE(win32::resolve(stored->touch.text, 1).empty());
    model::FreeTouchRecord(record);
}

TEST_F(TouchObjects, TimeBoxArchiveRoundTrip) {
    CTimeBoxData box;
    box.SetVariableName("Clock");
    box.GetTimeBoxRecord().placement = TIMEBOX_TIME_ABOVE;
    // 0x47 contains bit 0x40, which the default 0x3F lacks, so neither a default left in place nor
    // a mask of the lower six bits could pass for the stored value.
    box.GetTimeBoxRecord().items = 0x47;
    box.GetTimeBoxRecord().values[3] = 1;
    CMemFile file;
    {
        // The archive buffers its output and flushes it when it is destroyed, so this scope must
        // close before the file length is read.
        CArchive ar(&file, CArchive::store);
        box.Serialize(ar);
    }
    const auto length = static_cast<UINT>(file.GetLength());
    std::vector<BYTE> bytes(length);
    file.SeekToBegin();
    file.Read(bytes.data(), length);
    // This file works directly on the bytes vector, which therefore has to outlive both it and the
    // loading archive.
    CMemFile in(bytes.data(), length);
    CArchive ar(&in, CArchive::load);
    CTimeBoxData back;
    back.Serialize(ar);
    EXPECT_EQ(back.GetVariableName(), "Clock");
    EXPECT_EQ(+back.GetTimeBoxRecord().placement, TIMEBOX_TIME_ABOVE);
    EXPECT_EQ(+back.GetTimeBoxRecord().items, 0x47);
    EXPECT_EQ(+back.GetTimeBoxRecord().values[3], 1);
}

}  // namespace
