// The soft-PLC family's name cache: a list of (id, name) in the order the
// names were first met.
#include <cstring>

#include "plcframework/TagImport.h"

namespace plc {
namespace {
constexpr std::size_t kCachedNameLength = 39;
}

struct TagNameCache::Node {
    char name[kCachedNameLength + 1] = {};
    DWORD id = 0;
    std::unique_ptr<Node> next;
};

TagNameCache::TagNameCache() = default;
TagNameCache::~TagNameCache() { Clear(); }

std::string TagNameCache::Lookup(DWORD id, std::span<const Variable> table) {
    for (const Node* node = head_.get(); node != nullptr; node = node->next.get())
        if (node->id == id) return node->name;
    for (const Variable& variable : table) {
        if (variable.id != id) continue;
        Add(id, variable.name);
        return std::string(variable.name ? variable.name : "").substr(0, kCachedNameLength);
    }
    return {};
}

void TagNameCache::Add(DWORD id, const char* name) {
    std::unique_ptr<Node>* tail = &head_;
    for (; *tail != nullptr; tail = &(*tail)->next)
        if ((*tail)->id == id) return;
    auto node = std::make_unique<Node>();
    node->id = id;
    if (name != nullptr) std::memcpy(node->name, name, strnlen(name, kCachedNameLength));
    *tail = std::move(node);
}

void TagNameCache::Clear() {
    // Unlinked one by one so a long list never recurses through destructors.
    while (head_ != nullptr) head_ = std::move(head_->next);
}

}  // namespace plc
