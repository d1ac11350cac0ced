// The messages of TrueType message fields as ready-made images: equal
// messages share one number and one image per language across fields and
// pages; a field's record names its numbers at 246 and 250 (32-bit numbers
// for a field of one list, 10-byte list entries for a field of several);
// the free step releases every block and clears the counts.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "encoding/ImagePreparation.h"
#include "encoding/MirTTFMLStr.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/MsgTextField.h"
#include "sDISPLAYREC.h"
#include "win32/memory.h"

namespace {

// Draws a small block per message and keeps what it drew.
class MessageRenderer : public encoding::TrueTypeImageRenderer {
public:
    // The pages here hold message fields and no plain texts, so nothing is drawn through this
    // call.
    HGLOBAL Render(const CTTFText&, int) override { return 0; }
    // Logs list, message and language in calling order, so a test can check which messages were
    // drawn and also which were skipped as shared. The returned block belongs to the image table
    // afterwards.
    HGLOBAL RenderMessage(const CTTFMsgTextField&, int list, int message, int language) override {
        drawn.push_back({list, message, language});
        return GlobalAlloc(GHND, 16);
    }
    struct Drawn {
        int list, message, language;
        // Lets EXPECT_EQ compare whole logs, order included.
        bool operator==(const Drawn&) const = default;
    };
    std::vector<Drawn> drawn;
};

void SetMessages(CMsgString& list, const std::vector<std::string>& texts) {
    // Whatever the list held before must go first, as a message left over would shift the indexes
    // and add a key.
    list.DeleteAll();
    for (const std::string& text : texts) list.Append(model::NewMessage(text.c_str()));
}

DWORD DwordAt(std::span<const BYTE> bytes, std::size_t at) {
    DWORD value = 0;
    // Copied bytewise because the offsets used, such as 246, 250 and 14, are not multiples of 4.
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// The numbers of a global block of `count` 32-bit numbers.
std::vector<DWORD> Numbers(DWORD block, DWORD count) {
    // A handle that does not resolve gives an empty vector, so the comparison in the test fails
    // instead of reading through a null span.
    const auto bytes = win32::resolve(block, count * sizeof(DWORD));
    std::vector<DWORD> numbers;
    for (DWORD i = 0; i < count && !bytes.empty(); ++i) numbers.push_back(DwordAt(bytes, i * sizeof(DWORD)));
    return numbers;
}

class MessageFieldImagesTest : public ::testing::Test {
protected:
    MessageFieldImagesTest() {
        // The panel's flags are set before any field exists, so Init and the kind code of the
        // fields see a panel with TrueType text.
        env.panel.displayFlags |= DISPLAY_FLAG_TRUETYPE_TEXT;
        env.panel.capabilityFlags |= DISPLAY_CAP_PIXEL_ZORDER;
        project.setupBlock = GlobalAlloc(GHND, 420);
    }
    // The free step is given the pages because it also clears counts and blocks held by the
    // fields. It therefore has to run before the fields are destroyed; the pages hold plain
    // pointers and own nothing.
    ~MessageFieldImagesTest() override {
        encoding::FreeTTFImages(project, pages);
        if (const auto setup = win32::resolve(project.setupBlock, 32); !setup.empty())
            win32::heapFree(DwordAt(setup, 28));  // the picture cell goes with the block
        GlobalFree(project.setupBlock);
        fields.clear();
        EXPECT_EQ(win32::liveBlockCount(), before);
    }

    // A TrueType field on page `page` with its lists' messages; several
    // lists make an indexed field.
    CTTFMsgTextField* AddField(std::size_t page, const std::vector<std::vector<std::string>>& lists) {
        auto field = std::make_unique<CTTFMsgTextField>();
        field->Init();
        field->SetFontKind(CHUNK_FONT_TRUETYPE);
        field->SetRectExact({0, 0, 48, 16});
        // Drops the lists the field has after Init, so that it has exactly the lists passed in and
        // their indexes match the test's.
        field->GetMessageLists().clear();
        for (const auto& texts : lists) {
            field->GetMessageLists().push_back(std::make_unique<CMsgString>());
            SetMessages(*field->GetMessageLists().back(), texts);
        }
        // This flag makes the kind code the indexed one, which in turn decides whether the record
        // names plain numbers or one entry per list.
        if (lists.size() > 1) field->GetFieldRecord()->indexFlags = model::kExtraBlock;
        if (pages.size() <= page) pages.resize(page + 1);
        // The plain pointer is stored before ownership moves into the fixture; the field itself
        // does not change its address.
        pages[page].push_back(field.get());
        fields.push_back(std::move(field));
        return fields.back().get();
    }

    std::vector<BYTE> StoredRecord(CTTFMsgTextField& field) {
        std::vector<BYTE> stored(TTF_MSG_FIELD_RECORD_SIZE);
        field.StoreObjectRecord(stored, &project, 1);
        return stored;
    }

    ModelEnvironment env;
    // Declared after env, so blocks allocated while env is constructed are part of the starting
    // count and not taken for leaks.
    std::size_t before = win32::liveBlockCount();
    sPROJECT project{};
    std::vector<std::vector<CObDataChunk*>> pages;
    std::vector<std::unique_ptr<CTTFMsgTextField>> fields;
    MessageRenderer renderer;
};

TEST_F(MessageFieldImagesTest, EqualMessagesOfTwoFieldsShareNumbersAndTheRecordNamesThem) {
    project.languageCount = 0;
    CTTFMsgTextField* first = AddField(0, {{"Off", "On"}});
    CTTFMsgTextField* second = AddField(1, {{"On", "Fault", "Off"}});
    ASSERT_EQ(first->GetKindCode(), TTF_MSG_FIELD_KIND);
    // Five messages but three keys, numbered in the order they appear: "Off" 1, "On" 2, "Fault" 3.
    // The second field therefore stores {2, 3, 1}, in the order of its own messages.
    EXPECT_EQ(encoding::PrepareTTFImages(project, pages, renderer), 3);
    EXPECT_EQ(renderer.drawn.size(), 3u) << "one image per distinct message";

    const std::vector<BYTE> one = StoredRecord(*first);
    EXPECT_EQ(one[0], TTF_MSG_FIELD_KIND);
    // The record holds the count at 246 and, at 250, the handle of the block with the numbers, not
    // the numbers themselves.
    ASSERT_EQ(DwordAt(one, 246), 2u);
    EXPECT_EQ(Numbers(DwordAt(one, 250), 2), (std::vector<DWORD>{1, 2}));
    const std::vector<BYTE> two = StoredRecord(*second);
    ASSERT_EQ(DwordAt(two, 246), 3u);
    EXPECT_EQ(Numbers(DwordAt(two, 250), 3), (std::vector<DWORD>{2, 3, 1}));

    // After the free step the record carries no numbers again.
    encoding::FreeTTFImages(project, pages);
    // Both the field's count and the handle in the record must go to 0, since a stored handle
    // would name a block that is freed.
    EXPECT_EQ(first->GetTrueTypeImageCount(), 0u);
    const std::vector<BYTE> after = StoredRecord(*first);
    EXPECT_EQ(DwordAt(after, 246), 0u);
    EXPECT_EQ(DwordAt(after, 250), 0u);
}

TEST_F(MessageFieldImagesTest, AFieldOfSeveralListsGetsAnEntryPerListAndEveryLanguage) {
    project.languageCount = 2;
    CTTFMsgTextField* field = AddField(0, {{"A", "B"}, {"B", "C"}});
    ASSERT_EQ(field->GetKindCode(), TTF_MSG_FIELD_INDEXED_KIND);
    // "A" is 1, "B" 2 and "C" 3. The "B" that opens the second list is already known, so the log
    // below has no entry for list 1, message 0, yet its number 2 still appears in that list.
    EXPECT_EQ(encoding::PrepareTTFImages(project, pages, renderer), 3);
    // Every language of every new key is drawn.
    EXPECT_EQ(renderer.drawn, (std::vector<MessageRenderer::Drawn>{
                                  {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 1, 1}, {1, 1, 0}, {1, 1, 1}}));
    const VADDR table = encoding::TrueTypeImageTable(project);
    for (int language = 0; language < 2; ++language)
        for (DWORD i = 0; i < 3; ++i) ASSERT_NE(encoding::ImageAt(table, language, i), nullptr);

    const std::vector<BYTE> stored = StoredRecord(*field);
    EXPECT_EQ(stored[0], TTF_MSG_FIELD_INDEXED_KIND);
    ASSERT_EQ(DwordAt(stored, 246), 2u);
    // Entries are 10 bytes apart, with the count at 0 and the handle of the numbers at 4. The
    // second list is thus read at 10 and 14.
    const auto entries = win32::resolve(DwordAt(stored, 250), 2 * sizeof(encoding::sMSGIMAGELIST));
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(DwordAt(entries, 0), 2u);
    EXPECT_EQ(Numbers(DwordAt(entries, 4), 2), (std::vector<DWORD>{1, 2}));
    EXPECT_EQ(DwordAt(entries, 10), 2u);
    EXPECT_EQ(Numbers(DwordAt(entries, 14), 2), (std::vector<DWORD>{2, 3}));
}

TEST_F(MessageFieldImagesTest, ARepeatedPreparationKeepsNoBlockOfTheFirst) {
    AddField(0, {{"Off", "On"}});
    // Together with the field above, this covers both ways of storing numbers, the plain block and
    // the entries with a block per list.
    AddField(0, {{"x"}, {"y"}});
    // Nothing is freed between the two calls, so the second one must release the table and the
    // fields' numbers of the first before it replaces their handles.
    encoding::PrepareTTFImages(project, pages, renderer);
    encoding::PrepareTTFImages(project, pages, renderer);
    // The teardown frees once and finds every block released.
}

TEST_F(MessageFieldImagesTest, MessageKeysTakeTheFieldsFontAndColoursAndRefuseIndexesOutside) {
    CTTFMsgTextField* field = AddField(0, {{"Off", "On"}, {"On"}});
    const CMirTTFMLStr on(*field, 1);
    // With three arguments the list comes before the message: (1, 0) is the "On" that opens the
    // second list. It equals the key made from the single index 1, because a key holds the text
    // and its look, not the place it came from.
    EXPECT_TRUE(on.IsSame(CMirTTFMLStr(*field, 1, 0)));
    EXPECT_FALSE(on.IsSame(CMirTTFMLStr(*field, 0)));
    BYTE font[60];
    field->GetLogFont(font);
    EXPECT_EQ(std::memcmp(on.font.data(), font, sizeof font), 0);
    // The first colour of the field's pair is the text colour of the key.
    EXPECT_EQ(on.textColour, static_cast<DWORD>(field->GetColourPair()[0]));
    EXPECT_EQ(on.style, 0) << "message keys carry no style";

    // The field has two lists and the first has two messages, so a 2 is one past the end in either
    // place. Each index is also tried with -1, which must be refused rather than turned into a
    // large unsigned index.
    const struct {
        int list, message;
    } outside[] = {{0, 2}, {0, -1}, {2, 0}, {-1, 0}};
    for (const auto& c : outside)
        EXPECT_THROW(CMirTTFMLStr(*field, c.list, c.message), std::out_of_range) << c.list << "," << c.message;
}

}  // namespace
