// The file strategy of the persistent tree: the whole tree in one
// private-profile file, a section per node named by its path from the root
// with '\' between the names, the node's entries as its keys.
#pragma once

#include <string>

#include "ptree/PersistentTree.h"

#include "platform_ptree_export.h"

class PLATFORM_PTREE_EXPORT SECPTNFileStrategy : public SECPTNStrategy {
public:
    explicit SECPTNFileStrategy(std::string fileName) : m_fileName(std::move(fileName)) {}

    // Writes the file anew. Refuses (false, nothing written) a tree that the
    // profile form cannot hold: a node name with '\', ']' or a line break, an
    // entry key that would not read back as the same key, a value with a
    // line break.
    bool StoreTree(const SECPersistentTreeNode& root) override;
    // Reads the sections that lie under the root's name; false when the file
    // cannot be read or holds no section of the root.
    bool LoadTree(SECPersistentTreeNode& root, SECPTNFactory& factory) override;

    const std::string& GetFileName() const { return m_fileName; }

private:
    std::string m_fileName;
};
