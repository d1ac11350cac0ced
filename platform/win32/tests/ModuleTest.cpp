// Modules that need no test module: the program, a library linked at
// start-up, and files that are no modules.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "testsupport/TempFolder.h"
#include "win32/module.h"
#include "win32/path.h"

namespace {

// Its address lies in the program's own code, which makes it a probe for win32::moduleOfAddress
// and, further down, a pointer that is no module handle.
int functionOfTheProgram() { return 1; }

// Reads the path from the system's own link to the running program, so the expected value does not
// come from the calls under test.
std::string programPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

TEST(ProgramModule, IsTheNullModuleAndHoldsItsCode) {
    HMODULE program = GetModuleHandle(nullptr);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(win32::moduleOfAddress(reinterpret_cast<const void*>(&functionOfTheProgram)), program);
    const std::string name = win32::fileNameOf(programPath());
    EXPECT_EQ(GetModuleHandle(name.c_str()), program);
    EXPECT_EQ(GetModuleHandle((name + ".exe").c_str()), program);
    // The program was not loaded by LoadLibrary: freeing it changes nothing.
    EXPECT_TRUE(FreeLibrary(program));
    EXPECT_EQ(GetModuleHandle(nullptr), program);
    // An address on the stack lies in no module's code or data.
    int local = 0;
    EXPECT_EQ(win32::moduleOfAddress(&local), nullptr);
    EXPECT_EQ(win32::moduleOfAddress(nullptr), nullptr);
}

TEST(GetModuleFileName, TruncatesLikeWindows) {
    const std::string path = programPath();
    const DWORD length = static_cast<DWORD>(path.size());
    struct Case {
        DWORD size;
        DWORD result;
        DWORD error;
    };
    // A buffer of 5 takes 4 characters and the zero and answers 5, its own size, with an error.
    // The path and its zero need length + 1, so a size of length still cuts off the last
    // character.
    for (const Case& c : {Case{1, 1, ERROR_INSUFFICIENT_BUFFER}, Case{5, 5, ERROR_INSUFFICIENT_BUFFER},
                          Case{length, length, ERROR_INSUFFICIENT_BUFFER}, Case{length + 1, length, 0},
                          Case{length + 50, length, 0}}) {
        SCOPED_TRACE(c.size);
        // One byte more than the call is told about, filled with a marker that shows any write
        // past the given size.
        std::string buffer(c.size + 1, '\x7f');
        SetLastError(0);
        for (HMODULE module : {static_cast<HMODULE>(nullptr), GetModuleHandle(nullptr)}) {
            EXPECT_EQ(GetModuleFileName(module, buffer.data(), c.size), c.result);
            EXPECT_EQ(GetLastError(), c.error);
            EXPECT_EQ(std::string(buffer.c_str()), path.substr(0, std::min(c.size - 1, length)));
            EXPECT_EQ(buffer[c.size], '\x7f');  // nothing written past the buffer
        }
    }
    // With size 0 there is no room even for a zero, so the byte must stay as it was.
    char untouched = 'x';
    EXPECT_EQ(GetModuleFileName(nullptr, &untouched, 0), 0u);
    EXPECT_EQ(untouched, 'x');
}

TEST(StartupLibrary, IsFoundByNameAndBindsOnlyItsOwnSymbols) {
    HMODULE library = win32::moduleOfAddress(reinterpret_cast<const void*>(&GetLastError));
    ASSERT_NE(library, nullptr);
    EXPECT_NE(library, GetModuleHandle(nullptr));
    // Names match without regard to case, and a .dll ending finds the .so of the same name.
    EXPECT_EQ(GetModuleHandle("libplatform_win32.so"), library);
    EXPECT_EQ(GetModuleHandle("LIBPLATFORM_WIN32.SO"), library);
    EXPECT_EQ(GetModuleHandle("libplatform_win32.dll"), library);
    EXPECT_EQ(GetProcAddress(library, "GetLastError"), reinterpret_cast<FARPROC>(&GetLastError));
    // malloc comes from a library that this one uses, not from it.
    EXPECT_EQ(GetProcAddress(library, "malloc"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    // There is no ordinal table in it.
    EXPECT_EQ(GetProcAddress(library, MAKEINTRESOURCE(1)), nullptr);

    // Loading it by path counts a reference on the same module.
    HMODULE loaded = LoadLibrary(win32::joinPath(win32::programFolder(), "libplatform_win32.so").c_str());
    EXPECT_EQ(loaded, library);
    EXPECT_TRUE(FreeLibrary(loaded));
    // The library was linked at start-up, so giving back the reference from LoadLibrary must not
    // unload it.
    EXPECT_EQ(GetModuleHandle("libplatform_win32.so"), library);
}

TEST(LoadLibrary, RefusesFilesThatAreNoModules) {
    testsupport::TempFolder folder;
    std::ifstream library(win32::joinPath(win32::programFolder(), "libplatform_win32.so"), std::ios::binary);
    // The first 4096 bytes of a real library begin with a proper ELF header, but the rest of the
    // file is missing. So cut.so gets past a check of the first bytes and must be refused for its
    // length.
    std::string elf(4096, '\0');
    library.read(elf.data(), static_cast<std::streamsize>(elf.size()));
    // 64 bytes are one whole 64-bit ELF header; the byte at index 4 holds the class.
    std::string otherClass = elf.substr(0, 64);
    otherClass[4] = 1;  // 32-bit

    struct Case {
        const char* file;
        std::string bytes;
    };
    const Case cases[] = {{"empty.so", ""}, {"text.so", "not a module\n"}, {"cut.so", elf}, {"other.so", otherClass}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto path = folder.write(c.file, c.bytes);
        // Cleared for each file, or the error left by the previous one would pass for this one's.
        SetLastError(0);
        EXPECT_EQ(LoadLibrary(path.c_str()), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FORMAT));
    }
}

TEST(LoadLibrary, ReportsWhatIsMissing) {
    struct Case {
        const char* name;
        DWORD error;
    };
    // An empty name is a module that cannot be found, while a null pointer is a bad argument, so
    // the two give different errors.
    for (const Case& c : {Case{"NoSuchModule.dll", ERROR_MOD_NOT_FOUND}, Case{"NoSuchModule", ERROR_MOD_NOT_FOUND},
                          Case{"/no/such/folder/x.dll", ERROR_MOD_NOT_FOUND}, Case{"", ERROR_MOD_NOT_FOUND},
                          Case{nullptr, ERROR_INVALID_PARAMETER}}) {
        // A null name cannot be streamed as text, so the trace puts a word in its place.
        SCOPED_TRACE(c.name ? c.name : "null");
        SetLastError(0);
        EXPECT_EQ(LoadLibrary(c.name), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(GetModuleHandle("NoSuchModule.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(ModuleHandles, MadeUpHandlesAreRefused) {
    // The second value points into a loaded module but is not its handle: lying inside a module is
    // not enough.
    for (HMODULE bogus : {reinterpret_cast<HMODULE>(0x1234), reinterpret_cast<HMODULE>(&functionOfTheProgram)}) {
        SetLastError(0);
        EXPECT_FALSE(FreeLibrary(bogus));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_EQ(GetProcAddress(bogus, "GetLastError"), nullptr);
        char path[16];
        EXPECT_EQ(GetModuleFileName(bogus, path, sizeof path), 0u);
    }
    // Null stands for the program in GetModuleHandle and GetModuleFileName, but FreeLibrary
    // refuses it.
    EXPECT_FALSE(FreeLibrary(nullptr));
}

}  // namespace
