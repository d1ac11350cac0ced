/*
 * Keeps a record for each loaded object it is asked about and hands out a plain number, not a
 * pointer, as its HMODULE. Two maps under one mutex work as a pair: one leads from a link map to
 * an id, the other from the id to the record, so an entry is added to or removed from both
 * together. A load reference is pushed by addLoadReference and popped by releaseLoadReference;
 * once its dlopen handle is closed, forgetModuleIfUnloaded can drop the record.
 */
#include "module_registry.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <utility>

#include "win32/memory.h"

namespace win32::detail {

namespace {

// Ids run 0x10000, 0x10010, 0x10020 and so on. Starting above zero leaves the null handle free to
// mean the program.
constexpr std::uintptr_t kFirstHandle = 0x10000;
constexpr std::uintptr_t kHandleStep = 0x10;

struct Record {
    ModuleInfo info;
    std::vector<void*> dlHandles;  // one per LoadLibrary reference
    std::shared_ptr<const ModuleResources> resources;
};

// Never destroyed: modules still unregister their resources while the process
// exits, after ordinary static objects are gone.
struct Registry {
    // Guards both maps and nextId. It is not recursive, so a function that holds it must not call
    // handleOfLinkMap, which locks it too.
    std::mutex mutex;
    std::map<std::uintptr_t, Record> byId;
    std::map<const link_map*, std::uintptr_t> byMap;
    std::uintptr_t nextId = kFirstHandle;

    // The record of a loaded object; a record left over from an object that
    // was unloaded behind our back (its link map reused) is replaced.
    std::uintptr_t recordOf(const link_map* map, const std::string& path, bool isProgram) {
        // The caller holds the mutex. The same map with the same path gives the same id again;
        // with another path the old id is dropped for good and a new one is made.
        if (auto it = byMap.find(map); it != byMap.end()) {
            if (byId.at(it->second).info.path == path) return it->second;
            byId.erase(it->second);
            byMap.erase(it);
        }
        const std::uintptr_t id = nextId;
        nextId += kHandleStep;
        byId.emplace(id, Record{ModuleInfo{path, map, isProgram}, {}, {}});
        byMap.emplace(map, id);
        return id;
    }

    // The pointer is valid only while the mutex is held, since another thread may erase the record
    // afterwards.
    Record* find(HMODULE module) {
        auto it = byId.find(reinterpret_cast<std::uintptr_t>(module));
        return it == byId.end() ? nullptr : &it->second;
    }
};

Registry& registry() {
    static auto* instance = new Registry;
    return *instance;
}

HMODULE toHandle(std::uintptr_t id) { return reinterpret_cast<HMODULE>(id); }

std::string programPath() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string pathOfLinkMap(const link_map* map) {
    // The dynamic linker gives the main program an empty name, so its path comes from /proc
    // instead.
    if (map == programLinkMap() || !map->l_name || !*map->l_name) return programPath();
    std::error_code error;
    auto path = std::filesystem::absolute(map->l_name, error);
    return error ? std::string(map->l_name) : path.lexically_normal().string();
}

bool stillLoaded(const ModuleInfo& info) {
    if (info.isProgram) return true;
    // RTLD_NOLOAD loads nothing and succeeds only for an object already in memory. Success adds a
    // reference, which dlclose gives back at once.
    void* probe = dlopen(info.path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (probe) dlclose(probe);
    return probe != nullptr;
}

}  // namespace

ModuleResources::~ModuleResources() {
    if (block) GlobalFree(block);
}

// Compares addresses without reading through the handle, so a handle from another module simply
// yields null.
const ResourceEntry* ModuleResources::entryOf(HRSRC resource) const {
    const auto* wanted = reinterpret_cast<const ResourceEntry*>(resource);
    for (const ResourceEntry& entry : entries)
        if (&entry == wanted) return &entry;
    return nullptr;
}

const link_map* linkMapOfAddress(const void* address) {
    Dl_info info{};
    link_map* map = nullptr;
    if (!address || !dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP)) return nullptr;
    return map;
}

const link_map* programLinkMap() {
    static const link_map* const map = [] {
        link_map* found = nullptr;
        void* self = dlopen(nullptr, RTLD_LAZY);
        if (self && dlinfo(self, RTLD_DI_LINKMAP, &found) != 0) found = nullptr;
        return found;
    }();
    return map;
}

HMODULE handleOfLinkMap(const link_map* map) {
    if (!map) return nullptr;
    const std::string path = pathOfLinkMap(map);
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return toHandle(r.recordOf(map, path, map == programLinkMap()));
}

std::optional<ModuleInfo> moduleInfo(HMODULE module) {
    // Done before locking, because handleOfLinkMap takes the same mutex.
    if (!module) module = handleOfLinkMap(programLinkMap());
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const Record* record = r.find(module);
    if (!record) return std::nullopt;
    return record->info;
}

bool isKnownModule(HMODULE module) { return moduleInfo(module).has_value(); }

// Loading one library twice gives the same handle both times, with two entries in dlHandles.
HMODULE addLoadReference(const link_map* map, void* dlHandle) {
    const std::string path = pathOfLinkMap(map);
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const std::uintptr_t id = r.recordOf(map, path, map == programLinkMap());
    r.byId.at(id).dlHandles.push_back(dlHandle);
    return toHandle(id);
}

// After two loads, the first release reports last as false, the second as true, and a third
// returns nullopt. The dlopen handle is passed back rather than closed here: dlclose can run a
// library's destructors, and one that called detachResources would wait on this mutex.
std::optional<ReleasedReference> releaseLoadReference(HMODULE module) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    Record* record = r.find(module);
    if (!record || record->dlHandles.empty()) return std::nullopt;
    void* handle = record->dlHandles.back();
    record->dlHandles.pop_back();
    return ReleasedReference{handle, record->dlHandles.empty()};
}

void forgetModuleIfUnloaded(HMODULE module) {
    auto info = moduleInfo(module);
    if (!info || stillLoaded(*info)) return;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Looked up again because the lock was not held during the probe. Remaining references or
    // attached resources keep the record.
    Record* record = r.find(module);
    if (!record || !record->dlHandles.empty() || record->resources) return;
    r.byMap.erase(record->info.map);
    r.byId.erase(reinterpret_cast<std::uintptr_t>(module));
}

std::shared_ptr<const ModuleResources> resourcesOf(HMODULE module) {
    if (!module) module = handleOfLinkMap(programLinkMap());
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const Record* record = r.find(module);
    return record ? record->resources : nullptr;
}

std::vector<std::shared_ptr<const ModuleResources>> allResources() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<std::shared_ptr<const ModuleResources>> all;
    for (const auto& [id, record] : r.byId)
        if (record.resources) all.push_back(record.resources);
    return all;
}

void attachResources(const link_map* map, std::shared_ptr<const ModuleResources> resources) {
    const std::string path = pathOfLinkMap(map);
    // Declared before the lock so that it is destroyed after the unlock; if this was the last
    // owner, the old block is freed without the mutex held.
    std::shared_ptr<const ModuleResources> replaced;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    Record& record = r.byId.at(r.recordOf(map, path, map == programLinkMap()));
    replaced = std::exchange(record.resources, std::move(resources));
}

void detachResources(const link_map* map) {
    // Outlives the lock, as in attachResources. The record itself stays, only without resources.
    std::shared_ptr<const ModuleResources> dropped;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (auto it = r.byMap.find(map); it != r.byMap.end()) dropped = std::move(r.byId.at(it->second).resources);
}

}  // namespace win32::detail
