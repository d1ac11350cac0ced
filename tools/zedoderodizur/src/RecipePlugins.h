// The controller plug-ins as the recipe files use them: they write the
// address text that names an item, and may convert the values of their own
// special display formats. A missing plug-in or export is never an error:
// the name stays as it was and the built-in conversions are used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "win32/types.h"

class CPlcInfoList;
class CRecipeItemDescription;

// Address flags of a recipe item (byte 12 of its controller address).
constexpr std::uint8_t kRecipeAddressPanelVariable = 0x40;
constexpr std::uint8_t kRecipeAddressSecondProtocol = 0x20;
// The protocol number of the plug-in that serves the panel's own variables.
constexpr std::uint8_t kPanelVariableProtocol = 222;
// Display formats from here on belong to the item's plug-in.
constexpr std::uint8_t kRecipeSpecialFormat = 0x80;

// The loaded modules of the first and the second protocol (either may be
// missing); the caller owns them.
struct RecipePlugins {
    HMODULE first = nullptr;
    HMODULE second = nullptr;
};

// A module loaded for as long as the object lives.
class LoadedPlugin {
public:
    explicit LoadedPlugin(const std::string& path);
    ~LoadedPlugin();
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;
    HMODULE module() const { return module_; }

private:
    HMODULE module_ = nullptr;
};

// The installed plug-ins of a folder, found by protocol number.
class RecipePluginList {
public:
    explicit RecipePluginList(const std::string& folder);
    ~RecipePluginList();
    RecipePluginList(const RecipePluginList&) = delete;
    RecipePluginList& operator=(const RecipePluginList&) = delete;
    // The plug-in file of the protocol; empty when none is installed.
    std::string PathOf(std::uint8_t protocol) const;
    CPlcInfoList* list() const { return list_.get(); }

private:
    std::unique_ptr<CPlcInfoList> list_;
};

// The plug-in file of `protocol` in `list`; empty when there is none.
std::string PluginPathOf(const CPlcInfoList* list, std::uint8_t protocol);

// The address flags of an item (0 when its address is shorter than 13 bytes).
std::uint8_t RecipeAddressFlags(const CRecipeItemDescription& item);

// Asks `module` for the address text of `item`; true (and the item named)
// when the plug-in wrote one. The converted address is kept in the item.
bool ResolveRecipeItemName(CRecipeItemDescription& item, HMODULE module);

// The text of a value of a special display format from the item's plug-in;
// false when the plug-in gives none.
bool FormatValueThroughPlugin(HMODULE module, const CRecipeItemDescription& item,
                              std::span<const std::uint8_t> value, std::string& text);
// The value of a special display format read by the plug-in from `column`;
// false when the plug-in cannot read it.
bool ParseValueThroughPlugin(HMODULE module, const CRecipeItemDescription& item, std::string_view column,
                             std::span<std::uint8_t> value);
