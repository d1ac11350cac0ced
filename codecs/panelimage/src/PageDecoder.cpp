#include "PageDecoder.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CodecSupport.h"
#include "DriverBinding.h"
#include "ImageOffsets.h"
#include "ImageTexts.h"
#include "InternalVariables.h"
#include "ProjectPages.h"
#include "SettingDecoders.h"
#include "StringFolder.h"
#include "win32/module.h"

namespace saveget {
namespace {

using AttributeFormProc = DWORD (*)(uPLCADR*, sDISPFORMAT*, BYTE*);
using DisplayFormProc = DWORD (*)(uPLCADR*, sDISPFORMAT*, BYTE*, BYTE*, int, int, int);
using MaxMinProc = DWORD (*)(BYTE*, sDISPFORMAT*, int, int, int, BYTE*);

constexpr DWORD kMaxListValues = 1024;
constexpr DWORD kTextBuffer = 1024;
constexpr std::size_t kNextPage = 39;
constexpr std::size_t kPreviousPage = 41;
constexpr std::size_t kPageValue = 49;
constexpr std::size_t kLanguagePageList = 3;
constexpr DWORD kLanguageEntrySize = 20;
constexpr BYTE kClassRecipe = 4;
constexpr BYTE kClassNamed = 0x30;
constexpr BYTE kClassIndexed = 0x40;
constexpr int kSpecialSubFields = 5;

// The seven conversions of a plug-in; any may be missing.
struct UploadConversions {
    AddressPlc2ProjectProc address = nullptr;
    TagIndexProc tagIndex = nullptr;
    DataFormPlc2ProjectProc dataForm = nullptr;
    AttributeFormProc attributeForm = nullptr;
    DisplayFormProc displayForm = nullptr;
    MaxMinProc maxMin = nullptr;
    SlaveIdProc slaveId = nullptr;

    bool bind(HMODULE module) {
        lookUp(module, "ExpConvertAddressPLC2Project", address);
        lookUp(module, "ExpGetSetGATagIndex", tagIndex);
        lookUp(module, "ExpConvertDataFormPLC2Project", dataForm);
        lookUp(module, "ExpConvertAttributeDataFormPLC2Project", attributeForm);
        lookUp(module, "ExpConvertDisplayFormPLC2Project", displayForm);
        lookUp(module, "ExpConvertMaxMinPLC2Project", maxMin);
        lookUp(module, "ExpGetSlaveIDFromGA", slaveId);
        return true;
    }

private:
    template <class Proc>
    static void lookUp(HMODULE module, const char* name, Proc& proc) {
        proc = reinterpret_cast<Proc>(RunExport(module, name));
    }
};

// The conversions of the plug-in that serves one field object, released with it.
class UploadConverters : public UploadConversions {
public:
    UploadConverters(sPROJECT& project, bool panelVariable, const BYTE* generic) {
        std::memcpy(setup.bytes, bytesOf(project) + project::kCommRecord, sizeof setup.bytes);
        if (panelVariable) {
            module_ = PanelVariablePlugin();
        } else if (generic) {
            const WORD node = CurrentRun().longAddress ? readField<WORD>(generic, 11) : 0;
            module_ = SelectNodePlugin(project, node, generic, 0, setup);
        } else {
            module_ = CurrentRun().mainModule;
        }
        UploadConversions scratch;
        if (module_) static_cast<UploadConversions&>(*this) = *BoundExports(module_, scratch);
    }
    ~UploadConverters() { ReleaseNodePlugin(module_); }
    UploadConverters(const UploadConverters&) = delete;
    UploadConverters& operator=(const UploadConverters&) = delete;
    bool complete() const { return address && tagIndex && dataForm && attributeForm && displayForm && maxMin && slaveId; }

    uPLCSETUP setup{};

private:
    HMODULE module_ = nullptr;
};

// `count` image bytes copied into a zero-padded buffer the plug-ins may read and write.
struct Scratch {
    BYTE bytes[2 * kGenericAddressRoom] = {};
    Scratch(const ImageView& image, DWORD at, DWORD count) {
        for (DWORD i = 0; i < std::min<DWORD>(count, sizeof bytes); ++i) bytes[i] = image.u8(at + i);
    }
};

LONG signedValue(const ImageView& image, DWORD at, DWORD width) {
    switch (width) {
        case 1: return static_cast<signed char>(image.u8(at));
        case 2: return static_cast<SHORT>(image.u16(at));
        default: return static_cast<LONG>(image.u32(at));
    }
}

DWORD classWidth(BYTE type) { return type == 1 ? 1 : type == 2 ? 2 : type == 3 ? 4 : 0; }

sDISPFORMAT* displayOf(BYTE* record) { return reinterpret_cast<sDISPFORMAT*>(record + fieldbyte::kDisplayKind); }
uPLCADR* addressOf(BYTE* record) { return reinterpret_cast<uPLCADR*>(record + fieldbyte::kAddress); }

void resetScaling(BYTE* record) {
    writeField<LONG>(record, fieldbyte::kNumerator, 1);
    writeField<LONG>(record, fieldbyte::kDenominator, 1);
    writeField<LONG>(record, fieldbyte::kOffset, 0);
}

void readScaling(const ImageView& image, DWORD at, DWORD width, BYTE* record) {
    writeField<LONG>(record, fieldbyte::kNumerator, signedValue(image, at, width));
    writeField<LONG>(record, fieldbyte::kDenominator, signedValue(image, at + width, width));
    writeField<LONG>(record, fieldbyte::kOffset, signedValue(image, at + 2 * width, width));
    record[fieldbyte::kFormat] |= kDispScaling;
}

void convertLimits(const ImageView& image, DWORD at, BYTE type, BYTE* descriptor, int scale, BYTE* record,
                   UploadConverters& c) {
    Scratch limits(image, at, 8);
    c.maxMin(limits.bytes, displayOf(record), type, descriptor[2], scale, descriptor);
}

// Limits and scaling of a data field whose flag byte lies at `s`; the offset of its value list.
DWORD decodeLimits(const ImageView& image, DWORD s, BYTE* descriptor, BYTE* record, UploadConverters& c) {
    const BYTE type = descriptor[0] & 0x3F;
    if (type == 0) {
        convertLimits(image, s + 1, 0, descriptor, 0, record, c);
        return s + 2;
    }
    const DWORD width = classWidth(type);
    if (width == 0) {
        resetScaling(record);
        writeField<DWORD>(record, fieldbyte::kMinimum, 0);
        writeField<DWORD>(record, fieldbyte::kMaximum, 0);
        return s + 1;
    }
    const BYTE flag = image.u8(s);
    if (flag == type || flag == type + 64) {
        readScaling(image, s + 1, width, record);
        convertLimits(image, s + 1 + 3 * width, type, descriptor, flag == type + 64, record, c);
        return s + 1 + 5 * width;
    }
    const BYTE first = image.u8(s + 1), second = image.u8(s + 2);
    if (flag == 4 && (first != 0 || (second & 3) != 0)) {
        record[fieldbyte::kListFlags] = static_cast<BYTE>((record[fieldbyte::kListFlags] & 3) | 1 | ((first & 0x3F) << 2));
        record[fieldbyte::kExtensionFlags] = static_cast<BYTE>((record[fieldbyte::kExtensionFlags] & 0xF0) |
                                                               ((first >> 6) & 3) | ((second & 3) << 2));
        WORD pairs = 0;
        for (int i = 0; i < kSpecialSubFields; ++i) pairs += SpecialPair(record, i) != 0;
        writeField<WORD>(record, fieldbyte::kSubCount, pairs);
        DWORD at = s + 1 + 24;
        if (CurrentUpload().firmwareVersion >= 450) {
            readScaling(image, at, width, record);
            at += 3 * width;
        }
        convertLimits(image, at, type, descriptor, 0, record, c);
        return at + 2 * width;
    }
    convertLimits(image, s + 1, type, descriptor, 0, record, c);
    return s + 1 + 2 * width;
}


WORD pictureName(sPROJECT& project, SHORT index) {
    if (index <= 0) return 0;
    const BYTE* entry = PictureEntryByIndex(project, static_cast<WORD>(index));
    if (!entry || entry[0] == 0) return 0;
    char name[10] = {};
    std::memcpy(name, entry, 8);
    return CheckStringIn(name, &project);
}

// Consecutive values naming one string become one range record; the
// duplicates' references are given back, where they took one.
std::vector<sFOLDERREC> mergeRanges(sPROJECT& project, const std::vector<WORD>& numbers, LONG first,
                                    bool duplicatesReferenced = true) {
    std::vector<sFOLDERREC> ranges;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const WORD number = numbers[i];
        if (number == 0) continue;
        const LONG value = first + static_cast<LONG>(i);
        if (!ranges.empty() && ranges.back().text == number && ranges.back().last + 1 == value) {
            ranges.back().last = static_cast<SHORT>(value);
            if (duplicatesReferenced) RemoveString(number, &project, nullptr, 0, TRUE);
            continue;
        }
        sFOLDERREC range{};
        range.first = static_cast<SHORT>(value);
        range.last = static_cast<SHORT>(value);
        range.text = number;
        ranges.push_back(range);
    }
    return ranges;
}

void attachList(BYTE* record, std::size_t at, const std::vector<sFOLDERREC>& ranges, WORD kind) {
    writeField<WORD>(record, at, 0);
    writeField<HGLOBAL>(record, at + 2, 0);
    writeField<WORD>(record, at + 6, kind);
    if (ranges.empty()) return;
    const HGLOBAL block = AllocateGlobalForProject(ranges.size() * sizeof(sFOLDERREC));
    const auto bytes = win32::resolveExactly(block, ranges.size() * sizeof(sFOLDERREC));
    if (bytes.empty()) {
        if (block) GlobalFree(block);
        return;  // the field keeps no list
    }
    std::memcpy(bytes.data(), ranges.data(), bytes.size());
    writeField<WORD>(record, at, static_cast<WORD>(ranges.size()));
    writeField<HGLOBAL>(record, at + 2, block);
}

// The text an image text at far pointer `farPosition` enters into the
// folder, as PoolImageText takes it: a view of the image, or of `held` when
// the languages are packed or translated; empty for none.
std::string_view imageTextAt(const sPROJECT& project, const ImageView& image, DWORD farPosition, std::string& held) {
    DWORD text = 0;
    if (!image.farPtr(farPosition, text)) return {};
    std::string_view decoded;
    if (!ImageTextView(project, image.bytes().subspan(text), held, decoded)) return {};
    const UploadState& state = CurrentUpload();
    if (state.translationActive && !decoded.empty()) {
        if (decoded.data() != held.data()) held.assign(decoded);
        TranslateText(held.data(), state.translation, 0);
        decoded = held;
    }
    return decoded.substr(0, decoded.find('\0'));
}

// The folder strings of a text list's entries from `at`, entered in one
// batch. Values of one range name one text: an entry whose text is the one
// the entry before it names joins that entry's range (mergeRanges), so it
// takes no reference of its own; checking it in and giving it back, one
// after the other, would leave the folder as it is.
void poolListTexts(sPROJECT& project, const ImageView& image, DWORD at, std::vector<WORD>& numbers) {
    const std::size_t count = numbers.size();
    std::vector<std::string> held(count);
    std::vector<std::string_view> texts(count);
    std::vector<bool> repeats(count, false);
    std::vector<std::string_view> entered;
    std::vector<std::size_t> enteredFor;
    entered.reserve(count);
    enteredFor.reserve(count);
    DWORD previous = 0;
    bool previousNamed = false;
    for (std::size_t i = 0; i < count; ++i) {
        DWORD text = 0;
        const DWORD pointer = at + 3 * static_cast<DWORD>(i);
        const bool named = image.farPtr(pointer, text);
        // The entry names the image text the entry before it named: the same text.
        texts[i] = named && previousNamed && text == previous ? texts[i - 1]
                                                              : imageTextAt(project, image, pointer, held[i]);
        previous = text;
        previousNamed = named;
        if (texts[i].empty()) continue;
        repeats[i] = i > 0 && texts[i] == texts[i - 1];
        if (repeats[i]) continue;
        entered.push_back(texts[i]);
        enteredFor.push_back(i);
    }
    std::vector<WORD> indexes(entered.size(), 0);
    if (!entered.empty()) pavutil2mfc::CheckStringsIn(entered, &project, indexes);
    for (std::size_t k = 0; k < entered.size(); ++k) numbers[enteredFor[k]] = indexes[k];
    for (std::size_t i = 1; i < count; ++i)
        if (repeats[i]) numbers[i] = numbers[i - 1];
}

void decodeValueLists(sPROJECT& project, const ImageView& image, DWORD at, BYTE* record) {
    const BYTE kind = record[fieldbyte::kDisplayKind];
    if (kind != 1 && kind != 5 && kind != 6) return;
    const long long minimum = static_cast<LONG>(readField<DWORD>(record, fieldbyte::kMinimum));
    const long long maximum = static_cast<LONG>(readField<DWORD>(record, fieldbyte::kMaximum));
    if (maximum < minimum) return;  // no values, no list
    const DWORD count = static_cast<DWORD>(std::min<long long>(maximum - minimum + 1, kMaxListValues));
    if (maximum - minimum + 1 > kMaxListValues)
        writeField<LONG>(record, fieldbyte::kMaximum, static_cast<LONG>(minimum + kMaxListValues - 1));
    const LONG first = static_cast<LONG>(minimum);
    std::vector<WORD> numbers(count, 0);
    if (kind == 1) {
        poolListTexts(project, image, at, numbers);
        attachList(record, fieldbyte::kListA, mergeRanges(project, numbers, first, false), 0);
        return;
    }
    if (kind == 6) at += 4;  // 0 and the touch link, which the project does not keep
    for (DWORD i = 0; i < count; ++i) numbers[i] = pictureName(project, static_cast<SHORT>(image.u16(at + 2 * i)));
    attachList(record, fieldbyte::kListA, mergeRanges(project, numbers, first), kind == 5 ? 3 : 4);
    if (kind != 6) return;
    at += 2 * count;
    for (DWORD i = 0; i < count; ++i) numbers[i] = pictureName(project, static_cast<SHORT>(image.u16(at + 2 * i)));
    attachList(record, fieldbyte::kListB, mergeRanges(project, numbers, first), 5);
}

// The name and element count of a named panel variable ("name,count").
void decodeNamedVariable(const ImageView& image, DWORD descriptor, BYTE* record) {
    const BYTE length = image.u8(descriptor);
    if (length < 2) return;
    std::string text(length - 1, '\0');
    for (DWORD i = 0; i + 1 < length; ++i) text[i] = static_cast<char>(image.u8(descriptor + 2 + i));
    text.resize(std::strlen(text.c_str()));
    const int count = SplitNameAndNumber(text.data());
    writeField<VADDR>(record, fieldbyte::kText, CopyForApplication(text.c_str()));
    writeField<WORD>(record, fieldbyte::kElementCount, static_cast<WORD>(count));
}

int decodeDataField(sPROJECT& project, BYTE* record, const ImageView& image, DWORD f, BYTE kind) {
    const DWORD a = CurrentUpload().addressLength;
    const bool variable = image.u8(f + 2) & 0x80;
    const DWORD descriptorAt = f + 12 + a;
    const BYTE variableClass = variable ? image.u8(descriptorAt + 1) : 0;
    const bool panelVariable = variable && variableClass != kClassRecipe;
    Scratch generic(image, panelVariable ? descriptorAt : f + 10, panelVariable ? image.u8(descriptorAt) : a);
    UploadConverters c(project, panelVariable, panelVariable ? nullptr : generic.bytes);
    if (!c.complete()) return 1;
    writeField<WORD>(record, fieldbyte::kType, 2);
    if (kind == 4) record[fieldbyte::kListFlags] |= 1;
    if (kind == 5 || kind == 7) record[fieldbyte::kListFlags] |= 2;
    BYTE descriptor[6];
    for (DWORD i = 0; i < 6; ++i) descriptor[i] = image.u8(f + 4 + i);
    record[fieldbyte::kNodeKind] = static_cast<BYTE>((record[fieldbyte::kNodeKind] & ~1) | (descriptor[4] & 1));
    record[fieldbyte::kVariableKind] = variable ? (variableClass == kClassRecipe ? 2 : 1) : 0;
    if (variable && variableClass == kClassNamed) decodeNamedVariable(image, descriptorAt, record);
    if (variable && variableClass == kClassIndexed) {
        const std::string name = InternalVariableName(project, image.u16(descriptorAt + 2));
        if (!name.empty()) writeField<VADDR>(record, fieldbyte::kText, CopyForApplication(name.c_str()));
    }
    c.dataForm(addressOf(record), displayOf(record), descriptor, descriptor[2]);
    c.address(addressOf(record), generic.bytes, &c.setup, descriptor, 1, static_cast<int>(a));
    if (CurrentRun().longAddress && !panelVariable && a >= 13) {
        record[fieldbyte::kNodeKind] = static_cast<BYTE>((record[fieldbyte::kNodeKind] & ~1) | (generic.bytes[10] & 1));
        writeField<WORD>(record, fieldbyte::kNodeWord, readField<WORD>(generic.bytes, 11));
    }
    TagIndexStep(project, record + fieldbyte::kAddress, generic.bytes, 0, c.tagIndex);
    c.displayForm(addressOf(record), displayOf(record), record + fieldbyte::kSize1, record + fieldbyte::kSize2,
                  descriptor[2], descriptor[3], descriptor[5]);
    resetScaling(record);
    const DWORD x = variable ? image.u8(descriptorAt) : 0;
    const DWORD lists = decodeLimits(image, descriptorAt + x, descriptor, record, c);
    const BYTE list = record[fieldbyte::kListFlags];
    if ((list & 1) && !(list & 0xFC) && !(record[fieldbyte::kExtensionFlags] & 0x0F)) {
        const long long span = static_cast<long long>(static_cast<LONG>(readField<DWORD>(record, fieldbyte::kMaximum))) -
                               static_cast<LONG>(readField<DWORD>(record, fieldbyte::kMinimum)) + 1;
        writeField<WORD>(record, fieldbyte::kSubCount, static_cast<WORD>(std::clamp<long long>(span, 0, 0xFFFF)));
    } else {
        decodeValueLists(project, image, lists, record);
    }
    const BYTE flags3 = image.u8(f + 3);
    if (kind == 2) {
        if (variableClass == kClassNamed && variable) {
            WORD count = readField<WORD>(record, fieldbyte::kElementCount);
            if (record[fieldbyte::kElementType] == 4) count /= 2;
            if (record[fieldbyte::kElementType] == 6) count /= 4;
            writeField<WORD>(record, fieldbyte::kElementCount, count);
        }
        BYTE& extension = record[fieldbyte::kExtensionFlags];
        if (record[fieldbyte::kDisplayKind] == 0) extension = static_cast<BYTE>((extension & ~0x10) | ((flags3 & 0x08) << 1));
        extension = static_cast<BYTE>((extension & ~0x20) | ((flags3 & 0x10) << 1));
    }
    return 0;
}

int decodeDateField(sPROJECT& project, BYTE* record, const ImageView& image, DWORD f) {
    const DWORD a = CurrentUpload().addressLength;
    const BYTE attribute = image.u8(f + 6) & 7;
    Scratch generic(image, f + 9, a);
    UploadConverters c(project, false, attribute == 0 ? generic.bytes : nullptr);
    if (!c.complete()) return 1;
    writeField<WORD>(record, fieldbyte::kType, 3);
    record[fieldbyte::kSize1] = image.u8(f + 5);
    record[fieldbyte::kSize2] = image.u8(f + 4);
    record[fieldbyte::kAttribute] = attribute;
    if (attribute != 0) return 0;
    BYTE pair[6] = {image.u8(f + 7), image.u8(f + 8)};
    c.attributeForm(addressOf(record), displayOf(record), pair);
    c.address(addressOf(record), generic.bytes, &c.setup, pair, 1, static_cast<int>(a));
    TagIndexStep(project, record + fieldbyte::kAddress, generic.bytes, 0, c.tagIndex);
    record[fieldbyte::kAttribute] |= 0x80;
    return 0;
}

BYTE objectKind(const ImageView& image, DWORD object) { return image.u8(object + 2) & 0x7F; }
bool isSubFieldObject(BYTE kind) { return kind == 5 || kind == 7; }

BYTE* perLanguageEntry(sPROJECT& project, unsigned language, WORD page) {
    const auto records = win32::resolve(project.languages + language * kLanguageRecordSize, kLanguageRecordSize);
    if (records.empty()) return nullptr;
    return win32::resolve(readField<VADDR>(records.data(), kLanguagePageList) + DWORD{page} * kLanguageEntrySize,
                          kLanguageEntrySize)
        .data();
}

bool allocateLanguagePages(sPROJECT& project, WORD n) {
    const unsigned languages = languageCount(project);
    if (languages < 2) return true;
    const auto records = win32::resolve(project.languages, std::size_t{languages} * kLanguageRecordSize);
    if (records.empty()) return false;
    for (unsigned i = 0; i < languages; ++i) {
        const VADDR list = AllocateForProject(std::max<DWORD>(DWORD{n} * kLanguageEntrySize, 1));
        if (!list) return false;
        writeField<VADDR>(records.data() + i * kLanguageRecordSize, kLanguagePageList, list);
    }
    writeField<WORD>(&project, project::kLanguagePageEntries, n);
    return true;
}

// The sub-field objects from `next` on into the tables of the page's grouped fields.
void decodeSubFields(sPROJECT& project, const ImageView& image, const std::vector<DWORD>& objects, std::size_t next,
                     std::span<BYTE> fields) {
    for (std::size_t f = 0; f < fields.size() && next < objects.size(); f += kFieldRecordSize) {
        BYTE* parent = fields.data() + f;
        const WORD m = readField<WORD>(parent, fieldbyte::kSubCount);
        if (!(parent[fieldbyte::kListFlags] & 1) || m == 0) continue;
        int d = 0;
        for (int i = 0; i < kSpecialSubFields; ++i) d += SpecialPair(parent, i) != 0;
        const std::size_t left = objects.size() - next;
        // A table never takes more objects than the page has left, nor more than it has records.
        const std::size_t extras = d == 0 ? std::min<std::size_t>(m, left) : std::min<std::size_t>(m > d ? m - d : 0, left);
        const std::size_t size = d == 0 ? extras : kSpecialSubFields + extras;
        writeField<WORD>(parent, fieldbyte::kSubCount, 0);
        writeField<VADDR>(parent, fieldbyte::kSubTable, 0);
        if (size == 0) continue;
        const VADDR table = AllocateForProject(static_cast<DWORD>(size * kFieldRecordSize));
        if (!table) continue;
        BYTE* records = win32::resolve(table, size * kFieldRecordSize).data();
        writeField<VADDR>(parent, fieldbyte::kSubTable, table);
        writeField<WORD>(parent, fieldbyte::kSubCount, static_cast<WORD>(size));
        std::size_t into = 0;
        if (d > 0) {
            for (int i = 0; i < kSpecialSubFields; ++i) {
                BYTE* sub = records + i * kFieldRecordSize;
                sub[fieldbyte::kSize1] = parent[fieldbyte::kSize1];
                sub[fieldbyte::kSize2] = parent[fieldbyte::kSize2];
                sub[fieldbyte::kFormat] = parent[fieldbyte::kFormat] & 0x3F;
                sub[fieldbyte::kByte8] = parent[fieldbyte::kByte8];
                sub[fieldbyte::kNodeKind] = parent[fieldbyte::kNodeKind] & 1;
            }
            for (int i = 0; i < kSpecialSubFields && next < objects.size(); ++i)
                if (SpecialPair(parent, i)) DecodeField(project, records + i * kFieldRecordSize, image, objects[next++]);
            into = kSpecialSubFields;
        }
        for (std::size_t k = 0; k < extras && next < objects.size(); ++k, ++into)
            DecodeField(project, records + into * kFieldRecordSize, image, objects[next++]);
    }
}

// The page's title: an image text entered into the string folder as it is.
WORD plainText(sPROJECT& project, const ImageView& image, DWORD at) {
    DWORD text = 0;
    if (!image.farPtr(at, text)) return 0;
    std::string held;
    std::string_view title;
    if (!ImageTextView(project, image.bytes().subspan(text), held, title) || title.empty()) return 0;
    WORD index = 0;
    pavutil2mfc::CheckStringsIn(std::span(&title, 1), &project, std::span(&index, 1));
    return index;
}

// The page's field objects: the fields first, then their sub-fields.
// `room` is what is left of the image for page records and their objects:
// each page has a record of its own, its head and an offset per object, and
// each object is a record of its own of at least four bytes. Pages that name
// one record between them, or records that overlap, are given no more objects
// in all than the image could hold.
void decodePageFields(sPROJECT& project, const ImageView& image, DWORD r, BYTE* page, DWORD& room) {
    constexpr DWORD kObjectRoom = 2 + 4;
    if (room < kPageHeadSize) {
        room = 0;
        return;
    }
    room -= kPageHeadSize;
    const DWORD c = std::min<DWORD>(image.u16(r + 9), room / kObjectRoom);
    const DWORD base = r / kImagePageSize * kImagePageSize;
    std::vector<DWORD> objects;
    objects.reserve(c);
    for (DWORD k = 0; k < c && image.has(r + kPageHeadSize + 2 * k, 2); ++k)
        objects.push_back(base + image.u16(r + kPageHeadSize + 2 * k));
    room -= kObjectRoom * static_cast<DWORD>(objects.size());
    const auto j = static_cast<std::size_t>(
        std::count_if(objects.begin(), objects.end(), [&](DWORD o) { return !isSubFieldObject(objectKind(image, o)); }));
    if (j == 0) return;
    const VADDR table = AllocateForProject(static_cast<DWORD>(j * kFieldRecordSize));
    if (!table) return;
    BYTE* records = win32::resolve(table, j * kFieldRecordSize).data();
    writeField<VADDR>(page, offsetof(sPAGEREC, fields), table);
    std::size_t decoded = 0;
    for (; decoded < j; ++decoded) {
        if (isSubFieldObject(objectKind(image, objects[decoded]))) continue;  // its record stays zero
        if (DecodeField(project, records + decoded * kFieldRecordSize, image, objects[decoded]) != 0) break;
    }
    writeField<WORD>(page, offsetof(sPAGEREC, fieldCount), static_cast<WORD>(decoded));
    if (objects.size() != j)
        decodeSubFields(project, image, objects, j, std::span<BYTE>(records, decoded * kFieldRecordSize));
}

}  // namespace

WORD PoolImageText(sPROJECT& project, const ImageView& image, DWORD farPosition) {
    DWORD text = 0;
    if (!image.farPtr(farPosition, text)) return 0;
    char buffer[kTextBuffer] = {};
    if (!DecodeImageText(project, buffer, image.bytes().subspan(text))) return 0;
    const UploadState& state = CurrentUpload();
    if (state.translationActive) TranslateText(buffer, state.translation, 0);
    return buffer[0] ? CheckStringIn(buffer, &project) : 0;
}

int DecodeField(sPROJECT& project, BYTE* record, const ImageView& image, DWORD object) {
    if (!image.has(object, 4)) return 1;
    const BYTE kind = objectKind(image, object);
    record[fieldbyte::kColumn] = static_cast<BYTE>(image.u8(object) - 1);
    record[fieldbyte::kRow] = static_cast<BYTE>(image.u8(object + 1) - 1);
    record[fieldbyte::kFormat] = static_cast<BYTE>((record[fieldbyte::kFormat] & 0x3F) | ((image.u8(object + 3) & 3) << 6));
    switch (kind) {
        case 0: case 1: {
            UploadConverters c(project, false, nullptr);
            if (!c.complete()) return 1;
            writeField<WORD>(record, fieldbyte::kType, kind);
            record[fieldbyte::kSize1] = 8;
            record[fieldbyte::kSize2] = 1;
            return 0;
        }
        case 3: return decodeDateField(project, record, image, object);
        case 6: {
            UploadConverters c(project, false, nullptr);
            if (!c.complete()) return 1;
            writeField<WORD>(record, fieldbyte::kType, 6);
            record[fieldbyte::kSize1] = image.u8(object + 4);
            record[fieldbyte::kSize2] = image.u8(object + 5);
            record[fieldbyte::kAttribute] = image.u8(object + 6) & 7;
            record[fieldbyte::kDisplayKind] = image.u8(object + 7);
            // The record carries no scaling: the field's own is the neutral one.
            resetScaling(record);
            return 0;
        }
        case 2: case 4: case 5: case 7: return decodeDataField(project, record, image, object, kind);
        default: return 1;
    }
}

int DecodePages(sPROJECT& project, const ImageView& image, DWORD table) {
    project.pageCount = 0;
    project.pages = 0;
    const DWORD entries = image.size() > table + 2 ? (image.size() - table - 2) / 3 : 0;
    const WORD n = static_cast<WORD>(std::min<DWORD>(image.u16(table), entries));
    if (n == 0) return 0;
    const VADDR pages = AllocateForProject(DWORD{n} * kPageRecordSize);
    if (!pages) return 1;
    project.pages = pages;
    project.pageCount = n;
    if (!allocateLanguagePages(project, n)) return 1;
    const UploadState& state = CurrentUpload();
    const unsigned languages = languageCount(project);
    DWORD recordRoom = image.size();
    for (WORD i = 0; i < n; ++i) {
        BYTE* page = win32::resolve(pages + DWORD{i} * kPageRecordSize, kPageRecordSize).data();
        DWORD r = 0;
        if (!image.farPtr(table + 2 + 3 * DWORD{i}, r) || !image.has(r, kPageHeadSize)) continue;
        writeField<WORD>(page, 0, plainText(project, image, r));
        writeField<WORD>(page, kPreviousPage, static_cast<WORD>((image.u8(r + 3) & 2) && i > 0 ? i - 1 : i));
        writeField<WORD>(page, kNextPage, static_cast<WORD>((image.u8(r + 3) & 1) && i + 1 < n ? i + 1 : i));
        DWORD texts = 0;
        if (!image.farPtr(r + 6, texts)) texts = 0;
        if (!DecodePageTextBlock(0, project, i, image.bytes(), texts, state.translationActive ? state.translation : nullptr))
            throw UnplaceableElement{};
        const BYTE value = static_cast<BYTE>(image.u8(r + 5) - 1);
        if (languages < 2) page[kPageValue] = value;
        for (unsigned l = 0; languages >= 2 && l < languages; ++l)
            if (BYTE* entry = perLanguageEntry(project, l, i)) entry[0] = value;
        decodePageFields(project, image, r, page, recordRoom);
    }
    return 0;
}

int DecodePageTexts(int kind, sPROJECT& project, const ImageView& image, DWORD element) {
    int decoded = 0;
    for (WORD p = 0; p < project.pageCount; ++p) {
        DWORD block = 0;
        if (!image.farPtr(element + 4 + 3 * DWORD{p}, block)) continue;
        if (!DecodePageTextBlock(kind, project, p, image.bytes(), block, nullptr)) throw UnplaceableElement{};
        decoded = 1;
        if (kind == 1) writeField<WORD>(&project, project::kPageExtensionCount, static_cast<WORD>(p + 1));
    }
    return decoded;
}

int DecodeRecipeFieldIndex(sPROJECT& project, const ImageView& image, DWORD element) {
    auto bigEndian = [&](DWORD at) { return static_cast<WORD>(image.u8(at) << 8 | image.u8(at + 1)); };
    const WORD n = bigEndian(element + 6);
    const auto pages = ProjectPageRecords(project);
    for (DWORD i = 0; i < n && image.has(element + 10 + 9 * i, 4) && !pages.empty(); ++i) {
        const WORD page = bigEndian(element + 10 + 9 * i);
        const WORD field = bigEndian(element + 12 + 9 * i);
        if (page == 0 || page > project.pageCount) continue;
        const auto fields = PageFields(pages.data() + (page - 1u) * kPageRecordSize);
        if (std::size_t{field} * kFieldRecordSize >= fields.size()) continue;
        fields[std::size_t{field} * kFieldRecordSize + fieldbyte::kRecipeTransfer] = 1;
    }
    return 1;
}

}  // namespace saveget
