// The text form of a registry store file, described in docs/registry-store.md.
// The parser treats its input as hostile: every escape, number and name is
// checked, and any fault rejects the whole file.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "registry_tree.h"

namespace win32::registry {

inline constexpr std::string_view kStoreHeader = "PAVIMO-REGISTRY 1";

struct ParsedStore {
    std::unique_ptr<Key> root;  // null when the text is damaged
    std::string error;          // what is wrong and on which line
};

ParsedStore parseStore(std::string_view text);
std::string formatStore(const Key& root);

}  // namespace win32::registry
