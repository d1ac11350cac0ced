// The pieces of an object record that every kind shares, and the choice of
// the decoding by the object's kind.
#include "ObjectRecordUpload.h"

#include <vector>

#include "FontTable.h"
#include "InternalVariables.h"
#include "ObjectSectionUpload.h"
#include "ProjectFields.h"
#include "win32/memory.h"

namespace saveget {
namespace objectupload {
namespace {

constexpr DWORD kLogFontSize = 60;

}  // namespace

VADDR projectText(const std::string& text) {
    const VADDR block = AllocateForProject(static_cast<DWORD>(text.size() + 1));
    if (block && !text.empty()) std::memcpy(win32::resolve(block, text.size() + 1).data(), text.data(), text.size());
    return block;
}

void setText(Obj& o, std::size_t pointer, const std::string& text) {
    if (!text.empty()) o.put32(pointer, projectText(text));
}

std::string imageText(const ImageView& image, DWORD at, DWORD length) {
    const BYTE* chars = image.at(at, length);
    if (!chars) return {};
    const auto* text = reinterpret_cast<const char*>(chars);
    return std::string(text, strnlen(text, length));
}

std::string lengthWordText(const ImageView& image, DWORD& at) {
    const WORD length = image.u16(at);
    std::string text = imageText(image, at + 2, length);
    at += 2 + length;
    return text;
}

void reference(Obj& o, std::size_t at, FieldReferenceReader& references) {
    if (tagFIELDREC* field = o.field(at)) {
        references.Read(*field);
    } else {
        tagFIELDREC ignored{};
        references.Read(ignored);
    }
}

void font(Obj& o, std::size_t at, WORD number) {
    if (number == 0xFFFF) return;
    sLOGFONT16 entry{};
    // A number beyond the installed table leaves the font empty.
    if (!GetFont(number, entry)) return;
    o.putBytes(at, reinterpret_cast<const BYTE*>(LogFont16to32(&entry)), kLogFontSize);
}

void pictureName(sPROJECT& project, const ImageView& image, DWORD at, Obj& o, std::size_t pointer) {
    if (const BYTE* name = image.at(at, 8)) o.put32(pointer, ReferencePictureName(project, name));
}

void variableName(sPROJECT& project, Obj& o, std::size_t pointer, WORD number) {
    if (number == 0) return;
    const std::vector<InternalVariable> variables = InternalVariables(project);
    if (number <= variables.size()) setText(o, pointer, variables[number - 1].name);
}

BYTE attributeBits(BYTE stored) {
    return static_cast<BYTE>(((stored & 0x01) << 1) | ((stored & 0x02) << 1) | ((stored & 0x04) >> 2) |
                             (stored & 0x10));
}

WORD commandMode(WORD code) {
    switch (code & 0xFF00) {
    case 0x100: return 1;
    case 0x200: return 3;
    default: return 2;
    }
}

void sharedHead(const Rec& rec, Obj& o, DWORD box) {
    using namespace layout::head;
    o.put8(kStyle.object, rec.u8(kStyle.record));
    o.put8(kHeaderFlags.object, rec.u8(kHeaderFlags.record));
    o.put32(kNumber.object, rec.u32(kNumber.record));
    for (DWORD k = 0; k < 4; ++k) o.put32(kBox.object + 4 * k, rec.u16(box + 2 * k));
}

void attribute(const Rec& rec, Obj& o, DWORD at) {
    o.put8(layout::object::kAttribute, attributeBits(rec.u8(at)));
}

DWORD readDescriptor(const ImageView& image, DWORD d, Obj& o) {
    using namespace layout::descriptor;
    if (!image.has(d, kFixed)) return 0;
    const Rec rec{image, d};
    o.put16(kHeader.object, rec.u8(kHeader.record));
    o.put8(kKind.object, rec.u8(kKind.record));
    o.put8(kVariant.object, rec.u8(kVariant.record));
    o.put16(kLayer.object, rec.u16(kLayer.record));
    o.put16(kOwnerGroup.object, rec.u16(kOwnerGroup.record));
    for (DWORD i = 0; i < kByteCount; ++i) o.put8(kBytes.object + i, rec.u8(kBytes.record + i));
    o.put32(kFieldLink.object, rec.u16(kFieldLink.record));
    if (rec.u8(kHeader.record) != kTrueTypeHeader) return d + kFixed;
    if (!image.has(d, kTrueTypeFixed)) return 0;
    const BYTE flags = rec.u8(kFaceFlags.record) & 0x03;
    o.put8(kFaceFlags.object, static_cast<BYTE>((o.u8(kFaceFlags.object) & ~0x03) | flags));
    const WORD n = rec.u16(kFaceLength);
    o.put32(kFaceValue.object, rec.u32(kFaceValue.record));
    // The writer always follows the descriptor with the face name.
    if (!image.has(d + kFaceName.record, n)) return 0;
    setText(o, kFaceName.object, imageText(image, d + kFaceName.record, n));
    return d + kFaceName.record + n;
}

DWORD readExtension(const ImageView& image, DWORD e, Obj& o) {
    using namespace layout::extension;
    const DWORD after = readDescriptor(image, e, o);
    if (!after || !image.has(after, kFixed)) return 0;
    font(o, kFont.object, image.u16(after + kFont.record));
    const BYTE flag = image.u8(after + kFlag.record);
    o.put16(kFlag.object, flag == 255 ? WORD{0x4000} : flag);
    o.put16(kKindWord.object, image.u16(after + kKindWord.record));
    o.put16(kTextBackground.object, image.u16(after + kTextBackground.record));
    const WORD length = image.u16(after + kLabelLength);
    if (length && !image.has(after + kLabel.record, length)) return 0;
    setText(o, kLabel.object, imageText(image, after + kLabel.record, length));
    return after + kLabel.record + length;
}

VADDR newObject(DWORD size, WORD kind, Obj& object) {
    if (!size) return 0;
    const VADDR block = AllocateForProject(size);
    const auto bytes = win32::resolve(block, size);
    if (bytes.empty()) return 0;
    object = Obj{bytes};
    object.put8(0, static_cast<BYTE>(kind));
    return block;
}

void Decoder::decode(const Rec& rec, Obj& o, BYTE kind) const {
    switch (kind) {
    case 0: case 1: key(rec, o); break;
    case 2: pushButton(rec, o); break;
    case 3: illuminatedButton(rec, o); break;
    case 4: switchButton(rec, o); break;
    case 5: light(rec, o); break;
    case 6: commandButton(rec, o); break;
    case 7: trendBuffer(rec, o); break;
    case 8: trendWindow(rec, o); break;
    case 9: meter(rec, o); break;
    case 10: textBox(rec, o); break;
    case 11: timeBox(rec, o); break;
    case 37: trueTypeText(rec, o); break;
    default: fieldObject(rec, o, kind); break;
    }
}

}  // namespace objectupload

VADDR UploadObject(sPROJECT& project, const ImageView& image, DWORD record, FieldReferenceReader& references,
                   DWORD bindingTable) {
    using namespace objectupload;
    constexpr DWORD kRecordHead = 23;
    DWORD descriptor = 0;
    if (!image.has(record, kRecordHead) || !image.farPtr(record + 11, descriptor) || !image.has(descriptor, 3))
        return 0;
    const WORD kind = image.u16(descriptor + 1);
    if (!KindsAgree(kind, image.u8(record))) return 0;
    Obj object;
    const VADDR block = newObject(kind <= 0xFF ? ObjectRecordSize(static_cast<BYTE>(kind)) : 0, kind, object);
    if (!block) return 0;
    Decoder{project, image, references}.decode(Rec{image, record}, object, static_cast<BYTE>(kind));
    bind(project, image, object, bindingTable);
    return block;
}

}  // namespace saveget
