// The ISaGRAF tag file (*.utg), read from the image the host hands over:
//
//   text header      up to and including the first byte 0x1A
//   count N          u16
//   reserved         18 bytes
//   records          N x 45 bytes: group number u16 at 0, the tag's address
//                    member image (32 bytes) at 4, the number of the tag's
//                    group u16 at 36, flags at 38 (bit 0: a group, not a tag)
//   names            N NUL-terminated texts, the i-th belongs to record i
//
// A tag takes the name of its group: a group record's, or else the name of
// the first record whose group number is the tag's. In class mode the group
// text is a class keyword taken from the group name's last two characters.
//
// Images come from anywhere: an image without 0x1A, one whose records or
// names pass its end, or one with an unterminated name gives no tags.
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "IsagrafFamily.h"
#include "IsagrafLocal.h"
#include "plcframework/TagImport.h"
#include "sP32TAG.h"
#include "uPLCADR.h"

namespace plc::isagraf {
namespace {

constexpr char kHeaderEnd = 0x1A;
constexpr std::size_t kRecordsAfterCount = 20, kRecordSize = 45;
constexpr std::size_t kGroupAt = 0, kAddressAt = 4, kTagGroupAt = 36, kFlagsAt = 38;
constexpr std::size_t kAddressImageSize = 32;
constexpr unsigned char kGroupRecord = 0x01;
static_assert(kAddressAt + kAddressImageSize <= kTagGroupAt, "the address image ends before the tag's group");
static_assert(kAddressImageSize == sizeof(uPLCADR));

WORD get16(const unsigned char* p) { return static_cast<WORD>(p[0] | p[1] << 8); }

struct Record {
    const unsigned char* bytes;
    std::string_view name;
};

// The records and their names, or nothing when the image does not hold them all.
std::optional<std::vector<Record>> recordsOf(std::string_view image) {
    const std::size_t end = image.find(kHeaderEnd);
    if (end == std::string_view::npos) return std::nullopt;
    const std::size_t countAt = end + 1;
    if (image.size() < countAt + 2) return std::nullopt;
    const auto* base = reinterpret_cast<const unsigned char*>(image.data());
    const std::size_t count = get16(base + countAt);
    const std::size_t recordsAt = countAt + kRecordsAfterCount;
    if (recordsAt > image.size() || count > (image.size() - recordsAt) / kRecordSize) return std::nullopt;
    std::vector<Record> records;
    records.reserve(count);
    std::size_t nameAt = recordsAt + count * kRecordSize;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t nul = image.find('\0', nameAt);
        if (nul == std::string_view::npos) return std::nullopt;
        records.push_back({base + recordsAt + i * kRecordSize, image.substr(nameAt, nul - nameAt)});
        nameAt = nul + 1;
    }
    return records;
}

const char* classKeyword(std::string_view group) {
    if (group.size() >= 2) {
        const std::string_view tail = group.substr(group.size() - 2);
        if (tail == "_b") return "Boolean";
        if (tail == "_a") return "Int-Real";
        if (tail == "_t") return "Timer";
        if (tail == "_m") return "Message";
    }
    return "Default";
}

}  // namespace

sP32TAG* ParseTagFile(const char* image, std::size_t length, const uPLCSETUP* setup, sP32TAG* block, LONG& count,
                      BYTE classMode) {
    count = 0;
    if (image == nullptr) return block;
    const auto records = recordsOf(std::string_view(image, length));
    if (!records) return block;
    std::map<WORD, std::string_view> groups;
    for (const Record& record : *records) {
        if (record.bytes[kFlagsAt] & kGroupRecord) {
            groups.emplace(get16(record.bytes + kGroupAt), record.name);
            continue;
        }
        const WORD number = get16(record.bytes + kTagGroupAt);
        auto known = groups.find(number);
        if (known == groups.end()) {
            for (const Record& other : *records) {
                if (get16(other.bytes + kGroupAt) != number) continue;
                known = groups.emplace(number, other.name).first;
                break;
            }
        }
        const std::string_view group = known == groups.end() ? std::string_view() : known->second;
        const std::string groupText = classMode == 1 ? classKeyword(group) : std::string(group);
        uPLCADR address{};
        std::memcpy(address.bytes, record.bytes + kAddressAt, kAddressImageSize);
        const LONG before = count;
        sP32TAG* grown = AppendTagRecord(block, count, address, setup, groupText.c_str(), std::string(record.name).c_str());
        if (grown == nullptr || count == before) break;
        block = grown;
        block[count - 1].plcAddress = address;
    }
    return block;
}

}  // namespace plc::isagraf

// The older entry keeps the class mode in the count it is handed.
extern "C" void* ISAGRAF_LOCAL(ExpParseCustomTagFile)(char* contents, uPLCSETUP* setup, void* block, LONG length,
                                                      LONG* count) {
    const BYTE classMode = count != nullptr && *count == 1 ? 1 : 0;
    LONG found = 0;
    auto* tags = static_cast<sP32TAG*>(block);
    if (contents != nullptr && length > 0)
        tags = plc::isagraf::ParseTagFile(contents, static_cast<std::size_t>(length), setup, tags, found, classMode);
    if (count != nullptr) *count = found;
    return tags;
}
