#include "resource_embedded.h"

#include <elf.h>

#include <cstring>
#include <fstream>

namespace win32::detail {

namespace {

using Header = std::conditional_t<sizeof(void*) == 8, Elf64_Ehdr, Elf32_Ehdr>;
using Section = std::conditional_t<sizeof(void*) == 8, Elf64_Shdr, Elf32_Shdr>;
constexpr unsigned char kClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;

// A file opened for reading ranges that are checked against its size.
class FileReader {
public:
    explicit FileReader(const std::string& path) : file_(path, std::ios::binary | std::ios::ate) {
        if (file_) size_ = static_cast<std::uint64_t>(file_.tellg());
    }

    bool holds(std::uint64_t offset, std::uint64_t length) const {
        return file_ && offset <= size_ && length <= size_ - offset;
    }

    bool read(std::uint64_t offset, std::uint64_t length, void* out) {
        if (!holds(offset, length)) return false;
        file_.seekg(static_cast<std::streamoff>(offset));
        return static_cast<bool>(file_.read(static_cast<char*>(out), static_cast<std::streamsize>(length)));
    }

private:
    std::ifstream file_;
    std::uint64_t size_ = 0;
};

bool isOurElf(const Header& header) {
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == kClass &&
           header.e_ident[EI_DATA] == ELFDATA2LSB && header.e_shentsize == sizeof(Section) &&
           header.e_shstrndx < header.e_shnum;
}

std::optional<std::vector<Section>> readSections(FileReader& file, const Header& header) {
    std::vector<Section> sections(header.e_shnum);
    if (!file.read(header.e_shoff, std::uint64_t{header.e_shnum} * sizeof(Section), sections.data()))
        return std::nullopt;
    return sections;
}

bool nameIs(FileReader& file, const Section& names, const Section& section, std::string_view wanted) {
    if (section.sh_name >= names.sh_size || names.sh_size - section.sh_name < wanted.size() + 1) return false;
    std::string name(wanted.size() + 1, '\0');
    return file.read(names.sh_offset + section.sh_name, name.size(), name.data()) && name.back() == '\0' &&
           std::string_view(name.data(), wanted.size()) == wanted;
}

}  // namespace

std::optional<std::vector<BYTE>> readEmbeddedResources(const std::string& path) {
    FileReader file(path);
    Header header{};
    if (!file.read(0, sizeof header, &header) || !isOurElf(header)) return std::nullopt;
    auto sections = readSections(file, header);
    if (!sections) return std::nullopt;
    const Section& names = (*sections)[header.e_shstrndx];
    for (const Section& section : *sections) {
        if (section.sh_type != SHT_PROGBITS || !nameIs(file, names, section, kResourceSection)) continue;
        if (!file.holds(section.sh_offset, section.sh_size)) return std::nullopt;
        std::vector<BYTE> bytes(section.sh_size);
        if (!file.read(section.sh_offset, section.sh_size, bytes.data())) return std::nullopt;
        return bytes;
    }
    return std::nullopt;
}

}  // namespace win32::detail
