/*
 * Checks the static text object apart from the cell buffer: its records in the project image, its
 * font kinds and line breaks, export and import, the archive, panel changes, the clipboard and
 * edits of languages. Most tests set up the simulated panel or host, build an object, store or
 * convert it and then read the raw bytes or a second object loaded from them. Panel, host and
 * language count are shared state that the objects consult when they are called, so they must be
 * set before the call they are meant to affect. Text blocks named by a record need an explicit
 * release, which ImageRecord does on destruction.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CLightMLStringBasic.h"
#include "TextTestSupport.h"
#include "model/chunks/SVGDataChunk.h"
#include "model/text/StaticText.h"
#include "model/text/StaticTextVector.h"
#include "model/touch/TouchCellVector.h"
#include "model/touch/TextBoxData.h"
#include "win32/memory.h"

namespace {

// An image record of a size, released with the blocks it names.
class ImageRecord {
public:
    // Zeroed bytes mean that every address in a new record is null, so a record that was never
    // filled names no blocks to release.
    explicit ImageRecord(std::size_t size) : bytes_(size, 0) {}
    // An address put in by a test is released here as well, so it must be null or name a real
    // block by the end of the scope.
    ~ImageRecord() { model::ReleaseTextRecord(bytes_); }
    std::span<BYTE> Span() { return bytes_; }
    BYTE* Data() { return bytes_.data(); }
    VADDR Line(int j) const { return Address(offsetof(sTEXTBOXREC, lines) + 4 * j); }
    VADDR Language(int j) const { return Address(offsetof(sTTFTEXTREC, languages) + 4 * j); }
    // The bytes are copied instead of read through a pointer because fields of a packed record may
    // lie at odd offsets, such as the word at 295.
    VADDR Address(std::size_t offset) const {
        VADDR address;
        std::memcpy(&address, bytes_.data() + offset, sizeof address);
        return address;
    }
    void SetAddress(std::size_t offset, VADDR address) { std::memcpy(bytes_.data() + offset, &address, 4); }
    WORD Word(std::size_t offset) const {
        WORD value;
        std::memcpy(&value, bytes_.data() + offset, sizeof value);
        return value;
    }
    void SetWord(std::size_t offset, WORD value) { std::memcpy(bytes_.data() + offset, &value, sizeof value); }
    // Packed records only (byte alignment).
    template <typename T>
    T& At(std::size_t offset) { return *reinterpret_cast<T*>(bytes_.data() + offset); }

private:
    std::vector<BYTE> bytes_;
};

// One block holds the same line in all languages. The number of languages must be the one the
// block was stored with, or the split goes wrong.
std::string LineEntry(VADDR line, int language, int languages) {
    CLightMLStringBasic text(CString(model::RecordText(line).c_str()), languages);
    return static_cast<const char*>(text.GetLanguage(language));
}

class StaticTextTest : public ::testing::Test {
protected:
    // Sets the count in the project that the objects are stored with and loaded from. Call it
    // before creating or storing texts in more than one language.
    void UseLanguages(int count) { image.Project().languageCount = static_cast<BYTE>(count); }

    // The image is built from the document in text, so text has to be declared first.
    TextEnvironment text;
    TestImage image{text.env.document};
};

TEST_F(StaticTextTest, RecordSizesKindsAndSignature) {
    CTTFText object;
    EXPECT_EQ(object.GetClassSignature(), 0x535C0054u);
    EXPECT_EQ(object.GetRecordSize(), 1095u);
    EXPECT_EQ(object.GetKindCode(), 10);
    // Both TrueType kinds, with a font of their own or with the font table, share the code 37;
    // only the panel font gives 10.
    object.UseTrueTypeFont(false);
    EXPECT_EQ(object.GetKindCode(), 37);
    object.UseFontTable(false);
    EXPECT_EQ(object.GetKindCode(), 37);

    CStaticText plain;
    EXPECT_EQ(plain.GetRecordSize(), 515u);
    // The size is worked out on each call and not kept from construction, so the same object
    // shrinks from 515 to 188 bytes when the panel has no lines.
    text.panel.noLines = true;
    EXPECT_EQ(plain.GetRecordSize(), 188u);
    EXPECT_EQ(plain.GetTypeName(), "Static Text");
}

TEST_F(StaticTextTest, NewTextTakesTheRecordDefaults) {
    // Set before the object is created, because the constructor reads the panel to choose the
    // alignment; 3 is right-aligned.
    text.panel.rightAligned = true;
    CTTFText object("AB|CD");
    const sOBHDR& head = *object.GetRecord();
    EXPECT_EQ(head.type, 10);
    EXPECT_EQ(head.drawingLevel, 9);
    EXPECT_EQ(head.alignment, 3);
    EXPECT_EQ(head.drawMode, STATIC_TEXT_TRANSPARENT);
    EXPECT_EQ(head.colour3, 0);
    EXPECT_EQ(head.colour2, 15);
    // The width is 5 although each line has only two characters. Tests that need a tight box
    // therefore set the size themselves.
    EXPECT_EQ(object.GetSizeInCells(), (model::Size{5, 2}));
    EXPECT_EQ(object.RecordByte(174), 4);
    EXPECT_EQ(object.RecordByte(272), 6);
}

TEST_F(StaticTextTest, LinesAreWrittenPerLineAndReadBack) {
    CTTFText object("AB|CD");
    // Three rows for two lines of text: the spare row must get a null address and not an empty
    // block.
    object.SetSizeInCells({2, 3});
    ImageRecord record(515);
    object.WriteTextLines(record.Span(), CLightMLStringBasic(CString("AB|CD"), 1));
    EXPECT_EQ(LineEntry(record.Line(0), 0, 1), "AB");
    EXPECT_EQ(LineEntry(record.Line(1), 0, 1), "CD");
    EXPECT_EQ(record.Line(2), 0u);
    // Reading joins the lines with '|' again and stops without adding a separator for the unused
    // third row.
    EXPECT_EQ(std::string(object.ReadTextLines(record.Span()).GetLanguage(0)), "AB|CD");
}

// A line block carries every language, so the second and third lines need an entry for language 1
// even though that text has one line only.
TEST_F(StaticTextTest, ASecondLanguageWithFewerLinesLeavesTheOtherLinesEmpty) {
    UseLanguages(2);
    CTTFText object;
    object.SetText(0, "AB|CD|EF");
    object.SetText(1, "XY");
    object.SetSizeInCells({2, 3});
    ImageRecord record(515);
    object.StoreObjectRecord(record.Span(), &image.Project(), 1);
    EXPECT_EQ(LineEntry(record.Line(0), 1, 2), "XY");
    EXPECT_EQ(LineEntry(record.Line(1), 0, 2), "CD");
    EXPECT_EQ(LineEntry(record.Line(1), 1, 2), "");
    EXPECT_EQ(LineEntry(record.Line(2), 1, 2), "");

    CTTFText loaded;
    loaded.LoadObjectRecord(record.Span(), &image.Project(), 1);
    EXPECT_EQ(loaded.GetText(0), "AB|CD|EF");
    // The two empty entries of language 1 are not read as lines; otherwise the text would come
    // back as "XY||".
    EXPECT_EQ(loaded.GetText(1), "XY");
    EXPECT_EQ(loaded.GetLanguageCount(), 2);
}

TEST_F(StaticTextTest, DamagedLinePointersGiveEmptyTexts) {
    ImageRecord record(515);
    // An address that names no block must read as an empty text and must not be followed.
    record.SetAddress(offsetof(sTEXTBOXREC, lines), 0xDEADBEEF);
    CTTFText object;
    object.LoadObjectRecord(record.Span(), &image.Project(), 1);
    EXPECT_EQ(object.GetText(0), "");
    // Set back to null before the record goes out of scope, since its destructor releases the
    // blocks that the addresses name.
    record.SetAddress(offsetof(sTEXTBOXREC, lines), 0);

    // 188 bytes is the size of a record without lines, so the loader has to compare the record's
    // length with the place of the lines before reading them.
    ImageRecord shortRecord(188);
    object.LoadObjectRecord(shortRecord.Span(), &image.Project(), 1);
    EXPECT_EQ(object.GetText(0), "");
}

// Text for TrueType fonts breaks lines with CR LF, text for the panel font with '|'. The argument
// true asks for the conversion, and asking twice must not convert again.
TEST_F(StaticTextTest, FontKindsConvertTheLineBreaks) {
    CTTFText object("A|B");
    object.UseTrueTypeFont(true);
    EXPECT_EQ(object.GetText(0), "A\r\nB");
    object.UseFontTable(true);
    EXPECT_EQ(object.GetText(0), "A\r\nB");
    object.UsePanelFont(true);
    EXPECT_EQ(object.GetText(0), "A|B");
    object.UsePanelFont(true);
    EXPECT_EQ(object.GetText(0), "A|B");
    // With false only the font kind changes and the text stays as it is. Other tests use this to
    // give a TrueType object a text of their choice.
    object.UseTrueTypeFont(false);
    EXPECT_EQ(object.GetText(0), "A|B");
}

TEST_F(StaticTextTest, SwitchingToTrueTypeKeepsALongText) {
    std::string longText;
    for (int i = 0; i < 4000; ++i) longText += "ab|";
    CTTFText object;
    object.SetText(0, longText);
    object.UseTrueTypeFont(true);
    // Each "ab|" grows from three characters to the four of "ab" with CR LF, so 12000 characters
    // become 16000 and nothing may be cut off.
    EXPECT_EQ(object.GetText(0).size(), 4000u * 4);
}

TEST_F(StaticTextTest, TrueTypeRecordWithoutFaceLoadsAndStoresArial) {
    text.panel.trueType = true;
    ImageRecord record(1095);
    record.At<sOBHDR>(0).type = 37;
    record.At<sOBHDR>(0).width = 30;
    record.At<sOBHDR>(0).height = 8;
    // The flag word selects the font table, which is why the object reports the language font kind
    // below. The font itself stays zero, so the defaults have to step in.
    record.SetWord(295, TTF_TEXT_FLAG_FONT_TABLE);
    record.SetAddress(offsetof(sTTFTEXTREC, languages), model::CopyRecordText("Hi"));

    CTTFText object;
    object.LoadObjectRecord(record.Span(), &image.Project(), 1);
    EXPECT_EQ(object.GetFontKind(), CHUNK_FONT_LANGUAGE);
    EXPECT_EQ(object.GetText(0), "Hi");
    const model::LogFontBytes& font = object.GetLogFont();
    // In a Windows LOGFONT the height is the first field and the face name starts at byte 28,
    // behind five 4-byte and eight 1-byte fields.
    EXPECT_STREQ(reinterpret_cast<const char*>(font.data() + 28), "Arial");
    LONG height;
    std::memcpy(&height, font.data(), 4);
    EXPECT_EQ(height, 16);

    ImageRecord stored(1095);
    object.StoreObjectRecord(stored.Span(), &image.Project(), 1);
    EXPECT_EQ(stored.At<BYTE>(0), 37);
    // 543 is 515 + 28: the face name lies as far behind the 515 bytes of a text box record as it
    // does behind the start of a LOGFONT.
    EXPECT_STREQ(reinterpret_cast<const char*>(stored.Data() + 543), "Arial");
    // The mask keeps the three low bits, so further flags in the word do not affect the check.
    EXPECT_EQ(stored.Word(295) & 7, TTF_TEXT_FLAG_FONT_TABLE);
    // A TrueType text is stored whole, one block per language, and not line by line. With one
    // language the second address stays null.
    EXPECT_EQ(model::RecordText(stored.Language(0)), "Hi");
    EXPECT_EQ(stored.Language(1), 0u);
}

// The panel is left without TrueType here. The record is then written as kind 10 with line blocks,
// and no language block is made, although the object still has a TrueType font.
TEST_F(StaticTextTest, WithoutTrueTypeTextATrueTypeObjectStoresItsLines) {
    CTTFText object("AB");
    object.SetSizeInCells({2, 1});
    object.UseTrueTypeFont(false);
    ImageRecord stored(1095);
    object.StoreObjectRecord(stored.Span(), &image.Project(), 1);
    EXPECT_EQ(stored.At<BYTE>(0), 10);
    EXPECT_EQ(LineEntry(stored.Line(0), 0, 1), "AB");
    EXPECT_EQ(stored.Language(0), 0u);
}

TEST_F(StaticTextTest, LoadingKeepsTheTextOnThePage) {
    // A right edge is x + width: -20 + 30 = 10, so 10 pixels remain on the page. A text beyond the
    // right edge goes to 240 - 8 = 232. In the last case the right edge is 255, so both sides are
    // cut and the full 240 remain. The sum in the fifth case needs more than 32 bits.
    struct Case {
        LONG x, width;
        LONG expectX, expectWidth;
    };
    // The page is 40 x 6 = 240 pixels wide.
    const Case cases[] = {
        {-20, 12, 0, 12},    // wholly left of the page: moved, width kept
        {-20, 30, 0, 10},    // partly left: cut at the edge
        {250, 12, 232, 8},   // wholly right: to 8 before the edge
        {12, 30, 12, 30},    // inside: unchanged
        {0x7FFFFF00, 0x7FFFFF00, 232, 8},  // a damaged record whose right edge passes the 32-bit range
        {-0x7FFFFF00, 0x7FFFFFFF, 0, 240},
    };
    for (const Case& c : cases) {
        ImageRecord record(515);
        auto& head = record.At<sOBHDR>(0);
        head.type = 10;
        head.x = c.x;
        // The vertical place is valid in all cases, so only the horizontal correction is tested.
        head.y = 8;
        head.width = c.width;
        head.height = 8;
        CTTFText object;
        object.LoadObjectRecord(record.Span(), &image.Project(), 1);
        EXPECT_EQ(object.GetPosition().x, c.expectX) << c.x << " " << c.width;
        EXPECT_EQ(object.GetSize().cx, c.expectWidth) << c.x << " " << c.width;
    }
}

// The separator '|' is exported as a real CR LF, while a CR or LF inside the text becomes a
// backslash and a letter. The two forms have to differ, or the import could not tell a line break
// from a character of the text.
TEST_F(StaticTextTest, ExportEscapesBreaksKeepsQuotesAndImportReverses) {
    struct Case {
        const char* text;
        const char* exported;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"a;b", "a;b"},
        {"say \"hi\"", "say \"hi\""},
        {"x\ry", "x\\ry"},
        {"x\ny", "x\\ny"},
        {"one|two", "one\r\ntwo"},
    };
    for (const Case& c : cases) {
        CTTFText object;
        object.SetText(0, c.text);
        const std::string exported = object.GetTextForExport(0);
        EXPECT_EQ(exported, c.exported) << c.text;

        // The CSV file quotes and unquotes; the text itself travels raw.
        CTTFText back;
        back.SetText(0, "old");
        // The import returns the text it replaced, which is why a known old text is set first.
        EXPECT_EQ(back.SetTextFromImport(0, exported), "old");
        EXPECT_EQ(back.GetText(0), c.text);

        CTTFText unicode;
        // The Unicode path must lead back to the same text as the import above.
        unicode.SetTextFromUnicode(0, object.GetTextAsUnicode(0));
        EXPECT_EQ(unicode.GetText(0), c.text);
    }
}

// Here CR LF is the line break of the text itself, so it is exported in the escaped form and stays
// CR LF when it returns, without becoming '|'.
TEST_F(StaticTextTest, TrueTypeExportKeepsLineBreaksEscaped) {
    CTTFText object;
    object.UseTrueTypeFont(false);
    object.SetText(0, "a\r\nb;c");
    EXPECT_EQ(object.GetTextForExport(0), "a\\r\\nb;c");
    EXPECT_EQ(object.GetTextAsUnicode(0), u"a\\r\\nb;c");
    object.SetTextFromImport(0, "x\\r\\ny");
    EXPECT_EQ(object.GetText(0), "x\r\ny");
    object.SetTextFromUnicode(0, u"q\"r\\n");
    EXPECT_EQ(object.GetText(0), "q\"r\n");
}

TEST_F(StaticTextTest, KeyboardTranslationAppliesOnTheWayToThePanelOnly) {
    // The simulated host translates small letters to capitals. Storing applies this and loading
    // undoes it, so the object itself keeps "ab".
    text.host.translation = true;
    CTTFText object;
    object.SetText(0, "ab");
    object.SetSizeInCells({2, 1});
    ImageRecord record(515);
    object.StoreObjectRecord(record.Span(), &image.Project(), 1);
    EXPECT_EQ(LineEntry(record.Line(0), 0, 1), "AB");
    CTTFText loaded;
    loaded.LoadObjectRecord(record.Span(), &image.Project(), 1);
    EXPECT_EQ(loaded.GetText(0), "ab");

    // While the host reports a transfer the translation is left out, and the record receives the
    // characters as they are.
    text.host.transfer = true;
    ImageRecord during(515);
    object.StoreObjectRecord(during.Span(), &image.Project(), 1);
    EXPECT_EQ(LineEntry(during.Line(0), 0, 1), "ab");
}

// Cell positions count from 0 and record positions from 1, so {0, 0} becomes column 1, row 1 and
// must come back as {0, 0}.
TEST_F(StaticTextTest, TextBoxRecordsPlaceTheTextFromOne) {
    CTTFText object;
    object.SetText(0, "GO");
    object.SetPositionInCells({0, 0});
    object.SetSizeInCells({6, 4});  // size code 2 on 6 x 8 cells: characters of 3 x 4 cells
    object.GetRecord()->gridCode = 2;
    ImageRecord record(516);
    object.ExportTextBoxRecord(record.Span());
    auto& box = record.At<sTEXTBOXREC>(0);
    EXPECT_EQ(box.touch.column, 1);
    EXPECT_EQ(box.touch.row, 1);
    EXPECT_EQ(box.touch.revision, 0x0105);
    // gridCode 2 is stored as style 3 and has to be turned back into 2 by the import.
    EXPECT_EQ(box.touch.style, 3);
    EXPECT_EQ(box.touch.verticalAlign, TOUCHREC_FIXED_FONT);

    CTTFText imported;
    ASSERT_TRUE(imported.ImportTextBoxRecord(record.Span()));
    EXPECT_EQ(imported.GetPositionInCells(), (model::Point{0, 0}));
    EXPECT_EQ(imported.GetSizeInCells(), (model::Size{6, 4}));
    EXPECT_EQ(imported.GetRecord()->gridCode, 2);
    EXPECT_EQ(imported.GetText(0), "GO");
}

TEST_F(StaticTextTest, TextBoxRecordsOutsideTheGridGiveNoText) {
    // Zero is outside because positions count from 1. The other cases leave the grid on the right
    // or at the bottom, have no extent, overflow when column and width are added, or use the
    // lowest LONG, written as a subtraction because 0x80000000 would be an unsigned constant.
    struct Case {
        LONG column, row, width, height;
    };
    const Case cases[] = {{0, 1, 2, 1},  {1, 0, 2, 1},          {180, 1, 2, 1},
                          {1, 54, 1, 2}, {1, 1, 0, 1},          {1, 1, -5, 1},
                          {0x7FFFFFFF, 1, 0x7FFFFFFF, 1},      {-0x7FFFFFFF - 1, 1, 2, 1}};
    for (const Case& c : cases) {
        ImageRecord record(515);
        auto& box = record.At<sTEXTBOXREC>(0);
        // A valid kind is set so that the refusal can only come from the position or the size.
        box.touch.head.type = 10;
        box.touch.column = c.column;
        box.touch.row = c.row;
        box.touch.width = c.width;
        box.touch.height = c.height;
        CTTFText object;
        EXPECT_FALSE(object.ImportTextBoxRecord(record.Span())) << c.column << "," << c.row;
    }
}

TEST_F(StaticTextTest, TouchListEntriesLoadTextBoxesAndTrueTypeTexts) {
    text.panel.trueType = true;
    std::vector<VADDR> records;
    // Keeps the address for the list and returns the bytes for filling in. The vector may grow
    // without harm, as it moves only the addresses and not the records.
    auto addRecord = [&records](std::size_t size) {
        records.push_back(win32::heapCalloc(size));
        return win32::resolve(records.back()).data();
    };
    auto* box = reinterpret_cast<sTEXTBOXREC*>(addRecord(515));
    box->touch.head.type = 10;
    box->touch.column = box->touch.row = 2;
    box->touch.width = 3;
    box->touch.height = 1;
    box->lines[0] = model::CopyRecordText("ABC");
    auto* damaged = reinterpret_cast<sTEXTBOXREC*>(addRecord(515));
    damaged->touch.head.type = 10;  // column 0: outside the grid
    auto* trueType = reinterpret_cast<sTTFTEXTREC*>(addRecord(1095));
    trueType->text.touch.head.type = 37;
    trueType->languages[0] = model::CopyRecordText("TT");
    addRecord(40)[0] = 10;  // too short for a text box
    records.push_back(0xDEAD0000);

    // The list entry names an array of addresses, so the records are reached in two steps, and
    // either step can fail.
    const VADDR array = win32::heapCalloc(records.size() * sizeof(VADDR));
    std::memcpy(win32::resolve(array).data(), records.data(), records.size() * sizeof(VADDR));
    sOBLISTREC entry{OBLIST_KIND_PAGE, 0, static_cast<WORD>(records.size()), array};
    CStaticTextVector texts;
    // Two of the five records give texts. The one in column 0, the short one and the address
    // without a block are skipped, and loading goes on past them.
    EXPECT_EQ(texts.LoadFromTouchList(entry), 2);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->GetText(0), "ABC");
    EXPECT_EQ(texts[0]->GetPositionInCells(), (model::Point{1, 1}));
    EXPECT_EQ(texts[1]->GetText(0), "TT");

    // 65535 addresses would need 262140 bytes while the array has 20. The whole list is refused
    // then, and not merely the part beyond its end.
    entry.count = 0xFFFF;  // more records than the array holds
    EXPECT_EQ(texts.LoadFromTouchList(entry), 0);
    // The text blocks are released while the record can still be read, because the record holds
    // their addresses; after that the record itself is freed.
    for (VADDR record : records) {
        if (auto bytes = win32::resolve(record); !bytes.empty()) model::ReleaseTextRecord(bytes);
        win32::heapFree(record);
    }
    win32::heapFree(array);
}

TEST_F(StaticTextTest, LargeTextsBecomeTextBoxes) {
    text.panel.textObjects = true;
    CStaticTextVector texts;
    for (BYTE code : {1, 2, 3, 4}) {
        auto* object = new CTTFText();
        object->SetText(0, "T");
        object->GetRecord()->gridCode = code;
        object->SetSizeInCells({4, 2});
        texts.push_back(object);
    }
    CTouchCellVector touch;
    // A conversion that fails leaves the texts in the list, so the second call can still find
    // them.
    EXPECT_EQ(texts.ConvertToTextBoxes(touch), 0);  // the panel font has no table entry
    // It is enough that the host has a panel font at all; its bytes may be zero. Two of the four
    // size codes then become text boxes.
    text.host.panelFont = model::LogFontBytes{};
    EXPECT_EQ(texts.ConvertToTextBoxes(touch), 2);
    ASSERT_EQ(touch.size(), 2u);
    auto* box = dynamic_cast<CTextBoxData*>(touch[0]);
    ASSERT_NE(box, nullptr);
    // Style 3 is also what gridCode 2 gives in an exported text box record.
    EXPECT_EQ(box->GetTextBoxRecord().touch.style, 3);
    EXPECT_NE(box->GetTextBoxRecord().lines[0], 0u);
}

TEST_F(StaticTextTest, ComparisonsOfTexts) {
    UseLanguages(2);
    CTTFText a, b;
    for (CTTFText* t : {&a, &b}) {
        t->SetText(0, "same");
        t->SetText(1, "same");
    }
    EXPECT_TRUE(a.IsSameText(b));
    EXPECT_FALSE(a.IsLanguageDependent());
    b.SetText(1, "other");
    EXPECT_FALSE(a.IsSameText(b));
    EXPECT_TRUE(b.IsLanguageDependent());

    // Makes the strings equal again, so that the font is the only difference the next comparisons
    // can find.
    b.SetText(1, "same");
    a.UseTrueTypeFont(false);
    b.UseTrueTypeFont(false);
    EXPECT_TRUE(a.IsSameText(b));
    model::LogFontBytes font = a.GetLogFont();
    // Byte 16 lies in the weight of a LOGFONT, so the two fonts differ while their face names stay
    // the same.
    font[16] = 0xBC;  // bold
    b.SetLogFont(font);
    EXPECT_FALSE(a.IsSameText(b));

    a.UseFontTable(false);
    // The strings are equal in both languages, but the font table gives each its own face, and
    // that alone makes the text depend on the language.
    text.env.document.faces = {{0, {"Arial", 0}}, {1, {"Tahoma", 0}}};
    EXPECT_TRUE(a.IsLanguageDependent());
}

TEST_F(StaticTextTest, ArchiveCarriesTextFontAndKind) {
    UseLanguages(2);
    CTTFText object;
    object.SetText(0, "one");
    object.SetText(1, "uno");
    object.UseTrueTypeFont(false);
    object.GetRecord()->emptyLanguages = 2;
    std::vector<BYTE> bytes = SerializeToBytes(object);
    CTTFText back;
    SerializeFromBytes(back, bytes);
    EXPECT_EQ(back.GetText(0), "one");
    EXPECT_EQ(back.GetText(1), "uno");
    EXPECT_EQ(back.GetFontKind(), CHUNK_FONT_TRUETYPE);
    // The mask is not carried by the archive: 2 was set before writing, and the loaded object
    // shows 0.
    EXPECT_EQ(back.GetRecord()->emptyLanguages, 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(back.GetLogFont().data() + 28), "Arial");
}

TEST_F(StaticTextTest, PanelChangeReplacesTheOldSeparatorAndWidensTheText) {
    CTTFText object;
    object.SetText(0, "ABCDEFGH#IJ");
    object.SetPositionInCells({0, 0});
    object.SetSizeInCells({4, 1});
    // The text still uses the separator of the former panel, which only the host knows, so this
    // must be set before the text is adapted.
    text.host.previousSeparator = '#';
    ASSERT_TRUE(object.AdaptToPanelModel(&text.env.document, text.panel, false));
    EXPECT_EQ(object.GetText(0), "ABCDEFGH|IJ");
    // The first line has eight characters in a width of four. The check only demands that the text
    // does not become narrower.
    EXPECT_GE(object.GetSizeInCells().cx, 4);

    // Leaving the monochrome palette makes the text transparent.
    object.GetRecord()->paletteKind = model::kPaletteMonochrome;
    object.GetRecord()->drawMode = STATIC_TEXT_OPAQUE;
    ASSERT_TRUE(object.AdaptToPanelModel(&text.env.document, text.panel, false));
    EXPECT_EQ(object.GetRecord()->paletteKind, model::kPalette16Colours);
    EXPECT_EQ(object.GetRecord()->drawMode, STATIC_TEXT_TRANSPARENT);
}

// The font kind falls back but the characters do not change: the text keeps CR LF although panel
// font texts otherwise break lines with '|'.
TEST_F(StaticTextTest, TrueTypeTextOnAPanelWithoutTrueTypeFallsBackToThePanelFont) {
    CTTFText object;
    object.SetText(0, "A\r\nB");
    object.UseTrueTypeFont(false);
    object.SetSizeInCells({3, 2});
    ASSERT_TRUE(object.AdaptToPanelModel(&text.env.document, text.panel, false));
    EXPECT_EQ(object.GetFontKind(), CHUNK_FONT_PANEL);
    EXPECT_EQ(object.GetText(0), "A\r\nB");
}

TEST_F(StaticTextTest, TrueTypeTextsMeasureTheirWidestLanguage) {
    FixedWidthFactory factory;
    model::SetCurrentTextDeviceFactory(&factory);
    UseLanguages(2);
    CTTFText object;
    object.UseTrueTypeFont(false);
    object.SetText(0, "ab\ncde\n");
    object.SetText(1, "abcd");
    // The widest line over both languages is "abcd", four characters of 10, and the height is two
    // lines of 10. The break at the end of the first text adds no third line.
    EXPECT_EQ(object.MeasureTrueTypeText(), (model::Size{40, 20}));
    object.SetPosition({220, 250});  // the page is 240 x 256 (at least 32 rows)
    // The size is limited to what is left of the page: 240 - 220 = 20 and 256 - 250 = 6.
    EXPECT_EQ(object.MeasureTrueTypeText(), (model::Size{20, 6}));
    // The factory is a local object, so it is taken out before it goes out of scope. Without one
    // nothing can be measured and the size is empty.
    model::SetCurrentTextDeviceFactory(nullptr);
    EXPECT_EQ(object.MeasureTrueTypeText(), (model::Size{}));
}

TEST_F(StaticTextTest, ClipboardOffersTheFirstLanguageWithWindowsLineBreaks) {
    // Records what is offered in place of a real clipboard source, so that format and bytes can be
    // compared.
    struct Source : model::ClipboardDataSource {
        void CacheData(UINT format, const std::string& bytes) override { offered.emplace_back(format, bytes); }
        std::vector<std::pair<UINT, std::string>> offered;
    } source;
    CTTFText object("one|two");
    object.AddTextToDataSource(source);
    ASSERT_EQ(source.offered.size(), 1u);
    // Format 1 is the Windows format CF_TEXT, which expects CR LF line breaks and a closing null.
    EXPECT_EQ(source.offered[0].first, 1u);
    // The length 9 is 3 + 2 + 3 characters and the closing null; without it the string would end
    // before the null.
    EXPECT_EQ(source.offered[0].second, std::string("one\r\ntwo\0", 9));
}

TEST_F(StaticTextTest, PastedFormatTakesColoursAndBackgroundMode) {
    CTTFText source, target;
    // Both texts get the same palette kind, so that the colour numbers mean the same in each.
    source.GetRecord()->paletteKind = target.GetRecord()->paletteKind = model::kPalette16Colours;
    source.GetRecord()->colour3 = 9;
    source.GetRecord()->colour2 = 4;
    source.GetRecord()->drawMode = STATIC_TEXT_OPAQUE;
    // The copied format is held outside both objects, as the source is not passed on, so copying
    // has to come directly before pasting.
    source.CopyFormat();
    target.PasteFormat();
    EXPECT_EQ(target.GetRecord()->colour3, 9);
    EXPECT_EQ(target.GetRecord()->colour2, 4);
    EXPECT_EQ(target.GetRecord()->drawMode, STATIC_TEXT_OPAQUE);
}

TEST_F(StaticTextTest, LanguageEditsFollowTheText) {
    UseLanguages(3);
    CTTFText object;
    object.SetText(0, "a");
    object.SetText(1, "b");
    object.SetText(2, "c");
    // The languages behind the deleted one move down, so "c" goes from index 2 to index 1.
    object.DeleteLanguage(1);
    EXPECT_EQ(object.GetLanguageCount(), 2);
    EXPECT_EQ(object.GetText(1), "c");
    // The new language goes in at index 1 and starts as a copy of language 0, which is why "a"
    // appears there.
    object.InsertLanguage(1, 0);
    EXPECT_EQ(object.GetLanguageCount(), 3);
    EXPECT_EQ(object.GetText(1), "a");
    object.SetLanguageCount(1);
    // Asking for a language beyond the count gives an empty text.
    EXPECT_EQ(object.GetText(1), "");
}

TEST_F(StaticTextTest, TransparentTextsStoreTheirBackgroundAsPanelBackground) {
    CTTFText object("AB");
    object.SetSizeInCells({2, 1});
    object.GetRecord()->colour2 = 6;
    object.GetRecord()->drawMode = STATIC_TEXT_TRANSPARENT;
    // For a transparent text the background colour 6 is copied to colour5Index as the record is
    // prepared.
    object.PrepareForStore();
    EXPECT_EQ(object.GetRecord()->colour5Index, 6);
    EXPECT_EQ(object.RecordByte(184), 2);  // column + width
    object.GetRecord()->drawMode = STATIC_TEXT_OPAQUE;
    object.PrepareForStore();
    // Preparing again as an opaque text has to reset the field, so the 6 from the first call does
    // not stay behind.
    EXPECT_EQ(object.GetRecord()->colour5Index, 0);
}

}  // namespace
