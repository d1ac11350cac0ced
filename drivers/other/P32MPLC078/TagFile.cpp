// The suite's own tag file ("*.utg"): a header text ended by 0x1A, a 16-bit
// entry count, entries of 45 bytes from 20 bytes after the count's first
// byte, then one zero-terminated name per entry. Group entries name the
// groups their tags belong to. Every length and offset is checked: a file
// that ends early gives the tags read so far.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "MisticMember.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/PlcExports.h"

namespace plc::saia {
namespace {

#pragma pack(push, 1)
struct TagRecord {
    char group[40];
    char name[40];
    char address[40];
    char formatName[40];
    BYTE unused[40];
    uPLCADR plcAddress;
};
#pragma pack(pop)
static_assert(sizeof(TagRecord) == 232);
static_assert(offsetof(TagRecord, plcAddress) == 200);

constexpr BYTE kHeaderEnd = 0x1A;
constexpr std::size_t kEntriesAfterCount = 20, kEntrySize = 45;
constexpr std::size_t kEntryAddress = 4, kEntryParent = 36, kEntryFlags = 38;
constexpr BYTE kGroupEntry = 0x01;
constexpr LONG kClassLabels = 1;

struct Entry {
    WORD id;
    WORD parent;
    bool group;
    uPLCADR address;
    std::string name;
};

WORD wordAt(std::string_view bytes, std::size_t at) {
    return static_cast<WORD>(static_cast<BYTE>(bytes[at]) | static_cast<BYTE>(bytes[at + 1]) << 8);
}

// The entries the file holds in full, with their names.
std::vector<Entry> readEntries(std::string_view file) {
    std::vector<Entry> entries;
    const std::size_t end = file.find(static_cast<char>(kHeaderEnd));
    if (end == std::string_view::npos || end + 3 > file.size()) return entries;
    const std::size_t countAt = end + 1;
    const WORD count = wordAt(file, countAt);
    const std::size_t first = countAt + kEntriesAfterCount;
    if (first > file.size()) return entries;
    const std::size_t held = std::min<std::size_t>(count, (file.size() - first) / kEntrySize);
    std::size_t names = first + std::size_t{count} * kEntrySize;
    for (std::size_t i = 0; i < held; ++i) {
        const std::string_view raw = file.substr(first + i * kEntrySize, kEntrySize);
        Entry e{wordAt(raw, 0), wordAt(raw, kEntryParent), (static_cast<BYTE>(raw[kEntryFlags]) & kGroupEntry) != 0, {}, {}};
        std::memcpy(e.address.bytes, raw.data() + kEntryAddress, sizeof e.address);
        // A name the file cuts off ends the names; the entries keep empty ones.
        if (names < file.size()) {
            const std::size_t zero = file.find('\0', names);
            if (zero == std::string_view::npos) {
                e.name = std::string(file.substr(names));
                names = file.size();
            } else {
                e.name = std::string(file.substr(names, zero - names));
                names = zero + 1;
            }
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

std::string classLabel(const std::string& group) {
    if (group.size() < 2) return "Default";
    const std::string tail = group.substr(group.size() - 2);
    if (tail == "_b") return "Boolean";
    if (tail == "_a") return "Int-Real";
    if (tail == "_t") return "Timer";
    if (tail == "_m") return "Message";
    return "Default";
}

void copyCut(char* destination, std::size_t size, const std::string& text) {
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
}

}  // namespace

void* ParseUtgFile(const char* text, std::size_t length, const uPLCSETUP* setup, void* block, LONG& count,
                   LONG option) {
    count = 0;
    if (text == nullptr) return block;
    const std::vector<Entry> entries = readEntries(std::string_view(text, length));
    std::map<WORD, std::string> groups;
    for (const Entry& e : entries) {
        if (e.group) {
            groups.emplace(e.id, e.name);
            continue;
        }
        auto found = groups.find(e.parent);
        if (found == groups.end()) {
            const auto parent = std::find_if(entries.begin(), entries.end(), [&](const Entry& p) { return p.id == e.parent; });
            found = groups.emplace(e.parent, parent != entries.end() ? parent->name : std::string()).first;
        }
        const std::string group = option == kClassLabels ? classLabel(found->second) : found->second;
        void* grown = std::realloc(block, (static_cast<std::size_t>(count) + 1) * sizeof(TagRecord));
        if (grown == nullptr) return nullptr;
        block = grown;
        TagRecord& r = static_cast<TagRecord*>(block)[count];
        std::memset(&r, 0, sizeof r);
        copyCut(r.group, sizeof r.group, group);
        copyCut(r.name, sizeof r.name, e.name);
        uPLCADR work = e.address;
        char address[256] = {};
        ExpGetLogicalTag(address, const_cast<uPLCSETUP*>(setup), &work);
        copyCut(r.address, sizeof r.address, address);
        char format[128] = {};
        ExpGetDataFormatStringFromId(AddressFormat(e.address), format, sizeof format);
        copyCut(r.formatName, sizeof r.formatName, format);
        r.plcAddress = e.address;
        ++count;
    }
    return block;
}

}  // namespace plc::saia
