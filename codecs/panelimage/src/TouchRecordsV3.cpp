#include "TouchRecordsV3.h"

#include <algorithm>
#include <cstring>

#include "CodecSupport.h"
#include "FontTable.h"
#include "P32SAVEGET.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "win32/memory.h"

namespace saveget {
namespace {

constexpr std::size_t kColumn = 176, kRow = 180, kWidth = 184, kHeight = 188;
constexpr std::size_t kCapabilityFontByte = 176;
constexpr BYTE kCapabilityFixedLabels = 0x80;
constexpr std::size_t kFlagWord = 268;
constexpr WORD kFixedFontLabel = 0x4000;
constexpr std::size_t kSwitchPositions = 289;
constexpr std::size_t kLabel = 260, kFont = 200;
constexpr std::size_t kTrailerNameSize = 8;
constexpr DWORD kSingleLabelSize = 41;
constexpr DWORD kSingleExtensionFixed = 66;
constexpr DWORD kMultiExtensionFixed = 27;

BYTE byteAt(std::span<const BYTE> object, std::size_t offset) { return offset < object.size() ? object[offset] : 0; }
WORD wordAt(std::span<const BYTE> object, std::size_t offset) {
    return offset + 2 <= object.size() ? readField<WORD>(object.data(), offset) : 0;
}
DWORD dwordAt(std::span<const BYTE> object, std::size_t offset) {
    return offset + 4 <= object.size() ? readField<DWORD>(object.data(), offset) : 0;
}

// Rows above the cell that a label in the panel's fixed font takes.
BYTE labelRows(std::span<const BYTE> object, const BYTE* capability) {
    if (capability && (capability[kCapabilityFontByte] & kCapabilityFixedLabels)) return 0;
    if (!(wordAt(object, kFlagWord) & kFixedFontLabel)) return 0;
    switch (byteAt(object, 0)) {
    case 10: case 11: return 0;
    case 4: {
        const BYTE style = byteAt(object, 173);
        return wordAt(object, kSwitchPositions) > 2 && (style == 0 || style == 1) ? 2 : 1;
    }
    default: return 1;
    }
}

// The 8-byte picture name an object pointer names, zero-padded.
void trailerName(std::span<const BYTE> object, std::size_t offset, BYTE* out) {
    std::memset(out, 0, kTrailerNameSize);
    const std::string name = ObjectPointerText(object, offset);
    std::memcpy(out, name.data(), std::min(name.size(), kTrailerNameSize));
}

BYTE flagByte(std::span<const BYTE> object) {
    return wordAt(object, kFlagWord) == kFixedFontLabel ? 0xFF : byteAt(object, kFlagWord);
}

WORD fontNumber(std::span<const BYTE> object) {
    sLOGFONT32 font{};
    if (kFont + sizeof font <= object.size()) std::memcpy(&font, object.data() + kFont, sizeof font);
    return FindFont(font);
}

}  // namespace

CellBoxV3 TouchCellBoxV3(std::span<const BYTE> object, const BYTE* panelCapability) {
    CellBoxV3 box{byteAt(object, kColumn), byteAt(object, kRow), byteAt(object, kWidth), byteAt(object, kHeight)};
    const bool zeroBefore = !box.column || !box.row || !box.width || !box.height;
    const BYTE rows = labelRows(object, panelCapability);
    box.row = static_cast<BYTE>(box.row + rows);
    box.height = static_cast<BYTE>(box.height - rows);
    const bool zeroAfter = !box.column || !box.row || !box.width || !box.height;
    box.wrongData = byteAt(object, 0) != 7 && (zeroBefore || zeroAfter);
    return box;
}

BYTE AttributeByteV3(std::span<const BYTE> object) {
    const BYTE b = byteAt(object, 276);
    return static_cast<BYTE>(((b >> 1) & 0x01) | ((b >> 1) & 0x02) | ((b & 0x01) << 2));
}

BYTE ColourByteV3(std::span<const BYTE> object, bool pressed, bool monochrome) {
    if (monochrome) return !pressed || wordAt(object, 194) == wordAt(object, 196) ? 0x10 : 0x01;
    return static_cast<BYTE>((byteAt(object, 192) & 0x0F) | (byteAt(object, pressed ? 194 : 196) << 4));
}

WORD PictureNumberByName(sPROJECT& project, const char* name) {
    return name ? FindPictureIndex(project, 0, name) : WORD{0xFFFF};
}

std::string ObjectPointerText(std::span<const BYTE> object, std::size_t offset) {
    const DWORD address = dwordAt(object, offset);
    if (!address) return {};
    const auto block = win32::resolve(address);
    const auto end = std::find(block.begin(), block.end(), BYTE{0});
    return std::string(block.begin(), end);
}

bool ProjectUploadable(const sPROJECT&) { return !(CurrentPass().optionFlagsB & kOptionNotUploadable); }
bool MultiLanguageExtensions(const sPROJECT& project) { return projectByte(project, project::kLanguageCount) > 1; }

DWORD TouchExtensionV3Size(const sPROJECT& project, std::span<const BYTE> object,
                           std::span<const std::size_t> trailerNames) {
    if (!ProjectUploadable(project)) return 0;
    const DWORD trailer = static_cast<DWORD>(trailerNames.size() * kTrailerNameSize);
    if (!MultiLanguageExtensions(project)) return kSingleExtensionFixed + trailer;
    const std::string label = ObjectPointerText(object, kLabel);
    const DWORD length = label.empty() ? 0 : static_cast<DWORD>(std::min<std::size_t>(label.size(), 0xFFFE) + 1);
    return kMultiExtensionFixed + length + trailer;
}

DWORD WriteTouchExtensionV3(sPROJECT& project, std::span<const BYTE> object, std::span<const std::size_t> trailerNames,
                            Image& image, DWORD position) {
    if (!ProjectUploadable(project)) return position;
    const DWORD size = TouchExtensionV3Size(project, object, trailerNames);
    std::memset(image.at(position, size), 0, size);
    DWORD p = position;
    image.put8(p++, byteAt(object, 174));
    const std::string label = ObjectPointerText(object, kLabel);
    if (MultiLanguageExtensions(project)) {
        const DWORD length = label.empty() ? 0 : static_cast<DWORD>(std::min<std::size_t>(label.size(), 0xFFFE) + 1);
        image.put16(p, static_cast<WORD>(length));
        if (length) image.putBytes(p + 2, label.data(), length - 1);  // the terminator is already 0
        p += 2 + length;
        image.put16(p, byteAt(object, 0));
        image.put8(p + 2, byteAt(object, 173));
        image.put8(p + 3, byteAt(object, 3));
        p += 4;
    } else {
        image.put16(p, byteAt(object, 0));
        image.put8(p + 2, byteAt(object, 173));
        image.put8(p + 3, byteAt(object, 3));
        image.putBytes(p + 4, label.data(), static_cast<DWORD>(std::min<std::size_t>(label.size(), kSingleLabelSize)));
        p += 4 + kSingleLabelSize;
    }
    image.put16(p, fontNumber(object));
    image.put16(p + 2, wordAt(object, 264));
    image.put16(p + 4, wordAt(object, 266));
    image.put8(p + 6, flagByte(object));
    image.put8(p + 7, byteAt(object, 270));
    p += 8;
    for (const std::size_t offset : {192, 194, 196, 198, 272, 274}) {
        image.put16(p, wordAt(object, offset));
        p += 2;
    }
    for (const std::size_t offset : trailerNames) {
        BYTE name[kTrailerNameSize];
        trailerName(object, offset, name);
        image.putBytes(p, name, kTrailerNameSize);
        p += kTrailerNameSize;
    }
    return p;
}

}  // namespace saveget
