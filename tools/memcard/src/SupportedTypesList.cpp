#include "memcard/SupportedTypesList.h"

#include <cstring>

#include "memcard/resource.h"
#include "LibraryModule.h"

CSupportedTypesList::CSupportedTypesList(const char* text) : CSSFDCTypes(text) {}

CSupportedTypesList::~CSupportedTypesList() = default;

void CSupportedTypesList::Dump(FILE* file) const {
    std::fputs(memcard::libraryString(IDS_SSFDC_SUPPORTED_TYPES).GetString(), file);
    std::fputs("======================\n", file);
    for (int i = 0; i < m_count && m_records != nullptr; ++i) {
        const SSFDCTypeRecord& type = m_records[i];
        char name[sizeof type.name + 1] = {};
        std::memcpy(name, type.name, sizeof type.name);
        std::fprintf(file, "%16s  %02d[MB]  %6d  %6d  %6d  %6d  %2d\n", name, int(type.sizeMB), int(type.numberOfBlocks),
                     int(type.pagesPerBlock), int(type.bytesPerPage), int(type.spareBytesPerPage), int(type.typeNumber));
    }
}
