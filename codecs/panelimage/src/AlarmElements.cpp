#include "AlarmElements.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "DriverBinding.h"
#include "ImageOffsets.h"
#include "PageDecoder.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "SettingDecoders.h"
#include "StringPool.h"
#include "win32/memory.h"

namespace saveget {
namespace {

constexpr std::size_t kAlarmOptionBits = 457;
constexpr std::size_t kMessageCount = 448;
constexpr std::size_t kMessageRecords = 450;
constexpr DWORD kMessageRecordSize = 16;
constexpr std::size_t kCapabilityOptionWord = 162;
constexpr std::size_t kCapabilityOptionByte = 176;
constexpr DWORD kAlarmTextCap = 32767;
constexpr DWORD kIndexEntrySize = 10;
constexpr DWORD kIndexListHead = 16;
constexpr BYTE kBlockTag[4] = {'N', 'A', 'B', 'S'};
constexpr BYTE kExtendedFormBit = 0x02;  // of the alarm options byte

// The alarm entry of the image.
namespace entry {
constexpr std::size_t kAttributes = 0;
constexpr std::size_t kText = 2;
constexpr std::size_t kByte = 5;
constexpr std::size_t kSetByte6 = 6;
constexpr std::size_t kWord = 7;
constexpr std::size_t kSetWord10 = 9;
constexpr std::size_t kFlagBits = 11;
constexpr std::size_t kColours = 12;
constexpr std::size_t kImageNumber = 16;
}  // namespace entry

// The element head: option bits, extended form, font flags, count, width.
namespace head {
constexpr std::size_t kOptions = 0;
constexpr std::size_t kExtended = 1;
constexpr std::size_t kFontFlags = 2;
constexpr std::size_t kCount = 6;
constexpr std::size_t kWidth = 7;
constexpr DWORD kSize = 8;
}  // namespace head

std::span<BYTE> optionBlock(const sPROJECT& project) {
    const auto extension = win32::resolve(projectDword(project, project::kSetupBlock), setupext::kSize);
    if (extension.empty()) return {};
    return win32::resolve(readField<VADDR>(extension.data(), setupext::kAlarmOptions), alarmoptions::kSize);
}

struct SetTable {
    DWORD count = 0;
    const BYTE* records = nullptr;
};

const BYTE* findSet(const SetTable& sets, WORD key) {
    for (DWORD i = 0; i < sets.count; ++i) {
        const BYTE* record = sets.records + i * alarmset::kSize;
        if (readField<WORD>(record, alarmset::kKey) == key) return record + alarmset::kAttributes;
    }
    return nullptr;
}

SetTable attributeSets(const sPROJECT& project) {
    const auto options = optionBlock(project);
    if (options.empty()) return {};
    const auto table = win32::resolve(readField<VADDR>(options.data(), alarmoptions::kSetTable), 8);
    if (table.empty()) return {};
    const DWORD count = readField<DWORD>(table.data(), 0);
    if (count == 0) return {};
    const auto records = win32::resolve(readField<VADDR>(table.data(), 4), std::size_t{count} * alarmset::kSize);
    if (records.empty()) return {};
    return {count, records.data()};
}

std::span<BYTE> blockTable(const sPROJECT& project) {
    const DWORD n = projectByte(project, project::kAlarmBlockCount);
    if (n == 0) return {};
    return win32::resolveExactly(projectDword(project, project::kAlarmBlocks), std::size_t{n} * alarmblock::kSize);
}

// The block's 12-byte alarm records; empty when it has none or they cannot be reached.
std::span<BYTE> alarmRecords(const BYTE* block) {
    const WORD m = readField<WORD>(block, alarmblock::kCount);
    if (m == 0) return {};
    return win32::resolveExactly(readField<VADDR>(block, alarmblock::kRecords), std::size_t{m} * kAlarmRecordSize);
}

DWORD alarmCount(const BYTE* block) { return static_cast<DWORD>(alarmRecords(block).size() / kAlarmRecordSize); }

bool hasHistory(const BYTE* block) { return block[alarmblock::kFlags] & alarmblock::kHistory; }

DWORD blockSize(const BYTE* block, DWORD w) { return 9 + CurrentRun().addressLength + alarmCount(block) * w; }

// The image number of alarm `alarm` of block `index` for the full form.
DWORD imageNumber(std::span<const BYTE> options, DWORD index, DWORD alarm) {
    const auto table = win32::resolve(readField<VADDR>(options.data(), alarmoptions::kImageIndex),
                                      std::size_t{index + 1} * kIndexEntrySize);
    if (table.empty()) return 0;
    const BYTE* e = table.data() + index * kIndexEntrySize;
    const DWORD slots = readField<DWORD>(e, 0);
    if (alarm >= slots) return 0;
    const auto numbers = win32::resolve(readField<VADDR>(e, 4), std::size_t{slots} * 4);
    return numbers.empty() ? 0 : readField<DWORD>(numbers.data(), alarm * 4);
}

struct Form {
    DWORD w = 5;
    bool extended = false;
};

Form chooseForm(const sPROJECT& project, std::span<const BYTE> blocks, DWORD n) {
    const BYTE* capability = CurrentPass().panelCapability;
    const WORD word = capability ? readField<WORD>(capability, kCapabilityOptionWord) : 0;
    const BYTE byte = capability ? capability[kCapabilityOptionByte] : 0;
    if ((byte & 0x80) && (word & 0x8000) && (projectByte(project, kAlarmOptionBits) & kExtendedFormBit) &&
        !optionBlock(project).empty())
        return {20, true};
    if (word & 0x2000) return {16, false};
    for (DWORD i = 0; i < n; ++i)
        if (hasHistory(blocks.data() + i * alarmblock::kSize)) return {11, false};
    return {5, false};
}

void writeExtension(sPROJECT& project, Image& image, DWORD at, std::span<const BYTE> options) {
    DWORD names = at + kAlarmExtensionSize;
    image.putFarPtr(at, SharedFileNameOffset(image, names, SharedFile::AlarmIcons));
    image.putFarPtr(at + 3, SharedFileNameOffset(image, names, SharedFile::Graphics));
    image.putBytes(at + 6, options.data() + alarmoptions::kIconPairs, 64);
    image.putFarPtr(at + 70, at + 130);
    image.putBytes(at + 73, options.data() + alarmoptions::kRects, 56);
    image.put8(at + 129, options[alarmoptions::kIndexSwitch]);
    image.putBytes(at + 130, options.data() + alarmoptions::kFont, 60);
    (void)project;
}

// The attributes alarm `record` takes: its set, or the stand-in.
void attributesFor(const sPROJECT& project, const BYTE* record, bool bit12, BYTE* out) {
    if (const BYTE* set = FindAlarmAttributeSet(project, readField<WORD>(record, 2)))
        std::memcpy(out, set, alarmset::kAttributeSize);
    else DefaultAlarmAttributeSet(out, bit12);
}

// Bit 12 of the flags of the first set that one of the block's alarms names.
bool firstSetBit12(const sPROJECT& project, std::span<const BYTE> records) {
    for (std::size_t i = 0; i < records.size(); i += kAlarmRecordSize)
        if (const BYTE* set = FindAlarmAttributeSet(project, readField<WORD>(records.data() + i, 2)))
            return readField<WORD>(set, 4) & 0x1000;
    return false;
}

void writeEntry(Image& image, DWORD at, const Form& form, bool history, const BYTE* record, const BYTE* a,
                DWORD image32) {
    image.put8(at + entry::kAttributes, a[0] & 0x7F);
    image.put8(at + 1, a[1]);
    if (form.w == 5) return;
    if (history) {
        image.put8(at + entry::kByte, record[6]);
        image.put8(at + entry::kSetByte6, a[6]);
        image.put16(at + entry::kWord, readField<WORD>(record, 4));
        image.put16(at + entry::kSetWord10, readField<WORD>(a, 10));
    }
    if (form.w < 16) return;
    const WORD flags = readField<WORD>(a, 4);
    image.put8(at + entry::kFlagBits, static_cast<BYTE>(((flags >> 11) & 1) | (((flags >> 10) & 1) << 1) |
                                                        (((flags >> 9) & 1) << 2) | ((a[5] & 1) << 3) |
                                                        (((flags >> 12) & 1) << 4)));
    image.putBytes(at + entry::kColours, a + 12, 4);
    if (form.w == 20) image.put32(at + entry::kImageNumber, image32);
}

// The texts of every alarm in block order; each entry points at its text.
DWORD writeAlarmTexts(sPROJECT& project, Image& image, DWORD element, DWORD cursor) {
    const auto blocks = blockTable(project);
    const DWORD n = image.get8(element + head::kCount);
    const DWORD w = image.get8(element + head::kWidth);
    const DWORD page = ImagePageStart(element);
    for (DWORD i = 0; i < n; ++i) {
        const auto records = alarmRecords(blocks.data() + i * alarmblock::kSize);
        DWORD at = page + readField<WORD>(image.at(element + head::kSize + 2 * i, 2), 0) + 9 +
                   CurrentRun().addressLength;
        for (std::size_t r = 0; r < records.size(); r += kAlarmRecordSize, at += w) {
            const WORD number = readField<WORD>(records.data() + r, 0);
            const std::vector<char> text =
                number ? TranslatedProjectText(project, number, kAlarmTextCap) : std::vector<char>(1, '\0');
            BYTE allEmpty = 0;
            const DWORD start = PlaceImageText(project, image, cursor, text, allEmpty, true);
            image.putFarPtr(at + entry::kText, start);
            if (!allEmpty) image.put8(at, static_cast<BYTE>(image.get8(at) | 0x80));
        }
    }
    return cursor;
}

}  // namespace

const BYTE* FindAlarmAttributeSet(const sPROJECT& project, WORD key) { return findSet(attributeSets(project), key); }

void DefaultAlarmAttributeSet(BYTE* attributes, bool bit12) {
    std::memset(attributes, 0, alarmset::kAttributeSize);
    writeField<WORD>(attributes, 4, bit12 ? 0x1000 : 0);
    attributes[13] = attributes[15] = bit12 ? 255 : 15;
}

void FixAlarmOffsets(sPROJECT& project, Image& image, DWORD start) {
    const auto blocks = blockTable(project);
    const DWORD n = image.get8(start + head::kCount);
    const DWORD w = image.get8(start + head::kWidth);
    const bool extended = image.get8(start + head::kExtended) == 1;
    const DWORD page = ImagePageStart(start);
    DWORD at = start + head::kSize + 2 * n + (extended ? kAlarmExtensionSize : 0);
    for (DWORD i = 0; i < n && (i + 1) * alarmblock::kSize <= blocks.size(); ++i) {
        image.put16(start + head::kSize + 2 * i, static_cast<WORD>(at - page));
        at += blockSize(blocks.data() + i * alarmblock::kSize, w);
    }
}

DWORD WriteAlarmElement(sPROJECT& project, Image& image, DWORD cursor) {
    PassState& pass = CurrentPass();
    pass.alarmElement = 0;
    const auto blocks = blockTable(project);
    if (blocks.empty()) return cursor;
    const DWORD n = projectByte(project, project::kAlarmBlockCount);
    const DWORD a = CurrentRun().addressLength;
    const Form form = chooseForm(project, blocks, n);
    const auto options = optionBlock(project);
    const DWORD blocksAt = head::kSize + 2 * n + (form.extended ? kAlarmExtensionSize : 0);
    DWORD size = blocksAt;
    for (DWORD i = 0; i < n; ++i) size += blockSize(blocks.data() + i * alarmblock::kSize, form.w);
    DWORD start = cursor;
    DWORD end = cursor + size;
    image.at(start, size);
    image.KeepInPage(start, end);
    std::memset(image.at(start, size), 0, size);
    const BYTE optionBits = projectByte(project, kAlarmOptionBits);
    image.put8(start + head::kOptions, static_cast<BYTE>((optionBits & 1) | (((optionBits >> 2) & 7) << 1)));
    image.put8(start + head::kExtended, form.extended ? 1 : 0);
    image.put8(start + head::kFontFlags, form.extended ? options[alarmoptions::kFontFlags] : 0);
    image.put8(start + head::kCount, static_cast<BYTE>(n));
    image.put8(start + head::kWidth, static_cast<BYTE>(form.w));
    DWORD after = end;
    if (form.extended) writeExtension(project, image, start + head::kSize + 2 * n, options);
    DWORD at = start + blocksAt;
    for (DWORD i = 0; i < n; ++i) {
        const BYTE* block = blocks.data() + i * alarmblock::kSize;
        const auto records = alarmRecords(block);
        const DWORD m = static_cast<DWORD>(records.size() / kAlarmRecordSize);
        image.put16(at + 4, static_cast<WORD>(m));
        image.put16(at + 6, readField<WORD>(block, alarmblock::kWord));
        image.put8(at + 8, block[alarmblock::kByte]);
        BYTE reference[32];
        std::memcpy(reference, block + alarmblock::kReference, sizeof reference);
        BYTE generic[kGenericAddressRoom] = {};
        if (!WriteControllerAddress(project, generic, reference, false)) return cursor;
        image.putBytes(at + 9, generic, a);
        const bool history = form.w > 5 && hasHistory(block);
        const bool bit12 = firstSetBit12(project, records);
        DWORD e = at + 9 + a;
        for (DWORD r = 0; r < m; ++r, e += form.w) {
            const BYTE* record = records.data() + r * kAlarmRecordSize;
            BYTE attributes[alarmset::kAttributeSize];
            attributesFor(project, record, bit12, attributes);
            writeEntry(image, e, form, history, record, attributes, form.w == 20 ? imageNumber(options, i, r) : 0);
        }
        at = e;
    }
    FixAlarmOffsets(project, image, start);
    pass.alarmElement = start;
    pass.elementStart = start;
    return writeAlarmTexts(project, image, start, after);
}

DWORD WriteAlarmAttributeSets(sPROJECT& project, Image& image, DWORD cursor) {
    const SetTable sets = attributeSets(project);
    if (sets.count == 0) return cursor;
    DWORD at = cursor + 7;
    image.put32(cursor, sets.count);
    image.putFarPtr(cursor + 4, at);
    for (DWORD i = 0; i < sets.count; ++i) {
        const BYTE* record = sets.records + i * alarmset::kSize;
        const BYTE* a = record + alarmset::kAttributes;
        const DWORD length = static_cast<DWORD>(
            std::find(record, record + alarmset::kNameSize, '\0') - record);
        const WORD flags = readField<WORD>(a, 4);
        image.put16(at, readField<WORD>(record, alarmset::kKey));
        image.put8(at + 2, a[0] & 0x7F);
        image.put8(at + 3, a[1]);
        image.put8(at + 4, static_cast<BYTE>(flags));
        image.put8(at + 5, a[6]);
        image.put16(at + 6, readField<WORD>(a, 8));
        image.put16(at + 8, readField<WORD>(a, 10));
        image.put8(at + 10, static_cast<BYTE>(((flags >> 11) & 1) | (((flags >> 10) & 1) << 1) |
                                              (((flags >> 9) & 1) << 2) | (((flags >> 8) & 1) << 3)));
        image.putBytes(at + 11, a + 12, 4);
        image.put8(at + 15, static_cast<BYTE>(length));
        image.putBytes(at + 16, record, length);
        at += 16 + length;
    }
    return at;
}

DWORD WriteAlarmIndex(sPROJECT& project, Image& image, DWORD cursor) {
    const DWORD element = CurrentPass().alarmElement;
    const auto blocks = blockTable(project);
    const auto options = optionBlock(project);
    if (element == 0 || blocks.empty() || options.empty() || options[alarmoptions::kIndexSwitch] == 0 ||
        attributeSets(project).count == 0)
        return cursor;
    const DWORD n = image.get8(element + head::kCount);
    const DWORD w = image.get8(element + head::kWidth);
    const DWORD page = ImagePageStart(element);
    image.put32(cursor, n);
    image.putFarPtr(cursor + 4, cursor + 7);
    DWORD at = cursor + 7;
    for (DWORD i = 0; i < n; ++i) {
        const auto records = alarmRecords(blocks.data() + i * alarmblock::kSize);
        const DWORD m = static_cast<DWORD>(records.size() / kAlarmRecordSize);
        image.put32(at, m);
        image.put16(at + 4, 1);
        std::memset(image.at(at + 6, 10), 0, 10);
        DWORD source = page + readField<WORD>(image.at(element + head::kSize + 2 * i, 2), 0) + 9 +
                       CurrentRun().addressLength;
        at += kIndexListHead;
        for (DWORD r = 0; r < m; ++r, at += 8, source += w) {
            const BYTE* record = records.data() + r * kAlarmRecordSize;
            image.putBytes(at, image.at(source + entry::kText, 3), 3);
            image.put16(at + 3, readField<WORD>(record, 2));
            image.put16(at + 5, readField<WORD>(record, 4));
            image.put8(at + 7, record[6]);
        }
    }
    return at;
}

// ---- Upload ---------------------------------------------------------------

namespace {

// The alarm option block of the project being rebuilt, attached when missing.
BYTE* uploadOptions(sPROJECT& project) {
    BYTE* extension = win32::resolve(projectDword(project, project::kSetupBlock), setupext::kSize).data();
    if (!extension) return nullptr;
    if (const auto options = optionBlock(project); !options.empty()) return options.data();
    const VADDR block = AllocateForProject(alarmoptions::kSize);
    if (!block) return nullptr;
    writeField<VADDR>(extension, setupext::kAlarmOptions, block);
    return win32::resolve(block, alarmoptions::kSize).data();
}

enum class EntryForm { Short, History, Acknowledge, Full };

EntryForm formOf(BYTE f) {
    if (f >= 6 && f <= 11) return EntryForm::History;
    if (f >= 12 && f <= 16) return EntryForm::Acknowledge;
    if (f == 20) return EntryForm::Full;
    return EntryForm::Short;
}

DWORD entrySize(EntryForm form) {
    switch (form) {
        case EntryForm::History: return 11;
        case EntryForm::Acknowledge: return 16;
        case EntryForm::Full: return 20;
        case EntryForm::Short: break;
    }
    return 5;
}

// The block's entries as 16-byte records; sets the block's history mark.
// The full form's per-alarm image numbers go to `imageNumbers`.
void decodeEntries(sPROJECT& project, const ImageView& image, DWORD at, DWORD m, EntryForm form, BYTE* block,
                   std::vector<DWORD>& imageNumbers, std::vector<BYTE>& flagBytes) {
    const DWORD s = entrySize(form);
    const DWORD room = at < image.size() ? (image.size() - at) / s : 0;
    m = std::min(m, room);
    writeField<WORD>(block, alarmblock::kCount, static_cast<WORD>(m));
    if (m == 0) return;
    const HGLOBAL handle = AllocateGlobalForProject(m * kAlarmRecord16Size);
    BYTE* records = handle ? win32::resolve(handle, m * kAlarmRecord16Size).data() : nullptr;
    if (!records) {
        writeField<WORD>(block, alarmblock::kCount, 0);
        return;
    }
    if (form == EntryForm::History) block[alarmblock::kFlags] |= alarmblock::kHistory;
    for (DWORD i = 0; i < m; ++i, at += s) {
        const BYTE* n = image.at(at, s);
        BYTE* r = records + i * kAlarmRecord16Size;
        r[0] = n[0] & 0x7F;
        r[1] = n[1];
        writeField<WORD>(r, 2, PoolImageText(project, image, at + entry::kText));
        if (form == EntryForm::Short) continue;
        // Every form past the short one carries the history part in bytes 5-10.
        r[4] = n[entry::kByte];
        writeField<WORD>(r, 6, n[entry::kSetByte6]);
        writeField<WORD>(r, 8, readField<WORD>(n, entry::kWord));
        writeField<WORD>(r, 10, readField<WORD>(n, entry::kSetWord10));
        if (form == EntryForm::History) continue;
        if (n[entry::kByte]) block[alarmblock::kFlags] |= alarmblock::kHistory;
        const BYTE bits = n[entry::kFlagBits];
        r[5] = static_cast<BYTE>(((bits >> 3) & 1) | (((bits >> 2) & 1) << 1) | (((bits >> 1) & 1) << 2));
        std::memcpy(r + 12, n + entry::kColours, 4);
        if (form == EntryForm::Full) imageNumbers.push_back(readField<DWORD>(n, entry::kImageNumber));
        flagBytes.push_back(bits);
    }
    writeField<DWORD>(block, alarmblock::kRecords16, handle);
}

// The 190-byte extension of the extended form back into the alarm option
// block: icon pairs, rectangles, the index switch and the font.
void decodeExtension(sPROJECT& project, const ImageView& image, DWORD at, BYTE fontFlags) {
    const BYTE* extension = image.at(at, kAlarmExtensionSize);
    BYTE* options = uploadOptions(project);
    if (!extension || !options) return;
    options[alarmoptions::kFontFlags] = fontFlags;
    std::memcpy(options + alarmoptions::kIconPairs, extension + 6, 64);
    std::memcpy(options + alarmoptions::kRects, extension + 73, 56);
    options[alarmoptions::kIndexSwitch] = extension[129];
    std::memcpy(options + alarmoptions::kFont, extension + 130, 60);
}

// The table of per-alarm image numbers of the full form, one 10-byte entry
// per block {u32 count, pointer to the u32 numbers}; none when every number is 0.
void attachImageNumbers(sPROJECT& project, const std::vector<std::vector<DWORD>>& numbers) {
    const bool any = std::any_of(numbers.begin(), numbers.end(), [](const std::vector<DWORD>& block) {
        return std::any_of(block.begin(), block.end(), [](DWORD v) { return v != 0; });
    });
    BYTE* options = uploadOptions(project);
    if (!any || !options) return;
    const DWORD size = kIndexEntrySize * static_cast<DWORD>(numbers.size());
    const VADDR table = AllocateForProject(size);
    const auto entries = win32::resolveExactly(table, size);
    if (entries.empty()) return;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const DWORD count = static_cast<DWORD>(numbers[i].size());
        const VADDR values = count ? CopyForProject(reinterpret_cast<const BYTE*>(numbers[i].data()), 4 * count) : 0;
        writeField<DWORD>(entries.data(), kIndexEntrySize * i, values ? count : 0);
        writeField<VADDR>(entries.data(), kIndexEntrySize * i + 4, values);
    }
    writeField<VADDR>(options, alarmoptions::kImageIndex, table);
}

}  // namespace

BYTE* ResetAlarmOptions(sPROJECT& project) {
    BYTE* options = uploadOptions(project);
    if (options) std::memset(options, 0, alarmoptions::kSize);
    return options;
}

int DecodeAlarmBlocks(sPROJECT& project, const ImageView& image, DWORD element) {
    const BYTE* e = image.at(element, head::kSize);
    if (!e || e[head::kCount] == 0) return 1;
    const DWORD n = e[head::kCount];
    const DWORD a = CurrentUpload().addressLength;
    BYTE& bits = bytesOf(project)[kAlarmOptionBits];
    const BYTE imageBits = e[head::kOptions];
    bits = static_cast<BYTE>((bits & ~0x1D) | (imageBits & 1) | (((imageBits >> 1) & 7) << 2));
    // The extended form is written only when the project asks for it with
    // bit 1: without it the next download would write the shorter form.
    bits = static_cast<BYTE>((bits & ~kExtendedFormBit) | (e[head::kExtended] == 1 ? kExtendedFormBit : 0));
    const DWORD setup = image.u16(kHeadPanelSetup);
    if (setup != 0 && image.has(setup + 54 + 5 * a, 1))
        bytesOf(project)[project::kOptionByte13] = image.u8(setup + 54 + 5 * a);
    const EntryForm form = formOf(e[head::kWidth]);
    const bool extended = form == EntryForm::Full && e[head::kExtended] == 1;
    if (extended) decodeExtension(project, image, element + head::kSize + 2 * n, e[head::kFontFlags]);
    const HGLOBAL table = AllocateGlobalForProject(n * alarmblock::kSize);
    BYTE* blocks = table ? win32::resolve(table, n * alarmblock::kSize).data() : nullptr;
    if (!blocks) return 1;
    const DWORD page = ImagePageStart(element);
    DWORD decoded = 0;
    int result = 0;
    std::vector<std::vector<DWORD>> imageNumbers;
    for (; decoded < n; ++decoded) {
        const DWORD at = page + image.u16(element + head::kSize + 2 * decoded);
        const BYTE* source = image.has(element + head::kSize + 2 * decoded, 2) ? image.at(at, 9 + a) : nullptr;
        BYTE* block = blocks + decoded * alarmblock::kSize;
        BYTE generic[kGenericAddressRoom] = {};
        if (source) std::memcpy(generic, source + 9, std::min(a, kGenericAddressRoom));
        uPLCSETUP setup{};
        if (!source || !DecodeSetupAddress(project, generic, block + alarmblock::kReference, &setup)) {
            std::memset(block, 0, alarmblock::kSize);
            result = 1;
            break;
        }
        std::memcpy(block, kBlockTag, sizeof kBlockTag);
        writeField<WORD>(block, alarmblock::kWord, readField<WORD>(source, 6));
        block[alarmblock::kByte] = source[8];
        std::memcpy(block + alarmblock::kNodeSetup, setup.bytes, 64);
        std::vector<BYTE>& flagBytes = CurrentUpload().alarmFlagBytes.emplace_back();
        decodeEntries(project, image, at + 9 + a, readField<WORD>(source, 4), form, block, imageNumbers.emplace_back(),
                      flagBytes);
    }
    if (extended) attachImageNumbers(project, imageNumbers);
    bytesOf(project)[project::kAlarmBlockCount] = static_cast<BYTE>(decoded);
    writeField<DWORD>(&project, project::kAlarmBlocks, decoded ? table : 0);
    return decoded == 0 ? 1 : result;
}

void DecodeAlarmAttributeSets(sPROJECT& project, const ImageView& image, DWORD element) {
    const DWORD k = image.u32(element);
    DWORD first = 0;
    if (k == 0 || !image.farPtr(element + 4, first)) return;
    // Only the sets that lie whole in the image are taken.
    DWORD count = 0;
    for (DWORD at = first; count < k && image.has(at, 16) && image.has(at + 16, image.u8(at + 15)); ++count)
        at += 16 + image.u8(at + 15);
    BYTE* options = uploadOptions(project);
    if (count == 0 || !options) return;
    const VADDR tableBlock = AllocateForProject(8);
    const VADDR recordBlock = AllocateForProject(count * alarmset::kSize);
    if (!tableBlock || !recordBlock) return;
    BYTE* records = win32::resolve(recordBlock, count * alarmset::kSize).data();
    DWORD at = first;
    for (DWORD j = 0; j < count; ++j) {
        const BYTE* set = image.at(at, 16);
        const DWORD t = set[15];
        BYTE* r = records + j * alarmset::kSize;
        // Names longer than the record holds are cut.
        std::memcpy(r, image.at(at + 16, t), std::min(t, alarmset::kNameSize));
        writeField<WORD>(r, alarmset::kKey, readField<WORD>(set, 0));
        r[34] = set[2] & 0x7F;
        r[35] = set[3];
        const BYTE b = set[10];
        writeField<WORD>(r, 38, static_cast<WORD>(set[4] | ((b & 1) << 11) | (((b >> 1) & 1) << 10) |
                                                  (((b >> 2) & 1) << 9) | (((b >> 3) & 1) << 8)));
        writeField<WORD>(r, 40, set[5]);
        writeField<WORD>(r, 42, readField<WORD>(set, 6));
        writeField<WORD>(r, 44, readField<WORD>(set, 8));
        std::memcpy(r + 46, set + 11, 4);
        at += 16 + t;
    }
    BYTE* table = win32::resolve(tableBlock, 8).data();
    writeField<DWORD>(table, 0, count);
    writeField<VADDR>(table, 4, recordBlock);
    writeField<VADDR>(options, alarmoptions::kSetTable, tableBlock);
}

void DecodeAlarmIndex(sPROJECT& project, const ImageView& image, DWORD element) {
    const DWORD lists = image.u32(element);
    DWORD at = 0;
    if (lists == 0 || !image.farPtr(element + 4, at)) return;
    const auto blocks = blockTable(project);
    const DWORD n = std::min<DWORD>(lists, static_cast<DWORD>(blocks.size() / alarmblock::kSize));
    const SetTable sets = attributeSets(project);
    for (DWORD i = 0; i < n; ++i) {
        BYTE* block = blocks.data() + i * alarmblock::kSize;
        const DWORD m = readField<WORD>(block, alarmblock::kCount);
        const BYTE* listHead = image.at(at, kIndexListHead);
        if (!listHead) return;
        const WORD kind = readField<WORD>(listHead, 4);
        const DWORD s = kind == 1 ? 8 : 5;
        at += kIndexListHead;
        if (m == 0) continue;
        if (!image.has(at, m * s)) return;
        const HGLOBAL handle = AllocateGlobalForProject(m * kAlarmRecordSize);
        BYTE* records = handle ? win32::resolve(handle, m * kAlarmRecordSize).data() : nullptr;
        if (!records) {
            writeField<WORD>(block, alarmblock::kCount, 0);
            at += m * s;
            continue;
        }
        for (DWORD r = 0; r < m; ++r, at += s) {
            const BYTE* e = image.at(at, s);
            BYTE* out = records + r * kAlarmRecordSize;
            writeField<WORD>(out, 0, PoolImageText(project, image, at));
            const WORD key = readField<WORD>(e, 3);
            writeField<WORD>(out, 2, key);
            if (kind == 1) {
                writeField<WORD>(out, 4, readField<WORD>(e, 5));
                out[6] = e[7];
            } else if (key < sets.count) {
                // A key past the set table takes zeros.
                const BYTE* set = sets.records + key * alarmset::kSize;
                writeField<WORD>(out, 4, readField<WORD>(set, 42));
                out[6] = set[38];
            }
        }
        writeField<DWORD>(block, alarmblock::kRecords, handle);
    }
}

namespace {

// The key of the attribute set an alarm entry was written from: the first set
// whose attributes give the entry's bytes; without one, a key no set has, so
// that the stand-in set is taken again.
WORD keyOfEntry(const SetTable& sets, const BYTE* record16, bool withColours) {
    for (DWORD i = 0; i < sets.count; ++i) {
        const BYTE* set = sets.records + i * alarmset::kSize;
        const BYTE* a = set + alarmset::kAttributes;
        const WORD key = readField<WORD>(set, alarmset::kKey);
        if ((a[0] & 0x7F) != record16[0] || a[1] != record16[1]) continue;
        if (withColours && std::memcmp(a + 12, record16 + 12, 4) != 0) continue;
        return key;
    }
    WORD unused = 0;
    while (findSet(sets, unused) && unused != 0xFFFF) ++unused;
    return unused;
}

// The 12-byte records of a block that the image gave no alarm index for,
// made from its 16-byte records: text, key, word and byte.
void recordsFromEntries(const SetTable& sets, BYTE* block, bool withColours) {
    const WORD m = readField<WORD>(block, alarmblock::kCount);
    const auto entries = win32::resolveExactly(readField<VADDR>(block, alarmblock::kRecords16), std::size_t{m} * kAlarmRecord16Size);
    if (m == 0 || entries.empty()) return;
    const HGLOBAL handle = AllocateGlobalForProject(m * kAlarmRecordSize);
    const auto records = win32::resolveExactly(handle, std::size_t{m} * kAlarmRecordSize);
    if (records.empty()) return;
    for (DWORD r = 0; r < m; ++r) {
        const BYTE* in = entries.data() + r * kAlarmRecord16Size;
        BYTE* out = records.data() + r * kAlarmRecordSize;
        writeField<WORD>(out, 0, readField<WORD>(in, 2));
        writeField<WORD>(out, 2, keyOfEntry(sets, in, withColours));
        writeField<WORD>(out, 4, readField<WORD>(in, 8));
        out[6] = in[4];
    }
    writeField<DWORD>(block, alarmblock::kRecords, handle);
}

}  // namespace

void FinishAlarmUpload(sPROJECT& project) {
    const auto blocks = blockTable(project);
    const SetTable sets = attributeSets(project);
    const auto& flagBytes = CurrentUpload().alarmFlagBytes;
    for (std::size_t i = 0; i * alarmblock::kSize < blocks.size(); ++i) {
        BYTE* block = blocks.data() + i * alarmblock::kSize;
        const bool withFlags = i < flagBytes.size() && !flagBytes[i].empty();
        if (readField<VADDR>(block, alarmblock::kRecords) == 0) recordsFromEntries(sets, block, withFlags);
        if (!withFlags) continue;
        // Bit 4 of an entry's byte 11 is bit 12 of its set's flags.
        const auto records = alarmRecords(block);
        for (std::size_t r = 0; r < flagBytes[i].size() && (r + 1) * kAlarmRecordSize <= records.size(); ++r) {
            const WORD key = readField<WORD>(records.data() + r * kAlarmRecordSize, 2);
            for (DWORD k = 0; k < sets.count; ++k) {
                BYTE* set = const_cast<BYTE*>(sets.records) + k * alarmset::kSize;
                if (readField<WORD>(set, alarmset::kKey) != key) continue;
                if (flagBytes[i][r] & 0x10) writeField<WORD>(set, 38, static_cast<WORD>(readField<WORD>(set, 38) | 0x1000));
                break;
            }
        }
    }
}

void DecodeMessageTable(sPROJECT& project, const ImageView& image, DWORD table) {
    constexpr DWORD kEntries = 256;
    constexpr DWORD kEntrySize = 5;
    DWORD count = 0;
    for (DWORD i = 0; i < kEntries && image.has(table + i * kEntrySize, kEntrySize); ++i)
        if (image.u8(table + i * kEntrySize) & 0x80) count = i + 1;
    writeField<WORD>(&project, kMessageCount, 0);
    writeField<DWORD>(&project, kMessageRecords, 0);
    if (count == 0) return;
    const HGLOBAL handle = AllocateGlobalForProject(count * kMessageRecordSize);
    BYTE* records = handle ? win32::resolve(handle, count * kMessageRecordSize).data() : nullptr;
    if (!records) return;
    for (DWORD i = 0; i < count; ++i) {
        const DWORD e = table + i * kEntrySize;
        BYTE* r = records + i * kMessageRecordSize;
        r[0] = image.u8(e) & 0x7F;
        r[1] = image.u8(e + 1);
        writeField<WORD>(r, 2, PlainTextAt(project, image, e + 2));
    }
    writeField<WORD>(&project, kMessageCount, static_cast<WORD>(count));
    writeField<DWORD>(&project, kMessageRecords, handle);
}

}  // namespace saveget
