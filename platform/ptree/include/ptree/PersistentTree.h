// A persistent tree: nodes with a name, string entries kept in the order they
// were first set, and child nodes in the order they were created. A factory
// creates and owns the nodes; a storage strategy saves and loads a tree.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform_ptree_export.h"

class PLATFORM_PTREE_EXPORT SECPersistentTreeNode {
public:
    using Entry = std::pair<std::string, std::string>;

    explicit SECPersistentTreeNode(std::string name) : m_name(std::move(name)) {}

    const std::string& GetNodeName() const { return m_name; }
    void SetNodeName(std::string name) { m_name = std::move(name); }
    SECPersistentTreeNode* GetParent() const { return m_parent; }

    // Sets an entry, replacing one with the same key (keys match whatever
    // their case, as profile keys do).
    void SetStringEntry(const std::string& key, const std::string& value);
    std::string GetStringEntry(const std::string& key, const std::string& defaultValue = {}) const;
    // The entry read as a number (decimal, or hexadecimal after "0x"); the
    // default when it is missing or holds no number.
    long GetIntEntry(const std::string& key, long defaultValue) const;
    bool HasEntry(const std::string& key) const;
    const std::vector<Entry>& GetEntries() const { return m_entries; }

    SECPersistentTreeNode* FindChildNode(const std::string& name) const;
    const std::vector<SECPersistentTreeNode*>& GetChildren() const { return m_children; }

    // Drops the entries and forgets the children (the factory owns them).
    void Clear();

private:
    friend class SECPTNFactory;
    std::string m_name;
    SECPersistentTreeNode* m_parent = nullptr;
    std::vector<Entry> m_entries;
    std::vector<SECPersistentTreeNode*> m_children;
};

// Creates nodes and owns every node it created; deleting the factory deletes them.
class PLATFORM_PTREE_EXPORT SECPTNFactory {
public:
    // A new node under `parent` (null for a root). Null for an empty name.
    SECPersistentTreeNode* CreateNode(const std::string& name, SECPersistentTreeNode* parent);

private:
    std::vector<std::unique_ptr<SECPersistentTreeNode>> m_nodes;
};

// Saves a tree somewhere and loads it back.
class PLATFORM_PTREE_EXPORT SECPTNStrategy {
public:
    virtual ~SECPTNStrategy() = default;
    // Writes the root and every node below it; false when nothing could be written.
    virtual bool StoreTree(const SECPersistentTreeNode& root) = 0;
    // Fills `root` (whose name is set by the caller) and creates its
    // descendants through `factory`; false when the tree could not be read.
    virtual bool LoadTree(SECPersistentTreeNode& root, SECPTNFactory& factory) = 0;
};
