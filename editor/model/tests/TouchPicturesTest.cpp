// Touch objects' state pictures (names, the bitmap table, colour depth),
// the touch template and the texts of the text tools.
#include <gtest/gtest.h>

#include <cstring>

#include "ModelTestSupport.h"
#include "modelservices/PanelTextHost.h"
#include "model/touch/TouchCellData.h"
#include "win32/memory.h"

namespace {

// Builds an 8 by 8 picture as one movable block, laid out as header, colour entries and pixels. At
// 1 bit that is 40 + 8 + 8 rows of 4 bytes, 80 bytes in all. Calls with the same seed and depth
// give equal bytes under different handles, which lets the tests tell comparison by content from
// comparison by handle.
HGLOBAL Dib(BYTE seed, WORD bits = 1) {
    const DWORD size = 40 + 8 + 4 * 8 * bits;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    const DWORD header = 40;
    const LONG side = 8;
    // The offsets are those of BITMAPINFOHEADER: size at 0, width at 4, height at 8, planes at 12
    // and bit count at 14. The remaining header fields stay zero from GMEM_ZEROINIT, which means
    // no compression.
    std::memcpy(bytes, &header, 4);
    std::memcpy(bytes + 4, &side, 4);
    std::memcpy(bytes + 8, &side, 4);
    bytes[12] = 1;
    std::memcpy(bytes + 14, &bits, 2);
    // Everything behind the header depends on the seed, so pictures with different small seeds
    // differ in each of these bytes.
    for (DWORD i = 40; i < size; ++i) bytes[i] = static_cast<BYTE>(seed * 7 + i);
    GlobalUnlock(block);
    return block;
}

// A small touch object with public names and state count. It uses two states by default although
// there are slots for more, so tests can check that slots beyond the count are left alone. Style 5
// takes pictures; style 3 does not.
class PictureObject : public CTouchCellData {
public:
    explicit PictureObject(BYTE style = 5) {
        // KindCode is virtual, but inside this constructor the call reaches the version of this
        // class, which returns 5.
        record_.head.type = KindCode();
        InitTouchRecord(record_);
        // Set after InitTouchRecord, so that the style asked for replaces whatever the
        // initialisation put there.
        record_.style = style;
    }
    // The record is a member of this class and is gone by the time the base destructor runs, so
    // its text block has to be released here.
    ~PictureObject() override { record_.text = FreeText(record_.text); }
    sTOUCHREC& GetTouchRecord() override { return record_; }
    BYTE KindCode() const override { return 5; }
    int GetStateCount() const override { return states; }
    std::string GetPictureName(int state) const override { return names[static_cast<std::size_t>(state)]; }
    void SetPictureName(int state, const std::string& name) override { names[static_cast<std::size_t>(state)] = name; }
    std::array<std::string, TOUCHREC_STATES> names;
    int states = 2;

private:
    sTOUCHREC record_{};
};

// Supplies the bitmap list that RegisterBitmaps compares against. The list holds plain pointers,
// so a test that adds a local bitmap must take it out again before that bitmap goes.
class PictureDocument : public FakeDocument {
public:
    CBitmapDB* GetBitmapDB() override { return &bitmaps; }
    CBitmapDB bitmaps;
};

class ExportHost : public model::PanelTextHost {
public:
    bool KeyboardTranslationOn() const override { return true; }
    // Direction 1 turns 'a' into '@', and any other value turns '@' back into 'a'. This makes it
    // visible which way a text was translated.
    std::string TranslateKbdText(int direction, const std::string& text) const override {
        std::string out = text;
        for (char& c : out)
            if (c == (direction == 1 ? 'a' : '@')) c = direction == 1 ? '@' : 'a';
        return out;
    }
};

class TouchPictures : public testing::Test {
protected:
    void SetUp() override {
        panel.colour = true;
        panel.colourBits = 4;
        model::SetCurrentDoc(&document);
    }
    // The text host and the template are shared by all touch objects, so either one left set would
    // carry over into the next test.
    void TearDown() override {
        model::SetCurrentPanelTextHost(nullptr);
        CTouchCellData::ClearTemplate();
    }
    ModelEnvironment env;
    // A reference into env, which is why env has to be declared before it.
    FakePanel& panel = env.panel;
    PictureDocument document;
};

// GetBitmaps gives either nothing or one entry for each state slot, with null where a state has no
// picture. Position in the list therefore equals the state number, and SetStateBitmaps relies on
// the same order to write names back.
TEST_F(TouchPictures, BitmapsComeOnePerStateAsTouchPictures) {
    PictureObject object;
    std::vector<CBitmapData*> none;
    object.GetBitmaps(none);
    EXPECT_TRUE(none.empty()) << "no picture at all: no entries";

    object.GetStateBitmap(1)->SetDibHandle(Dib(1));
    // The object loses only the leading mark and keeps nine letters, while the bitmap's name is
    // held to eight, so "LAMPONXYZ" becomes "LAMPONXY" there.
    object.names[1] = "#LAMPONXYZ";
    std::vector<CBitmapData*> list;
    object.GetBitmaps(list);
    ASSERT_EQ(list.size(), static_cast<std::size_t>(TOUCHREC_STATES));
    EXPECT_EQ(list[0], nullptr);
    ASSERT_NE(list[1], nullptr);
    EXPECT_EQ(object.names[1], "LAMPONXYZ") << "the mark goes from the object too";
    EXPECT_EQ(list[1]->GetBitmapName(), "LAMPONXY");
    EXPECT_EQ(list[1]->GetAttributeWord(), 0x8100);
    EXPECT_EQ(list[1]->GetRect(), (model::Rect{0, 0, 8, 8}));

    CBitmapDataVector collected;
    // Unlike GetBitmaps, this adds no null entries, so one picture gives one element.
    object.CollectBitmaps(collected);
    EXPECT_EQ(collected.size(), 1u);
    collected.clear();

    list[1]->SetBitmapName("OTHER");
    object.SetStateBitmaps(list);
    EXPECT_EQ(object.names[0], "");
    EXPECT_EQ(object.names[1], "OTHER");
}

TEST_F(TouchPictures, RegisteredPicturesTakeTheNamesOfEqualBitmaps) {
    CBitmapData known;
    known.SetDibHandle(Dib(3));
    known.SetBitmapName("VALVE");
    document.bitmaps.push_back(&known);

    PictureObject object;
    // Both states get pictures with the same bytes as the known one but handles of their own, so a
    // match can only come from comparing content.
    for (int state = 0; state < 2; ++state) object.GetStateBitmap(state)->SetDibHandle(Dib(3));
    object.names = {"VALVE", "VALVE", "", ""};
    object.RegisterBitmaps(&document);
    EXPECT_EQ(object.names[0], "VALVE") << "known and new in the object: kept";
    EXPECT_NE(object.names[1], "VALVE") << "a name is used once within the object";
    EXPECT_EQ(object.names[1].substr(0, 5), "VALVE");

    PictureObject stranger;
    stranger.GetStateBitmap(0)->SetDibHandle(Dib(3));
    stranger.names[0] = "NOWHERE";
    stranger.RegisterBitmaps(&document);
    EXPECT_EQ(stranger.names[0], "VALVE") << "an unknown name takes the equal bitmap's";
    // The list belongs to the fixture's document and still points at the local bitmap, so it is
    // emptied before that bitmap is destroyed.
    document.bitmaps.clear();
}

// The name leads from the object to a placement, the placement belongs to a bitmap entry, and that
// entry supplies the picture. The placement's use record supplies the transparency through its
// attribute 0x10.
TEST_F(TouchPictures, StatePicturesComeFromTheBitmapTable) {
    sBITMAPTABLE table{};
    table.bitmapCount = table.placementCount = 1;
    table.bitmaps = win32::heapCalloc(sizeof(sBITMAPENTRY));
    table.placements = win32::heapCalloc(sizeof(sBMPPLACEMENT));
    auto* entry = win32::resolveAs<sBITMAPENTRY>(table.bitmaps);
    entry->dib = Dib(5);
    entry->placements = 1;
    auto* placement = win32::resolveAs<sBMPPLACEMENT>(table.placements);
    std::strcpy(placement->text, "PUMP");
    placement->useCount = 1;
    placement->uses = win32::heapCalloc(sizeof(sBMPUSE));
    win32::resolveAs<sBMPUSE>(placement->uses)->attribute = 0x10;

    PictureObject object;
    // Each slot tests one case: a name in the table, a name that is absent, a known name beyond
    // the two states in use, and an empty name.
    object.names = {"PUMP", "MISSING", "PUMP", ""};
    object.states = 2;
    object.ResolveStateBitmaps(table);
    EXPECT_TRUE(object.GetStateDib(0));
    const HGLOBAL tablePicture = entry->dib;
    EXPECT_NE(object.GetStateDib(0), tablePicture) << "a copy of the table's picture";
    EXPECT_FALSE(object.GetStateDib(1));
    EXPECT_FALSE(object.GetStateDib(2)) << "beyond the object's states";
    EXPECT_EQ(object.GetStateBitmap(0)->GetBitmapName(), "PUMP");
    EXPECT_TRUE(object.GetStateTransparency());

    PictureObject flat(3);
    flat.names[0] = "PUMP";
    flat.ResolveStateBitmaps(table);
    EXPECT_FALSE(flat.GetStateDib(0)) << "styles without pictures take none";

    // A table whose counts run past its blocks is read only as far as it goes.
    table.bitmapCount = 50;
    PictureObject damaged;
    damaged.names[0] = "PUMP";
    // There is no expectation on the result. The point is that the call returns although the table
    // announces 50 entries and its block holds one.
    damaged.ResolveStateBitmaps(table);

    // The count is still 50 here, so freeing too has to go by the real size of the block.
    model::FreeBitmapTable(table);
}

// A table read back from a project file names its pictures in the bitmap
// entries only: no placement carries the name and the entries count none.
TEST_F(TouchPictures, StatePicturesComeFromATableReadBackFromAFile) {
    sBITMAPTABLE table{};
    table.bitmapCount = table.placementCount = 2;
    table.bitmaps = win32::heapCalloc(2 * sizeof(sBITMAPENTRY));
    table.placements = win32::heapCalloc(2 * sizeof(sBMPPLACEMENT));
    auto* entries = win32::resolveAs<sBITMAPENTRY>(table.bitmaps);
    auto* placements = win32::resolveAs<sBMPPLACEMENT>(table.placements);
    const char* names[] = {"VALVE", "LAMPONXY"};
    for (int i = 0; i < 2; ++i) {
        std::strcpy(entries[i].name, names[i]);
        // The seeds 7 and 8 give different pixel bytes, so the comparison below also shows that
        // the right entry was picked.
        entries[i].dib = Dib(static_cast<BYTE>(i + 7));
        placements[i].useCount = 1;
        placements[i].uses = win32::heapCalloc(sizeof(sBMPUSE));
    }
    // Only the second placement has the attribute, so a lookup that always used the first
    // placement would report the wrong transparency for "LAMPONXYZ".
    win32::resolveAs<sBMPUSE>(placements[1].uses)->attribute = 0x10;

    struct Case {
        const char* name;
        int entry;  // -1: no picture
    };
    const Case cases[] = {{"VALVE", 0}, {"LAMPONXYZ", 1} /* stored as its first 8 characters */, {"PUMP", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureObject object;
        object.names[0] = c.name;
        object.ResolveStateBitmaps(table);
        if (c.entry < 0) {
            EXPECT_FALSE(object.GetStateDib(0));
            continue;
        }
        ASSERT_TRUE(object.GetStateDib(0));
        const HGLOBAL stored = entries[c.entry].dib;
        EXPECT_EQ(GlobalSize(object.GetStateDib(0)), GlobalSize(stored));
        // The blocks are movable, so a handle must be locked to get at its bytes. Each lock in
        // this line is matched by one of the two unlocks that follow.
        EXPECT_EQ(std::memcmp(GlobalLock(object.GetStateDib(0)), GlobalLock(stored), GlobalSize(stored)), 0);
        GlobalUnlock(object.GetStateDib(0));
        GlobalUnlock(stored);
        EXPECT_EQ(object.GetStateTransparency(), c.entry == 1) << "from the entry's own placement";
    }
    model::FreeBitmapTable(table);
}

// On colour panels the depth follows the panel and not the picture: a 1-bit picture on a 4-bit
// panel counts as 4, and a 4-bit picture on a 3-bit panel as 3. Styles 3 and 0 stay at 1 even with
// 256 colours, and a monochrome panel gives 1 even for an 8-bit picture.
TEST_F(TouchPictures, ColourDepthOfThePictures) {
    struct Case {
        const char* name;
        bool colour;
        int colourCode;
        bool objects256;
        BYTE style;
        WORD pictureBits;  // 0: none
        int expected;
    };
    const Case cases[] = {
        {"monochrome panel", false, 1, false, 5, 8, 1},
        {"an 8-bit picture", true, 8, true, 5, 8, 8},
        {"a 1-bit picture on 16 colours", true, 4, false, 5, 1, 4},
        {"a 4-bit picture on 8 colours", true, 3, false, 5, 4, 3},
        {"no picture", true, 4, false, 5, 0, 4},
        {"flat style", true, 8, true, 3, 0, 1},
        {"frame style", true, 8, true, 0, 0, 1},
        {"plain style on 256 colours", true, 8, true, 1, 0, 8},
        {"plain style on 16 colours", true, 4, false, 1, 0, 4},
    };
    for (const Case& c : cases) {
        panel.colour = c.colour;
        panel.colourBits = c.colourCode;
        panel.objects256 = c.objects256;
        PictureObject object(c.style);
        if (c.pictureBits) object.GetStateBitmap(0)->SetDibHandle(Dib(1, c.pictureBits));
        EXPECT_EQ(object.GetColourDepth(0), c.expected) << c.name;
    }
}

// CopyFormat stores a format for all objects and ApplyTemplate copies it into one of them. With no
// template stored, the target must stay as it is.
TEST_F(TouchPictures, TemplateGivesItsFontAndFlags) {
    PictureObject source(1), target(1);
    target.GetTouchRecord().verticalAlign = 0;
    target.ApplyTemplate();
    EXPECT_EQ(target.GetTouchRecord().verticalAlign, 0) << "no template";

    source.GetTouchRecord().verticalAlign = TOUCHREC_FIXED_FONT;
    // Offset 28 is where the face name starts in a LOGFONT, so this marks the font data as the
    // source's own.
    source.GetTouchRecord().logFont[28] = 'X';
    source.GetTouchRecord().head.flags |= TOUCHREC_FLAG_FONT_TABLE;
    // All other fields are already filled in, so revision 0 is the only reason for refusing this
    // template. The same record is accepted below once the revision is 5.
    source.GetTouchRecord().revision = 0;
    CTouchCellData::CopyFormat(source.GetTouchRecord());
    target.ApplyTemplate();
    EXPECT_EQ(target.GetTouchRecord().verticalAlign, 0) << "a template without revision is not set";

    source.GetTouchRecord().revision = 5;
    CTouchCellData::CopyFormat(source.GetTouchRecord());
    target.ApplyTemplate();
    EXPECT_EQ(target.GetTouchRecord().verticalAlign, TOUCHREC_FIXED_FONT);
    EXPECT_EQ(target.GetTouchRecord().logFont[28], 'X');
    EXPECT_TRUE(target.UsesFontTable());
    // The font table flag came along with the template and outweighs the fixed font bit, which is
    // set as well.
    EXPECT_EQ(target.GetFontKind(), CHUNK_FONT_LANGUAGE);
}

// In the fixed font, line breaks are exported as visible backslash sequences and read back from
// them, and the host's keyboard translation is applied. A TrueType text keeps its real line
// breaks.
TEST_F(TouchPictures, TextsForTheTextTools) {
    PictureObject object(1);
    object.GetTouchRecord().verticalAlign = TOUCHREC_FIXED_FONT;
    object.SetText(0, "a\r\nb");
    EXPECT_EQ(object.GetTextForExport(0), "a\\r\\nb");
    object.SetText(0, "say \"hi\"; bye");
    EXPECT_EQ(object.GetTextForExport(0), "say \"hi\"; bye");

    ExportHost host;
    model::SetCurrentPanelTextHost(&host);
    object.SetText(0, "cat");
    EXPECT_EQ(object.GetTextForExport(0), "c@t") << "the keyboard translation of the panel font";
    // The import returns the text it replaces, here "cat". The new text is translated back from
    // '@' to 'a', and the two characters of the escape become one line feed, which gives "dag" and
    // a line break.
    EXPECT_EQ(object.SetTextFromImport(0, "d@g\\n"), "cat");
    EXPECT_EQ(object.GetText(0), "dag\n");
    model::SetCurrentPanelTextHost(nullptr);

    // Clearing the fixed font bit makes the text a TrueType one, whose code page is derived from
    // the character set byte at offset 23 of the LOGFONT.
    object.GetTouchRecord().verticalAlign = 0;
    object.SetText(0, "a\r\nb");
    EXPECT_EQ(object.GetTextForExport(0), "a\r\nb") << "TrueType texts keep their line breaks";
    object.GetTouchRecord().logFont[23] = 204;  // Cyrillic
    EXPECT_EQ(object.GetTextCodePage(), 1251u);
    // In code page 1251 the bytes C4 and E0 are U+0414 and U+0430, and U+0416 is the single byte
    // C6. SetTextFromUnicode also returns the previous text, as bytes in that code page.
    object.SetText(0, "\xC4\xE0");
    EXPECT_EQ(object.GetTextAsUnicode(0), u"\u0414\u0430");
    EXPECT_EQ(object.SetTextFromUnicode(0, u"\u0416"), "\xC4\xE0");
    EXPECT_EQ(object.GetText(0), "\xC6");
    EXPECT_EQ(object.GetFontCharSet(), 204);
    object.SetUseFontTable(true);
    // With the font table in use the object reports character set 0 in place of the 204 from its
    // own font.
    EXPECT_EQ(object.GetFontCharSet(), 0);
}

}  // namespace
