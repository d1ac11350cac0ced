#include <cstdlib>
#include <cstring>

#include "module_registry.h"
#include "win32/codepage.h"
#include "win32/memory.h"
#include "win32/resources.h"

namespace {

using namespace win32;
using namespace win32::detail;

char16_t upperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// The id that a type or name argument asks for: MAKEINTRESOURCE(n), "#n" or a
// text (in the ANSI code page); nullopt for a malformed "#" number.
std::optional<ResourceId> requestedId(LPCSTR value) {
    if (IS_INTRESOURCE(value)) return ResourceId{LOWORD(value), {}};
    if (value[0] == '#') {
        char* end = nullptr;
        const unsigned long number = std::strtoul(value + 1, &end, 10);
        if (end == value + 1 || *end != '\0' || number > 0xFFFF) return std::nullopt;
        return ResourceId{static_cast<WORD>(number), {}};
    }
    const int length = MultiByteToWideChar(CP_ACP, 0, value, -1, nullptr, 0);
    if (length <= 1) return std::nullopt;
    std::u16string text(static_cast<std::size_t>(length), u'\0');
    MultiByteToWideChar(CP_ACP, 0, value, -1, text.data(), length);
    text.pop_back();
    for (char16_t& c : text) c = upperAscii(c);
    return ResourceId{0, std::move(text)};
}

bool isNeutral(WORD language) { return PRIMARYLANGID(language) == LANG_NEUTRAL; }

// The language this port treats as the user's, for resources asked for
// without a language that have no neutral version.
constexpr WORD kUserLanguage = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// Among the languages of one resource: the wanted one, then its primary
// language, then neutral. With no wish: neutral, the user's language, the first.
const ResourceEntry* pickLanguage(const std::vector<const ResourceEntry*>& candidates, WORD language) {
    auto first = [&](auto matches) -> const ResourceEntry* {
        for (const ResourceEntry* entry : candidates)
            if (matches(entry->language)) return entry;
        return nullptr;
    };
    auto exactly = [](WORD wanted) { return [wanted](WORD l) { return l == wanted; }; };
    if (language == 0) {
        if (auto* neutral = first(isNeutral)) return neutral;
        if (auto* user = first(exactly(kUserLanguage))) return user;
        return candidates.front();
    }
    if (auto* exact = first(exactly(language))) return exact;
    if (auto* primary = first([&](WORD l) { return PRIMARYLANGID(l) == PRIMARYLANGID(language); })) return primary;
    return first(isNeutral);
}

HRSRC findResource(HMODULE module, LPCSTR type, LPCSTR name, WORD language) {
    auto resources = resourcesOf(module);
    if (!resources) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    const auto wantedType = type ? requestedId(type) : std::nullopt;
    const auto wantedName = name ? requestedId(name) : std::nullopt;
    bool typeFound = false;
    std::vector<const ResourceEntry*> candidates;
    for (const ResourceEntry& entry : resources->entries) {
        if (!wantedType || !(entry.type == *wantedType)) continue;
        typeFound = true;
        if (wantedName && entry.name == *wantedName) candidates.push_back(&entry);
    }
    if (candidates.empty()) {
        SetLastError(typeFound ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    const ResourceEntry* chosen = pickLanguage(candidates, language);
    if (!chosen) SetLastError(ERROR_RESOURCE_LANG_NOT_FOUND);
    // The handle points into the module's resource set, which lives until the
    // module unregisters; every use checks it against that set first.
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(chosen));
}

// The module's resources that hold the entry; a null module is the program,
// and then any module that holds it.
std::pair<std::shared_ptr<const ModuleResources>, const ResourceEntry*> entryOf(HMODULE module, HRSRC resource) {
    if (auto resources = resourcesOf(module))
        if (const ResourceEntry* entry = resources->entryOf(resource)) return {resources, entry};
    if (!module)
        for (auto& resources : allResources())
            if (const ResourceEntry* entry = resources->entryOf(resource)) return {resources, entry};
    return {nullptr, nullptr};
}

}  // namespace

extern "C" HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type) {
    return findResource(module, type, name, 0);
}

extern "C" HRSRC FindResourceEx(HMODULE module, LPCSTR type, LPCSTR name, WORD language) {
    return findResource(module, type, name, language);
}

extern "C" HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    auto [resources, entry] = entryOf(module, resource);
    if (!entry || !resources->block) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return 0;
    }
    return static_cast<HGLOBAL>(resources->block + entry->offset);
}

extern "C" LPVOID LockResource(HGLOBAL resourceData) {
    auto bytes = win32::resolve(resourceData);
    return bytes.empty() ? nullptr : bytes.data();
}

extern "C" DWORD SizeofResource(HMODULE module, HRSRC resource) {
    auto [resources, entry] = entryOf(module, resource);
    if (!entry) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return 0;
    }
    return static_cast<DWORD>(entry->size);
}

extern "C" BOOL FreeResource(HGLOBAL) { return FALSE; }

namespace win32 {

bool registerModuleResources(const void* addressInModule, const BYTE* data, std::size_t size) {
    const link_map* map = linkMapOfAddress(addressInModule);
    if (!map) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return false;
    }
    const std::span<const BYTE> bytes(data, data ? size : 0);
    auto entries = parseResourceFile(bytes);
    if (!entries || bytes.size() > 0xFFFFFFFFu) {
        SetLastError(ERROR_BAD_FORMAT);
        return false;
    }
    auto resources = std::make_shared<ModuleResources>();
    if (!bytes.empty()) {
        resources->block = GlobalAlloc(GMEM_FIXED, bytes.size());
        void* copy = resources->block ? GlobalLock(resources->block) : nullptr;
        if (!copy) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return false;
        }
        std::memcpy(copy, bytes.data(), bytes.size());
        GlobalUnlock(resources->block);
    }
    resources->entries = std::move(*entries);
    attachResources(map, std::move(resources));
    return true;
}

void unregisterModuleResources(const void* addressInModule) {
    if (const link_map* map = linkMapOfAddress(addressInModule)) detachResources(map);
}

}  // namespace win32
