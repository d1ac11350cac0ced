// The records of the page objects that show a field of their page and of
// the TrueType objects, rebuilt into the editor's objects; each ends with the
// object's descriptor.
#include <string>

#include "ObjectRecordUpload.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "win32/memory.h"

namespace saveget::objectupload {
namespace {

DWORD paletteColour(const Rec& rec, DWORD at) {
    return 0x02000000u + (DWORD{rec.u8(at)} << 16) + (DWORD{rec.u8(at + 1)} << 8) + rec.u8(at + 2);
}

}  // namespace

// The colour pair of a record: at 24 for the field displays and bar
// graphs (`withOrder`), at 25 for the attribute objects and kind 28.
void Decoder::colourObject(const Rec& rec, Obj& o, bool withOrder) const {
    using namespace layout::fieldobject;
    o.put8(layout::head::kColour.object, rec.u8(layout::head::kColour.record));
    if (withOrder) {
        o.put8(kObjectColourC, rec.u8(kDisplayColours));
        o.put8(kObjectColourA, rec.u8(kDisplayColours));
        o.put8(kObjectColourB, rec.u8(kDisplayColours + 1));
    } else {
        o.put8(kObjectColourA, rec.u8(kAttributeColours));
        o.put8(kObjectColourB, rec.u8(kAttributeColours + 1));
    }
}

// The object was made by the descriptor's kind, which also chooses its decoding.
void Decoder::fieldObject(const Rec& rec, Obj& o, BYTE kind) const {
    sharedHead(rec, o);
    switch (kind) {
    case 13: case 27: colourObject(rec, o, true); break;
    case 23: case 24: case 29: case 30: case 31:
        colourObject(rec, o, true);
        o.put8(layout::fieldobject::kObjectCellWidth, static_cast<BYTE>((rec.u8(layout::fieldobject::kDisplayCells) & 0x0F) + 1));
        o.put8(layout::fieldobject::kObjectCellHeight, static_cast<BYTE>(rec.u8(layout::fieldobject::kDisplayCells) / 16 + 1));
        break;
    case 25: {
        using namespace layout::fieldobject;
        o.put8(layout::object::kColour, rec.u8(kDynamicForm) ? rec.u8(kDynamicColour) : rec.u8(layout::head::kColour.record));
        break;
    }
    case 26: colourObject(rec, o, false); o.put16(layout::fieldobject::kAttributeShown.object, 0); break;
    case 28: colourObject(rec, o, false); break;
    case 32: {
        using namespace layout::fieldobject;
        sharedHead(rec, o, layout::head::kLinkedBox);
        DWORD table = 0;
        if (rec.far(kLinkedTable, table)) o.put16(kLinkedCount.object, image.u16(table));
        break;
    }
    case 33: {
        using layout::fieldobject::kFirstText, layout::fieldobject::kSecondText;
        DWORD text = 0;
        if (rec.far(kFirstText.record, text)) setText(o, kFirstText.object, imageText(image, text + 1, image.u8(text)));
        if (rec.far(kSecondText.record, text)) setText(o, kSecondText.object, imageText(image, text + 1, image.u8(text)));
        break;
    }
    case 36: {
        using namespace layout::kind36;
        o.put8(kMode.object, rec.u8(kMode.record));
        o.put16(kCount.object, rec.u16(kCount.record));
        for (const auto& word : kWords) o.put16(word.object, rec.u16(word.record));
        o.put8(kByte48.object, rec.u8(kByte48.record));
        o.put8(kByte51.object, rec.u8(kByte51.record));
        for (const auto& name : kVariables) variable(o, name.object, rec.u16(name.record));
        for (const auto& name : kModeVariables) variable(o, name.object, rec.u16(name.record));
        break;
    }
    case 38: case 39: {
        using namespace layout::message;
        o.put32(kColourA.object, paletteColour(rec, kColourA.record));
        o.put32(kColourB.object, paletteColour(rec, kColourB.record));
        o.put8(layout::truetypetext::kObjectFlagBit0, rec.u8(kFlags) & 1);
        o.put32(kObjectFlags, (o.u32(kObjectFlags) & ~0x02u) | (rec.u8(kFlags) & 0x02u));
        DWORD values = 0;
        if (rec.far(kValues, values)) o.putBytes(kObjectValues, image.at(values, 4 * kValueCount), 4 * kValueCount);
        if (kind == 38) messageEntries(rec, o);
        else entryLists(rec, o);
        break;
    }
    default: break;
    }
    descriptor(rec, o);
}

// The n entries of a TrueType message text (record 105 on) in a global
// block of their own, as the editor keeps them.
void Decoder::messageEntries(const Rec& rec, Obj& o) const {
    using namespace layout::message;
    const DWORD n = rec.u32(kEntryCount);
    if (n == 0 || !image.has(rec.r + kEntries, 4 * n)) return;
    if (const HGLOBAL block = entryBlock(rec.r + kEntries, n)) {
        o.put32(kObjectCount, n);
        o.put32(kObjectEntries, block);
    }
}

// The m entry lists of a kind 39 object: 10-byte descriptors {u32 count,
// u32 global block of the entries} at object pointer 250.
void Decoder::entryLists(const Rec& rec, Obj& o) const {
    using namespace layout::message;
    constexpr DWORD kDescriptorSize = kListDescriptor;
    const DWORD m = rec.u32(kListCount);
    if (m == 0 || !image.has(rec.r + kLists, 3 * m)) return;
    const VADDR descriptors = AllocateForProject(kDescriptorSize * m);
    const auto bytes = win32::resolveExactly(descriptors, std::size_t{kDescriptorSize} * m);
    if (bytes.empty()) return;
    for (DWORD k = 0; k < m; ++k) {
        DWORD list = 0;
        if (!rec.far(kLists + 3 * k, list) || !image.has(list, 4)) continue;
        const DWORD count = image.u32(list);
        if (count == 0 || !image.has(list + 4, 4 * count)) continue;
        if (const HGLOBAL block = entryBlock(list + 4, count)) {
            writeField<DWORD>(bytes.data(), kDescriptorSize * k, count);
            writeField<DWORD>(bytes.data(), kDescriptorSize * k + 4, block);
        }
    }
    o.put32(kObjectCount, m);
    o.put32(kObjectEntries, descriptors);
}

HGLOBAL Decoder::entryBlock(DWORD at, DWORD count) const {
    const HGLOBAL block = AllocateGlobalForProject(4 * SIZE_T{count});
    const auto bytes = win32::resolveExactly(block, 4 * std::size_t{count});
    if (bytes.empty()) return 0;
    std::memcpy(bytes.data(), image.at(at, 4 * count), 4 * std::size_t{count});
    return block;
}

void Decoder::trueTypeText(const Rec& rec, Obj& o) const {
    using namespace layout::truetypetext;
    sharedHead(rec, o);
    o.put32(kColourA.object, paletteColour(rec, kColourA.record));
    o.put32(kColourB.object, paletteColour(rec, kColourB.record));
    o.put8(kObjectFlagBit0, rec.u8(kFlags.record) & 1);
    o.put16(kFlags.object, static_cast<WORD>((o.u16(kFlags.object) & ~0x02) | (rec.u8(kFlags.record) & 0x02)));
    const unsigned languages = languageCount(project);
    for (unsigned i = 0; i < languages && kTexts.object + 4 * i + 4 <= o.o.size(); ++i) {
        DWORD text = 0;
        if (!rec.far(kTexts.record + 3 * i, text)) continue;
        const WORD length = image.u16(text);
        const BYTE* chars = image.at(text + 2, length);
        if (!chars) continue;
        const VADDR block = AllocateForProject(DWORD{length} + 1);
        if (!block) continue;
        std::memcpy(win32::resolve(block, DWORD{length} + 1).data(), chars, length);
        o.put32(kTexts.object + 4 * i, block);
    }
    DWORD fontAt = 0;
    if (rec.far(kFont.record, fontAt)) o.putBytes(kFont.object, image.at(fontAt, kFontSize), kFontSize);
    extension(rec, o);
}

}  // namespace saveget::objectupload
