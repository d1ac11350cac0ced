#include "ObjectRecordsV4.h"

#include <algorithm>
#include <cstring>

#include "CodecSupport.h"
#include "FontTable.h"
#include "ImageOffsets.h"
#include "InternalVariables.h"
#include "ObjectRecordLayout.h"
#include "ObjectSection.h"
#include "P32SAVEGET.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "TouchRecordsV3.h"
#include "TouchReferences.h"
#include "win32/memory.h"

namespace saveget {
namespace objectv4 {
namespace {

namespace layout = recordlayout;
constexpr WORD kFixedFontFlag = 0x4000;
constexpr std::size_t kCapabilityColourByte = 163;
constexpr BYTE kCapabilityKeepsColourOne = 0x02;
constexpr std::size_t kDisplaySettingsSize = 45, kDisplayFlags = 44;
// Texts the image counts with a u16 keep below that.
constexpr std::size_t kLongestText = 0xFFFE;

bool capabilityKeepsColourOne() {
    const BYTE* capability = CurrentPass().panelCapability;
    return capability && (capability[kCapabilityColourByte] & kCapabilityKeepsColourOne);
}

std::string faceName(std::span<const BYTE> object) {
    std::string name = ObjectPointerText(object, layout::object::kFaceName);
    if (name.size() > kLongestText) name.resize(kLongestText);
    return name;
}

std::string label(std::span<const BYTE> object) {
    std::string text = ObjectPointerText(object, layout::object::kLabel);
    if (text.size() > kLongestText) text.resize(kLongestText);
    return text;
}

bool trueTypeHeader(std::span<const BYTE> object) {
    return wordAt(object, layout::object::kHeaderWord) == layout::descriptor::kTrueTypeHeader;
}

void put16(std::vector<BYTE>& out, WORD value) {
    out.push_back(static_cast<BYTE>(value));
    out.push_back(static_cast<BYTE>(value >> 8));
}

}  // namespace

WORD wordAt(std::span<const BYTE> object, std::size_t offset) {
    return offset + 2 <= object.size() ? readField<WORD>(object.data(), offset) : 0;
}
DWORD dwordAt(std::span<const BYTE> object, std::size_t offset) {
    return offset + 4 <= object.size() ? readField<DWORD>(object.data(), offset) : 0;
}

void Place(Image& image, DWORD& start, DWORD& end, DWORD size) {
    end = start + size;
    image.at(start, size);
    image.KeepInPage(start, end);
    std::memset(image.at(start, size), 0, size);
}

void WriteRecordHead(Image& image, DWORD r, std::span<const BYTE> object, bool withByte22) {
    using namespace layout::head;
    image.put8(r + kStyle.record, byteAt(object, kStyle.object));
    image.put32(r + kNumber.record, dwordAt(object, kNumber.object));
    image.put8(r + kHeaderFlags.record, byteAt(object, kHeaderFlags.object));
    for (DWORD k = 0; k < 4; ++k) image.put16(r + kBox.record + 2 * k, wordAt(object, kBox.object + 4 * k));
    if (withByte22) image.put8(r + kColour.record, byteAt(object, kColour.object));
}

BYTE AttributeBits(BYTE b) { return static_cast<BYTE>(((b >> 1) & 0x01) | ((b >> 1) & 0x02) | ((b & 0x01) << 2)); }

BYTE AttributeByte(std::span<const BYTE> object, bool bit4, bool bit5) {
    return static_cast<BYTE>(AttributeBits(byteAt(object, layout::object::kAttribute)) | (bit4 ? 0x10 : 0) |
                             (bit5 ? 0x20 : 0));
}

BYTE CellColourByte(std::span<const BYTE> object, bool pressed, bool monochrome, const ColourSource& source) {
    using layout::cellobject::kPressedColour, layout::cellobject::kReleasedColour;
    if (monochrome) return !pressed || wordAt(object, kPressedColour) == wordAt(object, kReleasedColour) ? 0x10 : 0x01;
    return static_cast<BYTE>((byteAt(object, source.cell) & 0x0F) |
                             (byteAt(object, pressed ? source.pressed : source.released) << 4));
}

BYTE LightColourByte(std::span<const BYTE> object, DWORD state, bool monochrome, std::size_t cellColour) {
    const std::size_t at = layout::touchcell::kObjectLightColours + 2 * std::size_t{state};
    const BYTE low = monochrome ? (wordAt(object, at) == 0 ? 1 : 0) : byteAt(object, cellColour);
    return static_cast<BYTE>(low + 16 * byteAt(object, at));
}

WORD KeyCode(std::span<const BYTE> object) {
    const WORD code = wordAt(object, layout::touchcell::kKeyCode.object);
    return byteAt(object, layout::object::kKind) == 1 ? static_cast<WORD>((code & 0xFF) + 0x100) : code;
}

WORD CommandCode(std::span<const BYTE> object) {
    using namespace layout::touchcell;
    const WORD mode = wordAt(object, kObjectCommandMode);
    return static_cast<WORD>((wordAt(object, kObjectCommandKey) & 0xFF) + (mode == 1 ? 0x100 : mode == 3 ? 0x200 : 0));
}

bool ColourOrderSwapped(const sPROJECT& project) {
    const auto display = win32::resolve(projectDword(project, project::kCharFont), kDisplaySettingsSize);
    if (!display.empty()) return (display[kDisplayFlags] & 0x80) != 0;
    return !capabilityKeepsColourOne();
}

BYTE CapabilityColour(BYTE colour) { return colour == 1 && !capabilityKeepsColourOne() ? BYTE{15} : colour; }

BYTE Alignment(std::span<const BYTE> object) {
    switch (byteAt(object, 30)) {
    case 2: return 3;
    case 3: return 4;
    case 4: return 2;
    default: return 1;
    }
}

bool Uploadable() { return !(CurrentPass().optionFlagsB & kOptionNotUploadable); }

std::vector<BYTE> ObjectDescriptor(std::span<const BYTE> object) {
    using namespace layout::descriptor;
    const bool trueType = trueTypeHeader(object);
    const std::string name = trueType ? faceName(object) : std::string();
    const WORD n = name.empty() ? 0 : static_cast<WORD>(name.size() + 1);
    std::vector<BYTE> out(trueType ? kTrueTypeFixed + n : kFixed, 0);
    out[kHeader.record] = byteAt(object, kHeader.object);
    writeField<WORD>(out.data(), kKind.record, byteAt(object, kKind.object));
    out[kVariant.record] = byteAt(object, kVariant.object);
    writeField<WORD>(out.data(), kLayer.record, wordAt(object, kLayer.object));
    writeField<WORD>(out.data(), kOwnerGroup.record, wordAt(object, kOwnerGroup.object));
    for (std::size_t i = 0; i < kByteCount; ++i) out[kBytes.record + i] = byteAt(object, kBytes.object + i);
    writeField<WORD>(out.data(), kFieldLink.record, wordAt(object, kFieldLink.object));
    if (!trueType) return out;
    out[kFaceFlags.record] = byteAt(object, kFaceFlags.object) & 0x03;
    writeField<WORD>(out.data(), kFaceLength, n);
    writeField<DWORD>(out.data(), kFaceValue.record, dwordAt(object, kFaceValue.object));
    std::copy(name.begin(), name.end(), out.begin() + kFaceName.record);
    return out;
}

std::vector<BYTE> TouchExtension(const sPROJECT&, std::span<const BYTE> object, std::span<const BYTE> trailer) {
    if (!Uploadable()) return {};
    using namespace layout::extension;
    std::vector<BYTE> out = ObjectDescriptor(object);
    const std::size_t e = out.size();
    out.resize(e + kFixed, 0);
    writeField<WORD>(out.data(), e + kFont.record, FontNumberAt(object, kFont.object));
    const WORD flag = wordAt(object, kFlag.object);
    out[e + kFlag.record] = (flag & kFixedFontFlag) ? BYTE{255} : static_cast<BYTE>(flag);
    writeField<WORD>(out.data(), e + kKindWord.record, wordAt(object, kKindWord.object));
    writeField<WORD>(out.data(), e + kTextBackground.record, wordAt(object, kTextBackground.object));
    // The label's length word and the label from kLabelLength on.
    out.resize(e + kLabelLength);
    const auto text = LengthWordText(label(object));
    out.insert(out.end(), text.begin(), text.end());
    out.insert(out.end(), trailer.begin(), trailer.end());
    return out;
}

std::vector<BYTE> LengthWordText(const std::string& text) {
    const std::size_t kept = std::min(text.size(), kLongestText);
    std::vector<BYTE> out;
    put16(out, kept ? static_cast<WORD>(kept + 1) : WORD{0});
    out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(kept));
    if (kept) out.push_back(0);
    return out;
}

WORD VariableNumber(const sPROJECT& project, std::span<const BYTE> record, std::size_t pointer) {
    return InternalVariableNumber(project, ObjectPointerText(record, pointer));
}

WORD NextSequence() { return ObjectCounters().sequence++; }

WORD PictureNumber(std::span<const BYTE> object, DWORD k) {
    return static_cast<WORD>(wordAt(object, 281 + 2 * k) + ObjectCounters().pictureBase);
}

WORD StatusIndexAt(sPROJECT& project, std::span<BYTE> object, std::size_t offset) {
    if (offset + kReferenceSize > object.size()) return 0xFFFF;
    return StatusIndexForField(project, *reinterpret_cast<tagFIELDREC*>(object.data() + offset));
}

WORD AlignedStatusIndexAt(sPROJECT& project, std::span<BYTE> object, std::size_t offset) {
    AlignStatusIndexCounter();
    const WORD index = StatusIndexAt(project, object, offset);
    AlignStatusIndexCounter();
    return index;
}

WORD FirstPositionStatusIndex(sPROJECT& project, std::span<BYTE> object, DWORD positions) {
    using namespace layout::touchcell;
    WORD first = 0;
    AlignStatusIndexCounter();
    for (DWORD i = 0; i < positions; ++i) {
        const WORD index = StatusIndexAt(project, object, kObjectPositionFields + kReferenceSize * i);
        if (i == 0) first = index;
    }
    AlignStatusIndexCounter();
    return first;
}

std::vector<BYTE> SwitchLabelBlock(std::span<const BYTE> object, DWORD i, bool fixedField) {
    using namespace layout::touchcell;
    const std::string label = ObjectPointerText(object, kObjectPositionLabels + 4 * i);
    std::vector<BYTE> block;
    if (fixedField) {
        block.assign(layout::cellextension::kLabelField, 0);
        std::copy_n(label.begin(), std::min<std::size_t>(label.size(), block.size()), block.begin());
    } else {
        block = LengthWordText(label);
    }
    put16(block, wordAt(object, kObjectPositionValues + 2 * i));
    return block;
}

BYTE PositionCode(std::span<const BYTE> object, DWORD i, bool bit3) {
    return i == 0 ? byteAt(object, layout::touchcell::kObjectFirstCode) : i == 1 && bit3 ? 2 : 0;
}

WORD TimeBoxSource(const sPROJECT& project, std::span<const BYTE> object) {
    using namespace layout::touchcell;
    if (byteAt(object, kTimeMode.object) & 0x80) return NextSequence();
    return VariableNumber(project, object, kObjectTimeVariable);
}

WORD TimeBoxStatusIndex() {
    constexpr int kBlocks = 4;
    AlignStatusIndexCounter();
    const WORD first = StatusIndexCounter();
    for (int block = 0; block < kBlocks; ++block) {
        NextStatusIndex();
        AlignStatusIndexCounter();
    }
    return first;
}

}  // namespace objectv4

using namespace objectv4;

bool WriteObjectRecordV4(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end) {
    if (object.empty()) return false;
    return object[0] >= 23 ? WriteFieldObjectV4(project, object, image, start, end)
                           : WriteTouchRecordV4(project, object, image, start, end);
}

DWORD ObjectDescriptorSize(std::span<const BYTE> object) {
    return static_cast<DWORD>(ObjectDescriptor(object).size());
}

DWORD TouchExtensionSize(const sPROJECT& project, std::span<const BYTE> object) {
    return static_cast<DWORD>(TouchExtension(project, object).size());
}

DWORD FieldPointer(WORD link, WORD page, const Image& image) {
    constexpr DWORD kPageFieldCount = 9, kPageFieldOffsets = 11;
    if (link == 0xFFFF) return 0;
    const auto inImage = [&](DWORD at, DWORD count) { return at + count <= image.capacity(); };
    // The page table lies in the image's first page.
    const DWORD table = image.get16(kHeadPageTable);
    if (!table || !inImage(table, 2) || page >= image.get16(table)) return 0;
    const DWORD entry = table + 2 + 3 * DWORD{page};
    if (!inImage(entry, 3)) return 0;
    const DWORD record = image.readFarPtr(entry);
    if (!record || !inImage(record, kPageFieldOffsets) || link >= image.get16(record + kPageFieldCount)) return 0;
    const DWORD offset = record + kPageFieldOffsets + 2 * DWORD{link};
    if (!inImage(offset, 2)) return 0;
    return ImagePageStart(record) + image.get16(offset);
}

DWORD SecondsOfTime(const BYTE* time) { return time[0] + 60u * time[1] + 3600u * time[2]; }
DWORD SecondsOfSpan(const BYTE* span) { return SecondsOfTime(span) + 86400u * span[3]; }

}  // namespace saveget
