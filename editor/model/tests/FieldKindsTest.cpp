// The data field kinds: the kind table, the numeric, time and date fields,
// message lists in records and archives, graphics fields and their images,
// bar graph, attribute and recipe menu fields, the TrueType size helpers and
// the field address dialogs.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CLightMLStringBasic.h"
#include "ModelTestSupport.h"
#include "StringFolder.h"
#include "afx/CArchive.h"
#include "afx/CMemFile.h"
#include "model/fields/FieldDefaults.h"
#include "afx/Exceptions.h"
#include "model/chunks/ChunkUtils.h"
#include "model/pages/PageData.h"
#include "model/chunks/ProjectChunks.h"
#include "model/chunks/ProjectImage.h"
#include "model/fields/FieldDialogs.h"
#include "model/fields/FieldKinds.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/RefField.h"
#include "model/fields/TrueTypeMessageBlock.h"
#include "model/fields/TrueTypeSize.h"
#include "model/fields/ValueTextFolder.h"
#include "modelservices/FieldHost.h"
#include "modelservices/FieldKindHost.h"
#include "sDISPLAYREC.h"
#include "win32/memory.h"

namespace {

// The field sheet and the controller plug-in as a script: the sheet ends
// with `sheetOk` and `tagName`; every request is kept.
class ScriptedHost : public model::FieldKindHost {
public:
    // Hands out the setup address without owning it. The block belongs to the host, so a driver
    // must not be used after its host is gone.
    class Driver : public model::FieldDialogDriver {
    public:
        explicit Driver(VADDR setup) : setup_(setup) {}
        VADDR ControllerSetup() override { return setup_; }

    private:
        VADDR setup_;
    };

    // One setup block serves all drivers of this host. It is allocated here and freed in the
    // destructor, so the address stays the same for the whole test.
    ScriptedHost() : setup_(win32::heapCalloc(sizeof(uPLCSETUP))) {}
    ~ScriptedHost() override { win32::heapFree(setup_); }

    std::unique_ptr<model::FieldDialogDriver> LoadDriverForField(const tagFIELDREC&) override {
        // A null driver stands for a plug-in that cannot be loaded. The dialogs are then expected
        // to end without showing a sheet.
        if (!driverLoads) return nullptr;
        return std::make_unique<Driver>(setup_);
    }
    model::FieldSheetResult RunFieldSheet(const model::FieldSheetRequest& request, HWND) override {
        requests.push_back(request);
        // The request refers to the block by pointer, and the block to the record by address. Both
        // are therefore copied as they stand now, so that tests can look at them after the dialog
        // has returned. A record address that does not resolve adds nothing to the records, which
        // can thus be fewer than the requests.
        blocks.push_back(*request.block);
        if (const auto* record = win32::resolveAs<tagFIELDREC>(request.block->field)) records.push_back(*record);
        // Runs after the copies were taken, so what the callback changes in the record does not
        // show in the kept ones. The result is put together afterwards, so a callback could still
        // change how the sheet ends.
        if (onSheet) onSheet(request);
        return {sheetOk, tagName};
    }
    int FindOrAddTag(const std::string& name, WORD, WORD, const uPLCADR&, bool flag) override {
        tagFlags.push_back(flag);
        // Every named tag gets index 7 and an empty name gets 0, the value that tests expect in a
        // record without a tag.
        return name.empty() ? 0 : 7;
    }
    std::optional<model::FontMetrics> GetTrueTypeMetrics(const model::LogFontBytes&) const override { return metrics; }
    bool KeyboardTranslationActive() const override { return translating; }
    void TranslateKbdText(int direction, std::string& text) const override {
        // Upper case for a nonzero direction and lower case for zero make the direction visible in
        // the result. The cast to unsigned char is needed because toupper and tolower are
        // undefined for negative char values.
        for (char& c : text) c = direction ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                                           : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Tests of the parameter blocks expect this 4 as their page number.
    WORD CurrentPageNumber() const override { return 4; }

    bool driverLoads = true;
    bool sheetOk = true;
    bool translating = false;
    std::string tagName;
    std::optional<model::FontMetrics> metrics;
    // Empty unless a test sets it; it stands for what the user or the plug-in does while the sheet
    // is open.
    std::function<void(const model::FieldSheetRequest&)> onSheet;
    std::vector<model::FieldSheetRequest> requests;
    std::vector<_tagDEFIELD> blocks;
    std::vector<tagFIELDREC> records;
    std::vector<bool> tagFlags;

private:
    VADDR setup_;
};

class FieldKinds : public ::testing::Test {
protected:
    FieldKinds() {
        // The default record outlives a single test, and the recipe menu test replaces it.
        // Discarding it here keeps one test's defaults out of the next.
        model::InvalidateDefaultFieldRecord();
        model::SetCurrentFieldKindHost(&host);
    }
    // The host is a member and is destroyed after this body has run, so its registration is
    // withdrawn first.
    ~FieldKinds() override { model::SetCurrentFieldKindHost(nullptr); }

    // The panel shows TrueType texts (display flag bit 15, graphic panel).
    void TrueTypePanel() {
        // Both flags belong together here: tests that expect a TrueType kind to be stored call
        // this first, and without it the message field falls back to the panel font.
        env.panel.displayFlags |= DISPLAY_FLAG_TRUETYPE_TEXT;
        env.panel.capabilityFlags |= DISPLAY_CAP_PIXEL_ZORDER;
    }

    std::string PooledText(WORD id) {
        char text[512] = {};
        // The last argument FALSE reads the text and leaves its uses alone. Tests pass TRUE where
        // they mean to give a use up.
        RemoveString(id, &image.Project(), text, sizeof text, FALSE);
        return text;
    }

    // The image is built on the document inside env, so env has to be declared first: members are
    // constructed in this order and destroyed in reverse.
    ModelEnvironment env;
    TestImage image{env.document, 2};
    ScriptedHost host;
};

// A field of the kind with its defaults, 4 x 1 cells at the page's origin.
template <typename Field>
std::unique_ptr<Field> NewField() {
    auto field = std::make_unique<Field>();
    field->Init();
    // The record counts in cells and the rectangle in pixels. With cells of 6 x 8 pixels, 4 x 1
    // cells are the 24 x 8 set below, so the two descriptions agree from the start.
    field->GetFieldRecord()->width = 4;
    field->GetFieldRecord()->height = 1;
    field->SetRectExact({0, 0, 24, 8});
    return field;
}

// Gives copies of a folder's runs, so they can still be compared after the folder itself has been
// released.
std::vector<sFOLDERREC> Runs(tagFIELDREC& record) {
    const sFOLDER& folder = *model::ValueFolder(record);
    const auto bytes = win32::resolve(folder.block, folder.count * sizeof(sFOLDERREC));
    const auto* entries = reinterpret_cast<const sFOLDERREC*>(bytes.data());
    // If the block does not resolve, the byte span is empty. The count is then taken as 0, so
    // nothing is read even when the folder claims entries.
    return {entries, entries + (bytes.empty() ? 0 : folder.count)};
}

void SetMessages(CMsgString& list, const std::vector<std::string>& texts) {
    // Clears first, because a new list may already hold a message; afterwards there is exactly one
    // per text.
    list.DeleteAll();
    for (const std::string& text : texts) list.Append(model::NewMessage(text.c_str()));
}

std::vector<std::string> Texts(const CMsgString& list) {
    std::vector<std::string> out;
    // Reads the first language alone. Tests about several languages go to the message objects
    // themselves.
    for (const CLightMLStringBasic* message : list.GetStringVector()) out.push_back(message->GetLanguage(0).str());
    return out;
}

// A small packed DIB: a 40-byte header, no colour table, 24-bit pixels.
HGLOBAL SmallDib(LONG width, LONG height) {
    // Rows of a DIB are padded to a multiple of four bytes. A width of 4 needs 12 bytes as it is,
    // while a width of 2 needs 6 and gets 8. The 4 x 2 picture used by most tests is thus 40 + 12
    // * 2 = 64 bytes.
    const DWORD row = ((width * 3 + 3) / 4) * 4;
    const DWORD size = 40 + row * height;
    const HGLOBAL dib = GlobalAlloc(GHND, size);
    BYTE* bytes = win32::resolve(dib).data();
    // Size, width, height, planes and bit count go to offsets 0, 4, 8, 12 and 14. The rest of the
    // header stays zero because GHND clears the memory, and a zero compression field means
    // uncompressed pixels.
    const DWORD headerSize = 40;
    const WORD planes = 1, bits = 24;
    std::memcpy(bytes, &headerSize, 4);
    std::memcpy(bytes + 4, &width, 4);
    std::memcpy(bytes + 8, &height, 4);
    std::memcpy(bytes + 12, &planes, 2);
    std::memcpy(bytes + 14, &bits, 2);
    return dib;
}

// Every picture made here has the same 4 x 2 pixels, so the name is what tells two of them apart.
CBitmapData* NamedImage(const char* name) {
    auto* image = new CBitmapData;
    image->SetDibHandle(SmallDib(4, 2));
    image->SetBitmapName(name);
    return image;
}

}  // namespace

// ---- the kind table ---------------------------------------------------------

TEST_F(FieldKinds, EachKindHasItsCodeRecordSizeSignatureAndPlaceInTheLists) {
    // The last columns are named differently from the methods they are checked against: rank goes
    // with GetDrawClass, category with GetPlacementFlags and placement with GetOverlapMask.
    struct Row {
        const char* name;
        std::unique_ptr<CFieldRec> field;
        BYTE kind;
        UINT size;
        DWORD signature;
        WORD rank;
        DWORD category, placement;
        const char* format;
    };
    // The kind code alone does not identify a class. Numeric and touch graphic share 29 and differ
    // in signature; the two message classes share 30 and the signature, and differ in record size,
    // 174 against 256.
    Row rows[] = {
        {"numeric", NewField<CNumericField>(), 29, 174, 0x4E5D0046, 6, 4, 713, "PavFieldOb"},
        {"time", NewField<CTimeField>(), 24, 174, 0x544D0046, 6, 4, 713, "PavFieldOb"},
        {"date", NewField<CDateField>(), 23, 174, 0x44550046, 6, 4, 713, "PavFieldOb"},
        {"message", NewField<CMsgTextField>(), 30, 174, 0x4D570046, 6, 4, 713, "PavFieldOb"},
        {"TrueType message", NewField<CTTFMsgTextField>(), 30, 256, 0x4D570046, 6, 4, 713, "PavFieldOb"},
        {"dynamic graphic", NewField<CDynGraphicField>(), 25, 172, 0x445F0046, 5, 16, 713, "PavDynGrphOb"},
        {"touch graphic", NewField<CTouchGraphicField>(), 29, 174, 0x544B0046, 7, 4, 713, "PavFieldOb"},
        {"bar graph", NewField<CBarGraphField>(), 27, 172, 0x42530046, 6, 4, 713, "PavFieldOb"},
        {"attribute", NewField<CAttributeField>(), 26, 174, 0x41540046, 10, 8, 765, "PavFieldOb"},
        {"recipe menu", NewField<CRecipeMenuField>(), 31, 174, 0x52530046, 6, 4, 713, "PavFieldOb"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.field->GetKindCode(), row.kind);
        EXPECT_EQ(row.field->GetRecord()->type, row.kind);
        EXPECT_EQ(row.field->GetRecordSize(), row.size);
        EXPECT_EQ(row.field->GetClassSignature(), row.signature);
        EXPECT_EQ(row.field->GetDrawClass(), row.rank);
        EXPECT_EQ(row.field->GetPlacementFlags(), row.category);
        EXPECT_EQ(row.field->GetOverlapMask(), row.placement);
        EXPECT_STREQ(row.field->GetClipboardFormatName(), row.format);
    }
    // Dynamic creation by class name gives the kind without a record.
    std::unique_ptr<CObject> created(RUNTIME_CLASS(CTTFMsgTextField)->CreateObject());
    // The object comes without a record because Init has not run. Code that creates fields by
    // class name must therefore call Init or read an archive before using GetFieldRecord.
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(CMsgTextField)));
    EXPECT_EQ(static_cast<CFieldRec*>(created.get())->GetFieldRecord(), nullptr);
}

// A field is made again from its stored record: each kind's own defaults
// lead back to that kind, with no controller plug-in to give defaults.
TEST_F(FieldKinds, EachKindIsMadeAgainFromItsOwnDefaultRecord) {
    // Eight of the ten classes take part; the plain message field and the touch graphic field are
    // not in this list.
    const std::unique_ptr<CFieldRec> fields[] = {
        NewField<CNumericField>(),   NewField<CTimeField>(),      NewField<CDateField>(),
        NewField<CTTFMsgTextField>(), NewField<CDynGraphicField>(), NewField<CBarGraphField>(),
        NewField<CAttributeField>(), NewField<CRecipeMenuField>(),
    };
    for (const auto& field : fields) {
        const char* name = field->GetRuntimeClass()->m_lpszClassName;
        const tagFIELDREC& record = *field->GetFieldRecord();
        // The factory gets the field type and the display type and nothing else. Those two values
        // in a kind's defaults must therefore be enough to find the same class again.
        std::unique_ptr<CFieldRec> again(CreateFieldForRecord(record.fieldClass, record.display.displayType));
        ASSERT_NE(again, nullptr) << name;
        EXPECT_STREQ(again->GetRuntimeClass()->m_lpszClassName, name);
    }
}

TEST_F(FieldKinds, TimeAndDateDefaultsGiveEightCellsOfTheirFieldType) {
    // Made by hand, because NewField would overwrite the default width of eight cells with four.
    auto time = std::make_unique<CTimeField>();
    auto date = std::make_unique<CDateField>();
    time->Init();
    date->Init();
    // The unary plus passes a promoted copy of the value, so the assertion takes no reference to
    // the record's member.
    EXPECT_EQ(+time->GetFieldRecord()->fieldClass, model::kFieldTypeTime);
    EXPECT_EQ(+date->GetFieldRecord()->fieldClass, model::kFieldTypeDate);
    for (CFieldRec* field : {static_cast<CFieldRec*>(time.get()), static_cast<CFieldRec*>(date.get())}) {
        EXPECT_EQ(field->GetFieldRecord()->width, 8);
        EXPECT_EQ(field->GetFieldRecord()->height, 1);
        EXPECT_EQ(field->GetRecord()->alignment, 3);
    }
}

// ---- numeric, time and date ---------------------------------------------------

TEST_F(FieldKinds, NumericRectanglesHoldOneToFortyAsciiCharacters) {
    // With cells 6 pixels wide, 50 cells are 300 pixels. An ASCII display is cut to 40 cells, 240
    // pixels, while a numeric one keeps all 300. Widths below one cell, even negative ones, are
    // raised to a single cell of 6.
    const struct {
        BYTE display;
        model::Rect rect;
        LONG width;
    } cases[] = {
        {model::kDisplayAscii, {0, 0, 50 * 6, 8}, 40 * 6},
        {model::kDisplayNumeric, {0, 0, 50 * 6, 8}, 50 * 6},
        {model::kDisplayNumeric, {12, 0, 14, 8}, 6},  // narrower than a cell
        {model::kDisplayNumeric, {30, 0, 28, 8}, 6},  // drawn leftwards: keeps the right side
    };
    for (const auto& c : cases) {
        auto field = NewField<CNumericField>();
        field->GetFieldRecord()->display.displayType = c.display;
        field->SetRect(c.rect);
        EXPECT_EQ(field->GetSize().cx, c.width) << int{c.display} << " " << c.rect.left;
    }
    // The limit of 40 characters does not hold in a TrueType font: the same ASCII display keeps
    // its 300 pixels, which would be 50 panel cells.
    auto trueType = NewField<CNumericField>();
    trueType->SetFontKind(CHUNK_FONT_TRUETYPE);
    trueType->GetFieldRecord()->display.displayType = model::kDisplayAscii;
    trueType->SetRect({0, 0, 300, 8});
    EXPECT_EQ(trueType->GetSize().cx, 300);
}

TEST_F(FieldKinds, NumericFieldsMarkTheCharactersOfTheirBaseInTheirFontSizeOnly) {
    // Each row gives a number base, a display type and how many characters must be marked. The
    // ASCII display marks all 256 whatever the base, since such a field can show any character.
    const struct {
        BYTE base;
        BYTE display;
        int marked;
    } cases[] = {{0, 0, 2}, {1, 0, 8}, {2, 0, 12}, {3, 0, 16}, {3, model::kDisplayAscii, 256}};
    for (const auto& c : cases) {
        auto field = NewField<CNumericField>();
        tagFIELDREC& record = *field->GetFieldRecord();
        record.fieldClass = model::kFieldTypeValue;
        record.display.displayType = c.display;
        record.display.flags = static_cast<BYTE>((c.base << kDispBaseShift) | (1 << 6));  // font bits 01: size 3
        for (int size = 1; size <= 4; ++size) {
            // A fresh table per size, because the marks would otherwise add up. The field may mark
            // the table of its own size, 3, and has to leave the other three empty.
            model::FontCharTable table;
            table.size = size;
            field->CollectCharacters(table);
            EXPECT_EQ(table.CountMarked(), size == 3 ? c.marked : 0) << int{c.base} << " size " << size;
        }
    }
    model::FontCharTable hex;
    hex.size = 1;
    auto field = NewField<CNumericField>();
    field->GetFieldRecord()->fieldClass = model::kFieldTypeValue;
    // No font bits are set here, which selects size 1, the size given to the table above. Base 3
    // marks 16 characters, the digits and A to F; G and the minus sign must stay out.
    field->GetFieldRecord()->display.flags = 3 << kDispBaseShift;
    field->CollectCharacters(hex);
    EXPECT_TRUE(hex.used['F'] && hex.used['0'] && !hex.used['G'] && !hex.used['-']);

    auto time = NewField<CTimeField>();  // a time field's characters come from the field base
    model::FontCharTable clock;
    time->CollectCharacters(clock);
    // Eleven characters, the colon among them.
    EXPECT_EQ(clock.CountMarked(), 11);
    EXPECT_TRUE(clock.used[':']);
}

TEST_F(FieldKinds, TheTrueTypeFontTravelsInTheArchiveOnlyWithTheRecordFlag) {
    auto time = NewField<CTimeField>();
    CTTFData font;
    // This has the layout of a LOGFONT: the height comes first and the face name begins at byte
    // 28. The zero fill also ends the name, since just its seven letters are copied.
    BYTE logFont[60] = {};
    logFont[0] = 22;
    std::memcpy(logFont + 28, "Courier", 7);
    font.SetLogFont(logFont);
    time->SetTrueTypeFont(font);
    // Setting the font is not enough for it to be archived; this record flag decides it. Below,
    // the same field without the flag loses its font on the way.
    time->SetRecordFlag(OBHDR_FLAG_TRUETYPE, true);
    const auto withFont = SerializeToBytes(*time);

    CTimeField read;
    read.Init();
    SerializeFromBytes(read, withFont);
    EXPECT_EQ(read.GetFontKind(), CHUNK_FONT_TRUETYPE);
    CTTFData loaded;
    read.GetTrueTypeFont(loaded);
    EXPECT_EQ(loaded.GetFaceName(), "Courier");

    time->SetRecordFlag(OBHDR_FLAG_TRUETYPE, false);
    CTimeField plain;
    plain.Init();
    SerializeFromBytes(plain, SerializeToBytes(*time));
    EXPECT_EQ(plain.GetFontKind(), CHUNK_FONT_PANEL);
    // The font accounts for 61 bytes, one more than the 60 bytes of the log font itself.
    EXPECT_EQ(SerializeToBytes(*time).size() + 61, withFont.size());
}

TEST_F(FieldKinds, NumericFieldsReturnToThePanelFontUnlessTheModelTakesTrueTypeFields) {
    // The plain panel has to come first. The switches set in the second round are not taken back,
    // so in the other order both rounds would see a TrueType model.
    for (bool trueTypeModel : {false, true}) {
        if (trueTypeModel) {
            TrueTypePanel();
            env.panel.trueTypeNumericFields = true;
        }
        auto field = NewField<CNumericField>();
        field->SetFontKind(CHUNK_FONT_TRUETYPE);
        field->SetSizeInCells({20, 8});  // 20 x 64 pixels: size 3 would need 8 x 8 pixels per line height
        ASSERT_TRUE(field->AdaptToPanelModel(&env.document, env.panel, false));
        if (trueTypeModel) {
            EXPECT_EQ(field->GetFontKind(), CHUNK_FONT_TRUETYPE);
            // What follows holds for the panel font; a field that kept its TrueType font need not
            // fit character cells.
            continue;
        }
        EXPECT_EQ(field->GetFontKind(), CHUNK_FONT_PANEL);
        // In the panel font the size must be a whole number of characters wide and exactly one
        // character high, measured in the cells of the field's own font size.
        const model::Size step = CObDataChunk::GetCharCellSize(field->GetRecord()->gridCode);
        EXPECT_EQ(field->GetSizeInCells().cx % step.cx, 0);
        EXPECT_EQ(field->GetSizeInCells().cy, step.cy);
    }
}

// ---- message lists -------------------------------------------------------------

TEST_F(FieldKinds, EqualNeighbourMessagesShareOneRunAndOnePoolReference) {
    auto field = NewField<CMsgTextField>();
    tagFIELDREC record{};
    // The range 5 to 7 gives three values, one per message. Run limits are values and not list
    // positions, so the two equal texts become the run 5 to 6 and the third text the run 7 to 7.
    record.display.minimum = 5;
    record.display.maximum = 7;
    CMsgString list;
    SetMessages(list, {"A", "A", "B"});
    ASSERT_TRUE(list.StoreToFieldRecord(record, *field));
    const auto runs = Runs(record);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].first, 5);
    EXPECT_EQ(runs[0].last, 6);
    EXPECT_EQ(PooledText(runs[0].text), "A");
    EXPECT_EQ(runs[1].first, 7);
    EXPECT_EQ(runs[1].last, 7);
    EXPECT_EQ(PooledText(runs[1].text), "B");
    EXPECT_EQ(+model::ValueFolder(record)->kind, model::kFolderKindMessages);
    // One reference: releasing it once frees the text.
    const WORD a = runs[0].text;
    RemoveString(a, &image.Project(), nullptr, 0, TRUE);
    EXPECT_EQ(PooledText(a), "");
    RemoveString(runs[1].text, &image.Project(), nullptr, 0, TRUE);
    // Both texts have been given up one by one above, so the block of the folder is all that
    // remains to be freed.
    GlobalFree(model::ValueFolder(record)->block);
}

TEST_F(FieldKinds, ValuesWithoutARunLoadAsEmptyMessages) {
    tagFIELDREC record{};
    record.display.minimum = 0;
    record.display.maximum = 3;
    const WORD id = CheckStringIn("t", &image.Project());
    // The folder starts at value 1 and has two equal entries, so it covers 1 and 2 of the range 0
    // to 3. Values 0 and 3 have no run and must load as empty messages. The id is taken in twice,
    // once for each entry.
    model::StoreValueRuns(*model::ValueFolder(record), 1, std::vector<WORD>{id, CheckIndexIn(id, &image.Project())},
                          model::kFolderKindMessages, &image.Project());
    CMsgString list;
    list.LoadFromFieldRecord(record, MSG_FIELD_KIND);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"", "t", "t", ""}));

    // Without entries the list holds one empty message; a folder never
    // spans more than 1024 values.
    tagFIELDREC empty{};
    list.LoadFromFieldRecord(empty, MSG_FIELD_KIND);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{""}));
    // The range 0 to 5000 would ask for 5001 messages.
    record.display.maximum = 5000;
    list.LoadFromFieldRecord(record, MSG_FIELD_KIND);
    EXPECT_EQ(list.GetStringVector().size(), 1024u);
    model::ReleaseValueTextFolders(record, &image.Project());
}

TEST_F(FieldKinds, PooledTextsLoadCutToTheBufferOfTheKind) {
    tagFIELDREC record{};
    const std::string long300(300, 'x');
    const WORD id = CheckStringIn(long300.c_str(), &image.Project());
    model::StoreValueRuns(*model::ValueFolder(record), 0, std::vector<WORD>{id}, model::kFolderKindMessages,
                          &image.Project());
    CMsgString list;
    list.LoadFromFieldRecord(record, MSG_FIELD_KIND);
    // The same folder is loaded both times. The text is whole in the pool, and the cut to 259
    // characters happens while loading for the plain message kind; the TrueType kind takes all
    // 300.
    EXPECT_EQ(Texts(list)[0].size(), 259u);
    list.LoadFromFieldRecord(record, TTF_MSG_FIELD_KIND);
    EXPECT_EQ(Texts(list)[0].size(), 300u);
    model::ReleaseValueTextFolders(record, &image.Project());
}

// Texts go out and come in raw: the CSV file alone quotes its fields.
TEST_F(FieldKinds, ExportKeepsSeparatorsAndQuotesRaw) {
    auto field = NewField<CMsgTextField>();
    SetMessages(*field->GetMessageLists()[0], {"a;b", "say \"hi\"", "plain", "two\r\nlines"});
    EXPECT_EQ(field->ExportText(0, 0, 0), "a;b");
    EXPECT_EQ(field->ExportText(0, 1, 0), "say \"hi\"");
    EXPECT_EQ(field->ExportText(0, 2, 0), "plain");
    // Line breaks leave as the written escapes \r and \n, so one message stays on one line of the
    // exported file.
    EXPECT_EQ(field->ExportText(0, 3, 0), "two\\r\\nlines");
    EXPECT_EQ(field->ExportText(1, 0, 0), "");  // no such list
    EXPECT_EQ(field->ExportText(0, 9, 0), "");  // no such message
    EXPECT_EQ(field->ExportUnicodeText(0, 2, 0), u"plain");

    // Gives the import below a width to cut to.
    field->GetFieldRecord()->width = 6;
    // The return value is the text that was replaced. The first six characters kept are a, a
    // backslash, n, b, c and d; turning the escape into a line feed then leaves five.
    EXPECT_EQ(field->SetTextFromImport(0, 2, 0, "a\\nbcdefgh"), "plain");
    EXPECT_EQ(Texts(*field->GetMessageLists()[0])[2], "a\nbcd");  // cut to 6 cells before the escapes
    // An index to a list that does not exist changes nothing and returns an empty text.
    EXPECT_EQ(field->SetTextFromImport(3, 0, 0, "x"), "");
    EXPECT_EQ(field->SetTextFromUnicode(0, 2, 0, u"\"\"q"), "a\nbcd");
    // Doubled quotes come in as two characters. The field does not undo any CSV quoting.
    EXPECT_EQ(Texts(*field->GetMessageLists()[0])[2], "\"\"q");

    host.translating = true;  // the panel font's table: upper case out, lower case in
    // The stored text stays in lower case; the translation applies to what is handed out, and in
    // the opposite direction to what comes in.
    EXPECT_EQ(field->ExportText(0, 2, 0), "\"\"Q");
    field->SetTextFromImport(0, 2, 0, "ABC");
    EXPECT_EQ(Texts(*field->GetMessageLists()[0])[2], "abc");
}

TEST_F(FieldKinds, TrueTypeMessageFieldsFollowThePanelsTrueTypeText) {
    auto field = NewField<CTTFMsgTextField>();
    field->SetFontKind(CHUNK_FONT_TRUETYPE);
    std::vector<BYTE> stored(TTF_MSG_FIELD_RECORD_SIZE);
    field->StoreObjectRecord(stored, &image.Project(), 1);
    EXPECT_EQ(stored[0], MSG_FIELD_KIND);  // no TrueType text on this panel
    // Storing alone chose the plain kind but left the field's font as it was. Adapting to the
    // panel is the step that changes the font in the field.
    ASSERT_TRUE(field->AdaptToPanelModel(&env.document, env.panel, false));
    EXPECT_EQ(field->GetFontKind(), CHUNK_FONT_PANEL);

    TrueTypePanel();
    // A panel that shows TrueType text gives the field the TrueType kind, and the font kind is now
    // stored along with it.
    field->SetFontKind(CHUNK_FONT_LANGUAGE);
    EXPECT_EQ(field->GetKind(), TTF_MSG_FIELD_KIND);
    field->StoreObjectRecord(stored, &image.Project(), 1);
    EXPECT_EQ(stored[0], TTF_MSG_FIELD_KIND);
    DWORD flags = 0;
    // The font part follows the 174 bytes of a plain field record: 60 bytes of log font, with the
    // face name 28 bytes in, and then the flags at 174 + 60 = 234.
    std::memcpy(&flags, &stored[234], 4);
    EXPECT_EQ(flags, 2u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&stored[174 + 28])), "Arial");

    CTTFMsgTextField read;
    read.Init();
    read.LoadObjectRecord(stored, &image.Project(), 1);
    EXPECT_EQ(read.GetFontKind(), CHUNK_FONT_LANGUAGE);
    // The font bytes remain in the buffer. The kind byte alone decides whether they are read, so
    // relabelling the record as a plain message gives the panel font.
    stored[0] = MSG_FIELD_KIND;
    read.LoadObjectRecord(stored, &image.Project(), 1);
    EXPECT_EQ(read.GetFontKind(), CHUNK_FONT_PANEL);

    // The index block turns the field into the indexed kind, but a host byte with this bit set
    // takes precedence and leads back to the unindexed kind.
    field->GetFieldRecord()->indexFlags = model::kExtraBlock;
    EXPECT_EQ(field->GetKind(), TTF_MSG_FIELD_INDEXED_KIND);
    field->GetFieldRecord()->hostByte = 0x04;  // a B reference
    EXPECT_EQ(field->GetKind(), TTF_MSG_FIELD_KIND);
}

TEST_F(FieldKinds, AnIndexedTrueTypeFieldWritesAWidthOfAtMostEightyCells) {
    TrueTypePanel();
    auto field = NewField<CTTFMsgTextField>();
    field->SetFontKind(CHUNK_FONT_TRUETYPE);
    tagFIELDREC& own = *field->GetFieldRecord();
    own.indexFlags = model::kExtraBlock;
    // Two index entries need two message lists, so the list that Init made is thrown away and one
    // is added per entry below.
    own.extraCount = 2;
    own.extraRecords = win32::heapCalloc(2 * sizeof(tagFIELDREC));
    field->GetMessageLists().clear();
    for (const std::string& text : {std::string(120, 'w'), std::string("short")}) {
        field->GetMessageLists().push_back(std::make_unique<CMsgString>());
        SetMessages(*field->GetMessageLists().back(), {text});
    }
    tagFIELDREC target{};
    field->StoreToPageRecord(&target, nullptr);
    // The first text has 120 characters and is cut to 80. The width belongs to the field as a
    // whole, so the entry with the short text is written with 80 as well.
    EXPECT_EQ(target.width, 80);
    const auto extras = model::ExtraRecords(target);
    ASSERT_EQ(extras.size(), 2u);
    for (tagFIELDREC& extra : extras) EXPECT_EQ(extra.width, 80);
    EXPECT_EQ(Runs(extras[1]).size(), 1u);
    EXPECT_EQ(PooledText(Runs(extras[1])[0].text), "short");

    // Read back, each index entry gives its own list.
    CTTFMsgTextField read;
    read.Init();
    read.LoadFromPageRecord(&target, nullptr, nullptr);
    ASSERT_EQ(read.GetMessageLists().size(), 2u);
    EXPECT_EQ(Texts(*read.GetMessageLists()[1]), (std::vector<std::string>{"short"}));
    // The target is a record of the test's own, so its texts and then its blocks have to be given
    // back here, in the order other tests use where they call both.
    model::ReleaseValueTextFolders(target, &image.Project());
    model::FreeOwnedParts(target, &image.Project());
}

TEST_F(FieldKinds, MessageFieldsCountAsUsersOfTheirPanelVariable) {
    // Writes every call into one string, so the test checks the order of the calls as well as
    // their number.
    struct UseLog : model::FieldHost {
        void AddVariableUse(const std::string& name) override { log += "+" + name; }
        void ReleaseVariableUse(const std::string& name) override { log += "-" + name; }
        std::string log;
    } uses;
    model::SetCurrentFieldHost(&uses);
    auto field = NewField<CTTFMsgTextField>();
    tagFIELDREC& record = *field->GetFieldRecord();
    // The setup below makes the field refer to a panel variable by name; the host hears that name
    // whenever a use is taken or given up.
    record.fieldClass = model::kFieldTypeValue;
    record.usage = model::kSourcePanelVariable;
    record.address.bytes[3] = 12;
    record.variableName = model::DupSizedString("Level", model::kWholeText);
    field->AddToDocument(&env.document);
    auto before = NewField<CTTFMsgTextField>();
    // This check takes a use as well, which is why two removals have to follow before the count is
    // even again.
    field->CanReplace(&env.document, before.get());
    field->RemoveFromDocument(&env.document);
    field->RemoveFromDocument(&env.document);
    EXPECT_EQ(uses.log, "+Level+Level-Level-Level");  // balanced: never below zero
    // The log is a local object, so it must not stay registered after the test.
    model::SetCurrentFieldHost(nullptr);
}

// ---- archives ----------------------------------------------------------------

namespace {

// Bytes written through an archive by `write`.
template <typename Write>
std::vector<BYTE> ArchiveBytes(Write write) {
    CMemFile file;
    {
        // The archive buffers its output. It is closed and destroyed in this inner block, before
        // the length and the contents of the file are read.
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    const DWORD length = file.GetLength();
    // Detach hands the buffer over to the caller, so the length is read beforehand, and the buffer
    // is released with free once its bytes are copied.
    BYTE* buffer = file.Detach();
    std::vector<BYTE> bytes(buffer, buffer + length);
    std::free(buffer);
    return bytes;
}

// The field part of an archive as a message field of the earlier form
// begins it: the chunk version word, then the field base's part, whose head
// names the message field's kind.
std::vector<BYTE> OldFieldPart(SHORT version, const tagFIELDREC& record) {
    CRefField base;
    base.Init();
    // The head has to name the message kind, or the message field reading these bytes would refuse
    // them as those of another kind.
    base.GetRecord()->type = MSG_FIELD_KIND;
    *base.GetFieldRecord() = record;
    // The block of extra records belongs to the caller, so the base must not hold its address. It
    // therefore writes an extra count of zero, which is replaced below when there are extras.
    base.GetFieldRecord()->extraRecords = 0;
    std::vector<BYTE> bytes = SerializeToBytes(base);
    // The version word comes first in the bytes, so the current number can be overwritten in place
    // with the earlier one.
    std::memcpy(bytes.data(), &version, sizeof version);
    if (record.extraRecords) {  // the extra records the base wrote are the ones given
        const auto extras = model::ExtraRecords(record);
        // Takes off the zero count that ends the base's part, then appends the real count and the
        // records. For two extras, two bytes go and 2 + 2 * sizeof(tagFIELDREC) bytes come.
        bytes.resize(bytes.size() - sizeof(WORD));
        const WORD count = static_cast<WORD>(extras.size());
        bytes.insert(bytes.end(), reinterpret_cast<const BYTE*>(&count), reinterpret_cast<const BYTE*>(&count) + 2);
        bytes.insert(bytes.end(), reinterpret_cast<const BYTE*>(extras.data()),
                     reinterpret_cast<const BYTE*>(extras.data() + extras.size()));
    }
    return bytes;
}

}  // namespace

TEST_F(FieldKinds, MessageFieldsRoundTripThroughTheArchiveInTheCurrentForm) {
    auto field = NewField<CTTFMsgTextField>();
    SetMessages(*field->GetMessageLists()[0], {"one", "two"});
    field->SetFontKind(CHUNK_FONT_TRUETYPE);
    const auto bytes = SerializeToBytes(*field);
    // The version is checked in the raw bytes because the reader accepts earlier forms too, and a
    // round trip alone would not show which one was written.
    WORD version = 0;
    std::memcpy(&version, bytes.data(), 2);
    EXPECT_EQ(version, MSG_FIELD_VERSION);

    CTTFMsgTextField read;
    read.Init();
    SerializeFromBytes(read, bytes);
    ASSERT_EQ(read.GetMessageLists().size(), 1u);
    EXPECT_EQ(Texts(*read.GetMessageLists()[0]), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(read.GetFontKind(), CHUNK_FONT_TRUETYPE);
    BYTE font[60];
    read.GetLogFont(font);
    EXPECT_STREQ(reinterpret_cast<const char*>(font + 28), "Arial");
    const auto again = SerializeToBytes(read);
    ASSERT_EQ(again.size(), bytes.size());
    // Compares byte by byte so that a failure names the offset that differs.
    for (std::size_t i = 0; i < bytes.size(); ++i) EXPECT_EQ(again[i], bytes[i]) << i;
}

TEST_F(FieldKinds, AnEarlierArchiveIsReadAndWrittenBackInTheCurrentForm) {
    tagFIELDREC record{};
    record.fieldClass = model::kFieldTypeValue;
    record.display.displayType = model::kDisplayMessage;
    std::vector<BYTE> bytes = OldFieldPart(0x0102, record);
    // In this earlier form the messages follow the field part directly: a count, then the plain
    // strings, without languages, font or colours.
    const auto tail = ArchiveBytes([](CArchive& ar) {
        ar << WORD{2} << CString("first") << CString("second");
    });
    bytes.insert(bytes.end(), tail.begin(), tail.end());

    CMsgTextField read;
    read.Init();
    SerializeFromBytes(read, bytes);
    ASSERT_EQ(read.GetMessageLists().size(), 1u);
    EXPECT_EQ(Texts(*read.GetMessageLists()[0]), (std::vector<std::string>{"first", "second"}));
    // Reading converts to the current form for good: the field writes the current version, and the
    // texts must survive a second reading from it.
    const auto written = SerializeToBytes(read);
    WORD version = 0;
    std::memcpy(&version, written.data(), 2);
    EXPECT_EQ(version, MSG_FIELD_VERSION);
    CMsgTextField again;
    again.Init();
    SerializeFromBytes(again, written);
    EXPECT_EQ(Texts(*again.GetMessageLists()[0]), (std::vector<std::string>{"first", "second"}));
}

TEST_F(FieldKinds, AnEarlierIndexedArchiveGivesEveryValueOfAnInclusiveRun) {
    tagFIELDREC record{};
    record.fieldClass = model::kFieldTypeValue;
    record.display.displayType = model::kDisplayMessage;
    record.indexFlags = model::kExtraBlock;
    record.extraCount = 2;
    record.extraRecords = win32::heapCalloc(2 * sizeof(tagFIELDREC));
    std::vector<BYTE> bytes = OldFieldPart(0x0102, record);
    // The block can go at once, since OldFieldPart has already copied the records into the bytes.
    win32::heapFree(record.extraRecords);
    const auto tail = ArchiveBytes([](CArchive& ar) {
        // This is the count of messages outside the index, none here. One entry block follows for
        // each of the two extra records.
        ar << WORD{0};
        // Entry block 0: a run of three values and a run of one.
        ar << WORD{0} << DWORD{0} << WORD{2};
        // A run is a text followed by its first and last value, both included. From 0 to 2 gives
        // three copies, and the run from 3 to 3 gives one, so the list has four messages.
        ar << CString("low") << SHORT{0} << SHORT{2};
        ar << CString("one") << SHORT{3} << SHORT{3};
        // Entry block 1: no runs.
        ar << WORD{0} << DWORD{0} << WORD{0};
    });
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    CMsgTextField read;
    read.Init();
    SerializeFromBytes(read, bytes);
    ASSERT_EQ(read.GetMessageLists().size(), 2u);
    EXPECT_EQ(Texts(*read.GetMessageLists()[0]), (std::vector<std::string>{"low", "low", "low", "one"}));
    // An entry block without runs leaves the list empty. This differs from loading a folder
    // without entries, which gives one empty message.
    EXPECT_TRUE(read.GetMessageLists()[1]->GetStringVector().empty());
}

TEST_F(FieldKinds, DamagedArchivesAreArchiveErrors) {
    auto field = NewField<CTTFMsgTextField>();
    SetMessages(*field->GetMessageLists()[0], {"one"});
    const auto good = SerializeToBytes(*field);
    // The list count, then the first list (its message count first), then
    // the font kind, the font and the two colours.
    const std::size_t listCountAt = [&] {
        const auto list = ArchiveBytes([&](CArchive& ar) { field->GetMessageLists()[0]->Serialize(ar); });
        // Counts back from the end: 2 bytes of font kind, 60 of font and 8 of colours, then the
        // list as measured above, then the 4 bytes of the list count. The position thus does not
        // depend on the size of the field part before it.
        return good.size() - 2 - 60 - 8 - list.size() - 4;
    }();
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    };
    std::vector<BYTE> hugeCount = good;
    const LONG huge = 0x7FFFFFFF;
    std::memcpy(hugeCount.data() + listCountAt, &huge, 4);
    std::vector<BYTE> negative = good;
    const LONG minusOne = -1;
    // Four bytes further on, past the list count, lies the message count of the first list.
    std::memcpy(negative.data() + listCountAt + 4, &minusOne, 4);
    // The first case takes off 70 bytes, which is just the font kind, the font and the colours (2
    // + 60 + 8), so the archive ends right after the lists. The others have their full length but
    // state a count that cannot be met.
    const Case cases[] = {
        {"cut short", std::vector<BYTE>(good.begin(), good.end() - 70)},
        {"list count beyond any field", hugeCount},
        {"negative message count", negative},
    };
    for (const Case& c : cases) {
        CTTFMsgTextField read;
        read.Init();
        EXPECT_TRUE(RefusedAsArchiveError(read, c.bytes)) << c.name;
    }

    auto graphic = NewField<CDynGraphicField>();
    graphic->GetImageList()->at(0) = NamedImage("PIC");
    const auto images = SerializeToBytes(*graphic);
    std::vector<BYTE> overstated = images;
    // The picture's byte count follows the image count.
    const std::size_t base = images.size() - (2 + 4 + GlobalSize(graphic->GetImageList()->at(0)->GetDibHandle()) + 4 + 3);
    const DWORD tooLarge = 0x7FFFFFF0;
    // Working back from the end of the archive, the image part is a count word, a DWORD size, the
    // picture, a 4-byte name length and the three letters of PIC. Two bytes past its start is the
    // size, which now claims far more than the archive holds.
    std::memcpy(overstated.data() + base + 2, &tooLarge, 4);
    CDynGraphicField read;
    read.Init();
    EXPECT_TRUE(RefusedAsArchiveError(read, overstated));
    CDynGraphicField cut;
    cut.Init();
    // Five bytes fewer removes the name's three letters and half of the name length in front of
    // them.
    EXPECT_TRUE(RefusedAsArchiveError(cut, std::vector<BYTE>(images.begin(), images.end() - 5)));
}

// ---- graphics fields -------------------------------------------------------------

TEST_F(FieldKinds, ImagesAreStoredAsRunsOfPooledNames) {
    auto field = NewField<CDynGraphicField>();
    // Values 0 to 4 need five images, so the count set next has to match this range.
    field->GetFieldRecord()->display.maximum = 4;
    field->SetImageCount(5);
    CBitmapDataVector& images = *field->GetImageList();
    // Two separate pictures with the same name. Runs are formed by name, so they become one run
    // although the objects differ.
    images[0] = NamedImage("A");
    images[1] = NamedImage("A");
    images[4] = NamedImage("B");
    tagFIELDREC target{};
    field->StoreToPageRecord(&target, nullptr);
    const auto runs = Runs(target);
    ASSERT_EQ(runs.size(), 3u);
    // Five values give three runs. The gap without images is stored as a run of its own, from 2 to
    // 3, with text id 0.
    const std::pair<SHORT, SHORT> spans[] = {{0, 1}, {2, 3}, {4, 4}};
    const char* names[] = {"A", "", "B"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(runs[i].first, spans[i].first);
        EXPECT_EQ(runs[i].last, spans[i].second);
        EXPECT_EQ(PooledText(runs[i].text), names[i]);
    }
    EXPECT_EQ(runs[1].text, 0);
    EXPECT_EQ(+model::ValueFolder(target)->kind, model::kFolderKindGraphics);
    EXPECT_EQ(field->GetBitmapCount(), 5);
    CBitmapDataVector collected;
    field->CollectBitmaps(collected);
    // Collecting works on the images and not on the runs: the two called A count separately, and
    // the empty places are left out, which gives 3.
    EXPECT_EQ(collected.size(), 3u);
    model::ReleaseValueTextFolders(target, &image.Project());
}

TEST_F(FieldKinds, TheImageCountTrimsAndPadsAtTheEnd) {
    auto field = NewField<CDynGraphicField>();
    EXPECT_EQ(field->GetImageList()->size(), 1u);  // max - min + 1 of the defaults
    field->SetImageCount(5);
    for (int i = 0; i < 5; ++i) (*field->GetImageList())[i] = NamedImage(("P" + std::to_string(i)).c_str());
    // Cutting from five to three drops P3 and P4, so P2 is now the last.
    field->SetImageCount(3);
    ASSERT_EQ(field->GetImageList()->size(), 3u);
    EXPECT_EQ(field->GetImageList()->back()->GetBitmapName(), "P2");
    // Going down to one and up again shows that dropped images do not come back: the new places at
    // the end are null.
    field->SetImageCount(1);
    field->SetImageCount(3);
    ASSERT_EQ(field->GetImageList()->size(), 3u);
    EXPECT_EQ((*field->GetImageList())[0]->GetBitmapName(), "P0");
    EXPECT_EQ((*field->GetImageList())[1], nullptr);
    EXPECT_EQ((*field->GetImageList())[2], nullptr);
}

// A record none of whose values has an image carries no folder (an upload
// gives such a record); the field still gets one empty frame per value, as
// the saved field had.
TEST_F(FieldKinds, ARecordWithoutImagesLoadsOneEmptyFramePerValue) {
    auto saved = NewField<CDynGraphicField>();
    // The values 0 to 2 call for three frames, and this range is all the loader has to go by once
    // the folder is gone.
    saved->GetFieldRecord()->display.maximum = 2;
    saved->SetImageCount(3);
    tagFIELDREC record = *saved->GetFieldRecord();
    // Takes the folder out of the copied record, so that it looks like one that came without
    // images.
    model::ClearValueTextFolders(record);
    const sBITMAPTABLE noPictures{};
    CDynGraphicField loaded;
    loaded.Init();
    loaded.LoadFromPageRecord(&record, nullptr, &noPictures);
    ASSERT_NE(loaded.GetImageList(), nullptr);
    ASSERT_EQ(loaded.GetImageList()->size(), 3u);
    for (const CBitmapData* image : *loaded.GetImageList()) EXPECT_EQ(image, nullptr);
}

TEST_F(FieldKinds, ImagesTravelInTheArchiveWithShortNames) {
    auto field = NewField<CDynGraphicField>();
    field->SetSize({30, 20});
    field->SetImageCount(3);
    (*field->GetImageList())[0] = NamedImage("PIC");
    (*field->GetImageList())[0]->SetText("LONGNAME123");
    (*field->GetImageList())[2] = NamedImage("X");
    const auto bytes = ArchiveBytes([&](CArchive& ar) {
        // The archive names the picture with its long name.
        field->CFieldRec::Serialize(ar);
        // Written by hand in the field's own layout: the image count, then for each image its
        // size, its bytes, its name length and its name. This allows a name longer than the field
        // itself would write.
        ar << WORD{3};
        const HGLOBAL dib = (*field->GetImageList())[0]->GetDibHandle();
        ar << static_cast<DWORD>(GlobalSize(dib));
        ar.Write(win32::resolve(dib).data(), static_cast<UINT>(GlobalSize(dib)));
        ar << LONG{11};
        ar.Write("LONGNAME123", 11);
        // A size of zero stands for a place without an image, and nothing follows it. The two
        // zeros are for the second and third image.
        ar << DWORD{0};
        ar << DWORD{0};
    });
    CDynGraphicField read;
    read.Init();
    SerializeFromBytes(read, bytes);
    ASSERT_EQ(read.GetImageList()->size(), 3u);
    const CBitmapData* first = (*read.GetImageList())[0];
    ASSERT_NE(first, nullptr);
    // The name of 11 characters is cut to its first 8 on reading.
    EXPECT_EQ(first->GetBitmapName(), "LONGNAME");
    EXPECT_EQ(first->GetAttributeWord(), FIELD_IMAGE_ATTRIBUTE);
    // The image takes on the size of the field, 30 x 20, and not the 4 x 2 pixels of its picture.
    EXPECT_EQ(first->GetSize(), (model::Size{30, 20}));
    EXPECT_EQ((*read.GetImageList())[1], nullptr);

    // And the field's own form reads back as it was written.
    CDynGraphicField again;
    again.Init();
    SerializeFromBytes(again, SerializeToBytes(*field));
    ASSERT_EQ(again.GetImageList()->size(), 3u);
    EXPECT_EQ((*again.GetImageList())[2]->GetBitmapName(), "X");
    EXPECT_TRUE(DibsEqual((*again.GetImageList())[2]->GetDibHandle(), (*field->GetImageList())[2]->GetDibHandle()));
}

TEST_F(FieldKinds, GraphicsFieldsNeedAGraphicsDisplay) {
    auto field = NewField<CDynGraphicField>();
    (*field->GetImageList())[0] = NamedImage("PIC");
    field->SetRect({0, 0, 12, 8});
    env.panel.displayFlags = 0;
    EXPECT_FALSE(field->AdaptToPanelModel(&env.document, env.panel, false));
    // A refusal must not cost the field its picture, since the field itself stays as it is.
    EXPECT_NE((*field->GetImageList())[0], nullptr);
    env.panel.displayFlags = 0x0080;
    EXPECT_TRUE(field->AdaptToPanelModel(&env.document, env.panel, false));

    auto empty = NewField<CDynGraphicField>();
    // Without a picture the depth follows the panel, 1 or 4 here. The field that holds a 24-bit
    // picture reports 24 on the same panel.
    EXPECT_EQ(empty->GetColourDepth(), 1);
    env.panel.displayFlags = DISPLAY_FLAG_FOUR_COLOURS;
    EXPECT_EQ(empty->GetColourDepth(), 4);
    EXPECT_EQ(field->GetColourDepth(), 24);
}

TEST_F(FieldKinds, BarGraphsFollowTheirShape) {
    auto bar = NewField<CBarGraphField>();
    EXPECT_EQ(bar->GetFieldRecord()->display.displayType, model::kDisplayBarVertical);
    // The longer side decides the direction. A square counts as horizontal, and 20 x 100 turns the
    // bar back to vertical.
    bar->FitToRect({0, 0, 100, 100});
    EXPECT_EQ(bar->GetFieldRecord()->display.displayType, model::kDisplayBarHorizontal);
    bar->FitToRect({0, 0, 20, 100});
    EXPECT_EQ(bar->GetFieldRecord()->display.displayType, model::kDisplayBarVertical);
}

// ---- attribute and recipe menu fields ----------------------------------------------

TEST_F(FieldKinds, AnAttributeFieldListsTheObjectsItCovers) {
    auto field = NewField<CAttributeField>();
    EXPECT_TRUE(field->IsBlink());
    EXPECT_EQ(+field->GetFieldRecord()->fieldClass, model::kFieldTypeAttribute);
    field->SetCoveredObjects({11, 12, 13});
    // Each covered object adds four bytes to the record: 172 + 2 for the count + 3 * 4 = 186. The
    // third number therefore starts at 172 + 2 + 8 = 182.
    ASSERT_EQ(field->GetRecordSize(), 186u);
    std::vector<BYTE> stored(field->GetRecordSize());
    field->StoreObjectRecord(stored, &image.Project(), 1);
    EXPECT_EQ(stored[0], ATTRIBUTE_FIELD_KIND);
    EXPECT_EQ(stored[1], 1);  // static
    WORD count = 0;
    DWORD third = 0;
    std::memcpy(&count, &stored[172], 2);
    std::memcpy(&third, &stored[182], 4);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(third, 13u);

    // The top bit of the attribute byte makes the field dynamic, and the second byte of the stored
    // record is its inverse: 1 for static, 0 for dynamic.
    field->GetFieldRecord()->attribute |= 0x80;
    field->StoreObjectRecord(stored, &image.Project(), 1);
    EXPECT_EQ(stored[1], 0);  // dynamic
}

// The state texts of an attribute field (its value-text folder) are shown by
// no page of the editor: they come back from a store as they were read, also
// after the page's old block gave its texts up and through a copy whose
// original is gone.
TEST_F(FieldKinds, AnAttributeFieldWritesBackTheStateTextsItWasReadWith) {
    sPROJECT* project = &image.Project();
    tagFIELDREC page{};
    page.fieldClass = model::kFieldTypeAttribute;
    page.width = 4;
    page.height = 1;
    sFOLDER& folder = *model::ValueFolder(page);
    folder.kind = model::kFolderKindMessages;
    folder.count = 2;
    folder.block = GlobalAlloc(GHND, 2 * sizeof(sFOLDERREC));
    auto* entries = reinterpret_cast<sFOLDERREC*>(win32::resolve(folder.block).data());
    // The first entry gets distinct trailing bytes and the second none, so that the comparison
    // below shows whether they are carried along unchanged.
    entries[0] = {0, 0, CheckStringIn("state off 7", project), 0, {1, 2, 3, 4, 5, 6}};
    entries[1] = {1, 1, CheckStringIn("state on 7", project), 0, {}};
    // Copied before the page's folder is released, so it can serve as the yardstick afterwards.
    const std::vector<sFOLDERREC> read = Runs(page);

    auto field = NewField<CAttributeField>();
    field->LoadFromPageRecord(&page, nullptr, nullptr);
    model::ReleaseValueTextFolders(page, project);  // as the store gives the page's old block up
    auto copy = NewField<CAttributeField>();
    copy->CopyFrom(*field);

    // The original is checked in the first round and destroyed at its end, so the second round
    // tests a copy that stands alone. Resetting the empty pointer again in that round does
    // nothing.
    for (CAttributeField* stored : {field.get(), copy.get()}) {
        tagFIELDREC target{};
        stored->StoreToPageRecord(&target, nullptr);
        const std::vector<sFOLDERREC> written = Runs(target);
        ASSERT_EQ(written.size(), read.size());
        for (std::size_t i = 0; i < read.size(); ++i)
            EXPECT_EQ(std::memcmp(&written[i], &read[i], sizeof(sFOLDERREC)), 0) << i;
        EXPECT_EQ(model::ValueFolder(target)->kind, model::kFolderKindMessages);
        EXPECT_EQ(PooledText(written[0].text), "state off 7");
        EXPECT_EQ(PooledText(written[1].text), "state on 7");
        model::ReleaseValueTextFolders(target, project);
        model::FreeOwnedParts(target, project);
        field.reset();  // the copy keeps texts of its own
    }
}

// A copy through the clipboard or a catalogue carries the state texts as
// texts: the copy holds uses of its own, so the original and the copy are
// released apart, and once both are gone the texts leave the pool. A copy
// of the form without them (chunk version 0x0101) reads as a field without
// texts, and every shortened archive is refused without taking a use.
TEST_F(FieldKinds, AnAttributeFieldsStateTextsTravelThroughTheArchive) {
    sPROJECT& project = image.Project();
    const std::vector<std::string> states = {"state off 7", "state on 7"};
    tagFIELDREC page = AttributeRecordWithStateTexts(project, states);
    auto original = NewField<CAttributeField>();
    original->LoadFromPageRecord(&page, nullptr, nullptr);
    model::ReleaseValueTextFolders(page, &project);
    const std::vector<BYTE> bytes = SerializeToBytes(*original);
    // Takes the text in once more to learn its id and gives that use back at once, so the balance
    // checked at the end is not disturbed.
    const WORD off = CheckStringIn("state off 7", &project);
    RemoveString(off, &project, nullptr, 0, TRUE);

    // Stores the field into a scratch record, reads the texts there and gives everything back. It
    // can thus be called at any point without shifting the use counts of the pool.
    auto storedTexts = [&](CAttributeField& field) {
        tagFIELDREC target{};
        field.StoreToPageRecord(&target, nullptr);
        std::vector<std::string> texts = StateTextsOf(target, project);
        model::ReleaseValueTextFolders(target, &project);
        model::FreeOwnedParts(target, &project);
        return texts;
    };
    // No Init is called: reading the archive has to set up the record by itself.
    auto copy = std::make_unique<CAttributeField>();
    SerializeFromBytes(*copy, bytes);
    EXPECT_EQ(storedTexts(*copy), states);
    EXPECT_EQ(SerializeToBytes(*copy), bytes) << "the copy writes the form it was read from";
    copy.reset();
    EXPECT_EQ(storedTexts(*original), states) << "the copy's release left the original's texts";

    // Runs through every length from zero up to one byte short. A refused reading that kept a use
    // of a text would show up in the pool check after the loop.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        CAttributeField shortened;
        EXPECT_TRUE(RefusedAsArchiveError(shortened, {bytes.begin(), bytes.begin() + length})) << length;
    }
    original.reset();
    // The page, the copy and now the original are gone. A single use still held would leave the
    // text readable under its id.
    EXPECT_EQ(PooledText(off), "") << "every use was given back";

    // The form without state texts: the common part alone.
    auto plain = NewField<CAttributeField>();
    std::vector<BYTE> earlier = SerializeToBytes(*plain);
    earlier.resize(earlier.size() - 2 * sizeof(WORD));  // an empty folder: count and kind
    // Low byte first, the two bytes make the version word 0x0101.
    earlier[0] = 0x01;
    earlier[1] = 0x01;
    CAttributeField read;
    SerializeFromBytes(read, earlier);
    EXPECT_TRUE(storedTexts(read).empty());
    const std::vector<BYTE> current = SerializeToBytes(read);
    EXPECT_EQ(current[0] | current[1] << 8, ATTRIBUTE_FIELD_VERSION) << "written back in the form with texts";
    EXPECT_EQ(current.size(), earlier.size() + 2 * sizeof(WORD));
}

TEST_F(FieldKinds, AttributesThePanelCannotShowAreSwitchedOff) {
    auto field = NewField<CAttributeField>();
    field->SetHighlight(true);
    field->SetReverse(true);
    // The panel offers highlight and reverse but not blinking. A new attribute field blinks by
    // default, so blinking is the one attribute that has to go.
    env.panel.displayFlags = DISPLAY_FLAG_HIGHLIGHT | DISPLAY_FLAG_REVERSE;
    ASSERT_TRUE(field->AdaptToPanelModel(&env.document, env.panel, false));
    EXPECT_FALSE(field->IsBlink());
    EXPECT_TRUE(field->IsHighlight());
    EXPECT_TRUE(field->IsReverse());
}

TEST_F(FieldKinds, AttributeFieldsAreTheSameByAttributesOrByAddress) {
    auto a = NewField<CAttributeField>(), b = NewField<CAttributeField>();
    EXPECT_TRUE(a->SameAttributeAs(*b));
    b->SetReverse(true);
    EXPECT_FALSE(a->SameAttributeAs(*b));
    // The top bit makes both fields dynamic. From here on the address decides and the attributes
    // no longer count, so the two are equal once the addresses match, although one is still
    // reverse.
    a->GetFieldRecord()->attribute |= 0x80;
    b->GetFieldRecord()->attribute |= 0x80;
    a->GetFieldRecord()->address.bytes[0] = 5;
    EXPECT_FALSE(a->SameAttributeAs(*b));
    b->GetFieldRecord()->address.bytes[0] = 5;
    EXPECT_TRUE(a->SameAttributeAs(*b));
    // One field is static again and the other still dynamic. Such a pair is never equal here, even
    // with the reverse attribute that set them apart taken back.
    b->GetFieldRecord()->attribute &= 0x7F;  // a static and a dynamic one
    b->SetReverse(false);
    EXPECT_FALSE(a->SameAttributeAs(*b));
}

TEST_F(FieldKinds, ANewRecipeMenuIsAStaticReverseFieldOfTypeSix) {
    // The defaults cover no attribute, the dynamic bit, which has to be cleared, and a value with
    // the blink bit, which has to be kept.
    for (BYTE defaultAttribute : {BYTE{0x00}, BYTE{0x80}, BYTE{0x03}}) {
        tagFIELDREC defaults{};
        defaults.attribute = defaultAttribute;
        defaults.fieldClass = model::kFieldTypeValue;
        model::SetDefaultFieldRecord(defaults);
        auto field = NewField<CRecipeMenuField>();
        // Whatever the defaults say, the menu sets its own type, becomes static and turns reverse
        // on, while blinking is inherited from the defaults.
        const tagFIELDREC& record = *field->GetFieldRecord();
        EXPECT_EQ(+record.fieldClass, model::kFieldTypeRecipeMenu);
        EXPECT_EQ(record.attribute & 0x80, 0);
        EXPECT_TRUE(field->IsReverse());
        EXPECT_EQ(field->IsBlink(), (defaultAttribute & 0x01) != 0);
        EXPECT_EQ(field->GetRecord()->colourFlags & 0x02, 0);  // not in the object record
    }
    CRecipeMenuField created;  // dynamic creation fills the object record at once
    EXPECT_EQ(created.GetRecord()->type, 31);
}

TEST_F(FieldKinds, TrueTypeSizesComeFromTheFontsMetrics) {
    auto field = NewField<CRecipeMenuField>();
    EXPECT_FALSE(model::SetTrueTypeSizeInChars(*field, 1, 1));  // no metrics
    // The metrics mean 10 pixels of height and 6 of width for a character. Five columns and two
    // rows are then 5 * 6 = 30 by 2 * 10 = 20.
    host.metrics = model::FontMetrics{10, 6};
    ASSERT_TRUE(model::SetTrueTypeSizeInChars(*field, 1, 1));
    // One character would be 6 pixels wide, but the width does not go below 8.
    EXPECT_EQ(field->GetSize(), (model::Size{8, 10}));
    ASSERT_TRUE(model::SetTrueTypeSizeInChars(*field, 5, 2));
    EXPECT_EQ(field->GetSize(), (model::Size{30, 20}));
    int columns = 0, rows = 0;
    // The way back divides by the same metrics: 30 / 6 is 5 columns and 20 / 10 is 2 rows.
    ASSERT_TRUE(model::GetTrueTypeSizeInChars(*field, columns, rows));
    EXPECT_EQ(columns, 5);
    EXPECT_EQ(rows, 2);
}

// ---- field address dialogs -----------------------------------------------------

TEST_F(FieldKinds, ParameterBlocksCarryTheirSizeProjectPageAndFlags) {
    _tagDEFIELD block;
    model::InitFieldDlgParams(block);
    EXPECT_EQ(block.version, 188);
    EXPECT_EQ(block.newField, 1u);
    EXPECT_EQ(block.kindFlags, 0x11000000u);
    EXPECT_EQ(block.pageNumber, 4);
    EXPECT_EQ(block.project, win32::addressOf(&image.Project()));
    // The tag table is given as an address inside the project record, 802 bytes from its start.
    EXPECT_EQ(block.tagTable, block.project + 802);
    // The basic form clears the kind flags and still marks the field as new.
    model::InitFieldDlgParamsBasic(block);
    EXPECT_EQ(block.kindFlags, 0u);
    EXPECT_EQ(block.newField, 1u);

    auto field = NewField<CNumericField>();
    // The setup address is a number that is passed along and compared, so it need not lead
    // anywhere.
    ScriptedHost::Driver driver(0x1234);
    field->FillDlgParams(block, &driver);
    EXPECT_EQ(block.kindFlags, 0u);
    // Filling in from an existing field withdraws the mark for a new one.
    EXPECT_EQ(block.newField, 0u);
    EXPECT_EQ(block.plcSetup, 0x1234u);

    // An extra address record has no field object around it. Its dialog builds a block with kind
    // flags of its own and does not offer the controller page.
    tagFIELDREC extra{};
    extra.fieldClass = model::kFieldTypeValue;
    EXPECT_EQ(model::RunExtraAddressDialog(extra, nullptr), 1);
    EXPECT_EQ(host.blocks.back().kindFlags, 0x01100000u);
    EXPECT_EQ(host.blocks.back().newField, 0u);
    EXPECT_EQ(host.requests.back().controllerPageFlag, 0);
}

TEST_F(FieldKinds, TheAddressDialogOfAReferenceRecord) {
    auto field = NewField<CAttributeField>();
    tagFIELDREC& record = *field->GetFieldRecord();
    // Starts as 0x05. The dialog is expected to clear the lowest bit and keep the other, which
    // leaves 0x04, before the sheet opens.
    record.indexFlags = 0x05;
    _tagDEFIELD block;
    model::InitFieldDlgParamsBasic(block);
    // Cleared beforehand, so that the 1 found after the dialog is known to have been set by it.
    block.newField = 0;
    host.tagName = "Motor.Speed";
    EXPECT_EQ(model::RunFieldAddressDialog(*field, block, nullptr), 1);
    EXPECT_EQ(record.indexFlags, 0x04);
    EXPECT_EQ(block.newField, 1u);  // not a value field
    ASSERT_EQ(host.records.size(), 1u);
    EXPECT_EQ(host.records[0].indexFlags, 0x04);  // the plug-in saw the record as it is edited
    EXPECT_EQ(host.requests[0].controllerPageFlag, 1);
    // The script answers every named tag with 7, so this shows that the name from the sheet was
    // looked up and bound to the record.
    EXPECT_EQ(+record.address.record.tagListIndex, 7);

    // A sheet ended with OK without a tag unbinds the record; any other end
    // leaves the tag alone.
    host.tagName.clear();
    EXPECT_EQ(field->EditAddress(nullptr, 0), 1);
    EXPECT_EQ(+record.address.record.tagListIndex, 0);
    // A binding is put back first, so that cancelling has something it could wrongly remove.
    record.address.record.tagListIndex = 3;
    host.sheetOk = false;
    EXPECT_EQ(field->EditAddress(nullptr, 0), 0);
    EXPECT_EQ(+record.address.record.tagListIndex, 3);

    host.driverLoads = false;
    host.sheetOk = true;
    EXPECT_EQ(field->EditAddress(nullptr, 0), 0);
    // Three sheets for four calls: the first dialog and the two edits with a driver. The last call
    // ended before a sheet was shown.
    EXPECT_EQ(host.requests.size(), 3u);  // no sheet without a driver
}

TEST_F(FieldKinds, ThePropertySheetOffersThePagesOfTheKind) {
    auto numeric = NewField<CNumericField>();
    // For a numeric field the limits page depends on this access value: 0 leaves it out and 1, set
    // further down, brings it in.
    numeric->GetFieldRecord()->display.access = 0;
    host.tagName = "Tank.Level";
    // The sheet must be working on the record of the field itself and not on a copy, or changes
    // made by its pages would be lost.
    host.onSheet = [](const model::FieldSheetRequest& request) {
        EXPECT_TRUE(request.field && request.field->GetFieldRecord() ==
                                         win32::resolveAs<tagFIELDREC>(request.block->field));
    };
    EXPECT_EQ(numeric->EditProperties(nullptr), TRUE);
    EXPECT_FALSE(host.requests.back().limitsPage);
    EXPECT_TRUE(host.requests.back().scalingPage);
    EXPECT_TRUE(host.requests.back().indirectDialog);
    EXPECT_EQ(host.blocks.back().kindFlags, 0x01000000u);
    EXPECT_EQ(+numeric->GetFieldRecord()->address.record.tagListIndex, 7);
    numeric->GetFieldRecord()->display.access = 1;
    numeric->EditProperties(nullptr);
    EXPECT_TRUE(host.requests.back().limitsPage);

    auto bar = NewField<CBarGraphField>();
    bar->EditProperties(nullptr);
    // The bar graph offers the limits page with its default settings; its access value was not
    // touched here.
    EXPECT_TRUE(host.requests.back().limitsPage);

    auto message = NewField<CTTFMsgTextField>();
    SetMessages(*message->GetMessageLists()[0], {"off", "on"});
    // The range 0 to 1 gives two values for the two messages, which appear as two runs because
    // their texts differ.
    message->GetFieldRecord()->display.maximum = 1;
    host.onSheet = [&](const model::FieldSheetRequest& request) {
        // The plug-in's pages see the messages in the record's folder.
        tagFIELDREC& edited = *win32::resolveAs<tagFIELDREC>(request.block->field);
        EXPECT_EQ(Runs(edited).size(), 2u);
        // Plays the part of a plug-in page that replaces the texts: the old folder is released
        // before the new one takes its place, so that its texts and block are not lost.
        model::ReleaseValueTextFolders(edited, &image.Project());
        const WORD id = CheckStringIn("changed", &image.Project());
        model::StoreValueRuns(*model::ValueFolder(edited), 0, std::vector<WORD>{id, CheckIndexIn(id, &image.Project())},
                              model::kFolderKindMessages, &image.Project());
    };
    EXPECT_EQ(message->EditProperties(nullptr), TRUE);
    EXPECT_TRUE(host.requests.back().messagesPage);
    EXPECT_FALSE(host.requests.back().limitsPage || host.requests.back().scalingPage);
    // One run over two values comes back as two messages, so the folder changed in the sheet was
    // read into the field's list when the sheet ended with OK.
    EXPECT_EQ(Texts(*message->GetMessageLists()[0]), (std::vector<std::string>{"changed", "changed"}));
    EXPECT_EQ(model::ValueFolder(*message->GetFieldRecord())->block, 0u);  // released after the sheet

    // A cancelled sheet must leave the messages as they were, and the old callback would have
    // changed the folder.
    host.onSheet = nullptr;
    host.sheetOk = false;
    EXPECT_EQ(message->EditProperties(nullptr), FALSE);
    EXPECT_EQ(Texts(*message->GetMessageLists()[0]), (std::vector<std::string>{"changed", "changed"}));
    host.driverLoads = false;
    // Compares the number of requests before and after, since a result of FALSE would look the
    // same for a cancelled sheet.
    const auto shown = host.requests.size();
    EXPECT_EQ(numeric->EditProperties(nullptr), FALSE);
    EXPECT_EQ(host.requests.size(), shown);
}

// ---- every kind through the archive ------------------------------------------------

TEST_F(FieldKinds, AFieldOfEveryKindRoundTripsThroughAnArchive) {
    std::vector<std::unique_ptr<CFieldRec>> fields;
    fields.push_back(NewField<CNumericField>());
    fields.push_back(NewField<CTimeField>());
    fields.push_back(NewField<CDateField>());
    // The message field has to stay at index 3 and the graphic field at index 4, because both are
    // reached by position and cast to their class below.
    fields.push_back(NewField<CTTFMsgTextField>());
    fields.push_back(NewField<CDynGraphicField>());
    fields.push_back(NewField<CBarGraphField>());
    fields.push_back(NewField<CAttributeField>());
    fields.push_back(NewField<CRecipeMenuField>());
    SetMessages(*static_cast<CTTFMsgTextField&>(*fields[3]).GetMessageLists()[0], {"m"});
    (*static_cast<CDynGraphicField&>(*fields[4]).GetImageList())[0] = NamedImage("IMG");
    for (const auto& field : fields) {
        SCOPED_TRACE(field->GetRuntimeClass()->m_lpszClassName);
        // Changes a value in the record and the position, so that a reading that fell back to the
        // defaults would be noticed.
        field->GetFieldRecord()->row = 9;
        field->SetPosition({12, 16});
        const auto bytes = SerializeToBytes(*field);
        // Created from its class alone and without Init, as happens when an archive names the
        // class. Reading must therefore supply the record.
        std::unique_ptr<CFieldRec> read(static_cast<CFieldRec*>(field->GetRuntimeClass()->CreateObject()));
        SerializeFromBytes(*read, bytes);
        EXPECT_EQ(read->GetKindCode(), field->GetKindCode());
        EXPECT_EQ(read->GetFieldRecord()->row, field->GetFieldRecord()->row);
        EXPECT_EQ(read->GetPosition(), field->GetPosition());
        // Writing the field again must give the same bytes, and so must a clone of the field that
        // was read.
        EXPECT_EQ(SerializeToBytes(*read), bytes);
        std::unique_ptr<CObDataChunk> copy(read->Clone());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(SerializeToBytes(*copy), bytes);
    }
}

// ---- the document's block of TrueType message texts ------------------------------

TEST_F(FieldKinds, TrueTypeMessageTextsComeBackFromTheDocumentsBlock) {
    TrueTypePanel();
    image.AddLanguages(2);
    auto shown = NewField<CTTFMsgTextField>();
    shown->SetFontKind(CHUNK_FONT_TRUETYPE);
    // The number is what connects a field with its entry in the block; the field loaded below gets
    // the same 41.
    shown->SetNumber(41);
    SetMessages(*shown->GetMessageLists()[0], {"eins", "zwei"});
    // A second language on the second message alone, to show that texts come back to the right
    // message and the right language.
    shown->GetMessageLists()[0]->GetStringVector()[1]->PutLanguage(1, "two");
    auto panelFont = NewField<CTTFMsgTextField>();  // kind 30: not in the block
    panelFont->SetNumber(42);
    std::vector<CFieldRec*> fields{shown.get(), panelFont.get()};
    const VADDR block = model::BuildTrueTypeMessageBlock(fields);
    ASSERT_NE(block, 0u);
    EXPECT_EQ(win32::resolveAs<sTTFMSGBLOCK>(block)->fieldCount, 1u);

    auto loaded = NewField<CTTFMsgTextField>();
    loaded->SetFontKind(CHUNK_FONT_TRUETYPE);
    loaded->SetNumber(41);
    // The field begins with as many messages as the block holds for it, both empty, and the texts
    // are expected to fill these.
    SetMessages(*loaded->GetMessageLists()[0], {"", ""});
    std::vector<CFieldRec*> targets{loaded.get()};
    EXPECT_EQ(model::ApplyTrueTypeMessageBlock(block, targets), 1);
    const CMLStringVector& messages = loaded->GetMessageLists()[0]->GetStringVector();
    EXPECT_EQ(std::string(messages[0]->GetLanguage(0).str()), "eins");
    EXPECT_EQ(std::string(messages[1]->GetLanguage(1).str()), "two");

    // Packed lengths beyond the stored bytes are not followed.
    auto& list = *win32::resolveAs<sTTFMSGLIST>(win32::resolveAs<sTTFMSGFIELD>(
        win32::resolveAs<sTTFMSGBLOCK>(block)->fields)->lists);
    // Changes a packed length and the total so that both reach beyond the bytes that are really
    // there.
    win32::resolve(list.bytes)[1] = 0x7F;
    list.byteSize = 0xFFFFFF;
    SetMessages(*loaded->GetMessageLists()[0], {"kept", "kept"});
    // The field still counts as found, but its messages stay untouched: a list that cannot be read
    // is left alone and not emptied.
    EXPECT_EQ(model::ApplyTrueTypeMessageBlock(block, targets), 1);
    EXPECT_EQ(Texts(*loaded->GetMessageLists()[0]), (std::vector<std::string>{"kept", "kept"}));
    model::FreeTrueTypeMessageBlock(block);
}

// ---- fields on a page ------------------------------------------------------------------

TEST_F(FieldKinds, MessagesAndAttributesOfAPageSurviveRepeatedCommits) {
    model::ProjectChunks first;
    first.Build(image.Project());
    // The unique_ptr lets go of the field because the page's list takes it as a raw pointer.
    auto* message = NewField<CTTFMsgTextField>().release();
    message->GetFieldRecord()->fieldClass = model::kFieldTypeValue;
    // Values 0 to 2 match the three messages set next. As the first two are equal, the stored
    // record is expected to hold two runs.
    message->GetFieldRecord()->display.maximum = 2;
    SetMessages(*message->GetMessageLists()[0], {"stop", "stop", "run"});
    ASSERT_TRUE(first.pages[0]->AddObject(nullptr, message, false, false));
    auto* attribute = NewField<CAttributeField>().release();
    // Placed in row 3, away from the message field, which lies in row 0.
    attribute->SetPositionInCells({0, 3});
    attribute->SetReverse(true);
    attribute->UpdateRecord();
    ASSERT_TRUE(first.pages[0]->AddObject(nullptr, attribute, false, false));
    // Each commit replaces the page's stored folders and releases the old ones.
    for (int commit = 0; commit < 3; ++commit) ASSERT_TRUE(first.Commit(image.Project(), model::kCommitPerKind));

    // Built afresh from the project, so what follows shows what the commits stored and not what
    // the first set of chunks still has in memory.
    model::ProjectChunks second;
    second.Build(image.Project());
    // The message field was added first and is expected first in the list, so both are reached by
    // index below.
    const CObDataChunkVector& fields = second.pages[0]->GetList(model::PageList::Fields);
    ASSERT_EQ(fields.size(), 2u);
    const auto* read = dynamic_cast<const CTTFMsgTextField*>(fields[0]);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Texts(*read->GetMessageLists()[0]), (std::vector<std::string>{"stop", "stop", "run"}));
    EXPECT_EQ(model::ValueFolder(*read->GetFieldRecord())->block, 0u);  // the page keeps the folder
    const auto* readAttribute = dynamic_cast<const CAttributeField*>(fields[1]);
    ASSERT_NE(readAttribute, nullptr);
    EXPECT_TRUE(readAttribute->IsReverse());
    EXPECT_TRUE(readAttribute->IsBlink());
    // The stored record holds two runs of pooled texts.
    sPAGEREC* page = model::GetPageRecord(image.Project(), 1);
    auto* stored = win32::resolveAs<tagFIELDREC>(page->fields);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(Runs(*stored).size(), 2u);
}

TEST_F(FieldKinds, AGraphicFieldsRectangleSizesItsImagesAndItsCells) {
    auto field = NewField<CDynGraphicField>();
    field->SetImageCount(2);
    (*field->GetImageList())[1] = NamedImage("PIC");
    // The corners come in reverse order and are put right: 60 x 16 pixels, which is 60 / 6 = 10 by
    // 16 / 8 = 2 cells.
    field->SetRect({60, 16, 0, 0});  // drawn from the bottom right
    EXPECT_EQ(field->GetSize(), (model::Size{60, 16}));
    EXPECT_EQ((*field->GetImageList())[1]->GetSize(), (model::Size{60, 16}));
    EXPECT_EQ(field->GetFieldRecord()->width, 10);
    EXPECT_EQ(field->GetFieldRecord()->height, 2);
    env.panel.capabilityFlags = DISPLAY_CAP_PIXEL_ZORDER;  // a graphic panel keeps the cells
    // 30 pixels would be 5 cells. The cell count stays at 10 on this panel, while the images still
    // follow the pixel size.
    field->SetRect({0, 0, 30, 8});
    EXPECT_EQ(field->GetFieldRecord()->width, 10);
    EXPECT_EQ((*field->GetImageList())[1]->GetSize(), (model::Size{30, 8}));
}

TEST_F(FieldKinds, ARecipeMenuDropsItsRecipeMarkBesideAnotherRecipeParameter) {
    // Differs from the scripted host in a single answer: it reports that the current page already
    // has recipe values.
    struct PageWithRecipe : ScriptedHost {
        bool CurrentPageHasRecipeValues() const override { return true; }
    } page;
    model::SetCurrentFieldKindHost(&page);
    auto field = NewField<CRecipeMenuField>();
    tagFIELDREC& record = *field->GetFieldRecord();
    record.usage = model::kSourceRecipe;
    record.recipeMark = 1;
    ASSERT_TRUE(field->AdaptToPanelModel(&env.document, env.panel, false));
    EXPECT_EQ(record.recipeMark, 1);  // no recipe values of its own
    // With recipe values of its own the menu would now stand beside another recipe parameter on
    // the page, so it has to give up its mark.
    model::RecipeFolder(record)->count = 1;
    ASSERT_TRUE(field->AdaptToPanelModel(&env.document, env.panel, false));
    EXPECT_EQ(record.recipeMark, 0);
    // The count was raised without any entries behind it, so it goes back to zero before the field
    // is destroyed.
    model::RecipeFolder(record)->count = 0;
    // The extended host is a local object, so the fixture's host is registered again before it
    // goes out of scope.
    model::SetCurrentFieldKindHost(&host);
}

TEST_F(FieldKinds, PastedFormatsBringColoursAndFillToTheFieldsColourMode) {
    auto source = NewField<CNumericField>();
    source->GetRecord()->colour3 = 3;
    source->GetRecord()->colour2 = 12;
    source->GetRecord()->drawMode = 2;
    auto target = NewField<CNumericField>();
    // The target gets a colour mode that can hold the copied values 3 and 12 unchanged.
    target->GetRecord()->paletteKind = model::kPalette16Colours;
    target->PasteFormat();  // nothing remembered yet
    EXPECT_NE(target->GetRecord()->colour3, 3);
    // The format is remembered for the class as a whole and not in a field, so any field can paste
    // it afterwards.
    CFieldRec::CopyFormat(*source->GetRecord());
    target->PasteFormat();
    EXPECT_EQ(target->GetRecord()->colour3, 3);
    EXPECT_EQ(target->GetRecord()->colour2, 12);
    EXPECT_EQ(target->GetRecord()->drawMode, 2);

    auto menu = NewField<CRecipeMenuField>();
    env.panel.capabilityFlags = DISPLAY_CAP_PIXEL_ZORDER;
    env.panel.displayFlags = DISPLAY_FLAG_FOUR_COLOURS;
    menu->PasteFormat();
    EXPECT_EQ(menu->GetRecord()->drawMode, 1);  // a graphic colour panel draws it transparent
    // The remembered format outlives the test, so it is replaced with an empty record to keep
    // these colours out of later ones.
    CFieldRec::CopyFormat(sOBHDR{});
}

TEST_F(FieldKinds, LanguageEditsAndCharacterTablesReachEveryMessage) {
    image.AddLanguages(2);
    auto field = NewField<CTTFMsgTextField>();
    // A second list is added because language edits have to reach every list of the field, not
    // just the first.
    field->GetMessageLists().push_back(std::make_unique<CMsgString>());
    SetMessages(*field->GetMessageLists()[0], {"ab"});
    SetMessages(*field->GetMessageLists()[1], {"cd"});
    for (const auto& list : field->GetMessageLists()) list->GetStringVector()[0]->PutLanguage(1, "xy");
    auto languages = [&](int list) {
        const CLightMLStringBasic& message = *field->GetMessageLists()[list]->GetStringVector()[0];
        std::vector<std::string> out;
        for (int i = 0; i < message.NumLanguages(); ++i) out.push_back(message.GetLanguage(i).str());
        return out;
    };
    // Inserts a language at 0 that starts as a copy of language 1. From ab and xy this makes xy,
    // ab, xy.
    EXPECT_TRUE(field->InsertLanguage(0, 1));
    EXPECT_EQ(languages(0), (std::vector<std::string>{"xy", "ab", "xy"}));
    EXPECT_EQ(languages(1), (std::vector<std::string>{"xy", "cd", "xy"}));
    // Exchanges the languages 1 and 2 in this call, so xy, cd, xy becomes xy, xy, cd. Deleting
    // language 0 then leaves xy and cd, and in the other list xy and ab.
    field->MoveLanguage(1, 2, 1);
    EXPECT_EQ(languages(1), (std::vector<std::string>{"xy", "xy", "cd"}));
    field->DeleteLanguage(0);
    EXPECT_EQ(languages(0), (std::vector<std::string>{"xy", "ab"}));
    EXPECT_EQ(languages(1), (std::vector<std::string>{"xy", "cd"}));

    model::FontCharTable table;
    field->CollectCharacters(table);
    // The a and the d come from different lists and the y from the second language, so all
    // messages in all languages were visited.
    EXPECT_TRUE(table.used['a'] && table.used['d'] && table.used['y'] && !table.used['z']);
    model::FontCharTable other;
    // The field's text is not in this font size, so its characters must not be marked in the
    // table.
    other.size = 2;
    field->CollectCharacters(other);
    EXPECT_EQ(other.CountMarked(), 0);
}

TEST_F(FieldKinds, ImageFoldersAndBitmapTablesAreReadOnlyAsFarAsTheyReach) {
    // A bitmap table that claims more entries than its block holds, with
    // one real picture "REAL".
    sBITMAPTABLE table{};
    // The block allocated next has room for a single entry, so reading on by this count would run
    // past its end.
    table.bitmapCount = 50;
    table.bitmaps = win32::heapCalloc(sizeof(sBITMAPENTRY));
    auto* entry = win32::resolveAs<sBITMAPENTRY>(table.bitmaps);
    std::memcpy(entry->name, "REAL", 4);
    entry->dib = SmallDib(2, 2);
    table.placementCount = 9;  // and no placement block at all

    tagFIELDREC record{};
    record.fieldClass = model::kFieldTypeValue;
    record.display.displayType = model::kDisplayGraphics;
    // The range 0 to 3 gives four values, while the folder below has entries for the first two
    // alone.
    record.display.maximum = 3;
    const WORD real = CheckStringIn("REAL", &image.Project());
    const WORD missing = CheckStringIn("GONE", &image.Project());
    model::StoreValueRuns(*model::ValueFolder(record), 0, std::vector<WORD>{real, missing}, model::kFolderKindGraphics,
                          &image.Project());
    model::ValueFolder(record)->count = 40;  // more runs than the block holds

    CDynGraphicField field;
    field.Init();
    field.LoadFromPageRecord(&record, nullptr, &table);
    const CBitmapDataVector& images = *field.GetImageList();
    // The number of images follows the value range, neither the 40 runs claimed by the folder nor
    // the 50 pictures claimed by the table.
    ASSERT_EQ(images.size(), 4u);
    ASSERT_NE(images[0], nullptr);
    EXPECT_EQ(images[0]->GetBitmapName(), "REAL");
    EXPECT_EQ(images[0]->GetAttributeWord(), FIELD_IMAGE_ATTRIBUTE);
    EXPECT_EQ(images[1], nullptr);  // a name the table does not hold
    EXPECT_EQ(images[2], nullptr);  // values past the runs
    EXPECT_EQ(model::ValueFolder(*field.GetFieldRecord())->block, 0u);  // the page keeps its folder

    // The folder gets its true number of runs back before it is released, because releasing goes
    // by this count.
    model::ValueFolder(record)->count = 2;
    model::ReleaseValueTextFolders(record, &image.Project());
    // The picture's handle is kept in the table's block, so it is freed before the block itself.
    GlobalFree(entry->dib);
    win32::heapFree(table.bitmaps);
}

TEST_F(FieldKinds, ARecipeMenuInATrueTypeFontTakesItsCellsFromTheFont) {
    // A character of 10 pixels in height and 6 in width is what the expected cell numbers are
    // worked out from.
    host.metrics = model::FontMetrics{10, 6};
    CRecipeMenuField source;
    source.Init();
    source.SetFontKind(CHUNK_FONT_TRUETYPE);
    source.SetSize({60, 20});
    tagFIELDREC record = *source.GetFieldRecord();
    // The record claims 1 x 1 cells on purpose. In a TrueType font these numbers are replaced by
    // what the pixel size holds: 60 / 6 = 10 columns and 20 / 10 = 2 rows.
    record.width = 1;
    record.height = 1;
    source.LoadFromPageRecord(&record, nullptr, nullptr);
    EXPECT_EQ(source.GetFieldRecord()->width, 10);
    EXPECT_EQ(source.GetFieldRecord()->height, 2);
}
