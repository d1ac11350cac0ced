// Network-node trees. Child blocks are checked against the child counts
// before they are read, and a tree is walked with a depth bound and a record
// of the blocks already freed, so a damaged or shared tree from the image
// can neither loop nor free a block twice.
#include "NetworkFolder.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <unordered_set>

#include "win32/memory.h"

namespace {

constexpr std::size_t kNodeSize = sizeof(sNETNODEREC);
// Far deeper than any panel network (root, controllers, their nodes).
constexpr int kMaxDepth = 32;
constexpr BYTE kNetworkFlag = 0x01;

// The record's children; false when its block does not hold them all.
bool childrenOf(const sNETNODEREC& record, std::span<sNETNODEREC>& children) {
    children = {};
    if (record.children == 0 || record.childCount == 0) return true;
    const std::size_t bytes = std::size_t(record.childCount) * kNodeSize;
    if (GlobalSize(record.children) < bytes) return false;
    auto raw = win32::resolve(record.children, bytes);
    if (raw.empty()) return false;
    children = {reinterpret_cast<sNETNODEREC*>(raw.data()), record.childCount};
    return true;
}

// As many children as the block really holds, at most the record's count.
std::span<sNETNODEREC> childrenThatFit(const sNETNODEREC& record) {
    const std::size_t fit = std::min<std::size_t>(record.childCount, GlobalSize(record.children) / kNodeSize);
    auto raw = fit ? win32::resolve(record.children, fit * kNodeSize) : std::span<BYTE>();
    if (raw.empty()) return {};
    return {reinterpret_cast<sNETNODEREC*>(raw.data()), fit};
}

void clearChildren(sNETNODEREC& record) {
    record.children = 0;
    record.childCount = 0;
    record.flags &= static_cast<BYTE>(~kNetworkFlag);
}

bool deleteTree(sNETNODEREC& record, std::unordered_set<HGLOBAL>& freed, int depth) {
    bool intact = true;
    const HGLOBAL block = record.children;
    // A held block is freed even when its count is 0: the record still owns it.
    if (block != 0 && freed.insert(block).second) {
        std::span<sNETNODEREC> whole;
        intact = childrenOf(record, whole) && depth < kMaxDepth;
        if (depth < kMaxDepth)
            for (sNETNODEREC& child : childrenThatFit(record)) intact = deleteTree(child, freed, depth + 1) && intact;
        GlobalFree(block);
    }
    clearChildren(record);
    return intact;
}

bool duplicateTree(sNETNODEREC& destination, const sNETNODEREC& source, int depth) {
    const sNETNODEREC original = source;
    destination = original;
    if (original.children == 0 || original.childCount == 0) return true;
    clearChildren(destination);
    destination.flags = original.flags;
    std::span<sNETNODEREC> children;
    if (depth >= kMaxDepth || !childrenOf(original, children)) return false;
    const std::size_t bytes = children.size() * kNodeSize;
    const HGLOBAL block = GlobalAlloc(GHND, bytes);
    auto raw = win32::resolve(block, bytes);
    if (raw.empty()) {
        GlobalFree(block);
        return false;
    }
    auto* copies = reinterpret_cast<sNETNODEREC*>(raw.data());
    std::memcpy(copies, children.data(), bytes);
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (duplicateTree(copies[i], children[i], depth + 1)) continue;
        // Children before i own their copies; those after still share the
        // source's trees and must not be freed.
        std::unordered_set<HGLOBAL> freed;
        for (std::size_t j = 0; j < i; ++j) deleteTree(copies[j], freed, depth + 1);
        GlobalFree(block);
        return false;
    }
    destination.children = block;
    destination.childCount = original.childCount;
    return true;
}

// Deletes a child's tree, never the block that holds the child itself.
void deleteChildTree(sNETNODEREC& child, HGLOBAL holder) {
    std::unordered_set<HGLOBAL> freed{holder};
    deleteTree(child, freed, 1);
}

sNETNODEREC* childWithId(std::span<sNETNODEREC> children, WORD id) {
    for (sNETNODEREC& child : children)
        if (child.nodeId == id) return &child;
    return nullptr;
}

}  // namespace

extern "C" BOOL ExpRegisterNetNodeData(sNETNODEREC* parent, const sNETNODEREC* node) {
    if (!parent || !node) return FALSE;
    // The node may lie in the parent's own block, which may move below.
    const sNETNODEREC copy = *node;
    const WORD count = parent->children != 0 ? parent->childCount : 0;
    const HGLOBAL block = count != 0 ? parent->children : 0;
    sNETNODEREC counted = *parent;
    counted.childCount = count;
    counted.children = block;
    std::span<sNETNODEREC> children;
    if (!childrenOf(counted, children)) return FALSE;
    if (sNETNODEREC* existing = childWithId(children, copy.nodeId)) {
        if (existing->children != copy.children) deleteChildTree(*existing, block);
        *existing = copy;
        return TRUE;
    }
    const std::size_t bytes = (std::size_t(count) + 1) * kNodeSize;
    const HGLOBAL grown = block != 0 ? GlobalReAlloc(block, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT)
                                     : GlobalAlloc(GHND, bytes);
    auto raw = win32::resolve(grown, bytes);
    if (raw.empty()) return FALSE;
    std::memcpy(raw.data() + count * kNodeSize, &copy, kNodeSize);
    parent->children = grown;
    parent->childCount = static_cast<WORD>(count + 1);
    return TRUE;
}

extern "C" BOOL ExpGetNetNodeData(const sNETNODEREC* parent, BOOL byId, DWORD key, sNETNODEREC* out) {
    if (!parent || !out) return FALSE;
    std::span<sNETNODEREC> children;
    if (!childrenOf(*parent, children) || children.empty()) return FALSE;
    const sNETNODEREC* found = nullptr;
    if (byId)
        found = childWithId(children, LOWORD(key));
    else if (key < children.size())
        found = &children[key];
    if (!found) return FALSE;
    std::memmove(out, found, kNodeSize);
    return TRUE;
}

extern "C" BOOL ExpDeleteNetNodeData(sNETNODEREC* parent, WORD id) {
    if (!parent) return FALSE;
    std::span<sNETNODEREC> children;
    if (!childrenOf(*parent, children)) return FALSE;
    sNETNODEREC* child = childWithId(children, id);
    if (!child) return FALSE;
    deleteChildTree(*child, parent->children);
    const std::size_t position = static_cast<std::size_t>(child - children.data());
    const std::size_t remaining = children.size() - 1;
    std::copy(children.begin() + position + 1, children.end(), children.begin() + position);
    if (remaining == 0) {
        GlobalFree(parent->children);
        parent->children = 0;
        parent->childCount = 0;
        return TRUE;
    }
    parent->childCount = static_cast<WORD>(remaining);
    const HGLOBAL smaller = GlobalAlloc(GHND, remaining * kNodeSize);
    auto raw = win32::resolve(smaller, remaining * kNodeSize);
    if (raw.empty()) {
        GlobalFree(smaller);  // keep the larger block
        return TRUE;
    }
    std::memcpy(raw.data(), children.data(), remaining * kNodeSize);
    GlobalFree(parent->children);
    parent->children = smaller;
    return TRUE;
}

extern "C" BOOL ExpDuplicateNetworkFolder(sNETNODEREC* destination, const sNETNODEREC* source) {
    if (!destination || !source) return FALSE;
    return duplicateTree(*destination, *source, 0) ? TRUE : FALSE;
}

extern "C" BOOL ExpDeleteNetworkFolder(sNETNODEREC* record) {
    if (!record) return FALSE;
    std::unordered_set<HGLOBAL> freed;
    return deleteTree(*record, freed, 0) ? TRUE : FALSE;
}
