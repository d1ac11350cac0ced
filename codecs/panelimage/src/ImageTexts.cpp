#include "ImageTexts.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CodecSupport.h"
#include "Image.h"
#include "ImageOffsets.h"
#include "LightMLStringApi.h"
#include "PackedText.h"
#include "ProjectFields.h"
#include "SettingDecoders.h"
#include "sPAGEREC.h"
#include "win32/memory.h"

namespace saveget {
namespace {

constexpr int kLanguageBuffer = 512;

std::string textAt(std::span<const BYTE> destination) {
    const auto* begin = reinterpret_cast<const char*>(destination.data());
    return std::string(begin, strnlen(begin, destination.size()));
}

void place(std::span<BYTE> destination, const std::vector<BYTE>& form) {
    if (form.size() > destination.size()) throw ImageOverflow{static_cast<DWORD>(form.size())};
    std::copy(form.begin(), form.end(), destination.begin());
}

std::vector<BYTE> singleForm(const std::string& text, DWORD cap) {
    const std::size_t kept = std::min<std::size_t>(text.size(), cap);
    std::vector<BYTE> form{static_cast<BYTE>(kept)};
    form.insert(form.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(kept));
    return form;
}

std::string firstLanguage(const std::string& text) {
    HLMLSTRING object = LMLStringConstruct();
    if (!object) return {};
    LMLStringPut(object, text.c_str());
    char language[kLanguageBuffer] = {};
    LMLStringGetLanguage(object, 0, language, kLanguageBuffer);
    LMLStringDestruct(object);
    return language;
}

DWORD encode(const sPROJECT& project, std::span<BYTE> destination, BYTE& allEmpty, DWORD cap) {
    const std::string text = textAt(destination);
    const unsigned languages = languageCount(project);
    allEmpty = 1;
    // An image of one language has no language table, and its texts are
    // read by the rule for one language: a text that still holds several
    // gives the first, which is the one such a panel shows.
    if (languages <= 1) {
        const std::string shown = LMLIsBSTRString(text.c_str()) ? firstLanguage(text) : text;
        if (!shown.empty()) allEmpty = 0;
        const auto form = singleForm(shown, cap);
        place(destination, form);
        return static_cast<DWORD>(form.size());
    }
    HLMLSTRING object = LMLStringConstruct();
    if (!object) return 0;
    LMLStringPut(object, text.c_str());
    std::vector<BYTE> form(2 * languages, 0);
    for (unsigned i = 0; i < languages; ++i) {
        char language[kLanguageBuffer] = {};
        LMLStringGetLanguage(object, static_cast<int>(i), language, kLanguageBuffer);
        const std::string part(language);
        if (!part.empty()) allEmpty = 0;
        writeField<WORD>(form.data(), 2 * i, static_cast<WORD>(form.size()));
        const auto single = singleForm(part, cap);
        form.insert(form.end(), single.begin(), single.end());
    }
    LMLStringDestruct(object);
    place(destination, form);
    return static_cast<DWORD>(form.size());
}

}  // namespace

DWORD EncodeImageText(const sPROJECT& project, std::span<BYTE> destination, BYTE& allEmpty) {
    return encode(project, destination, allEmpty, kLongTextCap);
}

DWORD EncodeImageTextShort(const sPROJECT& project, std::span<BYTE> destination, BYTE& allEmpty) {
    return encode(project, destination, allEmpty, kShortTextCap);
}

DWORD EncodeEmptyText(const sPROJECT& project, std::span<BYTE> destination) {
    const unsigned languages = languageCount(project);
    if (languages < 2) {
        place(destination, {0});
        return 1;
    }
    std::vector<BYTE> form(3 * languages, 0);
    for (unsigned i = 0; i < languages; ++i) writeField<WORD>(form.data(), 2 * i, static_cast<WORD>(2 * languages + i));
    place(destination, form);
    return static_cast<DWORD>(form.size());
}

void RelocateTextOffsets(const sPROJECT& project, BYTE* text, DWORD position) {
    const unsigned languages = languageCount(project);
    if (languages < 2) return;
    const WORD inPage = static_cast<WORD>(position % kImagePageSize);
    for (unsigned i = 0; i < languages; ++i)
        writeField<WORD>(text, 2 * i, static_cast<WORD>(readField<WORD>(text, 2 * i) + inPage));
}

namespace {

void translateBytes(char* text, const BYTE* table, DWORD length) {
    for (DWORD i = 0; i < length; ++i) {
        const BYTE replacement = table[static_cast<BYTE>(text[i])];
        if (replacement) text[i] = static_cast<char>(replacement);
    }
}

}  // namespace

void TranslateText(char* text, const BYTE* table, DWORD length) {
    if (!text || !table) return;
    if (length == 0) length = static_cast<DWORD>(std::strlen(text));
    if (LMLIsBSTRString(text)) {
        // Language by language, so the separators stay as they are.
        HLMLSTRING object = LMLStringConstruct();
        if (!object) return;
        LMLStringPut(object, text);
        for (int i = 0; i < LMLNumLanguages(object); ++i) {
            char language[kLanguageBuffer] = {};
            LMLStringGetLanguage(object, i, language, kLanguageBuffer);
            // One language's bytes, whatever they hold: no second split.
            translateBytes(language, table, static_cast<DWORD>(strnlen(language, kLanguageBuffer)));
            LMLStringPutLanguage(object, i, language);
        }
        std::vector<char> packed(std::max<std::size_t>(length, std::strlen(text)) + 1);
        if (LMLStringGetSized(object, packed.data(), static_cast<int>(packed.size())))
            std::memcpy(text, packed.data(), std::strlen(packed.data()) + 1);
        LMLStringDestruct(object);
        return;
    }
    translateBytes(text, table, length);
}

void TranslateBlock(BYTE* bytes, const BYTE* table, DWORD length) {
    if (!bytes || !table) return;
    for (DWORD i = 0; i < length; ++i) {
        if (bytes[i] == 0xFF) {
            ++i;  // an attribute pair: its second byte stays as well
            continue;
        }
        if (table[bytes[i]]) bytes[i] = table[bytes[i]];
    }
}

namespace {

// Where a page keeps its blocks: in its record with one language, in the
// 20-byte entries of each language's per-page list otherwise.
constexpr std::size_t kPageBlockAt[3] = {45, 56, 62};
constexpr std::size_t kLanguageRecordSize = 11;
constexpr std::size_t kLanguagePageList = 3;
constexpr std::size_t kLanguageEntrySize = 20;
constexpr std::size_t kLanguageBlockAt[2] = {12, 16};

bool perLanguage(int kind, const sPROJECT& project) { return kind != 2 && languageCount(project) >= 2; }

// Whose blocks: a page (by index) or a special page (by its index k in the
// project's special-page block, 0 the shared page).
struct BlockOwner {
    bool special;
    WORD index;
};

// Where a special page keeps its blocks: in its record with one language, in
// the 20-byte entries of each language's per-special-page list otherwise.
constexpr std::size_t kSpecialBlockAt[3] = {26, 30, 34};
constexpr std::size_t kLanguageSpecialList = 7;
constexpr std::size_t kSpecialRecordSize = 44;
constexpr std::size_t kSpecialPageSlots = 9;

// The address of the pointer to the owner's block in its record, or in
// language `language`'s entry; null outside the blocks.
BYTE* blockPointer(const sPROJECT& project, int kind, BlockOwner owner, int language) {
    if (owner.special ? owner.index >= kSpecialPageSlots : owner.index >= project.pageCount) return nullptr;
    if (language < 0) {
        if (owner.special) {
            const auto table = win32::resolve(projectDword(project, project::kSpecialPages), 10 + 4 * kSpecialPageSlots);
            if (table.empty()) return nullptr;
            const auto record = win32::resolve(readField<VADDR>(table.data(), 10 + 4 * std::size_t{owner.index}), kSpecialRecordSize);
            return record.empty() ? nullptr : record.data() + kSpecialBlockAt[kind];
        }
        const auto page = win32::resolve(project.pages + owner.index * sizeof(sPAGEREC), sizeof(sPAGEREC));
        return page.empty() ? nullptr : page.data() + kPageBlockAt[kind];
    }
    if (kind > 1) return nullptr;
    const auto record = win32::resolve(project.languages + language * kLanguageRecordSize, kLanguageRecordSize);
    if (record.empty()) return nullptr;
    const VADDR list = readField<VADDR>(record.data(), owner.special ? kLanguageSpecialList : kLanguagePageList);
    const auto entry = win32::resolve(list + owner.index * kLanguageEntrySize, kLanguageEntrySize);
    return entry.empty() ? nullptr : entry.data() + kLanguageBlockAt[kind];
}

// The bytes of a project block {u32 m, m bytes}; empty when absent or damaged.
std::span<const BYTE> projectBlock(const BYTE* pointer) {
    if (!pointer) return {};
    const VADDR block = readField<VADDR>(pointer, 0);
    const auto head = win32::resolve(block, 4);
    if (head.empty()) return {};
    const DWORD length = readField<DWORD>(head.data(), 0);
    const auto bytes = win32::resolve(block + 4, length);
    if (length > 0xFFFF || (length && bytes.empty())) return {};
    return bytes.first(length);
}

DWORD putBlock(Image& image, DWORD at, std::span<const BYTE> bytes) {
    image.put16(at, static_cast<WORD>(bytes.size()));
    image.putBytes(at + 2, bytes.data(), static_cast<DWORD>(bytes.size()));
    return at + 2 + static_cast<DWORD>(bytes.size());
}

// A new record {u32 m, m bytes} of the application's allocator; 0 when memory runs out.
VADDR newBlockRecord(std::span<const BYTE> bytes, const BYTE* translation) {
    const DWORD size = 4 + static_cast<DWORD>(bytes.size());
    const VADDR record = AllocateForProject(size);
    const auto target = win32::resolve(record, size);
    if (target.empty()) return 0;
    writeField<DWORD>(target.data(), 0, static_cast<DWORD>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), target.begin() + 4);
    TranslateBlock(target.data() + 4, translation, static_cast<DWORD>(bytes.size()));
    return record;
}

// The u16-counted block at `at` of the image; false when it runs past the
// image or out of its page, which no block the encoder placed does.
bool readImageBlock(std::span<const BYTE> image, std::size_t at, std::size_t pageEnd, std::span<const BYTE>& out) {
    const std::size_t end = std::min(image.size(), pageEnd);
    if (at + 2 > end) return false;
    const std::size_t length = readField<WORD>(image.data(), at);
    if (at + 2 + length > end) return false;
    out = image.subspan(at + 2, length);
    return true;
}

}  // namespace

namespace {

int encodeBlock(int kind, const sPROJECT& project, BlockOwner owner, Image& image, DWORD& offset, DWORD& end,
                bool shareEqualLanguages) {
    if (kind < 0 || kind > 2) return 0;
    const DWORD start = offset;
    if (!perLanguage(kind, project)) {
        const BYTE* pointer = blockPointer(project, kind, owner, -1);
        if (!pointer || readField<VADDR>(pointer, 0) == 0) return 0;
        end = putBlock(image, start, projectBlock(pointer));
        image.KeepInPage(offset, end);
        return 1;
    }
    const unsigned languages = languageCount(project);
    bool any = false;
    for (unsigned i = 0; i < languages; ++i) {
        const BYTE* pointer = blockPointer(project, kind, owner, static_cast<int>(i));
        any = any || (pointer && readField<VADDR>(pointer, 0) != 0);
    }
    if (!any) return 0;
    DWORD at = start + 2 * languages;
    for (unsigned i = 0; i < languages; ++i) {
        const auto block = projectBlock(blockPointer(project, kind, owner, static_cast<int>(i)));
        unsigned same = i;
        if (shareEqualLanguages)
            for (unsigned j = 0; j < i && same == i; ++j) {
                const auto earlier = projectBlock(blockPointer(project, kind, owner, static_cast<int>(j)));
                if (std::equal(block.begin(), block.end(), earlier.begin(), earlier.end())) same = j;
            }
        if (same != i) {
            image.put16(start + 2 * i, image.get16(start + 2 * same));
            continue;
        }
        image.put16(start + 2 * i, static_cast<WORD>(at - start));
        at = putBlock(image, at, block);
    }
    end = at;
    image.KeepInPage(offset, end);
    RelocateTextOffsets(project, image.at(offset, 2 * languages), offset);
    return 1;
}

}  // namespace

int EncodePageTextBlock(int kind, const sPROJECT& project, WORD pageIndex, Image& image, DWORD& offset, DWORD& end,
                        bool shareEqualLanguages) {
    return encodeBlock(kind, project, {false, pageIndex}, image, offset, end, shareEqualLanguages);
}

int EncodeSpecialPageTextBlock(int kind, const sPROJECT& project, WORD special, Image& image, DWORD& offset,
                               DWORD& end) {
    return encodeBlock(kind, project, {true, special}, image, offset, end, false);
}

std::vector<BYTE> PageTextBlockBytes(int kind, const sPROJECT& project, WORD pageIndex) {
    if (kind < 0 || kind > 2) return {};
    const bool languages = perLanguage(kind, project);
    const int count = languages ? static_cast<int>(languageCount(project)) : 1;
    std::vector<BYTE> bytes;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        const BYTE* pointer = blockPointer(project, kind, {false, pageIndex}, languages ? i : -1);
        any = any || (pointer && readField<VADDR>(pointer, 0) != 0);
        const auto block = projectBlock(pointer);
        const DWORD length = static_cast<DWORD>(block.size());
        bytes.insert(bytes.end(), reinterpret_cast<const BYTE*>(&length), reinterpret_cast<const BYTE*>(&length) + 4);
        bytes.insert(bytes.end(), block.begin(), block.end());
    }
    if (!any) return {};
    return bytes;
}

namespace {

// Up to this many languages of at most 255 bytes each, with their length
// words, the multi-language text takes every one whole: no language is
// refused for size, so the packed text is just their packing.
constexpr unsigned kLanguagesThatAlwaysFit = pavutil2mfc::kMaxPackedSize / (255 + 2);

// The image text's languages packed without the text object; none when a
// language runs past the source. A language ends at its first zero byte, as
// the text object takes it.
std::optional<std::string> packedLanguages(unsigned languages, std::span<const BYTE> source) {
    std::vector<std::string_view> texts;
    texts.reserve(languages);
    std::size_t at = 2 * std::size_t{languages};  // the table is skipped
    for (unsigned i = 0; i < languages; ++i) {
        if (at >= source.size() || at + 1 + source[at] > source.size()) return std::nullopt;
        const auto* text = reinterpret_cast<const char*>(source.data() + at + 1);
        texts.emplace_back(text, strnlen(text, source[at]));
        at += 1 + source[at];
    }
    return pavutil2mfc::packLanguages(texts);
}

// The packing into `out`; false when a language runs past the source.
bool decodeLanguages(unsigned languages, std::span<char> out, std::span<const BYTE> source) {
    const std::optional<std::string> packed = packedLanguages(languages, source);
    if (!packed) return false;
    // Whole or not at all, as the text object copies it.
    if (packed->size() >= out.size()) return true;
    std::memcpy(out.data(), packed->c_str(), packed->size() + 1);
    return true;
}

// The room DecodeImageText's callers give a text, its terminator included.
constexpr std::size_t kDecodedTextRoom = 1024;

}  // namespace

bool DecodeImageText(const sPROJECT& project, std::span<char> out, std::span<const BYTE> source) {
    if (out.empty() || source.empty()) return false;
    out[0] = '\0';
    const unsigned languages = languageCount(project);
    const std::size_t firstLength = source[0];
    if (firstLength + 1 > source.size()) return false;
    // Without a language table the image has one language, whatever its
    // bytes look like.
    if (languages <= 1) {
        const std::size_t kept = std::min(firstLength, out.size() - 1);
        std::copy_n(source.begin() + 1, kept, out.begin());
        out[kept] = '\0';
        return true;
    }
    if (languages <= kLanguagesThatAlwaysFit) return decodeLanguages(languages, out, source);
    HLMLSTRING object = LMLStringConstruct();
    if (!object) return false;
    std::size_t at = 2 * std::size_t{std::max(languages, 1u)};  // the table is skipped
    bool inside = true;
    // A language's length is one byte, so its text and terminator always fit.
    char text[256];
    for (unsigned i = 0; i < languages && inside; ++i) {
        if (at >= source.size() || at + 1 + source[at] > source.size()) {
            inside = false;
            break;
        }
        std::memcpy(text, source.data() + at + 1, source[at]);
        text[source[at]] = '\0';
        LMLStringPutLanguage(object, static_cast<int>(i), text);
        at += 1 + source[at];
    }
    if (inside && !LMLStringGetSized(object, out.data(), static_cast<int>(out.size()))) out[0] = '\0';
    LMLStringDestruct(object);
    return inside;
}

bool ImageTextView(const sPROJECT& project, std::span<const BYTE> source, std::string& held, std::string_view& text) {
    text = {};
    if (source.empty()) return false;
    const unsigned languages = languageCount(project);
    if (languages <= 1) {
        const std::size_t length = source[0];
        if (length + 1 > source.size()) return false;
        const auto* chars = reinterpret_cast<const char*>(source.data() + 1);
        text = std::string_view(chars, strnlen(chars, length));
        return true;
    }
    if (languages <= kLanguagesThatAlwaysFit) {
        std::optional<std::string> packed = packedLanguages(languages, source);
        if (!packed) return false;
        // Whole or not at all, as DecodeImageText gives it.
        if (packed->size() >= kDecodedTextRoom) return true;
        held = std::move(*packed);
        text = std::string_view(held).substr(0, held.find('\0'));
        return true;
    }
    char buffer[kDecodedTextRoom];
    const bool inside = DecodeImageText(project, buffer, source);
    held.assign(buffer, inside ? strnlen(buffer, sizeof buffer) : 0);
    text = held;
    return inside;
}

namespace {

bool decodeBlock(int kind, sPROJECT& project, BlockOwner owner, std::span<const BYTE> image, DWORD offset,
                 const BYTE* translation) {
    if (kind < 0 || kind > 2) return false;
    const BYTE* table = kind == 0 ? translation : nullptr;
    if (!perLanguage(kind, project)) {
        BYTE* pointer = blockPointer(project, kind, owner, -1);
        if (!pointer) return false;
        writeField<VADDR>(pointer, 0, 0);
        if (offset == 0) return true;
        std::span<const BYTE> bytes;
        if (!readImageBlock(image, offset, ImageNextPageStart(offset), bytes)) return false;
        writeField<VADDR>(pointer, 0, newBlockRecord(bytes, table));
        return true;
    }
    const unsigned languages = languageCount(project);
    for (unsigned i = 0; i < languages; ++i)
        if (BYTE* pointer = blockPointer(project, kind, owner, static_cast<int>(i))) writeField<VADDR>(pointer, 0, 0);
    if (offset == 0) return true;
    if (std::size_t{offset} + 2 * languages > image.size()) return false;
    const DWORD inPage = offset % kImagePageSize;
    bool inside = true;
    for (unsigned i = 0; i < languages; ++i) {
        const DWORD entry = readField<WORD>(image.data(), offset + 2 * i);
        std::span<const BYTE> bytes;
        if (entry < inPage ||
            !readImageBlock(image, std::size_t{offset} + (entry - inPage), ImageNextPageStart(offset), bytes)) {
            inside = false;
            continue;
        }
        if (BYTE* pointer = blockPointer(project, kind, owner, static_cast<int>(i)))
            writeField<VADDR>(pointer, 0, newBlockRecord(bytes, table));
    }
    return inside;
}

}  // namespace

bool DecodePageTextBlock(int kind, sPROJECT& project, WORD pageIndex, std::span<const BYTE> image, DWORD offset,
                         const BYTE* translation) {
    if (pageIndex >= project.pageCount) return false;
    return decodeBlock(kind, project, {false, pageIndex}, image, offset, translation);
}

bool DecodeSpecialPageTextBlock(int kind, sPROJECT& project, WORD special, std::span<const BYTE> image, DWORD offset,
                                const BYTE* translation) {
    return decodeBlock(kind, project, {true, special}, image, offset, translation);
}

}  // namespace saveget
