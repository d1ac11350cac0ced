#include "CodecSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CodecMessages.h"
#include "DriverBinding.h"
#include "LightMLStringApi.h"
#include "ProjectFields.h"
#include "StringFolder.h"

namespace saveget {
namespace {

APPFMALLOCPROC applicationAllocator = nullptr;
WORD statusIndexCounter = 0;

constexpr std::size_t kPictureEntrySize = 31;
constexpr std::size_t kPictureUseCount = 13;
constexpr std::size_t kPictureNameSize = 8;

struct StringObject {
    HLMLSTRING handle = LMLStringConstruct();
    ~StringObject() { LMLStringDestruct(handle); }
};

void toLengthPrefixed(char* text, std::size_t cap) {
    const std::size_t length = std::strlen(text);
    if (length == 0) return;
    const std::size_t kept = std::min(length, cap);
    std::memmove(text + 1, text, kept);
    text[0] = static_cast<char>(kept);
}

// The 31-byte entries of a picture table; empty when the table is missing.
BYTE* pictureTable(const sPROJECT& project, std::size_t countField, std::size_t tableField, WORD& count) {
    count = projectWord(project, countField);
    if (count == 0) return nullptr;
    auto bytes = win32::resolve(projectDword(project, tableField), std::size_t{count} * kPictureEntrySize);
    return bytes.empty() ? nullptr : bytes.data();
}

}  // namespace

void SetCodecAllocator(APPFMALLOCPROC allocator) { applicationAllocator = allocator; }
APPFMALLOCPROC CodecAllocator() { return applicationAllocator; }

VADDR CopyForApplication(const char* text) {
    if (!applicationAllocator || !text) return 0;
    const DWORD size = static_cast<DWORD>(std::strlen(text) + 1);
    const VADDR copy = applicationAllocator(size);
    auto bytes = win32::resolve(copy, size);
    if (bytes.empty()) return 0;
    std::memcpy(bytes.data(), text, size);
    return copy;
}

void ToLengthPrefixed(char* text) { toLengthPrefixed(text, 255); }
void ToLengthPrefixed80(char* text) { toLengthPrefixed(text, 80); }

void FromLengthPrefixed(char* buffer) {
    const std::size_t length = static_cast<BYTE>(buffer[0]);
    std::memmove(buffer, buffer + 1, length);
    buffer[length] = '\0';
}

std::string BlockText(VADDR address, std::size_t cap) {
    const auto bytes = win32::resolve(address);
    if (bytes.empty()) return {};
    const auto* begin = reinterpret_cast<const char*>(bytes.data());
    return std::string(begin, strnlen(begin, std::min(bytes.size(), cap)));
}

int ExtractLanguageText(const sPROJECT& project, const char* text, int language, int maxLength, char* out) {
    if (maxLength < 1) return 0;
    if (languageCount(project) < 2) {
        const std::size_t kept = std::min(std::strlen(text), static_cast<std::size_t>(maxLength - 1));
        std::memcpy(out, text, kept);
        out[kept] = '\0';
        return 1;
    }
    StringObject object;
    if (!object.handle) return 0;
    LMLStringPut(object.handle, text);
    LMLStringGetLanguage(object.handle, language, out, maxLength);
    return 1;
}

VADDR MergeLanguageText(const sPROJECT& project, const char* multiText, const char* text, int language,
                        int maxLength) {
    const unsigned languages = languageCount(project);
    if (languages < 2) return CopyForApplication(text);
    StringObject object;
    if (!object.handle) return 0;
    LMLStringPut(object.handle, multiText ? multiText : "");
    LMLStringPutLanguage(object.handle, language, text);
    std::vector<char> work(static_cast<std::size_t>(std::max(maxLength, 1)) * languages + 1);
    if (!LMLStringGetSized(object.handle, work.data(), static_cast<int>(work.size()))) return 0;
    return CopyForApplication(work.data());
}

int SplitNameAndNumber(char* text) {
    char* comma = std::strchr(text, ',');
    if (!comma || comma == text || comma[1] == '\0') return 0;
    *comma = '\0';
    return std::atoi(comma + 1);
}

WORD FindPictureIndex(sPROJECT& project, WORD folderIndex, const char* name) {
    static char folderText[256];
    if (!name) {
        folderText[0] = '\0';
        RemoveString(folderIndex, &project, folderText, 255, FALSE);
        name = folderText;
    }
    if (name[0] == '\0') return 0;
    WORD count = 0;
    const BYTE* table = pictureTable(project, project::kPictureUseCount, project::kPictureUses, count);
    for (WORD i = 0; table && i < count; ++i) {
        const char* entry = reinterpret_cast<const char*>(table + i * kPictureEntrySize);
        if (std::strncmp(entry, name, kPictureNameSize + 1) == 0) return static_cast<WORD>(i + 1);
    }
    return 0xFFFF;
}

BYTE* PictureEntryByIndex(const sPROJECT& project, WORD index) {
    WORD count = 0;
    BYTE* table = pictureTable(project, project::kPictureUseCount, project::kPictureUses, count);
    if (!table || index < 1 || index > count) return nullptr;
    return table + (index - 1) * kPictureEntrySize;
}

VADDR ReferencePictureName(sPROJECT& project, const BYTE* name) {
    if (name[0] == 0) return 0;
    char copy[kPictureNameSize + 1] = {};
    std::memcpy(copy, name, kPictureNameSize);
    const VADDR result = CopyForApplication(copy);
    if (!result) return 0;
    WORD count = 0;
    BYTE* table = pictureTable(project, project::kPictureCount, project::kPictures, count);
    for (WORD i = 0; table && i < count; ++i) {
        BYTE* entry = table + i * kPictureEntrySize;
        if (std::strncmp(reinterpret_cast<const char*>(entry), copy, kPictureNameSize + 1) != 0) continue;
        writeField<WORD>(entry, kPictureUseCount, static_cast<WORD>(readField<WORD>(entry, kPictureUseCount) + 1));
        break;
    }
    return result;
}

void ResetStatusIndexCounter() { statusIndexCounter = 0; }

WORD AlignStatusIndexCounter() {
    const WORD rest = statusIndexCounter % 8;
    if (rest != 0) statusIndexCounter = static_cast<WORD>(statusIndexCounter + 8 - rest);
    return rest;
}

WORD NextStatusIndex() { return statusIndexCounter++; }
WORD StatusIndexCounter() { return statusIndexCounter; }

WORD StatusIndexForField(sPROJECT& project, tagFIELDREC& field) {
    BYTE type = 0, detail = 0;
    BYTE generic[kLongAddressLength] = {};
    if (!ConvertFieldAddressProject2PLC(project, type, detail, field, generic)) return 0xFFFF;
    switch (type) {
        case 0: case 1: case 2: case 3: case 4: case 0x82: case 0x83: case 0x84:
            return NextStatusIndex();
        default:
            return 0xFFFF;
    }
}

void WarnStatusIndexCount() {
    if (statusIndexCounter > 2048) ShowCodecMessage(kMessageTooManyStatusIndices, MB_ICONINFORMATION);
}

}  // namespace saveget
