// The records of the page objects that show a field of their page (dates,
// times, numbers, message texts, bar graphs, attribute objects and the like)
// and of the TrueType objects whose images lie in the graphics file. They end
// with the object's descriptor, whose bytes stay reserved when the project is
// marked not uploadable.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ObjectRecordLayout.h"
#include "ObjectRecordsV4.h"
#include "ObjectSection.h"
#include "ProjectFields.h"
#include "StringPool.h"
#include "TouchRecordsV3.h"
#include "win32/memory.h"

namespace saveget {
namespace objectv4 {
namespace {

struct Record {
    Image& image;
    DWORD r = 0;
    void put8(DWORD at, BYTE v) { image.put8(r + at, v); }
    void put16(DWORD at, WORD v) { image.put16(r + at, v); }
    void put32(DWORD at, DWORD v) { image.put32(r + at, v); }
    void far(DWORD at, DWORD linear) { image.putFarPtr(r + at, linear); }
};

// Places fixed part + descriptor; head bytes 11-13 point at the descriptor,
// which is written only when the project can be uploaded.
Record placeWithDescriptor(Image& image, DWORD& start, DWORD& end, std::span<const BYTE> object, DWORD fixed,
                           DWORD extra = 0) {
    const std::vector<BYTE> descriptor = ObjectDescriptor(object);
    Place(image, start, end, fixed + extra + static_cast<DWORD>(descriptor.size()));
    Record rec{image, start};
    rec.put8(0, byteAt(object, 0));
    image.putFarPtr(start + 11, start + fixed + extra);
    if (Uploadable()) image.putBytes(start + fixed + extra, descriptor.data(), static_cast<DWORD>(descriptor.size()));
    return rec;
}

// The field the object shows; `nullForNone` writes 00 00 00 instead of the
// pointer to offset 0 when the link names no field.
void fieldPointer(Record& rec, DWORD at, std::span<const BYTE> object, bool nullForNone = false) {
    const DWORD linear = FieldPointer(wordAt(object, 44), ObjectCounters().listPage, rec.image);
    if (linear == 0 && nullForNone) rec.image.clearFarPtr(rec.r + at);
    else rec.far(at, linear);
}

void colours(const sPROJECT& project, Record& rec, DWORD at, std::span<const BYTE> object, std::size_t first,
             std::size_t second) {
    const bool swapped = ColourOrderSwapped(project);
    rec.put8(at, byteAt(object, swapped ? second : first));
    rec.put8(at + 1, byteAt(object, swapped ? first : second));
}

// A project colour {b0, b1, b2, b3} as the panel stores it: {b2, b1, b0, 0}.
DWORD panelColour(std::span<const BYTE> object, std::size_t at) {
    return DWORD{byteAt(object, at + 2)} | DWORD{byteAt(object, at + 1)} << 8 | DWORD{byteAt(object, at)} << 16;
}

namespace fo = recordlayout::fieldobject;

void writeFieldDisplay(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end) {
    Record rec = placeWithDescriptor(image, start, end, object, fo::kDisplayFixed);
    rec.put8(recordlayout::head::kVariant, Alignment(object));
    WriteRecordHead(image, start, object);
    rec.put8(recordlayout::head::kAttribute, AttributeByte(object, byteAt(object, 34) == 2));
    colours(project, rec, fo::kDisplayColours, object, fo::kObjectColourC, fo::kObjectColourB);
    rec.put8(fo::kDisplayCells, static_cast<BYTE>(((byteAt(object, fo::kObjectCellWidth) - 1) & 0x0F) |
                                                  ((byteAt(object, fo::kObjectCellHeight) - 1) << 4)));
    fieldPointer(rec, fo::kDisplayField, object);
}

void writeDynamicGraphic(sPROJECT&, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end) {
    Record rec = placeWithDescriptor(image, start, end, object, fo::kDynamicFixed);
    WriteRecordHead(image, start, object);
    rec.put8(fo::kDynamicForm, 1);
    image.putPageOffset(start + fo::kDynamicOffset, start + fo::kDynamicColour);
    rec.put8(recordlayout::head::kAttribute, AttributeByte(object, Bit4OfFlags(object)));
    fieldPointer(rec, fo::kDynamicField, object);
    rec.put8(fo::kDynamicColour, byteAt(object, recordlayout::object::kColour));
}

void writeAttributeObject(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end) {
    const DWORD entries = wordAt(object, fo::kAttributeShown.object);
    Record rec = placeWithDescriptor(image, start, end, object, fo::kAttributeFixed + 4 * entries);
    WriteRecordHead(image, start, object, false);
    rec.put8(recordlayout::head::kColour.record, byteAt(object, recordlayout::head::kColour.object));
    rec.put8(23, static_cast<BYTE>((byteAt(object, 1) == 0 ? 7 : 1) | (Bit4OfFlags(object) ? 0x10 : 0)));
    rec.put8(24, AttributeByte(object, Bit4OfFlags(object)));
    colours(project, rec, fo::kAttributeColours, object, fo::kObjectColourA, fo::kObjectColourB);
    fieldPointer(rec, fo::kAttributeField, object, true);
    const BYTE shown = byteAt(object, fo::kAttributeShown.object);
    rec.put16(fo::kAttributeShown.record, shown);
    for (DWORD i = 0; i < std::min<DWORD>(shown, entries); ++i)
        rec.put32(fo::kAttributeEntries + 4 * i, dwordAt(object, fo::kObjectAttributeEntries + 4 * i));
}

void writeBarGraph(sPROJECT&, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end) {
    Record rec = placeWithDescriptor(image, start, end, object, fo::kBarFixed);
    WriteRecordHead(image, start, object);
    rec.put8(recordlayout::head::kAttribute, AttributeByte(object, Bit4OfFlags(object)));
    rec.put8(fo::kBarColours, byteAt(object, fo::kObjectColourC));
    rec.put8(fo::kBarColours + 1, byteAt(object, fo::kObjectColourB));
    fieldPointer(rec, fo::kBarField, object);
}

void writeKind28(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end) {
    Record rec = placeWithDescriptor(image, start, end, object, fo::kKind28Fixed);
    WriteRecordHead(image, start, object);
    rec.put8(23, 4);
    rec.put8(24, AttributeByte(object, byteAt(object, 34) == 2, byteAt(object, 34) == 4));
    colours(project, rec, fo::kKind28Colours, object, fo::kObjectColourA, fo::kObjectColourB);
    fieldPointer(rec, fo::kKind28Field, object, true);
}

void writeKind32(sPROJECT&, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end) {
    using namespace recordlayout::head;
    const DWORD entries = wordAt(object, fo::kLinkedCount.object);
    Record rec = placeWithDescriptor(image, start, end, object, fo::kLinkedFixed + 3 * entries);
    rec.put8(kStyle.record, byteAt(object, kStyle.object));
    rec.put32(kNumber.record, dwordAt(object, kNumber.object));
    rec.put8(kHeaderFlags.record, byteAt(object, kHeaderFlags.object));
    rec.far(fo::kLinkedTable, start + fo::kLinkedCount.record);
    for (DWORD k = 0; k < 4; ++k) rec.put16(kLinkedBox + 2 * k, wordAt(object, kBox.object + 4 * k));
    rec.put16(fo::kLinkedCount.record, static_cast<WORD>(entries));
}

std::vector<BYTE> shortText(std::span<const BYTE> object, std::size_t pointer) {
    std::string text = ObjectPointerText(object, pointer);
    if (text.size() > 255) text.resize(255);
    std::vector<BYTE> out{static_cast<BYTE>(text.size())};
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

void writeKind33(sPROJECT&, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end) {
    using fo::kFirstText, fo::kSecondText, fo::kTextsFixed;
    const std::vector<BYTE> first = shortText(object, kFirstText.object), second = shortText(object, kSecondText.object);
    const DWORD texts = static_cast<DWORD>(first.size() + second.size());
    Record rec = placeWithDescriptor(image, start, end, object, kTextsFixed, texts);
    WriteRecordHead(image, start, object, false);
    rec.far(kFirstText.record, start + kTextsFixed);
    rec.far(kSecondText.record, start + kTextsFixed + static_cast<DWORD>(first.size()));
    image.putBytes(start + kTextsFixed, first.data(), static_cast<DWORD>(first.size()));
    image.putBytes(start + kTextsFixed + static_cast<DWORD>(first.size()), second.data(), static_cast<DWORD>(second.size()));
}

void writeKind34(sPROJECT&, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end) {
    placeWithDescriptor(image, start, end, object, 22);
    WriteRecordHead(image, start, object, false);
}

void writeKind36(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end) {
    using namespace recordlayout::kind36;
    Record rec = placeWithDescriptor(image, start, end, object, kFixed);
    WriteRecordHead(image, start, object);
    rec.put8(23, byteAt(object, 36));
    rec.put8(24, byteAt(object, 37));
    rec.put16(kCount.record, wordAt(object, kCount.object));
    rec.put8(kMode.record, byteAt(object, kMode.object));
    for (const auto& word : kWords) rec.put16(word.record, wordAt(object, word.object));
    for (const auto& name : kVariables) rec.put16(name.record, VariableNumber(project, object, name.object));
    if (byteAt(object, kMode.object) == 3) return;
    rec.put8(kByte48.record, byteAt(object, kByte48.object));
    rec.put8(kByte51.record, byteAt(object, kByte51.object));
    for (const auto& name : kModeVariables) rec.put16(name.record, VariableNumber(project, object, name.object));
}

void graphicsFile(Record& rec, DWORD at, DWORD& end) {
    rec.far(at, SharedFileNameOffset(rec.image, end, SharedFile::Graphics));
}

BYTE trueTypeFlags(std::span<const BYTE> object, std::size_t flagByte) {
    return static_cast<BYTE>((byteAt(object, recordlayout::truetypetext::kObjectFlagBit0) == 1 ? 1 : 0) |
                             (byteAt(object, flagByte) & 0x02));
}

void writeTrueTypeText(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end) {
    using namespace recordlayout::truetypetext;
    const DWORD languages = languageCount(project);
    const DWORD fixed = kFixed + 3 * languages;
    const DWORD font = kTexts.record + 3 * languages;
    const std::vector<BYTE> extension = TouchExtension(project, object);
    Place(image, start, end, fixed + static_cast<DWORD>(extension.size()));
    Record rec{image, start};
    rec.put8(recordlayout::head::kType, kType);
    WriteRecordHead(image, start, object, false);
    image.putFarPtr(start + recordlayout::head::kDescriptor, start + fixed);
    if (!extension.empty()) image.putBytes(start + fixed, extension.data(), static_cast<DWORD>(extension.size()));
    rec.put8(kFlags.record, trueTypeFlags(object, kFlags.object));
    rec.put8(kCellWidth, static_cast<BYTE>(byteAt(object, fo::kObjectCellWidth) - 1));
    rec.put8(kAttribute, AttributeByte(object, byteAt(object, 34) == 2));
    rec.put32(kColourA.record, panelColour(object, kColourA.object));
    rec.put32(kColourB.record, panelColour(object, kColourB.object));
    rec.far(kFont.record, start + font);
    rec.put32(kPicture.record, wordAt(object, kPicture.object));
    for (DWORD i = 0; i < kFontSize; ++i) rec.put8(font + i, byteAt(object, kFont.object + i));
    for (DWORD i = 0; i < languages; ++i) {
        std::string text = ObjectPointerText(object, kTexts.object + 4 * i);
        if (text.size() > 0xFFFF) text.resize(0xFFFF);
        DWORD textStart = end, textEnd = end + 2 + static_cast<DWORD>(text.size());
        image.at(textStart, textEnd - textStart);
        image.KeepInPage(textStart, textEnd);
        image.put16(textStart, static_cast<WORD>(text.size()));
        if (!text.empty()) image.putBytes(textStart + 2, text.data(), static_cast<DWORD>(text.size()));
        rec.far(kTexts.record + 3 * i, textStart);
        end = textEnd;
    }
    graphicsFile(rec, kGraphicsFile, end);
}

// The u32 entries of a global block, as many as it holds of `count`.
std::vector<DWORD> blockEntries(DWORD handle, DWORD count) {
    const auto block = win32::resolve(handle);
    const DWORD held = std::min<DWORD>(count, static_cast<DWORD>(block.size() / 4));
    std::vector<DWORD> entries(held);
    if (held) std::memcpy(entries.data(), block.data(), 4 * held);
    return entries;
}

void trueTypeHead(std::span<const BYTE> object, Record& rec) {
    using namespace recordlayout::message;
    WriteRecordHead(rec.image, rec.r, object, false);
    rec.put8(kFlags, trueTypeFlags(object, kObjectFlags));
    rec.put8(kCellWidth, static_cast<BYTE>(byteAt(object, 31) - 1));
    rec.put8(kAttribute, AttributeByte(object, Bit4OfFlags(object)));
    rec.put32(kColourA.record, panelColour(object, kColourA.object));
    rec.put32(kColourB.record, panelColour(object, kColourB.object));
}

// A count beyond its memory block is cut to what the block holds.
void writeTrueTypeMessage(sPROJECT&, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end) {
    using namespace recordlayout::message;
    const std::vector<DWORD> entries = blockEntries(dwordAt(object, kObjectEntries), dwordAt(object, kObjectCount));
    const DWORD n = static_cast<DWORD>(entries.size());
    Record rec = placeWithDescriptor(image, start, end, object, kEntries + 4 * n);
    trueTypeHead(object, rec);
    rec.far(kValues, start + kFirstValue);
    fieldPointer(rec, kField, object);
    rec.far(kEntryList, start + kEntryCount);
    for (DWORD i = 0; i < kValueCount; ++i) rec.put32(kFirstValue + 4 * i, dwordAt(object, kObjectValues + 4 * i));
    rec.put32(kEntryCount, n);
    for (DWORD j = 0; j < n; ++j) rec.put32(kEntries + 4 * j, entries[j]);
    graphicsFile(rec, kGraphicsFile, end);
}

void writeKind39(sPROJECT&, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end) {
    using namespace recordlayout::message;
    const auto descriptors = win32::resolve(dwordAt(object, kObjectEntries));
    const DWORD m = std::min<DWORD>(dwordAt(object, kObjectCount), static_cast<DWORD>(descriptors.size() / kListDescriptor));
    std::vector<std::vector<DWORD>> lists;
    DWORD listBytes = 0;
    for (DWORD k = 0; k < m; ++k) {
        const BYTE* d = descriptors.data() + kListDescriptor * k;
        lists.push_back(blockEntries(readField<DWORD>(d, 4), readField<DWORD>(d, 0)));
        listBytes += 4 + 4 * static_cast<DWORD>(lists.back().size());
    }
    const DWORD values = kLists + 3 * m, firstList = values + 4 * kValueCount;
    Record rec = placeWithDescriptor(image, start, end, object, firstList + listBytes);
    trueTypeHead(object, rec);
    rec.far(kValues, start + values);
    fieldPointer(rec, kField, object);
    rec.put32(kListCount, m);
    for (DWORD i = 0; i < kValueCount; ++i) rec.put32(values + 4 * i, dwordAt(object, kObjectValues + 4 * i));
    DWORD at = firstList;
    for (DWORD k = 0; k < m; ++k) {
        rec.far(kLists + 3 * k, start + at);
        rec.put32(at, static_cast<DWORD>(lists[k].size()));
        for (std::size_t j = 0; j < lists[k].size(); ++j) rec.put32(at + 4 + 4 * static_cast<DWORD>(j), lists[k][j]);
        at += 4 + 4 * static_cast<DWORD>(lists[k].size());
    }
    graphicsFile(rec, kGraphicsFile, end);
}

}  // namespace

bool WriteFieldObjectV4(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end) {
    switch (byteAt(object, 0)) {
    case 23: case 24: case 29: case 30: case 31: writeFieldDisplay(project, object, image, start, end); return true;
    case 25: writeDynamicGraphic(project, object, image, start, end); return true;
    case 26: writeAttributeObject(project, object, image, start, end); return true;
    case 27: writeBarGraph(project, object, image, start, end); return true;
    case 28: writeKind28(project, object, image, start, end); return true;
    case 32: writeKind32(project, object, image, start, end); return true;
    case 33: writeKind33(project, object, image, start, end); return true;
    case 34: writeKind34(project, object, image, start, end); return true;
    case 36: writeKind36(project, object, image, start, end); return true;
    case 37: writeTrueTypeText(project, object, image, start, end); return true;
    case 38: writeTrueTypeMessage(project, object, image, start, end); return true;
    case 39: writeKind39(project, object, image, start, end); return true;
    default: return false;
    }
}

}  // namespace objectv4
}  // namespace saveget
