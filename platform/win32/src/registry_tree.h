// The in-memory form of one registry store: a tree of keys, each with its
// values in creation order and its subkeys ordered by upper-cased name, the
// order in which Windows enumerates them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "win32/registry.h"

namespace win32::registry {

// Limits of the Windows registry, kept so that recursion over the tree and
// the store file stay bounded.
constexpr std::size_t kMaxKeyNameLength = 255;
constexpr std::size_t kMaxValueNameLength = 16383;
constexpr std::size_t kMaxKeyDepth = 512;

using KeyPath = std::vector<std::string>;

// Names match whatever their ASCII case; other bytes must be equal.
std::string foldedName(std::string_view name);
bool sameName(std::string_view a, std::string_view b);

struct Value {
    std::string name;  // empty for the key's default value
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

class Key {
public:
    explicit Key(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    const std::vector<Value>& values() const { return values_; }
    const Value* findValue(std::string_view name) const;
    // Replaces the data of an existing value in place; a new value goes last.
    void setValue(std::string_view name, DWORD type, std::vector<BYTE> data);
    bool deleteValue(std::string_view name);

    // Subkeys in enumeration order.
    const std::map<std::string, std::unique_ptr<Key>>& subkeys() const { return subkeys_; }
    Key* findSubkey(std::string_view name);
    const Key* findSubkey(std::string_view name) const;
    // The existing subkey of that name, or a new one; created tells which.
    Key& obtainSubkey(std::string_view name, bool& created);
    bool removeSubkey(std::string_view name);
    void clear();

    const Key* find(const KeyPath& path) const;
    Key* find(const KeyPath& path);

private:
    std::string name_;
    std::vector<Value> values_;
    std::map<std::string, std::unique_ptr<Key>> subkeys_;  // keyed by folded name
};

}  // namespace win32::registry
