// Item names and special display formats of a recipe through the plug-ins
// of the panel's protocols.
#include <algorithm>

#include "Recipe.h"

void CRecipe::ResolveItemNames(const CPlcInfoList* list, const RecipePlugins& plugins) {
    for (auto& [page, items] : m_items) {
        for (auto& item : items) {
            const std::uint8_t flags = RecipeAddressFlags(*item);
            if (flags & kRecipeAddressPanelVariable) {
                const LoadedPlugin panelVariables(PluginPathOf(list, kPanelVariableProtocol));
                item->ResolveName(panelVariables.module());
                continue;
            }
            const bool second = (flags & kRecipeAddressSecondProtocol) != 0 && plugins.second != nullptr;
            item->ResolveName(second ? plugins.second : plugins.first);
        }
    }
}

std::string CRecipe::FormatValueByPlugin(const CRecipeItemDescription& item, std::span<const std::uint8_t> value,
                                         const RecipePlugins& plugins) {
    if (item.displayFormat >= kRecipeSpecialFormat) {
        const bool second = (RecipeAddressFlags(item) & kRecipeAddressSecondProtocol) != 0;
        std::string text;
        if (FormatValueThroughPlugin(second ? plugins.second : plugins.first, item, value, text)) return text;
    }
    return FormatValue(item, value);
}

std::size_t CRecipe::ParseValueByPlugin(const CRecipeItemDescription& item, std::string_view line, std::size_t pos,
                                        std::string_view separator, std::span<std::uint8_t> value,
                                        const RecipePlugins& plugins) {
    if (item.displayFormat > kRecipeSpecialFormat) {
        pos = std::min(pos, line.size());
        const std::size_t next = line.find(separator, pos);
        const std::string_view column = line.substr(pos, next == std::string_view::npos ? next : next - pos);
        if (ParseValueThroughPlugin(plugins.first, item, column, value)) return next;
    }
    return ParseValue(item, line, pos, separator, value);
}
