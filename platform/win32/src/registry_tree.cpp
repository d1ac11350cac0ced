#include "registry_tree.h"

#include <algorithm>

namespace win32::registry {

namespace {
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

std::string foldedName(std::string_view name) {
    std::string folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(), upper);
    return folded;
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return upper(x) == upper(y);
           });
}

const Value* Key::findValue(std::string_view name) const {
    auto it = std::find_if(values_.begin(), values_.end(), [&](const Value& v) { return sameName(v.name, name); });
    return it == values_.end() ? nullptr : &*it;
}

void Key::setValue(std::string_view name, DWORD type, std::vector<BYTE> data) {
    if (auto* existing = const_cast<Value*>(findValue(name))) {
        existing->type = type;
        existing->data = std::move(data);
        return;
    }
    values_.push_back(Value{std::string(name), type, std::move(data)});
}

bool Key::deleteValue(std::string_view name) {
    auto it = std::find_if(values_.begin(), values_.end(), [&](const Value& v) { return sameName(v.name, name); });
    if (it == values_.end()) return false;
    values_.erase(it);
    return true;
}

Key* Key::findSubkey(std::string_view name) {
    auto it = subkeys_.find(foldedName(name));
    return it == subkeys_.end() ? nullptr : it->second.get();
}

const Key* Key::findSubkey(std::string_view name) const { return const_cast<Key*>(this)->findSubkey(name); }

Key& Key::obtainSubkey(std::string_view name, bool& created) {
    auto [it, inserted] = subkeys_.try_emplace(foldedName(name));
    if (inserted) it->second = std::make_unique<Key>(std::string(name));
    created = inserted;
    return *it->second;
}

bool Key::removeSubkey(std::string_view name) { return subkeys_.erase(foldedName(name)) > 0; }

void Key::clear() {
    values_.clear();
    subkeys_.clear();
}

Key* Key::find(const KeyPath& path) {
    Key* key = this;
    for (const auto& part : path) {
        key = key->findSubkey(part);
        if (!key) return nullptr;
    }
    return key;
}

const Key* Key::find(const KeyPath& path) const { return const_cast<Key*>(this)->find(path); }

}  // namespace win32::registry
