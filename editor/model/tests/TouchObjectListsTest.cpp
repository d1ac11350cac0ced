// Touch objects in the list records of the project image: the object lists
// of graphic panels, where they sit among the page's other records, and the
// touch lists, whose records the same release handles.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "model/chunks/ProjectImage.h"
#include "modelservices/TouchHost.h"
#include "model/touch/BitmapTCData.h"
#include "model/touch/InternalVarList.h"
#include "model/touch/TextBoxData.h"
#include "model/touch/TimeBoxData.h"
#include "model/touch/TouchPageList.h"
#include "model/touch/TrendBufferData.h"
#include "sBITMAPENTRY.h"
#include "sPROJECTEXT.h"
#include "win32/memory.h"
#include "testsupport/TestDibs.h"

namespace {

class GraphicTouchPanel : public FakePanel {
public:
    bool HasTouchScreen() const override { return true; }
    bool HasTextObjects() const override { return true; }
};

class TestTouchHost : public model::TouchHost {
public:
    CInternalVarList* GetInternalVarList() override { return variables; }
    CInternalVarList* variables = nullptr;
};

// A document whose factory makes touch objects from their kinds, as the
// editor's does.
class TouchDocument : public FakeDocument {
public:
    CObDataChunk* CreateObjectChunk(BYTE type, BYTE subKind, std::span<const BYTE> record) override {
        if (type <= model::kLastTouchKind) return model::CreateTouchObjectOfKind(type);
        return FakeDocument::CreateObjectChunk(type, subKind, record);
    }
};

VADDR HeapString(const std::string& text) {
    const VADDR block = win32::heapCalloc(text.size() + 1);
    std::memcpy(win32::resolve(block).data(), text.data(), text.size());
    return block;
}

std::string StringAt(VADDR address) {
    const auto bytes = win32::resolve(address);
    if (bytes.empty()) return "<none>";
    const auto* begin = reinterpret_cast<const char*>(bytes.data());
    return std::string(begin, strnlen(begin, bytes.size()));
}

std::string DibBytes(HGLOBAL dib) {
    if (!dib) return "<none>";
    const auto* bytes = static_cast<const char*>(GlobalLock(dib));
    std::string copy(bytes, GlobalSize(dib));
    GlobalUnlock(dib);
    return copy;
}

// The offsets of the heap texts and of the picture handle a record of the
// kind names.
std::vector<std::size_t> TextOffsets(BYTE kind) {
    std::vector<std::size_t> offsets{offsetof(sTOUCHREC, text)};
    if (kind == model::kTouchTextBox)
        for (int i = 0; i < TEXTBOX_LINES; ++i) offsets.push_back(offsetof(sTEXTBOXREC, lines) + 4 * i);
    if (kind == model::kTouchTimeBox) {
        offsets.push_back(offsetof(sTIMEBOXREC, variableName));
        for (int i = 0; i < TIMEBOX_TEXTS; ++i) offsets.push_back(offsetof(sTIMEBOXREC, texts) + 4 * i);
    }
    if (kind == model::kTouchBitmap) offsets.push_back(offsetof(sBITMAPTCREC, name));
    return offsets;
}
constexpr std::size_t kBitmapDibOffset = offsetof(sBITMAPTCREC, dib);

DWORD DwordAt(std::span<const BYTE> record, std::size_t offset) {
    DWORD value = 0;
    std::memcpy(&value, record.data() + offset, sizeof value);
    return value;
}

// A record's bytes with every block address replaced by what the block
// holds, so that two records with copies of the same texts compare equal.
// The link word, the record's index in its list, is left out.
std::string Contents(std::span<const BYTE> record) {
    const BYTE kind = record[0];
    std::string bytes(reinterpret_cast<const char*>(record.data()), record.size());
    std::string blocks;
    std::vector<std::size_t> offsets = TextOffsets(kind);
    for (std::size_t offset : offsets) blocks += "|" + StringAt(DwordAt(record, offset));
    if (kind == model::kTouchBitmap) {
        blocks += "|" + DibBytes(static_cast<HGLOBAL>(DwordAt(record, kBitmapDibOffset)));
        offsets.push_back(kBitmapDibOffset);
    }
    offsets.push_back(offsetof(sOBHDR, link));
    for (std::size_t offset : offsets) bytes.replace(offset, 4, 4, '\0');
    return bytes + blocks;
}

std::span<const BYTE> OwnRecord(CTouchCellData& object) {
    return {reinterpret_cast<const BYTE*>(&object.GetTouchRecord()), object.GetRecordSize()};
}

class TouchObjectLists : public testing::Test {
protected:
    void SetUp() override {
        panel.pixelAddressed = panel.colour = true;
        panel.colourBits = 4;
        model::SetCurrentPanelDescription(&panel);
        model::SetCurrentDoc(&document);
        host.variables = &variables;
        model::SetCurrentTouchHost(&host);
        blocksBefore = win32::liveBlockCount();
    }
    void TearDown() override {
        model::SetCurrentTouchHost(nullptr);
        model::SetCurrentDoc(&env.document);
        model::SetCurrentPanelDescription(&env.panel);
    }

    // A time box, a text box and a bitmap touch object, each holding texts
    // (and a picture) of its own.
    std::vector<CTouchCellData*> MakeObjects() {
        auto* time = new CTimeBoxData;
        time->SetRect({8, 8, 120, 24});
        time->SetVariableName("Clock");
        time->SetText(0, "Now");
        sTIMEBOXREC& timeRecord = time->GetTimeBoxRecord();
        timeRecord.items = 0x07;
        for (int i = 0; i < TIMEBOX_TEXTS; ++i) timeRecord.texts[i] = HeapString("part " + std::to_string(i));

        auto* text = new CTextBoxData;
        text->SetRect({8, 40, 200, 80});
        text->SetText(0, "Box");
        sTEXTBOXREC& textRecord = text->GetTextBoxRecord();
        textRecord.lines[0] = HeapString("first line");
        textRecord.lines[TEXTBOX_LINES - 1] = HeapString("last line");

        auto* bitmap = new CBitmapTCData;
        sBITMAPENTRY entry{};
        entry.dib = testsupport::SeededRowDib(0x5A);
        sBMPPLACEMENT names{};
        std::strcpy(names.text, "Logo");
        names.width = 16;
        names.height = 8;
        names.cellWidth = 2;
        names.cellHeight = 1;
        sBMPUSE use{};
        use.pageCode = 100;
        use.column = 3;
        use.row = 5;
        bitmap->InitFromBitmapEntry(entry, names, use);
        GlobalFree(entry.dib);
        bitmap->SetText(0, "Picture");
        return {time, text, bitmap};
    }

    ModelEnvironment env;
    GraphicTouchPanel panel;
    TouchDocument document;
    TestTouchHost host;
    CInternalVarList variables;
    std::size_t blocksBefore = 0;
};

// Committed with the page list of a graphic panel and built again, each
// object comes back with its texts and picture; its record holds what the
// touch lists write for it; releasing the image leaves no block behind.
TEST_F(TouchObjectLists, GraphicPageTouchObjectsComeBackWhole) {
    std::vector<CTouchCellData*> objects = MakeObjects();
    {
        TestImage image(document, 1);
        std::vector<model::PageObjects> pages(1);
        pages[0].pageNumber = 1;
        for (CTouchCellData* object : objects) {
            object->PrepareForStore();
            pages[0].objects.push_back(object);
        }
        ASSERT_TRUE(model::StoreObjectLists(image.Project(), pages));

        // The same objects as a page of the touch lists.
        CTouchCellVector touchList;
        for (CTouchCellData* object : objects) touchList.push_back(object);
        sOBLISTREC touchEntry{};
        ASSERT_TRUE(model::StorePageList(touchList, touchEntry, &image.Project(), 1));
        touchList.clear();

        const auto* extension = model::GetExtension(image.Project());
        ASSERT_NE(extension, nullptr);
        const auto* list = win32::resolveAs<sOBLISTREC>(extension->pageLists);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(+list->count, objects.size());
        const auto* stored = reinterpret_cast<const VADDR*>(win32::resolve(list->records).data());
        const auto* touchStored = reinterpret_cast<const VADDR*>(win32::resolve(touchEntry.records).data());
        for (std::size_t i = 0; i < objects.size(); ++i) {
            SCOPED_TRACE(objects[i]->GetTypeName());
            const auto record = win32::resolve(stored[i], objects[i]->GetRecordSize());
            const auto touchRecord = win32::resolve(touchStored[i], objects[i]->GetRecordSize());
            ASSERT_FALSE(record.empty());
            EXPECT_EQ(Contents(record), Contents(touchRecord));
            // The list links kinds up to the time box only.
            if (objects[i]->GetKindCode() <= model::kTouchTimeBox) {
                EXPECT_EQ(DwordAt(record, offsetof(sOBHDR, link)), i);
            }
        }
        EXPECT_EQ(StringAt(DwordAt(win32::resolve(stored[0]), offsetof(sTIMEBOXREC, variableName))), "Clock");
        EXPECT_EQ(StringAt(DwordAt(win32::resolve(stored[1]), offsetof(sTEXTBOXREC, lines) + 4 * (TEXTBOX_LINES - 1))),
                  "last line");
        const auto bitmapRecord = win32::resolve(stored[2]);
        EXPECT_EQ(StringAt(DwordAt(bitmapRecord, offsetof(sBITMAPTCREC, name))), "Logo");
        EXPECT_EQ(DibBytes(static_cast<HGLOBAL>(DwordAt(bitmapRecord, kBitmapDibOffset))),
                  DibBytes(static_cast<CBitmapTCData*>(objects[2])->GetBitmapRecord().dib));
        for (WORD i = 0; i < touchEntry.count; ++i) model::FreeTouchRecord(touchStored[i]);
        win32::heapFree(touchEntry.records);

        // Bitmap objects are made from the bitmap table at every commit and
        // never rebuilt from a record.
        std::vector<model::PageObjects> rebuilt = model::LoadObjectLists(image.Project());
        ASSERT_EQ(rebuilt.size(), 1u);
        ASSERT_EQ(rebuilt[0].objects.size(), 2u);
        for (std::size_t i = 0; i < rebuilt[0].objects.size(); ++i) {
            SCOPED_TRACE(objects[i]->GetTypeName());
            auto* again = dynamic_cast<CTouchCellData*>(rebuilt[0].objects[i]);
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->GetKindCode(), objects[i]->GetKindCode());
            EXPECT_EQ(again->GetRect(), objects[i]->GetRect());
            EXPECT_EQ(again->GetText(0), objects[i]->GetText(0));
        }
        auto* time = static_cast<CTimeBoxData*>(rebuilt[0].objects[0]);
        auto* text = static_cast<CTextBoxData*>(rebuilt[0].objects[1]);
        // The head of a transparent time box carries its transparent colour
        // in the image and a loaded box is marked as such; the rest of the
        // touch part and the kind's own part come back.
        EXPECT_EQ(+time->GetTouchRecord().revision, TOUCHREC_REVISION_LOADED);
        time->GetTouchRecord().revision = objects[0]->GetTouchRecord().revision;
        EXPECT_EQ(Contents(OwnRecord(*time)).substr(sizeof(sOBHDR)), Contents(OwnRecord(*objects[0])).substr(sizeof(sOBHDR)));
        EXPECT_EQ(Contents(OwnRecord(*text)), Contents(OwnRecord(*objects[1])));
        EXPECT_EQ(time->GetVariableName(), "Clock");
        EXPECT_EQ(StringAt(time->GetTimeBoxRecord().texts[TIMEBOX_TEXTS - 1]), "part 3");
        EXPECT_EQ(StringAt(text->GetTextBoxRecord().lines[0]), "first line");
        rebuilt[0].objects.DeleteAll();
    }
    for (CTouchCellData* object : objects) delete object;
    EXPECT_EQ(win32::liveBlockCount(), blocksBefore);
}

// The touch lists share the list records of the object lists; released
// through them, each record gives back what its kind owns: the trend
// buffer's texts and the text box's own text with its lines.
TEST_F(TouchObjectLists, TouchListsReleasedAsObjectListsFreeEveryBlock) {
    std::vector<CTouchCellData*> objects = MakeObjects();
    auto* buffer = new CTrendBufferData;
    buffer->SetName("Pressure");
    buffer->SetText(0, "Trend");
    objects.push_back(buffer);
    {
        sPROJECT project{};
        project.extension = win32::heapCalloc(sizeof(sPROJECTEXT));
        project.extensionFlags |= PROJECTEXT_PRESENT_MASK;
        auto* extension = win32::resolveAs<sPROJECTEXT>(project.extension);
        extension->layout = PROJECTEXT_LAYOUT_TOUCH_LISTS;
        extension->pageLists = win32::heapCalloc(sizeof(sOBLISTREC));
        extension->pageListCount = 1;
        CTouchCellVector page;
        for (CTouchCellData* object : objects) page.push_back(object);
        ASSERT_TRUE(model::StorePageList(page, *win32::resolveAs<sOBLISTREC>(extension->pageLists), &project, 1));
        page.clear();
        model::FreeObjectLists(project);
        EXPECT_EQ(+project.extension, 0u);
    }
    for (CTouchCellData* object : objects) delete object;
    EXPECT_EQ(win32::liveBlockCount(), blocksBefore);
}

}  // namespace
