#include "module_file.h"

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <type_traits>
#include <vector>
#include <fstream>

#include "win32/module.h"
#include "win32/path.h"

namespace win32 {

namespace {

#if defined(__x86_64__)
constexpr unsigned kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr unsigned kMachine = EM_386;
#else
constexpr unsigned kMachine = EM_NONE;
#endif

// The Windows file name rules mapped to ours: "x.dll" is "x.so", a name
// without an extension gets ".dll" (so ".so"), a trailing dot keeps it bare.
std::string moduleFileName(std::string_view name) {
    std::string file = fileNameOf(name);
    if (!file.empty() && file.back() == '.') {
        file.pop_back();
    } else {
        const std::string extension = extensionOf(file);
        if (extension.empty()) file += ".so";
        else if (equalsIgnoringCase(extension, ".dll")) file.replace(file.size() - extension.size(), extension.size(), ".so");
    }
    const std::string folder = folderOf(name);
    return folder.empty() ? file : joinPath(folder, file);
}

}  // namespace

std::string locateModuleFile(std::string_view fileName) {
    if (fileName.empty()) return {};
    const std::string mapped = moduleFileName(fileName);
    // A bare name is looked up in the program folder only: never along the
    // current folder or a search path, where a planted library could wait.
    const std::string wanted = isBareFileName(fileName) ? joinPath(programFolder(), mapped) : mapped;
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(resolvePath(wanted), error);
    if (error || !std::filesystem::is_regular_file(path, error)) return {};
    return path.lexically_normal().string();
}

namespace detail {

namespace {

using Header = std::conditional_t<sizeof(void*) == 8, Elf64_Ehdr, Elf32_Ehdr>;
using ProgramHeader = std::conditional_t<sizeof(void*) == 8, Elf64_Phdr, Elf32_Phdr>;

bool fits(std::uint64_t fileSize, std::uint64_t offset, std::uint64_t bytes) {
    return offset <= fileSize && bytes <= fileSize - offset;
}

bool isOurHeader(const Header& header, std::uint64_t fileSize) {
    const unsigned char wantedClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == wantedClass &&
           header.e_machine == kMachine && header.e_phentsize == sizeof(ProgramHeader) &&
           fits(fileSize, header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(ProgramHeader)) &&
           fits(fileSize, header.e_shoff, std::uint64_t{header.e_shnum} * header.e_shentsize);
}

}  // namespace

bool isLoadableModuleFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const auto fileSize = static_cast<std::uint64_t>(std::max<std::streamoff>(file.tellg(), 0));
    Header header{};
    if (!file.seekg(0) || !file.read(reinterpret_cast<char*>(&header), sizeof header)) return false;
    if (!isOurHeader(header, fileSize)) return false;
    std::vector<ProgramHeader> segments(header.e_phnum);
    file.seekg(static_cast<std::streamoff>(header.e_phoff));
    if (!file.read(reinterpret_cast<char*>(segments.data()),
                   static_cast<std::streamsize>(segments.size() * sizeof(ProgramHeader))))
        return false;
    // The dynamic linker maps each loaded segment from the file and faults on
    // a part that the file does not have.
    for (const ProgramHeader& segment : segments)
        if (segment.p_type == PT_LOAD && !fits(fileSize, segment.p_offset, segment.p_filesz)) return false;
    return true;
}

}  // namespace detail

}  // namespace win32
