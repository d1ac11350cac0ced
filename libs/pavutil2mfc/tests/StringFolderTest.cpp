/*
 * Checks a folder of reference-counted texts that lives behind a few fields of a host record.
 * Checking a text in yields a WORD index, and reading, replacing, comparing and releasing all go
 * through that index. Entry 0 of the table is a header, so texts start at index 1 and 0 stands for
 * no text. Project supplies the host record and looks into the raw table, so the tests can compare
 * hashes and reference counts as well as returned values. The marked variants put a second kind of
 * reference into the same count, which CompactStringFolder later settles.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "StringFolder.h"
#include "StringFolderEntry.h"
#include "StringFolderHash.h"
#include "StringFolderHost.h"
#include "win32/codepage.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

using namespace pavutil2mfc;

namespace {

// The bytes of a root record, as far as the folder's fields reach, with
// whatever folder it has freed at the end of the test.
class Project {
public:
    // The texts go before the table, because their handles are stored in its entries. The loop
    // starts at 1 since the header owns no text.
    ~Project() {
        for (WORD index = 1; index < count(); ++index) {
            const sSTRINGFOLDERENTRY e = entry(index);
            if (e.text != 0) win32::heapFree(e.text);
        }
        if (handle() != 0) GlobalFree(handle());
    }
    // The record is plain zeroed bytes, which the folder reads as count 0 and handle 0, the state
    // without a table. The alignment of bytes_ is what lets it be addressed as a structure.
    sPROJECT* host() { return reinterpret_cast<sPROJECT*>(bytes_.data()); }
    WORD count() { return folderEntryCount(host()); }
    HGLOBAL handle() { return folderTableHandle(host()); }
    // Gives a copy, so changing it leaves the table alone. An index that resolves to no memory
    // gives an all-zero entry rather than failing the test.
    sSTRINGFOLDERENTRY entry(WORD index) {
        sSTRINGFOLDERENTRY e{};
        auto block = win32::resolve(handle() + index * sizeof e, sizeof e);
        if (!block.empty()) std::memcpy(&e, block.data(), sizeof e);
        return e;
    }
    void setRefCount(WORD index, WORD refCount) {
        auto block = win32::resolve(handle() + index * sizeof(sSTRINGFOLDERENTRY) + 2, 2);
        ASSERT_FALSE(block.empty());
        std::memcpy(block.data(), &refCount, 2);
    }
    std::string text(WORD index) {
        std::array<char, 300> out{};
        return RemoveString(index, host(), out.data(), static_cast<int>(out.size()), FALSE) ? out.data()
                                                                                              : "<none>";
    }
    void release(WORD index) { RemoveString(index, host(), nullptr, 0, TRUE); }

private:
    alignas(8) std::array<BYTE, 1024> bytes_{};
};

class StringFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // Message boxes are recorded and answered at once, so no test waits for a user. The lambda
        // holds this, so TearDown has to put the previous presenter back before the fixture is
        // gone.
        previous_ = win32::setMessageBoxPresenter([this](const win32::MessageBoxRequest& box) {
            shown_.push_back(box.text);
            return IDOK;
        });
    }
    void TearDown() override { win32::setMessageBoxPresenter(previous_); }

    Project project_;
    std::vector<std::string> shown_;
    win32::MessageBoxPresenter previous_;
};

TEST_F(StringFolder, FirstTextGetsIndexOneInATwoEntryTable) {
    EXPECT_EQ(CheckStringIn("hello", project_.host()), 1);
    // The count includes the header: one text makes two entries.
    EXPECT_EQ(project_.count(), 2);
    const sSTRINGFOLDERENTRY header = project_.entry(0);
    EXPECT_EQ(header.hash, 0);
    EXPECT_EQ(header.refCount, 1);
    EXPECT_EQ(header.text, 0u);
    const sSTRINGFOLDERENTRY first = project_.entry(1);
    EXPECT_EQ(first.hash, hashFolderText("hello"));
    EXPECT_EQ(first.refCount, 1);
    EXPECT_EQ(project_.text(1), "hello");
}

// The second "same" only raises the count of entry 1 to 2. "other" then takes index 2, which makes
// three entries with the header.
TEST_F(StringFolder, EqualTextsShareOneEntry) {
    EXPECT_EQ(CheckStringIn("same", project_.host()), 1);
    EXPECT_EQ(CheckStringIn("same", project_.host()), 1);
    EXPECT_EQ(project_.entry(1).refCount, 2);
    EXPECT_EQ(CheckStringIn("other", project_.host()), 2);
    EXPECT_EQ(project_.count(), 3);
}

// An empty text and a null one both answer 0, yet the call still sets up the table: the count is 1
// for the header alone and the handle is set.
TEST_F(StringFolder, NoTextCreatesOnlyTheHeader) {
    EXPECT_EQ(CheckStringIn("", project_.host()), 0);
    EXPECT_EQ(CheckStringIn(nullptr, project_.host()), 0);
    EXPECT_EQ(project_.count(), 1);
    EXPECT_NE(project_.handle(), 0u);
}

// With the last reference gone the header is not kept either. Count and handle return to 0, and
// the next text starts again at index 1.
TEST_F(StringFolder, ReleasingTheOnlyTextFreesTheTable) {
    ASSERT_EQ(CheckStringIn("only", project_.host()), 1);
    project_.release(1);
    EXPECT_EQ(project_.count(), 0);
    EXPECT_EQ(project_.handle(), 0u);
    EXPECT_EQ(CheckStringIn("again", project_.host()), 1);
}

TEST_F(StringFolder, ReleasingTheLastEntryShrinksTheTable) {
    CheckStringIn("a", project_.host());
    CheckStringIn("b", project_.host());
    CheckStringIn("c", project_.host());
    project_.release(2);  // leaves a hole, the table keeps its size
    EXPECT_EQ(project_.count(), 4);
    project_.release(3);  // the free run at the end goes, the hole with it
    EXPECT_EQ(project_.count(), 2);
    EXPECT_EQ(project_.text(1), "a");
}

// The free entry is filled before the table grows: "d" gets index 2 and the count stays at 4. "c"
// keeps index 3 throughout, as its holders know it only by that number.
TEST_F(StringFolder, AFreedEntryInTheMiddleIsReused) {
    CheckStringIn("a", project_.host());
    CheckStringIn("b", project_.host());
    CheckStringIn("c", project_.host());
    project_.release(2);
    EXPECT_EQ(CheckStringIn("d", project_.host()), 2);
    EXPECT_EQ(project_.count(), 4);
    EXPECT_EQ(project_.text(2), "d");
}

TEST_F(StringFolder, ExtraReferencesKeepTheTextUntilTheLastRelease) {
    CheckStringIn("kept", project_.host());
    // CheckIndexIn adds a reference through the index, without the text. The count is now 2, so
    // the first release leaves 1 and the second empties the folder.
    EXPECT_EQ(CheckIndexIn(1, project_.host()), 1);
    project_.release(1);
    EXPECT_EQ(project_.text(1), "kept");
    project_.release(1);
    EXPECT_EQ(project_.count(), 0);
}

TEST_F(StringFolder, RemoveStringResults) {
    CheckStringIn("twenty bytes of text", project_.host());
    struct Case {
        const char* name;
        WORD index;
        int outSize;
        bool expectOut;
        // What the buffer must start with after the call. For the index beyond the table it is
        // empty although the result is null, so the buffer is cleared even then; with no room the
        // "?" filling has to survive.
        std::string expected;
    };
    // In the first case 10 bytes hold nine characters and the terminator, hence "twenty by".
    const Case cases[] = {
        {"cut to the buffer", 1, 10, true, "twenty by"},
        {"whole text", 1, 100, true, "twenty bytes of text"},
        {"index 0 is the empty text", 0, 10, true, ""},
        {"index beyond the table", 7, 10, false, ""},
        {"no room at all", 1, 0, false, "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<char, 100> out;
        out.fill('?');
        out.back() = '\0';
        LPSTR result = RemoveString(c.index, project_.host(), out.data(), c.outSize, FALSE);
        EXPECT_EQ(result != nullptr, c.expectOut);
        EXPECT_EQ(std::string(out.data(), c.expected.size()), c.expected);
        // With size 0 not even a terminator may be written, so it is looked for only when there
        // was room.
        if (c.outSize > 0) {
            EXPECT_EQ(out[c.expected.size()], '\0');
        }
    }
}

TEST_F(StringFolder, RemoveStringClearsTheBufferAndTheMarkedVariantDoesNot) {
    CheckStringIn("ab", project_.host());
    std::array<char, 6> out;
    out.fill('x');
    RemoveString(1, project_.host(), out.data(), 6, FALSE);
    // Both strings are built with an explicit length of 6, since a plain comparison would end at
    // the first null byte. RemoveString zeroes all six bytes; RemoveStringEx writes "ab" and one
    // terminator and leaves the last three bytes as they were.
    EXPECT_EQ(std::string(out.data(), 6), std::string("ab\0\0\0\0", 6));
    out.fill('x');
    RemoveStringEx(1, project_.host(), out.data(), 6, FALSE, 0);
    EXPECT_EQ(std::string(out.data(), 6), std::string("ab\0xxx", 6));
}

TEST_F(StringFolder, EveryIndexIsCheckedAgainstTheTable) {
    CheckStringIn("a", project_.host());
    CheckStringIn("b", project_.host());
    project_.release(1);  // a free entry below the count
    for (WORD index : {WORD{1}, WORD{2000}, WORD{0xFFFF}}) {
        SCOPED_TRACE(index);
        // CheckIndexIn hands back the index it was given even when it refuses it, so the result
        // proves nothing about the count. The check of entry 1 after the loop shows that no
        // reference was added to the free entry.
        EXPECT_EQ(CheckIndexIn(index, project_.host()), index);
        EXPECT_EQ(ReplaceString(index, "new", project_.host()), FALSE);
        EXPECT_EQ(OurCompareString(index, project_.host(), 2, project_.host()), FALSE);
        EXPECT_EQ(RemoveString(index, project_.host(), nullptr, 0, TRUE), nullptr);
    }
    EXPECT_EQ(project_.entry(1).refCount, 0);
    EXPECT_EQ(project_.text(2), "b");
}

TEST_F(StringFolder, ACountBeyondTheBlockIsNotTrusted) {
    CheckStringIn("a", project_.host());
    // The stored count now claims 40 entries while the block was made for two. Index 30 lies below
    // the count but outside the block, so it is refused, and the next new text gets index 2 with
    // the count set to 3 instead of 40 and 41.
    setFolderEntryCount(project_.host(), 40);
    EXPECT_EQ(RemoveString(30, project_.host(), nullptr, 0, TRUE), nullptr);
    EXPECT_EQ(CheckIndexIn(30, project_.host()), 30);
    EXPECT_EQ(CheckStringIn("b", project_.host()), 2);
    EXPECT_EQ(project_.count(), 3);
}

// The table is built by hand at its largest size with every entry taken, so there is neither a
// free entry nor room to grow. The refusal is the answer 0, with the count unchanged and no
// message box shown.
TEST_F(StringFolder, AFullTableRefusesANewText) {
    const SIZE_T bytes = SIZE_T{kMaxFolderEntries} * sizeof(sSTRINGFOLDERENTRY);
    const HGLOBAL table = GlobalAlloc(GHND, bytes);
    ASSERT_NE(table, 0u);
    auto* entries = static_cast<sSTRINGFOLDERENTRY*>(GlobalLock(table));
    entries[0] = {0, 1, 0};
    // Taken entries whose texts name no block read back as empty texts.
    for (DWORD index = 1; index < kMaxFolderEntries; ++index) entries[index] = {1, 1, 0x10};
    GlobalUnlock(table);
    setFolderTableHandle(project_.host(), table);
    setFolderEntryCount(project_.host(), static_cast<WORD>(kMaxFolderEntries));

    EXPECT_EQ(CheckStringIn("one too many", project_.host()), 0);
    EXPECT_EQ(project_.count(), kMaxFolderEntries);
    EXPECT_TRUE(shown_.empty());
    // The table is taken out of the record here. Otherwise the destructor of Project would pass
    // the made-up text handles 0x10 to heapFree.
    GlobalFree(table);
    setFolderTableHandle(project_.host(), 0);
    setFolderEntryCount(project_.host(), 0);
}

TEST_F(StringFolder, TextsWhoseSumFoldsToZeroAreStored) {
    // Each byte counts as signed, and the sum so far is multiplied by 37 before the next is added.
    // 0xDB is -37, so 1 x 37 - 37 = 0; 0xB6 is -74, so 2 x 37 - 74 = 0. The two texts share a
    // hash, so only comparing the texts themselves keeps them in separate entries.
    const char* zeroSums[] = {"\x01\xDB", "\x02\xB6"};
    EXPECT_EQ(hashFolderText(zeroSums[0]), kZeroHashSubstitute);
    EXPECT_EQ(CheckStringIn(zeroSums[0], project_.host()), 1);
    EXPECT_EQ(CheckStringIn(zeroSums[1], project_.host()), 2);
    EXPECT_EQ(CheckStringIn(zeroSums[0], project_.host()), 1);
    EXPECT_EQ(project_.text(1), zeroSums[0]);
    EXPECT_EQ(project_.text(2), zeroSums[1]);
    EXPECT_EQ(project_.entry(1).refCount, 2);
}

// A suite of its own, because GoogleTest does not allow TEST and TEST_F under one suite name.
TEST(StringFolderHash, FollowsTheSignedByteSum) {
    struct Case {
        const char* text;
        WORD hash;
    };
    // "-gx" works out as 45, then 45 x 37 + 103 = 1768, then 1768 x 37 + 120 = 65536, which is
    // 0x10000. Only the empty text hashes to 0; a text whose whole sum is 0 gets
    // kZeroHashSubstitute.
    const Case cases[] = {
        {"", 0},
        {"a", 97},
        {"ab", 97 * 37 + 98},
        {"\xFF", 0xFFFF},    // -1: the low half of a negative sum
        {"-gx", 0x0001},     // 0x10000: the low half is 0, so the high half counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(hashFolderText(c.text), c.hash);
    }
}

TEST_F(StringFolder, ReferenceCountSaturatesBelowTheMarks) {
    CheckStringIn("popular", project_.host());
    // Together with the check-in this asks for 5001 references. The 6000 releases below are more
    // than that, so a count that still went down would reach zero and free the text.
    for (int i = 0; i < 5000; ++i) CheckIndexIn(1, project_.host());
    EXPECT_EQ(project_.entry(1).refCount, kSaturatedCount);
    for (int i = 0; i < 6000; ++i) project_.release(1);
    // A saturated count no longer knows its holders, so the text stays.
    EXPECT_EQ(project_.text(1), "popular");
    EXPECT_EQ(project_.entry(1).refCount, kSaturatedCount);
}

// The entry has a marked reference and no plain one. A plain release finds nothing to subtract and
// must leave the count as it is, since taking one away would change the mark bits.
TEST_F(StringFolder, ReleasingWithoutReferencesNeverBorrowsFromTheMarks) {
    CheckStringInEx("marked", project_.host(), 1);
    ASSERT_EQ(project_.entry(1).refCount, kMarkedReference);
    project_.release(1);
    EXPECT_EQ(project_.entry(1).refCount, kMarkedReference);
}

TEST_F(StringFolder, MarkedPassKeepsReferencedTextsAndFreesTheRest) {
    CheckStringIn("stays", project_.host());                  // 1: plain reference
    EXPECT_EQ(CheckStringInEx("goes", project_.host(), 1), 2);  // 2: only marked
    EXPECT_EQ(CheckStringInEx("stays", project_.host(), 1), 1);
    // The plain reference stays in the low bits and the marked one sets bits above it, so the two
    // kinds can be told apart in one WORD.
    EXPECT_EQ(project_.entry(1).refCount, 0x9001);
    EXPECT_EQ(project_.entry(2).refCount, kMarkedReference);

    // The marked release only turns the mark into kKeptMark. Freeing is left to
    // CompactStringFolder, which drops entry 2 for want of a plain reference and keeps entry 1 for
    // having one.
    RemoveStringEx(2, project_.host(), nullptr, 0, TRUE, 1);
    EXPECT_EQ(project_.entry(2).refCount, kKeptMark);
    EXPECT_EQ(project_.text(2), "goes");  // never freed by the release itself

    CompactStringFolder(project_.host());
    EXPECT_EQ(project_.count(), 2);
    EXPECT_EQ(project_.text(1), "stays");
}

TEST_F(StringFolder, CompactFreesATableWithNothingLeft) {
    CheckStringInEx("x", project_.host(), 1);
    // When a marked check-in creates the table, the header is marked too, instead of getting the
    // plain count of 1.
    EXPECT_EQ(project_.entry(0).refCount, kMarkedReference);
    RemoveStringEx(1, project_.host(), nullptr, 0, TRUE, 1);
    CompactStringFolder(project_.host());
    EXPECT_EQ(project_.count(), 0);
    EXPECT_EQ(project_.handle(), 0u);
}

// The entry is changed in place, so both holders of index 1 see the new text. The hash has to
// follow the text, or checking in "new" would miss this entry and store the text twice.
TEST_F(StringFolder, ReplaceStringKeepsReferencesAndRehashes) {
    CheckStringIn("old", project_.host());
    CheckIndexIn(1, project_.host());
    EXPECT_EQ(ReplaceString(1, "new", project_.host()), TRUE);
    EXPECT_EQ(project_.entry(1).refCount, 2);
    EXPECT_EQ(project_.entry(1).hash, hashFolderText("new"));
    EXPECT_EQ(CheckStringIn("new", project_.host()), 1);
    EXPECT_EQ(ReplaceString(1, nullptr, project_.host()), FALSE);
}

// Entry 1 has an empty text but still a reference, so it is not free. Reusing it would show
// "newcomer" to whoever holds index 1.
TEST_F(StringFolder, AnEmptiedEntryIsNotHandedToAnotherText) {
    CheckStringIn("old", project_.host());
    EXPECT_EQ(ReplaceString(1, "", project_.host()), TRUE);
    EXPECT_EQ(CheckStringIn("newcomer", project_.host()), 2);
    EXPECT_EQ(project_.text(1), "");
}

TEST_F(StringFolder, OurCompareStringComparesAcrossProjects) {
    Project other;
    CheckStringIn("one", project_.host());
    CheckStringIn("two", project_.host());
    CheckStringIn("x", other.host());
    CheckStringIn("two", other.host());
    Project empty;
    struct Case {
        const char* name;
        WORD index1;
        sPROJECT* host1;
        WORD index2;
        sPROJECT* host2;
        BOOL equal;
    };
    // "two" has index 2 in both projects. Two headers compare as unequal although neither has a
    // text, and a project without a table equals nothing.
    const Case cases[] = {
        {"equal texts", 2, project_.host(), 2, other.host(), TRUE},
        {"different texts", 1, project_.host(), 2, other.host(), FALSE},
        {"the header holds no text", 0, project_.host(), 0, other.host(), FALSE},
        {"no table", 1, project_.host(), 1, empty.host(), FALSE},
        {"same entry", 1, project_.host(), 1, project_.host(), TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OurCompareString(c.index1, c.host1, c.index2, c.host2), c.equal);
    }
}

TEST_F(StringFolder, NullHostIsRefused) {
    char out[8] = "x";
    EXPECT_EQ(CheckStringIn("a", nullptr), 0);
    EXPECT_EQ(RemoveString(1, nullptr, out, 8, TRUE), nullptr);
    EXPECT_EQ(ReplaceString(1, "a", nullptr), FALSE);
    // There is no result to look at; coming back from the call is the check.
    CompactStringFolder(nullptr);
}

TEST_F(StringFolder, TwoByteCharactersAreNeverSplit) {
    win32::setAnsiCodePage(932);
    // Asks the code-page layer itself whether 932 works as a double-byte page, since the checks
    // below mean nothing without that.
    const bool dbcs = IsDBCSLeadByte(0x81) != FALSE;
    if (dbcs) {
        // One character: -127 x 256 + 64, where single bytes would give -127 x 37 + 64.
        EXPECT_EQ(hashFolderText("\x81\x40"), 0x8140);
        CheckStringIn("a\x81\x40z", project_.host());
        // Three bytes would hold "a", the lead byte and a terminator. The two-byte character does
        // not fit whole, so it is left out altogether.
        char out[3];
        RemoveString(1, project_.host(), out, 3, FALSE);
        EXPECT_STREQ(out, "a");
    }
    // This comes before the skip because GTEST_SKIP returns from the test, and page 932 would stay
    // set for the tests that follow.
    win32::setAnsiCodePage(1252);
    if (!dbcs) GTEST_SKIP() << "the code-page layer has no double-byte tables yet";
}

}  // namespace

// A batch leaves the folder as the same texts checked in one by one: the
// same indexes, entries, references and reused free entries, whatever the
// table held before.
TEST_F(StringFolder, ABatchChecksInAsOneCallPerText) {
    const std::vector<std::string> before = {"kept", "freed", "also kept"};
    // The fourth text is nine bytes long with a null inside. Its view carries all nine, so the
    // batch itself has to stop at the null and store "cut", sharing an entry with the fifth text.
    // The expected indexes are 2, 1, 2, 4, 4, 0, 5, 3.
    const std::vector<std::string> batch = {"new", "kept", "new", std::string("cut\0after", 9), "cut", "",
                                            "second new", "also kept"};
    Project single, batched;
    for (Project* p : {&single, &batched}) {
        for (const std::string& text : before) CheckStringIn(text.c_str(), p->host());
        p->release(2);  // a free entry in the middle, for the first new text
    }
    std::vector<WORD> expected;
    for (const std::string& text : batch)
        expected.push_back(text.empty() ? WORD{0} : CheckStringIn(text.c_str(), single.host()));
    const std::vector<std::string_view> views(batch.begin(), batch.end());
    // Filled with 0xFFFF so that an index the batch fails to write shows up as a difference.
    std::vector<WORD> indexes(batch.size(), 0xFFFF);
    CheckStringsIn(views, batched.host(), indexes);
    EXPECT_EQ(indexes, expected);
    ASSERT_EQ(batched.count(), single.count());
    for (WORD index = 1; index < single.count(); ++index) {
        EXPECT_EQ(batched.entry(index).hash, single.entry(index).hash) << index;
        EXPECT_EQ(batched.entry(index).refCount, single.entry(index).refCount) << index;
        // Texts are compared by content, as each project has text blocks of its own and the
        // handles in the entries may differ.
        EXPECT_EQ(batched.text(index), single.text(index)) << index;
    }
}

// Unlike a single CheckStringIn of an empty text, which leaves a table with a header, the batch
// leaves the handle at 0.
TEST_F(StringFolder, ABatchOfEmptyTextsMakesNoTable) {
    Project project;
    const std::vector<std::string_view> texts = {"", ""};
    std::vector<WORD> indexes(texts.size(), 0xFFFF);
    CheckStringsIn(texts, project.host(), indexes);
    EXPECT_EQ(indexes, (std::vector<WORD>{0, 0}));
    EXPECT_EQ(project.handle(), HGLOBAL{0});
    CheckStringsIn(texts, nullptr, indexes);
    EXPECT_EQ(indexes, (std::vector<WORD>{0, 0}));
}
