// The process-wide registry of module records behind HMODULE values.
//
// A record is made for every loaded object we are asked about: modules that
// LoadLibrary loaded, libraries linked at start-up, the program itself. It is
// keyed by the dynamic linker's link map and carries our own handle value,
// which is never reused, so a stale handle names nothing. The registry also
// holds each module's registered resources.
#pragma once

#include <link.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "win32/resources.h"
#include "win32/types.h"

namespace win32::detail {

// A module's registered resources: one virtual-address block with the bytes
// of the compiled resource file, and its parsed entries.
struct ModuleResources {
    HGLOBAL block = 0;
    std::vector<ResourceEntry> entries;

    ModuleResources() = default;
    ModuleResources(const ModuleResources&) = delete;
    ModuleResources& operator=(const ModuleResources&) = delete;
    ~ModuleResources();

    // The entry that the handle points to, or null when it is not one of ours.
    const ResourceEntry* entryOf(HRSRC resource) const;
};

// What a record tells about its module.
struct ModuleInfo {
    std::string path;
    const link_map* map = nullptr;
    bool isProgram = false;
};

// The link map of the object that holds the address; null when none does.
const link_map* linkMapOfAddress(const void* address);
// The link map of the program.
const link_map* programLinkMap();

// The handle of the record for a loaded object, made on first use.
HMODULE handleOfLinkMap(const link_map* map);
// The record behind a handle (a null handle is the program); nullopt when the
// handle names no record.
std::optional<ModuleInfo> moduleInfo(HMODULE module);

// LoadLibrary bookkeeping: a dlopen handle is kept per reference.
HMODULE addLoadReference(const link_map* map, void* dlHandle);
// Takes one reference back; nullopt when the handle has none (or is unknown),
// else the dlopen handle to close (the bool tells whether it was the last).
struct ReleasedReference {
    void* dlHandle;
    bool last;
};
std::optional<ReleasedReference> releaseLoadReference(HMODULE module);
// Forgets the record once its module is gone for good.
void forgetModuleIfUnloaded(HMODULE module);
// True when the handle names a record at all.
bool isKnownModule(HMODULE module);

// Resources of a module (null handle: the program); null when it has none.
std::shared_ptr<const ModuleResources> resourcesOf(HMODULE module);
// Every module's resources, for a resource handle whose module is not given.
std::vector<std::shared_ptr<const ModuleResources>> allResources();
void attachResources(const link_map* map, std::shared_ptr<const ModuleResources> resources);
void detachResources(const link_map* map);

}  // namespace win32::detail
