// Where the page-object records of graphic panels (object section version 4)
// and of character-cell panels (version 3) keep what they carry, and where it
// lives in the project's packed object record: the one table that the record
// writers and the uploads both read, so that a byte written at one place is
// read back from the same place.
#pragma once

#include <array>
#include <cstddef>

#include "sMETERREC.h"
#include "sOBHDR.h"
#include "sTOUCHREC.h"
#include "sTRENDBUFREC.h"
#include "sTRENDWNDREC.h"
#include "win32/types.h"

namespace saveget::recordlayout {

// A record offset and the object offset it carries.
struct Carried {
    DWORD record;
    std::size_t object;
};

// The packed object record (the 172-byte object header and what follows).
namespace object {
inline constexpr std::size_t kKind = 0;
inline constexpr std::size_t kVariant = 1;
inline constexpr std::size_t kStyle = 2;
inline constexpr std::size_t kHeaderFlags = 3;
inline constexpr std::size_t kHeaderWord = 4;  // 5: the TrueType header, whose descriptor carries the bound bits
inline constexpr std::size_t kNumber = 6;
inline constexpr std::size_t kBox = 10;  // four i32: column, row, width, height
inline constexpr std::size_t kLayer = 26;
inline constexpr std::size_t kOwnerGroup = 28;
inline constexpr std::size_t kDescriptorBytes = 30;  // 14 bytes
inline constexpr std::size_t kAttribute = 33;
inline constexpr std::size_t kColour = 35;
inline constexpr std::size_t kFieldLink = 44;
inline constexpr std::size_t kBindingColour = 48;
inline constexpr std::size_t kBindingFlags = 52;  // bit 0 bound, bit 1 to a panel variable
inline constexpr std::size_t kBoundField = 53;
inline constexpr std::size_t kFaceName = 164;  // pointer; also the bound variable's name
inline constexpr std::size_t kFaceValue = 168;
inline constexpr std::size_t kFont = 200;  // 60-byte LOGFONT
inline constexpr std::size_t kLabel = 260;  // pointer
inline constexpr std::size_t kFlagWord = 268;
inline constexpr std::size_t kKindWord = 272;  // the kinds' own use
inline constexpr std::size_t kTextBackground = 274;
}  // namespace object

// Bytes 0-22 that every record begins with.
namespace head {
inline constexpr DWORD kType = 0;
inline constexpr DWORD kVariant = 1;
inline constexpr Carried kStyle{2, object::kStyle};
inline constexpr Carried kNumber{3, object::kNumber};  // u32
inline constexpr Carried kHeaderFlags{7, object::kHeaderFlags};
inline constexpr DWORD kDescriptor = 11;  // far pointer of the descriptor or the extension
inline constexpr Carried kBox{14, object::kBox};  // four u16 from the four i32
inline constexpr DWORD kLinkedBox = 17;  // kind 32 keeps its box three bytes further on
inline constexpr Carried kColour{22, object::kColour};
inline constexpr DWORD kAttribute = 23;
inline constexpr DWORD kSize = 23;
}  // namespace head

// `ObjectDescriptor`: 25 bytes, 32 + the face name with the TrueType header.
namespace descriptor {
inline constexpr Carried kHeader{0, object::kHeaderWord};  // the low byte
inline constexpr Carried kKind{1, object::kKind};          // u16
inline constexpr Carried kVariant{3, object::kVariant};
inline constexpr Carried kLayer{5, object::kLayer};
inline constexpr Carried kOwnerGroup{7, object::kOwnerGroup};
inline constexpr Carried kBytes{9, object::kDescriptorBytes};
inline constexpr DWORD kByteCount = 14;
inline constexpr Carried kFieldLink{23, object::kFieldLink};  // u16 into the object's u32
inline constexpr DWORD kFixed = 25;
inline constexpr Carried kFaceFlags{25, object::kBindingFlags};  // bits 0-1
inline constexpr DWORD kFaceLength = 26;
inline constexpr Carried kFaceValue{28, object::kFaceValue};
inline constexpr Carried kFaceName{32, object::kFaceName};
inline constexpr DWORD kTrueTypeFixed = 32;
inline constexpr BYTE kTrueTypeHeader = 5;
}  // namespace descriptor

// `TouchExtension`: the descriptor, then these, then the kind's trailer.
namespace extension {
inline constexpr Carried kFont{0, object::kFont};  // u16 font number
inline constexpr Carried kFlag{2, object::kFlagWord};  // 255: the fixed-font label 0x4000
inline constexpr Carried kKindWord{3, object::kKindWord};
inline constexpr Carried kTextBackground{5, object::kTextBackground};
inline constexpr DWORD kLabelLength = 7;
inline constexpr Carried kLabel{9, object::kLabel};
inline constexpr DWORD kFixed = 9;
}  // namespace extension

// The touch cells: their record types, the object pointers of the 8-byte
// picture names of their trailers in trailer order, and what the writers
// and the upload both place.
namespace touchcell {
inline constexpr BYTE kGraphicVariant = 1, kPlainVariant = 2, kPairedVariant = 3;
inline constexpr DWORD kTrailerName = 8;
inline constexpr std::array<std::size_t, 2> kKeyNames = {303, 307};
inline constexpr std::array<std::size_t, 2> kPushNames = {414, 418};
inline constexpr std::array<std::size_t, 4> kIlluminatedNames = {537, 541, 545, 549};
inline constexpr std::array<std::size_t, 4> kSwitchNames = {757, 761, 765, 769};
inline constexpr std::array<std::size_t, 4> kLightNames = {424, 428, 432, 436};
inline constexpr std::array<std::size_t, 2> kCommandNames = {432, 436};
inline constexpr std::array<std::size_t, 4> kCommandPictureNames = {432, 436, 440, 444};
inline constexpr std::size_t kMeterName = 807;
// Keys (kinds 0 and 1, record type 1).
inline constexpr DWORD kKeyType = 1;
inline constexpr Carried kKeyCode{24, 293};
// Push buttons (kind 2, record type 4) and illuminated buttons (kind 3,
// record type 5): the state count, and the byte whose bit 0 is the object's
// attribute bit 3, by variant.
inline constexpr DWORD kPushType = 4, kIlluminatedType = 5;
inline constexpr Carried kStates{26, 289};
inline constexpr std::size_t kObjectPushField = 295;
inline constexpr std::array<std::size_t, 2> kObjectIlluminatedFields = {410, 299};  // in the reference table's order
inline constexpr DWORD kPushBit3 = 35, kPushPairedBit3 = 37;
inline constexpr DWORD kIlluminatedGraphicBit3 = 43, kIlluminatedPairedBit3 = 45, kIlluminatedPlainBit3 = 41;
// Switch buttons (kind 4, record type 7): up to four positions, each a
// record of its own behind the extension, with its label block.
inline constexpr DWORD kSwitchType = 7;
inline constexpr DWORD kMaxPositions = 4;
inline constexpr Carried kPositionCount{25, 289};
inline constexpr DWORD kPositions = 26;  // far pointer per position
inline constexpr DWORD kPositionGraphicFixed = 20, kPositionPlainFixed = 21;
inline constexpr DWORD kPositionGraphicCode = 17, kPositionPlainCode = 18;
inline constexpr std::size_t kObjectFirstCode = 311;
inline constexpr std::size_t kObjectPositionLabels = 291;  // pointer per position
inline constexpr std::size_t kObjectPositionValues = 805;  // u16 per position
inline constexpr std::size_t kObjectPositionFields = 313;  // 111-byte field per position
// Button lights (kind 5, record type 8): the two-state form, and the form of
// more states, whose count less one is at 34. Both forms have the one lamp
// reference, and take their status index from it.
inline constexpr DWORD kLightType = 8;
inline constexpr std::size_t kObjectLightStates = 289;  // u32
inline constexpr std::size_t kObjectLightField = 297;
inline constexpr DWORD kLightStates = 34;
inline constexpr DWORD kLightFirstState = 30;  // the states counted from it to kLightStates
inline constexpr std::size_t kObjectLightColours = 472;  // four u16, also the trailer's last 8 bytes
inline constexpr DWORD kLightColoursInTrailer = 32;
// Generic command buttons (kind 6): record type 1 without pictures, 2 with.
inline constexpr DWORD kCommandType = 1, kCommandPictureType = 2;
inline constexpr DWORD kCommandCode = 24;  // u16: the key code, + 0x100 or 0x200 by the mode
inline constexpr std::size_t kObjectCommandMode = 297, kObjectCommandKey = 299, kObjectCommandPictures = 301;
inline constexpr std::size_t kObjectCommandField = 305;  // with pictures
// Text boxes (kind 10, record type 9): one text block per language.
inline constexpr DWORD kTextBoxType = 9;
inline constexpr DWORD kTextBlocks = 28;  // far pointer per language
inline constexpr std::size_t kObjectLines = 299;  // kLineCount line pointers
inline constexpr int kLineCount = 54;
// Text and time boxes: the record's byte 22 comes back into the object's u16 at 297.
inline constexpr Carried kBoxColour{head::kColour.record, 297};
// Time boxes (kind 11, record type 14).
inline constexpr DWORD kTimeBoxType = 14;
inline constexpr Carried kTimeItems{27, 299};
inline constexpr Carried kTimeMode{28, 303};  // bit 7: the time comes from a controller field
inline constexpr DWORD kTimeSource = 30;      // the field's sequence number or the variable number
inline constexpr std::size_t kObjectTimeField = 305, kObjectTimeVariable = 416;
inline constexpr DWORD kTimeStatus = 32;
inline constexpr DWORD kTimeBoxFixed = 34;
}  // namespace touchcell

// The field and graphic objects that show a field of their page.
namespace fieldobject {
inline constexpr std::size_t kObjectColourA = 36, kObjectColourB = 37, kObjectColourC = 38;
inline constexpr std::size_t kObjectCellWidth = 31, kObjectCellHeight = 172;
// Kinds 23, 24, 29, 30 and 31: field displays.
inline constexpr DWORD kDisplayColours = 24;  // two bytes
inline constexpr DWORD kDisplayCells = 26;    // bits 0-3 width - 1, bits 4-7 height - 1
inline constexpr DWORD kDisplayField = 27;
inline constexpr DWORD kDisplayFixed = 30;
// Kind 25: dynamic graphics.
inline constexpr DWORD kDynamicForm = 8;  // 1: the colour byte at 27
inline constexpr DWORD kDynamicOffset = 9;
inline constexpr DWORD kDynamicField = 24;
inline constexpr DWORD kDynamicColour = 27;
inline constexpr DWORD kDynamicFixed = 28;
// Kind 26: attribute objects.
inline constexpr DWORD kAttributeColours = 25;
inline constexpr DWORD kAttributeField = 27;
inline constexpr Carried kAttributeShown{30, 172};
inline constexpr DWORD kAttributeEntries = 32;  // u32 each, from object 174
inline constexpr std::size_t kObjectAttributeEntries = 174;
inline constexpr DWORD kAttributeFixed = 32;
// Kind 27: bar graphs.
inline constexpr DWORD kBarColours = 24;
inline constexpr DWORD kBarField = 26;
inline constexpr DWORD kBarFixed = 29;
// Kind 28.
inline constexpr DWORD kKind28Colours = 25;
inline constexpr DWORD kKind28Field = 27;
inline constexpr DWORD kKind28Fixed = 32;
// Kind 32: its entries' table and its box three bytes on.
inline constexpr DWORD kLinkedTable = 14;  // far pointer of the u16 entry count
inline constexpr Carried kLinkedCount{25, 172};
inline constexpr DWORD kLinkedFixed = 27;  // + 3 per entry
// Kind 33: two short texts.
inline constexpr Carried kFirstText{22, 176};   // far pointer; the object's text pointer
inline constexpr Carried kSecondText{25, 172};
inline constexpr DWORD kTextsFixed = 28;
}  // namespace fieldobject

// Kind 36: the u16 values and the internal variable numbers it keeps, each
// with the object offset of the value or of the variable's name pointer.
namespace kind36 {
inline constexpr Carried kCount{25, 172};
inline constexpr Carried kMode{29, 174};
inline constexpr std::array<Carried, 4> kWords = {{{32, 179}, {36, 181}, {40, 175}, {44, 177}}};
inline constexpr Carried kByte48{48, 183};
inline constexpr Carried kByte51{51, 184};
// Written whatever the mode.
inline constexpr std::array<Carried, 10> kVariables = {
    {{27, 185}, {30, 189}, {34, 201}, {38, 205}, {42, 193}, {46, 197}, {54, 217}, {56, 221}, {58, 225}, {60, 229}}};
// Written unless the mode is 3.
inline constexpr std::array<Carried, 2> kModeVariables = {{{49, 209}, {52, 213}}};
inline constexpr DWORD kFixed = 62;
}  // namespace kind36

// Kinds 38 and 39, the TrueType message texts and entry lists.
namespace message {
inline constexpr DWORD kFlags = 22;
inline constexpr DWORD kCellWidth = 23;
inline constexpr DWORD kAttribute = 24;
inline constexpr Carried kColourA{25, 238};
inline constexpr Carried kColourB{29, 242};
inline constexpr DWORD kGraphicsFile = 33;
inline constexpr DWORD kValues = 36;  // far pointer of the 15 u32 from object 174
inline constexpr std::size_t kObjectValues = 174;
inline constexpr DWORD kValueCount = 15;
inline constexpr DWORD kField = 39;
inline constexpr std::size_t kObjectFlags = 234;
inline constexpr std::size_t kObjectCount = 246;
inline constexpr std::size_t kObjectEntries = 250;
// Kind 38: the count and the entries after the values.
inline constexpr DWORD kEntryList = 42;  // far pointer of the count
inline constexpr DWORD kFirstValue = 45;
inline constexpr DWORD kEntryCount = 105;
inline constexpr DWORD kEntries = 109;
// Kind 39: the list count and one far pointer per list.
inline constexpr DWORD kListCount = 42;
inline constexpr DWORD kLists = 46;
inline constexpr DWORD kListDescriptor = 10;  // {u32 count, u32 global block} at the object's pointer
}  // namespace message

// Kind 37, the TrueType text of graphic panels: the fixed part, a far
// pointer per language to its text (u16 length, the characters), then the
// 60-byte font that kFont points to.
namespace truetypetext {
inline constexpr BYTE kType = 37;
inline constexpr Carried kFlags{22, 295};  // bit 0 from object byte 32, bit 1 from the object's
inline constexpr std::size_t kObjectFlagBit0 = 32;
inline constexpr DWORD kCellWidth = 23, kAttribute = 24;
inline constexpr Carried kColourA{25, 575}, kColourB{29, 579};
inline constexpr DWORD kGraphicsFile = 33;
inline constexpr Carried kFont{36, 515};
inline constexpr Carried kPicture{39, 281};  // the object's u16 into the record's u32
inline constexpr Carried kTexts{43, 583};    // far pointer per language; object pointer per language
inline constexpr DWORD kFontSize = 60;
inline constexpr DWORD kFixed = kTexts.record + kFontSize;  // and 3 per language
static_assert(kColourB.record + 4 == kGraphicsFile && kPicture.record + 4 == kTexts.record);
}  // namespace truetypetext

// Kind 7, the trend buffer (record type 12), on both kinds of panel.
namespace trendbuffer {
inline constexpr DWORD kType = 12;
inline constexpr Carried kIdentifier{3, 293};  // u32
inline constexpr DWORD kBlockSize = 8;
inline constexpr DWORD kNameTableOffset = 9;  // in-page offset of the name table pointer
inline constexpr Carried kFlags{14, 297};
inline constexpr DWORD kStateValue = 16;  // a sequence number, a variable number or the object u16 at 299
inline constexpr std::size_t kObjectValue = 299;
// The fields and panel variables behind the values at 16, 20, 22 and 24, by
// the flags: the buffer's field with bit 1 or 11 (twice in the reference
// table with both), the variable at 20 unless bit 11; with bit 0 the value
// at 16, with bit 2 the one at 22, with bits 4 and 5 the one at 24, each a
// field by bit 12, 8 or 9, else a variable.
// The sampled value (at 20), the event (16), the stop (22) and the clear
// variable (24), each a controller reference or a panel variable's name.
inline constexpr std::size_t kObjectSampledField = 319, kObjectSampledVariable = 1019;
inline constexpr std::size_t kObjectEventField = 775, kObjectEventVariable = 1023;
inline constexpr std::size_t kObjectStopField = 652, kObjectStopVariable = 771;
inline constexpr std::size_t kObjectClearField = 541, kObjectClearVariable = 767;
// The record's second reference: kept and converted with the others, but
// edited by no page and behind none of the numbers above, so no walk takes it.
inline constexpr std::size_t kObjectSecondField = 430;
// The buffer's size in samples: the u32 at object 301, its low half at 18
// (10 for the project's 0) and the whole of it at 50.
inline constexpr DWORD kSamplesShown = 18;
inline constexpr std::size_t kObjectSamples = 301;
inline constexpr DWORD kSampledSource = 20;
inline constexpr DWORD kStopSource = 22, kClearSource = 24;
inline constexpr DWORD kStopSourceCopy = 26;  // the stop source again when the stop variable is a field
inline constexpr Carried kWord28{28, 305};
inline constexpr std::array<Carried, 3> kScaling = {{{30, 307}, {34, 311}, {38, 315}}};  // A1, A2, B
inline constexpr std::array<Carried, 3> kStartTime = {{{42, 1000}, {43, 999}, {44, 998}}};  // hours, minutes, seconds
inline constexpr DWORD kNameTable = 45;  // far pointer
inline constexpr Carried kWord48{48, 1007};
inline constexpr DWORD kSamples = 50;  // u32: the project's own value
inline constexpr DWORD kFixed = 54;
inline constexpr std::size_t kObjectName = 289;
// Not 0: a buffer that the other pages' trend windows do not find; the
// upload gives it the object's u16 at 272.
inline constexpr std::size_t kObjectOwnPage = 1011;
}  // namespace trendbuffer

// Kind 8, the trend window (record type 11), on both kinds of panel: the
// window record, one pointer and one 32-byte record per curve behind it, and
// the block its extension's trailer carries.
namespace trendwindow {
inline constexpr DWORD kType = 11;
inline constexpr DWORD kBlockSize = 8;  // 6 as written; older records: 0 or 3 (no cursor, or no cursor colours)
inline constexpr BYTE kWrittenBlockSize = 6;
inline constexpr DWORD kBlockOffset = 9;     // in-page offset of record offset kFixed
inline constexpr DWORD kColour = 22;         // object byte 35 on graphic panels, 436 on character-cell ones
inline constexpr DWORD kPlotArea = 23;       // four u16: x, y, width, height inside the border
inline constexpr std::size_t kObjectShares = 437;  // four u32 percentages of the box
inline constexpr std::size_t kObjectBorder = 453;
inline constexpr Carried kMode{31, 363};     // bits 0-2; bit 0: the sources are controller fields
inline constexpr std::size_t kObjectCellColour = 436;  // byte 22 on character-cell panels
inline constexpr std::size_t kObjectStart = 527;   // u32 seconds, shown as the date at kObjectDate
inline constexpr DWORD kStart = 32;
inline constexpr DWORD kSourceA = 36, kSourceB = 42;  // variable or sequence numbers
inline constexpr std::size_t kObjectVariableA = 757, kObjectVariableB = 761;
inline constexpr std::size_t kObjectFieldA = 535, kObjectFieldB = 646;
inline constexpr std::size_t kObjectNoSources = 767;
inline constexpr Carried kSpan{38, 531};     // u32 seconds, shown as the time at kObjectSpanTime
inline constexpr Carried kRefresh{44, 765};  // u16 seconds, shown as the time at kObjectRefreshTime
inline constexpr std::size_t kObjectDate = 772, kObjectSpanTime = 780, kObjectRefreshTime = 788;
inline constexpr Carried kBackground{46, 194};
// The window frame's width (object byte 365) in bits 0-4, and bit 0 of
// object byte 368, which the record gives no meaning, in bit 7.
inline constexpr DWORD kFrameWidthByte = 47;
inline constexpr std::size_t kObjectFrameWidth = 365, kObjectByte368 = 368;
inline constexpr Carried kFrameColour{48, 455};
inline constexpr DWORD kPicture = 49;
inline constexpr Carried kCurveCount{51, 820};
inline constexpr Carried kCursorVariable{52, 809};
inline constexpr Carried kCursorColour{54, 808};
inline constexpr Carried kXGridColour{55, 817};
inline constexpr Carried kXGridMarks{56, 819};  // with the object's u32 at kObjectXGridShown set
inline constexpr Carried kCursorByte57{57, 818};
inline constexpr std::size_t kObjectXGridShown = 813;
inline constexpr DWORD kFixed = 58;
inline constexpr DWORD kCurvePointer = 3, kCurveRecord = 32;  // per curve, pointers first
inline constexpr std::size_t kObjectCurves = 821;             // pointer of the curve array
inline constexpr std::size_t kCurveObjectSize = 400;
static_assert(kCursorByte57.record + 1 == kFixed);
static_assert(kPlotArea + 8 == kMode.record);

// A curve's record and what it carries of its 400-byte object.
inline constexpr Carried kCurveFlags{6, 4};  // bits 0-2; bit 0: the limits are controller fields
inline constexpr Carried kCurveBuffer{9, 16};
inline constexpr Carried kCurveColour{11, 18};
inline constexpr Carried kCurveStyle{12, 19};
inline constexpr Carried kCurveMarkColour{13, 24};
inline constexpr Carried kCurveMarks{14, 26};  // with the object's u32 at kCurveMarksShown set
inline constexpr std::size_t kCurveMarksShown = 20;
inline constexpr Carried kCurveByte15{15, 27};
inline constexpr Carried kCurveByte16{16, 25};
inline constexpr Carried kCurveLow{17, 28};
inline constexpr Carried kCurveHigh{23, 32};
inline constexpr Carried kCurveLowVariable{21, 388};
inline constexpr Carried kCurveHighVariable{27, 392};
inline constexpr std::size_t kCurveLowField = 166, kCurveHighField = 277;
inline constexpr DWORD kCurveFixedByte = 29;  // 2
inline constexpr Carried kCurveVariable{30, 396};
static_assert(kCurveVariable.record + 2 == kCurveRecord);

// The extension's trailer: three texts, the curve count and the curves'
// names, then the block.
inline constexpr std::array<std::size_t, 3> kObjectTexts = {296, 517, 522};
inline constexpr std::array<Carried, 16> kBlockBytes = {{{0, 289}, {1, 290}, {2, 300}, {3, 301}, {4, 302}, {7, 365},
                                                         {8, 366}, {9, 367}, {10, 368}, {13, 436}, {30, 453},
                                                         {31, 454}, {32, 455}, {33, 456}, {36, 521}, {37, 526}}};
inline constexpr Carried kBlockFont{5, 303};
inline constexpr Carried kBlockWord11{11, 369};
inline constexpr DWORD kBlockShares = 14;  // four u32 from kObjectShares
inline constexpr Carried kBlockLabelFont{34, 457};
inline constexpr DWORD kBlockRefresh = 38;  // u16 seconds of the time at kObjectRefreshTime
inline constexpr DWORD kBlockCurveCount = 40;
inline constexpr DWORD kBlockCurves = 41, kBlockCurveSize = 18;  // per curve two u16 of its object, 14 bytes free
inline constexpr Carried kBlockCurveFirst{0, 14}, kBlockCurveSecond{2, 16};
static_assert(kBlockShares + 16 == kBlockBytes[10].record);
static_assert(kBlockBytes[9].object == kObjectCellColour);

// What the character-cell extension carries of the block behind its head,
// in this order: the block's bytes and words, its fonts by number, the low
// halves of the shares, and the three texts in 41-byte fields where the
// single-language form carries them; then the curves.
enum class CellItem : BYTE { Byte, Word, Font, Share, Text };
struct CellStep {
    CellItem item;
    std::size_t object;
};
inline constexpr std::array<CellStep, 27> kCellExtension = {{
    {CellItem::Byte, 289},  {CellItem::Byte, 290},  {CellItem::Text, kObjectTexts[0]},
    {CellItem::Byte, 300},  {CellItem::Byte, 301},  {CellItem::Byte, 302},
    {CellItem::Font, kBlockFont.object},
    {CellItem::Byte, kObjectFrameWidth}, {CellItem::Byte, 366}, {CellItem::Byte, 367}, {CellItem::Byte, kObjectByte368},
    {CellItem::Word, kBlockWord11.object}, {CellItem::Byte, kObjectCellColour},
    {CellItem::Share, kObjectShares}, {CellItem::Share, kObjectShares + 4}, {CellItem::Share, kObjectShares + 8},
    {CellItem::Share, kObjectShares + 12},
    {CellItem::Byte, kObjectBorder}, {CellItem::Byte, 454}, {CellItem::Byte, kFrameColour.object},
    {CellItem::Byte, 456},
    {CellItem::Font, kBlockLabelFont.object}, {CellItem::Text, kObjectTexts[1]}, {CellItem::Byte, 521},
    {CellItem::Text, kObjectTexts[2]}, {CellItem::Byte, 526}, {CellItem::Word, kRefresh.object}}};
// Its bytes are the block's, in the block's order.
constexpr bool cellBytesFollowTheBlock() {
    std::size_t next = 0;
    for (const CellStep& step : kCellExtension) {
        if (step.item != CellItem::Byte) continue;
        if (next == kBlockBytes.size() || kBlockBytes[next].object != step.object) return false;
        ++next;
    }
    return next == kBlockBytes.size();
}
static_assert(cellBytesFollowTheBlock());
static_assert(kBlockRefresh + 2 == kBlockCurveCount);
}  // namespace trendwindow

// Kind 9, the meter instrument (record type 10), on both kinds of panel,
// and the trailer its extension carries.
namespace meter {
inline constexpr DWORD kType = 10;
inline constexpr DWORD kBlockSize = 8;  // the size of the block at kBlock; 0: a record without a stored scale
inline constexpr BYTE kWrittenBlockSize = 103;
inline constexpr DWORD kBlockOffset = 9;  // in-page offset of record offset kBlock
inline constexpr DWORD kColour = 22;      // object byte 35 on graphic panels, 295 on character-cell ones
inline constexpr std::size_t kObjectCellColour = 295;
inline constexpr Carried kStyleBytes{23, 300};  // three bytes
inline constexpr Carried kLow{26, 303};         // u32
inline constexpr Carried kHigh{30, 307};        // u32
inline constexpr DWORD kStartAngle = 34;        // from the object's angle, direction and rotation
inline constexpr std::size_t kObjectAngle = 311;
inline constexpr std::size_t kObjectRotation = 839;  // u32: 1 to 3 turn the base by 90 degrees each
inline constexpr Carried kSweep{36, 313};
inline constexpr DWORD kPicture = 38;
inline constexpr Carried kDirection{40, 315};  // the object's u32; 1 counts the angle the other way
inline constexpr DWORD kColours = 41;          // seven bytes
inline constexpr std::array<std::size_t, 7> kObjectColours = {483, 487, 489, 490, 491, 492, 493};
inline constexpr std::size_t kObjectCapabilityColour = 491;
inline constexpr DWORD kSource = 48;  // the variable number, else a sequence number
inline constexpr std::size_t kObjectVariable = 834;  // the variable's name pointer
inline constexpr Carried kStatus{50, 831};  // the record's status index, kept in the object
inline constexpr std::size_t kObjectField = 696;
inline constexpr DWORD kBlock = 52;
inline constexpr Carried kFromVariable{52, 833};  // u16 of the object's byte
inline constexpr Carried kScaleForm{54, 851};
inline constexpr Carried kScaleValues{55, 852};  // three u32
inline constexpr DWORD kScaleValueCount = 3;
inline constexpr DWORD kMarkCount = 10;
inline constexpr Carried kMarksA{67, 329};   // u32 each, object stride 4
inline constexpr Carried kMarksB{107, 369};  // u32 each, object stride 4
inline constexpr Carried kLowEnd{147, 843};
inline constexpr Carried kHighEnd{151, 847};
inline constexpr DWORD kFixed = 155;
inline constexpr std::size_t kObjectDefault = 838;  // 5 until the extension gives its own byte 296
static_assert(kBlock + kWrittenBlockSize == kFixed);
static_assert(kScaleValues.record + 4 * kScaleValueCount == kMarksA.record);
static_assert(kMarksA.record + 4 * kMarkCount == kMarksB.record);
static_assert(kMarksB.record + 4 * kMarkCount == kLowEnd.record);
static_assert(kHighEnd.record + 4 == kFixed);
static_assert(kColours + kObjectColours.size() == kSource);

// The trailer of its extension.
inline constexpr std::array<std::size_t, 10> kTrailerBytes = {289, 290, 296, 319, 320, 321, 325, 326, 327, 328};
inline constexpr std::size_t kObjectWideTrailerByte = 321;  // a u32 in the object
inline constexpr DWORD kTrailerMarksA = 10, kTrailerMarksB = 30;  // u16 each, sign-extended into the marks
inline constexpr Carried kTrailerMarkBytes{50, 409};
inline constexpr Carried kTrailerLabelBytes{60, 419};  // count, size, decimals, colour
inline constexpr Carried kTrailerLabelFont{64, 423};   // font number
inline constexpr Carried kTrailerCaptionCount{66, 494};
inline constexpr DWORD kCaptionCount = 3;
inline constexpr Carried kTrailerCaptionX{67, 495};
inline constexpr Carried kTrailerCaptionY{70, 498};
inline constexpr Carried kTrailerCaptionColours{73, 681};
inline constexpr Carried kTrailerCaptionFonts{76, 501};  // font numbers, object stride 60
inline constexpr std::size_t kCaptionFontStride = 60;
inline constexpr DWORD kTrailerName = 82;  // 8 bytes, from the name at touchcell::kMeterName
inline constexpr DWORD kTrailerTexts = 90;  // three texts with a length word
inline constexpr std::array<std::size_t, 3> kObjectTexts = {684, 688, 692};
inline constexpr DWORD kTrailerFixed = 90;
static_assert(kTrailerBytes.size() == kTrailerMarksA);
static_assert(kTrailerMarksA + 2 * kMarkCount == kTrailerMarksB);
static_assert(kTrailerMarksB + 2 * kMarkCount == kTrailerMarkBytes.record);
static_assert(kTrailerMarkBytes.record + kMarkCount == kTrailerLabelBytes.record);
static_assert(kTrailerLabelBytes.record + 4 == kTrailerLabelFont.record);
static_assert(kTrailerCaptionColours.record + kCaptionCount == kTrailerCaptionFonts.record);
static_assert(kTrailerCaptionFonts.record + 2 * kCaptionCount == kTrailerName);
static_assert(kTrailerName + 8 == kTrailerTexts);
}  // namespace meter

// --- character-cell panels (object section version 3) -----------------------

// The touch record's own fields that the character-cell records carry where
// graphic panels take the object header's (the fields from 289 on, the
// label, font and flag word are the same on both kinds of panel).
namespace cellobject {
inline constexpr std::size_t kStyle = 173;
inline constexpr std::size_t kRevision = 174;  // 3 and up: the switch values and light colours are the object's own
inline constexpr std::size_t kBox = 176;       // four i32: column, row, width, height in cells
inline constexpr std::size_t kCellColour = 192;
inline constexpr std::size_t kPressedColour = 194, kReleasedColour = 196;
inline constexpr std::size_t kTextColour = 264, kTextBackground = 266;
inline constexpr std::size_t kTextByte = 270;
inline constexpr std::size_t kTransparency = object::kTextBackground;  // 2: a transparent box
inline constexpr WORD kTransparent = 2;
inline constexpr std::size_t kAttribute = 276;  // bits 0-2 the attribute, bit 3 the second state's flag
// Trend windows and meters keep the panel's character cell in pixels.
inline constexpr std::size_t kCellWidth = 289, kCellHeight = 290;
static_assert(meter::kTrailerBytes[0] == kCellWidth && meter::kTrailerBytes[1] == kCellHeight);
static_assert(trendwindow::kBlockBytes[0].object == kCellWidth && trendwindow::kBlockBytes[1].object == kCellHeight);
// The u16 the extension carries in order behind the flag byte.
inline constexpr std::array<std::size_t, 6> kColourWords = {kCellColour, kPressedColour, kReleasedColour, 198,
                                                            object::kKindWord, object::kTextBackground};
// The character-cell writer takes each trailer name from the object pointer
// this far above the one the graphic panels' writer and both uploads use.
inline constexpr std::size_t kKeyNamesAbove = 8, kButtonNamesAbove = 16;
template <std::size_t N>
constexpr std::array<std::size_t, N> above(const std::array<std::size_t, N>& names, std::size_t by) {
    std::array<std::size_t, N> shifted{};
    for (std::size_t i = 0; i < N; ++i) shifted[i] = names[i] + by;
    return shifted;
}
static_assert(kCellColour == kBox + 16);
}  // namespace cellobject

// `TouchExtensionV3`, the extension block of every character-cell record, in
// its single-language form (a 41-byte label) and its multi-language form
// (the label with a length word, the kind's texts in front of the kind).
namespace cellextension {
inline constexpr Carried kRevision{0, cellobject::kRevision};
inline constexpr DWORD kLabelField = 41;  // zero-padded, at most 41 characters
// Single-language form.
inline constexpr DWORD kKind = 1;  // u16
inline constexpr Carried kStyle{3, cellobject::kStyle};
inline constexpr Carried kHeaderFlags{4, object::kHeaderFlags};
inline constexpr DWORD kLabel = 5;
inline constexpr DWORD kSingleLook = kLabel + kLabelField;
// Multi-language form: the label's length word at 1, the label, the kind's
// texts, then the kind, the style and the header flags.
inline constexpr DWORD kLabelLength = 1;
inline constexpr DWORD kKindStyleFlags = 4;
// Both forms then carry the look: the font number, the text colours, the
// flag byte (255: the fixed-font label 0x4000), the text byte and the colour words.
inline constexpr DWORD kLookFont = 0, kLookTextColours = 2, kLookFlag = 6, kLookTextByte = 7, kLookColourWords = 8;
inline constexpr DWORD kLook = kLookColourWords + 2 * cellobject::kColourWords.size();
inline constexpr DWORD kSingleFixed = kSingleLook + kLook;
inline constexpr DWORD kMultiFixed = 1 + 2 + kKindStyleFlags + kLook;  // and the label
inline constexpr DWORD kTrailerName = 8;
static_assert(kSingleFixed == 66 && kMultiFixed == 27);
static_assert(kHeaderFlags.record + 1 == kLabel);
}  // namespace cellextension

// The touch-cell records of character-cell panels: a head of 10 bytes with
// the cell box for keys, buttons, lights and switches, the pixel box of the
// graphic panels' head for text and time boxes and the kind 12 object.
namespace cellrecord {
inline constexpr DWORD kType = 0, kVariant = 1;
inline constexpr BYTE kGraphicVariant = 1, kPlainVariant = 2;
inline constexpr DWORD kExtension = 3;  // far pointer; the next record when there is no extension
inline constexpr DWORD kCells = 6;      // column, row, width, height
inline constexpr DWORD kAttribute = 10;
inline constexpr DWORD kHeadSize = 11;
inline constexpr WORD kNoValue = 0xFFFF;
// Record types from which the extension's pointer lies in the pixel head.
inline constexpr BYTE kFirstPixelHeadType = 9;
// Keys (kinds 0 and 1): the key code, then the pictures or the colours.
inline constexpr DWORD kKeyType = 1, kKeyFixed = 20;
inline constexpr Carried kKeyCode{11, touchcell::kKeyCode.object};
inline constexpr DWORD kKeyLook = 13;
inline constexpr auto kKeyNames = cellobject::above(touchcell::kKeyNames, cellobject::kKeyNamesAbove);
// Push buttons (kind 2).
inline constexpr DWORD kPushType = touchcell::kPushType, kPushFixed = 25;
inline constexpr DWORD kButtonValue = 11;  // kNoValue
inline constexpr Carried kStates{13, touchcell::kStates.object};
inline constexpr DWORD kButtonSequence = 14, kButtonStatus = 16;
inline constexpr DWORD kPushLook = 18, kPushBit3 = 22;
inline constexpr auto kPushNames = cellobject::above(touchcell::kPushNames, cellobject::kKeyNamesAbove);
// Illuminated buttons (kind 3): the second state's sequence and status index.
inline constexpr DWORD kIlluminatedType = touchcell::kIlluminatedType;
inline constexpr DWORD kIlluminatedSequence = 18, kIlluminatedStatus = 20, kIlluminatedLook = 22;
inline constexpr DWORD kIlluminatedGraphicBit3 = 30, kIlluminatedPlainBit3 = 28;
inline constexpr DWORD kIlluminatedGraphicFixed = 33, kIlluminatedPlainFixed = 31;
inline constexpr auto kIlluminatedNames =
    cellobject::above(touchcell::kIlluminatedNames, cellobject::kButtonNamesAbove);
// Switch buttons (kind 4): the first position's status index, the count and
// a far pointer per position; each position's record behind the extension.
inline constexpr DWORD kSwitchType = touchcell::kSwitchType;
inline constexpr DWORD kSwitchStatus = 10;
inline constexpr Carried kPositionCount{12, touchcell::kPositionCount.object};
inline constexpr DWORD kPositions = 13;
inline constexpr auto kSwitchNames = cellobject::above(touchcell::kSwitchNames, cellobject::kButtonNamesAbove);
// A position record: its label block's far pointer, its cells, the
// sequence number, then the picture (graphic) or the colour and the picture.
inline constexpr DWORD kPositionLabel = 0, kPositionCells = 3, kPositionValue = 7, kPositionSequence = 9;
inline constexpr DWORD kPositionLook = 11;
inline constexpr DWORD kPositionGraphicCode = 13, kPositionPlainCode = 14;
inline constexpr DWORD kPositionGraphicFixed = 16, kPositionPlainFixed = 17;
// Button lights (kind 5): the two-state form (type 8) and the form of more
// states (type 2), whose first and last state numbers are at 17 and 21.
inline constexpr DWORD kLightType = touchcell::kLightType, kLightStatesType = 2;
inline constexpr DWORD kLightSequence = 10, kLightStatus = 12, kLightLook = 14, kLightFixed = 21;
inline constexpr DWORD kLightsValue = 11, kLightsSequence = 13, kLightsStatus = 15;
inline constexpr DWORD kLightsFirstState = 17, kLightsLastState = 21, kLightsStates = 25, kLightsStateSize = 4;
inline constexpr auto kLightNames = cellobject::above(touchcell::kLightNames, cellobject::kButtonNamesAbove);
inline constexpr DWORD kLightColourBytes = 8;  // the object's bytes at touchcell::kObjectLightColours, behind the names
// Generic command buttons (kind 6): type 1 without pictures, 2 with.
inline constexpr DWORD kCommandType = touchcell::kCommandType, kCommandPictureType = touchcell::kCommandPictureType;
inline constexpr DWORD kCommandCode = 11;
inline constexpr DWORD kCommandLook = 13, kCommandFixed = 20;
inline constexpr DWORD kCommandSequence = 13, kCommandStatus = 15, kCommandPictureCount = 21, kCommandPictures = 25;
inline constexpr DWORD kCommandPictureFixed = 33;
inline constexpr auto kCommandNames = cellobject::above(touchcell::kCommandPictureNames, cellobject::kButtonNamesAbove);
// Text boxes (kind 10), time boxes (kind 11) and the kind 12 object: the
// graphic panels' head with these bytes of the object.
inline constexpr Carried kBoxByte2{head::kStyle.record, 289};
inline constexpr Carried kBoxWord3{head::kNumber.record, 291};  // u32
inline constexpr Carried kBoxByte7{head::kHeaderFlags.record, 295};
inline constexpr DWORD kBoxPixels = head::kBox.record;
inline constexpr DWORD kBoxBackground = head::kColour.record;
inline constexpr Carried kBoxAttribute{23, cellobject::kAttribute};
inline constexpr DWORD kBoxTextColours = 24;  // swapped by the display settings' flag
inline constexpr Carried kBoxCellColour{26, cellobject::kCellColour};
inline constexpr DWORD kBoxFixed = 28;
inline constexpr DWORD kTextBoxType = touchcell::kTextBoxType;
inline constexpr DWORD kTextByte = 27;  // the object's text byte less one
inline constexpr DWORD kTextBlocks = touchcell::kTextBlocks;  // far pointer per language
inline constexpr DWORD kTimeBoxType = touchcell::kTimeBoxType;
inline constexpr Carried kTimeItems{27, touchcell::kTimeItems.object};
inline constexpr Carried kTimeMode{28, touchcell::kTimeMode.object};
inline constexpr DWORD kTimeSource = 30, kTimeStatus = 32, kTimeBoxFixed = 34;
inline constexpr DWORD kKind12Type = 13;
inline constexpr Carried kKind12Picture{26, 299};  // the picture by the name at the object pointer
// Byte 22 of the kind 12 object; the upload takes every box's byte 22 back there.
inline constexpr Carried kBoxColour = touchcell::kBoxColour;
static_assert(kTextBlocks == kBoxFixed && kTimeSource + 2 == kTimeStatus && kTimeStatus + 2 == kTimeBoxFixed);
static_assert(kPushBit3 + 3 == kPushFixed && kIlluminatedPlainBit3 + 3 == kIlluminatedPlainFixed);
static_assert(kIlluminatedLook + 8 == kIlluminatedGraphicBit3);
static_assert(kCommandPictures + 8 == kCommandPictureFixed && kCommandLook + 7 == kCommandFixed);
static_assert(kKeyLook + 7 == kKeyFixed && kLightLook + 7 == kLightFixed);
static_assert(kPositionGraphicCode + 3 == kPositionGraphicFixed && kPositionPlainCode + 3 == kPositionPlainFixed);
static_assert(kKeyNames[0] == 311 && kPushNames[0] == 422 && kIlluminatedNames[0] == 553);
static_assert(kSwitchNames[0] == 773 && kLightNames[0] == 440 && kCommandNames[0] == 448);
static_assert(kBoxCellColour.record + 2 == kBoxFixed && kBoxTextColours + 2 == kBoxCellColour.record);
}  // namespace cellrecord

// Where the records of the model name these fields, they agree.
static_assert(object::kHeaderFlags == offsetof(sOBHDR, flags) && object::kLayer == offsetof(sOBHDR, layer) &&
              object::kOwnerGroup == offsetof(sOBHDR, ownerGroup) && object::kColour == offsetof(sOBHDR, colour5Index));
static_assert(object::kFont == offsetof(sTOUCHREC, logFont) && object::kLabel == offsetof(sTOUCHREC, text) &&
              object::kFlagWord == offsetof(sTOUCHREC, verticalAlign) &&
              object::kKindWord == offsetof(sTOUCHREC, word272) &&
              object::kTextBackground == offsetof(sTOUCHREC, textBackground));
static_assert(cellobject::kStyle == offsetof(sTOUCHREC, style) &&
              cellobject::kRevision == offsetof(sTOUCHREC, revision) &&
              cellobject::kBox == offsetof(sTOUCHREC, column) &&
              cellobject::kAttribute == offsetof(sTOUCHREC, attributes));
static_assert(trendbuffer::kIdentifier.object == offsetof(sTRENDBUFREC, id) &&
              trendbuffer::kFlags.object == offsetof(sTRENDBUFREC, flags) &&
              trendbuffer::kObjectName == offsetof(sTRENDBUFREC, name) &&
              trendbuffer::kObjectOwnPage == offsetof(sTRENDBUFREC, page));
static_assert(trendbuffer::kObjectSampledField == offsetof(sTRENDBUFREC, sampled) &&
              trendbuffer::kObjectSecondField == offsetof(sTRENDBUFREC, second) &&
              trendbuffer::kObjectClearField == offsetof(sTRENDBUFREC, clear) &&
              trendbuffer::kObjectStopField == offsetof(sTRENDBUFREC, stop) &&
              trendbuffer::kObjectEventField == offsetof(sTRENDBUFREC, event));
static_assert(trendbuffer::kObjectSampledVariable == offsetof(sTRENDBUFREC, sampledName) &&
              trendbuffer::kObjectClearVariable == offsetof(sTRENDBUFREC, clearName) &&
              trendbuffer::kObjectStopVariable == offsetof(sTRENDBUFREC, stopName) &&
              trendbuffer::kObjectEventVariable == offsetof(sTRENDBUFREC, eventName));
static_assert(trendbuffer::kScaling[0].object == offsetof(sTRENDBUFREC, a1) &&
              trendbuffer::kScaling[1].object == offsetof(sTRENDBUFREC, a2) &&
              trendbuffer::kScaling[2].object == offsetof(sTRENDBUFREC, b));
static_assert(trendbuffer::kStartTime[0].object == offsetof(sTRENDBUFREC, startHours) &&
              trendbuffer::kStartTime[1].object == offsetof(sTRENDBUFREC, startMinutes) &&
              trendbuffer::kStartTime[2].object == offsetof(sTRENDBUFREC, startSeconds));
static_assert(trendwindow::kCursorColour.object == offsetof(sTRENDWNDREC, xCursorColour) &&
              trendwindow::kCursorVariable.object == offsetof(sTRENDWNDREC, xCursorName) &&
              trendwindow::kObjectXGridShown == offsetof(sTRENDWNDREC, xGrid) &&
              trendwindow::kXGridColour.object == offsetof(sTRENDWNDREC, xGridColour) &&
              trendwindow::kXGridMarks.object == offsetof(sTRENDWNDREC, xGridMarks) &&
              trendwindow::kCurveCount.object == offsetof(sTRENDWNDREC, curveCount) &&
              trendwindow::kObjectCurves == offsetof(sTRENDWNDREC, curves));
static_assert(trendwindow::kCurveStyle.object == offsetof(sTRENDCURVEREC, style) &&
              trendwindow::kCurveMarksShown == offsetof(sTRENDCURVEREC, yGrid) &&
              trendwindow::kCurveMarkColour.object == offsetof(sTRENDCURVEREC, yGridColour) &&
              trendwindow::kCurveMarks.object == offsetof(sTRENDCURVEREC, yGridMarks) &&
              trendwindow::kCurveObjectSize == sizeof(sTRENDCURVEREC));
static_assert(meter::kObjectField == offsetof(sMETERREC, value) &&
              meter::kObjectVariable == offsetof(sMETERREC, variableName) &&
              meter::kStatus.object == offsetof(sMETERREC, statusIndex) &&
              meter::kFromVariable.object == offsetof(sMETERREC, valueSource) &&
              meter::kObjectRotation == offsetof(sMETERREC, origin));
static_assert(meter::kTrailerLabelBytes.object == offsetof(sMETERREC, labelCount) &&
              meter::kTrailerLabelFont.object == offsetof(sMETERREC, labelFont) &&
              meter::kTrailerCaptionCount.object == offsetof(sMETERREC, captionCount) &&
              meter::kTrailerCaptionX.object == offsetof(sMETERREC, captionX) &&
              meter::kTrailerCaptionY.object == offsetof(sMETERREC, captionY) &&
              meter::kTrailerCaptionColours.object == offsetof(sMETERREC, captionColours) &&
              meter::kTrailerCaptionFonts.object == offsetof(sMETERREC, captionFonts) &&
              meter::kCaptionFontStride == METER_LOGFONT_SIZE && meter::kCaptionCount == METER_CAPTIONS);
static_assert(touchcell::kMeterName == offsetof(sMETERREC, pictureNames) &&
              meter::kObjectTexts[0] == offsetof(sMETERREC, captions));

}  // namespace saveget::recordlayout
