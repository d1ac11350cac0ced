#include "RecipePlugins.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "RecipeItemDescription.h"
#include "mec/CPlcInfo.h"
#include "mec/CPlcInfoList.h"
#include "sPROJECT.h"
#include "tagFIELDREC.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"
#include "win32/module.h"

namespace {

using InitPlcDefaultsProc = BOOL (*)(void* project, uPLCSETUP* network, uPLCSETUP* setup, tagFIELDREC* field,
                                     WORD request);
using ConvertDataFormProc = DWORD (*)(uPLCADR* address, BYTE* display, BYTE* pair, int code);
using ConvertAddressProc = DWORD (*)(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int length,
                                     int panelLength);
using WriteAddressProc = BOOL (*)(char* text, sPROJECT* project, uPLCSETUP* setup, uPLCADR* address, BYTE width,
                                  int blockForm, int noTag);
using ValueToStringProc = BOOL (*)(DWORD format, BYTE* value, char* text);
using StringToValueProc = BOOL (*)(WORD format, char* text, BYTE* value, DWORD* count);

template <typename Proc>
Proc exportOf(HMODULE module, const char* name) {
    return module == nullptr ? nullptr : reinterpret_cast<Proc>(GetProcAddress(module, name));
}

// Places in the project record that the plug-ins read for an item's address.
constexpr std::size_t kSetupAt = 630;
constexpr std::size_t kNoTextFontAt = 627;
constexpr std::size_t kFlagWordsAt[] = {51, 409, 664};
constexpr std::size_t kFlagBytesAt[] = {61, 411, 674};
constexpr std::size_t kAddressFlagsWordAt = 11;

void putWord(std::uint8_t* at, unsigned value) {
    at[0] = std::uint8_t(value);
    at[1] = std::uint8_t(value >> 8);
}

// The zero-filled project record the plug-ins are given, with the address's
// flags word where they look for it when the address is long.
void prepareProject(std::array<std::uint8_t, sizeof(sPROJECT)>& project, const CRecipeItemDescription& item) {
    project.fill(0);
    putWord(&project[kNoTextFontAt], 0xFFFF);
    if (item.addressLength <= 10) return;
    const unsigned flagsWord = item.address[kAddressFlagsWordAt] | (item.address[kAddressFlagsWordAt + 1] << 8);
    for (std::size_t at : kFlagWordsAt) putWord(&project[at], flagsWord);
    for (std::size_t at : kFlagBytesAt) project[at] |= 1;
}

}  // namespace

LoadedPlugin::LoadedPlugin(const std::string& path) {
    if (!path.empty()) module_ = LoadLibrary(path.c_str());
}

LoadedPlugin::~LoadedPlugin() {
    if (module_ != nullptr) FreeLibrary(module_);
}

RecipePluginList::RecipePluginList(const std::string& folder) : list_(std::make_unique<CPlcInfoList>("")) {
    list_->SetDLLPath(CString(folder.c_str()));
    list_->Load(0);
}

RecipePluginList::~RecipePluginList() = default;

std::string RecipePluginList::PathOf(std::uint8_t protocol) const { return PluginPathOf(list_.get(), protocol); }

std::string PluginPathOf(const CPlcInfoList* list, std::uint8_t protocol) {
    const CPlcInfo* info = list == nullptr ? nullptr : list->FindVersion(protocol);
    if (info == nullptr || info->GetDLLName().IsEmpty()) return "";
    return std::string(info->GetFullPath().GetString()) + info->GetDLLName().GetString();
}

std::uint8_t RecipeAddressFlags(const CRecipeItemDescription& item) {
    return item.addressLength > 12 ? item.address[12] : 0;
}

bool ResolveRecipeItemName(CRecipeItemDescription& item, HMODULE module) {
    const auto initDefaults = exportOf<InitPlcDefaultsProc>(module, "InitPlcDefaults");
    const auto convertFormat = exportOf<ConvertDataFormProc>(module, "ExpConvertDataFormPLC2Project");
    const auto convertAddress = exportOf<ConvertAddressProc>(module, "ExpConvertAddressPLC2Project");
    const auto writeAddress = exportOf<WriteAddressProc>(module, "ExpWriteLogicalAddressString");
    alignas(8) std::array<std::uint8_t, sizeof(sPROJECT)> project{};
    prepareProject(project, item);
    auto* setup = reinterpret_cast<uPLCSETUP*>(&project[kSetupAt]);
    // Arrays pass their length as the second byte of the data format.
    BYTE pair[2] = {item.typeCode == kRecipeArray ? std::uint8_t(kRecipeText) : item.typeCode,
                    item.typeCode == kRecipeText || item.typeCode == kRecipeArray ? item.length : item.subFormat};
    tagFIELDREC field{};
    field.fieldClass = 6;
    reinterpret_cast<std::uint8_t*>(&field)[8] = item.decimals;
    field.usage = 4;
    uPLCADR address{};
    std::array<BYTE, 56> display{};
    std::array<BYTE, kRecipeAddressSize> panelAddress = item.address;
    char text[512] = {};
    if (initDefaults == nullptr) return false;
    initDefaults(project.data(), setup, setup, &field, 0);
    if (convertFormat == nullptr) return false;
    convertFormat(&address, display.data(), pair, 2);
    if (convertAddress == nullptr) return false;
    convertAddress(&address, panelAddress.data(), setup, pair, item.subFormat, item.addressLength);
    if (writeAddress == nullptr) return false;
    const BOOL written = writeAddress(text, reinterpret_cast<sPROJECT*>(project.data()), setup, &address,
                                      item.length, 0, 0);
    std::memcpy(item.projectAddress.data(), &address, std::min(sizeof address, item.projectAddress.size()));
    if (written == 0) return false;
    text[sizeof text - 1] = 0;
    item.name = text;
    return true;
}

bool FormatValueThroughPlugin(HMODULE module, const CRecipeItemDescription& item,
                              std::span<const std::uint8_t> value, std::string& text) {
    const auto convert = exportOf<ValueToStringProc>(module, "ExpConvertSFValue2String");
    if (convert == nullptr) return false;
    BYTE bytes[4] = {};
    std::copy_n(value.begin(), std::min<std::size_t>(value.size(), sizeof bytes), bytes);
    char buffer[257] = {};
    if (convert(item.displayFormat, bytes, buffer) == 0) return false;
    buffer[256] = 0;
    text = buffer;
    return true;
}

bool ParseValueThroughPlugin(HMODULE module, const CRecipeItemDescription& item, std::string_view column,
                             std::span<std::uint8_t> value) {
    const auto convert = exportOf<StringToValueProc>(module, "ExpConvertString2SFValue");
    if (convert == nullptr) return false;
    char text[256] = {};
    std::copy_n(column.begin(), std::min(column.size(), sizeof text - 1), text);
    BYTE bytes[4] = {};
    DWORD count = 0;
    if (convert(item.displayFormat, text, bytes, &count) == 0) return false;
    // The plug-in gives at most four bytes, and never more than the item holds.
    const std::size_t taken = std::min<std::size_t>({count, sizeof bytes, value.size(), item.GetValueSize()});
    std::copy_n(bytes, taken, value.begin());
    return true;
}

bool CRecipeItemDescription::ResolveName(HMODULE module) { return ResolveRecipeItemName(*this, module); }
