// Numbered properties of a diagram component: integers, texts, colours and
// fonts kept in the order they were first defined, so a property table
// reads back in the order its owner declared it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform_diagram_export.h"

namespace diagram {

// A colour property: 32 bits with red in the low byte.
struct ODColor {
    uint32_t value = 0;
    bool operator==(const ODColor&) const = default;
};

// A font property as the font dialog edits it.
struct ODFont {
    std::string faceName;
    int32_t pointSize = 0;
    int32_t weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    ODColor color;
    bool operator==(const ODFont&) const = default;
};

using ODPropertyValue = std::variant<int32_t, std::string, ODColor, ODFont>;

// The kit's own properties of a component, below every owner's numbers.
enum ODKitProperty : int { OD_PROP_NAME = 1, OD_PROP_TYPE = 2 };

class PLATFORM_DIAGRAM_EXPORT CODPropertyContainer {
public:
    bool Has(int id) const { return Find(id) != nullptr; }
    const ODPropertyValue* Find(int id) const;
    // Replaces the value of an existing property in place, or appends it.
    void Set(int id, ODPropertyValue value);
    // The value it had, if it existed.
    std::optional<ODPropertyValue> Remove(int id);
    void Clear() { m_items.clear(); }

    // An integer or colour property as a number; anything else, or a
    // missing property, gives fallback.
    int32_t GetInt(int id, int32_t fallback = 0) const;
    std::string GetText(int id) const;
    std::optional<ODFont> GetFont(int id) const;

    const std::vector<std::pair<int, ODPropertyValue>>& Items() const { return m_items; }
    bool operator==(const CODPropertyContainer&) const = default;

private:
    std::vector<std::pair<int, ODPropertyValue>> m_items;
};

}  // namespace diagram
