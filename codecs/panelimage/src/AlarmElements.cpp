/*
 * Carries a project's alarms into the panel image and back. On the way out, the alarm element is
 * sized, laid out and filled first and its texts follow it; its position is kept in the pass
 * state, because the alarm index later copies the text pointers out of it. On the way back, the
 * blocks are rebuilt with 16-byte records, the attribute sets and the index then add what they
 * hold, and a finishing step derives the 12-byte records of blocks the index left out and restores
 * a set flag that only the alarm entries carry. That order matters, since each step reads what the
 * earlier ones attached to the project. The older message table is decoded on its own.
 */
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
constexpr DWORD kIndexEntrySize = 10;  // of the option block's image number table
constexpr std::size_t kIndexEntryCount = 0;
constexpr std::size_t kIndexEntryNumbers = 4;
constexpr BYTE kBlockTag[4] = {'N', 'A', 'B', 'S'};
constexpr BYTE kExtendedFormBit = 0x02;  // of the alarm options byte
// The project's attribute set table: a count and a pointer to the records.
constexpr std::size_t kSetTableCount = 0;
constexpr std::size_t kSetTableRecords = 4;
constexpr DWORD kSetTableSize = 8;

// The alarm entry of the image, in four widths: the short form ends after
// the text, the history form after the set's word 10, the acknowledge form
// after the colours.
namespace entry {
// Bit 7 of this byte is no attribute: it says that the alarm has a text. The writer masks it out
// of the set's value and sets it once the text is placed, and the decoder masks it off again.
constexpr std::size_t kAttributes = 0;
constexpr std::size_t kClass = 1;
constexpr std::size_t kText = 2;  // far pointer
constexpr std::size_t kByte = 5;
constexpr std::size_t kSetByte6 = 6;
constexpr std::size_t kWord = 7;
constexpr std::size_t kSetWord10 = 9;
constexpr std::size_t kFlagBits = 11;
constexpr std::size_t kColours = 12;
constexpr std::size_t kImageNumber = 16;
constexpr DWORD kShortSize = 5;
constexpr DWORD kHistorySize = 11;
constexpr DWORD kAcknowledgeSize = 16;
constexpr DWORD kFullSize = 20;
// Each wider form begins with the whole of the narrower one, so writeEntry can stop at the chosen
// width and decodeEntries can read a common front part before it looks at the form.
static_assert(kText + 3 == kShortSize && kSetWord10 + 2 == kHistorySize);
static_assert(kColours + 4 == kAcknowledgeSize && kImageNumber + 4 == kFullSize);
}  // namespace entry

// A block of the alarm element: its alarm count, word and byte, the
// controller address, then the entries.
namespace imageblock {
// The four bytes before the count stay zero: WriteAlarmElement clears the whole element and fills
// nothing there, and the decoder does not read them.
constexpr std::size_t kCount = 4;
constexpr std::size_t kWord = 6;
constexpr std::size_t kByte = 8;
// The address has the length the controller binding gives for the run, so the entries have no
// fixed offset. They begin at 9 plus that length, for example at byte 13 with a 4-byte address.
constexpr std::size_t kAddress = 9;
}  // namespace imageblock

// The 190-byte extension of the extended form.
namespace imageextension {
constexpr std::size_t kIconFile = 0;      // far pointer to the file name
constexpr std::size_t kGraphicsFile = 3;  // far pointer to the file name
constexpr std::size_t kIconPairs = 6;
constexpr std::size_t kFontPointer = 70;
constexpr std::size_t kRects = 73;
constexpr std::size_t kIndexSwitch = 129;
constexpr std::size_t kFont = 130;
static_assert(kIconPairs + alarmoptions::kIconPairsSize == kFontPointer);
static_assert(kRects + alarmoptions::kRectsSize == kIndexSwitch);
static_assert(kFont + alarmoptions::kFontSize == kAlarmExtensionSize);
}  // namespace imageextension

// The head of the attribute set and index tables: a count and a far pointer
// to the records that follow it.
namespace imagetable {
// Four bytes of count and a 3-byte far pointer make the 7 bytes of the head; the writers place the
// first record directly behind it, while the decoders follow the pointer.
constexpr std::size_t kCount = 0;
constexpr std::size_t kFirst = 4;
constexpr DWORD kSize = 7;
}  // namespace imagetable

// An attribute set of the image, its name behind it.
namespace imageset {
constexpr std::size_t kKey = 0;
constexpr std::size_t kAttributes = 2;
constexpr std::size_t kClass = 3;
// Holds bits 0 to 7 of the set's flag word. Bits 8 to 11 travel in the flag bits byte further on,
// and bit 12 is not stored in the set at all; FinishAlarmUpload takes it from the alarm entries.
constexpr std::size_t kFlags = 4;  // the low byte
constexpr std::size_t kByte6 = 5;
constexpr std::size_t kWord8 = 6;
constexpr std::size_t kWord10 = 8;
constexpr std::size_t kFlagBits = 10;
constexpr std::size_t kColours = 11;
constexpr std::size_t kNameLength = 15;
constexpr DWORD kSize = 16;
static_assert(kColours + alarmattributes::kColourCount == kNameLength);
}  // namespace imageset

// A block's list of the alarm index: a 16-byte head, then an entry per
// alarm, 8 bytes in the kind written, 5 in the older one.
namespace imageindex {
constexpr std::size_t kCount = 0;
constexpr std::size_t kKind = 4;
constexpr std::size_t kReserved = 6;
constexpr DWORD kHeadSize = 16;
constexpr WORD kFullKind = 1;
constexpr std::size_t kText = 0;  // far pointer
constexpr std::size_t kKey = 3;
constexpr std::size_t kWord = 5;
constexpr std::size_t kByte = 7;
constexpr DWORD kFullSize = 8;
constexpr DWORD kShortSize = 5;
static_assert(kReserved + 10 == kHeadSize && kByte + 1 == kFullSize && kKey + 2 == kShortSize);
}  // namespace imageindex

// An entry of the older message table, and the project's 16-byte record of it.
namespace message {
constexpr std::size_t kAttributes = 0;
constexpr std::size_t kClass = 1;
constexpr std::size_t kText = 2;  // far pointer
constexpr DWORD kSize = 5;
constexpr DWORD kEntries = 256;
constexpr std::size_t kRecordAttributes = 0;
constexpr std::size_t kRecordClass = 1;
constexpr std::size_t kRecordText = 2;  // text number
}  // namespace message

// The project byte the panel setup element carries after its five addresses.
constexpr std::size_t kSetupOptionByte = 54;
// The option byte lies behind addresses of variable length, so its offset is 54 plus five address
// lengths: 74 for 4-byte addresses.
constexpr DWORD kSetupAddresses = 5;

// The element head: option bits, extended form, font flags, count, width.
namespace head {
constexpr std::size_t kOptions = 0;
constexpr std::size_t kExtended = 1;
constexpr std::size_t kFontFlags = 2;
constexpr std::size_t kCount = 6;
constexpr std::size_t kWidth = 7;
constexpr DWORD kSize = 8;
}  // namespace head

// Follows two pointers, from the project to its setup block and from there to the alarm options.
// An empty span means that either one is missing or cannot be reached, and callers take it as a
// project without alarm options.
std::span<BYTE> optionBlock(const sPROJECT& project) {
    const auto extension = win32::resolve(projectDword(project, project::kSetupBlock), setupext::kSize);
    if (extension.empty()) return {};
    return win32::resolve(readField<VADDR>(extension.data(), setupext::kAlarmOptions), alarmoptions::kSize);
}

// A view into the project's own memory, not a copy. A non-zero count comes only with reachable
// records, so loops up to the count need no null check.
struct SetTable {
    DWORD count = 0;
    const BYTE* records = nullptr;
};

// Returns the attributes inside the record, not the record's start where the name lies. When two
// sets share a key the first one wins; FinishAlarmUpload keeps to the same choice.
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
    const auto table = win32::resolve(readField<VADDR>(options.data(), alarmoptions::kSetTable), kSetTableSize);
    if (table.empty()) return {};
    const DWORD count = readField<DWORD>(table.data(), kSetTableCount);
    if (count == 0) return {};
    const auto records =
        win32::resolve(readField<VADDR>(table.data(), kSetTableRecords), std::size_t{count} * alarmset::kSize);
    if (records.empty()) return {};
    return {count, records.data()};
}

// Callers have to test for an empty span even when the project's block count is not zero, because
// the table itself may be out of reach.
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

// Counts the records that can be reached, not the number stored in the block. With a stored count
// of 5 and a dead pointer this gives 0, which keeps the size computed for a block equal to what
// WriteAlarmElement then writes.
DWORD alarmCount(const BYTE* block) { return static_cast<DWORD>(alarmRecords(block).size() / kAlarmRecordSize); }

bool hasHistory(const BYTE* block) { return block[alarmblock::kFlags] & alarmblock::kHistory; }

// For 3 alarms in the 5-byte form and a 4-byte address this is 9 + 4 + 3 * 5 = 28 bytes. Texts are
// not part of it, as they are placed behind the whole element.
DWORD blockSize(const BYTE* block, DWORD w) {
    return imageblock::kAddress + CurrentRun().addressLength + alarmCount(block) * w;
}

// The image number of alarm `alarm` of block `index` for the full form.
DWORD imageNumber(std::span<const BYTE> options, DWORD index, DWORD alarm) {
    // Only the entries up to the wanted block have to resolve: for block 2 that is 3 * 10 = 30
    // bytes. A missing table, an alarm past the block's slots or unreachable numbers all give
    // image number 0.
    const auto table = win32::resolve(readField<VADDR>(options.data(), alarmoptions::kImageIndex),
                                      std::size_t{index + 1} * kIndexEntrySize);
    if (table.empty()) return 0;
    const BYTE* e = table.data() + index * kIndexEntrySize;
    const DWORD slots = readField<DWORD>(e, kIndexEntryCount);
    if (alarm >= slots) return 0;
    const auto numbers = win32::resolve(readField<VADDR>(e, kIndexEntryNumbers), std::size_t{slots} * sizeof(DWORD));
    return numbers.empty() ? 0 : readField<DWORD>(numbers.data(), alarm * sizeof(DWORD));
}

struct Form {
    DWORD w = entry::kShortSize;
    bool extended = false;
};

// The element head has room for one width, so a single choice serves all blocks. The full form
// needs two capability bits, the project's own option bit and a reachable option block; next comes
// the acknowledge form by its capability bit. Only then does history count, and one block with it
// widens the entries of them all. Without a capability table the result is the history or the
// short form.
Form chooseForm(const sPROJECT& project, std::span<const BYTE> blocks, DWORD n) {
    const BYTE* capability = CurrentPass().panelCapability;
    const WORD word = capability ? readField<WORD>(capability, kCapabilityOptionWord) : 0;
    const BYTE byte = capability ? capability[kCapabilityOptionByte] : 0;
    if ((byte & 0x80) && (word & 0x8000) && (projectByte(project, kAlarmOptionBits) & kExtendedFormBit) &&
        !optionBlock(project).empty())
        return {entry::kFullSize, true};
    if (word & 0x2000) return {entry::kAcknowledgeSize, false};
    for (DWORD i = 0; i < n; ++i)
        if (hasHistory(blocks.data() + i * alarmblock::kSize)) return {entry::kHistorySize, false};
    return {entry::kShortSize, false};
}

void writeExtension(sPROJECT& project, Image& image, DWORD at, std::span<const BYTE> options) {
    DWORD names = at + kAlarmExtensionSize;
    image.putFarPtr(at + imageextension::kIconFile, SharedFileNameOffset(image, names, SharedFile::AlarmIcons));
    image.putFarPtr(at + imageextension::kGraphicsFile, SharedFileNameOffset(image, names, SharedFile::Graphics));
    image.putBytes(at + imageextension::kIconPairs, options.data() + alarmoptions::kIconPairs,
                   alarmoptions::kIconPairsSize);
    // The font lies inside this same extension, so the pointer at byte 70 refers to byte 130 of
    // it. decodeExtension reads the font from that fixed place and does not follow the pointer.
    image.putFarPtr(at + imageextension::kFontPointer, at + imageextension::kFont);
    image.putBytes(at + imageextension::kRects, options.data() + alarmoptions::kRects, alarmoptions::kRectsSize);
    image.put8(at + imageextension::kIndexSwitch, options[alarmoptions::kIndexSwitch]);
    image.putBytes(at + imageextension::kFont, options.data() + alarmoptions::kFont, alarmoptions::kFontSize);
    (void)project;
}

// The attributes alarm `record` takes: its set, or the stand-in.
void attributesFor(const sPROJECT& project, const BYTE* record, bool bit12, BYTE* out) {
    if (const BYTE* set = FindAlarmAttributeSet(project, readField<WORD>(record, alarmrecord::kKey)))
        std::memcpy(out, set, alarmset::kAttributeSize);
    else DefaultAlarmAttributeSet(out, bit12);
}

// Bit 12 of the flags of the first set that one of the block's alarms names.
bool firstSetBit12(const sPROJECT& project, std::span<const BYTE> records) {
    for (std::size_t i = 0; i < records.size(); i += kAlarmRecordSize)
        if (const BYTE* set = FindAlarmAttributeSet(project, readField<WORD>(records.data() + i, alarmrecord::kKey)))
            return readField<WORD>(set, alarmattributes::kFlags) & 0x1000;
    return false;
}

// Fills an entry in the order of the widths and leaves as soon as the chosen width ends. The text
// pointer is not written here, because the text's place is known only after the element is
// complete. The entry must already be zeroed, since parts that do not apply are skipped.
void writeEntry(Image& image, DWORD at, const Form& form, bool history, const BYTE* record, const BYTE* a,
                DWORD image32) {
    image.put8(at + entry::kAttributes, a[alarmattributes::kAttributes] & 0x7F);
    image.put8(at + entry::kClass, a[alarmattributes::kClass]);
    if (form.w == entry::kShortSize) return;
    // In the wider forms a block without history keeps zeros in bytes 5 to 10. decodeEntries
    // relies on this: it marks such a block as history only when byte 5 of an entry is not zero.
    if (history) {
        image.put8(at + entry::kByte, record[alarmrecord::kByte]);
        image.put8(at + entry::kSetByte6, a[alarmattributes::kByte6]);
        image.put16(at + entry::kWord, readField<WORD>(record, alarmrecord::kWord));
        image.put16(at + entry::kSetWord10, readField<WORD>(a, alarmattributes::kWord10));
    }
    if (form.w < entry::kAcknowledgeSize) return;
    const WORD flags = readField<WORD>(a, alarmattributes::kFlags);
    // Flag bits 11, 10, 9, 8 and 12 become bits 0, 1, 2, 3 and 4. Flags of 0x1A00 have bits 12, 11
    // and 9 set, which gives 16 + 1 + 4 = 0x15.
    image.put8(at + entry::kFlagBits, static_cast<BYTE>(((flags >> 11) & 1) | (((flags >> 10) & 1) << 1) |
                                                        (((flags >> 9) & 1) << 2) | (((flags >> 8) & 1) << 3) |
                                                        (((flags >> 12) & 1) << 4)));
    image.putBytes(at + entry::kColours, a + alarmattributes::kColours, alarmattributes::kColourCount);
    if (form.w == entry::kFullSize) image.put32(at + entry::kImageNumber, image32);
}

// The texts of every alarm in block order; each entry points at its text.
DWORD writeAlarmTexts(sPROJECT& project, Image& image, DWORD element, DWORD cursor) {
    const auto blocks = blockTable(project);
    const DWORD n = image.get8(element + head::kCount);
    const DWORD w = image.get8(element + head::kWidth);
    const DWORD page = ImagePageStart(element);
    for (DWORD i = 0; i < n; ++i) {
        const auto records = alarmRecords(blocks.data() + i * alarmblock::kSize);
        // Finds the entries through the offset table in the image, so FixAlarmOffsets must have
        // filled that table before the texts are placed.
        DWORD at = page + readField<WORD>(image.at(element + head::kSize + 2 * i, 2), 0) + imageblock::kAddress +
                   CurrentRun().addressLength;
        for (std::size_t r = 0; r < records.size(); r += kAlarmRecordSize, at += w) {
            const WORD number = readField<WORD>(records.data() + r, alarmrecord::kText);
            // Text number 0 means no text. It is still placed, as a single terminating zero, so
            // that the entry's far pointer gets a target like any other.
            const std::vector<char> text =
                number ? TranslatedProjectText(project, number, kAlarmTextCap) : std::vector<char>(1, '\0');
            BYTE allEmpty = 0;
            const DWORD start = PlaceImageText(project, image, cursor, text, allEmpty, true);
            image.putFarPtr(at + entry::kText, start);
            const DWORD attributes = at + entry::kAttributes;
            // The mark for a present text is set only when the text is not empty in all its parts
            // as PlaceImageText reports it; an entry with an empty text keeps its pointer but not
            // the mark.
            if (!allEmpty) image.put8(attributes, static_cast<BYTE>(image.get8(attributes) | 0x80));
        }
    }
    return cursor;
}

}  // namespace

const BYTE* FindAlarmAttributeSet(const sPROJECT& project, WORD key) { return findSet(attributeSets(project), key); }

// Gives an alarm without a set defined values: everything is zero but bit 12 of the flags and the
// second and fourth colour, which are 255 with the bit and 15 without it.
void DefaultAlarmAttributeSet(BYTE* attributes, bool bit12) {
    std::memset(attributes, 0, alarmset::kAttributeSize);
    writeField<WORD>(attributes, alarmattributes::kFlags, bit12 ? 0x1000 : 0);
    attributes[alarmattributes::kColours + 1] = attributes[alarmattributes::kColours + 3] = bit12 ? 255 : 15;
}

// Computes where each block begins and stores it as a 16-bit distance from the start of the
// element's image page. Count, width and form come from the element head, so the head has to be
// written first. With two blocks and no extension the table ends at 8 + 4 = 12, so block 0 begins
// at start + 12; if it takes 28 bytes, block 1 begins at start + 40.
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
    // Cleared before the first early return, so that a project without alarms, or one whose
    // element fails, does not leave the index writer with an old position.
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
    // Block offsets are 16-bit distances from one page start, so the element must lie whole in a
    // page. Nothing may be written at start before this call has settled the place.
    image.KeepInPage(start, end);
    // The later steps depend on these zeros, as writeEntry leaves out fields that do not apply to
    // the form or to a block without history.
    std::memset(image.at(start, size), 0, size);
    const BYTE optionBits = projectByte(project, kAlarmOptionBits);
    // Bit 0 stays and bits 2 to 4 move down to bits 1 to 3. Project bits 0x15 give 1 + (5 << 1) =
    // 0x0B, and DecodeAlarmBlocks turns 0x0B into 0x15 again. Bit 1 is left out because the
    // extended byte of the head speaks for it.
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
        image.put16(at + imageblock::kCount, static_cast<WORD>(m));
        image.put16(at + imageblock::kWord, readField<WORD>(block, alarmblock::kWord));
        image.put8(at + imageblock::kByte, block[alarmblock::kByte]);
        BYTE reference[alarmblock::kReferenceSize];
        std::memcpy(reference, block + alarmblock::kReference, sizeof reference);
        BYTE generic[kGenericAddressRoom] = {};
        // An address that cannot be written gives up the whole element. The cursor goes back
        // unmoved, so the next element takes this space, and the pass still has no alarm element,
        // which keeps WriteAlarmIndex from reading the unfinished one.
        if (!WriteControllerAddress(project, generic, reference, false)) return cursor;
        image.putBytes(at + imageblock::kAddress, generic, a);
        const bool history = form.w > entry::kShortSize && hasHistory(block);
        const bool bit12 = firstSetBit12(project, records);
        DWORD e = at + imageblock::kAddress + a;
        for (DWORD r = 0; r < m; ++r, e += form.w) {
            const BYTE* record = records.data() + r * kAlarmRecordSize;
            BYTE attributes[alarmset::kAttributeSize];
            attributesFor(project, record, bit12, attributes);
            writeEntry(image, e, form, history, record, attributes,
                       form.w == entry::kFullSize ? imageNumber(options, i, r) : 0);
        }
        at = e;
    }
    // Has to come before the texts, which locate their entries through these offsets.
    FixAlarmOffsets(project, image, start);
    pass.alarmElement = start;
    pass.elementStart = start;
    return writeAlarmTexts(project, image, start, after);
}

// Writes the head and then the sets one behind the other, each 16 bytes plus its name. As the name
// length varies, a reader can reach a set only by walking over the ones before it. Without sets
// nothing is written and the cursor comes back unchanged.
DWORD WriteAlarmAttributeSets(sPROJECT& project, Image& image, DWORD cursor) {
    const SetTable sets = attributeSets(project);
    if (sets.count == 0) return cursor;
    DWORD at = cursor + imagetable::kSize;
    image.put32(cursor + imagetable::kCount, sets.count);
    image.putFarPtr(cursor + imagetable::kFirst, at);
    for (DWORD i = 0; i < sets.count; ++i) {
        const BYTE* record = sets.records + i * alarmset::kSize;
        const BYTE* a = record + alarmset::kAttributes;
        // The name lies at the start of the record and may fill its field without a terminator, so
        // the search stops at the field's end. Only the characters are stored: a name of 4
        // characters makes an entry of 20 bytes.
        const DWORD length = static_cast<DWORD>(
            std::find(record, record + alarmset::kNameSize, '\0') - record);
        const WORD flags = readField<WORD>(a, alarmattributes::kFlags);
        image.put16(at + imageset::kKey, readField<WORD>(record, alarmset::kKey));
        image.put8(at + imageset::kAttributes, a[alarmattributes::kAttributes] & 0x7F);
        image.put8(at + imageset::kClass, a[alarmattributes::kClass]);
        image.put8(at + imageset::kFlags, static_cast<BYTE>(flags));
        image.put8(at + imageset::kByte6, a[alarmattributes::kByte6]);
        image.put16(at + imageset::kWord8, readField<WORD>(a, alarmattributes::kWord8));
        image.put16(at + imageset::kWord10, readField<WORD>(a, alarmattributes::kWord10));
        image.put8(at + imageset::kFlagBits, static_cast<BYTE>(((flags >> 11) & 1) | (((flags >> 10) & 1) << 1) |
                                                             (((flags >> 9) & 1) << 2) | (((flags >> 8) & 1) << 3)));
        image.putBytes(at + imageset::kColours, a + alarmattributes::kColours, alarmattributes::kColourCount);
        image.put8(at + imageset::kNameLength, static_cast<BYTE>(length));
        image.putBytes(at + imageset::kSize, record, length);
        at += imageset::kSize + length;
    }
    return at;
}

// Runs after WriteAlarmElement in the same pass, since it takes count, width and text pointers
// from the finished element. It writes nothing unless the options switch the index on and the
// project has attribute sets, whose keys the index refers to.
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
    image.put32(cursor + imagetable::kCount, n);
    image.putFarPtr(cursor + imagetable::kFirst, cursor + imagetable::kSize);
    DWORD at = cursor + imagetable::kSize;
    for (DWORD i = 0; i < n; ++i) {
        const auto records = alarmRecords(blocks.data() + i * alarmblock::kSize);
        const DWORD m = static_cast<DWORD>(records.size() / kAlarmRecordSize);
        image.put32(at + imageindex::kCount, m);
        image.put16(at + imageindex::kKind, imageindex::kFullKind);
        const DWORD reserved = imageindex::kHeadSize - imageindex::kReserved;
        std::memset(image.at(at + imageindex::kReserved, reserved), 0, reserved);
        // Walks the element's entries in step with the project's records. The element is advanced
        // by its own entry width and the index by 8 bytes, so a list for 3 alarms takes 16 + 3 * 8
        // = 40 bytes.
        DWORD source = page + readField<WORD>(image.at(element + head::kSize + 2 * i, 2), 0) + imageblock::kAddress +
                       CurrentRun().addressLength;
        at += imageindex::kHeadSize;
        for (DWORD r = 0; r < m; ++r, at += imageindex::kFullSize, source += w) {
            const BYTE* record = records.data() + r * kAlarmRecordSize;
            // Copies the finished far pointer, so that the index entry and the alarm entry share
            // one text in the image.
            image.putBytes(at + imageindex::kText, image.at(source + entry::kText, 3), 3);
            image.put16(at + imageindex::kKey, readField<WORD>(record, alarmrecord::kKey));
            image.put16(at + imageindex::kWord, readField<WORD>(record, alarmrecord::kWord));
            image.put8(at + imageindex::kByte, record[alarmrecord::kByte]);
        }
    }
    return at;
}

// ---- Upload ---------------------------------------------------------------

namespace {

// The alarm option block of the project being rebuilt, attached when missing.
BYTE* uploadOptions(sPROJECT& project) {
    // Without a setup block there is nowhere to attach options, and the result is null. Callers
    // have to check it, as they do for a failed allocation.
    BYTE* extension = win32::resolve(projectDword(project, project::kSetupBlock), setupext::kSize).data();
    if (!extension) return nullptr;
    if (const auto options = optionBlock(project); !options.empty()) return options.data();
    const VADDR block = AllocateForProject(alarmoptions::kSize);
    if (!block) return nullptr;
    writeField<VADDR>(extension, setupext::kAlarmOptions, block);
    return win32::resolve(block, alarmoptions::kSize).data();
}

enum class EntryForm { Short, History, Acknowledge, Full };

// Accepts ranges and not just the exact widths: 6 to 11 is history, 12 to 16 acknowledge, and 20
// alone is full. Anything else, 17 to 19 included, is read as the short form.
EntryForm formOf(BYTE f) {
    if (f > entry::kShortSize && f <= entry::kHistorySize) return EntryForm::History;
    if (f > entry::kHistorySize && f <= entry::kAcknowledgeSize) return EntryForm::Acknowledge;
    if (f == entry::kFullSize) return EntryForm::Full;
    return EntryForm::Short;
}

DWORD entrySize(EntryForm form) {
    switch (form) {
        case EntryForm::History: return entry::kHistorySize;
        case EntryForm::Acknowledge: return entry::kAcknowledgeSize;
        case EntryForm::Full: return entry::kFullSize;
        case EntryForm::Short: break;
    }
    return entry::kShortSize;
}

// The block's entries as 16-byte records; sets the block's history mark.
// The full form's per-alarm image numbers go to `imageNumbers`.
void decodeEntries(sPROJECT& project, const ImageView& image, DWORD at, DWORD m, EntryForm form, BYTE* block,
                   std::vector<DWORD>& imageNumbers, std::vector<BYTE>& flagBytes) {
    const DWORD s = entrySize(form);
    // Limits the count taken from the image to the entries that fit before its end. With 100 bytes
    // left and 16-byte entries no more than 6 are read, whatever the block claims, so each entry
    // read below lies inside the image.
    const DWORD room = at < image.size() ? (image.size() - at) / s : 0;
    m = std::min(m, room);
    writeField<WORD>(block, alarmblock::kCount, static_cast<WORD>(m));
    if (m == 0) return;
    const HGLOBAL handle = AllocateGlobalForProject(m * kAlarmRecord16Size);
    BYTE* records = handle ? win32::resolve(handle, m * kAlarmRecord16Size).data() : nullptr;
    if (!records) {
        // A block must not announce records it does not have, because later steps size their
        // access by this count.
        writeField<WORD>(block, alarmblock::kCount, 0);
        return;
    }
    if (form == EntryForm::History) block[alarmblock::kFlags] |= alarmblock::kHistory;
    for (DWORD i = 0; i < m; ++i, at += s) {
        const BYTE* n = image.at(at, s);
        BYTE* r = records + i * kAlarmRecord16Size;
        r[alarmrecord16::kAttributes] = n[entry::kAttributes] & 0x7F;
        r[alarmrecord16::kClass] = n[entry::kClass];
        writeField<WORD>(r, alarmrecord16::kText, PoolImageText(project, image, at + entry::kText));
        if (form == EntryForm::Short) continue;
        // Every form past the short one carries the history part in bytes 5-10.
        r[alarmrecord16::kByte] = n[entry::kByte];
        writeField<WORD>(r, alarmrecord16::kSetByte6, n[entry::kSetByte6]);
        writeField<WORD>(r, alarmrecord16::kWord, readField<WORD>(n, entry::kWord));
        writeField<WORD>(r, alarmrecord16::kSetWord10, readField<WORD>(n, entry::kSetWord10));
        if (form == EntryForm::History) continue;
        // The two widest forms are chosen without regard to history, so the width proves nothing
        // here. A non-zero byte in any entry is what shows that the block had it.
        if (n[entry::kByte]) block[alarmblock::kFlags] |= alarmblock::kHistory;
        const BYTE bits = n[entry::kFlagBits];
        // Bits 3, 2 and 1 of the image byte become bits 0, 1 and 2 of the record, so 0x15 gives 2.
        // Bits 0 and 4 have no place in the record; the whole byte is kept in flagBytes, from
        // which FinishAlarmUpload needs bit 4.
        r[alarmrecord16::kFlagBits] =
            static_cast<BYTE>(((bits >> 3) & 1) | (((bits >> 2) & 1) << 1) | (((bits >> 1) & 1) << 2));
        std::memcpy(r + alarmrecord16::kColours, n + entry::kColours, alarmattributes::kColourCount);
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
    std::memcpy(options + alarmoptions::kIconPairs, extension + imageextension::kIconPairs,
                alarmoptions::kIconPairsSize);
    std::memcpy(options + alarmoptions::kRects, extension + imageextension::kRects, alarmoptions::kRectsSize);
    options[alarmoptions::kIndexSwitch] = extension[imageextension::kIndexSwitch];
    std::memcpy(options + alarmoptions::kFont, extension + imageextension::kFont, alarmoptions::kFontSize);
}

// The table of per-alarm image numbers of the full form, one 10-byte entry
// per block {u32 count, pointer to the u32 numbers}; none when every number is 0.
void attachImageNumbers(sPROJECT& project, const std::vector<std::vector<DWORD>>& numbers) {
    const bool any = std::any_of(numbers.begin(), numbers.end(), [](const std::vector<DWORD>& block) {
        return std::any_of(block.begin(), block.end(), [](DWORD v) { return v != 0; });
    });
    BYTE* options = uploadOptions(project);
    // Numbers that are all zero need no table, since imageNumber answers 0 for a missing one and
    // the next encoding gives the same entries.
    if (!any || !options) return;
    const DWORD size = kIndexEntrySize * static_cast<DWORD>(numbers.size());
    const VADDR table = AllocateForProject(size);
    const auto entries = win32::resolveExactly(table, size);
    if (entries.empty()) return;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const DWORD count = static_cast<DWORD>(numbers[i].size());
        const VADDR values =
            count ? CopyForProject(reinterpret_cast<const BYTE*>(numbers[i].data()), sizeof(DWORD) * count) : 0;
        // The count is stored only when the copy of the numbers exists. After a failed copy the
        // block reads as having no numbers, while the entries of the other blocks stay in step.
        writeField<DWORD>(entries.data(), kIndexEntrySize * i + kIndexEntryCount, values ? count : 0);
        writeField<VADDR>(entries.data(), kIndexEntrySize * i + kIndexEntryNumbers, values);
    }
    writeField<VADDR>(options, alarmoptions::kImageIndex, table);
}

}  // namespace

// Clears the image number and set table pointers along with the rest, so it belongs before the
// decoders that attach those tables; called later, it would drop them from the project.
BYTE* ResetAlarmOptions(sPROJECT& project) {
    BYTE* options = uploadOptions(project);
    if (options) std::memset(options, 0, alarmoptions::kSize);
    return options;
}

// Returns 0 when all blocks were rebuilt and 1 when there was nothing to decode, the table could
// not be allocated or a block failed. After a failed block the ones before it are kept, so a
// result of 1 can still leave alarms in the project.
int DecodeAlarmBlocks(sPROJECT& project, const ImageView& image, DWORD element) {
    const BYTE* e = image.at(element, head::kSize);
    if (!e || e[head::kCount] == 0) return 1;
    const DWORD n = e[head::kCount];
    const DWORD a = CurrentUpload().addressLength;
    BYTE& bits = bytesOf(project)[kAlarmOptionBits];
    const BYTE imageBits = e[head::kOptions];
    // Replaces only bits 0 and 2 to 4, the ones that 0x1D covers, and leaves the other bits of
    // this project byte alone.
    bits = static_cast<BYTE>((bits & ~0x1D) | (imageBits & 1) | (((imageBits >> 1) & 7) << 2));
    // The extended form is written only when the project asks for it with
    // bit 1: without it the next download would write the shorter form.
    bits = static_cast<BYTE>((bits & ~kExtendedFormBit) | (e[head::kExtended] == 1 ? kExtendedFormBit : 0));
    const DWORD setup = image.u16(kHeadPanelSetup);
    const DWORD optionByte = setup + kSetupOptionByte + kSetupAddresses * a;
    if (setup != 0 && image.has(optionByte, 1)) bytesOf(project)[project::kOptionByte13] = image.u8(optionByte);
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
        // An offset slot or a block head that lies outside the image gives a null source, which is
        // handled below like an address that cannot be decoded.
        const BYTE* source =
            image.has(element + head::kSize + 2 * decoded, 2) ? image.at(at, imageblock::kAddress + a) : nullptr;
        BYTE* block = blocks + decoded * alarmblock::kSize;
        BYTE generic[kGenericAddressRoom] = {};
        if (source) std::memcpy(generic, source + imageblock::kAddress, std::min(a, kGenericAddressRoom));
        uPLCSETUP setup{};
        if (!source || !DecodeSetupAddress(project, generic, block + alarmblock::kReference, &setup)) {
            // The failed slot is cleared and left out of the count, so no half-filled block
            // remains in the table. Decoding stops here, and blocks behind it are not tried.
            std::memset(block, 0, alarmblock::kSize);
            result = 1;
            break;
        }
        std::memcpy(block, kBlockTag, sizeof kBlockTag);
        writeField<WORD>(block, alarmblock::kWord, readField<WORD>(source, imageblock::kWord));
        block[alarmblock::kByte] = source[imageblock::kByte];
        static_assert(sizeof setup.bytes == alarmblock::kNodeSetupSize);
    std::memcpy(block + alarmblock::kNodeSetup, setup.bytes, alarmblock::kNodeSetupSize);
        // Gets one list per decoded block, also when the entries carry no flags and the list stays
        // empty. FinishAlarmUpload pairs list i with block i, so skipping one would shift all that
        // follow.
        std::vector<BYTE>& flagBytes = CurrentUpload().alarmFlagBytes.emplace_back();
        decodeEntries(project, image, at + imageblock::kAddress + a, readField<WORD>(source, imageblock::kCount), form,
                      block, imageNumbers.emplace_back(), flagBytes);
    }
    if (extended) attachImageNumbers(project, imageNumbers);
    bytesOf(project)[project::kAlarmBlockCount] = static_cast<BYTE>(decoded);
    // With no block decoded the pointer stays 0 along with the zero count, so that the two agree.
    writeField<DWORD>(&project, project::kAlarmBlocks, decoded ? table : 0);
    return decoded == 0 ? 1 : result;
}

void DecodeAlarmAttributeSets(sPROJECT& project, const ImageView& image, DWORD element) {
    const DWORD k = image.u32(element + imagetable::kCount);
    DWORD first = 0;
    if (k == 0 || !image.farPtr(element + imagetable::kFirst, first)) return;
    // Only the sets that lie whole in the image are taken.
    auto nameLength = [&image](DWORD at) { return image.u8(at + imageset::kNameLength); };
    // A first walk counts the sets before anything is allocated, so the record block gets its
    // exact size. If the head claims 5 sets and the third is cut off by the end of the image, the
    // walk stops at 2.
    DWORD count = 0;
    auto whole = [&](DWORD at) {
        // The fixed 16 bytes are checked first, because the name length is read from the last of
        // them.
        return image.has(at, imageset::kSize) && image.has(at + imageset::kSize, nameLength(at));
    };
    for (DWORD at = first; count < k && whole(at); ++count) at += imageset::kSize + nameLength(at);
    BYTE* options = uploadOptions(project);
    if (count == 0 || !options) return;
    const VADDR tableBlock = AllocateForProject(kSetTableSize);
    const VADDR recordBlock = AllocateForProject(count * alarmset::kSize);
    if (!tableBlock || !recordBlock) return;
    BYTE* records = win32::resolve(recordBlock, count * alarmset::kSize).data();
    DWORD at = first;
    for (DWORD j = 0; j < count; ++j) {
        const BYTE* set = image.at(at, imageset::kSize);
        const DWORD t = set[imageset::kNameLength];
        BYTE* r = records + j * alarmset::kSize;
        BYTE* a = r + alarmset::kAttributes;
        // Names longer than the record holds are cut.
        std::memcpy(r, image.at(at + imageset::kSize, t), std::min(t, alarmset::kNameSize));
        writeField<WORD>(r, alarmset::kKey, readField<WORD>(set, imageset::kKey));
        a[alarmattributes::kAttributes] = set[imageset::kAttributes] & 0x7F;
        a[alarmattributes::kClass] = set[imageset::kClass];
        const BYTE b = set[imageset::kFlagBits];
        // Undoes the split made on writing: the low byte is taken as it is and bits 0 to 3 of b
        // return to bits 11 to 8. A low byte of 0 with b = 0x05 gives 0x0A00.
        writeField<WORD>(a, alarmattributes::kFlags,
                         static_cast<WORD>(set[imageset::kFlags] | ((b & 1) << 11) | (((b >> 1) & 1) << 10) |
                                           (((b >> 2) & 1) << 9) | (((b >> 3) & 1) << 8)));
        // Written as a word although the image holds one byte, so the upper half becomes zero.
        writeField<WORD>(a, alarmattributes::kByte6, set[imageset::kByte6]);
        writeField<WORD>(a, alarmattributes::kWord8, readField<WORD>(set, imageset::kWord8));
        writeField<WORD>(a, alarmattributes::kWord10, readField<WORD>(set, imageset::kWord10));
        std::memcpy(a + alarmattributes::kColours, set + imageset::kColours, alarmattributes::kColourCount);
        // Advances by the full stored length even when the name was cut to fit the record;
        // otherwise the next set would be read from the middle of this name.
        at += imageset::kSize + t;
    }
    BYTE* table = win32::resolve(tableBlock, kSetTableSize).data();
    writeField<DWORD>(table, kSetTableCount, count);
    writeField<VADDR>(table, kSetTableRecords, recordBlock);
    // Attached last, when records and count are in place, so an earlier return leaves the options
    // without a half-built table.
    writeField<VADDR>(options, alarmoptions::kSetTable, tableBlock);
}

// Gives the decoded blocks their 12-byte records, one list per block in block order. Blocks and
// attribute sets have to be decoded before it: the blocks supply the alarm counts, and the older
// entry kind takes its word and byte from the sets. Blocks it does not reach keep no such records
// and are served by FinishAlarmUpload.
void DecodeAlarmIndex(sPROJECT& project, const ImageView& image, DWORD element) {
    const DWORD lists = image.u32(element + imagetable::kCount);
    DWORD at = 0;
    if (lists == 0 || !image.farPtr(element + imagetable::kFirst, at)) return;
    const auto blocks = blockTable(project);
    const DWORD n = std::min<DWORD>(lists, static_cast<DWORD>(blocks.size() / alarmblock::kSize));
    const SetTable sets = attributeSets(project);
    for (DWORD i = 0; i < n; ++i) {
        BYTE* block = blocks.data() + i * alarmblock::kSize;
        const DWORD m = readField<WORD>(block, alarmblock::kCount);
        const BYTE* listHead = image.at(at, imageindex::kHeadSize);
        if (!listHead) return;
        const WORD kind = readField<WORD>(listHead, imageindex::kKind);
        const DWORD s = kind == imageindex::kFullKind ? imageindex::kFullSize : imageindex::kShortSize;
        at += imageindex::kHeadSize;
        if (m == 0) continue;
        // The lists lie one behind the other with no table of offsets, so once one is cut off,
        // those after it cannot be found either. Blocks handled before it keep their records.
        if (!image.has(at, m * s)) return;
        const HGLOBAL handle = AllocateGlobalForProject(m * kAlarmRecordSize);
        BYTE* records = handle ? win32::resolve(handle, m * kAlarmRecordSize).data() : nullptr;
        if (!records) {
            writeField<WORD>(block, alarmblock::kCount, 0);
            // Steps over the entries that could not be stored, as the next list head begins right
            // behind them.
            at += m * s;
            continue;
        }
        for (DWORD r = 0; r < m; ++r, at += s) {
            const BYTE* e = image.at(at, s);
            BYTE* out = records + r * kAlarmRecordSize;
            writeField<WORD>(out, alarmrecord::kText, PoolImageText(project, image, at + imageindex::kText));
            const WORD key = readField<WORD>(e, imageindex::kKey);
            writeField<WORD>(out, alarmrecord::kKey, key);
            if (kind == imageindex::kFullKind) {
                writeField<WORD>(out, alarmrecord::kWord, readField<WORD>(e, imageindex::kWord));
                out[alarmrecord::kByte] = e[imageindex::kByte];
            } else if (key < sets.count) {
                // A key past the set table takes zeros.
                const BYTE* a = sets.records + key * alarmset::kSize + alarmset::kAttributes;
                writeField<WORD>(out, alarmrecord::kWord, readField<WORD>(a, alarmattributes::kWord8));
                out[alarmrecord::kByte] = a[alarmattributes::kFlags];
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
    // The record's attribute byte already lost bit 7 in decodeEntries, so the set's byte is masked
    // to match. Two sets that differ in none of the compared fields cannot be told apart, and the
    // earlier one is taken.
    for (DWORD i = 0; i < sets.count; ++i) {
        const BYTE* set = sets.records + i * alarmset::kSize;
        const BYTE* a = set + alarmset::kAttributes;
        const WORD key = readField<WORD>(set, alarmset::kKey);
        if ((a[alarmattributes::kAttributes] & 0x7F) != record16[alarmrecord16::kAttributes] ||
            a[alarmattributes::kClass] != record16[alarmrecord16::kClass])
            continue;
        if (withColours && std::memcmp(a + alarmattributes::kColours, record16 + alarmrecord16::kColours,
                                       alarmattributes::kColourCount) != 0)
            continue;
        return key;
    }
    WORD unused = 0;
    while (findSet(sets, unused) && unused != 0xFFFF) ++unused;
    return unused;
}

// The 12-byte records of a block that the image gave no alarm index for,
// made from its 16-byte records: text, key, word and byte.
void recordsFromEntries(const SetTable& sets, BYTE* block, bool withColours) {
    // Works from the count that decodeEntries stored for the block. When the entries cannot be
    // reached or the allocation fails, the block is left as it was.
    const WORD m = readField<WORD>(block, alarmblock::kCount);
    const auto entries = win32::resolveExactly(readField<VADDR>(block, alarmblock::kRecords16), std::size_t{m} * kAlarmRecord16Size);
    if (m == 0 || entries.empty()) return;
    const HGLOBAL handle = AllocateGlobalForProject(m * kAlarmRecordSize);
    const auto records = win32::resolveExactly(handle, std::size_t{m} * kAlarmRecordSize);
    if (records.empty()) return;
    for (DWORD r = 0; r < m; ++r) {
        const BYTE* in = entries.data() + r * kAlarmRecord16Size;
        BYTE* out = records.data() + r * kAlarmRecordSize;
        writeField<WORD>(out, alarmrecord::kText, readField<WORD>(in, alarmrecord16::kText));
        writeField<WORD>(out, alarmrecord::kKey, keyOfEntry(sets, in, withColours));
        writeField<WORD>(out, alarmrecord::kWord, readField<WORD>(in, alarmrecord16::kWord));
        out[alarmrecord::kByte] = in[alarmrecord16::kByte];
    }
    writeField<DWORD>(block, alarmblock::kRecords, handle);
}

}  // namespace

// The last alarm step of an upload, as it needs the blocks, the sets and any index records in
// place. It first completes the 12-byte records and then uses their keys to find the sets whose
// bit 12 has to be restored.
void FinishAlarmUpload(sPROJECT& project) {
    const auto blocks = blockTable(project);
    const SetTable sets = attributeSets(project);
    const auto& flagBytes = CurrentUpload().alarmFlagBytes;
    for (std::size_t i = 0; i * alarmblock::kSize < blocks.size(); ++i) {
        BYTE* block = blocks.data() + i * alarmblock::kSize;
        // Only the two widest forms leave flag bytes, and those are also the forms that carry
        // colours. The same test therefore decides whether keyOfEntry may compare colours.
        const bool withFlags = i < flagBytes.size() && !flagBytes[i].empty();
        if (readField<VADDR>(block, alarmblock::kRecords) == 0) recordsFromEntries(sets, block, withFlags);
        if (!withFlags) continue;
        // Bit 4 of an entry's byte 11 is bit 12 of its set's flags.
        const auto records = alarmRecords(block);
        for (std::size_t r = 0; r < flagBytes[i].size() && (r + 1) * kAlarmRecordSize <= records.size(); ++r) {
            const WORD key = readField<WORD>(records.data() + r * kAlarmRecordSize, alarmrecord::kKey);
            for (DWORD k = 0; k < sets.count; ++k) {
                BYTE* set = const_cast<BYTE*>(sets.records) + k * alarmset::kSize;
                if (readField<WORD>(set, alarmset::kKey) != key) continue;
                BYTE* a = set + alarmset::kAttributes;
                // The bit is only ever added: an entry without it does not clear what another
                // alarm of the same set has given. An alarm whose key no set has changes nothing.
                if (flagBytes[i][r] & 0x10)
                    writeField<WORD>(a, alarmattributes::kFlags,
                                     static_cast<WORD>(readField<WORD>(a, alarmattributes::kFlags) | 0x1000));
                break;
            }
        }
    }
}

// The image table has no count of its own. The end is one past the last entry whose text mark is
// set, so unmarked entries in between keep their positions: with entries 0 and 4 marked, 5 records
// are made.
void DecodeMessageTable(sPROJECT& project, const ImageView& image, DWORD table) {
    DWORD count = 0;
    for (DWORD i = 0; i < message::kEntries && image.has(table + i * message::kSize, message::kSize); ++i)
        if (image.u8(table + i * message::kSize + message::kAttributes) & 0x80) count = i + 1;
    // Count and pointer are cleared before the allocation, so that a table without marked entries
    // or a failed allocation leaves the project with an empty message table.
    writeField<WORD>(&project, kMessageCount, 0);
    writeField<DWORD>(&project, kMessageRecords, 0);
    if (count == 0) return;
    const HGLOBAL handle = AllocateGlobalForProject(count * kMessageRecordSize);
    BYTE* records = handle ? win32::resolve(handle, count * kMessageRecordSize).data() : nullptr;
    if (!records) return;
    for (DWORD i = 0; i < count; ++i) {
        const DWORD e = table + i * message::kSize;
        BYTE* r = records + i * kMessageRecordSize;
        r[message::kRecordAttributes] = image.u8(e + message::kAttributes) & 0x7F;
        r[message::kRecordClass] = image.u8(e + message::kClass);
        writeField<WORD>(r, message::kRecordText, PlainTextAt(project, image, e + message::kText));
    }
    writeField<WORD>(&project, kMessageCount, static_cast<WORD>(count));
    writeField<DWORD>(&project, kMessageRecords, handle);
}

}  // namespace saveget
