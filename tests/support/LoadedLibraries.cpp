/*
 * Tells which shared libraries a file asks for and which the process has loaded, and loads
 * libraries with the application's allocator in place. neededLibraries reads the ELF file without
 * loading it, while libraryLoaded asks the dynamic linker.
 */
#include "testsupport/LoadedLibraries.h"

#include <elf.h>
#include <link.h>

#include <fstream>
#include <iterator>

#include "win32/module.h"

namespace testsupport {

std::vector<std::string> neededLibraries(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> needed;
    if (file.size() < sizeof(Elf64_Ehdr)) return needed;
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(file.data());
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(file.data() + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i) {
        if (sections[i].sh_type != SHT_DYNAMIC) continue;
        // The sh_link of a dynamic section is the index of its string table, and a DT_NEEDED entry
        // holds an offset into that table.
        const char* strings = file.data() + sections[sections[i].sh_link].sh_offset;
        const auto* entry = reinterpret_cast<const Elf64_Dyn*>(file.data() + sections[i].sh_offset);
        for (; entry->d_tag != DT_NULL; ++entry)
            if (entry->d_tag == DT_NEEDED) needed.emplace_back(strings + entry->d_un.d_val);
    }
    return needed;
}

bool libraryLoaded(std::initializer_list<std::string_view> nameParts) {
    struct Search {
        std::initializer_list<std::string_view> parts;
        bool found = false;
    } search{nameParts};
    // The callback captures nothing, so the search travels through the void pointer. It returns 0
    // to go on to the next object; one matching part is enough.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            auto& search = *static_cast<Search*>(out);
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            for (std::string_view part : search.parts)
                if (name.find(part) != std::string_view::npos) search.found = true;
            return 0;
        },
        &search);
    return search.found;
}

SETAPPFMALLOCPROC utilityLibraryAllocatorSetter() {
    // The handle is not released, so the function pointer taken from the library stays valid.
    const HMODULE utility = LoadLibrary("P32PAVUTIL1.dll");
    return utility ? reinterpret_cast<SETAPPFMALLOCPROC>(GetProcAddress(utility, "SetAppFmalloc")) : nullptr;
}

HMODULE loadWithApplicationAllocator(const char* file) {
    const SETAPPFMALLOCPROC setAllocator = utilityLibraryAllocatorSetter();
    if (!setAllocator) return nullptr;
    // The allocator has to be set before the library is loaded, so that its start-up code already
    // finds it.
    setAllocator(&AppFmallocExport);
    return LoadLibrary(file);
}

}  // namespace testsupport
