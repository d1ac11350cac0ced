/*
 * Keeps entries and children in vectors searched from the front, so they stay in the order they
 * were added. Key and name lookups share one comparison that ignores case. CreateNode links a node
 * to its parent, and the pointers it returns stay valid while the factory lives, because the
 * growing vector moves only the owning pointers, not the nodes.
 */
#include "ptree/PersistentTree.h"

#include <cerrno>
#include <cstdlib>
#include <strings.h>

namespace {

bool sameKey(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

}  // namespace

void SECPersistentTreeNode::SetStringEntry(const std::string& key, const std::string& value) {
    // A match keeps its place and its first spelling: Zeta=1 followed by zeta=2 leaves the single
    // entry Zeta=2.
    for (Entry& entry : m_entries) {
        if (sameKey(entry.first, key)) {
            entry.second = value;
            return;
        }
    }
    m_entries.emplace_back(key, value);
}

std::string SECPersistentTreeNode::GetStringEntry(const std::string& key, const std::string& defaultValue) const {
    for (const Entry& entry : m_entries)
        if (sameKey(entry.first, key)) return entry.second;
    return defaultValue;
}

long SECPersistentTreeNode::GetIntEntry(const std::string& key, long defaultValue) const {
    if (!HasEntry(key)) return defaultValue;
    const std::string text = GetStringEntry(key);
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t') ++begin;
    // Base 10 is forced without the prefix, so 010 reads as 10, not octal 8. A bare 0x leaves no
    // digits and gives the default; text after the digits is ignored, so 12abc gives 12.
    const bool hex = begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X');
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(hex ? begin + 2 : begin, &end, hex ? 16 : 10);
    if (end == (hex ? begin + 2 : begin) || errno == ERANGE) return defaultValue;
    return value;
}

bool SECPersistentTreeNode::HasEntry(const std::string& key) const {
    for (const Entry& entry : m_entries)
        if (sameKey(entry.first, key)) return true;
    return false;
}

SECPersistentTreeNode* SECPersistentTreeNode::FindChildNode(const std::string& name) const {
    for (SECPersistentTreeNode* child : m_children)
        if (sameKey(child->m_name, name)) return child;
    return nullptr;
}

void SECPersistentTreeNode::Clear() {
    m_entries.clear();
    m_children.clear();
}

SECPersistentTreeNode* SECPTNFactory::CreateNode(const std::string& name, SECPersistentTreeNode* parent) {
    if (name.empty()) return nullptr;
    m_nodes.push_back(std::make_unique<SECPersistentTreeNode>(name));
    SECPersistentTreeNode* node = m_nodes.back().get();
    node->m_parent = parent;
    if (parent != nullptr) parent->m_children.push_back(node);
    return node;
}
