// CInternalVarList: the panel variables that objects of the project name,
// each with the number of objects that use it. Objects add a use when they
// join the document and release it when they leave; the list travels in the
// touch folder's internal-variable block.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "model/chunks/DataChunk.h"
#include "sINTVARBLOCK.h"
#include "pavimomodel_export.h"

namespace model {
class PanelDescription;
}

class PAVIMOMODEL_EXPORT CInternalVarList : public CDataChunk {
public:
    // Names are taken through a 260-character buffer: longer ones are cut.
    static constexpr std::size_t kMaxNameLength = 259;
    static constexpr int kLimit = 100;
    static constexpr int kLargeLimit = 16384;

    CInternalVarList() = default;
    ~CInternalVarList() override { Clear(); }

    // One more use of the variable; a new name is appended with one use.
    // FALSE for an empty name, or for a new name while the list is full
    // (after the message that says so).
    BOOL AddReference(const std::string& name);
    // One use less; the variable leaves the list at 0. Unknown names change
    // nothing.
    void ReleaseReference(const std::string& name);
    // Moves one use from the old name to the new one when they differ.
    void ReplaceReference(const std::string& oldName, const std::string& newName);

    void GetNames(std::vector<std::string>& names) const;
    // The use count of a name; 0 when it is not in the list.
    int GetUseCount(const std::string& name) const;
    int GetCount() const { return static_cast<int>(variables_.size()); }
    LONG GetListFlag() const { return listFlag_; }

    // Rebuilds the list from an image block; without one (0 or no live
    // block) the list is left empty with a new list's flag. A chain that
    // names no live node, or runs longer than its count says, ends there.
    void LoadFromImage(VADDR block);
    // Fills the block with the list flag, the count and a new chain of
    // nodes; FALSE when memory runs out (the block then holds no chain).
    BOOL StoreToImage(sINTVARBLOCK& block) const;
    // A new image block filled as StoreToImage fills one; 0 when memory
    // runs out (nothing is left allocated).
    VADDR StoreToNewImageBlock() const;
    // Releases the nodes and names of an image block, then the block.
    static void FreeImageBlock(VADDR block);

    void Clear() {
        variables_.clear();
        names_.clear();
    }

    // The number of variables the current panel model allows.
    static int GetLimit(const model::PanelDescription& panel);

private:
    struct Variable {
        std::string name;
        LONG uses = 0;
    };
    Variable* Find(const std::string& name);

    static constexpr LONG kNewListFlag = 1;
    LONG listFlag_ = kNewListFlag;
    std::vector<Variable> variables_;
    std::unordered_set<std::string> names_;  // the names above, for the lookup of a new name
};
