/*
 * Writes the image's table of panel languages and returns the offset after it, or the unchanged
 * cursor when there are fewer than two languages.
 */
#include "LanguageTable.h"

#include "ProjectFields.h"
#include "StringPool.h"
#include "UploadFields.h"
#include "win32/memory.h"

namespace saveget {
namespace {

constexpr DWORD kNames = 6;
constexpr std::size_t kCodeByte = 2;

}  // namespace

DWORD WriteLanguageTable(sPROJECT& project, Image& image, DWORD cursor) {
    const unsigned languages = languageCount(project);
    if (languages < 2) return cursor;
    const auto records = win32::resolve(project.languages, std::size_t{languages} * kLanguageRecordSize);
    // Each language takes three pointer bytes and one code byte. With 3 languages the size is 6 +
    // 12 = 18: names at 6, 9 and 12, codes at 15 to 17.
    const DWORD size = kNames + 4 * languages;
    image.at(cursor, size);
    image.put16(cursor, 0);
    image.putBytes(cursor + 2, project.languageHead, 2);
    image.put8(cursor + 4, static_cast<BYTE>(languages));
    image.put8(cursor + 5, static_cast<BYTE>(project.startLanguage + 1));
    for (unsigned i = 0; i < languages; ++i) {
        const BYTE* record = records.empty() ? nullptr : records.data() + i * kLanguageRecordSize;
        const LONG name = record ? StringPoolOffset(readField<WORD>(record, 0)) : -1;
        const DWORD slot = cursor + kNames + 3 * i;
        // Offset 0 counts as no name, just like -1, so the slot is cleared.
        if (name > 0) image.putFarPtr(slot, static_cast<DWORD>(name));
        else image.clearFarPtr(slot);
        image.put8(cursor + kNames + 3 * languages + i, record ? record[kCodeByte] : 0);
    }
    return cursor + size;
}

}  // namespace saveget
