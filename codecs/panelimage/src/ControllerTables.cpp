/*
 * Moves small optional controller elements between project fields and the panel image, in both
 * directions. A writer takes the cursor and returns the position after its element, or the same
 * cursor when it has nothing to write, so the calls can be chained. The area record and the
 * 16-byte record table must stay inside one page, so their writers may end up with another start
 * and publish it in the pass's elementStart. The decoders check that the bytes lie in the image
 * before they read a record, and leave the project's fields alone when they do not.
 */
#include "ControllerTables.h"

#include <algorithm>
#include <cstring>

#include "DriverBinding.h"
#include "ImageOffsets.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "SettingDecoders.h"
#include "win32/memory.h"

namespace saveget {
namespace {

constexpr DWORD kRecordSize = 16;
constexpr DWORD kAreaRecordSize = 108;
constexpr BYTE kAreaTag[4] = {'M', 'B', 'O', 'X'};
// Bytes 0 to 2 of the element stay zero, 3 and 4 hold the two option bytes, 5 and 6 the
// descriptor, and the address fills the rest.
constexpr DWORD kAreaAddressAt = 7;
// The double-protocol record of the root: flag, value, second switch, values 2 and 3.
constexpr std::size_t kDoubleFlag = project::kDoubleProtocol;
constexpr std::size_t kDoubleValue = kDoubleFlag + 1;
constexpr std::size_t kDoubleSwitch = kDoubleFlag + 5;
constexpr std::size_t kDoubleValue2 = kDoubleFlag + 6;
constexpr std::size_t kDoubleValue3 = kDoubleFlag + 10;
// Adding up the fields proves the layout: flag at +0, value at +1 to +4, switch at +5, value 2 at
// +6 to +9, value 3 at +10 to +13, so the next field has to start at +14.
static_assert(kDoubleValue3 + 4 == project::kDoubleNetwork);
// The three values take bytes 0 to 11; the last five bytes are written as zero and not read back.
constexpr DWORD kDoubleSize = 17;

}  // namespace

DWORD WriteExtraAreaRecord(sPROJECT& project, Image& image, DWORD cursor) {
    if (projectWord(project, project::kReservedAreaFlag) == 0) return cursor;
    const auto record = win32::resolve(projectDword(project, project::kReservedArea), kAreaRecordSize);
    if (record.empty()) return cursor;
    const DWORD a = CurrentRun().addressLength;
    BYTE reference[32];
    // The converter takes a writable reference, so it works on a copy and the project's record
    // stays as it is.
    std::memcpy(reference, record.data() + project::kMailboxReference, sizeof reference);
    BYTE generic[kGenericAddressRoom] = {};
    BYTE descriptor[2] = {};
    BYTE scratch = 0;
    // The conversion comes before the first write to the image, so a failure can return the cursor
    // with nothing to undo.
    if (!ConvertReferenceProject2PLC(project, reference, generic, descriptor, scratch, LongForm::NodeBit)) return cursor;
    const DWORD size = kAreaAddressAt + a;
    DWORD start = cursor;
    DWORD end = cursor + size;
    image.at(start, size);
    // Start and end are passed to be adjusted when the element would cross a page, so the pointer
    // to its bytes is taken again afterwards and the returned end is the adjusted one.
    image.KeepInPage(start, end);
    std::memset(image.at(start, size), 0, size);
    image.put8(start + 3, record[project::kMailboxReadMode]);
    image.put8(start + 4, record[project::kMailboxCycle]);
    image.putBytes(start + 5, descriptor, 2);
    image.putBytes(start + kAreaAddressAt, generic, a);
    CurrentPass().elementStart = start;
    return end;
}

DWORD WriteDoubleProtocolValues(sPROJECT& project, Image& image, DWORD cursor) {
    if (projectByte(project, kDoubleFlag) == 0) return cursor;
    std::memset(image.at(cursor, kDoubleSize), 0, kDoubleSize);
    image.put32(cursor, projectDword(project, kDoubleValue));
    // With the switch off, values 2 and 3 stay zero in the image. The switch has no byte of its
    // own there, and the decoder works it out from these eight bytes.
    if (projectByte(project, kDoubleSwitch) != 0) {
        image.put32(cursor + 4, projectDword(project, kDoubleValue2));
        image.put32(cursor + 8, projectDword(project, kDoubleValue3));
    }
    return cursor + kDoubleSize;
}

void DecodeDoubleProtocolValues(sPROJECT& project, const ImageView& image, DWORD element) {
    const BYTE* values = image.at(element, 12);
    if (!values) return;
    BYTE* p = bytesOf(project);
    p[kDoubleFlag] = 1;
    writeField<DWORD>(p, kDoubleValue, readField<DWORD>(values, 0));
    writeField<DWORD>(p, kDoubleValue2, readField<DWORD>(values, 4));
    writeField<DWORD>(p, kDoubleValue3, readField<DWORD>(values, 8));
    // One non-zero byte in value 2 or value 3 turns the switch on: values 0 and 256 give 1, values
    // 0 and 0 give 0.
    p[kDoubleSwitch] = std::any_of(values + 4, values + 12, [](BYTE b) { return b != 0; }) ? 1 : 0;
}

void DecodeExtraAreaRecord(sPROJECT& project, const ImageView& image, DWORD element) {
    const DWORD a = CurrentRun().addressLength;
    const BYTE* bytes = image.at(element, kAreaAddressAt + a);
    if (!bytes) return;
    const HGLOBAL block = AllocateGlobalForProject(kAreaRecordSize);
    BYTE* record = block ? win32::resolve(block, kAreaRecordSize).data() : nullptr;
    if (!record) return;
    std::memcpy(record, kAreaTag, sizeof kAreaTag);
    writeField<WORD>(record, project::kMailboxReadMode, bytes[3]);
    writeField<WORD>(record, project::kMailboxCycle, bytes[4]);
    // The flag and the block are stored before the address is converted, so the option bytes
    // survive even when the conversion fails.
    writeField<WORD>(&project, project::kReservedAreaFlag, 1);
    writeField<DWORD>(&project, project::kReservedArea, block);
    BYTE generic[kGenericAddressRoom] = {};
    // The length comes from the image while the buffer has a fixed size, hence the cap; a shorter
    // address is padded with zeros, which the plug-in selection relies on when it reads the node
    // at bytes 11 and 12.
    std::memcpy(generic, bytes + kAreaAddressAt, std::min(a, kGenericAddressRoom));
    BYTE reference[32] = {};
    // A plug-in that cannot convert it leaves the record without an address.
    if (DecodeReferenceAddress(project, generic, bytes + 5, reference))
        std::memcpy(record + project::kMailboxReference, reference, sizeof reference);
}

DWORD WriteRecordTable16(sPROJECT& project, Image& image, DWORD cursor) {
    // The element counts its records in one byte.
    const DWORD n = std::min<DWORD>(projectWord(project, project::kEntry16Count), 255);
    if (n == 0) return cursor;
    const auto source = win32::resolve(projectDword(project, project::kEntry16), std::size_t{n} * kRecordSize);
    if (source.empty()) return cursor;
    // A 5-byte head, one 16-bit offset per record, then the records: 3 records take 5 + 6 + 48 =
    // 59 bytes.
    const DWORD size = 5 + 2 * n + n * kRecordSize;
    DWORD start = cursor;
    DWORD end = cursor + size;
    image.at(start, size);
    image.KeepInPage(start, end);
    std::memset(image.at(start, size), 0, size);
    image.put8(start + 4, static_cast<BYTE>(n));
    for (DWORD i = 0; i < n; ++i) {
        const BYTE* s = source.data() + i * kRecordSize;
        // The twelve source bytes 0 to 11 land at 4 to 15 of the image record. Its first four
        // bytes stay zero, and source bytes 12 to 15 are not carried over.
        const DWORD r = start + 5 + 2 * n + i * kRecordSize;
        image.put16(r + 4, readField<WORD>(s, 0));
        image.put16(r + 6, readField<WORD>(s, 2));
        image.putBytes(r + 8, s + 4, 6);
        image.put16(r + 14, readField<WORD>(s, 10));
    }
    // The offsets depend on the final position, so they are filled in after KeepInPage has settled
    // the start.
    FixRecordTable16Offsets(image, start);
    CurrentPass().elementStart = start;
    return end;
}

// Takes the record count from the element itself, so the count byte must be in place first.
// Offsets are relative to the page: a table of 2 records that starts 0x100 into its page lists
// 0x109 and 0x119.
void FixRecordTable16Offsets(Image& image, DWORD start) {
    const DWORD n = image.get8(start + 4);
    for (DWORD i = 0; i < n; ++i)
        image.put16(start + 5 + 2 * i, static_cast<WORD>(start + 5 + 2 * n + i * kRecordSize - ImagePageStart(start)));
}

void DecodeRecordTable16(sPROJECT& project, const ImageView& image, DWORD element) {
    const DWORD n = image.u8(element + 4);
    // Checks the whole offset list at once, at most 510 bytes for 255 records, so the loop can
    // read it freely.
    if (n == 0 || !image.has(element + 5, 2 * n)) return;
    const VADDR block = AllocateForProject(n * kRecordSize);
    BYTE* records = block ? win32::resolve(block, n * kRecordSize).data() : nullptr;
    if (!records) return;
    const DWORD page = ImagePageStart(element);
    DWORD kept = 0;
    for (DWORD i = 0; i < n; ++i) {
        const BYTE* r = image.at(page + image.u16(element + 5 + 2 * i), kRecordSize);
        if (!r) continue;
        // A record outside the image is skipped and the next one closes the gap, so the stored
        // count is that of the records kept, not the count in the image.
        BYTE* out = records + kept++ * kRecordSize;
        writeField<WORD>(out, 0, readField<WORD>(r, 4));
        writeField<WORD>(out, 2, readField<WORD>(r, 6));
        std::memcpy(out + 4, r + 8, 6);
        writeField<WORD>(out, 10, readField<WORD>(r, 14));
    }
    writeField<WORD>(&project, project::kEntry16Count, static_cast<WORD>(kept));
    writeField<DWORD>(&project, project::kEntry16, kept ? block : 0);
}

DWORD WriteSetupWord(sPROJECT& project, Image& image, DWORD cursor) {
    const WORD word = projectWord(project, project::kSetupWord);
    if (word == 0) return cursor;
    image.put32(cursor, 0);
    image.put16(cursor + 4, word);
    return cursor + 6;
}

void DecodeSetupWord(sPROJECT& project, const ImageView& image, DWORD element) {
    if (image.has(element, 6)) writeField<WORD>(&project, project::kSetupWord, image.u16(element + 4));
}

}  // namespace saveget
