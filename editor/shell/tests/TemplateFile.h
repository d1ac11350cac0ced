// Writes new-project template containers for tests, laid out as a producer
// lays them out: the directory, then each element appended in turn.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "shell/app/TemplateContainer.h"

namespace shelltest {

struct TemplatePart {
    DWORD kind;
    std::string name;
    std::string bytes;
};

inline std::string templateFile(const std::vector<TemplatePart>& parts) {
    std::string file(kTemplateDirectorySize, '\0');
    const DWORD magic = kTemplateMagic;
    std::memcpy(file.data(), &magic, sizeof magic);
    std::memcpy(file.data() + 4, kTemplateName, std::strlen(kTemplateName));
    const auto count = static_cast<DWORD>(parts.size());
    std::memcpy(file.data() + 20, &count, sizeof count);
    for (std::size_t i = 0; i < parts.size() && i + 1 < kTemplateSlots; ++i) {
        sTEMPLATESLOT slot{};
        slot.kind = parts[i].kind;
        std::memcpy(slot.name, parts[i].name.data(), std::min(parts[i].name.size(), sizeof slot.name));
        slot.offset = static_cast<DWORD>(file.size());
        slot.length = static_cast<DWORD>(parts[i].bytes.size());
        std::memcpy(file.data() + (i + 1) * kTemplateSlotSize, &slot, sizeof slot);
        file += parts[i].bytes;
    }
    return file;
}

}  // namespace shelltest
