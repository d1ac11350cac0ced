#include "transfer/FirmwareCheck.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "win32/file.h"

namespace transfer {

namespace {

constexpr std::size_t kLongNameLength = 20;
constexpr std::size_t kShortNameLength = 12;
constexpr std::size_t kListRecordLength = kLongNameLength + kShortNameLength;
constexpr DWORD kListFormat = 1;

// Kind names of the list file (upper case) and name prefixes of the card's
// file headers, in kind order.
constexpr std::array<const char*, kCodeKinds> kKindNames = {"BOOT", "FIRM", "MIPS", "MSER"};
constexpr std::array<const char*, kCodeKinds> kKindPrefixes = {"BT", "FW", "MC", "MS"};

// A card list record: its 4-byte head, byte 4 zero, and from byte 5 a code
// file header: byte 12 the name length, the name from 13, then the version
// block.
constexpr std::size_t kRecordHead = 5;
constexpr std::size_t kHeaderNameLengthAt = 12;
constexpr std::size_t kHeaderNameAt = 13;
constexpr std::size_t kVersionBlock = 23;
constexpr BYTE kCodeFileRecord = 4;

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

int TwoDigits(char a, char b) {
    if (!std::isdigit(static_cast<unsigned char>(a)) || !std::isdigit(static_cast<unsigned char>(b))) return 0;
    return (a - '0') * 10 + (b - '0');
}

// "00" stands for two blanks (or two zero bytes).
std::array<char, 2> PairOrZeros(char a, char b) {
    const auto blank = [](char c) { return c == ' ' || c == 0; };
    if (blank(a) && blank(b)) return {'0', '0'};
    return {a, b};
}

bool IsZeroPair(const std::array<char, 2>& pair) { return pair[0] == '0' && pair[1] == '0'; }

int CompareSigned(const char* a, const char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<signed char>(a[i]);
        const auto y = static_cast<signed char>(b[i]);
        if (x != y) return x > y ? 1 : -1;
    }
    return 0;
}

int KindOfName(const std::string& upperName) {
    for (int k = 0; k < kCodeKinds; ++k)
        if (upperName.compare(0, 4, kKindNames[k]) == 0) return k + 1;
    return 0;
}

// The short name the list file keeps beside the long one. The file system
// here has no 8.3 aliases, so it is the alias a long name would get; the
// file itself is found again by its long name.
std::string ShortAlias(const std::string& upperName) {
    std::string alias;
    for (char c : upperName)
        if (alias.size() < 6 && std::isalnum(static_cast<unsigned char>(c))) alias += c;
    alias.resize(6, '_');
    return alias + "~1.BIN";
}

std::optional<FirmwareRecord> RecordOfListEntry(const std::string& entry) {
    const int kind = KindOfName(entry);
    const int type = TwoDigits(entry[4], entry[5]);
    if (kind == 0 || type == 0) return std::nullopt;
    FirmwareRecord record;
    record.type = static_cast<SHORT>(type);
    record.kind = static_cast<BYTE>(kind);
    record.compatibility = static_cast<WORD>(static_cast<BYTE>(entry[14]) << 8 | static_cast<BYTE>(entry[15]));
    std::copy_n(entry.begin() + 7, 4, record.version.begin());
    record.release = PairOrZeros(entry[11], entry[12]);
    record.third = {'0', '0'};
    record.fileName = entry.substr(0, kLongNameLength);
    return record;
}

DWORD Le32(const BYTE* p) { return p[0] | p[1] << 8 | p[2] << 16 | DWORD(p[3]) << 24; }

// The code file of a type-4 record, when it is one: kind 1 to 4 and a name
// with that kind's prefix, all of it inside the record.
std::optional<PanelCardFile> CodeFileOfRecord(const BYTE* record, std::size_t length) {
    const BYTE kind = record[2];
    if (kind < 1 || kind > kCodeKinds) return std::nullopt;
    const BYTE* header = record + kRecordHead;
    if (length < kRecordHead + kHeaderNameAt || header[0] != 1) return std::nullopt;
    const std::size_t nameLength = header[kHeaderNameLengthAt];
    if (kRecordHead + kHeaderNameAt + nameLength + kVersionBlock > length || nameLength < 4) return std::nullopt;
    const std::string name(reinterpret_cast<const char*>(header + kHeaderNameAt), nameLength);
    if (name.compare(0, 2, kKindPrefixes[kind - 1]) != 0) return std::nullopt;
    const auto* v = reinterpret_cast<const char*>(header + kHeaderNameAt + nameLength);
    PanelCardFile file;
    file.name = name.substr(0, std::min<std::size_t>(19, name.find('\0')));
    FirmwareRecord& r = file.record;
    r.type = static_cast<SHORT>(TwoDigits(name[2], name[3]));
    r.kind = kind;
    r.compatibility = static_cast<WORD>(static_cast<BYTE>(v[10]) << 8 | static_cast<BYTE>(v[11]));
    r.version = {v[13], v[15], v[16], v[17]};
    r.release = PairOrZeros(v[19], v[20]);
    r.third = PairOrZeros(v[10], v[11]);
    r.size = Le32(reinterpret_cast<const BYTE*>(v) + 4);
    return file;
}

}  // namespace

int CompareFirmware(const FirmwareRecord& a, const FirmwareRecord& b) {
    if (a.type != b.type) return a.type > b.type ? 1 : -1;
    if (int r = CompareSigned(a.version.data(), b.version.data(), 4)) return r;
    if (int r = CompareSigned(a.release.data(), b.release.data(), 2)) return r;
    return CompareSigned(a.third.data(), b.third.data(), 2);
}

std::string FirmwareDisplayText(const FirmwareRecord& record, bool withThird) {
    std::string text = std::to_string(record.type) + '/' + std::string(record.version.data(), 4) + '-';
    text += static_cast<char>(record.compatibility >> 8);
    text += static_cast<char>(record.compatibility & 0xFF);
    if (!IsZeroPair(record.release)) text += '-' + std::string(record.release.data(), 2);
    if (withThird && !IsZeroPair(record.third)) text += '-' + std::string(record.third.data(), 2);
    return text;
}

bool IsCodeFileName(const std::string& name) {
    if (name.size() != kLongNameLength || name[6] != '-' || name[13] != '-') return false;
    return Upper(name.substr(16)) == ".BIN";
}

std::string FirmwareListRecord(const std::string& longName) {
    if (longName.size() != kLongNameLength) return {};
    std::string record = Upper(longName);
    if (record[10] == '-') record[10] = ' ';
    return record + ShortAlias(Upper(longName));
}

bool WriteFirmwareListFile(const std::string& folder, const std::string& listFile) {
    std::vector<std::string> records;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && IsCodeFileName(name)) records.push_back(FirmwareListRecord(name));
    }
    // Upper case already: a plain sort is the case-insensitive order.
    std::sort(records.begin(), records.end());
    // The user's data folder may not exist yet.
    const std::filesystem::path parent = std::filesystem::path(listFile).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, error);
    const DWORD head[3] = {kListFormat, kListRecordLength, static_cast<DWORD>(records.size())};
    std::string list(reinterpret_cast<const char*>(head), sizeof head);
    for (const std::string& record : records) list.append(record.data(), kListRecordLength);
    return win32::replaceFileContents(listFile, list);
}

std::optional<std::vector<FirmwareRecord>> ReadFirmwareListFile(const std::string& listFile) {
    std::ifstream in(listFile, std::ios::binary);
    if (!in) return std::nullopt;
    DWORD head[3] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    if (!in || head[0] != kListFormat || head[1] != kListRecordLength) return std::nullopt;
    std::vector<FirmwareRecord> records;
    std::string entry(kListRecordLength, '\0');
    for (DWORD i = 0; i < head[2]; ++i) {
        if (!in.read(entry.data(), kListRecordLength)) break;
        if (auto record = RecordOfListEntry(entry)) records.push_back(*record);
    }
    return records;
}

std::string FindFolderFile(const std::string& folder, const FirmwareRecord& record) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (IsCodeFileName(name) && FirmwareListRecord(name).compare(0, kLongNameLength, record.fileName) == 0)
            return entry.path().string();
    }
    return {};
}

std::optional<std::vector<PanelCardFile>> ParsePanelFileList(const BYTE* list, std::size_t length,
                                                             bool oneByteAllowed) {
    std::vector<PanelCardFile> files;
    if (list == nullptr || length == 0) return files;
    if (length == 1) {
        if (oneByteAllowed) return files;
        return std::nullopt;
    }
    std::size_t at = 0;
    while (at < length) {
        if (length - at < kRecordHead) return std::nullopt;
        const BYTE* record = list + at;
        const std::size_t size = record[0];
        if (size == 0) break;
        if (record[3] != 0 || record[4] != 0 || size < kRecordHead || size > length - at) return std::nullopt;
        if (record[1] == kCodeFileRecord) {
            if (auto file = CodeFileOfRecord(record, size)) files.push_back(*file);
        } else {
            PanelCardFile other;
            other.record.kind = kOtherCardFile;
            files.push_back(other);
        }
        at += size;
    }
    return files;
}

bool CardListHoldsKinds(const BYTE* list, std::size_t length, WORD mask) {
    if ((mask & 0x0F) == 0) return true;
    if (list == nullptr || length < 2) return false;
    WORD found = 0;
    for (std::size_t at = 0; at + kRecordHead <= length;) {
        const BYTE* record = list + at;
        const std::size_t size = record[0];
        if (size == 0 || record[3] != 0 || record[4] != 0 || size > length - at) break;
        if (record[1] == kCodeFileRecord) {
            // Plausible: header bytes 0, 8, 9, the name length and the word at
            // 10 set, a compatibility code and some version character.
            const BYTE* h = record + kRecordHead;
            const std::size_t nameLength = size >= kRecordHead + kHeaderNameAt ? h[kHeaderNameLengthAt] : 0;
            if (nameLength == 0 || kRecordHead + kHeaderNameAt + nameLength + kVersionBlock > size) return false;
            const BYTE* v = h + kHeaderNameAt + nameLength;
            const bool versioned = v[13] || v[15] || v[16] || v[17] || v[19] || v[20];
            if (!h[0] || !h[8] || !h[9] || !(h[10] | h[11]) || !(v[10] | v[11]) || !versioned) return false;
            const BYTE kind = record[2];
            if (kind >= 1 && kind <= kCodeKinds) found |= static_cast<WORD>(1u << (kind - 1));
        }
        at += size;
    }
    return (found & mask & 0x0F) == (mask & 0x0F);
}

DWORD CardQueryValue(int query, const std::vector<PanelCardFile>& files, const CardProperties& card) {
    if (query >= 1 && query <= kCodeKinds) {
        for (const PanelCardFile& file : files)
            if (file.record.kind == query) return file.record.size;
        return 0;
    }
    switch (query) {
        case 128: return card.value18;
        case 129: return card.value22;
        case 130: return card.value26;
        case 131: return card.freeSpace();
        default: return 0;
    }
}

BYTE PanelFirmwareType(const BYTE* identification) {
    return identification[3] > '9' && identification[15] == 'p' ? identification[3] : 0;
}

bool FirmwareTypeAtLeastF(char type) { return type >= 'F' || type == '8'; }
bool FirmwareTypeOfSeries6(char type) { return type == '-' || type == '6' || type == '7' || type == '8'; }

std::optional<std::array<SHORT, kCodeKinds>> ExpectedTypes(const std::vector<WORD>& bootList, int type) {
    if (bootList.empty() || bootList[0] != type) return std::nullopt;
    std::array<SHORT, kCodeKinds> expected{};
    for (int k = 0; k < kCodeKinds; ++k)
        expected[k] = static_cast<SHORT>(k < static_cast<int>(bootList.size()) ? bootList[k] : bootList[0]);
    return expected;
}

namespace {

// Step 5: while the required kinds are there and the codes differ, the
// slots of the highest code take the folder's best file below it.
void MakeConsistent(FirmwareProposal& p, const std::vector<FirmwareRecord>& folderFiles, WORD required) {
    // Each round lowers the highest code, so the rounds are bounded by the
    // codes there are; the bound only guards the loop.
    for (int round = 0; round < 0x10000; ++round) {
        bool complete = true, same = true;
        std::optional<WORD> code, highest;
        for (int k = 1; k <= kCodeKinds; ++k) {
            const FirmwareSlot& slot = p.result[k - 1];
            if (!slot.present()) {
                if (Required(required, k)) complete = false;
                continue;
            }
            if (code && *code != slot.record.compatibility) same = false;
            code = slot.record.compatibility;
            highest = std::max(highest.value_or(0), slot.record.compatibility);
        }
        if (!complete || same) return;
        const WORD limit = *highest;
        for (int k = 1; k <= kCodeKinds; ++k) {
            FirmwareSlot& slot = p.result[k - 1];
            if (!slot.present() || slot.record.compatibility < limit) continue;
            slot.flags &= static_cast<BYTE>(~(kSlotPresent | kSlotFromFile));
            const FirmwareRecord* best = nullptr;
            for (const FirmwareRecord& file : folderFiles)
                if (file.kind == k && file.type == p.expected[k - 1] && file.compatibility < limit &&
                    (best == nullptr || file.compatibility >= best->compatibility))
                    best = &file;
            if (best != nullptr) {
                slot.record = *best;
                slot.flags |= kSlotPresent | kSlotFromFile;
            }
        }
    }
}

// Step 6's score of one subset of kinds.
int SubsetScore(const FirmwareProposal& p, unsigned subset, WORD required) {
    int count = 0;
    bool complete = true;
    std::optional<WORD> code;
    bool consistent = true;
    for (int k = 1; k <= kCodeKinds; ++k) {
        const FirmwareSlot& slot = p.result[k - 1];
        const FirmwareSlot& panel = p.panel[k - 1];
        const bool selected = ((subset >> (k - 1)) & 1) && slot.present();
        if (panel.present()) {
            if (selected && CompareFirmware(slot.record, panel.record) != 0) ++count;
            else if (!selected && slot.present() && CompareFirmware(slot.record, panel.record) <= 0) ++count;
        } else if (selected) {
            ++count;
        }
        if (Required(required, k) && !selected && !panel.present()) complete = false;
        const FirmwareSlot* holder = selected ? &slot : panel.present() ? &panel : nullptr;
        if (holder == nullptr) continue;
        if (code && *code != holder->record.compatibility) consistent = false;
        if (!code) code = holder->record.compatibility;
    }
    return 3 * count * (consistent ? 1 : 0) * (complete ? 1 : 0);
}

}  // namespace

FirmwareProposal ProposeFirmware(const std::array<SHORT, kCodeKinds>& expected,
                                 const std::vector<PanelCardFile>& panelFiles,
                                 const std::vector<FirmwareRecord>& folderFiles, WORD required) {
    FirmwareProposal p;
    p.expected = expected;
    for (const PanelCardFile& file : panelFiles) {
        const int k = file.record.kind;
        if (k >= 1 && k <= kCodeKinds && file.record.type == expected[k - 1]) p.panel[k - 1] = {kSlotPresent, file.record};
    }
    for (const FirmwareRecord& file : folderFiles) {
        const int k = file.kind;
        if (k >= 1 && k <= kCodeKinds && file.type == expected[k - 1])
            p.folder[k - 1] = {kSlotPresent | kSlotFromFile, file};
    }
    for (int i = 0; i < kCodeKinds; ++i) {
        const FirmwareSlot& panel = p.panel[i];
        const FirmwareSlot& folder = p.folder[i];
        if (panel.present() && folder.present())
            p.result[i] = CompareFirmware(panel.record, folder.record) > 0 ? panel : folder;
        else
            p.result[i] = panel.present() ? panel : folder;
    }
    MakeConsistent(p, folderFiles, required);

    int bestScore = 0;
    unsigned best = 0;
    for (unsigned subset = 0; subset < 16; ++subset) {
        const int score = SubsetScore(p, subset, required);
        if (score > bestScore) {
            bestScore = score;
            best = subset;
        }
    }
    for (int k = 1; k <= kCodeKinds; ++k) {
        FirmwareSlot& slot = p.result[k - 1];
        if (bestScore > 0 && ((best >> (k - 1)) & 1) && slot.present()) slot.flags |= kSlotSelected;
        else slot.flags &= static_cast<BYTE>(~kSlotSelected);
    }
    return p;
}

DWORD FirmwareFilesSize(const std::string& folder, const std::string& listFile, const std::vector<WORD>& firmwareTypes,
                        const std::function<std::vector<WORD>(int)>& bootList, WORD mask) {
    DWORD largest = 0;
    for (const WORD type : firmwareTypes) {
        const auto expected = ExpectedTypes(bootList ? bootList(type) : std::vector<WORD>{}, type);
        if (!expected) continue;
        WriteFirmwareListFile(folder, listFile);
        const std::vector<FirmwareRecord> files = ReadFirmwareListFile(listFile).value_or(std::vector<FirmwareRecord>{});
        const FirmwareProposal best = ProposeFirmware(*expected, {}, files, 0);
        DWORD sum = 0;
        for (int k = 1; k <= kCodeKinds; ++k) {
            const FirmwareSlot& slot = best.folder[k - 1];
            if (!Required(mask, k) || !slot.present()) continue;
            std::error_code error;
            const auto size = std::filesystem::file_size(FindFolderFile(folder, slot.record), error);
            if (!error) sum += static_cast<DWORD>(size);
        }
        largest = std::max(largest, sum);
    }
    return largest;
}

std::vector<const FirmwareRecord*> OfferedFiles(const std::vector<FirmwareRecord>& folderFiles, int kind,
                                                SHORT expectedType) {
    std::vector<const FirmwareRecord*> offered;
    for (auto it = folderFiles.rbegin(); it != folderFiles.rend(); ++it)
        if (it->kind == kind && it->type == expectedType) offered.push_back(&*it);
    return offered;
}

ChoiceCheck CheckFirmwareChoice(const std::array<const FirmwareRecord*, kCodeKinds>& chosen,
                                const FirmwareSlots& panel, WORD required) {
    bool complete = true;
    std::vector<WORD> codes;
    for (int k = 1; k <= kCodeKinds; ++k) {
        const FirmwareRecord* file = chosen[k - 1];
        const FirmwareSlot& own = panel[k - 1];
        if (Required(required, k) && file == nullptr && !own.present()) complete = false;
        // The panel's MIPS service file does not count while a boot file is
        // chosen (the new boot brings the service code along); a kind with a
        // chosen file counts with that file, not with the one it replaces.
        if (file != nullptr)
            codes.push_back(file->compatibility);
        else if (own.present() && !(k == 4 && chosen[0] != nullptr))
            codes.push_back(own.record.compatibility);
    }
    if (!codes.empty() && std::any_of(codes.begin(), codes.end(), [&](WORD c) { return c != codes.back(); }))
        return ChoiceCheck::kIncompatible;
    return complete ? ChoiceCheck::kValid : ChoiceCheck::kIncomplete;
}

std::optional<std::string> FirmwareWarningVersion(int panelVersion,
                                                  const std::array<const FirmwareRecord*, kCodeKinds>& chosen) {
    if (panelVersion > 565) return std::nullopt;
    for (const FirmwareRecord* file : chosen) {
        if (file == nullptr) continue;
        const auto& v = file->version;
        if (!std::isdigit(static_cast<unsigned char>(v[0])) || !std::isdigit(static_cast<unsigned char>(v[1])) ||
            !std::isdigit(static_cast<unsigned char>(v[2])))
            continue;
        const int number = (v[0] - '0') * 100 + (v[1] - '0') * 10 + (v[2] - '0');
        if (number > 589) return std::string{v[0], '.', v[1], v[2], v[3]};
    }
    return std::nullopt;
}

}  // namespace transfer
