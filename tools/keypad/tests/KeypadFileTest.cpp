/*
 * Checks that a keypad document survives the trip to disk and back, and that a failed open, save
 * or paste leaves a known state behind. The tests build a keypad in memory, save it to a real file
 * in a temporary folder, then reopen the bytes as they are or after patching them at computed
 * offsets. Those offsets depend on the file order: component count, tagged components, a four-byte
 * background flag, then the bitmap if there is one. Message boxes are captured by a sink, so their
 * text can be compared. The last test leaves files aside and moves components between two models
 * through a byte copy.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "IconFiles.h"
#include "diagram/ODCommands.h"
#include "keypad/MirButton.h"
#include "keypad/MirKeyDoc.h"
#include "keypad/SymValue.h"
#include "testsupport/FileSizeLimit.h"
#include "win32ui/testing.h"

using namespace keypad;

namespace {

using Bytes = std::vector<uint8_t>;

// Several tests call this again just for its size, to count back from the end of a saved file to
// the background flag, so it has to return the same bytes on each call.
Bytes bitmapFile() { return keypad::testing::bitmapFile(10, 20, 30); }

// GoogleTest builds a new fixture for each test, so both documents start untouched. By convention
// source is the keypad being written and doc the one that reads it.
class KeypadFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes running at the same time out of each
        // other's folder. Two tests also list the folder's whole content, which a shared folder
        // would upset.
        folder = std::filesystem::temp_directory_path() /
                 ("keypad-file-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void write(const std::filesystem::path& path, const Bytes& bytes) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the bytes are on disk before anyone opens the path.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Bytes read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // Writes to the same saved.kbd each time, replacing the previous save. Callers that need the
    // earlier content must keep the returned bytes.
    Bytes save(CMirKeyDoc& from) {
        const auto path = folder / "saved.kbd";
        EXPECT_TRUE(from.OnSaveDocument(path.string().c_str()));
        return read(path);
    }
    // Hands back the result instead of asserting, because the damaged-file test expects a refusal.
    // The outcome is left in doc and messages.
    bool open(const Bytes& bytes) {
        const auto path = folder / "opened.kbd";
        write(path, bytes);
        return doc.OnOpenDocument(path.string().c_str()) != FALSE;
    }

    // A keypad of a key with an icon and a value box, off its defaults.
    void fill(CMirKeyDoc& into) {
        CMirKeyModel& model = into.GetModel();
        model.Properties().Set(CMirKeyModel::NumColors, int32_t{2});
        model.Properties().Set(CMirKeyModel::Border, int32_t{1});
        model.Properties().Set(CMirKeyModel::KeyboardName, std::string("Pad"));
        model.SetColorCount(2);
        auto key = std::make_unique<CMirButton>();
        key->InitSymbol(48, 32);
        key->SetBounds({16, 32, 64, 64});
        key->Properties().Set(CMirButton::KeyCode, int32_t{0x1234});
        key->Properties().Set(CMirButton::Label, std::string("Enter"));
        // No test creates a file of this name, so an icon found after reopening can only have come
        // from the keypad file itself.
        key->Properties().Set(CMirButton::Picture, std::string("gone.ico"));
        key->SetIcon(ParseIconFile(keypad::testing::iconFile({keypad::testing::iconImage(16, 16, 4), keypad::testing::iconImage(8, 8, 1)})));
        // The model takes ownership here. The order matters too: in an empty model the key becomes
        // child 0 and the value box child 1, and the tests look them up by those indexes.
        model.AppendChild(std::move(key));
        auto box = std::make_unique<CSymValue>();
        box->InitSymbol(48, 64);
        box->SetBounds({80, 48, 128, 112});
        box->Properties().Set(CSymValue::FontSize, int32_t{2});
        model.AppendChild(std::move(box));
    }

    // The schema word in front of a class name in the file.
    static void setSchema(Bytes& bytes, const std::string& className, uint16_t schema) {
        // A class is introduced by FF FF, a two-byte schema, a two-byte name length and then the
        // name, so the schema starts four bytes before the name. For CMirButton that is FF FF 06
        // 00 0A 00, with schema 6 and length 10. Only the first occurrence of the name is patched.
        const std::string text(bytes.begin(), bytes.end());
        const size_t at = text.find(className);
        ASSERT_NE(at, std::string::npos);
        std::memcpy(bytes.data() + at - 4, &schema, 2);
    }

    std::filesystem::path folder;
    CMirKeyDoc source;
    CMirKeyDoc doc;
    win32::MessageBoxSink messages;
};

TEST_F(KeypadFileTest, aSavedKeypadReopensEqualAndEndsWithTheFlagZero) {
    fill(source);
    const Bytes bytes = save(source);
    ASSERT_GE(bytes.size(), 4u);
    // Without a background the file ends in a four-byte zero flag and nothing follows it.
    EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), (Bytes{0, 0, 0, 0}));

    // Marked as changed first, so the IsModified check below proves that opening clears the mark.
    doc.GetModel().SetModified(true);
    ASSERT_TRUE(open(bytes));
    EXPECT_TRUE(messages.shown().empty());
    const CMirKeyModel& model = doc.GetModel();
    EXPECT_EQ(model.Properties(), source.GetModel().Properties());
    EXPECT_EQ(model.GetPalette().GetColorCount(), 2);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(model.GetBackgroundImage());
    ASSERT_EQ(model.ChildCount(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const auto* want = source.GetModel().GetChild(i);
        const auto* got = model.GetChild(i);
        EXPECT_STREQ(got->GetClassName(), want->GetClassName());
        EXPECT_EQ(got->GetBounds(), want->GetBounds());
        EXPECT_EQ(got->Properties(), want->Properties());
        EXPECT_EQ(got->ChildCount(), want->ChildCount());
    }
    const auto* key = dynamic_cast<const CMirButton*>(model.GetChild(0));
    const auto* sourceKey = dynamic_cast<const CMirButton*>(source.GetModel().GetChild(0));
    ASSERT_TRUE(key && key->GetIcon());
    ASSERT_EQ(key->GetIcon()->images.size(), 2u);
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(key->GetIcon()->images[i].data, sourceKey->GetIcon()->images[i].data);
    EXPECT_EQ(key->GetPictureCache(), "gone.ico");

    // Saved again, the reopened keypad gives the same bytes.
    EXPECT_EQ(save(doc), bytes);
}

TEST_F(KeypadFileTest, theBackgroundTravelsInsideTheFile) {
    const auto bitmap = folder / "back.bmp";
    write(bitmap, bitmapFile());
    ASSERT_TRUE(source.GetModel().LoadBackgroundImage(bitmap));
    source.GetModel().Properties().Set(CMirKeyModel::BackgroundBitmap, bitmap.string());
    const Bytes bytes = save(source);
    // With the bitmap gone from disk, the path still held in the property leads nowhere and the
    // image must come from the keypad file.
    std::filesystem::remove(bitmap);
    // The tail is the flag plus the embedded bitmap. The flag reads 1 here, stored low byte first.
    const Bytes tail(bytes.end() - static_cast<long>(bitmapFile().size()) - 4, bytes.end());
    EXPECT_EQ(Bytes(tail.begin(), tail.begin() + 4), (Bytes{1, 0, 0, 0}));

    ASSERT_TRUE(open(bytes));
    ASSERT_TRUE(doc.GetModel().GetBackgroundImage());
    EXPECT_EQ(*doc.GetModel().GetBackgroundImage(), bitmapFile());
}

TEST_F(KeypadFileTest, olderSchemasReadWhatTheyHad) {
    fill(source);
    const auto bitmap = folder / "back.bmp";
    write(bitmap, bitmapFile());
    ASSERT_TRUE(source.GetModel().LoadBackgroundImage(bitmap));
    const Bytes bytes = save(source);

    // A schema 5 value box knew one font size only.
    Bytes five = bytes;
    setSchema(five, "CSymValue", 5);
    ASSERT_TRUE(open(five));
    // The file still holds the size 2 set by fill, yet schema 5 yields 0. The fallback of -1 tells
    // a stored 0 from a missing property. The background check that follows shows the reader still
    // ends up at the right offset after the box.
    EXPECT_EQ(doc.GetModel().GetChild(1)->Properties().GetInt(CSymValue::FontSize, -1), 0);
    EXPECT_TRUE(doc.GetModel().GetBackgroundImage());

    // Schema 4 files end with the components: no background is looked for.
    Bytes four = bytes;
    setSchema(four, "CMirButton", 4);
    setSchema(four, "CSymValue", 4);
    ASSERT_TRUE(open(four));
    EXPECT_EQ(doc.GetModel().ChildCount(), 2u);
    EXPECT_FALSE(doc.GetModel().GetBackgroundImage());
    EXPECT_EQ(doc.GetModel().GetChild(1)->Properties().GetInt(CSymValue::FontSize, -1), 0);
}

TEST_F(KeypadFileTest, aDamagedFileIsRefusedWithTheFrameworkMessageAndLeavesAnEmptyDocument) {
    fill(source);
    const auto bitmap = folder / "back.bmp";
    write(bitmap, bitmapFile());
    ASSERT_TRUE(source.GetModel().LoadBackgroundImage(bitmap));
    const Bytes good = save(source);

    Bytes unknownClass = good;
    const std::string text(good.begin(), good.end());
    // Offset 8 is the last letter, so the name becomes CSymValuX. Its length is unchanged and only
    // the class lookup can fail.
    unknownClass[text.find("CSymValue") + 8] = 'X';

    // The component count says three, the third naming the key read before:
    // the key would have two owners.
    Bytes twice = good;
    const size_t firstTag = text.find("\xFF\xFF\x06\x00\x0A\x00" "CMirButton");
    ASSERT_NE(firstTag, std::string::npos);
    // The count word sits directly before the first class tag, and its low byte goes from 2 to 3.
    twice[firstTag - 2] = 3;
    // The extra reference has to go after the last component and before the flag. Its value 2 is
    // the key's number in the archive, since the key's class took number 1.
    const size_t flag = good.size() - bitmapFile().size() - 4;
    twice.insert(twice.begin() + static_cast<long>(flag), {0x02, 0x00});

    std::vector<Bytes> damaged = {unknownClass, twice};
    // Adds every proper prefix of the good file, from zero bytes to one byte short, so a cut
    // inside any field must be refused.
    for (size_t length = 0; length < good.size(); ++length) damaged.emplace_back(good.begin(), good.begin() + static_cast<long>(length));
    for (const Bytes& bytes : damaged) {
        messages.clear();
        ASSERT_FALSE(open(bytes)) << bytes.size();
        ASSERT_EQ(messages.shown().size(), 1u) << bytes.size();
        EXPECT_EQ(messages.shown()[0].text, "Unexpected file format.");
        EXPECT_EQ(doc.GetModel().ChildCount(), 0u);
        EXPECT_FALSE(doc.GetModel().GetBackgroundImage());
        // The good file stores 2, so 16 shows that properties already read from a damaged file do
        // not linger.
        EXPECT_EQ(doc.GetModel().GetIntProperty(CMirKeyModel::NumColors), 16);
    }
}

// A disk that fills up part way through the new file (here a file-size limit
// of the process): the save fails with the framework's message and the
// keypad saved before is still there byte for byte, with nothing beside it.
TEST_F(KeypadFileTest, aSaveCutShortByTheDiskLeavesTheKeypadSavedBefore) {
    const auto target = folder / "saved.kbd";
    const Bytes before = save(source);
    fill(source);
    const auto bitmap = folder / "back.bmp";
    write(bitmap, bitmapFile());
    ASSERT_TRUE(source.GetModel().LoadBackgroundImage(bitmap));
    // The image is already held in memory. Removing its file leaves saved.kbd as the only name
    // expected in the listing at the end.
    std::filesystem::remove(bitmap);
    ASSERT_GT(save(source).size(), before.size() + 64);  // the new file is larger than the limit below
    // The size check above has just overwritten the target, so the small keypad is put back before
    // the save that must fail.
    write(target, before);

    messages.clear();
    BOOL saved = TRUE;
    {
        // The limit lasts only for this block. Sixteen bytes over the old size lets writing begin
        // but not finish.
        const testsupport::FileSizeLimit diskFull(before.size() + 16);
        ASSERT_TRUE(diskFull.active());
        saved = source.OnSaveDocument(target.string().c_str());
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(read(target), before);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Failed to save document.");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"saved.kbd"});
}

// The same cut-short save, whichever way the keypad was changed (a key placed
// through the model's commands, or only the document's own flag): it stays
// changed, so closing it still asks, and a later save that fits takes it.
TEST_F(KeypadFileTest, aSaveCutShortByTheDiskLeavesTheKeypadChanged) {
    struct Row {
        const char* edit;
        std::function<void(CMirKeyDoc&)> change;
    };
    const auto placeKey = [](CMirKeyDoc& into) {
        auto key = std::make_unique<CMirButton>();
        key->InitSymbol(48, 32);
        // The long label makes the file outgrow the limit of 16 extra bytes used below; a short
        // one might fit and the save would succeed.
        key->Properties().Set(CMirButton::Label, std::string(200, 'K'));
        std::vector<std::unique_ptr<diagram::CODComponent>> keys;
        keys.push_back(std::move(key));
        CMirKeyModel& model = into.GetModel();
        ASSERT_TRUE(model.Do(std::make_unique<diagram::CODInsertCommand>(&model, std::move(keys))));
    };
    const Row rows[] = {
        {"a key placed through the model", placeKey},
        {"the document's own flag", [this](CMirKeyDoc& into) {
             fill(into);
             // Clears the model's own mark, so that only the document's flag records the change.
             into.GetModel().SetModified(false);
             into.SetModifiedFlag(TRUE);
         }},
    };
    const auto target = folder / "saved.kbd";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.edit);
        CMirKeyDoc changed;
        ASSERT_TRUE(changed.OnNewDocument());
        ASSERT_TRUE(changed.OnSaveDocument(target.string().c_str()));
        const Bytes before = read(target);
        EXPECT_FALSE(changed.IsModified());
        row.change(changed);
        ASSERT_TRUE(changed.IsModified());

        messages.clear();
        BOOL saved = TRUE;
        {
            const testsupport::FileSizeLimit diskFull(before.size() + 16);
            ASSERT_TRUE(diskFull.active());
            saved = changed.OnSaveDocument(target.string().c_str());
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(read(target), before);
        EXPECT_TRUE(changed.IsModified()) << "a failed save forgot the change";
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, "Failed to save document.");
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"saved.kbd"});

        // The limit is gone by now, so the same document saves to the same path and only this
        // success clears the changed state.
        ASSERT_TRUE(changed.OnSaveDocument(target.string().c_str()));
        EXPECT_FALSE(changed.IsModified());
        EXPECT_GT(read(target).size(), before.size() + 16);
    }
}

TEST_F(KeypadFileTest, copiedSymbolsPasteAsOneUndoableStepWithFreshIdentifiers) {
    fill(source);
    CMirKeyModel& from = source.GetModel();
    for (diagram::CODComponent* component : from.AllComponents()) component->SetId(from.GetIdGenerator().NextId());
    const auto copy = diagram::StoreComponents({from.GetChild(0), from.GetChild(1)});

    CMirKeyModel& to = doc.GetModel();
    // Starting the target's numbering at 100 lets the check below recognise identifiers drawn from
    // this generator.
    to.GetIdGenerator().Reset(100);
    EXPECT_EQ(to.PasteComponents(copy), 2);
    ASSERT_EQ(to.ChildCount(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_STREQ(to.GetChild(i)->GetClassName(), from.GetChild(i)->GetClassName());
        EXPECT_EQ(to.GetChild(i)->Properties(), from.GetChild(i)->Properties());
        EXPECT_EQ(to.GetChild(i)->GetBounds(), from.GetChild(i)->GetBounds());
        EXPECT_GT(to.GetChild(i)->GetId(), 100u);
    }
    EXPECT_NE(to.GetChild(0)->GetId(), to.GetChild(1)->GetId());
    EXPECT_TRUE(dynamic_cast<CMirButton*>(to.GetChild(0))->GetIcon());
    // A single undo removes both components, which shows the paste was recorded as one step.
    to.Undo();
    EXPECT_EQ(to.ChildCount(), 0u);

    // A damaged copy pastes nothing.
    for (size_t length = 0; length < copy.size(); length += 7)
        EXPECT_EQ(to.PasteComponents(Bytes(copy.begin(), copy.begin() + static_cast<long>(length))), 0) << length;
    // The undo left the model empty, so a component kept from a partly readable copy would be
    // counted here.
    EXPECT_EQ(to.ChildCount(), 0u);
}

}  // namespace
