// Key and page macro sets: the image form the encoder writes (key directory,
// event lists, list table, the brackets around runs of field commands) and
// the project macro table the decoder rebuilds from it.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Image.h"
#include "MacroSets.h"
#include "PageFixtures.h"
#include "ProjectFields.h"
#include "StringFolder.h"
#include "sKEYMACRO.h"
#include "win32/memory.h"

namespace savegettest {
namespace {

using saveget::writeField;

constexpr DWORD kAddress = 5;  // the field stub's address length

// The params hold only the bytes behind a command's code and size words, so the size is derived
// from the vector and never stored twice. The defaulted comparison lets a test compare whole
// action vectors in one check.
struct Action {
    WORD code;
    std::vector<BYTE> params;
    bool operator==(const Action&) const = default;
};
// The event runs from 1 to 8, since it picks the slot event - 1 among a key's eight block
// pointers. The number is the list's 1-based place in its set's list table.
struct List {
    BYTE event;
    WORD number;
    std::vector<Action> actions;
};
// A code that fits one byte gets a three-byte entry in the image's key directory; a larger one
// such as 0x205 goes into the extended part behind the plain entries.
struct Key {
    WORD code;
    std::vector<List> lists;
};
// Global sets are numbered from 1 and land in directory entry number - 1, so set 11 is entry 10.
// Page sets carry 0x8000 plus the 1-based page number and start at entry 14, so 0x8002 is entry
// 15.
struct Set {
    WORD number;
    std::vector<Key> keys;
};

// The tests treat the first 111 bytes as the field record and whatever follows as the command's
// own values. The default of 115 leaves four zero bytes behind the record, 123 leaves twelve, and
// 222 has room for a second record.
std::vector<BYTE> fieldParams(BYTE sizeClass, BYTE displayKind, size_t size = 115) {
    FieldBytes f = DataField(0, 0, 4, sizeClass, 3, 0x20);
    f[6] = displayKind;
    std::vector<BYTE> params(f.begin(), f.end());
    params.resize(size, 0);
    return params;
}

class MacroSetTest : public ::testing::Test {
protected:
    // Two pages are needed because tests use page sets 0x8001 and 0x8002. Tests that need another
    // page count call setPages again before they set their macros.
    void SetUp() override {
        ASSERT_NE(fixture.codec.getProject, nullptr);
        fixture.setPages({{"One", {}}, {"Two", {}}});
    }

    // Two languages with an entry list each for the project's one page.
    void twoLanguages() {
        // The entry count of 1 matches a project with one page, so callers first replace the two
        // pages from SetUp.
        sPROJECT& root = fixture.project.project();
        root.languageCount = 2;
        root.languagePageEntries = 1;
        // Two language records of 11 bytes each, with the pointer to the entry list at byte 3 of
        // each record, that is at bytes 3 and 14. These places are not aligned for a pointer,
        // hence the memcpy.
        const VADDR records = fixture.project.keep(22);
        for (int language = 0; language < 2; ++language) {
            const VADDR entries = fixture.project.keep(20);
            std::memcpy(win32::resolve(records + 11 * language + 3, 4).data(), &entries, 4);
        }
        root.languages = records;
    }

    // Builds one list in the project's form: four head words (size, event, number, action count),
    // then code, parameter size and parameters for each action. The size word does not count
    // itself: a list with the one action {25, {7}} takes 8 + 4 + 1 = 13 bytes and stores 11.
    // readBack parses the same layout, so the two must change together.
    VADDR listBlock(const List& l) {
        DWORD size = 8;
        for (const Action& a : l.actions) size += 4 + static_cast<DWORD>(a.params.size());
        const VADDR block = fixture.project.keep(size);
        BYTE* b = win32::resolve(block, size).data();
        const WORD head[4] = {static_cast<WORD>(size - 2), l.event, l.number, static_cast<WORD>(l.actions.size())};
        std::memcpy(b, head, sizeof head);
        DWORD at = 8;
        for (const Action& a : l.actions) {
            const WORD h[2] = {a.code, static_cast<WORD>(a.params.size())};
            std::memcpy(b + at, h, 4);
            // An empty vector may return a null data pointer, which memcpy must not be given even
            // for zero bytes.
            if (!a.params.empty()) std::memcpy(b + at + 4, a.params.data(), a.params.size());
            at += 4 + static_cast<DWORD>(a.params.size());
        }
        return block;
    }

    // Builds the table from the outside in: a marker word, then one four-byte pointer per set,
    // each leading to a record whose key array points at the key records. Each call makes new
    // blocks and replaces the project's table, so a test can call it once per case.
    void setMacros(const std::vector<Set>& sets) {
        const VADDR table = fixture.project.keep(2 + 4 * sets.size());
        BYTE* t = win32::resolve(table, 2 + 4 * sets.size()).data();
        const WORD marker = KEYMACRO_ARRAY_MARKER;
        std::memcpy(t, &marker, 2);
        for (size_t s = 0; s < sets.size(); ++s) {
            const VADDR record = fixture.project.keep(sizeof(sKEYMACROTABLE));
            auto* r = win32::resolveAs<sKEYMACROTABLE>(record);
            r->tableId = sets[s].number;
            r->keyCount = static_cast<WORD>(sets[s].keys.size());
            // The four extra bytes keep the requested size above zero for a set without keys.
            r->keys = fixture.project.keep(4 * sets[s].keys.size() + 4);
            for (size_t k = 0; k < sets[s].keys.size(); ++k) {
                const VADDR key = fixture.project.keep(sizeof(sKEYMACROKEY));
                auto* kr = win32::resolveAs<sKEYMACROKEY>(key);
                kr->keyCode = sets[s].keys[k].code;
                // The event picks the slot, so event 1 fills blocks[0] and event 8 fills
                // blocks[7]. An event outside 1 to 8 would write past the array, and a second list
                // for the same event would replace the first.
                for (const List& l : sets[s].keys[k].lists) kr->blocks[l.event - 1] = listBlock(l);
                std::memcpy(win32::resolve(r->keys + 4 * k, 4).data(), &key, 4);
            }
            // The pointers start behind the two-byte marker and so lie at 2, 6, 10 and so on,
            // which is why they are copied as bytes.
            std::memcpy(t + 2 + 4 * s, &record, 4);
        }
        // The count and the table pointer belong together: readBack walks the table by this count.
        fixture.project.project().keyMacroTableCount = static_cast<WORD>(sets.size());
        fixture.project.project().keyMacroTables = table;
    }

    // For projects that are expected to save. The check is an EXPECT because a fatal assertion
    // cannot be used in a function that returns a value; the image is returned even when the save
    // fails, so callers go on to assert what they need.
    std::vector<BYTE> encode() {
        MessageLog log;
        EXPECT_GT(fixture.save(), 0);
        return fixture.bytes();
    }


    // The set of global entry j (or page entry 14 + p) in the image.
    static DWORD setAt(const std::vector<BYTE>& image, DWORD entry) {
        // Slot 9 leads to the macro directory, an array of three-byte far pointers. A result of 0
        // means either that there is no directory or that the entry names no set.
        const DWORD directory = DirectorySlot(image, 9);
        return directory ? FarPtr(image, directory + 3 * entry) : 0;
    }

    // GoogleTest makes a new test object for each test, so pages, strings and macros set by one
    // test do not reach the next.
    PageProject fixture;
};

// The decoded project's macro sets, read back into the test's form.
std::vector<Set> readBack(HGLOBAL handle) {
    // Everything is copied into vectors while the handle is locked, so the result stays valid
    // after the caller frees the project.
    std::vector<Set> out;
    GlobalLock(handle);
    const sPROJECT& p = *win32::resolveAs<sPROJECT>(handle);
    const BYTE* table = win32::resolve(p.keyMacroTables, 2 + 4 * p.keyMacroTableCount).data();
    EXPECT_EQ(table[0] | table[1] << 8, KEYMACRO_ARRAY_MARKER);
    for (WORD s = 0; s < p.keyMacroTableCount; ++s) {
        VADDR record = 0;
        std::memcpy(&record, table + 2 + 4 * s, 4);
        const auto* r = win32::resolveAs<sKEYMACROTABLE>(record);
        Set set{r->tableId, {}};
        for (WORD k = 0; k < r->keyCount; ++k) {
            VADDR key = 0;
            std::memcpy(&key, win32::resolve(r->keys + 4 * k, 4).data(), 4);
            const auto* kr = win32::resolveAs<sKEYMACROKEY>(key);
            // This name hides the outer result until the end of the key loop; the push into
            // set.keys below moves the key, not the list of sets.
            Key out{kr->keyCode, {}};
            // Lists come back in slot order, whatever order they were set in. Expected data must
            // therefore name a key's lists by rising event. A null slot adds no list, which is how
            // tests see that a list was not reached.
            for (int e = 0; e < 8; ++e) {
                if (!kr->blocks[e]) continue;
                const BYTE* b = win32::resolve(kr->blocks[e]).data();
                List l{static_cast<BYTE>(b[2]), static_cast<WORD>(b[4] | b[5] << 8), {}};
                const WORD count = static_cast<WORD>(b[6] | b[7] << 8);
                DWORD at = 8;
                // Each step passes the four bytes of code and size plus the parameters, so a wrong
                // size word would shift all actions after it.
                for (WORD i = 0; i < count; ++i) {
                    const WORD code = static_cast<WORD>(b[at] | b[at + 1] << 8);
                    const WORD size = static_cast<WORD>(b[at + 2] | b[at + 3] << 8);
                    l.actions.push_back({code, std::vector<BYTE>(b + at + 4, b + at + 4 + size)});
                    at += 4 + size;
                }
                out.lists.push_back(std::move(l));
            }
            set.keys.push_back(std::move(out));
        }
        out.push_back(std::move(set));
    }
    GlobalUnlock(handle);
    return out;
}

TEST_F(MacroSetTest, KeysWithoutListsWriteNoSet) {
    // Set 1 has two keys but no list, so its entry stays 0. Set 2 has a list and shows that the
    // empty set before it neither stops the encoder nor shifts the entries.
    setMacros({{1, {{5, {}}, {6, {}}}}, {2, {{7, {{1, 1, {{25, {9}}}}}}}}});
    const auto image = encode();
    EXPECT_EQ(setAt(image, 0), 0u);
    EXPECT_NE(setAt(image, 1), 0u);
}

// The key directory's size shows in the list table's offset: 4 + T + S past the set.
TEST_F(MacroSetTest, KeyDirectoryOfPlainAndExtendedKeys) {
    // Each key has one list on a different event. Two plain keys take two three-byte entries and
    // an end byte, 7 in all. A plain and an extended key take 3 + 8 = 11: the end byte, the 0xFC
    // mark, the words for code and events offset, and a closing zero word.
    const List one{1, 1, {{25, {9}}}};
    const List two{2, 2, {{25, {8}}}};
    struct Case {
        std::vector<Key> keys;
        DWORD directory;
    } cases[] = {
        {{{5, {one}}, {6, {two}}}, 3 * 2 + 1},
        {{{5, {one}}, {0x205, {two}}}, 3 * 1 + 8},
    };
    for (const Case& c : cases) {
        setMacros({{3, c.keys}});
        const auto image = encode();
        const DWORD set = setAt(image, 2);
        ASSERT_NE(set, 0u);
        // Each key's event run is one three-byte entry and an end byte, so two keys take 8 bytes.
        const DWORD eventBytes = 2 * (3 + 1);
        // Offsets inside a set are words relative to its 0x8000-byte page, hence the remainder.
        // With plain keys the list table starts 4 + 7 + 8 = 19 bytes past the set.
        EXPECT_EQ(U16(image, set + 2), (set + 4 + c.directory + eventBytes) % 0x8000);
        EXPECT_EQ(U16(image, set), 2);
        EXPECT_EQ(image[set + 4], 5);  // the plain key comes first
        const DWORD events = set % 0x8000 + 4 + c.directory;
        EXPECT_EQ(U16(image, set + 5), events);
        if (c.directory == 3 * 1 + 8) {
            EXPECT_EQ(image[set + 7], 0);
            EXPECT_EQ(image[set + 8], 0xFC);
            EXPECT_EQ(U16(image, set + 9), 0x205);
            // The second key's events follow the first key's run of 3 + 1 bytes.
            EXPECT_EQ(U16(image, set + 11), events + 4);
            EXPECT_EQ(U16(image, set + 13), 0);
        }
    }
}

TEST_F(MacroSetTest, FieldCommandIsBracketedBetweenPlainOnes) {
    // Set 0x8002 belongs to the second page, which is directory entry 14 + 1.
    setMacros({{0x8002, {{9, {{1, 1, {{25, {7}}, {121, fieldParams(2, 0)}, {25, {8}}}}}}}}});
    const auto image = encode();
    const DWORD set = setAt(image, 14 + 1);
    ASSERT_NE(set, 0u);
    // Dividing and multiplying by 0x8000 gives the start of the set's page: a set at 0x8123 has
    // page 0x8000. The word at set + 2 leads to the list table, whose first word leads to list 1;
    // both offsets count from that page start.
    const DWORD table = set / 0x8000 * 0x8000 + U16(image, set + 2);
    const DWORD list = set / 0x8000 * 0x8000 + U16(image, table);
    std::vector<WORD> codes;
    DWORD at = list;
    // The image stores no parameter sizes, so the walk has to know them: one byte for 25, address
    // plus eight bytes for 121, none for the brackets 128 and 127. The limit of eight ends the
    // walk if no closing 0 turns up.
    for (int i = 0; i < 8; ++i) {
        const WORD code = U16(image, at);
        codes.push_back(code);
        at += 2;
        if (code == 0) break;
        if (code == 25) at += 1;
        if (code == 121) at += kAddress + 8;
    }
    EXPECT_EQ(codes, (std::vector<WORD>{25, 128, 121, 127, 25, 0}));
}

TEST_F(MacroSetTest, KeyCodeZeroIsWrongData) {
    // This calls save directly because encode() expects success. Code 0 must fail the whole save
    // with a message, not just drop the key.
    setMacros({{1, {{0, {{1, 1, {{25, {9}}}}}}}}});
    MessageLog log;
    EXPECT_EQ(fixture.save(), 0);
    ASSERT_FALSE(log.boxes.empty());
    EXPECT_NE(log.boxes.back().text.find("wrong data"), std::string::npos);
}

TEST_F(MacroSetTest, SetsComeBackWithTheirCommands) {
    // With one language the text stands in the command itself: row, column, the length 3, then
    // three characters.
    std::vector<BYTE> text81 = {1, 0, 3, 'a', 'b', 'c'};
    std::vector<BYTE> sequence = fieldParams(1, 0, 123);
    sequence[111] = 0x34;
    sequence[112] = 0x12;
    sequence[113] = 2;  // two values
    std::vector<BYTE> limits = fieldParams(2, 0, 123);
    // The twelve bytes are three four-byte values at 111, 115 and 119. Zeroing 116 to 118 leaves
    // the middle one with only its low byte, 115.
    for (size_t i = 111; i < 123; ++i) limits[i] = static_cast<BYTE>(i);
    limits[116] = limits[117] = limits[118] = 0;  // the middle value is one byte
    std::vector<BYTE> pair = fieldParams(2, 0, 222);
    const FieldBytes second = DataField(0, 0, 2, 3, 4, 0x40);
    // The second field record starts right behind the first 111 bytes.
    std::copy(second.begin(), second.end(), pair.begin() + 111);
    // The sets cover two global entries with a gap between them and one page entry, plain and
    // extended keys, and the first and last event. Keys and events are listed in the order in
    // which readBack returns them.
    const std::vector<Set> sets = {
        {1, {{5, {{1, 1, {{25, {7}}, {77, {1, 2}}, {81, text81}}}, {8, 2, {{90, {1, 2, 3, 4, 5}}}}}},
             {0x20A, {{2, 3, {{156, {1, 2, 3, 4, 5, 6, 7, 8}}}}}}}},
        {11, {{0x30, {{1, 1, {{65, fieldParams(2, 0)}, {74, fieldParams(3, 2)}, {121, fieldParams(1, 0)},
                                 {91, fieldParams(2, 0)}}}}}}},
        {0x8001, {{3, {{4, 1, {{124, {1, 2, 3, 4, 5, 0, 0, 0}}, {96, sequence}, {122, limits}, {176, pair},
                               {177, fieldParams(2, 0, 111)}, {25, {1}}}}}}}},
    };
    setMacros(sets);
    const auto image = encode();
    const HGLOBAL decoded = fixture.upload(image);
    ASSERT_NE(decoded, 0u);
    const std::vector<Set> back = readBack(decoded);
    // The uploaded project writes the same sets again.
    const auto again = fixture.encodeProject(decoded);
    // Sets 1, 11 and 0x8001 lie in entries 0, 10 and 14. Both the position and the first 96 bytes
    // must match, so each set needs at least 96 bytes of image from its start.
    for (const DWORD entry : {0u, 10u, 14u}) {
        const DWORD first = setAt(image, entry), second = setAt(again, entry);
        ASSERT_NE(first, 0u) << entry;
        ASSERT_EQ(second, first) << entry;
        EXPECT_EQ(std::vector<BYTE>(again.begin() + second, again.begin() + second + 96),
                  std::vector<BYTE>(image.begin() + first, image.begin() + first + 96)) << entry;
    }
    // The sizes are asserted at each level before indexing, since a missing set, key, list or
    // action would otherwise be read past the end.
    ASSERT_EQ(back.size(), sets.size());
    for (size_t s = 0; s < sets.size(); ++s) {
        EXPECT_EQ(back[s].number, sets[s].number);
        ASSERT_EQ(back[s].keys.size(), sets[s].keys.size());
        for (size_t k = 0; k < sets[s].keys.size(); ++k) {
            EXPECT_EQ(back[s].keys[k].code, sets[s].keys[k].code);
            ASSERT_EQ(back[s].keys[k].lists.size(), sets[s].keys[k].lists.size());
            for (size_t l = 0; l < sets[s].keys[k].lists.size(); ++l) {
                const List& want = sets[s].keys[k].lists[l];
                const List& got = back[s].keys[k].lists[l];
                EXPECT_EQ(got.event, want.event);
                EXPECT_EQ(got.number, want.number);
                ASSERT_EQ(got.actions.size(), want.actions.size());
                for (size_t a = 0; a < want.actions.size(); ++a) {
                    EXPECT_EQ(got.actions[a].code, want.actions[a].code) << "set " << s << " action " << a;
                    const auto& w = want.actions[a].params;
                    const auto& g = got.actions[a].params;
                    // Commands without a field record must come back byte for byte. Those with one
                    // are compared only in the parts below.
                    if (w.size() < 111) {
                        EXPECT_EQ(g, w);
                        continue;
                    }
                    // A field command keeps its field's address; the values behind the record come back.
                    ASSERT_EQ(g.size(), w.size()) << "set " << s << " action " << a;
                    const auto range = [](const std::vector<BYTE>& v, size_t from, size_t to) {
                        return std::vector<BYTE>(v.begin() + from, v.begin() + to);
                    };
                    // The upper bound is excluded, so this compares the five bytes 63 to 67.
                    EXPECT_EQ(range(g, 63, 68), range(w, 63, 68)) << "set " << s << " action " << a;
                    // The second record's address has the same place within its own 111 bytes, so
                    // it lies at 174 to 178.
                    if (want.actions[a].code == 176) EXPECT_EQ(range(g, 111 + 63, 111 + 68), range(w, 111 + 63, 111 + 68));
                    if (want.actions[a].code == 96) EXPECT_EQ(range(g, 111, 114), range(w, 111, 114));
                    if (want.actions[a].code == 122) EXPECT_EQ(range(g, 111, 123), range(w, 111, 123));
                }
            }
        }
    }
    GlobalFree(decoded);
}

// With several languages a text command carries the far pointer of its text
// in the shared strings, and the upload gives it that text's string number.
TEST_F(MacroSetTest, TextCommandOfSeveralLanguagesPointsAtItsSharedString) {
    FieldBytes listed = DataField(0, 0, 4, 1);
    fixture.setPages({{"One", {listed}}});
    const WORD motor = fixture.string("Motor");
    fixture.setTexts(fixture.field(0, 0), {{0, 1, motor}});
    twoLanguages();
    // As the editor stores it: row, column, a zero, then the text's string number.
    std::vector<BYTE> text81 = {1, 0, 0, static_cast<BYTE>(motor), static_cast<BYTE>(motor >> 8)};
    setMacros({{1, {{5, {{1, 1, {{81, text81}}}}}}}});
    const auto image = encode();
    const DWORD set = setAt(image, 0);
    ASSERT_NE(set, 0u);
    const DWORD list = set / 0x8000 * 0x8000 + U16(image, set / 0x8000 * 0x8000 + U16(image, set + 2));
    ASSERT_EQ(U16(image, list), 81);
    // The pointer comes after the two-byte code and three bytes of row, column and the byte behind
    // them.
    EXPECT_NE(FarPtr(image, list + 2 + 3), 0u);
    const HGLOBAL decoded = fixture.upload(image);
    ASSERT_NE(decoded, 0u);
    const auto back = readBack(decoded);
    // readBack has released its own lock, so the project is locked again while RemoveString works
    // on it.
    GlobalLock(decoded);
    char buffer[256] = {};
    ASSERT_EQ(back.size(), 1u);
    const auto& params = back[0].keys[0].lists[0].actions[0].params;
    ASSERT_EQ(params.size(), 5u);
    const WORD number = static_cast<WORD>(params[3] | params[4] << 8);
    ASSERT_NE(number, 0);
    RemoveString(number, win32::resolveAs<sPROJECT>(decoded), buffer, sizeof buffer, FALSE);
    // Building the string with the full buffer size lets the search go past a zero byte in front
    // of the text.
    EXPECT_NE(std::string(buffer, sizeof buffer).find("Motor"), std::string::npos);  // in the multi-language form
    GlobalUnlock(decoded);
    GlobalFree(decoded);
}

// A text that only display-text commands name is still placed in the shared
// strings, once, and every command points at that one copy.
TEST_F(MacroSetTest, TextOnlyCommandsNameIsWrittenToTheSharedStringsOnce) {
    fixture.setPages({{"One", {}}});
    twoLanguages();
    // Each language's text ends with 0xFF. The escape stops at the P because that is no
    // hexadecimal digit; a text starting with a letter from A to F would be read as part of the
    // escape.
    const WORD pump = fixture.string("Pump\xFFPumpe\xFF");
    // As the editor stores it: row, column, a zero, then the text's string number.
    std::vector<BYTE> text81 = {1, 0, 0, static_cast<BYTE>(pump), static_cast<BYTE>(pump >> 8)};
    setMacros({{1, {{5, {{1, 1, {{81, text81}, {81, text81}}}}}}}});
    const auto image = encode();
    const DWORD set = setAt(image, 0);
    ASSERT_NE(set, 0u);
    const DWORD list = set / 0x8000 * 0x8000 + U16(image, set / 0x8000 * 0x8000 + U16(image, set + 2));
    ASSERT_EQ(U16(image, list), 81);
    const DWORD first = FarPtr(image, list + 2 + 3);
    ASSERT_NE(first, 0u);
    // One text command takes 2 + 3 + 3 = 8 bytes, so the second one starts at list + 8.
    EXPECT_EQ(FarPtr(image, list + 8 + 2 + 3), first);
    std::size_t copies = 0;
    // The second language's text is counted because "Pump" is also the start of "Pumpe" and would
    // be found twice in a single copy.
    const std::string text = "Pumpe";
    for (auto at = std::search(image.begin(), image.end(), text.begin(), text.end()); at != image.end();
         at = std::search(at + 1, image.end(), text.begin(), text.end()))
        ++copies;
    EXPECT_EQ(copies, 1u);
}

// Uploaded sets whose list numbers or list offsets name nothing keep their
// keys; the lists they cannot reach stay null.
TEST_F(MacroSetTest, ListsAnUploadedSetCannotReachStayNull) {
    setMacros({{1, {{5, {{1, 1, {{25, {7}}}}}}, {6, {{2, 2, {{25, {8}}}}}}}}});
    const auto image = encode();
    const DWORD set = setAt(image, 0);
    ASSERT_NE(set, 0u);
    const DWORD page = set / 0x8000 * 0x8000;
    // The second key's entry starts at set + 7, with its code in one byte and the offset of its
    // events behind it.
    const DWORD secondEvents = page + U16(image, set + 8);
    const DWORD table = page + U16(image, set + 2);
    struct Case {
        const char* what;
        DWORD at;
        // Values are written low byte first over two bytes. For the event case 0x0209 puts 9 in
        // the event byte and 2 in the low byte of the list number, so the number stays valid and
        // only the event is out of range.
        WORD value;
    } cases[] = {{"list number beyond the list table", secondEvents + 1, 9},
                 {"list number 0", secondEvents + 1, 0},
                 {"list offset beyond the image", table + 2, 0xFFF0},
                 {"event beyond 8", secondEvents, 0x0209}};
    for (const Case& c : cases) {
        // Each case changes a new copy, so only one thing is wrong at a time. All changes concern
        // the second key, and the first key must keep its list in every case.
        std::vector<BYTE> changed = image;
        changed.at(c.at) = static_cast<BYTE>(c.value);
        changed.at(c.at + 1) = static_cast<BYTE>(c.value >> 8);
        Resum(changed);
        MessageLog log;
        const HGLOBAL decoded = fixture.upload(changed);
        ASSERT_NE(decoded, 0u) << c.what;
        const auto back = readBack(decoded);
        GlobalFree(decoded);
        ASSERT_EQ(back.size(), 1u) << c.what;
        ASSERT_EQ(back[0].keys.size(), 2u) << c.what;
        EXPECT_EQ(back[0].keys[0].lists.size(), 1u) << c.what;
        EXPECT_TRUE(back[0].keys[1].lists.empty()) << c.what;
    }
}

// Commands 143 and 144 name an internal variable by its 1-based number in
// the project's variable list, as the object records count them.
TEST_F(MacroSetTest, InternalVariableOfAPanelVariableCommandIsNamedByItsNumber) {
    const auto keepText = [&](const std::string& text) {
        const VADDR block = fixture.project.keep(text.size() + 1);
        std::memcpy(win32::resolve(block, text.size() + 1).data(), text.c_str(), text.size() + 1);
        return block;
    };
    const VADDR directory = fixture.project.keep(70);
    const VADDR head = fixture.project.keep(12);
    // The head has the form of a node, and only its next pointer at byte 8 is used. The link then
    // moves to each new node's own next field, which keeps the order: Speed is number 1 and Level
    // number 2.
    BYTE* link = win32::resolve(head, 12).data() + 8;
    for (const char* name : {"Speed", "Level"}) {
        // Nodes as the editor keeps them: name, value, next.
        const VADDR node = fixture.project.keep(12);
        writeField<VADDR>(win32::resolve(node, 12).data(), 0, keepText(name));
        writeField<VADDR>(link, 0, node);
        link = win32::resolve(node, 12).data() + 8;
    }
    BYTE* d = win32::resolve(directory, 70).data();
    d[6] = 4;
    writeField<VADDR>(d, 66, head);
    writeField<VADDR>(fixture.project.bytes(), projectrecord::kTouchDescriptor, directory);
    fixture.project.bytes()[projectrecord::kObjectFlags] = 1;

    struct Case {
        const char* name;
        WORD number;
    } cases[] = {{"Speed", 1}, {"Level", 2}};
    for (const Case& c : cases) {
        std::vector<BYTE> params = fieldParams(2, 0, 123);
        params[66] = 12;  // an internal variable
        // The command names its variable by text only, through the pointer at byte 104 of the
        // field record; the encoder has to find the number in the list built above.
        writeField<VADDR>(params.data(), 104, keepText(c.name));
        setMacros({{1, {{5, {{1, 1, {{143, params}}}}}}}});
        const auto image = encode();
        const DWORD set = setAt(image, 0);
        ASSERT_NE(set, 0u) << c.name;
        const DWORD page = set / 0x8000 * 0x8000;
        const DWORD list = page + U16(image, page + U16(image, set + 2));
        ASSERT_EQ(U16(image, list), 143) << c.name;
        // The value lies behind the two-byte code, 18 further bytes and the five address bytes, 25
        // bytes into the list.
        const DWORD value = list + 2 + 18 + kAddress;
        EXPECT_EQ(image[value], 4) << c.name;
        EXPECT_EQ(image[value + 1], 0x40) << c.name;
        EXPECT_EQ(U16(image, value + 2), c.number) << c.name;
    }
}

// The image bytes a decoded set stands for at the least: its head, three
// bytes per key, three per event entry, two per action and the end of each
// list. The encoder writes every set, key directory, event run and list once,
// so whatever an image names twice, the upload takes no more than the image holds.
std::size_t leastImageBytes(const std::vector<Set>& sets) {
    // Parameters are left out, so this is a lower bound. One key with one list of two actions
    // counts 4 + 3 + 3 + 4 + 2 = 16 bytes.
    std::size_t bytes = 0;
    for (const Set& set : sets) {
        bytes += 4;
        for (const Key& key : set.keys) {
            bytes += 3;
            for (const List& list : key.lists) bytes += 3 + 2 * list.actions.size() + 2;
        }
    }
    return bytes;
}

// Directory entries, keys and events that name bytes another one named
// already: a crafted image of a few kilobytes asked the decoder for millions
// of actions. What is decoded stays within what the image can hold, and the
// first to name the shared bytes gets them whole.
TEST_F(MacroSetTest, SetsKeysAndEventsThatShareBytesTakeNoMoreThanTheImageHolds) {
    constexpr WORD kPages = 60, kKeys = 20, kActions = 1500;
    // In the image this list takes 1500 * 3 + 2 = 4502 bytes. Copied for 60 pages it would give
    // 90000 actions, and for 20 keys with 8 events each 240000, far beyond what the image holds.
    const List big{1, 1, std::vector<Action>(kActions, Action{25, {7}})};
    struct Case {
        const char* what;
        std::vector<Set> sets;
        // Runs on the finished image, because the encoder writes shared parts once for each owner
        // and would not produce these overlaps itself.
        std::function<void(std::vector<BYTE>&)> share;
    } cases[] = {
        {"every page names the first page's set",
         {{0x8001, {{9, {big}}}}},
         [](std::vector<BYTE>& image) {
             // Byte 42 is 3 * 14, the first page's entry. Its far pointer is copied over the
             // entries of the other 59 pages.
             const DWORD directory = DirectorySlot(image, 9);
             for (DWORD p = 1; p < kPages; ++p)
                 std::copy_n(image.begin() + directory + 42, 3, image.begin() + directory + 42 + 3 * p);
         }},
        {"every key names the first key's events, which all name its first list",
         [&] {
             Key first{5, {big}};
             for (BYTE e = 2; e <= 8; ++e) first.lists.push_back({e, e, {{25, {e}}}});
             std::vector<Key> keys{first};
             // Each further key gets a list of its own, numbered 9 to 27, so that the encoder
             // gives it a directory entry whose offset can be redirected. The codes 6 to 24 keep
             // all entries in the plain three-byte form.
             for (WORD k = 1; k < kKeys; ++k) keys.push_back({static_cast<WORD>(5 + k), {{1, static_cast<WORD>(8 + k), {{25, {1}}}}}});
             return std::vector<Set>{{1, keys}};
         }(),
         [](std::vector<BYTE>& image) {
             const DWORD set = setAt(image, 0);
             const DWORD page = set / 0x8000 * 0x8000;
             const DWORD events = page + U16(image, set + 5);
             // An event entry is the event byte and the list number as a word. Setting that word
             // to 1 makes all eight events name the big list.
             for (DWORD e = 0; e < 8; ++e) {
                 image.at(events + 3 * e + 1) = 1;
                 image.at(events + 3 * e + 2) = 0;
             }
             for (DWORD k = 1; k < kKeys; ++k) std::copy_n(image.begin() + set + 5, 2, image.begin() + set + 4 + 3 * k + 1);
         }},
    };
    for (const Case& c : cases) {
        fixture.setPages(std::vector<PageSpec>(kPages));
        setMacros(c.sets);
        std::vector<BYTE> image = encode();
        ASSERT_FALSE(image.empty()) << c.what;
        c.share(image);
        Resum(image);
        MessageLog log;
        const HGLOBAL decoded = fixture.upload(image);
        ASSERT_NE(decoded, 0u) << c.what;
        const std::vector<Set> back = readBack(decoded);
        GlobalFree(decoded);
        ASSERT_FALSE(back.empty()) << c.what;
        EXPECT_EQ(back[0].number, c.sets[0].number) << c.what;
        ASSERT_FALSE(back[0].keys.empty()) << c.what;
        ASSERT_FALSE(back[0].keys[0].lists.empty()) << c.what;
        EXPECT_EQ(back[0].keys[0].lists[0].actions, big.actions) << c.what;
        // Without a limit on shared bytes the decoded sets would count several times the size of
        // the image, and this would fail.
        EXPECT_LE(leastImageBytes(back), image.size()) << c.what;
    }
}

// The prefix counts as 36 bytes. An element ending at 0x8000 - 20 would reach 0x8010 with it and
// moves to the next page start, while one ending at 0x8000 - 36 reaches exactly 0x8000 and stays.
// Without the prefix only the element's own end matters, so 0x8001 is one byte too far.
TEST(MacroPlacement, PrefixFormCountsThePrefixOntoTheEnd) {
    std::vector<BYTE> buffer(0x10000, 0);
    saveget::Image image(std::span<BYTE>(buffer), 0x10000);
    struct Case {
        DWORD start, end;
        bool prefix;
        DWORD placed;
    } cases[] = {
        {0x7F00, 0x8000 - 20, true, 0x8000},   // ends 20 bytes before the boundary
        {0x7F00, 0x8000 - 20, false, 0x7F00},
        {0x7F00, 0x8000 - 36, true, 0x7F00},   // the prefix fits exactly
        {0x7F00, 0x8001, false, 0x8000},
        {0x100, 0x200, true, 0x100},
    };
    for (const Case& c : cases) {
        DWORD start = c.start, end = c.end;
        saveget::KeepMacroElementInPage(image, start, end, c.prefix);
        EXPECT_EQ(start, c.placed) << std::hex << c.start << " " << c.end << " " << c.prefix;
        // Start and end are both changed in place and must move by the same amount, or the element
        // would change its length.
        EXPECT_EQ(end - start, c.end - c.start);
    }
}

}  // namespace
}  // namespace savegettest
