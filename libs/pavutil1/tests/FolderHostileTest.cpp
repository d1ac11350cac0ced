// Value folders and network-node trees over damaged blocks and counts: every
// function returns, reads only inside the blocks, and frees exactly what it owns.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "FolderSlot.h"
#include "FolderTestSupport.h"
#include "NetworkFolder.h"
#include "StringFolder.h"
#include "ValueFolder.h"
#include "testsupport/Mutations.h"
#include "win32/memory.h"

namespace {

using testsupport::MutatedBytes;
using testsupport::Mutator;

// Puts the bytes into a new global block that the caller owns. Empty input gives the handle 0, so
// a folder can also be tested with a count but no block.
HGLOBAL blockWith(const MutatedBytes& bytes) {
    if (bytes.empty()) return 0;
    HGLOBAL block = GlobalAlloc(GHND, bytes.size());
    std::memcpy(win32::resolve(block, bytes.size()).data(), bytes.data(), bytes.size());
    return block;
}

template <typename Record>
void appendRecord(MutatedBytes& bytes, const Record& record) {
    const auto* raw = reinterpret_cast<const BYTE*>(&record);
    bytes.insert(bytes.end(), raw, raw + sizeof record);
}

MutatedBytes folderRecords(WORD kind, WORD text) {
    MutatedBytes bytes;
    // The ranges leave gaps, so lookups can hit and miss: in the undamaged records index 5 falls
    // into 3 to 7 and 300 into 200 to 4000, while -1 and 0x7FFF fall into none.
    const SHORT ranges[][2] = {{0, 1}, {3, 7}, {9, 9}, {200, 4000}};
    for (const auto& range : ranges) {
        sFOLDERREC record{};
        record.first = range[0];
        record.last = range[1];
        // Text records all name the same text. Number records get a value that shows their range:
        // the one starting at 3 holds 0x1003.
        if (kind == FOLDER_KIND_TEXT) record.text = text;
        else record.number = 0x1000u + static_cast<DWORD>(range[0]);
        appendRecord(bytes, record);
    }
    return bytes;
}

// A damaged count, or the count the block holds.
WORD damagedCount(Mutator& mutator, std::size_t blockBytes) {
    // The last count is one record more than the block holds, the smallest step past its end.
    const WORD counts[] = {0, 1, 0x7FFF, 0xFFFF, static_cast<WORD>(blockBytes / sizeof(sFOLDERREC) + 1)};
    return mutator.pick(2) ? static_cast<WORD>(blockBytes / sizeof(sFOLDERREC)) : counts[mutator.pick(std::size(counts))];
}

// Runs one damaged folder through lookup, copy, change, validation and deletion. The descriptor is
// passed by value, and the final delete frees the block it names, so the caller's own descriptor
// must not be used afterwards.
void useDamagedFolder(sFOLDER folder, sPROJECT* host) {
    DWORD value = 0;
    for (SHORT index : {SHORT{-1}, SHORT{0}, SHORT{5}, SHORT{300}, SHORT{0x7FFF}})
        ExpGetValueFromFolder(&folder, index, &value, 0);
    // The duplicate function copies one word more than sFOLDER has, so source and target must both
    // be a FolderSlot; a bare sFOLDER would be overrun.
    FolderSlot source{folder, 0};
    FolderSlot copy;
    // The copy is deleted after a success alone; a block left behind by a failed copy would show
    // in the caller's block count.
    if (ExpDuplicateFolder(&copy.folder, &source.folder, host)) ExpDeleteFolder(&copy.folder, host);
    ExpPlaceValueInFolder(&folder, 4, 0, host);
    ExpValidateFolder(&folder, 100, 2, host);
    ExpDeleteFolder(&folder, host);
}

TEST(HostileValueFolder, DamagedNumberFoldersFreeExactlyTheirBlock) {
    const std::size_t blocksBefore = win32::liveBlockCount();
    const MutatedBytes valid = folderRecords(1, 0);
    Mutator mutator(31);
    for (int i = 0; i < 2000; ++i) {
        const MutatedBytes bytes = mutator.mutate(valid);
        sFOLDER folder{damagedCount(mutator, bytes.size()), blockWith(bytes), 1};
        useDamagedFolder(folder, nullptr);
        // Comparing after each round names the first one that leaks a block or frees one too many.
        // The check is fatal because later counts would be wrong as well.
        ASSERT_EQ(win32::liveBlockCount(), blocksBefore) << "iteration " << i;
    }
}

TEST(HostileValueFolder, DamagedTextFoldersReleaseOnlyKnownTexts) {
    pavutil1test::HostProject host;
    const WORD text = CheckStringIn("Pumpe", host.get());
    // A text no folder record names: whatever the damage, it keeps its reference.
    const WORD other = CheckStringIn("Motor", host.get());
    const MutatedBytes valid = folderRecords(FOLDER_KIND_TEXT, text);
    Mutator mutator(32);
    for (int i = 0; i < 1000; ++i) {
        const MutatedBytes bytes = mutator.mutate(valid);
        sFOLDER folder{damagedCount(mutator, bytes.size()), blockWith(bytes), FOLDER_KIND_TEXT};
        useDamagedFolder(folder, host.get());
        char out[16] = {};
        // This call must leave the text in place, since the next round asks for it again. It
        // returns the buffer it was given when the text is found.
        ASSERT_EQ(RemoveString(other, host.get(), out, sizeof out, FALSE), out) << "iteration " << i;
        ASSERT_STREQ(out, "Motor") << "iteration " << i;
    }
}

// Makes a leaf: everything but the id and the first owner byte is zero, so it has no children and
// no block.
sNETNODEREC node(WORD id) {
    sNETNODEREC n{};
    n.nodeId = id;
    n.ownerData[0] = static_cast<BYTE>(id);
    return n;
}

// Children 1, 2 and 3 of a root; child 2 holds the grandchildren's block.
MutatedBytes childRecords(HGLOBAL grandchildren) {
    MutatedBytes bytes;
    sNETNODEREC second = node(2);
    second.childCount = 2;
    // The handle becomes part of the raw bytes, so a mutation can damage it like any other field.
    second.children = grandchildren;
    second.flags = 1;
    appendRecord(bytes, node(1));
    appendRecord(bytes, second);
    appendRecord(bytes, node(3));
    return bytes;
}

// Two records, matching the childCount of 2 that childRecords gives to child 2.
HGLOBAL grandchildBlock() {
    MutatedBytes bytes;
    appendRecord(bytes, node(20));
    appendRecord(bytes, node(21));
    return blockWith(bytes);
}

// A handle that names some other live block cannot be told from a sound one:
// such damage frees that block, so it is left out.
bool namesForeignBlock(const MutatedBytes& bytes, HGLOBAL own) {
    // Looks at every byte offset and not just at the handle fields, because damage can shift the
    // records. Input shorter than a handle gives no match.
    for (std::size_t at = 0; at + sizeof(HGLOBAL) <= bytes.size(); ++at) {
        HGLOBAL handle = 0;
        std::memcpy(&handle, bytes.data() + at, sizeof handle);
        // Zero, the tree's own grandchildren and values that name no live block may stay in the
        // test.
        if (handle != 0 && handle != own && GlobalSize(handle) != 0) return true;
    }
    return false;
}

// Looks up, copies and then frees the tree, in that order, because the last call gives up root's
// blocks.
void useDamagedTree(sNETNODEREC& root) {
    sNETNODEREC out{};
    for (DWORD key : {0u, 1u, 2u, 0xFFFFu}) {
        ExpGetNetNodeData(&root, FALSE, key, &out);
        ExpGetNetNodeData(&root, TRUE, key, &out);
    }
    sNETNODEREC copy{};
    ExpDuplicateNetworkFolder(&copy, &root);
    // Deleted whether or not the duplication succeeded, so a failed one must leave a copy that can
    // still be deleted.
    ExpDeleteNetworkFolder(&copy);
    ExpDeleteNetworkFolder(&root);
}

TEST(HostileNetworkFolder, DamagedTreesAreCopiedAndFreedSafely) {
    const std::size_t blocksBefore = win32::liveBlockCount();
    Mutator mutator(33);
    for (int i = 0; i < 1500; ++i) {
        const HGLOBAL grandchildren = grandchildBlock();
        const MutatedBytes bytes = mutator.mutate(childRecords(grandchildren));
        if (namesForeignBlock(bytes, grandchildren)) {
            // No tree has taken over this block yet, so it is freed before the round is skipped.
            GlobalFree(grandchildren);
            continue;
        }
        sNETNODEREC root = node(0);
        root.children = blockWith(bytes);
        // No children, the undamaged count, the whole records that really fit, and far too many.
        const WORD counts[] = {0, 3, static_cast<WORD>(bytes.size() / sizeof(sNETNODEREC)), 0xFFFF};
        root.childCount = counts[mutator.pick(std::size(counts))];
        root.flags = 1;
        useDamagedTree(root);
        // A damaged handle cuts the grandchildren off their tree: free them here.
        if (GlobalSize(grandchildren) != 0) GlobalFree(grandchildren);
        ASSERT_EQ(win32::liveBlockCount(), blocksBefore) << "iteration " << i;
    }
}

TEST(HostileNetworkFolder, ABlockHeldWithACountOfZeroIsFreed) {
    const std::size_t blocksBefore = win32::liveBlockCount();
    sNETNODEREC root = node(0);
    root.children = GlobalAlloc(GHND, 3 * sizeof(sNETNODEREC));
    root.childCount = 0;
    ExpDeleteNetworkFolder(&root);
    // The unary plus passes a value; EXPECT_EQ takes references, which cannot bind to a field of a
    // packed record.
    EXPECT_EQ(+root.children, 0u);
    EXPECT_EQ(win32::liveBlockCount(), blocksBefore);
}

TEST(HostileNetworkFolder, AChildHoldingItsParentsBlockIsNoEndlessTree) {
    const std::size_t blocksBefore = win32::liveBlockCount();
    sNETNODEREC root = node(0);
    root.children = GlobalAlloc(GHND, sizeof(sNETNODEREC));
    root.childCount = 1;
    sNETNODEREC child = node(1);
    child.children = root.children;  // the child's tree is its parent's block again
    child.childCount = 1;
    // The child is written after the allocation because it has to contain the handle of the block
    // it lies in.
    std::memcpy(win32::resolve(root.children, sizeof child).data(), &child, sizeof child);
    sNETNODEREC copy{};
    // Following the handles would never end, so the duplication must give up and report failure.
    EXPECT_FALSE(ExpDuplicateNetworkFolder(&copy, &root));
    ExpDeleteNetworkFolder(&copy);
    ExpDeleteNetworkFolder(&root);
    // Holds only if the shared block was freed once and nothing of the failed copy remains.
    EXPECT_EQ(win32::liveBlockCount(), blocksBefore);
}

}  // namespace
