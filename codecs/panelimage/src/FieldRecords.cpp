#include "FieldRecords.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "CodecSupport.h"
#include "DriverBinding.h"
#include "ImageOffsets.h"
#include "InternalVariables.h"
#include "PassState.h"
#include "ProjectPages.h"
#include "StringPool.h"
#include "win32/module.h"

namespace saveget {
namespace {

using DisplayFormProc = DWORD (*)(uPLCADR*, sDISPFORMAT*, int, int, BYTE*, BYTE*, BYTE*);
using MaxMinProc = DWORD (*)(BYTE*, sDISPFORMAT*, int, int, int, BYTE*);

constexpr DWORD kDescriptorSize = 6;
constexpr DWORD kLimitSourceSize = 24;
constexpr DWORD kMaxListValues = 1024;
constexpr WORD kNoPicture = 0xFFFF;
constexpr BYTE kTextExtension = '0';
constexpr BYTE kIndexedExtension = '@';
constexpr BYTE kInternalExtension[] = {6, 4, 0, 0, 0, 0};
constexpr DWORD kConvertedRoom = 2 * kGenericAddressRoom;

// The five conversions of a plug-in; any may be missing.
struct FieldConversions {
    AddressProject2PlcProc address = nullptr;
    TagIndexProc tagIndex = nullptr;
    DataFormProject2PlcProc dataForm = nullptr;
    DisplayFormProc displayForm = nullptr;
    MaxMinProc maxMin = nullptr;

    // The main plug-in is asked by name as well: the same exports the pass bound.
    bool bind(HMODULE module) {
        lookUp(module, "ExpConvertAddressProject2PLC", address);
        lookUp(module, "ExpGetSetGATagIndex", tagIndex);
        lookUp(module, "ExpConvertDataFormProject2PLC", dataForm);
        lookUp(module, "ExpConvertDisplayFormProject2PLC", displayForm);
        lookUp(module, "ExpConvertMaxMinProject2PLC", maxMin);
        return true;
    }

private:
    template <class Proc>
    static void lookUp(HMODULE module, const char* name, Proc& proc) {
        proc = reinterpret_cast<Proc>(RunExport(module, name));
    }
};

// The conversions of the plug-in that serves one field, released with it.
class Converters : public FieldConversions {
public:
    Converters(sPROJECT& project, const BYTE* field) {
        const WORD type = readField<WORD>(field, fieldbyte::kType);
        std::memcpy(setup.bytes, bytesOf(project) + project::kCommRecord, sizeof setup.bytes);
        if (field[fieldbyte::kVariableKind] == 1) {
            module_ = PanelVariablePlugin();
        } else if (type == 0 || type == 1) {
            module_ = CurrentRun().mainModule;
        } else {
            module_ = SelectNodePlugin(project, readField<WORD>(field, fieldbyte::kNodeWord), nullptr,
                                       readField<WORD>(field, fieldbyte::kSlave), setup);
        }
        FieldConversions scratch;
        if (module_) static_cast<FieldConversions&>(*this) = *BoundExports(module_, scratch);
    }
    ~Converters() { ReleaseNodePlugin(module_); }
    Converters(const Converters&) = delete;
    Converters& operator=(const Converters&) = delete;

    bool complete() const { return address && tagIndex && dataForm && displayForm && maxMin; }

    uPLCSETUP setup{};

private:
    HMODULE module_ = nullptr;
};

BYTE recordKind(const BYTE* field, bool limitSource) {
    const WORD type = readField<WORD>(field, fieldbyte::kType);
    switch (type) {
        case 0: case 1: case 3: case 6: return static_cast<BYTE>(type);
        case 2: case 7: break;
        default: return 0;
    }
    if (limitSource) return kRecordLimitSource;
    const BYTE list = field[fieldbyte::kListFlags];
    if (list & 0x02) return kRecordSubField;
    if (list == 0x01 && !(field[fieldbyte::kExtensionFlags] & 0x0F)) return kRecordGroup;
    return kRecordData;
}

void writeHead(Image& image, DWORD r, const BYTE* field, BYTE kind) {
    const bool variable = field[fieldbyte::kVariableKind] == 1 || field[fieldbyte::kVariableKind] == 2;
    image.put8(r, static_cast<BYTE>(field[fieldbyte::kColumn] + 1));
    image.put8(r + 1, static_cast<BYTE>(field[fieldbyte::kRow] + 1));
    image.put8(r + 2, static_cast<BYTE>((kind & 0x7F) | (variable ? kVariableBit : 0)));
    BYTE flags = static_cast<BYTE>((field[fieldbyte::kFormat] >> 6) & 3);
    if (readField<WORD>(field, fieldbyte::kType) == 2) {
        const BYTE extension = field[fieldbyte::kExtensionFlags];
        if (field[fieldbyte::kDisplayKind] == 0 && (extension & 0x10)) flags |= 0x08;
        if (extension & 0x20) flags |= 0x10;
    }
    image.put8(r + 3, flags);
}

// The node word of the long address form: an unknown high byte keeps only
// the low byte and the two node-kind bits.
WORD longFormNodeWord(WORD node) {
    const BYTE high = static_cast<BYTE>(node >> 8);
    if (high == 0 || high == 0x80 || high == 0xA0) return node;
    WORD kept = node & 0xFF;
    if (node & 0x4000) kept |= 0x4000;
    if (node & 0x8000) kept |= 0x8000;
    return kept;
}

// The controller address at `at` (address length bytes), in the long form
// with the field's node.
void writeAddress(sPROJECT& project, Image& image, DWORD at, BYTE* field, Converters& c, BYTE& bit) {
    const DWORD a = CurrentRun().addressLength;
    BYTE generic[kGenericAddressRoom] = {};
    auto* address = reinterpret_cast<uPLCADR*>(field + fieldbyte::kAddress);
    c.address(generic, address, &c.setup, &bit, 0, field[fieldbyte::kSize1]);
    TagIndexStep(project, field + fieldbyte::kAddress, generic, 1, c.tagIndex);
    if (CurrentRun().longAddress && a >= 13) {
        generic[10] = static_cast<BYTE>((generic[10] & 0x7E) | (field[fieldbyte::kNodeKind] & 1));
        writeField<WORD>(generic, 11, longFormNodeWord(readField<WORD>(field, fieldbyte::kNodeWord)));
    }
    image.putBytes(at, generic, std::min<DWORD>(a, sizeof generic));
}

std::string fieldText(const BYTE* field) {
    const auto text = win32::resolve(readField<VADDR>(field, fieldbyte::kText));
    if (text.empty()) return {};
    return std::string(reinterpret_cast<const char*>(text.data()), strnlen(reinterpret_cast<const char*>(text.data()), text.size()));
}

// The extension of a panel variable as the panel plug-in converted it; its length.
DWORD panelExtension(const sPROJECT& project, Image& image, DWORD at, const BYTE* field, const BYTE* converted) {
    if (converted[1] == kTextExtension) {
        const std::string name = fieldText(field).substr(0, 200);
        DWORD count = readField<WORD>(field, fieldbyte::kElementCount);
        if (field[fieldbyte::kElementType] == 4) count *= 2;
        if (field[fieldbyte::kElementType] == 6) count *= 4;
        char text[256];
        if (count == 0) std::snprintf(text, sizeof text, "%s", name.c_str());
        else std::snprintf(text, sizeof text, "%s,%u", name.c_str(), static_cast<unsigned>(count));
        const DWORD length = static_cast<DWORD>(std::strlen(text));
        image.put8(at, static_cast<BYTE>(length + 2));
        image.put8(at + 1, kTextExtension);
        image.putBytes(at + 2, text, length);
        return length + 2;
    }
    if (converted[1] == kIndexedExtension) {
        const BYTE bytes[8] = {8, kIndexedExtension, 0, 0, 0, 0, 0, 0};
        image.putBytes(at, bytes, sizeof bytes);
        image.put16(at + 2, InternalVariableIndex(project, fieldText(field).c_str()));
        return 8;
    }
    // The plug-in's own length byte, never more than it had room to write.
    const DWORD length = std::min<DWORD>(converted[0], kConvertedRoom);
    image.putBytes(at, converted, length);
    return length;
}

DWORD classWidth(BYTE sizeClass) { return sizeClass == 1 ? 1 : sizeClass == 2 ? 2 : sizeClass == 3 ? 4 : 0; }

void putWidth(Image& image, DWORD at, DWORD value, DWORD width) {
    for (DWORD i = 0; i < width; ++i) image.put8(at + i, static_cast<BYTE>(value >> (8 * i)));
}

DWORD putScaling(Image& image, DWORD at, const BYTE* field, DWORD width) {
    putWidth(image, at, readField<DWORD>(field, fieldbyte::kNumerator), width);
    putWidth(image, at + width, readField<DWORD>(field, fieldbyte::kDenominator), width);
    putWidth(image, at + 2 * width, readField<DWORD>(field, fieldbyte::kOffset), width);
    return at + 3 * width;
}

// The limits at `at`: a flag byte, the scaling or the limit source record,
// then the plug-in's limit bytes. The offset after them.
DWORD writeLimits(Image& image, DWORD at, BYTE* field, const BYTE* descriptor, Converters& c, WORD limitNumber) {
    const BYTE sizeClass = SizeClassOf(descriptor[0]);
    const DWORD width = classWidth(sizeClass);
    auto* display = reinterpret_cast<sDISPFORMAT*>(field + fieldbyte::kDisplayKind);
    BYTE pair[kDescriptorSize];
    std::memcpy(pair, descriptor, sizeof pair);
    const bool groupedWithFlags = (field[fieldbyte::kListFlags] & 1) && HasSpecialSubFields(field);
    if (sizeClass > 3) {
        image.put8(at, 0);
        return at + 1;
    }
    if (sizeClass == 0 && !groupedWithFlags) {
        image.put8(at, 0);
        image.put8(at + 1, 0);
        c.maxMin(image.at(at + 1, 8), display, 0, descriptor[2], 0, pair);
        return at + 2;
    }
    DWORD next = at + 1;
    int scale = 0;
    if (groupedWithFlags) {
        image.put8(at, 4);
        WriteLimitSource(image, next, field, limitNumber, 0, 0);
        next += kLimitSourceSize;
        if (CurrentPass().panelVersion >= 450) next = putScaling(image, next, field, width);
    } else if (field[fieldbyte::kFormat] & kDispScaling) {
        scale = CurrentPass().downloadFlags != 0 ? 1 : 0;
        image.put8(at, static_cast<BYTE>(sizeClass | (scale ? 0x40 : 0)));
        next = putScaling(image, next, field, width);
    } else {
        image.put8(at, 0);
    }
    const DWORD limitBytes = sizeClass == 0 ? 1 : 2 * width;
    image.clear(next, limitBytes);
    c.maxMin(image.at(next, 8), display, sizeClass, descriptor[2], scale, pair);
    return next + limitBytes;
}

// The values minimum .. maximum a list covers, at most the panel's 1024.
struct ValueRange {
    LONG first = 0;
    DWORD count = 0;
};
ValueRange listRange(const BYTE* field) {
    const long long minimum = static_cast<LONG>(readField<DWORD>(field, fieldbyte::kMinimum));
    const long long maximum = static_cast<LONG>(readField<DWORD>(field, fieldbyte::kMaximum));
    if (maximum < minimum) return {};
    return {static_cast<LONG>(minimum), static_cast<DWORD>(std::min<long long>(maximum - minimum + 1, kMaxListValues))};
}

const sFOLDERREC* entryFor(std::span<const sFOLDERREC> entries, LONG value) {
    for (const sFOLDERREC& entry : entries)
        if (entry.first <= value && value <= entry.last) return &entry;
    return nullptr;
}

DWORD writeTextList(Image& image, DWORD at, const BYTE* field) {
    const ValueRange range = listRange(field);
    const auto entries = FolderEntries(field, fieldbyte::kListA);
    for (DWORD i = 0; i < range.count; ++i, at += kFarPtrSize) {
        const sFOLDERREC* entry = entryFor(entries, range.first + static_cast<LONG>(i));
        const LONG offset = entry ? StringPoolOffset(entry->text) : -1;
        if (offset > 0) image.putFarPtr(at, static_cast<DWORD>(offset));
        else image.clearFarPtr(at);
    }
    return at;
}

WORD pictureOf(sPROJECT& project, const sFOLDERREC* entry) {
    if (!entry || entry->text == 0xFFFF) return kNoPicture;
    return FindPictureIndex(project, entry->text, nullptr);
}

DWORD writePictureList(sPROJECT& project, Image& image, DWORD at, const BYTE* field) {
    const ValueRange range = listRange(field);
    for (DWORD i = 0; i < range.count; ++i) image.put16(at + 2 * i, 0);
    for (const sFOLDERREC& entry : FolderEntries(field, fieldbyte::kListA)) {
        const WORD picture = pictureOf(project, &entry);
        for (DWORD i = 0; i < range.count; ++i) {
            const LONG value = range.first + static_cast<LONG>(i);
            if (entry.first <= value && value <= entry.last) image.put16(at + 2 * i, picture);
        }
    }
    return at + 2 * range.count;
}

DWORD writeTouchLinkLists(sPROJECT& project, Image& image, DWORD at, const BYTE* field, WORD pageIndex) {
    const LONG link = FindTouchLink(project, pageIndex, field[fieldbyte::kColumn], field[fieldbyte::kRow],
                                    field[fieldbyte::kSize1], field[fieldbyte::kSize2]);
    image.put16(at, 0);
    image.put16(at + 2, link < 0 ? kNoPicture : static_cast<WORD>(link));
    at += 4;
    const ValueRange range = listRange(field);
    for (const std::size_t list : {fieldbyte::kListA, fieldbyte::kListB}) {
        const auto entries = FolderEntries(field, list);
        for (DWORD i = 0; i < range.count; ++i, at += 2)
            image.put16(at, pictureOf(project, entryFor(entries, range.first + static_cast<LONG>(i))));
    }
    return at;
}

DWORD writeValueList(sPROJECT& project, Image& image, DWORD at, const BYTE* field, WORD pageIndex) {
    switch (field[fieldbyte::kDisplayKind]) {
        case 1: return writeTextList(image, at, field);
        case 5: return writePictureList(project, image, at, field);
        case 6: return writeTouchLinkLists(project, image, at, field, pageIndex);
        default: return at;
    }
}

LONG writeDataField(sPROJECT& project, Image& image, DWORD r, BYTE* field, BYTE kind, WORD pageIndex, Converters& c,
                    WORD limitNumber, SubFieldSlots& slots) {
    const DWORD a = CurrentRun().addressLength;
    const BYTE variableKind = field[fieldbyte::kVariableKind];
    image.clear(r + 4, 8 + a);
    BYTE bit = 0;
    BYTE converted[kConvertedRoom] = {};
    DWORD x = 0;
    if (variableKind == 1) {
        c.address(converted, reinterpret_cast<uPLCADR*>(field + fieldbyte::kAddress), &c.setup, &bit, 0,
                  field[fieldbyte::kSize1]);
    } else {
        writeAddress(project, image, r + 10, field, c, bit);
    }
    BYTE descriptor[kDescriptorSize] = {};
    auto* address = reinterpret_cast<uPLCADR*>(field + fieldbyte::kAddress);
    auto* display = reinterpret_cast<sDISPFORMAT*>(field + fieldbyte::kDisplayKind);
    c.dataForm(address, (field[fieldbyte::kFormat] >> 2) & 1, bit, field[fieldbyte::kSize1], descriptor);
    c.displayForm(address, display, field[fieldbyte::kSize1], field[fieldbyte::kSize2], &descriptor[2],
                  &descriptor[3], &descriptor[5]);
    descriptor[4] = field[fieldbyte::kNodeKind] & 1;
    image.putBytes(r + 4, descriptor, kDescriptorSize);
    if (variableKind == 1) {
        x = panelExtension(project, image, r + 12 + a, field, converted);
    } else if (variableKind == 2) {
        image.putBytes(r + 12 + a, kInternalExtension, sizeof kInternalExtension);
        x = sizeof kInternalExtension;
    }
    DWORD at = writeLimits(image, r + 12 + a + x, field, descriptor, c, limitNumber);
    if (kind == kRecordGroup) {
        const WORD count = static_cast<WORD>(SubFields(field).size() / kFieldRecordSize);
        slots.numbers = at;
        slots.numberCount = count;
        for (DWORD i = 0; i < count; ++i) image.put16(at + 2 * i, 0);
        return static_cast<LONG>(at + 2 * DWORD{count});
    }
    // The limit source record lies behind the flag byte; its values from byte 4.
    if ((field[fieldbyte::kListFlags] & 1) && HasSpecialSubFields(field) && SizeClassOf(descriptor[0]) <= 3)
        slots.limitValues = r + 12 + a + x + 1 + 4;
    return static_cast<LONG>(writeValueList(project, image, at, field, pageIndex));
}

LONG writeDateField(sPROJECT& project, Image& image, DWORD r, BYTE* field, Converters& c) {
    const DWORD a = CurrentRun().addressLength;
    const BYTE attribute = field[fieldbyte::kAttribute];
    image.put8(r + 4, field[fieldbyte::kSize2]);
    image.put8(r + 5, field[fieldbyte::kSize1]);
    if (!(attribute & 0x80)) {
        image.put8(r + 6, attribute & 7);
        return static_cast<LONG>(r + 7);
    }
    image.put8(r + 6, 0);
    BYTE bit = 0;
    writeAddress(project, image, r + 9, field, c, bit);
    BYTE pair[2] = {};
    c.dataForm(reinterpret_cast<uPLCADR*>(field + fieldbyte::kAddress), (field[fieldbyte::kFormat] >> 2) & 1, bit,
               field[fieldbyte::kSize1], pair);
    image.putBytes(r + 7, pair, 2);
    image.put8(r + 9 + a, 0);
    image.put8(r + 10 + a, 0);
    return static_cast<LONG>(r + 11 + a);
}

LONG writeGraphicField(Image& image, DWORD r, const BYTE* field) {
    const BYTE option = field[fieldbyte::kAttribute];
    image.put8(r + 4, field[fieldbyte::kSize1]);
    image.put8(r + 5, field[fieldbyte::kSize2]);
    image.put8(r + 6, static_cast<BYTE>((option & 1) + (option & 2) + (option & 4)));
    image.put8(r + 7, field[fieldbyte::kDisplayKind]);
    image.clear(r + 8, 8);
    return static_cast<LONG>(r + 16);
}

}  // namespace

LONG WriteFieldRecord(sPROJECT& project, BYTE* field, WORD pageIndex, Image& image, DWORD cursor, bool limitSource,
                      WORD limitRecordNumber, SubFieldSlots& slots) {
    slots = {};
    Converters converters(project, field);
    if (!converters.complete()) return -1;
    const BYTE kind = recordKind(field, limitSource);
    image.at(cursor, 4);
    writeHead(image, cursor, field, kind);
    switch (readField<WORD>(field, fieldbyte::kType)) {
        case 2: case 7:
            return writeDataField(project, image, cursor, field, kind, pageIndex, converters, limitRecordNumber, slots);
        case 3: return writeDateField(project, image, cursor, field, converters);
        case 6: return writeGraphicField(image, cursor, field);
        default: return static_cast<LONG>(cursor + 4);
    }
}

void WriteLimitSource(Image& image, DWORD at, const BYTE* field, WORD number, DWORD value1, DWORD value2) {
    const BYTE list = field[fieldbyte::kListFlags];
    const BYTE extension = field[fieldbyte::kExtensionFlags];
    image.put8(at, static_cast<BYTE>(((list >> 2) & 0x3F) | ((extension & 3) << 6)));
    image.put8(at + 1, static_cast<BYTE>((extension >> 2) & 3));
    image.put16(at + 2, number);
    image.put32(at + 4, value1);
    image.put32(at + 8, value2);
    image.put32(at + 12, readField<DWORD>(field, fieldbyte::kMinimum));
    image.put32(at + 16, readField<DWORD>(field, fieldbyte::kMaximum));
    image.put32(at + 20, 0);
}

LONG FindTouchLink(const sPROJECT& project, WORD pageIndex, BYTE column, BYTE row, BYTE width, BYTE height) {
    constexpr std::size_t kListCount = 56, kListHeads = 58, kHeadSize = 10;
    constexpr SHORT kPageList = 100;
    const BYTE* directory = win32::resolve(projectDword(project, project::kTouchDescriptor), 70).data();
    if (!directory) return -1;
    const WORD lists = readField<WORD>(directory, kListCount);
    const auto heads = win32::resolveExactly(readField<VADDR>(directory, kListHeads), std::size_t{lists} * kHeadSize);
    for (std::size_t h = 0; h < heads.size(); h += kHeadSize) {
        const BYTE* head = heads.data() + h;
        if (readField<SHORT>(head, 0) != kPageList || readField<WORD>(head, 2) != pageIndex) continue;
        const WORD count = readField<WORD>(head, 4);
        const auto objects = win32::resolve(readField<VADDR>(head, 6), std::size_t{count} * 4);
        for (WORD i = 0; i < count && !objects.empty(); ++i) {
            const BYTE* object = win32::resolve(readField<VADDR>(objects.data(), 4u * i), 8).data();
            if (object && readField<WORD>(object, 0) == column && readField<WORD>(object, 2) == row &&
                readField<WORD>(object, 4) == width && readField<WORD>(object, 6) == height)
                return i + 1;
        }
    }
    return -1;
}

}  // namespace saveget
