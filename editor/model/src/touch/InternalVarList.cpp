/*
 * Keeps a use-counted list of variable names and converts it to and from a linked chain of heap
 * nodes. names_ is a fast lookup beside variables_, and whatever adds or removes an entry has to
 * keep the two in step. Names are cut to kMaxNameLength when references are added or released and
 * when an image is loaded, so two long names with the same beginning count as one variable.
 */
#include "model/touch/InternalVarList.h"

#include <algorithm>
#include <cstring>

#include "model/project/ModelStrings.h"
#include "modelservices/PanelDescription.h"
#include "model/touch/TrendObjectSupport.h"
#include "model/resource.h"
#include "win32/heaptext.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace {

std::string CutName(const std::string& name) { return name.substr(0, CInternalVarList::kMaxNameLength); }

// The extra byte is the terminating NUL; the copy does not write it but relies on the block coming
// zeroed.
VADDR DupText(const std::string& text) {
    const VADDR copy = win32::heapCalloc(text.size() + 1);
    if (auto bytes = win32::resolve(copy, text.size() + 1); !bytes.empty())
        std::memcpy(bytes.data(), text.data(), text.size());
    return copy;
}

}  // namespace

int CInternalVarList::GetLimit(const model::PanelDescription& panel) {
    return panel.HasLargeVariableTable() ? kLargeLimit : kLimit;
}

// The result points into variables_, so it holds only until an entry is added or erased.
CInternalVarList::Variable* CInternalVarList::Find(const std::string& name) {
    if (!names_.contains(name)) return nullptr;
    auto it = std::find_if(variables_.begin(), variables_.end(), [&](const Variable& v) { return v.name == name; });
    return it == variables_.end() ? nullptr : &*it;
}

BOOL CInternalVarList::AddReference(const std::string& fullName) {
    const std::string name = CutName(fullName);
    if (name.empty()) return FALSE;
    if (Variable* variable = Find(name)) {
        ++variable->uses;
        return TRUE;
    }
    // Only a new name is held against the limit; a known one has already been counted above, even
    // in a full list. The first name goes in without asking the panel.
    if (!variables_.empty() && GetCount() >= GetLimit(model::CurrentPanelDescription())) {
        MessageBox(nullptr, model::LoadModelString(IDS_INTERNAL_VARIABLES_FULL).c_str(), nullptr, MB_OK);
        return FALSE;
    }
    variables_.push_back({name, 1});
    names_.insert(name);
    return TRUE;
}

void CInternalVarList::ReleaseReference(const std::string& fullName) {
    const std::string name = CutName(fullName);
    auto it = std::find_if(variables_.begin(), variables_.end(), [&](const Variable& v) { return v.name == name; });
    if (it == variables_.end()) return;
    // With two uses the first release leaves the entry at 1 and the second removes it.
    if (--it->uses > 0) return;
    variables_.erase(it);
    // An image may hold a name twice; the lookup keeps it while one is left.
    if (std::none_of(variables_.begin(), variables_.end(), [&](const Variable& v) { return v.name == name; }))
        names_.erase(name);
}

void CInternalVarList::ReplaceReference(const std::string& oldName, const std::string& newName) {
    if (oldName == newName) return;
    // Releasing first can free a place, so a rename still fits when the list is at its limit.
    ReleaseReference(oldName);
    AddReference(newName);
}

void CInternalVarList::GetNames(std::vector<std::string>& names) const {
    names.clear();
    for (const Variable& variable : variables_) names.push_back(variable.name);
}

int CInternalVarList::GetUseCount(const std::string& name) const {
    for (const Variable& variable : variables_)
        if (variable.name == name) return variable.uses;
    return 0;
}

void CInternalVarList::LoadFromImage(VADDR blockAddress) {
    // A list reused for another image starts over even when that image has
    // no block: the previous project's names and flag must not carry over.
    Clear();
    listFlag_ = kNewListFlag;
    const auto* block = win32::resolveAs<sINTVARBLOCK>(blockAddress);
    if (!block) return;
    listFlag_ = block->listFlag;
    VADDR next = block->first;
    // The count also ends a chain that links back to itself; a zero link or an unresolvable node
    // ends it earlier.
    for (LONG i = 0; i < block->count && next != 0; ++i) {
        const auto* node = win32::resolveAs<sINTVARNODE>(next);
        if (!node) break;
        std::string name = CutName(win32::textAt(node->name));
        // Has to come before the next line, which moves the text out of name.
        names_.insert(name);
        variables_.push_back({std::move(name), node->useCount});
        next = node->next;
    }
}

BOOL CInternalVarList::StoreToImage(sINTVARBLOCK& block) const {
    block.listFlag = listFlag_;
    block.count = 0;
    block.first = 0;
    // link addresses the field that receives the next node: block.first to begin with, then the
    // next field of the node just added. The chain thus keeps the list's order without a special
    // case for its head.
    VADDR* link = &block.first;
    for (const Variable& variable : variables_) {
        const VADDR address = win32::heapCalloc(sizeof(sINTVARNODE));
        auto* node = win32::resolveAs<sINTVARNODE>(address);
        if (!node) break;
        node->name = DupText(variable.name);
        node->useCount = variable.uses;
        *link = address;
        link = &node->next;
        ++block.count;
    }
    // A smaller count means that a node could not be allocated.
    if (block.count == GetCount()) return TRUE;
    // Out of memory part way: keep nothing rather than a short chain.
    VADDR next = block.first;
    while (auto* node = win32::resolveAs<sINTVARNODE>(next)) {
        const VADDR current = next;
        // The link is read before its node is freed.
        next = node->next;
        win32::heapFree(node->name);
        win32::heapFree(current);
    }
    block.first = 0;
    block.count = 0;
    return FALSE;
}

// On success the caller owns the block and its chain and gives both back through FreeImageBlock;
// on failure nothing is kept and 0 is returned.
VADDR CInternalVarList::StoreToNewImageBlock() const {
    const VADDR address = win32::heapCalloc(sizeof(sINTVARBLOCK));
    auto* block = win32::resolveAs<sINTVARBLOCK>(address);
    if (block && StoreToImage(*block)) return address;
    win32::heapFree(address);
    return 0;
}

void CInternalVarList::FreeImageBlock(VADDR blockAddress) {
    if (auto* block = win32::resolveAs<sINTVARBLOCK>(blockAddress)) {
        VADDR next = block->first;
        // Stops under the same conditions as LoadFromImage, so it frees the nodes that loading
        // would visit.
        for (LONG i = 0; i < block->count && next != 0; ++i) {
            auto* node = win32::resolveAs<sINTVARNODE>(next);
            if (!node) break;
            const VADDR current = next;
            next = node->next;
            win32::heapFree(node->name);
            win32::heapFree(current);
        }
    }
    win32::heapFree(blockAddress);
}
