// The names of the project's languages, each shown in the display language,
// for the language list box.
#include <algorithm>
#include <array>
#include <vector>

#include "ByteFields.h"
#include "LightMLStringApi.h"
#include "MultiLangDefaults.h"
#include "StringFolder.h"
#include "sPROJECT.h"
#include "win32/memory.h"

namespace {

constexpr std::size_t kLanguageRecordSize = 11;
constexpr int kLineSize = 256;

// The packed name of a language, "" when it has none; an index that names no
// text any more is cleared in the record.
const char* languageName(sPROJECT* project, std::span<BYTE> record, std::vector<char>& buffer) {
    const WORD index = pavutil1::readField<WORD>(record, 0);
    buffer[0] = '\0';
    if (index != 0 && !RemoveString(index, project, buffer.data(), static_cast<int>(buffer.size()), FALSE)) {
        buffer[0] = '\0';
        pavutil1::writeField<WORD>(record, 0, 0);
    }
    return buffer.data();
}

}  // namespace

namespace pavutil1 {

std::vector<std::string> languageListLines(sPROJECT* project, int displayLanguage) {
    std::vector<std::string> lines;
    if (!project) return lines;
    auto records = win32::resolve(project->languages);
    const std::size_t count = std::min<std::size_t>(project->languageCount, records.size() / kLanguageRecordSize);
    HLMLSTRING text = LMLStringConstruct();
    if (!text) return lines;
    std::vector<char> buffer(std::size_t(project->languageCount) * kLineSize + 1);
    std::array<char, kLineSize> line{};
    for (std::size_t i = 0; i < count; ++i) {
        auto record = records.subspan(i * kLanguageRecordSize, kLanguageRecordSize);
        if (readField<WORD>(record, 0) == 0) {
            lines.emplace_back();
            continue;
        }
        LMLStringPut(text, languageName(project, record, buffer));
        LMLStringGetLanguage(text, displayLanguage, line.data(), kLineSize);
        lines.emplace_back(line.data());
    }
    LMLStringDestruct(text);
    return lines;
}

}  // namespace pavutil1
