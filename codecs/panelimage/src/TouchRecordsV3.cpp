/*
 * Turns one touch object of the project into its image record. WriteTouchRecordV3 computes the
 * cell box, picks a path by the kind in the object's first byte (switch, trend or meter, box, or a
 * plain button or light), and on each path the size is known before space is placed and bytes are
 * written. Behind the fixed part comes an extension block, present only for an uploadable project
 * and laid out differently for one language than for several. Problems with the cell box or the
 * character cell are noted in the current pass and do not stop the record. The size functions and
 * the writers have to agree byte for byte, because far pointers and later blocks are computed from
 * those sizes.
 */
#include "TouchRecordsV3.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "CodecSupport.h"
#include "FontTable.h"
#include "InternalVariables.h"
#include "ObjectRecordLayout.h"
#include "ObjectRecordsV4.h"
#include "ObjectSection.h"
#include "P32SAVEGET.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "TouchReferences.h"
#include "win32/memory.h"

namespace saveget {
namespace {

namespace cell = recordlayout::cellobject;
namespace ext = recordlayout::cellextension;
namespace rec = recordlayout::cellrecord;
namespace touch = recordlayout::touchcell;
using recordlayout::object::kFlagWord;
using recordlayout::object::kFont;
using recordlayout::object::kLabel;

constexpr std::size_t kCapabilityFontByte = 176;
constexpr BYTE kCapabilityFixedLabels = 0x80;
constexpr WORD kFixedFontLabel = 0x4000;
constexpr std::size_t kPanelInfoGraphicCells = 125;

using objectv4::byteAt;
using objectv4::dwordAt;
using objectv4::wordAt;

// Rows above the cell that a label in the panel's fixed font takes.
BYTE labelRows(std::span<const BYTE> object, const BYTE* capability) {
    // This capability bit switches the extra rows off for every kind, so it is tested before the
    // object is looked at.
    if (capability && (capability[kCapabilityFontByte] & kCapabilityFixedLabels)) return 0;
    if (!(wordAt(object, kFlagWord) & kFixedFontLabel)) return 0;
    switch (byteAt(object, 0)) {
    case 10: case 11: return 0;
    case 4: {
        const BYTE style = byteAt(object, cell::kStyle);
        // A switch with more than two positions and style 0 or 1 needs two rows; with two
        // positions, or another style, one is enough.
        return wordAt(object, touch::kPositionCount.object) > 2 && (style == 0 || style == 1) ? 2 : 1;
    }
    default: return 1;
    }
}


// The whole word is compared, not just the one bit: 0x4000 alone gives 0xFF, while 0x4001 gives
// its low byte, 0x01. Without the special case the fixed font alone would come out as 0, the same
// as no flags.
BYTE flagByte(std::span<const BYTE> object) {
    return wordAt(object, kFlagWord) == kFixedFontLabel ? 0xFF : byteAt(object, kFlagWord);
}

// Decides between the picture form and the colour form of a record. The listed styles are graphic
// on any panel; the others, such as 0 and 3, are graphic only when the panel info is there and has
// the bit set. The fixed size and the body both depend on the answer, so one result is passed
// through the whole write.
bool graphicRecord(std::span<const BYTE> object) {
    switch (byteAt(object, cell::kStyle)) {
    case 1: case 2: case 4: case 5: case 6: case 7: case 8: return true;
    default: break;
    }
    const BYTE* panelInfo = CurrentPass().panelInfo;
    return panelInfo && (panelInfo[kPanelInfoGraphicCells] & 0x02);
}

using objectv4::NextSequence;
using objectv4::PictureNumber;
using objectv4::StatusIndexAt;

BYTE bit3(std::span<const BYTE> object) { return (byteAt(object, cell::kAttribute) & 0x08) ? 1 : 0; }

// A button light shows one picture or colour per state, and the object holds
// four of each; more states would read unrelated bytes of the object.
constexpr DWORD kMaxLightStates = 4;
DWORD lightStates(std::span<const BYTE> object) {
    return std::min(dwordAt(object, touch::kObjectLightStates), kMaxLightStates);
}

BYTE lightColour(std::span<const BYTE> object, int state, bool mono) {
    return objectv4::LightColourByte(object, static_cast<DWORD>(state), mono, cell::kCellColour);
}

// One record: its fixed part, then the extension block with its trailer.
struct RecordLayout {
    // Type 0 stands for a kind without a record here; WriteTouchRecordV3 then returns false before
    // it places anything.
    BYTE type;
    DWORD fixed;
    // Offsets within the object where the pointers to the trailer names lie, not the names
    // themselves.
    std::vector<std::size_t> trailer;
};

// Takes the first `count` offsets of the table; `count` must not exceed N, as the range is not
// checked.
template <std::size_t N>
std::vector<std::size_t> trailerOf(const std::array<std::size_t, N>& names, std::size_t count = N) {
    return std::vector<std::size_t>(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(count));
}

// The sizes chosen here must fit what writeBody puts for the same kind and `graphic` value.
// writeBody branches on the returned type for commands and lights, so a new record form needs a
// change in both.
RecordLayout layoutOf(std::span<const BYTE> object, bool graphic) {
    switch (byteAt(object, 0)) {
    case 0: case 1: return {rec::kKeyType, rec::kKeyFixed, trailerOf(rec::kKeyNames)};
    case 2: return {rec::kPushType, rec::kPushFixed, trailerOf(rec::kPushNames)};
    case 3:
        return {rec::kIlluminatedType, graphic ? rec::kIlluminatedGraphicFixed : rec::kIlluminatedPlainFixed,
                trailerOf(rec::kIlluminatedNames)};
    case 6: {
        // The picture field decides the number of trailer names, and together with the style it
        // decides the record form. A command with pictures but style 1 therefore has the short
        // record and still four names.
        const bool pictures = dwordAt(object, touch::kObjectCommandPictures) != 0;
        const BYTE style = byteAt(object, cell::kStyle);
        const bool withPicture = pictures && (style == 2 || style == 5 || style == 6 || style == 7);
        return {BYTE(withPicture ? rec::kCommandPictureType : rec::kCommandType),
                withPicture ? rec::kCommandPictureFixed : rec::kCommandFixed,
                trailerOf(rec::kCommandNames, pictures ? 4 : 2)};
    }
    case 5: {
        const DWORD states = lightStates(object);
        // Exactly two states use the short light record. Any other number uses the form with an
        // array, where three states take kLightsStates + 3 * kLightsStateSize bytes before the
        // extension.
        if (dwordAt(object, touch::kObjectLightStates) == 2)
            return {rec::kLightType, rec::kLightFixed, trailerOf(rec::kLightNames)};
        return {rec::kLightStatesType, rec::kLightsStates + rec::kLightsStateSize * states,
                trailerOf(rec::kLightNames)};
    }
    default: return {0, 0, {}};
    }
}

// Bytes 10 on of the record whose start is `r`.
void writeBody(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD r, const RecordLayout& layout,
               bool graphic) {
    // The flag changes how colours are packed into a byte, so it is read once and used for all
    // colours of the record.
    const bool mono = ObjectCounters().monochrome;
    const BYTE released = ColourByteV3(object, false, mono), pressed = ColourByteV3(object, true, mono);
    const auto pictureOrColours = [&](DWORD at, int second) {
        // graphic: two pictures; plain: the colour pair and picture 0
        if (graphic) {
            // Both branches fill the same four bytes, two words here or two bytes and a word
            // below, so the fields behind the look keep their place. `second` matters in the
            // graphic form only.
            image.put16(at, PictureNumber(object, 0));
            image.put16(at + 2, PictureNumber(object, second));
        } else {
            image.put8(at, released);
            image.put8(at + 1, pressed);
            image.put16(at + 2, PictureNumber(object, 0));
        }
    };
    // bytes 11-17 of push and illuminated buttons
    const auto buttonHead = [&](std::size_t reference) {
        image.put16(r + rec::kButtonValue, rec::kNoValue);
        image.put8(r + rec::kStates.record, byteAt(object, rec::kStates.object));
        image.put16(r + rec::kButtonSequence, NextSequence());
        // `reference` is the object offset of the controller reference. A push button passes its
        // only one; an illuminated button passes its first here and has its second written
        // separately.
        image.put16(r + rec::kButtonStatus, StatusIndexAt(project, object, reference));
    };
    // Written ahead of the switch for all kinds; the light form with a state array overwrites it
    // with 0 further down.
    image.put8(r + rec::kAttribute, AttributeByteV3(object));
    switch (byteAt(object, 0)) {
    case 0: case 1:
        image.put16(r + rec::kKeyCode.record, objectv4::KeyCode(object));
        pictureOrColours(r + rec::kKeyLook, 1);
        break;
    case 2:
        buttonHead(touch::kObjectPushField);
        pictureOrColours(r + rec::kPushLook, 1);
        image.put8(r + rec::kPushBit3, bit3(object));
        break;
    case 3: {
        buttonHead(touch::kObjectIlluminatedFields[0]);
        // An illuminated button has a second sequence and status pair for its other reference,
        // taken after the pair in buttonHead.
        image.put16(r + rec::kIlluminatedSequence, NextSequence());
        image.put16(r + rec::kIlluminatedStatus, StatusIndexAt(project, object, touch::kObjectIlluminatedFields[1]));
        const DWORD look = r + rec::kIlluminatedLook;
        if (graphic) {
            // Four pictures take 8 bytes, whereas the plain form below needs four colour bytes and
            // one picture, 6 in all. That is why bit 3 has its own offset in each form.
            for (int k = 0; k < 4; ++k) image.put16(look + 2 * k, PictureNumber(object, k));
            image.put8(r + rec::kIlluminatedGraphicBit3, bit3(object));
        } else {
            // Each colour is stored twice in a row, released before pressed, so the single colour
            // pair of pictureOrColours does not fit here.
            image.put8(look, released);
            image.put8(look + 1, released);
            image.put8(look + 2, pressed);
            image.put8(look + 3, pressed);
            image.put16(look + 4, PictureNumber(object, 0));
            image.put8(r + rec::kIlluminatedPlainBit3, bit3(object));
        }
        break;
    }
    case 6: {
        image.put16(r + rec::kCommandCode, objectv4::CommandCode(object));
        // Style 8 counts as graphic in graphicRecord, so its look is written as two kNoValue words
        // instead of falling back to colours.
        const bool noPictures = byteAt(object, cell::kStyle) == 8;
        const auto graphicPicture = [&](int k) { return noPictures ? rec::kNoValue : PictureNumber(object, k); };
        if (layout.type == rec::kCommandPictureType) {
            image.put16(r + rec::kCommandSequence, NextSequence());
            // The command with pictures is the only command form that has a sequence and a status,
            // as its fixed part is the longer one.
            image.put16(r + rec::kCommandStatus,
                        objectv4::AlignedStatusIndexAt(project, object, touch::kObjectCommandField));
            image.put32(r + rec::kCommandPictureCount, 1);
            const DWORD look = r + rec::kCommandPictures;
            if (graphic) {
                for (int k = 0; k < 4; ++k) image.put16(look + 2 * k, graphicPicture(k));
            } else {
                image.put8(look, released);
                image.put8(look + 1, pressed);
                image.put16(look + 2, PictureNumber(object, 0));
                image.put8(look + 4, released);
                image.put8(look + 5, pressed);
                image.put16(look + 6, PictureNumber(object, 1));
            }
        } else if (graphic) {
            image.put16(r + rec::kCommandLook, graphicPicture(0));
            image.put16(r + rec::kCommandLook + 2, graphicPicture(1));
        } else {
            pictureOrColours(r + rec::kCommandLook, 1);
        }
        break;
    }
    case 5:
        if (layout.type == rec::kLightType) {
            // The sequence number is taken only inside the chosen form, so a light uses one number
            // whichever record it gets.
            image.put16(r + rec::kLightSequence, NextSequence());
            image.put16(r + rec::kLightStatus, StatusIndexAt(project, object, touch::kObjectLightField));
            const DWORD look = r + rec::kLightLook;
            if (graphic) {
                image.put16(look, PictureNumber(object, 0));
                image.put16(look + 2, PictureNumber(object, 1));
            } else {
                // The plain form has one colour for each of the two states but shares picture 0
                // between them.
                image.put8(look, lightColour(object, 0, mono));
                image.put8(look + 1, lightColour(object, 1, mono));
                image.put16(look + 2, PictureNumber(object, 0));
            }
        } else {
            // Replaces the attribute byte written before the switch, so this has to stay behind
            // that write.
            image.put8(r + rec::kAttribute, 0);
            image.put16(r + rec::kLightsValue, 0x00FF);
            image.put16(r + rec::kLightsSequence, NextSequence());
            image.put16(r + rec::kLightsStatus,
                        objectv4::AlignedStatusIndexAt(project, object, touch::kObjectLightField));
            image.put32(r + rec::kLightsLastState, dwordAt(object, touch::kObjectLightStates) - 1);
            const DWORD states = lightStates(object);
            // The loop runs over the capped number of states, the same number that layoutOf used
            // for the size, so the array ends exactly where the extension starts.
            for (DWORD i = 0; i < states; ++i) {
                const DWORD at = r + rec::kLightsStates + rec::kLightsStateSize * i;
                if (graphic) {
                    // A state fills four bytes: here its picture twice, in the plain form its
                    // colour twice followed by picture 0.
                    image.put16(at, PictureNumber(object, static_cast<int>(i)));
                    image.put16(at + 2, PictureNumber(object, static_cast<int>(i)));
                } else {
                    const BYTE colour = lightColour(object, static_cast<int>(i), mono);
                    image.put8(at, colour);
                    image.put8(at + 1, colour);
                    image.put16(at + 2, PictureNumber(object, 0));
                }
            }
        }
        break;
    default: break;
    }
}

constexpr DWORD kMaxSwitchPositions = touch::kMaxPositions;
const std::vector<std::size_t> kSwitchTrailer = trailerOf(rec::kSwitchNames);

// Without the extension (a project not uploadable) the block is empty.
std::vector<BYTE> switchLabelBlock(const sPROJECT& project, std::span<const BYTE> object, DWORD i) {
    if (!ProjectUploadable(project)) return {};
    return objectv4::SwitchLabelBlock(object, i, !MultiLanguageExtensions(project));
}

void putCells(Image& image, DWORD at, BYTE column, BYTE row, BYTE width, BYTE height) {
    image.put8(at, column);
    image.put8(at + 1, row);
    image.put8(at + 2, width);
    image.put8(at + 3, height);
}

// The switch button: its positions split the cell's width, each with its own
// record and label block behind the extension.
void writeSwitch(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end, bool graphic,
                 const CellBoxV3& box) {
    // The cap keeps the position loops within the tables of the object; the capped number is also
    // the one stored in the record.
    const DWORD positions = std::min<DWORD>(byteAt(object, touch::kPositionCount.object), kMaxSwitchPositions);
    const DWORD positionFixed = graphic ? rec::kPositionGraphicFixed : rec::kPositionPlainFixed;
    const DWORD extension = TouchExtensionV3Size(project, object, kSwitchTrailer);
    // One 3-byte far pointer per position closes the fixed part, so three positions add 9 bytes.
    // The extension follows directly.
    const DWORD fixed = rec::kPositions + 3 * positions;
    DWORD size = fixed + extension;
    std::vector<std::vector<BYTE>> labels;
    for (DWORD i = 0; i < positions; ++i) {
        // The label blocks are built before placing because their lengths count towards the size,
        // and they are kept so that the second loop writes exactly the bytes that were counted.
        labels.push_back(switchLabelBlock(project, object, i));
        size += positionFixed + static_cast<DWORD>(labels.back().size());
    }
    // Nothing else in this method sets `start` or `end`, so offsets into the image may be taken
    // only after this call.
    objectv4::Place(image, start, end, size);
    const bool mono = ObjectCounters().monochrome;

    image.put8(start + rec::kType, rec::kSwitchType);
    image.put8(start + rec::kVariant, graphic ? rec::kGraphicVariant : rec::kPlainVariant);
    image.putFarPtr(start + rec::kExtension, start + fixed);
    putCells(image, start + rec::kCells, box.column, box.row, box.width, box.height);
    image.put16(start + rec::kSwitchStatus, objectv4::FirstPositionStatusIndex(project, object, positions));
    image.put8(start + rec::kPositionCount.record, static_cast<BYTE>(positions));
    // The returned position is where the first position record goes; without an extension it is
    // `start + fixed` itself.
    DWORD cursor = WriteTouchExtensionV3(project, object, kSwitchTrailer, image, start + fixed);
    BYTE column = box.column;
    for (DWORD i = 0; i < positions; ++i) {
        // Widths come per position because the cell's width need not divide evenly. With column 5
        // and widths 4, 3 and 3 the positions start at columns 5, 9 and 12.
        const auto width = static_cast<BYTE>(objectv4::PositionWidth(box.width, positions, i));
        const DWORD r = cursor;
        image.putFarPtr(start + rec::kPositions + 3 * i, r);
        // The label block lies directly behind its position's fixed part, so the pointer can be
        // set before the block is written.
        image.putFarPtr(r + rec::kPositionLabel, r + positionFixed);
        putCells(image, r + rec::kPositionCells, column, box.row, width, box.height);
        image.put16(r + rec::kPositionValue, rec::kNoValue);
        image.put16(r + rec::kPositionSequence, NextSequence());
        const BYTE code = objectv4::PositionCode(object, i, bit3(object) != 0);
        if (graphic) {
            image.put16(r + rec::kPositionLook, PictureNumber(object, static_cast<int>(i)));
            image.put8(r + rec::kPositionGraphicCode, code);
        } else {
            // One byte holds both colours, and monochrome panels have them the other way round.
            // Cell colour 2 with label colour 5 gives 5 + 16 * 2 = 37 in monochrome and 2 + 16 * 5
            // = 82 otherwise.
            const BYTE cellColour = byteAt(object, cell::kCellColour), label = byteAt(object, cell::kTextColour);
            image.put8(r + rec::kPositionLook,
                       mono ? static_cast<BYTE>(label + 16 * cellColour) : static_cast<BYTE>(cellColour + 16 * label));
            image.put16(r + rec::kPositionLook + 1, PictureNumber(object, static_cast<int>(i)));
            image.put8(r + rec::kPositionPlainCode, code);
        }
        column = static_cast<BYTE>(column + width);
        if (!labels[i].empty())
            image.putBytes(r + positionFixed, labels[i].data(), static_cast<DWORD>(labels[i].size()));
        // Moves past the position and its label block, by the same amounts that were added to
        // `size` above.
        cursor = r + positionFixed + static_cast<DWORD>(labels[i].size());
    }
}

constexpr std::size_t kDisplayCellHeight = 36, kDisplayCellWidth = 37, kDisplayFlags = 44;
// Must cover the highest offset read below, the flags at 44.
constexpr std::size_t kDisplaySettingsSize = 45;

// The zeros stay when the project's display settings cannot be resolved; WriteTouchRecordV3
// reports a zero width or height as a missing character cell.
struct DisplayCell {
    BYTE width = 0, height = 0;
    bool swappedColours = false;
};

DisplayCell displayCell(const sPROJECT& project) {
    const auto record = win32::resolve(projectDword(project, project::kCharFont), kDisplaySettingsSize);
    if (record.empty()) return {};
    return {record[kDisplayCellWidth], record[kDisplayCellHeight], (record[kDisplayFlags] & 0x80) != 0};
}

// A transparent box takes a colour that none of its own colours uses.
BYTE boxBackground(std::span<const BYTE> object) {
    if (wordAt(object, cell::kTransparency) != cell::kTransparent) return byteAt(object, cell::kCellColour);
    // At most three values are ruled out, so the search ends at 3 or lower. With colours 0, 1 and
    // 3 in use the box gets 2.
    for (unsigned v = 0; v <= 255; ++v)
        if (v != wordAt(object, cell::kTextColour) && v != wordAt(object, cell::kTextBackground) &&
            v != wordAt(object, cell::kCellColour))
            return static_cast<BYTE>(v);
    return 0;
}

// Bytes 0-27 that text, time and kind 12 boxes share; `extension` is where
// the extension block goes.
void writeBoxHead(std::span<const BYTE> object, Image& image, DWORD r, DWORD extension, const CellBoxV3& box,
                  const DisplayCell& cell) {
    image.put8(r + rec::kBoxByte2.record, byteAt(object, rec::kBoxByte2.object));
    image.put32(r + rec::kBoxWord3.record, dwordAt(object, rec::kBoxWord3.object));
    image.put8(r + rec::kBoxByte7.record, byteAt(object, rec::kBoxByte7.object));
    image.putFarPtr(r + recordlayout::head::kDescriptor, extension);
    // Cells count from 1 and pixels from 0, hence the subtraction for the position but not for the
    // size. With cells 8 pixels wide, column 3 and width 5 become x = 16 and 40 pixels.
    const std::array<WORD, 4> pixels = {static_cast<WORD>((box.column - 1) * cell.width),
                                        static_cast<WORD>((box.row - 1) * cell.height),
                                        static_cast<WORD>(box.width * cell.width),
                                        static_cast<WORD>(box.height * cell.height)};
    for (DWORD k = 0; k < 4; ++k) image.put16(r + rec::kBoxPixels + 2 * k, pixels[k]);
    image.put8(r + rec::kBoxBackground, boxBackground(object));
    image.put8(r + rec::kBoxAttribute.record, byteAt(object, rec::kBoxAttribute.object));
    // The bool serves as 0 or 1: normally the text colour comes first and its background second,
    // and with swapped colours the two change places.
    image.put8(r + rec::kBoxTextColours + cell.swappedColours, byteAt(object, cell::kTextColour));
    image.put8(r + rec::kBoxTextColours + 1 - cell.swappedColours, byteAt(object, cell::kTextBackground));
    image.put8(r + rec::kBoxCellColour.record, byteAt(object, rec::kBoxCellColour.object));
}

void writeBox(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end,
              const CellBoxV3& box) {
    const BYTE kind = byteAt(object, 0);
    const DisplayCell cell = displayCell(project);
    // Only a text box has a pointer for each language; for the other kinds 0 keeps that table out
    // of the size.
    const DWORD languages = kind == 10 ? languageCount(project) : 0;
    const DWORD fixed = kind == 10   ? rec::kTextBlocks + 3 * languages
                        : kind == 11 ? rec::kTimeBoxFixed
                                     : rec::kBoxFixed;
    // Boxes have no trailer names. The empty list here must match the one given to the extension
    // writer below, or the block would outgrow its place.
    const DWORD extension = TouchExtensionV3Size(project, object, {});
    objectv4::Place(image, start, end, fixed + extension);
    const DWORD r = start;
    image.put8(r + rec::kType, kind == 10 ? rec::kTextBoxType : kind == 11 ? rec::kTimeBoxType : rec::kKind12Type);
    image.put8(r + rec::kVariant, byteAt(object, cell::kStyle));
    writeBoxHead(object, image, r, r + fixed, box, cell);
    switch (kind) {
    case 10:
        image.put8(r + rec::kTextByte, static_cast<BYTE>(byteAt(object, cell::kTextByte) - 1));
        break;
    case 11: {
        image.put8(r + rec::kTimeItems.record, byteAt(object, rec::kTimeItems.object));
        const BYTE mode = byteAt(object, rec::kTimeMode.object);
        // A single byte in the object is widened to a word in the record.
        image.put16(r + rec::kTimeMode.record, mode);
        image.put16(r + rec::kTimeSource, objectv4::TimeBoxSource(project, object));
        image.put16(r + rec::kTimeStatus, objectv4::TimeBoxStatusIndex());
        break;
    }
    default: {
        image.put8(r + rec::kBoxColour.record, byteAt(object, rec::kBoxColour.object));
        const DWORD address = dwordAt(object, rec::kKind12Picture.object);
        const std::string name = ObjectPointerText(object, rec::kKind12Picture.object);
        // A null pointer in the object is passed on as a null name and gives 0xFFFF, while a
        // pointer to an empty text is still looked up.
        image.put16(r + rec::kKind12Picture.record, PictureNumberByName(project, address ? name.c_str() : nullptr));
        break;
    }
    }
    WriteTouchExtensionV3(project, object, {}, image, r + fixed);
    // Comes last because it works with `end`, which Place has to settle first.
    if (kind == 10) objectv4::WriteLanguageLines(project, object, image, r + rec::kTextBlocks, end);
}

// --- trend buffers, trend windows and meters --------------------------------

// The extension blocks of trend windows and meters, built in both text forms.
class ExtensionBytes {
public:
    // Keeps a view of the object and copies nothing, so the object has to outlive the builder.
    explicit ExtensionBytes(std::span<const BYTE> object) : object_(object) {}
    void u8(BYTE v) { out_.push_back(v); }
    // Low byte first, the order in which words lie in the object as well.
    void u16(WORD v) { out_.insert(out_.end(), {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8)}); }
    void bytes(std::initializer_list<std::size_t> offsets) {
        for (const std::size_t o : offsets) u8(byteAt(object_, o));
    }
    void words(std::initializer_list<std::size_t> offsets) {
        for (const std::size_t o : offsets) u16(wordAt(object_, o));
    }
    void font(std::size_t offset) { u16(objectv4::FontNumberAt(object_, offset)); }
    // The single-language form's fixed 41-byte text field.
    void text41(const std::string& text) {
        const std::size_t at = out_.size();
        // The field is zero-filled before the copy, so a text of 5 characters is followed by 36
        // zeros. A text of 41 or more fills the field and has no terminator.
        out_.resize(at + ext::kLabelField, 0);
        std::memcpy(out_.data() + at, text.data(), std::min<std::size_t>(text.size(), ext::kLabelField));
    }
    void pointerText41(std::size_t pointer) { text41(ObjectPointerText(object_, pointer)); }
    void lengthWord(const std::string& text) {
        const auto t = objectv4::LengthWordText(text);
        out_.insert(out_.end(), t.begin(), t.end());
    }
    void pointerLengthWord(std::size_t pointer) { lengthWord(ObjectPointerText(object_, pointer)); }
    // Kind, style and flags: behind the label in the multi-language form,
    // before it in the single-language one.
    void kindStyleFlags() {
        // The kind is one byte in the object but takes a word here, with a zero high byte.
        u16(byteAt(object_, 0));
        bytes({ext::kStyle.object, ext::kHeaderFlags.object});
    }
    // Font, text colours, the flag byte, the text byte and the colour words.
    void look(BYTE flag) {
        font(kFont);
        words({cell::kTextColour, cell::kTextBackground});
        u8(flag);
        bytes({cell::kTextByte});
        for (const std::size_t at : cell::kColourWords) u16(wordAt(object_, at));
    }
    void trailerNames(std::span<const std::size_t> pointers) {
        for (const std::size_t p : pointers)
            for (const BYTE b : objectv4::TrailerName(object_, p)) u8(b);
    }
    // Moves the bytes out, so it has to be the last call on a builder.
    std::vector<BYTE> take() { return std::move(out_); }
    DWORD size() const { return static_cast<DWORD>(out_.size()); }

private:
    std::span<const BYTE> object_;
    std::vector<BYTE> out_;
};

// The head of both forms up to the kind-specific part.
void extensionHead(ExtensionBytes& e, const sPROJECT& project, std::span<const BYTE> object, BYTE flag,
                   std::initializer_list<std::size_t> multiLanguageTexts, const std::vector<std::string>& more = {},
                   int countBeforeMore = -1) {
    e.u8(byteAt(object, ext::kRevision.object));
    // The two forms differ in order as well as in content, so a reader has to know the project's
    // language count before it can find any field behind the revision byte.
    if (MultiLanguageExtensions(project)) {
        e.pointerLengthWord(kLabel);
        for (const std::size_t p : multiLanguageTexts) e.pointerLengthWord(p);
        // A negative count means that no count byte is written. Trend windows pass their number of
        // curves, and 0 is a count that does get its byte.
        if (countBeforeMore >= 0) e.u8(static_cast<BYTE>(countBeforeMore));
        for (const std::string& t : more) e.lengthWord(t);
        e.kindStyleFlags();
    } else {
        // The extra texts are not written in this form; the trend window and meter builders add
        // them further back in their own part.
        e.kindStyleFlags();
        e.pointerText41(kLabel);
    }
    e.look(flag);
}

constexpr std::size_t kCurveSize = recordlayout::trendwindow::kCurveObjectSize;

std::vector<BYTE> trendWindowExtension(const sPROJECT& project, std::span<const BYTE> object) {
    using namespace recordlayout::trendwindow;
    if (!ProjectUploadable(project)) return {};
    const BYTE count = byteAt(object, kCurveCount.object);
    // With no curves, or a pointer that does not resolve, the span is empty. The code below tests
    // for that before it touches a curve.
    const auto curves = count ? win32::resolve(dwordAt(object, kObjectCurves), kCurveSize * count) : std::span<BYTE>{};
    const auto curve = [&](DWORD i) { return curves.subspan(kCurveSize * i, kCurveSize); };
    std::vector<std::string> curveNames;
    // A curve starts with the pointer to its name, hence offset 0. Without curve data the list
    // stays empty although `count` does not.
    for (DWORD i = 0; i < count && !curves.empty(); ++i) curveNames.push_back(ObjectPointerText(curve(i), 0));
    const bool multi = MultiLanguageExtensions(project);
    ExtensionBytes e(object);
    extensionHead(e, project, object, flagByte(object), {kObjectTexts[0], kObjectTexts[1], kObjectTexts[2]},
                  curveNames, count);
    // The table fixes the order of the fields, so a step added or moved there changes the layout
    // of the block.
    for (const CellStep& step : kCellExtension) {
        switch (step.item) {
        case CellItem::Byte: e.u8(byteAt(object, step.object)); break;
        case CellItem::Word: case CellItem::Share: e.u16(wordAt(object, step.object)); break;
        case CellItem::Font: e.font(step.object); break;
        // In the multi-language form these texts were already written by extensionHead, so the
        // step is passed over.
        case CellItem::Text: if (!multi) e.pointerText41(step.object); break;
        }
    }
    e.u8(count);
    // Each curve's block ends in 14 bytes that nothing fills; the
    // single-language form keeps room for every counted curve.
    constexpr DWORD kCurveBlockSpare = kBlockCurveSize - 4;
    for (DWORD i = 0; i < count; ++i) {
        // The multi-language form ends here when the curve data is missing. The single-language
        // form goes on with zeros, and each of its curves takes 41 + 2 + 2 + 14 = 59 bytes, so
        // three curves take 177.
        if (curves.empty() && multi) break;
        if (!multi) e.text41(curves.empty() ? std::string() : curveNames[i]);
        e.u16(curves.empty() ? 0 : wordAt(curve(i), kBlockCurveFirst.object));
        e.u16(curves.empty() ? 0 : wordAt(curve(i), kBlockCurveSecond.object));
        for (DWORD k = 0; k < kCurveBlockSpare; ++k) e.u8(0);
    }
    return e.take();
}

std::vector<BYTE> meterExtension(const sPROJECT& project, std::span<const BYTE> object) {
    using namespace recordlayout::meter;
    if (!ProjectUploadable(project)) return {};
    const bool multi = MultiLanguageExtensions(project);
    ExtensionBytes e(object);
    // A meter passes its rotation in the place where the other kinds have the flag byte.
    extensionHead(e, project, object, byteAt(object, kObjectRotation), {kObjectTexts[0], kObjectTexts[1], kObjectTexts[2]});
    for (const std::size_t at : kTrailerBytes) e.u8(byteAt(object, at));
    // The marks lie 4 bytes apart in the object, and the low word of each goes out. All marks of
    // the first group come before those of the second.
    for (std::size_t i = 0; i < kMarkCount; ++i) e.u16(wordAt(object, kMarksA.object + 4 * i));
    for (std::size_t i = 0; i < kMarkCount; ++i) e.u16(wordAt(object, kMarksB.object + 4 * i));
    for (std::size_t i = 0; i < kMarkCount; ++i) e.u8(byteAt(object, kTrailerMarkBytes.object + i));
    for (std::size_t i = 0; i < 4; ++i) e.u8(byteAt(object, kTrailerLabelBytes.object + i));
    e.font(kTrailerLabelFont.object);
    e.u8(byteAt(object, kTrailerCaptionCount.object));
    // Captions are stored by property, not by caption: all x values, then all y values, then all
    // colours, with the fonts behind them.
    for (const recordlayout::Carried bytes : {kTrailerCaptionX, kTrailerCaptionY, kTrailerCaptionColours})
        for (std::size_t j = 0; j < kCaptionCount; ++j) e.u8(byteAt(object, bytes.object + j));
    for (std::size_t j = 0; j < kCaptionCount; ++j) e.font(kTrailerCaptionFonts.object + kCaptionFontStride * j);
    // The counterpart of the texts that extensionHead writes in the multi-language form; exactly
    // one of the two places writes them.
    if (!multi)
        for (const std::size_t p : kObjectTexts) e.pointerText41(p);
    // Follows in both forms, behind the texts.
    e.trailerNames(std::array{touch::kMeterName});
    return e.take();
}

// The extension block of every kind but trend windows and meters.
std::vector<BYTE> touchExtension(const sPROJECT& project, std::span<const BYTE> object,
                                 std::span<const std::size_t> trailerNames) {
    if (!ProjectUploadable(project)) return {};
    ExtensionBytes e(object);
    extensionHead(e, project, object, flagByte(object), {});
    e.trailerNames(trailerNames);
    return e.take();
}

// Trend windows and meters keep their cell size in the object.
objectv4::CellRecordForm cellForm(sPROJECT& project, std::span<const BYTE> object, const CellBoxV3& box) {
    objectv4::CellRecordForm form;
    const BYTE kind = byteAt(object, 0);
    // Kind 7 has no pixel box or cell colour taken from the object; those fields of the form keep
    // their defaults.
    if (kind == 7) {
        form.extension = touchExtension(project, object, {});
        return form;
    }
    const BYTE cw = byteAt(object, cell::kCellWidth), ch = byteAt(object, cell::kCellHeight);
    // The same conversion as in writeBoxHead, but with the object's own cell size instead of the
    // project's. Row 2 with cells 16 high starts at pixel 16.
    form.box = {static_cast<WORD>((box.column - 1) * cw), static_cast<WORD>((box.row - 1) * ch),
                static_cast<WORD>(box.width * cw), static_cast<WORD>(box.height * ch)};
    form.byte22 = byteAt(object, kind == 8 ? recordlayout::trendwindow::kObjectCellColour
                                           : recordlayout::meter::kObjectCellColour);
    form.extension = kind == 8 ? trendWindowExtension(project, object) : meterExtension(project, object);
    return form;
}

}  // namespace

bool WriteTouchRecordV3(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end) {
    // Both values are worked out before the kind is looked at, as most paths below need them.
    const bool graphic = graphicRecord(object);
    const CellBoxV3 box = TouchCellBoxV3(object, CurrentPass().panelCapability);
    if (byteAt(object, 0) == 4) {
        // The flag is only ever set here, not cleared, so one bad object marks the whole pass.
        if (box.wrongData) CurrentPass().wrongData = true;
        writeSwitch(project, object, image, start, end, graphic, box);
        return true;
    }
    const BYTE kind = byteAt(object, 0);
    if (kind >= 7 && kind <= 9) {
        if (box.wrongData) CurrentPass().wrongData = true;
        return objectv4::WriteCellTrendOrMeter(project, object, image, start, end, cellForm(project, object, box));
    }
    if (kind >= 10 && kind <= 12) {
        if (box.wrongData) CurrentPass().wrongData = true;
        const DisplayCell cell = displayCell(project);
        // Without a cell size the pixel values come out as 0; the box is still written and the
        // pass carries the note.
        if (cell.width == 0 || cell.height == 0) CurrentPass().noCharacterCell = true;
        writeBox(project, object, image, start, end, box);
        return true;
    }
    const RecordLayout layout = layoutOf(object, graphic);
    // Leaves before anything is placed or noted in the pass, so an unknown kind has no effect on
    // the image.
    if (layout.type == 0) return false;
    DWORD extension = TouchExtensionV3Size(project, object, layout.trailer);
    // Lights carry their colours behind the extension, and only if there is one. The bytes must be
    // added before Place so that the space covers them.
    const bool lightColours = byteAt(object, 0) == 5 && extension != 0;
    if (lightColours) extension += rec::kLightColourBytes;
    objectv4::Place(image, start, end, layout.fixed + extension);
    if (box.wrongData) CurrentPass().wrongData = true;
    image.put8(start + rec::kType, layout.type);
    image.put8(start + rec::kVariant, graphic ? rec::kGraphicVariant : rec::kPlainVariant);
    image.putFarPtr(start + rec::kExtension, start + layout.fixed);
    putCells(image, start + rec::kCells, box.column, box.row, box.width, box.height);
    writeBody(project, object, image, start, layout, graphic);
    // The light colours go where the extension ends, which is the position this call returns.
    const DWORD after = WriteTouchExtensionV3(project, object, layout.trailer, image, start + layout.fixed);
    if (lightColours)
        for (DWORD i = 0; i < rec::kLightColourBytes; ++i)
            image.put8(after + i, byteAt(object, touch::kObjectLightColours + i));
    return true;
}

CellBoxV3 TouchCellBoxV3(std::span<const BYTE> object, const BYTE* panelCapability) {
    CellBoxV3 box{byteAt(object, cell::kBox), byteAt(object, cell::kBox + 4), byteAt(object, cell::kBox + 8),
                  byteAt(object, cell::kBox + 12)};
    // Checked before the label rows are taken into account, as they can hide a zero: row 0 becomes
    // 1, and height 0 becomes 255. The second check finds a height of 1 that the label uses up.
    const bool zeroBefore = !box.column || !box.row || !box.width || !box.height;
    const BYTE rows = labelRows(object, panelCapability);
    box.row = static_cast<BYTE>(box.row + rows);
    box.height = static_cast<BYTE>(box.height - rows);
    const bool zeroAfter = !box.column || !box.row || !box.width || !box.height;
    // Kind 7 is exempt, so zeros in its box are not reported.
    box.wrongData = byteAt(object, 0) != 7 && (zeroBefore || zeroAfter);
    return box;
}

// Undoes the row shift of TouchCellBoxV3: with one label row, an object at row 3 and height 4 is
// stored as 4 and 3, and comes back as 3 and 4. The object must already hold its kind, flag word,
// style and position count, since labelRows reads them.
CellBoxV3 StoredCellBoxV3(CellBoxV3 stored, std::span<const BYTE> object, const BYTE* panelCapability) {
    const BYTE rows = labelRows(object, panelCapability);
    stored.row = static_cast<BYTE>(stored.row - rows);
    stored.height = static_cast<BYTE>(stored.height + rows);
    return stored;
}

CellBoxV3 CellBoxFromPixels(WORD x, WORD y, WORD width, WORD height, BYTE cellWidth, BYTE cellHeight) {
    // Guards the divisions below; a missing cell size gives a default box.
    if (!cellWidth || !cellHeight) return {};
    // The reverse of the pixel conversion: with cells 8 wide, x = 16 gives column 3. The divisions
    // drop any part of a cell.
    return {static_cast<BYTE>(x / cellWidth + 1), static_cast<BYTE>(y / cellHeight + 1),
            static_cast<BYTE>(width / cellWidth), static_cast<BYTE>(height / cellHeight)};
}

int32_t OlderMeterScaleValue(int32_t value, int16_t angle, int16_t sweep, int32_t lower, int32_t upper) {
    // Describes the line on which `angle` gives `lower` and `angle + sweep` gives `upper`. A sweep
    // of 0 takes slope 1 so that nothing is divided by zero.
    const double slope = sweep == 0 ? 1.0 : (double(upper) - double(lower)) / sweep;
    const double offset = lower - slope * angle;
    // With angle 30, sweep 100 and limits 0 and 200, the slope is 2 and the offset -60, so the
    // value 80 becomes 100. Adding 0.5 before truncation rounds results that are not negative to
    // the nearest whole number.
    const double scaled = std::trunc(value * slope + offset + 0.5);
    // the panel keeps 16 bits of a scale value
    const auto low = static_cast<uint16_t>(static_cast<int64_t>(std::clamp(scaled, -9.2e18, 9.2e18)));
    // Reads the 16 bits as signed, so a scaled value of 40000 comes back as -25536.
    return static_cast<int16_t>(low);
}

BYTE AttributeByteV3(std::span<const BYTE> object) {
    return objectv4::AttributeBits(byteAt(object, cell::kAttribute));
}

BYTE ColourByteV3(std::span<const BYTE> object, bool pressed, bool monochrome) {
    return objectv4::CellColourByte(object, pressed, monochrome,
                                    {cell::kCellColour, cell::kPressedColour, cell::kReleasedColour});
}

WORD PictureNumberByName(sPROJECT& project, const char* name) {
    // 0xFFFF is the answer for no name at all; an empty name still goes to the lookup.
    return name ? FindPictureIndex(project, 0, name) : WORD{0xFFFF};
}

std::string ObjectPointerText(std::span<const BYTE> object, std::size_t offset) {
    const DWORD address = dwordAt(object, offset);
    if (!address) return {};
    const auto block = win32::resolve(address);
    // The text ends at the first zero byte or, when there is none, at the end of the resolved
    // block, so a missing terminator does not lead past it.
    const auto end = std::find(block.begin(), block.end(), BYTE{0});
    return std::string(block.begin(), end);
}

// The answer does not depend on the project passed in. The size, the block and the switch labels
// all ask here, so they leave out the extension together.
bool ProjectUploadable(const sPROJECT&) { return objectv4::Uploadable(); }
// A count of 0 is treated like 1 and gives the single-language form.
bool MultiLanguageExtensions(const sPROJECT& project) { return projectByte(project, project::kLanguageCount) > 1; }

// Has to return exactly the length that touchExtension builds, since callers place the record by
// this number before the block exists.
DWORD TouchExtensionV3Size(const sPROJECT& project, std::span<const BYTE> object,
                           std::span<const std::size_t> trailerNames) {
    if (!ProjectUploadable(project)) return 0;
    const DWORD trailer = static_cast<DWORD>(trailerNames.size() * ext::kTrailerName);
    if (!MultiLanguageExtensions(project)) return ext::kSingleFixed + trailer;
    const std::string label = ObjectPointerText(object, kLabel);
    // The cap lets the length with its extra byte still fit a word: 0xFFFE + 1 = 0xFFFF. A
    // 5-character label adds 6 bytes, and an empty one adds none.
    const DWORD length = label.empty() ? 0 : static_cast<DWORD>(std::min<std::size_t>(label.size(), 0xFFFE) + 1);
    return ext::kMultiFixed + length + trailer;
}

DWORD WriteTouchExtensionV3(sPROJECT& project, std::span<const BYTE> object, std::span<const std::size_t> trailerNames,
                            Image& image, DWORD position) {
    // Returning the position unchanged lets callers go on from the result whether or not a block
    // was written.
    if (!ProjectUploadable(project)) return position;
    const std::vector<BYTE> bytes = touchExtension(project, object, trailerNames);
    image.putBytes(position, bytes.data(), static_cast<DWORD>(bytes.size()));
    return position + static_cast<DWORD>(bytes.size());
}

}  // namespace saveget
