#include "StringPool.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ImageOffsets.h"
#include "ImageTexts.h"
#include "MacroSets.h"
#include "PassState.h"
#include "ProjectPages.h"
#include "StringFolder.h"
#include "UploadFields.h"

namespace saveget {
namespace {

constexpr DWORD kPoolTextCap = 32767;
constexpr DWORD kTagRecordSize = 45;
constexpr DWORD kTagNameAt = 2;

// Offsets by string number; 0 = not written (no string lies at the head).
std::vector<DWORD> offsets;
DWORD sharedFiles[2] = {};
WalkedFieldTables walked;  // its room is kept between passes
bool walkedValid = false;

bool poolLimited() { return CurrentPass().downloadFlags == 1; }

// Writes string `number` once; later calls keep the first offset.
void putString(sPROJECT& project, Image& image, DWORD& cursor, WORD number) {
    // A number beyond the table names no string: the image gets no text for it.
    if (number == 0 || number >= offsets.size() || offsets[number] != 0) return;
    BYTE allEmpty = 0;
    const DWORD start =
        PlaceImageText(project, image, cursor, TranslatedProjectText(project, number, kPoolTextCap), allEmpty, false);
    if (start == kNoImageText) return;
    offsets[number] = start;
}

void putFolderTexts(sPROJECT& project, Image& image, DWORD& cursor, const BYTE* field) {
    for (const sFOLDERREC& entry : FolderEntries(field, fieldbyte::kListA)) putString(project, image, cursor, entry.text);
}

// First the entry lists of grouped fields and their sub-fields, then the
// lists of all other fields, both in page order. The one walk over the
// pages notes the other fields that have a list, so the second round does
// not read every field of the project again.
// The walk keeps the tables it resolved for the page writer (WalkedFields).
void putFieldTexts(sPROJECT& project, Image& image, DWORD& cursor) {
    std::vector<const BYTE*> others;
    const auto pages = ProjectPageRecords(project);
    const DWORD pageCount = pages.empty() ? 0 : project.pageCount;
    walked.pageFields.clear();
    walked.firstField.clear();
    walked.subFields.clear();
    for (DWORD p = 0; p < pageCount; ++p) {
        walked.pageFields.push_back(PageFields(pages.data() + p * kPageRecordSize));
        const auto fields = walked.pageFields.back();
        walked.firstField.push_back(walked.subFields.size());
        for (std::size_t f = 0; f < fields.size(); f += kFieldRecordSize) {
            const BYTE* field = fields.data() + f;
            walked.subFields.push_back(SubFields(field));
            if (!(field[fieldbyte::kListFlags] & 1)) {
                if (readField<WORD>(field, fieldbyte::kListA) != 0) others.push_back(field);
                continue;
            }
            putFolderTexts(project, image, cursor, field);
            const auto subs = walked.subFields.back();
            for (std::size_t s = 0; s < subs.size(); s += kFieldRecordSize)
                putFolderTexts(project, image, cursor, subs.data() + s);
        }
    }
    walkedValid = true;
    for (const BYTE* field : others) putFolderTexts(project, image, cursor, field);
}

std::span<const BYTE> tagRecords(const sPROJECT& project) {
    const WORD count = projectWord(project, project::kTagCount);
    if (count == 0) return {};
    return win32::resolve(projectDword(project, project::kTagRecords), std::size_t{count} * kTagRecordSize);
}

void putLanguageNames(sPROJECT& project, Image& image, DWORD& cursor) {
    const unsigned languages = languageCount(project);
    const auto records = win32::resolve(project.languages, std::size_t{languages} * kLanguageRecordSize);
    for (unsigned i = 0; i < languages && !records.empty(); ++i)
        putString(project, image, cursor, readField<WORD>(records.data() + i * kLanguageRecordSize, 0));
}

}  // namespace

std::vector<char> TranslatedProjectText(sPROJECT& project, WORD number, DWORD cap) {
    std::vector<char> text = CappedProjectText(project, number, cap);
    const PassState& pass = CurrentPass();
    if (pass.callbacks && pass.callbacks->translationFlag) {
        const auto table = win32::resolve(pass.callbacks->textTranslation, 256);
        if (!table.empty()) TranslateText(text.data(), table.data(), 0);
    }
    text.resize(std::strlen(text.data()) + 1);
    return text;
}

DWORD PlaceImageText(sPROJECT& project, Image& image, DWORD& cursor, const std::vector<char>& text, BYTE& allEmpty,
                     bool emptyForm) {
    // Kept between texts: every pooled string and page title comes through here.
    thread_local std::vector<BYTE> form;
    form.assign(text.size() + 3 * std::max(languageCount(project), 1u) + 8, 0);
    std::memcpy(form.data(), text.data(), text.size());
    allEmpty = 0;
    DWORD size = EncodeImageText(project, form, allEmpty);
    if (size == 0 && emptyForm) {
        size = EncodeEmptyText(project, form);
        allEmpty = 1;
    }
    if (size == 0 && !emptyForm) return kNoImageText;
    DWORD start = cursor;
    DWORD end = cursor + size;
    image.at(start, size);
    image.KeepInPage(start, end);
    image.putBytes(start, form.data(), size);
    RelocateTextOffsets(project, image.at(start, size), start);
    cursor = end;
    return start;
}

std::vector<char> CappedProjectText(sPROJECT& project, WORD number, DWORD cap) {
    // Only the text is copied out: the capped buffer is neither zero-filled
    // first nor cleared behind the text, as it is for every title and string.
    // It is kept between calls, as a page's title and every pooled string
    // come through here.
    thread_local std::vector<char> buffer;
    if (buffer.size() < std::size_t{cap} + 1) buffer.resize(std::size_t{cap} + 1);
    buffer[0] = '\0';
    RemoveStringEx(number, &project, buffer.data(), static_cast<int>(cap + 1), FALSE, 0);
    return std::vector<char>(buffer.data(), buffer.data() + std::strlen(buffer.data()) + 1);
}

void ResetStringPool() {
    walkedValid = false;
    offsets.clear();
    sharedFiles[0] = sharedFiles[1] = 0;
}

void FreeStringPool() {
    walkedValid = false;
    offsets.clear();
    offsets.shrink_to_fit();
}

const WalkedFieldTables* WalkedFields() { return walkedValid ? &walked : nullptr; }

LONG WriteStringPool(sPROJECT& project, Image& image, DWORD& cursor) {
    walkedValid = false;
    if (project.stringCount == 0) return -1;
    const bool controllerRecords = !tagRecords(project).empty();
    if (project.pageCount == 0 && (!controllerRecords || poolLimited())) return -1;
    offsets.assign(DWORD{project.stringCount} + 1, 0);
    putFieldTexts(project, image, cursor);
    if (!poolLimited()) {
        putString(project, image, cursor, projectWord(project, project::kTitle));
        // The tag list names its text in the pool.
        if (!tagRecords(project).empty()) putString(project, image, cursor, projectWord(project, project::kTagText));
        const auto tags = tagRecords(project);
        for (std::size_t t = 0; t < tags.size(); t += kTagRecordSize)
            putString(project, image, cursor, readField<WORD>(tags.data() + t, kTagNameAt));
    }
    if (languageCount(project) > 1) {
        putLanguageNames(project, image, cursor);
        // Display-text commands point at their text in the pool.
        for (const WORD number : DisplayTextStrings(project)) putString(project, image, cursor, number);
    }
    return static_cast<LONG>(cursor);
}

LONG StringPoolOffset(WORD number) {
    if (number == 0 || number >= offsets.size() || offsets[number] == 0) return -1;
    return static_cast<LONG>(offsets[number]);
}

DWORD SharedFileNameOffset(Image& image, DWORD& cursor, SharedFile file) {
    DWORD& remembered = sharedFiles[file == SharedFile::AlarmIcons ? 0 : 1];
    if (remembered) return remembered;
    const char* name = file == SharedFile::AlarmIcons ? "Alarm_icons.gfx" : "Graphics.gfx";
    const DWORD length = static_cast<DWORD>(std::strlen(name));
    DWORD start = cursor;
    DWORD end = cursor + 1 + length;
    image.at(start, 1 + length);
    image.KeepInPage(start, end);
    image.put8(start, static_cast<BYTE>(length));
    image.putBytes(start + 1, name, length);
    cursor = end;
    remembered = start;
    return start;
}

DWORD WriteSharedFileNames(sPROJECT&, Image& image, DWORD cursor) {
    SharedFileNameOffset(image, cursor, SharedFile::AlarmIcons);
    SharedFileNameOffset(image, cursor, SharedFile::Graphics);
    return cursor;
}

}  // namespace saveget
