#include "ObjectSectionUpload.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CodecSupport.h"
#include "FontTable.h"
#include "InternalVariables.h"
#include "ObjectDirectory.h"
#include "ObjectRecordLayout.h"
#include "PanelClock.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "SettingDecoders.h"
#include "TouchRecordsV3.h"
#include "TouchReferences.h"
#include "sINTVARBLOCK.h"
#include "win32/memory.h"

namespace saveget {
namespace {

constexpr DWORD kObjectDirectorySize = 70;
constexpr DWORD kListHeadSize = 10;
constexpr DWORD kFontEntrySize = 50;
constexpr DWORD kCurveSize = recordlayout::trendwindow::kCurveObjectSize;
constexpr DWORD kVariableHeadSize = sizeof(sINTVARBLOCK), kVariableNodeSize = sizeof(sINTVARNODE);
constexpr SHORT kPageMarker = 100;
constexpr DWORD kLogFontSize = 60;

// The bytes of one record of the image.
struct Rec {
    const ImageView& image;
    DWORD r;
    BYTE u8(DWORD at) const { return image.u8(r + at); }
    WORD u16(DWORD at) const { return image.u16(r + at); }
    DWORD u32(DWORD at) const { return image.u32(r + at); }
    bool far(DWORD at, DWORD& linear) const { return image.farPtr(r + at, linear); }
};

// The project record being rebuilt; writes outside it are dropped.
struct Obj {
    std::span<BYTE> o;
    void put8(std::size_t at, BYTE v) {
        if (at < o.size()) o[at] = v;
    }
    void put16(std::size_t at, WORD v) {
        if (at + 2 <= o.size()) writeField<WORD>(o.data(), at, v);
    }
    void put32(std::size_t at, DWORD v) {
        if (at + 4 <= o.size()) writeField<DWORD>(o.data(), at, v);
    }
    BYTE u8(std::size_t at) const { return at < o.size() ? o[at] : 0; }
    WORD u16(std::size_t at) const { return at + 2 <= o.size() ? readField<WORD>(o.data(), at) : 0; }
    DWORD u32(std::size_t at) const { return at + 4 <= o.size() ? readField<DWORD>(o.data(), at) : 0; }
    // `count` bytes from `from`; dropped whole when they would not fit.
    void putBytes(std::size_t at, const BYTE* from, std::size_t count) {
        if (from && at <= o.size() && count <= o.size() - at) std::memcpy(o.data() + at, from, count);
    }
    tagFIELDREC* field(std::size_t at) {
        return at + kReferenceSize <= o.size() ? reinterpret_cast<tagFIELDREC*>(o.data() + at) : nullptr;
    }
};

VADDR projectText(const std::string& text) {
    const VADDR block = AllocateForProject(static_cast<DWORD>(text.size() + 1));
    if (block && !text.empty()) std::memcpy(win32::resolve(block, text.size() + 1).data(), text.data(), text.size());
    return block;
}

void setText(Obj& o, std::size_t pointer, const std::string& text) {
    if (!text.empty()) o.put32(pointer, projectText(text));
}

// A text of `length` bytes at `at`, up to its first 0; empty when it leaves the image.
std::string imageText(const ImageView& image, DWORD at, DWORD length) {
    const BYTE* chars = image.at(at, length);
    if (!chars) return {};
    const auto* text = reinterpret_cast<const char*>(chars);
    return std::string(text, strnlen(text, length));
}

// A text with a u16 length (its terminator counted) at `at`; `at` moves past it.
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

// Entry n (from 1) of the project's internal variable list; 0 names none.
void variableName(sPROJECT& project, Obj& o, std::size_t pointer, WORD number) {
    if (number == 0) return;
    const std::vector<InternalVariable> variables = InternalVariables(project);
    if (number <= variables.size()) setText(o, pointer, variables[number - 1].name);
}

BYTE attributeBits(BYTE stored) {
    return static_cast<BYTE>(((stored & 0x01) << 1) | ((stored & 0x02) << 1) | ((stored & 0x04) >> 2) |
                             (stored & 0x10));
}

// A command button's mode from its key code: 1 for a code of 0x100-0x1FF, 3
// for 0x200-0x2FF, else 2.
WORD commandMode(WORD code) {
    switch (code & 0xFF00) {
    case 0x100: return 1;
    case 0x200: return 3;
    default: return 2;
    }
}

// The buffer's size in samples: record byte 50 keeps the project's own
// value, whose 0 (the panel's default) the word at 18 shows as 10.
DWORD bufferSamples(const Rec& rec) {
    constexpr WORD kDefaultSamples = 10;
    const DWORD own = rec.u32(recordlayout::trendbuffer::kSamples);
    const WORD shown = rec.u16(recordlayout::trendbuffer::kSamplesShown);
    return own == shown || (own == 0 && shown == kDefaultSamples) ? own : shown;
}

DWORD paletteColour(const Rec& rec, DWORD at) {
    return 0x02000000u + (DWORD{rec.u8(at)} << 16) + (DWORD{rec.u8(at + 1)} << 8) + rec.u8(at + 2);
}

namespace layout = recordlayout;

void sharedHead(const Rec& rec, Obj& o, DWORD box = layout::head::kBox.record) {
    using namespace layout::head;
    o.put8(kStyle.object, rec.u8(kStyle.record));
    o.put8(kHeaderFlags.object, rec.u8(kHeaderFlags.record));
    o.put32(kNumber.object, rec.u32(kNumber.record));
    for (DWORD k = 0; k < 4; ++k) o.put32(kBox.object + 4 * k, rec.u16(box + 2 * k));
}

void attribute(const Rec& rec, Obj& o, DWORD at = layout::head::kAttribute) {
    o.put8(layout::object::kAttribute, attributeBits(rec.u8(at)));
}

// The descriptor at `d`; the offset behind it, or 0 when it leaves the image.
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

// Descriptor and the common part of the extension at `e`; the offset of the
// kind's trailer, or 0 when the extension leaves the image.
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

struct Decoder {
    sPROJECT& project;
    const ImageView& image;
    FieldReferenceReader& references;

    DWORD extension(const Rec& rec, Obj& o) const {
        DWORD e = 0;
        return rec.far(layout::head::kDescriptor, e) ? readExtension(image, e, o) : 0;
    }
    template <std::size_t N>
    void names(DWORD trailer, Obj& o, const std::array<std::size_t, N>& pointers) const {
        if (!trailer) return;
        DWORD at = trailer;
        for (const std::size_t p : pointers) {
            pictureName(project, image, at, o, p);
            at += layout::touchcell::kTrailerName;
        }
    }
    void ref(Obj& o, std::size_t at) const { reference(o, at, references); }
    void variable(Obj& o, std::size_t pointer, WORD number) const { variableName(project, o, pointer, number); }
    void descriptor(const Rec& rec, Obj& o) const {
        DWORD d = 0;
        if (rec.far(layout::head::kDescriptor, d)) readDescriptor(image, d, o);
    }

    void key(const Rec& rec, Obj& o) const {
        sharedHead(rec, o);
        attribute(rec, o);
        o.put16(layout::touchcell::kKeyCode.object, rec.u8(layout::touchcell::kKeyCode.record));
        names(extension(rec, o), o, layout::touchcell::kKeyNames);
    }
    void pushButton(const Rec& rec, Obj& o) const {
        sharedHead(rec, o);
        attribute(rec, o);
        using namespace layout::touchcell;
        if (rec.u8(rec.u8(layout::head::kVariant) == kPairedVariant ? kPushPairedBit3 : kPushBit3) & 1)
            o.put8(layout::object::kAttribute, o.u8(layout::object::kAttribute) | 0x08);
        o.put16(kStates.object, rec.u8(kStates.record));
        ref(o, kObjectPushField);
        names(extension(rec, o), o, layout::touchcell::kPushNames);
    }
    void illuminatedButton(const Rec& rec, Obj& o) const {
        sharedHead(rec, o);
        attribute(rec, o);
        using namespace layout::touchcell;
        const BYTE variant = rec.u8(layout::head::kVariant);
        const DWORD bit3 = variant == kGraphicVariant  ? kIlluminatedGraphicBit3
                           : variant == kPairedVariant ? kIlluminatedPairedBit3
                                                       : kIlluminatedPlainBit3;
        if (rec.u8(bit3) & 1) o.put8(layout::object::kAttribute, o.u8(layout::object::kAttribute) | 0x08);
        o.put16(kStates.object, rec.u8(kStates.record));
        for (const std::size_t field : kObjectIlluminatedFields) ref(o, field);
        names(extension(rec, o), o, layout::touchcell::kIlluminatedNames);
    }
    void switchButton(const Rec& rec, Obj& o) const {
        using namespace layout::touchcell;
        sharedHead(rec, o);
        const BYTE positions = rec.u8(kPositionCount.record);
        o.put16(kPositionCount.object, positions);
        const bool graphic = rec.u8(layout::head::kVariant) == kGraphicVariant;
        for (DWORD i = 0; i < positions; ++i) {
            DWORD p = 0;
            if (!rec.far(kPositions + 3 * i, p)) continue;
            const BYTE code = image.u8(p + (graphic ? kPositionGraphicCode : kPositionPlainCode));
            if (i == 0) o.put16(kObjectFirstCode, code);
            if (i == 1 && (code & 0x02)) o.put8(layout::object::kAttribute, o.u8(layout::object::kAttribute) | 0x08);
            ref(o, kObjectPositionFields + kReferenceSize * i);
            DWORD label = 0;
            if (!image.farPtr(p, label)) continue;
            setText(o, kObjectPositionLabels + 4 * i, lengthWordText(image, label));
            o.put16(kObjectPositionValues + 2 * i, image.u16(label));
        }
        names(extension(rec, o), o, layout::touchcell::kSwitchNames);
    }
    void light(const Rec& rec, Obj& o) const {
        sharedHead(rec, o);
        // Both forms carry type 8; the two-state form's fixed part is the shorter.
        DWORD e = 0;
        using namespace layout::touchcell;
        const bool twoStates = !rec.far(layout::head::kDescriptor, e) || e - rec.r < 38;
        o.put32(kObjectLightStates, twoStates ? 2 : rec.u32(kLightStates) - rec.u32(kLightFirstState) + 1);
        ref(o, kObjectLightField);
        const DWORD trailer = extension(rec, o);
        names(trailer, o, kLightNames);
        if (trailer)
            for (DWORD i = 0; i < 4; ++i)
                o.put16(kObjectLightColours + 2 * i, image.u16(trailer + kLightColoursInTrailer + 2 * i));
    }
    void commandButton(const Rec& rec, Obj& o) const {
        sharedHead(rec, o);
        attribute(rec, o);
        using namespace layout::touchcell;
        const bool withPicture = rec.u8(layout::head::kType) == kCommandPictureType;
        o.put32(kObjectCommandPictures, withPicture ? 1 : 0);
        if (withPicture) ref(o, kObjectCommandField);
        const WORD k = rec.u16(kCommandCode);
        o.put16(kObjectCommandMode, commandMode(k));
        o.put16(kObjectCommandKey, k & 0xFF);
        const DWORD trailer = extension(rec, o);
        if (withPicture) names(trailer, o, layout::touchcell::kCommandPictureNames);
        else names(trailer, o, layout::touchcell::kCommandNames);
    }
    void trendBuffer(const Rec& rec, Obj& o) const {
        o.put8(layout::head::kStyle.object, rec.u8(layout::head::kStyle.record));
        o.put8(layout::head::kHeaderFlags.object, rec.u8(layout::head::kHeaderFlags.record));
        bufferRecord(rec, o);
        DWORD table = 0;
        if (rec.far(layout::trendbuffer::kNameTable, table)) {
            // every language carries the same name: language 0's
            const DWORD text = ImagePageStart(table) + image.u16(table);
            std::string name = imageText(image, text + 1, image.u8(text));
            if (name.size() > 180) name.resize(180);
            setText(o, layout::trendbuffer::kObjectName, name);
        }
        extension(rec, o);
        o.put32(layout::trendbuffer::kObjectOwnPage, o.u16(layout::object::kKindWord));
        o.put32(layout::trendbuffer::kWord48.object, o.u8(layout::object::kDescriptorBytes + 2));
    }
    // The buffer record that both kinds of panel write alike.
    void bufferRecord(const Rec& rec, Obj& o) const {
        using namespace layout::trendbuffer;
        o.put32(kIdentifier.object, rec.u32(kIdentifier.record));
        o.put32(kObjectSamples, bufferSamples(rec));
        o.put16(kFlags.object, bufferStates(rec, o));
        bufferValues(rec, o);
    }
    // The buffer's fields and variables by its flags; the flags to keep.
    WORD bufferStates(const Rec& rec, Obj& o) const {
        using namespace layout::trendbuffer;
        WORD f = rec.u16(kFlags.record) | 0x2000;
        const auto bit = [&](int b) { return ((f >> b) & 1) != 0; };
        // The table holds the buffer's field whenever bit 1 or 11 is set, and
        // a second copy of it when both are.
        if (bit(1) || bit(11)) {
            ref(o, kObjectSampledField);
            if (bit(1) && bit(11)) {
                tagFIELDREC copy{};
                references.Read(copy);
            }
        }
        if (!bit(11)) variable(o, kObjectSampledVariable, rec.u16(kSampledSource));
        if (bit(0)) {
            if (bit(12)) ref(o, kObjectEventField);
            else variable(o, kObjectEventVariable, rec.u16(kStateValue));
        } else if (!bit(1)) {
            o.put16(kObjectValue, rec.u16(kStateValue));
        }
        if (rec.u16(kStopSource) != 0 && rec.u16(kStopSource) == rec.u16(kStopSourceCopy) && bit(7)) {
            f &= static_cast<WORD>(~0x0080);
            if (bit(0)) f = static_cast<WORD>((f | 0x0100) ^ 0x0400);
        }
        if (bit(2)) {
            if (bit(8)) ref(o, kObjectStopField);
            else variable(o, kObjectStopVariable, rec.u16(kStopSource));
        }
        if (bit(4) && bit(5)) {
            if (bit(9)) ref(o, kObjectClearField);
            else variable(o, kObjectClearVariable, rec.u16(kClearSource));
        }
        return f;
    }
    void bufferValues(const Rec& rec, Obj& o) const {
        using namespace layout::trendbuffer;
        o.put16(kWord28.object, rec.u16(kWord28.record));
        for (const auto& value : kScaling) o.put32(value.object, rec.u32(value.record));
        for (const auto& value : kStartTime) o.put8(value.object, rec.u8(value.record));
    }
    void trendWindow(const Rec& rec, Obj& o) const {
        using namespace layout::trendwindow;
        sharedHead(rec, o);
        o.put8(layout::object::kColour, rec.u8(kColour));
        const std::span<BYTE> curves = windowRecord(rec, o);
        const BYTE c = rec.u8(kCurveCount.record);
        DWORD t = extension(rec, o);
        if (t) {
            for (const std::size_t p : kObjectTexts) setText(o, p, lengthWordText(image, t));
            t += 1;
            for (DWORD i = 0; i < c; ++i) {
                const std::string name = lengthWordText(image, t);
                if (!curves.empty()) {
                    Obj curve{curves.subspan(kCurveSize * i, kCurveSize)};
                    setText(curve, 0, name);
                }
            }
            const Rec w{image, t};
            for (const auto& [from, to] : kBlockBytes) o.put8(to, w.u8(from));
            font(o, kBlockFont.object, w.u16(kBlockFont.record));
            o.put16(kBlockWord11.object, w.u16(kBlockWord11.record));
            for (DWORD k = 0; k < 4; ++k) o.put32(kObjectShares + 4 * k, w.u32(kBlockShares + 4 * k));
            font(o, kBlockLabelFont.object, w.u16(kBlockLabelFont.record));
            o.put16(kRefresh.object, w.u16(kBlockRefresh));
            for (DWORD i = 0; i < c && !curves.empty(); ++i) {
                Obj curve{curves.subspan(kCurveSize * i, kCurveSize)};
                const DWORD at = kBlockCurves + kBlockCurveSize * i;
                curve.put16(kBlockCurveFirst.object, w.u16(at + kBlockCurveFirst.record));
                curve.put16(kBlockCurveSecond.object, w.u16(at + kBlockCurveSecond.record));
            }
        }
        windowTimes(o);
    }
    // One curve's record into its object.
    void windowCurve(const Rec& q, Obj& curve, bool withVariable) const {
        using namespace layout::trendwindow;
        curve.put16(kCurveFlags.object,
                    static_cast<WORD>((curve.u16(kCurveFlags.object) & ~0x07) | (q.u8(kCurveFlags.record) & 0x07)));
        curve.put8(kCurveColour.object, q.u8(kCurveColour.record));
        curve.put8(kCurveStyle.object, q.u8(kCurveStyle.record));
        curve.put8(kCurveMarkColour.object, q.u8(kCurveMarkColour.record));
        curve.put8(kCurveMarks.object, q.u8(kCurveMarks.record));
        if (q.u8(kCurveMarks.record)) curve.put32(kCurveMarksShown, 1);
        curve.put8(kCurveByte15.object, q.u8(kCurveByte15.record));
        curve.put8(kCurveByte16.object, q.u8(kCurveByte16.record));
        curve.put32(kCurveLow.object, q.u32(kCurveLow.record));
        curve.put32(kCurveHigh.object, q.u32(kCurveHigh.record));
        if (curve.u16(kCurveFlags.object) & 1) {
            ref(curve, kCurveLowField);
            ref(curve, kCurveHighField);
        } else {
            variable(curve, kCurveLowVariable.object, q.u16(kCurveLowVariable.record));
            variable(curve, kCurveHighVariable.object, q.u16(kCurveHighVariable.record));
        }
        if (withVariable) variable(curve, kCurveVariable.object, q.u16(kCurveVariable.record));
    }
    // The window's record behind its head, with its curves; the curve array.
    std::span<BYTE> windowRecord(const Rec& rec, Obj& o) const {
        using namespace layout::trendwindow;
        o.put16(kMode.object, static_cast<WORD>((o.u16(kMode.object) & ~0x07) | (rec.u8(kMode.record) & 0x07)));
        o.put32(kObjectStart, rec.u32(kStart));
        o.put32(kSpan.object, rec.u32(kSpan.record));
        if (rec.u16(kSourceA) || rec.u16(kSourceB)) {
            o.put8(kObjectNoSources, 0);
            if (o.u8(kMode.object) & 1) {
                ref(o, kObjectFieldA);
                ref(o, kObjectFieldB);
            } else {
                variable(o, kObjectVariableA, rec.u16(kSourceA));
                variable(o, kObjectVariableB, rec.u16(kSourceB));
            }
        } else {
            o.put8(kObjectNoSources, 1);
        }
        o.put16(kRefresh.object, rec.u16(kRefresh.record));
        o.put16(kBackground.object, rec.u8(kBackground.record));
        o.put8(kObjectByte368, rec.u8(kFrameWidthByte));
        o.put8(kFrameColour.object, rec.u8(kFrameColour.record));
        const BYTE c = rec.u8(kCurveCount.record);
        o.put8(kCurveCount.object, c);
        const BYTE e = rec.u8(kBlockSize);
        if (e) {
            variable(o, kCursorVariable.object, rec.u16(kCursorVariable.record));
            o.put8(kCursorColour.object, rec.u8(kCursorColour.record));
        }
        if (e == kWrittenBlockSize) {
            o.put8(kXGridColour.object, rec.u8(kXGridColour.record));
            o.put8(kXGridMarks.object, rec.u8(kXGridMarks.record));
            o.put8(kCursorByte57.object, rec.u8(kCursorByte57.record));
            if (rec.u8(kXGridMarks.record)) o.put32(kObjectXGridShown, 1);
        }
        // The curve pointers follow the block, whatever its size.
        const DWORD curvePointers = e == kWrittenBlockSize ? kFixed : e ? kXGridColour.record : kCursorVariable.record;
        std::span<BYTE> curves;
        if (c) {
            const VADDR block = AllocateForProject(kCurveSize * c);
            curves = win32::resolve(block, kCurveSize * c);
            if (!curves.empty()) o.put32(kObjectCurves, block);
        }
        for (DWORD i = 0; i < c && !curves.empty(); ++i) {
            Obj curve{curves.subspan(kCurveSize * i, kCurveSize)};
            DWORD at = 0;
            if (!rec.far(curvePointers + kCurvePointer * i, at)) continue;
            windowCurve(Rec{image, at}, curve, e != 0);
        }
        return curves;
    }
    // The window's start, span and refresh time in the editor's forms.
    static void windowTimes(Obj& o) {
        using namespace layout::trendwindow;
        PanelDateRecord date = {};
        SecondsToDateTime(o.u32(kObjectStart), date);
        PanelTimeRecord span = {}, time = {};
        SecondsToTime(o.u32(kSpan.object), span);
        SecondsToTime(o.u16(kRefresh.object), time);
        for (DWORD i = 0; i < 7; ++i) o.put8(kObjectDate + i, date[i]);
        for (DWORD i = 0; i < 3; ++i) {
            o.put8(kObjectSpanTime + i, span[i]);
            o.put8(kObjectRefreshTime + i, time[i]);
        }
    }
    // The meter's values in the record that both kinds of panel share.
    static void meterValues(const Rec& rec, Obj& o) {
        using namespace layout::meter;
        for (DWORD i = 0; i < 3; ++i) o.put8(kStyleBytes.object + i, rec.u8(kStyleBytes.record + i));
        o.put32(kLow.object, rec.u32(kLow.record));
        o.put32(kHigh.object, rec.u32(kHigh.record));
        o.put16(kSweep.object, rec.u16(kSweep.record));
        o.put32(kDirection.object, rec.u8(kDirection.record));
        o.put32(kObjectColours[0], rec.u8(kColours));
        o.put16(kObjectColours[1], rec.u8(kColours + 1));
        for (DWORD i = 2; i < kObjectColours.size(); ++i) o.put8(kObjectColours[i], rec.u8(kColours + i));
        o.put16(kStatus.object, rec.u16(kStatus.record));
    }
    // The meter's value: a panel variable the record names, else its controller field.
    void meterSource(const Rec& rec, Obj& o) const {
        using namespace layout::meter;
        if (rec.u8(kBlockSize) != 0 && rec.u16(kFromVariable.record) != 0) {
            variable(o, kObjectVariable, rec.u16(kSource));
            o.put8(kFromVariable.object, 1);
        } else {
            ref(o, kObjectField);
            o.put8(kFromVariable.object, 0);
        }
    }
    // The scale the record carries in full (block size byte 3 and up).
    static void meterStoredScale(const Rec& rec, Obj& o) {
        using namespace layout::meter;
        o.put8(kScaleForm.object, rec.u8(kScaleForm.record));
        for (DWORD i = 0; i < kScaleValueCount; ++i)
            o.put32(kScaleValues.object + 4 * i, rec.u32(kScaleValues.record + 4 * i));
        if (rec.u8(kBlockSize) <= 15) return;
        for (DWORD i = 0; i < kMarkCount; ++i) {
            o.put32(kMarksA.object + 4 * i, rec.u32(kMarksA.record + 4 * i));
            o.put32(kMarksB.object + 4 * i, rec.u32(kMarksB.record + 4 * i));
        }
        o.put32(kLowEnd.object, rec.u32(kLowEnd.record));
        o.put32(kHighEnd.object, rec.u32(kHighEnd.record));
    }
    // The start angle relative to the meter's rotation.
    static void meterAngle(Obj& o, int16_t angle) {
        using namespace layout::meter;
        const WORD rotation = o.u16(layout::object::kFlagWord);
        const int d = rotation >= 1 && rotation <= 3 ? -90 * rotation : 0;
        o.put16(kObjectAngle, static_cast<WORD>(o.u32(kDirection.object) == 1 ? d - angle : angle - d));
    }
    // The trailer of a graphic panel's meter extension.
    void meterTrailer(DWORD t, Obj& o) const {
        using namespace layout::meter;
        const Rec tr{image, t};
        pictureName(project, image, t + kTrailerName, o, layout::touchcell::kMeterName);
        for (DWORD i = 0; i < 5; ++i) o.put8(kTrailerBytes[i], tr.u8(i));
        o.put32(kObjectWideTrailerByte, tr.u8(5));
        for (DWORD i = 6; i < kTrailerBytes.size(); ++i) o.put8(kTrailerBytes[i], tr.u8(i));
        for (DWORD i = 0; i < kMarkCount; ++i) {
            o.put32(kMarksA.object + 4 * i,
                    static_cast<DWORD>(static_cast<int32_t>(static_cast<int16_t>(tr.u16(kTrailerMarksA + 2 * i)))));
            o.put32(kMarksB.object + 4 * i,
                    static_cast<DWORD>(static_cast<int32_t>(static_cast<int16_t>(tr.u16(kTrailerMarksB + 2 * i)))));
            o.put8(kTrailerMarkBytes.object + i, tr.u8(kTrailerMarkBytes.record + i));
        }
        for (DWORD i = 0; i < 4; ++i) o.put8(kTrailerLabelBytes.object + i, tr.u8(kTrailerLabelBytes.record + i));
        font(o, kTrailerLabelFont.object, tr.u16(kTrailerLabelFont.record));
        o.put8(kTrailerCaptionCount.object, tr.u8(kTrailerCaptionCount.record));
        for (DWORD j = 0; j < kCaptionCount; ++j) {
            o.put8(kTrailerCaptionX.object + j, tr.u8(kTrailerCaptionX.record + j));
            o.put8(kTrailerCaptionY.object + j, tr.u8(kTrailerCaptionY.record + j));
            o.put8(kTrailerCaptionColours.object + j, tr.u8(kTrailerCaptionColours.record + j));
            font(o, kTrailerCaptionFonts.object + kCaptionFontStride * j, tr.u16(kTrailerCaptionFonts.record + 2 * j));
        }
        DWORD at = t + kTrailerTexts;
        for (const std::size_t p : kObjectTexts) setText(o, p, lengthWordText(image, at));
    }
    void meter(const Rec& rec, Obj& o) const {
        using namespace layout::meter;
        sharedHead(rec, o);
        o.put8(layout::object::kColour, rec.u8(kColour));
        meterValues(rec, o);
        const auto angle = static_cast<int16_t>(rec.u16(kStartAngle));
        meterSource(rec, o);
        if (rec.u8(kBlockSize) == 0) {
            o.put32(kLowEnd.object, o.u32(kLow.object));
            o.put32(kHighEnd.object, o.u32(kHigh.object));
        } else {
            meterStoredScale(rec, o);
        }
        o.put8(kObjectDefault, 5);
        o.put8(kTrailerBytes[2], 5);
        if (const DWORD t = extension(rec, o)) meterTrailer(t, o);
        o.put32(kObjectRotation, o.u16(layout::object::kFlagWord));
        meterAngle(o, angle);
    }
    void textBox(const Rec& rec, Obj& o) const {
        sharedHead(rec, o);
        o.put8(layout::head::kColour.object, rec.u8(layout::head::kColour.record));
        boxTexts(rec, o);
        extension(rec, o);
    }
    // The lines of each language's text block, merged per line.
    void boxTexts(const Rec& rec, Obj& o) const {
        constexpr int kSlots = layout::touchcell::kLineCount;
        const unsigned languages = languageCount(project);
        std::vector<std::vector<std::string>> slots(kSlots, std::vector<std::string>(languages));
        for (unsigned i = 0; i < languages; ++i) {
            DWORD at = 0;
            if (!rec.far(layout::touchcell::kTextBlocks + 3 * i, at)) continue;
            const BYTE lines = image.u8(at++);
            for (int k = 0; k < lines && k < kSlots; ++k) {
                const BYTE length = image.u8(at);
                slots[k][i] = imageText(image, at + 1, length);
                at += 1 + length;
            }
        }
        // Languages in order, each followed by the separator when there are several.
        for (int k = 0; k < kSlots; ++k) {
            std::string text;
            bool empty = true;
            for (const std::string& language : slots[k]) {
                empty = empty && language.empty();
                text += language;
                if (languages > 1) text += '\xFF';
            }
            if (!empty) setText(o, layout::touchcell::kObjectLines + 4 * static_cast<std::size_t>(k), text);
        }
    }
    void timeBox(const Rec& rec, Obj& o) const {
        using namespace layout::touchcell;
        sharedHead(rec, o);
        o.put16(kBoxColour.object, rec.u8(kBoxColour.record));
        o.put32(kTimeItems.object, rec.u8(kTimeItems.record));
        o.put8(layout::cellobject::kStyle, rec.u8(layout::head::kVariant));
        o.put8(kTimeMode.object, rec.u8(kTimeMode.record));
        if (rec.u8(kTimeMode.record) & 0x80) ref(o, kObjectTimeField);
        else variable(o, kObjectTimeVariable, rec.u16(kTimeSource));
        extension(rec, o);
    }
    // The colour pair of a record: at 24 for the field displays and bar
    // graphs (`withOrder`), at 25 for the attribute objects and kind 28.
    void colourObject(const Rec& rec, Obj& o, bool withOrder) const {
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
    void fieldObject(const Rec& rec, Obj& o, BYTE kind) const {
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
    void messageEntries(const Rec& rec, Obj& o) const {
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
    void entryLists(const Rec& rec, Obj& o) const {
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
    HGLOBAL entryBlock(DWORD at, DWORD count) const {
        const HGLOBAL block = AllocateGlobalForProject(4 * SIZE_T{count});
        const auto bytes = win32::resolveExactly(block, 4 * std::size_t{count});
        if (bytes.empty()) return 0;
        std::memcpy(bytes.data(), image.at(at, 4 * count), 4 * std::size_t{count});
        return block;
    }
    void trueTypeText(const Rec& rec, Obj& o) const {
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

    void decode(const Rec& rec, Obj& o, BYTE kind) const {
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
};


// --- character-cell panels (section version 3) -------------------------------

// Sequential reads of a version 3 extension block; `ok` turns false when a
// read leaves the image.
struct ExtensionReader {
    const ImageView& image;
    DWORD at;
    bool ok = true;
    bool need(DWORD count) {
        ok = ok && image.has(at, count);
        return ok;
    }
    BYTE u8() {
        need(1);
        return image.u8(at++);
    }
    WORD u16() {
        need(2);
        const WORD v = image.u16(at);
        at += 2;
        return v;
    }
    void skip(DWORD count) {
        need(count);
        at += count;
    }
    std::string text41() {
        need(kLabelField);
        std::string t = imageText(image, at, kLabelField);
        at += kLabelField;
        return t;
    }
    void trailerNames(sPROJECT& project, Obj& o, std::span<const std::size_t> pointers, std::size_t alternative) {
        // Each 8-byte name goes to the picture name the upload reads and to
        // the alternative name the character-cell writer takes, so that a
        // round trip keeps it.
        for (const std::size_t p : pointers) {
            if (need(layout::cellextension::kTrailerName)) {
                pictureName(project, image, at, o, p);
                pictureName(project, image, at, o, p + alternative);
            }
            at += layout::cellextension::kTrailerName;
        }
    }
    std::string lengthWord() {
        const WORD length = u16();
        if (!need(length)) return {};
        std::string t = imageText(image, at, length);
        at += length;
        return t;
    }
    static constexpr DWORD kLabelField = layout::cellextension::kLabelField;
};

constexpr WORD kFixedFontLabel = 0x4000;

// Object sizes of the character-cell kinds; every other kind below 13 is a key.
DWORD CellObjectSize(WORD kind) {
    if (kind > 12) return 0;
    if (kind == 12) return 307;
    if (kind >= 2) return ObjectRecordSize(static_cast<BYTE>(kind));
    return ObjectRecordSize(0);
}

namespace cellobject = layout::cellobject;
namespace cellrecord = layout::cellrecord;

// The cell box a record stores in bytes 6-9.
CellBoxV3 storedBox(const Rec& rec) {
    using cellrecord::kCells;
    return {rec.u8(kCells), rec.u8(kCells + 1), rec.u8(kCells + 2), rec.u8(kCells + 3)};
}

void putBox(Obj& o, const CellBoxV3& box) {
    o.put32(cellobject::kBox, box.column);
    o.put32(cellobject::kBox + 4, box.row);
    o.put32(cellobject::kBox + 8, box.width);
    o.put32(cellobject::kBox + 12, box.height);
}

CellBoxV3 objectBox(const Obj& o) {
    return {static_cast<BYTE>(o.u32(cellobject::kBox)), static_cast<BYTE>(o.u32(cellobject::kBox + 4)),
            static_cast<BYTE>(o.u32(cellobject::kBox + 8)), static_cast<BYTE>(o.u32(cellobject::kBox + 12))};
}

// The object's attribute bits from the record's byte.
BYTE attributeV3(BYTE stored) { return attributeBits(stored & 0x07); }

struct DecoderV3 {
    sPROJECT& project;
    const ImageView& image;
    FieldReferenceReader& references;
    bool multiLanguage;
    BYTE textCellWidth, textCellHeight;  // of text, time and kind 12 boxes

    void ref(Obj& o, std::size_t at) const { reference(o, at, references); }
    void variable(Obj& o, std::size_t pointer, WORD number) const { variableName(project, o, pointer, number); }
    void names(ExtensionReader& t, Obj& o, std::span<const std::size_t> pointers, std::size_t alternative) const {
        t.trailerNames(project, o, pointers, alternative);
    }
    Decoder graphic() const { return Decoder{project, image, references}; }

    // Steps of the extension block up to the kind's trailer; the record type
    // tells the multi-language texts in front of the fixed part.
    bool extension(ExtensionReader& e, Obj& o, BYTE recordType, std::vector<std::string>& curveNames) const {
        namespace ext = layout::cellextension;
        o.put16(ext::kRevision.object, e.u8());
        std::string label;
        const auto kindStyleByte3 = [&] {
            e.skip(2);  // the kind, read before the object was made
            o.put8(ext::kStyle.object, e.u8());
            o.put8(ext::kHeaderFlags.object, e.u8());
        };
        if (multiLanguage) {
            label = e.lengthWord();
            if (recordType == layout::meter::kType) {
                for (const std::size_t p : layout::meter::kObjectTexts) setText(o, p, e.lengthWord());
            } else if (recordType == layout::trendwindow::kType) {
                for (const std::size_t p : layout::trendwindow::kObjectTexts) setText(o, p, e.lengthWord());
                const BYTE count = e.u8();
                for (DWORD i = 0; i < count && e.ok; ++i) curveNames.push_back(e.lengthWord());
            }
            kindStyleByte3();
        } else {
            kindStyleByte3();
            label = e.text41();
        }
        font(o, layout::object::kFont, e.u16());
        o.put16(cellobject::kTextColour, e.u16());
        o.put16(cellobject::kTextBackground, e.u16());
        const BYTE flag = e.u8();
        o.put16(layout::object::kFlagWord, flag == 255 ? kFixedFontLabel : flag);
        o.put16(cellobject::kTextByte, e.u8());
        for (const std::size_t at : cellobject::kColourWords) o.put16(at, e.u16());
        setText(o, layout::object::kLabel, label);
        return e.ok;
    }

    void decode(const Rec& rec, ExtensionReader& t, Obj& o, BYTE kind, const std::vector<std::string>& curveNames) const {
        using namespace layout::touchcell;
        using cellobject::kAttribute, cellobject::kKeyNamesAbove, cellobject::kButtonNamesAbove;
        const bool graphicVariant = rec.u8(cellrecord::kVariant) == cellrecord::kGraphicVariant;
        const BYTE attribute = attributeV3(rec.u8(cellrecord::kAttribute));
        const auto bit3 = [&](DWORD at) { return static_cast<BYTE>((rec.u8(at) & 1) << 3); };
        switch (kind) {
        case 0: case 1:
            names(t, o, kKeyNames, kKeyNamesAbove);
            putBox(o, storedBox(rec));
            o.put8(kAttribute, attribute);
            o.put16(cellrecord::kKeyCode.object, rec.u16(cellrecord::kKeyCode.record));
            break;
        case 2:
            names(t, o, kPushNames, kKeyNamesAbove);
            putBox(o, storedBox(rec));
            o.put8(kAttribute, static_cast<BYTE>(attribute | bit3(cellrecord::kPushBit3)));
            o.put16(cellrecord::kStates.object, rec.u8(cellrecord::kStates.record));
            ref(o, kObjectPushField);
            break;
        case 3:
            names(t, o, kIlluminatedNames, kButtonNamesAbove);
            putBox(o, storedBox(rec));
            o.put8(kAttribute, static_cast<BYTE>(attribute | bit3(graphicVariant ? cellrecord::kIlluminatedGraphicBit3
                                                                                 : cellrecord::kIlluminatedPlainBit3)));
            o.put16(cellrecord::kStates.object, rec.u8(cellrecord::kStates.record));
            for (const std::size_t field : kObjectIlluminatedFields) ref(o, field);
            break;
        case 4: switchButton(rec, t, o, graphicVariant); break;
        case 5: light(rec, t, o); break;
        case 6: commandButton(rec, t, o); break;
        case 7: trendBuffer(rec, o); break;
        case 8: trendWindow(rec, t, o, curveNames); break;
        case 9: meter(rec, t, o); break;
        default: box(rec, o, kind); break;
        }
        // A label in the panel's fixed font took rows from the cell.
        if (kind != 10 && kind != 11) putBox(o, StoredCellBoxV3(objectBox(o), o.o, CurrentPass().panelCapability));
    }

    // The switch values and light colours of an object of an older revision
    // are its released colour.
    static bool ownValues(const Obj& o) { return o.u8(cellobject::kRevision) >= 3; }

    void switchButton(const Rec& rec, ExtensionReader& t, Obj& o, bool graphicVariant) const {
        using namespace layout::touchcell;
        names(t, o, kSwitchNames, cellobject::kButtonNamesAbove);
        putBox(o, storedBox(rec));
        const BYTE p = rec.u8(cellrecord::kPositionCount.record);
        o.put16(kPositionCount.object, p);
        BYTE attribute = 0;
        // Switch positions are bounded by the four the object holds.
        for (DWORD i = 0; i < std::min<DWORD>(p, kMaxPositions); ++i) {
            DWORD position = 0;
            if (!rec.far(cellrecord::kPositions + 3 * i, position)) continue;
            const BYTE code = image.u8(position + (graphicVariant ? cellrecord::kPositionGraphicCode
                                                                  : cellrecord::kPositionPlainCode));
            if (i == 0) o.put16(kObjectFirstCode, code);
            if (i == 1 && (code & 0x02)) attribute = 0x08;
            ref(o, kObjectPositionFields + kReferenceSize * i);
            DWORD label = 0;
            if (!image.farPtr(position + cellrecord::kPositionLabel, label)) continue;
            ExtensionReader block{image, label};
            const std::string text = multiLanguage ? block.lengthWord() : block.text41();
            const WORD value = block.u16();
            if (!block.ok) continue;
            setText(o, kObjectPositionLabels + 4 * i, text);
            o.put16(kObjectPositionValues + 2 * i, ownValues(o) ? value : o.u16(cellobject::kReleasedColour));
        }
        o.put8(cellobject::kAttribute, attribute);
    }
    void light(const Rec& rec, ExtensionReader& t, Obj& o) const {
        using namespace layout::touchcell;
        names(t, o, std::span(kLightNames).first(2), cellobject::kButtonNamesAbove);
        if (ownValues(o)) {
            names(t, o, std::span(kLightNames).subspan(2), cellobject::kButtonNamesAbove);
            for (DWORD i = 0; i < 4; ++i) o.put16(kObjectLightColours + 2 * i, t.u16());
        } else {
            for (DWORD i = 0; i < 4; ++i) o.put16(kObjectLightColours + 2 * i, o.u16(cellobject::kReleasedColour));
            o.put16(kObjectLightColours + 2, o.u16(cellobject::kPressedColour));
        }
        putBox(o, storedBox(rec));
        ref(o, kObjectLightField);
        const auto first = static_cast<int16_t>(rec.u16(cellrecord::kLightsFirstState));
        const auto last = static_cast<int16_t>(rec.u16(cellrecord::kLightsLastState));
        o.put32(kObjectLightStates,
                rec.u8(cellrecord::kType) == cellrecord::kLightType ? 2u : static_cast<DWORD>(last - first + 1));
    }
    void commandButton(const Rec& rec, ExtensionReader& t, Obj& o) const {
        using namespace layout::touchcell;
        putBox(o, storedBox(rec));
        o.put8(cellobject::kAttribute, attributeV3(rec.u8(cellrecord::kAttribute)));
        const WORD k = rec.u16(cellrecord::kCommandCode);
        const bool withPicture = rec.u8(cellrecord::kType) == cellrecord::kCommandPictureType;
        o.put32(kObjectCommandPictures, withPicture ? 1 : 0);
        if (withPicture) ref(o, kObjectCommandField);
        o.put16(kObjectCommandMode, commandMode(k));
        o.put16(kObjectCommandKey, k & 0xFF);
        names(t, o, std::span(kCommandPictureNames).first(withPicture ? 4 : 2), cellobject::kButtonNamesAbove);
    }
    void trendBuffer(const Rec& rec, Obj& o) const {
        using namespace layout::trendbuffer;
        putBox(o, {1, 1, 1, 1});
        // The record's name table holds the buffer's name in every language;
        // the label of the extension stands in only when it has none.
        if (const std::string name = bufferName(rec); !name.empty()) {
            setText(o, kObjectName, name);
        } else if (const DWORD label = o.u32(layout::object::kLabel)) {
            const auto text = win32::resolve(label);
            setText(o, kObjectName, std::string(reinterpret_cast<const char*>(text.data()),
                                                strnlen(reinterpret_cast<const char*>(text.data()), text.size())));
        }
        o.put32(kObjectOwnPage, o.u16(layout::object::kKindWord));
        o.put32(kWord48.object, o.u16(layout::object::kTextBackground));
        graphic().bufferRecord(rec, o);
    }
    // The names of the name table (far pointer at 45: one in-page offset per
    // language, then length-prefixed texts), languages in order, each
    // followed by the separator when there are several; empty when every
    // language's name is.
    std::string bufferName(const Rec& rec) const {
        constexpr DWORD kNameTable = layout::trendbuffer::kNameTable;
        DWORD table = 0;
        if (!rec.far(kNameTable, table)) return {};
        const unsigned languages = std::max(1u, languageCount(project));
        std::string name;
        bool empty = true;
        for (unsigned i = 0; i < languages; ++i) {
            if (!image.has(table + 2 * i, 2)) return {};
            const DWORD text = ImagePageStart(table) + image.u16(table + 2 * i);
            const std::string part = imageText(image, text + 1, image.u8(text));
            empty = empty && part.empty();
            name += part;
            if (languages > 1) name += '\xFF';
        }
        return empty ? std::string() : name;
    }
    // Trend windows and meters keep their cell size in the extension.
    void pixelBox(const Rec& rec, Obj& o, BYTE cellWidth, BYTE cellHeight) const {
        using cellrecord::kBoxPixels;
        const CellBoxV3 box = CellBoxFromPixels(rec.u16(kBoxPixels), rec.u16(kBoxPixels + 2), rec.u16(kBoxPixels + 4),
                                                rec.u16(kBoxPixels + 6), cellWidth, cellHeight);
        putBox(o, box);
    }
    void trendWindow(const Rec& rec, ExtensionReader& t, Obj& o, const std::vector<std::string>& curveNames) const {
        using namespace layout::trendwindow;
        o.put8(kObjectCellColour, rec.u8(kColour));
        const std::span<BYTE> curves = graphic().windowRecord(rec, o);
        const BYTE c = rec.u8(kCurveCount.record);
        const auto curve = [&](DWORD i) { return Obj{curves.subspan(kCurveSize * i, kCurveSize)}; };
        for (const CellStep& step : kCellExtension) {
            switch (step.item) {
            case CellItem::Byte: o.put8(step.object, t.u8()); break;
            case CellItem::Word: o.put16(step.object, t.u16()); break;
            case CellItem::Share: o.put32(step.object, t.u16()); break;
            case CellItem::Font: font(o, step.object, t.u16()); break;
            case CellItem::Text: if (!multiLanguage) setText(o, step.object, t.text41()); break;
            }
        }
        const BYTE stored = t.u8();
        for (DWORD i = 0; i < stored && t.ok; ++i) {
            if (multiLanguage && curves.empty()) break;
            const std::string name = multiLanguage ? (i < curveNames.size() ? curveNames[i] : std::string()) : t.text41();
            const WORD first = t.u16(), second = t.u16();
            t.skip(14);
            if (i >= c || curves.empty() || !t.ok) continue;
            Obj q = curve(i);
            setText(q, 0, name);
            q.put16(kBlockCurveFirst.object, first);
            q.put16(kBlockCurveSecond.object, second);
        }
        pixelBox(rec, o, o.u8(cellobject::kCellWidth), o.u8(cellobject::kCellHeight));
        Decoder::windowTimes(o);
    }
    void meter(const Rec& rec, ExtensionReader& t, Obj& o) const {
        using namespace layout::meter;
        // As for graphic panels, the 5 is what a meter holds until its
        // extension gives its own byte 296.
        o.put8(kObjectDefault, 5);
        o.put32(kTrailerBytes[2], 5);
        for (const std::size_t at : kTrailerBytes) o.put8(at, t.u8());
        for (DWORD i = 0; i < kMarkCount; ++i) o.put32(kMarksA.object + 4 * i, static_cast<DWORD>(static_cast<int16_t>(t.u16())));
        for (DWORD i = 0; i < kMarkCount; ++i) o.put32(kMarksB.object + 4 * i, static_cast<DWORD>(static_cast<int16_t>(t.u16())));
        for (DWORD i = 0; i < kMarkCount; ++i) o.put8(kTrailerMarkBytes.object + i, t.u8());
        for (DWORD i = 0; i < 4; ++i) o.put8(kTrailerLabelBytes.object + i, t.u8());
        font(o, kTrailerLabelFont.object, t.u16());
        o.put8(kTrailerCaptionCount.object, t.u8());
        for (const layout::Carried bytes : {kTrailerCaptionX, kTrailerCaptionY, kTrailerCaptionColours})
            for (DWORD j = 0; j < kCaptionCount; ++j) o.put8(bytes.object + j, t.u8());
        for (DWORD j = 0; j < kCaptionCount; ++j)
            font(o, kTrailerCaptionFonts.object + kCaptionFontStride * j, t.u16());
        if (!multiLanguage)
            for (const std::size_t p : kObjectTexts) setText(o, p, t.text41());
        if (t.need(8)) pictureName(project, image, t.at, o, layout::touchcell::kMeterName);

        pixelBox(rec, o, o.u8(kTrailerBytes[0]), o.u8(kTrailerBytes[1]));
        o.put32(kObjectRotation, o.u16(layout::object::kFlagWord));
        o.put8(kObjectCellColour, rec.u8(kColour));
        Decoder::meterValues(rec, o);
        const auto angle = static_cast<int16_t>(rec.u16(kStartAngle));
        Decoder::meterAngle(o, angle);
        const BYTE e = rec.u8(kBlockSize);
        graphic().meterSource(rec, o);
        if (e == 0) {
            o.put32(kLowEnd.object, o.u32(kLow.object));
            o.put32(kHighEnd.object, o.u32(kHigh.object));
        } else {
            o.put32(kLowEnd.object, o.u16(layout::object::kKindWord));
            o.put32(kHighEnd.object, o.u16(layout::object::kTextBackground));
        }
        if (e < 3) {
            const auto a = static_cast<int16_t>(o.u16(kObjectAngle)), sweep = static_cast<int16_t>(o.u16(kSweep.object));
            const auto lower = static_cast<int32_t>(o.u32(kLowEnd.object)), upper = static_cast<int32_t>(o.u32(kHighEnd.object));
            for (DWORD i = 0; i < kMarkCount; ++i)
                for (const std::size_t at : {kMarksA.object + 4 * i, kMarksB.object + 4 * i})
                    o.put32(at, static_cast<DWORD>(OlderMeterScaleValue(static_cast<int32_t>(o.u32(at)), a, sweep,
                                                                        lower, upper)));
            // An older record's scale: form 0, values 1, 1 and 0.
            o.put8(kScaleForm.object, 0);
            o.put32(kScaleValues.object, 1);
            o.put32(kScaleValues.object + 4, 1);
            o.put32(kScaleValues.object + 8, 0);
        } else {
            Decoder::meterStoredScale(rec, o);
        }
    }
    // Text boxes, time boxes and the kind 12 object: the box in pixels of the panel's character cell.
    void box(const Rec& rec, Obj& o, BYTE kind) const {
        pixelBox(rec, o, textCellWidth, textCellHeight);
        using namespace cellrecord;
        o.put16(kBoxColour.object, rec.u8(kBoxColour.record));
        if (kind == 11) {
            o.put32(kTimeItems.object, rec.u8(kTimeItems.record));
            o.put8(kTimeMode.object, rec.u8(kTimeMode.record));
            if (rec.u8(kTimeMode.record) & 0x80) ref(o, layout::touchcell::kObjectTimeField);
            else variable(o, layout::touchcell::kObjectTimeVariable, rec.u16(kTimeSource));
        }
        if (kind == 10) graphic().boxTexts(rec, o);
    }
};

// A zeroed project record of `size` bytes with its kind byte; 0 for a size
// of 0 or when memory runs out.
VADDR newObject(DWORD size, WORD kind, Obj& object) {
    if (!size) return 0;
    const VADDR block = AllocateForProject(size);
    const auto bytes = win32::resolve(block, size);
    if (bytes.empty()) return 0;
    object = Obj{bytes};
    object.put8(0, static_cast<BYTE>(kind));
    return block;
}

// The heads and objects of one list; false when memory runs out for them.
using ObjectUploader = std::function<VADDR(DWORD record)>;

bool uploadList(const ImageView& image, DWORD table, BYTE* head, SHORT marker, WORD page,
                const ObjectUploader& upload) {
    const WORD listed = image.u16(table);
    const DWORD held = image.has(table + 2, 3 * DWORD{listed}) ? listed : 0;
    std::vector<VADDR> objects;
    for (DWORD j = 0; j < held; ++j) {
        DWORD record = 0;
        if (!image.farPtr(table + 2 + 3 * j, record)) continue;
        if (const VADDR object = upload(record)) objects.push_back(object);
    }
    writeField<SHORT>(head, 0, marker);
    writeField<WORD>(head, 2, page);
    writeField<WORD>(head, 4, static_cast<WORD>(objects.size()));
    if (objects.empty()) return true;
    const VADDR array = AllocateForProject(4 * static_cast<DWORD>(objects.size()));
    const auto pointers = win32::resolve(array, 4 * objects.size());
    if (pointers.empty()) return false;
    std::memcpy(pointers.data(), objects.data(), 4 * objects.size());
    writeField<VADDR>(head, 6, array);
    return true;
}

// A list with a head of its own (special pages and the extra list); 0 when none.
VADDR uploadOwnList(const ImageView& image, DWORD table, SHORT marker, const ObjectUploader& upload) {
    const VADDR head = AllocateForProject(kListHeadSize);
    const auto bytes = win32::resolve(head, kListHeadSize);
    if (bytes.empty()) return 0;
    return uploadList(image, table, bytes.data(), marker, 0, upload) ? head : 0;
}

// The binding the object's number has in the project's list: its colour,
// and the controller field or panel variable it is bound to.
void bind(sPROJECT& project, const ImageView& image, Obj& o, DWORD bindingTable) {
    constexpr std::size_t kColour = layout::object::kBindingColour, kFlags = layout::object::kBindingFlags,
                          kField = layout::object::kBoundField, kText = layout::object::kFaceName;
    const auto binding = FindObjectBinding(project, o.u32(layout::object::kNumber));
    if (!binding) return;
    o.put32(kColour, binding->colour);
    // Only the TrueType descriptor carries the bound bits; for every other
    // object the binding block tells them: a binding number that names an
    // entry of the binding table binds it to a field, a variable number to
    // a panel variable.
    if (o.u16(layout::object::kHeaderWord) != layout::descriptor::kTrueTypeHeader) {
        const bool field = binding->binding != 0 && bindingTable && image.has(bindingTable, 4) &&
                           binding->binding <= image.u32(bindingTable);
        const BYTE bits = field ? 0x01 : binding->variable != 0 ? 0x03 : 0x00;
        o.put8(kFlags, static_cast<BYTE>((o.u8(kFlags) & ~0x03) | bits));
    }
    const BYTE flags = o.u8(kFlags);
    if (!(flags & 0x01)) return;
    if (flags & 0x02) {
        variableName(project, o, kText, binding->variable);
    } else if (tagFIELDREC* field = o.field(kField); field && bindingTable) {
        ReadBindingEntry(project, *field, binding->binding, image, bindingTable);
    }
}

void installFontTable(const ImageView& image, DWORD table) {
    const auto count = static_cast<SHORT>(image.u16(table));
    if (count <= 0 || !image.has(table, 2)) return;
    const DWORD held = std::min<DWORD>(static_cast<DWORD>(count), (image.size() - table - 2) / kFontEntrySize);
    if (held) InstallFontTable(static_cast<SHORT>(held), reinterpret_cast<const sLOGFONT16*>(image.at(table + 2, held * kFontEntrySize)));
}

}  // namespace

DWORD ObjectRecordSize(BYTE kind) {
    switch (kind) {
    case 0: case 1: return 327;
    case 2: return 438;
    case 3: return 585;
    case 4: return 813;
    case 5: case 6: return 480;
    case 7: return 1031;
    case 8: return 825;
    case 9: return 864;
    case 10: return 515;
    case 11: return 464;
    case 13: case 25: case 27: case 28: case 34: return 172;
    case 23: case 24: case 26: case 29: case 30: case 31: return 174;
    case 32: return 178;
    case 33: return 188;
    case 36: return 233;
    case 37: return 1095;
    case 38: return 256;
    case 39: return 254;
    default: return 0;
    }
}

bool KindsAgree(WORD descriptorKind, BYTE recordType) {
    // Kind 13 and the field and graphic objects write their kind as the
    // record's type; the touch cells write a type of their own below 15.
    const auto carriesKind = [](WORD kind) { return kind == 13 || kind >= 23; };
    if (carriesKind(descriptorKind) || carriesKind(recordType)) return descriptorKind == recordType;
    return true;
}

// The records of the project's object binding list, in list order.
static std::vector<ObjectBindingRecord> objectBindingRecords(const sPROJECT& project) {
    const auto setup = win32::resolve(projectDword(project, project::kSetupBlock), setupext::kSize);
    if (setup.empty()) return {};
    const auto list = win32::resolve(readField<VADDR>(setup.data(), setupext::kObjectBindings), 8);
    if (list.empty()) return {};
    const DWORD count = readField<DWORD>(list.data(), 0);
    const auto records = win32::resolve(readField<VADDR>(list.data(), 4));
    const std::size_t held = std::min<std::size_t>(count, records.size() / sizeof(ObjectBindingRecord));
    std::vector<ObjectBindingRecord> found(held);
    if (held) std::memcpy(found.data(), records.data(), held * sizeof(ObjectBindingRecord));
    return found;
}

std::optional<ObjectBindingRecord> FindObjectBinding(const sPROJECT& project, DWORD objectNumber) {
    for (const ObjectBindingRecord& record : objectBindingRecords(project))
        if (record.objectNumber == objectNumber) return record;
    return std::nullopt;
}

VADDR UploadObject(sPROJECT& project, const ImageView& image, DWORD record, FieldReferenceReader& references,
                   DWORD bindingTable) {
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

VADDR UploadInternalVariableList(const ImageView& image, DWORD list) {
    const VADDR head = AllocateForProject(kVariableHeadSize);
    const auto headBytes = win32::resolve(head, kVariableHeadSize);
    if (headBytes.empty()) return 0;
    writeField<DWORD>(headBytes.data(), 0, 1);
    const WORD count = image.u16(list + 6);
    const DWORD page = ImagePageStart(list);
    std::vector<std::string> names;
    DWORD values = list + 8;
    for (DWORD j = 0; j < count && image.has(list + 8 + 2 * j, 2); ++j) {
        const DWORD name = page + image.u16(list + 8 + 2 * j);
        std::string text;
        if (!image.text(name, text)) break;
        names.push_back(text);
        values = name + 1 + static_cast<DWORD>(text.size());
    }
    if (names.empty()) values = list + 8 + 2 * DWORD{count};
    BYTE* link = headBytes.data() + offsetof(sINTVARBLOCK, first);
    for (std::size_t j = 0; j < names.size(); ++j) {
        const VADDR node = AllocateForProject(kVariableNodeSize);
        const auto nodeBytes = win32::resolve(node, kVariableNodeSize);
        if (nodeBytes.empty()) break;
        writeField<VADDR>(nodeBytes.data(), offsetof(sINTVARNODE, name), projectText(names[j]));
        writeField<LONG>(nodeBytes.data(), offsetof(sINTVARNODE, useCount), image.u16(values + 2 * static_cast<DWORD>(j)));
        writeField<VADDR>(link, 0, node);
        writeField<DWORD>(headBytes.data(), offsetof(sINTVARBLOCK, count), static_cast<DWORD>(j + 1));
        link = nodeBytes.data() + offsetof(sINTVARNODE, next);
    }
    return head;
}

namespace {

// The objects of the directory's page lists and then of its ten special
// lists, in the order in which the download numbers the binding entries;
// the extra list's last, which the binding table leaves out but whose
// objects may still own binding records.
std::vector<Obj> objectsInBindingOrder(const BYTE* d) {
    std::vector<Obj> objects;
    const auto take = [&objects](VADDR headAddress) {
        const auto head = win32::resolve(headAddress, kListHeadSize);
        if (head.empty()) return;
        const WORD count = readField<WORD>(head.data(), 4);
        const auto pointers = win32::resolve(readField<VADDR>(head.data(), 6), 4u * count);
        if (pointers.empty()) return;
        for (WORD i = 0; i < count; ++i)
            if (const auto bytes = win32::resolve(readField<VADDR>(pointers.data(), 4u * i)); !bytes.empty())
                objects.push_back(Obj{bytes});
    };
    const WORD pageLists = readField<WORD>(d, 56);
    const VADDR heads = readField<VADDR>(d, 58);
    for (WORD i = 0; i < pageLists && heads; ++i) take(heads + kListHeadSize * DWORD{i});
    for (int k = 1; k <= kSpecialObjectLists; ++k) take(readField<VADDR>(d, 16 + 4 * static_cast<std::size_t>(k - 1)));
    take(readField<VADDR>(d, 62));
    return objects;
}

// Some records carry no object number (a trend buffer's head holds its
// buffer identifier where the others hold the number, and no touch cell of
// a character-cell panel has one), so their objects come back as number 0
// and find no binding by number. The binding block was written in the
// order of the page-object lists: when the records that no numbered object
// claims are exactly as many as the unnumbered objects, the two go together
// in that order, and each object takes back its number and its binding.
// With any other count the pairing would be a guess, and a binding on the
// wrong object sends the panel to another object's data.
void bindUnnumberedObjects(sPROJECT& project, const ImageView& image, const BYTE* d, DWORD bindingTable) {
    const std::vector<ObjectBindingRecord> records = objectBindingRecords(project);
    if (records.empty()) return;
    std::vector<Obj> objects = objectsInBindingOrder(d);
    std::set<DWORD> numbered;
    std::vector<Obj*> unnumbered;
    for (Obj& o : objects) {
        const DWORD number = o.u32(layout::object::kNumber);
        if (number != 0)
            numbered.insert(number);
        else
            unnumbered.push_back(&o);
    }
    // A record that carries nothing but its number (the value records of a
    // character-cell panel's drawn objects come back so) binds nothing: an
    // object would only take the number of another object.
    const auto bindsSomething = [](const ObjectBindingRecord& r) {
        constexpr DWORD kNoColour = 0xFFFFFFFF;
        const bool colour = r.colour != kNoColour && (r.colour & 0xFFFFFF) != 0;
        return colour || r.binding != 0 || r.variable != 0 || r.textRecord != 0;
    };
    std::vector<DWORD> unclaimed;
    std::set<DWORD> seen;
    for (const ObjectBindingRecord& record : records) {
        const DWORD number = record.objectNumber;
        // The first record of a number is the one an object finds.
        if (number == 0 || numbered.count(number) || !seen.insert(number).second) continue;
        if (bindsSomething(record)) unclaimed.push_back(number);
    }
    if (unnumbered.empty() || unclaimed.size() != unnumbered.size()) return;
    for (std::size_t i = 0; i < unnumbered.size(); ++i) {
        unnumbered[i]->put32(layout::object::kNumber, unclaimed[i]);
        bind(project, image, *unnumbered[i], bindingTable);
    }
}

// The traversal both section versions share; `makeUploader` gives the
// object decoder over the section's field-reference reader. Version 3
// counts only the special lists that came back.
// Objects whose records carry no number are then matched to their bindings.
int uploadSection(sPROJECT& project, const ImageView& image, DWORD section, bool countOnlyPresentLists,
                  const std::function<ObjectUploader(FieldReferenceReader&)>& makeUploader,
                  std::optional<DWORD> bindingTable = std::nullopt) {
    constexpr DWORD kHeadFieldReferences = 40, kHeadFonts = 43, kHeadExtension = 46, kHeadPageTables = 49;
    if (!image.has(section, kHeadPageTables)) return 1;
    DWORD at = 0;
    struct FontTableScope {
        ~FontTableScope() { ForgetFontTable(); }
    } fonts;
    if (image.farPtr(section + kHeadFonts, at)) installFontTable(image, at);
    DWORD table = 0;
    if (!image.farPtr(section + kHeadFieldReferences, table)) return 1;
    const VADDR directoryBlock = AllocateForProject(kObjectDirectorySize);
    const auto directory = win32::resolve(directoryBlock, kObjectDirectorySize);
    if (directory.empty()) return 1;
    BYTE* d = directory.data();
    writeField<WORD>(d, 0, image.u8(section + 4));
    writeField<WORD>(d, 2, image.u8(section + 5));
    writeField<WORD>(d, 4, image.u8(section + 6));
    writeField<WORD>(d, 6, image.u8(section + 3));
    const BYTE level = image.u8(section + 2);
    d[8] = level;
    FieldReferenceReader references(project, image, table);
    const ObjectUploader upload = makeUploader(references);
    writeField<VADDR>(&project, project::kTouchDescriptor, directoryBlock);
    BYTE& flags = bytesOf(project)[project::kObjectFlags];
    flags = static_cast<BYTE>((flags & ~0x07) | 0x01);
    const auto panelInfo = win32::resolve(projectDword(project, project::kPanelInfo), panelinfo::kSize);
    const bool extendedMemory = !panelInfo.empty() && (panelInfo[panelinfo::kMemoryFlags] & panelinfo::kExtendedMemory);

    WORD lists = 0;
    DWORD extension = 0, extraTable = 0;
    const bool hasExtension = level != 0 && image.farPtr(section + kHeadExtension, extension);
    const WORD entries = hasExtension ? image.u16(extension) : 0;
    if (hasExtension && entries > 1 && image.farPtr(extension + 5, at))
        writeField<VADDR>(d, 66, UploadInternalVariableList(image, at));
    const bool extra = hasExtension && entries > 0 && image.farPtr(extension + 2, extraTable);
    const auto uploadExtra = [&] {
        writeField<VADDR>(d, 62, uploadOwnList(image, extraTable, 0, upload));
    };
    if (extra && extendedMemory) uploadExtra();

    std::vector<std::pair<WORD, DWORD>> pages;
    for (WORD i = 0; i < project.pageCount; ++i)
        if (image.farPtr(section + kHeadPageTables + 3 * DWORD{i}, at)) pages.emplace_back(i, at);
    if (!pages.empty()) {
        const VADDR heads = AllocateForProject(kListHeadSize * static_cast<DWORD>(pages.size()));
        const auto headBytes = win32::resolve(heads, kListHeadSize * pages.size());
        if (headBytes.empty()) return 1;
        writeField<VADDR>(d, 58, heads);
        for (const auto& [page, pageTable] : pages) {
            if (!uploadList(image, pageTable, headBytes.data() + kListHeadSize * lists, kPageMarker, page, upload))
                return 1;
            ++lists;
            writeField<WORD>(d, 56, lists);
        }
    }
    WORD decoded = lists;
    for (int k = 1; k <= kSpecialObjectLists; ++k) {
        if (!image.farPtr(section + 7 + 3 * static_cast<DWORD>(k - 1), at)) continue;
        const VADDR list = uploadOwnList(image, at, static_cast<SHORT>(k), upload);
        writeField<VADDR>(d, 16 + 4 * static_cast<std::size_t>(k - 1), list);
        if (list || !countOnlyPresentLists) ++decoded;
    }
    if (extra && !extendedMemory) uploadExtra();
    writeField<WORD>(d, 10, decoded);
    if (bindingTable) bindUnnumberedObjects(project, image, d, *bindingTable);
    return 0;
}

// The cell size of text, time and kind 12 boxes: the picture block's.
constexpr std::size_t kPictureCellHeight = 36, kPictureCellWidth = 37;

}  // namespace

int UploadObjectSectionV4(sPROJECT& project, const ImageView& image, DWORD section, DWORD bindingTable) {
    return uploadSection(project, image, section, false, [&](FieldReferenceReader& references) -> ObjectUploader {
        return [&project, &image, &references, bindingTable](DWORD record) {
            return UploadObject(project, image, record, references, bindingTable);
        };
    }, bindingTable);
}

int UploadObjectSectionV3(sPROJECT& project, const ImageView& image, DWORD section, DWORD pictureBlock,
                          DWORD bindingTable) {
    const BYTE cellWidth = pictureBlock ? image.u8(pictureBlock + kPictureCellWidth) : 0;
    const BYTE cellHeight = pictureBlock ? image.u8(pictureBlock + kPictureCellHeight) : 0;
    // The extension form is the section's, chosen once from the project's languages.
    const bool multiLanguage = languageCount(project) > 1;
    return uploadSection(project, image, section, true, [&](FieldReferenceReader& references) -> ObjectUploader {
        return [&project, &image, &references, multiLanguage, cellWidth, cellHeight](DWORD record) {
            return UploadObjectV3(project, image, record, references, {multiLanguage, cellWidth, cellHeight});
        };
    }, bindingTable);
}

VADDR UploadObjectV3(sPROJECT& project, const ImageView& image, DWORD record, FieldReferenceReader& references,
                     const CellSectionForm& form) {
    constexpr DWORD kRecordHead = 10;
    if (!image.has(record, kRecordHead)) return 0;
    const Rec rec{image, record};
    const BYTE type = rec.u8(0);
    DWORD e = 0;
    const DWORD pointer = type < cellrecord::kFirstPixelHeadType ? cellrecord::kExtension : layout::head::kDescriptor;
    if (!rec.far(pointer, e)) return 0;
    // The kind leads the fixed part: behind the label and the kind's texts
    // in the multi-language form, so those are measured first.
    ExtensionReader probe{image, e};
    WORD kind = 0;
    if (form.multiLanguage) {
        probe.skip(1);
        probe.lengthWord();
        const int texts = type == layout::meter::kType || type == layout::trendwindow::kType ? 3 : 0;
        for (int i = 0; i < texts; ++i) probe.lengthWord();
        if (type == layout::trendwindow::kType)
            for (BYTE count = probe.u8(), i = 0; i < count && probe.ok; ++i) probe.lengthWord();
        kind = probe.u16();
    } else {
        probe.skip(1);
        kind = probe.u16();
    }
    Obj object;
    const VADDR block = newObject(probe.ok ? CellObjectSize(kind) : 0, kind, object);
    if (!block) return 0;
    const DecoderV3 decoder{project, image, references, form.multiLanguage, form.textCellWidth, form.textCellHeight};
    ExtensionReader extension{image, e};
    std::vector<std::string> curveNames;
    if (!decoder.extension(extension, object, type, curveNames)) return 0;
    decoder.decode(rec, extension, object, static_cast<BYTE>(kind), curveNames);
    return block;
}

}  // namespace saveget
