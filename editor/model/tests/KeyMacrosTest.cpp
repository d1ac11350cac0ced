/*
 * Tests the key macro lists of the editor model in memory, in the serialized archive form, in the
 * packed heap tables of a project and as display text. Most tests build a list with Key and
 * Action, run one operation and compare the key codes and opcodes left in it; an opcode is often
 * just a mark that shows which key or action survived. The packed table tests store a list, read
 * the raw bytes through win32 addresses and load them into fresh lists. Several fixtures set
 * process-wide state, such as the message box presenter or the macro host, and undo it when
 * destroyed, so their scope and declaration order matter.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "ModelTestSupport.h"
#include "afx/CMemFile.h"
#include "model/pages/PageData.h"
#include "model/fields/FieldKinds.h"
#include "model/fields/FieldRecVector.h"
#include "model/fields/FieldRecord.h"
#include "model/macros/KeyMacroTables.h"
#include "model/macros/PrimitiveFactory.h"
#include "model/macros/PrimitiveKinds.h"
#include "model/touch/TouchCellVector.h"
#include "model/macros/MacroHost.h"
#include "model/touch/TouchCellData.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace {

// Builds a packed action in a byte buffer and lets the factory decode it, so test actions take the
// same path as stored ones. The opcode lies at offset 0, the parameter byte count at offset 2, and
// the parameters follow the header. Action(79, {4, 0}) thus carries a count of 2.
CPrimitiveData* Action(SHORT opcode, std::vector<BYTE> parameters = {}) {
    std::vector<BYTE> record(ACTION_HEADER_SIZE);
    const WORD length = static_cast<WORD>(parameters.size());
    std::memcpy(record.data(), &opcode, 2);
    std::memcpy(record.data() + 2, &length, 2);
    record.insert(record.end(), parameters.begin(), parameters.end());
    return CPrimitiveFactory::CreateFromRecord(reinterpret_cast<const sACTION*>(record.data()));
}

// The caller gets a bare pointer and normally hands it on to a list's Append. The event type must
// be one that has a primitive list (2, 5, 6 or 8), because GetPrimitiveList gives null for others,
// such as 3. Each action gets the same two parameter bytes {1, 0}; tests that need different ones
// call Action directly.
CMacroKeyData* Key(WORD code, std::initializer_list<std::pair<int, SHORT>> actions = {}) {
    auto* key = new CMacroKeyData(code);
    for (auto [eventType, opcode] : actions) key->GetPrimitiveList(eventType)->Append(Action(opcode, {1, 0}));
    return key;
}

// Returns the codes in list order, so comparisons also check the order of the keys.
std::vector<WORD> Codes(const CMacroKeyDataVector& list) {
    std::vector<WORD> codes;
    for (const CMacroKeyData* key : list.Keys()) codes.push_back(key->GetKeyCode());
    return codes;
}

// Collects the message boxes shown while it lives.
class ShownMessages {
public:
    // The presenter answers IDOK at once, so no test waits for a user. It captures this, so the
    // object must stay at its address while installed.
    ShownMessages() {
        previous_ = win32::setMessageBoxPresenter([this](const win32::MessageBoxRequest& request) {
            texts.push_back(request.text);
            return IDOK;
        });
    }
    // Puts the earlier presenter back before texts is destroyed, since the installed lambda writes
    // to it.
    ~ShownMessages() { win32::setMessageBoxPresenter(previous_); }
    std::vector<std::string> texts;

private:
    win32::MessageBoxPresenter previous_;
};

// A project with a trigger table of the given user-key numbers.
class TriggerProject {
public:
    // Lays out the trigger table by hand: records of 61 bytes with the user-key number as a WORD
    // at offset 18, and an 8-byte head holding the record count and the address of the records.
    // The number of the second trigger is therefore at byte 61 + 18 = 79.
    explicit TriggerProject(const std::vector<WORD>& numbers) : image_(env_.document) {
        // At least one record is allocated, so an empty number list still gives a real block,
        // while the head then says 0 records.
        records_ = win32::heapCalloc(std::max<std::size_t>(1, numbers.size()) * 61);
        auto bytes = win32::resolve(records_);
        for (std::size_t i = 0; i < numbers.size(); ++i) std::memcpy(bytes.data() + 61 * i + 18, &numbers[i], 2);
        head_ = win32::heapCalloc(8);
        const DWORD head[2] = {static_cast<DWORD>(numbers.size()), records_};
        std::memcpy(win32::resolve(head_).data(), head, sizeof head);
        image_.Project().triggers = head_;
    }
    ~TriggerProject() {
        // The project's address is cleared before the blocks are freed, so the image, which is
        // destroyed later, holds no address of freed memory.
        image_.Project().triggers = 0;
        win32::heapFree(head_);
        win32::heapFree(records_);
    }
    std::vector<WORD> Numbers() { return model::TriggerKeyNumbers(&image_.Project()); }
    sPROJECT& Project() { return image_.Project(); }

private:
    // Must come before image_, which is constructed from env_.document, and is destroyed after it.
    ModelEnvironment env_;
    TestImage image_;
    VADDR head_ = 0, records_ = 0;
};

// Stands in for the document side of the macro code: it notes the codes of removed keys and
// answers which touch keys a page has.
struct RecordingHost : model::MacroHost {
    void ChunkRemoved(model::PavimoDocServices*, CDataChunk& chunk) override {
        // The cast holds only if the reported chunk is a key. The deletion test relies on this: an
        // action removed from a surviving key leaves no entry here.
        removed.push_back(static_cast<CMacroKeyData&>(chunk).GetKeyCode());
    }
    bool PageHasTouchKey(const CPageData& page, WORD code) const override {
        // Page 2 with touch key 0x201 is the one combination that counts as present.
        return page.GetPageNumber() == 2 && code == 0x201;
    }
    std::vector<WORD> removed;
};

// Makes a host current for one scope. The destructor sets null rather than an earlier host, so
// these must not be nested, and the host has to be declared first so that it outlives the
// installation.
class InstalledHost {
public:
    explicit InstalledHost(model::MacroHost& host) { model::SetCurrentMacroHost(&host); }
    ~InstalledHost() { model::SetCurrentMacroHost(nullptr); }
};

// With TRUE as second argument FindKey may create a missing key, but does so for power-up code 253
// and not for key 5. The new key has empty lists for event types 2, 6, 5 and 8, and a second call
// returns the same object, so the list still holds one key.
TEST(KeyMacroList, PowerUpKeyIsCreatedOnceAndOtherKeysNever) {
    CMacroKeyDataVector list;
    CMacroKeyData* powerUp = list.FindKey(253, TRUE);
    ASSERT_NE(powerUp, nullptr);
    EXPECT_EQ(powerUp->GetKeyCode(), 253);
    for (int type : {2, 6, 5, 8}) {
        ASSERT_NE(powerUp->GetPrimitiveList(type), nullptr);
        EXPECT_TRUE(powerUp->GetPrimitiveList(type)->IsEmpty());
        EXPECT_EQ(powerUp->GetPrimitiveList(type)->GetEventType(), type);
    }
    EXPECT_EQ(powerUp->GetPrimitiveList(3), nullptr);
    EXPECT_EQ(list.FindKey(253, TRUE), powerUp);
    EXPECT_EQ(list.FindKey(5, TRUE), nullptr);
    EXPECT_EQ(list.Keys().size(), 1u);
}

TEST(KeyMacroList, KeyNamesAndTreeImages) {
    // Function keys map to images by a fixed offset of 51: 33 gives 84 and 68 gives 119. For the
    // digits it is 116: code 9 is "0" with image 125, code 18 is "9" with image 134. Code 70 has
    // neither name nor image, while touch key 0x201 has no name but does have an image.
    const struct {
        WORD code;
        const char* name;
        int image;
    } cases[] = {
        {33, "F 1", 84}, {68, "F 36", 119}, {5, "ENTER", 122}, {101, "Question", 149}, {70, "", 0},
        {9, "0", 125},   {10, "1", 126},    {18, "9", 134},    {3, "v", 144},         {0x201, "", 18},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CMacroKeyData(c.code).GetKeyName(), c.name) << c.code;
        EXPECT_EQ(GetKeyImage(c.code), c.image) << c.code;
    }
    // The mapping between event types and images has to work in both directions for these four
    // types; type 3, which has no list, gives image 0.
    for (auto [type, image] : {std::pair{2, 17}, {6, 18}, {5, 19}, {8, 25}}) {
        EXPECT_EQ(GetEventTypeImage(type), image);
        EXPECT_EQ(GetImageEventType(image), type);
    }
    EXPECT_EQ(GetEventTypeImage(3), 0);
    EXPECT_EQ(GetNodeImage(24), 72);
    EXPECT_EQ(GetNodeImage(25), 76);
}

TEST(KeyMacroList, NextUserKeyNumber) {
    // A user key's number is its code less 0x200. With 0x201, 0x203 and 0x204 the gap at 2 is
    // filled. In the last case the three keys, two of them panel keys, are not fewer than the
    // highest number 2, so the result is 2 + 1 = 3 although number 1 is free.
    const struct {
        std::vector<WORD> codes;
        int next;
    } cases[] = {
        {{}, 1},
        {{0x201, 0x202, 0x203}, 4},
        {{0x201, 0x203, 0x204}, 2},
        {{5, 0x201, 0x204}, 2},
        {{5, 7, 0x202}, 3},  // as many keys as the highest number
    };
    for (const auto& c : cases) {
        CMacroKeyDataVector list;
        for (WORD code : c.codes) list.Append(Key(code));
        EXPECT_EQ(list.GetNextUserKeyCode(), c.next);
    }
}

TEST(KeyMacroList, CopyingPanelKeysByMode) {
    CMacroKeyDataVector source;
    source.Append(Key(5, {{2, 99}}));
    source.Append(Key(7, {{6, 1}}));
    source.Append(Key(0x201, {{2, 2}}));  // touch keys are not copied

    // The same source serves the three modes, so copying must leave it unchanged. Key 5 is in both
    // lists: skip keeps the target's opcode 88, overwrite takes 99 from the source, and append
    // keeps both keys side by side. Key 7 is new to the target and arrives in each mode.
    for (int mode : {COPY_KEYS_SKIP, COPY_KEYS_OVERWRITE, COPY_KEYS_APPEND}) {
        CMacroKeyDataVector target;
        target.Append(Key(5, {{2, 88}}));
        EXPECT_TRUE(source.HasPanelKeyOf(target));
        target.CopyKeysFrom(source, mode, 3, -1);
        if (mode == COPY_KEYS_APPEND) {
            EXPECT_EQ(Codes(target), (std::vector<WORD>{5, 5, 7}));
            continue;
        }
        EXPECT_EQ(Codes(target), (std::vector<WORD>{5, 7})) << mode;
        const SHORT kept = target.Keys()[0]->GetPrimitiveList(2)->Primitives()[0]->GetOpcode();
        EXPECT_EQ(kept, mode == COPY_KEYS_SKIP ? 88 : 99) << mode;
    }
    CMacroKeyDataVector touchOnly;
    touchOnly.Append(Key(0x201));
    // Both lists hold 0x201, yet the answer is FALSE, because touch keys do not count as shared
    // panel keys.
    EXPECT_FALSE(touchOnly.HasPanelKeyOf(source));
}

TEST(KeyMacroList, TouchKeysFollowTheirTriggers) {
    // Triggers carry 3, 1 and 7; the key of trigger 5 has no trigger left.
    TriggerProject project({3, 1, 7});
    // The opcodes 1, 3 and 5 repeat the old key numbers, so a key can be recognized after its code
    // has changed.
    CMacroKeyDataVector list;
    list.Append(Key(0x201, {{2, 1}}));
    list.Append(Key(0x203, {{2, 3}}));
    list.Append(Key(0x205, {{2, 5}}));
    ShownMessages shown;
    // Triggers are renumbered by position, 3, 1, 7 becoming 1, 2, 3, and each key follows its
    // trigger. The old numbers must be told apart from the new ones: changing 3 to 1 and then 1 to
    // 2 in place would move the same key twice. Keys keep their places in the list, which is why
    // 0x202 now comes first.
    EXPECT_TRUE(list.CompactTouchKeys());
    EXPECT_EQ(project.Numbers(), (std::vector<WORD>{1, 2, 3}));
    // The key of old number 3 is now 1, that of old number 1 is now 2.
    ASSERT_EQ(Codes(list), (std::vector<WORD>{0x202, 0x201}));
    EXPECT_EQ(list.FindKey(0x201, FALSE)->GetPrimitiveList(2)->Primitives()[0]->GetOpcode(), 3);
    EXPECT_EQ(list.FindKey(0x202, FALSE)->GetPrimitiveList(2)->Primitives()[0]->GetOpcode(), 1);
    // A second run finds the numbers already compact and reports no change.
    EXPECT_FALSE(list.CompactTouchKeys());
    EXPECT_TRUE(shown.texts.empty());
}

TEST(KeyMacroList, TriggersBeyondTheLimitKeepTheirNumbers) {
    // The limit is 254 numbers. With 254 triggers numbered 2 to 255, each moves down by one and
    // the last becomes 254. With 255 triggers the last one is past the limit, so it keeps number
    // 256, its key keeps code 0x300, and one message is shown.
    for (int triggers : {254, 255}) {
        std::vector<WORD> numbers;
        for (int i = 0; i < triggers; ++i) numbers.push_back(static_cast<WORD>(i + 2));
        TriggerProject project(numbers);
        CMacroKeyDataVector list;
        list.Append(Key(static_cast<WORD>(0x200 + triggers + 1)));  // the last trigger's key
        ShownMessages shown;
        EXPECT_TRUE(list.CompactTouchKeys());
        const auto after = project.Numbers();
        EXPECT_EQ(after[253], 254);
        if (triggers == 254) {
            EXPECT_TRUE(shown.texts.empty());
            EXPECT_EQ(Codes(list), (std::vector<WORD>{0x200 + 254}));
        } else {
            EXPECT_EQ(shown.texts, (std::vector<std::string>{"Touch Key Limit Exceeded !!"}));
            EXPECT_EQ(after[254], 256);
            EXPECT_EQ(Codes(list), (std::vector<WORD>{0x200 + 256}));
        }
    }
}

TEST(KeyMacroList, InvalidKeysLeaveTheListAndTheDocumentIsTold) {
    RecordingHost host;
    InstalledHost installed(host);
    CMacroKeyDataVector list;
    list.Append(Key(5, {{2, 1}, {6, 2}}));
    list.Append(Key(6, {{2, 1}}));
    // One action of key 5 and the whole of key 6 are marked, to check that deletion works on both
    // levels: key 5 stays with its release list emptied, key 6 goes.
    list.Keys()[0]->GetPrimitiveList(6)->Primitives()[0]->SetValid(FALSE);
    list.Keys()[1]->SetValid(FALSE);
    list.DeleteInvalid(nullptr);
    EXPECT_EQ(Codes(list), (std::vector<WORD>{5}));
    EXPECT_EQ(host.removed, (std::vector<WORD>{6}));
    EXPECT_TRUE(list.Keys()[0]->GetPrimitiveList(6)->IsEmpty());
    EXPECT_EQ(list.Keys()[0]->GetPrimitiveList(2)->GetCount(), 1);
}

TEST(KeyMacroList, ArchiveRoundTrip) {
    CMacroKeyDataVector list;
    list.SetContext(3);
    list.SetTableId(0x8003);
    list.Append(Key(5, {{2, 79}, {8, 1}}));
    list.Append(Key(0x201, {{6, 99}}));
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        list.Serialize(ar);
        // Close flushes the archive's buffer into the memory file, so the length read afterwards
        // covers the whole list.
        ar.Close();
    }
    // The length is read before Detach, because the file gives up its buffer there. From then on
    // the buffer belongs to the test, which copies it and frees it.
    const DWORD length = file.GetLength();
    BYTE* buffer = file.Detach();
    std::vector<BYTE> bytes(buffer, buffer + length);
    std::free(buffer);
    // Pins the start of the stored format. After two leading bytes come context 3, table id 0x8003
    // and key count 2, low byte first.
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 16),
              (std::vector<BYTE>{0, 1, 3, 0, 0, 0, 3, 0x80, 0, 0, 2, 0, 0, 0, 0, 1}));

    CMacroKeyDataVector loaded;
    {
        // The file reads directly from bytes, which must outlive it.
        CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&in, CArchive::load);
        loaded.Serialize(ar);
    }
    EXPECT_EQ(loaded.GetContext(), 3);
    EXPECT_EQ(loaded.GetTableId(), 0x8003);
    ASSERT_EQ(Codes(loaded), (std::vector<WORD>{5, 0x201}));
    EXPECT_EQ(loaded.Keys()[0]->GetPrimitiveList(8)->Primitives()[0]->GetOpcode(), 1);
    EXPECT_EQ(loaded.Keys()[0]->GetPrimitiveList(8)->GetEventType(), 8);
    EXPECT_EQ(loaded.Keys()[1]->GetPrimitiveList(6)->Primitives()[0]->GetOpcode(), 99);

    // Cuts the data at every third length from 0 upward. Each shortened list must end in a
    // CArchiveException rather than load quietly, and the partly filled list is then destroyed.
    for (std::size_t cut = 0; cut < bytes.size(); cut += 3) {
        CMacroKeyDataVector partial;
        CMemFile in(bytes.data(), static_cast<UINT>(cut));
        try {
            CArchive ar(&in, CArchive::load);
            partial.Serialize(ar);
            ADD_FAILURE() << "read a list cut at " << cut;
        } catch (CArchiveException* e) {
            // MFC exceptions are thrown by pointer and release themselves through Delete.
            e->Delete();
        }
    }
}

// A touch object that starts the key macro it is given (none for null).
class KeyTouchObject : public CTouchCellData {
public:
    explicit KeyTouchObject(CMacroKeyData* key) : key_(key) {}
    sTOUCHREC& GetTouchRecord() override { return record_; }
    BYTE KindCode() const override { return 0; }
    // Lends the key and keeps ownership, so a caller that wants to store it must make a copy.
    CMacroKeyData* GetKeyMacro() override { return key_.get(); }

private:
    sTOUCHREC record_{};
    std::unique_ptr<CMacroKeyData> key_;
};

TEST(KeyMacroList, TouchObjectKeysAreAppendedAsCopies) {
    ModelEnvironment environment;
    // Mixes the entries that have to be skipped (a touch object without a macro, a page object of
    // another type and a null pointer) with two that do carry a key.
    CTouchCellVector objects;
    auto* withKey = new KeyTouchObject(Key(0x203, {{2, 79}, {6, 1}}));
    objects.push_back(withKey);
    objects.push_back(new KeyTouchObject(nullptr));
    objects.push_back(new TestObject(3, 1));  // a page object that is no touch object
    objects.push_back(nullptr);
    objects.push_back(new KeyTouchObject(Key(0x201)));

    CMacroKeyDataVector list;
    list.Append(Key(5));
    list.AppendTouchObjectKeys(objects);
    ASSERT_EQ(Codes(list), (std::vector<WORD>{5, 0x203, 0x201}));
    CMacroKeyData* copy = list.Keys()[1];
    EXPECT_NE(copy, withKey->GetKeyMacro());
    ASSERT_EQ(copy->GetPrimitiveList(2)->GetCount(), 1);
    EXPECT_EQ(copy->GetPrimitiveList(2)->Primitives()[0]->GetOpcode(), 79);
    // The actions must be copied as well as the key; a shared primitive would tie the list to the
    // touch object's own macro.
    EXPECT_NE(copy->GetPrimitiveList(2)->Primitives()[0], withKey->GetKeyMacro()->GetPrimitiveList(2)->Primitives()[0]);
    EXPECT_EQ(copy->GetPrimitiveList(6)->Primitives()[0]->GetOpcode(), 1);
    EXPECT_EQ(withKey->GetKeyMacro()->GetPrimitiveList(2)->GetCount(), 1);  // the object keeps its own
}

TEST(KeyMacroList, SelectFieldActionsFollowTheirFieldsWhenTheListIsSorted) {
    ModelEnvironment env;
    // Keeps the fields alive and in creation order, while fields holds plain pointers that get
    // sorted. Comparing the two shows where each field went.
    std::vector<std::unique_ptr<CNumericField>> owned;
    CFieldRecVector fields;
    for (BYTE row : {3, 1, 2}) {
        tagFIELDREC record{};
        record.row = row;
        record.width = 4;
        record.height = 1;
        record.display.numerator = record.display.denominator = 1;
        owned.push_back(std::make_unique<CNumericField>());
        owned.back()->Init();
        owned.back()->LoadFromPageRecord(&record, nullptr, nullptr);
        fields.push_back(owned.back().get());
    }
    CMacroKeyDataVector list;
    // Fields 1 (row 3), 3 (row 2), none, and one past the list.
    list.Append(Key(5));
    for (SHORT number : {1, 3, 0, 5}) {
        // The cast relies on this command id producing a CPrimitiveGotoField.
        auto* select = static_cast<CPrimitiveGotoField*>(CPrimitiveFactory::CreateByCommandId(32876));
        select->SetFieldNumber(number);
        list.Keys()[0]->GetPrimitiveList(2)->Append(select);
    }
    // Sorts the fields by row and rewrites the 1-based numbers to match. Rows 3, 1, 2 become 1, 2,
    // 3, so old field 1 (row 3) is now 3 and old field 3 (row 2) is now 2. Number 0 and number 5,
    // which lies past the three fields, stay as they are.
    list.RenumberFieldReferences(fields);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0], owned[1].get());
    EXPECT_EQ(fields[2], owned[0].get());
    std::vector<int> numbers;
    for (CPrimitiveData* p : list.Keys()[0]->GetPrimitiveList(2)->Primitives())
        numbers.push_back(static_cast<CPrimitiveGotoField*>(p)->GetFieldNumber());
    EXPECT_EQ(numbers, (std::vector<int>{3, 2, 0, 5}));
}

// ---- Packed tables ----

std::vector<BYTE> BlockBytes(VADDR block) {
    auto bytes = win32::resolve(block);
    WORD length = 0;
    std::memcpy(&length, bytes.data(), 2);
    return std::vector<BYTE>(bytes.begin(), bytes.begin() + 2 + length);
}

// Owns one packed table for a scope. References from Table and KeyRecord point into its heap
// blocks and end with it.
struct StoredTable {
    explicit StoredTable(const CMacroKeyDataVector& list) : address(StoreKeyMacroTable(list)) {}
    ~StoredTable() { FreeKeyMacroTable(&address); }
    const sKEYMACROTABLE& Table() const { return *win32::resolveAs<sKEYMACROTABLE>(address); }
    const sKEYMACROKEY& KeyRecord(int i) const {
        VADDR key = 0;
        // The keys block is an array of 4-byte addresses, one per key. The index is not checked,
        // so it must be below keyCount.
        std::memcpy(&key, win32::resolve(Table().keys).data() + 4 * i, 4);
        return *win32::resolveAs<sKEYMACROKEY>(key);
    }
    VADDR address;
};

TEST(KeyMacroTable, OneKeyWithOneGoToPage) {
    // Counted before the inner scope, so the check after it shows that freeing the table also
    // releases its key records and action blocks.
    const std::size_t blocksBefore = win32::liveBlockCount();
    {
        CMacroKeyDataVector list;
        list.SetTableId(0x8002);
        auto* key = new CMacroKeyData(33);
        key->GetPrimitiveList(2)->Append(Action(79, {4, 0}));
        list.Append(key);
        StoredTable stored(list);
        ASSERT_NE(stored.address, 0u);
        EXPECT_EQ(stored.Table().tableId, 0x8002);
        EXPECT_EQ(stored.Table().keyCount, 1);
        const sKEYMACROKEY& record = stored.KeyRecord(0);
        EXPECT_EQ(record.keyCode, 33);
        // The slot is the event type less one: type 2 goes to slot 1, and the other slots stay 0.
        for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(record.blocks[slot] != 0, slot == 1) << slot;
        // Read as WORDs, low byte first: length 12, event type 2, block number 1, action count 1,
        // then the action with opcode 79, parameter length 2 and page 4.
        EXPECT_EQ(BlockBytes(record.blocks[1]), (std::vector<BYTE>{12, 0, 2, 0, 1, 0, 1, 0, 79, 0, 2, 0, 4, 0}));
    }
    EXPECT_EQ(win32::liveBlockCount(), blocksBefore);
}

TEST(KeyMacroTable, BlocksAreNumberedAcrossTheTable) {
    CMacroKeyDataVector list;
    list.Append(Key(33, {{2, 1}, {6, 2}}));
    // The release action is added before the press action, yet the numbers below follow the slot
    // order and run on from the first key.
    list.Append(Key(34, {{6, 3}, {2, 4}, {8, 1}}));
    StoredTable stored(list);
    // Byte 4 is the low byte of the block number, which is enough for these small values.
    auto number = [](VADDR block) { return BlockBytes(block)[4]; };
    const sKEYMACROKEY& first = stored.KeyRecord(0);
    const sKEYMACROKEY& second = stored.KeyRecord(1);
    EXPECT_EQ(number(first.blocks[1]), 1);   // pressed
    EXPECT_EQ(number(first.blocks[5]), 2);   // released
    EXPECT_EQ(number(second.blocks[1]), 3);
    EXPECT_EQ(number(second.blocks[5]), 4);
    EXPECT_EQ(number(second.blocks[7]), 5);  // power up

    CMacroKeyDataVector loaded;
    EXPECT_TRUE(loaded.LoadFromRecord(stored.Table(), nullptr));
    ASSERT_EQ(Codes(loaded), (std::vector<WORD>{33, 34}));
    EXPECT_EQ(loaded.Keys()[1]->GetPrimitiveList(6)->Primitives()[0]->GetOpcode(), 3);
    // Loading keeps the stored block number instead of counting afresh.
    EXPECT_EQ(loaded.Keys()[1]->GetPrimitiveList(6)->GetBlockNumber(), 4);
}

TEST(KeyMacroTable, SystemTableSplitsPanelKeysAndTriggerKeys) {
    TriggerProject project({1, 2});
    CMacroKeyDataVector system;
    system.SetTableId(KEYMACRO_TABLE_SYSTEM);
    system.Append(Key(5, {{2, 1}}));
    system.Append(Key(0x201, {{2, 2}}));
    system.Append(Key(0x203, {{2, 3}}));  // no trigger 3: dropped
    StoredTable stored(system);

    CMacroKeyDataVector panelKeys, touchKeys;
    // Without a page, LoadFromRecord takes the panel key and leaves out the touch keys.
    // LoadTouchKeysFromRecord takes the opposite part, limited to numbers that a trigger of the
    // current project carries. Dropped keys do not make either load fail.
    EXPECT_TRUE(panelKeys.LoadFromRecord(stored.Table(), nullptr));
    EXPECT_TRUE(touchKeys.LoadTouchKeysFromRecord(stored.Table()));
    EXPECT_EQ(Codes(panelKeys), (std::vector<WORD>{5}));
    EXPECT_EQ(Codes(touchKeys), (std::vector<WORD>{0x201}));
}

TEST(KeyMacroTable, TouchKeysOfAPageNeedTheirTouchObject) {
    RecordingHost host;
    InstalledHost installed(host);
    CMacroKeyDataVector list;
    list.SetTableId(0x8002);
    list.Append(Key(0x201, {{2, 1}}));
    list.Append(Key(0x202, {{2, 1}}));
    StoredTable stored(list);
    CPageData page(2);
    CMacroKeyDataVector onPage, noPage;
    // The same table is loaded with and without a page. The host confirms 0x201 for page 2 and
    // rejects 0x202; without a page both touch keys are dropped, and both loads still succeed.
    EXPECT_TRUE(onPage.LoadFromRecord(stored.Table(), &page));
    EXPECT_TRUE(noPage.LoadFromRecord(stored.Table(), nullptr));
    EXPECT_EQ(Codes(onPage), (std::vector<WORD>{0x201}));
    EXPECT_TRUE(noPage.Keys().empty());
}

TEST(KeyMacroTable, DamagedBlocksLoadAsErrors) {
    CMacroKeyDataVector list;
    list.Append(Key(33, {{2, 79}}));
    list.Append(Key(34, {{2, 1}}));
    StoredTable stored(list);
    // This view points into the stored table itself, so writing to it changes what the next load
    // reads.
    auto block = win32::resolve(stored.KeyRecord(0).blocks[1]);
    const std::vector<BYTE> original(block.begin(), block.end());
    struct Case {
        const char* what;
        std::size_t at;
        BYTE value;
    };
    // Each case changes one byte of the sound block. Offset 0 raises the block length from 12 to
    // 240, offset 10 raises the parameter length from 2 to 64, and offset 6 claims 3 actions where
    // there is 1.
    for (const Case& c : {Case{"length past block", 0, 0xF0}, Case{"record past length", 10, 0x40},
                          Case{"count past records", 6, 3}}) {
        // Starts each case from the intact bytes, so that only one damage is present at a time.
        std::copy(original.begin(), original.end(), block.begin());
        block[c.at] = c.value;
        CMacroKeyDataVector loaded;
        EXPECT_FALSE(loaded.LoadFromRecord(stored.Table(), nullptr)) << c.what;
        // The intact key still loads.
        EXPECT_NE(loaded.FindKey(34, FALSE), nullptr) << c.what;
    }
    // The block is whole again before StoredTable frees the table at the end of the scope.
    std::copy(original.begin(), original.end(), block.begin());
}

TEST(KeyMacroTable, ProjectArrayIsBuiltFoundAndFreed) {
    ModelEnvironment env;
    TestImage image(env.document);
    sPROJECT& project = image.Project();
    // Taken after the image is set up, so its own blocks do not enter the comparison at the end.
    const std::size_t blocksBefore = win32::liveBlockCount();
    CMacroKeyDataVector allPages, empty, system;
    allPages.SetTableId(KEYMACRO_TABLE_ALL_PAGES);
    allPages.Append(Key(33, {{2, 1}}));
    empty.SetTableId(KEYMACRO_TABLE_DATA_ENTRY);
    system.SetTableId(KEYMACRO_TABLE_SYSTEM);
    system.Append(Key(253));
    // Added by hand rather than through Key, which would attach two parameter bytes to the action.
    system.Keys()[0]->GetPrimitiveList(8)->Append(Action(2));
    ASSERT_TRUE(StoreKeyMacroTables(project, {&allPages, &empty, &system}));
    // The empty data entry table is left out, so three lists give two entries. The unary plus
    // passes a value, so EXPECT_EQ does not bind a reference to the record's field.
    EXPECT_EQ(+project.keyMacroTableCount, 2);
    auto array = win32::resolve(project.keyMacroTables);
    EXPECT_EQ(array[0], 0x4D);
    EXPECT_EQ(array[1], 0x4C);
    EXPECT_EQ(FindKeyMacroTable(KEYMACRO_TABLE_SYSTEM, array, project.keyMacroTableCount), 1);
    EXPECT_EQ(FindKeyMacroTable(KEYMACRO_TABLE_DATA_ENTRY, array, project.keyMacroTableCount), -1);
    // An empty array gives -1 even though the count passed says 2.
    EXPECT_EQ(FindKeyMacroTable(KEYMACRO_TABLE_SYSTEM, {}, 2), -1);
    ASSERT_NE(GetKeyMacroTable(project, 1), nullptr);

    std::string text;
    VADDR block = 0;
    {
        VADDR key = 0;
        std::memcpy(&key, win32::resolve(GetKeyMacroTable(project, 1)->keys).data(), 4);
        // Slot 7 belongs to event type 8, where the action was added.
        block = win32::resolveAs<sKEYMACROKEY>(key)->blocks[7];
    }
    EXPECT_TRUE(DescribeBlockAction(0, block, text));
    EXPECT_EQ(text, "Go to previous page");
    // Actions are indexed from 0, and the block holds one, so index 1 has no description.
    EXPECT_FALSE(DescribeBlockAction(1, block, text));

    FreeKeyMacroTables(project);
    EXPECT_EQ(+project.keyMacroTableCount, 0);
    // Freeing also clears the count and the address, so the project no longer refers to the freed
    // blocks.
    EXPECT_EQ(+project.keyMacroTables, 0u);
    EXPECT_EQ(win32::liveBlockCount(), blocksBefore);
}

TEST(KeyMacroTable, TitlesOfTables) {
    // Page tables have 0x8000 added to the page number, so 0x8003 is page 3. Not each title ends
    // in "macros": id 7 gives "Time and Date".
    const std::pair<int, const char*> cases[] = {
        {0x8003, "Page 3 macros"}, {1, "Data Entry Mode macros"}, {2, "Command Menu macros"},
        {8, "Alarm Mode macros"}, {9, "Event List macros"},        {10, "All pages macros"},
        {11, "System level macros"}, {7, "Time and Date"},
    };
    for (auto [id, title] : cases) EXPECT_EQ(GetKeyMacroTableTitle(id), title);
}

TEST(MacroText, EscapesBothWays) {
    // The converter sees A, \x41, \066, an escaped backslash, \0 and B. The three-digit form is
    // decimal, so \066 is 66, the letter B, and the zero from \0 leaves no character in the
    // result.
    std::string text = "A\\x41\\066\\\\\\0B";
    ConvertMacroText(1, text);
    EXPECT_EQ(text, "AAB\\B");
    // Edge cases: \x without hex digits and a backslash at the end vanish, and an unknown escape
    // keeps its letter. \300 wraps to a byte, 300 - 256 = 44 or 0x2C. At most two hex digits are
    // read, so \x4a1 is J followed by 1.
    const std::pair<std::string, std::string> toBytes[] = {
        {"\\xZ", "Z"}, {"\\q", "q"}, {"\\300", std::string(1, '\x2C')}, {"end\\", "end"}, {"\\x4a1", "J1"},
    };
    for (const auto& [in, out] : toBytes) {
        std::string t = in;
        ConvertMacroText(1, t);
        EXPECT_EQ(t, out) << in;
    }
    std::string longText(100, 'x');
    ConvertMacroText(1, longText);
    // Converted text is cut to 60 characters.
    EXPECT_EQ(longText.size(), 60u);

    std::string bytes = "\r\\a\xE9";
    // Mode 0 goes the other way: control and high bytes become decimal escapes, 0x0D as \13 and
    // 0xE9 as \233, and a backslash is doubled.
    ConvertMacroText(0, bytes);
    EXPECT_EQ(bytes, "\\13\\\\a\\233");
}

TEST(MacroText, PackedActionTexts) {
    // The texts show the parameter layouts: opcode 105 has the page first and the recipe set
    // second, 149 reads its byte as signed, so 0xFF is -1, and 81 holds row, column and text
    // length before the characters. The null cases include a text length of 9 with only one
    // character behind it and a page number of one byte instead of two.
    const struct {
        SHORT opcode;
        std::vector<BYTE> parameters;
        const char* text;  // null: no text
    } cases[] = {
        {99, {5}, "Wait for a 5 1/10 of a second"},
        {79, {3, 0}, "Go to page 3"},
        {92, {7}, "LED 7 On"},
        {90, {2, 4, 0, 0, 2}, "Attribute highlight at R 2 : C 4"},
        {105, {4, 0, 9, 0}, "Download recipe set 9 on page 4"},
        {148, {1, 0, 2, 0}, "Recipe menu (menu, recipe): 1, 2"},
        {149, {0xFF}, "Scroll recipe menu for step: -1"},
        {161, {0x10, 0, 0, 0}, "Display Object # 16"},
        {175, {0x11, 0, 0, 0}, "Select Data entry Field via Object ID # 17"},
        {81, {1, 2, 3, 'a', 'b', 'c'}, "Display text \"abc\" at R 1 : C 2"},
        {121, std::vector<BYTE>(115), "Toggle relay"},
        {88, {}, "Return to initial page"},
        {176, std::vector<BYTE>(222), nullptr},
        {81, {1, 2, 9, 'a'}, nullptr},  // text length past the parameters
        {79, {3}, nullptr},             // too short
        {109, {1, 0}, nullptr},         // no such report
        {8, {}, nullptr},
    };
    for (const auto& c : cases) {
        std::string text;
        // The byte count goes along with the pointer, which lets the function refuse parameters
        // that are too short. An action without parameters passes null and 0.
        const bool described = DescribePackedAction(text, c.opcode, static_cast<WORD>(c.parameters.size()),
                                                    c.parameters.empty() ? nullptr : c.parameters.data());
        EXPECT_EQ(described, c.text != nullptr) << c.opcode;
        if (c.text) {
            EXPECT_EQ(text, c.text) << c.opcode;
        }
    }
}

}  // namespace
