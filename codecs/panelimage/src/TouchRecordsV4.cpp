// The touch-cell records of graphic panels: keys, buttons, switches, lights,
// trend buffers and windows, meters, text and time boxes and the kind 13
// object.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "CodecSupport.h"
#include "DriverBinding.h"
#include "FontTable.h"
#include "ObjectDirectory.h"
#include "ObjectRecordLayout.h"
#include "ObjectRecordsV4.h"
#include "ObjectSection.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "TouchRecordsV3.h"
#include "TouchReferences.h"
#include "LightMLStringApi.h"
#include "win32/memory.h"

namespace saveget {
namespace objectv4 {
namespace {

// Offset of the byte in the panel information whose bit 1 makes variantOf choose the graphic form
// for styles that do not settle it themselves.
constexpr std::size_t kPanelInfoGraphicCells = 125;
constexpr DWORD kTrailerNameSize = 8;
constexpr std::size_t kCurveSize = recordlayout::trendwindow::kCurveObjectSize;

// The numbers are written as they are into byte 1 of key, button, switch and light records, so
// they belong to the record format and cannot be renumbered. Trend and meter records put 0 there,
// and the text and time boxes store a different value in that byte.
enum Variant : BYTE { kGraphic = 1, kPlain = 2, kPlainPaired = 3 };

BYTE style(std::span<const BYTE> object) { return byteAt(object, 1); }

// The style byte decides first: 1, 2 and 4 to 8 are graphic on their own. Any other style, such as
// 3, is graphic only if the panel information says so, and otherwise byte 34 separates the two
// plain forms. Style 3 with the panel bit clear and byte 34 equal to 2 gives kPlainPaired; with
// byte 34 equal to 0 it gives kPlain.
Variant variantOf(std::span<const BYTE> object) {
    switch (style(object)) {
    case 1: case 2: case 4: case 5: case 6: case 7: case 8: return kGraphic;
    default: break;
    }
    // The pass may have no panel information; the null test then lets the choice fall through to
    // byte 34.
    const BYTE* panelInfo = CurrentPass().panelInfo;
    if (panelInfo && (panelInfo[kPanelInfoGraphicCells] & 0x02)) return kGraphic;
    return byteAt(object, 34) == 2 ? kPlainPaired : kPlain;
}

// A touch object's cell colour and its state colours (not the character-cell
// object's, which sit at 192-196).
constexpr std::size_t kTouchCellColour = 37, kTouchPressedColour = 41, kTouchReleasedColour = 40;

// The plain record's colour byte of the released or pressed state.
BYTE colourByte(std::span<const BYTE> object, bool pressed) {
    return CellColourByte(object, pressed, ObjectCounters().monochrome,
                          {kTouchCellColour, kTouchPressedColour, kTouchReleasedColour});
}

// Reduces the attribute byte's mask 0x08 to exactly 0 or 1, because callers store the result as a
// whole byte of the record.
BYTE bit3(std::span<const BYTE> object) { return (byteAt(object, recordlayout::object::kAttribute) & 0x08) ? 1 : 0; }

// Appends exactly eight bytes even for an empty name, so the names behind it keep their places in
// the trailer.
void appendName(std::vector<BYTE>& out, std::span<const BYTE> object, std::size_t pointer) {
    const auto name = TrailerName(object, pointer);
    out.insert(out.end(), name.begin(), name.end());
}

template <std::size_t N>
std::vector<BYTE> names(std::span<const BYTE> object, const std::array<std::size_t, N>& pointers) {
    // The order of the pointer array is the order of the names in the trailer, and N pointers
    // always give 8 * N bytes. Two pointers give 16 bytes, with the second name at byte 8.
    std::vector<BYTE> out;
    for (const std::size_t p : pointers) appendName(out, object, p);
    return out;
}

// Four bytes of the object, 0 past its end.
std::array<BYTE, 4> copied(std::span<const BYTE> object, std::size_t at) {
    return {byteAt(object, at), byteAt(object, at + 1), byteAt(object, at + 2), byteAt(object, at + 3)};
}

// The record: fixed part, then the extension; head bytes 11-13 point behind
// the fixed part, at the next record when there is no extension.
struct Record {
    // The put methods take offsets relative to r, while the pointer and page offset calls made
    // directly on the image need absolute positions. That is why callers add start or at
    // themselves in those calls but not in the puts.
    Image& image;
    DWORD r = 0;
    void put8(DWORD at, BYTE v) { image.put8(r + at, v); }
    void put16(DWORD at, WORD v) { image.put16(r + at, v); }
    void put32(DWORD at, DWORD v) { image.put32(r + at, v); }
    void bytes(DWORD at, std::span<const BYTE> b) {
        // An empty span may have a null data pointer, so nothing is passed on when there are no
        // bytes to write.
        if (!b.empty()) image.putBytes(r + at, b.data(), static_cast<DWORD>(b.size()));
    }
};

// `slack`: reserved bytes behind the extension that nothing writes.
Record placeRecord(Image& image, DWORD& start, DWORD& end, std::span<const BYTE> object, BYTE type, BYTE variant,
                   DWORD fixed, const std::vector<BYTE>& extension, DWORD slack = 0,
                   const CellRecordForm* cells = nullptr) {
    // Placing comes before any write, and the size must cover the fixed part, the extension and
    // the slack together. The record's base and its pointers are taken from start only afterwards,
    // because start and end are handed to Place by reference.
    Place(image, start, end, fixed + static_cast<DWORD>(extension.size()) + slack);
    Record rec{image, start};
    rec.put8(0, type);
    rec.put8(1, variant);
    // A character-cell object brings its own box and byte 22, since its position is not the pixel
    // box of a touch object. The four words go to bytes 14 to 21; without a cell form
    // WriteRecordHead fills the head from the object.
    if (cells) {
        for (DWORD k = 0; k < 4; ++k) rec.put16(14 + 2 * k, cells->box[k]);
        rec.put8(22, cells->byte22);
    } else {
        WriteRecordHead(image, start, object);
    }
    image.putFarPtr(start + 11, start + fixed);
    rec.bytes(fixed, extension);
    return rec;
}

// Object bytes 37, 40, 37, 41: the paired plain form's released and pressed colours.
void pairedColours(Record& rec, DWORD at, std::span<const BYTE> object) {
    rec.put8(at, byteAt(object, kTouchCellColour));
    rec.put8(at + 1, byteAt(object, kTouchReleasedColour));
    rec.put8(at + 2, byteAt(object, kTouchCellColour));
    rec.put8(at + 3, byteAt(object, kTouchPressedColour));
}

// Keys: function key (kind 0) and ASCII key (kind 1).
void writeKey(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end) {
    const Variant v = variantOf(object);
    // The paired form is two bytes longer because it holds four colour bytes and a picture, 6
    // bytes from offset 26. The graphic form has two pictures there and the plain form two colours
    // and a picture, 4 bytes each. The size must follow the variant, as the extension starts right
    // behind it.
    const DWORD fixed = v == kPlainPaired ? 35 : 33;
    using namespace recordlayout::touchcell;
    Record rec = placeRecord(image, start, end, object, kKeyType, v, fixed,
                             TouchExtension(project, object, names(object, kKeyNames)));
    rec.put8(23, AttributeByte(object, Bit4OfFlags(object)));
    rec.put16(kKeyCode.record, KeyCode(object));
    switch (v) {
    case kGraphic: rec.put16(26, PictureNumber(object, 0)); rec.put16(28, PictureNumber(object, 1)); break;
    case kPlainPaired: pairedColours(rec, 26, object); rec.put16(30, PictureNumber(object, 0)); break;
    case kPlain:
        rec.put8(26, colourByte(object, false));
        rec.put8(27, colourByte(object, true));
        rec.put16(28, PictureNumber(object, 0));
        break;
    }
}

// The variant part starts at byte 31, behind the sequence number and the status index, and has the
// same three shapes as in writeKey. The bit 3 byte comes after it, so the paired form, two bytes
// longer, needs its own offset for that byte.
void writePushButton(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end) {
    const Variant v = variantOf(object);
    const DWORD fixed = v == kPlainPaired ? 40 : 38;
    using namespace recordlayout::touchcell;
    Record rec = placeRecord(image, start, end, object, kPushType, v, fixed,
                             TouchExtension(project, object, names(object, kPushNames)));
    rec.put8(23, AttributeByte(object, Bit4OfFlags(object)));
    rec.put16(24, 0xFFFF);
    rec.put8(kStates.record, byteAt(object, kStates.object));
    // NextSequence takes no argument, so the number a field receives depends on when the call is
    // made. Moving this call ahead of or behind others would renumber fields in this record and in
    // those written later.
    rec.put16(27, NextSequence());
    rec.put16(29, StatusIndexAt(project, object, kObjectPushField));
    switch (v) {
    case kGraphic:
        rec.put16(31, PictureNumber(object, 0));
        rec.put16(33, PictureNumber(object, 1));
        rec.put8(kPushBit3, bit3(object));
        break;
    case kPlainPaired:
        pairedColours(rec, 31, object);
        rec.put16(35, PictureNumber(object, 0));
        rec.put8(kPushPairedBit3, bit3(object));
        break;
    case kPlain:
        rec.put8(31, colourByte(object, false));
        rec.put8(32, colourByte(object, true));
        rec.put16(33, PictureNumber(object, 0));
        rec.put8(kPushBit3, bit3(object));
        break;
    }
}

void writeIlluminatedButton(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end) {
    const Variant v = variantOf(object);
    // All three sizes share 38 bytes and differ in the part from offset 35: four pictures take 8
    // bytes (46), eight colours and a picture take 10 (48), four colours and a picture take 6
    // (44).
    const DWORD fixed = v == kGraphic ? 46 : v == kPlainPaired ? 48 : 44;
    using namespace recordlayout::touchcell;
    Record rec = placeRecord(image, start, end, object, kIlluminatedType, v, fixed,
                             TouchExtension(project, object, names(object, kIlluminatedNames)));
    rec.put8(23, AttributeByte(object, Bit4OfFlags(object)));
    rec.put16(24, 0xFFFF);
    rec.put8(kStates.record, byteAt(object, kStates.object));
    // The button has two pairs of sequence number and status index, one for each of its two
    // fields. They are drawn alternately, first pair before second, and the numbers depend on that
    // order.
    rec.put16(27, NextSequence());
    rec.put16(29, StatusIndexAt(project, object, kObjectIlluminatedFields[0]));
    rec.put16(31, NextSequence());
    rec.put16(33, StatusIndexAt(project, object, kObjectIlluminatedFields[1]));
    switch (v) {
    case kGraphic:
        for (DWORD k = 0; k < 4; ++k) rec.put16(35 + 2 * k, PictureNumber(object, k));
        rec.put8(kIlluminatedGraphicBit3, bit3(object));
        break;
    case kPlainPaired:
        pairedColours(rec, 35, object);
        // Even steps take the cell colour and odd steps the pressed colour, so bytes 39 to 42
        // become object bytes 37, 41, 37, 41. Together with the pair written just before, only the
        // first half shows the released colour.
        for (DWORD i = 0; i < 4; ++i) rec.put8(39 + i, byteAt(object, i % 2 == 0 ? kTouchCellColour : kTouchPressedColour));
        rec.put16(43, PictureNumber(object, 0));
        rec.put8(kIlluminatedPairedBit3, bit3(object));
        break;
    case kPlain: {
        // The four colour bytes are released, pressed, pressed, pressed on a colour panel. On a
        // monochrome panel the second one repeats the released byte instead, giving released,
        // released, pressed, pressed.
        const BYTE released = colourByte(object, false), pressed = colourByte(object, true);
        const bool mono = ObjectCounters().monochrome;
        rec.put8(35, released);
        rec.put8(36, mono ? released : pressed);
        rec.put8(37, pressed);
        rec.put8(38, pressed);
        rec.put16(39, PictureNumber(object, 0));
        rec.put8(kIlluminatedPlainBit3, bit3(object));
        break;
    }
    }
}

// A switch button has at most four positions: the object holds four
// references, labels, values and pictures.
constexpr DWORD kMaxSwitchPositions = recordlayout::touchcell::kMaxPositions;

std::vector<BYTE> switchLabelBlock(std::span<const BYTE> object, DWORD i) {
    // An empty block is a valid result: the position then has only its fixed part, and its label
    // pointer lands directly behind it. The size calculation and the writing both use the block
    // returned here, so they stay in step.
    if (!Uploadable()) return {};
    return SwitchLabelBlock(object, i, false);
}

// The record is laid out as the fixed part with one 3-byte pointer per position, then the
// extension, then each position followed by its label. It does not go through placeRecord because
// the positions have to be counted in the size that is placed.
void writeSwitch(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end) {
    using namespace recordlayout::touchcell;
    const Variant v = variantOf(object);
    // The clamped count is used for the pointer table, the labels, the loop and the stored count
    // alike. A count byte of 6 is treated as 4, and a count of 0 leaves a record with no pointers
    // and no positions.
    const DWORD positions = std::min<DWORD>(byteAt(object, kPositionCount.object), kMaxSwitchPositions);
    const std::vector<BYTE> extension = TouchExtension(project, object, names(object, kSwitchNames));
    const DWORD positionFixed = v == kGraphic ? kPositionGraphicFixed : kPositionPlainFixed;
    const DWORD fixed = kPositions + 3 * positions;
    // The labels are built before anything is placed, because their lengths vary and the complete
    // size must be known first. They are kept so that the writing loop does not have to build them
    // again.
    std::vector<std::vector<BYTE>> labels;
    DWORD size = fixed + static_cast<DWORD>(extension.size());
    for (DWORD i = 0; i < positions; ++i) {
        labels.push_back(switchLabelBlock(object, i));
        size += positionFixed + static_cast<DWORD>(labels.back().size());
    }
    Place(image, start, end, size);
    Record rec{image, start};
    rec.put8(recordlayout::head::kType, kSwitchType);
    rec.put8(recordlayout::head::kVariant, v);
    WriteRecordHead(image, start, object);
    image.putFarPtr(start + recordlayout::head::kDescriptor, start + fixed);
    rec.bytes(fixed, extension);
    // Only the first position's index is stored; the others follow it.
    rec.put16(23, FirstPositionStatusIndex(project, object, positions));
    rec.put8(kPositionCount.record, static_cast<BYTE>(positions));
    // The width is split among the positions and x moves along by the parts already given out, so
    // each position begins where the one before it ends, even if the parts are not all equal.
    const WORD width = wordAt(object, 18);
    WORD x = wordAt(object, 10);
    DWORD at = start + fixed + static_cast<DWORD>(extension.size());
    const bool mono = ObjectCounters().monochrome;
    for (DWORD i = 0; i < positions; ++i) {
        const auto part = static_cast<WORD>(PositionWidth(width, positions, i));
        Record pos{image, at};
        // Two pointers are involved: the table entry in the fixed part leads to the position, and
        // the first three bytes of the position lead to its label right behind it.
        image.putFarPtr(start + kPositions + 3 * i, at);
        image.putFarPtr(at, at + positionFixed);
        pos.put16(3, x);
        pos.put16(5, wordAt(object, 14));
        pos.put16(7, part);
        pos.put16(9, wordAt(object, 22));
        pos.put16(11, 0xFFFF);
        pos.put16(13, NextSequence());
        // PositionCode receives the object's bit 3 as a flag, so the switch has no separate byte
        // for it as the push and illuminated buttons do.
        const BYTE code = PositionCode(object, i, bit3(object) != 0);
        const BYTE cell = byteAt(object, kTouchCellColour), text = byteAt(object, 38);
        if (v == kGraphic) {
            pos.put16(15, PictureNumber(object, i));
            pos.put8(kPositionGraphicCode, code);
        } else {
            // The paired form keeps the colours apart, text here and cell at byte 19. The plain
            // form packs both into one byte, and a monochrome panel has them the other way round:
            // with cell 1 and text 15 it gets 1 * 16 + 15 = 31, a colour panel 15 * 16 + 1 = 241.
            pos.put8(15, v == kPlainPaired ? text
                                           : static_cast<BYTE>(mono ? cell * 16 + text : text * 16 + cell));
            pos.put16(16, PictureNumber(object, i));
            pos.put8(kPositionPlainCode, code);
            pos.put8(19, v == kPlainPaired ? cell : 0);
        }
        pos.bytes(positionFixed, labels[i]);
        // This step must match the amount added to size for the position in the first loop;
        // otherwise the last position would run past the space that was placed.
        at += positionFixed + static_cast<DWORD>(labels[i].size());
        x = static_cast<WORD>(x + part);
    }
}

// A button light shows one picture or colour per state, and the object holds
// four of each; more states would read unrelated bytes of the object.
constexpr DWORD kMaxLightStates = 4;

BYTE lightColour(std::span<const BYTE> object, DWORD state) {
    return LightColourByte(object, state, ObjectCounters().monochrome, kTouchCellColour);
}

// Exactly two states use a compact record with one colour or picture per state. Any other count
// uses a longer record with an array of state entries from byte 38. Both carry the same extension,
// whose trailer holds the names and the eight colour bytes.
void writeLight(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end) {
    const Variant v = variantOf(object);
    using namespace recordlayout::touchcell;
    const DWORD states = dwordAt(object, kObjectLightStates);
    std::vector<BYTE> trailer = names(object, kLightNames);
    for (std::size_t i = 0; i < 8; ++i) trailer.push_back(byteAt(object, kObjectLightColours + i));
    const std::vector<BYTE> extension = TouchExtension(project, object, trailer);
    if (states == 2) {
        // The part from byte 27 takes 6 bytes in the paired form, four colours and a picture, and
        // 4 bytes in the other two, which accounts for the difference between 36 and 34.
        const DWORD fixed = v == kPlainPaired ? 36 : 34;
        Record rec = placeRecord(image, start, end, object, kLightType, v, fixed, extension);
        rec.put16(23, NextSequence());
        rec.put16(25, StatusIndexAt(project, object, kObjectLightField));
        switch (v) {
        case kGraphic: rec.put16(27, PictureNumber(object, 0)); rec.put16(29, PictureNumber(object, 1)); break;
        case kPlainPaired:
            rec.put8(27, byteAt(object, kTouchCellColour));
            rec.put8(28, byteAt(object, kObjectLightColours));
            rec.put8(29, byteAt(object, kTouchCellColour));
            // The colours of the states lie two bytes apart in the object, so the second state's
            // colour is at offset 2 and not 1. The longer record below uses the same spacing with
            // 2 * i.
            rec.put8(30, byteAt(object, kObjectLightColours + 2));
            rec.put16(31, PictureNumber(object, 0));
            break;
        case kPlain:
            rec.put8(27, lightColour(object, 0));
            rec.put8(28, lightColour(object, 1));
            rec.put16(29, PictureNumber(object, 0));
            break;
        }
        return;
    }
    // The limited count sizes the array and bounds the loop, so the two cannot disagree. With 6
    // states the plain record takes 38 + 4 * 4 = 54 bytes and the paired one 38 + 6 * 4 = 62.
    const DWORD shown = std::min(states, kMaxLightStates);
    const DWORD stateSize = v == kPlainPaired ? 6 : 4;
    Record rec = placeRecord(image, start, end, object, kLightType, v, 38 + stateSize * shown, extension);
    rec.put8(23, Bit4OfFlags(object) ? 0x10 : 0);
    rec.put16(24, 0x00FF);
    rec.put16(26, NextSequence());
    // This record takes its index from the aligned variant of the status lookup, while the
    // two-state record uses the unaligned one; the two calls are not interchangeable.
    rec.put16(28, AlignedStatusIndexAt(project, object, kObjectLightField));
    rec.put32(kLightStates, states - 1);
    for (DWORD i = 0; i < shown; ++i) {
        const DWORD at = 38 + stateSize * i;
        switch (v) {
        // An entry has room for two pictures, or in the other forms two colour settings, and both
        // halves get the same value. A light therefore looks the same in either half of a state's
        // entry.
        case kGraphic: rec.put16(at, PictureNumber(object, i)); rec.put16(at + 2, PictureNumber(object, i)); break;
        case kPlainPaired:
            rec.put8(at, byteAt(object, kTouchCellColour));
            rec.put8(at + 1, byteAt(object, kObjectLightColours + 2 * i));
            rec.put8(at + 2, byteAt(object, kTouchCellColour));
            rec.put8(at + 3, byteAt(object, kObjectLightColours + 2 * i));
            rec.put16(at + 4, PictureNumber(object, 0));
            break;
        case kPlain:
            rec.put8(at, lightColour(object, i));
            rec.put8(at + 1, lightColour(object, i));
            rec.put16(at + 2, PictureNumber(object, 0));
            break;
        }
    }
}

// Chooses between two record types. The picture record has a sequence number, a status index and
// two sets of pictures or colours; the simple one has the layout of a key record. The command code
// is worked out once and stored in either.
void writeCommandButton(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end) {
    using namespace recordlayout::touchcell;
    const Variant v = variantOf(object);
    const bool pictures = dwordAt(object, kObjectCommandPictures) != 0;
    const BYTE look = byteAt(object, 173);
    // The picture record needs both the picture setting and one of four looks. The trailer further
    // down depends on the setting alone, so an object with pictures and look 3 gets the simple
    // record but still carries the names of the picture form.
    const bool withPicture = pictures && (look == 2 || look == 5 || look == 6 || look == 7);
    const WORD code = CommandCode(object);
    const std::vector<BYTE> trailer = pictures ? names(object, kCommandPictureNames) : names(object, kCommandNames);
    const std::vector<BYTE> extension = TouchExtension(project, object, trailer);
    // Style 8 is always graphic in variantOf, so testing for it matters only in the graphic
    // branches. There it stores 0xFFFF in place of each picture number.
    const bool noPictures = style(object) == 8;
    const auto graphicPicture = [&](DWORD k) { return noPictures ? WORD{0xFFFF} : PictureNumber(object, k); };
    if (withPicture) {
        // Two sets follow byte 38. In the paired form a set is four colours and a picture, 12
        // bytes for both; the graphic form has four pictures and the plain form two sets of 4
        // bytes, 8 bytes in either case.
        const DWORD fixed = v == kPlainPaired ? 50 : 46;
        Record rec = placeRecord(image, start, end, object, kCommandPictureType, v, fixed, extension);
        // Written after placeRecord so that this value stands in byte 22 whatever the head has put
        // there. Only a graphic button of style 8 is forced to 1; the others take object byte 35.
        rec.put8(22, v == kGraphic && noPictures ? BYTE{1} : byteAt(object, 35));
        rec.put8(23, AttributeByte(object, Bit4OfFlags(object)));
        rec.put16(kCommandCode, code);
        rec.put16(26, NextSequence());
        rec.put16(28, AlignedStatusIndexAt(project, object, kObjectCommandField));
        rec.put32(34, 1);
        switch (v) {
        case kGraphic:
            for (DWORD k = 0; k < 4; ++k) rec.put16(38 + 2 * k, graphicPicture(k));
            break;
        case kPlainPaired:
            pairedColours(rec, 38, object);
            rec.put16(42, PictureNumber(object, 0));
            pairedColours(rec, 44, object);
            rec.put16(48, PictureNumber(object, 1));
            break;
        case kPlain:
            rec.put8(38, colourByte(object, false));
            rec.put8(39, colourByte(object, true));
            rec.put16(40, PictureNumber(object, 0));
            rec.put8(42, colourByte(object, false));
            rec.put8(43, colourByte(object, true));
            rec.put16(44, PictureNumber(object, 1));
            break;
        }
        return;
    }
    const DWORD fixed = v == kPlainPaired ? 35 : 33;
    Record rec = placeRecord(image, start, end, object, kCommandType, v, fixed, extension);
    rec.put8(23, AttributeByte(object, Bit4OfFlags(object), v == kPlain && byteAt(object, 34) == 4));
    rec.put16(kCommandCode, code);
    switch (v) {
    case kGraphic: rec.put16(26, graphicPicture(0)); rec.put16(28, graphicPicture(1)); break;
    case kPlainPaired: pairedColours(rec, 26, object); rec.put16(30, PictureNumber(object, 0)); break;
    case kPlain:
        rec.put8(26, colourByte(object, false));
        rec.put8(27, colourByte(object, true));
        rec.put16(28, PictureNumber(object, 0));
        break;
    }
}

// --- trend buffers -----------------------------------------------------------

constexpr WORD kBufferFlagAlways = 0x2000;

// Starts from the object's own flags plus the bit that is always set, then adds at most one bit
// from the converted type of the sampled field. Flags 0x0001 with both types 3 become 0xA001. If
// the conversion fails, only the constant bit is added.
WORD bufferFlags(sPROJECT& project, std::span<BYTE> object) {
    using namespace recordlayout::trendbuffer;
    WORD flags = wordAt(object, kFlags.object) | kBufferFlagAlways;
    // An object too short to contain the reference skips the conversion, so the copy below does
    // not read past its end.
    if (kObjectSampledField + kReferenceSize <= object.size()) {
        BYTE type0 = 0, type1 = 0, generic[16] = {};
        tagFIELDREC field;
        std::memcpy(&field, object.data() + kObjectSampledField, sizeof field);
        if (ConvertFieldAddressProject2PLC(project, type0, type1, field, generic)) {
            if (type0 == 3 && type1 == 3) flags |= 0x8000;
            if (type1 == 0) flags |= 0x4000;
        }
    }
    return flags;
}

// The buffer's name in each language: graphic panels repeat the whole name,
// character-cell panels give each language its own text and leave a text
// that does not fit their 180-byte buffer empty.
std::vector<std::string> bufferNames(const sPROJECT& project, std::span<const BYTE> object, bool cells) {
    const DWORD languages = languageCount(project);
    std::string name = ObjectPointerText(object, recordlayout::trendbuffer::kObjectName);
    if (!cells) {
        // The length of a name is stored in one byte in front of it, so 255 characters is the most
        // a record can describe.
        if (name.size() > 255) name.resize(255);
        return std::vector<std::string>(languages, name);
    }
    constexpr int kNameBuffer = 180;
    std::vector<std::string> names;
    for (DWORD i = 0; i < languages; ++i) {
        // The buffer starts out zeroed, so a language for which nothing is extracted ends up as an
        // empty string. The bounded length count keeps the read inside the buffer even if no
        // terminator was left in it.
        char buffer[kNameBuffer] = {};
        if (!name.empty()) LMLExtractLanguage(name.c_str(), 0, static_cast<int>(i), buffer, kNameBuffer);
        names.emplace_back(buffer, strnlen(buffer, kNameBuffer));
    }
    return names;
}

// The record is followed by a name table and then by the extension. A cell form supplies its
// finished extension and omits the style and header flag bytes. Unlike trend windows and meters,
// this record does not use the box of the cell form.
void writeTrendBuffer(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end,
                      const CellRecordForm* cells = nullptr) {
    using namespace recordlayout::trendbuffer;
    constexpr DWORD kNameTableAt = kNameTable;
    const std::vector<std::string> names = bufferNames(project, object, cells != nullptr);
    const DWORD languages = static_cast<DWORD>(names.size());
    // The table has a 2-byte offset per language and then each name behind its length byte. Two
    // languages with the name Temp need 4 + 5 + 5 = 14 bytes, and the extension begins after them.
    DWORD nameTable = 2 * languages;
    for (const std::string& n : names) nameTable += 1 + static_cast<DWORD>(n.size());
    const std::vector<BYTE> extension = cells ? cells->extension : TouchExtension(project, object);
    Place(image, start, end, kFixed + nameTable + static_cast<DWORD>(extension.size()));
    Record rec{image, start};
    rec.put8(recordlayout::head::kType, kType);
    rec.put32(kIdentifier.record, dwordAt(object, kIdentifier.object));
    if (!cells) {
        rec.put8(recordlayout::head::kStyle.record, byteAt(object, recordlayout::head::kStyle.object));
        rec.put8(recordlayout::head::kHeaderFlags.record, byteAt(object, recordlayout::head::kHeaderFlags.object));
    }
    rec.put8(kBlockSize, 9);
    // The name table is reached in two steps: this page offset leads to a field inside the record,
    // and that field later receives the far pointer to the table behind the fixed part.
    image.putPageOffset(start + kNameTableOffset, start + kNameTableAt);
    image.putFarPtr(start + recordlayout::head::kDescriptor, start + kFixed + nameTable);
    rec.bytes(kFixed + nameTable, extension);

    const WORD given = wordAt(object, kFlags.object);
    // Tests the flags as the object holds them, not the word written to the record, so the bits
    // added by bufferFlags do not influence the choices below.
    const auto bit = [&](int b) { return (given >> b) & 1; };
    rec.put16(kFlags.record, bufferFlags(project, object));
    const DWORD samples = dwordAt(object, kObjectSamples);
    // Zero samples are shown as 10 here, while the full count written further down keeps the 0.
    rec.put16(kSamplesShown, samples ? static_cast<WORD>(samples) : WORD{10});
    // Three sources share kStateValue. Bit 1 writes a sequence number; bit 0 is handled later and
    // so wins when both are set; with neither, the object's fixed value is stored. The sampled
    // source is numbered in between, so regrouping these lines would change the sequence numbers.
    if (bit(1)) rec.put16(kStateValue, NextSequence());
    rec.put16(kSampledSource, bit(11) ? NextSequence() : VariableNumber(project, object, kObjectSampledVariable));
    if (bit(0))
        rec.put16(kStateValue, bit(12) ? NextSequence() : VariableNumber(project, object, kObjectEventVariable));
    else if (!bit(1)) rec.put16(kStateValue, wordAt(object, kObjectValue));
    if (bit(2)) {
        // The number is drawn once and stored in both fields. Calling NextSequence again for the
        // copy could give the two fields different numbers.
        const WORD value = bit(8) ? NextSequence() : VariableNumber(project, object, kObjectStopVariable);
        rec.put16(kStopSource, value);
        if (bit(8)) rec.put16(kStopSourceCopy, value);
    }
    if (bit(4) && bit(5))
        rec.put16(kClearSource, bit(9) ? NextSequence() : VariableNumber(project, object, kObjectClearVariable));
    rec.put16(kWord28.record, wordAt(object, kWord28.object));
    for (const auto& value : kScaling) rec.put32(value.record, dwordAt(object, value.object));
    for (const auto& value : kStartTime) rec.put8(value.record, byteAt(object, value.object));
    image.putFarPtr(start + kNameTableAt, start + kFixed);
    rec.put16(kWord48.record, wordAt(object, kWord48.object));
    rec.put32(kSamples, samples);
    // The names begin behind the offsets of all languages: with three languages the first length
    // byte is 6 bytes into the table. The pointer then advances by 1 plus the length, the same sum
    // that was used for the table size.
    DWORD text = start + kFixed + 2 * languages;
    for (DWORD i = 0; i < languages; ++i) {
        const std::string& name = names[i];
        image.putPageOffset(start + kFixed + 2 * i, text);
        image.put8(text, static_cast<BYTE>(name.size()));
        if (!name.empty()) image.putBytes(text + 1, name.data(), static_cast<DWORD>(name.size()));
        text += 1 + static_cast<DWORD>(name.size());
    }
}

// --- trend windows -----------------------------------------------------------

// The number of the trend buffer a curve draws: the last buffer of that
// identifier in the page lists, or in the extra list after a page list
// without one; a buffer local to another page gives 0.
WORD trendBufferNumber(sPROJECT& project, DWORD identifier) {
    if (identifier == 0) return 0;
    const auto directory = ObjectDirectory(project);
    if (directory.empty()) return 0;
    const auto extra = ExtraObjectList(directory);
    // The page being written counts from 1, with 0 meaning no page, while the lists count from 0;
    // hence the + 1 in the comparison below.
    const WORD writing = ObjectCounters().currentPage;
    WORD number = 0;
    const auto isBuffer = [&](std::span<const BYTE> o) { return byteAt(o, 0) == 7 && dwordAt(o, 293) == identifier; };
    // The search does not stop at a match, so a later list overrides an earlier one. The extra
    // list is consulted after every page list without a match: if page 1 has the buffer and page 2
    // does not, an entry in the extra list replaces the number found on page 1.
    for (const ObjectListHead& list : PageObjectLists(directory)) {
        bool matched = false;
        for (const auto object : ListObjects(list)) {
            if (!isBuffer(object)) continue;
            matched = true;
            const bool otherPage = writing == 0 || list.page + 1 != writing;
            const bool ownPage = dwordAt(object, recordlayout::trendbuffer::kObjectOwnPage) != 0;
            // A buffer reserved for its own page counts as a match but gives 0 when another page
            // is being written. Since matched is already set, the extra list is not consulted for
            // that page list.
            number = otherPage && ownPage ? WORD{0} : wordAt(object, 1005);
        }
        if (matched || !extra) continue;
        for (const auto object : ListObjects(*extra))
            if (isBuffer(object)) number = wordAt(object, 1005);
    }
    return number;
}

std::span<BYTE> curveArray(std::span<const BYTE> object, DWORD curves) {
    using namespace recordlayout::trendwindow;
    // The object stores the array as a 32-bit pointer value, which has to be resolved for the full
    // length of all curves. Callers test the result for being empty before they read a curve.
    if (curves == 0) return {};
    return win32::resolve(dwordAt(object, kObjectCurves), kCurveSize * curves);
}

// Takes one curve of the array and writes it at an absolute position. The curve names its buffer
// by identifier, which has to be translated into the buffer's number through the page lists.
void writeCurve(sPROJECT& project, std::span<BYTE> q, Image& image, DWORD at) {
    using namespace recordlayout::trendwindow;
    Record c{image, at};
    const BYTE flags = byteAt(q, kCurveFlags.object);
    c.put8(kCurveFlags.record, flags & 0x07);
    c.put16(kCurveBuffer.record, trendBufferNumber(project, wordAt(q, kCurveBuffer.object)));
    c.put8(kCurveColour.record, CapabilityColour(byteAt(q, kCurveColour.object)));
    c.put8(kCurveStyle.record, byteAt(q, kCurveStyle.object));
    c.put8(kCurveMarkColour.record, CapabilityColour(byteAt(q, kCurveMarkColour.object)));
    // Marks that are switched off are stored as 0, whatever value the object still holds for them.
    c.put8(kCurveMarks.record, dwordAt(q, kCurveMarksShown) ? byteAt(q, kCurveMarks.object) : 0);
    c.put8(kCurveByte16.record, byteAt(q, kCurveByte16.object));
    c.put32(kCurveLow.record, dwordAt(q, kCurveLow.object));
    c.put32(kCurveHigh.record, dwordAt(q, kCurveHigh.object));
    // Bit 0 of the flags decides for both limits together: either each gets a new sequence number,
    // low before high, or each gets the number of its own variable.
    if (flags & 1) {
        c.put16(kCurveLowVariable.record, NextSequence());
        c.put16(kCurveHighVariable.record, NextSequence());
    } else {
        c.put16(kCurveLowVariable.record, VariableNumber(project, q, kCurveLowVariable.object));
        c.put16(kCurveHighVariable.record, VariableNumber(project, q, kCurveHighVariable.object));
    }
    c.put8(kCurveFixedByte, 2);
    c.put16(kCurveVariable.record, VariableNumber(project, q, kCurveVariable.object));
}

// The block of the extension's trailer, behind the texts and curve names.
std::vector<BYTE> windowBlock(std::span<BYTE> object, std::span<BYTE> curves, DWORD c) {
    using namespace recordlayout::trendwindow;
    // Starts zeroed and sized for the counted curves. If the curve array cannot be read, the
    // entries stay 0 while the block keeps its full length and its count.
    std::vector<BYTE> block(kBlockCurves + kBlockCurveSize * c, 0);
    for (const auto& [to, from] : kBlockBytes) block[to] = byteAt(object, from);
    writeField<WORD>(block.data(), kBlockFont.record, FontNumberAt(object, kBlockFont.object));
    writeField<WORD>(block.data(), kBlockWord11.record, wordAt(object, kBlockWord11.object));
    for (DWORD k = 0; k < 4; ++k) writeField<DWORD>(block.data(), kBlockShares + 4 * k, dwordAt(object, kObjectShares + 4 * k));
    writeField<WORD>(block.data(), kBlockLabelFont.record, FontNumberAt(object, kBlockLabelFont.object));
    writeField<WORD>(block.data(), kBlockRefresh, static_cast<WORD>(SecondsOfTime(copied(object, kObjectRefreshTime).data())));
    block[kBlockCurveCount] = static_cast<BYTE>(c);
    if (!curves.empty())
        for (DWORD i = 0; i < c; ++i) {
            const DWORD at = kBlockCurves + kBlockCurveSize * i;
            writeField<WORD>(block.data(), at + kBlockCurveFirst.record, wordAt(curves, kCurveSize * i + kBlockCurveFirst.object));
            writeField<WORD>(block.data(), at + kBlockCurveSecond.record, wordAt(curves, kCurveSize * i + kBlockCurveSecond.object));
        }
    return block;
}

// Curve names and block go into the extension, while the drawing data goes into the record with a
// pointer table and one entry per curve. All parts use the same count c, also when the curves
// themselves cannot be read.
void writeTrendWindow(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end,
                      const CellRecordForm* cells = nullptr) {
    using namespace recordlayout::trendwindow;
    const DWORD c = byteAt(object, kCurveCount.object);
    const std::span<BYTE> curves = curveArray(object, c);
    std::vector<BYTE> trailer;
    for (const std::size_t p : kObjectTexts) {
        const auto t = LengthWordText(ObjectPointerText(object, p));
        trailer.insert(trailer.end(), t.begin(), t.end());
    }
    // The count stands in front of the curve names, so a reader of the trailer knows how many to
    // expect before the block begins.
    trailer.push_back(static_cast<BYTE>(c));
    if (!curves.empty())
        for (DWORD i = 0; i < c; ++i) {
            const auto t = LengthWordText(ObjectPointerText(curves.subspan(kCurveSize * i, kCurveSize), 0));
            trailer.insert(trailer.end(), t.begin(), t.end());
        }
    const std::vector<BYTE> block = windowBlock(object, curves, c);
    trailer.insert(trailer.end(), block.begin(), block.end());
    const std::vector<BYTE> extension = cells ? cells->extension : TouchExtension(project, object, trailer);
    // The extension starts behind the room of every counted curve, written or not.
    const DWORD fixed = kFixed + (kCurvePointer + kCurveRecord) * c;
    Record rec = placeRecord(image, start, end, object, kType, 0, fixed, extension, 8, cells);
    rec.put8(kBlockSize, kWrittenBlockSize);
    // Points to the table of curve pointers directly behind the fixed part; the curve records
    // follow the whole table.
    image.putPageOffset(start + kBlockOffset, start + kFixed);

    const auto i32 = [&](std::size_t at) { return static_cast<int32_t>(dwordAt(object, at)); };
    int32_t x = i32(10), y = i32(14), w = i32(18), h = i32(22);
    // A cell form replaces the pixel box, so the plot area below is worked out in the units of
    // that box.
    if (cells) x = cells->box[0], y = cells->box[1], w = cells->box[2], h = cells->box[3];
    const int32_t border = byteAt(object, kObjectBorder);
    // Takes a percentage and cuts the fraction off instead of rounding: 33 percent of 320 is 105.6
    // and gives 105.
    const auto share = [](int32_t extent, DWORD percent) {
        return static_cast<int32_t>(std::trunc(extent * static_cast<double>(percent) * 0.01));
    };
    // The origin moves inwards by the border and a share of the box; the size is a share less the
    // border on both sides. With x 10, width 200, border 2 and shares of 10 and 80 percent, the
    // plot starts at 10 + 2 + 20 = 32 and is 160 - 4 = 156 wide.
    rec.put16(kPlotArea, static_cast<WORD>(x + border + share(w, dwordAt(object, kObjectShares))));
    rec.put16(kPlotArea + 2, static_cast<WORD>(y + border + share(h, dwordAt(object, kObjectShares + 4))));
    rec.put16(kPlotArea + 4, static_cast<WORD>(share(w, dwordAt(object, kObjectShares + 8)) - 2 * border));
    rec.put16(kPlotArea + 6, static_cast<WORD>(share(h, dwordAt(object, kObjectShares + 12)) - 2 * border));
    rec.put8(kMode.record, byteAt(object, kMode.object) & 0x07);
    // A nonzero byte means there are no sources: both words are left unwritten and no sequence
    // numbers are used up for them.
    if (byteAt(object, kObjectNoSources) == 0) {
        if (byteAt(object, kMode.object) & 1) {
            rec.put16(kSourceA, NextSequence());
            rec.put16(kSourceB, NextSequence());
        } else {
            rec.put16(kSourceA, VariableNumber(project, object, kObjectVariableA));
            rec.put16(kSourceB, VariableNumber(project, object, kObjectVariableB));
        }
    }
    rec.put32(kSpan.record, SecondsOfSpan(copied(object, kObjectSpanTime).data()));
    rec.put16(kRefresh.record, static_cast<WORD>(SecondsOfTime(copied(object, kObjectRefreshTime).data())));
    rec.put8(kBackground.record, CapabilityColour(byteAt(object, kBackground.object)));
    // Packs two settings into one byte, the frame width in the low five bits and bit 0 of another
    // object byte in bit 7. Width 3 with that bit set gives 0x83.
    rec.put8(kFrameWidthByte, static_cast<BYTE>((byteAt(object, kObjectFrameWidth) & 0x1F) | ((byteAt(object, kObjectByte368) & 1) << 7)));
    rec.put8(kFrameColour.record, CapabilityColour(byteAt(object, kFrameColour.object)));
    rec.put16(kPicture, PictureNumber(object, 0));
    rec.put8(kCurveCount.record, static_cast<BYTE>(c));
    rec.put16(kCursorVariable.record, VariableNumber(project, object, kCursorVariable.object));
    rec.put8(kCursorColour.record, CapabilityColour(byteAt(object, kCursorColour.object)));
    rec.put8(kXGridColour.record, CapabilityColour(byteAt(object, kXGridColour.object)));
    rec.put8(kXGridMarks.record, dwordAt(object, kObjectXGridShown) ? byteAt(object, kXGridMarks.object) : 0);
    rec.put8(kCursorByte57.record, byteAt(object, kCursorByte57.object));
    // Without readable curves the count has already been stored and the room is reserved, but
    // neither the pointer table nor the curve records are written.
    if (curves.empty()) return;
    for (DWORD i = 0; i < c; ++i) {
        // Curve records start behind the table of all c pointers, so the position depends on the
        // count as well as the index. This must agree with the room calculated in fixed.
        const DWORD at = start + kFixed + kCurvePointer * c + kCurveRecord * i;
        image.putFarPtr(start + kFixed + kCurvePointer * i, at);
        writeCurve(project, curves.subspan(kCurveSize * i, kCurveSize), image, at);
    }
}

// --- meters ------------------------------------------------------------------

void writeMeter(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end,
                const CellRecordForm* cells = nullptr) {
    using namespace recordlayout::meter;
    // The fixed part of the trailer is filled by offset from a zeroed block, and the texts are
    // appended behind it. It is built before the record, because the extension length is part of
    // the size to be placed.
    std::vector<BYTE> trailer(kTrailerFixed, 0);
    for (DWORD i = 0; i < kMarkCount; ++i) {
        trailer[i] = byteAt(object, kTrailerBytes[i]);
        // Marks lie four bytes apart in the object, but the trailer takes only the first word of
        // each and packs them two bytes apart. The record further down stores the same marks in
        // full.
        writeField<WORD>(trailer.data(), kTrailerMarksA + 2 * i, wordAt(object, kMarksA.object + 4 * i));
        writeField<WORD>(trailer.data(), kTrailerMarksB + 2 * i, wordAt(object, kMarksB.object + 4 * i));
        trailer[kTrailerMarkBytes.record + i] = byteAt(object, kTrailerMarkBytes.object + i);
    }
    for (DWORD i = 0; i < 4; ++i)
        trailer[kTrailerLabelBytes.record + i] = byteAt(object, kTrailerLabelBytes.object + i);
    writeField<WORD>(trailer.data(), kTrailerLabelFont.record, FontNumberAt(object, kTrailerLabelFont.object));
    trailer[kTrailerCaptionCount.record] = byteAt(object, kTrailerCaptionCount.object);
    for (DWORD j = 0; j < kCaptionCount; ++j) {
        trailer[kTrailerCaptionX.record + j] = byteAt(object, kTrailerCaptionX.object + j);
        trailer[kTrailerCaptionY.record + j] = byteAt(object, kTrailerCaptionY.object + j);
        trailer[kTrailerCaptionColours.record + j] = byteAt(object, kTrailerCaptionColours.object + j);
        // The object holds a complete font description for each caption, hence the separate
        // stride; the trailer needs only the number that the font table gives it.
        writeField<WORD>(trailer.data(), kTrailerCaptionFonts.record + 2 * j,
                         FontNumberAt(object, kTrailerCaptionFonts.object + kCaptionFontStride * j));
    }
    const std::vector<BYTE> name = names(object, std::array{recordlayout::touchcell::kMeterName});
    std::copy(name.begin(), name.end(), trailer.begin() + kTrailerName);
    for (const std::size_t p : kObjectTexts) {
        const auto t = LengthWordText(ObjectPointerText(object, p));
        trailer.insert(trailer.end(), t.begin(), t.end());
    }
    std::vector<BYTE> extension = cells ? cells->extension : TouchExtension(project, object, trailer);
    // The extension's flag byte carries the meter's rotation; the project's
    // flag word keeps its fixed-font bit.
    if (!cells && !extension.empty()) extension[ObjectDescriptorSize(object) + 2] = byteAt(object, kObjectRotation);
    Record rec = placeRecord(image, start, end, object, kType, 0, kFixed, extension, 0, cells);
    rec.put8(kBlockSize, kWrittenBlockSize);
    image.putPageOffset(start + kBlockOffset, start + kBlock);
    for (DWORD i = 0; i < 3; ++i) rec.put8(kStyleBytes.record + i, byteAt(object, kStyleBytes.object + i));
    rec.put32(kLow.record, dwordAt(object, kLow.object));
    rec.put32(kHigh.record, dwordAt(object, kHigh.object));
    const DWORD rotation = dwordAt(object, kObjectRotation);
    // Rotations 1, 2 and 3 turn the starting angle by -90, -180 and -270 degrees; any other value
    // leaves it at 0. Direction 1 subtracts the object's angle and the others add it. Rotation 1
    // with angle 45 gives -135 for direction 1, stored in the word as 65401, and -45 otherwise.
    const int base = rotation >= 1 && rotation <= 3 ? -90 * static_cast<int>(rotation) : 0;
    const int angle = wordAt(object, kObjectAngle);
    rec.put16(kStartAngle, static_cast<WORD>(dwordAt(object, kDirection.object) == 1 ? base - angle : base + angle));
    rec.put16(kSweep.record, wordAt(object, kSweep.object));
    rec.put16(kPicture, PictureNumber(object, 0));
    rec.put8(kDirection.record, byteAt(object, kDirection.object));
    for (DWORD i = 0; i < kObjectColours.size(); ++i) {
        const BYTE value = byteAt(object, kObjectColours[i]);
        // Just one of the colours is converted by CapabilityColour, recognised by its object
        // offset; the rest are copied as they are.
        rec.put8(kColours + i, kObjectColours[i] == kObjectCapabilityColour ? CapabilityColour(value) : value);
    }
    const BYTE variable = byteAt(object, kFromVariable.object);
    rec.put16(kSource, variable ? VariableNumber(project, object, kObjectVariable) : NextSequence());
    // The status counter is aligned before, between and after two index requests for the same
    // field. The result of the second request is dropped, so only its effect on the counter can
    // matter. Removing it or an alignment could shift the indexes of records written later.
    AlignStatusIndexCounter();
    rec.put16(kStatus.record, StatusIndexAt(project, object, kObjectField));
    AlignStatusIndexCounter();
    StatusIndexAt(project, object, kObjectField);
    AlignStatusIndexCounter();
    rec.put16(kFromVariable.record, variable);
    rec.put8(kScaleForm.record, byteAt(object, kScaleForm.object));
    for (DWORD i = 0; i < kScaleValueCount; ++i)
        rec.put32(kScaleValues.record + 4 * i, dwordAt(object, kScaleValues.object + 4 * i));
    for (DWORD i = 0; i < kMarkCount; ++i) {
        rec.put32(kMarksA.record + 4 * i, dwordAt(object, kMarksA.object + 4 * i));
        rec.put32(kMarksB.record + 4 * i, dwordAt(object, kMarksB.object + 4 * i));
    }
    rec.put32(kLowEnd.record, dwordAt(object, kLowEnd.object));
    rec.put32(kHighEnd.record, dwordAt(object, kHighEnd.object));
}

// --- text boxes, time boxes and kind 13 --------------------------------------

constexpr std::size_t kLongestLine = 180;

void colourPair(const sPROJECT& project, Record& rec, DWORD at, std::span<const BYTE> object) {
    // A swapped project gets object byte 37 before 38, any other project 38 before 37. The text
    // and time boxes both write the pair at byte 24.
    const bool swapped = ColourOrderSwapped(project);
    rec.put8(at, byteAt(object, swapped ? 37 : 38));
    rec.put8(at + 1, byteAt(object, swapped ? 38 : 37));
}

// The record has a 3-byte pointer for each language in its fixed part, so two languages make it 28
// + 6 = 34 bytes long. The texts are not part of the placed size; they are added behind the
// record, and end grows with them. Byte 1 holds the alignment instead of a Variant.
void writeTextBox(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end) {
    const DWORD languages = languageCount(project);
    const DWORD fixed = 28 + 3 * languages;
    Record rec = placeRecord(image, start, end, object, recordlayout::touchcell::kTextBoxType, Alignment(object), fixed,
                             TouchExtension(project, object));
    rec.put8(23, AttributeByte(object, byteAt(object, 34) == 2));
    colourPair(project, rec, 24, object);
    rec.put8(26, byteAt(object, kTouchCellColour));
    rec.put8(27, static_cast<BYTE>(byteAt(object, 31) - 1));
    // Has to run after placeRecord, because the texts are appended at end and the pointers are
    // written relative to start.
    WriteLanguageLines(project, object, image, start + recordlayout::touchcell::kTextBlocks, end);
}

// The variant byte is the box's own style byte and does not come from variantOf. The size is
// fixed, and the mode is a single byte in the object that the record stores as a word.
void writeTimeBox(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end) {
    using namespace recordlayout::touchcell;
    const BYTE style = byteAt(object, recordlayout::cellobject::kStyle);
    Record rec =
        placeRecord(image, start, end, object, kTimeBoxType, style, kTimeBoxFixed, TouchExtension(project, object));
    rec.put8(23, AttributeByte(object, Bit4OfFlags(object)));
    colourPair(project, rec, 24, object);
    rec.put8(26, byteAt(object, kTouchCellColour));
    rec.put8(kTimeItems.record, byteAt(object, kTimeItems.object));
    const BYTE mode = byteAt(object, kTimeMode.object);
    rec.put16(kTimeMode.record, mode);
    rec.put16(kTimeSource, TimeBoxSource(project, object));
    rec.put16(kTimeStatus, TimeBoxStatusIndex());
}

// Only the plain descriptor follows the fixed part, not a touch extension with names, so the
// record is placed here without placeRecord.
void writeKind13(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end) {
    constexpr DWORD kFixed = 28;
    const std::vector<BYTE> descriptor = ObjectDescriptor(object);
    Place(image, start, end, kFixed + static_cast<DWORD>(descriptor.size()));
    Record rec{image, start};
    rec.put8(0, 13);
    WriteRecordHead(image, start, object);
    image.putFarPtr(start + 11, start + kFixed);
    // Not uploadable: the descriptor's bytes stay reserved and 0.
    if (Uploadable()) rec.bytes(kFixed, descriptor);
    rec.put8(23, AttributeByte(object, Bit4OfFlags(object)));
    // A swapped project stores object bytes 37 and 36. Otherwise it is 36 and then 35, with byte
    // 37 standing in when 35 is 0: with byte 35 at 0 and byte 37 at 4, record byte 25 becomes 4.
    const bool swapped = ColourOrderSwapped(project);
    rec.put8(24, byteAt(object, swapped ? 37 : 36));
    rec.put8(25, swapped ? byteAt(object, 36) : byteAt(object, 35) ? byteAt(object, 35) : byteAt(object, kTouchCellColour));
    rec.put16(26, static_cast<WORD>(wordAt(object, 44) + 1));
}

}  // namespace

// Gives eight bytes in every case: a shorter name is padded with zeros, a longer one is cut and
// then has no terminator. Temperature becomes Temperat.
std::array<BYTE, 8> TrailerName(std::span<const BYTE> object, std::size_t pointer) {
    const std::string name = ObjectPointerText(object, pointer);
    std::array<BYTE, 8> bytes{};
    std::memcpy(bytes.data(), name.data(), std::min(name.size(), bytes.size()));
    return bytes;
}

WORD FontNumberAt(std::span<const BYTE> object, std::size_t offset) {
    sLOGFONT32 font{};
    // If the object ends before the whole font description, nothing is copied and the lookup is
    // made with a zeroed font.
    if (offset + sizeof font <= object.size()) std::memcpy(&font, object.data() + offset, sizeof font);
    return FindFont(font);
}

// The box's lines in one language: the highest non-empty line, then each line
// up to it. A line longer than the panel's 180 characters is written empty.
std::vector<BYTE> LanguageLines(const sPROJECT& project, std::span<const BYTE> object, int language) {
    std::vector<std::string> lines;
    int highest = 0;
    using recordlayout::touchcell::kLineCount, recordlayout::touchcell::kObjectLines;
    for (int k = 0; k < kLineCount; ++k) {
        const std::string text = ObjectPointerText(object, kObjectLines + 4 * static_cast<std::size_t>(k));
        std::string line;
        if (!text.empty()) {
            std::vector<char> buffer(text.size() + 2, '\0');
            if (ExtractLanguageText(project, text.c_str(), language, static_cast<int>(buffer.size()), buffer.data()))
                line = buffer.data();
        }
        // The length test comes before the highest line is noted, so an overlong line at the
        // bottom of the box does not extend the block.
        if (line.size() > kLongestLine) line.clear();
        if (!line.empty()) highest = k + 1;
        lines.push_back(std::move(line));
    }
    // Lines above the highest one are kept even when empty, as a length byte of 0, so the lines
    // below them stay in their rows. A, an empty line and B give 3, 1, A, 0, 1, B; a box without
    // any text gives the single byte 0.
    std::vector<BYTE> block{static_cast<BYTE>(highest)};
    for (int k = 0; k < highest; ++k) {
        block.push_back(static_cast<BYTE>(lines[k].size()));
        block.insert(block.end(), lines[k].begin(), lines[k].end());
    }
    return block;
}

// Appends one block per language at end and moves end behind it, so the next language and the next
// record follow on. The caller must already have room for 3 bytes per language at pointers.
void WriteLanguageLines(const sPROJECT& project, std::span<const BYTE> object, Image& image, DWORD pointers,
                        DWORD& end) {
    const DWORD languages = languageCount(project);
    for (DWORD i = 0; i < languages; ++i) {
        const std::vector<BYTE> block = LanguageLines(project, object, static_cast<int>(i));
        DWORD blockStart = end, blockEnd = end + static_cast<DWORD>(block.size());
        image.at(blockStart, blockEnd - blockStart);
        // KeepInPage receives both bounds as variables, so the write, the pointer and the new end
        // all use them as they stand after the call and not the values computed before it.
        image.KeepInPage(blockStart, blockEnd);
        image.putBytes(blockStart, block.data(), static_cast<DWORD>(block.size()));
        image.putFarPtr(pointers + 3 * i, blockStart);
        end = blockEnd;
    }
}

// Hands the cell form on to the three writers that accept one. For any other kind it returns false
// without touching the image, start or end, so the caller can tell that no record was made.
bool WriteCellTrendOrMeter(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end,
                           const CellRecordForm& form) {
    switch (byteAt(object, 0)) {
    case 7: writeTrendBuffer(project, object, image, start, end, &form); return true;
    case 8: writeTrendWindow(project, object, image, start, end, &form); return true;
    case 9: writeMeter(project, object, image, start, end, &form); return true;
    default: return false;
    }
}

// Selects the writer by object byte 0 and returns true once a record has been written, with start
// and end describing its place. Kind 12 and any unlisted kind return false and leave the image,
// start and end unchanged.
bool WriteTouchRecordV4(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end) {
    switch (byteAt(object, 0)) {
    case 0: case 1: writeKey(project, object, image, start, end); return true;
    case 2: writePushButton(project, object, image, start, end); return true;
    case 3: writeIlluminatedButton(project, object, image, start, end); return true;
    case 4: writeSwitch(project, object, image, start, end); return true;
    case 5: writeLight(project, object, image, start, end); return true;
    case 6: writeCommandButton(project, object, image, start, end); return true;
    case 7: writeTrendBuffer(project, object, image, start, end); return true;
    case 8: writeTrendWindow(project, object, image, start, end); return true;
    case 9: writeMeter(project, object, image, start, end); return true;
    case 10: writeTextBox(project, object, image, start, end); return true;
    case 11: writeTimeBox(project, object, image, start, end); return true;
    case 13: writeKind13(project, object, image, start, end); return true;
    default: return false;
    }
}

}  // namespace objectv4
}  // namespace saveget
