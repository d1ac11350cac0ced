// Loading P32SAVEGET as the editor does. This program links no library that
// brings Qt along: the utility library is loaded at run time like the
// library itself, so the test sees what loading the codec costs.
#include <gtest/gtest.h>

#include <elf.h>
#include <link.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "win32/memory.h"
#include "win32/module.h"

namespace {

using SETAPPFMALLOCPROC = APPFMALLOCPROC (*)(APPFMALLOCPROC);

// The libraries a shared object names as needed (its DT_NEEDED entries).
std::vector<std::string> neededLibraries(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> needed;
    if (file.size() < sizeof(Elf64_Ehdr)) return needed;
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(file.data());
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(file.data() + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i) {
        if (sections[i].sh_type != SHT_DYNAMIC) continue;
        const char* strings = file.data() + sections[sections[i].sh_link].sh_offset;
        const auto* entry = reinterpret_cast<const Elf64_Dyn*>(file.data() + sections[i].sh_offset);
        for (; entry->d_tag != DT_NULL; ++entry)
            if (entry->d_tag == DT_NEEDED) needed.emplace_back(strings + entry->d_un.d_val);
    }
    return needed;
}

bool qtIsLoaded() {
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && std::string(info->dlpi_name).find("libQt6") != std::string::npos)
                *static_cast<bool*>(out) = true;
            return 0;
        },
        &found);
    return found;
}

SETAPPFMALLOCPROC utilityLibraryAllocatorSetter() {
    const HMODULE utility = LoadLibrary("P32PAVUTIL1.dll");
    return utility ? reinterpret_cast<SETAPPFMALLOCPROC>(GetProcAddress(utility, "SetAppFmalloc")) : nullptr;
}

TEST(SaveGetLoad, RefusesToLoadWithoutTheApplicationAllocator) {
    const SETAPPFMALLOCPROC setAllocator = utilityLibraryAllocatorSetter();
    ASSERT_NE(setAllocator, nullptr);
    setAllocator(nullptr);
    EXPECT_EQ(LoadLibrary("P32SAVEGET.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
    EXPECT_EQ(GetModuleHandle("P32SAVEGET.dll"), nullptr);

    setAllocator(&AppFmallocExport);
    const HMODULE coder = LoadLibrary("P32SAVEGET.dll");
    ASSERT_NE(coder, nullptr);
    EXPECT_NE(GetProcAddress(coder, "SaveProject"), nullptr);
    FreeLibrary(coder);
}

TEST(SaveGetLoad, NamesNoWindowLibrary) {
    const std::string path = win32::locateModuleFile("P32SAVEGET.dll");
    ASSERT_FALSE(path.empty());
    const auto needed = neededLibraries(path);
    ASSERT_FALSE(needed.empty());
    for (const std::string& library : needed) {
        EXPECT_EQ(library.find("Qt"), std::string::npos) << library;
        EXPECT_EQ(library.find("win32ui"), std::string::npos) << library;
    }
}

TEST(SaveGetLoad, BringsNoQtIntoTheProcess) {
    if (qtIsLoaded()) GTEST_SKIP() << "an earlier test of this process loaded Qt";
    const SETAPPFMALLOCPROC setAllocator = utilityLibraryAllocatorSetter();
    ASSERT_NE(setAllocator, nullptr);
    if (qtIsLoaded()) GTEST_SKIP() << "P32PAVUTIL1 still loads Qt with its window exports";
    setAllocator(&AppFmallocExport);
    ASSERT_NE(LoadLibrary("P32SAVEGET.dll"), nullptr);
    EXPECT_FALSE(qtIsLoaded());
}

}  // namespace
