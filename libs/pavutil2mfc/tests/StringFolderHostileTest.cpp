// The string folder over a damaged table and entry count: every call returns,
// reads only inside the table block and follows text addresses only into the
// block they name.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "StringFolder.h"
#include "StringFolderEntry.h"
#include "StringFolderHost.h"
#include "testsupport/Mutations.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

using namespace pavutil2mfc;
using testsupport::MutatedBytes;
using testsupport::Mutator;

namespace {

const char* const kTexts[] = {"alpha", "beta", "gamma", "a longer text of the folder"};

class HostileStringFolder : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = win32::setMessageBoxPresenter([](const win32::MessageBoxRequest&) { return IDOK; });
    }
    void TearDown() override { win32::setMessageBoxPresenter(previous_); }

    sPROJECT* host() { return reinterpret_cast<sPROJECT*>(bytes_.data()); }

    // A valid folder of the sample texts; returns the table's bytes.
    MutatedBytes buildValidFolder() {
        bytes_.fill(0);
        for (const char* text : kTexts) CheckStringIn(text, host());
        CheckIndexIn(2, host());
        const HGLOBAL table = folderTableHandle(host());
        auto block = win32::resolve(table);
        return MutatedBytes(block.begin(), block.end());
    }

    // Swaps the valid table for a damaged copy with the given count.
    void installDamagedTable(const MutatedBytes& table, WORD count) {
        GlobalFree(folderTableHandle(host()));
        HGLOBAL damaged = 0;
        if (!table.empty()) {
            damaged = GlobalAlloc(GHND, table.size());
            std::memcpy(win32::resolve(damaged, table.size()).data(), table.data(), table.size());
        }
        setFolderTableHandle(host(), damaged);
        setFolderEntryCount(host(), count);
    }

    void exerciseFolder() {
        std::array<char, 64> out{};
        for (WORD index : {WORD{0}, WORD{1}, WORD{2}, WORD{3}, WORD{4}, WORD{5}, WORD{0x7FFF}, WORD{0xFFFF}}) {
            const LPSTR copied = RemoveString(index, host(), out.data(), static_cast<int>(out.size()), FALSE);
            ASSERT_TRUE(copied == nullptr || copied == out.data()) << "index " << index;
            if (copied != nullptr) {
                ASSERT_LT(std::strlen(out.data()), out.size());
            }
            if (index >= 0x7FFF) {
                // Far beyond any table the tests build: no entry, so refused.
                EXPECT_EQ(copied, nullptr) << "index " << index;
                EXPECT_FALSE(ReplaceString(index, "replaced", host())) << "index " << index;
            }
            CheckIndexIn(index, host());
            OurCompareString(index, host(), 1, host());
            ReplaceString(index, "replaced", host());
            RemoveStringEx(index, host(), out.data(), static_cast<int>(out.size()), TRUE, index & 1);
            RemoveString(index, host(), nullptr, 0, TRUE);
        }
        CheckStringIn("alpha", host());
        CheckStringInEx("fresh", host(), 1);
        CompactStringFolder(host());
        // Whatever the damage, the folder is still of use: a new text gets an
        // index and reads back as itself.
        const WORD fresh = CheckStringIn("after compaction", host());
        ASSERT_NE(fresh, 0);
        out.fill('x');
        ASSERT_EQ(RemoveString(fresh, host(), out.data(), static_cast<int>(out.size()), FALSE), out.data());
        EXPECT_STREQ(out.data(), "after compaction");
    }

    // Frees what the damaged folder still holds; addresses that name no heap
    // block are refused by the heap.
    void freeFolder() {
        const HGLOBAL table = folderTableHandle(host());
        auto block = win32::resolve(table);
        for (std::size_t at = 0; at + sizeof(sSTRINGFOLDERENTRY) <= block.size(); at += sizeof(sSTRINGFOLDERENTRY)) {
            sSTRINGFOLDERENTRY entry;
            std::memcpy(&entry, block.data() + at, sizeof entry);
            win32::heapFree(entry.text);
        }
        if (table != 0) GlobalFree(table);
        bytes_.fill(0);
    }

    WORD damagedCount(Mutator& mutator, std::size_t tableBytes) {
        const WORD held = static_cast<WORD>(tableBytes / sizeof(sSTRINGFOLDERENTRY));
        const WORD counts[] = {0, 1, static_cast<WORD>(held + 1), 0x7FFF, 0xFFFF};
        return mutator.pick(2) ? held : counts[mutator.pick(std::size(counts))];
    }

    alignas(8) std::array<BYTE, 1024> bytes_{};
    win32::MessageBoxPresenter previous_;
};

TEST_F(HostileStringFolder, DamagedTablesAndCountsStayInsideTheirBlocks) {
    Mutator mutator(57);
    for (int i = 0; i < 1500; ++i) {
        const MutatedBytes table = mutator.mutate(buildValidFolder());
        // The valid texts stay owned by the test: the damaged table may name
        // them, free them, or name something else entirely.
        std::vector<VADDR> texts;
        {
            auto block = win32::resolve(folderTableHandle(host()));
            for (std::size_t at = 0; at + 8 <= block.size(); at += 8) {
                VADDR text;
                std::memcpy(&text, block.data() + at + 4, sizeof text);
                texts.push_back(text);
            }
        }
        installDamagedTable(table, damagedCount(mutator, table.size()));
        exerciseFolder();
        freeFolder();
        for (VADDR text : texts) win32::heapFree(text);
    }
}

TEST_F(HostileStringFolder, EveryCutOfTheTableIsRefusedOrUsed) {
    const MutatedBytes valid = buildValidFolder();
    freeFolder();
    for (const MutatedBytes& cut : Mutator::truncations(valid)) {
        const MutatedBytes fresh = buildValidFolder();
        std::vector<VADDR> texts;
        for (std::size_t at = 0; at + 8 <= fresh.size(); at += 8) {
            VADDR text;
            std::memcpy(&text, fresh.data() + at + 4, sizeof text);
            texts.push_back(text);
        }
        MutatedBytes table(fresh.begin(), fresh.begin() + static_cast<std::ptrdiff_t>(cut.size()));
        installDamagedTable(table, static_cast<WORD>(fresh.size() / 8));
        exerciseFolder();
        freeFolder();
        for (VADDR text : texts) win32::heapFree(text);
    }
}

TEST_F(HostileStringFolder, ATextAddressNamingNoBlockReadsAsAnEmptyText) {
    MutatedBytes table = buildValidFolder();
    const VADDR first = [&] {
        VADDR text;
        std::memcpy(&text, table.data() + 8 + 4, sizeof text);
        return text;
    }();
    const VADDR nowhere = 0x7FFFFFF0u;
    std::memcpy(table.data() + 8 + 4, &nowhere, sizeof nowhere);
    installDamagedTable(table, static_cast<WORD>(table.size() / 8));
    std::array<char, 16> out;
    out.fill('x');
    EXPECT_EQ(RemoveString(1, host(), out.data(), static_cast<int>(out.size()), FALSE), out.data());
    EXPECT_EQ(out[0], '\0');
    EXPECT_FALSE(OurCompareString(1, host(), 2, host()));
    exerciseFolder();
    freeFolder();
    win32::heapFree(first);
}

}  // namespace
