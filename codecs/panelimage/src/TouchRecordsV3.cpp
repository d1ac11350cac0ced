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
constexpr std::size_t kPanelInfoGraphicCells = 125;

using objectv4::byteAt;
using objectv4::dwordAt;
using objectv4::wordAt;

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


BYTE flagByte(std::span<const BYTE> object) {
    return wordAt(object, kFlagWord) == kFixedFontLabel ? 0xFF : byteAt(object, kFlagWord);
}

WORD fontNumber(std::span<const BYTE> object) { return objectv4::FontNumberAt(object, kFont); }

bool graphicRecord(std::span<const BYTE> object) {
    switch (byteAt(object, 173)) {
    case 1: case 2: case 4: case 5: case 6: case 7: case 8: return true;
    default: break;
    }
    const BYTE* panelInfo = CurrentPass().panelInfo;
    return panelInfo && (panelInfo[kPanelInfoGraphicCells] & 0x02);
}

using objectv4::NextSequence;
using objectv4::PictureNumber;
using objectv4::StatusIndexAt;

BYTE bit3(std::span<const BYTE> object) { return (byteAt(object, 276) & 0x08) ? 1 : 0; }

// A button light shows one picture or colour per state, and the object holds
// four of each; more states would read unrelated bytes of the object.
constexpr DWORD kMaxLightStates = 4;
DWORD lightStates(std::span<const BYTE> object) { return std::min(dwordAt(object, 289), kMaxLightStates); }

// A light state's colour byte: the cell colour with the state's colour.
BYTE lightColour(std::span<const BYTE> object, int state, bool mono) {
    const std::size_t at = 472 + 2 * static_cast<std::size_t>(state);
    if (mono) return static_cast<BYTE>((wordAt(object, at) == 0 ? 1 : 0) + 16 * byteAt(object, at));
    return static_cast<BYTE>(byteAt(object, 192) + 16 * byteAt(object, at));
}

// One record: its fixed part, then the extension block with its trailer.
struct RecordLayout {
    BYTE type;
    DWORD fixed;
    std::vector<std::size_t> trailer;
};

RecordLayout layoutOf(std::span<const BYTE> object, bool graphic) {
    switch (byteAt(object, 0)) {
    case 0: case 1: return {1, 20, {311, 315}};
    case 2: return {4, 25, {422, 426}};
    case 3: return {5, graphic ? 33u : 31u, {553, 557, 561, 565}};
    case 6: {
        const bool pictures = dwordAt(object, 301) != 0;
        std::vector<std::size_t> trailer{448, 452};
        if (pictures) trailer.insert(trailer.end(), {456, 460});
        const BYTE style = byteAt(object, 173);
        const bool withPicture = pictures && (style == 2 || style == 5 || style == 6 || style == 7);
        return {BYTE(withPicture ? 2 : 1), withPicture ? 33u : 20u, trailer};
    }
    case 5: {
        const DWORD states = lightStates(object);
        if (dwordAt(object, 289) == 2) return {8, 21, {440, 444, 448, 452}};
        return {2, 25 + 4 * states, {440, 444, 448, 452}};
    }
    default: return {0, 0, {}};
    }
}

// Bytes 10 on of the record whose start is `r`.
void writeBody(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD r, const RecordLayout& layout,
               bool graphic) {
    const bool mono = ObjectCounters().monochrome;
    const BYTE released = ColourByteV3(object, false, mono), pressed = ColourByteV3(object, true, mono);
    const auto pictureOrColours = [&](DWORD at, int second) {
        // graphic: two pictures; plain: the colour pair and picture 0
        if (graphic) {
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
        image.put16(r + 11, 0xFFFF);
        image.put8(r + 13, byteAt(object, 289));
        image.put16(r + 14, NextSequence());
        image.put16(r + 16, StatusIndexAt(project, object, reference));
    };
    image.put8(r + 10, AttributeByteV3(object));
    switch (byteAt(object, 0)) {
    case 0: case 1: {
        const WORD code = wordAt(object, 293);
        image.put16(r + 11, byteAt(object, 0) == 1 ? WORD((code & 0xFF) + 0x100) : code);
        pictureOrColours(r + 13, 1);
        break;
    }
    case 2:
        buttonHead(295);
        pictureOrColours(r + 18, 1);
        image.put8(r + 22, bit3(object));
        break;
    case 3:
        buttonHead(410);
        image.put16(r + 18, NextSequence());
        image.put16(r + 20, StatusIndexAt(project, object, 299));
        if (graphic) {
            for (int k = 0; k < 4; ++k) image.put16(r + 22 + 2 * k, PictureNumber(object, k));
            image.put8(r + 30, bit3(object));
        } else {
            image.put8(r + 22, released);
            image.put8(r + 23, released);
            image.put8(r + 24, pressed);
            image.put8(r + 25, pressed);
            image.put16(r + 26, PictureNumber(object, 0));
            image.put8(r + 28, bit3(object));
        }
        break;
    case 6: {
        const WORD mode = wordAt(object, 297);
        const WORD code = static_cast<WORD>((wordAt(object, 299) & 0xFF) + (mode == 1 ? 0x100 : mode == 3 ? 0x200 : 0));
        image.put16(r + 11, code);
        const bool noPictures = byteAt(object, 173) == 8;
        const auto graphicPicture = [&](int k) { return noPictures ? WORD{0xFFFF} : PictureNumber(object, k); };
        if (layout.type == 2) {
            image.put16(r + 13, NextSequence());
            AlignStatusIndexCounter();
            image.put16(r + 15, StatusIndexAt(project, object, 305));
            AlignStatusIndexCounter();
            image.put32(r + 21, 1);
            if (graphic) {
                for (int k = 0; k < 4; ++k) image.put16(r + 25 + 2 * k, graphicPicture(k));
            } else {
                image.put8(r + 25, released);
                image.put8(r + 26, pressed);
                image.put16(r + 27, PictureNumber(object, 0));
                image.put8(r + 29, released);
                image.put8(r + 30, pressed);
                image.put16(r + 31, PictureNumber(object, 1));
            }
        } else if (graphic) {
            image.put16(r + 13, graphicPicture(0));
            image.put16(r + 15, graphicPicture(1));
        } else {
            pictureOrColours(r + 13, 1);
        }
        break;
    }
    case 5:
        if (layout.type == 8) {
            image.put16(r + 10, NextSequence());
            image.put16(r + 12, StatusIndexAt(project, object, 297));
            if (graphic) {
                image.put16(r + 14, PictureNumber(object, 0));
                image.put16(r + 16, PictureNumber(object, 1));
            } else {
                image.put8(r + 14, lightColour(object, 0, mono));
                image.put8(r + 15, lightColour(object, 1, mono));
                image.put16(r + 16, PictureNumber(object, 0));
            }
        } else {
            image.put8(r + 10, 0);
            image.put16(r + 11, 0x00FF);
            image.put16(r + 13, NextSequence());
            AlignStatusIndexCounter();
            image.put16(r + 15, StatusIndexAt(project, object, 305));
            AlignStatusIndexCounter();
            image.put32(r + 21, dwordAt(object, 289) - 1);
            const DWORD states = lightStates(object);
            for (DWORD i = 0; i < states; ++i) {
                const DWORD at = r + 25 + 4 * i;
                if (graphic) {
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

constexpr std::size_t kLightColours = 472;
constexpr DWORD kLightColourBytes = 8;
constexpr DWORD kMaxSwitchPositions = 4;
constexpr DWORD kSwitchRecordFixed = 13;
constexpr DWORD kSingleLabelBlock = 43;
const std::vector<std::size_t> kSwitchTrailer{773, 777, 781, 785};

DWORD switchLabelSize(const sPROJECT& project, std::span<const BYTE> object, DWORD i) {
    if (!ProjectUploadable(project)) return 0;
    if (!MultiLanguageExtensions(project)) return kSingleLabelBlock;
    const std::string label = ObjectPointerText(object, 291 + 4 * i);
    return 4 + (label.empty() ? 0 : static_cast<DWORD>(std::min<std::size_t>(label.size(), 0xFFFE) + 1));
}

DWORD writeSwitchLabel(sPROJECT& project, std::span<const BYTE> object, DWORD i, Image& image, DWORD at) {
    const DWORD size = switchLabelSize(project, object, i);
    if (!size) return at;
    const std::string label = ObjectPointerText(object, 291 + 4 * i);
    const WORD value = wordAt(object, 805 + 2 * i);
    if (MultiLanguageExtensions(project)) {
        const DWORD length = size - 4;
        image.put16(at, static_cast<WORD>(length));
        if (length) image.putBytes(at + 2, label.data(), length - 1);
        image.put16(at + 2 + length, value);
    } else {
        image.putBytes(at, label.data(), static_cast<DWORD>(std::min<std::size_t>(label.size(), kSingleLabelSize)));
        image.put16(at + kSingleLabelSize, value);
    }
    return at + size;
}

// The switch button: its positions split the cell's width, each with its own
// record and label block behind the extension.
void writeSwitch(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end, bool graphic,
                 const CellBoxV3& box) {
    const DWORD positions = std::min<DWORD>(byteAt(object, 289), kMaxSwitchPositions);
    const DWORD positionFixed = graphic ? 16 : 17;
    const DWORD extension = TouchExtensionV3Size(project, object, kSwitchTrailer);
    DWORD size = kSwitchRecordFixed + 3 * positions + extension;
    for (DWORD i = 0; i < positions; ++i) size += positionFixed + switchLabelSize(project, object, i);
    end = start + size;
    image.at(start, size);
    image.KeepInPage(start, end);
    std::memset(image.at(start, size), 0, size);
    const bool mono = ObjectCounters().monochrome;

    image.put8(start, 7);
    image.put8(start + 1, graphic ? 1 : 2);
    image.putFarPtr(start + 3, start + kSwitchRecordFixed + 3 * positions);
    image.put8(start + 6, box.column);
    image.put8(start + 7, box.row);
    image.put8(start + 8, box.width);
    image.put8(start + 9, box.height);
    AlignStatusIndexCounter();
    for (DWORD i = 0; i < positions; ++i) {
        const WORD index = StatusIndexAt(project, object, 313 + 111 * i);
        if (i == 0) image.put16(start + 10, index);
    }
    AlignStatusIndexCounter();
    image.put8(start + 12, static_cast<BYTE>(positions));
    DWORD cursor = WriteTouchExtensionV3(project, object, kSwitchTrailer, image,
                                         start + kSwitchRecordFixed + 3 * positions);
    BYTE column = box.column;
    for (DWORD i = 0; i < positions; ++i) {
        const BYTE width = static_cast<BYTE>(box.width / positions + (i < box.width % positions ? 1 : 0));
        const DWORD r = cursor;
        image.putFarPtr(start + kSwitchRecordFixed + 3 * i, r);
        image.putFarPtr(r, r + positionFixed);
        image.put8(r + 3, column);
        image.put8(r + 4, box.row);
        image.put8(r + 5, width);
        image.put8(r + 6, box.height);
        image.put16(r + 7, 0xFFFF);
        image.put16(r + 9, NextSequence());
        const BYTE code = i == 0 ? byteAt(object, 311) : i == 1 && (byteAt(object, 276) & 0x08) ? 2 : 0;
        if (graphic) {
            image.put16(r + 11, PictureNumber(object, static_cast<int>(i)));
            image.put8(r + 13, code);
        } else {
            const BYTE cell = byteAt(object, 192), label = byteAt(object, 264);
            image.put8(r + 11, mono ? static_cast<BYTE>(label + 16 * cell) : static_cast<BYTE>(cell + 16 * label));
            image.put16(r + 12, PictureNumber(object, static_cast<int>(i)));
            image.put8(r + 14, code);
        }
        column = static_cast<BYTE>(column + width);
        cursor = writeSwitchLabel(project, object, i, image, r + positionFixed);
    }
}

constexpr std::size_t kDisplayCellHeight = 36, kDisplayCellWidth = 37, kDisplayFlags = 44;
constexpr std::size_t kDisplaySettingsSize = 45;

struct DisplayCell {
    BYTE width = 0, height = 0;
    bool swappedColours = false;
};

DisplayCell displayCell(const sPROJECT& project) {
    const auto record = win32::resolve(projectDword(project, project::kCharFont), kDisplaySettingsSize);
    if (record.empty()) return {};
    return {record[kDisplayCellWidth], record[kDisplayCellHeight], (record[kDisplayFlags] & 0x80) != 0};
}

// Bytes 0-27 that text, time and kind 12 boxes share; `extension` is where
// the extension block goes.
void writeBoxHead(std::span<const BYTE> object, Image& image, DWORD r, DWORD extension, const CellBoxV3& box,
                  const DisplayCell& cell) {
    image.put8(r + 2, byteAt(object, 289));
    image.put32(r + 3, dwordAt(object, 291));
    image.put8(r + 7, byteAt(object, 295));
    image.putFarPtr(r + 11, extension);
    image.put16(r + 14, static_cast<WORD>((box.column - 1) * cell.width));
    image.put16(r + 16, static_cast<WORD>((box.row - 1) * cell.height));
    image.put16(r + 18, static_cast<WORD>(box.width * cell.width));
    image.put16(r + 20, static_cast<WORD>(box.height * cell.height));
    BYTE background = byteAt(object, 192);
    if (wordAt(object, 274) == 2) {
        // a transparent box takes a colour that none of its own colours uses
        background = 0;
        for (unsigned v = 0; v <= 255; ++v)
            if (v != wordAt(object, 264) && v != wordAt(object, 266) && v != wordAt(object, 192)) {
                background = static_cast<BYTE>(v);
                break;
            }
    }
    image.put8(r + 22, background);
    image.put8(r + 23, byteAt(object, 276));
    image.put8(r + cell.swappedColours + 24, byteAt(object, 264));
    image.put8(r + 25 - cell.swappedColours, byteAt(object, 266));
    image.put8(r + 26, byteAt(object, 192));
}

void writeBox(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end,
              const CellBoxV3& box) {
    const BYTE kind = byteAt(object, 0);
    const DisplayCell cell = displayCell(project);
    const DWORD languages = kind == 10 ? languageCount(project) : 0;
    const DWORD fixed = kind == 10 ? 28 + 3 * languages : kind == 11 ? 34 : 28;
    const DWORD extension = TouchExtensionV3Size(project, object, {});
    end = start + fixed + extension;
    image.at(start, end - start);
    image.KeepInPage(start, end);
    std::memset(image.at(start, end - start), 0, end - start);
    const DWORD r = start;
    image.put8(r, kind == 10 ? 9 : kind == 11 ? 14 : 13);
    image.put8(r + 1, byteAt(object, 173));
    writeBoxHead(object, image, r, r + fixed, box, cell);
    switch (kind) {
    case 10:
        image.put8(r + 27, static_cast<BYTE>(byteAt(object, 270) - 1));
        break;
    case 11: {
        image.put8(r + 27, byteAt(object, 299));
        const BYTE mode = byteAt(object, 303);
        image.put16(r + 28, mode);
        image.put16(r + 30, (mode & 0x80) ? NextSequence() : InternalVariableNumber(project, ObjectPointerText(object, 416)));
        // four aligned blocks of eight indexes, the first one's start stored
        AlignStatusIndexCounter();
        image.put16(r + 32, StatusIndexCounter());
        for (int block = 0; block < 4; ++block) {
            NextStatusIndex();
            AlignStatusIndexCounter();
        }
        break;
    }
    default: {
        image.put8(r + 22, byteAt(object, 297));
        const DWORD address = dwordAt(object, 299);
        const std::string name = ObjectPointerText(object, 299);
        image.put16(r + 26, PictureNumberByName(project, address ? name.c_str() : nullptr));
        break;
    }
    }
    WriteTouchExtensionV3(project, object, {}, image, r + fixed);
    if (kind == 10) objectv4::WriteLanguageLines(project, object, image, r + 28, end);
}

// --- trend buffers, trend windows and meters --------------------------------

// The extension blocks of trend windows and meters, built in both text forms.
class ExtensionBytes {
public:
    explicit ExtensionBytes(std::span<const BYTE> object) : object_(object) {}
    void u8(BYTE v) { out_.push_back(v); }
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
        out_.resize(at + kSingleLabelSize, 0);
        std::memcpy(out_.data() + at, text.data(), std::min<std::size_t>(text.size(), kSingleLabelSize));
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
        u16(byteAt(object_, 0));
        bytes({173, 3});
    }
    // Font, label colours, the flag byte and the cell colours.
    void look(BYTE flag) {
        font(kFont);
        words({264, 266});
        u8(flag);
        bytes({270});
        words({192, 194, 196, 198, 272, 274});
    }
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
    e.u8(byteAt(object, 174));
    if (MultiLanguageExtensions(project)) {
        e.pointerLengthWord(kLabel);
        for (const std::size_t p : multiLanguageTexts) e.pointerLengthWord(p);
        if (countBeforeMore >= 0) e.u8(static_cast<BYTE>(countBeforeMore));
        for (const std::string& t : more) e.lengthWord(t);
        e.kindStyleFlags();
    } else {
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
    const auto curves = count ? win32::resolve(dwordAt(object, kObjectCurves), kCurveSize * count) : std::span<BYTE>{};
    const auto curve = [&](DWORD i) { return curves.subspan(kCurveSize * i, kCurveSize); };
    std::vector<std::string> curveNames;
    for (DWORD i = 0; i < count && !curves.empty(); ++i) curveNames.push_back(ObjectPointerText(curve(i), 0));
    const bool multi = MultiLanguageExtensions(project);
    ExtensionBytes e(object);
    extensionHead(e, project, object, flagByte(object), {kObjectTexts[0], kObjectTexts[1], kObjectTexts[2]},
                  curveNames, count);
    e.bytes({289, 290});
    if (!multi) e.pointerText41(kObjectTexts[0]);
    e.bytes({300, 301, 302});
    e.font(kBlockFont.object);
    e.bytes({kObjectGrid, 366, 367, kObjectGridFlag});
    e.words({kBlockWord11.object});
    e.bytes({436});
    // the low halves of the window's shares
    e.words({kObjectShares, kObjectShares + 4, kObjectShares + 8, kObjectShares + 12});
    e.bytes({kObjectBorder, 454, kFrameColour.object, 456});
    e.font(kBlockLabelFont.object);
    if (!multi) e.pointerText41(kObjectTexts[1]);
    e.bytes({521});
    if (!multi) e.pointerText41(kObjectTexts[2]);
    e.bytes({526});
    e.words({kRefresh.object});
    e.u8(count);
    // Each curve's block ends in 14 bytes that nothing fills; the
    // single-language form keeps room for every counted curve.
    constexpr DWORD kCurveBlockSpare = kBlockCurveSize - 4;
    for (DWORD i = 0; i < count; ++i) {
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
    extensionHead(e, project, object, byteAt(object, kObjectRotation), {kObjectTexts[0], kObjectTexts[1], kObjectTexts[2]});
    for (const std::size_t at : kTrailerBytes) e.u8(byteAt(object, at));
    for (std::size_t i = 0; i < kMarkCount; ++i) e.u16(wordAt(object, kMarksA.object + 4 * i));
    for (std::size_t i = 0; i < kMarkCount; ++i) e.u16(wordAt(object, kMarksB.object + 4 * i));
    for (std::size_t i = 0; i < kMarkCount; ++i) e.u8(byteAt(object, kTrailerMarkBytes.object + i));
    for (std::size_t i = 0; i < 4; ++i) e.u8(byteAt(object, kTrailerNeedleBytes.object + i));
    e.font(kTrailerFont.object);
    e.u8(byteAt(object, kTrailerByte66.object));
    for (const recordlayout::Carried bytes : {kTrailerLabelBytesA, kTrailerLabelBytesB, kTrailerLabelBytesC})
        for (std::size_t j = 0; j < kLabelCount; ++j) e.u8(byteAt(object, bytes.object + j));
    for (std::size_t j = 0; j < kLabelCount; ++j) e.font(kTrailerLabelFonts.object + kLabelFontStride * j);
    if (!multi)
        for (const std::size_t p : kObjectTexts) e.pointerText41(p);
    for (const BYTE b : objectv4::TrailerName(object, recordlayout::touchcell::kMeterName)) e.u8(b);
    return e.take();
}

std::vector<BYTE> plainExtension(sPROJECT& project, std::span<const BYTE> object) {
    const DWORD size = TouchExtensionV3Size(project, object, {});
    std::vector<BYTE> bytes(size, 0);
    if (size == 0) return bytes;
    Image scratch(bytes, size);
    WriteTouchExtensionV3(project, object, {}, scratch, 0);
    return bytes;
}

// Trend windows and meters keep their cell size in the object.
objectv4::CellRecordForm cellForm(sPROJECT& project, std::span<const BYTE> object, const CellBoxV3& box) {
    objectv4::CellRecordForm form;
    const BYTE kind = byteAt(object, 0);
    if (kind == 7) {
        form.extension = plainExtension(project, object);
        return form;
    }
    const BYTE cw = byteAt(object, 289), ch = byteAt(object, 290);
    form.box = {static_cast<WORD>((box.column - 1) * cw), static_cast<WORD>((box.row - 1) * ch),
                static_cast<WORD>(box.width * cw), static_cast<WORD>(box.height * ch)};
    form.byte22 = byteAt(object, kind == 8 ? 436 : 295);
    form.extension = kind == 8 ? trendWindowExtension(project, object) : meterExtension(project, object);
    return form;
}

}  // namespace

bool WriteTouchRecordV3(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end) {
    const bool graphic = graphicRecord(object);
    const CellBoxV3 box = TouchCellBoxV3(object, CurrentPass().panelCapability);
    if (byteAt(object, 0) == 4) {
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
        if (cell.width == 0 || cell.height == 0) CurrentPass().noCharacterCell = true;
        writeBox(project, object, image, start, end, box);
        return true;
    }
    const RecordLayout layout = layoutOf(object, graphic);
    if (layout.type == 0) return false;
    DWORD extension = TouchExtensionV3Size(project, object, layout.trailer);
    const bool lightColours = byteAt(object, 0) == 5 && extension != 0;
    if (lightColours) extension += kLightColourBytes;
    end = start + layout.fixed + extension;
    image.at(start, end - start);
    image.KeepInPage(start, end);
    std::memset(image.at(start, end - start), 0, end - start);
    if (box.wrongData) CurrentPass().wrongData = true;
    image.put8(start, layout.type);
    image.put8(start + 1, graphic ? 1 : 2);
    image.putFarPtr(start + 3, start + layout.fixed);  // the next record when there is no extension
    image.put8(start + 6, box.column);
    image.put8(start + 7, box.row);
    image.put8(start + 8, box.width);
    image.put8(start + 9, box.height);
    writeBody(project, object, image, start, layout, graphic);
    const DWORD after = WriteTouchExtensionV3(project, object, layout.trailer, image, start + layout.fixed);
    if (lightColours)
        for (DWORD i = 0; i < kLightColourBytes; ++i) image.put8(after + i, byteAt(object, kLightColours + i));
    return true;
}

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

CellBoxV3 StoredCellBoxV3(CellBoxV3 stored, std::span<const BYTE> object, const BYTE* panelCapability) {
    const BYTE rows = labelRows(object, panelCapability);
    stored.row = static_cast<BYTE>(stored.row - rows);
    stored.height = static_cast<BYTE>(stored.height + rows);
    return stored;
}

CellBoxV3 CellBoxFromPixels(WORD x, WORD y, WORD width, WORD height, BYTE cellWidth, BYTE cellHeight) {
    if (!cellWidth || !cellHeight) return {};
    return {static_cast<BYTE>(x / cellWidth + 1), static_cast<BYTE>(y / cellHeight + 1),
            static_cast<BYTE>(width / cellWidth), static_cast<BYTE>(height / cellHeight)};
}

int32_t OlderMeterScaleValue(int32_t value, int16_t angle, int16_t sweep, int32_t lower, int32_t upper) {
    const double slope = sweep == 0 ? 1.0 : (double(upper) - double(lower)) / sweep;
    const double offset = lower - slope * angle;
    const double scaled = std::trunc(value * slope + offset + 0.5);
    // the panel keeps 16 bits of a scale value
    const auto low = static_cast<uint16_t>(static_cast<int64_t>(std::clamp(scaled, -9.2e18, 9.2e18)));
    return static_cast<int16_t>(low);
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
        const auto name = objectv4::TrailerName(object, offset);
        image.putBytes(p, name.data(), kTrailerNameSize);
        p += kTrailerNameSize;
    }
    return p;
}

}  // namespace saveget
