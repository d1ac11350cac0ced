/*
 * Tests how page objects pass through the clipboard: the named format a copy is offered under, the
 * bytes of the chunk archive, and the measuring of pasted text and of rectangles from a panel with
 * other cells. The archive tests write with WriteChunkArchive, often cut or change the bytes, and
 * read them with ReadChunkArchive into a ChunkArchiveContent. A refused archive has to leave no
 * chunks in that content. The panel's kind arrives two ways, as an argument and through the global
 * CurrentPanelDisplayProperties, and the test that switches the global sets its flags to 0 at its
 * end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "ModelTestSupport.h"
#include "afx/CObject.h"
#include "afxui/COleDataSource.h"
#include "model/chunks/ObjectKinds.h"
#include "model/pages/BitmapData.h"
#include "model/project/GroupData.h"
#include "model/text/StaticText.h"
#include "model/fields/FieldKinds.h"
#include "model/touch/TimeBoxData.h"
#include "model/touch/TouchKinds.h"
#include "modelservices/PanelDisplayProperties.h"
#include "pageview/clipboard/ObjectClipboard.h"
#include "win32/clipformat.h"

namespace {

// Owns the objects the tests copy. The chunk vectors hold plain pointers, to objects in here or to
// locals of a test, so both have to outlive the calls they are handed to.
class ObjectClipboardTest : public ::testing::Test {
protected:
    // Returns a borrowed pointer. It stays good while objects_ grows, because only the unique_ptr
    // moves and not the object.
    TestObject* Object(model::Rect rect, LONG rank) {
        objects_.push_back(std::make_unique<TestObject>(10, 6, rect));
        objects_.back()->SetZOrder(rank);
        return objects_.back().get();
    }
    // Object i gets rank i, so the vector is already in drawing order. The result ends with the 6
    // bytes of the panel, which several tests cut off.
    std::vector<BYTE> Archive(int count) {
        CObDataChunkVector chunks;
        for (int i = 0; i < count; ++i) chunks.push_back(Object({i, 0, i + 6, 8}, i));
        return WriteChunkArchive(chunks, {6, 8, false});
    }

    // Declared before objects_, so it is built first and destroyed last: the objects live their
    // whole life inside the model environment.
    ModelEnvironment env;
    std::vector<std::unique_ptr<TestObject>> objects_;
};

// Where one class derives from another, the derived one has to be tested first. A time box checked
// after its base would be taken for a plain touch cell.
TEST_F(ObjectClipboardTest, ChunksTravelUnderTheFormatOfTheirClass) {
    CTTFText text;
    CTimeBoxData box;
    CDynGraphicField graphic;
    CGroupData group;
    TestObject plain;
    EXPECT_EQ(ObFormatOfChunk(text, true), ObFormat::Text);
    EXPECT_EQ(ObFormatOfChunk(box, true), ObFormat::Dyn) << "before the touch cells it derives from";
    EXPECT_EQ(ObFormatOfChunk(graphic, true), ObFormat::DynGraphic) << "before the other fields";
    EXPECT_EQ(ObFormatOfChunk(group, false), ObFormat::Group) << "before the shapes it derives from";
    EXPECT_EQ(ObFormatOfChunk(plain, false), ObFormat::Text) << "a chunk without a format of its own";
    EXPECT_STREQ(ObFormatName(ObFormat::CharShape), "PavCharShapeOb");
    // An id of 0 would mean that Windows could not register the name. Registering a name again
    // gives the same id, so asking twice must give equal values.
    EXPECT_NE(ObFormatId(ObFormat::Svg), 0u);
    EXPECT_EQ(ObFormatId(ObFormat::Svg), ObFormatId(ObFormat::Svg));
}

// Every object kind, copied alone on a character and on a graphic panel:
// the copy offers the format named below (read back by its registered name,
// as another editor finds it), the object itself answers the same name, and
// the archive reads back as an object of the same class. A kind pasted under
// another kind's format is refused or misplaced by the editor that takes it.
TEST_F(ObjectClipboardTest, EachObjectKindTravelsUnderItsOwnNamedFormat) {
    struct Expected {
        const char* className;
        const char* onCharacterPanel;
        const char* onGraphicPanel;
    };
    constexpr const char* kText = "PavTextOb";
    constexpr const char* kTouch = "PavTCOb";
    constexpr const char* kDyn = "PavDynOb";
    constexpr const char* kField = "PavFieldOb";
    // Only the six shape rows, from CColorBoxData to COvalData, differ between the panels:
    // CLineData is PavCharShapeOb on a character panel and PavSVGOb on a graphic one.
    constexpr Expected expected[] = {
        {"CTTFText", kText, kText},
        {"CStaticText", kText, kText},
        {"CDEntryData", kText, kText},
        {"CBitmapData", "PavDibOb", "PavDibOb"},
        {"CMeterInstrumentData", kDyn, kDyn},
        {"CTimeBoxData", kDyn, kDyn},
        {"CTextBoxData", kDyn, kDyn},
        {"CTrendBufferData", kDyn, kDyn},
        {"CPushTouchCellData", kTouch, kTouch},
        {"CIllumTouchCellData", kTouch, kTouch},
        {"CAsciiTouchCellData", kTouch, kTouch},
        {"CFuncTouchCellData", kTouch, kTouch},
        {"CSwitchTouchCellData", kTouch, kTouch},
        {"COldTouchCellData", kTouch, kTouch},
        {"CBitmapTCData", kTouch, kTouch},
        {"CVideoInputData", kTouch, kTouch},
        {"CLightTouchCellData", "PavIndLight", "PavIndLight"},
        {"CDynGraphicField", "PavDynGrphOb", "PavDynGrphOb"},
        {"CTrendWndData", "PavTrendWndOb", "PavTrendWndOb"},
        {"CNumericField", kField, kField},
        {"CBarGraphField", kField, kField},
        {"CTTFMsgTextField", kField, kField},
        {"CMsgTextField", kField, kField},
        {"CAttributeField", kField, kField},
        {"CDateField", kField, kField},
        {"CTimeField", kField, kField},
        {"CRecipeMenuField", kField, kField},
        {"CRefField", kField, kField},
        {"CTouchGraphicField", kField, kField},
        {"CColorBoxData", "PavCharShapeOb", "PavSVGOb"},
        {"CLineData", "PavCharShapeOb", "PavSVGOb"},
        {"CCharLineData", "PavCharShapeOb", "PavSVGOb"},
        {"CRectData", "PavCharShapeOb", "PavSVGOb"},
        {"CCharRectData", "PavCharShapeOb", "PavSVGOb"},
        {"COvalData", "PavCharShapeOb", "PavSVGOb"},
        {"CGroupData", "PavGroupOb", "PavGroupOb"},
    };
    // Asks for every format up to Count and returns the names of those on offer. Comparing this
    // list with a list of one name therefore also shows that no second object format was offered.
    const auto offered = [](COleDataSource& source) {
        std::vector<std::string> names;
        for (int format = 0; format < static_cast<int>(ObFormat::Count); ++format) {
            const UINT id = ObFormatId(static_cast<ObFormat>(format));
            char name[64] = {};
            if (source.IsDataAvailable(id) && GetClipboardFormatName(id, name, sizeof name) > 0) names.push_back(name);
        }
        return names;
    };
    for (const ObjectKind& kind : ObjectKindRows()) {
        SCOPED_TRACE(kind.chunkClass);
        // The graphic object base: every object of it is one of its kinds above.
        if (std::strcmp(kind.chunkClass, "CSVGDataChunk") == 0) continue;
        // Looked up by class name, so a kind added to ObjectKindRows without a row in the table
        // stops the test here.
        const auto row = std::find_if(std::begin(expected), std::end(expected),
                                      [&](const Expected& e) { return std::strcmp(e.className, kind.chunkClass) == 0; });
        ASSERT_NE(row, std::end(expected)) << "a kind without its format here";
        for (const bool graphic : {false, true}) {
            SCOPED_TRACE(graphic ? "graphic panel" : "character panel");
            const std::string want = graphic ? row->onGraphicPanel : row->onCharacterPanel;
            // The object's own GetClipboardFormatName takes no panel, so the global flags must be
            // set before it is asked. They have to agree with the graphic value passed in the
            // panel below.
            model::CurrentPanelDisplayProperties().flags = graphic ? model::kDisplayPixelObjects : 0;
            // Made by class name, as an archive reader would make it. The unique_ptr keeps
            // ownership, and object is only a view of it as a chunk.
            std::unique_ptr<CObject> made(CRuntimeClass::CreateObject(kind.chunkClass));
            auto* object = dynamic_cast<CObDataChunk*>(made.get());
            ASSERT_NE(object, nullptr);
            object->InitObject();
            object->SetDefaults();
            EXPECT_EQ(object->GetClipboardFormatName(), want) << "the object's own answer";

            COleDataSource source;
            ASSERT_TRUE(CopyChunksToDataSource(source, CObDataChunkVector{object}, {6, 8, graphic}));
            EXPECT_EQ(offered(source), std::vector<std::string>{want});

            ChunkArchiveContent content;
            ASSERT_EQ(ReadChunkArchive(WriteChunkArchive(CObDataChunkVector{object}, {6, 8, graphic}), 0, content),
                      ArchiveReadResult::Ok);
            ASSERT_EQ(content.chunks.size(), 1u);
            // Compares the exact class, since an object read back as a base class would still pass
            // a dynamic_cast to CObDataChunk.
            EXPECT_STREQ(content.chunks[0]->GetRuntimeClass()->m_lpszClassName, kind.chunkClass);
        }
    }
    // The flags are global and would otherwise stay on the graphic panel, the last one of the
    // loop, for the tests that follow.
    model::CurrentPanelDisplayProperties().flags = 0;
}

TEST_F(ObjectClipboardTest, ACopyGoesUnderTheFormatOfTheLastObjectInDrawingOrder) {
    CTimeBoxData box;
    box.SetZOrder(1);
    CTTFText text;
    text.SetZOrder(2);
    COleDataSource source;
    // The box is last in the vector but has the lower rank, 1 against 2. The text's format shows
    // that drawing order decides and not the order of selection.
    ASSERT_TRUE(CopyChunksToDataSource(source, CObDataChunkVector{&text, &box}, {6, 8, false}));
    EXPECT_TRUE(source.IsDataAvailable(ObFormatId(ObFormat::Text)));
    EXPECT_FALSE(source.IsDataAvailable(ObFormatId(ObFormat::Dyn)));
    COleDataSource nothing;
    // An empty selection reports failure, so a caller can tell that there is nothing to put on the
    // clipboard.
    EXPECT_FALSE(CopyChunksToDataSource(nothing, CObDataChunkVector{}, {6, 8, false}));
}

TEST_F(ObjectClipboardTest, AGroupIsFollowedByItsMembersInDrawingOrder) {
    TestObject* a = Object({0, 0, 6, 8}, 3);
    TestObject* b = Object({6, 0, 12, 8}, 1);
    CGroupData group;
    group.AddMember(a, true);
    group.AddMember(b, true);
    group.SetZOrder(5);
    TestObject* loose = Object({20, 0, 26, 8}, 4);
    // The members are added though only the group and loose were selected, and everything is
    // sorted by rank: b 1, a 3, loose 4, group 5. The group comes after its members here because
    // its rank is the highest.
    EXPECT_EQ(CollectChunksForCopy(CObDataChunkVector{&group, loose}), (CObDataChunkVector{b, a, loose, &group}));
    // The fixture owns a and b, so the group lets go of them before it is destroyed at the end of
    // the test.
    group.ClearMembers();
}

TEST_F(ObjectClipboardTest, AnArchiveReadsBackWithItsPanel) {
    TestObject* a = Object({1, 2, 7, 10}, 1);
    a->GetRecord()->layer = 3;
    const std::vector<BYTE> bytes = WriteChunkArchive(CObDataChunkVector{a, Object({0, 0, 6, 8}, 2)}, {6, 8, true});
    // count, then the chunks, then the three panel words
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 2);
    // Cell width 6, cell height 8 and graphic 1, each a word with its low byte first.
    EXPECT_EQ(std::vector<BYTE>(bytes.end() - 6, bytes.end()), (std::vector<BYTE>{6, 0, 8, 0, 1, 0}));

    ChunkArchiveContent content;
    ASSERT_EQ(ReadChunkArchive(bytes, 0, content), ArchiveReadResult::Ok);
    ASSERT_EQ(content.chunks.size(), 2u);
    auto* first = dynamic_cast<TestObject*>(content.chunks[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(WORD{first->GetRecord()->layer}, 3);
    EXPECT_EQ(first->GetRect(), (model::Rect{1, 2, 7, 10}));
    EXPECT_TRUE(content.hasPanel);
    EXPECT_EQ(content.panel.cellWidth, 6);
    EXPECT_TRUE(content.panel.graphic);
}

TEST_F(ObjectClipboardTest, OlderArchivesEndAfterTheirChunks) {
    TestObject* old = Object({0, 0, 6, 8}, 1);
    old->SetVersion(0x0100);
    std::vector<BYTE> bytes = WriteChunkArchive(CObDataChunkVector{old}, {6, 8, false});
    // Takes off exactly the three panel words. The chunks are whole, so the read succeeds and only
    // hasPanel tells the difference.
    bytes.resize(bytes.size() - 6);
    ChunkArchiveContent content;
    ASSERT_EQ(ReadChunkArchive(bytes, 0, content), ArchiveReadResult::Ok);
    EXPECT_FALSE(content.hasPanel);
}

TEST_F(ObjectClipboardTest, ThePageLimitIsCheckedBeforeAnyChunkIsRead) {
    const std::vector<BYTE> bytes = Archive(5);
    ChunkArchiveContent content;
    // The second argument counts the objects already on the page: 1996 + 5 = 2001 is refused,
    // while 1995 + 5 = 2000 still fits.
    EXPECT_EQ(ReadChunkArchive(bytes, 1996, content), ArchiveReadResult::TooManyObjects);
    EXPECT_TRUE(content.chunks.empty());
    EXPECT_EQ(ReadChunkArchive(bytes, 1995, content), ArchiveReadResult::Ok);
    // A hostile count alone is refused the same way.
    std::vector<BYTE> huge = bytes;
    // Makes the count 65535 with only five chunks behind it. It must be refused as too many,
    // before the reader runs out of bytes.
    huge[0] = 0xFF;
    huge[1] = 0xFF;
    EXPECT_EQ(ReadChunkArchive(huge, 0, content), ArchiveReadResult::TooManyObjects);
}

TEST_F(ObjectClipboardTest, ShortOrForeignArchivesPasteNothing) {
    const std::vector<BYTE> good = Archive(2);
    ChunkArchiveContent content;
    // Stops one byte short of good.size() - 6, so each cut reaches into the chunks. Cutting just
    // the panel is the case of the older archives.
    for (std::size_t length = 0; length + 6 < good.size(); ++length) {
        const std::vector<BYTE> shorter(good.begin(), good.begin() + length);
        EXPECT_EQ(ReadChunkArchive(shorter, 0, content), ArchiveReadResult::Invalid) << length;
        EXPECT_TRUE(content.chunks.empty());
    }

    // The second object refers back to the first: the same chunk twice.
    const std::vector<BYTE> one = Archive(1);
    // Leaves the panel off for now, so that the second entry can follow the first chunk directly.
    std::vector<BYTE> twice(one.begin(), one.end() - 6);
    twice[0] = 2;
    // As in MFC archives, classes and objects share one numbering: the class is 1 and the first
    // object 2, so the word 2 stands for that same object again.
    twice.insert(twice.end(), {2, 0});
    twice.insert(twice.end(), one.end() - 6, one.end());
    EXPECT_EQ(ReadChunkArchive(twice, 0, content), ArchiveReadResult::Invalid);

    // A data chunk that is no page object, and a class nobody knows.
    for (const char* name : {"CDataChunk", "CNoSuchClass"}) {
        // A count of 1, the tag 0xFFFF for a new class, a schema of 0, then the length of the name
        // as a word and the name itself.
        std::vector<BYTE> foreign = {1, 0, 0xFF, 0xFF, 0, 0, static_cast<BYTE>(std::strlen(name)), 0};
        foreign.insert(foreign.end(), name, name + std::strlen(name));
        foreign.insert(foreign.end(), {1, 1});
        EXPECT_EQ(ReadChunkArchive(foreign, 0, content), ArchiveReadResult::Invalid) << name;
    }
    // A null object.
    EXPECT_EQ(ReadChunkArchive(std::vector<BYTE>{1, 0, 0, 0}, 0, content), ArchiveReadResult::Invalid);
}

// Byte 0 of a touch object's common block names its kind; in a copy of a
// key, a button or a trend window changed to another kind, the paste must
// fail as for any damaged archive, not take the object by the other kind's
// layout (under the sanitizers that showed as a heap overflow).
TEST_F(ObjectClipboardTest, ATouchObjectRelabelledToAnotherKindIsNotPasted) {
    struct Case {
        int kind;
        int relabelled;
    };
    const Case cases[] = {
        {model::kTouchAsciiKey, model::kTouchIndicatorLight},
        {model::kTouchPushButton, model::kTouchSelectorSwitch},
        {model::kTouchTrendWindow, model::kTouchMeter},
        {model::kTouchIndicatorLight, model::kTouchAsciiKey},
    };
    // The version word, the 54-byte head, the reference block, an empty
    // reference text and the field reference come before the common block.
    constexpr std::size_t kBlockKind = 2 + 54 + 116 + 4 + OBHDR_FIELDREF_SIZE;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " as " << c.relabelled);
        auto object = NewTouchObjectOfClass(c.kind);
        // Goes first, so the touch object is chunks[1] and the reader already holds a good chunk
        // when it meets the damaged one.
        CStaticText text;
        const std::vector<BYTE> own = SerializeToBytes(*object);
        std::vector<BYTE> bytes = WriteChunkArchive(CObDataChunkVector{&text, object.get()}, {6, 8, true});
        // The text and the class names in front have no fixed length here, so the object is found
        // by its own serialized bytes.
        const auto at = std::search(bytes.begin(), bytes.end(), own.begin(), own.end());
        ASSERT_NE(at, bytes.end());
        const auto kindByte = static_cast<std::size_t>(at - bytes.begin()) + kBlockKind;
        // Guards the offset: if the layout before the common block changes, the test stops here
        // instead of damaging some other byte.
        ASSERT_EQ(bytes[kindByte], c.kind);

        ChunkArchiveContent content;
        // The untouched archive must read first, which ties the later refusal to the one changed
        // byte.
        ASSERT_EQ(ReadChunkArchive(bytes, 0, content), ArchiveReadResult::Ok);
        ASSERT_EQ(content.chunks.size(), 2u);
        EXPECT_EQ(content.chunks[1]->GetKindCode(), c.kind);

        bytes[kindByte] = static_cast<BYTE>(c.relabelled);
        EXPECT_EQ(ReadChunkArchive(bytes, 0, content), ArchiveReadResult::Invalid);
        // content still held two chunks from the good read, so a refused read must clear these as
        // well as the text it has just read.
        EXPECT_TRUE(content.chunks.empty());
    }
}

// Byte 2 of a field's archived head names its kind; a field whose kind was
// changed there must fail to paste as any damaged archive does, not become a
// field that lays another kind's record into the page.
TEST_F(ObjectClipboardTest, AFieldRelabelledToAnotherKindIsNotPasted) {
    struct Case {
        const char* name;
        std::unique_ptr<CFieldRec> field;
        int relabelled;
    };
    Case cases[] = {
        {"numeric", std::make_unique<CNumericField>(), model::kTouchIndicatorLight},
        {"time", std::make_unique<CTimeField>(), OBTYPE_NUMERIC_FIELD},
        {"message", std::make_unique<CTTFMsgTextField>(), OBTYPE_TTF_TEXT},
        {"dynamic graphic", std::make_unique<CDynGraphicField>(), OBTYPE_BITMAP},
        {"attribute", std::make_unique<CAttributeField>(), OBTYPE_GROUP},
    };
    // The version word comes before the head.
    constexpr std::size_t kHeadKind = 2 + 2;
    // By reference, as the unique_ptr makes a Case impossible to copy.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.field->Init();
        CStaticText text;
        const std::vector<BYTE> own = SerializeToBytes(*c.field);
        std::vector<BYTE> bytes = WriteChunkArchive(CObDataChunkVector{&text, c.field.get()}, {6, 8, true});
        const auto at = std::search(bytes.begin(), bytes.end(), own.begin(), own.end());
        ASSERT_NE(at, bytes.end());
        const auto kindByte = static_cast<std::size_t>(at - bytes.begin()) + kHeadKind;
        // The same guard as for the touch objects, with the offset counted from the version word
        // to byte 2 of the head.
        ASSERT_EQ(bytes[kindByte], c.field->GetKindCode());

        ChunkArchiveContent content;
        ASSERT_EQ(ReadChunkArchive(bytes, 0, content), ArchiveReadResult::Ok);
        ASSERT_EQ(content.chunks.size(), 2u);
        EXPECT_EQ(content.chunks[1]->GetKindCode(), c.field->GetKindCode());

        bytes[kindByte] = static_cast<BYTE>(c.relabelled);
        EXPECT_EQ(ReadChunkArchive(bytes, 0, content), ArchiveReadResult::Invalid);
        EXPECT_TRUE(content.chunks.empty());
    }
}

// A bitmap's transparent colour comes back from a copy as it went in; black
// is a value of 0, which only the record's mark tells from none.
TEST_F(ObjectClipboardTest, ABitmapKeepsItsTransparentColour) {
    struct Case {
        const char* name;
        LONG colour;
    };
    const Case cases[] = {
        {"black", 0},
        {"white", 0xFFFFFF},
        {"green", 0x00FF00},
        {"none", model::kNoColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBitmapData bitmap;
        bitmap.InitObject();
        bitmap.SetRectExact({0, 0, 16, 16});
        bitmap.SetColour5(c.colour, COLOUR5_MODE_VALUE);
        // Checks the setter before the archive is involved, so a wrong colour further down comes
        // from writing or reading.
        ASSERT_EQ(bitmap.GetColour5(), c.colour);
        ChunkArchiveContent content;
        ASSERT_EQ(ReadChunkArchive(WriteChunkArchive(CObDataChunkVector{&bitmap}, {6, 8, true}), 0, content),
                  ArchiveReadResult::Ok);
        ASSERT_EQ(content.chunks.size(), 1u);
        EXPECT_EQ(content.chunks[0]->GetColour5(), c.colour);
    }
}

TEST(ObjectPaste, TextSizesInCells) {
    struct Case {
        const char* text;
        model::Size cells;
    };
    // An open last line counts one cell more than its letters: ABC gives 3 + 1 = 4 and the empty
    // text 0 + 1 = 1. LONGER, closed by a newline, counts just its 6. A lone newline gives two
    // rows of width 0.
    const Case cases[] = {
        {"AB\r\nCD", {3, 2}},
        {"ABC", {4, 1}},
        {"A\nLONGER\nX", {6, 3}},
        {"", {1, 1}},
        {"\n", {0, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(TextPasteCells(c.text), c.cells) << c.text;
}

TEST(ObjectPaste, CharacterCellsRescaleToThisPanel) {
    const ArchivePanel characterPanel{6, 8, false};
    // Pixels become source cells and then cells of this panel: across 12 / 6 * 8 = 16 and 24 / 6 *
    // 8 = 32, down 16 / 8 * 16 = 32 and 32 / 8 * 16 = 64.
    EXPECT_EQ(RescaleFromSourceCells({12, 16, 24, 32}, characterPanel, 8, 16), (model::Rect{16, 32, 32, 64}));
    EXPECT_EQ(RescaleFromSourceCells({12, 16, 24, 32}, {0, 0, false}, 8, 16), (model::Rect{12, 16, 24, 32}))
        << "a hostile cell size of 0 leaves the rectangle as it is";
}

}  // namespace
