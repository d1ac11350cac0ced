// Touch objects from a clipboard buffer of the previous generation: the
// common block as that generation laid it out, then the object's text.
#include <algorithm>
#include <cstring>

#include "CLightMLStringBasic.h"
#include "FontRecords.h"
#include "model/touch/TouchCellData.h"
#include "sTOUCHARCHIVE.h"

namespace {

constexpr std::size_t kCommonBlock = 85;
constexpr std::size_t kCommonPart = 289;

BYTE LowByte(WORD value) { return static_cast<BYTE>(value & 0xFF); }

}  // namespace

std::size_t CTouchCellData::ReadFromClipBuffer(std::span<const BYTE> buffer, int languages) {
    static_assert(sizeof(sTOUCHARCHIVE) == kCommonBlock);
    if (buffer.size() <= kCommonBlock) return 0;
    const auto* textStart = buffer.data() + kCommonBlock;
    const auto* textEnd = std::find(textStart, buffer.data() + buffer.size(), BYTE{0});
    if (textEnd == buffer.data() + buffer.size()) return 0;  // the text runs past the record
    sTOUCHARCHIVE block{};
    std::memcpy(&block, buffer.data(), sizeof block);
    if (block.kind != KindCode()) return 0;

    sTOUCHREC& own = GetTouchRecord();
    own.text = FreeText(own.text);
    std::memset(&own, 0, kCommonPart);
    own.head.type = KindCode();
    own.head.subKind = block.style;
    own.revision = block.revision;
    own.column = block.column;
    own.row = block.row;
    own.width = block.width;
    own.height = block.height;
    own.word272 = block.word272;
    own.textBackground = LowByte(block.textBackground);
    own.head.colourFlags = block.attributes;
    own.head.colour2 = LowByte(block.colourB);
    own.head.buttonColour2 = LowByte(block.buttonColour2);
    own.head.buttonColour1 = LowByte(block.buttonColour1);
    own.head.colour1 = LowByte(block.colourA);
    sLOGFONT16 font{};
    std::memcpy(&font, block.font16, sizeof font);
    std::memcpy(own.logFont, LogFont16to32(&font), sizeof own.logFont);
    own.head.colour3 = LowByte(block.foreground);
    own.head.colour4 = LowByte(block.background);
    own.verticalAlign = block.verticalAlign;
    own.head.alignment = LowByte(block.horizontalAlign);

    std::string text(reinterpret_cast<const char*>(textStart), reinterpret_cast<const char*>(textEnd));
    if (languages > 1) {
        CLightMLStringBasic normalized(CString(text.c_str()), languages);
        normalized.SetNumLangs(languages);
        text = static_cast<const char*>(normalized.GetNormalized());
    }
    own.text = HeapCopy(text);
    return kCommonBlock + static_cast<std::size_t>(textEnd - textStart) + 1;
}
