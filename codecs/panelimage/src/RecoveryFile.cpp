#include "RecoveryFile.h"

namespace saveget {
namespace {

constexpr DWORD kRecordsAt = 12;
constexpr DWORD kHeadFixedSize = 12;

DWORD bigEndian16(const BYTE* at) { return (DWORD{at[0]} << 8) | at[1]; }

// Format 1 has 16-byte records; any other format byte is read as format 0.
DWORD recordSize(const BYTE* file) { return file[0] == 1 ? 16 : 14; }

}  // namespace

DWORD RecoveryDataStart(const BYTE* file) { return kRecordsAt + recordSize(file) * bigEndian16(file + 8); }

WORD RecoveryFileStatus(const BYTE* file, DWORD length) {
    length &= 0xFFFF;
    if (!file || length < kHeadFixedSize) return kRecoveryShort;
    const DWORD records = bigEndian16(file + 8);
    const DWORD m = bigEndian16(file + 10);
    if (records == 0) return kRecoveryEmpty;
    const DWORD head = 14 * records + 2 * m + 20;
    if (head > length) return kRecoveryShort;
    // The counted head covers 14-byte records; 16-byte ones may reach past it.
    const DWORD dataStart = RecoveryDataStart(file);
    if (dataStart > length) return kRecoveryShort;
    const DWORD stride = recordSize(file);
    DWORD dataLength = 0;
    for (DWORD i = 0; i < records; ++i) {
        const BYTE* record = file + kRecordsAt + stride * i;
        dataLength += bigEndian16(record + 4) * bigEndian16(record + 6);
        if (head + dataLength > length) return kRecoveryShort;
    }
    // The data area of 16-byte records may start behind the counted head:
    // the sum must not read past the file either.
    if (dataStart + dataLength > length) return kRecoveryShort;
    if (static_cast<BYTE>(~file[4]) != file[5]) return kRecoveryBadChecksum;
    unsigned sum = 0;
    for (DWORD i = 0; i < dataLength; ++i) sum += file[dataStart + i];
    return static_cast<BYTE>(sum) == file[4] ? kRecoveryGood : kRecoveryBadChecksum;
}

}  // namespace saveget
