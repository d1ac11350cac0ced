// The touch object base against its panel and its languages: colours
// carried into a new colour mode, the comparison that shares pictures, the
// languages of texts, the cells of a text panel's screen, and the sizes of
// time boxes and text boxes.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "CLightMLStringBasic.h"
#include "sTOUCHARCHIVE.h"
#include "ModelTestSupport.h"
#include "model/chunks/SVGDataChunk.h"
#include "modelservices/TouchHost.h"
#include "model/touch/TextBoxData.h"
#include "model/touch/TimeBoxData.h"
#include "win32/memory.h"

namespace {

// Named colours have fixed indices in every mode; other colours are
// 0x10 x index in 16 colours and the index itself in 256 colours.
class NamedPalette : public model::PanelPalette {
public:
    // Gives the forward half of the mapping that GetPaletteIndex undoes. Index 3 is colour 0x30 in
    // 16 colours and plain 3 in 256 colours, so a converted index shows which mode it was read in
    // and which it was written in.
    LONG GetPaletteColor(int index, int kind) const override {
        return kind == model::kPalette256Colours ? index : index * 0x10;
    }
    // The named colours are matched before the mode is looked at, so they win over the plain
    // inverse: colour 5 gives index 6 even in 256 colours. Anything else is turned back by the
    // rule for its mode, so 0x30 becomes 3 in 16 colours and stays 0x30 in 256.
    int GetPaletteIndex(LONG colour, int kind) const override {
        switch (colour) {
            case 0xC0C0C0: return 7;
            case 0xFFFFFF: return 15;
            case 0x0000FF: return 12;
            case 0x00FF00: return 10;
            case 5: return 6;
            default: return kind == model::kPalette256Colours ? colour : colour / 0x10;
        }
    }
    // 9 is none of the indices the named colours give, so it stands out among the expected colours
    // below.
    int DefaultForegroundIndex() const override { return 9; }
    int DefaultBackgroundIndex() const override { return 1; }
};

class TouchPanel : public FakePanel {
public:
    bool HasTouchScreen() const override { return true; }
    bool HasTextObjects() const override { return true; }
};

// A touch object of any kind with pictures per state, for what the base
// does by kind and style.
class KindObject : public CTouchCellData {
public:
    // The kind must be in the header before InitTouchRecord runs, because the starting values
    // depend on it: a kind 5 object starts with another colourA than a kind 2 object.
    explicit KindObject(BYTE kind) : kind_(kind) {
        record_.head.type = kind;
        InitTouchRecord(record_);
    }
    // The text is a separate block owned by the record, so it is released here, and the answer of
    // FreeText replaces the old address.
    ~KindObject() override { record_.text = FreeText(record_.text); }
    // Hands out the record itself, so the tests change fields directly and bypass the checks and
    // side effects of the setters.
    sTOUCHREC& GetTouchRecord() override { return record_; }
    BYTE KindCode() const override { return kind_; }
    // The state indexes the array unchecked, so it must lie from 0 to TOUCHREC_STATES - 1. A state
    // without a picture answers an empty name.
    std::string GetPictureName(int state) const override { return pictures[static_cast<std::size_t>(state)]; }
    std::array<std::string, TOUCHREC_STATES> pictures;

private:
    sTOUCHREC record_{};
    BYTE kind_;
};

class FontHost : public model::TouchHost {
public:
    bool LoadPanelTrueTypeFonts(const model::PanelDescription&) override { return fontsLoad; }
    bool fontsLoad = true;
};

// Builds the stored form of a multi-language text, with the first argument as language 0. The
// result is copied into a std::string before the local list goes away, so it may outlive it.
std::string Normalized(std::initializer_list<const char*> texts) {
    CLightMLStringBasic languages(static_cast<int>(texts.size()));
    int i = 0;
    for (const char* text : texts) languages.PutLanguage(i++, CString(text));
    return static_cast<const char*>(languages.GetNormalized());
}

class TouchBase : public testing::Test {
protected:
    // The current panel, palette and host are pointers to members of this fixture, so tests can
    // alter those members in place and the model sees the change at once. The cell of 6 x 8 pixels
    // is the basis of the pixel sizes expected below.
    void SetUp() override {
        panel.pixelAddressed = true;
        panel.colour = true;
        panel.colourBits = 4;
        panel.charWidth = 6;
        panel.charHeight = 8;
        model::SetCurrentPanelDescription(&panel);
        model::SetCurrentPanelPalette(&palette);
        model::SetCurrentTouchHost(&host);
    }
    // Runs before the members are destroyed and points the globals back at the environment's own
    // doubles. Without it they would dangle once palette and panel are gone.
    void TearDown() override {
        model::SetCurrentTouchHost(nullptr);
        model::SetCurrentPanelPalette(&env.palette);
        model::SetCurrentPanelDescription(&env.panel);
    }
    // Changes the project's count and leaves the objects' texts alone. The tests therefore edit an
    // object's languages first, while the old count still holds, and set the new count afterwards.
    void SetLanguages(int count) { image.Project().languageCount = static_cast<BYTE>(count); }

    // Must stay the first member: image is built from env.document, and being destroyed last, env
    // outlives everything that refers to it.
    ModelEnvironment env;
    TestImage image{env.document};
    TouchPanel panel;
    NamedPalette palette;
    FontHost host;
};

// An older record (no pixel size in its header) places the object from its
// cells; cells of a damaged record past the pixel range stop at its ends.
TEST_F(TouchBase, OlderRecordCellsBeyondThePixelRangeSaturate) {
    // Cells count from 1 and are turned into pixels by the cell size. Column 3 and row 2 give (3 -
    // 1) * 6 = 12 and (2 - 1) * 8 = 8, and 4 x 2 cells give 24 x 16. The second case would
    // overflow a LONG in the same arithmetic, so each result has to stop at the end it was heading
    // for.
    constexpr LONG kMax = std::numeric_limits<LONG>::max();
    constexpr LONG kMin = std::numeric_limits<LONG>::min();
    const struct {
        LONG column, row, width, height;
        model::Point position;
        model::Size size;
    } cases[] = {
        {3, 2, 4, 2, {12, 8}, {24, 16}},
        {kMin, kMax, kMax, kMin, {kMin, kMax}, {kMax, kMin}},
    };
    for (const auto& c : cases) {
        // Zeroing the record leaves its header without a pixel size, which is what sends the copy
        // down the path that works from cells.
        sTOUCHREC source{};
        source.column = c.column;
        source.row = c.row;
        source.width = c.width;
        source.height = c.height;
        KindObject object(model::kTouchPushButton);
        object.CopyCommonFromRecord(source);
        EXPECT_EQ(object.GetPosition(), c.position) << c.column;
        EXPECT_EQ(object.GetSize(), c.size) << c.column;
    }
}

TEST_F(TouchBase, ColoursFollowTheNewColourMode) {
    // The old mode is the palette kind stored in the object, 1 for monochrome and 0 for 16
    // colours; the next three fields describe the panel it moves to.
    struct Case {
        const char* name;
        BYTE kind, oldMode;
        bool colour;
        int colourBits;
        bool objects256;
        // header 38, 39, 37, 36, record 41, 40, then byte 32
        std::array<BYTE, 7> expected;
    };
    const Case cases[] = {
        {"monochrome to 16 colours", 11, 1, true, 4, false, {9, 15, 15, 7, 7, 7, 1}},
        {"monochrome to 8 colours", 11, 1, true, 3, false, {9, 6, 5, 5, 5, 5, 1}},
        {"a lamp gets red and green", 3, 1, true, 4, false, {9, 15, 15, 7, 12, 10, 1}},
        {"a lamp in 8 colours", 3, 1, true, 3, false, {9, 6, 5, 5, 2, 5, 1}},
        {"16 colours to monochrome", 11, 0, false, 1, false, {0, 1, 1, 0, 0, 1, 2}},
        {"16 to 256 colours converts", 11, 0, true, 8, true, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 3}},
        {"an unchanged mode keeps all", 11, 0, true, 4, false, {1, 2, 3, 4, 5, 6, 3}},
    };
    for (const Case& c : cases) {
        panel.colour = c.colour;
        panel.colourBits = c.colourBits;
        panel.objects256 = c.objects256;
        KindObject object(c.kind);
        object.SetRectExact({12, 16, 60, 48});
        sOBHDR& head = object.GetTouchRecord().head;
        // The stored kind tells which mode the colours belong to, and the conversion starts from
        // it. From 16 to 256 colours, index 1 is read as colour 0x10 and written back as index
        // 0x10. From monochrome there is nothing to convert, and the colours are replaced by
        // defaults.
        head.paletteKind = c.oldMode;
        // Six different values, so that two fields exchanged by mistake would show in the
        // comparison.
        head.colour3 = 1, head.colour4 = 2, head.colour2 = 3, head.colour1 = 4;
        head.buttonColour2 = 5, head.buttonColour1 = 6;
        head.drawMode = 3;
        ASSERT_TRUE(object.AdaptToPanelModel(&env.document, panel, false)) << c.name;
        // Collected in the order of the expected array, which is not the order of the assignments
        // above.
        const std::array<BYTE, 7> got{head.colour3, head.colour4,     head.colour2, head.colour1,
                                      head.buttonColour2, head.buttonColour1, head.drawMode};
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST_F(TouchBase, TextPanelsDrawTouchObjectsOpaque) {
    panel.pixelAddressed = false;
    KindObject object(11);
    object.SetRectExact({12, 16, 60, 48});
    // The same start as the first colour case, monochrome moving to 16 colours with kind 11, which
    // ends in draw mode 1 on a graphic panel. Here the text panel alone makes it 2.
    object.GetTouchRecord().head.paletteKind = 1;
    ASSERT_TRUE(object.AdaptToPanelModel(&env.document, panel, false));
    EXPECT_EQ(object.GetTouchRecord().head.drawMode, 2);
}

TEST_F(TouchBase, SameLookingObjects) {
    KindObject a(2), b(2);
    a.SetRectExact({0, 0, 48, 32});
    b.SetRectExact({100, 100, 148, 132});  // the position does not matter
    a.SetText(0, "Start");
    b.SetText(0, "Start");
    EXPECT_TRUE(a.IsSameAs(b));

    b.SetText(0, "Stop");
    EXPECT_FALSE(a.IsSameAs(b)) << "other text";
    // Clears the address, so the record has no text at all, which the comparison treats
    // differently from a text with other content.
    b.GetTouchRecord().text = 0;
    KindObject c(2);
    c.SetRectExact({0, 0, 48, 32});
    c.SetText(0, "Start");
    EXPECT_FALSE(b.IsSameAs(c)) << "one text absent";
    KindObject d(2);
    d.SetRectExact({0, 0, 48, 32});
    EXPECT_TRUE(b.IsSameAs(d)) << "both texts absent";
    d.SetRectExact({0, 0, 48, 40});
    EXPECT_FALSE(b.IsSameAs(d)) << "other size";

    // The object is compared with itself, so no difference in content can explain the refusal; the
    // style alone decides.
    c.GetTouchRecord().style = 8;
    EXPECT_FALSE(c.IsSameAs(c)) << "transparent objects are never shared";

    KindObject e(5), f(5);
    e.GetTouchRecord().style = f.GetTouchRecord().style = 5;
    e.pictures[1] = "Lamp1";
    f.pictures[1] = "LAMP1";
    EXPECT_TRUE(e.IsSameAs(f)) << "picture names ignore case";
    // e has no picture in state 2, so a name on one side is enough to make the objects differ.
    f.pictures[2] = "LAMP2";
    EXPECT_FALSE(e.IsSameAs(f));
}

TEST_F(TouchBase, TextLanguagesFollowTheProject) {
    SetLanguages(2);
    KindObject object(2);
    object.SetText(0, "Auf");
    object.SetText(1, "Up");
    // Inserts a language at 1 as a copy of language 0: "Auf", "Up" becomes "Auf", "Auf", "Up".
    object.InsertLanguage(1, 0);
    SetLanguages(3);
    EXPECT_EQ(object.GetText(0), "Auf");
    EXPECT_EQ(object.GetText(1), "Auf");
    EXPECT_EQ(object.GetText(2), "Up");
    // Takes language 2 out and puts it at 0, moving the others up by one: "Up", "Auf", "Auf".
    // Deleting language 1 then leaves "Up", "Auf".
    object.MoveLanguage(2, 0, 0);
    EXPECT_EQ(object.GetText(0), "Up");
    EXPECT_EQ(object.GetText(1), "Auf");
    object.DeleteLanguage(1);
    SetLanguages(2);
    EXPECT_EQ(object.GetText(0), "Up");
    EXPECT_EQ(object.GetText(1), "Auf");

    KindObject empty(2);
    // Succeeds without creating a text, so an object that had none stays that way.
    EXPECT_TRUE(empty.InsertLanguage(0, -1));
    EXPECT_FALSE(empty.HasText());
}

TEST_F(TouchBase, TextBoxLinesFollowTheProjectButNotItsText) {
    SetLanguages(2);
    CTextBoxData box;
    box.SetText(0, "Title");
    const std::string titleBefore = box.GetText(0);
    // Lines are held by address in the emulated heap, so a line is made by allocating a block and
    // copying into it through resolve. The 32 bytes must hold the normalized list and its
    // terminator.
    box.GetTextBoxRecord().lines[3] = win32::heapCalloc(32);
    const std::string two = Normalized({"eins", "one"});
    std::memcpy(win32::resolve(box.GetTextBoxRecord().lines[3]).data(), two.c_str(), two.size() + 1);
    // Kept to show afterwards that the box's own text was not even reallocated.
    const VADDR text = box.GetTouchRecord().text;

    // A source of -1 means no language to copy from: the new language 0 is empty and "eins" moves
    // from 0 to 1.
    box.InsertLanguage(0, -1);
    SetLanguages(3);
    CLightMLStringBasic line(CString(model::RecordText(box.GetTextBoxRecord().lines[3]).c_str()), 3);
    EXPECT_EQ(line.NumLanguages(), 3);
    EXPECT_EQ(std::string(line.GetLanguage(0)), "");
    EXPECT_EQ(std::string(line.GetLanguage(1)), "eins");
    const VADDR firstLine = box.GetTextBoxRecord().lines[0], textAfter = box.GetTouchRecord().text;
    EXPECT_EQ(firstLine, 0u) << "absent lines stay absent";
    EXPECT_EQ(textAfter, text);
    EXPECT_EQ(box.GetText(0), titleBefore);
}

TEST_F(TouchBase, LanguageVariants) {
    SetLanguages(2);
    KindObject object(2);
    EXPECT_FALSE(object.HasLanguageVariants()) << "no text";
    object.SetText(0, "");
    EXPECT_FALSE(object.HasLanguageVariants()) << "only empty texts";
    object.SetText(0, "Go");
    object.SetText(1, "Go");
    EXPECT_FALSE(object.HasLanguageVariants());
    object.SetText(1, "Los");
    EXPECT_TRUE(object.HasLanguageVariants());

    // Both texts are equal again, so the differing faces are the one thing left that can make a
    // variant.
    object.SetText(1, "Go");
    object.SetUseFontTable(true);
    env.document.faces = {{0, {"Arial", 0}}, {1, {"MS Gothic", 128}}};
    EXPECT_TRUE(object.HasLanguageVariants()) << "another face for language 1";
    env.document.faces = {{0, {"Arial", 0}}, {1, {"Arial", 0}}};
    EXPECT_FALSE(object.HasLanguageVariants());
}

TEST_F(TouchBase, FixedFontBoxesAreTallerThanACell) {
    KindObject object(2);
    // With a cell 8 pixels high, a height of 9 is refused and 10 accepted; without the fixed font
    // 9 is enough.
    object.GetTouchRecord().verticalAlign = TOUCHREC_FIXED_FONT;
    EXPECT_FALSE(object.IsSizeValid({0, 0, 30, 9}));
    EXPECT_TRUE(object.IsSizeValid({0, 0, 30, 10}));
    object.GetTouchRecord().verticalAlign = 0;
    EXPECT_TRUE(object.IsSizeValid({0, 0, 30, 9}));
}

TEST_F(TouchBase, TextPanelCellsOfAnObject) {
    KindObject fixed(2);
    fixed.GetTouchRecord().verticalAlign = TOUCHREC_FIXED_FONT;
    EXPECT_EQ(fixed.GetPanelTextRows(), 0) << "graphic panels have no character screen";
    panel.pixelAddressed = false;
    EXPECT_EQ(fixed.GetPanelTextRows(), 1);
    CTextBoxData box;
    EXPECT_EQ(box.GetPanelTextRows(), 0) << "text boxes take no rows of their own";

    constexpr int kColumns = 10;
    std::vector<model::EditCell> cells(kColumns * 4);
    KindObject object(2);
    object.GetTouchRecord().verticalAlign = TOUCHREC_FIXED_FONT;
    // Cells count from 0 here and the right and bottom ends are exclusive. Row 2 lands in row 1 of
    // the buffer, because the buffer starts at screen row 1, hence the index 1 * kColumns +
    // column.
    object.SetRectInCells({2, 2, 6, 3});  // columns 2 to 5 of row 2
    object.GetTouchRecord().width = 4;
    object.SetText(0, "0123456789");
    sOBHDR& head = object.GetTouchRecord().head;
    head.colour3 = 0xA, head.colour4 = 0xB, head.colour2 = 0xC;

    object.FillTextCells(cells, kColumns, 1);  // the buffer starts at row 1
    // A filled cell is a blank in the palette's default colours, foreground 9 and background 1
    // packed as 0x91, not in the object's own.
    EXPECT_EQ(cells[1 * kColumns + 2], (model::EditCell{1, ' ', 0, 0, 0, 0x91, 0}));
    EXPECT_EQ(cells[1 * kColumns + 6], model::EditCell{}) << "right of the object";

    object.GetTouchRecord().textBackground = TOUCHREC_TEXT_OPAQUE;
    object.RenderTextCells(cells, kColumns, 0, 1);
    std::string shown;
    for (int x = 2; x < 6; ++x) shown += static_cast<char>(cells[1 * kColumns + x].character);
    // Ten characters are centred in four cells, so (10 - 4) / 2 = 3 are cut off on either side.
    EXPECT_EQ(shown, "3456");
    // The foreground is in the high half of the byte and the background in the low half: colour3
    // 0xA and colour4 0xB.
    EXPECT_EQ(cells[1 * kColumns + 2].colour, 0xAB);
    object.GetTouchRecord().textBackground = 1;
    object.RenderTextCells(cells, kColumns, 0, 1);
    EXPECT_EQ(cells[1 * kColumns + 2].colour, 0xAC) << "transparent: the object colour as background";

    panel.colour = false;
    object.RenderTextCells(cells, kColumns, 0, 1);
    EXPECT_EQ(cells[1 * kColumns + 2].colour, 0);
    // Columns 10 to 13 lie beyond the ten of the buffer, where an unclipped index would run on
    // into the next row.
    object.SetRectInCells({8, 3, 14, 4});  // partly off the screen: nothing written outside
    object.RenderTextCells(cells, kColumns, 0, 1);
}

TEST_F(TouchBase, TimeBoxRectangleFitsItsText) {
    CTimeBoxData box;
    box.GetTimeBoxRecord().items = 0x7F;  // full date, time with seconds, 12 hours
    box.GetTimeBoxRecord().placement = 0;
    // The rectangle passed in is one pixel square; its corner is kept and its size is replaced by
    // that of the text. Placement 0 puts 20 characters in one row, 120 x 8 pixels; placement 2
    // stacks two rows of 11 characters, 66 x 16 pixels.
    box.SetRect({12, 16, 13, 17});
    EXPECT_EQ(box.GetRect(), (model::Rect{12, 16, 12 + 20 * 6, 16 + 8}));
    box.GetTimeBoxRecord().placement = 2;
    box.SetRect({12, 16, 13, 17});
    EXPECT_EQ(box.GetRect(), (model::Rect{12, 16, 12 + 11 * 6, 16 + 2 * 8}));

    box.SetFontKind(CHUNK_FONT_TRUETYPE);
    box.SetRect({12, 16, 40, 40});
    EXPECT_EQ(box.GetRect(), (model::Rect{12, 16, 40, 40})) << "a TrueType box keeps its size";
}

TEST_F(TouchBase, TextBoxNeedsThePanelFonts) {
    CTextBoxData box;
    box.SetRectExact({0, 0, 60, 32});
    EXPECT_TRUE(box.AdaptToPanelModel(&env.document, panel, false));
    EXPECT_TRUE(box.IsValid());
    // A failed font load makes the adaptation fail and also leaves the box invalid, although its
    // rectangle has not changed.
    host.fontsLoad = false;
    EXPECT_FALSE(box.AdaptToPanelModel(&env.document, panel, false));
    EXPECT_FALSE(box.IsValid());
}

TEST_F(TouchBase, ClipboardRecordsOfThePreviousGeneration) {
    SetLanguages(2);
    sTOUCHARCHIVE block{};
    block.kind = 2;
    block.style = 4;
    block.revision = 3;
    block.column = 5, block.row = 6, block.width = 7, block.height = 2;
    // Several fields get a value in their high byte as well, to show that the wider old field is
    // cut to its low byte: 0x0102 arrives as 2 and 0x0111 as 0x11.
    block.textBackground = 0x0102;
    block.attributes = 0x09;
    block.colourB = 0x0111, block.buttonColour2 = 12, block.buttonColour1 = 13, block.colourA = 14;
    block.foreground = 0x0203, block.background = 4;
    block.verticalAlign = TOUCHREC_FIXED_FONT;
    block.horizontalAlign = 0x0101;
    std::vector<BYTE> buffer(sizeof block);
    std::memcpy(buffer.data(), &block, sizeof block);
    for (char c : std::string("Go")) buffer.push_back(static_cast<BYTE>(c));
    buffer.push_back(0);
    buffer.push_back(0xEE);  // the kind's own fields follow

    KindObject object(2);
    object.SetText(0, "old");
    // The answer is the number of bytes used, the block plus "Go" and its terminator, so the
    // caller can go on at the 0xEE. The text replaces the old one, and the second language comes
    // out empty.
    ASSERT_EQ(object.ReadFromClipBuffer(buffer, 2), sizeof block + 3);
    const sTOUCHREC& record = object.GetTouchRecord();
    EXPECT_EQ(record.head.subKind, 4);
    EXPECT_EQ(record.column, 5);
    EXPECT_EQ(record.height, 2);
    EXPECT_EQ(record.textBackground, 2);
    EXPECT_EQ(record.head.colourFlags, 0x09);
    EXPECT_EQ(record.head.colour2, 0x11);
    EXPECT_EQ(record.head.buttonColour2, 12);
    EXPECT_EQ(record.head.buttonColour1, 13);
    EXPECT_EQ(record.head.colour1, 14);
    EXPECT_EQ(record.head.colour3, 3);
    EXPECT_EQ(record.head.colour4, 4);
    EXPECT_EQ(record.head.alignment, 1);
    EXPECT_EQ(record.verticalAlign, TOUCHREC_FIXED_FONT);
    EXPECT_EQ(object.GetText(0), "Go");
    EXPECT_EQ(object.GetText(1), "");

    // Ends right after "Go", without the terminator. The read answers 0 and must find this out
    // before it touches the object, as the kept text shows.
    std::vector<BYTE> unterminated(buffer.begin(), buffer.begin() + sizeof block + 2);
    KindObject untouched(2);
    untouched.SetText(0, "kept");
    EXPECT_EQ(untouched.ReadFromClipBuffer(unterminated, 2), 0u);
    EXPECT_EQ(untouched.ReadFromClipBuffer(std::span<const BYTE>(buffer.data(), 40), 2), 0u);
    EXPECT_EQ(untouched.GetText(0), "kept");
}

TEST_F(TouchBase, RoundAndSquareLightsStartDark) {
    KindObject button(2), light(5);
    EXPECT_EQ(button.GetTouchRecord().colourA, 15);
    EXPECT_EQ(light.GetTouchRecord().colourA, 0);
    KindObject windowsLight(5);
    // The constructor has already set the colours for the starting style, so they have to be set
    // again after the style changes. Style 2 gives a light the 15 that a button has.
    windowsLight.GetTouchRecord().style = 2;
    CTouchCellData::InitTouchColours(windowsLight.GetTouchRecord(), panel);
    EXPECT_EQ(windowsLight.GetTouchRecord().colourA, 15);
}

}  // namespace
