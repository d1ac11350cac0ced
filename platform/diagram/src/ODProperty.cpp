#include "diagram/ODProperty.h"

namespace diagram {

const ODPropertyValue* CODPropertyContainer::Find(int id) const {
    for (const auto& [key, value] : m_items)
        if (key == id) return &value;
    return nullptr;
}

void CODPropertyContainer::Set(int id, ODPropertyValue value) {
    for (auto& [key, old] : m_items) {
        if (key == id) {
            old = std::move(value);
            return;
        }
    }
    m_items.emplace_back(id, std::move(value));
}

std::optional<ODPropertyValue> CODPropertyContainer::Remove(int id) {
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->first == id) {
            ODPropertyValue value = std::move(it->second);
            m_items.erase(it);
            return value;
        }
    }
    return std::nullopt;
}

int32_t CODPropertyContainer::GetInt(int id, int32_t fallback) const {
    const ODPropertyValue* value = Find(id);
    if (!value) return fallback;
    if (const auto* number = std::get_if<int32_t>(value)) return *number;
    if (const auto* colour = std::get_if<ODColor>(value)) return static_cast<int32_t>(colour->value);
    return fallback;
}

std::string CODPropertyContainer::GetText(int id) const {
    const ODPropertyValue* value = Find(id);
    if (const auto* text = value ? std::get_if<std::string>(value) : nullptr) return *text;
    return {};
}

std::optional<ODFont> CODPropertyContainer::GetFont(int id) const {
    const ODPropertyValue* value = Find(id);
    if (const auto* font = value ? std::get_if<ODFont>(value) : nullptr) return *font;
    return std::nullopt;
}

}  // namespace diagram
