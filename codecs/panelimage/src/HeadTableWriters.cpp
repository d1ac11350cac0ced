#include "HeadTableWriters.h"

#include <algorithm>
#include <cstring>

#include "ImageOffsets.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "StringFolder.h"
#include "UploadFields.h"
#include "win32/memory.h"

namespace saveget {
namespace {

constexpr std::size_t kMessageCount = 448;
constexpr std::size_t kMessageRecords = 450;
constexpr DWORD kMessageRecordSize = 16;
constexpr DWORD kMessageTextCap = 199;
constexpr DWORD kTextListTextCap = 254;

// A length-prefixed copy of string `number` (at most `cap` characters) at
// `at`, kept inside one page; the offset after it, the start in `start`.
DWORD putStringInPage(sPROJECT& project, Image& image, DWORD at, WORD number, DWORD cap, DWORD& start) {
    char text[256] = {};
    RemoveString(number, &project, text, static_cast<int>(cap + 1), FALSE);
    const DWORD length = static_cast<DWORD>(std::strlen(text));
    image.put8(at, static_cast<BYTE>(length));
    image.putBytes(at + 1, text, length);
    start = at;
    DWORD end = at + 1 + length;
    image.KeepInPage(start, end);
    return end;
}

// The project's message records; empty when it has none or they cannot be reached.
std::span<BYTE> messageRecords(const sPROJECT& project) {
    const WORD count = projectWord(project, kMessageCount);
    if (count == 0) return {};
    return win32::resolve(projectDword(project, kMessageRecords), std::size_t{count} * kMessageRecordSize);
}

// Applies the page rule to the element [start, end); the end after it.
DWORD placeInPage(Image& image, DWORD start, DWORD end) {
    image.KeepInPage(start, end);
    CurrentPass().elementStart = start;
    return end;
}

}  // namespace

DWORD WritePasswordTable(sPROJECT& project, Image& image, DWORD cursor) {
    const DWORD n = projectByte(project, project::kPasswordCount);
    image.put8(cursor, static_cast<BYTE>(n));
    const auto records = win32::resolve(projectDword(project, project::kPasswords), n * kPasswordRecordSize);
    for (DWORD i = 0; i < n && !records.empty(); ++i) {
        const BYTE* record = records.data() + i * kPasswordRecordSize;
        const DWORD entry = cursor + 1 + i * kPasswordEntrySize;
        image.putBytes(entry, record, 4);
        image.put8(entry + 6, record[5] & 0xDF);
        image.put16(entry + 7, readField<WORD>(record, 6));
        image.put16(entry + 9, readField<WORD>(record, 8));
    }
    return cursor + 1 + n * kPasswordEntrySize;
}

DWORD WritePasswordTimeout(sPROJECT& project, Image& image, DWORD cursor) {
    const WORD timeout = projectWord(project, project::kPasswordTimeout);
    const bool unit = projectByte(project, project::kPasswordTimeoutUnit) & 1;
    const WORD value = static_cast<WORD>((unit ? timeout : timeout * 10) & 0x7FFF);
    image.put16(cursor, static_cast<WORD>(value | (unit ? 0x8000 : 0)));
    return placeInPage(image, cursor, cursor + 2);
}

DWORD WriteMessageTable(sPROJECT& project, Image& image, DWORD cursor) {
    PassState& pass = CurrentPass();
    pass.messageTable = 0;
    const WORD count = projectWord(project, kMessageCount);
    const auto records = messageRecords(project);
    // Records that cannot be reached leave the table out; the live project
    // keeps its count and its records.
    if (count != 0 && records.empty()) return cursor;
    if (count == 0 && pass.downloadFlags == 1) return cursor;
    const DWORD kept = count;
    for (DWORD i = 0; i < kMessageEntries * kMessageEntrySize; ++i) image.put8(cursor + i, 0);
    for (DWORD i = 0; i < kept && i < kMessageEntries; ++i) {
        const BYTE* record = records.data() + i * kMessageRecordSize;
        const DWORD entry = cursor + i * kMessageEntrySize;
        image.put8(entry, static_cast<BYTE>((record[0] & 0x7F) | (readField<WORD>(record, 2) ? 0x80 : 0)));
        image.put8(entry + 1, record[1]);
    }
    pass.messageTable = cursor;
    pass.messageCount = kept;
    return cursor + kMessageEntries * kMessageEntrySize;
}

DWORD WriteMessageTexts(sPROJECT& project, Image& image, DWORD cursor) {
    const PassState& pass = CurrentPass();
    if (!pass.messageTable || pass.messageCount == 0 || pass.alarmElement) return cursor;
    const auto records = messageRecords(project);
    if (records.empty()) return cursor;
    DWORD at = cursor;
    for (DWORD i = 0; i < kMessageEntries; ++i) {
        const WORD number = i < pass.messageCount ? readField<WORD>(records.data() + i * kMessageRecordSize, 2) : 0;
        DWORD start = at;
        at = putStringInPage(project, image, at, number, kMessageTextCap, start);
        image.putFarPtr(pass.messageTable + i * kMessageEntrySize + 2, start);
    }
    return at;
}

DWORD WriteCharacterDefinitions(sPROJECT& project, Image& image, DWORD cursor) {
    const WORD c = projectWord(project, project::kUserCharCount);
    if (c == 0) return cursor;
    const DWORD w = projectWord(project, project::kCharacterWidth);
    const bool full = projectByte(project, project::kCharacterFullTable) != 0;
    const DWORD k = full ? 256 : c;
    const DWORD tail = full ? 257 : 0;
    const auto source = win32::resolve(projectDword(project, project::kCharData), k * (w + 2) + tail);
    if (source.empty()) return cursor;
    image.put8(cursor, static_cast<BYTE>(c));
    image.putBytes(cursor + 1, bytesOf(project) + project::kCharacterSetName, 8);
    image.put8(cursor + 9, static_cast<BYTE>(w + 1));
    image.put8(cursor + 10, full ? projectByte(project, project::kCharacterExtra) : 0);
    image.put8(cursor + 11, full ? projectByte(project, project::kCharacterFullTable) : 0);
    image.put8(cursor + 12, 0);
    DWORD at = cursor + 13;
    for (DWORD i = 0; i < k; ++i, at += w + 1) {
        const BYTE* character = source.data() + i * (w + 2);
        image.put8(at, character[0]);
        image.putBytes(at + 1, character + 2, w);
    }
    image.putBytes(at, source.data() + k * (w + 2), tail);
    return placeInPage(image, cursor, at + tail);
}

DWORD WriteByteStrings(sPROJECT& project, Image& image, DWORD cursor) {
    DWORD at = cursor + 2;
    for (int i = 0; i < 2; ++i) {
        const BYTE length = projectByte(project, project::kByteBlockALength + i);
        image.put8(cursor + i, length);
        const DWORD stored = length ? length - 1u : 0u;
        const auto bytes = win32::resolve(projectDword(project, project::kByteBlockA + 4 * i), stored);
        if (bytes.empty()) {
            for (DWORD b = 0; b < stored; ++b) image.put8(at + b, 0);
        } else {
            image.putBytes(at, bytes.data(), stored);
        }
        at += stored;
    }
    const DWORD end = cursor + projectByte(project, project::kByteBlockALength) +
                      projectByte(project, project::kByteBlockALength + 1) + 2;
    for (; at < end; ++at) image.put8(at, 0);
    return placeInPage(image, cursor, end);
}

DWORD WriteTextListRecord(sPROJECT& project, Image& image, DWORD cursor, const BYTE* source, DWORD& start) {
    char text[256] = {};
    RemoveString(readField<WORD>(source, 2), &project, text, static_cast<int>(kTextListTextCap + 1), FALSE);
    const DWORD length = static_cast<DWORD>(std::strlen(text));
    image.put8(cursor, source[0]);
    image.put8(cursor + 1, source[1]);
    image.put8(cursor + 2, static_cast<BYTE>(length));
    image.putBytes(cursor + 3, text, length);
    start = cursor;
    DWORD end = cursor + 3 + length;
    image.KeepInPage(start, end);
    return end;
}

DWORD WriteTextList(sPROJECT& project, Image& image, DWORD cursor) {
    const WORD count = projectWord(project, project::kTextListCount);
    if (count == 0) return cursor;
    const auto records = win32::resolve(projectDword(project, project::kTextList), count * kTextListRecordSize);
    const WORD n = records.empty() ? 0 : count;
    // The count and the offsets stay in one page; each record does too.
    for (DWORD i = 0; i < 2 + 2 * DWORD{n}; ++i) image.put8(cursor + i, 0);
    DWORD at = placeInPage(image, cursor, cursor + 2 + 2 * DWORD{n});
    cursor = CurrentPass().elementStart;
    image.put16(cursor, n);
    for (DWORD i = 0; i < n; ++i) {
        DWORD start = at;
        at = WriteTextListRecord(project, image, at, records.data() + i * kTextListRecordSize, start);
        image.put16(cursor + 2 + 2 * i, static_cast<WORD>(start % kImagePageSize));
    }
    return at;
}

}  // namespace saveget
