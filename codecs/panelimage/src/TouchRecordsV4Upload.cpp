// The touch-cell records of graphic panels: keys, buttons, switches, lights,
// trend buffers and windows, meters, text and time boxes, rebuilt into the
// editor's objects.
#include <string>
#include <vector>

#include "ObjectRecordUpload.h"
#include "PanelClock.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "SettingDecoders.h"
#include "win32/memory.h"

namespace saveget::objectupload {
namespace {

// The buffer's size in samples: record byte 50 keeps the project's own
// value, whose 0 (the panel's default) the word at 18 shows as 10.
DWORD bufferSamples(const Rec& rec) {
    constexpr WORD kDefaultSamples = 10;
    const DWORD own = rec.u32(recordlayout::trendbuffer::kSamples);
    const WORD shown = rec.u16(recordlayout::trendbuffer::kSamplesShown);
    // The record's own value stands while the two agree, or while it is 0 and the other reads 10;
    // in other cases the shown word wins. Own 0 with shown 10 gives 0, own 0 with shown 25 gives
    // 25, and own 40 with shown 10 gives 10.
    return own == shown || (own == 0 && shown == kDefaultSamples) ? own : shown;
}

}  // namespace

void Decoder::key(const Rec& rec, Obj& o) const {
    sharedHead(rec, o);
    attribute(rec, o);
    // The record holds the code in one byte and the object in a word, so the high byte becomes 0.
    o.put16(layout::touchcell::kKeyCode.object, rec.u8(layout::touchcell::kKeyCode.record));
    names(extension(rec, o), o, layout::touchcell::kKeyNames);
}

void Decoder::pushButton(const Rec& rec, Obj& o) const {
    sharedHead(rec, o);
    attribute(rec, o);
    using namespace layout::touchcell;
    // The paired variant keeps this flag at another offset than the other variants. Only the
    // lowest bit of the byte counts, and it is ORed in so that the attribute bits already in the
    // object survive.
    if (rec.u8(rec.u8(layout::head::kVariant) == kPairedVariant ? kPushPairedBit3 : kPushBit3) & 1)
        o.put8(layout::object::kAttribute, o.u8(layout::object::kAttribute) | 0x08);
    o.put16(kStates.object, rec.u8(kStates.record));
    ref(o, kObjectPushField);
    names(extension(rec, o), o, layout::touchcell::kPushNames);
}

void Decoder::illuminatedButton(const Rec& rec, Obj& o) const {
    sharedHead(rec, o);
    attribute(rec, o);
    using namespace layout::touchcell;
    const BYTE variant = rec.u8(layout::head::kVariant);
    // The offset of the flag byte depends on the variant: one for graphic buttons, one for paired
    // ones, and the plain offset for the rest. A variant that is neither graphic nor paired
    // therefore reads as plain.
    const DWORD bit3 = variant == kGraphicVariant  ? kIlluminatedGraphicBit3
                       : variant == kPairedVariant ? kIlluminatedPairedBit3
                                                   : kIlluminatedPlainBit3;
    if (rec.u8(bit3) & 1) o.put8(layout::object::kAttribute, o.u8(layout::object::kAttribute) | 0x08);
    o.put16(kStates.object, rec.u8(kStates.record));
    for (const std::size_t field : kObjectIlluminatedFields) ref(o, field);
    names(extension(rec, o), o, layout::touchcell::kIlluminatedNames);
}

// Walks a table of 3-byte pointers, one per switch position, and spreads what each points to over
// parallel arrays in the object: fields by kReferenceSize, label pointers by 4 and values by 2.
// Position 2, for example, has its pointer at kPositions + 6 and its value at
// kObjectPositionValues + 4.
void Decoder::switchButton(const Rec& rec, Obj& o) const {
    using namespace layout::touchcell;
    sharedHead(rec, o);
    const BYTE positions = rec.u8(kPositionCount.record);
    o.put16(kPositionCount.object, positions);
    const bool graphic = rec.u8(layout::head::kVariant) == kGraphicVariant;
    for (DWORD i = 0; i < positions; ++i) {
        DWORD p = 0;
        // A position without a usable pointer is skipped whole: its field, label and value in the
        // object stay untouched, and the index still advances, so later positions keep their own
        // slots.
        if (!rec.far(kPositions + 3 * i, p)) continue;
        const BYTE code = image.u8(p + (graphic ? kPositionGraphicCode : kPositionPlainCode));
        if (i == 0) o.put16(kObjectFirstCode, code);
        // The attribute bit comes from the second position here, not from a byte of the record:
        // bit 1 of its code becomes bit 3 of the object's attribute.
        if (i == 1 && (code & 0x02)) o.put8(layout::object::kAttribute, o.u8(layout::object::kAttribute) | 0x08);
        // The field is taken before the label pointer is tested, so a position without a label
        // still gets its controller field.
        ref(o, kObjectPositionFields + kReferenceSize * i);
        DWORD label = 0;
        if (!image.farPtr(p, label)) continue;
        setText(o, kObjectPositionLabels + 4 * i, lengthWordText(image, label));
        // lengthWordText moves label past the text it returns, so this reads the word that follows
        // the text. Swapping the two statements would read the start of the text instead.
        o.put16(kObjectPositionValues + 2 * i, image.u16(label));
    }
    names(extension(rec, o), o, layout::touchcell::kSwitchNames);
}

void Decoder::light(const Rec& rec, Obj& o) const {
    sharedHead(rec, o);
    // Both forms carry type 8; the two-state form's fixed part is the shorter.
    DWORD e = 0;
    using namespace layout::touchcell;
    // The form is told by how far the descriptor lies behind the record's start: no descriptor, or
    // a distance under 38, means two states. The subtraction is unsigned, so a descriptor in front
    // of the record gives a huge distance and counts as the longer form.
    const bool twoStates = !rec.far(layout::head::kDescriptor, e) || e - rec.r < 38;
    // In the longer form the count is derived from two numbers, both ends included: 3 and 0 give
    // four states.
    o.put32(kObjectLightStates, twoStates ? 2 : rec.u32(kLightStates) - rec.u32(kLightFirstState) + 1);
    ref(o, kObjectLightField);
    const DWORD trailer = extension(rec, o);
    names(trailer, o, kLightNames);
    // The colours lie in the trailer itself, at a fixed distance from its start, so without a
    // trailer the object's colour words are left alone.
    if (trailer)
        for (DWORD i = 0; i < 4; ++i)
            o.put16(kObjectLightColours + 2 * i, image.u16(trailer + kLightColoursInTrailer + 2 * i));
}

void Decoder::commandButton(const Rec& rec, Obj& o) const {
    sharedHead(rec, o);
    attribute(rec, o);
    using namespace layout::touchcell;
    // The record type tells the two kinds of command button apart. It decides three things
    // together: the picture count, whether a controller field is taken, and which name layout
    // applies to the trailer.
    const bool withPicture = rec.u8(layout::head::kType) == kCommandPictureType;
    o.put32(kObjectCommandPictures, withPicture ? 1 : 0);
    if (withPicture) ref(o, kObjectCommandField);
    // One word carries both parts of the command: commandMode gets the whole word, while the key
    // is its low byte. A word of 0x0341 gives key 0x41.
    const WORD k = rec.u16(kCommandCode);
    o.put16(kObjectCommandMode, commandMode(k));
    o.put16(kObjectCommandKey, k & 0xFF);
    const DWORD trailer = extension(rec, o);
    if (withPicture) names(trailer, o, layout::touchcell::kCommandPictureNames);
    else names(trailer, o, layout::touchcell::kCommandNames);
}

// Unlike the visible cells this one does not go through sharedHead; it copies just the style and
// the header flags, then the buffer record, the name and the extension.
void Decoder::trendBuffer(const Rec& rec, Obj& o) const {
    o.put8(layout::head::kStyle.object, rec.u8(layout::head::kStyle.record));
    o.put8(layout::head::kHeaderFlags.object, rec.u8(layout::head::kHeaderFlags.record));
    bufferRecord(rec, o);
    DWORD table = 0;
    // The table's first word is an offset from the start of the image page that holds the table,
    // not from the table itself. With the page at 0x10000 and a word of 0x0240, the text is at
    // 0x10240: its length byte first, its characters from 0x10241.
    if (rec.far(layout::trendbuffer::kNameTable, table)) {
        // every language carries the same name: language 0's
        const DWORD text = ImagePageStart(table) + image.u16(table);
        std::string name = imageText(image, text + 1, image.u8(text));
        // The length byte allows up to 255 characters; the object's name is cut to 180.
        if (name.size() > 180) name.resize(180);
        setText(o, layout::trendbuffer::kObjectName, name);
    }
    extension(rec, o);
    // Both values are copied from the object rather than the record, so whatever fills its kind
    // word and descriptor bytes has to run before these lines.
    o.put32(layout::trendbuffer::kObjectOwnPage, o.u16(layout::object::kKindWord));
    o.put32(layout::trendbuffer::kWord48.object, o.u8(layout::object::kDescriptorBytes + 2));
}

// The buffer record that both kinds of panel write alike.
void Decoder::bufferRecord(const Rec& rec, Obj& o) const {
    using namespace layout::trendbuffer;
    o.put32(kIdentifier.object, rec.u32(kIdentifier.record));
    o.put32(kObjectSamples, bufferSamples(rec));
    // The flags stored are those bufferStates returns, which can differ from the record's. The
    // call also fills the object's fields and variables on the way.
    o.put16(kFlags.object, bufferStates(rec, o));
    bufferValues(rec, o);
}

// The buffer's fields and variables by its flags; the flags to keep.
WORD Decoder::bufferStates(const Rec& rec, Obj& o) const {
    using namespace layout::trendbuffer;
    // Bit 13 is set in the kept flags whatever the record says.
    WORD f = rec.u16(kFlags.record) | 0x2000;
    // Captures f by reference, so tests further down see the changes made to the flags in between.
    // The stop source below depends on this.
    const auto bit = [&](int b) { return ((f >> b) & 1) != 0; };
    // The table holds the buffer's field whenever bit 1 or 11 is set, and
    // a second copy of it when both are.
    if (bit(1) || bit(11)) {
        ref(o, kObjectSampledField);
        if (bit(1) && bit(11)) {
            // The second copy is read and dropped, so that the reader stands behind it when the
            // next field is due.
            tagFIELDREC copy{};
            references.Read(copy);
        }
    }
    if (!bit(11)) variable(o, kObjectSampledVariable, rec.u16(kSampledSource));
    // The word at kStateValue has two meanings. With bit 0 set and bit 12 clear it names the event
    // variable; with bits 0 and 1 both clear it is a plain value. In the remaining cases it is not
    // used.
    if (bit(0)) {
        if (bit(12)) ref(o, kObjectEventField);
        else variable(o, kObjectEventVariable, rec.u16(kStateValue));
    } else if (!bit(1)) {
        o.put16(kObjectValue, rec.u16(kStateValue));
    }
    // When the stop source is present twice and bit 7 is set, the flags are rewritten before the
    // stop branch looks at them. Flags 0x2485 lose bit 7 (0x2405), and since bit 0 is set they
    // gain bit 8 and have bit 10 flipped, giving 0x2105. Bit 8 then makes the branch below take a
    // field instead of a variable.
    if (rec.u16(kStopSource) != 0 && rec.u16(kStopSource) == rec.u16(kStopSourceCopy) && bit(7)) {
        f &= static_cast<WORD>(~0x0080);
        if (bit(0)) f = static_cast<WORD>((f | 0x0100) ^ 0x0400);
    }
    if (bit(2)) {
        if (bit(8)) ref(o, kObjectStopField);
        else variable(o, kObjectStopVariable, rec.u16(kStopSource));
    }
    // The clear source needs both bits, 4 and 5; with just one of them neither a field nor a
    // variable is set.
    if (bit(4) && bit(5)) {
        if (bit(9)) ref(o, kObjectClearField);
        else variable(o, kObjectClearVariable, rec.u16(kClearSource));
    }
    return f;
}

void Decoder::bufferValues(const Rec& rec, Obj& o) const {
    using namespace layout::trendbuffer;
    o.put16(kWord28.object, rec.u16(kWord28.record));
    // The values are moved as raw 32-bit patterns, without conversion, so their bits arrive
    // unchanged.
    for (const auto& value : kScaling) o.put32(value.object, rec.u32(value.record));
    for (const auto& value : kStartTime) o.put8(value.object, rec.u8(value.record));
}

void Decoder::trendWindow(const Rec& rec, Obj& o) const {
    using namespace layout::trendwindow;
    sharedHead(rec, o);
    o.put8(layout::object::kColour, rec.u8(kColour));
    // The span is empty when the window has no curves or their memory could not be resolved. The
    // names and block values below are stored only when it is not.
    const std::span<BYTE> curves = windowRecord(rec, o);
    const BYTE c = rec.u8(kCurveCount.record);
    DWORD t = extension(rec, o);
    if (t) {
        // lengthWordText advances t past each text, so the texts are read back to back and t must
        // not be reset between them.
        for (const std::size_t p : kObjectTexts) setText(o, p, lengthWordText(image, t));
        // One byte separates the window's texts from the curve names.
        t += 1;
        for (DWORD i = 0; i < c; ++i) {
            // The name is read even when there is no curve to put it in, because t has to pass all
            // the names to reach the block behind them.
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
        // Replaces the refresh time that windowRecord took from the record, so with a trailer the
        // trailer's value is the one that windowTimes converts.
        o.put16(kRefresh.object, w.u16(kBlockRefresh));
        for (DWORD i = 0; i < c && !curves.empty(); ++i) {
            Obj curve{curves.subspan(kCurveSize * i, kCurveSize)};
            const DWORD at = kBlockCurves + kBlockCurveSize * i;
            curve.put16(kBlockCurveFirst.object, w.u16(at + kBlockCurveFirst.record));
            curve.put16(kBlockCurveSecond.object, w.u16(at + kBlockCurveSecond.record));
        }
    }
    // Runs last because it works from the start, span and refresh values in the object, and the
    // refresh value may just have been replaced.
    windowTimes(o);
}

// One curve's record into its object.
void Decoder::windowCurve(const Rec& q, Obj& curve, bool withVariable) const {
    using namespace layout::trendwindow;
    // Only the low three bits come from the record; the curve's other flags are kept. An object
    // word of 0x0018 and a record byte of 0x0D give 0x001D.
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
    // Tests the flags merged above, so bit 0 is the record's: set, both limits come from
    // controller fields, low before high; clear, they come from panel variables.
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
std::span<BYTE> Decoder::windowRecord(const Rec& rec, Obj& o) const {
    using namespace layout::trendwindow;
    // As with the curve flags, the record supplies the low three bits and the rest of the mode
    // word stays. This must come before the source test below, which reads bit 0 back from the
    // object.
    o.put16(kMode.object, static_cast<WORD>((o.u16(kMode.object) & ~0x07) | (rec.u8(kMode.record) & 0x07)));
    o.put32(kObjectStart, rec.u32(kStart));
    o.put32(kSpan.object, rec.u32(kSpan.record));
    // One nonzero source is enough for both to be set up. The object's flag is the inverse: 0 when
    // there are sources, 1 when there are none.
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
    // The block size decides which optional parts exist and where the curve pointers start. At 0
    // the pointers lie where the cursor variable would be; at another size than the written one,
    // where the X grid colour would be; at the written size, at kFixed.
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
        // The curve array is a separate project allocation. The object keeps its project address,
        // while the span is the view through which the bytes are written; if the address does not
        // resolve, the object's curve pointer is not written and the loop below does nothing.
        const VADDR block = AllocateForProject(kCurveSize * c);
        curves = win32::resolve(block, kCurveSize * c);
        if (!curves.empty()) o.put32(kObjectCurves, block);
    }
    for (DWORD i = 0; i < c && !curves.empty(); ++i) {
        Obj curve{curves.subspan(kCurveSize * i, kCurveSize)};
        DWORD at = 0;
        // A curve whose pointer cannot be followed keeps its slot in the array, so the curves
        // after it still match the names and block values that trendWindow adds by index.
        if (!rec.far(curvePointers + kCurvePointer * i, at)) continue;
        // A window without the optional block passes false, and the curve's own variable is then
        // left unset.
        windowCurve(Rec{image, at}, curve, e != 0);
    }
    return curves;
}

// The window's start, span and refresh time in the editor's forms.
void Decoder::windowTimes(Obj& o) {
    using namespace layout::trendwindow;
    // The editor keeps these times split into single bytes, seven for the start date and three
    // each for span and refresh, beside the counts in seconds they are derived from.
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
void Decoder::meterValues(const Rec& rec, Obj& o) {
    using namespace layout::meter;
    for (DWORD i = 0; i < 3; ++i) o.put8(kStyleBytes.object + i, rec.u8(kStyleBytes.record + i));
    o.put32(kLow.object, rec.u32(kLow.record));
    o.put32(kHigh.object, rec.u32(kHigh.record));
    o.put16(kSweep.object, rec.u16(kSweep.record));
    o.put32(kDirection.object, rec.u8(kDirection.record));
    // The record's colours are consecutive bytes, but the object holds them at scattered offsets
    // and in different widths: the first as 32 bits, the second as 16 and the others as bytes.
    o.put32(kObjectColours[0], rec.u8(kColours));
    o.put16(kObjectColours[1], rec.u8(kColours + 1));
    for (DWORD i = 2; i < kObjectColours.size(); ++i) o.put8(kObjectColours[i], rec.u8(kColours + i));
    o.put16(kStatus.object, rec.u16(kStatus.record));
}

// The meter's value: a panel variable the record names, else its controller field.
void Decoder::meterSource(const Rec& rec, Obj& o) const {
    using namespace layout::meter;
    // Both conditions are needed: with a block size of 0 the record is treated as naming no
    // variable, whatever the word at kFromVariable holds.
    if (rec.u8(kBlockSize) != 0 && rec.u16(kFromVariable.record) != 0) {
        variable(o, kObjectVariable, rec.u16(kSource));
        o.put8(kFromVariable.object, 1);
    } else {
        ref(o, kObjectField);
        o.put8(kFromVariable.object, 0);
    }
}

// The scale the record carries in full (block size byte 3 and up).
void Decoder::meterStoredScale(const Rec& rec, Obj& o) {
    using namespace layout::meter;
    o.put8(kScaleForm.object, rec.u8(kScaleForm.record));
    for (DWORD i = 0; i < kScaleValueCount; ++i)
        o.put32(kScaleValues.object + 4 * i, rec.u32(kScaleValues.record + 4 * i));
    // Blocks of up to 15 end here, leaving the marks and the scale's two ends in the object as
    // they were; from 16 on those are read as well.
    if (rec.u8(kBlockSize) <= 15) return;
    for (DWORD i = 0; i < kMarkCount; ++i) {
        o.put32(kMarksA.object + 4 * i, rec.u32(kMarksA.record + 4 * i));
        o.put32(kMarksB.object + 4 * i, rec.u32(kMarksB.record + 4 * i));
    }
    o.put32(kLowEnd.object, rec.u32(kLowEnd.record));
    o.put32(kHighEnd.object, rec.u32(kHighEnd.record));
}

// The start angle relative to the meter's rotation.
void Decoder::meterAngle(Obj& o, int16_t angle) {
    using namespace layout::meter;
    const WORD rotation = o.u16(layout::object::kFlagWord);
    // Rotations 1, 2 and 3 give -90, -180 and -270 degrees; other values count as unrotated.
    const int d = rotation >= 1 && rotation <= 3 ? -90 * rotation : 0;
    // Direction 1 mirrors the result. With rotation 1 and angle 45 it is -90 - 45 = -135, stored
    // as 0xFF79; with another direction it is 45 + 90 = 135.
    o.put16(kObjectAngle, static_cast<WORD>(o.u32(kDirection.object) == 1 ? d - angle : angle - d));
}

// The trailer of a graphic panel's meter extension.
void Decoder::meterTrailer(DWORD t, Obj& o) const {
    using namespace layout::meter;
    const Rec tr{image, t};
    pictureName(project, image, t + kTrailerName, o, layout::touchcell::kMeterName);
    // The trailer's leading bytes go to offsets listed in kTrailerBytes. Index 5 is handled apart
    // because its target in the object is 32 bits wide.
    for (DWORD i = 0; i < 5; ++i) o.put8(kTrailerBytes[i], tr.u8(i));
    o.put32(kObjectWideTrailerByte, tr.u8(5));
    for (DWORD i = 6; i < kTrailerBytes.size(); ++i) o.put8(kTrailerBytes[i], tr.u8(i));
    for (DWORD i = 0; i < kMarkCount; ++i) {
        // The trailer's marks are signed 16-bit numbers and must be sign-extended: 0xFFF6 becomes
        // 0xFFFFFFF6, still -10. They replace marks that meterStoredScale may have written.
        o.put32(kMarksA.object + 4 * i,
                static_cast<DWORD>(static_cast<int32_t>(static_cast<int16_t>(tr.u16(kTrailerMarksA + 2 * i)))));
        o.put32(kMarksB.object + 4 * i,
                static_cast<DWORD>(static_cast<int32_t>(static_cast<int16_t>(tr.u16(kTrailerMarksB + 2 * i)))));
        o.put8(kTrailerMarkBytes.object + i, tr.u8(kTrailerMarkBytes.record + i));
    }
    for (DWORD i = 0; i < 4; ++i) o.put8(kTrailerLabelBytes.object + i, tr.u8(kTrailerLabelBytes.record + i));
    font(o, kTrailerLabelFont.object, tr.u16(kTrailerLabelFont.record));
    o.put8(kTrailerCaptionCount.object, tr.u8(kTrailerCaptionCount.record));
    // All caption slots are copied, whatever caption count was stored above.
    for (DWORD j = 0; j < kCaptionCount; ++j) {
        o.put8(kTrailerCaptionX.object + j, tr.u8(kTrailerCaptionX.record + j));
        o.put8(kTrailerCaptionY.object + j, tr.u8(kTrailerCaptionY.record + j));
        o.put8(kTrailerCaptionColours.object + j, tr.u8(kTrailerCaptionColours.record + j));
        font(o, kTrailerCaptionFonts.object + kCaptionFontStride * j, tr.u16(kTrailerCaptionFonts.record + 2 * j));
    }
    DWORD at = t + kTrailerTexts;
    for (const std::size_t p : kObjectTexts) setText(o, p, lengthWordText(image, at));
}

void Decoder::meter(const Rec& rec, Obj& o) const {
    using namespace layout::meter;
    sharedHead(rec, o);
    o.put8(layout::object::kColour, rec.u8(kColour));
    meterValues(rec, o);
    // Kept aside until the end, because meterAngle also needs the direction that meterValues puts
    // in the object.
    const auto angle = static_cast<int16_t>(rec.u16(kStartAngle));
    meterSource(rec, o);
    // Without a stored scale its ends are the meter's own low and high values, read back from the
    // object, so meterValues has to run first.
    if (rec.u8(kBlockSize) == 0) {
        o.put32(kLowEnd.object, o.u32(kLow.object));
        o.put32(kHighEnd.object, o.u32(kHigh.object));
    } else {
        meterStoredScale(rec, o);
    }
    o.put8(kObjectDefault, 5);
    // A default for meters without a trailer. meterTrailer writes this same byte, so the
    // assignment has to stay in front of that call.
    o.put8(kTrailerBytes[2], 5);
    if (const DWORD t = extension(rec, o)) meterTrailer(t, o);
    o.put32(kObjectRotation, o.u16(layout::object::kFlagWord));
    meterAngle(o, angle);
}

void Decoder::textBox(const Rec& rec, Obj& o) const {
    sharedHead(rec, o);
    o.put8(layout::head::kColour.object, rec.u8(layout::head::kColour.record));
    boxTexts(rec, o);
    // The trailer address is not used here, since the texts come from the record's own text
    // blocks.
    extension(rec, o);
}

// The lines of each language's text block, merged per line.
void Decoder::boxTexts(const Rec& rec, Obj& o) const {
    constexpr int kSlots = layout::touchcell::kLineCount;
    const unsigned languages = languageCount(project);
    // Indexed by line first and language second, whereas the image stores the lines language by
    // language. Slots that are not filled stay empty strings.
    std::vector<std::vector<std::string>> slots(kSlots, std::vector<std::string>(languages));
    for (unsigned i = 0; i < languages; ++i) {
        DWORD at = 0;
        if (!rec.far(layout::touchcell::kTextBlocks + 3 * i, at)) continue;
        const BYTE lines = image.u8(at++);
        // Lines beyond the object's slots are ignored, and a block with fewer lines leaves the
        // rest empty.
        for (int k = 0; k < lines && k < kSlots; ++k) {
            const BYTE length = image.u8(at);
            slots[k][i] = imageText(image, at + 1, length);
            // Steps over the length byte and the characters: from 100 with a length of 5 the next
            // line starts at 106.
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
            // The separator follows the last language and empty ones too, so a text's place tells
            // its language. With two languages, "On" and an empty text give "On" and two
            // separators.
            if (languages > 1) text += '\xFF';
        }
        // A line that is empty in all languages is not stored; testing text itself would not do,
        // as it may hold separators alone.
        if (!empty) setText(o, layout::touchcell::kObjectLines + 4 * static_cast<std::size_t>(k), text);
    }
}

void Decoder::timeBox(const Rec& rec, Obj& o) const {
    using namespace layout::touchcell;
    sharedHead(rec, o);
    o.put16(kBoxColour.object, rec.u8(kBoxColour.record));
    o.put32(kTimeItems.object, rec.u8(kTimeItems.record));
    o.put8(layout::cellobject::kStyle, rec.u8(layout::head::kVariant));
    o.put8(kTimeMode.object, rec.u8(kTimeMode.record));
    // Bit 7 of the mode byte selects the source of the time: a controller field when set, a panel
    // variable when clear. The byte was stored above with this bit still in it.
    if (rec.u8(kTimeMode.record) & 0x80) ref(o, kObjectTimeField);
    else variable(o, kObjectTimeVariable, rec.u16(kTimeSource));
    extension(rec, o);
}

}  // namespace saveget::objectupload
