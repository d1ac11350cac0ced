/*
 * Reads recipe values from an uploaded image back into the project's fields, the reverse of the
 * recipe layout. DecodeRecipeValues chooses one source for the values, then walks the project's
 * pages and the element's entries side by side, keeping a running base offset into the data. For
 * each matching page it follows the page table to the page record and pairs its objects with the
 * project fields by position, so those fields must already exist in the same order. A converter
 * chosen by the field's address turns each value into a number or a project string index, which
 * goes into the field's value list.
 */
#include "RecipeValues.h"

#include <algorithm>
#include <cstring>

#include "DriverBinding.h"
#include "ImageOffsets.h"
#include "ImageTexts.h"
#include "ProjectPages.h"
#include "RecoveryFile.h"
#include "SettingDecoders.h"
#include "StringFolder.h"
#include "ValueFolder.h"
#include "win32/memory.h"
#include "win32/module.h"

namespace saveget {
namespace {

using RecDefPlc2ProjectProc = DWORD (*)(BYTE* in, void* out, sDISPFORMAT* display, BYTE* pair, int code);

constexpr DWORD kEntriesAt = 10;
constexpr DWORD kEntrySize = 8;
constexpr WORD kSourceInline = 2;
constexpr WORD kSourceCaller = 3;
constexpr BYTE kUploadRecoveryValid = 0x04;
constexpr DWORD kRecoveryHeadSize = 12;
// The caller's recipe source block: its data start at 23 plus its byte 12.
constexpr DWORD kSourceDataBase = 23;
constexpr DWORD kSourceSkipByte = 12;
constexpr BYTE kRecipeClass = 4;
constexpr BYTE kTextClass = 4;
constexpr BYTE kLongOffsetForm = 6;
constexpr std::size_t kNumericValues = fieldbyte::kListB + 6;  // u16: 1 numbers, 0 string numbers
constexpr DWORD kValueRoom = 260;  // the longest text (255) and its terminator

// Has to give the same sizes as the writer's valueSize, or values would be read with the wrong
// length.
BYTE valueBytes(BYTE sizeClass, BYTE characters) {
    switch (sizeClass) {
        case 0: case 1: return 1;
        case 2: return 2;
        case 3: return 4;
        default: return characters;
    }
}

std::span<const BYTE> recoveryData(const UploadCallbacks& callbacks) {
    std::span<const BYTE> file = win32::resolve(callbacks.recoveryData);
    // A size of 0 means that none was given, and the whole block counts as the file.
    if (callbacks.recoveryDataSize != 0) file = file.first(std::min<std::size_t>(file.size(), callbacks.recoveryDataSize));
    if (file.size() < kRecoveryHeadSize) return {};
    const DWORD start = RecoveryDataStart(file.data());
    // A start beyond the end gives an empty span, so the fields get no values rather than bytes
    // from elsewhere.
    return start <= file.size() ? file.subspan(start) : std::span<const BYTE>{};
}

std::span<const BYTE> callerSourceData(const UploadCallbacks& callbacks) {
    const std::span<const BYTE> block = win32::resolve(callbacks.recipeSource);
    if (block.size() <= kSourceSkipByte) return {};
    const DWORD start = kSourceDataBase + block[kSourceSkipByte];
    return start <= block.size() ? block.subspan(start) : std::span<const BYTE>{};
}

// One recipe field object of a page, as its image record describes it.
struct RecipeObject {
    DWORD record = 0;
    BYTE format[3] = {};
    DWORD offset = 0;  // in one parameter set
    BYTE bytes = 0;    // of one value
    bool text = false;
};

// Accepts the same records as the writer's isRecipeRecord: kind 2 with bit 7 set and area byte 4.
// Returns false for other records, for one cut off by the image's end, and for one whose value has
// no bytes.
bool readRecipeObject(const ImageView& image, DWORD record, bool inlineSource, RecipeObject& object) {
    const DWORD a = CurrentUpload().addressLength;
    const DWORD descriptor = record + 12 + a;
    if (!image.has(record, 12 + a + 6)) return false;
    const BYTE kind = image.u8(record + 2);
    if ((kind & 0x7F) != 2 || !(kind & 0x80) || image.u8(descriptor + 1) != kRecipeClass) return false;
    object.record = record;
    for (DWORD i = 0; i < 3; ++i) object.format[i] = image.u8(record + 4 + i);
    // Inline data may use a 16-bit offset, and the descriptor's first byte tells which form is
    // present. Values from a recovery file or the caller's block are always addressed with the
    // 32-bit form.
    const bool shortOffset = inlineSource && image.u8(descriptor) != kLongOffsetForm;
    object.offset = shortOffset ? image.u16(descriptor + 2) : image.u32(descriptor + 2);
    const BYTE sizeClass = object.format[0] & 0x3F;
    object.text = sizeClass == kTextClass;
    object.bytes = valueBytes(sizeClass, object.format[1]);
    return object.bytes != 0;
}

// The conversion of the plug-in that serves the field's address, released with it.
class ValueConverter {
public:
    ValueConverter(sPROJECT& project, const ImageView& image, DWORD record) {
        const DWORD a = CurrentUpload().addressLength;
        for (DWORD i = 0; i < std::min<DWORD>(a, kGenericAddressRoom); ++i) generic_[i] = image.u8(record + 10 + i);
        // The project's own communication record is the starting setup handed to the plug-in
        // selection.
        std::memcpy(setup_.bytes, bytesOf(project) + project::kCommRecord, sizeof setup_.bytes);
        const WORD node = CurrentRun().longAddress ? readField<WORD>(generic_, 11) : 0;
        module_ = SelectNodePlugin(project, node, generic_, 0, setup_);
        if (module_) convert_ = reinterpret_cast<RecDefPlc2ProjectProc>(RunExport(module_, "ExpConvertRecDefPLC2Project"));
        // Falls back to the main module when the node's plug-in is missing or lacks the export;
        // the object tests false if neither has it.
        if (!convert_ && CurrentRun().mainModule)
            convert_ = reinterpret_cast<RecDefPlc2ProjectProc>(RunExport(CurrentRun().mainModule, "ExpConvertRecDefPLC2Project"));
    }
    ~ValueConverter() { ReleaseNodePlugin(module_); }
    ValueConverter(const ValueConverter&) = delete;
    ValueConverter& operator=(const ValueConverter&) = delete;

    explicit operator bool() const { return convert_ != nullptr; }
    // The value of `bytes` bytes at `in` in the project's form.
    DWORD value(sPROJECT& project, const RecipeObject& object, const BYTE* in, BYTE* field) {
        // Both buffers start as zeros, so a number for which the conversion fills fewer than four
        // bytes still reads as a clean DWORD. A value has at most 255 bytes, which leaves room for
        // a terminator.
        BYTE source[kValueRoom] = {}, out[kValueRoom] = {};
        std::memcpy(source, in, object.bytes);
        BYTE pair[3];
        std::memcpy(pair, object.format, sizeof pair);
        convert_(source, out, reinterpret_cast<sDISPFORMAT*>(field + fieldbyte::kDisplayKind), pair, pair[2]);
        if (!object.text) return readField<DWORD>(out, 0);
        char text[kValueRoom] = {};
        std::memcpy(text, out, std::min<DWORD>(object.format[1], kValueRoom - 1));
        const UploadState& state = CurrentUpload();
        if (state.translationActive) TranslateText(text, state.translation, 0);
        // The project stores texts by number, so the list receives the string's index instead of
        // its characters.
        return CheckStringIn(text, &project);
    }

private:
    BYTE generic_[2 * kGenericAddressRoom] = {};
    uPLCSETUP setup_{};
    HMODULE module_ = nullptr;
    RecDefPlc2ProjectProc convert_ = nullptr;
};

// The values of one recipe field for `sets` parameter sets of `setSize` bytes from `base`.
void decodeFieldValues(sPROJECT& project, const ImageView& image, const RecipeObject& object, BYTE* field,
                       std::span<const BYTE> data, WORD sets, WORD setSize, unsigned long long base) {
    ValueConverter converter(project, image, object.record);
    // Leaves before the list is touched, so a field without a conversion keeps its number or text
    // mark.
    if (!converter) return;
    auto* folder = reinterpret_cast<sFOLDER*>(field + fieldbyte::kListB);
    // The writer reads this same word: 0 makes it treat the list values as string indexes.
    writeField<WORD>(field, kNumericValues, object.text ? 0 : 1);
    for (WORD set = 0; set < sets; ++set) {
        // Calculated in 64 bits so that large sets and bases cannot wrap around the bounds check.
        // Set size 6, set 2, offset 2 and base 100 give 114.
        const unsigned long long at = static_cast<unsigned long long>(setSize) * set + object.offset + base;
        if (at + object.bytes > data.size()) break;  // the data area ends: later sets keep no value
        const DWORD value = converter.value(project, object, data.data() + at, field);
        if (!ExpPlaceValueInFolder(folder, static_cast<SHORT>(set), value, &project)) break;
    }
}

// The recipe fields of the page record at `r` whose fields are `fields`.
void decodePageValues(sPROJECT& project, const ImageView& image, DWORD r, std::span<BYTE> fields, bool inlineSource,
                      std::span<const BYTE> data, WORD sets, WORD setSize, unsigned long long base) {
    const WORD objects = image.u16(r + 9);
    // The object list holds 16-bit offsets from the start of the image page that contains the
    // record, so r is rounded down to that start.
    const DWORD pageBase = r / kImagePageSize * kImagePageSize;
    const std::size_t fieldCount = fields.size() / kFieldRecordSize;
    for (DWORD k = 0; k < objects && k < fieldCount && image.has(r + 11 + 2 * k, 2); ++k) {
        RecipeObject object;
        // A skipped object still uses up its index, which keeps the later objects paired with
        // their own fields.
        if (!readRecipeObject(image, pageBase + image.u16(r + 11 + 2 * k), inlineSource, object)) continue;
        decodeFieldValues(project, image, object, fields.data() + k * kFieldRecordSize, data, sets, setSize, base);
    }
}

}  // namespace

// Recovery data come first and are final: if they are flagged but turn out unusable, the result is
// empty and the image's own values are not tried. Otherwise the word after the entries decides;
// with 2 entries it lies at element + 10 + 16 = element + 26.
RecipeValueSource ChooseRecipeValueSource(const ImageView& image, DWORD element) {
    const UploadCallbacks* callbacks = CurrentUpload().callbacks;
    if (callbacks && (callbacks->uploadFlags & kUploadRecoveryValid) && callbacks->recoveryData)
        return {recoveryData(*callbacks), false};
    const DWORD entries = image.u16(element + 4);
    const DWORD kindAt = element + kEntriesAt + kEntrySize * entries;
    if (!image.has(kindAt, 2)) return {};
    const WORD kind = image.u16(kindAt);
    // The span runs to the end of the image, not of the element, so the bounds check on each value
    // only guards the image.
    if (kind == kSourceInline) return {image.bytes().subspan(kindAt + 2), true};
    if (kind == kSourceCaller && callbacks && callbacks->recipeSource) return {callerSourceData(*callbacks), false};
    return {};
}

void DecodeRecipeValues(sPROJECT& project, const ImageView& image, DWORD element, DWORD pageTable) {
    const WORD entries = image.u16(element + 4);
    if (!image.has(element + kEntriesAt, kEntrySize * DWORD{entries})) return;
    const RecipeValueSource source = ChooseRecipeValueSource(image, element);
    const auto pages = ProjectPageRecords(project);
    const WORD pageCount = std::min<WORD>(project.pageCount, image.u16(pageTable));
    WORD next = 0;
    unsigned long long base = 0;  // the values of the earlier entries
    for (WORD p = 0; p < pageCount && next < entries && !pages.empty(); ++p) {
        const DWORD entry = element + kEntriesAt + kEntrySize * next;
        // Entries must be in rising page order. A page without an entry is passed over while next
        // stays put, so an entry out of order would hold back those behind it.
        if (image.u16(entry + 2) != p + 1) continue;
        ++next;
        const WORD sets = image.u16(entry + 4), setSize = image.u16(entry + 6);
        BYTE* page = pages.data() + std::size_t{p} * kPageRecordSize;
        // The number of sets is stored even if no value source was found.
        writeField<WORD>(page, kPageParameterSets, sets);
        DWORD r = 0;
        if (!source.data.empty() && image.farPtr(pageTable + 2 + 3 * DWORD{p}, r) && image.has(r, 11))
            decodePageValues(project, image, r, PageFields(page), source.inline_, source.data, sets, setSize, base);
        // Advances even when the page's record could not be read, because its values still take up
        // space before those of the next entry.
        base += static_cast<unsigned long long>(sets) * setSize;
    }
}

}  // namespace saveget
