// The import of the controller's tag export (a comma-separated text): each
// line "TAG,scope,name,description,type" gives one tag, or one per member of
// a timer, counter, control or string, with the CIP address of its type.
#include <cstring>
#include <string>
#include <vector>

#include "CipFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/TagImport.h"

namespace plc::cip {
namespace {

constexpr std::size_t kLongestName = 40;
constexpr std::size_t kTypeField = 4;
constexpr const char* kControllerGroup = "ControllerTags";

struct TypeMapping {
    const char* text;
    BYTE members;
    TagMember scalar[3];
};

// Array forms are the scalar type + 15, the strings' 31 and 32.
constexpr TypeMapping kMappings[] = {
    {"BOOL", 1, {{"", kBoolean, kBit}}},
    {"SINT", 1, {{"", kShortInteger, kByteBin}}},
    {"INT", 1, {{"", kInteger, kWordBin}}},
    {"DINT", 1, {{"", kLongInteger, kDwordBin}}},
    {"REAL", 1, {{"", kReal, kFloat}}},
    {"TIMER", 3, {{".CTL", kTimerCtl, kDwordBin}, {".PRE", kTimerPreset, kDwordBin}, {".ACC", kTimerActual, kDwordBin}}},
    {"COUNTER", 3,
     {{".CTL", kCounterCtl, kDwordBin}, {".PRE", kCounterPreset, kDwordBin}, {".ACC", kCounterActual, kDwordBin}}},
    {"CONTROL", 3,
     {{".CTL", kControlCtl, kDwordBin}, {".LEN", kControlLen, kDwordBin}, {".POS", kControlPos, kDwordBin}}},
    {"STRING", 2, {{".LEN", kStringLen, kDwordBin}, {".DATA", kStringData, kAscii}}},
};

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Splits at "," and ";" outside quotes and brackets; quotes are dropped.
std::vector<std::string> fieldsOf(std::string_view line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    int depth = 0;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && depth == 0 && (c == ',' || c == ';')) {
            fields.emplace_back();
            continue;
        }
        if (!quoted && c == '[') ++depth;
        if (!quoted && c == ']' && depth > 0) --depth;
        fields.back() += c;
    }
    return fields;
}

}  // namespace

std::optional<TagLine> ReadTagLine(std::string_view line, bool semicolonHead) {
    if (!line.starts_with("TAG,") && !(semicolonHead && line.starts_with("TAG;"))) return std::nullopt;
    const std::vector<std::string> fields = fieldsOf(line);
    if (fields.size() <= kTypeField) return std::nullopt;
    TagLine tag;
    tag.scope = std::string(trimmed(fields[1]));
    tag.name = std::string(trimmed(fields[2]));
    const std::string_view type = trimmed(fields[kTypeField]);
    const std::size_t open = type.find('[');
    tag.type = std::string(trimmed(type.substr(0, open)));
    if (open != std::string_view::npos) {
        // One dimension: "[n]" and nothing behind it.
        const std::size_t close = type.find(']', open);
        if (close == std::string_view::npos || close + 1 != type.size()) return std::nullopt;
        if (type.substr(open + 1, close - open - 1).find_first_of(",;[") != std::string_view::npos)
            return std::nullopt;
        tag.array = true;
    }
    return tag;
}

std::size_t TagMembers(std::string_view type, bool array, WORD stringLengthFormat, TagMember (&out)[3]) {
    for (const TypeMapping& mapping : kMappings) {
        if (type != mapping.text) continue;
        for (BYTE i = 0; i < mapping.members; ++i) {
            TagMember member = mapping.scalar[i];
            if (member.type == kStringLen) member.format = stringLengthFormat;
            if (array)
                member.type = member.type == kStringLen    ? WORD{kStringLenArray}
                              : member.type == kStringData ? WORD{kStringDataArray}
                                                           : static_cast<WORD>(member.type + kArrayStep);
            out[i] = member;
        }
        return mapping.members;
    }
    return 0;
}

sP32TAG* ParseCipTagFile(const char* text, std::size_t length, const uPLCSETUP* setup, sP32TAG* block, LONG& count,
                         BYTE) {
    bool full = false;
    ForEachTextLine(text, length, [&](std::string_view line) {
        if (full) return;
        const std::optional<TagLine> tag = ReadTagLine(line, true);
        if (!tag || tag->name.size() > kLongestName) return;
        TagMember members[3];
        const std::size_t n = TagMembers(tag->type, tag->array, kDwordBin, members);
        const std::string group = tag->scope.empty() ? kControllerGroup : tag->scope;
        for (std::size_t i = 0; i < n && !full; ++i) {
            uPLCADR address{};
            SetAddressArea(address, members[i].type);
            SetAddressFormat(address, members[i].format);
            const std::string name = tag->name + members[i].suffix;
            sP32TAG* grown = AppendTagRecord(block, count, address, setup, group.c_str(), name.c_str());
            if (grown == nullptr) full = true;
            else block = grown;
        }
    });
    return block;
}

}  // namespace plc::cip
