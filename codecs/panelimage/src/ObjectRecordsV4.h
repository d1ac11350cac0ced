// The page-object records of graphic panels (page-object directory version 4
// and up): touch cells and field and graphic objects, each written from the
// object's packed project record, with the descriptor and extension block
// from which an upload rebuilds the editor's object.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "Image.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

// Writes the record of the object at `start`, which it may move to the next
// page; false for a kind without a record layout (the object is left out).
bool WriteObjectRecordV4(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end);

// The descriptor's size: 25, or 32 + the face name for header kind word 5.
DWORD ObjectDescriptorSize(std::span<const BYTE> object);
// The common part of the extension block (descriptor, font, flags, label);
// 0 when the project is marked not uploadable.
DWORD TouchExtensionSize(const sPROJECT& project, std::span<const BYTE> object);

// The linear offset of the field record a page object shows: field `link`
// of page `page`; 0 for the link 0xFFFF or a field the page table lacks.
DWORD FieldPointer(WORD link, WORD page, const Image& image);

DWORD SecondsOfTime(const BYTE* time);  // {seconds, minutes, hours}
DWORD SecondsOfSpan(const BYTE* span);  // {seconds, minutes, hours, days}

// Pieces both kinds of record share.
namespace objectv4 {

inline BYTE byteAt(std::span<const BYTE> object, std::size_t offset) {
    return offset < object.size() ? object[offset] : 0;
}
WORD wordAt(std::span<const BYTE> object, std::size_t offset);
DWORD dwordAt(std::span<const BYTE> object, std::size_t offset);

// Reserves `size` zeroed bytes at `start` inside one page; `end` after them.
void Place(Image& image, DWORD& start, DWORD& end, DWORD size);
// Bytes 2-22 of the record head (x, y, width and height from the object's
// box; the extension pointer is left to the writer).
void WriteRecordHead(Image& image, DWORD r, std::span<const BYTE> object, bool withByte22 = true);

// The record's attribute bits 0-2 from the object's: bit 0 from bit 1, bit 1
// from bit 2, bit 2 from bit 0.
BYTE AttributeBits(BYTE object);
BYTE AttributeByte(std::span<const BYTE> object, bool bit4, bool bit5 = false);
// Where a plain record's colour byte comes from: the low nibble, and the
// high nibble of the pressed and of the released state.
struct ColourSource {
    std::size_t cell, pressed, released;
};
// The colour byte of the released or pressed state; a monochrome panel
// shows the pressed state inverted unless both states have one colour.
BYTE CellColourByte(std::span<const BYTE> object, bool pressed, bool monochrome, const ColourSource& source);
// A light state's colour byte: the cell colour (monochrome: 1 for a state
// colour of 0) with the state's colour in the high nibble.
BYTE LightColourByte(std::span<const BYTE> object, DWORD state, bool monochrome, std::size_t cellColour);
// The key code of a key (kind 1: its character + 0x100) and of a command
// button (+ 0x100 or 0x200 by its mode).
WORD KeyCode(std::span<const BYTE> object);
WORD CommandCode(std::span<const BYTE> object);
inline bool Bit4OfFlags(std::span<const BYTE> object) { return (byteAt(object, 33) & 0x10) != 0; }
bool ColourOrderSwapped(const sPROJECT& project);
// Colour value 1 reads as 15 on panels without the colour-1 capability.
BYTE CapabilityColour(BYTE colour);
// The record's alignment byte from the object's alignment.
BYTE Alignment(std::span<const BYTE> object);

bool Uploadable();
std::vector<BYTE> ObjectDescriptor(std::span<const BYTE> object);
std::vector<BYTE> TouchExtension(const sPROJECT& project, std::span<const BYTE> object,
                                 std::span<const BYTE> trailer = {});
// The text's length with its terminator (0 for none), then the text.
std::vector<BYTE> LengthWordText(const std::string& text);
// The internal variable number of the name an object pointer names.
WORD VariableNumber(const sPROJECT& project, std::span<const BYTE> record, std::size_t pointer);
WORD NextSequence();
// The image's number of the object's picture k (its u16 at 281 + 2k).
WORD PictureNumber(std::span<const BYTE> object, DWORD k);
// The status index of the field reference at `offset` of the object; 0xFFFF
// when the object is too short to hold it.
WORD StatusIndexAt(sPROJECT& project, std::span<BYTE> object, std::size_t offset);
// The status index of the field at `offset`, taken between two aligns.
WORD AlignedStatusIndexAt(sPROJECT& project, std::span<BYTE> object, std::size_t offset);
// A switch takes one status index per position between two aligns and
// stores the first one's (0 without positions).
WORD FirstPositionStatusIndex(sPROJECT& project, std::span<BYTE> object, DWORD positions);
// A switch position's share of the switch's width: the first width mod
// positions ones are one wider.
inline DWORD PositionWidth(DWORD width, DWORD positions, DWORD i) {
    return width / positions + (i < width % positions ? 1 : 0);
}
// A switch position's label block: its label with a length word, or in the
// single-language form of character-cell panels a 41-byte field; then its value.
std::vector<BYTE> SwitchLabelBlock(std::span<const BYTE> object, DWORD i, bool fixedField);
// Position 0 carries the object's first code, position 1 a 2 when the
// object's bit 3 is set.
BYTE PositionCode(std::span<const BYTE> object, DWORD i, bool bit3);
// A time box takes four aligned blocks of eight status indexes and stores
// the first one's start.
WORD TimeBoxStatusIndex();
// A time box's time: a sequence number when it comes from a controller
// field, else the number of its panel variable.
WORD TimeBoxSource(const sPROJECT& project, std::span<const BYTE> object);
// The 8-byte picture name that the object pointer at `pointer` names, zero-padded.
std::array<BYTE, 8> TrailerName(std::span<const BYTE> object, std::size_t pointer);
// The font number of the 60-byte font description at `offset` of the object.
WORD FontNumberAt(std::span<const BYTE> object, std::size_t offset);
// The text box's lines in one language: the highest non-empty line number,
// then each line up to it with a length byte. Lines are extracted into the
// panel's 181-byte buffer, in which a line of more than 180 characters
// leaves nothing: it is written empty.
std::vector<BYTE> LanguageLines(const sPROJECT& project, std::span<const BYTE> object, int language);
// A text box's text blocks from `end`, one per project language, each kept
// in one page; the far pointer of language i goes to `pointers` + 3i.
void WriteLanguageLines(const sPROJECT& project, std::span<const BYTE> object, Image& image, DWORD pointers,
                        DWORD& end);

// Character-cell panels (directory version 3) write trend buffers, trend
// windows and meters as the graphic panels do, but leave head bytes 1-7 at 0,
// place the box by its cells and end with their own extension block.
struct CellRecordForm {
    std::array<WORD, 4> box{};  // x, y, width, height in pixels
    BYTE byte22 = 0;
    std::vector<BYTE> extension;
};
// Kinds 7, 8 and 9; false for any other kind.
bool WriteCellTrendOrMeter(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end,
                           const CellRecordForm& form);

// The writers by family; false for a kind they have no layout for.
bool WriteTouchRecordV4(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end);
bool WriteFieldObjectV4(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end);

}  // namespace objectv4
}  // namespace saveget
